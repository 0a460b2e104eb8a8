// The driver-manager calls of the catalogue importer that korodbc does not
// make (the ODBC 2 calls SQLExtendedFetch, SQLGetFunctions, SQLSetStmtOption
// and the wide catalogue functions), with std types only, like
// platform/odbc/odbc_calls.h: the driver manager's headers are included by
// the implementation alone. A null text pointer passes a null argument
// ("none"); any other passes the UTF-8 text, converted to UTF-16 for the wide
// calls or unchanged through the narrow ones, as the connection's text form
// asks (a driver without wide entry points gets the narrow calls).
#pragma once

#include <cstdint>
#include <string>

#include "platform/odbc/odbc_calls.h"

namespace korvane::odbcscan {

// SQLFreeStmt options (SQL_CLOSE, SQL_DROP, SQL_UNBIND).
inline constexpr unsigned short kFreeClose = 0;
inline constexpr unsigned short kFreeDrop = 1;
inline constexpr unsigned short kFreeUnbind = 2;

// SQLGetFunctions(SQL_API_ALL_FUNCTIONS): 100 flags.
short GetAllFunctions(void* connection, unsigned short* flags100);
// SQLGetFunctions for one function.
short GetFunction(void* connection, unsigned short function, bool& supported);
// SQLSetStmtOption (ODBC 2 statement options).
short SetStatementOption(void* statement, unsigned short option, uint64_t value);
// SQLExtendedFetch(SQL_FETCH_NEXT); rowStatus has room for the rowset.
short ExtendedFetchNext(void* statement, uint64_t& rowsFetched, unsigned short* rowStatus);

using odbc::TextForm;

short Tables(void* statement, const std::string* owner, const std::string* table, const std::string* types,
             TextForm form);
short Columns(void* statement, const std::string* owner, const std::string* table, const std::string* column,
              TextForm form);
short PrimaryKeys(void* statement, const std::string* owner, const std::string* table, TextForm form);
short ForeignKeys(void* statement, const std::string* pkOwner, const std::string* pkTable,
                  const std::string* fkOwner, const std::string* fkTable, TextForm form);
short Statistics(void* statement, const std::string* owner, const std::string* table, unsigned short unique,
                 unsigned short accuracy, TextForm form);
short Procedures(void* statement, const std::string* owner, const std::string* procedure, TextForm form);
short GetTypeInfo(void* statement, short sqlType, TextForm form);

// A whole text value of the current row (SQLGetData in pieces as wide text);
// null when the value is NULL. Answers the driver manager's code of the
// last piece (SQL_ERROR when a piece fails, SQL_NO_DATA when the column was
// read already).
short GetText(void* statement, unsigned short column, std::string& text, bool& isNull);
// A whole number value of the current row (SQLGetData as SQL_C_SBIGINT).
short GetNumber(void* statement, unsigned short column, int64_t& value, bool& isNull);

}  // namespace korvane::odbcscan
