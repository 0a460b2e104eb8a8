// KcGraphWizard: the studio's graph wizard ("Layout Wizard"), a dynamic
// wizard whose step 1 picks the kind of graph (KcGraphWizard1), step 2 the
// query (KcGraphWizard2), and each further step edits one option record of
// the chosen kind (the pages the records make). On Finish the caller takes
// the chosen factory and a query link to the chosen query and builds.
//
// The kind's steps are rebuilt when the kind changes (SetFactory) and, from
// the first record that changed, when a kind page asks (RefreshOptionPages).
// Leaving step 2 checks that the query has usable columns (string 17864
// asks when it has none). KcStudioGraphWizardMaker makes these wizards for
// KiGraphWizard::Create.
#pragma once

#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/shell/query_list_ctrl.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/afx/controls/range_controls.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/image_list.h"

class KcGraphWizard;
class KcQuery;

// The layouts of step 1: one item per kind, its palette picture and name.
class KcGraphLayoutSelCtrl : public CListCtrl {
 public:
  // Selects the item of the factory (none for null) and makes it the
  // wizard's kind.
  void SetSelectedFactory(KcGraphWizard* wizard, KcShapeNodeFactory* factory);
  KcShapeNodeFactory* GetSelectedFactory() const { return m_factory; }

 private:
  KcShapeNodeFactory* m_factory = nullptr;
};

class KcGraphWizard1 : public KcGraphWizardPpg {
 public:
  KcGraphWizard1();

  BOOL OnInitDialog() override;
  // True when a layout is selected.
  bool CanNextStep() override;
  // The step-1 category of a factory: a graph factory's 1 to 4, a control
  // factory 5, else 0.
  static int GetCategory(KcShapeNodeFactory* factory);
  // Lists the wizard kinds of the category (the form-control group for 5,
  // else the graph group) and selects the current kind when it is one of
  // them, else the first.
  void FillLayouts(int category);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnCategoryChanged();
  afx_msg LRESULT OnFillCategory(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLayoutChanged(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnLayoutDoubleClick(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CListBox m_categories;
  KcGraphLayoutSelCtrl m_layouts;
  CImageList m_images;
  bool m_filling = false;
};

class KcGraphWizard2 : public KcGraphWizardPpg {
 public:
  KcGraphWizard2();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void UpdateStepButtons(bool bCheckPage) override;
  // True when a query item is selected.
  bool CanNextStep() override;
  // Back only once step 1 was left with Next: a wizard started here keeps
  // its caller's kind, whatever presses Back.
  bool CanBackStep() override { return m_mayGoBack; }
  // The selected item's query (else the first item's, then selected)
  // becomes the wizard's query; false with an empty list.
  bool SelectCurrentQuery();
  void FillQueryList();

  void SetNeedsRefill(bool needs) { m_needsRefill = needs; }
  void SetMayGoBack(bool may) { m_mayGoBack = may; }
  // The mouse messages go to the tool tips first.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  CToolTipCtrl& GetToolTips() { return m_toolTips; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnQueryChanged(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnQueryDoubleClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnListView();
  afx_msg void OnIconView();
  afx_msg void OnNewQuery();
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyViewMode();
  // The view button of the id takes the up and down pictures of the
  // bitmap its window text names.
  void LoadViewButton(CBitmapButton& button, UINT id);

  KcQueryListCtrl m_queries;
  CBitmapButton m_listButton;
  CBitmapButton m_iconButton;
  CToolTipCtrl m_toolTips;
  bool m_needsRefill = true;
  bool m_mayGoBack = false;
  bool m_selecting = false;
};

class KcGraphWizard : public KcDynWizardDlg, public KiGraphWizard {
  DECLARE_DYNAMIC(KcGraphWizard)
 public:
  // The first page: 0 step 1, 1 step 2.
  KcGraphWizard(CWnd* parent, KcProjectDoc* document, UINT firstPage);
  ~KcGraphWizard() override;

  // Chooses the kind and makes its steps; before the sheet's window exists
  // the kind waits (pending) for OnInitDialog.
  void SetFactory(KcShapeNodeFactory* factory) override;
  // The current kind, or the pending one until it is applied.
  KcShapeNodeFactory* GetFactory() const override { return m_pendingFactory != nullptr ? m_pendingFactory : m_factory; }
  INT_PTR DoModal() override { return KcDynWizardDlg::DoModal(); }
  KcQueryLinkNode* CreateQueryLinkNode() override;

  // Applies the pending kind once the sheet and its first page are made.
  BOOL OnInitDialog() override;
  // Rebuilds the kind's steps from the first record that changed (nothing
  // before the sheet's window exists).
  void RefreshOptionPages();
  // Holds a reference to the query (null clears the choice).
  void SetQuery(KcQuery* query);
  KcQuery* GetQuery() const { return m_query; }
  // The chosen query's name; false without one.
  bool GetQueryName(CString& name) const;
  // The chosen query's usable output column names appended to the list
  // (only counted for null); a name of digits alone is quoted. True when
  // there is one at least.
  bool GetColumnNames(KcStringDLP* list) const;
  // One column per name (both names set to it); true when one was made.
  static bool MakeColumns(const KcStringDLP& names, KcColumnDLP& columns);
  // Leaving step 1 lets step 2 go back and refill; leaving step 2 checks
  // the query's columns.
  bool PrepareNextPage(KcDynWizardPpg* pPage) override;

  KcProjectDoc* GetDocument() const { return m_document; }
  KcGraphWizard1* GetKindPage() const { return m_kindPage; }
  KcGraphWizard2* GetQueryPage() const { return m_queryPage; }
  const KcGrWizOptionDLP& GetOptions() const { return m_options; }

 private:
  // Takes the kind's pages out of the list and the sheet and deletes them;
  // the records are released.
  void RemoveKindPages();
  // Pages for the records from the step of the index on.
  void AddKindPages(const KcGrWizOptionDLP& records, int firstIndex);
  void UpdateActiveStepButtons();

  KcProjectDoc* m_document;
  KcGraphWizard1* m_kindPage;
  KcGraphWizard2* m_queryPage;
  KcShapeNodeFactory* m_factory = nullptr;
  KcShapeNodeFactory* m_pendingFactory = nullptr;
  KcGrWizOptionDLP m_options;
  KcQuery* m_query = nullptr;
  CString m_lastValidatedQuery;
};

// Makes the studio's wizards while it lives (installed by the studio).
class KcStudioGraphWizardMaker : public KcGraphWizardMaker {
 public:
  KcStudioGraphWizardMaker() : m_previous(SetGraphWizardMaker(this)) {}
  ~KcStudioGraphWizardMaker() override { SetGraphWizardMaker(m_previous); }
  KcStudioGraphWizardMaker(const KcStudioGraphWizardMaker&) = delete;
  KcStudioGraphWizardMaker& operator=(const KcStudioGraphWizardMaker&) = delete;

  KiGraphWizard* MakeGraphWizard(CWnd* parent, KcProjectDoc* document, int a, int b, int c) override;

 private:
  KcGraphWizardMaker* m_previous;
};
