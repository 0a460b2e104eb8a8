// An Xvfb of a test's or a benchmark's own, on a free display number, kept as
// it is when a client leaves (-noreset), reached only through local sockets
// (-nolisten tcp) and stopped by its process id.
//
// Numbers are tried from one that depends on the process: other users'
// servers may hold low numbers, and their sockets need not be visible here
// except as abstract sockets, which clients try first. A number whose
// abstract socket is taken is passed over; a server that cannot listen ends
// at once, and the next number is tried.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace korvane::test {

class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer() { Stop(); }

  // Starts a server of the size ("1920x1080") on a number from `first` on;
  // false when none started.
  // A server that ends at once is tried again on the next number after a
  // pause that grows with each try: on a machine starting many servers at
  // the same moment a start can fail for a while, whatever the number.
  bool Start(const char* size, int first) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (attempt > 0) ::usleep(static_cast<useconds_t>(50000 * std::min(attempt, 10)));
      int number = first + static_cast<int>((getpid() * 7 + attempt * 13) % 3000);
      if (!AbstractSocketFree(number) || !StartOn(number, size)) continue;
      xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
      bool answers = !xcb_connection_has_error(connection);
      xcb_disconnect(connection);
      if (answers) return true;
      Stop();
    }
    return false;
  }

  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = 0;
    }
  }

  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  static bool AbstractSocketFree(int number) {
    int probe = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (probe < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    bool free = ::bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(probe);
    return free;
  }

  bool StartOn(int number, const char* size) {
    int pipe[2];
    if (::pipe(pipe) != 0) return false;
    std::string fd = std::to_string(pipe[1]);
    std::string display = ":" + std::to_string(number);
    std::string screen = std::string(size) + "x24";
    const char* argv[] = {"Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset",
                          "-screen", "0", screen.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
      ::close(pipe[0]);
      pid_ = 0;
      return false;
    }
    // Xvfb writes its display number once it listens.
    char written[16] = {};
    ssize_t got = ::read(pipe[0], written, sizeof written - 1);
    ::close(pipe[0]);
    if (got <= 0) {
      Stop();
      return false;
    }
    display_ = display;
    return true;
  }

  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace korvane::test
