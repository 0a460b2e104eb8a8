// The point-by-point creation tools on a design view, driven through the
// view's own messages: the gestures that make a polygon, a polyline or a
// multi-part shape, those that make nothing, the question after a part,
// and the keys that must not move the canvas under the edges drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/polygon_tool.h"
#include "client/korbench/design/selection_tool.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/tests/project_test_support.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/props/field_variant.h"
#include "platform/user/input.h"
#include "platform/user/window_messages.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ProjectFixture;

// One input to the view: a press (with its release), a double click's
// second half, a key, or the loss of the focus.
struct Step {
  // The kind decides which fields count: the two clicks read x and y as client pixels, Key reads
  // key, and KillFocus reads none of them.
  enum Kind { Click, DoubleClick, Key, KillFocus } kind;
  int x = 0;
  int y = 0;
  UINT key = 0;
};
Step At(int x, int y) { return {Step::Click, x, y, 0}; }
// Stands for the second half alone, so a case puts an At on the same point before it. At(200,
// 200), Twice(200, 200) is one full double click and leaves one vertex there, not two.
Step Twice(int x, int y) { return {Step::DoubleClick, x, y, 0}; }
Step Press(UINT key) { return {Step::Key, 0, 0, key}; }
Step FocusLost() { return {Step::KillFocus, 0, 0, 0}; }

// Puts a real design view in a popup window over the first level of Scene1 and drives it by window
// messages. Message boxes are answered from the base fixture's queue. The cases of a test share
// one level, so shapes pile up and each case measures against the count it started with.
class PolygonTools : public ProjectFixture {
 protected:
  void SetUp() override {
    // The scene is dereferenced on the next line, so a project that was not made has to stop here.
    // A fatal failure in SetUp also skips the test body.
    ASSERT_TRUE(made);
    level = Scene("Scene1")->GetLevelAt(0);
    // The host comes first because the view is created as its child. Both are 600 by 400, and the
    // points of the cases lie within that area.
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Scene", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400),
                              nullptr, 0));
    // Not deleted by this fixture: destroying the host in TearDown destroys the child window with
    // it.
    designView = new KcDesignView;
    ASSERT_TRUE(designView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host, 1, nullptr));
    designView->SetLevel(level);
    designView->CreateDefaultTool();
    designView->RefreshCanvas();
  }
  void TearDown() override { host.DestroyWindow(); }

  // Arms the factory's tool and plays the steps through the view's
  // messages.
  void Play(KcShapeNodeFactory& factory, const std::vector<Step>& steps) {
    KcCanvasTool* tool = factory.CreateTool(designView);
    ASSERT_NE(tool, nullptr);
    // The view gets the tool before this function gives up its own reference. In the other order
    // the tool could be gone before the view holds it.
    designView->SetTool(tool);
    tool->Release();
    // Messages are sent, not posted, so each one is handled in full before the next step,
    // including any question it raises. When Play returns, the shape exists or was refused.
    const HWND window = designView->GetSafeHwnd();
    for (const Step& step : steps) {
      // The low word holds x and the high word y, as mouse messages expect: At(200, 100) becomes
      // 0x006400C8. Key and focus steps pack zeros and do not use the value.
      const LPARAM at = MAKELPARAM(step.x, step.y);
      switch (step.kind) {
        case Step::Click:
          ::SendMessageA(window, WM_MOUSEMOVE, 0, at);
          ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
          ::SendMessageA(window, WM_LBUTTONUP, 0, at);
          break;
        // Windows reports a double click as down, up, double click, up. The first pair comes from
        // the At step before, so just the rest is sent here.
        case Step::DoubleClick:
          ::SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
          ::SendMessageA(window, WM_LBUTTONUP, 0, at);
          break;
        case Step::Key:
          ::SendMessageA(window, WM_KEYDOWN, step.key, 1);
          ::SendMessageA(window, WM_KEYUP, step.key, 1);
          break;
        // The message is sent directly, so no other window has to take the focus; the zero means
        // that none gains it.
        case Step::KillFocus:
          ::SendMessageA(window, WM_KILLFOCUS, 0, 0);
          break;
      }
    }
  }
  // The shapes of the level, in order.
  std::vector<KcShapeNode*> Shapes() const {
    std::vector<KcShapeNode*> shapes;
    for (POSITION position = level->GetChildren().GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* node = level->GetChildren().GetNext(position);
      // The cast is valid only after IsShape; other kinds of node are passed over and do not
      // count.
      if (node->IsShape()) shapes.push_back(static_cast<KcShapeNode*>(node));
    }
    return shapes;
  }
  // The snapped world points of the clicks, as the tools store them.
  std::vector<KcWPoint> Snapped(const std::vector<CPoint>& clicks) const {
    std::vector<KcWPoint> points;
    // The conversion uses the view's place at the time of the call, after the gesture. It gives
    // the points the clicks gave only while the canvas has stayed where it was.
    for (const CPoint& click : clicks) points.push_back(designView->SnapScreenPointToGrid(click));
    return points;
  }
  static std::vector<KcWPoint> Vertices(KcShapeNode* node) {
    KcFieldVariant value;
    KcWPointArray points;
    std::vector<KcWPoint> vertices;
    // A node without a point list yields an empty vector, so a shape of the wrong kind shows up as
    // a mismatch with the expected vertices.
    if (!node->GetPropertyField(1, &value) || !value.GetPointList(points)) return vertices;
    for (INT_PTR index = 0; index < points.GetSize(); ++index) vertices.push_back(points[index]);
    return vertices;
  }
  static std::vector<std::vector<KcWPoint>> Parts(KcShapeNode* node) {
    KcFieldVariant value;
    KcWPointArrayDLP parts;
    std::vector<std::vector<KcWPoint>> result;
    if (!node->GetPropertyField(1, &value) || !value.GetMultiPoly(parts)) return result;
    for (POSITION position = parts.GetHeadPosition(); position != nullptr;) {
      const KcWPointArray* part = parts.GetNext(position);
      // Added before the points are copied, so a part without points still counts as a part.
      result.emplace_back();
      for (INT_PTR index = 0; index < part->GetSize(); ++index) result.back().push_back((*part)[index]);
    }
    // The list holds pointers to arrays that are this function's to delete. The points have been
    // copied into the result by now.
    parts.DeleteAll();
    return result;
  }
  // The view's centre and zoom.
  std::pair<KcWPoint, double> Place() const {
    KcWPoint centre;
    designView->GetCenter(centre);
    return {centre, designView->GetCurrentElevation()};
  }

  KcDrawingLevel* level = nullptr;
  CWnd host;
  KcDesignView* designView = nullptr;
};

// Each case plays one gesture and then checks the canvas, the current tool and the level. The
// least number of points shows in pairs: two points make a polyline but no polygon, and one point
// makes no polyline. After an early Escape the later clicks reach the default tool and add
// nothing.
TEST_F(PolygonTools, PolygonsAndPolylinesNeedTheirPointsAndEndOnADoubleClickEscapeOrTheFocus) {
  struct Case {
    const char* what;
    bool polygon;
    std::vector<Step> steps;
    std::vector<CPoint> vertices;  // none: no shape
  };
  const Case cases[] = {
      {"click, click, double click: a polygon of three vertices", true,
       {At(100, 100), At(200, 100), At(200, 200), Twice(200, 200)},
       {{100, 100}, {200, 100}, {200, 200}}},
      {"click, click, double click: a polyline of three points", false,
       {At(100, 100), At(200, 100), At(200, 200), Twice(200, 200)},
       {{100, 100}, {200, 100}, {200, 200}}},
      {"a double click as the first gesture: no polyline", false, {At(100, 100), Twice(100, 100)}, {}},
      {"a polyline of two points", false, {At(100, 100), At(300, 150), Twice(300, 150)}, {{100, 100}, {300, 150}}},
      {"a polygon of two points: none", true, {At(100, 100), At(300, 150), Twice(300, 150)}, {}},
      {"Escape after three clicks ends the polygon", true,
       {At(100, 100), At(200, 100), At(150, 200), Press(VK_ESCAPE)},
       {{100, 100}, {200, 100}, {150, 200}}},
      {"Escape before any click cancels", true, {Press(VK_ESCAPE), At(100, 100), At(200, 100), At(150, 200)}, {}},
      {"the focus lost ends the polygon", true, {At(100, 100), At(200, 100), At(150, 200), FocusLost()},
       {{100, 100}, {200, 100}, {150, 200}}},
      {"arrow, page, Home and End keys take no part", true,
       {At(100, 100), Press(VK_LEFT), Press(VK_NEXT), At(200, 100), Press(VK_END), Press(VK_DOWN), Press(VK_HOME),
        Press(VK_PRIOR), At(150, 200), Twice(150, 200)},
       {{100, 100}, {200, 100}, {150, 200}}},
  };
  for (const Case& c : cases) {
    const size_t before = Shapes().size();
    const auto place = Place();
    KcPolygonNodeFactory polygon;
    KcPolylineNodeFactory polyline;
    // The two factories are different types, so one operand is cast to the common base and the
    // other converts to it.
    Play(c.polygon ? static_cast<KcShapeNodeFactory&>(polygon) : polyline, c.steps);
    const std::vector<KcShapeNode*> shapes = Shapes();
    // The canvas never moved or zoomed, and the view has its default tool.
    EXPECT_EQ(Place(), place) << c.what;
    EXPECT_EQ(designView->GetCurrentTool(), static_cast<KcCanvasTool*>(designView->GetSelectionTool())) << c.what;
    if (c.vertices.empty()) {
      EXPECT_EQ(shapes.size(), before) << c.what;
      continue;
    }
    // Fatal, because without a new shape the last one would belong to an earlier case, or there
    // would be none at all.
    ASSERT_EQ(shapes.size(), before + 1) << c.what;
    EXPECT_EQ(Vertices(shapes.back()), Snapped(c.vertices)) << c.what;
  }
}

// A polygon part is stored closed, with its first point repeated: three clicks give four points,
// and two clicks give three. Escape ends a part. From the second part on it also raises the
// question, while a double click ends the whole shape without one.
TEST_F(PolygonTools, AMultiPartShapeClosesEachRingAndAsksAfterTheFirst) {
  struct Case {
    const char* what;
    bool polygon;
    std::vector<Step> steps;
    // One answer for each question expected, so an empty list also states that nothing is asked.
    // Three rings ended by Escape need two answers, IDYES and then IDNO.
    std::vector<int> answers;  // to the question, in order
    std::vector<std::vector<CPoint>> parts;  // none: no shape
  };
  const Case cases[] = {
      {"Escape closes the first ring, which waits; No after the second makes both", true,
       {At(100, 100), At(150, 100), At(150, 150), Press(VK_ESCAPE), At(300, 100), At(350, 100), At(350, 150),
        Press(VK_ESCAPE)},
       {IDNO},
       {{{100, 100}, {150, 100}, {150, 150}, {100, 100}}, {{300, 100}, {350, 100}, {350, 150}, {300, 100}}}},
      {"Yes goes on to a third ring", true,
       {At(100, 100), At(150, 100), At(150, 150), Press(VK_ESCAPE), At(300, 100), At(350, 100), Press(VK_ESCAPE),
        At(400, 200), At(450, 200), At(450, 250), Press(VK_ESCAPE)},
       {IDYES, IDNO},
       {{{100, 100}, {150, 100}, {150, 150}, {100, 100}},
        {{300, 100}, {350, 100}, {300, 100}},
        {{400, 200}, {450, 200}, {450, 250}, {400, 200}}}},
      {"Cancel makes nothing", true,
       {At(100, 100), At(150, 100), At(150, 150), Press(VK_ESCAPE), At(300, 100), At(350, 100), At(350, 150),
        Press(VK_ESCAPE)},
       {IDCANCEL},
       {}},
      {"a double click ends the shape at once", true,
       {At(100, 100), At(150, 100), At(150, 150), Press(VK_ESCAPE), At(300, 100), At(350, 100), Twice(350, 100)},
       {},
       {{{100, 100}, {150, 100}, {150, 150}, {100, 100}}, {{300, 100}, {350, 100}, {300, 100}}}},
      {"polylines do not close", false,
       {At(100, 100), At(150, 100), Press(VK_ESCAPE), At(300, 100), At(350, 150), Press(VK_ESCAPE)},
       {IDNO},
       {{{100, 100}, {150, 100}}, {{300, 100}, {350, 150}}}},
      {"Escape before any part cancels", true, {Press(VK_ESCAPE), At(100, 100), At(150, 100)}, {}, {}},
  };
  for (const Case& c : cases) {
    const size_t before = Shapes().size();
    // The recorded boxes pile up over the cases, so the first question of this case is found at
    // this index.
    const size_t asked = answers.boxes.size();
    answers.boxButtons.assign(c.answers.begin(), c.answers.end());
    KcMultiPolygonNodeFactory polygon;
    KcMultiPolylineNodeFactory polyline;
    Play(c.polygon ? static_cast<KcShapeNodeFactory&>(polygon) : polyline, c.steps);
    // An answer left over means a question that was not asked. The count on the next line catches
    // the opposite, a question more than the case provides for.
    EXPECT_TRUE(answers.boxButtons.empty()) << c.what;
    EXPECT_EQ(answers.boxes.size() - asked, c.answers.size()) << c.what;
    if (answers.boxes.size() > asked) {
      EXPECT_EQ(answers.boxes[asked], c.polygon ? "Do you want to add another Polygon to the new MultiPolygon?"
                                                : "Do you want to add another Polyline to the new MultiPolyline?")
          << c.what;
    }
    EXPECT_EQ(designView->GetCurrentTool(), static_cast<KcCanvasTool*>(designView->GetSelectionTool())) << c.what;
    const std::vector<KcShapeNode*> shapes = Shapes();
    if (c.parts.empty()) {
      EXPECT_EQ(shapes.size(), before) << c.what;
      continue;
    }
    ASSERT_EQ(shapes.size(), before + 1) << c.what;
    std::vector<std::vector<KcWPoint>> expected;
    for (const auto& part : c.parts) expected.push_back(Snapped(part));
    // Comparing the nested lists whole checks the order of the parts, the order of their points
    // and the repeated closing point at once.
    EXPECT_EQ(Parts(shapes.back()), expected) << c.what;
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
