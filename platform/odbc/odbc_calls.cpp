#include "platform/odbc/odbc_calls.h"

#include "platform/odbc/odbc.h"
#include "platform/odbc/odbc_wide.h"

namespace korvane::odbc {

static_assert(sizeof(SQLLEN) == sizeof(int64_t), "indicators are 64-bit");

void* SharedEnvironment() {
  static Environment environment;
  return environment.Handle();
}

short AllocConnection(void* environment, void** connection) {
  *connection = nullptr;
  if (environment == nullptr) return kInvalidHandle;
  SQLHDBC handle = SQL_NULL_HDBC;
  const SQLRETURN code = SQLAllocHandle(SQL_HANDLE_DBC, environment, &handle);
  if (SQL_SUCCEEDED(code)) *connection = handle;
  return code;
}

void FreeConnection(void* connection) {
  if (connection != nullptr) SQLFreeHandle(SQL_HANDLE_DBC, connection);
}

short Disconnect(void* connection) { return SQLDisconnect(connection); }

short SetConnectionAttribute(void* connection, int attribute, intptr_t value) {
  return SQLSetConnectAttrW(connection, attribute, reinterpret_cast<SQLPOINTER>(value), SQL_IS_INTEGER);
}

short GetConnectionAttribute(void* connection, int attribute, uint32_t& value) {
  SQLUINTEGER number = 0;
  const SQLRETURN code = SQLGetConnectAttrW(connection, attribute, &number, SQL_IS_UINTEGER, nullptr);
  if (SQL_SUCCEEDED(code)) value = number;
  return code;
}

short EndTransaction(void* connection, short completion) { return SQLEndTran(SQL_HANDLE_DBC, connection, completion); }

short DriverConnect(void* connection, void* window, const std::string& connect, std::string& completed,
                    int outUnits, unsigned short completion) {
  WideText text(connect);
  std::vector<SQLWCHAR> out(static_cast<size_t>(outUnits) + 1, 0);
  SQLSMALLINT length = 0;
  const SQLRETURN code = SQLDriverConnectW(connection, static_cast<SQLHWND>(window), text.get(), SQL_NTS,
                                           out.data(), static_cast<SQLSMALLINT>(outUnits), &length, completion);
  if (SQL_SUCCEEDED(code)) completed = FromWide(out.data(), static_cast<size_t>(outUnits));
  return code;
}

short GetInfoNumber(void* connection, unsigned short infoType, uint32_t& value, int bytes) {
  if (bytes == 2) {
    SQLUSMALLINT number = 0;
    const SQLRETURN code = SQLGetInfoW(connection, infoType, &number, sizeof(number), nullptr);
    if (SQL_SUCCEEDED(code)) value = number;
    return code;
  }
  SQLUINTEGER number = 0;
  const SQLRETURN code = SQLGetInfoW(connection, infoType, &number, sizeof(number), nullptr);
  if (SQL_SUCCEEDED(code)) value = number;
  return code;
}

short AllocStatement(void* connection, void** statement) {
  *statement = nullptr;
  SQLHSTMT handle = SQL_NULL_HSTMT;
  const SQLRETURN code = SQLAllocHandle(SQL_HANDLE_STMT, connection, &handle);
  if (SQL_SUCCEEDED(code)) *statement = handle;
  return code;
}

short FreeStatement(void* statement, unsigned short option) {
  if (option == SQL_DROP) return SQLFreeHandle(SQL_HANDLE_STMT, statement);
  return SQLFreeStmt(statement, option);
}

short Cancel(void* statement) { return SQLCancel(statement); }

short SetStatementAttribute(void* statement, int attribute, intptr_t value) {
  return SQLSetStmtAttrW(statement, attribute, reinterpret_cast<SQLPOINTER>(value), SQL_IS_INTEGER);
}

short GetStatementAttribute(void* statement, int attribute, intptr_t& value) {
  SQLULEN number = 0;
  const SQLRETURN code = SQLGetStmtAttrW(statement, attribute, &number, SQL_IS_INTEGER, nullptr);
  if (SQL_SUCCEEDED(code)) value = static_cast<intptr_t>(number);
  return code;
}

short ExecDirect(void* statement, const std::string& sql) {
  WideText text(sql);
  return SQLExecDirectW(statement, text.get(), SQL_NTS);
}

short Prepare(void* statement, const std::string& sql) {
  WideText text(sql);
  return SQLPrepareW(statement, text.get(), SQL_NTS);
}

short Execute(void* statement) { return SQLExecute(statement); }

short NumResultCols(void* statement, short& count) {
  SQLSMALLINT number = 0;
  const SQLRETURN code = SQLNumResultCols(statement, &number);
  count = number;
  return code;
}

short DescribeCol(void* statement, unsigned short column, std::string& name, int nameUnits, short& sqlType,
                  uint64_t& precision, short& scale, short& nullable) {
  std::vector<SQLWCHAR> buffer(static_cast<size_t>(nameUnits) + 1, 0);
  SQLSMALLINT length = 0;
  SQLSMALLINT type = 0;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
  SQLSMALLINT canBeNull = 0;
  const SQLRETURN code = SQLDescribeColW(statement, column, buffer.data(), static_cast<SQLSMALLINT>(buffer.size()),
                                         &length, &type, &size, &digits, &canBeNull);
  if (SQL_SUCCEEDED(code)) {
    name = FromWide(buffer.data(), static_cast<size_t>(nameUnits));
    sqlType = type;
    precision = size;
    scale = digits;
    nullable = canBeNull;
  }
  return code;
}

short ColAttributeNumber(void* statement, unsigned short column, unsigned short field, int64_t& value) {
  SQLLEN number = 0;
  const SQLRETURN code = SQLColAttributeW(statement, column, field, nullptr, 0, nullptr, &number);
  if (SQL_SUCCEEDED(code)) value = number;
  return code;
}

short BindCol(void* statement, unsigned short column, short cType, void* buffer, int64_t length,
              int64_t* indicator) {
  return SQLBindCol(statement, column, cType, buffer, length, reinterpret_cast<SQLLEN*>(indicator));
}

short FetchNext(void* statement) { return SQLFetch(statement); }

short GetData(void* statement, unsigned short column, short cType, void* buffer, int64_t length,
              int64_t* indicator) {
  return SQLGetData(statement, column, cType, buffer, length, reinterpret_cast<SQLLEN*>(indicator));
}

short BindParameter(void* statement, unsigned short number, short direction, short cType, short sqlType,
                    uint64_t columnSize, short digits, void* buffer, int64_t length, int64_t* indicator) {
  return SQLBindParameter(statement, number, direction, cType, sqlType, columnSize, digits, buffer, length,
                          reinterpret_cast<SQLLEN*>(indicator));
}

short MoreResults(void* statement) { return SQLMoreResults(statement); }

short Tables(void* statement, const std::string& owner, const std::string& table) {
  WideText schema(owner);
  WideText name(table);
  return SQLTablesW(statement, nullptr, 0, owner.empty() ? nullptr : schema.get(), owner.empty() ? 0 : SQL_NTS,
                    name.get(), SQL_NTS, nullptr, 0);
}

short ParamData(void* statement, void** token) {
  SQLPOINTER value = nullptr;
  const SQLRETURN code = SQLParamData(statement, &value);
  if (token != nullptr) *token = value;
  return code;
}

short PutData(void* statement, const void* data, int64_t length) {
  return SQLPutData(statement, const_cast<void*>(data), static_cast<SQLLEN>(length));
}

namespace {

void AppendDiagnostics(SQLSMALLINT type, SQLHANDLE handle, std::vector<Diagnostic>& list) {
  if (handle == nullptr) return;
  for (SQLSMALLINT record = 1; record < 64; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    std::vector<SQLWCHAR> message(1024, 0);
    SQLSMALLINT length = 0;
    SQLRETURN code = SQLGetDiagRecW(type, handle, record, state, &native, message.data(),
                                    static_cast<SQLSMALLINT>(message.size()), &length);
    if (code == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
      message.assign(static_cast<size_t>(length) + 1, 0);
      code = SQLGetDiagRecW(type, handle, record, state, &native, message.data(),
                            static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (!SQL_SUCCEEDED(code)) return;
    list.push_back(Diagnostic{FromWide(state, 5), native, FromWide(message.data(), message.size())});
  }
}

}  // namespace

std::vector<Diagnostic> Diagnostics(void* connection, void* statement) {
  std::vector<Diagnostic> list;
  AppendDiagnostics(SQL_HANDLE_STMT, statement, list);
  AppendDiagnostics(SQL_HANDLE_DBC, connection, list);
  return list;
}

}  // namespace korvane::odbc
