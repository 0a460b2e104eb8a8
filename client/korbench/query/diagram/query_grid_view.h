// The lower pane of the query designer: KcQueryGridView with the nine row
// labels beside the design grid KcQueryMainGridCtrl, a studio grid window
// over the diagram's cell store (rows 1 to 9: field, table, owner, display
// name, aggregate, sort order, key sequence, and the row and group filters,
// which are kept in column 0 and drawn across blocks of 250 columns).
#pragma once

#include <vector>

#include "client/korbench/query/diagram/query_designer.h"
#include "platform/afx/controls/standard_controls.h"
#include "winext/controls/grid_view.h"

class KcQueryDiagramListBox;

class KcQueryMainGridCtrl : public KcGridWnd, public KiGridCellSource {
  DECLARE_DYNAMIC(KcQueryMainGridCtrl)
 public:
  static constexpr int kHeaderHeight = 12;
  static constexpr int kCoverBlock = 250;

  // Attaches the diagram's cells, widths and row flags.
  void Initialize(KcQueryDiagramObj* pDiagram, KcQueryGridView* pView);
  KcQueryDiagramObj* GetDiagram() const { return m_pDiagram; }
  // The counts, widths and hidden rows again from the diagram; redrawn.
  void SyncFromDiagram();
  // The first column of the 250-column block of a filter row that holds
  // the column (the block's cell is drawn across it).
  static int GetCoveringColumn(int nCol) { return nCol / kCoverBlock * kCoverBlock; }
  // One past the last column whose field is not empty (1 when all are).
  int GetFirstFreeColumn() const;
  // One column inserted (column 0: the first free one) and filled, as one
  // "Include Field" step.
  bool IncludeField(int nCol, const CString& strTable, const CString& strField, const CString& strOwner);
  // A column per item of the box, as one "Include All" step.
  bool IncludeAllFields(KcQueryDiagramListBox* pList, const CString& strTable, const CString& strOwner);
  // Removes, last first, every column whose table cell is the box's alias.
  void RemoveTableColumns(const CString& strAlias);
  // The grid height the view gives the window for the visible rows.
  int GetFittingHeight() const;
  void DeactivateCurrentCell() {}

  // KiGridCellSource
  CString GetCellText(long nRow, int nCol) override;
  bool IsRowHidden(long nRow) override;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  // Writes field, table, owner and the default display name into the
  // column.
  void FillColumn(int nCol, const CString& strTable, const CString& strField, const CString& strOwner);

  KcQueryDiagramObj* m_pDiagram = nullptr;
  KcQueryGridView* m_pView = nullptr;
};

class KcQueryGridView : public CView {
  DECLARE_DYNCREATE(KcQueryGridView)
 public:
  ~KcQueryGridView() override;

  KcQuery* GetQuery() const;
  KcQueryDiagramObj* GetDiagram() const { return m_pDiagram; }
  KcQueryMainGridCtrl& GetGrid() { return m_grid; }
  KcQueryDiagramUndoMgr& GetUndoMgr() { return m_undoMgr; }
  // The grid as high as its visible rows, the labels beside their rows.
  void Relayout();
  void Refresh();
  int GetGridHeight() const;
  bool RecordCommand(KcCommand* command);

  void OnInitialUpdate() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  void OnDraw(CDC* pDC) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  KcQueryDiagramUndoMgr m_undoMgr;
  KcQueryMainGridCtrl m_grid;
  CStatic m_labels[9];
  KcQueryDiagramObj* m_pDiagram = nullptr;
  int m_nLabelRight = 0;
};
