// Deep hit tests of graphic objects and their lists on a drawn scene:
// topmost first, regions, composites and their children, links by their
// region, invisible, ignored and unselectable objects, and the filter bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::MakeLink;
using gpk_test::MakeTestCanvas;
using gpk_test::Ref;
using gpk_test::TestBox;

std::string NameOf(const KcGlyph* glyph) {
  return glyph == nullptr ? "-" : std::string(glyph->GetGlyphName());
}

std::string Names(const TRefPtrList<KcGlyph>& glyphs) {
  std::string names;
  for (POSITION position = glyphs.GetHeadPosition(); position != nullptr;) {
    if (!names.empty()) names += ",";
    names += NameOf(glyphs.GetNext(position));
  }
  return names;
}

// A 200 x 200 scene, drawn once so that every object has its hit-test area
// (world y grows upwards; device y = 200 - world y):
//   back (10,10)-(70,70) under front (40,40)-(100,100);
//   round, an ellipse in the box (110,10)-(190,90);
//   group (not selectable itself) of g1 (10,110)-(40,140), g2 (50,110)-(80,140)
//   and, in the gap between them, g3 (42,112)-(48,138), ignored;
//   hidden, ignored and fixed (not selectable) boxes on the same row;
//   a and b joined by a horizontal link at y = 170 from x = 20 to 180.
class HitTestScene {
 public:
  HitTestScene() : canvas(MakeTestCanvas(200, 200)) {
    Add("back", new TestBox(canvas, KcWBox(10, 10, 70, 70)));
    Add("front", new TestBox(canvas, KcWBox(40, 40, 100, 100)));
    Add("round", new TestBox(canvas, KcWBox(110, 10, 190, 90), TestBox::Ellipse));
    auto* children = new KcGraphicObjDLP;
    AddChild(children, "g1", KcWBox(10, 110, 40, 140));
    AddChild(children, "g2", KcWBox(50, 110, 80, 140));
    AddChild(children, "g3", KcWBox(42, 112, 48, 138))->SetIgnore(true, false);
    Add("group", new KcCompositeObj(canvas, children));
    Add("hidden", new TestBox(canvas, KcWBox(100, 110, 120, 130)))->SetVisible(false, false);
    Add("ignored", new TestBox(canvas, KcWBox(130, 110, 150, 130)))->SetIgnore(true, false);
    Add("fixed", new TestBox(canvas, KcWBox(160, 110, 190, 130)))->SetSelectable(false, false);
    KcGraphicObj* a = Add("a", new TestBox(canvas, KcWBox(10, 160, 30, 180)));
    KcGraphicObj* b = Add("b", new TestBox(canvas, KcWBox(170, 160, 190, 180)));
    Ref<KcLinkObj> link = MakeLink(a, b);
    link->SetGlyphName("link");
    Draw();
  }

  void Draw() {
    KcDrawContext context(canvas, &surface.dc());
    for (POSITION position = objects.GetHeadPosition(); position != nullptr;)
      objects.GetNext(position)->DrawAll(&context, 0);
  }

  KcSPoint Screen(double x, double y) const {
    KcSPoint point;
    canvas->Convert(KcWPoint(x, y), point);
    return point;
  }

  Ref<KcGraphicCanvas> canvas;
  gpk_test::DrawingSurface surface{200, 200};
  KcGraphicObjDLP objects;

 private:
  KcGraphicObj* Add(const char* name, KcGraphicObj* object) {
    object->SetGlyphName(name);
    objects.AddTail(object);
    object->Release();
    return object;
  }
  KcGraphicObj* AddChild(KcGraphicObjDLP* children, const char* name, const KcWBox& box) {
    auto* child = new TestBox(canvas, box);
    child->SetGlyphName(name);
    children->AddTail(child);
    child->Release();
    return child;
  }
};

TEST(GraphicObjHitTest, FindsTheTopmostInnermostGlyphThatTheFilterAdmits) {
  HitTestScene scene;
  const struct {
    double x, y;
    KeHitTestFilter filter;
    const char* hit;
    const char* path;
  } cases[] = {
      {20, 20, HitTestAll, "back", "back"},
      {50, 50, HitTestAll, "front", "front"},  // the later object lies on top
      {150, 50, HitTestAll, "round", "round"},
      {112, 12, HitTestAll, "-", ""},  // inside the box, outside the ellipse
      {20, 120, HitTestAll, "g1", "group,g1"},
      {60, 120, HitTestAll, "g2", "group,g2"},
      {45, 120, HitTestAll, "-", ""},  // the group's background and an ignored child
      {110, 120, HitTestAll, "-", ""},   // hidden
      {140, 120, HitTestAll, "-", ""},   // ignored
      {170, 120, HitTestAll, "-", ""},   // not selectable
      // An object's links before the object; b, drawn after a, comes first.
      {25, 170, HitTestAll, "link", "b,link"},
      {25, 170, HitTestGraphicObjs, "a", "a"},
      {25, 170, HitTestLinks, "link", "b,link"},
      {25, 176, HitTestAll, "a", "a"},  // beside the line
      {20, 20, HitTestLinks, "-", ""},
      {5, 5, HitTestAll, "-", ""},
  };
  for (const auto& c : cases) {
    TRefPtrList<KcGlyph> path;
    const KcSPoint point = scene.Screen(c.x, c.y);
    KcGlyph* hit = scene.objects.HitTestDeep(&point, c.filter, &path);
    EXPECT_EQ(NameOf(hit), c.hit) << c.x << "," << c.y << " filter " << c.filter;
    EXPECT_EQ(Names(path), c.path) << c.x << "," << c.y << " filter " << c.filter;
  }
}

TEST(GraphicObjHitTest, AGroupThatIsSelectableIsHitOnItsBackground) {
  HitTestScene scene;
  KcGraphicObj* group = nullptr;
  for (POSITION position = scene.objects.GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = scene.objects.GetNext(position);
    if (object->GetGlyphName() == "group") group = object;
  }
  ASSERT_NE(group, nullptr);
  group->SetSelectable(true, false);
  const KcSPoint background = scene.Screen(45, 120);
  const KcSPoint child = scene.Screen(20, 120);
  EXPECT_EQ(NameOf(group->HitTestDeep(&background, HitTestAll, nullptr)), "group");
  EXPECT_EQ(NameOf(group->HitTestDeep(&child, HitTestAll, nullptr)), "g1");
  // Children not selectable: the group takes the click everywhere.
  static_cast<KcCompositeObj*>(group)->SetChildrenSelectable(false);
  EXPECT_EQ(NameOf(group->HitTestDeep(&child, HitTestAll, nullptr)), "group");
}

TEST(GraphicObjHitTest, ObjectsNeverDrawnAreHitByTheirWorldBox) {
  auto canvas = MakeTestCanvas(200, 200);
  Ref<TestBox> box(new TestBox(canvas, KcWBox(10, 10, 50, 50), TestBox::Ellipse));
  KcSPoint corner;
  canvas->Convert(KcWPoint(11, 11), corner);
  EXPECT_EQ(box->HitTest(corner, 0), -1);
  EXPECT_EQ(box->HitTestDeep(&corner, HitTestAll, nullptr), box.get());
  // Outside the visible area nothing is hit.
  const KcWPoint away(1000, 1000);
  canvas->SetKorscopepoint(&away);
  canvas->Convert(KcWPoint(11, 11), corner);
  EXPECT_EQ(box->HitTestDeep(&corner, HitTestAll, nullptr), nullptr);
}

TEST(GraphicObjHitTest, HitTestFollowsTheAreaAndTheRegionOfTheLastDrawing) {
  auto canvas = MakeTestCanvas(100, 100);
  gpk_test::DrawingSurface surface(100, 100);
  Ref<TestBox> square(new TestBox(canvas, KcWBox(10, 10, 50, 50)));
  Ref<TestBox> round(new TestBox(canvas, KcWBox(10, 10, 50, 50), TestBox::Ellipse));
  {
    KcDrawContext context(canvas, &surface.dc());
    square->DrawAll(&context, 0);
    round->DrawAll(&context, 0);
  }
  const struct {
    LONG x, y;  // device
    int square, round;
  } cases[] = {
      {30, 70, 1, 1},  // centre
      {11, 89, 1, 0},  // corner: inside the box, outside the ellipse
      {50, 50, 1, 0},  // the box's edge counts
      {60, 70, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(square->HitTest(KcSPoint(c.x, c.y), 0), c.square) << c.x << "," << c.y;
    EXPECT_EQ(round->HitTest(KcSPoint(c.x, c.y), 0), c.round) << c.x << "," << c.y;
  }
  // Ignored objects draw nothing and lose their hit-test area.
  square->SetIgnore(true, false);
  KcDrawContext context(canvas, &surface.dc());
  square->DrawAll(&context, 0);
  EXPECT_EQ(square->HitTest(KcSPoint(30, 70), 0), -1);
}

}  // namespace
