// KcSplitterDialogBar: the resizable docking bar. A dialog bar that docks on
// any side of a frame or floats, and whose inner edges the user drags: the
// edge that faces the middle of the frame sets the thickness of the whole
// row, an edge between two bars of one row moves length from one to the
// other. Bars of one row share the row's length; a row whose minimum lengths
// do not fit moves the bar into a row of its own. A gripper and a hide
// button sit in the non-client area; the floating state and rectangle of
// each bar are kept per user under
// "Software\Tessaro\Korvane\4.0\Studio\BarMetrics-<control id>" (the key
// keeps "4.0" whatever the program's version: other programs read it).
//
// A row is the run of a dock bar's entries between two nulls; entries below
// 0x10000 are placeholders of hidden bars.
#pragma once

#include "platform/afx/bars/bars.h"
#include "datapak/ptr_vector.h"

// The hide button of the bar's non-client area: 11 x 11 pixels at its origin
// (window coordinates), drawn as the close cross of "Marlett".
class KcSCBButton {
 public:
  KcSCBButton();
  KcSCBButton& operator=(const KcSCBButton& other) = default;

  void Move(CPoint point) { m_origin = point; }
  CRect GetRect() const { return CRect(m_origin, CSize(11, 11)); }
  void Paint(CDC* pDC);

  BOOL m_bPushed;
  BOOL m_bRaised;
  CPoint m_origin;
};

// The dock bar class that the studio's frames make their sides of.
class KcSCBDockBar : public CDockBar {
 public:
  KcSCBDockBar();
  ~KcSCBDockBar() override;
};

class KcSplitterDialogBar;
using KcSplitterDialogBarArray = TPtrVector<KcSplitterDialogBar>;

class KcSplitterDialogBar : public CDialogBar {
  DECLARE_DYNAMIC(KcSplitterDialogBar)
 public:
  // The registry key of the bars' saved state, before "-<control id>".
  static constexpr LPCTSTR kBarMetricsKey = "Software\\Tessaro\\Korvane\\4.0\\Studio\\BarMetrics";
  static constexpr UINT kDefaultTemplate = 11001;

  KcSplitterDialogBar();
  ~KcSplitterDialogBar() override;

  using CDialogBar::Create;
  BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) override;
  virtual BOOL Create(CWnd* pParentWnd, UINT nStyle, UINT nID);
  // The number of the string that names the bar, 0 for none.
  virtual UINT GetTitleStringID() = 0;
  // Lays out the bar's child windows; nothing here.
  virtual void RepositionChildren() {}

  BOOL DestroyWindow() override;
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

  BOOL IsFloating() const;
  BOOL IsHorzDocked() const;
  BOOL IsVertDocked() const;
  BOOL IsSideTracking() const;

  void SetVisibilityPreference(bool visible) { m_bVisibilityPreference = visible; }
  bool GetVisibilityPreference() const { return m_bVisibilityPreference; }

  // Writes the floating state ("Floating", and "l", "t", "r", "b" while
  // floating) under the bar's key.
  void saveAdditionalState();
  // Docked: the length of the last docked rectangle the dock context keeps.
  void onResetState();
  void loadAdditionalState() {}

  // The hit-test codes of the edges 0 to 3 (left, top, right, bottom); 0
  // for any other number.
  static UINT GetEdgeHTCode(int nEdge);
  // The corner sizing of a floating bar: the floating size for the cursor
  // at the corner (a WMSZ_ corner) of the floating frame's rectangle, and
  // the drag rectangle's top and left where the corner rule moves them.
  struct CornerSizing {
    CSize size;
    LONG dragTop;
    LONG dragLeft;
  };
  static CornerSizing SizeAtCorner(UINT nCorner, CPoint pt, const CRect& frame, CSize minimum, int captionHeight);

  // Every bar whose window exists, in the order of creation.
  static KcSplitterDialogBarArray m_arrBars;

  // The sizes and the edge drag, visible to derived bars and the owner.
  CSize m_szMin{33, 32};
  CSize m_szMinT;
  CSize m_szMaxT;
  CSize m_szHorz{200, 200};
  CSize m_szVert{200, 200};
  CSize m_szFloat{200, 200};
  UINT m_htEdge = 0;
  BOOL m_bTracking = FALSE;
  UINT m_nDockBarID = 0;
  int m_cxEdge = 5;
  int m_cyGripper = 0;
  DWORD m_dwSCBStyle = 0;  // the sizing edges: 1 left, 2 right, 4 top, 8 bottom
  KcSCBButton m_biHide;

 protected:
  void restoreFloatingLocation();
  BOOL GetEdgeRect(CRect rcWnd, UINT nHitTest, CRect& rcEdge);
  void GetRowInfo(int& nFirst, int& nLast, int& nThis);
  void GetRowSizingBars(KcSplitterDialogBarArray& arrSCBars);
  static int FindSizingBar(CControlBar* pBar);
  BOOL NegociateSpace(int nLengthAvail, BOOL bHorz);
  // The delayed shows and hides of the row's sizing bars, in one batch of
  // deferred window positions.
  void ApplyRowDelayedShows();

  virtual void StartTracking(UINT nHitTest);
  virtual void StopTracking();
  virtual void OnTrackUpdateSize(CPoint& point);
  virtual void OnTrackInvertTracker();
  virtual void NcPaintGripper(CDC* pDC, CRect rcClient);
  virtual void AlignControlBars();

 public:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);

 protected:
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  CSize m_szOld;
  CPoint m_ptOld;
  BOOL m_bKeepSize = FALSE;
  BOOL m_bParentSizing = FALSE;
  BOOL m_bInRecalcNC = FALSE;
  bool m_bVisibilityPreference = true;
  CFont m_font;
  CBrush m_brushBkgd;
  int m_nFloatBorderX = 3;
  int m_nFloatBorderY = 3;
  int m_cxMinWindow = 0;
  int m_cyMinWindow = 0;
  int m_cySmallCaption = 0;

 private:
  CSize& LengthSize() { return IsHorzDocked() ? m_szHorz : m_szVert; }
  // The neighbour whose length a side drag takes: the sizing bar before this
  // one in the row for the left or top edge, the one after it otherwise.
  KcSplitterDialogBar* TrackingNeighbour();
  CString MetricsKey() const;
};
