/*
 * Fills the Windows colour and font structures in the constructors and hands them to ChooseColorA
 * and ChooseFontA in DoModal, which works out the owner just before the call. The getters read the
 * same structures, which hold the user's choice afterwards.
 */
#include "platform/afx/dialogs/choose_dialogs.h"

IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

// -------------------------------------------------------------- CColorDialog

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd), m_cc{} {
  m_cc.lStructSize = sizeof m_cc;
  m_cc.lpCustColors = GetSavedCustomColors();
  m_cc.Flags = dwFlags | CC_ENABLEHOOK;
  m_cc.lpfnHook = AfxCommDlgProc;
  // Black is 0 as well, so a dialog that must start from black needs SetCurrentColor(0), which
  // sets CC_RGBINIT.
  if (clrInit != 0) SetCurrentColor(clrInit);
}

COLORREF* CColorDialog::GetSavedCustomColors() {
  // White until the user adds colours of their own.
  static COLORREF colours[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                 RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                 RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                 RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  // The dialog writes the user's custom colours back into this array, which lasts until the
  // program ends; callers must not free it.
  return colours;
}

void CColorDialog::SetCurrentColor(COLORREF clr) {
  m_cc.rgbResult = clr;
  m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal() {
  m_cc.hwndOwner = OwnerWindow();
  return RunAttached([this] { return ::ChooseColorA(&m_cc); });
}

// --------------------------------------------------------------- CFontDialog

CFontDialog::CFontDialog(LPLOGFONTA lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_cf{} {
  m_cf.lStructSize = sizeof m_cf;
  // The structure points into this object, which must therefore stay in place while the dialog
  // runs.
  m_cf.lpLogFont = &m_lf;
  m_cf.lpszStyle = m_szStyleName;
  m_cf.Flags = dwFlags | CF_ENABLEHOOK | CF_USESTYLE;
  m_cf.lpfnHook = AfxCommDlgProc;
  if (lplfInitial != nullptr) {
    m_lf = *lplfInitial;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  }
  if (pdcPrinter != nullptr) {
    // The device context is only borrowed and must stay valid until DoModal returns.
    m_cf.hDC = pdcPrinter->GetSafeHdc();
    m_cf.Flags |= CF_PRINTERFONTS;
  }
}

INT_PTR CFontDialog::DoModal() {
  m_cf.hwndOwner = OwnerWindow();
  return RunAttached([this] { return ::ChooseFontA(&m_cf); });
}
