// kbquery as a user runs it: records read and written again, typed SQL
// analysed, a connection with its catalogue, and fetches of data objects.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "client/korbench/tests/studio_data_support.h"
#include "client/korbench/tests/studio_test_support.h"
#include "platform/odbc/tests/postgres_suite.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;

// Result of one kbquery run. A status of -1 means that the pipe could not be opened or that the
// process did not exit normally; otherwise it is the exit code.
struct ToolRun {
  int status = -1;
  std::string out;  // standard output only
};

// The arguments are pasted into a shell command line, so callers must quote SQL themselves, as the
// fetch tests do. Standard error is discarded, which is why failures are judged by exit status and
// not by message text.
ToolRun Kbquery(const std::string& arguments) {
  ToolRun run;
  FILE* pipe = popen((std::string(KORVANE_OUTPUT_DIR "/kbquery ") + arguments + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  // Appending by count keeps zero bytes. Reading on to end of file before pclose lets the tool
  // write all its output and finish, so the status below is its own exit code.
  for (size_t count = 0; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, count);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class KbqueryTest : public StudioDataTest {
 protected:
  // Returns the path so that a call can sit inside the argument string. The temporary stream is
  // destroyed at the end of its statement, so the bytes are flushed and the file closed before
  // kbquery opens it. Binary mode keeps record bytes unchanged.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A file that cannot be opened reads as an empty string.
  std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
};

TEST_F(KbqueryTest, AnalyseShowsStatementsColumnsAndParameters) {
  // The statement in front of the SELECT is reported as before and the one behind it as after; the
  // column list comes from the SELECT alone.
  const ToolRun statements = Kbquery("analyse " + Write("a.sql", "SET ISOLATION TO DIRTY READ; SELECT a FROM t; DROP TABLE x"));
  EXPECT_EQ(statements.status, 0);
  EXPECT_EQ(statements.out,
            "before SET ISOLATION TO DIRTY READ;\nselect SELECT a FROM t;\nafter DROP TABLE x\ncolumns true\ncolumn a\n");
  // An alias replaces the expression as column name, so b is listed as total and :p as v.
  // Parameters are found in the select list as well as in the WHERE clause.
  const ToolRun columns = Kbquery("analyse " + Write("b.sql", "SELECT a, b AS total, :p AS v FROM t WHERE c = :q"));
  EXPECT_EQ(columns.out,
            "select SELECT a, b AS total, :p AS v FROM t WHERE c = :q\ncolumns true\ncolumn a\ncolumn total\ncolumn v\n"
            "param p\nparam q\n");
  // Exit code 2 stands for a wrong command line and 1 for a request that failed, here an
  // unreadable file. The other tests rely on the same split.
  EXPECT_EQ(Kbquery("analyse").status, 2);
  EXPECT_EQ(Kbquery("analyse " + folder.File("missing.sql")).status, 1);
}

// Record strings are built with an explicit length because they contain zero bytes, at which a
// plain literal would end. The old record counts 2 version bytes, 2 for the name with its length,
// 9 for the SQL with its length and 2 for the marker, 15 in all.
TEST_F(KbqueryTest, RecordsAreShownAndWrittenInTheCurrentVersion) {
  // A 0x100 record without parameters: name, SQL, marker 0xFFFF.
  const std::string old = std::string("\x00\x01\x01Q\x08select 1\xFF\xFF", 15);
  const std::string out = folder.File("q.rec");
  const ToolRun shown = Kbquery("record " + Write("old.rec", old) + " " + out);
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out,
            "version 0x100\nname Q\nsql select 1\nconnection \ngroup \nsqlmode 1\ndiagram invalid\nworkbook |0|||1\n");
  const std::string written = Read(out);
  // The version is stored low byte first, so 00 03 is 0x300 although the input began with 00 01,
  // which is 0x100.
  EXPECT_EQ(written.substr(0, 2), std::string("\x00\x03", 2));
  // What was written reads back as the current version.
  EXPECT_EQ(Kbquery("record " + out).out.substr(0, 14), "version 0x300\n");
  // The bytes 09 01 read as version 0x109, and the data stops after the name. A refused record
  // must print nothing, not even the fields read so far.
  const ToolRun refused = Kbquery("record " + Write("bad.rec", std::string("\x09\x01\x01Q", 4)));
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.out.empty());
  const ToolRun list = Kbquery("list " + Write("empty.lst", std::string("\x00\x01\x00\x00\x00\x00", 6)));
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, "queries 0\n");
  EXPECT_EQ(Kbquery("record").status, 2);
}

TEST_F(KbqueryTest, OpenWaitsForTheCatalogue) {
  const std::string dsn = AddSqliteWith("Three", {"create table a (x integer)", "create table b (x integer)",
                                                  "create table c (x integer)"});
  // The 3 matches the three tables created above, so the line can be right only if the catalogue
  // was loaded before the tool printed it.
  EXPECT_EQ(Kbquery("open --dsn " + dsn).out, "catalogue 1 3\n");
  EXPECT_EQ(Kbquery("open --dsn NoSuchSource").status, 1);
  EXPECT_EQ(Kbquery("open").status, 2);
}

TEST_F(KbqueryTest, FetchShowsWhatEachObjectReceives) {
  // The recursive query starts at 0 and adds 1 while x is below 2499, giving 2500 rows from 0 to
  // 2499. That is enough to pass the row limit of 1000 tested further down.
  const std::string dsn = AddSqliteWith(
      "Fetch", {"create table a (n integer)",
                "insert into a with recursive c(x) as (select 0 union all select x + 1 from c where x < 2499) "
                "select x from c"});
  const ToolRun batches =
      Kbquery("fetch --dsn " + dsn + " --objects 2 --batch 100 \"select n from a where n < 250 order by n\"");
  EXPECT_EQ(batches.status, 0);
  // Picks the lines of one object and strips its number and the separator. For "1 load 0\n", start
  // is 0 and end is 8, so 7 characters from position 2 give "load 0\n". It relies on single-digit
  // object numbers and on a newline after the last line.
  auto linesOf = [](const std::string& out, char object) {
    std::string lines;
    for (size_t start = 0; start < out.size();) {
      const size_t end = out.find('\n', start);
      if (out[start] == object) lines += out.substr(start + 2, end - start - 1);
      start = end + 1;
    }
    return lines;
  };
  // With 250 rows and batches of 100, two full batches are announced and the last 50 rows arrive
  // with the final delivery, which reports the total.
  EXPECT_EQ(linesOf(batches.out, '1'), "load 0\nissue 1\nbatch 100\nbatch 100\nfinal 250 1\n");
  // Object 2 must end with the same 250 rows without having issued the query itself. Its batch
  // lines are left unchecked.
  EXPECT_NE(linesOf(batches.out, '2').find("final 250 0\n"), std::string::npos) << batches.out;
  EXPECT_EQ(linesOf(batches.out, '2').find("issue 1"), std::string::npos) << batches.out;
  const ToolRun limited = Kbquery("fetch --dsn " + dsn + " \"select n from a\"");
  // The warning is shown on the user-interface thread, the final delivery
  // comes on the fetch thread: either may print first.
  std::string limitedLines = linesOf(limited.out, '1');
  const std::string warning =
      "warning Warning: row limit of 1000 exceeded for 'Q' : ignoring remaining rows...\n";
  const size_t warningAt = limitedLines.find(warning);
  // This has to stop the test, since erase would throw if given npos as position.
  ASSERT_NE(warningAt, std::string::npos) << limited.out;
  // With the warning cut out, the remaining lines have a fixed order and can be compared whole.
  limitedLines.erase(warningAt, warning.size());
  EXPECT_EQ(limitedLines, "load 0\nissue 1\nfinal 1000 1\n");
  // A slow query on two objects: the fetch runs on while one waits for it,
  // and ends at once, without a final delivery, when the last one cancels.
  const ToolRun cancelled = Kbquery("fetch --dsn " + dsn +
                                    " --objects 2 --cancel 2@250 --cancel 1@500 \"with recursive c(x) as (select 1 "
                                    "union all select x + 1 from c where x < 6000000) select count(*) from c\"");
  EXPECT_EQ(cancelled.status, 0);
  // On a slow machine object 2 may be cancelled before it joined the fetch
  // (and heard of its issue); the fetch runs on for object 1 either way.
  std::string second = linesOf(cancelled.out, '2');
  // The 8 is the length of "issue 0\n". Removing that optional line leaves one expected text for
  // both timings.
  if (second.find("issue 0\n") != std::string::npos) second.erase(second.find("issue 0\n"), 8);
  // The thread count is still 1 after object 2 cancels and drops to 0 when object 1 does, which
  // shows that the first cancel left the shared fetch running.
  EXPECT_EQ(second, "load 0\ncancel threads 1\n") << cancelled.out;
  EXPECT_EQ(linesOf(cancelled.out, '1'), "load 0\nissue 1\ncancel threads 0\n") << cancelled.out;
  // A cancel without the @ part is a command line error.
  EXPECT_EQ(Kbquery("fetch --dsn " + dsn + " --cancel 1 \"select 1\"").status, 2);
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// The rows isql gives for the text on the data source, sorted.
std::string IsqlRows(const std::string& dsn, const std::string& sql, const std::string& folderFile) {
  std::string oneLine = sql;  // isql runs each line as a statement
  for (char& ch : oneLine)
    if (ch == '\n') ch = ' ';
  // The stream is closed at the end of this statement, so isql finds the complete line, ended by a
  // newline.
  std::ofstream(folderFile) << oneLine << "\n";
  // Sorting makes results comparable when the SQL has no ORDER BY. The order is textual, so 5
  // comes after 20. Error output is merged in, so a failing statement shows up as a mismatch with
  // its message.
  FILE* pipe = popen(("isql " + dsn + " -b '-d|' < " + folderFile + " 2>&1 | sort").c_str(), "r");
  std::string out;
  char buffer[4096];
  for (size_t count = 0; pipe != nullptr && (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, count);
  if (pipe != nullptr) pclose(pipe);
  return out;
}

// The table and column names here must agree with kDesignTables, since the SQL designed from this
// workbook is also run against those tables.
const char* kDesignWorkbook =
    "type 4 integer 4 2\ntype 12 text 12 1\n"
    "table - orders\ncolumn id integer\ncolumn Amount integer\ncolumn cust_id integer\n"
    "table - customers\ncolumn id integer\ncolumn name text\n"
    "aggregate SUM SUM\naggregate COUNT COUNT\n"
    "operator = =\noperator <> <>\noperator < <\noperator > >\n";
// Customer 1 has two orders and customer 2 has one, so the join gives three rows, and the amounts
// add up to 35.
const std::vector<std::string> kDesignTables = {
    "create table orders (id integer, Amount integer, cust_id integer)", "create table customers (id integer, name text)",
    "insert into orders values (1, 10, 1), (2, 20, 2), (3, 5, 1)", "insert into customers values (1, 'ann'), (2, 'bob')"};
const char* kDesignInput = "SELECT O.Amount, C.name FROM orders O, customers C WHERE O.cust_id = C.id";

using PostgresKbqueryTest = korvane::test::WithSuitePostgres<KbqueryTest>;

TEST_F(PostgresKbqueryTest, DesignGeneratesSqlThatGivesTheInputsRows) {
  // Without a running server the rest would fail in confusing ways, so the test stops here and
  // shows the suite's error.
  ASSERT_TRUE(s_error.empty()) << s_error;
  const std::string dsn = OwnDsn("PgDesign");
  AddDataSource(false, dsn, korvane::test::ScopedOdbcConfig::kPostgresDriver,
                s_server->SocketDataSource(korvane::test::ScopedOdbcConfig::kPostgresDriver));
  // Dropping first lets the create statements succeed even if the server already holds these
  // tables.
  std::vector<std::string> statements = {"drop table if exists orders", "drop table if exists customers"};
  statements.insert(statements.end(), kDesignTables.begin(), kDesignTables.end());
  RunStatements(dsn, statements);
  // PostgreSQL keeps the unquoted column Amount as "amount", which is what
  // its catalogue (and so its workbook) lists.
  std::string workbook = kDesignWorkbook;
  // The 13 is the length of "column Amount"; the first match is the one in the orders table.
  workbook.replace(workbook.find("column Amount"), 13, "column amount");
  const ToolRun design = Kbquery("design --workbook " + Write("pg.txt", workbook) + " --dsn " + dsn + " " +
                                 Write("pg.sql", kDesignInput));
  ASSERT_EQ(design.status, 0);
  // Output equal to the input would mean that the text was merely passed through, and the row
  // comparison below would then prove nothing.
  EXPECT_NE(design.out, std::string(kDesignInput) + "\n");
  // The input is run first to establish the expected rows on this server independently of the
  // generated text.
  EXPECT_EQ(IsqlRows(dsn, kDesignInput, folder.File("pgin.sql")), "10|ann\n20|bob\n5|ann\n");
  EXPECT_EQ(IsqlRows(dsn, design.out, folder.File("pggen.sql")), "10|ann\n20|bob\n5|ann\n") << design.out;
}

TEST_F(KbqueryTest, DesignGeneratesTheDiagramsSql) {
  const std::string dsn = AddSqliteWith("Design", kDesignTables);
  const std::string workbook = Write("sales.txt", kDesignWorkbook);
  const std::string input = kDesignInput;
  const std::string record = folder.File("q.rec");
  const ToolRun design = Kbquery("design --workbook " + workbook + " --dsn " + dsn + " " + Write("q.sql", input) +
                                 " --record " + record);
  ASSERT_EQ(design.status, 0);
  // Columns get an AS name even where the input gave none, and the layout puts one column or table
  // on a line.
  EXPECT_EQ(design.out,
            "SELECT O.Amount AS Amount,\n       C.name AS name\nFROM orders O,\n     customers C\nWHERE O.cust_id = "
            "C.id\n");
  // The generated text gives the input's rows.
  EXPECT_EQ(IsqlRows(dsn, input, folder.File("in.sql")), "10|ann\n20|bob\n5|ann\n");
  EXPECT_EQ(IsqlRows(dsn, design.out, folder.File("gen.sql")), IsqlRows(dsn, input, folder.File("in.sql")));
  // The record holds the boxes and the line, and is written again byte for byte.
  const std::string again = folder.File("again.rec");
  const std::string shown = Kbquery("record " + record + " " + again).out;
  for (const char* line : {"box O orders\n", "box C customers\n", "line O.cust_id = C.id\n"})
    EXPECT_NE(shown.find(line), std::string::npos) << shown;
  EXPECT_EQ(Read(again), Read(record));
  // Two sums of one column are named apart.
  const ToolRun sums = Kbquery("design --workbook " + workbook + " --dsn " + dsn + " " +
                               Write("s.sql", "SELECT SUM(O.Amount), SUM(O.Amount) FROM orders O"));
  // The first sum takes the plain name and the second gets a 1 appended, so the result columns
  // stay distinct.
  EXPECT_EQ(sums.out, "SELECT SUM(O.Amount) AS Sum_Amount,\n       SUM(O.Amount) AS Sum_Amount1\nFROM orders O\n");
  EXPECT_EQ(IsqlRows(dsn, sums.out, folder.File("sums.sql")), "35|35\n");
  // Two statements are refused with the reason.
  EXPECT_EQ(Kbquery("design --workbook " + workbook + " " + Write("two.sql", "SELECT 1 FROM orders; SELECT 2 FROM orders")).status, 1);
  // Leaving out the workbook is a command line error, unlike the refused statements above, which
  // exit with 1.
  EXPECT_EQ(Kbquery("design " + Write("x.sql", input)).status, 2);
}

}  // namespace KORVANE_FILE_NAMESPACE
