/*
 * Paints a control's tab strip and hands the user's input on to the window that contains it. Each
 * message is offered to the control's canvas first; what the canvas leaves goes through the
 * message map, where key and mouse handlers forward to the parent and focus is passed up. Painting
 * runs through a memory bitmap into DrawTab, which takes the border sizes and the title from the
 * control. The tab has no reference count of its own: the control behind m_control holds the
 * count.
 */
#include "axl/controls/control_tab.h"

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "gpk/canvas/graphic_canvas.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/system_metrics.h"

// OnNcPaint has an empty body in the class, so the mapped WM_NCPAINT suppresses the default
// non-client drawing.
BEGIN_MESSAGE_MAP(KcControlTab, CWnd)
ON_WM_PAINT()
ON_WM_NCPAINT()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_MBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

KcControlTab::~KcControlTab() { RemoveCanvasControl(); }

// References to the tab count as references to the control, so holding the tab keeps the control
// alive. With no control the result is a constant 1 and nothing is counted.
ULONG KcControlTab::AddRef() { return m_control != nullptr ? m_control->AddRef() : 1; }
ULONG KcControlTab::Release() { return m_control != nullptr ? m_control->Release() : 1; }

void KcControlTab::GetWindowCanvasRect(KcWBox* box) const {
  if (box != nullptr && m_control != nullptr) m_control->GetTabRect(*box);
}

void KcControlTab::RemoveCanvasControl() {
  // After a first call the handle is null again, so the destructor may call this once more without
  // effect.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) DestroyWindow();
}

LRESULT KcControlTab::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The canvas sees the message before the message map does; returning 0 here means that no
  // handler below runs.
  KcGraphicCanvas* canvas = m_control != nullptr ? m_control->GetCanvas() : nullptr;
  if (canvas != nullptr && canvas->FilterChildMessage(m_hWnd, message, wParam, lParam)) return 0;
  return CWnd::WindowProc(message, wParam, lParam);
}

void KcControlTab::OnPaint() {
  // The paint DC comes before the null check because constructing it validates the update region;
  // without it Windows would keep sending WM_PAINT.
  CPaintDC paint(this);
  if (m_control == nullptr) return;
  // Holds the control while its own drawing code runs; the Release at the end pairs with this.
  m_control->AddRef();
  CRect client;
  GetClientRect(&client);
  if (!client.IsRectEmpty()) {
    // One pixel more to the right and bottom.
    const CRect area(0, 0, client.right + 1, client.bottom + 1);
    CDC memory;
    CBitmap bitmap;
    if (memory.CreateCompatibleDC(&paint) && bitmap.CreateCompatibleBitmap(&paint, area.Width(), area.Height())) {
      CGdiObject* old = memory.SelectObject(&bitmap);
      memory.FillSolidRect(&area, GetSysColor(COLOR_BTNFACE));
      DrawTab(&memory, client);
      paint.BitBlt(0, 0, area.Width(), area.Height(), &memory, 0, 0, SRCCOPY);
      // The bitmap must leave the DC before its destructor runs, since GDI does not delete a
      // bitmap that is still selected.
      memory.SelectObject(old);
    } else {
      paint.FillSolidRect(&area, GetSysColor(COLOR_BTNFACE));
      DrawTab(&paint, client);
    }
  }
  m_control->Release();
}

// The fills take x, y, width and height, and their order matters. With a client of 100 by 20 and a
// unit of 1, the highlight row starts at x 1 and runs past the right edge; the shadow at x 98 and
// the black line at x 99 then cover its end. The title gets what is left inside, from (2, 2) to
// (98, 20). The control must not be null here.
void KcControlTab::DrawTab(CDC* dc, const CRect& client) {
  int ux = 1, uy = 1, bx = 0, by = 0;
  m_control->GetBorderSize(ux, uy, bx, by);
  const int right = client.right, bottom = client.bottom;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The frame; its bottom edge stays open towards the control below.
  dc->FillSolidRect(0, uy, ux, bottom - uy, face);
  dc->FillSolidRect(0, 0, right - ux, uy, face);
  dc->FillSolidRect(ux, uy, ux, bottom - uy, GetSysColor(COLOR_BTNHIGHLIGHT));
  dc->FillSolidRect(ux, uy, right, uy, GetSysColor(COLOR_BTNHIGHLIGHT));
  dc->FillSolidRect(right - 2 * ux, uy, ux, bottom - uy, GetSysColor(COLOR_BTNSHADOW));
  dc->FillSolidRect(right - ux, 0, ux, bottom, RGB(0, 0, 0));
  m_control->DrawTabText(dc, CRect(2 * ux, 2 * uy, right - 2 * ux, bottom));
}

// ------------------------------------------------------ input to the canvas

void KcControlTab::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  KcControlHostWnd::PassKeyDownToWnd(this, GetParent(), nChar, nRepCnt, nFlags);
}

void KcControlTab::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  KcControlHostWnd::PassKeyUpToWnd(this, GetParent(), nChar, nRepCnt, nFlags);
}

void KcControlTab::OnMouseMove(UINT nFlags, CPoint point) {
  KcControlHostWnd::PassMouseMoveToWnd(this, GetParent(), nFlags, point);
}
void KcControlTab::OnLButtonDown(UINT nFlags, CPoint point) {
  KcControlHostWnd::PassLButtonDownToWnd(this, GetParent(), nFlags, point);
}
void KcControlTab::OnLButtonUp(UINT nFlags, CPoint point) {
  KcControlHostWnd::PassLButtonUpToWnd(this, GetParent(), nFlags, point);
}
void KcControlTab::OnLButtonDblClk(UINT nFlags, CPoint point) {
  KcControlHostWnd::PassLButtonDblClkToWnd(this, GetParent(), nFlags, point);
}
void KcControlTab::OnMButtonDown(UINT nFlags, CPoint point) {
  KcControlHostWnd::PassMButtonDownToWnd(this, GetParent(), nFlags, point);
}
void KcControlTab::OnMButtonUp(UINT nFlags, CPoint point) {
  KcControlHostWnd::PassMButtonUpToWnd(this, GetParent(), nFlags, point);
}
void KcControlTab::OnMButtonDblClk(UINT nFlags, CPoint point) {
  KcControlHostWnd::PassMButtonDblClkToWnd(this, GetParent(), nFlags, point);
}
void KcControlTab::OnRButtonDown(UINT nFlags, CPoint point) {
  KcControlHostWnd::PassRButtonDownToWnd(this, GetParent(), nFlags, point);
}
void KcControlTab::OnRButtonUp(UINT nFlags, CPoint point) {
  KcControlHostWnd::PassRButtonUpToWnd(this, GetParent(), nFlags, point);
}
void KcControlTab::OnRButtonDblClk(UINT nFlags, CPoint point) {
  KcControlHostWnd::PassRButtonDblClkToWnd(this, GetParent(), nFlags, point);
}

void KcControlTab::OnSetFocus(CWnd* pOldWnd) {
  // The base class handles the message before the focus moves on, because SetFocus sends
  // WM_KILLFOCUS to this window while the handler is still running.
  CWnd::OnSetFocus(pOldWnd);
  if (CWnd* parent = GetParent()) parent->SetFocus();
}
