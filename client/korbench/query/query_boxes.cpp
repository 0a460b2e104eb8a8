#include "client/korbench/query/query_boxes.h"

#include "datapak/archive_bounds.h"
#include "gpk/props/file_format_exception.h"
#include "workbook/workbook_table.h"

namespace {

// The least bytes a box or line record takes: its version word.
constexpr ULONGLONG kMinRecordBytes = 2;

void ReadRect(CArchive& ar, CRect& rect) {
  int32_t values[4] = {};
  for (int32_t& value : values) ar >> value;
  rect = CRect(values[0], values[1], values[2], values[3]);
}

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
  korvane::RequireArchiveBytes(ar, wCount * kMinRecordBytes);
  return wCount;
}

// Reads count new items into the list; an item that fails is deleted.
template <class Item, class List>
void ReadItems(CArchive& ar, List& list, WORD wCount) {
  for (WORD i = 0; i < wCount; ++i) {
    auto* pItem = new Item;
    try {
      pItem->Serialize(ar);
    } catch (...) {
      delete pItem;
      throw;
    }
    list.AddTail(pItem);
  }
}

}  // namespace

// ------------------------------------------------------------------ boxes

KcQueryListBoxInfo::KcQueryListBoxInfo(KcQueryDiagramObj* pDiagram, const KcWorkbookTable* pTable,
                                       const CString& strAlias)
    : m_pDiagram(pDiagram), m_pTable(pTable != nullptr ? pTable->Clone() : nullptr), m_strAlias(strAlias) {}

KcQueryListBoxInfo::KcQueryListBoxInfo(const KcQueryListBoxInfo& other)
    : CObject(),
      m_pDiagram(other.m_pDiagram),
      m_pTable(other.m_pTable != nullptr ? other.m_pTable->Clone() : nullptr),
      m_strAlias(other.m_strAlias),
      m_strDescription(other.m_strDescription),
      m_rect(other.m_rect) {}

KcQueryListBoxInfo::~KcQueryListBoxInfo() { delete m_pTable; }

CString KcQueryListBoxInfo::GetTableName() const { return m_pTable != nullptr ? m_pTable->GetName() : CString(); }

CString KcQueryListBoxInfo::GetOwner() const { return m_pTable != nullptr ? m_pTable->GetOwnerDirect() : CString(); }

void KcQueryListBoxInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_strAlias;
    WriteRect(ar, m_rect);
    if (m_pTable != nullptr) {
      m_pTable->Serialize(ar);
    } else {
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

KcQueryListBoxInfo* KcQueryListBoxInfoList::FindByAlias(const CString& strAlias) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcQueryListBoxInfo* pBox = GetNext(position);
    if (pBox->GetAlias().CompareNoCase(strAlias) == 0) return pBox;
  }
  return nullptr;
}

void KcQueryListBoxInfoList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    if (GetCount() > 0xFFFF) AfxThrowArchiveException(CArchiveException::genericException);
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

void KcQueryLine::SetBoxes(KcQueryListBoxInfo* pFirst, KcQueryListBoxInfo* pSecond) {
  m_pFirstBox = pFirst;
  m_pSecondBox = pSecond;
}

CString KcQueryLine::GetFirstAlias() const { return m_pFirstBox != nullptr ? m_pFirstBox->GetAlias() : m_strFirstAlias; }

CString KcQueryLine::GetSecondAlias() const {
  return m_pSecondBox != nullptr ? m_pSecondBox->GetAlias() : m_strSecondAlias;
}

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
  m_pFirstBox = m_pSecondBox = nullptr;
}

KcQueryLineList::KcQueryLineList(const KcQueryLineList& other) : TPtrList<KcQueryLine>() {
  for (POSITION position = other.GetHeadPosition(); position != nullptr;)
    AddTail(new KcQueryLine(*other.GetNext(position)));
}

void KcQueryLineList::DeleteAll() {
  while (!IsEmpty()) delete RemoveHead();
}

void KcQueryLineList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    if (GetCount() > 0xFFFF) AfxThrowArchiveException(CArchiveException::genericException);
    ar << kListVersion << static_cast<WORD>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) GetNext(position)->Serialize(ar);
    return;
  }
  ReadItems<KcQueryLine>(ar, *this, ReadListHead(ar));
}
