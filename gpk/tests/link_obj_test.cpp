// Links between graphic objects: registration in the ends' lists, moving
// and disconnecting ends, attach points, labels, visibility, plotting,
// drawing, hit testing by region and traversal.
#include "gpk/links/link_obj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/shape_outline_line.h"
#include "gpk/objects/shape_outline_polyline.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::MakeLink;
using gpk_test::MakeTestCanvas;
using gpk_test::Ref;
using gpk_test::TestBox;

// Ties TestBox objects together with links and checks both sides of the relation. A link is
// entered once in the list of each object it ends on, the lists hold references to it, and
// detaching or destroying an end takes it out again. PlotLine works out the route in device units,
// which the hit test, the outline, the grips and the label's place depend on. The usual fixture is
// TwoBoxes, whose centres lie at device (30, 170) and (170, 30), so many checks look at the
// midpoint (100, 100).
int LinkCount(const KcGraphicObj* object) {
  // An object without a list counts as 0, the same as one whose list is empty.
  return object->get_links() == nullptr ? 0 : int(object->get_links()->GetCount());
}

// Records the names of the glyphs it visits.
class RecordingVisitor : public KcGlyphVisitor {
 public:
  explicit RecordingVisitor(bool forward) : KcGlyphVisitor(forward) {}
  bool VisitGlyphObj(KcGlyph* glyph) override {
    visited.emplace_back(glyph->GetGlyphName());
    return true;
  }
  std::vector<std::string> visited;
};

// Members are built in declaration order, so the canvas must stay first: both boxes are
// constructed on it. On destruction the boxes go before the canvas member.
struct TwoBoxes {
  // Device (x, 200 - y) for world (x, y).
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  Ref<TestBox> from{new TestBox(canvas, KcWBox(10, 10, 50, 50))};
  Ref<TestBox> to{new TestBox(canvas, KcWBox(150, 150, 190, 190))};
};

TEST(LinkObj, RegistersOnceWithEachEndAndLeavesOnDisconnect) {
  TwoBoxes boxes;
  {
    Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
    EXPECT_EQ(link->GetCanvas(), boxes.canvas.get());
    EXPECT_EQ(LinkCount(boxes.from), 1);
    EXPECT_EQ(LinkCount(boxes.to), 1);
    KcLinkObj::break_link(link);
    EXPECT_EQ(link->GetFromObj(), nullptr);
    EXPECT_EQ(link->GetToObj(), nullptr);
    EXPECT_EQ(LinkCount(boxes.from), 0);
    EXPECT_EQ(LinkCount(boxes.to), 0);
  }
  // One object at both ends gets a single entry, so the count goes from 1 to 0 and not from 2.
  Ref<KcLinkObj> loop = MakeLink(boxes.from, boxes.from);
  EXPECT_EQ(LinkCount(boxes.from), 1);
  loop->Disconnect();
  EXPECT_EQ(LinkCount(boxes.from), 0);
}

// An object keeps its entry for as long as either end of the link is on it. The counts for
// boxes.from and boxes.to start at 1 and 1, become 0 and 1 with both ends on boxes.to, and reach 0
// and 0 once the start leaves as well.
TEST(LinkObj, ReattachingAnEndMovesItBetweenLists) {
  TwoBoxes boxes;
  Ref<TestBox> third(new TestBox(boxes.canvas, KcWBox(0, 0, 5, 5)));
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  link->SetFromObj(boxes.from);  // the current start: nothing changes
  EXPECT_EQ(LinkCount(boxes.from), 1);
  link->SetFromObj(boxes.to);  // onto the end object: still one entry there
  EXPECT_EQ(LinkCount(boxes.from), 0);
  EXPECT_EQ(LinkCount(boxes.to), 1);
  link->SetToObj(third);  // the end leaves; the start keeps its entry
  EXPECT_EQ(LinkCount(boxes.to), 1);
  EXPECT_EQ(LinkCount(third), 1);
  // Clearing the start leaves the other end attached, unlike the loss of an end object, which
  // drops both.
  link->SetFromObj(nullptr);
  EXPECT_EQ(LinkCount(boxes.to), 0);
  EXPECT_EQ(link->GetToObj(), third.get());
}

TEST(LinkObj, AStartGivenLaterBringsItsCanvas) {
  TwoBoxes boxes;
  Ref<KcLinkObj> link = MakeLink(nullptr, boxes.to);
  // The end object has a canvas, yet the link reports none: it takes its canvas from the start.
  EXPECT_EQ(link->GetCanvas(), nullptr);
  link->SetFromObj(boxes.from);
  EXPECT_EQ(link->GetCanvas(), boxes.canvas.get());
  // Plotted from centre to centre: device (30, 170) to (170, 30).
  link->PlotLine(link->GetCanvas());
  EXPECT_EQ(link->HitTest(KcSPoint(100, 100), 1), 1);
}

TEST(LinkObj, ReattachingKeepsALinkAliveThatOnlyItsEndsHold) {
  TwoBoxes boxes;
  // A plain pointer on purpose: a Ref would keep the link alive and hide the case under test.
  KcLinkObj* link = new KcLinkObj(boxes.from, boxes.to);
  link->Release();  // only the two lists hold it now
  // This takes the link out of the old start's list in mid-call. The entry in boxes.to is then the
  // last hold on it, and the raw pointer is read again below.
  link->SetFromObj(boxes.to);
  EXPECT_EQ(LinkCount(boxes.to), 1);
  EXPECT_EQ(link->GetFromObj(), boxes.to.get());
}

TEST(LinkObj, AnEndThatGoesAwayDisconnectsTheLink) {
  TwoBoxes boxes;
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  // The creation reference is all that keeps this box alive, since a link does not hold the
  // objects at its ends.
  auto* end = new TestBox(boxes.canvas, KcWBox(0, 0, 5, 5));
  link->SetToObj(end);
  end->Release();
  // Losing one end clears both, so the surviving box gives up its entry as well.
  EXPECT_EQ(link->GetToObj(), nullptr);
  EXPECT_EQ(link->GetFromObj(), nullptr);
  EXPECT_EQ(LinkCount(boxes.from), 0);
  EXPECT_FALSE(link->Visible());
  // Here -1 means that there is no link to be hit, where 0 would mean a point that missed it.
  EXPECT_EQ(link->HitTest(KcSPoint(30, 170), 1), -1);
}

// Locations count along the rows of a 3 by 3 grid from the top left: the column is location % 3
// and the row location / 3. For 5 that is row 1, column 2, so (10, 10) on this box; world y grows
// upwards, which puts the top row at y 20. A number outside the grid, such as 42, gives the
// centre.
TEST(LinkObj, AttachLocationsOnABox) {
  const KcWBox box(0, 0, 10, 20);
  const struct {
    int location;
    double x, y;
  } cases[] = {{0, 0, 20}, {1, 5, 20}, {2, 10, 20}, {3, 0, 10}, {4, 5, 10},
               {5, 10, 10}, {6, 0, 0}, {7, 5, 0},  {8, 10, 0}, {42, 5, 10}};
  for (const auto& c : cases) {
    KcWPoint point;
    KcLinkObj::GetAttachPoint(KeAttachLoc(c.location), box, point);
    EXPECT_DOUBLE_EQ(point.x, c.x) << c.location;
    EXPECT_DOUBLE_EQ(point.y, c.y) << c.location;
  }
  TwoBoxes boxes;
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  EXPECT_TRUE(link->SetFromAttachPoint(0));
  // Refused numbers leave the stored location alone: the start stays at 0 and the end at its
  // default, the centre.
  EXPECT_FALSE(link->SetFromAttachPoint(9));
  EXPECT_FALSE(link->SetToAttachPoint(-1));
  EXPECT_EQ(link->GetFromAttachPoint(), AttachTopLeft);
  EXPECT_EQ(link->GetToAttachPoint(), AttachCenter);
}

TEST(LinkObj, RefusesLabelsThatWouldMakeACycle) {
  TwoBoxes boxes;
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  Ref<TestBox> label(new TestBox(boxes.canvas, KcWBox(0, 0, 10, 10)));
  ASSERT_TRUE(link->SetLabelObj(label, KcLinkObj::KeRelPosition(2), 0.5));
  EXPECT_EQ(label->GetParent(), link.get());

  // The end object itself, and an object inside a group that is an end.
  auto* members = new KcGraphicObjDLP;
  auto* member = new TestBox(boxes.canvas, KcWBox(0, 0, 1, 1));
  members->AddTail(member);
  // The list has its own hold on the member, so the raw pointer stays usable for the label attempt
  // below.
  member->Release();
  Ref<KcCompositeObj> group(new KcCompositeObj(boxes.canvas, members));
  link->SetToObj(group);
  EXPECT_FALSE(link->SetLabelObj(boxes.from, KcLinkObj::KeRelPosition(0), 0.5));
  EXPECT_FALSE(link->SetLabelObj(member, KcLinkObj::KeRelPosition(0), 0.5));
  // A group that holds an end object: traversing it would come back to the
  // link through that end without end.
  auto* holding = new KcGraphicObjDLP;
  holding->AddTail(boxes.from);
  Ref<KcCompositeObj> holder(new KcCompositeObj(boxes.canvas, holding));
  EXPECT_FALSE(link->SetLabelObj(holder, KcLinkObj::KeRelPosition(0), 0.5));
  // The refusals have left the first label in place.
  EXPECT_EQ(link->GetLabelObj(), label.get());

  link->SetLabelObj(nullptr, KcLinkObj::KeRelPosition(0), 0.5);
  EXPECT_EQ(label->GetParent(), nullptr);
}

// Fractions outside 0 to 1 fall back to the middle and not to the nearer end: 1.5 becomes 0.5, not
// 1. Both limits are themselves valid.
TEST(LinkObj, KeepsLabelFractionsInsideTheLink) {
  TwoBoxes boxes;
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  const struct {
    double given, kept;
  } cases[] = {{1.5, 0.5}, {-0.25, 0.5}, {0, 0}, {1, 1}, {0.25, 0.25}};
  for (const auto& c : cases) {
    // The call succeeds even when the fraction is replaced, and position and fraction are stored
    // without any label.
    EXPECT_TRUE(link->SetLabelObj(nullptr, KcLinkObj::KeRelPosition(3), c.given));
    EXPECT_DOUBLE_EQ(link->GetAssocPercent(), c.kept) << c.given;
    EXPECT_EQ(link->GetAssocLoc(), KcLinkObj::KeRelPosition(3));
  }
}

TEST(LinkObj, PlotsItsEndsAndPlacesItsLabelAlongTheRoute) {
  auto canvas = MakeTestCanvas(200, 200);
  // Points at device (0, 0) and (101, 51).
  Ref<TestBox> from(new TestBox(canvas, KcWBox(0, 200, 0, 200)));
  // A box of no size, so that its centre, the default attach point, is exactly the corner given.
  Ref<TestBox> to(new TestBox(canvas, KcWBox(101, 149, 101, 149)));
  Ref<TestBox> label(new TestBox(canvas, KcWBox(0, 0, 10, 10)));
  Ref<KcLinkObj> link = MakeLink(from, to);
  link->SetLabelObj(label, KcLinkObj::KeRelPosition(2), 0.5);
  link->PlotLine(canvas);

  const KcSPointDLP* route = link->get_elbows_and_endpoints();
  ASSERT_EQ(route->GetCount(), 2);
  EXPECT_EQ(*route->GetHead(), KcSPoint(0, 0));
  EXPECT_EQ(*route->GetTail(), KcSPoint(101, 51));
  // Device (50, 25) is world (50, 175).
  EXPECT_EQ(label->GetCorner(), KcWPoint(50, 175));
  EXPECT_EQ(label->moves, 1);

  // The box spans the attach points and the label.
  const KcWBox* box = link->get_bbox();
  // The label sits at (50, 175) and is 10 across, so it lies within the span of the two ends and
  // does not widen the box.
  EXPECT_EQ(*box, KcWBox(0, 149, 101, 200));

  // Moving an end moves the route's end at the next plot; the route keeps
  // two points.
  const KcWPoint offset(-1, 0);
  to->Move(&offset);
  // The route is out of date until this call. The pointer taken above still serves, because
  // plotting updates the same list.
  link->PlotLine(canvas);
  ASSERT_EQ(route->GetCount(), 2);
  EXPECT_EQ(*route->GetTail(), KcSPoint(100, 51));
}

// Visible combines the link's own flag with the visibility of both ends.
TEST(LinkObj, VisibleOnlyWithBothEndsVisible) {
  TwoBoxes boxes;
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  EXPECT_TRUE(link->Visible());
  boxes.to->SetVisible(false, false);
  EXPECT_FALSE(link->Visible());
  link->SetVisible(false, false);  // already invisible: the own flag stays
  boxes.to->SetVisible(true, false);
  // Had the call on the hidden link cleared its own flag, it would stay hidden here.
  EXPECT_TRUE(link->Visible());
  link->SetVisible(false, true);
  EXPECT_FALSE(link->Visible());
  // Showing the end cannot bring the link back this time, because its own flag is off.
  boxes.to->SetVisible(true, false);
  EXPECT_FALSE(link->Visible());
}

TEST(LinkObj, DrawsBetweenItsEndsAndIsHitByItsRegion) {
  TwoBoxes boxes;
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  gpk_test::DrawingSurface surface(200, 200);
  KcDrawContext context(boxes.canvas, &surface.dc());
  // Draw plots the route itself, so the hit tests below need no separate PlotLine.
  link->Draw(&context);
  // A diagonal from the centre (30, 170) to the centre (170, 30), device.
  EXPECT_EQ(surface.At(100, 100), RGB(0, 0, 0));
  EXPECT_EQ(surface.At(31, 169), RGB(0, 0, 0));
  EXPECT_EQ(surface.At(100, 120), RGB(255, 255, 255));
  const struct {
    LONG x, y;
    int hit;
  } cases[] = {
      {100, 100, 1},  // on the line
      {101, 100, 1},  // within the band around it
      {100, 130, 0},  // inside the hit-test box, off the line
      {10, 10, 0},    // outside the box
  };
  for (const auto& c : cases)
    EXPECT_EQ(link->HitTest(KcSPoint(c.x, c.y), 1), c.hit) << c.x << "," << c.y;
  KcSBox area;
  ASSERT_TRUE(link->GetHitTestBox(area));
  // The route covers 30 to 170 both ways; the right and bottom edges are exclusive and so read
  // 171.
  EXPECT_EQ(area, KcSBox(30, 30, 171, 171));
}

TEST(LinkObj, ALinkWithAnIgnoredEndIsNotDrawn) {
  TwoBoxes boxes;
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  gpk_test::DrawingSurface surface(200, 200);
  KcDrawContext context(boxes.canvas, &surface.dc());
  boxes.to->SetIgnore(true, false);
  link->Draw(&context);
  EXPECT_EQ(surface.At(100, 100), RGB(255, 255, 255));
  KcSBox area;
  EXPECT_FALSE(link->GetHitTestBox(area));
  EXPECT_EQ(link->HitTest(KcSPoint(100, 100), 1), -1);
  // Nor is it hit where an earlier plot put its route.
  boxes.to->SetIgnore(false, false);
  // Plotting while the end still counts gives the link a route, so the checks after it show that
  // an ignored end overrides a route that exists.
  link->PlotLine(boxes.canvas);
  boxes.to->SetIgnore(true, false);
  link->Draw(&context);
  EXPECT_EQ(surface.At(100, 100), RGB(255, 255, 255));
  EXPECT_EQ(link->HitTest(KcSPoint(100, 100), 1), -1);
}

TEST(LinkObj, ListsDrawOnlyVisibleLinksInTheInvalidArea) {
  TwoBoxes boxes;
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  gpk_test::DrawingSurface surface(200, 200);
  KcDrawContext context(boxes.canvas, &surface.dc());
  const KcWBox elsewhere(500, 500, 600, 600);
  context.SetInvalidRect(&elsewhere);
  // A box planted beforehand shows that drawing the list clears it for a link outside the invalid
  // area, so the link cannot be hit at an old position.
  link->SetHitTestArea(KcSBox(0, 0, 1, 1));
  boxes.from->get_links()->Draw(&context);
  KcSBox area;
  EXPECT_FALSE(link->GetHitTestBox(area));
  EXPECT_EQ(surface.At(100, 100), RGB(255, 255, 255));

  const KcWBox everywhere(0, 0, 200, 200);
  context.SetInvalidRect(&everywhere);
  boxes.from->get_links()->Draw(&context);
  EXPECT_EQ(surface.At(100, 100), RGB(0, 0, 0));
}

TEST(LinkObj, TraversesItsLabelAfterItselfForwardAndBeforeItselfBackward) {
  TwoBoxes boxes;
  boxes.from->SetGlyphName("from");
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  link->SetGlyphName("link");
  Ref<TestBox> label(new TestBox(boxes.canvas, KcWBox(0, 0, 10, 10)));
  label->SetGlyphName("label");
  link->SetLabelObj(label, KcLinkObj::KeRelPosition(2), 0.5);

  RecordingVisitor forward(true);
  // The start object passes the traversal on to its link. The end object is missing from both
  // records, so it is not entered through the link.
  EXPECT_TRUE(boxes.from->Traverse(&forward));
  EXPECT_EQ(forward.visited, (std::vector<std::string>{"from", "link", "label"}));
  RecordingVisitor backward(false);
  EXPECT_TRUE(boxes.from->Traverse(&backward));
  EXPECT_EQ(backward.visited, (std::vector<std::string>{"label", "link", "from"}));
  // An empty stack shows that each glyph pushed on the way was taken off again.
  EXPECT_EQ(backward.GetGlyphStack()->GetCount(), 0);

  KcGlyph* child = nullptr;
  // The name is matched without regard to case, and the child comes back with a reference that the
  // caller must release.
  EXPECT_TRUE(link->GetChildGlyph("LABEL", &child));
  EXPECT_EQ(child, label.get());
  child->Release();
  EXPECT_FALSE(link->GetChildGlyph("other", &child));

  int links = 0;
  // This overload calls a function for links, with the counter passed through the untyped pointer.
  // The label is no link and adds nothing.
  EXPECT_TRUE(link->Traverse(
      [](KcLinkObj*, void* count) {
        ++*static_cast<int*>(count);
        return true;
      },
      &links));
  EXPECT_EQ(links, 1);
}

TEST(LinkObj, HighlightsItsSelectionWithGripsOnTheRoute) {
  TwoBoxes boxes;
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  link->PlotLine(boxes.canvas);
  gpk_test::DrawingSurface surface(200, 200);
  link->DrawSelectionHighlight(
      KcGlyph::SelectionCornerGrips | KcGlyph::SelectionMiddleGrips | KcGlyph::SelectionSolidGrips,
      &surface.dc());
  // Solid 7 x 7 grips centred on (30, 170) and (170, 30), and no frame.
  const RECT first{27, 167, 34, 174};
  const RECT second{167, 27, 174, 34};
  // From 27 up to but not including 34 is 7 pixels, and 7 x 7 = 49.
  EXPECT_EQ(surface.Count(first, RGB(0, 0, 0)), 49);
  EXPECT_EQ(surface.Count(second, RGB(0, 0, 0)), 49);
  const RECT all{0, 0, 200, 200};
  // The total shows that nothing else is painted: middle grips are asked for, but this two-point
  // route gets none.
  EXPECT_EQ(surface.Count(all, RGB(0, 0, 0)), 2 * 49);
}

TEST(LinkObj, OutlinesItsRouteInInches) {
  TwoBoxes boxes;
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  EXPECT_EQ(link->CreateShapeOutline(), nullptr);  // no route yet
  link->PlotLine(boxes.canvas);
  Ref<KcShapeOutline> outline(link->CreateShapeOutline());
  ASSERT_NE(outline.get(), nullptr);
  ASSERT_EQ(outline->GetType(), KcShapeOutline::LineOutline);
  KcWPoint start;
  KcWPoint end;
  boxes.canvas->SPointToInches(KcSPoint(30, 170), start);
  boxes.canvas->SPointToInches(KcSPoint(170, 30), end);
  // The cast relies on the type check above, which is an ASSERT so that a wrong type stops the
  // test first.
  const auto* line = static_cast<const KcOutlineLine*>(outline.get());
  EXPECT_EQ(line->GetStart(), start);
  EXPECT_EQ(line->GetEnd(), end);

  // A third point between the ends turns the outline from a line into a polyline. The list takes
  // the new point over, so it is not deleted here.
  link->get_elbows_and_endpoints()->InsertAfter(
      link->get_elbows_and_endpoints()->GetHeadPosition(), new KcSPoint(30, 30));
  Ref<KcShapeOutline> bent(link->CreateShapeOutline());
  ASSERT_NE(bent.get(), nullptr);
  ASSERT_EQ(bent->GetType(), KcShapeOutline::PolylineOutline);
  EXPECT_EQ(static_cast<const KcOutlinePolyline*>(bent.get())->GetPoints().GetCount(), 3);
}

TEST(LinkObj, PenGroupAndEndStyles) {
  TwoBoxes boxes;
  Ref<KcLinkObj> link = MakeLink(boxes.from, boxes.to);
  EXPECT_EQ(link->GetLineColor(), RGB(0, 0, 0));
  EXPECT_DOUBLE_EQ(link->GetLineWidth(), 1.0);
  EXPECT_EQ(link->GetLineType(), LineSolid);
  EXPECT_EQ(link->get_from_style(), KcGraphicCanvas::KeLineEndStyle(0));
  EXPECT_EQ(link->get_to_style(), KcGraphicCanvas::KeLineEndStyle(1));
  // The second argument picks the end: 1 sets the style at the start of the link, 0 the one at its
  // end.
  link->set_end_style(KcGraphicCanvas::KeLineEndStyle(5), 1);
  link->set_end_style(KcGraphicCanvas::KeLineEndStyle(6), 0);
  EXPECT_EQ(link->get_from_style(), KcGraphicCanvas::KeLineEndStyle(5));
  EXPECT_EQ(link->get_to_style(), KcGraphicCanvas::KeLineEndStyle(6));
}

}  // namespace
