/*
 * Follows a drag over the property sheet by one flag, m_offersText, which entry sets from the
 * data's formats and leave or drop clears. Entry and moves both answer through Track, so the caret
 * and the effect agree; the drop copies the text out and passes it to the sheet's DropText.
 */
#include "client/korbench/propsheet/prop_list_drop_target.h"

#include "client/korbench/design/app_clipboard.h"
#include "client/korbench/propsheet/property_sheet.h"
#include "platform/afx/ole/data_source.h"
#include "platform/user/clipboard.h"

DROPEFFECT KcPropListDropTarget::OnDragEnter(CWnd*, COleDataObject* dataObject, DWORD, CPoint point) {
  m_offersText = dataObject != nullptr && dataObject->IsDataAvailable(CF_UNICODETEXT);
  return Track(point);
}

DROPEFFECT KcPropListDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) { return Track(point); }

void KcPropListDropTarget::OnDragLeave(CWnd*) {
  m_sheet->HideDropCaret();
  m_offersText = false;
}

BOOL KcPropListDropTarget::OnDrop(CWnd*, COleDataObject* dataObject, DROPEFFECT, CPoint point) {
  m_sheet->HideDropCaret();
  const bool offered = m_offersText;
  m_offersText = false;
  if (!offered || dataObject == nullptr) return FALSE;
  HGLOBAL block = dataObject->GetGlobalData(CF_UNICODETEXT);
  CString text;
  const bool read = block != nullptr && GetTextFromGlobal(block, text);
  // GetGlobalData hands the block over, so it is freed here whether or not the text could be read.
  if (block != nullptr) ::GlobalFree(block);
  return read && m_sheet->DropText(point.x, point.y, text, false, true);
}

DROPEFFECT KcPropListDropTarget::Track(CPoint point) {
  if (m_offersText && m_sheet->ShowDropCaret(point)) return DROPEFFECT_COPY;
  m_sheet->HideDropCaret();
  return DROPEFFECT_NONE;
}
