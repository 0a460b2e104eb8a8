// The connection pool against a real PostgreSQL server: query groups served
// in order on one thread each and apart from each other, shared threads
// growing to the maximum, closing while a select runs, and a connection whose
// backend is ended while it serves a request.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/tests/data_source_fixture.h"
#include "platform/odbc/tests/postgres_suite.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::DataSourceTest;
using korvane::test::PostgresServer;
using korvane::test::ScopedOdbcConfig;

// Records, per query, the thread that delivered its row and the order of
// the rows across queries.
class ThreadClient : public KcDbQueryResultsClient {
 public:
  ULONG AddRef() override { return ++m_count; }
  ULONG Release() override { return --m_count; }
  void OnReturnRow(KcDbQuery* query, KcRow* row) override {
    CString value;
    row->GetColumnValue(0, value);
    CSingleLock lock(&m_lock, TRUE);
    threads[query] = ::GetCurrentThreadId();
    order.emplace_back(value);
  }
  void OnIssueQuery(KcDbConn*, KcDbQuery*, const CString&) override { ++m_issued; }
  int Issued() const { return m_issued; }
  CCriticalSection m_lock;
  std::map<KcDbQuery*, DWORD> threads;
  std::vector<std::string> order;

 private:
  std::atomic<ULONG> m_count{1};
  std::atomic<int> m_issued{0};
};

class PoolPostgresTest : public korvane::test::WithSuitePostgres<DataSourceTest> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s_error.empty()) << s_error;
    m_dsn = OwnDsn("PgPool");
    AddDataSource(false, m_dsn, ScopedOdbcConfig::kPostgresDriver,
                  s_server->SocketDataSource(ScopedOdbcConfig::kPostgresDriver));
    m_info.SetDSN(m_dsn.c_str());
  }
  std::unique_ptr<KcDbMgr> Open(int connections) {
    auto manager = std::make_unique<KcDbMgr>();
    KcDbConnOpenOptionsODBC options(&m_info);
    options.selectDataSource = false;
    options.promptForLogin = false;
    CString error;
    options.errorText = &error;
    EXPECT_TRUE(manager->OpenDB(&options, connections)) << error;
    return manager;
  }
  static KcDbQueryODBC* Queue(KcDbMgr& manager, const std::string& sql, ThreadClient* client,
                              const char* group) {
    KcDbQueryODBC* query = manager.CreateDbQueryODBC(nullptr, sql.c_str(), nullptr, true, client, group);
    EXPECT_NE(nullptr, query);
    return query;
  }

  std::string m_dsn;
  KcDbConnInfoODBC m_info;
};

TEST_F(PoolPostgresTest, AGroupRunsInOrderOnOneThreadAndGroupsRunApart) {
  auto manager = Open(1);
  EXPECT_EQ(POSTGRESQL, manager->GetDBMSType());
  ThreadClient client;
  std::vector<KcDbQueryODBC*> queries;
  for (const char* group : {"A", "A", "a", "A", "B"}) {
    const std::string sql = std::string("select '") + group + std::to_string(queries.size()) + "' from pg_sleep(0.05)";
    queries.push_back(Queue(*manager, sql, &client, group));
  }
  for (KcDbQueryODBC* query : queries) EXPECT_TRUE(query->WaitForCompletion()) << query->GetErrorMsg();
  // Group "A" in queue order, on one thread; "a" and "B" are groups of their own.
  std::vector<std::string> groupA;
  for (const std::string& value : client.order)
    if (value[0] == 'A') groupA.push_back(value);
  EXPECT_EQ((std::vector<std::string>{"A0", "A1", "A3"}), groupA);
  EXPECT_EQ(client.threads[queries[0]], client.threads[queries[1]]);
  EXPECT_EQ(client.threads[queries[0]], client.threads[queries[3]]);
  std::set<DWORD> distinct = {client.threads[queries[0]], client.threads[queries[2]], client.threads[queries[4]]};
  EXPECT_EQ(3u, distinct.size());
  // The shared thread and the three group threads.
  EXPECT_EQ(4, manager->GetConnPoolMgr()->GetThreadCount());
  for (KcDbQueryODBC* query : queries) query->Release();
}

TEST_F(PoolPostgresTest, SharedThreadsGrowToTheMaximumWhileBusy) {
  auto manager = Open(3);
  ThreadClient client;
  std::vector<KcDbQueryODBC*> queries;
  // Each select is queued once the ones before it run, so no shared thread is idle.
  for (int i = 0; i < 5; ++i) {
    queries.push_back(Queue(*manager, "select 's" + std::to_string(i) + "' from pg_sleep(0.4)", &client, ""));
    if (i < 3)
      while (client.Issued() <= i) ::Sleep(2);
  }
  for (KcDbQueryODBC* query : queries) EXPECT_TRUE(query->WaitForCompletion()) << query->GetErrorMsg();
  std::set<DWORD> threads;
  for (const auto& entry : client.threads) threads.insert(entry.second);
  EXPECT_EQ(3u, threads.size());
  EXPECT_EQ(3, manager->GetConnPoolMgr()->GetThreadCount());
  for (KcDbQueryODBC* query : queries) query->Release();
}

TEST_F(PoolPostgresTest, ClosingWaitsForARunningSelectAndReleasesEveryWaiter) {
  auto manager = Open(1);
  // Another session holds an advisory lock that both selects wait for, so
  // they run until the test lets them end, however busy the machine is.
  auto holder = Open(1);
  CString result;
  ASSERT_TRUE(holder->ExecStatement("select pg_advisory_lock(91)", &result)) << result;
  KcDbQueryODBC* running = Queue(*manager, "select 'slow' from pg_advisory_xact_lock_shared(91)", nullptr, "");
  KcDbQueryODBC* waiting = Queue(*manager, "select 'next'", nullptr, "");
  KcDbQueryODBC* grouped = Queue(*manager, "select 'g' from pg_advisory_xact_lock_shared(91)", nullptr, "G");
  for (int i = 0; i < 2000 && result != "3[*#*]2"; ++i) {
    if (i > 0) ::Sleep(10);
    ASSERT_TRUE(holder->ExecStatement("select count(*) from pg_locks where locktype = 'advisory' and not granted",
                                      &result))
        << result;
  }
  ASSERT_EQ(CString("3[*#*]2"), result) << "both selects wait for the lock";
  bool closed = false;
  std::atomic<bool> returned{false};
  std::thread closer([&] {
    closed = manager->CloseDB();
    returned = true;
  });
  // Closing fails the queued select at once, then waits for the running ones
  // (given a moment in which to return too early).
  EXPECT_FALSE(waiting->WaitForCompletion());
  for (int i = 0; i < 20 && !returned; ++i) ::Sleep(10);
  EXPECT_FALSE(returned);
  EXPECT_FALSE(running->Completed());
  EXPECT_FALSE(grouped->Completed());
  EXPECT_TRUE(holder->ExecStatement("select pg_advisory_unlock(91)", &result)) << result;
  closer.join();
  EXPECT_TRUE(closed);
  // Closing returned after the running selects ended, both with their rows.
  EXPECT_TRUE(running->Completed());
  EXPECT_TRUE(running->WasSuccessful()) << running->GetErrorMsg();
  EXPECT_TRUE(grouped->WasSuccessful()) << grouped->GetErrorMsg();
  for (KcDbQueryODBC* query : {running, waiting, grouped}) query->Release();
}

void OnDeath(void* data) { ++*static_cast<int*>(data); }

TEST_F(PoolPostgresTest, ABackendEndedMidRequestFailsItAndANewThreadServesTheNext) {
  auto manager = Open(1);
  int deaths = 0;
  manager->SetConnectionDeathCallback(&OnDeath, &deaths);
  KcDbQueryODBC* doomed = Queue(*manager, "select 'never' from pg_sleep(30)", nullptr, "");
  // Another connection ends the backend that runs the sleep.
  auto killer = Open(1);
  CString result;
  for (int i = 0; i < 500; ++i) {
    ASSERT_TRUE(killer->ExecStatement("select count(*) from pg_stat_activity where query like '%pg_sleep(30)%' and "
                                      "query not like '%pg_stat_activity%'",
                                      &result));
    if (result != "3[*#*]0") break;
    ::Sleep(10);
  }
  ASSERT_TRUE(killer->ExecStatement("select pg_terminate_backend(pid) from pg_stat_activity where query like "
                                    "'%pg_sleep(30)%' and query not like '%pg_stat_activity%'",
                                    &result));
  EXPECT_FALSE(doomed->WaitForCompletion());
  EXPECT_FALSE(doomed->GetErrorMsg().IsEmpty());
  // The driver's own text.
  EXPECT_NE(-1, doomed->GetErrorMsg().Find("terminating connection")) << doomed->GetErrorMsg();
  doomed->Release();
  KcRowDLP rows;
  CString error;
  EXPECT_TRUE(manager->ExecSelectODBC("select 'alive'", &rows, -1, &error)) << error;

  ASSERT_EQ(1, rows.GetCount());
  // The death callback runs on the ending thread.
  for (int i = 0; i < 1000 && deaths == 0; ++i) ::Sleep(5);
  EXPECT_EQ(1, deaths);
}

}  // namespace
