// KcNodeSelVisitor: what a rubber band catches in the design view's level.
// It walks the level's nodes and their children; a shape counts when it
// stands in the view's level, can be selected on the canvas and has no
// composite above it (a composite's parts go with it). A counted node with
// grips is caught when every grip point lies in the band; one without
// grips when its glyph's box does and is not empty.
#pragma once

#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/nodes/grip.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "gpk/canvas/world_geometry.h"

class KcDesignView;
class KcDrawingLevel;

class KcNodeSelVisitor : public KcDrawingVisitor {
 public:
  // The band is a world box of the view's canvas.
  KcNodeSelVisitor(KcDesignView* view, KcDrawingLevel* level, const KcWBox& band);

  bool VisitShapeNode(KcShapeNode* node) override;
  // The caught nodes in walk order (each with a reference).
  const KcDrawingNodeDLP& GetCaught() const { return m_caught; }

 private:
  bool Catches(KcShapeNode* node);

  KcDesignView* m_view;
  KcDrawingLevel* m_level;
  KcWBox m_band;
  KcCanvasGripView m_grips;
  KcDrawingNodeDLP m_caught;
};
