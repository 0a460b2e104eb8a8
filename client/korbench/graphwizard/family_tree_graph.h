// The family tree: a hierarchy kind that is named but not built. No palette
// holds it and the wizard never offers it; a caller that reaches it gets
// message 22004 and no graph.
#pragma once

#include "client/korbench/factories/graph_factory.h"

class KcFamilyTreeFactory : public KcGraphFactory {
 public:
  KcFamilyTreeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcFamilyTreeFactory(*this); }
  int GetCategory() const override { return HierarchyCategory; }
  // Shows message 22004; null.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
};
