// The flat button bar: its layout rules (spacers share the free width, a
// button that does not fit is hidden while a later one may show, the close
// button at the right end), hot tracking and clicks by synthetic input, and
// the combo-menu button's menu.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "dockui/flat_control_bar.h"
#include "dockui/tests/dockui_test_support.h"
#include "platform/afx/frames/menu.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

using Button = KcFlatControlBar::KcButtonInfo;

constexpr int kCloseCommand = 41200;
constexpr UINT kRowsByRegion = 41211;
constexpr UINT kRowsByYear = 41212;

class PaneFrame : public CFrameWnd {
 public:
  KcFlatControlBar m_bar;
  std::vector<UINT> m_commands;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Recorded before the base class routes the command, so the list holds what reached the frame
    // whether or not a handler takes it.
    m_commands.push_back(LOWORD(wParam));
    return CFrameWnd::OnCommand(wParam, lParam);
  }

 protected:
  // The owner handles the choices, so the menu offers them enabled.
  afx_msg void OnChoice() {}
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PaneFrame, CFrameWnd)
ON_COMMAND(kCloseCommand, OnChoice)
ON_COMMAND(kRowsByRegion, OnChoice)
ON_COMMAND(kRowsByYear, OnChoice)
END_MESSAGE_MAP()

class MenuReader : public korvane::ModalResponder {
 public:
  struct Item {
    CString text;
    bool checked;
  };
  std::vector<Item> items;
  UINT answer = kRowsByYear;
  std::optional<UINT> AnswerPopupMenu(const korvane::PopupMenuQuery& query) override {
    // The items are copied while the menu is being offered, since the test looks at them only
    // after the click is over. The text keeps its "&" marks, which the test compares too.
    for (int i = 0; i < ::GetMenuItemCount(query.menu); ++i) {
      char text[64] = {};
      ::GetMenuStringA(query.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      items.push_back({text, (::GetMenuState(query.menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0});
    }
    return answer;
  }
};

class FlatControlBar : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new PaneFrame;
    ASSERT_TRUE(m_frame->Create(nullptr, "Data Template", WS_OVERLAPPEDWINDOW, CRect(50, 50, 450, 250)));
    ASSERT_TRUE(m_frame->m_bar.Create(m_frame, 0xE900 + 80));
    m_app.m_pMainWnd = m_frame;
    m_frame->ShowWindow(SW_SHOW);
    Pump();
  }
  void TearDown() override {
    // The pointer is shared by the tests; parked outside the frame, it cannot leave a button of
    // the next test hot.
    korvane::synthetic::MoveMouse(POINT{1, 1});
    m_app.m_pMainWnd = nullptr;
    m_frame->DestroyWindow();
    Pump();
  }
  void Pump() { dockui_test::Pump(m_app); }
  KcFlatControlBar& Bar() { return m_frame->m_bar; }
  // The buttons' rectangles and visibility are read right after this, so the layout is run here
  // and not left to a later message.
  void Place(int width) {
    Bar().MoveWindow(0, 0, width, 19);
    Bar().RecalcLayout();
  }
  // The rectangle is in the bar's client coordinates and is set by the layout, so Place must come
  // first. The synthetic mouse takes screen coordinates.
  POINT Centre(Button* button) {
    const CPoint centre = button->m_rect.CenterPoint();
    return korvane::synthetic::ScreenPoint(Bar().m_hWnd, centre.x, centre.y);
  }

  CWinApp m_app{"Dockui"};
  PaneFrame* m_frame = nullptr;
};

TEST_F(FlatControlBar, SpacersShareTheExtraWidth) {
  // The division's remainder goes to the last spacer: 100 over three gives 33, 33 and 34. For that
  // case the bar is 100 + 4 + 6 = 110 pixels wide, the 6 being 2 for each spacer.
  const struct {
    int spacers;
    std::vector<int> widths;
  } cases[] = {{2, {50, 50}}, {3, {33, 33, 34}}, {1, {100}}};
  for (const auto& c : cases) {
    // The bar is shared by the cases, so the spacers of the previous one must go or they would
    // take a part of the width.
    Bar().ResetButtons();
    std::vector<Button*> spacers;
    for (int i = 0; i < c.spacers; ++i) spacers.push_back(Bar().AddSpacer(0));
    // The free width is the bar less 2 pixels at each end and the buttons.
    Place(100 + 4 + 2 * c.spacers);
    for (int i = 0; i < c.spacers; ++i) EXPECT_EQ(spacers[i]->m_rect.Width(), c.widths[i]) << c.spacers << " " << i;
  }
}

TEST_F(FlatControlBar, AButtonThatDoesNotFitIsHiddenWhileALaterOneShows) {
  Button* first = Bar().AddStaticButton("", 60);
  // Wider than the whole bar of 150 pixels, so it cannot fit, while 60 and 10 together do.
  Button* wide = Bar().AddStaticButton("", 200);
  Button* narrow = Bar().AddStaticButton("", 10);
  Place(150);
  EXPECT_TRUE(first->m_bVisible);
  EXPECT_FALSE(wide->m_bVisible);
  EXPECT_TRUE(narrow->m_bVisible);
  EXPECT_EQ(narrow->m_rect.left, first->m_rect.right + 2) << "placed where the hidden one would have been";
  // Valid indexes are 0 to 2, and a hidden button keeps its own: the narrow one is still number 2.
  // An index outside the range gives null, or false from GetItemRect.
  EXPECT_EQ(Bar().GetButton(-1), nullptr);
  EXPECT_EQ(Bar().GetButton(3), nullptr);
  EXPECT_EQ(Bar().GetButton(2), narrow);
  EXPECT_FALSE(Bar().GetItemRect(3, nullptr));
}

TEST_F(FlatControlBar, TheCloseButtonIsHiddenOnABarNarrowerThanTwentyPixels) {
  Button* close = Bar().AddCloseButton(kCloseCommand);
  const struct {
    int width;
    bool visible;
  } cases[] = {{19, false}, {20, true}, {200, true}};
  for (const auto& c : cases) {
    Place(c.width);
    EXPECT_EQ(close->m_bVisible, c.visible) << c.width;
  }
  // Relies on the last case having left the bar 200 pixels wide, which puts the right edge at 197.
  EXPECT_EQ(close->m_rect.right, 200 - 2 - 1) << "at the right end";
}

TEST_F(FlatControlBar, ButtonsRiseUnderTheMouseAndAClickClosesThePane) {
  Button* caption = Bar().AddStaticButton("Scene data", 0);
  // The spacer takes the free width between the caption and the close button, so their centres lie
  // well apart and moving between them really leaves the button.
  Bar().AddSpacer(0);
  Button* close = Bar().AddCloseButton(kCloseCommand);
  Place(380);
  korvane::synthetic::MoveMouse(Centre(caption));
  Pump();
  EXPECT_EQ(Bar().GetHotButton(), nullptr) << "a static text is never hot";
  korvane::synthetic::MoveMouse(Centre(close));
  Pump();
  EXPECT_EQ(Bar().GetHotButton(), close);
  EXPECT_EQ(close->m_nState, Button::kHot);
  m_frame->UpdateWindow();
  EXPECT_FALSE(dockui_test::SavePicture(m_frame->m_hWnd, "flat_bar_hot").empty());
  // Pressed, moved away and released: nothing, and the button goes flat.
  korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
  Pump();
  EXPECT_EQ(close->m_nState, Button::kPressed);
  korvane::synthetic::MoveMouse(Centre(caption));
  Pump();
  // The button goes flat as soon as the mouse leaves it, with the mouse button still held down;
  // the release then finds nothing to send.
  EXPECT_EQ(close->m_nState, Button::kNormal);
  korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
  Pump();
  EXPECT_TRUE(m_frame->m_commands.empty());
  // A click on it sends its command to the frame (away from the first
  // press, so that it is no double click).
  POINT elsewhere = Centre(close);
  elsewhere.x += 5;
  korvane::synthetic::Click(elsewhere);
  Pump();
  // Comparing the whole list also proves that the command came once and that the abandoned press
  // added none.
  EXPECT_EQ(m_frame->m_commands, std::vector<UINT>{static_cast<UINT>(kCloseCommand)});
  // The mouse gone, the next idle update lets the button down.
  korvane::synthetic::MoveMouse(Centre(caption));
  Pump();
  EXPECT_EQ(close->m_nState, Button::kNormal);
}

TEST_F(FlatControlBar, TheComboMenuChecksTheChoiceItShows) {
  Bar().AddStaticButton("Rows:", 0);
  // The button shows "By region", the text of the first choice, and that is how the menu is
  // expected to know which item to check.
  Button* rows = Bar().AddComboMenuButton("By region", 41210, 60);
  rows->m_menu.AddTail(new Button::KcCommand("By region", kRowsByRegion));
  rows->m_menu.AddTail(new Button::KcCommand("(all) by year", kRowsByYear));
  Place(300);
  MenuReader reader;
  // The responder must be in place before the click, because the menu is opened and answered while
  // the messages are pumped.
  korvane::ScopedModalResponder scope(reader);
  korvane::synthetic::Click(Centre(rows));
  Pump();
  // Fatal on a mismatch, since the lines below index both items.
  ASSERT_EQ(reader.items.size(), 2u);
  EXPECT_EQ(reader.items[0].text, CString("&By region"));
  EXPECT_TRUE(reader.items[0].checked);
  EXPECT_EQ(reader.items[1].text, CString("(&all) by year")) << "the first letter after the bracket";
  EXPECT_FALSE(reader.items[1].checked);
  // The list holds the chosen item's command alone; the button's own, 41210, does not reach the
  // frame.
  EXPECT_EQ(m_frame->m_commands, std::vector<UINT>{kRowsByYear}) << "the choice goes to the frame";
}

}  // namespace
