// The data sheet's load thread over a real SQLite database: rows in
// batches of 100, its end posted with its load's identity, a parameter
// value bound (never pasted), and a load stopped at every step (before it
// starts, while its request is made, while rows wait for the view) ending
// without rows and without touching a freed object.
#include "client/korbench/query/datasheet_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "client/korbench/tests/studio_data_support.h"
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

}  // namespace
