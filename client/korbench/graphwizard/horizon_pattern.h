// The horizon pattern: one white 4 by 0.5 rectangle per query row, stacked
// upwards by the horizon locator with each item smaller than the one below
// it. It has no wizard step of its own.
#pragma once

#include "client/korbench/factories/graph_factory.h"

class KcHorizonPatternFactory : public KcGraphFactory {
 public:
  KcHorizonPatternFactory();
  KcHorizonPatternFactory(const KcHorizonPatternFactory& other) = default;
  KcShapeNodeFactory* Clone() const override { return new KcHorizonPatternFactory(*this); }
  int GetCategory() const override { return PatternCategory; }
  // A locator graph of the size CreateLocatorGraph gives over the horizon
  // locator (scale 0.75 per item, spacing 0.4, shown from 0.05 to 20
  // times).
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
};
