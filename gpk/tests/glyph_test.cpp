// The glyph base: type names, reference counting, hit-test boxes, tool
// tips, mouse events through the callback and the sinks, visibility
// notices down the tree and the callback traversal.
#include "gpk/canvas/glyph.h"

#include <gtest/gtest.h>

#include "gpk/objects/shape_outline.h"
#include "gpk/tests/glyph_test_support.h"
#include "platform/afx/gdi_objects.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Held;
using gpk_test::LoggingSink;
using gpk_test::TreeGlyph;

// Holds the creator's reference to a canvas and gives it back at the end of the scope. The tests
// declare it before the glyph that uses the canvas: locals are destroyed in reverse order, so the
// glyph is released first.
struct CanvasHolder {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  ~CanvasHolder() { canvas->Release(); }
};

// The numbers sit at the edges of gaps between the named types: 14 has a name, 15 and 16 get the
// placeholder, 17 has a name again. A number without a name, -1 included, must give the
// placeholder and not a neighbour's name.
TEST(GlyphTypeNames, NamesEveryKnownNumberAndOnlyThose) {
  const struct {
    int number;
    const char* name;
  } cases[] = {
      {0, "arc"},
      {7, "roundRectangle"},
      {10, "alignmentPanel"},
      {14, "multiPolyline"},
      {15, "!!! UnknownGlyphType !!! "},
      {16, "!!! UnknownGlyphType !!! "},
      {17, "dateAxis"},
      {22, "!!! UnknownGlyphType !!! "},
      {23, "connectionPoint"},
      {25, "elbowConnector"},
      {31, "!!! UnknownGlyphType !!! "},
      {32, "verticalValueBar"},
      {41, "pieSlice"},
      {42, "!!! UnknownGlyphType !!! "},
      {64, "straightLink"},
      {66, "splineLink"},
      {67, "!!! UnknownGlyphType !!! "},
      {96, "tableCell"},
      {98, "table"},
      {99, "!!! UnknownGlyphType !!! "},
      {110, "crosstabCell"},
      {112, "crosstab"},
      {113, "!!! UnknownGlyphType !!! "},
      {-1, "!!! UnknownGlyphType !!! "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KcGlyph::getGlyphTypeName(static_cast<KeGlyphType>(c.number)), CString(c.name))
        << c.number;
  }
}

TEST(GlyphReferences, LastReleaseRunsFinalReleaseThenDeletes) {
  bool destroyed = false;
  // The hook has to overwrite both start values: 99 becomes 0 and true becomes false only if it
  // runs, so the checks at the end also prove that OnFinalRelease was called.
  ULONG addRefAtZero = 99;
  bool destroyedAtFinalRelease = true;
  auto* glyph = new TreeGlyph("g");
  glyph->WatchDestruction(&destroyed);
  // Runs inside the last Release, with the count at 0 and the destructor still to come, so the
  // glyph can still be used here. AddRef answers 0 and the deletion goes ahead.
  glyph->SetFinalReleaseHook([&](TreeGlyph* self) {
    destroyedAtFinalRelease = destroyed;
    // A glyph at 0 is never revived.
    addRefAtZero = self->AddRef();
  });
  // A new glyph starts with a count of 1 for its creator. The test makes the last Release itself,
  // so there is no Held, which would release once more; afterwards only the local flags may be
  // read.
  EXPECT_EQ(glyph->AddRef(), 2u);
  EXPECT_EQ(glyph->Release(), 1u);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(glyph->Release(), 0u);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(destroyedAtFinalRelease);
  EXPECT_EQ(addRefAtZero, 0u);
}

// HitTest has three answers: -1 when no box is set, 0 for a point outside the box and 1 for one
// inside. A reset leads back to -1, not to 0.
TEST(GlyphHitTest, UsesTheBoxOnlyWhenSet) {
  Held<TreeGlyph> glyph(new TreeGlyph("g"));
  // Filled with recognisable values, so that a GetHitTestBox answering 0 can be seen to leave its
  // argument alone.
  KcSBox box(1, 2, 3, 4);
  EXPECT_EQ(glyph->HitTest(KcSPoint(5, 5), 1), -1);
  EXPECT_EQ(glyph->GetHitTestBox(box), 0);
  EXPECT_EQ(box, KcSBox(1, 2, 3, 4));

  glyph->SetHitTestArea(KcSBox(0, 0, 10, 10));
  const struct {
    KcSPoint point;
    int result;
  } cases[] = {{{10, 10}, 1}, {{0, 0}, 1}, {{5, 5}, 1}, {{11, 5}, 0}, {{5, -1}, 0}};
  // The edges belong to the box: (0, 0) and (10, 10) hit, while 11 and -1, one unit outside, miss.
  for (const auto& c : cases) EXPECT_EQ(glyph->HitTest(c.point, 0), c.result) << c.point.x;
  EXPECT_EQ(glyph->GetHitTestBox(box), 1);
  EXPECT_EQ(box, KcSBox(0, 0, 10, 10));

  glyph->ResetHitTestArea();
  EXPECT_EQ(glyph->HitTest(KcSPoint(5, 5), 1), -1);
}

TEST(GlyphIntersects, HitTestBoxThenRegionElseWorldBox) {
  CanvasHolder holder;  // world (x, y) is device (x, -y)
  Held<TreeGlyph> glyph(new TreeGlyph("g", holder.canvas));
  // World y runs up and device y runs down, so world y from -10 to 0 becomes device y from 0 to 10
  // and the glyph covers (0, 0) to (10, 10) on the screen.
  glyph->SetBox(KcWBox(0, -10, 10, 0));
  EXPECT_EQ(glyph->Intersects(KcSBox(5, 5, 20, 20)), 1);
  EXPECT_EQ(glyph->Intersects(KcSBox(10, 10, 20, 20)), 1);  // touching counts
  EXPECT_EQ(glyph->Intersects(KcSBox(11, 11, 20, 20)), 0);

  // A hit-test box decides first; a region inside it decides the rest.
  glyph->SetHitTestArea(KcSBox(100, 100, 140, 140));
  // The same query hit the world box a moment ago. Once a hit-test box is set, the world box no
  // longer counts.
  EXPECT_EQ(glyph->Intersects(KcSBox(5, 5, 20, 20)), 0);
  EXPECT_EQ(glyph->Intersects(KcSBox(100, 100, 104, 104)), 1);
  // The ellipse has its centre at (120, 120) and a radius of 20. The nearest corner of the first
  // query, (104, 104), is about 22.6 away, so that query meets the hit-test box but not the
  // region.
  glyph->SetRegionMaker([] {
    auto* region = new CRgn;
    region->CreateEllipticRgn(100, 100, 140, 140);
    return region;
  });
  EXPECT_EQ(glyph->Intersects(KcSBox(100, 100, 104, 104)), 0);  // the ellipse's corner
  EXPECT_EQ(glyph->Intersects(KcSBox(115, 115, 125, 125)), 1);
}

TEST(GlyphShapeOutline, ARectangleOfTheBoxInInches) {
  Held<TreeGlyph> loose(new TreeGlyph("loose"));
  // Without a canvas there is nothing to convert world units to inches with, and the answer is
  // null.
  EXPECT_EQ(loose->CreateShapeOutline(), nullptr);

  CanvasHolder holder;
  // Unequal factors make a swapped or forgotten one show up. At 96 units per inch the left edge 10
  // is 10/192 inch, which comes back as 10 only if both directions use the factor 2.
  holder.canvas->SetInchScaleFactors(2, 0.5);
  Held<TreeGlyph> glyph(new TreeGlyph("g", holder.canvas));
  const KcWBox box(10, -40, 70, 20);
  glyph->SetBox(box);
  KcShapeOutline* outline = glyph->CreateShapeOutline();
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->GetType(), KcShapeOutline::RectOutline);
  // The outline is drawn back through the same scaled conversion.
  KcWBox inches, world;
  outline->GetBoundingBox(inches);
  holder.canvas->InchesToWorldBox(&inches, &world, true);
  EXPECT_EQ(world, box);
  // The outline comes with a reference that belongs to the caller.
  outline->Release();
}

TEST(GlyphToolTip, CallbackThenSinksThenFixedText) {
  std::vector<std::string> log;
  Held<TreeGlyph> glyph(new TreeGlyph("g"));
  LoggingSink first("first", &log), second("second", &log);
  // Both Advise calls write to this one variable, so it cannot tell the sinks apart; the end of
  // the test passes each sink's address to Unadvise instead.
  ULONG_PTR cookie = 0;
  ASSERT_TRUE(glyph->GetGlyphConnectionPoint()->Advise(&first, &cookie));
  ASSERT_TRUE(glyph->GetGlyphConnectionPoint()->Advise(&second, &cookie));
  const KcSPoint point(50, 60);
  CString text;
  KcSBox area(1, 1, 2, 2);

  // Nobody has a tip: false, the area untouched.
  EXPECT_FALSE(glyph->GetToolTip(point, text, area));
  EXPECT_EQ(area, KcSBox(1, 1, 2, 2));
  // The sinks are asked in the order in which they were advised. A LoggingSink with an empty tip
  // declines, and the question goes on to the next one.
  EXPECT_EQ(log, (std::vector<std::string>{"first:tip:g", "second:tip:g"}));

  glyph->SetToolTipText("fixed");
  EXPECT_EQ(glyph->GetToolTipText(), CString("fixed"));
  ASSERT_TRUE(glyph->GetToolTip(point, text, area));
  EXPECT_EQ(text, CString("fixed"));

  // The fixed text is still set, so this shows that a sink's answer goes before it.
  second.tip = "from sink";
  ASSERT_TRUE(glyph->GetToolTip(point, text, area));
  EXPECT_EQ(text, CString("from sink"));

  // Starts the log afresh: if it is still empty after the call, the callback's answer kept the
  // question from the sinks.
  log.clear();
  glyph->SetToolTipCB([](KcGlyph*, const KcSPoint&, CString& tip) {
    tip = "from callback";
    return 1;
  });
  ASSERT_TRUE(glyph->GetToolTip(point, text, area));
  EXPECT_EQ(text, CString("from callback"));
  EXPECT_TRUE(log.empty());

  // A callback that answers 0 passes the question on.
  glyph->SetToolTipCB([](KcGlyph*, const KcSPoint&, CString&) { return 0; });
  ASSERT_TRUE(glyph->GetToolTip(point, text, area));
  EXPECT_EQ(text, CString("from sink"));
  // Both sinks are still advised here, so a count of 0 means that the connection point keeps no
  // counted reference and that the calls gave back whatever they took.
  EXPECT_EQ(first.Refs(), 0);
  EXPECT_EQ(second.Refs(), 0);
  // The sinks are locals declared after the glyph and are destroyed before it. A glyph tells its
  // advised sinks when it is destroyed, so they must be taken off first.
  glyph->GetGlyphConnectionPoint()->Unadvise(reinterpret_cast<ULONG_PTR>(&first));
  glyph->GetGlyphConnectionPoint()->Unadvise(reinterpret_cast<ULONG_PTR>(&second));
}

// Without a hit-test box the area reaches 10 units to each side of the point. With one, the box
// itself is the area, but a side shorter than 5 is replaced by 2 units to each side of the point:
// x from 49 to 52 with the point at 50 becomes 48 to 52.
TEST(GlyphToolTip, AreaFollowsTheHitTestBox) {
  const struct {
    bool withBox;
    KcSBox box;
    KcSPoint point;
    KcSBox area;
  } cases[] = {
      {false, {}, {50, 60}, {40, 50, 60, 70}},
      {true, {10, 20, 110, 120}, {50, 60}, {10, 20, 110, 120}},
      {true, {49, 20, 52, 120}, {50, 60}, {48, 20, 52, 120}},  // 3 wide
      {true, {10, 59, 110, 63}, {50, 60}, {10, 58, 110, 62}},  // 4 high
      {true, {50, 60, 51, 61}, {50, 60}, {48, 58, 52, 62}},    // a speck
      {true, {10, 20, 15, 25}, {12, 22}, {10, 20, 15, 25}},    // 5 is wide enough
  };
  for (const auto& c : cases) {
    Held<TreeGlyph> glyph(new TreeGlyph("g"));
    glyph->SetToolTipText("tip");
    if (c.withBox) glyph->SetHitTestArea(c.box);
    CString text;
    KcSBox area;
    ASSERT_TRUE(glyph->GetToolTip(c.point, text, area));
    EXPECT_EQ(area, c.area) << c.box.left() << "," << c.box.top();
  }
}

// The callback captures nothing and reports the shift state here; -1 means that it has not run
// yet.
int g_callbackShift = -1;

TEST(GlyphMouseEvents, CallbackFirstThenSinksUntilOneTakesIt) {
  std::vector<std::string> log;
  Held<TreeGlyph> glyph(new TreeGlyph("g"));
  LoggingSink first("first", &log), second("second", &log), third("third", &log);
  KcGlyphConnectionPoint* point = glyph->GetGlyphConnectionPoint();
  ULONG_PTR cookie = 0;
  for (LoggingSink* sink : {&first, &second, &third}) ASSERT_TRUE(point->Advise(sink, &cookie));
  // With the second sink taking the event, the third must be missing from the log.
  second.takesMouse = true;

  EXPECT_TRUE(glyph->HandleMouseEvent(MouseDown, nullptr, LeftButton, 0, KcSPoint(1, 1)));
  EXPECT_EQ(log, (std::vector<std::string>{"first:mouse:g", "second:mouse:g"}));

  second.takesMouse = false;
  log.clear();
  // Nobody takes this one, so all three sinks are asked and the result is false.
  EXPECT_FALSE(glyph->HandleMouseEvent(MouseMove, nullptr, NoButton, 0, KcSPoint(1, 1)));
  EXPECT_EQ(log.size(), 3u);

  // A callback that takes the event keeps it from the sinks.
  log.clear();
  glyph->SetMouseEventCB([](KcGlyph*, KeMouseButton, bool shift, const KcSPoint&, KeMouseEvent) {
    g_callbackShift = shift ? 1 : 0;
    return 1;
  });
  // The flag 0x0004 reaches the callback as shift held, 0x0008 as shift not held. The second call
  // also shows that the state is worked out anew for each event.
  EXPECT_TRUE(glyph->HandleMouseEvent(MouseUp, nullptr, LeftButton, 0x0004, KcSPoint(1, 1)));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(g_callbackShift, 1);
  EXPECT_TRUE(glyph->HandleMouseEvent(MouseUp, nullptr, LeftButton, 0x0008, KcSPoint(1, 1)));
  EXPECT_EQ(g_callbackShift, 0);

  glyph->SetMouseEventCB(
      [](KcGlyph*, KeMouseButton, bool, const KcSPoint&, KeMouseEvent) { return 0; });
  EXPECT_FALSE(glyph->HandleMouseEvent(MouseUp, nullptr, LeftButton, 0, KcSPoint(1, 1)));
  // The callback had kept the earlier events from the sinks, so these three entries all come from
  // the event it has just passed on.
  EXPECT_EQ(log.size(), 3u);
  for (LoggingSink* sink : {&first, &second, &third}) {
    EXPECT_EQ(sink->Refs(), 0);
    point->Unadvise(reinterpret_cast<ULONG_PTR>(sink));
  }
}

// The sink gives up the creator's reference in the middle of the event. HandleMouseEvent has to
// hold one of its own until the sinks have been called, or the glyph would be deleted under it.
TEST(GlyphMouseEvents, GlyphOutlivesASinkThatDropsTheLastReference) {
  std::vector<std::string> log;
  bool destroyed = false;
  auto* glyph = new TreeGlyph("g");
  glyph->WatchDestruction(&destroyed);
  LoggingSink sink("sink", &log);
  ULONG_PTR cookie = 0;
  ASSERT_TRUE(glyph->GetGlyphConnectionPoint()->Advise(&sink, &cookie));
  sink.onMouse = [&] {
    glyph->Release();
    EXPECT_FALSE(destroyed);
  };
  glyph->HandleMouseEvent(MouseDown, nullptr, LeftButton, 0, KcSPoint(0, 0));
  EXPECT_TRUE(destroyed);
  // No Unadvise is needed: the glyph is gone, and the sink, still alive and advised, heard of the
  // destruction after the mouse event.
  EXPECT_EQ(log, (std::vector<std::string>{"sink:mouse:g", "sink:destroyed:g"}));
}

TEST(GlyphNotices, MovesAndVisibilityReachTheSinks) {
  std::vector<std::string> log;
  Held<TreeGlyph> root(new TreeGlyph("root"));
  // Add hands the new glyph's reference to the parent, so these plain pointers stay valid for as
  // long as root is held.
  TreeGlyph* child = root->Add(new TreeGlyph("child"));
  TreeGlyph* grandchild = child->Add(new TreeGlyph("grandchild"));
  LoggingSink rootSink("r", &log), childSink("c", &log), grandchildSink("gc", &log);
  ULONG_PTR cookie = 0;
  root->GetGlyphConnectionPoint()->Advise(&rootSink, &cookie);
  child->GetGlyphConnectionPoint()->Advise(&childSink, &cookie);
  grandchild->GetGlyphConnectionPoint()->Advise(&grandchildSink, &cookie);

  child->OnGlyphMoved();
  EXPECT_EQ(log, (std::vector<std::string>{"c:moved:child"}));

  // Everything under the glyph hears of it, the glyph itself does not.
  log.clear();
  // In each entry the name in brackets is the glyph whose visibility changed and the last name is
  // the glyph whose sink is told. The parent is told before its child.
  root->NotifyDescendantsOfVisibilityChange(false);
  EXPECT_EQ(log, (std::vector<std::string>{"c:visibility(root,hidden):child",
                                           "gc:visibility(root,hidden):grandchild"}));
  log.clear();
  child->NotifyDescendantsOfVisibilityChange(true);
  EXPECT_EQ(log, (std::vector<std::string>{"gc:visibility(child,shown):grandchild"}));

  root->GetGlyphConnectionPoint()->Unadvise(reinterpret_cast<ULONG_PTR>(&rootSink));
  child->GetGlyphConnectionPoint()->Unadvise(reinterpret_cast<ULONG_PTR>(&childSink));
  grandchild->GetGlyphConnectionPoint()->Unadvise(reinterpret_cast<ULONG_PTR>(&grandchildSink));
}

TEST(GlyphCallbackTraversal, VisitsParentsFirstAndStopsWhenTold) {
  Held<TreeGlyph> root(new TreeGlyph("root"));
  TreeGlyph* a = root->Add(new TreeGlyph("a"));
  a->Add(new TreeGlyph("a1"));
  root->Add(new TreeGlyph("b"));

  // A null callback visits nothing and gives false, the same result as a walk that was stopped.
  EXPECT_FALSE(root->Traverse(static_cast<KcGlyph::TraverseCB>(nullptr), nullptr));

  struct Walk {
    std::vector<std::string> seen;
    std::string stopAt;
  };
  // The walk's state travels through the untyped pointer that Traverse hands back on each call.
  // Returning false stops the walk, here just after the glyph named in stopAt has been recorded.
  auto record = [](KcGlyph* glyph, void* data) {
    auto* walk = static_cast<Walk*>(data);
    walk->seen.push_back(glyph->GetGlyphName().GetString());
    return walk->seen.back() != walk->stopAt;
  };
  Walk all;
  EXPECT_TRUE(root->Traverse(record, &all));
  EXPECT_EQ(all.seen, (std::vector<std::string>{"root", "a", "a1", "b"}));

  // The refusal at a1 must pass up through a to root, so b, the next child of root, is never seen.
  Walk stopped{{}, "a1"};
  EXPECT_FALSE(root->Traverse(record, &stopped));
  EXPECT_EQ(stopped.seen, (std::vector<std::string>{"root", "a", "a1"}));
}

}  // namespace
