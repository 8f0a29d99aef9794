// The editor on a matrix of 180 languages: 1000 keys through the whole
// editor on the scripted terminal and on a real terminal backend into a
// pseudo-terminal, and the time of single full redraws of the matrix
// screen. Target: a full redraw after a key under 5 ms. Then a matrix of
// 10,000 languages (the most it holds): opened and drawn in under 2 s, a
// full redraw under 1 ms.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/percentage_matrix.h"
#include "editor/editor_program.h"
#include "editor/editor_state.h"
#include "editor/key_script.h"
#include "editor/matrix_files.h"
#include "editor/matrix_screen.h"
#include "platform/scripted_terminal.h"
#include "platform/vt_terminal.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/program_run.h"
#include "tests/support/pty.h"

namespace {

constexpr int kLanguages = 180;
constexpr int kLargest = kMaxLanguages;
constexpr double kOpenTargetS = 2.0;
constexpr double kLargeRedrawTargetMs = 1.0;
constexpr int kRounds = 100;  // of ten keys each
constexpr int kRedraws = 1000;
constexpr double kRedrawTargetMs = 5.0;

// Ten keys, most of which leave the block on screen: the whole column down
// and up, ten columns right, and so on.
constexpr const char* kRound =
    "PgDn PgUp Ctrl-Right Ctrl-Down End Home Right Down Ctrl-Left Ctrl-Up ";
// The same keys as an xterm sends them.
constexpr const char* kRoundBytes =
    "\x1b[6~\x1b[5~\x1b[1;5C\x1b[1;5B\x1b[F\x1b[H\x1b[C\x1b[B\x1b[1;5D\x1b[1;5A";

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WriteMatrix(const std::string& file, int languages) {
  const auto n = static_cast<std::int16_t>(languages);
  PercentageMatrix matrix(n, n, "% (cognates per hundred)");
  LanguageNames names;
  for (int i = 1; i <= languages; ++i) {
    names[i] = "Language number " + std::to_string(i);
    for (int j = 1; j < i; ++j)
      matrix.Cell(i, j) = static_cast<std::int16_t>((i * 7 + j * 13) % 101);
  }
  WriteTriangular(AtOnce(), matrix, names, file, LayoutOfWidth(4));
}

// The whole editor, keys from the script.
double ScriptedRun(int& frames) {
  ScriptedTerminal terminal;
  std::string keys;
  for (int r = 0; r < kRounds; ++r) keys += kRound;
  AddKeys(terminal, keys + "Alt-x");
  const auto start = std::chrono::steady_clock::now();
  std::ostringstream out;
  Console console{out, terminal};
  RunFenked({"bench"}, MachineWith(), console);
  const double seconds = Since(start);
  frames = terminal.frames;
  return seconds;
}

// The whole editor on the terminal backend, keys typed into a pty.
double PtyRun(long& bytes) {
  Pty pty;
  pty.Drain();
  VtTerminal terminal(pty.Slave(), pty.Slave(), "xterm-256color");
  std::string keys;
  for (int r = 0; r < kRounds; ++r) keys += kRoundBytes;
  const auto start = std::chrono::steady_clock::now();
  // Alt-X is Esc and x; on a busy machine the x can come more than the lone
  // Esc's wait after the Esc, which then stands alone, so Alt-X is typed
  // again until the editor has ended.
  std::atomic<bool> ended{false};
  std::thread typist([&] {
    pty.Type(keys);
    while (!ended) {
      pty.Type("\x1bx");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  std::ostringstream out;
  Console console{out, terminal};
  RunFenked({"bench"}, MachineWith(), console);
  const double seconds = Since(start);
  ended = true;
  typist.join();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  bytes = pty.DrainedBytes();
  return seconds;
}

// Full redraws of the matrix screen at blocks all over the matrix, each
// timed on its own.
// openSeconds: the matrix read and its first screen drawn.
// percentileMs: the 99th percentile, which a machine's other work disturbs
// less than the slowest.
void Redraws(const std::string& name, int languages, double& meanMs, double& slowestMs,
             double& openSeconds, double& percentileMs) {
  ScriptedTerminal terminal;
  TextScreen screen(terminal);
  InitScreen(screen);
  KeyConfig keys;
  EditorState state(AtOnce(), screen, keys);
  const auto opening = std::chrono::steady_clock::now();
  OpenMatrix(state, "", name, ".PC");
  InitView(state);
  DrawScreen(state, 1, 2);
  openSeconds = Since(opening);
  double total = 0;
  slowestMs = 0;
  std::vector<double> times;
  for (int k = 0; k < kRedraws; ++k) {
    state.row = static_cast<std::int16_t>(2 + (k * 37) % (languages - 1));
    state.column = static_cast<std::int16_t>(1 + (k * 53) % (state.row - 1));
    const auto start = std::chrono::steady_clock::now();
    ScrollTo(state);
    const double ms = Since(start) * 1000;
    total += ms;
    slowestMs = std::max(slowestMs, ms);
    times.push_back(ms);
  }
  meanMs = total / kRedraws;
  std::sort(times.begin(), times.end());
  percentileMs = times[times.size() * 99 / 100];
}

}  // namespace

int main() {
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "editor-bench";
  std::filesystem::create_directories(work);
  std::filesystem::current_path(work);
  WriteMatrix("BENCH.PC", kLanguages);

  int frames = 0;
  const double scripted = ScriptedRun(frames);
  long bytes = 0;
  const double pty = PtyRun(bytes);
  double meanMs = 0;
  double slowestMs = 0;
  double openSeconds = 0;
  double percentileMs = 0;
  Redraws("BENCH", kLanguages, meanMs, slowestMs, openSeconds, percentileMs);
  WriteMatrix("LARGE.PC", kLargest);
  double largeMeanMs = 0;
  double largeSlowestMs = 0;
  double largeOpenSeconds = 0;
  double largePercentileMs = 0;
  Redraws("LARGE", kLargest, largeMeanMs, largeSlowestMs, largeOpenSeconds, largePercentileMs);
  std::filesystem::current_path(work.parent_path());
  std::filesystem::remove_all(work);

  const int keys = kRounds * 10 + 1;
  std::printf(
      "editor: %d languages, %d keys (PgDn, PgUp, Ctrl-arrows, End, Home, arrows), then Alt-X\n",
      kLanguages, keys);
  std::printf("  scripted terminal:  %.3f s, %.3f ms a key, %d frames\n", scripted,
              scripted * 1000 / keys, frames);
  std::printf("  terminal into a pty: %.3f s, %.3f ms a key, %.0f bytes a key\n", pty,
              pty * 1000 / keys, static_cast<double>(bytes) / keys);
  std::printf("  full redraw (ScrollTo): %.3f ms on average, %.3f ms the slowest of %d\n", meanMs,
              slowestMs, kRedraws);
  const bool ok = slowestMs < kRedrawTargetMs && pty * 1000 / keys < kRedrawTargetMs;
  std::printf("%s: a full redraw after a key under %.0f ms\n", ok ? "ok" : "TOO SLOW",
              kRedrawTargetMs);
  std::printf("editor: %d languages\n", kLargest);
  std::printf("  opened and drawn: %.3f s\n", largeOpenSeconds);
  std::printf(
      "  full redraw (ScrollTo): %.3f ms on average, %.3f ms the 99th percentile, %.3f ms the slowest of %d\n",
      largeMeanMs, largePercentileMs, largeSlowestMs, kRedraws);
  const bool largeOk = largeOpenSeconds < kOpenTargetS && largePercentileMs < kLargeRedrawTargetMs;
  std::printf("%s: opened in under %.0f s, a full redraw under %.0f ms (99th percentile)\n",
              largeOk ? "ok" : "TOO SLOW", kOpenTargetS, kLargeRedrawTargetMs);
  return ok && largeOk ? 0 : 1;
}
