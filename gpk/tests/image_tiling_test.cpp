// Where a fill image goes in a box: anchor positions and tile placements.
#include "gpk/canvas/image_tiling.h"

#include <gtest/gtest.h>

#include <climits>

#include "gpk/objects/brush_obj.h"

namespace KORVANE_FILE_NAMESPACE {

const KcSBox kBox(10, 20, 110, 80);  // 100 x 60, centre (60, 50)
const CRect kEverything(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);

TEST(ImageTiling, AnchorsThePictureInTheBox) {
  const struct {
    int anchor;
    CPoint position;
  } cases[] = {
      {AnchorLowerLeft, {10, 50}},  {AnchorLowerCenter, {45, 50}},
      {AnchorLowerRight, {80, 50}}, {AnchorCenterLeft, {10, 35}},
      {AnchorCenter, {45, 35}},     {AnchorCenterRight, {80, 35}},
      {AnchorUpperLeft, {10, 20}},  {AnchorUpperCenter, {45, 20}},
      {AnchorUpperRight, {80, 20}}, {9, {0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KcImageTiling(kBox, CSize(30, 30), c.anchor).GetAnchorPosition(), c.position)
        << c.anchor;
  EXPECT_EQ(KcImageTiling(kBox, CSize(0, 30), AnchorCenter).GetAnchorPosition(), CPoint(0, 0));
  EXPECT_EQ(KcImageTiling(KcSBox(5, 5, 5, 40), CSize(8, 8), AnchorCenter).GetAnchorPosition(),
            CPoint(0, 0));
}

TEST(ImageTiling, PlacesTheTilesThatMeetTheBox) {
  const struct {
    int tiling;
    int anchor;
    std::vector<CPoint> tiles;
  } cases[] = {
      // A row through the centred picture at (45, 35): from 15 (its tile
      // reaches into the box) to 75.
      {TileRepeatX, AnchorCenter, {{-15, 35}, {15, 35}, {45, 35}, {75, 35}, {105, 35}}},
      {TileRepeatY, AnchorUpperLeft, {{10, 20}, {10, 50}}},
      {TileRepeat,
       AnchorUpperLeft,
       {{10, 20}, {40, 20}, {70, 20}, {100, 20}, {10, 50}, {40, 50}, {70, 50}, {100, 50}}},
  };
  for (const auto& c : cases) {
    KcCPointArray tiles;
    ASSERT_TRUE(KcImageTiling(kBox, CSize(30, 30), c.anchor)
                    .GetTilePlacements(c.tiling, kEverything, tiles));
    ASSERT_EQ(tiles.GetSize(), static_cast<INT_PTR>(c.tiles.size())) << c.tiling;
    for (size_t i = 0; i < c.tiles.size(); ++i)
      EXPECT_EQ(tiles[i], c.tiles[i]) << c.tiling << " " << i;
  }
  KcCPointArray tiles;
  EXPECT_FALSE(KcImageTiling(kBox, CSize(30, 30), AnchorCenter)
                   .GetTilePlacements(TileNoRepeat, kEverything, tiles));
  EXPECT_FALSE(KcImageTiling(kBox, CSize(0, 0), AnchorCenter)
                   .GetTilePlacements(TileRepeat, kEverything, tiles));
}

TEST(ImageTiling, PlacesOnlyVisibleTilesOfAHugeBox) {
  // A box blown up far beyond the screen, tiled with a small picture: only
  // the tiles on the visible 200 x 100 pixels are placed.
  const KcSBox huge(-1000000000, -1000000000, 1000000000, 1000000000);
  KcCPointArray tiles;
  ASSERT_TRUE(KcImageTiling(huge, CSize(16, 16), AnchorCenter)
                  .GetTilePlacements(TileRepeat, CRect(0, 0, 200, 100), tiles));
  EXPECT_EQ(tiles.GetSize(), 13 * 7);  // from x = -8 and y = -8, 16 apart
  for (INT_PTR i = 0; i < tiles.GetSize(); ++i) {
    EXPECT_GT(tiles[i].x + 16, 0);
    EXPECT_LT(tiles[i].x, 200);
  }
}

}  // namespace
