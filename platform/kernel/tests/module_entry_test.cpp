#include "platform/kernel/module_entry.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/debug_output.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"

namespace KORVANE_FILE_NAMESPACE {

// What the entry functions below were called with, in order.
struct EntryCall {
  char library;
  DWORD reason;
  HINSTANCE module;
  bool operator==(const EntryCall&) const = default;
};
std::vector<EntryCall> g_calls;
bool g_refuseB = false;

template <char Library>
BOOL WINAPI RecordingEntry(HINSTANCE module, DWORD reason, LPVOID) {
  g_calls.push_back({Library, reason, module});
  return Library == 'B' && reason == DLL_PROCESS_ATTACH && g_refuseB ? FALSE : TRUE;
}

class ModuleEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    g_refuseB = false;
  }
  // The entry objects here live in the test program, so that is their module.
  const HINSTANCE m_program = GetModuleHandleA(nullptr);
};

TEST_F(ModuleEntries, LibrariesLoadedInAScopeAttachInLoadOrderAndDetachWhenUnloaded) {
  std::optional<korvane::ModuleEntry> a, b;
  {
    korvane::ModuleLoadScope scope;
    a.emplace(RecordingEntry<'A'>);
    b.emplace(RecordingEntry<'B'>);
    EXPECT_TRUE(g_calls.empty());  // nothing runs while the load goes on
    EXPECT_TRUE(scope.AttachLoadedModules());
  }
  EXPECT_EQ(g_calls, (std::vector<EntryCall>{{'A', DLL_PROCESS_ATTACH, m_program},
                                             {'B', DLL_PROCESS_ATTACH, m_program}}));
  b.reset();
  a.reset();
  EXPECT_EQ(g_calls.size(), 4u);
  EXPECT_EQ(g_calls[2], (EntryCall{'B', DLL_PROCESS_DETACH, m_program}));
  EXPECT_EQ(g_calls[3], (EntryCall{'A', DLL_PROCESS_DETACH, m_program}));
}

TEST_F(ModuleEntries, ARefusedAttachFailsTheLoadAndLeavesLaterLibrariesUnattached) {
  g_refuseB = true;
  std::optional<korvane::ModuleEntry> a, b, c;
  korvane::ModuleLoadScope scope;
  a.emplace(RecordingEntry<'A'>);
  b.emplace(RecordingEntry<'B'>);
  c.emplace(RecordingEntry<'C'>);
  EXPECT_FALSE(scope.AttachLoadedModules());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  // The loader now unloads what it loaded: the refused library gets its
  // detach, the one never attached gets none.
  c.reset();
  b.reset();
  a.reset();
  std::string order;
  for (const EntryCall& call : g_calls) order += std::string(1, call.library) + std::to_string(call.reason);
  EXPECT_EQ(order, "A1B1B0A0");
}

TEST_F(ModuleEntries, AnEntryUnloadedBeforeItsAttachIsForgotten) {
  korvane::ModuleLoadScope scope;
  std::optional<korvane::ModuleEntry> a(RecordingEntry<'A'>);
  a.reset();
  EXPECT_TRUE(scope.AttachLoadedModules());
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(ModuleEntries, InnerScopesTakeTheLibrariesLoadedWhileTheyLast) {
  korvane::ModuleLoadScope outer;
  std::optional<korvane::ModuleEntry> a(RecordingEntry<'A'>);
  {
    korvane::ModuleLoadScope inner;
    std::optional<korvane::ModuleEntry> b(RecordingEntry<'B'>);
    EXPECT_TRUE(inner.AttachLoadedModules());
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].library, 'B');
  }
  EXPECT_TRUE(outer.AttachLoadedModules());
  EXPECT_EQ(g_calls.back(), (EntryCall{'A', DLL_PROCESS_ATTACH, m_program}));
}

BOOL WINAPI RefusingEntry(HINSTANCE, DWORD reason, LPVOID) { return reason != DLL_PROCESS_ATTACH; }

// Runs `body` in a child process with its standard error going to a pipe;
// gives the child's exit status and what it wrote there.
std::pair<int, std::string> RunChild(void (*body)()) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, ""};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    body();
    _exit(0);
  }
  close(fds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(ModuleEntryAtStartUp, ARefusedAttachEndsTheProgramWithAClearError) {
  // A fresh process, in which nothing has been loaded since the start.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(korvane::ModuleEntry entry(RefusingEntry), ::testing::ExitedWithCode(127),
              "error while loading shared libraries: .*: the library refused to initialise; the program cannot start");
}

TEST(ModuleEntryLoadedByHand, ARefusalWithoutALoadScopeIsReportedAndTheProcessGoesOn) {
  // In a child process: a library loaded by hand may stay loaded after
  // dlclose, and would then answer the other tests' loads without refusing.
  const auto [status, output] = RunChild([] {
    void* library = dlopen(KERNEL_TEST_MODULE_DIR "/libkortestrefusing.so", RTLD_NOW | RTLD_LOCAL);
    _exit(library != nullptr ? 0 : 1);
  });
  EXPECT_EQ(status, 0) << "the library did not load";
  EXPECT_NE(output.find("libkortestrefusing.so: the library refused to initialise\n"), std::string::npos)
      << output;
  EXPECT_EQ(output.find("cannot start"), std::string::npos) << output;
}

TEST(ModuleEntryLoadedByLoadLibrary, ARefusalFailsTheLoad) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LoadLibraryA(KERNEL_TEST_MODULE_DIR "/libkortestrefusing.so"), nullptr);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
}

TEST(DebugOutput, WritesOneLinePerText) {
  const auto [status, output] = RunChild([] {
    OutputDebugStringA("first");
    OutputDebugStringA("second\n");
    OutputDebugStringA(nullptr);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "first\nsecond\n");
}

}  // namespace
