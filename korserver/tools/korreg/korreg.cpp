// korreg: writes or removes the registration of an in-process server.
//
//   korreg register PATH
//   korreg unregister PATH
//
// The library is loaded from PATH (made absolute) and its DllRegisterServer
// or DllUnregisterServer is called. Exit status 0 on success, 1 when the
// server answers a failure, 2 for a wrong command line or a library that
// cannot be loaded or has no such export.
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kernel/module.h"
#include "platform/ole/com.h"

int main(int argc, char** argv) {
  const char* usage =
      "usage: korreg register|unregister PATH\n"
      "  registers (or unregisters) the in-process server PATH in the settings folder\n"
      "  (KORVANE_HOME, else $XDG_CONFIG_HOME/korvane)\n";
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  const std::string command = argc == 3 ? argv[1] : "";
  if (command != "register" && command != "unregister") {
    std::fputs(usage, stderr);
    return 2;
  }
  std::error_code error;
  const std::string path = std::filesystem::absolute(argv[2], error).string();
  const HMODULE hModule = error ? nullptr : LoadLibraryA(path.c_str());
  if (hModule == nullptr) {
    std::fprintf(stderr, "korreg: cannot load %s\n", argv[2]);
    return 2;
  }
  using Function = HRESULT (*)();
  const char* exportName = command == "register" ? "DllRegisterServer" : "DllUnregisterServer";
  const auto function = reinterpret_cast<Function>(GetProcAddress(hModule, exportName));
  if (function == nullptr) {
    std::fprintf(stderr, "korreg: %s has no %s\n", argv[2], exportName);
    FreeLibrary(hModule);
    return 2;
  }
  const HRESULT hr = function();
  FreeLibrary(hModule);
  if (FAILED(hr)) {
    std::fprintf(stderr, "korreg: %s failed: 0x%08X\n", exportName, static_cast<unsigned>(hr));
    return 1;
  }
  return 0;
}
