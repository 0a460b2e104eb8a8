// korworld: a world for the world web server written without the studio
// (the tests' orders world), the statements a world allows, and a client
// that walks a world's requests.
//
//   korworld orders [--force] DIR
//       DIR/data/demo.sqlite (10,000 orders), DIR/odbc/ (odbcinst.ini and
//       odbc.ini with the data source "KorvaneDemo"), DIR/korvane.env (the
//       environment a server of the world needs), the world data server's
//       settings, and the worlds folder DIR/worlds/w/: demo.kor, which
//       holds the globals demo.gbl (a world served by the web server), and
//       demo/ (access file demo.kwa, the globals demo.gbl, the scenes Scene1
//       (a table of the first 20 orders) and Customers (the customers with
//       their order counts and totals), the queries Orders,
//       OrdersByCustomer, FirstOrders and CustomerTotals, the image
//       logo.png). An orders world already there is kept (its settings are
//       written again); --force writes it anew. (The sample world people
//       meet is the studio's: korproj sample.)
//   korworld allow-statements WORLD_FILE STATEMENT...
//       Lets the world run these statements (ExecuteSQL): the web server
//       runs only the statements of its allowances file in its settings
//       folder (see korweb/statement_allowances.h), to which they are added,
//       and KorServer only on worlds opened to client statements, which this
//       world then is (for every session).
//   korworld publish WORLD_FILE DSN [--connections N]
//       Stores a world (its world file, and the access file, scenes,
//       queries, stock images and function libraries of its folder) into
//       the repository database of the data source, its access file made
//       to read the parts from the repository; a world stored before is
//       replaced. The repository's tables are made when missing. Servers
//       started with --repository DSN serve it. --connections sets the
//       database connections a server opens for the world's anonymous
//       viewers and for each named user (a query being read holds one;
//       the world's own figures otherwise).
//   korworld fetch FOLDER_URL WORLD [--scene NAME] [--query NAME] [--user NAME]
//                  [--rows FILE]
//       Logs in anonymously by fetching a scene (Scene1 without --scene;
//       or, with --user, with the password read from standard input), runs
//       a query packet by packet,
//       keeps the session alive and logs off, printing each reply and the
//       rows read (with --rows each row's first value into FILE, one a
//       line); it fails unless the scene came, the query ran to its end and
//       the session was made and ended. A server that goes away on the way
//       (a lost connection, a balancer's 502 or 504, a session the server
//       does not know) is asked again after growing waits, five times at
//       most: through a balancer the next server answers; it logs in again
//       where the walk logged in, opens the query again and skips the rows
//       read before, so that each row is read once.
//
// Exit status 0 on success, 1 when the operation failed, 2 for a bad command line.
#include <curl/curl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "axl/world/world_res.h"
#include "common/dblink/connect_string.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/data_source_info.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/query_res.h"
#include "common/dblink/schema_mgr.h"
#include "common/dblink/world_access_file.h"
#include "datapak/blob.h"
#include "datapak/compound_file.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"
#include "korserver/client_statements.h"
#include "korserver/server_settings.h"
#include "korweb/statement_allowances.h"
#include "korweb/tools/korworld/sample_scenes.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"

namespace {

// The usage (standard error, status 2; with --help standard output, 0).
int Usage(bool asked = false) {
  std::fputs(
      "usage: korworld orders [--force] DIR\n"
      "       korworld allow-statements WORLD_FILE STATEMENT...\n"
      "       korworld publish WORLD_FILE DSN [--connections N]\n"
      "       korworld fetch FOLDER_URL WORLD [--scene NAME] [--query NAME] [--user NAME] [--rows FILE]\n"
      "  orders: the orders world, its SQLite database and data source in DIR (kept when\n"
      "          there; --force writes it anew)\n"
      "  allow-statements: statements that clients may run on the world through korweb\n"
      "  publish: the world and its parts into the repository database of the data source\n"
      "  fetch: a walk of a served world (a scene, a query's packets to the end, log-off);\n"
      "         --user logs in (the password on standard input), --rows writes each row's\n"
      "         first value; a server that goes away is asked again (through a balancer,\n"
      "         another), each row read once\n",
      asked ? stdout : stderr);
  return asked ? 0 : 2;
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool MakeDatabase(const std::string& path) {
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  const char* schema =
      "CREATE TABLE Orders (OrderId INTEGER PRIMARY KEY, Customer TEXT, Amount REAL, X REAL, Y REAL);"
      "CREATE TABLE T (a INTEGER);"
      "BEGIN;";
  bool ok = sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT INTO Orders VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr) == SQLITE_OK;
  static const char* const kCustomers[] = {"Ann", "Bob", "Cleo", "Dev", "Eli", "Fay", "Gus", "Hal"};
  for (int i = 1; ok && i <= 10000; ++i) {
    sqlite3_bind_int(insert, 1, i);
    sqlite3_bind_text(insert, 2, kCustomers[i % 8], -1, SQLITE_STATIC);
    sqlite3_bind_double(insert, 3, (i * 37 % 10000) / 100.0);
    sqlite3_bind_double(insert, 4, i % 100);
    sqlite3_bind_double(insert, 5, i / 100);
    ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

std::string DriverFile() {
  for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"}) {
    const std::string path = std::string(folder) + "/libsqlite3odbc.so";
    if (std::filesystem::exists(path)) return path;
  }
  return "libsqlite3odbc.so";
}

bool WriteQuery(const std::string& path, const char* name, const char* select, KcQueryParamResList* params) {
  KcQueryRes* query = new KcQueryRes(name, "Demo", nullptr, select, nullptr, params, false, -1, "");
  CString error;
  const bool ok = query->WriteFile(path.c_str(), &error);
  if (!ok) std::fprintf(stderr, "korworld: %s: %s\n", path.c_str(), error.GetString());
  query->Release();
  return ok;
}

// The smallest PNG: one transparent pixel.
const unsigned char kPixel[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D,
    0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

const KsSampleTable kScene1 = {
    "Scene1", "First orders", "FirstOrders", "Demo",
    "SELECT OrderId, Customer, Amount FROM Orders ORDER BY OrderId LIMIT 20",
    {{"OrderId", "Order", 0.8}, {"Customer", "Customer", 1.2}, {"Amount", "Amount", 1.0}}};
const KsSampleTable kCustomers = {
    "Customers", "Customers", "CustomerTotals", "Demo",
    "SELECT Customer, COUNT(*) AS Orders, SUM(Amount) AS Total FROM Orders GROUP BY Customer ORDER BY Customer",
    {{"Customer", "Customer", 1.2}, {"Orders", "Orders", 0.8}, {"Total", "Total", 1.2}}};

bool WriteScene(const std::string& path, const KsSampleTable& table) {
  KcScene* scene = MakeSampleTableScene(table);
  KcSceneRes resource(scene);
  scene->Release();
  CString error;
  const bool ok = resource.WriteFile(path.c_str(), KcWorldRes::binary, false, &error);
  if (!ok) std::fprintf(stderr, "korworld: %s: %s\n", path.c_str(), error.GetString());
  return ok;
}

// The world's globals: its name, the initial scene, the two scenes and the
// canonical names of its scenes, queries and image.
bool WriteGlobals(const std::string& path) {
  KcGlobalRes globals;
  globals.SetWorldName("demo");
  globals.SetInitialSceneName(kScene1.sceneName);
  // Each scene's description carries the scene's viewpoints: a viewer opens
  // the initial scene at its "Default" before the scene itself is fetched.
  for (const KsSampleTable* table : {&kScene1, &kCustomers}) {
    KcScene* scene = MakeSampleTableScene(*table);
    auto* info = new KcSceneInfo(table->sceneName, false, scene->GetViewpointList());
    scene->Release();
    globals.GetDirectory()->AddTail(info);
    info->Release();
    globals.AddIdentifier(table->sceneName, KcGlobalRes::scene);
  }
  for (const char* query : {"Orders", "OrdersByCustomer", kScene1.queryName, kCustomers.queryName})
    globals.AddIdentifier(query, KcGlobalRes::query);
  globals.AddIdentifier("logo.png", KcGlobalRes::image);
  CString error;
  const bool ok = globals.WriteFile(path.c_str(), KcWorldRes::binary, false, &error);
  if (!ok) std::fprintf(stderr, "korworld: %s: %s\n", path.c_str(), error.GetString());
  return ok;
}

int Orders(const std::string& folderText, bool force) {
  std::filesystem::create_directories(folderText);
  const std::string folder = std::filesystem::canonical(folderText).string();
  const std::string world = folder + "/worlds/w/demo";
  for (const std::string& sub : {folder + "/data", folder + "/odbc", folder + "/tmp", world})
    std::filesystem::create_directories(sub);

  const std::string database = folder + "/data/demo.sqlite";
  // A world made before keeps its world and database (and what a person
  // changed in them); only its settings are written again.
  const bool keep = !force && std::filesystem::exists(database) && std::filesystem::exists(world + "/demo.kwa") &&
                    std::filesystem::exists(folder + "/worlds/w/demo.kor");
  if (!keep && !MakeDatabase(database)) {
    std::fprintf(stderr, "korworld: cannot write %s\n", database.c_str());
    return 1;
  }
  std::ofstream(folder + "/odbc/odbcinst.ini", std::ios::trunc)
      << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" << DriverFile() << "\n";
  std::ofstream(folder + "/odbc/odbc.ini", std::ios::trunc)
      << "[KorvaneDemo]\nDriver=SQLite3\nDescription=Korvane demo orders\nDatabase=" << database << "\nStepAPI=1\n";
  // The data source is the machine's as the driver manager sees it with
  // these files, for this process and for a server started with them.
  setenv("ODBCSYSINI", (folder + "/odbc").c_str(), 1);
  setenv("ODBCINI", (folder + "/odbc/odbc.ini").c_str(), 1);
  std::ofstream(folder + "/korvane.env", std::ios::trunc)
      << "export ODBCSYSINI=" << folder << "/odbc\nexport ODBCINI=" << folder << "/odbc/odbc.ini\n";

  if (!korserver::WriteSettingText("Temp File Download Directory", folder + "/tmp/")) {
    std::fprintf(stderr, "korweb: cannot write the world data server's settings\n");
    return 1;
  }
  if (keep) {
    std::printf("korworld: keeping the orders world in %s (korworld orders --force %s writes it anew)\n", folder.c_str(),
                folder.c_str());
    return 0;
  }

  KcWorldAccessFile access;
  access.SetStorageType(STORAGE_FILE);
  access.SetMaxAnonymousConnections(4);
  access.SetMaxNamedUserConnections(8);
  auto* settings = new KcDataSourceInfo();
  settings->SetConnName("Demo");
  settings->SetName("KorvaneDemo");
  settings->SetSystem(false);
  settings->SetAnonymousAccess(true);
  if (KcDsInfo* description = DescribeRegisteredDataSource("KorvaneDemo", false)) settings->SetDsInfo(description);
  access.AddDataSourceInfo(settings);
  access.SetResourceConnName("Demo");
  CString error;
  if (!access.WriteFile((world + "/demo.kwa").c_str(), &error)) {
    std::fprintf(stderr, "korworld: demo.kwa: %s\n", error.GetString());
    return 1;
  }
  auto* params = new KcQueryParamResList();
  params->AddTail(new KcQueryParamRes("Customer", "VARCHAR", true, "Ann"));
  if (!WriteQuery(world + "/Orders.qry", "Orders", "SELECT OrderId, Customer, Amount, X, Y FROM Orders", nullptr) ||
      !WriteQuery(world + "/OrdersByCustomer.qry", "OrdersByCustomer",
                  "SELECT OrderId, Amount FROM Orders WHERE Customer = :Customer", params) ||
      !WriteQuery(world + "/FirstOrders.qry", kScene1.queryName, kScene1.select, nullptr) ||
      !WriteQuery(world + "/CustomerTotals.qry", kCustomers.queryName, kCustomers.select, nullptr))
    return 1;
  std::ofstream(world + "/logo.png", std::ios::binary).write(reinterpret_cast<const char*>(kPixel), sizeof kPixel);
  if (!WriteScene(world + "/Scene1.scn", kScene1) || !WriteScene(world + "/Customers.scn", kCustomers) ||
      !WriteGlobals(world + "/demo.gbl"))
    return 1;

  // The published world holds the globals only: the viewer fetches its
  // scenes, images and query results from the web server.
  KcCompoundFile published((folder + "/worlds/w/demo.kor").c_str());
  bool ok = published.OpenForWrite() && published.WriteHeader("RIRIRAVI", 0x0200);
  for (const char* name : {"demo.gbl"}) {
    const std::string bytes = ReadAll(world + "/" + name);
    ok = ok && published.WriteStream(name, CString(bytes.data(), static_cast<int>(bytes.size())));
  }
  if (!ok || !published.Close()) {
    std::fprintf(stderr, "korworld: cannot write demo.kor\n");
    return 1;
  }
  std::printf("korworld: the orders world in %s (worlds folder %s/worlds; source %s/korvane.env first)\n", folder.c_str(),
              folder.c_str(), folder.c_str());
  return 0;
}

int AllowStatements(const std::vector<std::string>& words) {
  const std::string& worldFile = words[1];
  if (!std::filesystem::is_regular_file(worldFile)) {
    std::fprintf(stderr, "korworld: %s is no world file\n", worldFile.c_str());
    return 1;
  }
  // KorServer and the web server key the world by its real path.
  const std::string realPath = std::filesystem::canonical(worldFile).string();
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kClientStatementsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS ||
      RegSetValueExA(key, realPath.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>("all"), 4) != ERROR_SUCCESS) {
    if (key) RegCloseKey(key);
    std::fprintf(stderr, "korworld: cannot open the world to client statements\n");
    return 1;
  }
  RegCloseKey(key);
  std::string reason;
  const korweb::KcStatementAllowances allowances;
  if (!allowances.Allow(realPath, std::vector<std::string>(words.begin() + 2, words.end()), reason)) {
    std::fprintf(stderr, "korworld: %s\n", reason.c_str());
    return 1;
  }
  return 0;
}

// The parts of a world's folder as the repository keeps them: scenes,
// queries, stock images (".img", named in lower case) and libraries by
// their names without the type; the access file apart. Other files (the
// globals live in the world file; a picture file is no stock image) are
// left out, each with a line.
int Publish(const std::string& worldFileText, const std::string& dsn, long connections) {
  namespace fs = std::filesystem;
  std::error_code failed;
  const fs::path worldFile = fs::canonical(worldFileText, failed);
  if (failed || !fs::is_regular_file(worldFile) || worldFile.extension() != ".kor") {
    std::fprintf(stderr, "korworld: %s is no world file (.kor)\n", worldFileText.c_str());
    return 1;
  }
  const std::string name = worldFile.stem().string();
  const fs::path folder = worldFile.parent_path() / name;
  const fs::path accessPath = folder / (name + ".kwa");
  KcWorldAccessFile access;
  CString error;
  if (!access.ReadFile(accessPath.string().c_str(), &error)) {
    std::fprintf(stderr, "korworld: %s: %s\n", accessPath.c_str(), error.GetString());
    return 1;
  }
  // The parts come from the repository; each data source is described as
  // this machine's driver manager has it now (the group's own).
  access.SetStorageType(STORAGE_DATABASE);
  if (connections > 0) {
    access.SetMaxAnonymousConnections(connections);
    access.SetMaxNamedUserConnections(connections);
  }
  if (KcDataSourceInfoDLP* sources = access.GetDataSourceInfoList())
    for (POSITION position = sources->GetHeadPosition(); position != nullptr;) {
      KcDataSourceInfo* source = sources->GetNext(position);
      if (KcDsInfo* description = DescribeRegisteredDataSource(source->GetName(), source->GetSystem()))
        source->SetDsInfo(description);
    }
  const fs::path stored = fs::temp_directory_path() / ("korworld-" + std::to_string(getpid()) + ".kwa");
  if (!access.WriteFile(stored.string().c_str(), &error)) {
    std::fprintf(stderr, "korworld: %s: %s\n", stored.c_str(), error.GetString());
    return 1;
  }
  struct Parts {
    std::vector<std::pair<std::string, fs::path>> scenes, queries, images, libraries;
  } parts;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string type = entry.path().extension().string();
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string stem = entry.path().stem().string();
    if (type == ".scn") parts.scenes.emplace_back(stem, entry.path());
    else if (type == ".qry") parts.queries.emplace_back(stem, entry.path());
    else if (type == ".img") parts.images.emplace_back(CString(stem.c_str()).MakeLower().GetString(), entry.path());
    else if (type == ".xfl") parts.libraries.emplace_back(stem, entry.path());
    else if (type != ".kwa" && type != ".gbl")
      std::printf("korworld: %s left out (a repository keeps scenes, queries, .img stock images and libraries)\n",
                  entry.path().filename().c_str());
  }

  KcOdbcDatabase database;
  try {
    const CString connect = "DSN=" + QuoteConnectStringValue(dsn.c_str()) + ";";
    if (database.CustomOpenEx(connect, CDatabase::noOdbcDialog) != SQL_SUCCESS && !database.IsOpen()) {
      std::fprintf(stderr, "korworld: the data source %s cannot be opened\n", dsn.c_str());
      fs::remove(stored, failed);
      return 1;
    }
  } catch (CDBException* e) {
    std::fprintf(stderr, "korworld: %s\n", e->m_strError.GetString());
    e->Delete();
    fs::remove(stored, failed);
    return 1;
  }
  KcSchemaMgr schema(static_cast<CDatabase*>(&database));
  KeDBMSType type = GENERIC;
  bool ok = schema.GetDbmsType(type) && schema.WasSchemaLoaded(type);
  if (!ok) KcSchemaMgr::GetLoadSchemaErrorMsg(error);
  for (KeKorTable table : {RIRIRAVIS2, KORSCENES2, KORQUERIES2, KORCONTENT2, KORLIBRARIES2, KORLIBREFS2})
    ok = ok && (schema.IsTableInstalled(table) || schema.CreateTable(table, &error));
  const CString world = name.c_str();
  const bool exists = ok && schema.PublishedWorldExists(world);
  if (exists) ok = schema.DeleteWorldReferences(world, &error);
  const auto store = [&](const std::vector<std::pair<std::string, fs::path>>& items, auto insert) {
    for (const auto& [item, path] : items) {
      if (!ok) return;
      auto* blob = new KcBlob(path.string().c_str(), false);
      ok = insert(CString(item.c_str()), blob);
      blob->Release();
    }
  };
  store(parts.scenes, [&](const CString& item, KcBlob* blob) { return schema.InsertScene(world, item, blob, &error); });
  store(parts.queries, [&](const CString& item, KcBlob* blob) { return schema.InsertQuery(world, item, blob, &error); });
  store(parts.images, [&](const CString& item, KcBlob* blob) { return schema.InsertImage(world, item, blob, &error); });
  store(parts.libraries, [&](const CString& item, KcBlob* blob) {
    const CString version = "1";
    return (schema.LibraryExists(item) || schema.InsertLibrary(item, blob, &version, &error)) &&
           schema.InsertLibraryReference(item, world, &error);
  });
  // The world's record last: a server that sees it finds its parts.
  if (ok) {
    auto* accessBlob = new KcBlob(stored.string().c_str(), false);
    auto* worldBlob = new KcBlob(worldFile.string().c_str(), false);
    ok = exists ? schema.UpdatePublishedWorld(world, nullptr, nullptr, nullptr, accessBlob, worldBlob, &error)
                : schema.InsertPublishedWorld(world, nullptr, nullptr, nullptr, accessBlob, worldBlob, &error);
    accessBlob->Release();
    worldBlob->Release();
  }
  fs::remove(stored, failed);
  if (!ok) {
    std::fprintf(stderr, "korworld: %s cannot be published: %s\n", name.c_str(),
                 error.IsEmpty() ? "the repository refused it" : error.GetString());
    return 1;
  }
  std::printf("korworld: %s published into %s (%zu scenes, %zu queries, %zu images, %zu libraries)\n", name.c_str(),
              dsn.c_str(), parts.scenes.size(), parts.queries.size(), parts.images.size(), parts.libraries.size());
  return 0;
}

struct Reply {
  long status = 0;
  CURLcode code = CURLE_OK;
  std::string headers, body;
  std::string Header(const char* name) const {
    const std::string wanted = std::string(name) + ": ";
    size_t at = 0;
    while ((at = headers.find('\n', at)) != std::string::npos) {
      ++at;
      if (strncasecmp(headers.c_str() + at, wanted.c_str(), wanted.size()) == 0) {
        const size_t end = headers.find('\r', at);
        return headers.substr(at + wanted.size(), end - at - wanted.size());
      }
    }
    return std::string();
  }
  // The server went away: no answer, a balancer that found no server
  // answering (502, 504), or a session the server does not know (401).
  bool Lost() const { return code != CURLE_OK || status == 401 || status == 502 || status == 504; }
};

size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// One request, a 503 asked again after its Retry-After (at most 10 s, 14
// times); a POST when `form` is given.
Reply Send(const std::string& url, const std::string* form = nullptr) {
  for (int busy = 0;; ++busy) {
    Reply reply;
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Encode: binary/WIN32");
    if (form) headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
    if (form) {
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form->data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form->size()));
    }
    reply.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (reply.code != CURLE_OK) std::fprintf(stderr, "korworld: %s\n", curl_easy_strerror(reply.code));
    if (reply.status != 503 || busy >= 14) return reply;
    const int wait = std::clamp(std::atoi(reply.Header("Retry-After").c_str()), 1, 10);
    std::this_thread::sleep_for(std::chrono::seconds(wait));
  }
}

std::string Shown(const Reply& reply) {
  std::string text = std::to_string(reply.status) + ", " + std::to_string(reply.body.size()) + " bytes";
  if (reply.status >= 400 && !reply.body.empty()) text += ": " + reply.body.substr(0, 200);
  return text;
}

std::string Encoded(const std::string& text) {
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  std::string result = escaped ? escaped : "";
  curl_free(escaped);
  return result;
}

// The rows of a packet's bytes (read through a file of their own); false
// when they are no packet. `last` tells the packet that ends the result.
bool PacketRows(const std::string& bytes, std::vector<std::string>& firstValues, bool& last) {
  const std::string path = std::filesystem::temp_directory_path() / ("korworld-" + std::to_string(getpid()) + ".pkt");
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  auto* rows = new KcRowDLP;
  KcDataPacket packet(rows);
  CString error;
  const bool read = packet.ReadFile(path.c_str(), nullptr, &error);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  if (read) {
    last = packet.IsLastPacket();
    for (POSITION position = rows->GetHeadPosition(); position != nullptr;) {
      CString value;
      rows->GetNext(position)->GetColumnValue(0, value);
      firstValues.emplace_back(value.GetString(), static_cast<size_t>(value.GetLength()));
    }
  } else {
    std::fprintf(stderr, "korworld: a packet cannot be read: %s\n", error.GetString());
  }
  while (!rows->IsEmpty()) rows->RemoveHead()->Release();
  delete rows;
  return read;
}

struct FetchOptions {
  std::string sceneName = "Scene1";
  std::string queryName = "Orders";
  std::string userName;  // "" for an anonymous walk
  std::string password;
  std::string rowsFile;
};

// The walk's session: made by the scene's anonymous request or a log-in.
class Walk {
 public:
  Walk(std::string base, std::string world, const FetchOptions& options)
      : m_base(std::move(base)), m_world(std::move(world)), m_options(options) {}

  // Logs in (with a user) or fetches the first scene; the reply.
  Reply Begin() {
    if (!m_options.userName.empty()) {
      const std::string form = "UserName=" + Encoded(m_options.userName) + "&Password=" + Encoded(m_options.password);
      Reply login = Send(m_base + "Login&WorldName=" + Encoded(m_world), &form);
      m_session = login.status == 200 ? login.Header("Korvane-SessionId") : std::string();
      if (m_session.empty()) m_session = "-1";
      return login;
    }
    Reply scene = Send(m_base + "Scene&WorldName=" + Encoded(m_world) + "&SceneName=" + Encoded(m_options.sceneName) +
                        "&SessionId=-1&Version=4.0");
    m_session = scene.Header("Korvane-SessionId");
    if (m_session.empty()) m_session = "-1";
    return scene;
  }
  const std::string& Session() const { return m_session; }
  void Take(const Reply& reply) {
    const std::string session = reply.Header("Korvane-SessionId");
    if (!session.empty()) m_session = session;
  }
  // After the server went away: a log-in again, or no session at all.
  bool Resume() {
    if (m_options.userName.empty()) {
      m_session = "-1";
      return true;
    }
    const Reply login = Begin();
    std::printf("log-in again: %s\n", Shown(login).c_str());
    return login.status == 200;
  }

 private:
  std::string m_base, m_world;
  const FetchOptions& m_options;
  std::string m_session = "-1";
};

int Fetch(const std::vector<std::string>& words, const FetchOptions& options) {
  std::string folder = words[1];
  if (folder.back() != '/') folder += '/';
  const std::string base = folder + "kserver?ReqType=";
  const std::string& world = words[2];
  const Reply probe = Send(folder + "kserver.dll?");
  if (probe.code != CURLE_OK) return 1;
  std::printf("version probe: %s, major version %s\n", Shown(probe).c_str(),
              probe.Header("KorvaneServerMajorVersion").c_str());
  Walk walk(base, world, options);
  const Reply first = walk.Begin();
  if (first.code != CURLE_OK) return 1;
  std::printf("%s: %s%s\n", options.userName.empty() ? options.sceneName.c_str() : "log-in", Shown(first).c_str(),
              walk.Session() == "-1" ? "" : ", a session");
  const bool began = first.status == 200;

  // The query, opened again after the server went away, each row kept once.
  static constexpr int kRestartWaits[] = {1, 2, 4, 8, 8};
  std::vector<std::string> values;
  size_t packets = 0, bytes = 0;
  int restarts = 0;
  bool ended = false;
  for (;;) {
    const Reply query = Send(base + "Query&WorldName=" + Encoded(world) + "&QueryName=" + Encoded(options.queryName) +
                             "&SessionId=" + walk.Session() + "&Encoding=utf8u");
    walk.Take(query);
    const std::string requestId = query.Header("Korvane-RequestId");
    std::printf("%s: %s, request %s\n", options.queryName.c_str(), Shown(query).c_str(),
                requestId.empty() ? "none" : requestId.c_str());
    bool lost = query.Lost();
    size_t skip = values.size();
    while (!lost && query.status == 200 && !requestId.empty()) {
      const Reply packet = Send(base + "NextPacket&RequestId=" + requestId + "&SessionId=" + walk.Session());
      if (packet.status == 202) continue;
      if (packet.Lost()) {
        lost = true;
        break;
      }
      if (packet.status != 200) {
        std::printf("NextPacket: %s\n", Shown(packet).c_str());
        break;
      }
      if (packet.Header("Korvane-RequestId").find("EOF") != std::string::npos) {
        ended = true;
        break;
      }
      std::vector<std::string> rows;
      bool last = false;
      if (!PacketRows(packet.body, rows, last)) break;
      ++packets;
      bytes += packet.body.size();
      // After a restart the rows read before come again first.
      const size_t dropped = std::min(skip, rows.size());
      skip -= dropped;
      values.insert(values.end(), rows.begin() + static_cast<std::ptrdiff_t>(dropped), rows.end());
      if (last) {
        ended = true;
        break;
      }
    }
    if (!lost || restarts >= static_cast<int>(std::size(kRestartWaits))) break;
    std::printf("the server went away after %zu rows: asking again in %d s\n", values.size(), kRestartWaits[restarts]);
    std::this_thread::sleep_for(std::chrono::seconds(kRestartWaits[restarts++]));
    if (!walk.Resume()) break;
  }
  std::printf("packets: %zu, %zu bytes, rows: %zu%s%s\n", packets, bytes, values.size(), ended ? ", to the end" : "",
              restarts ? (", " + std::to_string(restarts) + " restart" + (restarts == 1 ? "" : "s")).c_str() : "");
  if (!options.rowsFile.empty()) {
    std::ofstream out(options.rowsFile, std::ios::trunc);
    for (const std::string& value : values) out << value << "\n";
    if (!out) {
      std::fprintf(stderr, "korworld: cannot write %s\n", options.rowsFile.c_str());
      return 1;
    }
  }
  const Reply keepAlive = Send(base + "KeepAlive&SessionId=" + walk.Session());
  const Reply logoff = Send(base + "Logoff&SessionId=" + walk.Session());
  std::printf("KeepAlive: %s; Logoff: %s\n", Shown(keepAlive).c_str(), Shown(logoff).c_str());
  // The walk holds when the scene came (or the log-in passed), the query's
  // packets came to their end, and the session's keep-alive and log-off
  // were answered (an anonymous session ends with the query's last packet:
  // its token then has nothing left to keep or end).
  return began && ended && keepAlive.status == 200 && logoff.status == 200 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  FetchOptions fetch;
  bool force = false;
  long connections = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc)
      fetch.sceneName = argv[++i];
    else if (std::strcmp(argv[i], "--query") == 0 && i + 1 < argc)
      fetch.queryName = argv[++i];
    else if (std::strcmp(argv[i], "--user") == 0 && i + 1 < argc)
      fetch.userName = argv[++i];
    else if (std::strcmp(argv[i], "--rows") == 0 && i + 1 < argc)
      fetch.rowsFile = argv[++i];
    else if (std::strcmp(argv[i], "--connections") == 0 && i + 1 < argc && std::atol(argv[i + 1]) > 0)
      connections = std::atol(argv[++i]);
    else if (std::strcmp(argv[i], "--force") == 0)
      force = true;
    else
      words.emplace_back(argv[i]);
  }
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) return Usage(true);
  if (words.empty()) return Usage();
  if (words[0] == "orders" && words.size() == 2) return Orders(words[1], force);
  if (words[0] == "allow-statements" && words.size() >= 3) return AllowStatements(words);
  if (words[0] == "publish" && words.size() == 3) return Publish(words[1], words[2], connections);
  if (words[0] == "fetch" && words.size() == 3) {
    if (!fetch.userName.empty()) {
      if (isatty(STDIN_FILENO)) std::fprintf(stderr, "Password for %s: ", fetch.userName.c_str());
      std::getline(std::cin, fetch.password);
      if (!fetch.password.empty() && fetch.password.back() == '\r') fetch.password.pop_back();
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const int result = Fetch(words, fetch);
    curl_global_cleanup();
    return result;
  }
  return Usage();
}
