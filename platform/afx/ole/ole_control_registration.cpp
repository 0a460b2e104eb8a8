// The registration of controls, property pages and their type libraries.
#include <string>

#include "platform/afx/ole/ole_control.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/module.h"
#include "platform/ole/registration.h"
#include "platform/ole/type_library.h"

namespace {

std::string ModulePath(HINSTANCE hInstance) {
  char path[4096];
  const DWORD length = ::GetModuleFileNameA(hInstance, path, sizeof path);
  return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

std::string TypeName(UINT idTypeName) {
  CString name;
  name.LoadString(idTypeName);
  return std::string(name.GetString(), static_cast<size_t>(name.GetLength()));
}

std::string ClassKey(REFCLSID clsid) {
  OLECHAR text[40];
  StringFromGUID2(clsid, text, 40);
  return "CLSID\\" + korvane::Utf16ToUtf8(text);
}

// "Korvane.Thing.1" has the version-independent name "Korvane.Thing".
std::string VersionIndependent(const std::string& progId) {
  const size_t dot = progId.rfind('.');
  if (dot == std::string::npos || dot + 1 >= progId.size() ||
      progId.find_first_not_of("0123456789", dot + 1) != std::string::npos)
    return std::string();
  return progId.substr(0, dot);
}

}  // namespace

BOOL AfxOleRegisterControlClass(HINSTANCE hInstance, REFCLSID clsid, LPCTSTR pszProgID, UINT idTypeName,
                                UINT idBitmap, int nRegFlags, DWORD dwMiscStatus, REFGUID tlid, WORD wVerMajor,
                                WORD wVerMinor) {
  korvane::ole::ServerRegistration server;
  server.clsid = clsid;
  server.progId = pszProgID != nullptr ? pszProgID : "";
  server.versionIndependentProgId = VersionIndependent(server.progId);
  server.description = TypeName(idTypeName);
  server.modulePath = ModulePath(hInstance);
  server.threadingModel = (nRegFlags & afxRegApartmentThreading) != 0 ? "Apartment" : "Both";
  server.typeLib = tlid;
  server.typeLibVersion = korvane::CrtFormat("%u.%u", wVerMajor, wVerMinor);
  server.control = true;
  server.miscStatus = dwMiscStatus;
  if (FAILED(korvane::ole::RegisterServer(server))) return FALSE;
  return korvane::ole::SetClassesRootText(ClassKey(clsid) + "\\ToolboxBitmap32", nullptr,
                                          korvane::CrtFormat("%s, %u", server.modulePath.c_str(), idBitmap))
             ? TRUE
             : FALSE;
}

BOOL AfxOleRegisterPropertyPageClass(HINSTANCE hInstance, REFCLSID clsid, UINT idTypeName, int nRegFlags) {
  korvane::ole::ServerRegistration server;
  server.clsid = clsid;
  server.description = TypeName(idTypeName);
  server.modulePath = ModulePath(hInstance);
  server.threadingModel = (nRegFlags & afxRegApartmentThreading) != 0 ? "Apartment" : "Both";
  return SUCCEEDED(korvane::ole::RegisterServer(server)) ? TRUE : FALSE;
}

BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR pszProgID) {
  korvane::ole::ServerRegistration server;
  server.clsid = clsid;
  server.progId = pszProgID != nullptr ? pszProgID : "";
  server.versionIndependentProgId = VersionIndependent(server.progId);
  return SUCCEEDED(korvane::ole::UnregisterServer(server)) ? TRUE : FALSE;
}

BOOL AfxOleRegisterTypeLib(HINSTANCE hInstance, REFGUID tlid, LPCTSTR pszFileName, LPCTSTR pszHelpDir) {
  const std::string path = pszFileName != nullptr ? std::string(pszFileName) : ModulePath(hInstance);
  if (path.empty()) return FALSE;
  const std::u16string widePath = korvane::Utf8ToUtf16(path);
  ITypeLib* library = nullptr;
  if (FAILED(LoadTypeLib(widePath.c_str(), &library))) return FALSE;
  TLIBATTR* attributes = nullptr;
  bool same = SUCCEEDED(library->GetLibAttr(&attributes)) && IsEqualGUID(attributes->guid, tlid);
  if (attributes != nullptr) library->ReleaseTLibAttr(attributes);
  const std::u16string helpDir = korvane::Utf8ToUtf16(pszHelpDir != nullptr ? pszHelpDir : "");
  same = same && SUCCEEDED(RegisterTypeLib(library, widePath.c_str(), pszHelpDir != nullptr ? helpDir.c_str() : nullptr));
  library->Release();
  return same ? TRUE : FALSE;
}

BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD wVerMajor, WORD wVerMinor, LCID lcid) {
  return SUCCEEDED(UnRegisterTypeLib(tlid, wVerMajor, wVerMinor, lcid, SYS_WIN64)) ? TRUE : FALSE;
}
