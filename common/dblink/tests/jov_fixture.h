// Tests over the scripted Jov server: a folder of the test's own (so its
// registry is fresh), the server registered from its path in the build tree,
// the script and call log in the folder, and the thread initialised.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/dblink/tests/jov_server/fake_jov_server_ids.h"
#include "platform/kernel/module.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/com.h"

namespace korvane::test {

class JovServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_EQ(CallServerExport("DllRegisterServer"), S_OK);
    setenv(kFakeJovScriptVariable, folder.File("jov.script").c_str(), 1);
    setenv(kFakeJovLogVariable, folder.File("jov.log").c_str(), 1);
    Script("login Sales|SCOTT|tiger\n");
  }
  void TearDown() override {
    unsetenv(kFakeJovScriptVariable);
    unsetenv(kFakeJovLogVariable);
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  static std::string ServerPath() {
    return std::string(std::getenv("KORVANE_BINARY_DIR")) + "/bin/libfakejovserver.so";
  }
  static HRESULT CallServerExport(const char* name) {
    HMODULE module = LoadLibraryA(ServerPath().c_str());
    if (module == nullptr) return CO_E_DLLNOTFOUND;
    auto function = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, name));
    const HRESULT hr = function != nullptr ? function() : E_FAIL;
    FreeLibrary(module);
    return hr;
  }
  // Takes a program id out of the registry, so that it cannot be created.
  static void RemoveProgId(const std::string& progId) {
    RegDeleteKeyA(HKEY_CLASSES_ROOT, (progId + "\\CLSID").c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, progId.c_str());
  }

  // The script that the next server object reads.
  void Script(const std::string& text) { std::ofstream(folder.File("jov.script"), std::ios::trunc) << text; }
  // The calls the server objects logged, one per line.
  std::vector<std::string> Calls() {
    std::ifstream in(folder.File("jov.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void ClearCalls() { std::ofstream(folder.File("jov.log"), std::ios::trunc); }

  ScopedTestFolder folder;
};

}  // namespace korvane::test
