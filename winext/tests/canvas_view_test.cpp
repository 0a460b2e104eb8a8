// The canvas view in a tabbed scroll window: zoom held as an elevation with
// its limits and history, the kept centre and growing scroll ranges, the
// selection and its grips, the refresh messages, and tab selections that
// reach the view.
#include "winext/views/canvas_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gpk/tests/test_glyphs.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/synthetic_input.h"
#include "winext/tests/view_test_support.h"
#include "winext/tests/winext_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Ref;
using gpk_test::TestBox;
using winext_test::RecordingHost;
using winext_test::TabbedViewWindow;

// The upper limit, 2 to the power 20. Zoom and elevation are tied by elevation = 100 / zoom, so
// the view can go down to an elevation of 100 / 1048576.
constexpr double kMaxZoom = 1048576.0;

// Compares each axis on its own, with the tolerance included, and not the distance between the
// points.
bool Near(const KcWPoint& a, const KcWPoint& b, double tolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

class CanvasView : public ::testing::Test {
 protected:
  // The first paint of the new window is taken care of here, so every test starts with a draw
  // count of 0.
  CanvasView() : m_window(&m_host) { Settle(); }

  // Paints what is pending and forgets the drawings so far.
  void Settle() {
    korvane::DispatchPendingMessages();
    m_window.view->UpdateWindow();
    // Cleared last, since the two calls before it may draw.
    m_window.view->draws = 0;
  }
  // The count runs on from the last Settle; calling this does not reset it.
  int DrawsAfterDispatch() {
    korvane::DispatchPendingMessages();
    m_window.view->UpdateWindow();
    return m_window.view->draws;
  }
  KcCanvasView& view() { return *m_window.view; }
  KcWPoint Center() {
    KcWPoint centre;
    view().GetCenter(centre);
    return centre;
  }
  // A box on the view's canvas with the world box given.
  TestBox* AddBox(const KcWBox& box) {
    auto* glyph = new TestBox(view().GetCanvas(), box, RGB(40, 90, 200));
    view().GetCanvas()->AddObj(glyph);
    m_boxes.emplace_back(glyph);
    return glyph;
  }
  // Elevation 100 is one world unit per pixel, 25 is a quarter of a unit. The tests use it to
  // state tolerances in pixels at whatever zoom is set.
  double WorldPerPixel() { return view().GetCurrentElevation() / 100.0; }

  RecordingHost m_host;
  TabbedViewWindow m_window;
  std::vector<Ref<TestBox>> m_boxes;
};

TEST_F(CanvasView, SettingTheCurrentZoomAddsNoHistoryAndDrawsNothing) {
  // The view starts at zoom 1, so this call changes nothing; zero and negative zooms are ignored
  // in the same way.
  view().SetZoom(1.0);
  view().SetZoom(0.0);
  view().SetZoom(-3.0);
  EXPECT_TRUE(view().GetZoomHistory().IsEmpty());
  EXPECT_EQ(DrawsAfterDispatch(), 0);
  EXPECT_DOUBLE_EQ(view().GetCurrentElevation(), 100.0);

  view().SetZoom(4.0);
  EXPECT_EQ(view().GetZoomHistory().GetCount(), 1);
  EXPECT_DOUBLE_EQ(view().GetCurrentElevation(), 25.0);
  EXPECT_GT(DrawsAfterDispatch(), 0);
}

TEST_F(CanvasView, AZoomAboveTheLimitBeepsAndIsClamped) {
  korvane::MessageBoxRecorder recorder;
  view().SetZoom(2 * kMaxZoom);
  ASSERT_EQ(recorder.Beeps().size(), 1u);
  EXPECT_EQ(recorder.Beeps()[0], static_cast<UINT>(MB_OK));
  EXPECT_DOUBLE_EQ(100.0 / view().GetCurrentElevation(), kMaxZoom);
  // The canvas must get the clamped zoom and not the one asked for, or the drawing would disagree
  // with the elevation.
  EXPECT_DOUBLE_EQ(view().GetCanvas()->get_x_transform(), kMaxZoom);
  EXPECT_DOUBLE_EQ(view().GetMinZoom(), 6.5e-7);
}

TEST_F(CanvasView, ZoomingAtTheLimitBeepsKeepsTheZoomAndCentresTheClickedPoint) {
  view().SetZoom(kMaxZoom);
  const INT_PTR history = view().GetZoomHistory().GetCount();
  const CPoint clicked(40, 30);
  KcWPoint under;
  // Converted before the zoom, because afterwards the same pixel shows another world point.
  view().GetCanvas()->Convert(KcSPoint(clicked), under);
  korvane::MessageBoxRecorder recorder;
  view().ZoomAtPoint(clicked, 2.0);
  EXPECT_EQ(recorder.Beeps().size(), 1u);
  EXPECT_DOUBLE_EQ(100.0 / view().GetCurrentElevation(), kMaxZoom);
  // The zoom stays as it was, so there is no earlier one to record, though the view still moves to
  // the clicked point.
  EXPECT_EQ(view().GetZoomHistory().GetCount(), history);
  EXPECT_TRUE(Near(Center(), under, 2 * WorldPerPixel()));
}

TEST_F(CanvasView, ZoomingAtAPointDividesTheElevationAndCentresThePoint) {
  const CPoint clicked(100, 50);
  KcWPoint under;
  view().GetCanvas()->Convert(KcSPoint(clicked), under);
  view().ZoomAtPoint(clicked, 4.0);
  EXPECT_DOUBLE_EQ(view().GetCurrentElevation(), 25.0);
  // The history holds elevations, not zooms: the entry is the 100 from before the change, not 1.
  EXPECT_EQ(view().GetZoomHistory().GetHead(), 100.0);
  // WorldPerPixel is read after the zoom, so two pixels are now 2 * 0.25 = 0.5 world units.
  EXPECT_TRUE(Near(Center(), under, 2 * WorldPerPixel()));
  EXPECT_GT(m_window.view->viewerStates, 0);
}

TEST_F(CanvasView, RestoringTheZoomPutsTheWorldOriginInTheMiddle) {
  view().SetZoom(3.0);
  // Moves away from the origin first, so that the centring done by RestoreZoom can be seen.
  view().CenterAtPoint(CPoint(10, 10));
  view().RestoreZoom();
  EXPECT_DOUBLE_EQ(view().GetCurrentElevation(), 100.0);
  EXPECT_TRUE(view().GetZoomHistory().IsEmpty());
  EXPECT_TRUE(Near(Center(), KcWPoint(0, 0), 1.0));
}

TEST_F(CanvasView, AResizeKeepsTheCentreAndScrollRangesOnlyGrow) {
  view().CenterAtPoint(CPoint(500, 300));
  const KcWPoint before = Center();
  KcWRange h0, v0;
  view().GetScrollRanges(h0, v0);
  m_window.scroll.MoveWindow(0, 0, 420, 260);
  korvane::DispatchPendingMessages();
  EXPECT_TRUE(Near(Center(), before, 1.0));

  // Far away: the ranges reach out to what is shown.
  view().CenterAtPoint(CPoint(-2000, -2000));
  KcWRange h1, v1;
  view().GetScrollRanges(h1, v1);
  KcWBox shown;
  view().GetKorscopeArea(shown);
  // The client point (-2000, -2000) lies to the left of and above the view. World y grows upwards,
  // so the lower horizontal and the upper vertical bound have to reach out.
  EXPECT_LE(h1.get_lower_bound(), shown.left());
  EXPECT_GE(v1.get_upper_bound(), shown.top());
  EXPECT_LE(h1.get_lower_bound(), h0.get_lower_bound());
  // Back at the origin nothing shrinks.
  view().RestoreZoom();
  KcWRange h2, v2;
  view().GetScrollRanges(h2, v2);
  // Compared with the ranges taken far away, not with the first ones: returning to the origin must
  // keep what was gained.
  EXPECT_DOUBLE_EQ(h2.get_lower_bound(), h1.get_lower_bound());
  EXPECT_DOUBLE_EQ(v2.get_upper_bound(), v1.get_upper_bound());
}

TEST_F(CanvasView, TheFirstSelectionDrawsOnlyGrips) {
  view().SetCenter(KcWPoint(0, 0));
  TestBox* box = AddBox(KcWBox(-50, -30, 50, 30));
  view().RefreshCanvas();
  // Paints the new box and clears the count, so that any draw found below comes from the selection
  // alone.
  Settle();
  TRefPtrList<KcGlyph> list;
  list.AddTail(box);
  view().UpdateGlyphSelectionList(&list);
  EXPECT_EQ(view().GetCanvas()->GetSelectionList()->GetCount(), 1);
  // Read without dispatching anything first: selecting must not have redrawn the view by the time
  // the call returns.
  EXPECT_EQ(m_window.view->draws, 0);
  KcSBox screen;
  view().GetCanvas()->Convert(box->get_bbox(), screen);
  winext_test::WindowPixels pixels(view());
  // A grip's black outline at the top-left corner, its white inside.
  EXPECT_EQ(pixels.At(screen.left() - 3, screen.top() - 3), RGB(0, 0, 0));
  // At the top-left corner, three pixels outside the box is the grip's outline and one pixel
  // outside is its filling.
  EXPECT_EQ(pixels.At(screen.left() - 1, screen.top() - 1), RGB(255, 255, 255));
  winext_test::SavePicture(m_window.scroll.GetSafeHwnd(), "canvas-view-selection");
}

TEST_F(CanvasView, ShiftTogglesAndAnEmptyListWithNothingSelectedDrawsNothing) {
  TestBox* a = AddBox(KcWBox(-50, -30, 0, 30));
  TestBox* b = AddBox(KcWBox(10, -30, 50, 30));
  // A null list is treated like an empty one, and neither causes a repaint while nothing is
  // selected.
  view().UpdateGlyphSelectionList(nullptr);
  TRefPtrList<KcGlyph> empty;
  view().UpdateGlyphSelectionList(&empty);
  EXPECT_EQ(DrawsAfterDispatch(), 0);

  TRefPtrList<KcGlyph> first, second;
  first.AddTail(a);
  second.AddTail(b);
  view().UpdateGlyphSelectionList(&first);
  korvane::synthetic::PressKey(VK_SHIFT);
  // The key message has to be processed before the next update, so that Shift counts as held
  // there.
  korvane::DispatchPendingMessages();
  view().UpdateGlyphSelectionList(&second);
  // The first call adds b to the selection and this one takes it out again, which leaves a alone.
  view().UpdateGlyphSelectionList(&second);
  korvane::synthetic::ReleaseKey(VK_SHIFT);
  korvane::DispatchPendingMessages();
  // This is the canvas's own list, so the checks after the later update read the new selection
  // through the same pointer.
  TRefPtrList<KcGlyph>* selection = view().GetCanvas()->GetSelectionList();
  ASSERT_EQ(selection->GetCount(), 1);
  EXPECT_EQ(selection->GetHead(), a);

  // Without Shift the list replaces the selection.
  view().UpdateGlyphSelectionList(&second);
  ASSERT_EQ(selection->GetCount(), 1);
  EXPECT_EQ(selection->GetHead(), b);
}

TEST_F(CanvasView, TheImmediateRefreshDrawsOnlyForWParamZero) {
  EXPECT_EQ(view().SendMessage(WM_REFRESH_IMMEDIATE, 1, 0), 0);
  EXPECT_EQ(m_window.view->draws, 0);
  EXPECT_EQ(view().SendMessage(WM_REFRESH_IMMEDIATE, 0, 0), 1);
  // The counts run on from check to check. Parameter 1 draws nothing and answers 0, parameter 0
  // draws at once and answers 1, and the delayed message brings the total to 2 but answers 0.
  EXPECT_EQ(m_window.view->draws, 1);
  EXPECT_EQ(view().SendMessage(WM_REFRESH_DELAYED, 0, 0), 0);
  EXPECT_EQ(m_window.view->draws, 2);
}

TEST_F(CanvasView, InvalidContentIsBuiltAgainAtTheNextPaint) {
  // An empty builder is enough, as the test view counts how often its content is built.
  m_window.view->populate = [](KcStdCanvas*) {};
  view().InvalidateContent();
  EXPECT_FALSE(view().HasValidContent());
  // Marking the content invalid does not paint by itself here, so a paint is requested; the
  // content is then built once on the way.
  view().Invalidate();
  korvane::DispatchPendingMessages();
  view().UpdateWindow();
  EXPECT_EQ(m_window.view->populations, 1);
  EXPECT_TRUE(view().HasValidContent());
  view().RefreshContent();
  // RefreshContent builds at once, without waiting for a paint message.
  EXPECT_EQ(m_window.view->populations, 2);
}

TEST_F(CanvasView, ATabClickReachesTheViewAsOnSetTabItem) {
  KcViewTabs* tabs = m_window.scroll.GetTabs();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(static_cast<KcTabbedView&>(view()).GetTabs(), tabs);
  tabs->AddTab(501, "First scene", 0);
  tabs->AddTab(502, "Second scene", 0);
  tabs->SetCurSel(0);
  // The tabs' places come from the layout, so it is worked out before a rectangle is asked for.
  tabs->RecalcLayout(tabs->GetStyle());
  RECT r;
  // The strip counts other items before its tabs. The first tab is at GetFirstTabOffset(), so
  // adding 1 gives the second, with index 1 and id 502.
  tabs->CtrlToRect(tabs->GetFirstTabOffset() + 1, &r);
  korvane::synthetic::Click(korvane::synthetic::ScreenPoint(tabs->GetSafeHwnd(), (r.left + r.right) / 2, 8));
  korvane::DispatchPendingMessages();
  ASSERT_EQ(m_window.view->selectedTabs.size(), 1u);
  EXPECT_EQ(m_window.view->selectedTabs[0], 1);
  EXPECT_EQ(m_window.view->selectedIds[0], 502u);
}

TEST_F(CanvasView, PictureOfATabbedViewWithItsScrollBars) {
  m_window.scroll.MoveWindow(0, 0, 480, 320);
  // A staircase of boxes, from (-200, -60, -150, 20) for i = 0 to (150, 15, 200, 95) for i = 5.
  for (int i = 0; i < 6; ++i) AddBox(KcWBox(-200 + i * 70, -60 + i * 15, -150 + i * 70, 20 + i * 15));
  KcViewTabs* tabs = m_window.scroll.GetTabs();
  for (const char* name : {"Overview", "Plant", "Storage", "Shipping", "Reports"})
    tabs->AddTab(600, name, 0);
  tabs->SetCurSel(1);
  tabs->RecalcLayout(tabs->GetStyle());
  view().SetCenter(KcWPoint(0, 0));
  view().UpdateScrollBars();
  // RDW_UPDATENOW paints before the call returns, so the picture does not depend on pending
  // messages.
  m_window.scroll.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_FALSE(winext_test::SavePicture(m_window.scroll.GetSafeHwnd(), "tabbed-canvas-view").empty());
  // The tab after the selected one has a plain top edge: the strip's black
  // line, then its light body, along all of its width that shows.
  RECT r;
  // Offset 2 is the third tab, "Storage", right after the selected "Plant".
  tabs->CtrlToRect(tabs->GetFirstTabOffset() + 2, &r);
  CRect strip;
  tabs->GetClientRect(&strip);
  winext_test::WindowPixels pixels(*tabs);
  // A tab can run past the end of the strip, so the scan stops at whichever edge comes first.
  for (int x = r.left; x < std::min(r.right, strip.right); ++x) {
    EXPECT_EQ(pixels.At(x, r.top), RGB(0, 0, 0)) << x;
    EXPECT_EQ(pixels.At(x, r.top + 1), RGB(224, 224, 224)) << x;
  }
}

}  // namespace
