// The creation tools of shapes made from points clicked one by one.
//
// KcCreatePolyTool collects the snapped screen points and draws a XOR
// rubber line from the last point to the pointer; each press adds a point
// (the rubber line drawn to it stays as the drawn edge). A double click,
// Escape or the loss of the focus ends the shape with the points collected
// so far; Escape before any point cancels the tool. The tool handles no
// other key: arrow, page, Home and End keys neither nudge, scroll nor zoom
// while it is current, so the canvas never moves under the edges drawn.
//
// KcCreatePolylineTool makes a polyline of at least 2 points and
// KcCreatePolygonTool a polygon of at least 3 (its vertices do not repeat
// the first point); with fewer, nothing is made and the view gets its
// default tool back.
//
// The multi-part tools make one shape of several parts. Escape closes the
// part being drawn (a ring repeats its first point and its closing line is
// drawn) and, after the first part, asks whether to add more parts: Yes goes
// on (the next press starts a part), No makes the shape, Cancel makes
// nothing and repaints the view. A double click closes the part and makes
// the shape at once. A part closed with no point collected adds nothing.
#pragma once

#include "client/korbench/design/creation_tools.h"
#include "gpk/canvas/point_arrays.h"
#include "platform/afx/array.h"

class KcCreatePolyTool : public KcCreationTool {
 public:
  bool CreatesOnClick() const override { return false; }
  // The key goes to the canvas first. Escape finishes the shape (cancels
  // the tool before any point); any other key is not handled (false).
  bool OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  // Ready or collecting: the snapped point is appended and becomes the
  // start of the next rubber line. Any other state ignores the press.
  bool OnLButtonDown(UINT flags, CPoint point) override;
  // Nothing; true.
  bool OnLButtonUp(UINT flags, CPoint point) override;
  // While collecting: finishes (the double click's first press has added
  // the last point, the double click adds none).
  bool OnLButtonDblClk(UINT flags, CPoint point) override;
  // While collecting: the rubber line follows the snapped pointer.
  bool OnMouseMove(UINT flags, CPoint point) override;
  // Ready: cancels the tool; collecting: finishes.
  void OnKillFocus(CWnd* newFocus) override;
  // A XOR line between the rubber rectangle's corners.
  void DrawRubberBand(CDC* dc) override;
  // Makes the node of the collected points (or parts), then the view's
  // default tool.
  virtual void FinishNode() = 0;

  // The snapped screen points of the shape (or part) being drawn.
  const CArray<CPoint, const CPoint&>& GetPoints() const { return m_points; }

 protected:
  KcCreatePolyTool(KcCanvasView* view, KcShapeNodeFactory* factory);
  ~KcCreatePolyTool() override = default;

  // State 4, then FinishNode.
  void Finish();
  // Erases the rubber line shown, if any.
  void EraseRubberLine();
  // The collected points as world points in inches, snapped by the view.
  void SnappedWorldPoints(KcWPointArray& points) const;
  // The node of the collected points when there are at least `minimum`:
  // the view is told of the node (of none with fewer), then the default
  // tool returns.
  void FinishVertexNode(int minimum);
  CArray<CPoint, const CPoint&> m_points;
};

class KcCreatePolylineTool : public KcCreatePolyTool {
 public:
  KcCreatePolylineTool(KcCanvasView* view, KcShapeNodeFactory* factory) : KcCreatePolyTool(view, factory) {}
  // At least 2 points.
  void FinishNode() override;
};

class KcCreatePolygonTool : public KcCreatePolyTool {
 public:
  KcCreatePolygonTool(KcCanvasView* view, KcShapeNodeFactory* factory) : KcCreatePolyTool(view, factory) {}
  // At least 3 points; the vertices do not repeat the first one.
  void FinishNode() override;
};

// What the two multi-part tools share: the parts closed so far, the
// question after the first part and the repaint on cancel.
class KcCreateMultiPolyTool : public KcCreatePolyTool {
 public:
  bool OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  bool OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnKillFocus(CWnd* newFocus) override;
  // Repaints the view (away with the XOR lines of the parts), then cancels.
  bool OnCancelMode() override;
  // Inserts the node, gives it the parts and empties the list.
  void FinishNode() override;
  // Moves the collected points into a new part (see the file comment);
  // true.
  virtual bool ClosePart() = 0;
  // The parts closed so far, in world inches.
  const KcWPointArrayDLP& GetParts() const { return m_parts; }
  // Set while the question box shows.
  bool IsBusy() const { return m_busy; }

 protected:
  // `partNameId`, `shapeNameId`: the names the question uses.
  KcCreateMultiPolyTool(KcCanvasView* view, KcShapeNodeFactory* factory, UINT partNameId, UINT shapeNameId);
  ~KcCreateMultiPolyTool() override;
  // The part's world points appended to the parts; `closed` repeats the
  // first point and draws the closing line.
  bool CloseCurrentPart(bool closed);

 private:
  // Yes, No or Cancel to the question whether to add more parts.
  int AskForMoreParts();

  UINT m_partNameId;
  UINT m_shapeNameId;
  KcWPointArrayDLP m_parts;
  bool m_busy = false;
};

class KcCreateMultiPolygonTool : public KcCreateMultiPolyTool {
 public:
  KcCreateMultiPolygonTool(KcCanvasView* view, KcShapeNodeFactory* factory);
  // The ring closed: its first point repeated, its closing line drawn.
  bool ClosePart() override;
};

class KcCreateMultiPolylineTool : public KcCreateMultiPolyTool {
 public:
  KcCreateMultiPolylineTool(KcCanvasView* view, KcShapeNodeFactory* factory);
  bool ClosePart() override;
};
