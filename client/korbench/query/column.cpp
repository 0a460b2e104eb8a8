/*
 * Counts references on a column and searches or prunes a list of them.
 */
#include "client/korbench/query/column.h"

LONG KcColumn::Release() {
  const LONG nCount = --m_nRefCount;
  if (nCount == 0) delete this;
  return nCount;
}

KcColumn* KcColumnDLP::Find(const CString& strText) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcColumn* pColumn = GetNext(position);
    if (pColumn->GetEffectiveName().CompareNoCase(strText) == 0) return pColumn;
  }
  return nullptr;
}

int KcColumnDLP::RemoveUnnamed() {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    // The position is kept before GetNext steps past it, so the removal takes this node and the
    // walk goes on from the next one.
    const POSITION current = position;
    KcColumn* pColumn = GetNext(position);
    if (pColumn->HasName()) continue;
    CPtrList::RemoveAt(current);
    pColumn->Release();
  }
  return static_cast<int>(GetCount());
}
