// The row series and the shmoo series, drawn with lighting off: bubbles
// whose areas follow their sizes, floating bars whose lengths follow their
// spans, a stock point's high above its low, and a shmoo's pass, fail and
// first-fail looks; and the series' own interfaces and settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "kit3d/state_format.h"
#include "kit3d/tests/kit3d_test_support.h"
#include "platform/gdi/gdi.h"
#include "platform/user/painting.h"

namespace KORVANE_FILE_NAMESPACE {

using kit3d_test::ChartWindow;
using korvane::ole::ComPtr;

// Draws row and shmoo series in a chart window and judges the picture by its pixels: each part
// gets its own solid colour, and the tests count that colour or find its outermost rows and
// columns. The order is the same in each drawing test: fill the points, set the view, pump the
// window, capture it, then measure, since the measuring reads the last capture. Exact colour
// matches need lighting off. The last test draws nothing and sends a chart's settings through a
// stream into a second chart.
constexpr COLORREF kColours[] = {RGB(200, 30, 30), RGB(30, 160, 40), RGB(40, 60, 210), RGB(230, 200, 20)};

// One series of the type over `count` categories "0", "1", ..., one empty
// value label and one empty series label, as the row charts fill it;
// lighting off.
ComPtr<IDualSeries> RowSeries(IDualChart* chart, LONG type, int count) {
  // Shading would change the fill's colour, and the pixels are compared with the exact colour.
  chart->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
  // The legend's swatches repeat the fills and would be counted with the series.
  chart->GetLegend()->PutMode(0);
  chart->GetValueLabels()->Add("", 0);
  chart->GetSeriesLabels()->Add("", 0);
  for (int x = 0; x < count; ++x) chart->GetCategoryLabels()->Add(std::to_string(x), -1);
  chart->GetSeriesCollection()->Add(type);
  // Item 0 is the added series only if the chart had none before, so call this once for each new
  // chart.
  return chart->GetSeriesCollection()->GetItem(0);
}

// A picture that cannot be written fails the test but does not stop it, so the measurements still
// run.
void SavePicture(const ChartWindow& window, const std::string& name) {
  // The variable may be unset, and a std::string must not be built from a null pointer; the
  // current directory then serves.
  const char* binary = std::getenv("KORVANE_BINARY_DIR");
  const std::string path = std::string(binary != nullptr ? binary : ".") + "/" + name;
  EXPECT_TRUE(korvane::SaveWindowAsPng(window.Control(), path.c_str()));
}

// The rows with the colour in the last capture: top and bottom.
std::pair<int, int> RowsOf(const ChartWindow& window, COLORREF colour, int width, int height) {
  // The start values lie outside the picture, so a colour that is absent gives top > bottom: {300,
  // -1} for a height of 300.
  int top = height, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (window.At(x, y) == colour) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return {top, bottom};
}

TEST(Kit3DRowSeries, BubblesOfSizeOneFourAndNineCoverRisingAreas) {
  for (const auto& [rotation, elevation] : {std::pair{300.0f, 20.0f}, std::pair{240.0f, 40.0f}}) {
    SCOPED_TRACE(rotation);
    ChartWindow window(800, 600);
    IDualChart* chart = window.Chart();
    RowSeries(chart, 8, 3);
    // Squares, so that the expected widths are whole: the roots are 1, 2 and 3.
    const double sizes[] = {1, 4, 9};
    for (int x = 0; x < 3; ++x) {
      ComPtr<IDualDataPoint> point = chart->GetDataPoint(x, 0, 0);
      point->PutValue(10.0 * x);
      point->PutSecondValue(5.0 * x + 5);
      // The third value is the bubble's size; the first two only place it, at 0 and 5, 10 and 10,
      // 20 and 15.
      point->PutThirdValue(sizes[x]);
      point->GetFillEffect()->SetSolidColor(kColours[x]);
    }
    chart->GetView3D()->PutRotation(rotation);
    chart->GetView3D()->PutElevation(elevation);
    // Pump comes before Capture so that the picture shows the points and the view just set.
    window.Pump();
    window.Capture();
    SavePicture(window, "kit3d-bubble-" + std::to_string(static_cast<int>(rotation)) + "-" +
                            std::to_string(static_cast<int>(elevation)) + ".png");
    const int areas[] = {window.Count(kColours[0]), window.Count(kColours[1]), window.Count(kColours[2])};
    // The smallest bubble must show at all, or the width ratios below would mean nothing.
    EXPECT_GT(areas[0], 0);
    EXPECT_GT(areas[1], areas[0]);
    EXPECT_GT(areas[2], areas[1]);
    // The areas follow the sizes, so the widths follow their roots: about
    // 1 : 2 : 3 (outlines included).
    const auto across = [&](COLORREF colour) {
      int left = 800, right = -1;
      for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
          if (window.At(x, y) == colour) left = std::min(left, x), right = std::max(right, x);
      // Columns 100 to 139 are 40 pixels wide; the formula gives 42, one more at each side for the
      // outline, which does not have the fill's colour.
      return right - left + 3.0;
    };
    // The tolerances tell areas from other rules: widths that followed the sizes themselves would
    // give 4 and 9, and widths that followed their cube roots about 1.6 and 2.1.
    EXPECT_NEAR(across(kColours[1]) / across(kColours[0]), 2.0, 0.4);
    EXPECT_NEAR(across(kColours[2]) / across(kColours[0]), 3.0, 0.6);
  }
}

TEST(Kit3DRowSeries, FloatingBarsOfTenAndThirtyDaysHaveLengthsAboutOneToThree) {
  ChartWindow window(400, 300);
  IDualChart* chart = window.Chart();
  ComPtr<IDualSeries> series = RowSeries(chart, 10, 2);
  // Start and end of each bar: 36536 - 36526 = 10 and 36560 - 36530 = 30. The starts differ by 4,
  // so the bars must follow their spans and not their end values, which are nearly equal.
  const double spans[][2] = {{36526, 36536}, {36530, 36560}};
  for (int x = 0; x < 2; ++x) {
    ComPtr<IDualDataPoint> point = chart->GetDataPoint(x, 0, 0);
    point->PutValue(spans[x][0]);
    point->PutSecondValue(spans[x][1]);
    point->PutCaption("bar" + std::to_string(x));
    point->GetFillEffect()->SetSolidColor(kColours[x]);
  }
  EXPECT_EQ(chart->GetDataPoint(1, 0, 0)->GetLabel(), "bar1") << "the caption is the point's label";
  chart->GetView3D()->PutRotation(270);
  chart->GetView3D()->PutElevation(0);
  chart->GetView3D()->PutProjectionType(1);
  chart->GetView3D()->SetPredefinedProjection(13);
  chart->GetAxis(0)->PutLabelFormat("%D(%x)");
  // The item text is on while the bars are measured. The width comes from the outermost columns of
  // the fill, so text over the middle of a bar does not shorten it.
  series->PutShowItemText(VARIANT_TRUE);
  series->PutItemTextFormat("%L %D1(%x)");
  window.Pump();
  window.Capture();
  SavePicture(window, "kit3d-floatbar.png");
  const auto width = [&](COLORREF colour) {
    int left = 400, right = -1;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if (window.At(x, y) == colour) left = std::min(left, x), right = std::max(right, x);
    // At least 1 when the colour is there and -400 when it is not, so the division below never
    // meets a zero, and a missing bar cannot give a ratio near 3.
    return right - left + 1;
  };
  const double ratio = static_cast<double>(width(kColours[1])) / width(kColours[0]);
  EXPECT_NEAR(ratio, 3.0, 0.3);
}

TEST(Kit3DRowSeries, AStockPointsHighLiesAboveItsLowAndCandlesTakeTheirLooks) {
  ChartWindow window(400, 300);
  IDualChart* chart = window.Chart();
  ComPtr<IDualSeries> series = RowSeries(chart, 9, 2);
  ComPtr<IDualStockSeries> stock;
  // An ASSERT, because the pointer is used on the next line.
  ASSERT_EQ(stock.QueryFrom(chart->GetSeriesCollection()->GetItem(0).Get(), IID_IDualStockSeries), S_OK);
  stock->PutDefaultLook(VARIANT_TRUE);
  // Counted before the loop below asks for appearances 0 to 2.
  EXPECT_EQ(series->GetAppearances()->GetCount(), 3) << "rising, falling and the line";
  for (int look = 0; look < 3; ++look)
    series->GetAppearances()->GetItem(look)->GetFillEffect()->SetSolidColor(kColours[look]);
  // Row 0 rises (open 10, close 14), row 1 falls (open 14, close 11).
  const double rows[][5] = {{10, 20, 5, 14, 100}, {14, 18, 8, 11, 300}};
  // The first four values are open, high, low and close, in that order: 10, 20, 5 and 14 for row
  // 0.
  for (int x = 0; x < 2; ++x) {
    ComPtr<IDualDataPoint> point = chart->GetDataPoint(x, 0, 0);
    point->PutValue(rows[x][0]);
    point->PutSecondValue(rows[x][1]);
    point->PutThirdValue(rows[x][2]);
    point->PutFourthValue(rows[x][3]);
    point->PutFifthValue(rows[x][4]);
    point->PutDateValue(36526 + x);
  }
  // Only the width is set on the line itself; its colour is expected to be the fill colour given
  // to appearance 2 above, which RowsOf looks for.
  chart->GetSeriesCollection()->GetItem(0)->GetAppearances()->GetItem(2)->GetLine()->PutWidth(3);
  chart->GetView3D()->PutRotation(270);
  chart->GetView3D()->PutElevation(0);
  window.Pump();
  window.Capture();
  SavePicture(window, "kit3d-stock.png");
  // These counts also guard the comparisons below: a missing candle would give the rows 300 and
  // -1, which any line would pass.
  EXPECT_GT(window.Count(kColours[0]), 20) << "a rising candle";
  EXPECT_GT(window.Count(kColours[1]), 20) << "a falling candle";
  const auto [lineTop, lineBottom] = RowsOf(window, kColours[2], 400, 300);
  const auto [candleTop, candleBottom] = RowsOf(window, kColours[0], 400, 300);
  // Rows grow downward, so higher means a smaller row. The line colour covers both points, but row
  // 0 sets both ends: its 20 and 5 enclose row 1's 18 and 8, as they enclose its own open 10 and
  // close 14.
  EXPECT_LT(lineTop, candleTop) << "the high lies above the open and close";
  EXPECT_GT(lineBottom, candleBottom) << "the low lies below them";
}

TEST(Kit3DRowSeries, AShmooShowsPassFailAndTheFirstFailOfEachLine) {
  const struct {
    bool highlight, hide;
    int type;
    int pass, fail, first;  // cells of each look
  } kCases[] = {
      {false, false, 0, 3, 3, 0},
      {true, false, 0, 3, 1, 2},  // rows 0 and 1 each have a first fail along x
      {true, false, 1, 3, 0, 3},  // every column has a first fail along y
      {true, true, 0, 3, 0, 1},   // row 1 fails throughout and is hidden
      {true, false, 5, 3, 1, 2},  // another axis counts as x
  };
  // A 3 x 2 grid: row 0 passes at x 0 and 2, row 1 fails throughout,
  // except that its x 1 passes.
  const double values[2][3] = {{1, 0, 1}, {0, 1, 0}};
  // Hiding needs a row without a pass. Row 1 then vanishes, and row 0 leaves two passes and a
  // first fail at x 1; were row 1 drawn, it would add one first fail and two plain ones.
  const double allFailRow[2][3] = {{1, 0, 1}, {0, 0, 0}};
  // With highlighting along x, row 0 has its first fail at x 1 and row 1 at x 0, which leaves x 2
  // of row 1 as the one plain fail. Along y each column holds a single fail, so all three are
  // first fails.
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.highlight << c.hide << c.type);
    ChartWindow window(400, 300);
    IDualChart* chart = window.Chart();
    chart->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
    chart->GetLegend()->PutMode(0);
    for (int x = 0; x < 3; ++x) chart->GetCategoryLabels()->Add("X" + std::to_string(x), -1);
    for (int y = 0; y < 2; ++y) chart->GetValueLabels()->Add("Y" + std::to_string(y), -1);
    chart->GetSeriesLabels()->Add("", 0);
    chart->GetSeriesCollection()->Add(14);
    ComPtr<IDualSeries> series = chart->GetSeriesCollection()->GetItem(0);
    // Appearance 0 is the look of a pass, 1 of a fail and 2 of a first fail.
    for (int look = 0; look < 3; ++look)
      series->GetAppearances()->GetItem(look)->GetFillEffect()->SetSolidColor(kColours[look]);
    ComPtr<IDualShmooSeries> shmoo;
    ASSERT_EQ(shmoo.QueryFrom(series.Get(), IID_IDualShmooSeries), S_OK);
    shmoo->PutHighlightFirstFail(c.highlight ? VARIANT_TRUE : VARIANT_FALSE);
    shmoo->PutHideAllFail(c.hide ? VARIANT_TRUE : VARIANT_FALSE);
    shmoo->PutFirstFailType(c.type);
    const auto& grid = c.hide ? allFailRow : values;
    // The grid is indexed row first, the data points category first.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) chart->GetDataPoint(x, y, 0)->PutValue(grid[y][x]);
    chart->GetView3D()->PutRotation(270);
    chart->GetView3D()->PutElevation(90);
    chart->GetView3D()->PutProjectionType(1);
    window.Pump();
    window.Capture();
    // Just one case has highlighting off, so the file is written once.
    if (!c.highlight) SavePicture(window, "kit3d-shmoo.png");
    // Seen from above each cell is a square of about the same size.
    const int pass = c.hide ? 2 : 3;
    // The passing cells serve as the measure: their pixels divided by their number give the size
    // of one cell.
    const int cell = window.Count(kColours[0]) / pass;
    // Keeps the divisor below from being zero and the cells large enough for stray edge pixels to
    // round away.
    ASSERT_GT(cell, 100);
    // Rounds to the nearest whole cell: with cells of 1000 pixels, 2090 pixels count as 2, and an
    // absent colour counts as 0.
    const auto cells = [&](COLORREF colour) { return static_cast<int>(std::lround(window.Count(colour) / double(cell))); };
    const int fail = c.hide ? 0 : c.fail;
    EXPECT_EQ(cells(kColours[1]), fail);
    EXPECT_EQ(cells(kColours[2]), c.first);
  }
}

TEST(Kit3DRowSeries, TheNewSettingsAnswerByNameAndSurviveTheSavedState) {
  auto chart = kit3d_test::NewChart();
  chart->GetSeriesCollection()->Add(9);
  ComPtr<IDualStockSeries> stock;
  ASSERT_EQ(stock.QueryFrom(chart->GetSeriesCollection()->GetItem(0).Get(), IID_IDualStockSeries), S_OK);
  stock->PutUseVolume(VARIANT_TRUE);
  stock->PutVolumeAxis(2);
  ComPtr<IDualBubbleSeries> bubble;
  EXPECT_EQ(bubble.QueryFrom(chart->GetSeriesCollection()->GetItem(0).Get(), IID_IDualBubbleSeries), E_NOINTERFACE)
      << "a stock series is no bubble series";
  chart->GetAxis(2)->PutTitle("Traded Volume");
  chart->GetAxis(2)->PutReverse(VARIANT_TRUE);
  // The half day shows that the fraction is kept; 36526.5 is exact in a double, so it can be
  // compared with ==.
  chart->GetDataPoint(0, 0, 0)->PutDateValue(36526.5);
  chart->PutProportion(3);
  chart->GetSeriesCollection()->GetItem(0)->PutItemTextFormat("%L");

  // The state through the control's persistence: what it saves, it reads.
  ComPtr<IPersistStreamInit> persist;
  ASSERT_EQ(persist.QueryFrom(chart.Get(), IID_IPersistStreamInit), S_OK);
  // Gets no series and no settings of its own, so what it answers after Load has come from the
  // stream.
  auto fresh = kit3d_test::NewChart();
  ComPtr<IStream> stream;
  // TRUE lets the stream free its memory when it is released.
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ASSERT_EQ(persist->Save(stream.Get(), TRUE), S_OK);
  // Save leaves the position behind the last byte written; without going back, Load would find
  // nothing to read.
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  ComPtr<IPersistStreamInit> reader;
  ASSERT_EQ(reader.QueryFrom(fresh.Get(), IID_IPersistStreamInit), S_OK);
  ASSERT_EQ(reader->Load(stream.Get()), S_OK);
  EXPECT_EQ(fresh->GetAxis(2)->GetTitle(), "Traded Volume");
  EXPECT_EQ(fresh->GetAxis(2)->GetReverse(), VARIANT_TRUE);
  EXPECT_EQ(fresh->GetDataPoint(0, 0, 0)->GetDateValue(), 36526.5);
  EXPECT_EQ(fresh->GetProportion(), 3.0f);
  EXPECT_EQ(fresh->GetSeriesCollection()->GetItem(0)->GetItemTextFormat(), "%L");
  ComPtr<IDualStockSeries> read;
  // Also shows that the series' type was saved, since only a series that offers the stock
  // interface answers here.
  ASSERT_EQ(read.QueryFrom(fresh->GetSeriesCollection()->GetItem(0).Get(), IID_IDualStockSeries), S_OK);
  EXPECT_EQ(read->GetUseVolume(), VARIANT_TRUE);
  EXPECT_EQ(read->GetVolumeAxis(), 2);

}

}  // namespace KORVANE_FILE_NAMESPACE
