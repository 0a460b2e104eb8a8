/*
 * Drives list boxes, combo boxes, edits and buttons with synthetic mouse and key input and with
 * direct messages, then checks their state and what they report to their parent. The fixture makes
 * one frame that parents the controls and finds their WM_COMMAND codes in the message log. Tests
 * pump after synthetic input before they read a result, because the input has to be dispatched
 * first. They clear the log just before the step of interest, so the expected lists of codes hold
 * nothing from creation or earlier steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

class Controls : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    frame = Make(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
    Pump();
  }
  // Takes the rectangle as edges and passes on a width and height, so {10, 10, 150, 110} makes a
  // control of 140 by 100. For a child window the menu parameter carries the control id, which
  // later comes back in WM_COMMAND and is what Notifications matches on.
  HWND Control(const char* cls, const char* text, DWORD style, RECT r, int id) {
    HWND control = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   nullptr, nullptr);
    Pump();
    return control;
  }
  // The notifications the frame received from a control, in order.
  std::vector<WORD> Notifications(int id) {
    std::vector<WORD> codes;
    for (const LoggedMessage& m : Logged()) {
      // WM_COMMAND packs the control id in the low word of wParam and the notification code in the
      // high word. Checking the receiver as well keeps out commands logged for other windows.
      if (m.hwnd == frame && m.message == WM_COMMAND && LOWORD(m.wParam) == id) codes.push_back(HIWORD(m.wParam));
    }
    return codes;
  }
  std::string Text(HWND control) {
    // Text beyond 127 characters is cut to leave room for the terminator, so keep test texts
    // shorter than that.
    char buffer[128];
    GetWindowTextA(control, buffer, sizeof(buffer));
    return buffer;
  }

  HWND frame = nullptr;
};

TEST_F(Controls, AListBoxSelectsByClickAndKeysAndTellsItsParent) {
  HWND list = Control(WC_LISTBOXA, "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, {10, 10, 150, 110}, 30);
  for (int i = 0; i < 20; ++i) {
    std::string item = "Item " + std::to_string(i);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);  // more items than fit
  int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  ClearLog();
  // Two whole rows plus two pixels lands just inside the third row, which is index 2. Using the
  // measured row height keeps the test independent of the font.
  synthetic::Click(synthetic::ScreenPoint(list, 20, height * 2 + 2));
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  // The press gives the list the focus before it changes the selection, hence this order.
  EXPECT_EQ(Notifications(30), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
  // Down moves the selection from 2 to 3, and End moves it on to the last of the 20 items, index
  // 19.
  synthetic::TapKey(VK_DOWN);
  synthetic::TapKey(VK_END);
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 19);
  EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);  // scrolled to show it
  EXPECT_EQ(GetScrollPos(list, SB_VERT), SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, 15, reinterpret_cast<LPARAM>("item 1")), 16);  // after 15, by prefix
  // A start of -1 searches from the first item. The match ignores case but needs the whole text.
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ITEM 7")), 7);
  SendMessageA(list, LB_DELETESTRING, 3, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 18);  // the selection moved up with its item
  char text[32];
  // LB_GETTEXT returns the length without the terminator, and "Item 19" has 7 characters.
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 18, reinterpret_cast<LPARAM>(text)), 7);
  EXPECT_STREQ(text, "Item 19");
  ClearLog();
  // The point is in the top visible row, whichever item is scrolled there. The first press changes
  // the selection and the second reports the double click. The list already has the focus, so no
  // LBN_SETFOCUS comes.
  synthetic::DoubleClick(synthetic::ScreenPoint(list, 20, 2));
  Pump();
  EXPECT_EQ(Notifications(30), (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST_F(Controls, ASortedListBoxKeepsItsOrder) {
  HWND list = Control(WC_LISTBOXA, "", LBS_SORT, {10, 10, 150, 110}, 31);
  for (const char* s : {"pear", "Apple", "banana"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  char text[16];
  SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  // Case is ignored in sorting, so the order is Apple, banana, pear and index 1 is "banana".
  EXPECT_STREQ(text, "banana");
  SendMessageA(list, LB_SETITEMDATA, 1, 99);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), 99);
  // Three items give the indexes 0 to 2, so 7 is refused.
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 7, 0), LB_ERR);
  // An equal text (case ignored) goes after those already there.
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("APPLE")), 1);
  // LB_ADDSTRING returns the index where the item went: after Apple, APPLE, banana and pear that
  // is 4.
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("zucchini")), 4);
  // A text that is the beginning of another sorts before it, so "a" goes ahead of "Apple".
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a")), 0);
  std::vector<std::string> order;
  for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    order.emplace_back(text);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a", "Apple", "APPLE", "banana", "pear", "zucchini"}));
}

TEST_F(Controls, AFillWithRedrawOffSetsTheScrollBarOnceRedrawIsBack) {
  HWND list = Control(WC_LISTBOXA, "", WS_BORDER | WS_VSCROLL | LBS_SORT, {10, 10, 150, 110}, 34);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 20; ++i) {
    std::string item = "Item " + std::to_string(i);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  // The style bit tells whether the bar is shown at the moment, not just whether it was asked for
  // at creation. It stays off here although 20 items do not fit.
  EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) << "the bar waits";
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO info{sizeof(info), SIF_RANGE, 0, 0, 0, 0, 0};
  GetScrollInfo(list, SB_VERT, &info);
  // Scroll positions count from 0, so the range for 20 items ends at 19.
  EXPECT_EQ(info.nMax, 19);
  // A combo box passes redraw to its list, which stays hidden until it drops.
  HWND combo = Control(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, {160, 10, 300, 150}, 43);
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof(parts);
  // The list of a combo box is a window of its own, and its handle is needed to look at its scroll
  // bar and visibility.
  SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&parts));
  ASSERT_NE(parts.hwndList, nullptr);
  SendMessageA(combo, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 30; ++i) {
    std::string item = "Item " + std::to_string(i);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  SendMessageA(combo, WM_SETREDRAW, TRUE, 0);
  // Turning redraw back on can make a hidden window visible, so this checks that passing it on did
  // not pop the list up.
  EXPECT_FALSE(IsWindowVisible(parts.hwndList));
  GetScrollInfo(parts.hwndList, SB_VERT, &info);
  EXPECT_EQ(info.nMax, 29);
}

TEST_F(Controls, ADropDownListShowsItsListAndTakesTheItemClicked) {
  HWND combo = Control(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_TABSTOP, {10, 10, 160, 150}, 40);
  for (const char* s : {"Small", "Medium", "Large"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  RECT box;
  GetWindowRect(combo, &box);
  // The creation height of 140 covers the dropped list as well.
  EXPECT_LT(box.bottom - box.top, 40);  // the box itself is one line high
  ClearLog();
  synthetic::Click({box.left + 20, box.top + 5});
  Pump();
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  int height = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  // The list starts at the lower edge of the box, so one and a half rows below it is the middle of
  // the second row. With rows 16 high that is 24 pixels down.
  synthetic::Click({box.left + 20, box.bottom + height + height / 2});  // the second item
  Pump();
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Text(combo), "Medium");
  EXPECT_EQ(Notifications(40), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE,
                                                    CBN_SELENDOK}));
  ClearLog();
  // With the list closed, Down moves straight to the next item, from index 1 to 2. Nothing drops
  // or closes, so CBN_SELCHANGE comes alone.
  synthetic::TapKey(VK_DOWN);
  Pump();
  EXPECT_EQ(Text(combo), "Large");
  EXPECT_EQ(Notifications(40), std::vector<WORD>{CBN_SELCHANGE});
  EXPECT_EQ(SetWindowTextA(combo, "small"), TRUE);  // an item by its text
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(Controls, AListBoxScrollsSidewaysOverItsHorizontalExtent) {
  HWND list = Control(WC_LISTBOXA, "", WS_BORDER | WS_HSCROLL, {10, 10, 150, 110}, 32);
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a text wider than the list box shows at once"));
  EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL) << "no extent, nothing to scroll";
  RECT client;
  GetClientRect(list, &client);
  SendMessageA(list, LB_SETHORIZONTALEXTENT, 400, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), 400);
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL);
  GetClientRect(list, &client);
  SendMessageA(list, WM_HSCROLL, SB_RIGHT, 0);
  // The furthest position leaves the last page in view: with a client area 138 wide, 400 - 138 =
  // 262.
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 400 - client.right) << "the last page of the extent";
  SendMessageA(list, WM_HSCROLL, SB_PAGELEFT, 0);
  // A page is one client width, so the same example goes from 262 to 124. The maximum with 0
  // covers a client area wider than half the extent.
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), std::max(0, 400 - 2 * static_cast<int>(client.right)));
  // A narrower extent brings the texts back and hides the bar.
  SendMessageA(list, LB_SETHORIZONTALEXTENT, 50, 0);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 0);
  EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL);
  // Without WS_HSCROLL the extent is kept but never scrolls.
  HWND plain = Control(WC_LISTBOXA, "", 0, {10, 120, 150, 200}, 33);
  SendMessageA(plain, LB_SETHORIZONTALEXTENT, 400, 0);
  SendMessageA(plain, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(SendMessageA(plain, LB_GETHORIZONTALEXTENT, 0, 0), 400);
  EXPECT_FALSE(GetWindowLongA(plain, GWL_STYLE) & WS_HSCROLL);
}

TEST_F(Controls, AComboBoxDropsItsListAtTheDroppedWidth) {
  HWND combo = Control(WC_COMBOBOXA, "", CBS_DROPDOWNLIST, {10, 10, 160, 150}, 42);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
  RECT box;
  GetWindowRect(combo, &box);
  const int boxWidth = box.right - box.left;
  // The width asked for and the width expected. The box width is a lower bound: for a box 150
  // wide, asking for 0 or 110 gives 150, while 240 is taken as it is.
  struct Case {
    int asked;
    int width;
  };
  for (Case c : {Case{0, boxWidth}, Case{boxWidth - 40, boxWidth}, Case{boxWidth + 90, boxWidth + 90}}) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(c.asked), 0), c.width);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0), c.width);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // The dropped list holds the mouse capture while it is open, which gives its window without
    // asking the combo box.
    HWND dropped = GetCapture();
    ASSERT_NE(dropped, nullptr);
    RECT list;
    GetWindowRect(dropped, &list);
    EXPECT_EQ(list.left, box.left);
    EXPECT_EQ(list.right - list.left, c.width);
    // Closing the list lets the next case open it afresh at its own width.
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  }
  EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(-5), 0), CB_ERR);
}

TEST_F(Controls, ADropDownComboTypesIntoItsEdit) {
  HWND combo = Control(WC_COMBOBOXA, "", CBS_DROPDOWN, {10, 10, 160, 150}, 41);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("first"));
  SetFocus(combo);
  ClearLog();
  synthetic::TypeText("typed");
  Pump();
  EXPECT_EQ(Text(combo), "typed");
  std::vector<WORD> codes = Notifications(41);
  // One change is reported for each of the five characters typed.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 5);
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(Text(combo), "first");
}

// The focus given to the combo or straight to its edit tells the parent
// once that the combo has it, and once that it lost it.
TEST_F(Controls, ADropDownComboTellsItsFocusOnceHoweverItsEditGetsIt) {
  HWND combo = Control(WC_COMBOBOXA, "", CBS_DROPDOWN, {10, 10, 160, 150}, 41);
  HWND other = Control(WC_EDITA, "", WS_BORDER, {200, 10, 300, 30}, 50);
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof(parts);
  SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&parts));
  ASSERT_NE(parts.hwndItem, nullptr);
  for (HWND target : {combo, parts.hwndItem}) {
    // Starting from the other edit makes the next SetFocus a real change of focus in both turns.
    // The log is cleared after it so that only the change under test counts.
    SetFocus(other);
    Pump();
    ClearLog();
    SetFocus(target);
    Pump();
    EXPECT_EQ(Notifications(41), std::vector<WORD>{CBN_SETFOCUS}) << (target == combo ? "combo" : "edit");
    ClearLog();
    SetFocus(other);
    Pump();
    EXPECT_EQ(Notifications(41), std::vector<WORD>{CBN_KILLFOCUS}) << (target == combo ? "combo" : "edit");
  }
}

TEST_F(Controls, AnEditTypesSelectsAndKeepsItsLimit) {
  HWND edit = Control(WC_EDITA, "", WS_BORDER | ES_AUTOHSCROLL, {10, 10, 200, 30}, 50);
  SetFocus(edit);
  ClearLog();
  synthetic::TypeText("hello");
  // Shift+Home extends the selection from the caret at the end back to the start, which selects
  // all five characters.
  synthetic::TapKey(VK_HOME, {VK_SHIFT});
  Pump();
  EXPECT_EQ(Text(edit), "hello");
  std::vector<WORD> typed = Notifications(50);
  EXPECT_EQ(std::count(typed.begin(), typed.end(), EN_CHANGE), 5);
  // Both start at 9, a value the selection cannot have here, so a call that wrote nothing would be
  // noticed.
  DWORD start = 9, end = 9;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
  // "X" replaces the selected "hello". Left puts the caret before it and Delete empties the edit.
  // "Yz" is then typed and Back takes the "z" away, leaving "Y".
  synthetic::TypeText("X");
  synthetic::TapKey(VK_LEFT);
  synthetic::TapKey(VK_DELETE);
  synthetic::TypeText("Yz");
  synthetic::TapKey(VK_BACK);
  Pump();
  EXPECT_EQ(Text(edit), "Y");
  // With "Y" already there, a limit of 3 leaves room for "a" and "b". The "c" does not fit, which
  // brings EN_MAXTEXT.
  SendMessageA(edit, EM_LIMITTEXT, 3, 0);
  ClearLog();
  synthetic::TypeText("abcd");
  Pump();
  EXPECT_EQ(Text(edit), "Yab");
  std::vector<WORD> codes = Notifications(50);
  EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
  EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  // Typing sets the modified flag, while setting the text from the program clears it.
  SetWindowTextA(edit, "reset");
  EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(Controls, NumberAndPasswordEdits) {
  HWND number = Control(WC_EDITA, "", ES_NUMBER, {10, 10, 200, 30}, 51);
  HWND password = Control(WC_EDITA, "", ES_PASSWORD, {10, 40, 200, 60}, 52);
  MessageBoxRecorder recorder;
  SetFocus(number);
  synthetic::TypeText("4a2");
  Pump();
  EXPECT_EQ(Text(number), "42");
  // The one beep is for the refused "a"; the two digits make none.
  EXPECT_EQ(recorder.Beeps().size(), 1u);
  SetFocus(password);
  synthetic::TypeText("secret");
  Pump();
  EXPECT_EQ(Text(password), "secret");
  EXPECT_EQ(SendMessageA(password, EM_GETPASSWORDCHAR, 0, 0), '*');
}

TEST_F(Controls, ButtonsClickWhenLetGoOverThemOrWithTheSpaceBar) {
  HWND push = Control(WC_BUTTONA, "Push", BS_PUSHBUTTON, {10, 10, 110, 40}, 60);
  HWND check = Control(WC_BUTTONA, "Check", BS_AUTOCHECKBOX, {10, 50, 110, 70}, 61);
  HWND group = Control(WC_BUTTONA, "Group", BS_GROUPBOX, {200, 10, 300, 100}, 62);
  ClearLog();
  synthetic::Click(synthetic::ScreenPoint(push, 50, 15));
  // The button is 100 wide, so x = 200 is well outside it when the mouse button is let go, and no
  // click may come of it.
  synthetic::Drag(synthetic::ScreenPoint(push, 50, 15), synthetic::ScreenPoint(push, 200, 15), synthetic::MouseButton::Left, 1);
  // The earlier presses gave the button the focus, so the space bar goes to it and makes the
  // second click.
  synthetic::TapKey(VK_SPACE);
  Pump();
  std::vector<WORD> clicks = Notifications(60);
  EXPECT_EQ(clicks, (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));  // not the press that was dragged away
  synthetic::Click(synthetic::ScreenPoint(check, 5, 5));
  Pump();
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  ClearLog();
  synthetic::Click(synthetic::ScreenPoint(group, 50, 50));
  Pump();
  EXPECT_FALSE(MessagesOf(frame, {WM_LBUTTONDOWN}).empty());  // a group box lets clicks through
}

}  // namespace
}  // namespace korvane::user::test
