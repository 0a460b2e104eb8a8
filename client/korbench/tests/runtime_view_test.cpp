// The run-time view where a script cannot reach it: the history of jumps
// (sixteen entries, the Back menu's eight newest first, going back several
// entries at once), the errors of a jump to a missing scene and of a
// wormhole that never showed its scene, LoadComplete once per Reload, the
// refresh timers, the reports that arrive while the view is closing, rows
// placed over several completion passes, and redraws spread over passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "axl/stmts/axl_stmt.h"
#include "axl/stmts/create_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/graph_obj.h"
#include "axl/world/scene_obj.h"
#include "axl/world/wormhole_obj.h"
#include "client/korbench/design/runtime_view.h"
#include "client/korbench/design/runtime_view_strips.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/studio_pictures.h"
#include "client/korbench/tests/studio_test_support.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "platform/afx/frames/menu.h"
#include "platform/kernel/busy_register.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "resources/sharedres/navigation_bar.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::OutputRecorder;

// Whether the target's update handler enables the command.
bool IsCommandEnabled(CCmdTarget* target, UINT id) {
  struct State : CCmdUI {
    void Enable(BOOL on) override { enabled = on != FALSE; }
    bool enabled = false;
  } state;
  state.m_nID = id;
  EXPECT_TRUE(target->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr));
  return state.enabled;
}

// Scenes Scene1, Scene2 and Scene3 and a run-time view of its own, 400 x
// 300, running Scene1.
class RuntimeViewTest : public korbench_test::ProjectFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(made);
    for (const char* name : {"Scene2", "Scene3"}) {
      KcDrawing* scene = document->CreateDrawing(name);
      ASSERT_NE(scene, nullptr);
      ASSERT_TRUE(document->AddDrawing(scene));
      scene->Release();
    }
    ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Run", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300),
                                nullptr, 0));
    m_view = new KcRuntimeView;
    ASSERT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &m_host, 1, nullptr));
    korvane::DispatchPendingMessages();
    m_view->SetDrawing(Scene("Scene1"));
    ASSERT_TRUE(m_view->OpenScene(nullptr, nullptr, nullptr));
  }
  void TearDown() override { m_host.DestroyWindow(); }

  std::string Shown() const {
    return m_view->GetDrawing() != nullptr ? std::string(m_view->GetDrawing()->GetName()) : "";
  }

  CWnd m_host;
  KcRuntimeView* m_view = nullptr;
};

TEST_F(RuntimeViewTest, TheHistoryKeepsSixteenEntriesAndTheBackMenuTheEightNewest) {
  const char* scenes[] = {"Scene1", "Scene2", "Scene3"};
  // Seventeen jumps, each to the next scene round the three: the entries
  // are the scenes left, and the first one (Scene1) is pushed out.
  for (int jump = 1; jump <= 17; ++jump) ASSERT_TRUE(m_view->NavigateTo(scenes[jump % 3], "Default", nullptr, nullptr));
  ASSERT_EQ(m_view->GetHistoryCount(), KcRuntimeView::kHistoryLimit);
  EXPECT_EQ(Shown(), scenes[17 % 3]);
  for (int entry = 0; entry < 16; ++entry)
    EXPECT_EQ(std::string(m_view->GetHistoryName(entry)), scenes[(16 - entry) % 3]) << entry;

  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  ASSERT_TRUE(m_view->FillCommandMenu(&menu, ID_NAV_EXIT_WORMHOLE));
  ASSERT_EQ(menu.GetMenuItemCount(), KcRuntimeView::kBackMenuItems);
  for (int item = 0; item < 8; ++item) {
    CString text;
    menu.GetMenuString(item, text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), "&" + std::to_string(item + 1) + " " + scenes[(16 - item) % 3]) << item;
    EXPECT_EQ(menu.GetMenuItemID(item), 30230u + static_cast<UINT>(item));
  }

  // Entry 3 of the menu drops the two newest and returns to the third.
  m_view->SendMessage(WM_COMMAND, 30232);
  EXPECT_EQ(m_view->GetHistoryCount(), 13);
  EXPECT_EQ(Shown(), scenes[14 % 3]);
  EXPECT_NE(m_view->GetSceneObj(), nullptr);
}

// A scene without its "Default" viewpoint runs at the origin at 100 %, as
// the viewer opens it, instead of showing nothing.
TEST_F(RuntimeViewTest, ASceneWithoutItsDefaultViewpointRunsAtTheOrigin) {
  KcDrawing* scene = Scene("Scene2");
  while (KcViewpoint* viewpoint = scene->GetViewpoint("Default")) scene->RemoveViewpoint(viewpoint);
  m_view->SetDrawing(scene);
  ASSERT_TRUE(m_view->OpenScene(nullptr, nullptr, nullptr));
  EXPECT_NE(m_view->GetSceneObj(), nullptr);
  EXPECT_DOUBLE_EQ(m_view->GetCurrentElevation(), 100.0);
  const KcWPoint centre = m_view->GetCanvas()->GetKorscopeArea().center();
  EXPECT_NEAR(centre.x, 0, 1e-6);
  EXPECT_NEAR(centre.y, 0, 1e-6);
}

// The start view holds whole what the viewpoint shows in part: a box cut by
// the window's top edge moves the view up until it shows whole, at the
// viewpoint's zoom; one larger than the window makes it zoom out.
TEST_F(RuntimeViewTest, TheStartViewShowsWholeWhatTheViewpointShowsInPart) {
  struct Case {
    double middle;  // inches; the window at 100 % reaches 1.5625 either side of the origin
    double height;  // inches
    bool zooms;
  };
  for (const Case& test : {Case{1.6, 0.4, false}, Case{0.9, 1.6, false}, Case{0, 4.0, true}}) {
    SCOPED_TRACE(test.middle);
    KcDrawing* scene = Scene("Scene3");
    KcDrawingLevel* level = scene->GetLevelAt(0);
    while (!level->GetChildren().IsEmpty()) level->DeleteNode(level->GetChildren().GetHead());
    KcRectangleNode* box = KcRectangleNodeFactory::CreateRectangleNode(nullptr, 0, test.middle, 1, test.height,
                                                                        RGB(200, 0, 0));
    box->SetName("Box");
    ASSERT_TRUE(level->AddNode(box));
    box->Release();
    document->GetWorkspace()->SetAutoCompile(true);
    KcHintInsAxlShape inserted(level, static_cast<KcShapeNode*>(nullptr), nullptr);
    m_view->OnUpdate(nullptr, HintShapesInsertedDeleted, &inserted);
    korvane::DispatchPendingMessages();
    ASSERT_TRUE(m_view->RefreshWorldIfStale());
    m_view->SetDrawing(scene);
    ASSERT_TRUE(m_view->OpenScene(nullptr, nullptr, nullptr));
    const KcGraphicObjDLP& objects = m_view->GetSceneObj()->GetDisplayList()->get_objects();
    ASSERT_FALSE(objects.IsEmpty());
    const KcWBox shown = m_view->GetCanvas()->GetKorscopeArea();
    KcWBox drawn = objects.GetHead()->get_bbox();
    ASSERT_GT(drawn.height(), 0);
    EXPECT_TRUE(shown.Contains(&drawn)) << shown.upper() << " " << drawn.upper();
    EXPECT_EQ(m_view->GetCurrentElevation() > 100.0, test.zooms) << m_view->GetCurrentElevation();
  }
}

TEST_F(RuntimeViewTest, TheSceneMenuOffersCopyJumpToSettingsAndBack) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(m_view->GetContextMenuId(CPoint(5, 5))));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  const UINT wanted[] = {57634, 0, 30220, 30110, 30105};
  ASSERT_EQ(popup->GetMenuItemCount(), 5);
  for (int item = 0; item < 5; ++item) EXPECT_EQ(popup->GetMenuItemID(item), wanted[item]) << item;
}

TEST_F(RuntimeViewTest, BackWithAnEmptyHistoryChangesNothingAndExitWritesItsText) {
  OutputRecorder output;
  EXPECT_FALSE(m_view->GoBack());
  EXPECT_TRUE(output.lines.empty());
  EXPECT_FALSE(m_view->ExitWormhole(nullptr));
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].second, 1);
  EXPECT_EQ(Shown(), "Scene1");
}

TEST_F(RuntimeViewTest, AJumpToAMissingSceneWritesItsErrorAndStays) {
  OutputRecorder output;
  KcSceneObj* before = m_view->GetSceneObj();
  EXPECT_FALSE(m_view->NavigateTo("Nowhere", "Default", nullptr, nullptr));
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first, "Error: Referenced scene 'Nowhere' does not exist or is inaccessible");
  EXPECT_EQ(output.lines[0].second, 1);
  EXPECT_EQ(Shown(), "Scene1");
  EXPECT_EQ(m_view->GetSceneObj(), before);
  EXPECT_EQ(m_view->GetHistoryCount(), 0);
  // Jumping to the shown scene without variables only moves the view.
  EXPECT_TRUE(m_view->NavigateTo("Scene1", "Default", nullptr, nullptr));
  EXPECT_EQ(m_view->GetSceneObj(), before);
  EXPECT_EQ(m_view->GetHistoryCount(), 0);
}

TEST_F(RuntimeViewTest, EnteringAWormholeThatNeverShowedItsSceneWritesWhyAndStays) {
  OutputRecorder output;
  auto* wormhole = new KcWormholeObj("Hole", m_view->GetCanvas(), "Scene2", nullptr);
  EXPECT_FALSE(m_view->EnterWormhole(nullptr, wormhole, "Default"));
  wormhole->Release();
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_NE(output.lines[0].first.find("Scene2"), std::string::npos) << output.lines[0].first;
  EXPECT_NE(output.lines[0].first.find("Hole"), std::string::npos) << output.lines[0].first;
  EXPECT_EQ(output.lines[0].second, 1);
  EXPECT_EQ(Shown(), "Scene1");
  EXPECT_EQ(m_view->GetHistoryCount(), 0);
}

TEST_F(RuntimeViewTest, LoadCompleteFiresOncePerLoadAndReloadArmsItAgain) {
  EXPECT_FALSE(m_view->HasLoadCompleteFired());
  EXPECT_FALSE(m_view->IsBusy());
  EXPECT_TRUE(m_view->HasLoadCompleteFired());
  // Reload is enabled while idle, Cancel only while busy.
  EXPECT_TRUE(IsCommandEnabled(m_view, ID_NAV_RELOAD));
  EXPECT_FALSE(IsCommandEnabled(m_view, ID_NAV_CANCEL));
  m_view->SendMessage(WM_COMMAND, ID_NAV_RELOAD);
  EXPECT_FALSE(m_view->HasLoadCompleteFired());
  EXPECT_NE(m_view->GetSceneObj(), nullptr);
  EXPECT_FALSE(m_view->IsBusy());
  EXPECT_TRUE(m_view->HasLoadCompleteFired());
  // A jump to another scene does not arm it again.
  ASSERT_TRUE(m_view->NavigateTo("Scene2", "Default", nullptr, nullptr));
  EXPECT_TRUE(m_view->HasLoadCompleteFired());
}

TEST_F(RuntimeViewTest, ARefreshTimerRunsOnlyWithAnIntervalAboveZero) {
  KcSceneObj* shown = m_view->GetSceneObj();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->GetDataRefreshInterval(), 0);
  m_view->InvalidateCanvas(m_view->GetCanvas());
  m_view->RunCompletionPass();
  EXPECT_FALSE(m_view->IsTimerRunning(static_cast<UINT_PTR>(shown->GetRefreshTimerId())));
  auto* every = new KcSceneObj("Every", m_view->GetCanvas(), nullptr, nullptr, nullptr, nullptr, 3);
  every->SetRefreshTimerId(5);
  m_view->StartRefreshTimer(every);
  EXPECT_TRUE(m_view->IsTimerRunning(7));
  m_view->KillViewTimer(7);
  EXPECT_FALSE(m_view->IsTimerRunning(7));
  every->Release();
}

TEST_F(RuntimeViewTest, ReportsWhileClosingStopTheDataObjectAndQueueNothing) {
  auto* data = new KcDataBindObj("Data", m_view->GetCanvas());
  data->EnableRowProcessing(true);
  ASSERT_TRUE(data->IsRowProcessingEnabled());
  m_view->RequestCancel();
  m_view->QueuePendingRows(data);
  EXPECT_FALSE(data->IsRowProcessingEnabled());
  EXPECT_FALSE(m_view->IsBusy());
  data->EnableRowProcessing(true);
  m_view->OnDataItemAdded(data, nullptr);
  EXPECT_FALSE(data->IsRowProcessingEnabled());
  // The posted cancel resets the run; reports are taken again after it.
  korvane::DispatchPendingMessages();
  data->EnableRowProcessing(true);
  m_view->QueuePendingRows(data);
  m_view->QueuePendingRows(data);
  EXPECT_TRUE(data->IsRowProcessingEnabled());
  EXPECT_TRUE(m_view->IsBusy());
  OutputRecorder output;
  m_view->SendMessage(WM_COMMAND, ID_NAV_CANCEL);
  EXPECT_FALSE(m_view->IsBusy());
  EXPECT_FALSE(data->IsRowProcessingEnabled());
  // The Cancel command says so in the output, as an error.
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first, "The scene run was cancelled by the user.");
  EXPECT_EQ(output.lines[0].second, 1);
  data->Release();
}

// A script's wait for idleness waits while rows wait for the completion
// pass: the view is in the busy register until a pass leaves nothing (its
// first picture drawn whole first).
TEST_F(RuntimeViewTest, QueuedRowsKeepTheViewInTheBusyRegisterUntilAPassTakesThem) {
  m_view->RunCompletionPass();
  m_view->RefreshCanvas();
  const int before = korvane::BusyCount();
  auto* data = new KcDataBindObj("Data", m_view->GetCanvas());
  m_view->QueuePendingRows(data);
  EXPECT_EQ(korvane::BusyCount(), before + 1);
  m_view->QueuePendingRows(data);
  EXPECT_EQ(korvane::BusyCount(), before + 1);
  m_view->RunCompletionPass();
  EXPECT_EQ(korvane::BusyCount(), before);
  EXPECT_FALSE(m_view->IsBusy());
  data->Release();
}

// A refresh tick while rows wait does nothing; the first tick after the
// pass took them reloads the scene.
TEST_F(RuntimeViewTest, ARefreshTickWhileRowsWaitIsSkippedAndTheNextIdleOneRefreshes) {
  KcSceneObj* first = m_view->GetSceneObj();
  ASSERT_NE(first, nullptr);
  first->AddRef();
  const auto id = static_cast<UINT_PTR>(first->GetRefreshTimerId());
  auto* data = new KcDataBindObj("Data", m_view->GetCanvas());
  m_view->QueuePendingRows(data);
  m_view->OnRefreshTimer(id);
  EXPECT_EQ(m_view->GetSceneObj(), first);
  m_view->RunCompletionPass();
  m_view->OnRefreshTimer(id);
  EXPECT_NE(m_view->GetSceneObj(), first);
  EXPECT_NE(m_view->GetSceneObj(), nullptr);
  first->Release();
  data->Release();
}

// A data object that never ends its row batch holds a reset up for five
// seconds of the clock at most: then the output names the stall as a
// warning and the reset goes on.
TEST_F(RuntimeViewTest, AResetWaitsForAStalledRowBatchFiveSecondsAtMostAndSaysSo) {
  OutputRecorder output;
  auto* data = new KcDataBindObj("Data", m_view->GetCanvas());
  m_view->BeginRowProcessing(data, m_view->GetCanvas());
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  std::atomic<bool> done{false};
  std::thread advance([&clock, &done] {
    while (clock->WaitingThreads() == 0 && !done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done.load()) return;
    clock->Advance(KcRuntimeView::kResetWaitLimit - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    clock->Advance(1);
  });
  m_view->ResetRun(false);
  done = true;
  advance.join();
  korvane::SetClock(nullptr);
  m_view->EndRowProcessing(data, m_view->GetCanvas());
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first, "The scene run was stopped while 1 data objects were still placing rows.");
  EXPECT_EQ(output.lines[0].second, 2);
  EXPECT_FALSE(m_view->IsClosing());
  data->Release();
}

// With automatic compiling, a change of shapes reloads the running scene
// only when it shows the changed level; the world is out of date either way.
TEST_F(RuntimeViewTest, AShapeChangeReloadsOnlyTheSceneThatShowsItsLevel) {
  document->GetWorkspace()->SetAutoCompile(true);
  KcSceneObj* first = m_view->GetSceneObj();
  ASSERT_NE(first, nullptr);
  first->AddRef();
  KcHintInsAxlShape other(Scene("Scene2")->GetLevelAt(0), static_cast<KcShapeNode*>(nullptr), nullptr);
  m_view->OnUpdate(nullptr, HintShapesInsertedDeleted, &other);
  korvane::DispatchPendingMessages();
  EXPECT_TRUE(m_view->IsWorldOutOfDate());
  EXPECT_EQ(m_view->GetSceneObj(), first);
  KcHintInsAxlShape own(Scene("Scene1")->GetLevelAt(0), static_cast<KcShapeNode*>(nullptr), nullptr);
  m_view->OnUpdate(nullptr, HintShapesInsertedDeleted, &own);
  korvane::DispatchPendingMessages();
  EXPECT_NE(m_view->GetSceneObj(), first);
  EXPECT_NE(m_view->GetSceneObj(), nullptr);
  EXPECT_FALSE(m_view->IsWorldOutOfDate());
  first->Release();
}

// A scene's parameters reload only the view that shows that scene; the
// world's global parameters (no scene) reload it always.
TEST_F(RuntimeViewTest, AParameterChangeReloadsOnlyWhereItsSceneShows) {
  document->GetWorkspace()->SetAutoCompile(true);
  KcSceneObj* first = m_view->GetSceneObj();
  ASSERT_NE(first, nullptr);
  first->AddRef();
  EXPECT_TRUE(m_view->ShowsScene("scene1"));
  EXPECT_FALSE(m_view->ShowsScene("Scene2"));
  KcHintInsAxlParameter other(document, Scene("Scene2"), nullptr);
  m_view->OnUpdate(nullptr, HintParametersInserted, &other);
  korvane::DispatchPendingMessages();
  EXPECT_TRUE(m_view->IsWorldOutOfDate());
  EXPECT_EQ(m_view->GetSceneObj(), first);
  KcHintInsAxlParameter global(document, nullptr, nullptr);
  m_view->OnUpdate(nullptr, HintParametersDeleted, &global);
  korvane::DispatchPendingMessages();
  EXPECT_NE(m_view->GetSceneObj(), first);
  EXPECT_FALSE(m_view->IsWorldOutOfDate());
  first->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// A clock whose tick count moves 10 ms each time it is read, so that a
// completion pass's row slice ends after a few batches on any machine.
class SteppingClock final : public korvane::Clock {
 public:
  ULONGLONG Now() const override { return m_system.Now(); }
  ULONGLONG TickCount() const override { return m_ticks.fetch_add(10) + 10; }
  void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, ULONGLONG,
                 std::chrono::steady_clock::time_point realLimit) override {
    cv.wait_until(lock, std::min(realLimit, std::chrono::steady_clock::now() + std::chrono::milliseconds(1)));
  }

 private:
  korvane::SystemClock m_system;
  mutable std::atomic<ULONGLONG> m_ticks{m_system.TickCount() + 1000};
};

// Puts the system clock back at the end of a scope.
struct SystemClockAgain {
  ~SystemClockAgain() { korvane::SetClock(nullptr); }
};

// A manual clock at 1,000 ms for a scope, the system clock put back at
// its end.
struct ManualClockInScope {
  ManualClockInScope() {
    clock->Advance(1000);
    korvane::SetClock(clock);
  }
  ~ManualClockInScope() { korvane::SetClock(nullptr); }
  const std::shared_ptr<korvane::ManualClock> clock = std::make_shared<korvane::ManualClock>();
};

// One bar per row, side by side across the area, of seven heights; each
// row's glyph is a composite holding its bar, as a compiled row template
// makes it.
class RowBarStmt : public KcAxlStmt {
 public:
  explicit RowBarStmt(const KcWBox& area) : m_area(area) {}
  KeAxlStmtType GetType() const override { return CreateRectGraph; }
  KcAxlStmt* Clone() const override { return new RowBarStmt(*this); }
  void Perform(KcAxlContext* ctx) override {
    auto* bar = new KcRectangleObj(ctx->GetCanvas());
    const int point = ctx->GetPointNumber();
    const double step = m_area.width() / 1000;
    const double x = m_area.left() + point * step;
    bar->SetInnerBoxWorld(KcWBox(x, m_area.bottom(), x + step, m_area.bottom() + m_area.height() * (point % 7 + 1) / 7));
    auto* children = new KcGraphicObjDLP;
    children->AddTail(bar);
    bar->Release();
    auto* row = new KcCompositeObj(ctx->GetCanvas(), children);
    ctx->PutGlyph("Bar", row);
    row->Release();
  }
  void Layout(KcAxlContext*) override {}
  void Serialize(CArchive&) override {}

 private:
  KcWBox m_area;
};

KcRowDLP* NumberedRows(int first, int count) {
  auto* layout = new KcRowInfo;
  layout->SetColumnCount(1);
  layout->GetColumnInfo(0)->SetColumnName("n");
  auto* rows = new KcRowDLP;
  for (int n = first; n < first + count; ++n) {
    auto* row = new KcRow;
    row->SetRowInfo(layout);
    row->GetColumnValue(0)->SetStringValue(std::to_string(n).c_str());
    rows->AddTail(row);
    row->Release();
  }
  layout->Release();
  return rows;
}

// The window's picture now, saved as `name` in the folder and read back.
korvane::test::Picture SavedPicture(HWND window, korvane::test::ScopedTestFolder& folder, const char* name) {
  korvane::test::Picture picture;
  const std::string path = folder.File(name);
  EXPECT_TRUE(korvane::SaveWindowAsPng(window, path.c_str()) && picture.Load(path)) << name;
  return picture;
}

// A thousand rows delivered in batches of 100 take several completion
// passes of a row slice each: the passes draw only their new bars' area,
// ending with the picture a whole redraw draws; the view stays busy until
// the last row is placed, the rows keep their order, and LoadComplete
// fires once, after the last pass.
TEST_F(RuntimeViewTest, RowsPlacedOverSeveralPassesAllShowInOrderAndLoadCompleteFiresOnceAfterThem) {
  EXPECT_FALSE(m_view->IsBusy());
  m_view->SendMessage(WM_COMMAND, ID_NAV_RELOAD);
  ASSERT_FALSE(m_view->HasLoadCompleteFired());
  KcStdCanvas* canvas = m_view->GetCanvas();
  const KcWBox shown = canvas->GetKorscopeArea();
  const KcWBox area(shown.left() + shown.width() / 10, shown.bottom() + shown.height() / 10,
                    shown.right() - shown.width() / 10, shown.top() - shown.height() / 10);
  // A graph over the area, drawn by the canvas, with a data set making a bar
  // per row.
  auto* frame = new KcRectangleObj(canvas);
  frame->SetInnerBoxWorld(area);
  auto* children = new KcGraphicObjDLP;
  children->AddTail(frame);
  auto* graph = new KcRectGraphObj(canvas, children, frame, nullptr, nullptr);
  frame->Release();
  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(new RowBarStmt(area));
  auto* method = new KcSimpleCGM("bars", statements, "Bar");
  auto* dataSet = new KcDataSetObj("Bars", canvas, nullptr, nullptr, method, nullptr);
  method->Release();
  {
    std::unique_ptr<KcAxlContext> ctx(m_view->CreateAxlContext(canvas));
    ASSERT_NE(ctx, nullptr);
    ASSERT_TRUE(dataSet->InitContext(ctx.get()));
  }
  KcDataObjDLP dataSets;
  dataSets.AddTail(dataSet);
  graph->SetDataSets(&dataSets);
  graph->CompleteGraph();
  graph->UpdateCompositeBox();
  canvas->AddObj(graph);
  m_view->RunCompletionPass();
  m_view->RefreshCanvas();

  const SystemClockAgain restore;
  korvane::SetClock(std::make_shared<SteppingClock>());
  std::thread worker([&] {
    for (int first = 1; first <= 1000; first += 100) {
      std::unique_ptr<KcRowDLP> batch(NumberedRows(first, 100));
      dataSet->OnDataReceived(batch.get(), true, false);
    }
    std::unique_ptr<KcRowDLP> all(NumberedRows(1, 1000));
    dataSet->OnDataReceived(all.get(), true, true);
  });
  worker.join();
  ASSERT_EQ(dataSet->GetPendingRowCount(), 1000);

  // The first passes draw their bars over the picture before it, and only
  // in their area: the picture is saved with nothing left to paint, so it
  // shows what the passes drew; a pixel marked far right of the new bars
  // keeps its mark while the bars show.
  korvane::test::ScopedTestFolder folder;
  const HWND window = m_view->GetSafeHwnd();
  ::ValidateRect(window, nullptr);
  const korvane::test::Picture before = SavedPicture(window, folder, "before.png");
  KcSBox frameOnScreen;
  canvas->Convert(area, frameOnScreen);
  const CPoint mark(frameOnScreen.right() - 3, (frameOnScreen.top() + frameOnScreen.bottom()) / 2);
  constexpr COLORREF kMark = RGB(255, 0, 255);
  {
    CClientDC dc(m_view);
    dc.SetPixel(mark, kMark);
  }
  m_view->RunCompletionPass();
  int passes = 1;
  const int afterFirst = static_cast<int>(dataSet->GetCompletedRows().GetCount());
  EXPECT_GT(afterFirst, 0);
  EXPECT_LT(afterFirst, 1000);
  korvane::test::Picture passed;
  for (;; ++passes) {
    EXPECT_FALSE(::GetUpdateRect(window, nullptr, FALSE));
    passed = SavedPicture(window, folder, "passed.png");
    if (korvane::test::Differences(before, passed).size() > 100 || passes == 10) break;
    m_view->RunCompletionPass();
  }
  EXPECT_GT(korvane::test::Differences(before, passed).size(), 100u);
  EXPECT_EQ(passed.At(mark.x, mark.y), 0xFF00FFu);
  EXPECT_LT(static_cast<int>(dataSet->GetCompletedRows().GetCount()), 1000);

  while (m_view->IsBusy() && passes < 100) {
    EXPECT_FALSE(m_view->HasLoadCompleteFired());
    m_view->RunCompletionPass();
    ++passes;
  }
  // The picture may need a few passes more.
  for (int more = 0; m_view->GetWaitingStripCount() > 0 && more < 1000; ++more) m_view->RunCompletionPass();
  EXPECT_GE(passes, 2);
  EXPECT_TRUE(m_view->HasLoadCompleteFired());
  int misplaced = 0;
  int n = 1;
  for (POSITION position = dataSet->GetCompletedRows().GetHeadPosition(); position != nullptr; ++n) {
    CString value;
    dataSet->GetCompletedRows().GetNext(position)->GetRow()->GetColumnValue(0, value);
    if (value != std::to_string(n).c_str()) ++misplaced;
  }
  EXPECT_EQ(n - 1, 1000);
  EXPECT_EQ(misplaced, 0);
  EXPECT_EQ(dataSet->GetDisplayList()->get_objects().GetCount(), 1000);
  // What the passes drew, the partial redraws and the mark among them, is
  // the whole redraw's picture.
  const korvane::test::Picture loaded = SavedPicture(window, folder, "loaded.png");
  m_view->RefreshCanvas();
  const korvane::test::Picture whole = SavedPicture(window, folder, "whole.png");
  EXPECT_TRUE(korvane::test::Differences(loaded, whole).empty());
  dataSet->DetachFromGraph();
  dataSet->Release();
  graph->Release();
}

// The cells of a 100 x 40 client area: 4 columns (the last 4 pixels wide)
// by 3 strips (the last 8 pixels high).
// Marks every cell of the strips and draws each alone, at 1 ms a cell.
void TimeEachCellAlone(KcRedrawStrips& strips, const CRect& client, const KcWBox& shown) {
  strips.MarkAll(client, shown);
  const int cells = strips.GetMarkedCount();
  EXPECT_EQ(cells, 12);
  CRect run;
  for (int cell = 0; cell < cells; ++cell) {
    ASSERT_TRUE(strips.TakeRun(client, shown, 0, true, run));
    strips.NoteRunCost(1);
  }
}

TEST(RedrawStripsTest, MarksMeetCellsRunsFitTheirBudgetAndAMovedPictureMarksAll) {
  const CRect client(0, 0, 100, 40);
  const KcWBox shown(0, 0, 10, 4);
  KcRedrawStrips strips;
  strips.Mark(client, shown, CRect(40, 20, 90, 21));
  EXPECT_EQ(strips.GetMarkedCount(), 2);
  CRect run;
  // A cell whose cost is not known is a run of its own; then it counts as
  // dear as the last run's cells.
  ASSERT_TRUE(strips.TakeRun(client, shown, 100, true, run));
  EXPECT_EQ(run, CRect(32, 16, 64, 32));
  strips.NoteRunCost(4);
  EXPECT_FALSE(strips.TakeRun(client, shown, 3, false, run));
  ASSERT_TRUE(strips.TakeRun(client, shown, 4, false, run));
  EXPECT_EQ(run, CRect(64, 16, 96, 32));
  strips.NoteRunCost(4);
  EXPECT_TRUE(strips.IsEmpty());
  EXPECT_FALSE(strips.TakeRun(client, shown, 100, true, run));

  // Every cell drawn alone at 1 ms; then runs hold the known cells that fit
  // half the budget, within one strip, going round from the last run.
  TimeEachCellAlone(strips, client, shown);
  EXPECT_EQ(strips.GetMarkedCount(), 0);
  strips.MarkAll(client, shown);
  const struct {
    double budget;
    CRect run;
  } runs[] = {{100, {96, 16, 100, 32}}, {6, {0, 32, 96, 40}}, {100, {96, 32, 100, 40}}, {100, {0, 0, 100, 16}},
              {4, {0, 16, 64, 32}}};
  for (const auto& expected : runs) {
    ASSERT_TRUE(strips.TakeRun(client, shown, expected.budget, true, run));
    EXPECT_EQ(run, expected.run) << expected.budget;
  }
  EXPECT_EQ(strips.GetMarkedCount(), 1);

  // The canvas scrolled, or the view grew, while cells waited: all wait.
  strips.Mark(client, KcWBox(1, 0, 11, 4), CRect(0, 0, 1, 1));
  EXPECT_EQ(strips.GetMarkedCount(), 12);
  strips.Clear();
  strips.Mark(client, shown, CRect(0, 0, 1, 1));
  strips.Mark(CRect(0, 0, 100, 48), shown, CRect(0, 0, 1, 1));
  EXPECT_EQ(strips.GetMarkedCount(), 12);
  // Nothing waited: the new picture marks only what it is told.
  strips.Clear();
  strips.Mark(client, shown, CRect(0, 0, 1, 1));
  EXPECT_EQ(strips.GetMarkedCount(), 1);

  // A cell that new glyphs met since its cost was measured only starts a
  // run.
  KcRedrawStrips grown;
  TimeEachCellAlone(grown, client, shown);
  grown.MarkAll(client, shown);
  grown.Mark(client, shown, CRect(40, 0, 41, 1));
  ASSERT_TRUE(grown.TakeRun(client, shown, 100, true, run));
  EXPECT_EQ(run, CRect(0, 0, 32, 16));
  ASSERT_TRUE(grown.TakeRun(client, shown, 100, true, run));
  EXPECT_EQ(run, CRect(32, 0, 100, 16));

  // Costs measured while the view held fewer glyphs grow with their count:
  // cells timed at 1 ms among 10 glyphs count 4 ms among 40, so a budget of
  // 20 takes two of them rather than the whole strip.
  KcRedrawStrips counted;
  counted.NoteGlyphCount(10);
  TimeEachCellAlone(counted, client, shown);
  counted.MarkAll(client, shown);
  ASSERT_TRUE(counted.TakeRun(client, shown, 20, true, run));
  EXPECT_EQ(run, CRect(0, 0, 100, 16));
  counted.NoteRunCost(4);
  counted.NoteGlyphCount(40);
  ASSERT_TRUE(counted.TakeRun(client, shown, 20, true, run));
  EXPECT_EQ(run, CRect(0, 16, 64, 32));
}

// A run that was cut short waits again, starting the next run on its own
// and counted as dear as the time it was given; the glyph count restarts
// with a new run of the scene, so a cost measured at the end of the last
// load is not scaled down to nothing nor up twice.
TEST(RedrawStripsTest, ACutRunWaitsAgainAndItsCellsAreDrawnOneByOne) {
  const CRect client(0, 0, 100, 40);
  const KcWBox shown(0, 0, 10, 4);
  KcRedrawStrips strips;
  strips.NoteGlyphCount(40);
  TimeEachCellAlone(strips, client, shown);
  strips.MarkAll(client, shown);
  CRect run;
  ASSERT_TRUE(strips.TakeRun(client, shown, 20, true, run));
  EXPECT_EQ(run, CRect(0, 0, 100, 16));
  EXPECT_EQ(strips.GetRunCellCount(), 4);
  strips.GiveBackRun(20);
  EXPECT_EQ(strips.GetMarkedCount(), 12);
  // Each cell of the cut run now counts 20 ms: a budget of 30 takes the
  // first alone, and a pass with 15 ms left takes none of them.
  EXPECT_FALSE(strips.TakeRun(client, shown, 15, false, run));
  ASSERT_TRUE(strips.TakeRun(client, shown, 30, false, run));
  EXPECT_EQ(run, CRect(0, 0, 32, 16));
  EXPECT_EQ(strips.GetRunCellCount(), 1);
  strips.NoteRunCost(2);
  ASSERT_TRUE(strips.TakeRun(client, shown, 50, true, run));
  EXPECT_EQ(run, CRect(32, 0, 64, 16));

  // A new run of the scene counts its glyphs from none: a strip timed at
  // 1 ms a cell among its first 10 glyphs counts 4 ms a cell among 40, so
  // a budget of 7 takes one of its cells (three at the old count).
  KcRedrawStrips again;
  again.NoteGlyphCount(40);
  TimeEachCellAlone(again, client, shown);
  again.RestartGlyphCount();
  again.NoteGlyphCount(10);
  again.MarkAll(client, shown);
  ASSERT_TRUE(again.TakeRun(client, shown, 100, true, run));
  EXPECT_EQ(run, CRect(0, 0, 100, 16));
  again.NoteRunCost(4);
  again.NoteGlyphCount(40);
  again.MarkAll(client, shown);
  for (const CRect& strip : {CRect(0, 16, 100, 32), CRect(0, 32, 100, 40)}) {
    ASSERT_TRUE(again.TakeRun(client, shown, 100, true, run));
    EXPECT_EQ(run, strip);
  }
  ASSERT_TRUE(again.TakeRun(client, shown, 7, true, run));
  EXPECT_EQ(run, CRect(0, 0, 32, 16));
}

// A data object that records when a pass asks it for its rows, which take
// it 8 ms of the manual clock.
class RecordingDataObj : public KcDataBindObj {
 public:
  RecordingDataObj(const char* name, KcGraphicCanvas* canvas, korvane::ManualClock* clock,
                   std::vector<std::string>* served)
      : KcDataBindObj(name, canvas), m_clock(clock), m_served(served) {}
  bool ProcessPendingRows() override {
    m_served->push_back(std::string(GetName()));
    m_clock->Advance(8);
    return true;
  }

 private:
  korvane::ManualClock* m_clock;
  std::vector<std::string>* m_served;
};

// A pass places the rows of as many queued data objects as its 25 ms row
// slice has room for, judged by the dearest object of the pass so far, the
// first always; the others keep their place at the head of the queue and
// go first in the next pass.
TEST_F(RuntimeViewTest, APassServesTheQueuedDataObjectsItsSliceHasRoomForAndTheRestGoFirstNext) {
  const ManualClockInScope manual;
  const std::shared_ptr<korvane::ManualClock>& clock = manual.clock;
  m_view->RunCompletionPass();
  std::vector<std::string> served;
  std::vector<KcDataObj*> objects;
  for (const char* name : {"A", "B", "C", "D", "E"})
    objects.push_back(new RecordingDataObj(name, m_view->GetCanvas(), clock.get(), &served));
  for (KcDataObj* object : objects) m_view->QueuePendingRows(object);
  // At 24 ms a fourth object would end the pass at 32.
  m_view->RunCompletionPass();
  EXPECT_EQ(served, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(m_view->IsDataPending());
  m_view->QueuePendingRows(objects[0]);
  m_view->RunCompletionPass();
  EXPECT_EQ(served, (std::vector<std::string>{"A", "B", "C", "D", "E", "A"}));
  EXPECT_FALSE(m_view->IsDataPending());
  for (KcDataObj* object : objects) object->Release();
}

// Puts the box, placed over `area`, on the canvas inside a composite of its
// own, as a data set's row holds its glyphs.
void AddBoxAsRow(KcGraphicCanvas* canvas, KcRectangleObj* box, const KcWBox& area) {
  box->SetInnerBoxWorld(area);
  auto* children = new KcGraphicObjDLP;
  children->AddTail(box);
  box->Release();
  auto* row = new KcCompositeObj(canvas, children);
  row->UpdateCompositeBox();
  canvas->AddObj(row);
  row->Release();
}

// A change of the whole canvas whose redraw is too dear for one drawing
// slice is drawn a few cells per pass: the view stays in the busy register
// (a script's wait for idleness) until the last cell is drawn, nothing is
// left for the window to paint, and the picture it leaves is a whole
// redraw's, pixel for pixel.
TEST_F(RuntimeViewTest, AWholeRedrawTooDearForOneSliceIsDrawnOverPassesAndEndsAsAWholeRedraw) {
  KcStdCanvas* canvas = m_view->GetCanvas();
  m_view->RunCompletionPass();
  m_view->RefreshCanvas();
  const int before = korvane::BusyCount();
  // A grid of boxes over the whole view.
  const KcWBox shown = canvas->GetKorscopeArea();
  const double w = shown.width() / 24;
  const double h = shown.height() / 18;
  for (int row = 0; row < 18; ++row)
    for (int column = 0; column < 24; ++column)
      AddBoxAsRow(canvas, new KcRectangleObj(canvas),
                  KcWBox(shown.left() + (column + 0.2) * w, shown.bottom() + (row + 0.2) * h,
                         shown.left() + (column + 0.8) * w, shown.bottom() + (row + 0.8) * h));
  const SystemClockAgain restore;
  korvane::SetClock(std::make_shared<SteppingClock>());
  m_view->InvalidateCanvas(canvas);
  EXPECT_EQ(korvane::BusyCount(), before + 1);

  korvane::test::ScopedTestFolder folder;
  const HWND window = m_view->GetSafeHwnd();
  ::ValidateRect(window, nullptr);
  m_view->RunCompletionPass();
  EXPECT_GT(m_view->GetWaitingStripCount(), 0);
  const korvane::test::Picture first = SavedPicture(window, folder, "first.png");
  int passes = 1;
  bool busyThroughout = true;
  while (m_view->GetWaitingStripCount() > 0 && passes < 1000) {
    busyThroughout = busyThroughout && korvane::BusyCount() == before + 1;
    m_view->RunCompletionPass();
    ++passes;
  }
  EXPECT_TRUE(busyThroughout);
  EXPECT_EQ(m_view->GetWaitingStripCount(), 0);
  EXPECT_GE(passes, 3);
  EXPECT_EQ(korvane::BusyCount(), before);
  EXPECT_FALSE(::GetUpdateRect(window, nullptr, FALSE));
  const korvane::test::Picture drawn = SavedPicture(window, folder, "passes.png");
  m_view->RefreshCanvas();
  const korvane::test::Picture whole = SavedPicture(window, folder, "whole.png");
  EXPECT_TRUE(korvane::test::Differences(drawn, whole).empty());
  // The first pass drew part of the boxes only.
  EXPECT_GT(korvane::test::Differences(first, whole).size(), 1000u);
}

// A box whose drawing takes 1 ms of the manual clock.
class SlowBox : public KcRectangleObj {
 public:
  SlowBox(KcGraphicCanvas* canvas, korvane::ManualClock* clock) : KcRectangleObj(canvas), m_clock(clock) {}
  void PerformDraw(KcDrawContext* context) override {
    KcRectangleObj::PerformDraw(context);
    m_clock->Advance(1);
  }

 private:
  korvane::ManualClock* m_clock;
};

// A cell too dear to draw behind a pass's row slice (30 boxes of 1 ms) is
// not drawn there, 25 + 20 ms at most: the next pass draws it first, alone,
// placing no rows, and the picture ends whole while rows keep coming.
TEST_F(RuntimeViewTest, ACellTooDearToDrawAfterTheRowsIsDrawnFirstByTheNextPassAlone) {
  const ManualClockInScope manual;
  const std::shared_ptr<korvane::ManualClock>& clock = manual.clock;
  KcStdCanvas* canvas = m_view->GetCanvas();
  m_view->RunCompletionPass();
  const KcWBox shown = canvas->GetKorscopeArea();
  const double x = (shown.left() + shown.right()) / 2;
  const double y = (shown.bottom() + shown.top()) / 2;
  for (int box = 0; box < 30; ++box)
    AddBoxAsRow(canvas, new SlowBox(canvas, clock.get()),
                KcWBox(x, y, x + shown.width() / 100, y + shown.height() / 100));
  // The cells' costs are measured by a first whole redraw over passes.
  m_view->InvalidateCanvas(canvas);
  for (int pass = 0; pass < 50 && (pass == 0 || m_view->GetWaitingStripCount() > 0); ++pass)
    m_view->RunCompletionPass();
  ASSERT_EQ(m_view->GetWaitingStripCount(), 0);

  std::vector<std::string> served;
  std::vector<KcDataObj*> objects;
  for (const char* name : {"A", "B", "C"})
    objects.push_back(new RecordingDataObj(name, canvas, clock.get(), &served));
  m_view->InvalidateCanvas(canvas);
  int alone = 0;
  int passes = 0;
  for (; passes < 200 && (passes == 0 || m_view->GetWaitingStripCount() > 0); ++passes) {
    for (KcDataObj* object : objects) m_view->QueuePendingRows(object);
    const size_t servedBefore = served.size();
    const ULONGLONG before = ::GetTickCount64();
    m_view->RunCompletionPass();
    const ULONGLONG took = ::GetTickCount64() - before;
    EXPECT_LE(took, 45u) << passes;
    if (served.size() == servedBefore) {
      ++alone;
      EXPECT_EQ(took, 30u) << passes;
    }
  }
  EXPECT_EQ(m_view->GetWaitingStripCount(), 0);
  EXPECT_GE(alone, 1);
  EXPECT_GT(passes, alone);
  m_view->RunCompletionPass();
  EXPECT_FALSE(m_view->IsDataPending());
  for (KcDataObj* object : objects) object->Release();
}

// A part of the view whose drawing is past its deadline is left as the
// screen shows it, and said not drawn.
TEST_F(RuntimeViewTest, APartDrawnPastItsDeadlineLeavesTheScreenAsItWas) {
  const ManualClockInScope manual;
  KcStdCanvas* canvas = m_view->GetCanvas();
  m_view->RunCompletionPass();
  m_view->RefreshCanvas();
  korvane::test::ScopedTestFolder folder;
  const HWND window = m_view->GetSafeHwnd();
  const korvane::test::Picture empty = SavedPicture(window, folder, "empty.png");
  const KcWBox shown = canvas->GetKorscopeArea();
  // Within the top left part of the view.
  AddBoxAsRow(canvas, new KcRectangleObj(canvas),
              KcWBox(shown.left() + shown.width() * 0.1, shown.top() - shown.height() * 0.3,
                     shown.left() + shown.width() * 0.4, shown.top() - shown.height() * 0.05));
  const CRect part(0, 0, 200, 100);
  EXPECT_FALSE(m_view->RefreshCanvasArea(part, ::GetTickCount64()));
  const korvane::test::Picture cut = SavedPicture(window, folder, "cut.png");
  EXPECT_TRUE(m_view->RefreshCanvasArea(part, ::GetTickCount64() + 1));
  const korvane::test::Picture drawn = SavedPicture(window, folder, "drawn.png");
  EXPECT_TRUE(korvane::test::Differences(cut, empty).empty());
  EXPECT_GT(korvane::test::Differences(drawn, empty).size(), 100u);
}

}  // namespace KORVANE_FILE_NAMESPACE
