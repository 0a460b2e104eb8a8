// The pie kind of the graph wizard: one slice per row of the query, sized
// by a value column and coloured from the project's colour sequence, with
// an optional text per slice that combines a label column, the value and
// the value's share of the whole. Its graph is a locator graph laid out by
// the built-in pie-slice locator.
#pragma once

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "platform/afx/controls/standard_controls.h"

class KcPieChartOption1 : public KcGrWizOption {
 public:
  // The query's column names copied; both columns are kept only when the
  // value column is among them and the label column is too or is empty
  // (case-sensitively), and are both emptied otherwise.
  void SetColumns(const KcStringDLP& names) override;
  // --values VALUE and --category LABEL (which sets include label).
  void ApplyBuildOptions(const KsGrWizBuildOptions& options) override;
  KcGraphWizardPpg* CreatePage() override;

  CString m_valueColumn;
  CString m_labelColumn;
  bool m_includeLabel = false;
  bool m_includeValue = true;
  bool m_includePercentage = false;
};

// The pie's page (dialog 17045): the value and label combo boxes and the
// three check boxes. Typing or choosing a label checks include label.
class KcPieChartPpg1 : public KcGraphWizardKindPpg<KcPieChartOption1> {
 public:
  explicit KcPieChartPpg1(KcPieChartOption1* record);

  // The focus goes to the value box (FALSE: the page set it).
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // Refuses an empty value column (focus, beep); else stores the two texts
  // as typed and the three flags.
  bool CanNextStep() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CComboBox m_value;
  CComboBox m_label;
  bool m_filling = false;
};

class KcPieChartFactory : public KcGraphFactory {
 public:
  KcPieChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcPieChartFactory(*this); }
  int GetCategory() const override { return ChartCategory; }
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  // The pie-slice locator graph of radius 1 whose data set holds the
  // slice-information node, the slice and the panel of the slice's text;
  // null without a record or a value column. A chart imported from the
  // host takes its radius from the dimension record and needs the host
  // extras record last; its label column is a formula over the host's
  // columns.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
};

// The text formula of a slice over the record's choices, empty when it
// shows nothing: the label (the label column, else the text of string
// 18259), the value, and, when the percentage is wanted and the sum
// aggregate takes one argument, the value's share formatted "0%". With
// `hostLabel` (a chart imported from the host) the label column is itself
// a formula, which becomes the label part.
CString PieSliceTextFormula(const KcPieChartOption1& record, bool sumAvailable, bool hostLabel = false);
