// KcCanvasView: the document view that shows a window canvas (KcStdCanvas)
// and adds, around it:
// - painting, directly or through an off-screen bitmap (RefreshCanvas, or
//   RefreshCanvasArea for a part of the client area), the background, and
//   sizing of the canvas and of the controls placed on it;
// - zoom held as an elevation (zoom factor = 100 / elevation) with limits,
//   a history of elevations and a restore;
// - a centre point in world units kept in the middle of the client area
//   across zooms, resizes and scrolls, and world scroll ranges that grow to
//   cover what is shown and never shrink;
// - content built on demand by a derived view (PopulateCanvas) once marked
//   invalid;
// - the canvas's selection with grips drawn round the selected glyphs;
// - launching programs and opening documents for worlds' actions, each
//   confirmed by the user first (ConfirmAction);
// - printing over tiled pages (canvas_view_print.cpp) and picture copies to
//   the clipboard (view_to_clipboard.h).
//
// Private messages: 0x1401 refreshes at once (wParam 0 only), 0x1402 is the
// delayed refresh that derived views post after rebuilding their content.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/canvas/world_range.h"
#include "platform/afx/list.h"
#include "winext/views/splitter_scroll_view.h"

class CToolTipCtrl;
class COleDataSource;
class KcBrushObj;
class KcGlyph;
class KcStdCanvas;

#define WM_REFRESH_IMMEDIATE 0x1401
#define WM_REFRESH_DELAYED 0x1402

class KcCanvasView : public KcSplitterScrollView {
  DECLARE_DYNAMIC(KcCanvasView)
 public:
  ~KcCanvasView() override;

  KcStdCanvas* GetCanvas() const { return m_pCanvas; }
  CToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ------------------------------------------------------------ drawing
  void Draw(CDC* pDC) { OnDraw(pDC); }
  virtual void DrawSelection(CDC* pDC, const TRefPtrList<KcGlyph>* glyphs, bool bFlag);
  virtual int EraseBkgnd(CDC* pDC);
  virtual void InvalidateContent();
  virtual void RefreshContent();
  virtual void DrawHollowBoundingGrips(CDC* pDC, const TRefPtrList<KcGlyph>* glyphs);
  virtual bool PopulateCanvas();
  virtual void RefreshCanvas();
  // Redraws the part of the client area as RefreshCanvas does the whole:
  // the background and the glyphs that meet it. With a deadline (a tick of
  // GetTickCount64) a part not drawn by then is left as it was on the
  // screen: false, it still waits to be drawn.
  bool RefreshCanvasArea(const CRect& area, ULONGLONG deadline = 0);
  virtual void ClearCanvas();
  virtual void OnCanvasScrolled();
  virtual void UpdateScrollBars();
  virtual void OnOutOfMemory();
  virtual COLORREF GetCanvasBkColor() const;
  virtual void CopyToClipboardAsEnhMetafile();
  virtual void CopySelectionToClipboardAsEnhMetafile(const TRefPtrList<KcGlyph>* glyphs,
                                                     COleDataSource* pDataSource, bool bFlag);
  virtual bool HasValidContent() const { return m_bValidContent; }

  // ------------------------------------------------------------ actions
  // Each asks the user first (ConfirmAction); `error` gets string 11063's
  // text when the program or document could not be started.
  virtual bool LaunchApp(const CString& command, bool wait, CString& error);
  // Only the verb "open" is known; the document goes to the desktop's
  // opener.
  virtual bool ShellExc(const CString& file, const CString& verb, CString& error);

  // --------------------------------------------------------- zoom, centre
  virtual void ZoomAtPoint(CPoint point, double factor);
  virtual double GetMaxZoom() const;
  virtual double GetMinZoom() const;
  virtual double GetZoomFactor(double zoom) const;
  virtual double GetZoomAtPointZoomFactor(double factor) const;
  virtual void CenterAtPoint(CPoint point);
  virtual void UpdateViewerState(bool changed);
  virtual void RestoreZoom();
  void SetZoom(double zoom);
  double GetCurrentElevation() const { return m_elevation; }
  // The elevations in force before each zoom change, oldest first.
  const CList<double, double>& GetZoomHistory() const { return m_zoomHistory; }
  void GetCenter(KcWPoint& center) const;
  void SetCenter(const KcWPoint& center);
  void GetKorscopeArea(KcWBox& area) const;
  double GetPrintElevation() const { return m_printElevation; }
  void SetPrintElevation(double elevation) { m_printElevation = elevation; }

  // ---------------------------------------------------- scrolling, size
  void SetScrollRanges(const KcWRange& horizontal, const KcWRange& vertical);
  void GetScrollRanges(KcWRange& horizontal, KcWRange& vertical) const;
  BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE) override;

  // ----------------------------------------------------------- selection
  void UpdateGlyphSelectionList(const TRefPtrList<KcGlyph>* glyphs);

  // ------------------------------------------------------------ printing
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

 protected:
  KcCanvasView();

  void OnDraw(CDC* pDC) override;
  virtual bool OnNewCanvas();
  virtual void OnBufferedDraw();
  virtual void PreCanvasDraw(CDC* pDC);
  virtual void PostCanvasDraw(CDC* pDC);
  virtual void OnEndCanvasScroll();
  virtual void SetValidContent(bool valid) { m_bValidContent = valid; }
  virtual void OnSizeCanvas(UINT type, int cx, int cy);
  virtual CToolTipCtrl* CreateToolTipCtrl();
  virtual bool GetCanvasFillBrushObj(KcBrushObj* brush);
  // Asks the user whether to run the action described; a derived view that
  // trusts the world it shows may answer true without asking.
  virtual bool ConfirmAction(const CString& question);
  void DefaultEraseBkgnd(CDC* pDC, COLORREF color);
  void PrepareDC(CDC* pDC, CPrintInfo* pInfo, CRect* margins);
  HENHMETAFILE CreateEnhMetaFile();
  // Sets the canvas to zoom `zoom` and re-centres; no history entry.
  void ApplyZoom(double zoom);

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnRefreshImmediate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefreshDelayed(WPARAM wParam, LPARAM lParam);

  KcStdCanvas* m_pCanvas = nullptr;
  KcWPoint m_center;
  double m_elevation = 100.0;
  CList<double, double> m_zoomHistory;
  bool m_bValidContent = true;
  double m_printElevation = 0.0;
  CToolTipCtrl* m_pToolTip = nullptr;
  // Kept for derived views; the view only initialises them.
  int m_nDerivedState = -1;
  int m_nDerivedFlags = 0;
  BYTE m_derivedRecord[44] = {};

  DECLARE_MESSAGE_MAP()
};
