#include "axl/controls/site_control_wnd.h"

#include "platform/afx/ole/control_site.h"

IMPLEMENT_DYNAMIC(KcSiteControlWnd, CWnd)

BOOL KcSiteControlWnd::AttachToSite(UINT nID, CWnd* pParent) {
  COleControlSite* site = pParent != nullptr && pParent->m_pCtrlCont != nullptr
                              ? pParent->m_pCtrlCont->FindItem(nID)
                              : nullptr;
  if (site == nullptr || site->m_pWndCtrl != nullptr || !SubclassDlgItem(nID, pParent)) return FALSE;
  site->m_pWndCtrl = this;
  m_pCtrlSite = site;
  if (AttachDispatch()) return TRUE;
  DetachFromSite();
  return FALSE;
}

void KcSiteControlWnd::DetachFromSite() {
  m_control.ReleaseDispatch();
  if (m_pCtrlSite != nullptr && m_pCtrlSite->m_pWndCtrl == this) m_pCtrlSite->m_pWndCtrl = nullptr;
  m_pCtrlSite = nullptr;
  if (m_hWnd != nullptr) UnsubclassWindow();
}

BOOL KcSiteControlWnd::AttachDispatch() {
  LPUNKNOWN control = GetControlUnknown();
  IDispatch* dispatch = nullptr;
  if (control == nullptr || FAILED(control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
    return FALSE;
  m_control.AttachDispatch(dispatch, TRUE);
  return TRUE;
}
