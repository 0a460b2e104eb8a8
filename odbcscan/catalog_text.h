// Small helpers of the catalogue readers and texts: values of a fetched
// result with their trailing blanks removed, and names as SQL literals.
#pragma once

#include <cstdlib>

#include "odbcscan/odbc_fetch.h"

namespace korvane::odbcscan {

// The value at the 1-based row and column, trailing blanks removed; empty
// outside the result.
inline CString Cell(const KcODBCRecordList& rows, int nRow, int nColumn) {
  CString text;
  rows.GetData(nRow, nColumn, text);
  text.TrimRight();
  return text;
}

inline int Number(const KcODBCRecordList& rows, int nRow, int nColumn) {
  return std::atoi(Cell(rows, nRow, nColumn).GetString());
}

// The inside of a single-quoted SQL literal: the name with its quotes doubled.
inline CString Lit(const CString& name) {
  CString text = name;
  text.Replace("'", "''");
  return text;
}

inline bool HasNul(const CString& text) { return text.Find('\0') >= 0; }

// The prefix that names a Calvera database of this or another server
// ("database" or "database@server"). It is an identifier, not a literal,
// so a name holding anything but a plain identifier, or no database, gets
// none.
inline bool CalveraRemotePrefix(const CString& strServer, const CString& strDatabase, CString& prefix) {
  prefix = strDatabase;
  if (!strServer.IsEmpty()) prefix += "@" + strServer;
  return !strDatabase.IsEmpty() && !HasNul(prefix) && prefix.FindOneOf(" '\";:,()\t\r\n") < 0;
}

}  // namespace korvane::odbcscan
