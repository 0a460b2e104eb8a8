// Request files, execute requests and request contexts: the file format
// record as bytes, files deleted with their object, statements in the
// canonical form and the one-statement rule, completion, execute contexts
// run through a real pool, termination, and which worlds accept statements
// from clients.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "datapak/blob.h"
#include "korserver/client_statements.h"
#include "korserver/connection_pool.h"
#include "korserver/execute_request.h"
#include "korserver/request_context.h"
#include "korserver/request_file.h"
#include "korserver/session_account.h"
#include "korserver/world.h"
#include "common/dblink/world_access_file.h"
#include "korserver/tests/data_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::DataPathTest;
using korserver_test::RecordingSession;
using korserver_test::Take;
using korserver_test::W;

// Follows a client's statement from its encoded text to its run on a pooled connection. An execute
// request decodes the text and refuses more than one statement; a request context ties that
// request to a world, an account, a session and a pool, runs it and closes its id on the session.
// A world hands out such contexts only after a registry value allows statements for that kind of
// session. Request files are tested separately, for the byte layout of their record and for which
// object removes the file on disk. Stubs count calls and references to show what was touched.
TEST(RequestFileTest, TheFormatRecordIsSeventySixBytesOfItsSizeAndZeros) {
  KcRequestFile* file = KcRequestFile::Create();
  tagFILEFORMAT format;
  // The filler makes a byte that GetFormat leaves unwritten show up in the comparison, where a
  // zeroed buffer would hide it.
  std::memset(&format, 0xAB, sizeof format);
  ASSERT_EQ(file->GetFormat(&format), S_OK);
  // The record begins with its own size, 76, low byte first; the initializer sets the remaining
  // bytes to zero.
  unsigned char expected[76] = {76, 0, 0, 0};
  EXPECT_EQ(std::memcmp(&format, expected, sizeof expected), 0);
  format.m_platform = PLATFORM_WINCE;
  format.m_compression[31] = 7;
  file->SetFormat(format);
  tagFILEFORMAT read{};
  ASSERT_EQ(file->GetFormat(&read), S_OK);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&read);
  // These offsets pin the layout that is exchanged as raw bytes. The platform sits at byte 6, and
  // entry 31 of the two-byte compression words at 12 + 31 * 2 = 74, which ends the record at 76.
  EXPECT_EQ(bytes[6], 1);   // m_platform
  EXPECT_EQ(bytes[74], 7);  // the last compression word
  EXPECT_EQ(file->GetFormat(nullptr), E_INVALIDARG);
  BSTR name = nullptr;
  EXPECT_EQ(file->get_FileName(&name), E_FAIL);
  EXPECT_EQ(file->get_FileName(nullptr), E_INVALIDARG);
  long expired = 1;
  EXPECT_EQ(file->HasExpired(&expired), S_OK);
  EXPECT_EQ(expired, 0);
  EXPECT_EQ(file->Touch(), S_OK);
  file->Release();
}

TEST(RequestFileTest, AFileToDeleteGoesWithItsObjectAndABlobsFileStaysTheBlobs) {
  korvane::test::ScopedTestFolder folder;
  const std::string packet = folder.File("~kpkt1");
  // The temporary stream is destroyed at the end of this statement, so the file is written and
  // closed before the object is given its name.
  std::ofstream(packet) << "rows";
  KcRequestFile* file = KcRequestFile::Create();
  file->SetFileName(packet.c_str());
  file->SetDeleteOnRelease(true);
  BSTR name = nullptr;
  ASSERT_EQ(file->get_FileName(&name), S_OK);
  EXPECT_EQ(Take(name), packet);
  long expired = 1;
  file->HasExpired(&expired);
  EXPECT_EQ(expired, 0);
  // Attaching a large object lets the earlier file go and names the blob's.
  const std::string blobFile = folder.File("blob.bin");
  KcBlob* blob = KcBlob::CreateBlob(blobFile.c_str(), CString("\x01\x02", 2), false, false);
  ASSERT_NE(blob, nullptr);
  file->AttachBlob(blob);
  // The packet file goes at the moment of attaching, not when the request file is released.
  EXPECT_FALSE(std::filesystem::exists(packet));
  // The flag has to be cleared along with the switch. Left set, it would make releasing the
  // request file delete the blob's file while the blob still refers to it.
  EXPECT_FALSE(file->DeletesOnRelease());
  ASSERT_EQ(file->get_FileName(&name), S_OK);
  EXPECT_EQ(Take(name), blobFile);
  file->Release();
  EXPECT_TRUE(std::filesystem::exists(blobFile));
  blob->Release();

  // Deleting has to be asked for: with only a name set, the file outlives its object.
  KcRequestFile* kept = KcRequestFile::Create();
  const std::string keptFile = folder.File("kept");
  std::ofstream(keptFile) << "x";
  kept->SetFileName(keptFile.c_str());
  kept->Release();
  EXPECT_TRUE(std::filesystem::exists(keptFile));
}

// A connection that only counts the calls it gets.
class CountingConnection final : public IConnection {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The object lives on the test's stack, so the counts are fixed and Release destroys nothing.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT Close() override { return Count(); }
  HRESULT GetLastError(BSTR*) override { return Count(); }
  HRESULT BeginStatementBlock(unsigned long) override { return Count(); }
  HRESULT EndStatementBlock(long) override { return Count(); }
  HRESULT ExecuteStatement(LPCWSTR) override { return Count(); }
  HRESULT OpenRowset(LPCWSTR, unsigned long, IRowset**) override { return Count(); }
  HRESULT CloseRowset(IRowset*) override { return Count(); }
  HRESULT IsConnected(long*) override { return Count(); }
  int calls = 0;

 private:
  // Each connection call ends here and fails, so a request that touched the connection at all
  // shows up in the counter.
  HRESULT Count() {
    ++calls;
    return E_FAIL;
  }
};

TEST(ExecuteRequestTest, StatementsArriveInTheCanonicalFormAndMustBeOne) {
  struct Case {
    const char16_t* sent;
    HRESULT answer;
    const char* statement;
  };
  const Case cases[] = {
      {u"INSERT$20INTO$20T$20VALUES$20(1)", S_OK, "INSERT INTO T VALUES (1)"},
      {u"select$20'a;b'$20from$20t;", S_OK, "select 'a;b' from t;"},
      {u"select 1; -- done", S_OK, "select 1; -- done"},
      {u"caf$C3$A9", S_OK, "caf\xC3\xA9"},
      {u"delete from t; drop table t", E_INVALIDARG, ""},
      {u"delete$20from$20t$3B$20drop$20table$20t", E_INVALIDARG, ""},
      {u"select 1 /* ; */; select 2", E_INVALIDARG, ""},
      {u"A$3", E_INVALIDARG, ""},
  };
  for (const Case& test : cases) {
    KcExecuteRequest* request = KcExecuteRequest::Create();
    // A $ and two hex digits stand for one byte, so $20 is a blank and $C3$A9 the two UTF-8 bytes
    // of one letter; the cut-off A$3 is refused. Statements are counted after decoding, which is
    // why $3B separates them like a plain semicolon. A semicolon inside quotes or a comment does
    // not count, nor does a final one.
    EXPECT_EQ(request->SetExecuteStatement(test.sent), test.answer) << test.statement;
    BSTR statement = nullptr;
    // Reading succeeds even after a refusal and gives an empty text, so nothing of the refused
    // statement is kept.
    ASSERT_EQ(request->GetExecuteStatement(&statement), S_OK);
    EXPECT_EQ(Take(statement), test.statement);
    request->Release();
  }
}

TEST(ExecuteRequestTest, CompletionHappensOnceAndAnEmptyStatementTouchesNothing) {
  KcExecuteRequest* request = KcExecuteRequest::Create();
  BSTR text = nullptr;
  EXPECT_EQ(request->GetResult(&text), E_UNEXPECTED);
  EXPECT_EQ(request->GetErrorMessage(&text), E_UNEXPECTED);
  CountingConnection connection;
  EXPECT_EQ(request->ProcessRequest(nullptr), E_INVALIDARG);
  // A null connection did not use up the request, but this failure does: from here on, processing
  // it again or giving it a statement is E_UNEXPECTED.
  EXPECT_EQ(request->ProcessRequest(&connection), E_FAIL);
  EXPECT_EQ(connection.calls, 0);
  EXPECT_EQ(request->ProcessRequest(&connection), E_UNEXPECTED);
  EXPECT_EQ(request->SetExecuteStatement(u"select 1"), E_UNEXPECTED);
  // Completion is a step of its own that ProcessRequest does not take. The first signal fixes the
  // outcome, so the later 0 is refused and the wait still answers S_OK.
  EXPECT_EQ(request->SignalComplete(1), S_OK);
  EXPECT_EQ(request->SignalComplete(0), E_UNEXPECTED);
  EXPECT_EQ(request->WaitUntilComplete(), S_OK);
  // The result can be read now because the request is complete, even though no statement ran and
  // the text is empty.
  EXPECT_EQ(request->GetResult(&text), S_OK);
  EXPECT_EQ(Take(text), "");
  EXPECT_EQ(request->SetQueryGroup(u"G"), S_OK);
  ASSERT_EQ(request->GetQueryGroup(&text), S_OK);
  EXPECT_EQ(Take(text), "G");
  IRequest* base = nullptr;
  ASSERT_EQ(request->QueryInterface(IID_IRequest, reinterpret_cast<void**>(&base)), S_OK);
  base->Release();
  request->Release();
}

// Counts references of a world or an account held by a context.
class HeldObject final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  // Starts at 1 for the fixture's own hold, so a return to 1 means that the contexts gave back
  // what they took. Release only counts, as the objects are members of the fixture.
  ULONG refs = 1;
};

// Gives each test a pool on its SQLite source and the stubs a context points to. The stubs end
// with the fixture, so a test must release its contexts before it returns.
class ExecuteContextTest : public DataPathTest {
 protected:
  void SetUp() override {
    DataPathTest::SetUp();
    m_pool = KcConnectionPool::Create();
    KcDataSourceInfo info;
    info.SetName(m_sqlite.c_str());
    ASSERT_EQ(m_pool->InitPool(&info, u"", u"", 1), S_OK);
  }
  void TearDown() override {
    // The pool goes first, while the module is still loaded; the base TearDown unloads it. The
    // test for null covers a SetUp that stopped before the pool existed.
    if (m_pool != nullptr) m_pool->Release();
    DataPathTest::TearDown();
  }
  // A context holding everything an execute context needs, with a request
  // of the statement (canonical form).
  KcRequestContext* NewContext(const char16_t* statement, long id) {
    KcRequestContext* context = KcRequestContext::Create();
    context->SetWorld(&m_world);
    context->SetAccount(&m_account);
    context->SetSession(&m_session);
    context->SetRequestId(id);
    EXPECT_EQ(context->SetConnectionPool(m_pool), S_OK);
    KcExecuteRequest* request = KcExecuteRequest::Create();
    EXPECT_EQ(request->SetExecuteStatement(statement), S_OK);
    EXPECT_EQ(context->SetRequest(request), S_OK);
    // The context keeps the request alive from here on, so the creator's reference is dropped at
    // once.
    request->Release();
    return context;
  }

  KcConnectionPool* m_pool = nullptr;
  HeldObject m_world;
  HeldObject m_account;
  RecordingSession m_session;
};

TEST_F(ExecuteContextTest, AStatementRunsOnThePoolAndItsRequestIsClosed) {
  KcRequestContext* create = NewContext(u"create$20table$20t$20(a$20integer)", 1);
  BSTR result = nullptr;
  EXPECT_EQ(create->ExecuteRequest(&result), S_OK);
  EXPECT_EQ(Take(result), "");
  create->Release();
  // The table was created as t and is addressed as T here, which works because SQLite ignores case
  // in table names.
  KcRequestContext* insert = NewContext(u"INSERT$20INTO$20T$20VALUES$20(1)", 2);
  EXPECT_EQ(insert->ExecuteRequest(&result), S_OK);
  SysFreeString(result);
  insert->Release();
  KcRequestContext* count = NewContext(u"select$20count(*)$20from$20t", 3);
  EXPECT_EQ(count->ExecuteRequest(&result), S_OK);
  EXPECT_EQ(Take(result), std::string("0") + kStatementResultSeparator + "1");
  count->Release();
  // A failing statement answers the failure with the database's text.
  KcRequestContext* failing = NewContext(u"insert$20into$20nowhere$20values$20(1)", 4);
  EXPECT_EQ(failing->ExecuteRequest(&result), E_FAIL);
  EXPECT_NE(Take(result).find("nowhere"), std::string::npos);
  failing->Release();
  // Each run closes its own id on the session, the failed fourth one included; otherwise failed
  // requests would stay open there.
  EXPECT_EQ(m_session.closed, (std::vector<long>{1, 2, 3, 4}));
  // The contexts let go of the world and the account.
  EXPECT_EQ(m_world.refs, 1u);
  EXPECT_EQ(m_account.refs, 1u);
}

TEST_F(ExecuteContextTest, AnIncompleteContextOrAnotherKindOfRequestRunsNothing) {
  KcRequestContext* bare = KcRequestContext::Create();
  // Starts as a pointer that is not null, so the null below shows that the output is cleared even
  // when nothing runs.
  BSTR result = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(bare->ExecuteRequest(&result), E_FAIL);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(bare->TerminateRequest(), E_UNEXPECTED);
  IRequest* request = nullptr;
  EXPECT_EQ(bare->GetRequest(&request), E_FAIL);
  EXPECT_EQ(bare->SetRequest(nullptr), E_INVALIDARG);
  EXPECT_EQ(bare->GetLastError(&result), E_FAIL);
  EXPECT_EQ(bare->SetLastError(u"broken"), S_OK);
  ASSERT_EQ(bare->GetLastError(&result), S_OK);
  EXPECT_EQ(Take(result), "broken");
  // Setting null removes the message, after which asking for it fails as it did before one was
  // set.
  EXPECT_EQ(bare->SetLastError(nullptr), S_OK);
  EXPECT_EQ(bare->GetLastError(&result), E_FAIL);
  bare->Release();

  // A context whose request is not an execute request.
  class OtherRequest final : public IRequest {
   public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
      *ppv = nullptr;
      // Only the two base interfaces are known here, so asking this object for the execute
      // interface fails, and ExecuteRequest passes that code on.
      if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IRequest)) return E_NOINTERFACE;
      *ppv = this;
      return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT WaitUntilComplete() override { return S_OK; }
    HRESULT SignalComplete(long) override { return S_OK; }
    HRESULT ProcessRequest(IConnection*) override { return S_OK; }
    HRESULT GetErrorMessage(BSTR*) override { return E_UNEXPECTED; }
    HRESULT SetQueryGroup(LPCWSTR) override { return S_OK; }
    HRESULT GetQueryGroup(BSTR*) override { return E_FAIL; }
  } other;
  KcRequestContext* context = KcRequestContext::Create();
  context->SetWorld(&m_world);
  context->SetAccount(&m_account);
  context->SetSession(&m_session);
  context->SetConnectionPool(m_pool);
  ASSERT_EQ(context->SetRequest(&other), S_OK);
  // A context takes one request for its lifetime; even the same object is refused a second time.
  EXPECT_EQ(context->SetRequest(&other), E_FAIL);
  EXPECT_EQ(context->ExecuteRequest(&result), E_NOINTERFACE);
  // Nothing is queued and no id is closed, so the kind of request is checked before the pool or
  // the session comes into play.
  EXPECT_EQ(m_pool->GetQueuedCount(), 0);
  EXPECT_TRUE(m_session.closed.empty());
  context->Release();
}

TEST_F(ExecuteContextTest, TerminatingCompletesTheRequestAndForgetsTheSession) {
  KcRequestContext* context = NewContext(u"select$201", 9);
  ISession* session = nullptr;
  ASSERT_EQ(context->GetSession(&session), S_OK);
  EXPECT_EQ(session, &m_session);
  session->Release();
  EXPECT_EQ(context->TerminateRequest(), S_OK);
  EXPECT_TRUE(context->IsTerminated());
  // S_FALSE counts as success for SUCCEEDED, so a caller has to look at the pointer, which is null
  // once the session is forgotten.
  EXPECT_EQ(context->GetSession(&session), S_FALSE);
  EXPECT_EQ(session, nullptr);
  IRequest* request = nullptr;
  ASSERT_EQ(context->GetRequest(&request), S_OK);
  // The statement never ran, yet the wait returns: termination completes the request as failed,
  // which would free a client waiting for it. A late signal of success can no longer change that.
  EXPECT_EQ(request->WaitUntilComplete(), E_FAIL);
  EXPECT_EQ(request->SignalComplete(1), E_UNEXPECTED);
  request->Release();
  long id = 0;
  // The id and the request outlast termination; it is the session that the context gives up.
  EXPECT_EQ(context->get_RequestId(&id), S_OK);
  EXPECT_EQ(id, 9);
  long touched = 0;
  EXPECT_EQ(context->get_LastAccessTime(&touched), S_OK);
  EXPECT_GT(touched, 0);
  context->Release();
}

// Supplies nothing but a path, so the rule can be tried without a world file on disk.
class StubWorld final : public KiClientStatementWorld {
 public:
  explicit StubWorld(const char* path) : m_path(path) {}
  CString GetRealPath() const override { return m_path; }

 private:
  CString m_path;
};

TEST_F(DataPathTest, ClientStatementsNeedTheWorldsValue) {
  struct Case {
    const char* setting;  // null: no value for the world
    const char* worldPath;
    bool named;
    HRESULT answer;
  };
  const Case cases[] = {
      {nullptr, "/srv/worlds/sales.kwa", true, E_ACCESSDENIED},
      {"named", "/srv/worlds/sales.kwa", true, S_OK},
      {"named", "/srv/worlds/sales.kwa", false, E_ACCESSDENIED},
      {"all", "/srv/worlds/sales.kwa", false, S_OK},
      {"ALL", "/srv/worlds/sales.kwa", true, S_OK},
      {"all", "/srv/worlds/Sales.kwa", true, E_ACCESSDENIED},  // another file on Linux
      {"none", "/srv/worlds/sales.kwa", true, E_ACCESSDENIED},
  };
  for (const Case& test : cases) {
    // The key is removed before each case, so a value from the round before cannot decide this
    // one.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kClientStatementsKey);
    if (test.setting != nullptr) {
      HKEY key = nullptr;
      ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kClientStatementsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr),
                ERROR_SUCCESS);
      // The value's name is the world's path and its data the word that sets the rule. The length
      // counts the terminating zero, which belongs to REG_SZ data.
      RegSetValueExA(key, "/srv/worlds/sales.kwa", 0, REG_SZ, reinterpret_cast<const BYTE*>(test.setting),
                     static_cast<DWORD>(std::strlen(test.setting) + 1));
      RegCloseKey(key);
    }
    CString error;
    // The word named admits named sessions only, and all admits both kinds, in any letter case. No
    // value, another word or a path that differs in case is refused.
    EXPECT_EQ(AllowClientStatements(StubWorld(test.worldPath), test.named, error), test.answer)
        << (test.setting != nullptr ? test.setting : "(none)") << " " << test.worldPath << " " << test.named;
    // The text and the answer must agree: a refusal comes with a reason, and permission leaves the
    // text empty.
    EXPECT_EQ(error.IsEmpty(), test.answer == S_OK);
  }
}

// A folder world whose connection "sales" is the test's SQLite data source,
// asked for client statements by named and anonymous sessions.
TEST_F(DataPathTest, AWorldRunsClientStatementsOnlyWhereAllowed) {
  const std::string worldPath = folder.File("sales.kwa");
  {
    KcWorldAccessFile access;
    access.SetStorageType(STORAGE_FILE);
    access.SetMaxAnonymousConnections(1);
    access.SetMaxNamedUserConnections(1);
    auto* info = new KcDataSourceInfo();
    // Clients ask for the connection by this name; the name set next is the ODBC source it leads
    // to.
    info->SetConnName("sales");
    info->SetName(m_sqlite.c_str());
    info->SetAnonymousAccess(true);
    access.AddDataSourceInfo(info);
    CString error;
    ASSERT_TRUE(access.WriteFile(worldPath.c_str(), &error)) << LPCTSTR(error);
  }
  // A connection outside the world's pool, used to create the table and later to look at it
  // independently.
  KcDbConnection* setup = Connect(m_sqlite);
  ASSERT_NE(setup, nullptr);
  ASSERT_EQ(Run(setup, "create table T (a integer)"), S_OK);
  KcWorld* world = KcWorld::Create();
  ASSERT_EQ(world->Load(worldPath.c_str()), S_OK);
  KcAccount* account = KcAccount::Create(false, "ann", "", worldPath.c_str());
  RecordingSession named;
  // Both sessions point to one account and differ in the anonymous flag. They do not own it, so
  // the test releases it once at the end.
  named.account = account;
  RecordingSession anonymous;
  anonymous.account = account;
  anonymous.anonymous = 1;
  const std::u16string insert = u"INSERT$20INTO$20T$20VALUES$20(1)";
  IRequestContext* context = nullptr;
  BSTR error = nullptr;

  // Without the world's value nothing is opened.
  EXPECT_EQ(world->CreateExecuteContext(&named, u"sales", insert.c_str(), &context, &error), E_ACCESSDENIED);
  EXPECT_FALSE(Take(error).empty());
  EXPECT_EQ(context, nullptr);
  // No id was handed out, so the permission is checked before a request is opened on the session.
  EXPECT_EQ(named.lastId, 0);

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tessaro\\Korvane\\4.0\\World Server\\Client Statements", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  char resolved[PATH_MAX + 1] = {};
  // The rule compares real paths, so the value is stored under the resolved name. With a symbolic
  // link in the folder's path, the unresolved one would not match.
  ASSERT_NE(realpath(worldPath.c_str(), resolved), nullptr);
  // The length of 6 is the five letters of named and the terminating zero.
  RegSetValueExA(key, resolved, 0, REG_SZ, reinterpret_cast<const BYTE*>("named"), 6);
  RegCloseKey(key);

  // The data source itself allows anonymous access, yet the word named still keeps this session
  // out: the two settings are separate.
  EXPECT_EQ(world->CreateExecuteContext(&anonymous, u"sales", insert.c_str(), &context, &error), E_ACCESSDENIED);
  SysFreeString(error);
  // The rule of one statement already applies when the context is made, before anything could run.
  EXPECT_EQ(world->CreateExecuteContext(&named, u"sales", u"delete from T; drop table T", &context, &error),
            E_INVALIDARG);
  EXPECT_EQ(world->CreateExecuteContext(&named, u"nowhere", insert.c_str(), &context, &error), E_FAIL);
  EXPECT_NE(Take(error).find("nowhere"), std::string::npos);
  ASSERT_EQ(world->CreateExecuteContext(&named, u"sales", insert.c_str(), &context, &error), S_OK);
  // The statement runs only when the client asks.
  EXPECT_EQ(Run(setup, "select count(*) from T"), S_OK);
  // Still 0 rows: making the context has not run the insert. The same query gives 1 after
  // ExecuteRequest.
  EXPECT_EQ(std::string(setup->GetMessage()), std::string("0") + kStatementResultSeparator + "0");
  BSTR result = nullptr;
  EXPECT_EQ(context->ExecuteRequest(&result), S_OK);
  SysFreeString(result);
  // Running the request closes its id at once, before the context is released.
  EXPECT_EQ(named.closed, std::vector<long>{named.lastId});
  context->Release();
  EXPECT_EQ(Run(setup, "select count(*) from T"), S_OK);
  EXPECT_EQ(std::string(setup->GetMessage()), std::string("0") + kStatementResultSeparator + "1");
  setup->Release();
  static_cast<IAccount*>(account)->Release();
  static_cast<IWorld*>(world)->Release();
}

}  // namespace
