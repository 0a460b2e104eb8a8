// The workbook list control on a headless window: the list-box operations
// over the list view and its selection rules.
#include "workbook/workbook_list_ctrl.h"

#include <gtest/gtest.h>

#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/input.h"

namespace KORVANE_FILE_NAMESPACE {

// Gives each test a fresh parent window with an empty list control as its child. Destroying the
// parent in TearDown destroys the child window too, before the C++ members go away.
class WorkbookListCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    // As the studio shows it: one column of names, no header.
    ASSERT_TRUE(m_list.Create(WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER,
                              CRect(5, 5, 200, 150), &m_parent, 100));
    m_list.InsertColumn(0, "", LVCFMT_LEFT, 180);
  }
  void TearDown() override { m_parent.DestroyWindow(); }

  // Declared first, so the folder exists before the windows are constructed and is removed after
  // they are gone.
  korvane::test::ScopedTestFolder m_folder;
  CWnd m_parent;
  KcWorkbookListCtrl m_list;
};

TEST_F(WorkbookListCtrlTest, ListBoxOperations) {
  // With no selection or no match the answer is -1, as in a list box.
  EXPECT_EQ(m_list.GetCurSel(), -1);
  EXPECT_EQ(m_list.FindString("orders"), -1);
  EXPECT_EQ(m_list.AppendString("orders", 17), 0);
  EXPECT_EQ(m_list.AppendString("customers", 19), 1);
  // Inserting at 0 pushes the others down: "orders" moves from 0 to 1 and "customers" from 1 to 2,
  // taking image 19 along.
  EXPECT_EQ(m_list.AddString(0, "lines", 21), 0);
  EXPECT_EQ(m_list.GetCount(), 3);
  EXPECT_EQ(m_list.GetText(1), "orders");
  EXPECT_EQ(m_list.GetImage(2), 19);
  // An index outside the list is answered with -1 for the image and an empty string for the text,
  // not with an error.
  EXPECT_EQ(m_list.GetImage(3), -1);
  EXPECT_TRUE(m_list.GetText(-1).IsEmpty());
  EXPECT_EQ(m_list.FindString("customers"), 2);
  // FindString is case-sensitive, unlike the table lookups of the workbook.
  EXPECT_EQ(m_list.FindString("Customers"), -1);
  m_list.ResetContent();
  EXPECT_EQ(m_list.GetCount(), 0);
}

TEST_F(WorkbookListCtrlTest, SelectionRules) {
  for (const char* text : {"a", "b", "c", "d"}) m_list.AppendString(text, 0);
  // Two unrelated state bits are set on item 1 so that the test can tell whether SelectItem
  // replaces the state or merely adds to it.
  m_list.SetItemState(1, LVIS_CUT | LVIS_DROPHILITED, LVIS_CUT | LVIS_DROPHILITED);
  EXPECT_EQ(m_list.SelectItem(-1), 0);
  EXPECT_EQ(m_list.GetSelCount(), 0);
  EXPECT_EQ(m_list.SelectItem(1), 1);
  // The mask 0xF covers focused, selected, cut and drop-highlighted, so equality proves that the
  // last two were cleared.
  EXPECT_EQ(m_list.GetItemState(1, 0xF), LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(::GetFocus(), m_list.m_hWnd);
  EXPECT_EQ(m_list.GetCurSel(), 1);
  m_list.SetCurSel(3);
  // SetCurSel adds to the selection: item 1 stays selected beside item 3, and just the focus
  // moves.
  EXPECT_EQ(m_list.GetSelCount(), 2);
  EXPECT_EQ(m_list.GetItemState(1, LVIS_FOCUSED), 0u) << "one item has the focus";
  // Items whose data is -1 are left out of the selected items.
  m_list.SetItemData(1, static_cast<DWORD_PTR>(-1));
  // The filler -7 shows which slots were written. Items 1 and 3 are selected, item 1 is skipped
  // for its data, so 3 lands in slot 0 and slot 1 keeps -7.
  int items[4] = {-7, -7, -7, -7};
  EXPECT_EQ(m_list.GetSelItems(4, items), 1);
  EXPECT_EQ(items[0], 3);
  EXPECT_EQ(items[1], -7);
  // A capacity of 0 returns 0, although an item is selected.
  EXPECT_EQ(m_list.GetSelItems(0, items), 0);
  // A click selects the line under it and clears the others.
  CRect first;
  ASSERT_TRUE(m_list.GetItemRect(0, &first, LVIR_BOUNDS));
  // The point lies 10 pixels inside the row and halfway down it, so the hit does not depend on the
  // row height.
  m_list.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(first.left + 10, first.CenterPoint().y));
  EXPECT_EQ(m_list.GetCurSel(), 0);
  EXPECT_EQ(m_list.GetSelCount(), 1);
}

TEST_F(WorkbookListCtrlTest, FocusAndModalState) {
  m_list.AppendString("a", 0);
  m_list.SelectItem(0);
  // Losing the focus gets no default handling: the item keeps its state.
  m_list.SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(m_list.GetItemState(0, LVIS_FOCUSED | LVIS_SELECTED), LVIS_FOCUSED | LVIS_SELECTED);
  m_list.BeginModalState();
  EXPECT_FALSE(m_list.IsWindowEnabled());
  // BeginModalState disables the window and EndModalState enables it again, so the calls have to
  // be paired or the list stays dead to input.
  m_list.EndModalState();
  EXPECT_TRUE(m_list.IsWindowEnabled());
}

TEST_F(WorkbookListCtrlTest, ListBoxScrollsSidewaysOverItsWidestText) {
  CListBox listBox;
  ASSERT_TRUE(listBox.Create(WS_VISIBLE | WS_HSCROLL, CRect(5, 5, 100, 100), &m_parent, 101));
  EXPECT_EQ(SetLBHScroll(listBox), 0) << "an empty list box";
  EXPECT_EQ(listBox.GetHorizontalExtent(), 0u);
  const CString strWide = "a_fairly_long_table_name_that_needs_room";
  listBox.AddString("short");
  listBox.AddString(strWide);
  EXPECT_EQ(SetLBHScroll(listBox), 1);
  // The expected width is measured in a DC just as GetDC returns it, with no font selected, so the
  // helper has to measure the same way for the extent to match.
  CDC* pDC = listBox.GetDC();
  const int nWide = pDC->GetTextExtent(strWide).cx;
  listBox.ReleaseDC(pDC);
  EXPECT_EQ(static_cast<int>(listBox.GetHorizontalExtent()), nWide);
  EXPECT_TRUE(listBox.GetStyle() & WS_HSCROLL) << "wider than the list box";
}

TEST_F(WorkbookListCtrlTest, ComboBoxDropsWideEnoughForItsLongestEntry) {
  CComboBox comboBox;
  ASSERT_TRUE(comboBox.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(5, 5, 80, 120), &m_parent, 102));
  CRect box;
  comboBox.GetWindowRect(&box);
  // Called before any entry is added, to show that the width does not shrink below the box when
  // there is nothing to measure.
  SetComboBoxDroppedWidth(comboBox);
  EXPECT_EQ(comboBox.GetDroppedWidth(), box.Width()) << "no entries: the box's own width";
  comboBox.AddString("x");
  comboBox.AddString("an entry much longer than the box is wide");
  SetComboBoxDroppedWidth(comboBox);
  const int nWidth = comboBox.GetDroppedWidth();
  EXPECT_GT(nWidth, box.Width());
  // The measure is the entry and four W's in the dialog face at 8 points.
  CDC* pDC = comboBox.GetDC();
  CFont font;
  // CreatePointFont counts in tenths of a point, so 80 is 8 points.
  font.CreatePointFont(80, "MS Sans Serif", pDC);
  CFont* pOld = pDC->SelectObject(&font);
  EXPECT_EQ(nWidth, pDC->GetTextExtent(CString("an entry much longer than the box is wideWWWW")).cx);
  // The old font goes back before the DC is released and before the local font is destroyed, since
  // a font should not be deleted while selected into a DC.
  pDC->SelectObject(pOld);
  comboBox.ReleaseDC(pDC);
}

}  // namespace
