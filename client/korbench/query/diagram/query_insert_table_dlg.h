// The Insert Table dialog (template 203) of the query designer: the tables
// of the query's workbook, in its order; Add (and Enter, and a double
// click) inserts the selected ones into the tables view as one undoable
// step each and leaves the dialog open; Close and Escape close it.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"

class KcQueryTablesView;

class KcQueryInsertTableDlg : public CDialog {
 public:
  explicit KcQueryInsertTableDlg(KcQueryTablesView* pView);

  BOOL OnInitDialog() override;
  // Enter adds; the dialog stays.
  void OnOK() override;

 protected:
  afx_msg void OnAdd();
  afx_msg void OnClose();
  afx_msg void OnDblClkList();
  DECLARE_MESSAGE_MAP()

 private:
  // One insert-table step for the list item.
  void InsertItem(int nItem);

  CListBox m_list;
  KcQueryTablesView* m_pView;
};
