// Binary values of the repository moved between files and the database a
// piece at a time, where the drivers would hold a whole value in memory:
// the SQLite driver hands a blob over as hexadecimal text beside SQLite's own
// copy and takes a value sent at execution whole before SQLite copies it
// again; psqlODBC holds a bytea result or parameter whole, as escaped text
// beside its bytes. So on SQLite the values go through a connection of
// SQLite's own to the data source's file, with SQLite's incremental blob
// I/O (sqlite_blob_connection.h), and on PostgreSQL through slices of the
// value and large objects the server builds from pieces
// (postgres_large_values.h). Other databases, and SQLite data sources
// without a file of their own, leave the values to the driver.
#pragma once

#include "common/dblink/dbms_type.h"
#include "common/dblink/lo_temp_file.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class KcOdbcDatabase;
class KcSqlParams;

// What reading a value found.
enum class KeLargeValueRead {
  Found,        // the value, in its file
  NoRow,        // the select gave no row
  Null,         // the value is null
  Unsupported,  // not read here: read it through the driver
  Failed,       // its file could not be written (the reason in the error text)
};

// Column nColumn (from 0) of the first row of the select, with its values
// bound, read in pieces into a new file in one view of the database.
// Database errors raise the database's exception.
KeLargeValueRead ReadLargeValue(KcOdbcDatabase* pDatabase, KeDBMSType eType, const CString& strSelect,
                                const KcSqlParams& params, int nColumn, KcLOTempFile*& pFile, CString* pError);

// Whether a value of the set is a file.
bool BindsFiles(const KcSqlParams& params);

// The places of the "?" markers of a statement outside quotes and comments.
std::vector<int> MarkerPositions(const CString& strStatement);

// A file whose bytes go to the database a piece at a time, open for reading
// while it lives. A file that cannot be opened or read raises a file
// exception that names it.
class KcLargeValueSource {
 public:
  explicit KcLargeValueSource(const CString& strFileName);
  ~KcLargeValueSource();
  KcLargeValueSource(const KcLargeValueSource&) = delete;
  KcLargeValueSource& operator=(const KcLargeValueSource&) = delete;

  int64_t Size() const;
  // The next bytes, at most nBytes, into pBuffer: how many (0 at the end).
  size_t Read(void* pBuffer, size_t nBytes);
  const CString& FileName() const { return m_strFileName; }

 private:
  CString m_strFileName;
  int m_file;
};
