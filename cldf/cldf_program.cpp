#include "cldf/cldf_program.h"

#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include <fmt/format.h>

#include "cldf/cognate_marks.h"
#include "cldf/dataset.h"
#include "cldf/input_problem.h"
#include "cldf/metadata.h"
#include "cldf/study_choice.h"
#include "cldf/study_files.h"
#include "common/item_lists.h"
#include "common/percentage_matrix.h"
#include "common/series.h"
#include "common/study_size.h"
#include "platform/characters.h"
#include "platform/dos_names.h"
#include "platform/program_frame.h"

namespace {

constexpr std::string_view kUsage[] = {
    "",
    "Usage:",
    "FENKCLDF <dataset> <name> [options]",
    "in which <dataset> is a CLDF Wordlist, its folder or its metadata",
    "file (*-metadata.json), and <name> the name of the study to write",
    "into the current directory: <name>.LST and a .VOC file for every",
    "language, <name>.S00 with the cognate sets as marks, and <name>.ITM",
    "with the meaning of every item.",
    "Options:",
    "  --languages FILE      the languages to take, in this order:",
    "                        one ID, name or Glottocode a line",
    "  --meanings FILE       the meanings to take, in this order:",
    "                        one ID or name a line",
    "  --exclude FILE        the languages to leave out (reconstructed",
    "                        ones): one ID, name or Glottocode a line",
    "  --min-coverage SHARE  leave out the languages with forms for",
    "                        fewer than SHARE (0 to 1) of the meanings",
    "  --list-languages      write nothing: list every language, one a",
    "                        line: its ID, name, Glottocode, forms and",
    "                        coverage (the share of the meanings it has)",
    "  --forms segments      the words from the Segments column, the",
    "                        segments joined; --forms form, the default,",
    "                        from the Form column",
    "  --loans unique        a borrowed form is cognate with no other",
    "  --loans missing       a borrowed form counts as no word",
    "  --loans keep          a borrowed form counts in its cognate set",
    "                        (the default)",
    "  --unjudged missing    a form in no cognate set counts as no word",
    "  --unjudged unique     it is cognate with no other (the default)",
    "For instance:",
    "",
    "FENKCLDF uralex/cldf URALEX --min-coverage 0.5",
};

constexpr std::string_view kListExtension = ".LST";
// The word, or the option and its value, as given.
constexpr std::string_view kUnknownOption = "{}: no such option (FENKCLDF alone lists them)";
constexpr std::string_view kNeedsValue = "{} needs a value (FENKCLDF alone lists the options)";
constexpr std::string_view kBadShare = "{} {}: the share must be a number from 0 to 1, such as 0.5";
constexpr std::string_view kBadLoans = "{} {}: --loans is keep, unique or missing.";
constexpr std::string_view kBadUnjudged = "{} {}: --unjudged is unique or missing.";
constexpr std::string_view kBadForms = "{} {}: --forms is form or segments.";
// The study's name as typed.
constexpr std::string_view kNameWithDirectory =
    "{}: the study is written into the current directory; give its name without a directory";
constexpr std::string_view kNameExtension = "{}: extension must be .LST or none";
constexpr std::string_view kNameEmpty = "{}: the study needs a name of letters or digits";
constexpr std::string_view kNameTooLong =
    "{}: a study's name is at most {} characters long, the DOS rule for file names.";

// The metadata file, or the folder of the standard files.
constexpr std::string_view kRead = "Read {}";
constexpr std::string_view kReadStandardFiles = "Read {} (no metadata: the standard files)";
// The languages and the meanings taken ("3 languages and 1 meaning"), then
// the languages left out and the least share of the meanings.
constexpr std::string_view kTaken = "{} and {} taken";
constexpr std::string_view kTakenLeftOut =
    "{} and {} taken, {} left out: forms for fewer than {} of the meanings";
// The study's name, the first and the last vocabulary.
constexpr std::string_view kVocabulariesIn = "Vocabularies are in file {}.LST and its .VOC files, {} to {}";
constexpr std::string_view kSeriesIn = "Cognate sets are in file {}.S00";
// The study's name, the last file of the series.
constexpr std::string_view kSeriesInFiles = "Cognate sets are in files {0}.S00 to {0}{1}";
// The number of names of the numbering, the study's name.
constexpr std::string_view kTooManySeriesFiles =
    "The cognate sets would need more than {0} files ({1}.S00 to {1}.SZ9): take fewer languages "
    "or meanings.";
constexpr std::string_view kItemsIn = "Meanings of the items are in file {}.ITM";
constexpr std::string_view kMarkCut =
    "{} cognate set ID is longer than {} characters: its mark is cut short";
constexpr std::string_view kMarksCut =
    "{} cognate set IDs are longer than {} characters: their marks are cut short";
// The count.
constexpr std::string_view kMarkReplaced = "{} cognate set ID cannot be a mark as it stands: it is marked #1";
constexpr std::string_view kMarksReplaced =
    "{} cognate set IDs cannot be marks as they stand: they are marked #1, #2 ...";
constexpr std::string_view kLoanApart = "{} borrowed form is marked cognate with no other (--loans unique)";
constexpr std::string_view kLoansApart = "{} borrowed forms are marked cognate with no other (--loans unique)";
constexpr std::string_view kLoanMissing = "{} borrowed form counts as no word (--loans missing).";
constexpr std::string_view kLoansMissing = "{} borrowed forms count as no word (--loans missing).";
constexpr std::string_view kNoLoans =
    "No form of the study is flagged as borrowed (by a BorrowingTable or a Loan column): --loans {} changes "
    "nothing.";
constexpr std::string_view kUnjudgedMissing = "{} form in no cognate set counts as no word (--unjudged missing).";
constexpr std::string_view kUnjudgedsMissing = "{} forms in no cognate set count as no word (--unjudged missing).";
constexpr std::string_view kWithoutSegment = "{} form has no segments: its Form is taken.";
constexpr std::string_view kWithoutSegments = "{} forms have no segments: their Form is taken.";
constexpr std::string_view kExcludedOne = "{} language is left out, as {} asks.";
constexpr std::string_view kExcludedMany = "{} languages are left out, as {} asks.";
constexpr std::string_view kExcludedTooManyOne = "{} language was left out as {} asks: name fewer there.";
constexpr std::string_view kExcludedTooMany = "{} languages were left out as {} asks: name fewer there.";
constexpr std::string_view kRemovedOne = "{} of the earlier run is removed: this study does not take its language.";
constexpr std::string_view kRemovedMany =
    "{} .VOC files of the earlier run are removed: this study does not take their languages.";
// The first whole name, the one like it, the characters a name keeps.
constexpr std::string_view kAlike =
    "\"{}\" and \"{}\" look alike in the matrices, which keep the first {} characters of a name";
// The study's name.
constexpr std::string_view kNoCognates = "The dataset has no cognate sets: no {}.S00 is written.";
// The two roads from the study to a tree write the same tree files (NAME.TRE
// from NAME.PC and from NAME.LPP alike), so the hints keep them in folders
// of their own: the cognate road in cognates/, where FENKPC writes its
// matrix and FENKTREE the tree, and the word-form road in the study's folder,
// where FENKLPP writes its matrix beside the list. Each hint is one command
// line that a shell or a script runs as it stands.
//   (mkdir -p cognates && cd cognates && FENKPC ../NAME.S00 && FENKTREE NAME)
//   FENKLPP NAME && FENKTREE NAME.LPP
constexpr std::string_view kToCount =
    "To compute cognate percentages and their tree, in the folder cognates:";
// The study's name, twice.
constexpr std::string_view kCountCommand =
    "  (mkdir -p cognates && cd cognates && FENKPC ../{0}.S00 && FENKTREE {0})";
constexpr std::string_view kToCompare =
    "To compare the word forms instead, with their tree in this folder:";
constexpr std::string_view kToCompareOnly =
    "To compare the word forms, with their tree in this folder:";
// The study's name, twice.
constexpr std::string_view kCompareCommand = "  FENKLPP {0} && FENKTREE {0}.LPP";
constexpr std::string_view kToOtherTools = "To write the cognate sets for the field's other tools (NEXUS, PHYLIP):";
// The study's name.
constexpr std::string_view kExchangeCommand = "  FENKNEX {}";

constexpr std::string_view kLanguagesOption = "--languages";
constexpr std::string_view kMeaningsOption = "--meanings";
constexpr std::string_view kCoverageOption = "--min-coverage";
constexpr std::string_view kLoansOption = "--loans";
constexpr std::string_view kListOption = "--list-languages";
constexpr std::string_view kExcludeOption = "--exclude";
constexpr std::string_view kFormsOption = "--forms";
constexpr std::string_view kUnjudgedOption = "--unjudged";
constexpr OptionSpec kOptions[] = {{kLanguagesOption, true}, {kMeaningsOption, true}, {kCoverageOption, true},
                                   {kLoansOption, true},     {kExcludeOption, true},  {kFormsOption, true},
                                   {kUnjudgedOption, true},  {kListOption, false}};

// The listing of the languages: a heading, then a line for each, its
// fields apart by a TAB, so that a spreadsheet or `cut -f1` makes a
// --languages file of it.
//   "ID\tName\tGlottocode\tForms\tCoverage"
//   "a11londo\tA11_Londo\torok1266\t100\t1.000"
constexpr std::string_view kListHeading = "ID\tName\tGlottocode\tForms\tCoverage";
// A language left out by --min-coverage, after the line that counts them:
//   "  left out: a15manenguba (A15_Manenguba), forms for 82.0% of the meanings"
constexpr std::string_view kLeftOutLine = "  left out: {} ({}), forms for {} of the meanings";

struct Command {
  std::vector<std::string> positional;
  StudyChoice choice;
  WordColumn words = WordColumn::kForm;
  Loans loans = Loans::kKeep;
  Unjudged unjudged = Unjudged::kUnique;
  bool listLanguages = false;
};

void PrintUsage(std::ostream& out) { PrintLines(kUsage, out); }

constexpr ProgramFrame kFrame{.name = "FENKCLDF", .printUsage = PrintUsage, .options = kOptions};

// The text has to be a number from end to end: "half" fails at once, "0.5x" stops before the end,
// and "1.5" is read but lies out of range. Not-a-number is refused too, since it fails both
// comparisons. The share may have been overwritten even when the answer is false, so a caller must
// not use it then.
bool ParseShare(const std::string& text, double& share) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, share);
  return error == std::errc() && stop == end && share >= 0 && share <= 1;
}

// The options as given, then the other words. Answers false, with the
// refusal, for a command line it cannot take.
bool ParseCommand(const CommandLine& line, Command& command, std::string& refusal) {
  for (const GivenOption& option : line.options) {
    if (option.name == kListOption) {
      command.listLanguages = true;
      continue;
    }
    if (!option.value) return refusal = fmt::format(kNeedsValue, option.name), false;
    const std::string& value = *option.value;
    if (option.name == kLanguagesOption) {
      command.choice.languagesFile = value;
    } else if (option.name == kMeaningsOption) {
      command.choice.meaningsFile = value;
    } else if (option.name == kCoverageOption) {
      if (!ParseShare(value, command.choice.minCoverage)) {
        return refusal = fmt::format(kBadShare, option.name, value), false;
      }
    } else if (option.name == kLoansOption) {
      if (value != "keep" && value != "unique" && value != "missing") {
        return refusal = fmt::format(kBadLoans, option.name, value), false;
      }
      command.loans = value == "unique" ? Loans::kUnique : value == "missing" ? Loans::kMissing : Loans::kKeep;
    } else if (option.name == kUnjudgedOption) {
      if (value != "unique" && value != "missing") {
        return refusal = fmt::format(kBadUnjudged, option.name, value), false;
      }
      command.unjudged = value == "missing" ? Unjudged::kMissing : Unjudged::kUnique;
    } else if (option.name == kFormsOption) {
      if (value != "form" && value != "segments") {
        return refusal = fmt::format(kBadForms, option.name, value), false;
      }
      command.words = value == "segments" ? WordColumn::kSegments : WordColumn::kForm;
    } else if (option.name == kExcludeOption) {
      command.choice.excludeFile = value;
    }
  }
  for (const std::string& word : line.words) {
    if (word.size() > 1 && word[0] == '-') return refusal = fmt::format(kUnknownOption, word), false;
    command.positional.push_back(word);
  }
  return true;
}

// The study's base name: a DOS name part alone, with .LST or no extension.
bool StudyName(const std::string& typed, std::string& name, std::string& refusal) {
  DosName split = SplitDosName(typed);
  if (!split.directory.empty()) return refusal = fmt::format(kNameWithDirectory, typed), false;
  if (!split.extension.empty() && split.extension != kListExtension) {
    return refusal = fmt::format(kNameExtension, EchoArgument(typed)), false;
  }
  if (split.name.empty()) return refusal = fmt::format(kNameEmpty, typed), false;
  // The name part as typed, before the cut to 8 that would make SEMITIC12
  // the study SEMITIC1 without a word.
  const std::string echoed = EchoArgument(typed);
  if (CharacterCount(std::string_view(echoed).substr(0, echoed.find('.'))) > kNamePartLength) {
    return refusal = fmt::format(kNameTooLong, echoed, kNamePartLength), false;
  }
  name = split.name;
  return true;
}

// Adds a plain "s" for a count other than 1, so 0 gives "0 meanings"; it serves only nouns that
// form their plural that way.
std::string Plural(std::size_t count, std::string_view thing) {
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

std::string Percent(double share) {
  std::string text = std::to_string(share * 100);  // "50.000000"
  // Stripping zeros stops at the decimal point, which keeps the zeros of the whole part:
  // "50.000000" becomes "50." and then "50", "100.000000" becomes "100", and "12.500000" becomes
  // "12.5".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text + "%";
}

// For every language of the dataset, the share of the meanings taken for
// which it has a form: one pass over the forms.
std::vector<double> Coverages(const Dataset& dataset, const std::vector<std::int32_t>& meanings) {
  std::vector<std::int32_t> itemOf(dataset.meanings.size(), -1);
  for (std::size_t item = 0; item < meanings.size(); ++item) {
    itemOf[static_cast<std::size_t>(meanings[item])] = static_cast<std::int32_t>(item);
  }
  std::vector<std::vector<bool>> covered(dataset.languages.size());
  std::vector<std::size_t> counts(dataset.languages.size(), 0);
  for (const CldfForm& form : dataset.forms) {
    const std::int32_t item = itemOf[static_cast<std::size_t>(form.meaning)];
    if (item < 0 || form.word.empty()) continue;
    std::vector<bool>& seen = covered[static_cast<std::size_t>(form.language)];
    if (seen.empty()) seen.assign(meanings.size(), false);
    if (seen[static_cast<std::size_t>(item)]) continue;
    seen[static_cast<std::size_t>(item)] = true;
    ++counts[static_cast<std::size_t>(form.language)];
  }
  std::vector<double> shares(dataset.languages.size(), 0);
  for (std::size_t language = 0; language < shares.size(); ++language) {
    if (!meanings.empty()) shares[language] = static_cast<double>(counts[language]) / static_cast<double>(meanings.size());
  }
  return shares;
}

// The suite's limits, before anything is written: the lines that say what
// to choose, or none.
std::vector<std::string> LimitFaults(const Dataset& dataset, const Study& study, const StudyChoice& choice) {
  std::vector<std::string> lines;
  const std::size_t languages = study.languages.size();
  const std::size_t items = study.meanings.size();
  if (languages > static_cast<std::size_t>(kMaxLanguages)) {
    lines.push_back("The study would have " + std::to_string(languages) + " languages; the suite takes " +
                    std::to_string(kFewestLanguages) + " to " + std::to_string(kMaxLanguages) + ".");
    lines.push_back("Choose at most " + std::to_string(kMaxLanguages) +
                    " with --languages FILE, or leave out the sparse ones with --min-coverage.");
  } else if (languages < static_cast<std::size_t>(kFewestLanguages)) {
    lines.push_back("The study would have " + Plural(languages, "language") + "; the suite takes " +
                    std::to_string(kFewestLanguages) + " to " + std::to_string(kMaxLanguages) + ".");
    if (!study.leftOut.empty()) {
      lines.push_back(Plural(study.leftOut.size(), "language") + " fell below --min-coverage " +
                      Percent(choice.minCoverage) + ": a smaller share keeps more.");
    } else if (!study.excluded.empty()) {
      const std::size_t excluded = study.excluded.size();
      lines.push_back(excluded == 1 ? fmt::format(kExcludedTooManyOne, excluded, choice.excludeFile)
                                    : fmt::format(kExcludedTooMany, excluded, choice.excludeFile));
    } else if (!choice.languagesFile.empty()) {
      lines.push_back("Name at least " + std::to_string(kFewestLanguages) + " in " + choice.languagesFile + ".");
    } else {
      lines.push_back("The dataset holds too few languages for the suite.");
    }
  }
  if (items > static_cast<std::size_t>(kMostItems)) {
    lines.push_back("The study would have " + std::to_string(items) + " meanings; the suite takes " +
                    std::to_string(kFewestItems) + " to " + std::to_string(kMostItems) + ".");
    lines.push_back("Choose at most " + std::to_string(kMostItems) + " with --meanings FILE.");
  } else if (items < static_cast<std::size_t>(kFewestItems)) {
    lines.push_back("The study would have " + Plural(items, "meaning") + "; the suite takes " +
                    std::to_string(kFewestItems) + " to " + std::to_string(kMostItems) + ".");
    if (!choice.meaningsFile.empty() && dataset.meanings.size() >= static_cast<std::size_t>(kFewestItems)) {
      lines.push_back("Name at least " + std::to_string(kFewestItems) + " in " + choice.meaningsFile + ".");
    } else {
      lines.push_back("The dataset holds too few meanings for the suite.");
    }
  }
  return lines;
}

void PrintRead(const DatasetLayout& layout, const Dataset& dataset, std::ostream& console) {
  if (layout.metadataFile.empty()) {
    console << fmt::format(kReadStandardFiles, layout.folder) << '\n';
  } else {
    console << fmt::format(kRead, layout.metadataFile) << '\n';
  }
  console << "  " << Plural(dataset.languages.size(), "language") << ", "
          << Plural(dataset.meanings.size(), "meaning") << ", " << Plural(dataset.forms.size(), "form");
  if (dataset.hasCognates) console << ", " << Plural(static_cast<std::size_t>(dataset.judgements), "cognate judgement");
  if (dataset.borrowings > 0) console << ", " << Plural(static_cast<std::size_t>(dataset.borrowings), "borrowing");
  console << '\n';
}

// Languages whose names the matrices cannot tell apart: a line for each
// that comes after one it looks like.
std::vector<std::string> NamesAlike(const Dataset& dataset, const Study& study) {
  std::vector<std::string> lines;
  std::map<std::string, std::string, std::less<>> seen;  // the name kept, the first whole name
  for (std::int32_t language : study.languages) {
    const std::string& name = dataset.languages[static_cast<std::size_t>(language)].name;
    // As the matrices will hold it: read composed, cut to 20 characters.
    std::string kept(FirstCharacters(Nfc(name), kNameLength));
    auto [earlier, added] = seen.emplace(kept, name);
    if (!added) lines.push_back(fmt::format(kAlike, earlier->second, name, kNameLength));
  }
  return lines;
}

// Goes through the forms chosen for the study, not those of the whole dataset, so the number can
// be smaller than the borrowings told after reading. An entry may be kNoForm, which is no index
// and has to be tested before the look-up.
std::size_t BorrowedInStudy(const Dataset& dataset, const Study& study) {
  std::size_t borrowed = 0;
  for (std::int32_t form : study.forms) {
    if (form != kNoForm && dataset.forms[static_cast<std::size_t>(form)].borrowed) ++borrowed;
  }
  return borrowed;
}

// The forms of the study in no cognate set that --unjudged missing takes for
// no word (a borrowed one that --loans sets apart is not among them).
std::size_t UnjudgedInStudy(const Dataset& dataset, const Study& study, Loans loans) {
  std::size_t unjudged = 0;
  for (std::int32_t form : study.forms) {
    if (form == kNoForm) continue;
    const CldfForm& entry = dataset.forms[static_cast<std::size_t>(form)];
    if (entry.cognateSet == kNoCognateSet && !(entry.borrowed && loans != Loans::kKeep)) ++unjudged;
  }
  return unjudged;
}

// What the study is made of, once it is read, checked and chosen.
struct StudyInput {
  DatasetLayout layout;
  Dataset dataset;
  Study study;
};

// The study's files as written.
struct StudyOutput {
  std::vector<std::string> vocabularies;  // the .VOC files, in study order
  std::vector<std::string> removed;       // the earlier run's .VOC files it took away
  std::string lastSeriesExtension;        // "" when no series was written
  bool seriesFull = false;                // the series would need a file after .SZ9
  CognateMarks marks;
};

// Reads the dataset and makes the choice, checking both and the suite's
// limits; what is wrong is told on the console.
bool ReadStudy(const Command& command, StudyInput& input, std::ostream& console) {
  InputProblem problem;
  if (!LocateDataset(command.positional[0], input.layout, problem) ||
      !ReadDataset(input.layout, input.dataset, problem, command.words) ||
      !ChooseStudy(input.dataset, command.choice, input.study, problem)) {
    console << ProblemText(problem) << '\n';
    return false;
  }
  PrintRead(input.layout, input.dataset, console);
  std::vector<std::string> faults = LimitFaults(input.dataset, input.study, command.choice);
  for (const std::string& fault : faults) console << fault << '\n';
  if (!faults.empty()) return false;
  const std::string languages = Plural(input.study.languages.size(), "language");
  const std::string meanings = Plural(input.study.meanings.size(), "meaning");
  if (input.study.leftOut.empty()) {
    console << fmt::format(kTaken, languages, meanings) << '\n';
  } else {
    console << fmt::format(kTakenLeftOut, languages, meanings, input.study.leftOut.size(),
                           Percent(command.choice.minCoverage))
            << '\n';
  }
  if (!input.study.leftOut.empty()) {
    const std::vector<double> coverages = Coverages(input.dataset, input.study.meanings);
    for (std::int32_t language : input.study.leftOut) {
      const CldfLanguage& left = input.dataset.languages[static_cast<std::size_t>(language)];
      console << fmt::format(kLeftOutLine, left.id, left.name,
                             fmt::format("{:.1f}%", 100 * coverages[static_cast<std::size_t>(language)]))
              << '\n';
    }
  }
  const std::size_t excluded = input.study.excluded.size();
  if (excluded > 0) {
    const std::string& file = command.choice.excludeFile;
    console << (excluded == 1 ? fmt::format(kExcludedOne, excluded, file) : fmt::format(kExcludedMany, excluded, file))
            << '\n';
  }
  const std::int32_t withoutSegments = input.dataset.withoutSegments;
  if (withoutSegments > 0) {
    console << (withoutSegments == 1 ? fmt::format(kWithoutSegment, withoutSegments)
                                     : fmt::format(kWithoutSegments, withoutSegments))
            << '\n';
  }
  return true;
}

// Lists the languages the choice files take (all of them without one), with
// the forms of each in the dataset and its coverage of the meanings taken.
bool ListLanguages(const Command& command, std::ostream& console) {
  InputProblem problem;
  DatasetLayout layout;
  Dataset dataset;
  Study study;
  StudyChoice every = command.choice;
  every.minCoverage = 0;
  if (!LocateDataset(command.positional[0], layout, problem) || !ReadDataset(layout, dataset, problem, command.words) ||
      !ChooseStudy(dataset, every, study, problem)) {
    console << ProblemText(problem) << '\n';
    return false;
  }
  std::vector<std::int32_t> forms(dataset.languages.size(), 0);
  for (const CldfForm& form : dataset.forms) {
    if (!form.word.empty()) ++forms[static_cast<std::size_t>(form.language)];
  }
  const std::vector<double> coverages = Coverages(dataset, study.meanings);
  console << kListHeading << '\n';
  for (std::int32_t language : study.languages) {
    const CldfLanguage& listed = dataset.languages[static_cast<std::size_t>(language)];
    console << listed.id << '\t' << listed.name << '\t' << listed.glottocode << '\t'
            << forms[static_cast<std::size_t>(language)] << '\t'
            << fmt::format("{:.3f}", coverages[static_cast<std::size_t>(language)]) << '\n';
  }
  return true;
}

StudyOutput WriteStudy(Outputs& outputs, const std::string& name, const StudyInput& input,
                       const Command& command) {
  StudyOutput output;
  const std::set<std::string> earlier = EarlierVocabularies(name);
  output.vocabularies = VocabularyFileNames(input.dataset, input.study, ForeignVocabularies(name));
  WriteVocabularies(outputs, name, input.dataset, input.study, output.vocabularies);
  output.removed = RemoveEarlierVocabularies(outputs, earlier, output.vocabularies);
  if (input.dataset.hasCognates) {
    output.marks = AssignMarks(input.dataset, input.study, command.loans, command.unjudged);
    const std::optional<std::string> last =
        WriteCognateSeries(outputs, name, input.dataset, input.study, output.marks);
    if (!last) {
      output.seriesFull = true;
      return output;
    }
    output.lastSeriesExtension = *last;
  }
  WriteItemIndex(outputs, name, input.dataset, input.study);
  return output;
}

void PrintClosing(const std::string& name, const StudyInput& input, const StudyOutput& output,
                  const Command& command, std::ostream& console) {
  const Dataset& dataset = input.dataset;
  console << fmt::format(kVocabulariesIn, name, output.vocabularies.front(), output.vocabularies.back())
          << '\n';
  if (output.lastSeriesExtension == ".S00") {
    console << fmt::format(kSeriesIn, name) << '\n';
  } else if (!output.lastSeriesExtension.empty()) {
    console << fmt::format(kSeriesInFiles, name, output.lastSeriesExtension) << '\n';
  }
  console << fmt::format(kItemsIn, name) << '\n';
  const CognateMarks& marks = output.marks;
  if (marks.cut == 1) console << fmt::format(kMarkCut, marks.cut, kMaxMarkLength) << '\n';
  if (marks.cut > 1) console << fmt::format(kMarksCut, marks.cut, kMaxMarkLength) << '\n';
  if (marks.replaced == 1) console << fmt::format(kMarkReplaced, marks.replaced) << '\n';
  if (marks.replaced > 1) console << fmt::format(kMarksReplaced, marks.replaced) << '\n';
  if (output.removed.size() == 1) {
    console << fmt::format(kRemovedOne, output.removed.front()) << '\n';
  } else if (!output.removed.empty()) {
    console << fmt::format(kRemovedMany, output.removed.size()) << '\n';
  }
  const Loans loans = command.loans;
  if (dataset.hasCognates && loans != Loans::kKeep) {
    const std::size_t borrowed = BorrowedInStudy(dataset, input.study);
    if (borrowed == 0) {
      console << fmt::format(kNoLoans, loans == Loans::kUnique ? "unique" : "missing") << '\n';
    } else if (loans == Loans::kUnique) {
      console << (borrowed == 1 ? fmt::format(kLoanApart, borrowed) : fmt::format(kLoansApart, borrowed))
              << '\n';
    } else {
      console << (borrowed == 1 ? fmt::format(kLoanMissing, borrowed) : fmt::format(kLoansMissing, borrowed)) << '\n';
    }
  }
  if (dataset.hasCognates && command.unjudged == Unjudged::kMissing) {
    const std::size_t unjudged = UnjudgedInStudy(dataset, input.study, loans);
    console << (unjudged == 1 ? fmt::format(kUnjudgedMissing, unjudged) : fmt::format(kUnjudgedsMissing, unjudged))
            << '\n';
  }
  if (!dataset.hasCognates) console << fmt::format(kNoCognates, name) << '\n';
  for (const std::string& line : NamesAlike(dataset, input.study)) console << line << '\n';
  console << '\n';
  if (dataset.hasCognates) {
    console << kToCount << '\n' << fmt::format(kCountCommand, name) << '\n';
    console << kToCompare << '\n';
  } else {
    console << kToCompareOnly << '\n';
  }
  console << fmt::format(kCompareCommand, name) << '\n';
  if (dataset.hasCognates) {
    console << kToOtherTools << '\n' << fmt::format(kExchangeCommand, name) << '\n';
  }
  console << '\n';
}

// The study's files take their names together: a run killed half-way
// leaves an earlier study of that name as it was.
int CldfStages(Program& program) {
  std::ostream& console = program.out;
  Command command;
  std::string refusal;
  bool parsed = ParseCommand(program.line, command, refusal);
  if (parsed && command.listLanguages && command.positional.size() == 1) {
    return ListLanguages(command, console) ? kExitSuccess : kExitFailure;
  }
  if (parsed && command.positional.size() != 2) return program.Usage();
  console << '\n';
  std::string name;
  if (!parsed || !StudyName(command.positional[1], name, refusal)) return program.Refuse(refusal);
  StudyInput input;
  if (!ReadStudy(command, input, console)) return kExitFailure;
  StudyOutput output = WriteStudy(program.outputs, name, input, command);
  if (output.seriesFull) {
    // Its files would come round to .SZ0 and overwrite their own.
    program.DropOutputs();
    return program.Refuse(fmt::format(kTooManySeriesFiles, kHeaderSeriesNames, name));
  }
  program.CommitOutputs();
  PrintClosing(name, input, output, command, console);
  return kExitSuccess;
}

}  // namespace

int RunCldf(const Arguments& arguments, const Machine& machine, Console& console) {
  return RunFramed(kFrame, arguments, machine, console, CldfStages);
}
