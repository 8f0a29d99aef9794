// Files of fixed-size binary records, such as the editor's key configuration:
// bytes exactly as they are, no line structure, no line ends.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/output_file.h"

enum class RecordRead {
  kMissing,     // nothing under the name: nothing read
  kExact,       // the file held exactly one record, now in the buffer
  kLonger,      // more bytes follow the first record, which is in the buffer all the same
  kShorter,     // the file holds less than one record; the buffer is left as it was
  kDirectory,   // a directory has the name
  kUnreadable,  // a file that cannot be read (access denied, a read error), or no file at all
};

// What ReadFirstRecord found, and for kShorter the bytes the file holds.
struct RecordReading {
  RecordRead result = RecordRead::kMissing;
  std::int64_t size = 0;  // bytes in the file (kShorter, kExact, kLonger)
  int systemError = 0;    // the errno of kUnreadable
};

// Opens the file (ResolveExisting applies) and reads its first record, as
// many bytes as the buffer holds. Never raises: every way in which the file
// is not one usable record is an answer.
RecordReading ReadFirstRecord(std::string_view dosName, std::span<std::uint8_t> record);

// Writes the record as the file's whole contents, the safe way of
// platform/output_file.h: the file named is replaced only by the complete
// record. Answers false, the earlier file as it was, when anything fails.
// A symbolic link under the name is followed: the file it stands for is
// replaced, and the link stays.
bool WriteRecordFile(Outputs& outputs, std::string_view dosName,
                     std::span<const std::uint8_t> record);
