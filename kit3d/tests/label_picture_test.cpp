// The chart's labels as it places them, checked by pixels: whole and inside
// the picture, the value labels on one wall and clear of the bars, data
// labels never painted over, thousands of labels thinned so that none
// overlaps another, a right-to-left label in its letters, a round chart's
// labels beside its disc with no line over them; a pie slice of half the
// turn in one shade, a pie in the middle of its picture with its labels
// beside it, and a legend in the colours the bars are drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit3d/chart_drawing.h"
#include "kit3d/chart_model.h"
#include "kit3d/label_format.h"
#include "kit3d/tests/kit3d_test_support.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::kit3d::ChartDrawing;
using korvane::kit3d::ChartHit;
using korvane::kit3d::ChartModel;
using korvane::kit3d::DataPoint;
using korvane::kit3d::Series;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr COLORREF kBar = RGB(40, 90, 200);
constexpr COLORREF kOtherBar = RGB(220, 60, 150);
constexpr COLORREF kText = RGB(200, 0, 0);
constexpr COLORREF kDataText = RGB(0, 150, 0);

std::string PicturePath(const std::string& name) {
  const char* binary = std::getenv("KORVANE_BINARY_DIR");
  return std::string(binary != nullptr ? binary : ".") + "/" + name;
}

// A model drawn into a memory picture of kWidth x kHeight: its pixels and
// what went where.
class Drawn {
 public:
  explicit Drawn(const ChartModel& model, const char* png = nullptr) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    m_drawing.Draw(model, memory, RECT{0, 0, kWidth, kHeight});
    SelectObject(memory, old);
    if (png != nullptr) {
      EXPECT_TRUE(korvane::SaveBitmapAsPng(bitmap, PicturePath(png).c_str()));
    }
    m_pixels = kit3d_test::BitmapPixels(memory, bitmap, kWidth, kHeight);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }

  COLORREF At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * kWidth + x]; }
  // Pixels of the axis labels' red, flat text's smoothed edges included.
  int TextPixels(const RECT& box) const {
    int n = 0;
    for (int y = std::max<LONG>(0, box.top); y < std::min<LONG>(kHeight, box.bottom); ++y)
      for (int x = std::max<LONG>(0, box.left); x < std::min<LONG>(kWidth, box.right); ++x) {
        const COLORREF c = At(x, y);
        n += GetRValue(c) > 120 && GetGValue(c) + 60 < GetRValue(c) && GetBValue(c) + 60 < GetRValue(c);
      }
    return n;
  }
  // Pixels of the colour inside the box.
  int Count(COLORREF colour, const RECT& box) const {
    int n = 0;
    for (int y = std::max<LONG>(0, box.top); y < std::min<LONG>(kHeight, box.bottom); ++y)
      for (int x = std::max<LONG>(0, box.left); x < std::min<LONG>(kWidth, box.right); ++x) n += At(x, y) == colour;
    return n;
  }
  // The box around the pixels of the colour (give or take `slack` a
  // channel: flat text's smoothed edges); empty when there are none.
  RECT BoundsOf(COLORREF colour, int slack = 0) const {
    const auto near = [&](COLORREF c) {
      return std::abs(GetRValue(c) - GetRValue(colour)) <= slack &&
             std::abs(GetGValue(c) - GetGValue(colour)) <= slack && std::abs(GetBValue(c) - GetBValue(colour)) <= slack;
    };
    RECT r{kWidth, kHeight, 0, 0};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (!near(At(x, y))) continue;
        r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
             std::max<LONG>(r.bottom, y + 1)};
      }
    return r;
  }
  // The boxes of the regions of the kind, in drawing order.
  std::vector<RECT> Boxes(ChartHit::Kind kind) const {
    std::vector<RECT> boxes;
    for (const ChartDrawing::Region& region : m_drawing.Regions())
      if (region.hit.kind == kind && !region.outline.empty()) boxes.push_back(BoxOf(region));
    return boxes;
  }
  // Whether a data region is a data label: a flat label's upright
  // rectangle (the others are the bars' outlines).
  static bool IsDataLabel(const ChartDrawing::Region& region) {
    const std::vector<POINT>& o = region.outline;
    return region.hit.kind == ChartHit::Data && o.size() == 4 && o[0].y == o[1].y && o[1].x == o[2].x &&
           o[2].y == o[3].y && o[3].x == o[0].x;
  }
  static RECT BoxOf(const ChartDrawing::Region& region) {
    RECT r{region.outline[0].x, region.outline[0].y, region.outline[0].x, region.outline[0].y};
    for (const POINT& p : region.outline)
      r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x), std::max(r.bottom, p.y)};
    return r;
  }
  const ChartDrawing& Drawing() const { return m_drawing; }

 private:
  ChartDrawing m_drawing;
  std::vector<COLORREF> m_pixels;
};

bool Meet(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A bar chart of categories "C0".., one series label, values from the
// function, lighting off (every face its fill), axis and data label texts
// in their own colours, the view as given.
ChartModel Columns(int categories, const std::function<double(int)>& value, float rotation, float elevation) {
  ChartModel model;
  model.lighting = false;
  for (int x = 0; x < categories; ++x) model.labels[korvane::kit3d::CategoryLabels].push_back("C" + std::to_string(x));
  model.labels[korvane::kit3d::SeriesLabels].push_back("S");
  Series series;
  series.appearances[0].fill = {korvane::kit3d::FillEffect::Solid, kBar};
  series.dataLabelText.fill = {korvane::kit3d::FillEffect::Solid, kDataText};
  series.dataLabelText.use2DText = true;
  model.series.push_back(series);
  for (int x = 0; x < categories; ++x) model.points[{x, 0, 0}].values[0] = value(x);
  for (korvane::kit3d::Axis& axis : model.axes) axis.labelText.fill = {korvane::kit3d::FillEffect::Solid, kText};
  model.view.rotation = rotation;
  model.view.elevation = elevation;
  model.legend.mode = 0;
  return model;
}

TEST(Kit3DLabels, ValueLabelsStandOnceOutsideThePlotAndClearOfTheBars) {
  const struct {
    korvane::kit3d::SeriesType type;
    float rotation, elevation;
  } kViews[] = {{korvane::kit3d::BarSeries, 300, 20},        {korvane::kit3d::BarSeries, 240, 40},
                {korvane::kit3d::BarSeries, 270, 15},        {korvane::kit3d::BarSeries, 30, 30},
                {korvane::kit3d::StackedBarSeries, 300, 20}, {korvane::kit3d::StackedBarSeries, 240, 40},
                {korvane::kit3d::PointSeries, 300, 20},      {korvane::kit3d::PointSeries, 240, 40}};
  for (const auto& view : kViews) {
    SCOPED_TRACE(testing::Message() << view.type << " " << view.rotation << "/" << view.elevation);
    ChartModel model = Columns(6, [](int x) { return 10.0 * (x + 1); }, view.rotation, view.elevation);
    model.series[0].type = view.type;
    if (view.type == korvane::kit3d::PointSeries) {
      // Big boxes, every category in the bars' fill.
      model.labels[korvane::kit3d::ValueLabels] = {"V"};
      model.series[0].pointStyle = 0;
      model.series[0].pointSize = 0.8f;
      model.series[0].appearances.resize(6, model.series[0].appearances[0]);
    }
    const std::string name = "kit3d-labels-" + std::to_string(view.type) + "-" +
                             std::to_string(static_cast<int>(view.rotation)) + ".png";
    const Drawn drawn(model, name.c_str());
    const std::vector<RECT> values = drawn.Boxes(ChartHit::Axis);
    EXPECT_GE(values.size(), 3u);
    // One wall's labels: no two at one height.
    for (size_t i = 0; i < values.size(); ++i)
      for (size_t j = i + 1; j < values.size(); ++j) EXPECT_FALSE(Meet(values[i], values[j])) << i << " " << j;
    // One wall's: all on one side of the picture.
    const auto leftOfMiddle = [](const RECT& r) { return r.left + r.right < kWidth; };
    const auto left = std::count_if(values.begin(), values.end(), leftOfMiddle);
    EXPECT_TRUE(left == 0 || left == static_cast<long>(values.size())) << left << " of " << values.size();
    for (const RECT& r : values) {
      EXPECT_GT(drawn.TextPixels(r), 0) << "the label shows";
      EXPECT_EQ(drawn.Count(kBar, r), 0) << "no label over a bar's face";
    }
  }
}

TEST(Kit3DLabels, LabelsAreWholeInsideThePictureAndAHugeValueTakesAnExponent) {
  // A chart whose labels would reach past the bottom and the left.
  ChartModel model = Columns(3, [](int x) { return x == 2 ? 1e308 : 20.0; }, 300, 10);
  model.view.zoom = 120;
  for (korvane::kit3d::Axis& axis : model.axes) axis.labelFormat = "%V(2, TRUE, 1)";
  const Drawn drawn(model, "kit3d-labels-inside.png");
  // Whole labels only, inside the frame: no text pixel on the picture's
  // outer rows and columns.
  const int edge = drawn.TextPixels({0, 0, kWidth, 4}) + drawn.TextPixels({0, kHeight - 4, kWidth, kHeight}) +
                   drawn.TextPixels({0, 0, 4, kHeight}) + drawn.TextPixels({kWidth - 4, 0, kWidth, kHeight});
  EXPECT_EQ(edge, 0);
  for (const ChartHit::Kind kind : {ChartHit::Axis, ChartHit::Label}) {
    const std::vector<RECT> boxes = drawn.Boxes(kind);
    EXPECT_FALSE(boxes.empty()) << kind;
    for (const RECT& r : boxes) {
      EXPECT_GE(r.left, 0);
      EXPECT_GE(r.top, 0);
      EXPECT_LE(r.right, kWidth);
      EXPECT_LE(r.bottom, kHeight);
      EXPECT_LT(r.right - r.left, kWidth / 3) << "no label hundreds of digits long";
    }
  }
  EXPECT_EQ(korvane::kit3d::FormatAxisValue("%V(2, TRUE, 1)", 1e308), "1.00e+308");
  EXPECT_EQ(korvane::kit3d::FormatAxisValue("%V(2, TRUE, 1)", -2.5e17), "-2.50e+17");
  EXPECT_EQ(korvane::kit3d::FormatAxisValue("%V(0, TRUE, 1)", 999999999999999.0), "999,999,999,999,999");
}

TEST(Kit3DLabels, ThousandsOfCategoriesAreThinnedSoThatNoLabelOverlapsAnother) {
  ChartModel model = Columns(2000, [](int x) { return 1 + x % 7; }, 300, 20);
  model.series[0].showDataLabels = true;
  const Drawn drawn(model, "kit3d-labels-thinned.png");
  for (const ChartHit::Kind kind : {ChartHit::Label, ChartHit::Data}) {
    SCOPED_TRACE(kind);
    std::vector<RECT> labels;
    for (const ChartDrawing::Region& region : drawn.Drawing().Regions())
      if (kind == ChartHit::Label ? region.hit.kind == ChartHit::Label : Drawn::IsDataLabel(region))
        labels.push_back(Drawn::BoxOf(region));
    EXPECT_GT(labels.size(), 5u) << "labels still show";
    EXPECT_LT(labels.size(), 400u) << "not one a category";
    for (size_t i = 0; i < labels.size(); ++i)
      for (size_t j = i + 1; j < labels.size(); ++j) ASSERT_FALSE(Meet(labels[i], labels[j])) << i << " " << j;
  }
}

TEST(Kit3DLabels, DataLabelsAreDrawnAfterEveryBarSoNoneIsCut) {
  // Stacked bars: each layer's label at its middle, wider than the bar.
  ChartModel model;
  model.lighting = false;
  model.labels[korvane::kit3d::CategoryLabels] = {"a", "b", "c"};
  model.labels[korvane::kit3d::SeriesLabels] = {"lower", "upper"};
  model.labels[korvane::kit3d::ValueLabels] = {""};
  Series series;
  series.type = korvane::kit3d::StackedBarSeries;
  series.showDataLabels = true;
  series.textParts = 5;
  series.dataLabelText.fill = {korvane::kit3d::FillEffect::Solid, kDataText};
  series.dataLabelText.use2DText = true;
  series.appearances[0].fill = {korvane::kit3d::FillEffect::Solid, kBar};
  series.appearances.push_back(series.appearances[0]);
  series.appearances[1].fill = {korvane::kit3d::FillEffect::Solid, kOtherBar};
  model.series.push_back(series);
  for (int x = 0; x < 3; ++x)
    for (int z = 0; z < 2; ++z) model.points[{x, 0, z}].values[0] = 5 + x + z;
  model.view.rotation = 300;
  model.view.elevation = 20;
  model.legend.mode = 0;
  const Drawn drawn(model, "kit3d-stacked-labels.png");
  const std::vector<ChartDrawing::Region>& regions = drawn.Drawing().Regions();
  size_t lastBar = 0, firstLabel = regions.size();
  for (size_t i = 0; i < regions.size(); ++i) {
    if (regions[i].hit.kind != ChartHit::Data) continue;
    if (Drawn::IsDataLabel(regions[i]))
      firstLabel = std::min(firstLabel, i);
    else
      lastBar = i;
  }
  ASSERT_LT(firstLabel, regions.size()) << "data labels drawn";
  EXPECT_LT(lastBar, firstLabel) << "every bar before the first data label";
}

TEST(Kit3DLabels, ARightToLeftLabelShowsItsLetters) {
  // "Shalom olam" as a category lying on the floor, seen from low down:
  // letters, not a blot of ink squeezed edge on. (Its glyphs' order and
  // joins are the path's outline text's, checked there.)
  ChartModel model = Columns(1, [](int) { return 5.0; }, 270, 5);
  model.labels[korvane::kit3d::CategoryLabels][0] =
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
  model.labels[korvane::kit3d::SeriesLabels][0] = "";
  model.axes[4].labelText.rotateX = 90;
  model.axes[4].labelText.font.size = 160000;
  const Drawn drawn(model, "kit3d-label-rtl.png");
  const std::vector<RECT> labels = drawn.Boxes(ChartHit::Label);
  ASSERT_EQ(labels.size(), 1u);
  const RECT& box = labels[0];
  const int ink = drawn.TextPixels(box);
  const int area = (box.right - box.left) * (box.bottom - box.top);
  EXPECT_GT(ink, 80);
  EXPECT_LT(ink, area / 2) << "letters leave most of their box blank";
  EXPECT_GT(box.bottom - box.top, 10) << "the letters stand as tall as the font";
  // Ink runs across the line: all but the space and the letters' own gaps.
  int inked = 0;
  for (int x = box.left; x < box.right; ++x) inked += drawn.TextPixels({x, box.top, x + 1, box.bottom}) > 0;
  EXPECT_GT(inked, (box.right - box.left) * 6 / 10);
}

// A pie of the values, each slice its own fill, lighting as asked, seen
// at the elevation from the front.
ChartModel Pie(const std::vector<double>& values, const std::vector<COLORREF>& fills, bool lighting,
               float elevation) {
  ChartModel model;
  model.lighting = lighting;
  model.labels[korvane::kit3d::ValueLabels] = {""};
  Series pie;
  pie.type = korvane::kit3d::PieSeries;
  pie.pieA = 0.3f;
  model.series.push_back(pie);
  for (size_t x = 0; x < values.size(); ++x) {
    model.labels[korvane::kit3d::CategoryLabels].push_back("");
    DataPoint& point = model.points[{static_cast<int>(x), 0, 0}];
    point.values[0] = values[x];
    point.hasFill = true;
    point.fill = {korvane::kit3d::FillEffect::Solid, fills[x]};
  }
  model.view.elevation = elevation;
  model.legend.mode = 0;
  return model;
}

TEST(Kit3DPieShades, ASliceOfHalfTheTurnOrMoreShowsOneShadeOnTop) {
  // 10, 20 and 30: the last is half the turn; 10, 20 and 40 more than half.
  for (const double last : {30.0, 40.0}) {
    SCOPED_TRACE(last);
    const std::vector<COLORREF> fills = {RGB(200, 40, 40), RGB(40, 170, 60), RGB(50, 70, 210)};
    const Drawn drawn(Pie({10, 20, last}, fills, true, 90), last == 30 ? "kit3d-pie-half-lit.png" : nullptr);
    // Seen from above only the tops show: one shade each, so three colours
    // of any size besides the background (the outlines and the frame are
    // thin lines).
    std::map<COLORREF, int> colours;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) ++colours[drawn.At(x, y)];
    int shades = 0;
    for (const auto& [colour, count] : colours)
      if (count > 3000 && colour != RGB(255, 255, 255)) ++shades;
    EXPECT_EQ(shades, 3);
  }
}

// The pie chart's default look: a tall pie, its slices labelled beside
// the rim, zoomed to 120, seen in perspective, at the elevation.
const std::vector<COLORREF> kSliceFills = {RGB(200, 40, 40), RGB(40, 170, 60), RGB(50, 70, 210)};
ChartModel LabelledPie(float elevation) {
  ChartModel model = Pie({10, 20, 30}, kSliceFills, false, elevation);
  model.view.rotation = 300;
  model.view.zoom = 120;
  model.labels[korvane::kit3d::CategoryLabels] = {"first", "second", "third"};
  Series& pie = model.series[0];
  pie.pieA = 0.5f;
  pie.showDataLabels = true;
  pie.textParts = 3;
  pie.labelSpacing = 0.2f;
  pie.dataLabelText.fill = {korvane::kit3d::FillEffect::Solid, kDataText};
  return model;
}

TEST(Kit3DPieShades, APieStandsInTheMiddleOfItsPicture) {
  for (const float elevation : {20.0f, 50.0f, 90.0f}) {
    SCOPED_TRACE(elevation);
    const Drawn drawn(LabelledPie(elevation), elevation == 20 ? "kit3d-pie-middle.png" : nullptr);
    RECT all{kWidth, kHeight, 0, 0};
    for (const COLORREF colour : {kSliceFills[0], kSliceFills[1], kSliceFills[2], kDataText}) {
      const RECT r = drawn.BoundsOf(colour, colour == kDataText ? 80 : 0);
      all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
             std::max(all.bottom, r.bottom)};
    }
    ASSERT_LT(all.left, all.right);
    // The pie and its labels, as much room above as below and left as
    // right, filling the picture one way.
    EXPECT_NEAR(all.top, kHeight - all.bottom, 12);
    EXPECT_NEAR(all.left, kWidth - all.right, 12);
    EXPECT_TRUE(all.bottom - all.top > kHeight * 8 / 10 || all.right - all.left > kWidth * 8 / 10);
  }
}

TEST(Kit3DPieShades, ASlicesLabelStandsBesideThePieNotOverIt) {
  // Seen low, the front slices' labels would fall on the pie's side.
  for (const float elevation : {15.0f, 30.0f, 60.0f}) {
    SCOPED_TRACE(elevation);
    const Drawn drawn(LabelledPie(elevation));
    int labels = 0;
    for (const ChartDrawing::Region& region : drawn.Drawing().Regions()) {
      if (!Drawn::IsDataLabel(region)) continue;
      ++labels;
      const RECT box = Drawn::BoxOf(region);
      for (const COLORREF fill : kSliceFills) EXPECT_EQ(drawn.Count(fill, box), 0) << region.hit.a;
    }
    EXPECT_EQ(labels, 3);
  }
}

// A round chart of six categories, its line blue and its disc olive, seen
// from the view: the labels round the disc stand past its rim.
TEST(Kit3DLabels, ARoundChartsLabelsStandBesideItsDiscAndNoLineRunsOverThem) {
  constexpr COLORREF kDisc = RGB(150, 150, 60);
  const struct {
    korvane::kit3d::SeriesType type;
    float rotation, elevation;
  } kCases[] = {{korvane::kit3d::RadarSeries, 300, 20},
                {korvane::kit3d::RadarSeries, 240, 40},
                {korvane::kit3d::PolarSeries, 300, 20},
                {korvane::kit3d::PolarSeries, 240, 40}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.rotation << "/" << c.elevation);
    ChartModel model = Columns(6, [](int x) { return x % 2 == 0 ? 12.0 : 4.0 + x; }, c.rotation, c.elevation);
    Series& round = model.series[0];
    round.type = c.type;
    model.labels[korvane::kit3d::ValueLabels] = {"V"};
    round.axisLabelText.fill = {korvane::kit3d::FillEffect::Solid, kText};
    round.appearances[0].line.lineColor = kBar;
    round.appearances[0].line.lineWidth = 3;
    model.walls[0].fill = {korvane::kit3d::FillEffect::Solid, kDisc};
    for (int x = 0; x < 6; ++x) model.points[{x, 0, 0}].values[1] = x * 60.0;
    const std::string name = std::string(c.type == korvane::kit3d::RadarSeries ? "kit3d-radar-" : "kit3d-polar-") +
                             std::to_string(static_cast<int>(c.rotation)) + ".png";
    const Drawn drawn(model, name.c_str());
    const std::vector<RECT> around = drawn.Boxes(ChartHit::Label);
    EXPECT_GE(around.size(), 4u);
    for (const RECT& box : around) {
      EXPECT_GT(drawn.TextPixels(box), 0) << "the label shows";
      EXPECT_EQ(drawn.Count(kDisc, box), 0) << "beside the disc";
      EXPECT_EQ(drawn.Count(kBar, box), 0) << "no line over the label";
    }
    std::vector<RECT> all = around;
    for (const RECT& box : drawn.Boxes(ChartHit::Axis)) all.push_back(box);
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) EXPECT_FALSE(Meet(all[i], all[j])) << i << " " << j;
  }
}

TEST(Kit3DLegend, ACategoryLegendShowsThePointsOwnFills) {
  // Floating bars coloured by their points: the legend's swatches too.
  ChartModel model;
  model.lighting = false;
  model.labels[korvane::kit3d::CategoryLabels] = {"first", "second"};
  model.labels[korvane::kit3d::ValueLabels] = {""};
  Series bars;
  bars.type = korvane::kit3d::FloatBarSeries;
  model.series.push_back(bars);
  const COLORREF fills[] = {kBar, kOtherBar};
  for (int x = 0; x < 2; ++x) {
    DataPoint& point = model.points[{x, 0, 0}];
    point.values[0] = 36526 + 10 * x;
    point.values[1] = 36536 + 15 * x;
    point.hasFill = true;
    point.fill = {korvane::kit3d::FillEffect::Solid, fills[x]};
  }
  const Drawn drawn(model, "kit3d-legend-fills.png");
  const std::vector<RECT> legend = drawn.Boxes(ChartHit::Legend);
  ASSERT_EQ(legend.size(), 1u);
  for (const COLORREF fill : fills) EXPECT_GT(drawn.Count(fill, legend[0]), 30) << "the swatch in the bar's fill";
}

}  // namespace KORVANE_FILE_NAMESPACE
