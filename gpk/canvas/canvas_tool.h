// The base of the interactive tools that a design view or a viewer puts on a
// window canvas (selection, creation, zoom, pan, navigation ...). The host
// routes the canvas window's mouse, keyboard, focus, timer and scroll
// messages to the current tool. The base hands them on to the canvas,
// scrolls the view with the arrow, page, home and end keys (offering the
// arrow keys to a nudge of the selection first), works out a snap-grid
// spacing from the screen resolution, owns a transparent tool window for
// rubber bands and previews, and finds the glyphs under a point.
//
// A host makes a tool (count 1), calls OnInitTool when it becomes current,
// asks GetCursor and EnablesGlyphEvents, and releases it when another tool
// takes over; the last release deletes it.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/canvas/world_range.h"
#include "platform/afx/wnd.h"

class CScrollBar;
class KcGlyph;

class KcCanvasTool {
 public:
  KcCanvasTool(const KcCanvasTool&) = delete;
  KcCanvasTool& operator=(const KcCanvasTool&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  // OnFinalRelease (which deletes the tool) when the count reaches 0.
  ULONG Release();

  KcStdCanvas* GetCanvas() const { return m_canvas; }
  // The canvas's host window; null without a canvas.
  CWnd* GetWindow() const;

  // Whether the key is held down now.
  static bool IsShiftKeyPressed();
  static bool IsControlKeyPressed();
  // The cursor in the canvas window's client coordinates (the screen's when
  // there is no window).
  void GetMousePos(CPoint& point) const;

  // What the window canvas tells its tools.
  void GetHScrollRange(KcWRange& range) const { m_canvas->GetHScrollRange(range); }
  void GetVScrollRange(KcWRange& range) const { m_canvas->GetVScrollRange(range); }
  short GetStyleFlags() const { return m_canvas->GetStyleFlags(); }
  KcStdCanvas::KeMouseMode GetMouseMode() const { return m_canvas->GetMouseMode(); }

  // The topmost glyph under the point with, when a list is given, its
  // ancestors; null without a canvas.
  KcGlyph* GetGlyph(const KcSPoint& point, TRefPtrList<KcGlyph>* ancestors) const;
  // Appends, with a reference, every visible, selectable glyph under the
  // point in display-list order, a glyph's parts before the glyph; a link is
  // found anywhere along its length and also through its label, in the
  // label's place. Ignored objects are not found.
  void GetGlyphs(const KcSPoint& point, TRefPtrList<KcGlyph>& glyphs) const;

  // ------------------------------------------------------ what tools decide
  // The cursor the host shows while the tool is current (null: the cross).
  virtual HCURSOR GetCursor() = 0;
  // Handed to the canvas's SetEnableGlyphEvents when the tool becomes current.
  virtual bool EnablesGlyphEvents() = 0;

  // ------------------------------------------------------------ tool window
  // A visible transparent child over the canvas window's client area;
  // null when it cannot be made.
  virtual CWnd* CreateToolWindow();
  // Null while there is none.
  virtual CWnd* GetToolWindow();
  // Destroys the tool window; nothing for null.
  virtual void DestroyToolWindow(CWnd* window);

  // ------------------------------------------------------- routed messages
  // Releases the mouse capture the canvas window holds; true.
  virtual bool OnCancelMode();
  // Arrow keys nudge the selection or scroll the view; page up, page down,
  // end and home scroll it; keypad plus and minus go to OnPlusKey and
  // OnMinusKey alone; every key not taken goes to the canvas, and escape
  // then cancels the mode. True when handled.
  virtual bool OnKeyDown(UINT key, UINT repeat, UINT flags);
  // The canvas's; false.
  virtual bool OnKeyUp(UINT key, UINT repeat, UINT flags);
  virtual void OnChar(UINT character, UINT repeat, UINT flags);
  // The canvas's mouse handlers with the button; true when it handled them.
  virtual bool OnLButtonDown(UINT flags, CPoint point);
  virtual bool OnLButtonUp(UINT flags, CPoint point);
  virtual bool OnLButtonDblClk(UINT flags, CPoint point);
  virtual bool OnMButtonDown(UINT flags, CPoint point);
  virtual bool OnMButtonUp(UINT flags, CPoint point);
  virtual bool OnMButtonDblClk(UINT flags, CPoint point);
  virtual bool OnMouseMove(UINT flags, CPoint point);
  virtual bool OnRButtonDown(UINT flags, CPoint point);
  virtual bool OnRButtonUp(UINT flags, CPoint point);
  virtual bool OnRButtonDblClk(UINT flags, CPoint point);
  virtual void OnKillFocus(CWnd* newFocus);
  virtual void OnTimer(UINT_PTR timerId);
  virtual int OnToolHitTest(CPoint point, TOOLINFO* info) const;
  // Nothing here.
  virtual void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
  virtual void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);

  // ------------------------------------------------------- keyboard actions
  // Centres the view on the world origin; true.
  virtual bool OnHome(bool shift, bool control);
  // False here: left to the tools.
  virtual bool OnPageUp(bool shift, bool control);
  virtual bool OnPageDown(bool shift, bool control);
  virtual bool OnEnd(bool shift, bool control);
  virtual bool OnPlusKey(bool shift, bool control);
  virtual bool OnMinusKey(bool shift, bool control);
  // Moves the selection by the world offset; false here (nothing moved).
  virtual bool NudgeSelection(const KcWPoint& offset);
  // Page keys go to their handlers. Arrow keys move the view a tenth of its
  // extent, the whole extent with shift, to the end of the scroll range
  // with control, widening the ranges to the new view; true. False for
  // every other key.
  virtual bool KeyScrollCanvas(UINT key, bool shift, bool control);
  // The smallest step of 1, 2 or 5 times a power of ten not below five
  // device units, in inches (centimetres where the locale is metric);
  // false when the canvas cannot tell.
  virtual bool GetSnapGridSpacing(KcWPoint& spacing);

  // Makes the tool the canvas's host data.
  virtual void OnInitTool();

 protected:
  // No reference is held on the canvas.
  explicit KcCanvasTool(KcStdCanvas* canvas);
  virtual ~KcCanvasTool();
  // Deletes the tool.
  virtual void OnFinalRelease();

 private:
  // Moves the viewpoint to `viewpoint` and scrolls the window content by the
  // shift, or repaints the whole window when the shift is a window or more.
  void MoveView(const KcWPoint& viewpoint, bool recalculateBars);
  // Runs `change` with the canvas window's redrawing switched off.
  template <class Change>
  void WithoutRedraw(Change change);

  ULONG m_refCount = 1;
  KcStdCanvas* m_canvas;
  CWnd m_toolWindow;
};
