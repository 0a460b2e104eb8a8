// korweb serving korworld's orders world on a free loopback port, started as
// a program for one test and stopped with it (korscope's and the viewer
// control's tests); copies of the sample world under other names; the
// answer to the sample world's log-in; a port that never answers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/user/modal_responder.h"
#include "resources/sharedres/winext_services.h"

extern char** environ;

namespace korscope_test {

inline std::string Bin() { return std::string(KORVANE_BINARY_DIR) + "/bin/"; }

// The sample world (korworld orders) written once for the whole test
// program and removed when it ends. unixODBC reads the paths ODBCSYSINI and
// ODBCINI name once per process, so every test that reaches the sample's
// data sources in process must use this one sample; each call points the
// two variables at it again. Empty when korworld failed.
class ProcessSample {
 public:
  static std::string Path() {
    static ProcessSample sample;
    if (!sample.m_path.empty()) {
      setenv("ODBCSYSINI", (sample.m_path + "/odbc").c_str(), 1);
      setenv("ODBCINI", (sample.m_path + "/odbc/odbc.ini").c_str(), 1);
    }
    return sample.m_path;
  }

 private:
  ProcessSample() {
    // Not under the temporary folder: that is each test's own, removed after it.
    const std::string base = std::string(KORVANE_BINARY_DIR) + "/test-home";
    std::error_code failed;
    std::filesystem::create_directories(base, failed);
    std::string pattern = base + "/korvane-sample-XXXXXX";
    if (failed || mkdtemp(pattern.data()) == nullptr) return;
    m_folder = pattern;
    const std::string sample = m_folder + "/sample";
    if (std::system((Bin() + "korworld orders '" + sample + "' >/dev/null").c_str()) == 0) m_path = sample;
  }
  ~ProcessSample() {
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  std::string m_folder;
  std::string m_path;
};

// A copy of the sample world (in `worlds`, the sample's "w" folder with its
// final "/") under another name: its file and its folder of parts, the
// parts of the world's own name renamed; false when a copy failed.
inline bool CopySampleWorld(const std::string& worlds, const std::string& name) {
  std::error_code failed;
  std::filesystem::copy_file(worlds + "demo.kor", worlds + name + ".kor",
                             std::filesystem::copy_options::overwrite_existing, failed);
  if (!failed) std::filesystem::create_directories(worlds + name, failed);
  for (const auto& part : std::filesystem::directory_iterator(worlds + "demo")) {
    std::string file = part.path().filename().string();
    if (file.rfind("demo.", 0) == 0) file.replace(0, 4, name);
    if (!failed)
      std::filesystem::copy_file(part.path(), worlds + name + "/" + file,
                                 std::filesystem::copy_options::overwrite_existing, failed);
  }
  return !failed;
}

// A loopback port that takes connections and never answers.
class SilentPort {
 public:
  SilentPort() {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(m_socket, 4) == 0 &&
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      m_port = ntohs(address.sin_port);
  }
  ~SilentPort() { ::close(m_socket); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  int Port() const { return m_port; }

 private:
  int m_socket = -1;
  int m_port = 0;
};

// Logs in to a world that asks, as the sample world does (its SQLite
// database takes any user); every other box and dialog is left to its
// default, or on a screen to the person.
class LoginAnswer : public korvane::ModalResponder {
 public:
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    if (query.templateId != IDD_WORLD_LOGIN) return std::nullopt;
    return korvane::DialogAnswer{{}, IDOK};
  }
};

inline std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// korweb on the sample world made in `demo` (korworld orders), or on any
// folder of worlds in `demo`/worlds, on the port given or a free one; with
// logRequests its log has a line per request (a new korweb's log follows
// the last one's). `environment` holds assignments put before the program
// (its worlds' ODBC files, say).
class LoopbackKorweb {
 public:
  explicit LoopbackKorweb(const std::string& demo, bool logRequests = false, int port = 0,
                          const std::string& environment = "")
      : m_log(demo + "/korweb.log") {
    const std::string worlds = demo + "/worlds";
    const std::string command = "exec " + (environment.empty() ? std::string() : "env " + environment + " ") + Bin() +
                                "korweb --worlds " + worlds + " --listen 127.0.0.1:" +
                                std::to_string(port) + (logRequests ? " --log-requests" : "") + " 2>>" + m_log;
    m_skip = FileText(m_log).size();
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&m_pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) m_pid = 0;
    for (int i = 0; i < 300 && m_pid != 0 && m_origin.empty(); ++i) {
      const std::string log = FileText(m_log).substr(m_skip);
      const size_t at = log.find(" on http://127.0.0.1:");
      const size_t end = at == std::string::npos ? at : log.find('/', at + 20);
      if (end != std::string::npos) m_origin = log.substr(at + 4, end - at - 4);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~LoopbackKorweb() {
    if (m_pid == 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
  // "http://127.0.0.1:PORT", empty when korweb did not start.
  const std::string& Origin() const { return m_origin; }
  std::string Log() const { return FileText(m_log); }

 private:
  std::string m_log;
  size_t m_skip = 0;
  pid_t m_pid = 0;
  std::string m_origin;
};

}  // namespace korscope_test
