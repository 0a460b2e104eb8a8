// The formula bar's query field (control 7406): while a query designer's
// grid view is bound to the bar, it shows the design grid's current cell
// and edits it. Typing puts the whole field text into the cell's entry at
// each keystroke; Enter stores the cell (its row's rules may refuse it)
// and gives the grid the focus; Escape drops the entry and goes back to
// the cell; leaving the field after typing stores the cell as Enter does.
// Column and parameter names, and functions, are inserted at the
// selection through the formula bar's insert commands.
#pragma once

#include <vector>

#include "client/korbench/propsheet/property_edit_wnd.h"

class CDialog;
class CFrameWnd;
class KcChooseQueryFunctionDlg;
class KcQueryGridView;
class KcQueryMainGridCtrl;

class KcQueryGridFormulaEditCtrl : public KcPropertyEditWnd {
  DECLARE_DYNAMIC(KcQueryGridFormulaEditCtrl)
 public:
  // The field as a child of the bar, with a sunken client edge.
  bool CreateField(CWnd* pParent, UINT nID, const CRect& rect, DWORD dwStyle);

  // The grid view whose current cell the field edits (null: none).
  void SetGridView(KcQueryGridView* pView);
  KcQueryGridView* GetGridView() const { return m_pView; }
  KcQueryMainGridCtrl* GetGrid() const;

  // On each idle turn of query mode: an enabled field that was not typed
  // in shows the current cell's text; a disabled one is emptied.
  virtual void UpdateFromCurrentCell(CFrameWnd* pFrame, BOOL bDisable);
  // A grid view is bound and its grid has a current cell outside the
  // header row.
  bool CanEditCurrentCell() const;
  // Typed in, or the cell's entry is in progress.
  bool IsModified() const;
  bool IsTyped() const { return m_bTyped; }
  // The text set without counting as typing.
  void SetTextQuietly(const CString& strText);

  // Command 47469: enabled with names to insert into the current cell.
  bool CanInsertNames() const;
  // The name chosen in the name dialog replaces the selection.
  void InsertName();
  // Command 47470: enabled on an expression cell of a query with its
  // database.
  bool CanInsertFunction() const;
  // Runs the dialog; on OK its text replaces the selection (true).
  bool InsertFunction(KcChooseQueryFunctionDlg& dialog);
  // The text replaces the selection, selected and scrolled to; the cell's
  // entry follows.
  void ReplaceSelectionWith(const CString& strText);

  // Enter: the cell stored (false, field unchanged, when refused).
  bool CommitToGrid();
  // Escape: the cell's entry dropped and the cell current again.
  void CancelToGrid();

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 public:
  // The bar's edit-change notification of the field.
  void OnFieldChanged();

 private:
  KcQueryGridView* m_pView = nullptr;
  CString m_strMirrored;
  bool m_bCommitOnFocusLoss = true;
  bool m_bTyped = false;
  bool m_bSettingText = false;
};
