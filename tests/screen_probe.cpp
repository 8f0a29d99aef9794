// A small full-screen program for the real-terminal test (built, not
// installed): it draws a framed window and a hot-key bar, asks a yes/no
// question, then shows each key it reads with its character and scan code,
// until Alt-X. It leaves the list of keys as its closing lines.
//
//   screen_probe         the run above
//   screen_probe fail    after the question, opens a file that is missing: the
//                        I/O error report must find the terminal given back
#include <cstdio>
#include <string>
#include <vector>

#include "common/text_screen.h"
#include "platform/program.h"
#include "platform/text_file.h"

namespace {

constexpr int kKeyRows = 10;
constexpr int kKeysPerLine = 10;

std::string PairText(const Key& key) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X %02X", key.character, key.scanCode);
  return text;
}

int RunProbe(const Arguments& arguments, const Machine& /*machine*/, Console& console) {
  TextScreen screen(console.terminal);
  InitScreen(screen);
  screen.textAttr = screen.normalAttr;
  SetCursorShape(screen, screen.cursorHidden);

  Window keys;
  InitWindow(keys, 5, 10, kKeyRows, 40, screen.boxAttr, kDoubleFrame, ' ');
  {
    DeferDrawing frame(screen);
    ClearScreen(screen);
    WriteLine(screen, "Screen probe");
    WriteHot(screen, screen.screenRows, 1, screen.normalAttr, screen.hotKeyAttr,
             "~ Alt-X ~ Exit  ~ Esc ~ a key like any other ");
    OpenWindow(screen, keys);
    WriteAt(screen, 4, 12, screen.highlightAttr, " Keys read ");
  }

  const bool yes = AskYesNo(screen, "Show keys? ", screen.normalAttr, 'y', 'n');
  GotoRC(screen, 2, 1);
  WriteText(screen, yes ? "Answer: yes" : "Answer: no");
  if (!arguments.empty() && arguments[0] == "fail") TextReader missing("NOSUCH.TXT");

  std::vector<Key> read;
  while (true) {
    const Key key = GetKey(screen);
    read.push_back(key);
    DeferDrawing frame(screen);
    // The window shows the last keys, one a line, the newest at the bottom.
    keys.line = keys.top;
    const std::size_t first = read.size() > kKeyRows ? read.size() - kKeyRows : 0;
    for (std::size_t i = first; i < read.size(); ++i) {
      const std::string line = "Key " + std::to_string(i + 1) + ": " + PairText(read[i]);
      WindowLine(screen, keys, kKeepAttr, line + std::string(38 - line.size(), ' '));
    }
    if (key == Key{0x00, 0x2D}) break;
  }

  SetCursorShape(screen, screen.cursorAtStart);
  screen.textAttr = 0x07;
  ClearScreen(screen);
  WriteLine(screen, yes ? "Answer: yes" : "Answer: no");
  std::string line = "Keys:";
  for (std::size_t i = 0; i < read.size(); ++i) {
    line += ' ' + PairText(read[i]) + ',';
    if ((i + 1) % kKeysPerLine == 0 || i + 1 == read.size()) {
      WriteLine(screen, line);
      line = "Keys:";
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return ProgramMain(argc, argv, RunProbe); }
