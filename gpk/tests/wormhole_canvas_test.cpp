#include "gpk/canvas/wormhole_canvas.h"

#include <gtest/gtest.h>

#include <memory>

#include "gpk/tests/std_canvas_test_host.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CanvasHostWindow;

// A wormhole window with a horizontal scroll bar only, so that the bar
// showing or not never changes the view's width.
class WormholeCanvas : public ::testing::Test {
 protected:
  void Open(short borderStyle) {
    m_host = std::make_unique<CanvasHostWindow>(400, 300, WS_HSCROLL);
    m_canvas = new KcStdWormholeCanvas(m_host->wnd(), KcStdCanvas::HorzScrollBar, borderStyle);
    m_host->Show(m_canvas);
    m_canvas->Release();  // the window holds it
  }
  void SetWorldWidth(double width) {
    const KcWRange horizontal(0, width), vertical(-100, 0);
    m_canvas->reset(&horizontal, &vertical);
  }
  bool BarShown() const { return (::GetWindowLongA(m_host->hwnd(), GWL_STYLE) & WS_HSCROLL) != 0; }

  std::unique_ptr<CanvasHostWindow> m_host;
  KcStdWormholeCanvas* m_canvas = nullptr;
};

TEST_F(WormholeCanvas, TheBorderTakesPartOfTheScrollRange) {
  struct Case {
    short border;
    int worldBeyondView;  // device units the world is wider than the view
    bool barShown;
  };
  const Case cases[] = {
      {0, 4, true},  {2, 4, false}, {3, 4, false}, {4, 4, false}, {2, 6, true},
      {1, 2, false}, {1, 4, true},
      // One unit more than the grown page leaves nothing worth scrolling.
      {2, 5, false}, {1, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "border " << c.border << ", " << c.worldBeyondView);
    Open(c.border);
    SetWorldWidth(m_canvas->GetViewWidth() + c.worldBeyondView);
    EXPECT_EQ(BarShown(), c.barShown);
  }
}

TEST_F(WormholeCanvas, WhileSizingTheBarsStayAsTheyWere) {
  Open(0);
  SetWorldWidth(1000);
  SCROLLINFO before{};
  m_host->wnd()->GetScrollInfo(SB_HORZ, &before);
  ASSERT_EQ(before.nPage, static_cast<UINT>(m_canvas->GetViewWidth()));

  m_canvas->SizingCanvas(true);
  EXPECT_TRUE(m_canvas->SizingCanvas());
  m_host->wnd()->SetWindowPos(nullptr, 0, 0, 1200, 300, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_EQ(m_canvas->GetViewWidth(), 1200);
  KcWRange horizontal;
  m_canvas->GetHScrollRange(horizontal);
  EXPECT_DOUBLE_EQ(horizontal.get_upper_bound(), 1200.0) << "the range still grows to the view";
  SCROLLINFO during{};
  m_host->wnd()->GetScrollInfo(SB_HORZ, &during);
  EXPECT_EQ(during.nPage, before.nPage);
  EXPECT_TRUE(BarShown());

  m_canvas->SizingCanvas(false);
  m_canvas->CalcScrollBar(SB_HORZ);
  EXPECT_FALSE(BarShown()) << "the whole world is in view";
}

}  // namespace
