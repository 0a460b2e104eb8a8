/*
 * Drives KcJovDatabase against a scripted automation server and checks what it makes of the
 * answers: program id choice, login errors, query ids, column facts, row values and catalogue
 * names. A test writes its script first and creates the database afterwards, because a server
 * object reads the script once, when it is created. Text and column calls take the id from
 * GetJovQueryID, and rows can be fetched once OpenQuery has accepted that id. Results are compared
 * as plain strings, and the call log shows which server calls were made and in what order. The
 * last two tests need no server, as they check pure name functions.
 */
#include "common/dblink/jov_database.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/dblink/dblink.h"
#include "common/dblink/tests/jov_fixture.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/jov.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::JovServerTest;

// Copies the list so that it can be compared in one expectation. A null list gives an empty
// vector, so a failed call shows up as a mismatch and not as a crash.
std::vector<std::string> Texts(const CStringArray* list) {
  std::vector<std::string> texts;
  if (list != nullptr)
    for (INT_PTR n = 0; n < list->GetSize(); ++n) texts.push_back(std::string(list->GetAt(n)));
  return texts;
}

class JovDatabaseTest : public JovServerTest {
 protected:
  // A database logged in to the server of the script.
  std::unique_ptr<KcJovDatabase> LoggedIn(const std::string& script) {
    // The login line goes in front of the test's own lines, and the script is complete before the
    // database exists.
    Script("login Sales|SCOTT|tiger\n" + script);
    auto db = std::make_unique<KcJovDatabase>();
    // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_EQ(db->CustomOpenEx("Sales", "SCOTT", "tiger"), 0);
    return db;
  }
};

// The setting decides which program id is tried first, and the other one is the fallback. Only the
// exact spelling "Jov" puts JovWin first; "jov", "Transvo" and a missing value all start with
// TessaroTransvo. With "Jov" set and JovWin removed, the fallback is created.
TEST_F(JovDatabaseTest, ApiInterfaceNameOrdersTheProgramIds) {
  struct Case {
    const char* setting;  // null: no value
    const char* removed;  // a program id taken out of the registry, or null
    const char* created;
  } cases[] = {
      {nullptr, nullptr, kTessaroTransvoProgId},
      {"Jov", nullptr, kJovWinProgId},
      {"jov", nullptr, kTessaroTransvoProgId},
      {"Transvo", nullptr, kTessaroTransvoProgId},
      {"Jov", kJovWinProgId, kTessaroTransvoProgId},
      {nullptr, kTessaroTransvoProgId, kJovWinProgId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting != nullptr ? c.setting : "<none>") + " / " + (c.removed ? c.removed : ""));
    // Registers both program ids again, because the round before may have removed one of them.
    ASSERT_EQ(CallServerExport("DllRegisterServer"), S_OK);
    KcRegistry machine(HKEY_LOCAL_MACHINE);
    if (c.setting != nullptr)
      machine.SetStringValue(kProductRegistryKey, "APIInterfaceName", c.setting);
    else
      RegDeleteKeyA(HKEY_LOCAL_MACHINE, kProductRegistryKey);
    if (c.removed != nullptr) RemoveProgId(c.removed);
    // Empties the log so that the comparison below sees just the objects of this round.
    ClearCalls();
    KcJovDatabase db;
    EXPECT_EQ(std::string(db.GetServerProgId()), c.created);
    // One line proves that a single object was made. A program id that is not registered reaches
    // no server and so logs nothing.
    EXPECT_EQ(Calls(), std::vector<std::string>{std::string("created ") + c.created});
  }
}

// With both program ids gone there is no object to call, and each method has to answer with its
// own failure value: -1, false, null or an empty string. Closing still answers 0.
TEST_F(JovDatabaseTest, WithoutAServerEveryOperationFailsCleanly) {
  RemoveProgId(kJovWinProgId);
  RemoveProgId(kTessaroTransvoProgId);
  KcJovDatabase db;
  EXPECT_TRUE(db.GetServerProgId().IsEmpty());
  EXPECT_EQ(db.CustomOpenEx("Sales", "SCOTT", "tiger"), -1);
  EXPECT_EQ(db.GetJovQueryID("select 1"), -1);
  EXPECT_FALSE(db.OpenQuery(1));
  EXPECT_FALSE(db.PrepareQuery(1));
  EXPECT_FALSE(db.CommitJov());
  EXPECT_LT(db.GetColumnCount(1, "select 1"), 1);
  // Starts at 0 so that a value other than 0 afterwards must have been set by the call.
  short error = 0;
  EXPECT_TRUE(db.GetJovFieldName(1, 0, error).IsEmpty());
  EXPECT_NE(error, 0);
  EXPECT_EQ(db.GetJovFieldTypes(1, 2), nullptr);
  EXPECT_EQ(db.GetJovColumnLengths(1, 2), nullptr);
  EXPECT_EQ(db.GetJovMoveNext(1, 2), nullptr);
  CDBVariant value;
  EXPECT_FALSE(db.GetJovColumnData(1, 0, value));
  CStringArray names;
  EXPECT_FALSE(db.GetJovTableNames("", names));
  EXPECT_FALSE(db.GetJovQueryNames("", names));
  EXPECT_FALSE(db.GetJovTableColumns("SCOTT", "EMP", names));
  // One array went through all three catalogue calls, so none of them may have added an entry
  // before failing.
  EXPECT_EQ(names.GetSize(), 0);
  EXPECT_TRUE(db.getLastErrorString().IsEmpty());
  EXPECT_EQ(db.CustomClose(), 0);
}

// A refused login is an ordinary answer of the server: the caller gets -1 and can ask for the
// error text, but no message box appears. The same database object can then log in with the right
// password.
TEST_F(JovDatabaseTest, LoginKeepsTheOwnerAndAFailedLoginShowsNothing) {
  korvane::MessageBoxRecorder boxes;
  KcJovDatabase db;
  EXPECT_EQ(db.CustomOpenEx("Sales", "SCOTT", "wrong"), -1);
  EXPECT_TRUE(db.GetConnOwnerName().IsEmpty());
  // This is the text the server stored when it refused the login, passed on unchanged.
  EXPECT_EQ(std::string(db.getLastErrorString()), "Login failed for user 'SCOTT'");
  db.resetLastError();
  EXPECT_TRUE(db.getLastErrorString().IsEmpty());
  EXPECT_EQ(db.CustomOpenEx("Sales", "SCOTT", "tiger"), 0);
  EXPECT_EQ(std::string(db.GetConnOwnerName()), "SCOTT");
  EXPECT_TRUE(boxes.Boxes().empty());
  // After closing, the database reaches nothing.
  db.CustomClose();
  EXPECT_EQ(db.GetJovQueryID("select 1"), -1);
}

// An error raised by the automation call, unlike a refused login, is shown in a message box. The
// text is "source - description"; without a source the description stands alone, and without a
// description the resource string takes its place.
TEST_F(JovDatabaseTest, AnAutomationErrorAtLoginIsShown) {
  CString fallback;
  KcDblink::LoadStringW(IDS_JOV_SERVER_ERROR, fallback);
  // An empty resource string would reduce the third case to "JovNet - " and prove nothing about
  // the fallback.
  ASSERT_FALSE(fallback.IsEmpty());
  struct Case {
    const char* script;
    std::string text;
  } cases[] = {
      {"connectexception JovNet|The listener is down\n", "JovNet - The listener is down"},
      {"connectexception |The listener is down\n", "The listener is down"},
      {"connectexception JovNet|\n", "JovNet - " + std::string(fallback)},
  };
  for (const Case& c : cases) {
    Script(c.script);
    // A new recorder for each case keeps the expected count at one box.
    korvane::MessageBoxRecorder boxes;
    KcJovDatabase db;
    EXPECT_EQ(db.CustomOpenEx("Sales", "SCOTT", "tiger"), -1);
    // Stops here when no box was shown, as the next line reads the first element.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, c.text);
  }
}

// The odd code after a named even one is the same type with "-YES" added: 384 is DATE and 385 is
// DATE-YES. Codes without a name of their own, such as 0 and -1, read as CHAR.
TEST_F(JovDatabaseTest, TypeCodesNameTheirTypes) {
  const struct {
    int code;
    const char* name;
  } cases[] = {{384, "DATE"},           {385, "DATE-YES"},      {386, "CHAR"},         {392, "TIMESTAMP"},
               {408, "CLOB"},           {449, "VARCHAR-YES"},   {472, "LONGVARGRAPHIC"}, {484, "DECIMAL"},
               {497, "INTEGER-YES"},    {500, "SMALLINT"},      {0, "CHAR"},           {-1, "CHAR"}};
  for (const auto& c : cases) EXPECT_EQ(std::string(KcJovDatabase::JovTypeName(c.code)), c.name) << c.code;
}

// In the script the first "select" is the keyword and the rest of the line is the SQL text, which
// the server compares exactly. The type and length arrays hold one element more than the columns
// asked for, and that last one is empty: three columns give four texts.
TEST_F(JovDatabaseTest, ColumnFactsOfAQuery) {
  auto db = LoggedIn(
      "select select * from EMP\n"
      "column ENAME|449|20\ncolumn HIRED|384|10\ncolumn SAL|484|12\n");
  const LONG id = db->GetJovQueryID("select * from EMP");
  ASSERT_GT(id, 0);
  ASSERT_TRUE(db->PrepareQuery(id));
  ASSERT_EQ(db->GetColumnCount(id, "select * from EMP"), 3);
  // The caller owns the returned arrays, hence the unique_ptr around each.
  std::unique_ptr<CStringArray> types(db->GetJovFieldTypes(id, 3));
  std::unique_ptr<CStringArray> lengths(db->GetJovColumnLengths(id, 3));
  EXPECT_EQ(Texts(types.get()), (std::vector<std::string>{"VARCHAR-YES", "DATE", "DECIMAL", ""}));
  EXPECT_EQ(Texts(lengths.get()), (std::vector<std::string>{"20", "10", "12", ""}));
  short error = 0;
  EXPECT_EQ(std::string(db->GetJovFieldName(id, 1, error)), "HIRED");
  EXPECT_EQ(error, 0);
  // Index 7 is beyond the three columns, so the server sets the error number. The name returned is
  // of no interest here.
  db->GetJovFieldName(id, 7, error);
  EXPECT_NE(error, 0);
  EXPECT_EQ(db->GetJovQueryID("select nothing"), -1);
}

// Completing a query is two server calls in a fixed order, CompleteQuery with the id and then
// Commit.
TEST_F(JovDatabaseTest, CompletingAQueryCommitsIt) {
  auto db = LoggedIn("select q\ncolumn A|448|4\n");
  const LONG id = db->GetJovQueryID("q");
  ASSERT_TRUE(db->OpenQuery(id));
  EXPECT_TRUE(db->CloseQuery(id));
  // Drops the lines logged by the login, GetJovQueryID, OpenQuery and CloseQuery, so that the
  // exact comparison below can hold.
  ClearCalls();
  db->CompleteJovQuery(id);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"CompleteQuery " + std::to_string(id), "Commit"}));
}

// The number of types the server sends may differ from the number of columns asked for. With
// "typecount 1" and three columns, one code is read and two are filled in; with "typecount 3" and
// one column, the two extra codes are ignored.
TEST_F(JovDatabaseTest, MismatchedTypeArraysReadToTheSmaller) {
  auto db = LoggedIn(
      "select short\ncolumn A|496|4\ncolumn B|500|2\ncolumn C|384|10\ntypecount 1\n"
      "select long\ncolumn A|496|4\ntypecount 3\n");
  const LONG shortId = db->GetJovQueryID("short");
  std::unique_ptr<CStringArray> types(db->GetJovFieldTypes(shortId, 3));
  // The columns the server left out are character columns.
  EXPECT_EQ(Texts(types.get()), (std::vector<std::string>{"INTEGER", "CHAR", "CHAR", ""}));
  const LONG longId = db->GetJovQueryID("long");
  types.reset(db->GetJovFieldTypes(longId, 1));
  EXPECT_EQ(Texts(types.get()), (std::vector<std::string>{"INTEGER", ""}));
}

// Each variant type has its own text form. Dates count days from 1899-12-30, so 36526.5 is noon on
// 2000-01-01. An empty variant becomes the word "NULL", and the array again ends with an empty
// element.
TEST_F(JovDatabaseTest, FetchedValuesKeepTheirText) {
  auto db = LoggedIn(
      "select q\ncolumn A|500|2\ncolumn B|496|4\ncolumn C|480|4\ncolumn D|480|8\ncolumn E|392|26\n"
      "column F|448|10\ncolumn G|448|10\n"
      "row i2:-7|i4:123456|r4:1.5|r8:0.1|date:36526.5|s:text|null\n");
  const LONG id = db->GetJovQueryID("q");
  ASSERT_TRUE(db->OpenQuery(id));
  std::unique_ptr<CStringArray> row(db->GetJovMoveNext(id, 7));
  EXPECT_EQ(Texts(row.get()),
            (std::vector<std::string>{"-7", "123456", "1.5", "0.1", "2000-01-01 12:00:00", "text", "NULL", ""}));
  // The script has one row, so this fetch meets the end. That is reported by an array whose first
  // text is "VT_EMPTY", not by a null pointer.
  std::unique_ptr<CStringArray> end(db->GetJovMoveNext(id, 7));
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(std::string(end->GetAt(0)), "VT_EMPTY");
}

// The array returned is sized by the column count passed in. "rowwidth 2" with three columns
// leaves the third text empty, and "rowwidth 3" with one column keeps just "a".
TEST_F(JovDatabaseTest, MismatchedRowArraysReadToTheSmaller) {
  auto db = LoggedIn(
      "select narrow\ncolumn A|448|4\ncolumn B|448|4\ncolumn C|448|4\nrowwidth 2\nrow a|b|c\n"
      "select wide\ncolumn A|448|4\nrowwidth 3\nrow a|b|c\n");
  const LONG narrow = db->GetJovQueryID("narrow");
  ASSERT_TRUE(db->OpenQuery(narrow));
  std::unique_ptr<CStringArray> row(db->GetJovMoveNext(narrow, 3));
  EXPECT_EQ(Texts(row.get()), (std::vector<std::string>{"a", "b", "", ""}));
  const LONG wide = db->GetJovQueryID("wide");
  ASSERT_TRUE(db->OpenQuery(wide));
  row.reset(db->GetJovMoveNext(wide, 1));
  EXPECT_EQ(Texts(row.get()), (std::vector<std::string>{"a", ""}));
}

// Numbers keep their own variant type here, while a date arrives as text: 36526.75 is 18:00 on
// 2000-01-01. The fractions 1.5 and 0.25 are exact in binary, so they can be compared for
// equality.
TEST_F(JovDatabaseTest, ColumnDataKeepsTheValueTypes) {
  auto db = LoggedIn(
      "select q\ncolumn A|500|2\ncolumn B|496|4\ncolumn C|480|4\ncolumn D|480|8\ncolumn E|392|26\n"
      "column F|448|10\ncolumn G|448|10\n"
      "row i2:-7|i4:123456|r4:1.5|r8:0.25|date:36526.75|s:text|null\n"
      "fail GetColumnValue 8\n");
  const LONG id = db->GetJovQueryID("q");
  ASSERT_TRUE(db->OpenQuery(id));
  // The fetch moves the server to the row that GetJovColumnData reads from; before it there is no
  // current row. The texts themselves are not used.
  std::unique_ptr<CStringArray> row(db->GetJovMoveNext(id, 7));
  CDBVariant value;
  ASSERT_TRUE(db->GetJovColumnData(id, 0, value));
  EXPECT_EQ(value.m_dwType, static_cast<DWORD>(DBVT_SHORT));
  EXPECT_EQ(value.m_iVal, -7);
  ASSERT_TRUE(db->GetJovColumnData(id, 1, value));
  EXPECT_EQ(value.m_dwType, static_cast<DWORD>(DBVT_LONG));
  EXPECT_EQ(value.m_lVal, 123456);
  ASSERT_TRUE(db->GetJovColumnData(id, 2, value));
  EXPECT_EQ(value.m_dwType, static_cast<DWORD>(DBVT_SINGLE));
  EXPECT_EQ(value.m_fltVal, 1.5f);
  ASSERT_TRUE(db->GetJovColumnData(id, 3, value));
  EXPECT_EQ(value.m_dwType, static_cast<DWORD>(DBVT_DOUBLE));
  EXPECT_EQ(value.m_dblVal, 0.25);
  ASSERT_TRUE(db->GetJovColumnData(id, 4, value));
  ASSERT_EQ(value.m_dwType, static_cast<DWORD>(DBVT_STRING));
  EXPECT_EQ(std::string(*value.m_pstring), "2000-01-01 18:00:00");
  ASSERT_TRUE(db->GetJovColumnData(id, 5, value));
  EXPECT_EQ(std::string(*value.m_pstring), "text");
  // An empty server value counts as a success with an empty string. DBVT_NULL is what a failed
  // read leaves, as the last two expectations show.
  ASSERT_TRUE(db->GetJovColumnData(id, 6, value));
  ASSERT_EQ(value.m_dwType, static_cast<DWORD>(DBVT_STRING));
  EXPECT_TRUE(value.m_pstring->IsEmpty());
  // The eighth call of the script fails.
  EXPECT_FALSE(db->GetJovColumnData(id, 0, value));
  EXPECT_EQ(value.m_dwType, static_cast<DWORD>(DBVT_NULL));
}

// A part with lower-case letters is quoted and an upper-case one is not, so SCOTT and Dept give
// SCOTT."Dept". The query in the script must not show up among the tables.
TEST_F(JovDatabaseTest, CatalogueTablesAreQuotedOwnerDotTable) {
  auto db = LoggedIn(
      "table SCOTT|EMP\ntable SCOTT|Dept\ntable Mixed|BONUS\ntable Mixed|Salgrade\ntable \"Q\"|T\n"
      "query SCOTT|REPORT|SQL|select * from EMP\n");
  CStringArray names;
  names.Add("kept");
  // An empty owner asks for the tables of all owners, and the names are added behind what the
  // array already holds.
  ASSERT_TRUE(db->GetJovTableNames("", names));
  EXPECT_EQ(Texts(&names), (std::vector<std::string>{"kept", "SCOTT.EMP", "SCOTT.\"Dept\"", "\"Mixed\"\".BONUS",
                                                     "\"Mixed\"\".\"Salgrade\"", "\"Q\"\".T"}));
  names.RemoveAll();
  ASSERT_TRUE(db->GetJovTableNames("SCOTT", names));
  EXPECT_EQ(Texts(&names), (std::vector<std::string>{"SCOTT.EMP", "SCOTT.\"Dept\""}));
  // The server logs the list call but not the lookups made for single objects, so the list call is
  // still the last line. The "%" in it is the name pattern.
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(calls[calls.size() - 1], "GetJovObjectList SCOTT % 256");
}

// The subtype must be exactly "SQL": OTHER with "sql" and FORM are both left out, by the list as
// well as by isValidSQLQuery. For a table the text is a fixed placeholder.
TEST_F(JovDatabaseTest, CatalogueQueriesAreThoseOfSubtypeSql) {
  auto db = LoggedIn(
      "query SCOTT|REPORT|SQL|select * from EMP\nquery SCOTT|OTHER|sql|select 2\n"
      "query SCOTT|FORM|FORM|\ntable SCOTT|EMP\n");
  CStringArray names;
  ASSERT_TRUE(db->GetJovQueryNames("SCOTT", names));
  EXPECT_EQ(Texts(&names), std::vector<std::string>{"SCOTT.REPORT"});
  EXPECT_TRUE(db->isValidSQLQuery("SCOTT.REPORT"));
  EXPECT_FALSE(db->isValidSQLQuery("SCOTT.OTHER"));
  EXPECT_FALSE(db->isValidSQLQuery("SCOTT.MISSING"));
  EXPECT_EQ(std::string(db->GetJovQueryText("SCOTT.REPORT")), "select * from EMP");
  EXPECT_TRUE(db->GetJovQueryText("SCOTT.MISSING").IsEmpty());
  EXPECT_EQ(std::string(db->GetJovTableText("SCOTT.EMP")), "n\\a");

  // A database without queries leaves the list as it was.
  auto empty = LoggedIn("table SCOTT|EMP\n");
  CStringArray untouched;
  untouched.Add("kept");
  // Without a match the server answers success and an empty variant, which is not an error for the
  // caller either.
  EXPECT_TRUE(empty->GetJovQueryNames("", untouched));
  EXPECT_EQ(Texts(&untouched), std::vector<std::string>{"kept"});
}

// The columns come from running "Select * from SCOTT.EMP", spelt exactly so because the server
// matches the text. The name, type name and length sit between fixed fields joined by "__": EMPNO
// with code 496 and length 4 gives EMPNO__1__INTEGER__11__4__0__. A date entry ends right after
// its length.
TEST_F(JovDatabaseTest, TableColumnsDescribeEachColumn) {
  auto db = LoggedIn(
      "select Select * from SCOTT.EMP\ncolumn EMPNO|496|4\ncolumn Ename|449|20\ncolumn HIRED|385|10\n");
  CStringArray columns;
  ASSERT_TRUE(db->GetJovTableColumns("SCOTT", "EMP", columns));
  EXPECT_EQ(Texts(&columns), (std::vector<std::string>{"EMPNO__1__INTEGER__11__4__0__",
                                                       "\"Ename\"__1__VARCHAR-YES__11__20__0__",
                                                       "HIRED__1__DATE-YES__11__10"}));
  // The statement is finished by a commit even though it only read the description of the columns.
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(calls.back(), "Commit");

  CStringArray none;
  // The script has no result for this table, so the server gives no query id and the array stays
  // empty.
  EXPECT_FALSE(db->GetJovTableColumns("SCOTT", "MISSING", none));
  EXPECT_EQ(none.GetSize(), 0);
}

TEST(JovNames, BuildOwnerDotTable) {
  const struct {
    const char* owner;
    const char* table;
    const char* before;
    const char* result;
  } cases[] = {
      {"SCOTT", "EMP", "", "SCOTT.EMP"},
      {"SCOTT", "\"Emp\"", "", "SCOTT.\"Emp\""},
      {"\"Scott\"", "EMP", "", "\"Scott\"\".EMP"},
      {"\"Scott\"", "\"Emp\"", "", "\"Scott\"\".\"Emp\""},
      // A quoted owner whose partner quote is not its end keeps the result.
      {"\"Sc\"ott", "EMP", "old.", "old.EMP"},
      {"", "EMP", "", ".EMP"},
  };
  for (const auto& c : cases) {
    // The text already in the result shows what the call leaves alone: in the "old." case just the
    // table name is added to it.
    CString result = c.before;
    KcJovDatabase::BuildOwnerDotTable(c.owner, c.table, result);
    EXPECT_EQ(std::string(result), c.result) << c.owner << " " << c.table;
  }
}

// One lower-case letter is enough to have the name quoted in place, umlauts included: "Ämter" is
// quoted and "ÄMTER" is not. Digits and underscores do not count, and a name that already contains
// a quote is left as it is, as A"b shows.
TEST(JovNames, QuoteJovName) {
  const struct {
    const char* name;
    const char* quoted;
  } cases[] = {{"EMP", "EMP"}, {"Emp", "\"Emp\""}, {"emp_1", "\"emp_1\""}, {"\"Emp\"", "\"Emp\""},
               {"A\"b", "A\"b"}, {"ÄMTER", "ÄMTER"}, {"Ämter", "\"Ämter\""}, {"ämter", "\"ämter\""},
               {"", ""}, {"123_X", "123_X"}};
  for (const auto& c : cases) {
    CString name = c.name;
    QuoteJovName(name);
    EXPECT_EQ(std::string(name), c.quoted) << c.name;
  }
}

}  // namespace
