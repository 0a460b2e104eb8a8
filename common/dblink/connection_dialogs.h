// The dialogs of the connection layer, from templates of the shared
// resource library (callers bracket DoModal with
// KcDblink::SetupResourceInstance and RestoreResourceInstance, except the
// open-database dialog, which does that itself):
//   KcConnectStatusDlg  "Connection in progress" with Cancel, shown while a
//                       connect thread runs (11023);
//   KcKorvaneLoginDlg   the login name and password of the data source
//                       being opened, written into the open's descriptor
//                       on OK (11022);
//   KcOpenDatabaseDlg   "Open Database": a data source, user and password
//                       handed to a callback that may refuse them (11128).
#pragma once

#include "common/dblink/ds_info.h"
#include "platform/afx/dialog.h"

class KcDbConnInfoDataSource;
class KcDbConnOpenOptionsJov;
class KcDbConnOpenOptionsODBC;

class KcConnectStatusDlg : public CDialog {
 public:
  explicit KcConnectStatusDlg(CWnd* pParent);

  // Creates the dialog modelessly over the parent.
  virtual BOOL CreateModeless();
  BOOL OnInitDialog() override;

  // Filled in before the dialog runs.
  CString m_strDataSourceName;
  CString m_strUserName;

 protected:
  afx_msg void OnCancelButton();
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* m_pParent;
};

class KcKorvaneLoginDlg : public CDialog {
 public:
  KcKorvaneLoginDlg(KcDbConnOpenOptionsODBC* pOptions, CWnd* pParent);
  KcKorvaneLoginDlg(KcDbConnOpenOptionsJov* pOptions, CWnd* pParent);

  BOOL OnInitDialog() override;
  // The login name and password go into the options' descriptor.
  void OnOK() override;

 protected:
  // WM_USER + 100: focuses the password (lParam non-zero) or the login
  // name, with its whole text selected.
  afx_msg LRESULT ForceFocus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  // F1: the class library's help (the main window's help command).
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  DECLARE_MESSAGE_MAP()

 private:
  // The descriptor of whichever options the dialog was made for.
  KcDbConnInfoDataSource* Descriptor() const;

  KcDbConnOpenOptionsODBC* m_pOptions = nullptr;
  KcDbConnOpenOptionsJov* m_pJovOptions = nullptr;
};

class KcOpenDatabaseDlg : public CDialog {
 public:
  enum : int { DISABLE_DSN = 1, NO_CONTEXT_HELP = 2, HIDE_CHECK = 4 };
  // The callback: data source, user, password, check box, system flag; 0
  // keeps the dialog open.
  typedef int (*NotificationCallback)(CString strDSN, CString strUser, CString strPassword, int nCheck,
                                      int nSystem);

  KcOpenDatabaseDlg();
  KcOpenDatabaseDlg(CWnd* pParent, int nFlags);
  ~KcOpenDatabaseDlg() override;

  void SetNotificationCallbacks(NotificationCallback pfnCallback) { m_pfnCallback = pfnCallback; }
  INT_PTR DoModal() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void UpdateDsnList();

  CString m_strDataSourceName;
  CString m_strUserName;
  CString m_strPassword;
  int m_nCheck = 1;
  bool m_bDefaultSystem = false;

 private:
  int m_nFlags;
  NotificationCallback m_pfnCallback = nullptr;
  KcDsInfoList* m_pDsnList = nullptr;
};
