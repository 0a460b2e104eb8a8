// Helpers of the KorServer data-path tests: a test with its own registry
// and ODBC configuration, KorServer's string table loaded, and an SQLite
// data source; and a PostgreSQL server shared by the tests of one suite.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dblink/tests/data_source_fixture.h"
#include "korserver/db_connection.h"
#include "korserver/module_state.h"
#include "korserver/korserver_interfaces.h"
#include "korserver/tests/korserver_test_support.h"
#include "platform/kernel/module.h"
#include "platform/odbc/tests/postgres_suite.h"

namespace korserver_test {

// A session that records the requests closed on it.
class RecordingSession final : public ISession {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT get_SessionId(unsigned*) override { return E_NOTIMPL; }
  HRESULT get_Anonymous(long* pVal) override {
    *pVal = anonymous;
    return S_OK;
  }
  HRESULT AttachWorld(IWorld*, IAccount*) override { return E_NOTIMPL; }
  HRESULT DetachWorld(IWorld*) override { return E_NOTIMPL; }
  HRESULT GetAccount(IWorld*, IAccount** out) override {
    *out = account;
    if (account == nullptr) return E_FAIL;
    account->AddRef();
    return S_OK;
  }
  HRESULT GetWorld(LPCWSTR, IWorld**) override { return E_NOTIMPL; }
  HRESULT OpenRequest(IRequestContext*, long* id) override {
    *id = ++lastId;
    return S_OK;
  }
  HRESULT GetRequestContext(long, IRequestContext**) override { return E_NOTIMPL; }
  HRESULT CloseRequest(long requestId) override {
    closed.push_back(requestId);
    return S_OK;
  }
  HRESULT Touch() override { return E_NOTIMPL; }
  HRESULT get_LastAccessTime(long*) override { return E_NOTIMPL; }
  HRESULT UpdateRequestTime() override { return E_NOTIMPL; }
  HRESULT get_LastRequestTime(long*) override { return E_NOTIMPL; }
  ULONG refs = 1;
  std::vector<long> closed;
  long anonymous = 0;
  IAccount* account = nullptr;  // not owned
  long lastId = 0;
};

class DataPathTest : public korvane::test::DataSourceTest {
 protected:
  void SetUp() override {
    m_hModule = LoadLibraryA(ModulePath().c_str());
    ASSERT_NE(m_hModule, nullptr);
    korserver::SetModuleInstance(m_hModule);
    m_sqlite = OwnDsn("KsLite");
    AddSqlite(m_sqlite, false);
  }
  void TearDown() override {
    korserver::SetModuleInstance(nullptr);
    if (m_hModule != nullptr) FreeLibrary(m_hModule);
  }

  // An open connection to the data source; null (with a failure) when it
  // does not open.
  static KcDbConnection* Connect(const std::string& dsn, const std::string& user = "",
                                 const std::string& password = "", long dirtyReads = 0) {
    KcDbConnection* connection = KcDbConnection::Create();
    const HRESULT hr = connection->Open(W(dsn).c_str(), W(user).c_str(), W(password).c_str(), 0, 0, dirtyReads);
    if (hr != S_OK) {
      BSTR error = nullptr;
      connection->GetLastError(&error);
      ADD_FAILURE() << "open " << dsn << ": " << Take(error);
      connection->Release();
      return nullptr;
    }
    return connection;
  }
  static HRESULT Run(IConnection* connection, const std::string& sql) {
    return connection->ExecuteStatement(W(sql).c_str());
  }

  std::string m_sqlite;
  HMODULE m_hModule = nullptr;
};

// The data-path tests that also want PostgreSQL: one server per suite.
class PostgresDataPathTest : public korvane::test::WithSuitePostgres<DataPathTest> {
 protected:
  void SetUp() override {
    DataPathTest::SetUp();
    ASSERT_TRUE(s_error.empty()) << s_error;
    m_postgres = OwnDsn("KsPg");
    AddDataSource(false, m_postgres, korvane::test::ScopedOdbcConfig::kPostgresDriver,
                  s_server->SocketDataSource(korvane::test::ScopedOdbcConfig::kPostgresDriver));
    m_postgresTcp = OwnDsn("KsPgTcp");
    AddDataSource(false, m_postgresTcp, korvane::test::ScopedOdbcConfig::kPostgresDriver,
                  s_server->TcpDataSource(korvane::test::ScopedOdbcConfig::kPostgresDriver));
  }

  std::string m_postgres;
  std::string m_postgresTcp;
};

}  // namespace korserver_test
