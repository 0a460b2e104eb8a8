// The creation tools of the palette factories (design/creation_tools.h):
// controls and 3D controls, data symbols, graph-wizard graphs (the column
// and bar charts) and the legend are placed by dragging a box; a marker by
// a click. The axis factories make none (axes come with their graph). A
// simple connection point is placed by a click, a connector drawn between
// two shapes by the connector tool, which then attaches its ends.
#include "client/korbench/design/connector_tool.h"
#include "client/korbench/design/creation_tools.h"
#include "client/korbench/factories/connection_point_factories.h"
#include "client/korbench/factories/control_node_factories.h"
#include "client/korbench/factories/data_symbol_factories.h"
#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/nodes/shape_node.h"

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
