// KcChosenColumnsPpg: a graph wizard page on which the designer moves the
// query's fields between the available list (IDC_GRWIZ_AVAILABLE_FIELDS)
// and the ordered list of chosen fields (IDC_GRWIZ_CHOSEN_FIELDS, a drag
// list) with ">", ">>", "<", "<<", up and down, or a double click on
// either list. A field that is not the query's leaves the chosen list
// without joining the available one. A kind's page derives from
// KcGraphWizardKindPpg<Record, KcChosenColumnsPpg> and says where its
// record keeps the chosen fields.
#pragma once

#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "platform/afx/controls/drag_list_box.h"
#include "platform/afx/controls/standard_controls.h"

class KcChosenColumnsPpg : public KcGraphWizardPpg {
 public:
  KcChosenColumnsPpg(UINT nIDTemplate, UINT nIDCaption);

  BOOL OnInitDialog() override;
  // No query refuses; on a new query both lists are filled again: the
  // recorded fields that are the query's, in order, and the query's other
  // fields.
  BOOL OnSetActive() override;
  // Refuses an empty chosen list (focus and beep); else the chosen texts,
  // top to bottom, go to the record.
  bool CanNextStep() override;

 protected:
  // The chosen fields as the record keeps them.
  virtual const KcStringDLP& GetRecordedColumns() const = 0;
  // Hands the chosen fields, in order, to the record.
  virtual void RecordChosenColumns(const KcStringDLP& columns) = 0;
  // After the page became active and after every change of the chosen
  // list; nothing here.
  virtual void OnChosenListChanged() {}
  int GetChosenCount() const { return m_chosen.GetCount(); }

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
  void Swap(int first, int second);

  CListBox m_available;
  CDragListBox m_chosen;
};
