/*
 * Finds or makes a log by name and appends timestamped lines to its file. GetLog looks in a table
 * guarded by a named mutex, while each KcLog guards its own file name and stream with m_lock, so
 * two different logs can be written at once. WriteGatedLine goes through two process-wide flags,
 * filled from the settings by the first gated line or by ReadLoggingStatus, and then hands over to
 * WriteLine, which tests no flag.
 */
#include "korserver/server_log.h"

#include <atomic>
#include <iostream>
#include <map>
#include <memory>

#include "korserver/server_settings.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"
#include "platform/user/message_queue.h"

namespace {

constexpr char kLogMapMutex[] = "KCLOG_LOG_MAP_LOCK";
// A wait for the table's mutex gives up after this long without messages.
constexpr ULONGLONG kLogMapWaitMs = 30000;
// While it waits, the thread looks for window messages this often.
constexpr DWORD kMessageSliceMs = 20;

std::atomic<bool> g_loggingStatus{true};
std::atomic<bool> g_loggingStatusRead{false};

// The table is never destroyed, so a pointer from GetLog still works while static objects are torn
// down at exit.
std::map<std::string, std::unique_ptr<KcLog>>& LogTable() {
  static auto* table = new std::map<std::string, std::unique_ptr<KcLog>>();  // lives as long as the process
  return *table;
}

// Dispatches every message waiting for this thread; true when there was one.
bool DispatchWaitingMessages() {
  bool any = false;
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    any = true;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return any;
}

}  // namespace

// Dispatching can run window procedures inside this call. A message handled 29 seconds into the
// wait moves the deadline to about 59 seconds.
bool korserver::WaitForMutexKeepingMessages(HANDLE hMutex) {
  ULONGLONG deadline = GetTickCount64() + kLogMapWaitMs;
  for (;;) {
    const DWORD result = WaitForSingleObject(hMutex, kMessageSliceMs);
    // An abandoned mutex belongs to the waiter just like a signaled one, so the caller must
    // release it in both cases.
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) return true;
    if (result != WAIT_TIMEOUT) return false;
    if (DispatchWaitingMessages()) deadline = GetTickCount64() + kLogMapWaitMs;
    if (GetTickCount64() >= deadline) return false;
  }
}

CString FormatLogTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  CString text;
  text.Format("%04.4d-%02.2d-%02.2d %02.2d:%02.2d:%02.2d,%03.3d: ", now.wYear, now.wMonth, now.wDay, now.wHour,
              now.wMinute, now.wSecond, now.wMilliseconds);
  return text;
}

KcLog* KcLog::GetLog(const CString& strName) {
  static HANDLE hMutex = CreateMutexA(nullptr, FALSE, kLogMapMutex);
  if (hMutex == nullptr || !korserver::WaitForMutexKeepingMessages(hMutex)) return nullptr;
  auto& table = LogTable();
  auto& entry = table[std::string(LPCTSTR(strName), strName.GetLength())];
  if (!entry) entry.reset(new KcLog());
  // The pointer stays good after the mutex is released: entries are never removed, and the KcLog
  // does not move when the map grows.
  KcLog* log = entry.get();
  ReleaseMutex(hMutex);
  return log;
}

// The old file is closed at once rather than at the next line. An empty name silences the log.
void KcLog::SetFileName(const CString& strFileName) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_file.is_open()) m_file.close();
  m_strFileName = strFileName;
}

CString KcLog::GetFileName() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_strFileName;
}

void KcLog::WriteLine(int /*nLevel*/, const CString& strText) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_strFileName.IsEmpty()) return;
  if (m_file.is_open()) m_file.close();
  m_file.clear();
  // Append mode creates a missing file and adds to an existing one; binary mode keeps the line end
  // a single "\n".
  m_file.open(LPCTSTR(m_strFileName), std::ios::out | std::ios::app | std::ios::binary);
  std::ostream& out = m_file.is_open() ? static_cast<std::ostream&>(m_file) : std::cerr;
  const CString prefix = FormatLogTime();
  out.write(LPCTSTR(prefix), prefix.GetLength());
  out.write(LPCTSTR(strText), strText.GetLength());
  // std::endl also flushes, so the line has left the stream's buffer before the next writer gets
  // the lock.
  out << std::endl;
}

void KcLog::WriteGatedLine(const CString& strText) {
  if (!g_loggingStatusRead.load()) ReadLoggingStatus();
  if (g_loggingStatus.load()) WriteLine(KLOG_INFO, strText);
}

void KcLog::ReadLoggingStatus() {
  const auto status = korserver::ReadSettingText("Logging Status");
  // A missing setting means on, but a REG_DWORD of 1 arrives as the text "1", which is not "yes",
  // and means off.
  g_loggingStatus = !status || korserver::IsYes(status);
  // Set last, so that a thread that sees this flag also sees the status stored before it.
  g_loggingStatusRead = true;
}
