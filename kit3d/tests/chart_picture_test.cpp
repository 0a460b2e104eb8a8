// The chart drawn: exact fill colours without lighting, columns as tall as
// their values, a picture of the chart at two views, and the Picture
// property's bitmap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit3d/tests/kit3d_test_support.h"
#include "platform/gdi/gdi.h"
#include "platform/user/painting.h"

namespace KORVANE_FILE_NAMESPACE {

using kit3d_test::ChartWindow;
using kit3d_test::FillColumns;

constexpr COLORREF kColours[] = {RGB(200, 30, 30), RGB(30, 160, 40), RGB(40, 60, 210)};

// The topmost row of the colour in the last capture, or -1.
int TopOf(const ChartWindow& window, COLORREF colour, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (window.At(x, y) == colour) return y;
  // A row of -1 would rank above all real rows and pass for the tallest column, so the test below
  // also checks that the colour was drawn.
  return -1;
}

std::string PicturePath(const std::string& name) {
  // Without the variable the pictures go to the current directory.
  const char* binary = std::getenv("KORVANE_BINARY_DIR");
  return std::string(binary != nullptr ? binary : ".") + "/" + name;
}

TEST(Kit3DPicture, WithoutLightingColumnsShowTheirFillAndRiseWithTheirValues) {
  ChartWindow window(400, 300);
  IDualChart* chart = window.Chart();
  const double values[] = {1, 3, 9};
  // Lighting is off because the pixels are compared with the fill colours for equality.
  FillColumns(chart, 1, 3, [&](int x, int) { return values[x]; }, false);
  for (int x = 0; x < 3; ++x) chart->GetDataPoint(x, 0, 0)->GetFillEffect()->SetSolidColor(kColours[x]);
  window.Pump();
  window.Capture();
  int tops[3];
  for (int x = 0; x < 3; ++x) {
    SCOPED_TRACE(x);
    EXPECT_GT(window.Count(kColours[x]), 100) << "the column shows its exact fill colour";
    tops[x] = TopOf(window, kColours[x], 400, 300);
  }
  // Rows are numbered downwards, so the rising values 1, 3 and 9 must give falling row numbers.
  EXPECT_GT(tops[0], tops[1]);
  EXPECT_GT(tops[1], tops[2]);
}

TEST(Kit3DPicture, WithLightingFacesAreShadedNotFlat) {
  ChartWindow window(400, 300);
  IDualChart* chart = window.Chart();
  FillColumns(chart, 1, 1, [](int, int) { return 5.0; }, true);
  chart->GetDataPoint(0, 0, 0)->GetFillEffect()->SetSolidColor(kColours[0]);
  // (The legend's swatch shows the plain fill.)
  chart->GetLegend()->PutMode(0);
  window.Pump();
  window.Capture();
  // A few chance matches are allowed; a face drawn in the plain fill would give far more, as the
  // unlit test's limit of 100 shows.
  EXPECT_LT(window.Count(kColours[0]), 50) << "lit faces differ from the plain fill colour";
}

TEST(Kit3DPicture, AnAppearanceColoursItsRowAndAPointsOwnFillWins) {
  ChartWindow window(400, 300);
  IDualChart* chart = window.Chart();
  FillColumns(chart, 2, 2, [](int x, int z) { return 2.0 + x + z; }, false);
  korvane::ole::ComPtr<IDualSeries> series = chart->GetSeriesCollection()->GetItem(0);
  korvane::ole::ComPtr<IDualAppearanceCollection> appearances = series->GetAppearances();
  // After this single Add both item 0 and item 1 are used, so the new series is taken to hold one
  // appearance from the start.
  appearances->Add("Row1");
  appearances->GetItem(0)->GetFillEffect()->SetSolidColor(kColours[0]);
  appearances->GetItem(1)->GetFillEffect()->SetSolidColor(kColours[1]);
  // By its row this point would take the second colour. Point (0,0,1) still shows that one, so all
  // three colours must be found below.
  chart->GetDataPoint(1, 0, 1)->GetFillEffect()->SetSolidColor(kColours[2]);
  window.Pump();
  window.Capture();
  for (COLORREF colour : kColours) EXPECT_GT(window.Count(colour), 100) << std::hex << colour;
}

TEST(Kit3DPicture, ThreeRowsOfFourCategoriesAtTwoViews) {
  const struct {
    float rotation, elevation;
    const char* file;
  } kViews[] = {{300, 15, "kit3d-columns-300-15.png"}, {240, 35, "kit3d-columns-240-35.png"}};
  for (const auto& view : kViews) {
    SCOPED_TRACE(view.file);
    // A new window and chart for each view, so the second picture owes nothing to the first.
    ChartWindow window(400, 300);
    IDualChart* chart = window.Chart();
    FillColumns(chart, 3, 4, [](int x, int z) { return 1.0 + x * 2 + z; });
    korvane::ole::ComPtr<IDual3DView> view3d = chart->GetView3D();
    view3d->PutRotation(view.rotation);
    view3d->PutElevation(view.elevation);
    window.Pump();
    // The file is there to be looked at; the checks below work on the capture. A failure ends the
    // whole test, including the view still to come.
    ASSERT_TRUE(korvane::SaveWindowAsPng(window.Control(), PicturePath(view.file).c_str()));
    window.Capture();
    // Taken as background on the assumption that no part of the chart reaches this close to the
    // corner.
    const COLORREF background = window.At(10, 10);
    int chartPixels = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) chartPixels += window.At(x, y) != background;
    // The limit is 120000 / 20 = 6000 pixels.
    EXPECT_GT(chartPixels, 400 * 300 / 20) << "over 5 % of the picture is chart";
  }
}

TEST(Kit3DPicture, EnableRedrawFalseHoldsTheWindowsRepaint) {
  ChartWindow window(200, 150);
  IDualChart* chart = window.Chart();
  FillColumns(chart, 1, 1, [](int, int) { return 5.0; }, false);
  // The chart is painted once before the hold, so the later capture has an old picture to show.
  window.Pump();
  chart->PutEnableRedraw(VARIANT_FALSE);
  chart->GetDataPoint(0, 0, 0)->GetFillEffect()->SetSolidColor(kColours[1]);
  window.Pump();
  window.Capture();
  EXPECT_EQ(window.Count(kColours[1]), 0) << "held while redraw is off";
  // Nothing else is changed after this, so switching redraw on must by itself bring out the colour
  // that was held back.
  chart->PutEnableRedraw(VARIANT_TRUE);
  window.Pump();
  window.Capture();
  EXPECT_GT(window.Count(kColours[1]), 0);
}

TEST(Kit3DPicture, PictureIsABitmapOfTheWindowsSizeElseFourHundredByThreeHundred) {
  const struct {
    bool windowed;
    LONG width, height;
  } kCases[] = {{false, 400, 300}, {true, 250, 180}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.windowed);
    // Declared before chart, so that the chart reference is released first and the window closes
    // the control afterwards.
    std::unique_ptr<ChartWindow> window;
    korvane::ole::ComPtr<IDualChart> chart;
    if (c.windowed) {
      window = std::make_unique<ChartWindow>(c.width, c.height);
      chart = korvane::ole::ComPtr<IDualChart>(window->Chart());
    } else {
      chart = kit3d_test::NewChart();
    }
    FillColumns(chart.Get(), 1, 1, [](int, int) { return 5.0; }, false);
    chart->GetDataPoint(0, 0, 0)->GetFillEffect()->SetSolidColor(kColours[2]);
    korvane::ole::ComPtr<IPictureDisp> picture = chart->GetPicture();
    korvane::ole::ComPtr<IPicture> bitmap;
    ASSERT_EQ(picture->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&bitmap)), S_OK);
    OLE_HANDLE handle = 0;
    ASSERT_EQ(bitmap->get_Handle(&handle), S_OK);
    BITMAP size{};
    // OLE_HANDLE is a 32-bit integer, so it is widened to pointer size before it becomes a handle.
    // GetObjectA answers 0 for a handle that is not a GDI object.
    ASSERT_NE(GetObjectA(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle)), sizeof size, &size), 0);
    EXPECT_EQ(size.bmWidth, c.width);
    EXPECT_EQ(size.bmHeight, c.height);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle)));
    bool found = false;
    // Looking at one pixel in four is enough for a face as large as the column's, and the loops
    // end at the first match.
    for (int y = 0; y < c.height && !found; y += 2)
      for (int x = 0; x < c.width && !found; x += 2) found = GetPixel(memory, x, y) == kColours[2];
    // The DC gets its own bitmap back before it is deleted, which also frees the picture's bitmap
    // from the selection.
    SelectObject(memory, old);
    DeleteDC(memory);
    EXPECT_TRUE(found) << "the picture shows the column";
    DeleteObject(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle)));
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
