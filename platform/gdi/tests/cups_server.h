// A CUPS server of one test: cupsd in the foreground with its configuration,
// spool, logs and programs in a new temporary folder, listening only on a
// socket there, with one raw queue, "Raw" (the default), whose device writes
// each job's file to Captured(). CUPS_SERVER names the socket while the object
// lives; the server is stopped by its process id and the folder removed when
// it goes. cupsd must run as root here, and runs its device programs as "lp".
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace korvane::test {

class CupsServer {
 public:
  static constexpr const char* kDaemon = "/usr/sbin/cupsd";
  static constexpr const char* kExecHelper = "/usr/lib/cups/daemon/cups-exec";
  static constexpr const char* kQueue = "Raw";

  CupsServer() = default;
  ~CupsServer() { Stop(); }
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // Why a test cannot have a server on this machine; empty when it can.
  static std::string Unavailable() {
    if (!std::filesystem::exists(kDaemon) || !std::filesystem::exists(kExecHelper)) return "cupsd is not installed";
    if (geteuid() != 0) return "a private cupsd runs only as root here";
    return {};
  }

  // Lays out the folder, starts cupsd and waits until its socket answers;
  // false with the reason in Error() when any step fails.
  bool Start() {
    if (std::string reason = Unavailable(); !reason.empty()) return Fail(reason);
    char folder[] = "/tmp/korvane-cups-XXXXXX";
    if (mkdtemp(folder) == nullptr) return Fail("no temporary folder");
    m_folder = folder;
    // The device program runs as lp: it must reach the folder and write the capture.
    chmod(folder, 0755);
    namespace fs = std::filesystem;
    std::error_code failed;
    for (const char* sub : {"bin/daemon", "bin/backend", "spool", "cache", "state", "tmp", "out"})
      fs::create_directories(m_folder + "/" + sub, failed);
    if (failed) return Fail("the server's folders could not be made");
    chmod((m_folder + "/out").c_str(), 0777);
    fs::create_symlink(kExecHelper, m_folder + "/bin/daemon/cups-exec", failed);
    if (failed) return Fail("cups-exec could not be linked");
    // A device program that copies the job's file (or its input) to the path
    // after "capture:", through a temporary name so that a reader sees it whole.
    const std::string backend = m_folder + "/bin/backend/capture";
    std::ofstream(backend) << "#!/bin/sh\n"
                              "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
                              "out=${DEVICE_URI#capture:}\n"
                              "if [ $# -ge 6 ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
                              "mv \"$out.part\" \"$out\"\n";
    chmod(backend.c_str(), 0755);
    std::ofstream(m_folder + "/cupsd.conf") << "Listen " << Socket() << "\n"
                                            << "WebInterface No\nBrowsing No\nLogLevel warn\n"
                                               "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                               "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n"
                                               "</Policy>\n";
    std::ofstream(m_folder + "/cups-files.conf")
        << "ServerRoot " << m_folder << "\nRequestRoot " << m_folder << "/spool\nCacheDir " << m_folder
        << "/cache\nStateDir " << m_folder << "/state\nTempDir " << m_folder << "/tmp\nErrorLog " << m_folder
        << "/error_log\nAccessLog " << m_folder << "/access_log\nPageLog " << m_folder
        << "/page_log\nUser lp\nGroup lp\nSystemGroup root\nFileDevice Yes\nServerBin " << m_folder << "/bin\n";
    std::ofstream(m_folder + "/printers.conf") << "<DefaultPrinter " << kQueue << ">\nDeviceURI capture:"
                                               << Captured() << "\nState Idle\nAccepting Yes\n</DefaultPrinter>\n";
    m_pid = Spawn();
    if (m_pid <= 0) return Fail("cupsd did not start");
    if (!WaitReady()) return Fail("cupsd did not answer: " + ReadFile(m_folder + "/error_log"));
    if (const char* previous = std::getenv("CUPS_SERVER")) m_previousServer = previous;
    setenv("CUPS_SERVER", Socket().c_str(), 1);
    return true;
  }

  // Stops the server by its process id, gives CUPS_SERVER back and removes
  // the folder.
  void Stop() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      int status = 0;
      waitpid(m_pid, &status, 0);
      m_pid = -1;
      if (m_previousServer) {
        setenv("CUPS_SERVER", m_previousServer->c_str(), 1);
      } else {
        unsetenv("CUPS_SERVER");
      }
      m_previousServer.reset();
    }
    if (!m_folder.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(m_folder, ignored);
      m_folder.clear();
    }
  }

  std::string Socket() const { return m_folder + "/cups.sock"; }
  // The file the queue's device writes each job to.
  std::string Captured() const { return m_folder + "/out/captured"; }
  // The captured file's bytes once a job has reached the device; empty when
  // none does within a minute.
  std::string WaitForCapture() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::filesystem::exists(Captured())) return ReadFile(Captured());
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }
  const std::string& Error() const { return m_error; }

 private:
  bool Fail(const std::string& reason) {
    m_error = reason;
    return false;
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  pid_t Spawn() const {
    const std::string config = m_folder + "/cupsd.conf";
    const std::string files = m_folder + "/cups-files.conf";
    const std::string log = m_folder + "/daemon.log";
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
      close(out);
    }
    unsetenv("CUPS_SERVER");
    execl(kDaemon, kDaemon, "-f", "-c", config.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  bool WaitReady() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = Socket();
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) return false;
      const int s = socket(AF_UNIX, SOCK_STREAM, 0);
      const bool answered = s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      if (s >= 0) close(s);
      if (answered) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::string m_folder;
  pid_t m_pid = -1;
  std::optional<std::string> m_previousServer;
  std::string m_error;
};

}  // namespace korvane::test
