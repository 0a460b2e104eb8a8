// The advanced wizard's own pages: the next table with its fields, the
// relationship that joins it to the tables chosen before it (a grid of join
// rows edited through one expression editor), and the row filter.
#pragma once

#include <array>
#include <vector>

#include "querywiz/expression_editor.h"
#include "querywiz/query_wizard_pages.h"
#include "winext/controls/grid_ctrl.h"

class KcWorkbookCatalog;
class KcWorkbookTable;

// Step 2: one more table or view and its fields. Works as the first page;
// its list can be cut down to the tables related by foreign keys to those
// already chosen, and an alias an earlier page uses gets a number.
class KcQueryWizardStep3Ppg : public KcQueryWizardStep1Ppg {
 public:
  KcQueryWizardStep3Ppg();

  int GetStepType() const override { return NextTable; }
  // 15 without a table; no field is needed.
  bool ValidateStep() override;
  BOOL OnSetActive() override;
  bool IsRelatedOnly() const { return m_relatedOnly != 0; }
  const KcQWTableComboBox& GetTableCombo() const { return m_tableCombo; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CString MakeAlias(const KcWorkbookTable& table) const override;
  // 21201 for an alias an earlier table page holds.
  bool AcceptAlias(const CString& alias) override;

 private:
  // Refills the table combo (related tables only when the box is checked);
  // an empty related list clears the box and lists every table.
  bool FillTables();
  bool IsEarlierAlias(const CString& alias) const;
  // The combo marks the tables of the earlier pages.
  void MarkEarlierTables();

  CButton m_relatedCheck;
  int m_relatedOnly = 1;
};

// The workbook tables related through a foreign key to one of the tables.
std::vector<KcWorkbookTable*> KcQWRelatedTables(KcWorkbookCatalog& workbook,
                                                const TPtrList<KcQueryModelTable>& chosen);

// A join row: first expression (over the new table), operator, second
// expression (over the earlier tables).
using KcQWJoinRow = std::array<CString, 3>;

// The rows the workbook's foreign keys give between the new table and the
// earlier ones: the new table's alias and column, "=", the other alias and
// column; a self-reference only once.
std::vector<KcQWJoinRow> KcQWProposeJoins(const KcQueryWizardDlg& wizard, const KcQueryModelTable& newTable,
                                          const TPtrList<KcQueryModelTable>& earlier);

// The join rows of a relationship page checked for Next: rows with both
// expressions empty go; 20200 for a row with one part missing (false).
bool KcQWCollectJoins(const std::vector<KcQWJoinRow>& rows, std::vector<KcQWJoinRow>& joins);

class KcQueryWizardStep4Ppg;

// The relationship page's grid: no editors of its own; a click makes a cell
// current and puts it into the page's expression editor. The last row is
// the new-row line: clicking it adds a join row.
class KcQWJoinGrid : public KcGridCtrl {
 public:
  KcQWJoinGrid() = default;
  ~KcQWJoinGrid() override;

  void SetPage(KcQueryWizardStep4Ppg* page) { m_page = page; }
  // Headers from 20600 with the new table's name; the operator column as
  // wide as its text and a margin, the rest shared by the expressions.
  bool InitializeGrid(KcQueryWizardDlg* wizard);
  // Takes the new table; an initialised grid renames column 0 and is left
  // with the new-row line alone.
  void SetTable(const KcQueryModelTable& table);
  int GetJoinRowCount() const { return GetItemCount() - 1; }

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  bool ValidateCellValue(int, int, CString&) override { return false; }
  bool IsEditCell(int, int) override { return false; }
  bool IsEditableProperty(int, int) override { return false; }
  KcGridCellCtrl* GetCellCtrl(int, int) override { return nullptr; }
  void OnActivateCellControl(int row, int col, const CRect& cell, const CString& text,
                             KcGridCellCtrl* control) override;
  bool GetNextEditCell(int row, int col, int* nextRow, int* nextCol) const override;
  bool GetPrevEditCell(int row, int col, int* prevRow, int* prevCol) const override;
  void OnClickItem(int row, int col, CPoint point) override;

 protected:
  // A press outside the cells leaves the current cell; after every press
  // the grid asks itself (KC_QW_NOTIFY with the press) whether the button
  // is up again, and once it is the page's editor takes the focus, which
  // the list took with the press.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CString ColumnZeroHeader() const;
  // Whether the button of the press is still down: its state says so and
  // no release waits in the queue.
  static bool IsButtonHeld(UINT press);

  KcQueryWizardStep4Ppg* m_page = nullptr;
  KcQueryWizardDlg* m_wizard = nullptr;
  KcQueryModelTable m_table;
  bool m_gridReady = false;
  UINT m_heldPress = 0;
};

// Step 3: how the table of the next-table page before it joins the earlier
// tables.
class KcQueryWizardStep4Ppg : public KcQueryWizardPpg {
 public:
  KcQueryWizardStep4Ppg();
  ~KcQueryWizardStep4Ppg() override;

  int GetStepType() const override { return Relationship; }
  // 20200 for an incomplete row; without any row 20403 asks (No stays).
  bool ValidateStep() override;
  BOOL OnSetActive() override;
  // Appends a copy of each join row; the caller owns them.
  bool GetJoinConstraints(TPtrList<KcQueryModelJoinConstraint>* joins) const;
  const std::vector<KcQWJoinRow>& GetJoinRows() const { return m_joins; }

  // The rows of the grid above the new-row line.
  std::vector<KcQWJoinRow> GetGridRows() const;
  const KcQueryModelTable& GetNewTable() const { return m_newTable; }
  KcQWJoinGrid& GetGrid() { return m_grid; }
  KcExpressionEditor& GetEditor() { return m_editor; }
  void GetCurrentCell(int& row, int& col) const {
    row = m_row;
    col = m_col;
  }

  // The centre of the page: the editor's text goes into the cell it came
  // from; the new-row line becomes a join row; the cell's text goes into
  // the editor in the mode its column calls for.
  void ActivateCell(int row, int col, const CString& text);
  // Selects the row and activates the cell (the grid's click).
  void ClickCell(int row, int col, bool scroll);
  // New (7009, Insert) and Remove (7303, Delete).
  void OnNewJoin();
  void OnRemoveJoin();
  void FocusEditor();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool ReadNewTable();
  void SetHeading();
  int InsertJoinRow(int at, const KcQWJoinRow& row);
  void StoreEditorText();
  void ProposeJoins();

  KcQWJoinGrid m_grid;
  CButton m_removeButton;
  bool m_activated = false;
  KcExpressionEditor m_editor;
  KcQueryModelTable m_newTable;
  std::vector<KcQWJoinRow> m_joins;
  int m_row = -1;
  int m_col = -1;
};

// The filter page's editor: a multi-line edit as high as the place the page
// gave it.
class KcQWFilterEditor : public KcExpressionEditor {
 public:
  KcQWFilterEditor() = default;
  ~KcQWFilterEditor() override;
  void SetPlaceHeight(int height) { m_placeHeight = height; }
  void LayoutControls() override;

 protected:
  DWORD GetEditCreateStyle() const override;

 private:
  int m_placeHeight = 0;
};

// Step 5: the row filter, free text over the chosen tables and the query's
// parameters, which the define-parameter button edits.
class KcQueryWizardStep6Ppg : public KcQueryWizardPpg {
 public:
  KcQueryWizardStep6Ppg();
  ~KcQueryWizardStep6Ppg() override;

  int GetStepType() const override { return Filter; }
  bool ValidateStep() override;
  BOOL OnSetActive() override;
  bool GetFilterText(CString& text) const {
    text = m_filter;
    return true;
  }
  KcQWFilterEditor& GetEditor() { return m_editor; }
  // The parameters dialog over the wizard's parameters (8025).
  void OnDefineParameter();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool m_activated = false;
  KcQWFilterEditor m_editor;
  CString m_filter;
  int m_placeHeight = 0;
};
