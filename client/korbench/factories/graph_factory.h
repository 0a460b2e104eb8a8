// KcGraphFactory: the base of the palette factories that generate a whole
// node tree over a query (the graph group). Its CreateNode runs the graph
// wizard on the factory and, on Finish, builds over the chosen query with
// BuildFromWizard, which calls BuildChart. The rectangle-graph and data-set
// builders make the two nodes every generated graph starts from.
#pragma once

#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/graphwizard/grwiz_options.h"

class KcDataSetNode;
class KcGraphNode;
class KcRectangleGraphNode;

class KcGraphFactory : public KcShapeNodeFactory {
 public:
  // The host's layout asks for a chart of a given size with this mode (a
  // KcChartDimensionOption first among the records); 0 otherwise.
  static constexpr int kLayoutBuildMode = 8;

  using KcShapeNodeFactory::KcShapeNodeFactory;
  // The copy holds the same option records (a reference each).
  KcGraphFactory(const KcGraphFactory& other) : KcShapeNodeFactory(other) {
    m_wizardOptions.AppendHeld(other.m_wizardOptions);
  }

  bool IsGraphFactory() const override { return true; }
  bool HasWizardOptions() const override { return true; }
  // The template's clone, else the wizard's build (null when cancelled or
  // without a query).
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  KcDrawingNode* BuildFromWizard(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
  virtual KcDrawingNode* BuildChart(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) = 0;
  // A rectangle creation tool: a graph is placed by dragging its box.
  KcCanvasTool* CreateTool(KcCanvasView* view) override;

  // A rectangle graph named after the factory at the point with the size,
  // with a filled white background rectangle (18116) as its boundary.
  KcRectangleGraphNode* CreateRectangleGraph(double x, double y, double width, double height);
  // A data set over the link added to the graph; its template's level out.
  KcDataSetNode* CreateDataSet(KcGraphNode* graph, KcQueryLinkNode* link, KcDrawingLevel** level);

  // The layout exchange sets kLayoutBuildMode for the next build.
  void SetGraphBuildMode(int mode) { m_graphBuildMode = mode; }
  void SetWizardOptions(KcGrWizOptionDLP& options) override { m_wizardOptions.TakeAll(options); }

 protected:
  KcGrWizOptionDLP m_wizardOptions;
  int m_graphBuildMode = 0;
};
