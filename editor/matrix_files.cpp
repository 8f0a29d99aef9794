/*
 * Opens a matrix file into the editor's state and saves it again. The extension decides whether
 * the matrix can be edited and which format extension goes with it; a file that cannot be used
 * ends the run before the screen is drawn. Saving goes to the .PC name whatever was opened, and
 * reports failure to the caller instead of halting.
 */
#include "editor/matrix_files.h"

#include <array>
#include <optional>
#include <string_view>

#include "common/input_file.h"
#include "platform/dos_names.h"
#include "platform/file_queries.h"
#include "platform/io_error.h"
#include "platform/output_file.h"
#include "platform/program.h"
#include "platform/text_file.h"

namespace {

struct FileKind {
  std::string_view extension;
  std::string_view formatExtension;
};

// The order matters: OpenMatrix takes index 0, .PC, as the one editable kind.
constexpr std::array<FileKind, 6> kKinds = {{
    {".PC", ".PPC"},
    {".TPC", ".PTP"},
    {".DPC", ".PDP"},
    {".LPP", ".PLP"},
    {".TLP", ".PTL"},
    {".DLP", ".PDL"},
}};

constexpr std::string_view kSavedKind = "% (cognates per hundred)";
constexpr std::string_view kEditableExtension = ".PC";

// "DATA.PC: the editor needs at least 2 languages, the file holds 1."
// "DATA.PC: at most 10000 languages can be edited, the file holds 200."
std::string Refusal(const std::string& file, std::int32_t count) {
  if (count < kFewestEditedLanguages) {
    return file + ": the editor needs at least " + std::to_string(kFewestEditedLanguages) +
           " languages, the file holds " + std::to_string(count) + ".";
  }
  return file + ": at most " + std::to_string(kMaxLanguages) +
         " languages can be edited, the file holds " + std::to_string(count) + ".";
}

// Before the screen is drawn: two line ends, the line, and the end of the run.
[[noreturn]] void Refuse(EditorState& state, const std::string& line) {
  WriteText(state.screen, "\n\n");
  WriteLine(state.screen, line);
  HaltProgram(kExitFailure);
}

}  // namespace

// The comparison is exact, so ".pc" in lower case gives kNoKind.
int ExtensionIndex(const std::string& extension) {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    if (kKinds[i].extension == extension) return static_cast<int>(i);
  }
  return kNoKind;
}

void OpenMatrix(EditorState& state, const std::string& directory, const std::string& name,
                const std::string& extension) {
  state.extension = extension;
  state.baseName = directory + name;
  const std::string fullName = state.baseName + state.extension;
  const int kind = ExtensionIndex(state.extension);
  state.editable = kind == 0;
  state.formatExtension = kind < kNoKind
                              ? std::string(kKinds[static_cast<std::size_t>(kind)].formatExtension)
                              : std::string();
  // Tested before InputRefusal, because a missing .PC file starts a new matrix with kNewLanguages
  // unnamed languages. A missing file of another kind goes on to the refusal check.
  if (state.editable && ProbeFile(fullName) == FileProbe::kMissing) {
    for (int i = 1; i <= kNewLanguages; ++i) state.names[i] = kUnnamed;
  } else if (const std::optional<std::string> refusal = InputRefusal(fullName)) {
    Refuse(state, *refusal);
  } else {
    std::int32_t languages = 0;
    if (!ReadMatrix(state, fullName, languages)) Refuse(state, Refusal(fullName, languages));
  }
}

bool ReadMatrix(EditorState& state, const std::string& fileName, std::int32_t& languages) {
  // The declared count is checked before the table is read, and is handed back on failure too,
  // since OpenMatrix puts it into the refusal line.
  languages = DeclaredLanguages(fileName);
  if (languages < kFewestEditedLanguages || languages > kMaxLanguages) return false;
  std::optional<PercentageMatrix> matrix = ReadTriangular(fileName, state.names);
  if (!matrix) return false;  // changed since its first line was read
  state.matrix = std::move(*matrix);
  state.matrix.kind.clear();
  return true;
}

std::string MatrixFileName(const std::string& baseName) {
  return baseName + std::string(kEditableExtension);
}

bool SaveMatrixAs(EditorState& state, const std::string& baseName, IoFailure& failure) {
  // Set before writing, and it stays set if the save fails.
  state.matrix.kind = kSavedKind;
  // The file that was opened, also when it was found under a lower-case
  // name; a matrix reached through a link is replaced where the link points.
  std::string target = MatrixFileName(baseName);
  if (FileExists(target)) target = ResolveExisting(target);
  target = FollowLinks(target);
  TextWriter file;
  if (file.TryCreate(state.outputs, target, state.names.encoding)) {
    WriteTriangular(state.matrix, state.names, file, LayoutOfWidth(kCellWidth));
    // A save counts only once the close has succeeded too. Until then baseName, extension and
    // written keep their values, so a failed save under a new name leaves the editor on the old
    // one.
    if (file.TryClose()) {
      state.baseName = baseName;
      state.extension = kEditableExtension;
      state.written = true;
      return true;
    }
  }
  failure = file.Failure();
  // The message names the file as the user knows it, not the resolved link target.
  failure.fileName = MatrixFileName(baseName);
  return false;
}

bool SaveMatrix(EditorState& state, IoFailure& failure) {
  // baseName carries no extension, so a matrix opened as M.TPC is saved as M.PC.
  return SaveMatrixAs(state, state.baseName, failure);
}
