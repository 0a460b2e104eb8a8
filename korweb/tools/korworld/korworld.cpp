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
//   korworld fetch FOLDER_URL WORLD [--scene NAME] [--query NAME]
//       Logs in anonymously by fetching a scene (Scene1 without --scene),
//       runs a query packet by packet up to the one that says it is the
//       last (or to the end the server answers), keeps the session alive
//       and logs off, printing each reply; it fails unless the scene came,
//       the query ran to its end and the session was made and ended.
//
// Exit status 0 on success, 1 when the operation failed, 2 for a bad command line.
#include <curl/curl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "axl/world/world_res.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/query_res.h"
#include "common/dblink/world_access_file.h"
#include "datapak/compound_file.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"
#include "platform/afx/archive.h"
#include "platform/afx/mem_file.h"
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
      "       korworld fetch FOLDER_URL WORLD [--scene NAME] [--query NAME]\n"
      "  orders: the orders world, its SQLite database and data source in DIR (kept when\n"
      "          there; --force writes it anew)\n"
      "  allow-statements: statements that clients may run on the world through korweb\n"
      "  fetch: a walk of a served world (a scene, a query's packets to the end, log-off)\n",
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

struct Reply {
  long status = 0;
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
};

size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

bool Send(const std::string& url, Reply& reply) {
  CURL* curl = curl_easy_init();
  curl_slist* headers = curl_slist_append(nullptr, "Encode: binary/WIN32");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Collect);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (code != CURLE_OK) std::fprintf(stderr, "korworld: %s\n", curl_easy_strerror(code));
  return code == CURLE_OK;
}

std::string Shown(const Reply& reply) {
  std::string text = std::to_string(reply.status) + ", " + std::to_string(reply.body.size()) + " bytes";
  if (reply.status >= 400 && !reply.body.empty()) text += ": " + reply.body.substr(0, 200);
  return text;
}

// Whether a packet's bytes say that no packet follows it (as the viewer
// reads them); false for bytes that are no packet.
bool IsLastPacket(std::string& bytes) {
  KcRowDLP rows;
  KcDataPacket packet(&rows);
  try {
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    packet.Serialize(ar);
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return packet.IsLastPacket();
}

int Fetch(const std::vector<std::string>& words, const std::string& sceneName, const std::string& queryName) {
  std::string folder = words[1];
  if (folder.back() != '/') folder += '/';
  const std::string base = folder + "kserver?ReqType=";
  const std::string& world = words[2];
  Reply probe;
  if (!Send(folder + "kserver.dll?", probe)) return 1;
  std::printf("version probe: %s, major version %s\n", Shown(probe).c_str(),
              probe.Header("KorvaneServerMajorVersion").c_str());
  Reply scene;
  if (!Send(base + "Scene&WorldName=" + world + "&SceneName=" + sceneName + "&SessionId=-1&Version=4.0", scene))
    return 1;
  std::string session = scene.Header("Korvane-SessionId");
  std::printf("%s: %s%s\n", sceneName.c_str(), Shown(scene).c_str(), session.empty() ? "" : ", a session");
  if (session.empty()) session = "-1";
  Reply query;
  if (!Send(base + "Query&WorldName=" + world + "&QueryName=" + queryName + "&SessionId=" + session +
                "&Encoding=utf8u",
            query))
    return 1;
  const std::string requestId = query.Header("Korvane-RequestId");
  if (session == "-1" && !query.Header("Korvane-SessionId").empty()) session = query.Header("Korvane-SessionId");
  std::printf("%s: %s, request %s\n", queryName.c_str(), Shown(query).c_str(),
              requestId.empty() ? "none" : requestId.c_str());
  bool ended = false;
  if (query.status == 200 && !requestId.empty()) {
    size_t packets = 0, bytes = 0;
    while (true) {
      Reply packet;
      if (!Send(base + "NextPacket&RequestId=" + requestId + "&SessionId=" + session, packet)) return 1;
      if (packet.status == 202) continue;
      if (packet.status != 200) {
        std::printf("NextPacket: %s\n", Shown(packet).c_str());
        break;
      }
      if (packet.Header("Korvane-RequestId").find("EOF") != std::string::npos) {
        ended = true;
        break;
      }
      ++packets;
      bytes += packet.body.size();
      // The server's session of an anonymous query ends with its last
      // packet: nothing is asked after it.
      if (IsLastPacket(packet.body)) {
        ended = true;
        break;
      }
    }
    std::printf("packets: %zu, %zu bytes%s\n", packets, bytes, ended ? ", to the end" : "");
  }
  Reply keepAlive, logoff;
  if (!Send(base + "KeepAlive&SessionId=" + session, keepAlive) || !Send(base + "Logoff&SessionId=" + session, logoff))
    return 1;
  std::printf("KeepAlive: %s; Logoff: %s\n", Shown(keepAlive).c_str(), Shown(logoff).c_str());
  // The walk holds when the scene came, the query's packets came to their
  // end, and the session's keep-alive and log-off were answered (an
  // anonymous session ends with the query's last packet: its token then
  // has nothing left to keep or end).
  return scene.status == 200 && ended && keepAlive.status == 200 && logoff.status == 200 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  std::string queryName = "Orders";
  std::string sceneName = "Scene1";
  bool force = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--query") == 0 && i + 1 < argc)
      queryName = argv[++i];
    else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc)
      sceneName = argv[++i];
    else if (std::strcmp(argv[i], "--force") == 0)
      force = true;
    else
      words.emplace_back(argv[i]);
  }
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) return Usage(true);
  if (words.empty()) return Usage();
  if (words[0] == "orders" && words.size() == 2) return Orders(words[1], force);
  if (words[0] == "allow-statements" && words.size() >= 3) return AllowStatements(words);
  if (words[0] == "fetch" && words.size() == 3) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const int result = Fetch(words, sceneName, queryName);
    curl_global_cleanup();
    return result;
  }
  return Usage();
}
