// A pseudo-terminal for the tests and benchmarks of the terminal backend:
// the program side (Slave), and the side of the window that shows it, whose
// output a test reads and into which it types keys.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

class Pty {
 public:
  explicit Pty(int rows = 25, int columns = 80) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) std::abort();
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) std::abort();
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(slave_, TIOCSWINSZ, &size);
  }
  ~Pty() {
    stop_ = true;
    if (drainer_.joinable()) drainer_.join();
    ::close(slave_);
    ::close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int Slave() const { return slave_; }

  // Everything the program side has written so far (waiting 50 ms for more).
  std::string Output() {
    std::string out;
    char buffer[4096];
    pollfd request{master_, POLLIN, 0};
    while (::poll(&request, 1, 50) > 0) {
      const ssize_t count = ::read(master_, buffer, sizeof buffer);
      if (count <= 0) break;
      out.append(buffer, static_cast<std::size_t>(count));
    }
    return out;
  }

  // The bytes a terminal sends for keys; blocks while the program has not
  // read the earlier ones.
  void Type(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t put = ::write(master_, bytes.data(), bytes.size());
      if (put <= 0) std::abort();
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
  }

  // The window takes a new size: the terminal's figures change, and the
  // program is told as a window tells the terminal's own process group.
  void Resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
    ::raise(SIGWINCH);
  }

  termios Mode() const {
    termios mode{};
    ::tcgetattr(slave_, &mode);
    return mode;
  }

  // For the benchmarks: from now on the window's side is read as fast as it
  // comes, on a thread of its own, and the bytes counted.
  void Drain() {
    drainer_ = std::thread([this] {
      char buffer[65536];
      pollfd request{master_, POLLIN, 0};
      while (!stop_) {
        if (::poll(&request, 1, 20) <= 0) continue;
        const ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count > 0) drained_ += count;
      }
    });
  }
  long DrainedBytes() const { return drained_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<long> drained_{0};
  std::thread drainer_;
};
