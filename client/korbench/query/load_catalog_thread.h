// The background load of an open database's catalogue workbook: a thread
// that runs the workbook tree's background import once, on a connection of
// the database's pool, and ends the load through the database (which tells
// the main frame: code 1 loaded, 2 failed, 7 cancelled). And the small
// dialog that the new-query dialog shows while a catalogue still loads.
#pragma once

#include <atomic>

#include "common/dblink/connect_thread.h"
#include "platform/afx/dialog.h"

class KcDbms;

class KcLoadCatalogThread : public KcMultiThread {
 public:
  explicit KcLoadCatalogThread(KcDbms* pDbms) : m_pDbms(pDbms) {}

  // The import, once; then the thread ends.
  void DoWork(DWORD dwThreadId) override;
  // Stopped: the database's OnCatalogStopped; else OnCatalogLoaded with the
  // import's answer.
  void DoTerm(DWORD dwThreadId) override;

  // Whoever stops the thread before it ends sets this.
  void SetStopped() { m_bStopped = true; }
  bool IsStopped() const { return m_bStopped; }
  // Returns once the thread has ended.
  void WaitUntilEnded() { WaitForEnd(); }

 private:
  KcDbms* m_pDbms;
  std::atomic<bool> m_bStopped{false};
  bool m_bImported = false;
};

// Dialog 21304: the catalogue is loading; Cancel ends it (the load goes on).
class KcCatalogIsLoadingDlg : public CDialog {
 public:
  explicit KcCatalogIsLoadingDlg(CWnd* pParent = nullptr);
};
