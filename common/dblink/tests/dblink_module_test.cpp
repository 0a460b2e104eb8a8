/*
 * Checks how Dblink finds its shared resource library, reads strings from it and makes it the
 * current resource module. The first tests use the library loaded in this process, and a handle
 * they swap or a module they add is put back before the test ends. The ProbeFolder tests need a
 * process that starts afresh: Populate fills a folder with libraries, with or without the shared
 * one, Start runs a probe program from there, and its exit status and output are compared.
 */
#include "common/dblink/dblink.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "helpers/tests/settings_folder.h"
#include "platform/afx/extension_module.h"
#include "platform/kernel/module.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/resources.h"
#include "resources/sharedres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

namespace fs = std::filesystem;

std::string ModuleFile(HINSTANCE module) {
  char path[4096];
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  return std::string(path, length);
}

TEST(DblinkModule, LoadsTheSharedResourceLibraryFromItsOwnFolder) {
  const KcDblink& lib = KcDblink::GetLib();
  ASSERT_NE(lib.GetInstanceHandle(), nullptr);
  ASSERT_NE(lib.GetResourceHandle(), nullptr);
  const std::string dblink = ModuleFile(lib.GetInstanceHandle());
  EXPECT_EQ(korvane::FileNameOfPath(dblink), "libdblink.so");
  EXPECT_EQ(ModuleFile(lib.GetResourceHandle()),
            korvane::JoinPath(korvane::FolderOfPath(dblink), "libsharedres.so"));

  CString text;
  EXPECT_TRUE(KcDblink::LoadStringW(IDS_ERR_UNKNOWN_FILE_FORMAT, text));
  EXPECT_EQ(text, "Error: Unknown file format");
  text = "stale";
  // A failed load also empties the string, so the old text cannot be mistaken for the one asked
  // for.
  EXPECT_FALSE(KcDblink::LoadStringW(9999, text));
  EXPECT_EQ(text, "");
  // Unlike LoadStringW, the format calls return true for an unknown id and give an empty text.
  EXPECT_TRUE(KcDblink::FormatString1(text, 9999, "x"));
  EXPECT_EQ(text, "");
  // This text has no inserts, so the two arguments leave no trace in the result.
  EXPECT_TRUE(KcDblink::FormatString2(text, IDS_ERR_OUT_OF_MEMORY, "x", "y"));
  EXPECT_EQ(text, "Error: Out of memory");
}

TEST(DblinkModule, SwapsTheResourceModuleAndPutsItBack) {
  const HINSTANCE before = AfxGetResourceHandle();
  const HINSTANCE saved = KcDblink::SetupResourceInstance();
  EXPECT_EQ(saved, before);
  EXPECT_EQ(AfxGetResourceHandle(), KcDblink::GetLib().GetResourceHandle());
  KcDblink::RestoreResourceInstance(saved);
  EXPECT_EQ(AfxGetResourceHandle(), before);
}

TEST(DblinkModule, ResourcesTheApplicationLacksAreFoundInTheChain) {
  const HINSTANCE shared = KcDblink::GetLib().GetResourceHandle();
  EXPECT_EQ(AfxFindStringResourceHandle(IDS_ERR_OUT_OF_MEMORY), shared);
  // Strings are stored in blocks of 16, and block n / 16 + 1 holds string n; string 9, for
  // example, lies in block 1. A lookup by resource type must therefore name the block, not the
  // string.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDS_ERR_OUT_OF_MEMORY / 16 + 1), RT_STRING), shared);

  // Another extension module, among the system libraries; ended, it leaves
  // the chain.
  const HINSTANCE probe = AfxLoadLibrary(DBLINK_PROBE_DIR "/libsharedres.so");
  ASSERT_NE(probe, nullptr);
  AFX_EXTENSION_MODULE record;
  ASSERT_TRUE(AfxInitExtensionModule(record, probe));
  // Creating the object puts the module into the chain. It is not deleted here, as ending the
  // extension module below removes it.
  new CDynLinkLibrary(record, TRUE);
  // String 9 is found in the probe library, while the out-of-memory string still comes from the
  // shared one, so adding a module hides nothing that was found before.
  EXPECT_EQ(AfxFindStringResourceHandle(9), probe);
  EXPECT_EQ(AfxFindStringResourceHandle(IDS_ERR_OUT_OF_MEMORY), shared);
  // Must come before the library is freed, or the chain would still lead to an unloaded module.
  AfxTermExtensionModule(record);
  EXPECT_EQ(AfxFindStringResourceHandle(9), nullptr);
  EXPECT_TRUE(AfxFreeLibrary(probe));
}

TEST(DblinkModule, ResourceLibraryIsLookedForBesideTheModuleOnly) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadResourceDLL(KcDblink::GetLib().GetInstanceHandle(), "korvane_no_such.dll"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to load resource dll: korvane_no_such.dll\n");
  // The program's own module lies in the same folder here.
  const HINSTANCE again = LoadResourceDLL(GetModuleHandleA(nullptr), "sharedres.dll");
  // A library that is already loaded comes back with the same handle and one more reference, which
  // the next line gives up. The name sharedres.dll leads to the file libsharedres.so.
  EXPECT_EQ(again, KcDblink::GetLib().GetResourceHandle());
  AfxFreeLibrary(again);
}

// A folder holding hard links to the programs' libraries, with or without a
// shared resource library, where a probe program runs.
class ProbeFolder : public ::testing::Test {
 protected:
  void Populate(bool withStrings) {
    for (const fs::directory_entry& entry : fs::directory_iterator(KORVANE_OUTPUT_DIR)) {
      const std::string name = entry.path().filename();
      // rfind with position 0 tests for the prefix alone. The real libsharedres.so is left out, so
      // that each test decides whether one is present.
      if (!entry.is_regular_file() || name.rfind("lib", 0) != 0 || entry.path().extension() != ".so" ||
          name == "libsharedres.so") {
        continue;
      }
      Link(entry.path(), name);
    }
    Link(fs::path(DBLINK_PROBE_DIR) / "dblink_start_probe", "dblink_start_probe");
    Link(fs::path(DBLINK_PROBE_DIR) / "dblink_load_probe", "dblink_load_probe");
    // The probe's library has the same file name but strings of its own, which shows which of the
    // two was read.
    if (withStrings) Link(fs::path(DBLINK_PROBE_DIR) / "libsharedres.so", "libsharedres.so");
  }

  struct Run {
    int status;
    std::string out, err;
  };

  Run Start(const std::string& program, const std::vector<std::string>& arguments = {}) {
    int out[2], err[2];
    // A status of -1 also stands for a program that did not exit normally, such as one ended by a
    // signal.
    if (pipe(out) != 0 || pipe(err) != 0) return {-1, "", ""};
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      close(out[0]);
      close(err[0]);
      const std::string path = m_folder.File(program);
      std::vector<char*> argv{const_cast<char*>(path.c_str())};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execv(path.c_str(), argv.data());
      // Reached just when execv failed. _exit leaves the buffers and exit handlers copied from the
      // test program alone, and 126 differs from the statuses the tests expect.
      _exit(126);
    }
    // The parent must close its copies of the write ends, or ReadAll would never see the end of
    // the data.
    close(out[1]);
    close(err[1]);
    // The output is read before waiting, since a child facing a full pipe could not finish.
    Run run{-1, ReadAll(out[0]), ReadAll(err[0])};
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
  }

  void Link(const fs::path& from, const std::string& name) {
    std::error_code error;
    // A hard link cannot cross file systems; in that case the file is copied.
    fs::create_hard_link(from, m_folder.File(name), error);
    if (error) fs::copy_file(from, m_folder.File(name));
  }
  helpers_test::SettingsFolder m_folder;

 private:
  static std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
  }
};

TEST_F(ProbeFolder, StringsComeFromTheLibraryBesideDblink) {
  Populate(true);
  const Run run = Start("dblink_start_probe");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "LoadStringW(1) 1: A string of the library beside Dblink\n"
            "FormatString1(2): One insert: alpha.\n"
            "FormatString2(3): Second two before first one\n"
            "LoadStringW(4) 0: []\n");
}

TEST_F(ProbeFolder, WithoutTheSharedResourceLibraryAProgramLinkingDblinkDoesNotStart) {
  Populate(false);
  const Run run = Start("dblink_start_probe");
  // 127 rather than the 126 of a failed execv, so the program file was found and its loading
  // failed.
  EXPECT_EQ(run.status, 127);
  EXPECT_EQ(run.out, "");  // main never ran
  EXPECT_NE(run.err.find("Failed to load resource dll: sharedres.dll\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("libdblink.so: the library refused to initialise; the program cannot start"),
            std::string::npos)
      << run.err;
}

TEST_F(ProbeFolder, WithoutTheSharedResourceLibraryLoadingDblinkFails) {
  Populate(false);
  for (const char* loader : {"plain", "afx"}) {
    const Run refused = Start("dblink_load_probe", {m_folder.File("libdblink.so"), loader});
    EXPECT_EQ(refused.status, 1) << loader;
    // 1114 is the Windows code for a library whose initialisation failed.
    EXPECT_EQ(refused.out, "refused, error 1114\n") << loader;
    EXPECT_NE(refused.err.find("Failed to load resource dll: sharedres.dll"), std::string::npos)
        << refused.err;
  }

  // The library is added to the same folder and nothing else changes, so its absence alone caused
  // the refusals above.
  Link(fs::path(DBLINK_PROBE_DIR) / "libsharedres.so", "libsharedres.so");
  const Run loaded = Start("dblink_load_probe", {m_folder.File("libdblink.so")});
  EXPECT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_EQ(loaded.out, "loaded\n");
}

}  // namespace
