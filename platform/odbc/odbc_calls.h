// The driver-manager calls under the class library's database classes, with
// std types only: handles are void*, lengths and indicators 64-bit (the
// driver manager's SQLLEN), texts UTF-8 that cross as UTF-16 at the call.
// Return codes are the driver manager's own (odbc.h names them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::odbc {

// The process's one ODBC 3 environment, made at the first call; null when
// the driver manager cannot make it.
void* SharedEnvironment();

// How texts (SQL, names, messages) cross a connection's driver. A driver
// without wide (W) entry points, such as Debian's SQLite driver, gets every
// wide call narrowed by the driver manager, each UTF-16 unit cut to one byte;
// its texts go through the narrow calls as UTF-8, unchanged. Values read
// with SQL_C_WCHAR are the driver's own conversion and need no such care.
enum class TextForm : unsigned char { Wide, Narrow };

// The form of the driver a connect string names: narrow when its library
// (odbc.h's DriverLibrary) exports no wide entry points (SQLDriverConnectW,
// SQLExecDirectW), wide when it does or cannot be found or loaded.
TextForm DriverTextForm(const std::string& connect);
// The form of a connection that DriverConnect connected, kept until the
// connection is disconnected or freed here; wide for any other.
TextForm ConnectionTextForm(void* connection);

short AllocConnection(void* environment, void** connection);
void FreeConnection(void* connection);
short Disconnect(void* connection);
short SetConnectionAttribute(void* connection, int attribute, intptr_t value);
// A 32-bit connection attribute (SQL_ATTR_CONNECTION_DEAD, SQL_ATTR_AUTOCOMMIT ...).
short GetConnectionAttribute(void* connection, int attribute, uint32_t& value);
// SQLEndTran on the connection: 0 commit, 1 roll back.
short EndTransaction(void* connection, short completion);
// SQLDriverConnect with the text as SQL_NTS and an output buffer of
// `outUnits` UTF-16 units; `completed` takes the driver's connect string.
// The call of the driver's text form, which the connection keeps; psqlODBC
// gets its rows through a cursor (odbc.h's ConnectStringForDriver).
short DriverConnect(void* connection, void* window, const std::string& connect, std::string& completed,
                    int outUnits, unsigned short completion);
// A 16-bit or 32-bit number of SQLGetInfoW.
short GetInfoNumber(void* connection, unsigned short infoType, uint32_t& value, int bytes);

short AllocStatement(void* connection, void** statement);
// SQLFreeStmt: 0 close, 1 drop, 2 unbind, 3 reset parameters.
short FreeStatement(void* statement, unsigned short option);
short Cancel(void* statement);
short SetStatementAttribute(void* statement, int attribute, intptr_t value);
// A statement attribute that is a pointer (the rows fetched, row statuses).
short SetStatementPointer(void* statement, int attribute, void* pointer);
short GetStatementAttribute(void* statement, int attribute, intptr_t& value);
short ExecDirect(void* statement, const std::string& sql, TextForm form);
short Prepare(void* statement, const std::string& sql, TextForm form);
short Execute(void* statement);
short NumResultCols(void* statement, short& count);
// SQLDescribeCol: the name at most `nameUnits` UTF-16 units.
short DescribeCol(void* statement, unsigned short column, std::string& name, int nameUnits, short& sqlType,
                  uint64_t& precision, short& scale, short& nullable, TextForm form);
short ColAttributeNumber(void* statement, unsigned short column, unsigned short field, int64_t& value);
short BindCol(void* statement, unsigned short column, short cType, void* buffer, int64_t length,
              int64_t* indicator);
short FetchNext(void* statement);
// SQLSetPos(row, SQL_POSITION): the row of the fetched array (from 1) that
// SQLGetData reads.
short PositionOnRow(void* statement, uint64_t row);
short GetData(void* statement, unsigned short column, short cType, void* buffer, int64_t length,
              int64_t* indicator);
// SQLBindParameter: direction 1 input, 2 input-output, 4 output.
short BindParameter(void* statement, unsigned short number, short direction, short cType, short sqlType,
                    uint64_t columnSize, short digits, void* buffer, int64_t length, int64_t* indicator);
short MoreResults(void* statement);
// SQLTables on a table name, with an owner (schema) when it is not empty;
// no catalog and no table type.
short Tables(void* statement, const std::string& owner, const std::string& table, TextForm form);
// SQLParamData: the next parameter that waits for its data at execution
// (SQL_NEED_DATA, with its buffer pointer in token), else the statement's end.
short ParamData(void* statement, void** token);
// SQLPutData: one more piece of that parameter's data.
short PutData(void* statement, const void* data, int64_t length);

// One diagnostic record of a handle: its state, native error and message.
struct Diagnostic {
  std::string state;
  int32_t native = 0;
  std::string message;
};
// The diagnostic records of a statement (when given), then of its connection,
// read in the connection's text form (wide without a connection).
std::vector<Diagnostic> Diagnostics(void* connection, void* statement);

}  // namespace korvane::odbc
