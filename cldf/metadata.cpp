/*
 * Works out where a dataset's tables are and which columns to look for, and leaves the result in a
 * DatasetLayout. LocateDataset decides between a metadata file, a folder with one, and a folder of
 * standard files. ReadMetadata parses the JSON and hands each listed table to ReadTable, while
 * StandardLayout builds the same structure from the built-in list in StandardTables. Both routes
 * store a table through SlotOf, which maps a component name to its member of the layout. Failure
 * is a false return with the InputProblem filled in; the layout may then be half filled and is not
 * to be used.
 */
#include "cldf/metadata.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/file_queries.h"
#include "platform/text_file.h"

namespace {

using Json = nlohmann::json;

constexpr std::string_view kMetadataSuffix = "-metadata.json";

struct StandardColumn {
  const char* heading;
  const char* property;
};

struct StandardTable {
  const char* component;
  const char* file;
  std::vector<StandardColumn> columns;
};

// Built on the first call and shared after that. Each component here must also be known to SlotOf,
// because StandardLayout dereferences its result without a null test.
const std::vector<StandardTable>& StandardTables() {
  static const std::vector<StandardTable> tables = {
      {"FormTable",
       "forms.csv",
       {{"ID", "id"},
        {"Language_ID", "languageReference"},
        {"Parameter_ID", "parameterReference"},
        {"Form", "form"},
        {"Segments", "segments"},
        {"Cognateset_ID", "cognatesetReference"}}},
      {"LanguageTable", "languages.csv", {{"ID", "id"}, {"Name", "name"}, {"Glottocode", "glottocode"}}},
      {"ParameterTable", "parameters.csv", {{"ID", "id"}, {"Name", "name"}}},
      {"CognateTable",
       "cognates.csv",
       {{"ID", "id"}, {"Form_ID", "formReference"}, {"Cognateset_ID", "cognatesetReference"}}},
      {"BorrowingTable", "borrowings.csv", {{"ID", "id"}, {"Target_Form_ID", "targetFormReference"}}},
  };
  return tables;
}

// The pointer leads into the caller's layout and lives only as long as that does. Null, for "" or
// a component such as "ValueTable", is how ReadTable knows to pass a table over.
std::optional<TableLayout>* SlotOf(DatasetLayout& layout, std::string_view component) {
  if (component == "FormTable") return &layout.forms;
  if (component == "LanguageTable") return &layout.languages;
  if (component == "ParameterTable") return &layout.parameters;
  if (component == "CognateTable") return &layout.cognates;
  if (component == "BorrowingTable") return &layout.borrowings;
  return nullptr;
}

// The slash is kept so that a url can be appended directly: "data/cldf/x-metadata.json" gives
// "data/cldf/", and a bare file name gives "".
std::string FolderOf(const std::string& file) {
  std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// An empty folder stays empty, since adding a slash would point at the root. With an empty name
// this just closes the folder with a slash: "plain" and "plain/" both give "plain/".
std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The sizes are compared first because the subtraction is unsigned: for a shorter text it would
// wrap, and substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A missing key, a value that is no string and a value that is no object all give "", so callers
// can't tell these from an empty string.
std::string StringAt(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return {};
  return found->get<std::string>();
}

// A string, or every string of an array, or (for "titles" in several
// languages) every string of an object's values, in the order they are
// written. Arrays inside arrays are walked with a stack of their own: a
// metadata file may nest them as deep as its size allows, far deeper than
// the program's stack would go.
void AppendStrings(const Json& value, std::vector<std::string>& strings) {
  // These point into the parsed document, not into the stack itself, so `next` stays valid after
  // the pop and while more items are pushed. Numbers, booleans and nulls are dropped without a
  // fault.
  std::vector<const Json*> pending{&value};
  while (!pending.empty()) {
    const Json& next = *pending.back();
    pending.pop_back();
    if (next.is_string()) {
      strings.push_back(next.get<std::string>());
    } else if (next.is_array() || next.is_object()) {
      // The last item goes on first, so that the first is taken next.
      for (auto item = next.crbegin(); item != next.crend(); ++item) pending.push_back(&*item);
    }
  }
}

// "null" and "dialect" are inherited: a column's own, else its schema's, its
// table's, the whole dataset's.
const Json* Inherited(const char* key, std::initializer_list<const Json*> levels) {
  // The nearest level comes first, and a level may be null when the table has no schema. The first
  // one with the key wins whatever its value's type, and values are not merged: a column's ["-"]
  // replaces its table's ["?"].
  for (const Json* level : levels) {
    if (level != nullptr && level->is_object() && level->contains(key)) return &(*level)[key];
  }
  return nullptr;
}

// The size is in bytes, so an absent delimiter, one of several characters and a single character
// outside ASCII all fall back to the comma.
char DelimiterOf(const Json* dialect) {
  std::string delimiter = dialect != nullptr ? StringAt(*dialect, "delimiter") : std::string();
  return delimiter.size() == 1 ? delimiter[0] : ',';
}

// nlohmann's message ends with the position and what was expected:
// "... parse error at line 3, column 7: syntax error while parsing ...";
// one without a position is its kind and what was wrong:
// "[json.exception.out_of_range.406] number overflow parsing '1e400'".
std::string JsonFault(const std::string& message) {
  std::size_t column = message.find(", column ");
  if (column == std::string::npos) {
    // The prefix is cut only when the message opens with a bracket, as "] " further on could
    // belong to the text itself.
    std::size_t kind = message.find("] ");
    return message.starts_with('[') && kind != std::string::npos ? message.substr(kind + 2) : message;
  }
  std::size_t colon = message.find(": ", column);
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

std::int32_t LineOfByte(const std::string& bytes, std::size_t byte) {
  std::size_t end = std::min(byte, bytes.size());
  return 1 + static_cast<std::int32_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// True also covers a table that is passed over; false means that a table the suite needs can't be
// located.
bool ReadTable(const Json& table, const Json& top, const std::string& metadataFile,
               DatasetLayout& layout, InputProblem& problem) {
  std::string url = StringAt(table, "url");
  std::string component = CldfTerm(StringAt(table, "dc:conformsTo"));
  // The file name counts only when "dc:conformsTo" gave no term, and must match exactly:
  // "parameters.csv" is the ParameterTable, "data/parameters.csv" is not.
  if (component.empty()) {
    for (const StandardTable& standard : StandardTables()) {
      if (url == standard.file) component = standard.component;
    }
  }
  std::optional<TableLayout>* slot = SlotOf(layout, component);
  // This stands before the checks of the url so that an unused table without one, or on the web,
  // does not fail the whole dataset.
  if (slot == nullptr || slot->has_value()) return true;  // not used, or a second one
  if (url.empty()) {
    problem = {metadataFile, 0, "the " + component + " has no \"url\""};
    return false;
  }
  if (url.find("://") != std::string::npos) {
    problem = {metadataFile, 0, "the " + component + " is on the web (" + url + "); only tables beside the metadata are read"};
    return false;
  }
  TableLayout result;
  result.component = component;
  result.file = FolderOf(metadataFile) + url;
  const Json* schema = table.is_object() && table.contains("tableSchema") ? &table["tableSchema"] : nullptr;
  // The nearest dialect is taken whole: a table's own dialect without a delimiter gives the comma,
  // even if the dataset's names another.
  result.delimiter = DelimiterOf(Inherited("dialect", {&table, &top}));
  // A missing or oddly typed schema is no failure here: the table is stored without columns, and
  // ColumnFor then finds nothing in it.
  if (schema != nullptr && schema->is_object() && schema->contains("columns") && (*schema)["columns"].is_array()) {
    for (const Json& column : (*schema)["columns"]) {
      if (!column.is_object()) continue;
      if (column.contains("virtual") && column["virtual"].is_boolean() && column["virtual"].get<bool>()) continue;
      TableColumn entry;
      entry.property = CldfTerm(StringAt(column, "propertyUrl"));
      std::string name = StringAt(column, "name");
      // The name goes in before the titles, so the front heading is the name whenever there is
      // one. A column without a CLDF term is kept too, with an empty property.
      if (!name.empty()) entry.headings.push_back(name);
      if (column.contains("titles")) AppendStrings(column["titles"], entry.headings);
      if (const Json* nulls = Inherited("null", {&column, schema, &table, &top})) AppendStrings(*nulls, entry.nulls);
      result.columns.push_back(std::move(entry));
    }
  }
  *slot = std::move(result);
  return true;
}

}  // namespace

// The first match wins. The pointer leads into the table's columns and is good only while these
// are unchanged.
const TableColumn* ColumnFor(const TableLayout& table, std::string_view property) {
  for (const TableColumn& column : table.columns) {
    if (column.property == property) return &column;
  }
  return nullptr;
}

std::string CldfTerm(std::string_view uri) {
  for (std::string_view scheme : {"http://cldf.clld.org/", "https://cldf.clld.org/"}) {
    // substr shortens itself for a uri shorter than the scheme, so short and empty ones simply
    // fail to match.
    if (uri.substr(0, scheme.size()) != scheme) continue;
    std::size_t hash = uri.find("terms.rdf#");
    if (hash == std::string_view::npos) return {};
    // 10 is the length of "terms.rdf#". What stands between host and file, such as "v1.0/", is not
    // looked at.
    return std::string(uri.substr(hash + 10));
  }
  return {};
}

bool ReadMetadata(const std::string& metadataFile, DatasetLayout& layout, InputProblem& problem) {
  std::string bytes = ReadFileBytes(metadataFile);
  Json top;
  // parse_error derives from exception, so its handler must come first, or no fault would be given
  // a line.
  try {
    top = Json::parse(bytes);
  } catch (const Json::parse_error& error) {
    // The parser counts bytes from 1, hence the step back. Zero is kept, since subtracting would
    // wrap to a huge number and point at the last line.
    problem = {metadataFile, LineOfByte(bytes, error.byte == 0 ? 0 : error.byte - 1),
               "not JSON: " + JsonFault(error.what())};
    return false;
  } catch (const Json::exception& error) {
    // The parser's other refusals (a number beyond a double, 1e400) carry no
    // position: the fault is the file's.
    problem = {metadataFile, 0, "not JSON: " + JsonFault(error.what())};
    return false;
  }
  // Tables left from an earlier read would make ReadTable take the new ones for duplicates and
  // skip them.
  layout = DatasetLayout{};
  layout.metadataFile = metadataFile;
  layout.folder = FolderOf(metadataFile);
  layout.title = StringAt(top, "dc:title");
  if (!top.is_object() || !top.contains("tables") || !top["tables"].is_array()) {
    problem = {metadataFile, 0, "the metadata lists no \"tables\""};
    return false;
  }
  for (const Json& table : top["tables"]) {
    if (!ReadTable(table, top, metadataFile, layout, problem)) return false;
  }
  if (!layout.forms) {
    problem = {metadataFile, 0, "the metadata names no FormTable: this is not a Wordlist"};
    return false;
  }
  return true;
}

DatasetLayout StandardLayout(const std::string& folder) {
  DatasetLayout layout;
  layout.folder = InFolder(folder, "");
  for (const StandardTable& standard : StandardTables()) {
    std::string file = InFolder(folder, standard.file);
    // Existence is all that is checked: the headings come from the built-in list, not from the
    // file.
    if (!FileExists(file)) continue;
    TableLayout table;
    table.component = standard.component;
    table.file = file;
    for (const StandardColumn& column : standard.columns) {
      table.columns.push_back({column.property, {column.heading}, {}});
    }
    *SlotOf(layout, standard.component) = std::move(table);
  }
  return layout;
}

bool LocateDataset(const std::string& argument, DatasetLayout& layout, InputProblem& problem) {
  if (!IsDirectory(argument)) {
    if (std::optional<std::string> none = NoFileToRead(argument, "no such folder or file")) {
      problem = {argument, 0, *none};
      return false;
    }
    return ReadMetadata(argument, layout, problem);
  }
  std::vector<std::string> metadata;
  // All matches are gathered before deciding, so that the message about several can name each of
  // them.
  for (const std::string& name : FileNamesIn(argument)) {
    if (EndsWith(name, kMetadataSuffix)) metadata.push_back(InFolder(argument, name));
  }
  if (metadata.size() == 1) {
    // Found by listing, it is checked as a file given by name is: a FIFO
    // would be waited on for ever, a link to a device read without end.
    if (std::optional<std::string> none = NoFileToRead(metadata.front(), "no such file")) {
      problem = {metadata.front(), 0, *none};
      return false;
    }
    return ReadMetadata(metadata.front(), layout, problem);
  }
  if (metadata.size() > 1) {
    std::string names;
    for (const std::string& file : metadata) names += (names.empty() ? "" : ", ") + file;
    problem = {argument, 0, "the folder holds " + std::to_string(metadata.size()) +
                                " metadata files (" + names + "): name the one to read"};
    return false;
  }
  // Reached only when there is no metadata file, so metadata takes precedence over a forms.csv
  // beside it.
  layout = StandardLayout(argument);
  if (layout.forms) return true;
  std::string published = InFolder(argument, "cldf");
  if (IsDirectory(published)) {
    for (const std::string& name : FileNamesIn(published)) {
      // Looking before descending keeps the final message about the folder the user named when the
      // subfolder has nothing to offer either.
      if (EndsWith(name, kMetadataSuffix) || name == "forms.csv") {
        return LocateDataset(published, layout, problem);
      }
    }
  }
  problem = {argument, 0, "the folder holds neither a *-metadata.json file nor forms.csv: no CLDF dataset"};
  return false;
}
