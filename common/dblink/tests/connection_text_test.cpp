// The texts the connection layer writes: connect strings and open flags,
// statement blocks and procedure calls, SQL values, parameters and spatial
// criteria.
#include <gtest/gtest.h>

#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_conn_thread_odbc.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/query_fetch.h"
#include "platform/odbc/odbc_calls.h"

namespace KORVANE_FILE_NAMESPACE {

// UID and PWD are written only when the caller asks for the login to be sent, and each only when
// it is not empty. With neither, the string stays "DSN=Sales" without a closing semicolon. A
// semicolon, a closing brace or a leading blank makes a value go into braces, and a closing brace
// inside is doubled, so x}y becomes {x}}y}.
TEST(ConnectStringTest, TheLoginGoesInAsTheOpenAsksAndValuesAreBraceQuoted) {
  struct Case {
    const char* user;
    const char* password;
    bool send;
    const char* connect;
  } cases[] = {
      {"ann", "pw", true, "DSN=Sales;UID=ann;PWD=pw;"},
      {"ann", "", true, "DSN=Sales;UID=ann;"},
      {"", "pw", true, "DSN=Sales;PWD=pw;"},
      {"", "", true, "DSN=Sales"},
      {"ann", "pw", false, "DSN=Sales"},
      // A value that could add pieces of its own is brace-quoted.
      {"ann", "a;b", true, "DSN=Sales;UID=ann;PWD={a;b};"},
      {"ann", "x}y", true, "DSN=Sales;UID=ann;PWD={x}}y};"},
      {" ann", "pw", true, "DSN=Sales;UID={ ann};PWD=pw;"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.connect, BuildOdbcConnectString("Sales", c.user, c.password, c.send)) << c.user << "/" << c.password;
}

// The flag values are sums of bits. 4 is present in each row, 8 is added when there is no
// prompting or the program shows its own dialog, and 16 is added for full prompting on ORACLE (4 +
// 16 = 20). That ORACLE row is also the one that reports forced; the same request on CALVERA gives
// plain 4.
TEST(ConnectStringTest, OpenFlagsFollowThePrompting) {
  struct Case {
    bool prompt;
    bool ownDialog;
    bool fullPrompting;
    KeDBMSType type;
    DWORD flags;
    bool forced;
  } cases[] = {
      {false, false, false, GENERIC, 12, false}, {true, true, false, GENERIC, 12, false},
      {true, false, true, ORACLE, 20, true},     {true, false, true, CALVERA, 4, false},
      {true, false, false, GENERIC, 4, false},   {false, false, true, ORACLE, 12, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that leaves the output argument
    // unset fails the check.
    bool forced = !c.forced;
    EXPECT_EQ(c.flags, OdbcOpenFlags(c.prompt, c.ownDialog, c.fullPrompting, c.type, forced));
    EXPECT_EQ(c.forced, forced);
  }
}

// Cutting the phrase out must not run the sentences on either side together: "failed." and "Try"
// end up with one blank between them. When the phrase opens the message, one leading blank
// remains, not two.
TEST(ConnectStringTest, TheSetConnectAttrPhraseLeavesTheMessage) {
  EXPECT_EQ("Login failed. Try again", RemoveSetConnectAttrPhrase("Login failed.Driver's SQLSetConnectAttr failedTry again"));
  EXPECT_EQ(" no server", RemoveSetConnectAttrPhrase("Driver's SQLSetConnectAttr failed no server"));
  EXPECT_EQ("plain", RemoveSetConnectAttrPhrase("plain"));
}

// The semicolon that ends a statement is dropped, surrounding blanks and line ends are trimmed,
// and empty pieces are left out, so ";;" gives no statements at all. A doubled quote does not end
// a literal, which keeps 'it''s;' whole. A "--" comment runs to the line end, so the semicolon
// after the newline splits again.
TEST(StatementBlockTest, SemicolonsSplitOnlyOutsideQuotesAndComments) {
  struct Case {
    const char* block;
    std::vector<std::string> statements;
  } cases[] = {
      {"insert into t values ('a;b'); select * from t", {"insert into t values ('a;b')", "select * from t"}},
      {"select 'x;y' from t", {"select 'x;y' from t"}},
      {";;", {}},
      {"select 1;\r\n", {"select 1"}},
      {"select \"a;b\" from t; select 2", {"select \"a;b\" from t", "select 2"}},
      {"select 'it''s;' from t;x", {"select 'it''s;' from t", "x"}},
      {"select 1 -- one; two\n; select 2", {"select 1 -- one; two", "select 2"}},
      {"select /* a; b */ 1; select 2", {"select /* a; b */ 1", "select 2"}},
      {"begin work;", {"begin work"}},
  };
  for (const Case& c : cases) {
    CStringArray statements;
    KcDbConnODBC::SplitStatementBlock(c.block, statements);
    // Copied into a standard vector because gtest can compare and print that as a whole.
    std::vector<std::string> got;
    for (INT_PTR i = 0; i < statements.GetSize(); ++i) got.emplace_back(statements[i]);
    EXPECT_EQ(c.statements, got) << c.block;
  }
}

// Text without the word call gets "{Call " put in front. Text that already starts with call, in
// whatever case, keeps its own spelling and gets only the braces it lacks, so a complete "{call
// sp_who}" comes back unchanged.
TEST(StatementBlockTest, ProcedureCallsGetTheirBraces) {
  struct Case {
    const char* text;
    const char* call;
  } cases[] = {
      {"sp_who", "{Call sp_who}"},
      {"call sp_who(1)", "{call sp_who(1)}"},
      {"CALL sp_who", "{CALL sp_who}"},
      {"{call sp_who", "{call sp_who}"},
      {"{call sp_who}", "{call sp_who}"},
      {"? = call sp_who", "? = call sp_who}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call, KcDbConnThreadODBC::MakeProcedureCall(c.text)) << c.text;
}

// The value and the type together decide the form. The word null in any case, or a null pointer,
// gives NULL whatever the type. A numeric type leaves a well-formed number bare, while a text type
// or no type quotes it. A value already in single quotes stays as it is, and double quotes around
// a value turn into single ones. A lone quote is data, not a delimiter, so it is doubled inside
// its own pair: four quotes in all.
TEST(SqlValueTest, GenericRulesWithoutAnOpenDatabase) {
  KcDbMgr manager;
  struct Case {
    const char* value;
    const char* type;
    const char* literal;
  } cases[] = {
      {nullptr, "INTEGER", "NULL"},
      {"null", "varchar", "NULL"},
      {"NuLl", nullptr, "NULL"},
      {"O'Brien", nullptr, "'O''Brien'"},
      {"'quoted'", "", "'quoted'"},
      {"\"dq\"", "varchar", "'dq'"},
      {"'", "varchar", "''''"},
      {"42", "INTEGER", "42"},
      {"-4.5e3", "double", "-4.5e3"},
      {"42", "varchar", "'42'"},
      {"7", "(literal)", "7"},
      {"abc", "(literal)", "'abc'"},
      // Unsafe values for a bare type come quoted as text.
      {"1; drop table t", "integer", "'1; drop table t'"},
      {"1 or 1=1", "INT", "'1 or 1=1'"},
      {"'7'", "INTEGER", "'7'"},
      {"", "INTEGER", "''"},
  };
  // The first row streams a null char pointer, which gtest prints as "(null)".
  for (const Case& c : cases) EXPECT_EQ(c.literal, manager.CreateSQLParamValue(c.value, c.type)) << c.value;
}

// Names match without regard to case, so :ID is replaced too. The longer token :idx and the quoted
// ':id' stay.
TEST(SqlValueTest, ParametersAreReplacedAsWholeTokensOutsideQuotes) {
  KcDbMgr manager;
  CString sql = "select * from t where a = :id and b = ':id' and c = :idx and d = :ID";
  // The value spells the parameter's own name. The replacement must therefore not be scanned
  // again, or the text just put in would be taken for another occurrence.
  manager.SetQueryParam(sql, "id", "varchar", ":id");
  EXPECT_EQ("select * from t where a = ':id' and b = ':id' and c = :idx and d = ':id'", sql);
  // An operator ends the name without a blank, so :n+1 and :n*2 are both found. The INTEGER type
  // puts the 3 in bare.
  sql = "select :n+1, :n*2 from t";
  manager.SetQueryParam(sql, "n", "INTEGER", "3");
  EXPECT_EQ("select 3+1, 3*2 from t", sql);
}

// Each occurrence becomes its own marker with its own copy of the value, because ODBC matches
// values to markers by position. A new value has to be inserted at the index of its marker,
// counting markers that were already there.
TEST(SqlValueTest, BoundParametersBecomeMarkersWithValuesInMarkerOrder) {
  KcDbMgr manager;
  CString sql = "select * from t where a = :b and c = ':a' and d = ? and e = :A and f = :B";
  KcSqlParams params;
  params.AddText("given");  // the value of the "?" already in the text
  // b stands before and after the existing marker, so the list grows from {given} to {7, given,
  // 7}.
  manager.BindQueryParam(sql, params, "b", "INTEGER", "7");
  // The marker for :A is the third in the text, so its value goes in at index 2: {7, given, x' or
  // 1=1;--, 7}. The quoted ':a' is no parameter and adds nothing.
  manager.BindQueryParam(sql, params, "a", "varchar", "x' or 1=1;--");
  EXPECT_EQ("select * from t where a = ? and c = ':a' and d = ? and e = ? and f = ?", sql);
  std::vector<std::string> described;
  for (int i = 0; i < params.GetCount(); ++i) described.emplace_back(params.Describe(i));
  EXPECT_EQ((std::vector<std::string>{"7", "'given'", "'x'' or 1=1;--'", "7"}), described);

  // The kind follows the value as well as the declared type. An INTEGER with a fraction or an
  // exponent is bound as Real, and one that is not a number as Text. A text type keeps digits as
  // Text, but the word null becomes Null even there.
  struct Case {
    const char* type;
    const char* value;
    KcSqlParams::Kind kind;
  } cases[] = {
      {"INTEGER", "12", KcSqlParams::Kind::Integer}, {"INTEGER", "2.5", KcSqlParams::Kind::Real},
      {"INTEGER", "1e10", KcSqlParams::Kind::Real},  {"INTEGER", "12 or 1=1", KcSqlParams::Kind::Text},
      {"varchar", "12", KcSqlParams::Kind::Text},    {"", "12", KcSqlParams::Kind::Text},
      {"varchar", "null", KcSqlParams::Kind::Null},
  };
  for (const Case& c : cases) {
    CString one = "select :p";
    KcSqlParams values;
    manager.BindQueryParam(one, values, "p", c.type, c.value);
    EXPECT_EQ("select ?", one);
    // Asserted because the next line reads the element at index 0.
    ASSERT_EQ(1, values.GetCount());
    EXPECT_EQ(c.kind, values.GetAt(0).kind) << c.type << " " << c.value;
  }
}

// Blanks separate tokens but are not needed: "a<=b" gives three. Two-character operators, exponent
// numbers and quoted literals with doubled quotes stay whole. A colon belongs to the parameter
// name after it, and a point starts a new token, so ":p_1.c" gives ":p_1" and ".c".
TEST(SqlValueTest, TheTokenizerSplitsWordsNumbersAndOperators) {
  KcDbMgr manager;
  const CString sql = "a<=b <> 'x''y' 1.5e2|| :p_1.c";
  std::vector<std::string> tokens;
  int start = 0;
  int end = 0;
  CString token;
  while (manager.GetNextToken(sql, start, end, token)) {
    tokens.emplace_back(token);
    // The call does not move on by itself; the next search starts where the last token ended.
    start = end;
  }
  EXPECT_EQ((std::vector<std::string>{"a", "<=", "b", "<>", "'x''y'", "1.5e2", "||", ":p_1", ".c"}), tokens);
}

// Start and end are offsets into the original text, with end just past the clause. Without a where
// clause both mark the place where one could go: "select a from t " is 16 characters long, so 16
// and 16. With one, the 18 characters of "where x = 'ORDER' " run from 16 to 34, and the quoted
// ORDER does not end it. A semicolon does, at 25 in the fourth row.
TEST(SqlValueTest, FindPredicateFindsTheFilterClause) {
  struct Case {
    const char* sql;
    bool select;
    const char* filter;
    int start;
    int end;
  } cases[] = {
      {"select a from t order by a", true, "", 16, 16},
      {"select a from t where x = 'ORDER' order by a", true, "where x = 'ORDER' ", 16, 34},
      {"  SELECT a FROM t WHERE b=1", true, "WHERE b=1", 18, 27},
      {"select a from t where b=1; drop", true, "where b=1", 16, 25},
      {"INSERT into t values (1)", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    int start = -1;
    int end = -1;
    CString filter;
    bool hasFilter = false;
    EXPECT_EQ(c.select, KcDbMgr::FindPredicate(c.sql, &start, &end, &filter, &hasFilter)) << c.sql;
    // For a statement that is not a select only the return value is checked.
    if (!c.select) continue;
    EXPECT_EQ(c.filter, filter) << c.sql;
    EXPECT_EQ(c.start, start) << c.sql;
    EXPECT_EQ(c.end, end) << c.sql;
  }
}

TEST(SqlValueTest, SpatialCriteriaNarrowASelectOnAnIdentifierOnly) {
  CString criteria;
  // The corners arrive as x, y, x, y in no fixed order and are sorted first: 5 and -2 become right
  // 5 and left -2. A placeholder that is not known, here %x%, stays in the text.
  ASSERT_TRUE(KcDbMgr::CreateSpatialCriteria("Overlap('(%left%,%bottom%,%right%,%top%)'::sp2box, %col%::sp2box) %x%",
                                             "geo", 5, 1.5, -2, 3, criteria));
  EXPECT_EQ("Overlap('(-2,1.5,5,3)'::sp2box, geo::sp2box) %x%", criteria);
  // Corners keep every digit.
  ASSERT_TRUE(KcDbMgr::CreateSpatialCriteria("%left%,%bottom%", "geo", 2345678.125, -0.000123456789, 2345679, 1,
                                             criteria));
  EXPECT_EQ("2345678.125,-0.000123456789", criteria);

  KcDbMgr manager;
  CString narrowed;
  // Without a criteria signature there is nothing to add, so the call reports failure.
  EXPECT_FALSE(manager.GetSpatialQuery("select a from t", "geo", 0, 0, 1, 1, narrowed));
  manager.SetSpatialCriteriaSignature("inside(%col%, %left%, %top%)");
  ASSERT_TRUE(manager.GetSpatialQuery("select a from t order by a", "geo", 0, 0, 1, 2, narrowed));
  // The criteria goes in at the offset FindPredicate reports, before the order by. It starts with
  // " where" here and with " and" when the statement already has a filter.
  EXPECT_EQ("select a from t  where inside(geo, 0, 2) order by a", narrowed);
  ASSERT_TRUE(manager.GetSpatialQuery("select a from t where b = 1", "t.geo", 0, 0, 1, 2, narrowed));
  EXPECT_EQ("select a from t where b = 1 and inside(t.geo, 0, 2) ", narrowed);
  // The column name goes into the SQL text as it is, so it must be an identifier: no leading
  // digit, no empty part between points, not empty. Points may qualify it, and a quoted name may
  // hold blanks and doubled quotes.
  for (const char* column : {"geo) or (1=1", "geo; drop table t", "1geo", "a..b", ""})
    EXPECT_FALSE(manager.GetSpatialQuery("select a from t", column, 0, 0, 1, 2, narrowed)) << column;
  EXPECT_TRUE(manager.GetSpatialQuery("select a from t", "\"Geo \"\"Col\"\"\"", 0, 0, 1, 2, narrowed));
}

// The joined statement text alone does not identify a fetch; the separate lists, the last
// constructor argument and the bound values count as well.
TEST(QueryFetchTest, StatementSetsAndSharedStatements) {
  KcStringDLP setup;
  setup.Append(new CString("set a;"));
  setup.Append(new CString("set b;"));
  auto* fetch = new KcQueryFetchODBC(nullptr, &setup, "select 1", nullptr, nullptr);
  auto* twin = new KcQueryFetchODBC(nullptr, &setup, "select 1", nullptr, "G");
  EXPECT_EQ("set a;set b;select 1", fetch->GetStatementSet());
  // The two fetches differ only in the last argument, "G", which is enough to make them unequal
  // although their text is the same.
  EXPECT_FALSE(*fetch == *twin);
  EXPECT_EQ(fetch->GetStatementSet(), twin->GetStatementSet());
  EXPECT_TRUE(fetch->SameStatements(&setup, "select 1", nullptr));
  // The same joined text from other lists is not the same statements.
  KcStringDLP other;
  other.Append(new CString("set a;set b;"));
  EXPECT_EQ(fetch->GetStatementSet(), KcQueryFetch::StaticGetStatementSet(&other, "select 1", nullptr));
  EXPECT_FALSE(fetch->SameStatements(&other, "select 1", nullptr));
  // The same statements with other bound values are another fetch.
  KcSelectParams values;
  values.select.AddInteger(1);
  fetch->SetParams(&values);
  EXPECT_FALSE(fetch->SameStatements(&setup, "select 1", nullptr));
  EXPECT_TRUE(fetch->SameStatements(&setup, "select 1", nullptr, &values));
  // Changing the caller's values afterwards makes the comparison fail, so the fetch compares with
  // the values as they were at SetParams.
  values.select.AddText("x");
  EXPECT_FALSE(fetch->SameStatements(&setup, "select 1", nullptr, &values));

  KcRowDLP two, three;
  for (int i = 0; i < 2; ++i) {
    KcRow* row = new KcRow;
    two.AddTail(row);
    // Gives up the creator's reference; the list keeps the row alive from here.
    row->Release();
  }
  for (int i = 0; i < 3; ++i) {
    KcRow* row = new KcRow;
    three.AddTail(row);
    row->Release();
  }
  fetch->AppendRows(&two);
  fetch->AppendRows(&three);
  EXPECT_EQ(5, fetch->Entries());
  // AppendRows shares the row objects rather than copying them, and the source list keeps its
  // rows.
  EXPECT_EQ(two.GetHead(), fetch->GetResultRows()->GetHead());
  KcRowInfo* before = twin->GetRowInfo();
  // The new list is handed over to the fetch. Replacing the rows leaves the row info object in
  // place.
  twin->SetResultRows(new KcRowDLP);
  EXPECT_EQ(0, twin->Entries());
  EXPECT_EQ(before, twin->GetRowInfo());
  fetch->Release();
  twin->Release();
  // The lists hold plain pointers to strings made with new above, so each string is removed and
  // deleted here.
  for (KcStringDLP* list : {&setup, &other})
    while (!list->IsEmpty()) delete list->RemoveHead();
}

}  // namespace
