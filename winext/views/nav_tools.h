// The viewer's canvas tools: the view hands each mouse, key, focus, timer
// and cursor message of its window to its current tool. One tool per
// navigation mode (the tool number is the control's NavigationMode):
//   0 KcInteractionTool   the scene's objects get the mouse; selection
//   1 KcSetCenterTool     centres on the click, then gives way to tool 0
//   2 KcZoomInTool        a click zooms in by the scene's click-zoom
//                         factor, a drag zooms to the rectangle
//   3 KcZoomOutTool       a click zooms out by that factor
//   4 KcEnterWormholeTool enters the wormhole under the click
//   5 KcGrabCanvasTool    the scene follows the mouse
//   6 KcPanTool           while the button is down, the view moves towards
//                         the pointer every 100 ms
//   7 KcWorkingTool       set by the view while web requests run
// Every tool zooms with the keys (Page Down and keypad plus in by 2, by 1.1
// with Shift or Control; Page Up and keypad minus out likewise) and leaves
// the arrow keys to the view's steps of 50 device units; Escape hands back
// to the interaction tool.
#pragma once

#include "gpk/canvas/canvas_tool.h"

class KcNavView;

// Cursor resources of the shared resource library.
enum : UINT {
  kCursorClickable = 129,
  kCursorZoomIn = 208,
  kCursorZoomInMore = 211,
  kCursorSetCenter = 213,
  kCursorWormhole = 215,
  kCursorZoomOut = 218,
  kCursorGrab = 11021,
  kCursorGrabbing = 11022,
  kCursorPan = 15381,
  kCursorBusy = 15382,
  kCursorNoDrop = 30982,
};

// The cursor resource of that number from the resource chain, loaded once
// per process; the arrow when there is none.
HCURSOR LoadToolCursor(UINT nId);

class KcNavigationTool : public KcCanvasTool {
 public:
  virtual int GetToolId() const = 0;
  // Attaches the tool to the view (false when already attached) and runs
  // OnInitTool; with null, detaches it.
  virtual bool SetView(KcNavView* pView);
  virtual void ZoomInStep(bool bShift, bool bControl);
  virtual void ZoomOutStep(bool bShift, bool bControl);
  KcNavView* GetView() const { return m_pView; }
  bool IsActiveTool() const;

  HCURSOR GetCursor() override;
  bool EnablesGlyphEvents() override { return false; }
  // The base's, then the view's default tool.
  bool OnCancelMode() override;
  bool OnHome(bool bShift, bool bControl) override;
  bool OnPageUp(bool bShift, bool bControl) override;
  bool OnPageDown(bool bShift, bool bControl) override;
  bool OnPlusKey(bool bShift, bool bControl) override;
  bool OnMinusKey(bool bShift, bool bControl) override;
  // The arrow keys are the view's; the rest the base's, telling the view
  // when the canvas scrolled.
  bool KeyScrollCanvas(UINT key, bool bShift, bool bControl) override;

 protected:
  explicit KcNavigationTool(KcStdCanvas* pCanvas) : KcCanvasTool(pCanvas) {}
  // The client point's zoom by the factor, through the view.
  void ZoomAt(CPoint point, double factor);
  // Moves the canvas viewpoint by the world offset, widening the scroll
  // ranges, and moves the window content (or repaints it).
  void MoveViewpointBy(const KcWPoint& offset);

  KcNavView* m_pView = nullptr;
};

class KcInteractionTool : public KcNavigationTool {
 public:
  explicit KcInteractionTool(KcStdCanvas* pCanvas) : KcNavigationTool(pCanvas) {}
  int GetToolId() const override { return 0; }
  HCURSOR GetCursor() override;
  bool EnablesGlyphEvents() override { return true; }
  void OnInitTool() override;
  bool SetView(KcNavView* pView) override;
  virtual bool IsSelectable(KcGraphicObj* pObject);
  virtual void OnAreaSelected(const TRefPtrList<KcGlyph>* glyphs, const KcSPoint& start, const KcSPoint& end);
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
  bool OnRButtonDown(UINT nFlags, CPoint point) override;
};

class KcSetCenterTool : public KcNavigationTool {
 public:
  explicit KcSetCenterTool(KcStdCanvas* pCanvas) : KcNavigationTool(pCanvas) {}
  int GetToolId() const override { return 1; }
  HCURSOR GetCursor() override { return LoadToolCursor(kCursorSetCenter); }
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
};

class KcZoomInTool : public KcNavigationTool {
 public:
  // A drag narrower than this (device units) is a click.
  static constexpr int kClickWidth = 5;

  explicit KcZoomInTool(KcStdCanvas* pCanvas) : KcNavigationTool(pCanvas) {}
  int GetToolId() const override { return 2; }
  HCURSOR GetCursor() override;
  void OnInitTool() override;
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
  bool OnMouseMove(UINT nFlags, CPoint point) override;
  bool OnLButtonUp(UINT nFlags, CPoint point) override;
  bool OnCancelMode() override;

 private:
  void MeasureClient();
  void DrawRubberBand(const CRect& rect);

  bool m_bDragging = false;
  CRect m_rect;  // the anchor corner (left, top) and the moving corner
  int m_nWidth = 0;
  int m_nHeight = 0;
};

class KcZoomOutTool : public KcNavigationTool {
 public:
  explicit KcZoomOutTool(KcStdCanvas* pCanvas) : KcNavigationTool(pCanvas) {}
  int GetToolId() const override { return 3; }
  HCURSOR GetCursor() override { return LoadToolCursor(kCursorZoomOut); }
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
};

class KcEnterWormholeTool : public KcNavigationTool {
 public:
  explicit KcEnterWormholeTool(KcStdCanvas* pCanvas) : KcNavigationTool(pCanvas) {}
  int GetToolId() const override { return 4; }
  HCURSOR GetCursor() override;
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
};

class KcGrabCanvasTool : public KcNavigationTool {
 public:
  // Movements of this many device units or fewer on an axis count nothing.
  static constexpr int kDeadZone = 4;

  explicit KcGrabCanvasTool(KcStdCanvas* pCanvas) : KcNavigationTool(pCanvas) {}
  int GetToolId() const override { return 5; }
  HCURSOR GetCursor() override { return LoadToolCursor(m_bDragging ? kCursorGrabbing : kCursorGrab); }
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
  bool OnMouseMove(UINT nFlags, CPoint point) override;
  bool OnLButtonUp(UINT nFlags, CPoint point) override;
  bool OnCancelMode() override;

 protected:
  bool m_bDragging = false;
  CPoint m_ptDown;
  CPoint m_ptLast;
  int m_nVertPos = 0;
  int m_nHorzPos = 0;
};

class KcPanTool : public KcGrabCanvasTool {
 public:
  static constexpr UINT_PTR kTimerId = 2457;
  static constexpr UINT kTimerPeriod = 100;

  explicit KcPanTool(KcStdCanvas* pCanvas) : KcGrabCanvasTool(pCanvas) {}
  int GetToolId() const override { return 6; }
  HCURSOR GetCursor() override { return LoadToolCursor(kCursorPan); }
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
  bool OnMouseMove(UINT, CPoint) override { return true; }
  bool OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  bool OnCancelMode() override;

 private:
  void StopTimer();

  UINT_PTR m_nTimer = 0;
};

class KcWorkingTool : public KcNavigationTool {
 public:
  explicit KcWorkingTool(KcStdCanvas* pCanvas) : KcNavigationTool(pCanvas) {}
  int GetToolId() const override { return 7; }
  HCURSOR GetCursor() override { return ::LoadCursor(nullptr, IDC_APPSTARTING); }
  bool OnCancelMode() override;
};
