#include "client/korbench/factories/shape_palette_factories.h"

#include "axl/functions/string_functions.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/shapes/multi_poly_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "gpk/objects/picture_obj.h"
#include "resources/korbenchres/resource.h"

namespace {

template <class Node>
KcShapeNode* MakeShape() {
  return new Node;
}

KcShapeNode* MakePanel() { return new KcPanelNode(10); }

}  // namespace

KcDrawingNode* KcBasicShapeNodeFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  KcShapeNode* node = m_maker();
  if (!GetName().IsEmpty()) node->SetName(GetName());
  return node;
}

KcLineNodeFactory::KcLineNodeFactory() : KcBasicShapeNodeFactory(IDS_LINE_NODE_NAME, 9, MakeShape<KcLineNode>) {}
KcArrowNodeFactory::KcArrowNodeFactory()
    : KcBasicShapeNodeFactory(IDS_ARROW_NODE_NAME, 9, MakeShape<KcLineNode>) {}
KcDoubleArrowNodeFactory::KcDoubleArrowNodeFactory()
    : KcBasicShapeNodeFactory(IDS_DOUBLE_ARROW_NODE_NAME, 9, MakeShape<KcLineNode>) {}
KcPolylineNodeFactory::KcPolylineNodeFactory()
    : KcBasicShapeNodeFactory(IDS_POLYLINE_NODE_NAME, 5, MakeShape<KcPolylineNode>) {}
KcMultiPolylineNodeFactory::KcMultiPolylineNodeFactory()
    : KcBasicShapeNodeFactory(IDS_MULTI_POLYLINE_NODE_NAME, 14, MakeShape<KcMultiPolylineNode>) {}
KcPolygonNodeFactory::KcPolygonNodeFactory()
    : KcBasicShapeNodeFactory(IDS_POLYGON_NODE_NAME, 4, MakeShape<KcPolygonNode>) {}
KcMultiPolygonNodeFactory::KcMultiPolygonNodeFactory()
    : KcBasicShapeNodeFactory(IDS_MULTI_POLYGON_NODE_NAME, 13, MakeShape<KcMultiPolygonNode>) {}
KcRoundRectNodeFactory::KcRoundRectNodeFactory()
    : KcBasicShapeNodeFactory(IDS_ROUND_RECT_NODE_NAME, 7, MakeShape<KcRoundRectNode>) {}
KcEllipseNodeFactory::KcEllipseNodeFactory()
    : KcBasicShapeNodeFactory(IDS_ELLIPSE_NODE_NAME, 2, MakeShape<KcEllipseNode>) {}
KcImageNodeFactory::KcImageNodeFactory()
    : KcBasicShapeNodeFactory(IDS_IMAGE_NODE_NAME, 3, MakeShape<KcImageNode>) {}
KcDrawingNode* KcImageNodeFactory::CreateImageNode(KcProjectDoc* document, KcDrawingLevel* level,
                                                   const CString& imageName) {
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  auto* node = new KcImageNode;
  if (!GetName().IsEmpty()) node->SetName(GetName());
  node->SetLocation(KcDimension(0.0), KcDimension(0.0));
  KcProperty* picture = node->SetStringFormula(node->FindPropertyInfo(KcPictureObj::PathDispId),
                                               new KcSftnStockImage(new KcSftnConstant(imageName)));
  if (picture != nullptr && picture->GetValue() != nullptr) picture->SetDefaultValue(picture->GetValue()->Clone());
  return node;
}

KcBoundedTextNodeFactory::KcBoundedTextNodeFactory()
    : KcBasicShapeNodeFactory(IDS_TEXT_NODE_NAME, 1, MakeShape<KcTextNode>) {}
KcRectangleNodeFactory::KcRectangleNodeFactory()
    : KcBasicShapeNodeFactory(IDS_RECTANGLE_NODE_NAME, 6, MakeShape<KcRectangleNode>) {}
KcStdPanelNodeFactory::KcStdPanelNodeFactory() : KcBasicShapeNodeFactory(IDS_PANEL_NODE_NAME, 10, MakePanel) {}

KcTextNode* KcBoundedTextNodeFactory::CreateTextNode(KcShapeNodeFactory* factory, double x, double y,
                                                     const CString& text) {
  auto* node = new KcTextNode;
  if (factory != nullptr && !factory->GetName().IsEmpty()) node->SetName(factory->GetName());
  node->SetLocation(KcDimension(x), KcDimension(y));
  if (!text.IsEmpty()) node->SetTextValue(text);
  return node;
}

KcRectangleNode* KcRectangleNodeFactory::CreateRectangleNode(KcShapeNodeFactory* factory, double x, double y,
                                                             double width, double height, COLORREF color) {
  auto* node = new KcRectangleNode;
  if (factory != nullptr && !factory->GetName().IsEmpty()) node->SetName(factory->GetName());
  node->SetLocation(KcDimension(x), KcDimension(y));
  node->SetWidth(KcDimension(width));
  node->SetHeight(KcDimension(height));
  node->SetBrushFlag(true);
  node->SetBrushColor(color);
  return node;
}
