// The analysis of hand-written SQL: statements for a run, the names of the
// select list's output columns, parameter markers and their renaming.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/query/column.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/tests/studio_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

// A query whose text was typed by hand.
KcQuery* TypedQuery(const char* sql, const char* name = "Q") {
  auto* query = new KcQuery(name);
  query->SetSql(sql);
  query->GetDiagram()->SetValid(false);
  return query;
}

std::vector<std::string> Texts(const KcStringDLP& list) {
  std::vector<std::string> texts;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) texts.emplace_back(*list.GetNext(position));
  return texts;
}

void EmptyList(KcStringDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

TEST(QueryAnalysis, StatementsBeforeTheSelectAndAfterIt) {
  struct Case {
    const char* sql;
    std::vector<std::string> before;
    const char* select;
    std::vector<std::string> after;
    bool found;
  };
  const Case cases[] = {
      {"SET ISOLATION TO DIRTY READ; SELECT a FROM t; DROP TABLE x",
       {"SET ISOLATION TO DIRTY READ;"}, "SELECT a FROM t;", {"DROP TABLE x"}, true},
      {"CALL proc(1); SELECT a FROM t", {"{CALL  proc(1) }"}, "SELECT a FROM t", {}, true},
      {"SELECT a FROM t; CALL proc(1)", {}, "SELECT a FROM t;", {"CALL proc(1)"}, true},
      // Earlier SELECTs run before the last one; a comment hides what it holds.
      {"select 1; -- ; delete from t\nselect 2; select 3", {"select 1;", "select 2;"}, "select 3", {}, true},
      {"update t set a = ';'; select b from t", {"update t set a = ';';"}, "select b from t", {}, true},
      {"x; CALLDATA p(2); y", {"x;"}, "{CALL  p(2) }", {"y"}, true},
      // SELECT ... INTO writes a table: no SELECT.
      {"SELECT a FROM t INTO TEMP x", {}, "SELECT a FROM t INTO TEMP x", {}, false},
      {"", {}, "", {}, false},
  };
  for (const Case& c : cases) {
    KcQuery* query = TypedQuery(c.sql);
    KcStringDLP before, after;
    CString select;
    EXPECT_EQ(query->GetStatements(&before, select, &after), c.found) << c.sql;
    EXPECT_EQ(Texts(before), c.before) << c.sql;
    EXPECT_EQ(std::string(select), c.select) << c.sql;
    EXPECT_EQ(Texts(after), c.after) << c.sql;
    EmptyList(before);
    EmptyList(after);
    query->Release();
  }
  // The studio's placeholder for a host product query is never split.
  KcQuery* jov = TypedQuery("select 1", KcQuery::kJovQueryName);
  KcStringDLP before;
  CString select = "untouched";
  EXPECT_FALSE(jov->GetStatements(&before, select, nullptr));
  EXPECT_EQ(select, "untouched");
  jov->Release();
}

TEST(QueryAnalysis, OutputColumnNames) {
  struct Case {
    const char* sql;
    bool named;
    std::vector<std::string> columns;
  };
  const Case cases[] = {
      {"SELECT a, b AS total FROM t", true, {"a", "total"}},
      {"SELECT DISTINCT x FROM t", true, {"x"}},
      // An alias follows only a complete operand.
      {"SELECT a + b FROM t", true, {"a + b"}},
      {"SELECT price total, t.c, count(*) n FROM t", true, {"total", "t.c", "n"}},
      {"SELECT -x neg, 'a' || b label FROM t", true, {"neg", "label"}},
      {"SELECT CAST(a AS CHARACTER VARYING(10)) c FROM t", true, {"c"}},
      // DECIMAL needs precision and scale: a type of that name, then brackets.
      {"SELECT x::DECIMAL(10) FROM t", true, {"x::DECIMAL(10)"}},
      {"SELECT x::CHARACTER VARYING(10) v FROM t", true, {"v"}},
      {"SELECT sum(DISTINCT a), f(x => 1) FROM t", true, {"sum(DISTINCT a)", "f(x => 1)"}},
      {"SELECT :p FROM t", false, {}},
      {"SELECT :p AS v FROM t", true, {"v"}},
      {"SELECT * FROM t", false, {}},
      {"SELECT t.* FROM t", false, {}},
      {"SELECT a, (b FROM t", false, {"a"}},
      {"DELETE FROM t", false, {}},
  };
  for (const Case& c : cases) {
    KcQuery* query = TypedQuery(c.sql);
    KcColumnDLP columns;
    EXPECT_EQ(query->GetColumnNames(&columns, false), c.named) << c.sql;
    std::vector<std::string> names;
    for (POSITION position = columns.GetHeadPosition(); position != nullptr;)
      names.emplace_back(columns.GetNext(position)->GetEffectiveName());
    EXPECT_EQ(names, c.columns) << c.sql;
    query->Release();
  }
  // A star is taken when allowed, but only as the last item.
  KcQuery* star = TypedQuery("SELECT a, * FROM t");
  KcColumnDLP columns;
  EXPECT_TRUE(star->GetColumnNames(&columns, true));
  EXPECT_EQ(columns.GetCount(), 2);
  star->Release();
  KcQuery* notLast = TypedQuery("SELECT *, a FROM t");
  KcColumnDLP none;
  EXPECT_FALSE(notLast->GetColumnNames(&none, true));
  EXPECT_TRUE(none.IsEmpty());
  notLast->Release();
}

TEST(QueryAnalysis, AValidDiagramNamesTheColumnsFromItsGrid) {
  auto* query = new KcQuery("Q");
  query->SetSql("select ignored from t");
  KcQueryGridCells& cells = query->GetDiagram()->GetCells();
  cells.SetValue(1, 1, "o.amount");
  cells.SetValue(4, 1, "Total");
  cells.SetValue(1, 3, "o.id");
  KcColumnDLP columns;
  ASSERT_TRUE(query->GetColumnNames(&columns, false));
  ASSERT_EQ(columns.GetCount(), 2);
  EXPECT_EQ(columns.GetHead()->GetName(), "Total");
  EXPECT_EQ(columns.GetHead()->GetColumn(), "o.amount");
  EXPECT_EQ(columns.GetTail()->GetEffectiveName(), "o.id");
  query->Release();
}

TEST(QueryAnalysis, DataTypesTakeTheirLongestName) {
  struct Case {
    const char* text;
    const char* type;  // null: no type
  };
  const Case cases[] = {
      {"CHARACTER VARYING(10) x", "CHARACTER VARYING(10)"},
      {"character(4)", "character(4)"},
      {"DOUBLE PRECISION", "DOUBLE PRECISION"},
      {"TEXT IN TABLE", "TEXT IN TABLE"},
      {"TEXT IN space1", "TEXT IN space1"},
      {"NUMERIC(10, 2)", "NUMERIC(10, 2)"},
      {"DATETIME YEAR TO FRACTION(3)", "DATETIME YEAR TO FRACTION(3)"},
      {"INTERVAL DAY(5) TO SECOND", "INTERVAL DAY(5) TO SECOND"},
      {"INT8", "INT8"},
      {"VARCHAR", "VARCHAR"},  // a required size is missing: a type of that name
      {"mytype::INTEGER", "mytype::INTEGER"},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    int end = 0;
    CString type;
    const bool found = KcQuery::ParseDataType(c.text, 0, end, type);
    EXPECT_EQ(found, c.type != nullptr) << c.text;
    if (found) {
      EXPECT_EQ(std::string(type), c.type) << c.text;
    }
  }
}

TEST(QueryAnalysis, LiteralsNumbersAndBrackets) {
  struct Case {
    bool (*parse)(const CString&, int, int&, CString&);
    const char* text;
    const char* form;  // null: none
  };
  const Case cases[] = {
      {KcQuery::ParseNumber, " -1.5e3,", "-1.5e3"},
      {KcQuery::ParseNumber, "12abc", nullptr},
      {KcQuery::ParseConstant, "5 UNITS DAY", "5 UNITS DAY"},
      {KcQuery::ParseConstant, "5 UNITS x", nullptr},
      {KcQuery::ParseConstant, "CURRENT YEAR TO DAY", "CURRENT YEAR TO DAY"},
      {KcQuery::ParseConstant, "DATETIME (2001-01-02 10:11) YEAR TO MINUTE", "DATETIME (2001-01-02 10:11) YEAR TO MINUTE"},
      {KcQuery::ParseConstant, "DATETIME (2001) YEAR TO YEAR", nullptr},
      {KcQuery::ParseDateTimeValue, "12:30:15.25)", "12:30:15.25"},
      {KcQuery::ParseDateTimeValue, "1-2-3-4", nullptr},
      {KcQuery::ParseTableName, "db@srv:own.tab(", "db@srv:own.tab"},
      {KcQuery::ParseTableName, "'//srv/db':tab", "'//srv/db':tab"},
      {KcQuery::ParseColumnRef, "t.name[1,3] x", "t.name[1,3]"},
      {KcQuery::ParseAggregate, "count(*)", "count(*)"},
      {KcQuery::ParseAggregate, "AVG(DISTINCT a + 1)", "AVG(DISTINCT a + 1)"},
      {KcQuery::ParseRowConstructor, "ROW(1, 'a')", "ROW(1, 'a')"},
  };
  for (const Case& c : cases) {
    int end = 0;
    CString form;
    const bool found = c.parse(c.text, 0, end, form);
    EXPECT_EQ(found, c.form != nullptr) << c.text;
    if (found) {
      EXPECT_EQ(std::string(form), c.form) << c.text;
    }
  }
  struct Brackets {
    const char* text;
    bool matched;
  };
  for (const Brackets& b : {Brackets{"a, (b)[c], ')') rest", true}, Brackets{"a [b) c", false},
                            Brackets{"a; b)", false}, Brackets{"'open)", false}, Brackets{"a", false}}) {
    int end = 0;
    CString group;
    EXPECT_EQ(KcQuery::MatchBrackets(b.text, ')', 0, end, group), b.matched) << b.text;
  }
}

TEST(QueryAnalysis, ParameterMarkers) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"a ::b", {}},
      {"a = :b", {"b"}},
      {"x:b", {}},
      {"':b' -- :c\n /* :d */ :e", {"e"}},
      {":first, f(:second)", {"first", "second"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    int start = 0;
    int end = 0;
    CString name;
    while (KcQuery::FindNextParameter(c.text, start, end, name)) {
      names.emplace_back(name);
      start = end;
    }
    EXPECT_EQ(names, c.names) << c.text;
  }
}

TEST(QueryAnalysis, TheTextDecidesTheParameters) {
  KcQuery* query = TypedQuery("select * from t where a = :p and b = :q");
  auto* kept = new KcQueryParam("defined", "integer", true);
  query->AddParameter(kept);
  query->GetParameters()->GetParameter("q")->SetType("integer");
  // Explicitly defined parameters stay; the text's come after them in the
  // order of their first marker, a known one keeping its settings.
  query->SetSql("select * from t where b = :Q and c = :r");
  std::vector<std::string> names;
  for (POSITION position = query->GetParameters()->GetHeadPosition(); position != nullptr;) {
    const KcQueryParam* param = query->GetParameters()->GetNext(position);
    names.emplace_back(std::string(param->GetName()) + " " + std::string(param->GetType()));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"defined integer", "q integer", "r (literal)"}));

  query->SetSql("x = :p AND y = :P AND z = :px");
  query->RenameParameterInSql("p", "q");
  CString text;
  query->GetSqlText(text);
  EXPECT_EQ(text, "x = :q AND y = :q AND z = :px");
  ASSERT_NE(query->GetParameters()->GetParameter("q"), nullptr);
  EXPECT_EQ(query->GetParameters()->GetParameter("p"), nullptr);
  query->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
