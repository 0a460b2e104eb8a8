// KcGridCtrl: a list view in report view used as a small grid of text cells,
// drawn by the grid with dotted lines, with an in-place editor (an edit, an
// editable combo or a drop-down list) opened over one cell at a time. A
// derived grid decides which cells can be edited, which editor a cell gets
// and whether a new value is accepted (ValidateCellValue); a refused value
// keeps its editor open and blocks every way out of the cell.
#pragma once

#include "platform/afx/controls/list_controls.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/image_list.h"

class KcGridCtrl;

// The message an editor posts itself (grid combos: wParam 0 a selection
// change, 1 the list closed; drop-down controls close themselves with it).
constexpr UINT WM_KC_EDITOR_NOTIFY = WM_USER + 0x1000;

// An in-place editor of a cell.
class KcGridCellCtrl {
 public:
  virtual ~KcGridCellCtrl() = default;
  virtual CWnd* GetWnd() = 0;
  virtual bool GetText(CString& strText) = 0;
  virtual bool SetText(const CString& strText) = 0;
  // Moves the editor over the cell (grid client coordinates) and shows it.
  virtual bool ActivateControl(const CRect& rcCell) = 0;
  virtual bool SetEditSel(int nStart, int nEnd) = 0;
};

class KcGridEdit : public CEdit, public KcGridCellCtrl {
 public:
  KcGridEdit() = default;
  ~KcGridEdit() override;
  void SetGridCtrl(KcGridCtrl* pGrid) { m_pGrid = pGrid; }

  CWnd* GetWnd() override { return this; }
  bool GetText(CString& strText) override;
  bool SetText(const CString& strText) override;
  bool ActivateControl(const CRect& rcCell) override;
  bool SetEditSel(int nStart, int nEnd) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnCancelMode();
  DECLARE_MESSAGE_MAP()

  KcGridCtrl* m_pGrid = nullptr;
};

class KcGridComboBox : public CComboBox, public KcGridCellCtrl {
 public:
  KcGridComboBox() = default;
  ~KcGridComboBox() override;
  void SetGridCtrl(KcGridCtrl* pGrid) { m_pGrid = pGrid; }

  CWnd* GetWnd() override { return this; }
  bool GetText(CString& strText) override;
  bool SetText(const CString& strText) override;
  bool ActivateControl(const CRect& rcCell) override;
  bool SetEditSel(int nStart, int nEnd) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnSelChange();
  afx_msg void OnCloseUp();
  afx_msg void OnComboKillFocus();
  afx_msg void OnCancelMode();
  afx_msg LRESULT OnEditorNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  KcGridCtrl* m_pGrid = nullptr;
};

// The grid's hook on the list's header: divider drags and double clicks
// resize a column of the grid.
class KcGridHeaderCtrl : public CHeaderCtrl {
 public:
  KcGridHeaderCtrl() = default;
  ~KcGridHeaderCtrl() override;
  void SetGridCtrl(KcGridCtrl* pGrid) { m_pGrid = pGrid; }

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  int m_nLastX = -1;
  int m_nLastY = -1;
  KcGridCtrl* m_pGrid = nullptr;
};

class KcGridCtrl : public CListCtrl {
  DECLARE_DYNAMIC(KcGridCtrl)
 public:
  // Throws the class library's memory exception when the half-tone brush
  // cannot be made.
  KcGridCtrl();
  ~KcGridCtrl() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Prepares the list window as a grid (once per window): styles, header
  // hook, row image list, the three editors. False when an editor fails.
  bool Initialize();

  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  int GetColumnCount() const { return m_nColumns; }
  int GetRowHeight() const { return m_nRowHeight; }

  // The pattern brush of grid lines, from bitmap 11013 of the resource chain.
  static bool CreateHalfToneBrush(CBrush& brush);

  bool ActivateCell(int nRow, int nCol, bool bScroll);
  void GetActiveCell(int& nRow, int& nCol) const;
  bool GetCellFromPoint(CPoint point, int* pRow, int* pCol) const;
  int GetColumnDividerPos(int nCol) const;
  bool IsOverSplitter(const CPoint& point, int* pCol) const;
  bool IsOverEditableProperty(const CPoint& point) const;
  int CharFromPos(int nRow, int nCol, CPoint point, CPoint* pCaret);
  // The open editor, or null.
  KcGridCellCtrl* GetCurrentCellCtrl() const { return m_pCurCellCtrl; }

  virtual void OnEditCancel();
  virtual bool OnEditReturn();
  virtual bool OnEditNextItem();
  virtual bool OnEditPrevItem();
  virtual bool OnEditFirstItem();
  virtual bool OnEditLastItem();
  virtual void OnEditSelChange();
  virtual void OnColumnResize();
  virtual void OnSelRowChange(int nRow);
  virtual bool SaveCurrentCellValue();
  virtual bool ValidateCellValue(int nRow, int nCol, CString& strNewText) = 0;
  virtual bool IsEditCell(int nRow, int nCol) = 0;
  virtual bool IsEditableProperty(int nRow, int nCol) = 0;
  virtual KcGridCellCtrl* GetCellCtrl(int nRow, int nCol) = 0;
  virtual void OnActivateCellControl(int nRow, int nCol, const CRect& rcCell, const CString& strText,
                                     KcGridCellCtrl* pCellCtrl);
  virtual void DrawGrid(CDC* pDC, bool bErase);
  virtual bool GetNextEditCell(int nRow, int nCol, int* pRow, int* pCol) const;
  virtual bool GetPrevEditCell(int nRow, int nCol, int* pRow, int* pCol) const;
  virtual void OnStateChange(NMLISTVIEW* pNMListView);
  virtual void OnClickItem(int nRow, int nCol, CPoint point);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnCancelMode();
  afx_msg void OnDestroy();
  afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  // The left edge of the column in client coordinates (scrolled).
  int ColumnLeft(int nCol) const;
  // The first pixel row below the header.
  int RowsTop() const;
  // Passes a button press on to the open editor (or its child) under the
  // point; false when no editor lies there.
  bool PassPressToEditor(UINT message, UINT nFlags, CPoint point);
  void StartTracking(int nCol, CPoint point);
  void TrackTo(CPoint point);
  void EndTracking(bool bKeep);
  void InvertTracker(const CRect& rect);
  void HideEditor();

  bool m_bInitialized = false;
  int m_nRowHeight = 17;
  int m_nColumns = 0;
  CImageList m_rowImages;
  CBrush m_halfToneBrush;
  KcGridHeaderCtrl m_header;
  int m_nActiveRow = -1;
  int m_nActiveCol = -1;
  KcGridEdit m_gridEdit;            // control 1026
  KcGridComboBox m_gridCombo;       // control 1024, editable, sorted
  KcGridComboBox m_gridComboList;   // control 1025, drop-down list
  KcGridCellCtrl* m_pCurCellCtrl = nullptr;
  int m_nLastSelRow = -1;
  bool m_bSaving = false;
  bool m_bTracking = false;
  int m_nTrackCol = -1;
  CPoint m_ptTrackStart;
  CPoint m_ptTrackCurrent;
  CRect m_rcTrackBounds;
  CRect m_rcTracker;
  HCURSOR m_hSizeCursor = nullptr;
};
