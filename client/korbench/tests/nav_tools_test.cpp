// The canvas navigation tools on the studio's run-time view, where a script
// cannot measure them: zoom-in drags of 4 and 5 pixels, the drag widened to
// the client area's shape, the pan tool's step per tick, the grab tool's
// small moves adding up, the commands that toggle back to the default tool,
// and the nearest execution object deciding whether a press is a click.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "axl/stmts/event_method.h"
#include "axl/world/scene_obj.h"
#include "client/korbench/design/runtime_view.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/tests/project_test_support.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/rectangle_obj.h"
#include "platform/kernel/crt.h"
#include "platform/user/message_queue.h"
#include "resources/sharedres/navigation_bar.h"
#include "winext/views/nav_tools.h"

namespace KORVANE_FILE_NAMESPACE {

// Scene1 running in a run-time view of its own, 400 x 300.
class NavToolsRuntime : public korbench_test::ProjectFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(made);
    ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Run", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300),
                                nullptr, 0));
    m_view = new KcRuntimeView;
    ASSERT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &m_host, 1, nullptr));
    korvane::DispatchPendingMessages();
    m_view->SetDrawing(Scene("Scene1"));
    ASSERT_TRUE(m_view->OpenScene(nullptr, nullptr, nullptr));
    m_view->CreateDefaultTool();
  }
  void TearDown() override { m_host.DestroyWindow(); }

  int Kind() const { return GetCurrentNavToolKind(m_view); }
  void Command(UINT id) { m_view->SendMessage(WM_COMMAND, id); }
  void Press(CPoint at, UINT flags = MK_LBUTTON) {
    m_view->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(at.x, at.y));
  }
  void Move(CPoint at) { m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y)); }
  void Release(CPoint at) { m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y)); }
  double Zoom() const { return 100.0 / m_view->GetCurrentElevation(); }
  // The canvas's viewpoint moved since `from`, in device units.
  KcSPoint MovedSince(const KcWPoint& from) const {
    const KcWPoint now = m_view->GetCanvas()->GetKorscopepoint();
    const KcWPoint origin(0, 0);
    KcSPoint pixels;
    m_view->GetCanvas()->Convert(KcWPoint(now.x - from.x, now.y - from.y), pixels, &origin);
    return pixels;
  }

  CWnd m_host;
  KcRuntimeView* m_view = nullptr;
};

TEST_F(NavToolsRuntime, EachCommandMakesItsToolCurrentAndTheSameCommandGivesTheInteractionToolBack) {
  ASSERT_EQ(Kind(), KcNavigationTool::Interaction);
  const struct {
    UINT command;
    int kind;
  } kCommands[] = {{ID_NAV_ZOOM_IN, KcNavigationTool::ZoomIn},          {ID_NAV_ZOOM_OUT, KcNavigationTool::ZoomOut},
                   {ID_NAV_SELECT_NEW_CENTER, KcNavigationTool::SetCenter}, {ID_NAV_PAN, KcNavigationTool::Pan},
                   {ID_NAV_PAN_MODE, KcNavigationTool::GrabCanvas}};
  for (const auto& entry : kCommands) {
    Command(entry.command);
    EXPECT_EQ(Kind(), entry.kind) << entry.command;
    Command(entry.command);
    EXPECT_EQ(Kind(), KcNavigationTool::Interaction) << entry.command;
  }
  // Another kind's command replaces the tool; Escape hands back.
  Command(ID_NAV_ZOOM_IN);
  Command(ID_NAV_PAN);
  EXPECT_EQ(Kind(), KcNavigationTool::Pan);
  m_view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(Kind(), KcNavigationTool::Interaction);
}

TEST_F(NavToolsRuntime, AZoomInDragUnderFivePixelsIsAClickAndAWiderOneZoomsToItsBox) {
  const double click = m_view->GetSceneObj()->GetClickZoomFactor();
  ASSERT_GT(click, 0);
  const struct {
    CPoint to;
    // The rubber box while the button is down, as the client's width and
    // height make it.
    std::function<CRect(int w, int h)> box;
    // The zoom factor; 0: the click factor.
    std::function<double(int w, int h)> factor;
  } kDrags[] = {
      // 4 pixels wide: a click, at the release point.
      {CPoint(104, 100), [](int w, int h) { return CRect(100, 100, 104, 100 + MulDiv(4, h, w)); },
       [](int, int) { return 0.0; }},
      // 5 pixels: the box, its height widened to the client's shape.
      {CPoint(105, 100), [](int w, int h) { return CRect(100, 100, 105, 100 + MulDiv(5, h, w)); },
       [](int w, int) { return w / 5.0; }},
      // Tall and narrow: the width widened to the client's shape before the
      // factor is taken from it.
      {CPoint(110, 190), [](int w, int h) { return CRect(100, 100, 100 + MulDiv(90, w, h), 190); },
       [](int w, int h) { return static_cast<double>(w) / MulDiv(90, w, h); }},
      // Leftwards and up: widened on the pointer's side.
      {CPoint(95, 10), [](int w, int h) { return CRect(100, 100, 100 - MulDiv(90, w, h), 10); },
       [](int w, int h) { return static_cast<double>(w) / MulDiv(90, w, h); }},
  };
  for (const auto& drag : kDrags) {
    m_view->SetZoom(1.0);
    // The tool takes the client's size when it becomes current.
    m_view->CreateDefaultTool();
    Command(ID_NAV_ZOOM_IN);
    CRect client;
    m_view->GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    Press(CPoint(100, 100));
    Move(drag.to);
    auto* tool = dynamic_cast<KcZoomInTool*>(m_view->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    const CRect shown = tool->GetDragRect();
    EXPECT_TRUE(shown == drag.box(w, h)) << drag.to.x << "," << drag.to.y << ": " << shown.left << "," << shown.top
                                         << "," << shown.right << "," << shown.bottom;
    Release(drag.to);
    const double factor = drag.factor(w, h);
    EXPECT_NEAR(Zoom(), m_view->GetZoomFactor(factor == 0 ? click : factor), 1e-9) << drag.to.x << "," << drag.to.y;
    EXPECT_EQ(Kind(), KcNavigationTool::ZoomIn) << "the tool stays";
  }
}

TEST_F(NavToolsRuntime, ThePanToolMovesTenUnitsATickWhileThePointerIsFortyPixelsRight) {
  Command(ID_NAV_PAN);
  auto* tool = dynamic_cast<KcPanTool*>(m_view->GetCurrentTool());
  ASSERT_NE(tool, nullptr);
  const CPoint press(200, 150);
  Press(press);
  CPoint held(press.x + 40, press.y);
  m_view->ClientToScreen(&held);
  ::SetCursorPos(held.x, held.y);
  // (The first tick may bring the scroll bars, which moves the view.)
  tool->OnTimer(KcPanTool::kTimerId);
  const KcWPoint start = m_view->GetCanvas()->GetKorscopepoint();
  for (int tick = 1; tick <= 3; ++tick) {
    tool->OnTimer(KcPanTool::kTimerId);
    const KcWPoint now = m_view->GetCanvas()->GetKorscopepoint();
    EXPECT_NEAR(now.x - start.x, 10.0 * tick, 1e-9) << tick;
    EXPECT_NEAR(now.y, start.y, 1e-9) << tick;
  }
  // Within 4 pixels of the press nothing moves.
  CPoint near(press.x + 4, press.y - 4);
  m_view->ClientToScreen(&near);
  ::SetCursorPos(near.x, near.y);
  const KcWPoint before = m_view->GetCanvas()->GetKorscopepoint();
  tool->OnTimer(KcPanTool::kTimerId);
  EXPECT_TRUE(m_view->GetCanvas()->GetKorscopepoint().Equals(&before));
  Release(press);
}

TEST_F(NavToolsRuntime, TheGrabToolAddsUpSmallMovesUntilTheyCount) {
  Command(ID_NAV_PAN_MODE);
  const CPoint press(100, 100);
  Press(press);
  // (The first move may bring the scroll bars, which moves the view.)
  const CPoint from(press.x + 40, press.y);
  Move(from);
  const KcWPoint start = m_view->GetCanvas()->GetKorscopepoint();
  for (int step = 1; step <= 10; ++step) {
    Move(CPoint(from.x + 2 * step, from.y));
    // 6, 12 and 18 pixels are applied on the way (the content follows the
    // pointer, so the viewpoint goes the other way).
    EXPECT_EQ(MovedSince(start).x, -(2 * step / 6) * 6) << step;
  }
  Release(CPoint(from.x + 20, from.y));
  EXPECT_EQ(MovedSince(start).x, -20);
  EXPECT_EQ(MovedSince(start).y, 0);
}

TEST_F(NavToolsRuntime, TheNearestExecutionObjectDecidesWhetherAPressIsAClick) {
  KcStdCanvas* canvas = m_view->GetCanvas();
  auto* box = new KcRectangleObj(canvas);
  box->SetGlyphName("Box1");
  KcEventMethodDLP clicks;
  auto* method = new KcEventMethod("Box1_Click", new KcAxlStmtDLP);
  clicks.AddTail(method);
  method->Release();
  auto* answering = new KcSceneObj("Answering", canvas, nullptr, &clicks);
  auto* silent = new KcSceneObj("Silent", canvas);
  const struct {
    KcGlyph* outer;
    KcGlyph* inner;
    bool click;
  } kPaths[] = {{answering, silent, false}, {silent, answering, true}, {answering, box, true}, {silent, box, false}};
  for (const auto& path : kPaths) {
    TRefPtrList<KcGlyph> list;
    list.AddTail(path.outer);
    list.AddTail(path.inner);
    list.AddTail(box);
    EXPECT_EQ(m_view->AnswersClick(box, list), path.click);
  }
  // The running scene object is the background; no other glyph is.
  EXPECT_TRUE(m_view->IsSceneBackground(m_view->GetSceneObj()));
  EXPECT_FALSE(m_view->IsSceneBackground(box));
  silent->Release();
  answering->Release();
  box->Release();
}

TEST_F(NavToolsRuntime, EnterWormholeIsEnabledOnlyWithAWormholeWindow) {
  struct State : CCmdUI {
    void Enable(BOOL on) override { enabled = on != FALSE; }
    bool enabled = true;
  } state;
  state.m_nID = ID_NAV_ENTER_WORMHOLE;
  ASSERT_TRUE(m_view->OnCmdMsg(ID_NAV_ENTER_WORMHOLE, CN_UPDATE_COMMAND_UI, &state, nullptr));
  EXPECT_FALSE(state.enabled);
  EXPECT_FALSE(m_view->HasWormholeWindows());
  EXPECT_FALSE(m_view->HasWormholeAt(CPoint(10, 10)));
}

}  // namespace KORVANE_FILE_NAMESPACE
