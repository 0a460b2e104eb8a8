// The pages of the query wizard that its two variants share: tables and
// columns (the first page), the three yes/no questions, the summary
// calculations and the output names and sort order.
#pragma once

#include "platform/afx/controls/list_controls.h"
#include "platform/afx/controls/standard_controls.h"
#include "querywiz/output_grid.h"
#include "querywiz/query_wizard.h"
#include "winext/controls/small_controls.h"

class KcWorkbookColumnList;
class KcWorkbookTable;

// The workbook's tables and views by display name (owner-qualified when the
// wizard shows owners), each carrying its table; false when one could not
// be added.
bool KcQWFillTableCombo(CComboBox& combo, const KcQueryWizardDlg& wizard);

// The table combo of the table pages. Where the template draws it by its
// owner (the next-table page), the tables that earlier pages use are marked
// with a small picture (bitmap 21101) before their names.
class KcQWTableComboBox : public CComboBox {
 public:
  KcQWTableComboBox();
  ~KcQWTableComboBox() override;
  KcQWTableComboBox(const KcQWTableComboBox&) = delete;
  KcQWTableComboBox& operator=(const KcQWTableComboBox&) = delete;

  // Replaces the marked names (compared with item texts ignoring case).
  void SetMarkedNames(const KcStringDLP& names);
  bool IsMarked(const CString& text) const;
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;

 private:
  HBITMAP m_mark = nullptr;
  int m_markWidth = 0;
  int m_markHeight = 0;
  KcStringDLP m_markedNames;
};

// Step 0: the first table or view and the fields taken from it (columns, or
// expressions the user writes).
class KcQueryWizardStep1Ppg : public KcQueryWizardPpg {
 public:
  KcQueryWizardStep1Ppg();
  ~KcQueryWizardStep1Ppg() override;

  int GetStepType() const override { return TablesAndColumns; }
  // The chosen field texts, trimmed; refuses an empty choice (51802).
  bool ValidateStep() override;
  BOOL OnSetActive() override;
  void GetTableModel(KcQueryModelTable& table) const { table = m_table; }
  const KcStringDLP& GetChosenFields() const { return m_chosenFields; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The table combo settled: the table change.
  void OnSettledChange(int id) override;
  // A table page of another template (the next-table page).
  explicit KcQueryWizardStep1Ppg(UINT templateId);
  // The alias a newly selected table gets.
  virtual CString MakeAlias(const KcWorkbookTable& table) const;
  // The alias edit left: false when the page refuses the new alias.
  virtual bool AcceptAlias(const CString& /*alias*/) { return true; }

  void OnTableChange();
  void FillAvailableFields(KcWorkbookTable* table);
  void AddColumns(KcWorkbookColumnList* columns, const CString& prefix);
  void AddSelectedFields();
  void AddAllFields();
  // Edits the one selected chosen field (or a new placeholder entry) in the
  // expression dialog; 51921 for a text the list holds already.
  void EditChosenField();
  void RemoveSelectedFields();
  void RemoveAllFields();
  void OnAliasChange();
  void UpdateEditButton();
  KcWorkbookTable* CurrentTable() const;
  void RebuildChosenTexts();
  void SetDefaultFonts();

  KcScrollableListBox m_chosenList;
  KcScrollableListBox m_availableList;
  KcQWTableComboBox m_tableCombo;
  CButton m_editButton;
  CEdit m_aliasEdit;
  bool m_activated = false;
  CString m_expressionText;
  KcQueryModelTable m_table;
  KcStringDLP m_chosenFields;
};

// A yes/no question; the answer is kept when the page is left forwards.
class KcQueryWizardQuestionPpg : public KcQueryWizardPpg {
 public:
  KcQueryWizardQuestionPpg(UINT templateId, int noId, int yesId)
      : KcQueryWizardPpg(templateId), m_noId(noId), m_yesId(yesId) {}

  bool ValidateStep() override;
  BOOL OnSetActive() override;
  // Back and Next: a question is never the first or the last page.
  void UpdateStepButtons(bool checkPage) override;
  bool GetAnswer() const { return m_answer; }
  // The answer as Next would store it from the radios.
  void SetAnswer(bool yes) { m_answer = yes; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  int m_noId;
  int m_yesId;
  bool m_answer = false;
};

// Step 1: more tables to combine?
class KcQueryWizardStep2Ppg : public KcQueryWizardQuestionPpg {
 public:
  KcQueryWizardStep2Ppg();
  int GetStepType() const override { return MoreTables; }
};

// Step 4: filter the rows?
class KcQueryWizardStep5Ppg : public KcQueryWizardQuestionPpg {
 public:
  KcQueryWizardStep5Ppg();
  int GetStepType() const override { return FilterQuestion; }
};

// Step 6: summarise the records?
class KcQueryWizardStep7Ppg : public KcQueryWizardQuestionPpg {
 public:
  KcQueryWizardStep7Ppg();
  int GetStepType() const override { return SummaryQuestion; }
};

class KcQueryWizardStep8Ppg;

// The summary page's aggregates: each aggregate already applied to the
// chosen field is marked with a small picture (bitmap 21101).
class KcQWAggregateListBox : public CListBox {
 public:
  KcQWAggregateListBox();
  ~KcQWAggregateListBox() override;

  BOOL PreTranslateMessage(MSG* pMsg) override { return CListBox::PreTranslateMessage(pMsg); }
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;

 private:
  KcQueryWizardStep8Ppg* GetPage() const;

  HBITMAP m_mark = nullptr;
  int m_markWidth = 0;
  int m_markHeight = 0;
};

// The summary page's calculations: the Delete key deletes the selected one.
class KcQWCalculationListBox : public CListBox {
 public:
  KcQWCalculationListBox() = default;
  ~KcQWCalculationListBox() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
};

// Step 7: the summary calculations, each an aggregate of the catalogue over
// one chosen field, kept in the order they were added.
class KcQueryWizardStep8Ppg : public KcQueryWizardPpg {
 public:
  KcQueryWizardStep8Ppg();
  ~KcQueryWizardStep8Ppg() override;

  int GetStepType() const override { return Summary; }
  bool ValidateStep() override { return true; }
  BOOL OnSetActive() override;
  const TPtrList<KcQueryModelAggregate>& GetAggregateList() const { return m_calculations; }

  // Adds the calculation of the aggregate over the field; 51807 and false
  // for one the page holds already.
  bool AddCalculation(const CString& aggregate, const CString& field);
  // The record count added (true) or removed (false).
  void SetCountRecords(bool count);
  // The page's calculation of the aggregate over the field selected (not
  // the record count), or null.
  KcQueryModelAggregate* GetFieldCalculation(const CString& aggregate) const;
  // The delete button's work: the selected calculation goes.
  void OnDelete();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // A field, aggregate or calculation selected: the buttons and marks.
  void OnSettledChange(int id) override;

 private:
  void OnAdd();
  void UpdateButtons();
  void OnAggregateSelected();
  KcQueryModelAggregate* FindCountStar() const;
  void FillCalculations();

  CListBox m_fieldList;
  KcQWAggregateListBox m_aggregateList;
  KcQWCalculationListBox m_calculationList;
  TPtrList<KcQueryModelAggregate> m_calculations;
};

// Step 8: the query's name and its output columns with their names and sort
// order.
class KcQueryWizardStep9Ppg : public KcQueryWizardPpg {
 public:
  KcQueryWizardStep9Ppg();
  ~KcQueryWizardStep9Ppg() override;

  int GetStepType() const override { return Output; }
  // Checks the query name and the output names, then builds the model.
  bool ValidateStep() override;
  BOOL OnSetActive() override;

  const CString& GetQueryName() const { return m_queryName; }
  KcQWColumnInfoList& GetColumns() { return m_columns; }
  // The sort order: the field expressions of the sorted columns.
  CStringList& GetSortOrder() { return m_sortOrder; }
  // The sort order brought in line with the columns, and the keys renumbered.
  void SyncSortOrder();
  // The columns follow the fields: those of fields no longer chosen go, new
  // fields get a column with a default name at the end.
  void SyncColumns(const KcStringDLP& fields);
  // The default output name of a new column of that field.
  CString MakeDefaultName(const CString& fieldExpr) const;
  // Moves the column one place left (or right); false at the edge.
  bool MoveColumn(int index, bool left);
  KcQWOutputGridCtrl& GetGrid() { return m_grid; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  bool IsAliasTaken(const CString& alias) const;
  CString NameExpression(const CString& prefix) const;
  void FillGrid();

  KcQWOutputGridCtrl m_grid;
  CString m_queryName;
  KcQWColumnInfoList m_columns;
  CStringList m_sortOrder;
  bool m_initialised = false;
};

// Cuts the text to at most that many characters, never inside a UTF-8
// sequence.
CString KcQWCutCharacters(const CString& text, int characters);
