// The query diagram turned into a query model and SQL: how fields are
// qualified by their boxes, the display-name rules, sorts, aggregates and
// the generated text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "datapak/string_list.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/tests/archive_bytes.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/modal_responder.h"
#include "platform/user/system_metrics.h"
#include "sqlmodel/query_model.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

namespace KORVANE_FILE_NAMESPACE {

// A table with the named columns.
void FillTable(KcWorkbookTable& table, const char* name, std::initializer_list<const char*> columns) {
  // Each column gets its name and its parent before it joins the table. The fixtures never delete
  // these columns themselves; once added they are left to the table.
  table.SetName(name);
  for (const char* columnName : columns) {
    auto* column = new KcWorkbookColumn;
    column->SetName(columnName);
    column->SetParentTable(&table);
    table.AddColumn(column);
  }
}

// A query out of SQL mode whose diagram has boxes O (orders) and C
// (customers).
struct DesignedQuery {
  // The boxes are given the addresses of the member tables, so a DesignedQuery has to stay where
  // it was built; a copy's boxes would still point into the first one.
  DesignedQuery() {
    FillTable(orders, "orders", {"id", "amount", "cust_id"});
    FillTable(customers, "customers", {"id", "name"});
    query = new KcQuery("Q");
    diagram = query->GetDiagram();
    diagram->GetBoxes().AddTail(new KcQueryListBoxInfo(diagram, &orders, "O"));
    diagram->GetBoxes().AddTail(new KcQueryListBoxInfo(diagram, &customers, "C"));
    // Out of SQL mode, GetSql writes its text from the grid and the boxes, which the SQL
    // generation test relies on.
    query->SetSqlMode(false);
  }
  // The body of a destructor runs before the members are destroyed, so the query is released while
  // the tables its boxes point to still exist.
  ~DesignedQuery() { query->Release(); }
  // Sets grid column nColumn's cells from row 1 on (field, table, owner,
  // display name, aggregate, sort, key sequence).
  void Column(int nColumn, const std::vector<const char*>& cells) {
    // Cell 0 of the vector goes to row 1, since row 0 is not one of the criteria rows. A short
    // list sets only its own rows: {"name", "C"} fills rows 1 and 2 and leaves whatever rows 3 to
    // 7 held before.
    for (size_t row = 0; row < cells.size(); ++row) diagram->GetCells().SetValue(int(row) + 1, nColumn, cells[row]);
  }
  // Row 4 is the display name, the fourth cell in Column's order.
  CString Name(int nColumn) const { return diagram->GetCells().GetValue(4, nColumn); }

  KcWorkbookTable orders;
  KcWorkbookTable customers;
  KcQuery* query = nullptr;
  KcQueryDiagramObj* diagram = nullptr;
};

// Flattens the model's columns, in list order, to "expression|alias" so that a whole model
// compares as one vector. An unnamed column keeps its bar, as in "COUNT(O.*)|".
std::vector<std::string> FieldsOf(const KcQueryModel* model) {
  std::vector<std::string> fields;
  for (POSITION position = model->GetColumnList().GetHeadPosition(); position != nullptr;) {
    const KcQueryModelColumnInfo* column = model->GetColumnList().GetNext(position);
    fields.push_back(std::string(column->GetFieldExpr()) + "|" + std::string(column->GetAlias()));
  }
  return fields;
}

// Each case fills only grid column 1 and reads the field back from the model. Box order matters: O
// stands before C, so an unqualified name that both tables had would go to O.
TEST(QueryDiagramModel, FieldsAreQualifiedByTheirBoxes) {
  struct Case {
    const char* field;
    const char* table;
    const char* aggregate;
    const char* expected;  // field expression | display name
  };
  const Case cases[] = {
      {"amount", "", "", "O.amount|Expr1"},      // the first box with the column
      {"AMOUNT", "o", "", "O.AMOUNT|Expr1"},     // the alias as the box has it
      {"name", "O", "", "O.name|Expr1"},         // O has no name: C's, T kept
      {"*", "O", "COUNT", "COUNT(O.*)|"},        // a star keeps its box, no name
      {"*", "", "", "*|"},                       // a plain star stays
      {"1 + 2", "", "", "1 + 2|Expr1"},          // an expression stays
      {"amount", "X", "", "amount|Expr1"},       // no box X: left as it is
      {"amount", "", "SUM", "SUM(O.amount)|Sum_Expr"},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps the cells of one case out of the next, as Column never
    // clears the rows it is not given.
    DesignedQuery q;
    q.Column(1, {c.field, c.table, "", "", c.aggregate});
    // The expected vector has one entry, so this also checks that the empty grid columns add
    // nothing to the model.
    EXPECT_EQ(FieldsOf(q.diagram->BuildQueryModel()), std::vector<std::string>{c.expected}) << c.field << " " << c.table;
  }
}

// The sort key is the seventh cell and the sort order the sixth. Column 3 is left empty on
// purpose: a gap must not end the reading of the grid, or N and K would be lost.
TEST(QueryDiagramModel, SortsAggregatesTablesAndFilters) {
  DesignedQuery q;
  q.Column(1, {"amount", "O", "", "A", "", "descending", "1"});
  q.Column(2, {"id", "C", "", "B", "", "", "1"});   // key 1 taken: dropped
  q.Column(4, {"name", "C", "", "N", "", "", "2"});  // empty order: ascending
  q.Column(5, {"cust_id", "O", "", "K", "", "", "x"});  // not a number: 0
  // The filters are free text in column 0: row 8 becomes the row filter (WHERE) and row 9 the
  // filter on groups, so the condition on a sum belongs in row 9.
  q.diagram->GetCells().SetValue(8, 0, "O.cust_id = C.id");
  q.diagram->GetCells().SetValue(9, 0, "SUM(O.amount) > 5");
  q.diagram->SetUniqueResults(true);
  q.diagram->SetMaxRecords("10");
  KcQueryModel* model = q.diagram->BuildQueryModel();
  std::vector<std::string> sorts;
  for (POSITION position = model->GetSortList().GetHeadPosition(); position != nullptr;) {
    const KcQueryModelSort* sort = model->GetSortList().GetNext(position);
    sorts.push_back(std::string(sort->GetFieldAlias()) + " " + std::string(sort->GetSortType()) + " " +
                    std::to_string(sort->GetSortNumber()));
  }
  // Sorts come out by key number, not by grid position: K stands in column 5 but has key 0 and
  // leads. B is missing because column 1 had already taken key 1.
  EXPECT_EQ(sorts, (std::vector<std::string>{"K ascending 0", "A descending 1", "N ascending 2"}));
  // The tables come from the boxes and in their order, orders first and customers last.
  ASSERT_EQ(model->GetTableList().GetCount(), 2);
  EXPECT_EQ(model->GetTableList().GetHead()->GetName(), "orders");
  EXPECT_EQ(model->GetTableList().GetTail()->GetAlias(), "C");
  EXPECT_EQ(model->GetRowFilterConstraint(), "O.cust_id = C.id");
  EXPECT_EQ(model->GetGroupingFilterConstraint(), "SUM(O.amount) > 5");
  EXPECT_TRUE(model->IsUniqueResults());
  EXPECT_EQ(model->GetMaxRecords(), "10");
  EXPECT_EQ(model->GetQueryName(), "Q");
  // The model is the diagram's own and is rebuilt in place.
  EXPECT_EQ(q.diagram->BuildQueryModel(), model);

  // A hidden aggregate row: its aggregates are ignored.
  DesignedQuery hidden;
  // The cells still hold SUM and key 1 when the rows are hidden. Hiding works through the flags
  // alone, so the model must ignore cells that are filled.
  hidden.Column(1, {"amount", "O", "", "S", "SUM", "", "1"});
  hidden.diagram->SetHideAggregateRow(true);
  hidden.diagram->SetHideKeySequenceRow(true);
  model = hidden.diagram->BuildQueryModel();
  // The field loses its SUM, but the typed name S is kept.
  EXPECT_EQ(FieldsOf(model), std::vector<std::string>{"O.amount|S"});
  EXPECT_TRUE(model->GetAggregateList().IsEmpty());
  EXPECT_TRUE(model->GetSortList().IsEmpty());  // hidden key sequence, no order
}

// Checks the diagram's smaller queries. HasCountStar looks for a bare star under COUNT in any grid
// column; a qualified star does not count.
TEST(QueryDiagramModel, CountStarSortNumbersAndTheParameterList) {
  DesignedQuery q;
  EXPECT_FALSE(q.diagram->HasCountStar());
  q.Column(1, {"O.*", "", "", "", "COUNT"});
  EXPECT_FALSE(q.diagram->HasCountStar());
  // The aggregate's case does not matter, and the O.* in column 1 does not hide the match in
  // column 2.
  q.Column(2, {"*", "", "", "", "count"});
  EXPECT_TRUE(q.diagram->HasCountStar());
  // Key sequence numbers are free once each, until the list is reset.
  EXPECT_TRUE(q.diagram->AppendSort("", 1));
  // Key 1 is refused although the order differs: the number alone decides.
  EXPECT_FALSE(q.diagram->AppendSort("descending", 1));
  EXPECT_TRUE(q.diagram->AppendSort("", 2));
  // A key of -1 claims no number, so it can be appended again and again.
  EXPECT_TRUE(q.diagram->AppendSort("", -1));
  EXPECT_TRUE(q.diagram->AppendSort("", -1));
  // The reset frees the numbers, so key 1 is accepted once more below.
  q.diagram->ResetSortList();
  EXPECT_TRUE(q.diagram->AppendSort("", 1));
  // No data frame shows the query yet.
  EXPECT_EQ(q.diagram->FindDataFrame(), nullptr);
  EXPECT_EQ(q.diagram->GetFramePage(), -1);
  // The test takes the starting state as it finds it and checks only that the toggle turns it
  // round.
  const bool visible = q.diagram->IsParameterListVisible();
  q.diagram->ToggleParameterList();
  EXPECT_NE(q.diagram->IsParameterListVisible(), visible);
  // The box was constructed with the diagram, not the query, and reaches the query through it.
  EXPECT_EQ(q.diagram->GetBoxes().GetHead()->GetQuery(), q.query);
}

// Names made from fields are at most 18 characters long, drop the box's alias and quotes, and are
// made unique within the grid by a number at the end.
TEST(QueryDiagramModel, DisplayNames) {
  const std::string twenty = "abcdefghijklmnopqrst";
  const std::string accents = "\xC3\xA9";  // one character, two bytes
  std::string twentyAccents;
  // Twenty characters here are 40 bytes and the expected name is 18 characters in 36 bytes. A
  // limit counted in bytes would stop after nine of them.
  for (int i = 0; i < 20; ++i) twentyAccents += accents;
  std::string eighteenAccents;
  for (int i = 0; i < 18; ++i) eighteenAccents += accents;
  struct Case {
    std::vector<std::string> fields;
    std::vector<std::string> aggregates;
    std::vector<std::string> expected;
  };
  // In the case of three equal fields of 20 characters, the first name is cut to 18. The second
  // would repeat it and is cut to 17, which is still free. The third finds both taken and becomes
  // those 17 characters and "1", 18 in all. In the second case the aggregate's case is evened out,
  // so SUM and sum both give Sum_ and the names collide.
  const std::vector<Case> cases = {
      {{"1+2", "1+2"}, {"", ""}, {"1+2", "1+21"}},
      {{"O.amount", "amount"}, {"SUM", "sum"}, {"Sum_amount", "Sum_amount1"}},
      {{"x", "y"}, {"COUNT", "COUNT"}, {"Count_x", "Count_y"}},
      {{twenty, twenty, twenty}, {"", "", ""}, {twenty.substr(0, 18), twenty.substr(0, 17), twenty.substr(0, 17) + "1"}},
      {{twentyAccents}, {""}, {eighteenAccents}},
      {{"*", "O.*"}, {"", "COUNT"}, {"", "Count_Star"}},
      {{"\"my col\""}, {""}, {"my col"}},
  };
  for (const Case& c : cases) {
    DesignedQuery q;
    for (size_t i = 0; i < c.fields.size(); ++i)
      q.Column(int(i) + 1, {c.fields[i].c_str(), "", "", "", c.aggregates[i].c_str()});
    // The names are stored in row 4 of the grid itself, where Name reads them back.
    q.diagram->EnsureDisplayNames();
    std::vector<std::string> names;
    for (size_t i = 0; i < c.fields.size(); ++i) names.push_back(std::string(q.Name(int(i) + 1)));
    EXPECT_EQ(names, c.expected) << c.fields[0];
  }
  // Expression names: an empty grid names Expr1; COUNT gives Count_Expr,
  // then Count_Expr1.
  DesignedQuery q;
  EXPECT_EQ(q.diagram->MakeExpressionName("", 1), "Expr1");
  q.Column(1, {"1", "", "", "", "COUNT"});
  q.Column(2, {"2", "", "", "", "COUNT"});
  EXPECT_EQ(q.diagram->MakeDisplayName(1, "", ""), "Count_Expr");
  // Column 1 now holds Count_Expr as a typed name, so column 2 has to move on to Count_Expr1.
  q.Column(1, {"1", "", "", "Count_Expr", "COUNT"});
  EXPECT_EQ(q.diagram->MakeDisplayName(2, "", ""), "Count_Expr1");
  // The last argument, when not empty, takes the place of the aggregate in the cell: column 2
  // still says COUNT, but "(No Aggregate)" gives a plain Expr1. The empty text in the calls above
  // lets the cell's COUNT stand.
  EXPECT_EQ(q.diagram->MakeDisplayName(2, "", "(No Aggregate)"), "Expr1");
  // A typed name is unique when no other column has it, case ignored.
  EXPECT_FALSE(q.diagram->IsDisplayNameUnique("count_expr", 2));
  // Column 1 is the one that has the name, and a column is not compared with itself.
  EXPECT_TRUE(q.diagram->IsDisplayNameUnique("count_expr", 1));
}

// Runs the whole way from grid to text. Column 1 has a typed name; columns 2 and 3 have none and
// are numbered in turn, Expr1 and Expr2.
TEST(QueryDiagramModel, TheQueryGeneratesItsSqlFromTheDiagram) {
  DesignedQuery q;
  q.Column(1, {"amount", "O", "", "Amount"});
  q.Column(2, {"name", "C"});
  q.diagram->GetCells().SetValue(8, 0, "O.cust_id = C.id");
  q.Column(3, {"1 + 2"});
  CString sql;
  ASSERT_TRUE(q.query->GetSql(sql));
  // C.name becomes Expr1 rather than name because EnsureDisplayNames was not called; names built
  // from the field come from that call, as the sums below show.
  EXPECT_EQ(sql,
            "SELECT O.amount AS Amount,\n       C.name AS Expr1,\n       1 + 2 AS Expr2\nFROM orders O,\n     customers "
            "C\nWHERE O.cust_id = C.id");
  // Two sums of one field: Sum_amount and Sum_amount1.
  DesignedQuery sums;
  sums.Column(1, {"amount", "O", "", "", "SUM"});
  sums.Column(2, {"amount", "O", "", "", "SUM"});
  // Every box is listed in FROM whether or not a column uses it, so C's box has to go to leave
  // orders alone there. RemoveTail only unlinks the box, and the caller deletes it.
  delete sums.diagram->GetBoxes().RemoveTail();
  // This must come before GetSql: it puts Sum_amount and Sum_amount1 into the grid, and the
  // generated text takes them from there.
  sums.diagram->EnsureDisplayNames();
  ASSERT_TRUE(sums.query->GetSql(sql));
  EXPECT_EQ(sql, "SELECT SUM(O.amount) AS Sum_amount,\n       SUM(O.amount) AS Sum_amount1\nFROM orders O");
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// A diagram of boxes O (a, x, z) and C (b, y) that knows the comparison
// operators.
struct JoinDiagram {
  JoinDiagram() {
    FillTable(first, "t1", {"a", "x", "z"});
    FillTable(second, "t2", {"b", "y"});
    // The operators of two characters stand before < and >, so a search in list order meets <=
    // before the < it starts with.
    for (const char* op : {"=", "<>", "<=", ">=", "<", ">"}) diagram.GetOperators().AddTail(new KcWorkbookOperator(op, op));
    o = new KcQueryListBoxInfo(&diagram, &first, "O");
    c = new KcQueryListBoxInfo(&diagram, &second, "C");
    diagram.GetBoxes().AddTail(o);
    diagram.GetBoxes().AddTail(c);
  }
  CString Filter() const { return diagram.GetCells().GetValue(8, 0); }
  // Writes the cell directly. A test that needs lines to match the new text calls RebuildLines as
  // well.
  void SetFilter(const char* text) { diagram.GetCells().SetValue(8, 0, text); }
  // Draws a line from O to C with "=" and adds its condition to the filter, behind an AND if there
  // is text already.
  KcQueryLine* Join(const char* left, const char* right) { return diagram.CreateLine(o, c, left, right, "=", true); }

  KcWorkbookTable first;
  KcWorkbookTable second;
  // Declared after the tables, so it is destroyed before them, while the pointers its boxes hold
  // are still good. This diagram belongs to no query.
  KcQueryDiagramObj diagram;
  KcQueryListBoxInfo* o = nullptr;
  KcQueryListBoxInfo* c = nullptr;
};

// Checks the path from lines to text: each new line adds a condition, and a changed operator is
// rewritten where its condition stands.
TEST(QueryDiagramJoins, LinesWriteTheirConditionsIntoTheRowFilter) {
  JoinDiagram d;
  KcQueryLine* ab = d.Join("a", "b");
  EXPECT_EQ(d.Filter(), "O.a = C.b");
  KcQueryLine* xy = d.Join("x", "y");
  EXPECT_EQ(d.Filter(), "O.a = C.b AND O.x = C.y");
  // FindLine ignores the order of the ends and the case of the columns.
  EXPECT_EQ(d.diagram.FindLine(d.c, "Y", d.o, "X"), xy);
  // Both columns exist and both have a line, but a is joined to b and y to x. The two ends must
  // belong to one line.
  EXPECT_EQ(d.diagram.FindLine(d.o, "a", d.c, "y"), nullptr);
  EXPECT_TRUE(d.o->HasJoin("a", d.c, "b"));
  EXPECT_TRUE(d.c->HasJoin("b", d.o, "a"));
  // The operator follows the line into the text, without windows.
  d.SetFilter("O.a = C.b AND O.x > 5");
  // Only ab's own condition changes. O.x > 5 is no join and keeps its text, and the line xy, whose
  // condition SetFilter has just dropped, does not bring it back.
  ab->SetOperator("<>");
  EXPECT_EQ(d.Filter(), "O.a <> C.b AND O.x > 5");
  EXPECT_EQ(ab->GetOperator(), "<>");
}

// Removes the first, the middle and the last of three conditions in turn, because a different AND
// has to go with each: the first takes the one after it, the last the one before it.
TEST(QueryDiagramJoins, RemovingALineTakesItsCondition) {
  struct Case {
    int removed;  // which of the three lines
    const char* expected;
  };
  for (const Case& c : {Case{0, "O.x = C.y AND O.z = C.b"}, Case{1, "O.a = C.b AND O.z = C.b"},
                        Case{2, "O.a = C.b AND O.x = C.y"}}) {
    JoinDiagram d;
    KcQueryLine* lines[] = {d.Join("a", "b"), d.Join("x", "y"), d.Join("z", "b")};
    d.diagram.RemoveLine(lines[c.removed]);
    EXPECT_EQ(d.Filter(), c.expected) << c.removed;
    EXPECT_EQ(d.diagram.GetLines().GetCount(), 2);
  }
  // Removing a box takes both of its lines and both conditions.
  JoinDiagram d;
  d.Join("a", "b");
  d.Join("x", "y");
  // C.y > 1 names a joined column but is no join, so it has to outlive the box.
  d.SetFilter("O.a = C.b AND O.x = C.y AND C.y > 1");
  d.diagram.RemoveBox(d.o);
  EXPECT_EQ(d.Filter(), "C.y > 1");
  EXPECT_TRUE(d.diagram.GetLines().IsEmpty());
  // The lines must also leave the list of the box that stays, or C would keep pointers to lines
  // the diagram no longer has.
  EXPECT_TRUE(d.c->GetLines()->IsEmpty());
  EXPECT_EQ(d.diagram.GetBoxes().GetCount(), 1);
}

// A box's new alias is written into its lines' conditions where they stand;
// other parts of the filter keep their text.
TEST(QueryDiagramJoins, ARenamedBoxsConditionsTakeItsNewAlias) {
  struct Case {
    const char* filter;
    const char* expected;
  };
  // A condition that has a line is written anew, which is why C.y=O.z gains its spaces as Buyers.y
  // = O.z. C.y > 1 has no line and keeps the old alias, and the brackets around a join stay.
  const Case cases[] = {
      {"O.a = C.b AND O.x = C.y", "O.a = Buyers.b AND O.x = Buyers.y"},
      {"O.a = C.b AND O.x > 5 AND C.y=O.z", "O.a = Buyers.b AND O.x > 5 AND Buyers.y = O.z"},
      {"C.y > 1 AND (O.x = C.y)", "C.y > 1 AND (O.x = Buyers.y)"},
      {"O.x > 5", "O.x > 5"},
  };
  for (const Case& c : cases) {
    JoinDiagram d;
    d.SetFilter(c.filter);
    // Only conditions with a line are renamed, so the lines have to be built from the text first.
    d.diagram.RebuildLines(c.filter);
    d.diagram.RenameJoinCriteria(d.c, "Buyers");
    EXPECT_EQ(d.Filter(), c.expected) << c.filter;
  }
}

// Checks the way back, from text to lines. A condition gives a line only when both sides resolve
// to columns of the boxes.
TEST(QueryDiagramJoins, LinesAreReadBackFromTheFilter) {
  struct Case {
    const char* filter;
    std::vector<std::string> lines;  // first alias.column operator second
  };
  // In "a = y" neither side is qualified, so a is found in O and y in C. The case without lines
  // fails three ways: 5 is no column, O has no q, and no box is called X.
  const Case cases[] = {
      {"O.a = C.b AND O.x > 5 AND C.y = O.z", {"O.a = C.b", "C.y = O.z"}},
      {"(O.a = C.b)", {"O.a = C.b"}},
      {"O.a <= C.b", {"O.a <= C.b"}},
      {"a = y", {"O.a = C.y"}},
      {"O.a = 5 AND O.q = C.b AND X.a = C.b", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    JoinDiagram d;
    d.Join("x", "y");  // dropped by the rebuild
    // The lines come from the argument, not from the cell: the cell still says O.x = C.y from
    // Join, yet the empty text gives no lines.
    d.diagram.RebuildLines(c.filter);
    std::vector<std::string> lines;
    for (POSITION position = d.diagram.GetLines().GetHeadPosition(); position != nullptr;) {
      const KcQueryLine* line = d.diagram.GetLines().GetNext(position);
      lines.push_back(std::string(line->GetFirstAlias()) + "." + std::string(line->GetFirstColumn()) + " " +
                      std::string(line->GetOperator()) + " " + std::string(line->GetSecondAlias()) + "." +
                      std::string(line->GetSecondColumn()));
    }
    EXPECT_EQ(lines, c.lines) << c.filter;
  }
}

// Deletes the strings and leaves the list empty for its next use. A null entry does no harm, since
// deleting null does nothing.
void DeleteStrings(KcStringDLP& strings) {
  while (!strings.IsEmpty()) delete strings.RemoveHead();
}

TEST(QueryDiagramJoins, OperatorsGoToTheLinesAsAList) {
  JoinDiagram d;
  d.Join("a", "b");
  d.Join("x", "y");
  d.Join("z", "b");
  KcStringDLP operators;
  operators.Append(new CString("<>"));
  operators.Append(new CString(">="));
  // Two operators for three lines: a and x take theirs in line order, and z keeps its "=".
  d.diagram.GetLines().SetOperators(operators);  // the shorter list ends it
  EXPECT_EQ(d.Filter(), "O.a <> C.b AND O.x >= C.y AND O.z = C.b");
  DeleteStrings(operators);
  // If the null were skipped instead, the "<" behind it would reach the first line and the check
  // below would read "<", not "<>".
  operators.AddTail(nullptr);  // a null entry ends it at once
  operators.Append(new CString("<"));
  d.diagram.GetLines().SetOperators(operators);
  DeleteStrings(operators);
  // The list is filled with strings that the caller has to delete, so it was emptied first to hold
  // the lines' operators alone.
  d.diagram.GetLines().GetOperators(operators);
  std::vector<std::string> texts;
  for (POSITION position = operators.GetHeadPosition(); position != nullptr;) texts.emplace_back(*operators.GetNext(position));
  EXPECT_EQ(texts, (std::vector<std::string>{"<>", ">=", "="}));
  DeleteStrings(operators);
  // A line added without the filter leaves the text alone.
  d.diagram.AddLine(new KcQueryLine(d.o, d.c, "x", "b", "="), false);
  EXPECT_EQ(d.Filter(), "O.a <> C.b AND O.x >= C.y AND O.z = C.b");
  // The line itself is in the diagram; only the text was left out.
  EXPECT_EQ(d.diagram.GetLines().GetCount(), 4);
}

TEST(QueryDiagramJoins, BoxesAreFoundByTableAliasAndColumnItem) {
  JoinDiagram d;
  // The owner is set after the box was made and is still found, so the box looks it up in the
  // table instead of keeping its own.
  d.o->GetTable()->SetOwner("app");
  KcQueryListBoxInfoList& boxes = d.diagram.GetBoxes();
  EXPECT_EQ(boxes.FindByTableAndOwner("T1", "APP"), d.o);
  // An empty owner is no wildcard. t1 belongs to app and does not match; t2 has no owner and does.
  EXPECT_EQ(boxes.FindByTableAndOwner("t1", ""), nullptr);
  EXPECT_EQ(boxes.FindByTableAndOwner("t2", ""), d.c);
  EXPECT_EQ(boxes.GetTableByAlias("c"), d.c->GetTable());
  EXPECT_EQ(boxes.GetTableByAlias("Q"), nullptr);
  // The parts of a row-type column are named by the parent's text, a
  // period and the part's name, depth first.
  auto* address = new KcWorkbookColumn;
  address->SetName("addr");
  auto* street = new KcWorkbookColumn;
  street->SetName("street");
  auto* number = new KcWorkbookColumn;
  number->SetName("no");
  // The row type is built from the inside out: no goes into street, street into addr, and addr
  // into C's table, three levels deep.
  street->AddColumn(number);
  address->AddColumn(street);
  d.c->GetTable()->AddColumn(address);
  EXPECT_EQ(d.c->FindColumn("ADDR.street"), street);
  EXPECT_EQ(d.c->FindColumn("addr.street.no"), number);
  // A part is found only by its full path, never by its own name alone.
  EXPECT_EQ(d.c->FindColumn("street"), nullptr);
  EXPECT_EQ(boxes.FindByColumn("addr.street"), d.c);
  // JoinDiagram's diagram stands alone, so its boxes have no query to give.
  EXPECT_EQ(d.c->GetQuery(), nullptr);
}

// On success the owner and alias come from the box, in the box's spelling, while the column keeps
// the typed spelling: o.A gives app, O and A.
TEST(QueryDiagramJoins, ColumnReferencesResolveAgainstTheBoxes) {
  JoinDiagram owned;
  owned.o->GetTable()->SetOwner("app");
  struct Case {
    const char* text;
    bool resolved;
    const char* expected;  // owner|alias|column
  };
  // The failures differ. O.b finds box O but no column b in it, so owner and alias are filled and
  // the column holds the whole text. Q.a finds no box, and only the column is filled.
  const Case cases[] = {
      {"y", true, "|C|y"},          {"o.A", true, "app|o|A"},      {"O.*", true, "app|O|*"},
      {"app.O.a", true, "app|O|a"}, {"O.b", false, "app|O|O.b"},   {"Q.a", false, "||Q.a"},
      {"\"x\"", true, "app|O|x"},
  };
  for (const Case& c : cases) {
    // New strings for each case, so that an alias left from the one before cannot pass for a
    // result.
    CString owner, alias, column;
    EXPECT_EQ(owned.diagram.GetBoxes().ResolveColumnReference(c.text, owner, alias, column), c.resolved) << c.text;
    EXPECT_EQ(std::string(owner) + "|" + std::string(alias) + "|" + std::string(column), c.expected) << c.text;
  }
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// Keeps every message box's text and answers No (else OK).
class BoxRecorder : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    // The mask strips the icon and default-button flags, so only the set of buttons decides. Every
    // box gets an answer; the optional is never empty.
    return (box.type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
  }
  std::vector<std::string> boxes;
};

// Makes the table on the heap and hands it to the workbook, which keeps it from then on.
void AddTable(KcWorkbook& workbook, const char* name, std::initializer_list<const char*> columns) {
  auto* table = new KcWorkbookTable();
  FillTable(*table, name, columns);
  workbook.AddTable(table);
}

// A query on a workbook of orders and customers that takes typed SQL.
struct TypedQuery {
  // Tables, aggregates and operators are all in the workbook before the query is attached to it.
  // The capital in Amount is deliberate and shows up in the generated text.
  TypedQuery() {
    AddTable(workbook, "orders", {"id", "Amount", "cust_id"});
    AddTable(workbook, "customers", {"id", "name"});
    workbook.AddAggregate(new KcWorkbookAggregate("SUM", "SUM"));
    workbook.AddAggregate(new KcWorkbookAggregate("COUNT", "COUNT"));
    for (const char* op : {"=", "<>", "<=", ">=", "<", ">"})
      workbook.GetOperatorList()->AddTail(new KcWorkbookOperator(op, op));
    query = new KcQuery("Q");
    query->SetWorkbook(&workbook);
  }
  ~TypedQuery() {
    // The query is detached first, as the workbook is a member and is destroyed right after this
    // body.
    query->SetWorkbook(nullptr);
    query->Release();
  }
  // Loads the text into the diagram as LoadFromSql does.
  bool Load(const char* sql) {
    query->SetSql(sql);
    // Marks the diagram as out of date, so that LoadFromSql has to read the new text even when an
    // earlier load succeeded.
    query->GetDiagram()->SetValid(false);
    // Message boxes go to the recorder only while this scope lasts. Their texts add up over
    // several loads of one fixture.
    korvane::ScopedModalResponder scoped(recorder);
    return query->GetDiagram()->LoadFromSql();
  }
  std::string Generated() {
    // The query stays out of SQL mode afterwards, so the text comes from the diagram and not from
    // what SetSql was given.
    query->SetSqlMode(false);
    CString sql;
    query->GetSql(sql);
    return std::string(sql);
  }
  // Lists all boxes and then all lines, each in list order, so one comparison checks what was
  // drawn and in which order.
  std::vector<std::string> Shape() {
    std::vector<std::string> shape;
    KcQueryDiagramObj* diagram = query->GetDiagram();
    for (POSITION position = diagram->GetBoxes().GetHeadPosition(); position != nullptr;) {
      const KcQueryListBoxInfo* box = diagram->GetBoxes().GetNext(position);
      shape.push_back("box " + std::string(box->GetAlias()) + " " + std::string(box->GetTableName()));
    }
    for (POSITION position = diagram->GetLines().GetHeadPosition(); position != nullptr;) {
      const KcQueryLine* line = diagram->GetLines().GetNext(position);
      shape.push_back("line " + std::string(line->GetFirstAlias()) + "." + std::string(line->GetFirstColumn()) + " " +
                      std::string(line->GetOperator()) + " " + std::string(line->GetSecondAlias()) + "." +
                      std::string(line->GetSecondColumn()));
    }
    return shape;
  }

  KcWorkbook workbook;
  KcQuery* query = nullptr;
  BoxRecorder recorder;
};

TEST(QueryDiagramLoad, TypedSqlBecomesTheDiagram) {
  TypedQuery q;
  ASSERT_TRUE(q.Load("SELECT O.Amount, C.name FROM orders O, customers C WHERE O.cust_id = C.id"));
  EXPECT_TRUE(q.recorder.boxes.empty());
  EXPECT_EQ(q.Shape(), (std::vector<std::string>{"box O orders", "box C customers", "line O.cust_id = C.id"}));
  // Two columns are in use, yet the grid has 12, the same size ModelsFillTheGrid finds for three.
  EXPECT_EQ(q.query->GetDiagram()->GetColumnCount(), 12);
  EXPECT_EQ(q.Generated(),
            "SELECT O.Amount AS Amount,\n       C.name AS name\nFROM orders O,\n     customers C\nWHERE O.cust_id = C.id");
  // Loaded again from its own text, the diagram is the same.
  const std::string generated = q.Generated();
  // The first text had no display names and the generated one has them all, so the second load
  // reads different SQL and must still end at the same diagram.
  ASSERT_TRUE(q.Load(generated.c_str()));
  EXPECT_EQ(q.Generated(), generated);
}

TEST(QueryDiagramLoad, TextsTheDiagramRefusesAreExplained) {
  struct Case {
    const char* sql;
    bool workbook;
    const char* message;  // the start of the box's text
  };
  const Case cases[] = {
      {"SELECT O.id FROM orders O; SELECT C.id FROM customers C", true, "The SQL text holds several statements"},
      {"SELECT O.id FROM orders O", false, "The workbook of this query is not loaded"},
      {"SELECT O.id /* why */ FROM orders O", true, "The SQL text holds comments"},
      {"SELECT FROM WHERE", true, "The diagram cannot be shown"},
  };
  for (const Case& c : cases) {
    TypedQuery q;
    // The constructor attached the workbook, so the case without one has to detach it before
    // loading.
    if (!c.workbook) q.query->SetWorkbook(nullptr);
    EXPECT_FALSE(q.Load(c.sql)) << c.sql;
    ASSERT_EQ(q.recorder.boxes.size(), 1u) << c.sql;
    // With a start position of 0, rfind can match only at the beginning, which makes this a test
    // of the prefix.
    EXPECT_EQ(q.recorder.boxes[0].rfind(c.message, 0), 0u) << q.recorder.boxes[0];
  }
}

TEST(QueryDiagramLoad, ModelsFillTheGrid) {
  struct Case {
    int columns;
    int gridColumns;
  };
  // With the extra expression, 2 columns make 3 and fit the 12 of the grid, while 11 make 12 and
  // the grid grows to 14.
  for (const Case& c : {Case{2, 12}, Case{11, 14}}) {  // and one named expression
    TypedQuery q;
    KcQueryModel model;
    model.AppendTable(new KcQueryModelTable("", "orders", "O"));
    model.AppendTable(new KcQueryModelTable("", "missing", "M"));  // not in the workbook: no box
    for (int i = 0; i < c.columns; ++i) model.AppendColumn(new KcQueryModelColumnInfo("O.id", "", nullptr, nullptr, false));
    // M has no box, so M.x cannot be tied to a table and goes into the grid as an expression. It
    // is accepted because it has the name mx.
    model.AppendColumn(new KcQueryModelColumnInfo("M.x", "mx", nullptr, nullptr, false));
    model.AppendJoinConstraint(new KcQueryModelJoinConstraint("O.id", "=", "O.cust_id"));
    model.AppendJoinConstraint(new KcQueryModelJoinConstraint("O.id", "~", "O.cust_id"));  // unknown operator
    model.SetRowFilterConstraint("O.id = O.cust_id");  // already drawn: not added again
    ASSERT_TRUE(q.query->GetDiagram()->LoadFromModel(&model));
    KcQueryDiagramObj* diagram = q.query->GetDiagram();
    EXPECT_EQ(diagram->GetColumnCount(), c.gridColumns);
    EXPECT_EQ(q.Shape(), (std::vector<std::string>{"box O orders", "line O.id = O.cust_id"}));
    EXPECT_EQ(diagram->GetCells().GetValue(1, c.columns + 1), "M.x");  // an expression with its name
    EXPECT_EQ(diagram->GetCells().GetValue(4, c.columns + 1), "mx");
    // The "~" condition cannot be a line and goes into the filter as text, ahead of the model's
    // own row filter. O.id = O.cust_id came both as a join and as row filter, and is there once.
    EXPECT_EQ(diagram->GetCells().GetValue(8, 0), "O.id ~ O.cust_id AND O.id = O.cust_id");
  }
  // A model the diagram refuses (an unnamed expression) is the caller's:
  // forgotten, not deleted.
  TypedQuery q;
  KcQueryModel model;
  model.AppendColumn(new KcQueryModelColumnInfo("1 + 2", "", nullptr, nullptr, false));
  EXPECT_FALSE(q.query->GetDiagram()->LoadFromModel(&model));
  // The model is on the stack and its column is still there after the refusal, so the diagram has
  // not emptied it.
  EXPECT_EQ(model.GetColumnList().GetCount(), 1);
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

TEST(QueryDiagramGeometry, LinesRunBetweenTheirBoxes) {
  // Left box's right edge to the right box's left edge, 20-unit stubs.
  KcQueryLine line;
  // The ends sit at half the height of each box: (10 + 50) / 2 = 30 and (100 + 140) / 2 = 120. The
  // stubs end at 110 + 20 = 130 and 300 - 20 = 280.
  line.RecalcPosition(CRect(10, 10, 110, 50), CRect(300, 100, 400, 140));
  EXPECT_EQ(line.GetPoint(0), CPoint(110, 30));
  EXPECT_EQ(line.GetPoint(1), CPoint(130, 30));
  EXPECT_EQ(line.GetPoint(2), CPoint(280, 120));
  EXPECT_EQ(line.GetPoint(3), CPoint(300, 120));
  // The points span 110 to 300 across and 30 to 120 down; the rectangle adds 3 units on each side,
  // the same reach HitTest has below.
  EXPECT_EQ(line.GetBoundingRect(), CRect(107, 27, 303, 123));
  // The first end on the right: the second is the left box.
  line.RecalcPosition(CRect(300, 100, 400, 140), CRect(10, 10, 110, 50));
  EXPECT_EQ(line.GetPoint(0), CPoint(110, 30));
  // Equal middles: the second box is the left one.
  line.RecalcPosition(CRect(0, 0, 100, 20), CRect(40, 200, 60, 220));
  // Both boxes have their middle at x = 50. The second counts as the left one, so the line starts
  // at its right edge, 60, and ends at the first box's left edge, 0.
  EXPECT_EQ(line.GetPoint(0), CPoint(60, 210));
  EXPECT_EQ(line.GetPoint(3), CPoint(0, 10));

  // A vertical middle segment: the right box 40 units right of the left.
  line.RecalcPosition(CRect(0, 0, 100, 40), CRect(140, 100, 240, 140));
  // The stubs end at 100 + 20 and 140 - 20, both 120, so the middle segment has no width and a
  // slope of y over x would not exist.
  ASSERT_EQ(line.GetPoint(1).x, line.GetPoint(2).x);
  struct Hit {
    CPoint point;
    bool hit;
  };
  // A point hits up to 3 units from a segment and misses at 4: 123 is on the line and 124 is not.
  // The reach also goes past the segment's end, as (120, 123) shows.
  for (const Hit& h : {Hit{{120, 60}, true}, Hit{{123, 60}, true}, Hit{{124, 60}, false}, Hit{{116, 60}, false},
                       Hit{{117, 60}, true}, Hit{{120, 123}, true}, Hit{{120, 124}, false}, Hit{{110, 20}, true},
                       Hit{{110, 23}, true}, Hit{{110, 24}, false}, Hit{{60, 80}, false}})
    EXPECT_EQ(line.HitTest(h.point), h.hit) << h.point.x << "," << h.point.y;
}

TEST(QueryDiagramGeometry, TheExtentCoversTheBoxes) {
  struct Case {
    std::vector<CRect> boxes;
    CSize extent;
  };
  // The extent is the largest right and bottom edge of the boxes but never below 1000 each way.
  // Width and height are worked out apart: a right edge of 1400 widens the extent and leaves its
  // height at 1000.
  const std::vector<Case> cases = {
      {{}, CSize(1000, 1000)},
      {{CRect(10, 10, 200, 150)}, CSize(1000, 1000)},
      {{CRect(10, 10, 200, 150), CRect(900, 20, 1400, 90)}, CSize(1400, 1000)},
      {{CRect(0, 900, 50, 1200)}, CSize(1000, 1200)},
  };
  for (const Case& c : cases) {
    KcQueryDiagramObj diagram;
    for (const CRect& rect : c.boxes) {
      auto* box = new KcQueryListBoxInfo;
      box->SetRect(rect);
      diagram.GetBoxes().AddTail(box);
    }
    diagram.RecalcExtent();
    EXPECT_EQ(diagram.GetExtent(), c.extent);
  }
}

TEST(QueryDiagramGeometry, GridResizesKeepTheirWidths) {
  KcQueryDiagramObj diagram;
  // The last column number is 14, so there are 15 columns counting column 0, and each has the
  // width 128.
  diagram.ResizeGrid(14, 9);
  for (int column = 0; column <= 14; ++column) EXPECT_EQ(diagram.GetColumnWidth(column), 128) << column;
  // Asking past the last column gives 0 instead of failing.
  EXPECT_EQ(diagram.GetColumnWidth(15), 0);
}

TEST(QueryDiagramGeometry, DrawTablesDrawsTheLinesOnTheBackground) {
  JoinDiagram d;
  KcQueryLine* ab = d.Join("a", "b");
  KcQueryLine* xy = d.Join("x", "y");
  // The lines are placed by hand, so the boxes need no rectangles or windows of their own.
  ab->RecalcPosition(CRect(20, 20, 120, 60), CRect(200, 100, 300, 140));
  xy->RecalcPosition(CRect(20, 80, 120, 120), CRect(200, 20, 300, 60));
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  // A new memory DC holds a bitmap of a single monochrome pixel, so nothing could be read back in
  // colour without this one.
  ASSERT_TRUE(bitmap.CreateBitmap(320, 160, 1, 32, nullptr));
  CBitmap* old = dc.SelectObject(&bitmap);
  d.diagram.DrawTables(&dc, CRect(0, 0, 320, 160), ab);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(dc.GetPixel(5, 5), face);
  // ab's first stub runs from x = 120 to 140 at y = 40, halfway down its left box, so 130 is its
  // middle. xy's runs at y = 100 in the same way.
  EXPECT_EQ(dc.GetPixel(130, 40), RGB(0, 0, 0));    // ab's first stub
  EXPECT_EQ(dc.GetPixel(130, 100), RGB(0, 0, 0));   // xy's first stub
  // A point below both lines, whose lowest y is 120, must still be background.
  EXPECT_EQ(dc.GetPixel(160, 140), face);
  const char* png = std::getenv("KORBENCH_DIAGRAM_PNG");
  // The picture is written only when the variable is set; otherwise the pixels above decide alone.
  if (png != nullptr) {
    EXPECT_TRUE(korvane::SaveDCAsPng(dc.m_hDC, png));
  }
  // The bitmap is destroyed before the DC, as it was declared later, and it must not be selected
  // then.
  dc.SelectObject(old);
}

using korvane::test::Store;

// 0x10000 is 65536, one more than a 16-bit count can hold, so this is the smallest list that has
// to be refused.
TEST(QueryDiagramRecord, ListsOfMoreThan65535AreRefused) {
  KcQueryListBoxInfoList boxes;
  KcQueryLineList lines;
  for (int i = 0; i < 0x10000; ++i) {
    boxes.AddTail(new KcQueryListBoxInfo);
    lines.AddTail(new KcQueryLine);
  }
  for (CObject* list : {static_cast<CObject*>(&boxes), static_cast<CObject*>(&lines)}) {
    bool refused = false;
    try {
      Store([&](CArchive& ar) { list->Serialize(ar); });
    } catch (CUserException* exception) {
      // MFC exceptions are caught by pointer and freed with Delete. Any other type passes this
      // handler and fails the test.
      exception->Delete();
      refused = true;
    }
    EXPECT_TRUE(refused);
  }
  // The boxes and lines were made with new and belong to no diagram here, so the test deletes them
  // itself.
  boxes.DeleteAll();
  lines.DeleteAll();
}

}  // namespace KORVANE_FILE_NAMESPACE
