/*
 * Checks the shell link object as a client sees it: the server library is loaded by path to
 * register itself, then the object is created through COM. IPersistFile loads and saves the file,
 * IShellLinkA reads and changes what was loaded, and both act on the same object. The tests make
 * their own launchers and symbolic link in a folder of the test's own. The last test leaves COM
 * out and calls the parser and the writer directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/kernel/module.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/launcher_file.h"
#include "platform/ole/shell_link.h"

namespace KORVANE_FILE_NAMESPACE {

std::string ServerPath() { return std::string(std::getenv("KORVANE_BINARY_DIR")) + "/bin/libkorshelllink.so"; }

// The two failures stay apart: CO_E_DLLNOTFOUND when the library does not load, E_FAIL when it has
// no such export. The function runs before FreeLibrary, since its address is good only while the
// module is loaded.
HRESULT CallServer(const char* name) {
  HMODULE module = LoadLibraryA(ServerPath().c_str());
  if (module == nullptr) return CO_E_DLLNOTFOUND;
  auto function = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, name));
  const HRESULT hr = function != nullptr ? function() : E_FAIL;
  FreeLibrary(module);
  return hr;
}

class ShellLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
  }
  void TearDown() override {
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  // Getters of this shape share one helper through a member pointer. The buffer starts as "unset",
  // so a getter that returns S_OK but writes nothing shows up in the comparison.
  std::string Text(HRESULT (IShellLinkA::*get)(LPSTR, int), IShellLinkA* link) {
    char buffer[260] = "unset";
    EXPECT_EQ((link->*get)(buffer, sizeof buffer), S_OK);
    return buffer;
  }
  korvane::test::ScopedTestFolder m_folder;
};

TEST_F(ShellLinkTest, ReadsALaunchersTargetArgumentsFolderAndDescription) {
  const std::string launcher = m_folder.File("editor.desktop");
  // The [Other] group and its Exec line are decoys: only keys under [Desktop Entry] may count. In
  // the file the description holds a backslash and an s, which read back as a blank. The quotes
  // keep the blank inside the program's path, so the arguments start after the closing quote.
  std::ofstream(launcher) << "# made by hand\n[Other]\nExec=wrong\n[Desktop Entry]\nType=Application\n"
                             "Name=Editor\nComment=Edits\\sa file\nExec=\"/opt/my tools/edit\" --new %f\n"
                             "Path=/home/user/work\nIcon=edit\n";
  IShellLinkA* link = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                             reinterpret_cast<void**>(&link)),
            S_OK);
  IPersistFile* file = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
  ASSERT_EQ(file->Load(korvane::Utf8ToUtf16(launcher).c_str(), STGM_READ), S_OK);

  char path[260];
  WIN32_FIND_DATAA found;
  ASSERT_EQ(link->GetPath(path, sizeof path, &found, SLGP_UNCPRIORITY), S_OK);
  EXPECT_STREQ(path, "/opt/my tools/edit");
  EXPECT_EQ(Text(&IShellLinkA::GetArguments, link), "--new %f");
  EXPECT_EQ(Text(&IShellLinkA::GetWorkingDirectory, link), "/home/user/work");
  EXPECT_EQ(Text(&IShellLinkA::GetDescription, link), "Edits a file");
  // Five bytes hold four characters and the terminator, so "Edits a file" comes back as "Edit",
  // and a cut text still counts as S_OK.
  char cut[5];
  EXPECT_EQ(link->GetDescription(cut, sizeof cut), S_OK);
  EXPECT_STREQ(cut, "Edit");

  // Written and read back by a new object.
  ASSERT_EQ(link->SetArguments("-x \"two words\""), S_OK);
  EXPECT_EQ(file->IsDirty(), S_OK);
  const std::string saved = m_folder.File("copy.desktop");
  ASSERT_EQ(file->Save(korvane::Utf8ToUtf16(saved).c_str(), TRUE), S_OK);
  file->Release();
  link->Release();

  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile,
                             reinterpret_cast<void**>(&file)),
            S_OK);
  ASSERT_EQ(file->Load(korvane::Utf8ToUtf16(saved).c_str(), STGM_READ), S_OK);
  ASSERT_EQ(file->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&link)), S_OK);
  EXPECT_EQ(Text(&IShellLinkA::GetArguments, link), "-x \"two words\"");
  ASSERT_EQ(link->GetPath(path, sizeof path, nullptr, 0), S_OK);
  EXPECT_STREQ(path, "/opt/my tools/edit");
  EXPECT_EQ(Text(&IShellLinkA::GetDescription, link), "Edits a file");
  EXPECT_EQ(link->Resolve(nullptr, 0), S_FALSE);  // no such program here
  link->Release();
  file->Release();
}

TEST_F(ShellLinkTest, ReadsSymbolicLinksAndRefusesOtherFiles) {
  const std::string target = m_folder.File("target.txt");
  std::ofstream(target) << "x";
  const std::string symlinkPath = m_folder.File("shortcut");
  // The link holds a relative name, yet GetPath has to give the full path, so the name is resolved
  // against the link's own folder.
  ASSERT_EQ(symlink("target.txt", symlinkPath.c_str()), 0);
  const std::string plain = m_folder.File("plain.desktop");
  std::ofstream(plain) << "Exec=/bin/true\n";  // no [Desktop Entry] group

  IPersistFile* file = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile,
                             reinterpret_cast<void**>(&file)),
            S_OK);
  IShellLinkA* link = nullptr;
  ASSERT_EQ(file->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&link)), S_OK);
  ASSERT_EQ(file->Load(korvane::Utf8ToUtf16(symlinkPath).c_str(), STGM_READ), S_OK);
  char path[512];
  ASSERT_EQ(link->GetPath(path, sizeof path, nullptr, 0), S_OK);
  EXPECT_EQ(std::string(path), target);
  EXPECT_EQ(link->Resolve(nullptr, 0), S_OK);

  EXPECT_EQ(file->Load(korvane::Utf8ToUtf16(plain).c_str(), STGM_READ), STG_E_INVALIDHEADER);
  EXPECT_EQ(file->Load(korvane::Utf8ToUtf16(m_folder.File("missing")).c_str(), STGM_READ), STG_E_FILENOTFOUND);
  // A folder exists but is no launcher, so it gets the answer for a wrong format and not the one
  // for a missing file.
  EXPECT_EQ(file->Load(korvane::Utf8ToUtf16(m_folder.Path()).c_str(), STGM_READ), STG_E_INVALIDHEADER);
  // A failed load keeps what was loaded before.
  ASSERT_EQ(link->GetPath(path, sizeof path, nullptr, 0), S_OK);
  EXPECT_EQ(std::string(path), target);
  link->Release();
  file->Release();
}

TEST(LauncherFile, KeepsBlanksAndQuotesThroughItsTextForm) {
  korvane::ole::LauncherFile link;
  // The values hold what a text format easily loses: quotes, a dollar sign, a leading blank, and a
  // backslash followed by a trailing blank.
  link.target = "/a \"b\"/$c";
  link.arguments = "--x";
  link.folder = " lead";
  link.description = "trail \\ ";
  korvane::ole::LauncherFile back;
  ASSERT_TRUE(korvane::ole::ParseLauncherFile(korvane::ole::WriteLauncherFile(link, "/x/name.desktop"), back));
  EXPECT_EQ(back.target, link.target);
  EXPECT_EQ(back.arguments, link.arguments);
  EXPECT_EQ(back.folder, link.folder);
  EXPECT_EQ(back.description, link.description);
  // No name is set in the link; the Name line is taken from the file name without folder and
  // extension, so /x/name.desktop gives "name".
  EXPECT_NE(korvane::ole::WriteLauncherFile(link, "/x/name.desktop").find("Name=name\n"), std::string::npos);
}

}  // namespace
