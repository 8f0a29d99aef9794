// Redraws a full 80 x 25 screen 1000 times through the terminal backend into
// a pseudo-terminal whose other side is read as fast as it comes, and counts
// the time, the bytes and the write(2) calls per frame.
//
// Three cases: the backend alone with every cell changing and an attribute
// change at every cell (the worst frame), the backend with text in one
// attribute per row, and the screen library drawing whole rows with WriteAt
// inside one DeferDrawing per frame (the editor's redraw).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/text_screen.h"
#include "platform/vt_terminal.h"
#include "tests/support/pty.h"

namespace {

constexpr int kFrames = 1000;

struct Figures {
  double seconds = 0;
  double bytesPerFrame = 0;
  double writesPerFrame = 0;
};

void Report(const char* what, const Figures& f) {
  std::printf("%-44s %7.3f s  %6.1f us a frame  %7.0f bytes a frame  %.2f writes a frame\n", what,
              f.seconds, f.seconds * 1e6 / kFrames, f.bytesPerFrame, f.writesPerFrame);
}

CellGrid Worst(int frame) {
  // Letters, the box lines and the block of code page 437.
  static const char32_t kCharacters[] = {U'A', 0x2554, U'b', 0x2550, U'7', 0x2551, 0x25A0, U'%'};
  CellGrid grid;
  for (int n = 0; n < grid.CellCount(); ++n) {
    const int k = (frame + n) & 7;
    grid.SetCell(n, {kCharacters[k], static_cast<std::uint8_t>(0x10 * k + 0x0F - k)});
  }
  return grid;
}

CellGrid Text(int frame) {
  CellGrid grid;
  for (int n = 0; n < grid.CellCount(); ++n) {
    const int row = n / kGridColumns;
    grid.SetCell(n, {static_cast<char32_t>('a' + (frame + n) % 26),
                     static_cast<std::uint8_t>(row == 24 ? 0x7F : 0x0E)});
  }
  return grid;
}

// The backend alone: two grids shown by turns, so that every frame changes
// every cell.
Figures ShowByTurns(const CellGrid& first, const CellGrid& second) {
  const Cursor cursor{1, 1, 0x01};
  Pty pty;
  pty.Drain();
  Figures figures;
  VtTerminal terminal(pty.Slave(), pty.Slave(), "xterm-256color");
  terminal.Open();
  terminal.Show(second, cursor);  // the first, full frame is not counted
  const long writesBefore = terminal.WriteCalls();
  const long bytesBefore = pty.DrainedBytes();
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFrames; ++frame) terminal.Show(frame % 2 == 0 ? first : second, cursor);
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.writesPerFrame = static_cast<double>(terminal.WriteCalls() - writesBefore) / kFrames;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  figures.bytesPerFrame = static_cast<double>(pty.DrainedBytes() - bytesBefore) / kFrames;
  terminal.Close(CellGrid(0));
  return figures;
}

// The screen library: whole rows with WriteAt, one DeferDrawing a frame.
Figures RedrawThroughTheLibrary() {
  Pty pty;
  pty.Drain();
  Figures figures;
  VtTerminal terminal(pty.Slave(), pty.Slave(), "xterm-256color");
  TextScreen screen(terminal);
  InitScreen(screen);
  SetCursorShape(screen, screen.cursorHidden);
  const long writesBefore = terminal.WriteCalls();
  const long bytesBefore = pty.DrainedBytes();
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    DeferDrawing redraw(screen);
    for (int row = 1; row <= 25; ++row) {
      const std::string line(80, static_cast<char>('a' + (frame + row) % 26));
      WriteAt(screen, row, 1, row == 25 ? screen.hotKeyAttr : screen.normalAttr, line);
    }
  }
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.writesPerFrame = static_cast<double>(terminal.WriteCalls() - writesBefore) / kFrames;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  figures.bytesPerFrame = static_cast<double>(pty.DrainedBytes() - bytesBefore) / kFrames;
  ClearScreen(screen);
  return figures;
}

}  // namespace

int main() {
  const Figures worst = ShowByTurns(Worst(0), Worst(1));
  Report("backend, every cell and attribute changes", worst);
  const Figures text = ShowByTurns(Text(0), Text(1));
  Report("backend, text in one attribute a row", text);
  const Figures library = RedrawThroughTheLibrary();
  Report("library, 25 WriteAt rows in one DeferDrawing", library);

  const bool fast = worst.seconds < 0.5 && text.seconds < 0.5 && library.seconds < 0.5;
  const bool oneWrite = worst.writesPerFrame <= 1.0 && text.writesPerFrame <= 1.0 && library.writesPerFrame <= 1.0;
  std::printf("%s: %d full-screen frames in under 0.5 s each case; at most one write a frame: %s\n",
              fast && oneWrite ? "ok" : "FAIL", kFrames, oneWrite ? "yes" : "no");
  return fast && oneWrite ? 0 : 1;
}
