/*
 * Passes database calls to the driver manager, turning std types into ODBC ones and UTF-8 texts
 * into the form the driver takes. DriverConnect settles that form and records it under the
 * connection handle in a mutex-guarded table; Disconnect and FreeConnection drop it, and
 * ConnectionTextForm and Diagnostics look it up. The table knows connections only, so statement
 * calls that carry text take the form as an argument. Codes come back untranslated, and the text
 * of an error is fetched with Diagnostics, before another call on the same handle clears it.
 */
#include "platform/odbc/odbc_calls.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/odbc/odbc.h"
#include "platform/odbc/odbc_wide.h"

namespace korvane::odbc {

// BindCol, GetData and BindParameter reinterpret int64_t pointers as SQLLEN pointers; with a
// 32-bit SQLLEN the driver would fill only half of each indicator.
static_assert(sizeof(SQLLEN) == sizeof(int64_t), "indicators are 64-bit");

// The static is built once even when threads race for it. A failed construction is not retried:
// the null handle stays for the life of the process, and AllocConnection answers kInvalidHandle to
// it.
void* SharedEnvironment() {
  static Environment environment;
  return environment.Handle();
}

namespace {

// The text forms found, by connection handle.
class TextForms {
 public:
  static TextForms& Instance() {
    // Allocated and never deleted, so a connection freed by a static object's destructor at exit
    // still finds a live table and mutex.
    static auto* forms = new TextForms;
    return *forms;
  }
  // Leaves `form` untouched on a miss, so callers set their default before the call and may ignore
  // the result.
  bool Find(void* connection, TextForm& form) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_forms.find(connection);
    if (found == m_forms.end()) return false;
    form = found->second;
    return true;
  }
  void Keep(void* connection, TextForm form) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_forms[connection] = form;
  }
  void Forget(void* connection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_forms.erase(connection);
  }

 private:
  std::mutex m_mutex;
  std::unordered_map<void*, TextForm> m_forms;
};

// The narrow form of a text argument: UTF-8 bytes, with their count.
SQLCHAR* Narrow(const std::string& text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())); }

}  // namespace

TextForm ConnectionTextForm(void* connection) {
  TextForm form = TextForm::Wide;
  if (connection != nullptr) TextForms::Instance().Find(connection, form);
  return form;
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
  if (connection == nullptr) return;
  // The entry goes before the handle: once freed, the address can be given to a new connection,
  // and a late erase could drop the form that connection has just recorded.
  TextForms::Instance().Forget(connection);
  SQLFreeHandle(SQL_HANDLE_DBC, connection);
}

short Disconnect(void* connection) {
  TextForms::Instance().Forget(connection);
  return SQLDisconnect(connection);
}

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

short DriverConnect(void* connection, void* window, const std::string& given, std::string& completed,
                    int outUnits, unsigned short completion) {
  const TextForm form = DriverTextForm(given);
  const std::string connect = ConnectStringForDriver(given);
  SQLRETURN code;
  if (form == TextForm::Narrow) {
    // A UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair four for its two units,
    // so four bytes a unit suffice. For outUnits 1024 the buffer has 4097 bytes and the driver is
    // told 4096, which keeps a zero at the end; LimitUnits then brings the text back to 1024
    // units.
    std::vector<SQLCHAR> out(static_cast<size_t>(outUnits) * 4 + 1, 0);
    SQLSMALLINT length = 0;
    code = SQLDriverConnect(connection, static_cast<SQLHWND>(window), Narrow(connect),
                            static_cast<SQLSMALLINT>(connect.size()), out.data(),
                            static_cast<SQLSMALLINT>(out.size() - 1), &length, completion);
    if (SQL_SUCCEEDED(code)) completed = LimitUnits(reinterpret_cast<const char*>(out.data()), outUnits);
  } else {
    WideText text(connect);
    std::vector<SQLWCHAR> out(static_cast<size_t>(outUnits) + 1, 0);
    SQLSMALLINT length = 0;
    code = SQLDriverConnectW(connection, static_cast<SQLHWND>(window), text.get(), SQL_NTS, out.data(),
                             static_cast<SQLSMALLINT>(outUnits), &length, completion);
    if (SQL_SUCCEEDED(code)) completed = FromWide(out.data(), static_cast<size_t>(outUnits));
  }
  // Only a success records the form. A cancelled dialog (SQL_NO_DATA) or an error removes what an
  // earlier connect left, so an unconnected handle has no entry.
  if (SQL_SUCCEEDED(code))
    TextForms::Instance().Keep(connection, form);
  else
    TextForms::Instance().Forget(connection);
  return code;
}

short GetInfoNumber(void* connection, unsigned short infoType, uint32_t& value, int bytes) {
  // The width must match the info type, because the driver writes two bytes for a 16-bit item and
  // four for a 32-bit one: a wrong `bytes` overruns `number` or fills half of it. Any value but 2
  // reads 32 bits.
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
  // SQL_DROP frees the handle itself, so the statement must not be used again; the other options
  // keep it for another execution.
  if (option == SQL_DROP) return SQLFreeHandle(SQL_HANDLE_STMT, statement);
  return SQLFreeStmt(statement, option);
}

short Cancel(void* statement) { return SQLCancel(statement); }

short SetStatementAttribute(void* statement, int attribute, intptr_t value) {
  return SQLSetStmtAttrW(statement, attribute, reinterpret_cast<SQLPOINTER>(value), SQL_IS_INTEGER);
}

// The address is kept and written through at later fetches, so the variable or array behind it
// must outlive them or be replaced first.
short SetStatementPointer(void* statement, int attribute, void* pointer) {
  return SQLSetStmtAttrW(statement, attribute, pointer, SQL_IS_POINTER);
}

short GetStatementAttribute(void* statement, int attribute, intptr_t& value) {
  SQLULEN number = 0;
  const SQLRETURN code = SQLGetStmtAttrW(statement, attribute, &number, SQL_IS_INTEGER, nullptr);
  if (SQL_SUCCEEDED(code)) value = static_cast<intptr_t>(number);
  return code;
}

// The narrow call gets a byte count, the wide one a zero-terminated copy, so SQL with an embedded
// zero ends there in the wide form. `form` should be what ConnectionTextForm gives for the
// statement's connection.
short ExecDirect(void* statement, const std::string& sql, TextForm form) {
  if (form == TextForm::Narrow) return SQLExecDirect(statement, Narrow(sql), static_cast<SQLINTEGER>(sql.size()));
  WideText text(sql);
  return SQLExecDirectW(statement, text.get(), SQL_NTS);
}

short Prepare(void* statement, const std::string& sql, TextForm form) {
  if (form == TextForm::Narrow) return SQLPrepare(statement, Narrow(sql), static_cast<SQLINTEGER>(sql.size()));
  WideText text(sql);
  return SQLPrepareW(statement, text.get(), SQL_NTS);
}

short Execute(void* statement) { return SQLExecute(statement); }

short NumResultCols(void* statement, short& count) {
  SQLSMALLINT number = 0;
  const SQLRETURN code = SQLNumResultCols(statement, &number);
  // Written on failure too, unlike the outputs of GetInfoNumber or DescribeCol, which then keep
  // the caller's values.
  count = number;
  return code;
}

short DescribeCol(void* statement, unsigned short column, std::string& name, int nameUnits, short& sqlType,
                  uint64_t& precision, short& scale, short& nullable, TextForm form) {
  SQLSMALLINT length = 0;
  SQLSMALLINT type = 0;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
  SQLSMALLINT canBeNull = 0;
  SQLRETURN code;
  if (form == TextForm::Narrow) {
    // Here the size given includes the terminating zero: for nameUnits 30 that is 121 bytes, or 31
    // units in the wide branch. A longer name comes back cut with SQL_SUCCESS_WITH_INFO, which
    // counts as success.
    std::vector<SQLCHAR> buffer(static_cast<size_t>(nameUnits) * 4 + 1, 0);
    code = SQLDescribeCol(statement, column, buffer.data(), static_cast<SQLSMALLINT>(buffer.size()), &length, &type,
                          &size, &digits, &canBeNull);
    if (SQL_SUCCEEDED(code)) name = LimitUnits(reinterpret_cast<const char*>(buffer.data()), nameUnits);
  } else {
    std::vector<SQLWCHAR> buffer(static_cast<size_t>(nameUnits) + 1, 0);
    code = SQLDescribeColW(statement, column, buffer.data(), static_cast<SQLSMALLINT>(buffer.size()), &length, &type,
                           &size, &digits, &canBeNull);
    if (SQL_SUCCEEDED(code)) name = FromWide(buffer.data(), static_cast<size_t>(nameUnits));
  }
  if (SQL_SUCCEEDED(code)) {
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

// Binds only: the driver writes `buffer` and `indicator` at each FetchNext, so both must stay in
// place until the column is unbound or the statement freed.
short BindCol(void* statement, unsigned short column, short cType, void* buffer, int64_t length,
              int64_t* indicator) {
  return SQLBindCol(statement, column, cType, buffer, length, reinterpret_cast<SQLLEN*>(indicator));
}

short FetchNext(void* statement) { return SQLFetch(statement); }

short PositionOnRow(void* statement, uint64_t row) {
  return SQLSetPos(statement, static_cast<SQLSETPOSIROW>(row), SQL_POSITION, SQL_LOCK_NO_CHANGE);
}

short GetData(void* statement, unsigned short column, short cType, void* buffer, int64_t length,
              int64_t* indicator) {
  return SQLGetData(statement, column, cType, buffer, length, reinterpret_cast<SQLLEN*>(indicator));
}

// Input is not read now but by Execute or ExecDirect, so `buffer` and `indicator` must still be
// alive then. For a parameter sent in pieces, `buffer` serves as a label that ParamData hands back
// as its token.
short BindParameter(void* statement, unsigned short number, short direction, short cType, short sqlType,
                    uint64_t columnSize, short digits, void* buffer, int64_t length, int64_t* indicator) {
  return SQLBindParameter(statement, number, direction, cType, sqlType, columnSize, digits, buffer, length,
                          reinterpret_cast<SQLLEN*>(indicator));
}

short MoreResults(void* statement) { return SQLMoreResults(statement); }

short Tables(void* statement, const std::string& owner, const std::string& table, TextForm form) {
  // An empty owner becomes a null pointer, which leaves the schema unrestricted; an empty string
  // would ask for tables that have no schema. Names are search patterns by default, so `A_B` also
  // finds `AXB`.
  if (form == TextForm::Narrow)
    return SQLTables(statement, nullptr, 0, owner.empty() ? nullptr : Narrow(owner),
                     owner.empty() ? 0 : static_cast<SQLSMALLINT>(owner.size()), Narrow(table),
                     static_cast<SQLSMALLINT>(table.size()), nullptr, 0);
  WideText schema(owner);
  WideText name(table);
  return SQLTablesW(statement, nullptr, 0, owner.empty() ? nullptr : schema.get(), owner.empty() ? 0 : SQL_NTS,
                    name.get(), SQL_NTS, nullptr, 0);
}

// After Execute answers SQL_NEED_DATA the caller alternates: ParamData names a parameter, PutData
// sends its pieces, and the next ParamData closes it and names another or runs the statement.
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

// The text of a diagnostic field, up to its zero.
std::string FieldText(const SQLCHAR* text, size_t units) {
  const auto* begin = reinterpret_cast<const char*>(text);
  return std::string(begin, std::find(begin, begin + units, '\0'));
}
std::string FieldText(const SQLWCHAR* text, size_t units) { return FromWide(text, units); }

// The records of a handle through one form of SQLGetDiagRec (`get`, called
// with the record number, state, native error, message buffer, its size and
// the length), a message buffer grown when a message did not fit.
template <class Unit, class Get>
void AppendRecords(Get get, std::vector<Diagnostic>& list) {
  // Records count from 1, and the walk ends at the first code that is no success, SQL_NO_DATA
  // after the last record; the bound holds it to 63.
  for (SQLSMALLINT record = 1; record < 64; ++record) {
    Unit state[6] = {};
    SQLINTEGER native = 0;
    std::vector<Unit> message(4096 / sizeof(Unit), 0);
    SQLSMALLINT length = 0;
    SQLRETURN code = get(record, state, &native, message.data(), static_cast<SQLSMALLINT>(message.size()), &length);
    // `length` excludes the zero, so a length equal to the buffer size already means a cut
    // message. With the narrow buffer of 4096, a message of 5000 gets a second buffer of 5001 and
    // a second read of the same record, which works because SQLGetDiagRec does not consume
    // records.
    if (code == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
      message.assign(static_cast<size_t>(length) + 1, 0);
      code = get(record, state, &native, message.data(), static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (!SQL_SUCCEEDED(code)) return;
    list.push_back(Diagnostic{FieldText(state, 5), native, FieldText(message.data(), message.size())});
  }
}

// A narrow form's records carry UTF-8 unchanged.
void AppendDiagnostics(SQLSMALLINT type, SQLHANDLE handle, TextForm form, std::vector<Diagnostic>& list) {
  if (handle == nullptr) return;
  if (form == TextForm::Narrow) {
    AppendRecords<SQLCHAR>(
        [&](SQLSMALLINT record, SQLCHAR* state, SQLINTEGER* native, SQLCHAR* message, SQLSMALLINT size,
            SQLSMALLINT* length) { return SQLGetDiagRec(type, handle, record, state, native, message, size, length); },
        list);
  } else {
    AppendRecords<SQLWCHAR>(
        [&](SQLSMALLINT record, SQLWCHAR* state, SQLINTEGER* native, SQLWCHAR* message, SQLSMALLINT size,
            SQLSMALLINT* length) { return SQLGetDiagRecW(type, handle, record, state, native, message, size, length); },
        list);
  }
}

}  // namespace

std::vector<Diagnostic> Diagnostics(void* connection, void* statement) {
  // The form is looked up only where it is known: a probe would clear the
  // connection's records.
  TextForm form = TextForm::Wide;
  if (connection != nullptr) TextForms::Instance().Find(connection, form);
  std::vector<Diagnostic> list;
  AppendDiagnostics(SQL_HANDLE_STMT, statement, form, list);
  AppendDiagnostics(SQL_HANDLE_DBC, connection, form, list);
  return list;
}

}  // namespace korvane::odbc
