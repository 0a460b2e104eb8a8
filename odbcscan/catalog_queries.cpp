// The catalogue SELECT texts that the system-table ways run: tables and
// views with their columns, table and view names, synonyms, primary and
// foreign keys, for Calvera, Microsoft SQL Server and Sybase, Oracle, Ambra
// and Rookwell. Each text is a fixed base with filters appended in a fixed
// order from the request: the kinds asked for, the owner to import, whether
// system objects are wanted, and the owners, tables and synonyms chosen.
//
// Every name from the request enters a text as an SQL literal: between
// single quotes, with any quote inside doubled, so a name can never end the
// literal and change the statement. A request holding a name with a NUL
// character (which would cut the text at the driver) gets no text at all.
#include <algorithm>
#include <vector>

#include "odbcscan/catalog_text.h"
#include "odbcscan/odbc_workbook_import.h"

namespace {

// Caps how many chosen tables one Oracle text names. The foreign key text repeats its table
// conditions in both halves of its UNION, so a full run there carries 400 name conditions, not
// 200.
constexpr int kOracleTablesPerText = 200;
constexpr int kOracleSynonymsPerText = 300;

// The joins are inner, so a synonym whose target does not appear in the local ALL_CATALOG and
// ALL_TAB_COLUMNS yields no rows. The text ends inside its WHERE clause, so whatever is appended
// has to start with " AND" or " ORDER BY".
constexpr const char* kOracleLocalSynonymBase =
    "SELECT DISTINCT S.OWNER, S.SYNONYM_NAME, S.TABLE_NAME, S.TABLE_OWNER, S.DB_LINK, C.COLUMN_NAME,C.DATA_TYPE, "
    "C.DATA_LENGTH,C.DATA_SCALE,C.NULLABLE,C.DATA_PRECISION, T.OWNER, T.TABLE_NAME FROM ALL_SYNONYMS S, "
    "ALL_CATALOG T, ALL_TAB_COLUMNS C WHERE S.TABLE_OWNER=T.OWNER AND S.TABLE_NAME=T.TABLE_NAME AND "
    "T.OWNER=C.OWNER AND T.TABLE_NAME=C.TABLE_NAME";

using korvane::odbcscan::HasNul;
using korvane::odbcscan::Lit;

// Oracle's tables-with-columns text by the catalogue view of the kinds asked.
CString OracleColumnBase(const CString& view) {
  // The three variants return the same nine columns in the same order, with the kind in third
  // place: a literal for pure views or pure tables, TABLE_TYPE for the mixed catalogue. Keep them
  // aligned, so that a reader taking columns by position works with each.
  if (view == "ALL_VIEWS")
    return "SELECT DISTINCT T.OWNER,T.VIEW_NAME,'VIEW',C.COLUMN_NAME,C.DATA_TYPE,C.DATA_LENGTH,C.DATA_SCALE,"
           "C.NULLABLE,C.DATA_PRECISION FROM ALL_VIEWS T, ALL_TAB_COLUMNS C WHERE T.OWNER=C.OWNER AND "
           "T.VIEW_NAME=C.TABLE_NAME";
  if (view == "ALL_TABLES")
    return "SELECT DISTINCT T.OWNER,T.TABLE_NAME,'TABLE',C.COLUMN_NAME,C.DATA_TYPE,C.DATA_LENGTH,C.DATA_SCALE,"
           "C.NULLABLE,C.DATA_PRECISION FROM ALL_TABLES T, ALL_TAB_COLUMNS C WHERE T.OWNER=C.OWNER AND "
           "T.TABLE_NAME=C.TABLE_NAME";
  return "SELECT DISTINCT T.OWNER,T.TABLE_NAME,T.TABLE_TYPE,C.COLUMN_NAME,C.DATA_TYPE,C.DATA_LENGTH,C.DATA_SCALE,"
         "C.NULLABLE,C.DATA_PRECISION FROM ALL_CATALOG T, ALL_TAB_COLUMNS C WHERE T.OWNER=C.OWNER AND "
         "T.TABLE_NAME=C.TABLE_NAME";
}

// The order columns have to match the base text chosen for the same view: Oracle accepts an ORDER
// BY on a SELECT DISTINCT only for selected expressions, and the ALL_VIEWS base selects
// T.VIEW_NAME, not T.TABLE_NAME.
CString OracleColumnEnd(const CString& view) {
  return view == "ALL_VIEWS" ? " ORDER BY T.OWNER,T.VIEW_NAME,C.COLUMN_NAME" : " ORDER BY T.OWNER,T.TABLE_NAME,C.COLUMN_NAME";
}

// The first and last positions of each run of chosen entries.
std::vector<std::pair<int, int>> Runs(int nCount, int nPerRun) {
  // Both ends are inclusive and zero-based. With 450 entries and 200 per run the result is 0-199,
  // 200-399 and 400-449; with no entries there are no runs at all. The run size must be positive,
  // or the loop would not advance.
  std::vector<std::pair<int, int>> runs;
  for (int nFirst = 0; nFirst < nCount; nFirst += nPerRun) runs.emplace_back(nFirst, std::min(nFirst + nPerRun, nCount) - 1);
  return runs;
}

}  // namespace

// A chosen owner alone is enough to count here, because AddSpecificOnes turns it into a condition
// that takes in the tables and views of that owner.
bool KcODBCWorkbookImport::AnySpecificTablesOrViews() const {
  return !GetOwnersToImport().IsEmpty() || !GetTablesToImport().IsEmpty();
}

bool KcODBCWorkbookImport::AnySpecificSynonyms() const {
  return !GetOwnersToImport().IsEmpty() || !GetSynonymsToImport().IsEmpty();
}

// The Build methods that produce a text check this before they write to their output, so a refused
// request leaves sql and texts as they were. A new name field that ends up in a text has to be
// added to the checks here.
bool KcODBCWorkbookImport::RequestNamesAreSafe() const {
  if (HasNul(GetOwnerForImport())) return false;
  // GetNext returns the current entry and moves position on, which is why the loop header has no
  // step of its own. It must be called exactly once per pass.
  for (POSITION position = GetOwnersToImport().GetHeadPosition(); position != nullptr;)
    if (HasNul(GetOwnersToImport().GetNext(position)->GetName())) return false;
  for (const KcTableInfoList* pList : {&GetTablesToImport(), &GetSynonymsToImport()}) {
    for (POSITION position = pList->GetHeadPosition(); position != nullptr;) {
      const KcTableInfo* pInfo = pList->GetNext(position);
      // Taking the addresses relies on these getters returning references; a getter changed to
      // return by value would no longer compile here. The base names are covered as well as the
      // synonym's own, since the remote synonym text uses them.
      for (const CString* pText : {&pInfo->GetName(), &pInfo->GetOwner(), &pInfo->GetBaseServerName(),
                                   &pInfo->GetBaseDBName(), &pInfo->GetBaseOwner(), &pInfo->GetBaseName()})
        if (HasNul(*pText)) return false;
    }
  }
  return true;
}

// Returns a piece that starts with " AND" and refers to the alias T, or an empty string.
// Alternatives stand in parentheses because further conditions follow with AND, which binds
// tighter than OR. When neither tables nor views are asked for, Calvera gets no restriction, while
// the other systems handled here fall through to the views filter.
CString KcODBCWorkbookImport::KindFilter(int nDBMS) const {
  const long lItems = GetImportItems();
  const bool bTables = (lItems & IMP_TABLES) != 0;
  const bool bViews = (lItems & IMP_VIEWS) != 0;
  const bool bSystem = IncludeSystemObjects();
  switch (nDBMS) {
    case CALVERA:
      if (bTables && bViews) return " AND (T.TABTYPE = 'T' OR T.TABTYPE = 'V')";
      if (bTables) return " AND T.TABTYPE = 'T'";
      return bViews ? " AND T.TABTYPE = 'V'" : "";
    case MS_SQL:
    case SYBASE_SQL:
      // System tables have a type of their own, 'S', so wanting system objects widens the filter
      // when tables are asked for. Views have the single type 'V' either way, so that case needs
      // no extra type.
      if (bSystem) {
        if (bTables && bViews) return " AND (T.xtype='U' OR T.xtype='S' OR T.xtype='V')";
        if (bTables) return " AND (T.xtype='U' OR T.xtype='S')";
        return " AND T.xtype='V'";
      }
      if (bTables && bViews) return " AND (T.xtype='U' OR T.xtype='V')";
      if (bTables) return " AND T.xtype='U'";
      // The type does not tell system views from others, so they are kept out by their owner, uid
      // 0. OwnerFilter may add the same condition again, which changes nothing in the result.
      return " AND T.xtype='V' AND T.uid <> 0";
    case AMBRA:
      if (bTables && bViews) return " AND (T.TYPE = 'T' OR T.TYPE = 'V')";
      if (bTables) return " AND T.TYPE = 'T'";
      return " AND T.TYPE = 'V'";
    case ROOKWELL:
      // 'SYSTEM' is a separate type value here, shared by the tables and the views case, so a
      // request for system objects adds it whichever kind is asked for.
      if (bSystem) {
        if (bTables && bViews) return " AND (T.TYPE = 'TABLE' OR T.TYPE = 'VIEW' OR T.TYPE = 'SYSTEM')";
        if (bTables) return " AND (T.TYPE = 'TABLE' OR T.TYPE = 'SYSTEM')";
        return " AND (T.TYPE = 'VIEW' OR T.TYPE = 'SYSTEM')";
      }
      if (bTables && bViews) return " AND (T.TYPE = 'TABLE' OR T.TYPE = 'VIEW')";
      if (bTables) return " AND T.TYPE = 'TABLE'";
      return " AND T.TYPE = 'VIEW'";
    // Oracle has no case of its own: its kinds are selected by the catalogue view that
    // OracleKindView picks, not by a condition on T.
    default:
      return "";
  }
}

// Returns a bare condition without a leading AND or WHERE, since some callers append it to a text
// that already has a WHERE clause and others to one that has none. An empty result means no
// restriction, and the caller must then leave out the keyword as well.
CString KcODBCWorkbookImport::OracleOwnerCondition() const {
  const CString& strOwner = GetOwnerForImport();
  if (!strOwner.IsEmpty()) {
    CString text = "(T.OWNER='" + Lit(strOwner) + "'";
    // The system owners are added with OR inside the parentheses, so they widen the owner test
    // without escaping the conditions around it. For owner SCOTT the result is (T.OWNER='SCOTT' OR
    // T.OWNER = 'SYS' OR T.OWNER = 'SYSTEM'). The comparison ignores case only to choose the extra
    // part; the literal keeps the case given in the request.
    if (IncludeSystemObjects()) {
      if (strOwner.CompareNoCase("SYS") == 0)
        text += " OR T.OWNER = 'SYSTEM'";
      else if (strOwner.CompareNoCase("SYSTEM") == 0)
        text += " OR T.OWNER != 'SYS'";
      else
        text += " OR T.OWNER = 'SYS' OR T.OWNER = 'SYSTEM'";
    }
    return text + ")";
  }
  // This form needs no parentheses, because it consists of AND terms and is itself joined with AND
  // or placed directly after WHERE.
  return IncludeSystemObjects() ? CString() : CString("T.OWNER !='SYS' AND T.OWNER != 'SYSTEM'");
}

// Works as OracleOwnerCondition does, with the schema column and Ambra's two system schemas, and
// follows the same contract: a bare condition, or empty for no restriction.
CString KcODBCWorkbookImport::AmbraOwnerCondition() const {
  const CString& strOwner = GetOwnerForImport();
  if (!strOwner.IsEmpty()) {
    CString text = "(T.TABSCHEMA='" + Lit(strOwner) + "'";
    if (IncludeSystemObjects()) {
      if (strOwner.CompareNoCase("SYSALTURA") == 0)
        text += " OR T.TABSCHEMA = 'SYSCAT'";
      else if (strOwner.CompareNoCase("SYSCAT") == 0)
        text += " OR T.TABSCHEMA != 'SYSALTURA'";
      else
        text += " OR T.TABSCHEMA = 'SYSALTURA' OR T.TABSCHEMA = 'SYSCAT'";
    }
    return text + ")";
  }
  return IncludeSystemObjects() ? CString() : CString("T.TABSCHEMA !='SYSALTURA' AND T.TABSCHEMA != 'SYSCAT'");
}

// Here a system object is recognised by having no creator, so it is included or excluded with a
// NULL test. A plain comparison with an owner name never matches a NULL creator, hence the
// separate OR term.
CString KcODBCWorkbookImport::RookwellOwnerCondition() const {
  const CString& strOwner = GetOwnerForImport();
  if (!strOwner.IsEmpty())
    return "(T.CREATOR='" + Lit(strOwner) + "'" + (IncludeSystemObjects() ? " OR T.CREATOR IS NULL" : "") + ")";
  return IncludeSystemObjects() ? CString() : CString("T.CREATOR IS NOT NULL");
}

// Returns the owner restriction ready to append after an existing WHERE condition: it is either
// empty or starts with " AND".
CString KcODBCWorkbookImport::OwnerFilter(int nDBMS) const {
  const CString& strOwner = GetOwnerForImport();
  const bool bSystem = IncludeSystemObjects();
  // An empty condition has to stay empty; a lone " AND " would break the statement when the ORDER
  // BY or the next filter follows.
  auto prefixed = [](const CString& condition) { return condition.IsEmpty() ? CString() : " AND " + condition; };
  switch (nDBMS) {
    case MS_SQL:
    case SYBASE_SQL:
      // The name test needs the alias U for sysusers, so this filter fits only texts that join
      // that table; the uid tests use T. The parentheses keep the OR for system objects from
      // undoing the join conditions before it.
      if (!strOwner.IsEmpty())
        return " AND (U.name='" + Lit(strOwner) + "'" + (bSystem ? " OR T.uid = 0" : "") + ")";
      return bSystem ? CString() : CString(" AND T.uid <> 0");
    case ORACLE:
      return prefixed(OracleOwnerCondition());
    case AMBRA:
      return prefixed(AmbraOwnerCondition());
    case ROOKWELL:
      return prefixed(RookwellOwnerCondition());
    // Table ids below 100 are treated as system objects. Owner app with system objects wanted
    // gives an OR of that owner and T.TABID < 100; without them it gives the owner and T.TABID >=
    // 100. For owner calvera the id alternative is left out and the owner test alone remains.
    // Unlike the Oracle and Ambra tests, this name comparison is case-sensitive.
    case CALVERA: {
      CString text;
      if (!strOwner.IsEmpty()) {
        if (bSystem && strOwner != "calvera")
          text = " AND (T.OWNER='" + Lit(strOwner) + "'" + "  OR T.TABID < 100)";
        else
          text = " AND T.OWNER='" + Lit(strOwner) + "'";
      }
      if (!bSystem) text += " AND T.TABID >= 100";
      return text;
    }
    default:
      return CString();
  }
}

// Views are the fallback: whenever the tables bit is off, the result is ALL_VIEWS, whether or not
// the views bit is set. The result is also passed on to OracleNameColumn, so the name column
// follows the same choice.
CString KcODBCWorkbookImport::OracleKindView() const {
  const long lItems = GetImportItems();
  if ((lItems & IMP_TABLES) == 0) return "ALL_VIEWS";
  return (lItems & IMP_VIEWS) != 0 ? "ALL_CATALOG" : "ALL_TABLES";
}

namespace {

// The name column of a chosen table in Oracle's texts, by catalogue view.
const char* OracleNameColumn(const char* pszView) {
  // The returned piece already holds the equals sign and the opening quote, so the caller appends
  // the Lit text and a closing quote. A null view is turned into an empty string first and ends at
  // the last return.
  const CString view = pszView != nullptr ? pszView : "";
  if (view == "ALL_CATALOG" || view == "ALL_TABLES") return "T.TABLE_NAME='";
  if (view == "ALL_VIEWS") return "T.VIEW_NAME='";
  return "T.OBJECT_NAME='";
}

}  // namespace

// Appends the chosen owners and tables as one parenthesised OR list and tells whether it added
// anything, which some callers use to decide if the general filters apply instead. With bAndMode
// true, sql must already have a WHERE condition; with false, the list opens the WHERE clause
// itself. The base text must define the aliases used below. Only Oracle looks at pszView.
bool KcODBCWorkbookImport::AddSpecificOnes(CString& sql, int nDBMS, const char* pszView, bool bAndMode) {
  const KcOwnerInfoList& owners = GetOwnersToImport();
  const KcTableInfoList& tables = GetTablesToImport();
  if (owners.IsEmpty() && tables.IsEmpty()) return false;
  // The defaults fit Calvera; the other systems replace only what differs. Ambra keeps the
  // T.TABNAME column and Oracle keeps T.OWNER. Each piece ends with an opening quote, which the
  // loops below close after the literal.
  const char* pszOwnerColumn = "T.OWNER='";
  const char* pszNameColumn = "T.TABNAME='";
  switch (nDBMS) {
    case MS_SQL:
    case SYBASE_SQL:
      pszOwnerColumn = "U.name='";
      pszNameColumn = "T.name='";
      break;
    case ORACLE:
      pszNameColumn = OracleNameColumn(pszView);
      break;
    case AMBRA:
      pszOwnerColumn = "T.TABSCHEMA='";
      break;
    case ROOKWELL:
      pszOwnerColumn = "T.CREATOR='";
      pszNameColumn = "T.NAME='";
      break;
    default:
      break;
  }
  if (bAndMode) sql += " AND (";
  bool bFirst = true;
  // Runs before each term and writes what has to stand in front of it: nothing, the opening WHERE,
  // or OR. Since empty lists were turned away above, it runs at least once, so the closing
  // parenthesis at the end always has its opening one.
  auto open = [&]() {
    if (!bFirst) {
      sql += " OR ";
    } else if (!bAndMode) {
      sql += " WHERE (";
      bAndMode = true;
    }
    bFirst = false;
  };
  for (POSITION position = owners.GetHeadPosition(); position != nullptr;) {
    open();
    sql += CString(pszOwnerColumn) + Lit(owners.GetNext(position)->GetName()) + "'";
  }
  // Owners and tables share one OR list, so a chosen owner brings in everything of that owner
  // besides the tables named. On Oracle, owner HR and table SALES.ORDERS give (T.OWNER='HR' OR
  // (T.OWNER='SALES' AND T.TABLE_NAME='ORDERS')).
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;) {
    const KcTableInfo* pInfo = tables.GetNext(position);
    open();
    sql += "(";
    // The owner is optional; without it, the name matches in whichever schema holds it.
    if (!pInfo->GetOwner().IsEmpty()) sql += CString(pszOwnerColumn) + Lit(pInfo->GetOwner()) + "' AND ";
    sql += CString(pszNameColumn) + Lit(pInfo->GetName()) + "')";
  }
  sql += ")";
  return true;
}

// The Oracle counterpart of AddSpecificOnes for a run of the chosen tables: it takes entries
// nFirst to nLast, both inclusive, and ignores the chosen owners. Negative bounds stand for the
// start and the end of the list, so -1, -1 covers it whole. It writes T.OWNER and an Oracle name
// column, whatever system is passed.
bool KcODBCWorkbookImport::AddSpecificTablesAndViews(CString& sql, int, const char* pszView, int nFirst, int nLast) {
  const KcTableInfoList& tables = GetTablesToImport();
  if (tables.IsEmpty()) return false;
  if (nFirst < 0) nFirst = 0;
  if (nLast < 0) nLast = static_cast<int>(tables.GetCount()) - 1;
  sql += " AND (";
  bool bFirst = true;
  int nIndex = 0;
  // nIndex counts each list entry, including those skipped for their type, because Runs divides
  // the list by its full count. Counting only the matches would shift the borders between runs.
  for (POSITION position = tables.GetHeadPosition(); position != nullptr && nIndex <= nLast; ++nIndex) {
    const KcTableInfo* pInfo = tables.GetNext(position);
    if (nIndex < nFirst || (pInfo->GetType() != TT_TABLE && pInfo->GetType() != TT_VIEW)) continue;
    if (!bFirst) sql += " OR ";
    bFirst = false;
    sql += "(";
    if (!pInfo->GetOwner().IsEmpty()) sql += "T.OWNER='" + Lit(pInfo->GetOwner()) + "' AND ";
    sql += CString(OracleNameColumn(pszView)) + Lit(pInfo->GetName()) + "')";
  }
  sql += ")";
  return true;
}

// The condition is on F, so the text must already have RKW_RELATIONSHIPS under that alias. Tables
// are matched by name alone, without their owner, and by the side that holds the foreign key.
bool KcODBCWorkbookImport::AddSpecificOnesRookwellFK(CString& sql) {
  const KcTableInfoList& tables = GetTablesToImport();
  if (tables.IsEmpty()) return false;
  sql += " AND (";
  bool bFirst = true;
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;) {
    if (!bFirst) sql += " OR ";
    bFirst = false;
    sql += "F.FKTABLE='" + Lit(tables.GetNext(position)->GetName()) + "'";
  }
  sql += ")";
  return true;
}

bool KcODBCWorkbookImport::BuildOwnerNameQuery(CString&, int) { return false; }

// Works from the name bits, which are separate from the IMP_TABLES and IMP_VIEWS bits that
// KindFilter reads; that is why the kind conditions are written out here. The chosen owners and
// tables play no part, only the single owner for import and the system objects setting.
bool KcODBCWorkbookImport::BuildTableViewNameQuery(CString& sql, int nDBMS) {
  const long lItems = GetImportItems();
  const bool bTableNames = (lItems & IMP_TABLE_NAMES) != 0;
  const bool bViewNames = (lItems & IMP_VIEW_NAMES) != 0;
  if ((!bTableNames && !bViewNames) || !RequestNamesAreSafe()) return false;
  const bool bBoth = bTableNames && bViewNames;
  // Because the guard above has turned away requests with neither bit, no table names here means
  // views only. The conditional expressions below depend on this: bViews and bBoth are never true
  // together.
  const bool bViews = !bTableNames;
  const CString& strOwner = GetOwnerForImport();
  const bool bSystem = IncludeSystemObjects();
  switch (nDBMS) {
    case CALVERA:
      sql = "SELECT DISTINCT T.OWNER, T.TABNAME, T.TABTYPE FROM CALVERA.SYSTABLES T WHERE";
      // The base text ends in a bare WHERE, so a kind condition must follow in each case before
      // anything that starts with AND.
      sql += bViews ? " T.TABTYPE = 'V'" : bBoth ? " (T.TABTYPE = 'T' OR T.TABTYPE = 'V')" : " T.TABTYPE = 'T'";
      if (!strOwner.IsEmpty()) sql += " AND T.OWNER ='" + Lit(strOwner) + "'";
      if (!bSystem)
        sql += " AND T.TABID >= 100";
      else if (strOwner == "calvera")
        sql += " AND T.TABID < 100";
      sql += " ORDER BY T.OWNER,T.TABNAME";
      return true;
    case MS_SQL:
    case SYBASE_SQL: {
      sql = "SELECT DISTINCT U.name, T.name, T.xtype FROM sysobjects T, sysusers U WHERE T.uid=U.uid AND";
      CString kind;
      if (bSystem)
        kind = bBoth ? " (T.xtype='U' OR T.xtype='S' OR T.xtype='V')" : bViews ? " T.xtype='V'" : " (T.xtype='U' OR T.xtype='S')";
      else
        kind = bBoth ? " (T.xtype='U' OR T.xtype='V')" : bViews ? " T.xtype='V' AND T.uid <> 0" : " T.xtype='U'";
      sql += kind + OwnerFilter(nDBMS) + " ORDER BY U.name, T.name";
      return true;
    }
    case ORACLE: {
      // Records whether the text already has a WHERE clause. Only the mixed form does, because
      // ALL_CATALOG lists more than tables and views and has to be narrowed by type.
      bool bCatalog = false;
      if (bBoth) {
        sql = "SELECT DISTINCT T.OWNER, T.TABLE_NAME, T.TABLE_TYPE FROM ALL_CATALOG T WHERE (T.TABLE_TYPE = 'TABLE' OR "
              "T.TABLE_TYPE = 'VIEW')";
        bCatalog = true;
      } else if (bViews) {
        sql = "SELECT DISTINCT T.OWNER, T.VIEW_NAME, 'VIEW' FROM ALL_VIEWS T";
      } else {
        sql = "SELECT DISTINCT T.OWNER, T.TABLE_NAME, 'TABLE' FROM ALL_TABLES T";
      }
      const CString condition = OracleOwnerCondition();
      // The owner condition is the first condition for ALL_VIEWS and ALL_TABLES and a further one
      // for ALL_CATALOG, so the joining word has to change with the text.
      if (!condition.IsEmpty()) sql += CString(bCatalog ? " AND " : " WHERE ") + " " + condition;
      sql += bViews ? " ORDER BY T.OWNER,T.VIEW_NAME" : " ORDER BY T.OWNER,T.TABLE_NAME";
      return true;
    }
    case AMBRA:
      sql = "SELECT DISTINCT T.TABSCHEMA, T.TABNAME, T.TYPE FROM SYSCAT.TABLES T WHERE";
      sql += bViews ? " T.TYPE = 'V'" : bBoth ? " (T.TYPE = 'T' OR T.TYPE = 'V')" : " T.TYPE = 'T'";
      sql += OwnerFilter(nDBMS) + " ORDER BY T.TABSCHEMA,T.TABNAME";
      return true;
    case ROOKWELL: {
      sql = "SELECT DISTINCT T.CREATOR, T.NAME, T.TYPE FROM RKW_TABLES T WHERE";
      CString kind;
      if (bSystem)
        kind = bBoth ? " (T.TYPE = 'TABLE' OR T.TYPE = 'VIEW' OR T.TYPE = 'SYSTEM')"
                     : bViews ? " (T.TYPE = 'VIEW' OR T.TYPE = 'SYSTEM')" : " (T.TYPE = 'TABLE' OR T.TYPE = 'SYSTEM')";
      else
        kind = bBoth ? " (T.TYPE = 'TABLE' OR T.TYPE = 'VIEW')" : bViews ? " T.TYPE = 'VIEW'" : " T.TYPE = 'TABLE'";
      sql += kind + OwnerFilter(nDBMS) + " ORDER BY T.CREATOR,T.NAME";
      return true;
    }
    default:
      return false;
  }
}

// Systems without a case here, SQL Server and Sybase among them, return false and get no text.
bool KcODBCWorkbookImport::BuildSynonymNameQuery(CString& sql, int nDBMS) {
  if ((GetImportItems() & IMP_SYNONYM_NAMES) == 0 || !RequestNamesAreSafe()) return false;
  const CString& strOwner = GetOwnerForImport();
  switch (nDBMS) {
    case CALVERA:
      sql = "SELECT DISTINCT S.TABID, S.BTABID, S.SERVERNAME, S.DBNAME, S.OWNER, S.TABNAME, T.TABNAME, T.OWNER FROM "
            "CALVERA.SYSSYNTABLE S, CALVERA.SYSTABLES T WHERE S.TABID=T.TABID";
      // The owner may be the one in the synonym row or the one in the table row, so a match on
      // either side is enough. The parentheses keep the join on TABID in force for both.
      if (!strOwner.IsEmpty()) sql += " AND (T.OWNER ='" + Lit(strOwner) + "' OR S.OWNER ='" + Lit(strOwner) + "')";
      if (!IncludeSystemObjects())
        sql += " AND S.TABID >= 100";
      else if (strOwner == "calvera")
        sql += " AND S.TABID < 100";
      return true;
    case ORACLE: {
      // The synonym view has the alias T, although it holds no tables, so that
      // OracleOwnerCondition can be used as it is. The Rookwell text below does the same for
      // RookwellOwnerCondition.
      sql = "SELECT DISTINCT T.OWNER, T.SYNONYM_NAME, T.TABLE_OWNER, T.TABLE_NAME, T.DB_LINK FROM ALL_SYNONYMS T";
      const CString condition = OracleOwnerCondition();
      if (!condition.IsEmpty()) sql += " WHERE " + condition;
      return true;
    }
    case ROOKWELL: {
      sql = "SELECT DISTINCT T.CREATOR, T.NAME, T.TNAME FROM RKW_SYNONYMS T";
      const CString condition = RookwellOwnerCondition();
      if (!condition.IsEmpty()) sql += " WHERE " + condition;
      return true;
    }
    default:
      return false;
  }
}

// Builds a single text. For Oracle with many chosen tables, BuildTableColumnQueries divides the
// list and does not come through here.
bool KcODBCWorkbookImport::BuildTableColumnQuery(CString& sql, int nDBMS) {
  if (!RequestNamesAreSafe()) return false;
  const long lItems = GetImportItems();
  const bool bViewsOnly = (lItems & IMP_TABLES) == 0;
  const char* pszView = nullptr;
  CString strEnd;
  switch (nDBMS) {
    case CALVERA:
      // With m_bCUS set, EXTENDED_ID is selected before COLNO, which moves COLNO from the ninth to
      // the tenth column. Whoever reads the rows by position needs to know which form was run.
      sql = m_bCUS ? "SELECT T.OWNER, T.TABNAME, T.TABTYPE,C.COLNAME, C.COLTYPE, C.COLLENGTH, C.COLMIN, C.COLMAX, "
                     "C.EXTENDED_ID, C.COLNO FROM CALVERA.SYSTABLES T, CALVERA.SYSCOLUMNS C WHERE T.TABID=C.TABID"
                   : "SELECT T.OWNER, T.TABNAME, T.TABTYPE,C.COLNAME, C.COLTYPE, C.COLLENGTH, C.COLMIN, C.COLMAX, "
                     "C.COLNO FROM CALVERA.SYSTABLES T, CALVERA.SYSCOLUMNS C WHERE T.TABID=C.TABID";
      pszView = "CALVERA.SYSTABLES";
      strEnd = " ORDER BY T.OWNER,T.TABNAME,C.COLNO";
      break;
    case MS_SQL:
    case SYBASE_SQL:
      sql = "SELECT U.name, T.name, T.xtype, C.name, S.name, C.length, C.scale, C.isnullable, C.prec, C.xusertype, "
            "C.colid, T.Id FROM sysobjects T, sysusers U, syscolumns C, systypes S WHERE T.uid=U.uid AND T.Id=C.id AND "
            "C.xusertype=S.xusertype";
      pszView = "dbo.sysobjects";
      strEnd = " ORDER BY U.name, T.name, C.name";
      break;
    // Oracle finishes inside its own case: the base text already reflects the kinds asked for, so
    // neither KindFilter nor the shared ending below applies.
    case ORACLE: {
      const CString view = OracleKindView();
      sql = OracleColumnBase(view);
      if (GetOwnersToImport().IsEmpty() && GetTablesToImport().IsEmpty()) sql += OwnerFilter(nDBMS);
      AddSpecificTablesAndViews(sql, nDBMS, view, -1, -1);
      sql += OracleColumnEnd(view);
      return true;
    }
    case AMBRA:
      sql = "SELECT T.TABSCHEMA, T.TABNAME, T.TYPE, C.COLNAME, C.TYPENAME, C.LENGTH, C.SCALE, C.NULLS, D.METATYPE, "
            "D.TYPEID, D.SOURCENAME, D.SOURCETYPEID FROM SYSCAT.TABLES T, SYSCAT.COLUMNS C, SYSCAT.DATATYPES D WHERE "
            "T.TABSCHEMA=C.TABSCHEMA AND T.TABNAME=C.TABNAME AND C.TYPENAME=D.TYPENAME";
      pszView = "SYSCAT.TABLES";
      strEnd = " ORDER BY T.TABSCHEMA,T.TABNAME,C.COLNAME";
      break;
    case ROOKWELL:
      sql = "SELECT T.CREATOR, T.NAME, T.TYPE, C.NAME, C.TYPE, C.LENGTH, C.SCALE, C.NULLS, C.PRECISION FROM "
            "RKW_TABLES T, RKW_COLUMNS C WHERE T.ID=C.TID";
      pszView = "RKW_TABLES";
      strEnd = " ORDER BY T.CREATOR,T.NAME,C.NAME";
      break;
    default:
      return false;
  }
  // Chosen owners or tables take the place of the kind and owner filters rather than narrowing
  // them, so a chosen system table is found even when system objects are not asked for. The call
  // both tests and appends, so it must run once and before strEnd is added.
  if (!AddSpecificOnes(sql, nDBMS, pszView, true)) {
    // Calvera's views-only piece belongs to a request that names views.
    if (nDBMS != CALVERA || !bViewsOnly || (lItems & IMP_VIEWS) != 0) sql += KindFilter(nDBMS);
    sql += OwnerFilter(nDBMS);
  }
  sql += strEnd;
  return true;
}

// Appends one or more texts to the list and leaves it untouched when it returns false. Only Oracle
// with chosen tables is divided; 450 tables give three texts. Each has its own ORDER BY, so rows
// are sorted within a text but not across them.
bool KcODBCWorkbookImport::BuildTableColumnQueries(int nDBMS, CStringList& texts) {
  if (nDBMS != ORACLE || GetTablesToImport().IsEmpty()) {
    CString sql;
    if (!BuildTableColumnQuery(sql, nDBMS)) return false;
    texts.AddTail(sql);
    return true;
  }
  if (!RequestNamesAreSafe()) return false;
  const CString view = OracleKindView();
  for (const auto& [nFirst, nLast] : Runs(static_cast<int>(GetTablesToImport().GetCount()), kOracleTablesPerText)) {
    CString sql = OracleColumnBase(view);
    AddSpecificTablesAndViews(sql, nDBMS, view, nFirst, nLast);
    texts.AddTail(sql + OracleColumnEnd(view));
  }
  return true;
}

namespace {

// A chosen synonym whose base table is in this database.
bool IsLocalSynonym(const KcTableInfo* pInfo, int nDBMS) {
  // For Calvera the same id also serves as the filter value S.BTABID, so 0 means there is no local
  // table to look up. For the others, an empty base database name means local; on Oracle that
  // field holds the database link.
  return nDBMS == CALVERA ? pInfo->GetBaseTableId() != 0 : pInfo->GetBaseDBName().IsEmpty();
}

}  // namespace

// When no chosen synonym is local, no synonym filter is appended. Calvera then falls back on the
// owner for import, while Oracle and Rookwell add no condition.
bool KcODBCWorkbookImport::BuildLocalSynonymQuery(CString& sql, int nDBMS) {
  if (!RequestNamesAreSafe()) return false;
  const KcTableInfoList& synonyms = GetSynonymsToImport();
  // Builds the OR list of local synonyms without the outer parentheses; a negative nLast means up
  // to the end of the list. For Calvera ids 105 and 112 it gives S.BTABID=105 OR S.BTABID=112. In
  // the other form no space follows OR, which is valid because a parenthesis comes next.
  auto conditions = [&](int nFirst, int nLast) {
    CString text;
    int nIndex = 0;
    bool bFirst = true;
    for (POSITION position = synonyms.GetHeadPosition(); position != nullptr; ++nIndex) {
      const KcTableInfo* pInfo = synonyms.GetNext(position);
      if (nIndex < nFirst || (nLast >= 0 && nIndex > nLast) || !IsLocalSynonym(pInfo, nDBMS)) continue;
      if (!bFirst) text += " OR";
      bFirst = false;
      if (nDBMS == CALVERA) {
        text.AppendFormat(" S.BTABID=%d", pInfo->GetBaseTableId());
      } else {
        text += (nDBMS == ORACLE ? "(S.SYNONYM_NAME='" : "(S.NAME='") + Lit(pInfo->GetName()) + "'";
        if (!pInfo->GetOwner().IsEmpty())
          text += (nDBMS == ORACLE ? " AND S.OWNER='" : " AND S.CREATOR='") + Lit(pInfo->GetOwner()) + "'";
        text += ")";
      }
    }
    return text;
  };
  // Counted beforehand because an empty list from the lambda would leave " AND ()", which is not
  // valid SQL.
  int nLocal = 0;
  for (POSITION position = synonyms.GetHeadPosition(); position != nullptr;)
    if (IsLocalSynonym(synonyms.GetNext(position), nDBMS)) ++nLocal;
  switch (nDBMS) {
    case CALVERA:
      // Here EXTENDED_ID comes after COLNO, so COLNO is the tenth column in both forms, unlike in
      // the table column text.
      sql = m_bCUS ? "SELECT DISTINCT S.TABID, S.BTABID, T.TABNAME, T.OWNER, C.COLNAME, C.COLTYPE, C.COLLENGTH, "
                     "C.COLMIN, C.COLMAX, C.COLNO, C.EXTENDED_ID FROM CALVERA.SYSSYNTABLE S, CALVERA.SYSTABLES T, "
                     "CALVERA.SYSCOLUMNS C WHERE S.TABID=T.TABID AND C.TABID=S.BTABID"
                   : "SELECT DISTINCT S.TABID, S.BTABID, T.TABNAME, T.OWNER, C.COLNAME, C.COLTYPE, C.COLLENGTH, "
                     "C.COLMIN, C.COLMAX, C.COLNO FROM CALVERA.SYSSYNTABLE S, CALVERA.SYSTABLES T, CALVERA.SYSCOLUMNS "
                     "C WHERE S.TABID=T.TABID AND C.TABID=S.BTABID";
      if (nLocal > 0)
        sql += " AND (" + conditions(0, -1) + ")";
      else if (!GetOwnerForImport().IsEmpty())
        sql += " AND T.OWNER='" + Lit(GetOwnerForImport()) + "'";
      sql += " ORDER BY T.OWNER, T.TABNAME, C.COLNAME";
      return true;
    case ORACLE:
      sql = kOracleLocalSynonymBase;
      if (nLocal > 0) sql += " AND (" + conditions(0, -1) + ")";
      sql += " ORDER BY S.OWNER, S.SYNONYM_NAME";
      return true;
    case ROOKWELL:
      sql = "SELECT DISTINCT S.CREATOR, S.NAME, S.TNAME, C.NAME,C.TYPE, C.LENGTH,C.SCALE,C.NULLS,C.PRECISION, "
            "T.CREATOR, T.NAME FROM RKW_SYNONYMS S, RKW_TABLES T, RKW_COLUMNS C WHERE S.TNAME=T.NAME AND T.NAME=C.TNAME";
      if (nLocal > 0) sql += " AND (" + conditions(0, -1) + ")";
      sql += " ORDER BY S.CREATOR, S.NAME, C.NAME";
      return true;
    default:
      return false;
  }
}

// Only Oracle with chosen synonyms is divided into runs; any other case goes through the
// single-text method, which makes its own check of the names.
bool KcODBCWorkbookImport::BuildLocalSynonymQueries(int nDBMS, CStringList& texts) {
  const KcTableInfoList& synonyms = GetSynonymsToImport();
  if (nDBMS != ORACLE || synonyms.IsEmpty()) {
    CString sql;
    if (!BuildLocalSynonymQuery(sql, nDBMS)) return false;
    texts.AddTail(sql);
    return true;
  }
  // This path writes its texts itself instead of calling BuildLocalSynonymQuery, so it has to
  // repeat the check on the names.
  if (!RequestNamesAreSafe()) return false;
  // One text per run of chosen synonyms, each restricted to the local ones
  // of its run.
  bool bAnyLocal = false;
  for (POSITION position = synonyms.GetHeadPosition(); position != nullptr;)
    if (IsLocalSynonym(synonyms.GetNext(position), nDBMS)) bAnyLocal = true;
  for (const auto& [nFirst, nLast] : Runs(static_cast<int>(synonyms.GetCount()), kOracleSynonymsPerText)) {
    CString sql = kOracleLocalSynonymBase;
    if (bAnyLocal) {
      sql += " AND (";
      int nIndex = 0;
      bool bFirst = true;
      // The index counts remote synonyms too, since the runs were cut from the full list; skipping
      // them in the count would put some entries in two runs.
      for (POSITION position = synonyms.GetHeadPosition(); position != nullptr && nIndex <= nLast; ++nIndex) {
        const KcTableInfo* pInfo = synonyms.GetNext(position);
        if (nIndex < nFirst || !IsLocalSynonym(pInfo, nDBMS)) continue;
        if (!bFirst) sql += " OR";
        bFirst = false;
        sql += "(S.SYNONYM_NAME='" + Lit(pInfo->GetName()) + "'";
        if (!pInfo->GetOwner().IsEmpty()) sql += " AND S.OWNER='" + Lit(pInfo->GetOwner()) + "'";
        sql += ")";
      }
      sql += ")";
    }
    texts.AddTail(sql + " ORDER BY S.OWNER, S.SYNONYM_NAME");
  }
  return true;
}

// Reads the columns of one synonym's base table from the database that holds it. A base database
// name and a base name are required; the base owner is optional and narrows the search when given.
// bRemoteIsCUS describes the remote side and is independent of m_bCUS, which the local texts use.
bool KcODBCWorkbookImport::BuildRemoteSynonymQuery(CString& sql, int nDBMS, const KcTableInfo* pSynonym,
                                                   bool bRemoteIsCUS) {
  if (pSynonym == nullptr || pSynonym->GetBaseDBName().IsEmpty() || pSynonym->GetBaseName().IsEmpty() ||
      !RequestNamesAreSafe())
    return false;
  // The synonym is passed in separately and need not be in the request's list, so its base names
  // are checked here as well.
  for (const CString* pText : {&pSynonym->GetBaseServerName(), &pSynonym->GetBaseDBName(), &pSynonym->GetBaseOwner(),
                               &pSynonym->GetBaseName()})
    if (HasNul(*pText)) return false;
  if (nDBMS == CALVERA) {
    CString prefix;
    // The prefix goes in front of the table names, outside quotes, where Lit does not apply. When
    // CalveraRemotePrefix refuses the names, no text is written.
    if (!korvane::odbcscan::CalveraRemotePrefix(pSynonym->GetBaseServerName(), pSynonym->GetBaseDBName(), prefix)) return false;
    sql = bRemoteIsCUS ? "SELECT DISTINCT C.COLNAME,  C.COLTYPE, C.COLLENGTH, C.COLMIN, C.COLMAX, C.EXTENDED_ID, C.COLNO FROM "
                       : "SELECT DISTINCT C.COLNAME,  C.COLTYPE, C.COLLENGTH, C.COLMIN, C.COLMAX, C.COLNO FROM ";
    sql += prefix + ":calvera.SYSTABLES T, " + prefix + ":calvera.SYSCOLUMNS C " + "WHERE T.TABID=C.TABID AND ";
    // The owner piece ends in "AND " and the name condition always follows it, so the text is
    // complete with or without an owner.
    if (!pSynonym->GetBaseOwner().IsEmpty()) sql += "T.OWNER='" + Lit(pSynonym->GetBaseOwner()) + "' AND ";
    sql += "T.TABNAME='" + Lit(pSynonym->GetBaseName()) + "'";
    return true;
  }
  if (nDBMS == ORACLE) {
    const CString& link = pSynonym->GetBaseDBName();
    // The link follows the @ as an identifier, not as a quoted literal, so doubling quotes cannot
    // contain it. A link with a blank, quote or separator that could end the identifier is
    // refused: SALES.WORLD passes, while a name with a space in it does not.
    if (link.FindOneOf(" '\";:,()\t\r\n") >= 0) return false;
    // The remote catalogue is read through the link; the rows carry the
    // column facts at the positions the synonym reader takes (6 to 11).
    sql = "SELECT T.OWNER, T.TABLE_NAME, T.TABLE_TYPE, C.OWNER, C.TABLE_NAME, C.COLUMN_NAME,C.DATA_TYPE, "
          "C.DATA_LENGTH,C.DATA_SCALE,C.NULLABLE,C.DATA_PRECISION FROM ALL_CATALOG@" + link + " T, ALL_TAB_COLUMNS@" +
          link + " C WHERE T.OWNER=C.OWNER AND T.TABLE_NAME=C.TABLE_NAME AND T.TABLE_NAME='" +
          Lit(pSynonym->GetBaseName()) + "'";
    if (!pSynonym->GetBaseOwner().IsEmpty()) sql += " AND T.OWNER='" + Lit(pSynonym->GetBaseOwner()) + "'";
    return true;
  }
  return false;
}

// One row for each key column. For SQL Server and Sybase, chosen owners or tables replace the kind
// and owner filters; for the other systems they are added to the owner filter, so a row has to
// satisfy both.
bool KcODBCWorkbookImport::BuildPrimaryKeyQuery(CString& sql, int nDBMS) {
  if (!RequestNamesAreSafe()) return false;
  switch (nDBMS) {
    case MS_SQL:
    case SYBASE_SQL:
      // C2 is joined only to supply key positions: its colid values up to I.keycnt are fed to
      // index_col, which returns the column name at that position of the index. C is then the
      // column with that name. For a key of two columns, C2.colid 1 and 2 each bring one row of C.
      sql = "SELECT U.name, T.name, C.colid, C.name FROM sysobjects T, sysusers U, syscolumns C, syscolumns C2, "
            "sysindexes I WHERE T.uid=U.uid AND T.Id=C.id AND T.Id=I.id AND (I.status & 0x800) = 0x800 AND C.name = "
            "index_col(T.name, I.indid, C2.colid) AND C2.colid <= I.keycnt AND C2.id = T.Id";
      if (!AddSpecificOnes(sql, nDBMS, "dbo.sysobjects", true)) sql += KindFilter(nDBMS) + OwnerFilter(nDBMS);
      sql += " ORDER BY 1, 2, 3";
      return true;
    case ORACLE: {
      const CString view = OracleKindView();
      if (view == "ALL_VIEWS")
        sql = "SELECT T.OWNER,P.TABLE_NAME,P.POSITION,P.COLUMN_NAME FROM ALL_CATALOG T, ALL_CONSTRAINTS C, "
              "ALL_CONS_COLUMNS P WHERE T.OWNER=C.OWNER AND C.OWNER=P.OWNER AND T.VIEW_NAME=C.TABLE_NAME AND "
              "C.TABLE_NAME=P.TABLE_NAME AND C.CONSTRAINT_TYPE = 'P' AND C.CONSTRAINT_NAME=P.CONSTRAINT_NAME";
      else
        sql = "SELECT T.OWNER,P.TABLE_NAME,P.POSITION,P.COLUMN_NAME FROM ALL_CATALOG T, ALL_CONSTRAINTS C, "
              "ALL_CONS_COLUMNS P WHERE T.OWNER=C.OWNER AND C.OWNER=P.OWNER AND T.TABLE_NAME=C.TABLE_NAME AND "
              "C.TABLE_NAME=P.TABLE_NAME AND C.CONSTRAINT_TYPE = 'P' AND C.CONSTRAINT_NAME=P.CONSTRAINT_NAME";
      sql += OwnerFilter(nDBMS);
      AddSpecificOnes(sql, nDBMS, view, true);
      sql += view == "ALL_VIEWS" ? " ORDER BY T.OWNER,P.VIEW_NAME,P.POSITION" : " ORDER BY T.OWNER,P.TABLE_NAME,P.POSITION";
      return true;
    }
    case AMBRA:
      // A column outside the key has no KEYSEQ, so the NULL test picks out the key columns, and
      // sorting by KEYSEQ returns them in key order. Rookwell does the same below with PKSEQ,
      // where 0 marks a column outside the key.
      sql = "SELECT T.TABSCHEMA, T.TABNAME, C.KEYSEQ, C.COLNAME FROM SYSCAT.TABLES T, SYSCAT.COLUMNS C WHERE "
            "T.TABSCHEMA=C.TABSCHEMA AND T.TABNAME=C.TABNAME AND C.KEYSEQ IS NOT NULL";
      sql += OwnerFilter(nDBMS);
      AddSpecificOnes(sql, nDBMS, "SYSCAT.TABLES", true);
      sql += " ORDER BY T.TABSCHEMA,T.TABNAME,C.KEYSEQ";
      return true;
    case ROOKWELL:
      sql = "SELECT T.CREATOR, T.NAME, C.PKSEQ, C.NAME FROM RKW_TABLES T, RKW_COLUMNS C WHERE T.ID=C.TID AND C.PKSEQ <> 0";
      // Written out instead of using RookwellOwnerCondition because system objects are also
      // recognised by their type here. Without an owner for import, this step adds no restriction.
      if (!GetOwnerForImport().IsEmpty())
        sql += " AND (T.CREATOR='" + Lit(GetOwnerForImport()) + "'" +
               (IncludeSystemObjects() ? " OR T.CREATOR IS NULL OR T.TYPE = 'SYSTEM'" : "") + ")";
      AddSpecificOnes(sql, nDBMS, "RKW_TABLES", true);
      sql += " ORDER BY T.CREATOR,T.NAME,C.PKSEQ";
      return true;
    default:
      return false;
  }
}

// Joins two SELECTs with UNION: the first gives the columns of the foreign keys, the second those
// of the keys they refer to, with F.R_OWNER as owner. With bChosen the tables from nFirst to nLast
// restrict the text; otherwise the owners do.
void KcODBCWorkbookImport::OracleForeignKeyText(CString& sql, int nFirst, int nLast, bool bChosen) {
  const CString view = OracleKindView();
  // Each variant ends in "AND ", so the join condition passed to part has to come directly after
  // it.
  const char* pszFrom = view == "ALL_VIEWS"    ? " FROM ALL_VIEWS T, ALL_CONSTRAINTS F, ALL_CONS_COLUMNS L WHERE "
                                                 "T.OWNER=F.OWNER AND T.VIEW_NAME=F.TABLE_NAME AND F.CONSTRAINT_TYPE = 'R' AND "
                        : view == "ALL_TABLES" ? " FROM ALL_TABLES T, ALL_CONSTRAINTS F, ALL_CONS_COLUMNS L WHERE "
                                                 "T.OWNER=F.OWNER AND T.TABLE_NAME=F.TABLE_NAME AND F.CONSTRAINT_TYPE = 'R' AND "
                                               : " FROM ALL_CATALOG T, ALL_CONSTRAINTS F, ALL_CONS_COLUMNS L WHERE "
                                                 "T.OWNER=F.OWNER AND T.TABLE_NAME=F.TABLE_NAME AND F.CONSTRAINT_TYPE = 'R' AND ";
  // Both halves get the same filter on T, the table that holds the foreign key. Filtering the
  // second half by the table referred to would lose the keys that point outside the selection.
  auto part = [&](const char* pszSelect, const char* pszJoin) {
    CString text = CString(pszSelect) + pszFrom + pszJoin;
    if (bChosen) {
      AddSpecificTablesAndViews(text, ORACLE, view, nFirst, nLast);
    } else {
      // Chosen owners take precedence over the owner for import. AddSpecificOnes appends nothing
      // when no owners are chosen, so one of the two filters applies, not both.
      if (GetOwnersToImport().IsEmpty()) text += OwnerFilter(ORACLE);
      AddSpecificOnes(text, ORACLE, view, true);
    }
    return text;
  };
  // The order is given by column number because it covers the combined result of the UNION: owner,
  // table, then position within the key.
  sql = part("SELECT T.OWNER, L.TABLE_NAME, L.COLUMN_NAME, L.POSITION", "F.CONSTRAINT_NAME=L.CONSTRAINT_NAME") +
        " UNION " +
        part("SELECT F.R_OWNER, L.TABLE_NAME, L.COLUMN_NAME, L.POSITION", "F.R_CONSTRAINT_NAME=L.CONSTRAINT_NAME") +
        " ORDER BY 1,2,4";
}

bool KcODBCWorkbookImport::BuildForeignKeyQuery(CString& sql, int nDBMS) {
  if (!RequestNamesAreSafe()) return false;
  if (nDBMS == ORACLE) {
    OracleForeignKeyText(sql, -1, -1, !GetTablesToImport().IsEmpty());
    return true;
  }
  // SQL Server and Rookwell have their own foreign key methods below, with different row layouts,
  // so a request for them returns false here.
  if (nDBMS != AMBRA) return false;
  sql = "SELECT T.TABSCHEMA, T.TABNAME, T.COLCOUNT, T.REFTABSCHEMA, T.REFTABNAME, T.FK_COLNAMES, T.PK_COLNAMES FROM "
        "SYSCAT.REFERENCES T";
  const CString condition = AmbraOwnerCondition();
  if (!condition.IsEmpty()) sql += " WHERE " + condition;
  // The base text has no WHERE clause. If the owner condition was empty, as with system objects
  // wanted and no owner set, the last argument is false and AddSpecificOnes opens the clause
  // itself.
  AddSpecificOnes(sql, nDBMS, "SYSCAT.REFERENCES", !condition.IsEmpty());
  sql += " ORDER BY 1,2";
  return true;
}

// Follows BuildTableColumnQueries: runs for Oracle with chosen tables, a single text otherwise.
// The list is left untouched when false is returned.
bool KcODBCWorkbookImport::BuildForeignKeyQueries(int nDBMS, CStringList& texts) {
  if (nDBMS == ORACLE && !GetTablesToImport().IsEmpty()) {
    if (!RequestNamesAreSafe()) return false;
    for (const auto& [nFirst, nLast] : Runs(static_cast<int>(GetTablesToImport().GetCount()), kOracleTablesPerText)) {
      CString sql;
      OracleForeignKeyText(sql, nFirst, nLast, true);
      texts.AddTail(sql);
    }
    return true;
  }
  CString sql;
  if (!BuildForeignKeyQuery(sql, nDBMS)) return false;
  texts.AddTail(sql);
  return true;
}

// Each row is one whole foreign key: keycnt tells how many of the sixteen pairs of fkey and rkey
// column ids are in use. T is joined on fkeyid, so the chosen tables are those holding the key,
// not those referred to.
bool KcODBCWorkbookImport::BuildForeignKeyQuerySQLServer(CString& sql) {
  if (!RequestNamesAreSafe()) return false;
  sql = "SELECT R.fkeyid, R.rkeyid, R.keycnt, R.fkey1, R.fkey2, R.fkey3, R.fkey4, R.fkey5, R.fkey6, R.fkey7, R.fkey8, "
        "R.fkey9, R.fkey10, R.fkey11, R.fkey12, R.fkey13, R.fkey14, R.fkey15, R.fkey16, R.rkey1, R.rkey2, R.rkey3, "
        "R.rkey4, R.rkey5, R.rkey6, R.rkey7, R.rkey8, R.rkey9, R.rkey10, R.rkey11, R.rkey12, R.rkey13, R.rkey14, "
        "R.rkey15, R.rkey16 FROM sysreferences R, sysobjects T, sysusers U WHERE T.uid=U.uid AND T.Id=R.fkeyid";
  const KcTableInfoList& tables = GetTablesToImport();
  if (tables.IsEmpty()) return true;
  sql += " AND (";
  bool bFirst = true;
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;) {
    const KcTableInfo* pInfo = tables.GetNext(position);
    if (!bFirst) sql += " OR ";
    bFirst = false;
    sql += "(";
    if (!pInfo->GetOwner().IsEmpty()) sql += " U.name='" + Lit(pInfo->GetOwner()) + "' AND ";
    sql += "T.name='" + Lit(pInfo->GetName()) + "')";
  }
  sql += ") ORDER BY 1";
  return true;
}

// The first of two texts to be read together: it lists the columns of the foreign key itself,
// since L is joined through the constraint named in F.FKCONSTRAINT.
bool KcODBCWorkbookImport::BuildForeignKeyQueryRookwell1(CString& sql) {
  if (!RequestNamesAreSafe()) return false;
  sql = "SELECT L.CONSTRAINT_NAME, L.TNAME, L.CNAME, L.COLSEQ FROM RKW_RELATIONSHIPS F, RKW_CONSTRAINTS C, "
        "RKW_CONSTRAINTCOLUMNS L WHERE C.TYPE='FOREIGN KEY' AND F.FKCONSTRAINT=C.NAME AND C.NAME=L.CONSTRAINT_NAME";
  AddSpecificOnesRookwellFK(sql);
  sql += " ORDER BY 1,2,4";
  return true;
}

// Lists the columns of the key referred to, joined through F.PKCONSTRAINT, yet still returns the
// foreign key's name in the first column. Its rows can thus be matched with those of the first
// text by constraint name and COLSEQ, so both texts need the same filter and column layout.
bool KcODBCWorkbookImport::BuildForeignKeyQueryRookwell2(CString& sql) {
  if (!RequestNamesAreSafe()) return false;
  sql = "SELECT F.FKCONSTRAINT, L.TNAME, L.CNAME, L.COLSEQ FROM RKW_RELATIONSHIPS F, RKW_CONSTRAINTS C, "
        "RKW_CONSTRAINTCOLUMNS L WHERE C.TYPE='FOREIGN KEY' AND F.FKCONSTRAINT=C.NAME AND "
        "F.PKCONSTRAINT=L.CONSTRAINT_NAME";
  AddSpecificOnesRookwellFK(sql);
  sql += " ORDER BY 1,2,4";
  return true;
}
