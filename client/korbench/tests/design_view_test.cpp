// The scene editor's placing aids where a script cannot reach them: the
// design grid's cells at each size of screen, its colours and a grid that
// has nothing to draw; the snapping of points and dragged boxes to the grid
// and the guides; the design context's reports, each distinct text once.
// The drawing view's services to the scene's objects: posted work, texts
// from other threads, busy data objects, control windows, the clamped
// zoom and the viewpoint menu; the built-in stock pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "axl/world/viewer_class.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/design/app_stock_items.h"
#include "client/korbench/design/design_axl_context.h"
#include "client/korbench/design/design_grid.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/scene_design_wnd.h"
#include "client/korbench/design/design_view_container.h"
#include "client/korbench/design/command.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/canvas/canvas_ctrl.h"
#include "gpk/canvas/canvas_tool.h"
#include "gpk/canvas/picture.h"
#include "client/korbench/tests/studio_test_support.h"
#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/rectangle_obj.h"
#include "platform/afx/dc.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/errors.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(DesignGrid, AMajorCellIsSubdividedByItsSizeOnTheScreen) {
  const KcWBox visible(-4, -3, 4, 3);
  const struct {
    double major, screen;
    double wantMajor, wantScreen;
    int parts;
  } cases[] = {
      // One screen inch: ten parts, the middle one a half line.
      {1.0, 1.0, 1.0, 1.0, 10},
      // Five screen inches: divided by 2 x floor(2.5) = 4.
      {1.0, 5.0, 0.25, 1.25, 10},
      // A fifth of an inch: 0.5 / floor(2.5) = 0.25 as divisor.
      {0.2, 0.2, 0.8, 0.8, 10},
      // Under 0.75 after the division: five parts.
      {1.0, 0.6, 1.0, 0.6, 5},
      // From 1.5: twenty parts.
      {1.0, 1.6, 1.0, 1.6, 20},
  };
  for (const auto& c : cases) {
    const KcDesignGrid::KsCells cells = KcDesignGrid::ComputeCells(c.major, c.screen, visible);
    EXPECT_DOUBLE_EQ(cells.major, c.wantMajor) << c.major << " " << c.screen;
    EXPECT_DOUBLE_EQ(cells.screenInches, c.wantScreen) << c.major << " " << c.screen;
    EXPECT_EQ(cells.parts, c.parts) << c.major << " " << c.screen;
  }
  const KcDesignGrid::KsCells ten = KcDesignGrid::ComputeCells(1, 1, visible);
  EXPECT_EQ(ten.KindOf(5), KcDesignGrid::HalfLine);
  EXPECT_EQ(ten.KindOf(3), KcDesignGrid::EvenMinorLine);
  const KcDesignGrid::KsCells twenty = KcDesignGrid::ComputeCells(1, 1.6, visible);
  EXPECT_EQ(twenty.KindOf(10), KcDesignGrid::HalfLine);
  EXPECT_EQ(twenty.KindOf(4), KcDesignGrid::EvenMinorLine);
  EXPECT_EQ(twenty.KindOf(3), KcDesignGrid::OddMinorLine);
  // A zero step takes a round spacing from the visible area (8 / 10 gives
  // 0.5 = 5 x 0.1); a zero area leaves nothing to draw.
  EXPECT_DOUBLE_EQ(KcDesignGrid::ComputeCells(0, 0, visible).major, 0.5);
  EXPECT_EQ(KcDesignGrid::ComputeCells(0, 0, KcWBox(0, 0, 0, 0)).major, 0.0);
}

TEST(DesignGrid, DotsAreWhiteOnLightGreyAndLightGreyOnAnythingElse) {
  EXPECT_EQ(KcDesignGrid::LineColor(RGB(192, 192, 192)), RGB(255, 255, 255));
  EXPECT_EQ(KcDesignGrid::LineColor(RGB(255, 255, 255)), RGB(192, 192, 192));
  EXPECT_EQ(KcDesignGrid::LineColor(RGB(0, 0, 128)), RGB(192, 192, 192));
  const BYTE masks[] = {0xEE, 0xCC, 0xAA, 0x88};
  for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(KcDesignGrid::PatternMask(kind), masks[kind]);
}

// A design view in a window of its own, 400 x 300, at 100 %.
class DesignViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Scene", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300),
                                nullptr, 0));
    m_view = new KcDesignView;
    ASSERT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &m_host, 1, nullptr));
    korvane::DispatchPendingMessages();
    m_snap = GetDrawingModel()->IsSnapOn();
  }
  void TearDown() override {
    GetDrawingModel()->SetSnap(m_snap);
    m_host.DestroyWindow();
  }
  // The window point of a point in inches.
  CPoint Screen(double x, double y) {
    KcSPoint point;
    m_view->GetCanvas()->InchesToSPoint(KcWPoint(x, y), point);
    return CPoint(point.x, point.y);
  }

  CWnd m_host;
  KcDesignView* m_view = nullptr;
  bool m_snap = false;
};

TEST_F(DesignViewTest, TheGridStepFollowsTheSnapSettingAndPointsSnapToItOrToAGuide) {
  KcWPoint spacing;
  GetDrawingModel()->SetSnap(false);
  ASSERT_TRUE(m_view->GetGridSpacing(spacing));
  EXPECT_DOUBLE_EQ(spacing.x, 0.02);
  EXPECT_DOUBLE_EQ(spacing.y, 0.02);
  GetDrawingModel()->SetSnap(true);
  ASSERT_TRUE(m_view->GetGridSpacing(spacing));
  EXPECT_DOUBLE_EQ(spacing.x, 0.1);

  m_view->ShowGuides(false);
  const struct {
    double in, out;
  } grid[] = {{0.149, 0.1}, {0.16, 0.2}, {-0.14, -0.1}, {0.05, 0.1}, {-0.05, 0.0}};
  for (const auto& c : grid) {
    KcWPoint snapped;
    m_view->SnapToGrid(KcWPoint(c.in, c.in), snapped, true);
    EXPECT_NEAR(snapped.x, c.out, 1e-12) << c.in;
    EXPECT_NEAR(snapped.y, c.out, 1e-12) << c.in;
  }
  // Hidden guides catch nothing.
  const KcDimension guideX(1.03);
  const KcDimension guideY(-0.57);
  m_view->SetGuides(&guideX, &guideY, false);
  KcWPoint snapped;
  bool caughtX = true;
  bool caughtY = true;
  m_view->SnapToGuides(KcWPoint(1.0, -0.6), snapped, caughtX, caughtY);
  EXPECT_FALSE(caughtX);
  EXPECT_FALSE(caughtY);
  EXPECT_EQ(snapped.x, 1.0);
  // Shown, a guide catches a point 1.5 steps away and wins over the grid;
  // the other axis, 5 steps away, snaps to the grid.
  m_view->ShowGuides(true);
  m_view->SetGuides(&guideX, &guideY, false);
  m_view->SnapToGrid(KcWPoint(1.03 - 0.15, -0.07), snapped, true);
  EXPECT_DOUBLE_EQ(snapped.x, 1.03);
  EXPECT_NEAR(snapped.y, -0.1, 1e-12);
  m_view->SnapToGrid(KcWPoint(1.03 - 0.15, -0.07), snapped, false);
  EXPECT_NEAR(snapped.x, 0.9, 1e-12);
  // A screen point snaps through inches and back.
  CPoint onScreen;
  m_view->SnapScreenPoint(Screen(0.41, 0.0), onScreen, false);
  EXPECT_EQ(onScreen, Screen(0.4, 0.0));
}

TEST_F(DesignViewTest, ADraggedBoxLandsWithTheEdgeNearestAGuideOnIt) {
  GetDrawingModel()->SetSnap(true);
  m_view->ShowGuides(true);
  const KcDimension guideX(1.0);
  const KcDimension guideY(3.0);
  m_view->SetGuides(&guideX, &guideY, false);
  // A box one inch wide and 0.46 inch high, its centre at (0.3, 0).
  double width = 0;
  double height = 0;
  m_view->GetCanvas()->InchesToWorldDim(1.0, &width, false);
  m_view->GetCanvas()->InchesToWorldDim(0.46, &height, false);
  const KcWBox box(-width / 2, -height / 2, width / 2, height / 2);
  const CPoint from = Screen(0.0, 0.0);
  KcWPoint start;
  m_view->GetCanvas()->SPointToInches(KcSPoint(from), start);
  // Dragged about 0.21 inch right: the right edge comes within two steps
  // of the guide and lands on it; the top edge (0.23) snaps to the grid.
  const KcWPoint centre = m_view->SnapMovedBox(box, KcWPoint(0.3, 0.0), start, from + CPoint(20, 0));
  EXPECT_NEAR(centre.x, 0.5, 1e-9);
  EXPECT_NEAR(centre.y, 0.2 - 0.23, 1e-9);
  // Far from every guide the top-left corner snaps to the grid.
  const KcWPoint free = m_view->SnapMovedBox(box, KcWPoint(-1.23, 0.0), start, from);
  EXPECT_NEAR(free.x - 0.5, -1.7, 1e-9);
}

TEST_F(DesignViewTest, AZeroSizedViewDrawsNoGrid) {
  m_view->ShowGrid(true);
  m_view->MoveWindow(0, 0, 0, 0);
  korvane::DispatchPendingMessages();
  CClientDC dc(m_view);
  KcDesignGrid grid(m_view);
  grid.Draw(&dc);  // returns: no endless loop over an empty area
  SUCCEED();
}

// A 400 x 300 picture to draw into.
struct PictureDC {
  explicit PictureDC(CWnd* window) {
    CClientDC screen(window);
    dc.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, 400, 300);
    old = dc.SelectObject(&bitmap);
  }
  ~PictureDC() { dc.SelectObject(old); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

// The pixels of the area that differ between the two pictures.
int DifferentPixels(CDC& first, CDC& second, const CRect& area) {
  int differ = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) differ += first.GetPixel(x, y) != second.GetPixel(x, y) ? 1 : 0;
  return differ;
}

TEST_F(DesignViewTest, TheGridErasesWithTheLinesPictureFromRowsMadeAgainOnlyWhenItsLinesChange) {
  m_view->ShowGrid(true);
  int builds = 0;
  // Zoomed in and out, and scrolled by fractions of a step: the erase writes
  // the very picture the fill and the line brushes draw.
  for (const double zoom : {1.0, 8.0, 0.3}) {
    for (const double shift : {0.0, 0.013}) {
      m_view->SetZoom(KcWPoint(0.3 + shift, 0.2 - shift), zoom);
      CRect client;
      m_view->GetClientRect(&client);
      PictureDC drawn(m_view);
      drawn.dc.FillSolidRect(0, 0, 400, 300, m_view->GetCanvasBkColor());
      KcDesignGrid lines(m_view);
      lines.Draw(&drawn.dc);
      for (int erase = 0; erase < 2; ++erase) {
        PictureDC erased(m_view);
        m_view->EraseBkgnd(&erased.dc);
        ASSERT_NE(m_view->GetGrid(), nullptr);
        EXPECT_EQ(DifferentPixels(drawn.dc, erased.dc, client), 0) << zoom << " " << shift << " " << erase;
        // Written straight, every pixel of the client once; of the rows with
        // dots of the vertical lines (three in four) only those with most
        // dots are copied from the row kept whole, at most one in two.
        EXPECT_EQ(m_view->GetGrid()->GetPixelsWritten(), client.Width() * client.Height());
        EXPECT_GT(m_view->GetGrid()->GetPixelsCopied(), 0) << zoom << " " << shift;
        EXPECT_LE(m_view->GetGrid()->GetPixelsCopied() * 2, m_view->GetGrid()->GetPixelsWritten()) << zoom << " " << shift;
        // Copied from the kept rows laid at the picture's alignment: one
        // copy for the picture of each erase (its rows share an alignment).
        EXPECT_GE(m_view->GetGrid()->GetKeptRowCopies(), 1) << zoom << " " << shift;
        EXPECT_LE(m_view->GetGrid()->GetKeptRowCopies(), erase + 1) << zoom << " " << shift;
        // The second erase of the same view reads the rows kept.
        if (erase == 1) {
          EXPECT_EQ(m_view->GetGrid()->GetRowBuilds(), builds) << zoom << " " << shift;
        }
        builds = m_view->GetGrid()->GetRowBuilds();
      }
    }
  }
}

TEST_F(DesignViewTest, TheGridErasesOnlyThePartToRepaint) {
  m_view->ShowGrid(true);
  m_view->SetZoom(KcWPoint(0.1, 0.4), 2.0);
  CRect client;
  m_view->GetClientRect(&client);
  PictureDC drawn(m_view);
  drawn.dc.FillSolidRect(0, 0, 400, 300, m_view->GetCanvasBkColor());
  KcDesignGrid lines(m_view);
  lines.Draw(&drawn.dc);
  // A clip of two rectangles: the pixels outside keep their colour.
  PictureDC erased(m_view);
  erased.dc.FillSolidRect(0, 0, 400, 300, RGB(1, 2, 3));
  CRgn clip;
  clip.CreateRectRgn(10, 20, 110, 60);
  CRgn second;
  second.CreateRectRgn(200, 100, 230, 290);
  clip.CombineRgn(&clip, &second, RGN_OR);
  erased.dc.SelectClipRgn(&clip);
  m_view->EraseBkgnd(&erased.dc);
  erased.dc.SelectClipRgn(nullptr);
  // The second rectangle ends at the client's bottom edge.
  const int written = 100 * 40 + 30 * (std::min<int>(290, client.bottom) - 100);
  EXPECT_EQ(m_view->GetGrid()->GetPixelsWritten(), written);
  int inside = 0;
  for (int y = client.top; y < client.bottom; ++y)
    for (int x = client.left; x < client.right; ++x) {
      const bool clipped = clip.PtInRegion(x, y) != FALSE;
      inside += clipped ? 1 : 0;
      ASSERT_EQ(erased.dc.GetPixel(x, y), clipped ? drawn.dc.GetPixel(x, y) : RGB(1, 2, 3)) << x << "," << y;
    }
  EXPECT_EQ(inside, written);
}

// A window partly off its owner's surface draws through a context whose
// origin is shifted: the erase still writes straight, the same picture of
// the client area, moved with the origin and cut by the image.
TEST_F(DesignViewTest, TheGridErasesStraightThroughAShiftedOrigin) {
  m_view->ShowGrid(true);
  m_view->SetZoom(KcWPoint(0.2, 0.1), 3.0);
  CRect client;
  m_view->GetClientRect(&client);
  const int w = client.Width();
  const int h = client.Height();
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 100);
  PictureDC drawn(m_view);
  drawn.dc.FillSolidRect(0, 0, 400, 300, m_view->GetCanvasBkColor());
  KcDesignGrid lines(m_view);
  lines.Draw(&drawn.dc);
  constexpr int dx = -37;
  constexpr int dy = 25;
  PictureDC erased(m_view);
  erased.dc.FillSolidRect(0, 0, 400, 300, RGB(1, 2, 3));
  erased.dc.SetViewportOrg(dx, dy);
  m_view->EraseBkgnd(&erased.dc);
  erased.dc.SetViewportOrg(0, 0);
  EXPECT_EQ(m_view->GetGrid()->GetPixelsWritten(), (w + dx) * (std::min(h + dy, 300) - dy));
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const bool inside = x - dx < w && y - dy >= 0 && y - dy < h;
      ASSERT_EQ(erased.dc.GetPixel(x, y), inside ? drawn.dc.GetPixel(x - dx, y - dy) : RGB(1, 2, 3)) << x << "," << y;
    }
}

TEST_F(DesignViewTest, UndoInTheViewTakesBackTheShownScenesNewestChangeNotAnotherScenes) {
  GetStudioCommandMgr()->AddCommand(nullptr);
  auto* document = new KcProjectDoc;
  document->SetTitle("World1");
  ASSERT_TRUE(document->OnNewDocument());
  KcDrawing* shown = document->GetDrawings().GetHead();
  KcDrawing* other = document->InsertNewDrawing("Other", false);
  ASSERT_NE(other, nullptr);
  m_view->SetLevel(shown->GetLevelAt(0));
  const INT_PTR shownBefore = shown->GetViewpoints()->GetCount();
  const INT_PTR otherBefore = other->GetViewpoints()->GetCount();
  ASSERT_NE(document->InsertViewpoint(shown, CString(), false), nullptr);
  ASSERT_NE(document->InsertViewpoint(other, CString(), false), nullptr);
  // The other scene's viewpoint is newer; the view undoes its own scene's.
  EXPECT_TRUE(m_view->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(shown->GetViewpoints()->GetCount(), shownBefore);
  EXPECT_EQ(other->GetViewpoints()->GetCount(), otherBefore + 1);
  // What the view records joins the one history (an empty command empties it).
  EXPECT_TRUE(m_view->RecordCommand(nullptr));
  EXPECT_TRUE(GetStudioCommandMgr()->GetUndoList().IsEmpty());
  m_view->SetLevel(nullptr);
  GetStudioCommandMgr()->AddCommand(nullptr);
  delete document;
}

TEST_F(DesignViewTest, AResizedViewKeepsTheCentreTheCanvasShowsAndTellsTheViewerState) {
  m_view->SetZoom(KcWPoint(0, 0), 1.0);
  // Scrolled: the canvas shows another centre than the one last zoomed to.
  m_view->SetCenter(KcWPoint(40, -30));
  KcWPoint scrolled;
  m_view->GetCenter(scrolled);
  ASSERT_GT(std::fabs(scrolled.x) + std::fabs(scrolled.y), 20);
  m_view->MoveWindow(0, 0, 300, 200);
  korvane::DispatchPendingMessages();
  KcWPoint centre;
  m_view->GetCenter(centre);
  EXPECT_NEAR(centre.x, scrolled.x, 2);
  EXPECT_NEAR(centre.y, scrolled.y, 2);
  // The scene's formulas see the smaller visible area.
  CRect client;
  m_view->GetClientRect(&client);
  KcWBox visible;
  m_view->GetViewerState()->GetVisibleArea(visible);
  EXPECT_NEAR(std::fabs(visible.right() - visible.left()), client.Width() / 96.0, 0.02);
}

TEST(DesignAxlContext, AViewerClassIsTheProjectsOfThatName) {
  auto* document = new KcProjectDoc;
  document->SetTitle("World1");
  ASSERT_TRUE(document->OnNewDocument());
  KcViewerClass* anonymous = document->GetViewerClasses()->GetClass("Anonymous");
  ASSERT_NE(anonymous, nullptr);
  {
    KcDesignAxlContext context(document, nullptr, 100.0);
    EXPECT_EQ(context.GetViewerClass("Anonymous"), anonymous);
    EXPECT_EQ(context.GetViewerClass("Nobody"), nullptr);
  }
  KcDesignAxlContext without(nullptr, nullptr, 100.0);
  EXPECT_EQ(without.GetViewerClass("Anonymous"), nullptr);
  delete document;
}

TEST(DesignAxlContext, EachTextIsReportedOnceAndErrorsStopAfterAHundred) {
  korbench_test::OutputRecorder output;
  KcDesignAxlContext context(nullptr, nullptr, 100.0);
  context.ReportError("first");
  context.ReportError("first");
  context.ReportWarning("careful");
  context.ReportWarning("careful");
  ASSERT_EQ(output.lines.size(), 2u);
  EXPECT_EQ(output.lines[0], std::make_pair(std::string("first"), 1));
  EXPECT_EQ(output.lines[1], std::make_pair(std::string("careful"), 2));
  for (int index = 2; index <= 100; ++index) context.ReportError(CString("error ") + std::to_string(index).c_str());
  EXPECT_EQ(output.lines.size(), 101u);
  context.ReportError("the 101st");
  context.ReportError("the 102nd");
  ASSERT_EQ(output.lines.size(), 102u);
  EXPECT_EQ(output.lines.back(),
            std::make_pair(std::string("Error count exceeds 100 - no more errors will be reported"), 1));
  // Warnings have a limit of their own: 101 distinct ones are written.
  for (int index = 2; index <= 105; ++index) context.ReportWarning(CString("warning ") + std::to_string(index).c_str());
  EXPECT_EQ(output.lines.size(), 102u + 100u);
}

// ------------------------------------------------------ the drawing view

// Work that counts its runs and its deletion.
class CountedAction : public KcPostAction {
 public:
  CountedAction(int* runs, int* deleted) : m_runs(runs), m_deleted(deleted) {}
  ~CountedAction() override { ++*m_deleted; }
  void Run(KcDrawingView*) override { ++*m_runs; }

 private:
  int* m_runs;
  int* m_deleted;
};

TEST_F(DesignViewTest, PostedWorkRunsOnceAndWorkForADestroyedViewIsDeletedUnrun) {
  int runs = 0;
  int deleted = 0;
  m_view->PostAction(new CountedAction(&runs, &deleted));
  EXPECT_EQ(runs, 0);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(deleted, 1);
  m_view->PostAction(new CountedAction(&runs, &deleted));
  m_view->PostAction(new CountedAction(&runs, &deleted));
  m_host.DestroyWindow();
  korvane::DispatchPendingMessages();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(deleted, 3);
}

TEST_F(DesignViewTest, TextsFromAnotherThreadReachTheOutputOnTheViewsThreadWithTheirCategories) {
  korbench_test::OutputRecorder output;
  std::thread([this] {
    m_view->OnQueryError(nullptr, "no such table");
    m_view->OnRowsReturned(nullptr, "Sales", 3, false);
    m_view->OnRowsReturned(nullptr, "Sales", 3, true);
    m_view->OnQueryCanceled();
  }).join();
  EXPECT_TRUE(output.lines.empty());
  korvane::DispatchPendingMessages();
  ASSERT_EQ(output.lines.size(), 3u);
  EXPECT_EQ(output.lines[0], std::make_pair(std::string("no such table"), 1));
  EXPECT_EQ(output.lines[1], std::make_pair(std::string("3 rows returned by query 'Sales'"), 4));
  EXPECT_EQ(output.lines[2], std::make_pair(std::string("Query canceled by user."), 4));
  // On the view's own thread a text is written at once.
  m_view->ShowOutputText("now", KcDrawingView::WarningText);
  EXPECT_EQ(output.lines.back(), std::make_pair(std::string("now"), 2));
}

TEST_F(DesignViewTest, ADataObjectStaysBusyUntilItsLastEnd) {
  int marker = 0;
  auto* data = reinterpret_cast<KcDataObj*>(&marker);
  EXPECT_EQ(::WaitForSingleObject(m_view->GetBusyEvent(), 0), WAIT_OBJECT_0);
  m_view->BeginRowProcessing(data, nullptr);
  m_view->BeginItemUpdate(data, nullptr);
  m_view->EndRowProcessing(data, nullptr);
  EXPECT_EQ(m_view->GetBusyCount(), 1);
  EXPECT_EQ(::WaitForSingleObject(m_view->GetBusyEvent(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  m_view->EndItemUpdate(data, nullptr);
  EXPECT_FALSE(m_view->IsBusy());
  EXPECT_EQ(::WaitForSingleObject(m_view->GetBusyEvent(), 0), WAIT_OBJECT_0);
}

// A control window that counts what the view asks of it.
class CountedControl : public KcCanvasCtrl {
 public:
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  void GetWindowCanvasRect(KcWBox*) const override {}
  bool CreateCanvasControl() override {
    ++created;
    return true;
  }
  void RemoveCanvasControl() override { ++removed; }
  void CreationDenied() override { ++denied; }

  int created = 0;
  int removed = 0;
  int denied = 0;
};

TEST_F(DesignViewTest, AControlAskedForTwiceIsCreatedOnceAndAClearedOneIsDenied) {
  CountedControl first;
  CountedControl second;
  EXPECT_TRUE(m_view->RequestCreateWindow(&first));
  EXPECT_TRUE(m_view->RequestCreateWindow(&first));
  EXPECT_EQ(m_view->GetCreationQueueLength(), 1);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(first.created, 1);
  // Destroyed at once on the view's thread, queued from another.
  EXPECT_TRUE(m_view->DestroyCanvasCtrl(&first));
  EXPECT_EQ(first.removed, 1);
  std::thread([&] {
    m_view->DestroyCanvasCtrl(&first);
    m_view->DestroyCanvasCtrl(&first);
  }).join();
  EXPECT_EQ(first.removed, 1);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(first.removed, 2);
  // A queued creation that the canvas's clearing overtakes is denied.
  EXPECT_TRUE(m_view->RequestCreateWindow(&second));
  m_view->ClearPendingCanvasCtrls();
  korvane::DispatchPendingMessages();
  EXPECT_EQ(second.created, 0);
  EXPECT_EQ(second.denied, 1);
}

TEST_F(DesignViewTest, ControlsWaitingToBePlacedArePlacedBeforeTheNextPaintAndLetGo) {
  auto* glyph = new KcRectangleObj(nullptr);
  EXPECT_TRUE(m_view->AddPendingGlyph(glyph));
  EXPECT_TRUE(m_view->AddPendingGlyph(glyph));
  EXPECT_TRUE(m_view->HasPendingControls());
  m_view->Invalidate(TRUE);
  m_view->UpdateWindow();
  EXPECT_FALSE(m_view->HasPendingControls());
  glyph->Release();
}

// A tool with a tip of its own over the left half of the view.
class TipTool : public KcCanvasTool {
 public:
  explicit TipTool(KcStdCanvas* canvas) : KcCanvasTool(canvas) {}
  HCURSOR GetCursor() override { return nullptr; }
  bool EnablesGlyphEvents() override { return false; }
  int OnToolHitTest(CPoint point, TOOLINFO*) const override { return point.x < 200 ? 77 : -1; }
};

TEST_F(DesignViewTest, TheToolsTipComesFirstAndTheWindowsOwnWhereTheToolHasNone) {
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(300, 100, 350, 150), m_view, 55));
  auto* tool = new TipTool(m_view->GetCanvas());
  m_view->SetTool(tool);
  tool->Release();
  EXPECT_EQ(m_view->OnToolHitTest(CPoint(20, 20), nullptr), 77);
  EXPECT_EQ(m_view->OnToolHitTest(CPoint(320, 120), nullptr), 55);
  EXPECT_EQ(m_view->OnToolHitTest(CPoint(250, 20), nullptr), -1);
  m_view->SetTool(nullptr);
  child.DestroyWindow();
}

// A control host window on the view with an edit inside it.
class HostedEdit : public CWnd, public KcCanvasCtrl {
 public:
  explicit HostedEdit(CWnd* view, CRect box) : m_view(view), m_box(box) {}
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  void GetWindowCanvasRect(KcWBox*) const override {}
  bool CreateCanvasControl() override {
    return Create(nullptr, "host", WS_CHILD | WS_VISIBLE, m_box, m_view, 0) &&
           edit.Create("Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, m_box.Width(), m_box.Height()), this, 1);
  }
  void RemoveCanvasControl() override { DestroyWindow(); }
  void CreationDenied() override {}

  CWnd edit;

 private:
  CWnd* m_view;
  CRect m_box;
};

// A tool that counts the presses it gets and passes events to objects or not.
class PressCountingTool : public KcCanvasTool {
 public:
  PressCountingTool(KcStdCanvas* canvas, bool glyphEvents) : KcCanvasTool(canvas), m_glyphEvents(glyphEvents) {}
  HCURSOR GetCursor() override { return nullptr; }
  bool EnablesGlyphEvents() override { return m_glyphEvents; }
  bool OnLButtonDown(UINT, CPoint point) override {
    presses.push_back(point);
    return true;
  }
  std::vector<CPoint> presses;

 private:
  bool m_glyphEvents;
};

TEST_F(DesignViewTest, ControlWindowsAreHookedToTheViewAndTabReachesThemOnlyWhileObjectsGetEvents) {
  HostedEdit first(m_view, CRect(40, 40, 120, 60));
  HostedEdit second(m_view, CRect(40, 100, 120, 120));
  ASSERT_TRUE(m_view->RequestCreateWindow(&first));
  ASSERT_TRUE(m_view->RequestCreateWindow(&second));
  korvane::DispatchPendingMessages();
  ASSERT_NE(first.edit.GetSafeHwnd(), nullptr);
  EXPECT_EQ(m_view->GetControlHookCount(), 2);
  // A press on the edit is the view's, at the view's point.
  auto* tool = new PressCountingTool(m_view->GetCanvas(), true);
  m_view->SetTool(tool);
  first.edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
  ASSERT_EQ(tool->presses.size(), 1u);
  EXPECT_EQ(tool->presses[0], CPoint(45, 46));
  // Tab goes to the first control window in the view's child order.
  const HWND firstHost = ::GetWindow(m_view->GetSafeHwnd(), GW_CHILD);
  const HWND firstEdit = firstHost == first.GetSafeHwnd() ? first.edit.GetSafeHwnd() : second.edit.GetSafeHwnd();
  m_view->SetFocus();
  m_view->SendMessage(WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(::GetFocus(), firstEdit);
  tool->Release();
  // Objects that get no events keep the focus in the view.
  auto* still = new PressCountingTool(m_view->GetCanvas(), false);
  m_view->SetTool(still);
  still->Release();
  m_view->SetFocus();
  m_view->SendMessage(WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(::GetFocus(), m_view->GetSafeHwnd());
  m_view->SetTool(nullptr);
  first.DestroyWindow();
  second.DestroyWindow();
}

TEST_F(DesignViewTest, AnotherLevelKeepsTheRangesAndAnotherScenesLevelStoresTheOldScenesRangesFirst) {
  auto* first = new KcDrawing("First");
  ASSERT_NE(first->AddNewLevel(false), nullptr);
  auto* second = new KcDrawing("Second");
  m_view->SetLevel(first->GetLevelAt(0));
  m_view->ZoomAtPoint(CPoint(200, 150), 2.0);
  const INT_PTR history = m_view->GetZoomHistory().GetCount();
  ASSERT_GT(history, 0);
  const KcWRange wideH(-5000, 5000);
  const KcWRange wideV(-4000, 4000);
  m_view->SetScrollRanges(wideH, wideV);
  // Another level of the scene: the same ranges and zoom history.
  m_view->SetLevel(first->GetLevelAt(1));
  KcWRange h;
  KcWRange v;
  m_view->GetScrollRanges(h, v);
  EXPECT_DOUBLE_EQ(h.get_lower_bound(), -5000);
  EXPECT_DOUBLE_EQ(v.get_upper_bound(), 4000);
  EXPECT_EQ(m_view->GetZoomHistory().GetCount(), history);
  // Another scene: the first scene keeps its ranges, the canvas takes the
  // visible area (the second scene stores none), the zoom history stays.
  m_view->SetLevel(second->GetLevelAt(0));
  ASSERT_TRUE(first->HasScrollRanges());
  EXPECT_DOUBLE_EQ(first->GetHorzScrollRange().get_lower_bound(), -5000);
  EXPECT_DOUBLE_EQ(first->GetVertScrollRange().get_upper_bound(), 4000);
  m_view->GetScrollRanges(h, v);
  EXPECT_GT(h.get_lower_bound(), -5000);
  EXPECT_LT(v.get_upper_bound(), 4000);
  EXPECT_EQ(m_view->GetZoomHistory().GetCount(), history);
  m_view->SetLevel(nullptr);
  first->Release();
  second->Release();
}

// With the data-template row each row's view moves the bars of its own
// editor (the template view its vertical one and the switcher's horizontal
// one); with one row the view that remains moves the window's own
// vertical bar, and the other lets go. The template's two columns leave a
// gap between them only while both are shown.
TEST(SceneDesignWnd, EachRowsViewMovesItsRowsBarsAndTheRemainingViewTheWindowsOwn) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Scene", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr,
                            0));
  auto* window = new KcSceneDesignWnd;
  CCreateContext context;
  ASSERT_TRUE(window->Create(&host, &context, AFX_IDW_PANE_FIRST));
  window->MoveWindow(0, 0, 500, 400);
  korvane::DispatchPendingMessages();
  KcDesignViewContainer* editor = window->GetSceneEditor();
  KcDesignViewContainer* templates = window->GetDataTemplateWnd()->GetContainer();
  KcDesignView* editorView = window->GetDesignView();
  KcDesignView* templateView = window->GetDataTemplateView();
  ASSERT_NE(editorView, nullptr);
  ASSERT_NE(templateView, nullptr);
  CWnd* ownBar = window->GetDlgItem(AFX_IDW_VSCROLL_FIRST);
  const auto shown = [](CWnd& bar) { return bar.GetSafeHwnd() != nullptr && (bar.GetStyle() & WS_VISIBLE) != 0; };

  // One row: the window's own bar serves the scene editor.
  ASSERT_NE(ownBar, nullptr);
  EXPECT_TRUE(shown(*ownBar));
  EXPECT_EQ(editorView->GetScrollBarCtrl(SB_VERT), ownBar);
  EXPECT_FALSE(shown(editor->GetVertScrollBar()));

  // Two rows.
  ASSERT_TRUE(window->ShowPaneOfView(templateView));
  korvane::DispatchPendingMessages();
  ASSERT_EQ(window->GetRowCount(), 2);
  EXPECT_FALSE(shown(*ownBar));
  EXPECT_EQ(editorView->GetScrollBarCtrl(SB_HORZ), &editor->GetHorzScrollBar());
  EXPECT_EQ(editorView->GetScrollBarCtrl(SB_VERT), &editor->GetVertScrollBar());
  EXPECT_EQ(templateView->GetScrollBarCtrl(SB_VERT), &templates->GetVertScrollBar());
  EXPECT_NE(templateView->GetScrollBarCtrl(SB_HORZ), &templates->GetHorzScrollBar());
  EXPECT_TRUE(shown(templates->GetVertScrollBar()));
  EXPECT_FALSE(shown(templates->GetHorzScrollBar()));
  EXPECT_EQ(templates->GetScrollStyles(), static_cast<DWORD>(WS_VSCROLL));
  const CRect gap = window->GetDataTemplateWnd()->GetColumnGap();
  EXPECT_EQ(gap.left, KcDataTemplateWnd::kSelectorWidth);
  EXPECT_EQ(gap.Width(), KcDataTemplateWnd::kColumnGap);
  CRect placed;
  templates->GetWindowRect(&placed);
  window->GetDataTemplateWnd()->ScreenToClient(&placed);
  EXPECT_EQ(placed.left, gap.right);
  window->GetDataTemplateWnd()->ShowSelector(false);
  EXPECT_TRUE(window->GetDataTemplateWnd()->GetColumnGap().IsRectEmpty());
  window->GetDataTemplateWnd()->ShowSelector(true);

  // The scene editor's row deleted: the template view takes the window's bar.
  window->DeleteRow(0);
  korvane::DispatchPendingMessages();
  EXPECT_TRUE(shown(*ownBar));
  EXPECT_EQ(templateView->GetScrollBarCtrl(SB_VERT), ownBar);
  EXPECT_NE(editorView->GetScrollBarCtrl(SB_VERT), ownBar);
  EXPECT_FALSE(shown(templates->GetVertScrollBar()));
  EXPECT_FALSE(shown(editor->GetVertScrollBar()));

  // A second window of the scene takes both views' display settings.
  auto* second = new KcSceneDesignWnd;
  ASSERT_TRUE(second->Create(&host, &context, AFX_IDW_PANE_FIRST + 1));
  editorView->ShowGrid(false);
  templateView->ShowGuides(false);
  second->CopyStateFrom(*window);
  EXPECT_FALSE(second->GetDesignView()->IsGridShown());
  EXPECT_TRUE(second->GetDesignView()->AreGuidesShown());
  EXPECT_TRUE(second->GetDataTemplateView()->IsGridShown());
  EXPECT_FALSE(second->GetDataTemplateView()->AreGuidesShown());
  host.DestroyWindow();
  delete second;
  delete window;
}

TEST(DataTemplateWnd, HoldsATemplateSceneAndOnlyALevelOfIt) {
  auto* scene = new KcDrawing("Template");
  ASSERT_NE(scene->AddNewLevel(false), nullptr);
  auto* other = new KcDrawing("Other");
  {
    KcSceneDesignWnd window;
    window.SetTemplateDrawing(scene);
    window.SelectTemplateLevel(scene->GetLevelAt(1));
    EXPECT_EQ(window.GetTemplateDrawing(), scene);
    EXPECT_EQ(window.GetTemplateLevel(), scene->GetLevelAt(1));
    // Another scene's level is no level of the template.
    window.SelectTemplateLevel(other->GetLevelAt(0));
    EXPECT_EQ(window.GetTemplateLevel(), scene->GetLevelAt(1));
    // Another template scene lets the old level go.
    window.SetTemplateDrawing(other);
    EXPECT_EQ(window.GetTemplateDrawing(), other);
    EXPECT_EQ(window.GetTemplateLevel(), nullptr);
    window.SelectTemplateLevel(other->GetLevelAt(0));
  }
  // The window held its own references: both scenes are still whole.
  EXPECT_EQ(scene->GetLevelCount(), 2);
  EXPECT_EQ(other->GetLevelAt(0)->GetDrawing(), other);
  scene->Release();
  other->Release();
}

TEST_F(DesignViewTest, AZoomOutsideTheLimitsIsClampedWithABeep) {
  korvane::MessageBoxRecorder recorder;
  // A zoom of 2 is 200 %.
  m_view->SetZoom(KcWPoint(0, 0), 2.0);
  EXPECT_TRUE(recorder.Beeps().empty());
  EXPECT_DOUBLE_EQ(m_view->GetCurrentElevation(), 50.0);
  m_view->SetZoom(KcWPoint(0, 0), 0.0);
  EXPECT_EQ(recorder.Beeps().size(), 1u);
  EXPECT_DOUBLE_EQ(m_view->GetCurrentElevation(), 100.0 / m_view->GetMinZoom());
  m_view->SetZoom(KcWPoint(0, 0), m_view->GetMaxZoom() * 4);
  EXPECT_EQ(recorder.Beeps().size(), 2u);
  EXPECT_DOUBLE_EQ(m_view->GetCurrentElevation(), 100.0 / m_view->GetMaxZoom());
}

// The item texts of a menu, separators as "-".
std::vector<std::string> MenuTexts(const CMenu& menu) {
  std::vector<std::string> texts;
  for (UINT index = 0; index < menu.GetMenuItemCount(); ++index) {
    CString text;
    menu.GetMenuString(index, text, MF_BYPOSITION);
    const UINT id = menu.GetMenuItemID(static_cast<int>(index));
    texts.push_back(id == 0 ? "-" : std::to_string(id) + " " + std::string(text));
  }
  return texts;
}

TEST_F(DesignViewTest, TheViewpointMenuListsTheScenesViewpointsAndHomeReturnsToDefault) {
  CMenu none;
  ASSERT_TRUE(none.CreatePopupMenu());
  EXPECT_FALSE(m_view->FillCommandMenu(&none, 30221));
  auto* drawing = new KcDrawing("Scene");
  m_view->SetLevel(drawing->GetLevelAt(0));
  CMenu empty;
  ASSERT_TRUE(empty.CreatePopupMenu());
  EXPECT_FALSE(m_view->FillCommandMenu(&empty, 30100));
  ASSERT_TRUE(m_view->FillCommandMenu(&empty, 30221));
  EXPECT_EQ(MenuTexts(empty), (std::vector<std::string>{"30220 &Viewpoints..."}));
  for (const char* name : {"Default", "North"}) {
    auto* viewpoint = new KcViewpoint(name, false);
    ASSERT_TRUE(drawing->AddViewpoint(viewpoint));
    viewpoint->Release();
  }
  drawing->GetViewpoint("North")->SetLocation(KcDimension(1.0), KcDimension(2.0));
  drawing->GetViewpoint("North")->SetElevation(25.0);
  CMenu two;
  ASSERT_TRUE(two.CreatePopupMenu());
  ASSERT_TRUE(m_view->FillCommandMenu(&two, 30221));
  EXPECT_EQ(MenuTexts(two), (std::vector<std::string>{"30200 &1 Jump To Default", "30201 &2 Jump To North", "-",
                                                      "30220 &Viewpoints..."}));
  // The second viewpoint: its place at 400 %.
  m_view->SendMessage(WM_COMMAND, 30201);
  KcWPoint centre;
  KcWPoint inches;
  m_view->GetCenter(centre);
  m_view->GetCanvas()->WorldPointToInches(&centre, &inches, false);
  EXPECT_DOUBLE_EQ(m_view->GetCurrentElevation(), 25.0);
  // Within the canvas's whole-pixel scroll steps.
  EXPECT_NEAR(inches.x, 1.0, 0.05);
  EXPECT_NEAR(inches.y, 2.0, 0.05);
  EXPECT_TRUE(m_view->GetZoomHistory().IsEmpty());
  // Home: the default viewpoint at 100 % on the origin.
  m_view->SendMessage(WM_COMMAND, 30221);
  m_view->GetCenter(centre);
  m_view->GetCanvas()->WorldPointToInches(&centre, &inches, false);
  EXPECT_DOUBLE_EQ(m_view->GetCurrentElevation(), 100.0);
  EXPECT_NEAR(inches.x, 0.0, 0.02);
  EXPECT_NEAR(inches.y, 0.0, 0.02);
  EXPECT_EQ(KcDrawingView::FormatZoom(25.0), CString("400%"));
  EXPECT_EQ(KcDrawingView::FormatZoom(0.0), CString());
  m_view->SetLevel(nullptr);
  drawing->Release();
}

// --------------------------------------------------- the stock pictures

TEST(AppStockItems, ABuiltInNameInAnyCaseIsRegisteredOnceAndOthersAreNot) {
  DWORD pie = 0;
  DWORD lower = 0;
  ASSERT_TRUE(KcAppStockItems::Get().GetStockImageId("_PieImage", pie));
  ASSERT_TRUE(KcAppStockItems::Get().GetStockImageId("_pieimage", lower));
  EXPECT_EQ(pie, lower);
  KcPicture* picture = KcStockDataStore::GetStockImagePicture(pie);
  ASSERT_NE(picture, nullptr);
  picture->Release();
  bool list = false;
  EXPECT_EQ(KcAppStockItems::GetBuiltInBitmap("_ClusterImage", &list), 18137u);
  EXPECT_TRUE(list);
  EXPECT_EQ(KcAppStockItems::GetBuiltInBitmap("_DefaultGraphImage"), 18137u);
  EXPECT_EQ(KcAppStockItems::GetBuiltInBitmap("Portrait", &list), 216u);
  EXPECT_FALSE(list);
  DWORD none = 0;
  EXPECT_FALSE(KcAppStockItems::Get().GetStockImageId("NoSuchPicture", none));
}

TEST_F(DesignViewTest, AnUnknownImageShowsThePlaceholderInTheSceneEditorOnly) {
  korbench_test::OutputRecorder output;
  KcDesignAxlContext elsewhere(nullptr, nullptr, 100.0);
  DWORD cookie = 0;
  EXPECT_FALSE(elsewhere.GetStockImageCookie("Missing.png", cookie));
  EXPECT_TRUE(output.lines.empty());
  KcDesignAxlContext editor(nullptr, nullptr, 100.0);
  editor.SetOutputView(m_view);
  ASSERT_TRUE(editor.GetStockImageCookie("Missing.png", cookie));
  DWORD unknown = 0;
  ASSERT_TRUE(KcAppStockItems::Get().GetStockImageId("UnknownStockImage", unknown));
  EXPECT_EQ(cookie, unknown);
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_NE(output.lines[0].first.find("Missing.png"), std::string::npos) << output.lines[0].first;
  EXPECT_EQ(output.lines[0].second, 1);
}

// Distributing three spans 0-1, 2-3 and 6-7: the free extent (7 - 3 = 4)
// is shared into two equal gaps, so the middle one goes to 3-4 and the
// outer ones stay.
TEST(DistributedOffset, SharesTheFreeExtentIntoEqualGaps) {
  struct Span {
    double low, high;
  };
  const Span spans[] = {{0, 1}, {2, 3}, {6, 7}};
  const Span wanted[] = {{0, 1}, {3, 4}, {6, 7}};
  const double left = 0.0;  // the reference box's left edge
  double before = 0.0;
  for (int index = 0; index < 3; ++index) {
    const double placed = KcDesignView::GetDistributedOffset(4.0, 3, index, before) + left;
    const double shift = placed - spans[index].low;
    EXPECT_DOUBLE_EQ(spans[index].low + shift, wanted[index].low) << index;
    EXPECT_DOUBLE_EQ(spans[index].high + shift, wanted[index].high) << index;
    before += spans[index].high - spans[index].low;
  }
  // One object alone or two at most need no share.
  EXPECT_DOUBLE_EQ(KcDesignView::GetDistributedOffset(4.0, 1, 0, 0.0), 0.0);
}


// Hint 10 from another level: deleting the view's current X axis empties
// the content and chooses the axes again (none outside a graph's template);
// deleting any other node of a level the shown one does not contain
// leaves the view as it is.
TEST_F(DesignViewTest, ADeletedCurrentXAxisClearsTheContentAndTheAxesAreChosenAgain) {
  auto* scene = new KcDrawing("Shown");
  auto* elsewhere = new KcDrawing("Elsewhere");
  m_view->SetLevel(scene->GetLevelAt(0));
  auto* axis = new KcCartesianAxisNode(0, 0);
  auto* other = new KcRectangleNode;
  m_view->SetXAxis(axis);
  m_view->RefreshContent();
  ASSERT_TRUE(m_view->HasValidContent());
  {
    KcHintInsAxlShape hint(elsewhere->GetLevelAt(0), nullptr, other);
    m_view->OnUpdate(nullptr, HintShapesInsertedDeleted, &hint);
  }
  EXPECT_TRUE(m_view->HasValidContent());
  EXPECT_EQ(m_view->GetXAxis(), axis);
  {
    KcHintInsAxlShape hint(elsewhere->GetLevelAt(0), nullptr, axis);
    m_view->OnUpdate(nullptr, HintShapesInsertedDeleted, &hint);
  }
  EXPECT_FALSE(m_view->HasValidContent());
  EXPECT_EQ(m_view->GetXAxis(), nullptr);
  m_view->SetLevel(nullptr);
  axis->Release();
  other->Release();
  scene->Release();
  elsewhere->Release();
}


// A wormhole's placeholder names its destination in brackets at 10 points
// over the wormhole's zoom: 5 points at zoom 2, 10 without a positive zoom.
TEST(WormholePlaceholder, NamesTheDestinationAtTenPointsOverTheZoom) {
  for (const auto& [zoom, size] : std::vector<std::pair<double, double>>{{2.0, 5.0}, {0.5, 20.0}, {0.0, 10.0}, {-1.0, 10.0}}) {
    KcDrawing* scene = KcDesignView::MakeWormholePlaceholder("Dest", zoom);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetName(), "Dest");
    ASSERT_EQ(scene->GetLevelAt(0)->GetChildren().GetCount(), 1);
    auto* text = dynamic_cast<KcTextNode*>(scene->GetLevelAt(0)->GetChildren().GetHead());
    ASSERT_NE(text, nullptr) << zoom;
    CString shown;
    EXPECT_TRUE(text->GetClipboardText(shown));
    EXPECT_EQ(shown, "(Dest)");
    double points = 0;
    text->GetFontSize(&points);
    EXPECT_DOUBLE_EQ(points, size) << zoom;
    scene->Release();
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
