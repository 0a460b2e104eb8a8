#include "odbcscan/odbc_catalog_calls.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <string_view>

#include "platform/odbc/odbc_text.h"

namespace korvane::odbcscan {

namespace {

// A UTF-16 argument of one wide call, or null for "none".
class Argument {
 public:
  explicit Argument(const std::string* text) : m_present(text != nullptr) {
    if (m_present) m_text = odbc::ToUtf16(*text);
  }
  SQLWCHAR* get() { return m_present ? reinterpret_cast<SQLWCHAR*>(m_text.data()) : nullptr; }
  SQLSMALLINT length() const { return m_present ? static_cast<SQLSMALLINT>(m_text.size()) : 0; }

 private:
  bool m_present;
  std::u16string m_text;
};

// A UTF-8 argument of one narrow call, or null for "none".
class NarrowArgument {
 public:
  explicit NarrowArgument(const std::string* text) : m_text(text) {}
  SQLCHAR* get() const {
    return m_text != nullptr ? reinterpret_cast<SQLCHAR*>(const_cast<char*>(m_text->c_str())) : nullptr;
  }
  SQLSMALLINT length() const { return m_text != nullptr ? static_cast<SQLSMALLINT>(m_text->size()) : 0; }

 private:
  const std::string* m_text;
};

}  // namespace

short GetAllFunctions(void* connection, unsigned short* flags100) {
  return SQLGetFunctions(connection, SQL_API_ALL_FUNCTIONS, flags100);
}

short GetFunction(void* connection, unsigned short function, bool& supported) {
  SQLUSMALLINT flag = SQL_FALSE;
  const SQLRETURN code = SQLGetFunctions(connection, function, &flag);
  supported = SQL_SUCCEEDED(code) && flag == SQL_TRUE;
  return code;
}

short SetStatementOption(void* statement, unsigned short option, uint64_t value) {
  return SQLSetStmtOption(statement, option, static_cast<SQLULEN>(value));
}

short ExtendedFetchNext(void* statement, uint64_t& rowsFetched, unsigned short* rowStatus) {
  SQLULEN fetched = 0;
  const SQLRETURN code = SQLExtendedFetch(statement, SQL_FETCH_NEXT, 1, &fetched, rowStatus);
  rowsFetched = fetched;
  return code;
}

short Tables(void* statement, const std::string* owner, const std::string* table, const std::string* types,
             TextForm form) {
  if (form == TextForm::Narrow) {
    const NarrowArgument o(owner), t(table), y(types);
    return SQLTables(statement, nullptr, 0, o.get(), o.length(), t.get(), t.length(), y.get(), y.length());
  }
  Argument o(owner), t(table), y(types);
  return SQLTablesW(statement, nullptr, 0, o.get(), o.length(), t.get(), t.length(), y.get(), y.length());
}

short Columns(void* statement, const std::string* owner, const std::string* table, const std::string* column,
              TextForm form) {
  if (form == TextForm::Narrow) {
    const NarrowArgument o(owner), t(table), c(column);
    return SQLColumns(statement, nullptr, 0, o.get(), o.length(), t.get(), t.length(), c.get(), c.length());
  }
  Argument o(owner), t(table), c(column);
  return SQLColumnsW(statement, nullptr, 0, o.get(), o.length(), t.get(), t.length(), c.get(), c.length());
}

short PrimaryKeys(void* statement, const std::string* owner, const std::string* table, TextForm form) {
  if (form == TextForm::Narrow) {
    const NarrowArgument o(owner), t(table);
    return SQLPrimaryKeys(statement, nullptr, 0, o.get(), o.length(), t.get(), t.length());
  }
  Argument o(owner), t(table);
  return SQLPrimaryKeysW(statement, nullptr, 0, o.get(), o.length(), t.get(), t.length());
}

short ForeignKeys(void* statement, const std::string* pkOwner, const std::string* pkTable,
                  const std::string* fkOwner, const std::string* fkTable, TextForm form) {
  if (form == TextForm::Narrow) {
    const NarrowArgument po(pkOwner), pt(pkTable), fo(fkOwner), ft(fkTable);
    return SQLForeignKeys(statement, nullptr, 0, po.get(), po.length(), pt.get(), pt.length(), nullptr, 0, fo.get(),
                          fo.length(), ft.get(), ft.length());
  }
  Argument po(pkOwner), pt(pkTable), fo(fkOwner), ft(fkTable);
  return SQLForeignKeysW(statement, nullptr, 0, po.get(), po.length(), pt.get(), pt.length(), nullptr, 0, fo.get(),
                         fo.length(), ft.get(), ft.length());
}

short Statistics(void* statement, const std::string* owner, const std::string* table, unsigned short unique,
                 unsigned short accuracy, TextForm form) {
  if (form == TextForm::Narrow) {
    const NarrowArgument o(owner), t(table);
    return SQLStatistics(statement, nullptr, 0, o.get(), o.length(), t.get(), t.length(), unique, accuracy);
  }
  Argument o(owner), t(table);
  return SQLStatisticsW(statement, nullptr, 0, o.get(), o.length(), t.get(), t.length(), unique, accuracy);
}

short Procedures(void* statement, const std::string* owner, const std::string* procedure, TextForm form) {
  if (form == TextForm::Narrow) {
    const NarrowArgument o(owner), p(procedure);
    return SQLProcedures(statement, nullptr, 0, o.get(), o.length(), p.get(), p.length());
  }
  Argument o(owner), p(procedure);
  return SQLProceduresW(statement, nullptr, 0, o.get(), o.length(), p.get(), p.length());
}

short GetTypeInfo(void* statement, short sqlType, TextForm form) {
  return form == TextForm::Narrow ? SQLGetTypeInfo(statement, sqlType) : SQLGetTypeInfoW(statement, sqlType);
}

short GetText(void* statement, unsigned short column, std::string& text, bool& isNull) {
  std::u16string whole;
  isNull = false;
  char16_t piece[512];
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN code = SQLGetData(statement, column, SQL_C_WCHAR, piece, sizeof piece, &indicator);
    if (code == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(code)) return code;
    if (indicator == SQL_NULL_DATA) {
      isNull = true;
      text.clear();
      return code;
    }
    // A piece that filled the buffer holds all but the terminator; a last
    // piece holds the bytes the indicator names.
    const bool cut = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof piece);
    const size_t units = cut ? sizeof piece / sizeof(char16_t) - 1 : static_cast<size_t>(indicator) / sizeof(char16_t);
    whole.append(piece, units);
    if (!cut) break;
  }
  text = odbc::ToUtf8(whole);
  return SQL_SUCCESS;
}

short GetNumber(void* statement, unsigned short column, int64_t& value, bool& isNull) {
  SQLBIGINT number = 0;
  SQLLEN indicator = 0;
  const SQLRETURN code = SQLGetData(statement, column, SQL_C_SBIGINT, &number, sizeof number, &indicator);
  isNull = SQL_SUCCEEDED(code) && indicator == SQL_NULL_DATA;
  value = SQL_SUCCEEDED(code) && !isNull ? number : 0;
  return code;
}

}  // namespace korvane::odbcscan
