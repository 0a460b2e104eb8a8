// Tests that use the tests' server library: a folder of the test's own (so
// its registry is fresh), the thread initialised, and the server registered
// from its absolute path in the build tree.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/module.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/com.h"
#include "platform/ole/tests/server/test_server_ids.h"

namespace korvane::test {

inline std::string TestServerPath() { return std::string(std::getenv("KORVANE_BINARY_DIR")) + "/bin/libkortestserver.so"; }

// Calls one of the server library's registration functions.
inline HRESULT CallServerExport(const char* name) {
  HMODULE module = LoadLibraryA(TestServerPath().c_str());
  if (module == nullptr) return CO_E_DLLNOTFOUND;
  auto function = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, name));
  const HRESULT hr = function != nullptr ? function() : E_FAIL;
  FreeLibrary(module);
  return hr;
}

class TestServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_EQ(CallServerExport("DllRegisterServer"), S_OK);
  }
  void TearDown() override {
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  // A new counter object's dispatch interface.
  IDispatch* NewCounter() {
    IDispatch* counter = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&counter)),
              S_OK);
    return counter;
  }

  ScopedTestFolder m_folder;
};

}  // namespace korvane::test
