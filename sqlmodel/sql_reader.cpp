/*
 * Reads the text of a SELECT statement back into a query model. KcQueryModel::BuildQueryModel
 * creates the reader for the DBMS type, and the reader first records where each clause starts and
 * ends, then builds the model clause by clause from those ranges. Columns come first because GROUP
 * BY and ORDER BY look them up, and tables must exist in the workbook's catalogue. The dialect
 * readers differ in where they expect the row limit: in the first SELECT item or at the end of the
 * statement.
 */
#include "sqlmodel/sql_reader.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "datapak/query_utilities.h"
#include "workbook/workbook.h"

namespace {

using Q = KcQueryUtilities;

CString TrimmedCopy(const CString& strText) {
  CString strCopy = strText;
  strCopy.TrimLeft();
  strCopy.TrimRight();
  return strCopy;
}

// The pieces of a comma-separated list, commas inside quotes and groups
// ignored.
std::vector<CString> SplitList(const CString& strContent) {
  std::vector<CString> items;
  // Pieces are not trimmed, so "a, b" gives "a" and " b"; the builders trim them. At least one
  // piece is returned even for empty content, and the builders refuse a blank one.
  for (int nPos = 0;;) {
    CString strPiece;
    const int nSeparator = Q::GetCammaSeparatedString(strContent, strPiece, nPos);
    items.push_back(strPiece);
    if (nSeparator <= 0) break;
    nPos = nSeparator + 1;
  }
  return items;
}

const KcWorkbookCatalog* Catalog(KcWorkbookBase* pWorkbook) {
  // Both kinds of workbook keep their tables and aggregates in the catalogue.
  return static_cast<const KcWorkbookCatalog*>(pWorkbook);
}

}  // namespace

// nStart is the first character and nEnd the one just after the last. A negative start stands for
// an absent clause and gives empty text.
CString KcSqlToQueryModel::Clause(int nStart, int nEnd) const {
  if (nStart < 0 || nEnd < nStart) return CString();
  return m_strText.Mid(nStart, nEnd - nStart);
}

// Takes the keyword off the front only; " FIRST 10 ROWS" becomes "10 ROWS". The text is trimmed
// even when the result is false, so a caller can try another keyword on it.
bool KcSqlToQueryModel::RemoveKeywordString(CString& strText, const CString& strKeyword) {
  strText = TrimmedCopy(strText);
  if (Q::FindKeywordPosition(strText, strKeyword, 0) != 0) return false;
  strText = TrimmedCopy(strText.Mid(strKeyword.GetLength()));
  return true;
}

// Empty text, or a lone semicolon, succeeds and leaves the model untouched. The first failing step
// ends the reading, and what earlier steps added stays in the model.
bool KcSqlToQueryModel::BuildQueryModel() {
  if (m_pWorkbook == nullptr) return false;
  // Trimming must come before the clause positions are taken, since they are indexes into this
  // string.
  m_strText = TrimmedCopy(m_strText);
  if (m_strText.IsEmpty()) return true;
  if (m_strText[m_strText.GetLength() - 1] == ';') m_strText = TrimmedCopy(m_strText.Left(m_strText.GetLength() - 1));
  if (m_strText.IsEmpty()) return true;
  return InitializeClausesPositions() && BuildSelectModel() && BuildFromModel() && BuildWhereModel() &&
         BuildHavingModel() && BuildAggregateModel() && BuildOrderByModel();
}

// Each keyword found sets the start of its own clause and the end of the one before it in the
// fixed order. In "SELECT a FROM t WHERE a > 1" FROM is at 9 and WHERE at 16, so the select range
// is 6 to 8, the table range 13 to 15, and the condition starts at 21. Ends that belong to absent
// clauses are passed on later by CloseClauseGaps.
bool KcSqlToQueryModel::FindClausesUpToOrderBy() {
  if (Q::FindKeywordPosition(m_strText, "SELECT", 0) != 0) return false;
  m_nSelectStart = 6;
  const int nFrom = Q::FindKeywordPosition(m_strText, "FROM", m_nSelectStart);
  if (nFrom < 0) return false;
  m_nSelectEnd = nFrom - 1;
  m_nFromStart = nFrom + 4;
  const int nWhere = Q::FindKeywordPosition(m_strText, "WHERE", m_nFromStart);
  if (nWhere > 0) {
    m_nFromEnd = nWhere - 1;
    m_nWhereStart = nWhere + 5;
  }
  const int nFromWhere = m_nWhereStart >= 0 ? m_nWhereStart : m_nFromStart;
  const int nGroupBy = Q::FindKeywordPosition(m_strText, "GROUP BY", nFromWhere);
  const int nHaving = Q::FindKeywordPosition(m_strText, "HAVING", nFromWhere);
  // Both searches start at the same place, so the order of the two clauses has to be checked here.
  if (nGroupBy >= 0 && nHaving >= 0 && nHaving < nGroupBy) return false;
  if (nGroupBy >= 0) {
    m_nWhereEnd = nGroupBy - 1;
    m_nGroupByStart = nGroupBy + 8;
  }
  if (nHaving >= 0) {
    // Without GROUP BY this end still matters: CloseClauseGaps hands it to WHERE, or further on to
    // FROM.
    m_nGroupByEnd = nHaving - 1;
    m_nHavingStart = nHaving + 6;
  }
  // The search starts in the last clause found so far, so an ORDER BY cannot be matched before it.
  const int nOrderFrom = m_nHavingStart >= 0    ? m_nHavingStart
                         : m_nGroupByStart >= 0 ? m_nGroupByStart
                         : m_nWhereStart >= 0   ? m_nWhereStart
                                                : m_nFromStart;
  const int nOrderBy = Q::FindKeywordPosition(m_strText, "ORDER BY", nOrderFrom);
  if (nOrderBy >= 0) {
    m_nHavingEnd = nOrderBy - 1;
    m_nOrderByStart = nOrderBy + 8;
  }
  return true;
}

// Passes the end of each absent clause to the clause before it. It must go from last to first and
// needs m_nOrderByEnd set: for "SELECT a FROM t" the length 15 travels through all the absent
// clauses to m_nFromEnd.
void KcSqlToQueryModel::CloseClauseGaps() {
  if (m_nOrderByStart < 0) m_nHavingEnd = m_nOrderByEnd;
  if (m_nHavingStart < 0) m_nGroupByEnd = m_nHavingEnd;
  if (m_nGroupByStart < 0) m_nWhereEnd = m_nGroupByEnd;
  if (m_nWhereStart < 0) m_nFromEnd = m_nWhereEnd;
}

bool KcSqlToQueryModel::InitializeClausesPositions() {
  if (!FindClausesUpToOrderBy()) return false;
  m_nOrderByEnd = m_strText.GetLength();
  CloseClauseGaps();
  return true;
}

bool KcSqlToQueryModel::BuildSelectModel() {
  const std::vector<CString> items = SplitList(Clause(m_nSelectStart, m_nSelectEnd));
  for (size_t i = 0; i < items.size(); ++i) {
    CString strItem = items[i];
    // Only the first item can carry DISTINCT or a leading row limit, so it has its own builder.
    if (!(i == 0 ? BuildFirstColumnInfo(strItem) : BuildColumnInfo(strItem))) return false;
  }
  return true;
}

// Splits an item such as price * 2 AS Total into expression and alias. Without AS the whole item
// is the expression, and an AS with nothing after it fails.
bool KcSqlToQueryModel::BuildColumnInfo(CString& strItem) {
  strItem = TrimmedCopy(strItem);
  if (strItem.IsEmpty()) return false;
  const int nAs = Q::FindKeywordPosition(strItem, "AS", 0);
  if (nAs <= 0) {
    m_pModel->AppendColumn(new KcQueryModelColumnInfo(strItem, CString(), nullptr, nullptr, true));
    return true;
  }
  const CString strExpr = TrimmedCopy(strItem.Left(nAs));
  CString strAlias = TrimmedCopy(strItem.Mid(nAs + 2));
  if (strAlias.IsEmpty()) return false;
  Q::RemoveDelimiters(strAlias);
  m_pModel->AppendColumn(new KcQueryModelColumnInfo(strExpr, strAlias, nullptr, nullptr, true));
  return true;
}

// The flag is only ever set here, not cleared, and the result is true with or without the keyword.
// The blank left in front of the rest is trimmed by the next step.
bool KcSqlToQueryModel::BuildDistinctInfo(CString& strItem) {
  strItem = TrimmedCopy(strItem);
  if (Q::FindKeywordPosition(strItem, "DISTINCT", 0) == 0) {
    strItem = strItem.Mid(8);
    m_pModel->SetUniqueResults(true);
  }
  return true;
}

bool KcSqlToQueryModel::BuildFirstColumnInfo(CString& strItem) {
  return BuildDistinctInfo(strItem) && BuildColumnInfo(strItem);
}

// The result is false only for a keyword without a valid count; a missing keyword is no error and
// shows in bFound. For "TOP 10 name" the limit is 10 and strRest is " name". The count must be
// followed by white space, so "TOP 10" with no column fails.
bool KcSqlToQueryModel::TakeLeadingCount(const CString& strItem, const CString& strKeyword, CString& strRest,
                                         bool& bFound) {
  bFound = false;
  strRest = TrimmedCopy(strItem);
  if (Q::FindKeywordPosition(strRest, strKeyword, 0) != 0) return true;
  bFound = true;
  strRest = strRest.Mid(strKeyword.GetLength());
  strRest.TrimLeft();
  const int nWhite = Q::FindWhiteCharPosition(strRest);
  if (nWhite <= 0) return false;
  const CString strNumber = strRest.Left(nWhite);
  if (!Q::IsValidNumber(strNumber)) return false;
  m_pModel->SetMaxRecords(strNumber);
  strRest = strRest.Mid(nWhite);
  return true;
}

// The count is taken before DISTINCT, matching the order in which the Calvera generator writes
// them: FIRST 10 DISTINCT name.
bool KcCalveraSqlToQueryModel::BuildFirstColumnInfo(CString& strItem) {
  CString strRest;
  bool bFound = false;
  if (!TakeLeadingCount(strItem, "FIRST", strRest, bFound)) return false;
  return KcSqlToQueryModel::BuildFirstColumnInfo(bFound ? strRest : strItem);
}

// Here DISTINCT comes before the count, as in DISTINCT TOP 10 name. An item that held nothing but
// DISTINCT is refused.
bool KcAccessSqlToQueryModel::BuildFirstColumnInfo(CString& strItem) {
  BuildDistinctInfo(strItem);
  strItem = TrimmedCopy(strItem);
  if (strItem.IsEmpty()) return false;
  CString strRest;
  bool bFound = false;
  if (!TakeLeadingCount(strItem, "TOP", strRest, bFound)) return false;
  return BuildColumnInfo(bFound ? strRest : strItem);
}

bool KcSqlToQueryModel::BuildFromModel() {
  for (CString strItem : SplitList(Clause(m_nFromStart, m_nFromEnd)))
    if (!BuildTableInfo(strItem)) return false;
  return true;
}

// Accepts both "orders AS o" and "orders o". With AS the alias is required; otherwise the first
// white space divides name and alias, and without any the alias stays empty.
bool KcSqlToQueryModel::BuildTableInfo(CString& strItem) {
  strItem = TrimmedCopy(strItem);
  if (strItem.IsEmpty()) return false;
  CString strName = strItem;
  CString strAlias;
  const int nAs = Q::FindKeywordPosition(strItem, "AS", 0);
  if (nAs > 0) {
    strName = TrimmedCopy(strItem.Left(nAs));
    strAlias = TrimmedCopy(strItem.Mid(nAs + 2));
    if (strAlias.IsEmpty()) return false;
  } else {
    const int nWhite = Q::FindWhiteCharPosition(strItem);
    if (nWhite > 0) {
      strName = TrimmedCopy(strItem.Left(nWhite));
      strAlias = TrimmedCopy(strItem.Mid(nWhite));
    }
  }
  return BuildTableInfoModel(strName, strAlias);
}

// Looks the table up in the catalogue, by owner too when the text gives one, and fails if it is
// not there.
bool KcSqlToQueryModel::BuildTableInfoModel(const CString& strName, const CString& strAliasIn) {
  CString strOwner;
  CString strTable;
  Q::ExtractOwnerAndTable(strName, strOwner, strTable);
  Q::RemoveDelimiters(strTable);
  const KcWorkbookCatalog* pCatalog = Catalog(m_pWorkbook);
  KcWorkbookTableList* pTables = const_cast<KcWorkbookCatalog*>(pCatalog)->GetTableList();
  const KcWorkbookTable* pTable =
      !strOwner.IsEmpty() ? pTables->FindTable(strOwner, strTable) : pTables->FindTableNoOwner(strTable);
  if (pTable == nullptr) return false;
  CString strAlias = strAliasIn;
  if (strAlias.IsEmpty())
    strAlias = strTable;
  else
    Q::RemoveDelimiters(strAlias);
  // Tables are added one at a time, so each alias is checked against those before it: "orders a,
  // orders b" can pass, while "orders, orders" repeats the default alias.
  if (!m_pModel->IsUniqueTableAlias(strAlias)) return false;
  // Owner and name come from the catalogue entry, not from the text, so generated SQL uses the
  // catalogue's spelling.
  m_pModel->AppendTable(new KcQueryModelTable(pTable->GetOwnerDirect(), pTable->GetName(), strAlias));
  return true;
}

bool KcSqlToQueryModel::BuildWhereModel() {
  // The whole condition is kept as text, joins included; they are not turned back into join
  // constraints. Colons before parameters stay too, and the generator does not add a second one.
  if (m_nWhereStart >= 0) m_pModel->SetRowFilterConstraint(TrimmedCopy(Clause(m_nWhereStart, m_nWhereEnd)));
  return true;
}

bool KcSqlToQueryModel::BuildHavingModel() {
  if (m_nHavingStart >= 0) m_pModel->SetGroupingFilterConstraint(TrimmedCopy(Clause(m_nHavingStart, m_nHavingEnd)));
  return true;
}

// Without GROUP BY the grouping flag is cleared; with it, every listed item must name a column
// already read from the SELECT list. The model's own BuildAggregateModel comes last in both cases,
// after the grouping columns are marked.
bool KcSqlToQueryModel::BuildAggregateModel() {
  KcWorkbookCatalog* pCatalog = const_cast<KcWorkbookCatalog*>(Catalog(m_pWorkbook));
  const KcWorkbookAggregateList* pAggregates = pCatalog->GetAggregateList();
  if (m_nGroupByStart < 0) {
    m_pModel->SetGroupingFlag(false);
    return !m_pModel->BuildAggregateModel(pAggregates);
  }
  m_pModel->SetGroupingFlag(true);
  for (CString strItem : SplitList(TrimmedCopy(Clause(m_nGroupByStart, m_nGroupByEnd))))
    if (!BuildGroupingInfo(strItem)) return false;
  // The model's method reports the other way round: true from it makes the reading fail.
  return !m_pModel->BuildAggregateModel(pAggregates);
}

// Finds the column that a GROUP BY or ORDER BY item refers to, by position, expression or alias,
// in that order. An expression match therefore wins over another column's alias.
KcQueryModelColumnInfo* KcSqlToQueryModel::FindNamedColumn(const CString& strItem) const {
  if (Q::IsValidNumber(strItem)) {
    // strtol reports overflow only through errno, which it does not reset on success, so it is
    // cleared first.
    errno = 0;
    const long nPosition = std::strtol(strItem.GetString(), nullptr, 10);
    // Positions count from 1: with two columns, 0 and 3 are refused. The check also makes the cast
    // to int below fit.
    if (errno != 0 || nPosition < 1 || nPosition > m_pModel->GetColumnList().GetCount()) return nullptr;
    return m_pModel->FindColumnInfoBasedPos(static_cast<int>(nPosition - 1));
  }
  KcQueryModelColumnInfo* pColumn = m_pModel->FindColumnInfo(strItem);
  return pColumn != nullptr ? pColumn : m_pModel->FindColumnInfoByAlias(strItem);
}

bool KcSqlToQueryModel::BuildGroupingInfo(CString& strItem) {
  strItem = TrimmedCopy(strItem);
  if (strItem.IsEmpty()) return false;
  KcQueryModelColumnInfo* pColumn = FindNamedColumn(strItem);
  if (pColumn == nullptr) return false;
  // Marks the column as one that is grouped by, not aggregated.
  pColumn->SetAggregate(false);
  return true;
}

bool KcSqlToQueryModel::BuildOrderByModel() {
  if (m_nOrderByStart < 0) return true;
  int nNumber = 0;
  // Sorts are numbered from 1 in the order they are written, which is their order of precedence.
  for (CString strItem : SplitList(Clause(m_nOrderByStart, m_nOrderByEnd)))
    if (!BuildOrderingInfo(strItem, ++nNumber)) return false;
  return true;
}

// "name DESC" gives the expression name and "descending"; without a direction the sort is
// ascending, the SQL default. The generator compares with exactly "ascending", so these strings
// must match it.
void KcSqlToQueryModel::ParseOrderingExpression(const CString& strItem, CString& strExpr, CString& strSortType) {
  const int n = strItem.GetLength();
  strExpr = strItem;
  strSortType = "ascending";
  // The length test leaves at least one character for the expression, so an item that is just DESC
  // is taken as a column name.
  if (n > 4 && strItem.Right(4).CompareNoCase("DESC") == 0) {
    strSortType = "descending";
    strExpr = strItem.Left(n - 4);
    strExpr.TrimRight();
  } else if (n > 4 && strItem.Right(3).CompareNoCase("ASC") == 0) {
    strExpr = strItem.Left(n - 3);
    strExpr.TrimRight();
  }
}

bool KcSqlToQueryModel::BuildOrderingInfo(CString& strItem, int nNumber) {
  strItem = TrimmedCopy(strItem);
  if (strItem.IsEmpty()) return false;
  CString strExpr;
  CString strSortType;
  ParseOrderingExpression(strItem, strExpr, strSortType);
  KcQueryModelColumnInfo* pColumn = FindNamedColumn(strExpr);
  if (pColumn == nullptr) return false;
  auto* pSort = new KcQueryModelSort(pColumn, strSortType, nNumber);
  // A sort the model refuses is still owned here and must be freed.
  if (!m_pModel->AppendSortModel(pSort)) {
    delete pSort;
    return false;
  }
  // Linked only after the model has accepted the sort; earlier, a refusal would leave the column
  // pointing to a deleted object.
  pColumn->SetSortModel(pSort);
  return true;
}

// ---- A trailing row-limit clause -----------------------------------------------

bool KcTrailingLimitSqlToQueryModel::InitializeClausesPositions() {
  if (!FindClausesUpToOrderBy()) return false;
  const int nFrom = m_nGroupByStart >= 0 ? m_nGroupByStart : m_nWhereStart >= 0 ? m_nWhereStart : m_nFromStart;
  const int nFetch = Q::FindKeywordPosition(m_strText, m_strKeyword, nFrom);
  if (nFetch >= 0) {
    // The limit clause ends whatever clause comes before it. With the keyword LIMIT, "SELECT a
    // FROM t LIMIT 5" has it at 16, so this end is 15 and CloseClauseGaps carries it back to FROM.
    // If it were set after that call, the limit would be read as part of the table list.
    m_nOrderByEnd = nFetch - 1;
    m_nFetchStart = nFetch + m_strKeyword.GetLength();
    m_nFetchEnd = m_strText.GetLength();
  } else {
    m_nOrderByEnd = m_strText.GetLength();
    // Tells BuildQueryModel that there is no row limit to read.
    m_nFetchStart = -1;
  }
  CloseClauseGaps();
  return true;
}

// The limit is read last, and only if the rest of the statement was accepted.
bool KcTrailingLimitSqlToQueryModel::BuildQueryModel() {
  if (!KcSqlToQueryModel::BuildQueryModel()) return false;
  return m_nFetchStart < 0 || BuildMaxRecordInfo(TrimmedCopy(Clause(m_nFetchStart, m_nFetchEnd)));
}

// Reads what follows the keyword, in the two forms the Ambra generator writes: "FIRST ROW ONLY"
// means 1, "FIRST 10 ROWS ONLY" means 10. ROW and ROWS are accepted in either form.
bool KcAmbraSqlToQueryModel::BuildMaxRecordInfo(const CString& strContent) {
  CString strText = strContent;
  if (!RemoveKeywordString(strText, "FIRST")) return false;
  CString strMax = "1";
  if (!RemoveKeywordString(strText, "ROWS") && !RemoveKeywordString(strText, "ROW")) {
    const int nWhite = Q::FindWhiteCharPosition(strText);
    if (nWhite <= 0) return false;
    strMax = strText.Left(nWhite);
    if (!Q::IsValidNumber(strMax)) return false;
    strText = strText.Mid(nWhite);
    if (!RemoveKeywordString(strText, "ROWS") && !RemoveKeywordString(strText, "ROW")) return false;
  }
  // Nothing may follow ONLY, and the limit is stored only after the whole clause has been checked.
  if (TrimmedCopy(strText).CompareNoCase("ONLY") != 0) return false;
  m_pModel->SetMaxRecords(strMax);
  return true;
}

// The content must be a number and nothing else, so "10 OFFSET 5" fails the reading.
bool KcLimitSqlToQueryModel::BuildMaxRecordInfo(const CString& strContent) {
  if (!Q::IsValidNumber(strContent)) return false;
  m_pModel->SetMaxRecords(strContent);
  return true;
}

// SQLite and PostgreSQL share one reader, since their row limit is read alike. Types without a
// case get the Calvera reader, and the caller deletes the result.
KcSqlToQueryModel* CreateSqlToQueryModel(KeDBMSType type, KcQueryModel* pModel, KcWorkbookBase* pWorkbook,
                                         const CString& strText) {
  switch (type) {
    case MS_SQL:
      return new KcMicrosoftSqlToQueryModel(pModel, pWorkbook, strText);
    case ORACLE:
      return new KcOracleSqlToQueryModel(pModel, pWorkbook, strText);
    case AMBRA:
      return new KcAmbraSqlToQueryModel(pModel, pWorkbook, strText);
    case MS_ACCESS:
      return new KcAccessSqlToQueryModel(pModel, pWorkbook, strText);
    case ROOKWELL:
      return new KcRookwellSqlToQueryModel(pModel, pWorkbook, strText);
    case SQLITE:
    case POSTGRESQL:
      return new KcLimitSqlToQueryModel(pModel, pWorkbook, strText);
    default:
      return new KcCalveraSqlToQueryModel(pModel, pWorkbook, strText);
  }
}

// The reader works directly on this model, so nothing has to be copied out before it is deleted.
bool KcQueryModel::BuildQueryModel(KeDBMSType type, KcWorkbookBase* pWorkbook, const CString& strSql) {
  KcSqlToQueryModel* pReader = CreateSqlToQueryModel(type, this, pWorkbook, strSql);
  const bool bResult = pReader->BuildQueryModel();
  delete pReader;
  return bResult;
}
