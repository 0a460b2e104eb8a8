// Worlds, the world manager and the file caches, over worlds written into
// a test folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "korserver/file_cache.h"
#include "korserver/server_time.h"
#include "korserver/tests/session_world_support.h"
#include "korserver/world.h"
#include "korserver/world_manager.h"
#include "korserver/world_server.h"
#include "platform/ole/connection_point.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::AccessFileBytes;
using korserver_test::AccessFileSettings;
using korserver_test::QueryBytes;
using korserver_test::W;

class Worlds : public ::testing::Test {
 protected:
  void SetUp() override {
    IWorldServer* server = nullptr;
    ASSERT_EQ(KcWorldServer::CreateInstance(nullptr, IID_IWorldServer, reinterpret_cast<void**>(&server)), S_OK);
    m_server = static_cast<KcWorldServer*>(server);
  }
  void TearDown() override { m_server->Release(); }
  KcWorldManager& Manager() { return m_server->GetWorldManagerObject(); }
  HRESULT Load(const std::string& path, KcWorld** world = nullptr) {
    IWorld* loaded = nullptr;
    const HRESULT hr = Manager().GetWorld(W(path).c_str(), &loaded);
    if (world != nullptr)
      *world = static_cast<KcWorld*>(loaded);
    else if (loaded != nullptr)
      loaded->Release();
    return hr;
  }

  korvane::test::ScopedTestFolder m_folder;
  korserver_test::ServerStandIns m_standIns;
  KcWorldServer* m_server = nullptr;
};

TEST_F(Worlds, LoadByShape) {
  korserver_test::WriteAccessFile(m_folder.File("folder.kwa"), {});
  korserver_test::WriteAccessFile(m_folder.File("repository.kwa"), {STORAGE_DATABASE, true, true, false});
  korserver_test::WriteAccessFile(m_folder.File("no_settings.kwa"), {STORAGE_DATABASE, false});
  const CString kwa = AccessFileBytes({STORAGE_KORFILE});
  korserver_test::WriteWorldFile(m_folder.File("world.kor"),
                                 {{"globals", "x"}, {"w.kwa", kwa}, {"Orders.qry", QueryBytes("Orders")},
                                  {"Sales.qry", QueryBytes("Sales")}, {"scene1.scn", "bytes"}});
  korserver_test::WriteWorldFile(m_folder.File("bare"), {{"w.kwa", kwa}});
  korserver_test::WriteWorldFile(m_folder.File("two_kwa.kor"), {{"a.kwa", kwa}, {"b.kwa", kwa}});
  korserver_test::WriteWorldFile(m_folder.File("same_query.kor"),
                                 {{"w.kwa", kwa}, {"q.qry", QueryBytes("q")}, {"Q.qry", QueryBytes("Q")}});
  korserver_test::WriteWorldFile(m_folder.File("no_kwa.kor"), {{"q.qry", QueryBytes("q")}});
  korserver_test::WriteWorldFile(m_folder.File("bad_query.kor"), {{"w.kwa", kwa}, {"q.qry", "\x01\x02"}});
  std::filesystem::copy_file(m_folder.File("folder.kwa"), m_folder.File("x.txt"));
  std::filesystem::copy_file(m_folder.File("world.kor"), m_folder.File("cut.kor"));
  std::filesystem::resize_file(m_folder.File("cut.kor"), std::filesystem::file_size(m_folder.File("world.kor")) / 2);
  struct Case {
    const char* name;
    HRESULT expected;
  } cases[] = {
      {"folder.kwa", S_OK},       {"world.kor", S_OK},      {"bare", S_OK},
      {"repository.kwa", S_OK},   {"no_settings.kwa", E_FAIL}, {"two_kwa.kor", E_FAIL},
      {"same_query.kor", E_FAIL}, {"no_kwa.kor", E_FAIL},   {"bad_query.kor", E_FAIL},
      {"x.txt", E_FAIL},          {"missing.kwa", E_FAIL},  {"cut.kor", E_FAIL},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Load(m_folder.File(test.name)), test.expected) << test.name;
    // A world that failed to load is not kept.
    EXPECT_EQ(Manager().UnloadWorld(W(m_folder.File(test.name)).c_str()),
              SUCCEEDED(test.expected) ? S_OK : STG_E_PATHNOTFOUND)
        << test.name;
  }
  // The repository world opened its anonymous pool with the anonymous user.
  ASSERT_EQ(korserver_test::StubPool::s_logins.size(), 1u);
  EXPECT_EQ(korserver_test::StubPool::s_logins[0], "res:guest:2");

  KcWorld* world = nullptr;
  ASSERT_EQ(Load(m_folder.File("world.kor"), &world), S_OK);
  IQuery* query = world->FindQuery("ORDERS");
  ASSERT_NE(query, nullptr);
  BSTR name = nullptr;
  query->GetQueryName(&name);
  EXPECT_EQ(korserver_test::Take(name), "Orders");
  query->Release();
  EXPECT_EQ(world->GetBaseName(), CString("world"));
  EXPECT_EQ(world->GetWorldFolder(), CString((m_folder.Path() + "/").c_str()));
  world->Release();
}

// Worlds are keyed by real path: two names of one file share a world, a
// name in other letter case is another file.
TEST_F(Worlds, KeyedByRealPath) {
  korserver_test::WriteAccessFile(m_folder.File("w.kwa"), {});
  std::filesystem::create_directories(m_folder.File("sub"));
  KcWorld* first = nullptr;
  KcWorld* second = nullptr;
  ASSERT_EQ(Load(m_folder.File("w.kwa"), &first), S_OK);
  ASSERT_EQ(Load(m_folder.File("sub/../w.kwa"), &second), S_OK);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetRealPath(), CString(std::filesystem::canonical(m_folder.File("w.kwa")).c_str()));
  EXPECT_EQ(Load(m_folder.File("W.KWA")), E_FAIL);
  first->Release();
  second->Release();
  unsigned count = 0;
  EXPECT_EQ(Manager().UnloadAllWorlds(&count), S_OK);
  EXPECT_EQ(count, 1u);
}

TEST_F(Worlds, AttachingFollowsTheAccessSettings) {
  struct Case {
    const char* file;
    AccessFileSettings settings;
    HRESULT anonymous;
    HRESULT authenticated;
    HRESULT named;
  } cases[] = {
      // No settings for the resource connection, stored as files: an
      // anonymous account with empty credentials, and no named log-ins.
      {"none.kwa", {STORAGE_FILE, false}, S_OK, S_OK, E_FAIL},
      {"closed.kwa", {STORAGE_FILE, true, false, false}, E_ACCESSDENIED, E_ACCESSDENIED, S_OK},
      {"web.kwa", {STORAGE_FILE, true, false, true}, E_ACCESSDENIED, S_OK, S_OK},
      {"open.kwa", {STORAGE_FILE, true, true, false}, S_OK, S_OK, S_OK},
  };
  for (const Case& test : cases) {
    korserver_test::WriteAccessFile(m_folder.File(test.file), test.settings);
    KcWorld* world = nullptr;
    ASSERT_EQ(Load(m_folder.File(test.file), &world), S_OK) << test.file;
    IAccount* account = nullptr;
    EXPECT_EQ(world->AttachAnonymousUser(&account), test.anonymous) << test.file;
    if (account != nullptr) account->Release();
    account = nullptr;
    EXPECT_EQ(world->AttachAuthenticatedUser(W("ann").c_str(), W("Negotiate").c_str(), &account), test.authenticated)
        << test.file;
    if (account != nullptr) account->Release();
    account = nullptr;
    EXPECT_EQ(world->AttachUser(W("ann").c_str(), W("right").c_str(), &account), test.named) << test.file;
    if (account != nullptr) account->Release();
    world->Release();
  }
}

TEST_F(Worlds, SessionCountsAndAccessTime) {
  korserver_test::WriteAccessFile(m_folder.File("w.kwa"), {});
  m_standIns.Clock().Advance(5000);
  KcWorld* world = nullptr;
  ASSERT_EQ(Load(m_folder.File("w.kwa"), &world), S_OK);
  long made = 0;
  EXPECT_EQ(world->get_LastAccessTime(&made), S_OK);
  EXPECT_EQ(made, korserver::CurrentTime32());  // set when the world is made
  EXPECT_FALSE(world->HasNoSessions());
  world->IncrementSessionCount();
  world->IncrementSessionCount();
  world->DecrementSessionCount();
  EXPECT_FALSE(world->HasNoSessions());
  world->DecrementSessionCount();
  EXPECT_TRUE(world->HasNoSessions());
  // In use again: no longer a world to unload.
  world->IncrementSessionCount();
  EXPECT_FALSE(world->HasNoSessions());
  m_standIns.Clock().Advance(60 * 1000);
  world->Touch();
  long touched = 0;
  world->get_LastAccessTime(&touched);
  EXPECT_EQ(touched - made, 60);
  world->Release();
}

TEST_F(Worlds, ObjectsHaveNoConnectionPoints) {
  korserver_test::WriteAccessFile(m_folder.File("w.kwa"), {});
  KcWorld* world = nullptr;
  ASSERT_EQ(Load(m_folder.File("w.kwa"), &world), S_OK);
  ISession* session = nullptr;
  ASSERT_EQ(m_server->GetSessionManagerObject().CreateAnonymousSession(W(m_folder.File("w.kwa")).c_str(),
                                                                        W("h").c_str(), &session),
            S_OK);
  for (IUnknown* object : {static_cast<IUnknown*>(static_cast<IWorld*>(world)), static_cast<IUnknown*>(session)}) {
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IConnectionPoint* point = nullptr;
    EXPECT_EQ(container->FindConnectionPoint(DIID__IWorldEvents, &point), static_cast<HRESULT>(0x80040200u));
    EXPECT_EQ(container->FindConnectionPoint(DIID__ISessionEvents, &point), CONNECT_E_NOCONNECTION);
    container->Release();
    IUnknown* marshal = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IMarshal, reinterpret_cast<void**>(&marshal)), S_OK);
    if (marshal != nullptr) marshal->Release();
  }
  IPacketClient* client = nullptr;
  ASSERT_EQ(world->QueryInterface(IID_IPacketClient, reinterpret_cast<void**>(&client)), S_OK);
  EXPECT_EQ(client->OnPacketStreamComplete(nullptr, E_FAIL), S_OK);
  client->Release();
  session->Release();
  world->Release();
}

TEST_F(Worlds, ItemNamesStayInsideTheWorldFolder) {
  const std::string folder = m_folder.File("world");
  std::filesystem::create_directories(folder + "/sub");
  korserver_test::WriteAccessFile(folder + "/w.kwa", {});
  std::filesystem::create_symlink(m_folder.File("outside.scn"), folder + "/out.scn");
  { std::ofstream(m_folder.File("outside.scn")) << "x"; }
  { std::ofstream(folder + "/real.scn") << "x"; }
  std::filesystem::create_symlink(folder + "/real.scn", folder + "/inside.scn");
  std::filesystem::create_symlink(m_folder.File("nowhere"), folder + "/dangling.scn");
  KcWorld* world = nullptr;
  ASSERT_EQ(Load(folder + "/w.kwa", &world), S_OK);
  struct Case {
    CString name;
    bool accepted;
  } cases[] = {
      {"scene1.scn", true},  // not there yet: still inside
      {"real.scn", true},
      {"inside.scn", true},
      {"../x", false},
      {"..", false},
      {".hidden", false},
      {"sub/b.scn", false},
      {"a\\b", false},
      {CString("a\0b", 3), false},
      {"", false},
      {"out.scn", false},
      {"dangling.scn", false},
  };
  for (const Case& test : cases) {
    CString path;
    EXPECT_EQ(world->ResolveItemPath(test.name, path), test.accepted) << LPCTSTR(test.name);
    if (test.accepted) {
      EXPECT_EQ(path.Left(static_cast<int>(folder.size()) + 1), CString((folder + "/").c_str()));
    }
  }
  world->Release();
}

// Statements of clients run only on worlds opened to them by their real path.
TEST_F(Worlds, ClientStatementsFollowTheRealPath) {
  korserver_test::WriteAccessFile(m_folder.File("w.kwa"), {});
  KcWorld* world = nullptr;
  ASSERT_EQ(Load(m_folder.File("w.kwa"), &world), S_OK);
  CString error;
  EXPECT_EQ(AllowClientStatements(*world, true, error), E_ACCESSDENIED);
  HKEY hKey = nullptr;
  const char* key = "SOFTWARE\\Tessaro\\Korvane\\4.0\\World Server\\Client Statements";
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                            nullptr),
            ERROR_SUCCESS);
  const std::string real = std::filesystem::canonical(m_folder.File("w.kwa")).string();
  RegSetValueExA(hKey, real.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>("named"), 6);
  RegCloseKey(hKey);
  EXPECT_EQ(AllowClientStatements(*world, true, error), S_OK);
  EXPECT_EQ(AllowClientStatements(*world, false, error), E_ACCESSDENIED);
  world->Release();
}

// A request file made for one format.
struct StubFile : korserver_test::Counted<IRequestFile, IID_IRequestFile> {
  HRESULT get_FileName(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetFormat(tagFILEFORMAT* format) override {
    *format = made;
    return S_OK;
  }
  HRESULT HasExpired(long*) override { return E_NOTIMPL; }
  HRESULT Touch() override { return S_OK; }
  tagFILEFORMAT made{};
};

tagFILEFORMAT Format(uint16_t platform, const char* compression = "") {
  tagFILEFORMAT format{};
  format.m_size = 76;
  format.m_platform = platform;
  for (size_t i = 0; compression[i] != 0; ++i) format.m_compression[i] = compression[i];
  return format;
}

TEST(FileCaches, HandOutTheFileForItsFormat) {
  korserver::KcScene* scene = korserver::KcScene::Create("Main");
  IRequestFile* file = nullptr;
  tagFILEFORMAT asked = Format(PLATFORM_WIN32);
  EXPECT_EQ(scene->GetFile(&asked, &file), STG_E_FILENOTFOUND);
  long cached = -1;
  EXPECT_EQ(scene->IsCached(&cached), S_OK);
  EXPECT_EQ(cached, 0);
  auto* made = new StubFile();
  made->made = Format(PLATFORM_WIN32, "zip");
  ASSERT_EQ(scene->SetFile(made), S_OK);
  EXPECT_EQ(scene->SetFile(made), E_FAIL);
  struct Case {
    tagFILEFORMAT format;
    HRESULT expected;
  } cases[] = {
      {Format(PLATFORM_WIN32, "zip"), S_OK},
      {Format(PLATFORM_WIN32, "ZIP"), S_OK},
      {Format(PLATFORM_WIN32, "gz"), E_FAIL},
      {Format(PLATFORM_WIN32), E_FAIL},
      {Format(PLATFORM_WINCE, "zip"), E_FAIL},
  };
  for (Case& test : cases) {
    EXPECT_EQ(scene->GetFile(&test.format, &file), test.expected);
    if (file != nullptr) file->Release();
    file = nullptr;
  }
  tagFILEFORMAT shortRecord = Format(PLATFORM_WIN32, "zip");
  shortRecord.m_size = 75;
  EXPECT_EQ(scene->GetFile(&shortRecord, &file), E_INVALIDARG);
  tagFILEFORMAT reserved = Format(PLATFORM_WIN32, "zip");
  reserved.m_reserved = 1;
  EXPECT_EQ(scene->GetFile(&reserved, &file), E_INVALIDARG);
  EXPECT_EQ(scene->IsCached(&cached), S_OK);
  EXPECT_EQ(cached, 1);
  // A file without compression serves every compression asked for.
  korserver::KcLibrary* library = korserver::KcLibrary::Create("basefuncs", "xfl");
  auto* plain = new StubFile();
  plain->made = Format(PLATFORM_WINCE);
  library->SetFile(plain);
  tagFILEFORMAT any = Format(PLATFORM_WINCE, "zip");
  EXPECT_EQ(library->GetFile(&any, &file), S_OK);
  file->Release();
  IFileCache* cache = nullptr;
  ASSERT_EQ(library->QueryInterface(IID_IFileCache, reinterpret_cast<void**>(&cache)), S_OK);
  cache->Release();
  plain->Release();
  made->Release();
  library->Release();
  scene->Release();
}

TEST(FileCaches, NamesOfAtLeastTwoCharacters) {
  korserver::KcScene* scene = korserver::KcScene::Create("Main");
  korserver::KcScene* unnamed = korserver::KcScene::Create("M");
  korserver::KcStockData* stock = korserver::KcStockData::Create("logo", "png");
  BSTR text = nullptr;
  ASSERT_EQ(scene->GetSceneName(&text), S_OK);
  EXPECT_EQ(korserver_test::Take(text), "Main");
  EXPECT_EQ(unnamed->GetSceneName(&text), E_FAIL);
  EXPECT_EQ(unnamed->GetSceneName(nullptr), E_INVALIDARG);
  ASSERT_EQ(stock->GetType(&text), S_OK);
  EXPECT_EQ(korserver_test::Take(text), "png");
  stock->Release();
  unnamed->Release();
  scene->Release();
}

}  // namespace
