// Rulers by table (steps, ticks and labels of linear and date-time axes),
// the vertical ruler's direction, the inverted mark, and the transparent
// bitmap's magenta corners.
#include "winext/views/adornments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/datetime.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/message_queue.h"
#include "winext/tests/view_test_support.h"
#include "winext/tests/winext_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using winext_test::RecordingHost;

// Keeps the values an enumeration hands over, in the order they arrive, so that a test can compare
// counts, spacing and labels afterwards. The integer argument is ignored. The vectors are not
// emptied between runs, so each enumeration needs a Recorder of its own.
class Recorder : public AxisEnumVisitor {
 public:
  bool Tick(double value, int) override {
    ticks.push_back(value);
    return true;
  }
  bool Label(double value, int) override {
    labels.push_back(value);
    return true;
  }
  std::vector<double> ticks;
  std::vector<double> labels;
};

// The host is declared before the ruler, so the ruler is destroyed first, while its parent still
// exists. Keep that order.
class Rulers : public ::testing::Test {
 protected:
  // Creates the fixture's single ruler as child 5 of the host and gives it its size. Call it once
  // per test, since a second call would create a window on an object that already has one.
  KcRulerAdornment& Make(CAdornment::Alignment alignment, int width, int height) {
    m_ruler.Create(&m_host, 5, alignment, ADORN_BOTTOM);
    m_ruler.MoveWindow(0, 0, width, height);
    return m_ruler;
  }
  RecordingHost m_host;
  KcRulerAdornment m_ruler;
};

// At 96 pixels an inch, 500 pixels are about 5.2 inches, so 0 to 100 shows about 19.2 units an
// inch and steps by 10, and 0 to 300 shows about 57.6 and steps by 50. Each step is cut into five:
// 100 / 2 gives 50 intervals and so 51 ticks, 300 / 10 gives 30 and so 31.
TEST_F(Rulers, LinearAxesStepByOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double low, high;
    double step;
    size_t ticks;
    std::vector<std::string> labels;
  } cases[] = {
      {0, 100, 10, 51, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
      {0, 1, 0.1, 51, {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
      {0, 300, 50, 31, {"0", "50", "100", "150", "200", "250", "300"}},
  };
  KcRulerAdornment& ruler = Make(CAdornment::AlignHorizontal, 500, 27);
  for (const auto& c : cases) {
    ruler.SetAxisExtent(c.low, c.high);
    ruler.SetVisibleExtent(c.low, c.high);
    Recorder recorder;
    AxisEnumerator enumerator(&ruler, &recorder, 0, 500);
    double step = 0;
    int subdivisions = 0;
    ASSERT_TRUE(enumerator.LinearStep(96, step, subdivisions));
    EXPECT_DOUBLE_EQ(step, c.step);
    enumerator.Enumerate();
    EXPECT_EQ(recorder.ticks.size(), c.ticks) << c.high;
    std::vector<std::string> labels;
    // Labels are compared as text because multiples of 0.1 are not exact in binary; the label has
    // to read "0.3" whatever the last bits of the value are.
    for (double v : recorder.labels) labels.push_back(AxisDrawVisitor::LabelText(v, false).GetString());
    EXPECT_EQ(labels, c.labels);
  }
  // 0 to 1: minor ticks every 0.02.
  ruler.SetAxisExtent(0, 1);
  ruler.SetVisibleExtent(0, 1);
  Recorder recorder;
  AxisEnumerator(&ruler, &recorder, 0, 500).Enumerate();
  EXPECT_NEAR(recorder.ticks[1] - recorder.ticks[0], 0.02, 1e-12);
}

// Both ends are 1 January and both are counted: ten years give 120 months and so 121 ticks with 11
// labels, three years give 36 months and so 37 ticks with 13 quarter labels.
TEST_F(Rulers, DateTimeAxesLabelYearsOrQuarters) {
  const double start = COleDateTime(2000, 1, 1, 0, 0, 0).m_dt;
  const struct {
    int years;
    size_t labels;
    size_t ticks;
    int labelMonths;  // months between labels
  } cases[] = {
      {10, 11, 121, 12},  // about 584 days per inch: each 1 January, each first of a month
      {3, 13, 37, 3},     // about 175 days per inch: each quarter, each first of a month
  };
  KcRulerAdornment& ruler = Make(CAdornment::AlignHorizontal, 600, 27);
  ruler.SetAxisType(KcRulerAdornment::AxisDateTime);
  for (const auto& c : cases) {
    const double end = COleDateTime(2000 + c.years, 1, 1, 0, 0, 0).m_dt;
    ruler.SetAxisExtent(start, end);
    ruler.SetVisibleExtent(start, end);
    Recorder recorder;
    AxisEnumerator(&ruler, &recorder, 0, 600).Enumerate();
    EXPECT_EQ(recorder.labels.size(), c.labels) << c.years << " years";
    EXPECT_EQ(recorder.ticks.size(), c.ticks) << c.years << " years";
    for (size_t i = 0; i < recorder.labels.size(); ++i) {
      const COleDateTime label(recorder.labels[i]);
      EXPECT_EQ(label.GetDay(), 1);
      // Counts months since January 2000. In the three-year case label 4 is 1 January 2001: 1 * 12
      // + 1 - 1 = 12, which equals 4 * 3.
      EXPECT_EQ((label.GetYear() - 2000) * 12 + label.GetMonth() - 1, static_cast<int>(i) * c.labelMonths);
    }
  }
}

// Pixel rows grow downwards while values grow upwards, so 0 maps to 400, the end of the range, and
// 100 maps to 0. A value beyond the visible extent is refused. No visitor is needed, as only the
// mapping is used.
TEST_F(Rulers, AVerticalRulerPutsTheLowEndAtTheBottom) {
  KcRulerAdornment& ruler = Make(CAdornment::AlignVertical, 27, 400);
  ruler.SetAxisExtent(0, 100);
  ruler.SetVisibleExtent(0, 100);
  AxisEnumerator enumerator(&ruler, nullptr, 0, 400);
  // Starting at -1 keeps an output that was not written from passing as the expected 0.
  int low = -1, high = -1;
  ASSERT_TRUE(enumerator.ValueToPixel(0, low));
  ASSERT_TRUE(enumerator.ValueToPixel(100, high));
  EXPECT_EQ(low, 400);
  EXPECT_EQ(high, 0);
  int outside = 0;
  EXPECT_FALSE(enumerator.ValueToPixel(101, outside));
}

// Compares single pixels before and after each change: a mark must alter its own column, and
// moving or removing it must give the column back its earlier colour.
TEST_F(Rulers, AMarkSetTwiceLeavesOnlyTheSecond) {
  KcRulerAdornment& ruler = Make(CAdornment::AlignHorizontal, 500, 27);
  ruler.SetAxisExtent(0, 100);
  ruler.SetVisibleExtent(0, 100);
  // Paints at once, so that the colours read below come from a finished ruler and not from a
  // pending paint.
  ruler.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  CClientDC dc(&ruler);
  const CRect tray = ruler.GetTrayRect();
  const int y = tray.top + 3;
  // Pixels of the columns of 33 and 77 before any mark.
  AxisEnumerator map(&ruler, nullptr, tray.left, tray.right);
  // The map spans the tray and not the whole window, so that its columns are those in which the
  // ruler draws the mark.
  int x1 = 0, x2 = 0;
  ASSERT_TRUE(map.ValueToPixel(33, x1));
  ASSERT_TRUE(map.ValueToPixel(77, x2));
  const COLORREF before1 = dc.GetPixel(x1, y);
  const COLORREF before2 = dc.GetPixel(x2, y);
  ruler.SetMarkPoint(33);
  EXPECT_NE(dc.GetPixel(x1, y), before1);
  ruler.SetMarkPoint(77);
  EXPECT_EQ(dc.GetPixel(x1, y), before1);
  EXPECT_NE(dc.GetPixel(x2, y), before2);
  double mark = 0;
  EXPECT_EQ(ruler.GetMarkPoint(mark), 1);
  EXPECT_EQ(mark, 77);
  ruler.UnMarkPoint();
  EXPECT_EQ(dc.GetPixel(x2, y), before2);
  // Removing a mark that is already gone must do no harm: GetMarkPoint still reports none.
  ruler.UnMarkPoint();
  EXPECT_EQ(ruler.GetMarkPoint(mark), 0);

  // A logarithmic ruler whose axis starts at 0 shows no mark.
  ruler.SetAxisType(KcRulerAdornment::AxisLogarithmic);
  ruler.SetMarkPoint(50);
  // Should the logarithmic axis fail to place 50, column 0 is read instead. Either way the pixel
  // is compared with the unmarked colour taken earlier.
  EXPECT_EQ(dc.GetPixel(map.ValueToPixel(50, x1) ? x1 : 0, y), before1);
}

TEST_F(Rulers, PictureOfRulersRoundAView) {
  KcRulerAdornment top;
  KcRulerAdornment left;
  KcCornerAdornment corner;
  top.Create(&m_host, 1, CAdornment::AlignHorizontal, ADORN_BOTTOM | ADORN_RIGHT);
  left.Create(&m_host, 2, CAdornment::AlignVertical, ADORN_RIGHT | ADORN_BOTTOM);
  corner.Create(&m_host, 3, CAdornment::AlignCorner, ADORN_RIGHT | ADORN_BOTTOM | ADORN_NOTCH);
  EXPECT_EQ(corner.GetSuggestedSize(), CSize(27, 27));
  // The ruler asks for its 27 pixels of thickness and for practically unlimited length, leaving
  // the length to the layout.
  EXPECT_EQ(top.GetSuggestedSize(), CSize(0x7FFF, 27));
  corner.MoveWindow(0, 0, 27, 27);
  top.MoveWindow(27, 0, 500, 27);
  left.MoveWindow(0, 27, 27, 300);
  top.SetAxisExtent(-50, 150);
  top.SetVisibleExtent(-50, 150);
  left.SetAxisExtent(0, 1);
  left.SetVisibleExtent(0, 1);
  top.SetMarkPoint(42);
  m_host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_FALSE(winext_test::SavePicture(m_host.GetSafeHwnd(), "rulers").empty());

  // The left ruler's lowest label, "0", shows whole inside its tray: as many
  // dark pixels as the same label in the middle of a ruler of the same size.
  // Ticks are left out (they take the three columns round the middle), and
  // so is the tray's edge.
  KcRulerAdornment middle;
  // Serves as the reference: with an axis of -1 to 1 the label "0" falls at half height, far from
  // both ends. It stands at x = 600, clear of the top ruler, which ends at 527.
  middle.Create(&m_host, 4, CAdornment::AlignVertical, ADORN_RIGHT | ADORN_BOTTOM);
  middle.MoveWindow(600, 27, 27, 300);
  middle.SetAxisExtent(-1, 1);
  middle.SetVisibleExtent(-1, 1);
  middle.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const CRect tray = left.GetTrayRect();
  // Equal trays are required, because the lambda below takes its columns from the left ruler's
  // tray for both rulers.
  ASSERT_EQ(middle.GetTrayRect(), tray);
  const auto labelPixels = [&tray](KcRulerAdornment& ruler, int top, int bottom) {
    winext_test::WindowPixels pixels(ruler);
    const int centre = (tray.left + tray.right) / 2;
    return pixels.DarkPixels(CRect(tray.left + 2, top, centre - 1, bottom)) +
           pixels.DarkPixels(CRect(centre + 2, top, tray.right - 2, bottom));
  };
  AxisEnumerator map(&middle, nullptr, tray.top, tray.bottom);
  int zero = 0;
  ASSERT_TRUE(map.ValueToPixel(0, zero));
  const int whole = labelPixels(middle, zero - 10, zero + 10);
  // Guards the comparison that follows: two areas without any label would also be equal.
  EXPECT_GT(whole, 10);
  // On the left ruler 0 lies at the very bottom of the tray, where a label centred on its tick
  // would lose its lower half. Equal counts show that it was moved up whole.
  EXPECT_EQ(labelPixels(left, tray.bottom - 20, tray.bottom), whole);
}

TEST(TransparentBitmap, MagentaCornersShowTheButtonFace) {
  RecordingHost host;
  KcTransparentBitmap picture;
  ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 8, 8), &host, 9));
  CClientDC screen(nullptr);
  CBitmap bitmap;
  // Made compatible with the screen and not with the memory context, which starts with a
  // monochrome bitmap and would yield one without colours.
  bitmap.CreateCompatibleBitmap(&screen, 8, 8);
  {
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 8, 8, RGB(20, 40, 200));
    for (const POINT p : {POINT{0, 0}, POINT{7, 0}, POINT{0, 7}, POINT{7, 7}})
      memory.SetPixel(p.x, p.y, RGB(255, 0, 255));
    // The bitmap has to leave the context before the context goes and before the control receives
    // it, since a bitmap can be selected into only one context at a time.
    memory.SelectObject(old);
  }
  // Detach gives up the handle, so the CBitmap does not delete an image the control still shows.
  // The message returns the previous image, which is 0 the first time.
  EXPECT_EQ(picture.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.Detach())), 0);
  picture.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CClientDC dc(&picture);
  EXPECT_EQ(dc.GetPixel(0, 0), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(dc.GetPixel(7, 7), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(dc.GetPixel(3, 3), RGB(20, 40, 200));
}

}  // namespace
