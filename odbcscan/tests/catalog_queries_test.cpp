// The catalogue texts of the system-table ways, compared whole, one table
// of cases per DBMS.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "odbcscan/odbc_workbook_import.h"

namespace KORVANE_FILE_NAMESPACE {

// One request as the import wizard fills it.
struct Request {
  using Tables = std::vector<std::pair<const char*, const char*>>;  // owner, name
  // Each argument has a default, so `{}` in a case asks for tables and views of no particular
  // owner with system objects included, and a case spells out values only up to the last one it
  // changes. The constructor is not explicit, which lets the nested braces of a Case row turn into
  // a Request by position.
  Request(long items_ = IMP_TABLES | IMP_VIEWS, const char* owner_ = "", bool system_ = true,
          std::vector<const char*> owners_ = {}, Tables tables_ = {})
      : items(items_), owner(owner_), system(system_), owners(std::move(owners_)), tables(std::move(tables_)) {}
  // A mask of IMP_ bits. The name bits are separate from the object bits: IMP_TABLES alone makes
  // the name builder answer false.
  long items;
  // Empty means no owner filter. The pointer is kept, not a copy of the text, so it must outlive
  // the Request; the cases pass string literals.
  const char* owner;
  // False adds a condition that shuts system objects out; true together with an owner usually
  // widens the owner condition, as in `T.OWNER='joe'  OR T.TABID < 100`.
  bool system;
  // Owners chosen whole, apart from the single owner above. Calvera column texts join them by OR
  // with the chosen tables.
  std::vector<const char*> owners;
  // An empty owner in a pair matches the table by name alone: {"", "u"} becomes `(T.name='u')`.
  Tables tables;
};

// Brings the importer to exactly the state the request describes. Owners and tables are added in
// the order given, and the expected texts rely on that order, since their OR terms follow it.
void Fill(KcODBCWorkbookImport& importer, const Request& request) {
  importer.Reset();
  importer.SetImportItems(request.items);
  importer.SetOwnerForImport(request.owner);
  importer.IncludeSystemObjects(request.system);
  for (const char* owner : request.owners) importer.AddOwnerToImport(CString(owner));
  for (const auto& [owner, name] : request.tables) importer.AddTableToImport(CString(owner), CString(name));
}

using Builder = std::function<bool(KcODBCWorkbookImport&, CString&)>;

// An aggregate, so the braces of a row fill the members in the order declared here; moving a
// member means reordering every table of cases below.
struct Case {
  const char* what;
  Request request;
  // A std::function lets the factories below and the lambdas written inside a row share one
  // column.
  Builder build;
  std::string expected;  // empty: the builder answers false
};

// Runs each case on a workbook and importer of its own, so no setting leaks from one row into the
// next. The checks are EXPECT, not ASSERT: a failing row is reported under its label and the rows
// after it still run.
void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Declared before the importer, which is given its address, and therefore destroyed after it.
    KcWorkbook workbook;
    KcODBCWorkbookImport importer(nullptr, &workbook);
    Fill(importer, c.request);
    // A marker rather than an empty string, because a refusing builder must leave its output
    // untouched, and an empty start could not tell untouched from cleared.
    CString sql = "unchanged";
    const bool built = c.build(importer, sql);
    if (c.expected.empty()) {
      EXPECT_FALSE(built) << c.what;
      EXPECT_STREQ(sql, "unchanged") << c.what;
    } else {
      EXPECT_TRUE(built) << c.what;
      // Wrapped in std::string so that the contents are compared; two char pointers under
      // EXPECT_EQ would compare addresses.
      EXPECT_EQ(std::string(sql.GetString()), c.expected) << c.what;
    }
  }
}

// The number is captured by value because the lambda outlives this call; a reference to the
// parameter would dangle by the time Check runs it.
Builder Columns(int dbms) {
  return [dbms](KcODBCWorkbookImport& i, CString& sql) { return i.BuildTableColumnQuery(sql, dbms); };
}
Builder Names(int dbms) {
  return [dbms](KcODBCWorkbookImport& i, CString& sql) { return i.BuildTableViewNameQuery(sql, dbms); };
}
Builder Synonyms(int dbms) {
  return [dbms](KcODBCWorkbookImport& i, CString& sql) { return i.BuildSynonymNameQuery(sql, dbms); };
}
Builder PrimaryKeys(int dbms) {
  return [dbms](KcODBCWorkbookImport& i, CString& sql) { return i.BuildPrimaryKeyQuery(sql, dbms); };
}
Builder ForeignKeys(int dbms) {
  return [dbms](KcODBCWorkbookImport& i, CString& sql) { return i.BuildForeignKeyQuery(sql, dbms); };
}

// The part shared by the Calvera column cases, up to and including the join. It is a std::string
// so that `+` with a literal works. The cases append conditions that start with " AND", as the
// WHERE is already here.
const std::string kCalveraColumns =
    "SELECT T.OWNER, T.TABNAME, T.TABTYPE,C.COLNAME, C.COLTYPE, C.COLLENGTH, C.COLMIN, C.COLMAX, C.COLNO FROM "
    "CALVERA.SYSTABLES T, CALVERA.SYSCOLUMNS C WHERE T.TABID=C.TABID";
const std::string kCalveraColumnsEnd = " ORDER BY T.OWNER,T.TABNAME,C.COLNO";

// Calvera tells system tables by number: TABID below 100 is system. For columns, the owner
// "calvera" with system objects needs only its own name, while "joe" gets `OR T.TABID < 100`
// added. Chosen owners or tables replace the other filters: the row with "a", "b" and x.t loses
// both the type condition and "joe", and the row with it's loses "o'brien" and the system
// exclusion. A quote inside a name is doubled, so it's is written 'it''s'.
TEST(CatalogQueriesTest, Calvera) {
  // The name query looks at these bits and not at IMP_TABLES or IMP_VIEWS; the "no name bits" row
  // pins that down.
  const long names = IMP_TABLE_NAMES | IMP_VIEW_NAMES;
  Check({
      {"plain", {}, Columns(CALVERA),
       kCalveraColumns + " AND (T.TABTYPE = 'T' OR T.TABTYPE = 'V')" + kCalveraColumnsEnd},
      {"tables only, no system", {IMP_TABLES, "", false}, Columns(CALVERA),
       kCalveraColumns + " AND T.TABTYPE = 'T' AND T.TABID >= 100" + kCalveraColumnsEnd},
      {"the system owner", {IMP_TABLES | IMP_VIEWS, "calvera", true}, Columns(CALVERA),
       kCalveraColumns + " AND (T.TABTYPE = 'T' OR T.TABTYPE = 'V') AND T.OWNER='calvera'" + kCalveraColumnsEnd},
      {"another owner", {IMP_VIEWS, "joe", true}, Columns(CALVERA),
       kCalveraColumns + " AND T.TABTYPE = 'V' AND (T.OWNER='joe'  OR T.TABID < 100)" + kCalveraColumnsEnd},
      {"chosen owners and a table", {IMP_TABLES, "joe", true, {"a", "b"}, {{"x", "t"}}}, Columns(CALVERA),
       kCalveraColumns + " AND (T.OWNER='a' OR T.OWNER='b' OR (T.OWNER='x' AND T.TABNAME='t'))" + kCalveraColumnsEnd},
      {"quotes doubled", {IMP_TABLES, "o'brien", false, {}, {{"", "it's"}}}, Columns(CALVERA),
       kCalveraColumns + " AND ((T.TABNAME='it''s'))" + kCalveraColumnsEnd},
      {"names", {names, "calvera", true}, Names(CALVERA),
       "SELECT DISTINCT T.OWNER, T.TABNAME, T.TABTYPE FROM CALVERA.SYSTABLES T WHERE (T.TABTYPE = 'T' OR T.TABTYPE = "
       "'V') AND T.OWNER ='calvera' AND T.TABID < 100 ORDER BY T.OWNER,T.TABNAME"},
      {"view names of an owner", {IMP_VIEW_NAMES, "a'b", false}, Names(CALVERA),
       "SELECT DISTINCT T.OWNER, T.TABNAME, T.TABTYPE FROM CALVERA.SYSTABLES T WHERE T.TABTYPE = 'V' AND T.OWNER "
       "='a''b' AND T.TABID >= 100 ORDER BY T.OWNER,T.TABNAME"},
      {"no name bits", {IMP_TABLES}, Names(CALVERA), ""},
      {"synonyms", {IMP_SYNONYM_NAMES, "joe", false}, Synonyms(CALVERA),
       "SELECT DISTINCT S.TABID, S.BTABID, S.SERVERNAME, S.DBNAME, S.OWNER, S.TABNAME, T.TABNAME, T.OWNER FROM "
       "CALVERA.SYSSYNTABLE S, CALVERA.SYSTABLES T WHERE S.TABID=T.TABID AND (T.OWNER ='joe' OR S.OWNER ='joe') AND "
       "S.TABID >= 100"},
      {"no keys here", {}, PrimaryKeys(CALVERA), ""},
      {"no foreign keys here", {}, ForeignKeys(CALVERA), ""},
      {"no owner text", {}, [](KcODBCWorkbookImport& i, CString& sql) { return i.BuildOwnerNameQuery(sql, CALVERA); },
       ""},
  });
}

// A text read as a C string would end at an embedded NUL, cutting the query in the middle of a
// literal, so the builders must refuse such names instead of writing them.
TEST(CatalogQueriesTest, NamesHoldingNulGetNoText) {
  KcWorkbook workbook;
  KcODBCWorkbookImport importer(nullptr, &workbook);
  // The name bits are set too, so that the name builder cannot refuse merely for lack of them.
  importer.SetImportItems(IMP_TABLES | IMP_TABLE_NAMES | IMP_SYNONYM_NAMES);
  // The explicit length 3 keeps the NUL and the x behind it. Without it the literal would be read
  // as plain "t", an acceptable name.
  importer.AddTableToImport(CString("o"), CString("t\0x", 3));
  CString sql = "unchanged";
  for (int dbms : {CALVERA, MS_SQL, ORACLE, AMBRA, ROOKWELL}) {
    EXPECT_FALSE(importer.BuildTableColumnQuery(sql, dbms)) << dbms;
    EXPECT_FALSE(importer.BuildPrimaryKeyQuery(sql, dbms)) << dbms;
    EXPECT_FALSE(importer.BuildTableViewNameQuery(sql, dbms)) << dbms;
  }
  // The same string went through all fifteen calls, so this one check shows that none of them
  // wrote to it.
  EXPECT_STREQ(sql, "unchanged");
  importer.Reset();
  // The owner of the request is held to the same rule as a chosen table, here through the SQL
  // Server foreign key builder.
  importer.SetOwnerForImport(CString("a\0b", 3));
  EXPECT_FALSE(importer.BuildForeignKeyQuerySQLServer(sql));
}

// Local synonyms are gathered from the importer's list into one text, selected by base table id. A
// remote synonym is passed in by itself and gets a text of its own, addressed to the other
// database.
TEST(CatalogQueriesTest, CalveraSynonymColumns) {
  KcWorkbook workbook;
  KcODBCWorkbookImport importer(nullptr, &workbook);
  // The zero sits in the middle on purpose of the check: it must add no term and leave no stray
  // OR, so 5, 0, 7 gives `( S.BTABID=5 OR S.BTABID=7)`.
  for (int id : {5, 0, 7}) {
    KcTableInfo synonym;
    synonym.SetName("s" + CString(std::to_string(id).c_str()));
    synonym.SetType(TT_SYNONYM);
    synonym.SetBaseTableId(id);
    importer.AddSynonymToImport(synonym);
  }
  CString sql;
  // ASSERT, since comparing the text makes no sense once the builder has refused.
  ASSERT_TRUE(importer.BuildLocalSynonymQuery(sql, CALVERA));
  EXPECT_STREQ(sql,
               "SELECT DISTINCT S.TABID, S.BTABID, T.TABNAME, T.OWNER, C.COLNAME, C.COLTYPE, C.COLLENGTH, C.COLMIN, "
               "C.COLMAX, C.COLNO FROM CALVERA.SYSSYNTABLE S, CALVERA.SYSTABLES T, CALVERA.SYSCOLUMNS C WHERE "
               "S.TABID=T.TABID AND C.TABID=S.BTABID AND ( S.BTABID=5 OR S.BTABID=7) ORDER BY T.OWNER, T.TABNAME, "
               "C.COLNAME");

  // Database and server go bare into the prefix `stores@srv:calvera.`, whereas owner and name
  // become literals with quotes doubled, o'k turning into 'o''k'.
  KcTableInfo remote;
  remote.SetType(TT_SYNONYM);
  remote.SetBaseServerName("srv");
  remote.SetBaseDBName("stores");
  remote.SetBaseOwner("o'k");
  remote.SetBaseName("items");
  ASSERT_TRUE(importer.BuildRemoteSynonymQuery(sql, CALVERA, &remote, true));
  EXPECT_STREQ(sql,
               "SELECT DISTINCT C.COLNAME,  C.COLTYPE, C.COLLENGTH, C.COLMIN, C.COLMAX, C.EXTENDED_ID, C.COLNO FROM "
               "stores@srv:calvera.SYSTABLES T, stores@srv:calvera.SYSCOLUMNS C WHERE T.TABID=C.TABID AND "
               "T.OWNER='o''k' AND T.TABNAME='items'");
  // A database name is no literal: one that is not a plain name gets no text.
  remote.SetBaseDBName("x; drop");
  EXPECT_FALSE(importer.BuildRemoteSynonymQuery(sql, CALVERA, &remote, false));
  // An empty database name is refused as well; the prefix would have nothing before the @.
  remote.SetBaseDBName("");
  EXPECT_FALSE(importer.BuildRemoteSynonymQuery(sql, CALVERA, &remote, false));
}

const std::string kSqlServerColumns =
    "SELECT U.name, T.name, T.xtype, C.name, S.name, C.length, C.scale, C.isnullable, C.prec, C.xusertype, C.colid, "
    "T.Id FROM sysobjects T, sysusers U, syscolumns C, systypes S WHERE T.uid=U.uid AND T.Id=C.id AND "
    "C.xusertype=S.xusertype";
// The second copy of syscolumns, C2, serves as a counter: its colid, limited by keycnt, is the
// position handed to index_col, which answers the name of the key column there. For a key of two
// columns, positions 1 and 2 are tried and C.name must equal one of the answers.
const std::string kSqlServerKeys =
    "SELECT U.name, T.name, C.colid, C.name FROM sysobjects T, sysusers U, syscolumns C, syscolumns C2, sysindexes I "
    "WHERE T.uid=U.uid AND T.Id=C.id AND T.Id=I.id AND (I.status & 0x800) = 0x800 AND C.name = index_col(T.name, "
    "I.indid, C2.colid) AND C2.colid <= I.keycnt AND C2.id = T.Id";

// System objects are told by uid 0 here. Asking for tables with system objects also admits xtype
// 'S', and an owner is widened by `OR T.uid = 0`. Sybase shares the SQL Server column text. Chosen
// tables again replace the type and uid conditions. The foreign key builder takes no DBMS number,
// so its row calls it through a lambda.
TEST(CatalogQueriesTest, SqlServerAndSybase) {
  Check({
      {"owner with system objects", {IMP_TABLES | IMP_VIEWS, "dbo", true}, Columns(MS_SQL),
       kSqlServerColumns + " AND (T.xtype='U' OR T.xtype='S' OR T.xtype='V') AND (U.name='dbo' OR T.uid = 0) ORDER BY "
                           "U.name, T.name, C.name"},
      {"Sybase alike", {IMP_TABLES, "", false}, Columns(SYBASE_SQL),
       kSqlServerColumns + " AND T.xtype='U' AND T.uid <> 0 ORDER BY U.name, T.name, C.name"},
      {"chosen tables", {IMP_TABLES, "", false, {}, {{"dbo", "t"}, {"", "u"}}}, Columns(MS_SQL),
       kSqlServerColumns + " AND ((U.name='dbo' AND T.name='t') OR (T.name='u')) ORDER BY U.name, T.name, C.name"},
      {"view names", {IMP_VIEW_NAMES, "", false}, Names(MS_SQL),
       "SELECT DISTINCT U.name, T.name, T.xtype FROM sysobjects T, sysusers U WHERE T.uid=U.uid AND T.xtype='V' AND "
       "T.uid <> 0 AND T.uid <> 0 ORDER BY U.name, T.name"},
      {"keys", {IMP_VIEWS, "", true}, PrimaryKeys(MS_SQL), kSqlServerKeys + " AND T.xtype='V' ORDER BY 1, 2, 3"},
      {"no synonyms", {IMP_SYNONYM_NAMES}, Synonyms(MS_SQL), ""},
      {"foreign keys of chosen tables", {IMP_TABLES, "", true, {}, {{"dbo", "t"}}},
       [](KcODBCWorkbookImport& i, CString& sql) { return i.BuildForeignKeyQuerySQLServer(sql); },
       "SELECT R.fkeyid, R.rkeyid, R.keycnt, R.fkey1, R.fkey2, R.fkey3, R.fkey4, R.fkey5, R.fkey6, R.fkey7, R.fkey8, "
       "R.fkey9, R.fkey10, R.fkey11, R.fkey12, R.fkey13, R.fkey14, R.fkey15, R.fkey16, R.rkey1, R.rkey2, R.rkey3, "
       "R.rkey4, R.rkey5, R.rkey6, R.rkey7, R.rkey8, R.rkey9, R.rkey10, R.rkey11, R.rkey12, R.rkey13, R.rkey14, "
       "R.rkey15, R.rkey16 FROM sysreferences R, sysobjects T, sysusers U WHERE T.uid=U.uid AND T.Id=R.fkeyid AND "
       "(( U.name='dbo' AND T.name='t')) ORDER BY 1"},
  });
}

// ALL_TABLES lists tables only, so the type column is supplied as the literal 'TABLE'. The test of
// runs below uses this prefix too.
const std::string kOracleTableColumns =
    "SELECT DISTINCT T.OWNER,T.TABLE_NAME,'TABLE',C.COLUMN_NAME,C.DATA_TYPE,C.DATA_LENGTH,C.DATA_SCALE,C.NULLABLE,"
    "C.DATA_PRECISION FROM ALL_TABLES T, ALL_TAB_COLUMNS C WHERE T.OWNER=C.OWNER AND T.TABLE_NAME=C.TABLE_NAME";

// System objects are those owned by SYS or SYSTEM. An owner given as "sys" or "system" is
// recognised despite the lower case, but is written as given. Chosen owners add no condition to
// the column text, yet they do remove the SYS and SYSTEM exclusion. In the key text chosen tables
// are joined by AND to the owner instead of replacing it. The foreign key text is a UNION of
// referencing and referenced columns; the filter stands in both halves, and the sort goes by
// column position.
TEST(CatalogQueriesTest, Oracle) {
  // Which bits are set decides the view that is read: both give ALL_CATALOG, view names alone
  // ALL_VIEWS, table names alone ALL_TABLES.
  const long names = IMP_TABLE_NAMES | IMP_VIEW_NAMES;
  Check({
      {"tables of ordinary owners", {IMP_TABLES, "", false}, Columns(ORACLE),
       kOracleTableColumns + " AND T.OWNER !='SYS' AND T.OWNER != 'SYSTEM' ORDER BY T.OWNER,T.TABLE_NAME,C.COLUMN_NAME"},
      {"chosen owners do not restrict", {IMP_TABLES, "", false, {"SCOTT"}}, Columns(ORACLE),
       kOracleTableColumns + " ORDER BY T.OWNER,T.TABLE_NAME,C.COLUMN_NAME"},
      {"chosen tables", {IMP_TABLES, "", false, {}, {{"SCOTT", "EMP"}, {"", "DEPT"}}}, Columns(ORACLE),
       kOracleTableColumns + " AND ((T.OWNER='SCOTT' AND T.TABLE_NAME='EMP') OR (T.TABLE_NAME='DEPT')) ORDER BY "
                             "T.OWNER,T.TABLE_NAME,C.COLUMN_NAME"},
      {"owner system", {names, "system", true}, Names(ORACLE),
       "SELECT DISTINCT T.OWNER, T.TABLE_NAME, T.TABLE_TYPE FROM ALL_CATALOG T WHERE (T.TABLE_TYPE = 'TABLE' OR "
       "T.TABLE_TYPE = 'VIEW') AND  (T.OWNER='system' OR T.OWNER != 'SYS') ORDER BY T.OWNER,T.TABLE_NAME"},
      {"owner sys", {IMP_VIEW_NAMES, "sys", true}, Names(ORACLE),
       "SELECT DISTINCT T.OWNER, T.VIEW_NAME, 'VIEW' FROM ALL_VIEWS T WHERE  (T.OWNER='sys' OR T.OWNER = 'SYSTEM') "
       "ORDER BY T.OWNER,T.VIEW_NAME"},
      {"table names", {IMP_TABLE_NAMES, "", false}, Names(ORACLE),
       "SELECT DISTINCT T.OWNER, T.TABLE_NAME, 'TABLE' FROM ALL_TABLES T WHERE  T.OWNER !='SYS' AND T.OWNER != "
       "'SYSTEM' ORDER BY T.OWNER,T.TABLE_NAME"},
      {"synonyms", {IMP_SYNONYM_NAMES, "SCOTT", true}, Synonyms(ORACLE),
       "SELECT DISTINCT T.OWNER, T.SYNONYM_NAME, T.TABLE_OWNER, T.TABLE_NAME, T.DB_LINK FROM ALL_SYNONYMS T WHERE "
       "(T.OWNER='SCOTT' OR T.OWNER = 'SYS' OR T.OWNER = 'SYSTEM')"},
      {"keys", {IMP_TABLES, "SCOTT", false, {}, {{"", "EMP"}}}, PrimaryKeys(ORACLE),
       "SELECT T.OWNER,P.TABLE_NAME,P.POSITION,P.COLUMN_NAME FROM ALL_CATALOG T, ALL_CONSTRAINTS C, ALL_CONS_COLUMNS P "
       "WHERE T.OWNER=C.OWNER AND C.OWNER=P.OWNER AND T.TABLE_NAME=C.TABLE_NAME AND C.TABLE_NAME=P.TABLE_NAME AND "
       "C.CONSTRAINT_TYPE = 'P' AND C.CONSTRAINT_NAME=P.CONSTRAINT_NAME AND (T.OWNER='SCOTT') AND "
       "((T.TABLE_NAME='EMP')) ORDER BY T.OWNER,P.TABLE_NAME,P.POSITION"},
      {"foreign keys", {IMP_TABLES, "", false}, ForeignKeys(ORACLE),
       "SELECT T.OWNER, L.TABLE_NAME, L.COLUMN_NAME, L.POSITION FROM ALL_TABLES T, ALL_CONSTRAINTS F, ALL_CONS_COLUMNS L "
       "WHERE T.OWNER=F.OWNER AND T.TABLE_NAME=F.TABLE_NAME AND F.CONSTRAINT_TYPE = 'R' AND "
       "F.CONSTRAINT_NAME=L.CONSTRAINT_NAME AND T.OWNER !='SYS' AND T.OWNER != 'SYSTEM' UNION SELECT F.R_OWNER, "
       "L.TABLE_NAME, L.COLUMN_NAME, L.POSITION FROM ALL_TABLES T, ALL_CONSTRAINTS F, ALL_CONS_COLUMNS L WHERE "
       "T.OWNER=F.OWNER AND T.TABLE_NAME=F.TABLE_NAME AND F.CONSTRAINT_TYPE = 'R' AND "
       "F.R_CONSTRAINT_NAME=L.CONSTRAINT_NAME AND T.OWNER !='SYS' AND T.OWNER != 'SYSTEM' ORDER BY 1,2,4"},
  });
}

// Long selections are split over several texts, and each must be a complete query: prefix, its own
// run of names, closing brackets and ORDER BY.
TEST(CatalogQueriesTest, OracleRunsOfChosenTablesAndSynonyms) {
  KcWorkbook workbook;
  KcODBCWorkbookImport importer(nullptr, &workbook);
  importer.SetImportItems(IMP_TABLES);
  // A run holds 200 tables, so 450 give T0 to T199, T200 to T399 and a partly filled T400 to T449.
  for (int index = 0; index < 450; ++index)
    importer.AddTableToImport(CString("O"), CString(("T" + std::to_string(index)).c_str()));
  CStringList columns;
  ASSERT_TRUE(importer.BuildTableColumnQueries(ORACLE, columns));
  // ASSERT guards the GetHead and GetTail calls below, which need a list that is not empty.
  ASSERT_EQ(columns.GetCount(), 3);
  CStringList keys;
  ASSERT_TRUE(importer.BuildForeignKeyQueries(ORACLE, keys));
  ASSERT_EQ(keys.GetCount(), 3);
  const std::string last = columns.GetTail().GetString();
  // rfind with position 0 can match only at the start, so this asks whether the last text begins
  // with the prefix followed directly by T400.
  EXPECT_EQ(last.rfind(kOracleTableColumns + " AND ((T.OWNER='O' AND T.TABLE_NAME='T400') OR ", 0), 0u) << last;
  // The last name must be followed by the closing brackets at once, with no OR left hanging.
  EXPECT_NE(last.find("(T.OWNER='O' AND T.TABLE_NAME='T449')) ORDER BY"), std::string::npos);
  // T399 ends the run before; finding it here would mean that runs overlap.
  EXPECT_EQ(last.find("'T399'"), std::string::npos);
  const std::string first = columns.GetHead().GetString();
  EXPECT_NE(first.find("'T199')) ORDER BY"), std::string::npos);
  // The run has to close the first half of the UNION before the second SELECT begins.
  EXPECT_NE(std::string(keys.GetHead().GetString()).find("'T199')) UNION SELECT F.R_OWNER"), std::string::npos);

  importer.Reset();
  // Synonyms are split into runs of 300, so 301 is the smallest count that needs a second text.
  for (int index = 0; index < 301; ++index) {
    KcTableInfo synonym;
    synonym.SetName(("S" + std::to_string(index)).c_str());
    synonym.SetType(TT_SYNONYM);
    // A base database name marks this one as remote. The search for it at the end includes the
    // quotes, so that S50 to S59 do not match.
    if (index == 5) synonym.SetBaseDBName("remote_link");
    importer.AddSynonymToImport(synonym);
  }
  CStringList synonyms;
  ASSERT_TRUE(importer.BuildLocalSynonymQueries(ORACLE, synonyms));
  // The remote synonym is left out but still takes up its place in the run: the first text covers
  // S0 to S299 with 299 names, and S300 starts the second. Were only local ones counted, all 300
  // would fit into one text.
  ASSERT_EQ(synonyms.GetCount(), 2);
  EXPECT_EQ(std::string(synonyms.GetTail().GetString()),
            "SELECT DISTINCT S.OWNER, S.SYNONYM_NAME, S.TABLE_NAME, S.TABLE_OWNER, S.DB_LINK, C.COLUMN_NAME,C.DATA_TYPE, "
            "C.DATA_LENGTH,C.DATA_SCALE,C.NULLABLE,C.DATA_PRECISION, T.OWNER, T.TABLE_NAME FROM ALL_SYNONYMS S, "
            "ALL_CATALOG T, ALL_TAB_COLUMNS C WHERE S.TABLE_OWNER=T.OWNER AND S.TABLE_NAME=T.TABLE_NAME AND "
            "T.OWNER=C.OWNER AND T.TABLE_NAME=C.TABLE_NAME AND ((S.SYNONYM_NAME='S300')) ORDER BY S.OWNER, "
            "S.SYNONYM_NAME");
  // The synonym over a database link is not local.
  EXPECT_EQ(std::string(synonyms.GetHead().GetString()).find("'S5'"), std::string::npos);
}

// Ambra's system schemas are SYSALTURA and SYSCAT, and naming one while including system objects
// brings in the other. Its foreign key text has no join, so the first condition must open the
// WHERE itself, be it the owner or the chosen tables. Rookwell tells system objects by type
// 'SYSTEM' or a NULL creator. Its foreign key column text matches table names alone: neither
// "ignored" nor the owner "x" appears in it. GENERIC columns and SQLITE keys have no catalogue
// text, so those builders answer false.
TEST(CatalogQueriesTest, AmbraAndRookwell) {
  Check({
      {"Ambra columns of a schema", {IMP_TABLES | IMP_VIEWS, "SYSALTURA", true}, Columns(AMBRA),
       "SELECT T.TABSCHEMA, T.TABNAME, T.TYPE, C.COLNAME, C.TYPENAME, C.LENGTH, C.SCALE, C.NULLS, D.METATYPE, "
       "D.TYPEID, D.SOURCENAME, D.SOURCETYPEID FROM SYSCAT.TABLES T, SYSCAT.COLUMNS C, SYSCAT.DATATYPES D WHERE "
       "T.TABSCHEMA=C.TABSCHEMA AND T.TABNAME=C.TABNAME AND C.TYPENAME=D.TYPENAME AND (T.TYPE = 'T' OR T.TYPE = 'V') "
       "AND (T.TABSCHEMA='SYSALTURA' OR T.TABSCHEMA = 'SYSCAT') ORDER BY T.TABSCHEMA,T.TABNAME,C.COLNAME"},
      {"Ambra foreign keys of a chosen table", {IMP_TABLES, "SYSCAT", true, {}, {{"a", "t"}}}, ForeignKeys(AMBRA),
       "SELECT T.TABSCHEMA, T.TABNAME, T.COLCOUNT, T.REFTABSCHEMA, T.REFTABNAME, T.FK_COLNAMES, T.PK_COLNAMES FROM "
       "SYSCAT.REFERENCES T WHERE (T.TABSCHEMA='SYSCAT' OR T.TABSCHEMA != 'SYSALTURA') AND ((T.TABSCHEMA='a' AND "
       "T.TABNAME='t')) ORDER BY 1,2"},
      {"Ambra foreign keys without a WHERE", {IMP_TABLES, "", true, {}, {{"a", "t"}}}, ForeignKeys(AMBRA),
       "SELECT T.TABSCHEMA, T.TABNAME, T.COLCOUNT, T.REFTABSCHEMA, T.REFTABNAME, T.FK_COLNAMES, T.PK_COLNAMES FROM "
       "SYSCAT.REFERENCES T WHERE ((T.TABSCHEMA='a' AND T.TABNAME='t')) ORDER BY 1,2"},
      {"Ambra keys", {IMP_TABLES, "", false}, PrimaryKeys(AMBRA),
       "SELECT T.TABSCHEMA, T.TABNAME, C.KEYSEQ, C.COLNAME FROM SYSCAT.TABLES T, SYSCAT.COLUMNS C WHERE "
       "T.TABSCHEMA=C.TABSCHEMA AND T.TABNAME=C.TABNAME AND C.KEYSEQ IS NOT NULL AND T.TABSCHEMA !='SYSALTURA' AND "
       "T.TABSCHEMA != 'SYSCAT' ORDER BY T.TABSCHEMA,T.TABNAME,C.KEYSEQ"},
      {"Ambra has no synonyms", {IMP_SYNONYM_NAMES}, Synonyms(AMBRA), ""},
      {"Rookwell table names", {IMP_TABLE_NAMES, "", true}, Names(ROOKWELL),
       "SELECT DISTINCT T.CREATOR, T.NAME, T.TYPE FROM RKW_TABLES T WHERE (T.TYPE = 'TABLE' OR T.TYPE = 'SYSTEM') "
       "ORDER BY T.CREATOR,T.NAME"},
      {"Rookwell columns of an owner", {IMP_VIEWS, "ann", false}, Columns(ROOKWELL),
       "SELECT T.CREATOR, T.NAME, T.TYPE, C.NAME, C.TYPE, C.LENGTH, C.SCALE, C.NULLS, C.PRECISION FROM RKW_TABLES T, "
       "RKW_COLUMNS C WHERE T.ID=C.TID AND T.TYPE = 'VIEW' AND (T.CREATOR='ann') ORDER BY T.CREATOR,T.NAME,C.NAME"},
      {"Rookwell keys", {IMP_TABLES, "ann", true}, PrimaryKeys(ROOKWELL),
       "SELECT T.CREATOR, T.NAME, C.PKSEQ, C.NAME FROM RKW_TABLES T, RKW_COLUMNS C WHERE T.ID=C.TID AND C.PKSEQ <> 0 "
       "AND (T.CREATOR='ann' OR T.CREATOR IS NULL OR T.TYPE = 'SYSTEM') ORDER BY T.CREATOR,T.NAME,C.PKSEQ"},
      {"Rookwell synonyms", {IMP_SYNONYM_NAMES, "", false}, Synonyms(ROOKWELL),
       "SELECT DISTINCT T.CREATOR, T.NAME, T.TNAME FROM RKW_SYNONYMS T WHERE T.CREATOR IS NOT NULL"},
      {"Rookwell foreign-key columns", {IMP_TABLES, "", true, {"ignored"}, {{"", "t1"}, {"x", "t2"}}},
       [](KcODBCWorkbookImport& i, CString& sql) { return i.BuildForeignKeyQueryRookwell1(sql); },
       "SELECT L.CONSTRAINT_NAME, L.TNAME, L.CNAME, L.COLSEQ FROM RKW_RELATIONSHIPS F, RKW_CONSTRAINTS C, "
       "RKW_CONSTRAINTCOLUMNS L WHERE C.TYPE='FOREIGN KEY' AND F.FKCONSTRAINT=C.NAME AND C.NAME=L.CONSTRAINT_NAME AND "
       "(F.FKTABLE='t1' OR F.FKTABLE='t2') ORDER BY 1,2,4"},
      {"generic has none", {}, Columns(GENERIC), ""},
      {"SQLite has none", {}, PrimaryKeys(SQLITE), ""},
  });
}

}  // namespace
