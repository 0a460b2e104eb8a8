/*
 * Checks the objects a workbook is made of: columns, tables, foreign keys, routines and queries.
 * Records are compared with hand-written bytes or stored and loaded again, which shows what a
 * record leaves out and what loading rebuilds, such as parent pointers. The other tests build
 * small tables by hand, link their columns with keys and look things up by name. Many objects live
 * on the stack, so the lists that borrow them are emptied with RemoveAll before they go out of
 * scope.
 */
#include "workbook/workbook_table.h"

#include <gtest/gtest.h>

#include "platform/afx/tests/archive_bytes.h"
#include "workbook/tests/thrown.h"
#include "workbook/workbook_query.h"
#include "workbook/workbook_routines.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Bytes;
using korvane::test::Cat;
using korvane::test::LE;
using korvane::test::Load;
using korvane::test::Store;
using korvane::test::Text;

// A short archive string is one length byte followed by the characters, without a terminator: "id"
// becomes 02 'i' 'd'. This holds for text under 255 characters.
Bytes Str(const char* text) { return Cat({Bytes{static_cast<BYTE>(std::strlen(text))}, Text(text)}); }

// The primary key flag and the table's primary key list are separate, so both have to be set. The
// flag travels with the column's record; the list does not.
KcWorkbookColumn* AddColumn(KcWorkbookTable& table, const char* name, bool bPrimaryKey = false) {
  auto* pColumn = new KcWorkbookColumn();
  pColumn->SetName(name);
  pColumn->SetParentTable(&table);
  pColumn->SetPrimaryKey(bPrimaryKey);
  table.AddColumn(pColumn);
  if (bPrimaryKey) table.AddPrimaryKeyColumn(pColumn);
  return pColumn;
}

// Links two columns both ways, as a relationship is kept.
void Relate(KcWorkbookColumn* pKey, KcWorkbookColumn* pForeign) {
  auto* pForward = new KcWorkbookForeignKey();
  pForward->SetKey(pKey);
  pForward->SetForeignKey(pForeign);
  pKey->GetParentTable()->AddForeignKey(pForward);
  auto* pBack = new KcWorkbookForeignKey();
  pBack->SetKey(pForeign);
  pBack->SetForeignKey(pKey);
  pForeign->GetParentTable()->AddForeignKey(pBack);
}

TEST(WorkbookColumnTest, RecordBytes) {
  KcWorkbookColumn column;
  column.SetName("id");
  column.SetAlias("Id");
  column.SetWidth(4);
  column.SetPrecision(10);
  column.SetScale(2);
  column.SetPrimaryKey(true);
  column.SetRequired(true);
  column.SetIntervalMax(IP_DAY);
  column.SetExtendedTypeName("money(10)");
  column.SetPhysicalCode(-5);
  // The record has no field names, so order and width are the format: moving or resizing one field
  // shifts all that follow. Precision takes a double word, scale a word, and the physical code is
  // signed, so -5 is stored as FB FF FF FF.
  const Bytes expected = Cat({LE<WORD>(0x0100), Str("id"), Str("Id"), Str(""), Bytes{0, 0, 0}, LE<int>(4),
                              LE<DWORD>(10), LE<WORD>(2), Bytes{1, 0, 1, 0, 3, 0}, LE<int>(-5), Str("money(10)")});
  EXPECT_EQ(Store([&](CArchive& ar) { column.Serialize(ar); }), expected);

  KcWorkbookColumn loaded;
  Load(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(loaded.GetAlias(), "Id");
  EXPECT_EQ(loaded.GetPhysicalCode(), -5);
  EXPECT_EQ(loaded.GetIntervalMax(), IP_DAY);
  // No datatype was set, and loading leaves the pointer null instead of inventing one.
  EXPECT_EQ(loaded.GetDataType(), nullptr);
}

TEST(WorkbookColumnTest, OwnedTypeTravelsAndSetupLooksUpByPrefix) {
  KcWorkbookDatatypeList types;
  auto* pMoney = new KcWorkbookDatatype();
  pMoney->SetPhysicalCode(8);
  pMoney->SetTypeName("money");
  // This is the name the later lookup for "money(16,2)" has to hit.
  pMoney->AddExtendedTypeName("money");
  types.AddDataType(pMoney);

  KcWorkbookColumn column;
  // The second argument hands ownership to the column. It gets a copy, since pMoney itself already
  // belongs to the type list and would otherwise be freed twice.
  column.SetDataType(pMoney->Copy(), true, true);
  column.SetExtendedTypeName("money(16,2)");
  KcWorkbookColumn loaded;
  Load(Store([&](CArchive& ar) { column.Serialize(ar); }), [&](CArchive& ar) { loaded.Serialize(ar); });
  ASSERT_NE(loaded.GetDataType(), nullptr);
  EXPECT_STREQ(loaded.GetDataType()->GetTypeName(), "money");

  // A borrowed type is not written; setup finds it again by "money".
  KcWorkbookColumn borrowed;
  borrowed.SetDataType(pMoney, false, true);
  borrowed.SetExtendedTypeName("money(16,2)");
  KcWorkbookColumn reread;
  Load(Store([&](CArchive& ar) { borrowed.Serialize(ar); }), [&](CArchive& ar) { reread.Serialize(ar); });
  EXPECT_EQ(reread.GetDataType(), nullptr);
  // The lookup uses the part before the parenthesis, so "money(16,2)" finds "money". The column
  // receives an object of its own, not pMoney, and keeps its full extended name.
  reread.SetupDataType(&types);
  ASSERT_NE(reread.GetDataType(), nullptr);
  EXPECT_NE(reread.GetDataType(), pMoney);
  EXPECT_EQ(reread.GetExtendedTypeName(), "money(16,2)");

  // A copy always owns its clone (freed with it), whatever the source's flag.
  KcWorkbookColumn* pCopy = borrowed.Clone();
  EXPECT_TRUE(pCopy->OwnsDataType());
  EXPECT_NE(pCopy->GetDataType(), pMoney);
  delete pCopy;
}

TEST(WorkbookTableTest, RecordRoundTripAndPrimaryKeyNotStored) {
  KcWorkbookTable table;
  table.SetName("orders");
  table.SetOwner("sales");
  table.SetType(TT_VIEW);
  table.SetTableId(12);
  table.SetBaseName("base");
  AddColumn(table, "id", true);
  AddColumn(table, "amount");
  const Bytes bytes = Store([&](CArchive& ar) { table.Serialize(ar); });
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 2), LE<WORD>(0x0100));

  KcWorkbookTable loaded;
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(loaded.GetOwnerDirect(), "sales");
  EXPECT_EQ(loaded.GetType(), TT_VIEW);
  EXPECT_EQ(loaded.GetTableId(), 12);
  EXPECT_EQ(loaded.GetBaseName(), "base");
  ASSERT_EQ(loaded.GetColumnList()->GetCount(), 2);
  // Loading points each column at the table being read.
  EXPECT_EQ(loaded.GetColumn(0)->GetParentTable(), &loaded);
  EXPECT_TRUE(loaded.GetColumn(0)->IsPrimaryKey());
  // The columns come back with their flags, but the list of primary key columns stays empty after
  // a load. Code that needs it must fill it from the flags.
  EXPECT_TRUE(loaded.GetPrimaryKeyList()->IsEmpty());
  EXPECT_EQ(loaded.GetColumn(-1), nullptr);
  // Indexes are checked at both ends: with two columns, -1 and 2 give null.
  EXPECT_EQ(loaded.GetColumn(2), nullptr);
  EXPECT_EQ(loaded.FindColumn("AMOUNT"), loaded.GetColumn(1));

  // A damaged version word is refused.
  Bytes damaged = bytes;
  // The version word is stored low byte first, so changing byte 0 turns 0x0100 into 0x0101.
  damaged[0] = 0x01;
  KcWorkbookTable refused;
  EXPECT_TRUE(
      korvane::test::Thrown<CUserException>([&] { Load(damaged, [&](CArchive& ar) { refused.Serialize(ar); }); }));
}

TEST(WorkbookTableTest, NamesWithOwners) {
  KcWorkbookTable table;
  table.SetName("orders");
  table.SetOwner("sales");
  struct Case {
    bool bParenthesised;
    int nRespect;
    const char* expected;
  } cases[] = {{false, 0, "sales.orders"}, {true, 0, "orders (sales)"}, {false, 1, "xorders"}};
  for (const Case& c : cases) {
    CString text = "x";
    table.GetNameWithOwner(text, c.bParenthesised, c.nRespect);
    EXPECT_EQ(text, c.expected);
  }
  // Owners are hidden in tests (no "ShowOwners"): equality ignores them,
  // FindTable does not.
  KcWorkbookTable other;
  other.SetName("orders");
  other.SetOwner("hr");
  EXPECT_TRUE(table == other);
  KcWorkbookTableList list;
  list.AddTail(&table);
  list.AddTail(&other);
  EXPECT_EQ(list.FindTable("HR", "ORDERS"), &other);
  // Both tables are named "orders"; without an owner the first one in the list wins.
  EXPECT_EQ(list.FindTableNoOwner("Orders"), &table);
  // Takes the pointers out without deleting the tables, which are on the stack.
  list.RemoveAll();
}

TEST(WorkbookTableTest, SortedInsertKeepsInsertionOrderOfEqualNames) {
  KcWorkbookTableList list;
  list.SetSorted(true);
  // Traced: "b", then "A b", then "A b c"; the final "a" equals "A" without case and goes behind
  // it, giving "Aabc".
  const char* names[] = {"b", "A", "c", "a"};
  for (const char* name : names) {
    auto* pTable = new KcWorkbookTable();
    pTable->SetName(name);
    list.AddItemForSort(pTable);
  }
  CString order;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) order += list.GetNext(position)->GetName();
  EXPECT_EQ(order, "Aabc");
  // The tables have no owner, so the empty owner matches.
  list.RemoveTable("", "b");
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.FindTableNoOwner("b"), nullptr);
  while (!list.IsEmpty()) delete list.RemoveHead();
}

TEST(WorkbookForeignKeyTest, OneToOneTest) {
  KcWorkbookTable customers;
  customers.SetName("customers");
  KcWorkbookColumn* pId = AddColumn(customers, "id", true);
  KcWorkbookTable lines;
  lines.SetName("lines");
  KcWorkbookColumn* pOrder = AddColumn(lines, "order_id", true);
  AddColumn(lines, "line_no", true);

  KcWorkbookForeignKey empty;
  // A key without columns counts as one-to-one.
  empty.SetKeyType();
  EXPECT_TRUE(empty.IsOneToOne());

  KcWorkbookForeignKey single;
  single.SetKey(pOrder);
  single.SetForeignKey(pId);
  single.SetKeyType();
  // What counts is the destination: "id" is the whole primary key of customers, so the key is
  // one-to-one even though "order_id" is just half of the primary key of lines.
  EXPECT_TRUE(single.IsOneToOne());
  EXPECT_EQ(single.GetOriginTable(), &lines);
  EXPECT_EQ(single.GetDestinationTable(), &customers);

  KcWorkbookForeignKey toComposite;
  toComposite.SetKey(pId);
  toComposite.SetForeignKey(pOrder);
  toComposite.SetKeyType();
  // The same columns turned round lead to "order_id", one of two primary key columns, so one
  // customer row could match several lines.
  EXPECT_FALSE(toComposite.IsOneToOne());
  // An implied key joins the same columns with the ends swapped.
  EXPECT_TRUE(single.IsImpliedKey(toComposite));
}

TEST(WorkbookForeignKeyTest, DeletingAKeyColumnRemovesBothKeys) {
  KcWorkbookTable customers;
  customers.SetName("customers");
  KcWorkbookColumn* pId = AddColumn(customers, "id", true);
  KcWorkbookTable orders;
  orders.SetName("orders");
  KcWorkbookColumn* pCust = AddColumn(orders, "cust_id");
  Relate(pId, pCust);
  EXPECT_TRUE(customers.DoAnyKeysUseThisColumn(pId));
  // Just the key side is examined: customers holds a key that points to cust_id, yet cust_id is
  // not counted as used there.
  EXPECT_FALSE(customers.DoAnyKeysUseThisColumn(pCust));
  // Called on one table, this also removes the matching key from the other, so no key is left
  // pointing at a column about to go.
  customers.DeleteKeysThatUseThisColumn(pId);
  EXPECT_TRUE(customers.GetForeignKeyList()->IsEmpty());
  EXPECT_TRUE(orders.GetForeignKeyList()->IsEmpty());
}

TEST(WorkbookForeignKeyTest, CloneAndRecreateFindColumnsByName) {
  KcWorkbookTable customers;
  customers.SetName("customers");
  customers.SetOwner("sales");
  KcWorkbookColumn* pId = AddColumn(customers, "id", true);
  KcWorkbookTable orders;
  orders.SetName("orders");
  orders.SetOwner("sales");
  KcWorkbookColumn* pCust = AddColumn(orders, "cust_id");
  KcWorkbookForeignKey key;
  key.SetKey(pCust);
  key.SetForeignKey(pId);
  key.SetType(FK_USER);
  key.SetDescription("placed by");

  KcWorkbookTable orders2;
  orders2.SetName("orders");
  // Differs from the source in case, and orders2 has no owner; cloning still finds the column,
  // since it searches by name in the tables it is given.
  AddColumn(orders2, "CUST_ID");
  KcWorkbookForeignKey* pClone = key.Clone(&orders2, &customers);
  ASSERT_NE(pClone, nullptr);
  EXPECT_EQ(pClone->GetType(), FK_USER);
  EXPECT_EQ(pClone->GetFirstKey()->GetParentTable(), &orders2);
  delete pClone;
  KcWorkbookTable bare;
  bare.SetName("orders");
  // A column that cannot be found makes the clone null, so callers must check the result. A clone
  // that succeeds belongs to the caller.
  EXPECT_EQ(key.Clone(&bare, &customers), nullptr);

  const KcWorkbookForeignKeyInfo info(&key);
  KcWorkbookTableList tables;
  tables.AddTail(&orders);
  tables.AddTail(&customers);
  KcWorkbookForeignKey* pRecreated = info.RecreateForeignKey(&tables);
  ASSERT_NE(pRecreated, nullptr);
  // A recreated key is marked as imported although the source was a user key; the description is
  // kept.
  EXPECT_EQ(pRecreated->GetType(), FK_IMPORTED);
  EXPECT_EQ(pRecreated->GetDescription(), "placed by");
  // Equality does not consider the key type, as the two differ in it here.
  EXPECT_TRUE(*pRecreated == key);
  delete pRecreated;
  // Removes customers, the destination, from the list; with one end missing nothing is recreated.
  tables.RemoveTail();
  EXPECT_EQ(info.RecreateForeignKey(&tables), nullptr);
  tables.RemoveAll();
}

TEST(WorkbookKeyListTest, InsertKeyColumn) {
  KcWorkbookColumn a;
  KcWorkbookColumn b;
  KcWorkbookKeyList list;
  EXPECT_TRUE(list.InsertKeyColumn(&a, 0));
  // Inserting at 0 pushes the earlier column back, so b comes before a. A negative index is
  // refused with false.
  EXPECT_TRUE(list.InsertKeyColumn(&b, 0));
  EXPECT_FALSE(list.InsertKeyColumn(&b, -1));
  EXPECT_EQ(list.GetFirstKeyColumn(), &b);
  list.RemoveKeyColumn(0);
  EXPECT_EQ(list.GetFirstKeyColumn(), &a);
}

TEST(WorkbookRoutinesTest, RecordsAndLookups) {
  KcWorkbookFunction function("sales", "upper");
  function.AddFunctionOverload(new KcWorkbookFunctionOverload("upper(text)", "text"));
  const Bytes bytes = Store([&](CArchive& ar) { function.Serialize(ar); });
  // Three version words appear: the function's, that of its overload list, followed by the count
  // 1, and the overload's own.
  EXPECT_EQ(bytes, Cat({LE<WORD>(0x0100), Str("sales"), Str("upper"), LE<WORD>(0x0100), LE<WORD>(1), LE<WORD>(0x0100),
                        Str("upper(text)"), Str("text")}));
  KcWorkbookFunction loaded;
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  ASSERT_NE(loaded.GetFunctionOverload(0), nullptr);
  // The parent is not in the record; loading sets it to the function that was read.
  EXPECT_EQ(loaded.GetFunctionOverload(0)->GetParent(), &loaded);
  EXPECT_EQ(loaded.GetFunctionOverload(1), nullptr);
  EXPECT_TRUE(loaded == function);

  KcWorkbookFunctionList functions;
  functions.AddTail(&function);
  // The search ignores case in both owner and name.
  EXPECT_EQ(functions.FindFunction("SALES", "Upper"), &function);
  KcWorkbookFunction differentCase("SALES", "upper");
  EXPECT_FALSE(differentCase == function);
  functions.RemoveAll();

  KcWorkbookFunctionOverloadList* pCopies = function.GetFunctionOverloadList()->Clone();
  // Cloned overloads belong to no function until they are added to one. The list does not free
  // them, so they are deleted before the list itself.
  EXPECT_EQ(pCopies->GetHead()->GetParent(), nullptr);
  while (!pCopies->IsEmpty()) delete pCopies->RemoveHead();
  delete pCopies;

  KcWorkbookAggregate sum("SUM", "Sum");
  KcWorkbookAggregate sum2("SUM", "Total");
  // The display text takes part in the comparison, so the same aggregate name is not enough.
  EXPECT_FALSE(sum == sum2);
  EXPECT_EQ(Store([&](CArchive& ar) { sum.Serialize(ar); }), Cat({LE<WORD>(0x0100), Str("SUM"), Str("Sum")}));

  KcWorkbookProcedure procedure("sales", "refresh");
  procedure.SetServer("srv");
  KcWorkbookProcedure reread;
  Load(Store([&](CArchive& ar) { procedure.Serialize(ar); }), [&](CArchive& ar) { reread.Serialize(ar); });
  EXPECT_TRUE(reread == procedure);
  KcWorkbookProcedureList procedures;
  procedures.AddTail(&procedure);
  // Owners are hidden: only an empty owner finds the procedure.
  EXPECT_EQ(procedures.FindProcedure("sales", "refresh"), nullptr);
  EXPECT_EQ(procedures.FindProcedure("", "REFRESH"), &procedure);
  procedures.RemoveAll();
}

TEST(WorkbookQueryTest, RecordKeepsNoTextAndColumnsHaveNoParent) {
  KcWorkbookQuery query;
  query.SetName("q1");
  query.SetOwner("me");
  query.SetQueryId(7);
  query.SetText("SELECT 1");
  auto* pColumn = new KcWorkbookColumn();
  pColumn->SetName("one");
  query.AddColumn(pColumn);
  KcWorkbookQuery loaded;
  Load(Store([&](CArchive& ar) { query.Serialize(ar); }), [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(loaded.GetName(), "q1");
  EXPECT_EQ(loaded.GetQueryId(), 7);
  EXPECT_TRUE(loaded.GetText().IsEmpty());
  ASSERT_NE(loaded.GetColumn(0), nullptr);
  // Unlike a table, a query cannot be a column's parent table, so the pointer stays null after
  // loading.
  EXPECT_EQ(loaded.GetColumn(0)->GetParentTable(), nullptr);
  KcWorkbookQuery* pClone = query.Clone();
  EXPECT_EQ(pClone->GetText(), "SELECT 1");
  // Clone and record keep different parts: the clone has the text but no columns, the record the
  // columns but no text.
  EXPECT_TRUE(pClone->GetColumnList()->IsEmpty());
  delete pClone;
}

}  // namespace
