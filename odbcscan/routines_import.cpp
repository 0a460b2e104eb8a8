// Operators, aggregates, procedures and catalogue functions of the
// system-table way. The operators and aggregates come from fixed tables per
// DBMS; procedures from the catalogues of Calvera, Microsoft SQL Server and
// Sybase, Oracle and Ambra; functions from the catalogues of Calvera and
// Ambra, after the fixed system-function tables (system_functions.h). Names
// from the request enter the texts as quoted literals.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "odbcscan/catalog_text.h"
#include "odbcscan/odbc_workbook_import.h"
#include "odbcscan/system_functions.h"

namespace {

using korvane::odbcscan::Cell;
using korvane::odbcscan::HasNul;
using korvane::odbcscan::Lit;

constexpr const char* kOperators[] = {"=", "<", "<=", ">", ">=", "<>", "like", "is"};
constexpr const char* kCalveraAggregates[] = {"AVG", "COUNT", "MAX", "MIN", "STDEV", "SUM", "RANGE", "VARIANCE"};
constexpr const char* kSqlServerAggregates[] = {"AVG", "COUNT", "MAX", "MIN", "STDEV", "STDEVP", "SUM", "VAR", "VARP"};
constexpr const char* kOracleAggregates[] = {"AVG", "COUNT", "MAX", "MIN", "STDDEV", "SUM", "VARIANCE"};
constexpr const char* kAmbraAggregates[] = {"AVG",     "COUNT", "COUNT_BIG", "GROUPING", "MAX",
                                            "MIN",     "STDDEV", "VARIANCE", "SUM"};
constexpr const char* kRookwellAggregates[] = {"AVG", "COUNT", "MIN", "MAX", "SUM"};
constexpr const char* kOtherAggregates[] = {"AVG", "COUNT", "MAX", "MIN", "SUM"};

// Other DBMS codes, SYBASE_SQL and MS_ACCESS among them, get the five names of kOtherAggregates.
// The span points into the constant arrays above.
std::span<const char* const> FixedAggregates(int nDBMS) {
  switch (nDBMS) {
    case CALVERA: return kCalveraAggregates;
    case MS_SQL: return kSqlServerAggregates;
    case ORACLE: return kOracleAggregates;
    case AMBRA: return kAmbraAggregates;
    case ROOKWELL: return kRookwellAggregates;
    default: return kOtherAggregates;
  }
}

// The owner pieces of the Calvera function texts.
CString CalveraFunctionOwner(const CString& strOwner, bool bSystem) {
  if (strOwner.IsEmpty()) return CString();
  // The parentheses matter because AND binds tighter than OR: without them the 'calvera' rows
  // would escape the conditions on mode and numargs that stand before. Owner joe gives " and
  // (owner = 'joe' or owner = 'calvera')".
  if (bSystem && strOwner != "calvera") return " and (owner = '" + Lit(strOwner) + "' or owner = 'calvera')";
  return " and owner = '" + Lit(strOwner) + "'";
}

CString AmbraFunctionOwner(const CString& strOwner, bool bSystem, bool bBoolean) {
  if (!strOwner.IsEmpty()) {
    if (bSystem) return " AND (F.FUNCSCHEMA='" + Lit(strOwner) + "' OR F.FUNCSCHEMA='SYSFUN')";
    return " AND F.FUNCSCHEMA='" + Lit(strOwner) + "'";
  }
  // With no owner given, just the boolean text shuts out SYSFUN; the general text then takes every
  // schema.
  return bBoolean && !bSystem ? CString(" AND F.FUNCSCHEMA != 'SYSFUN'") : CString();
}

}  // namespace

bool KcODBCWorkbookImport::GetOperators() {
  if (GetOperatorsList() == nullptr) return false;
  for (const char* pszOperator : kOperators) GetOperatorsList()->AddTail(new KcWorkbookOperator(pszOperator, pszOperator));
  return true;
}

// Only a universal server gets a query, so m_bCUS has to be settled before this is called. On
// false, sql is left as it was.
bool KcODBCWorkbookImport::BuildAggregateQuery(CString& sql, KeDBMSType eType) {
  if (eType != CALVERA || !m_bCUS) return false;
  sql = "select distinct name from CALVERA.sysaggregates";
  return true;
}

// Catalogue names, where there is a query, come first in the list and the fixed names of the DBMS
// follow. A catalogue that yields no rows therefore still leaves the fixed names.
bool KcODBCWorkbookImport::GetAggregates() {
  KcWorkbookAggregateList* pAggregates = GetAggregatesList();
  if (pAggregates == nullptr) return false;
  StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_AGGREGATES, 0);
  CString sql;
  if (BuildAggregateQuery(sql, m_eDBMSTypeInUse)) {
    KcODBCRecordList rows;
    RunNative(sql, rows);
    for (int nRow = 1; nRow <= rows.GetRowCount(); ++nRow) {
      const CString strName = Cell(rows, nRow, 1);
      pAggregates->AddTail(new KcWorkbookAggregate(strName, strName));
    }
  }
  for (const char* pszName : FixedAggregates(m_eDBMSTypeInUse))
    pAggregates->AddTail(new KcWorkbookAggregate(pszName, pszName));
  StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_AGGREGATES, 0);
  return true;
}

// Fills sql with a text whose first two columns are owner and procedure name, the order in which
// GetProcedures reads them. A false result means that there is nothing to run: a DBMS without a
// case here, or an owner that was refused.
bool KcODBCWorkbookImport::BuildProcedureQuery(CString& sql, int nDBMS) {
  const CString& strOwner = GetOwnerForImport();
  // A NUL inside the owner would cut the text short wherever it is read as a C string, so no text
  // is built at all.
  if (HasNul(strOwner)) return false;
  const bool bSystem = IncludeSystemObjects();
  switch (nDBMS) {
    case CALVERA:
      sql = "SELECT DISTINCT OWNER, PROCNAME FROM CALVERA.SYSPROCEDURES";
      if (!strOwner.IsEmpty()) {
        if (bSystem && strOwner != "calvera")
          sql += " WHERE (OWNER='" + Lit(strOwner) + "'" + "  OR OWNER='calvera')";
        else
          sql += " WHERE OWNER='" + Lit(strOwner) + "'";
      } else if (!bSystem) {
        sql += " WHERE OWNER != 'calvera'";
      }
      sql += " ORDER BY OWNER, PROCNAME";
      return true;
    case ORACLE:
      // OwnerFilter's text is joined straight onto a WHERE clause that already has a condition, so
      // it has to bring its own AND. The third column, OBJECT_TYPE, is not read by GetProcedures.
      sql = "SELECT DISTINCT T.OWNER, T.OBJECT_NAME, T.OBJECT_TYPE FROM ALL_OBJECTS T WHERE T.OBJECT_TYPE='PROCEDURE'" +
            OwnerFilter(ORACLE) + " ORDER BY OWNER, OBJECT_NAME";
      return true;
    case AMBRA: {
      sql = "SELECT DISTINCT T.PROCSCHEMA, T.PROCNAME FROM SYSCAT.PROCEDURES T";
      CString condition = AmbraOwnerCondition();
      // The shared condition is written for catalogues whose schema column is TABSCHEMA; here that
      // column is called PROCSCHEMA. It comes without WHERE, which is added only when there is a
      // condition.
      condition.Replace("T.TABSCHEMA", "T.PROCSCHEMA");
      if (!condition.IsEmpty()) sql += " WHERE " + condition;
      sql += " ORDER BY 1, 2";
      return true;
    }
    case MS_SQL:
    case SYBASE_SQL:
      sql = "SELECT U.name, T.name FROM sysobjects T, sysusers U WHERE T.uid=U.uid AND (T.xtype='P' OR T.xtype='X')";
      // The parentheses keep the OR from undoing the join on uid and the xtype test. Owner joe
      // gives (U.name='joe'), or (U.name='joe' OR U.name = 'dbo') with system objects.
      if (!strOwner.IsEmpty())
        sql += "  AND (U.name='" + Lit(strOwner) + "'" + (bSystem ? " OR U.name = 'dbo'" : "") + ")";
      else if (!bSystem)
        sql += " AND U.name != 'dbo'";
      sql += " ORDER BY 1, 2";
      return true;
    default:
      return false;
  }
}

// False means that no query could be built, and nothing has been notified by then. A query without
// rows is a success and sends no progress notifications.
bool KcODBCWorkbookImport::GetProcedures(KcWorkbookProcedureList& procedures) {
  CString sql;
  if (!BuildProcedureQuery(sql, m_eDBMSTypeInUse)) return false;
  StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_PROCEDURES, 0);
  KcODBCRecordList rows;
  RunNative(sql, rows);
  StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_PROCEDURES, 0);
  if (rows.GetRowCount() > 0) {
    StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_PROCEDURES, static_cast<unsigned long>(rows.GetRowCount()));
    // The stop test comes before each row, so the procedures already added stay in the list, and
    // the progress end is still sent after a stop.
    for (int nRow = 1; nRow <= rows.GetRowCount() && !WasImportStoppedOrCancelled(); ++nRow) {
      const CString strOwner = Cell(rows, nRow, 1);
      const CString strName = Cell(rows, nRow, 2);
      auto* pProcedure = new KcWorkbookProcedure(strOwner, strName);
      pProcedure->JustImported(true);
      // The notification goes out before the procedure joins the list, so a receiver that looks at
      // the list does not find it there yet.
      StatusDialog(IMPNOTIFY_PROCEDURE, IMPITEM_PROCEDURES, 0, &strOwner, &strName, nullptr, true);
      procedures.AddTail(pProcedure);
    }
    StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_PROCEDURES, 0);
  }
  return true;
}

// Functions with exactly two parameters are offered as the boolean ones;
// BuildGeneralFunctionsQuery takes the rest with the opposite test, so the two texts do not
// overlap.
bool KcODBCWorkbookImport::BuildBooleanFunctionsQuery(CString& sql, KeDBMSType eType) {
  if (HasNul(GetOwnerForImport())) return false;
  if (eType == CALVERA) {
    sql = m_bCUS ? "select owner, procname, paramtypes::lvarchar from CALVERA.sysprocedures where isproc = 'f' and not "
                   "mode = 'P' and numargs = 2"
                 : "select distinct owner, procname, \"\" from CALVERA.sysprocedures where not mode = 'P' and numargs = 2";
    sql += CalveraFunctionOwner(GetOwnerForImport(), IncludeSystemObjects());
    return true;
  }
  if (eType == AMBRA) {
    // The join gives one row per parameter, and the reader depends on that shape: column 3 is the
    // parameter count it collects up to and column 5 the type name. Column 4, the ordinal, serves
    // the sort alone.
    sql = "SELECT F.FUNCSCHEMA, F.FUNCNAME, F.PARM_COUNT, P.ORDINAL, P.TYPENAME FROM SYSCAT.FUNCTIONS F, "
          "SYSCAT.FUNCPARMS P WHERE F.SPECIFICNAME = P.SPECIFICNAME AND F.CAST_FUNCTION = 'N' AND P.ROWTYPE = 'P' AND "
          "F.PARM_COUNT = 2" +
          AmbraFunctionOwner(GetOwnerForImport(), IncludeSystemObjects(), true) +
          " ORDER BY F.FUNCSCHEMA, F.FUNCNAME, P.ORDINAL";
    return true;
  }
  return false;
}

bool KcODBCWorkbookImport::BuildGeneralFunctionsQuery(CString& sql, KeDBMSType eType) {
  if (HasNul(GetOwnerForImport())) return false;
  if (eType == CALVERA) {
    sql = m_bCUS ? "select owner, procname,  paramtypes::lvarchar from CALVERA.sysprocedures where isproc = 'f' and not "
                   "mode = 'P' and not numargs = 2"
                 : "select owner, procname from CALVERA.sysprocedures where not mode = 'P' and not numargs = 2";
    sql += CalveraFunctionOwner(GetOwnerForImport(), IncludeSystemObjects());
    return true;
  }
  if (eType == AMBRA) {
    sql = "SELECT F.FUNCSCHEMA, F.FUNCNAME, F.PARM_COUNT, P.ORDINAL, P.TYPENAME FROM SYSCAT.FUNCTIONS F, "
          "SYSCAT.FUNCPARMS P WHERE F.SPECIFICNAME = P.SPECIFICNAME AND F.CAST_FUNCTION = 'N' AND P.ROWTYPE = 'P' AND "
          "F.PARM_COUNT != 2" +
          AmbraFunctionOwner(GetOwnerForImport(), IncludeSystemObjects(), false) +
          " ORDER BY F.FUNCSCHEMA, F.FUNCNAME, P.ORDINAL";
    return true;
  }
  return false;
}

// Turns catalogue rows into functions and overloads. The DBMS in use decides the row layout:
// Calvera gives a whole parameter list per row, otherwise each row is a single parameter. With
// bMerge a function found in the list is taken up again instead of being added a second time.
void KcODBCWorkbookImport::ReadCatalogFunctions(const KcODBCRecordList& rows, KcWorkbookFunctionList& functions,
                                                bool bBoolean, bool bMerge) {
  const enumImpNotify notification = bBoolean ? IMPNOTIFY_BOOLEAN_FUNCTION : IMPNOTIFY_GENERAL_FUNCTION;
  const enumImpItemType itemType = bBoolean ? IMPITEM_BOOLEAN_FUNCTIONS : IMPITEM_GENERAL_FUNCTIONS;
  KcWorkbookFunction* pCurrent = nullptr;
  CString strPreviousOwner, strPreviousName;
  bool bDue = true;
  // Makes pCurrent the function the row belongs to. A new one is due at the first row, when the
  // owner changes, or when the name changes other than in case: joe.Area, joe.area and ann.area
  // give two functions, the first with both of joe's rows.
  auto startFunction = [&](const CString& strOwner, const CString& strName) {
    if (strOwner != strPreviousOwner) bDue = true;
    if (pCurrent == nullptr || bDue || strName.CompareNoCase(strPreviousName) != 0) {
      pCurrent = bMerge ? functions.FindFunction(strOwner, strName) : nullptr;
      if (pCurrent == nullptr) {
        pCurrent = new KcWorkbookFunction(strOwner, strName);
        functions.AddTail(pCurrent);
      }
      bDue = false;
    }
    strPreviousOwner = strOwner;
    strPreviousName = strName;
  };
  if (m_eDBMSTypeInUse == CALVERA) {
    struct Record {
      CString owner, name, parameters;
    };
    std::vector<Record> records;
    for (int nRow = 1; nRow <= rows.GetRowCount(); ++nRow)
      records.push_back({Cell(rows, nRow, 1), Cell(rows, nRow, 2), Cell(rows, nRow, 3)});
    // The Calvera texts have no ORDER BY, and startFunction compares a row only with the one
    // before it. Without the sort, rows area, volume, area would, when not merging, make area
    // twice.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
      if (int c = a.owner.CompareNoCase(b.owner); c != 0) return c < 0;
      if (int c = a.name.CompareNoCase(b.name); c != 0) return c < 0;
      return a.parameters.CompareNoCase(b.parameters) < 0;
    });
    for (const Record& record : records) {
      if (WasImportStoppedOrCancelled()) return;
      startFunction(record.owner, record.name);
      // Without a parameter text the function is listed with no overload. Otherwise name area and
      // parameters float,float give the syntax area(float,float); the second argument stays empty
      // because the query selects no result type.
      if (!record.parameters.IsEmpty())
        pCurrent->AddFunctionOverload(
            new KcWorkbookFunctionOverload(record.name + "(" + record.parameters + ")", CString()));
      StatusDialog(notification, itemType, 0, &record.owner, &record.name, &record.parameters, true);
    }
    return;
  }
  // Ambra: one row per parameter, in order; an overload when a function's
  // parameters are all collected.
  CString strParameters;
  int nCollected = 0;
  for (int nRow = 1; nRow <= rows.GetRowCount() && !WasImportStoppedOrCancelled(); ++nRow) {
    const CString strOwner = Cell(rows, nRow, 1);
    const CString strName = Cell(rows, nRow, 2);
    const int nCount = std::atoi(Cell(rows, nRow, 3).GetString());
    // The pointer is kept to see whether startFunction moved on to another function; if it did, a
    // half-collected parameter list of the former one is thrown away.
    const KcWorkbookFunction* pBefore = pCurrent;
    startFunction(strOwner, strName);
    if (pCurrent != pBefore) {
      strParameters.Empty();
      nCollected = 0;
    }
    const CString strType = Cell(rows, nRow, 5);
    if (!strType.IsEmpty()) {
      if (nCollected > 0) strParameters += ", ";
      strParameters += strType;
      ++nCollected;
    }
    StatusDialog(notification, itemType, 0, &strOwner, &strName, &strParameters, true);
    // With a count of 2, the row INTEGER leaves nCollected at 1 and the row DOUBLE raises it to 2,
    // which adds name(INTEGER, DOUBLE). The text and the counter are then cleared, so the next row
    // begins a new list.
    if (nCollected > 0 && nCount == nCollected) {
      pCurrent->AddFunctionOverload(new KcWorkbookFunctionOverload(strName + "(" + strParameters + ")", CString()));
      strParameters.Empty();
      nCollected = 0;
    }
  }
}

bool KcODBCWorkbookImport::GetBooleanFunctions() {
  CString sql;
  if (GetBooleanFunctionsList() == nullptr || !BuildBooleanFunctionsQuery(sql, m_eDBMSTypeInUse)) return false;
  StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_BOOLEAN_FUNCTIONS, 0);
  KcODBCRecordList rows;
  RunNative(sql, rows);
  StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_BOOLEAN_FUNCTIONS, 0);
  if (rows.GetRowCount() > 0) {
    // The announced count is the number of rows, and ReadCatalogFunctions notifies once per row,
    // so the two agree even where a function takes several rows.
    StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_BOOLEAN_FUNCTIONS, static_cast<unsigned long>(rows.GetRowCount()));
    ReadCatalogFunctions(rows, *GetBooleanFunctionsList(), true, false);
    StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_BOOLEAN_FUNCTIONS, 0);
  }
  return true;
}

// A stop request is not looked at here, so the table goes into the list whole. The functions get
// an empty owner.
bool KcODBCWorkbookImport::AppendSystemFunctions(korvane::odbcscan::KeSystemFunctions which) {
  KcWorkbookFunctionList* pFunctions = GetGeneralFunctionsList();
  if (pFunctions == nullptr) return false;
  const korvane::odbcscan::SystemFunctionTable table = korvane::odbcscan::GetSystemFunctionTable(which);
  StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_GENERAL_FUNCTIONS, table.announced);
  const CString strOwner;
  KcWorkbookFunction* pCurrent = nullptr;
  for (const korvane::odbcscan::SystemFunctionRow& row : table.rows) {
    const CString strName = row.name;
    if (pCurrent == nullptr || strName.CompareNoCase(pCurrent->GetName()) != 0) {
      pCurrent = new KcWorkbookFunction(strOwner, strName);
      pFunctions->AddTail(pCurrent);
    }
    pCurrent->AddFunctionOverload(new KcWorkbookFunctionOverload(row.syntax, row.result));
    const CString strSyntax = row.syntax;
    StatusDialog(IMPNOTIFY_GENERAL_FUNCTION, IMPITEM_GENERAL_FUNCTIONS, 0, &strOwner, &strName, &strSyntax, true);
  }
  StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_GENERAL_FUNCTIONS, 0);
  return true;
}

bool KcODBCWorkbookImport::GetSystemFunctionsCUS() { return AppendSystemFunctions(korvane::odbcscan::KeSystemFunctions::CUS); }
bool KcODBCWorkbookImport::GetSystemFunctionsCDS() { return AppendSystemFunctions(korvane::odbcscan::KeSystemFunctions::CDS); }
bool KcODBCWorkbookImport::GetSystemFunctionsOracle() {
  return AppendSystemFunctions(korvane::odbcscan::KeSystemFunctions::ORACLE);
}
bool KcODBCWorkbookImport::GetSystemFunctionsAmbra() {
  return AppendSystemFunctions(korvane::odbcscan::KeSystemFunctions::AMBRA);
}
bool KcODBCWorkbookImport::GetSystemFunctionsMSSQL() {
  return AppendSystemFunctions(korvane::odbcscan::KeSystemFunctions::MSSQL);
}
bool KcODBCWorkbookImport::GetSystemFunctionsAccess() {
  return AppendSystemFunctions(korvane::odbcscan::KeSystemFunctions::ACCESS);
}
bool KcODBCWorkbookImport::GetGeneralFunctionsRookwell() {
  return AppendSystemFunctions(korvane::odbcscan::KeSystemFunctions::ROOKWELL);
}

bool KcODBCWorkbookImport::GetGeneralFunctions() {
  if (GetGeneralFunctionsList() == nullptr) return false;
  // The fixed table of the DBMS first; Oracle, Access and Rookwell have
  // nothing more, the others add what their catalogues list.
  switch (m_eDBMSTypeInUse) {
    case ROOKWELL: return GetGeneralFunctionsRookwell();
    case CALVERA:
      if (m_bCUS)
        GetSystemFunctionsCUS();
      else
        GetSystemFunctionsCDS();
      break;
    case MS_SQL: GetSystemFunctionsMSSQL(); break;
    case AMBRA: GetSystemFunctionsAmbra(); break;
    case ORACLE: return GetSystemFunctionsOracle();
    case MS_ACCESS: return GetSystemFunctionsAccess();
    default: break;
  }
  // Taken after the fixed table has been appended, so on Calvera it is true as soon as that table
  // or an earlier call left anything in the list. Only Calvera merges; Ambra's functions are added
  // beside the fixed ones.
  const bool bMerge = !GetGeneralFunctionsList()->IsEmpty();
  CString sql;
  if (!BuildGeneralFunctionsQuery(sql, m_eDBMSTypeInUse)) return false;
  StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_GENERAL_FUNCTIONS, 0);
  KcODBCRecordList rows;
  RunNative(sql, rows);
  StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_GENERAL_FUNCTIONS, 0);
  if (rows.GetRowCount() > 0) {
    StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_GENERAL_FUNCTIONS, static_cast<unsigned long>(rows.GetRowCount()));
    ReadCatalogFunctions(rows, *GetGeneralFunctionsList(), false, m_eDBMSTypeInUse == CALVERA && bMerge);
  }
  StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_GENERAL_FUNCTIONS, 0);
  return true;
}
