// A list's marks for a range of items, gathered while a list-by-list series
// is read, so that the items of the range can then be counted one by one.
//
// The marks are stored back to back: one character each for CHARACTERS marks
// (its bytes in UTF-8, one or more), each word followed by a 0 byte for
// STRINGS marks. Positions count bytes from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::int32_t kMaxBufferCapacity = 64000;

class MarkBuffer {
 public:
  // No data, capacity 0.
  MarkBuffer() = default;
  // When the largest free block is larger than the capacity, allocates that
  // many bytes and sets ReadPos to 1; otherwise the buffer stays without data
  // and with capacity 0. The data goes with the buffer.
  MarkBuffer(std::int32_t capacity, std::int32_t largestFreeBlock);

  // Stores the text behind the bytes stored when it fits whole, else nothing.
  bool AppendChars(std::string_view text);
  // Stores the word and a 0 byte when both fit, else nothing.
  bool AppendString(std::string_view text);
  // The character at ReadPos (the byte 0 past the bytes stored); ReadPos
  // moves past it.
  std::string NextChar();
  // The bytes from ReadPos up to the next 0 byte or the end (at most 255
  // kept), ReadPos moved past that 0 byte; "" past the bytes stored.
  std::string NextString();
  // ReadPos = position when it is neither 0 nor past the bytes stored, else
  // just past them.
  void Rewind(std::uint16_t position);
  // The number of 0 bytes stored.
  std::int32_t CountStrings() const;
  // Used = 0: the buffer is ready for the next pass.
  void Empty();

  std::uint16_t ReadPos() const { return readPos_; }
  std::uint16_t Used() const { return used_; }
  std::uint16_t Capacity() const { return capacity_; }
  std::uint16_t Entries() const { return entries_; }
  std::int32_t Room() const { return std::int32_t{capacity_} - used_; }

 private:
  std::uint16_t readPos_ = 0;
  std::uint16_t used_ = 0;
  std::uint16_t capacity_ = 0;
  std::uint16_t entries_ = 0;
  std::vector<char> data_;
};

// The capacity of every buffer of a series of `lists` lists: what remains of
// the largest free block after 14 bytes per list, shared out, at most 64000.
std::int32_t MarkBufferCapacity(std::int32_t largestFreeBlock, std::int32_t lists);
