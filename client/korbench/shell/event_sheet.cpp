#include "client/korbench/shell/event_sheet.h"

#include "client/korbench/props/property_bag.h"

IMPLEMENT_DYNAMIC(KcEventSheet, CWnd)

KcEventSheet::~KcEventSheet() { ShowObject(nullptr); }

bool KcEventSheet::CreateSheet(CWnd* parent, UINT id, DWORD style) {
  return CWnd::Create(nullptr, "", style, CRect(0, 0, 10, 10), parent, id) != FALSE;
}

bool KcEventSheet::ShowObject(KcPropertyBag* object) {
  if (object != nullptr) object->AddRef();
  if (m_object != nullptr) m_object->Release();
  m_object = object;
  if (GetSafeHwnd() != nullptr) Invalidate();
  return true;
}
