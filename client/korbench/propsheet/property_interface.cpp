#include "client/korbench/propsheet/property_interface.h"

#include "client/korbench/nodes/property_bag.h"

KcPropertyInterface::KcPropertyInterface(const CString& name, KcPropertyBag* object)
    : m_name(name), m_object(object) {
  if (m_object != nullptr) m_object->AddRef();
}

KcPropertyInterface::~KcPropertyInterface() {
  m_infos.RemoveAll();
  if (m_object != nullptr) m_object->Release();
}

void KcPropertyInterface::AddPropertyInfos(const KcPropertyInfoDLP& infos) {
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) m_infos.AddTail(infos.GetNext(position));
}

KcPropertyInterface* KcPropertyInterfaceDLP::Find(const CString& name) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcPropertyInterface* entry = GetNext(position);
    if (entry->GetName().CompareNoCase(name) == 0) return entry;
  }
  return nullptr;
}

KcPropertyInterface* KcPropertyInterfaceDLP::FindByOwner(const KcPropertyBag* object) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcPropertyInterface* entry = GetNext(position);
    if (entry->GetObject() == object) return entry;
  }
  return nullptr;
}
