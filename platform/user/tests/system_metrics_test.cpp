#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

TEST(SystemMetrics, TheHeadlessDisplayHasTheClassicMetrics) {
  const struct {
    int index;
    int value;
  } cases[] = {{SM_CXSCREEN, 1280}, {SM_CYSCREEN, 1024}, {SM_CXVSCROLL, 16}, {SM_CYHSCROLL, 16},
               {SM_CYCAPTION, 18},  {SM_CXFRAME, 4},     {SM_CXDRAG, 4},     {SM_CXDOUBLECLK, 4},
               {SM_CXEDGE, 2},      {SM_CXICON, 32},     {9999, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));  // the same screen as the drawing layer's
  ReleaseDC(nullptr, screen);
}

TEST(SystemMetrics, ColourBrushesAreSharedAndOutliveDeleteObject) {
  HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), window);
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
  LOGBRUSH described{};
  GetObjectA(window, sizeof(described), &described);
  EXPECT_EQ(described.lbColor, GetSysColor(COLOR_WINDOW));
  DeleteObject(window);  // a shared brush stays
  EXPECT_EQ(GetObjectA(window, sizeof(described), &described), static_cast<int>(sizeof(described)));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
}

TEST(SystemMetrics, FillCallsTakeASystemColourIndexPlusOneAsBrush) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);  // colour, as the screen is
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const RECT all{0, 0, 8, 8};
  EXPECT_EQ(FillRect(memory, &all, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), 1);
  EXPECT_EQ(GetPixel(memory, 3, 3), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(FrameRect(memory, &all, reinterpret_cast<HBRUSH>(COLOR_WINDOWFRAME + 1)), 1);
  EXPECT_EQ(GetPixel(memory, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(GetPixel(memory, 3, 3), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(FillRect(memory, &all, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(40))), 0);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST(SystemMetrics, ParametersTheSystemAsksFor) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 1280);
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
  EXPECT_EQ(metrics.iScrollWidth, 16);
  EXPECT_STREQ(metrics.lfMessageFont.lfFaceName, "MS Sans Serif");
  EXPECT_EQ(metrics.lfCaptionFont.lfWeight, FW_BOLD);
  metrics.cbSize = 12;
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));  // a record that cannot hold it
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
  EXPECT_FALSE(SystemParametersInfoA(0x7777, 0, &lines, 0));
}

}  // namespace
}  // namespace korvane::user::test
