// The canvas navigation tools, one family for the viewer and the studio's
// scene views: a view (a KiNavToolHost, nav_tool_host.h) hands each mouse,
// key, focus, timer and cursor message of its window to its current tool.
// Tool kinds, with the command that selects each:
//   0 KcZoomInTool        30101  a click zooms in by the scene's click-zoom
//                                factor, a drag zooms to the rectangle
//   1 KcZoomOutTool       30102  a click zooms out by that factor
//   2 KcSetCenterTool     30100  centres on the click, then gives way to
//                                the default tool
//   3 KcInteractionTool   30109  the scene's objects get the mouse;
//                                selection (the run-time default tool)
//   4 KcEnterWormholeTool 30104  enters the wormhole under the click
//   5 KcGrabCanvasTool    30261  the scene follows the mouse
//   6 KcPanTool           30260  while the button is down, the view moves
//                                towards the pointer every 100 ms
//   7 KcWorkingTool              the viewer's, while web requests run
// A command whose kind is current gives the view its default tool back.
// Every tool zooms with the keys (Page Down and keypad plus in by 2, by 1.1
// with Shift or Control; Page Up and keypad minus out likewise), Home
// restores the default zoom (Control+Home centres the origin) and Escape
// hands back to the default tool.
#pragma once

#include "gpk/canvas/canvas_tool.h"

class CCmdUI;
class KiNavToolHost;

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
  enum KeToolKind : int { ZoomIn = 0, ZoomOut, SetCenter, Interaction, EnterWormhole, GrabCanvas, Pan, Working };

  virtual KeToolKind GetToolKind() const = 0;
  bool IsInteractionTool() const { return GetToolKind() == Interaction; }
  // Runs OnInitTool: the view made the tool current.
  void Attach();
  // The view lets the tool go: a current tool takes its canvas callbacks.
  void Detach();
  virtual void ZoomInStep(bool bShift, bool bControl);
  virtual void ZoomOutStep(bool bShift, bool bControl);
  KiNavToolHost* GetHost() const { return m_pHost; }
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
  // The arrow keys are left to a view that keeps them; the base's scroll
  // otherwise, telling the view when the canvas scrolled.
  bool KeyScrollCanvas(UINT key, bool bShift, bool bControl) override;

 protected:
  KcNavigationTool(KcStdCanvas* pCanvas, KiNavToolHost* pHost) : KcCanvasTool(pCanvas), m_pHost(pHost) {}
  // The client point's zoom by the factor, through the view.
  void ZoomAt(CPoint point, double factor);
  // Moves the canvas viewpoint by the world offset, widening the scroll
  // ranges, and moves the window content (or repaints it).
  void MoveViewpointBy(const KcWPoint& offset);
  // The view's window, or null.
  CWnd* GetViewWnd() const;
  void OnViewScrolled();

  KiNavToolHost* m_pHost;
};

class KcInteractionTool : public KcNavigationTool {
 public:
  KcInteractionTool(KcStdCanvas* pCanvas, KiNavToolHost* pHost) : KcNavigationTool(pCanvas, pHost) {}
  KeToolKind GetToolKind() const override { return Interaction; }
  HCURSOR GetCursor() override;
  bool EnablesGlyphEvents() override { return true; }
  // Installs the canvas's area-selection callbacks, which act on the
  // canvas's current interaction tool.
  void OnInitTool() override;
  virtual bool IsSelectable(KcGraphicObj* pObject);
  virtual void OnAreaSelected(const TRefPtrList<KcGlyph>* glyphs, const KcSPoint& start, const KcSPoint& end);
  // A press on the scene's background starts a rubber band; Shift or Ctrl
  // on an object that answers no click adds it to the selection.
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
  bool OnRButtonDown(UINT nFlags, CPoint point) override;
};

class KcSetCenterTool : public KcNavigationTool {
 public:
  KcSetCenterTool(KcStdCanvas* pCanvas, KiNavToolHost* pHost) : KcNavigationTool(pCanvas, pHost) {}
  KeToolKind GetToolKind() const override { return SetCenter; }
  HCURSOR GetCursor() override { return LoadToolCursor(kCursorSetCenter); }
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
};

class KcZoomInTool : public KcNavigationTool {
 public:
  // A drag narrower than this (device units) is a click.
  static constexpr int kClickWidth = 5;

  KcZoomInTool(KcStdCanvas* pCanvas, KiNavToolHost* pHost) : KcNavigationTool(pCanvas, pHost) {}
  KeToolKind GetToolKind() const override { return ZoomIn; }
  HCURSOR GetCursor() override;
  void OnInitTool() override;
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
  bool OnMouseMove(UINT nFlags, CPoint point) override;
  bool OnLButtonUp(UINT nFlags, CPoint point) override;
  bool OnCancelMode() override;
  // The rubber rectangle: the press corner (left, top) and the moving one.
  const CRect& GetDragRect() const { return m_rect; }

 private:
  void MeasureClient();
  void DrawRubberBand(const CRect& rect);

  bool m_bDragging = false;
  CRect m_rect;
  int m_nWidth = 0;
  int m_nHeight = 0;
};

class KcZoomOutTool : public KcNavigationTool {
 public:
  KcZoomOutTool(KcStdCanvas* pCanvas, KiNavToolHost* pHost) : KcNavigationTool(pCanvas, pHost) {}
  KeToolKind GetToolKind() const override { return ZoomOut; }
  HCURSOR GetCursor() override { return LoadToolCursor(kCursorZoomOut); }
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
};

class KcEnterWormholeTool : public KcNavigationTool {
 public:
  KcEnterWormholeTool(KcStdCanvas* pCanvas, KiNavToolHost* pHost) : KcNavigationTool(pCanvas, pHost) {}
  KeToolKind GetToolKind() const override { return EnterWormhole; }
  HCURSOR GetCursor() override;
  // Enters the wormhole at the point; when it did, the default tool.
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
};

class KcGrabCanvasTool : public KcNavigationTool {
 public:
  // Movements of this many device units or fewer on an axis, measured from
  // the last applied point, wait until the pointer has gone further (or
  // the button is released): small moves add up instead of being lost.
  static constexpr int kDeadZone = 4;

  KcGrabCanvasTool(KcStdCanvas* pCanvas, KiNavToolHost* pHost) : KcNavigationTool(pCanvas, pHost) {}
  KeToolKind GetToolKind() const override { return GrabCanvas; }
  HCURSOR GetCursor() override { return LoadToolCursor(m_bDragging ? kCursorGrabbing : kCursorGrab); }
  bool OnLButtonDown(UINT nFlags, CPoint point) override;
  bool OnMouseMove(UINT nFlags, CPoint point) override;
  bool OnLButtonUp(UINT nFlags, CPoint point) override;
  bool OnCancelMode() override;

 protected:
  // The scene follows the pointer by the pixels (dx, dy).
  void FollowPointer(int dx, int dy);

  bool m_bDragging = false;
  CPoint m_ptDown;
  CPoint m_ptLast;
  int m_nVertPos = 0;
  int m_nHorzPos = 0;
};

class KcPanTool : public KcGrabCanvasTool {
 public:
  static constexpr UINT_PTR kTimerId = 1639;
  static constexpr UINT kTimerPeriod = 100;

  KcPanTool(KcStdCanvas* pCanvas, KiNavToolHost* pHost) : KcGrabCanvasTool(pCanvas, pHost) {}
  KeToolKind GetToolKind() const override { return Pan; }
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
  KcWorkingTool(KcStdCanvas* pCanvas, KiNavToolHost* pHost) : KcNavigationTool(pCanvas, pHost) {}
  KeToolKind GetToolKind() const override { return Working; }
  HCURSOR GetCursor() override { return ::LoadCursor(nullptr, IDC_APPSTARTING); }
  bool OnCancelMode() override;
};

// ------------------------------------------------------ the tool commands
// The tool kind a command selects (30100-30102, 30104, 30109, 30260,
// 30261), or -1.
int NavToolKindOfCommand(UINT nID);
// The command that selects the kind, or 0.
UINT NavToolCommandOfKind(int nKind);
// A new tool of the kind (count 1) on the host's canvas; null for the
// interaction and working kinds, which the views make themselves.
KcNavigationTool* CreateNavigationTool(int nKind, KiNavToolHost* pHost);
// The kind of the host's current tool, or -1 when it is no navigation tool.
int GetCurrentNavToolKind(const KiNavToolHost* pHost);
// The command's handling: back to the default tool when the current tool
// has the command's kind (or for the interaction tool's command), else a
// new tool of that kind made current.
void RunNavToolCommand(KiNavToolHost* pHost, UINT nID);
// Checked while the current tool has the command's kind; the
// enter-wormhole command enabled only while the view has a wormhole window.
void UpdateNavToolCommand(KiNavToolHost* pHost, CCmdUI* pCmdUI);
