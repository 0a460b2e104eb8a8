// KcInsertOptionButtonGroupDlg: how many option buttons a new option group
// gets; the count is read after OK. A count below 1 or not a number keeps
// the dialog open (so does one above 100).
#pragma once

#include "platform/afx/dialog.h"

class KcInsertOptionButtonGroupDlg : public CDialog {
 public:
  explicit KcInsertOptionButtonGroupDlg(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* pDX) override;

  int m_count = 3;
};
