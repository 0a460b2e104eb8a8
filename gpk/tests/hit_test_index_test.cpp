// The hit-test index against the plain walk of the display list: random
// scenes of boxes, ellipses, composites and links, with hidden, ignored and
// unselectable objects, are changed step by step (objects added, removed,
// moved, resized, shown and hidden, links attached, the view zoomed and
// scrolled, drawn in full, in part or not at all) and after every step both
// must answer the same glyph and the same chain at every point tried, and
// select the same glyphs in the same order for every rubber band tried.
// A crowded scene checks area selection while world boxes change in place.
// Scenes deep enough for several levels of the tree check that the index
// rules objects out (it looks at few of them), that scrolling and zooming
// move its queries instead of building it again, that another canvas's
// drawing leaves it alone, and that a composite of thousands of children is
// searched through an index of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/hit_test_index.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Ref;
using gpk_test::TestBox;

constexpr LONG kSize = 240;

// A box that can be resized in place.
class SizedBox : public TestBox {
 public:
  using TestBox::TestBox;
  void Resize(double dx, double dy) {
    const KcWBox box = WorldBox();
    ChangeWorldBox() = KcWBox(box.left(), box.lower(), box.right() + dx, box.upper() + dy);
  }
  // Any box at all: turned inside out, far away, not a number.
  void Place(const KcWBox& box) { ChangeWorldBox() = box; }
};

std::vector<KcGlyph*> Chain(const TRefPtrList<KcGlyph>& chain) {
  std::vector<KcGlyph*> glyphs;
  for (POSITION position = chain.GetHeadPosition(); position != nullptr;)
    glyphs.push_back(chain.GetNext(position));
  return glyphs;
}

class RandomScene {
 public:
  explicit RandomScene(unsigned seed) : m_random(seed), m_canvas(gpk_test::MakeTestCanvas(kSize, kSize)) {
    const int objects = Uniform(20, 80);
    for (int i = 0; i < objects; ++i) AddRandomObject();
    for (int i = Uniform(0, 6); i > 0; --i) AttachRandomLink();
    DrawAll();
  }
  ~RandomScene() {
    for (SizedBox* box : m_sized) box->Release();
  }

  // Every point of a coarse grid over and beside the view, plus random ones:
  // the index and the walk answer the same glyph and chain.
  void ExpectSameAnswers(const std::string& step) {
    std::vector<KcSPoint> points;
    for (LONG y = -20; y <= kSize + 20; y += 23)
      for (LONG x = -20; x <= kSize + 20; x += 23) points.emplace_back(x, y);
    for (int i = 0; i < 60; ++i) points.emplace_back(Uniform(-30, kSize + 30), Uniform(-30, kSize + 30));
    int hits = 0;
    for (const KcSPoint& point : points) {
      TRefPtrList<KcGlyph> indexed;
      TRefPtrList<KcGlyph> walked;
      KcGlyph* byIndex = m_canvas->GetGlyph(point, &indexed);
      KcGlyph* byWalk = m_canvas->GetGlyphByWalk(point, &walked);
      ASSERT_EQ(byIndex, byWalk) << step << " at " << point.x << "," << point.y;
      ASSERT_EQ(Chain(indexed), Chain(walked)) << step << " at " << point.x << "," << point.y;
      hits += byIndex != nullptr ? 1 : 0;
    }
    m_hits += hits;
    m_points += static_cast<int>(points.size());
    ExpectSameSelections(step);
  }

  // Rubber bands of every size, dragged either way, inside, across and
  // beyond the view, and a single point: the index and the walk select the
  // same glyphs in the same order.
  void ExpectSameSelections(const std::string& step) {
    for (int i = 0; i < 16; ++i) {
      const KcSPoint start(Uniform(-40, kSize + 40), Uniform(-40, kSize + 40));
      const KcSPoint end = i == 0 ? start
                                  : KcSPoint(start.x + Uniform(-kSize, kSize),
                                             start.y + Uniform(-kSize, kSize));
      TRefPtrList<KcGlyph> indexed;
      TRefPtrList<KcGlyph> walked;
      m_canvas->GetGlyphsWithinBoundary(start, end, &indexed);
      m_canvas->GetGlyphsWithinBoundaryByWalk(start, end, &walked);
      ASSERT_EQ(Chain(indexed), Chain(walked))
          << step << " band " << start.x << "," << start.y << " to " << end.x << "," << end.y;
      m_selected += indexed.IsEmpty() ? 0 : 1;
      ++m_bands;
    }
  }

  // One random change of the scene, named for the failure message.
  std::string Change() {
    switch (Uniform(0, 11)) {
      case 0:
        AddRandomObject();
        return "add";
      case 1: {
        if (m_top.empty()) return "none";
        const size_t index = static_cast<size_t>(Uniform(0, static_cast<int>(m_top.size()) - 1));
        m_canvas->RemoveObj(m_top[index]);
        m_top.erase(m_top.begin() + static_cast<std::ptrdiff_t>(index));
        return "remove";
      }
      case 2: {
        KcGraphicObj* object = AnyObject();
        if (object == nullptr) return "none";
        const KcWPoint offset(Uniform(-40, 40), Uniform(-40, 40));
        object->Move(&offset);
        return "move";
      }
      case 3: {
        if (m_sized.empty()) return "none";
        m_sized[static_cast<size_t>(Uniform(0, static_cast<int>(m_sized.size()) - 1))]->Resize(
            Uniform(-10, 30), Uniform(-10, 30));
        return "resize";
      }
      case 4: {
        KcGraphicObj* object = AnyObject();
        if (object == nullptr) return "none";
        object->SetVisible(!object->Visible(), Uniform(0, 1) == 1);
        return "show or hide";
      }
      case 5: {
        KcGraphicObj* object = AnyObject();
        if (object == nullptr) return "none";
        object->SetIgnore(!object->Ignore(), false);
        return "ignore";
      }
      case 6:
        AttachRandomLink();
        return "link";
      case 7:
        m_canvas->set_transforms(0.5 + Uniform(0, 30) / 10.0, 0.5 + Uniform(0, 30) / 10.0);
        return "zoom";
      case 8: {
        const KcWPoint viewpoint(Uniform(-60, 60), kSize + Uniform(-60, 60));
        m_canvas->SetKorscopepoint(&viewpoint);
        return "scroll";
      }
      case 9:
        DrawPart();
        return "draw part";
      default:
        DrawAll();
        return "draw";
    }
  }

  int Hits() const { return m_hits; }
  int Points() const { return m_points; }
  int Selected() const { return m_selected; }
  int Bands() const { return m_bands; }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

  SizedBox* MakeBox() {
    const double x = Uniform(-20, kSize);
    const double y = Uniform(-20, kSize);
    auto* box = new SizedBox(m_canvas, KcWBox(x, y, x + Uniform(1, 60), y + Uniform(1, 60)),
                             Uniform(0, 2) == 0 ? TestBox::Ellipse : TestBox::Rectangle);
    box->SetGlyphName(("box" + std::to_string(m_named++)).c_str());
    const int flags = Uniform(0, 9);
    if (flags == 0) box->SetVisible(false, false);
    if (flags == 1) box->SetIgnore(true, false);
    if (flags == 2) box->SetSelectable(false, false);
    // Held here too, so that a box removed from the canvas can still be resized.
    box->AddRef();
    m_sized.push_back(box);
    return box;
  }

  void AddRandomObject() {
    KcGraphicObj* object;
    if (Uniform(0, 4) == 0) {
      auto* children = new KcGraphicObjDLP;
      for (int i = Uniform(1, 4); i > 0; --i) {
        SizedBox* child = MakeBox();
        children->AddTail(child);
        child->Release();
      }
      object = new KcCompositeObj(m_canvas, children);
      object->SetGlyphName(("group" + std::to_string(m_named++)).c_str());
      if (Uniform(0, 3) == 0) object->SetSelectable(false, false);
    } else {
      object = MakeBox();
    }
    m_canvas->AddObj(object);
    m_top.push_back(object);
    object->Release();
  }

  void AttachRandomLink() {
    KcGraphicObj* from = AnyObject();
    KcGraphicObj* to = AnyObject();
    if (from == nullptr || to == nullptr || from == to) return;
    Ref<KcLinkObj> link = gpk_test::MakeLink(from, to);
    link->SetGlyphName(("link" + std::to_string(m_named++)).c_str());
    m_canvas->AddLink(link);
  }

  KcGraphicObj* AnyObject() {
    if (m_top.empty()) return nullptr;
    return m_top[static_cast<size_t>(Uniform(0, static_cast<int>(m_top.size()) - 1))];
  }

  void DrawAll() {
    m_canvas->UpdateAllCompositeBoxes(nullptr);
    m_surface.Fill(RGB(255, 255, 255));
    m_canvas->Draw(&m_surface.dc());
  }

  // Draws only what overlaps a random part of the view, as a window repaints.
  void DrawPart() {
    const LONG left = Uniform(0, kSize - 20);
    const LONG top = Uniform(0, kSize - 20);
    KcWBox world;
    m_canvas->Convert(KcSBox(left, top, left + Uniform(5, 120), top + Uniform(5, 120)), world);
    KcDrawContext context(m_canvas, &m_surface.dc());
    context.SetInvalidRect(&world);
    m_canvas->DrawAll(&context);
  }

  std::mt19937 m_random;
  Ref<KcGraphicCanvas> m_canvas;
  gpk_test::DrawingSurface m_surface{kSize, kSize};
  // The top-level objects (held by the canvas) and every box made (held here).
  std::vector<KcGraphicObj*> m_top;
  std::vector<SizedBox*> m_sized;
  int m_named = 0;
  int m_hits = 0;
  int m_points = 0;
  int m_selected = 0;
  int m_bands = 0;
};

TEST(HitTestIndex, AnswersAsThePlainWalkThroughRandomChanges) {
  int hits = 0;
  int points = 0;
  int selected = 0;
  int bands = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomScene scene(seed);
    scene.ExpectSameAnswers("drawn");
    for (int step = 0; step < 20 && !testing::Test::HasFatalFailure(); ++step)
      scene.ExpectSameAnswers(scene.Change());
    if (testing::Test::HasFatalFailure()) return;
    hits += scene.Hits();
    points += scene.Points();
    selected += scene.Selected();
    bands += scene.Bands();
  }
  // The scenes are dense enough that many answers are real hits, and many
  // bands select something.
  EXPECT_GT(hits, points / 4);
  EXPECT_GT(selected, bands / 4);
}

// Area selection in a crowded scene, whose tree has several levels: world
// boxes are changed in place (resized, moved, turned inside out, sent far
// away or made not a number, shown and hidden) between rubber bands, with no
// drawing in between, and the index must select what the walk selects.
TEST(HitTestIndex, AreaSelectionFollowsWorldBoxesChangedInPlace) {
  std::mt19937 random(7);
  auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(kSize, kSize);
  std::vector<SizedBox*> boxes;
  for (int i = 0; i < 3000; ++i) {
    const double x = uniform(-20, kSize);
    const double y = uniform(-20, kSize);
    auto* box = new SizedBox(canvas, KcWBox(x, y, x + uniform(1, 12), y + uniform(1, 12)), TestBox::Rectangle);
    box->SetGlyphName(("box" + std::to_string(i)).c_str());
    if (uniform(0, 9) == 0) box->SetVisible(false, false);
    canvas->AddObj(box);
    boxes.push_back(box);
    box->Release();
  }
  int selected = 0;
  for (int step = 0; step < 120; ++step) {
    SizedBox* box = boxes[static_cast<size_t>(uniform(0, static_cast<int>(boxes.size()) - 1))];
    const KcWBox old = box->get_bbox();
    std::string change;
    switch (uniform(0, 6)) {
      case 0:
        box->Resize(uniform(-10, 40), uniform(-10, 40));
        change = "resize";
        break;
      case 1: {
        const KcWPoint offset(uniform(-100, 100), uniform(-100, 100));
        box->Move(&offset);
        change = "move";
        break;
      }
      case 2:
        box->Place(KcWBox(old.right(), old.upper(), old.left(), old.lower()));
        change = "inside out";
        break;
      case 3:
        box->Place(KcWBox(1e15, -1e15, 1e15 + 5, -1e15 + 5));
        change = "far away";
        break;
      case 4:
        box->Place(KcWBox(std::nan(""), old.lower(), old.right(), old.upper()));
        change = "not a number";
        break;
      case 5:
        box->SetVisible(!box->Visible(), false);
        change = "show or hide";
        break;
      default:
        box->Place(KcWBox(-1e300, -1e300, 1e300, 1e300));
        change = "everywhere";
        break;
    }
    for (int band = 0; band < 6; ++band) {
      const KcSPoint start(uniform(-40, kSize + 40), uniform(-40, kSize + 40));
      const KcSPoint end(start.x + uniform(-kSize / 2, kSize / 2), start.y + uniform(-kSize / 2, kSize / 2));
      TRefPtrList<KcGlyph> indexed;
      TRefPtrList<KcGlyph> walked;
      canvas->GetGlyphsWithinBoundary(start, end, &indexed);
      canvas->GetGlyphsWithinBoundaryByWalk(start, end, &walked);
      ASSERT_EQ(Chain(indexed), Chain(walked)) << "step " << step << " " << change << " band " << start.x << ","
                                               << start.y << " to " << end.x << "," << end.y;
      selected += indexed.IsEmpty() ? 0 : 1;
    }
  }
  EXPECT_GT(selected, 300);
}

// A scene of small boxes spread over a large view: thousands of objects, so
// that the point tree has several levels; or the same boxes as the children
// of one composite (as the design view shows a level's nodes), some of them
// hidden, ignored or not selectable.
class DeepScene {
 public:
  static constexpr LONG kWidth = 1200;
  static constexpr LONG kHeight = 900;

  explicit DeepScene(int count, unsigned seed = 11, bool grouped = false)
      : m_random(seed), m_canvas(gpk_test::MakeTestCanvas(kWidth, kHeight)) {
    auto* children = grouped ? new KcGraphicObjDLP : nullptr;
    for (int i = 0; i < count; ++i) {
      const double x = Uniform(0, kWidth - 20);
      const double y = Uniform(0, kHeight - 20);
      auto* box = new TestBox(m_canvas, KcWBox(x, y, x + Uniform(2, 18), y + Uniform(2, 18)),
                              i % 3 == 0 ? TestBox::Ellipse : TestBox::Rectangle);
      if (children == nullptr) {
        m_canvas->AddObj(box);
      } else {
        box->SetGlyphName(("box" + std::to_string(i)).c_str());
        const int flags = Uniform(0, 19);
        if (flags == 0) box->SetVisible(false, false);
        if (flags == 1) box->SetIgnore(true, false);
        if (flags == 2) box->SetSelectable(false, false);
        children->AddTail(box);
      }
      box->Release();
    }
    if (children != nullptr) {
      m_group = new KcCompositeObj(m_canvas, children);
      m_canvas->AddObj(m_group);
      m_group->Release();
    }
    Draw();
    m_count = count;
  }

  KcGraphicCanvas* canvas() const { return m_canvas; }
  KcCompositeObj* group() const { return m_group; }
  const KcHitTestIndex& index() const { return *m_canvas->GetHitTestIndex(); }
  // How many objects the last hit test looked at: the group's children when
  // the scene is grouped.
  size_t LastExamined() const {
    if (m_group == nullptr) return index().LastExamined();
    const KcChildHitTestIndexes* children = m_canvas->GetChildHitTestIndexes();
    return children != nullptr ? children->LastExamined() : static_cast<size_t>(m_count);
  }

  void Draw() {
    m_surface.Fill(RGB(255, 255, 255));
    m_canvas->Draw(&m_surface.dc());
  }
  void Scroll(double dx, double dy) {
    KcWPoint viewpoint = m_canvas->GetKorscopepoint();
    viewpoint.x += dx / m_canvas->get_x_transform();
    viewpoint.y -= dy / m_canvas->get_y_transform();
    m_canvas->SetKorscopepoint(&viewpoint);
  }
  // Draws only a strip of the view, as a window repaints what a scroll
  // uncovered.
  void DrawStrip(LONG top, LONG height) {
    KcWBox world;
    m_canvas->Convert(KcSBox(0, top, kWidth, top + height), world);
    KcDrawContext context(m_canvas, &m_surface.dc());
    context.SetInvalidRect(&world);
    m_canvas->DrawAll(&context);
  }

  // Hit tests at random points, each answered as the walk answers; the mean
  // number of objects the index looked at.
  double ExpectSameAnswers(const std::string& step, int points = 150) {
    size_t examined = 0;
    for (int i = 0; i < points; ++i) {
      const KcSPoint point(Uniform(0, kWidth), Uniform(0, kHeight));
      TRefPtrList<KcGlyph> indexed;
      TRefPtrList<KcGlyph> walked;
      KcGlyph* byIndex = m_canvas->GetGlyph(point, &indexed);
      examined += LastExamined();
      KcGlyph* byWalk = m_canvas->GetGlyphByWalk(point, &walked);
      EXPECT_EQ(byIndex, byWalk) << step << " at " << point.x << "," << point.y;
      EXPECT_EQ(Chain(indexed), Chain(walked)) << step << " at " << point.x << "," << point.y;
      if (testing::Test::HasFailure()) break;
    }
    return static_cast<double>(examined) / points;
  }

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
  int Count() const { return m_count; }

 private:
  std::mt19937 m_random;
  Ref<KcGraphicCanvas> m_canvas;
  KcCompositeObj* m_group = nullptr;
  gpk_test::DrawingSurface m_surface{kWidth, kHeight};
  int m_count = 0;
};

// A changed scene is answered by the walk until it holds still for one hit
// test; then the tree is built, and each hit test looks at a few objects.
TEST(HitTestIndex, RulesOutMostObjectsOnceTheSceneHoldsStill) {
  DeepScene scene(4000);
  const KcSPoint point(600, 450);
  scene.canvas()->GetGlyph(point);
  EXPECT_EQ(scene.index().LastExamined(), 4000u) << "a new index walks";
  EXPECT_EQ(scene.index().Builds(), 0u);
  scene.canvas()->GetGlyph(point);
  EXPECT_EQ(scene.index().Builds(), 1u) << "nothing changed since: built";
  const double examined = scene.ExpectSameAnswers("built");
  EXPECT_LT(examined, 40.0) << "of 4000 objects";
  EXPECT_EQ(scene.index().Builds(), 1u);

  // A new object makes it walk again, then build once more.
  auto* added = new TestBox(scene.canvas(), KcWBox(10, 10, 30, 30));
  scene.canvas()->AddObj(added);
  added->Release();
  scene.Draw();
  scene.canvas()->GetGlyph(point);
  EXPECT_EQ(scene.index().LastExamined(), 4001u);
  scene.canvas()->GetGlyph(point);
  EXPECT_EQ(scene.index().Builds(), 2u);
  EXPECT_LT(scene.ExpectSameAnswers("built again"), 40.0);
}

// Scrolling and zooming move every box alike: the index maps its queries
// instead of building its tree again, whether the whole view is drawn again
// or only the strip a scroll uncovered.
TEST(HitTestIndex, FollowsScrollsAndZoomsWithoutBuildingAgain) {
  DeepScene scene(3000);
  const KcSPoint point(100, 100);
  scene.canvas()->GetGlyph(point);
  scene.canvas()->GetGlyph(point);
  ASSERT_EQ(scene.index().Builds(), 1u);
  for (int step = 0; step < 12 && !testing::Test::HasFailure(); ++step) {
    std::string what;
    switch (step % 4) {
      case 0:
        scene.Scroll(1, 0);
        scene.Draw();
        what = "scrolled by a unit";
        break;
      case 1:
        scene.Scroll(-37, 23);
        scene.Draw();
        what = "scrolled";
        break;
      case 2:
        scene.canvas()->set_transforms(step % 8 == 2 ? 1.25 : 0.8, step % 8 == 2 ? 1.25 : 0.8);
        scene.Draw();
        what = "zoomed";
        break;
      default:
        // Half the boxes set under the new transform, half under the old.
        scene.Scroll(0, 5);
        scene.DrawStrip(0, DeepScene::kHeight / 2);
        what = "scrolled, half drawn";
        break;
    }
    const double examined = scene.ExpectSameAnswers(what);
    EXPECT_LT(examined, 60.0) << what;
    EXPECT_EQ(scene.index().Builds(), 1u) << what;
  }
}

// A composite of thousands of children (a level's nodes in the design
// view) is searched through an index of its own list once the scene holds
// still, answering as the walk of every child does; a change of the list
// (a child taken out, one added) makes it walk until it holds still again,
// and scrolls and zooms are followed.
TEST(HitTestIndex, ALongChildListIsSearchedThroughAnIndexOfItsOwn) {
  DeepScene scene(2000, 5, true);
  const KcSPoint point(600, 450);
  scene.canvas()->GetGlyph(point);
  EXPECT_EQ(scene.LastExamined(), 2000u) << "a new index walks";
  const double examined = scene.ExpectSameAnswers("built", 80);
  EXPECT_LT(examined, 40.0) << "of 2000 children";

  KcGraphicObjDLP* children = scene.group()->GetObjects();
  children->Remove(children->GetHead());
  auto* added = new TestBox(scene.canvas(), KcWBox(590, 440, 610, 460));
  children->AddTail(added);
  added->Release();
  scene.Draw();
  scene.canvas()->GetGlyph(point);
  EXPECT_EQ(scene.LastExamined(), 2000u) << "a changed list is walked";
  EXPECT_LT(scene.ExpectSameAnswers("changed", 80), 40.0);
  EXPECT_EQ(scene.canvas()->GetGlyph(point), added);

  scene.canvas()->set_transforms(1.5, 1.5);
  scene.Draw();
  EXPECT_LT(scene.ExpectSameAnswers("zoomed", 80), 60.0);
  scene.Scroll(-40, 25);
  scene.DrawStrip(0, DeepScene::kHeight / 2);
  EXPECT_LT(scene.ExpectSameAnswers("scrolled, half drawn", 80), 60.0);
}

// Each canvas has an index of its own: another canvas drawing, or changing
// its objects, neither stales this one nor makes it look at more objects.
TEST(HitTestIndex, AnotherCanvasLeavesTheIndexAlone) {
  DeepScene big(3000);
  DeepScene small(10);
  const KcSPoint point(300, 300);
  big.canvas()->GetGlyph(point);
  big.canvas()->GetGlyph(point);
  ASSERT_EQ(big.index().Builds(), 1u);
  for (int round = 0; round < 5; ++round) {
    small.Draw();
    auto* box = new TestBox(small.canvas(), KcWBox(round, round, round + 5, round + 5));
    small.canvas()->AddObj(box);
    box->Release();
    EXPECT_LT(big.ExpectSameAnswers("the other canvas changed", 40), 40.0);
  }
  EXPECT_EQ(big.index().Builds(), 1u);
}

}  // namespace
