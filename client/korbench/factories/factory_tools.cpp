// The creation tools of the palette factories (design/creation_tools.h):
// the basic shapes by their kind (a box, an ellipse, a rounded box, a text
// or an image dragged or, for texts and images, clicked; lines; polygons);
// controls and 3D controls, data symbols, graph-wizard graphs (the column
// and bar charts) and the legend are placed by dragging a box; a marker by
// a click. The axis factories make none (axes come with their graph). A
// simple connection point is placed by a click, a connector drawn between
// two shapes by the connector tool, which then attaches its ends.
#include "client/korbench/design/connector_tool.h"
#include "client/korbench/design/creation_tools.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/bounded_text_obj.h"
#include "client/korbench/design/polygon_tool.h"
#include "client/korbench/factories/connection_point_factories.h"
#include "client/korbench/factories/control_node_factories.h"
#include "client/korbench/factories/data_symbol_factories.h"
#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/nodes/shape_node.h"

void KcShapeNodeFactory::OnNodeShown(KcCanvasView*, KcDrawingLevel*, KcShapeNode* node, KcCanvasTool*) {
  if (node != nullptr) OnNodeInserted(node->GetDocument(), node);
}

KcCanvasTool* KcBasicShapeNodeFactory::CreateTool(KcCanvasView* view) {
  switch (m_graphicKind) {
    case 9:
      return new KcCreateLineTool(view, this);
    case 4:
      return new KcCreatePolygonTool(view, this);
    case 5:
      return new KcCreatePolylineTool(view, this);
    case 13:
      return new KcCreateMultiPolygonTool(view, this);
    case 14:
      return new KcCreateMultiPolylineTool(view, this);
    case 1:
      return new KcCreateBoundedTextTool(view, this);
    case 2:
      return new KcCreateEllipseTool(view, this);
    case 3:
      return new KcCreateImageTool(view, this);
    case 6:
      return new KcCreateRectangleTool(view, this);
    case 7:
      return new KcCreateRoundRectTool(view, this);
    default:
      return nullptr;
  }
}

KcCanvasTool* KcControlNodeFactory::CreateTool(KcCanvasView* view) { return new KcCreateRectangleTool(view, this); }

KcCanvasTool* KcDiscreteSymbolFactory::CreateTool(KcCanvasView* view) {
  return new KcCreateRectangleTool(view, this);
}

KcCanvasTool* KcMarkerNodeFactory::CreateTool(KcCanvasView* view) { return new KcCreateMarkerTool(view, this); }

KcCanvasTool* KcGraphFactory::CreateTool(KcCanvasView* view) { return new KcCreateRectangleTool(view, this); }

KcCanvasTool* KcLegendFactory::CreateTool(KcCanvasView* view) { return new KcCreateRectangleTool(view, this); }

KcCanvasTool* KcSimpleConnPtFactory::CreateTool(KcCanvasView* view) {
  return new KcCreateSimpleConnectionTool(view, this);
}
KcCanvasTool* KcStraightConnPtFactory::CreateTool(KcCanvasView* view) {
  return new KcCreateConnectorTool(view, this, GetConnectionKind());
}
KcCanvasTool* KcRightAnglePtFactory::CreateTool(KcCanvasView* view) {
  return new KcCreateConnectorTool(view, this, GetConnectionKind());
}
KcCanvasTool* KcSplineConnPtFactory::CreateTool(KcCanvasView* view) {
  return new KcCreateConnectorTool(view, this, GetConnectionKind());
}

void KcConnectionPointFactory::OnNodeCreated(KcCanvasView* view, KcShapeNode* node, KcCanvasTool* tool) {
  if (auto* connector = dynamic_cast<KcCreateConnectorTool*>(tool)) connector->AttachEnds(view, node);
}

void KcBoundedTextNodeFactory::ScaleForZoom(KcTextNode* node, double zoom) {
  if (node == nullptr || zoom <= 0 || zoom == 1.0) return;
  node->SetFontSize(12.0 / zoom);
  node->SetMargins(0.1 / zoom, 0.05 / zoom, 0.1 / zoom, 0.05 / zoom);
}

void KcBoundedTextNodeFactory::OnNodeCreated(KcCanvasView* view, KcShapeNode* node, KcCanvasTool* tool) {
  auto* text = dynamic_cast<KcTextNode*>(node);
  if (view == nullptr || text == nullptr) return;
  // The in-place editor starts empty.
  if (tool != nullptr) text->SetTextValue(CString());
  const double elevation = view->GetCurrentElevation();
  if (elevation > 0) ScaleForZoom(text, 100.0 / elevation);
}

void KcBoundedTextNodeFactory::OnNodeShown(KcCanvasView* view, KcDrawingLevel* level, KcShapeNode* node,
                                           KcCanvasTool* tool) {
  KcBasicShapeNodeFactory::OnNodeShown(view, level, node, tool);
  auto* design = dynamic_cast<KcDesignView*>(view);
  auto* text = dynamic_cast<KcTextNode*>(node);
  if (tool == nullptr || design == nullptr || text == nullptr || design->GetCanvas() == nullptr) return;
  auto* bounded = dynamic_cast<KcBoundedTextObj*>(design->FindNodeGlyph(text));
  if (bounded == nullptr) return;
  KcSBox screen;
  design->GetCanvas()->Convert(bounded->get_bbox(), screen);
  CRect box(screen.left(), screen.top(), screen.right(), screen.bottom());
  box.NormalizeRect();
  KcCanvasFont* font = bounded->GetCreateFont();
  design->BeginInPlaceEdit(text, box, font, bounded->GetFontColor());
  if (font != nullptr) font->Release();
}
