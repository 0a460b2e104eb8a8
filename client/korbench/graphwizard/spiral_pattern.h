// The spiral pattern: one white ellipse per query row, wound inwards along
// a spiral by the spiral locator, each item a little smaller than the one
// before. It has no wizard step of its own.
#pragma once

#include "client/korbench/factories/graph_factory.h"

class KcSpiralPatternFactory : public KcGraphFactory {
 public:
  KcSpiralPatternFactory();
  KcSpiralPatternFactory(const KcSpiralPatternFactory& other) = default;
  KcShapeNodeFactory* Clone() const override { return new KcSpiralPatternFactory(*this); }
  int GetCategory() const override { return PatternCategory; }
  // A locator graph of radius 2 over the spiral locator (scale 0.925 per
  // item, radius factor 0.4, 12.5 items a turn, shown from 0.01 to 20
  // times) with a 1 by 1 white ellipse as each row's item.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
};
