/*
 * ReadDataset turns the tables of a dataset into vectors of languages, meanings and forms that
 * refer to each other by index. Each reader walks its table through TableRows, which finds columns
 * by property, checks the rows and blanks out null values. ID indexes filled by the earlier
 * readers resolve the references in the later ones, so languages and meanings are read before
 * forms, and forms before cognates and borrowings. The first fault ends the reading, with its
 * file, line and reason left in the problem.
 */
#include "cldf/dataset.h"

#include <optional>
#include <unordered_map>

#include "cldf/csv_reader.h"
#include "platform/file_queries.h"
#include "platform/text_encoding.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kLoanHeading = "Loan";

// On kFault the problem has been filled in, and the caller has only to return false.
enum class RowStatus { kRow, kEnd, kFault };

// One table of the dataset, read row by row, its columns found by property.
class TableRows {
 public:
  // Keeps references to both arguments, which must outlive the object. Open has to succeed before
  // Find, and the wanted columns have to be found before fields are read, as Find also records
  // their null values.
  TableRows(const TableLayout& layout, const std::string& metadataFile)
      : layout_(layout), metadataFile_(metadataFile) {}

  const std::string& File() const { return layout_.file; }
  std::int32_t Line() const { return record_.line; }

  // Opens the file and reads the header row.
  bool Open(InputProblem& problem) {
    if (std::optional<std::string> none = NoFileToRead(layout_.file, "no such file")) {
      std::string what = *none;
      // When only "forms.csv.zip" lies beside the missing "forms.csv", the message says to unzip
      // it.
      if (FileExists(layout_.file + ".zip")) {
        what = "no such file, only " + layout_.file + ".zip: unzip it first";
      }
      if (!metadataFile_.empty()) what += " (the " + layout_.component + " of " + metadataFile_ + ")";
      problem = {layout_.file, 0, what};
      return false;
    }
    reader_.emplace(ReadFileBytes(layout_.file), layout_.delimiter);
    switch (reader_->Next(header_)) {
      case CsvStatus::kRecord:
        if (!IsUtf8(header_)) {
          problem = {layout_.file, header_.line, "not UTF-8"};
          return false;
        }
        // One slot per column of the header; a slot stays null until Find claims the column, and
        // Field then returns its values as they are.
        nulls_.assign(header_.fields.size(), nullptr);
        return true;
      case CsvStatus::kEnd:
        problem = {layout_.file, 0, "the table is empty: not even a header line"};
        return false;
      case CsvStatus::kUnterminatedQuote:
        problem = {layout_.file, header_.line, "a quoted field is never closed"};
        return false;
    }
    // Each case above returns; this line is for compilers that cannot tell.
    return false;
  }

  // The column that holds the property, or -1. A required one that is
  // missing is a problem.
  bool Find(std::string_view property, bool required, int& index, InputProblem& problem) {
    // Set before anything can return, so an optional column that is missing leaves -1, which Field
    // reads as an empty value.
    index = -1;
    const TableColumn* column = ColumnFor(layout_, property);
    if (column == nullptr) {
      if (!required) return true;
      problem = {metadataFile_, 0, "the " + layout_.component + " (" + layout_.file +
                                       ") has no column for the property " + std::string(property)};
      return false;
    }
    // A column may go by several headings; the first one in the layout's order that the file has
    // is taken.
    for (const std::string& heading : column->headings) {
      index = FindHeading(heading);
      if (index >= 0) {
        // Points into the layout and copies nothing, one more reason the layout must stay alive.
        nulls_[static_cast<std::size_t>(index)] = &column->nulls;
        return true;
      }
    }
    if (!required) return true;
    std::string what = "no column " + (column->headings.empty() ? std::string("without a name")
                                                                 : column->headings.front());
    if (!metadataFile_.empty()) what += " (the " + std::string(property) + " of the metadata)";
    problem = {layout_.file, header_.line, what};
    return false;
  }

  std::size_t LineEnds() const { return reader_->LineEnds(); }

  // Headings must match byte for byte, case included. If the file repeats one, the leftmost column
  // is taken.
  int FindHeading(std::string_view heading) const {
    for (std::size_t i = 0; i < header_.fields.size(); ++i) {
      if (header_.fields[i] == heading) return static_cast<int>(i);
    }
    return -1;
  }

  RowStatus Next(InputProblem& problem) {
    switch (reader_->Next(record_)) {
      case CsvStatus::kEnd:
        return RowStatus::kEnd;
      case CsvStatus::kUnterminatedQuote:
        problem = {layout_.file, record_.line, "a quoted field is never closed"};
        return RowStatus::kFault;
      case CsvStatus::kRecord:
        break;
    }
    if (!IsUtf8(record_)) {
      problem = {layout_.file, record_.line, "not UTF-8"};
      return RowStatus::kFault;
    }
    // Field indexes the record with positions found in the header, so a shorter row would be read
    // past its end. A longer one is refused too, since its values may have shifted columns.
    if (record_.fields.size() != header_.fields.size()) {
      problem = {layout_.file, record_.line,
                 std::to_string(record_.fields.size()) + " fields where the header line has " +
                     std::to_string(header_.fields.size())};
      return RowStatus::kFault;
    }
    return RowStatus::kRow;
  }

  // The field of the current row; "" for no column and for a null value.
  const std::string& Field(int index) const {
    // Static, so that a reference to it stays valid. A reference to a real value lasts only until
    // Next reads another row into the record.
    static const std::string kNone;
    if (index < 0) return kNone;
    const std::string& value = record_.fields[static_cast<std::size_t>(index)];
    if (const std::vector<std::string>* nulls = nulls_[static_cast<std::size_t>(index)]) {
      for (const std::string& null : *nulls) {
        // The whole field has to equal a null value: with "NA" as null, "NA" reads as empty but
        // "NAB" is kept.
        if (value == null) return kNone;
      }
    }
    return value;
  }

  InputProblem ProblemHere(std::string what) const { return {layout_.file, record_.line, std::move(what)}; }

 private:
  // The tables of a dataset are UTF-8 by definition. A byte that is no part
  // of a UTF-8 sequence (a letter of some single-byte code page) would make
  // the vocabulary written from it a file of code page 437 as a whole, every
  // valid letter beside it read as two symbols.
  static bool IsUtf8(const CsvRecord& record) {
    for (const std::string& field : record.fields) {
      // Checked field by field, so that one stray byte anywhere in a record refuses it.
      if (EncodingOfBytes(field) == TextEncoding::kCp437) return false;
    }
    return true;
  }

  const TableLayout& layout_;
  const std::string& metadataFile_;
  std::optional<CsvReader> reader_;
  CsvRecord header_;
  CsvRecord record_;
  std::vector<const std::vector<std::string>*> nulls_;  // per column of the file
};

using IdIndex = std::unordered_map<std::string, std::int32_t>;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Enters the row's ID; a missing or repeated one is a problem.
bool EnterId(const TableRows& rows, const std::string& id, IdIndex& ids, std::vector<std::int32_t>& lines,
             InputProblem& problem) {
  if (id.empty()) {
    problem = rows.ProblemHere("the row has no ID");
    return false;
  }
  // The index is the number of rows entered so far, so the third row gets 2. It is also the row's
  // place in the dataset's vector, as long as the caller appends exactly one element after each
  // success. When the ID is already there, emplace changes nothing and returns the earlier entry,
  // whose line the message gives.
  auto [entry, added] = ids.emplace(id, static_cast<std::int32_t>(lines.size()));
  if (!added) {
    problem = rows.ProblemHere("the ID " + Quoted(id) + " is given twice (first on line " +
                               std::to_string(lines[static_cast<std::size_t>(entry->second)]) + ")");
    return false;
  }
  lines.push_back(rows.Line());
  return true;
}

bool ReadLanguages(const TableLayout& layout, const std::string& metadataFile, Dataset& dataset,
                   IdIndex& ids, InputProblem& problem) {
  TableRows rows(layout, metadataFile);
  int id = 0, name = 0, glottocode = 0;
  if (!rows.Open(problem) || !rows.Find("id", true, id, problem) ||
      !rows.Find("name", false, name, problem) || !rows.Find("glottocode", false, glottocode, problem)) {
    return false;
  }
  std::vector<std::int32_t> lines;
  for (RowStatus status; (status = rows.Next(problem)) != RowStatus::kEnd;) {
    if (status == RowStatus::kFault) return false;
    // The ID is taken unchanged because other tables refer to it by exact match; only the name is
    // made one line.
    CldfLanguage language{rows.Field(id), OneLine(rows.Field(name)), rows.Field(glottocode)};
    if (!EnterId(rows, language.id, ids, lines, problem)) {
      return false;
    }
    // Comes after EnterId, which refuses an empty ID, so a language is sure to have a name to
    // show.
    if (language.name.empty()) language.name = language.id;
    dataset.languages.push_back(std::move(language));
  }
  return true;
}

bool ReadMeanings(const TableLayout& layout, const std::string& metadataFile, Dataset& dataset,
                  IdIndex& ids, InputProblem& problem) {
  TableRows rows(layout, metadataFile);
  int id = 0, name = 0;
  if (!rows.Open(problem) || !rows.Find("id", true, id, problem) || !rows.Find("name", false, name, problem)) {
    return false;
  }
  std::vector<std::int32_t> lines;
  for (RowStatus status; (status = rows.Next(problem)) != RowStatus::kEnd;) {
    if (status == RowStatus::kFault) return false;
    // Unlike a language, a meaning without a name keeps it empty.
    CldfMeaning meaning{rows.Field(id), OneLine(rows.Field(name))};
    if (!EnterId(rows, meaning.id, ids, lines, problem)) {
      return false;
    }
    dataset.meanings.push_back(std::move(meaning));
  }
  return true;
}

// A cognate set's index, entered on its first appearance.
std::int32_t SetIndex(const std::string& id, Dataset& dataset, IdIndex& sets) {
  // The form table and the cognate table share this index, and sets are numbered from 0 in order
  // of appearance. An ID seen before returns its old number and adds nothing to the dataset.
  auto [entry, added] = sets.emplace(id, static_cast<std::int32_t>(dataset.cognateSets.size()));
  if (added) dataset.cognateSets.push_back(id);
  return entry->second;
}

bool IsTrue(std::string_view value) {
  // Just these spellings count as true; "Yes", "y" and an empty field are false.
  return value == "true" || value == "True" || value == "TRUE" || value == "1" || value == "yes";
}

bool ReadForms(const DatasetLayout& layout, WordColumn words, Dataset& dataset, const IdIndex& languages,
               const IdIndex& meanings, IdIndex& forms, IdIndex& sets, InputProblem& problem) {
  TableRows rows(*layout.forms, layout.metadataFile);
  // The last two start at -1 because their Find may be skipped, and Field must then give an empty
  // value.
  int id = 0, language = 0, meaning = 0, form = 0, cognateSet = -1, segments = -1;
  if (!rows.Open(problem) || !rows.Find("id", true, id, problem) ||
      !rows.Find("languageReference", true, language, problem) ||
      !rows.Find("parameterReference", true, meaning, problem) || !rows.Find("form", true, form, problem)) {
    return false;
  }
  if (words == WordColumn::kSegments && !rows.Find("segments", true, segments, problem)) return false;
  // A separate cognate table takes precedence: the set column of the form table is not even looked
  // for, so its judgements cannot mix with those of the table.
  if (!layout.cognates && !rows.Find("cognatesetReference", false, cognateSet, problem)) return false;
  dataset.hasCognates = layout.cognates.has_value() || cognateSet >= 0;
  // The line ends are no fewer than the records, so neither container has to grow while rows are
  // read. Line breaks inside quoted fields make this an overestimate, which costs only memory.
  forms.reserve(rows.LineEnds());
  dataset.forms.reserve(rows.LineEnds());
  // Looked up by its heading, not through a property of the metadata. Without such a column the
  // index is -1, the field reads as empty and the form is not borrowed here; the borrowing table
  // may still mark it later.
  int loan = rows.FindHeading(kLoanHeading);
  const std::string& languagesFile = layout.languages->file;
  const std::string& meaningsFile = layout.parameters->file;
  std::vector<std::int32_t> lines;
  for (RowStatus status; (status = rows.Next(problem)) != RowStatus::kEnd;) {
    if (status == RowStatus::kFault) return false;
    if (!EnterId(rows, rows.Field(id), forms, lines, problem)) {
      return false;
    }
    CldfForm entry;
    // An empty reference fails here too, since EnterId lets no empty ID into the index.
    auto foundLanguage = languages.find(rows.Field(language));
    if (foundLanguage == languages.end()) {
      problem = rows.ProblemHere("the language " + Quoted(rows.Field(language)) + " is not in " + languagesFile);
      return false;
    }
    auto foundMeaning = meanings.find(rows.Field(meaning));
    if (foundMeaning == meanings.end()) {
      problem = rows.ProblemHere("the meaning " + Quoted(rows.Field(meaning)) + " is not in " + meaningsFile);
      return false;
    }
    entry.language = foundLanguage->second;
    entry.meaning = foundMeaning->second;
    entry.word = WordOfForm(rows.Field(form));
    if (words == WordColumn::kSegments) {
      // Segments win over the form where they give a word. Where they give none, the word of the
      // form stays, and the row is counted as one without segments unless the form is empty as
      // well.
      std::string joined = WordOfSegments(rows.Field(segments));
      if (!joined.empty()) {
        entry.word = std::move(joined);
      } else if (!entry.word.empty()) {
        ++dataset.withoutSegments;
      }
    }
    // An empty set ID is no judgement: the form keeps kNoCognateSet and the count does not rise.
    if (!rows.Field(cognateSet).empty()) {
      entry.cognateSet = SetIndex(rows.Field(cognateSet), dataset, sets);
      ++dataset.judgements;
    }
    entry.borrowed = IsTrue(rows.Field(loan));
    dataset.forms.push_back(std::move(entry));
  }
  return true;
}

bool ReadCognates(const DatasetLayout& layout, Dataset& dataset, const IdIndex& forms, IdIndex& sets,
                  InputProblem& problem) {
  TableRows rows(*layout.cognates, layout.metadataFile);
  int form = 0, cognateSet = 0;
  if (!rows.Open(problem) || !rows.Find("formReference", true, form, problem) ||
      !rows.Find("cognatesetReference", true, cognateSet, problem)) {
    return false;
  }
  for (RowStatus status; (status = rows.Next(problem)) != RowStatus::kEnd;) {
    if (status == RowStatus::kFault) return false;
    auto found = forms.find(rows.Field(form));
    if (found == forms.end()) {
      problem = rows.ProblemHere("the form " + Quoted(rows.Field(form)) + " is not in " + layout.forms->file);
      return false;
    }
    // Counts each row whose form is known, even one that changes nothing below, so judgements may
    // exceed the number of forms in a set.
    ++dataset.judgements;
    const std::string& setId = rows.Field(cognateSet);
    CldfForm& entry = dataset.forms[static_cast<std::size_t>(found->second)];
    // The first set named for a form stays. A form judged in "c1" and then in "c2" keeps "c1", and
    // "c2" enters the dataset only if some other form is put in it.
    if (setId.empty() || entry.cognateSet != kNoCognateSet) continue;
    entry.cognateSet = SetIndex(setId, dataset, sets);
  }
  return true;
}

bool ReadBorrowings(const DatasetLayout& layout, Dataset& dataset, const IdIndex& forms,
                    InputProblem& problem) {
  TableRows rows(*layout.borrowings, layout.metadataFile);
  int target = 0;
  if (!rows.Open(problem) || !rows.Find("targetFormReference", true, target, problem)) return false;
  for (RowStatus status; (status = rows.Next(problem)) != RowStatus::kEnd;) {
    if (status == RowStatus::kFault) return false;
    auto found = forms.find(rows.Field(target));
    if (found == forms.end()) {
      problem = rows.ProblemHere("the form " + Quoted(rows.Field(target)) + " is not in " + layout.forms->file);
      return false;
    }
    // This only ever sets the flag, so a form listed twice, or already marked in the form table,
    // comes out the same.
    dataset.forms[static_cast<std::size_t>(found->second)].borrowed = true;
  }
  return true;
}

// A table the suite cannot do without.
bool Required(const std::optional<TableLayout>& table, const char* component, const DatasetLayout& layout,
              const char* standardFile, InputProblem& problem) {
  // ReadDataset dereferences the three tables checked here, so each check has to pass before any
  // reading. The message depends on whether there is metadata: without it, the file with the
  // standard name is reported missing from the folder.
  if (table) return true;
  if (layout.metadataFile.empty()) {
    problem = {layout.folder + standardFile, 0, "no such file (the " + std::string(component) + " of the dataset)"};
  } else {
    problem = {layout.metadataFile, 0, "the metadata names no " + std::string(component)};
  }
  return false;
}

}  // namespace

// Line breaks and TABs become blanks and the ends are trimmed, but runs of blanks inside the text
// stay as long as they are.
std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Skipping the CR leaves the LF to give the blank, so CR LF between two letters yields one
    // blank and not two. A CR on its own is replaced below.
    const char c = text[at];
    // CR LF is one line break, and one blank.
    if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;
    line += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
  }
  std::size_t first = line.find_first_not_of(' ');
  // Text that is empty or all blanks ends here; the substr below needs a first character that is
  // not a blank.
  if (first == std::string::npos) return {};
  std::size_t last = line.find_last_not_of(' ');
  return line.substr(first, last - first + 1);
}

std::string WordOfForm(std::string_view form) {
  std::string word = OneLine(form);
  // Blanks and asterisks are stripped from the front in any mixture, so "* *pater" gives "pater"
  // and "*" alone gives an empty word. An asterisk further on is kept.
  std::size_t first = word.find_first_not_of(" *");
  return first == std::string::npos ? std::string() : word.substr(first);
}

// Joins the segments without blanks and cleans the result as a form is cleaned: "t x/a k" gives
// "tak".
std::string WordOfSegments(std::string_view segments) {
  std::string joined;
  const std::string line = OneLine(segments);
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    std::string_view segment = std::string_view(line).substr(at, end - at);
    // "á/a": the segment as the source writes it, then the sound it stands
    // for, which is what is compared.
    if (const std::size_t slash = segment.find('/'); slash != std::string_view::npos && slash + 1 < segment.size()) {
      segment.remove_prefix(slash + 1);
    }
    joined += segment;
    // Steps over the blank. Two blanks in a row give an empty segment, which adds nothing to the
    // word.
    at = end + 1;
  }
  return WordOfForm(joined);
}

// On failure the dataset may hold the rows read before the fault, so it is of use only when this
// returns true.
bool ReadDataset(const DatasetLayout& layout, Dataset& dataset, InputProblem& problem, WordColumn words) {
  // Clears what an earlier call left, as the readers append to the vectors and add to the counts.
  dataset = Dataset{};
  if (!Required(layout.forms, "FormTable", layout, "forms.csv", problem) ||
      !Required(layout.languages, "LanguageTable", layout, "languages.csv", problem) ||
      !Required(layout.parameters, "ParameterTable", layout, "parameters.csv", problem)) {
    return false;
  }
  IdIndex languages, meanings, forms, sets;
  if (!ReadLanguages(*layout.languages, layout.metadataFile, dataset, languages, problem) ||
      !ReadMeanings(*layout.parameters, layout.metadataFile, dataset, meanings, problem) ||
      !ReadForms(layout, words, dataset, languages, meanings, forms, sets, problem)) {
    return false;
  }
  // The same set index goes on to the cognate table, so its new sets are numbered after any
  // already entered.
  if (layout.cognates && !ReadCognates(layout, dataset, forms, sets, problem)) return false;
  if (layout.borrowings && !ReadBorrowings(layout, dataset, forms, problem)) return false;
  // Counted last, since either the form table or the borrowing table can mark a form; one marked
  // by both counts once.
  for (const CldfForm& form : dataset.forms) dataset.borrowings += form.borrowed ? 1 : 0;
  return true;
}
