#include "pc/item_reading.h"

#include <vector>

#include "platform/characters.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kItemKeyword = "item";
constexpr std::size_t kKeywordLength = 4;

enum class Quantity { kFew, kMany };
enum class Which { kPrevious, kCurrent };

// "  too few cognate groups (2) for previous item."
std::string CountMessage(Quantity quantity, std::int32_t marks, Which which) {
  return std::string("  too ") + (quantity == Quantity::kFew ? "few" : "many") +
         " cognate groups (" + std::to_string(marks) + ") for " +
         (which == Which::kPrevious ? "previous" : "current") + " item.";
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

}  // namespace

void ReadPlainFile(const std::string& fileName, std::int16_t listCount, const ItemSink& sink) {
  TextReader file(fileName);
  const std::int32_t block = std::int32_t{listCount} + 1;
  std::string marks;
  std::int32_t markCount = 0;
  std::string line;
  for (std::int32_t lineNumber = 1; file.ReadLine(line); ++lineNumber) {
    if (lineNumber % block == 1) {
      if (IsPlainItemLine(line)) {
        if (!marks.empty()) sink(GroupsOfCharacters(marks));
        marks.clear();
        markCount = 0;
      }
    } else if (markCount < kMaxLanguages) {
      // The line's first character is the mark, whatever its bytes.
      AppendCharacterMark(line.empty() ? std::string_view(" ")
                                       : std::string_view(line).substr(0, CharacterEnd(line, 0)),
                          marks);
      ++markCount;
    }
  }
  if (!marks.empty()) sink(GroupsOfCharacters(marks));
}

void ReadItemFile(const std::string& fileName, std::int32_t headerLines, MarkKind markKind,
                  std::int16_t listCount, const ItemSink& sink, ErrorFile& errors) {
  TextReader file(fileName);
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
