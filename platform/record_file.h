// Files of fixed-size binary records, such as the editor's key configuration:
// bytes exactly as they are, no line structure, no line ends.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum class RecordRead {
  kMissing,  // the file cannot be opened (absent, a directory, no access): nothing read
  kExact,    // the file held exactly one record, now in the buffer
  kLonger,   // more bytes follow the first record, which is in the buffer all the same
};

// Opens the file (ResolveExisting applies) and reads its first record, as
// many bytes as the buffer holds. A file shorter than one record: FailIo 100,
// as reading past the end of a file is.
RecordRead ReadFirstRecord(std::string_view dosName, std::span<std::uint8_t> record);

// Creates the file anew and writes the record into it. Answers false, having
// written nothing, when the file cannot be created (no access, no such
// directory, a read-only file system); a write that fails after that, as on
// a full disk: FailIo 101.
bool WriteRecordFile(std::string_view dosName, std::span<const std::uint8_t> record);
