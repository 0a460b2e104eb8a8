// The window canvas: the canvas that a scrolling window shows.
//
// The window that shows it feeds it its mouse, key, focus, cancel-mode,
// timer, size and scroll messages in client coordinates. On top of the
// graphic canvas it adds:
// - a small state machine of mouse modes (std_canvas.cpp): a press on a
//   graphic object that nobody handles may become a move, a press on empty
//   canvas a rubber band, and interactive selections collect points or
//   objects click by click;
// - the rubber-band area selection (std_canvas_drag.cpp), drawn inverted on
//   the canvas's tool window, with automatic scrolling every 100 ms while the
//   mouse is held outside the window;
// - moving graphic objects with the mouse (std_canvas_move.cpp): the scene
//   without the moving objects is captured once, and each step copies that
//   picture and draws the moving objects and their links over it off screen
//   before one copy to the window;
// - scroll bars over world scroll ranges (std_canvas_scroll.cpp) that grow
//   when the user scrolls past them or objects lie beyond them. A scroll unit
//   of several device units keeps a bar's range within 32767 however large
//   the world.
#pragma once

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/world_range.h"
#include "platform/afx/gdi_objects.h"

class CScrollBar;
class KcGraphicObjDLP;

class KcStdCanvas : public KcGraphicCanvas {
 public:
  enum KeMouseMode : int {
    MouseIdle = 0,
    MouseDragArea = 1,       // dragging a rubber band
    MouseMoveObj = 2,        // moving objects
    MouseSelectPoints = 3,   // collecting points
    MouseSelectObjects = 4,  // collecting objects
    MousePressedOnObj = 5,   // pressed on a graphic object; a drag moves it
  };

  // Style flags: the scroll bars the canvas manages.
  enum : short { HorzScrollBar = 1, VertScrollBar = 2 };

  // The message a canvas sends, after scrolling, to its host and every
  // window below it (both parameters 0). A window that redraws its canvas at
  // once answers non-zero; any other is updated by the canvas.
  static constexpr UINT kRefreshImmediateMessage = WM_USER + 0x1001;
  // The timer that scrolls while a rubber band is dragged outside the window.
  static constexpr UINT_PTR kDragTimerId = 10;
  static constexpr UINT kDragTimerInterval = 100;
  // The largest range a scroll bar is given.
  static constexpr int kMaxScrollRange = 32767;

  KcStdCanvas(CWnd* host, short styleFlags);

  short GetStyleFlags() const { return m_styleFlags; }
  KeMouseMode GetMouseMode() const { return m_mouseMode; }

  // ------------------------------------------------------------- the mouse
  // Each answers non-zero when the input was handled.
  int OnMouseDown(KeMouseButton button, UINT flags, const KcSPoint& point) override;
  int OnMouseUp(KeMouseButton button, UINT flags, const KcSPoint& point) override;
  // One step of the gesture of the current mode; 0 only when idle.
  int OnMouseDrag(KeMouseButton button, UINT flags, const KcSPoint& point) override;
  int OnMouseMove(UINT flags, const KcSPoint& point) override;
  virtual int OnMouseDblClick(KeMouseButton button, UINT flags, const KcSPoint& point);
  // A rubber band or a move ends as cancelled.
  void OnKillFocus(CWnd* newFocus) override;
  // As losing the focus; an interactive selection is also given up.
  virtual void OnCancelMode();
  // The drag timer scrolls the view while the mouse is outside the window.
  virtual void OnTimer(UINT_PTR timerId);

  // ---------------------------------------------------------------- keys
  // To the event sinks, only while idle with glyph events on.
  int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags) override;
  void OnChar(UINT character, UINT repeat, UINT flags) override;

  // ------------------------------------------------------------ scrolling
  // Stores the view size, widens closed scroll ranges that are narrower
  // than the view and recalculates the bars; a view of more than 32765
  // units leaves the ranges and bars alone.
  void OnSize(UINT type, LONG width, LONG height) override;
  // Takes both ranges (nothing unless both are given), shows their top-left
  // corner and recalculates everything as for a new size.
  virtual void reset(const KcWRange* horizontal, const KcWRange* vertical);
  virtual void GetHScrollRange(KcWRange& range) const { range = m_hRange; }
  // Recalculates the bar; 1.
  virtual int SetHScrollRange(const KcWRange& range);
  virtual void GetVScrollRange(KcWRange& range) const { range = m_vRange; }
  virtual int SetVScrollRange(const KcWRange& range);
  // Scroll-bar messages; non-zero when the view moved.
  virtual int OnHScroll(UINT code, UINT thumb, CScrollBar* scrollBar);
  virtual int OnVScroll(UINT code, UINT thumb, CScrollBar* scrollBar);
  // Sets the bar (SB_HORZ or SB_VERT) from the range, the viewpoint and the
  // view size; disables it when everything is in view.
  virtual void CalcScrollBar(int bar);
  double GetHScrollUnit() const { return m_hUnit; }
  double GetVScrollUnit() const { return m_vUnit; }

  // Scrolls the host's content, recalculates the bars when asked and has
  // the host and every window below it redrawn at once.
  void DoScrollWindow(int dx, int dy, bool recalculateBars);
  // Pushes the sides of the scroll area that the glyph's box crosses to 15
  // world units beyond it; false when the area already holds it.
  bool AccommodateObj(KcGlyph* glyph);
  // Scrolls the least needed to show the point or box, widening the ranges
  // to it with `extend`, else keeping within them; 0 when it is in view.
  int ScrollIntoView(const KcWPoint& point, int extend);
  int ScrollIntoView(const KcWBox& box, int extend);

  // ---------------------------------------------------------- rubber band
  // Nothing without an area-selected callback; a sink may veto.
  virtual void BeginDragArea(KeMouseButton button, UINT flags, LONG x, LONG y);
  virtual void UpdateDragArea(KeMouseButton button, UINT flags, LONG x, LONG y);
  // The owner's callback receives the glyphs inside the band, or no list
  // for a click; nothing when cancelled.
  virtual void EndDragArea(KeMouseButton button, UINT flags, LONG x, LONG y, bool cancelled);

  // ------------------------------------------------------- moving objects
  // Starts moving the graphic object under the point (left button only),
  // with whatever the sinks add to the list.
  virtual void BeginMoveObj(KeMouseButton button, UINT flags, LONG x, LONG y);
  virtual void UpdateMoveObj(KeMouseButton button, UINT flags, LONG x, LONG y);
  // A cancelled move leaves the objects where the last step put them.
  virtual void EndMoveObj(KeMouseButton button, UINT flags, LONG x, LONG y, bool cancelled);

 protected:
  ~KcStdCanvas() override;

  // Start collecting `count` points or objects; called during another
  // selection they end it without a callback.
  void PerformSelectPoints(LONG count, KeSelectMode mode) override;
  void PerformSelectObjects(LONG count, KeSelectMode mode) override;

  // The glyph (when given), then the sinks, while glyph events are on;
  // then the owner's mouse callback. Non-zero when handled.
  int SendMouseEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* chain, KeMouseEvent event,
                     KeMouseButton button, UINT flags, const KcSPoint& point);

  bool StartDragTimer();
  void StopDragTimer();

  // A bar as it is to be set: its position, maximum and page in scroll
  // units.
  struct ScrollBarState {
    int position = 0;
    int maximum = 0;
    int page = 0;
  };
  // Works out the bar's state and scroll unit; false when the canvas does
  // not manage the bar or has no window.
  bool ComputeScrollBar(int bar, ScrollBarState& state);
  // Disables the bar when the page covers it, else sets it.
  void ApplyScrollBar(int bar, const ScrollBarState& state);
  // The bar's position after the scroll code, clamped and set.
  int SetScrollBarPos(int bar, UINT code, UINT thumb, CScrollBar* scrollBar);
  // Stores the view size and widens the closed ranges to it; false for a
  // view larger than 32765 units, which leaves the ranges alone.
  bool StoreViewSize(UINT type, LONG width, LONG height);
  // The bars of the style flags, horizontal first.
  void RecalcScrollBars();

 private:
  // The press, release and move rules of each mouse mode.
  int PressIdle(KeMouseButton button, UINT flags, const KcSPoint& point);
  void PressSelectingPoints(KeMouseButton button, const KcSPoint& point);
  void PressSelectingObjects(KeMouseButton button, const KcSPoint& point);
  void CaptureForPress(const KcSPoint& point);
  void ReleaseHostCapture();
  // Ends a band or a move as cancelled where the mouse is now.
  void CancelGesture();
  // Ends an interactive selection without handing anything over.
  void DiscardCollectedPoints();
  void DropCollectedObjects();

  // Line scrolling along one axis (0 horizontal, 1 vertical): `forward` is
  // right or down.
  int LineScroll(int bar, bool forward);
  int ThumbScroll(int bar, UINT code, UINT thumb, CScrollBar* scrollBar);
  // Moves the viewpoint and scrolls the content with it.
  void MoveViewTo(const KcWPoint& viewpoint);
  // The device box of the moving objects' full boxes with their links.
  KcSBox MovingObjectsBox();
  // The moving objects drawn over the background picture, shown at once.
  void ShowMovingObjects();
  // Draws the band once more, which erases it, and lets the tool window go.
  void EraseRubberBand();

  KcSPoint m_pressPoint;
  KeMouseMode m_mouseMode = MouseIdle;
  KcGraphicObjDLP* m_movingObjects;
  bool m_moved = false;
  KcSPoint m_anchor;
  bool m_bandShown = false;
  CRect m_bandRect;
  LONG m_selectionLimit = -1;
  KeSelectMode m_selectMode = SelectCancelOnRightClick;
  KcSPointDLP* m_collectedPoints = nullptr;
  KcGraphicObjDLP* m_collectedObjects = nullptr;
  KcSBox m_movingBox;
  UINT_PTR m_dragTimer = 0;
  short m_styleFlags;
  KcWRange m_hRange;
  KcWRange m_vRange;
  double m_hUnit = 1.0;
  double m_vUnit = 1.0;
  // The scene without the moving objects, from the start to the end of a
  // move.
  CBitmap m_moveBackground;
};
