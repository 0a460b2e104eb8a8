// Control bars: windows along the edges of a frame (tool bars, the status
// bar, dialog bars) that take their strip of the frame's client area
// (WM_SIZEPARENT), update their items in idle time (OnUpdateCmdUI), and can
// dock on a side of the frame or float in a mini frame of their own.
//
// Docking: CFrameWnd::EnableDocking makes a CDockBar for each side that takes
// bars; a dock bar keeps its bars in rows (m_arrBars: bars, a null between two
// rows, and placeholders, ids below 0x10000, for hidden bars). A bar that
// allows docking (EnableDocking) has a CDockContext, which drags it (from
// its gripper or border, with the mouse captured by the bar) to another side
// or off the frame, where it floats in a CMiniDockFrameWnd, and toggles it
// between docked and floating on a double click.
#pragma once

#include "platform/afx/arrays.h"
#include "platform/afx/frames/mdi_frames.h"

// Bar styles.
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// CalcDynamicLayout's modes.
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

class CDockBar;
class CDockContext;

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  ~CControlBar() override;

  // The bar's size docked (bHorz: along the top or bottom), or stretched
  // across the whole side.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // The size for a length along the bar (LM_ modes); here the fixed layout.
  virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
  // Updates the items from the target's handlers (idle time).
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
  virtual BOOL IsDockBar() const { return FALSE; }
  virtual void DelayShow(BOOL bShow);
  virtual BOOL IsVisible() const;
  BOOL IsFloating() const;
  BOOL IsHorz() const;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle);
  void EnableDocking(DWORD dwDockStyle);
  CFrameWnd* GetDockingFrame() const;
  // The client area inside the bar's borders and gripper.
  virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
  void DrawBorders(CDC* pDC, CRect& rect);
  void DrawGripper(CDC* pDC, const CRect& rect);
  virtual void DoPaint(CDC* pDC);
  // The bar's place, remembered across docking and floating.
  void GetBarInfo(struct CControlBarInfo* pInfo);
  void SetBarInfo(struct CControlBarInfo* pInfo, CFrameWnd* pFrameWnd);

  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;
  CFrameWnd* m_pDockSite = nullptr;
  CDockBar* m_pDockBar = nullptr;
  CDockContext* m_pDockContext = nullptr;
  BOOL m_bAutoDelete = FALSE;
  int m_cxLeftBorder = 6, m_cxRightBorder = 0, m_cyTopBorder = 2, m_cyBottomBorder = 2;
  int m_nMRUWidth = 32767;
  enum StateFlags { delayHide = 1, delayShow = 2, tempHide = 4, statusSet = 8 };
  UINT m_nStateFlags = 0;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  CControlBar();
  // The frame's part of creation: the frame learns of the bar.
  BOOL CreateBar(LPCTSTR lpszClass, DWORD dwStyle, CWnd* pParentWnd, UINT nID, DWORD dwExStyle = 0);
  // The window style applied: WM_SIZEPARENT, delayed showing.
  DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout);

  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnCancelMode();

  DECLARE_MESSAGE_MAP()
};

// What SaveBarState keeps of one bar.
struct CControlBarInfo {
  UINT m_nBarID = 0;
  BOOL m_bVisible = FALSE;
  BOOL m_bFloating = FALSE;
  BOOL m_bHorz = TRUE;
  CPoint m_pointPos;  // floating: the frame's top-left; docked: the bar's in its dock bar
  UINT m_nMRUWidth = 32767;
  BOOL m_bDocking = FALSE;  // the bar can dock
  UINT m_uMRUDockID = 0;
  CRect m_rectMRUDockPos;
  DWORD m_dwMRUFloatStyle = 0;
  CPoint m_ptMRUFloatPos;
  CPtrArray m_arrBarID;  // a dock bar's rows: bar ids and 0 between rows
  UINT m_nDockBarID = 0;  // the dock bar the bar is in (0 for none)
};

// A dock bar: one side of a frame, or the inside of a floating frame.
class CDockBar : public CControlBar {
  DECLARE_DYNAMIC(CDockBar)
 public:
  explicit CDockBar(BOOL bFloating = FALSE);
  ~CDockBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
  BOOL IsDockBar() const override { return TRUE; }
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DoPaint(CDC* pDC) override;

  // Puts the bar into a row: by the rectangle (screen) when given, else into
  // a new last row.
  void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
  // Takes the bar out; a hidden bar's place is kept by its id (bPlaceHolder).
  BOOL RemoveControlBar(CControlBar* pBar, int nPosExclude = -1, BOOL bPlaceHolder = FALSE);
  int GetDockedCount() const;
  int GetDockedVisibleCount() const;
  int FindBar(CControlBar* pBar, int nPosExclude = -1) const;
  // Drops nulls that separate nothing.
  void Compact();

  BOOL m_bFloating;
  // The bars: CControlBar pointers, null between rows, placeholder ids.
  CPtrArray m_arrBars;
  CRect m_rectLayout;  // the room the frame gave at the last layout
  // The last layout only measured (the frame's query mode): bars are not
  // moved, shown or hidden by it.
  BOOL m_bLayoutQuery = FALSE;
};

// Drags, floats and docks a bar.
class CDockContext {
 public:
  explicit CDockContext(CControlBar* pBar);
  virtual ~CDockContext();

  // Starts a drag at the screen point; the bar's mouse messages follow it.
  virtual void StartDrag(CPoint pt);
  void Move(CPoint pt);
  // Ends the drag: once the mouse has moved past the drag distance
  // (SM_CXDRAG, SM_CYDRAG), docks where the bar's rectangle meets a side
  // that takes it, else floats there; a press let go where it was (a click)
  // leaves the bar as it is.
  void EndDrag(BOOL bAccept);
  // Docked bars float where they last floated, floating bars dock where they
  // last were.
  virtual void ToggleDocking();
  BOOL IsDragging() const { return m_bDragging; }

  CControlBar* m_pBar;
  CFrameWnd* m_pDockSite;
  DWORD m_dwDockStyle = 0;
  DWORD m_dwStyle = 0;
  CPoint m_ptLast;
  CRect m_rectLast;
  CRect m_rectDragHorz;
  CRect m_rectDragVert;
  CRect m_rectFrameDragHorz;
  CRect m_rectFrameDragVert;
  UINT m_uMRUDockID = 0;
  CRect m_rectMRUDockPos;
  DWORD m_dwMRUFloatStyle = 0;
  CPoint m_ptMRUFloatPos;
  // While the floating frame is being sized: the hit-test code of the edge or
  // corner dragged (HTNOWHERE otherwise); m_ptLast is then the cursor and
  // m_rectFrameDragHorz the frame's rectangle, which a bar sized at a corner
  // may move.
  UINT m_nHitTest = HTNOWHERE;

 protected:
  BOOL m_bDragging = FALSE;
  // The mouse has moved past the drag distance since the press: only then
  // is the tracker drawn and the bar docked or floated.
  BOOL m_bMoved = FALSE;
  // The dock bar the drag rectangle meets, or null (float). The bar's own
  // side is asked first, then the sides of its orientation, so that a short
  // drag of a bar keeps it on its side.
  CDockBar* DockTarget(const CRect& rect) const;

 private:
  // The tracker: the rectangle the bar would take, drawn by inverting with
  // the half-tone brush on the dock site's window while LockWindowUpdate
  // holds the site's own drawing back; thin where the bar would dock, thick
  // where it would float.
  void DrawTracker(BOOL bErase);
  HDC m_hTrackerDC = nullptr;
  CRect m_rectTracker;  // the drawn rectangle, in the site window's coordinates
  CSize m_sizeTracker;
};

// The floating frame of a bar: a mini frame holding one dock bar.
class CMiniDockFrameWnd : public CMiniFrameWnd {
  DECLARE_DYNCREATE(CMiniDockFrameWnd)
 public:
  CMiniDockFrameWnd();
  ~CMiniDockFrameWnd() override;

  virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
  // The frame fits its bar.
  void RecalcLayout(BOOL bNotify = TRUE) override;
  CDockBar m_wndDockBar;

 protected:
  afx_msg void OnClose();
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  // Sizing the frame of a bar with CBRS_SIZE_DYNAMIC: the frame takes the
  // size of the rows the bar lays its buttons in at the width asked for.
  afx_msg LRESULT OnSizingMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetMinMaxInfoMessage(WPARAM wParam, LPARAM lParam);
  // With MFS_4THICKFRAME the frame sizes at its sides only: a corner answers
  // as the side beside it.
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()
};
