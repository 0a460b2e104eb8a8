// The relationship dialog's checks at OK, the key-order moves and the texts
// the relationship page and dialog show, on a small workbook of two tables.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "client/korbench/workbook/relationship_dialogs.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"
#include "workbook/workbook_datatype.h"

namespace KORVANE_FILE_NAMESPACE {

// Builds a two-table workbook and calls the functions behind the relationship dialog directly,
// without opening a window. SetUp makes customers and orders, joined by one foreign key from
// customers.id to orders.cust_id, and googletest runs it on a new fixture before each test, so no
// test sees another's changes. The first test sends column choices through Check to
// CheckRelationship and compares message ids. The others take columns of the same tables to test
// key-order moves and display texts.
class RelationshipChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    customers = AddTable("customers", {{"id", DTG_INTEGER, true}, {"code", DTG_INTEGER, false},
                                       {"memo", DTG_LONG, false}});
    orders = AddTable("orders", {{"id", DTG_INTEGER, true}, {"cust_id", DTG_INTEGER, false},
                                 {"amount", DTG_NUMERIC, false}, {"notes", DTG_LONG, false}});
    existing = new KcWorkbookForeignKey(customers, orders);
    existing->SetKey(Column(customers, "id"));
    existing->SetForeignKey(Column(orders, "cust_id"));
    // The key is filed with customers, the table whose key it refers to, and not with orders,
    // which holds cust_id.
    customers->AddForeignKey(existing);
  }
  struct ColumnDefinition {
    const char* name;
    enumDataTypeGroup group;
    bool primaryKey;
  };
  KcWorkbookTable* AddTable(const char* name, std::initializer_list<ColumnDefinition> columns) {
    auto* table = new KcWorkbookTable;
    table->SetName(name);
    for (const ColumnDefinition& definition : columns) {
      auto* type = new KcWorkbookDatatype;
      // Types share one name, so they differ in their group: integer, numeric or long.
      type->SetTypeName("t");
      type->SetTypeGroup(definition.group);
      auto* column = new KcWorkbookColumn;
      column->SetName(definition.name);
      column->SetParentTable(table);
      column->SetDataType(type, true, false);
      column->SetPrimaryKey(definition.primaryKey);
      table->AddColumn(column);
    }
    workbook.AddTable(table);
    return table;
  }
  static KcWorkbookColumn* Column(KcWorkbookTable* table, const char* name) { return table->FindColumn(name); }
  static void Fill(KcWorkbookColumnList& list, std::initializer_list<KcWorkbookColumn*> columns) {
    for (KcWorkbookColumn* column : columns) list.AddTail(column);
  }
  // Returns the message id of the refusal, or 0 when the choice passes. The origin table is fixed
  // to customers, so `from` takes its columns from there. Columns pair up by position in the two
  // lists.
  UINT Check(std::initializer_list<KcWorkbookColumn*> from, std::initializer_list<KcWorkbookColumn*> to,
             KcWorkbookTable* destination, bool creating = true, const KcWorkbookForeignKeyList* removed = nullptr) {
    KcWorkbookColumnList origin;
    KcWorkbookColumnList target;
    Fill(origin, from);
    Fill(target, to);
    return CheckRelationship(origin, target, customers, destination, removed, creating);
  }

  KcWorkbook workbook;
  KcWorkbookTable* customers = nullptr;
  KcWorkbookTable* orders = nullptr;
  KcWorkbookForeignKey* existing = nullptr;
};

TEST_F(RelationshipChecks, EachRefusalHasItsMessageAndAGoodChoicePasses) {
  KcWorkbookColumn* id = Column(customers, "id");
  KcWorkbookColumn* code = Column(customers, "code");
  KcWorkbookColumn* memo = Column(customers, "memo");
  KcWorkbookColumn* custId = Column(orders, "cust_id");
  KcWorkbookColumn* ordersId = Column(orders, "id");
  // The counts differ here too, 0 against 1, so an empty side must be reported ahead of unequal
  // counts.
  EXPECT_EQ(Check({}, {custId}, orders), static_cast<UINT>(IDS_WB_REL_CHOOSE_ORIGIN));
  EXPECT_EQ(Check({id}, {}, orders), static_cast<UINT>(IDS_WB_REL_CHOOSE_DESTINATION));
  EXPECT_EQ(Check({id}, {custId, ordersId}, orders), static_cast<UINT>(IDS_WB_REL_COUNTS_DIFFER));
  EXPECT_EQ(Check({id, code}, {id, code}, customers), static_cast<UINT>(IDS_WB_REL_SAME_COLUMN));
  // One pair of different columns is enough to pass that check.
  EXPECT_EQ(Check({id, code}, {id, id}, customers), 0u);
  EXPECT_EQ(Check({id}, {custId}, orders), static_cast<UINT>(IDS_WB_REL_EXISTS));
  // Editing, or with the matching key removed by the caller, it is no
  // duplicate.
  EXPECT_EQ(Check({id}, {custId}, orders, false), 0u);
  // The existing key stays attached to customers; naming it in this list is what makes the check
  // pass over it.
  KcWorkbookForeignKeyList removed;
  removed.AddTail(existing);
  EXPECT_EQ(Check({id}, {custId}, orders, true, &removed), 0u);
  removed.RemoveAll();
  // The same names in another order or to another table are no duplicate.
  EXPECT_EQ(Check({code}, {custId}, orders), 0u);
  // An integer against a long column gets the long-column message, not the one for types that
  // can't be compared. The next check shows that two long columns are refused as well.
  EXPECT_EQ(Check({id}, {Column(orders, "notes")}, orders), static_cast<UINT>(IDS_WB_REL_LONG_COLUMN));
  EXPECT_EQ(Check({memo}, {Column(orders, "notes")}, orders), static_cast<UINT>(IDS_WB_REL_LONG_COLUMN));
  EXPECT_EQ(Check({id}, {Column(orders, "amount")}, orders), static_cast<UINT>(IDS_WB_REL_NOT_COMPARABLE));
  // The existing pair id to cust_id is part of this choice, yet it passes: a duplicate must match
  // the whole column list.
  EXPECT_EQ(Check({id, code}, {custId, ordersId}, orders), 0u);
}

TEST_F(RelationshipChecks, KeyOrderMovesOneColumnAPlaceAndStopsAtTheEnds) {
  KcWorkbookColumn* c = Column(orders, "cust_id");
  KcWorkbookColumn* a = Column(orders, "amount");
  KcWorkbookColumn* b = Column(orders, "id");
  KcWorkbookColumnList columns;
  // This order is neither the table's nor alphabetical, so the results below can only come from
  // moving places in the list.
  Fill(columns, {c, a, b});
  auto order = [&] {
    std::string text;
    for (POSITION position = columns.GetHeadPosition(); position != nullptr;)
      text += std::string(columns.GetNext(position)->GetName()) + " ";
    return text;
  };
  EXPECT_EQ(MoveKeyColumn(columns, 0, true), -1);
  EXPECT_EQ(MoveKeyColumn(columns, 2, false), -1);
  // Moving 3 up or -1 down would land on a valid place, but the starting index itself must be
  // within 0 to 2.
  EXPECT_EQ(MoveKeyColumn(columns, 3, true), -1);
  EXPECT_EQ(MoveKeyColumn(columns, -1, false), -1);
  EXPECT_EQ(order(), "cust_id amount id ");
  EXPECT_EQ(MoveKeyColumn(columns, 1, true), 0);
  EXPECT_EQ(order(), "amount cust_id id ");
  // After the previous move index 1 holds cust_id, which changes places with id and ends at 2, the
  // returned index.
  EXPECT_EQ(MoveKeyColumn(columns, 1, false), 2);
  EXPECT_EQ(order(), "amount id cust_id ");
}

TEST_F(RelationshipChecks, TablesAndColumnListsReadAsThePageShowsThem) {
  EXPECT_EQ(std::string(RelationshipTableText("ann", "t", false)), "ann.t");
  EXPECT_EQ(std::string(RelationshipTableText("ann", "t", true)), "t [ann]");
  // An empty owner drops the brackets along with the name.
  EXPECT_EQ(std::string(RelationshipTableText("", "t", true)), "t");
  KcWorkbookKeyList one;
  one.AddKeyColumn(Column(orders, "id"));
  EXPECT_EQ(std::string(KeyColumnsText(&one)), "id");
  // The second column brings the parentheses and a comma without a space; names follow the order
  // they were added in.
  one.AddKeyColumn(Column(orders, "amount"));
  EXPECT_EQ(std::string(KeyColumnsText(&one)), "(id,amount)");
}

}  // namespace KORVANE_FILE_NAMESPACE
