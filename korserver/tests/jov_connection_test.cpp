// Jov connections of the server against the tests' scripted Jov server: the
// log-in, rowsets, a pool serving a select request, and statements with
// values, which a Jov connection refuses because it cannot bind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/dblink/data_source_info.h"
#include "common/dblink/tests/jov_fixture.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"
#include "datapak/temp_file.h"
#include "korserver/connection_pool.h"
#include "korserver/db_connection.h"
#include "korserver/module_state.h"
#include "korserver/select_request.h"
#include "korserver/tests/korserver_test_support.h"
#include "platform/kernel/module.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::Take;
using korserver_test::W;

// Each test starts with the module loaded and a scripted server that knows one log-in and one
// select with three rows. A test drives a connection, or a pool that makes its own connections,
// and then checks the returned data and the recorded calls that show what reached the server. The
// row order in this script is the order the rowset test expects, and its row count is what the
// pool test reads back from the result file.
constexpr const char* kEmployees =
    "select select ENAME, SAL\n"
    "column ENAME|449|20\ncolumn SAL|496|4\n"
    "row s:KING|i4:5000\nrow s:FORD|i4:3000\nrow s:BLAKE|i4:2850\n";

class JovConnectionTest : public korvane::test::JovServerTest {
 protected:
  void SetUp() override {
    JovServerTest::SetUp();
    m_module = LoadLibraryA(korserver_test::ModulePath().c_str());
    ASSERT_NE(m_module, nullptr);
    korserver::SetModuleInstance(m_module);
    KcTempFile::GetInstance()->SetTempFilePath((folder.Path() + "/").c_str());
    ResetPacketFolder();
    // The log-in line holds source, user and password, so a test that gives another password finds
    // no scripted answer and is refused.
    Script(std::string("login Sales|SCOTT|tiger\n") + kEmployees);
  }
  void TearDown() override {
    // The handle is withdrawn from the server code before FreeLibrary, so that it does not keep a
    // handle to an unloaded module. TearDown also runs after a failed assertion in SetUp, so
    // m_module may still be null here.
    korserver::SetModuleInstance(nullptr);
    if (m_module != nullptr) FreeLibrary(m_module);
    ResetPacketFolder();
    JovServerTest::TearDown();
  }
  // rfind with position 0 can match only at the start, so this is a starts-with test: "Connect
  // Sales SCOTT" matches whatever follows the user name.
  bool Called(const std::string& prefix) {
    const auto calls = Calls();
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
  }

  HMODULE m_module = nullptr;
};

TEST_F(JovConnectionTest, OpeningTakesTheServersLogIn) {
  // The last case repeats the good credentials with type 2, so its E_INVALIDARG can come only from
  // the type and not from the log-in.
  struct Case {
    const char* user;
    const char* password;
    unsigned long type;
    HRESULT answer;
  } cases[] = {
      {"SCOTT", "tiger", 1, S_OK},
      {"SCOTT", "wrong", 1, E_FAIL},
      {"SCOTT", "tiger", 2, E_INVALIDARG},
  };
  for (const Case& test : cases) {
    KcDbConnection* connection = KcDbConnection::Create();
    EXPECT_EQ(connection->Open(u"Sales", W(test.user).c_str(), W(test.password).c_str(), test.type, 0, 0),
              test.answer)
        << test.password << " " << test.type;
    // Starting at -1 makes an output that was not written fail against both expected values, 0 and
    // 1.
    long connected = -1;
    connection->IsConnected(&connected);
    EXPECT_EQ(connected, test.answer == S_OK ? 1 : 0);
    connection->Release();
  }
}

TEST_F(JovConnectionTest, RowsetsReadTheServersRowsAndValuesAreNeverSent) {
  KcDbConnection* connection = KcDbConnection::Create();
  ASSERT_EQ(connection->Open(u"Sales", u"SCOTT", u"tiger", 1, 0, 0), S_OK);
  IRowset* rowset = nullptr;
  ASSERT_EQ(connection->OpenRowset(u"select ENAME, SAL", 0, &rowset), S_OK);
  std::vector<std::string> names;
  // End of data is asked before each read, so an empty rowset would give no names instead of a
  // failed GetCurrentRow.
  for (long eof = 0; rowset->IsEOF(&eof) == S_OK && eof == 0; rowset->MoveNext()) {
    KcRow* row = nullptr;
    ASSERT_EQ(KcRowset::FromInterface(rowset)->GetCurrentRow(&row), S_OK);
    CString value;
    row->GetColumnValue(0, value);
    names.emplace_back(value);
    // GetCurrentRow hands out a reference to the row, which is given back on each round.
    row->Release();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"KING", "FORD", "BLAKE"}));
  EXPECT_EQ(connection->CloseRowset(rowset), S_OK);
  rowset->Release();

  // A value for a marker could only be pasted into the text: the statement
  // is refused and never reaches the server.
  ClearCalls();
  KcBoundParam value;
  value.kind = KcBoundParam::kText;
  value.text = "x'); drop table emp; --";
  connection->SetBoundParams({value});
  EXPECT_EQ(connection->OpenRowset(u"select ENAME, SAL where ENAME = ?", 0, &rowset), E_FAIL);
  // The variable still held the address of the rowset released above, so null here proves that the
  // refused call wrote its output.
  EXPECT_EQ(rowset, nullptr);
  // The refused OpenRowset used up the values, so they are set again for ExecuteStatement.
  connection->SetBoundParams({value});
  EXPECT_EQ(connection->ExecuteStatement(u"delete from emp where ENAME = ?"), E_FAIL);
  BSTR error = nullptr;
  ASSERT_EQ(connection->GetLastError(&error), S_OK);
  EXPECT_EQ(Take(error),
            "Values cannot be bound to a statement on the Jov data source 'Sales': the statement was not sent.");
  // The log was cleared after the first select, so that select's own calls cannot count here.
  EXPECT_FALSE(Called("GetQueryId"));
  EXPECT_FALSE(Called("Execute"));
  // The values were for that statement only: the next one runs.
  ASSERT_EQ(connection->OpenRowset(u"select ENAME, SAL", 0, &rowset), S_OK);
  connection->CloseRowset(rowset);
  rowset->Release();
  connection->Release();
}

// A pool of the Jov data source logs in with the account's credentials and
// serves a select request.
TEST_F(JovConnectionTest, APoolServesASelectOverJov) {
  KcDataSourceInfo info;
  info.SetType(DBCONN_JOV);
  info.SetName("Sales");
  KcConnectionPool* refused = KcConnectionPool::Create();
  // The pool reports a refused log-in as E_ACCESSDENIED, where a connection opened directly
  // answers E_FAIL.
  EXPECT_EQ(refused->InitPool(&info, u"SCOTT", u"wrong", 1), E_ACCESSDENIED);
  refused->Release();

  KcConnectionPool* pool = KcConnectionPool::Create();
  ASSERT_EQ(pool->InitPool(&info, u"SCOTT", u"tiger", 1), S_OK);
  BSTR name = nullptr;
  BSTR version = nullptr;
  EXPECT_EQ(pool->GetDatabaseInfo(nullptr, &name, &version), S_OK);
  SysFreeString(name);
  SysFreeString(version);
  KcSelectRequest* request = KcSelectRequest::Create();
  ASSERT_EQ(request->SetSelectStatement(u"select ENAME, SAL"), S_OK);
  // The closing 100 is m_packetSize. The three rows fit in one packet of that size, so the first
  // packet read must also be the last.
  tagRESULT_STORAGE storage{sizeof(tagRESULT_STORAGE), CONTENT_SET, FORMAT_BINARY, PLATFORM_WIN32, 0, 100};
  ASSERT_EQ(request->SetResultStorage(&storage), S_OK);
  ASSERT_EQ(pool->AddRequest(request), S_OK);
  // The result file is asked for only once the request has completed, as the pool fills it while
  // serving the request.
  ASSERT_EQ(request->WaitUntilComplete(), S_OK);
  IRequestFile* file = nullptr;
  ASSERT_EQ(request->GetResultFile(&file), S_OK);
  BSTR path = nullptr;
  ASSERT_EQ(file->get_FileName(&path), S_OK);
  KcRowDLP rows;
  KcDataPacket packet(&rows);
  KcDataPacket::KeFormat format;
  // The text from Take lives until the end of this full expression, so the pointer stays valid
  // throughout ReadFile.
  EXPECT_TRUE(packet.ReadFile(Take(path).c_str(), &format, nullptr));
  EXPECT_EQ(packet.GetRowCount(), 3);
  EXPECT_TRUE(packet.IsLastPacket());
  file->Release();
  static_cast<ISelectRequest*>(request)->Release();
  pool->Release();
  EXPECT_TRUE(Called("Connect Sales SCOTT"));
}

}  // namespace
