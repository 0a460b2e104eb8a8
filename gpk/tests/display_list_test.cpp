// The canvas's display list, links and selection: hit testing, area
// selection, selection upkeep, regions of polylines and drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gpk/canvas/display_list.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Ref;
using gpk_test::TestBox;

using korvane::test::kRed;
using korvane::test::kBlue;
using korvane::test::kWhite;

// The names of the glyphs of a list, in order.
std::vector<std::string> Names(const TRefPtrList<KcGlyph>& glyphs) {
  std::vector<std::string> names;
  for (POSITION position = glyphs.GetHeadPosition(); position != nullptr;)
    names.emplace_back(glyphs.GetNext(position)->GetGlyphName().GetString());
  return names;
}

std::string NameOf(const KcGlyph* glyph) {
  return glyph == nullptr ? "" : glyph->GetGlyphName().GetString();
}

class ControlBox : public TestBox {
 public:
  using TestBox::TestBox;
  bool IsControlObj() const override { return true; }
};

// A 200 x 200 view at zoom 1 with the viewpoint at (0, 0): the world point
// (x, -y) is the device point (x, y). Boxes are given in device units.
class CanvasScene : public ::testing::Test {
 protected:
  CanvasScene() { canvas->OnSize(0, 200, 200); }

  static KcWBox World(LONG left, LONG top, LONG right, LONG bottom) {
    return KcWBox(left, -bottom, right, -top);
  }
  template <class Box = TestBox>
  Box* Make(const char* name, LONG left, LONG top, LONG right, LONG bottom,
            COLORREF fill = RGB(192, 192, 192), TestBox::Shape shape = TestBox::Rectangle) {
    auto* box = new Box(canvas, World(left, top, right, bottom), fill, shape);
    box->SetGlyphName(name);
    return box;
  }
  // A box on the canvas, which holds the only reference.
  template <class Box = TestBox>
  Box* Add(const char* name, LONG left, LONG top, LONG right, LONG bottom,
           COLORREF fill = RGB(192, 192, 192), TestBox::Shape shape = TestBox::Rectangle) {
    Box* box = Make<Box>(name, left, top, right, bottom, fill, shape);
    canvas->AddObj(box);
    box->Release();
    return box;
  }
  KcCompositeObj* AddComposite(const char* name, std::initializer_list<KcGraphicObj*> parts) {
    auto* children = new KcGraphicObjDLP;
    for (KcGraphicObj* part : parts) {
      children->AddTail(part);
      part->Release();
    }
    auto* composite = new KcCompositeObj(canvas, children);
    composite->SetGlyphName(name);
    canvas->AddObj(composite);
    composite->Release();
    return composite;
  }
  KcLinkObj* AddLink(const char* name, KcGraphicObj* from, KcGraphicObj* to) {
    Ref<KcLinkObj> link = gpk_test::MakeLink(from, to);
    link->SetGlyphName(name);
    canvas->AddLink(link);
    return link;
  }
  // Draws the scene, which gives every drawn glyph its hit-test area.
  void Paint() {
    canvas->UpdateAllCompositeBoxes(nullptr);
    canvas->Draw(&surface.dc());
  }

  Ref<KcGraphicCanvas> canvas{new KcGraphicCanvas(nullptr)};
  gpk_test::DrawingSurface surface{200, 200};
};

// A: two overlapping boxes joined by a link from centre to centre, a
// composite of two parts, a hidden, an unselectable, an ignored and an
// elliptic box.
class HitScene : public CanvasScene {
 protected:
  HitScene() {
    a = Add("A", 10, 10, 60, 60, kRed);
    b = Add("B", 40, 40, 100, 100, kBlue);
    link = AddLink("L", a, b);
    c1 = Make("c1", 120, 10, 140, 30);
    c2 = Make("c2", 150, 10, 170, 30);
    composite = AddComposite("C", {c1, c2});
    composite->SetSelectable(true, false);
    Add("hidden", 10, 120, 50, 160)->SetVisible(false, false);
    Add("unselectable", 60, 120, 100, 160)->SetSelectable(false, false);
    Add("ignored", 10, 165, 50, 195)->SetIgnore(true, false);
    Add("E", 120, 120, 180, 180, RGB(0, 160, 0), TestBox::Ellipse);
    Paint();
  }

  TestBox* a;
  TestBox* b;
  KcLinkObj* link;
  TestBox* c1;
  TestBox* c2;
  KcCompositeObj* composite;
};

TEST_F(HitScene, GetGlyphFindsTheTopmostGlyphAndItsChain) {
  struct Case {
    LONG x, y;
    std::vector<std::string> chain;  // outermost first; empty: nothing hit
  } cases[] = {
      {20, 20, {"A"}},               // A alone
      {90, 60, {"B"}},               // B alone
      {55, 45, {"B"}},               // A and B: B was added last
      {50, 50, {"L"}},               // the link lies above both boxes
      {130, 20, {"C", "c1"}},        // a part of the composite
      {145, 20, {"C"}},              // between the parts: the composite itself
      {30, 140, {}},                 // hidden
      {80, 140, {}},                 // drawn but not selectable
      {30, 180, {}},                 // ignored
      {150, 150, {"E"}},             // inside the ellipse
      {122, 122, {}},                // in the ellipse's box, outside the ellipse
      {195, 110, {}},                // empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    TRefPtrList<KcGlyph> chain;
    KcGlyph* hit = canvas->GetGlyph(KcSPoint(c.x, c.y), &chain);
    EXPECT_EQ(Names(chain), c.chain);
    EXPECT_EQ(NameOf(hit), c.chain.empty() ? "" : c.chain.back());
    EXPECT_EQ(canvas->GetGlyph(KcSPoint(c.x, c.y)), hit);
  }
}

TEST_F(HitScene, HitTestDeepAdmitsWhatItsFilterAsksFor) {
  // A's attached link passes (50, 50) inside A; (20, 20) lies in A only.
  struct Case {
    LONG x, y;
    KeHitTestFilter filter;
    const char* expected;
  } cases[] = {
      {20, 20, HitTestGraphicObjs, "A"}, {20, 20, HitTestLinks, ""},
      {20, 20, HitTestAll, "A"},         {50, 50, HitTestGraphicObjs, "A"},
      {50, 50, HitTestLinks, "L"},       {195, 195, HitTestAll, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " filter " << c.filter);
    const KcSPoint point(c.x, c.y);
    EXPECT_EQ(NameOf(a->HitTestDeep(&point, c.filter, nullptr)), c.expected);
  }
}

TEST_F(HitScene, AHiddenLinkIsNotHit) {
  link->SetVisible(false, false);
  EXPECT_EQ(NameOf(canvas->GetGlyph(KcSPoint(50, 50))), "B");
}

// A link with an ignored end is not drawn, and neither is its label: the
// point on the label finds the box below.
TEST_F(HitScene, ALinkWithAnIgnoredEndIsNotHitNorItsLabel) {
  TestBox* label = Make("label", 0, 0, 8, 8);
  ASSERT_TRUE(link->SetLabelObj(label, KcLinkObj::KeRelPosition(2), 0.5));
  label->Release();
  Paint();
  KcSBox labelBox;
  canvas->Convert(label->get_bbox(), labelBox);
  const KcSPoint onLabel((labelBox.left() + labelBox.right()) / 2,
                         (labelBox.top() + labelBox.bottom()) / 2);
  ASSERT_EQ(NameOf(canvas->GetGlyph(onLabel)), "L");
  b->SetIgnore(true, false);
  Paint();
  EXPECT_EQ(NameOf(canvas->GetGlyph(onLabel)), "A");
}

TEST_F(HitScene, AreaSelectionTakesWholeGlyphsOrTheirWholeParts) {
  struct Case {
    CRect band;
    std::vector<std::string> expected;
  } cases[] = {
      {CRect(115, 5, 175, 35), {"C"}},       // the whole composite, not its parts
      {CRect(175, 35, 115, 5), {"C"}},       // corners in either order
      {CRect(115, 5, 145, 35), {"c1"}},      // cuts the composite: the part inside
      {CRect(5, 5, 105, 105), {"L", "A", "B"}},  // links first, each taken once
      {CRect(5, 115, 55, 165), {}},          // only a hidden box inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.band.left << "," << c.band.top);
    TRefPtrList<KcGlyph> glyphs;
    canvas->GetGlyphsWithinBoundary(KcSPoint(c.band.left, c.band.top),
                                    KcSPoint(c.band.right, c.band.bottom), &glyphs);
    EXPECT_EQ(Names(glyphs), c.expected);
  }
}

TEST_F(HitScene, LinksInABoxAreThoseMeetingIt) {
  std::unique_ptr<KcLinkObjDLP> near(canvas->get_links(KcSPoint(45, 45), KcSPoint(55, 55)));
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->GetCount(), 1);
  std::unique_ptr<KcLinkObjDLP> far(canvas->get_links(KcSPoint(150, 150), KcSPoint(190, 190)));
  ASSERT_NE(far, nullptr);
  EXPECT_TRUE(far->IsEmpty());
}

TEST_F(HitScene, ToggleSelectionWorksOnWholeGroups) {
  canvas->AddSelection(composite);
  canvas->ToggleSelection(c1);  // a part of a selected group: the group goes
  EXPECT_TRUE(canvas->GetSelectionList()->IsEmpty());

  canvas->AddSelection(c1);
  canvas->AddSelection(c2);
  canvas->AddSelection(a);
  canvas->ToggleSelection(composite);  // its selected parts give way to it
  EXPECT_EQ(Names(*canvas->GetSelectionList()), (std::vector<std::string>{"A", "C"}));

  canvas->ToggleSelection(a);
  EXPECT_EQ(Names(*canvas->GetSelectionList()), std::vector<std::string>{"C"});
}

TEST_F(HitScene, AddSelectionNeverSelectsAGlyphTwice) {
  TRefPtrList<KcGlyph> glyphs;
  glyphs.AddTail(a);
  glyphs.AddTail(b);
  glyphs.AddTail(a);
  canvas->AddSelection(b);
  canvas->AddSelection(&glyphs);
  canvas->AddSelection(b);
  EXPECT_EQ(Names(*canvas->GetSelectionList()), (std::vector<std::string>{"B", "A"}));
}

TEST_F(HitScene, UpdateSelectionListKeepsWhatIsStillShownInTraversalOrder) {
  Ref<TestBox> elsewhere(Make("elsewhere", 0, 0, 5, 5));
  for (KcGlyph* glyph : {static_cast<KcGlyph*>(c2), static_cast<KcGlyph*>(b),
                         static_cast<KcGlyph*>(elsewhere.get()), static_cast<KcGlyph*>(a),
                         static_cast<KcGlyph*>(link)})
    canvas->AddSelection(glyph);
  canvas->UpdateSelectionList();
  EXPECT_EQ(Names(*canvas->GetSelectionList()),
            (std::vector<std::string>{"L", "A", "B", "c2"}));

  b->SetVisible(false, false);  // hides B and the link to it
  canvas->RemoveObj(a);         // the selection still holds A
  canvas->UpdateSelectionList();
  EXPECT_EQ(Names(*canvas->GetSelectionList()), std::vector<std::string>{"c2"});
}

// With nothing selected the update walks no glyph (it runs after every
// redraw of a view); with a selection the walk ends at its last glyph met.
TEST_F(HitScene, UpdateSelectionListWalksOnlyAsFarAsTheLastSelectedGlyph) {
  std::vector<TestBox*> boxes = {a, b, c1, c2};
  for (TestBox* box : boxes) box->traversals = 0;
  canvas->UpdateSelectionList();
  EXPECT_TRUE(canvas->GetSelectionList()->IsEmpty());
  for (TestBox* box : boxes) EXPECT_EQ(box->traversals, 0) << NameOf(box);

  canvas->AddSelection(a);
  canvas->UpdateSelectionList();
  EXPECT_EQ(Names(*canvas->GetSelectionList()), std::vector<std::string>{"A"});
  EXPECT_EQ(a->traversals, 1);
  for (TestBox* box : {b, c1, c2}) EXPECT_EQ(box->traversals, 0) << NameOf(box);
}

TEST_F(HitScene, RemoveAllKeepsTheSelection) {
  canvas->AddSelection(a);
  canvas->RemoveAll();
  EXPECT_FALSE(canvas->ContainsObj(a));
  EXPECT_EQ(canvas->GetGlyph(KcSPoint(20, 20)), nullptr);
  EXPECT_EQ(Names(*canvas->GetSelectionList()), std::vector<std::string>{"A"});
}

TEST_F(CanvasScene, DisplayListKeepsReferencesAndOrder) {
  KcDisplayList list;
  Ref<TestBox> one(Make("one", 0, 0, 10, 10));
  Ref<TestBox> two(Make("two", 0, 0, 10, 10));
  list.AddObj(one);
  list.AddObj(two);
  list.AddObj(one);
  EXPECT_EQ(one->AddRef(), 4u);
  one->Release();
  {
    KcDisplayList copy(list);
    copy.SetVisible(false);
    EXPECT_EQ(copy.get_objects().GetCount(), 3);
    EXPECT_EQ(one->AddRef(), 6u);
    one->Release();
  }
  list.RemoveObj(one);  // the first occurrence only
  EXPECT_EQ(NameOf(list.get_objects().GetHead()), "two");
  EXPECT_TRUE(list.ContainsObj(one));
  EXPECT_FALSE(list.ContainsObj(nullptr));
  list.Load(nullptr);
  list.Clear();
  EXPECT_FALSE(list.ContainsObj(two));
  EXPECT_EQ(one->AddRef(), 2u);
  one->Release();
}

TEST_F(CanvasScene, ControlObjectsAreFoundInsideCompositesInDrawingOrder) {
  Add<ControlBox>("K1", 0, 0, 10, 10);
  Add("plain", 0, 0, 10, 10);
  AddComposite("group", {Make<ControlBox>("K2", 20, 0, 30, 10), Make("part", 40, 0, 50, 10)});
  Add<ControlBox>("K3", 0, 0, 10, 10)->SetVisible(false, false);
  Add<ControlBox>("K4", 0, 0, 10, 10);
  KcGraphicObjDLP controls;
  canvas->GetDisplayList()->GetControlObjects(&controls);
  TRefPtrList<KcGlyph> glyphs;
  for (POSITION position = controls.GetHeadPosition(); position != nullptr;)
    glyphs.AddTail(controls.GetNext(position));
  EXPECT_EQ(Names(glyphs), (std::vector<std::string>{"K1", "K2", "K4"}));
  canvas->GetDisplayList()->GetControlObjects(nullptr);
}

TEST_F(CanvasScene, CompositeBoxesUniteWhatCounts) {
  Add("a", 10, 10, 20, 20);
  Add("ignored", 150, 150, 190, 190)->SetIgnore(true, false);
  AddComposite("group", {Make("p", 50, 30, 60, 40), Make("q", 70, 50, 80, 90)});
  KcWBox all;
  canvas->UpdateAllCompositeBoxes(&all);
  EXPECT_EQ(all, World(10, 10, 80, 90));
}

TEST_F(CanvasScene, DrawTouchesOnlyWhatOverlapsTheView) {
  TestBox* inside = Add("inside", 10, 10, 50, 50);
  TestBox* outside = Add("outside", 300, 300, 320, 320);
  canvas->Draw(&surface.dc());
  EXPECT_EQ(inside->draws, 1);
  EXPECT_EQ(outside->draws, 0);
  EXPECT_NE(surface.At(20, 20), kWhite);
}

TEST_F(CanvasScene, AnInvisibleDisplayListLeavesOnlyTheLinks) {
  TestBox* from = Add("from", 10, 10, 30, 30);
  TestBox* to = Add("to", 150, 10, 170, 30);
  AddLink("L", from, to);
  canvas->GetDisplayList()->SetVisible(false);
  canvas->Draw(&surface.dc());
  EXPECT_EQ(from->draws + to->draws, 0);
  EXPECT_EQ(surface.At(20, 12), kWhite);
  // The link runs from centre to centre along y = 20.
  RECT line = {40, 15, 140, 26};
  EXPECT_GT(surface.Count(line, kWhite), 0);
  EXPECT_LT(surface.Count(line, kWhite), 100 * 11);
}

TEST_F(CanvasScene, DrawSelectionFollowsListOrDrawingOrder) {
  TestBox* a = Add("A", 10, 10, 60, 60, kRed);
  TestBox* b = Add("B", 40, 40, 100, 100, kBlue);
  Ref<TestBox> gone(Make("gone", 150, 150, 160, 160));
  TRefPtrList<KcGlyph> glyphs;
  glyphs.AddTail(b);
  glyphs.AddTail(a);
  glyphs.AddTail(gone);
  struct Case {
    bool inDrawingOrder;
    COLORREF overlap;
    int goneDraws;
  } cases[] = {{false, kRed, 1}, {true, kBlue, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inDrawingOrder);
    gone->draws = 0;
    surface.Fill(kWhite);
    canvas->DrawSelection(&surface.dc(), &glyphs, c.inDrawingOrder);
    EXPECT_EQ(surface.At(55, 45), c.overlap);
    EXPECT_EQ(gone->draws, c.goneDraws);
  }
  EXPECT_EQ(glyphs.GetCount(), 3);  // the caller's list is left as it was
}

TEST_F(CanvasScene, CaptureScreenDrawsTheViewOnWhite) {
  Add("A", 10, 10, 60, 60, kRed);
  CBitmap bitmap;
  ASSERT_TRUE(canvas->CaptureScreen(bitmap));
  BITMAP info = {};
  ASSERT_NE(bitmap.GetBitmap(&info), 0);
  EXPECT_EQ(info.bmWidth, 200);
  EXPECT_EQ(info.bmHeight, 200);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap* old = dc.SelectObject(&bitmap);
  EXPECT_EQ(dc.GetPixel(30, 30), kRed);
  EXPECT_EQ(dc.GetPixel(150, 150), kWhite);
  dc.SelectObject(old);
}

TEST(PolylineRegion, BandsLieAroundEverySegment) {
  struct Case {
    const char* name;
    std::vector<CPoint> points;
    int halfWidth;
    std::vector<CPoint> inside;
    std::vector<CPoint> outside;
  } cases[] = {
      {"horizontal, half-width 0 taken as 2", {{10, 10}, {50, 10}}, 0,
       {{30, 10}, {30, 8}, {30, 11}, {8, 10}}, {{30, 13}, {30, 6}, {54, 10}}},
      {"vertical", {{10, 10}, {10, 50}}, 3, {{12, 30}, {7, 30}, {10, 8}}, {{14, 30}, {10, 55}}},
      {"falling", {{0, 0}, {40, 40}}, 2, {{20, 20}, {21, 20}}, {{30, 10}, {10, 30}}},
      {"rising", {{0, 40}, {40, 0}}, 2, {{20, 20}, {19, 20}}, {{10, 10}, {30, 30}}},
      {"bent", {{10, 10}, {50, 10}, {50, 50}}, 2, {{30, 10}, {50, 30}}, {{30, 30}}},
      {"reaching the end of the device range", {{0, 10}, {2147483647, 10}}, 3,
       {{1000, 10}}, {{1000, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KcCPointArray points;
    for (const CPoint& point : c.points) points.Add(point);
    std::unique_ptr<CRgn> region(KcGraphicCanvas::CreatePolylineRgn(points, c.halfWidth));
    ASSERT_NE(region, nullptr);
    for (const CPoint& point : c.inside)
      EXPECT_TRUE(region->PtInRegion(point)) << point.x << "," << point.y;
    for (const CPoint& point : c.outside)
      EXPECT_FALSE(region->PtInRegion(point)) << point.x << "," << point.y;
  }
  KcCPointArray single;
  single.Add(CPoint(5, 5));
  EXPECT_EQ(KcGraphicCanvas::CreatePolylineRgn(single, 3), nullptr);
  EXPECT_EQ(KcGraphicCanvas::CreatePolylineRgn(KcCPointArray(), 3), nullptr);
}

TEST_F(CanvasScene, FindEdgeOfRegionWalksFromStartTowardsEnd) {
  CRgn right;
  right.CreateRectRgn(6, -5, 100, 5);
  CRgn away;
  away.CreateRectRgn(50, 50, 60, 60);
  struct Case {
    KcSPoint start, end;
    const CRgn* region;
    KcSPoint expected;
  } cases[] = {
      {{0, 0}, {10, 0}, &right, {6, 0}},
      {{0, 0}, {10, 0}, nullptr, {10, 0}},   // no region: the end
      {{3, 3}, {3, 3}, &right, {3, 3}},      // start is end
      {{0, 0}, {10, 0}, &away, {10, 0}},     // never met: as far as the walk goes
      {{0, 0}, {40, 20}, &right, {6, 3}},    // the major axis steps by one
      {{8, 0}, {0, 0}, &right, {8, 0}},      // the start is inside
  };
  for (const Case& c : cases) {
    KcSPoint edge(-1, -1);
    canvas->FindEdgeOfRegion(edge, c.start, c.end, c.region);
    EXPECT_EQ(edge, c.expected) << c.start.x << "," << c.start.y << " to " << c.end.x;
  }
  TestBox* plain = Add("plain", 10, 10, 50, 50);
  TestBox* round = Add("round", 100, 100, 160, 160, kRed, TestBox::Ellipse);
  Paint();
  EXPECT_EQ(canvas->FindEdgeOfRegion(KcSPoint(0, 0), KcSPoint(30, 30), plain), KcSPoint(0, 0));
  EXPECT_EQ(canvas->FindEdgeOfRegion(KcSPoint(130, 0), KcSPoint(130, 130), round),
            KcSPoint(130, 100));
}

}  // namespace
