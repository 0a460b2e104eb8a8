// The data form: one record of a query at a time, shown in a drawing of the
// form's own that the designer lays out freely. Wizard category 4 (form),
// no steps; once inserted, the form's drawing opens in a scene frame.
#pragma once

#include "client/korbench/factories/graph_factory.h"

class KcFormFactory : public KcGraphFactory {
 public:
  KcFormFactory();
  KcShapeNodeFactory* Clone() const override { return new KcFormFactory(*this); }
  int GetCategory() const override { return FormCategory; }
  // A data form named "Form" at (0, 0) over the query link; no records
  // are read and the graph creation mode is left alone.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
  // Opens the inserted form's own drawing in a new scene frame.
  void OnNodeShown(KcCanvasView* view, KcDrawingLevel* level, KcShapeNode* node, KcCanvasTool* tool) override;
};
