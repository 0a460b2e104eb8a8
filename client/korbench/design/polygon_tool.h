// KcCreatePolygonTool: draws a polygon or polyline point by point. Each
// click adds a snapped vertex (the first press starts the shape); the
// pointer drags a XOR edge from the last vertex. A double click, or
// Escape once at least two vertices exist, ends the part; a multi-part
// shape then starts its next part, and Escape again (or a double click on
// an empty part) ends the shape. Ending makes the factory's node with the
// parts (a part of fewer than two vertices is dropped, so closing an empty
// part adds nothing); a shape with no part makes nothing. Escape before
// any vertex cancels the tool.
#pragma once

#include <vector>

#include "client/korbench/design/creation_tools.h"

class KcCreatePolygonTool : public KcCreationTool {
 public:
  // `closed`: a polygon (else a polyline); `multiPart`: several parts.
  KcCreatePolygonTool(KcCanvasView* view, KcShapeNodeFactory* factory, bool closed, bool multiPart);

  bool CreatesOnClick() const override { return false; }
  bool OnLButtonDown(UINT flags, CPoint point) override;
  bool OnLButtonUp(UINT flags, CPoint point) override;
  bool OnLButtonDblClk(UINT flags, CPoint point) override;
  bool OnMouseMove(UINT flags, CPoint point) override;
  bool OnCancelMode() override;
  void OnKillFocus(CWnd* newFocus) override;
  void DrawRubberBand(CDC* dc) override;

  // The parts finished and the one under way (snapped screen points).
  const std::vector<std::vector<CPoint>>& GetParts() const { return m_parts; }
  const std::vector<CPoint>& GetCurrentPart() const { return m_current; }
  bool IsClosed() const { return m_closed; }

 private:
  // Closes the current part (kept when it has two vertices or more); a
  // single-part shape, or an empty part closed, ends the shape.
  void ClosePart();
  // Makes the node from the parts, then the default tool.
  void Finish();
  // Erases the edge shown and draws it to the point (none: only erases).
  void MoveEdge(const CPoint* to);

  bool m_closed;
  bool m_multiPart;
  std::vector<std::vector<CPoint>> m_parts;
  std::vector<CPoint> m_current;
  CPoint m_edgeEnd;
  bool m_edgeShown = false;
};

// The polygon tool drawing an open line, several rings, or several lines.
class KcCreatePolylineTool : public KcCreatePolygonTool {
 public:
  KcCreatePolylineTool(KcCanvasView* view, KcShapeNodeFactory* factory)
      : KcCreatePolygonTool(view, factory, false, false) {}
};

class KcCreateMultiPolygonTool : public KcCreatePolygonTool {
 public:
  KcCreateMultiPolygonTool(KcCanvasView* view, KcShapeNodeFactory* factory)
      : KcCreatePolygonTool(view, factory, true, true) {}
};

class KcCreateMultiPolylineTool : public KcCreatePolygonTool {
 public:
  KcCreateMultiPolylineTool(KcCanvasView* view, KcShapeNodeFactory* factory)
      : KcCreatePolygonTool(view, factory, false, true) {}
};
