/*
 * Runs a real terminal through termios settings and VT escapes. Open switches to raw mode and the
 * second screen, Show sends the difference between the last grid and the new one, and Close undoes
 * both and prints the last grid as plain lines. Keys go from ReadBytes into a decoder, from which
 * NextKey and KeyWaiting take them, also without an open screen. Signal handlers share file-level
 * state with the class: one group gives the terminal back before the program ends, the other just
 * marks a resize for later.
 */
#include "platform/vt_terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "platform/io_error.h"
#include "platform/machine_figures.h"
#include "platform/plain_text.h"

namespace {

// What a signal handler needs to give the terminal back: set while the
// terminal's settings are changed, read only by async-signal-safe code.
struct Emergency {
  // Gate for the whole record: the other fields count only while this is 1.
  volatile sig_atomic_t active = 0;
  int inputFd = -1;
  int outputFd = -1;
  termios saved{};
  char restore[64] = {};
  // Stays 0 while just the key settings are changed; then there is no screen to leave and nothing
  // is written.
  std::size_t restoreLength = 0;
};

// One record for the process, so one terminal at a time may have its settings changed.
Emergency emergency;
volatile sig_atomic_t resized = 0;       // the frame must be drawn at the new size
volatile sig_atomic_t resizeNotice = 0;  // the program has not been told of it
// An atexit registration cannot be withdrawn, so this is not reset; OnExit does nothing while
// emergency.active is 0.
bool atExitRegistered = false;

// previousActions runs parallel to this list, and the loops over both count to 3.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[3];
struct sigaction previousResize;

// Runs inside signal handlers, hence plain write and tcsetattr and no allocation. Clearing the
// flag first makes a second call, such as OnExit after a handler, do nothing.
void GiveBackNow() {
  if (!emergency.active) return;
  emergency.active = 0;
  if (emergency.restoreLength > 0) {
    [[maybe_unused]] ssize_t ignored =
        ::write(emergency.outputFd, emergency.restore, emergency.restoreLength);
  }
  ::tcsetattr(emergency.inputFd, TCSANOW, &emergency.saved);
}

void OnEndingSignal(int signalNumber) {
  GiveBackNow();
  // The signal is blocked while this runs: raised again, it ends the program
  // with the default action as soon as the handler returns.
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

// Sets flags and no more, since drawing is not possible in a handler. Show clears the first,
// NextKey the second.
void OnResize(int) {
  resized = 1;
  resizeNotice = 1;
}

void OnExit() { GiveBackNow(); }

void InstallEndingHandlers() {
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
    // A signal the program was started to ignore (nohup) stays ignored.
    if (previousActions[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &action, nullptr);
  }
  if (!atExitRegistered) {
    std::atexit(OnExit);
    atExitRegistered = true;
  }
}

// Needs the actions that InstallEndingHandlers saved, so it may run only after it.
void RemoveEndingHandlers() {
  for (int i = 0; i < 3; ++i) ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
}

bool IsLinuxConsole(std::string_view term) { return term == "linux" || term.starts_with("linux-"); }

}  // namespace

// Gives 0 for no usable screen, 7 for monochrome and 3 for colour. "vt220" gives 7, but a name
// like "vte" gives 3, as a digit must follow "vt"; the length test comes first so that term[2]
// exists.
std::uint8_t VideoModeFor(bool inputIsTerminal, bool outputIsTerminal, std::string_view term) {
  if (!inputIsTerminal || !outputIsTerminal || term.empty() || term == "dumb") return 0;
  const bool vtNumbered = term.size() > 2 && term.starts_with("vt") && IsDigit(term[2]);
  if (vtNumbered || term.ends_with("-mono") || term.ends_with("-m")) return 7;
  return 3;
}

VtTerminal::VtTerminal() : VtTerminal(STDIN_FILENO, STDOUT_FILENO, [] {
    const char* term = std::getenv("TERM");
    return std::string(term != nullptr ? term : "");
  }()) {}

VtTerminal::VtTerminal(int inputFd, int outputFd, std::string term)
    : in_(inputFd), out_(outputFd), term_(std::move(term)) {}

// An open screen is closed with its last frame left as text. GiveBack then serves the case where
// only TakeKeys changed the settings; after Close it finds nothing to do.
VtTerminal::~VtTerminal() {
  if (open_) Close(shown_);
  GiveBack();
}

TerminalFacts VtTerminal::Probe() {
  TerminalFacts facts;
  facts.videoMode = VideoModeFor(::isatty(in_) == 1, ::isatty(out_) == 1, term_);
  winsize size{};
  // A terminal may report a size of 0; the defaults in facts then stand.
  if (::ioctl(out_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    facts.rows = size.ws_row;
    facts.columns = size.ws_col;
  }
  // A terminal does not tell its cursor's shape: it starts as the PC's does.
  facts.cursorShape = facts.videoMode == 7 ? 0xCB : 0x76;
  return facts;
}

// cout and stdio hold text back, while frames go straight to the descriptor. Flushing first keeps
// the output in order.
void VtTerminal::FlushConsole() {
  if (out_ == STDOUT_FILENO) {
    std::cout.flush();
    std::fflush(stdout);
  }
}

void VtTerminal::SetMode(const termios& mode) {
  // Only the first change saves the settings. When Open follows TakeKeys, saved_ still holds what
  // the user had, not the key mode.
  if (!modified_) {
    if (::tcgetattr(in_, &saved_) != 0) return;
    modified_ = true;
    emergency.inputFd = in_;
    emergency.outputFd = out_;
    emergency.saved = saved_;
    emergency.restoreLength = 0;
    // Set after the fields above are filled, and before the settings change below, so a handler
    // finds a complete record.
    emergency.active = 1;
    InstallEndingHandlers();
  }
  ::tcsetattr(in_, TCSADRAIN, &mode);
}

// Clears modified_ at the end, so a later SetMode saves the settings afresh.
void VtTerminal::GiveBack() {
  if (!modified_) return;
  emergency.active = 0;
  ::tcsetattr(in_, TCSADRAIN, &saved_);
  RemoveEndingHandlers();
  modified_ = false;
}

// Makes single keys readable without waiting for Enter. Signals and output processing stay on, so
// plain text still prints normally. Input from a pipe or file is left alone.
void VtTerminal::TakeKeys() {
  if (modified_ || ::isatty(in_) != 1) return;
  termios mode{};
  if (::tcgetattr(in_, &mode) != 0) return;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  SetMode(mode);
}

void VtTerminal::Open() {
  if (open_) return;
  // A signal handler gives the terminal back from a buffer of fixed size: the
  // sequence that does it must fit, which is checked before anything changes.
  const std::string restore = RestoreSequence(IsLinuxConsole(term_));
  if (restore.size() > sizeof emergency.restore) {
    std::fprintf(stderr, "internal error: a restore sequence of %zu bytes\n", restore.size());
    std::abort();
  }
  FlushConsole();
  termios mode{};
  // With the key mode already on, raw mode is still derived from the original settings.
  if (modified_) {
    mode = saved_;
  } else if (::tcgetattr(in_, &mode) != 0) {
    return;
  }
  // Raw: bytes as they come, no echo, no output processing. Ctrl-C keeps its
  // signal; Ctrl-Z, Ctrl-\ and Ctrl-S become keys like the others.
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  // From here on a line feed no longer returns to column 1; frames place every row by escape
  // instead.
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  mode.c_lflag |= ISIG;
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  mode.c_cc[VSUSP] = _POSIX_VDISABLE;
  mode.c_cc[VQUIT] = _POSIX_VDISABLE;
  SetMode(mode);

  setup_.linuxConsole = IsLinuxConsole(term_);
  setup_.colours = VideoModeFor(true, true, term_) != 7;
  // Comes after SetMode, which resets the length to 0 on a first change. The bytes are copied
  // before the length is set, so a handler cannot write an unfilled buffer.
  std::memcpy(emergency.restore, restore.data(), restore.size());
  emergency.restoreLength = restore.size();

  struct sigaction action {};
  action.sa_handler = OnResize;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGWINCH, &action, &previousResize);
  resized = 0;
  resizeNotice = 0;

  ReadSize();
  open_ = true;
  lost_ = false;
  // Nothing is known of the new screen, so the first Show draws all of it.
  setup_.full = true;
  shown_ = CellGrid(0);
  // Second screen on, line wrap off, so that a character in the last column does not push the
  // cursor to the next row. RestoreSequence reverses both.
  WriteAll("\x1b[?1049h\x1b[?7l");
}

void VtTerminal::ReadSize() {
  winsize size{};
  if (::ioctl(out_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    setup_.rows = size.ws_row;
    setup_.columns = size.ws_col;
  }
}

void VtTerminal::Show(const CellGrid& grid, const Cursor& cursor) {
  if (!open_ || lost_) return;
  if (resized) {
    // Cleared before the size is read: a resize arriving in between sets it again and is handled
    // by the next Show.
    resized = 0;
    ReadSize();
    setup_.full = true;
  }
  const std::string frame = DrawFrame(shown_, shownCursor_, grid, cursor, setup_);
  setup_.full = false;
  shown_ = grid;
  shownCursor_ = cursor;
  if (!frame.empty()) WriteAll(frame);
}

void VtTerminal::Repaint() {
  // Copies, because Show compares its arguments with shown_ and shownCursor_ and then assigns to
  // these. Setting resized makes it read the size and redraw everything.
  const CellGrid grid = shown_;
  const Cursor cursor = shownCursor_;
  resized = 1;
  Show(grid, cursor);
}

void VtTerminal::Close(const CellGrid& grid) {
  if (!open_) return;
  WriteAll(RestoreSequence(setup_.linuxConsole));
  open_ = false;
  ::sigaction(SIGWINCH, &previousResize, nullptr);
  // Must come before the plain lines: with output processing back on, each '\n' starts at column 1
  // again.
  GiveBack();
  // What the program left on its screen stays to be read: its rows down to
  // the last one that holds anything, as plain lines.
  std::string lines;
  for (int row = 1; row <= grid.LastUsedRow(); ++row) {
    lines += grid.ShownRowText(row);
    lines += '\n';
  }
  WriteConsole(lines);
  FlushConsole();
}

void VtTerminal::WriteAll(std::string_view bytes) {
  if (lost_) return;
  FlushConsole();
  // A write may take just part of the bytes; the rest goes in the next round. After EINTR or
  // EAGAIN the same bytes are tried again, and other errors set lost_, which silences later
  // frames.
  while (!bytes.empty()) {
    ++writeCalls_;
    const ssize_t written = ::write(out_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      lost_ = true;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// True means that the caller should look again: bytes came or a signal interrupted the wait. False
// means that time ran out or the input has ended, which ended_ tells apart.
bool VtTerminal::ReadBytes(int timeoutMs) {
  if (ended_) return false;
  pollfd request{in_, POLLIN, 0};
  const int ready = ::poll(&request, 1, timeoutMs);
  if (ready < 0) {
    if (errno != EINTR) ended_ = true;
    // A resize interrupts poll, so the screen is redrawn at once even while the program waits for
    // a key.
    if (open_ && resized) Repaint();
    return !ended_;
  }
  if (ready == 0) return false;
  unsigned char buffer[256];
  const ssize_t count = ::read(in_, buffer, sizeof buffer);
  if (count < 0) {
    if (errno != EINTR && errno != EAGAIN) ended_ = true;
    return !ended_;
  }
  // A read of 0 bytes after poll reported the descriptor ready is the end of input.
  if (count == 0) {
    ended_ = true;
    return false;
  }
  for (ssize_t i = 0; i < count; ++i) decoder_.Add(buffer[i]);
  return true;
}

bool VtTerminal::NextKey(Key& key, bool answerResize) {
  FlushConsole();
  if (!open_) TakeKeys();
  while (!decoder_.Next(key)) {
    // Reached only when no key is ready, so keys already typed come before the resize notice.
    if (answerResize && open_ && resizeNotice) {
      resizeNotice = 0;
      return false;
    }
    if (ended_) {
      if (!decoder_.Pending()) FailIo(kDiskReadError, "standard input");
      // No more bytes can come, so the waiting time is credited without sleeping, to let a started
      // sequence finish before the failure is reported.
      decoder_.Wait(kEscapeWaitMs);
      continue;
    }
    // Without a started sequence there is no reason to wake up: -1 waits without limit.
    const int timeout = decoder_.Pending() ? kEscapeWaitMs : -1;
    const std::int64_t start = SteadyMilliseconds();
    if (!ReadBytes(timeout) && !ended_) {
      decoder_.Wait(static_cast<int>(SteadyMilliseconds() - start));
    }
  }
  return true;
}

// With false a resize cannot end the wait, so the result of NextKey needs no check here.
Key VtTerminal::ReadKey() {
  Key key;
  NextKey(key, false);
  return key;
}

// False means that the size changed and no key was delivered.
bool VtTerminal::ReadKeyOrResize(Key& key) { return NextKey(key, true); }

bool VtTerminal::KeyWaiting() {
  FlushConsole();
  if (!open_) TakeKeys();
  if (decoder_.HasKey()) return true;
  // Takes what has arrived without waiting. The limit of 1024 rounds keeps a steady stream of
  // input from holding the program here.
  for (int i = 0; i < 1024 && ReadBytes(0); ++i) {
  }
  // A sequence under way is given its time to end.
  while (decoder_.Pending() && !decoder_.HasKey()) {
    const std::int64_t start = SteadyMilliseconds();
    if (!ReadBytes(kEscapeWaitMs)) {
      // After the end of input ReadBytes returns at once and the measured time would be about 0,
      // so the full wait is credited; otherwise this loop might not end.
      decoder_.Wait(ended_ ? kEscapeWaitMs : static_cast<int>(SteadyMilliseconds() - start));
    }
  }
  return decoder_.HasKey();
}

void VtTerminal::Tone(int, int milliseconds) {
  // A terminal's bell has no pitch.
  if (open_) {
    WriteAll("\a");
  } else {
    WriteConsole("\a");
    FlushConsole();
  }
  // The pause stands in for the length of the tone, so the program keeps its timing.
  Wait(milliseconds * 1000);
}

void VtTerminal::Wait(std::int32_t microseconds) {
  FlushConsole();
  if (microseconds <= 0) return;
  // 1500000 microseconds become 1 second and 500000000 nanoseconds.
  timespec remaining{microseconds / 1000000, static_cast<long>(microseconds % 1000000) * 1000};
  // nanosleep stores the time left, so after a signal the wait goes on instead of starting over.
  while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

// On standard output the text stays in cout's buffer until FlushConsole; on other descriptors it
// is written at once, and an error drops the rest.
void VtTerminal::WriteConsole(std::string_view text) {
  if (out_ == STDOUT_FILENO) {
    std::cout << text;
  } else if (!lost_) {
    while (!text.empty()) {
      const ssize_t written = ::write(out_, text.data(), text.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return;
      }
      text.remove_prefix(static_cast<std::size_t>(written));
    }
  }
}
