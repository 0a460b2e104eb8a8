/*
 * Drops a list of number formats under or above an owner window and returns the chosen text, or an
 * empty string. DropDown builds the popup and runs a modal loop that offers messages to
 * FilterMessage first, because the popup is shown without activation and keys go to another
 * window. Every way of closing the list goes through End, whose message makes OnEnd store the
 * index and clear m_running, on which the loop stops. Only then does DropDown destroy the popup,
 * so handlers inside it never delete their own window.
 */
#include "client/korbench/propsheet/number_format_drop_list.h"

#include <algorithm>

#include "client/korbench/design/number_format_dlg.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/modal_loop.h"
#include "platform/user/painting.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace number_format_drop_list {

// Non-client presses count as well, so pressing a title bar or border also closes the list.
bool IsMouseDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_LBUTTONDBLCLK;
}

}  // namespace number_format_drop_list
}  // namespace

// ============================================================= the list box

void CNumberFormatDropList::CDropListBox::SyncScrollBar(CScrollBar& bar) {
  // Runs after every action that may scroll the list; the remembered top index saves redrawing the
  // bar when nothing moved.
  const int top = GetTopIndex();
  if (top == m_lastTop) return;
  m_lastTop = top;
  if (bar.GetSafeHwnd() != nullptr) bar.SetScrollPos(top);
}

// ========================================================= the drop window

BEGIN_MESSAGE_MAP(CNumberFormatDropList::CDropWnd, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_VSCROLL()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

bool CNumberFormatDropList::CDropWnd::CreateDrop(CPoint at, int ownerTop, const CStringArray& entries) {
  LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
  // The height of 100 is provisional: the real one depends on the item height, known only once the
  // list exists and has its font.
  if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, className, "", WS_POPUP | WS_BORDER,
                CRect(at.x, at.y, at.x + kWidth, at.y + 100), m_owner, 0))
    return false;
  if (!m_bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollBarId) ||
      !m_list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 0, 0), this, kListId))
    return false;
  // Set before the item height is measured below, as the font determines it.
  if (CFont* font = KcUtils::GetDefaultUIFont()) {
    SetFont(font);
    m_list.SetFont(font);
  }
  for (int index = 0; index < entries.GetSize(); ++index) m_list.AddString(entries[index]);
  // Ten entries below the owner when more than nine fit there, else above
  // it as many as fit.
  const int itemHeight = std::max(1, m_list.GetItemHeight(0));
  const int frame = 2;
  const int screenBottom = ::GetSystemMetrics(SM_CYSCREEN);
  const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
  CRect place(at.x, at.y, at.x + kWidth, at.y + kShownItems * itemHeight + frame);
  // With items 13 pixels high, 120 pixels of room give 120 / 13 = 9 and the list goes above; 130
  // give 10 and it stays below. Above, ten items need 10 * 13 + 2 = 132 pixels: an owner top at
  // 300 puts the list's top at 168, while one at 100 cuts the height to 100.
  const int roomBelow = screenBottom - at.y;
  if (roomBelow / itemHeight <= 9 || roomBelow < barHeight) {
    const int height = std::min(kShownItems * itemHeight + frame, std::max(ownerTop, barHeight));
    place.bottom = ownerTop;
    place.top = std::max(0, ownerTop - height);
  }
  MoveWindow(&place);
  UpdateScrollRange();
  // Shows the popup without activating it, so the owner's window keeps the focus and its active
  // look.
  ShowWindow(SW_SHOWNA);
  return true;
}

// Divides the client area: for 200 by 150 and a bar width of 17, the grip takes (183, 133) to
// (200, 150), the bar the strip above it, and the list the 183 pixels on the left at full height.
// The handle checks matter because WM_SIZE can arrive before the children exist.
void CNumberFormatDropList::CDropWnd::Layout(int cx, int cy) {
  const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
  m_gripRect.SetRect(cx - bar, std::max(0, cy - bar), cx, cy);
  m_barRect.SetRect(cx - bar, 0, cx, std::max(0, cy - bar));
  m_listRect.SetRect(0, 0, std::max(0, cx - bar), cy);
  if (m_bar.GetSafeHwnd() != nullptr) m_bar.MoveWindow(&m_barRect);
  if (m_list.GetSafeHwnd() != nullptr) m_list.MoveWindow(&m_listRect);
  UpdateScrollRange();
}

// Gives the bar the item range with the visible count as its page. For 15 entries with 10 visible,
// nMax is 14 and the furthest position 14 - 10 + 1 = 5, which matches the limit in OnVScroll.
void CNumberFormatDropList::CDropWnd::UpdateScrollRange() {
  if (m_list.GetSafeHwnd() == nullptr || m_bar.GetSafeHwnd() == nullptr) return;
  const int itemHeight = std::max(1, m_list.GetItemHeight(0));
  const int visible = std::max(1, m_listRect.Height() / itemHeight);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = std::max(0, m_list.GetCount() - 1);
  info.nPage = static_cast<UINT>(visible);
  info.nPos = m_list.GetTopIndex();
  m_bar.SetScrollInfo(&info);
  m_bar.EnableScrollBar(m_list.GetCount() > visible ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void CNumberFormatDropList::CDropWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout(cx, cy);
}

// Draws only the corner grip; the list and the bar are child windows that cover the rest and paint
// themselves.
void CNumberFormatDropList::CDropWnd::OnPaint() {
  CPaintDC dc(this);
  CRect grip = m_gripRect;
  dc.FillSolidRect(&grip, ::GetSysColor(COLOR_BTNFACE));
  ::DrawFrameControl(dc.GetSafeHdc(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

// Turns the bar's codes into a new top index. With 15 entries and a page of 10, paging down from 3
// gives 13, which is clamped to 5.
void CNumberFormatDropList::CDropWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  const int itemHeight = std::max(1, m_list.GetItemHeight(0));
  const int page = std::max(1, m_listRect.Height() / itemHeight);
  const int last = std::max(0, m_list.GetCount() - page);
  int top = m_list.GetTopIndex();
  switch (nSBCode) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = static_cast<int>(nPos); break;
    default: return;
  }
  // The list is scrolled first, since SyncScrollBar reads the top index back from it to move the
  // bar.
  m_list.SetTopIndex(std::clamp(top, 0, last));
  m_list.SyncScrollBar(m_bar);
}

void CNumberFormatDropList::CDropWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_resizing) {
    CWnd::OnMouseMove(nFlags, point);
    return;
  }
  // Works in screen coordinates, which stay comparable with the window rectangle while the window
  // changes size.
  CPoint screen = point;
  ClientToScreen(&screen);
  CRect place;
  GetWindowRect(&place);
  // The minimum of two scroll bar widths and heights keeps the grip reachable and leaves room for
  // the list.
  place.right = std::max(place.left + ::GetSystemMetrics(SM_CXVSCROLL) * 2, screen.x + m_grabOffset.cx);
  place.bottom = std::max(place.top + ::GetSystemMetrics(SM_CYHSCROLL) * 2, screen.y + m_grabOffset.cy);
  MoveWindow(&place);
}

void CNumberFormatDropList::CDropWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!m_gripRect.PtInRect(point)) {
    CWnd::OnLButtonDown(nFlags, point);
    return;
  }
  CRect place;
  GetWindowRect(&place);
  CPoint screen = point;
  ClientToScreen(&screen);
  // Remembers how far the press was from the bottom right corner, so the corner does not jump to
  // the cursor: with the right edge at 500 and a press at 490 the offset is 10, and a move to 520
  // puts the edge at 530.
  m_grabOffset = CSize(place.right - screen.x, place.bottom - screen.y);
  m_resizing = true;
  // Capture keeps the moves and the release coming here when the cursor leaves the window.
  SetCapture();
}

void CNumberFormatDropList::CDropWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_resizing) {
    m_resizing = false;
    ::ReleaseCapture();
    return;
  }
  CWnd::OnLButtonUp(nFlags, point);
}

void CNumberFormatDropList::CDropWnd::OnActivateApp(BOOL bActive, DWORD) {
  // Switching to another application closes the list without a choice.
  if (!bActive) m_owner->End(-1);
}

BOOL CNumberFormatDropList::CDropWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A choice made in the list by the keyboard or a program.
  if (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_SELCHANGE) {
    m_owner->End(m_list.GetCurSel());
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// Sees messages before they are dispatched; true means the message is used up and goes no further.
bool CNumberFormatDropList::CDropWnd::FilterMessage(MSG& msg) {
  const HWND own = GetSafeHwnd();
  const bool ours = msg.hwnd == own || ::IsChild(own, msg.hwnd);
  // A press outside closes the list and is swallowed, so it does not also act on whatever lies
  // under the cursor.
  if (number_format_drop_list::IsMouseDown(msg.message) && !ours) {
    m_owner->End(-1);
    return true;
  }
  // Takes key presses whichever window they were meant for. Keys without a meaning here are
  // swallowed too, so nothing is typed into the owner while the list is open.
  if (msg.message == WM_KEYDOWN) {
    const int count = m_list.GetCount();
    int selected = m_list.GetCurSel();
    switch (msg.wParam) {
      case VK_ESCAPE: m_owner->End(-1); return true;
      // With nothing highlighted the index is -1, so Return then closes without a choice.
      case VK_RETURN: m_owner->End(selected); return true;
      case VK_UP: selected = std::max(0, selected - 1); break;
      case VK_DOWN: selected = std::min(count - 1, selected + 1); break;
      default: return true;
    }
    // SetCurSel may scroll the entry into view, so the bar is brought in line afterwards.
    m_list.SetCurSel(selected);
    m_list.SyncScrollBar(m_bar);
    return true;
  }
  // Messages for the scroll bar and the drop window itself are dispatched normally, which is how
  // scrolling and the resizing grip work.
  if (msg.hwnd != m_list.GetSafeHwnd()) return false;
  const CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
  const int itemHeight = std::max(1, m_list.GetItemHeight(0));
  // With the top index at 4 and items 13 pixels high, y = 30 gives 4 + 30 / 13 = 6.
  const int under = m_list.GetTopIndex() + point.y / itemHeight;
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
      // The entry under the mouse is the selected one; nothing is chosen
      // before the button is released.
      if (point.y >= 0 && under < m_list.GetCount() && under != m_list.GetCurSel()) m_list.SetCurSel(under);
      m_list.SyncScrollBar(m_bar);
      return true;
    case WM_LBUTTONUP:
      m_owner->End(m_list.GetCurSel());
      return true;
    case WM_MOUSEWHEEL: {
      // Only the wheel's direction counts, three entries for each message. The list box itself
      // stops at its last page, so only the lower bound is clamped.
      const int step = GET_WHEEL_DELTA_WPARAM(msg.wParam) > 0 ? -3 : 3;
      m_list.SetTopIndex(std::max(0, m_list.GetTopIndex() + step));
      m_list.SyncScrollBar(m_bar);
      return true;
    }
    default:
      return false;
  }
}

// =========================================================== the drop list

BEGIN_MESSAGE_MAP(CNumberFormatDropList, CWnd)
ON_MESSAGE(CNumberFormatDropList::kEndMessage, OnEnd)
END_MESSAGE_MAP()

CNumberFormatDropList::~CNumberFormatDropList() {
  // Covers a popup still present when the object goes away; DropDown normally removes it. The
  // window is destroyed before its C++ object is deleted.
  if (m_drop != nullptr) {
    if (m_drop->GetSafeHwnd() != nullptr) m_drop->DestroyWindow();
    delete m_drop;
  }
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CNumberFormatDropList::GetEntries(CStringArray& entries) {
  entries.RemoveAll();
  KcNumberFormatDlg::GetDropListTemplates(entries);
  // The extra entry comes last, and choosing it returns its text just as a format would.
  entries.Add(LoadStudioString(IDS_NUMBER_FORMAT_MORE_FORMATS));
}

void CNumberFormatDropList::End(int index) {
  // SendMessage returns only after OnEnd has run, so m_index and m_running are already set when
  // the caller continues.
  if (GetSafeHwnd() != nullptr) SendMessage(kEndMessage, static_cast<WPARAM>(index), 0);
}

LRESULT CNumberFormatDropList::OnEnd(WPARAM wParam, LPARAM) {
  // Going through INT_PTR restores the sign, so -1 for no choice survives the trip as a WPARAM.
  m_index = static_cast<int>(static_cast<INT_PTR>(wParam));
  m_running = false;
  return 0;
}

CString CNumberFormatDropList::DropDown(CWnd* owner) {
  // Cleared first, so that the early returns below do not hand out the previous call's choice.
  m_chosen.Empty();
  m_index = -1;
  if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return m_chosen;
  // A hidden window of no size that receives kEndMessage. It is made once and kept for later
  // calls, while the popup is built anew.
  if (GetSafeHwnd() == nullptr &&
      !CreateEx(0, AfxRegisterWndClass(CS_BYTEALIGNCLIENT | CS_DBLCLKS), "", WS_POPUP, CRect(0, 0, 0, 0), owner, 0))
    return m_chosen;
  GetEntries(m_entries);
  if (!m_shown) {
    CRect ownerRect;
    owner->GetWindowRect(&ownerRect);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Opens at the cursor if it is within the owner's width, else at the left edge: for an owner
    // from 100 to 300, a cursor at 250 gives 250 and one at 400 gives 100.
    const int x = cursor.x >= ownerRect.left && cursor.x < ownerRect.right ? cursor.x : ownerRect.left;
    m_drop = new CDropWnd(this);
    if (!m_drop->CreateDrop(CPoint(x, ownerRect.bottom), ownerRect.top, m_entries)) {
      delete m_drop;
      m_drop = nullptr;
      return m_chosen;
    }
    m_shown = true;
  }
  // Must be set before the loop starts, because `ended` would otherwise stop it at once.
  m_running = true;
  korvane::ModalLoop loop;
  loop.window = m_drop->GetSafeHwnd();
  loop.ended = [this] { return !m_running; };
  loop.pretranslate = [this](MSG& msg) { return m_drop != nullptr && m_drop->FilterMessage(msg); };
  // With nobody to choose (a headless run without a script), no choice.
  loop.answer = [this](int) {
    End(-1);
    return true;
  };
  korvane::RunModalLoop(loop);
  m_running = false;
  // The list box was made without LBS_SORT, so its indexes are those of m_entries. The range test
  // leaves the result empty for -1.
  if (m_index >= 0 && m_index < m_entries.GetSize()) m_chosen = m_entries[m_index];
  m_drop->ShowWindow(SW_HIDE);
  m_drop->DestroyWindow();
  delete m_drop;
  // The null pointer and the cleared flag make the next call build a new popup, and keep the
  // destructor from deleting this one again.
  m_drop = nullptr;
  m_shown = false;
  return m_chosen;
}
