/*
 * Keeps the element lists of a query model and recognises aggregate calls in expression text. The
 * Add methods store copies, AppendSortModel stores the caller's own object in sort-number order,
 * and Clear deletes whatever the lists hold. Recognition runs in layers: FindAggregatePosition
 * scans the text, IsAggregate tests a candidate position, and ParseAggregateInfo extracts the
 * argument. BuildAggregateModel applies this to the output columns, so they must be in the model
 * first, and SetHavingClauseAggregateInfo applies it to the HAVING text.
 */
#include "sqlmodel/query_model.h"

#include <cctype>

#include "datapak/query_utilities.h"
#include "sqlmodel/sql_parser.h"
#include "workbook/workbook_routines.h"

namespace {

// Each pointer leaves the list before its element is deleted, so the list never holds a freed
// element.
template <class TList>
void DeleteAll(TList& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

CString Trimmed(const CString& strText) {
  CString strCopy = strText;
  strCopy.TrimLeft();
  strCopy.TrimRight();
  return strCopy;
}

bool IsWhite(char c) { return KcQueryUtilities::IsWhiteChar(c); }

}  // namespace

// ---- Elements ----------------------------------------------------------------

CString KcQueryModelAggregate::GetAggregateWithArgument() const {
  // Without an argument the display name may be a whole expression, as BuildAggregateModel stores
  // it, so it is returned unchanged.
  if (m_strArgExpr.IsEmpty()) return m_strDisplayName;
  return m_strDisplayName + "(" + m_strArgExpr + ")";
}

// The name is compared ignoring case but the argument must be exactly "*"; ParseAggregateInfo has
// already trimmed the arguments it extracts.
bool KcQueryModelAggregate::IsCountStar() const {
  return m_strDisplayName.CompareNoCase("COUNT") == 0 && m_strArgExpr == "*";
}

CString KcQueryModelAggregate::GetPrefixNameForField() const {
  CString strName = m_strDisplayName + "_";
  KcQueryUtilities::FormatName(strName);
  return strName;
}

// ---- KcQueryModel ------------------------------------------------------------

KcSqlParser* KcQueryModel::CreateParser() const { return new KcSqlParser(); }

// Also run by the destructor. The parameter list does not own its elements, so the model deletes
// them here. Columns and sorts refer to each other by plain pointers that their destructors do not
// follow, so the order of deletion is free.
void KcQueryModel::Clear() {
  m_bUniqueResults = false;
  m_bHavingIncludesAggregate = false;
  m_bGrouping = false;
  m_strMaxRecords.Empty();
  DeleteAll(m_parameters);
  DeleteAll(m_tables);
  DeleteAll(m_columns);
  DeleteAll(m_joins);
  DeleteAll(m_aggregates);
  DeleteAll(m_sorts);
  m_strQueryName.Empty();
  m_strRowFilter.Empty();
  m_strGroupingFilter.Empty();
}

void KcQueryModel::ClearSortList() { DeleteAll(m_sorts); }

void KcQueryModel::AddParameter(const KcQueryParam* pParam) {
  if (pParam != nullptr) m_parameters.AddTail(pParam->Clone());
}

void KcQueryModel::AddTable(const KcQueryModelTable* pTable) {
  if (pTable != nullptr) m_tables.AddTail(new KcQueryModelTable(*pTable));
}

// The copy keeps the original's aggregate and sort pointers; the objects they point to are not
// duplicated.
void KcQueryModel::AddColumn(const KcQueryModelColumnInfo* pColumn) {
  if (pColumn != nullptr) m_columns.AddTail(new KcQueryModelColumnInfo(*pColumn));
}

void KcQueryModel::AddJoinConstraint(const KcQueryModelJoinConstraint* pJoin) {
  if (pJoin != nullptr) m_joins.AddTail(new KcQueryModelJoinConstraint(*pJoin));
}

void KcQueryModel::AddAggregate(const KcQueryModelAggregate* pAggregate) {
  if (pAggregate != nullptr) m_aggregates.AddTail(new KcQueryModelAggregate(*pAggregate));
}

bool KcQueryModel::AppendSortModel(KcQueryModelSort* pSort) {
  const int nNumber = pSort->GetSortNumber();
  // Negative numbers mean no fixed place, so such sorts go to the end and may repeat.
  if (nNumber < 0) {
    m_sorts.AddTail(pSort);
    return true;
  }
  for (POSITION position = m_sorts.GetHeadPosition(); position != nullptr;) {
    const POSITION current = position;
    const KcQueryModelSort* pEntry = m_sorts.GetNext(position);
    if (pEntry == nullptr) break;
    if (pEntry->GetSortNumber() == nNumber) return false;
    // Stopping at the first larger or negative number keeps the order: with 1, 3, -1 in the list,
    // 2 goes before 3 and 5 goes before -1. A duplicate is met before any larger number, so the
    // test above catches it in time.
    if (nNumber < pEntry->GetSortNumber() || pEntry->GetSortNumber() < 0) {
      m_sorts.InsertBefore(current, pSort);
      return true;
    }
  }
  m_sorts.AddTail(pSort);
  return true;
}

bool KcQueryModel::IsUniqueTableAlias(const CString& strAlias) const {
  // An empty alias means none was given, and many tables may lack one.
  if (strAlias.IsEmpty()) return true;
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;)
    if (m_tables.GetNext(position)->GetAlias().CompareNoCase(strAlias) == 0) return false;
  return true;
}

bool KcQueryModel::IsUniqueFieldAlias(const CString& strAlias) const {
  if (strAlias.IsEmpty()) return true;
  for (POSITION position = m_columns.GetHeadPosition(); position != nullptr;)
    if (m_columns.GetNext(position)->GetAlias().CompareNoCase(strAlias) == 0) return false;
  return true;
}

bool KcQueryModel::AreAllAggregateOrAllNonAggregate() const {
  int nAggregated = 0;
  for (POSITION position = m_columns.GetHeadPosition(); position != nullptr;)
    if (m_columns.GetNext(position)->IsAggregate()) ++nAggregated;
  // A model without columns counts as uniform, since the aggregated count is then zero.
  return nAggregated == 0 || nAggregated == m_columns.GetCount();
}

KcQueryModelColumnInfo* KcQueryModel::FindColumnInfo(const CString& strExpr) const {
  for (POSITION position = m_columns.GetHeadPosition(); position != nullptr;) {
    KcQueryModelColumnInfo* pColumn = m_columns.GetNext(position);
    if (pColumn->GetFieldExpr().CompareNoCase(strExpr) == 0) return pColumn;
  }
  return nullptr;
}

KcQueryModelColumnInfo* KcQueryModel::FindColumnInfoByAlias(const CString& strAlias) const {
  for (POSITION position = m_columns.GetHeadPosition(); position != nullptr;) {
    KcQueryModelColumnInfo* pColumn = m_columns.GetNext(position);
    if (pColumn->GetAlias().CompareNoCase(strAlias) == 0) return pColumn;
  }
  return nullptr;
}

// The index is zero-based; one outside the list gives null.
KcQueryModelColumnInfo* KcQueryModel::FindColumnInfoBasedPos(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_columns.GetCount()) return nullptr;
  return m_columns.GetAt(m_columns.FindIndex(nIndex));
}

bool KcQueryModel::IsAggregate(const CString& strExpr, const CString& strAggregate, int nPos) {
  const int n = strAggregate.GetLength();
  // The extra character leaves room for the opening parenthesis, so a bare "SUM" at position 0
  // fails: its length 3 is less than 0 + 3 + 1.
  if (n == 0 || strExpr.GetLength() < nPos + n + 1) return false;
  if (strExpr.Mid(nPos, n).CompareNoCase(strAggregate) != 0) return false;
  // The name must not be the tail of a longer identifier: in "MYSUM(x)" the "Y" before "SUM" rules
  // the match out.
  if (nPos > 0) {
    const char chBefore = strExpr[nPos - 1];
    if (!IsWhite(chBefore) && !KcQueryUtilities::IsMathOperator(chBefore)) return false;
  }
  // Blanks may stand between the name and its parenthesis, so "SUM (x)" is accepted.
  CString strRest = strExpr.Mid(nPos + n);
  strRest.TrimLeft();
  return !strRest.IsEmpty() && strRest[0] == '(';
}

int KcQueryModel::FindAggregatePosition(const CString& strExpr, const CString& strAggregate) {
  if (strAggregate.IsEmpty()) return -1;
  const char chFirst = static_cast<char>(std::toupper(static_cast<unsigned char>(strAggregate[0])));
  for (int i = 0; i < strExpr.GetLength();) {
    // A positive result is the last position of a stretch to jump over, so names inside it are not
    // matched. A negative one ends the search as not found; zero means the character is examined
    // itself.
    const int nPair = KcQueryUtilities::FindCharactersPair(strExpr, i);
    if (nPair < 0) return -1;
    if (nPair > 0) {
      i = nPair + 1;
      continue;
    }
    // Comparing the first letter is a cheap filter before IsAggregate builds substrings.
    if (std::toupper(static_cast<unsigned char>(strExpr[i])) == chFirst && IsAggregate(strExpr, strAggregate, i))
      return i;
    ++i;
  }
  return -1;
}

// True means the aggregate is called somewhere in the expression. The argument is set only when
// the call opens the text: "SUM(price)" gives "price", while "1 + SUM(price)" is found at position
// 4 and leaves strArgument untouched. Callers that read the argument must therefore pass in an
// empty string.
bool KcQueryModel::ParseAggregateInfo(const CString& strExpr, const CString& strAggregate, CString& strArgument) {
  const int nPos = FindAggregatePosition(strExpr, strAggregate);
  if (nPos < 0) return false;
  if (nPos == 0) {
    CString strRest = strExpr.Mid(strAggregate.GetLength());
    if (KcQueryUtilities::RemoveDelimitingParentheses(strRest)) strArgument = Trimmed(strRest);
  }
  return true;
}

bool KcQueryModel::BuildAggregateModel(const KcWorkbookAggregateList* pAggregates) {
  bool bChanged = false;
  for (POSITION position = m_columns.GetHeadPosition(); position != nullptr;) {
    KcQueryModelColumnInfo* pColumn = m_columns.GetNext(position);
    // Columns that already have an aggregate are skipped, so a repeated call adds no second one
    // for them.
    if (pColumn->GetAggregateModel() != nullptr) continue;
    bool bMatched = false;
    // The first workbook aggregate that matches wins. A null list matches nothing, so flagged
    // columns without an aggregate lose their flag below.
    for (POSITION aggregatePosition = pAggregates != nullptr ? pAggregates->GetHeadPosition() : nullptr;
         aggregatePosition != nullptr && !bMatched;) {
      const CString& strDisplay = pAggregates->GetNext(aggregatePosition)->GetDisplayText();
      CString strArgument;
      if (!ParseAggregateInfo(pColumn->GetFieldExpr(), strDisplay, strArgument)) continue;
      bMatched = true;
      // With no separate argument, as in "1 + SUM(price)", the whole expression becomes the
      // display name, and GetAggregateWithArgument gives it back intact.
      auto* pAggregate = strArgument.IsEmpty() ? new KcQueryModelAggregate(pColumn->GetFieldExpr(), CString())
                                               : new KcQueryModelAggregate(strDisplay, strArgument);
      // The model's list owns the aggregate; the column only refers to it.
      m_aggregates.AddTail(pAggregate);
      pColumn->SetAggregateModel(pAggregate);
      if (!pColumn->IsAggregate()) bChanged = true;
    }
    if (!bMatched && pColumn->IsAggregate()) {
      bChanged = true;
      pColumn->SetAggregate(false);
    }
  }
  // Without grouping, columns that are all aggregated or all plain give false, even if flags were
  // cleared above.
  if (!m_bGrouping && AreAllAggregateOrAllNonAggregate()) return false;
  return bChanged;
}

void KcQueryModel::SetHavingClauseAggregateInfo(const KcWorkbookAggregateList* pAggregates) {
  // Trimming first makes a filter of blanks count as empty.
  m_strGroupingFilter = Trimmed(m_strGroupingFilter);
  m_bHavingIncludesAggregate = false;
  if (m_strGroupingFilter.IsEmpty() || pAggregates == nullptr) return;
  for (POSITION position = pAggregates->GetHeadPosition(); position != nullptr;) {
    CString strScratch;
    // The HAVING text is searched for the aggregates' SQL text, whereas columns are matched by
    // display text. Only the presence of a call matters, so the argument is dropped and one hit
    // ends the search.
    if (ParseAggregateInfo(m_strGroupingFilter, pAggregates->GetNext(position)->GetSQLText(), strScratch)) {
      m_bHavingIncludesAggregate = true;
      return;
    }
  }
}
