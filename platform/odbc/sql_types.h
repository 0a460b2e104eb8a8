// The ODBC handle types, return codes, SQL and C type numbers and attribute
// numbers that the database classes and their users name, for code that
// includes the platform's types and so cannot include the driver manager's
// headers. The numbers are the driver manager's own.
#pragma once

#include <cstdint>

typedef void* HENV;
typedef void* HDBC;
typedef void* HSTMT;
typedef short RETCODE;
typedef short SWORD;
typedef unsigned short UWORD;
typedef int32_t SDWORD;
typedef uint32_t UDWORD;
typedef int64_t SQLLEN;
typedef uint64_t SQLULEN;

constexpr short SQL_SUCCESS = 0;
constexpr short SQL_SUCCESS_WITH_INFO = 1;
constexpr short SQL_STILL_EXECUTING = 2;
constexpr short SQL_NO_DATA = 100;
constexpr short SQL_NO_DATA_FOUND = 100;
constexpr short SQL_ERROR = -1;
constexpr short SQL_INVALID_HANDLE = -2;
constexpr short SQL_NEED_DATA = 99;

constexpr SQLLEN SQL_NULL_DATA = -1;
constexpr SQLLEN SQL_NO_TOTAL = -4;
constexpr SQLLEN SQL_NTS = -3;
// The indicator of a parameter whose length bytes are sent at execution.
constexpr SQLLEN SQL_LEN_DATA_AT_EXEC(SQLLEN length) { return -100 - length; }

// SQL types.
constexpr short SQL_UNKNOWN_TYPE = 0;
constexpr short SQL_CHAR = 1;
constexpr short SQL_NUMERIC = 2;
constexpr short SQL_DECIMAL = 3;
constexpr short SQL_INTEGER = 4;
constexpr short SQL_SMALLINT = 5;
constexpr short SQL_FLOAT = 6;
constexpr short SQL_REAL = 7;
constexpr short SQL_DOUBLE = 8;
constexpr short SQL_DATE = 9;
constexpr short SQL_TIME = 10;
constexpr short SQL_TIMESTAMP = 11;
constexpr short SQL_VARCHAR = 12;
constexpr short SQL_TYPE_DATE = 91;
constexpr short SQL_TYPE_TIME = 92;
constexpr short SQL_TYPE_TIMESTAMP = 93;
constexpr short SQL_LONGVARCHAR = -1;
constexpr short SQL_BINARY = -2;
constexpr short SQL_VARBINARY = -3;
constexpr short SQL_LONGVARBINARY = -4;
constexpr short SQL_BIGINT = -5;
constexpr short SQL_TINYINT = -6;
constexpr short SQL_BIT = -7;
constexpr short SQL_WCHAR = -8;
constexpr short SQL_WVARCHAR = -9;
constexpr short SQL_WLONGVARCHAR = -10;

// C types.
constexpr short SQL_C_CHAR = 1;
constexpr short SQL_C_NUMERIC = 2;
constexpr short SQL_C_LONG = 4;
constexpr short SQL_C_SHORT = 5;
constexpr short SQL_C_FLOAT = 7;
constexpr short SQL_C_DOUBLE = 8;
constexpr short SQL_C_TIMESTAMP = 11;
constexpr short SQL_C_BINARY = -2;
constexpr short SQL_C_BIT = -7;
constexpr short SQL_C_WCHAR = -8;
constexpr short SQL_C_SLONG = -16;
constexpr short SQL_C_SSHORT = -15;
constexpr short SQL_C_SBIGINT = -25;
constexpr short SQL_C_UTINYINT = -28;

// Parameter directions.
constexpr short SQL_PARAM_INPUT = 1;
constexpr short SQL_PARAM_INPUT_OUTPUT = 2;
constexpr short SQL_PARAM_OUTPUT = 4;

// SQLFreeStmt options.
constexpr unsigned short SQL_CLOSE = 0;
constexpr unsigned short SQL_DROP = 1;
constexpr unsigned short SQL_UNBIND = 2;
constexpr unsigned short SQL_RESET_PARAMS = 3;

// Statement attributes and their values.
constexpr int SQL_QUERY_TIMEOUT = 0;
constexpr int SQL_CURSOR_TYPE = 6;
constexpr int SQL_CONCURRENCY = 7;
constexpr intptr_t SQL_CURSOR_FORWARD_ONLY = 0;
constexpr intptr_t SQL_CONCUR_READ_ONLY = 1;
constexpr intptr_t SQL_CONCUR_LOCK = 2;
constexpr intptr_t SQL_CONCUR_ROWVER = 3;
constexpr intptr_t SQL_CONCUR_VALUES = 4;
// Row arrays: the rows of a fetch, the count fetched and each row's status.
constexpr int SQL_ATTR_ROW_STATUS_PTR = 25;
constexpr int SQL_ATTR_ROWS_FETCHED_PTR = 26;
constexpr int SQL_ATTR_ROW_ARRAY_SIZE = 27;
constexpr unsigned short SQL_ROW_SUCCESS = 0;
constexpr unsigned short SQL_ROW_SUCCESS_WITH_INFO = 6;
constexpr unsigned short SQL_ROW_ERROR = 5;

// Connection attributes.
constexpr int SQL_ATTR_ODBC_CURSORS = 110;
constexpr intptr_t SQL_CUR_USE_ODBC = 1;
constexpr int SQL_ATTR_AUTOCOMMIT = 102;
constexpr int SQL_ATTR_LOGIN_TIMEOUT = 103;
constexpr intptr_t SQL_AUTOCOMMIT_OFF = 0;
constexpr intptr_t SQL_AUTOCOMMIT_ON = 1;
constexpr int SQL_ATTR_TXN_ISOLATION = 108;
constexpr intptr_t SQL_TXN_READ_UNCOMMITTED = 1;
constexpr intptr_t SQL_TXN_READ_COMMITTED = 2;
constexpr int SQL_ATTR_CONNECTION_DEAD = 1209;
constexpr uint32_t SQL_CD_TRUE = 1;

// SQLEndTran completions.
constexpr short SQL_COMMIT = 0;
constexpr short SQL_ROLLBACK = 1;

// Driver completion of SQLDriverConnect.
constexpr unsigned short SQL_DRIVER_NOPROMPT = 0;
constexpr unsigned short SQL_DRIVER_COMPLETE = 1;
constexpr unsigned short SQL_DRIVER_PROMPT = 2;

// SQLGetInfo items.
constexpr unsigned short SQL_DRIVER_VER = 7;
constexpr unsigned short SQL_SERVER_NAME = 13;
constexpr unsigned short SQL_DATABASE_NAME = 16;
constexpr unsigned short SQL_DBMS_NAME = 17;
constexpr unsigned short SQL_DBMS_VER = 18;
constexpr unsigned short SQL_SCROLL_CONCURRENCY = 43;
constexpr unsigned short SQL_IDENTIFIER_QUOTE_CHAR = 29;
constexpr unsigned short SQL_IDENTIFIER_CASE = 28;
// How the driver stores unquoted identifiers (SQL_IDENTIFIER_CASE).
constexpr unsigned short SQL_IC_UPPER = 1;
constexpr unsigned short SQL_IC_LOWER = 2;
constexpr unsigned short SQL_IC_SENSITIVE = 3;
constexpr unsigned short SQL_IC_MIXED = 4;
constexpr uint32_t SQL_SCCO_LOCK = 2;
constexpr unsigned short SQL_TXN_CAPABLE = 46;
constexpr uint32_t SQL_TC_NONE = 0;
// What SQLGetData may read: columns before the last bound one, in any
// order, from a row array, bound columns.
constexpr unsigned short SQL_GETDATA_EXTENSIONS = 81;
constexpr uint32_t SQL_GD_ANY_COLUMN = 1;
constexpr uint32_t SQL_GD_ANY_ORDER = 2;
constexpr uint32_t SQL_GD_BLOCK = 4;
constexpr uint32_t SQL_GD_BOUND = 8;

// SQLColAttribute fields.
constexpr unsigned short SQL_DESC_TYPE = 1002;
