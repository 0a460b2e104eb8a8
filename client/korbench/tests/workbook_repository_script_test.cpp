// Workbooks saved into and reopened from a repository database through the
// studio's own dialogs, over SQLite and over a PostgreSQL cluster of the
// test's own, driven by korbench --script: Save Workbook As with the
// database connected offers its repository; a name the repository refuses
// is told and nothing is written; the saved workbook is the workbook
// list's "DB1" entry, and after a restart that entry (57624) connects and
// reopens it with every table, column and relation of the original.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/studio_script_test.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kBin = KORVANE_OUTPUT_DIR;

std::string Shell(const std::string& command) { return korvane::test::RunProgram("(" + command + ")").text; }

enum class Repository { SQLite, PostgreSQL };

class WorkbookRepositoryScript : public korvane::test::StudioScriptTest,
                                 public ::testing::WithParamInterface<Repository> {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    ownOdbcConfiguration = true;
    std::string source;
    if (GetParam() == Repository::SQLite) {
      const std::string driver = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
      std::ofstream(folder + "/odbcinst.ini") << "[SQLite3]\nDriver=" << driver << "\n";
      source = "[KvRepo]\nDriver=" + driver + "\nDatabase=" + folder + "/repo.db\n";
      Shell("sqlite3 " + folder + "/repo.db 'CREATE TABLE orders(id integer primary key)'");
    } else {
      postgres = std::make_unique<korvane::test::PostgresServer>();
      ASSERT_TRUE(postgres->Start()) << postgres->Error();
      const std::string driver = korvane::test::InstalledOdbcDriverFile("psqlodbcw.so");
      std::ofstream(folder + "/odbcinst.ini") << "[PgUnicode]\nDriver=" << driver << "\n";
      source = "[KvRepo]\n" + postgres->SocketDataSource("PgUnicode");
    }
    std::ofstream(folder + "/odbc.ini") << "[ODBC Data Sources]\nKvRepo=driver\n\n" << source;
    // The workbook of another database: two tables and a key between them.
    std::ofstream(folder + "/sales.txt") << "datasource KvSales\ndbms SQLITE\n"
                                            "type 4 integer 3 2\ntype 12 varchar 1 0\n"
                                            "table - customers\ncolumn id integer pk\ncolumn name varchar\n"
                                            "table - orders\ncolumn id integer pk\ncolumn cust_id integer\n"
                                            "key 0 - orders cust_id - customers id\n";
    Shell(kBin + "/kwbtool build " + folder + "/sales.txt " + folder + "/sales.kwb > /dev/null 2>&1");
    ASSERT_TRUE(std::filesystem::exists(folder + "/sales.kwb"));
  }
  void TearDown() override {
    if (postgres != nullptr) postgres->Stop();
    StudioScriptTest::TearDown();
  }
  std::vector<std::string> Run(const std::vector<std::string>& script) {
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    const korvane::test::StudioRun run = RunStudio(text, "", folder + "/studio.err");
    std::vector<std::string> sections = korvane::test::Sections(run.output);
    EXPECT_EQ(sections.size(), script.size()) << run.output;
    sections.resize(script.size());
    return sections;
  }
  std::string Settings() const {
    std::ifstream in(folder + "/home/HKEY_CURRENT_USER.reg");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Dump(const std::string& workbook) const { return Shell(kBin + "/kwbtool dump " + workbook + " 2>&1"); }

  std::unique_ptr<korvane::test::PostgresServer> postgres;
};

TEST_P(WorkbookRepositoryScript, AWorkbookSavedIntoTheRepositoryReopensFromItsRecentEntry) {
  const std::vector<std::string> saving = Run({
      "command 47017",                              // 0 connect
      "select dialog/#8302 KvRepo",                 // 1
      "key dialog Return",                          // 2
      "wait-idle",                                  // 3
      "command 30030",                              // 4 open the workbook file
      "type dialog/#1152 " + folder + "/sales.kwb",  // 5
      "key dialog Return",                          // 6
      "wait-idle",                                  // 7
      "menu File>Save Workbook As...",              // 8
      "dump windows dialog",                        // 9 the repository not chosen yet
      "click dialog/#1290 5 5",                     // 10 chosen
      "type dialog/#1152 Sales#2",                  // 11 a name refused
      "key dialog Return",                          // 12 message
      "dump windows dialog",                        // 13 still open
      "type dialog/#1152 SalesBook",                // 14
      "key dialog Return",                          // 15 the table question
      "key dialog Return",                          // 16 Yes
      "wait-idle",                                  // 17
  });
  EXPECT_NE(saving[9].find("CButton #1290 \"In the &repository of KvRepo\" "), std::string::npos) << saving[9];
  EXPECT_EQ(saving[9].find(" checked\n"), std::string::npos) << saving[9];
  EXPECT_NE(saving[12].find("message \"Sales#2\" is not a valid workbook name"), std::string::npos) << saving[12];
  EXPECT_EQ(saving[13].rfind("CFileDialog #0 \"Save As\"", 0), 0u) << saving[13];
  EXPECT_EQ(Settings().find("Sales#2"), std::string::npos) << "nothing was written under the refused name";
  const std::string settings = Settings();
  const std::string recent = settings.substr(settings.find("Recent File List\\Workbooks"), 200);
  EXPECT_NE(recent.find("\"DB1\"=sz:\"KvRepo|SalesBook|"), std::string::npos) << recent;

  // A new studio: the recent workbook connects and opens it; saved as a
  // file it is the original.
  const std::string copy = folder + "/copy.kwb";
  Run({
      "command 57624",                  // 0
      "wait-idle",                      // 1
      "menu File>Save Workbook As...",  // 2
      "click dialog/#1290 5 5",         // 3 a file this time (the repository was last)
      "type dialog/#1152 " + copy,      // 4
      "key dialog Return",              // 5
      "wait-idle",                      // 6
  });
  ASSERT_TRUE(std::filesystem::exists(copy)) << Shell("cat " + folder + "/studio.err");
  const std::string original = Dump(folder + "/sales.kwb");
  EXPECT_NE(original.find("key type=0 orders(cust_id) -> customers(id)"), std::string::npos) << original;
  EXPECT_EQ(Dump(copy), original);
}

INSTANTIATE_TEST_SUITE_P(Repositories, WorkbookRepositoryScript,
                         ::testing::Values(Repository::SQLite, Repository::PostgreSQL),
                         [](const ::testing::TestParamInfo<Repository>& info) {
                           return info.param == Repository::SQLite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace KORVANE_FILE_NAMESPACE
