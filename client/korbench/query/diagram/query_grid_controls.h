// The design grid's drop-down cells (editor type 51582: the field, table,
// owner, aggregate, sort order and key sequence rows; the display name and
// the two filters are edit cells, type 51588): the choices each row's list
// offers, what picking one fills into the column, and the list window
// (id 51495) that shows them below the cell, whose item under the pointer
// is selected as the pointer moves. The join grid's operator cells
// (editor type 51706) open the same list over the workbook's operators.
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
  // A child of the grid under the cell, as wide as the cell, at most eight
  // items high; the grid keeps the focus. A click on an item picks it.
  bool CreateBelow(CWnd* pGrid, const CRect& cell, int nItems, std::function<void(int)> pick);

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  // The item under the pointer is picked.
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  std::function<void(int)> m_pick;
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

  explicit KcQueryGridComboBox(KcQueryMainGridCtrl* pGrid) : m_pGrid(pGrid) {}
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
};
