// KcDialog: the modal dialog base of the suite's dialogs. On every turn of
// its modal loop it runs the command-UI update of its controls, so a button
// whose command has an update handler follows that handler, and (unless a
// derived dialog clears m_bDisableIfNoHandler) a button with no handler at all
// is disabled.
#pragma once

#include "platform/afx/dialog.h"

class KcDialog : public CDialog {
  DECLARE_DYNAMIC(KcDialog)
 public:
  KcDialog(int nIDTemplate, CWnd* pParentWnd = nullptr);
  ~KcDialog() override;

  // Updates the controls with the dialog as command target, then answers
  // whether the loop goes on.
  BOOL ContinueModal() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  BOOL m_bDisableIfNoHandler = TRUE;
};
