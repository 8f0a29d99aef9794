/*
 * Builds the texts of the exchange files from one ExchangeStudy, in memory, without touching a
 * file. NexusText starts its text and has the block writers append to it, the optional blocks only
 * where the study holds their data; the other text functions each build one whole file. Languages
 * count from 0 in names, labels and rows but from 1 in the matrices, and Row bridges the two.
 * PhylipDistancesText, TableText and PhylipBinaryText read through a pointer of the study, so the
 * caller must have set distances, percentages or characters first.
 */
#include "nex/exchange_files.h"

#include <cstdlib>

namespace {

std::size_t Count(const ExchangeStudy& study) { return study.names.size(); }
int Row(std::size_t i) { return static_cast<int>(i) + 1; }

// Only ever lengthens: a text already at the width or past it comes back whole.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

void Taxa(const ExchangeStudy& study, std::string& out) {
  out += "\nBEGIN TAXA;\n";
  out += "  DIMENSIONS NTAX=" + std::to_string(Count(study)) + ";\n";
  out += "  TAXLABELS\n";
  for (const std::string& label : study.labels.nexus) out += "    " + label + "\n";
  out += "  ;\nEND;\n";
}

void Distances(const ExchangeStudy& study, std::string& out) {
  const std::size_t n = Count(study);
  out += "\nBEGIN DISTANCES;\n";
  out += "  FORMAT TRIANGLE=LOWER DIAGONAL LABELS;\n";
  out += "  MATRIX\n";
  for (std::size_t i = 0; i < n; ++i) {
    out += "    " + study.labels.nexus[i];
    // The triangle with its diagonal: row 0 has one distance, row 2 has three, the last of them
    // from the language to itself.
    for (std::size_t j = 0; j <= i; ++j) {
      out += ' ';
      out += NaturalLogUnits(study.distances->Cell(Row(i), Row(j)));
    }
    out += '\n';
  }
  out += "  ;\nEND;\n";
}

void Characters(const ExchangeStudy& study, std::string& out) {
  const CognateCharacters& characters = *study.characters;
  const std::size_t count = characters.characters.size();
  out += "\nBEGIN CHARACTERS;\n";
  // MrBayes stops at a CHARSTATELABELS command, so the labels stand in a
  // comment of that form, first in the block (dendropy loses its place in
  // a FORMAT with SYMBOLS that a comment follows).
  out += "  [CHARSTATELABELS\n";
  for (std::size_t c = 0; c < count; ++c) {
    out += "    " + std::to_string(c + 1) + ' ' + CharacterLabel(characters.characters[c]) +
           (c + 1 < count ? ",\n" : "\n");
  }
  out += "  ;]\n";
  out += "  DIMENSIONS NCHAR=" + std::to_string(count) + ";\n";
  out += "  FORMAT DATATYPE=STANDARD SYMBOLS=\"01\" MISSING=?;\n";
  out += "  MATRIX\n";
  for (std::size_t i = 0; i < Count(study); ++i) {
    out += "    " + study.labels.nexus[i] + ' ' + characters.rows[i] + '\n';
  }
  out += "  ;\nEND;\n";
  // One character set per item: its classes, which follow one another.
  out += "\nBEGIN ASSUMPTIONS;\n";
  // Items of 2 and 3 classes give item_1 = 1-2 and item_2 = 3-5; an item of one class gets a
  // single number. This relies on an item's characters standing together. An item without words
  // has no character and so no set.
  std::size_t first = 0;
  while (first < count) {
    std::size_t last = first;
    const std::int32_t item = characters.characters[first].item;
    while (last + 1 < count && characters.characters[last + 1].item == item) ++last;
    out += "  CHARSET item_" + std::to_string(item) + " = " + std::to_string(first + 1);
    if (last > first) out += "-" + std::to_string(last + 1);
    out += ";\n";
    first = last + 1;
  }
  out += "END;\n";
}

void Trees(const ExchangeStudy& study, std::string& out) {
  // One label with an underscore turns the table off for the whole block: the trees then all name
  // their leaves by label, otherwise all by number.
  bool translate = true;
  for (const std::string& label : study.labels.nexus) {
    if (label.find('_') != std::string::npos) translate = false;
  }
  out += "\nBEGIN TREES;\n";
  if (translate) {
    out += "  TRANSLATE\n";
    for (std::size_t i = 0; i < Count(study); ++i) {
      out += "    " + std::to_string(i + 1) + ' ' + study.labels.nexus[i] +
             (i + 1 < Count(study) ? ",\n" : "\n");
    }
    out += "  ;\n";
  }
  for (const NexusTree& tree : study.trees) {
    out += "  TREE " + tree.name + " = " + (translate ? tree.byNumber : tree.byLabel) + "\n";
  }
  out += "END;\n";
}

// A field of the table as Python's csv module and R read it: quoted when it
// holds a comma, a quote or a line end, a quote inside doubled.
std::string TableField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

}  // namespace

std::string NaturalLogUnits(std::int16_t thousandths) {
  // The sign is written by itself, since a whole part of 0 would lose it: -5 gives "-", "0" and
  // "005", so "-0.005". As an int even -32768 has an absolute value.
  const int value = thousandths;
  const int whole = std::abs(value) / 1000;
  const int part = std::abs(value) % 1000;
  std::string digits = std::to_string(part);
  digits.insert(0, 3 - digits.size(), '0');
  return (value < 0 ? "-" : "") + std::to_string(whole) + "." + digits;
}

std::string NexusText(const ExchangeStudy& study) {
  std::string out = "#NEXUS\n";
  Taxa(study, out);
  if (study.characters != nullptr) Characters(study, out);
  if (!study.trees.empty()) Trees(study, out);
  // Last: a reader that keeps the blocks it does not know as they stand
  // (dendropy's store_ignored_blocks) loses its place in the blocks after.
  if (study.distances != nullptr) Distances(study, out);
  return out;
}

std::string PhylipDistancesText(const ExchangeStudy& study) {
  const std::size_t n = Count(study);
  // The count stands right-aligned in 4 places, 12 as two blanks and "12"; the min keeps the
  // unsigned subtraction from wrapping when the number has more than 4 digits.
  std::string out =
      Padded("", 4 - std::min<std::size_t>(4, std::to_string(n).size())) + std::to_string(n) + "\n";
  for (std::size_t i = 0; i < n; ++i) {
    out += Padded(study.labels.codes[i], kCodeLength);
    for (std::size_t j = 0; j < n; ++j) {
      out += ' ';
      out += NaturalLogUnits(study.distances->Cell(Row(i), Row(j)));
    }
    out += '\n';
  }
  return out;
}

std::string CodesText(const ExchangeStudy& study) {
  std::string out;
  for (std::size_t i = 0; i < Count(study); ++i) {
    out += study.labels.codes[i] + '\t' + study.names[i] + '\n';
  }
  return out;
}

std::string PhylipBinaryText(const ExchangeStudy& study) {
  const CognateCharacters& characters = *study.characters;
  std::string out =
      std::to_string(Count(study)) + ' ' + std::to_string(characters.characters.size()) + '\n';
  for (std::size_t i = 0; i < Count(study); ++i) {
    // The blank after the padding ends the name even when a code fills all 10 characters.
    out += Padded(study.labels.codes[i], kCodeLength) + ' ' + characters.rows[i] + '\n';
  }
  return out;
}

std::string TableText(const ExchangeStudy& study) {
  const std::size_t n = Count(study);
  std::string out;
  // Each name brings its comma before it, so the header opens with an empty corner cell above the
  // column of names.
  for (std::size_t j = 0; j < n; ++j) out += ',' + TableField(study.names[j]);
  out += '\n';
  for (std::size_t i = 0; i < n; ++i) {
    out += TableField(study.names[i]);
    for (std::size_t j = 0; j < n; ++j) {
      // A language shares all of its vocabulary with itself.
      out += ',' + (i == j ? std::string("100")
                           : std::to_string(study.percentages->Cell(Row(i), Row(j))));
    }
    out += '\n';
  }
  return out;
}
