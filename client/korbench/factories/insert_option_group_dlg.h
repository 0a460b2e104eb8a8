// KcInsertOptionButtonGroupDlg: how many option buttons (2 to 16) a new
// option group gets; the count is read after OK. The dialog starts from the
// count chosen last in this run of the studio (3 at first); the spin steps
// by one and beeps at the limits, never wrapping.
#pragma once

#include "platform/afx/dialog.h"

struct tagNMHDR;

class KcInsertOptionButtonGroupDlg : public CDialog {
 public:
  static constexpr int kMinimum = 2;
  static constexpr int kMaximum = 16;

  explicit KcInsertOptionButtonGroupDlg(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  // One spin step from the count (up: a negative delta); false at a limit
  // or for a count outside the range.
  static bool StepCount(int count, int delta, int& stepped);
  // The count the next dialog starts from.
  static int GetRememberedCount() { return s_remembered; }

  int m_count;

 protected:
  afx_msg void OnCountDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  static int s_remembered;
};
