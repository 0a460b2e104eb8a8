// KcWorkbookManager: the studio's list of open workbooks, each with the
// database whose catalogue it describes (none for a workbook opened alone),
// and the current workbook. Queries find their workbook through it: by the
// workbook, by its database, by a query's workbook reference, or by the
// data source of a connection catalogue. Entries are searched from the
// head; the first match wins. The manager owns its entries, not the
// workbooks or databases.
//
// An entry carries the transient flag of its workbook (the workbook tree
// keeps it the same): set for a connection catalogue that was built and not
// yet saved or changed. A connection catalogue has no document to hold it.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/cstring.h"

class KcDbms;
class KcWorkbookBase;
class KcWorkbookQueryInfo;

struct KcWorkbookInfo {
  KcWorkbookBase* workbook;
  KcDbms* dbms;
  bool transient;
};

// The manager's entries, the first first.
class KcWorkbookInfoList : public TPtrList<KcWorkbookInfo> {};

class KcWorkbookManager {
 public:
  KcWorkbookManager() = default;
  KcWorkbookManager(const KcWorkbookManager&) = delete;
  KcWorkbookManager& operator=(const KcWorkbookManager&) = delete;
  ~KcWorkbookManager();

  // Appends an entry; when asked, makes the workbook current.
  void AddWorkbook(KcWorkbookBase* workbook, KcDbms* dbms, bool makeCurrent, bool transient = false);
  // The workbook becomes current; the database of its entry takes it as its
  // catalogue workbook.
  void SetCurrentWorkbook(KcWorkbookBase* workbook);
  KcWorkbookBase* GetCurrentWorkbook() const { return m_current; }
  // Removes the workbook's entry; the current workbook is cleared when it
  // was that one.
  void RemoveWorkbook(KcWorkbookBase* workbook);
  // The database of the current workbook's entry, or null.
  KcDbms* GetCurrentDatabase() const;
  // Entries bound to the database are bound to none.
  void ForgetDbms(KcDbms* dbms);

  KcWorkbookInfo* FindWorkbookInfo(const KcWorkbookBase* workbook) const;
  // The first entry with that database; null for none.
  KcWorkbookInfo* FindWorkbookInfoByDatabase(const KcDbms* dbms) const;
  // The first entry whose workbook a query's reference names: its file name
  // equal to the reference's workbook name (exactly), its saved-in-database
  // flag equal to the reference's, and for a workbook kept in a database its
  // storage data source equal too. An empty name names nothing.
  KcWorkbookInfo* FindWorkbookInfoForQuery(const KcWorkbookQueryInfo& reference) const;
  // The first transient entry whose database has the data source (case
  // ignored).
  KcWorkbookInfo* FindWorkbookInfoByDataSource(const CString& dataSource) const;
  // The entries, the first first.
  const KcWorkbookInfoList& GetEntries() const { return m_entries; }

 private:
  KcWorkbookInfoList m_entries;
  KcWorkbookBase* m_current = nullptr;
};
