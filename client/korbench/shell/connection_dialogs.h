// The dialogs of the studio's connect and disconnect commands: the data
// sources sheet (KcDataSourcesPropertySheet, "Data Sources") with its ODBC
// page listing the machine's data sources, and the choice of the open
// connections to close (KcConnectionSelectionDlg). No host query product
// runs here, so the sheet has no host page and always answers the ODBC
// kind.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/dialog.h"
#include "platform/afx/dialogs/property_sheet.h"

class KcDbms;

class KcODBCDataSourcesPage : public CPropertyPage {
 public:
  KcODBCDataSourcesPage();
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  // In: the data source proposed; out: the one chosen.
  CString m_dataSource;

 protected:
  afx_msg void OnDoubleClick();
  DECLARE_MESSAGE_MAP()
};

class KcDataSourcesPropertySheet : public CPropertySheet {
 public:
  KcDataSourcesPropertySheet(UINT captionId, const CString& proposed, CWnd* parent = nullptr);

  // 0: an ODBC data source.
  int GetKind() const { return 0; }
  const CString& GetDataSource() const { return m_odbcPage.m_dataSource; }

 private:
  KcODBCDataSourcesPage m_odbcPage;
};

// The open databases by data source; OK keeps the selected ones in list
// order (none selected: OK does nothing).
class KcConnectionSelectionDlg : public CDialog {
 public:
  KcConnectionSelectionDlg(const TPtrList<KcDbms>& databases, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  const TPtrList<KcDbms>& GetSelected() const { return m_selected; }

 private:
  const TPtrList<KcDbms>& m_databases;
  TPtrList<KcDbms> m_selected;
};
