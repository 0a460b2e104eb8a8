#include "platform/afx/ole/property_page.h"

#include "platform/kernel/codepage.h"
#include "platform/ole/oleauto.h"

IMPLEMENT_DYNAMIC(COlePropertyPage, CDialog)

BEGIN_INTERFACE_MAP(COlePropertyPage, CDialog)
  INTERFACE_PART(COlePropertyPage, IID_IPropertyPage, PropertyPage)
END_INTERFACE_MAP()

namespace {

// The dispatch id of the name on the object, or DISPID_UNKNOWN.
DISPID IdOfName(LPDISPATCH object, LPCTSTR name) {
  std::u16string wide = korvane::Utf8ToUtf16(name);
  LPOLESTR names[] = {wide.data()};
  DISPID id = DISPID_UNKNOWN;
  return SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id)) ? id : DISPID_UNKNOWN;
}

}  // namespace

COlePropertyPage::COlePropertyPage(UINT idDlg, UINT idCaption) : m_idDlg(idDlg) {
  m_strPageName.LoadString(idCaption);
  EnableAutomation();
}

COlePropertyPage::~COlePropertyPage() { ReleaseObjects(); }

void COlePropertyPage::ReleaseObjects() {
  for (LPDISPATCH object : m_objects) object->Release();
  m_objects.clear();
}

LPDISPATCH* COlePropertyPage::GetObjectArray(ULONG* pnObjects) {
  if (pnObjects != nullptr) *pnObjects = static_cast<ULONG>(m_objects.size());
  return m_objects.data();
}

void COlePropertyPage::SetModifiedFlag(BOOL bModified) {
  m_bDirty = bModified;
  if (m_pPageSite != nullptr) m_pPageSite->OnStatusChange(bModified ? PROPPAGESTATUS_DIRTY : PROPPAGESTATUS_CLEAN);
}

BOOL COlePropertyPage::OnInitDialog() {
  m_bInitializing = TRUE;
  const BOOL result = CDialog::OnInitDialog();
  m_bInitializing = FALSE;
  return result;
}

BOOL COlePropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT code = HIWORD(wParam);
  if (!m_bInitializing && lParam != 0 && (code == BN_CLICKED || code == EN_CHANGE)) SetModifiedFlag(TRUE);
  return CDialog::OnCommand(wParam, lParam);
}

void COlePropertyPage::OnFinalRelease() {
  if (m_hWnd != nullptr) DestroyWindow();
  delete this;
}

void COlePropertyPage::PostNcDestroy() {}

BOOL COlePropertyPage::ReadProperty(LPCTSTR pszPropName, VARTYPE vt, void* pvMember) {
  if (m_objects.empty()) return FALSE;
  const DISPID id = IdOfName(m_objects.front(), pszPropName);
  if (id == DISPID_UNKNOWN) return FALSE;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  VARIANT value, converted;
  VariantInit(&value);
  VariantInit(&converted);
  if (FAILED(m_objects.front()->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr)))
    return FALSE;
  const HRESULT hr = VariantChangeType(&converted, &value, 0, vt);
  VariantClear(&value);
  if (FAILED(hr)) return FALSE;
  if (vt == VT_BOOL)
    *static_cast<int*>(pvMember) = converted.boolVal != VARIANT_FALSE ? BST_CHECKED : BST_UNCHECKED;
  else
    *static_cast<CString*>(pvMember) = korvane::ole::Utf8FromBstr(converted.bstrVal).c_str();
  VariantClear(&converted);
  return TRUE;
}

void COlePropertyPage::RecordProperty(LPCTSTR pszPropName, VARTYPE vt, void* pvMember) {
  m_recorded.push_back({pszPropName, vt, pvMember});
}

void COlePropertyPage::WriteRecordedProperties() {
  for (const RecordedProperty& property : m_recorded) {
    VARIANT value;
    VariantInit(&value);
    if (property.vt == VT_BOOL) {
      value.vt = VT_BOOL;
      value.boolVal = *static_cast<int*>(property.member) == BST_CHECKED ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
      const CString& text = *static_cast<CString*>(property.member);
      value.vt = VT_BSTR;
      value.bstrVal = korvane::ole::BstrFromUtf8(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    }
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    for (LPDISPATCH object : m_objects) {
      const DISPID id = IdOfName(object, property.name);
      if (id != DISPID_UNKNOWN) object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
    }
    VariantClear(&value);
  }
  m_recorded.clear();
}

void DDP_Check(CDataExchange* pDX, int, int& member, LPCTSTR pszPropName) {
  auto* page = static_cast<COlePropertyPage*>(pDX->m_pDlgWnd);
  if (pDX->m_bSaveAndValidate)
    page->RecordProperty(pszPropName, VT_BOOL, &member);
  else
    page->ReadProperty(pszPropName, VT_BOOL, &member);
}

void DDP_Text(CDataExchange* pDX, int, CString& member, LPCTSTR pszPropName) {
  auto* page = static_cast<COlePropertyPage*>(pDX->m_pDlgWnd);
  if (pDX->m_bSaveAndValidate)
    page->RecordProperty(pszPropName, VT_BSTR, &member);
  else
    page->ReadProperty(pszPropName, VT_BSTR, &member);
}

void DDP_PostProcessing(CDataExchange* pDX) {
  if (pDX->m_bSaveAndValidate) static_cast<COlePropertyPage*>(pDX->m_pDlgWnd)->WriteRecordedProperties();
}

// ------------------------------------------------------------- IPropertyPage

IMPLEMENT_INTERFACE_PART_UNKNOWN(COlePropertyPage, PropertyPage)

HRESULT COlePropertyPage::XPropertyPage::SetPageSite(IPropertyPageSite* pPageSite) {
  METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
  if (pPageSite != nullptr) pPageSite->AddRef();
  if (pThis->m_pPageSite != nullptr) pThis->m_pPageSite->Release();
  pThis->m_pPageSite = pPageSite;
  return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::Activate(HWND hWndParent, LPCRECT pRect, BOOL) {
  METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
  if (pRect == nullptr) return E_POINTER;
  if (pThis->m_hWnd == nullptr && !pThis->Create(pThis->m_idDlg, CWnd::FromHandle(hWndParent))) return E_FAIL;
  pThis->MoveWindow(pRect);
  return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::Deactivate() {
  METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
  if (pThis->m_hWnd != nullptr) pThis->DestroyWindow();
  return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::GetPageInfo(PROPPAGEINFO* pPageInfo) {
  METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
  if (pPageInfo == nullptr) return E_POINTER;
  const std::u16string title = korvane::Utf8ToUtf16(pThis->m_strPageName.GetString());
  pPageInfo->cb = sizeof(PROPPAGEINFO);
  pPageInfo->pszTitle = static_cast<LPOLESTR>(CoTaskMemAlloc((title.size() + 1) * sizeof(OLECHAR)));
  if (pPageInfo->pszTitle != nullptr) std::copy(title.c_str(), title.c_str() + title.size() + 1, pPageInfo->pszTitle);
  pPageInfo->size = {250 * 3 / 2, 110 * 2};
  pPageInfo->pszDocString = nullptr;
  pPageInfo->pszHelpFile = nullptr;
  pPageInfo->dwHelpContext = 0;
  return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::SetObjects(ULONG cObjects, IUnknown** ppUnk) {
  METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
  pThis->ReleaseObjects();
  for (ULONG i = 0; i < cObjects && ppUnk != nullptr; ++i) {
    LPDISPATCH object = nullptr;
    if (ppUnk[i] != nullptr && SUCCEEDED(ppUnk[i]->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&object))))
      pThis->m_objects.push_back(object);
  }
  return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::Show(UINT nCmdShow) {
  METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
  if (pThis->m_hWnd == nullptr) return E_UNEXPECTED;
  pThis->ShowWindow(static_cast<int>(nCmdShow));
  return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::Move(LPCRECT pRect) {
  METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
  if (pRect == nullptr) return E_POINTER;
  if (pThis->m_hWnd != nullptr) pThis->MoveWindow(pRect);
  return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::IsPageDirty() {
  METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
  return pThis->m_bDirty ? S_OK : S_FALSE;
}

HRESULT COlePropertyPage::XPropertyPage::Apply() {
  METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
  if (pThis->m_hWnd != nullptr && !pThis->UpdateData(TRUE)) return E_FAIL;
  pThis->SetModifiedFlag(FALSE);
  return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::Help(LPCOLESTR) { return E_NOTIMPL; }

HRESULT COlePropertyPage::XPropertyPage::TranslateAccelerator(MSG* pMsg) {
  METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
  return pMsg != nullptr && pThis->m_hWnd != nullptr && ::IsDialogMessageA(pThis->m_hWnd, pMsg) ? S_OK : S_FALSE;
}
