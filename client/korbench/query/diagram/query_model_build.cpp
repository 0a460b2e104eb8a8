// The diagram turned into a query model (the SQL the studio runs when a query
// is not in SQL mode), and the display-name rules of the design grid.
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/dbms.h"
#include "common/dblink/dbms_type.h"
#include "datapak/query_utilities.h"
#include "sqlmodel/query_model.h"
#include "workbook/workbook_table.h"

namespace {

// Display names hold this many characters before a number is added.
constexpr int kDisplayNameLength = 18;

// The first nCharacters characters of the UTF-8 text (all of it when
// shorter); a multi-byte sequence is kept whole or left out whole.
CString FirstCharacters(const CString& strText, int nCharacters) {
  // The loop walks bytes but counts lead bytes, and the limit is tested before the count goes up,
  // so the cut falls just before the first byte of the character that is too many. With
  // nCharacters 2 and the bytes 61 C3 A9 62, the fourth byte finds nCount at 2 and Left(3) keeps
  // the two-byte character whole.
  const int nLength = strText.GetLength();
  int nCount = 0;
  for (int nByte = 0; nByte < nLength; ++nByte) {
    const auto byte = static_cast<unsigned char>(strText[nByte]);
    if ((byte & 0xC0) == 0x80) continue;  // continuation of the character before
    if (nCount == nCharacters) return strText.Left(nByte);
    ++nCount;
  }
  return strText;
}

// Counts lead bytes, the same unit as FirstCharacters, so the length tests and the cuts below
// agree on names that are not plain ASCII.
int CharacterCount(const CString& strText) {
  int nCount = 0;
  for (int nByte = 0; nByte < strText.GetLength(); ++nByte)
    if ((static_cast<unsigned char>(strText[nByte]) & 0xC0) != 0x80) ++nCount;
  return nCount;
}

// Nothing is cut here: a base of 17 characters gives 18 with the numbers 1 to 9 and 19 from 10 on.
CString Numbered(const CString& strBase, unsigned nNumber) {
  CString strName;
  strName.Format("%s%u", LPCTSTR(strBase), nNumber);
  return strName;
}

}  // namespace

// An exact text comparison, case and spacing included. It rebuilds the model on the way, and so
// may also write missing display names into the grid.
bool KcQueryDiagramObj::MakesSql(const CString& strSql) {
  if (m_pQuery == nullptr) return false;
  KcQueryModel* pModel = BuildQueryModel();
  return pModel != nullptr && pModel->GetQueryText(m_pQuery->GetDbmsType()) == strSql;
}

// The model is kept in m_pQueryModel and cleared for reuse, so the pointer returned belongs to the
// diagram and its content lasts only until the next build. The grid is the source, but not
// untouched: columns without a display name are given one.
KcQueryModel* KcQueryDiagramObj::BuildQueryModel() {
  if (m_pQueryModel != nullptr)
    m_pQueryModel->Clear();
  else
    m_pQueryModel = new KcQueryModel;
  KcQueryModel* pModel = m_pQueryModel;
  if (m_pQuery != nullptr) pModel->SetQueryName(m_pQuery->GetName());
  pModel->SetUniqueResults(m_bUniqueResults != 0);
  pModel->SetMaxRecords(m_strMaxRecords);

  if (m_pQuery != nullptr) {
    // The entries are deleted here whether or not the call succeeds, because the list may hold
    // some even after a failure.
    KcQueryParamDLP parameters;
    if (m_pQuery->GetRunParameters(&parameters, false))
      for (POSITION position = parameters.GetHeadPosition(); position != nullptr;)
        pModel->AddParameter(parameters.GetNext(position));
    while (!parameters.IsEmpty()) delete parameters.RemoveHead();
  }

  // Design columns count from 1; column 0 holds the two filter texts read further down.
  for (int nColumn = 1; nColumn <= m_cells.GetColCount(); ++nColumn) {
    CString strField = m_cells.GetValue(kFieldRow, nColumn);
    if (strField.IsEmpty()) continue;
    CString strTable = m_cells.GetValue(kTableRow, nColumn);
    // The field must be qualified before an aggregate is put around it, since the aggregate takes
    // the finished text as its argument.
    ResolveField(strField, strTable);
    CString strName = m_cells.GetValue(kDisplayNameRow, nColumn);
    if (strField.Right(1) != "*" && strName.IsEmpty()) {
      // Empty arguments ask for a name by expression, not by field: Expr1 for a column with no
      // aggregate. It goes back into the grid so that the next build uses the same name and the
      // uniqueness tests of later columns see it.
      strName = MakeDisplayName(nColumn, CString(), CString());
      m_cells.SetValue(kDisplayNameRow, nColumn, strName);
    }
    KcQueryModelAggregate* pAggregate = nullptr;
    if (!m_bHideAggregateRow) {
      const CString strFunction = m_cells.GetValue(kAggregateRow, nColumn);
      if (!strFunction.IsEmpty()) {
        pAggregate = new KcQueryModelAggregate(strFunction, strField);
        pModel->AppendAggregate(pAggregate);
        strField = pAggregate->GetAggregateWithArgument();
      }
    }
    auto* pColumn = new KcQueryModelColumnInfo(strField, strName, pAggregate, nullptr, true);
    pModel->AppendColumn(pColumn);

    CString strSortType = m_cells.GetValue(kSortRow, nColumn);
    const CString strKey = m_cells.GetValue(kKeySequenceRow, nColumn);
    // -1 stands for no sequence number. Text in the cell that is not a number becomes 0 through
    // atoi and so still makes a sort.
    const int nNumber = m_bHideKeySequenceRow || strKey.IsEmpty() ? -1 : atoi(strKey);
    // Either cell is enough for a sort: a key of 2 with no sort type gives ascending, number 2,
    // while a sort type with no key keeps -1.
    if (nNumber != -1 || !strSortType.IsEmpty()) {
      if (strSortType.IsEmpty()) strSortType = "ascending";
      auto* pSort = new KcQueryModelSort(pColumn, strSortType, nNumber);
      // The model owns the sort only if it accepts it. The column is linked only then, since a
      // refused sort is freed here.
      if (pModel->AppendSortModel(pSort))
        pColumn->SetSortModel(pSort);
      else
        delete pSort;
    }
  }
  pModel->BuildAggregateModel(&m_aggregates);

  for (POSITION position = m_boxes.GetHeadPosition(); position != nullptr;) {
    const KcQueryListBoxInfo* pBox = m_boxes.GetNext(position);
    pModel->AppendTable(new KcQueryModelTable(pBox->GetOwner(), pBox->GetTableName(), DelimitAlias(pBox->GetAlias())));
  }
  pModel->SetRowFilterConstraint(m_cells.GetValue(kRowFilterRow, 0));
  pModel->SetGroupingFilterConstraint(m_cells.GetValue(kGroupFilterRow, 0));
  pModel->SetHavingClauseAggregateInfo(&m_aggregates);
  return pModel;
}

// Both arguments are in and out. A field with an empty table is looked for in all the boxes and
// takes the alias of the one found. Text that matches no box, such as an expression, returns
// unchanged and goes into the SQL as typed.
void KcQueryDiagramObj::ResolveField(CString& strField, CString& strTable) const {
  const KcQueryListBoxInfo* pBox = nullptr;
  if (strTable.IsEmpty()) {
    pBox = m_boxes.FindByColumn(strField);
    if (pBox == nullptr) return;
    strTable = pBox->GetAlias();
  } else {
    pBox = m_boxes.FindByAlias(strTable);
    if (pBox == nullptr) return;
    if (strField != "*") {
      if (pBox->FindColumn(strField) != nullptr) {
        strTable = pBox->GetAlias();
      } else {
        pBox = m_boxes.FindByColumn(strField);
        if (pBox == nullptr) return;
      }
    }
  }
  if (const KcWorkbookColumn* pColumn = pBox->FindColumn(strField)) {
    // A column with a row type parent keeps its name as it stands; other names are delimited where
    // the rule asks for it.
    strField = QualifiedColumn(strTable, strField, pColumn->GetRowTypeParentColumn() != nullptr);
  } else if (!strTable.IsEmpty() && strField == "*") {
    strField = strTable + ".*";
  }
}

// Compares the name cells without regard to case and leaves out nColumn, so that a column does not
// clash with itself. A name left in a column without a field still counts, but if no column has a
// field every name passes. An empty strName matches any other column whose name cell is blank.
bool KcQueryDiagramObj::IsDisplayNameUnique(const CString& strName, int nColumn) const {
  bool bAnyField = false;
  for (int nOther = 1; nOther <= m_cells.GetColCount(); ++nOther)
    if (!m_cells.GetValue(kFieldRow, nOther).IsEmpty()) bAnyField = true;
  if (!bAnyField) return true;
  for (int nOther = 1; nOther <= m_cells.GetColCount(); ++nOther)
    if (nOther != nColumn && m_cells.GetValue(kDisplayNameRow, nOther).CompareNoCase(strName) == 0) return false;
  return true;
}

// An empty strAggregateIn means the aggregate in the grid column; "(No Aggregate)" means none,
// whatever the grid holds. The name is the aggregate prefix followed by the last part of the
// field. Nothing is written to the grid: the caller stores the result.
CString KcQueryDiagramObj::MakeDisplayName(int nColumn, const CString& strFieldIn, const CString& strAggregateIn) const {
  CString strField = strFieldIn;
  CString strAggregate = strAggregateIn;
  if (strAggregate == "(No Aggregate)")
    strAggregate.Empty();
  else if (strAggregate.IsEmpty())
    strAggregate = m_cells.GetValue(kAggregateRow, nColumn);
  if (!strAggregate.IsEmpty()) {
    strAggregate += "_";
    KcQueryUtilities::FormatName(strAggregate);
  }
  if (!strField.IsEmpty() && strField.Right(1) == "*") {
    // A bare star stands for many columns and gets no name. Under an aggregate it is one value, so
    // the prefix COUNT_ gives COUNT_Star.
    if (strAggregate.IsEmpty()) return CString();
    strField = "Star";
  }
  CString strLast;
  if (!strField.IsEmpty() && KcQueryUtilities::GetLastPartOfText(strField, strLast)) {
    strLast.Trim();
    KcQueryUtilities::RemoveDelimiters(strLast);
    if (!strLast.IsEmpty()) {
      CString strBase = FirstCharacters(strAggregate + strLast, kDisplayNameLength);
      if (IsDisplayNameUnique(strBase, nColumn)) return strBase;
      // Room for one digit is made only when the full name is taken. CUSTOMER_ADDRESS_LINE is
      // first cut to CUSTOMER_ADDRESS_L, then to CUSTOMER_ADDRESS_ and, if that is taken too,
      // becomes CUSTOMER_ADDRESS_1.
      if (CharacterCount(strBase) > kDisplayNameLength - 1) {
        strBase = FirstCharacters(strBase, kDisplayNameLength - 1);
        if (IsDisplayNameUnique(strBase, nColumn)) return strBase;
      }
      // The loop needs no upper bound: the grid has a finite number of columns, so some number is
      // free.
      for (unsigned nNumber = 1;; ++nNumber) {
        const CString strName = Numbered(strBase, nNumber);
        if (IsDisplayNameUnique(strName, nColumn)) return strName;
      }
    }
  }
  // Reached when the field is empty or leaves no text once its delimiters and spaces are gone.
  return MakeExpressionName(strAggregate, nColumn);
}

// Without a prefix the name has a number from the start: Expr1, then Expr2. With one, the plain
// name is tried first: SUM_Expr, then SUM_Expr1.
CString KcQueryDiagramObj::MakeExpressionName(const CString& strAggregatePrefix, int nColumn) const {
  CString strBase = FirstCharacters(strAggregatePrefix + "Expr", kDisplayNameLength);
  CString strName;
  if (strAggregatePrefix.IsEmpty()) {
    if (CharacterCount(strBase) + 1 > kDisplayNameLength) strBase = FirstCharacters(strBase, kDisplayNameLength - 1);
    strName = strBase + "1";
  } else {
    strName = strBase;
    if (!IsDisplayNameUnique(strName, nColumn) && CharacterCount(strBase) > kDisplayNameLength - 1) {
      strBase = FirstCharacters(strBase, kDisplayNameLength - 1);
      strName = strBase;
    }
  }
  for (unsigned nNumber = 1; !IsDisplayNameUnique(strName, nColumn); ++nNumber) strName = Numbered(strBase, nNumber);
  return strName;
}

// Works from left to right against the current cells, so of two equal names the left one changes:
// with ID in columns 1 and 2 and no aggregates, column 1 becomes ID1 and column 2 keeps ID.
// m_bNamesAdjusted tells LoadFromSql that the grid now says more than the SQL text it came from.
void KcQueryDiagramObj::EnsureDisplayNames() {
  m_bNamesAdjusted = 0;
  for (int nColumn = 1; nColumn <= m_cells.GetColCount(); ++nColumn) {
    const CString strField = m_cells.GetValue(kFieldRow, nColumn);
    if (strField.IsEmpty()) continue;
    const CString strName = m_cells.GetValue(kDisplayNameRow, nColumn);
    CString strNew = strName;
    if (!strName.IsEmpty()) {
      if (IsDisplayNameUnique(strName, nColumn)) continue;
      strNew = MakeDisplayName(nColumn, strName, CString());
      m_bNamesAdjusted = 1;
    } else {
      // Naming an unnamed aggregate counts as an adjustment; naming a plain field after itself
      // does not.
      if (!m_cells.GetValue(kAggregateRow, nColumn).IsEmpty()) m_bNamesAdjusted = 1;
      strNew = MakeDisplayName(nColumn, strField, CString());
    }
    if (strNew != strName) m_cells.SetValue(kDisplayNameRow, nColumn, strNew);
  }
}

bool KcQueryDiagramObj::HasCountStar() const {
  for (int nColumn = 1; nColumn <= m_cells.GetColCount(); ++nColumn)
    if (m_cells.GetValue(kFieldRow, nColumn) == "*" &&
        m_cells.GetValue(kAggregateRow, nColumn).CompareNoCase("COUNT") == 0)
      return true;
  return false;
}

void KcQueryDiagramObj::ResetSortList() {
  if (m_pQueryModel == nullptr) m_pQueryModel = new KcQueryModel;
  m_pQueryModel->ClearSortList();
}

// The sort has no column behind it, unlike those BuildQueryModel makes. False means that the model
// refused it, and it is already freed.
bool KcQueryDiagramObj::AppendSort(const CString& strSortType, int nNumber) {
  if (m_pQueryModel == nullptr) m_pQueryModel = new KcQueryModel;
  auto* pSort = new KcQueryModelSort(nullptr, strSortType.IsEmpty() ? CString("ascending") : strSortType, nNumber);
  if (m_pQueryModel->AppendSortModel(pSort)) return true;
  delete pSort;
  return false;
}

int KcQueryDiagramObj::GetNameRule() const {
  // Catalogue names are exact: whatever the database would fold is
  // delimited, by its driver's rule when it is open.
  if (m_pQuery == nullptr) return KcQueryUtilities::RegularNames;
  if (const KcDbms* pDbms = m_pQuery->GetDbms()) return pDbms->GetNameRule();
  return GetDefaultNameRule(m_pQuery->GetDbmsType());
}

int KcQueryDiagramObj::GetAliasRule() const {
  switch (m_pQuery != nullptr ? m_pQuery->GetDbmsType() : GENERIC) {
    case POSTGRESQL:
    case SQLITE: return KcQueryUtilities::PlainAsciiNames;
    default: return KcQueryUtilities::RegularNames;
  }
}

// The two halves follow different rules: the alias that of GetAliasRule, the column that of the
// database's catalogue names. strAlias must not be empty, or the result starts with a dot.
CString KcQueryDiagramObj::QualifiedColumn(const CString& strAlias, const CString& strColumn, bool bKeepColumn) const {
  const bool bKeywords = m_pQuery != nullptr && m_pQuery->IsKeywordSensitiveDbms();
  CString strQualifier = strAlias;
  KcQueryUtilities::GetDelimitedDbmsIdentifier(strQualifier, bKeywords, GetAliasRule());
  CString strName = strColumn;
  if (!bKeepColumn) KcQueryUtilities::GetDelimitedDbmsIdentifier(strName, bKeywords, GetNameRule());
  return strQualifier + "." + strName;
}

CString KcQueryDiagramObj::DelimitAlias(const CString& strAlias) const {
  CString strOut = strAlias;
  const int nRule = GetAliasRule();
  // Under the regular rule the alias reaches the model as it stands.
  if (nRule != KcQueryUtilities::RegularNames)
    KcQueryUtilities::GetDelimitedDbmsIdentifier(strOut, m_pQuery != nullptr && m_pQuery->IsKeywordSensitiveDbms(), nRule);
  return strOut;
}
