/*
 * Implements the lookup, storage and upkeep of the designer's table boxes and join lines. A box
 * owns its table object, while boxes and lines point at each other without owning, so both sides
 * have to be changed together. Loading yields boxes and unbound lines that know their ends by
 * alias alone; the tables view's CreateBoxes later sets the box pointers and fills the boxes' line
 * lists. Typed column text is resolved by walking the boxes in list order, so an earlier box wins
 * when a name fits several. The readers check version and count before creating items and throw on
 * a mismatch.
 */
#include "client/korbench/query/diagram/query_boxes.h"

#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "datapak/archive_bounds.h"
#include "datapak/query_utilities.h"
#include "datapak/string_list.h"
#include "gpk/props/file_format_exception.h"
#include "workbook/workbook_table.h"

namespace {

// The least bytes a box or line record takes: its version word.
constexpr ULONGLONG kMinRecordBytes = 2;

// The values go through a local array, so a stream that ends early throws before rect is touched.
// The order left, top, right, bottom must stay the one WriteRect uses.
void ReadRect(CArchive& ar, CRect& rect) {
  int32_t values[4] = {};
  for (int32_t& value : values) ar >> value;
  rect = CRect(values[0], values[1], values[2], values[3]);
}

// The casts fix the stored width at 32 bits per edge, whatever type the rectangle's members have.
void WriteRect(CArchive& ar, const CRect& rect) {
  ar << static_cast<int32_t>(rect.left) << static_cast<int32_t>(rect.top) << static_cast<int32_t>(rect.right)
     << static_cast<int32_t>(rect.bottom);
}

// Reads the list framing (version 1 only) and the count, checked against the
// bytes left.
WORD ReadListHead(CArchive& ar) {
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != 1) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  WORD wCount = 0;
  ar >> wCount;
  // A count of 300 needs at least 600 bytes still unread. Testing this here stops a damaged count
  // before ReadItems allocates its first item.
  korvane::RequireArchiveBytes(ar, wCount * kMinRecordBytes);
  return wCount;
}

// Reads count new items into the list; an item that fails is deleted.
template <class Item, class List>
void ReadItems(CArchive& ar, List& list, WORD wCount) {
  // The largest count is 65535, so the WORD index reaches it and stops without wrapping round.
  for (WORD i = 0; i < wCount; ++i) {
    auto* pItem = new Item;
    try {
      pItem->Serialize(ar);
    } catch (...) {
      delete pItem;
      throw;
    }
    // An item joins the list after its record has been read completely. When a later one throws,
    // the earlier ones stay in the list, and whoever holds the list has to delete them.
    list.AddTail(pItem);
  }
}

}  // namespace

// ------------------------------------------------------------------ boxes

KcQueryListBoxInfo::KcQueryListBoxInfo(KcQueryDiagramObj* pDiagram, const KcWorkbookTable* pTable,
                                       const CString& strAlias)
    : m_pDiagram(pDiagram), m_pTable(pTable != nullptr ? pTable->Clone() : nullptr), m_strAlias(strAlias) {
  // The expansion works on the clone, so the caller's table keeps its own columns.
  if (m_pDiagram != nullptr && m_pTable != nullptr) m_pDiagram->ExpandTableColumns(m_pTable);
}

// The line list and the window pointer are left at their defaults: a copy starts with no window,
// and no line of the original refers to it.
KcQueryListBoxInfo::KcQueryListBoxInfo(const KcQueryListBoxInfo& other)
    : CObject(),
      m_pDiagram(other.m_pDiagram),
      m_pTable(other.m_pTable != nullptr ? other.m_pTable->Clone() : nullptr),
      m_strAlias(other.m_strAlias),
      m_strDescription(other.m_strDescription),
      m_rect(other.m_rect) {}

// Lines ending at this box are neither freed nor unbound here, so they must be detached or removed
// before the box is deleted, or they keep a dangling box pointer.
KcQueryListBoxInfo::~KcQueryListBoxInfo() { delete m_pTable; }

CString KcQueryListBoxInfo::GetTableName() const { return m_pTable != nullptr ? m_pTable->GetName() : CString(); }

CString KcQueryListBoxInfo::GetOwner() const { return m_pTable != nullptr ? m_pTable->GetOwnerDirect() : CString(); }

KcQuery* KcQueryListBoxInfo::GetQuery() const { return m_pDiagram != nullptr ? m_pDiagram->GetQuery() : nullptr; }

KcProjectDoc* KcQueryListBoxInfo::GetDocument() const {
  return m_pDiagram != nullptr ? m_pDiagram->GetDocument() : nullptr;
}

namespace {

// The column among the columns (and their row-type parts, depth first)
// whose item text is the text; a part's text is its parent's, a period and
// its name, each delimited.
KcWorkbookColumn* FindItemColumn(const KcWorkbookColumnList* pColumns, const CString& strParentText,
                                 const CString& strText, bool bKeywords) {
  for (POSITION position = pColumns->GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* pColumn = pColumns->GetNext(position);
    CString strItem = pColumn->GetName();
    if (!strParentText.IsEmpty()) {
      CString strParent = strParentText;
      // Delimiting changes its argument, so the parent text is copied first; the next columns of
      // this loop need it unchanged. For a part city of the column address, the item becomes both
      // names, each delimited as needed, with a period between.
      KcQueryUtilities::GetDelimitedDbmsIdentifier(strParent, bKeywords);
      KcQueryUtilities::GetDelimitedDbmsIdentifier(strItem, bKeywords);
      strItem = strParent + "." + strItem;
    }
    // The column itself is compared before its parts are searched, so a parent wins over a part
    // whose item text is the same.
    if (strItem.CompareNoCase(strText) == 0) return pColumn;
    if (const KcWorkbookColumnList* pParts = pColumn->GetListColumns())
      if (KcWorkbookColumn* pFound = FindItemColumn(pParts, strItem, strText, bKeywords)) return pFound;
  }
  return nullptr;
}

}  // namespace

KcWorkbookColumn* KcQueryListBoxInfo::FindColumn(const CString& strName) const {
  if (m_pTable == nullptr) return nullptr;
  const KcQuery* pQuery = GetQuery();
  // The empty parent text marks the top level, where names are compared as they are, without
  // delimiters. A box without a query searches with the keyword flag off.
  return FindItemColumn(m_pTable->GetColumnList(), CString(), strName,
                        pQuery != nullptr && pQuery->IsKeywordSensitiveDbms());
}

bool KcQueryListBoxInfo::HasJoin(const CString& strColumn, const KcQueryListBoxInfo* pOther,
                                 const CString& strOtherColumn) {
  // A line is stored with a first and a second end, but a join has no direction for this question.
  // Both orders are therefore compared, with the columns swapped along with the boxes.
  for (POSITION position = m_lines.GetHeadPosition(); position != nullptr;) {
    const KcQueryLine* pLine = m_lines.GetNext(position);
    if (pLine->GetFirstBox() == this && pLine->GetSecondBox() == pOther && pLine->GetFirstColumn() == strColumn &&
        pLine->GetSecondColumn() == strOtherColumn)
      return true;
    if (pLine->GetSecondBox() == this && pLine->GetFirstBox() == pOther && pLine->GetSecondColumn() == strColumn &&
        pLine->GetFirstColumn() == strOtherColumn)
      return true;
  }
  return false;
}

void KcQueryListBoxInfo::RemoveAllLines() {
  // The head is read afresh in each pass because removing a line changes this list and would spoil
  // a saved position. The diagram may have freed the line by the time of the second test, which
  // therefore compares its address and does not look inside it.
  while (!m_lines.IsEmpty()) {
    KcQueryLine* pLine = m_lines.GetHead();
    if (m_pDiagram != nullptr) m_pDiagram->RemoveLine(pLine);
    // A line that does not name this box as an end leaves its list here.
    if (!m_lines.IsEmpty() && m_lines.GetHead() == pLine) m_lines.RemoveHead();
  }
}

void KcQueryListBoxInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_strAlias;
    WriteRect(ar, m_rect);
    if (m_pTable != nullptr) {
      m_pTable->Serialize(ar);
    } else {
      // The record has no mark for a missing table, so an empty one is written to keep the layout
      // the reader expects. Such a box comes back with an empty table object, not with a null
      // pointer.
      KcWorkbookTable empty;
      empty.Serialize(ar);
    }
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != kRecordVersion) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  korvane::ReadArchiveString(ar, m_strAlias);
  ReadRect(ar, m_rect);
  // The table is read into a new object and replaces the old one only after success. Alias and
  // rectangle are already overwritten if this throws, so a failed box should be discarded, as
  // ReadItems does.
  auto* pTable = new KcWorkbookTable;
  try {
    pTable->Serialize(ar);
  } catch (...) {
    delete pTable;
    throw;
  }
  delete m_pTable;
  m_pTable = pTable;
}

void KcQueryListBoxInfoList::DeleteAll() {
  while (!IsEmpty()) delete RemoveHead();
}

// Aliases are how loaded lines and typed references find their box. With duplicates, the later
// boxes cannot be reached through this lookup.
KcQueryListBoxInfo* KcQueryListBoxInfoList::FindByAlias(const CString& strAlias) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcQueryListBoxInfo* pBox = GetNext(position);
    if (pBox->GetAlias().CompareNoCase(strAlias) == 0) return pBox;
  }
  return nullptr;
}

KcQueryListBoxInfo* KcQueryListBoxInfoList::FindByColumn(const CString& strColumn) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcQueryListBoxInfo* pBox = GetNext(position);
    if (pBox->FindColumn(strColumn) != nullptr) return pBox;
  }
  return nullptr;
}

KcQueryListBoxInfo* KcQueryListBoxInfoList::FindByTableAndOwner(const CString& strName,
                                                                const CString& strOwner) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcQueryListBoxInfo* pBox = GetNext(position);
    if (pBox->GetTableName().CompareNoCase(strName) == 0 && pBox->GetOwner().CompareNoCase(strOwner) == 0)
      return pBox;
  }
  return nullptr;
}

KcWorkbookTable* KcQueryListBoxInfoList::GetTableByAlias(const CString& strAlias) const {
  const KcQueryListBoxInfo* pBox = FindByAlias(strAlias);
  return pBox != nullptr ? pBox->GetTable() : nullptr;
}

POSITION KcQueryListBoxInfoList::FindSameTable(const KcQueryListBoxInfo* pBox) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    // GetNext moves the position on, so the current one is saved first for the return value. A box
    // that is itself in the list can be given its own position.
    const POSITION current = position;
    const KcQueryListBoxInfo* pOther = GetNext(position);
    if (pOther->GetOwner().CompareNoCase(pBox->GetOwner()) == 0 &&
        pOther->GetTableName().CompareNoCase(pBox->GetTableName()) == 0)
      return current;
  }
  return nullptr;
}

// strAlias is left untouched when no box has the column.
bool KcQueryListBoxInfoList::FindAliasOfColumn(const CString& strColumn, CString& strAlias) const {
  const KcQueryListBoxInfo* pBox = FindByColumn(strColumn);
  if (pBox == nullptr) return false;
  strAlias = pBox->GetAlias();
  return true;
}

bool KcQueryListBoxInfoList::HasOwner(const CString& strOwner) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;)
    if (GetNext(position)->GetOwner().CompareNoCase(strOwner) == 0) return true;
  return false;
}

CString KcQueryListBoxInfoList::GetOwnerOfAlias(const CString& strAlias) const {
  // An empty result can mean an unknown alias or a table without an owner; callers that need to
  // tell them apart ask HasAlias first.
  const KcQueryListBoxInfo* pBox = FindByAlias(strAlias);
  return pBox != nullptr ? pBox->GetOwner() : CString();
}

// The text is read as unqualified, as starting with an owner, as starting with an alias, or else
// as one whole column name. For joe.o.id with a box o of owner joe, joe is found as an owner and o
// as an alias, giving owner joe, alias o and column id. For o.id the alias branch gives the same
// three values.
bool KcQueryListBoxInfoList::ResolveColumnReference(const CString& strText, CString& strOwner, CString& strAlias,
                                                     CString& strColumn) const {
  // Looks the text up as a column name of the first box that has it.
  auto asColumn = [&](const CString& strName) {
    strColumn = strName;
    if (!FindAliasOfColumn(strName, strAlias)) return false;
    strOwner = GetOwnerOfAlias(strAlias);
    return true;
  };
  // The box with that alias has the column, or the column is a star.
  auto inBox = [&](const CString& strBoxAlias, const CString& strName) {
    const KcQueryListBoxInfo* pBox = FindByAlias(strBoxAlias);
    // A star passes without looking at the box, because both callers have already found the alias.
    return strName == "*" || (pBox != nullptr && pBox->FindColumn(strName) != nullptr);
  };
  CString strQualifier;
  CString strRest;
  if (!KcQueryUtilities::ParseText(strText, strQualifier, strRest)) {
    CString strName = strText;
    KcQueryUtilities::RemoveDelimiters(strName);
    return asColumn(strName);
  }
  bool bResolved = false;
  // The owner test comes first, so a qualifier that is both an owner and an alias is handled by
  // this branch, and the alias branch is not tried afterwards.
  if (HasOwner(strQualifier)) {
    CString strBoxAlias;
    CString strName;
    if (KcQueryUtilities::ParseText(strRest, strBoxAlias, strName) && HasAlias(strBoxAlias)) {
      KcQueryUtilities::RemoveDelimiters(strName);
      strAlias = strBoxAlias;
      strColumn = strName;
      bResolved = inBox(strBoxAlias, strName);
      if (bResolved) strOwner = GetOwnerOfAlias(strBoxAlias);
    } else {
      CString strName2 = strText;
      KcQueryUtilities::RemoveDelimiters(strName2);
      bResolved = asColumn(strName2);
    }
  } else if (HasAlias(strQualifier)) {
    strAlias = strQualifier;
    strOwner = GetOwnerOfAlias(strQualifier);
    strColumn = strRest;
    KcQueryUtilities::RemoveDelimiters(strColumn);
    bResolved = inBox(strQualifier, strColumn);
  } else {
    // The text keeps its delimiters here, since FindColumn compares a row-type part with an item
    // text that is itself delimited.
    bResolved = asColumn(strText);
  }
  // strAlias, and in the alias branch strOwner, may already hold the values that were tried, so
  // callers must test the result before using them.
  if (!bResolved) strColumn = strText;
  return bResolved;
}

void KcQueryListBoxInfoList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Tested before the first byte is written. Without it, 65536 boxes would be stored as the WORD
    // 0, and their records would be read as whatever follows the list.
    if (GetCount() > kMaxStoredItems) AfxThrowUserException();
    ar << kListVersion << static_cast<WORD>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) GetNext(position)->Serialize(ar);
    return;
  }
  ReadItems<KcQueryListBoxInfo>(ar, *this, ReadListHead(ar));
}

// ------------------------------------------------------------------ lines

KcQueryLine::KcQueryLine(KcQueryListBoxInfo* pFirst, KcQueryListBoxInfo* pSecond, const CString& strFirstColumn,
                         const CString& strSecondColumn, const CString& strOperator)
    : m_pFirstBox(pFirst),
      m_pSecondBox(pSecond),
      m_strFirstAlias(pFirst != nullptr ? pFirst->GetAlias() : CString()),
      m_strSecondAlias(pSecond != nullptr ? pSecond->GetAlias() : CString()),
      m_strFirstColumn(strFirstColumn),
      m_strSecondColumn(strSecondColumn),
      m_strOperator(strOperator) {}

// The aliases are taken through the getters because a bound line's stored alias goes stale when
// its box is renamed. The copy has no box to ask, so it needs the current one.
KcQueryLine::KcQueryLine(const KcQueryLine& other)
    : CObject(),
      m_strFirstAlias(other.GetFirstAlias()),
      m_strSecondAlias(other.GetSecondAlias()),
      m_strFirstColumn(other.m_strFirstColumn),
      m_strSecondColumn(other.m_strSecondColumn),
      m_strOperator(other.m_strOperator),
      m_boundingRect(other.m_boundingRect) {
  for (int i = 0; i < 4; ++i) m_points[i] = other.m_points[i];
}

// This sets the pointers alone: it neither adds the line to the new boxes' lists nor takes it out
// of those of earlier boxes.
void KcQueryLine::SetBoxes(KcQueryListBoxInfo* pFirst, KcQueryListBoxInfo* pSecond) {
  m_pFirstBox = pFirst;
  m_pSecondBox = pSecond;
}

CString KcQueryLine::GetFirstAlias() const { return m_pFirstBox != nullptr ? m_pFirstBox->GetAlias() : m_strFirstAlias; }

CString KcQueryLine::GetSecondAlias() const {
  return m_pSecondBox != nullptr ? m_pSecondBox->GetAlias() : m_strSecondAlias;
}

void KcQueryLine::SetOperator(const CString& strOperator) {
  m_strOperator = strOperator;
  // An unbound line, or one whose first box has no diagram, just keeps the new text.
  if (m_pFirstBox != nullptr && m_pFirstBox->GetDiagram() != nullptr)
    m_pFirstBox->GetDiagram()->ChangeJoinOperator(this, strOperator);
}

// The box pointers stay set, so after this the line still reports those boxes' aliases and must
// not outlive them.
void KcQueryLine::Detach() {
  if (m_pFirstBox != nullptr) m_pFirstBox->RemoveLine(this);
  if (m_pSecondBox != nullptr) m_pSecondBox->RemoveLine(this);
}

void KcQueryLine::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion;
    WriteRect(ar, m_boundingRect);
    ar << m_strOperator << m_strFirstColumn << m_strSecondColumn << GetFirstAlias() << GetSecondAlias();
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != 1 && wVersion != kRecordVersion) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  ReadRect(ar, m_boundingRect);
  if (wVersion == 1) {
    // A 32-bit value and four points of 8 bytes, no longer used.
    BYTE skipped[36];
    // The 36 bytes are 4 for the value and 4 times 8 for the points. Read returns a smaller number
    // at the end of the file instead of throwing, hence the explicit test.
    if (ar.Read(skipped, sizeof(skipped)) != sizeof(skipped))
      AfxThrowArchiveException(CArchiveException::endOfFile);
    m_strOperator = "=";
  } else {
    korvane::ReadArchiveString(ar, m_strOperator);
  }
  korvane::ReadArchiveString(ar, m_strFirstColumn);
  korvane::ReadArchiveString(ar, m_strSecondColumn);
  korvane::ReadArchiveString(ar, m_strFirstAlias);
  korvane::ReadArchiveString(ar, m_strSecondAlias);
  // The getters prefer a bound box's alias, so leftover pointers would hide the aliases just read.
  m_pFirstBox = m_pSecondBox = nullptr;
}

KcQueryLineList::KcQueryLineList(const KcQueryLineList& other) : TPtrList<KcQueryLine>() {
  for (POSITION position = other.GetHeadPosition(); position != nullptr;)
    AddTail(new KcQueryLine(*other.GetNext(position)));
}

void KcQueryLineList::DeleteAll() {
  while (!IsEmpty()) delete RemoveHead();
}

// Each assignment goes through SetOperator, so bound lines also get their condition rewritten.
// With three lines and two operators, the third line keeps what it had.
void KcQueryLineList::SetOperators(const KcStringDLP& operators) {
  POSITION operatorAt = operators.GetHeadPosition();
  for (POSITION position = GetHeadPosition(); position != nullptr && operatorAt != nullptr;) {
    const CString* pOperator = operators.GetNext(operatorAt);
    if (pOperator == nullptr) return;
    GetNext(position)->SetOperator(*pOperator);
  }
}

void KcQueryLineList::GetOperators(KcStringDLP& operators) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;)
    operators.Append(new CString(GetNext(position)->GetOperator()));
}

void KcQueryLineList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    if (GetCount() > kMaxStoredItems) AfxThrowUserException();
    ar << kListVersion << static_cast<WORD>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) GetNext(position)->Serialize(ar);
    return;
  }
  ReadItems<KcQueryLine>(ar, *this, ReadListHead(ar));
}
