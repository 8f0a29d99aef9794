/*
 * Gathers what a study's files hold (a matrix of percentages, a marked series, trees) and writes
 * it again in the exchange formats. NexStages runs the whole course: the three Read functions fill
 * an optional or a list, matrix and series are checked to be of the same languages, and an
 * ExchangeStudy put together from the findings goes to the text functions. A Read function that
 * returns kStop ends the run with a failure; finding no file is no failure there. The study only
 * points to the matrix and the characters, so these must stay in place until the last text is
 * made.
 */
#include "nex/nex_program.h"

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "common/input_file.h"
#include "common/percentage_matrix.h"
#include "nex/cognate_characters.h"
#include "nex/exchange_files.h"
#include "nex/labels.h"
#include "nex/translated_tree.h"
#include "pc/marked_series.h"
#include "platform/dos_names.h"
#include "platform/file_queries.h"
#include "platform/output_file.h"
#include "platform/program_frame.h"
#include "platform/text_file.h"
#include "tree/distances.h"

namespace {

constexpr std::string_view kLppOption = "--lpp";
constexpr OptionSpec kOptions[] = {{kLppOption, false}};
constexpr std::string_view kUsage[] = {
    "",
    "Usage:",
    "FENKNEX <name of a study> [--lpp]",
    "For example: FENKNEX MYDATA",
    "",
    "Reads what the study holds: the cognate percentages MYDATA.PC (with --lpp",
    "the lexicophonological ones, MYDATA.LPP), the marked series FENKPC reads",
    "(MYDATA.000 with MYDATA.NAM, MYDATA.S00, MYDATA.C00 or MYDATA.G00) and the",
    "trees MYDATA.NWK, MYDATA.NJN, MYDATA.BNW and MYDATA.BNJ, and writes them",
    "for the field's other tools: MYDATA.NEX (NEXUS), MYDATA.PHY and MYDATA.BIN",
    "(PHYLIP), MYDATA.TAX (the codes of the PHYLIP files) and MYDATA.CSV.",
};
constexpr std::string_view kWrongExtension = ": extension must be .PC or .LPP (or none)";

constexpr const char* kSeriesExtensions[] = {".000", ".S00", ".C00", ".G00"};
constexpr const char* kNamesExtension = ".NAM";
// The order here is the order of the trees in the NEXUS file.
constexpr const char* kTreeExtensions[] = {".NWK", ".NJN", ".BNW", ".BNJ"};
constexpr std::string_view kReading = "Reading the marked series... ";
constexpr std::string_view kDone = "Done.";

constexpr std::string_view kFoundMatrix = "Found {}: cognate percentages of {} languages";
constexpr std::string_view kFoundSimilarities =
    "Found {}: lexicophonological percentages of {} languages";
constexpr std::string_view kFoundSeries =
    "Found {}: a marked series of {} lists and {} items, {} cognate classes";
constexpr std::string_view kFoundTree = "Found {}: a tree";
constexpr std::string_view kTreeLeftOut = "{}: not a tree of the study's languages, left out";

constexpr std::string_view kNothing =
    "Nothing to write: found no {}, no marked series ({}) and no tree ({}).";
constexpr std::string_view kTreesAlone =
    "The trees alone name no study: found no {}, no marked series ({}).";
constexpr std::string_view kNotSame = "{} and {} are not of the same languages.";
constexpr int kFewestInMatrix = 2;
constexpr std::string_view kTooMany = "{}: at most {} languages can be read, the file holds {}.";
constexpr std::string_view kTooFew = "{}: a matrix needs at least {} languages, the file holds {}.";

constexpr std::string_view kWritten = "For the field's other tools:";
constexpr std::string_view kNexusIs = "  NEXUS (taxa{}{}{}) is in {}";
constexpr std::string_view kNexusDistances = ", distances";
constexpr std::string_view kNexusCharacters = ", characters and a charset per item";
constexpr std::string_view kNexusTrees = ", trees";
constexpr std::string_view kPhylipIs = "  The distances in PHYLIP's square format are in {}";
constexpr std::string_view kBinaryIs = "  The cognate characters in relaxed PHYLIP are in {}";
constexpr std::string_view kCodesIs = "  The PHYLIP codes with the full names are in {}";
constexpr std::string_view kTableIs = "  The percentages as a CSV table are in {}";

void PrintUsage(std::ostream& out) { PrintLines(kUsage, out); }

constexpr ProgramFrame kFrame{.name = "FENKNEX", .printUsage = PrintUsage, .options = kOptions};

// A name holds something to read (or something that is refused as input).
bool Present(const std::string& file) { return ProbeFile(file) != FileProbe::kMissing; }

// The two name lists run in step with each other from 0, while the rows of both matrices count
// from 1.
struct Matrix {
  std::string file;
  PercentageMatrix percentages;
  PercentageMatrix distances;
  std::vector<std::string> names;       // whole, as the file holds them
  std::vector<std::string> shortNames;  // the 20 characters the suite keeps
};

struct Series {
  std::string file;
  std::vector<std::string> names;
  std::vector<ItemGroups> items;
};

struct FoundTree {
  std::string file;
  std::string name;  // the extension without its dot
  std::string text;  // the file's lines, joined
};

// kGoOn also stands for nothing found; whether something was read shows in the optional or the
// list that the function fills.
enum class Step { kGoOn, kStop };

Step ReadMatrix(const std::string& file, std::ostream& out, std::optional<Matrix>& matrix) {
  if (const std::optional<std::string> refusal = InputRefusal(file)) {
    out << *refusal << '\n';
    return Step::kStop;
  }
  TextReader reader(file);
  const std::int32_t count = DeclaredLanguages(reader);
  // The declared count is judged before the triangle is read: 1 is refused as too few, while
  // kMatrixSize itself still passes.
  if (count < kFewestInMatrix || count > kMatrixSize) {
    out << (count < kFewestInMatrix ? fmt::format(kTooFew, file, kFewestInMatrix, count)
                                    : fmt::format(kTooMany, file, kMatrixSize, count))
        << '\n';
    return Step::kStop;
  }
  LanguageNames names;
  LanguageNames whole;
  std::optional<PercentageMatrix> read = ReadTriangular(reader, names, &whole);
  if (!read) {
    out << fmt::format(kTooMany, file, kMatrixSize, count) << '\n';
    return Step::kStop;
  }
  Matrix found{file, std::move(*read), PercentageMatrix(), {}, {}};
  // Taken from found.percentages, since *read has been moved from by now.
  found.distances = LexicalDistances(found.percentages);
  for (int i = 1; i <= found.percentages.rows; ++i) {
    found.names.push_back(whole[i]);
    found.shortNames.push_back(names[i]);
  }
  matrix = std::move(found);
  return Step::kGoOn;
}

Step ReadSeries(Outputs& outputs, const std::string& base, const Machine& machine,
                std::ostream& out, std::optional<Series>& series) {
  for (const char* extension : kSeriesExtensions) {
    const std::string file = base + extension;
    if (!Present(file)) continue;
    // A .000 file without its .NAM file does not count as a series, and the search goes on with
    // .S00.
    if (std::string_view(extension) == ".000" && !Present(base + kNamesExtension)) continue;
    Series found;
    const std::int32_t memory = machine.largestFreeBlock();
    out << '\n';
    MarkedSeriesReader reader(outputs, file);
    // A series that is there but cannot be opened or read stops the run; the later extensions are
    // not tried in its place.
    if (StopsWith(reader.Open(), out)) return Step::kStop;
    out << kReading << std::flush;
    // The sink is called with the groups of one item and keeps a copy in found, which must
    // therefore live through ReadItems.
    const ItemSink sink = [&found](const ItemGroups& groups) { found.items.push_back(groups); };
    if (StopsWith(reader.ReadItems(memory, sink), out)) return Step::kStop;
    const MarkedSeries* read = &reader.Series();
    out << kDone << '\n';
    found.file = read->firstFile;
    for (int i = 1; i <= read->header.listCount; ++i) found.names.push_back(read->header.names[i]);
    series = std::move(found);
    return Step::kGoOn;
  }
  return Step::kGoOn;
}

Step ReadTrees(const std::string& base, std::ostream& out, std::vector<FoundTree>& trees) {
  for (const char* extension : kTreeExtensions) {
    const std::string file = base + extension;
    if (!Present(file)) continue;
    if (const std::optional<std::string> refusal = InputRefusal(file)) {
      out << *refusal << '\n';
      return Step::kStop;
    }
    TextReader reader(file);
    FoundTree tree{file, std::string(extension + 1), {}};
    std::string line;
    while (reader.ReadLine(line, std::string::npos)) tree.text += line + "\n";
    trees.push_back(std::move(tree));
  }
  return Step::kGoOn;
}

// The language numbers of the names a tree may give its leaves: each name
// (whole, or as the suite keeps it), and each with its number after it,
// "Quechua (4)", as the tree program names languages whose names are alike.
class LeafNames {
 public:
  // With "Quechua" as languages 4 and 7 the bare name ends at 0, but "Quechua (4)" and "Quechua
  // (7)" still find their numbers.
  void Add(const std::string& name, int number) {
    Put(name, number);
    Put(name + " (" + std::to_string(number) + ")", number);
  }
  // Languages count from 1, so 0 is free to say that a leaf is unknown or that its name belongs to
  // more than one.
  int operator()(const std::string& leaf) const {
    const auto found = numbers_.find(leaf);
    return found == numbers_.end() ? 0 : found->second;
  }

 private:
  void Put(const std::string& name, int number) {
    // The same name with the same number may come again, as when a whole name equals its short
    // form, and changes nothing. Once 0, an entry stays 0, since no language has that number.
    auto [entry, added] = numbers_.emplace(name, number);
    // A name of two languages names neither.
    if (!added && entry->second != number) entry->second = 0;
  }
  std::map<std::string, int> numbers_;
};

std::string Joined(std::string_view separator, const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : std::string(separator)) + part;
  return text;
}

void WriteText(Outputs& outputs, const std::string& file, const std::string& text) {
  TextWriter writer(outputs, file, TextEncoding::kUtf8);
  writer.Write(text);
  writer.Close();
}

// The series' error file, and every output, take their names when the run
// is done; a series with errors leaves its error file.
int NexStages(Program& program) {
  std::ostream& out = program.out;
  const CommandLine& line = program.line;
  if (line.words.size() != 1) return program.Usage();
  const std::string& argument = line.words[0];
  const DosName typed = SplitDosName(argument);
  if (!typed.extension.empty() && typed.extension != ".PC" && typed.extension != ".LPP") {
    out << '\n';
    return program.Refuse(EchoArgument(argument) + std::string(kWrongExtension));
  }
  // The option outweighs a typed extension: MYDATA.PC --lpp reads MYDATA.LPP.
  const bool similarities = line.Has(kLppOption) || typed.extension == ".LPP";
  const std::string base = BaseName(typed);
  const std::string matrixFile = base + (similarities ? ".LPP" : ".PC");

  std::optional<Matrix> matrix;
  std::optional<Series> series;
  std::vector<FoundTree> trees;
  Outputs& outputs = program.outputs;
  if (ReadSeries(outputs, base, program.machine, out, series) == Step::kStop) return kExitFailure;
  // ReadSeries writes a blank line itself once it has found a series; without one it is written
  // here.
  if (!series) out << '\n';
  if (Present(matrixFile) && ReadMatrix(matrixFile, out, matrix) == Step::kStop)
    return kExitFailure;
  if (ReadTrees(base, out, trees) == Step::kStop) return kExitFailure;

  std::vector<std::string> seriesFiles;
  for (const char* extension : kSeriesExtensions) seriesFiles.push_back(base + extension);
  seriesFiles[0] += " with " + base + kNamesExtension;
  std::vector<std::string> treeFiles;
  for (const char* extension : kTreeExtensions) treeFiles.push_back(base + extension);
  // Trees alone are not enough: the languages' names and their order come from the matrix or the
  // series.
  if (!matrix && !series) {
    return program.Refuse(
        trees.empty()
            ? fmt::format(kNothing, matrixFile, Joined(", ", seriesFiles), Joined(", ", treeFiles))
            : fmt::format(kTreesAlone, matrixFile, Joined(", ", seriesFiles)));
  }
  // The lists must agree in number, spelling and order, because one index serves for a language's
  // name, its matrix row and its character row. The series is compared with the short names, as
  // the whole ones may run past 20 characters.
  if (matrix && series && matrix->shortNames != series->names) {
    return program.Refuse(fmt::format(kNotSame, matrix->file, series->file));
  }

  ExchangeStudy study;
  study.names = matrix ? matrix->names : series->names;
  study.labels = LabelsOf(study.names);
  const int languages = static_cast<int>(study.names.size());
  if (matrix) {
    study.percentages = &matrix->percentages;
    study.distances = &matrix->distances;
    // The format is chosen at run time, so fmt::runtime has to lift fmt's compile-time check of
    // it.
    out << fmt::format(fmt::runtime(similarities ? kFoundSimilarities : kFoundMatrix), matrix->file,
                       languages)
        << '\n';
  }
  // Declared outside the if, as study.characters still points to it when the texts are written.
  CognateCharacters characters;
  if (series) {
    characters = CharactersOf(series->items, series->names.size());
    study.characters = &characters;
    out << fmt::format(kFoundSeries, series->file, series->names.size(), series->items.size(),
                       characters.characters.size())
        << '\n';
  }
  // A leaf may bear the whole name or the short one. Two different whole names with the same short
  // form lose the short one but are still found by the whole ones.
  LeafNames leafNames;
  for (int i = 1; i <= languages; ++i) {
    const std::size_t at = static_cast<std::size_t>(i - 1);
    leafNames.Add(study.names[at], i);
    if (matrix) leafNames.Add(matrix->shortNames[at], i);
    if (series) leafNames.Add(series->names[at], i);
  }
  for (const FoundTree& tree : trees) {
    // An empty result leaves this tree out and the run goes on with the next. The wrapper of
    // std::cref refers to leafNames, so its map is not copied.
    const std::optional<std::string> byNumber =
        TranslatedTree(tree.text, std::cref(leafNames), languages);
    if (!byNumber) {
      out << fmt::format(kTreeLeftOut, tree.file) << '\n';
      continue;
    }
    // The same leaves are looked up again, and only what is written for them differs: language 3
    // becomes nexus[2] instead of the number 3.
    const std::optional<std::string> byLabel =
        TranslatedTree(tree.text, std::cref(leafNames), languages, [&study](int language) {
          return study.labels.nexus[static_cast<std::size_t>(language - 1)];
        });
    study.trees.push_back({tree.name, *byNumber, *byLabel});
    out << fmt::format(kFoundTree, tree.file) << '\n';
  }

  // Files an earlier run wrote from what is not there now go.
  WriteText(outputs, base + kNexusFile, NexusText(study));
  WriteText(outputs, base + kCodesFile, CodesText(study));
  // Each of these files is either written or removed: with a series but no matrix, MYDATA.BIN is
  // written while MYDATA.PHY and MYDATA.CSV go.
  if (matrix) {
    WriteText(outputs, base + kPhylipFile, PhylipDistancesText(study));
    WriteText(outputs, base + kTableFile, TableText(study));
  } else {
    RemoveOutput(outputs, base + kPhylipFile);
    RemoveOutput(outputs, base + kTableFile);
  }
  if (series) {
    WriteText(outputs, base + kBinaryFile, PhylipBinaryText(study));
  } else {
    RemoveOutput(outputs, base + kBinaryFile);
  }
  // Comes before the lines below, which tell the user where the files are. The refusals above all
  // return before the first output text is written.
  program.CommitOutputs();

  out << '\n' << kWritten << '\n';
  // A part that is not there leaves its place empty: a matrix and trees without a series give
  // "NEXUS (taxa, distances, trees) is in MYDATA.NEX".
  out << fmt::format(kNexusIs, matrix ? kNexusDistances : "", series ? kNexusCharacters : "",
                     study.trees.empty() ? "" : kNexusTrees, base + kNexusFile)
      << '\n';
  if (matrix) out << fmt::format(kPhylipIs, base + kPhylipFile) << '\n';
  if (series) out << fmt::format(kBinaryIs, base + kBinaryFile) << '\n';
  out << fmt::format(kCodesIs, base + kCodesFile) << '\n';
  if (matrix) out << fmt::format(kTableIs, base + kTableFile) << '\n';
  out << '\n';
  return kExitSuccess;
}

}  // namespace

int RunNex(const Arguments& arguments, const Machine& machine, Console& console) {
  return RunFramed(kFrame, arguments, machine, console, NexStages);
}
