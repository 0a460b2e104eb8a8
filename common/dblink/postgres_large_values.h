// Binary values of PostgreSQL statements moved a piece at a time, since
// psqlODBC holds a bytea parameter or result whole (large_values.h): a file
// value becomes a large object on the server, written from the file's
// pieces (lo_put), which the statement reads whole on the server (lo_get)
// and which goes again after it; a selected value is read in slices
// (substring) in one repeatable-read transaction, or, when the server keeps
// it compressed (where each slice would be decompressed from the value's
// start), from a large object that the transaction makes of it once.
#pragma once

#include "common/dblink/large_values.h"

class KcPostgresLargeValues {
 public:
  // Runs the statement with its values bound, each file value through a
  // large object made for it and removed after (in the statement's
  // transaction when it has one). No values stay bound to the database.
  static void Execute(KcOdbcDatabase* pDatabase, const CString& strSQL, const KcSqlParams& params);
  // Column nColumn (from 0) of the first row of the select, read in slices
  // into a new file.
  static KeLargeValueRead Read(KcOdbcDatabase* pDatabase, const CString& strSelect, const KcSqlParams& params,
                               int nColumn, KcLOTempFile*& pFile, CString* pError);
};
