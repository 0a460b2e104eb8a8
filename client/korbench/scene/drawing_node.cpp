/*
 * Gives design nodes their names: a stored name, the form without white space derived from it on
 * demand, and a list search that compares either form.
 */
#include "client/korbench/scene/drawing_node.h"

#include <cctype>

CString MakeObjectName(const CString& name) {
  CString objectName;
  for (int i = 0; i < name.GetLength(); ++i) {
    const char c = name[i];
    // The cast keeps bytes above 127 in the range isspace accepts.
    if (std::isspace(static_cast<unsigned char>(c)) == 0) objectName += c;
  }
  return objectName;
}

KcDrawingNode::KcDrawingNode(UINT defaultNameId) : KcPropertyBag(defaultNameId) {
  if (defaultNameId != 0) m_name.LoadString(defaultNameId);
}

KcDrawingNode::KcDrawingNode(const KcDrawingNode& other)
    : KcPropertyBag(other), m_name(other.m_name), m_document(other.m_document), m_owner(other.m_owner) {}

CString KcDrawingNode::GetObjectName() const { return MakeObjectName(m_name); }

// The text is compared as given: with useObjectName, "Bar1" finds a node named "Bar 1", but "Bar
// 1" does not.
KcDrawingNode* KcDrawingNodeDLP::FindByName(const CString& name, bool useObjectName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = GetNext(position);
    const CString candidate = useObjectName ? node->GetObjectName() : node->GetName();
    if (candidate.CompareNoCase(name) == 0) return node;
  }
  return nullptr;
}
