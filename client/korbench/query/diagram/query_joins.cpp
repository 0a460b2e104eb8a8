// The diagram's join lines and the row filter kept in step with them: a
// line's condition is one AND-separated part of cell (8, 0); lines are made,
// removed, given another operator, or read back from the text.
#include <vector>

#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "datapak/query_utilities.h"
#include "sqlmodel/query_model.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

namespace {

constexpr int kKeywordLength = 3;  // "AND"

// The part of the filter behind the keyword at nStart (0: the first part);
// returns the position of the keyword behind it, 0 or less for the last.
int PartAt(const CString& strFilter, int nStart, CString& strPart) {
  // A position is that of the keyword itself, so the next part starts 3 characters later: in "a =
  // b AND c = d" the first call returns 6 and the second reads from 9.
  return KcQueryUtilities::GetKeywordSeparatedString(strFilter, "AND", strPart,
                                                     nStart == 0 ? 0 : nStart + kKeywordLength);
}

}  // namespace

// Callers pass bUpdateFilter as false when the condition already stands in the filter, as
// LineFromCriterion does; otherwise it would be added a second time.
KcQueryLine* KcQueryDiagramObj::CreateLine(KcQueryListBoxInfo* pFirst, KcQueryListBoxInfo* pSecond,
                                           const CString& strFirstColumn, const CString& strSecondColumn,
                                           const CString& strOperator, bool bUpdateFilter) {
  auto* pLine = new KcQueryLine(pFirst, pSecond, strFirstColumn, strSecondColumn, strOperator);
  pLine->SetBoxes(pFirst, pSecond);
  pFirst->GetLines()->AddTail(pLine);
  // A line from a box to itself is listed there once, not twice.
  if (pSecond != pFirst) pSecond->GetLines()->AddTail(pLine);
  AddLine(pLine, bUpdateFilter);
  return pLine;
}

void KcQueryDiagramObj::AddLine(KcQueryLine* pLine, bool bUpdateFilter) {
  m_lines.AddTail(pLine);
  if (!bUpdateFilter) return;
  AppendJoinCriterion(pLine);
  InvalidateGrid();
}

// Matches in either direction and without regard to case: a line from A.id to B.aid is also found
// for B.aid and A.id. The operator is not compared, so a pair of columns that already has a line
// finds it whatever the operator.
KcQueryLine* KcQueryDiagramObj::FindLine(const KcQueryListBoxInfo* pFirst, const CString& strFirstColumn,
                                         const KcQueryListBoxInfo* pSecond, const CString& strSecondColumn) const {
  for (POSITION position = m_lines.GetHeadPosition(); position != nullptr;) {
    KcQueryLine* pLine = m_lines.GetNext(position);
    if (pLine->GetFirstBox() == pFirst && pLine->GetSecondBox() == pSecond &&
        pLine->GetFirstColumn().CompareNoCase(strFirstColumn) == 0 &&
        pLine->GetSecondColumn().CompareNoCase(strSecondColumn) == 0)
      return pLine;
    if (pLine->GetFirstBox() == pSecond && pLine->GetSecondBox() == pFirst &&
        pLine->GetFirstColumn().CompareNoCase(strSecondColumn) == 0 &&
        pLine->GetSecondColumn().CompareNoCase(strFirstColumn) == 0)
      return pLine;
  }
  return nullptr;
}

void KcQueryDiagramObj::RemoveLine(KcQueryLine* pLine) {
  if (pLine == nullptr || m_lines.Find(pLine) == nullptr) return;
  // Must come before the line leaves m_lines. The filter's parts are matched to lines through
  // FindLine, and a line no longer listed would be made anew instead of recognised. A line that is
  // not in this diagram is ignored.
  RemoveJoinCriterion(pLine);
  m_lines.Remove(pLine);
  pLine->Detach();
  delete pLine;
  InvalidateGrid();
}

// Leaves the filter text alone, unlike RemoveLine, so RebuildLines can read lines from it again.
void KcQueryDiagramObj::RemoveAllLines() {
  while (!m_lines.IsEmpty()) {
    KcQueryLine* pLine = m_lines.RemoveHead();
    pLine->Detach();
    delete pLine;
  }
}

void KcQueryDiagramObj::RemoveBox(KcQueryListBoxInfo* pBox) {
  if (pBox == nullptr || m_boxes.Find(pBox) == nullptr) return;
  // The lines go first because they point to the box, and because matching filter text to lines
  // needs its alias in m_boxes. The box is deleted here, so the caller's pointer is invalid
  // afterwards.
  pBox->RemoveAllLines();
  m_boxes.Remove(pBox);
  delete pBox;
}

CString KcQueryDiagramObj::QualifyColumn(const CString& strColumn, const CString& strAlias,
                                         const KcQueryListBoxInfo* pBox) const {
  // A column the box does not know, or a missing box, falls back to the plain alias.column form
  // below.
  if (const KcWorkbookColumn* pColumn = pBox != nullptr ? pBox->FindColumn(strColumn) : nullptr)
    return QualifiedColumn(strAlias, strColumn, pColumn->GetRowTypeParentColumn() != nullptr);
  return strAlias + "." + strColumn;
}

// Adds the condition as the last part: "A.x = 1" becomes "A.x = 1 AND A.id = B.aid". An empty
// filter becomes the condition alone, without a leading AND.
void KcQueryDiagramObj::AppendJoinCriterion(const KcQueryLine* pLine) {
  const CString strCondition = QualifyColumn(pLine->GetFirstColumn(), pLine->GetFirstAlias(), pLine->GetFirstBox()) +
                               " " + pLine->GetOperator() + " " +
                               QualifyColumn(pLine->GetSecondColumn(), pLine->GetSecondAlias(), pLine->GetSecondBox());
  const CString strFilter = m_cells.GetValue(kRowFilterRow, 0);
  m_cells.SetValue(kRowFilterRow, 0, strFilter.IsEmpty() ? strCondition : strFilter + " AND " + strCondition);
}

// Returns the line a condition stands for and makes one if there is none, so even a search through
// the filter can add lines. With a line, strOperator is the operator found in the text, which may
// differ from the line's own; with null it means nothing.
KcQueryLine* KcQueryDiagramObj::LineFromCriterion(const CString& strPart, CString& strOperator) {
  if (strPart.IsEmpty()) return nullptr;
  // The workbook's comparisons; a workbook that lists none still has the
  // standard ones (longer texts first, so "<=" is not read as "<").
  std::vector<CString> operators;
  for (POSITION position = m_operators.GetHeadPosition(); position != nullptr;)
    operators.push_back(m_operators.GetNext(position)->GetSQLText());
  if (operators.empty()) operators = {"<>", "<=", ">=", "=", "<", ">"};
  for (const CString& strTried : operators) {
    strOperator = strTried;
    CString strLeft;
    CString strRight;
    if (!KcQueryUtilities::GetOperatorSeparatedStrings(strPart, strOperator, strLeft, strRight)) continue;
    strLeft.Trim();
    strRight.Trim();
    CString strOwner;
    CString strLeftAlias;
    CString strLeftColumn;
    CString strRightAlias;
    CString strRightColumn;
    // Both sides must be columns. "A.x = 5" fails on the right side with each operator and ends in
    // null: it stays a plain filter condition.
    if (!m_boxes.ResolveColumnReference(strLeft, strOwner, strLeftAlias, strLeftColumn) ||
        !m_boxes.ResolveColumnReference(strRight, strOwner, strRightAlias, strRightColumn))
      continue;
    KcQueryListBoxInfo* pLeft = m_boxes.FindByAlias(strLeftAlias);
    KcQueryListBoxInfo* pRight = m_boxes.FindByAlias(strRightAlias);
    if (pLeft == nullptr || pRight == nullptr) continue;
    if (KcQueryLine* pLine = FindLine(pLeft, strLeftColumn, pRight, strRightColumn)) return pLine;
    // The text was read from the filter, so it must not be appended there again.
    return CreateLine(pLeft, pRight, strLeftColumn, strRightColumn, strOperator, false);
  }
  return nullptr;
}

// Cuts each part that reads as this line, so a repeated condition goes entirely. pLine must not be
// null: plain conditions also give null and would match it.
void KcQueryDiagramObj::RemoveJoinCriterion(const KcQueryLine* pLine) {
  CString strFilter = m_cells.GetValue(kRowFilterRow, 0);
  int nStart = 0;
  for (;;) {
    CString strPart;
    const int nNext = PartAt(strFilter, nStart, strPart);
    CString strOperator;
    if (LineFromCriterion(strPart, strOperator) == pLine) {
      // Cutting shifts the text behind it, so nStart and nNext no longer fit and the scan starts
      // over.
      CutCriterion(strFilter, nStart, nNext);
      m_cells.SetValue(kRowFilterRow, 0, strFilter);
      if (strFilter.IsEmpty()) return;
      nStart = 0;  // the text changed: read it again from its start
      continue;
    }
    if (nNext <= 0) return;
    nStart = nNext;
  }
}

// Changes the first part that stands for the line and stops; false means no part does. Only the
// filter text changes here, not the line object.
bool KcQueryDiagramObj::ChangeJoinOperator(const KcQueryLine* pLine, const CString& strNewOperator) {
  CString strFilter = m_cells.GetValue(kRowFilterRow, 0);
  for (int nStart = 0;;) {
    CString strPart;
    const int nNext = PartAt(strFilter, nStart, strPart);
    CString strOperator;
    if (LineFromCriterion(strPart, strOperator) == pLine && !strOperator.IsEmpty()) {
      // Passes the operator read from the text, not the line's, because that is what has to be
      // found and replaced.
      ReplaceCriterionOperator(strFilter, nStart, nNext, strOperator, strNewOperator);
      m_cells.SetValue(kRowFilterRow, 0, strFilter);
      return true;
    }
    if (nNext <= 0) return false;
    nStart = nNext;
  }
}

// Must run while the box still has its old alias, since the parts are matched to lines through the
// aliases in m_boxes. That is why the new alias comes as an argument.
void KcQueryDiagramObj::RenameJoinCriteria(const KcQueryListBoxInfo* pBox, const CString& strNewAlias) {
  CString strFilter = m_cells.GetValue(kRowFilterRow, 0);
  for (int nStart = 0;;) {
    CString strPart;
    int nNext = PartAt(strFilter, nStart, strPart);
    CString strOperator;
    const KcQueryLine* pLine = LineFromCriterion(strPart, strOperator);
    // Searching from nStart finds this part and not an equal one further ahead in the text. An
    // empty part gives -1 and is left as it is.
    const int nAt = strPart.IsEmpty() ? -1 : strFilter.Find(strPart, nStart < 1 ? 0 : nStart);
    if (pLine != nullptr && nAt >= 0 && (pLine->GetFirstBox() == pBox || pLine->GetSecondBox() == pBox)) {
      // A line from the box to itself gets the new alias at both ends.
      const auto aliasOf = [&](const KcQueryListBoxInfo* pOf, const CString& strAlias) {
        return pOf == pBox ? strNewAlias : strAlias;
      };
      const CString strCondition =
          QualifyColumn(pLine->GetFirstColumn(), aliasOf(pLine->GetFirstBox(), pLine->GetFirstAlias()),
                        pLine->GetFirstBox()) +
          " " + pLine->GetOperator() + " " +
          QualifyColumn(pLine->GetSecondColumn(), aliasOf(pLine->GetSecondBox(), pLine->GetSecondAlias()),
                        pLine->GetSecondBox());
      // The part keeps the blanks and brackets around its condition.
      int nLead = 0;
      while (nLead < strPart.GetLength() && (strPart[nLead] == ' ' || strPart[nLead] == '(')) ++nLead;
      // Bounded by what nLead left over, so a part of nothing but blanks is not counted from both
      // sides.
      int nTrail = 0;
      while (nTrail < strPart.GetLength() - nLead &&
             (strPart[strPart.GetLength() - 1 - nTrail] == ' ' || strPart[strPart.GetLength() - 1 - nTrail] == ')'))
        ++nTrail;
      // For " (A.id = B.aid) " the lead and the trail are 2 characters each, and just the
      // condition between them is rewritten.
      const CString strNewPart = strPart.Left(nLead) + strCondition + strPart.Right(nTrail);
      // With A renamed to Cust, "A.id = B.aid AND ..." grows by 3, so the next keyword moves from
      // 13 to 16, and nNext has to follow.
      strFilter = strFilter.Left(nAt) + strNewPart + strFilter.Mid(nAt + strPart.GetLength());
      // The parts behind this one moved with the new text.
      if (nNext > 0) nNext += strNewPart.GetLength() - strPart.GetLength();
    }
    if (nNext <= 0) break;
    nStart = nNext;
  }
  m_cells.SetValue(kRowFilterRow, 0, strFilter);
}

// The boxes must be in place first, as aliases resolve through them. The grid's filter cell is not
// written.
void KcQueryDiagramObj::RebuildLines(const CString& strFilter) {
  RemoveAllLines();
  for (int nStart = 0;;) {
    CString strPart;
    const int nNext = PartAt(strFilter, nStart, strPart);
    CString strOperator;
    // Called for its side effect: it makes the line if the part is a join between known boxes.
    // Other parts leave no line.
    LineFromCriterion(strPart, strOperator);
    if (nNext <= 0) return;
    nStart = nNext;
  }
}

// Takes one AND along with the part. From "P AND Q AND R" (keywords at 2 and 8), cutting P leaves
// "Q AND R", cutting R leaves "P AND Q", and cutting Q deletes 6 characters from position 2,
// leaving "P AND R".
void KcQueryDiagramObj::CutCriterion(CString& strFilter, int nStart, int nNext) {
  if (nStart < 1 && nNext < 1) {
    strFilter.Empty();
  } else if (nStart < 1) {
    strFilter = strFilter.Mid(nNext + kKeywordLength);
    strFilter.TrimLeft();
  } else if (nNext < 1) {
    strFilter = strFilter.Left(nStart);
    strFilter.TrimRight();
  } else {
    strFilter.Delete(nStart, nNext - nStart);
  }
}

void KcQueryDiagramObj::ReplaceCriterionOperator(CString& strFilter, int nStart, int nNext, const CString& strOld,
                                                 const CString& strNew) {
  const int nBegin = nStart < 1 ? 0 : nStart;
  const int nEnd = nNext < 1 ? strFilter.GetLength() : nNext;
  // For a later part the piece begins with its AND: in "A.x = 1 AND A.id = B.aid" it starts at 8.
  // The left half carries that keyword back into the filter.
  const CString strPiece = strFilter.Mid(nBegin, nEnd - nBegin);
  CString strLeft;
  CString strRight;
  if (!KcQueryUtilities::GetOperatorSeparatedStringsIntact(strPiece, strOld, strLeft, strRight)) return;
  // No blanks are added here, so those around the operator have to come back within the two
  // halves. A piece that does not split leaves the filter unchanged.
  strFilter = strFilter.Left(nBegin) + strLeft + strNew + strRight + strFilter.Mid(nEnd);
}

// Needs the boxes loaded, since it looks up both ends by alias. False means there is no usable
// workbook; a query without a model has nothing to load and counts as success.
bool KcQueryDiagramObj::LoadModelJoins() {
  auto* pWorkbook = m_pQuery != nullptr ? dynamic_cast<KcWorkbookCatalog*>(m_pQuery->GetWorkbook()) : nullptr;
  if (pWorkbook == nullptr) return false;
  if (m_pQueryModel == nullptr) return true;
  CString strCollected;
  const KcQueryModelJoinList& joins = m_pQueryModel->GetJoinConstraintList();
  for (POSITION position = joins.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelJoinConstraint* pJoin = joins.GetNext(position);
    CString strOwner;
    CString strFirstAlias;
    CString strFirstColumn;
    CString strSecondAlias;
    CString strSecondColumn;
    KcQueryListBoxInfo* pFirst = nullptr;
    KcQueryListBoxInfo* pSecond = nullptr;
    if (m_boxes.ResolveColumnReference(pJoin->GetExpr1(), strOwner, strFirstAlias, strFirstColumn) &&
        m_boxes.ResolveColumnReference(pJoin->GetExpr2(), strOwner, strSecondAlias, strSecondColumn)) {
      pFirst = m_boxes.FindByAlias(strFirstAlias);
      pSecond = m_boxes.FindByAlias(strSecondAlias);
    }
    if (pFirst != nullptr && pSecond != nullptr &&
        pWorkbook->GetOperatorList()->FindOperator(pJoin->GetOperator()) != nullptr) {
      // A join whose columns are already linked adds neither a line nor a condition.
      if (FindLine(pFirst, strFirstColumn, pSecond, strSecondColumn) == nullptr)
        CreateLine(pFirst, pSecond, strFirstColumn, strSecondColumn, pJoin->GetOperator(), true);
      continue;
    }
    // A join that cannot be drawn, because a side is no known column or the workbook lacks the
    // operator, is kept as filter text so its condition is not lost.
    const CString strCondition = pJoin->GetExpr1() + " " + pJoin->GetOperator() + " " + pJoin->GetExpr2();
    strCollected = strCollected.IsEmpty() ? strCondition : strCollected + " AND " + strCondition;
  }
  if (!strCollected.IsEmpty()) {
    const CString strFilter = m_cells.GetValue(kRowFilterRow, 0);
    // By now the filter holds the conditions of the lines made above. The collected ones go in
    // front: "A.x = 5" and "A.id = B.aid" give "A.x = 5 AND A.id = B.aid".
    m_cells.SetValue(kRowFilterRow, 0, strFilter.IsEmpty() ? strCollected : strCollected + " AND " + strFilter);
  }
  return true;
}
