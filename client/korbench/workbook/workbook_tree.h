// The studio's workbook tree, as far as the open databases need it: it makes
// the catalogue workbook of a database that connects (an empty workbook
// named after the connection, marked loading), fills it in the background
// from a connection of the database's pool, finishes it when the load
// succeeds and removes it when the load fails or is cancelled. It owns the
// workbooks it holds. The tree window, its items and the workbook documents
// join with the workbook subsystem.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/cstring.h"

class KcDbms;
class KcWorkbookBase;
class KcWorkbookManager;

class KcWorkbookTree {
 public:
  // The manager, when given, gets an entry for every workbook the tree holds.
  explicit KcWorkbookTree(KcWorkbookManager* pManager = nullptr) : m_pManager(pManager) {}
  KcWorkbookTree(const KcWorkbookTree&) = delete;
  KcWorkbookTree& operator=(const KcWorkbookTree&) = delete;
  // Deletes every workbook it holds.
  ~KcWorkbookTree();

  // A new empty workbook for the database's connection (ODBC or Jov),
  // loading, named after the connection (", (2)", "(3)" ... when the name
  // is taken), bound to the database and transient; none without a main
  // connection. With auto-load off the loading mark is cleared at once.
  KcWorkbookBase* ShowConnectionCatalog(KcDbms* pDbms, bool bAutoLoad);
  // Fills the workbook from the database's catalogue through Odbcscan on a
  // connection of the database's pool, the database answering whether to
  // stop; a Jov workbook is not filled. Runs on the catalogue thread.
  static bool BackgroundImport(KcDbms* pDbms, KcWorkbookBase* pWorkbook);
  // The load succeeded: the workbook is no longer loading or refreshing.
  void OnCatalogLoaded(KcWorkbookBase* pWorkbook);
  // Takes the workbook out and deletes it.
  void RemoveWorkbook(KcWorkbookBase* pWorkbook);
  // Workbooks bound to the database are bound to none.
  void ForgetDbms(KcDbms* pDbms);
  bool HasWorkbookForDataSource(const CString& strDataSource) const;
  // The workbook of that display name (case ignored), or null.
  KcWorkbookBase* FindWorkbook(const CString& strDisplayName) const;
  // The database a workbook is bound to, or null.
  KcDbms* GetWorkbookDatabase(const KcWorkbookBase* pWorkbook) const;

 private:
  struct KcTreeEntry {
    KcWorkbookBase* workbook;
    KcDbms* dbms;
    // A connection catalogue until it is modified, saved or replaced.
    bool transient;
  };
  KcTreeEntry* FindEntry(const KcWorkbookBase* pWorkbook) const;

  TPtrList<KcTreeEntry> m_entries;
  KcWorkbookManager* m_pManager;
};
