// The small controls: the check button's caption and images, the floating
// edit box, the path name edit's refusals and limits, and the scroll extents
// of the scrollable combo and list boxes.
#include <gtest/gtest.h>

#include <string>

#include "gpk/canvas/platform_utils.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "platform/user/rich_edit.h"
#include "winext/controls/rich_edit_ctrl_ex.h"
#include "winext/controls/small_controls.h"
#include "winext/tests/controls_test_support.h"
#include "winext/tests/winext_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using winext_test::Pump;
namespace synthetic = korvane::synthetic;

class SmallControls : public winext_test::ControlsTest {
 protected:
  // The base fixture is set up first, then the host window on which the tests create their
  // controls.
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(m_host.Make(420, 300));
  }
  winext_test::HostWnd m_host;
  winext_test::FunctionResponder m_responder;
  // The scope refers to m_responder, so it is declared after it and ends before it is destroyed.
  korvane::ScopedModalResponder m_scope{m_responder};
};

// Only exact black counts. The caption tests rest on this: the caption is drawn in pure black and
// the rest of the button holds no such pixel.
int BlackPixels(CWnd& window) {
  CRect rcClient;
  window.GetClientRect(&rcClient);
  winext_test::WindowPixels pixels(window);
  int count = 0;
  for (int y = 0; y < rcClient.Height(); ++y)
    for (int x = 0; x < rcClient.Width(); ++x) count += pixels.At(x, y) == RGB(0, 0, 0);
  return count;
}

TEST_F(SmallControls, CheckButtonCaptionsAreShortenedOrLeftOut) {
  KcCheckButton probe;
  CClientDC dc(&m_host);
  CFont* pOld = dc.SelectObject(&KcCheckButton::m_font);
  const CString strCaption("Show the legend");
  // The measured width is the exact border: at this width the caption comes back unchanged, and
  // one pixel less already shortens it.
  const int whole = dc.GetTextExtent(strCaption).cx;
  EXPECT_EQ(KcCheckButton::FitCaption(&dc, strCaption, whole), strCaption);
  const CString strShort = KcCheckButton::FitCaption(&dc, strCaption, whole - 1);
  EXPECT_EQ(strShort.Right(3), CString("..."));
  EXPECT_LE(dc.GetTextExtent(strShort).cx, whole - 1);
  // What stands before the three dots must be an unchanged beginning of the caption.
  EXPECT_EQ(strShort.Left(strShort.GetLength() - 3), strCaption.Left(strShort.GetLength() - 3));
  // When not even the dots fit, the result is empty and not a cut-off row of dots.
  EXPECT_EQ(KcCheckButton::FitCaption(&dc, strCaption, dc.GetTextExtent(CString("...")).cx - 1), CString());
  // The DC gets its old font back before it is released, as the button's shared font must not stay
  // selected.
  dc.SelectObject(pOld);

  // A button 10 pixels wide shows no caption; from 11 on it may.
  struct Case {
    int width;
    bool captionShown;
  };
  for (const Case& c : {Case{10, false}, Case{60, true}}) {
    KcCheckButton button;
    ASSERT_TRUE(button.Create("W", &m_host, 300));
    button.MoveWindow(10, 10, c.width, 23);
    button.ShowWindow(SW_SHOW);
    Pump();
    EXPECT_EQ(BlackPixels(button) > 0, c.captionShown) << c.width;
  }
}

TEST_F(SmallControls, CheckButtonsShowTheirStates) {
  KcCheckButton normal, checked, disabled, narrow;
  const char* captions[] = {"Grid", "Legend", "Disabled", "A long caption for a small button"};
  KcCheckButton* buttons[] = {&normal, &checked, &disabled, &narrow};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(buttons[i]->Create(captions[i], &m_host, 310 + i));
    // The buttons stand 30 pixels apart, so they don't overlap at a height of 23. The fourth is
    // narrower, to put its long caption into the saved picture in shortened form.
    buttons[i]->MoveWindow(10, 10 + 30 * i, i == 3 ? 70 : 100, 23);
    buttons[i]->ShowWindow(SW_SHOW);
  }
  checked.SetCheck(1);
  EXPECT_TRUE(checked.GetCheck());
  disabled.EnableWindow(FALSE);
  Pump();
  // The checked image is lighter in its middle than the released one.
  winext_test::WindowPixels normalPixels(normal);
  winext_test::WindowPixels checkedPixels(checked);
  // Both buttons are 100 pixels wide, so the same point lies in the horizontal middle of each.
  EXPECT_NE(normalPixels.At(50, 5), checkedPixels.At(50, 5));
  EXPECT_FALSE(winext_test::SavePicture(m_host.GetSafeHwnd(), "check_buttons").empty());
}

TEST_F(SmallControls, PathNameEditRefusesBadCharactersAndKeepsTheLimit) {
  CString strCwd;
  // A name without a folder counts from the current one, so the expected limits depend on where
  // the test runs and are worked out from its length.
  GetCwd(strCwd);
  const int cwd = strCwd.GetLength();
  struct Case {
    const char* path;
    int max;
  };
  // The limit is 260 less the folder's length, and less the reserve of 4 when a name has no
  // extension. "/data/worlds/" has 13 characters, so "report" in it may reach 260 - 13 - 4 = 243
  // and "report.kwd" 247. An empty path loses only the current folder, and a bare name with its
  // extension loses nothing.
  const Case cases[] = {{"", 260 - cwd},
                        {"report", 260 - cwd - 4},
                        {"report.kwd", 260},
                        {"/data/worlds/report", 260 - 13 - 4},
                        {"/data/worlds/report.kwd", 260 - 13}};
  for (const Case& c : cases) EXPECT_EQ(KcPathNameEdit::GetMaxTextLen(c.path, 4), c.max) << c.path;

  KcPathNameEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 300, 32), &m_host, 320));
  std::vector<std::string> messages;
  // The handler is kept in a fixture member but refers to the local list, so no message box may be
  // asked for once the test body has ended.
  m_responder.answerBox = [&](const korvane::MessageBoxQuery& box) {
    messages.push_back(box.text);
    return IDOK;
  };
  edit.SetFocus();
  // A refused character that is typed is dropped silently; the paste below drops such characters
  // too but reports them.
  synthetic::TypeText("ab;c");
  Pump();
  CString strText;
  edit.GetWindowText(strText);
  EXPECT_EQ(strText, CString("abc"));
  EXPECT_TRUE(messages.empty());

  edit.ReplaceSel("d*e;f");  // as a paste does
  Pump();
  edit.GetWindowText(strText);
  EXPECT_EQ(strText, CString("abcdef"));
  ASSERT_EQ(messages.size(), 1u);
  // The message shows the whole text as it would have been, "abc" followed by the pasted "d*e;f",
  // before the refused characters were taken out.
  EXPECT_EQ(messages[0], "Error: Invalid filename 'abcd*e;f'");

  // A paste past the limit is cut to one less than the limit of what is
  // left (here a bare name, whose limit counts the current folder and the
  // extension reserve).
  messages.clear();
  edit.SetWindowText(CString('x', 300) + ".txt");
  edit.GetWindowText(strText);
  // In a folder whose path has 40 characters this would be 260 - 40 - 4 - 1 = 215. The extension
  // is cut away with the rest, so the reserve of 4 applies again.
  EXPECT_EQ(strText, CString('x', 260 - cwd - 4 - 1));
  EXPECT_EQ(strText.GetLength(), edit.GetMaxTextLen() - 1);
  EXPECT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], "Error: Invalid filename '" + std::string(300, 'x') + ".txt'");
  // Full, it takes no more characters but still takes Backspace.
  const int full = strText.GetLength();
  edit.SetFocus();
  // The caret is put at the end with nothing selected, as a selection would be replaced and so
  // make room for the letter.
  edit.SetSel(full, full);
  synthetic::TypeText("y");
  Pump();
  edit.GetWindowText(strText);
  EXPECT_EQ(strText.GetLength(), full);
  synthetic::TapKey(VK_BACK);
  Pump();
  edit.GetWindowText(strText);
  EXPECT_EQ(strText.GetLength(), full - 1);
}

TEST_F(SmallControls, ScrollableComboKeepsTheWidestExtent) {
  KcScrollableComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 110, 150), &m_host, 330));
  EXPECT_GE(combo.AddStringEx("one"), 0);
  EXPECT_FALSE(combo.IsScrollable());
  // The selection is made before the wide entry is added, so that the check further down can tell
  // whether it survived the change of window.
  combo.SetCurSel(0);
  const CString strLong("A long entry that is much wider than the combo box");
  const CString strMedium("A medium entry, still wider");
  EXPECT_GE(combo.AddStringEx(strLong), 0);
  EXPECT_TRUE(combo.IsScrollable());
  const UINT longWidth = static_cast<UINT>(combo.GetStringWidth(strLong));
  EXPECT_EQ(combo.GetHorizontalExtent(), longWidth);
  CRect rcClient;
  combo.GetClientRect(&rcClient);
  // The medium entry must be wider than the box too; otherwise the last check, where it becomes
  // the widest, would show nothing about scrolling.
  ASSERT_GE(combo.GetStringWidth(strMedium), rcClient.Width());
  EXPECT_GE(combo.AddStringEx(strMedium), 0);
  // Adding a narrower entry must not lower the extent.
  EXPECT_EQ(combo.GetHorizontalExtent(), longWidth);
  // The items and the selection came through the new window.
  EXPECT_EQ(combo.GetCount(), 3);
  EXPECT_EQ(combo.GetCurSel(), 0);
  // Without CBS_SORT the entries keep the order in which they were added, so index 1 is the long
  // one. Removing it makes the extent fall to the widest entry left.
  combo.DeleteStringEx(1);
  EXPECT_EQ(combo.GetHorizontalExtent(), static_cast<UINT>(combo.GetStringWidth(strMedium)));
}

TEST_F(SmallControls, ScrollableListFollowsItsWidestItemAndResetGivesZero) {
  KcScrollableListBox list;
  // Without LBS_SORT the items stay in the order of adding, so the later DeleteString(1) removes
  // the long one.
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, CRect(10, 10, 110, 150), &m_host, 340));
  list.AddString("short");
  const CString strLong("A long entry that is much wider than the list");
  list.AddString(strLong);
  EXPECT_EQ(list.GetHorizontalExtent(), static_cast<UINT>(list.GetStringWidth(strLong)));
  list.DeleteString(1);
  // The extent follows the widest item even when that item fits into the list with room to spare.
  EXPECT_EQ(list.GetHorizontalExtent(), static_cast<UINT>(list.GetStringWidth("short")));
  list.ResetContent();
  EXPECT_EQ(list.GetHorizontalExtent(), 0u);
  CStringArray strings;
  strings.Add("alpha");
  strings.Add(strLong);
  // The list is empty at this point, so the count of 2 and the extent come from the array alone.
  EXPECT_TRUE(list.LoadStringArray(&strings));
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetHorizontalExtent(), static_cast<UINT>(list.GetStringWidth(strLong)));
}

TEST_F(SmallControls, FloatingEditClosesWhenTheUserLeavesIt) {
  KcFloatingEditBoxDlg floating;
  ASSERT_TRUE(floating.Create(&m_host));
  floating.MoveWindow(60, 60, 200, 80);
  floating.Open("first line");
  Pump();
  EXPECT_TRUE(floating.IsWindowVisible());
  EXPECT_EQ(::GetFocus(), floating.GetEdit().GetSafeHwnd());
  // With the mouse captured the edit also gets presses outside its own area, which is how it can
  // notice the click that closes it.
  EXPECT_EQ(CWnd::GetCapture(), &floating.GetEdit());
  synthetic::TypeText("!");
  Pump();
  CString strText;
  floating.GetText(strText);
  // The test accepts the typed character anywhere in the text, so it doesn't fix where the caret
  // stands after opening.
  EXPECT_GE(strText.Find('!'), 0);
  // A press outside the edit closes it.
  synthetic::Click(winext_test::At(m_host, 5, 5));
  Pump();
  EXPECT_FALSE(floating.IsWindowVisible());
  // The second round opens with no text and leaves by the other way: the focus moves to another
  // window without a mouse press.
  floating.Open(nullptr);
  Pump();
  m_host.m_other.SetFocus();
  Pump();
  EXPECT_FALSE(floating.IsWindowVisible());
}

TEST_F(SmallControls, TheSharedRichEditIsARichEdit20WithRichTextOverCodePagesAndNoAutomaticFont) {
  // The library has to be loaded before the control is created, because loading it registers the
  // window class.
  EXPECT_TRUE(LoadRichEdit20());
  EXPECT_TRUE(LoadRichEdit20());  // kept: asks nothing again
  CRichEditCtrlEx edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(5, 5, 205, 85), &m_host, 101));
  char className[32] = {};
  ::GetClassNameA(edit.GetSafeHwnd(), className, sizeof className);
  EXPECT_STREQ(className, "RichEdit20W");
  // EM_GETTEXTMODE also reports the undo mode, so only the bits for text kind and code pages are
  // compared.
  EXPECT_EQ(edit.SendMessage(EM_GETTEXTMODE) & (TM_RICHTEXT | TM_PLAINTEXT | TM_MULTICODEPAGE | TM_SINGLECODEPAGE),
            TM_RICHTEXT | TM_MULTICODEPAGE);
  // With IMF_AUTOFONT set the control would change fonts by itself to suit the characters entered.
  EXPECT_EQ(edit.SendMessage(EM_GETLANGOPTIONS) & IMF_AUTOFONT, 0u);
}

}  // namespace
