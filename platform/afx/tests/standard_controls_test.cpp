// The control classes over the standard controls: reflected notifications,
// owner-drawn lists, edits with undo and paste, and data exchange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/controls/common_controls.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/window_library.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/afx/exceptions.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

// Records which handlers ran, and in what order, while real control windows are driven by messages
// and by the wrapper classes' methods. The button, combo box and parent handlers append short
// strings to the vector behind this pointer, and the tests compare the whole list or its last
// entry. The fixture points it at a vector of its own for each test, so the handlers may run only
// between SetUp and TearDown. The data exchange and common control tests check values read back
// from the controls instead.
std::vector<std::string>* g_calls = nullptr;

// A button that takes its own click, and one that lets the parent see it too.
class SelfClickingButton : public CButton {
 public:
  BOOL m_bLetParentSee = FALSE;

 protected:
  afx_msg BOOL OnClicked() {
    g_calls->push_back("button");
    // TRUE marks the click as handled and ends its routing; FALSE lets it go on to the parent's
    // own message map.
    return !m_bLetParentSee;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SelfClickingButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class Parent : public CWnd {
 protected:
  afx_msg void OnButton() { g_calls->push_back("parent"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Parent, CWnd)
ON_BN_CLICKED(100, OnButton)
END_MESSAGE_MAP()

// A combo box that draws and measures its own items.
class ColourCombo : public CComboBox {
 public:
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
    g_calls->push_back("measure");
    lpMIS->itemHeight = 20;
  }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
    // The cast makes an item number of -1, which an owner-drawn combo box sends when there is no
    // item, read as "draw -1" rather than a huge unsigned number.
    g_calls->push_back("draw " + std::to_string(static_cast<int>(lpDIS->itemID)));
    CDC::FromHandle(lpDIS->hDC)->FillSolidRect(&lpDIS->rcItem, static_cast<COLORREF>(lpDIS->itemData));
  }
};

class StandardControls : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = &m_calls;
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  }
  void TearDown() override {
    // The window goes first, while g_calls still points at a live vector for any handler its
    // destruction runs.
    m_parent.DestroyWindow();
    g_calls = nullptr;
  }

  korvane::test::ScopedTestFolder m_folder;
  std::vector<std::string> m_calls;
  Parent m_parent;
};

TEST_F(StandardControls, ReflectedClicksReachTheButtonFirst) {
  SelfClickingButton button;
  ASSERT_TRUE(button.Create("Go", WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 5, 60, 30), &m_parent, 100));
  button.SendMessage(BM_CLICK);
  EXPECT_EQ(m_calls, std::vector<std::string>{"button"});
  button.m_bLetParentSee = TRUE;
  button.SendMessage(BM_CLICK);
  EXPECT_EQ(m_calls, (std::vector<std::string>{"button", "button", "parent"}));
  button.SetCheck(BST_CHECKED);
  EXPECT_EQ(button.GetCheck(), BST_UNCHECKED) << "a push button has no check";
}

TEST_F(StandardControls, OwnerDrawnComboMeasuresAndDrawsItsItems) {
  ColourCombo combo;
  ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CRect(5, 5, 150, 150), &m_parent, 101));
  // The measure request comes during Create, before any item exists, so the C++ object must
  // already be receiving messages by then.
  EXPECT_EQ(m_calls, std::vector<std::string>{"measure"});
  const int nRed = combo.AddString("");
  // Without CBS_HASSTRINGS the combo box keeps the value passed to AddString as the item's data,
  // so the colour must replace it before the first paint.
  combo.SetItemData(nRed, RGB(255, 0, 0));
  combo.SetCurSel(nRed);
  // Paints at once; otherwise the draw request would wait for a message loop that this test does
  // not run.
  combo.UpdateWindow();
  ASSERT_GE(m_calls.size(), 2u);
  EXPECT_EQ(m_calls.back(), "draw 0");
  EXPECT_EQ(combo.GetItemData(nRed), RGB(255, 0, 0));
}

TEST_F(StandardControls, EditUndoesAndPastes) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 5, 200, 25), &m_parent, 102));
  edit.SetWindowText("sales");
  edit.SetSel(0, -1);
  edit.Copy();
  edit.SetSel(5, 5);
  // TRUE makes the replacement undoable, which the CanUndo and Undo checks below depend on.
  edit.ReplaceSel(" 2026", TRUE);
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, CString("sales 2026"));
  ASSERT_TRUE(edit.CanUndo());
  edit.Undo();
  edit.GetWindowText(text);
  EXPECT_EQ(text, CString("sales"));
  // An empty selection at the start makes Paste insert without replacing: the copied "sales" goes
  // before the existing "sales".
  edit.SetSel(0, 0);
  edit.Paste();
  edit.GetWindowText(text);
  EXPECT_EQ(text, CString("salessales"));
}


TEST_F(StandardControls, DataExchangeReadsAndChecksNumbers) {
  CEdit count;
  CEdit scale;
  CButton first;
  CButton second;
  ASSERT_TRUE(count.Create(WS_VISIBLE, CRect(0, 0, 50, 20), &m_parent, 200));
  ASSERT_TRUE(scale.Create(WS_VISIBLE, CRect(0, 30, 50, 50), &m_parent, 201));
  // WS_GROUP starts the radio group that DDX_Radio walks from control 202; index 1 is therefore
  // the second button, 203.
  ASSERT_TRUE(first.Create("a", WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(60, 0, 100, 20), &m_parent, 202));
  ASSERT_TRUE(second.Create("b", WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(60, 30, 100, 50), &m_parent, 203));
  int nCount = 7;
  int nKind = 1;
  double dScale = 1.5;
  {
    CDataExchange dx(&m_parent, FALSE);
    DDX_Text(&dx, 200, nCount);
    DDX_Text(&dx, 201, dScale);
    DDX_Radio(&dx, 202, nKind);
  }
  CString text;
  count.GetWindowText(text);
  EXPECT_EQ(text, CString("7"));
  EXPECT_EQ(second.GetCheck(), BST_CHECKED);

  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {{"12", true, 12}, {" 40 ", true, 40}, {"abc", false, 0}, {"99999999999", false, 0},
                        {"", false, 0}, {"150", false, 0}};
  // Declared outside the loop so that it gathers the boxes of all the cases for the count at the
  // end.
  korvane::MessageBoxRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    count.SetWindowText(c.text);
    CDataExchange dx(&m_parent, TRUE);
    int value = -1;
    bool ok = true;
    try {
      DDX_Text(&dx, 200, value);
      // Must directly follow the DDX call for the same control. "150" converts and is refused only
      // here, while "99999999999" overflows an int and throws in DDX_Text, so this line is not
      // reached.
      DDV_MinMaxInt(&dx, value, 0, 100);
    } catch (CUserException* e) {
      // The exception is caught by pointer, so the handler has to release it.
      e->Delete();
      ok = false;
    }
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
  EXPECT_EQ(boxes.Boxes().size(), 4u) << "each refusal is explained";
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

TEST_F(StandardControls, CommonControlClassesSendTheirMessages) {
  CProgressCtrl progress;
  ASSERT_TRUE(progress.Create(WS_VISIBLE, CRect(0, 0, 100, 16), &m_parent, 300));
  progress.SetRange32(10, 50);
  progress.SetStep(15);
  // SetPos and StepIt return the previous position: setting the range has already raised it to the
  // lower limit 10, and the step then goes from 20 to 20 + 15 = 35.
  EXPECT_EQ(progress.SetPos(20), 10);
  EXPECT_EQ(progress.StepIt(), 20);
  EXPECT_EQ(progress.GetPos(), 35);
  int nLower = 0;
  int nUpper = 0;
  progress.GetRange(nLower, nUpper);
  EXPECT_EQ(nLower, 10);
  EXPECT_EQ(nUpper, 50);

  CStatusBarCtrl status;
  ASSERT_TRUE(status.Create(WS_VISIBLE, CRect(0, 0, 0, 0), &m_parent, 301));
  // Right edges of the parts in pixels; -1 stretches the last one to the window's right border.
  int parts[] = {100, -1};
  EXPECT_TRUE(status.SetParts(2, parts));
  EXPECT_EQ(status.GetParts(0, nullptr), 2);
  EXPECT_TRUE(status.SetText("Ready", 1, 0));
  EXPECT_EQ(status.GetText(1), CString("Ready"));
}

}  // namespace
