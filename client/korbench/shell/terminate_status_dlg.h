// Dialog 30064: the background work of a connection is still running and
// cannot be removed directly; it shows while a stop waits for a catalogue
// load and closes when the load's end posts it WM_CLOSE. One shown after the
// load ended closes at once.
#pragma once

#include <atomic>

#include "platform/afx/dialog.h"

class KcDbms;

class KcTerminateStatusDlg : public CDialog {
 public:
  KcTerminateStatusDlg(CWnd* pParent, KcDbms* pDbms);

  BOOL OnInitDialog() override;
  INT_PTR DoModal() override;

  // From the load's thread: closes the dialog once its window shows, unless
  // it has ended meanwhile.
  void CloseWhenShown();

 private:
  KcDbms* m_pDbms;
  std::atomic<HWND> m_hShown{nullptr};
  std::atomic<bool> m_bEnded{false};
};
