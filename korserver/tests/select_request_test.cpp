// Stored queries and select requests on SQLite through a real pool: the
// argument string, bound parameter values, comments, result packets by
// table (their files read back, named "~kpkt", mode 0600, in the server's
// download folder, gone when released), a stream that stops when its
// consumer goes away, large objects, and the request's refusals.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "common/dblink/query_res.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"
#include "datapak/string_list.h"
#include "datapak/temp_file.h"
#include "datapak/ui_utilities.h"
#include "korserver/connection_pool.h"
#include "korserver/data_source_model.h"
#include "korserver/query.h"
#include "korserver/request_file.h"
#include "korserver/select_request.h"
#include "korserver/tests/data_test_support.h"
#include "korserver/text_conversions.h"
#include "korserver/request_context.h"
#include "korserver/world.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::DataPathTest;
using korserver_test::RecordingSession;
using korserver_test::SetSetting;
using korserver_test::Take;
using korserver_test::W;

// The canonical form of NAME=VALUE entries, each ended by a zero byte.
std::u16string Arguments(const std::vector<std::string>& entries) {
  std::string raw;
  for (const std::string& entry : entries) raw += entry + '\0';
  CString canonical;
  KcUtils::CanonicalizeString(CString(raw.data(), static_cast<int>(raw.size())), canonical);
  return W(std::string(canonical));
}

struct Packet {
  long firstRow;
  long count;
  bool last;
  bool operator==(const Packet&) const = default;
};

// Takes every packet of a streamed request the way a consumer does, reading
// each file back.
class Consumer {
 public:
  explicit Consumer(const std::string& folder) : m_folder(folder) {}

  // Packets until the stream ends; the last answer of WaitForPacket.
  HRESULT Drain(ISelectRequest* request) {
    for (;;) {
      const HRESULT hr = request->WaitForPacket(20000);
      IRequestFile* file = nullptr;
      if (SUCCEEDED(hr) && request->GetResultFile(&file) == S_OK) Read(file);
      if (hr != S_OK) return hr;
      request->RequestNextPacket();
    }
  }

  std::vector<Packet> packets;
  std::vector<std::string> firstValues;

 private:
  void Read(IRequestFile* file) {
    BSTR name = nullptr;
    ASSERT_EQ(file->get_FileName(&name), S_OK);
    const std::string path = Take(name);
    const std::filesystem::path fsPath(path);
    // In the server's own folder of the settings' folder.
    EXPECT_EQ(fsPath.parent_path().parent_path().string() + "/", m_folder);
    EXPECT_EQ(fsPath.parent_path().filename().string().rfind("~kserver-", 0), 0u) << path;
    EXPECT_EQ(fsPath.filename().string().rfind("~kpkt", 0), 0u) << path;
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    KcRowDLP rows;
    KcDataPacket packet(&rows);
    KcDataPacket::KeFormat format;
    CString error;
    EXPECT_TRUE(packet.ReadFile(path.c_str(), &format, &error)) << error;
    packets.push_back({packet.GetFirstRow(), packet.GetRowCount(), packet.IsLastPacket()});
    EXPECT_EQ(rows.GetCount(), packet.GetRowCount());
    if (!rows.IsEmpty()) {
      CString value;
      rows.GetHead()->GetColumnValue(0, value);
      firstValues.emplace_back(value);
    }
    file->Release();
  }

  std::string m_folder;
};

class RecordingClient final : public IPacketClient {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT OnPacketStreamBegin(ISelectRequest*) override {
    ++begun;
    return S_OK;
  }
  HRESULT OnPacketAvailable(ISelectRequest*, IRequestFile*, long firstRow, long count) override {
    announced.push_back({firstRow, count, false});
    return S_OK;
  }
  HRESULT OnPacketStreamComplete(ISelectRequest*, HRESULT code) override {
    completion = code;
    ++completed;
    return S_OK;
  }
  std::atomic<ULONG> refs{1};
  int begun = 0;
  int completed = 0;
  HRESULT completion = E_UNEXPECTED;
  std::vector<Packet> announced;
};

class SelectTest : public DataPathTest {
 protected:
  void SetUp() override {
    DataPathTest::SetUp();
    m_download = folder.File("download") + "/";
    SetSetting("Temp File Download Directory", m_download);
    // Large objects read from rows get their files in the same folder.
    KcTempFile::GetInstance()->SetTempFilePath(m_download.c_str());
    ResetPacketFolder();
    m_pool = KcConnectionPool::Create();
    KcDataSourceInfo info;
    info.SetName(m_sqlite.c_str());
    ASSERT_EQ(m_pool->InitPool(&info, u"", u"", 2), S_OK);
    m_model = KcDataSourceModel::Create(KDSM_GENERIC, "SQLite", "3");
    // A table of n rows: id 0..n-1, a text and a number.
    Exec("create table numbers (id integer, name text, amount real)");
    Exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 249) "
         "insert into numbers select i, 'row ' || i, i * 1.5 from n");
  }
  void TearDown() override {
    if (m_model != nullptr) m_model->Release();
    if (m_pool != nullptr) m_pool->Release();
    ResetPacketFolder();
    DataPathTest::TearDown();
  }
  void Exec(const std::string& sql) {
    KcDbConnection* connection = Connect(m_sqlite);
    ASSERT_NE(connection, nullptr);
    ASSERT_EQ(Run(connection, sql), S_OK) << sql;
    connection->Release();
  }
  // A stored query served from a file, as a world's folder serves it.
  KcQuery* StoredQuery(const std::string& select, KcQueryParamResList* params = nullptr, LONG rowLimit = 0,
                       const std::vector<std::string>& setup = {}, const std::vector<std::string>& cleanup = {}) {
    KcStringDLP setupList;
    KcStringDLP cleanupList;
    for (const std::string& text : setup) setupList.AddTail(new CString(text.c_str()));
    for (const std::string& text : cleanup) cleanupList.AddTail(new CString(text.c_str()));
    auto* stored = new KcQueryRes("Numbers", m_sqlite.c_str(), &setupList, select.c_str(), &cleanupList, params,
                                  false, rowLimit, "");
    for (POSITION p = setupList.GetHeadPosition(); p != nullptr;) delete setupList.GetNext(p);
    for (POSITION p = cleanupList.GetHeadPosition(); p != nullptr;) delete cleanupList.GetNext(p);
    const std::string path = folder.File("numbers" + std::to_string(++m_queries) + ".qry");
    CString error;
    EXPECT_TRUE(stored->WriteFile(path.c_str(), &error)) << error;
    stored->Release();
    KcRequestFile* file = KcRequestFile::Create();
    file->SetFileName(path.c_str());
    KcQuery* query = KcQuery::Create("Numbers");
    EXPECT_EQ(query->SetFile(file), S_OK);
    file->Release();
    return query;
  }
  // Runs the request on the pool with packets of that size, streamed to a
  // client, and drains it.
  HRESULT Stream(ISelectRequest* request, uint32_t packetSize, Consumer& consumer, RecordingClient& client,
                 uint16_t content = CONTENT_SET) {
    tagRESULT_STORAGE storage{sizeof(tagRESULT_STORAGE), content, FORMAT_BINARY, PLATFORM_WIN32, 0, packetSize};
    EXPECT_EQ(request->SetResultStorage(&storage), S_OK);
    EXPECT_EQ(request->SetPacketStreaming(1, &client), S_OK);
    EXPECT_EQ(m_pool->AddRequest(request), S_OK);
    const HRESULT hr = consumer.Drain(request);
    request->WaitUntilComplete();
    return hr;
  }
  ISelectRequest* NewRequest(KcQuery* query, const std::u16string& arguments = u"") {
    ISelectRequest* request = nullptr;
    BSTR error = nullptr;
    EXPECT_EQ(query->CreateSelectRequest(m_model, arguments.c_str(), 0, &request, &error), S_OK) << Take(error);
    return request;
  }
  // The packet files left once the pool's thread has let go of its last
  // request (it releases it just after completing it).
  size_t PacketFilesLeft() const {
    for (int i = 0; i < 100 && CountPacketFiles() != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return CountPacketFiles();
  }
  size_t CountPacketFiles() const {
    size_t count = 0;
    if (!std::filesystem::exists(m_download)) return 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_download))
      if (entry.path().filename().string().rfind("~kpkt", 0) == 0) ++count;
    return count;
  }

  std::string m_download;
  KcConnectionPool* m_pool = nullptr;
  KcDataSourceModel* m_model = nullptr;
  int m_queries = 0;
};

TEST_F(SelectTest, PacketsByTable) {
  struct Case {
    const char* select;
    uint32_t packetSize;
    unsigned long rowLimit;  // 0: none
    std::vector<Packet> packets;
    HRESULT end;
  };
  const Case cases[] = {
      {"select id from numbers order by id", 100, 0, {{0, 100, false}, {100, 100, false}, {200, 50, true}}, S_FALSE},
      // A multiple of the packet size: no packet is flagged last.
      {"select id from numbers where id < 200 order by id", 100, 0, {{0, 100, false}, {100, 100, false}}, S_FALSE},
      {"select id from numbers where id < 3 order by id", 0, 0, {{0, 1, false}, {1, 1, false}, {2, 1, false}}, S_FALSE},
      {"select id from numbers order by id", 100, 3, {{0, 3, true}}, S_FALSE},
      {"select id from numbers where id < 0", 100, 0, {}, S_FALSE},
  };
  for (const Case& test : cases) {
    KcQuery* query = StoredQuery(test.select);
    ISelectRequest* request = NewRequest(query);
    if (test.rowLimit != 0) request->SetRowLimit(test.rowLimit);
    Consumer consumer(m_download);
    RecordingClient client;
    EXPECT_EQ(Stream(request, test.packetSize, consumer, client), test.end) << test.select;
    EXPECT_EQ(consumer.packets, test.packets) << test.select;
    EXPECT_EQ(client.announced.size(), test.packets.size());
    EXPECT_EQ(client.begun, 1);
    EXPECT_EQ(client.completed, 1);
    EXPECT_EQ(client.completion, S_OK);
    EXPECT_EQ(consumer.firstValues.empty() ? "" : consumer.firstValues.front(), test.packets.empty() ? "" : "0");
    IRequestFile* none = nullptr;
    EXPECT_EQ(request->GetResultFile(&none), E_FAIL);
    EXPECT_EQ(request->RequestNextPacket(), S_FALSE);
    EXPECT_EQ(request->ProcessRequest(reinterpret_cast<IConnection*>(&client)), E_UNEXPECTED);
    request->Release();
    query->Release();
    EXPECT_EQ(client.refs, 1u);
  }
  EXPECT_EQ(PacketFilesLeft(), 0u);
}

TEST_F(SelectTest, ArgumentsAreDecodedAndBoundNeverPasted) {
  Exec("create table orders (id integer, note text)");
  Exec("insert into orders values (1, 'x''); drop table orders; --'), (2, 'plain')");
  auto* params = new KcQueryParamResList;
  params->AddTail(new KcQueryParamRes("Note", "VARCHAR", false, nullptr));
  KcQuery* query = StoredQuery("select id from orders where note = :Note -- by note", params);
  struct Case {
    std::u16string arguments;
    HRESULT answer;
    std::vector<std::string> firstValues;
  };
  const Case cases[] = {
      {Arguments({"note=plain"}), S_OK, {"2"}},
      {Arguments({"NOTE=x'); drop table orders; --"}), S_OK, {"1"}},
      // The first value of a name wins.
      {Arguments({"Note=plain", "NOTE=other"}), S_OK, {"2"}},
      {u"A1", E_FAIL, {}},
      {u"A$3", E_FAIL, {}},
      {Arguments({"Other=1"}), E_FAIL, {}},  // no value for Note and no default
  };
  for (const Case& test : cases) {
    ISelectRequest* request = nullptr;
    BSTR error = nullptr;
    ASSERT_EQ(query->CreateSelectRequest(m_model, test.arguments.c_str(), 0, &request, &error), test.answer);
    if (FAILED(test.answer)) {
      EXPECT_EQ(request, nullptr);
      const std::string message = Take(error);
      EXPECT_NE(message.find("Numbers"), std::string::npos) << message;
      continue;
    }
    EXPECT_EQ(error, nullptr);
    BSTR select = nullptr;
    request->GetSelectStatement(&select);
    // With a parameter the comment is gone and the value is a marker.
    EXPECT_EQ(Take(select).find("--"), std::string::npos);
    Consumer consumer(m_download);
    RecordingClient client;
    Stream(request, 100, consumer, client);
    EXPECT_EQ(consumer.firstValues, test.firstValues);
    request->Release();
  }
  query->Release();
  // The table is still there.
  KcQuery* count = StoredQuery("select count(*) from orders");
  ISelectRequest* request = NewRequest(count);
  Consumer consumer(m_download);
  RecordingClient client;
  Stream(request, 100, consumer, client);
  EXPECT_EQ(consumer.firstValues, std::vector<std::string>{"2"});
  request->Release();
  count->Release();
}

TEST_F(SelectTest, DefaultsCommentsAndTheStoredQuerysProperties) {
  auto* params = new KcQueryParamResList;
  params->AddTail(new KcQueryParamRes("Low", "INTEGER", true, "5"));
  params->AddTail(new KcQueryParamRes("Missing", "INTEGER", true, nullptr));
  KcQuery* query = StoredQuery("select id from numbers where id >= :Low and (:Missing is null) order by id", params, -1);
  ISelectRequest* request = NewRequest(query);
  Consumer consumer(m_download);
  RecordingClient client;
  Stream(request, 1000, consumer, client);
  EXPECT_EQ(consumer.packets, (std::vector<Packet>{{0, 245, true}}));
  EXPECT_EQ(consumer.firstValues, std::vector<std::string>{"5"});
  request->Release();
  long limit = 0;
  EXPECT_EQ(query->get_DefaultRowLimit(&limit), S_FALSE);
  EXPECT_EQ(limit, -1);
  long dirty = 1;
  EXPECT_EQ(query->get_SupportDirtyRead(&dirty), S_OK);
  EXPECT_EQ(dirty, 0);
  BSTR name = nullptr;
  ASSERT_EQ(query->GetConnectionName(&name), S_OK);
  EXPECT_EQ(Take(name), m_sqlite);
  query->Release();

  // Without parameters the text stays as stored.
  KcQuery* plain = StoredQuery("select id from numbers -- all of them");
  ISelectRequest* kept = NewRequest(plain);
  BSTR select = nullptr;
  kept->GetSelectStatement(&select);
  EXPECT_EQ(Take(select), "select id from numbers -- all of them");
  kept->Release();
  plain->Release();

  KcQuery* empty = KcQuery::Create("Empty");
  ISelectRequest* none = nullptr;
  EXPECT_EQ(empty->CreateSelectRequest(m_model, u"", 0, &none, nullptr), E_UNEXPECTED);
  EXPECT_EQ(empty->get_DefaultRowLimit(&limit), E_UNEXPECTED);
  EXPECT_EQ(empty->GetConnectionName(&name), E_FAIL);
  empty->Release();
}

TEST_F(SelectTest, TheFileCacheServesTheQuerysFileByFormat) {
  KcQuery* query = StoredQuery("select 1");
  tagFILEFORMAT format = DefaultFileFormat();
  IRequestFile* file = nullptr;
  EXPECT_EQ(query->GetFile(&format, &file), S_OK);
  file->Release();
  format.m_size = 75;
  EXPECT_EQ(query->GetFile(&format, &file), E_INVALIDARG);
  format = DefaultFileFormat();
  format.m_platform = PLATFORM_WINCE;
  EXPECT_EQ(query->GetFile(&format, &file), E_FAIL);
  long cached = 0;
  EXPECT_EQ(query->IsCached(&cached), S_OK);
  EXPECT_EQ(cached, 1);
  // A stored query is loaded once.
  KcRequestFile* again = KcRequestFile::Create();
  again->SetFileName(folder.File("numbers1.qry").c_str());
  EXPECT_EQ(query->SetFile(again), E_UNEXPECTED);
  again->Release();
  query->Release();
  KcQuery* fresh = KcQuery::Create("Fresh");
  EXPECT_EQ(fresh->GetFile(&format, &file), STG_E_FILENOTFOUND);
  KcRequestFile* damaged = KcRequestFile::Create();
  const std::string path = folder.File("damaged.qry");
  std::ofstream(path) << "ZADEDUDE\x01\x02";
  damaged->SetFileName(path.c_str());
  EXPECT_EQ(fresh->SetFile(damaged), E_FAIL);
  damaged->Release();
  fresh->Release();
}

TEST_F(SelectTest, AStreamWhoseConsumerNeverAsksEndsAndLeavesNoFile) {
  KcQuery* query = StoredQuery("select id from numbers order by id");
  ISelectRequest* request = NewRequest(query);
  static_cast<KcSelectRequest*>(request)->SetNextPacketWait(1);
  RecordingClient client;
  tagRESULT_STORAGE storage{sizeof(tagRESULT_STORAGE), CONTENT_SET, FORMAT_BINARY, PLATFORM_WIN32, 0, 100};
  ASSERT_EQ(request->SetResultStorage(&storage), S_OK);
  ASSERT_EQ(request->SetPacketStreaming(1, &client), S_OK);
  // A short wait answers the time-out code. It waits before the request is
  // queued: once it is, the pool may have made the first packet already.
  EXPECT_EQ(request->WaitForPacket(1), static_cast<HRESULT>(0x00040200));
  ASSERT_EQ(m_pool->AddRequest(request), S_OK);
  EXPECT_EQ(request->WaitUntilComplete(), E_FAIL);
  EXPECT_EQ(client.completion, E_FAIL);
  EXPECT_EQ(request->RequestNextPacket(), E_FAIL);
  EXPECT_EQ(request->WaitForPacket(1), E_FAIL);
  request->Release();
  query->Release();
  EXPECT_EQ(PacketFilesLeft(), 0u);
}

TEST_F(SelectTest, ContentKindsAndRefusedStorage) {
  KcSelectRequest* request = KcSelectRequest::Create();
  tagRESULT_STORAGE storage{sizeof(tagRESULT_STORAGE), CONTENT_SET, FORMAT_XML, PLATFORM_WIN32, 0, 100};
  EXPECT_EQ(request->SetResultStorage(&storage), E_NOTIMPL);
  storage.m_format = FORMAT_BINARY;
  storage.m_size = 12;
  EXPECT_EQ(request->SetResultStorage(&storage), E_FAIL);
  EXPECT_EQ(request->SetResultStorage(nullptr), E_INVALIDARG);
  EXPECT_EQ(request->SetPacketStreaming(1, nullptr), E_FAIL);
  request->Release();

  Exec("create table files (data blob, other integer)");
  Exec("insert into files values (x'0102030405', 1), (x'06', 2)");
  struct Case {
    const char* select;
    uint16_t content;
    HRESULT completion;
  };
  const Case cases[] = {
      {"select data from files order by other", CONTENT_BLOB, S_OK},
      {"select data, other from files", CONTENT_BLOB, E_FAIL},
      {"select id from numbers", CONTENT_ROW, E_NOTIMPL},
  };
  for (const Case& test : cases) {
    KcQuery* query = StoredQuery(test.select);
    ISelectRequest* select = NewRequest(query);
    storage = {sizeof(tagRESULT_STORAGE), test.content, FORMAT_BINARY, PLATFORM_WIN32, 0, 100};
    ASSERT_EQ(select->SetResultStorage(&storage), S_OK);
    ASSERT_EQ(m_pool->AddRequest(select), S_OK);
    EXPECT_EQ(select->WaitUntilComplete(), test.completion == S_OK ? S_OK : E_FAIL) << test.select;

    IRequestFile* file = nullptr;
    if (test.completion == S_OK) {
      ASSERT_EQ(select->GetResultFile(&file), S_OK);
      BSTR name = nullptr;
      ASSERT_EQ(file->get_FileName(&name), S_OK);
      std::ifstream in(Take(name), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(bytes, std::string("\x01\x02\x03\x04\x05"));
      long expired = 1;
      file->HasExpired(&expired);
      EXPECT_EQ(expired, 0);
      file->Release();
    } else {
      EXPECT_EQ(select->GetResultFile(&file), E_FAIL);
    }
    select->Release();
    query->Release();
  }
}

TEST_F(SelectTest, SetupAndCleanupStatementsRunAroundTheSelect) {
  Exec("create table log (what text)");
  KcQuery* query = StoredQuery("select count(*) from log", nullptr, 0, {"insert into log values ('setup')"},
                               {"insert into log values ('cleanup')"});
  ISelectRequest* request = NewRequest(query);
  Consumer consumer(m_download);
  RecordingClient client;
  Stream(request, 100, consumer, client);
  EXPECT_EQ(consumer.firstValues, std::vector<std::string>{"1"});
  request->Release();
  KcQuery* check = StoredQuery("select count(*) from log");
  ISelectRequest* counting = NewRequest(check);
  Consumer second(m_download);
  RecordingClient other;
  Stream(counting, 100, second, other);
  EXPECT_EQ(second.firstValues, std::vector<std::string>{"2"});
  counting->Release();
  check->Release();
  query->Release();

  // A failing setup statement fails the request with the database's text.
  KcQuery* failing = StoredQuery("select 1", nullptr, 0, {"insert into nowhere values (1)"});
  ISelectRequest* broken = NewRequest(failing);
  ASSERT_EQ(m_pool->AddRequest(broken), S_OK);
  EXPECT_EQ(broken->WaitUntilComplete(), E_FAIL);
  BSTR error = nullptr;
  ASSERT_EQ(broken->GetErrorMessage(&error), S_OK);
  EXPECT_NE(Take(error).find("nowhere"), std::string::npos);
  broken->Release();
  failing->Release();
}

// The world hands the packets of a query context to its consumer one by
// one and closes the request in its session after the last.
TEST_F(SelectTest, TheWorldHandsOutPacketsUntilTheStreamEnds) {
  KcWorld* world = KcWorld::Create();
  RecordingSession session;
  KcQuery* query = StoredQuery("select id from numbers order by id");
  ISelectRequest* request = NewRequest(query);
  tagRESULT_STORAGE storage{sizeof(tagRESULT_STORAGE), CONTENT_SET, FORMAT_BINARY, PLATFORM_WIN32, 0, 100};
  ASSERT_EQ(request->SetResultStorage(&storage), S_OK);
  ASSERT_EQ(request->SetPacketStreaming(1, static_cast<IPacketClient*>(world)), S_OK);
  KcRequestContext* context = KcRequestContext::Create();
  context->SetWorld(static_cast<IWorld*>(world));
  context->SetSession(&session);
  context->SetRequestId(7);
  ASSERT_EQ(context->SetRequest(request), S_OK);
  ASSERT_EQ(context->SetConnectionPool(m_pool), S_OK);
  IRequestFile* file = nullptr;
  EXPECT_EQ(world->GetNextDataPacket(context, nullptr, 0), E_INVALIDARG);
  ASSERT_EQ(m_pool->AddRequest(request), S_OK);
  std::vector<long> counts;
  HRESULT hr;
  while ((hr = world->GetNextDataPacket(context, &file, 20000)) == S_OK) {
    KcRowDLP rows;
    KcDataPacket packet(&rows);
    KcDataPacket::KeFormat format;
    BSTR name = nullptr;
    file->get_FileName(&name);
    EXPECT_TRUE(packet.ReadFile(Take(name).c_str(), &format, nullptr));
    counts.push_back(packet.GetRowCount());
    file->Release();
    EXPECT_TRUE(session.closed.empty() || counts.size() == 3);
  }
  EXPECT_EQ(hr, S_FALSE);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(counts, (std::vector<long>{100, 100, 50}));
  // Closed once the last packet was out (a real session also terminates the
  // context then, so later calls find no session to close it in).
  ASSERT_FALSE(session.closed.empty());
  EXPECT_EQ(session.closed.front(), 7);
  context->Release();
  request->Release();
  query->Release();
  static_cast<IWorld*>(world)->Release();
  EXPECT_EQ(PacketFilesLeft(), 0u);
}

}  // namespace
