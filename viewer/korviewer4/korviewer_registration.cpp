// The viewer control's face that does not change at run time: its
// registration (the class, its ProgIDs, the MIME type and full-page
// activation for ".kor" documents), the library's four exports, and its
// answers to IObjectSafety.
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/ole/registration.h"
#include "resources/sharedres/viewer.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/korviewer_ctrl.h"
#include "viewer/korviewer4/korviewer_ids.h"
#include "viewer/korviewer4/korviewer_prop_page.h"

#define KORVIEWER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr IID kIID_IPersistPropertyBag = {
    0x37D84F60, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
constexpr IID kIID_IPersistStorage = {0x0000010A, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIID_IPersistMemory = {0xBD1AE5E0, 0xA6AE, 0x11CE, {0xBD, 0x37, 0x50, 0x42, 0x00, 0xC1, 0x00, 0x00}};

constexpr char kMimeKey[] = "MIME\\Database\\Content Type\\" KORVIEWER_MIME_TYPE;
constexpr char kMachineMimeKey[] = "SOFTWARE\\Classes\\MIME\\Database\\Content Type\\" KORVIEWER_MIME_TYPE;

#define SELFREG_E_TYPELIB (static_cast<HRESULT>(0x80040200u))
#define SELFREG_E_CLASS (static_cast<HRESULT>(0x80040201u))

std::string ClassIdText() {
  OLECHAR text[40];
  StringFromGUID2(CLSID_KorViewer, text, 40);
  return korvane::Utf16ToUtf8(text);
}

bool SetMachineText(const char* keyPath, const char* valueName, const std::string& text) {
  HKEY key = nullptr;
  if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const bool ok = ::RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
  ::RegCloseKey(key);
  return ok;
}

void DeleteClassesRootValue(const char* keyPath, const char* valueName) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  ::RegDeleteValueA(key, valueName);
  ::RegCloseKey(key);
}

enum class Safety { notExposed, dispatch, persistence, other };

Safety SafetyKind(CCmdTarget* pControl, REFIID riid) {
  IUnknown* pInterface = nullptr;
  if (FAILED(pControl->ExternalQueryInterface(&riid, reinterpret_cast<void**>(&pInterface)))) return Safety::notExposed;
  pInterface->Release();
  if (IsEqualIID(riid, IID_IDispatch)) return Safety::dispatch;
  if (IsEqualIID(riid, kIID_IPersistPropertyBag) || IsEqualIID(riid, IID_IPersistStreamInit) ||
      IsEqualIID(riid, kIID_IPersistStorage) || IsEqualIID(riid, kIID_IPersistMemory))
    return Safety::persistence;
  return Safety::other;
}

}  // namespace

// ------------------------------------------------------------- registration

BOOL KcKorViewerCtrl::KcKorViewerCtrlFactory::UpdateRegistry(BOOL bRegister) {
  const HINSTANCE hInstance = KcKorViewerApp::GetViewerApp()->m_hInstance;
  const std::string classKey = "CLSID\\" + ClassIdText();
  const std::string classId = ClassIdText();
  if (!bRegister) {
    korvane::ole::DeleteClassesRootTree(classKey + "\\Control");
    korvane::ole::DeleteClassesRootTree(classKey + "\\EnableFullPage");
    korvane::ole::DeleteClassesRootTree(std::string(KORVIEWER_PROGID) + "\\CLSID");
    DeleteClassesRootValue(kMimeKey, "Extension");
    DeleteClassesRootValue(kMimeKey, "CLSID");
    korvane::ole::DeleteClassesRootTree(kMimeKey);
    DeleteClassesRootValue(KORVIEWER_FILE_EXTENSION, "Content Type");
    return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
  }
  BOOL ok;
  {
    const KcViewerResourceScope resources;
    ok = AfxOleRegisterControlClass(hInstance, m_clsid, m_lpszProgID, IDS_KORVIEWER, IDB_KORVIEWER,
                                    afxRegApartmentThreading, kKorViewerMiscStatus, LIBID_KORVIEWERLib,
                                    kKorViewerTypeLibMajor, kKorViewerTypeLibMinor);
  }
  if (!ok) return FALSE;
  // The version-independent ProgID (its failure does not count).
  korvane::ole::SetClassesRootText(KORVIEWER_VERSION_INDEPENDENT_PROGID, "CLSID", classId);
  korvane::ole::SetClassesRootText(KORVIEWER_VERSION_INDEPENDENT_PROGID, "CurVer", KORVIEWER_PROGID);
  bool all = korvane::ole::SetClassesRootText(classKey + "\\Control", nullptr, "");
  all = korvane::ole::SetClassesRootText(classKey + "\\EnableFullPage\\" KORVIEWER_FILE_EXTENSION, nullptr, "") && all;
  all = korvane::ole::SetClassesRootText(std::string(KORVIEWER_PROGID) + "\\CLSID", nullptr, classId) && all;
  all = korvane::ole::SetClassesRootText(kMimeKey, "Extension", KORVIEWER_FILE_EXTENSION) && all;
  all = korvane::ole::SetClassesRootText(kMimeKey, "CLSID", classId) && all;
  all = korvane::ole::SetClassesRootText(KORVIEWER_FILE_EXTENSION, "Content Type", KORVIEWER_MIME_TYPE) && all;
  // The machine's copy of the MIME type; its outcome does not count.
  SetMachineText(kMachineMimeKey, "Extension", KORVIEWER_FILE_EXTENSION);
  SetMachineText(kMachineMimeKey, "CLSID", classId);
  return all ? TRUE : FALSE;
}

KORVIEWER_EXPORT HRESULT DllRegisterServer() {
  const HINSTANCE hInstance = KcKorViewerApp::GetViewerApp()->m_hInstance;
  if (!AfxOleRegisterTypeLib(hInstance, LIBID_KORVIEWERLib)) return SELFREG_E_TYPELIB;
  if (!KcKorViewerCtrl::factory.UpdateRegistry(TRUE) || !KcKorViewerPropPage::factory.UpdateRegistry(TRUE))
    return SELFREG_E_CLASS;
  return S_OK;
}

KORVIEWER_EXPORT HRESULT DllUnregisterServer() {
  if (!AfxOleUnregisterTypeLib(LIBID_KORVIEWERLib, kKorViewerTypeLibMajor, kKorViewerTypeLibMinor, 0x0409))
    return SELFREG_E_TYPELIB;
  if (!KcKorViewerCtrl::factory.UpdateRegistry(FALSE) || !KcKorViewerPropPage::factory.UpdateRegistry(FALSE))
    return SELFREG_E_CLASS;
  return S_OK;
}

KORVIEWER_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  return AfxDllGetClassObject(rclsid, riid, ppv);
}

KORVIEWER_EXPORT HRESULT DllCanUnloadNow() { return AfxDllCanUnloadNow(); }

// ------------------------------------------------------------- object safety

BEGIN_INTERFACE_MAP(KcKorViewerCtrl, KcActiveXDocControl)
  INTERFACE_PART(KcKorViewerCtrl, IID_IObjectSafety, ObjectSafety)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(KcKorViewerCtrl, ObjectSafety)

HRESULT KcKorViewerCtrl::XObjectSafety::GetInterfaceSafetyOptions(REFIID riid, DWORD* pdwSupportedOptions,
                                                                  DWORD* pdwEnabledOptions) {
  METHOD_PROLOGUE(KcKorViewerCtrl, ObjectSafety)
  if (pdwSupportedOptions == nullptr || pdwEnabledOptions == nullptr) return E_POINTER;
  *pdwSupportedOptions = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;
  *pdwEnabledOptions = 0;
  switch (SafetyKind(pThis, riid)) {
    case Safety::dispatch:
      *pdwEnabledOptions = INTERFACESAFE_FOR_UNTRUSTED_CALLER;
      return S_OK;
    case Safety::persistence:
      *pdwEnabledOptions = INTERFACESAFE_FOR_UNTRUSTED_DATA;
      return S_OK;
    default:
      return E_NOINTERFACE;
  }
}

HRESULT KcKorViewerCtrl::XObjectSafety::SetInterfaceSafetyOptions(REFIID riid, DWORD dwOptionSetMask,
                                                                  DWORD dwEnabledOptions) {
  METHOD_PROLOGUE(KcKorViewerCtrl, ObjectSafety)
  if (dwOptionSetMask == 0 && dwEnabledOptions == 0) return S_OK;
  switch (SafetyKind(pThis, riid)) {
    case Safety::dispatch:
      return dwOptionSetMask == INTERFACESAFE_FOR_UNTRUSTED_CALLER &&
                     dwEnabledOptions == INTERFACESAFE_FOR_UNTRUSTED_CALLER
                 ? S_OK
                 : E_FAIL;
    case Safety::persistence:
      return dwOptionSetMask == INTERFACESAFE_FOR_UNTRUSTED_DATA && dwEnabledOptions == INTERFACESAFE_FOR_UNTRUSTED_DATA
                 ? S_OK
                 : E_FAIL;
    default:
      return E_FAIL;
  }
}
