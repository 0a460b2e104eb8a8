#include "platform/kernel/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/waitable.h"

extern char** environ;

namespace korvane {

namespace {

// A started program: signalled once it has ended. A thread of its own waits
// for the program, so that none is left behind as a zombie.
class ProcessObject final : public Waitable {
 public:
  bool IsReadyFor(DWORD) const override { return m_ended; }
  bool Take(DWORD) override { return false; }

  void End(DWORD exitCode) {
    std::lock_guard<std::mutex> lock(SyncMutex());
    m_exitCode = exitCode;
    m_ended = true;
    WakeWaiters();
  }
  DWORD ExitCode() const {
    std::lock_guard<std::mutex> lock(SyncMutex());
    return m_ended ? m_exitCode : STILL_ACTIVE;
  }

 private:
  bool m_ended = false;
  DWORD m_exitCode = 0;
};

DWORD ErrorOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENOEXEC:
      return ERROR_BAD_FORMAT;
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    if (quoted) {
      if (c == '\\' && i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
        word += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      inWord = true;
      if (c == '"') quoted = true;
      else word += c;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace korvane

BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCSTR lpCurrentDirectory,
                    LPSTARTUPINFOA, LPPROCESS_INFORMATION lpProcessInformation) {
  std::vector<std::string> words =
      korvane::SplitCommandLine(lpCommandLine != nullptr ? lpCommandLine : "");
  const std::string program = lpApplicationName != nullptr ? std::string(lpApplicationName)
                              : words.empty()              ? std::string()
                                                           : words.front();
  if (program.empty() || lpProcessInformation == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (words.empty()) words.push_back(program);
  if (lpCurrentDirectory != nullptr && *lpCurrentDirectory != '\0') {
    struct stat folder;
    if (stat(lpCurrentDirectory, &folder) != 0 || !S_ISDIR(folder.st_mode)) {
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (lpCurrentDirectory != nullptr && *lpCurrentDirectory != '\0')
    posix_spawn_file_actions_addchdir_np(&actions, lpCurrentDirectory);
  // The caller's files stay its own; the program keeps only the standard three.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const bool searchPath = program.find('/') == std::string::npos;
  const int error = searchPath ? posix_spawnp(&pid, program.c_str(), &actions, nullptr,
                                              argv.data(), environ)
                               : posix_spawn(&pid, program.c_str(), &actions, nullptr,
                                             argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    SetLastError(korvane::ErrorOfErrno(error));
    return FALSE;
  }
  auto process = std::make_shared<korvane::ProcessObject>();
  std::thread([process, pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    process->End(WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                   : 128u + static_cast<DWORD>(WTERMSIG(status)));
  }).detach();
  lpProcessInformation->hProcess = korvane::InsertHandle(process);
  lpProcessInformation->hThread = korvane::InsertHandle(process);
  lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
  lpProcessInformation->dwThreadId = static_cast<DWORD>(pid);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  auto process = korvane::LookupHandleAs<korvane::ProcessObject>(hProcess);
  if (process == nullptr || lpExitCode == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *lpExitCode = process->ExitCode();
  return TRUE;
}
