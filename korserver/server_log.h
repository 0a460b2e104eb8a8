// The world server's named text logs ("Snapshot", "Dynamic"): one KcLog per
// name for the whole process, found through a table that the named mutex
// "KCLOG_LOG_MAP_LOCK" guards, so that every world server object of the
// process writes through the same log.
//
// A line is the local date and time to the millisecond, ": " and the text
// ("2025-01-02 03:04:05,006: Session ending. Id: 7"). The file is opened
// for appending for each line and left open until the next one.
#pragma once

#include <fstream>
#include <mutex>
#include <string>

#include "platform/afx/afx.h"

// Line levels.
enum KeLogLevel { KLOG_DEBUG = 0, KLOG_INFO = 1, KLOG_WARN = 2, KLOG_ERROR = 3 };

class KcLog {
 public:
  // The log of that name (exact comparison), made on first use; null when
  // the table's mutex could not be had.
  static KcLog* GetLog(const CString& strName);

  // The next line opens this file.
  void SetFileName(const CString& strFileName);
  CString GetFileName();

  // Writes the line with its prefix; nothing when the log has no file name.
  // Debug, Info, Warn and Error lines are all written; a file that cannot be
  // opened sends the line to standard error.
  void WriteLine(int nLevel, const CString& strText);
  // The line of level Info, only when "Logging Status" is on (missing or
  // "yes"). The setting is read by ReadLoggingStatus, at start and at each
  // reload, not per line.
  void WriteGatedLine(const CString& strText);

  // Reads "Logging Status" again, for every log of the process.
  static void ReadLoggingStatus();

 private:
  KcLog() = default;

  std::mutex m_lock;
  CString m_strFileName;
  std::ofstream m_file;
};

// The line prefix of the current local time.
CString FormatLogTime();

namespace korserver {
// Waits for a named mutex of the logs while keeping the thread's window
// messages flowing: each message that arrives starts a new 30-second wait;
// false when the wait ran out or failed.
bool WaitForMutexKeepingMessages(HANDLE hMutex);
}  // namespace korserver
