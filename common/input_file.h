// The file a program is given to read, checked before it is read: what the
// program says when there is no file to read under the name.
#pragma once

#include <optional>
#include <string>

// The line a program prints and stops on when the name holds no file it can
// read: "DATA.PC not found.", "DATA.PC is a directory.", "DATA.PC is not a
// file." (a FIFO or a device); nothing when the file can be read. A file
// that is there but cannot be read is no such refusal: it ends the program
// with the I/O error report (5, access denied).
std::optional<std::string> InputRefusal(const std::string& fileName);
