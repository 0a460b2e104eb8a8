// The factories of the basic-shape palette and of the panels: each makes a
// node of its graphic kind, named with the factory's name (a clone of the
// template node when a custom palette set one). Without a template the node
// is the kind's default: a 1 by 1 inch shape (a text sized to its words, a
// line from (-0.5, 0.5) to (0.5, -0.5)) centred on the origin. The arrow factories share
// the line's kind and make lines. The rectangle and text factories also
// make nodes at a point for the factories that generate whole trees.
#pragma once

#include "client/korbench/factories/shape_node_factory.h"

class KcEllipseNode;
class KcLineNode;
class KcWPoint;
class KcPanelNode;
class KcRectangleNode;
class KcShapeNode;
class KcTextNode;

class KcBasicShapeNodeFactory : public KcGraphicNodeFactory {
 public:
  using NodeMaker = KcShapeNode* (*)();

  KcBasicShapeNodeFactory(UINT resourceId, int graphicKind, NodeMaker maker)
      : KcGraphicNodeFactory(resourceId), m_graphicKind(graphicKind), m_maker(maker) {}
  KcBasicShapeNodeFactory(const KcBasicShapeNodeFactory& other) = default;

  KcShapeNodeFactory* Clone() const override { return new KcBasicShapeNodeFactory(*this); }
  int GetGraphicKind() const override { return m_graphicKind; }
  // The template's clone, else a new node of the kind named after the
  // factory (a reference for the caller).
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  // By kind: lines are drawn end to end, polygons and polylines point by
  // point, boxes, ellipses, texts and images by their box; panels by none.
  KcCanvasTool* CreateTool(KcCanvasView* view) override;

 private:
  int m_graphicKind;
  NodeMaker m_maker;
};

// The palette's classes, each with its resource id and kind.
#define KORVANE_BASIC_SHAPE_FACTORY(Class)            \
  class Class : public KcBasicShapeNodeFactory {      \
   public:                                            \
    Class();                                          \
    KcShapeNodeFactory* Clone() const override { return new Class(*this); } \
  };
KORVANE_BASIC_SHAPE_FACTORY(KcPolylineNodeFactory)
KORVANE_BASIC_SHAPE_FACTORY(KcMultiPolylineNodeFactory)
KORVANE_BASIC_SHAPE_FACTORY(KcPolygonNodeFactory)
KORVANE_BASIC_SHAPE_FACTORY(KcMultiPolygonNodeFactory)
KORVANE_BASIC_SHAPE_FACTORY(KcRoundRectNodeFactory)
#undef KORVANE_BASIC_SHAPE_FACTORY

// The line (kind 9) and the arrows, which are lines with heads.
class KcLineNodeFactory : public KcBasicShapeNodeFactory {
 public:
  KcLineNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcLineNodeFactory(*this); }
  // A line node from the start to the end point (inches), named with the
  // factory's name (a reference for the caller).
  static KcLineNode* CreateLineNode(KcShapeNodeFactory* factory, const KcWPoint& start, const KcWPoint& end);

 protected:
  KcLineNodeFactory(UINT resourceId, NodeMaker maker);
};

class KcArrowNodeFactory : public KcLineNodeFactory {
 public:
  KcArrowNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcArrowNodeFactory(*this); }
};

class KcDoubleArrowNodeFactory : public KcLineNodeFactory {
 public:
  KcDoubleArrowNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcDoubleArrowNodeFactory(*this); }
};

class KcEllipseNodeFactory : public KcBasicShapeNodeFactory {
 public:
  KcEllipseNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcEllipseNodeFactory(*this); }
  // An ellipse of the fill colour in the box at (x, y) (inches), named with
  // the factory's name (a reference for the caller).
  static KcEllipseNode* CreateEllipseNode(KcShapeNodeFactory* factory, double x, double y, double width,
                                          double height, COLORREF color);
};

class KcImageNodeFactory : public KcBasicShapeNodeFactory {
 public:
  KcImageNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcImageNodeFactory(*this); }
  // The template's clone, else CreateImageNode of the default picture.
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  // The template's clone, else an image node at (0, 0) named with the
  // factory's name whose picture (property 5, value and default) is the
  // stock image of the name (a reference for the caller).
  KcDrawingNode* CreateImageNode(KcProjectDoc* document, KcDrawingLevel* level, const CString& imageName);
};

class KcBoundedTextNodeFactory : public KcBasicShapeNodeFactory {
 public:
  KcBoundedTextNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcBoundedTextNodeFactory(*this); }
  // A text drawn with the tool starts empty; at a zoom z other than 100 %
  // the text is made to look as at 100 %: 12/z points, margins 0.1/z
  // (left, top) and 0.05/z (right, bottom) inch.
  void OnNodeCreated(KcCanvasView* view, KcShapeNode* node, KcCanvasTool* tool) override;
  // A text drawn with the tool is typed into at once: the scene editor's
  // in-place editor opens over it in its font and colour.
  void OnNodeShown(KcCanvasView* view, KcDrawingLevel* level, KcShapeNode* node, KcCanvasTool* tool) override;
  // The font size and margins of a text shown at the zoom factor.
  static void ScaleForZoom(KcTextNode* node, double zoom);
  // A text node at the point holding the text, named with the factory's
  // name (a reference for the caller).
  static KcTextNode* CreateTextNode(KcShapeNodeFactory* factory, double x, double y, const CString& text);
};

class KcRectangleNodeFactory : public KcBasicShapeNodeFactory {
 public:
  KcRectangleNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcRectangleNodeFactory(*this); }
  // A filled rectangle of the colour centred at the point, named with the
  // factory's name (a reference for the caller).
  static KcRectangleNode* CreateRectangleNode(KcShapeNodeFactory* factory, double x, double y, double width,
                                              double height, COLORREF color);
};

// The alignment panel (kind 10), outside every palette.
class KcStdPanelNodeFactory : public KcBasicShapeNodeFactory {
 public:
  KcStdPanelNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcStdPanelNodeFactory(*this); }
  bool IsPanelFactory() const override { return true; }
  // An alignment panel (panel kind 10) at (x, y) (inches), named with the
  // factory's name (a reference for the caller).
  static KcPanelNode* CreatePanelNode(KcShapeNodeFactory* factory, double x, double y);
};
