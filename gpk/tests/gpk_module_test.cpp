/*
 * Checks that Gpk takes its strings from the shared resource library in its own folder, first
 * within the test process and then in child processes. The first tests find Gpk's folder from the
 * address of one of its functions and compare it with the module that holds a string. Linking at
 * load time needs a new process for each run, so the probe tests fork, start a program with a
 * prepared library folder first in the search path, and compare its exit status and captured
 * output.
 */
#include "gpk/canvas/gpk_module.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "helpers/tests/settings_folder.h"
#include "platform/afx/extension_module.h"
#include "platform/kernel/module.h"
#include "platform/kernel/paths.h"
#include "resources/sharedres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

namespace fs = std::filesystem;

// Uses the returned length, not a terminator, to build the string; a length of 0 gives an empty
// path.
std::string ModuleFile(HINSTANCE module) {
  char path[4096];
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  return std::string(path, length);
}

std::string GpkFolder() {
  return korvane::FolderOfPath(
      ModuleFile(korvane::ModuleFromAddress(reinterpret_cast<const void*>(&DllLinkGpkResources))));
}

TEST(GpkModule, StringsComeFromTheLibraryBesideGpk) {
  const HINSTANCE holder = AfxFindStringResourceHandle(IDS_ERR_OLD_FILE_VERSION);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(ModuleFile(holder), korvane::JoinPath(GpkFolder(), "libsharedres.so"));
  EXPECT_EQ(LoadGpkString(IDS_ERR_OLD_FILE_VERSION), "Error: Old file version no longer supported");
  EXPECT_EQ(LoadGpkString(9999), "");
}

// The second unlink must do nothing, and must not keep the next link from working. The test ends
// linked, so later tests in this process still find their strings.
TEST(GpkModule, UnlinkingTwiceAndLinkingAgainIsSafe) {
  DllLinkGpkResources();
  DllUnlinkGpkResources();
  DllUnlinkGpkResources();
  DllLinkGpkResources();
  EXPECT_EQ(LoadGpkString(IDS_ERR_UNKNOWN_FILE_FORMAT), "Error: Unknown file format");
}

// Runs the probe program with Gpk taken from a folder of its own (holding the
// test strings as its shared resource library, or none), and everything else
// from the build's folder.
class GpkProbe : public ::testing::Test {
 protected:
  // A status of -1 remains when the child did not exit normally, for example when a signal ended
  // it.
  struct Run {
    int status = -1;
    std::string out, err;
  };

  Run Start(bool withStrings) {
    // A hard link gives the library a path in the probe's folder without a copy. Both folders must
    // be on the same file system, otherwise this throws.
    fs::create_hard_link(fs::path(KORVANE_OUTPUT_DIR) / "libgpk.so", m_folder.File("libgpk.so"));
    if (withStrings)
      fs::create_hard_link(fs::path(GPK_PROBE_DIR) / "libsharedres.so",
                           m_folder.File("libsharedres.so"));
    const std::string out = m_folder.File("out.txt"), err = m_folder.File("err.txt");
    const pid_t pid = fork();
    if (pid == 0) {
      // The probe's folder comes first, so its libgpk.so is found before the one in the build's
      // folder.
      setenv("LD_LIBRARY_PATH", (m_folder.Path() + ":" + KORVANE_OUTPUT_DIR).c_str(), 1);
      // The codes 125 and 126 mark a failed redirection and a failed start. _exit leaves without
      // running the parent's exit handlers or flushing its buffered output a second time.
      if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(125);
      const std::string program = std::string(GPK_PROBE_DIR) + "/gpk_module_probe";
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(126);
    }
    Run run;
    int status = 0;
    // The files are read only after the child has ended, when its output is complete.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = Read(out);
    run.err = Read(err);
    return run;
  }

  helpers_test::SettingsFolder m_folder;

 private:
  // A file that cannot be opened reads as an empty text.
  static std::string Read(const std::string& path) {
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
      char buffer[4096];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
      std::fclose(file);
    }
    return text;
  }
};

TEST_F(GpkProbe, GpkLinksTheLibraryBesideItselfAndUnlinksIt) {
  const Run run = Start(true);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "loaded: [A string of the library beside Gpk]\n"
            "unlinked: []\n"
            "linked again: [A string of the library beside Gpk]\n");
}

TEST_F(GpkProbe, WithoutTheSharedResourceLibraryGpkDoesNotLoad) {
  const Run run = Start(false);
  // Differs from Start's own codes 125 and 126, so a failure to start the program cannot pass for
  // the refused load. The empty output shows that the probe printed none of its lines.
  EXPECT_EQ(run.status, 127);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Failed to load resource dll: sharedres.dll\n"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("libgpk.so: the library refused"), std::string::npos) << run.err;
}

}  // namespace
