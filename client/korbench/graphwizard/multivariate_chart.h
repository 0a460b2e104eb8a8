// The multivariate kind of the graph wizard: a scatter-plot matrix. For n
// chosen numeric columns (the variables) it lays an n by n grid of cells
// over a rectangle of a given size: the cell in row r and column c is a
// small scatter graph of variable c along X against variable r along Y,
// except the diagonal, whose cells show the variable's name in a white box.
// Two steps: the variables in order, then the size and the gaps.
#pragma once

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/chosen_columns_ppg.h"
#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "gpk/objects/dimension.h"

class KcMultiVariateOption1 : public KcGrWizOption {
 public:
  ~KcMultiVariateOption1() override;
  // The query's column names copied; every variable is removed when any of
  // them is not among the names (case-sensitively).
  void SetColumns(const KcStringDLP& names) override;
  // --values V1,V2,...: the variables.
  void ApplyBuildOptions(const KsGrWizBuildOptions& options) override;
  KcGraphWizardPpg* CreatePage() override;
  // Copies of the names in place of the variables.
  void SetVariables(const KcStringDLP& names);

  KcStringDLP m_variables;
};

class KcMultiVariateOption2 : public KcGrWizOption {
 public:
  KcGraphWizardPpg* CreatePage() override;

  KcDimension m_width = KcDimension(6.0);
  KcDimension m_height = KcDimension(4.0);
  KcDimension m_horzGap = KcDimension(0.2);
  KcDimension m_vertGap = KcDimension(0.2);
};

// The page of the variables (dialog 17039): the query's fields move
// between the available list and the ordered list of axes to create.
class KcMultiVariatePpg1 : public KcGraphWizardKindPpg<KcMultiVariateOption1, KcChosenColumnsPpg> {
 public:
  explicit KcMultiVariatePpg1(KcMultiVariateOption1* record);

 protected:
  // The record's variables.
  const KcStringDLP& GetRecordedColumns() const override;
  void RecordChosenColumns(const KcStringDLP& columns) override;
};

// The page of the size (dialog 17040): width, height and the two gaps in
// the default units.
class KcMultiVariatePpg2 : public KcGraphWizardKindPpg<KcMultiVariateOption2> {
 public:
  explicit KcMultiVariatePpg2(KcMultiVariateOption2* record);

  BOOL OnInitDialog() override;
  // Parses the boxes in order and stops at the first that does not parse
  // or leaves a cell no room for the variables chosen (its text selected,
  // focus, beep).
  bool CanNextStep() override;

 private:
  // The number of variables of the kind's first variables record with
  // any, 1 without.
  int CountVariables() const;
  // The box's length, or false with the box's text selected.
  bool ReadLength(int id, KcDimension& length);
};

class KcMultiVariateChartFactory : public KcGraphFactory {
 public:
  KcMultiVariateChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcMultiVariateChartFactory(*this); }
  int GetCategory() const override { return ChartCategory; }
  // The variables record first, the size record second; made once and
  // kept.
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  // A panel holding the n by n cells; null without variables, without a
  // record or when a cell would have no area.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
  // No template scene is opened for the matrix.
  void OnNodeShown(KcCanvasView*, KcDrawingLevel*, KcShapeNode*, KcCanvasTool*) override {}
};
