// The size and layout of a new table or crosstab: columns (1 to 100), rows
// (1 to 256), the alignment of the cells (0 left, 1 right, 2 centre) and a
// minimum width, a length in the default units that may not be negative.
// The spins step by one and beep at the limits, never wrapping.
#pragma once

#include "gpk/objects/dimension.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"

struct tagNMHDR;

class KcInsertTableDlg : public CDialog {
 public:
  static constexpr UINT kMaxColumns = 100;
  static constexpr UINT kMaxRows = 256;

  explicit KcInsertTableDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  // One spin step (up: a negative delta) within 1 to `maximum`; false at a
  // limit.
  static bool StepValue(UINT value, int delta, UINT maximum, UINT& stepped);

  UINT m_columns = 2;
  UINT m_rows = 2;
  int m_alignment = 0;
  KcDimension m_minimumWidth;

 protected:
  afx_msg void OnRowsDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnColumnsDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void Step(int editId, UINT maximum, int delta);

  CComboBox m_alignmentBox;
};

// The same dialog for a crosstab.
class KcInsertCrosstabDlg : public KcInsertTableDlg {
 public:
  using KcInsertTableDlg::KcInsertTableDlg;
};
