/*
 * Checks the reading of metadata and the search for a dataset against real files. Tests that need
 * files create a ScratchDir first and then write and read by relative paths. RenamedMetadata
 * supplies one rich document for the successful read, while the failing cases carry small
 * documents of their own. Faults are compared as the full text from ProblemText, so the wording,
 * the path and the line number are all fixed here.
 */
#include "cldf/metadata.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/text_file.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr const char* kTerms = "http://cldf.clld.org/v1.0/terms.rdf#";

std::string Term(const std::string& term) { return kTerms + term; }

// A FormTable whose columns all have other names than the standard ones,
// with a heading given as a title, a null value and a tab as the delimiter.
std::string RenamedMetadata() {
  // The raw string is closed and reopened around each Term call. Inside it \t stays a backslash
  // and a letter, which the JSON parser turns into the tab. The column named "Form" is a trap: its
  // URI is not a CLDF one, so a search by heading would pick it instead of "Word".
  return R"({
  "@context": "http://www.w3.org/ns/csvw",
  "dc:title": "Renamed columns",
  "dialect": {"delimiter": "\t"},
  "tables": [
    {"dc:conformsTo": ")" + Term("FormTable") + R"(", "url": "tables/words.tsv",
     "null": ["?"],
     "tableSchema": {"columns": [
       {"name": "Key", "propertyUrl": ")" + Term("id") + R"("},
       {"name": "Lect", "propertyUrl": ")" + Term("languageReference") + R"("},
       {"name": "Concept", "titles": ["Meaning", "Gloss_ID"], "propertyUrl": ")" +
         Term("parameterReference") + R"("},
       {"name": "Word", "propertyUrl": ")" + Term("form") + R"(", "null": ["-", "[none]"]},
       {"name": "Form", "propertyUrl": "http://linguistics-ontology.org/gold/2010/FormUnit"},
       {"name": "Extra", "virtual": true, "propertyUrl": ")" + Term("comment") + R"("}
     ]}},
    {"dc:conformsTo": ")" + Term("LanguageTable") + R"(", "url": "lects.csv", "dialect": {"delimiter": ";"},
     "tableSchema": {"columns": [{"name": "Code", "propertyUrl": ")" + Term("id") + R"("}]}},
    {"url": "parameters.csv", "tableSchema": {"columns": [{"name": "ID"}]}},
    {"dc:conformsTo": ")" + Term("ValueTable") + R"(", "url": "values.csv"}
  ]
})";
}

}  // namespace

// Both schemes are accepted, and any URI that starts with neither gives an empty term, as the
// empty string does.
TEST(CldfTerm, ThePartAfterTheHashOfTheCldfOntologyOnly) {
  EXPECT_EQ(CldfTerm(Term("languageReference")), "languageReference");
  EXPECT_EQ(CldfTerm("https://cldf.clld.org/v1.0/terms.rdf#FormTable"), "FormTable");
  EXPECT_EQ(CldfTerm("http://linguistics-ontology.org/gold/2010/FormUnit"), "");
  EXPECT_EQ(CldfTerm("http://purl.org/dc/terms/identifier"), "");
  EXPECT_EQ(CldfTerm(""), "");
}

TEST(ReadMetadata, TablesAndColumnsByTheirTermsWhateverTheirNames) {
  ScratchDir scratch;
  WriteBytes("data/cldf/x-metadata.json", RenamedMetadata());
  DatasetLayout layout;
  InputProblem problem;
  // An assertion rather than an expectation, because the lines below dereference tables that a
  // failed read might not have filled.
  ASSERT_TRUE(ReadMetadata("data/cldf/x-metadata.json", layout, problem)) << ProblemText(problem);
  EXPECT_EQ(layout.title, "Renamed columns");
  EXPECT_EQ(layout.folder, "data/cldf/");
  ASSERT_TRUE(layout.forms);
  EXPECT_EQ(layout.forms->file, "data/cldf/tables/words.tsv");
  // The table has no dialect of its own, so the tab comes from the dataset's.
  EXPECT_EQ(layout.forms->delimiter, '\t');
  // Six columns are listed and one is virtual. The one with the foreign URI still counts, with an
  // empty property.
  ASSERT_EQ(layout.forms->columns.size(), 5u);  // the virtual column is not in the file
  const TableColumn* meaning = ColumnFor(*layout.forms, "parameterReference");
  ASSERT_NE(meaning, nullptr);
  EXPECT_EQ(meaning->headings, (std::vector<std::string>{"Concept", "Meaning", "Gloss_ID"}));
  EXPECT_EQ(meaning->nulls, (std::vector<std::string>{"?"}));  // the table's
  EXPECT_EQ(ColumnFor(*layout.forms, "form")->headings.front(), "Word");
  // The column's own list replaces the table's "?" instead of adding to it.
  EXPECT_EQ(ColumnFor(*layout.forms, "form")->nulls, (std::vector<std::string>{"-", "[none]"}));
  EXPECT_EQ(ColumnFor(*layout.forms, "comment"), nullptr);
  ASSERT_TRUE(layout.languages);
  // Here the table's own dialect wins over the dataset's tab.
  EXPECT_EQ(layout.languages->delimiter, ';');
  EXPECT_EQ(ColumnFor(*layout.languages, "id")->headings.front(), "Code");
  // A table without dc:conformsTo is known by its standard file name.
  ASSERT_TRUE(layout.parameters);
  EXPECT_EQ(layout.parameters->file, "data/cldf/parameters.csv");
  // The ValueTable in the metadata has no slot in the layout, so it is passed over without a fault
  // and fills none of the others.
  EXPECT_FALSE(layout.cognates);
  EXPECT_FALSE(layout.borrowings);
}

TEST(ReadMetadata, FaultsNameTheFileAndWhereTheyCan) {
  struct Case {
    const char* name;
    std::string json;
    const char* problem;
  };
  const Case cases[] = {
      {"not JSON", "{\n  \"tables\": [\n    {\"url\" \"forms.csv\"}\n  ]\n}",
       "m-metadata.json, line 3: not JSON: syntax error while parsing object separator - "
       "unexpected string literal; expected ':'"},
      {"a number beyond a double", "{\"dc:extent\": 1e400, \"tables\": []}",
       "m-metadata.json: not JSON: number overflow parsing '1e400'"},
      {"no tables", "{\"dc:title\": \"x\"}", "m-metadata.json: the metadata lists no \"tables\""},
      {"no FormTable", "{\"tables\": [{\"dc:conformsTo\": \"" + Term("ValueTable") + "\", \"url\": \"v.csv\"}]}",
       "m-metadata.json: the metadata names no FormTable: this is not a Wordlist"},
      {"no url", "{\"tables\": [{\"dc:conformsTo\": \"" + Term("FormTable") + "\"}]}",
       "m-metadata.json: the FormTable has no \"url\""},
      {"on the web", "{\"tables\": [{\"dc:conformsTo\": \"" + Term("FormTable") +
                         "\", \"url\": \"https://example.org/forms.csv\"}]}",
       "m-metadata.json: the FormTable is on the web (https://example.org/forms.csv); only tables beside "
       "the metadata are read"},
  };
  ScratchDir scratch;
  // Each case overwrites the same file and starts with a fresh layout and problem, so nothing
  // carries over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("m-metadata.json", c.json);
    DatasetLayout layout;
    InputProblem problem;
    EXPECT_FALSE(ReadMetadata("m-metadata.json", layout, problem));
    EXPECT_EQ(ProblemText(problem), c.problem);
  }
}

// Titles (and null values) nested far deeper than the program's stack would
// allow a walk that calls itself.
TEST(ReadMetadata, TitlesNestedAsDeepAsTheFileAllows) {
  constexpr int kDepth = 100000;
  // One string inside 100000 arrays, used below both as a null value and as a title.
  const std::string nested = std::string(kDepth, '[') + "\"Gloss\"" + std::string(kDepth, ']');
  // The null value sits on the table and the titles on the column, so AppendStrings has to walk
  // the deep nesting twice. The column has no name, which leaves the titles alone to supply the
  // headings.
  const std::string json = "{\"tables\": [{\"dc:conformsTo\": \"" + Term("FormTable") +
                           "\", \"url\": \"f.csv\", \"null\": " + nested +
                           ", \"tableSchema\": {\"columns\": [{\"titles\": [\"A\", " + nested +
                           ", {\"de\": \"B\"}], \"propertyUrl\": \"" + Term("form") + "\"}]}}]}";
  ScratchDir scratch;
  WriteBytes("m-metadata.json", json);
  DatasetLayout layout;
  InputProblem problem;
  ASSERT_TRUE(ReadMetadata("m-metadata.json", layout, problem)) << ProblemText(problem);
  const TableColumn* form = ColumnFor(*layout.forms, "form");
  ASSERT_NE(form, nullptr);
  // The order shows that the nested array is emptied before the object after it is taken.
  EXPECT_EQ(form->headings, (std::vector<std::string>{"A", "Gloss", "B"}));
  EXPECT_EQ(form->nulls, (std::vector<std::string>{"Gloss"}));
}

TEST(LocateDataset, AMetadataFileAFolderWithOneOrTheStandardFiles) {
  ScratchDir scratch;
  // f.csv is never written, so the successes below also show that locating a dataset does not open
  // or look for the tables its metadata lists.
  const std::string minimal = "{\"tables\": [{\"dc:conformsTo\": \"" + Term("FormTable") + "\", \"url\": \"f.csv\"}]}";
  WriteBytes("one/cldf-metadata.json", minimal);
  // A decoy: the metadata beside it names f.csv, and that must win over the standard file.
  WriteBytes("one/forms.csv", "ID\n");
  WriteBytes("two/a-metadata.json", minimal);
  WriteBytes("two/b-metadata.json", minimal);
  WriteBytes("plain/forms.csv", "ID\n");
  WriteBytes("plain/languages.csv", "ID\n");
  // The name contains "-metadata" but lacks the .json ending, so the folder must still count as
  // one without metadata.
  WriteBytes("plain/notes-metadata.txt", "");
  WriteBytes("repository/README.md", "");
  WriteBytes("repository/cldf/Wordlist-metadata.json", minimal);
  // The file is there only to make the folder exist; it is of no use as a dataset.
  WriteBytes("empty/README.md", "");

  // Shared by all the calls below on purpose: each successful one must replace what the call
  // before left behind.
  DatasetLayout layout;
  InputProblem problem;
  ASSERT_TRUE(LocateDataset("one", layout, problem)) << ProblemText(problem);
  EXPECT_EQ(layout.metadataFile, "one/cldf-metadata.json");
  EXPECT_EQ(layout.forms->file, "one/f.csv");
  ASSERT_TRUE(LocateDataset("one/cldf-metadata.json", layout, problem));
  EXPECT_EQ(layout.forms->file, "one/f.csv");
  ASSERT_TRUE(LocateDataset("repository", layout, problem));
  EXPECT_EQ(layout.metadataFile, "repository/cldf/Wordlist-metadata.json");

  // The slash at the end must not be doubled in the paths. The metadata file of the previous call
  // must be gone as well.
  ASSERT_TRUE(LocateDataset("plain/", layout, problem)) << ProblemText(problem);
  EXPECT_EQ(layout.metadataFile, "");
  EXPECT_EQ(layout.folder, "plain/");
  EXPECT_EQ(layout.forms->file, "plain/forms.csv");
  // The file holds only the heading ID, so this one can come only from the built-in list of
  // standard columns.
  EXPECT_EQ(ColumnFor(*layout.forms, "languageReference")->headings.front(), "Language_ID");
  EXPECT_EQ(ColumnFor(*layout.languages, "glottocode")->headings.front(), "Glottocode");
  EXPECT_FALSE(layout.parameters);  // no parameters.csv: reading the dataset will say so

  EXPECT_FALSE(LocateDataset("two", layout, problem));
  EXPECT_EQ(ProblemText(problem),
            "two: the folder holds 2 metadata files (two/a-metadata.json, two/b-metadata.json): "
            "name the one to read");
  EXPECT_FALSE(LocateDataset("empty", layout, problem));
  EXPECT_EQ(ProblemText(problem),
            "empty: the folder holds neither a *-metadata.json file nor forms.csv: no CLDF dataset");
  // What is not a directory is taken for a metadata file, so a missing path is reported by the
  // check for files.
  EXPECT_FALSE(LocateDataset("nowhere", layout, problem));
  EXPECT_EQ(ProblemText(problem), "nowhere: no such folder or file");
}

// The one metadata file of a folder is checked as one given by name: a FIFO
// would be waited on for ever, a device read without end.
TEST(LocateDataset, AMetadataFileFoundInAFolderThatIsNoFile) {
  ScratchDir scratch;
  std::filesystem::create_directories("fifo");
  // No one ever opens the pipe for writing, so a read without the check would hang the test rather
  // than fail it.
  ASSERT_EQ(::mkfifo("fifo/cldf-metadata.json", 0600), 0);
  std::filesystem::create_directories("device");
  // The link's name passes for a metadata file, but /dev/zero never comes to an end.
  std::filesystem::create_symlink("/dev/zero", "device/cldf-metadata.json");
  // Each is tried through its folder and then by its own path, and both routes must refuse it with
  // the same words.
  for (const char* folder : {"fifo", "device"}) {
    SCOPED_TRACE(folder);
    DatasetLayout layout;
    InputProblem problem;
    EXPECT_FALSE(LocateDataset(folder, layout, problem));
    EXPECT_EQ(ProblemText(problem), std::string(folder) + "/cldf-metadata.json: not a file");
    EXPECT_FALSE(LocateDataset(std::string(folder) + "/cldf-metadata.json", layout, problem));
    EXPECT_EQ(ProblemText(problem), std::string(folder) + "/cldf-metadata.json: not a file");
  }
}
