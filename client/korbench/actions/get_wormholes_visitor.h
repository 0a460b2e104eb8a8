// Collects the wormhole nodes of one level of detail, each object name once
// (letter case aside), for the wormhole action page.
#pragma once

#include "client/korbench/scene/drawing_visitor.h"

class KcDrawingLevel;
class KcDrawingNodeDLP;

class KcGetWormholesVisitor : public KcDrawingVisitor {
 public:
  // The wormholes go to the list, each with a reference.
  KcGetWormholesVisitor(KcDrawingLevel* target, KcDrawingNodeDLP* wormholes);

  bool VisitWormholeNode(KcShapeNode* node) override;

 private:
  KcDrawingLevel* m_target;
  KcDrawingNodeDLP* m_wormholes;
};
