// A host-query workbook made by the import wizard through korbench --script,
// over the scripted Jov server of the Dblink tests registered in the
// studio's own settings: the host page lists the server's data sources, the
// item-type page shows the host-queries box (which does not count as an item
// type), and the finished workbook holds the host's tables with their
// columns and its SQL queries, without the table the login may not read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"
#include "common/dblink/tests/jov_server/fake_jov_server_ids.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kBin = KORVANE_OUTPUT_DIR;
const std::string kTree = "bar:World/#17132";

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The line of the control with the ID in a "dump windows" section.
std::string ControlLine(const std::string& dump, int id) {
  const size_t at = dump.find(" #" + std::to_string(id) + " ");
  if (at == std::string::npos) return "";
  const size_t start = dump.rfind('\n', at);
  const size_t end = dump.find('\n', at);
  return dump.substr(start == std::string::npos ? 0 : start + 1,
                     end == std::string::npos ? std::string::npos : end - start - 1);
}

class JovImportScript : public korvane::test::StudioScriptTest {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    ASSERT_EQ(korvane::test::RunCommand(Environment() + kBin + "/korreg register " + kBin +
                                        "/libfakejovserver.so >/dev/null 2>&1")
                  .status,
              0);
    // The host takes the empty login the wizard tries first.
    std::ofstream(folder + "/jov.script")
        << "login Sales||\n"
           "datasource Ledger\ndatasource Sales\n"
           "table SCOTT|EMP\ntable SCOTT|BONUS\ntable SCOTT|DEPT\n"
           "query SCOTT|Q1|SQL|select ENAME from SCOTT.EMP\n"
           "refuse Select * from SCOTT.BONUS|User SCOTT does not have the privilege to read BONUS\n"
           "select Select * from SCOTT.EMP\ncolumn EMPNO|496|4\ncolumn ENAME|449|20\n"
           "select Select * from SCOTT.DEPT\ncolumn DEPTNO|496|4\n";
    preamble = std::string(kFakeJovScriptVariable) + "=" + folder + "/jov.script " + kFakeJovLogVariable + "=" +
               folder + "/jov.log ";
  }
};

TEST_F(JovImportScript, ANewHostWorkbookTakesTheHostsTablesAndQueries) {
  const korvane::test::StudioRun run = RunStudio(
      "command 47265\n"  // 0
      "click dialog/#8283 4 4\n"  // 1 the host kind
      "click dialog/#12324 10 5\n"  // 2
      "dump windows dialog\n"  // 3
      "select dialog/#2082 Sales\n"  // 4
      "click dialog/#12324 10 5\n"  // 5
      "wait-idle\n"  // 6
      "dump windows dialog\n"  // 7 host queries shown and chosen
      "click dialog/#2004 4 4\n"  // 8 views off
      "click dialog/#2006 4 4\n"  // 9 synonyms off
      "click dialog/#2014 4 4\n"  // 10 procedures off
      "click dialog/#2015 4 4\n"  // 11 tables: refused
      "dump windows dialog\n"  // 12
      "click dialog/#12324 10 5\n"  // 13
      "wait-idle\n"  // 14
      "click dialog/#12324 10 5\n"  // 15
      "wait-idle\n"  // 16
      "click dialog/#7187 4 4\n"  // 17 ">>"
      "dump windows dialog\n"  // 18
      "click dialog/#12325 4 4\n"  // 19 Finish
      "wait-idle\n"  // 20
      "dump tree " + kTree + "\n",  // 21
      "", folder + "/stderr.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = korvane::test::Sections(run.output);
  ASSERT_EQ(sections.size(), 22u) << run.output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << section;
  // The host page listed the server's data sources (Sales was selected).
  std::ifstream log(folder + "/jov.log");
  const std::string calls((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(calls.find("GetDataSources\n"), std::string::npos) << calls;
  // The host-queries box shows and is checked; it does not count as a type.
  EXPECT_NE(sections[11].find("message Choose at least one of tables, views, synonyms or procedures.\n"),
            std::string::npos)
      << sections[11];
  EXPECT_NE(ControlLine(sections[12], 2376).find(" checked"), std::string::npos) << sections[12];
  EXPECT_NE(ControlLine(sections[12], 2015).find(" checked"), std::string::npos) << sections[12];
  EXPECT_NE(ControlLine(sections[7], 2376).find(" checked"), std::string::npos) << sections[7];
  EXPECT_EQ(ControlLine(sections[7], 2376).find(" disabled"), std::string::npos) << sections[7];
  // Next on the table page finishes: procedures are not chosen.
  EXPECT_NE(sections[18].find("Button #12325 \"Finish\""), std::string::npos) << sections[18];
  const std::string& tree = sections[21];
  for (const char* line : {"    EMP\t", "      ENAME\t", "    DEPT\t", "      DEPTNO\t"})
    EXPECT_TRUE(HasLine(tree, line)) << line << "\n" << tree;
  EXPECT_EQ(tree.find("BONUS"), std::string::npos) << tree;
  EXPECT_NE(tree.find("Jov Queries"), std::string::npos) << tree;
  EXPECT_NE(tree.find("Q1"), std::string::npos) << tree;
}

}  // namespace KORVANE_FILE_NAMESPACE
