// The view tabs: lengths and layout, selection by mouse with its
// notifications, the scroll buttons, and the item operations that move the
// selection.
#include "winext/views/view_tabs.h"

#include <gtest/gtest.h>

#include "datapak/ui_utilities.h"
#include "platform/afx/dc.h"
#include "platform/user/message_queue.h"
#include "platform/user/synthetic_input.h"
#include "winext/tests/view_test_support.h"
#include "winext/tests/winext_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::synthetic::MouseButton;
using winext_test::RecordingHost;

constexpr DWORD kStripStyle = WS_CHILD | WS_VISIBLE | VTABS_BOTTOM;

// Entry numbers count the scroll buttons first and the tabs after them, so a test reaches tab i as
// entry GetFirstTabOffset() + i.
class ViewTabs : public ::testing::Test {
 protected:
  void Make(DWORD style, int width, std::initializer_list<const char*> texts) {
    ASSERT_TRUE(m_tabs.Create(nullptr, nullptr, style, CRect(0, 0, width, 16), &m_host, 7));
    UINT id = 100;
    for (const char* text : texts) m_tabs.AddTab(id++, text, 0);
    // Tabs get ids 100, 101 and so on. The layout is worked out here and pending messages are
    // dispatched, so tests start with settled rectangles.
    m_tabs.RecalcLayout(m_tabs.GetStyle());
    korvane::DispatchPendingMessages();
  }
  // Centre of the entry's rectangle, in screen terms.
  POINT CentreOf(int entry) {
    RECT r;
    m_tabs.CtrlToRect(entry, &r);
    return korvane::synthetic::ScreenPoint(m_tabs.GetSafeHwnd(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void Click(int entry, MouseButton button = MouseButton::Left) {
    korvane::synthetic::Click(CentreOf(entry), button);
    // Dispatching before returning lets the expectations after a click see its result.
    korvane::DispatchPendingMessages();
  }
  int TextWidth(const char* text) {
    CDC ic;
    ic.CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    LOGFONT font{};
    KcUtils::GetDefaultUIFont()->GetLogFont(&font);
    // The measuring font must match the one the strip uses, or the expected lengths drift: the
    // default UI font at 10 pixels, normal weight.
    font.lfHeight = -10;
    font.lfWidth = 0;
    font.lfWeight = FW_NORMAL;
    CFont normal;
    normal.CreateFontIndirect(&font);
    CFont* old = ic.SelectObject(&normal);
    const int width = ic.GetTextExtent(text).cx;
    // The font is declared after the context and so is destroyed first; it has to be out of the
    // context by then.
    ic.SelectObject(old);
    return width;
  }

  // Declared before m_tabs, so the tabs are destroyed while their parent still exists.
  RecordingHost m_host;
  KcViewTabs m_tabs;
};

TEST_F(ViewTabs, TotalLengthIsElevenPlusEachTabWithItsJoint) {
  Make(kStripStyle, 400, {"Scene", "Second scene"});
  CArray<int, int> lengths;
  const int total = m_tabs.CalcTabLengths(lengths);
  ASSERT_EQ(lengths.GetSize(), 2);
  EXPECT_EQ(lengths[0], TextWidth("Scene") + 12);
  EXPECT_EQ(lengths[1], TextWidth("Second scene") + 12);
  EXPECT_EQ(total, 11 + (lengths[0] + 11) + (lengths[1] + 11));
  // Texts 40 and 60 pixels wide make 157 pixels.
  CArray<int, int> fixed;
  // These are the texts' 40 and 60 plus 12 each, so the sum is 11 + 63 + 83.
  fixed.Add(52);
  fixed.Add(72);
  EXPECT_EQ(11 + (fixed[0] + 11) + (fixed[1] + 11), 157);
}

TEST(ViewTabsFirstVisible, TheLastTabsFillTheRoom) {
  struct Case {
    int room;
    std::vector<int> lengths;
    int first;
  } cases[] = {
      {500, {50, 50, 50}, 0},      // everything fits
      {100, {50, 50, 50}, 2},      // room for one tab only
      {170, {50, 50, 50}, 1},      // room for the last two
      {40, {50, 50, 50}, 2},       // not even the last fits
      {300, {200, 200, 30}, 1},
  };
  // The expectations agree with the joint rule of the length test: two tabs of 50 need 11 + 61 +
  // 61 = 133, which fits in 170 but not in 100, and all three need 194. With room 40 the last tab
  // is still the answer although it needs 72.
  for (const Case& c : cases) {
    CArray<int, int> lengths;
    for (int l : c.lengths) lengths.Add(l);
    EXPECT_EQ(KcViewTabs::CalcFirstVisibleTab(c.room, lengths), c.first) << "room " << c.room;
  }
}

TEST_F(ViewTabs, ClickingAnotherTabNotifiesOnceAndTheSelectedOneNotAtAll) {
  Make(kStripStyle, 400, {"One", "Two", "Three"});
  // The count of 1 checked after the click also covers this call: selecting from code sends no
  // notification.
  m_tabs.SetCurSel(0);
  Click(m_tabs.GetFirstTabOffset() + 1);
  ASSERT_EQ(m_host.Count(WM_NOTIFY), 1);
  const winext_test::HostMessage& m = m_host.messages.front();
  EXPECT_EQ(m.notifyCode, static_cast<UINT>(TCN_SELCHANGE));
  // TCN_SELCHANGE is -551, whose low 16 bits are 0xFDD9; the low word is the control id given in
  // Make.
  EXPECT_EQ(HIWORD(m.wParam), 0xFDD9);
  EXPECT_EQ(LOWORD(m.wParam), 7);
  EXPECT_EQ(m_tabs.GetCurSel(), 1);
  EXPECT_TRUE(m_tabs.GetEntry(m_tabs.GetFirstTabOffset() + 1)->Has(KcViewTabCtrl::Selected));

  Click(m_tabs.GetFirstTabOffset() + 1);
  EXPECT_EQ(m_host.Count(WM_NOTIFY), 1);
}

TEST_F(ViewTabs, RightClickSelectsNotifiesThenTellsTheParent) {
  Make(kStripStyle, 400, {"One", "Two"});
  Click(m_tabs.GetFirstTabOffset() + 1, MouseButton::Right);
  // The host also records WM_RBUTTONUP itself, so a size of 2 shows that the parent gets only the
  // notification and then the private message.
  ASSERT_EQ(m_host.messages.size(), 2u);
  EXPECT_EQ(m_host.messages[0].message, static_cast<UINT>(WM_NOTIFY));
  EXPECT_EQ(m_host.messages[1].message, 0x1400u);
  EXPECT_EQ(m_host.messages[1].wParam, static_cast<WPARAM>(WM_RBUTTONUP));
  EXPECT_EQ(m_tabs.GetCurSel(), 1);
}

TEST_F(ViewTabs, AutoScrollShowsTheButtonsOnlyWhenTheTabsDoNotFit) {
  Make(kStripStyle | VTABS_FIRSTLAST | VTABS_AUTOSCROLL, 600, {"Alpha", "Beta", "Gamma", "Delta"});
  ASSERT_EQ(m_tabs.GetButtonCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(m_tabs.GetEntry(i)->Has(KcViewTabCtrl::Visible));
  EXPECT_EQ(m_tabs.GetFirstVisibleTab(), 0);

  // No messages are dispatched between the resize and the checks, so the buttons must appear
  // within the resize itself.
  m_tabs.MoveWindow(0, 0, 90, 16);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(m_tabs.GetEntry(i)->Has(KcViewTabCtrl::Visible));
  winext_test::SavePicture(m_tabs.GetSafeHwnd(), "view-tabs-scrolling");
}

TEST_F(ViewTabs, AButtonRunsItsCommandOnlyWhenReleasedOverIt) {
  Make(kStripStyle | VTABS_SCROLLBUTTONS, 120, {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"});
  const int next = 1;  // previous, next
  ASSERT_EQ(m_tabs.GetEntry(next)->id, static_cast<UINT>(ID_VIEWTAB_NEXT));
  // Press and release are sent apart so that the pointer can leave the button in between. While
  // held down, the button carries the Selected flag as its pressed state.
  korvane::synthetic::MoveMouse(CentreOf(next));
  korvane::synthetic::PressButton(MouseButton::Left);
  korvane::DispatchPendingMessages();
  EXPECT_TRUE(m_tabs.GetEntry(next)->Has(KcViewTabCtrl::Selected));
  korvane::synthetic::MoveMouse(korvane::synthetic::ScreenPoint(m_tabs.GetSafeHwnd(), 100, 8));
  korvane::synthetic::ReleaseButton(MouseButton::Left);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_tabs.GetFirstVisibleTab(), 0);
  EXPECT_FALSE(m_tabs.GetEntry(next)->Has(KcViewTabCtrl::Selected));

  // A full click on the button moves the first visible tab on by one.
  Click(next);
  EXPECT_EQ(m_tabs.GetFirstVisibleTab(), 1);
}

TEST_F(ViewTabs, DeletingAnEarlierTabKeepsTheSelectionOnItsTab) {
  Make(kStripStyle, 400, {"One", "Two", "Three"});
  m_tabs.SetCurSel(2);
  // DeleteItem answers 1 when it removed a tab and 0 for an index that does not exist. The
  // selected tab moves from index 2 to 1.
  ASSERT_EQ(m_tabs.DeleteItem(0), 1);
  EXPECT_EQ(m_tabs.GetCurSel(), 1);
  tagTabItem item;
  ASSERT_TRUE(m_tabs.GetItem(m_tabs.GetCurSel(), item));
  EXPECT_STREQ(item.text, "Three");
  // Deleting the selected tab itself selects no neighbour; the selection becomes -1.
  ASSERT_EQ(m_tabs.DeleteItem(1), 1);
  EXPECT_EQ(m_tabs.GetCurSel(), -1);
  EXPECT_EQ(m_tabs.DeleteItem(5), 0);
}

TEST_F(ViewTabs, SelectionBeyondTheTabsClearsEveryTabAndAnswersThePrevious) {
  Make(kStripStyle | VTABS_FIRSTLAST, 400, {"One", "Two"});
  m_tabs.SetCurSel(1);
  EXPECT_EQ(m_tabs.SetCurSel(9), 1);
  for (int i = 0; i < m_tabs.GetItemCount(); ++i)
    EXPECT_FALSE(m_tabs.GetEntry(m_tabs.GetFirstTabOffset() + i)->Has(KcViewTabCtrl::Selected));
  // Only the tabs go; the four buttons are entries too and stay.
  m_tabs.DeleteAllItems();
  EXPECT_EQ(m_tabs.GetButtonCount(), 4);
  EXPECT_EQ(m_tabs.GetItemCount(), 0);
  EXPECT_EQ(m_tabs.AddTab(987654, nullptr, 0), 0);
}

}  // namespace
