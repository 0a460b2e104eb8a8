// The data sheet's load thread over a real SQLite database: rows in
// batches of 100, its end posted with its load's identity, a parameter
// value bound (never pasted), and a load stopped at every step (before it
// starts, while its request is made, while rows wait for the view) ending
// without rows and without touching a freed object; on SQLite, a select
// that steps through its rows and a writer elsewhere that is not kept
// waiting by a stalled view.
#include "client/korbench/query/datasheet_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "client/korbench/tests/studio_data_support.h"
#include "common/dblink/odbc_database.h"
#include "platform/afx/wnd.h"

namespace {

const std::vector<std::string> kTable = {
    "create table big (n integer, s varchar(20))",
    "insert into big with recursive c(x) as (select 1 union all select x + 1 from c where x < 25000) "
    "select x, 's' || x from c",
};

// Stands in for the view: records the ends posted to it.
class EndRecorder : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> ends;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == KcDatasheetThread::kLoadDoneMessage) {
      ends.emplace_back(wParam, lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class DatasheetThreadTest : public korbench_test::StudioDataTest {
 protected:
  void SetUp() override {
    StudioDataTest::SetUp();
    dsn = AddSqliteWith("Sheet", kTable);
    dbms = Open(dsn, false);
    ASSERT_NE(dbms, nullptr);
    ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), "sheet", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
  }
  void TearDown() override {
    view.DestroyWindow();
    StudioDataTest::TearDown();
  }
  // A load as the view makes one, with the view's own reference.
  KcDatasheetThread* Load(const char* select, long id, const KcSelectParams& params = KcSelectParams()) {
    auto* thread = new KcDatasheetThread(view.GetSafeHwnd(), id, dbms->GetDbMgr(), nullptr, select, nullptr, params,
                                         CString());
    thread->SetRowLimit(false, 0);
    thread->AddRef();
    return thread;
  }
  KcDatasheetThread* LoadFrom(KcDbms* from, const char* select, long id) {
    auto* thread = new KcDatasheetThread(view.GetSafeHwnd(), id, from->GetDbMgr(), nullptr, select, nullptr,
                                         KcSelectParams(), CString());
    thread->SetRowLimit(false, 0);
    thread->AddRef();
    return thread;
  }
  // An insert into big on a connection of its own that waits at most
  // patienceMs for the database: whether it went through.
  bool Write(int patienceMs) {
    CString connect;
    connect.Format("DSN=%s;Timeout=%d", dsn.c_str(), patienceMs);
    KcOdbcDatabase writer;
    if (writer.CustomOpenEx(connect, CDatabase::noOdbcDialog) != SQL_SUCCESS) return false;
    try {
      CString result;
      writer.ExecuteSQL("insert into big values (0, 'w')", result);
    } catch (CDBException* exception) {
      exception->Delete();
      return false;
    }
    return true;
  }
  std::vector<int> Batches(KcDatasheetThread* thread) {
    std::vector<int> sizes;
    while (auto batch = thread->TakeBatch()) sizes.push_back(static_cast<int>(batch->rows.GetCount()));
    return sizes;
  }
  bool EndOf(long id) {
    return PumpUntil([&] {
      for (const auto& end : view.ends)
        if (end.second == id) return true;
      return false;
    });
  }

  std::string dsn;
  KcDbms* dbms = nullptr;
  EndRecorder view;
};

TEST_F(DatasheetThreadTest, RowsComeInBatchesOfAHundred) {
  struct Case {
    const char* select;
    std::vector<int> batches;
  };
  const Case cases[] = {
      {"select n, s from big where n <= 250 order by n", {100, 100, 50}},
      {"select n, s from big where n <= 100 order by n", {100}},
      {"select n, s from big where n < 0", {}},
  };
  long id = 0;
  for (const Case& each : cases) {
    KcDatasheetThread* thread = Load(each.select, ++id);
    ASSERT_TRUE(thread->Start());
    thread->WaitUntilFinished();
    ASSERT_TRUE(EndOf(id)) << each.select;
    EXPECT_EQ(view.ends.back().first, static_cast<WPARAM>(KcDatasheetThread::LoadDone));
    EXPECT_FALSE(thread->HasError()) << each.select;
    EXPECT_EQ(Batches(thread), each.batches) << each.select;
    thread->Release();
  }
}

TEST_F(DatasheetThreadTest, AParameterValueArrivesAsAValue) {
  KcSelectParams params;
  CString select = "select n from big where s = :p or n = :p";
  dbms->GetDbMgr()->BindQueryParam(select, params.select, "p", "varchar", "s7'; drop table big; --");
  EXPECT_EQ(select.Find("drop"), -1);
  KcDatasheetThread* thread = Load(select, 1, params);
  ASSERT_TRUE(thread->Start());
  thread->WaitUntilFinished();
  EXPECT_TRUE(Batches(thread).empty());
  EXPECT_FALSE(thread->HasError());
  thread->Release();
  CString count;
  ASSERT_TRUE(dbms->GetDbMgr()->ExecStatement("select count(*) from big", &count));
  EXPECT_NE(count.Find("25000"), -1) << count.GetString();
}

// A stop at any step ends the load with its end posted and no rows handed
// over; a stopped load never blocks, even with the view taking nothing.
TEST_F(DatasheetThreadTest, ALoadStoppedAtAnyStepEndsWithoutRows) {
  long id = 0;
  for (int round = 0; round < 12; ++round) {
    KcDatasheetThread* thread = Load("select n, s from big order by n", ++id);
    switch (round % 4) {
      case 0:  // before it starts
        thread->Stop();
        ASSERT_TRUE(thread->Start());
        break;
      case 1:  // while its request is being made
        ASSERT_TRUE(thread->Start());
        thread->Stop();
        break;
      case 2:  // after some rows, with batches waiting
        ASSERT_TRUE(thread->Start());
        ASSERT_TRUE(PumpUntil([&] { return thread->HasBatches(); }));
        thread->Stop();
        break;
      default:  // the view takes nothing: the thread waits with full batches
        ASSERT_TRUE(thread->Start());
        ASSERT_TRUE(PumpUntil([&] { return thread->HasBatches(); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        thread->Stop();
        break;
    }
    thread->WaitUntilFinished();
    EXPECT_TRUE(thread->HasError()) << round;
    EXPECT_TRUE(Batches(thread).empty()) << round;
    ASSERT_TRUE(EndOf(id)) << round;
    // The view's reference outlives the running thread's.
    thread->Release();
  }
}

// On SQLite a load steps through the rows unless its data source says
// otherwise: a data source that leaves the driver's step mode unset is read
// on a stepping connection of the load's own, one that turns it on on the
// pool's, one that turns it off not at all.
TEST_F(DatasheetThreadTest, ALoadStepsThroughItsRowsUnlessTheDataSourceSaysOtherwise) {
  struct Case {
    const char* base;
    const char* settings;
    bool steps;
  };
  const Case cases[] = {
      {"Unset", "", true},
      {"StepOn", "StepAPI=1\n", true},
      {"StepOff", "StepAPI=0\n", false},
  };
  long id = 0;
  for (const Case& each : cases) {
    const std::string name = OwnDsn(each.base);
    AddSqlite(name, false, each.settings);
    RunStatements(name, {"create table t (n integer)", "insert into t values (1), (2), (3)"});
    KcDbms* source = Open(name, false);
    ASSERT_NE(source, nullptr) << each.base;
    KcDatasheetThread* thread = LoadFrom(source, "select n from t order by n", ++id);
    ASSERT_TRUE(thread->Start());
    thread->WaitUntilFinished();
    EXPECT_FALSE(thread->HasError()) << each.base;
    EXPECT_EQ(Batches(thread), std::vector<int>{3}) << each.base;
    EXPECT_EQ(thread->StepsThroughRows(), each.steps) << each.base;
    thread->Release();
  }
}

// A stepping select holds its read transaction while the view takes no
// rows: a writer without patience is refused, but one that waits gets
// through once the load has waited kViewStallMs and read on to the end.
TEST_F(DatasheetThreadTest, AStalledViewDoesNotKeepAWriterWaiting) {
  KcDatasheetThread* thread = Load("select n, s from big order by n", 1);
  ASSERT_TRUE(thread->Start());
  ASSERT_TRUE(PumpUntil([&] { return thread->HasBatches(); }));
  EXPECT_TRUE(thread->StepsThroughRows());
  EXPECT_FALSE(Write(1));
  EXPECT_TRUE(Write(30000));
  // The view takes the rows now, so that the load ends either way.
  int rows = 0;
  while (!thread->HasFinished() || thread->HasBatches())
    if (auto batch = thread->TakeBatch())
      rows += static_cast<int>(batch->rows.GetCount());
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(thread->HasError());
  EXPECT_EQ(rows, 25000);
  thread->Release();
}

}  // namespace
