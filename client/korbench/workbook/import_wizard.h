// The catalogue import wizard: a property sheet in wizard mode that fills a
// workbook (ODBC or host) from its data source. The start page settles the
// kind, a data-source page the source (or an open connection), the
// item-type and function-type pages what to read, and the two selection
// pages the tables, views, synonyms and procedures to take. The wizard owns
// its workbook while it runs; the workbook tree's commands run it modally
// and take the workbook it holds at the end. The catalogue refresh uses the
// same operations on a wizard it never shows.
//
// Behind the pages (import_runs.cpp): logging on, the importers of the
// workbook library, merging what they return, and the progress dialog on a
// user-interface thread of its own. The progress state is process-wide and
// guarded by one lock; the importers' cancel and stop flags are atomic.
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/controls/list_controls.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialogs/property_sheet.h"
#include "platform/afx/image_list.h"
#include "workbook/workbook_import.h"
#include "workbook/workbook_list_ctrl.h"

class KcDbms;
class KcImportWizard;
class KcJovDatabase;
class KcJovWorkbookImport;
class KcODBCWorkbookImport;
class KcWorkbookBase;
class KcWorkbookCatalog;

// The record of one item of a selection list.
class KcSelectItemsInfo : public CObject {
 public:
  bool m_bCandidate = true;
  KcWorkbookTable* m_pTable = nullptr;          // an existing table
  KcTableInfo* m_pTableInfo = nullptr;          // a candidate table, view or synonym
  KcWorkbookProcedure* m_pProcedure = nullptr;  // a procedure
  bool m_bRefresh = false;                      // a fresh copy of the existing item was chosen
};

// One item on its way from the source list to the target list during a
// move: its record, text and image.
struct KcSelectedItemInfo {
  KcSelectItemsInfo* info;
  CString text;
  int image;
};
using KcSelectedItemInfoList = std::vector<KcSelectedItemInfo>;

// Splits "owner.table" (or "\"owner\".\"table\"" at the quote-dot-quote,
// the owner keeping its leading quote and the table its trailing one) into
// its parts; a text without a dot has an empty owner.
void SplitOwnerAndTable(const CString& strText, CString& strOwner, CString& strTable);

class KcImportWizardPage : public CPropertyPage {
 public:
  KcImportWizardPage(KcImportWizard* pWizard, UINT nTemplate) : CPropertyPage(nTemplate), m_pWizard(pWizard) {}
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;
  BOOL OnWizardFinish() override;
  BOOL OnQueryCancel() override;
  // Keeps what the page shows in the wizard's records; Next and Back call it
  // before they turn the page.
  virtual void Store() {}

 protected:
  bool IsChecked(int nId) const;
  void Check(int nId, bool bChecked);
  KcImportWizard* m_pWizard;
};

class KcImportWizardStart : public KcImportWizardPage {
 public:
  explicit KcImportWizardStart(KcImportWizard* pWizard);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnWizardNext() override;
};

class KcImportWizardSelectDataSource : public KcImportWizardPage {
 public:
  explicit KcImportWizardSelectDataSource(KcImportWizard* pWizard) : KcImportWizardPage(pWizard, 2046) {}
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The data source chosen in list 2082, else empty.
  CString GetSelectedDataSource() const;
  // The open database chosen in list 8110, else null.
  KcDbms* GetSelectedDbms() const;

 protected:
  // The names of list 2082 (the machine's ODBC data sources, or the host's).
  virtual void FillDataSources();
  // Open connections of the page's kind go to list 8110.
  virtual bool IsPageKind(const KcDbms* pDbms) const;
  void UpdateButtons();
  CString m_strRemembered;
  CListBox m_sources;
  CListBox m_open;
};

class KcImportWizardSelectJovDataSource : public KcImportWizardSelectDataSource {
 public:
  explicit KcImportWizardSelectJovDataSource(KcImportWizard* pWizard) : KcImportWizardSelectDataSource(pWizard) {}
  void SetHostDataSourceNames(const CStringArray& names);

 protected:
  void FillDataSources() override;
  bool IsPageKind(const KcDbms* pDbms) const override;

 private:
  CStringArray m_hostNames;
};

class KcImportWizardTypes : public KcImportWizardPage {
 public:
  KcImportWizardTypes(KcImportWizard* pWizard, bool bJov);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void Store() override;

 private:
  bool m_bJov;
};

class KcImportWizardFunctionTypes : public KcImportWizardPage {
 public:
  explicit KcImportWizardFunctionTypes(KcImportWizard* pWizard) : KcImportWizardPage(pWizard, 30007) {}
  BOOL OnSetActive() override;
  void Store() override;
};

class KcImportWizardSelectItems : public KcImportWizardPage {
 public:
  KcImportWizardSelectItems(KcImportWizard* pWizard, bool bProcedures);
  ~KcImportWizardSelectItems() override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnDestroy();

  bool IsProcedurePage() const { return m_bProcedures; }
  // Owner "." name of every table or view to import (chosen candidates and
  // refreshed existing items).
  void GetSelectedNames(CStringList& names) const;
  // New table infos (the caller deletes them) of the synonyms to import.
  void GetSelectedSynonyms(KcTableInfoList& synonyms) const;
  // The next activation rebuilds the target list.
  void MarkTargetForRebuild() { m_bRebuildTarget = true; }
  // Frees every item record of both lists.
  void FreeItemRecords();

  void MoveToTarget(bool bAll);
  void MoveToSource(bool bAll);

 private:
  void FillSource();
  void FillTarget();
  void UpdateButtons();
  CString ItemText(const CString& strOwner, const CString& strName) const;
  void FreeRecords(KcWorkbookListCtrl& list);

  bool m_bProcedures;
  bool m_bRebuildTarget = true;
  bool m_bTearingDown = false;
  KcWorkbookListCtrl m_source;
  KcWorkbookListCtrl m_target;
  // The small images of both lists (strip 2066).
  CImageList m_images;
};

class KcImportWizard : public CPropertySheet {
 public:
  // The wizard fills the workbook (owned from now on); ppDbms receives the
  // database it connects, when given.
  KcImportWizard(const CString& strCaption, KcWorkbookCatalog* pWorkbook, CWnd* pParent, UINT nStartPage,
                 KcDbms** ppDbms, bool bNewWorkbook = false);
  ~KcImportWizard() override;

  INT_PTR DoModal() override;
  // The workbook the wizard holds; the caller takes it (the wizard forgets it).
  KcWorkbookCatalog* GetWorkbook() const { return m_pWorkbook; }
  KcWorkbookCatalog* TakeWorkbook();
  bool IsJov() const;
  KcWorkbookImportTypes* ImportTypes() const;
  bool IsNewWorkbook() const { return m_bNewWorkbook; }
  bool IsConnected() const { return m_bConnected; }
  bool IsImportCancelled() const { return m_bImportCancelled; }
  KcDbms* GetOpenDbms() const { return m_pOpenDbms; }
  bool m_bOdbcKind = true;

  // Page movements.
  void GoNext();
  void GoBack();
  // Finish and Cancel, each once.
  void Finish();
  void Cancel();

  // Import runs (import_runs.cpp).
  void Connect();
  void AttachOpenDbms();
  bool OpenDataSource(const CString& strName);
  bool ImportTVSNames();
  bool ImportSelectedItems();
  bool ImportTVSAll();
  bool ImportProcedures();
  bool ImportFunctions();
  // Uses an open connection's database (a data-source page's choice) when
  // it is of the workbook's kind.
  bool UseOpenDbms(KcDbms* pDbms);
  // The Jov database of the open database the wizard uses, or null.
  KcJovDatabase* GetJovDatabase() const;

  // The progress window (process-wide).
  void ShowImportProgress();
  static void HideImportProgress();
  static void ReshowImportProgress();
  static void EndImportProgress();
  static void SuspendImportNotifications();
  static void ResumeImportNotifications();
  // Whether the progress thread runs, and whether its window shows.
  static bool IsImportProgressRunning();
  static bool IsImportProgressShown();

  KcTableInfoList& AvailableTables() { return m_availableTables; }
  KcWorkbookProcedureList& AvailableProcedures() { return m_availableProcedures; }
  void DeleteAvailableTables();
  void DeleteAvailableProcedures();
  KcImportWizardSelectItems* GetTablePage() const { return m_pTablePage.get(); }
  KcImportWizardSelectItems* GetProcedurePage() const { return m_pProcedurePage.get(); }
  KcWorkbookImport* GetImporter() const;

 private:
  // The start page, a data-source page while the workbook has no data
  // source, the table and procedure pages; then wizard mode.
  void AddPages();
  void ClearButtons();
  void RestoreButtons();
  void ReplaceWorkbook(KcWorkbookCatalog* pWorkbook);
  void EnsureTypePages();
  void ActivatePage(CPropertyPage* pPage);
  KcODBCWorkbookImport* OdbcImporter();
  KcJovWorkbookImport* JovImporter();
  // The importer of the workbook's kind, made when missing.
  KcWorkbookImport* Importer();
  // Takes the connect string and login of the database object into the
  // workbook and binds the importer.
  void TakeDatabase(CDatabase* pDatabase);
  // Takes the open Jov database's login into the workbook and binds the
  // Jov importer; false when the database has no Jov connection.
  bool TakeJovDatabase(KcDbms* pDbms);
  // The host's owner pattern and its profile switch, the query names and
  // texts (when Jov queries are chosen) and the table names; false when
  // the table names cannot be read.
  bool ReadJovCatalogue(KcJovDatabase* pDatabase, DWORD& dwShowCurrentOwners, CString& strPattern,
                        CStringArray& astrQueryNames, CStringArray& astrQueryTexts, CStringArray& astrTableNames);
  bool ImportJovTableNames();
  // The host tables of the chosen names read into the list; false when the
  // host's list cannot be read or the import was cancelled.
  bool ImportJovChosenTables(const CStringList& names, KcWorkbookTableList& tables, unsigned short& nStatus);
  void FinishImporterRun(unsigned short nStatus);
  // The chosen tables, views and synonyms read and merged into the
  // workbook (functions too, once per run); false when cancelled.
  bool ImportChosenItems(const CStringList& names, const KcTableInfoList& synonyms);

  std::unique_ptr<KcImportWizardStart> m_pStartPage;
  std::unique_ptr<KcImportWizardSelectDataSource> m_pDataSourcePage;
  std::unique_ptr<KcImportWizardSelectJovDataSource> m_pJovDataSourcePage;
  std::unique_ptr<KcImportWizardTypes> m_pTypesPage;
  std::unique_ptr<KcImportWizardFunctionTypes> m_pFunctionTypesPage;
  std::unique_ptr<KcImportWizardSelectItems> m_pTablePage;
  std::unique_ptr<KcImportWizardSelectItems> m_pProcedurePage;
  KcWorkbookCatalog* m_pWorkbook;
  std::unique_ptr<KcODBCWorkbookImport> m_pOdbcImport;
  std::unique_ptr<KcJovWorkbookImport> m_pJovImport;
  bool m_bNewWorkbook;
  bool m_bLoggedOn = false;
  bool m_bConnected = false;
  bool m_bCancelled = false;
  bool m_bFinished = false;
  bool m_bFunctionsImported = false;
  bool m_bImportCancelled = false;
  KcTableInfoList m_availableTables;
  KcWorkbookProcedureList m_availableProcedures;
  KcDbms** m_ppDbms;
  KcDbms* m_pOpenDbms = nullptr;
  DWORD m_dwLastButtons = 0;
  UINT m_nStartPage;
};
