/*
 * Checks the trees of screen and world boxes against a plain scan of the same boxes. Seeded
 * generators supply repeatable boxes, the tests insert and remove them, and the two agreement
 * helpers then run a fixed series of queries through both the tree and the scan. The trees report
 * through a callback with a context pointer, which Found uses to gather the boxes and, if asked,
 * to have them removed during the walk. No order of reports is assumed, so both sides are sorted
 * before they are compared, which still counts duplicates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gpk/canvas/box_trees.h"
#include "platform/kernel/crt.h"

namespace KORVANE_FILE_NAMESPACE {

// Collects what a search reports; answers -1 (remove) when asked to.
template <class Box>
struct Found {
  std::vector<Box> boxes;
  bool removeEach = false;

  // Static, so that it can serve as a plain callback. The cast is unchecked: the context must be a
  // Found for the same box type. The box is copied before the answer can have it removed.
  static int Collect(const Box* box, void* context) {
    auto* found = static_cast<Found*>(context);
    found->boxes.push_back(*box);
    return found->removeEach ? -1 : 0;
  }
};

// Compares the coordinates one after another. Equal boxes are not less than each other either way,
// as std::sort requires.
bool ScreenOrder(const KcSBox& a, const KcSBox& b) {
  for (int i = 0; i < 4; ++i)
    if (a[i] != b[i]) return a[i] < b[i];
  return false;
}

bool WorldOrder(const KcWBox& a, const KcWBox& b) {
  for (int i = 0; i < 4; ++i)
    if (a[i] != b[i]) return a[i] < b[i];
  return false;
}

// Corners fall in 0 to 199 and sides are 0 to 29 long, so boxes without width or height occur too.
// The same seed gives the same boxes.
std::vector<KcSBox> RandomScreenBoxes(int count, unsigned seed) {
  korvane::CrtRandom random(seed);
  std::vector<KcSBox> boxes;
  for (int i = 0; i < count; ++i) {
    const LONG x = random.Next() % 200, y = random.Next() % 200;
    boxes.emplace_back(x, y, x + random.Next() % 30, y + random.Next() % 30);
  }
  return boxes;
}

std::vector<KcWBox> RandomWorldBoxes(int count, unsigned seed) {
  std::vector<KcWBox> boxes;
  // Halving is exact in a double, so edges that touch as screen boxes still touch as world boxes.
  for (const KcSBox& s : RandomScreenBoxes(count, seed))
    boxes.emplace_back(s.left() * 0.5, s.top() * 0.5, s.right() * 0.5, s.bottom() * 0.5);
  return boxes;
}

// Every search of the tree agrees with a brute-force scan of the boxes, for
// a grid of query boxes and points.
void ExpectScreenTreeAgrees(KcSBoxTree& tree, const std::vector<KcSBox>& stored) {
  korvane::CrtRandom random(7);
  for (int q = 0; q < 60; ++q) {
    // Query corners run from -10 to 209, so some queries start outside the area where stored boxes
    // begin.
    const LONG x = random.Next() % 220 - 10, y = random.Next() % 220 - 10;
    const KcSBox query(x, y, x + random.Next() % 60, y + random.Next() % 60);
    std::vector<KcSBox> overlapping, inside;
    // The scan relies on the box's own Overlaps and Contains, so what is tested is which boxes the
    // tree finds, not the geometry of a single pair.
    for (const KcSBox& box : stored) {
      if (query.Overlaps(&box)) overlapping.push_back(box);
      if (query.Contains(&box)) inside.push_back(box);
    }
    Found<KcSBox> byOverlap, byContainment;
    tree.Overlaps(&query, Found<KcSBox>::Collect, &byOverlap);
    tree.Contains(&query, Found<KcSBox>::Collect, &byContainment);
    for (auto* list : {&overlapping, &inside, &byOverlap.boxes, &byContainment.boxes})
      std::sort(list->begin(), list->end(), ScreenOrder);
    EXPECT_EQ(byOverlap.boxes, overlapping);
    EXPECT_EQ(byContainment.boxes, inside);

    // The query's first corner serves again as a point, to try the search overload that takes one.
    const KcSPoint point(x, y);
    std::vector<KcSBox> holding;
    for (const KcSBox& box : stored)
      if (box.Contains(&point)) holding.push_back(box);
    Found<KcSBox> byPoint;
    tree.Overlaps(&point, Found<KcSBox>::Collect, &byPoint);
    std::sort(holding.begin(), holding.end(), ScreenOrder);
    std::sort(byPoint.boxes.begin(), byPoint.boxes.end(), ScreenOrder);
    EXPECT_EQ(byPoint.boxes, holding);
  }
}

// The same comparison for world boxes, with coordinates in steps of one half and without the point
// search.
void ExpectWorldTreeAgrees(KcWBoxTree& tree, const std::vector<KcWBox>& stored) {
  korvane::CrtRandom random(11);
  for (int q = 0; q < 60; ++q) {
    const double x = random.Next() % 220 * 0.5 - 5, y = random.Next() % 220 * 0.5 - 5;
    const KcWBox query(x, y, x + random.Next() % 60 * 0.5, y + random.Next() % 60 * 0.5);
    std::vector<KcWBox> overlapping, inside;
    for (const KcWBox& box : stored) {
      if (query.Overlaps(&box)) overlapping.push_back(box);
      if (query.Contains(&box)) inside.push_back(box);
    }
    Found<KcWBox> byOverlap, byContainment;
    tree.Overlaps(&query, Found<KcWBox>::Collect, &byOverlap);
    tree.Contains(&query, Found<KcWBox>::Collect, &byContainment);
    for (auto* list : {&overlapping, &inside, &byOverlap.boxes, &byContainment.boxes})
      std::sort(list->begin(), list->end(), WorldOrder);
    EXPECT_EQ(byOverlap.boxes, overlapping);
    EXPECT_EQ(byContainment.boxes, inside);
  }
}

TEST(BoxTree, SearchesAgreeWithBruteForceAfterRandomInserts) {
  const std::vector<KcSBox> boxes = RandomScreenBoxes(400, 1);
  KcSBoxTree tree;
  for (const KcSBox& box : boxes) tree.Insert(&box);
  ExpectScreenTreeAgrees(tree, boxes);

  const std::vector<KcWBox> worldBoxes = RandomWorldBoxes(400, 2);
  KcWBoxTree worldTree;
  for (const KcWBox& box : worldBoxes) worldTree.Insert(&box);
  ExpectWorldTreeAgrees(worldTree, worldBoxes);
}

TEST(BoxTree, SearchesAgreeWithBruteForceAfterSortedInserts) {
  std::vector<KcSBox> boxes = RandomScreenBoxes(400, 3);
  // Sorted input would make a tree without balancing grow down one side, so it strains the
  // structure more than random input does.
  std::sort(boxes.begin(), boxes.end(), ScreenOrder);
  KcSBoxTree tree;
  for (const KcSBox& box : boxes) tree.Insert(&box);
  ExpectScreenTreeAgrees(tree, boxes);

  std::vector<KcWBox> worldBoxes = RandomWorldBoxes(400, 4);
  std::sort(worldBoxes.begin(), worldBoxes.end(), WorldOrder);
  // Descending order leans the world tree the opposite way.
  std::reverse(worldBoxes.begin(), worldBoxes.end());
  KcWBoxTree worldTree;
  for (const KcWBox& box : worldBoxes) worldTree.Insert(&box);
  ExpectWorldTreeAgrees(worldTree, worldBoxes);
}

TEST(BoxTree, RemovalsKeepEverySearchRight) {
  std::vector<KcSBox> boxes = RandomScreenBoxes(300, 5);
  KcSBoxTree tree;
  for (const KcSBox& box : boxes) tree.Insert(&box);
  // Remove every third box by value, whatever level its node sits on.
  std::vector<KcSBox> kept;
  // This takes out 100 of the 300 boxes. Where two boxes are equal it does not matter which node
  // goes, because the comparison is by value and by number.
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (i % 3 == 0)
      tree.Remove(&boxes[i]);
    else
      kept.push_back(boxes[i]);
  }
  // Removing a box that is not there changes nothing.
  const KcSBox absent(-50, -50, -40, -40);
  // Generated boxes have no negative coordinates, so this one cannot match any of them.
  tree.Remove(&absent);
  ExpectScreenTreeAgrees(tree, kept);
}

TEST(BoxTree, CallbackRemovalsTakeEffectAtOnce) {
  const std::vector<KcWBox> boxes = RandomWorldBoxes(300, 6);
  KcWBoxTree tree;
  for (const KcWBox& box : boxes) tree.Insert(&box);
  // Take out every box overlapping a query during the search itself.
  const KcWBox query(20, 20, 60, 60);
  Found<KcWBox> removed;
  removed.removeEach = true;
  tree.Overlaps(&query, Found<KcWBox>::Collect, &removed);
  std::vector<KcWBox> kept;
  for (const KcWBox& box : boxes)
    if (!query.Overlaps(&box)) kept.push_back(box);
  // A removal in the middle of a search may neither skip an overlapping box nor report one twice.
  // The sizes would differ in both cases.
  EXPECT_EQ(removed.boxes.size(), boxes.size() - kept.size());
  ExpectWorldTreeAgrees(tree, kept);

  Found<KcWBox> all;
  // Removing during a full walk has to empty the tree, which the second walk confirms.
  all.removeEach = true;
  tree.VisitAll(Found<KcWBox>::Collect, &all);
  EXPECT_EQ(all.boxes.size(), kept.size());
  Found<KcWBox> none;
  tree.VisitAll(Found<KcWBox>::Collect, &none);
  EXPECT_TRUE(none.boxes.empty());
}

TEST(BoxTree, DuplicatesEdgesAndCorners) {
  KcSBoxTree tree;
  const KcSBox box(0, 0, 10, 10);
  tree.Insert(&box);
  // The tree does not merge equal boxes: both copies are stored and both are reported.
  tree.Insert(&box);
  Found<KcSBox> matches;
  tree.Matches(&box, Found<KcSBox>::Collect, &matches);
  EXPECT_EQ(matches.boxes.size(), 2u);

  // This box shares just the edge at x = 10 with the stored ones, and a shared edge counts as
  // overlap.
  const KcSBox touching(10, 3, 20, 4);
  Found<KcSBox> byEdge;
  tree.Overlaps(&touching, Found<KcSBox>::Collect, &byEdge);
  EXPECT_EQ(byEdge.boxes.size(), 2u);

  // The far corner belongs to the box as well.
  const KcSPoint corner(10, 10);
  Found<KcSBox> byCorner;
  tree.Overlaps(&corner, Found<KcSBox>::Collect, &byCorner);
  EXPECT_EQ(byCorner.boxes.size(), 2u);

  // One call removes one of the two equal boxes, not both.
  tree.Remove(&box);
  Found<KcSBox> left;
  tree.Matches(&box, Found<KcSBox>::Collect, &left);
  EXPECT_EQ(left.boxes.size(), 1u);
}

TEST(BoxTree, WorldMatchesAndRemovesWithinTheTolerance) {
  KcWBoxTree tree;
  const KcWBox stored(1, 1, 2, 2);
  tree.Insert(&stored);
  // The factor is four representable steps above 1, so the first and last coordinates of the query
  // differ from the stored ones in their final bits. An exact comparison would find nothing.
  const double nudge = 1 + 0x1p-50;
  const KcWBox query(1 * nudge, 1, 2, 2 * nudge);
  Found<KcWBox> matches;
  tree.Matches(&query, Found<KcWBox>::Collect, &matches);
  EXPECT_EQ(matches.boxes.size(), 1u);
  // Removal has to accept the same small difference as the search, or a box that was matched could
  // not be taken out.
  tree.Remove(&query);
  Found<KcWBox> left;
  tree.VisitAll(Found<KcWBox>::Collect, &left);
  EXPECT_TRUE(left.boxes.empty());
}

}  // namespace
