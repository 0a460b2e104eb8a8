// The palette factories' creation tools, driven by the mouse on a design
// view that snaps to a 10-pixel grid: the tool each factory makes, a drag
// inserting a control in the dragged (squared) box as one undoable command,
// a click making nothing with a rectangle tool and a marker with the
// marker tool, a lost focus ending the drag at the pointer and a cancel
// ending it with nothing; a line given its two points; a connector drawn
// between two boxes, and its routed preview drawn inverting.
#include "client/korbench/design/creation_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/korbench/design/connector_tool.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/connection_point_factories.h"
#include "client/korbench/factories/control_3d_factories.h"
#include "client/korbench/factories/control_node_factories.h"
#include "client/korbench/factories/data_symbol_factories.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/tests/project_test_support.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_messages.h"
#include "winext/views/canvas_view.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ProjectFixture;

// A design view over a level of the project: points snap to the nearest
// 10 pixels; it keeps the current tool, counts the default tools made and
// records the shapes shown.
class GridDesignView : public KcCanvasView, public KiDesignToolSite {
 public:
  // The document and level are borrowed: the view takes no reference to either, so the fixture's
  // project has to outlive it.
  GridDesignView(KcProjectDoc* document, KcDrawingLevel* level) : m_document(document), m_level(level) {}

  // Adding 5 before the integer division rounds a non-negative coordinate to the nearest ten: 103
  // becomes 108 / 10 * 10 = 100, 98 becomes 103 / 10 * 10 = 100, and a tie such as 95 goes up to
  // 100.
  CPoint SnapScreenPoint(const CPoint& point) override {
    return CPoint((point.x + 5) / 10 * 10, (point.y + 5) / 10 * 10);
  }
  // Snaps in pixels first and converts afterwards, so an expected value written as Inches of a
  // snapped pixel takes the same arithmetic path and can be compared within 1e-9.
  KcWPoint SnapScreenPointToGrid(const CPoint& point) override { return Inches(SnapScreenPoint(point)); }
  KcProjectDoc* GetProjectDoc() override { return m_document; }
  KcDrawingLevel* GetCurrentLevel() override { return m_level; }
  // Clears both outputs, so the caller finds no axes instead of uninitialised pointers.
  void GetCurrentAxes(KcDrawingNode** xAxis, KcDrawingNode** yAxis) override { *xAxis = *yAxis = nullptr; }
  // Counts the call and leaves the view without a tool. The member is cleared before the release,
  // so nothing that runs during it can reach the old tool through the view. The reference given
  // back is the one the test stored, so a test must not use its tool pointer after an action that
  // ends here.
  void CreateDefaultTool() override {
    ++defaultTools;
    if (KcCanvasTool* old = std::exchange(tool, nullptr)) old->Release();
  }
  // Records the new node and passes it to the factory, which is where a connector gets its ends
  // attached. The check against the current tool means a shape has to be reported before
  // CreateDefaultTool clears the member. The pointers in shown hold no reference.
  void OnShapeCreated(KcShapeNodeFactory* factory, KcShapeNode* node, KcCanvasTool* by) override {
    shown.push_back(node);
    EXPECT_EQ(by, tool);
    factory->OnNodeCreated(this, node, by);
  }
  // Looks the glyph up in the drawn table, which the Connectors fixture alone fills; a glyph not
  // listed there belongs to no node and gives null.
  KcDrawingNode* FindGlyphNode(KcGlyph* glyph) override {
    auto found = drawn.find(glyph);
    return found != drawn.end() ? found->second : nullptr;
  }

  // Converts without snapping, so a test passes the snapped pixel it expects: Inches(CPoint(100,
  // 100)) is the value for a press at (103, 98).
  KcWPoint Inches(const CPoint& point) {
    KcWPoint inches;
    GetCanvas()->SPointToInches(KcSPoint(point), inches);
    return inches;
  }

  // Carries one reference to the current tool; null once the default tool has taken over.
  KcCanvasTool* tool = nullptr;
  int defaultTools = 0;
  std::vector<KcShapeNode*> shown;
  // Each key carries the reference from its creation in Connectors::Draw, while the node pointers
  // are borrowed.
  std::map<KcGlyph*, KcDrawingNode*> drawn;

 private:
  KcProjectDoc* m_document;
  KcDrawingLevel* m_level;
};

// Puts the view into a real window, because the tests depend on mouse capture and on converting
// between client and screen coordinates.
class CreationTools : public ProjectFixture {
 protected:
  // The order counts: the host window must exist before the view can become its child, and the
  // level must be known before the view is built. Dispatching the pending messages last gets the
  // creation messages out of the way before a test sends its first mouse event.
  CreationTools() {
    m_host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr);
    level = Scene("Scene1")->GetLevelAt(0);
    view = new GridDesignView(document, level);  // deleted with its window
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &m_host, 1);
    korvane::DispatchPendingMessages();
  }
  // A test stopped by a failed assertion can leave its tool current, so the tool is released while
  // the view still exists. Destroying the host takes the child view with it, after which the view
  // pointer is dangling.
  ~CreationTools() override {
    if (view->tool != nullptr) view->tool->Release();
    m_host.DestroyWindow();
  }

  // The factory's tool made the view's current one.
  KcCreationTool* Use(KcShapeNodeFactory& factory) {
    // The cast gives null for a tool of another family. The reference from CreateTool passes to
    // the view, and either CreateDefaultTool or the fixture's destructor gives it back.
    auto* tool = dynamic_cast<KcCreationTool*>(factory.CreateTool(view));
    view->tool = tool;
    return tool;
  }
  // Tests compare this with a count taken before the action, so whatever the level held at the
  // start does not matter.
  size_t Nodes() const { return static_cast<size_t>(level->GetChildren().GetCount()); }
  // Length of the undo list: 1 after a drag that made a control, 0 after a click that made
  // nothing.
  size_t Recorded() const { return static_cast<size_t>(History()->GetUndoList().GetCount()); }

  CWnd m_host;
  KcDrawingLevel* level = nullptr;
  GridDesignView* view = nullptr;
};

// Sends no mouse events: it looks only at the class of the tool and at its answers. The tools are
// released directly, as none of them becomes the view's current one.
TEST_F(CreationTools, EachFactoryGivesTheToolOfItsKind) {
  // The values serve as indexes into the array named right further down, so the two orders must be
  // changed together.
  enum Kind { Rectangle, Marker, Point, Connector };
  struct Case {
    std::unique_ptr<KcShapeNodeFactory> factory;
    Kind kind;
  };
  // The table owns the factories, which therefore outlive the tools that point back to them
  // through GetFactory.
  Case cases[] = {
      {std::make_unique<KcButtonNodeFactory>(), Rectangle},  {std::make_unique<KcComboBoxNodeFactory>(), Rectangle},
      {std::make_unique<KcOptionButtonNodeFactory>(), Rectangle},
      {std::make_unique<KcColumn3DNodeFactory>(), Rectangle}, {std::make_unique<KcVertValueBarFactory>(), Rectangle},
      {std::make_unique<KcCandleStickFactory>(), Rectangle}, {std::make_unique<KcMarkerNodeFactory>(), Marker},
      {std::make_unique<KcColumnChartFactory>(), Rectangle}, {std::make_unique<KcBarChartFactory>(), Rectangle},
      {std::make_unique<KcLegendFactory>(), Rectangle},      {std::make_unique<KcSimpleConnPtFactory>(), Point},
      {std::make_unique<KcStraightConnPtFactory>(), Connector}, {std::make_unique<KcRightAnglePtFactory>(), Connector},
      {std::make_unique<KcSplineConnPtFactory>(), Connector},
  };
  for (Case& c : cases) {
    KcCanvasTool* tool = c.factory->CreateTool(view);
    ASSERT_NE(tool, nullptr) << c.factory->GetResourceId();
    auto* creation = dynamic_cast<KcCreationTool*>(tool);
    ASSERT_NE(creation, nullptr);
    EXPECT_EQ(creation->GetFactory(), c.factory.get());
    EXPECT_EQ(creation->GetView(), view);
    EXPECT_EQ(creation->GetCanvas(), view->GetCanvas());
    // Markers and simple connection points need one point and so create on a click. A rectangle
    // needs a drag, and a connector takes its ends from two separate presses.
    EXPECT_EQ(creation->CreatesOnClick(), c.kind == Marker || c.kind == Point) << c.factory->GetResourceId();
    // Only the entry for the expected kind is checked: Connector is 3 and picks the fourth. A tool
    // class deriving from another one listed here would therefore not upset the result.
    const bool right[] = {dynamic_cast<KcCreateRectangleTool*>(tool) != nullptr,
                          dynamic_cast<KcCreateMarkerTool*>(tool) != nullptr,
                          dynamic_cast<KcCreateSimpleConnectionTool*>(tool) != nullptr,
                          dynamic_cast<KcCreateConnectorTool*>(tool) != nullptr};
    EXPECT_TRUE(right[c.kind]) << c.factory->GetResourceId();
    // The static cast relies on every factory in the table that makes a connector tool being a
    // KcConnectionPointFactory.
    if (auto* connector = dynamic_cast<KcCreateConnectorTool*>(tool)) {
      EXPECT_EQ(connector->GetGlyphType(), static_cast<KcConnectionPointFactory*>(c.factory.get())->GetConnectionKind());
    }
    tool->Release();
  }
}

// The press at (103, 98) snaps to (100, 100) and the release at (292, 151) to (290, 150). Shift
// then stretches the shorter side, so the box ends at (290, 290) and not at (290, 150).
TEST_F(CreationTools, AShiftDragPlacesAControlInTheSquaredSnappedBox) {
  ASSERT_TRUE(made);
  KcButtonNodeFactory factory;
  KcCreationTool* tool = Use(factory);
  ASSERT_NE(tool, nullptr);
  const size_t before = Nodes();

  // The press fixes the start point and captures the mouse, so that moves keep reaching the view
  // when the pointer leaves its client area.
  EXPECT_TRUE(tool->OnLButtonDown(MK_LBUTTON, CPoint(103, 98)));
  EXPECT_EQ(tool->GetState(), KcCreationTool::ButtonDown);
  EXPECT_EQ(tool->GetStartPoint(), CPoint(100, 100));
  EXPECT_EQ(::GetCapture(), view->GetSafeHwnd());
  // 190 across, 50 down: squared to 190 both ways.
  EXPECT_TRUE(tool->OnMouseMove(MK_LBUTTON | MK_SHIFT, CPoint(292, 151)));
  EXPECT_EQ(tool->GetRubberRect(), CRect(100, 100, 290, 290));
  // The flags describe the keys as they are at the release: the left button is already up, so
  // MK_LBUTTON is absent, while Shift is still held.
  EXPECT_TRUE(tool->OnLButtonUp(MK_SHIFT, CPoint(292, 151)));

  // The release has ended the tool and the view has given up its reference, so from here on only
  // the view and the level may be examined.
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(view->tool, nullptr);  // the default tool took over
  EXPECT_EQ(view->defaultTools, 1);
  ASSERT_EQ(Nodes(), before + 1);
  ASSERT_EQ(view->shown.size(), 1u);
  auto* button = dynamic_cast<KcControlNode*>(view->shown[0]);
  ASSERT_NE(button, nullptr);
  // A new shape goes to the tail of the level's children.
  EXPECT_EQ(level->GetChildren().GetTail(), button);
  KcWBox bounds;
  ASSERT_TRUE(button->GetBounds(&bounds));
  // The expected box is built from two opposite corners that went through the canvas's own
  // conversion, so the comparison holds at whatever scale the canvas has.
  const KcWPoint start = view->Inches(CPoint(100, 100));
  const KcWPoint end = view->Inches(CPoint(290, 290));
  const KcWBox expected(&start, &end);
  for (int side = 0; side < 4; ++side) EXPECT_NEAR(bounds[side], expected[side], 1e-9) << side;
  EXPECT_NEAR(bounds.width(), bounds.height(), 1e-9);
  // One undoable command, which takes the control out again.
  EXPECT_EQ(Recorded(), 1u);
  // Finds the command through the document's undo manager. The node count must fall back to the
  // one taken before the drag.
  ASSERT_TRUE(History()->Undo(History()->FindUndoCommand(document->GetUndoMgr())));
  EXPECT_EQ(Nodes(), before);
}

// Covers both meanings of a click. For the button, (103, 96) snaps back to the start (100, 100)
// and leaves an empty box: no node and no undo entry, yet the tool still gives way to the default
// one.
TEST_F(CreationTools, AClickMakesAMarkerButNoRectangle) {
  ASSERT_TRUE(made);
  const size_t before = Nodes();
  KcButtonNodeFactory buttons;
  KcCreationTool* tool = Use(buttons);
  tool->OnLButtonDown(MK_LBUTTON, CPoint(100, 100));
  tool->OnMouseMove(MK_LBUTTON, CPoint(103, 96));
  tool->OnLButtonUp(0, CPoint(103, 96));
  EXPECT_EQ(Nodes(), before);
  EXPECT_EQ(Recorded(), 0u);
  EXPECT_EQ(view->defaultTools, 1);
  EXPECT_EQ(view->tool, nullptr);

  // The press (201, 149) and the release (204, 152) both snap to (200, 150), so the marker's
  // expected place is the same whichever of the two counts.
  KcMarkerNodeFactory markers;
  tool = Use(markers);
  tool->OnLButtonDown(MK_LBUTTON, CPoint(201, 149));
  tool->OnLButtonUp(0, CPoint(204, 152));
  ASSERT_EQ(Nodes(), before + 1);
  EXPECT_EQ(view->defaultTools, 2);
  // One entry after two tools: the button's click never reached OnShapeCreated.
  ASSERT_EQ(view->shown.size(), 1u);
  KcWPoint location;
  ASSERT_TRUE(view->shown[0]->GetLocation(&location));
  const KcWPoint expected = view->Inches(CPoint(200, 150));
  EXPECT_NEAR(location.x, expected.x, 1e-9);
  EXPECT_NEAR(location.y, expected.y, 1e-9);
}

// Ends one drag by a lost focus and a second one by a cancel, with the same factory serving both
// tools.
TEST_F(CreationTools, ALostFocusEndsTheDragAtThePointerAndACancelMakesNothing) {
  ASSERT_TRUE(made);
  const size_t before = Nodes();
  KcCheckBoxNodeFactory factory;
  KcCreationTool* tool = Use(factory);
  tool->OnLButtonDown(MK_LBUTTON, CPoint(50, 50));
  tool->OnMouseMove(MK_LBUTTON, CPoint(120, 80));
  // A focus change brings no mouse position, so the cursor itself is moved, in screen coordinates.
  // The point differs from the last move at (120, 80) in order to tell the two apart, and it lies
  // on the grid, so snapping does not change it.
  CPoint pointer(250, 90);
  view->ClientToScreen(&pointer);
  ::SetCursorPos(pointer.x, pointer.y);
  tool->OnKillFocus(nullptr);
  ASSERT_EQ(view->shown.size(), 1u);
  KcWBox bounds;
  ASSERT_TRUE(static_cast<KcControlNode*>(view->shown[0])->GetBounds(&bounds));
  // The right side is enough to decide: it lies at pixel 250 if the pointer counted and at 120 if
  // the last move did.
  EXPECT_NEAR(bounds.right(), view->Inches(CPoint(250, 90)).x, 1e-9);
  EXPECT_EQ(view->tool, nullptr);

  tool = Use(factory);
  tool->OnLButtonDown(MK_LBUTTON, CPoint(50, 50));
  tool->OnMouseMove(MK_LBUTTON, CPoint(120, 80));
  // The cancel lets go of the mouse and brings the default tool back for the second time, while
  // the node count stays at the one control made by the lost focus.
  EXPECT_TRUE(tool->OnCancelMode());
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(view->tool, nullptr);
  EXPECT_EQ(view->defaultTools, 2);
  EXPECT_EQ(Nodes(), before + 1);
}

// Builds the line tool directly, so the factory only supplies the node. Where a rectangle tool
// makes nothing of a click, this one makes a line whose two ends coincide.
TEST_F(CreationTools, ALineTakesTheSnappedPressAndReleaseEvenForAClick) {
  ASSERT_TRUE(made);
  KcLineNodeFactory factory;
  // The press and release are raw client pixels; start and end are the grid points that the line
  // must store.
  struct Case {
    CPoint press, release, start, end;
  };
  // In the first case 203 rounds down to 200 and 247 up to 250. In the second, 101 and 98 both
  // round to 100, the grid point of the press.
  const Case cases[] = {
      {CPoint(98, 103), CPoint(203, 247), CPoint(100, 100), CPoint(200, 250)},
      {CPoint(98, 103), CPoint(101, 98), CPoint(100, 100), CPoint(100, 100)},  // a click
  };
  for (const Case& c : cases) {
    // Each round needs a new tool, because the release ends the tool and the view then drops it.
    auto* tool = new KcCreateLineTool(view, &factory);
    view->tool = tool;
    tool->OnLButtonDown(MK_LBUTTON, c.press);
    tool->OnMouseMove(MK_LBUTTON | MK_SHIFT, c.release);
    EXPECT_EQ(tool->GetRubberRect(), CRect(c.start, view->SnapScreenPoint(c.release)));  // never squared
    EXPECT_TRUE(tool->OnLButtonUp(0, c.release));
    EXPECT_EQ(view->tool, nullptr);
    ASSERT_FALSE(view->shown.empty());
    KcWPoint start;
    KcWPoint end;
    ASSERT_TRUE(view->shown.back()->GetStartPoint(&start));
    ASSERT_TRUE(view->shown.back()->GetEndPoint(&end));
    for (auto [point, expected] : {std::pair{start, c.start}, std::pair{end, c.end}}) {
      EXPECT_NEAR(point.x, view->Inches(expected).x, 1e-9);
      EXPECT_NEAR(point.y, view->Inches(expected).y, 1e-9);
    }
  }
  EXPECT_EQ(view->shown.size(), 2u);
}

// -------------------------------------------------------------- connectors

// Connectors of one kind, named Link.
class ConnectorFactory : public KcShapeNodeFactory {
 public:
  // The kind goes to the nodes alone; a test hands the same number to its tool. In the tests below
  // 24 is straight, 25 right-angled and 26 curved.
  explicit ConnectorFactory(UINT kind) : KcShapeNodeFactory(0), m_kind(kind) {}
  // The caller receives the reference from the creation. Document and level are ignored, so the
  // node starts with nothing but its kind and name.
  KcDrawingNode* CreateNode(KcProjectDoc*, KcDrawingLevel*) override {
    auto* node = new KcConnectionPointNode(m_kind);
    node->SetName("Link");
    return node;
  }
  // As the connection-point factories: a connector tool attaches the ends.
  void OnNodeCreated(KcCanvasView* view, KcShapeNode* node, KcCanvasTool* tool) override {
    // The tool has followed the pointer over the boxes and so knows what the ends touch. With a
    // tool of another class the node keeps no attached ends.
    if (auto* connector = dynamic_cast<KcCreateConnectorTool*>(tool)) connector->AttachEnds(view, node);
  }

 private:
  UINT m_kind;
};

// The two boxes have round pixel sizes, so every anchor can be worked out by hand. Their nodes are
// not put into the level; the view's drawn table is what ties them to their glyphs.
class Connectors : public CreationTools {
 protected:
  Connectors() {
    // A over pixels (103, 103)-(203, 163), B over (303, 103)-(403, 163):
    // their anchors lie off the 10-pixel grid.
    Draw(m_a, "A", CPoint(103, 103), CPoint(203, 163));
    // B's side middles follow from its corners: left (303, 133) and top (353, 103).
    Draw(m_b, "B", CPoint(303, 103), CPoint(403, 163));
  }
  // Runs before the base destructor, which destroys the window and with it the view that holds the
  // table.
  ~Connectors() override {
    for (auto& entry : view->drawn) entry.first->Release();
  }
  // Makes a node hoverable without compiling a scene: it converts the corners without snapping,
  // puts a box on the canvas and notes whose box it is. The creation reference stays with the
  // table.
  void Draw(KcRectangleNode& node, const char* name, CPoint from, CPoint to) {
    node.SetName(name);
    KcWPoint corner1;
    KcWPoint corner2;
    view->GetCanvas()->Convert(KcSPoint(from), corner1);
    view->GetCanvas()->Convert(KcSPoint(to), corner2);
    auto* glyph = new gpk_test::TestBox(view->GetCanvas(), KcWBox(&corner1, &corner2));
    view->GetCanvas()->AddObj(glyph);
    view->drawn[glyph] = &node;
  }
  // The text starts empty and the result of the call is not consulted.
  static std::string Text(KcPropertyBag* node, LONG id) {
    CString text;
    GetPropertyText(node, id, text);
    return std::string(text);
  }

  // The view's table stores the addresses of these two nodes, which stay put for the whole test.
  KcRectangleNode m_a;
  KcRectangleNode m_b;
};

// Neither press hits an anchor: (193, 128) lies 10 pixels left of and 5 above A's right middle,
// and (308, 138) lies 5 right of and 5 below B's left middle. The tool has to choose the nearest.
TEST_F(Connectors, ARightAngleConnectorJoinsTheSideMiddlesNearestItsPresses) {
  ASSERT_TRUE(made);
  ConnectorFactory factory(25);
  auto* tool = new KcCreateConnectorTool(view, &factory, 25);
  view->tool = tool;
  // Hovering A shows its four side middles.
  tool->OnMouseMove(0, CPoint(193, 128));
  EXPECT_EQ(tool->GetHoveredNode(), &m_a);
  ASSERT_EQ(tool->GetAttachPoints().size(), 4u);
  tool->OnLButtonDown(MK_LBUTTON, CPoint(193, 128));
  EXPECT_EQ(tool->GetStartAnchor(), 5);  // the right side's middle, (203, 133)
  EXPECT_TRUE(tool->IsAutoScrolling());
  EXPECT_TRUE(tool->OnLButtonUp(0, CPoint(193, 128)));
  EXPECT_EQ(tool->GetState(), KcCreationTool::ButtonDown);  // the release ends nothing
  tool->OnMouseMove(MK_LBUTTON, CPoint(308, 138));
  EXPECT_EQ(tool->GetHoveredNode(), &m_b);
  // The second press completes the connector: the node is made, its ends are attached and the
  // default tool returns, so the tool pointer is dead after this line.
  tool->OnLButtonDown(MK_LBUTTON, CPoint(308, 138));

  EXPECT_EQ(view->tool, nullptr);
  ASSERT_EQ(view->shown.size(), 1u);
  auto* link = dynamic_cast<KcConnectionPointNode*>(view->shown[0]);
  ASSERT_NE(link, nullptr);
  // For this kind, properties 9 and 10 name the joined nodes and 2 and 3 hold the anchor numbers.
  // The numbers used in these tests, 2 top right, 3 left, 4 centre and 5 right, fit a three by
  // three grid counted row by row.
  EXPECT_EQ(Text(link, 9), "A");
  EXPECT_EQ(Text(link, 10), "B");
  EXPECT_EQ(Text(link, 2), "5");
  EXPECT_EQ(Text(link, 3), "3");  // the left side's middle
  // The points stored are the anchors snapped to the grid.
  KcWPoint start;
  KcWPoint end;
  ASSERT_TRUE(link->GetStartPoint(&start));
  ASSERT_TRUE(link->GetEndPoint(&end));
  // The anchors (203, 133) and (303, 133) become (200, 130) and (300, 130) on the grid.
  const KcWPoint startExpected = view->Inches(CPoint(200, 130));
  const KcWPoint endExpected = view->Inches(CPoint(300, 130));
  EXPECT_NEAR(start.x, startExpected.x, 1e-9);
  EXPECT_NEAR(start.y, startExpected.y, 1e-9);
  EXPECT_NEAR(end.x, endExpected.x, 1e-9);
  EXPECT_NEAR(end.y, endExpected.y, 1e-9);
}

// The first press at (250, 300) lies below both boxes and touches nothing, so the start gets no
// name. A straight connector keeps its names in properties 7 and 8.
TEST_F(Connectors, AStraightConnectorFromEmptySpaceNamesOnlyItsEnd) {
  ASSERT_TRUE(made);
  ConnectorFactory factory(24);
  auto* tool = new KcCreateConnectorTool(view, &factory, 24);
  view->tool = tool;
  tool->OnLButtonDown(MK_LBUTTON, CPoint(250, 300));
  EXPECT_EQ(tool->GetHoveredNode(), nullptr);
  tool->OnMouseMove(MK_LBUTTON, CPoint(390, 110));
  EXPECT_EQ(tool->GetAttachPoints().size(), 9u);
  // The point is both input and output: it brings the pointer in, and for kind 26 it comes back as
  // the anchor's pixel. For kind 24 it stays as it was.
  CPoint corner(390, 110);
  EXPECT_EQ(tool->NearestAttachPoint(24, corner), 4);  // straight: the centre
  EXPECT_EQ(corner, CPoint(390, 110));
  EXPECT_EQ(tool->NearestAttachPoint(26, corner), 2);  // curved: the top right corner
  // A tolerance of one pixel, because the corner went from pixels to inches and back.
  EXPECT_NEAR(corner.x, 403, 1);
  EXPECT_NEAR(corner.y, 103, 1);
  tool->OnLButtonDown(MK_LBUTTON, CPoint(390, 110));
  ASSERT_EQ(view->shown.size(), 1u);
  auto* link = static_cast<KcConnectionPointNode*>(view->shown[0]);
  EXPECT_EQ(Text(link, 7), "");
  EXPECT_EQ(Text(link, 8), "B");
  EXPECT_EQ(view->tool, nullptr);
}

// A connector tool that notes the scroll keys it is handed.
class ScrollNotingTool : public KcCreateConnectorTool {
 public:
  using KcCreateConnectorTool::KcCreateConnectorTool;
  // Notes the key and still calls the base, so the tool behaves as it would without the recording.
  bool KeyScrollCanvas(UINT key, bool shift, bool control) override {
    keys.push_back(key);
    return KcCreateConnectorTool::KeyScrollCanvas(key, shift, control);
  }
  // Keeps the order of the calls, which matters when one tick scrolls both ways. It dies with the
  // tool, so it must be read before the cancel.
  std::vector<UINT> keys;
};

// Calls OnTimer by hand instead of waiting for real ticks, and moves the real cursor before each
// call.
TEST_F(Connectors, WhileThePointerIsOutsideTheViewItScrollsTowardsIt) {
  ConnectorFactory factory(26);
  auto* tool = new ScrollNotingTool(view, &factory, 26);
  view->tool = tool;
  tool->OnLButtonDown(MK_LBUTTON, CPoint(250, 300));
  ASSERT_TRUE(tool->IsAutoScrolling());
  CRect client;
  view->GetClientRect(&client);
  struct Case {
    CPoint pointer;
    UINT_PTR timer;
    std::vector<UINT> keys;
  };
  // The first and third cases share the pointer and differ in the timer number, so that number
  // alone explains why nothing scrolls. The point (-5, -5) lies past two edges and asks for two
  // keys, the horizontal one first.
  const Case cases[] = {
      {CPoint(client.right + 20, 200), KcCreateConnectorTool::kAutoScrollTimer + 1, {}},  // not the tool's timer
      {CPoint(300, 200), KcCreateConnectorTool::kAutoScrollTimer, {}},                    // inside
      {CPoint(client.right + 20, 200), KcCreateConnectorTool::kAutoScrollTimer, {VK_RIGHT}},
      {CPoint(-5, -5), KcCreateConnectorTool::kAutoScrollTimer, {VK_LEFT, VK_UP}},
  };
  for (const Case& c : cases) {
    tool->keys.clear();
    CPoint pointer = c.pointer;
    view->ClientToScreen(&pointer);
    ::SetCursorPos(pointer.x, pointer.y);
    tool->OnTimer(c.timer);
    EXPECT_EQ(tool->keys, c.keys) << c.pointer.x;
  }
  EXPECT_TRUE(tool->OnCancelMode());
  EXPECT_EQ(view->tool, nullptr);
}


// The pixels of a memory bitmap filled white, as 0xRRGGBB.
class PixelSheet {
 public:
  // A new memory DC starts with a one-pixel bitmap, so the sheet must be selected before it is
  // filled. The white ground gives every pixel a known value before drawing.
  PixelSheet(int width, int height) : m_width(width), m_height(height) {
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    m_old = m_dc.SelectObject(&m_bitmap);
    m_dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  }
  // A bitmap must leave its DC before it is deleted, and members are destroyed in reverse order,
  // m_bitmap before m_dc.
  ~PixelSheet() { m_dc.SelectObject(m_old); }
  CDC* dc() { return &m_dc; }
  // Goes row by row from the top left, so index i is the pixel (i % width, i / width). On a sheet
  // 480 wide, index 49643 is (203, 103).
  std::vector<COLORREF> Pixels() {
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(m_width) * m_height);
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) pixels.push_back(m_dc.GetPixel(x, y));
    return pixels;
  }
  int width() const { return m_width; }

 private:
  int m_width;
  int m_height;
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_old = nullptr;
};

TEST_F(Connectors, ARightAngleConnectorPreviewsItsRoutedLinkAndDrawingItAgainErasesIt) {
  ASSERT_TRUE(made);
  {
    // A factory that makes no connection points previews with a XOR line.
    ConnectorFactory plain(25);
    auto* tool = new KcCreateConnectorTool(view, &plain, 25);
    EXPECT_EQ(tool->GetPreviewLink(), nullptr);
    // This tool was never made the view's current one, so the test gives back the reference
    // itself.
    tool->Release();
  }
  const size_t nodes = Nodes();
  KcRightAnglePtFactory factory;
  auto* tool = dynamic_cast<KcCreateConnectorTool*>(Use(factory));
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(tool->GetPreviewLink(), nullptr);
  // From A's right side (203, 133) to B's top (353, 103).
  tool->OnMouseMove(0, CPoint(198, 133));
  tool->OnLButtonDown(MK_LBUTTON, CPoint(198, 133));
  ASSERT_EQ(tool->GetStartAnchor(), 5);
  tool->OnMouseMove(MK_LBUTTON, CPoint(353, 108));  // shows B's anchors
  ASSERT_EQ(tool->GetHoveredNode(), &m_b);
  // The nearest of B's side middles to (352, 108) is the top one, about 5 pixels away, so the
  // rubber band ends there and not at the pointer.
  tool->OnMouseMove(MK_LBUTTON, CPoint(352, 108));  // the end on the nearest
  EXPECT_EQ(tool->GetRubberRect().BottomRight(), CPoint(353, 103));

  // Large enough for the boxes, which reach to x = 403 and y = 163, with room around them for the
  // route.
  PixelSheet sheet(480, 240);
  const std::vector<COLORREF> before = sheet.Pixels();
  tool->DrawRubberBand(sheet.dc());
  const std::vector<COLORREF> shown = sheet.Pixels();
  // The link leaves A rightwards and enters B from above: it is drawn, and
  // off the straight line between its ends.
  size_t changed = 0;
  size_t offTheLine = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == before[i]) continue;
    ++changed;
    const double x = static_cast<double>(i % sheet.width());
    const double y = static_cast<double>(i / sheet.width());
    // Distance from the line through (203, 133) and (353, 103).
    const double distance = std::abs(30.0 * x + 150.0 * y - (30.0 * 203 + 150.0 * 133)) / std::hypot(30.0, 150.0);
    // The line between the ends is 30x + 150y = 26040. The pixel (353, 133) gives 30540, and 4500
    // / 153 is about 29 pixels away. Up to 4 pixels are allowed for the width of the stroke.
    if (distance > 4) ++offTheLine;
    EXPECT_EQ(shown[i], RGB(0, 0, 0)) << x << "," << y;  // white inverted
  }
  // A straight line across these 150 columns could pass the first count; only a routed link passes
  // the second as well.
  EXPECT_GT(changed, 100u);
  EXPECT_GT(offTheLine, 50u);
  tool->DrawRubberBand(sheet.dc());
  EXPECT_TRUE(sheet.Pixels() == before) << "drawing the preview again restores every pixel";

  EXPECT_TRUE(tool->OnCancelMode());
  EXPECT_EQ(view->tool, nullptr);
  // The preview link lives outside the level, so neither showing nor cancelling it changes the
  // node count.
  EXPECT_EQ(Nodes(), nodes);
}

}  // namespace KORVANE_FILE_NAMESPACE
