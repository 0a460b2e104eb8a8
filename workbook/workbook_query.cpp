/*
 * Saves, loads, copies and finds the queries of a workbook. A query's record is its version, the
 * head and base names that the relation base class handles, and its own ids between those two.
 * Copies go through CopyFrom, both for one query and for a list. The finders walk the list from
 * the head, so the first match wins.
 */
#include "workbook/workbook_query.h"

#include "workbook/record_io.h"

void KcWorkbookQuery::Serialize(CArchive& ar) {
  BYTE byType = static_cast<BYTE>(m_type);
  if (ar.IsStoring()) {
    ar << kRecordVersion;
    SerializeHead(ar, byType);
    ar << static_cast<int>(m_nQueryId) << static_cast<int>(m_nBaseQueryId);
    SerializeBaseNames(ar);
    return;
  }
  // The version is the first thing in the record, so it has to be read before the head.
  korvane::workbook::ReadVersion(ar, kRecordVersion, kRecordVersion);
  SerializeHead(ar, byType);
  // The type travels as one byte, so its values must stay within 0 to 255.
  m_type = static_cast<enumQueryType>(byType);
  int nQueryId = 0;
  int nBaseQueryId = 0;
  ar >> nQueryId >> nBaseQueryId;
  m_nQueryId = nQueryId;
  m_nBaseQueryId = nBaseQueryId;
  SerializeBaseNames(ar);
}

KcWorkbookQuery* KcWorkbookQuery::Clone() const {
  auto* pCopy = new KcWorkbookQuery();
  pCopy->CopyFrom(this);
  return pCopy;
}

void KcWorkbookQuery::CopyFrom(const KcWorkbookQuery* pOther) {
  if (pOther == nullptr || pOther == this) return;
  CopyHeadFrom(*pOther);
  m_type = pOther->m_type;
  m_strText = pOther->m_strText;
  m_strDataSource = pOther->m_strDataSource;
  m_nQueryId = pOther->m_nQueryId;
  m_nBaseQueryId = pOther->m_nBaseQueryId;
}

KcWorkbookQuery* KcWorkbookQueryList::FindQuery(const CString& strOwner, const CString& strName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookQuery* pQuery = GetNext(position);
    // Compares the stored owner, so the setting that hides owners has no effect here.
    if (pQuery->GetOwnerDirect().CompareNoCase(strOwner) == 0 && pQuery->GetName().CompareNoCase(strName) == 0)
      return pQuery;
  }
  return nullptr;
}

KcWorkbookQuery* KcWorkbookQueryList::FindQueryNoOwner(const CString& strName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookQuery* pQuery = GetNext(position);
    if (pQuery->GetName().CompareNoCase(strName) == 0) return pQuery;
  }
  return nullptr;
}

KcWorkbookQueryList* KcWorkbookQueryList::Clone() const {
  auto* pCopy = new KcWorkbookQueryList();
  pCopy->CopyFrom(*this);
  return pCopy;
}

void KcWorkbookQueryList::CopyFrom(const KcWorkbookQueryList& other) {
  // Appends clones without emptying this list first: two queries held and three copied give five.
  // The other list must not be this one, since the walk would keep meeting the items it adds.
  for (POSITION position = other.GetHeadPosition(); position != nullptr;) AddTail(other.GetNext(position)->Clone());
}
