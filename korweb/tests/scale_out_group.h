// The arrangement of scripts/scale_out.sh for one test: PostgreSQL with the
// sample world's data and, in its repository, the sample world; korweb
// servers k1..kN mirroring it; HAProxy in front. The script is started from
// this build tree and told to watch the test's process; it is stopped with
// SIGTERM (it stops each process it started by its id) when the object
// goes, and on its own if the test's process ends without that. The
// process ids, addresses and the publisher's password come from the lines
// the script prints.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace korweb_test {

class ScaleOutGroup {
 public:
  // Starts the script and waits (up to two minutes) for its "ready" line;
  // korwebOptions go to every korweb.
  explicit ScaleOutGroup(const std::string& outputFile, int servers = 3,
                         const std::vector<std::string>& korwebOptions = {})
      : m_output(outputFile) {
    std::vector<std::string> arguments = {"/bin/bash",
                                          std::string(KORVANE_SOURCE_DIR) + "/scripts/scale_out.sh",
                                          "--build",
                                          KORVANE_BINARY_DIR,
                                          "--servers",
                                          std::to_string(servers),
                                          "--port",
                                          "0",
                                          "--watch",
                                          std::to_string(getpid())};
    if (!korwebOptions.empty()) {
      arguments.push_back("--");
      arguments.insert(arguments.end(), korwebOptions.begin(), korwebOptions.end());
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (m_pid != 0 && std::chrono::steady_clock::now() < deadline) {
      const std::string text = Output();
      if (text.find("scale_out: ready") != std::string::npos) {
        Parse(text);
        break;
      }
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ~ScaleOutGroup() {
    if (m_pid == 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
  ScaleOutGroup(const ScaleOutGroup&) = delete;
  ScaleOutGroup& operator=(const ScaleOutGroup&) = delete;

  bool Ready() const { return !m_balancer.empty() && !m_korwebPids.empty(); }
  std::string Output() const {
    std::ifstream file(m_output);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // "http://127.0.0.1:PORT" and "https://127.0.0.1:PORT".
  const std::string& Balancer() const { return m_balancer; }
  const std::string& SecureBalancer() const { return m_secureBalancer; }
  size_t Servers() const { return m_korwebPids.size(); }
  // Server i (from 0): its process, its own address, its log.
  pid_t KorwebPid(size_t i) const { return m_korwebPids[i]; }
  const std::string& KorwebOrigin(size_t i) const { return m_korwebOrigins[i]; }
  std::string KorwebLog(size_t i) const {
    std::ifstream file(m_korwebLogs[i]);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  const std::string& PublisherPassword() const { return m_publisherPassword; }
  // psql on the group's database: the exit status, its output in `out`.
  int Psql(const std::string& sql, std::string* out = nullptr) const {
    const std::string command = "psql -X -q -tA -v ON_ERROR_STOP=1 -h '" + m_pgSocket + "' -p " + m_pgPort +
                                " -d korvane -c \"" + sql + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    const int status = pclose(pipe);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (out != nullptr) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  void Parse(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
      if (w.size() < 2 || w[0] != "scale_out:") continue;
      if (w[1] == "postgres" && w.size() >= 8) {
        m_pgSocket = w[5];
        m_pgPort = w[7];
      } else if (w[1] == "korweb" && w.size() >= 8) {
        m_korwebPids.push_back(std::atoi(w[4].c_str()));
        m_korwebOrigins.push_back(w[5].substr(0, w[5].size() - 1));
        m_korwebLogs.push_back(w[7]);
      } else if (w[1] == "haproxy" && w.size() >= 6) {
        m_balancer = w[4].substr(0, w[4].size() - 1);
        m_secureBalancer = w[5].substr(0, w[5].size() - 1);
      } else if (w[1] == "publisher" && w.size() >= 5) {
        m_publisherPassword = w[4];
      }
    }
  }

  std::string m_output;
  pid_t m_pid = 0;
  std::string m_balancer, m_secureBalancer, m_pgSocket, m_pgPort, m_publisherPassword;
  std::vector<pid_t> m_korwebPids;
  std::vector<std::string> m_korwebOrigins, m_korwebLogs;
};

}  // namespace korweb_test
