/*
 * Draws a row of mode buttons and turns a press into a mode change and a command. Layout happens
 * while painting: DoDraw computes the rectangles, and hit testing reads what the last paint left.
 * A press is tracked from button down to button up, and meanwhile the setters used by the idle
 * update do nothing. The row owns its button objects, and its array may hold null gaps, which the
 * loops skip.
 */
#include "winext/bars/mode_buttons.h"

#include <algorithm>

#include "gpk/objects/font.h"
#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/lists.h"
#include "platform/afx/window_dcs.h"
#include "resources/sharedres/winext_views.h"
#include "winext/views/resource_bitmap.h"
#include "winext/views/view_tabs.h"

IMPLEMENT_DYNAMIC(KcModeButtons, CWnd)

BEGIN_MESSAGE_MAP(KcModeButtons, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KILLFOCUS()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

KcModeButtons::KcModeButtons() {
  // Both fonts come from one description and differ only in weight. The negative height asks for
  // characters 11 units high, not counting internal leading.
  LOGFONT font{};
  GetSansSerifTrueTypeFont(&font);
  font.lfEscapement = font.lfOrientation = 0;
  font.lfItalic = font.lfStrikeOut = FALSE;
  font.lfWeight = FW_NORMAL;
  font.lfHeight = -11;
  font.lfWidth = 0;
  m_fontNormal.CreateFontIndirect(&font);
  font.lfWeight = FW_BOLD;
  m_fontBold.CreateFontIndirect(&font);
  LoadChainBitmap(m_bmpFaces, IDB_MODE_BUTTON_FACES);
}

// The array is emptied before the window goes, so messages sent during DestroyWindow find no
// deleted buttons.
KcModeButtons::~KcModeButtons() {
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) delete m_buttons[i];
  m_buttons.RemoveAll();
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL KcModeButtons::GetSansSerifTrueTypeFont(LOGFONT* font) {
  KcFont::GetDefaultSansSerifFont()->GetLogFont(font);
  return TRUE;
}

// Each copy is allocated here and belongs to whoever empties the list. Returning 1 keeps the
// enumeration going.
int CALLBACK KcModeButtons::AddFontCallback(const LOGFONT* font, const TEXTMETRIC*, DWORD type,
                                            LPARAM lParam) {
  if ((type & TRUETYPE_FONTTYPE) != 0 && lParam != 0)
    reinterpret_cast<CPtrList*>(lParam)->AddTail(new LOGFONT(*font));
  return 1;
}

// Replaces an earlier list. DoDraw uses the width to place the text, but only while the list has a
// handle.
BOOL KcModeButtons::CreateImageList(UINT bitmapId, int imageWidth, int grow, COLORREF mask) {
  m_imageList.DeleteImageList();
  m_nImageWidth = imageWidth;
  return m_imageList.Create(bitmapId, imageWidth, grow, mask);
}

void KcModeButtons::InvalidateIfVisible() {
  if (m_hWnd != nullptr && IsWindowVisible()) Invalidate();
}

BOOL KcModeButtons::AddButton(UINT id, LPCTSTR text, int image) {
  CString label;
  if (text != nullptr)
    label = text;
  else if (!label.LoadString(id))
    return FALSE;
  // The item only borrows the text; KcModeButton makes its own copy while label is still alive.
  const KcButtonItem item{id, label.GetString(), image};
  return InsertItem(static_cast<int>(m_buttons.GetSize()), item);
}

// A negative index inserts at the front. An index past the end grows the array: 5 in a row of
// three puts the button at 5 and leaves 3 and 4 null. If the array cannot grow, the new button is
// freed and FALSE returned.
BOOL KcModeButtons::InsertItem(int index, const KcButtonItem& item) {
  auto* button = new KcModeButton(item.id, item.text, item.image);
  try {
    if (index >= m_buttons.GetSize())
      m_buttons.SetAtGrow(std::max<INT_PTR>(index, 0), button);
    else
      m_buttons.InsertAt(std::max(index, 0), button);
  } catch (CMemoryException* e) {
    e->Delete();
    delete button;
    return FALSE;
  }
  InvalidateIfVisible();
  return TRUE;
}

// Buttons behind the deleted one move down by one index.
BOOL KcModeButtons::DeleteItem(int index) {
  if (!IsValid(index)) return FALSE;
  delete m_buttons[index];
  m_buttons.RemoveAt(index);
  InvalidateIfVisible();
  return TRUE;
}

BOOL KcModeButtons::DeleteAllItems() {
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) delete m_buttons[i];
  m_buttons.RemoveAll();
  m_nCurMode = -1;
  InvalidateIfVisible();
  return TRUE;
}

const KcModeButton* KcModeButtons::GetButton(int index) const {
  return IsValid(index) ? m_buttons[index] : nullptr;
}

// Gives each button its face anew, so a pressed one also becomes normal or current. An index that
// matches no button leaves none current. The window is painted at once, which lets OnLButtonUp
// show the new mode before it sends the command.
int KcModeButtons::SetCurMode(int index) {
  bool changed = false;
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
    KcModeButton* button = m_buttons[i];
    if (button == nullptr) continue;
    const KcModeButton::State state = i == index ? KcModeButton::Current : KcModeButton::Normal;
    if (button->m_state != state) {
      button->m_state = state;
      changed = true;
    }
  }
  const int previous = m_nCurMode;
  m_nCurMode = index;
  if (changed && m_hWnd != nullptr && IsWindowVisible()) {
    Invalidate();
    UpdateWindow();
  }
  return previous;
}

// Nothing is repainted, since DoDraw draws enabled and disabled buttons alike; the flag only
// matters to OnLButtonDown.
void KcModeButtons::EnableButton(int index, bool enable) {
  if (m_bTracking || !IsValid(index) || m_buttons[index] == nullptr) return;
  m_buttons[index]->m_bEnabled = enable;
}

// Changes the face alone; m_nCurMode is left as it is. An unchanged state returns early, so
// repeated idle updates cause no repaint.
void KcModeButtons::SetButtonState(int index, int state) {
  if (m_bTracking || !IsValid(index) || m_buttons[index] == nullptr) return;
  KcModeButton* button = m_buttons[index];
  if (button->m_state == state) return;
  button->m_state = static_cast<KcModeButton::State>(state);
  if (m_hWnd != nullptr && IsWindowVisible()) InvalidateRect(&button->m_rect, FALSE);
}

void KcModeButtons::SetButtonText(int index, LPCTSTR text) {
  if (m_bTracking || !IsValid(index) || m_buttons[index] == nullptr) return;
  KcModeButton* button = m_buttons[index];
  // A null text clears the label.
  const CString label = text != nullptr ? text : "";
  if (button->m_strText == label) return;
  button->m_strText = label;
  if (m_hWnd != nullptr && IsWindowVisible()) InvalidateRect(&button->m_rect, FALSE);
}

// Before the first paint the rectangles are empty and nothing is hit. Hidden buttons are never hit
// for the same reason. The right and bottom edges lie outside a button.
int KcModeButtons::PointToCtrl(CPoint point) const {
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i)
    if (m_buttons[i] != nullptr && ::PtInRect(&m_buttons[i]->m_rect, point))
      return static_cast<int>(i);
  return -1;
}

BOOL KcModeButtons::CtrlToRect(int index, RECT* rect) const {
  if (!IsValid(index) || rect == nullptr || m_buttons[index] == nullptr) return FALSE;
  *rect = m_buttons[index]->m_rect;
  return TRUE;
}

int KcModeButtons::GetCtrlFromID(UINT id) const {
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i)
    if (m_buttons[i] != nullptr && m_buttons[i]->m_nID == id) return static_cast<int>(i);
  return -1;
}

// Shares the client width evenly, with one free pixel before, between and after the buttons. For a
// width of 200 and three buttons each gets (200 - 3 - 1) / 3 = 65, at x = 1, 67 and 133; the
// remainder stays free on the right.
void KcModeButtons::UpdateButtonRects() {
  const int count = static_cast<int>(m_buttons.GetSize());
  if (count == 0 || m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int width = (client.Width() - count - 1) / count;
  int x = 1;
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
    KcModeButton* button = m_buttons[i];
    if (button == nullptr) continue;
    // A button of 14 pixels or less gets an empty rectangle, which hides it from both drawing and
    // hit testing.
    if (width <= 14)
      ::SetRectEmpty(&button->m_rect);
    else
      ::SetRect(&button->m_rect, x, 0, x + width, kHeight);
    x += width + 1;
  }
}

void KcModeButtons::DoDraw(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  // Must come before the loop, which skips buttons with empty rectangles.
  UpdateButtonRects();
  CDC faces;
  faces.CreateCompatibleDC(pDC);
  CBitmap* oldBitmap = faces.SelectObject(&m_bmpFaces);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  pDC->SetTextAlign(TA_LEFT | TA_TOP);
  CFont* oldFont = pDC->SelectObject(&m_fontNormal);
  for (int i = 0; i < m_buttons.GetSize(); ++i) {
    const KcModeButton* button = m_buttons[i];
    if (button == nullptr || ::IsRectEmpty(&button->m_rect)) continue;
    const CRect r(button->m_rect);
    // The state picks the face by its number: Current is 2, so its face starts at column 32. The
    // left edge is columns 32 and 33, the middle 34 to 45, the right edge 46 and 47.
    const int f = static_cast<int>(button->m_state) * kFace;
    pDC->BitBlt(r.left, r.top, 2, kHeight, &faces, f, 0, SRCCOPY);
    // Repeats the 12-pixel middle and cuts the last piece. A button from 1 to 66 has 61 pixels to
    // fill: five full pieces and one of a single pixel.
    for (int x = r.left + 2; x < r.right - 2; x += 12)
      pDC->BitBlt(x, r.top, std::min(12, r.right - 2 - x), kHeight, &faces, f + 2, 0, SRCCOPY);
    pDC->BitBlt(r.right - 2, r.top, 2, kHeight, &faces, f + 14, 0, SRCCOPY);

    CRect inner = r;
    inner.DeflateRect(2, 2);
    int textLeft = r.left + 3;
    if (m_imageList.GetSafeHandle() != nullptr && button->m_nImage >= 0 &&
        button->m_nImage < m_imageList.GetImageCount()) {
      m_imageList.Draw(pDC, button->m_nImage, CPoint(r.left + 3, r.top + 2), ILD_TRANSPARENT);
      // The image starts 3 pixels in, so an offset of 6 leaves 3 pixels between image and text.
      textLeft = r.left + m_nImageWidth + 6;
    }
    // Text is left out when 15 pixels or fewer remain for it.
    if (inner.right - textLeft > 15) {
      pDC->SelectObject(button->m_state == KcModeButton::Current ? &m_fontBold : &m_fontNormal);
      const CSize text = pDC->GetTextExtent(button->m_strText);
      const CRect clip(std::max(textLeft, static_cast<int>(inner.left)), inner.top, inner.right,
                       inner.bottom);
      // Centres the text in the 12 pixels inside the border: a height of 10 gives y = (12 - 10) /
      // 2 + 2 = 3. Longer labels are cut at the clip rectangle.
      pDC->ExtTextOut(textLeft, (inner.Height() - text.cy) / 2 + 2, ETO_CLIPPED, &clip,
                      button->m_strText, nullptr);
    }
  }
  // The members must be out of the device contexts again, because a bitmap can be selected into
  // only one at a time.
  pDC->SelectObject(oldFont);
  faces.SelectObject(oldBitmap);
}

void KcModeButtons::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CDC memory;
  CBitmap picture;
  // Drawing goes to a bitmap first to avoid flicker, or straight to the window if that cannot be
  // made. The extra pixel keeps the bitmap size above zero for an empty client area.
  if (memory.CreateCompatibleDC(&dc) &&
      picture.CreateCompatibleBitmap(&dc, client.Width() + 1, client.Height() + 1)) {
    CBitmap* old = memory.SelectObject(&picture);
    DoDraw(&memory);
    dc.BitBlt(0, 0, client.Width() + 1, client.Height() + 1, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
  } else {
    DoDraw(&dc);
  }
}

void KcModeButtons::RepaintButton(int index) {
  if (!IsValid(index) || m_buttons[index] == nullptr) return;
  // Paints at once, so the face follows the mouse without waiting for the next paint message.
  RedrawWindow(&m_buttons[index]->m_rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void KcModeButtons::OnLButtonDown(UINT flags, CPoint point) {
  m_nPressed = -1;
  const int hit = PointToCtrl(point);
  // A disabled button or the current mode does not start a press.
  if (hit >= 0 && m_buttons[hit]->m_bEnabled && hit != m_nCurMode) {
    m_nPressed = hit;
    m_buttons[hit]->m_state = KcModeButton::Pressed;
    RepaintButton(hit);
    // With the capture, moves and the release still arrive when the pointer has left the window.
    SetCapture();
    m_bTracking = true;
  }
  CWnd::OnLButtonDown(flags, point);
}

void KcModeButtons::OnMouseMove(UINT flags, CPoint point) {
  if (m_bTracking && IsValid(m_nPressed)) {
    KcModeButton* button = m_buttons[m_nPressed];
    // Leaving the button lifts it and coming back presses it again; other buttons do not react
    // during the press.
    const KcModeButton::State state =
        ::PtInRect(&button->m_rect, point) ? KcModeButton::Pressed : KcModeButton::Normal;
    if (button->m_state != state) {
      button->m_state = state;
      RepaintButton(m_nPressed);
    }
  }
  CWnd::OnMouseMove(flags, point);
}

void KcModeButtons::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bTracking) {
    ::ReleaseCapture();
    // Cleared before the mode change and the command, so that a command handler can use the
    // setters again.
    m_bTracking = false;
    if (IsValid(m_nPressed)) {
      KcModeButton* button = m_buttons[m_nPressed];
      if (::PtInRect(&button->m_rect, point)) {
        SetCurMode(m_nPressed);
        // The id is copied first, and the button is not touched after the command goes out, since
        // a handler may rebuild the row.
        const UINT id = button->m_nID;
        CWnd* target = AfxGetParentFrame(this);
        if (target == nullptr) target = GetParent();
        if (target != nullptr) target->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
      } else if (button->m_state == KcModeButton::Pressed) {
        button->m_state = KcModeButton::Normal;
        RepaintButton(m_nPressed);
      }
    }
  }
  CWnd::OnLButtonUp(flags, point);
}

void KcModeButtons::OnKillFocus(CWnd* newWnd) {
  // Ends the press, so a later button release sends no command.
  m_bTracking = false;
  CWnd::OnKillFocus(newWnd);
}

void KcModeButtons::OnRButtonDown(UINT flags, CPoint point) { CWnd::OnRButtonDown(flags, point); }

void KcModeButtons::OnRButtonUp(UINT, CPoint point) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  CPoint at = point;
  // The parent expects the point in its own client coordinates; x goes into the low word and y
  // into the high word.
  MapWindowPoints(parent, &at, 1);
  parent->SendMessage(WM_POSTACTION, WM_RBUTTONUP, MAKELPARAM(at.x, at.y));
}

LRESULT KcModeButtons::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  // Starts at the owner, or the parent if there is none, and climbs to a frame, because
  // OnUpdateCmdUI needs one as its target.
  CWnd* target = GetOwner();
  if (target == nullptr) target = GetParent();
  if (target != nullptr && !target->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
    target = AfxGetParentFrame(target);
  if (target != nullptr) OnUpdateCmdUI(static_cast<CFrameWnd*>(target), static_cast<BOOL>(wParam));
  return 0;
}

void KcModeButtons::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CModeCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_buttons.GetSize());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    const KcModeButton* button = m_buttons[state.m_nIndex];
    if (button == nullptr) continue;
    state.m_nID = button->m_nID;
    // The row's own handlers come first; the frame is asked only when none of them took the
    // update.
    if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
    state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
}

// ------------------------------------------------------------ CModeCmdUI

void CModeCmdUI::Enable(BOOL bOn) {
  // Tells DoUpdate that a handler has decided, so it does not disable the button for lack of one.
  m_bEnableChanged = TRUE;
  static_cast<KcModeButtons*>(m_pOther)->EnableButton(static_cast<int>(m_nIndex), bOn != FALSE);
}

void CModeCmdUI::SetCheck(int nCheck) {
  // Any nonzero check, including the indeterminate value 2, shows as the current face.
  static_cast<KcModeButtons*>(m_pOther)->SetButtonState(
      static_cast<int>(m_nIndex), nCheck != 0 ? KcModeButton::Current : KcModeButton::Normal);
}

void CModeCmdUI::SetText(LPCTSTR lpszText) {
  static_cast<KcModeButtons*>(m_pOther)->SetButtonText(static_cast<int>(m_nIndex), lpszText);
}
