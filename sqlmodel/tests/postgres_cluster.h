// A PostgreSQL cluster of one test's own: initialised in a fresh folder under
// /tmp, listening only on a Unix socket in that folder, with trust
// authentication for the user "korvane", and stopped and removed at the end.
// The server refuses to run as root, so under root its programs run as the
// "postgres" user that the server package creates.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace korvane::test {

class ScopedPostgresCluster {
 public:
  static constexpr const char* kUser = "korvane";

  ScopedPostgresCluster() {
    const std::string bin = ServerFolder();
    if (bin.empty()) {
      m_problem = "no PostgreSQL server programs under /usr/lib/postgresql";
      return;
    }
    char folder[] = "/tmp/korvane-pg-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
      m_problem = "no temporary folder";
      return;
    }
    m_folder = folder;
    m_port = 20000 + static_cast<int>(getpid() % 20000);
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
    if (geteuid() == 0 && Run("chown postgres:postgres " + m_folder, false) != 0) {
      m_problem = "cannot give the folder to the postgres user";
      return;
    }
    if (Run(bin + "/initdb -D " + m_folder + "/data -U " + kUser + " -A trust -E UTF8 --locale=C --no-sync") != 0 ||
        Run(bin + "/pg_ctl -D " + m_folder + "/data -l " + m_folder + "/server.log -w -o \"-k " + m_folder + " -p " +
            std::to_string(m_port) + " -c listen_addresses= -F\" start") != 0) {
      m_problem = "the server did not start (see " + m_folder + "/server.log)";
      return;
    }
    m_started = true;
  }

  ~ScopedPostgresCluster() {
    if (m_started) Run(ServerFolder() + "/pg_ctl -D " + m_folder + "/data -m immediate -w stop");
    if (!m_folder.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(m_folder, ignored);
    }
  }

  ScopedPostgresCluster(const ScopedPostgresCluster&) = delete;
  ScopedPostgresCluster& operator=(const ScopedPostgresCluster&) = delete;

  bool Started() const { return m_started; }
  const std::string& Problem() const { return m_problem; }
  const std::string& SocketFolder() const { return m_folder; }
  int Port() const { return m_port; }

  // Runs SQL through psql in the database; 0 on success.
  int Psql(const std::string& database, const std::string& sql) const {
    return Run(ServerFolder() + "/psql -q -v ON_ERROR_STOP=1 -h " + m_folder + " -p " + std::to_string(m_port) +
               " -U " + kUser + " -d " + database + " -c \"" + sql + "\"");
  }
  int CreateDatabase(const std::string& name) const {
    return Run(ServerFolder() + "/createdb -h " + m_folder + " -p " + std::to_string(m_port) + " -U " + kUser + " " +
               name);
  }

 private:
  static std::string ServerFolder() {
    for (int version = 20; version >= 11; --version) {
      const std::string bin = "/usr/lib/postgresql/" + std::to_string(version) + "/bin";
      if (std::filesystem::exists(bin + "/initdb")) return bin;
    }
    return std::string();
  }

  // Under root, as the postgres user; output goes to the cluster's log.
  int Run(const std::string& command, bool asServerUser = true) const {
    const std::string line = (geteuid() == 0 && asServerUser ? "runuser -u postgres -- " : "") + command + " >> " +
                             (m_folder.empty() ? std::string("/dev/null") : m_folder + "/commands.log") + " 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string m_folder;
  int m_port = 0;
  bool m_started = false;
  std::string m_problem;
};

}  // namespace korvane::test
