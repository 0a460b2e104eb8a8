/*
 * Wraps the ODBC handle calls of a logon: an environment first, then connections made in it, each
 * given back through Disconnect before the environment is freed. Failures come back as null
 * handles, and Connect adds the driver manager's messages as text.
 */
#include "workbook/odbc_logon.h"

#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/odbc/odbc_calls.h"

namespace korvane::workbook {

namespace {

// Builds one "state: message" line per record, counting from 1 until no record is left. A message
// longer than the buffer is cut but still taken, as SQL_SUCCEEDED also accepts success with info.
std::string Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
  std::string text;
  SQLCHAR state[6] = {};
  SQLCHAR message[512] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  for (SQLSMALLINT record = 1;
       SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, record, state, &native, message, sizeof message, &length));
       ++record) {
    if (!text.empty()) text += "\n";
    text += reinterpret_cast<const char*>(state);
    text += ": ";
    text += reinterpret_cast<const char*>(message);
  }
  return text;
}

}  // namespace

void* AllocateEnvironment() {
  SQLHENV hEnv = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &hEnv))) return nullptr;
  // The version has to be set before a connection handle is allocated; the driver manager refuses
  // the allocation otherwise.
  SQLSetEnvAttr(hEnv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  return hEnv;
}

void FreeEnvironment(void* hEnv) {
  if (hEnv != nullptr) SQLFreeHandle(SQL_HANDLE_ENV, hEnv);
}

void* Connect(void* hEnv, const std::string& connectString, std::string& completed, std::string& error) {
  SQLHDBC hDbc = SQL_NULL_HDBC;
  if (hEnv == nullptr || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, hEnv, &hDbc))) {
    error = hEnv != nullptr ? Diagnostics(SQL_HANDLE_ENV, hEnv) : std::string("no ODBC environment");
    return nullptr;
  }
  // The platform's connect passes the text in the driver's own form and
  // keeps that form for the catalogue calls on the connection.
  const SQLRETURN ret = korvane::odbc::DriverConnect(hDbc, nullptr, connectString, completed, 511, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(ret)) {
    // The messages belong to the handle, so they are read before it is freed.
    error = Diagnostics(SQL_HANDLE_DBC, hDbc);
    korvane::odbc::FreeConnection(hDbc);
    return nullptr;
  }
  return hDbc;
}

void Disconnect(void* hDbc) {
  if (hDbc == nullptr) return;
  korvane::odbc::Disconnect(hDbc);
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  korvane::odbc::FreeConnection(hDbc);
}

}  // namespace korvane::workbook
