// Resource libraries built by korvane_resource_library, read back through the
// resource functions: the whole way from script to LoadString.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/version_info.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/input.h"
#include "resources/sharedres/resource.h"
#include "tools/krc/tests/data/test_images.h"
#include "tools/krc/tests/data/test_strings.h"

namespace KORVANE_FILE_NAMESPACE {

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const char* name) : module_(LoadLibraryA(name)) {}
  ~LoadedLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

const char kTrickyBytes[] = "quote\" backslash\\ ?\?= \0" "1 tab\t \xff end";
const std::string kTricky(kTrickyBytes, sizeof kTrickyBytes - 1);

TEST(ResourceLibrary, LoadStringReadsTheCompiledStrings) {
  LoadedLibrary library("krctestres.dll");
  ASSERT_NE(library.get(), nullptr);
  const struct {
    UINT id;
    std::string expected;
  } cases[] = {
      {IDS_HELLO, "Hello, world"},
      {IDS_TRICKY, kTricky},
      {IDS_UTF8, "Grüße"},
      {IDS_LAST, "last"},
  };
  for (const auto& c : cases) {
    char buffer[64] = {};
    EXPECT_EQ(LoadStringA(library.get(), c.id, buffer, sizeof buffer), static_cast<int>(c.expected.size())) << c.id;
    EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected) << c.id;
    EXPECT_EQ(buffer[c.expected.size()], '\0') << c.id;
    EXPECT_EQ(korvane::LoadResourceString(library.get(), c.id), c.expected) << c.id;
  }
}

// The strings read are kept per loaded module: a freed library gives no more
// strings through its old handle, and loaded again it reads them afresh.
TEST(ResourceLibrary, AFreedLibrarysStringsGoWithIt) {
  HMODULE first = LoadLibraryA("krctestres.dll");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(korvane::LoadResourceString(first, IDS_HELLO), "Hello, world");
  EXPECT_EQ(korvane::LoadResourceString(first, IDS_HELLO), "Hello, world");
  ASSERT_TRUE(FreeLibrary(first));
  EXPECT_FALSE(korvane::LoadResourceString(first, IDS_HELLO));
  LoadedLibrary again("krctestres.dll");
  ASSERT_NE(again.get(), nullptr);
  EXPECT_EQ(korvane::LoadResourceString(again.get(), IDS_HELLO), "Hello, world");
  EXPECT_EQ(korvane::LoadResourceString(again.get(), IDS_LAST), "last");
}

TEST(ResourceLibrary, LoadStringCutsToTheBufferAtACharacterBoundary) {
  LoadedLibrary library("krctestres.dll");
  ASSERT_NE(library.get(), nullptr);
  const struct {
    UINT id;
    int size;
    std::string expected;
  } cases[] = {
      {IDS_HELLO, 6, "Hello"},
      {IDS_HELLO, 1, ""},
      {IDS_UTF8, 5, "Gr\xC3\xBC"},  // "Grü" fits with its zero
      {IDS_UTF8, 4, "Gr"},          // half a "ü" does not
  };
  for (const auto& c : cases) {
    std::string buffer(c.size + 1, '#');
    EXPECT_EQ(LoadStringA(library.get(), c.id, buffer.data(), c.size), static_cast<int>(c.expected.size()));
    EXPECT_EQ(buffer.c_str(), c.expected);
    EXPECT_EQ(buffer.back(), '#') << "written beyond the buffer";
  }
}

TEST(ResourceLibrary, LoadStringWithoutABufferSizeGivesThePointer) {
  LoadedLibrary library("krctestres.dll");
  ASSERT_NE(library.get(), nullptr);
  const char* text = nullptr;
  EXPECT_EQ(LoadStringA(library.get(), IDS_HELLO, reinterpret_cast<LPSTR>(&text), 0), 12);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text, 12), "Hello, world");
}

TEST(ResourceLibrary, MissingStringsLoadNothing) {
  LoadedLibrary library("krctestres.dll");
  ASSERT_NE(library.get(), nullptr);
  for (UINT id : {0u, 2u, 16u, 1000u, 0x10000u}) {
    char buffer[8] = "junk";
    EXPECT_EQ(LoadStringA(library.get(), id, buffer, sizeof buffer), 0) << id;
    EXPECT_STREQ(buffer, "") << id;
    EXPECT_FALSE(korvane::LoadResourceString(library.get(), id)) << id;
  }
}

TEST(ResourceLibrary, TheMainProgramHasNoOtherModulesResources) {
  // A library in the global scope answers symbol lookups made through the main
  // program; its resources are still not the program's.
  char program[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, program, MAX_PATH), 0u);
  auto path = std::filesystem::path(program).parent_path() / "libkrctestres.so";
  void* global = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  ASSERT_NE(global, nullptr) << dlerror();
  EXPECT_FALSE(korvane::LoadResourceString(nullptr, IDS_HELLO));
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCE(1), RT_STRING), nullptr);
  dlclose(global);
}

TEST(ResourceLibrary, FindResourceGivesTheRawStringTable) {
  LoadedLibrary library("krctestres.dll");
  ASSERT_NE(library.get(), nullptr);
  // Strings 16 to 31 form string table 2: 16 counted texts, IDS_TRICKY second.
  HRSRC found = FindResourceA(library.get(), MAKEINTRESOURCE(2), RT_STRING);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, FindResourceExA(library.get(), RT_STRING, MAKEINTRESOURCE(2), 0x0409));
  HGLOBAL loaded = LoadResource(library.get(), found);
  auto* bytes = static_cast<const BYTE*>(LockResource(loaded));
  ASSERT_NE(bytes, nullptr);
  ASSERT_EQ(SizeofResource(library.get(), found), 2 + 2 + kTricky.size() + 2 + 7 + 13 * 2);
  EXPECT_EQ(bytes[2] | bytes[3] << 8, static_cast<int>(kTricky.size()));
  EXPECT_EQ(FreeResource(loaded), FALSE);

  EXPECT_EQ(FindResourceA(library.get(), MAKEINTRESOURCE(5), RT_STRING), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(FindResourceA(library.get(), MAKEINTRESOURCE(2), RT_DIALOG), nullptr);
  EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(0x7777)), nullptr);
}

TEST(SharedResources, HoldTheBaseLibrarysStrings) {
  LoadedLibrary library("sharedres.dll");
  ASSERT_NE(library.get(), nullptr);
  const struct {
    UINT id;
    const char* expected;
  } cases[] = {
      {1000, "BLOB('%s')"},
      {1001, "ROW(%s)"},
      {1002, "RAWDATA('%s')"},
      {1005, "Error: Failed to open or create file '%s'"},
      {1006, "Error: Failed to write to file '%s': the disk may be full"},
      {11059, "Error: Failed to open or read file '%s'"},
      {12028, "Error: Out of memory"},
      {15226, "Error: Unknown file format"},
  };
  for (const auto& c : cases) EXPECT_EQ(korvane::LoadResourceString(library.get(), c.id), c.expected) << c.id;
  EXPECT_EQ(korvane::LoadResourceString(library.get(), IDS_ERR_UNKNOWN_FILE_FORMAT), "Error: Unknown file format");
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

// Images and the version of a compiled resource library, read back through
// the window system and the version functions.
TEST(ResourceLibrary, BitmapsIconsAndCursorsLoad) {
  LoadedLibrary library("krcimageres.dll");
  ASSERT_NE(library.get(), nullptr);

  HBITMAP bitmap = LoadBitmapA(library.get(), MAKEINTRESOURCE(IDB_RED_BLUE));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 4);
  EXPECT_EQ(info.bmHeight, 2);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));  // the top row, stored last
  EXPECT_EQ(GetPixel(dc, 3, 1), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);

  HICON icon = LoadIconA(library.get(), MAKEINTRESOURCE(IDI_GREEN_BLUE));
  ASSERT_NE(icon, nullptr);
  ICONINFO iconInfo{};
  ASSERT_TRUE(GetIconInfo(icon, &iconInfo));
  EXPECT_TRUE(iconInfo.fIcon);
  GetObjectA(iconInfo.hbmColor, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 32);  // of 16 and 32, the standard size
  DeleteObject(iconInfo.hbmColor);
  DeleteObject(iconInfo.hbmMask);
  DestroyIcon(icon);

  HCURSOR cursor = LoadCursorA(library.get(), MAKEINTRESOURCE(IDC_BLACK));
  ASSERT_NE(cursor, nullptr);
  ASSERT_TRUE(GetIconInfo(cursor, &iconInfo));
  EXPECT_FALSE(iconInfo.fIcon);
  EXPECT_EQ(iconInfo.xHotspot, 5u);
  EXPECT_EQ(iconInfo.yHotspot, 7u);
  DeleteObject(iconInfo.hbmColor);
  DeleteObject(iconInfo.hbmMask);
  DestroyCursor(cursor);

  SetLastError(0);
  EXPECT_EQ(LoadIconA(library.get(), MAKEINTRESOURCE(999)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(ResourceLibrary, VersionInfoAnswersFixedAndTextValues) {
  LoadedLibrary library("krcimageres.dll");
  ASSERT_NE(library.get(), nullptr);
  char path[4096];
  ASSERT_GT(GetModuleFileNameA(library.get(), path, sizeof path), 0u);
  DWORD handle = 7;
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(handle, 0u);
  std::vector<BYTE> block(size);
  EXPECT_FALSE(GetFileVersionInfoA(path, 0, size - 1, block.data()));
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  auto* fixed = static_cast<VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00040002u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000011u);
  EXPECT_EQ(fixed->dwFileType, VFT_DLL);

  ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\FileVersion", &value, &length));
  EXPECT_STREQ(static_cast<char*>(value), "4, 2, 0, 17");
  EXPECT_EQ(length, 12u);
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\productname", &value, &length));
  EXPECT_STREQ(static_cast<char*>(value), "Grüße");
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(static_cast<WORD*>(value)[0], 0x409);
  EXPECT_EQ(static_cast<WORD*>(value)[1], 1200);
  EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\Missing", &value, &length));

  // A block that claims to reach beyond its parent is never read.
  std::vector<BYTE> damaged(block);
  const size_t firstChild = 92;  // after the root's header, key and fixed information
  damaged[firstChild] = 0xFF;
  damaged[firstChild + 1] = 0xFF;
  EXPECT_FALSE(VerQueryValueA(damaged.data(), "\\StringFileInfo\\040904b0\\FileVersion", &value, &length));
  SetLastError(0);
  EXPECT_EQ(GetFileVersionInfoSizeA("/nowhere/libnothing.so", &handle), 0u);
  EXPECT_EQ(GetFileVersionInfoSizeA(nullptr, &handle), 0u);
}

}  // namespace
