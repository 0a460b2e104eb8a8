/*
 * Checks whole workbooks: their stored record, preferences kept in the profile, cloning, merging,
 * deletion and the inference of relations between tables. Helpers build tables, columns and keys,
 * and two fixtures assemble small schemas from them. Most checks store a workbook to bytes and
 * load it again or compare the bytes, which makes the record the measure of equality. Fixture
 * pointers to tables are borrowed from the workbook, so they stop being usable once it deletes or
 * replaces the table.
 */
#include "workbook/workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datapak/studio_helpers.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "platform/afx/tests/archive_bytes.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "workbook/inferred_relations.h"
#include "workbook/tests/thrown.h"
#include "workbook/workbook_jov.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Bytes;
using korvane::test::Cat;
using korvane::test::LE;
using korvane::test::Load;
using korvane::test::Store;
using korvane::test::Text;

// One length byte and then the characters, with no terminator; this holds for text under 255
// characters.
Bytes Str(const char* text) { return Cat({Bytes{static_cast<BYTE>(std::strlen(text))}, Text(text)}); }
// An empty list still takes four bytes: version 0x0100, low byte first, and a count of zero.
const Bytes kEmptyList = {0x00, 0x01, 0x00, 0x00};

// Hands the new table to the workbook and returns the pointer for further setup; the caller does
// not free it.
KcWorkbookTable* AddTable(KcWorkbookCatalog& workbook, const char* owner, const char* name) {
  auto* pTable = new KcWorkbookTable();
  pTable->SetOwner(owner);
  pTable->SetName(name);
  workbook.AddTable(pTable);
  return pTable;
}

// Each column owns a datatype of its own. As the flag and the primary key list are separate, a key
// column is entered in both.
KcWorkbookColumn* AddColumn(KcWorkbookTable* pTable, const char* name, bool bPrimaryKey = false) {
  auto* pColumn = new KcWorkbookColumn();
  pColumn->SetName(name);
  pColumn->SetParentTable(pTable);
  pColumn->SetPrimaryKey(bPrimaryKey);
  pColumn->SetDataType(new KcWorkbookDatatype(), true, false);
  pTable->AddColumn(pColumn);
  if (bPrimaryKey) pTable->AddPrimaryKeyColumn(pColumn);
  return pColumn;
}

// Adds one direction, to the table of pKey. A relation visible from both ends needs a second call
// with the columns swapped.
KcWorkbookForeignKey* AddKey(KcWorkbookColumn* pKey, KcWorkbookColumn* pForeign, KeFKType type) {
  auto* pFk = new KcWorkbookForeignKey();
  pFk->SetKey(pKey);
  pFk->SetForeignKey(pForeign);
  pFk->SetType(type);
  pKey->GetParentTable()->AddForeignKey(pFk);
  return pFk;
}

// Searches the raw bytes, which is how a test can prove that some text was not written in clear.
bool Contains(const Bytes& bytes, const std::string& needle) {
  return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

// Collects each message with its kind so that a test can check their number and order; the naming
// calls have nothing to do here.
class RecordingStudio : public KcStudioHelper {
 public:
  void MakeUniqueQueryName(const CString&, CString&) override {}
  void MakeUniqueQueryName(CString&) override {}
  void OutputMessage(const CString& text, int kind) override { messages.emplace_back(text.GetString(), kind); }
  std::vector<std::pair<std::string, int>> messages;
};

TEST(WorkbookTest, EmptyWorkbookRecordBytes) {
  KcWorkbook workbook;
  // A fixed creation text keeps the expected bytes the same from run to run.
  workbook.SetTimeCreated("t");
  // Just the low byte of the type is kept: 0x115 is stored as 0x15 and loads as 0x15.
  workbook.SetDBMSType(static_cast<KeDBMSType>(0x115));
  const Bytes prefs = {0x00, 0x01, 1, 0, 0, 0, 1, 1, 1, 1, 1};
  const Bytes importTypes = Cat({LE<WORD>(0x0101), Bytes{1, 1, 1, 1, 1, 1, 1, 1, 0, 1}, Str(""), Bytes{0}});
  // Seven empty lists stand between the strings and the two settings records, and each of those
  // begins with a version word of its own.
  const Bytes expected =
      Cat({LE<WORD>(0x0100), Str(""),        Str(""),    Str(""),     Str(""),    Str("t"),   Str(""),
           Str(""),          Bytes{0x15, 0}, Str(""),    Str("ODBC"), kEmptyList, kEmptyList, kEmptyList,
           kEmptyList,       kEmptyList,     kEmptyList, kEmptyList,  prefs,      importTypes});
  const Bytes bytes = Store([&](CArchive& ar) { workbook.Serialize(ar); });
  EXPECT_EQ(bytes, expected);
  KcWorkbook loaded;
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(loaded.GetDBMSType(), 0x15);
  EXPECT_EQ(loaded.GetDBMSName(), "ODBC");
  EXPECT_EQ(loaded.GetTableCount(), 0);
}

TEST(WorkbookTest, PreferencesAndImportTypesRecords) {
  KcWorkbookPrefs prefs;
  // 256 does not fit the single byte the record gives the sort type, so it is read back as 0.
  prefs.SetSortType(static_cast<eWorkbookSortType>(256));
  prefs.SetShowTypes(false);
  const Bytes bytes = Store([&](CArchive& ar) { prefs.Serialize(ar); });
  EXPECT_EQ(bytes, (Bytes{0x00, 0x01, 1, 0, 0, 0, 1, 1, 1, 0, 1}));
  KcWorkbookPrefs loaded;
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(loaded.GetSortType(), 0);
  EXPECT_FALSE(loaded.GetShowTypes());

  KcWorkbookImportTypes types;
  types.SetInfer(true);
  types.SetOwner("sales");
  types.SetQueries(false);
  EXPECT_EQ(Store([&](CArchive& ar) { types.Serialize(ar); }),
            Cat({LE<WORD>(0x0101), Bytes{1, 1, 1, 1, 1, 1, 1, 1, 0, 1}, Str("sales"), Bytes{1}}));
  // A 0x0100 record has no infer flag and leaves it as it was.
  KcWorkbookImportTypes old;
  old.SetInfer(true);
  // The old form ends after the owner string. Reading on for an infer flag would run past the
  // record, so the true set beforehand must survive.
  Load(Cat({LE<WORD>(0x0100), Bytes{0, 1, 1, 1, 1, 1, 1, 1, 1, 0}, Str("")}), [&](CArchive& ar) { old.Serialize(ar); });
  EXPECT_FALSE(old.GetTables());
  EXPECT_TRUE(old.GetInfer());
  // CopyFrom leaves the queries flag alone; assignment copies it.
  KcWorkbookImportTypes target;
  // Queries was switched off in the source but stays on in the target, while infer is taken over.
  target.CopyFrom(types);
  EXPECT_TRUE(target.GetQueries());
  EXPECT_TRUE(target.GetInfer());
  target = types;
  EXPECT_FALSE(target.GetQueries());
  KcWorkbookImportTypes refused;
  // The record holds nothing but the version word. A user exception instead of an archive
  // exception shows that the version is refused before more is read.
  EXPECT_TRUE(korvane::test::Thrown<CUserException>(
      [&] { Load(Cat({LE<WORD>(0x0102)}), [&](CArchive& ar) { refused.Serialize(ar); }); }));
}

TEST(WorkbookTest, PreferencesFollowTheProfile) {
  korvane::test::ScopedTestFolder folder;
  CWinApp app("Workbook");
  // Must come before the first preferences object, whose constructor reads the profile under this
  // key.
  app.SetRegistryKey("Korvane Tests");
  // A value the preferences do not know, planted to see whether writing clears the section first.
  app.WriteProfileInt("WorkbookGeneralPrefs", "Stray", 5);
  app.WriteProfileInt("WorkbookGeneralPrefs", "SortType", 1);
  KcWorkbookPrefs prefs;
  EXPECT_EQ(prefs.GetSortType(), 1);
  // A value missing from the profile falls back to its default, here true.
  EXPECT_TRUE(prefs.GetConfirmDelete());
  prefs.SetConfirmDelete(false);
  prefs.WriteToRegistry();
  // The default -1 comes back, so the stray value is gone. GetProfileInt returns an unsigned
  // number, hence the cast.
  EXPECT_EQ(app.GetProfileInt("WorkbookGeneralPrefs", "Stray", -1), static_cast<UINT>(-1));
  // A new object reads the profile again, which proves that the change was written and not just
  // kept in memory.
  EXPECT_FALSE(KcWorkbookPrefs().GetConfirmDelete());

  KcWorkbookImportTypes types;
  types.SetKeys(false);
  types.SetOwner("hr");
  types.WriteToRegistry();
  KcWorkbookImportTypes reread;
  EXPECT_FALSE(reread.GetKeys());
  EXPECT_EQ(reread.GetOwner(), "hr");
}

// A workbook of three tables: customers (id), orders (id, cust_id) and
// lines (order_id, line_no, qty), with keys both ways.
class FilledWorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_workbook.SetDataSource("sales");
    m_workbook.SetUser("ann");
    m_workbook.SetPassword("s3cret-pass");
    m_workbook.SetTimeCreated("now");
    m_pCustomers = AddTable(m_workbook, "sales", "customers");
    m_pOrders = AddTable(m_workbook, "sales", "orders");
    m_pLines = AddTable(m_workbook, "sales", "lines");
    KcWorkbookColumn* pCustId = AddColumn(m_pCustomers, "id", true);
    KcWorkbookColumn* pOrderId = AddColumn(m_pOrders, "id", true);
    KcWorkbookColumn* pOrderCust = AddColumn(m_pOrders, "cust_id");
    KcWorkbookColumn* pLineOrder = AddColumn(m_pLines, "order_id", true);
    AddColumn(m_pLines, "line_no", true);
    AddColumn(m_pLines, "qty");
    // Customers and orders are linked in both directions, lines to orders in one. Each direction
    // counts as a relationship, which gives the three that the tests expect.
    AddKey(pOrderCust, pCustId, FK_IMPORTED);
    AddKey(pCustId, pOrderCust, FK_IMPORTED);
    AddKey(pLineOrder, pOrderId, FK_USER);
    m_workbook.AddAggregate(new KcWorkbookAggregate("SUM", "SUM"));
    m_workbook.AddOperator(new KcWorkbookOperator("=", "equals"));
    // The two functions go to different lists by kind; a search in one list does not find what is
    // in the other.
    m_workbook.AddFunction(new KcWorkbookFunction("", "upper"), OT_GENERAL_FUNCTION);
    m_workbook.AddFunction(new KcWorkbookFunction("", "like"), OT_BOOLEAN_FUNCTION);
    m_workbook.AddProcedure(new KcWorkbookProcedure("sales", "refresh"));
  }

  // Takes the base class, so the virtual Serialize writes either kind of workbook in its own form.
  Bytes StoreWorkbook(KcWorkbookBase& workbook) {
    return Store([&](CArchive& ar) { workbook.Serialize(ar); });
  }

  KcWorkbook m_workbook;
  KcWorkbookTable* m_pCustomers = nullptr;
  KcWorkbookTable* m_pOrders = nullptr;
  KcWorkbookTable* m_pLines = nullptr;
};

TEST_F(FilledWorkbookTest, StoresAndLoadsWithKeysAndNoPlainPassword) {
  const Bytes bytes = StoreWorkbook(m_workbook);
  EXPECT_FALSE(Contains(bytes, "s3cret-pass"));
  // Storing must not alter the password in memory, as the workbook stays in use afterwards.
  EXPECT_EQ(m_workbook.GetPassword(), "s3cret-pass");
  KcWorkbook loaded;
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(loaded.GetPassword(), "s3cret-pass");
  EXPECT_EQ(loaded.GetTableCount(), 3);
  EXPECT_EQ(loaded.GetColumnCount(), 6);
  EXPECT_EQ(loaded.GetRelationshipCount(), 3);
  EXPECT_TRUE(loaded.GetLoadReport().IsEmpty());
  const KcWorkbookTable* pLines = loaded.FindTable("SALES", "lines");
  ASSERT_NE(pLines, nullptr);
  EXPECT_EQ(pLines->GetWorkbook(), &loaded);
  const KcWorkbookForeignKey* pKey = pLines->GetFirstForeignKey();
  ASSERT_NE(pKey, nullptr);
  EXPECT_EQ(pKey->GetType(), FK_USER);
  EXPECT_EQ(pKey->GetDestinationTable(), loaded.FindTable("sales", "orders"));
  EXPECT_EQ(loaded.FindAggregate("sum")->GetDisplayText(), "SUM");
  EXPECT_NE(loaded.FindFunction(OT_BOOLEAN_FUNCTION, "", "LIKE"), nullptr);
  EXPECT_EQ(loaded.FindFunction(OT_GENERAL_FUNCTION, "", "like"), nullptr);
  // Storing the loaded workbook must give identical bytes. This covers fields not checked one by
  // one, and requires the password to be written the same way each time.
  EXPECT_EQ(StoreWorkbook(loaded), bytes);
}

TEST_F(FilledWorkbookTest, UnresolvedKeysAreReportedNotSilentlyDropped) {
  // Rename a column inside the stored bytes so that one key cannot be
  // resolved: "line_no" stays, "order_id" becomes "order_xx".
  Bytes bytes = StoreWorkbook(m_workbook);
  const std::string name = "order_id";
  // The first match is the column's own name; the key's record comes later and still says
  // "order_id", so the key asks for a column that no longer exists.
  auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  ASSERT_NE(at, bytes.end());
  // Overwriting positions 6 and 7 keeps the length, so the string's length byte and everything
  // after it stay valid.
  at[6] = 'x';
  at[7] = 'x';
  KcWorkbook loaded;
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  // Of three keys one is lost, and the report has one line for it that names the column and the
  // table.
  EXPECT_EQ(loaded.GetRelationshipCount(), 2);
  ASSERT_EQ(loaded.GetLoadReport().GetCount(), 1);
  const CString line = loaded.GetLoadReport().GetHead();
  EXPECT_NE(line.Find("order_id"), -1) << line.GetString();
  EXPECT_NE(line.Find("sales.lines"), -1) << line.GetString();
}

TEST_F(FilledWorkbookTest, DamagedFilesAreRefused) {
  const Bytes bytes = StoreWorkbook(m_workbook);
  // The cuts fall inside the version word, near the start, in the middle and just before the last
  // byte; each must end in an archive exception.
  for (size_t cut : {size_t{1}, size_t{10}, bytes.size() / 2, bytes.size() - 1}) {
    KcWorkbook loaded;
    EXPECT_TRUE(korvane::test::Thrown<CArchiveException>([&] {
      Load(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)),
           [&](CArchive& ar) { loaded.Serialize(ar); });
    })) << cut;
    // This static pointer has to be cleared even when loading is left by an exception, or it would
    // go on pointing at a workbook that no longer exists.
    EXPECT_EQ(KcWorkbook::workbookBeingSerialized, nullptr);
  }
  // The first word decides the kind; any other word is refused.
  struct Case {
    WORD word;
    KeWorkbookType type;
    bool refused;
  } cases[] = {{0x0100, WORKBOOK_ODBC, false}, {0x1000, WORKBOOK_JOV, false}, {0x0101, WORKBOOK_ODBC, true}};
  for (const Case& c : cases) {
    Bytes record = bytes;
    // The word is written low byte first, so 0x1000 becomes 00 10. The rest of the record is
    // shared by both kinds, apart from the query list at the end.
    record[0] = static_cast<BYTE>(c.word & 0xFF);
    record[1] = static_cast<BYTE>(c.word >> 8);
    if (c.type == WORKBOOK_JOV) record = Cat({record, kEmptyList});  // the query list
    try {
      KcWorkbookBase* pWorkbook = nullptr;
      // The reader creates the workbook that fits the first word, and the caller has to delete it.
      // When the word is refused, the pointer stays null.
      Load(record, [&](CArchive& ar) { pWorkbook = ReadWorkbookRecord(ar); });
      EXPECT_FALSE(c.refused);
      EXPECT_EQ(pWorkbook->GetType(), c.type);
      EXPECT_EQ(static_cast<KcWorkbookCatalog*>(pWorkbook)->GetTableCount(), 3);
      delete pWorkbook;
    } catch (CUserException* e) {
      e->Delete();
      EXPECT_TRUE(c.refused) << c.word;
    }
  }
}

TEST_F(FilledWorkbookTest, HostQueryWorkbookRecordBeginsWithItsWord) {
  KcWorkbookJov jov;
  // Brings over the connection details, as the stored user "ann" shows further down.
  jov.ShallowCopyFrom(&m_workbook);
  jov.SetDBMSType(AMBRA);
  // The plain getters give GENERIC and an empty user for this kind of workbook; the real values
  // are reached through the GetStored getters and are the ones written to the record.
  EXPECT_EQ(jov.GetDBMSType(), GENERIC);
  EXPECT_TRUE(jov.GetUser().IsEmpty());
  jov.AddQuery(new KcWorkbookQuery());
  const Bytes bytes = StoreWorkbook(jov);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 2), (Bytes{0x00, 0x10}));
  KcWorkbookJov loaded;
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(loaded.GetStoredDBMSType(), AMBRA);
  EXPECT_EQ(loaded.GetStoredUser(), "ann");
  EXPECT_EQ(loaded.GetQueriesList()->GetCount(), 1);

  // The quotation marks are part of the names here, and the lookup must be given them too.
  auto* pTable = AddTable(loaded, "\"SALES\"", "\"ORDERS\"");
  EXPECT_EQ(loaded.FindTableByName("\"SALES\".\"ORDERS\""), nullptr);  // owners hidden
  EXPECT_EQ(loaded.FindTableByName("\"ORDERS\""), pTable);
}

TEST_F(FilledWorkbookTest, CloneIsDeepAndEqual) {
  KcWorkbookBase* pClone = m_workbook.Clone();
  ASSERT_NE(pClone, nullptr);
  auto* pCopy = static_cast<KcWorkbook*>(pClone);
  EXPECT_EQ(pCopy->GetTableCount(), 3);
  // Different addresses show that the tables were copied, not shared. Deleting the clone therefore
  // leaves the source intact.
  EXPECT_NE(pCopy->GetTable(0), m_workbook.GetTable(0));
  EXPECT_EQ(pCopy->GetPassword(), "s3cret-pass");
  EXPECT_EQ(StoreWorkbook(*pCopy), StoreWorkbook(m_workbook));
  delete pClone;
}

TEST_F(FilledWorkbookTest, HostQueryCloneOfSourceCopiesOnlyHostQueryWorkbooks) {
  KcWorkbookJov source;
  source.ShallowCopyFrom(&m_workbook);
  source.AddQuery(new KcWorkbookQuery());
  KcWorkbookJov other;
  // Clones the argument, not the object it is called on: the result has the source's one query,
  // while other keeps its empty list.
  KcWorkbookBase* pClone = other.Clone(&source);
  ASSERT_NE(pClone, nullptr);
  ASSERT_EQ(pClone->GetType(), WORKBOOK_JOV);
  EXPECT_EQ(static_cast<KcWorkbookJov*>(pClone)->GetQueriesList()->GetCount(), 1);
  EXPECT_EQ(StoreWorkbook(*static_cast<KcWorkbookJov*>(pClone)), StoreWorkbook(source));
  EXPECT_TRUE(other.GetQueriesList()->IsEmpty());
  delete pClone;

  // A source of another kind, or null, gives null, so callers must check before using the result.
  EXPECT_EQ(other.Clone(&m_workbook), nullptr);
  EXPECT_EQ(other.Clone(nullptr), nullptr);
}

TEST_F(FilledWorkbookTest, DeleteTableAndFinds) {
  // This table was never added to the workbook. Deletion goes by owner and name without regard to
  // case, not by address, so it removes customers.
  KcWorkbookTable stranger;
  stranger.SetOwner("SALES");
  stranger.SetName("CUSTOMERS");
  EXPECT_TRUE(m_workbook.DeleteTable(&stranger));
  EXPECT_EQ(m_workbook.GetTableCount(), 2);
  // The key in orders led to customers and went with it, so no key is left pointing at a deleted
  // table.
  EXPECT_TRUE(m_pOrders->GetForeignKeyList()->IsEmpty());
  EXPECT_FALSE(m_workbook.DeleteTable(&stranger));
  // A null owner does not mean any owner: nothing is found, though a table named "orders" exists.
  EXPECT_EQ(m_workbook.FindTable(nullptr, "orders"), nullptr);
  EXPECT_EQ(m_workbook.FindTableByName("orders"), m_pOrders);  // owners hidden: shown owner empty
  EXPECT_EQ(m_workbook.GetTable(-1), nullptr);
  // Two tables are left, so index 2 is just past the end.
  EXPECT_EQ(m_workbook.GetTable(2), nullptr);
  EXPECT_TRUE(m_workbook.AreTableNamesUniqueAcrossOwners());
  auto* pLoose = new KcWorkbookOperator("<>", "differs");
  // An operator that was never added still gives true, and null gives false.
  EXPECT_TRUE(m_workbook.DeleteOperator(pLoose));
  EXPECT_FALSE(m_workbook.DeleteOperator(nullptr));
}

TEST_F(FilledWorkbookTest, MergeKeepsAliasesAndUserKeys) {
  m_pOrders->SetAlias("Orders of customers");
  KcWorkbook incoming;
  incoming.SetDataSource("sales2");
  KcWorkbookTable* pOrders = AddTable(incoming, "sales", "orders");
  // This column and order_id below are the two ends of the user key; both must exist in the new
  // tables for the key to be rebuilt.
  AddColumn(pOrders, "id", true);
  KcWorkbookTable* pLines = AddTable(incoming, "sales", "lines");
  AddColumn(pLines, "order_id", true);
  incoming.AddFunction(new KcWorkbookFunction("", "UPPER"), OT_GENERAL_FUNCTION);
  // Kept for comparing addresses only; after the merge it must not be dereferenced.
  KcWorkbookTable* pOldLines = m_pLines;

  EXPECT_TRUE(m_workbook.Merge(&incoming, nullptr));
  EXPECT_EQ(m_workbook.GetDataSource(), "sales2");
  EXPECT_EQ(m_workbook.GetTableCount(), 3);
  EXPECT_EQ(m_workbook.GetTable(0), m_pCustomers);
  // The incoming table takes the place of the old one at the same index, and customers, which the
  // incoming workbook lacks, stays where it was.
  EXPECT_EQ(m_workbook.GetTable(1), pOrders);
  EXPECT_EQ(pOrders->GetAlias(), "Orders of customers");
  ASSERT_EQ(pLines->GetForeignKeyList()->GetCount(), 1);
  EXPECT_EQ(pLines->GetFirstForeignKey()->GetType(), FK_USER);
  // The user key is rebuilt on the new tables, so it leads to the incoming orders and not to the
  // replaced one.
  EXPECT_EQ(pLines->GetFirstForeignKey()->GetDestinationTable(), pOrders);
  EXPECT_NE(m_workbook.FindTable("sales", "lines"), pOldLines);
  // Tables are moved, not copied: the incoming list ends up empty, so the tables have one owner.
  EXPECT_TRUE(incoming.GetTableList()->IsEmpty());
  // Aggregates and functions are replaced by the incoming lists, even by an empty one, whereas the
  // procedure survives although the incoming workbook has none.
  EXPECT_TRUE(m_workbook.GetAggregateList()->IsEmpty());
  EXPECT_EQ(m_workbook.GetGeneralFunctionList()->GetCount(), 1);
  EXPECT_EQ(m_workbook.GetGeneralFunctionList()->GetHead()->GetName(), "UPPER");
  EXPECT_EQ(m_workbook.GetProcedureList()->GetCount(), 1);
}

// Four tables without owners and without keys, linked merely by column names. CUST_ID is in
// capitals to show that matching ignores case, and shipments has no primary key, so it can just be
// the target of a match.
class InferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pCustomers = AddTable(m_workbook, "", "customers");
    m_pCustId = AddColumn(m_pCustomers, "cust_id", true);
    m_pOrders = AddTable(m_workbook, "", "orders");
    AddColumn(m_pOrders, "order_id", true);
    m_pOrderCust = AddColumn(m_pOrders, "CUST_ID");
    m_pLines = AddTable(m_workbook, "", "lines");
    AddColumn(m_pLines, "order_id", true);
    AddColumn(m_pLines, "line_no", true);
    m_pShipments = AddTable(m_workbook, "", "shipments");
    AddColumn(m_pShipments, "order_id");
    AddColumn(m_pShipments, "line_no");
  }

  korvane::test::ScopedTestFolder m_folder;
  KcWorkbook m_workbook;
  KcWorkbookTable* m_pCustomers = nullptr;
  KcWorkbookColumn* m_pCustId = nullptr;
  KcWorkbookTable* m_pOrders = nullptr;
  KcWorkbookColumn* m_pOrderCust = nullptr;
  KcWorkbookTable* m_pLines = nullptr;
  KcWorkbookTable* m_pShipments = nullptr;
};

TEST_F(InferenceTest, MakesTypeTwoKeysBothWays) {
  // With true as second argument the call reports that relations could be made but adds none, so
  // the count stays 0.
  EXPECT_TRUE(CreateAllInferredRelations(m_workbook.GetTableList(), true, nullptr));
  EXPECT_EQ(m_workbook.GetRelationshipCount(), 0);

  RecordingStudio studio;
  EXPECT_TRUE(CreateAllInferredRelations(m_workbook.GetTableList(), false, &studio));
  // customers-orders (cust_id), orders-lines and orders-shipments (order_id),
  // lines-shipments (order_id, line_no): four relations, eight keys.
  EXPECT_EQ(m_workbook.GetRelationshipCount(), 8);
  const KcWorkbookForeignKey* pKey = m_pCustomers->GetFirstForeignKey();
  ASSERT_NE(pKey, nullptr);
  EXPECT_EQ(pKey->GetType(), FK_INFERRED);
  EXPECT_EQ(pKey->GetFirstForeignKey(), m_pOrderCust);
  // CUST_ID is not the primary key of orders, so many orders may share one customer.
  EXPECT_FALSE(pKey->IsOneToOne());
  const KcWorkbookForeignKey* pComposite = m_pLines->GetForeignKeyList()->GetTail();
  EXPECT_EQ(pComposite->Entries(), 2);
  EXPECT_EQ(pComposite->GetDestinationTable(), m_pShipments);
  // Shipments has no primary key columns, and the two-column key into it still counts as
  // one-to-one.
  EXPECT_TRUE(pComposite->IsOneToOne());
  ASSERT_EQ(studio.messages.size(), 2u);
  EXPECT_EQ(studio.messages[0].second, 0);

  // A second run finds the keys already there.
  EXPECT_FALSE(CreateAllInferredRelations(m_workbook.GetTableList(), true, nullptr));
}

TEST_F(InferenceTest, LimitStopsAfterTheTableThatPassesIt) {
  // The limit is tested after a table has been handled. With 0, customers is still processed,
  // giving one relation or two keys, and then the run stops.
  ASSERT_TRUE(KcRegistry(HKEY_LOCAL_MACHINE).SetIntValue(kProductRegistryKey, "MaxTablesInfer", 0));
  RecordingStudio studio;
  EXPECT_TRUE(CreateAllInferredRelations(m_workbook.GetTableList(), false, &studio));
  EXPECT_EQ(m_workbook.GetRelationshipCount(), 2);  // customers only
  // One message more than in a full run: the extra one, in the middle and of kind 2, names the
  // limit.
  ASSERT_EQ(studio.messages.size(), 3u);
  EXPECT_EQ(studio.messages[1].second, 2);
  EXPECT_NE(studio.messages[1].first.find("0 tables"), std::string::npos) << studio.messages[1].first;
}

}  // namespace
