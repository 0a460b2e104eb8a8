/*
 * Exercises KcODBCWorkbookImport, from the choice of an import way to whole imports and their
 * interruption. Tests of the choice connect to a replay driver that answers from a script file;
 * tests of whole imports read a small SQLite schema. An importer is built with a call-back, or
 * null, and a workbook, is then given its request flags and target lists, and is tied to a
 * connection by SyncLogin before it is asked to choose or import. The call-back writes into a
 * Recorder, which can also stop or cancel the run from inside it.
 */
#include "odbcscan/odbc_workbook_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "helpers/registry.h"
#include "odbcscan/odbc_fetch.h"
#include "odbcscan/tests/import_test_support.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/odbc/database.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::ScopedOdbcConfig;
using korvane::test::ScopedTestFolder;
using korvane::test::SqliteSource;
using korvane::test::TestSource;

// The output folder is a string literal from the build, joined to the path by the compiler.
constexpr const char* kReplayDriver = KORVANE_OUTPUT_DIR "/odbc-replay/libodbc_replay_driver.so";

TEST(OdbcWorkbookImportTest, ChoosesItsWayByDbmsVersionAndSwitches) {
  // Each row scripts what the driver says about itself, sets up to two registry switches and gives
  // the expected choice. "GenericWorkbookImport" at 1 moves Calvera 9.40 to the catalogue way,
  // while 0 acts like no value. "GenericAMBRAWorkbookImport" moves Ambra but leaves Oracle alone.
  // The major version is read from text, so "08.01" gives 8, while "11", which has no dot, gives
  // 0.
  struct Case {
    const char* name;
    const char* version;
    const char* generic;       // "GenericWorkbookImport", or null for none
    const char* genericAmbra;  // "GenericAMBRAWorkbookImport"
    KeImportWay way;
    KeDBMSType type;
    int majorVersion;
    bool cus;
  } cases[] = {
      {"Oracle", "08.01.0000", nullptr, nullptr, KeImportWay::NATIVE, ORACLE, 8, false},
      {"Microsoft SQL Server", "07.00.0623", nullptr, nullptr, KeImportWay::NATIVE, MS_SQL, 7, false},
      {"Rookwell Warehouse", "3.1", nullptr, nullptr, KeImportWay::NATIVE, ROOKWELL, 3, false},
      {"Calvera Dynamic Server", "9.40.UC1", nullptr, nullptr, KeImportWay::CALVERA, CALVERA, 9, true},
      {"Calvera Dynamic Server", "8.30", nullptr, nullptr, KeImportWay::CALVERA, CALVERA, 8, false},
      {"Calvera Dynamic Server", "9.40", "1", nullptr, KeImportWay::ODBC_CATALOG, CALVERA, 9, true},
      {"Calvera Dynamic Server", "9.40", "0", nullptr, KeImportWay::CALVERA, CALVERA, 9, true},
      {"Ambra", "7.2", nullptr, nullptr, KeImportWay::NATIVE, AMBRA, 7, false},
      {"Ambra", "7.2", nullptr, "1", KeImportWay::ODBC_CATALOG, AMBRA, 7, false},
      {"Oracle", "08.01", nullptr, "1", KeImportWay::NATIVE, ORACLE, 8, false},
      {"SQLite", "3.40.1", nullptr, nullptr, KeImportWay::ODBC_CATALOG, SQLITE, 3, false},
      {"Sybase SQL Server", "11", nullptr, nullptr, KeImportWay::ODBC_CATALOG, SYBASE_SQL, 0, false},
      {"", "", nullptr, nullptr, KeImportWay::ODBC_CATALOG, GENERIC, 0, false},
  };
  for (const Case& c : cases) {
    ScopedTestFolder folder;
    ScopedOdbcConfig odbc(folder.Path());
    ScopedOdbcConfig::AddDriver("Replay", kReplayDriver);
    const std::string script = folder.Path() + "/script.txt";
    std::ofstream out(script);
    // 17 and 18 are the ODBC information types for the DBMS name and version. An empty name writes
    // no line, so the driver has no scripted name to give and the importer falls back to GENERIC.
    if (*c.name != '\0') out << "info\t17\t" << c.name << "\n";
    if (*c.version != '\0') out << "info\t18\t" << c.version << "\n";
    // Closing flushes the script, which has to be on disk before the source connects.
    out.close();
    KcRegistry registry(HKEY_LOCAL_MACHINE);
    if (c.generic != nullptr)
      registry.SetIntValue(KcODBCWorkbookImport::kSettingsKey, "GenericWorkbookImport", std::stoul(c.generic));
    if (c.genericAmbra != nullptr)
      registry.SetIntValue(KcODBCWorkbookImport::kSettingsKey, "GenericAMBRAWorkbookImport", std::stoul(c.genericAmbra));
    // The address difference is the index of the case and gives each source its own name. It works
    // because c is a reference into the array; a copy would break it.
    TestSource source(odbc, "replay" + std::to_string(&c - cases), "Driver=Replay\nSCRIPT=" + script);
    ASSERT_TRUE(source.Connected()) << source.Error();

    KcWorkbook workbook;
    KcODBCWorkbookImport importer(nullptr, &workbook);
    importer.SyncLogin(&source.Database());
    EXPECT_EQ(importer.ChooseImportWay(), c.way) << c.name << " " << c.version;
    EXPECT_EQ(importer.GetDBMSTypeInUse(), c.type) << c.name;
    EXPECT_EQ(importer.GetDBMSVersion(), c.majorVersion) << c.name << " " << c.version;
    EXPECT_EQ(importer.IsCUS(), c.cus) << c.name << " " << c.version;
  }
}

TEST(OdbcWorkbookImportTest, AmbraWithACliSchemaTakesTheCatalogueFunctions) {
  ScopedTestFolder folder;
  ScopedOdbcConfig odbc(folder.Path());
  ScopedOdbcConfig::AddDriver("Replay", kReplayDriver);
  const std::string script = folder.Path() + "/script.txt";
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // source connects.
  std::ofstream(script) << "info\t17\tAmbra\ninfo\t18\t7.2\ninfo\t16\tsample\n";
  // Leads the importer to this test's folder, where ambracli.ini is written below.
  KcRegistry(HKEY_LOCAL_MACHINE).SetStringValue("Software\\Altura\\Ambra", "Ambra Path Name", folder.Path().c_str());
  TestSource source(odbc, "amb", "Driver=Replay\nSCRIPT=" + script);
  ASSERT_TRUE(source.Connected()) << source.Error();
  CDatabase database;
  // This database is not opened here. It supplies a connect string whose DSN matches the [amb]
  // section of the file.
  database.m_strConnect = "DSN=amb;UID=u;PWD=p";

  // Name, version and connection are the same in both passes, so the CLISCHEMA entry alone
  // decides. The file is truncated and written anew before each importer is made.
  for (const bool withSchema : {false, true}) {
    std::ofstream(folder.Path() + "/ambracli.ini", std::ios::trunc) << "[amb]\n"
                                                                     << (withSchema ? "CLISCHEMA=CLI\n" : "");
    KcWorkbook workbook;
    KcODBCWorkbookImport importer(nullptr, &workbook);
    importer.SetCDatabase(&database);
    importer.SyncLogin(&source.Database());
    EXPECT_EQ(importer.ChooseImportWay(), withSchema ? KeImportWay::ODBC_CATALOG : KeImportWay::NATIVE);
  }
}

TEST(OdbcWorkbookImportTest, SharedStepsOfTheWays) {
  KcWorkbook workbook;
  KcODBCWorkbookImport importer(nullptr, &workbook);
  KcWorkbookDatatypeList types;
  importer.SetDataTypesList(&types);
  // A serial type is added once, then found.
  std::unique_ptr<KcWorkbookDatatype> serial(importer.CreateDataType(19, false, 0));
  ASSERT_NE(serial, nullptr);
  EXPECT_STREQ(serial->GetTypeName(), "serial");
  EXPECT_EQ(serial->GetGenericCode(), DT_SERIAL);
  std::unique_ptr<KcWorkbookDatatype> again(importer.CreateDataType(19, false, 0));
  EXPECT_EQ(types.GetCount(), 1);
  // Code 3 is not in the list either, but it is not made up as the serial type was: the answer is
  // null.
  EXPECT_EQ(importer.CreateDataType(3, false, 0), nullptr);
  // Without a request list the fallback list answers, by ODBC type too.
  importer.SetDataTypesList(nullptr);
  // The true argument marks 12 as an ODBC type, which maps to physical code 8. Read as a physical
  // code, 12 would be the type that ODBC number -5 maps to.
  std::unique_ptr<KcWorkbookDatatype> varchar(importer.CreateDataType(12, true, 0));
  ASSERT_NE(varchar, nullptr);
  EXPECT_STREQ(varchar->GetTypeName(), "VARCHAR");

  KcWorkbookTableList tables;
  // The table without columns sits in the middle, so the removal has to carry on past it and keep
  // the order of its neighbours.
  for (const char* name : {"first", "empty", "third"}) {
    auto* pTable = new KcWorkbookTable();
    pTable->SetName(name);
    if (std::string(name) != "empty") {
      auto* pColumn = new KcWorkbookColumn();
      pColumn->SetName("c");
      pColumn->SetParentTable(pTable);
      pTable->AddColumn(pColumn);
    }
    tables.AddTail(pTable);
  }
  KcODBCWorkbookImport::RemoveNoColTables(&tables);
  // GetHead and GetTail below need a list that isn't empty, so a wrong count ends the test.
  ASSERT_EQ(tables.GetCount(), 2);
  EXPECT_STREQ(tables.GetHead()->GetName(), "first");
  EXPECT_STREQ(tables.GetTail()->GetName(), "third");
  while (!tables.IsEmpty()) delete tables.RemoveHead();
}

TEST(OdbcWorkbookImportTest, CalveraColumnSetUp) {
  KcWorkbook workbook;
  KcODBCWorkbookImport importer(nullptr, &workbook);
  // Type 261 is 256 + 5, so the column is required, and its length 2563 is 10 * 256 + 3. For types
  // 10 and 14 the low byte holds two interval codes, the larger unit first: 0x24 is 2 and 4, month
  // to day, and 2890 is 0x0B4A, so 4 and 10, day to second. 0x42 runs from the smaller unit to the
  // larger, and 0x13 uses codes that are no part, so both leave the interval unset.
  struct Case {
    int physical;
    int type;
    int length;
    bool required;
    unsigned long precision;
    int scale;
    enumIntervalPart max;
    enumIntervalPart min;
  } cases[] = {
      {2, 261, 2563, true, 10, 3, IP_NONE, IP_NONE},   {17, 10, 2890, false, 8, 0, IP_DAY, IP_SECOND},
      {20, 14, 0x24, false, 0x24, 0, IP_MONTH, IP_DAY}, {20, 14, 0x42, false, 0x42, 0, IP_NONE, IP_NONE},
      {20, 14, 0x13, false, 0x13, 0, IP_NONE, IP_NONE}, {8, 13, 2100, false, 52, 0, IP_NONE, IP_NONE},
  };
  for (const Case& c : cases) {
    KcWorkbookColumn column;
    importer.ColumnDatatypeSetup(&column, c.physical, c.type, false, 0, c.length);
    EXPECT_EQ(column.IsRequired(), c.required) << c.type << " " << c.length;
    EXPECT_EQ(column.GetPrecision(), c.precision) << c.type << " " << c.length;
    EXPECT_EQ(column.GetScale(), c.scale) << c.type;
    // The width keeps the raw length, even where precision and scale are unpacked from it.
    EXPECT_EQ(column.GetWidth(), c.length);
    EXPECT_EQ(column.GetIntervalMax(), c.max) << c.type << " " << c.length;
    EXPECT_EQ(column.GetIntervalMin(), c.min) << c.type << " " << c.length;
  }
}

TEST(OdbcWorkbookImportTest, TableTypeListFollowsTheRequest) {
  KcWorkbook workbook;
  KcODBCWorkbookImport importer(nullptr, &workbook);
  struct Case {
    // System tables are added only along with tables: views with the system flag give 'VIEW'
    // alone. Asking for names counts like asking for the objects, and procedures need no table
    // type, so the text is empty.
    long items;
    bool system;
    const char* types;
  } cases[] = {
      {IMP_TABLES | IMP_VIEWS, true, "'TABLE','VIEW','SYSTEM TABLE'"},
      {IMP_VIEWS, true, "'VIEW'"},
      {IMP_TABLE_NAMES, false, "'TABLE'"},
      {IMP_TABLE_NAMES | IMP_VIEW_NAMES, false, "'TABLE','VIEW'"},
      {IMP_PROCEDURES, true, ""},
  };
  // One importer serves all rows, so each call has to build the text from scratch and not add to
  // the last one.
  for (const Case& c : cases) {
    importer.SetImportItems(c.items);
    importer.IncludeSystemObjects(c.system);
    EXPECT_STREQ(importer.SetupTableTypesODBC(), c.types) << c.items;
  }
}

// The notifications of one import, and a stop or cancel at the nth one.
struct Recorder {
  std::vector<int> notifications;
  std::vector<std::string> items;
  // Counts from 1. The default of -1 never equals a count, so the run goes to its end.
  int stopAt = -1;
  bool cancel = false;
  KcODBCWorkbookImport* importer = nullptr;
};
// The call-back receives a notification and a record but nothing that identifies its caller, so it
// finds its Recorder here. Record doesn't check for null: this must be set before an importer that
// uses it runs.
Recorder* g_recorder = nullptr;

void Record(enumImpNotify notification, void* pRecord) {
  Recorder& r = *g_recorder;
  r.notifications.push_back(notification);
  // The record is taken for a KcImpItemInfo under this notification alone. Its second and third
  // texts make an entry such as "customers.name".
  if (notification == IMPNOTIFY_ITEM && pRecord != nullptr) {
    const auto* pInfo = static_cast<KcImpItemInfo*>(pRecord);
    r.items.push_back(std::string(pInfo->GetText2()) + "." + pInfo->GetText3().GetString());
  }
  // Compared after the push, so stopAt = 1 acts during the first notification. The count passes
  // each value once, so the request is made once.
  if (static_cast<int>(r.notifications.size()) == r.stopAt) {
    if (r.cancel)
      r.importer->CancelImport();
    else
      r.importer->StopImport();
  }
}

// Covers a one-column key, a foreign key written on its column, a key of two columns and a foreign
// key onto that pair. Statements are separated by ";\n", which CreateSchema splits on, so the last
// one has none.
const char kSchema[] =
    "CREATE TABLE customers (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL);\n"
    "CREATE TABLE orders (id INTEGER PRIMARY KEY, cust_id INTEGER REFERENCES customers(id));\n"
    "CREATE TABLE lines (order_id INTEGER NOT NULL, line_no INTEGER NOT NULL, PRIMARY KEY (order_id, line_no));\n"
    "CREATE TABLE shipments (id INTEGER PRIMARY KEY, order_id INTEGER, line_no INTEGER,"
    " FOREIGN KEY (order_id, line_no) REFERENCES lines(order_id, line_no))";

void CreateSchema(const SqliteSource& source) {
  std::string text = kSchema;
  KcODBCRecordList none;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(";\n", start);
    // The last statement runs to the end of the text. Adding 2 then puts start past the end, and
    // the loop stops.
    if (end == std::string::npos) end = text.size();
    KcODBCFetch run(text.substr(start, end - start).c_str(), &none, source.Env(), source.Dbc(), SQLITE);
    start = end + 2;
  }
}

// Runs one import into the workbook's own lists and returns what ImportItems returned. The result
// code is passed through untouched, so the caller can see whether it was written. A null recorder
// means an import without a call-back.
bool Import(SqliteSource& source, KcWorkbook& workbook, Recorder* pRecorder, unsigned short& result) {
  g_recorder = pRecorder;
  KcODBCWorkbookImport importer(pRecorder != nullptr ? Record : nullptr, &workbook);
  // Points at a local object, so it is valid only until this function returns. Record uses it
  // while ImportItems is running.
  if (pRecorder != nullptr) pRecorder->importer = &importer;
  importer.SetImportItems(IMP_TABLES | IMP_VIEWS | IMP_DATATYPES | IMP_AGGREGATES);
  importer.IncludeSystemObjects(false);
  importer.SetTablesList(workbook.GetTableList());
  importer.SetDataTypesList(workbook.GetDatatypeList());
  importer.SetAggregatesList(workbook.GetAggregateList());
  importer.SyncLogin(&source.Database());
  const bool bImported = importer.ImportItems(result);
  importer.UnSyncLogin();
  g_recorder = nullptr;
  return bImported;
}

TEST(OdbcWorkbookImportTest, StopAndCancelLeaveConsistentLists) {
  ScopedTestFolder folder;
  ScopedOdbcConfig odbc(folder.Path());
  SqliteSource source(odbc, folder.Path());
  ASSERT_TRUE(source.Connected()) << source.Error();
  CreateSchema(source);

  // A full run, to count its notifications.
  Recorder full;
  KcWorkbook complete;
  // Any value that the import wouldn't set by itself: a run that isn't interrupted must leave it
  // alone.
  unsigned short result = 77;
  ASSERT_TRUE(Import(source, complete, &full, result));
  EXPECT_EQ(result, 77);
  EXPECT_EQ(complete.GetTableList()->GetCount(), 4);
  EXPECT_EQ(full.notifications.front(), IMPNOTIFY_START);
  EXPECT_EQ(full.notifications.back(), IMPNOTIFY_PROGRESS_END);
  EXPECT_NE(std::find(full.items.begin(), full.items.end(), "customers.name"), full.items.end());

  // Repeats the import once for each notification of the full run, first to last, both stopped and
  // cancelled, so an interruption is tried at each point where the call-back can make one.
  for (int stopAt = 1; stopAt <= static_cast<int>(full.notifications.size()); ++stopAt) {
    for (const bool cancel : {false, true}) {
      Recorder partial;
      partial.stopAt = stopAt;
      partial.cancel = cancel;
      KcWorkbook workbook;
      result = 0;
      Import(source, workbook, &partial, result);
      // The two requests differ in the code they leave: 9 for cancel and 4 for stop.
      EXPECT_EQ(result, cancel ? 9 : 4) << stopAt;
      // The import honours the flag between phases and tables: after it no
      // further table or phase begins.
      for (size_t index = static_cast<size_t>(stopAt); index < partial.notifications.size(); ++index) {
        EXPECT_NE(partial.notifications[index], IMPNOTIFY_STEP) << stopAt;
        EXPECT_NE(partial.notifications[index], IMPNOTIFY_PROGRESS_START) << stopAt;
        EXPECT_NE(partial.notifications[index], IMPNOTIFY_PHASE_START) << stopAt;
      }
      // Every table kept has its columns, and every key joins kept tables.
      KcWorkbookTableList* pTables = workbook.GetTableList();
      for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
        KcWorkbookTable* pTable = pTables->GetNext(position);
        EXPECT_FALSE(pTable->GetColumnList()->IsEmpty()) << stopAt << " " << pTable->GetName().GetString();
        for (POSITION key = pTable->GetForeignKeyList()->GetHeadPosition(); key != nullptr;) {
          const KcWorkbookForeignKey* pKey = pTable->GetForeignKeyList()->GetNext(key);
          // A foreign key may stay only if its target table was kept too: orders must not point to
          // customers when customers is missing from the list.
          EXPECT_NE(pTables->Find(pKey->GetDestinationTable()), nullptr) << stopAt;
        }
      }
    }
  }

  // Without a call-back the import runs silently to the same end.
  KcWorkbook silent;
  result = 0;
  EXPECT_TRUE(Import(source, silent, nullptr, result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(silent.GetTableList()->GetCount(), 4);
  EXPECT_EQ(silent.GetAggregateList()->GetCount(), 5);
}

TEST(OdbcWorkbookImportTest, OwnerNamesOnSqliteEndAtOnce) {
  ScopedTestFolder folder;
  ScopedOdbcConfig odbc(folder.Path());
  SqliteSource source(odbc, folder.Path());
  ASSERT_TRUE(source.Connected()) << source.Error();
  CreateSchema(source);
  KcWorkbook workbook;
  Recorder recorder;
  // Set by hand, since the Import helper has no way to pass a list for owner names.
  g_recorder = &recorder;
  KcODBCWorkbookImport importer(Record, &workbook);
  recorder.importer = &importer;
  KcOwnerInfoList owners;
  // Tables are requested as well, to show that the failed owner phase ends the whole import and
  // not just itself.
  importer.SetImportItems(IMP_OWNER_NAMES | IMP_TABLES);
  importer.SetOwnerNamesList(&owners);
  importer.SetTablesList(workbook.GetTableList());
  importer.SyncLogin(&source.Database());
  unsigned short result = 0;
  EXPECT_FALSE(importer.ImportItems(result));
  g_recorder = nullptr;
  EXPECT_TRUE(owners.IsEmpty());
  EXPECT_TRUE(workbook.GetTableList()->IsEmpty());
  // The complete sequence: the import starts, the first phase starts, and nothing follows, not
  // even a closing progress notification.
  EXPECT_EQ(recorder.notifications, (std::vector<int>{IMPNOTIFY_START, IMPNOTIFY_PHASE_START}));
}

}  // namespace
