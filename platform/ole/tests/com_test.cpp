#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/kernel/codepage.h"
#include "platform/kernel/registry.h"
#include "platform/ole/registration.h"
#include "platform/ole/tests/test_server_fixture.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::CallServerExport;
using korvane::test::TestServerFixture;

std::string TaskText(LPOLESTR text) {
  std::string narrow = korvane::Utf16ToUtf8(text);
  CoTaskMemFree(text);
  return narrow;
}

// The server library's DllCanUnloadNow, asked without loading it (E_HANDLE
// when it is not loaded) and without listing it among the modules.
HRESULT AskServerCanUnload() {
  void* dl = dlopen(korvane::test::TestServerPath().c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (dl == nullptr) return E_HANDLE;
  auto canUnload = reinterpret_cast<LPFNCANUNLOADNOW>(dlsym(dl, "DllCanUnloadNow"));
  const HRESULT hr = canUnload != nullptr ? canUnload() : E_FAIL;
  dlclose(dl);
  return hr;
}

class ComRuntime : public TestServerFixture {};

TEST_F(ComRuntime, CreatesByProgIdThroughCurVerAndUnloadsAfterTheLastRelease) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Korvane.TestCounter", &clsid), S_OK);  // through CurVer
  EXPECT_TRUE(IsEqualGUID(clsid, CLSID_TestCounter));
  ASSERT_EQ(CLSIDFromProgID(u"korvane.testcounter.1", &clsid), S_OK);
  EXPECT_TRUE(IsEqualGUID(clsid, CLSID_TestCounter));
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_TestCounter, &progId), S_OK);
  EXPECT_EQ(TaskText(progId), "Korvane.TestCounter.1");

  IDispatch* counter = NewCounter();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(AskServerCanUnload(), S_FALSE);
  CoFreeUnusedLibraries();  // still in use: stays
  EXPECT_EQ(AskServerCanUnload(), S_FALSE);
  counter->Release();
  EXPECT_EQ(AskServerCanUnload(), S_OK);
  CoFreeUnusedLibraries();
  EXPECT_EQ(AskServerCanUnload(), E_HANDLE);  // unloaded
}

TEST_F(ComRuntime, AServerThatRegistersClassesWhileItLoadsIsMadeByClassIdAndUnloads) {
  // In a fresh process (nothing loaded yet), with an alarm: the runtime
  // once held its lock while loading, and a class registered by the
  // library's entry function then waited on it for good.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(20);
        IDispatch* counter = NewCounter();  // loads the server
        IUnknown* loaded = nullptr;
        const bool made = counter != nullptr &&
                          CoCreateInstance(CLSID_TestLoadedCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                           reinterpret_cast<void**>(&loaded)) == S_OK;
        if (loaded != nullptr) loaded->Release();
        if (counter != nullptr) counter->Release();
        CoFreeUnusedLibraries();  // unloads it: the entry revokes its class
        IClassFactory* factory = nullptr;
        const bool revoked = AskServerCanUnload() == E_HANDLE &&
                             CoGetClassObject(CLSID_TestLoadedCounter, CLSCTX_INPROC_SERVER, nullptr,
                                              IID_IClassFactory,
                                              reinterpret_cast<void**>(&factory)) == REGDB_E_CLASSNOTREG;
        std::fprintf(stderr, "made %d revoked %d\n", made, revoked);
        _exit(made && revoked ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "made 1 revoked 1");
}

TEST_F(ComRuntime, RefusesAggregationAndUnregisteredClasses) {
  IDispatch* outer = NewCounter();
  IUnknown* inner = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&inner)),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(inner, nullptr);
  outer->Release();

  IClassFactory* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_TestCounter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  factory->Release();

  ASSERT_EQ(CallServerExport("DllUnregisterServer"), S_OK);
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"Korvane.TestCounter", &clsid), CO_E_CLASSSTRING);
  LPOLESTR progId = nullptr;
  EXPECT_EQ(ProgIDFromCLSID(CLSID_TestCounter, &progId), REGDB_E_CLASSNOTREG);
  IUnknown* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Korvane.TestCounter", 0, KEY_READ, &key), 0);
}

TEST_F(ComRuntime, LoadsAServerOnlyFromAnAbsolutePath) {
  const std::string key = "CLSID\\" + korvane::ole::StringFromGuid(CLSID_TestCounter) + "\\InprocServer32";
  for (const char* path : {"libkortestserver.so", "bin/libkortestserver.so", ""}) {
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, path, 0), 0);
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
              CO_E_DLLNOTFOUND)
        << path;
  }
  korvane::ole::ServerRegistration relative;
  relative.clsid = CLSID_TestCounter;
  relative.modulePath = "libkortestserver.so";
  EXPECT_EQ(korvane::ole::RegisterServer(relative), SELFREG_E_CLASS);
}

TEST(ComThreads, InitialiseCountsPerThread) {
  IUnknown* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
  std::thread other([] {
    EXPECT_FALSE(korvane::ole::IsThreadInitialised());
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
  });
  other.join();
  CoUninitialize();
  EXPECT_TRUE(korvane::ole::IsThreadInitialised());
  CoUninitialize();
  EXPECT_FALSE(korvane::ole::IsThreadInitialised());
}

TEST(ClassIds, ReadAndWriteTheBracedForm) {
  OLECHAR text[39];
  ASSERT_EQ(StringFromGUID2(CLSID_TestCounter, text, 39), 39);
  EXPECT_EQ(korvane::Utf16ToUtf8(text), "{6D1F2A10-4C3B-4E55-9A21-3B7C5210AE01}");
  EXPECT_EQ(StringFromGUID2(CLSID_TestCounter, text, 38), 0);
  CLSID back{};
  ASSERT_EQ(CLSIDFromString(u"{6d1f2a10-4c3b-4e55-9a21-3b7c5210ae01}", &back), S_OK);
  EXPECT_TRUE(IsEqualGUID(back, CLSID_TestCounter));
  for (const char16_t* bad : {u"{6D1F2A10-4C3B-4E55-9A21-3B7C5210AE0}", u"{6D1F2A10-4C3B-4E55-9A21-3B7C5210AE0G}",
                              u"6D1F2A10-4C3B-4E55-9A21-3B7C5210AE01", u"{6D1F2A10+4C3B-4E55-9A21-3B7C5210AE01}",
                              u"{}"}) {
    EXPECT_EQ(CLSIDFromString(bad, &back), CO_E_CLASSSTRING) << korvane::Utf16ToUtf8(bad);
  }
}

}  // namespace
