// Visitors over graphic objects and links: the callback visitors see only
// their own kind, a composite's parts come after it forward and before it
// backward, and the deep hit test's own rules: a hit-test box of a parent
// that misses the point keeps its parts out but not its links, a link is
// hit through its label even when only links are asked for, and the path
// of a hit.
#include "gpk/canvas/glyph_object_visitors.h"

#include <gtest/gtest.h>

#include "gpk/objects/composite_obj.h"
#include "gpk/tests/glyph_test_support.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::LoggingVisitor;
using gpk_test::MakeLink;
using gpk_test::MakeTestCanvas;
using gpk_test::Ref;
using gpk_test::TestBox;

std::vector<std::string> Names(const TRefPtrList<KcGlyph>& glyphs) {
  std::vector<std::string> names;
  for (POSITION position = glyphs.GetHeadPosition(); position != nullptr;)
    names.push_back(glyphs.GetNext(position)->GetGlyphName().GetString());
  return names;
}

std::vector<std::string> Visits(const std::vector<std::string>& log) {
  std::vector<std::string> visits;
  for (const std::string& entry : log)
    if (entry.rfind("visit:", 0) == 0) visits.push_back(entry.substr(6));
  return visits;
}

// 200 x 200 device units, device y = 200 - world y:
//   group (a composite, not selectable itself) of c1 at device (10,10)-(50,50)
//   and c2 at (60,10)-(100,50);
//   a at (10,150)-(50,190) linked to b at (150,150)-(190,190); the link's
//   label at (90,80)-(110,100), away from the line.
class GlyphObjectVisitorsTest : public ::testing::Test {
 protected:
  GlyphObjectVisitorsTest() {
    c1->SetGlyphName("c1");
    c2->SetGlyphName("c2");
    group->SetGlyphName("group");
    a->SetGlyphName("a");
    b->SetGlyphName("b");
    link->SetGlyphName("link");
    label->SetGlyphName("label");
    link->SetLabelObj(label, KcLinkObj::KeRelPosition(2), 0.5);
  }

  // The group takes over the parts' references.
  static KcCompositeObj* MakeGroup(KcGraphicCanvas* canvas, std::initializer_list<TestBox*> parts) {
    auto* list = new KcGraphicObjDLP;
    for (TestBox* part : parts) {
      list->AddTail(part);
      part->Release();
    }
    return new KcCompositeObj(canvas, list);
  }

  KcGlyph* HitTest(KcGraphicObj* object, LONG x, LONG y, KeHitTestFilter filter,
                   TRefPtrList<KcGlyph>* path = nullptr) {
    KcDeepHitTestVisitor visitor(KcSPoint(x, y), filter, canvas->GetKorscopeArea(), path);
    object->Traverse(static_cast<KcGlyphVisitor*>(&visitor));
    EXPECT_TRUE(visitor.GetGlyphStack()->IsEmpty());
    return visitor.GetHitGlyph();
  }

  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  TestBox* c1 = new TestBox(canvas, KcWBox(10, 150, 50, 190));
  TestBox* c2 = new TestBox(canvas, KcWBox(60, 150, 100, 190));
  Ref<KcCompositeObj> group{MakeGroup(canvas, {c1, c2})};
  Ref<TestBox> a{new TestBox(canvas, KcWBox(10, 10, 50, 50))};
  Ref<TestBox> b{new TestBox(canvas, KcWBox(150, 10, 190, 50))};
  Ref<KcLinkObj> link = MakeLink(a, b);
  Ref<TestBox> label{new TestBox(canvas, KcWBox(90, 100, 110, 120))};
};

TEST_F(GlyphObjectVisitorsTest, CallbackVisitorsSeeOnlyTheirKind) {
  std::vector<std::string> seen;
  auto objects = [](KcGraphicObj* object, void* data) {
    static_cast<std::vector<std::string>*>(data)->push_back(object->GetGlyphName().GetString());
    return true;
  };
  KcGraphicObjCallbackVisitor objectVisitor(objects, &seen);
  EXPECT_TRUE(objectVisitor.ForwardTraversal());
  EXPECT_TRUE(a->Traverse(static_cast<KcGlyphVisitor*>(&objectVisitor)));
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "label"}));

  seen.clear();
  auto links = [](KcLinkObj* found, void* data) {
    static_cast<std::vector<std::string>*>(data)->push_back(found->GetGlyphName().GetString());
    return false;  // stop at the first
  };
  KcLinkObjCallbackVisitor linkVisitor(links, &seen);
  EXPECT_FALSE(a->Traverse(static_cast<KcGlyphVisitor*>(&linkVisitor)));
  EXPECT_EQ(seen, (std::vector<std::string>{"link"}));
}

TEST_F(GlyphObjectVisitorsTest, CompositePartsFollowForwardAndLeadBackward) {
  const struct {
    bool forward;
    std::set<std::string> refuse;
    bool result;
    std::vector<std::string> visits;
  } cases[] = {
      {true, {}, true, {"group", "c1", "c2"}},  {true, {"group"}, false, {"group"}},
      {false, {}, true, {"c2", "c1", "group"}}, {false, {"group"}, false, {"c2", "c1", "group"}},
      {false, {"c2"}, false, {"c2"}},
  };
  for (const auto& c : cases) {
    LoggingVisitor visitor(c.forward, c.refuse);
    EXPECT_EQ(group->Traverse(static_cast<KcGlyphVisitor*>(&visitor)), c.result);
    EXPECT_EQ(Visits(visitor.log), c.visits) << c.forward;
    EXPECT_TRUE(visitor.currentWasVisited);
  }
}

TEST_F(GlyphObjectVisitorsTest, DeepHitTestFollowsItsRules) {
  // Parts of a group that is not selectable itself.
  EXPECT_EQ(HitTest(group, 30, 30, HitTestAll), c1);
  EXPECT_EQ(HitTest(group, 30, 30, HitTestLinks), nullptr);
  EXPECT_EQ(HitTest(group, 55, 30, HitTestAll), nullptr);

  // A hit-test box of the group that misses the point keeps the parts out.
  group->SetHitTestArea(KcSBox(0, 0, 5, 5));
  EXPECT_EQ(HitTest(group, 30, 30, HitTestAll), nullptr);
  group->ResetHitTestArea();

  // Unselectable and hidden objects are passed over.
  c1->SetSelectable(false, false);
  EXPECT_EQ(HitTest(group, 30, 30, HitTestAll), nullptr);
  c1->SetSelectable(true, false);
  c1->SetVisible(false, false);
  EXPECT_EQ(HitTest(group, 30, 30, HitTestAll), nullptr);
  c1->SetVisible(true, false);

  // A hit on the label, with only links admitted, is a hit on the link.
  EXPECT_EQ(HitTest(a, 100, 90, HitTestLinks), link.get());
  EXPECT_EQ(HitTest(a, 30, 170, HitTestLinks), nullptr);
  EXPECT_EQ(HitTest(a, 30, 170, HitTestAll), a.get());

  // A link with an ignored end is not drawn: neither it nor its label is hit.
  b->SetIgnore(true, false);
  EXPECT_EQ(HitTest(a, 100, 90, HitTestAll), nullptr);
  EXPECT_EQ(HitTest(a, 100, 90, HitTestLinks), nullptr);
}

TEST_F(GlyphObjectVisitorsTest, ALinkIsHitAlongItsWholeLength) {
  // a as drawn: its hit-test box is its device box. The link runs from
  // (30, 170) to (170, 170), mostly outside both ends; plotting it moves
  // its label to the middle.
  a->SetHitTestArea(KcSBox(10, 150, 50, 190));
  link->PlotLine(canvas);
  TRefPtrList<KcGlyph> path;
  EXPECT_EQ(HitTest(a, 70, 170, HitTestLinks, &path), link.get());
  EXPECT_EQ(Names(path), (std::vector<std::string>{"a", "link"}));
  EXPECT_EQ(HitTest(a, 70, 176, HitTestLinks), nullptr);
  // Without links the hit-test box still keeps the search out.
  link->Disconnect();
  EXPECT_EQ(HitTest(a, 70, 170, HitTestAll), nullptr);
}

TEST_F(GlyphObjectVisitorsTest, APathListReceivesTheGlyphsFromTheOutermost) {
  TRefPtrList<KcGlyph> path;
  EXPECT_EQ(HitTest(group, 80, 30, HitTestAll, &path), c2);
  EXPECT_EQ(Names(path), (std::vector<std::string>{"group", "c2"}));
  // Each with a reference of the list's own.
  EXPECT_EQ(c2->AddRef(), 3u);
  c2->Release();

  path.RemoveAll();
  EXPECT_EQ(HitTest(a, 100, 90, HitTestLinks, &path), link.get());
  EXPECT_EQ(Names(path), (std::vector<std::string>{"a", "link"}));

  // A miss leaves the list alone.
  path.RemoveAll();
  EXPECT_EQ(HitTest(group, 55, 30, HitTestAll, &path), nullptr);
  EXPECT_TRUE(path.IsEmpty());
}

}  // namespace
