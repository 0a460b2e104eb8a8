// The system-table way against replayed catalogues: the replay driver
// answers each catalogue text of the request with the rows a Microsoft SQL
// Server, Oracle, Ambra or Rookwell catalogue would give, and the importer
// turns them into the workbook the dump shows.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "odbcscan/odbc_workbook_import.h"
#include "odbcscan/tests/import_test_support.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "workbook/tools/kwbtext/workbook_text.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::ScopedOdbcConfig;
using korvane::test::TestSource;

using Rows = std::vector<std::vector<std::string>>;

// A replay script: the DBMS's name and version, then each statement's rows.
class Script {
 public:
  // The version counts as much as the name: further down, Calvera 9.40 and 7.31 lead to different
  // function tables.
  Script(const char* dbms, const char* version) { m_text << "info\t17\t" << dbms << "\ninfo\t18\t" << version << "\n"; }
  // Writes one block: the statement, a line for each column, then a line for each row. The column
  // count is passed separately so that an answer without rows still has its columns. Cells and
  // statements go in unescaped, so they must hold no tab or line break.
  void Result(const CString& sql, const Rows& rows, size_t columns) {
    m_text << "result\t" << sql.GetString() << "\n";
    // The columns are named c1, c2 and so on, so whatever reads an answer has to go by position
    // and not by the catalogue's column names.
    for (size_t column = 1; column <= columns; ++column) m_text << "column\tc" << column << "\t12\t254\n";
    for (const auto& row : rows) {
      m_text << "row";
      // An empty cell still gets its tab, which keeps the later cells in place: A, empty, B is
      // written as A, two tabs, B.
      for (const std::string& cell : row) m_text << "\t" << cell;
      m_text << "\n";
    }
  }
  std::string Text() const { return m_text.str(); }

 private:
  std::ostringstream m_text;
};

// The request of every case, on an importer of its own.
void Request(KcODBCWorkbookImport& importer, KcWorkbook& workbook, long items) {
  // Import() and Text() both come through here, so the statement put into a script and the one run
  // at import are built from the same items and flags. A setting changed on one side alone could
  // alter the statement and leave it without its scripted answer.
  importer.SetImportItems(items);
  importer.IncludeSystemObjects(false);
  // The lists belong to the workbook and the importer fills them in place, which is why dumping
  // the workbook afterwards shows the result.
  importer.SetTablesList(workbook.GetTableList());
  importer.SetDataTypesList(workbook.GetDatatypeList());
}

// Runs a whole import against a script: writes it to a file, opens a replay data source on it,
// lets the importer fill an empty workbook and returns the dump from its "tables" line on.
// Failures on the way are reported as expectations, so the caller still gets a text to compare.
std::string Import(const std::string& scriptText, long items,
                   const std::function<void(KcODBCWorkbookImport&)>& extra = nullptr) {
  korvane::test::ScopedTestFolder folder;
  ScopedOdbcConfig odbc(folder.Path());
  ScopedOdbcConfig::AddDriver("Replay", KORVANE_OUTPUT_DIR "/odbc-replay/libodbc_replay_driver.so");
  const std::string script = folder.Path() + "/script.txt";
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // data source below is opened on it.
  std::ofstream(script) << scriptText;
  // Each call needs a new source name, since a reused one would still stand for an earlier call's
  // script. The prefix differs from that of ReplayedImporter, whose own counter also starts at 1.
  static int s_count = 0;
  TestSource source(odbc, "native" + std::to_string(++s_count), "Driver=Replay\nSCRIPT=" + script);
  EXPECT_TRUE(source.Connected()) << source.Error();
  // Becomes the message sink here and gives that up when the function ends, so it has to exist
  // before the import runs.
  korvane::test::CollectedMessages messages;
  // Declared before the importer, which is given its address, and therefore destroyed after it.
  KcWorkbook workbook;
  KcODBCWorkbookImport importer(nullptr, &workbook);
  Request(importer, workbook, items);
  if (extra) extra(importer);
  importer.SyncLogin(&source.Database());
  unsigned short result = 0;
  EXPECT_TRUE(importer.ImportItems(result));
  // The dump alone would not tell which way produced it. NATIVE shows that the importer chose the
  // system tables that the script replays.
  EXPECT_EQ(importer.ChooseImportWay(), KeImportWay::NATIVE);
  // The part after << is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
  std::ostringstream dump;
  korvane::workbook::DumpWorkbook(workbook, dump);
  std::string text = dump.str();
  // Only the tables: from the first table line on.
  const size_t tables = text.find("\ntables ");
  // The search matches the line break before "tables", and the added 1 drops it. If there is no
  // such line the whole dump is returned, so a failed comparison shows everything there is.
  return tables == std::string::npos ? text : text.substr(tables + 1);
}

// The texts the importer will run, built by an importer with its request.
template <class Build>
CString Text(KeDBMSType type, long items, Build build) {
  KcWorkbook workbook;
  KcODBCWorkbookImport importer(nullptr, &workbook);
  Request(importer, workbook, items);
  // This importer has no connection to learn its DBMS from, so the type is set by hand before the
  // statement is built.
  importer.SetDBMSType(type);
  CString sql;
  build(importer, sql);
  return sql;
}

// One relation between two tables, a view and a user-defined type. The user type must be resolved
// to its base type, and the foreign key must be resolved from object and column numbers to names.
TEST(NativeImportTest, SqlServerCatalogue) {
  const long items = IMP_TABLES | IMP_VIEWS | IMP_DATATYPES;
  Script script("Microsoft SQL Server", "08.00.2039");
  // The row ties zipcode, number 300, to varchar. The zip column below carries the same name and
  // number, and the dump shows it as varchar with zipcode kept as ext.
  script.Result("SELECT T.name, T.xusertype, T2.name, T.length, T.prec, T.scale FROM systypes T, systypes T2 WHERE "
                "T.xtype != T.xusertype AND T.xtype = T2.xtype AND T2.xtype = T2.xusertype",
                {{"zipcode", "300", "varchar", "10", "0", "0"}}, 6);
  // The third cell tells a table (U) from a view (V), and the eighth is 0 for a column that is
  // required. The last two are the column's position and its table's number, by which the
  // foreign-key row refers to them: 2 and 102 are the column cust of orders.
  script.Result(Text(MS_SQL, items, [](auto& i, CString& s) { i.BuildTableColumnQuery(s, MS_SQL); }),
                {{"dbo", "customers", "U", "id", "int", "4", "0", "0", "10", "56", "1", "101"},
                 {"dbo", "customers", "U", "zip", "zipcode", "10", "0", "1", "0", "300", "2", "101"},
                 {"dbo", "orders", "U", "id", "int identity", "4", "0", "0", "10", "56", "1", "102"},
                 {"dbo", "orders", "U", "cust", "int", "4", "0", "1", "10", "56", "2", "102"},
                 {"dbo", "big", "V", "id", "int", "4", "0", "1", "10", "56", "1", "103"}},
                12);
  script.Result(Text(MS_SQL, items, [](auto& i, CString& s) { i.BuildPrimaryKeyQuery(s, MS_SQL); }),
                {{"dbo", "customers", "1", "id"}, {"dbo", "orders", "1", "id"}}, 4);
  std::vector<std::string> key = {"102", "101", "1", "2"};
  // The row has 35 cells: the referencing table, the referenced table, the number of column pairs,
  // then 16 slots for each side. Slots not in use hold 0.
  key.resize(35, "0");
  // Cell 19 is the first slot of the referenced side, as 3 + 16 = 19. With the 2 in cell 3 the key
  // reads orders column 2 to customers column 1, that is cust to id.
  key[19] = "1";
  script.Result(Text(MS_SQL, items, [](auto& i, CString& s) { i.BuildForeignKeyQuerySQLServer(s); }), {key}, 35);

  // One foreign key is kept by both tables, so keys is 2: one-to-many seen from customers,
  // one-to-one seen from orders. The zip row gives 0 as its precision and the dump shows 10, the
  // width standing in for it; id has a precision of its own and keeps 10 beside width 4.
  EXPECT_EQ(Import(script.Text(), items),
            "tables 3 columns 5 keys 2\n"
            "  table dbo.customers table\n"
            "    column id type=int code=3 pk required width=4 precision=10 scale=0\n"
            "    column zip type=varchar code=8 ext=zipcode width=10 precision=10 scale=0\n"
            "    key type=0 dbo.customers(id) -> dbo.orders(cust) one-to-many\n"
            "  table dbo.orders table\n"
            "    column id type=int code=3 pk required width=4 precision=10 scale=0\n"
            "    column cust type=int code=3 width=4 precision=10 scale=0\n"
            "    key type=0 dbo.orders(cust) -> dbo.customers(id) one-to-one\n"
            "  table dbo.big view\n"
            "    column id type=int code=3 width=4 precision=10 scale=0\n");
}

// The synonym repeats columns of EMP under a name of its own, so the test shows what a synonym
// takes over from its table and what it does not.
TEST(NativeImportTest, OracleCatalogueWithAPublicSynonym) {
  const long items = IMP_TABLES | IMP_SYNONYMS | IMP_DATATYPES;
  Script script("Oracle", "08.01.0000");
  script.Result(Text(ORACLE, items, [](auto& i, CString& s) { i.BuildTableColumnQuery(s, ORACLE); }),
                {{"SCOTT", "DEPT", "TABLE", "DEPTNO", "NUMBER", "22", "0", "N", "2"},
                 {"SCOTT", "EMP", "TABLE", "EMPNO", "NUMBER", "22", "0", "N", "4"},
                 {"SCOTT", "EMP", "TABLE", "ENAME", "VARCHAR2", "20", "0", "Y", ""},
                 {"SCOTT", "EMP", "TABLE", "DEPTNO", "NUMBER", "22", "0", "Y", "2"}},
                9);
  script.Result(Text(ORACLE, items, [](auto& i, CString& s) { i.BuildPrimaryKeyQuery(s, ORACLE); }),
                {{"SCOTT", "DEPT", "1", "DEPTNO"}, {"SCOTT", "EMP", "1", "EMPNO"}}, 4);
  // The union's two halves: the referencing columns, then the referenced.
  script.Result(Text(ORACLE, items, [](auto& i, CString& s) { i.BuildForeignKeyQuery(s, ORACLE); }),
                {{"SCOTT", "EMP", "DEPTNO", "1"}, {"SCOTT", "DEPT", "DEPTNO", "1"}}, 4);
  // The rows give ENAME before EMPNO, the reverse of the table's order, and the synonym keeps the
  // order of its rows.
  script.Result(Text(ORACLE, items, [](auto& i, CString& s) { i.BuildLocalSynonymQuery(s, ORACLE); }),
                {{"PUBLIC", "EMPS", "EMP", "SCOTT", "NULL", "ENAME", "VARCHAR2", "20", "0", "Y", "", "SCOTT", "EMP"},
                 {"PUBLIC", "EMPS", "EMP", "SCOTT", "NULL", "EMPNO", "NUMBER", "22", "0", "N", "4", "SCOTT", "EMP"}},
                13);

  // The synonym's owner arrives as PUBLIC and is shown as SYS. Its EMPNO is required but not a
  // primary key, and it has no foreign keys. The synonym counts as a table: 1 + 3 + 2 makes the 6
  // columns.
  EXPECT_EQ(Import(script.Text(), items),
            "tables 3 columns 6 keys 2\n"
            "  table SCOTT.DEPT table\n"
            "    column DEPTNO type=NUMBER code=1 pk required width=22 precision=2 scale=0\n"
            "    key type=0 SCOTT.DEPT(DEPTNO) -> SCOTT.EMP(DEPTNO) one-to-many\n"
            "  table SCOTT.EMP table\n"
            "    column EMPNO type=NUMBER code=1 pk required width=22 precision=4 scale=0\n"
            "    column ENAME type=VARCHAR2 code=8 width=20 precision=20 scale=0\n"
            "    column DEPTNO type=NUMBER code=1 width=22 precision=2 scale=0\n"
            "    key type=0 SCOTT.EMP(DEPTNO) -> SCOTT.DEPT(DEPTNO) one-to-one\n"
            "  table SYS.EMPS synonym\n"
            "    column ENAME type=VARCHAR2 code=8 width=20 precision=20 scale=0\n"
            "    column EMPNO type=NUMBER code=1 required width=22 precision=4 scale=0\n");
}

TEST(NativeImportTest, AmbraQuotedNamesAndAThreeColumnKey) {
  const long items = IMP_TABLES | IMP_DATATYPES;
  Script script("Ambra", "7.2");
  // Answered with no rows, so there are no user-defined types and every column keeps the type name
  // of its own row.
  script.Result("SELECT T.TYPESCHEMA, T.TYPENAME, T.TYPEID, T.SOURCESCHEMA, T.SOURCENAME, T.METATYPE, "
                "T.SOURCETYPEID, T.LENGTH, T.SCALE FROM SYSCAT.DATATYPES T WHERE T.METATYPE='T'",
                {}, 9);
  // Only the table and the column name vary. The N makes each column required, so a nullable
  // column would need another row shape.
  auto row = [](const char* table, const char* column) {
    return std::vector<std::string>{"APP", table, "T", column, "INTEGER", "4", "0", "N", "S", "0", "", "0"};
  };
  script.Result(Text(AMBRA, items, [](auto& i, CString& s) { i.BuildTableColumnQuery(s, AMBRA); }),
                {row("ORDERS", "A"), row("ORDERS", "BB"), row("ORDERS", "CCC"), row("Ship", "A"), row("Ship", "BB"),
                 row("Ship", "CCC"), row("Ship", "note")},
                12);
  script.Result(Text(AMBRA, items, [](auto& i, CString& s) { i.BuildPrimaryKeyQuery(s, AMBRA); }),
                {{"APP", "ORDERS", "1", "A"}, {"APP", "ORDERS", "2", "BB"}, {"APP", "ORDERS", "3", "CCC"}}, 4);
  // The key's column names come in one cell, each padded to 20 characters: A starts at 0, BB at 20
  // and CCC at 40. Names of different lengths show that the cell is cut by position and the
  // padding removed.
  const std::string slots = "A                   BB                  CCC";
  // The 3 is the number of columns in the key. The referencing table comes first, then the
  // referenced one, then the column names of both sides.
  script.Result(Text(AMBRA, items, [](auto& i, CString& s) { i.BuildForeignKeyQuery(s, AMBRA); }),
                {{"APP", "Ship", "3", "APP", "ORDERS", slots, slots}}, 7);

  // Ship and note have lower-case letters and are shown in quotes, while the upper-case names are
  // not. Rookwell's lower-case names in the next test stay bare, so the quoting depends on the
  // DBMS.
  EXPECT_EQ(Import(script.Text(), items),
            "tables 2 columns 7 keys 2\n"
            "  table APP.ORDERS table\n"
            "    column A type=INTEGER code=3 pk required width=4 precision=4 scale=0\n"
            "    column BB type=INTEGER code=3 pk required width=4 precision=4 scale=0\n"
            "    column CCC type=INTEGER code=3 pk required width=4 precision=4 scale=0\n"
            "    key type=0 APP.ORDERS(A,BB,CCC) -> APP.\"Ship\"(A,BB,CCC) one-to-many\n"
            "  table APP.\"Ship\" table\n"
            "    column A type=INTEGER code=3 required width=4 precision=4 scale=0\n"
            "    column BB type=INTEGER code=3 required width=4 precision=4 scale=0\n"
            "    column CCC type=INTEGER code=3 required width=4 precision=4 scale=0\n"
            "    column \"note\" type=INTEGER code=3 required width=4 precision=4 scale=0\n"
            "    key type=0 APP.\"Ship\"(A,BB,CCC) -> APP.ORDERS(A,BB,CCC) one-to-one\n");
}

// Rookwell's foreign keys take two statements, one for each side, and neither answer gives an
// owner: the importer has to find ann.stock and ann.parts by table name alone.
TEST(NativeImportTest, RookwellKeysByTableName) {
  const long items = IMP_TABLES | IMP_DATATYPES;
  Script script("Rookwell Warehouse", "3.1");
  script.Result(Text(ROOKWELL, items, [](auto& i, CString& s) { i.BuildTableColumnQuery(s, ROOKWELL); }),
                {{"ann", "parts", "TABLE", "id", "INTEGER", "4", "0", "N", "0"},
                 {"ann", "stock", "TABLE", "part", "INTEGER", "4", "0", "Y", "0"},
                 {"ann", "stock", "TABLE", "at", "DATE", "3", "0", "Y", "0"}},
                9);
  script.Result(Text(ROOKWELL, items, [](auto& i, CString& s) { i.BuildPrimaryKeyQuery(s, ROOKWELL); }),
                {{"ann", "parts", "1", "id"}}, 4);
  // This answer is the referencing side, stock.part. The key name fk1 and the position 1 pair it
  // with parts.id in the next answer.
  script.Result(Text(ROOKWELL, items, [](auto& i, CString& s) { i.BuildForeignKeyQueryRookwell1(s); }),
                {{"fk1", "stock", "part", "1"}}, 4);
  script.Result(Text(ROOKWELL, items, [](auto& i, CString& s) { i.BuildForeignKeyQueryRookwell2(s); }),
                {{"fk1", "parts", "id", "1"}}, 4);

  EXPECT_EQ(Import(script.Text(), items),
            "tables 2 columns 3 keys 2\n"
            "  table ann.parts table\n"
            "    column id type=INTEGER code=3 pk required width=4 precision=4 scale=0\n"
            "    key type=0 ann.parts(id) -> ann.stock(part) one-to-many\n"
            "  table ann.stock table\n"
            "    column part type=INTEGER code=3 width=4 precision=4 scale=0\n"
            "    column at type=DATE code=15 width=3 precision=3 scale=0\n"
            "    key type=0 ann.stock(part) -> ann.parts(id) one-to-one\n");
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

// An importer on a replayed connection, its DBMS learned from the driver.
struct ReplayedImporter {
  // Unlike Import(), this stops once the importer is connected, so a test can call a single phase
  // and look at its return value and at the workbook's lists.
  ReplayedImporter(const std::string& scriptText, long items, const char* owner, bool system,
                   KcImpNotifyCallback callback = nullptr)
      : importer(callback, &workbook) {
    odbc = std::make_unique<ScopedOdbcConfig>(folder.Path());
    ScopedOdbcConfig::AddDriver("Replay", KORVANE_OUTPUT_DIR "/odbc-replay/libodbc_replay_driver.so");
    std::ofstream(folder.Path() + "/script.txt") << scriptText;
    static int s_count = 0;
    source = std::make_unique<TestSource>(*odbc, "routines" + std::to_string(++s_count),
                                          "Driver=Replay\nSCRIPT=" + folder.Path() + "/script.txt");
    importer.SetImportItems(items);
    // An owner narrows the catalogue statements, as joe does in the tests below. An empty one
    // leaves that condition out.
    importer.SetOwnerForImport(owner);
    importer.IncludeSystemObjects(system);
    importer.SetBooleanFunctionsList(workbook.GetBooleanFunctionList());
    importer.SetGeneralFunctionsList(workbook.GetGeneralFunctionList());
    importer.SetAggregatesList(workbook.GetAggregateList());
    importer.SetOperatorsList(workbook.GetOperatorList());
    importer.SyncLogin(&source->Database());
    importer.ChooseImportWay();
  }
  // The order of the members matters. They are destroyed from last to first, so the importer goes
  // before its workbook, and the source logs off while its configuration and folder are still
  // there. The workbook also has to come before the importer, whose constructor takes its address.
  korvane::test::ScopedTestFolder folder;
  std::unique_ptr<ScopedOdbcConfig> odbc;
  std::unique_ptr<TestSource> source;
  KcWorkbook workbook;
  KcODBCWorkbookImport importer;
};

// Keeps the order of the list, so comparing with a vector checks the sorting as well as the
// content.
std::vector<std::string> Overloads(const KcWorkbookFunction* pFunction) {
  std::vector<std::string> texts;
  const KcWorkbookFunctionOverloadList* pList = pFunction->GetFunctionOverloadList();
  for (POSITION position = pList->GetHeadPosition(); position != nullptr;)
    texts.emplace_back(pList->GetNext(position)->GetText().GetString());
  return texts;
}

TEST(NativeImportTest, CatalogueFunctionsAggregatesAndProcedures) {
  {
    // A universal server's overloads, sorted by their parameter texts.
    Script script("Calvera Dynamic Server", "9.40");
    // Functions with exactly two parameters count as boolean functions here; the general-function
    // phase asks for the others with "not numargs = 2". With system objects included, calvera's
    // functions are asked for besides joe's.
    script.Result("select owner, procname, paramtypes::lvarchar from CALVERA.sysprocedures where isproc = 'f' and not "
                  "mode = 'P' and numargs = 2 and (owner = 'joe' or owner = 'calvera')",
                  {{"joe", "addup", "int, int"}, {"joe", "addup", "float, float"}}, 3);
    script.Result("select distinct name from CALVERA.sysaggregates", {{"median"}}, 1);
    ReplayedImporter r(script.Text(), IMP_BOOLEAN_FUNCTIONS, "joe", true);
    ASSERT_TRUE(r.importer.IsCUS());
    EXPECT_TRUE(r.importer.GetBooleanFunctions());
    // Both rows have the same owner and name, so they make one function with two overloads.
    ASSERT_EQ(r.workbook.GetBooleanFunctionList()->GetCount(), 1);
    EXPECT_EQ(Overloads(r.workbook.GetBooleanFunctionList()->GetHead()),
              (std::vector<std::string>{"addup(float, float)", "addup(int, int)"}));
    EXPECT_TRUE(r.importer.GetAggregates());
    // The catalogue's median is one of the nine and stands at the head, so the other eight do not
    // come from the script.
    EXPECT_EQ(r.workbook.GetAggregateList()->GetCount(), 9);
    EXPECT_STREQ(r.workbook.GetAggregateList()->GetHead()->GetSQLText(), "median");
  }
  {
    // Ambra's parameters arrive one a row.
    Script script("Ambra", "7.2");
    // The third cell says how many rows make up one overload, and ordering by ORDINAL brings them
    // in parameter order: 1 INTEGER and 2 DOUBLE become NEAR(INTEGER, DOUBLE).
    script.Result("SELECT F.FUNCSCHEMA, F.FUNCNAME, F.PARM_COUNT, P.ORDINAL, P.TYPENAME FROM SYSCAT.FUNCTIONS F, "
                  "SYSCAT.FUNCPARMS P WHERE F.SPECIFICNAME = P.SPECIFICNAME AND F.CAST_FUNCTION = 'N' AND P.ROWTYPE = "
                  "'P' AND F.PARM_COUNT = 2 AND F.FUNCSCHEMA != 'SYSFUN' ORDER BY F.FUNCSCHEMA, F.FUNCNAME, P.ORDINAL",
                  {{"APP", "NEAR", "2", "1", "INTEGER"}, {"APP", "NEAR", "2", "2", "DOUBLE"}}, 5);
    script.Result("SELECT DISTINCT T.PROCSCHEMA, T.PROCNAME FROM SYSCAT.PROCEDURES T WHERE T.PROCSCHEMA !='SYSALTURA' "
                  "AND T.PROCSCHEMA != 'SYSCAT' ORDER BY 1, 2",
                  {{"APP", "REFILL"}}, 2);
    // Without system objects the statements leave out system schemas such as SYSFUN, so the
    // scripted texts above hold only for this flag.
    ReplayedImporter r(script.Text(), IMP_BOOLEAN_FUNCTIONS, "", false);
    EXPECT_TRUE(r.importer.GetBooleanFunctions());
    ASSERT_EQ(r.workbook.GetBooleanFunctionList()->GetCount(), 1);
    EXPECT_EQ(Overloads(r.workbook.GetBooleanFunctionList()->GetHead()), (std::vector<std::string>{"NEAR(INTEGER, DOUBLE)"}));
    // The list holds plain pointers and does not delete what they point to, so the loop at the end
    // of the block has to.
    KcWorkbookProcedureList procedures;
    EXPECT_TRUE(r.importer.GetProcedures(procedures));
    ASSERT_EQ(procedures.GetCount(), 1);
    EXPECT_STREQ(procedures.GetHead()->GetName(), "REFILL");
    while (!procedures.IsEmpty()) delete procedures.RemoveHead();
  }
  {
    Script script("Microsoft SQL Server", "08.00");
    // The quote in the owner name must be doubled in the statement, o'x becoming 'o''x', or the
    // literal would end after the o. The script has no results because only the text of the
    // statement is looked at.
    ReplayedImporter r(script.Text(), IMP_PROCEDURES, "o'x", true);
    CString sql;
    ASSERT_TRUE(r.importer.BuildProcedureQuery(sql, MS_SQL));
    EXPECT_STREQ(sql, "SELECT U.name, T.name FROM sysobjects T, sysusers U WHERE T.uid=U.uid AND (T.xtype='P' OR "
                      "T.xtype='X')  AND (U.name='o''x' OR U.name = 'dbo') ORDER BY 1, 2");
    EXPECT_FALSE(r.importer.GetBooleanFunctions());
    // False does not mean that nothing was added: for the same DBMS the table of cases below
    // expects false together with 144 functions.
    EXPECT_FALSE(r.importer.GetGeneralFunctions());
    EXPECT_TRUE(r.importer.GetOperators());
    EXPECT_EQ(r.workbook.GetOperatorList()->GetCount(), 8);
    EXPECT_TRUE(r.importer.GetAggregates());
    EXPECT_EQ(r.workbook.GetAggregateList()->GetCount(), 9);
  }
}

// What the general-function phase announced and how many items it named.
struct FunctionNotices {
  // The announced number and the number of items are kept apart because they can differ: Calvera
  // 9.40 announces 573 and then names 571.
  unsigned long announced = 0;
  int items = 0;
  std::string firstItem;
};
// The callback gets only a notification and its record, with no place for a test's own pointer, so
// it collects into a global.
FunctionNotices g_notices;

void RecordFunctionNotice(enumImpNotify notification, void* pRecord) {
  // What pRecord points to depends on the notification, so each cast must stay behind the check of
  // its own kind.
  if (notification == IMPNOTIFY_PROGRESS_START) {
    auto* pInfo = static_cast<KcImpProgStartInfo*>(pRecord);
    if (pInfo->GetPhase() == IMPITEM_GENERAL_FUNCTIONS) g_notices.announced = pInfo->GetCount();
  } else if (notification == IMPNOTIFY_GENERAL_FUNCTION) {
    auto* pInfo = static_cast<KcImpItemInfo*>(pRecord);
    // The count goes up for every item, but the text is taken only while it was still 0. It reads
    // "[] ABS ABS(numeric)" for a function without an owner.
    if (g_notices.items++ == 0)
      g_notices.firstItem = std::string("[") + pInfo->GetText1().GetString() + "] " + pInfo->GetText2().GetString() +
                            " " + pInfo->GetText3().GetString();
  }
}

int OverloadCount(const KcWorkbookFunctionList& functions) {
  int nCount = 0;
  for (POSITION position = functions.GetHeadPosition(); position != nullptr;)
    nCount += functions.GetNext(position)->GetFunctionOverloadList()->GetCount();
  return nCount;
}

// The overload's "text -> result" of the nth function named so.
std::string OverloadOf(const KcWorkbookFunctionList& functions, const char* name, int nOverload, int nth = 0) {
  for (POSITION position = functions.GetHeadPosition(); position != nullptr;) {
    const KcWorkbookFunction* pFunction = functions.GetNext(position);
    // The name is compared first, so nth goes down only on a match. With nth = 1 the first match
    // is passed over and leaves 0, and the second is taken.
    if (pFunction->GetName() != name || nth-- > 0) continue;
    const KcWorkbookFunctionOverload* pOverload = pFunction->GetFunctionOverload(nOverload);
    // A missing overload or function comes back as words, so the comparison fails with a readable
    // text, and a case can also expect "no function".
    if (pOverload == nullptr) return "no overload";
    return std::string(pOverload->GetText().GetString()) + " -> " + pOverload->GetReturnValue().GetString();
  }
  return "no function";
}

TEST(NativeImportTest, FixedSystemFunctionTables) {
  struct Case {
    const char* dbms;
    const char* version;
    const char* catalogue;  // the catalogue's function text, answered with no rows
    // The return value is listed apart from the counts: Microsoft SQL Server gives false with 144
    // functions, SQL Server false with none.
    bool result;
    int functions, overloads;
    unsigned long announced;
    const char* first;           // the first item notification
    const char* telling;         // a function of the table
    int overload;                // and its overload
    const char* tellingOverload;
  };
  // Names are compared exactly, so the blank at the end of "@@FETCH_STATUS " belongs to the
  // function's name although its overload text has none. A null catalogue means that no statement
  // is scripted for the case.
  const Case cases[] = {
      {"Calvera Dynamic Server", "9.40",
       "select owner, procname,  paramtypes::lvarchar from CALVERA.sysprocedures where isproc = 'f' and not mode = "
       "'P' and not numargs = 2",
       true, 58, 571, 573, "[] cardinality cardinality(set)", "dbinfo", 0,
       "dbinfo(varchar,varchar) -> char"},
      {"Calvera Dynamic Server", "7.31",
       "select owner, procname from CALVERA.sysprocedures where not mode = 'P' and not numargs = 2", true, 53, 546,
       546, "[] dbinfo dbinfo(varchar,varchar)", "equal", 19, "equal(byte,byte) -> boolean"},
      {"Oracle", "08.01.0000", nullptr, true, 86, 89, 89, "[] ABS ABS(numeric)", "ADD_MONTHS", 0,
       "ADD_MONTHS(date, numeric) -> date"},
      {"Ambra", "7.2",
       "SELECT F.FUNCSCHEMA, F.FUNCNAME, F.PARM_COUNT, P.ORDINAL, P.TYPENAME FROM SYSCAT.FUNCTIONS F, SYSCAT.FUNCPARMS "
       "P WHERE F.SPECIFICNAME = P.SPECIFICNAME AND F.CAST_FUNCTION = 'N' AND P.ROWTYPE = 'P' AND F.PARM_COUNT != 2 "
       "ORDER BY F.FUNCSCHEMA, F.FUNCNAME, P.ORDINAL",
       true, 14, 14, 14, "[] CURRENT DATE CURRENT DATE", "CURRENT REFRESH AGE", 0,
       "CURRENT REFRESH AGE -> decimal"},
      {"Microsoft SQL Server", "08.00", nullptr, false, 144, 144, 144, "[] @@CONNECTIONS @@CONNECTIONS", "@@FETCH_STATUS ", 0,
       "@@FETCH_STATUS -> integer"},
      {"ACCESS", "4.0", nullptr, true, 42, 42, 42, "[] ASCII ASCII(character)", "RTRIM", 0, "RTRIM(character) -> number"},
      {"Rookwell Warehouse", "3.1", nullptr, true, 40, 124, 124,
       "[] CASE CASE expression WHEN expression THEN result ELSE result END", "IFNULL", 0,
       "IFNULL(expression , substitute) -> expression | substitute"},
      {"SQL Server", "11.0", nullptr, false, 0, 0, 0, "", "ABS", 0, "no function"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dbms) + " " + c.version);
    Script script(c.dbms, c.version);
    // The catalogue answers with no rows, so every function counted below comes from the
    // importer's fixed table.
    if (c.catalogue != nullptr) script.Result(c.catalogue, {}, 5);
    // Must come before the importer is made and run, or the last case, which expects no notices at
    // all, would still see the numbers of the one before.
    g_notices = FunctionNotices();
    ReplayedImporter r(script.Text(), IMP_GENERAL_FUNCTIONS, "", true, RecordFunctionNotice);
    EXPECT_EQ(r.importer.GetGeneralFunctions(), c.result);
    const KcWorkbookFunctionList& functions = *r.workbook.GetGeneralFunctionList();
    EXPECT_EQ(functions.GetCount(), c.functions);
    EXPECT_EQ(OverloadCount(functions), c.overloads);
    EXPECT_EQ(g_notices.announced, c.announced);
    // Items are named one for each overload, not for each function, so this is compared with the
    // overloads.
    EXPECT_EQ(g_notices.items, c.overloads);
    EXPECT_EQ(g_notices.firstItem, c.first);
    EXPECT_EQ(OverloadOf(functions, c.telling, c.overload), c.tellingOverload);
  }
}

TEST(NativeImportTest, TellingRowsOfTheFixedTables) {
  {
    Script script("Calvera Dynamic Server", "9.40");
    ReplayedImporter r(script.Text(), IMP_GENERAL_FUNCTIONS, "", true);
    // Calls the fixed table directly and not through GetGeneralFunctions, so no catalogue
    // statement needs an answer in the script.
    r.importer.GetSystemFunctionsCUS();
    const KcWorkbookFunctionList& functions = *r.workbook.GetGeneralFunctionList();
    EXPECT_EQ(OverloadOf(functions, "cardinality", 0), "cardinality(set) -> integer");
    EXPECT_EQ(functions.FindFunction("", "atan2")->GetFunctionOverloadList()->GetCount(), 13);
    // minus comes twice, apart: eleven overloads, then two more.
    EXPECT_EQ(OverloadOf(functions, "minus", 10), "minus(datetime,datetime) -> datetime");
    // Overload 1 is the last of the second minus, as overload 10 is the last of the first; the
    // final argument 1 passes over the first minus.
    EXPECT_EQ(OverloadOf(functions, "minus", 1, 1), "minus(date,date) -> integer");
  }
  {
    Script script("Microsoft SQL Server", "08.00");
    ReplayedImporter r(script.Text(), IMP_GENERAL_FUNCTIONS, "", true);
    r.importer.GetSystemFunctionsMSSQL();
    const KcWorkbookFunctionList& functions = *r.workbook.GetGeneralFunctionList();
    EXPECT_EQ(OverloadOf(functions, "PATINDEX", 0, 1), "PATINDEX('%pattern%', expression) -> integer");
    // The method called decides which table is added, not the DBMS of the connection: the Access
    // functions come here from an importer connected to SQL Server.
    r.importer.GetSystemFunctionsAccess();
    EXPECT_EQ(OverloadOf(functions, "RAND", 0, 1), "RAND([seed]) -> number");
  }
  {
    Script script("Rookwell Warehouse", "3.1");
    ReplayedImporter r(script.Text(), IMP_GENERAL_FUNCTIONS, "", true);
    r.importer.GetGeneralFunctionsRookwell();
    const KcWorkbookFunctionList& functions = *r.workbook.GetGeneralFunctionList();
    EXPECT_EQ(OverloadOf(functions, "TRIM", 0), "TRIM(expression, 'Both' | 'Right' | 'Left') -> CHAR");
    // This overload has no result type, so the expected text ends with the arrow and a blank.
    EXPECT_EQ(OverloadOf(functions, "INT", 1), "INT(DECIMAL) -> ");
    EXPECT_EQ(OverloadOf(functions, "NTILE", 0), "NTILE(DECIMAL, INTEGER) -> INTEGER");
    EXPECT_EQ(OverloadOf(functions, "CUME", 7), "CUME(TINYINT) -> DECIMAL");
  }
}

TEST(NativeImportTest, CalveraCatalogueFunctionsMergeIntoTheFixedTable) {
  Script script("Calvera Dynamic Server", "9.40");
  // The two blanks after "procname," are part of the statement the importer sends, so the scripted
  // text has to keep them.
  script.Result("select owner, procname,  paramtypes::lvarchar from CALVERA.sysprocedures where isproc = 'f' and not "
                "mode = 'P' and not numargs = 2",
                {{"joe", "abs", "int8"}, {"", "ABS", "money, money"}, {"joe", "spin", ""}}, 3);
  ReplayedImporter r(script.Text(), IMP_GENERAL_FUNCTIONS, "", true);
  EXPECT_TRUE(r.importer.GetGeneralFunctions());
  const KcWorkbookFunctionList& functions = *r.workbook.GetGeneralFunctionList();
  // The row without an owner joins the table's abs; joe's abs and spin are new.
  EXPECT_EQ(functions.GetCount(), 60);
  // The table's own 13 overloads fill 0 to 12, so the new one is number 13. ABS found abs, so the
  // names match whatever their case, and the overload keeps the spelling of its row. The total of
  // 60 is the table's 58 plus joe's two functions.
  EXPECT_EQ(OverloadOf(functions, "abs", 13), "ABS(money, money) -> ");
  // The owner keeps joe's abs apart from the table's, so it is the second function of that name
  // and starts its overloads at 0. The catalogue row gives no result type, hence nothing after the
  // arrow.
  EXPECT_EQ(OverloadOf(functions, "abs", 0, 1), "abs(int8) -> ");
  EXPECT_STREQ(functions.GetTail()->GetName(), "spin");
  // An empty parameter text adds the function without any overload, so a count of 0 is expected
  // and not one overload with empty brackets.
  EXPECT_EQ(functions.GetTail()->GetFunctionOverloadList()->GetCount(), 0);
}

}  // namespace

