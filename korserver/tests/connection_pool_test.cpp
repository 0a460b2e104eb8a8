// The connection pool on SQLite and PostgreSQL data sources, with requests
// that record the thread that served them: shared threads up to the
// maximum, group threads, removal from the queue, a pool going while a
// request runs, lost connections and their replacement, and the time limit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "korserver/connection_pool.h"
#include "korserver/db_connection.h"
#include "korserver/tests/data_test_support.h"
#include "korserver/text_conversions.h"
#include "platform/kernel/sync.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::DataPathTest;
using korserver_test::PostgresDataPathTest;
using korserver_test::SetSettingNumber;
using korserver_test::Take;
using korserver_test::W;

// A request that runs one statement (when given) and remembers the thread
// and the connection's answer; it can be held inside its run until released.
class RecordingRequest final : public IRequest {
 public:
  explicit RecordingRequest(std::string sql, std::string group = "", bool hold = false)
      : m_sql(std::move(sql)), m_group(std::move(group)), m_hold(hold) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRequest)) {
      *ppv = static_cast<IRequest*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The count is kept but never deletes, because the tests hold their requests on the stack. It
  // starts at 1 for the test itself, so anything above that is a reference the pool still has.
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override { return --m_refs; }
  // The wait ends after 60 seconds, so a pool that never signals fails the test instead of hanging
  // it. E_FAIL stands for both a failed request and one never signalled; Completed tells them
  // apart.
  HRESULT WaitUntilComplete() override {
    std::unique_lock<std::mutex> guard(m_lock);
    m_changed.wait_for(guard, std::chrono::seconds(60), [this] { return m_completed; });
    return m_success ? S_OK : E_FAIL;
  }
  HRESULT SignalComplete(long success) override {
    std::lock_guard<std::mutex> guard(m_lock);
    // The first result stands. A request stopped by the time limit is signalled while its run is
    // still held, so a later signal must not turn the failure into a success.
    if (m_completed) return E_UNEXPECTED;
    m_completed = true;
    m_success = success != 0;
    m_changed.notify_all();
    return S_OK;
  }
  // Runs on the pool's thread. The thread id is stored under the same lock as the started flag, so
  // a test returning from WaitStarted can read it.
  HRESULT ProcessRequest(IConnection* connection) override {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_thread = std::this_thread::get_id();
      m_started = true;
      m_changed.notify_all();
    }
    // The started flag is already set, which gives the test a span in which the connection is
    // known to be busy. The wait gives up the lock, so Let can get in.
    if (m_hold) {
      std::unique_lock<std::mutex> guard(m_lock);
      m_changed.wait_for(guard, std::chrono::seconds(60), [this] { return m_released; });
    }
    // Without a statement the request succeeds and leaves the connection unused, which suits tests
    // that look at threads alone.
    if (m_sql.empty()) return S_OK;
    const HRESULT hr = connection->ExecuteStatement(W(m_sql).c_str());
    // On success too, the last error text carries the statement's result. It is stored before the
    // return, so Answer is ready once the pool signals completion.
    BSTR text = nullptr;
    connection->GetLastError(&text);
    std::lock_guard<std::mutex> guard(m_lock);
    m_answer = Take(text);
    return hr;
  }
  HRESULT GetErrorMessage(BSTR*) override { return E_NOTIMPL; }
  HRESULT SetQueryGroup(LPCWSTR) override { return E_NOTIMPL; }
  // The pool sorts requests by this name: the empty one goes to the shared threads, any other to a
  // thread of its own.
  HRESULT GetQueryGroup(BSTR* group) override { return korserver::ToBstr(m_group.c_str(), group); }

  // Gives up silently after 60 seconds; the test's next expectation then shows that the request
  // never ran.
  void WaitStarted() {
    std::unique_lock<std::mutex> guard(m_lock);
    m_changed.wait_for(guard, std::chrono::seconds(60), [this] { return m_started; });
  }
  void Let() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_released = true;
    m_changed.notify_all();
  }
  bool Completed() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_completed;
  }
  bool Succeeded() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_success;
  }
  std::thread::id Thread() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_thread;
  }
  std::string Answer() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_answer;
  }
  ULONG References() const { return m_refs; }

 private:
  std::string m_sql;
  std::string m_group;
  bool m_hold;
  std::atomic<ULONG> m_refs{1};
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_started = false;
  bool m_released = false;
  bool m_completed = false;
  bool m_success = false;
  std::thread::id m_thread;
  std::string m_answer;
};

class PoolTest : public DataPathTest {
 protected:
  // The pool is returned even when initialising fails, and the caller releases it in either case.
  // The data source info ends with this method, so the pool cannot rely on the pointer later.
  KcConnectionPool* NewPool(const std::string& dsn, long maxConnections, HRESULT expected = S_OK) {
    KcConnectionPool* pool = KcConnectionPool::Create();
    KcDataSourceInfo info;
    info.SetName(dsn.c_str());
    info.SetType(DBCONN_ODBC);
    EXPECT_EQ(pool->InitPool(&info, u"", u"", maxConnections), expected);
    return pool;
  }
};

TEST_F(PoolTest, InitialisingChecksItsArgumentsAndTheDataSource) {
  KcConnectionPool* pool = KcConnectionPool::Create();
  RecordingRequest request("");
  // Before InitPool the pool refuses work with E_FAIL, keeping E_INVALIDARG for bad arguments.
  EXPECT_EQ(pool->AddRequest(&request), E_FAIL);
  EXPECT_EQ(pool->GetDatabaseInfo(nullptr, nullptr, nullptr), E_FAIL);
  KcDataSourceInfo info;
  info.SetType(DBCONN_ODBC);
  EXPECT_EQ(pool->InitPool(nullptr, u"", u"", 1), E_INVALIDARG);
  EXPECT_EQ(pool->InitPool(&info, u"", u"", 0), E_INVALIDARG);
  EXPECT_EQ(pool->InitPool(&info, u"", u"", 1), E_INVALIDARG);  // no data source name
  pool->Release();

  // A data source that is neither a user nor a system one.
  KcConnectionPool* undefined = NewPool("NotDefinedAnywhere", 1, E_FAIL);
  undefined->Release();

  KcConnectionPool* ready = NewPool(m_sqlite, 1);
  // The info still has no name, which gave E_INVALIDARG above. E_FAIL here shows that a pool
  // already initialised is recognised before its arguments are looked at.
  EXPECT_EQ(ready->InitPool(&info, u"", u"", 1), E_FAIL);
  unsigned long type = 99;
  BSTR name = nullptr;
  BSTR version = nullptr;
  EXPECT_EQ(ready->GetDatabaseInfo(&type, &name, &version), S_OK);
  EXPECT_EQ(Take(name), "SQLite");
  EXPECT_FALSE(Take(version).empty());
  // Initialising alone starts the first thread, with no request added.
  EXPECT_EQ(ready->GetThreadCount(), 1);
  // The pool offers no connection point.
  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(ready->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
  // The pointer starts as a value other than null, so the null check below proves that the call
  // cleared it.
  IConnectionPoint* point = reinterpret_cast<IConnectionPoint*>(1);
  EXPECT_EQ(container->FindConnectionPoint(DIID__IConnectionPoolEvents, &point), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(point, nullptr);
  container->Release();
  ready->Release();
}

TEST_F(PoolTest, OneConnectionServesQueuedRequestsInTurn) {
  KcConnectionPool* pool = NewPool(m_sqlite, 1);
  RecordingRequest first("select 1", "", true);
  RecordingRequest second("select 2");
  ASSERT_EQ(pool->AddRequest(&first), S_OK);
  // Once the first request has started it has left the queue, so the queued count of 1 can only be
  // the second.
  first.WaitStarted();
  ASSERT_EQ(pool->AddRequest(&second), S_OK);
  // The one connection is busy and the maximum is reached: it waits.
  EXPECT_EQ(pool->GetThreadCount(), 1);
  EXPECT_EQ(pool->GetQueuedCount(), 1);
  first.Let();
  EXPECT_EQ(second.WaitUntilComplete(), S_OK);
  EXPECT_EQ(first.WaitUntilComplete(), S_OK);
  EXPECT_EQ(first.Thread(), second.Thread());
  EXPECT_EQ(second.Answer(), std::string("0") + kStatementResultSeparator + "2");
  // The references are counted after the pool has gone, when no worker is left that could still
  // hold one.
  pool->Release();
  // The pool kept no reference to a request it served.
  EXPECT_EQ(first.References(), 1u);
  EXPECT_EQ(second.References(), 1u);
}

TEST_F(PoolTest, SharedThreadsGrowToTheMaximumAndGroupsGetThreadsOfTheirOwn) {
  KcConnectionPool* pool = NewPool(m_sqlite, 2);
  RecordingRequest a("", "", true);
  RecordingRequest b("", "", true);
  ASSERT_EQ(pool->AddRequest(&a), S_OK);
  // Each shared request is seen running before the next is added, so the second cannot be served
  // by the first one's thread.
  a.WaitStarted();
  ASSERT_EQ(pool->AddRequest(&b), S_OK);
  b.WaitStarted();
  EXPECT_NE(a.Thread(), b.Thread());
  // The empty group counts the shared threads only; the thread of group G, made below, is counted
  // under its own name.
  EXPECT_EQ(pool->GetThreadCount(""), 2);
  // A group gets its thread even with the maximum reached; its requests run
  // on that one thread in arrival order.
  RecordingRequest g1("select 'g1'", "G", true);
  RecordingRequest g2("select 'g2'", "G");
  ASSERT_EQ(pool->AddRequest(&g1), S_OK);
  g1.WaitStarted();
  ASSERT_EQ(pool->AddRequest(&g2), S_OK);
  EXPECT_EQ(pool->GetThreadCount("G"), 1);
  // The first request of the group is still held, so the second must be waiting for that thread
  // and not running on a new one.
  EXPECT_FALSE(g2.Completed());
  g1.Let();
  EXPECT_EQ(g2.WaitUntilComplete(), S_OK);
  EXPECT_TRUE(g1.Completed());
  EXPECT_EQ(g1.Thread(), g2.Thread());
  EXPECT_NE(g1.Thread(), a.Thread());
  EXPECT_NE(g1.Thread(), b.Thread());
  // Both shared threads were held until here, so the group's requests finished without them.
  a.Let();
  b.Let();
  EXPECT_EQ(a.WaitUntilComplete(), S_OK);
  EXPECT_EQ(b.WaitUntilComplete(), S_OK);
  pool->Release();
}

TEST_F(PoolTest, OnlyAQueuedRequestCanBeRemoved) {
  KcConnectionPool* pool = NewPool(m_sqlite, 1);
  RecordingRequest running("", "", true);
  RecordingRequest waiting("select 1");
  ASSERT_EQ(pool->AddRequest(&running), S_OK);
  running.WaitStarted();
  ASSERT_EQ(pool->AddRequest(&waiting), S_OK);
  EXPECT_EQ(pool->RemoveRequest(nullptr), E_INVALIDARG);
  // A running request has left the queue and cannot be taken back.
  EXPECT_EQ(pool->RemoveRequest(&running), E_FAIL);
  EXPECT_EQ(pool->RemoveRequest(&waiting), S_OK);
  EXPECT_EQ(pool->RemoveRequest(&waiting), E_FAIL);
  // Removal gives up the pool's reference at once, while the pool is still working.
  EXPECT_EQ(waiting.References(), 1u);
  running.Let();
  EXPECT_EQ(running.WaitUntilComplete(), S_OK);
  // A removed request is never signalled. Waiting for it would last the full 60 seconds, so the
  // test only reads the flag.
  EXPECT_FALSE(waiting.Completed());
  pool->Release();
}

TEST_F(PoolTest, APoolGoingWaitsForItsRunningRequest) {
  KcConnectionPool* pool = NewPool(m_sqlite, 1);
  RecordingRequest running("select 3", "", true);
  ASSERT_EQ(pool->AddRequest(&running), S_OK);
  running.WaitStarted();
  // Release blocks this thread until the request is done, so another thread has to let it go. The
  // delay gives Release time to begin while the request is still held.
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    running.Let();
  });
  pool->Release();
  // The release returned only after the request had been completed.
  EXPECT_TRUE(running.Completed());
  // These checks do not return on failure. An early return here would destroy a thread not yet
  // joined, which ends the process.
  EXPECT_TRUE(running.Succeeded());
  letGo.join();
}

TEST_F(PoolTest, ARequestPastTheTimeLimitIsTerminated) {
  SetSettingNumber("Query Time Limit", 1);
  KcConnectionPool* pool = NewPool(m_sqlite, 1);
  RecordingRequest stuck("", "", true);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(pool->AddRequest(&stuck), S_OK);
  EXPECT_EQ(stuck.WaitUntilComplete(), E_FAIL);
  const auto waited = std::chrono::steady_clock::now() - start;
  // The limit is one second; 900 milliseconds leaves room for coarse timing. The upper bound of 10
  // seconds lies far below the 60 second hold, so it is the limit and not the end of the hold that
  // completed the request.
  EXPECT_GE(waited, std::chrono::milliseconds(900));
  EXPECT_LT(waited, std::chrono::seconds(10));
  // The worker is still inside the held run although the request was reported as failed. Letting
  // it go frees the only connection for the next request.
  stuck.Let();
  // The connection serves again.
  RecordingRequest next("select 4");
  ASSERT_EQ(pool->AddRequest(&next), S_OK);
  EXPECT_EQ(next.WaitUntilComplete(), S_OK);
  pool->Release();
}

using PoolPostgresTest = PostgresDataPathTest;

// Only a user the database refuses is E_ACCESSDENIED; a server that is
// not there is E_FAIL, its driver's text kept for the log-in's caller.
TEST_F(PoolPostgresTest, OnlyARefusedUserIsAnAccessDenied) {
  // The server name points to a folder that does not exist, so the driver finds no server and the
  // password never comes into play.
  const std::string nowhere = OwnDsn("KsPgNowhere");
  AddDataSource(false, nowhere, korvane::test::ScopedOdbcConfig::kPostgresDriver,
                "Driver=" + std::string(korvane::test::ScopedOdbcConfig::kPostgresDriver) +
                    "\nServername=" + s_server->SocketFolder() + "/no-server-here\nPort=5432\nDatabase=x\n");
  const struct {
    const std::string& dsn;
    const char16_t* password;
    HRESULT expected;
  } cases[] = {{m_postgresTcp, u"wrong", E_ACCESSDENIED}, {nowhere, u"secret", E_FAIL}, {m_postgresTcp, u"secret", S_OK}};
  for (const auto& test : cases) {
    KcConnectionPool* pool = KcConnectionPool::Create();
    KcDataSourceInfo info;
    info.SetName(test.dsn.c_str());
    // InitPool itself opens a connection, so a refused user shows up here and not at the first
    // request.
    EXPECT_EQ(pool->InitPool(&info, u"ann", test.password, 1), test.expected) << test.dsn;
    const CString error = korserver::TakePoolOpenError();
    EXPECT_EQ(error.IsEmpty(), test.expected == S_OK) << test.dsn << ": " << error.GetString();
    // Taking the text also empties it, so one failure cannot be reported for a later log-in.
    EXPECT_TRUE(korserver::TakePoolOpenError().IsEmpty());
    pool->Release();
  }
}

TEST_F(PoolPostgresTest, ALostConnectionIsReplacedForTheRequestsWaitingForIt) {
  KcConnectionPool* pool = KcConnectionPool::Create();
  KcDataSourceInfo info;
  info.SetName(m_postgres.c_str());
  ASSERT_EQ(pool->InitPool(&info, u"", u"", 1), S_OK);
  RecordingRequest pid("select pg_backend_pid()");
  ASSERT_EQ(pool->AddRequest(&pid), S_OK);
  ASSERT_EQ(pid.WaitUntilComplete(), S_OK);
  // The process id follows the last bracket of the separator, so an answer ending in "]4711" gives
  // "4711". With no bracket, npos + 1 is 0 and the whole answer is used.
  const std::string backend = pid.Answer().substr(pid.Answer().rfind(']') + 1);
  // The backend is ended while a request waits to run on it and another is
  // queued behind it.
  RecordingRequest victim("select 1", "", true);
  RecordingRequest queued("select pg_backend_pid()");
  ASSERT_EQ(pool->AddRequest(&victim), S_OK);
  victim.WaitStarted();
  ASSERT_EQ(pool->AddRequest(&queued), S_OK);
  // The ending needs a connection outside the pool, whose only one is busy with the victim.
  KcDbConnection* killer = Connect(m_postgres);
  ASSERT_NE(killer, nullptr);
  ASSERT_EQ(Run(killer, "select pg_terminate_backend(" + backend + ")"), S_OK);
  killer->Release();
  victim.Let();
  // The request that meets the lost connection fails and is not run again on the new one.
  EXPECT_EQ(victim.WaitUntilComplete(), E_FAIL);
  // No further AddRequest: the queued request runs on a new connection.
  EXPECT_EQ(queued.WaitUntilComplete(), S_OK);
  // A different process id proves a new backend, and the thread count of 1 below shows that the
  // lost connection was replaced and not added to.
  EXPECT_NE(queued.Answer(), pid.Answer());
  EXPECT_EQ(pool->GetThreadCount(), 1);
  pool->Release();
}

TEST_F(PoolPostgresTest, ASleepPastTheLimitFailsAndTheConnectionServesAgain) {
  SetSettingNumber("Query Time Limit", 1);
  KcConnectionPool* pool = KcConnectionPool::Create();
  KcDataSourceInfo info;
  info.SetName(m_postgres.c_str());
  ASSERT_EQ(pool->InitPool(&info, u"", u"", 1), S_OK);
  // Here the time passes inside the database, not in the test's own hold, so the running statement
  // has to be broken off.
  RecordingRequest sleeper("select pg_sleep(10)");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(pool->AddRequest(&sleeper), S_OK);
  EXPECT_EQ(sleeper.WaitUntilComplete(), E_FAIL);
  // Ending well before the 10 seconds of sleep shows that the statement was not simply waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  RecordingRequest after("select 6");
  ASSERT_EQ(pool->AddRequest(&after), S_OK);
  // With a maximum of one connection, this also shows that the broken-off sleep no longer occupies
  // it.
  EXPECT_EQ(after.WaitUntilComplete(), S_OK);
  EXPECT_EQ(after.Answer(), std::string("0") + kStatementResultSeparator + "6");
  pool->Release();
}

}  // namespace
