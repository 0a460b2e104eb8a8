// The database object of a Jov connection: one connection to the automation
// server of the Jov host query product, seen by the rest of the system as a
// database. Queries run as numbered server queries (query id, prepare or
// open, column facts, row fetches, column values, commit); the studio's
// workbook import reads the product's catalogue through it.
//
// It derives from KcOdbcDatabase so that it can stand wherever a database
// object is expected, but never opens that ODBC base. Every operation calls
// the server through KcJovDispatch; the server's last error text is the
// error report of every operation. Without a server (no program id could be
// created, or after CustomClose) every operation fails cleanly: the query
// operations answer their failure values and the lists are null.
//
// A Jov database is created, used and destroyed on one thread, which it
// initialises for components.
#pragma once

#include "common/dblink/jov_dispatch.h"
#include "common/dblink/odbc_database.h"
#include "datapak/db_variant.h"
#include "platform/afx/arrays.h"

// The program ids of the server, in the order tried when "APIInterfaceName"
// is exactly "Jov"; any other value tries them the other way round.
inline constexpr const char* kJovWinProgId = "JovWin.Interface";
inline constexpr const char* kTessaroTransvoProgId = "TessaroTransvo.Interface";

class KcJovDatabase : public KcOdbcDatabase {
 public:
  KcJovDatabase();
  ~KcJovDatabase() override;
  KcJovDatabase(const KcJovDatabase&) = delete;
  KcJovDatabase& operator=(const KcJovDatabase&) = delete;

  // Logs in: 0 when the server accepted the login, -1 otherwise. An
  // automation error is shown in a message box.
  short CustomOpenEx(CString strDataSource, CString strUser, CString strPassword);
  // Gives up the server; 0 always.
  short CustomClose();
  CString getLastErrorString();
  void resetLastError();
  CString GetConnOwnerName() const { return ownerName; }
  // The program id the server was created from; empty without a server.
  CString GetServerProgId() const { return m_strProgId; }

  // The server's id of the query; -1 on failure.
  LONG GetJovQueryID(const CString& strSQL);
  bool PrepareQuery(LONG nQueryId);
  bool OpenQuery(LONG nQueryId);
  bool CloseQuery(LONG nQueryId);
  bool CommitJov();
  // Completes the query on the server, then commits.
  void CompleteJovQuery(LONG nQueryId);
  // The query's column count; below 1 on failure. The text is for the trace.
  LONG GetColumnCount(LONG nQueryId, const CString& strSQL);
  // The name of column nIndex (from 0); the server sets the flag on an error.
  CString GetJovFieldName(LONG nQueryId, short nIndex, short& nError);
  // New lists of column count plus one entries whose first column-count
  // entries hold each column's length, or type text ("VARCHAR", "DATE-YES"
  // ...); null on failure. The caller deletes them.
  CStringArray* GetJovColumnLengths(LONG nQueryId, LONG nColumnCount);
  CStringArray* GetJovFieldTypes(LONG nQueryId, LONG nColumnCount);
  // The value of column nIndex of the current row: short, long, single,
  // double or text (dates as ODBC date-time text); false when the server
  // has none.
  bool GetJovColumnData(LONG nQueryId, short nIndex, CDBVariant& value);
  // Fetches the next row: a new list of column count plus one entries with
  // each value's text ("NULL" for an empty one), whose entry 0 is "VT_EMPTY"
  // after the last row; null on failure. The caller deletes it.
  CStringArray* GetJovMoveNext(LONG nQueryId, LONG nColumnCount);

  // The catalogue. Table names are appended as owner-dot-table.
  bool GetJovTableNames(const CString& strOwner, CStringArray& astrNames);
  bool GetJovQueryNames(const CString& strOwner, CStringArray& astrNames);
  bool isValidSQLQuery(const CString& strName);
  CString GetJovQueryText(const CString& strOwnerAndName);
  // One text per column at its index: name "__1__" type "__11__" length,
  // every entry but the last ending with "__0__".
  bool GetJovTableColumns(const CString& strOwner, const CString& strTable, CStringArray& astrColumns);
  CString GetJovTableText(const CString&) const { return "n\\a"; }
  static void BuildOwnerDotTable(const CString& strOwner, const CString& strTable, CString& strResult);

  // The name of a type code of the server.
  static CString JovTypeName(int nCode);

 private:
  // Writes the trace and the server's last error text to the debugger output.
  void TraceFailure(const CString& strTrace);
  // The column facts of one array kind, converted by the function.
  CStringArray* GetColumnFacts(LONG nQueryId, LONG nColumnCount, VARTYPE vt, bool bTypes);
  // Lists the names of objects of the mask; false when the server refuses.
  bool ListObjects(const CString& strOwner, short nMask, VARIANT& list);
  // The text GetJovObjectInfo gives; false when the call fails.
  bool ObjectInfo(const CString& strName, short nKind, short nFlag, CString& strText);

  KcJovDispatch server;
  CString ownerName;
  CString m_strProgId;
  bool m_bComInitialized = false;
};

// The login facts of a Jov connect string, and database and server from the
// ODBC handle when it answers (kept as they are when it does not).
void RecoverJovLoginParameters(HDBC hdbc, const CString& strConnect, CString& strDatabase, CString& strUser,
                               CString& strServer, CString& strDSN, CString& strPassword);
void GetJovDatabaseName(CDatabase* pDatabase, CString& strName);
// Encloses a name that holds a lower-case letter (and no double quote) in
// double quotes.
void QuoteJovName(CString& strName);
