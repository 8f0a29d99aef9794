/*
 * Runs a VtTerminal against the slave side of a pseudo-terminal, while the test plays the user and
 * the screen: Type supplies keys, Resize changes the window, and Output and Mode show the bytes
 * sent and the termios settings. The usual path is Open, then Show or key reads, then Close. The
 * settings recorded before the VtTerminal is built are the measure for whether the terminal was
 * given back. Pipes stand in where input must not be a terminal or must come to an end, and a
 * forked child where a signal must end the process.
 */
#include "platform/vt_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/io_error.h"
#include "tests/support/io_failure.h"
#include "tests/support/pty.h"

namespace {

// Compares the fields one by one, since padding bytes in the structs could make equal settings
// look different.
bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Filling every cell alike lets a test make all cells change between two frames, or none.
CellGrid Filled(char32_t character, std::uint8_t attribute) {
  CellGrid grid;
  for (int n = 0; n < grid.CellCount(); ++n) grid.SetCell(n, {character, attribute});
  return grid;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

TEST(VideoModeFor, TerminalsAndWhatIsNoTerminal) {
  EXPECT_EQ(VideoModeFor(true, true, "xterm-256color"), 3);
  EXPECT_EQ(VideoModeFor(true, true, "tmux-256color"), 3);
  EXPECT_EQ(VideoModeFor(true, true, "linux"), 3);
  // This name begins with "vt" but has colours, so that prefix alone must not select mode 7.
  EXPECT_EQ(VideoModeFor(true, true, "vte-256color"), 3);
  EXPECT_EQ(VideoModeFor(true, true, "vt100"), 7);
  EXPECT_EQ(VideoModeFor(true, true, "xterm-mono"), 7);
  EXPECT_EQ(VideoModeFor(true, true, "dumb"), 0);
  EXPECT_EQ(VideoModeFor(true, true, ""), 0);
  // One side that is no terminal is enough for mode 0, whatever TERM says.
  EXPECT_EQ(VideoModeFor(false, true, "xterm"), 0);
  EXPECT_EQ(VideoModeFor(true, false, "xterm"), 0);
}

TEST(VtTerminal, ProbeReadsTheSizeAndTouchesNothing) {
  Pty pty(30, 100);
  const termios before = pty.Mode();
  VtTerminal terminal(pty.Slave(), pty.Slave(), "xterm");
  const TerminalFacts facts = terminal.Probe();
  EXPECT_EQ(facts.videoMode, 3);
  EXPECT_EQ(facts.rows, 30);
  EXPECT_EQ(facts.columns, 100);
  EXPECT_EQ(facts.cursorShape, 0x76);
  // Nothing may be sent here, so the size cannot have been asked for with an escape sequence.
  EXPECT_EQ(pty.Output(), "");
  EXPECT_TRUE(SameMode(before, pty.Mode()));

  // A pipe as input gives mode 0 even though the output is still a terminal.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  VtTerminal piped(pipeFds[0], pty.Slave(), "xterm");
  EXPECT_EQ(piped.Probe().videoMode, 0);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

// The inner block makes the destructor run before the last check. Close has restored the settings
// by then, and the destructor must leave them so.
TEST(VtTerminal, OpenShowCloseSendsOneWriteAFrameAndGivesTheTerminalBack) {
  Pty pty;
  const termios before = pty.Mode();
  {
    VtTerminal terminal(pty.Slave(), pty.Slave(), "xterm");
    terminal.Open();
    EXPECT_FALSE(SameMode(before, pty.Mode()));
    EXPECT_EQ(pty.Mode().c_lflag & (ICANON | ECHO), 0u);
    EXPECT_TRUE(Contains(pty.Output(), "\x1b[?1049h\x1b[?7l"));

    const Cursor cursor{1, 1, 0x76};
    // Open's own escapes are in the count too, so it is taken anew before each Show and only the
    // difference is checked.
    long writes = terminal.WriteCalls();
    terminal.Show(Filled('A', 0x1E), cursor);
    EXPECT_EQ(terminal.WriteCalls(), writes + 1);
    const std::string first = pty.Output();
    // Escape positions count from 1, so this addresses the first column of row 25. The 80 letters
    // must follow one another with no escape between them, as their attribute is the same.
    EXPECT_TRUE(Contains(first, "\x1b[25;1H"));
    EXPECT_TRUE(Contains(first, std::string(80, 'A')));

    writes = terminal.WriteCalls();
    terminal.Show(Filled(0x2550, 0x4F), cursor);  // every cell changes
    EXPECT_EQ(terminal.WriteCalls(), writes + 1);
    // Attribute 0x4F is background 4 and foreground 15. Red is 4 in the PC attribute but 1 in the
    // ANSI order, hence 41, and bright white is 97. The leading 0 clears the attributes of the
    // cells before.
    EXPECT_TRUE(Contains(pty.Output(), "\x1b[0;97;41m\u2550\u2550"));
    writes = terminal.WriteCalls();
    terminal.Show(Filled(0x2550, 0x4F), cursor);  // nothing changes: nothing sent
    EXPECT_EQ(terminal.WriteCalls(), writes);

    CellGrid closing;
    closing.SetCell(0, {'B', 0x07});
    // The first cell of the third row. The second row stays blank, and the output below must keep
    // it as an empty line.
    closing.SetCell(2 * kGridColumns, {0x2554, 0x07});
    terminal.Close(closing);
    const std::string out = pty.Output();
    EXPECT_TRUE(Contains(out, "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l"));
    // The closing lines, after the terminal is back in its own mode (LF as CR LF).
    EXPECT_TRUE(Contains(out, "B\r\n\r\n\u2554\r\n")) << out;
    // Checked while the object still lives, so it is Close and not the destructor that has
    // restored the settings.
    EXPECT_TRUE(SameMode(before, pty.Mode()));
  }
  EXPECT_TRUE(SameMode(before, pty.Mode()));
}

TEST(VtTerminal, TheLinuxConsoleIsTakenOffTheSecondScreenToo) {
  // TERM=linux in a terminal emulator that has a second screen: the screen
  // is cleared as on the console, and the emulator leaves its second screen.
  Pty pty;
  VtTerminal terminal(pty.Slave(), pty.Slave(), "linux");
  terminal.Open();
  EXPECT_TRUE(Contains(pty.Output(), "\x1b[?1049h"));
  terminal.Close(CellGrid());
  // The order matters: clearing after the switch back would wipe the ordinary screen instead of
  // the second one.
  EXPECT_TRUE(Contains(pty.Output(), "\x1b[H\x1b[2J\x1b[?1049l"));
}

TEST(VtTerminal, ASizeChangeIsAnsweredBeforeTheNextKey) {
  Pty pty;
  VtTerminal terminal(pty.Slave(), pty.Slave(), "xterm");
  terminal.Open();
  pty.Resize(30, 100);
  pty.Type("a");
  Key key{};
  // The size change and the key are both pending. The change is answered first, with false, and
  // the key stays queued for the next call.
  EXPECT_FALSE(terminal.ReadKeyOrResize(key));
  EXPECT_EQ(terminal.Probe().rows, 30);
  EXPECT_EQ(terminal.Probe().columns, 100);
  ASSERT_TRUE(terminal.ReadKeyOrResize(key));
  EXPECT_EQ(key.character, 'a');
  // A plain read takes the key and leaves the size change to be answered.
  pty.Resize(20, 80);
  pty.Type("b");
  EXPECT_EQ(terminal.ReadKey().character, 'b');
  // The only key typed since the resize has been read, so false here comes from the size change
  // that ReadKey left pending.
  EXPECT_FALSE(terminal.ReadKeyOrResize(key));
  terminal.Close(CellGrid());
}

TEST(VtTerminal, KeysFromTheTerminalAndTheLoneEscape) {
  Pty pty;
  VtTerminal terminal(pty.Slave(), pty.Slave(), "xterm");
  terminal.Open();
  EXPECT_FALSE(terminal.KeyWaiting());
  // Parameter 5 stands for Ctrl and the final A for the up arrow. The six bytes must come out as
  // one key with character 0, and the "y" behind them as a key of its own.
  pty.Type("\x1b[1;5A" "y");
  EXPECT_TRUE(terminal.KeyWaiting());
  // KeyWaiting has only looked: the key it announced is still there to be read.
  EXPECT_EQ(terminal.ReadKey(), (Key{0x00, 0x8D}));
  EXPECT_EQ(terminal.ReadKey(), (Key{'y', 0x15}));

  // An escape byte may also begin a longer sequence, so it counts as the Escape key only after
  // kEscapeWaitMs without a further byte. The lower bound allows 5 ms of timer slack, and the
  // upper one shows that the wait ends by itself.
  pty.Type("\x1b");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(terminal.ReadKey(), (Key{0x1B, 0x01}));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(kEscapeWaitMs - 5));
  EXPECT_LT(waited, std::chrono::milliseconds(1000));
  terminal.Close(CellGrid());
}

TEST(VtTerminal, KeysWithoutAScreenStopTheEchoUntilTheEnd) {
  Pty pty;
  const termios before = pty.Mode();
  {
    VtTerminal terminal(pty.Slave(), pty.Slave(), "xterm");
    EXPECT_FALSE(terminal.KeyWaiting());
    // No line end follows, so a terminal still in line mode would not pass this key on.
    pty.Type("n");
    EXPECT_EQ(terminal.ReadKey(), (Key{'n', 0x31}));
    EXPECT_EQ(pty.Mode().c_lflag & (ICANON | ECHO), 0u);
    // With ISIG still set, Ctrl-C goes on raising SIGINT.
    EXPECT_NE(pty.Mode().c_lflag & ISIG, 0u);
  }
  // Neither Open nor Close was called, so the destructor alone has restored the settings.
  EXPECT_TRUE(SameMode(before, pty.Mode()));
}

TEST(VtTerminal, InputThatHasEndedIsAReadError) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // Once the write end is closed, the reader gets these two bytes and then the end of input.
  ASSERT_EQ(::write(pipeFds[1], "y\x1b", 2), 2);
  ::close(pipeFds[1]);
  Pty pty;
  VtTerminal terminal(pipeFds[0], pty.Slave(), "xterm");
  EXPECT_TRUE(terminal.KeyWaiting());
  EXPECT_EQ(terminal.ReadKey(), (Key{'y', 0x15}));
  // No byte can follow the escape any more, so it is delivered as a key and not lost with the end
  // of input.
  EXPECT_EQ(terminal.ReadKey(), (Key{0x1B, 0x01}));
  // At the end of input KeyWaiting answers false, while ReadKey fails, as it has no key to return.
  EXPECT_FALSE(terminal.KeyWaiting());
  EXPECT_EQ(IoFailureNumber([&] { terminal.ReadKey(); }), 100);
  ::close(pipeFds[0]);
}

TEST(VtTerminal, EndingSignalsGiveTheTerminalBackFirst) {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    Pty pty;
    const termios before = pty.Mode();
    // The signal has to end a process, so a child takes it. The parent keeps the Pty and can
    // examine output and settings afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      VtTerminal terminal(pty.Slave(), pty.Slave(), "xterm");
      terminal.Open();
      terminal.Show(Filled('Z', 0x0E), Cursor{1, 1, 0x01});
      ::raise(signalNumber);
      ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An ordinary exit would fail here: the signal must still end the child after the terminal is
    // restored.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    const std::string out = pty.Output();
    const std::string restore = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";
    // Without this check a shorter output would make the subtraction below wrap around.
    ASSERT_GE(out.size(), restore.size());
    // The restoring escapes must be the very last bytes, with nothing of the frame after them.
    EXPECT_EQ(out.substr(out.size() - restore.size()), restore);
    EXPECT_TRUE(SameMode(before, pty.Mode()));
  }
}
