// The level-of-detail editor (dialog 17034): one grid row per level of a
// scene, the level's label and its bound typed as a zoom percentage. A
// bound v shows as the percentage 10000 / v; "(Max)%" is the bound 0 and
// "0%" the bound 1e300 (the level never ends). The dialog works on copies
// of the scene's first bound, selector and transitions; OK parses the rows
// the designer changed (a bound left alone keeps its formula), hands the
// copies to the scene and sends hint 5. An invalid row shows 17737 and the
// dialog stays open on it.
#pragma once

#include "platform/afx/arrays.h"
#include "winext/controls/dialog_base.h"
#include "winext/controls/grid_ctrl.h"

class KcDrawing;
class KcLodEditorDlg;
class KcNftn;
class KcNftnDLP;

class KcTransitionGridCtrl : public KcGridCtrl {
 public:
  KcTransitionGridCtrl(KcLodEditorDlg* dialog, KcDrawing* drawing) : m_dialog(dialog), m_drawing(drawing) {}

  // Every text is taken: rows are checked when OK is pressed.
  bool AcceptCellValue(int nRow, int nCol, CString& strText);
  // Only the bound column can be edited and opened.
  bool IsCellEditable(int nRow, int nCol) const { return nRow >= 0 && nCol == 1; }
  bool CanActivateCell(int nRow, int nCol) const { return nRow >= 0 && nCol == 1; }
  KcGridCellCtrl* GetCellEditor(int nRow, int nCol);

  bool ValidateCellValue(int nRow, int nCol, CString& strNewText) override {
    return AcceptCellValue(nRow, nCol, strNewText);
  }
  bool IsEditCell(int nRow, int nCol) override { return IsCellEditable(nRow, nCol); }
  bool IsEditableProperty(int nRow, int nCol) override { return CanActivateCell(nRow, nCol); }
  KcGridCellCtrl* GetCellCtrl(int nRow, int nCol) override { return GetCellEditor(nRow, nCol); }

  // Fills the grid once from the dialog's copies; false when a row cannot
  // be made.
  bool Fill(KcLodEditorDlg* dialog, KcDrawing* drawing);
  // The text of a bound in the bound column.
  static CString FormatBound(const KcNftn* bound);

 private:
  KcLodEditorDlg* m_dialog;
  KcDrawing* m_drawing;
};

class KcLodEditorDlg : public KcDialog {
 public:
  // Copies the scene's selector, first bound and transitions.
  KcLodEditorDlg(KcDrawing* drawing, int firstRow, CWnd* parent);
  ~KcLodEditorDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  // A typed percentage read into a new constant bound: "Max" or "(Max)" is
  // 0, "0" is 1e300, p is 10000 / p; a trailing "%" and blanks are
  // dropped. Null for an empty text, a negative number or a number followed
  // by anything.
  static KcNftn* ParseTransition(const CString& text);
  // Parses every changed row into the copies; the first invalid row shows
  // 17737, gets its editor back and answers false.
  bool CollectTransitions();

  KcDrawing* GetDrawing() const { return m_drawing; }
  const KcNftn* GetFirstBoundCopy() const { return m_firstBound; }
  const KcNftnDLP* GetTransitionsCopy() const { return m_transitions; }
  // The texts Fill wrote, one per row: a row whose text is unchanged keeps
  // its bound.
  CStringArray& GetFilledTexts() { return m_filledTexts; }

 private:
  // The row's bound copy replaced by the parsed one.
  void ReplaceBound(int row, KcNftn* bound);

  KcDrawing* m_drawing;
  KcNftn* m_selector = nullptr;
  KcNftn* m_firstBound = nullptr;
  KcNftnDLP* m_transitions = nullptr;
  int m_firstRow;
  CStringArray m_filledTexts;
  KcTransitionGridCtrl m_grid;
};
