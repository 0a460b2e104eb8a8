/*
 * Holds the module's process-wide state. The module handle, set at start-up and cleared at exit,
 * is what the folder and string lookups work from, and the module may unload once the lock count
 * is zero.
 */
#include "korserver/module_state.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"

namespace korserver {
namespace {

std::atomic<HINSTANCE> g_hInstance{nullptr};

}  // namespace

std::atomic<long>& ModuleLockCount() {
  static std::atomic<long> count{0};
  return count;
}

std::atomic<bool>& OperateAsServiceFlag() {
  static std::atomic<bool> flag{false};
  return flag;
}

HINSTANCE ModuleInstance() { return g_hInstance.load(); }

void SetModuleInstance(HINSTANCE hInstance) { g_hInstance = hInstance; }

CString ModuleFolder() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(ModuleInstance(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return CString();
    // A length that fills the buffer means the path was cut, so the buffer doubles and the call is
    // repeated.
    if (length < buffer.size()) {
      CString path(buffer.data(), static_cast<int>(length));
      path.TrimRight();
      const int separator = path.ReverseFind('/');
      // For /opt/app/mod.so the last separator is at 8 and the folder is /opt/app; a module
      // directly under the root has it at 0 and gives an empty folder.
      return separator > 0 ? path.Left(separator) : CString();
    }
    buffer.resize(buffer.size() * 2);
  }
}

CString LoadModuleString(UINT nID) {
  const HINSTANCE hInstance = ModuleInstance();
  if (hInstance == nullptr) return CString();
  const std::optional<std::string> text = korvane::LoadResourceString(hInstance, nID);
  return text ? CString(text->c_str(), static_cast<int>(text->size())) : CString();
}

}  // namespace korserver
