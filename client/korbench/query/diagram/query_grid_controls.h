// The design grid's cell editors. Drop-down cells (editor type 51582: the
// field, table, owner, aggregate, sort order and key sequence rows) edit in
// the drop-down's edit window (id 51496) and offer the choices of their row
// in a list window (id 51495) below the cell, whose item under the pointer
// is selected as the pointer moves; the display name and the two filters
// are edit cells (type 51588) with an edit box of their own. Either editor
// is a real edit control over the cell: caret, selection, Home and End,
// typing anywhere in the text. The join grid's operator cells (editor type
// 51706) open the same list over the workbook's operators.
#pragma once

#include <functional>
#include <vector>

#include "platform/afx/controls/standard_controls.h"

class KcQueryMainGridCtrl;
class KcWorkbookTable;

class KcQueryGridListBox : public CListBox {
  DECLARE_DYNAMIC(KcQueryGridListBox)
 public:
  static constexpr UINT kListId = 51495;
  // A pop-up under the grid's cell (client coordinates), as wide as the
  // cell, at most eight items high, so that it shows whole even where the
  // pane that holds the grid ends above it; its number is 51495 and the
  // grid keeps the focus. A click on an item picks it.
  bool CreateBelow(CWnd* pGrid, const CRect& cell, int nItems, std::function<void(int)> pick);

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  // A press selects the item under the pointer (the focus stays where it
  // was, the window is not activated) and the release over an item picks
  // it.
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // The item under the client point, or -1.
  int ItemAtPoint(CPoint point) const;

  std::function<void(int)> m_pick;
};

// The edit window of a cell: shown over the current cell by the grid, which
// hears of every change of its text and takes the keys that store, cancel
// or leave the cell.
class KcQueryGridCellEdit : public CEdit {
  DECLARE_DYNAMIC(KcQueryGridCellEdit)
 public:
  // bSelectAll: a start selects the whole text (a drop-down), else the
  // caret goes to the end of it (an edit box).
  KcQueryGridCellEdit(UINT nId, bool bSelectAll) : m_nId(nId), m_bSelectAll(bSelectAll) {}
  bool CreateIn(KcQueryMainGridCtrl* pGrid);
  UINT GetId() const { return m_nId; }
  // Over the rectangle (the grid's client coordinates) with the text, the
  // whole text selected or the caret at its end; the text set is no change.
  void StartEditor(const CRect& rect, const CString& strText);
  // The text replaced without counting as a change.
  void SetTextQuietly(const CString& strText);
  bool IsSettingText() const { return m_bSettingText; }
  bool HasSelection() const;

 protected:
  afx_msg void OnChange();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  KcQueryMainGridCtrl* m_pGrid = nullptr;
  UINT m_nId;
  bool m_bSelectAll;
  bool m_bSettingText = false;
};

// The edit cells' editor (type 51588): its start puts the caret at the end.
class KcQueryGridEditBox : public KcQueryGridCellEdit {
 public:
  static constexpr UINT kWindowId = 51588;
  KcQueryGridEditBox() : KcQueryGridCellEdit(kWindowId, false) {}
};

class KcQueryGridComboBox {
 public:
  static constexpr UINT kDropDownType = 51582;
  static constexpr UINT kEditType = 51588;
  // The editor type of a grid row (0 for the header).
  static UINT GetCellType(int nRow);

  struct Choice {
    CString strText;
    const KcWorkbookTable* pTable = nullptr;  // the item's table, or null
  };

  static constexpr UINT kEditId = 51496;
  explicit KcQueryGridComboBox(KcQueryMainGridCtrl* pGrid) : m_pGrid(pGrid) {}
  // The drop-down's edit window: its start selects the whole text.
  KcQueryGridCellEdit& GetEdit() { return m_edit; }
  // The list of the cell: names, owners and aggregates in code-point order,
  // the sort and key choices as given (hidden rows read as empty).
  std::vector<Choice> GetChoices(int nRow, int nCol) const;
  // The first choice that begins with the text (case ignored), or -1.
  static int FindPrefix(const std::vector<Choice>& choices, const CString& strText);
  // The pick written into the cell with what it fills in beside it, as one
  // "Edit Cell" step; false when a key number is refused (30421 shown).
  bool Pick(int nRow, int nCol, const Choice& choice);

 private:
  KcQueryMainGridCtrl* m_pGrid;
  KcQueryGridCellEdit m_edit{kEditId, true};
};
