// KcJovWorkbookImport: the importer of a host-query workbook. It reads the
// catalogue of the Jov host query product through the Jov database of an
// open Jov connection (KcJovDatabase: table names, query names and texts,
// column descriptions) and fills the request's lists as the workbook
// library's importers do.
//
// The texts it reads are the Jov database's own forms: a table name is
// owner-dot-table, where an owner and a table that hold lower-case letters
// are each in double quotes (SplitTableName); a column description is
// name "__1__" type "__11__" length, every description but the last ending
// with "__0__" (ImportJovColumns); a query name is owner-dot-name. The
// tables it makes keep their names as the host writes them, quotes and all,
// so that the SQL built from them reads back on the host.
//
// The host has no procedures, operators, functions or aggregates: an
// import of those leaves their lists empty. Status words: 4 when stopped
// (what was read is kept), 9 when cancelled.
#pragma once

#include "workbook/workbook_import.h"

class KcJovDatabase;
class KcWorkbookDatabase;

class KcJovWorkbookImport : public KcWorkbookImport {
 public:
  static constexpr unsigned short kResultStopped = 4;
  static constexpr unsigned short kResultCancelled = 9;

  KcJovWorkbookImport(KcImpNotifyCallback callback, KcWorkbookJov* pWorkbook);
  ~KcJovWorkbookImport() override;

  // The full import of the tables chosen with AddTableToImport (their
  // columns read from the host; a table the host refuses for privilege is
  // left out) and of the host's queries when the request asks for query
  // names; procedures and functions come back empty. False without a Jov
  // database (SetCDatabase) or when cancelled.
  bool ImportItems(unsigned short& result) override;
  // A host connection has no ODBC handles.
  bool SyncLogin(void*, void*) override { return false; }
  // Binds the importer to the workbook database's login.
  bool SyncLogin(KcWorkbookDatabase* pDatabase) override;
  bool UnSyncLogin() override;
  KcWorkbookDatabase* GetSyncedDatabase() const { return m_pSyncedDatabase; }

  // Makes one table in the tables list for each name of astrTableNames not
  // yet there and, when query names are given, adds the host's queries
  // (names and texts in the same order) to the queries list, replacing a
  // query of the same owner and name. False when cancelled (status 9).
  bool ImportJovItems(unsigned short& result, DWORD dwShowCurrentOwners, const CStringArray& astrQueryNames,
                      const CStringArray& astrQueryTexts, const CStringArray& astrTableNames,
                      const CString& strOwnerPattern, KcWorkbookJov* pWorkbook);
  // Adds the described columns to the table; a description without its
  // "__1__" or with an empty name, and a second column of one name, are
  // left out. False when any was left out.
  bool ImportJovColumns(unsigned short& result, const CStringArray& astrColumns, KcWorkbookTable* pTable);

  // For each name of the list whose table the tables list holds: reads its
  // columns from the host and imports them. A table whose columns the host
  // refuses for lack of privilege is dropped from the list and from the
  // tables list; a name without a table is passed over. False when
  // cancelled (status 9); a stop (status 4) ends the walk.
  bool ImportJovTableColumns(unsigned short& result, KcJovDatabase* pDatabase, CStringArray& astrTableNames);

  DWORD GetShowCurrentOwners() const { return m_dwShowCurrentOwners; }
  // The Jov database given with SetCDatabase, or null.
  KcJovDatabase* GetJovDatabase() const;

  // Owner and table of a host table name: at the first quote-dot-quote
  // when there is one (each part keeping its quotes; an owner the host
  // closed with a doubled quote keeps one), else at the first dot.
  static void SplitTableName(const CString& strText, CString& strOwner, CString& strTable);
  // Owner and name of a host query name, at its first dot.
  static void SplitQueryName(const CString& strText, CString& strOwner, CString& strName);
  // The parts of one column description; false when it is damaged.
  static bool ParseColumnDescription(const CString& strText, CString& strName, CString& strType, int& nLength,
                                     bool& bNullable);

 protected:
  // A host connection is never a universal server.
  virtual bool IsIUS() { return false; }

 private:
  // The status of a cancel or stop asked for, else 0.
  unsigned short Interruption() const;
  void Notify(enumImpNotify code, void* pData) const;
  KcWorkbookTable* MakeTable(const CString& strOwner, const CString& strName, KcWorkbookJov* pWorkbook);
  bool ImportQueries(unsigned short& result, KcJovDatabase* pDatabase);

  KcImpNotifyCallback m_callback;
  KcWorkbookDatabase* m_pSyncedDatabase = nullptr;
  DWORD m_dwShowCurrentOwners = 0;
};

// Whether the host's error text says the user may not read the object:
// "does not have the privilege" after its first character.
bool IsJovPrivilegeError(const CString& strError);
