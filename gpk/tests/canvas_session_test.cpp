// A scripted session on a headless window canvas: an object is moved by
// press, drag and release; a rubber band selects a composite; holding the
// mouse beyond the window's edge during a rubber band scrolls every 100 ms
// of the clock; the picture of the window and its scroll bars tell the
// outcome.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/clock.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CanvasHostWindow;
using gpk_test::TestBox;

constexpr COLORREF kSessionRed = RGB(220, 40, 40);
constexpr COLORREF kSessionBlue = RGB(40, 80, 220);
constexpr COLORREF kSessionGreen = RGB(40, 170, 60);
using korvane::test::kWhite;

// The glyphs of each area the owner was told of.
std::vector<std::vector<KcGlyph*>> g_areas;
void RecordArea(const TRefPtrList<KcGlyph>* glyphs, const KcSPoint&, const KcSPoint&, KcGraphicCanvas*) {
  std::vector<KcGlyph*> area;
  if (glyphs != nullptr) {
    for (POSITION position = glyphs->GetHeadPosition(); position != nullptr;) {
      area.push_back(glyphs->GetNext(position));
    }
  }
  g_areas.push_back(area);
}

// A box at device left, top, right, bottom of a canvas shown from (0, 0)
// at zoom 1.
KcWBox DeviceBox(int left, int top, int right, int bottom) { return KcWBox(left, -bottom, right, -top); }

TEST(CanvasSession, MoveSelectAndAutoScroll) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  g_areas.clear();
  {
    CanvasHostWindow host(420, 320, WS_HSCROLL | WS_VSCROLL);
    auto* canvas = new KcStdCanvas(host.wnd(), KcStdCanvas::HorzScrollBar | KcStdCanvas::VertScrollBar);
    host.Show(canvas);
    canvas->Release();
    canvas->SetAreaSelectedCB(&RecordArea, nullptr);
    const KcWRange horizontal(0, 1000), vertical(-800, 0);
    canvas->reset(&horizontal, &vertical);
    const LONG width = canvas->GetViewWidth();
    const LONG height = canvas->GetViewHeight();

    auto* mover = new TestBox(canvas, DeviceBox(20, 20, 120, 100), kSessionRed);
    canvas->AddObj(mover);
    mover->Release();
    auto* children = new KcGraphicObjDLP;
    for (auto [box, colour] : {std::pair{DeviceBox(200, 150, 260, 200), kSessionBlue},
                               std::pair{DeviceBox(280, 190, 340, 250), kSessionGreen}}) {
      auto* child = new TestBox(canvas, box, colour);
      children->AddTail(child);
      child->Release();
    }
    auto* group = new KcCompositeObj(canvas, children);
    group->UpdateCompositeBox();
    canvas->AddObj(group);
    group->Release();
    host.wnd()->Invalidate();
    host.wnd()->UpdateWindow();

    // 1. Press on the red box, drag it down by 130 pixels and let go.
    host.Drag({70, 60}, {70, 190});
    EXPECT_TRUE(mover->get_bbox() == DeviceBox(20, 150, 120, 230));
    EXPECT_EQ(canvas->GetMouseMode(), KcStdCanvas::MouseIdle);

    // 2. A rubber band around the composite selects it, not its children.
    host.Drag({185, 135}, {355, 265});
    ASSERT_EQ(g_areas.size(), 1u);
    EXPECT_EQ(g_areas[0], std::vector<KcGlyph*>{group});

    // 3. A rubber band held 20 pixels beyond the right edge scrolls 20
    //    pixels each time the clock passes 100 ms, and its anchor moves
    //    with the content.
    using namespace korvane::synthetic;
    MoveMouse(ScreenPoint(host.hwnd(), 230, 40));
    PressButton(MouseButton::Left);
    korvane::DispatchPendingMessages();
    MoveMouse(ScreenPoint(host.hwnd(), width + 20, 60));
    korvane::DispatchPendingMessages();
    ASSERT_EQ(canvas->GetMouseMode(), KcStdCanvas::MouseDragArea);
    EXPECT_EQ(canvas->GetKorscopepoint().x, 0.0);
    for (int tick = 1; tick <= 3; ++tick) {
      clock->Advance(99);
      korvane::DispatchPendingMessages();
      EXPECT_EQ(canvas->GetKorscopepoint().x, 20.0 * (tick - 1)) << "not before 100 ms";
      clock->Advance(1);
      korvane::DispatchPendingMessages();
      EXPECT_EQ(canvas->GetKorscopepoint().x, 20.0 * tick);
    }
    // The band is drawn anew from its moved anchor (170, 40) to the mouse.
    MoveMouse(ScreenPoint(host.hwnd(), 300, 280));
    korvane::DispatchPendingMessages();
    ASSERT_TRUE(
        korvane::SaveWindowAsPng(host.hwnd(), gpk_test::PicturePath("canvas_session_band.png").c_str()));
    {
      CClientDC dc(host.wnd());
      int marked = 0;
      for (int x = 175; x < 295; ++x) marked += dc.GetPixel(x, 40) != kWhite ? 1 : 0;
      EXPECT_GT(marked, 30) << "the band's top edge";
      EXPECT_EQ(dc.GetPixel(120, 40), kWhite) << "nothing left of the anchor";
    }
    // Back inside, the band stops scrolling and selects from its moved
    // anchor, now at (170, 40): the green box, scrolled to x 220 .. 280,
    // lies inside; the blue one only in part, so the group is not taken.
    clock->Advance(500);
    korvane::DispatchPendingMessages();
    EXPECT_EQ(canvas->GetKorscopepoint().x, 60.0);
    ReleaseButton(MouseButton::Left);
    korvane::DispatchPendingMessages();
    ASSERT_EQ(g_areas.size(), 2u);
    ASSERT_EQ(g_areas[1].size(), 1u);
    EXPECT_TRUE(g_areas[1][0]->get_bbox() == DeviceBox(280, 190, 340, 250));
    clock->Advance(500);
    korvane::DispatchPendingMessages();
    EXPECT_EQ(canvas->GetKorscopepoint().x, 60.0) << "the timer stopped with the release";

    // 4. The scroll bars show the view 60 pixels from the left, at the top.
    SCROLLINFO bar{};
    host.wnd()->GetScrollInfo(SB_HORZ, &bar);
    EXPECT_EQ(bar.nMin, 0);
    EXPECT_EQ(bar.nMax, 1000);
    EXPECT_EQ(bar.nPage, static_cast<UINT>(width));
    EXPECT_EQ(bar.nPos, 60);
    host.wnd()->GetScrollInfo(SB_VERT, &bar);
    EXPECT_EQ(bar.nMax, 800);
    EXPECT_EQ(bar.nPage, static_cast<UINT>(height));
    EXPECT_EQ(bar.nPos, 0);

    // 5. The picture: everything 60 pixels to the left, the red box where it
    //    was dropped, nothing where it was picked up, no band left over
    //    (its left and top edges were at x 170 and y 40).
    ASSERT_TRUE(korvane::SaveWindowAsPng(host.hwnd(), gpk_test::PicturePath("canvas_session.png").c_str()));
    CClientDC dc(host.wnd());
    struct Probe {
      int x;
      int y;
      COLORREF colour;
    };
    for (const Probe& probe : {Probe{10, 190, kSessionRed}, Probe{10, 60, kWhite}, Probe{170, 175, kSessionBlue},
                               Probe{250, 220, kSessionGreen}, Probe{300, 120, kWhite},
                               Probe{170, 100, kWhite}, Probe{170, 101, kWhite}, Probe{235, 40, kWhite},
                               Probe{236, 40, kWhite}}) {
      EXPECT_EQ(dc.GetPixel(probe.x, probe.y), probe.colour) << probe.x << ", " << probe.y;
    }
  }
  korvane::SetClock(nullptr);
}

}  // namespace
