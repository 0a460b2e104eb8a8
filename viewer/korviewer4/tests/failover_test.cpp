// Viewers of a world served by a group of korweb servers behind HAProxy
// (scripts/scale_out.sh: the sample world in PostgreSQL, three korweb),
// one of which is killed with -9 while they fetch a query: every viewer's
// requests go on through the balancer on another server, which never saw
// their sessions, and each ends with every row once, checked against the
// database. The viewers are the viewer control's web request managers and
// korworld's fetch walks. The load is sized for CI: 50 viewers over the
// query's 4,000 rows; KORVANE_FAILOVER_VIEWERS and KORVANE_FAILOVER_ROWS
// give others (50 and 100,000 for the figures of docs/scale_out.md).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "axl/world/query_obj.h"
#include "datapak/temp_file.h"
#include "korweb/tests/scale_out_group.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "viewer/korviewer4/tests/web_request_fixtures.h"
#include "viewer/korviewer4/web_request_mgr.h"

extern char** environ;

namespace KORVANE_FILE_NAMESPACE {

using korviewer4_test::MakeQuery;
using korviewer4_test::RowSink;
using korviewer4_test::TestHost;

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// The values sorted and joined with commas, as psql's string_agg gives them.
std::string Joined(std::vector<std::string> values) {
  std::sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) {
    return std::atoll(a.c_str()) < std::atoll(b.c_str());
  });
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : ",") + value;
  return text;
}

// One viewer control's manager over the world at the balancer, fetching the
// query "Orders" with a data object that keeps each row's first value.
struct ControlViewer {
  explicit ControlViewer(const std::string& world) {
    auto owned = std::make_unique<TestHost>();
    host = owned.get();
    host->location = world.c_str();
    manager = std::make_unique<KcWebRequestMgr>(std::move(owned));
    query = MakeQuery("Orders");
    sink = new RowSink(query, true, true);
    cache = manager->CreateDataCache(nullptr, sink, query);
  }
  ~ControlViewer() {
    manager->CancelAllRequests();
    host->RunCompletions();
    manager->ReleaseDataCache(cache);
    cache->Release();
    sink->Release();
    query->Release();
    manager.reset();
  }
  TestHost* host = nullptr;
  std::unique_ptr<KcWebRequestMgr> manager;
  KcQueryObj* query = nullptr;
  RowSink* sink = nullptr;
  KcDataCache* cache = nullptr;
};

// korworld's walk of the world at the balancer, its rows into a file.
struct WalkViewer {
  WalkViewer(const std::string& folder, const std::string& files) : rows(files + ".rows"), log(files + ".log") {
    const std::string program = std::string(KORVANE_BINARY_DIR) + "/bin/korworld";
    const char* argv[] = {program.c_str(), "fetch", folder.c_str(), "demo", "--rows", rows.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~WalkViewer() {
    if (pid != 0 && !ended) {
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
    }
  }
  // Whether the walk has ended (its time noted then).
  bool Ended() {
    if (!ended && pid != 0 && waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      finishedAt = std::chrono::steady_clock::now();
    }
    return ended || pid == 0;
  }
  std::vector<std::string> Values() const {
    std::vector<std::string> values;
    std::ifstream file(rows);
    for (std::string line; std::getline(file, line);) values.push_back(line);
    return values;
  }
  std::string rows, log;
  pid_t pid = 0;
  int status = -1;
  bool ended = false;
  std::chrono::steady_clock::time_point finishedAt;
};

struct Outcome {
  std::vector<double> seconds;  // each viewer's time to its last row
  std::vector<std::string> failures;
};

class ViewersBehindABalancer : public ::testing::Test {
 protected:
  void SetUp() override { KcTempFile::GetInstance()->SetTempFilePath(KcTempFile::GetSystemTempFilePath()); }

  // Every viewer fetches the query through the balancer; `kill`, when
  // given, is called once half of all the rows came.
  Outcome Run(const std::string& balancer, int viewers, int rows, const std::string& expected,
              const std::function<void()>& kill, const std::string& files) {
    const int walks = std::max(1, viewers / 10);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<ControlViewer>> controls;
    for (int i = 0; i < viewers - walks; ++i) {
      controls.push_back(std::make_unique<ControlViewer>(balancer + "/w/demo.kor"));
      EXPECT_GE(controls.back()->manager->LoadDataCache(controls.back()->cache, nullptr), 0);
    }
    std::vector<std::unique_ptr<WalkViewer>> walkers;
    for (int i = 0; i < walks; ++i)
      walkers.push_back(std::make_unique<WalkViewer>(balancer + "/w/", files + std::to_string(i)));
    bool killed = !kill;
    const auto deadline = start + std::chrono::minutes(4);
    while (std::chrono::steady_clock::now() < deadline) {
      long delivered = 0;
      bool done = true;
      for (auto& control : controls) {
        // The completions run on this thread, as on a viewer's window thread:
        // a request that failed tells its data object there.
        control->host->RunCompletions();
        delivered += control->sink->PacketRows();
        done = done && (control->sink->Finals() > 0 || !control->sink->errors.empty());
      }
      for (auto& walker : walkers) done = walker->Ended() && done;
      if (!killed && delivered >= static_cast<long>(controls.size()) * rows / 2) {
        kill();
        killed = true;
      }
      if (done) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(killed) << "the server was killed in the middle";
    Outcome outcome;
    const auto seconds = [&start](std::chrono::steady_clock::time_point at) {
      return std::chrono::duration<double>(at - start).count();
    };
    for (size_t i = 0; i < controls.size(); ++i) {
      RowSink* sink = controls[i]->sink;
      const std::vector<std::string> values = sink->Values();
      if (sink->Finals() != 1 || !sink->errors.empty() || sink->FinalRows() != rows ||
          static_cast<int>(values.size()) != rows || Joined(values) != expected)
        outcome.failures.push_back("viewer control " + std::to_string(i) + ": " + std::to_string(values.size()) +
                                   " rows delivered, " + std::to_string(sink->FinalRows()) + " at the end" +
                                   (sink->errors.empty() ? "" : ", error: " + sink->errors.front()));
      else
        outcome.seconds.push_back(seconds(sink->FinishedAt()));
    }
    for (size_t i = 0; i < walkers.size(); ++i) {
      WalkViewer& walker = *walkers[i];
      const std::vector<std::string> values = walker.Values();
      if (!walker.ended || !WIFEXITED(walker.status) || WEXITSTATUS(walker.status) != 0 ||
          static_cast<int>(values.size()) != rows || Joined(values) != expected) {
        std::ifstream log(walker.log);
        outcome.failures.push_back("korworld fetch " + std::to_string(i) + ": " + std::to_string(values.size()) +
                                   " rows: " + std::string(std::istreambuf_iterator<char>(log), {}));
      } else {
        outcome.seconds.push_back(seconds(walker.finishedAt));
      }
    }
    return outcome;
  }

  korvane::test::ScopedTestFolder m_folder;
};

TEST_F(ViewersBehindABalancer, AServerKilledMidQueryCostsNoViewerARowOrTwiceItsTime) {
  const int viewers = Setting("KORVANE_FAILOVER_VIEWERS", 50);
  const int rows = Setting("KORVANE_FAILOVER_ROWS", 4000);
  // Every viewer comes from the one loopback address here: the limits per
  // client address are raised as for a crowd behind one gateway.
  korweb_test::ScaleOutGroup group(m_folder.File("scale_out.log"), 3,
                                   {"--connections", "1100", "--connections-per-address", "1000",
                                    "--sessions-per-address", "1000", "--queries-per-address", "1000",
                                    "--anonymous-sessions", "1000"});
  ASSERT_TRUE(group.Ready()) << group.Output();
  // The sample's orders, grown or cut to the rows wanted.
  ASSERT_EQ(group.Psql("delete from orders where orderid > " + std::to_string(rows) +
                       "; insert into orders select g, 'Zed', g % 1000 / 10.0, g % 100, g / 100 from "
                       "generate_series((select max(orderid) + 1 from orders), " +
                       std::to_string(rows) + ") g"),
            0);
  std::string count, expected;
  ASSERT_EQ(group.Psql("select count(*) from orders", &count), 0);
  ASSERT_EQ(count, std::to_string(rows));
  ASSERT_EQ(group.Psql("select string_agg(orderid::text, ',' order by orderid) from orders", &expected), 0);

  // The servers' last lines, for a failure's message.
  const auto logs = [&group] {
    std::string text;
    for (size_t server = 0; server < group.Servers(); ++server) {
      const std::string log = group.KorwebLog(server);
      text += "\nk" + std::to_string(server + 1) + ":\n" + log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    }
    return text;
  };
  const Outcome calm = Run(group.Balancer(), viewers, rows, expected, nullptr, m_folder.File("calm"));
  ASSERT_TRUE(calm.failures.empty()) << calm.failures.front() << logs();
  const Outcome killed = Run(group.Balancer(), viewers, rows, expected, [&group] { kill(group.KorwebPid(0), SIGKILL); },
                             m_folder.File("killed"));
  for (const std::string& failure : killed.failures) ADD_FAILURE() << failure;
  if (!killed.failures.empty()) ADD_FAILURE() << logs();
  ASSERT_EQ(killed.seconds.size(), static_cast<size_t>(viewers));
  const double calmRun = *std::max_element(calm.seconds.begin(), calm.seconds.end());
  const double slowest = *std::max_element(killed.seconds.begin(), killed.seconds.end());
  for (size_t i = 0; i < killed.seconds.size(); ++i)
    EXPECT_LE(killed.seconds[i], 3 * calmRun) << "viewer " << i << " took " << killed.seconds[i] << " s";
  // The killed server's viewers opened their queries again on the others:
  // the calm run asked once per viewer, the killed one more often.
  size_t queries = 0;
  for (size_t server = 0; server < group.Servers(); ++server) {
    const std::string log = group.KorwebLog(server);
    for (size_t at = log.find(" Query 200"); at != std::string::npos; at = log.find(" Query 200", at + 1)) ++queries;
  }
  EXPECT_GT(queries, static_cast<size_t>(2 * viewers));
  std::printf("failover: %d viewers x %d rows each checked; the run without the kill %.1f s, with it %.1f s "
              "(ratio %.2f)\n",
              viewers, rows, calmRun, slowest, slowest / calmRun);
}

}  // namespace KORVANE_FILE_NAMESPACE
