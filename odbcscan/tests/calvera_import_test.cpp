// The Calvera way against replayed catalogues: the replay driver answers
// each catalogue text with the rows a universal or dynamic server would
// give, and the importer turns them into the workbook the dump shows.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "odbcscan/calvera_codes.h"
#include "odbcscan/odbc_workbook_import.h"
#include "odbcscan/tests/import_test_support.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "workbook/tools/kwbtext/workbook_text.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::ScopedOdbcConfig;
using korvane::test::TestSource;
namespace calvera = korvane::odbcscan::calvera;

using Rows = std::vector<std::vector<std::string>>;

// Builds the text the replay driver reads: an info line for the server's name and one for its
// version, then a result block per catalogue text. The version decides what kind of server the
// importer sees: with 9.40 IsCUS() comes out true, with 7.31 false.
class Script {
 public:
  explicit Script(const char* version) { m_text << "info\t17\tCalvera Dynamic Server\ninfo\t18\t" << version << "\n"; }
  // The column count is passed separately because a result without rows, such as {}, cannot show
  // it. Fields are parted by tabs and lines by newlines with nothing escaped, so neither may occur
  // in the SQL text or in a cell.
  void Result(const CString& sql, const Rows& rows, size_t columns) {
    m_text << "result\t" << sql.GetString() << "\n";
    for (size_t column = 1; column <= columns; ++column) m_text << "column\tc" << column << "\t12\t254\n";
    for (const auto& row : rows) {
      m_text << "row";
      for (const std::string& cell : row) m_text << "\t" << cell;
      m_text << "\n";
    }
  }
  std::string Text() const { return m_text.str(); }

 private:
  std::ostringstream m_text;
};

// Every notification, one line each.
std::vector<std::string> g_notices;
// While this is null a run is never interrupted. A test that sets it must set it back before its
// importer goes away.
KcODBCWorkbookImport* g_pStopping = nullptr;
size_t g_nStopAt = 0;

// The type behind pRecord follows from the notification: the two start notifications carry a
// KcImpProgStartInfo, the others an item record or null. The lines read 2/5 for the start of phase
// 5, 4/13 1 for progress over one item in phase 13, and 6 joe.ords.id for an item.
void Record(enumImpNotify notification, void* pRecord) {
  std::string line = std::to_string(notification);
  if (notification == IMPNOTIFY_PHASE_START || notification == IMPNOTIFY_PROGRESS_START) {
    auto* pInfo = static_cast<KcImpProgStartInfo*>(pRecord);
    line += "/" + std::to_string(pInfo->GetPhase());
    if (notification == IMPNOTIFY_PROGRESS_START) line += " " + std::to_string(pInfo->GetCount());
  } else if (pRecord != nullptr) {
    auto* pInfo = static_cast<KcImpItemInfo*>(pRecord);
    line += " " + std::string(pInfo->GetText1().GetString()) + "." + pInfo->GetText2().GetString() + "." +
            pInfo->GetText3().GetString();
  }
  g_notices.push_back(line);
  if (g_pStopping != nullptr && g_notices.size() == g_nStopAt) g_pStopping->StopImport();
}

// An importer on a replayed Calvera connection, filling a workbook.
struct CalveraImport {
  // The order counts: the ODBC configuration has to be in place before the driver is added, and
  // the script written before the source names it. The temporary stream closes at the end of its
  // statement, so the file is complete by then.
  CalveraImport(const std::string& scriptText, long items) {
    odbc = std::make_unique<ScopedOdbcConfig>(folder.Path());
    ScopedOdbcConfig::AddDriver("Replay", KORVANE_OUTPUT_DIR "/odbc-replay/libodbc_replay_driver.so");
    std::ofstream(folder.Path() + "/script.txt") << scriptText;
    static int s_count = 0;
    source = std::make_unique<TestSource>(*odbc, "calvera" + std::to_string(++s_count),
                                          "Driver=Replay\nSCRIPT=" + folder.Path() + "/script.txt");
    Request(importer, workbook, items);
    importer.SyncLogin(&source->Database());
    // g_notices is global; clearing it after the login leaves only what the run itself reports,
    // which the tests count and compare.
    g_notices.clear();
  }
  // The request of every case.
  static void Request(KcODBCWorkbookImport& importer, KcWorkbook& workbook, long items) {
    importer.SetImportItems(items);
    importer.IncludeSystemObjects(false);
    importer.IncludePrimaryKeys(true);
    importer.IncludeForeignKeys(true);
    importer.SetTablesList(workbook.GetTableList());
    importer.SetDataTypesList(workbook.GetDatatypeList());
  }
  bool Run(unsigned short& result) { return importer.ImportItems(result); }
  std::string Dump() {
    std::ostringstream dump;
    korvane::workbook::DumpWorkbook(workbook, dump);
    return dump.str();
  }
  // Cuts away what the dump prints before the tables. Adding 1 skips the newline of the match; if
  // nothing matches, npos plus 1 wraps to 0 and the whole dump is returned, so a failing
  // comparison shows everything.
  std::string Tables() {
    const std::string text = Dump();
    return text.substr(text.find("\ntables ") + 1);
  }

  // Members are built in this order and destroyed in reverse. The importer, which holds a pointer
  // to the workbook, goes before it, and the configuration and the folder with the script go after
  // the source that uses them.
  korvane::test::ScopedTestFolder folder;
  std::unique_ptr<ScopedOdbcConfig> odbc;
  std::unique_ptr<TestSource> source;
  korvane::test::CollectedMessages messages;
  KcWorkbook workbook;
  KcODBCWorkbookImport importer{Record, &workbook};
};

// The same code can fall into different groups according to its type name: 40 is an opaque type
// without a name but a LOB as blob, and 41 is long text as CLOB but opaque as point. Codes 30 and
// 42 are unknown, and the name is then still set, to UNKNOWN.
TEST(CalveraImportTest, TypeCodesNamesAndGroups) {
  struct Case {
    int code;
    const char* typeName;
    const char* name;
    bool known;
    enumDataType generic;
    enumDataTypeGroup group;
  };
  const Case cases[] = {
      {0, nullptr, "char", true, DT_CHARACTER, DTG_CHARACTER},
      {261, nullptr, "decimal", true, DT_DECIMAL, DTG_NUMERIC},
      {14, nullptr, "interval", true, DT_DATETIME, DTG_INTEGER},
      {4118, nullptr, "row", true, DT_ROW, DTG_ROW},
      {23, nullptr, "collection", true, DT_COLLECTION, DTG_COLLECTION},
      {30, nullptr, "UNKNOWN", false, DT_UNKNOWN, DTG_UNKNOWN},
      {40, nullptr, "varopaque", true, DT_VAROPAQUE, DTG_OPAQUE},
      {40, "blob", "varopaque", true, DT_LOB, DTG_LONG},
      {41, "CLOB", "fixedopaque", true, DT_LONGTEXT, DTG_LONG},
      {41, "point", "fixedopaque", true, DT_FIXEDOPAQUE, DTG_OPAQUE},
      {42, nullptr, "UNKNOWN", false, DT_UNKNOWN, DTG_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CString name;
    EXPECT_EQ(calvera::ConvertCUSTypeCodeToTypeName(c.code, name), c.known);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(calvera::ConvertCUSPhyCodeToGenericCode(c.code, c.typeName), c.generic);
    EXPECT_EQ(calvera::ConvertCUSPhyCodeToTypeGroup(c.code, c.typeName), c.group);
  }
  EXPECT_TRUE(calvera::IsRegularDataType(18));
  EXPECT_FALSE(calvera::IsRegularDataType(19));
}

// The parser takes the column numbers out of an index key text: the sign is dropped, the number in
// square brackets ignored, and for a part such as <12>(2, 5) the 12 is skipped and its arguments 2
// and 5 are taken.
TEST(CalveraImportTest, IndexKeyTexts) {
  struct Case {
    const char* keys;
    std::vector<short> numbers;
  };
  // A part outside parentheses needs its closing bracket to count, so "abc [1], 2" gives one 0 and
  // no 2, while "]]" gives two zeros, one for each bracket.
  const Case cases[] = {
      {"3 [1], -1 [1], <12>(2, 5) [1]", {3, 1, 2, 5}},
      {"   7 [2]", {7}},
      {"-2 [1],4 [1]", {2, 4}},
      // Damaged texts give what their parts hold and never more.
      {"", {}},
      {"no brackets at all", {}},
      {"]]", {0, 0}},
      {"<9> [1]", {0}},
      {"<9>(x, 3 [1]", {0, 3}},
      {"abc [1], 2", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::vector<short> numbers;
    calvera::ParseTarnlineIndexKeys(c.keys, numbers);
    EXPECT_EQ(numbers, c.numbers);
  }
}

// No connection is made: the builders need only the request, and the callback is null. An importer
// in this state writes the key texts in the form of the dynamic server, with SYSINDEXES and
// sixteen part columns.
TEST(CalveraImportTest, CatalogueTexts) {
  KcWorkbook workbook;
  KcODBCWorkbookImport importer(nullptr, &workbook);
  CalveraImport::Request(importer, workbook, IMP_TABLES);
  KcOwnerInfoList owners;
  owners.AddTail(new KcOwnerInfo("joe"));
  owners.AddTail(new KcOwnerInfo("o'x"));
  CString sql;
  ASSERT_TRUE(importer.BuildSQLGetNamedDataTypes(&owners, sql));
  EXPECT_STREQ(sql, "select t1.extended_id, t1.mode, t1.owner, t1.name, t1.type, t1.source, t1.maxlen, t1.length, "
                    "t2.mode, t2.owner, t2.name, t2.type from CALVERA.SYSXTDTYPES t1, OUTER CALVERA.SYSXTDTYPES t2 "
                    "where (t1.source=t2.extended_id) and (t1.name!=\"\") AND ( t1.owner='joe' OR  t1.owner='o''x')");
  // The length 3 keeps the NUL and the b behind it in the string. One such owner makes the whole
  // build fail, although joe and o'x alone were accepted.
  owners.AddTail(new KcOwnerInfo(CString("a\0b", 3)));
  EXPECT_FALSE(importer.BuildSQLGetNamedDataTypes(&owners, sql));
  while (!owners.IsEmpty()) delete owners.RemoveHead();

  KcODBCWorkbookImport::BuildSQLGetComplexType(42, sql);
  EXPECT_STREQ(sql, "select t1.parent_no, t1.fieldname, t1.type, t1.length, t1.xtd_type_id, t2.mode, t2.owner, "
                    "t2.name, t2.source, t2.maxlen, t2.length from CALVERA.SYSATTRTYPES t1, OUTER CALVERA.SYSXTDTYPES "
                    "t2 where t1.extended_id=42 and t1.xtd_type_id=t2.extended_id");

  KcWorkbookTableList tables;
  auto* pTable = new KcWorkbookTable();
  pTable->SetOwner("joe");
  pTable->SetName("say \"hi\"");
  tables.AddTail(pTable);
  // These names stand in double quotes, not apostrophes, so here it is the double quote that is
  // doubled inside the name.
  ASSERT_TRUE(importer.BuildTarnlineSQLGetPrimaryKeys(tables, sql));
  EXPECT_STREQ(sql, "select t1.tabname, t1.owner, t2.constrid, t2.tabid, t2.constrtype, t3.part1, t3.part2, t3.part3, "
                    "t3.part4, t3.part5, t3.part6, t3.part7, t3.part8, t3.part9, t3.part10, t3.part11, t3.part12, "
                    "t3.part13, t3.part14, t3.part15, t3.part16 from CALVERA.SYSTABLES t1, CALVERA.SYSCONSTRAINTS t2, "
                    "CALVERA.SYSINDEXES t3 where (t1.tabid=t2.tabid) and (t2.tabid=t3.tabid) and (t2.constrtype='P' "
                    "or t2.constrtype='U') and (t2.idxname=t3.idxname)  and  (( t1.tabname=\"say \"\"hi\"\"\" and  "
                    "t1.owner=\"joe\") ) ");
  importer.BuildTarnlineSQLGetForeignKeys(101, 7, sql);
  EXPECT_STREQ(sql, "select t4.tabname, t4.owner, t3.part1, t3.part2, t3.part3, t3.part4, t3.part5, t3.part6, "
                    "t3.part7, t3.part8, t3.part9, t3.part10, t3.part11, t3.part12, t3.part13, t3.part14, t3.part15, "
                    "t3.part16 from CALVERA.SYSREFERENCES t1, CALVERA.SYSCONSTRAINTS t2, CALVERA.SYSINDEXES t3, "
                    "CALVERA.SYSTABLES t4 where (t4.tabid=t3.tabid) and (t1.ptabid=101) and "
                    "(t1.constrid=t2.constrid) and (t2.idxname=t3.idxname)");
  while (!tables.IsEmpty()) delete tables.RemoveHead();
}

// The texts of the universal server's import of tables and types.
const char* const kNamedTypes =
    "select t1.extended_id, t1.mode, t1.owner, t1.name, t1.type, t1.source, t1.maxlen, t1.length, t2.mode, "
    "t2.owner, t2.name, t2.type from CALVERA.SYSXTDTYPES t1, OUTER CALVERA.SYSXTDTYPES t2 where "
    "(t1.source=t2.extended_id) and (t1.name!=\"\")";

// Takes the key of a scripted result from the builder itself, so it matches what the importer asks
// for; the wording of that text is checked in CatalogueTexts.
CString ComplexText(int nId) {
  CString sql;
  KcODBCWorkbookImport::BuildSQLGetComplexType(nId, sql);
  return sql;
}

// Two types, two tables and one reference between them, all answered by a universal server. The
// ids tie the results together: column amount points to type 101, shipto to type 100, and the
// table ids 101 and 102 in the key rows return in the two foreign key texts.
TEST(CalveraImportTest, UniversalServerTablesTypesAndKeys) {
  const long items = IMP_TABLES | IMP_DATATYPES;
  Script script("9.40");
  // The length 2562 is 10 * 256 + 2, and the column of this type is expected with precision 10 and
  // scale 2.
  script.Result(kNamedTypes,
                {{"100", "R", "joe", "address", "4118", "0", "0", "0", "", "", "", ""},
                 {"101", "D", "joe", "dollars", "5", "0", "0", "2562", "", "", "", ""}},
                12);
  // Row 0 describes the row type itself, code 4118; the numbered rows after it are its fields,
  // street and zip.
  script.Result(ComplexText(100),
                {{"0", "", "4118", "0", "0", "", "", "", "", "", ""},
                 {"1", "street", "13", "40", "0", "", "", "", "", "", ""},
                 {"2", "zip", "2", "4", "0", "", "", "", "", "", ""}},
                11);
  // In these rows, 256 added to a type code marks a required column: 262 is 256 + 6 and comes out
  // as a required serial, 257 as a required smallint, while 5 gives a decimal without the mark.
  script.Result("SELECT T.OWNER, T.TABNAME, T.TABTYPE,C.COLNAME, C.COLTYPE, C.COLLENGTH, C.COLMIN, C.COLMAX, "
                "C.EXTENDED_ID, C.COLNO FROM CALVERA.SYSTABLES T, CALVERA.SYSCOLUMNS C WHERE T.TABID=C.TABID AND "
                "T.TABTYPE = 'T' AND T.TABID >= 100 ORDER BY T.OWNER,T.TABNAME,C.COLNO",
                {{"joe", "orders", "T", "id", "262", "4", "", "", "0", "1"},
                 {"joe", "orders", "T", "amount", "5", "2562", "", "", "101", "2"},
                 {"joe", "orders", "T", "shipto", "4118", "0", "", "", "100", "3"},
                 {"joe", "orders", "T", "at", "10", "74", "", "", "0", "4"},
                 {"joe", "lines", "T", "order_id", "258", "4", "", "", "0", "1"},
                 {"joe", "lines", "T", "line", "257", "2", "", "", "0", "2"},
                 {"joe", "lines", "T", "tags", "19", "0", "", "", "200", "3"}},
                10);
  // The key text lists column numbers, so 1 [1] makes id the key of orders, and 1 [1], 2 [1] makes
  // order_id and line together the key of lines.
  script.Result("select t1.tabname, t1.owner, t2.constrid, t2.tabid, t2.constrtype, "
                "t3.indexkeys::lvarchar::varchar(255) from CALVERA.SYSTABLES t1, CALVERA.SYSCONSTRAINTS t2, "
                "CALVERA.SYSINDICES t3 where (t1.tabid=t2.tabid) and (t2.tabid=t3.tabid) and (t2.constrtype='P' or "
                "t2.constrtype='U') and (t2.idxname=t3.idxname)  and  (( t1.tabname=\"orders\" and  "
                "t1.owner=\"joe\") or ( t1.tabname=\"lines\" and  t1.owner=\"joe\") ) ",
                {{"orders", "joe", "11", "101", "P", "1 [1]"}, {"lines", "joe", "12", "102", "P", "1 [1], 2 [1]"}}, 6);
  // Of the three referencing indexes one survives. The table gone was not imported, and the last
  // row has two columns against the single column of the key of orders.
  script.Result("select t4.tabname, t4.owner, t3.indexkeys::lvarchar::varchar(255) from CALVERA.SYSREFERENCES t1, "
                "CALVERA.SYSCONSTRAINTS t2, CALVERA.SYSINDICES t3, CALVERA.SYSTABLES t4 where (t4.tabid=t3.tabid) and "
                "(t1.ptabid=101) and (t1.constrid=t2.constrid) and (t2.idxname=t3.idxname)",
                {{"lines", "joe", "1 [1]"}, {"gone", "joe", "1 [1]"}, {"lines", "joe", "1 [1], 2 [1]"}}, 3);
  script.Result("select t4.tabname, t4.owner, t3.indexkeys::lvarchar::varchar(255) from CALVERA.SYSREFERENCES t1, "
                "CALVERA.SYSCONSTRAINTS t2, CALVERA.SYSINDICES t3, CALVERA.SYSTABLES t4 where (t4.tabid=t3.tabid) and "
                "(t1.ptabid=102) and (t1.constrid=t2.constrid) and (t2.idxname=t3.idxname)",
                {}, 3);

  CalveraImport run(script.Text(), items);
  unsigned short result = 0;
  EXPECT_TRUE(run.Run(result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(run.importer.ChooseImportWay(), KeImportWay::CALVERA);
  EXPECT_TRUE(run.importer.IsCUS());
  // What follows << is evaluated only if the check fails, and then Texts() holds at least one
  // text, so front() is not reached on an empty list.
  EXPECT_TRUE(run.messages.Texts().empty()) << run.messages.Texts().front();
  const std::string dump = run.Dump();
  // The named row with its fields, the distinct decimal, and the unnamed
  // set made for the column that uses it.
  EXPECT_NE(dump.find("  type 48 row generic=11 group=6 ext=address\n"
                      "    type 8 varchar generic=1 group=0 name=street\n"
                      "    type 3 integer generic=3 group=2 name=zip\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("  type 2 decimal generic=2 group=1 ext=dollars\n"), std::string::npos) << dump;
  // The relation is listed once from each side, which is why one reference counts as keys 2:
  // one-to-many from orders and one-to-one from lines.
  EXPECT_EQ(run.Tables(),
            "tables 2 columns 7 keys 2\n"
            "  table joe.orders table\n"
            "    column id type=serial code=19 pk required width=4 precision=4 scale=0\n"
            "    column amount type=decimal code=2 ext=dollars width=2562 precision=10 scale=2\n"
            "    column shipto type=row code=48 ext=address width=0 precision=0 scale=0\n"
            "    column at type=datetime code=17 width=74 precision=8 scale=0\n"
            "    key type=0 joe.orders(id) -> joe.lines(order_id) one-to-many\n"
            "  table joe.lines table\n"
            "    column order_id type=integer code=3 pk required width=4 precision=4 scale=0\n"
            "    column line type=smallint code=4 pk required width=2 precision=2 scale=0\n"
            "    column tags type=set code=42 width=0 precision=0 scale=0\n"
            "    key type=0 joe.lines(order_id) -> joe.orders(id) one-to-one\n")
      << dump;
  // GetColumn counts from 0, so 3 is the fourth column, at; its length 74 has to come back as an
  // interval from day to second.
  const KcWorkbookColumn* pAt = run.workbook.GetTableList()->GetHead()->GetColumn(3);
  EXPECT_EQ(pAt->GetIntervalMax(), IP_DAY);
  EXPECT_EQ(pAt->GetIntervalMin(), IP_SECOND);
}

// For a server of version 7.31 the column text leaves out EXTENDED_ID, so the result is one column
// narrower, and key indexes come as sixteen numbered parts instead of one key text.
TEST(CalveraImportTest, DynamicServerKeyPartsAndATwoColumnKey) {
  const long items = IMP_TABLES | IMP_DATATYPES;
  Script script("7.31");
  script.Result("SELECT T.OWNER, T.TABNAME, T.TABTYPE,C.COLNAME, C.COLTYPE, C.COLLENGTH, C.COLMIN, C.COLMAX, "
                "C.COLNO FROM CALVERA.SYSTABLES T, CALVERA.SYSCOLUMNS C WHERE T.TABID=C.TABID AND T.TABTYPE = 'T' AND "
                "T.TABID >= 100 ORDER BY T.OWNER,T.TABNAME,C.COLNO",
                {{"ann", "parts", "T", "maker", "256", "20", "", "", "1"},
                 {"ann", "parts", "T", "code", "258", "4", "", "", "2"},
                 {"ann", "stock", "T", "qty", "2", "4", "", "", "1"},
                 {"ann", "stock", "T", "code", "2", "4", "", "", "2"},
                 {"ann", "stock", "T", "maker", "0", "20", "", "", "3"}},
                9);
  // Five leading fields and sixteen parts make the 21 columns. Parts 1 and 2 name the columns
  // maker and code, and the 0 ends the list.
  std::vector<std::string> parts = {"parts", "ann", "5", "101", "P", "1", "2", "0"};
  parts.resize(21, "");
  script.Result("select t1.tabname, t1.owner, t2.constrid, t2.tabid, t2.constrtype, t3.part1, t3.part2, t3.part3, "
                "t3.part4, t3.part5, t3.part6, t3.part7, t3.part8, t3.part9, t3.part10, t3.part11, t3.part12, "
                "t3.part13, t3.part14, t3.part15, t3.part16 from CALVERA.SYSTABLES t1, CALVERA.SYSCONSTRAINTS t2, "
                "CALVERA.SYSINDEXES t3 where (t1.tabid=t2.tabid) and (t2.tabid=t3.tabid) and (t2.constrtype='P' or "
                "t2.constrtype='U') and (t2.idxname=t3.idxname)  and  (( t1.tabname=\"parts\" and  t1.owner=\"ann\") "
                "or ( t1.tabname=\"stock\" and  t1.owner=\"ann\") ) ",
                {parts}, 21);
  // Two leading fields and sixteen parts make 18. The parts 3, 2 pair stock's maker and code with
  // the key columns in key order, not in table order; the 9 stands behind the closing 0 and must
  // not be read, as stock has only three columns.
  std::vector<std::string> referencing = {"stock", "ann", "3", "2", "0", "9"};
  referencing.resize(18, "");
  std::vector<std::string> mismatched = {"stock", "ann", "3"};
  mismatched.resize(18, "");
  script.Result("select t4.tabname, t4.owner, t3.part1, t3.part2, t3.part3, t3.part4, t3.part5, t3.part6, t3.part7, "
                "t3.part8, t3.part9, t3.part10, t3.part11, t3.part12, t3.part13, t3.part14, t3.part15, t3.part16 from "
                "CALVERA.SYSREFERENCES t1, CALVERA.SYSCONSTRAINTS t2, CALVERA.SYSINDEXES t3, CALVERA.SYSTABLES t4 "
                "where (t4.tabid=t3.tabid) and (t1.ptabid=101) and (t1.constrid=t2.constrid) and "
                "(t2.idxname=t3.idxname)",
                {referencing, mismatched}, 18);

  CalveraImport run(script.Text(), items);
  unsigned short result = 0;
  EXPECT_TRUE(run.Run(result));
  EXPECT_FALSE(run.importer.IsCUS());
  EXPECT_TRUE(run.messages.Texts().empty()) << run.messages.Texts().front();
  // The dynamic server takes the generic type table. A key of two columns
  // is one relation; a referencing index of another
  // column count is dropped.
  EXPECT_EQ(run.Tables(),
            "tables 2 columns 5 keys 2\n"
            "  table ann.parts table\n"
            "    column maker type=CHAR code=0 pk required width=20 precision=20 scale=0\n"
            "    column code type=INTEGER code=3 pk required width=4 precision=4 scale=0\n"
            "    key type=0 ann.parts(maker,code) -> ann.stock(maker,code) one-to-many\n"
            "  table ann.stock table\n"
            "    column qty type=INTEGER code=3 width=4 precision=4 scale=0\n"
            "    column code type=INTEGER code=3 width=4 precision=4 scale=0\n"
            "    column maker type=CHAR code=0 width=20 precision=20 scale=0\n"
            "    key type=0 ann.stock(maker,code) -> ann.parts(maker,code) one-to-one\n");
}

// What each synonym record holds decides its way: ords has a base table id and is read from the
// local catalogue, wstock names a server and a database and is read from there.
TEST(CalveraImportTest, LocalAndRemoteSynonyms) {
  const long items = IMP_SYNONYMS | IMP_DATATYPES;
  KcTableInfo local;
  local.SetType(TT_SYNONYM);
  local.SetName("ords");
  local.SetOwner("joe");
  local.SetTableId(150);
  local.SetBaseTableId(101);
  local.SetBaseOwner("joe");
  local.SetBaseName("orders");
  KcTableInfo remote;
  remote.SetType(TT_SYNONYM);
  remote.SetName("wstock");
  remote.SetOwner("joe");
  remote.SetTableId(151);
  remote.SetBaseServerName("west");
  remote.SetBaseDBName("stores");
  remote.SetBaseOwner("ann");
  remote.SetBaseName("stock");
  // This one has no base owner, no server name and no base table id, and it leaves neither a table
  // nor a message. The notices announce 2 for phase 15 and report one item.
  KcTableInfo unnamed;
  unnamed.SetType(TT_SYNONYM);
  unnamed.SetName("broken");
  unnamed.SetOwner("joe");
  unnamed.SetBaseName("stock");
  Script script("9.40");
  script.Result(kNamedTypes, {}, 12);
  script.Result("SELECT DISTINCT S.TABID, S.BTABID, T.TABNAME, T.OWNER, C.COLNAME, C.COLTYPE, C.COLLENGTH, C.COLMIN, "
                "C.COLMAX, C.COLNO, C.EXTENDED_ID FROM CALVERA.SYSSYNTABLE S, CALVERA.SYSTABLES T, CALVERA.SYSCOLUMNS "
                "C WHERE S.TABID=T.TABID AND C.TABID=S.BTABID AND ( S.BTABID=101) ORDER BY T.OWNER, T.TABNAME, "
                "C.COLNAME",
                {{"150", "101", "ords", "joe", "id", "262", "4", "", "", "1", "0"}}, 11);
  // First the remote catalogue is asked whether its syscolumns has the column extended_id. The
  // answer is a row, so the next text may select C.EXTENDED_ID.
  script.Result("SELECT C.COLNAME FROM stores@west:calvera.SYSCOLUMNS C, stores@west:calvera.SYSTABLES T WHERE "
                "T.TABNAME='syscolumns' AND C.COLNAME='extended_id' AND C.TABID=T.TABID",
                {{"extended_id"}}, 1);
  script.Result("SELECT DISTINCT C.COLNAME,  C.COLTYPE, C.COLLENGTH, C.COLMIN, C.COLMAX, C.EXTENDED_ID, C.COLNO FROM "
                "stores@west:calvera.SYSTABLES T, stores@west:calvera.SYSCOLUMNS C WHERE T.TABID=C.TABID AND "
                "T.OWNER='ann' AND T.TABNAME='stock'",
                {{"qty", "2", "4", "", "", "0", "1"}}, 7);

  CalveraImport run(script.Text(), items);
  run.importer.AddSynonymToImport(local);
  run.importer.AddSynonymToImport(remote);
  run.importer.AddSynonymToImport(unnamed);
  unsigned short result = 0;
  EXPECT_TRUE(run.Run(result));
  EXPECT_TRUE(run.messages.Texts().empty()) << run.messages.Texts().front();
  EXPECT_EQ(run.Tables(),
            "tables 2 columns 2 keys 0\n"
            "  table joe.ords synonym\n"
            "    column id type=serial code=19 required width=4 precision=4 scale=0\n"
            "  table joe.wstock synonym\n"
            "    column qty type=integer code=3 width=4 precision=4 scale=0\n");
  EXPECT_EQ(run.workbook.GetTableList()->GetHead()->GetBaseTableId(), 101);
  EXPECT_STREQ(run.workbook.GetTableList()->GetTail()->GetBaseServerName(), "west");
  // No table phase: local synonyms, then remote ones, then the end.
  EXPECT_EQ(g_notices, (std::vector<std::string>{"0", "2/5", "3", "2/13", "3", "4/13 1", "6 joe.ords.id", "5", "2/15", "3",
                                                 "4/15 2", "6 joe.wstock.qty", "5", "1"}));
}

// The stop request reaches the importer while it reports the first column. That column and its
// table stay in the workbook, but nothing of b and c does, although the result already held their
// rows.
TEST(CalveraImportTest, StoppingEndsWithCodeFourAndKeepsWhatWasRead) {
  Script script("7.31");
  script.Result("SELECT T.OWNER, T.TABNAME, T.TABTYPE,C.COLNAME, C.COLTYPE, C.COLLENGTH, C.COLMIN, C.COLMAX, "
                "C.COLNO FROM CALVERA.SYSTABLES T, CALVERA.SYSCOLUMNS C WHERE T.TABID=C.TABID AND T.TABTYPE = 'T' AND "
                "T.TABID >= 100 ORDER BY T.OWNER,T.TABNAME,C.COLNO",
                {{"ann", "a", "T", "x", "2", "4", "", "", "1"},
                 {"ann", "b", "T", "y", "2", "4", "", "", "1"},
                 {"ann", "c", "T", "z", "2", "4", "", "", "1"}},
                9);
  CalveraImport run(script.Text(), IMP_TABLES | IMP_OPERATORS | IMP_DATATYPES);
  run.importer.IncludePrimaryKeys(false);
  // 0, 2/5, 3, 2/9, 3, 2/1, 3, 4/1, then the first column: stop there.
  g_pStopping = &run.importer;
  g_nStopAt = 9;
  unsigned short result = 0;
  run.Run(result);
  // Cleared before the checks, because run ends with this test while the pointer is global and
  // later tests could be stopped through it.
  g_pStopping = nullptr;
  EXPECT_EQ(result, KcODBCWorkbookImport::kResultStopped);
  EXPECT_EQ(g_notices.back(), "6 ann.a.x");
  EXPECT_EQ(run.Tables(), "tables 1 columns 1 keys 0\n"
                          "  table ann.a table\n"
                          "    column x type=INTEGER code=3 width=4 precision=4 scale=0\n");
}

TEST(CalveraImportTest, AnUnlistedCollectionColumnGetsATypeOfItsOwn) {
  // Without imported types the column's set is read from the attribute
  // catalogue: a set of varchar.
  Script script("9.40");
  script.Result("SELECT T.OWNER, T.TABNAME, T.TABTYPE,C.COLNAME, C.COLTYPE, C.COLLENGTH, C.COLMIN, C.COLMAX, "
                "C.EXTENDED_ID, C.COLNO FROM CALVERA.SYSTABLES T, CALVERA.SYSCOLUMNS C WHERE T.TABID=C.TABID AND "
                "T.TABTYPE = 'T' AND T.TABID >= 100 ORDER BY T.OWNER,T.TABNAME,C.COLNO",
                {{"joe", "lines", "T", "tags", "19", "0", "", "", "200", "1"}}, 10);
  script.Result("select t1.tabname, t1.owner, t2.constrid, t2.tabid, t2.constrtype, "
                "t3.indexkeys::lvarchar::varchar(255) from CALVERA.SYSTABLES t1, CALVERA.SYSCONSTRAINTS t2, "
                "CALVERA.SYSINDICES t3 where (t1.tabid=t2.tabid) and (t2.tabid=t3.tabid) and (t2.constrtype='P' or "
                "t2.constrtype='U') and (t2.idxname=t3.idxname)  and  (( t1.tabname=\"lines\" and  "
                "t1.owner=\"joe\") ) ",
                {}, 6);
  // Row 0 is the set itself, code 19, and row 1 its element, code 13 with length 20. The element
  // gives the type its base code 8, which is varchar.
  script.Result(ComplexText(200),
                {{"0", "", "19", "0", "0", "", "", "", "", "", ""}, {"1", "", "13", "20", "0", "", "", "", "", "", ""}},
                11);
  CalveraImport run(script.Text(), IMP_TABLES);
  unsigned short result = 0;
  EXPECT_TRUE(run.Run(result));
  EXPECT_TRUE(run.messages.Texts().empty()) << run.messages.Texts().front();
  const KcWorkbookDatatype* pType = run.workbook.GetTableList()->GetHead()->GetColumn(0)->GetDataType();
  ASSERT_NE(pType, nullptr);
  EXPECT_STREQ(pType->GetTypeName(), "set");
  EXPECT_EQ(pType->GetPhysicalCode(), 42);
  EXPECT_EQ(pType->GetExtendedId(), 200);
  EXPECT_EQ(pType->GetGenericCode(), DT_SET);
  EXPECT_EQ(pType->GetBaseCode(), 8);
  EXPECT_EQ(pType->GetGenericBaseCode(), DT_CHARACTER);
}

// The element of type 300 is type 300 again, so each reading leads to the same scripted answer.
// The reading has to give up on its own: it returns false with 32 names gathered.
TEST(CalveraImportTest, ComplexTypesThatNameThemselvesEndTheReading) {
  Script script("9.40");
  // A set whose element is the set itself, as a damaged catalogue may say.
  script.Result(ComplexText(300),
                {{"0", "", "19", "0", "0", "", "", "", "", "", ""}, {"1", "", "19", "0", "300", "", "", "", "", "", ""}},
                11);
  CalveraImport run(script.Text(), IMP_TABLES);
  // Run is not called here, so the way is chosen by hand before the type is read.
  run.importer.ChooseImportWay();
  KcWorkbookDatatype type;
  EXPECT_FALSE(run.importer.GetComplexType(300, &type));
  EXPECT_EQ(type.GetExtendedTypeNameCount(), 32);
}

// No connection is needed, only the two lists. They are shared by all cases, so the order counts:
// the second serial finds what the first one left, while each case has a fresh column.
TEST(CalveraImportTest, TypesReportedByTheDriver) {
  KcODBCDatatypeList types(CALVERA, 9);
  KcWorkbookDatatypeList added;
  struct Case {
    const char* name;
    bool settled;
    const char* typeName;
    enumIntervalPart max, min;
  };
  // The names are matched without regard to case. A datetime name also yields its interval, so
  // DATETIME YEAR TO DAY sets IP_YEAR and IP_DAY, and an unknown name settles nothing and leaves
  // the column without a type.
  const Case cases[] = {
      {"float", true, "float", IP_NONE, IP_NONE},
      {"SMALLFLOAT", true, "real", IP_NONE, IP_NONE},
      {"DATETIME YEAR TO DAY", true, "datetime", IP_YEAR, IP_DAY},
      {"datetime hour to second", true, "datetime", IP_HOUR, IP_SECOND},
      {"DATETIME YEAR TO SECOND", true, "datetime", IP_YEAR, IP_SECOND},
      {"money", true, "money", IP_NONE, IP_NONE},
      {"no such type", false, "(none)", IP_NONE, IP_NONE},
      {"serial", true, "serial", IP_NONE, IP_NONE},
      {"SERIAL", true, "serial", IP_NONE, IP_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KcWorkbookColumn column;
    EXPECT_EQ(KcODBCWorkbookImport::AccountForCUSVariations(&column, c.name, &types, &added), c.settled);
    EXPECT_STREQ(column.GetDataType() != nullptr ? column.GetDataType()->GetTypeName() : "(none)", c.typeName);
    EXPECT_EQ(column.GetIntervalMax(), c.max);
    EXPECT_EQ(column.GetIntervalMin(), c.min);
  }
  // Each serial joins the type list; the new-type list holds one.
  EXPECT_EQ(added.GetCount(), 1);
}

}  // namespace
