// The multivariate kind of the graph wizard: a scatter-plot matrix. For n
// chosen numeric columns (the variables) it lays an n by n grid of cells
// over a rectangle of a given size: the cell in row r and column c is a
// small scatter graph of variable c along X against variable r along Y,
// except the diagonal, whose cells show the variable's name in a white box.
// Two steps: the variables in order, then the size and the gaps.
#pragma once

#include <vector>

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "gpk/objects/dimension.h"

class KcMultiVariateOption1 : public KcGrWizOption {
 public:
  ~KcMultiVariateOption1() override;
  // The query's column names copied; every variable is removed when any of
  // them is not among the names (case-sensitively).
  virtual void SetColumns(const KcStringDLP& names);
  // Copies of the names in place of the variables.
  void SetVariables(const KcStringDLP& names);

  KcStringDLP m_variables;
  KcStringDLP m_columnNames;
};

class KcMultiVariateOption2 : public KcGrWizOption {
 public:
  ~KcMultiVariateOption2() override;
  virtual void SetColumns(const KcStringDLP& names);

  KcDimension m_width = KcDimension(6.0);
  KcDimension m_height = KcDimension(4.0);
  KcDimension m_horzGap = KcDimension(0.2);
  KcDimension m_vertGap = KcDimension(0.2);
  KcStringDLP m_columnNames;
};

class KcMultiVariateChartFactory : public KcGraphFactory {
 public:
  KcMultiVariateChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcMultiVariateChartFactory(*this); }
  int GetCategory() const { return 0; }
  // The variables record first, the size record second; made once and
  // kept.
  virtual bool CreateOptions(KcGrWizOptionDLP* list);
  // A panel holding the n by n cells; null without variables, without a
  // record or when a cell would have no area.
  virtual KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level);
  // No template scene is opened for the matrix.
  void OnNodeShown(KcCanvasView*, KcDrawingLevel*, KcShapeNode*, KcCanvasTool*) override {}

  bool BuildWizardOptions(KcGrWizOptionDLP* list) override { return CreateOptions(list); }
  KcDrawingNode* BuildChart(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override {
    return BuildGraph(document, link, level);
  }
};

// A variables record takes the values as its variables; false for another
// record.
bool FillMultiVariateRecord(KcGrWizOption* record, const std::vector<CString>& values);
