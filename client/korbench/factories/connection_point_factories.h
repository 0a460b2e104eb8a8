// The connectors group's factories: a simple connection point (kind 23), a
// spot on a shape that links attach to, and the straight (24), right-angle
// (25) and spline (26) connectors drawn between two shapes. Each makes a
// KcConnectionPointNode of its kind, named with the factory's name.
#pragma once

#include "client/korbench/factories/shape_node_factory.h"

class KcConnectionPointFactory : public KcShapeNodeFactory {
 public:
  // The template's clone when the factory has one; else a new node of the
  // kind with the factory's name and the document.
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  // The glyph type of the node made.
  int GetConnectionKind() const { return m_kind; }
  // A connector tool attaches the new connector's ends to the shapes its
  // presses were on.
  void OnNodeCreated(KcCanvasView* view, KcShapeNode* node, KcCanvasTool* tool) override;

 protected:
  KcConnectionPointFactory(UINT resourceId, int kind) : KcShapeNodeFactory(resourceId), m_kind(kind) {}

 private:
  int m_kind;
};

class KcSimpleConnPtFactory : public KcConnectionPointFactory {
 public:
  KcSimpleConnPtFactory();
  KcShapeNodeFactory* Clone() const override { return new KcSimpleConnPtFactory(*this); }
  // A click places the point.
  KcCanvasTool* CreateTool(KcCanvasView* view) override;
};

class KcStraightConnPtFactory : public KcConnectionPointFactory {
 public:
  KcStraightConnPtFactory();
  KcShapeNodeFactory* Clone() const override { return new KcStraightConnPtFactory(*this); }
  // Drawn between two shapes with two presses.
  KcCanvasTool* CreateTool(KcCanvasView* view) override;
};

class KcRightAnglePtFactory : public KcConnectionPointFactory {
 public:
  KcRightAnglePtFactory();
  KcShapeNodeFactory* Clone() const override { return new KcRightAnglePtFactory(*this); }
  // Drawn between two shapes with two presses.
  KcCanvasTool* CreateTool(KcCanvasView* view) override;
};

class KcSplineConnPtFactory : public KcConnectionPointFactory {
 public:
  KcSplineConnPtFactory();
  KcShapeNodeFactory* Clone() const override { return new KcSplineConnPtFactory(*this); }
  // Drawn between two shapes with two presses.
  KcCanvasTool* CreateTool(KcCanvasView* view) override;
};
