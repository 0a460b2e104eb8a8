#include "plotsrv/elements/element_cls.h"

KcElementCls::~KcElementCls() { ClearCache(); }

bool KcElementCls::InitSet() {
  if (!m_setBuilt) {
    // A failed fill still counts as built: queries answer from what it left.
    FillPropertySet(&m_propertySet);
    m_setBuilt = true;
  }
  return true;
}

bool KcElementCls::InitIdLookup() {
  if (m_idLookupBuilt) return true;
  InitSet();
  for (POSITION position = m_propertySet.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = m_propertySet.GetNext(position);
    m_byDispId.SetAt(info->GetDispId(), info);
  }
  m_idLookupBuilt = true;
  return true;
}

bool KcElementCls::InitNameLookup() {
  if (m_nameLookupBuilt) return true;
  InitSet();
  for (POSITION position = m_propertySet.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = m_propertySet.GetNext(position);
    CString key(info->GetName());
    key.MakeUpper();
    m_byName.SetAt(key, info);
  }
  m_nameLookupBuilt = true;
  return true;
}

void KcElementCls::ClearCache() {
  m_byName.RemoveAll();
  m_byDispId.RemoveAll();
  m_propertySet.RemoveAll();
  m_setBuilt = m_idLookupBuilt = m_nameLookupBuilt = false;
}

KcPropertyInfo* KcElementCls::FindById(LONG dispId) {
  InitIdLookup();
  KcPropertyInfo* info = nullptr;
  return m_byDispId.Lookup(dispId, info) ? info : nullptr;
}

bool KcElementCls::GetPropertyName(LONG dispId, CString& name) {
  const KcPropertyInfo* info = FindById(dispId);
  if (info == nullptr) return false;
  name = info->GetName();
  return true;
}

bool KcElementCls::GetPropertyDispId(const CString& name, LONG* dispId) {
  CString key(name);
  key.MakeUpper();
  InitNameLookup();
  KcPropertyInfo* info = nullptr;
  if (!m_byName.Lookup(key, info)) return false;
  if (dispId != nullptr) *dispId = info->GetDispId();
  return true;
}

bool KcElementCls::GetPropertySet(KcPropertyInfoDLP* list) {
  InitSet();
  if (list == nullptr) return true;
  for (POSITION position = m_propertySet.GetHeadPosition(); position != nullptr;)
    list->AddTail(m_propertySet.GetNext(position));
  return true;
}

KcPropertyInfo* KcElementCls::GetProperyInfo(LONG dispId) {
  KcPropertyInfo* info = FindById(dispId);
  if (info != nullptr) info->AddRef();
  return info;
}

KcElement* CreateElementGuarded(KcElementCls* cls, const CString& name, KcGraphicCanvas* canvas) {
  try {
    return cls->CreateElement(name, canvas);
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
}

namespace {
bool StoreDispId(LONG* target, LONG dispId) {
  if (target != nullptr) *target = dispId;
  return true;
}
}  // namespace

bool KcChartCls::GetCenterDispId(LONG* dispId) const { return StoreDispId(dispId, 1); }
bool KcChartCls::GetWidthDispId(LONG* dispId) const { return StoreDispId(dispId, 2); }
bool KcChartCls::GetHeightDispId(LONG* dispId) const { return StoreDispId(dispId, 3); }

bool KcDataCls::FillPropertySet(KcPropertyInfoDLP*) { return true; }
