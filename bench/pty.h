// For the benchmarks: a pseudo-terminal of 80 x 25 whose other side is read
// as fast as it comes (the bytes counted), and into which keys can be typed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

struct Pty {
  int master = -1;
  int slave = -1;
  std::atomic<bool> stop{false};
  std::atomic<long> bytes{0};
  std::thread reader;

  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) std::abort();
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) std::abort();
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(slave, TIOCSWINSZ, &size);
    reader = std::thread([this] {
      char buffer[65536];
      pollfd request{master, POLLIN, 0};
      while (!stop) {
        if (::poll(&request, 1, 20) <= 0) continue;
        const ssize_t count = ::read(master, buffer, sizeof buffer);
        if (count > 0) bytes += count;
      }
    });
  }
  ~Pty() {
    stop = true;
    reader.join();
    ::close(slave);
    ::close(master);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // The bytes as a terminal sends them for keys (blocks while the program
  // has not read the earlier ones).
  void Type(const std::string& keys) const {
    std::size_t done = 0;
    while (done < keys.size()) {
      const ssize_t put = ::write(master, keys.data() + done, keys.size() - done);
      if (put <= 0) std::abort();
      done += static_cast<std::size_t>(put);
    }
  }
};
