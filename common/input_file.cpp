#include "common/input_file.h"

#include <string_view>

#include "platform/file_queries.h"

namespace {

constexpr std::string_view kNotFound = " not found.";
constexpr std::string_view kIsADirectory = " is a directory.";
constexpr std::string_view kNotAFile = " is not a file.";

}  // namespace

std::string_view WhyNoFile(FileProbe probe, const NoFileWords& words) {
  switch (probe) {
    case FileProbe::kReadable:
      return {};
    case FileProbe::kMissing:
      return words.missing;
    case FileProbe::kDirectory:
      return words.directory;
    case FileProbe::kNotAFile:
      return words.notAFile;
    case FileProbe::kUnreadable:
      break;
  }
  return words.unreadable;
}

std::optional<std::string> InputRefusal(const std::string& fileName) {
  const std::string_view why =
      WhyNoFile(ProbeFile(fileName), {kNotFound, kIsADirectory, kNotAFile, {}});
  if (!why.empty()) return fileName + std::string(why);
  // Nothing to say, or a file that cannot be read: opening it raises the
  // report with the system's reason.
  CheckOpensForReading(fileName);
  return std::nullopt;
}
