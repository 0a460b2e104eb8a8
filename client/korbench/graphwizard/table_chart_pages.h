// The table kind's two wizard steps, shared by the crosstab kind.
//
// KcTableChartPpg1 (dialog 17015): the columns of the table, chosen from
// the query's fields (7149, sorted) into the column list (7151, a drag
// list) with ">", ">>", "<", "<<", up and down. The placeholder "(empty)"
// (18254) stands for a column without text: it stays among the available
// fields, so it can be added any number of times, and ">>" passes it by.
//
// KcTableChartPpg2 (dialog 17050): the title, header and footer rows, word
// wrap, the alignment (15144) and the minimum width, a length in the
// default units that may not be negative.
#pragma once

#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "client/korbench/graphwizard/table_graph.h"
#include "platform/afx/controls/drag_list_box.h"
#include "platform/afx/controls/standard_controls.h"

class KcTableChartPpg1 : public KcGraphWizardKindPpg<KcTableOption1> {
 public:
  explicit KcTableChartPpg1(KcTableOption1* record);

  BOOL OnInitDialog() override;
  // No query refuses; on a new query the record's SetColumns runs and both
  // lists are filled again from the record and the query's columns.
  BOOL OnSetActive() override;
  // An empty column list takes the focus and beeps; otherwise its entries
  // become the record's columns, the placeholder an empty entry.
  bool CanNextStep() override;

  const CString& GetPlaceholder() const { return m_placeholder; }

 protected:
  afx_msg void OnAddOne();
  afx_msg void OnAddAll();
  afx_msg void OnRemoveOne();
  afx_msg void OnRemoveAll();
  afx_msg void OnMoveUp();
  afx_msg void OnMoveDown();
  afx_msg void OnAvailableDoubleClick();
  afx_msg void OnChosenDoubleClick();
  DECLARE_MESSAGE_MAP()

 private:
  void FillLists();
  void Move(int step);

  CString m_placeholder;
  CListBox m_available;
  CDragListBox m_chosen;
};

class KcTableChartPpg2 : public KcGraphWizardKindPpg<KcTableOption2> {
 public:
  explicit KcTableChartPpg2(KcTableOption2* record);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // A width that does not parse or is negative takes the focus, selected,
  // and beeps; no alignment refuses silently; otherwise the record takes
  // the alignment, the width, a height of 0 and the four flags.
  bool CanNextStep() override;

  int m_titleRow;
  int m_headerRow;
  int m_footerRow;
  int m_wordWrap;

 private:
  CComboBox m_alignment;
  // The width as shown; unchanged, it keeps the record's exact width.
  CString m_shownWidth;
};
