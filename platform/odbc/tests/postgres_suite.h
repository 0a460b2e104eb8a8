// A test fixture whose suite shares one PostgreSQL server, for tests that do
// not need a fresh cluster each: started before the suite's first test and
// stopped after its last. A failed start leaves its reason in s_error, which
// each test reports (so a missing server fails every test, never skips one).
#pragma once

#include <string>

#include "platform/odbc/tests/postgres_harness.h"

namespace korvane::test {

template <class Fixture>
class WithSuitePostgres : public Fixture {
 protected:
  static void SetUpTestSuite() {
    Fixture::SetUpTestSuite();
    s_server = new PostgresServer;
    if (!s_server->Start()) s_error = s_server->Error();
  }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
    s_error.clear();
    Fixture::TearDownTestSuite();
  }

  static inline PostgresServer* s_server = nullptr;
  static inline std::string s_error;
};

}  // namespace korvane::test
