#include "pc/list_series.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "common/item_lists.h"
#include "common/series.h"
#include "pc/mark_buffer.h"
#include "platform/characters.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kListKeyword = "list";
constexpr std::size_t kKeywordLength = 4;
constexpr std::string_view kTooManyLists = "  too many lists";
// The lists found. The record quotes, in place of a line of the file, the
// message's opening "  too few lists (".
constexpr std::string_view kTooFewLists = "  too few lists ({})";
constexpr std::string_view kTooFewListsQuoted = "  too few lists (";

// The marks of one line, with the line as an error record shows it once its
// comments and separators are cleaned away.
struct LineMarks {
  std::string characters;          // CHARACTERS: the marks, also the cleaned text
  std::vector<std::string> words;  // STRINGS
  std::string cleaned;
  std::int32_t count = 0;
};

// The Append calls add to what is there, so both containers are cleared first; one LineMarks
// serves all the lines of a pass. In characters the blanks go too: " b b b b" gives four marks and
// the cleaned text "bbbb".
void ReadLineMarks(std::string_view text, MarkKind markKind, LineMarks& marks) {
  std::string clean = WithoutComments(text);
  marks.characters.clear();
  marks.words.clear();
  if (markKind == MarkKind::kCharacters) {
    marks.count = AppendCharacterMarks(clean, marks.characters);
    marks.cleaned = marks.characters;
  } else {
    AppendStringMarks(clean, marks.words);
    marks.cleaned = WithSingleSeparators(clean);
    marks.count = static_cast<std::int32_t>(marks.words.size());
  }
}

// The list being read; its number counts the list lines across all files.
struct OpenList {
  std::int32_t number = 0;
  std::int32_t markCount = 0;
  std::int32_t nextItem = 1;
  bool shortReported = false;  // "too few items" already written for it
};

// One pass: the item range First .. Last, and for every list the last item
// its buffer holds (contiguous from First) and whether it has run full.
struct Pass {
  bool first = true;
  std::int32_t firstItem = 1;
  std::int32_t lastItem = 1;
  std::vector<MarkBuffer>* buffers = nullptr;
  std::vector<std::int32_t> heldThrough;
  std::vector<bool> full;
};

// Copies the part of one line that lies in the range of the pass. nextItem is the item of the
// line's first mark: with nextItem 6, five marks and a range of 8 to 10, from is 8, to is 10 and
// the copy starts at the third mark.
void StoreMarks(Pass& pass, std::int32_t list, std::int32_t nextItem, const LineMarks& marks,
                MarkKind markKind) {
  if (list < 1 || list >= static_cast<std::int32_t>(pass.full.size())) return;
  std::size_t at = static_cast<std::size_t>(list);
  // A full buffer takes nothing more, not even a shorter word that would fit: marks are read back
  // by position, and a gap would shift every item after it.
  if (pass.full[at]) return;
  MarkBuffer& buffer = (*pass.buffers)[at];
  std::int32_t from = std::max(pass.firstItem, nextItem);
  std::int32_t to = std::min(pass.lastItem, nextItem + marks.count - 1);
  if (from > to) return;
  if (markKind == MarkKind::kCharacters) {
    // The marks from..to, as many whole characters as the buffer has room for.
    const std::string_view all(marks.characters);
    const std::size_t begin = CharacterOffset(all, static_cast<std::size_t>(from - nextItem));
    std::size_t end = begin;
    std::int32_t taken = 0;
    while (taken < to - from + 1) {
      const std::size_t next = CharacterEnd(all, end);
      // Nothing is appended until the loop is over, so Room() stays the same and the whole span
      // from begin is measured against it, in bytes.
      if (static_cast<std::int64_t>(next - begin) > buffer.Room()) {
        pass.full[at] = true;
        break;
      }
      end = next;
      ++taken;
    }
    buffer.AppendChars(all.substr(begin, end - begin));
    // Items 1 to 5 with room for four one-byte marks give 1 + 4 - 1 = 4. With none taken it is
    // from - 1, so the list gains no item.
    pass.heldThrough[at] = from + taken - 1;
    return;
  }
  for (std::int32_t item = from; item <= to; ++item) {
    if (!buffer.AppendString(marks.words[static_cast<std::size_t>(item - nextItem)])) {
      pass.full[at] = true;
      return;
    }
    // Moved on only after the word is stored, so a refused word leaves the list held through the
    // item before it.
    pass.heldThrough[at] = item;
  }
}

// The items found, which list ("previous", "current").
constexpr std::string_view kTooFewItems = "  too few items ({}) in {} list";

std::string TooFewItems(std::int32_t count, std::string_view which) {
  return fmt::format(kTooFewItems, count, which);
}

// Reads the series once for the pass: stores the marks of its range and, in
// the first pass, checks the numbers of items and lists.
void ReadPass(const std::vector<std::string>& files, std::int32_t headerLines,
              const ListHeader& header, Pass& pass, ErrorFile& errors) {
  const std::int32_t lists = header.listCount;
  const std::int32_t items = header.itemCount;
  OpenList list;
  LineMarks marks;
  std::string previousCleaned;
  std::string line;
  std::string current;
  std::int32_t lineNumber = 0;
  bool tooManyLists = false;

  for (std::size_t f = 0; f < files.size() && !ErrorLimitReached(errors); ++f) {
    errors.Note();
    errors.Note(std::string(kProcessingNote) + files[f]);
    TextReader file(ReadableSeriesFile(files[f]));
    errors.Quoting(file.Encoding());
    lineNumber = 0;
    line.clear();
    if (f == 0) {
      while (lineNumber < headerLines && file.ReadLine(line)) ++lineNumber;
    }
    while (!ErrorLimitReached(errors) && file.ReadLine(current)) {
      line.swap(current);
      ++lineNumber;
      std::string_view text = line;
      if (IsKeywordLine(line, kListKeyword)) {
        ++list.number;
        if (pass.first) {
          if (list.number > 1 && list.markCount < items && !list.shortReported) {
            WriteRecord(errors, lineNumber, previousCleaned,
                        {TooFewItems(list.markCount, "previous")});
            if (ErrorLimitReached(errors)) break;  // the 50th ends the reading here
          }
          if (list.number > lists) {
            WriteRecord(errors, lineNumber, line, {kTooManyLists});
            tooManyLists = true;
            break;
          }
        }
        list.markCount = 0;
        list.nextItem = 1;
        list.shortReported = false;
        text = text.substr(kKeywordLength);
      }
      ReadLineMarks(text, header.markKind, marks);
      previousCleaned = marks.cleaned;
      if (list.number == 0) continue;  // no list open yet: nothing to count
      if (pass.first) {
        list.markCount += marks.count;
        if (list.markCount > items) {
          WriteRecord(errors, lineNumber, line,
                      {"  too many items (" + std::to_string(list.markCount) + ")"});
        }
      }
      StoreMarks(pass, list.number, list.nextItem, marks, header.markKind);
      list.nextItem += marks.count;
    }
    if (tooManyLists || ErrorLimitReached(errors)) return;
    if (pass.first && list.number > 0 && list.markCount < items && !list.shortReported) {
      WriteRecord(errors, lineNumber, line, {TooFewItems(list.markCount, "current")});
      list.shortReported = true;
    }
  }
  if (!ErrorLimitReached(errors) && list.number < lists) {
    WriteRecord(errors, lineNumber, kTooFewListsQuoted, {fmt::format(kTooFewLists, list.number)});
  }
}

// Each buffer gives up one mark per item, which keeps all lists in step. Marks a buffer holds
// beyond lastItem stay unread.
void CountPass(const ListHeader& header, std::int32_t lastItem, Pass& pass, const ItemSink& sink) {
  std::vector<MarkBuffer>& buffers = *pass.buffers;
  const std::int32_t lists = header.listCount;
  for (std::int32_t k = 1; k <= lists; ++k) buffers[static_cast<std::size_t>(k)].Rewind(1);
  std::string characters;
  std::vector<std::string> words(static_cast<std::size_t>(lists));
  for (std::int32_t item = pass.firstItem; item <= lastItem; ++item) {
    characters.clear();
    for (std::int32_t k = 1; k <= lists; ++k) {
      MarkBuffer& buffer = buffers[static_cast<std::size_t>(k)];
      if (header.markKind == MarkKind::kCharacters) {
        characters += buffer.NextChar();
      } else {
        words[static_cast<std::size_t>(k - 1)] = buffer.NextString();
      }
    }
    if (header.markKind == MarkKind::kCharacters) {
      sink(GroupsOfCharacters(characters));
    } else {
      sink(GroupsOfStrings(words, lists));
    }
  }
}

}  // namespace

int ReadListSeries(const std::string& base, const std::string& firstExtension,
                   std::int32_t headerLines, const ListHeader& header,
                   std::int32_t largestFreeBlock, const ItemSink& sink, ErrorFile& errors) {
  const std::int32_t lists = header.listCount;
  const std::size_t tables = static_cast<std::size_t>(lists) + 1;
  std::int32_t capacity = MarkBufferCapacity(largestFreeBlock, lists);
  std::vector<MarkBuffer> buffers;
  buffers.reserve(tables);
  buffers.emplace_back();  // lists count from 1
  for (std::int32_t k = 1; k <= lists; ++k) buffers.emplace_back(capacity, largestFreeBlock);
  std::vector<std::string> files = SeriesFilesToRead(base, firstExtension, SeriesKind::kG);

  int passes = 0;
  std::int32_t itemsDone = 0;
  while (itemsDone < header.itemCount && errors.Count() == 0) {
    Pass pass;
    pass.first = passes == 0;
    pass.firstItem = itemsDone + 1;
    pass.lastItem = header.itemCount;  // the largest range; the buffers may end it sooner
    pass.buffers = &buffers;
    pass.heldThrough.assign(tables, itemsDone);
    pass.full.assign(tables, false);
    ReadPass(files, headerLines, header, pass, errors);
    if (errors.Count() > 0) break;

    // A pass never splits an item: it ends at the last item every buffer holds.
    std::int32_t lastItem = pass.lastItem;
    for (std::int32_t k = 1; k <= lists; ++k) {
      lastItem = std::min(lastItem, pass.heldThrough[static_cast<std::size_t>(k)]);
    }
    if (lastItem < pass.firstItem) {
      errors.Record({std::string(kNoMemoryRecord) +
                     std::to_string(pass.firstItem) + " (" + std::to_string(largestFreeBlock) +
                     " bytes free)"});
      break;
    }
    CountPass(header, lastItem, pass, sink);
    for (MarkBuffer& buffer : buffers) buffer.Empty();
    itemsDone = lastItem;
    ++passes;
  }
  return passes;
}
