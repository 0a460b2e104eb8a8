// KcPSWorldSettings: the modal sheet of a world's database settings (the
// project's command 47166). Its data-control page (KcWSDataControlPpg)
// shows the data sheet's row limit, kept in the workspace, and the query
// row limit, dirty reads and local formatting of the sheet's connection;
// its spatial-queries page (KcWSSpatialQueriesPpg) the connection's
// spatial optimisation and overlap-function template, offering the
// database's templates. ApplyToConnections copies the values into every
// ODBC connection of the world and every open ODBC pool of the studio, so
// one set of limits governs them all, and broadcasts hint 40.
//
// Both pages take their values when they are built, and again when they
// open: OK or Apply on one page applies the values of both, whether the
// other was ever shown or not.
#pragma once

#include "platform/afx/dialogs/property_sheet.h"

class KcDbConnInfo;
class KcDbms;
class KcProjectDoc;
class KcPSWorldSettings;

class KcWSDataControlPpg : public CPropertyPage {
 public:
  explicit KcWSDataControlPpg(KcPSWorldSettings* sheet);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;

  int m_datasheetLimitOn = BST_CHECKED;
  UINT m_datasheetLimit = 1000;
  int m_queryLimitOn = BST_CHECKED;
  UINT m_queryLimit = 1000;
  int m_dirtyReads = BST_CHECKED;
  int m_localFormatting = BST_UNCHECKED;

 private:
  void LoadMembers();
  // The box switched on with the focus selects its edit's text; the edit
  // is enabled exactly while the box is on.
  void FollowLimitBox(int box, int edit);
  void FollowLimitEdit(int edit, int box);
  afx_msg void OnDatasheetLimitOnClicked();
  afx_msg void OnQueryLimitOnClicked();
  afx_msg void OnDatasheetLimitChanged();
  afx_msg void OnQueryLimitChanged();
  afx_msg void OnChanged();
  DECLARE_MESSAGE_MAP()

  KcPSWorldSettings* m_sheet;
};

class KcWSSpatialQueriesPpg : public CPropertyPage {
 public:
  KcWSSpatialQueriesPpg(KcDbms* database, KcPSWorldSettings* sheet);
  BOOL OnInitDialog() override;
  // Saving: templates offered, the box on and no template show 17739 and
  // the exchange fails.
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;

  int m_optimise = BST_UNCHECKED;
  CString m_template;

 private:
  void LoadMembers();
  afx_msg void OnChanged();
  DECLARE_MESSAGE_MAP()

  KcDbms* m_database;
  KcPSWorldSettings* m_sheet;
};

class KcPSWorldSettings : public CPropertySheet {
 public:
  // The pages show the connection's values (not owned) and the project's;
  // the database (or none) offers its overlap-function templates.
  KcPSWorldSettings(UINT captionId, CWnd* parent, KcDbConnInfo* connection, KcProjectDoc* document,
                    KcDbms* database);
  ~KcPSWorldSettings() override;

  // The pages' values into the project's data-sheet limit, its ODBC
  // connections and the studio's open ODBC pools; the project marked
  // modified, hint 40 broadcast; true.
  bool ApplyToConnections();

  KcDbConnInfo* GetConnection() const { return m_connection; }
  KcProjectDoc* GetDocument() const { return m_document; }
  KcWSDataControlPpg* GetDataControlPage() const { return m_dataPage; }

 private:
  KcWSDataControlPpg* m_dataPage;
  KcWSSpatialQueriesPpg* m_spatialPage;
  KcDbConnInfo* m_connection;
  KcProjectDoc* m_document;
  KcDbms* m_database;
};
