// The studio's workbook tree, as far as the open databases need it: it makes
// the catalogue workbook of a database that connects (an empty workbook
// named after the connection, marked loading), fills it in the background
// from a connection of the database's pool, finishes it when the load
// succeeds and removes it when the load fails or is cancelled. It also
// opens workbook files (for the worlds whose queries name them), keeps
// whether each workbook changed since it was read, built or saved, saves a
// workbook to its file and closes it. It owns the workbooks it holds. The
// tree window, its items and the workbook documents join with the workbook
// subsystem.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/cstring.h"

class KcDbms;
class KcWorkbookBase;
class KcWorkbookManager;

// The workbook's name in a path: the text after the last colon, backslash
// or slash; asked to strip the extension, cut at the first period among its
// last four characters (sales.kwb gives sales, my.workbook stays whole).
CString GetWorkbookNameFromPath(const CString& strPath, bool bStripExtension);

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

  // The workbook of the tree read from that file, else the file's workbook
  // record read (a version word 0x100 makes an ODBC workbook, any other a
  // Jov workbook), named after the file and entered unchanged, bound to no
  // database; null when the file cannot be read as a workbook.
  KcWorkbookBase* OpenWorkbookFile(const CString& strPath);
  // Writes the workbook's record to the path through a temporary file in
  // its folder, renamed over the path when complete.
  static bool WriteWorkbookFile(KcWorkbookBase* pWorkbook, const CString& strPath);
  // Saves a workbook of the tree to its file: then it is neither changed nor
  // transient. False for a workbook without a file or kept in a repository
  // (asking for a file and repository saves come with the workbook
  // documents), or when the write fails.
  bool SaveWorkbook(KcWorkbookBase* pWorkbook);
  // Marks a workbook of the tree changed or unchanged; a change ends its
  // being a transient catalogue.
  void SetModified(KcWorkbookBase* pWorkbook, bool bModified);
  bool IsModified(const KcWorkbookBase* pWorkbook) const;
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
    // Changed since it was read, built or saved.
    bool modified = false;
  };
  // The entry no longer transient, nor the manager's.
  void EndTransient(KcTreeEntry* pEntry);
  KcTreeEntry* FindEntry(const KcWorkbookBase* pWorkbook) const;

  TPtrList<KcTreeEntry> m_entries;
  KcWorkbookManager* m_pManager;
};
