// korweb as a process of a test: on a free loopback port, serving (and,
// over https, taking published worlds into) a folder; the publisher "pub"
// with the password "letmein". Plain http serves the worlds folder given.
// Started by the constructor, stopped by its process id.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

extern char** environ;

namespace korbench_test {

class Korweb {
 public:
  // `environment`: assignments put before the program (its ODBC
  // configuration, say). `fileLimit`: the largest file the server may write
  // (a full disk; the signal of a write past it ignored), 0 for none.
  Korweb(const std::string& folder, const std::string& options, const std::string& plainWorlds = "",
         const std::string& environment = "", size_t fileLimit = 0) {
    const bool secure = plainWorlds.empty();
    const std::string cert = folder + "/cert.pem", key = folder + "/key.pem";
    const std::string publishers = folder + "/publishers";
    m_worlds = secure ? folder + "/worlds" : plainWorlds;
    std::filesystem::create_directories(m_worlds);
    if (std::system(("printf letmein | " + std::string(KORVANE_OUTPUT_DIR) + "/korweb --add-publisher " +
                     publishers + " pub >/dev/null 2>&1").c_str()) != 0 ||
        (secure && std::system(("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj "
                                "/CN=localhost -keyout " + key + " -out " + cert + " >/dev/null 2>&1").c_str()) != 0))
      return;
    m_log = folder + (secure ? "/korweb.log" : "/korweb-plain.log");
    // The log of a server before this one must not give its address.
    std::filesystem::remove(m_log);
    const std::string command = (fileLimit == 0 ? std::string() : "trap '' XFSZ; ") + "exec " +
                                (fileLimit == 0 ? std::string() : "prlimit --fsize=" + std::to_string(fileLimit) + " ") +
                                (environment.empty() ? std::string() : "env " + environment + " ") +
                                std::string(KORVANE_OUTPUT_DIR) + "/korweb --worlds " + m_worlds +
                                " --listen 127.0.0.1:0 " +
                                (secure ? "--tls-cert " + cert + " --tls-key " + key + " " : std::string()) +
                                "--publishers " + publishers + " " + options + " 2>" + m_log;
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&m_pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) m_pid = 0;
    const std::string on = secure ? " on https://127.0.0.1:" : " on http://127.0.0.1:";
    for (int i = 0; i < 300 && m_pid != 0 && m_origin.empty(); ++i) {
      const std::string log = Log();
      const size_t at = log.find(on);
      const size_t end = at == std::string::npos ? at : log.find('/', at + on.size());
      if (end != std::string::npos) m_origin = log.substr(at + 4, end - at - 4);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~Korweb() {
    if (m_pid == 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
  Korweb(const Korweb&) = delete;
  Korweb& operator=(const Korweb&) = delete;

  // "https://127.0.0.1:PORT" (or http), empty when korweb did not start.
  const std::string& Origin() const { return m_origin; }
  const std::string& Worlds() const { return m_worlds; }
  std::string Log() const {
    std::ifstream in(m_log, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string m_worlds, m_log, m_origin;
  pid_t m_pid = 0;
};

}  // namespace korbench_test
