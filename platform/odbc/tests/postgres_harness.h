// A PostgreSQL 15 server of one test: a cluster made with initdb (or copied
// from the test program's first one) in a new temporary folder, started on a
// free loopback port with its socket in that folder, and stopped (fast
// shutdown) by its process id when the object goes.
// Run as root, the server runs as the unprivileged user "nobody", since
// PostgreSQL refuses to run as root. Its database "korvane" belongs to a role
// named after the test process's own user, which connects through the socket
// by peer authentication; the role "ann" (password "secret") connects over
// TCP with a password. Shared by the tests and benchmarks that want a server.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace korvane::test {

class PostgresServer {
 public:
  static constexpr const char* kBinaries = "/usr/lib/postgresql/15/bin";
  static constexpr const char* kDatabase = "korvane";
  static constexpr const char* kPasswordUser = "ann";
  static constexpr const char* kPassword = "secret";

  PostgresServer() = default;
  ~PostgresServer() { Stop(); }
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // Makes the cluster, starts the server and makes the roles and the
  // database; false with the reason in Error() when any step fails.
  bool Start() {
    if (!std::filesystem::exists(std::string(kBinaries) + "/initdb")) return Fail("PostgreSQL 15 is not installed");
    char folder[] = "/tmp/korvane-pg-XXXXXX";
    if (mkdtemp(folder) == nullptr) return Fail("no temporary folder");
    m_folder = folder;
    m_data = m_folder + "/data";
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (nobody == nullptr) return Fail("no user nobody to run the server");
      m_uid = nobody->pw_uid;
      m_gid = nobody->pw_gid;
      if (chown(folder, m_uid, m_gid) != 0) return Fail("cannot hand the folder to nobody");
    }
    chmod(folder, 0755);
    const passwd* self = getpwuid(geteuid());
    m_clientUser = self != nullptr ? self->pw_name : "postgres";
    const passwd* server = getpwuid(m_uid != static_cast<uid_t>(-1) ? m_uid : geteuid());
    m_serverUser = server != nullptr ? server->pw_name : m_clientUser;
    m_port = FreePort();
    if (m_port == 0) return Fail("no free port");
    if (!MakeCluster()) return false;
    std::ofstream(m_data + "/pg_hba.conf", std::ios::trunc)
        << "local all all peer\nhost all all 127.0.0.1/32 scram-sha-256\n";
    if (!StartServer()) return false;
    std::vector<std::string> statements = {"create role " + std::string(kPasswordUser) + " login password '" +
                                               kPassword + "'"};
    if (m_clientUser != m_serverUser) {
      statements.push_back("create role \"" + m_clientUser + "\" login");
      statements.push_back("create database " + std::string(kDatabase) + " owner \"" + m_clientUser + "\"");
    } else {
      statements.push_back("create database " + std::string(kDatabase));
    }
    statements.push_back("grant all on database " + std::string(kDatabase) + " to " + kPasswordUser);
    for (const std::string& statement : statements)
      if (Psql(statement) != 0) return Fail("the roles could not be made: " + ReadLog());
    if (Psql("grant all on schema public to " + std::string(kPasswordUser), kDatabase) != 0)
      return Fail("the schema could not be granted: " + ReadLog());
    return true;
  }

  // Stops the server (fast shutdown) and keeps its cluster, for a test of
  // a server that goes away; StartServer starts it again on its port.
  void StopServer() {
    if (m_pid > 0) {
      kill(m_pid, SIGINT);
      int status = 0;
      waitpid(m_pid, &status, 0);
      m_pid = -1;
    }
  }
  bool StartServer() {
    m_pid = Spawn({Binary("postgres"), "-D", m_data, "-p", std::to_string(m_port), "-k", m_folder, "-c",
                   "listen_addresses=127.0.0.1", "-c", "fsync=off"});
    if (m_pid <= 0) return Fail("the server did not start");
    if (!WaitReady()) return Fail("the server did not become ready: " + ReadLog());
    return true;
  }

  // Fast shutdown by the server's process id, then the folder goes.
  void Stop() {
    StopServer();
    if (!m_folder.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(m_folder, ignored);
      m_folder.clear();
    }
  }

  // The odbc.ini lines of a data source of the psqlODBC driver: through the
  // socket (peer authentication, no UID and PWD) or over TCP.
  std::string SocketDataSource(const std::string& driver) const {
    return "Driver=" + driver + "\nServername=" + m_folder + "\nPort=" + std::to_string(m_port) +
           "\nDatabase=" + kDatabase + "\n";
  }
  std::string TcpDataSource(const std::string& driver) const {
    return "Driver=" + driver + "\nServername=127.0.0.1\nPort=" + std::to_string(m_port) + "\nDatabase=" +
           kDatabase + "\n";
  }

  const std::string& Error() const { return m_error; }
  int Port() const { return m_port; }
  // The folder of the server's socket (a client's host name for it).
  const std::string& SocketFolder() const { return m_folder; }
  pid_t Pid() const { return m_pid; }

 private:
  std::string Binary(const char* name) const { return std::string(kBinaries) + "/" + name; }

  // Makes the server's cluster in m_data. initdb costs seconds of processor
  // time and every cluster of a test program is the same, so the first fresh
  // cluster is kept as a template in the program's temporary folder (TMP) and
  // later servers copy it, as the test program's own user, which keeps the
  // server user's ownership. The template appears by one rename, so a server
  // started at the same time by another shard sees it whole or not at all.
  // Without TMP every server runs initdb. The clusters are thrown away, so
  // initdb does not wait for its files to reach the disk.
  bool MakeCluster() {
    const std::string kept = TemplateFolder();
    std::error_code ignored;
    if (!kept.empty() && std::filesystem::exists(kept + "/PG_VERSION")) {
      if (RunAsSelf({"/bin/cp", "-a", kept, m_data}) == 0) return true;
      std::filesystem::remove_all(m_data, ignored);
    }
    if (Run({Binary("initdb"), "-D", m_data, "-U", m_serverUser, "-A", "trust", "-E", "UTF8", "--no-locale",
             "--no-sync"}) != 0)
      return Fail("initdb failed: " + ReadLog());
    if (!kept.empty()) {
      const std::string fresh = kept + ".new-" + std::to_string(getpid());
      std::filesystem::remove_all(fresh, ignored);
      if (RunAsSelf({"/bin/cp", "-a", m_data, fresh}) != 0 || rename(fresh.c_str(), kept.c_str()) != 0)
        std::filesystem::remove_all(fresh, ignored);
    }
    return true;
  }
  std::string TemplateFolder() const {
    const char* tmp = std::getenv("TMP");
    if (tmp == nullptr || *tmp == '\0') return {};
    return std::string(tmp) + "/korvane-pg-template-" + m_serverUser;
  }
  // Runs a program as the test process's own user, its output dropped.
  static int RunAsSelf(const std::vector<std::string>& arguments) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
        close(null);
      }
      std::vector<char*> argv;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  bool Fail(const std::string& reason) {
    m_error = reason;
    return false;
  }

  static int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    close(s);
    return port;
  }

  // Starts the program as the server's user, its output to the log.
  pid_t Spawn(const std::vector<std::string>& arguments) const {
    const std::string log = m_folder + "/server.log";
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      if (m_uid != static_cast<uid_t>(-1) && fchown(out, m_uid, m_gid) != 0) _exit(126);
      dup2(out, 1);
      dup2(out, 2);
      close(out);
    }
    if (m_uid != static_cast<uid_t>(-1) && (setgroups(0, nullptr) != 0 || setgid(m_gid) != 0 || setuid(m_uid) != 0))
      _exit(126);
    setenv("LC_ALL", "C", 1);
    setenv("HOME", m_folder.c_str(), 1);
    unsetenv("PGDATA");
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }

  int Run(const std::vector<std::string>& arguments) const {
    const pid_t pid = Spawn(arguments);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int Psql(const std::string& sql, const std::string& database = "postgres") const {
    return Run({Binary("psql"), "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", m_folder, "-p", std::to_string(m_port),
                "-U", m_serverUser, "-d", database, "-c", sql});
  }

  bool WaitReady() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) return false;
      std::ifstream pidFile(m_data + "/postmaster.pid");
      std::string line;
      for (int i = 0; i < 8 && std::getline(pidFile, line); ++i) {
      }
      if (line.rfind("ready", 0) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::string ReadLog() const {
    std::ifstream in(m_folder + "/server.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string m_folder;
  std::string m_data;
  std::string m_clientUser;
  std::string m_serverUser;
  std::string m_error;
  uid_t m_uid = static_cast<uid_t>(-1);
  gid_t m_gid = static_cast<gid_t>(-1);
  int m_port = 0;
  pid_t m_pid = -1;
};

}  // namespace korvane::test
