// KcTableInsertCellsDlg: how many table rows (mode 0, template 21232),
// columns (mode 1, 30060) or cells (mode 2, 30061) to insert, and whether
// before or after the selected ones. The count starts at 1 and inserting
// before is chosen; OK with a count below 1 beeps and stays.
#pragma once

#include "winext/controls/dialog_base.h"

class KcTableInsertCellsDlg : public KcDialog {
 public:
  enum KeMode : int { Rows = 0, Columns = 1, Cells = 2 };

  explicit KcTableInsertCellsDlg(KeMode mode, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  KeMode GetMode() const { return m_mode; }
  int GetCount() const { return m_count; }
  bool InsertsBefore() const { return m_before; }

 private:
  static int TemplateOf(KeMode mode);

  KeMode m_mode;
  int m_count = 1;
  bool m_before = true;
};
