// Starting programs: CreateProcess over posix_spawn, never through a shell.
// The command line is split into the program's arguments by blanks, a pair
// of double quotes grouping a word with blanks (\" inside quotes is a quote);
// the program is the application name when given, else the first word, found
// on PATH when it names no folder. The new process gets the caller's
// environment and, when given, its own working folder; no handle or file of
// the caller is inherited. The process handle is signalled when the program
// ends (WaitForSingleObject); the thread handle stands for the same process.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/access_rights.h"
#include "platform/kernel/win_types.h"

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
typedef STARTUPINFOA STARTUPINFO;
typedef STARTUPINFOA* LPSTARTUPINFOA;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Flags of STARTUPINFO: the fields that count, and launch feedback.
#define STARTF_USESHOWWINDOW 0x00000001u
#define STARTF_FORCEONFEEDBACK 0x00000040u
#define STARTF_FORCEOFFFEEDBACK 0x00000080u

#define NORMAL_PRIORITY_CLASS 0x00000020u
#define STILL_ACTIVE 259u

// Starts the program; FALSE with the last error (ERROR_FILE_NOT_FOUND,
// ERROR_ACCESS_DENIED, ERROR_DIRECTORY for a bad working folder,
// ERROR_INVALID_PARAMETER for an empty command). The startup record's title
// and show command have no effect on a program here.
BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                    DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                    LPSTARTUPINFOA lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation);
inline BOOL CreateProcess(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES process,
                          LPSECURITY_ATTRIBUTES thread, BOOL inherit, DWORD flags,
                          LPVOID environment, LPCSTR folder, LPSTARTUPINFOA startup,
                          LPPROCESS_INFORMATION information) {
  return CreateProcessA(application, commandLine, process, thread, inherit, flags, environment,
                        folder, startup, information);
}
// The exit code, or STILL_ACTIVE while the program runs (a program ended by
// a signal gives 128 plus the signal's number).
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);

namespace korvane {
// The words of a command line, by the rule above.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
}  // namespace korvane
