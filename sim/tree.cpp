#include "sim/tree.h"

#include <algorithm>

#include "platform/characters.h"
#include "platform/plain_text.h"
#include "sim/command_text.h"

namespace {

constexpr std::string_view kIllFormed = " ill-formed branch";
constexpr std::string_view kFigureRange = "figure is outside allowable range (1 to 32767)";
constexpr std::string_view kNoDate = "no date of split";
constexpr std::string_view kDuplicateRate = "duplicate retention rate";
constexpr std::string_view kRateRange = "retention rates must be from 1 to 1000";
constexpr std::string_view kNoJoin = "branch does not join any line above";
constexpr std::string_view kJoinError = "   Error in branch joins";
// What may stand under a dash, a blank or a digit of the line above.
constexpr std::string_view kUnderStretch = " =-.0123456789";

constexpr std::int32_t kLargestFigure = 32767;


// A character beyond ASCII in a tree line: a name's, never a branch's.
constexpr char kWideCharacter = 0x7F;

// The columns of a tree drawing count characters: the line with every
// character in one byte, ASCII as it is, any other character as 7Fh.
std::string ColumnView(std::string_view line) {
  std::string columns;
  columns.reserve(line.size());
  ForEachCharacter(line, [&](std::string_view character) {
    columns.push_back(character.size() == 1 ? character[0] : kWideCharacter);
  });
  return columns;
}

// The text padded with blanks to `width` characters.
std::string PaddedText(std::string_view text, std::size_t width) {
  std::string padded(text);
  const std::size_t count = CharacterCount(text);
  if (count < width) padded.append(width - count, ' ');
  return padded;
}

// Character `column` (from 1) of a line, a blank beyond its end.
char At(std::string_view line, int column) {
  return column >= 1 && static_cast<std::size_t>(column) <= line.size()
             ? line[static_cast<std::size_t>(column - 1)]
             : ' ';
}

struct BranchError {
  int column = 0;
  std::string message;
};

// Reads one line's branch into its record, character by character.
class BranchParser {
 public:
  BranchParser(Family& family, int line, std::int16_t retention)
      : family_(family), line_(line), retention_(retention),
        text_(family.treeColumns[static_cast<std::size_t>(line - 1)]),
        record_(family.Language(line)) {}

  // Answers false with the error when the branch is ill-formed.
  bool Parse(BranchError& error) {
    int length = static_cast<int>(text_.size());
    for (int column = family_.separatorColumn + 1; column <= length; ++column) {
      char c = text_[static_cast<std::size_t>(column - 1)];
      if (!Take(c, column)) {
        error = BranchError{column, message_};
        return false;
      }
      previous_ = c;
    }
    if (line_ > 1 && !joined_) {
      // Without a join the language would never receive a vocabulary.
      error = BranchError{joinColumn_ > 0 ? joinColumn_ : length, std::string(kNoJoin)};
      return false;
    }
    return true;
  }

 private:
  bool Fail(std::string_view message) {
    message_ = message;
    return false;
  }

  bool Take(char c, int column) {
    bool afterDigit = IsDigit(previous_);
    switch (c) {
      case '-':
        if (afterDigit) return EndOfRate();
        return previous_ == '-' || previous_ == ':' ? true : Fail(kIllFormed);
      case '|':
      case '\'': {
        bool allowed = afterDigit || previous_ == '-' || (c == '|' && previous_ == ' ');
        if (!allowed) return Fail(kIllFormed);
        if (afterDigit && !EndOfRate()) return false;
        figure_ = 0;
        // The first "'" or "|" is the join; a later one only draws a
        // connection, also when the join met no mark above.
        if (joinColumn_ > 0) return true;
        joinColumn_ = column;
        return Join(column);
      }
      case ':':
        if (!afterDigit) return Fail(kNoDate);
        return EndOfMark();
      case ' ':
        return previous_ == ' ' || previous_ == '|' || previous_ == '\'' ? true : Fail(kIllFormed);
      default:
        break;
    }
    if (!IsDigit(c)) return Fail(kIllFormed);
    if (!afterDigit && previous_ != '-' && previous_ != ':') return Fail(kIllFormed);
    figure_ = figure_ * 10 + (c - '0');
    if (figure_ == 0 || figure_ > kLargestFigure) return Fail(kFigureRange);
    return true;
  }

  bool EndOfRate() {
    if (pendingRate_ > 0) return Fail(kDuplicateRate);
    if (figure_ < 1 || figure_ > 1000) return Fail(kRateRange);
    pendingRate_ = static_cast<std::int16_t>(figure_);
    figure_ = 0;
    return true;
  }

  bool EndOfMark() {
    if (figure_ <= lastDate_) {
      return Fail("date should be earlier than " + std::to_string(lastDate_) + " BP");
    }
    lastDate_ = figure_;
    AppendMark(static_cast<std::uint16_t>(figure_));
    figure_ = 0;
    return true;
  }

  void AppendMark(std::uint16_t date) {
    record_.dates.push_back(date);
    record_.rates.push_back(pendingRate_ > 0 ? pendingRate_ : retention_);
    record_.markCount = record_.RecordedMarks();
    pendingRate_ = 0;
  }

  // The nearest line above with a ":" in this column is the parent; the
  // number of ":" up to that column tells which of its marks is met. No ":"
  // above: no join (reported at the end of the line).
  bool Join(int column) {
    for (int k = line_ - 1; k >= 1; --k) {
      const std::string& above = family_.treeColumns[static_cast<std::size_t>(k - 1)];
      if (At(above, column) != ':') continue;
      int mark = 0;
      for (int j = family_.separatorColumn + 1; j <= column; ++j) mark += At(above, j) == ':';
      const LanguageRecord& parent = family_.Language(k);
      std::uint16_t date = parent.Date(mark);
      // The split must be older than the line's own marks, or the history
      // of the language would run backwards. A mark that an error kept
      // from being recorded has no date to judge: that error is reported.
      if (mark <= parent.RecordedMarks() && date <= lastDate_) {
        return Fail("date should be earlier than " + std::to_string(lastDate_) + " BP");
      }
      record_.parent = k;
      record_.splitMark = mark;
      AppendMark(date);
      joined_ = true;
      return true;
    }
    return true;
  }

  Family& family_;
  int line_;
  std::int16_t retention_;
  const std::string& text_;
  LanguageRecord& record_;
  char previous_ = '-';
  std::int32_t figure_ = 0;
  std::int32_t lastDate_ = 0;
  std::int16_t pendingRate_ = 0;  // 0: none since the last mark
  bool joined_ = false;
  int joinColumn_ = 0;  // the column of the line's first "'" or "|"; 0: none yet
  std::string message_ = std::string(kIllFormed);
};

void ReportBranchError(const std::string& line, const BranchError& error, ErrorFile& errors) {
  errors.Record({"", line, std::string(static_cast<std::size_t>(error.column - 1), ' ') + "^",
                 "   Error: " + error.message});
}

// Every column of the line above, from the separator on, must be continued
// below: a stretch (dash, blank, digit) by a stretch, a ":" or "|" by a "|"
// or "'". Only the last judged column decides, so a line may carry its own
// marks under the dashes above; the marker line shows every column that is
// not continued all the same. The lines are given as written and as columns.
void CheckJoins(std::string_view aboveText, std::string above, std::string_view belowText,
                std::string below, int separatorColumn, ErrorFile& errors) {
  std::size_t aboveLength = above.size();
  std::size_t width = std::max(above.size(), below.size());
  above.resize(width, ' ');
  below.resize(width, ' ');
  std::string marker(aboveLength, ' ');
  bool right = true;
  for (std::size_t j = static_cast<std::size_t>(separatorColumn); j <= aboveLength; ++j) {
    char a = above[j - 1];
    char b = below[j - 1];
    if (a == '-' || a == ' ' || IsDigit(a)) {
      right = kUnderStretch.find(b) != std::string_view::npos;
    } else if (a == ':' || a == '|') {
      right = b == '|' || b == '\'';
    } else {
      continue;  // the end of a branch above is not judged
    }
    if (!right) marker[j - 1] = '^';
  }
  if (right) return;
  errors.Record({"", PaddedText(aboveText, width), PaddedText(belowText, width), marker, kJoinError});
}

// The name field is the first nameWidth characters of the line.
std::string NameOfLine(std::string_view line, int nameWidth) {
  std::string_view field = FirstCharacters(line, static_cast<std::size_t>(std::max(nameWidth, 0)));
  return std::string(TrimLeadingBlanks(field));
}

}  // namespace

std::uint16_t LanguageRecord::Date(int k) const {
  return k >= 1 && k < static_cast<int>(dates.size()) ? dates[static_cast<std::size_t>(k)] : 0;
}

std::int16_t LanguageRecord::Rate(int k) const {
  return k >= 1 && k < static_cast<int>(rates.size()) ? rates[static_cast<std::size_t>(k)] : 0;
}

bool IsTreeStartLine(std::string_view line) {
  return line.size() > 5 && line.back() == ':' && IsDigit(line[line.size() - 2]) &&
         CharacterCount(line) > 5;
}

bool IsTreeContinuationLine(std::string_view line) {
  return line.size() > 5 && (line.back() == ':' || line.back() == '\'' || line.back() == '|') &&
         CharacterCount(line) > 5;
}

TreeSize SizeTree(TextReader& file) {
  TreeSize size;
  std::string line;
  bool found = false;
  while (!found && file.ReadLine(line)) found = IsTreeStartLine(TrimTrailing(line));
  if (!found) return size;
  // The lines as the file holds them.
  const auto bytes = [&](std::string_view text) {
    return static_cast<std::int32_t>(EncodedSize(text, file.Encoding())) + 2;
  };
  size.lines = 1;
  size.bytes = bytes(TrimTrailing(line));
  while (size.lines <= kMaxLanguages && file.ReadLine(line)) {
    std::string_view trimmed = TrimTrailing(line);
    if (!IsTreeContinuationLine(trimmed)) break;
    ++size.lines;
    if (size.lines <= kMaxLanguages) size.bytes += bytes(trimmed);
  }
  return size;
}

bool ReadTree(TextReader& file, Family& family, std::string& nextLine) {
  family.treeLines.clear();
  family.languageCount = 0;
  nextLine.clear();
  std::string line;
  bool found = false;
  while (!found && file.ReadLine(line)) found = IsTreeStartLine(TrimTrailing(line));
  if (!found) return true;
  family.treeLines.emplace_back(TrimTrailing(line));
  while (file.ReadLine(line)) {
    std::string_view trimmed = TrimTrailing(line);
    if (!IsTreeContinuationLine(trimmed)) {
      nextLine = line;
      break;
    }
    if (family.treeLines.size() == kMaxLanguages) return false;
    family.treeLines.emplace_back(trimmed);
  }
  family.languageCount = static_cast<int>(family.treeLines.size());
  return true;
}

void ParseTree(Family& family, std::int16_t retention, ErrorFile& errors) {
  family.treeColumns.clear();
  for (const std::string& line : family.treeLines) family.treeColumns.push_back(ColumnView(line));
  const std::string& root = family.treeColumns.front();
  std::size_t lastBlank = root.rfind(' ');
  family.separatorColumn = lastBlank == std::string::npos ? 1 : static_cast<int>(lastBlank) + 1;
  family.nameWidth = family.separatorColumn - 1;

  for (const std::string& line : family.treeColumns) {
    if (At(line, family.separatorColumn) != ' ' ||
        line.size() < static_cast<std::size_t>(family.separatorColumn)) {
      errors.Record({kMisalignedTree});
      break;
    }
  }

  family.languages.assign(static_cast<std::size_t>(family.languageCount) + 1, LanguageRecord{});
  for (int i = 1; i <= family.languageCount; ++i) {
    const std::string& line = family.treeLines[static_cast<std::size_t>(i - 1)];
    LanguageRecord& record = family.Language(i);
    record.name = NameOfLine(line, family.nameWidth);
    record.dates.assign(1, 0);
    record.rates.assign(1, 0);
    BranchParser parser(family, i, retention);
    BranchError error;
    if (!parser.Parse(error)) ReportBranchError(line, error, errors);
    if (i >= 2) {
      const auto above = static_cast<std::size_t>(i - 2);
      CheckJoins(family.treeLines[above], family.treeColumns[above], line,
                 family.treeColumns[above + 1], family.separatorColumn, errors);
    }
  }
}

int FindLanguage(const Family& family, std::string_view name) {
  for (int i = 1; i <= family.languageCount; ++i) {
    if (family.Language(i).name == name) return i;
  }
  return 0;
}
