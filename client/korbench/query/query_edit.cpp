/*
 * Swaps in a whole new text, flagged modified even when empty.
 */
#include "client/korbench/query/query_edit.h"

void KcQueryEdit::SetText(const CString& strText) {
  Clear();
  InsertText({0, 0}, strText);
  SetCaret({0, 0});
  SetModified(true);
}
