// The kit's text and clock controls: their members, and their pictures
// (the text in its fill colour, the clock's dial, hands and digits).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit3d/clock_control.h"
#include "kit3d/text_control.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/picture.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::ole::ComPtr;

// The picture saved as a PNG under the name, and the pixels of the colour
// in it.
int SaveAndCount(IPictureDisp* picture, const char* name, COLORREF colour) {
  // The test asks for IPicture since get_Handle, which yields the bitmap, is a member of that
  // interface and not of IPictureDisp.
  ComPtr<IPicture> bitmapPicture;
  EXPECT_EQ(bitmapPicture.QueryFrom(picture, IID_IPicture), S_OK);
  OLE_HANDLE handle = 0;
  EXPECT_EQ(bitmapPicture->get_Handle(&handle), S_OK);
  const auto bitmap = HandleFromOle<HBITMAP>(handle);
  const char* binary = std::getenv("KORVANE_BINARY_DIR");
  const std::string path = std::string(binary != nullptr ? binary : ".") + "/" + name;
  EXPECT_TRUE(korvane::SaveBitmapAsPng(bitmap, path.c_str()));
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  int count = 0;
  // GetPixel returns CLR_INVALID outside the bitmap, which equals no RGB colour, so a picture
  // smaller than 400 by 300 adds nothing to the count from the missing area. The comparison is
  // exact: a blended or shaded pixel doesn't count.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) count += GetPixel(memory, x, y) == colour;
  // The bitmap has to leave the DC before it is deleted, as GDI doesn't delete a bitmap that is
  // still selected.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return count;
}

TEST(Kit3DText, TheTextShowsInItsFillAndItsFontObjectKeepsItsSize) {
  ComPtr<IDual3dText> text;
  ASSERT_EQ(korvane::kit3d::CreateTextControl(IID_IDual3dText, reinterpret_cast<void**>(&text)), S_OK);
  constexpr COLORREF kFill = RGB(220, 40, 40);
  text->PutText("Korvane\n3D");
  text->GetFillEffect()->SetSolidColor(static_cast<LONG>(kFill));
  // The pixel count further down looks for exactly kFill, so lighting is off to keep shading from
  // changing the colour of the letters.
  text->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
  text->PutTextExtrusion(0.4f);
  text->Get3DView()->PutElevation(30);
  text->Get3DView()->PutRotation(250);
  ComPtr<IFontDisp> font = text->GetTextFont();
  ComPtr<IFont> standard;
  ASSERT_EQ(standard.QueryFrom(font.Get(), IID_IFont), S_OK);
  CY size{};
  size.int64 = 100000;
  ASSERT_EQ(standard->put_Size(size), S_OK);
  // The font is fetched a second time, so the size is read through a fresh request and not through
  // the pointer that set it.
  ComPtr<IFont> again;
  ASSERT_EQ(again.QueryFrom(text->GetTextFont().Get(), IID_IFont), S_OK);
  CY read{};
  again->get_Size(&read);
  EXPECT_EQ(read.int64, 100000) << "ten points, in ten-thousandths";
  EXPECT_EQ(text->GetText(), "Korvane\n3D");
  EXPECT_GT(SaveAndCount(text->GetPicture().Get(), "kit3d-text.png", kFill), 200);
}

TEST(Kit3DClock, AnAnalogDialAndADigitalFaceShowTheStaticTime) {
  ComPtr<IDualClock> clock;
  ASSERT_EQ(korvane::kit3d::CreateClockControl(IID_IDualClock, reinterpret_cast<void**>(&clock)), S_OK);
  clock->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
  // A fixed time keeps the hands and digits the same in each run, whatever the real time is.
  clock->PutShowStaticTime(VARIANT_TRUE);
  // 10:08:30 on 1 January 2026.
  clock->PutStaticTime(46023.0 + (10 * 3600 + 8 * 60 + 30) / 86400.0);
  constexpr COLORREF kNumerals = RGB(30, 30, 160);
  ComPtr<IDualAnalogClock> dial = clock->GetAnalogClock();
  dial->PutMarksShape(1);
  dial->GetHoursTextEx()->GetFillEffect()->SetSolidColor(static_cast<LONG>(kNumerals));
  // The raw put_ClockMode hands back the HRESULT, so the refusal can be checked. The next line
  // shows that a refused value leaves the mode at 1, the analog dial.
  EXPECT_EQ(clock->put_ClockMode(2), E_INVALIDARG);
  EXPECT_EQ(clock->GetClockMode(), 1);
  EXPECT_GT(SaveAndCount(clock->GetPicture().Get(), "kit3d-clock-analog.png", kNumerals), 100);
  EXPECT_GT(SaveAndCount(clock->GetPicture().Get(), "kit3d-clock-analog.png", RGB(200, 0, 0)), 5)
      << "the second hand";
  // Mode 0 is the digital face. The colour counted for the second hand above must now be missing
  // altogether.
  clock->PutClockMode(0);
  EXPECT_EQ(SaveAndCount(clock->GetPicture().Get(), "kit3d-clock-digital.png", RGB(200, 0, 0)), 0)
      << "no hands on the digital face";
  korvane::kit3d::ClockModel model;
  model.showStaticTime = true;
  model.staticTime = 46023.0 + (10 * 3600 + 8 * 60 + 30) / 86400.0;
  // The day part of the date drops out and its fraction becomes seconds since midnight: 36000 +
  // 480 + 30 = 36510.
  EXPECT_EQ(korvane::kit3d::ClockSeconds(model), 10 * 3600 + 8 * 60 + 30);
}

}  // namespace KORVANE_FILE_NAMESPACE
