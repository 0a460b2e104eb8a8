/*
 * Drives a toolbar window by turning method calls into TB_ messages sent to its handle, so the
 * window itself holds the buttons, states, sizes and image lists. Create makes the window, and the
 * other methods need it to exist. Handles coming back from the control are turned into objects
 * again: image lists through CImageList::FromHandle, the tooltip through the permanent window map
 * or a helper object kept in m_tips. That helper is the state this code keeps on the object's
 * side.
 */
#include "platform/afx/controls/tool_bar_ctrl.h"

#include "platform/afx/controls/range_controls.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/gdi_objects.h"
#include "platform/user/bitmap_resources.h"

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

namespace {

// The call is synchronous, so a structure on the caller's stack stays valid while the control
// reads or fills it. Taking a const window lets the getters stay const.
LRESULT Send(const CWnd* pWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendMessageA(pWnd->m_hWnd, message, wParam, lParam);
}

CImageList* ListOf(LRESULT handle) { return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(handle)); }

// A null list becomes a null handle, which lets the image list setters detach the control's
// current list.
LPARAM HandleOf(CImageList* pImageList) {
  return reinterpret_cast<LPARAM>(pImageList != nullptr ? pImageList->m_hImageList : nullptr);
}

}  // namespace

// The helper starts without a window; GetToolTips gives it a handle when there is one to lend.
CToolBarCtrl::CToolBarCtrl() : m_tips(std::make_unique<CToolTipCtrl>()) {}

// The helper borrows its handle from the control, so the handle is dropped before m_tips is
// destroyed; otherwise the helper would go away still holding a window it doesn't own.
CToolBarCtrl::~CToolBarCtrl() { m_tips->m_hWnd = nullptr; }

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, TOOLBARCLASSNAME, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CToolBarCtrl::GetButtonCount() const { return static_cast<int>(Send(this, TB_BUTTONCOUNT)); }

BOOL CToolBarCtrl::GetButton(int nIndex, LPTBBUTTON lpButton) const {
  return static_cast<BOOL>(Send(this, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
}

BOOL CToolBarCtrl::AddButtons(int nNumButtons, LPTBBUTTON lpButtons) {
  return static_cast<BOOL>(
      Send(this, TB_ADDBUTTONS, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(lpButtons)));
}

BOOL CToolBarCtrl::InsertButton(int nIndex, LPTBBUTTON lpButton) {
  return static_cast<BOOL>(
      Send(this, TB_INSERTBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
}

BOOL CToolBarCtrl::DeleteButton(int nIndex) {
  return static_cast<BOOL>(Send(this, TB_DELETEBUTTON, static_cast<WPARAM>(nIndex)));
}

// The control answers -1 for an unknown command, which arrives here as 0xFFFFFFFF, so compare with
// static_cast<UINT>(-1) rather than testing for a negative value.
UINT CToolBarCtrl::CommandToIndex(UINT nID) const { return static_cast<UINT>(Send(this, TB_COMMANDTOINDEX, nID)); }

BOOL CToolBarCtrl::GetItemRect(int nIndex, LPRECT lpRect) const {
  return static_cast<BOOL>(Send(this, TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}

// Takes a command ID, whereas GetItemRect takes a zero-based position; mixing them up addresses
// another button or none.
BOOL CToolBarCtrl::GetRect(int nID, LPRECT lpRect) const {
  return static_cast<BOOL>(Send(this, TB_GETRECT, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(lpRect)));
}

int CToolBarCtrl::HitTest(LPPOINT ppt) const {
  return static_cast<int>(Send(this, TB_HITTEST, 0, reinterpret_cast<LPARAM>(ppt)));
}

// The size field is filled in here, but dwMask remains the caller's job, since it selects which
// fields the control returns.
int CToolBarCtrl::GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const {
  if (ptbbi != nullptr) ptbbi->cbSize = sizeof(TBBUTTONINFO);
  return static_cast<int>(Send(this, TB_GETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)));
}

BOOL CToolBarCtrl::SetButtonInfo(int nID, TBBUTTONINFO* ptbbi) {
  if (ptbbi != nullptr) ptbbi->cbSize = sizeof(TBBUTTONINFO);
  return static_cast<BOOL>(Send(this, TB_SETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)));
}

// The flag travels in the low word of lParam, as in the four setters that follow, so pass TRUE or
// FALSE: a value such as 0x10000 would be cut to 0.
BOOL CToolBarCtrl::EnableButton(int nID, BOOL bEnable) {
  return static_cast<BOOL>(Send(this, TB_ENABLEBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bEnable, 0)));
}

BOOL CToolBarCtrl::CheckButton(int nID, BOOL bCheck) {
  return static_cast<BOOL>(Send(this, TB_CHECKBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bCheck, 0)));
}

BOOL CToolBarCtrl::PressButton(int nID, BOOL bPress) {
  return static_cast<BOOL>(Send(this, TB_PRESSBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bPress, 0)));
}

BOOL CToolBarCtrl::HideButton(int nID, BOOL bHide) {
  return static_cast<BOOL>(Send(this, TB_HIDEBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bHide, 0)));
}

BOOL CToolBarCtrl::Indeterminate(int nID, BOOL bIndeterminate) {
  return static_cast<BOOL>(Send(this, TB_INDETERMINATE, static_cast<WPARAM>(nID), MAKELPARAM(bIndeterminate, 0)));
}

BOOL CToolBarCtrl::IsButtonEnabled(int nID) const {
  return static_cast<BOOL>(Send(this, TB_ISBUTTONENABLED, static_cast<WPARAM>(nID)));
}

BOOL CToolBarCtrl::IsButtonChecked(int nID) const {
  return static_cast<BOOL>(Send(this, TB_ISBUTTONCHECKED, static_cast<WPARAM>(nID)));
}

BOOL CToolBarCtrl::IsButtonPressed(int nID) const {
  return static_cast<BOOL>(Send(this, TB_ISBUTTONPRESSED, static_cast<WPARAM>(nID)));
}

BOOL CToolBarCtrl::IsButtonHidden(int nID) const {
  return static_cast<BOOL>(Send(this, TB_ISBUTTONHIDDEN, static_cast<WPARAM>(nID)));
}

int CToolBarCtrl::GetState(int nID) const { return static_cast<int>(Send(this, TB_GETSTATE, static_cast<WPARAM>(nID))); }

// Replaces the whole set of state flags instead of adding to it. Sending TBSTATE_CHECKED alone (1)
// leaves the button disabled; checked and enabled together is 1 | 4 = 5. Start from GetState to
// change a single flag.
BOOL CToolBarCtrl::SetState(int nID, UINT nState) {
  return static_cast<BOOL>(Send(this, TB_SETSTATE, static_cast<WPARAM>(nID), MAKELPARAM(nState, 0)));
}

// Returns the list that was set before. The control keeps just the handle, so the caller must keep
// the new list alive while the toolbar uses it.
CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList) {
  return ListOf(Send(this, TB_SETIMAGELIST, 0, HandleOf(pImageList)));
}

CImageList* CToolBarCtrl::GetImageList() const { return ListOf(Send(this, TB_GETIMAGELIST)); }

CImageList* CToolBarCtrl::SetHotImageList(CImageList* pImageList) {
  return ListOf(Send(this, TB_SETHOTIMAGELIST, 0, HandleOf(pImageList)));
}

CImageList* CToolBarCtrl::GetHotImageList() const { return ListOf(Send(this, TB_GETHOTIMAGELIST)); }

CImageList* CToolBarCtrl::SetDisabledImageList(CImageList* pImageList) {
  return ListOf(Send(this, TB_SETDISABLEDIMAGELIST, 0, HandleOf(pImageList)));
}

CImageList* CToolBarCtrl::GetDisabledImageList() const { return ListOf(Send(this, TB_GETDISABLEDIMAGELIST)); }

// With a module in the first field, the second is read as a resource ID; the module is the one
// AfxFindResourceHandle picks for this bitmap.
int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID) {
  TBADDBITMAP added{AfxFindResourceHandle(MAKEINTRESOURCE(nBitmapID), RT_BITMAP), nBitmapID};
  return static_cast<int>(Send(this, TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(&added)));
}

// A null module tells the control that the second field is a bitmap handle and not a resource ID.
// A null pBitmap gives -1, the same result as a failed message.
int CToolBarCtrl::AddBitmap(int nNumButtons, CBitmap* pBitmap) {
  if (pBitmap == nullptr) return -1;
  TBADDBITMAP added{nullptr, reinterpret_cast<UINT_PTR>(pBitmap->m_hObject)};
  return static_cast<int>(Send(this, TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(&added)));
}

// Width goes in the low word and height in the high word: 24 by 22 is sent as 0x00160018, and
// GetButtonSize unpacks the same layout. Each is cut to 16 bits.
BOOL CToolBarCtrl::SetButtonSize(CSize size) {
  return static_cast<BOOL>(Send(this, TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)));
}

CSize CToolBarCtrl::GetButtonSize() const {
  const LRESULT size = Send(this, TB_GETBUTTONSIZE);
  return CSize(LOWORD(size), HIWORD(size));
}

BOOL CToolBarCtrl::SetBitmapSize(CSize size) {
  return static_cast<BOOL>(Send(this, TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)));
}

BOOL CToolBarCtrl::SetIndent(int iIndent) {
  return static_cast<BOOL>(Send(this, TB_SETINDENT, static_cast<WPARAM>(iIndent)));
}

// No mask is sent, so the new value replaces all the extended styles; combine it with
// GetExtendedStyle to keep those already set. The previous styles are returned.
DWORD CToolBarCtrl::SetExtendedStyle(DWORD dwExStyle) {
  return static_cast<DWORD>(Send(this, TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(dwExStyle)));
}

DWORD CToolBarCtrl::GetExtendedStyle() const { return static_cast<DWORD>(Send(this, TB_GETEXTENDEDSTYLE)); }

void CToolBarCtrl::AutoSize() { Send(this, TB_AUTOSIZE); }

void CToolBarCtrl::SetOwner(CWnd* pWnd) {
  Send(this, TB_SETPARENT, reinterpret_cast<WPARAM>(pWnd != nullptr ? pWnd->m_hWnd : nullptr));
}

// The result is null when the control has no tooltip window. Otherwise the caller gets a pointer
// it must not delete, and when that is the helper, it lasts no longer than this toolbar object and
// a later call may point it at another window.
CToolTipCtrl* CToolBarCtrl::GetToolTips() const {
  const HWND hTip = reinterpret_cast<HWND>(Send(this, TB_GETTOOLTIPS));
  if (hTip == nullptr) return nullptr;
  CWnd* pWnd = CWnd::FromHandlePermanent(hTip);
  // The class check guards the downcast: a window attached to an object of some other class falls
  // through to the helper as well.
  if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CToolTipCtrl))) return static_cast<CToolTipCtrl*>(pWnd);
  // A control with no object of its own: lent through the helper.
  m_tips->m_hWnd = hTip;
  return m_tips.get();
}

void CToolBarCtrl::SetToolTips(CToolTipCtrl* pTip) {
  Send(this, TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(pTip != nullptr ? pTip->m_hWnd : nullptr));
}
