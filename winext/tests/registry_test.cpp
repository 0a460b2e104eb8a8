// The registry settings: the version of a program read from its version
// block, and the product name of its setup key.
#include <gtest/gtest.h>

#include <string>

#include "platform/afx/win_app.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "winext/app/registry_settings.h"

namespace KORVANE_FILE_NAMESPACE {

void SetString(HKEY root, const char* key, const char* name, const std::string& value) {
  HKEY hKey = nullptr;
  ASSERT_EQ(::RegCreateKeyEx(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr), ERROR_SUCCESS);
  ::RegSetValueEx(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
  ::RegCloseKey(hKey);
}

void SetBinary(HKEY root, const char* key, const char* name, DWORD type, const std::string& bytes) {
  HKEY hKey = nullptr;
  ASSERT_EQ(::RegCreateKeyEx(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr), ERROR_SUCCESS);
  ::RegSetValueEx(hKey, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                  static_cast<DWORD>(bytes.size()));
  ::RegCloseKey(hKey);
}

// An application object over a module: the test program (whose version block
// says product 2.5.32.0, file version "2.50.FP3") or one without a version.
class ModuleApp : public CWinApp {
 public:
  explicit ModuleApp(HINSTANCE module) : CWinApp("Module") { m_hInstance = module; }
};

TEST(RegistrySettings, TheVersionComesFromTheProgramsVersionBlock) {
  struct Case {
    const char* what;
    HINSTANCE module;
    bool withApp;
    const char* extended;
    const char* shortVersion;
  };
  const Case cases[] = {
      {"the test program", ::GetModuleHandle(nullptr), true, "2.50.FP3", "2.5"},
      {"a library without a version block", ::GetModuleHandle("korkernel.dll"), true,
       "4.00.TC1.XXXXX", "4.0"},
      {"no application", nullptr, false, "4.00.TC1.XXXXX", "4.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.withApp) {
      ModuleApp app(c.module);
      KcRegistrySettings settings(&app);
      EXPECT_EQ(settings.GetVersionExtended(), CString(c.extended));
      EXPECT_EQ(settings.GetVersionShort(), CString(c.shortVersion));
      EXPECT_EQ(settings.GetVersion(true), CString(c.extended));
    } else {
      KcRegistrySettings settings(nullptr);
      EXPECT_EQ(settings.GetVersionExtended(), CString(c.extended));
      EXPECT_EQ(settings.GetVersionShort(), CString(c.shortVersion));
    }
  }
}

TEST(RegistrySettings, TheProductNameIsAPlainStringOfTheSetupKey) {
  korvane::test::ScopedTestFolder folder;
  ModuleApp app(::GetModuleHandle(nullptr));
  KcRegistrySettings settings(&app);
  const char* setup = "SOFTWARE\\Tessaro\\Korvane\\2.5\\Studio\\Setup";
  EXPECT_EQ(settings.GetProductName(), CString());
  SetBinary(HKEY_LOCAL_MACHINE, setup, "Product Name", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
  EXPECT_EQ(settings.GetProductName(), CString()) << "not a plain string";
  SetString(HKEY_LOCAL_MACHINE, setup, "Product Name", "Korvane Studio Professional");
  EXPECT_EQ(settings.GetProductName(), CString("Korvane Studio Professional"));
  SetString(HKEY_LOCAL_MACHINE, setup, "Product Name", std::string(300, 'x'));
  EXPECT_EQ(settings.GetProductName(), CString()) << "longer than 256 bytes";
}

}  // namespace
