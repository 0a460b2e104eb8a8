// korweb as a process over the registered KorServer and korworld's sample
// world: each server keeps its packet files in a folder of its own in its
// temporary folder. Killed with -9 while ten query streams are open, the
// server leaves them; one started again removes them at once, and never the
// packet files of a server that still runs. A server stopped removes its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "korweb/tests/http_fetch.h"
#include "platform/kernel/tests/scoped_test_folder.h"

extern char** environ;

namespace korweb_test {
namespace {

const std::string kBin = std::string(KORVANE_BINARY_DIR) + "/bin/";

// korweb on a free loopback port over the sample's worlds folder, with the
// sample's data sources, its standard error in the log; stopped by its
// process id.
class KorwebProgram {
 public:
  KorwebProgram(const std::string& demo, const std::string& log) : m_log(log) {
    std::filesystem::remove(log);
    const std::string command = "exec env ODBCSYSINI=" + demo + "/odbc ODBCINI=" + demo + "/odbc/odbc.ini " + kBin +
                                "korweb --worlds " + demo + "/worlds --listen 127.0.0.1:0 --query-idle-seconds 600 2>" + log;
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&m_pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) m_pid = 0;
    const std::string on = " on http://127.0.0.1:";
    for (int i = 0; i < 400 && m_pid != 0 && m_origin.empty(); ++i) {
      const std::string text = Log();
      const size_t at = text.find(on);
      const size_t end = at == std::string::npos ? at : text.find('/', at + on.size());
      if (end != std::string::npos) m_origin = text.substr(at + 4, end - at - 4);
      else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~KorwebProgram() { Stop(SIGTERM); }
  KorwebProgram(const KorwebProgram&) = delete;
  KorwebProgram& operator=(const KorwebProgram&) = delete;

  void Stop(int signal) {
    if (m_pid == 0) return;
    kill(m_pid, signal);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = 0;
  }
  const std::string& Origin() const { return m_origin; }
  std::string Log() const {
    std::ifstream in(m_log, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string m_log;
  std::string m_origin;
  pid_t m_pid = 0;
};

// The servers' folders of the temporary folder, each with its packet files.
std::set<std::string> ServerFolders(const std::string& tmp) {
  std::set<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator(tmp))
    if (entry.path().filename().string().rfind("~kserver-", 0) == 0) folders.insert(entry.path().string());
  return folders;
}

size_t PacketFiles(const std::string& folder) {
  size_t count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().filename().string().rfind("~kpkt", 0) == 0) ++count;
  return count;
}

// Opens query streams on the sample world, one per user, and leaves them
// open.
void OpenQueries(const std::string& origin, int count) {
  for (int i = 0; i < count; ++i) {
    const Fetched login = Fetch(origin + "/w/kserver?ReqType=Login&WorldName=demo",
                                FormPost("UserName=user" + std::to_string(i) + "&Password=demo"));
    ASSERT_EQ(login.status, 200) << login.body;
    const Fetched opened = Fetch(origin + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=" +
                                 login.Header("Korvane-SessionId"));
    ASSERT_EQ(opened.status, 200) << opened.body;
  }
}

// Waits until the folder holds that many packet files.
bool WaitForPackets(const std::string& folder, size_t count) {
  for (int i = 0; i < 400 && PacketFiles(folder) < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return PacketFiles(folder) >= count;
}

TEST(KorwebPacketFolders, AServerStartedAfterAKillRemovesItsPacketFilesAndNoLivingServers) {
  korvane::test::ScopedTestFolder folder;
  const std::string demo = folder.File("demo");
  ASSERT_EQ(std::system((kBin + "korreg register " + kBin + "libkorserver.so >/dev/null 2>&1").c_str()), 0);
  ASSERT_EQ(std::system((kBin + "korworld orders " + demo + " >/dev/null 2>&1").c_str()), 0);
  // The sample's settings name the server's temporary folder.
  const std::string tmp = demo + "/tmp";

  KorwebProgram killed(demo, folder.File("killed.log"));
  ASSERT_FALSE(killed.Origin().empty()) << killed.Log();
  const std::set<std::string> first = ServerFolders(tmp);
  ASSERT_EQ(first.size(), 1u);
  const std::string killedFolder = *first.begin();
  KorwebProgram living(demo, folder.File("living.log"));
  ASSERT_FALSE(living.Origin().empty()) << living.Log();
  std::set<std::string> both = ServerFolders(tmp);
  ASSERT_EQ(both.size(), 2u);
  both.erase(killedFolder);
  const std::string livingFolder = *both.begin();

  OpenQueries(killed.Origin(), 10);
  OpenQueries(living.Origin(), 2);
  ASSERT_TRUE(WaitForPackets(killedFolder, 10)) << PacketFiles(killedFolder);
  ASSERT_TRUE(WaitForPackets(livingFolder, 2)) << PacketFiles(livingFolder);
  killed.Stop(SIGKILL);
  EXPECT_EQ(PacketFiles(killedFolder), 10u) << "a killed server removes nothing";

  {
    KorwebProgram again(demo, folder.File("again.log"));
    ASSERT_FALSE(again.Origin().empty()) << again.Log();
    EXPECT_FALSE(std::filesystem::exists(killedFolder));
    EXPECT_EQ(PacketFiles(livingFolder), 2u) << "a living server's files stay";
    EXPECT_EQ(ServerFolders(tmp).size(), 2u) << "the living server's and the new server's";
  }
  living.Stop(SIGTERM);
  EXPECT_TRUE(ServerFolders(tmp).empty()) << "a server stopped removes its own folder";
}

}  // namespace
}  // namespace korweb_test
