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
#include "platform/afx/dialog.h"
#include "winext/controls/grid_view.h"

class KcQueryJoinPropertyDlg;
class KcQueryTablesView;
class KcWorkbookOperatorList;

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
  // (row, 2) current, its entry started with the operator's text.
  void FocusOperatorCell(int nRow);
  // An entry in progress becomes the row's operator.
  void StoreCurrentCell();
  // F4 or Alt+Down on an operator cell (editor type 51706): the workbook's
  // operators (their SQL texts, in list order) below it, the current one
  // selected; a pick becomes the row's operator.
  static constexpr UINT kOperatorType = 51706;
  bool OpenOperatorList();
  void CloseOperatorList();
  bool IsOperatorListOpen() const { return m_operatorList.GetSafeHwnd() != nullptr; }
  bool PickOperator(int nIndex);

  // KiGridCellSource
  CString GetCellText(long nRow, int nCol) override;

 protected:
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

 private:
  struct Row {
    CString strFirst;
    CString strOperator;
    CString strSecond;
  };

  KcQueryJoinPropertyDlg* m_pDialog = nullptr;
  std::vector<Row> m_rows;
  CString m_strFirstHeader;
  CString m_strSecondHeader;
  KcStringDLP m_operators;
  bool m_bEditing = false;
  CString m_strEdit;
  KcQueryGridListBox m_operatorList;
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
