/*
 * Turns a query model into the text of one SELECT statement in the syntax of a given DBMS.
 * KcQueryModel::GetQueryText picks a generator with CreateQueryModelToSql, asks it for the text
 * and deletes it. BuildStatement checks the row limit, collects the parameter names and creates
 * the parser before it lets the clause methods read the model, because those methods mark
 * parameters with both. A clause that returns false makes the whole text empty. The dialect
 * classes change where the row limit goes, which names are delimited and whether columns may be
 * written by position.
 */
#include "sqlmodel/sql_generator.h"

#include <cctype>

#include "datapak/query_utilities.h"
#include "helpers/registry.h"
#include "sqlmodel/sql_parser.h"

namespace {

constexpr LPCTSTR kStudioOptionsKey = "SOFTWARE\\Tessaro\\Korvane\\4.0\\Studio\\Options";

CString TrimmedOfBlanks(const CString& strText) {
  CString strCopy = strText;
  strCopy.TrimLeft();
  strCopy.TrimRight();
  return strCopy;
}

// Owners are written unless "SpecifyTableOwners" says 0.
bool WriteTableOwners() {
  DWORD dwValue = 1;
  if (!KcRegistry(HKEY_CURRENT_USER).GetIntValue(kStudioOptionsKey, "SpecifyTableOwners", dwValue)) return true;
  return dwValue != 0;
}

// One regular identifier (a letter or "_" first, then letters, digits, "_"
// or "$"; bytes of UTF-8 sequences count as letters) or one delimited
// identifier whose inner double quotes are all doubled.
bool IsSingleIdentifier(const CString& strName) {
  const int n = strName.GetLength();
  if (n == 0) return false;
  if (strName[0] == '"') {
    if (n < 2 || strName[n - 1] != '"') return false;
    // An inner quote counts only if its pair also lies before the closing quote: "a""b" passes,
    // while "a"" fails because the second inner quote would be the closing one.
    for (int i = 1; i < n - 1; ++i) {
      if (strName[i] != '"') continue;
      if (i + 1 >= n - 1 || strName[i + 1] != '"') return false;
      ++i;
    }
    return true;
  }
  for (int i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(strName[i]);
    // The value must be unsigned here, since isalpha is undefined for negative characters. A name
    // such as 2020 fails on its first character, a$1 passes.
    const bool bLetter = std::isalpha(c) != 0 || c == '_' || c >= 0x80;
    if (!(bLetter || (i > 0 && (std::isdigit(c) != 0 || c == '$')))) return false;
  }
  return true;
}

}  // namespace

// The list holds strings allocated in BuildStatement, so they are freed one by one. The model
// belongs to the caller and is left alone.
KcQueryModelToSql::~KcQueryModelToSql() {
  while (!m_parameterNames.IsEmpty()) delete m_parameterNames.RemoveHead();
  delete m_pParser;
}

// An empty name stays empty, which GetFromClause relies on to detect a missing owner or alias. A
// name that is already delimited passes through unchanged, so quotes are not added twice; a name
// with a blank, such as order date, comes back as "order date".
CString KcQueryModelToSql::DelimitName(const CString& strName, bool bCatalogName) {
  if (strName.IsEmpty()) return strName;
  CString strOut = strName;
  if (IsKeywordSensitiveDbms() && KcQueryUtilities::LookupSqlKeyword(strName)) {
    KcQueryUtilities::GetDelimitedKeyword(strOut);
  } else if (!IsSingleIdentifier(strName) || (bCatalogName && strName[0] != '"' && FoldsIdentifier(strName))) {
    KcQueryUtilities::GetDelimitedKeyword(strOut);
  }
  return strOut;
}

// DelimitName asks this only for names that are single undelimited identifiers, so one character
// outside the list means an upper-case or non-ASCII letter. Thus orders_2 gives false and Orders
// gives true.
bool KcQueryModelToPostgresSql::FoldsIdentifier(const CString& strName) const {
  for (int i = 0; i < strName.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(strName[i]);
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$')) return true;
  }
  return false;
}

// strDigits is filled even when the result is false, so use it only after a true result. No row
// limit is valid and gives an empty string.
bool KcQueryModelToSql::GetCheckedMaxRecords(CString& strDigits) const {
  strDigits = m_pModel->GetMaxRecords();
  return strDigits.IsEmpty() || KcQueryUtilities::IsValidNumber(strDigits);
}

bool KcQueryModelToSql::BuildStatement(CString& strOut) {
  strOut.Empty();
  CString strMax;
  // Checked first for every dialect, so an invalid row limit empties the text even where the
  // dialect writes no limit clause.
  if (!GetCheckedMaxRecords(strMax)) return false;
  const KcQueryParamDLP& parameters = m_pModel->GetParameterList();
  for (POSITION position = parameters.GetHeadPosition(); position != nullptr;) {
    const KcQueryParam* pParam = parameters.GetNext(position);
    if (pParam == nullptr) break;
    m_parameterNames.AddTail(new CString(pParam->GetName()));
  }
  // The parser from CreateParser is owned here; the old one is deleted first so that a second call
  // does not leak it. PrependParametersWithColon does nothing until this is set.
  delete m_pParser;
  m_pParser = m_pModel->CreateParser();
  CString strSelect, strFrom, strWhere, strHaving, strGroupBy, strOrderBy;
  if (!GetSelectClause(strSelect) || !GetFromClause(strFrom) || !GetWhereClause(strWhere) ||
      !GetHavingClause(strHaving) || !GetGroupByClause(strGroupBy) || !GetOrderByClause(strOrderBy))
    return false;
  // HAVING is built before GROUP BY but must follow it in the text, so the order here is the one
  // that matters. Each later clause brings its own leading line break or is empty.
  strOut = strSelect + strFrom + strWhere + strGroupBy + strHaving + strOrderBy;
  return true;
}

CString KcQueryModelToSql::GetQueryText() {
  CString strText;
  return BuildStatement(strText) ? strText : CString();
}

bool KcQueryModelToSql::GetDistinctClause(CString& strOut) {
  strOut = m_pModel->IsUniqueResults() ? "DISTINCT " : "";
  return true;
}

// The base writes no row limit; a dialect with a limit syntax overrides this and places the result
// itself, either after SELECT or at the end of the statement.
bool KcQueryModelToSql::GetMaxRecordsClause(CString& strOut) {
  strOut.Empty();
  return true;
}

bool KcQueryModelToSql::GetSelectClause(CString& strOut) {
  CString strDistinct;
  GetDistinctClause(strDistinct);
  return ComposeSelectClause(strDistinct, CString(), strOut);
}

// Returns false when no column gives any text, which fails the statement, since a SELECT needs at
// least one item.
bool KcQueryModelToSql::GetSelectSubClause(CString& strOut) {
  strOut.Empty();
  const KcQueryModelColumnList& columns = m_pModel->GetColumnList();
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelColumnInfo* pColumn = columns.GetNext(position);
    if (pColumn == nullptr) break;
    CString strExpr = pColumn->GetFieldExpr();
    PrependParametersWithColon(strExpr);
    CString strAlias = pColumn->GetAlias();
    // Runs before the comparison and DelimitName, so an alias quoted here is seen as already
    // delimited and is not quoted again.
    quoteLowerCaseLetters(strAlias);
    CString strItem = strExpr;
    // An alias equal to its expression adds nothing and is left out, and "*" cannot take one.
    if (!strAlias.IsEmpty() && strAlias != strExpr && strExpr != "*")
      strItem = strExpr + " AS " + DelimitName(strAlias, true);
    if (!strOut.IsEmpty()) strOut += ",\n       ";
    strOut += strItem;
  }
  return !strOut.IsEmpty();
}

// Writes the tables as a comma-separated list and fails when there are none. The owner setting is
// read once, so all tables of one statement follow the same choice.
bool KcQueryModelToSql::GetFromClause(CString& strOut) {
  strOut.Empty();
  const bool bOwners = WriteTableOwners();
  const KcQueryModelTableList& tables = m_pModel->GetTableList();
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelTable* pTable = tables.GetNext(position);
    if (pTable == nullptr) break;
    const CString strOwner = DelimitName(pTable->GetOwner(), true);
    const CString strName = DelimitName(pTable->GetName(), true);
    CString strAlias = DelimitName(pTable->GetAlias());
    const CString strQualified = !strOwner.IsEmpty() && bOwners ? strOwner + "." + strName : strName;
    CString strEntry = strQualified;
    // Table t with alias t is written as t without an owner, but as dbo.t t with owner dbo,
    // because the alias is compared with the qualified name. An empty alias becomes the table
    // name, so expressions can use the bare name whether or not the owner is written.
    if (strAlias != strQualified) {
      if (strAlias.IsEmpty()) strAlias = strName;
      strEntry = strQualified + " " + strAlias;
    }
    strOut += strOut.IsEmpty() ? "\nFROM " : ",\n     ";
    strOut += strEntry;
  }
  return !strOut.IsEmpty();
}

// Joins the constraints with AND and leaves the result empty when there are none; GetWhereClause
// adds the WHERE keyword and the row filter.
bool KcQueryModelToSql::GetJoinClause(CString& strOut) {
  strOut.Empty();
  const KcQueryModelJoinList& joins = m_pModel->GetJoinConstraintList();
  for (POSITION position = joins.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelJoinConstraint* pJoin = joins.GetNext(position);
    if (pJoin == nullptr) break;
    if (!strOut.IsEmpty()) strOut += " AND ";
    strOut += pJoin->GetExpr1() + " " + pJoin->GetOperator() + " " + pJoin->GetExpr2();
  }
  return true;
}

bool KcQueryModelToSql::GetWhereClause(CString& strOut) {
  CString strFilter = TrimmedOfBlanks(m_pModel->GetRowFilterConstraint());
  PrependParametersWithColon(strFilter);
  CString strJoins;
  GetJoinClause(strJoins);
  if (!strJoins.IsEmpty() && !strFilter.IsEmpty())
    strOut = "\nWHERE " + strJoins + " AND " + strFilter;
  else if (!strJoins.IsEmpty())
    strOut = "\nWHERE " + strJoins;
  else if (!strFilter.IsEmpty())
    strOut = "\nWHERE " + strFilter;
  else
    strOut.Empty();
  BreakWhereClause(strOut);
  return true;
}

// Puts what follows each AND on a new line, indented by six blanks to line up with the text after
// "WHERE ". Only white space changes, so the AND of a BETWEEN may be broken as well without harm.
void KcQueryModelToSql::BreakWhereClause(CString& strText) {
  if (strText.IsEmpty()) return;
  for (int nPos = KcQueryUtilities::FindKeywordPosition(strText, "AND", 0); nPos >= 0;
       nPos = KcQueryUtilities::FindKeywordPosition(strText, "AND", nPos + 1)) {
    CString strRest = strText.Mid(nPos + 3);
    strRest.TrimLeft();
    strText = strText.Left(nPos + 3) + "\n      " + strRest;
  }
}

bool KcQueryModelToSql::GetHavingClause(CString& strOut) {
  CString strHaving = TrimmedOfBlanks(m_pModel->GetGroupingFilterConstraint());
  strOut.Empty();
  if (strHaving.IsEmpty()) return true;
  PrependParametersWithColon(strHaving);
  strOut = "\nHAVING " + strHaving;
  return true;
}

// Grouping is needed only when the query has aggregates in its columns or its HAVING condition;
// otherwise the clause is empty. Every column without an aggregate model becomes a grouping item.
bool KcQueryModelToSql::GetGroupByClause(CString& strOut) {
  strOut.Empty();
  if (m_pModel->GetAggregateList().IsEmpty() && !m_pModel->HavingClauseIncludesAggregate()) return true;
  const KcQueryModelColumnList& columns = m_pModel->GetColumnList();
  int nPosition = 0;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelColumnInfo* pColumn = columns.GetNext(position);
    // Counted before aggregate columns are skipped, because an ordinal refers to the place in the
    // SELECT list.
    ++nPosition;
    if (pColumn->GetAggregateModel() != nullptr) continue;
    CString strItem = pColumn->GetFieldExpr();
    PrependParametersWithColon(strItem);
    // For the columns a, SUM(b), c * 2 the grouping is a, 3 if CanParseField refuses c * 2.
    // Dialects without ordinals repeat the expression.
    if (SupportOrdinalColumnReferences() && !KcQueryUtilities::CanParseField(strItem)) strItem.Format("%d", nPosition);
    strOut += strOut.IsEmpty() ? "\nGROUP BY " : ",\n         ";
    strOut += strItem;
  }
  return true;
}

bool KcQueryModelToSql::GetOrderByClause(CString& strOut) {
  strOut.Empty();
  const KcQueryModelSortList& sorts = m_pModel->GetSortList();
  const KcQueryModelColumnList& columns = m_pModel->GetColumnList();
  for (POSITION position = sorts.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelSort* pSort = sorts.GetNext(position);
    if (pSort == nullptr) break;
    CString strItem = pSort->GetFieldExpr();
    PrependParametersWithColon(strItem);
    if (SupportOrdinalColumnReferences() && !KcQueryUtilities::CanParseField(strItem)) {
      int nIndex = 0;
      int nFound = 0;
      // The column is found by pointer, not by text, so two columns with equal expressions keep
      // their own positions. Counting starts at 1, as SQL ordinals do.
      for (POSITION columnPosition = columns.GetHeadPosition(); columnPosition != nullptr;) {
        ++nIndex;
        if (columns.GetNext(columnPosition) == pSort->GetColumnInfo()) {
          nFound = nIndex;
          break;
        }
      }
      strItem.Format("%d", nFound);
    }
    // Any sort type but exactly "ascending" is written descending.
    const CString strDirection = pSort->GetSortType() == "ascending" ? " ASC" : " DESC";
    strOut += strOut.IsEmpty() ? "\nORDER BY " : ",\n         ";
    strOut += strItem + strDirection;
  }
  return true;
}

// Walks the tokens and puts a colon before each one that equals a parameter name, ignoring case.
// Whole tokens are compared, so parameter p1 is not found inside p10. With no names or no parser
// the text stays as it is.
void KcQueryModelToSql::PrependParametersWithColon(CString& strText) {
  if (strText.IsEmpty() || m_parameterNames.IsEmpty() || m_pParser == nullptr) return;
  KcSqlIterator iterator(*m_pParser, strText);
  CString strPrevious;
  iterator.First();
  while (!iterator.IsDone()) {
    CString strToken;
    int nStart = 0;
    int nEnd = 0;
    iterator.CurrentToken(&strToken, &nStart, &nEnd);
    bool bParameter = false;
    for (POSITION position = m_parameterNames.GetHeadPosition(); position != nullptr && !bParameter;)
      bParameter = m_parameterNames.GetNext(position)->CompareNoCase(strToken) == 0;
    // A token right after ":" is already marked, so :p1 does not become ::p1 and repeated passes
    // change nothing.
    if (bParameter && strPrevious != ":") {
      strText = strText.Left(nStart) + ":" + strText.Mid(nStart);
      iterator.SetExpr(strText);
      strPrevious = strToken;
      // The inserted colon moves the token one place right. In "a = p1" the token spans 4 to 6; in
      // "a = :p1" it ends at 7, and scanning goes on from there. SetExpr must come first, because
      // this call reads the next token from the new text.
      iterator.SetScanPos(nEnd + 1);
      continue;
    }
    strPrevious = strToken;
    iterator.Next();
  }
}

// ---- Dialects ----------------------------------------------------------------

bool KcQueryModelToSql::GetRowLimitText(const char* lpszBefore, const char* lpszAfter, CString& strOut) const {
  CString strMax;
  if (!GetCheckedMaxRecords(strMax)) return false;
  strOut = strMax.IsEmpty() ? CString() : CString(lpszBefore) + strMax + lpszAfter;
  return true;
}

// Both dialect orders go through here: Calvera passes the limit first and gives SELECT FIRST 10
// DISTINCT a, Access passes DISTINCT first and gives SELECT DISTINCT TOP 10 a.
bool KcQueryModelToSql::ComposeSelectClause(const CString& strFirst, const CString& strSecond, CString& strOut) {
  CString strItems;
  if (!GetSelectSubClause(strItems)) {
    strOut.Empty();
    return false;
  }
  strOut = "SELECT " + strFirst + strSecond + strItems;
  return true;
}

bool KcQueryModelToCalveraSql::GetMaxRecordsClause(CString& strOut) { return GetRowLimitText("FIRST ", " ", strOut); }

bool KcQueryModelToCalveraSql::GetSelectClause(CString& strOut) {
  CString strMax, strDistinct;
  if (!GetMaxRecordsClause(strMax)) return false;
  GetDistinctClause(strDistinct);
  return ComposeSelectClause(strMax, strDistinct, strOut);
}

bool KcQueryModelToAccessSql::GetMaxRecordsClause(CString& strOut) { return GetRowLimitText("TOP ", " ", strOut); }

bool KcQueryModelToAccessSql::GetSelectClause(CString& strOut) {
  CString strMax, strDistinct;
  if (!GetMaxRecordsClause(strMax)) return false;
  GetDistinctClause(strDistinct);
  return ComposeSelectClause(strDistinct, strMax, strOut);
}

// The limit is the last line of the statement, so it can only be added after BuildStatement has
// written ORDER BY.
CString KcQueryModelToAmbraSql::GetQueryText() {
  CString strText, strFetch;
  if (!BuildStatement(strText) || !GetMaxRecordsClause(strFetch)) return CString();
  return strText + strFetch;
}

bool KcQueryModelToAmbraSql::GetMaxRecordsClause(CString& strOut) {
  CString strMax;
  if (!GetCheckedMaxRecords(strMax)) return false;
  if (strMax.IsEmpty())
    strOut.Empty();
  else if (strMax == "1")
    strOut = "\nFETCH FIRST ROW ONLY";
  else
    strOut = "\nFETCH FIRST " + strMax + " ROWS ONLY";
  return true;
}

// Total and Q1 are quoted, TOTAL is not. An alias that holds a quote is left to DelimitName, as is
// an upper-case alias with a blank.
void KcQueryModelToAmbraSql::quoteLowerCaseLetters(CString& strAlias) {
  if (strAlias.Find('"') >= 0) return;
  CString strUpper = strAlias;
  strUpper.MakeUpper();
  bool bQuote = strUpper != strAlias;
  for (int i = 0; i < strAlias.GetLength() && !bQuote; ++i) bQuote = strAlias[i] >= '0' && strAlias[i] <= '9';
  if (bQuote) strAlias = "\"" + strAlias + "\"";
}

CString KcQueryModelToLimitSql::GetQueryText() {
  CString strText, strLimit;
  if (!BuildStatement(strText) || !GetMaxRecordsClause(strLimit)) return CString();
  return strText + strLimit;
}

bool KcQueryModelToLimitSql::GetMaxRecordsClause(CString& strOut) { return GetRowLimitText("\nLIMIT ", "", strOut); }

// Types without a case of their own get the Calvera generator, so the result is not null. The
// generator keeps pModel, which must outlive it.
KcQueryModelToSql* CreateQueryModelToSql(KeDBMSType type, KcQueryModel* pModel) {
  switch (type) {
    case MS_SQL:
      return new KcQueryModelToMicrosoftSql(pModel);
    case ORACLE:
      return new KcQueryModelToOracleSql(pModel);
    case AMBRA:
    case JOV_DBMS:
      return new KcQueryModelToAmbraSql(pModel);
    case MS_ACCESS:
      return new KcQueryModelToAccessSql(pModel);
    case ROOKWELL:
      return new KcQueryModelToRookwellSql(pModel);
    case SQLITE:
      return new KcQueryModelToLimitSql(pModel);
    case POSTGRESQL:
      return new KcQueryModelToPostgresSql(pModel);
    default:
      return new KcQueryModelToCalveraSql(pModel);
  }
}

// An empty result means that the statement could not be built, for instance for a model without
// columns or tables.
CString KcQueryModel::GetQueryText(KeDBMSType type) {
  KcQueryModelToSql* pGenerator = CreateQueryModelToSql(type, this);
  const CString strText = pGenerator->GetQueryText();
  delete pGenerator;
  return strText;
}
