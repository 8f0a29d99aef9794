/*
 * Keeps marks as bytes in a block of fixed size: whole characters back to back, or words each
 * ended by a NUL. Appends raise used_ and reads move readPos_, which counts from 1, so used_ + 1
 * means nothing is left. Rewind(1) goes back to the first mark, and Empty makes the block ready
 * for the next filling.
 */
#include "pc/mark_buffer.h"

#include <algorithm>
#include <new>

#include "platform/characters.h"
#include "platform/text_file.h"

namespace {

constexpr std::int32_t kBytesPerList = 14;

std::uint16_t AsUint16(std::int32_t value) { return static_cast<std::uint16_t>(value); }

}  // namespace

// 54 free bytes and three lists: 54 - 42 leaves 12, so 4 bytes a buffer; 44 leave 2, so 0.
std::int32_t MarkBufferCapacity(std::int32_t largestFreeBlock, std::int32_t lists) {
  if (lists <= 0) return 0;
  std::int64_t rest = std::int64_t{largestFreeBlock} - std::int64_t{kBytesPerList} * lists;
  if (rest <= 0) return 0;
  return static_cast<std::int32_t>(std::min<std::int64_t>(rest / lists, kMaxBufferCapacity));
}

MarkBuffer::MarkBuffer(std::int32_t capacity, std::int32_t largestFreeBlock) {
  capacity = std::clamp(capacity, 0, kMaxBufferCapacity);
  if (capacity == 0 || largestFreeBlock <= capacity) return;
  try {
    data_.resize(static_cast<std::size_t>(capacity));
  } catch (const std::bad_alloc&) {
    data_ = {};
    return;
  }
  capacity_ = AsUint16(capacity);
  readPos_ = 1;
}

bool MarkBuffer::AppendChars(std::string_view text) {
  // All or nothing: text that does not fit leaves the buffer as it was.
  if (static_cast<std::int64_t>(text.size()) > Room()) return false;
  std::copy(text.begin(), text.end(), data_.begin() + used_);
  used_ = AsUint16(used_ + static_cast<std::int32_t>(text.size()));
  return true;
}

bool MarkBuffer::AppendString(std::string_view text) {
  // The extra byte is for the NUL, so a word of 11 bytes needs 12.
  if (static_cast<std::int64_t>(text.size()) + 1 > Room()) return false;
  std::copy(text.begin(), text.end(), data_.begin() + used_);
  used_ = AsUint16(used_ + static_cast<std::int32_t>(text.size()));
  data_[used_] = '\0';
  used_ = AsUint16(used_ + 1);
  entries_ = AsUint16(entries_ + 1);
  return true;
}

std::string MarkBuffer::NextChar() {
  // Past the bytes stored ReadPos stays where it is: a 16-bit position moved
  // on and on would come round to the stored bytes again.
  if (readPos_ < 1 || readPos_ > used_) return std::string(1, '\0');
  const std::string_view stored(data_.data(), used_);
  const std::size_t start = readPos_ - 1u;
  const std::size_t end = CharacterEnd(stored, start);
  readPos_ = AsUint16(static_cast<std::int32_t>(end) + 1);
  return std::string(stored.substr(start, end - start));
}

std::string MarkBuffer::NextString() {
  if (readPos_ < 1 || readPos_ > used_) return "";
  std::string word;
  std::int32_t at = readPos_;
  while (at <= used_ && data_[static_cast<std::size_t>(at - 1)] != '\0') {
    // Bytes past kMaxTextLength are dropped, but the loop runs on to the NUL so that the next call
    // starts at the next word.
    if (word.size() < kMaxTextLength) word.push_back(data_[static_cast<std::size_t>(at - 1)]);
    ++at;
  }
  readPos_ = AsUint16(std::min<std::int32_t>(at + 1, std::int32_t{used_} + 1));
  return word;
}

void MarkBuffer::Rewind(std::uint16_t position) {
  readPos_ = (position != 0 && position <= used_) ? position : AsUint16(used_ + 1);
}

std::int32_t MarkBuffer::CountStrings() const {
  // Stops at used_, since Empty leaves the old bytes, NULs included, in the block.
  return static_cast<std::int32_t>(std::count(data_.begin(), data_.begin() + used_, '\0'));
}

void MarkBuffer::Empty() {
  used_ = 0;
  entries_ = 0;
  readPos_ = 1;
}
