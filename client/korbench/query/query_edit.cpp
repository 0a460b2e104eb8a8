#include "client/korbench/query/query_edit.h"

void KcQueryEdit::SetText(const CString& strText) {
  m_strText = strText;
  m_bModified = true;
}
