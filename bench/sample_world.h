// korworld's orders world for the benchmarks that drive the world data
// server: made in a folder of the run's own (KorServer registered in a
// KORVANE_HOME there), with a table of 1,000,000 orders (an integer key, a
// text and three reals) in its SQLite database and the stored query
// "Million" over it; served by KorServer in this process behind korweb on a
// loopback port, its packets cut at a number of rows.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/dblink/query_res.h"
#include "korserver/server_settings.h"
#include "korweb/dispatcher.h"
#include "korweb/korserver_gateway.h"
#include "korweb/server.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/ole/com.h"

namespace korvane::bench {

class SampleWorld {
 public:
  static constexpr int kMillion = 1000000;
  static constexpr const char* kMillionSelect = "SELECT OrderId, Customer, Amount, X, Y FROM Million";

  // The sample in a new folder named after the run; error() says what failed.
  explicit SampleWorld(const std::string& name) {
    m_folder = std::filesystem::temp_directory_path() / (name + "." + std::to_string(getpid()));
    std::filesystem::create_directories(m_folder / "home");
    std::filesystem::create_directories(m_folder / "run");
    setenv("KORVANE_HOME", (m_folder / "home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_folder / "run").c_str(), 1);
    const std::string bin = std::string(KORVANE_BINARY_DIR) + "/bin/";
    m_demo = (m_folder / "demo").string();
    if (std::system((bin + "korreg register " + bin + "libkorserver.so >/dev/null").c_str()) != 0 ||
        std::system((bin + "korworld orders " + m_demo + " >/dev/null").c_str()) != 0) {
      m_error = "korreg or korworld failed";
      return;
    }
    setenv("ODBCSYSINI", (m_demo + "/odbc").c_str(), 1);
    setenv("ODBCINI", (m_demo + "/odbc/odbc.ini").c_str(), 1);
    if (!AddMillionRows() || !WriteQuery("Million", "Demo", kMillionSelect)) {
      m_error = "cannot add the million rows";
      return;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    m_worlds.Open(m_demo + "/worlds");
  }
  ~SampleWorld() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  SampleWorld(const SampleWorld&) = delete;
  SampleWorld& operator=(const SampleWorld&) = delete;

  const std::string& Error() const { return m_error; }
  // The sample's folder (data/, odbc/, worlds/), the folder of the world
  // "demo" (its access file demo.kwa, queries and scene), its database.
  const std::string& Folder() const { return m_demo; }
  std::string WorldFolder() const { return m_demo + "/worlds/w/demo"; }
  std::string WorldsFolder() const { return m_demo + "/worlds/w"; }
  std::string Database() const { return m_demo + "/data/demo.sqlite"; }
  const std::string& Origin() const { return m_origin; }
  korweb::KcKorServerGateway& Gateway() { return *m_gateway; }

  // A stored query of the world.
  bool WriteQuery(const std::string& name, const std::string& connection, const std::string& select) const {
    auto* query = new KcQueryRes(name.c_str(), connection.c_str(), nullptr, select.c_str(), nullptr, nullptr, false,
                                 -1, "");
    CString text;
    const bool written = query->WriteFile((WorldFolder() + "/" + name + ".qry").c_str(), &text);
    query->Release();
    return written;
  }

  // A new world server that cuts its packets at `rows` (the setting is read
  // when a server is made), with its dispatcher and web server.
  bool Start(uint32_t rows) {
    Stop();
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, korserver::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return false;
    RegSetValueExA(key, "Data Packet Row Limit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&rows), sizeof rows);
    RegCloseKey(key);
    m_gateway = std::make_unique<korweb::KcKorServerGateway>();
    if (FAILED(m_gateway->Create())) return false;
    m_dispatcher = std::make_unique<korweb::KcKorwebDispatcher>(*m_gateway, m_worlds, nullptr);
    m_http = std::make_unique<korweb::KcKorwebServer>(*m_dispatcher);
    m_http->SetLog([](const std::string&) {});
    std::string reason;
    if (!m_http->Start(korweb::KcServerEndpoint(), reason)) return false;
    m_origin = "http://127.0.0.1:" + std::to_string(m_http->Port());
    return true;
  }
  void Stop() {
    if (m_http) m_http->Stop();
    m_http.reset();
    if (m_dispatcher) m_dispatcher->EndAllSessions();
    m_dispatcher.reset();
    if (m_gateway) m_gateway->ShutDown();
    m_gateway.reset();
  }

 private:
  bool AddMillionRows() const {
    sqlite3* db = nullptr;
    if (sqlite3_open(Database().c_str(), &db) != SQLITE_OK) return false;
    const bool ok =
        sqlite3_exec(db,
                     "CREATE TABLE Million (OrderId INTEGER PRIMARY KEY, Customer TEXT, Amount REAL, X REAL, Y REAL);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                     "INSERT INTO Million SELECT i, 'Customer ' || (i % 8), (i * 37 % 10000) / 100.0, i % 100, "
                     "i / 100 FROM n;",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
  }

  std::filesystem::path m_folder;
  std::string m_demo;
  std::string m_error;
  korweb::KcWorldsFolder m_worlds;
  std::unique_ptr<korweb::KcKorServerGateway> m_gateway;
  std::unique_ptr<korweb::KcKorwebDispatcher> m_dispatcher;
  std::unique_ptr<korweb::KcKorwebServer> m_http;
  std::string m_origin;
};

}  // namespace korvane::bench
