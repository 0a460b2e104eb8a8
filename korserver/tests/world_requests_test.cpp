// The world's requests over real SQLite data sources: files fetched from a
// world folder and from a repository database into the world's caches, the
// contexts that serve them, and query contexts whose packets the world hands
// out one by one.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/query_res.h"
#include "common/dblink/schema_mgr.h"
#include "common/dblink/world_access_file.h"
#include "datapak/blob.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"
#include "datapak/temp_file.h"
#include "datapak/ui_utilities.h"
#include "korserver/file_cache.h"
#include "korserver/request_context.h"
#include "korserver/request_file.h"
#include "korserver/select_request.h"
#include "korserver/session_account.h"
#include "korserver/tests/data_test_support.h"
#include "korserver/tests/session_world_support.h"
#include "korserver/world.h"
#include "korserver/world_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::DataPathTest;
using korserver_test::RecordingSession;
using korserver_test::SetSetting;
using korserver_test::Take;
using korserver_test::W;

// A success-class code: its severity bit is clear, so FAILED() is false for it. Tests have to
// compare for it by value, and a loop that runs while the answer is S_OK ends on it too.
constexpr HRESULT kTimedOut = static_cast<HRESULT>(0x00040200);

// Reads in binary so that zero bytes and line ends survive the comparison. A file that cannot be
// opened gives an empty string, not an error.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file a cache object holds, by its name.
std::string CachedFileName(IFileCache* cache) {
  tagFILEFORMAT format = DefaultFileFormat();
  IRequestFile* file = nullptr;
  // The marker cannot equal a real path, so a cache that gives no file fails the caller's
  // comparison with a readable value.
  if (cache->GetFile(&format, &file) != S_OK) return "<none>";
  BSTR name = nullptr;
  file->get_FileName(&name);
  // The name is used after the file object is released, so it has to be a string of the caller's
  // own.
  file->Release();
  return Take(name);
}

// The canonical form of NAME=VALUE entries, each ended by a zero byte.
std::u16string Arguments(const std::vector<std::string>& entries) {
  // The entries hold zero bytes, so the length is passed along explicitly; a plain C string would
  // end at the first entry. {"A=1"} becomes four bytes: 'A', '=', '1' and the zero.
  std::string raw;
  for (const std::string& entry : entries) raw += entry + '\0';
  CString canonical;
  KcUtils::CanonicalizeString(CString(raw.data(), static_cast<int>(raw.size())), canonical);
  return W(std::string(canonical));
}

// Mostly streamed behind an assertion, where googletest evaluates it only on failure; the context
// must therefore still be held at that point.
std::string LastError(IRequestContext* context) {
  BSTR text = nullptr;
  context->GetLastError(&text);
  return Take(text);
}

// Holds one world, its anonymous account and the session through which the tests ask. LoadWorld
// (or AttachTo) comes first: it sets the world and the account that the contexts need, and
// LoadWorld also sets the folder into which WriteFile and WriteQuery write. Contexts, queries and
// cached items that the helpers hand out belong to the caller, who releases them before TearDown
// lets go of the world and the server.
class WorldRequests : public DataPathTest {
 protected:
  void SetUp() override {
    DataPathTest::SetUp();
    // The closing slash matters: Drain checks packet paths by appending "~kserver-" directly to
    // this string.
    m_download = folder.File("download") + "/";
    // The setting and the temp file singleton are both pointed at the test's own folder before the
    // server exists, so that packets land where Drain and PacketFilesLeft look.
    SetSetting("Temp File Download Directory", m_download);
    KcTempFile::GetInstance()->SetTempFilePath(m_download.c_str());
    ResetPacketFolder();
    IWorldServer* server = nullptr;
    // A failed ASSERT leaves SetUp at once, yet googletest still runs TearDown; that is why the
    // pointers start as null and are tested before their release.
    ASSERT_EQ(KcWorldServer::CreateInstance(nullptr, IID_IWorldServer, reinterpret_cast<void**>(&server)), S_OK);
    m_server = server;
    KcDbConnection* connection = Connect(m_sqlite);
    ASSERT_NE(connection, nullptr);
    // Ids run from 0 to 249, so the table has 250 rows: 'row 0' with 0.0 up to 'row 249' with
    // 373.5. The packet counts 100, 100, 50 in the tests rest on this size.
    for (const char* sql :
         {"create table numbers (id integer, name text, amount real)",
          "with recursive n(i) as (select 0 union all select i + 1 from n where i < 249) "
          "insert into numbers select i, 'row ' || i, i * 1.5 from n"})
      ASSERT_EQ(Run(connection, sql), S_OK) << sql;
    connection->Release();
    // No account until AttachTo has loaded a world and attached its anonymous user.
    m_session.account = nullptr;
  }
  // Takes things down in the reverse order of their making: account and world, then the server,
  // then the packet folder, and the base fixture's data last.
  void TearDown() override {
    ReleaseWorld();
    if (m_server != nullptr) m_server->Release();
    ResetPacketFolder();
    DataPathTest::TearDown();
  }

  // The account goes before the world it came from. Both pointers are cleared, so a second call
  // does nothing; AttachTo calls this before each load and TearDown calls it once more.
  void ReleaseWorld() {
    if (m_account != nullptr) m_account->Release();
    m_account = nullptr;
    if (m_world != nullptr) static_cast<IWorld*>(m_world)->Release();
    m_world = nullptr;
  }
  // The world's settings of its connection "res", the test's data source.
  static KcDataSourceInfo* Settings(const std::string& dsn) {
    // The object is not freed by the tests: each caller hands it to an access file with
    // AddDataSourceInfo. The connection name is what a stored query refers to, while the name set
    // from dsn is the data source behind it, so a test can rename the connection and keep the
    // source.
    auto* info = new KcDataSourceInfo();
    info->SetConnName("res");
    info->SetName(dsn.c_str());
    info->SetAnonymousAccess(true);
    return info;
  }
  // Loads a world of the access file written in the folder, and gives the
  // test's session the world's anonymous account.
  void LoadWorld(const std::string& folderName, KeStorage storage, KcDataSourceInfo* info,
                 KcDataSourceInfo* more = nullptr) {
    // Writes the access file first and loads the world from it, so the settings in info must be
    // complete before the call. The stem of "w.kwa" gives the world its name 'w', which appears in
    // error messages, in "w.gbl" and in the repository's rows.
    const std::string worldFolder = folder.File(folderName);
    std::filesystem::create_directories(worldFolder);
    m_worldFolder = worldFolder + "/";
    KcWorldAccessFile access;
    access.SetStorageType(storage);
    access.SetResourceConnName("res");
    // Two connections are enough for two open streams; the last test relies on this number to use
    // them all up.
    access.SetMaxAnonymousConnections(2);
    access.SetMaxNamedUserConnections(2);
    access.AddDataSourceInfo(info);
    if (more != nullptr) access.AddDataSourceInfo(more);
    CString error;
    ASSERT_TRUE(access.WriteFile((m_worldFolder + "w.kwa").c_str(), &error)) << LPCTSTR(error);
    AttachTo(m_worldFolder + "w.kwa");
  }
  void AttachTo(const std::string& path) {
    // Drops the world of an earlier call, so one test can load several in a row, as the row limit
    // test does.
    ReleaseWorld();
    m_world = KcWorld::Create();
    ASSERT_EQ(m_world->Load(path.c_str()), S_OK);
    ASSERT_EQ(m_world->AttachAnonymousUser(&m_account), S_OK);
    // The session borrows the account; the fixture keeps the reference and releases it in
    // ReleaseWorld.
    m_session.account = m_account;
    m_session.anonymous = 1;
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next call reads them. The name is simply appended, so "../x" writes beside the world folder.
    std::ofstream(m_worldFolder + name, std::ios::binary | std::ios::trunc) << bytes;
  }
  // A stored query of the connection "res" written into the world folder.
  void WriteQuery(const std::string& name, const std::string& select, KcQueryParamResList* params = nullptr,
                  LONG rowLimit = -1, const char* connection = "res") {
    // The name serves twice: inside the stored query and as the stem of its .qry file, by which
    // the world finds it. A rowLimit of -1 sets no limit of the query's own.
    auto* stored = new KcQueryRes(name.c_str(), connection, nullptr, select.c_str(), nullptr, params, false,
                                  rowLimit, "");
    CString error;
    EXPECT_TRUE(stored->WriteFile((m_worldFolder + name + ".qry").c_str(), &error)) << LPCTSTR(error);
    stored->Release();
  }
  IRequestContext* ResourceContext() {
    IRequestContext* context = nullptr;
    BSTR error = nullptr;
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. On
    // failure the caller gets null.
    EXPECT_EQ(m_world->CreateResourceContext(&m_session, &context, &error), S_OK) << Take(error);
    return context;
  }
  // Selects which of the world's four item calls Fetch makes.
  enum Kind { kDirectory, kScene, kStock, kLibrary };
  // Asks the world for one item of the kind given; the world's answer.
  HRESULT Fetch(IRequestContext* context, Kind kind, const std::string& name, const std::string& type,
                IFileCache** cache) {
    // The casts adjust no pointer, so they depend on IFileCache standing at the start of each of
    // the four interfaces. Name and type are ignored where the call takes none: a directory uses
    // neither, a scene only the name.
    switch (kind) {
      case kDirectory:
        return m_world->GetSceneDirectory(context, reinterpret_cast<ISceneDirectory**>(cache));
      case kScene:
        return m_world->GetScene(context, W(name).c_str(), reinterpret_cast<IScene**>(cache));
      case kStock:
        return m_world->GetStockData(context, W(name).c_str(), W(type).c_str(), reinterpret_cast<IStockData**>(cache));
      case kLibrary:
        return m_world->GetLibrary(context, W(name).c_str(), W(type).c_str(), reinterpret_cast<ILibrary**>(cache));
    }
    return E_UNEXPECTED;
  }
  // The context is released here although the query lives on; the query is later run through a
  // context of its own from CreateQueryContext. Null comes back on failure, so callers check it
  // before use.
  IQuery* Query(const std::string& name) {
    IRequestContext* context = ResourceContext();
    IQuery* query = nullptr;
    EXPECT_EQ(m_world->GetQuery(context, W(name).c_str(), &query), S_OK) << LastError(context);
    context->Release();
    return query;
  }
  // Rows of each packet until the stream ends; the final answer.
  HRESULT Drain(IRequestContext* context, std::vector<long>& counts, std::vector<long>& firstRows) {
    // Appends to the two lists without clearing them. The final answer must be checked by the
    // caller: S_FALSE is the regular end, but a timeout or an error leaves the loop just the same,
    // with the packets so far already counted.
    IRequestFile* file = nullptr;
    HRESULT hr;
    while ((hr = m_world->GetNextDataPacket(context, &file, 20000)) == S_OK) {
      KcRowDLP rows;
      KcDataPacket packet(&rows);
      KcDataPacket::KeFormat format;
      BSTR name = nullptr;
      file->get_FileName(&name);
      const std::string path = Take(name);
      // rfind with position 0 is a prefix test. The path must continue with "~kserver-" right
      // after the download folder, and the file's own name must begin with "~kpkt", the prefix
      // that PacketFilesLeft counts.
      EXPECT_EQ(path.rfind(m_download + "~kserver-", 0), 0u) << path;
      EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("~kpkt", 0), 0u) << path;
      // Read while the request file is still held, since packet files are expected to disappear
      // after their release.
      EXPECT_TRUE(packet.ReadFile(path.c_str(), &format, nullptr));
      counts.push_back(packet.GetRowCount());
      firstRows.push_back(packet.GetFirstRow());
      file->Release();
    }
    return hr;
  }
  size_t PacketFilesLeft() const {
    // Packet files may vanish a little after the last release, so this polls: it returns at the
    // first count of zero, or after 100 looks with 20 ms between them, about two seconds, with the
    // number still there.
    for (int i = 0; i < 100; ++i) {
      size_t count = 0;
      // A folder that was removed altogether counts as empty; iterating over it would throw.
      if (std::filesystem::exists(m_download))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_download))
          if (entry.path().filename().string().rfind("~kpkt", 0) == 0) ++count;
      if (count == 0 || i == 99) return count;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  IWorldServer* m_server = nullptr;
  KcWorld* m_world = nullptr;
  IAccount* m_account = nullptr;
  // Records the ids of requests opened (lastId) and closed (closed), by which the tests see when
  // the world ends a request.
  RecordingSession m_session;
  // Ends with a slash, so file names are appended directly. It stays empty when a test uses
  // AttachTo without LoadWorld.
  std::string m_worldFolder;
  std::string m_download;
};

// Runs a table of requests against one world, so an item cached by one case is there for the next.
TEST_F(WorldRequests, AFolderWorldServesItsFilesAndCachesThem) {
  LoadWorld("folder", STORAGE_FILE, Settings(m_sqlite));
  WriteFile("w.gbl", "globals");
  WriteFile("Main.scn", "scene");
  WriteFile("logo.png", "png");
  WriteFile("basefuncs.xfl", "library");
  // The link is made before its target, which the next line writes through "../". With a real file
  // behind it, the refusal of "out" is due to where the link leads and not to a missing file.
  std::filesystem::create_symlink(folder.File("outside.scn"), m_worldFolder + "out.scn");
  WriteFile("../outside.scn", "outside");
  struct Case {
    Kind kind;
    std::string name;
    std::string type;
    HRESULT answer;
    std::string file;  // the cached file's name in the folder
  } cases[] = {
      {kDirectory, "", "", S_OK, "w.gbl"},
      {kScene, "Main", "", S_OK, "Main.scn"},
      // The same scene in other letter case is the cached object.
      {kScene, "MAIN", "", S_OK, "Main.scn"},
      {kStock, "logo", "png", S_OK, "logo.png"},
      {kLibrary, "basefuncs", "xfl", S_OK, "basefuncs.xfl"},
      {kScene, "Missing", "", E_FAIL, ""},
      {kScene, "../x", "", E_INVALIDARG, ""},
      {kScene, "a/b", "", E_INVALIDARG, ""},
      {kScene, "out", "", E_INVALIDARG, ""},
      {kScene, "", "", E_INVALIDARG, ""},
      {kLibrary, "basefuncs", "", E_INVALIDARG, ""},
      // Stock data is images only: never the access file or a query.
      {kStock, "folder", "kwa", E_INVALIDARG, ""},
      {kStock, "Orders", "qry", E_INVALIDARG, ""},
  };
  // The cases depend on their order: "MAIN" must follow "Main", because it has to answer with the
  // object cached under the first spelling, whose file name is still Main.scn.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name + "." + test.type);
    IRequestContext* context = ResourceContext();
    long id = 0;
    // The id is read before the fetch, as the fetch may close the request.
    context->get_RequestId(&id);
    IFileCache* cache = nullptr;
    const HRESULT hr = Fetch(context, test.kind, test.name, test.type, &cache);
    EXPECT_EQ(hr, test.answer);
    if (test.answer == S_OK) {
      ASSERT_NE(cache, nullptr);
      EXPECT_EQ(CachedFileName(cache), m_worldFolder + test.file);
      cache->Release();
    } else {
      EXPECT_EQ(cache, nullptr);
    }
    // A resource context serves one fetch: its request is closed, unless
    // its arguments were refused before it was looked at.
    if (test.answer != E_INVALIDARG || test.name == "../x" || test.name == "a/b" || test.name == "out") {
      // "../x", "a/b" and "out" are refused with E_INVALIDARG but still use up their request. The
      // other invalid cases, an empty name, an empty type or a type that is no image, are left out
      // of this check.
      EXPECT_EQ(m_session.closed.back(), id);
    }
    context->Release();
  }
  // Files stay the world's: nothing was deleted.
  EXPECT_EQ(Contents(m_worldFolder + "Main.scn"), "scene");
}

// A missing scene gives string 204 and caches nothing, so the scene loads
// once its file is there.
TEST_F(WorldRequests, AMissingSceneLoadsOnceItsFileExists) {
  // Both calls go to the same loaded world, so the second succeeds only if the first failure left
  // no trace in its cache.
  LoadWorld("folder", STORAGE_FILE, Settings(m_sqlite));
  IRequestContext* context = ResourceContext();
  IScene* scene = nullptr;
  EXPECT_EQ(m_world->GetScene(context, u"Later", &scene), E_FAIL);
  // The message names the full path with the extension added, not the bare name asked for. Code 2
  // is the system's "file not found".
  EXPECT_EQ(LastError(context), "Failed to open file '" + m_worldFolder + "Later.scn': error code 2.");
  context->Release();
  WriteFile("Later.scn", "now");
  // A fresh context, because the first one was spent by the failed fetch.
  context = ResourceContext();
  ASSERT_EQ(m_world->GetScene(context, u"Later", &scene), S_OK) << LastError(context);
  EXPECT_EQ(Contents(CachedFileName(scene)), "now");
  scene->Release();
  context->Release();
}

// The foreign context carries a valid account and session; only its world differs, so the refusals
// below come from that one mismatch.
TEST_F(WorldRequests, OnlyTheWorldsOwnContextsAreServed) {
  LoadWorld("folder", STORAGE_FILE, Settings(m_sqlite));
  WriteFile("Main.scn", "scene");
  KcWorld* other = KcWorld::Create();
  KcRequestContext* foreign = KcRequestContext::Create();
  foreign->SetWorld(static_cast<IWorld*>(other));
  foreign->SetAccount(m_account);
  foreign->SetSession(&m_session);
  IScene* scene = nullptr;
  // The two calls refuse the same context differently: GetScene with E_FAIL and a message in the
  // context, GetLibrary with E_INVALIDARG.
  EXPECT_EQ(m_world->GetScene(foreign, u"Main", &scene), E_FAIL);
  EXPECT_EQ(LastError(foreign), "The account for accessing world 'w' is invalid or missing.");
  ILibrary* library = nullptr;
  EXPECT_EQ(m_world->GetLibrary(foreign, u"lib", u"xfl", &library), E_INVALIDARG);
  // A refused context keeps its request open: the world must not close requests that are not its
  // own.
  EXPECT_TRUE(m_session.closed.empty());
  // The context goes before the world it points to.
  foreign->Release();
  static_cast<IWorld*>(other)->Release();

  // A session without an account for the world gets no context.
  RecordingSession stranger;
  IRequestContext* context = nullptr;
  BSTR error = nullptr;
  // A missing account is a failure with a message and a null context; a null session, below, is an
  // invalid argument.
  EXPECT_EQ(m_world->CreateResourceContext(&stranger, &context, &error), E_FAIL);
  EXPECT_EQ(Take(error), "The account for accessing world 'w' is invalid or missing.");
  EXPECT_EQ(context, nullptr);
  EXPECT_EQ(m_world->CreateResourceContext(nullptr, &context, &error), E_INVALIDARG);
}

// A world file serves its queries, read when it loaded, and nothing else.
TEST_F(WorldRequests, AWorldFileServesOnlyItsQueries) {
  // Built by hand, since LoadWorld writes an access file into a folder while this world is a
  // single file with its access data and queries packed inside.
  const std::string worldFolder = folder.File("kor");
  std::filesystem::create_directories(worldFolder);
  KcWorldAccessFile access;
  access.SetStorageType(STORAGE_KORFILE);
  access.SetResourceConnName("res");
  access.SetMaxAnonymousConnections(2);
  access.AddDataSourceInfo(Settings(m_sqlite));
  auto* stored = new KcQueryRes("Orders", "res", nullptr, "select id from numbers", nullptr, nullptr, false, -1, "");
  // The query is turned into bytes before its release; the world file receives only those bytes.
  const CString queryBytes =
      korserver_test::Bytes(korvane::test::Store([&](CArchive& ar) { stored->Serialize(ar); }));
  stored->Release();
  korserver_test::WriteWorldFile(
      worldFolder + "/w.kor",
      {{"w.kwa", korserver_test::Bytes(korvane::test::Store([&](CArchive& ar) { access.Serialize(ar); }))},
       {"Orders.qry", queryBytes}});
  AttachTo(worldFolder + "/w.kor");
  IRequestContext* context = ResourceContext();
  IQuery* query = nullptr;
  // Stored as "Orders" and asked for as "orders": the lookup ignores letter case.
  EXPECT_EQ(m_world->GetQuery(context, u"orders", &query), S_OK);
  ASSERT_NE(query, nullptr);
  // GetQuery leaves the context open for the query that follows.
  EXPECT_TRUE(m_session.closed.empty());
  IScene* scene = nullptr;
  // Not a missing file but a kind of item this storage does not offer, hence E_NOTIMPL and not
  // E_FAIL.
  EXPECT_EQ(m_world->GetScene(context, u"Main", &scene), E_NOTIMPL);
  context->Release();

  IRequestContext* queryContext = nullptr;
  BSTR error = nullptr;
  // Running the query takes a second context; the resource context above served only to find it.
  ASSERT_EQ(m_world->CreateQueryContext(&m_session, query, u"", -1, nullptr, &queryContext, &error), S_OK)
      << Take(error);
  std::vector<long> counts, firstRows;
  EXPECT_EQ(Drain(queryContext, counts, firstRows), S_FALSE);
  EXPECT_EQ(counts, (std::vector<long>{100, 100, 50}));
  queryContext->Release();
  query->Release();
}

// 250 rows at 100 a packet: 100 (first row 0), 100 (100), 50 (200); the
// request is closed in the session once the last one is out.
TEST_F(WorldRequests, AQueryContextStreamsPacketsUntilTheEnd) {
  LoadWorld("folder", STORAGE_FILE, Settings(m_sqlite));
  WriteQuery("Numbers", "select id, name, amount from numbers order by id");
  IQuery* query = Query("Numbers");
  ASSERT_NE(query, nullptr);
  // Counted after Query has used its own context, so that only closings from the stream below are
  // examined.
  const size_t closedBefore = m_session.closed.size();
  tagFILEFORMAT format = DefaultFileFormat();
  IRequestContext* context = nullptr;
  BSTR error = nullptr;
  // The caller's limit of 1000 lies above the 250 rows and so cuts nothing off.
  ASSERT_EQ(m_world->CreateQueryContext(&m_session, query, u"", 1000, &format, &context, &error), S_OK)
      << Take(error);
  long id = 0;
  context->get_RequestId(&id);
  EXPECT_EQ(id, m_session.lastId);
  std::vector<long> counts, firstRows;
  EXPECT_EQ(Drain(context, counts, firstRows), S_FALSE);
  EXPECT_EQ(counts, (std::vector<long>{100, 100, 50}));
  EXPECT_EQ(firstRows, (std::vector<long>{0, 100, 200}));
  // Closed with the last packet (a real session then forgets the context;
  // this one is asked again by the final S_FALSE).
  ASSERT_GT(m_session.closed.size(), closedBefore);
  // The id may be recorded more than once, but no other request may be closed by this stream.
  for (size_t n = closedBefore; n < m_session.closed.size(); ++n) EXPECT_EQ(m_session.closed[n], id);
  context->Release();

  // A format record of another size is refused before anything runs.
  format.m_size = 0;
  EXPECT_EQ(m_world->CreateQueryContext(&m_session, query, u"", 1000, &format, &context, &error), E_INVALIDARG);
  EXPECT_EQ(m_world->CreateQueryContext(&m_session, nullptr, u"", 1000, nullptr, &context, &error), E_INVALIDARG);
  query->Release();
  // Checked after the context and the query are gone: with nothing left to hold them, all packet
  // files have to be deleted.
  EXPECT_EQ(PacketFilesLeft(), 0u);
}

// The limits have a rank; the smallest does not win. An enabled data source limit of 120 beats the
// query's 10 and the caller's 5 and gives 100 + 20 rows. Without it the query's 10 beats the
// caller's 5, the caller's counts when the query has -1, and with -1 in both places all 250 rows
// come.
TEST_F(WorldRequests, RowLimitsComeFromTheDataSourceTheQueryOrTheCaller) {
  struct Case {
    bool limitRows;
    DWORD dataSourceLimit;
    LONG queryLimit;
    long callerLimit;
    std::vector<long> counts;
  } cases[] = {
      {true, 120, 10, 5, {100, 20}},
      {false, 0, 10, 5, {10}},
      {false, 0, -1, 5, {5}},
      {false, 0, -1, -1, {100, 100, 50}},
  };
  int round = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(round);
    KcDataSourceInfo* info = Settings(m_sqlite);
    info->SetLimitRows(test.limitRows);
    info->SetRowLimit(test.dataSourceLimit);
    // Each round needs a world of its own, as the data source's limit is read from the access file
    // at load. The number is raised here, after the trace took it: trace 0 belongs to "folder1".
    LoadWorld("folder" + std::to_string(++round), STORAGE_FILE, info);
    WriteQuery("Numbers", "select id from numbers order by id", nullptr, test.queryLimit);
    IQuery* query = Query("Numbers");
    ASSERT_NE(query, nullptr);
    IRequestContext* context = nullptr;
    BSTR error = nullptr;
    ASSERT_EQ(m_world->CreateQueryContext(&m_session, query, u"", test.callerLimit, nullptr, &context, &error), S_OK)
        << Take(error);
    std::vector<long> counts, firstRows;
    EXPECT_EQ(Drain(context, counts, firstRows), S_FALSE);
    EXPECT_EQ(counts, test.counts);
    context->Release();
    query->Release();
  }
}

// Arguments are bound: a value holding SQL of its own arrives as one value,
// and a bad argument string fails with string 206.
TEST_F(WorldRequests, QueryArgumentsAreBoundAndBadOnesRefused) {
  LoadWorld("folder", STORAGE_FILE, Settings(m_sqlite));
  auto* params = new KcQueryParamResList;
  // One declared parameter fills both places of :A in the select. The value 1 finds the row by its
  // id, "row 7" finds another by its name.
  params->AddTail(new KcQueryParamRes("A", "VARCHAR", false, nullptr));
  WriteQuery("ByName", "select id from numbers where name = :A or id = :A", params);
  IQuery* query = Query("ByName");
  ASSERT_NE(query, nullptr);
  // In the encoded strings $3D stands for '=' and $20 for a space, so "A$3Drow$207" is A=row 7.
  // "A1" has no '=' and "A$3" breaks off inside an escape. The value with SQL in it matches no
  // row, so its stream ends without a packet and the counts stay empty.
  struct Case {
    std::u16string arguments;
    HRESULT answer;
    std::vector<long> counts;
  } cases[] = {
      {u"A$3D1", S_OK, {1}},
      {u"A$3Drow$207", S_OK, {1}},
      {Arguments({"A=x'); drop table numbers; --"}), S_OK, {}},
      {u"A1", E_FAIL, {}},
      {u"A$3", E_FAIL, {}},
  };
  for (const Case& test : cases) {
    IRequestContext* context = nullptr;
    BSTR error = nullptr;
    // The session's last id stands in for the number of requests opened; if it has not moved, the
    // bad arguments were refused before a request was made.
    const size_t opened = static_cast<size_t>(m_session.lastId);
    ASSERT_EQ(m_world->CreateQueryContext(&m_session, query, test.arguments.c_str(), -1, nullptr, &context, &error),
              test.answer);
    if (FAILED(test.answer)) {
      EXPECT_EQ(Take(error), "The input parameters of query 'ByName' cannot be decoded.");
      EXPECT_EQ(static_cast<size_t>(m_session.lastId), opened);  // nothing opened
      // No context was created, so there is nothing to drain or release.
      continue;
    }
    std::vector<long> counts, firstRows;
    EXPECT_EQ(Drain(context, counts, firstRows), S_FALSE);
    EXPECT_EQ(counts, test.counts);
    context->Release();
  }
  query->Release();
  // The table is still there.
  KcDbConnection* connection = Connect(m_sqlite);
  ASSERT_NE(connection, nullptr);
  // The select itself succeeds only if the table exists, so the answer alone is the proof; the
  // count is not looked at.
  EXPECT_EQ(Run(connection, "select count(*) from numbers"), S_OK);
  connection->Release();
}

// Two different points of failure: "Lost" names a connection the world does not have, "Nowhere"
// uses the known connection "res", whose data source cannot be opened.
TEST_F(WorldRequests, QueriesOfUnknownConnectionsAndDataSourcesFail) {
  LoadWorld("folder", STORAGE_FILE, Settings("KsNowhere"));
  WriteQuery("Lost", "select 1", nullptr, -1, "elsewhere");
  WriteQuery("Nowhere", "select 1");
  struct Case {
    const char* query;
    std::string message;
  } cases[] = {
      {"Lost", "Connection 'elsewhere' is unavailable or was not found."},
      {"Nowhere", "Data source '"},
  };
  for (const Case& test : cases) {
    // Reading the query succeeds in both cases; its connection is looked up only when a context is
    // created to run it.
    IQuery* query = Query(test.query);
    ASSERT_NE(query, nullptr);
    IRequestContext* context = nullptr;
    BSTR error = nullptr;
    EXPECT_EQ(m_world->CreateQueryContext(&m_session, query, u"", -1, nullptr, &context, &error), E_FAIL);
    // Compared as a prefix, so the second case leaves the rest of its message open.
    EXPECT_EQ(Take(error).rfind(test.message, 0), 0u) << test.query;
    EXPECT_EQ(context, nullptr);
    query->Release();
  }
}

// A short wait answers 0x00040200 and leaves the stream where it was; a
// query without rows answers S_FALSE at once.
TEST_F(WorldRequests, ShortWaitsAndEmptyResults) {
  LoadWorld("folder", STORAGE_FILE, Settings(m_sqlite));
  // A select that takes a while: a large recursive count.
  WriteQuery("Slow",
             "with recursive n(i) as (select 0 union all select i + 1 from n where i < 300000) "
             "select count(*) from n");
  WriteQuery("Empty", "select id from numbers where id < 0");
  IQuery* slow = Query("Slow");
  IQuery* empty = Query("Empty");
  ASSERT_NE(slow, nullptr);
  ASSERT_NE(empty, nullptr);
  IRequestContext* context = nullptr;
  BSTR error = nullptr;
  ASSERT_EQ(m_world->CreateQueryContext(&m_session, slow, u"", -1, nullptr, &context, &error), S_OK);
  IRequestFile* file = nullptr;
  // The count over 300,001 generated rows takes longer than this wait, so no packet is ready yet
  // and the file pointer must stay null.
  EXPECT_EQ(m_world->GetNextDataPacket(context, &file, 1), kTimedOut);
  EXPECT_EQ(file, nullptr);
  std::vector<long> counts, firstRows;
  // The same context is drained after the timeout and still gives the one row of the count: the
  // short wait cost no packet.
  EXPECT_EQ(Drain(context, counts, firstRows), S_FALSE);
  EXPECT_EQ(counts, std::vector<long>{1});
  context->Release();

  ASSERT_EQ(m_world->CreateQueryContext(&m_session, empty, u"", -1, nullptr, &context, &error), S_OK);
  EXPECT_EQ(m_world->GetNextDataPacket(context, &file, 20000), S_FALSE);
  EXPECT_EQ(file, nullptr);
  // The first S_FALSE of an empty result already closes the request; no packet has to come before
  // it.
  EXPECT_EQ(m_session.closed.back(), m_session.lastId);
  context->Release();
  slow->Release();
  empty->Release();
}

// Spatial contexts need an index column; a data source that cannot bound
// queries runs them unrestricted.
TEST_F(WorldRequests, SpatialContextsRunUnrestrictedWhereTheDataSourceCannotBound) {
  KcDataSourceInfo* info = Settings(m_sqlite);
  info->SetSupportSpatialQueries(true);
  // The signature is set and spatial support is claimed, and still the query runs without bounds
  // on this data source.
  info->SetSpatialCriteriaSignature("overlaps(%s)");
  LoadWorld("folder", STORAGE_FILE, info);
  WriteQuery("Numbers", "select id from numbers");
  IQuery* query = Query("Numbers");
  ASSERT_NE(query, nullptr);
  IRequestContext* context = nullptr;
  BSTR error = nullptr;
  // An empty index column and, in the next call, a null one are refused alike.
  EXPECT_EQ(m_world->CreateSpatialQueryContext(&m_session, query, 0, 10, 10, 0, u"", u"", -1, nullptr, &context,
                                               &error),
            E_INVALIDARG);
  EXPECT_EQ(m_world->CreateSpatialQueryContext(&m_session, query, 0, 10, 10, 0, nullptr, u"", -1, nullptr, &context,
                                               &error),
            E_INVALIDARG);
  // The table has no column "shape". Had the name reached the SQL, the select would fail; all 250
  // rows show that it did not.
  ASSERT_EQ(m_world->CreateSpatialQueryContext(&m_session, query, 0, 10, 10, 0, u"shape", u"", -1, nullptr, &context,
                                               &error),
            S_OK)
      << Take(error);
  std::vector<long> counts, firstRows;
  EXPECT_EQ(Drain(context, counts, firstRows), S_FALSE);
  EXPECT_EQ(counts, (std::vector<long>{100, 100, 50}));
  context->Release();
  query->Release();
}

// A repository world: its items are large objects of the repository's
// tables, read by a select on the resource connection's pool.
class RepositoryWorld : public WorldRequests {
 protected:
  // Makes a second, empty data source for the repository, beside the one with the numbers, and
  // creates one table for each kind of item that Store can insert.
  void SetUp() override {
    WorldRequests::SetUp();
    m_repository = OwnDsn("KsRepo");
    AddSqlite(m_repository, false);
    m_info.SetDSN(m_repository.c_str());
    KcDbConnOpenOptionsODBC options(&m_info);
    // Without these two the open could bring up a dialog and wait for a user.
    options.selectDataSource = false;
    options.promptForLogin = false;
    CString error;
    options.errorText = &error;
    ASSERT_TRUE(m_manager.OpenDB(&options, 2)) << LPCTSTR(error);
    // Keeps a pointer to m_manager, so the manager has to be open before the tables are created
    // and has to outlive the schema object.
    m_schema = std::make_unique<KcSchemaMgr>(&m_manager);
    for (KeKorTable table : {KORSCENES2, KORQUERIES2, KORCONTENT2, KORLIBRARIES2})
      ASSERT_TRUE(m_schema->CreateTable(table, &error)) << LPCTSTR(error);
  }
  // The bytes travel through a file, since a blob is made from a path. The same file is
  // overwritten by the next call, so each insert must have taken its bytes before it returns.
  void Store(const char* kind, const std::string& name, const std::string& bytes) {
    const std::string path = folder.File("item.bin");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    auto* blob = new KcBlob(path.c_str(), false);
    CString error;
    const std::string which = kind;
    // Stays false for a kind that matches none of the four, so a misspelt kind fails the test.
    bool stored = false;
    if (which == "scene") stored = m_schema->InsertScene("w", name.c_str(), blob, &error);
    if (which == "image") stored = m_schema->InsertImage("w", name.c_str(), blob, &error);
    if (which == "query") stored = m_schema->InsertQuery("w", name.c_str(), blob, &error);
    // Libraries are stored without a world name; the other three kinds are filed under "w".
    if (which == "library") stored = m_schema->InsertLibrary(name.c_str(), blob, nullptr, &error);
    EXPECT_TRUE(stored) << kind << " " << LPCTSTR(error);
    blob->Release();
  }

  std::string m_repository;
  KcDbConnInfoODBC m_info;
  KcDbMgr m_manager;
  // Declared last and so destroyed first, before the manager and the connection info that it
  // depends on.
  std::unique_ptr<KcSchemaMgr> m_schema;
};

TEST_F(RepositoryWorld, ItemsComeAsTheirLargeObjectsFiles) {
  KcDataSourceInfo* info = Settings(m_repository);
  LoadWorld("repository", STORAGE_DATABASE, info);
  // The length of 11 keeps the zero byte and what follows it; without it the string would end
  // after "scene". The loop adds 3000 bytes that run through all 256 values, so text conversion or
  // an early cut would show.
  std::string sceneBytes("scene\0bytes", 11);
  for (int i = 0; i < 3000; ++i) sceneBytes += static_cast<char>(i * 13);
  Store("scene", "Map", sceneBytes);
  Store("image", "Logo", "\x89PNG");
  Store("library", "Funcs", "library bytes");
  // An image is found here under the type "IMG", not under its file extension as in a folder
  // world, so "png" fails. The table also shows that a repository world has no scene directory.
  struct Case {
    Kind kind;
    const char* name;
    const char* type;
    HRESULT answer;
    std::string bytes;
  } cases[] = {
      {kScene, "Map", "", S_OK, sceneBytes},
      {kScene, "MAP", "", S_OK, sceneBytes},
      {kStock, "Logo", "IMG", S_OK, "\x89PNG"},
      {kStock, "Logo", "png", E_FAIL, ""},
      {kLibrary, "Funcs", "xfl", S_OK, "library bytes"},
      {kDirectory, "", "", E_NOTIMPL, ""},
      {kScene, "Nothing", "", E_FAIL, ""},
      // Names are bound values: one holding SQL of its own is just not there.
      {kScene, "x' or '1'='1", "", E_FAIL, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    IRequestContext* context = ResourceContext();
    IFileCache* cache = nullptr;
    const HRESULT hr = Fetch(context, test.kind, test.name, test.type, &cache);
    EXPECT_EQ(hr, test.answer) << LastError(context);
    if (hr == S_OK) {
      EXPECT_EQ(Contents(CachedFileName(cache)), test.bytes);
      cache->Release();
    }
    if (test.kind == kScene && test.answer == E_FAIL) {
      // The message carries the name just as it was asked for, with no folder or extension, unlike
      // that of a folder world.
      EXPECT_EQ(LastError(context), std::string("Failed to open file '") + test.name + "': error code 2.");
    }
    context->Release();
  }
  // A scene stored later loads at the next call.
  Store("scene", "Nothing", "now");
  IRequestContext* context = ResourceContext();
  IScene* scene = nullptr;
  // The same name failed in the table above on this same world, so the failure was not cached.
  ASSERT_EQ(m_world->GetScene(context, u"Nothing", &scene), S_OK) << LastError(context);
  EXPECT_EQ(Contents(CachedFileName(scene)), "now");
  scene->Release();
  context->Release();
}

// A stored query read from the repository runs on the world's data source.
TEST_F(RepositoryWorld, AQueryFromTheRepositoryRuns) {
  // The world's data connection "data" is the numbers' data source.
  KcDataSourceInfo* data = Settings(m_sqlite);
  // Renamed so that it stands beside "res", which is the repository: the query is read over one
  // connection and run over the other.
  data->SetConnName("data");
  LoadWorld("repository", STORAGE_DATABASE, Settings(m_repository), data);
  CString error;
  auto* stored = new KcQueryRes("Numbers", "data", nullptr, "select id from numbers where id < 7", nullptr, nullptr,
                                false, -1, "");
  // Written to a file first to get the stored form of a query; its bytes then go into the
  // repository as a large object.
  ASSERT_TRUE(stored->WriteFile(folder.File("numbers.qry").c_str(), &error)) << LPCTSTR(error);
  stored->Release();
  Store("query", "Numbers", Contents(folder.File("numbers.qry")));
  IQuery* query = Query("Numbers");
  ASSERT_NE(query, nullptr);
  IRequestContext* context = nullptr;
  BSTR message = nullptr;
  ASSERT_EQ(m_world->CreateQueryContext(&m_session, query, u"", -1, nullptr, &context, &message), S_OK)
      << Take(message);
  std::vector<long> counts, firstRows;
  EXPECT_EQ(Drain(context, counts, firstRows), S_FALSE);
  // The ids 0 to 6 are below 7: seven rows, which fit in one packet.
  EXPECT_EQ(counts, std::vector<long>{7});
  context->Release();
  query->Release();
}

// The repository's connections held by query streams that wait for their
// consumers, and a scene fetch that waits for one of them while it holds
// the world: the consumers' packets come all the same (they wait for no
// lock of the world), and once the streams end the scene comes too.
TEST_F(RepositoryWorld, PacketsFlowWhileAFetchWaitsForTheStreamsConnections) {
  LoadWorld("repository", STORAGE_DATABASE, Settings(m_repository));
  CString error;
  // 300 rows make more than one packet of 100, so after the first packet a stream is unfinished
  // and keeps its connection. It runs on "res", the same pool from which the scene must be read.
  auto* stored = new KcQueryRes("Counted", "res", nullptr,
                                "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                "select i from n",
                                nullptr, nullptr, false, -1, "");
  ASSERT_TRUE(stored->WriteFile(folder.File("counted.qry").c_str(), &error)) << LPCTSTR(error);
  stored->Release();
  Store("query", "Counted", Contents(folder.File("counted.qry")));
  Store("scene", "Map", "scene bytes");
  // Fetched before the streams start, as reading it takes one of the connections they are about to
  // occupy.
  IQuery* query = Query("Counted");
  ASSERT_NE(query, nullptr);
  // Two streams: the world's two anonymous connections, each stream
  // waiting for its consumer after its first packet.
  IRequestContext* streams[2] = {};
  IRequestFile* first[2] = {};
  for (int i = 0; i < 2; ++i) {
    BSTR message = nullptr;
    ASSERT_EQ(m_world->CreateQueryContext(&m_session, query, u"", -1, nullptr, &streams[i], &message), S_OK)
        << Take(message);
    // Waiting for the first packet makes sure that each stream is running and holds its connection
    // before the scene is asked for.
    ASSERT_EQ(m_world->GetNextDataPacket(streams[i], &first[i], 20000), S_OK);
    first[i]->Release();
  }
  std::atomic<bool> sceneCame{false};
  // A plain variable written by the fetch thread; it is read only after the join below.
  HRESULT sceneAnswer = E_FAIL;
  std::thread fetch([&] {
    IRequestContext* context = ResourceContext();
    IScene* scene = nullptr;
    sceneAnswer = m_world->GetScene(context, u"Map", &scene);
    if (scene != nullptr) scene->Release();
    context->Release();
    sceneCame = true;
  });
  // Gives the fetch time to reach the pool and block there. If it had come through by now, the
  // streams would not be holding the connections and the rest would prove nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(sceneCame) << "the scene waits for a connection";
  std::atomic<int> drained{0};
  // Both streams are drained at once, each with its own lists; only the atomic counter is shared.
  std::vector<std::thread> consumers;
  for (IRequestContext* stream : streams)
    consumers.emplace_back([&, stream] {
      std::vector<long> counts, firstRows;
      if (Drain(stream, counts, firstRows) == S_FALSE) ++drained;
    });
  // A bounded wait, so that a deadlock shows as failed expectations, which are reported before the
  // joins below can block.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((drained < 2 || !sceneCame) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(drained, 2) << "the consumers' packets came";
  EXPECT_TRUE(sceneCame);
  for (std::thread& consumer : consumers) consumer.join();
  fetch.join();
  EXPECT_EQ(sceneAnswer, S_OK);
  // Released after both consumers have been joined, since they use these contexts until they end.
  for (IRequestContext* stream : streams) stream->Release();
  query->Release();
}

}  // namespace
