// The modal dialog in which the user picks one data source of the machine
// (dialog 11129 of the shared resource library): user and system data
// sources with their images, sorted by name; the chosen description goes to
// the caller, who deletes it. Callers bracket DoModal with
// KcDblink::SetupResourceInstance and RestoreResourceInstance.
#pragma once

#include "common/dblink/ds_info.h"
#include "platform/afx/dialog.h"

class KcDataSourceSelectionDlg : public CDialog {
 public:
  KcDataSourceSelectionDlg(CWnd* pParent, KcDsInfo** ppSelection, const CString& strInitialName, bool* pbCheck,
                           bool bShowCheck, bool bComponentStorageOnly);
  ~KcDataSourceSelectionDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  // F1: the class library's help (the main window's help command).
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg void OnSelChangeDataSource();
  afx_msg void OnDblclkDataSource();
  // The ODBC administrator; the list is read again after it, the data
  // source selected before staying selected.
  afx_msg void OnAdministerDataSources();
  DECLARE_MESSAGE_MAP()

 private:
  void FillDataSources();
  // Selects the data source of that name (the first one when none has it);
  // OK is enabled while one is selected.
  void SelectDataSource(const CString& strName);
  HWND ListBox() const;
  int CurrentSelection() const;
  void StoreCheckState();

  KcDsInfoList m_list;
  KcDsInfo** m_ppSelection;
  CString m_strInitialName;
  bool* m_pbCheck;
  bool m_bShowCheck;
  bool m_bComponentStorageOnly;
};
