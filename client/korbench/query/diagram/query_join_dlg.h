// The join property dialog (template 215): every join line between the two
// table boxes of the line it was opened for, one row each in the join grid
// (the first table's column, the operator, the second table's column).
// Only the operators are edited; OK checks them against the operators of
// the query's workbook and keeps them, in row order, for the command that
// applies them.
#pragma once

#include "client/korbench/query/diagram/query_boxes.h"
#include "client/korbench/query/diagram/query_grid_controls.h"
#include "datapak/string_list.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"
#include "winext/controls/grid_view.h"

class KcQueryJoinPropertyDlg;
class KcQueryTablesView;
class KcWorkbookOperatorList;

class KcQueryJoinGridCtrl;

// The operator cells' editor (editor type 51706): an edit window over the
// cell (id 51496) whose start selects the whole text, and the operators of
// the query's workbook, by their SQL texts in list order, in a list below
// the cell (id 51495) whose pick becomes the cell's text.
class KcQueryJoinGridComboBox : public CEdit {
  DECLARE_DYNAMIC(KcQueryJoinGridComboBox)
 public:
  static constexpr UINT kEditorType = 51706;
  static constexpr UINT kEditId = 51496;
  explicit KcQueryJoinGridComboBox(KcQueryJoinGridCtrl* pGrid) : m_pGrid(pGrid) {}
  // Shown over the cell (the grid's client coordinates) with the text,
  // focused, the whole text selected.
  bool StartEditor(const CRect& cell, const CString& strText);
  void HideEditor();
  bool IsEditorShown() const { return GetSafeHwnd() != nullptr && (GetStyle() & WS_VISIBLE) != 0; }
  // The text replaced, wholly selected.
  void SetEditorText(const CString& strText);
  // The operators below the cell, the one equal to the current text
  // selected; a pick hands its index to the grid.
  bool OpenList(const CRect& cell, const std::vector<CString>& operators, const CString& strCurrent);
  void CloseList();
  bool IsListOpen() const { return m_list.GetSafeHwnd() != nullptr; }
  KcQueryGridListBox& GetList() { return m_list; }

 protected:
  // The grid's keys (Enter, Escape, the list, the rows) first.
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  KcQueryJoinGridCtrl* m_pGrid;
  KcQueryGridListBox m_list;
};

class KcQueryJoinGridCtrl : public KcGridWnd, public KiGridCellSource {
 public:
  ~KcQueryJoinGridCtrl() override;
  // The window over the rectangle (id 51707), then the layout and rows.
  bool CreateOver(KcQueryJoinPropertyDlg* pDialog, const CRect& rect);
  // Headers (the boxes' aliases and "Operator") and a row per line, each
  // column under its table's header; the opened line's row is current.
  void FillJoins();
  // The operator of each row, checked (30405 for none, code 6 for one the
  // workbook lacks: that cell is focused and false); the texts in order.
  bool CollectOperators(const KcWorkbookOperatorList& operators);
  const KcStringDLP& GetOperators() const { return m_operators; }
  // (row, 2) current, its editor started with the operator's text, all of
  // it selected.
  void FocusOperatorCell(int nRow);
  // The editor's text becomes the row's operator; the editor closes.
  void StoreCurrentCell();
  KcQueryJoinGridComboBox& GetComboBox() { return m_comboBox; }
  // F4 or Alt+Down on an operator cell: the workbook's operators below
  // it; a pick becomes the row's operator (and the open editor's text).
  bool OpenOperatorList();
  void CloseOperatorList() { m_comboBox.CloseList(); }
  bool IsOperatorListOpen() const { return m_comboBox.IsListOpen(); }
  bool PickOperator(int nIndex);
  // A key for the grid or its editor: the open list's keys, F4, Enter
  // (OK), Escape (Cancel), Up and Down (the row above or below); false for
  // a key of the text.
  bool HandleEditorKey(UINT nChar);

  // KiGridCellSource: an operator cell being edited shows its editor's
  // text.
  CString GetCellText(long nRow, int nCol) override;

 protected:
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  // Typing opens the current operator cell's editor, the typed text
  // replacing the cell's.
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

 private:
  struct Row {
    CString strFirst;
    CString strOperator;
    CString strSecond;
  };
  // The operator cell of the row, in client coordinates.
  CRect GetOperatorCellRect(long nRow) const;
  bool StartEditor();

  KcQueryJoinPropertyDlg* m_pDialog = nullptr;
  std::vector<Row> m_rows;
  CString m_strFirstHeader;
  CString m_strSecondHeader;
  KcStringDLP m_operators;
  KcQueryJoinGridComboBox m_comboBox{this};
  std::vector<CString> m_operatorTexts;
};

class KcQueryJoinPropertyDlg : public CDialog {
 public:
  explicit KcQueryJoinPropertyDlg(KcQueryTablesView* pView);
  // The line, and every line of its first box that also meets its second
  // box, each put at the head of the list (the box's order reversed).
  void SetJoin(KcQueryLine* pLine);
  KcQueryLine* GetJoin() const { return m_pLine; }
  KcQueryLineList& GetLines() { return m_lines; }
  // The operators of the opening view's diagram.
  const KcWorkbookOperatorList* GetOperatorList() const;
  KcQueryJoinGridCtrl& GetGrid() { return m_grid; }
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  KcQueryJoinGridCtrl m_grid;
  KcQueryLineList m_lines;
  KcQueryLine* m_pLine = nullptr;
  KcQueryTablesView* m_pView;
};
