// The creation tools of the scene editor: a palette factory's CreateTool
// gives the design view one, the view makes it its current tool, and one
// mouse gesture then becomes one new node. The tool draws a XOR box while
// the button is down; on release it tells the factory where the node goes
// (a creation point for a click, a box for a drag), asks the project
// document to insert a node made by the factory (one undoable command),
// places the node, lets the view show and select it and hands the view
// back to its default tool. A rectangle tool needs a drag: a click (no
// more than 4 pixels either way) makes nothing. A marker tool also
// creates on a click, at the clicked place, in the size the factory gave.
// The line tool draws a XOR line and gives the node its two points; the
// connector tool (connector_tool.h) builds on it.
//
// The tools reach the design view through KiDesignToolSite, which the view
// implements beside its canvas view; over a view that does not, a tool
// makes nothing. The drawing tool (drawing_tool.h) gives them the tool
// cursors, the zoom keys and Escape.
#pragma once

#include "client/korbench/design/drawing_tool.h"
#include "gpk/canvas/world_geometry.h"
#include "platform/afx/geometry.h"

class CDC;
class KcCanvasView;
class KcDrawingLevel;
class KcDrawingNode;
class KcGlyph;
class KcProjectDoc;
class KcShapeNode;
class KcShapeNodeFactory;

// What the creation tools need of the design view they work in.
class KiDesignToolSite {
 public:
  virtual ~KiDesignToolSite() = default;
  // The client point snapped on the screen to the grid and the guides.
  virtual CPoint SnapScreenPoint(const CPoint& point) = 0;
  // The client point snapped to the grid and the guides, as a world point
  // in inches.
  virtual KcWPoint SnapScreenPointToGrid(const CPoint& point) = 0;
  virtual KcProjectDoc* GetProjectDoc() = 0;
  // Where new nodes go: the level shown, under its current axis pair (none
  // outside a graph).
  virtual KcDrawingLevel* GetCurrentLevel() = 0;
  virtual void GetCurrentAxes(KcDrawingNode** xAxis, KcDrawingNode** yAxis) = 0;
  // Makes the view's default (selection) tool current, releasing the tool
  // that was.
  virtual void CreateDefaultTool() = 0;
  // The node the tool inserted: the factory's hooks run (OnNodeCreated,
  // then OnNodeInserted), the canvas is rebuilt and the node becomes the
  // selection.
  virtual void OnShapeCreated(KcShapeNodeFactory* factory, KcShapeNode* node, KcCanvasTool* tool) = 0;
  // The node a glyph of the canvas draws, or null (no reference).
  virtual KcDrawingNode* FindGlyphNode(KcGlyph* glyph) = 0;
  // The tool the view routes its input to (none here).
  virtual KcCanvasTool* GetCurrentTool() const { return nullptr; }
  // The design grid's step at the view's zoom, in inches; false without a
  // grid.
  virtual bool GetGridSpacing(KcWPoint&) const { return false; }
  // The status bar's position panes follow the pointer (or the tool shows
  // positions itself).
  virtual void SetPositionPanesFollow(bool) {}
  // Shows a point in inches in the status bar's position panes.
  virtual void ShowStatusPosition(const KcWPoint&) {}
  // Goes to the scene's viewpoint (zoom and centre); false without one.
  virtual bool GoToViewpoint(const KcWPoint&, double) { return false; }
};

class KcCreationTool : public KcDrawingTool {
 public:
  // Collecting: the point-by-point tools between their first point and the
  // end of the shape.
  enum KeState : int { Ready = 0, ButtonDown = 1, Collecting = 2, Finished = 4 };

  KcShapeNodeFactory* GetFactory() const { return m_factory; }
  KeState GetState() const { return m_state; }
  // The snapped screen points of the gesture.
  CPoint GetStartPoint() const { return m_start; }
  CPoint GetEndPoint() const { return m_end; }
  // The rubber rectangle (start, end) last drawn; empty when none is shown.
  const CRect& GetRubberRect() const { return m_rubber; }

  bool EnablesGlyphEvents() override { return false; }
  // In the ready state: the snapped start point, the button-down state and
  // the view's mouse capture; any other press is ignored. True.
  bool OnLButtonDown(UINT flags, CPoint point) override;
  // While the button is down: the snapped end point (squared with Shift)
  // and the XOR box moved to (start, end). True.
  bool OnMouseMove(UINT flags, CPoint point) override;
  // Ends the gesture and makes the node (see creation_tools.cpp); true.
  bool OnLButtonUp(UINT flags, CPoint point) override;
  // During a gesture, completes it at the pointer.
  void OnKillFocus(CWnd* newFocus) override;
  // The capture released, then the view's default tool.
  bool OnCancelMode() override;

  // Draws (or, drawn again, erases) the XOR feedback of the rubber
  // rectangle: here the box.
  virtual void DrawRubberBand(CDC* dc);
  // Whether a click without a drag makes a node at the clicked place.
  virtual bool CreatesOnClick() const = 0;
  // Told after a click made the node and put it at the click; nothing here.
  virtual void OnCreated(KcShapeNode*) {}

 protected:
  // Over the view's canvas (none for a null view); the factory belongs to
  // its palette.
  KcCreationTool(KcCanvasView* view, KcShapeNodeFactory* factory);
  // Releases the capture the view still holds.
  ~KcCreationTool() override;

  void SetState(KeState state) { m_state = state; }
  void SetStartPoint(const CPoint& point) { m_start = point; }
  void SetEndPoint(const CPoint& point) { m_end = point; }
  bool HasCapture() const;
  void ReleaseViewCapture();
  // The press of the base: the snapped start, button down, the capture.
  void BeginGesture(const CPoint& point);
  // Erases the feedback shown, if any, and empties the rubber rectangle;
  // with `redraw` it becomes (start, end) and is drawn.
  void UpdateRubberBand(bool redraw);
  // Whether feedback is shown.
  bool IsRubberBandShown() const { return m_rubberShown; }
  // Leaves the feedback shown on the screen and forgets it (it is not
  // erased by the next update).
  void KeepRubberBand();
  // Start and end through the view's snapping to world inches.
  void SnapEnds(KcWPoint* startInches, KcWPoint* endInches);
  // The end's screen point recomputed from its world point.
  void PlaceEndAt(const KcWPoint& endInches);
  // The project document inserts the factory's node into the current
  // level under the current axes: the node, or null.
  KcShapeNode* InsertFactoryNode();

 private:
  // Tells the factory, inserts the node and places it; null when none was
  // made.
  KcShapeNode* InsertNode(bool click, const KcWPoint& startInches, const KcWPoint& endInches);

  KcShapeNodeFactory* m_factory;
  KeState m_state = Ready;
  CPoint m_start;
  CPoint m_end;
  CRect m_rubber;
  bool m_rubberShown = false;
};

// The rubber-band tool of rectangles, charts, legends, data symbols and
// controls: it needs a drag.
class KcCreateRectangleTool : public KcCreationTool {
 public:
  KcCreateRectangleTool(KcCanvasView* view, KcShapeNodeFactory* factory) : KcCreationTool(view, factory) {}
  bool CreatesOnClick() const override { return false; }
};

// The ellipse tool: a XOR ellipse in the box; it needs a drag.
class KcCreateEllipseTool : public KcCreationTool {
 public:
  KcCreateEllipseTool(KcCanvasView* view, KcShapeNodeFactory* factory) : KcCreationTool(view, factory) {}
  void DrawRubberBand(CDC* dc) override;
  bool CreatesOnClick() const override { return false; }
};

// The rounded-box tool: a XOR rounded box (corner 9); it needs a drag.
class KcCreateRoundRectTool : public KcCreationTool {
 public:
  static constexpr int kCorner = 9;
  KcCreateRoundRectTool(KcCanvasView* view, KcShapeNodeFactory* factory) : KcCreationTool(view, factory) {}
  void DrawRubberBand(CDC* dc) override;
  bool CreatesOnClick() const override { return false; }
};

// The bounded-text tool: the I-beam until the button goes down, then the
// arrow; a click makes a text of its default size at the click.
class KcCreateBoundedTextTool : public KcCreationTool {
 public:
  KcCreateBoundedTextTool(KcCanvasView* view, KcShapeNodeFactory* factory) : KcCreationTool(view, factory) {}
  HCURSOR GetCursor() override;
  bool OnLButtonDown(UINT flags, CPoint point) override;
  bool CreatesOnClick() const override { return true; }
};

// The image tool (images, pasted and inserted images): a XOR box; a click
// makes an image of its default size at the click.
class KcCreateImageTool : public KcCreationTool {
 public:
  KcCreateImageTool(KcCanvasView* view, KcShapeNodeFactory* factory) : KcCreationTool(view, factory) {}
  bool CreatesOnClick() const override { return true; }
};

// The marker tool: a click places a marker of the factory's size.
class KcCreateMarkerTool : public KcCreationTool {
 public:
  KcCreateMarkerTool(KcCanvasView* view, KcShapeNodeFactory* factory) : KcCreationTool(view, factory) {}
  bool CreatesOnClick() const override { return true; }
};

// The simple connection point's tool: a click places the point.
class KcCreateSimpleConnectionTool : public KcCreationTool {
 public:
  KcCreateSimpleConnectionTool(KcCanvasView* view, KcShapeNodeFactory* factory) : KcCreationTool(view, factory) {}
  bool CreatesOnClick() const override { return true; }
};

// The line tool: a XOR line from the start to the pointer (never squared);
// the release gives the node the two snapped points. A click makes a line
// of zero length.
class KcCreateLineTool : public KcCreationTool {
 public:
  KcCreateLineTool(KcCanvasView* view, KcShapeNodeFactory* factory) : KcCreationTool(view, factory) {}

  bool OnMouseMove(UINT flags, CPoint point) override;
  // False when no node was made.
  bool OnLButtonUp(UINT flags, CPoint point) override;
  void DrawRubberBand(CDC* dc) override;
  bool CreatesOnClick() const override { return false; }
  // The view shows the new line (OnShapeCreated).
  virtual void FinishNode(KcShapeNode* node);

 protected:
  // Ends the line at the point: both ends snapped, the feedback erased,
  // the factory's node inserted and given the two points, then
  // FinishNode. The node, or null.
  KcShapeNode* InsertLine(const CPoint& end);
};
