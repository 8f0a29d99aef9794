#include "common/input_file.h"

#include <string_view>

#include "platform/text_file.h"

namespace {

constexpr std::string_view kNotFound = " not found.";
constexpr std::string_view kIsADirectory = " is a directory.";
constexpr std::string_view kNotAFile = " is not a file.";

}  // namespace

std::optional<std::string> InputRefusal(const std::string& fileName) {
  switch (ProbeFile(fileName)) {
    case FileProbe::kReadable:
      return std::nullopt;
    case FileProbe::kMissing:
      return fileName + std::string(kNotFound);
    case FileProbe::kDirectory:
      return fileName + std::string(kIsADirectory);
    case FileProbe::kNotAFile:
      return fileName + std::string(kNotAFile);
    case FileProbe::kUnreadable:
      break;
  }
  // Opening it raises the report with the system's reason.
  TextReader reader(fileName);
  return std::nullopt;
}
