// In-process servers' registration keys.
#include "platform/ole/registration.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/kernel/registry.h"
#include "platform/kernel/registry_batch.h"

namespace korvane::ole {

bool SetClassesRootText(const std::string& keyPath, const char* valueName, const std::string& text) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != 0)
    return false;
  const LSTATUS status = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                        static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
  return status == 0;
}

std::optional<std::string> ClassesRootText(const std::string& keyPath) {
  char buffer[4096];
  LONG size = sizeof buffer;
  if (RegQueryValueA(HKEY_CLASSES_ROOT, keyPath.c_str(), buffer, &size) != 0) return std::nullopt;
  return std::string(buffer);
}

std::vector<std::string> ClassesRootSubkeys(const std::string& keyPath) {
  std::vector<std::string> children;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_ALL_ACCESS, &key) != 0) return children;
  char name[256];
  for (DWORD index = 0; RegEnumKeyA(key, index, name, sizeof name) == 0; ++index) children.emplace_back(name);
  RegCloseKey(key);
  return children;
}

void DeleteClassesRootTree(const std::string& keyPath) {
  for (const std::string& child : ClassesRootSubkeys(keyPath)) DeleteClassesRootTree(keyPath + "\\" + child);
  RegDeleteKeyA(HKEY_CLASSES_ROOT, keyPath.c_str());
}

namespace {

bool IsZero(const GUID& guid) { return IsEqualGUID(guid, GUID{}); }

// A ProgID key is removed only while it still names this class.
void DeleteProgId(const std::string& progId, const std::string& clsidText) {
  if (progId.empty() || progId.find('\\') != std::string::npos) return;
  const std::optional<std::string> named = ClassesRootText(progId + "\\CLSID");
  if (named && *named != clsidText) return;
  DeleteClassesRootTree(progId);
}

}  // namespace

HRESULT RegisterServer(const ServerRegistration& server) {
  if (server.modulePath.empty() || server.modulePath[0] != '/' || server.serverKey.empty() ||
      server.serverKey.find('\\') != std::string::npos || server.progId.find('\\') != std::string::npos ||
      server.versionIndependentProgId.find('\\') != std::string::npos)
    return SELFREG_E_CLASS;
  // Written in one go, other processes' writers waiting for it.
  const RegistryWriteBatch batch;
  const std::string clsid = StringFromGuid(server.clsid);
  const std::string classKey = "CLSID\\" + clsid;
  bool ok = SetClassesRootText(classKey, nullptr, server.description) &&
            SetClassesRootText(classKey + "\\" + server.serverKey, nullptr, server.modulePath) &&
            SetClassesRootText(classKey + "\\" + server.serverKey, "ThreadingModel", server.threadingModel);
  if (ok && !server.progId.empty()) {
    ok = SetClassesRootText(classKey + "\\ProgID", nullptr, server.progId) &&
         SetClassesRootText(server.progId, nullptr, server.description) &&
         SetClassesRootText(server.progId + "\\CLSID", nullptr, clsid);
  }
  if (ok && !server.versionIndependentProgId.empty()) {
    const std::string& name = server.versionIndependentProgId;
    ok = SetClassesRootText(classKey + "\\VersionIndependentProgID", nullptr, name) &&
         SetClassesRootText(name, nullptr, server.description) && SetClassesRootText(name + "\\CLSID", nullptr, clsid) &&
         (server.progId.empty() || SetClassesRootText(name + "\\CurVer", nullptr, server.progId));
  }
  if (ok && !IsZero(server.typeLib)) {
    ok = SetClassesRootText(classKey + "\\TypeLib", nullptr, StringFromGuid(server.typeLib)) &&
         (server.typeLibVersion.empty() || SetClassesRootText(classKey + "\\Version", nullptr, server.typeLibVersion));
  }
  if (ok && server.control) {
    ok = SetClassesRootText(classKey + "\\Control", nullptr, "") &&
         SetClassesRootText(classKey + "\\MiscStatus", nullptr, std::to_string(server.miscStatus));
  }
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterServer(const ServerRegistration& server) {
  const RegistryWriteBatch batch;
  const std::string clsid = StringFromGuid(server.clsid);
  DeleteProgId(server.versionIndependentProgId, clsid);
  DeleteProgId(server.progId, clsid);
  DeleteClassesRootTree("CLSID\\" + clsid);
  return S_OK;
}

std::string ModulePathOf(const void* address) {
  // Read from the loader alone: listing the module in the module table
  // would keep it loaded for good.
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return std::string();
  char* resolved = realpath(info.dli_fname, nullptr);
  if (resolved == nullptr) return std::string();
  std::string path(resolved);
  std::free(resolved);
  return path;
}

}  // namespace korvane::ole
