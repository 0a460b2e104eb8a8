// Writing and removing an in-process server's registration under
// HKEY_CLASSES_ROOT, as its DllRegisterServer and DllUnregisterServer do:
//
//   CLSID\{clsid}                      (default) description
//     InprocServer32                   (default) the library's absolute path,
//                                      ThreadingModel
//     ProgID, VersionIndependentProgID (default) the two ProgIDs
//     TypeLib, Version                 (default) the type library and its version
//     Control                          (a control: offered in insert lists)
//     MiscStatus                       (default) the OLEMISC_ flags, in decimal
//   <ProgID>                           (default) description; CLSID
//   <VersionIndependentProgID>         (default) description; CLSID; CurVer
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ole/com.h"

namespace korvane::ole {

struct ServerRegistration {
  CLSID clsid{};
  std::string progId;                    // "Korvane.Thing.1"
  std::string versionIndependentProgId;  // "Korvane.Thing"; empty for none
  std::string description;
  std::string modulePath;  // absolute; ModulePathOf gives a library's own
  // The key that names the module: a library's InprocServer32, or
  // LocalServer32 for a program that serves its documents' class.
  std::string serverKey = "InprocServer32";
  std::string threadingModel = "Both";
  GUID typeLib{};  // all zero for none
  std::string typeLibVersion;
  bool control = false;
  DWORD miscStatus = 0;  // written for a control
};

// SELFREG_E_CLASS when a key cannot be written or the module path is not
// absolute, or a ProgID holds a backslash.
HRESULT RegisterServer(const ServerRegistration& server);
// Removes the keys RegisterServer wrote (and all below them); keys that are
// already gone are no failure. A ProgID that names another class is kept.
HRESULT UnregisterServer(const ServerRegistration& server);

// Texts and keys under HKEY_CLASSES_ROOT: a value written (creating the
// key), a key's default value read (nothing when it is missing), the names
// of a key's keys, and a key deleted with every key below it.
bool SetClassesRootText(const std::string& keyPath, const char* valueName, const std::string& text);
std::optional<std::string> ClassesRootText(const std::string& keyPath);
std::vector<std::string> ClassesRootSubkeys(const std::string& keyPath);
void DeleteClassesRootTree(const std::string& keyPath);

// The absolute path of the library (or program) that holds the address.
std::string ModulePathOf(const void* address);

}  // namespace korvane::ole
