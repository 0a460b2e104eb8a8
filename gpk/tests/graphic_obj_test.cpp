// The graphic object base: flags and their recursive setters, visibility
// notices, drawing with links, boxes, attach points, alignment, shadows and
// the link list; the list of graphic objects.
#include "gpk/objects/graphic_obj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph_event_sink.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/props/disp_id_array.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::MakeLink;
using gpk_test::MakeTestCanvas;
using gpk_test::Ref;
using gpk_test::TestBox;

// Counts the visibility notices a glyph receives about its ancestors.
class VisibilitySink : public KiGlyphEventSink {
 public:
  // The sink lives on the test's stack, so the count is a constant and Release never deletes
  // anything.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  bool HandleMouseEvent(KcGlyph*, TRefPtrList<KcGlyph>*, KeMouseEvent, KeMouseButton, UINT,
                        const KcSPoint&) override {
    return false;
  }
  bool GetToolTip(KcGlyph*, const KcSPoint&, CString&) override { return false; }
  void OnGlyphMoved(KcGlyph*) override {}
  void OnAncestorVisibilityChange(KcGlyph*, KcGlyph*, bool visible) override {
    // Kept in order of arrival, so a test can check the sequence as well as the number of notices.
    notices.push_back(visible);
  }
  void OnGlyphDestroyed(KcGlyph*) override {}

  std::vector<bool> notices;
};

// A group of two boxes.
struct Group {
  // Fills a new list with the two boxes and hands it to the composite. From then on the members
  // are reached through GetObjects.
  explicit Group(KcGraphicCanvas* canvas) {
    auto* children = new KcGraphicObjDLP;
    for (const KcWBox& box : {KcWBox(0, 0, 10, 10), KcWBox(20, 20, 30, 40)}) {
      auto* child = new TestBox(canvas, box);
      children->AddTail(child);
      // The list holds its own reference, so the one from new is given up.
      child->Release();
    }
    composite = Ref<KcCompositeObj>(new KcCompositeObj(canvas, children));
  }
  // The index has to be 0 or 1. The pointer is borrowed: callers do not release it, and it is good
  // only while the group lives.
  KcGraphicObj* Child(int index) const {
    POSITION position = composite->GetObjects()->FindIndex(index);
    return composite->GetObjects()->GetAt(position);
  }
  Ref<KcCompositeObj> composite;
};

TEST(GraphicObj, StartsMovableVisibleAndSelectable) {
  auto canvas = MakeTestCanvas(100, 100);
  Ref<TestBox> box(new TestBox(canvas, KcWBox(0, 0, 1, 1)));
  EXPECT_TRUE(box->Movable());
  EXPECT_TRUE(box->Visible());
  EXPECT_TRUE(box->Selectable());
  EXPECT_FALSE(box->Scaleable());
  EXPECT_FALSE(box->Filled());
  EXPECT_FALSE(box->Ignore());
  EXPECT_FALSE(box->Shadowed());
  // An object without links has no list at all until one is attached, so callers have to expect
  // null here.
  EXPECT_EQ(box->get_links(), nullptr);
  EXPECT_EQ(box->GetLineColor(), RGB(0, 0, 0));
  EXPECT_DOUBLE_EQ(box->GetLineWidth(), 0.0);
}

// Calls each setter through a member pointer, first for the group alone and then with the
// recursive flag. Each value in the table is the opposite of the flag's initial state, so a setter
// that did nothing would be noticed.
TEST(GraphicObj, RecursiveFlagSettersReachEveryMember) {
  auto canvas = MakeTestCanvas(100, 100);
  using Setter = void (KcGraphicObj::*)(bool, bool);
  using Getter = bool (KcGraphicObj::*)() const;
  const struct {
    Setter set;
    Getter get;
    bool value;
  } cases[] = {
      {&KcGraphicObj::SetSelectable, &KcGraphicObj::Selectable, false},
      {&KcGraphicObj::SetMovable, &KcGraphicObj::Movable, false},
      {&KcGraphicObj::SetScaleable, &KcGraphicObj::Scaleable, true},
      {&KcGraphicObj::SetIgnore, &KcGraphicObj::Ignore, true},
      {&KcGraphicObj::SetVisible, &KcGraphicObj::Visible, false},
  };
  for (const auto& c : cases) {
    // A new group for each case, because the next check takes the child to be still in its initial
    // state, the opposite of the value being set.
    Group group(canvas);
    (group.composite.get()->*c.set)(c.value, false);
    EXPECT_EQ((group.Child(0)->*c.get)(), !c.value) << "only the group";
    (group.composite.get()->*c.set)(c.value, true);
    EXPECT_EQ((group.composite.get()->*c.get)(), c.value);
    EXPECT_EQ((group.Child(0)->*c.get)(), c.value);
    EXPECT_EQ((group.Child(1)->*c.get)(), c.value);
  }
}

TEST(GraphicObj, FillingSetsTheFillType) {
  auto canvas = MakeTestCanvas(100, 100);
  Ref<TestBox> box(new TestBox(canvas, KcWBox(0, 0, 1, 1)));
  box->SetFilled(false);
  EXPECT_FALSE(box->Filled());
  EXPECT_EQ(box->GetFillType(), FillUnfilled);
  box->SetFilled(true);
  EXPECT_TRUE(box->Filled());
  EXPECT_EQ(box->GetFillType(), FillSolid);
  // An unknown fill type is refused with false and leaves the current type in place.
  EXPECT_FALSE(box->SetFillType(9));
  EXPECT_EQ(box->GetFillType(), FillSolid);
}

// The sink is attached to a child while only the group's own flag is changed, so the notices have
// to travel down even though the setter is not recursive. The repeated SetVisible(false) changes
// nothing and sends nothing, which leaves one false and one true.
TEST(GraphicObj, TellsDescendantsOfAVisibilityChangeOnce) {
  auto canvas = MakeTestCanvas(100, 100);
  Group group(canvas);
  VisibilitySink sink;
  ULONG_PTR cookie = 0;
  ASSERT_TRUE(group.Child(0)->GetGlyphConnectionPoint()->Advise(&sink, &cookie));
  group.composite->SetVisible(false, false);
  group.composite->SetVisible(false, false);
  group.composite->SetVisible(true, false);
  EXPECT_EQ(sink.notices, (std::vector<bool>{false, true}));
  // The group is declared before the sink and so outlives it. The connection has to be cut before
  // the sink goes out of scope.
  group.Child(0)->GetGlyphConnectionPoint()->Unadvise(cookie);
}

TEST(GraphicObj, DrawsItselfThenItsLinksUnlessHiddenOrIgnored) {
  auto canvas = MakeTestCanvas(100, 100);
  gpk_test::DrawingSurface surface(100, 100);
  Ref<TestBox> from(new TestBox(canvas, KcWBox(10, 10, 20, 20), RGB(255, 0, 0)));
  Ref<TestBox> to(new TestBox(canvas, KcWBox(80, 80, 90, 90)));
  Ref<KcLinkObj> link = MakeLink(from, to);
  KcDrawContext context(canvas, &surface.dc());
  // Only the first box is drawn; the link appears because DrawAll also draws the links attached to
  // the object.
  from->DrawAll(&context, 0);
  EXPECT_EQ(from->draws, 1);
  // World (10,10)-(20,20) lies in rows 80 to 90, so (12,82) is inside the box but off the diagonal
  // link that starts at its centre.
  EXPECT_EQ(surface.At(12, 82), RGB(255, 0, 0));
  EXPECT_EQ(surface.At(50, 50), RGB(0, 0, 0));  // the link, centre to centre

  for (bool hide : {true, false}) {
    // Wiped each time so that pixels from an earlier drawing cannot pass for new ones.
    surface.Fill(RGB(255, 255, 255));
    if (hide)
      from->SetVisible(false, false);
    else
      from->SetIgnore(true, false);
    from->DrawAll(&context, 0);
    // Still 1 from the first drawing: a hidden or ignored object is never asked to draw itself.
    EXPECT_EQ(from->draws, 1);
    EXPECT_EQ(surface.At(12, 82), RGB(255, 255, 255));
    EXPECT_EQ(surface.At(50, 50), RGB(255, 255, 255));
    // -1 says that there is no hit-test area, as opposed to 0 for a miss.
    EXPECT_EQ(from->HitTest(KcSPoint(12, 82), 0), -1);
    // Makes the object visible again, so that in the second pass the ignore flag alone keeps it
    // from being drawn.
    from->SetVisible(true, false);
  }
}

TEST(GraphicObj, ContainsOverlapsAndFullBox) {
  auto canvas = MakeTestCanvas(100, 100);
  Ref<TestBox> from(new TestBox(canvas, KcWBox(10, 10, 20, 20)));
  Ref<TestBox> to(new TestBox(canvas, KcWBox(80, 80, 90, 90)));
  // Edges belong to the box: x = 20 is inside and 21 is not. In the same way, the box that shares
  // just the corner (20,20) overlaps.
  const KcWPoint edge(20, 15);
  const KcWPoint outside(21, 15);
  EXPECT_TRUE(from->Contains(&edge));
  EXPECT_FALSE(from->Contains(&outside));
  const KcWBox touching(20, 20, 30, 30);
  const KcWBox apart(30, 30, 40, 40);
  // A null box stands for no restriction, so everything overlaps it.
  EXPECT_TRUE(from->Overlaps(nullptr));
  EXPECT_TRUE(from->Overlaps(&touching));
  EXPECT_FALSE(from->Overlaps(&apart));
  EXPECT_EQ(from->GetCenterPoint(), KcWPoint(15, 15));
  EXPECT_DOUBLE_EQ(from->GetBaseline(nullptr), 10);

  Ref<KcLinkObj> link = MakeLink(from, to);
  KcWBox box;
  from->GetFullBoundingBox(&box, false);
  EXPECT_EQ(box, KcWBox(10, 10, 20, 20));
  // Merges (10,10)-(20,20) with a link from (15,15) to (85,85). The upper corner is 85 and not 90
  // because the other object's own box is left out.
  from->GetFullBoundingBox(&box, true);
  EXPECT_EQ(box, KcWBox(10, 10, 85, 85));  // to the link's far end at to's centre
}

TEST(GraphicObj, AttachPointsMeetTheRegionOnTheWayToTheCentre) {
  auto canvas = MakeTestCanvas(100, 100);
  Ref<TestBox> square(new TestBox(canvas, KcWBox(20, 20, 60, 60)));
  Ref<TestBox> round(new TestBox(canvas, KcWBox(20, 20, 60, 60), TestBox::Ellipse));
  gpk_test::DrawingSurface surface(100, 100);
  KcDrawContext context(canvas, &surface.dc());
  round->DrawAll(&context, 0);  // the region needs the hit-test area

  // The type of the point selects the overload: world coordinates for a KcWPoint, device
  // coordinates for a KcSPoint.
  KcWPoint point;
  square->GetAttachPoint(AttachBottomCenter, point, nullptr);
  EXPECT_EQ(point, KcWPoint(40, 20));
  square->GetAttachPoint(AttachTopLeft, point, nullptr);
  EXPECT_EQ(point, KcWPoint(20, 60));
  // The ellipse's edge lies inside the box's corner, on the diagonal.
  KcSPoint device;
  // On the device the ellipse fills columns 20 to 60 and rows 40 to 80, centred on (40,60). The
  // way from the corner (20,40) to the centre goes equally far right and down, hence the equal
  // differences below.
  round->GetAttachPoint(AttachTopLeft, device, nullptr);
  EXPECT_GT(device.x, 20);
  EXPECT_LT(device.x, 40);
  EXPECT_EQ(device.x - 20, device.y - 40);
  round->GetAttachPoint(AttachBottomCenter, device, nullptr);
  EXPECT_EQ(device.x, 40);
  // The bottom of the box is row 80; a few rows are allowed because the region's edge is made of
  // pixels.
  EXPECT_GE(device.y, 77);
  EXPECT_LE(device.y, 80);
}

// The first edge in a mode's name is the moving object's, the second the reference's.
// AlignLeftToRight puts the object's left edge on the reference's right edge at 60, giving 60 to
// 70; the other axis and the size stay as they were. Centre modes work on one axis: the vertical
// centre of 10 to 50 is 30, so a height of 10 becomes 25 to 35.
TEST(GraphicObj, AlignsAgainstAReference) {
  auto canvas = MakeTestCanvas(100, 100);
  const struct {
    KcGraphicObj::KeEdgeType mode;
    KcWBox expected;  // the object's box after aligning
  } cases[] = {
      {KcGraphicObj::AlignTopToTop, KcWBox(0, 40, 10, 50)},
      {KcGraphicObj::AlignBottomToBottom, KcWBox(0, 10, 10, 20)},
      {KcGraphicObj::AlignTopToBottom, KcWBox(0, 0, 10, 10)},
      {KcGraphicObj::AlignBottomToTop, KcWBox(0, 50, 10, 60)},
      {KcGraphicObj::AlignLeftToRight, KcWBox(60, 0, 70, 10)},
      {KcGraphicObj::AlignRightToLeft, KcWBox(20, 0, 30, 10)},
      {KcGraphicObj::AlignLeftToLeft, KcWBox(30, 0, 40, 10)},
      {KcGraphicObj::AlignRightToRight, KcWBox(50, 0, 60, 10)},
      {KcGraphicObj::AlignBaselines, KcWBox(0, 0, 10, 10)},  // no window: no move
      {KcGraphicObj::AlignVerticalCenters, KcWBox(0, 25, 10, 35)},
      {KcGraphicObj::AlignHorizontalCenters, KcWBox(40, 0, 50, 10)},
  };
  Ref<TestBox> reference(new TestBox(canvas, KcWBox(30, 10, 60, 50)));
  for (const auto& c : cases) {
    // A new object for each case, so that the box and the move count start afresh. The reference
    // is shared and must not move.
    Ref<TestBox> object(new TestBox(canvas, KcWBox(0, 0, 10, 10)));
    KcGraphicObj::AlignEdges(c.mode, reference, object);
    EXPECT_EQ(object->get_bbox(), c.expected) << c.mode;
    // One move is counted even where the object already lies in its place, as for
    // AlignTopToBottom.
    EXPECT_EQ(object->moves, 1) << c.mode;
  }
  Ref<TestBox> object(new TestBox(canvas, KcWBox(0, 0, 10, 10)));
  KcGraphicObj::AlignCenters(reference, object);
  // Both axes at once: the reference's centre (45,30) gives 40 to 50 and 25 to 35.
  EXPECT_EQ(object->get_bbox(), KcWBox(40, 25, 50, 35));
}

TEST(GraphicObj, ShadowsFallRightAndDown) {
  auto canvas = MakeTestCanvas(100, 100);
  canvas->set_transforms(2, 2);
  Ref<TestBox> box(new TestBox(canvas, KcWBox(0, 0, 1, 1)));
  // The distance is scaled by the canvas, 3 x 2 = 6. Device y grows downwards, so a positive
  // offset falls below the object and a negative one above it.
  EXPECT_EQ(box->GetShadowOffsetPt(3), KcSPoint(6, 6));
  EXPECT_EQ(KcGraphicObj::GetShadowOffsetPt(canvas, -1), KcSPoint(-2, -2));
}

TEST(GraphicObj, KeepsOneReferencePerAttachedLink) {
  auto canvas = MakeTestCanvas(100, 100);
  Ref<TestBox> box(new TestBox(canvas, KcWBox(0, 0, 1, 1)));
  Ref<TestBox> other(new TestBox(canvas, KcWBox(5, 5, 6, 6)));
  Ref<KcLinkObj> link = MakeLink(box, other);  // in both lists
  // AddRef is used to read the count: one for the local Ref, one for each of the two link lists
  // and one for this call. The Release that follows takes the last one back.
  EXPECT_EQ(link->AddRef(), 4u);
  link->Release();
  box->RemoveLink(link);
  // A second release here would take away a reference that belongs to someone else, and the count
  // checked at the end would be too low.
  box->RemoveLink(link);  // not attached any more: ignored
  EXPECT_EQ(box->get_links()->GetCount(), 0);
  box->AddLink(link);
  box->RemoveAllLinks();
  // Once created, the list stays and is merely emptied, so "no links" can be either a null list or
  // an empty one.
  ASSERT_NE(box->get_links(), nullptr);
  EXPECT_TRUE(box->get_links()->IsEmpty());
  // The local Ref, the other box's list and this call make 3; the first box holds nothing any
  // more.
  EXPECT_EQ(link->AddRef(), 3u);
  link->Release();
}

TEST(GraphicObj, PublishesAttributeObjectsAsGroups) {
  KcPropertyInfoDLP list;
  KcPenObj pen(RGB(1, 2, 3), 2.5, LineDash);
  KcGraphicObj::GetPenPropertySet(&list, &pen, 20, "LineStyle");
  KcGraphicObj::GetPenPropertySet(&list, &pen, 20, "LineStyle");  // again: replaced
  // Publishing under an id that is already in the list replaces the entry, so the second call adds
  // no duplicate.
  ASSERT_EQ(list.GetCount(), 1);
  const KcPropertyInfo* group = list.GetHead();
  EXPECT_EQ(group->GetName(), "LineStyle");
  EXPECT_EQ(group->GetFieldType(), CFInterface);
  EXPECT_EQ(group->GetVarType(), VT_DISPATCH);
  ASSERT_NE(group->GetChildren(), nullptr);
  EXPECT_EQ(group->GetChildren()->GetCount(), 3);
  const KcPropertyInfo* width = group->GetChildren()->FindInfo(KcPenObj::LineWidthDispId);
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(width->GetParent(), group);
  CString text;
  ASSERT_TRUE(width->GetDefaultValue()->GetValue(text));
  EXPECT_EQ(text, "2.5");  // the object's own value

  // Every fill property but the image's anchor, tiling and path excluded.
  KcBrushObj brush;
  KcDispIDArray exclusions;
  for (LONG id : {103, 104, 100, 1001, 102, 105, 0}) exclusions.Add(id);
  KcGraphicObj::GetPropTargetPropertySet(&list, &brush, 21, "FillStyle", &exclusions);
  const KcPropertyInfo* fill = list.FindInfo(21);
  ASSERT_NE(fill, nullptr);
  std::vector<LONG> kept;
  for (KcPropertyInfoDLPiter it(fill->GetChildren()); !it.IsDone(); it.Next())
    kept.push_back(it.CurrentItem()->GetDispId());
  // The order of the children does not matter to the test, so the ids are sorted. The expected ids
  // must be listed in ascending order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<LONG>{KcBrushObj::AnchorPointDispId, KcBrushObj::ImageTileTypeDispId,
                                     KcBrushObj::ImagePathDispId}));
  KcGraphicObj::GetPropTargetPropertySet(nullptr, &brush, 22, "x", nullptr);
  KcGraphicObj::GetPropTargetPropertySet(&list, nullptr, 22, "x", nullptr);
  // A null list or a null object is ignored: only the groups with ids 20 and 21 are there.
  EXPECT_EQ(list.GetCount(), 2);
}

TEST(GraphicObjList, DrawsMeasuresAndHitTestsItsMembers) {
  auto canvas = MakeTestCanvas(100, 100);
  gpk_test::DrawingSurface surface(100, 100);
  KcGraphicObjDLP list;
  KcWBox box(-1, -1, -1, -1);
  EXPECT_FALSE(list.ComputeBoundingBox(box));
  Ref<TestBox> low(new TestBox(canvas, KcWBox(10, 10, 60, 60), RGB(255, 0, 0)));
  Ref<TestBox> high(new TestBox(canvas, KcWBox(40, 40, 90, 90), RGB(0, 0, 255)));
  Ref<TestBox> away(new TestBox(canvas, KcWBox(200, 200, 210, 210)));
  for (KcGraphicObj* object : {low.get(), high.get(), away.get()}) list.AddTail(object);

  KcDrawContext context(canvas, &surface.dc());
  // Gives the far object a hit-test area beforehand, so the check after drawing shows that the
  // list clears it for a member it skips.
  away->SetHitTestArea(KcSBox(0, 0, 1, 1));
  list.Draw(&context);
  EXPECT_EQ(surface.At(50, 50), RGB(0, 0, 255));  // the later member on top
  EXPECT_EQ(surface.At(20, 80), RGB(255, 0, 0));
  EXPECT_EQ(away->draws, 0);  // outside the invalid area
  KcSBox area;
  EXPECT_FALSE(away->GetHitTestBox(area));

  const KcSPoint shared(50, 50);
  // Members are drawn from first to last but hit from last to first, so what is seen on top is
  // also what is hit.
  EXPECT_EQ(list.HitTestDeep(&shared, HitTestAll, nullptr), high.get());

  EXPECT_TRUE(list.ComputeBoundingBox(box));
  // Being off the surface does not matter for measuring: the undrawn member extends the box to
  // 210.
  EXPECT_EQ(box, KcWBox(10, 10, 210, 210));
  for (KcGraphicObj* object : {low.get(), high.get(), away.get()}) object->SetVisible(false, false);
  box.Set(-1, -1, -1, -1);
  // Hidden members do not count. With none left the result is false and the box keeps the values
  // it was given.
  EXPECT_FALSE(list.ComputeBoundingBox(box));
  EXPECT_EQ(box, KcWBox(-1, -1, -1, -1));
}

}  // namespace
