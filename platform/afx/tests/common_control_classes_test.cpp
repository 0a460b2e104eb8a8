// The control classes over the common controls: list and tree controls that
// take their own notifications, the tab control's display area, spin buttons
// and sliders, and the rich edit control's formats and streams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/afx/controls/calendar_rebar.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/controls/range_controls.h"
#include "platform/afx/dialogs/choose_dialogs.h"
#include "platform/user/modal_responder.h"
#include "platform/afx/window_library.h"

namespace KORVANE_FILE_NAMESPACE {

// Points to the running fixture's m_calls, so that the control classes can log without knowing the
// fixture. It is set only between SetUp and TearDown, and the handlers use it unchecked, so these
// controls must not get such notifications outside a CommonControlClasses test.
std::vector<std::string>* g_calls = nullptr;

// A list that sorts itself by the column clicked, through reflection.
class SortingList : public CListCtrl {
 public:
  // -1 until a title is clicked. CompareTexts reads it, so it has to be set before a sort starts.
  int m_nSortColumn = -1;

 protected:
  // SortItemsEx hands over item indexes, not item data, so both values can go straight to
  // GetItemText. The function is static because the control takes a plain function pointer, and
  // the list itself therefore travels in lParamSort.
  static int CALLBACK CompareTexts(LPARAM lhs, LPARAM rhs, LPARAM lParamSort) {
    auto* pList = reinterpret_cast<SortingList*>(lParamSort);
    return pList->GetItemText(static_cast<int>(lhs), pList->m_nSortColumn)
        .Compare(pList->GetItemText(static_cast<int>(rhs), pList->m_nSortColumn));
  }
  // The list sends this notification to its parent, and reflection brings it back here. The column
  // is stored before the sort because the comparison reads it.
  afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    m_nSortColumn = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    g_calls->push_back("sort by " + std::to_string(m_nSortColumn));
    SortItemsEx(CompareTexts, reinterpret_cast<DWORD_PTR>(this));
    *pResult = 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SortingList, CListCtrl)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

// A tree whose items' texts come from their data, through reflection.
class NumberTree : public CTreeCtrl {
 public:
  // An item whose text and children the tree asks for.
  HTREEITEM AddNumber(LPARAM number, HTREEITEM hParent) {
    // Text and child count are left as callbacks, so the item stores only its number, in lParam,
    // and OnGetDispInfo derives the rest each time the tree asks.
    TVINSERTSTRUCT insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = LPSTR_TEXTCALLBACK;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    insert.item.lParam = number;
    return InsertItem(&insert);
  }

 protected:
  afx_msg void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* pInfo = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    // One notification may ask for the text, the child count or both, so each bit of the mask is
    // tested on its own.
    if (pInfo->item.mask & TVIF_TEXT) {
      // pszText is a buffer supplied with the request and cchTextMax its size; snprintf cuts a
      // longer text and still ends it with a zero.
      std::snprintf(pInfo->item.pszText, static_cast<size_t>(pInfo->item.cchTextMax), "Item %ld",
                    static_cast<long>(pInfo->item.lParam));
    }
    // Numbers below 10 announce children and others do not, which stops the tree after two levels:
    // 1 can be opened, 11 and 12 cannot.
    if (pInfo->item.mask & TVIF_CHILDREN) pInfo->item.cChildren = pInfo->item.lParam < 10 ? 1 : 0;
    *pResult = 0;
  }
  // Runs before the item opens or closes, so children added here are there in time to be shown. A
  // result of 0 lets the change go ahead.
  afx_msg void OnExpanding(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* pTree = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    g_calls->push_back("expanding " + std::to_string(pTree->itemNew.lParam));
    // TVIS_EXPANDEDONCE is still clear at the first opening only. Without this test each later
    // opening or closing would add the same children again.
    if (!(pTree->itemNew.state & TVIS_EXPANDEDONCE)) {
      // A child's number is its parent's times ten plus its place: item 1 gets 11 and 12.
      for (int i = 1; i <= 2; ++i) AddNumber(pTree->itemNew.lParam * 10 + i, pTree->itemNew.hItem);
    }
    *pResult = 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NumberTree, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_GETDISPINFO, OnGetDispInfo)
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnExpanding)
END_MESSAGE_MAP()

class Parent : public CWnd {};

// Gives each test a visible parent window, which the controls need both as a place to live and as
// the receiver that reflects their notifications.
class CommonControlClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before a window exists, so a handler called during creation already finds the log.
    g_calls = &m_calls;
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr));
  }
  void TearDown() override {
    // The windows go first and the log pointer after them, so a notification sent during
    // destruction still has somewhere to write.
    m_parent.DestroyWindow();
    g_calls = nullptr;
  }
  std::vector<std::string> m_calls;
  Parent m_parent;
};

TEST_F(CommonControlClasses, AListSortsItselfWhenAColumnTitleIsClicked) {
  SortingList list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(5, 5, 400, 200), &m_parent, 10));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
  list.InsertColumn(1, "Kind", LVCFMT_LEFT, 80);
  const char* rows[][2] = {{"Title", "Text"}, {"Axis", "Scale"}, {"Legend", "Key"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.InsertItem(i, rows[i][0]), i);
    EXPECT_TRUE(list.SetItemText(i, 1, rows[i][1]));
    // The data marks each row by its insertion order, 100 to 102, so the row can be recognised
    // after the sort has moved it.
    list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
  }
  CHeaderCtrl* pHeader = list.GetHeaderCtrl();
  ASSERT_NE(pHeader, nullptr);
  EXPECT_EQ(pHeader->GetItemCount(), 2);
  CRect title;
  pHeader->GetItemRect(1, &title);
  // A press and a release at the same point make a click on the header. Ten pixels inside the left
  // edge keeps clear of the divider, where a press would start a column resize instead.
  pHeader->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(title.left + 10, 5));
  pHeader->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(title.left + 10, 5));
  EXPECT_EQ(m_calls, std::vector<std::string>{"sort by 1"});
  // Sorted by "Kind" the rows run Key, Scale, Text, that is Legend, Axis, Title. Legend was
  // inserted last with data 102, so row 0 must now carry 102.
  EXPECT_EQ(list.GetItemText(0, 1), CString("Key"));
  EXPECT_EQ(list.GetItemText(2, 0), CString("Title"));
  EXPECT_EQ(list.GetItemData(0), 102u) << "data travels with its row";

  // The selection, walked by position.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  std::vector<int> selected;
  // GetNextSelectedItem returns the item at pos and moves pos on in the same call. It becomes null
  // after the last one, so the loop needs no step of its own.
  for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;) selected.push_back(list.GetNextSelectedItem(pos));
  EXPECT_EQ(selected, (std::vector<int>{0, 2}));
  EXPECT_EQ(list.GetSelectedCount(), 2u);
  UINT flags = 0;
  CRect label;
  ASSERT_TRUE(list.GetItemRect(1, &label, LVIR_LABEL));
  EXPECT_EQ(list.HitTest(label.CenterPoint(), &flags), 1);
  EXPECT_EQ(flags, LVHT_ONITEMLABEL);
  CRect cell;
  ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell));
  // The second column begins where the first, 120 wide, ends.
  EXPECT_EQ(cell.left, 120);
  list.SetExtendedStyle(LVS_EX_CHECKBOXES);
  // Turning on check boxes gives the existing rows an unchecked box, so row 1 starts out FALSE.
  EXPECT_FALSE(list.GetCheck(1));
  list.SetCheck(1);
  EXPECT_TRUE(list.GetCheck(1));
  list.DestroyWindow();
}

TEST_F(CommonControlClasses, ATreeGivesTextsAndChildrenOnDemand) {
  NumberTree tree;
  ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(5, 5, 300, 300), &m_parent, 11));
  HTREEITEM root = tree.AddNumber(1, TVI_ROOT);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(tree.GetItemText(root), CString("Item 1"));
  // The root has no child item yet. The answer comes from OnGetDispInfo, which reports children
  // for 1.
  EXPECT_TRUE(tree.ItemHasChildren(root)) << "announced, to be asked for";
  ASSERT_TRUE(tree.Expand(root, TVE_EXPAND));
  HTREEITEM first = tree.GetChildItem(root);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(tree.GetItemText(first), CString("Item 11"));
  EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(first)), CString("Item 12"));
  EXPECT_EQ(tree.GetParentItem(first), root);
  EXPECT_FALSE(tree.Expand(first, TVE_EXPAND)) << "item 11 announces no children";
  tree.Expand(root, TVE_COLLAPSE);
  tree.Expand(root, TVE_EXPAND);
  // The root plus 11 and 12. A second filling would make five.
  EXPECT_EQ(tree.GetCount(), 3u) << "filled on the first opening only";
  // The three entries are the opening, the closing and the second opening of the root. The failed
  // attempt on item 11 adds none, because an item without children sends no expanding
  // notification.
  EXPECT_EQ(m_calls, (std::vector<std::string>{"expanding 1", "expanding 1", "expanding 1"}));
  ASSERT_TRUE(tree.SelectItem(first));
  EXPECT_EQ(tree.GetSelectedItem(), first);
  CRect text;
  // TRUE asks for the rectangle of the text alone, so its centre is sure to hit the label and not
  // the button or the indent.
  ASSERT_TRUE(tree.GetItemRect(first, &text, TRUE));
  UINT flags = 0;
  EXPECT_EQ(tree.HitTest(text.CenterPoint(), &flags), first);
  EXPECT_EQ(flags, TVHT_ONITEMLABEL);
  tree.DestroyWindow();
}

TEST_F(CommonControlClasses, TabsSpinButtonsAndSliders) {
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(5, 5, 305, 205), &m_parent, 12));
  // The current count as the index appends each page behind the last one.
  for (const char* page : {"General", "Data", "Format"}) tabs.InsertItem(tabs.GetItemCount(), page);
  CRect area;
  tabs.GetClientRect(&area);
  const CRect window = area;
  // FALSE turns a window rectangle into the display area below the tabs, and TRUE goes the other
  // way. Doing both must give back the rectangle that the test started with.
  tabs.AdjustRect(FALSE, &area);
  EXPECT_GT(area.top, window.top);
  tabs.AdjustRect(TRUE, &area);
  EXPECT_EQ(area, window);
  // SetCurSel returns the previous selection. It is 0 because the first tab inserted became the
  // current one.
  EXPECT_EQ(tabs.SetCurSel(2), 0);
  EXPECT_EQ(tabs.GetCurSel(), 2);

  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, CRect(5, 220, 105, 242), &m_parent, 13));
  CSpinButtonCtrl spin;
  // UDS_SETBUDDYINT makes the spin button write its position into the buddy's text. The edit shows
  // "-3" below only because of this style.
  ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, CRect(0, 0, 16, 16), &m_parent, 14));
  // Returns the buddy it had before, and there was none.
  EXPECT_EQ(spin.SetBuddy(&edit), nullptr);
  EXPECT_EQ(spin.GetBuddy(), edit.m_hWnd);
  spin.SetRange32(-5, 5);
  spin.SetPos32(-3);
  CString shown;
  edit.GetWindowText(shown);
  EXPECT_EQ(shown, CString("-3"));
  int lower = 0, upper = 0;
  spin.GetRange32(lower, upper);
  EXPECT_EQ(lower, -5);
  EXPECT_EQ(upper, 5);

  CSliderCtrl slider;
  ASSERT_TRUE(slider.Create(WS_VISIBLE | TBS_AUTOTICKS, CRect(120, 220, 320, 250), &m_parent, 15));
  slider.SetRange(10, 60, TRUE);
  slider.SetTicFreq(10);
  // Beyond the upper end of 60, so the position is held there.
  slider.SetPos(75);
  EXPECT_EQ(slider.GetPos(), 60);
  // One tick for every ten units with both ends counted: 10, 20, 30, 40, 50 and 60.
  EXPECT_EQ(slider.GetNumTics(), 6u);
  slider.SetSelection(20, 30);
  int from = 0, to = 0;
  slider.GetSelection(from, to);
  EXPECT_EQ(from, 20);
  EXPECT_EQ(to, 30);
}

// Stream-out callback; the cookie is the address of the string that grows. It reports all bytes as
// taken and returns 0, since any other value would stop the stream with an error.
DWORD CALLBACK Collect(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(cb));
  *pcb = cb;
  return 0;
}

struct Source {
  std::string bytes;
  // Offset of the next byte to hand out. It never passes the size of bytes, so the subtraction in
  // Give cannot wrap round.
  size_t at = 0;
};
// Stream-in callback; the cookie is the address of a Source. Each call copies as much as fits and
// moves on. When nothing is left it reports 0 bytes, which tells the control that the stream has
// ended.
DWORD CALLBACK Give(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
  auto* source = reinterpret_cast<Source*>(cookie);
  const size_t n = std::min(static_cast<size_t>(cb), source->bytes.size() - source->at);
  std::memcpy(buffer, source->bytes.data() + source->at, n);
  source->at += n;
  *pcb = static_cast<LONG>(n);
  return 0;
}

TEST_F(CommonControlClasses, RichEditFormatsTravelThroughRtf) {
  CRichEditCtrl rich;
  ASSERT_TRUE(rich.Create(WS_VISIBLE | ES_MULTILINE, CRect(5, 5, 400, 200), &m_parent, 2000));
  // Comes before any text is set, because a rich edit control refuses to change its text mode once
  // it holds text.
  EXPECT_TRUE(rich.SetTextMode(TM_RICHTEXT | TM_MULTICODEPAGE));
  rich.SetWindowText("Heading\nbody text");
  // Positions count the paragraph break as one character: "Heading" is 0 to 7, the break is at 7
  // and "body" is 8 to 12.
  rich.SetSel(0, 7);
  CHARFORMATW wide{};
  // Only the fields named in dwMask are applied. Heights are in twips, twenty to a point, so 280
  // is 14 points.
  wide.dwMask = CFM_BOLD | CFM_SIZE;
  wide.dwEffects = CFE_BOLD;
  wide.yHeight = 280;
  ASSERT_TRUE(rich.SetSelectionCharFormat(wide));
  rich.SetSel(12, 12);  // inside "body"... the word under the caret
  CHARFORMATA italic{};
  italic.dwMask = CFM_ITALIC;
  italic.dwEffects = CFE_ITALIC;
  // Applies to the word at the caret and leaves the selection empty, as the next check shows.
  // "body" is then selected to see that it really became italic.
  ASSERT_TRUE(rich.SetWordCharFormat(italic));
  EXPECT_EQ(rich.GetSelText(), CString(""));
  rich.SetSel(8, 12);
  EXPECT_EQ(rich.GetSelText(), CString("body"));
  CHARFORMATA got{};
  // The returned mask holds the attributes that are the same over the whole selection, so the
  // italic bit in it means that all of "body" agrees.
  EXPECT_NE(rich.GetSelectionCharFormat(got) & CFM_ITALIC, 0u);
  EXPECT_EQ(got.dwEffects & CFE_ITALIC, CFE_ITALIC);
  PARAFORMAT centred{};
  centred.dwMask = PFM_ALIGNMENT;
  centred.wAlignment = PFA_CENTER;
  // The selection lies in the second paragraph, so that one alone is centred and the heading stays
  // at the left.
  ASSERT_TRUE(rich.SetParaFormat(centred));

  std::string rtf;
  EDITSTREAM out{reinterpret_cast<DWORD_PTR>(&rtf), 0, Collect};
  EXPECT_GT(rich.StreamOut(SF_RTF, out), 0);
  CRichEditCtrl copy;
  ASSERT_TRUE(copy.Create(WS_VISIBLE | ES_MULTILINE, CRect(5, 210, 400, 390), &m_parent, 2001));
  Source source{rtf};
  EDITSTREAM in{reinterpret_cast<DWORD_PTR>(&source), 0, Give};
  // Seven characters of "Heading", one for the break and nine for "body text" make 17.
  EXPECT_EQ(copy.StreamIn(SF_RTF, in), 17);
  CString text;
  copy.GetWindowText(text);
  // The window text spells the break as two characters, \r\n, although it counts as one position
  // inside the control.
  EXPECT_EQ(text, CString("Heading\r\nbody text"));
  copy.SetSel(0, 7);
  CHARFORMATW heading{};
  copy.GetSelectionCharFormat(heading);
  EXPECT_EQ(heading.dwEffects & CFE_BOLD, CFE_BOLD);
  EXPECT_EQ(heading.yHeight, 280);
  PARAFORMAT body{};
  copy.SetSel(9, 9);
  EXPECT_NE(copy.GetParaFormat(body) & PFM_ALIGNMENT, 0u);
  EXPECT_EQ(body.wAlignment, PFA_CENTER) << "the body paragraph, centred";
  copy.SetSel(0, 0);
  copy.GetParaFormat(body);
  EXPECT_EQ(body.wAlignment, PFA_LEFT);
  CString range;
  EXPECT_EQ(copy.GetTextRange(8, 12, range), 4);
  EXPECT_EQ(range, CString("body"));
  EXPECT_EQ(copy.GetLineCount(), 2);
  // The second line starts behind seven characters and the break, at 8.
  EXPECT_EQ(copy.LineIndex(1), 8);
}

// Answers the colour and font dialogs.
class ChoosingResponder : public korvane::ModalResponder {
 public:
  // Tells the dialogs apart by title: "Color" gets a basic colour, and any other query gets the
  // font answer. Both answers close with IDOK, so DoModal returns without a user.
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    using korvane::DialogControlValue;
    if (query.title == "Color") return korvane::DialogAnswer{{DialogControlValue::Text(IDC_COLOR_BASIC, "Navy")}, IDOK};
    return korvane::DialogAnswer{{DialogControlValue::Text(IDC_FONT_STYLE, "Bold"),
                                  DialogControlValue::Text(IDC_FONT_SIZE, "14"),
                                  DialogControlValue::Check(IDC_FONT_STRIKEOUT, BST_CHECKED)},
                                 IDOK};
  }
};

TEST_F(CommonControlClasses, ColourAndFontDialogsKeepTheChoice) {
  ChoosingResponder responder;
  // Declared after the responder and so destroyed before it, which means the installed reference
  // never outlives its object.
  korvane::ScopedModalResponder installed(responder);
  CColorDialog colours(RGB(1, 2, 3), CC_FULLOPEN, &m_parent);
  EXPECT_EQ(colours.GetColor(), RGB(1, 2, 3));
  ASSERT_EQ(colours.DoModal(), IDOK);
  // The basic colour "Navy" picked by the responder replaces the colour given at construction.
  EXPECT_EQ(colours.GetColor(), RGB(0, 0, 128));

  LOGFONTA initial{};
  std::strcpy(initial.lfFaceName, "DejaVu Serif");
  initial.lfHeight = -13;
  CFontDialog fonts(&initial, CF_EFFECTS | CF_SCREENFONTS, nullptr, &m_parent);
  ASSERT_EQ(fonts.DoModal(), IDOK);
  // The responder gives no face name, so the one from the initial LOGFONT has to survive the
  // dialog.
  EXPECT_EQ(fonts.GetFaceName(), CString("DejaVu Serif"));
  EXPECT_EQ(fonts.GetStyleName(), CString("Bold"));
  // The size is in tenths of a point, so 14 points read as 140.
  EXPECT_EQ(fonts.GetSize(), 140);
  EXPECT_TRUE(fonts.IsBold());
  EXPECT_FALSE(fonts.IsItalic());
  EXPECT_TRUE(fonts.IsStrikeOut());
  LOGFONTA chosen{};
  fonts.GetCurrentFont(&chosen);
  // 14 points at 96 pixels per inch are 14 * 96 / 72 = 18.67, rounded to 19. The minus sign means
  // character height, as it did in the initial font.
  EXPECT_EQ(chosen.lfHeight, -19);
}

TEST(ReBarInAFrame, CarriesBarsAndTakesItsRowsHeightFromTheFrame) {
  CWinApp app("ReBar");
  // Created with new and never deleted here: a CFrameWnd deletes itself once its window is
  // destroyed, so pFrame must not be used after the DestroyWindow at the end.
  auto* pFrame = new CFrameWnd;
  ASSERT_TRUE(pFrame->Create(nullptr, "Bands", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300)));
  CToolBar bar;
  ASSERT_TRUE(bar.Create(pFrame));
  const UINT buttons[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_FILE_SAVE, ID_VIEW_TOOLBAR};
  // The separator counts as one of the five buttons.
  ASSERT_TRUE(bar.SetButtons(buttons, 5));
  CComboBox zoom;
  ASSERT_TRUE(zoom.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 90, 120), pFrame, 300));
  CReBar rebar;
  ASSERT_TRUE(rebar.Create(pFrame));
  ASSERT_TRUE(rebar.AddBar(&bar));
  // RBBS_BREAK starts a new row, which is why two bands make two rows.
  ASSERT_TRUE(rebar.AddBar(&zoom, "Zoom", nullptr, RBBS_BREAK | RBBS_GRIPPERALWAYS));
  pFrame->RecalcLayout();
  CReBarCtrl& ctrl = rebar.GetReBarCtrl();
  EXPECT_EQ(ctrl.GetBandCount(), 2u);
  EXPECT_EQ(ctrl.GetRowCount(), 2u);
  EXPECT_EQ(bar.GetParent(), &rebar);
  CRect placed, client;
  rebar.GetWindowRect(&placed);
  // GetWindowRect answers in screen coordinates, which must be turned into the frame's client
  // coordinates before top can be compared with 0.
  pFrame->ScreenToClient(&placed);
  pFrame->GetClientRect(&client);
  EXPECT_EQ(placed.top, 0);
  EXPECT_EQ(placed.Width(), client.Width());
  EXPECT_EQ(placed.Height(), static_cast<int>(ctrl.GetBarHeight()));
  EXPECT_GT(placed.Height(), 2 * 20) << "two rows";
  // The bar in the band updates from the frame around it (the rebar owns
  // it): the frame ticks the button that shows the tool bar.
  bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  // Masking both flags and comparing with TBBS_CHECKED alone proves that the button is ticked and
  // also not disabled.
  EXPECT_EQ(bar.GetButtonStyle(bar.CommandToIndex(ID_VIEW_TOOLBAR)) & (TBBS_CHECKED | TBBS_DISABLED),
            static_cast<UINT>(TBBS_CHECKED));
  // The frame hides the tool bar: its band leaves the rows, and comes back
  // with it.
  pFrame->ShowControlBar(&bar, FALSE, FALSE);
  EXPECT_EQ(ctrl.GetRowCount(), 1u);
  rebar.GetWindowRect(&placed);
  EXPECT_EQ(placed.Height(), static_cast<int>(ctrl.GetBarHeight()));
  EXPECT_EQ(bar.GetStyle() & WS_VISIBLE, 0u);
  pFrame->ShowControlBar(&bar, TRUE, FALSE);
  EXPECT_EQ(ctrl.GetRowCount(), 2u);
  EXPECT_NE(bar.GetStyle() & WS_VISIBLE, 0u);
  pFrame->DestroyWindow();
}

TEST_F(CommonControlClasses, MonthCalendarSizesItselfAndKeepsItsChoice) {
  CMonthCalCtrl calendar;
  // Made 45 pixels square, too small for a month, so that SizeMinReq has something to correct.
  ASSERT_TRUE(calendar.Create(WS_VISIBLE, CRect(5, 5, 50, 50), &m_parent, 16));
  ASSERT_TRUE(calendar.SizeMinReq());
  CRect need, now;
  calendar.GetMinReqRect(&need);
  calendar.GetWindowRect(&now);
  // Only the sizes are compared, since one rectangle is in screen coordinates and the other is
  // just an extent.
  EXPECT_EQ(now.Size(), need.Size());
  SYSTEMTIME date{};
  date.wYear = 2025;
  date.wMonth = 2;
  date.wDay = 28;
  ASSERT_TRUE(calendar.SetCurSel(&date));
  SYSTEMTIME got{};
  ASSERT_TRUE(calendar.GetCurSel(&got));
  EXPECT_EQ(got.wDay, 28);
  // The date was set with its day of week left at 0, so the 5 must have been worked out by the
  // control. Sunday counts as 0.
  EXPECT_EQ(got.wDayOfWeek, 5) << "a Friday";
  date.wDay = 29;
  EXPECT_FALSE(calendar.SetCurSel(&date)) << "2025 is no leap year";
  SYSTEMTIME first{}, last{};
  // GMR_VISIBLE counts the months shown in full. The refused 29 February left the display on
  // February 2025, whose last day is 28.
  EXPECT_EQ(calendar.GetMonthRange(&first, &last, GMR_VISIBLE), 1);
  EXPECT_EQ(last.wDay, 28);
}

}  // namespace
