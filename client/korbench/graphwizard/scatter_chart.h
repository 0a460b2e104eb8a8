// The scatter and XY graph kinds: one item per query row at the point whose
// X and Y come from two columns. A scatter draws a marker per row; an XY
// graph a straight connector per row, so the rows form a line. Both have
// one step choosing the two columns (dialogs 17047 and 17048) and build a
// rectangle graph with an X and a Y axis and one data set whose template
// holds a standard panel at pt(X, Y) with the row's symbol.
#pragma once

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "platform/afx/controls/standard_controls.h"

// The two columns a point chart's step chooses.
class KcPointChartOption : public KcGrWizOption {
 public:
  // Both columns emptied unless both are among the new names.
  void SetColumns(const KcStringDLP& columns) override;
  // --values X,Y.
  void ApplyBuildOptions(const KsGrWizBuildOptions& options) override;
  CString m_xColumn;
  CString m_yColumn;
};

class KcScatterChartOption1 : public KcPointChartOption {
 public:
  KcGraphWizardPpg* CreatePage() override;
};

class KcXYChartOption1 : public KcPointChartOption {
 public:
  KcGraphWizardPpg* CreatePage() override;
};

// The page of the two columns: combo boxes 7254 (X value) and 7255 (Y
// value), filled with the query's columns in query order.
class KcPointChartPpg : public KcGraphWizardKindPpg<KcPointChartOption> {
 public:
  KcPointChartPpg(UINT nIDTemplate, KcPointChartOption* record);

  BOOL OnSetActive() override;
  // The two texts as typed or picked (either may be empty); always true.
  bool CanNextStep() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  CComboBox m_xCombo;
  CComboBox m_yCombo;
};

class KcScatterChartPpg1 : public KcPointChartPpg {
 public:
  explicit KcScatterChartPpg1(KcScatterChartOption1* record);
};

class KcXYChartPpg1 : public KcPointChartPpg {
 public:
  explicit KcXYChartPpg1(KcXYChartOption1* record);
};

// What the scatter and XY factories share: the record and the graph; the
// row's symbol is the kind's.
class KcPointChartFactory : public KcGraphFactory {
 public:
  using KcGraphFactory::KcGraphFactory;
  int GetCategory() const override { return ChartCategory; }
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;

 protected:
  // The symbol each row shows, inside the panel (a reference for the
  // caller), and the id of its text value, which follows the Y column in
  // the host's chart mode.
  virtual KcDrawingNode* CreateRowSymbol() = 0;
  virtual LONG GetTextValueId() const = 0;
};

class KcScatterChartFactory : public KcPointChartFactory {
 public:
  KcScatterChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcScatterChartFactory(*this); }
  bool CreateOptions(KcGrWizOptionDLP* list) override;

 protected:
  // A marker (data symbol 40): shape 0, location (0, 0), size 4.
  KcDrawingNode* CreateRowSymbol() override;
  LONG GetTextValueId() const override { return 8; }
};

class KcXYChartFactory : public KcPointChartFactory {
 public:
  KcXYChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcXYChartFactory(*this); }
  bool CreateOptions(KcGrWizOptionDLP* list) override;

 protected:
  // A straight connector (kind 24, default name string 18091) at (0, 0).
  KcDrawingNode* CreateRowSymbol() override;
  LONG GetTextValueId() const override { return 10; }
};
