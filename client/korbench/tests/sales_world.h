// A designer's drill-down world, made the way a person makes it in the
// studio: an SQLite file of 240 sales rows (four regions, twelve months),
// its data source Sales in an odbc.ini of the folder's own, the queries
// RegionTotals and RegionMonths (the second asks for :region_id), then in
// korbench, headless, through its windows alone: a column chart of the
// regions' totals on Scene1 by the graph wizard, a drill-down from its bar
// to a new scene RegionDetail passing name and region_id, and on
// RegionDetail a column chart of the region's months, saved. Shared by the
// studio's tests and korscope's, which publish it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/tests/program_output.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace korvane::test {

class SalesWorld {
 public:
  // The world's files go into `folder`; `bin` holds korproj and korbench.
  SalesWorld(std::string folder, std::string bin) : m_folder(std::move(folder)), m_bin(std::move(bin)) {}

  const std::string& Folder() const { return m_folder; }
  std::string Database() const { return m_folder + "/sales.db"; }
  std::string Project() const { return m_folder + "/w/Sales.kpx"; }
  // What the programs that reach the data source need before them: its
  // ODBC files, and a settings home and temporary folder of the folder's.
  std::string Environment() const {
    return "env -u DISPLAY ODBCSYSINI=" + m_folder + " ODBCINI=" + m_folder + "/odbc.ini KORVANE_HOME=" + m_folder +
           "/home TMP=" + m_folder + "/home/tmp ";
  }

  // The database and its data source; false when sqlite3 failed.
  bool MakeDatabase() const {
    std::filesystem::create_directories(m_folder + "/home/tmp");
    std::ofstream(m_folder + "/make.sql")
        << "CREATE TABLE regions(region_id integer primary key, name text);\n"
           "INSERT INTO regions VALUES(1, 'North'), (2, 'East'), (3, 'South'), (4, 'West');\n"
           "CREATE TABLE sales(id integer primary key, region_id integer, month integer, amount real);\n"
           "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 239)\n"
           "INSERT INTO sales SELECT i + 1, i % 4 + 1, (i / 4) % 12 + 1, 100 + (i * 37) % 250 FROM k;\n";
    const std::string driver = InstalledOdbcDriverFile("libsqlite3odbc.so");
    std::ofstream(m_folder + "/odbcinst.ini") << "[SQLite3]\nDriver=" << driver << "\n";
    std::ofstream(m_folder + "/odbc.ini") << "[ODBC Data Sources]\nSales=SQLite3\n\n[Sales]\nDriver=SQLite3\nDatabase="
                                          << Database() << "\n";
    return RunProgram("sqlite3 " + Database() + " < " + m_folder + "/make.sql").status == 0;
  }

  // The world with its two queries and nothing drawn; false when korproj
  // failed.
  bool MakeQueries() const {
    std::ofstream(m_folder + "/queries.txt")
        << "insert-query RegionTotals Sales Sales \"SELECT r.region_id AS region_id, r.name AS name, SUM(s.amount) "
           "AS total FROM regions r JOIN sales s ON s.region_id = r.region_id GROUP BY r.region_id, r.name ORDER BY "
           "r.name\"\n"
           "insert-query RegionMonths Sales Sales \"SELECT month, SUM(amount) AS total FROM sales WHERE region_id = "
           ":region_id GROUP BY month ORDER BY month\"\n"
           "save "
        << Project() << "\n";
    return RunProgram(Environment() + m_bin + "/korproj script " + m_folder + "/queries.txt").status == 0;
  }

  // The studio's lines that chart a query's total by a category in the
  // scene shown (the graph wizard's column chart; the wizard keeps the
  // value column chosen last, so `chooseTotal` is only for the first).
  static std::string ColumnChart(const std::string& query, const std::string& category, bool chooseTotal) {
    return "command 47066\n"
           "select dialog/#7210 ColumnChart\n"
           "click dialog/#12324 5 5\n"
           "select dialog/#7209 " + query + "\n"
           "click dialog/#12324 5 5\n" +
           (chooseTotal ? "select dialog/#7149 total\nclick dialog/#7186 5 5\n" : "") +
           "click dialog/#12324 5 5\n"
           "select dialog/#7054 " + category + "\n"
           "click dialog/#12325 5 5\n"
           "wait-idle\n";
  }
  static std::string OpenScene(const std::string& scene) {
    return "select bar:World/#17133 Sales.kpx>Scenes>" + scene + "\nkey bar:World/#17133 Return\nwait-idle\n";
  }
  // The drill-down wizard on the element of the template shown: the scene
  // (a new one takes Yes to the question) that receives the fields.
  static std::string Drilldown(const std::string& element, const std::string& scene,
                               const std::vector<std::string>& fields, bool newScene = true) {
    std::string lines = "select view " + element + "\ncommand 47504\nclick dialog/#12324 5 5\ntype dialog/#8297 " +
                        scene + "\nclick dialog/#12324 5 5\n" + (newScene ? "click dialog/#6 5 5\n" : "");
    for (const std::string& field : fields) lines += "select dialog/#8294 " + field + "\nclick dialog/#8295 5 5\n";
    return lines + "click dialog/#12324 5 5\nclick dialog/#12325 5 5\nwait-idle\n";
  }
  // The whole design: the chart of the regions, the drill-down from its
  // bar to RegionDetail, the chart of the months there, saved.
  static std::string DesignScript() {
    return OpenScene("Scene1") + ColumnChart("RegionTotals", "name", true) +
           Drilldown("Column1", "RegionDetail", {"name", "region_id"}) + OpenScene("RegionDetail") +
           ColumnChart("RegionMonths", "month", false) + "command 57603\n";
  }

  // korbench headless on the script over the world; its output (standard
  // error into `errors`).
  ProgramOutput RunStudio(const std::string& script, const std::string& name) const {
    const std::string path = m_folder + "/" + name + ".txt";
    std::ofstream(path) << script;
    return RunShellCommand(Environment() + m_bin + "/korbench --headless --size 1000x800 --script " + path + " " +
                           Project() + " 2>" + m_folder + "/" + name + ".err");
  }

  // Database, queries and design; false when a step failed.
  bool Make() const {
    return MakeDatabase() && MakeQueries() && RunStudio(DesignScript(), "design").status == 0;
  }

  // sqlite3's answer to a statement on the database.
  std::string Sql(const std::string& statement) const {
    return RunProgram("sqlite3 " + Database() + " \"" + statement + "\"").text;
  }

 private:
  std::string m_folder;
  std::string m_bin;
};

}  // namespace korvane::test
