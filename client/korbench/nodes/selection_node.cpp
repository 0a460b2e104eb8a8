#include "client/korbench/nodes/selection_node.h"

#include "client/korbench/props/property_value.h"
#include "gpk/props/field.h"

namespace {

// The description of that name (case ignored), or null.
KcPropertyInfo* FindByName(const KcPropertyInfoDLP& infos, const CString& name) {
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos.GetNext(position);
    if (info->GetName().CompareNoCase(name) == 0) return info;
  }
  return nullptr;
}

// The node's value text for the property: its own default value's text, or
// the description's default field's.
CString ValueText(const KcDrawingNode* node, const KcPropertyInfo* info) {
  const KcProperty* property = node->FindProperty(info->GetPathName());
  if (property != nullptr && property->GetDefaultValue() != nullptr) return property->GetDefaultValue()->GetText();
  CString text;
  if (info->GetDefaultValue() != nullptr) info->GetDefaultValue()->GetValue(text);
  return text;
}

}  // namespace

KcSelectionNode::KcSelectionNode() : KcPropertyBag(0) {}

KcSelectionNode::~KcSelectionNode() { delete m_commonInfos; }

bool KcSelectionNode::GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) {
  const CString name = MakeObjectName(m_name);
  return AddPropertyInterface(interfaces, prefix.IsEmpty() ? name : prefix + "." + name);
}

KcPropertyInfoDLP* KcSelectionNode::GetPropertyInfos() {
  if (m_commonInfos == nullptr) m_commonInfos = new KcPropertyInfoDLP;
  return m_commonInfos;
}

void KcSelectionNode::SetDefaultName(const CString& name) {
  if (m_name.IsEmpty()) m_name = name;
}

void KcSelectionNode::SetSelection(const KcDrawingNodeDLP* nodes) {
  RemoveAllProperties();
  delete m_commonInfos;
  m_commonInfos = new KcPropertyInfoDLP;
  m_nodes = nodes;
  if (nodes == nullptr || nodes->GetCount() < 2) return;
  KcDrawingNode* first = nodes->GetHead();
  KcPropertyInfoDLP firstInfos;
  if (!first->BuildPropertyInfos(&firstInfos)) return;
  for (POSITION position = firstInfos.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* own = firstInfos.GetNext(position);
    const CString name = own->GetName();
    const CString firstText = ValueText(first, own);
    bool common = true;
    bool agree = true;
    KcPropertyInfo* last = nullptr;
    for (POSITION at = nodes->GetHeadPosition(); at != nullptr && common;) {
      KcDrawingNode* node = nodes->GetNext(at);
      KcPropertyInfoDLP infos;
      if (!node->BuildPropertyInfos(&infos)) continue;
      KcPropertyInfo* found = FindByName(infos, name);
      if (found == nullptr) {
        common = false;
        continue;
      }
      if (agree && ValueText(node, found) != firstText) agree = false;
      if (last != nullptr) last->Release();
      last = found;
      last->AddRef();
    }
    if (common && last != nullptr && name != "Name") {
      KcPropertyInfo* copy = last->GetFieldType() == CFInterface ? last->CloneDeep() : last->Clone();
      if (copy->GetFieldType() != CFInterface) {
        KcField* value = nullptr;
        if (agree && own->GetDefaultValue() != nullptr) {
          value = own->GetDefaultValue()->Clone();
          value->SetValue(firstText);
        }
        copy->SetDefaultValue(value);
        delete value;
      }
      m_commonInfos->AddTail(copy);
      copy->Release();
    }
    if (last != nullptr) last->Release();
  }
}
