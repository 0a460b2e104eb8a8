// The pie kind of the graph wizard: one slice per row of the query, sized
// by a value column and coloured from the project's colour sequence, with
// an optional text per slice that combines a label column, the value and
// the value's share of the whole. Its graph is a locator graph laid out by
// the built-in pie-slice locator.
#pragma once

#include <vector>

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/grwiz_options.h"

class KcLocatorGraphNode;

class KcPieChartOption1 : public KcGrWizOption {
 public:
  ~KcPieChartOption1() override;
  // The query's column names copied; both columns are kept only when the
  // value column is among them and the label column is too or is empty
  // (case-sensitively), and are both emptied otherwise.
  virtual void SetColumns(const KcStringDLP& names);

  CString m_valueColumn;
  CString m_labelColumn;
  bool m_includeLabel = false;
  bool m_includeValue = true;
  bool m_includePercentage = false;
  KcStringDLP m_columnNames;
};

class KcPieChartFactory : public KcGraphFactory {
 public:
  KcPieChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcPieChartFactory(*this); }
  int GetCategory() const { return 0; }
  virtual bool CreateOptions(KcGrWizOptionDLP* list);
  // The pie-slice locator graph of radius 1 whose data set holds the
  // slice-information node, the slice and the panel of the slice's text;
  // null without a record or a value column.
  virtual KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level);

  bool BuildWizardOptions(KcGrWizOptionDLP* list) override { return CreateOptions(list); }
  KcDrawingNode* BuildChart(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override {
    return BuildGraph(document, link, level);
  }
};

// The text formula of a slice over the record's choices, empty when it
// shows nothing: the label (the label column, else the text of string
// 18259), the value, and, when the percentage is wanted and the sum
// aggregate takes one argument, the value's share formatted "0%".
CString PieSliceTextFormula(const KcPieChartOption1& record, bool sumAvailable);

// A pie record filled from the values (the value column) and the category
// (the label column, which then sets include label); false for another
// record.
bool FillPieChartRecord(KcGrWizOption* record, const std::vector<CString>& values, const CString& category);
