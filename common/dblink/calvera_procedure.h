// A statement of its own for calls of the Calvera server's procedures (large
// objects and row values): parameters bound one by one, every ODBC failure
// raised through the rowset's CheckOdbcError as a database exception, and the
// statement freed however the caller leaves.
#pragma once

#include <cstdint>

#include "common/dblink/odbc_rowset.h"
#include "platform/odbc/odbc_calls.h"

class KcCalveraProcedure {
 public:
  explicit KcCalveraProcedure(KcOdbcRowset& rowset) : m_rowset(rowset) {
    const RETCODE code = korvane::odbc::AllocStatement(rowset.m_pDatabase->m_hdbc, &m_hstmt);
    rowset.CheckOdbcError(code == SQL_SUCCESS && m_hstmt == nullptr ? SQL_ERROR : code, nullptr);
  }
  ~KcCalveraProcedure() {
    if (m_hstmt != nullptr) korvane::odbc::FreeStatement(m_hstmt, SQL_DROP);
  }
  KcCalveraProcedure(const KcCalveraProcedure&) = delete;
  KcCalveraProcedure& operator=(const KcCalveraProcedure&) = delete;

  void Bind(unsigned short number, short direction, short cType, short sqlType, uint64_t size, void* buffer,
            SQLLEN length, SQLLEN* indicator) {
    m_rowset.CheckOdbcError(korvane::odbc::BindParameter(m_hstmt, number, direction, cType, sqlType, size, 0,
                                                         buffer, length, indicator),
                            m_hstmt);
  }
  // Runs the call; the code, checked only when `check` is set.
  RETCODE Call(const char* sql, bool check = true) {
    RETCODE code;
    do {
      code = korvane::odbc::ExecDirect(m_hstmt, sql, korvane::odbc::ConnectionTextForm(m_rowset.m_pDatabase->m_hdbc));
    } while (code == SQL_STILL_EXECUTING);
    if (check) m_rowset.CheckOdbcError(code, m_hstmt);
    return code;
  }
  // Closes the call and forgets its parameters.
  void Reset() {
    korvane::odbc::FreeStatement(m_hstmt, SQL_CLOSE);
    korvane::odbc::FreeStatement(m_hstmt, SQL_RESET_PARAMS);
  }

 private:
  KcOdbcRowset& m_rowset;
  HSTMT m_hstmt = nullptr;
};
