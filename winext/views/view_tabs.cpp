/*
 * Keeps scroll buttons and tabs in one array, lays them out along a strip, paints them and answers
 * the mouse. Buttons come before tabs, so an item index plus GetFirstTabOffset gives the position
 * in the array. RecalcLayout writes the rectangles that painting and hit testing read, and it must
 * run again when the first visible tab changes. Clicking a tab selects it and notifies the parent;
 * clicking a button sends a command, which the strip's own handlers answer by paging if the parent
 * doesn't take it.
 */
#include "winext/views/view_tabs.h"

#include <algorithm>

#include "datapak/ui_utilities.h"
#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/debug_output.h"
#include "platform/user/range_controls.h"
#include "resources/sharedres/winext_views.h"
#include "winext/views/resource_bitmap.h"

IMPLEMENT_DYNCREATE(KcViewTabs, CWnd)

BEGIN_MESSAGE_MAP(KcViewTabs, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_KILLFOCUS()
ON_WM_MOUSEMOVE()
ON_COMMAND(ID_VIEWTAB_FIRST, OnFirstViewTab)
ON_COMMAND(ID_VIEWTAB_PREVIOUS, OnPreviousViewTab)
ON_COMMAND(ID_VIEWTAB_NEXT, OnNextViewTab)
ON_COMMAND(ID_VIEWTAB_LAST, OnLastViewTab)
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Bitmaps and font of each orientation.
struct Orientation {
  DWORD style;
  UINT tabBitmap;
  UINT buttonBitmap;
  int fontHeight;
  // In tenths of a degree, as LOGFONT has it: 900 is a quarter turn counterclockwise.
  int angle;  // -1: the default font's own
  int pressedRowOffset;  // rows of the button bitmap: not pressed, then + 2
};

// Orientations that share a button bitmap use alternate rows: left takes row 0 and, pressed, row
// 2; right takes rows 1 and 3.
constexpr Orientation kOrientations[] = {
    {VTABS_LEFT, IDB_VIEW_TABS_LEFT, IDB_VIEW_TAB_BUTTONS_VERT, -12, 900, 0},
    {VTABS_RIGHT, IDB_VIEW_TABS_RIGHT, IDB_VIEW_TAB_BUTTONS_VERT, -12, 2700, 1},
    {VTABS_TOP, IDB_VIEW_TABS_TOP, IDB_VIEW_TAB_BUTTONS_HORZ, -10, -1, 1},
    {VTABS_BOTTOM, IDB_VIEW_TABS_BOTTOM, IDB_VIEW_TAB_BUTTONS_HORZ, -10, -1, 0},
};

const Orientation* OrientationOf(DWORD style) {
  // The first match in table order wins. Without an orientation bit the result is null, and
  // OnCreate then loads no bitmaps and keeps the default font's height.
  for (const Orientation& o : kOrientations)
    if ((style & o.style) != 0) return &o;
  return nullptr;
}

// Pieces of the tab-edge bitmap.
enum Piece { FirstSelected = 0, FirstPlain = 1, LastPlain = 2, LastSelected = 3,
             // Joints fill the gap between two tabs and differ by which neighbour is selected.
             JointPlain = 4, JointAfterSelected = 5, JointBeforeSelected = 6 };

}  // namespace

KcViewTabs::KcViewTabs() : m_pEntries(new CArray<KcViewTabCtrl*, KcViewTabCtrl*>) {}

KcViewTabs::~KcViewTabs() {
  for (INT_PTR i = 0; i < m_pEntries->GetSize(); ++i) delete m_pEntries->GetAt(i);
  delete m_pEntries;
  if (m_hWnd != nullptr) DestroyWindow();
}

bool KcViewTabs::IsHorizontal() const {
  return (GetStyle() & (VTABS_LEFT | VTABS_RIGHT)) == 0;
}

// ------------------------------------------------------------------ items

int KcViewTabs::GetFirstTabOffset() const {
  const int count = static_cast<int>(m_pEntries->GetSize());
  for (int i = 0; i < count; ++i)
    if (m_pEntries->GetAt(i)->IsTab()) return i;
  // Without tabs this is the position after the last button, just where the first tab has to go.
  return count;
}

int KcViewTabs::GetTabCount() const {
  int tabs = 0;
  for (INT_PTR i = 0; i < m_pEntries->GetSize(); ++i)
    if (m_pEntries->GetAt(i)->IsTab()) ++tabs;
  return tabs;
}

int KcViewTabs::GetButtonCount() const {
  return static_cast<int>(m_pEntries->GetSize()) - GetTabCount();
}

int KcViewTabs::GetItemCount() const {
  // Counts everything from the first tab on, which is right only while no button follows a tab.
  return static_cast<int>(m_pEntries->GetSize()) - GetFirstTabOffset();
}

int KcViewTabs::GetVisibleTabCount() const {
  int tabs = 0;
  for (INT_PTR i = 0; i < m_pEntries->GetSize(); ++i) {
    const KcViewTabCtrl* entry = m_pEntries->GetAt(i);
    if (entry->IsTab() && entry->Has(KcViewTabCtrl::Visible)) ++tabs;
  }
  return tabs;
}

const KcViewTabCtrl* KcViewTabs::GetEntry(int entry) const {
  // Takes an array position, not an item index. SelectAndNotify relies on the null for the -1 that
  // a miss in PointToCtrl gives.
  if (entry < 0 || entry >= m_pEntries->GetSize()) return nullptr;
  return m_pEntries->GetAt(entry);
}

void KcViewTabs::InvalidateIfVisible() {
  // The handle test lets tabs be added before the window is made.
  if (m_hWnd != nullptr && IsWindowVisible()) Invalidate();
}

void KcViewTabs::RedrawNow() {
  if (m_hWnd == nullptr || !IsWindowVisible()) return;
  Invalidate();
  UpdateWindow();
}

int KcViewTabs::AddTab(UINT id, LPCTSTR text, LONG data) {
  CString label;
  // Without a text the id also names the string resource for the label; if that is missing, no tab
  // is added.
  if (text != nullptr)
    label = text;
  else if (!label.LoadString(id))
    return 0;
  return InsertTab(static_cast<int>(m_pEntries->GetSize()), id, label, data);
}

int KcViewTabs::InsertTab(int position, UINT id, const CString& text, LONG data) {
  auto* tab = new KcViewTabCtrl;
  tab->id = id;
  tab->text = text;
  tab->data = data;
  try {
    m_pEntries->InsertAt(position, tab);
  } catch (CMemoryException* e) {
    // The array hasn't taken the tab, so it is freed here.
    e->Delete();
    delete tab;
    return 0;
  }
  InvalidateIfVisible();
  return 1;
}

int KcViewTabs::InsertItem(int index, const tagTabItem& item) {
  // Out-of-range indexes go to the nearest end: with two buttons and three tabs, index 99 becomes
  // 3 and the tab is put at array position 5.
  return InsertTab(GetFirstTabOffset() + std::clamp(index, 0, GetItemCount()), item.id,
                   item.text != nullptr ? item.text : "", item.data);
}

int KcViewTabs::SetItem(int index, const tagTabItem& item) {
  if (index < 0 || index >= GetItemCount()) return 0;
  KcViewTabCtrl* tab = m_pEntries->GetAt(GetFirstTabOffset() + index);
  tab->id = item.id;
  tab->text = item.text != nullptr ? item.text : "";
  tab->data = item.data;
  return 1;
}

int KcViewTabs::GetItem(int index, tagTabItem& item) const {
  if (index < 0 || index >= GetItemCount()) return 0;
  const KcViewTabCtrl* tab = m_pEntries->GetAt(GetFirstTabOffset() + index);
  item.id = tab->id;
  // Points into the tab's own string, so it is good only until that text changes or the tab is
  // deleted.
  item.text = tab->text.GetString();
  item.data = tab->data;
  return 1;
}

int KcViewTabs::DeleteItem(int index) {
  if (index < 0 || index >= GetItemCount()) return 0;
  const int position = GetFirstTabOffset() + index;
  delete m_pEntries->GetAt(position);
  m_pEntries->RemoveAt(position);
  // The selection follows its tab: it moves down when an earlier tab goes
  // and is cleared when the selected tab itself goes.
  if (index == m_nCurSel)
    m_nCurSel = -1;
  else if (index < m_nCurSel)
    --m_nCurSel;
  const int tabs = GetItemCount();
  // Keeps the first visible tab a real index: with three tabs and the last one first in view,
  // deleting a tab moves it from 2 to 1. With no tabs left it is 0.
  if (m_nFirstVisibleTab >= tabs) m_nFirstVisibleTab = std::max(0, tabs - 1);
  InvalidateIfVisible();
  return 1;
}

int KcViewTabs::DeleteAllItems() {
  const int first = GetFirstTabOffset();
  // Runs from the end, so a removal doesn't shift entries still to be visited. The buttons stay.
  for (INT_PTR i = m_pEntries->GetSize() - 1; i >= first; --i) {
    delete m_pEntries->GetAt(i);
    m_pEntries->RemoveAt(i);
  }
  m_nCurSel = -1;
  m_nFirstVisibleTab = 0;
  InvalidateIfVisible();
  return 1;
}

int KcViewTabs::SetCurSel(int index) {
  const int first = GetFirstTabOffset();
  bool changed = false;
  // The flag on each tab decides how it is drawn and measured; m_nCurSel holds the same choice as
  // a number. An index of -1 matches no tab and so clears the selection.
  for (INT_PTR i = first; i < m_pEntries->GetSize(); ++i) {
    KcViewTabCtrl* tab = m_pEntries->GetAt(i);
    const bool select = static_cast<int>(i) - first == index;
    if (select != tab->Has(KcViewTabCtrl::Selected)) {
      changed = true;
      tab->flags ^= KcViewTabCtrl::Selected;
    }
  }
  // Must follow the flag changes, because a selected tab is measured in bold and may be longer. It
  // comes before the repaint so that the final layout is drawn.
  ScrollIntoView(index);
  if (changed) RedrawNow();
  const int previous = m_nCurSel;
  m_nCurSel = index;
  return previous;
}

int KcViewTabs::SetFirstVisibleTab(int index) {
  // A strip without buttons doesn't scroll and answers 0. An index out of range answers -1, and
  // success gives the previous first tab.
  if (GetFirstTabOffset() == 0) return 0;
  if (index < 0 || index >= GetItemCount()) return -1;
  const int previous = m_nFirstVisibleTab;
  m_nFirstVisibleTab = index;
  return previous;
}

int KcViewTabs::GetCtrlFromID(UINT id) const {
  for (INT_PTR i = 0; i < m_pEntries->GetSize(); ++i)
    if (m_pEntries->GetAt(i)->id == id) return static_cast<int>(i);
  return -1;
}

int KcViewTabs::PointToCtrl(CPoint point) const {
  const int first = GetFirstTabOffset();
  for (INT_PTR i = 0; i < m_pEntries->GetSize(); ++i) {
    const KcViewTabCtrl* entry = m_pEntries->GetAt(i);
    if (!entry->Has(KcViewTabCtrl::Visible)) continue;
    // Layout skips tabs before the first visible one, so their rectangles are left from an earlier
    // pass and could still match the point.
    if (entry->IsTab() && static_cast<int>(i) - first < m_nFirstVisibleTab) continue;
    if (::PtInRect(&entry->rect, point)) return static_cast<int>(i);
  }
  return -1;
}

int KcViewTabs::CtrlToRect(int entry, RECT* rect) const {
  if (entry < 0 || entry >= m_pEntries->GetSize() || rect == nullptr) return 0;
  *rect = m_pEntries->GetAt(entry)->rect;
  return 1;
}

// ----------------------------------------------------------------- layout

void KcViewTabs::AppendButton(UINT id, int image, bool visible) {
  auto* button = new KcViewTabCtrl;
  button->kind = 0;
  button->id = id;
  // For a button, data is its column in the button bitmap.
  button->data = image;
  if (!visible) button->flags &= ~KcViewTabCtrl::Visible;
  m_pEntries->Add(button);
}

void KcViewTabs::CreateScrollButtons(DWORD style) {
  if ((style & (VTABS_SCROLLBUTTONS | VTABS_FIRSTLAST)) == 0) return;
  // With automatic scrolling the buttons start hidden, and RecalcLayout shows them once the tabs
  // don't fit.
  const bool visible = (style & VTABS_AUTOSCROLL) == 0;
  // Buttons go before any tab that was added before the window was made.
  CArray<KcViewTabCtrl*, KcViewTabCtrl*> tabs;
  // Only pointers are copied, so emptying the array frees no tab.
  tabs.Append(*m_pEntries);
  m_pEntries->RemoveAll();
  if ((style & VTABS_FIRSTLAST) != 0) AppendButton(ID_VIEWTAB_FIRST, 0, visible);
  AppendButton(ID_VIEWTAB_PREVIOUS, 1, visible);
  AppendButton(ID_VIEWTAB_NEXT, 2, visible);
  if ((style & VTABS_FIRSTLAST) != 0) AppendButton(ID_VIEWTAB_LAST, 3, visible);
  m_pEntries->Append(tabs);
}

int KcViewTabs::CalcTabLengths(CArray<int, int>& lengths) const {
  lengths.RemoveAll();
  CDC ic;
  if (!ic.CreateIC("DISPLAY", nullptr, nullptr, nullptr)) return -1;
  CFont* old = nullptr;
  // The total counts a joint before the first tab and one after each: tabs of 40 and 50 need 90
  // plus three joints.
  int total = kJoint;
  for (INT_PTR i = GetFirstTabOffset(); i < m_pEntries->GetSize(); ++i) {
    const KcViewTabCtrl* tab = m_pEntries->GetAt(i);
    // Selecting a tab changes its length, so lengths are measured afresh for each layout.
    CFont& font = tab->Has(KcViewTabCtrl::Selected) ? const_cast<CFont&>(m_fontBold)
                                                    : const_cast<CFont&>(m_fontNormal);
    if (font.GetSafeHandle() != nullptr) {
      CFont* previous = ic.SelectObject(&font);
      // Just the first font replaced is kept, since that is the one the context must get back at
      // the end.
      if (old == nullptr) old = previous;
    }
    const int length = ic.GetTextExtent(tab->text).cx + kTabPadding;
    lengths.Add(length);
    total += length + kJoint;
  }
  if (old != nullptr) ic.SelectObject(old);
  return total;
}

int KcViewTabs::CalcFirstVisibleTab(int room, const CArray<int, int>& lengths) {
  const int count = static_cast<int>(lengths.GetSize());
  // Walks back from the last tab to find the earliest start that still shows the strip's end. With
  // joints of, say, 10, room for 210 and three tabs of 80, 190 is left at first, then 100, then
  // 10; tab 0 no longer fits, so the answer is 1.
  int left = room - 2 * kJoint;
  for (int i = count - 1; i >= 0; --i) {
    if (left - lengths[i] > 0) {
      left -= lengths[i] + kJoint;
      if (left > 0) continue;
    }
    // Gives the last tab even if it is too long to fit by itself.
    return std::min(i + 1, count - 1);
  }
  return 0;
}

void KcViewTabs::SetButtonsVisible(bool visible) {
  for (INT_PTR i = 0; i < m_pEntries->GetSize(); ++i) {
    KcViewTabCtrl* entry = m_pEntries->GetAt(i);
    // Tabs keep their own visible flag.
    if (entry->IsTab()) continue;
    if (visible)
      entry->flags |= KcViewTabCtrl::Visible;
    else
      entry->flags &= ~KcViewTabCtrl::Visible;
  }
}

void KcViewTabs::UpdateButtonRects(DWORD style, CRect& rect) {
  const bool horizontal = (style & (VTABS_LEFT | VTABS_RIGHT)) == 0;
  const bool atEnd = (style & VTABS_BUTTONSATEND) != 0;
  const int buttons = GetFirstTabOffset();
  // Each visible button cuts its square off the caller's rectangle, and what remains is the room
  // for the tabs. At the far end the buttons are placed from the last to the first, so they still
  // read in array order.
  for (int n = 0; n < buttons; ++n) {
    KcViewTabCtrl* button = m_pEntries->GetAt(atEnd ? buttons - 1 - n : n);
    if (!button->Has(KcViewTabCtrl::Visible)) continue;
    if (horizontal) {
      const int x = atEnd ? rect.right - kStripWidth : rect.left;
      ::SetRect(&button->rect, x, 0, x + kStripWidth, kStripWidth);
      if (atEnd) rect.right -= kStripWidth; else rect.left += kStripWidth;
    } else {
      const int y = atEnd ? rect.bottom - kStripWidth : rect.top;
      ::SetRect(&button->rect, 0, y, kStripWidth, y + kStripWidth);
      if (atEnd) rect.bottom -= kStripWidth; else rect.top += kStripWidth;
    }
  }
}

BOOL KcViewTabs::UpdateTabRects(DWORD style, CRect rect, BOOL adjust) {
  CArray<int, int> lengths;
  const int total = CalcTabLengths(lengths);
  if (total < 0) {
    ::OutputDebugString("KcViewTabs: no information context of the display; tabs not laid out\n");
    return FALSE;
  }
  const bool horizontal = (style & (VTABS_LEFT | VTABS_RIGHT)) == 0;
  int p = horizontal ? rect.left : rect.top;
  const int room = horizontal ? rect.Width() : rect.Height();
  if ((style & VTABS_AUTOSCROLL) != 0) {
    // When all tabs fit, scrolling is undone. Otherwise the first tab is only ever moved back, to
    // fill room that would stay empty after the last tab, and never forward.
    if (room >= total) {
      m_nFirstVisibleTab = 0;
    } else if (adjust) {
      const int first = CalcFirstVisibleTab(room, lengths);
      if (first < m_nFirstVisibleTab) m_nFirstVisibleTab = first;
    }
  }
  const int offset = GetFirstTabOffset();
  // The lengths start at the first tab, so i is an item index and needs the offset to reach its
  // array entry.
  for (int i = m_nFirstVisibleTab; i < lengths.GetSize(); ++i) {
    KcViewTabCtrl* tab = m_pEntries->GetAt(offset + i);
    if (!tab->Has(KcViewTabCtrl::Visible)) continue;
    // Leaves the gap that OnPaint fills with a joint.
    p += kJoint;
    if (horizontal)
      ::SetRect(&tab->rect, p, 0, p + lengths[i], kStripWidth);
    else
      ::SetRect(&tab->rect, 0, p, kStripWidth, p + lengths[i]);
    p += lengths[i];
  }
  return room >= total;
}

void KcViewTabs::RecalcLayout(DWORD style) {
  CRect client;
  GetClientRect(&client);
  if ((style & VTABS_AUTOSCROLL) != 0) {
    // First tries the whole strip without buttons. FALSE keeps the first visible tab untouched, as
    // this width isn't final if the buttons are needed. A single tab never gets buttons, since
    // there is nothing to page to.
    if (UpdateTabRects(style, client, FALSE) || GetTabCount() < 2) {
      SetButtonsVisible(false);
      return;
    }
  }
  SetButtonsVisible(true);
  // The order matters: this shrinks the client rectangle, and the tabs are then laid out in the
  // rest.
  UpdateButtonRects(style, client);
  UpdateTabRects(style, client, TRUE);
}

BOOL KcViewTabs::ScrollIntoView(int index) {
  const int offset = GetFirstTabOffset();
  if (offset == 0 || index < 0 || index >= GetItemCount() || m_hWnd == nullptr) return FALSE;
  CRect client;
  GetClientRect(&client);
  const bool horizontal = IsHorizontal();
  auto inView = [&]() {
    // The first visible tab counts as in view even when it is longer than the strip; scrolling
    // further couldn't show more of it.
    if (index == m_nFirstVisibleTab) return true;
    if (index < m_nFirstVisibleTab) return false;
    const RECT& r = m_pEntries->GetAt(offset + index)->rect;
    return horizontal ? r.right <= client.right : r.bottom <= client.bottom;
  };
  if (inView()) return FALSE;
  const DWORD style = GetStyle();
  // The stored rectangles may predate a change of selection or text, so they are renewed before
  // scrolling is decided.
  RecalcLayout(style);
  if (index < m_nFirstVisibleTab) {
    m_nFirstVisibleTab = index;
    RecalcLayout(style);
  } else {
    // Tabs differ in length, so the strip moves one tab at a time and is laid out again before
    // each test.
    while (!inView() && m_nFirstVisibleTab < index) {
      ++m_nFirstVisibleTab;
      RecalcLayout(style);
    }
  }
  Invalidate();
  return TRUE;
}

// ----------------------------------------------------------------- window

int KcViewTabs::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  const DWORD style = lpcs->style;
  CreateScrollButtons(style);
  LOGFONT font{};
  if (CFont* ui = KcUtils::GetDefaultUIFont(); ui != nullptr) ui->GetLogFont(&font);
  if (const Orientation* o = OrientationOf(style); o != nullptr) {
    font.lfHeight = o->fontHeight;
    if (o->angle >= 0) font.lfEscapement = font.lfOrientation = o->angle;
    LoadChainBitmap(m_bmpTabs, o->tabBitmap);
    LoadChainBitmap(m_bmpButtons, o->buttonBitmap);
  }
  // Width 0 lets the font mapper choose one that suits the height. The two fonts differ in weight
  // alone.
  font.lfWidth = 0;
  font.lfWeight = FW_NORMAL;
  m_fontNormal.CreateFontIndirect(&font);
  font.lfWeight = FW_BOLD;
  m_fontBold.CreateFontIndirect(&font);
  return 0;
}

void KcViewTabs::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // An empty client area, as when minimized, keeps the old layout.
  if (cx != 0 || cy != 0) RecalcLayout(GetStyle());
}

void KcViewTabs::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  const DWORD style = GetStyle();
  const Orientation* orientation = OrientationOf(style);
  const bool horizontal = IsHorizontal();

  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* oldBitmap = memory.SelectObject(&m_bmpTabs);
  CFont* oldFont = dc.SelectObject(&m_fontNormal);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetTextAlign(TA_CENTER);

  int lastVisible = -1;
  // The last visible entry gets the closing piece and marks where the edge line starts; it is a
  // button if no tab is visible.
  for (INT_PTR i = 0; i < m_pEntries->GetSize(); ++i)
    if (m_pEntries->GetAt(i)->Has(KcViewTabCtrl::Visible)) lastVisible = static_cast<int>(i);

  const int offset = GetFirstTabOffset();
  bool firstDrawn = true;
  bool previousSelected = false;
  for (int i = offset + m_nFirstVisibleTab; i < m_pEntries->GetSize(); ++i) {
    const KcViewTabCtrl* tab = m_pEntries->GetAt(i);
    if (!tab->Has(KcViewTabCtrl::Visible)) continue;
    const bool selected = tab->Has(KcViewTabCtrl::Selected);
    // The piece before a tab depends on that tab and the one before it. For tabs A, B, C with B
    // selected: FirstPlain, JointBeforeSelected, JointAfterSelected, and LastPlain after C.
    int lead;
    if (firstDrawn)
      lead = selected ? FirstSelected : FirstPlain;
    else
      lead = selected ? JointBeforeSelected : (previousSelected ? JointAfterSelected : JointPlain);
    firstDrawn = false;
    previousSelected = selected;
    const CRect r(tab->rect);
    dc.SelectObject(selected ? &m_fontBold : &m_fontNormal);
    const CSize text = dc.GetTextExtent(tab->text);
    if (horizontal) {
      dc.BitBlt(r.left - kJoint, r.top, kJoint, kStripWidth, &memory, lead * kJoint, 0, SRCCOPY);
      // The body repeats a slice two pixels wide, taken from column 9 of the same piece. The
      // minimum trims the last slice, so a tab 41 wide gets twenty slices of 2 and one of 1.
      for (int x = r.left; x < r.right; x += 2)
        dc.BitBlt(x, r.top, std::min(2, r.right - x), kStripWidth, &memory, lead * kJoint + 9, 0,
                  SRCCOPY);
      if (i == lastVisible)
        dc.BitBlt(r.right, r.top, kJoint, kStripWidth, &memory,
                  (selected ? LastSelected : LastPlain) * kJoint, 0, SRCCOPY);
      const CRect clip(r.left, r.top + 2, r.right, r.bottom - 2);
      // Centres the text between the 2-pixel margins: a tab 20 high with text 13 high gives (18 -
      // 13 - 2) / 2 + 1 = 2.
      const int y = (r.bottom - 2 - text.cy - (r.top + 2)) / 2 + 1;
      dc.ExtTextOut((r.left + r.right) / 2, y, ETO_CLIPPED, &clip, tab->text, nullptr);
    } else {
      dc.BitBlt(r.left, r.top - kJoint, kStripWidth, kJoint, &memory, lead * kStripWidth, 0,
                SRCCOPY);
      for (int y = r.top; y < r.bottom; y += 2)
        dc.BitBlt(r.left, y, kStripWidth, std::min(2, r.bottom - y), &memory, lead * kStripWidth,
                  9, SRCCOPY);
      if (i == lastVisible)
        dc.BitBlt(r.left, r.bottom, kStripWidth, kJoint, &memory,
                  (selected ? LastSelected : LastPlain) * kStripWidth, 0, SRCCOPY);
      const CRect clip(r.left, r.top, r.right - 2, r.bottom);
      // The text is turned, so its top faces the left edge on a left strip and the right edge on a
      // right one; the reference point lies on that side.
      const int x = (style & VTABS_LEFT) != 0 ? r.left : r.right - 1;
      dc.ExtTextOut(x, (r.top + r.bottom) / 2, ETO_CLIPPED, &clip, tab->text, nullptr);
    }
  }

  // The strip's edge goes on from the last entry to the end of the window.
  if (lastVisible >= 0) {
    const KcViewTabCtrl* last = m_pEntries->GetAt(lastVisible);
    // After a tab the closing piece already covers one joint, while a button has none.
    const int beyond = last->IsTab() ? kJoint : 0;
    CPen* oldPen = static_cast<CPen*>(dc.SelectStockObject(BLACK_PEN));
    if (horizontal) {
      const int y = (style & VTABS_TOP) != 0 ? last->rect.bottom - 1 : 0;
      const int from = last->rect.right + beyond;
      if (client.Width() + 1 > from) {
        // LineTo leaves out its end point, hence one past the width.
        dc.MoveTo(from, y);
        dc.LineTo(client.Width() + 1, y);
      }
    } else {
      const int x = (style & VTABS_LEFT) != 0 ? last->rect.right - 1 : 0;
      const int from = last->rect.bottom + beyond;
      if (client.Height() + 1 > from) {
        dc.MoveTo(x, from);
        dc.LineTo(x, client.Height() + 1);
      }
    }
    dc.SelectObject(oldPen);
  }

  // Buttons are painted after the tabs, so they cover a tab that runs into them at the far end.
  memory.SelectObject(&m_bmpButtons);
  const int rowOffset = orientation != nullptr ? orientation->pressedRowOffset : 0;
  for (int i = 0; i < offset; ++i) {
    const KcViewTabCtrl* button = m_pEntries->GetAt(i);
    if (!button->Has(KcViewTabCtrl::Visible)) continue;
    const int row = rowOffset + (button->Has(KcViewTabCtrl::Selected) ? 2 : 0);
    dc.BitBlt(button->rect.left, button->rect.top, kStripWidth, kStripWidth, &memory,
              button->data * kStripWidth, row * kStripWidth, SRCCOPY);
  }
  // The bitmap and font outlive these contexts and must not stay selected in them.
  memory.SelectObject(oldBitmap);
  dc.SelectObject(oldFont);
}

// ------------------------------------------------------------------ mouse

void KcViewTabs::SelectAndNotify(int entry) {
  const KcViewTabCtrl* tab = GetEntry(entry);
  // A click on the tab already selected sends no notice.
  if (tab == nullptr || !tab->IsTab() || !tab->Has(KcViewTabCtrl::Enabled) ||
      tab->Has(KcViewTabCtrl::Selected))
    return;
  // Selected before the notice goes out, because the receiver reads GetCurSel to learn the new
  // tab.
  SetCurSel(entry - GetFirstTabOffset());
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  NMHDR header{};
  header.hwndFrom = m_hWnd;
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  header.code = static_cast<UINT>(TCN_SELCHANGE);
  parent->SendMessage(WM_NOTIFY, MAKEWPARAM(GetDlgCtrlID(), VTABS_SELCHANGE_HIWORD),
                      reinterpret_cast<LPARAM>(&header));
}

void KcViewTabs::OnLButtonDown(UINT flags, CPoint point) {
  m_nPressed = -1;
  const int hit = PointToCtrl(point);
  KcViewTabCtrl* entry = hit >= 0 ? m_pEntries->GetAt(hit) : nullptr;
  // Buttons act on release and tabs on press. For a button the Selected flag means pressed, and
  // the capture makes sure the release arrives even outside the strip.
  if (entry != nullptr && !entry->IsTab() && entry->Has(KcViewTabCtrl::Enabled)) {
    m_nPressed = hit;
    entry->flags |= KcViewTabCtrl::Selected;
    RedrawWindow(&entry->rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    SetCapture();
    m_bTracking = true;
  } else if (entry != nullptr) {
    SelectAndNotify(hit);
  }
  CWnd::OnLButtonDown(flags, point);
}

void KcViewTabs::OnMouseMove(UINT flags, CPoint point) {
  if (m_bTracking && m_nPressed >= 0) {
    KcViewTabCtrl* button = m_pEntries->GetAt(m_nPressed);
    const bool over = ::PtInRect(&button->rect, point) != FALSE;
    // The button pops up while the pointer is off it and goes down again on return, with a redraw
    // only on a change.
    if (over != button->Has(KcViewTabCtrl::Selected)) {
      button->flags ^= KcViewTabCtrl::Selected;
      RedrawWindow(&button->rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
  }
  CWnd::OnMouseMove(flags, point);
}

void KcViewTabs::EndTracking() {
  m_bTracking = false;
  // m_nPressed is left set, as OnLButtonUp still needs it after this call.
  if (m_nPressed < 0 || m_nPressed >= m_pEntries->GetSize()) return;
  KcViewTabCtrl* button = m_pEntries->GetAt(m_nPressed);
  button->flags &= ~KcViewTabCtrl::Selected;
  RedrawWindow(&button->rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void KcViewTabs::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bTracking) {
    ::ReleaseCapture();
    EndTracking();
    if (m_nPressed >= 0 && m_nPressed < m_pEntries->GetSize()) {
      const KcViewTabCtrl* button = m_pEntries->GetAt(m_nPressed);
      // Letting go outside the button cancels the command.
      if (::PtInRect(&button->rect, point)) {
        // Copied first, so the button isn't read again after the parent's handler has run.
        const UINT id = button->id;
        CWnd* parent = GetParent();
        // The parent is asked first; if it doesn't handle the command, it goes to this strip's own
        // paging handlers.
        if (parent == nullptr || !parent->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr))
          OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
      }
    }
  }
  CWnd::OnLButtonUp(flags, point);
}

void KcViewTabs::OnLButtonDblClk(UINT flags, CPoint point) {
  // Windows sends a double click in place of the second press, so it is treated as a full click
  // and two quick clicks page twice. The real release that follows finds no tracking and does
  // nothing more.
  OnLButtonDown(flags, point);
  OnLButtonUp(flags, point);
}

void KcViewTabs::OnKillFocus(CWnd* newWnd) {
  // Losing the focus ends a press without sending its command.
  if (m_bTracking) {
    ::ReleaseCapture();
    EndTracking();
  }
  CWnd::OnKillFocus(newWnd);
}

void KcViewTabs::OnRButtonDown(UINT flags, CPoint point) { CWnd::OnRButtonDown(flags, point); }

void KcViewTabs::OnRButtonUp(UINT, CPoint point) {
  // The tab under the pointer is selected first, so the parent acts on the right one. A miss gives
  // -1, which SelectAndNotify ignores.
  SelectAndNotify(PointToCtrl(point));
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  CPoint at = point;
  // The parent gets the point in its own client coordinates.
  MapWindowPoints(parent, &at, 1);
  parent->SendMessage(WM_POSTACTION, WM_RBUTTONUP, MAKELPARAM(at.x, at.y));
}

// ----------------------------------------------------------------- paging

void KcViewTabs::Page(int newFirst) {
  if (newFirst == m_nFirstVisibleTab) return;
  m_nFirstVisibleTab = newFirst;
  // With automatic scrolling the layout may move the first tab back again, so the strip can end up
  // at an earlier tab than asked for.
  RecalcLayout(GetStyle());
  Invalidate();
  UpdateWindow();
}

void KcViewTabs::OnFirstViewTab() {
  if (m_nFirstVisibleTab != 0) Page(0);
}

void KcViewTabs::OnPreviousViewTab() {
  if (m_nFirstVisibleTab > 0) Page(m_nFirstVisibleTab - 1);
}

void KcViewTabs::OnNextViewTab() {
  // With five visible tabs the first one in view goes no further than index 4.
  if (m_nFirstVisibleTab < GetVisibleTabCount() - 1) Page(m_nFirstVisibleTab + 1);
}

void KcViewTabs::OnLastViewTab() {
  // Without visible tabs this is -1 and nothing happens. With automatic scrolling, the layout then
  // moves back from the last tab to show as many as fit.
  const int last = GetVisibleTabCount() - 1;
  if (last >= 0 && m_nFirstVisibleTab != last) Page(last);
}
