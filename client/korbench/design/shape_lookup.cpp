#include "client/korbench/design/shape_lookup.h"

#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/scene/drawing_level.h"

KcShapeLookup::KcShapeLookup(KcDrawingLevel* level, const CString& objectName)
    : KcDrawingVisitor(0), m_level(level), m_objectName(objectName) {}

bool KcShapeLookup::VisitNode(KcDrawingNode* node) {
  if (GetCurrentLevel() != m_level || node->GetObjectName().CompareNoCase(m_objectName) != 0) return true;
  m_found = node;
  return false;
}

KcDrawingNode* KcShapeLookup::Find(KcDrawingLevel* level, const CString& objectName) {
  if (level == nullptr || objectName.IsEmpty()) return nullptr;
  KcShapeLookup lookup(level, objectName);
  level->Accept(&lookup);
  return lookup.GetFound();
}
