#include "editor/editor_program.h"

#include <string_view>

#include <fmt/format.h>

#include "editor/editor_state.h"
#include "editor/key_loop.h"
#include "editor/keyboard_config.h"
#include "editor/matrix_files.h"
#include "editor/matrix_screen.h"
#include "platform/dos_names.h"
#include "platform/output_file.h"
#include "platform/program_frame.h"

namespace {

constexpr std::string_view kUsage[] = {
    "",
    "",
    "Usage:",
    "FENKED <file of cognate percentages>",
    "For example: FENKED MYDATA.PC",
    "",
    "The filename extension must be .PC, .TPC, .DPC, or none.",
    "If no extension is given, .PC will be used.",
    "If the file does not exist it will be created.",
};
// The file saved, the file formatted.
constexpr std::string_view kNewDataIn = "New data is in {}";
constexpr std::string_view kFormattedDataIn = "Formatted data is in {}";
constexpr std::string_view kConfigFile = "FENKED.CFG";
constexpr std::string_view kStandardKeys = "US";
constexpr std::string_view kDefaultExtension = ".PC";

struct MatrixArgument {
  std::string directory;
  std::string name;
  std::string extension;
};

// The matrix file's parts, and the key configuration unless the second
// argument is "US". No argument or more than two: all parts stay empty.
MatrixArgument ParseCommandLine(const std::vector<std::string>& arguments, KeyConfig& keys) {
  MatrixArgument line;
  if (arguments.empty() || arguments.size() > 2) return line;
  const DosName typed = SplitDosName(arguments[0]);
  line.directory = typed.directory;
  line.name = typed.name;
  line.extension = typed.extension.empty() ? std::string(kDefaultExtension) : typed.extension;
  // The key configuration is passed over only when "US" is the second word, spelled in capitals;
  // any other second word is ignored and the configuration is loaded.
  if (!(arguments.size() == 2 && arguments[1] == kStandardKeys)) LoadKeyConfig(keys);
  return line;
}

void ShowUsage(TextScreen& screen) {
  for (std::string_view line : kUsage) WriteLine(screen, line);
}

void PrintUsage(std::ostream& out) { PrintLines(kUsage, out); }

// --help: the usage text, then the files it reads and writes.
constexpr std::string_view kHelp[] = {
    "",
    "FENKED MYDATA.TPC views a matrix that cannot be changed (also .DPC, .LPP,",
    ".TLP, .DLP). FENKED MYDATA.PC US uses the US keyboard table, whatever",
    "FENKED.CFG holds.",
    "",
    "Reads and writes:",
    "  MYDATA.PC    the matrix (S saves it under another name)",
    "  FENKED.CFG   the key table, beside the program",
    "Writes, with F:",
    "  MYDATA.PPC   the staircase for printing (.PTP, .PDP, .PLP, .PTL, .PDL",
    "               for the other kinds)",
};

// A saved matrix holds the user's edits, which nothing can compute again:
// each save takes its name at once.
constexpr ProgramFrame kFrame{.name = "FENKED", .printUsage = PrintUsage,
                               .help = kHelp, .holdsOutputs = false};

struct ClosingLines {
  std::string first;
  std::string second;
};

ClosingLines RunEditor(Outputs& outputs, TextScreen& screen, KeyConfig& keys,
                       const MatrixArgument& line) {
  EditorState state(outputs, screen, keys);
  state.matrix = PercentageMatrix(kNewLanguages, kNewLanguages, "");
  OpenMatrix(state, line.directory, line.name, line.extension);

  state.row = 2;
  state.column = 1;
  {
    // What a key changes reaches the terminal as one frame, when the editor
    // waits for the next key.
    DeferDrawing untilTheNextKey(screen);
    InitView(state);
    DrawScreen(state, 1, 2);
    if (!keys.problem.empty()) ShowMessage(state, kPromptRow, keys.problem);
    while (!state.quit) {
      KeyLoop(state);
      if (!state.quit && NeedsScroll(state)) ScrollTo(state);
    }
  }

  ClosingLines closing;
  if (state.changed && state.written)
    closing.first = fmt::format(kNewDataIn, state.baseName + state.extension);
  if (state.formatted) {
    closing.second = fmt::format(kFormattedDataIn, state.baseName + state.formatExtension);
  }
  return closing;
}

// The usage text and the version, which the frame answers, need no screen.
int EditorStages(Program& program) {
  const Machine& machine = program.machine;
  // The saves reach the disk itself before they take their names.
  program.outputs.FlushToDisk(true);
  TextScreen screen(program.console.terminal);
  InitScreen(screen);
  KeyConfig keys;
  keys.table = StandardKeyTable();
  keys.fileName = machine.programDirectory() + std::string(kConfigFile);
  const std::uint8_t textAttrAtStart = screen.textAttr;

  const MatrixArgument line = ParseCommandLine(program.line.words, keys);
  if (ExtensionIndex(line.extension) == kNoKind) {
    ShowUsage(screen);
    screen.textAttr = textAttrAtStart;
    SetCursorShape(screen, screen.cursorAtStart);
    return kExitFailure;
  }
  const ClosingLines closing = RunEditor(program.outputs, screen, keys, line);
  screen.textAttr = textAttrAtStart;
  SetCursorShape(screen, screen.cursorAtStart);
  ClearScreen(screen);
  if (!closing.first.empty()) WriteLine(screen, closing.first);
  if (!closing.second.empty()) WriteLine(screen, closing.second);
  return kExitSuccess;
}

}  // namespace

int RunFenked(const Arguments& arguments, const Machine& machine, Console& console) {
  return RunFramed(kFrame, arguments, machine, console, EditorStages);
}
