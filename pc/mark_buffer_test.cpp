/*
 * Checks the edges of MarkBuffer and MarkBufferCapacity: the sizes granted, the appends refused
 * and the reads past the end. To read marks back, a test appends them, calls Rewind(1) and then
 * takes them out with NextChar or NextString. The small capacities, such as 5 and 12 bytes, let a
 * few short marks fill a buffer to its last byte.
 */
#include "pc/mark_buffer.h"

#include <gtest/gtest.h>

TEST(MarkBufferCapacity, SharesTheFreeBlockOut) {
  // The lists first take 14 * 3 = 42 of the 54 bytes; the 12 left make 4 for each of the 3 lists.
  EXPECT_EQ(MarkBufferCapacity(14 * 3 + 3 * 4, 3), 4);
  EXPECT_EQ(MarkBufferCapacity(14 * 3 + 3 * 4 + 2, 3), 4);  // div
  EXPECT_EQ(MarkBufferCapacity(14 * 3, 3), 0);
  // 10 bytes are fewer than the 42 set aside for the lists, and the result stops at 0 instead of
  // going negative.
  EXPECT_EQ(MarkBufferCapacity(10, 3), 0);
  // (2147483647 - 14 * 180) / 180 is over 11 million, so the cap decides.
  EXPECT_EQ(MarkBufferCapacity(2147483647, 180), 64000);
}

TEST(MarkBuffer, DataNeedsAFreeBlockLargerThanTheCapacity) {
  // A free block equal to the capacity is not enough; with 101 bytes for 100, below, it is.
  MarkBuffer none(100, 100);
  EXPECT_EQ(none.Capacity(), 0);
  EXPECT_FALSE(none.AppendChars("a"));
  EXPECT_EQ(none.NextChar(), std::string(1, '\0'));
  MarkBuffer some(100, 101);
  EXPECT_EQ(some.Capacity(), 100);
  EXPECT_EQ(some.ReadPos(), 1);
  MarkBuffer buffer(64000, 1 << 30);
  EXPECT_EQ(buffer.Capacity(), 64000);
  EXPECT_TRUE(buffer.AppendChars(std::string(64000, 'x')));
  EXPECT_EQ(buffer.Used(), 64000);
  buffer = MarkBuffer();  // no data, nothing stored
  EXPECT_EQ(buffer.Capacity(), 0);
  EXPECT_EQ(buffer.Used(), 0);
  EXPECT_EQ(buffer.ReadPos(), 0);
}

TEST(MarkBuffer, CharactersWholeOrNothing) {
  MarkBuffer buffer(5, 1000);
  EXPECT_TRUE(buffer.AppendChars("abc"));
  EXPECT_FALSE(buffer.AppendChars("def"));  // would not fit whole: nothing stored
  EXPECT_TRUE(buffer.AppendChars("de"));
  EXPECT_EQ(buffer.Used(), 5);
  buffer.Rewind(1);
  std::string read;
  // Seven reads of five stored bytes: the last two each give a 0 byte.
  for (int k = 0; k < 7; ++k) read += buffer.NextChar();
  EXPECT_EQ(read, std::string("abcde\0\0", 7));
  buffer.Rewind(4);
  EXPECT_EQ(buffer.NextChar(), "d");
  buffer.Rewind(0);  // 0 and positions past the bytes stored go past them
  EXPECT_EQ(buffer.ReadPos(), 6);
  buffer.Rewind(9);
  EXPECT_EQ(buffer.ReadPos(), 6);
}

TEST(MarkBuffer, ACharacterOfSeveralBytesComesBackWhole) {
  MarkBuffer buffer(20, 1000);
  // a, ɔ̃ (four bytes), é (two)
  EXPECT_TRUE(buffer.AppendChars("a\xC9\x94\xCC\x83\xC3\xA9"));
  EXPECT_EQ(buffer.Used(), 7);
  buffer.Rewind(1);
  EXPECT_EQ(buffer.NextChar(), "a");
  EXPECT_EQ(buffer.NextChar(), "\xC9\x94\xCC\x83");
  EXPECT_EQ(buffer.NextChar(), "\xC3\xA9");
  EXPECT_EQ(buffer.ReadPos(), 8);
}

TEST(MarkBuffer, WordsEndWithAZeroByte) {
  MarkBuffer buffer(12, 1000);
  EXPECT_TRUE(buffer.AppendString("hand"));
  EXPECT_TRUE(buffer.AppendString(""));
  EXPECT_TRUE(buffer.AppendString("foot"));
  EXPECT_FALSE(buffer.AppendString("x"));  // 11 bytes used, 2 needed
  EXPECT_EQ(buffer.Used(), 11);
  EXPECT_EQ(buffer.Entries(), 3);
  EXPECT_EQ(buffer.CountStrings(), 3);
  EXPECT_TRUE(buffer.AppendChars("x"));  // a word without its 0 byte
  buffer.Rewind(1);
  EXPECT_EQ(buffer.NextString(), "hand");
  EXPECT_EQ(buffer.NextString(), "");
  EXPECT_EQ(buffer.NextString(), "foot");
  EXPECT_EQ(buffer.NextString(), "x");  // ends at the bytes stored
  // The x filled the buffer to its 12th byte, so just past the end is 13.
  EXPECT_EQ(buffer.ReadPos(), 13);
  EXPECT_EQ(buffer.NextString(), "");
  buffer.Empty();
  EXPECT_EQ(buffer.Used(), 0);
  EXPECT_EQ(buffer.CountStrings(), 0);
}

TEST(MarkBuffer, NextStringKeeps255Bytes) {
  MarkBuffer buffer(1000, 2000);
  buffer.AppendString(std::string(300, 'w'));
  buffer.AppendString("b");
  buffer.Rewind(1);
  EXPECT_EQ(buffer.NextString(), std::string(255, 'w'));
  // The first read moved past all 300 bytes and their 0 byte although it kept 255, so this one
  // starts at the next word.
  EXPECT_EQ(buffer.NextString(), "b");
}
