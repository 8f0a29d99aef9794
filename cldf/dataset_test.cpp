/*
 * Writes small datasets to disk and checks that they are read into the expected languages,
 * meanings and forms, or that bad input ends in one exact message. The string constants form a
 * valid dataset whose rows refer to each other by ID, so an ID changed in one table must change in
 * the others. Reading goes through one helper that locates the tables and then reads them.
 */
#include "cldf/dataset.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace {

// Row order fixes the indices the tests expect: en 0, de 1, xx 2. The row of xx has no name, for
// the fallback to the ID.
constexpr const char* kLanguages =
    "ID,Name,Glottocode\r\n"
    "en,English,stan1293\r\n"
    "de,German,stan1295\r\n"
    "xx,,\r\n";

constexpr const char* kParameters =
    "ID,Name\r\n"
    "hand,hand\r\n"
    "dog,\"dog, hound\"\r\n";

// en has two forms for dog: the first of the table counts. de-dog-1 is in
// two sets: the first of the CognateTable counts. en-hand is borrowed by the
// BorrowingTable, de-hand by the Loan column.
constexpr const char* kForms =
    "ID,Language_ID,Parameter_ID,Form,Loan\n"
    "en-dog-2,en,dog,hound,false\n"
    "en-hand,en,hand,*hand,\n"
    "de-dog-1,de,dog,\" Hund\r\n\",false\n"
    "de-hand,de,hand,Hand,true\n"
    "en-dog-1,en,dog,dog,\n"
    "xx-hand,xx,hand,,\n";

// The rows are not in the order of the forms, so a judgement must be matched by its Form_ID and
// not by position.
constexpr const char* kCognates =
    "ID,Form_ID,Cognateset_ID\n"
    "1,de-dog-1,hound-1\n"
    "2,en-dog-2,hound-1\n"
    "3,de-dog-1,dog-9\n"
    "4,en-hand,hand-1\n"
    "5,de-hand,hand-1\n"
    "6,en-dog-1,\n";

// The empty source shows that a borrowing needs only its target.
constexpr const char* kBorrowings = "ID,Target_Form_ID,Source_Form_ID\nb1,en-hand,\n";

void WriteStandard(const std::string& folder) {
  WriteBytes(folder + "/languages.csv", kLanguages);
  WriteBytes(folder + "/parameters.csv", kParameters);
  WriteBytes(folder + "/forms.csv", kForms);
  WriteBytes(folder + "/cognates.csv", kCognates);
  WriteBytes(folder + "/borrowings.csv", kBorrowings);
}

// Locating fills the layout that reading needs; the && stops at the first failure, so problem
// tells the fault of the step that failed.
bool Read(const std::string& folder, Dataset& dataset, InputProblem& problem) {
  DatasetLayout layout;
  return LocateDataset(folder, layout, problem) && ReadDataset(layout, dataset, problem);
}

// Gives the ID of a form's set, so that expectations do not depend on how sets are numbered. The
// -1 must be caught before the cast: as a size_t it would index far past the end of the vector.
std::string SetOf(const Dataset& dataset, std::size_t form) {
  std::int32_t set = dataset.forms[form].cognateSet;
  return set == kNoCognateSet ? "none" : dataset.cognateSets[static_cast<std::size_t>(set)];
}

}  // namespace

TEST(WordOfForm, LineBreaksTabsOuterBlanksAndLeadingAsterisks) {
  EXPECT_EQ(WordOfForm("hand"), "hand");
  EXPECT_EQ(WordOfForm("  two words "), "two words");
  EXPECT_EQ(WordOfForm("a\r\nb\tc"), "a b c");
  // CR LF is one break but LF CR is two: two blanks follow a, one follows b, two follow c. Blanks
  // inside a word are not collapsed.
  EXPECT_EQ(WordOfForm("a\n\rb\rc\n\nd"), "a  b c  d");
  EXPECT_EQ(WordOfForm("*tuli\xcc\xae"), "tuli\xcc\xae");
  // The blank behind the leading asterisks goes with them; the asterisk at the end stays.
  EXPECT_EQ(WordOfForm("** kewa*"), "kewa*");
  EXPECT_EQ(WordOfForm(" * "), "");
  EXPECT_EQ(WordOfForm(""), "");
}

TEST(ReadDataset, TheStandardFilesOfAFolderWithoutMetadata) {
  ScratchDir scratch;
  WriteStandard("data");
  Dataset dataset;
  InputProblem problem;
  ASSERT_TRUE(Read("data", dataset, problem)) << ProblemText(problem);
  ASSERT_EQ(dataset.languages.size(), 3u);
  EXPECT_EQ(dataset.languages[0].name, "English");
  EXPECT_EQ(dataset.languages[1].glottocode, "stan1295");
  EXPECT_EQ(dataset.languages[2].name, "xx");  // no name: its ID
  ASSERT_EQ(dataset.meanings.size(), 2u);
  EXPECT_EQ(dataset.meanings[1].id, "dog");
  EXPECT_EQ(dataset.meanings[1].name, "dog, hound");

  ASSERT_EQ(dataset.forms.size(), 6u);
  struct Expected {
    std::int32_t language, meaning;
    const char* word;
    const char* set;
    bool borrowed;
  };
  // In the row order of forms.csv. The second entry is en-hand: language 0, meaning 0, its
  // asterisk gone, borrowed through the BorrowingTable. The last, xx-hand, has no form and still
  // keeps its place with an empty word.
  const Expected expected[] = {
      {0, 1, "hound", "hound-1", false}, {0, 0, "hand", "hand-1", true},
      {1, 1, "Hund", "hound-1", false},  {1, 0, "Hand", "hand-1", true},
      {0, 1, "dog", "none", false},      {2, 0, "", "none", false},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dataset.forms[i].language, expected[i].language);
    EXPECT_EQ(dataset.forms[i].meaning, expected[i].meaning);
    EXPECT_EQ(dataset.forms[i].word, expected[i].word);
    EXPECT_EQ(SetOf(dataset, i), expected[i].set);
    EXPECT_EQ(dataset.forms[i].borrowed, expected[i].borrowed);
  }
  // dog-9 is no form's first set: it gives no mark.
  EXPECT_EQ(dataset.cognateSets, (std::vector<std::string>{"hound-1", "hand-1"}));
  EXPECT_TRUE(dataset.hasCognates);
  // All six rows count, even the one without a set and the one whose set lost to an earlier row.
  EXPECT_EQ(dataset.judgements, 6);
  EXPECT_EQ(dataset.borrowings, 2);
}

TEST(ReadDataset, MetadataWithRenamedColumnsOtherDelimitersAndNulls) {
  ScratchDir scratch;
  const std::string terms = "http://cldf.clld.org/v1.0/terms.rdf#";
  auto column = [&](const std::string& name, const std::string& term) {
    return "{\"name\": \"" + name + "\", \"propertyUrl\": \"" + terms + term + "\"}";
  };
  auto table = [&](const std::string& component, const std::string& url, const std::string& columns) {
    return "{\"dc:conformsTo\": \"" + terms + component + "\", \"url\": \"" + url +
           "\", \"tableSchema\": {\"columns\": [" + columns + "]}}";
  };
  // The doubled backslash leaves an escaped TAB for the JSON reader to resolve. The Word column is
  // spelled out because the helper cannot add a list of null values.
  WriteBytes("renamed/x-metadata.json",
             "{\"dialect\": {\"delimiter\": \"\\t\"}, \"tables\": [" +
                 table("FormTable", "words.tsv",
                       column("Key", "id") + "," + column("Lect", "languageReference") + "," +
                           column("Concept", "parameterReference") + "," +
                           "{\"name\": \"Word\", \"propertyUrl\": \"" + terms +
                           "form\", \"null\": [\"[none]\"]}," + column("Set", "cognatesetReference")) +
                 "," + table("LanguageTable", "lects.tsv", column("Code", "id") + "," + column("Label", "name")) +
                 "," + table("ParameterTable", "concepts.tsv", column("Code", "id")) + "]}");
  // The columns stand in the reverse of their order in the metadata, so they must be found by
  // header name and not by position.
  WriteBytes("renamed/words.tsv",
             "Set\tWord\tConcept\tLect\tKey\n"
             "s1\tmano\thand\tit\tf1\n"
             "s1\tmano\thand\tes\tf2\n"
             "\t[none]\tfoot\tes\tf3\n");
  WriteBytes("renamed/lects.tsv", "Code\tLabel\nit\tItalian\nes\tSpanish\n");
  WriteBytes("renamed/concepts.tsv", "Code\nhand\nfoot\n");
  Dataset dataset;
  InputProblem problem;
  ASSERT_TRUE(Read("renamed", dataset, problem)) << ProblemText(problem);
  ASSERT_EQ(dataset.forms.size(), 3u);
  EXPECT_EQ(dataset.languages[1].name, "Spanish");
  EXPECT_EQ(dataset.forms[1].language, 1);
  EXPECT_EQ(dataset.forms[1].word, "mano");
  EXPECT_EQ(SetOf(dataset, 1), "s1");  // from the FormTable, there being no CognateTable
  EXPECT_EQ(dataset.forms[2].meaning, 1);
  EXPECT_EQ(dataset.forms[2].word, "");  // the null value
  EXPECT_TRUE(dataset.hasCognates);
  // The empty Set of f3 is no judgement here, whereas a CognateTable row with an empty set does
  // count.
  EXPECT_EQ(dataset.judgements, 2);
}

// A missing cognates.csv is no fault, unlike a missing parameters.csv. The flag stays false
// because forms.csv has no column of sets either.
TEST(ReadDataset, WithoutCognatesTheDatasetSaysSo) {
  ScratchDir scratch;
  WriteStandard("data");
  std::filesystem::remove("data/cognates.csv");
  Dataset dataset;
  InputProblem problem;
  ASSERT_TRUE(Read("data", dataset, problem)) << ProblemText(problem);
  EXPECT_FALSE(dataset.hasCognates);
  EXPECT_EQ(SetOf(dataset, 0), "none");
}

TEST(ReadDataset, EveryBadInputNamesTheFileTheLineAndTheFault) {
  struct Case {
    const char* name;
    const char* file;      // the file to replace ("" for none)
    std::string bytes;     // its bytes; a file of no bytes at all is removed
    const char* problem;
  };
  // A replaced file can break references elsewhere: once forms.csv holds only f1 and f2, the
  // standard cognates.csv names forms that are gone. The message expected is still the one about
  // forms.csv, so the order of the checks is tested too: languages and meanings before forms,
  // forms before judgements. The empty table holds a CR LF because no bytes at all would mean
  // removal. A hex escape swallows any hex digits behind it, so no letter from a to f may follow
  // one directly.
  const Case cases[] = {
      {"missing table", "data/parameters.csv", "",
       "data/parameters.csv: no such file (the ParameterTable of the dataset)"},
      {"missing column", "data/forms.csv", "ID,Language_ID,Form\nf,en,x\n", "data/forms.csv, line 1: no column Parameter_ID"},
      {"unknown language", "data/forms.csv", "ID,Language_ID,Parameter_ID,Form\nf1,en,hand,x\nf2,fr,hand,main\n",
       "data/forms.csv, line 3: the language \"fr\" is not in data/languages.csv"},
      {"unknown meaning", "data/forms.csv", "ID,Language_ID,Parameter_ID,Form\nf1,en,foot,x\n",
       "data/forms.csv, line 2: the meaning \"foot\" is not in data/parameters.csv"},
      {"unknown form of a cognate", "data/cognates.csv", "ID,Form_ID,Cognateset_ID\n1,en-hand,a\n2,en-foot,b\n",
       "data/cognates.csv, line 3: the form \"en-foot\" is not in data/forms.csv"},
      {"unknown form of a borrowing", "data/borrowings.csv", "ID,Target_Form_ID\nb,nothing\n",
       "data/borrowings.csv, line 2: the form \"nothing\" is not in data/forms.csv"},
      {"unterminated quote", "data/forms.csv", "ID,Language_ID,Parameter_ID,Form\nf1,en,hand,\"x\nf2,en,dog,y\n",
       "data/forms.csv, line 2: a quoted field is never closed"},
      {"an ID twice", "data/languages.csv", "ID,Name\nen,English\nde,German\nen,Old English\n",
       "data/languages.csv, line 4: the ID \"en\" is given twice (first on line 2)"},
      {"no ID", "data/parameters.csv", "ID,Name\nhand,hand\n,foot\n", "data/parameters.csv, line 3: the row has no ID"},
      {"fields missing", "data/forms.csv", "ID,Language_ID,Parameter_ID,Form\nf1,en,hand\n",
       "data/forms.csv, line 2: 3 fields where the header line has 4"},
      {"empty table", "data/languages.csv", "\r\n", "data/languages.csv: the table is empty: not even a header line"},
      // A letter of a single-byte code page (Latin-1 ä) beside UTF-8 (ß).
      {"not UTF-8", "data/forms.csv", "ID,Language_ID,Parameter_ID,Form\nf1,en,hand,fu\xC3\x9F\nf2,en,dog,h\xE4nd\n",
       "data/forms.csv, line 3: not UTF-8"},
      {"a header not UTF-8", "data/parameters.csv", "ID,N\xE4me\nhand,hand\n", "data/parameters.csv, line 1: not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case keeps one replaced file from spoiling the next case.
    ScratchDir scratch;
    WriteStandard("data");
    if (c.bytes.empty()) {
      std::filesystem::remove(c.file);
    } else {
      WriteBytes(c.file, c.bytes);
    }
    Dataset dataset;
    InputProblem problem;
    EXPECT_FALSE(Read("data", dataset, problem));
    EXPECT_EQ(ProblemText(problem), c.problem);
  }
}

// The cases share one directory and rewrite only the metadata, so the tables stay valid and the
// fault lies in what the metadata says of them.
TEST(ReadDataset, BadInputAgainstTheMetadata) {
  ScratchDir scratch;
  WriteStandard("data");
  const std::string terms = "http://cldf.clld.org/v1.0/terms.rdf#";
  auto metadata = [&](const std::string& formColumns, const std::string& parameters = "parameters.csv") {
    return "{\"tables\": [{\"dc:conformsTo\": \"" + terms + "FormTable\", \"url\": \"forms.csv\", " +
           "\"tableSchema\": {\"columns\": [" + formColumns + "]}}, " +
           "{\"dc:conformsTo\": \"" + terms + "LanguageTable\", \"url\": \"languages.csv\", " +
           "\"tableSchema\": {\"columns\": [{\"name\": \"ID\", \"propertyUrl\": \"" + terms + "id\"}]}}, " +
           "{\"dc:conformsTo\": \"" + terms + "ParameterTable\", \"url\": \"" + parameters + "\", " +
           "\"tableSchema\": {\"columns\": [{\"name\": \"ID\", \"propertyUrl\": \"" + terms + "id\"}]}}]}";
  };
  auto column = [&](const std::string& name, const std::string& term) {
    return "{\"name\": \"" + name + "\", \"propertyUrl\": \"" + terms + term + "\"}";
  };
  // Three columns and a trailing comma; each case appends the fourth, the one for the form.
  const std::string fourColumns = column("ID", "id") + "," + column("Language_ID", "languageReference") + "," +
                                  column("Parameter_ID", "parameterReference") + ",";
  struct Case {
    const char* name;
    std::string json;
    const char* problem;
  };
  // The first case leaves the Form column without a property; the second ties the property to
  // Word, which the header of forms.csv lacks. The third must stay last: its metadata, which names
  // concepts.csv, is still on disk for the check after the loop.
  const Case cases[] = {
      {"no column for a property", metadata(fourColumns + "{\"name\": \"Form\"}"),
       "data/cldf-metadata.json: the FormTable (data/forms.csv) has no column for the property form"},
      {"the named column is not in the file", metadata(fourColumns + column("Word", "form")),
       "data/forms.csv, line 1: no column Word (the form of the metadata)"},
      {"a table file missing", metadata(fourColumns + column("Form", "form"), "concepts.csv"),
       "data/concepts.csv: no such file (the ParameterTable of data/cldf-metadata.json)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("data/cldf-metadata.json", c.json);
    Dataset dataset;
    InputProblem problem;
    EXPECT_FALSE(Read("data", dataset, problem));
    EXPECT_EQ(ProblemText(problem), c.problem);
  }
  // Two bytes are no complete archive, so the advice to unzip can rest only on a file of that name
  // being there, not on its contents.
  WriteBytes("data/concepts.csv.zip", "PK");
  Dataset dataset;
  InputProblem problem;
  EXPECT_FALSE(Read("data", dataset, problem));
  EXPECT_EQ(ProblemText(problem),
            "data/concepts.csv: no such file, only data/concepts.csv.zip: unzip it first (the ParameterTable "
            "of data/cldf-metadata.json)");
}
