// KcCreateConnectorTool: draws a straight (glyph type 24), right-angle (25)
// or curved (26) connector between two shapes with two presses. Before the
// first press and while drawing, the anchors of the shape under the
// pointer show as small inverted squares; each end snaps to the nearest
// anchor of its shape (a straight connector always to the centre, a
// right-angle one only to the four side middles). The first press starts
// the connector and an auto-scroll timer; the release does nothing; the
// second press inserts the factory's connection-point node with the two
// grid-snapped points, and the factory's hook then has the tool attach
// the ends (AttachEnds): the shapes' object names and anchor codes. An end
// in empty space stays free. While the pointer is outside the view the
// view scrolls a tenth of its extent every 100 ms towards it.
//
// With a connection-point factory the feedback is the real link, routed
// as it will run (straight, right-angle or spline): a preview connection
// point of the factory's glyph type creates its link from the moving end,
// a plain connection point left at the first press, and follows the
// pointer; the link is drawn inverting, so drawing it again erases it.
// With another factory the feedback is a XOR line from start to end.
#pragma once

#include <vector>

#include "client/korbench/design/creation_tools.h"
#include "client/korbench/nodes/drawing_node.h"
#include "datapak/ref_lock.h"
#include "gpk/canvas/screen_geometry.h"

class KcConnectionPointObj;
class KcGlyph;
class KcLinkObj;
class KcSimpleConnPtObj;

class KcCreateConnectorTool : public KcCreateLineTool {
 public:
  // The glyph type (24 to 26) of the connectors the factory makes.
  KcCreateConnectorTool(KcCanvasView* view, KcShapeNodeFactory* factory, int glyphType);
  static constexpr UINT_PTR kAutoScrollTimer = 27030;

  bool OnCancelMode() override;
  // The first press starts the connector, the second ends it.
  bool OnLButtonDown(UINT flags, CPoint point) override;
  // Nothing: the connector is made by two presses. True.
  bool OnLButtonUp(UINT flags, CPoint point) override;
  bool OnMouseMove(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR timerId) override;
  bool KeyScrollCanvas(UINT key, bool shift, bool control) override;
  // The routed preview link inverted with its end at the rubber
  // rectangle's end; without one, the line tool's XOR line.
  void DrawRubberBand(CDC* dc) override;

  // For the tool's own view and a connection-point node: the start and
  // end shapes' object names and anchors become the node's; the shapes
  // are let go.
  void AttachEnds(KcCanvasView* view, KcDrawingNode* node);

  // The shape node the topmost glyph under the point draws, unless it is a
  // connection point; its glyph out when asked (held by the canvas). Null
  // for none.
  KcDrawingNode* ShapeNodeAt(const CPoint& point, KcGlyph** glyph);
  // The anchor code nearest the point among the shown attach points,
  // moving the point onto it; the centre (4), point unmoved, for a
  // straight connector or when none is shown.
  int NearestAttachPoint(int glyphType, CPoint& point) const;
  // Inverts the squares of the attach points (on the view when no device
  // context is given).
  void DrawAttachPoints(CDC* dc);
  // Erases the squares and forgets the points.
  void ClearAttachPoints();
  // The pointer's position handed to OnMouseMove.
  void ReplayMouseMove();

  int GetGlyphType() const { return m_glyphType; }
  const std::vector<KcSPoint>& GetAttachPoints() const { return m_attachPoints; }
  KcDrawingNode* GetHoveredNode() const { return m_hovered.Get(); }
  int GetStartAnchor() const { return m_startAnchor; }
  bool IsAutoScrolling() const { return m_timer != 0; }
  // The preview link (null unless the factory makes connection points).
  KcLinkObj* GetPreviewLink() const { return m_previewLink; }

 protected:
  ~KcCreateConnectorTool() override;

 private:
  // The hovered node becomes `node` (and its glyph's anchors are shown).
  void SetHoveredNode(KcDrawingNode* node, KcGlyph* glyph);
  void KillTimer();
  // The moving end, and for a connection-point factory the preview point
  // with its link from the moving end.
  void CreatePreview(KcShapeNodeFactory* factory);
  // The moving end and the preview point at a window point.
  void PlacePreviewStart(const CPoint& point);

  int m_glyphType;
  std::vector<KcSPoint> m_attachPoints;
  // One reference each.
  TRefLock<KcDrawingNode> m_hovered;
  TRefLock<KcDrawingNode> m_startNode;
  TRefLock<KcDrawingNode> m_endNode;
  int m_startAnchor = -1;
  int m_endAnchor = -1;
  UINT_PTR m_timer = 0;
  // One reference each; the link is disconnected before it goes.
  KcSimpleConnPtObj* m_movingEnd = nullptr;
  KcConnectionPointObj* m_previewPoint = nullptr;
  KcLinkObj* m_previewLink = nullptr;
};
