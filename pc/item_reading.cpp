#include "pc/item_reading.h"

#include <vector>

#include <fmt/format.h>

#include "common/series.h"
#include "platform/characters.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kItemKeyword = "item";
constexpr std::size_t kKeywordLength = 4;

enum class Quantity { kFew, kMany };
enum class Which { kPrevious, kCurrent };

// "  too few cognate groups (2) for previous item."
constexpr std::string_view kCountMessage = "  too {} cognate groups ({}) for {} item.";

std::string CountMessage(Quantity quantity, std::int32_t marks, Which which) {
  return fmt::format(kCountMessage, quantity == Quantity::kFew ? "few" : "many", marks,
                     which == Which::kPrevious ? "previous" : "current");
}

// The marks of the item being read: all are counted, the first 180 stored.
struct OpenItem {
  bool open = false;
  std::int32_t markCount = 0;
  std::string characters;
  std::vector<std::string> words;
};

void StartItem(OpenItem& item) {
  item.open = true;
  item.markCount = 0;
  item.characters.clear();
  item.words.clear();
}

void AppendMarks(OpenItem& item, std::string_view text, MarkKind markKind) {
  std::string clean = WithoutComments(text);
  if (markKind == MarkKind::kCharacters) {
    item.markCount += AppendCharacterMarks(clean, item.characters);
    if (item.markCount > kMaxLanguages) {
      item.characters.resize(CharacterOffset(item.characters, kMaxLanguages));
    }
  } else {
    std::size_t before = item.words.size();
    AppendStringMarks(clean, item.words);
    item.markCount += static_cast<std::int32_t>(item.words.size() - before);
    if (item.words.size() > kMaxLanguages) item.words.resize(kMaxLanguages);
  }
}

void HandOn(const OpenItem& item, MarkKind markKind, const ItemSink& sink) {
  if (markKind == MarkKind::kCharacters) {
    sink(GroupsOfCharacters(item.characters));
  } else {
    sink(GroupsOfStrings(item.words, item.markCount));
  }
}

constexpr std::string_view kFirstLineNoItem =
    "  item line expected: the file must begin with the \"item #\" line of its first item";
constexpr std::string_view kEmptyFile = "  the file is empty: it holds no item";
// The item, the lists: "  too many lines for item #12: the next item line
// expected after its 40 list lines".
constexpr std::string_view kTooManyLines =
    "  too many lines for {}: the next item line expected after its {} list lines";
// The lines, the item, the lists: "  too few lines (39) for item #12: one for
// each of the 40 lists expected"; at the end of the file "  too few lines (39)
// for item #12 at the end of the file: one for each ...".
constexpr std::string_view kTooFewLines =
    "  too few lines ({}) for {}: one for each of the {} lists expected";
constexpr std::string_view kTooFewLinesAtTheEnd =
    "  too few lines ({}) for {} at the end of the file: one for each of the {} lists expected";

// An item of the plain layout as it is read: its "item #" line, then the
// lines of the lists. The line after the last list must be the next item's
// line; lines beyond the lists (extra) are kept to be reported.
struct PlainBlock {
  bool open = false;
  std::string item;           // "item #12"
  std::int32_t lines = 0;     // lines read after the item line
  std::string marks;          // the marks of the first lines, one per list
  std::int32_t extraLine = 0; // the first line beyond the lists, where the next item line belongs
  std::string extraText;
};

// "item #12" of "item #12 hand": the words the item line names the item by.
std::string ItemOfLine(std::string_view line) {
  const std::size_t end = line.find(' ', 6);
  return std::string(line.substr(0, end));
}

// The block ends at the next item line (`line`, numbered lineNumber) or at
// the end of the file. Handed on when it holds exactly a line for each list;
// else reported: a line too many where the next item line belonged, a line
// too few where the next item line came. An empty line is a line like any
// other: one after the last item of a file is a line too many, as it would
// be anywhere else.
void CloseBlock(const PlainBlock& block, std::int32_t lists, std::int32_t lineNumber,
                std::string_view line, bool atEnd, const ItemSink& sink, ErrorFile& errors) {
  if (block.lines > lists) {
    WriteRecord(errors, block.extraLine, block.extraText,
                {fmt::format(kTooManyLines, block.item, lists)});
  } else if (block.lines < lists) {
    WriteRecord(errors, lineNumber, line,
                {atEnd ? fmt::format(kTooFewLinesAtTheEnd, block.lines, block.item, lists)
                       : fmt::format(kTooFewLines, block.lines, block.item, lists)});
  } else {
    sink(GroupsOfCharacters(block.marks));
  }
}

}  // namespace

void ReadPlainFile(const std::string& fileName, std::int16_t listCount, const ItemSink& sink,
                   ErrorFile& errors) {
  TextReader file(ReadableSeriesFile(fileName));
  errors.Quoting(file.Encoding());
  errors.Note();
  errors.Note(std::string(kProcessingNote) + fileName);
  const std::int32_t lists = listCount;
  PlainBlock block;
  std::string line;
  std::int32_t lineNumber = 0;
  bool skipping = false;  // after a line where an item line was expected, up to the next one
  std::string current;
  while (!ErrorLimitReached(errors) && file.ReadLine(current)) {
    line.swap(current);  // the last line read stays, for a report at the end
    ++lineNumber;
    if (IsPlainItemLine(line)) {
      if (block.open) CloseBlock(block, lists, lineNumber, line, false, sink, errors);
      block = PlainBlock{true, ItemOfLine(line), 0, {}, 0, {}};
      skipping = false;
      continue;
    }
    if (skipping) continue;
    if (!block.open) {
      // The file begins with the item line of its first item.
      WriteRecord(errors, lineNumber, line, {kFirstLineNoItem});
      skipping = true;
      continue;
    }
    ++block.lines;
    if (block.lines <= lists) {
      if (block.lines <= kMaxLanguages) {
        // The line's first character is the mark, whatever its bytes.
        AppendCharacterMark(line.empty() ? std::string_view(" ")
                                         : std::string_view(line).substr(0, CharacterEnd(line, 0)),
                            block.marks);
      }
    } else if (block.lines == lists + 1) {
      block.extraLine = lineNumber;
      block.extraText = line;
    }
  }
  if (ErrorLimitReached(errors)) return;
  if (lineNumber == 0) {
    errors.Record({kEmptyFile});
  } else if (block.open) {
    CloseBlock(block, lists, lineNumber, line, true, sink, errors);
  }
}

void ReadItemFile(const std::string& fileName, std::int32_t headerLines, MarkKind markKind,
                  std::int16_t listCount, const ItemSink& sink, ErrorFile& errors) {
  TextReader file(ReadableSeriesFile(fileName));
  errors.Quoting(file.Encoding());
  std::int32_t lineNumber = 0;
  std::string line;
  while (lineNumber < headerLines && file.ReadLine(line)) ++lineNumber;

  OpenItem item;
  std::string current;
  while (!ErrorLimitReached(errors) && file.ReadLine(current)) {
    line.swap(current);
    ++lineNumber;
    if (IsKeywordLine(line, kItemKeyword)) {
      if (item.open && item.markCount < listCount) {
        WriteRecord(errors, lineNumber, line,
                    {CountMessage(Quantity::kFew, item.markCount, Which::kPrevious)});
      } else if (item.open && item.markCount == listCount) {
        HandOn(item, markKind, sink);
      }
      StartItem(item);
      AppendMarks(item, std::string_view(line).substr(kKeywordLength), markKind);
    } else if (item.open) {
      AppendMarks(item, line, markKind);
    }
    // Reported on the line where the count first exceeds L, the item line
    // itself included, and again on every further line of the item; not when
    // the record of the previous item on this line was the 50th.
    if (item.open && item.markCount > listCount && !ErrorLimitReached(errors)) {
      WriteRecord(errors, lineNumber, line,
                  {CountMessage(Quantity::kMany, item.markCount, Which::kCurrent)});
    }
  }
  if (ErrorLimitReached(errors)) return;
  // The file's last item; a file without any item line holds 0 marks.
  if (item.open && item.markCount == listCount) {
    HandOn(item, markKind, sink);
  } else {
    Quantity quantity = item.markCount < listCount ? Quantity::kFew : Quantity::kMany;
    WriteRecord(errors, lineNumber, line, {CountMessage(quantity, item.markCount, Which::kCurrent)});
  }
}
