// A connection of SQLite's own to the database file of a SQLite data source,
// which reads and writes blobs a piece at a time with SQLite's incremental
// blob I/O (large_values.h says why the driver cannot). Its statements run
// in transactions of its own; errors raise database exceptions with SQLite's
// message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/dblink/large_values.h"

class CDatabase;
struct sqlite3;
struct sqlite3_stmt;

class KcSqliteBlobConnection {
 public:
  // A connection to the file of the open SQLite connection, reading or also
  // writing; null when the data source has no file (an in-memory database)
  // or the file cannot be opened, so that the driver carries the values.
  static std::unique_ptr<KcSqliteBlobConnection> Open(CDatabase* pDatabase, bool bWrite);
  ~KcSqliteBlobConnection();
  KcSqliteBlobConnection(const KcSqliteBlobConnection&) = delete;
  KcSqliteBlobConnection& operator=(const KcSqliteBlobConnection&) = delete;

  // One transaction; a writing connection takes the write lock at once.
  void Begin();
  void Commit();
  void Rollback();

  // Runs the statements of the text; the values (may be null) bind to the
  // markers of its one statement. A file value is bound first as a small
  // mark of its own, then found among the rows the statement changed,
  // sized, and written there a piece at a time.
  void Execute(const CString& strSQL, const KcSqlParams* pParams);

  // Column nColumn (from 0) of the first row of the select, read in pieces
  // into a new file. Unsupported when that column is no column of a table
  // that the select reads alone (by its own name).
  KeLargeValueRead Read(const CString& strSelect, const KcSqlParams& params, int nColumn, KcLOTempFile*& pFile,
                        CString* pError);

 private:
  KcSqliteBlobConnection(sqlite3* pDb, bool bWrite) : m_pDb(pDb), m_bWrite(bWrite) {}

  // A row one statement inserted or updated.
  struct Change {
    std::string database;
    std::string table;
    int64_t rowid;
  };
  // Where a file value went: the column of a changed row.
  struct Place {
    std::string database;
    std::string table;
    std::string column;
    int64_t rowid = 0;
  };

  [[noreturn]] void Fail(int nCode) const;
  void Check(int nCode) const;
  // Prepares one statement of the text from nOffset on; the offset moves past
  // it. Null for blank text.
  sqlite3_stmt* Prepare(const CString& strSQL, int& nOffset) const;
  void Bind(sqlite3_stmt* pStatement, const KcSqlParams& params, const std::vector<std::string>& marks) const;
  // Runs a prepared statement to its end.
  void StepToEnd(sqlite3_stmt* pStatement) const;
  // The changed row and column that holds the mark.
  bool FindMark(const std::vector<Change>& changes, const std::string& mark, Place& place) const;
  // Writes the file into the place, sized to the file.
  void WriteFile(const CString& strFileName, const Place& place) const;
  static void OnChange(void* pChanges, int nOperation, const char* pszDatabase, const char* pszTable,
                       long long nRowid);

  sqlite3* m_pDb;
  bool m_bWrite;
  bool m_bInTransaction = false;
};
