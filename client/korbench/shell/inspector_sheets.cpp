/*
 * Implements the event sheet as a plain child window that holds one counted reference to the
 * object given to it and gives it up when cleared or destroyed.
 */
#include "client/korbench/shell/inspector_sheets.h"

#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/shell/object_inspector_bar.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/property_info.h"

IMPLEMENT_DYNAMIC(KcEventSheet, CWnd)

// ---------------------------------------------------------------- events

KcEventSheet::~KcEventSheet() { ShowObject(nullptr); }

bool KcEventSheet::CreateSheet(CWnd* parent, UINT id, DWORD style) {
  return CWnd::Create(nullptr, "", style, CRect(0, 0, 10, 10), parent, id) != FALSE;
}

bool KcEventSheet::ShowObject(KcPropertyBag* object) {
  // The new object gains its reference before the old one loses its own, so passing the object
  // already held cannot destroy it in between.
  if (object != nullptr) object->AddRef();
  if (m_object != nullptr) m_object->Release();
  m_object = object;
  if (GetSafeHwnd() != nullptr) Invalidate();
  return true;
}
