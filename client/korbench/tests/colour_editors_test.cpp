// The colour editors' rules without their windows: the colour schemes'
// HSV conversion, the break-point dialog's proposed range, the strip's hit
// rectangles and its painting, Distribute over a map, and the wheel's
// geometry.
#include <gtest/gtest.h>

#include <vector>

#include "axl/functions/value_map_res.h"
#include "client/korbench/graphwizard/colour_map_editor.h"
#include "client/korbench/graphwizard/colour_sequence_editor.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"

namespace KORVANE_FILE_NAMESPACE {

using HitRect = KcColorMapCtrl::KcHitRect;

// A map with the break points, each coloured as given, in the mode.
KcResColorValueMap* MakeMap(const std::vector<double>& points, const std::vector<COLORREF>& colors, bool blend,
                            COLORREF bottom = 0x0000FF) {
  auto* map = new KcResColorValueMap("Map");
  map->SetBottomDefaultColor(bottom);
  for (size_t i = 0; i < points.size(); ++i) map->InsertBreakPoint(points[i], colors[i]);
  map->SetContinuous(blend);
  return map;
}

std::vector<double> BreakPoints(const KcResColorValueMap& map) {
  std::vector<double> points;
  for (int i = 0; i < map.GetBreakPointCount(); ++i) {
    double value = 0;
    map.GetBreakPoint(i, &value);
    points.push_back(value);
  }
  return points;
}

TEST(ColourEditors, HsvToRgbFollowsTheSixSectorsAndTruncates) {
  struct Case {
    double h, s, v;
    COLORREF expected;
  } cases[] = {
      {0, 0, 0.5, 0x7F7F7F},    {60, 0.5, 1, 0x7FFFFF}, {400, 1, 1, 0x0000FF}, {-5, 1, 1, 0x0000FF},
      {0, 1, 1, 0x0000FF},      {120, 1, 1, 0x00FF00},  {240, 1, 1, 0xFF0000}, {300, 1, 1, 0xFF00FF},
      {180, 1, 1, 0xFFFF00},    {0, 0, 1, 0xFFFFFF},    {0, 0, 0, 0x000000},   {30, 1, 1, RGB(255, 127, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HsvToRgb(c.h, c.s, c.v), c.expected) << c.h << " " << c.s << " " << c.v;
}

TEST(ColourEditors, TheBreakPointDialogProposesAMaximumForAnEmptyRange) {
  EXPECT_EQ(KcColorMapAutoSetDlg::ProposeMaximum(0), 1);
  EXPECT_EQ(KcColorMapAutoSetDlg::ProposeMaximum(0.5), 1);
  EXPECT_EQ(KcColorMapAutoSetDlg::ProposeMaximum(5), 10);
  EXPECT_EQ(KcColorMapAutoSetDlg::ProposeMaximum(10), 100);
  EXPECT_EQ(KcColorMapAutoSetDlg::ProposeMaximum(-3), 0);
}

TEST(ColourEditors, TheStripsHitRectanglesSelectBreakPointsAndHalvesOfGradients) {
  const CRect inner(5, 5, 305, 25);
  std::vector<HitRect> rects;
  std::vector<int> edges;

  // Separate: one rectangle per segment, the first for the first colour.
  KcResColorValueMap* separate = MakeMap({0, 10}, {0x111111, 0x222222}, false);
  KcColorMapCtrl::LayoutHitRects(*separate, inner, rects, edges);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(edges, (std::vector<int>{5, 105, 205, 305}));
  EXPECT_EQ(rects[0].rect, CRect(5, 5, 105, 25));
  EXPECT_EQ(rects[0].position, -1);
  EXPECT_EQ(rects[0].breakIndex, -1);
  EXPECT_EQ(rects[2].rect, CRect(205, 5, 305, 25));
  EXPECT_EQ(rects[2].breakIndex, 1);
  separate->Release();

  // Blend with two points: the first colour, two halves of the gradient
  // that select the points, and the last colour.
  KcResColorValueMap* blend = MakeMap({0, 10}, {0x000000, 0xFFFFFF}, true);
  KcColorMapCtrl::LayoutHitRects(*blend, inner, rects, edges);
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[1].rect, CRect(105, 5, 155, 25));
  EXPECT_EQ(rects[1].breakIndex, 0);
  EXPECT_EQ(rects[2].rect, CRect(155, 5, 205, 25));
  EXPECT_EQ(rects[2].breakIndex, 1);
  EXPECT_EQ(rects[3].position, 2);
  EXPECT_EQ(rects[3].breakIndex, -1);
  blend->Release();

  // Blend with three: the middle point's rectangle is centred on its edge.
  KcResColorValueMap* three = MakeMap({0, 5, 10}, {0, 0, 0}, true);
  KcColorMapCtrl::LayoutHitRects(*three, CRect(0, 0, 400, 10), rects, edges);
  ASSERT_EQ(rects.size(), 5u);
  EXPECT_EQ(rects[1].rect, CRect(100, 0, 150, 10));
  EXPECT_EQ(rects[2].rect, CRect(150, 0, 250, 10));
  EXPECT_EQ(rects[3].rect, CRect(250, 0, 300, 10));
  three->Release();

  // One break point in blend mode is laid out as separate.
  KcResColorValueMap* one = MakeMap({3}, {0}, true);
  KcColorMapCtrl::LayoutHitRects(*one, inner, rects, edges);
  EXPECT_EQ(rects.size(), 2u);
  one->Release();
}

// The strip painted into a bitmap: flat colours in separate mode, a
// gradient from black to white between two blended points.
TEST(ColourEditors, TheStripPaintsFlatColoursOrGradients) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(310, 30, 1, 32, nullptr));
  CBitmap* old = dc.SelectObject(&bitmap);
  const CRect inner(5, 5, 305, 25);
  std::vector<HitRect> rects;
  std::vector<int> edges;

  KcResColorValueMap* separate = MakeMap({0, 10}, {0x7F7F7F, 0xFFFFFF}, false, 0x000000);
  KcColorMapCtrl::LayoutHitRects(*separate, inner, rects, edges);
  KcColorMapCtrl::PaintMap(dc, *separate, rects, edges);
  EXPECT_EQ(dc.GetPixel(50, 15), 0x000000u);
  EXPECT_EQ(dc.GetPixel(150, 15), 0x7F7F7Fu);
  EXPECT_EQ(dc.GetPixel(250, 15), 0xFFFFFFu);
  separate->Release();

  KcResColorValueMap* blend = MakeMap({0, 10}, {0x000000, 0xFFFFFF}, true, 0x0000FF);
  blend->SetTopDefaultColor(0xFF0000);
  KcColorMapCtrl::LayoutHitRects(*blend, inner, rects, edges);
  KcColorMapCtrl::PaintMap(dc, *blend, rects, edges);
  EXPECT_EQ(dc.GetPixel(50, 15), 0x0000FFu);
  EXPECT_EQ(dc.GetPixel(250, 15), 0xFF0000u);
  int previous = -1;
  for (int x = 105; x < 205; x += 4) {
    const int level = GetRValue(dc.GetPixel(x, 15));
    EXPECT_GT(level, previous) << x;
    previous = level;
  }
  EXPECT_LT(GetRValue(dc.GetPixel(105, 15)), 10);
  EXPECT_GT(GetRValue(dc.GetPixel(204, 15)), 245);
  blend->Release();
  dc.SelectObject(old);
}

TEST(ColourEditors, DistributeSpreadsOrReplacesBreakPointsAndColoursThem) {
  // Three to five: five new points over the range, rainbow from red to
  // magenta in blend mode.
  KcResColorValueMap* map = MakeMap({1, 2, 3}, {0, 0, 0}, true);
  ASSERT_TRUE(KcColorMapDlg::DistributeMap(*map, 5, 0, 8, KcColorMapAutoSetDlg::SchemeRainbow));
  EXPECT_EQ(BreakPoints(*map), (std::vector<double>{0, 2, 4, 6, 8}));
  COLORREF color = 0;
  ASSERT_TRUE(map->GetColorValue(0, &color));
  EXPECT_EQ(color, 0x0000FFu);
  ASSERT_TRUE(map->GetColorValue(4, &color));
  EXPECT_EQ(color, 0xFF00FFu);
  ASSERT_TRUE(map->GetBottomDefaultColor(&color));
  EXPECT_EQ(color, 0x0000FFu);
  ASSERT_TRUE(map->GetTopDefaultColor(&color));
  EXPECT_EQ(color, 0xFF00FFu);
  map->Release();

  // Five to three: the lowest three stay, moved to the minimum, the mean
  // and the maximum; grey shades in separate mode start at the first colour.
  map = MakeMap({1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, false);
  ASSERT_TRUE(KcColorMapDlg::DistributeMap(*map, 3, 10, 0, KcColorMapAutoSetDlg::SchemeGrey));
  EXPECT_EQ(BreakPoints(*map), (std::vector<double>{0, 5, 10}));
  std::vector<COLORREF> colors;
  for (int position = -1; position < 3; ++position) {
    ASSERT_TRUE(position < 0 ? map->GetBottomDefaultColor(&color) : map->GetColorValue(position, &color));
    colors.push_back(color);
  }
  EXPECT_EQ(colors, (std::vector<COLORREF>{0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}));
  map->Release();

  // One colour: grey gives black, rainbow red.
  map = MakeMap({4}, {0x123456}, true);
  KcColorMapDlg::ApplyColorScheme(*map, KcColorMapAutoSetDlg::SchemeGrey);
  ASSERT_TRUE(map->GetColorValue(0, &color));
  EXPECT_EQ(color, 0x000000u);
  KcColorMapDlg::ApplyColorScheme(*map, KcColorMapAutoSetDlg::SchemeRainbow);
  ASSERT_TRUE(map->GetColorValue(0, &color));
  EXPECT_EQ(color, 0x0000FFu);
  // Another scheme number leaves the colours.
  KcColorMapDlg::ApplyColorScheme(*map, 7);
  ASSERT_TRUE(map->GetColorValue(0, &color));
  EXPECT_EQ(color, 0x0000FFu);
  map->Release();

  // Black in blend mode also blackens the last colour.
  map = MakeMap({0, 1}, {0xFFFFFF, 0xFFFFFF}, true, 0xFFFFFF);
  KcColorMapDlg::ApplyColorScheme(*map, KcColorMapAutoSetDlg::SchemeBlack);
  ASSERT_TRUE(map->GetTopDefaultColor(&color));
  EXPECT_EQ(color, 0x000000u);
  map->Release();
}

TEST(ColourEditors, CopyTakesNameBreakPointsModeAndColours) {
  KcResColorValueMap* source = MakeMap({0, 10}, {0x7F7F7F, 0xFFFFFF}, true);
  auto* target = new KcResColorValueMap("Other");
  ASSERT_TRUE(target->Copy(*source));
  EXPECT_EQ(target->GetName(), "Map");
  EXPECT_TRUE(target->IsContinuous());
  EXPECT_EQ(BreakPoints(*target), (std::vector<double>{0, 10}));
  COLORREF color = 0;
  ASSERT_TRUE(target->GetColorValue(0, &color));
  EXPECT_EQ(color, 0x7F7F7Fu);
  target->Release();
  source->Release();
}

TEST(ColourEditors, TheWheelsPiecesSpanEqualAnglesClockwiseFromTheTop) {
  double start = 0;
  double end = 0;
  for (int i = 0; i < 4; ++i) {
    KcPinWheelCtrl::GetPieceAngles(0, i, 4, &start, &end);
    EXPECT_EQ(start, 90.0 * i);
    EXPECT_EQ(end, 90.0 * (i + 1));
  }
  // The number of the selected piece stands 36 degrees before its end.
  EXPECT_EQ(KcPinWheelCtrl::GetLabelAngle(0, 0, 4), 54.0);
  EXPECT_EQ(KcPinWheelCtrl::GetLabelAngle(0, 3, 4), 324.0);

  const CRect wheel = KcPinWheelCtrl::ComputeWheelRect(CRect(0, 0, 200, 100));
  EXPECT_EQ(wheel, CRect(50, 0, 150, 100));
  EXPECT_EQ(KcPinWheelCtrl::ComputeWheelRect(CRect(0, 0, 100, 160)), CRect(0, 60, 100, 160));
  // Piece 0 of four runs from the top to the right.
  EXPECT_EQ(KcPinWheelCtrl::RimPoint(wheel, 0, false), CPoint(100, 0));
  EXPECT_EQ(KcPinWheelCtrl::RimPoint(wheel, 90, false), CPoint(150, 49));
  EXPECT_EQ(KcPinWheelCtrl::RimPoint(wheel, 450, false), CPoint(150, 49));
  EXPECT_EQ(KcPinWheelCtrl::RimPoint(wheel, -90, false), CPoint(50, 50));
  EXPECT_EQ(KcPinWheelCtrl::RimPoint(wheel, 180, true), CPoint(100, 80));
}

}  // namespace KORVANE_FILE_NAMESPACE
