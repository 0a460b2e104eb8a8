// The window's side of the control container: controls made by class id,
// the container of a window's controls, and DLGINIT strings.
#include <utility>
#include <vector>

#include "platform/afx/extension_module.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/dlg_init.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/codepage.h"

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
  if (pParentWnd == nullptr || m_hWnd != nullptr || !pParentWnd->InitControlContainer()) return FALSE;
  return pParentWnd->m_pCtrlCont->CreateControl(this, clsid, lpszWindowName, dwStyle, rect, nID, pPersist,
                                                bStorage, bstrLicKey);
}

BOOL CWnd::CreateControl(LPCTSTR pszClass, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
  if (pszClass == nullptr) return FALSE;
  korvane::user::TemplateName name;
  name.text = pszClass;
  const std::optional<CLSID> clsid = COccManager::ControlClassOf(name);
  if (!clsid) return FALSE;
  return CreateControl(*clsid, lpszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}

BOOL CWnd::InitControlContainer() {
  if (m_pCtrlCont != nullptr) return TRUE;
  COccManager* pManager = AfxGetOccManager();
  m_pCtrlCont = pManager != nullptr ? pManager->CreateContainer(this) : new COleControlContainer(this);
  return m_pCtrlCont != nullptr ? TRUE : FALSE;
}

LPUNKNOWN CWnd::GetControlUnknown() const {
  return m_pCtrlSite != nullptr ? m_pCtrlSite->GetControlUnknown() : nullptr;
}

BOOL CWnd::PreTranslateControlMessage(MSG* pMsg) { return m_pCtrlCont->PreTranslateMessage(pMsg); }

void CWnd::DestroyControlContainer() { delete std::exchange(m_pCtrlCont, nullptr); }

BOOL CWnd::DestroyControlSite() {
  COleControlSite* pSite = m_pCtrlSite;
  // The site lets this object go (m_pCtrlSite, the handle) as the control closes.
  if (pSite->m_pCtrlCont != nullptr)
    pSite->m_pCtrlCont->DestroySite(pSite);
  else
    pSite->DestroyControl();
  return TRUE;
}

BOOL CWnd::ExecuteDlgInit(LPCTSTR lpszResourceName) {
  if (lpszResourceName == nullptr) return TRUE;
  HINSTANCE hInstance = AfxFindResourceHandle(lpszResourceName, RT_DLGINIT);
  HRSRC hResource = ::FindResourceA(hInstance, lpszResourceName, RT_DLGINIT);
  if (hResource == nullptr) return TRUE;
  const void* data = ::LockResource(::LoadResource(hInstance, hResource));
  if (data == nullptr) return FALSE;
  return ExecuteDlgInit(data, ::SizeofResource(hInstance, hResource));
}

BOOL CWnd::ExecuteDlgInit(const void* lpResource, DWORD cbResource) {
  if (lpResource == nullptr) return TRUE;
  std::vector<korvane::afx::DlgInitRecord> records;
  if (!korvane::afx::ReadDlgInit(std::span<const BYTE>(static_cast<const BYTE*>(lpResource), cbResource), records,
                                 nullptr))
    return FALSE;
  return korvane::afx::ExecuteDlgInitStrings(m_hWnd, records);
}
