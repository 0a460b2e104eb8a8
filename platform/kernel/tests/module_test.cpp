/*
 * Loads real libraries from the test module folder and checks how names are resolved, when two
 * loads give the same HMODULE, which symbols are found and which errors are set. The fixture loads
 * a caller library and does most loads through a function it exports, because a bare name is
 * searched for beside the module that asks. The tests share one process, so each successful load
 * is matched by a FreeLibrary.
 */
#include "platform/kernel/module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/tests/kernel_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kModuleFolder = KERNEL_TEST_MODULE_DIR;

typedef HMODULE (*LoadFromHere)(const char* name);
typedef int (*PluginValue)();

std::string FileNameOf(HMODULE module) {
  char path[4096];
  // A null module stands for the main program. The returned length excludes the terminating zero.
  const DWORD length = GetModuleFileNameA(module, path, sizeof(path));
  return std::string(path, length);
}

// The plugin and the extension library export the same function with different values, 1 and 2, so
// the result tells which one was loaded; -1 means the export was not found.
int ValueOf(HMODULE module) {
  auto value = reinterpret_cast<PluginValue>(GetProcAddress(module, "KorTestPluginValue"));
  return value != nullptr ? value() : -1;
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_caller = LoadLibraryA((kModuleFolder + "/kortestcaller.dll").c_str());
    // A fatal failure in SetUp skips the test body, so the tests can use both members unchecked.
    ASSERT_NE(m_caller, nullptr);
    m_loadFromHere = reinterpret_cast<LoadFromHere>(GetProcAddress(m_caller, "KorTestLoadFromHere"));
    ASSERT_NE(m_loadFromHere, nullptr);
  }
  void TearDown() override { FreeLibrary(m_caller); }

  HMODULE m_caller = nullptr;
  // Points into the code of m_caller, so it is valid only until TearDown frees that module.
  LoadFromHere m_loadFromHere = nullptr;
};

TEST_F(ModuleTest, ABareNameIsLookedForBesideTheCallingModule) {
  EXPECT_EQ(FileNameOf(m_caller), kModuleFolder + "/libkortestcaller.so");

  // The test program's own folder does not hold the plugin; the caller's does.
  EXPECT_EQ(LoadLibraryA("kortestplugin.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  HMODULE plugin = m_loadFromHere("kortestplugin.dll");
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(FileNameOf(plugin), kModuleFolder + "/libkortestplugin.so");
  EXPECT_EQ(ValueOf(plugin), 1);

  // The same module loaded again, by any of its names, is the same HMODULE.
  EXPECT_EQ(m_loadFromHere("KorTestPlugin.DLL"), plugin);
  EXPECT_EQ(m_loadFromHere("kortestplugin"), plugin);
  EXPECT_EQ(LoadLibraryA((kModuleFolder + "/libkortestplugin.so").c_str()), plugin);
  EXPECT_EQ(GetModuleHandleA("kortestplugin.dll"), plugin);
  // Four loads returned this handle: the first and the three repeats. GetModuleHandleA takes no
  // reference, so four frees balance them.
  for (int loads = 0; loads < 4; ++loads) EXPECT_TRUE(FreeLibrary(plugin));
}

TEST_F(ModuleTest, AnExtensionLibraryKeepsItsOwnFileName) {
  HMODULE extension = m_loadFromHere("kortestfuncs.xfl");
  ASSERT_NE(extension, nullptr);
  EXPECT_EQ(FileNameOf(extension), kModuleFolder + "/kortestfuncs.xfl");
  EXPECT_EQ(ValueOf(extension), 2);
  // The extension counts in the search: the .dll name must not find the .xfl file with the same
  // stem.
  EXPECT_EQ(m_loadFromHere("kortestfuncs.dll"), nullptr);
  FreeLibrary(extension);
}

TEST_F(ModuleTest, ProcAddressesAreTheModulesOwn) {
  HMODULE plugin = m_loadFromHere("kortestplugin.dll");
  // A plain dlsym on the native handle would also search the libraries the plugin depends on, and
  // so find malloc.
  EXPECT_EQ(GetProcAddress(plugin, "malloc"), nullptr);  // defined by the C library, not the module
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(GetProcAddress(plugin, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetProcAddress(plugin, reinterpret_cast<LPCSTR>(1)), nullptr);  // ordinals are not kept
  // RTLD_NOLOAD gives a handle only if the library is loaded already, but still adds a reference,
  // hence the dlclose.
  void* native = dlopen((kModuleFolder + "/libkortestplugin.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(korvane::NativeModuleHandle(plugin), native);
  dlclose(native);
  FreeLibrary(plugin);
}

TEST(Modules, TheMainProgramAndModulesByAddress) {
  HMODULE program = GetModuleHandleA(nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(korvane::ModuleFromAddress(reinterpret_cast<const void*>(&FileNameOf)), program);
  EXPECT_EQ(FileNameOf(nullptr), FileNameOf(program));
  EXPECT_NE(FileNameOf(program).find("kernel_tests"), std::string::npos);

  HMODULE kernel = korvane::ModuleFromAddress(reinterpret_cast<const void*>(&LoadLibraryA));
  ASSERT_NE(kernel, nullptr);
  EXPECT_NE(kernel, program);
  const std::string kernelPath = FileNameOf(kernel);
  EXPECT_EQ(kernelPath.substr(kernelPath.rfind('/') + 1), "libkorkernel.so");
  EXPECT_EQ(GetModuleHandleA("korkernel.dll"), kernel);
  EXPECT_EQ(korvane::NativeModuleHandle(reinterpret_cast<HMODULE>(0x1234)), nullptr);

  char small[8];
  // A path that does not fit is cut to 7 characters and a terminating zero, and the result is the
  // buffer size, 8.
  EXPECT_EQ(GetModuleFileNameA(kernel, small, sizeof(small)), sizeof(small));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::string(small), kernelPath.substr(0, 7));
}

TEST(Modules, AFileThatIsNoLibraryIsReported) {
  korvane::testing::ScopedTestFolder folder;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load. The name notcode.dll leads to libnotcode.so, which separates a file that is found but
  // unusable from one that is absent.
  std::ofstream(folder.File("libnotcode.so")) << "just text";
  EXPECT_EQ(LoadLibraryA(folder.File("notcode.dll").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
  EXPECT_EQ(LoadLibraryA(folder.File("absent.dll").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
