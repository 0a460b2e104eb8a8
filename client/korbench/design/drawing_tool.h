// KcDrawingTool: the base of the studio's mouse and keyboard tools on a
// scene's view (the selection tool, the creation tools). Over the canvas
// tool it adds what every studio tool shares: the view it is attached to,
// one set of tool cursors for the whole program, zooming about the
// window's centre with Page Up, Page Down, plus and minus (2x, or 1.1x
// with Shift or Ctrl), Home to the scene's "Default" viewpoint (Ctrl+Home
// centres the origin at the same zoom), arrow-key nudges of one design
// grid step, the pointer position in the status bar, and Escape back to
// the view's default tool with the status text "Cancelled.".
//
// The view reaches the tool through KiDesignToolSite (creation_tools.h);
// over a plain canvas view the tool only zooms and scrolls.
#pragma once

#include "gpk/canvas/canvas_tool.h"
#include "gpk/canvas/world_geometry.h"
#include "platform/afx/geometry.h"

class KcCanvasView;
class KcDrawing;
class KiDesignToolSite;

class KcDrawingTool : public KcCanvasTool {
 public:
  // The program's tool cursors, loaded by the first tool made.
  enum KeCursor : int { ArrowCursor, IBeamCursor, MoveCursor, NorthSouthCursor, WestEastCursor,
                        NorthWestCursor, NorthEastCursor, TableColumnCursor, TableRowCursor, CursorCount };
  static HCURSOR GetToolCursor(KeCursor cursor);
  // The group cursor of the number from the resource chain (the class
  // library's tracker cursors, the studio's table cursors); null when none
  // has it.
  static HCURSOR LoadToolCursor(UINT id);

  KcCanvasView* GetView() const { return m_view; }
  KiDesignToolSite* GetSite() const { return m_site; }
  // The arrow.
  HCURSOR GetCursor() override;

  // Attaches the tool to its view once (OnInitTool); null detaches it.
  // False when it is attached already.
  virtual bool SetView(KcCanvasView* view);
  bool IsAttached() const { return m_attached; }
  // Attached and its view's current tool.
  bool IsActiveTool() const;
  // The scene the view shows, or null.
  KcDrawing* GetDrawing() const;
  // The pointer in inches, snapped, in the status bar (design views only).
  void ShowPointerPosition(const CPoint& point);
  // False: the view handles the capture change itself.
  virtual bool OnCaptureChanged(CWnd*) { return false; }
  // Factor 2, or 1.1 with Shift or Ctrl, about the window's centre.
  virtual void ZoomIn(bool shift, bool control);
  virtual void ZoomOut(bool shift, bool control);

  bool OnCancelMode() override;
  bool OnHome(bool shift, bool control) override;
  bool OnPageUp(bool shift, bool control) override;
  bool OnPageDown(bool shift, bool control) override;
  bool OnPlusKey(bool shift, bool control) override;
  bool OnMinusKey(bool shift, bool control) override;
  // The base's scroll; a change tells the view (OnCanvasScrolled).
  bool KeyScrollCanvas(UINT key, bool shift, bool control) override;
  // The design grid's step at the view's zoom, in inches; false elsewhere
  // (the arrow keys then scroll).
  bool GetSnapGridSpacing(KcWPoint& spacing) override;
  // The base's, then the view's position panes follow the pointer.
  void OnInitTool() override;

 protected:
  explicit KcDrawingTool(KcCanvasView* view);
  ~KcDrawingTool() override = default;
  void ZoomBy(double factor);
  // Whether the status-bar position panes follow the pointer.
  void SetPositionPanesFollow(bool follow);

 private:
  KcCanvasView* m_view;
  KiDesignToolSite* m_site;
  bool m_attached = false;
};
