// The kit's legend control: its grid of items, and its picture with the
// items' colours and captions on the plate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit3d/legend_control.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/picture.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::ole::ComError;
using korvane::ole::ComPtr;

// GoogleTest's ASSERT macros need a void function, so a failed creation is only recorded here and
// the pointer is still returned.
ComPtr<IDualLegend> NewLegend() {
  ComPtr<IDualLegend> legend;
  EXPECT_EQ(korvane::kit3d::CreateLegendControl(IID_IDualLegend, reinterpret_cast<void**>(&legend)), S_OK);
  return legend;
}

TEST(Kit3DLegend, TheGridKeepsTheItemsThatStayInsideIt) {
  ComPtr<IDualLegend> legend = NewLegend();
  legend->PutRowCount(3);
  legend->PutColCount(2);
  // Row comes first, then column, both from zero: in this grid of 3 by 2 the last cell is (2, 1).
  legend->GetDataAt(2, 0)->PutText("fifth");
  legend->GetDataAt(0, 1)->PutText("second");
  IDualLegendData* outside = nullptr;
  // The raw getter returns its HRESULT, so the exact code can be compared; row 3 and column 2 are
  // each one past the end.
  EXPECT_EQ(legend->get_DataAt(3, 0, &outside), korvane::kit3d::kPartGone);
  EXPECT_EQ(legend->get_DataAt(0, 2, &outside), korvane::kit3d::kPartGone);
  EXPECT_EQ(outside, nullptr);
  // Counted row by row, (2, 0) is cell 4 with two columns but cell 2 with one, so its text must
  // follow the row and column, not that count.
  legend->PutColCount(1);
  EXPECT_EQ(legend->GetDataAt(2, 0)->GetText(), "fifth");
  EXPECT_THROW(legend->GetDataAt(0, 1), ComError) << "column 1 left the grid";
  legend->PutColCount(2);
  EXPECT_EQ(legend->GetDataAt(0, 1)->GetText(), "") << "a cell that comes back is new";
  EXPECT_EQ(legend->put_RowCount(-1), E_INVALIDARG);
  EXPECT_EQ(legend->put_MarkShape(2), E_INVALIDARG);
}

TEST(Kit3DLegend, ThePictureShowsEachItemInItsColourOnThePlate) {
  ComPtr<IDualLegend> legend = NewLegend();
  constexpr COLORREF kColours[] = {RGB(200, 30, 30), RGB(30, 160, 40), RGB(40, 60, 210), RGB(220, 180, 20),
                                   RGB(150, 40, 170)};
  constexpr COLORREF kPlate = RGB(20, 100, 100);
  legend->PutRowCount(3);
  legend->PutColCount(2);
  for (int i = 0; i < 5; ++i) {
    // Fills row by row: item 3 goes to row 1, column 1, and cell (2, 1) is left unset.
    ComPtr<IDualLegendData> item = legend->GetDataAt(i / 2, i % 2);
    item->PutText("Item " + std::to_string(i));
    item->GetFillEffect()->SetSolidColor(static_cast<LONG>(kColours[i]));
  }
  legend->GetBaseFillEffect()->SetSolidColor(static_cast<LONG>(kPlate));
  // Shading would alter the fills, and the count below takes exact colour matches only.
  legend->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
  legend->Get3DView()->PutElevation(20);

  ComPtr<IPictureDisp> picture = legend->GetPicture();
  ComPtr<IPicture> bitmapPicture;
  // The bitmap handle is read through IPicture, so the dispatch interface is queried for it first.
  ASSERT_EQ(bitmapPicture.QueryFrom(picture.Get(), IID_IPicture), S_OK);
  OLE_HANDLE handle = 0;
  ASSERT_EQ(bitmapPicture->get_Handle(&handle), S_OK);
  const auto bitmap = HandleFromOle<HBITMAP>(handle);
  const char* binary = std::getenv("KORVANE_BINARY_DIR");
  const std::string path = std::string(binary != nullptr ? binary : ".") + "/kit3d-legend.png";
  EXPECT_TRUE(korvane::SaveBitmapAsPng(bitmap, path.c_str()));

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  int counts[6] = {};
  // GetPixel gives CLR_INVALID outside the bitmap, which equals none of these colours, so a
  // smaller picture only lowers the counts.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const COLORREF pixel = GetPixel(memory, x, y);
      for (int i = 0; i < 5; ++i) counts[i] += pixel == kColours[i];
      counts[5] += pixel == kPlate;
    }
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  for (int i = 0; i < 5; ++i) EXPECT_GT(counts[i], 20) << "item " << i;
  EXPECT_GT(counts[5], 1000) << "the plate";
}

}  // namespace KORVANE_FILE_NAMESPACE
