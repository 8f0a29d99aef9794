/*
 * Checks which vocabularies BuildCatalogue takes, what it writes to the names file, and the
 * figures PlanMemory and MemoryRefusal make from a catalogue. The BuildCatalogue tests work on
 * real files in a scratch directory: they write the list and its vocabularies first, build from
 * the base name STUDY, then compare the catalogue and the names file read back. The planning and
 * refusal tests need no files, since those functions work on figures alone.
 */
#include "merge/catalogue.h"

#include <gtest/gtest.h>

#include <limits>

#include <sstream>

#include "tests/support/io_failure.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"

namespace {

// The declared count and the number of item lines are separate, so a file can declare 10001 items
// and hold none. Item lines run w1, w2 and so on, which makes the byte size predictable.
std::string Vocabulary(const std::string& name, int declared, int itemLines) {
  std::string bytes = name + "\r\n" + std::to_string(declared) + "\r\n";
  for (int k = 1; k <= itemLines; ++k) bytes += "w" + std::to_string(k) + "\r\n";
  return bytes;
}

// The entries stay at their defaults, without name or size, because PlanMemory reads only the item
// count, the number of languages and the total.
Catalogue Study(std::int16_t items, int languages, std::int32_t totalSize) {
  Catalogue catalogue;
  catalogue.items = items;
  catalogue.languages.resize(static_cast<std::size_t>(languages));
  catalogue.totalSize = totalSize;
  return catalogue;
}

}  // namespace

// List order matters: HUGE comes while no count is fixed, so the range refuses it and it fixes
// nothing. HINDI then fixes 12, and OTHER, though within the range, fails against that.
TEST(BuildCatalogue, OnlyPresentVocabulariesWithTheStudysCountTakePart) {
  ScratchDir scratch;
  WriteBytes("STUDY.LST",
             "huge\r\n"         // 10001 items: above the range
             "absent\r\n"       // not on the disk
             "hindi  fixes 12 items\r\n"
             "other\r\n"        // 15 items: not the study's count
             "urdu.voc\r\n"
             "notes.txt\r\n"
             "hindi\r\n");      // named twice: two languages
  WriteBytes("HUGE.VOC", Vocabulary("Huge", 10001, 0));
  WriteBytes("HINDI.VOC", Vocabulary("Hindi of Delhi", 12, 12));
  WriteBytes("OTHER.VOC", Vocabulary("Other", 15, 15));
  WriteBytes("URDU.VOC", Vocabulary(" Urdu ", 12, 12) + "notes after the items\r\n");
  WriteBytes("STUDY.NAM", "stale names\r\nfrom before\r\n");

  Catalogue catalogue = BuildCatalogue(AtOnce(), "STUDY");

  ASSERT_EQ(catalogue.languages.size(), 3u);
  EXPECT_EQ(catalogue.items, 12);
  const std::int32_t hindiSize = static_cast<std::int32_t>(Vocabulary("Hindi of Delhi", 12, 12).size());
  // The 23 bytes are the trailing notes line, 21 characters plus CR LF: the size is the whole
  // file's, not just the declared items'.
  const std::int32_t urduSize =
      static_cast<std::int32_t>(Vocabulary(" Urdu ", 12, 12).size() + 23);
  EXPECT_EQ(catalogue.languages[0].fileName, "HINDI.VOC");
  EXPECT_EQ(catalogue.languages[0].fileSize, hindiSize);
  EXPECT_EQ(catalogue.languages[1].fileName, "URDU.VOC");
  EXPECT_EQ(catalogue.languages[1].fileSize, urduSize);
  EXPECT_EQ(catalogue.languages[2].fileName, "HINDI.VOC");
  // HINDI has 71 bytes and URDU 86, so the total is 2 * 71 + 86 = 228; a vocabulary named twice
  // counts twice.
  EXPECT_EQ(catalogue.totalSize, 2 * hindiSize + urduSize);
  EXPECT_EQ(catalogue.leftOut, 0);
  // The blanks around Urdu survive, and nothing of the earlier names file remains.
  EXPECT_EQ(ReadBytes("STUDY.NAM"), "Hindi of Delhi\r\n Urdu \r\nHindi of Delhi\r\n");
}

// HINDI's name is already gathered when BAD's count fails. The earlier names file holds two names,
// so a partial replacement with HINDI alone would show.
TEST(BuildCatalogue, ABadCountStopsWith106AndLeavesTheEarlierNames) {
  ScratchDir scratch;
  WriteBytes("STUDY.LST", "hindi\r\nbad\r\nurdu\r\n");
  WriteBytes("HINDI.VOC", Vocabulary("Hindi", 12, 12));
  WriteBytes("BAD.VOC", "Bad\r\n100items\r\n");
  WriteBytes("URDU.VOC", Vocabulary("Urdu", 12, 12));
  WriteBytes("STUDY.NAM", "Hindi\r\nUrdu\r\n");
  EXPECT_EQ(IoFailureNumber([] { BuildCatalogue(AtOnce(), "STUDY"); }), 106);
  EXPECT_EQ(ReadBytes("STUDY.NAM"), "Hindi\r\nUrdu\r\n");
  // The five are the list, three vocabularies and the names file; a leftover working file would
  // make six.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            5);  // nothing but the study and its earlier names
}

TEST(BuildCatalogue, TheFirst10000TakePartAndTheRestAreCounted) {
  ScratchDir scratch;
  std::string list;
  for (int i = 1; i <= 10005; ++i) {
    std::string file = "L" + std::to_string(i);
    list += file + "\r\n";
    WriteBytes(file + ".VOC", Vocabulary("Language " + std::to_string(i), 10, 10));
  }
  list += "odd\r\n";  // after the 10000th, but not of the study's count
  WriteBytes("ODD.VOC", Vocabulary("Odd", 11, 11));
  WriteBytes("STUDY.LST", list);
  Catalogue catalogue = BuildCatalogue(AtOnce(), "STUDY");
  ASSERT_EQ(catalogue.languages.size(), 10000u);
  EXPECT_EQ(catalogue.languages[180].fileName, "L181.VOC");
  EXPECT_EQ(catalogue.languages[181].fileName, "L182.VOC");
  EXPECT_EQ(catalogue.languages.back().fileName, "L10000.VOC");
  // L10001 to L10005 make the five. ODD fails the count check, which comes before the limit check,
  // so it gets a reason but is not counted here.
  EXPECT_EQ(catalogue.leftOut, 5);
  EXPECT_EQ(catalogue.leftOutFiles[0].why, "beyond the 10000th");
  std::string names = ReadBytes("STUDY.NAM");
  EXPECT_EQ(names.substr(names.size() - 16), "Language 10000\r\n");
}

// The share is truncated, never rounded: 1000 * 96000 / 460160 is about 208.6 and gives 208. With
// 200 items and a need of 40040, 1001 available bytes give exactly 5, and 1000 give 4.
TEST(PlanMemory, ItemsPerPassFromTheNeedAndTheAvailableMemory) {
  struct Case {
    const char* label;
    std::int16_t items;
    int languages;
    std::int32_t totalSize;
    std::int32_t largestBlock;
    std::int32_t need;
    std::int32_t available;
    std::int32_t itemsPerPass;
  };
  // need = total size - n * L + 4 * L; available = largest block - 4000
  const Case cases[] = {
      {"one byte more than the need", 100, 10, 20000, 23041, 19040, 19041, 100},
      {"exactly the need", 100, 10, 20000, 23040, 19040, 19040, 100},
      {"half the need", 200, 10, 42000, 24020, 40040, 20020, 100},
      {"a third of the need", 300, 3, 90012, 34000, 89124, 30000, 100},
      {"just five", 200, 10, 42000, 5001, 40040, 1001, 5},
      {"just under five", 200, 10, 42000, 5000, 40040, 1000, 4},
      {"1000 items, 40 languages", 1000, 40, 500000, 100000, 460160, 96000, 208},
      {"no memory at all", 100, 10, 20000, 1000, 19040, -3000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryPlan plan = PlanMemory(Study(c.items, c.languages, c.totalSize), c.largestBlock);
    EXPECT_EQ(plan.memoryNeed, c.need);
    EXPECT_EQ(plan.availableMemory, c.available);
    EXPECT_EQ(plan.itemsPerPass, c.itemsPerPass);
  }
  // 10,000 languages of 10,000 items in 3 GB: a need beyond 32 bits, met in
  // passes planned from the largest block a 32-bit figure gives.
  Catalogue large = Study(10000, 10000, 0);
  // Set directly because Study takes a 32-bit total, which cannot hold this one.
  large.totalSize = 3'000'000'000;
  const MemoryPlan plan = PlanMemory(large, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(plan.memoryNeed, 2900040000);
  EXPECT_EQ(plan.availableMemory, 2147479647);
  // 7405 items take 2147479620 of the available bytes, leaving only 27, so a small error in the
  // arithmetic would change the answer.
  EXPECT_EQ(plan.itemsPerPass, 7405);
}

TEST(MemoryRefusal, NamesBothFigures) {
  std::string text;
  // The plan's fields are need, available, items per pass, whereas the message gives the available
  // figure first.
  for (const std::string& line : MemoryRefusal(MemoryPlan{40040, 1000, 4})) text += line + '\n';
  EXPECT_EQ(text,
            "\n"
            "I sense only 1000 bytes of RAM to merge the lists\n"
            "I would need 40040 bytes to merge them in one single pass\n"
            "This means that I could only merge less than five items at a time,\n"
            "which would take very long, and thrash the hard disk.\n"
            "Try and make more RAM available.\n"
            "NB. If you find that there is in fact ample RAM available, this might be\n"
            "    the same bug that was reported to me by one user.\n"
            "    I have been unable to reproduce it, even on his data\n"
            "    set. Please report it to me.\n");
}
