// The SQL action: SQL text and bound values made from the formula, refused
// formulas, the message box, return values into scene and global parameters,
// refreshing, and the records of both versions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/stmts/sql_stmt.h"
#include "axl/tests/refused_read.h"
#include "axl/tests/test_context.h"
#include "axl/tests/test_host.h"
#include "axl/world/data_request_mgr.h"
#include "axl/world/viewer_state.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/float_field.h"
#include "gpk/props/string_field.h"
#include "gpk/props/variable.h"
#include "gpk/tests/archive_bytes.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

// Runs nothing: keeps what it was asked and answers as told.
class RecordingRequests : public KcDataRequestMgr {
 public:
  // The data cache calls are bare stubs, since the SQL action is tested through ExecSql and
  // GetExecSqlResult alone.
  KcDataCache* CreateDataCache(KcAxlContext*, KcDataObj*, KcQueryObj*) override { return nullptr; }
  void ReleaseDataCache(KcDataCache*) override {}
  int LoadDataCache(KcDataCache*, const KcWBox*) override { return -1; }
  void CancelRequests(KcDataCache*) override {}
  // The answer is whatever the test put into result beforehand; it does not depend on the SQL that
  // ran.
  CString GetExecSqlResult() override { return result; }
  bool ExecSql(KcAxlContext*, const CString& connection, const CString& sql,
               const KcSqlParamValueList& values) override {
    // Each run becomes one line of text: connection, SQL, then every bound value with its type in
    // brackets, such as "Shop: delete from t where n = ? [text O'Brien]". The tests compare these
    // lines whole, so a change of format breaks them all.
    std::string call = std::string(connection) + ": " + std::string(sql);
    for (POSITION position = values.GetHeadPosition(); position != nullptr;) {
      // GetNext returns the value at the position and moves the position on, which is what ends
      // the loop.
      const KcSqlParamValue* value = values.GetNext(position);
      call += " [" + std::string(value->type) + " " + std::string(value->value) + "]";
    }
    runs.push_back(call);
    return succeed;
  }

  // False makes ExecSql report a failure, but the call is still recorded in runs.
  bool succeed = true;
  CString result;
  std::vector<std::string> runs;
};

class SqlHost : public axl_test::RecordingDisplayMgr {
 public:
  // Hands out a member of the host, so the host has to outlive every statement that runs against
  // it.
  KcDataRequestMgr* GetDataRequestMgr() override { return &requests; }
  bool RefreshScene() override {
    ++refreshes;
    return true;
  }
  RecordingRequests requests;
  int refreshes = 0;
};

// The caller owns the reference that comes back: it adds the variable to a list and then releases
// it.
KcVariable* NewVariable(const char* name, KeFieldType type, KcField* value) {
  auto* variable = new KcVariable(name, false, type);
  variable->SetValue(value);
  return variable;
}

// A context with a scene parameter set (Name, Flag, Amount) and the viewer's
// global Total.
class SqlContext : public axl_test::TestContext {
 public:
  SqlContext() {
    SetDisplayMgr(&host);
    KcVariableDLP globals;
    KcVariable* total = NewVariable("Total", SFFloat, new KcSFFloat(0));
    globals.AddTail(total);
    total->Release();
    viewer.SetVariableList(&globals);
    SetViewerState(&viewer);
    KcVariableDLP scene;
    // The quote in O'Brien is there on purpose: pasted into a quoted SQL literal, it would end the
    // literal early. The other two start at values the tests then see change, Flag from False to
    // True and Amount from 7 to 3.
    for (KcVariable* variable : {NewVariable("Name", SFString, new KcSFString("O'Brien")),
                                 NewVariable("Flag", SFBool, new KcSFBool(false)),
                                 NewVariable("Amount", SFFloat, new KcSFFloat(7))}) {
      scene.AddTail(variable);
      variable->Release();
    }
    auto* set = new KcParameterSet("scene", KcIdentifierSet::SceneParameters, &scene);
    PushIdentifierSet(set);
    set->Release();
  }
  // The viewer is a member of this class and is destroyed before the base class is, so the base's
  // pointer to it is cleared first.
  ~SqlContext() override { SetViewerState(nullptr); }

  // Reads a parameter as text whatever its own type, so a float 3 comes back as "3". A name that
  // is not found gives an empty text.
  CString Value(const char* name) {
    KcFieldVariant value;
    CString text;
    if (GetIdentifierValue(name, SFString, &value)) value.GetString(text);
    return text;
  }

  SqlHost host;
  KcViewerState viewer;
};

KcSftn* Text(const char* text) { return new KcSftnConstant(CString(text)); }
// A lookup, resolved when the statement runs. It stands for the part of a formula that has to be
// bound, where Text stands for the SQL written by hand.
KcSftn* Name() { return new KcSftnLookup(CString("Name")); }
// Nests from the left: three parts become ((a + b) + c). A single part is returned as it is, and
// an empty list gives null.
KcSftn* Join(std::initializer_list<KcSftn*> parts) {
  KcSftn* joined = nullptr;
  for (KcSftn* part : parts) joined = joined == nullptr ? part : new KcSftnConcatenate(joined, part);
  return joined;
}

KcStmtExecSql Statement(KcSftn* sql, const char* message = "", const char* returnParam = "",
                        const char* returnType = "", bool save = false, bool refresh = false) {
  // A message format that is not empty also turns the message box on, so a test asks for a box
  // just by passing a format. The connection is "Shop" throughout.
  return KcStmtExecSql("Shop", sql, new KcBftnConstant(refresh), new KcBftnConstant(*message != 0),
                       Text(returnParam), Text(returnType), new KcBftnConstant(save), Text(message));
}

TEST(SqlAction, ValuesAreBoundNeverSpliced) {
  struct Case {
    const char* what;
    // A function instead of a finished formula, so each case builds its own tree at the moment it
    // runs.
    std::function<KcSftn*()> sql;
    const char* run;
  };
  // A value outside quotes becomes one question mark. Inside a literal, the whole literal becomes
  // the value: '%' around Name turns into a single ? bound to %O'Brien%, and its quotes disappear,
  // while the constant 'a''b' stays in the SQL. A number or boolean keeps its type although the
  // formula turns it into text. Quotes and question marks inside comments count as plain text, so
  // the value after them is still outside quotes.
  const Case cases[] = {
      {"a value outside quotes", [] { return Join({Text("delete from t where n = "), Name()}); },
       "Shop: delete from t where n = ? [text O'Brien]"},
      {"a literal holding a value",
       [] { return Join({Text("select * from t where n LIKE '%"), Name(), Text("%' and k = 'a''b'")}); },
       "Shop: select * from t where n LIKE ? and k = 'a''b' [text %O'Brien%]"},
      {"numbers and booleans",
       [] {
         return Join({Text("update t set a = "),
                      new KcSftnNumToStr(new KcNftnLookup(CString("Amount"))), Text(", f = "),
                      new KcSftnBoolToStr(new KcBftnLookup(CString("Flag")))});
       },
       "Shop: update t set a = ?, f = ? [number 7] [boolean False]"},
      {"constant text only", [] { return Text("delete from t"); }, "Shop: delete from t"},
      {"quotes inside a block comment open nothing",
       [] { return Join({Text("select 1 /* it's */ , "), Name()}); },
       "Shop: select 1 /* it's */ , ? [text O'Brien]"},
      {"quotes inside a line comment open nothing",
       [] { return Join({Text("select 1 -- it's\n , "), Name()}); },
       "Shop: select 1 -- it's\n , ? [text O'Brien]"},
      {"a question mark in quotes or comments is text",
       [] { return Join({Text("select '?' /* ? */ from t where n = "), Name()}); },
       "Shop: select '?' /* ? */ from t where n = ? [text O'Brien]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh context per case, so the run list and the error list hold this case alone.
    SqlContext ctx;
    Statement(c.sql()).Perform(&ctx);
    EXPECT_EQ(ctx.host.requests.runs, (std::vector<std::string>{c.run}));
    EXPECT_TRUE(ctx.errors.empty());
  }

  // A value inside a quoted name or a comment, a constant question mark
  // outside quotes, or no SQL text at all never runs, with a text that says
  // why.
  const struct {
    KcSftn* sql;
    // A part of the one error expected. Name() by itself is refused because no constant SQL is
    // left around the value, and an unclosed 'x is reported like a quoted name. A constant ?
    // outside quotes would stand beside the bound one: two marks for one value.
    const char* says;
  } refused[] = {
      {Join({Text("select \""), Name(), Text("\" from t")}), "quoted name"},
      {Name(), "no statement text"},
      {Join({Text("select 'x"), Name()}), "quoted name"},
      {Join({Text("select 1 -- "), Name()}), "part of a comment"},
      {Join({Text("select 1 /* "), Name(), Text(" */")}), "part of a comment"},
      {Join({Text("select * from t where a = ? and n = "), Name()}), "question mark"},
  };
  for (const auto& r : refused) {
    SqlContext ctx;
    Statement(r.sql).Perform(&ctx);
    EXPECT_TRUE(ctx.host.requests.runs.empty()) << r.says;
    // An ASSERT, because the next line reads the first error and must not do so on an empty list.
    ASSERT_EQ(ctx.errors.size(), 1u) << r.says;
    EXPECT_NE(ctx.errors[0].find(r.says), std::string::npos) << ctx.errors[0];
  }
}

class Boxes : public korvane::ModalResponder {
 public:
  // Answers OK at once, so no real window opens and waits, and keeps the text for the test to
  // compare.
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    texts.push_back(box.text);
    return IDOK;
  }
  std::vector<std::string> texts;
};

TEST(SqlAction, TheMessageBoxShowsTheOutcome) {
  struct Case {
    bool succeed;
    const char* result;
    const char* format;
    std::vector<std::string> shown;
  };
  // The format holds the success text before $*$ and the failure text after it, and $(1) takes the
  // result. From "0[*#*]42" only the 42 behind the marker is shown. A success without the marker
  // shows "Execution successful.", and a failure shows the result as it stands. A format with no
  // separator, or with nothing before it on success, opens no box.
  const Case cases[] = {
      {true, "0[*#*]42", "Got $(1)$*$Failed: $(1)", {"Got 42"}},
      {true, "done", "Got $(1)$*$Failed: $(1)", {"Got Execution successful."}},
      {false, "no such table", "Got $(1)$*$Failed: $(1)", {"Failed: no such table"}},
      {true, "done", "Got $(1) without a separator", {}},
      {true, "done", "$*$Failed", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    SqlContext ctx;
    ctx.host.requests.succeed = c.succeed;
    ctx.host.requests.result = c.result;
    Boxes boxes;
    // Message boxes go to boxes only while scope lives. It is declared after boxes, so it is gone
    // before the object it refers to.
    korvane::ScopedModalResponder scope(boxes);
    Statement(Text("delete from t"), c.format).Perform(&ctx);
    EXPECT_EQ(boxes.texts, c.shown);
  }
}

TEST(SqlAction, ReturnValuesGoToTheirParameters) {
  SqlContext ctx;
  // A value after the marker, read as the parameter's type.
  ctx.host.requests.result = "0[*#*]3";
  // Amount starts at 7, so the 3 read below can only come from this result.
  Statement(Text("select 3"), "", "Amount", "Scene", true, true).Perform(&ctx);
  EXPECT_EQ(std::string(ctx.Value("Amount")), "3");
  EXPECT_EQ(ctx.host.refreshes, 1);

  // A boolean parameter takes the outcome; a failure refreshes nothing.
  ctx.host.requests.result = "done";
  // The parameter is named "flag" here and still reaches Flag, so letter case does not matter. An
  // empty scope finds the scene's parameter just as "Scene" did.
  Statement(Text("select 1"), "", "flag", "", true, true).Perform(&ctx);
  EXPECT_EQ(std::string(ctx.Value("Flag")), "True");
  ctx.host.requests.succeed = false;
  Statement(Text("select 1"), "", "Flag", "", true, true).Perform(&ctx);
  EXPECT_EQ(std::string(ctx.Value("Flag")), "False");
  // One refresh for each of the two successful runs; the failed third run adds none.
  EXPECT_EQ(ctx.host.refreshes, 2);

  // A value that does not read as the type leaves the parameter as it was.
  ctx.host.requests.succeed = true;
  // Nothing needs to stand before the marker; the text behind it is what is read.
  ctx.host.requests.result = "[*#*]many";
  Statement(Text("select 1"), "", "Amount", "", true).Perform(&ctx);
  EXPECT_EQ(std::string(ctx.Value("Amount")), "3");
  // The whole error list is compared, which also shows that the runs before this one reported
  // nothing.
  EXPECT_EQ(ctx.errors, (std::vector<std::string>{"Error: Cannot cast \"many\" to Number: incompatible data type"}));

  // The global scope, by its loaded name; the host hears of the change.
  ctx.host.requests.result = "[*#*]12.5";
  Statement(Text("select 1"), "", "Total", "Global Parameters", true).Perform(&ctx);
  EXPECT_EQ(std::string(ctx.Value("Total")), "12.5");
  // Exactly one change: the earlier writes to Amount and Flag, which are scene parameters, were
  // not told to the host this way.
  ASSERT_EQ(ctx.host.parameterChanges.size(), 1u);
  EXPECT_EQ(ctx.host.parameterChanges[0], (std::vector<std::string>{"Total"}));
  // Another letter case walks the context's sets as for a scene parameter
  // and finds the viewer's; the host is not told of a global change.
  ctx.host.requests.result = "[*#*]1";
  Statement(Text("select 1"), "", "Total", "global parameters", true).Perform(&ctx);
  EXPECT_EQ(std::string(ctx.Value("Total")), "1");
  EXPECT_EQ(ctx.host.parameterChanges.size(), 1u);
}

// The SQLite test host's request manager behind the scene's display manager.
class SqliteHost : public SqlHost {
 public:
  explicit SqliteHost(const std::string& path) : sqlite(path) {}
  // Takes the place of the recording manager inherited from SqlHost, whose refresh counter stays
  // in use.
  KcDataRequestMgr* GetDataRequestMgr() override { return &sqlite; }
  axl_test::SqliteRequestMgr sqlite;
};

// The first column of the first row of a query on the file, as text.
std::string QueryText(const std::string& path, const char* sql) {
  KcRowDLP rows;
  CString error;
  if (!axl_test::RunSelect(path, sql, &rows, &error)) return "error: " + std::string(error);
  if (rows.IsEmpty()) return "no row";
  CString text;
  if (!rows.GetHead()->GetColumnValue(0, text)) return "null";
  return std::string(text);
}

TEST(SqlAction, ValuesReachSQLiteAsParameters) {
  korvane::test::ScopedTestFolder folder;
  axl_test::SqliteFile file(folder.Path() + "/shop.db", {"create table people(name text)"});
  SqlContext ctx;
  SqliteHost host(file.GetPath());
  // Replaces the recording host that SqlContext set up for itself, so the statements now run on
  // the file.
  ctx.SetDisplayMgr(&host);
  // The scene's Name holds a quote and SQL of its own: it is stored as a
  // value and changes nothing else.
  Statement(Join({Text("insert into people values ('"), Name(), Text("')")})).Perform(&ctx);
  // The count is 1 only if the insert stored O'Brien whole and the comparison binds the same text.
  // It is saved to Amount, which held 7.
  Statement(Join({Text("select count(*) from people where name = "), Name()}), "", "Amount", "", true)
      .Perform(&ctx);
  EXPECT_EQ(std::string(ctx.Value("Amount")), "1");
  // The percent signs are part of the bound value, and LIKE still treats them as wildcards there.
  Statement(Join({Text("select name from people where name LIKE '%"), Name(), Text("%'")}), "", "Name", "", true)
      .Perform(&ctx);
  EXPECT_EQ(std::string(ctx.Value("Name")), "O'Brien");
  // The SQL that reached the file holds question marks where the values were; the name appears
  // only among the bound values.
  EXPECT_EQ(host.sqlite.execRuns,
            (std::vector<std::string>{"Shop: insert into people values (?) [text O'Brien]",
                                      "Shop: select count(*) from people where name = ? [text O'Brien]",
                                      "Shop: select name from people where name LIKE ? [text %O'Brien%]"}));
  EXPECT_TRUE(ctx.errors.empty());
}

TEST(SqlAction, FirstVersionRecordsRunAndAreWrittenAsTheSecond) {
  // Version 256 holds the connection, the SQL and the refresh flag only:
  // the record of version 257 without its last five functions.
  KcStmtExecSql written("Shop", Text("delete t"), new KcBftnConstant(true), nullptr, nullptr, nullptr, nullptr,
                        nullptr);
  // Stored through the base type, the way the record is read back below, so both directions use
  // the same stream operators.
  const Bytes second = Store([&](CArchive& ar) { ar << static_cast<const KcAxlStmt*>(&written); });
  // Bytes 2 and 3 hold the version, low byte first: 01 01 is 0x0101, or 257.
  ASSERT_EQ(second[2], 0x01);
  ASSERT_EQ(second[3], 0x01);
  // The five absent functions take two bytes each at the end of the record, so cutting 10 bytes
  // leaves the shape of the first version.
  Bytes first(second.begin(), second.end() - 10);
  // Turns the version into 0x0100, or 256. Without this, the reader would expect the five
  // functions that were just cut off.
  first[2] = 0x00;
  KcAxlStmt* read = nullptr;
  Load(first, [&](CArchive& ar) { ar >> read; });
  // The archive creates the object and the test has to delete it; the unique_ptr also covers an
  // early return from the ASSERT.
  std::unique_ptr<KcAxlStmt> statement(read);
  ASSERT_NE(statement, nullptr);
  SqlContext ctx;
  // The functions the old record lacks must do no harm here: the statement runs and refreshes with
  // no message, return parameter or save flag.
  statement->Perform(&ctx);
  EXPECT_EQ(ctx.host.requests.runs, (std::vector<std::string>{"Shop: delete t"}));
  EXPECT_EQ(ctx.host.refreshes, 1);

  // There is no writing back in the old form. The statement read from version 256 gives the same
  // bytes as the one first written as 257.
  EXPECT_EQ(Store([&](CArchive& ar) { ar << statement.get(); }), second);
  // Two records that must not load: one whose version bytes 02 01 mean 258, one above the newest
  // known here, with nothing after them, and a good record that is one byte short.
  for (const Bytes& damaged : {Bytes{0x64, 0x00, 0x02, 0x01}, Bytes(second.begin(), second.end() - 1)}) {
    EXPECT_TRUE(axl_test::IsRefused(damaged, [](CArchive& ar) {
      KcAxlStmt* s = nullptr;
      ar >> s;
      delete s;
    }));
  }
}

// The statement on the SQLite test host: what reaches the file, the message
// box's three outcomes, return values and the first record version.
class SqlOnTestHost : public ::testing::Test {
 protected:
  SqlOnTestHost()
      : file(folder.Path() + "/shop.db",
             {"create table people(name text, n integer)", "create table audit(what text)",
              "insert into people values ('Ann', 1)"}),
        host(file.GetPath()) {
    // From here on the statements run against the file and not the recording host that SqlContext
    // installs.
    ctx.SetDisplayMgr(&host);
  }
  // Goes to the file by its path and not through the host, so a check adds no entry to execRuns.
  std::string Query(const char* sql) { return QueryText(file.GetPath(), sql); }

  // Members are built in the order declared here, and the order matters: the file's path comes
  // from the folder, and the host's path from the file.
  korvane::test::ScopedTestFolder folder;
  axl_test::SqliteFile file;
  SqlContext ctx;
  SqliteHost host;
};

TEST_F(SqlOnTestHost, TextAndBoundValuesByTable) {
  struct Case {
    const char* what;
    std::function<KcSftn*()> sql;
    const char* run;
    const char* check;  // a query on the file afterwards
    const char* holds;  // and its answer
  };
  // The cases share one database and build on each other. The table starts with Ann and 1; the
  // first case adds O'Brien with 2, the second sets Ann to 7, and the third deletes O'Brien,
  // leaving one row. In the second, the condition 'False' = ? has to hold for the row to change,
  // so the bound boolean must compare equal to the text False.
  const Case cases[] = {
      {"a row value holding a quote is one value",
       [] { return Join({Text("insert into people values ('"), Name(), Text("', 2)")}); },
       "Shop: insert into people values (?, 2) [text O'Brien]", "select n from people where name = 'O''Brien'",
       "2"},
      {"a number and a boolean",
       [] {
         return Join({Text("update people set n = "), new KcSftnNumToStr(new KcNftnLookup(CString("Amount"))),
                      Text(" where name = 'Ann' and 'False' = "),
                      new KcSftnBoolToStr(new KcBftnLookup(CString("Flag")))});
       },
       "Shop: update people set n = ? where name = 'Ann' and 'False' = ? [number 7] [boolean False]",
       "select n from people where name = 'Ann'", "7"},
      {"a literal around a value binds the whole literal",
       [] { return Join({Text("delete from people where name LIKE '%"), Name(), Text("%'")}); },
       "Shop: delete from people where name LIKE ? [text %O'Brien%]", "select count(*) from people", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The host lives as long as the whole test, so the runs of the case before are dropped first.
    host.sqlite.execRuns.clear();
    Statement(c.sql()).Perform(&ctx);
    EXPECT_EQ(host.sqlite.execRuns, (std::vector<std::string>{c.run}));
    EXPECT_EQ(Query(c.check), c.holds);
  }
  // The quote changed nothing else: both tables are still there.
  EXPECT_EQ(Query("select count(*) from audit"), "0");
  EXPECT_TRUE(ctx.errors.empty());
}

TEST_F(SqlOnTestHost, TheMessageBoxShowsTheOutcome) {
  struct Case {
    const char* sql;
    const char* format;
    std::vector<std::string> shown;
  };
  // The table people holds only Ann, so the count is 1. An insert returns no value and gives the
  // fixed success text. For the missing table, SQLite's own message goes into the failure text.
  // Without the separator no box opens, although the query itself is good.
  const Case cases[] = {
      {"select count(*) from people", "Got $(1)$*$Failed: $(1)", {"Got 1"}},
      {"insert into audit values ('x')", "Done: $(1)$*$Failed: $(1)", {"Done: Execution successful."}},
      {"select * from nowhere", "Got $(1)$*$Failed: $(1)", {"Failed: no such table: nowhere"}},
      {"select count(*) from people", "Got $(1) without a separator", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Boxes boxes;
    korvane::ScopedModalResponder scope(boxes);
    Statement(Text(c.sql), c.format).Perform(&ctx);
    EXPECT_EQ(boxes.texts, c.shown);
  }
}

TEST_F(SqlOnTestHost, ReturnValuesGoToTheirParameters) {
  // An integer result reads into the float parameter.
  Statement(Text("select 3"), "", "Amount", "", true).Perform(&ctx);
  // The real database answers in the same form the recording tests put in by hand: the value
  // follows the marker.
  EXPECT_EQ(std::string(host.sqlite.GetExecSqlResult()), "0[*#*]3");
  EXPECT_EQ(std::string(ctx.Value("Amount")), "3");

  // A boolean parameter gets the outcome: true, then false after a failure,
  // which refreshes nothing.
  Statement(Text("insert into audit values ('y')"), "", "Flag", "", true, true).Perform(&ctx);
  EXPECT_EQ(std::string(ctx.Value("Flag")), "True");
  // Only the insert asked for a refresh; the select before it left that flag at its default of
  // false.
  EXPECT_EQ(host.refreshes, 1);
  Statement(Text("insert into nowhere values (1)"), "", "Flag", "", true, true).Perform(&ctx);
  EXPECT_EQ(std::string(ctx.Value("Flag")), "False");
  EXPECT_EQ(host.refreshes, 1);
}

TEST_F(SqlOnTestHost, FirstVersionRecordsRunAndAreWrittenAsTheSecond) {
  KcStmtExecSql written("Shop", Text("delete from people"), new KcBftnConstant(true), nullptr, nullptr, nullptr,
                        nullptr, nullptr);
  const Bytes second = Store([&](CArchive& ar) { ar << static_cast<const KcAxlStmt*>(&written); });
  // Makes a version 256 record as in the recording test: the ten bytes of the five null functions
  // go, and the low version byte becomes 0.
  Bytes first(second.begin(), second.end() - 10);
  first[2] = 0x00;
  KcAxlStmt* read = nullptr;
  Load(first, [&](CArchive& ar) { ar >> read; });
  std::unique_ptr<KcAxlStmt> statement(read);
  ASSERT_NE(statement, nullptr);
  statement->Perform(&ctx);
  EXPECT_EQ(host.sqlite.execRuns, (std::vector<std::string>{"Shop: delete from people"}));
  // Ann's row is gone, so the SQL read from the old record really ran on the file and was not just
  // recorded.
  EXPECT_EQ(Query("select count(*) from people"), "0");
  EXPECT_EQ(host.refreshes, 1);
  const Bytes rewritten = Store([&](CArchive& ar) { ar << statement.get(); });
  EXPECT_EQ(rewritten, second);
  // The version is also checked by itself: 01 01 is 257, although the statement was read from a
  // 256 record.
  EXPECT_EQ(rewritten[2], 0x01);
  EXPECT_EQ(rewritten[3], 0x01);
}

}  // namespace
