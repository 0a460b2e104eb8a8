// The dialogs of the studio's connect and disconnect commands: the data
// sources sheet (KcDataSourcesPropertySheet, "Data Sources") with its ODBC
// page listing the machine's data sources and, when the host query
// product's server answers, its host page (KcJovDataSourcePage), and the
// choice of the open connections to close (KcConnectionSelectionDlg).
#pragma once

#include <vector>

#include "client/korbench/shell/jov_data_source_page.h"
#include "client/korbench/workbook/odbc_select_page.h"
#include "common/dblink/ds_info.h"
#include "datapak/ptr_list.h"
#include "platform/afx/dialog.h"
#include "platform/afx/dialogs/property_sheet.h"

class KcDbConnInfo;
class KcDbConnInfoDLP;
class KcDbms;
class KcProjectDoc;
class KcQuery;
class KcWorkbookBase;
class KcWorkbookManager;

class KcDataSourcesPropertySheet : public CPropertySheet {
 public:
  KcDataSourcesPropertySheet(UINT captionId, const CString& proposed, CWnd* parent = nullptr);

  // 0: an ODBC data source, 1: a data source of the host.
  int GetKind() const { return m_kind; }
  bool HasHostPage() const { return m_hasHostPage; }
  const CString& GetDataSource() const { return m_dataSource; }

 private:
  CString m_dataSource;
  int m_kind = 0;
  KcOdbcSelectPage m_odbcPage;
  KcJovDataSourcePage m_jovPage;
  bool m_hasHostPage = false;
};

// The open databases by name, for a purpose: 0 the ones to disconnect, 1
// the one to use, 2 the one whose data sources are configured (only
// databases whose manager lists databases). Databases still loading their
// catalogue are offered only when asked. One or several may be chosen; OK
// appends them to the caller's list in list order, and is disabled while
// nothing is chosen.
class KcConnectionSelectionDlg : public CDialog {
 public:
  enum KePurpose : int { Disconnect = 0, Use = 1, Configure = 2 };

  KcConnectionSelectionDlg(CWnd* parent, const TPtrList<KcDbms>& databases, TPtrList<KcDbms>* chosen,
                           bool single, int purpose, bool includeLoading);
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  HWND List() const;
  void UpdateOk();

  const TPtrList<KcDbms>& m_databases;
  TPtrList<KcDbms>* m_chosen;
  bool m_single;
  int m_purpose;
  bool m_includeLoading;
};

// The world's connections that its queries use (template 30050): the
// connection chosen shows its user name, its data source (a data source
// the machine does not define stays, shown by 51580) and the queries that
// use it; Rename runs the connection-name dialog. The descriptors of the
// list (the caller's copy) are edited in place.
class KcEditConnections : public CDialog {
 public:
  KcEditConnections(CWnd* parent, KcDbConnInfoDLP* connections, KcProjectDoc* document, const CString& select);
  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnConnectionChanged();
  afx_msg void OnDataSourceChanged();
  afx_msg void OnUserChanged();
  afx_msg void OnRename();
  DECLARE_MESSAGE_MAP()

 private:
  KcDbConnInfo* Selected() const;
  // Fills the data-source box for the selected connection's kind.
  void FillDataSources(const CString& current);

  KcDbConnInfoDLP* m_connections;
  KcProjectDoc* m_document;
  CString m_select;
  bool m_initialised = false;
  CString m_missing;
  KcDsInfoList m_dataSources;
};

// A query's workbook chosen among the studio's workbooks (template 30002):
// the query's name, its current workbook (loaded or as its workbook
// information records it), "<<None>>" and each workbook of the manager by
// display name. OK gives the chosen workbook (null for none) and whether
// the choice applies to every query of the world.
class KcAssociateWorkbookDlg : public CDialog {
 public:
  KcAssociateWorkbookDlg(CWnd* parent, KcQuery* query, KcWorkbookManager* manager, KcWorkbookBase** workbook,
                         bool* allQueries);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // A double-click on a workbook acts as OK.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The text of the query's current workbook.
  static CString CurrentWorkbookText(const KcQuery* query, const KcWorkbookManager* manager);

 private:
  KcQuery* m_query;
  KcWorkbookManager* m_manager;
  KcWorkbookBase** m_workbook;
  bool* m_allQueries;
};

// One entry of the attach-connection combo box: a project connection, or
// an open database that no project connection names.
struct KcEditConnectionInfo {
  KcDbConnInfo* connection = nullptr;
  KcDbms* database = nullptr;
};
using KcEditConnectionInfoList = std::vector<KcEditConnectionInfo>;

// Attaches a query to one of the world's connections or to an open
// database (which then becomes a connection of the world). IDOK when the
// query's connection changed.
class KcEditConnection : public CDialog {
 public:
  KcEditConnection(CWnd* parent, KcQuery* query, KcDbConnInfoDLP* connections, KcProjectDoc* document);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  const KcEditConnectionInfoList& GetEntries() const { return m_entries; }

 private:
  // The selected entry's data source into the read-only field.
  void ShowDataSource();
  const KcEditConnectionInfo* GetSelectedEntry();

  KcQuery* m_query;
  KcDbConnInfoDLP* m_connections;
  KcProjectDoc* m_document;
  KcEditConnectionInfoList m_entries;
};

// A connection of the list being edited and the name it had when the edit
// began: the edit-connections command carries renames over to the queries.
class KcSaveConnInfo : public CObject {
 public:
  explicit KcSaveConnInfo(KcDbConnInfo* connection);
  KcDbConnInfo* connection;
  CString name;
};

class KcSaveConnInfoList : public TPtrList<KcSaveConnInfo> {
 public:
  explicit KcSaveConnInfoList(const KcDbConnInfoDLP& connections);
  ~KcSaveConnInfoList() override;
  KcSaveConnInfoList(const KcSaveConnInfoList&) = delete;
  KcSaveConnInfoList& operator=(const KcSaveConnInfoList&) = delete;
};

// The world takes the edited copy of its connections: the world tree hears
// of the new list before the old one goes, then the copy (the list object
// too) replaces the world's and every publish profile follows it.
void ReplaceWorldConnections(KcProjectDoc* document, KcDbConnInfoDLP* copy);
