// The file a program is given to read, checked before it is read: what the
// program says when there is no file to read under the name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_queries.h"
#include "platform/text_file.h"

// What a program says of a name that holds no file it can read, in its own
// words for each case.
struct NoFileWords {
  std::string_view missing;     // nothing there
  std::string_view directory;   // a directory
  std::string_view notAFile;    // a FIFO, a device: never opened, as it would keep a reader waiting
  std::string_view unreadable;  // a file that cannot be opened; empty: read it, for the I/O error report
};

// The words for what the probe found; empty when the name holds a file to
// read (or one that cannot be read, when there are no words for that).
std::string_view WhyNoFile(FileProbe probe, const NoFileWords& words);

// The line a program prints and stops on when the name holds no file it can
// read: "DATA.PC not found.", "DATA.PC is a directory.", "DATA.PC is not a
// file." (a FIFO or a device); nothing when the file can be read. A file
// that is there but cannot be read is no such refusal: it ends the program
// with the I/O error report (5, access denied).
std::optional<std::string> InputRefusal(const std::string& fileName);
