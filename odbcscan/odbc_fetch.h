// The fetch layer of the catalogue importer: KcODBCFetch runs one statement
// on an open ODBC connection (the importer's handles, never freed here),
// describes its result columns and loads every row as text into a
// KcODBCRecordList, a table of strings addressed by 1-based row and column.
//
// Rows are fetched in blocks of ten with column-wise binding where the
// driver has SQLExtendedFetch, one at a time otherwise. A slot takes at least
// 511 characters and the column's declared size up to 32,767; a value longer
// than its slot is read whole with SQLGetData where the driver can position
// on the row, and otherwise reported as cut, never cut silently. A fetch
// that fails ends the loop, keeping the rows read before, and reports the
// error.
// Failures are handed to the import message sink (odbcscan_messages.h), never
// shown in a message box on the importing thread.
#pragma once

#include <cstdint>
#include <vector>

#include "common/dblink/dbms_type.h"
#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"

class KcODBCColumn : public CObject {
 public:
  // Result column names are kept to this many characters.
  static constexpr int kMaxNameChars = 29;

  KcODBCColumn(const CString& strName, short nType, uint64_t ulSize = 0)
      : m_strName(strName), m_nType(nType), m_ulSize(ulSize) {}

  const CString& GetName() const { return m_strName; }
  short GetType() const { return m_nType; }
  // The column size the driver declared (0 when unknown).
  uint64_t GetSize() const { return m_ulSize; }
  // SQL_LONGVARCHAR (-1) or SQL_LONGVARBINARY (-4).
  bool IsLong() const { return m_nType == -1 || m_nType == -4; }

 private:
  CString m_strName;
  short m_nType = 0;
  uint64_t m_ulSize = 0;
};

// Rows (each a CStringArray, one string per column) or column descriptions
// (KcODBCColumn); the list deletes its elements and cannot be copied.
class KcODBCRecordList : public CObArray {
 public:
  KcODBCRecordList() = default;
  KcODBCRecordList(const KcODBCRecordList&) = delete;
  KcODBCRecordList& operator=(const KcODBCRecordList&) = delete;
  ~KcODBCRecordList() override;

  void DeleteAll();
  int GetRowCount() const { return static_cast<int>(GetSize()); }
  // The number of strings of the first row; 0 without rows.
  int GetColumnCount() const;
  // Empties the text, then copies the value at the 1-based row and column;
  // false (text empty) when either lies outside the list.
  bool GetData(int nRow, int nColumn, CString& strText) const;
  // The column description at a 0-based position, when this list holds them.
  const KcODBCColumn* GetColumnAt(int nIndex) const;
};

class KcODBCFetch : public CObject {
 public:
  // Bytes of one value slot (UTF-16 text, terminator included); a column
  // of a larger declared size gets a slot of its size, up to the maximum.
  static constexpr int kSlotBytes = 1024;
  static constexpr int kMaxSlotBytes = 65536;
  static constexpr int kSqlApiExtendedFetch = 59;
  static constexpr int kSqlApiMoreResults = 61;
  static constexpr int kSqlApiSetPos = 68;

  // Stores the arguments and reads the driver's function table; nothing runs.
  KcODBCFetch(void* hEnv, void* hDbc, KeDBMSType eType, const CString& strSql, short nRowsetSize,
              short nConcurrency, short nCursorType);
  // The importer's form: keyset-driven, read-only, rowsets of ten (one
  // without extended fetch); runs the statement and loads every row into
  // the record list.
  KcODBCFetch(const CString& strSql, KcODBCRecordList* pRecords, void* hEnv, void* hDbc, KeDBMSType eType);
  KcODBCFetch(const KcODBCFetch&) = delete;
  KcODBCFetch& operator=(const KcODBCFetch&) = delete;
  ~KcODBCFetch() override;

  // Runs the statement; bHasResults tells whether it returned columns.
  // Refused (false) once it ran.
  bool ExecuteCommand(bool& bHasResults);
  bool DescribeResults();
  // Executes, describes and binds as far as not done, then fetches rowsets
  // into the list: all of them, or with a row limit at most
  // RowsetFetchesFor(limit, rowset size). True when more rows may follow.
  bool FetchData(KcODBCRecordList* pRecords, long lRowLimit);
  const KcODBCRecordList& GetColumns() const { return m_columns; }

  bool IsExtendedFetchSupported() const { return m_functions[kSqlApiExtendedFetch] != 0; }
  bool AreMultipleResultSetsSupported() const { return m_functions[kSqlApiMoreResults] != 0; }
  short GetRowsetSize() const { return m_nRowsetSize; }
  KeDBMSType GetDBMSType() const { return m_eDBMSType; }
  // Whether a failure ended the last fetch (the rows before it are kept).
  bool FetchFailed() const { return m_bFetchFailed; }

  // The number of rowset fetches a row limit allows: ceil(limit / rowset
  // size), one for a limit up to the rowset size; 0 (no bound) for limit 0.
  static long RowsetFetchesFor(long lRowLimit, int nRowsetSize);

 private:
  void ReadFunctionTable();
  bool IsPositionalUpdateThruAPISupported();
  bool AllocateStatement();
  void SetFetchOptions();
  bool ExecuteFetch();
  bool AllocateBindSpaceAndLengths();
  bool BindFetchResult();
  void UnBindFetchResult();
  // 1 more rows may follow, 0 the end of the data, -1 a failure.
  int FetchRows(KcODBCRecordList* pRecords);
  // 0 done, 1 no memory, 2 a row error, 3 a value that could not be read.
  int loadRecords(KcODBCRecordList* pRecords, const unsigned short* pRowStatus, unsigned long ulRowsFetched);
  bool ReadWholeValue(unsigned long ulRow, int nColumn, CString& strValue);
  void DropStatement();
  void ReAllocateBindSpaceAndLengths();
  void PostError();
  void PostOtherError(int nCode);

  void* m_hEnv = nullptr;
  void* m_hDbc = nullptr;
  void* m_hStmt = nullptr;
  bool m_bExecuted = false;
  bool m_bDescribed = false;
  bool m_bBound = false;
  bool m_bFetchFailed = false;
  std::vector<std::vector<unsigned char>> m_values;
  std::vector<std::vector<int64_t>> m_lengths;
  std::vector<int> m_slotBytes;
  std::vector<unsigned short> m_rowStatus;
  short m_nCursorType = 1;
  short m_nConcurrency = 1;
  short m_nRowsetSize = 10;
  short m_nColumns = -1;
  int m_nExtendedFetch = 0;
  int m_nPositionalUpdate = 0;
  int m_nMultipleResults = 0;
  unsigned short m_functions[100] = {};
  KeDBMSType m_eDBMSType = GENERIC;
  CString m_strSql;
  KcODBCRecordList m_columns;
};

class KcODBCRecordListList : public TPtrList<KcODBCRecordList> {};
using KcODBCRecordListListIter = TPtrListIterator<KcODBCRecordList>;
class KcODBCFetchList : public TPtrList<KcODBCFetch> {};
using KcODBCFetchListIter = TPtrListIterator<KcODBCFetch>;
