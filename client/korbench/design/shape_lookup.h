// KcShapeLookup: finds the node of one level whose object name is a given
// name, as the design view does to tell which node a graphic object on its
// canvas stands for. It walks the level's nodes and their children (nodes of
// a data set's template scene belong to other levels and never match) and
// stops at the first match; names compare without regard to case, as the
// run-time world's object names do.
#pragma once

#include "client/korbench/scene/drawing_visitor.h"
#include "platform/afx/cstring.h"

class KcDrawingLevel;
class KcDrawingNode;

class KcShapeLookup : public KcDrawingVisitor {
 public:
  KcShapeLookup(KcDrawingLevel* level, const CString& objectName);

  bool VisitNode(KcDrawingNode* node) override;
  // The node found, or null.
  KcDrawingNode* GetFound() const { return m_found; }

  // Walks the level and answers the node named so, or null for no level or
  // an empty name.
  static KcDrawingNode* Find(KcDrawingLevel* level, const CString& objectName);

 private:
  KcDrawingLevel* m_level;
  CString m_objectName;
  KcDrawingNode* m_found = nullptr;
};
