// KcNumberFormatDlg: the number format template to give the selected texts
// (dialog 21307). The caller sets the template (empty, a template, or
// "indeterminate" when the selection's formats differ, which shows an empty
// box) and the no-items flag, which shows the notice that the FormatNum
// formula goes to the clipboard; after OK the template is the result.
#pragma once

#include "winext/controls/dialog_base.h"

class KcNumberFormatDlg : public KcDialog {
 public:
  explicit KcNumberFormatDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  void SetTemplate(const CString& text) { m_template = text; }
  const CString& GetTemplate() const { return m_template; }
  void SetNoItems(bool noItems) { m_noItems = noItems; }

 private:
  CString m_template;
  bool m_noItems = false;
};
