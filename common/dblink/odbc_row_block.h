// The bound columns of a select read the standard way, and the block of rows
// one fetch brings. Columns of a fixed size (integers, reals, flags) and
// texts (characters, numerics and dates as text) are bound, so a fetch fills
// them without a driver call per value; doubles as the driver's text of them
// where a text column is bound anyway or the driver reads any row of a
// block; binary, long and unknown columns are left to SQLGetData. A fetch brings a block of rows when nothing needs
// SQLGetData, or when the driver reads it on a row of a block; otherwise one
// row. A bound text longer than its buffer is read again whole with
// SQLGetData. Nothing is bound unless the driver's SQLGetData reads any
// column in any order, bound ones included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datapak/column_value.h"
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
  enum class KeBound { Null, Set, Text, Infinite, TooLong };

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
  // The C type a column is bound as; 0 when it is not bound.
  SWORD GetBoundCType(short nIndex) const { return IsBound(nIndex) ? m_columns[static_cast<size_t>(nIndex)].cType : 0; }
  // Rows a fetch brings (1 when unbound).
  SQLULEN GetBlockRows() const { return m_blockRows; }

  // The next row: the next of the block, else the first of a new block.
  RETCODE FetchNext(HSTMT hstmt);
  // A bound column of the current row: null; a number or flag, set into
  // `value` (Set), except an infinite double (Infinite, its value in
  // `real`, `value` untouched); a text as UTF-8 (Text), in `text`, which
  // views the bound buffer or, for UTF-16, `scratch`; or too long for its
  // buffer (SQLGetData then reads it whole, after PositionForGetData).
  KeBound Read(short nIndex, KcColumnValue* value, std::string_view& text, std::string& scratch,
               double& real) const;
  // Makes the block's current row the statement's for SQLGetData.
  RETCODE PositionForGetData(HSTMT hstmt) const;

 private:
  struct Column {
    bool bound = false;
    bool realText = false;  // a double bound as the driver's text
    SWORD cType = 0;
    SQLLEN width = 0;  // bytes a row
    std::vector<char> values;
    std::vector<SQLLEN> indicators;
  };

  // A double from the driver's text: set into the value, or TooLong when
  // the text is no number (it is read again as a double).
  static KeBound ReadRealText(const Column& column, const char* bytes, SQLLEN indicator, KcColumnValue* value,
                              double& real);

  std::vector<Column> m_columns;
  SQLULEN m_blockRows = 1;
  SQLULEN m_rowsFetched = 0;
  SQLULEN m_current = 0;
  std::vector<unsigned short> m_status;
};
