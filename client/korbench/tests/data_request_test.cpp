// The studio's data-request manager and its query caches on real databases:
// rows in batches and the final delivery, fetches shared by data objects,
// cancelling, the row limit, bound parameter values and direct SQL.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "axl/world/query_obj.h"
#include "client/korbench/design/design_axl_context.h"
#include "client/korbench/design/runtime_view.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query_cache.h"
#include "client/korbench/tests/studio_data_support.h"
#include "client/korbench/tests/studio_test_support.h"
#include "platform/odbc/tests/postgres_suite.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;
using korvane::test::PostgresServer;
using korvane::test::ScopedOdbcConfig;

// A world on one connection "World": its project, context and view.
class World {
 public:
  // A rowLimit of 0 turns limiting off through SetLimitRows(false); any larger value turns it on,
  // so the default stops a query after 1000 rows. The connection's name "World" is the one
  // NewQuery puts into its queries, and the two must stay equal for the lookup to succeed.
  World(KcDbRequestMgr* manager, const std::string& dsn, DWORD rowLimit = 1000)
      : display(manager), context(&document, nullptr, 100.0) {
    auto* info = new KcDbConnInfoODBC("World", dsn.c_str(), "", "", "");
    info->SetLimitRows(rowLimit > 0);
    info->SetRowLimit(rowLimit);
    document.AddConnInfo(info);
    context.SetDisplayMgr(&display);
  }
  // This body runs before any member is destroyed, so each query cache goes while the context,
  // display manager and project it was bound to still exist. After that the object's reference is
  // given up.
  ~World() {
    for (RecordingDataObject* object : objects) {
      object->DestroyQueryCache();
      object->Release();
    }
  }
  // A data object of the query, bound to the world; its request's number.
  int Load(KcQueryObj* query, int batch = 0) {
    // The name is taken from the count before the object is added, so the first is D1 and the
    // second D2. The row limit test expects "D1" in its warning.
    auto* object = new RecordingDataObject(("D" + std::to_string(objects.size() + 1)).c_str(), query, batch);
    // The object is stored before loading, so the destructor also cleans it up when the load gives
    // -1.
    objects.push_back(object);
    // Binding comes before the load because it gives the object the context whose project holds
    // the query's connection.
    object->InitBinding(&context);
    return display.GetDataRequestMgr()->LoadDataCache(object->GetCache(), nullptr);
  }
  // This is true for a world without objects, so a wait on it means something only after a Load.
  // Objects from earlier loads count too; they have to have ended as well.
  bool AllEnded() const {
    for (RecordingDataObject* object : objects)
      if (!object->Ended()) return false;
    return true;
  }

  // Declaration order matters here: the context is built with the project's address and later
  // given the display manager's, so both are declared before it and destroyed after it.
  KcProjectDoc document;
  StudioDisplayMgr display;
  KcDesignAxlContext context;
  std::vector<RecordingDataObject*> objects;
};

// The caller owns the returned reference and calls Release on it. The name "Q" appears in the row
// limit warning. The setup list's strings stay with the test, which deletes them at its end.
KcQueryObj* NewQuery(const char* select, const KcStringDLP* setup = nullptr) {
  return new KcQueryObj("Q", "World", setup, select, nullptr, nullptr, nullptr, "", "");
}

// Rows 0 to 2499 in table a, and a log table that setup statements fill.
const std::vector<std::string> kRows = {
    "create table a (n integer, s varchar(20))",
    "create table log (k integer)",
    "insert into a with recursive c(x) as (select 0 union all select x + 1 from c where x < 2499) "
    "select x, 's' || x from c",
};

class DataRequestTest : public StudioDataTest {
 protected:
  std::string Sqlite() { return AddSqliteWith("Rows", kRows); }
  // Counts the rows that setup statements have written, which shows how many fetches really ran.
  // The value follows a bracketed mark, so a result like "3[*#*]2" is read from after the ']' and
  // gives 2. Without a ']', Find gives -1 and the text is read from its start.
  int LogCount(const std::string& dsn) {
    KcDbms* dbms = App().GetDbmsManager()->FindDbmsByDataSource(dsn.c_str(), true);
    CString result;
    EXPECT_TRUE(dbms->GetDbMgr()->ExecStatement("select count(*) from log", &result));
    return std::atoi(result.Mid(result.Find(']') + 1));
  }
};

TEST_F(DataRequestTest, RowsComeInBatchesAndThenAllOfThemOnceMore) {
  const std::string dsn = Sqlite();
  ASSERT_NE(Open(dsn, false), nullptr);
  World world(&Requests(), dsn);
  KcQueryObj* query = NewQuery("select n from a where n < 250 order by n");
  // The 250 rows at 100 a batch give two full batches. The remaining 50 have no batch line of
  // their own and arrive with the final delivery, which holds all 250 rows, 0 to 249.
  EXPECT_EQ(world.Load(query, 100), 0);
  ASSERT_TRUE(PumpUntil([&] { return world.AllEnded(); }));
  EXPECT_EQ(world.objects[0]->Lines(),
            (std::vector<std::string>{"issue 1", "batch 100", "batch 100", "final 250 1"}));
  EXPECT_EQ(world.objects[0]->FinalRows().back(), "249");
  EXPECT_EQ(world.display.busyCaches, 1);
  // A query that is not spatial is fetched once per cache.
  EXPECT_EQ(Requests().LoadDataCache(world.objects[0]->GetCache(), nullptr), -1);
  query->Release();
}

// A closed database's manager is taken from the caches on it (a running
// scene's, through the run-time view's visitor), not from those on another
// manager; with no manager named, from every cache. A detached cache asks
// for nothing more.
TEST_F(DataRequestTest, ClosingADatabaseDetachesOnlyTheCachesOnItsManager) {
  const std::string dsn = Sqlite();
  ASSERT_NE(Open(dsn, false), nullptr);
  World world(&Requests(), dsn);
  KcQueryObj* query = NewQuery("select n from a where n < 10");
  EXPECT_EQ(world.Load(query), 0);
  ASSERT_TRUE(PumpUntil([&] { return world.AllEnded(); }));
  auto* cache = dynamic_cast<KcQueryCache*>(world.objects[0]->GetCache());
  ASSERT_NE(cache, nullptr);
  KcDbMgr* manager = cache->GetDbMgr();
  ASSERT_NE(manager, nullptr);
  // No cache was given this manager, so a visitor naming it has to pass over the cache and leave
  // its pointer alone.
  KcDbMgr other;
  KcResetDbPointersVisitor elsewhere(&other);
  world.objects[0]->Traverse(&elsewhere);
  EXPECT_EQ(elsewhere.GetResetCount(), 0);
  EXPECT_EQ(cache->GetDbMgr(), manager);
  KcResetDbPointersVisitor closed(manager);
  world.objects[0]->Traverse(&closed);
  EXPECT_EQ(closed.GetResetCount(), 1);
  EXPECT_EQ(cache->GetDbMgr(), nullptr);
  EXPECT_EQ(Requests().LoadDataCache(cache, nullptr), -1);

  // A new data object of the same query has its own cache, which loads normally although the first
  // object's cache was detached.
  EXPECT_EQ(world.Load(query), 0);
  ASSERT_TRUE(PumpUntil([&] { return world.AllEnded(); }));
  // The count is 1 because only the second object is traversed; the first one's cache already lost
  // its manager above.
  KcResetDbPointersVisitor all(nullptr);
  world.objects[1]->Traverse(&all);
  EXPECT_EQ(all.GetResetCount(), 1);
  query->Release();
}

TEST_F(DataRequestTest, ObjectsOfOneQueryShareOneFetchAndItsRows) {
  const std::string dsn = Sqlite();
  ASSERT_NE(Open(dsn, false), nullptr);
  World world(&Requests(), dsn);
  KcStringDLP setup;
  // Each fetch that runs the setup adds one row to log, so the row count tells a shared fetch from
  // a repeated one.
  setup.Append(new CString("insert into log values (1)"));
  KcQueryObj* query = NewQuery("select n from a where n < 250", &setup);
  EXPECT_EQ(world.Load(query, 100), 0);
  EXPECT_EQ(world.Load(query, 100), 0);
  ASSERT_TRUE(PumpUntil([&] { return world.AllEnded(); }));
  const std::vector<std::string> second = world.objects[1]->Lines();
  EXPECT_EQ(second.back(), "final 250 0");
  // The issue line goes to the object that started the fetch. One that joins it gets the rows, and
  // its final line ends in 0 instead of 1.
  EXPECT_EQ(std::count(second.begin(), second.end(), "issue 1"), 0);
  EXPECT_EQ(LogCount(dsn), 1);
  // A cache that asks later takes the stored rows at once: no request runs.
  EXPECT_EQ(world.Load(query, 100), 0);
  // Nothing is pumped between the load and this check, so the final delivery must happen inside
  // LoadDataCache. No batch lines come, although a batch size of 100 was asked for.
  EXPECT_EQ(world.objects[2]->Lines(), (std::vector<std::string>{"final 250 0"}));
  EXPECT_EQ(LogCount(dsn), 1);
  while (!setup.IsEmpty()) delete setup.RemoveHead();
  query->Release();
}

TEST_F(DataRequestTest, CancellingTheLastWaitingObjectEndsTheFetchAtOnce) {
  const std::string dsn = Sqlite();
  ASSERT_NE(Open(dsn, false), nullptr);
  World world(&Requests(), dsn);
  // Counting two million generated rows keeps the statement busy long enough to be cancelled
  // midway, and its single result row cannot arrive early.
  KcQueryObj* query = NewQuery(
      "with recursive c(x) as (select 1 union all select x + 1 from c where x < 2000000) select count(*) from c");
  world.Load(query);
  world.Load(query);
  // One line from either object shows that the request is under way; cancelling before that would
  // not test a running fetch.
  ASSERT_TRUE(PumpUntil([&] { return world.objects[1]->Lines().size() + world.objects[0]->Lines().size() >= 1; }));
  // The first object still waits for the rows, so the shared fetch must go on and its thread must
  // still be counted.
  Requests().CancelRequests(world.objects[1]->GetCache());
  EXPECT_EQ(Requests().GetFetchThreadCount(), 1);
  const auto start = std::chrono::steady_clock::now();
  // With nobody left waiting, the thread must be gone when this call returns, since the count is
  // read without pumping. The time bound rules out a cancel that just waits for the query to
  // finish.
  Requests().CancelRequests(world.objects[0]->GetCache());
  EXPECT_EQ(Requests().GetFetchThreadCount(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  // The condition never holds, so messages are handled for the whole period. A final delivery
  // still in the queue would then be recorded and caught by the loop below.
  PumpStudioMessages([] { return false; }, 50);
  for (RecordingDataObject* object : world.objects)
    for (const std::string& line : object->Lines()) EXPECT_EQ(line.rfind("final", 0), std::string::npos) << line;
  query->Release();
}

TEST_F(DataRequestTest, TheRowLimitIsWarnedOfOnceToTheFirstObject) {
  const std::string dsn = Sqlite();
  ASSERT_NE(Open(dsn, false), nullptr);
  World world(&Requests(), dsn);
  KcQueryObj* query = NewQuery("select n from a");
  world.Load(query);
  world.Load(query);
  // The wait includes the warning because it need not arrive before the final deliveries. The
  // extra pumping afterwards gives a second, unwanted warning time to show up.
  ASSERT_TRUE(PumpUntil([&] { return world.AllEnded() && !world.display.warnings.empty(); }));
  PumpStudioMessages([] { return false; }, 50);
  EXPECT_EQ(world.objects[0]->Lines().back(), "final 1000 1");
  EXPECT_EQ(world.objects[1]->Lines().back(), "final 1000 0");
  EXPECT_EQ(world.display.warnings,
            (std::vector<std::string>{"D1: Warning: row limit of 1000 exceeded for 'Q' : ignoring remaining rows..."}));
  // Without a limit every row comes.
  World unlimited(&Requests(), dsn, 0);
  // The condition keeps all 2500 rows but makes the statement differ from the first query's, so
  // the test does not depend on whether rows cut off at 1000 could be reused.
  KcQueryObj* other = NewQuery("select n from a where n >= 0");
  unlimited.Load(other);
  ASSERT_TRUE(PumpUntil([&] { return unlimited.AllEnded(); }));
  EXPECT_EQ(unlimited.objects[0]->Lines().back(), "final 2500 1");
  EXPECT_TRUE(unlimited.display.warnings.empty());
  query->Release();
  other->Release();
}

TEST_F(DataRequestTest, ParameterValuesAreBoundAndOnlyLiteralsWrittenIn) {
  const std::string dsn = Sqlite();
  ASSERT_NE(Open(dsn, false), nullptr);
  World world(&Requests(), dsn);
  KcStringDLP setup;
  setup.Append(new CString("insert into log values (:k)"));
  // A text value is never statement text; a "(literal)" one is, quoted
  // where it is not a number.
  struct Case {
    const char* name;
    const char* type;
    const char* value;
  };
  // The setup list is shared by the queries, and :k occurs only there. No value is set for
  // :ignored, which stands in an SQL comment and must not keep the statement from running.
  auto query = [&](std::initializer_list<Case> values) {
    KcQueryObj* made = NewQuery("select s from a where s = :name or n = :lit -- :ignored", &setup);
    for (const Case& c : values) made->SetQueryParam(c.name, c.type, c.value);
    return made;
  };
  // Written into the statement, this name would close its quotes and make the condition true for
  // every row. Bound, it is compared as a whole with s and matches nothing, so n = 3 alone selects
  // s3.
  KcQueryObj* injected = query({{"k", "integer", "7"}, {"name", "varchar", "x' or '1'='1"}, {"lit", "(literal)", "3"}});
  KcQueryObj* plain = query({{"k", "integer", "7"}, {"name", "varchar", "s5"}, {"lit", "(literal)", "3"}});
  // This differs from the query before it only in k, which the select does not use. It still needs
  // its own fetch, so the setup statements' values count when fetches are compared.
  KcQueryObj* other = query({{"k", "integer", "8"}, {"name", "varchar", "s5"}, {"lit", "(literal)", "3"}});
  world.Load(injected);
  world.Load(plain);
  world.Load(other);
  ASSERT_TRUE(PumpUntil([&] { return world.AllEnded(); }));
  EXPECT_EQ(world.objects[0]->FinalRows(), (std::vector<std::string>{"s3"}));
  EXPECT_EQ(world.objects[1]->FinalRows(), (std::vector<std::string>{"s3", "s5"}));
  // Other bound values are another fetch: three requests ran.
  EXPECT_EQ(LogCount(dsn), 3);
  for (KcQueryObj* made : {injected, plain, other}) made->Release();
  while (!setup.IsEmpty()) delete setup.RemoveHead();
}

TEST_F(DataRequestTest, AnUnknownConnectionGivesNoRequest) {
  World world(&Requests(), "NoSuchSource");
  // The project has no connection of this name, so the load fails before any data source is looked
  // for. The second query below gets past that step and fails on the source.
  KcQueryObj* query = new KcQueryObj("Q", "Elsewhere", nullptr, "select 1", nullptr, nullptr, nullptr, "", "");
  EXPECT_EQ(world.Load(query), -1);
  EXPECT_EQ(Requests().GetExecSqlResult(), "Error: Unknown database connection 'Elsewhere'.");
  // A world connection whose data source is not open.
  KcQueryObj* closed = NewQuery("select 1");
  EXPECT_EQ(world.Load(closed), -1);
  EXPECT_EQ(Requests().GetExecSqlResult(),
            "Error: Connection World returned data source NoSuchSource, which is not open. Connect to it and try again.");
  query->Release();
  closed->Release();
}

TEST_F(DataRequestTest, DirectSqlBindsTheFormulasValues) {
  const std::string dsn = Sqlite();
  ASSERT_NE(Open(dsn, false), nullptr);
  World world(&Requests(), dsn);
  KcSqlParamValueList values;
  // The two values fill the question marks in list order. No row of the table has n = -1, so the
  // select that follows finds exactly the inserted row.
  values.AddTail(new KcSqlParamValue{"1", "number", "-1"});
  values.AddTail(new KcSqlParamValue{"2", "text", "' or 1=1;--"});
  EXPECT_TRUE(Requests().ExecSql(&world.context, "World", "insert into a values (?, ?)", values));
  KcSqlParamValueList none;
  EXPECT_TRUE(Requests().ExecSql(&world.context, "World", "select s from a where n = -1", none));
  // The text comes back unchanged, quote and dashes included, which shows that it was stored as a
  // value. The mark before it is what LogCount skips.
  EXPECT_EQ(Requests().GetExecSqlResult(), "3[*#*]' or 1=1;--");
  EXPECT_EQ(world.display.messages.back(), "Execution succeeded. The resulting statement: ' or 1=1;--");
  EXPECT_TRUE(Requests().ExecSql(&world.context, "World", "delete from log", none));
  EXPECT_EQ(world.display.messages.back(), "Execution successful.");
  EXPECT_EQ(world.display.issued.back(), "Direct SQL: delete from log");
  EXPECT_FALSE(Requests().ExecSql(&world.context, "World", "select * from missing", none));
  // Only the start of the message is compared, because what follows the colon is the database's
  // own wording.
  EXPECT_EQ(world.display.errors.back().rfind("Error: Failed to execute \"select * from missing\": ", 0), 0u)
      << world.display.errors.back();
  EXPECT_FALSE(Requests().GetLastStatementSucceeded());
  EXPECT_FALSE(Requests().ExecSql(&world.context, "Elsewhere", "delete from log", none));
  EXPECT_EQ(Requests().GetExecSqlResult(), "Error: Unknown database connection 'Elsewhere'.");
}

using PostgresDataRequestTest = korvane::test::WithSuitePostgres<DataRequestTest>;

TEST_F(PostgresDataRequestTest, RowsComeInBatchesAndThenAllOfThemOnceMore) {
  ASSERT_TRUE(s_error.empty()) << s_error;
  const std::string dsn = OwnDsn("PgRows");
  AddDataSource(false, dsn, ScopedOdbcConfig::kPostgresDriver,
                s_server->SocketDataSource(ScopedOdbcConfig::kPostgresDriver));
  // Dropping the table first lets the test run again on a server where an earlier run left it.
  RunStatements(dsn, {"drop table if exists a", "create table a (n integer)",
                      "insert into a select generate_series(0, 2499)"});
  ASSERT_NE(Open(dsn, false), nullptr);
  World world(&Requests(), dsn);
  // The limit on n is bound here, so 250 of the 2500 rows come back and the lines match those of
  // the SQLite test. Both loads use one query object, and the second joins the first one's fetch.
  KcQueryObj* query = NewQuery("select n from a where n < :top order by n");
  query->SetQueryParam("top", "integer", "250");
  world.Load(query, 100);
  world.Load(query, 100);
  ASSERT_TRUE(PumpUntil([&] { return world.AllEnded(); }));
  EXPECT_EQ(world.objects[0]->Lines(),
            (std::vector<std::string>{"issue 1", "batch 100", "batch 100", "final 250 1"}));
  EXPECT_EQ(world.objects[1]->Lines().back(), "final 250 0");
  query->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
