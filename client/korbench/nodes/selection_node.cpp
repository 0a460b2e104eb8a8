#include "client/korbench/nodes/selection_node.h"

#include <vector>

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
  if (m_stale) {
    m_stale = false;
    ComputeCommonInfos();
  }
  return m_commonInfos;
}

void KcSelectionNode::SetDefaultName(const CString& name) {
  if (m_name.IsEmpty()) m_name = name;
}

void KcSelectionNode::SetSelection(const KcDrawingNodeDLP* nodes) {
  RemoveAllProperties();
  // The list object is kept (a caller may still hold it) and emptied.
  if (m_commonInfos != nullptr) m_commonInfos->RemoveAll();
  m_nodes = nodes;
  m_stale = true;
}

void KcSelectionNode::ComputeCommonInfos() {
  if (m_commonInfos == nullptr) m_commonInfos = new KcPropertyInfoDLP;
  m_commonInfos->RemoveAll();
  const KcDrawingNodeDLP* nodes = m_nodes;
  if (nodes == nullptr || nodes->GetCount() < 2) return;
  KcDrawingNode* first = nodes->GetHead();
  KcPropertyInfoDLP firstInfos;
  if (!first->BuildPropertyInfos(&firstInfos)) return;
  // Each property of the first node, followed through the nodes in order:
  // it stays common while every node has it, its value agrees while every
  // node's text is the first's, and the last node's description is kept.
  // Each node's descriptions are built once, and most nodes list them in
  // the first node's order.
  struct Candidate {
    KcPropertyInfo* own;
    CString name;
    CString firstText;
    bool common = true;
    bool agree = true;
    KcPropertyInfo* last = nullptr;
  };
  std::vector<Candidate> candidates;
  for (POSITION position = firstInfos.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* own = firstInfos.GetNext(position);
    candidates.push_back({own, own->GetName(), ValueText(first, own)});
  }
  // With distinct names, a node listing the same names in the same order
  // has each property at its index, where FindByName would find it.
  bool distinct = true;
  for (size_t i = 0; i < candidates.size() && distinct; ++i)
    for (size_t j = 0; j < i && distinct; ++j) distinct = candidates[i].name.CompareNoCase(candidates[j].name) != 0;
  std::vector<KcPropertyInfo*> listed;
  const auto follow = [&](KcDrawingNode* node, const KcPropertyInfoDLP& infos) {
    listed.clear();
    for (POSITION position = infos.GetHeadPosition(); position != nullptr;) listed.push_back(infos.GetNext(position));
    bool sameOrder = distinct && listed.size() == candidates.size();
    for (size_t index = 0; index < listed.size() && sameOrder; ++index)
      sameOrder = listed[index]->GetName().CompareNoCase(candidates[index].name) == 0;
    for (size_t index = 0; index < candidates.size(); ++index) {
      Candidate& candidate = candidates[index];
      if (!candidate.common) continue;
      KcPropertyInfo* found = sameOrder ? listed[index] : FindByName(infos, candidate.name);
      if (found == nullptr) {
        candidate.common = false;
        continue;
      }
      if (candidate.agree && ValueText(node, found) != candidate.firstText) candidate.agree = false;
      if (candidate.last != nullptr) candidate.last->Release();
      candidate.last = found;
      candidate.last->AddRef();
    }
  };
  follow(first, firstInfos);
  POSITION at = nodes->GetHeadPosition();
  for (nodes->GetNext(at); at != nullptr;) {
    KcDrawingNode* node = nodes->GetNext(at);
    KcPropertyInfoDLP infos;
    if (node->BuildPropertyInfos(&infos)) follow(node, infos);
  }
  for (Candidate& candidate : candidates) {
    KcPropertyInfo* last = candidate.last;
    if (candidate.common && last != nullptr && candidate.name != "Name") {
      KcPropertyInfo* copy = last->GetFieldType() == CFInterface ? last->CloneDeep() : last->Clone();
      if (copy->GetFieldType() != CFInterface) {
        KcField* value = nullptr;
        if (candidate.agree && candidate.own->GetDefaultValue() != nullptr) {
          value = candidate.own->GetDefaultValue()->Clone();
          value->SetValue(candidate.firstText);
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
