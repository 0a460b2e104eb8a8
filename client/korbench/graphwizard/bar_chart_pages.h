// The column and bar charts' steps: the values page (dialog 17068), where
// the designer moves the query's fields between the available list and the
// list of fields shown as bars (one series each, in the chosen order), and
// the labels page (17069): the label column and the show-values and
// stack-series flags. The two kinds share the pages and differ in classes.
#pragma once

#include "client/korbench/graphwizard/chosen_columns_ppg.h"
#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "platform/afx/controls/standard_controls.h"

class KcColumnChartPpg1 : public KcGraphWizardKindPpg<KcColumnChartOption1, KcChosenColumnsPpg> {
 public:
  explicit KcColumnChartPpg1(KcColumnChartOption1* record);

 protected:
  // The record's value columns.
  const KcStringDLP& GetRecordedColumns() const override;
  void RecordChosenColumns(const KcStringDLP& columns) override;
  // Next is offered only while a field is chosen.
  void OnChosenListChanged() override;
};

class KcColumnChartPpg2 : public KcGraphWizardKindPpg<KcColumnChartOption2> {
 public:
  explicit KcColumnChartPpg2(KcColumnChartOption2* record);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // The label text as typed or chosen and the two flags; always true.
  bool CanNextStep() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CComboBox m_labels;
};

class KcBarChartPpg1 : public KcColumnChartPpg1 {
 public:
  explicit KcBarChartPpg1(KcBarChartOption1* record) : KcColumnChartPpg1(record) {}
};

class KcBarChartPpg2 : public KcColumnChartPpg2 {
 public:
  explicit KcBarChartPpg2(KcBarChartOption2* record) : KcColumnChartPpg2(record) {}
};
