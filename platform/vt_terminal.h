// The text screen on a real terminal (xterm and its kin, tmux, screen, the
// Linux console), through termios and VT/ANSI escapes.
//
// While the screen is up the terminal is in raw mode on its alternate screen
// with line wrap off; Ctrl-C still interrupts. Each Show sends the cells that
// changed since the last one in a single write. The terminal is given back
// (attributes, cursor, wrap, the ordinary screen, the termios settings) on
// every way out: Close, the destructor (so unwinding from an I/O error
// restores it before the error is reported), exit(), and SIGINT, SIGTERM or
// SIGHUP, after which the signal ends the program as it would have.
//
// Keys can be read while no screen is up too: the terminal then stops echoing
// and waits for single keys instead of lines, until Open or the destructor.
// When standard input is not a terminal its bytes are decoded all the same.
#pragma once

#include <termios.h>

#include <string>

#include "platform/terminal.h"
#include "platform/vt_frame.h"

// The video mode the suite sees: 3 when standard input and output are a
// terminal whose TERM is set and not "dumb", 7 when that terminal has no
// colours (the VT terminals, "*-mono", "*-m"), 0 otherwise.
std::uint8_t VideoModeFor(bool inputIsTerminal, bool outputIsTerminal, std::string_view term);

class VtTerminal : public Terminal {
 public:
  // Standard input and output, TERM from the environment.
  VtTerminal();
  VtTerminal(int inputFd, int outputFd, std::string term);
  ~VtTerminal() override;
  VtTerminal(const VtTerminal&) = delete;
  VtTerminal& operator=(const VtTerminal&) = delete;

  TerminalFacts Probe() override;
  void Open() override;
  void Show(const CellGrid& grid, const Cursor& cursor) override;
  void Close(const CellGrid& grid) override;
  Key ReadKey() override;
  bool KeyWaiting() override;
  bool ReadKeyOrResize(Key& key) override;
  void Tone(int hertz, int milliseconds) override;
  void Wait(std::int32_t microseconds) override;
  void WriteConsole(std::string_view text) override;

  // write(2) calls made for the screen so far: the frames and the escapes of
  // Open, Close and the tones.
  long WriteCalls() const { return writeCalls_; }

 private:
  void FlushConsole();
  void TakeKeys();
  // The next key; with answerResize, false at a size change not yet answered.
  bool NextKey(Key& key, bool answerResize);
  void SetMode(const termios& mode);
  void GiveBack();
  void ReadSize();
  void Repaint();
  bool ReadBytes(int timeoutMs);
  void WriteAll(std::string_view bytes);

  int in_;
  int out_;
  std::string term_;
  bool modified_ = false;  // saved_ holds the settings to give back
  termios saved_{};
  bool open_ = false;
  bool lost_ = false;      // the terminal stopped taking output
  bool ended_ = false;     // the input has ended
  FrameSetup setup_;
  CellGrid shown_{0};  // what the screen shows; nothing before Open
  Cursor shownCursor_;
  KeyDecoder decoder_;
  long writeCalls_ = 0;
};
