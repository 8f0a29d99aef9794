// What the file system holds under a name, asked without reading it as
// text: whether a file is there and can be read, how large it is, which
// files a folder holds; and a file's bytes read whole. Names are DOS names
// where platform/dos_names.h finds the file (ResolveExisting); a failure
// that no check foresees goes through FailIo.
//
// Nothing here creates, replaces or removes a file: that is the outputs'
// work (platform/output_file.h), whose run's Outputs put them in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What stands under a name that a program is to read.
enum class FileProbe {
  kReadable,    // a file that can be opened for reading
  kMissing,     // nothing, or a folder of the path is missing
  kDirectory,   // a directory
  kNotAFile,    // a FIFO, a device, a socket: no file to read
  kUnreadable,  // a file that cannot be opened (access denied)
};
FileProbe ProbeFile(std::string_view dosName);

// Yes when the name holds a file that can be opened for reading (it is
// closed again at once); a directory, a FIFO or a device, a missing file or
// one that cannot be opened counts as absent.
bool FileExists(std::string_view dosName);

// The size of an existing file in bytes; FailIo when it cannot be measured.
std::int64_t FileSizeOf(std::string_view dosName);

// Files read whole, such as the tables of a published dataset: the bytes as
// they are (ResolveExisting applies); FailIo when the file cannot be opened
// or read.
std::string ReadFileBytes(const std::string& path);

// Yes when the path names a directory.
bool IsDirectory(const std::string& path);

// The names of the files in a directory that are not directories, in byte
// order; empty when the directory cannot be read.
std::vector<std::string> FileNamesIn(const std::string& directory);
