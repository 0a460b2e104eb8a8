// The bound columns of a select read the standard way, and the block of rows
// one fetch brings. Columns of a fixed size (integers, reals, flags) and
// texts (characters, numerics and dates as text) are bound, so a fetch fills
// them without a driver call per value; binary, long and unknown columns are
// left to SQLGetData. A fetch brings a block of rows when nothing needs
// SQLGetData, or when the driver reads it on a row of a block; otherwise one
// row. A bound text longer than its buffer is read again whole with
// SQLGetData. Nothing is bound unless the driver's SQLGetData reads any
// column in any order, bound ones included.
#pragma once

#include <string>
#include <vector>

#include "datapak/db_variant.h"
#include "platform/odbc/odbc_calls.h"
#include "platform/odbc/recordset.h"

// How one column is read: the SQL type the reading treats it as, the C type
// asked of the driver, and whether it is a date column (with a time).
struct KcFieldReading {
  SWORD nReadType = 0;
  SWORD nCType = 0;
  bool bDate = false;
  bool bTime = false;
};

class KcOdbcRowBlock {
 public:
  // A bound value of the current row.
  enum class KeBound { Null, Variant, Text, TooLong };

  // Binds what it can of the columns on the executed statement; false, with
  // nothing bound, when it binds nothing. Raises a database exception when
  // the driver refuses a binding it said it takes.
  bool Bind(CDatabase* pDatabase, HSTMT hstmt, const std::vector<CODBCFieldInfo>& infos,
            const std::vector<KcFieldReading>& readings);
  // Unbinds and puts the statement back to one row a fetch.
  void Unbind(HSTMT hstmt);
  bool IsBound(short nIndex) const {
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_columns.size() && m_columns[static_cast<size_t>(nIndex)].bound;
  }
  // Rows a fetch brings (1 when unbound).
  SQLULEN GetBlockRows() const { return m_blockRows; }

  // The next row: the next of the block, else the first of a new block.
  RETCODE FetchNext(HSTMT hstmt);
  // A bound column of the current row: a fixed-size value in `variant`, a
  // text as UTF-8 in `text`, null, or too long for its buffer (SQLGetData
  // then reads it whole, after PositionForGetData).
  KeBound Read(short nIndex, CDBVariant& variant, std::string& text) const;
  // Makes the block's current row the statement's for SQLGetData.
  RETCODE PositionForGetData(HSTMT hstmt) const;

 private:
  struct Column {
    bool bound = false;
    SWORD cType = 0;
    SQLLEN width = 0;  // bytes a row
    std::vector<char> values;
    std::vector<SQLLEN> indicators;
  };

  std::vector<Column> m_columns;
  SQLULEN m_blockRows = 1;
  SQLULEN m_rowsFetched = 0;
  SQLULEN m_current = 0;
  std::vector<unsigned short> m_status;
};
