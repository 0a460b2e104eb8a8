// KcTableInsertCellsDlg: how many table rows (mode 0, template 21232),
// columns (mode 1, 30060) or cells (mode 2, 30061) to insert, and whether
// above (left of) or below (right of) the selected ones. The count starts
// at 1 and lies in 1 to 99 (the class library's range message otherwise);
// the spin beside it steps it by one and beeps at either end; inserting
// before the selection is chosen at first.
#pragma once

#include "winext/controls/dialog_base.h"


class KcTableInsertCellsDlg : public KcDialog {
 public:
  enum KeMode : int { Rows = 0, Columns = 1, Cells = 2 };
  static constexpr UINT kMaxCount = 99;

  explicit KcTableInsertCellsDlg(KeMode mode, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // One spin step within 1 to 99: a negative delta raises the count, a
  // positive one lowers it; false (the count unchanged) at either end.
  static bool StepCount(UINT count, int delta, UINT& stepped);

  KeMode GetMode() const { return m_mode; }
  int GetCount() const { return static_cast<int>(m_count); }
  bool InsertsBefore() const { return m_before; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnCountDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  static int TemplateOf(KeMode mode);

  KeMode m_mode;
  UINT m_count = 1;
  bool m_before = true;
};
