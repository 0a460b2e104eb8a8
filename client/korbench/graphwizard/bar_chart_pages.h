// The column and bar charts' steps: the values page (dialog 17068), where
// the designer moves the query's fields between the available list and the
// list of fields shown as bars (one series each, in the chosen order), and
// the labels page (17069): the label column and the show-values and
// stack-series flags. The two kinds share the pages and differ in classes.
#pragma once

#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "platform/afx/controls/drag_list_box.h"
#include "platform/afx/controls/standard_controls.h"

class KcColumnChartPpg1 : public KcGraphWizardKindPpg<KcColumnChartOption1> {
 public:
  explicit KcColumnChartPpg1(KcColumnChartOption1* record);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // Refuses an empty chosen list (focus and beep); else the chosen texts,
  // top to bottom, become the record's value columns.
  bool CanNextStep() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnAdd();
  afx_msg void OnAddAll();
  afx_msg void OnRemove();
  afx_msg void OnRemoveAll();
  afx_msg void OnMoveUp();
  afx_msg void OnMoveDown();
  DECLARE_MESSAGE_MAP()

 private:
  // Whether the name is one of the query's columns, case ignored.
  bool IsQueryColumn(const CString& name) const;
  // After an entry left the list at the index: select the entry there, or
  // the one before it when it was the last.
  static void SelectAfterMove(CListBox& list, int index);
  void PostStepButtons();
  void Swap(int first, int second);

  CListBox m_available;
  CDragListBox m_chosen;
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
