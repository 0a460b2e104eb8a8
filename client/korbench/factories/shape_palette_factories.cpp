/*
 * Builds the default nodes that the basic-shape palette inserts. Each factory passes its base
 * class a resource id, a graphic kind number and a plain function that makes a bare node;
 * CreateNode calls that function and then adds the name, so the functions hold no state and know
 * no factory. A template node, when set, bypasses all of this and goes to the base class. The
 * image factory takes its own route, because its node needs a picture formula. The static Create
 * functions build nodes from explicit arguments, and several of them also serve the makers here.
 */
#include "client/korbench/factories/shape_palette_factories.h"

#include <memory>

#include "axl/functions/string_functions.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/shapes/multi_poly_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/objects/picture_obj.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/viewer.h"

namespace {
namespace shape_palette_factories {

// Light grey. All three channels are equal, so the blue-green-red order of a COLORREF makes no
// difference.
constexpr COLORREF kDefaultFill = 0xC0C0C0;

// The outline of the default polygon and polyline, scaled to a 1 inch box.
const KcWPoint kPolygonOutline[] = {{1, 7},   {14, 10}, {11, 1},  {32, 0},  {31, 11},
                                        {22, 8},  {26, 16}, {15, 23}, {16, 15}, {0, 15}};

// The rings of the default multi-polygon (each closed on its first point).
const KcWPoint kMultiPolygonRing1[] = {{-0.5284, 0.4949}, {-0.4713, -0.05120}, {-0.04284, 0.08533},
                                           {-0.5284, 0.4949}};
const KcWPoint kMultiPolygonRing2[] = {{0.2142, 0.4949},  {0.04284, 0.2219}, {0.2142, 0.01707},
                                           {0.4142, 0.01707}, {0.5284, 0.2560},  {0.2142, 0.4949}};
const KcWPoint kMultiPolygonRing3[] = {{0.2428, 0.3584}, {0.3856, 0.2901}, {0.4142, 0.1195},
                                           {0.2999, 0.05120}, {0.1285, 0.1195}, {0.1285, 0.2219},
                                           {0.1285, 0.3243}, {0.2428, 0.3584}};
const KcWPoint kMultiPolygonRing4[] = {{-0.2999, -0.05120}, {0.3285, -0.05120}, {0.4999, -0.2219},
                                           {0.1285, -0.4949},   {-0.2428, -0.4949}, {-0.4142, -0.2560},
                                           {-0.2999, -0.05120}};
const KcWPoint kMultiPolygonRing5[] = {
    {-0.1571, -0.1195}, {-0.271, -0.3584},  {-0.186, -0.3584},  {0.04284, -0.3584}, {0.1285, -0.3584},
    {0.2714, -0.2560},  {0.2714, -0.1536},  {0.2142, -0.08533}, {0.1285, -0.08533}, {0.01428, -0.08533},
    {-0.07141, -0.08533}, {-0.1285, -0.1195}, {-0.1571, -0.1195}};

// Points 1 to 4 of kPolygonOutline, counted from 0; the next constant holds points 5 to 9. The two
// parts together are the default polyline with the stretch from (31, 11) to (22, 8) left out.
const KcWPoint kMultiPolylinePart1[] = {{14, 10}, {11, 1}, {32, 0}, {31, 11}};
const KcWPoint kMultiPolylinePart2[] = {{22, 8}, {26, 16}, {15, 23}, {16, 15}, {0, 15}};

// Copies the points from index first on into a new array that the caller must free. N comes from
// the array's type, so a changed table needs no count to be updated. With the 10 point outline and
// first = 1 the result has 9 elements, element 0 being (14, 10). first must not exceed N, since
// the unsigned subtraction would wrap.
template <size_t N>
KcWPointArray* NewPointArray(const KcWPoint (&points)[N], size_t first = 0) {
  auto* array = new KcWPointArray(static_cast<unsigned>(N - first));
  for (size_t i = first; i < N; ++i) array->SetAt(static_cast<INT_PTR>(i - first), points[i]);
  return array;
}

// Every default shape starts at the origin, so that an insertion centred
// on the view lands it in the middle.
template <class Node>
void SetUnitBox(Node* node) {
  node->SetWidth(KcDimension(1.0));
  node->SetHeight(KcDimension(1.0));
  node->SetLocation(KcDimension(0.0), KcDimension(0.0));
}

// The factory argument is null because a maker does not know its factory; CreateNode sets the name
// afterwards.
KcShapeNode* MakeRectangle() {
  return KcRectangleNodeFactory::CreateRectangleNode(nullptr, 0.0, 0.0, 1.0, 1.0, kDefaultFill);
}

KcShapeNode* MakeEllipse() { return KcEllipseNodeFactory::CreateEllipseNode(nullptr, 0.0, 0.0, 1.0, 1.0, kDefaultFill); }

KcShapeNode* MakeRoundRect() {
  auto* node = new KcRoundRectNode;
  SetUnitBox(node);
  node->SetRadius(KcDimension(0.1));
  node->SetBrushFlag(true);
  node->SetBrushColor(kDefaultFill);
  return node;
}

KcShapeNode* MakeText() {
  auto* node = new KcTextNode;
  node->SetLocation(KcDimension(0.0), KcDimension(0.0));
  // Both fit flags are on, so the text gets no width or height here, unlike the box shapes.
  node->SetFitWidth(true);
  node->SetFitHeight(true);
  node->SetFontSize(12.0);
  node->SetBorderFillFlag(false);
  node->SetBorderFillColor(0xFFFFFF);
  node->SetBorderPenStyle(5);
  return node;
}

// Shared by the line and both arrows, so they differ only in their arrowheads. It returns the line
// type rather than KcShapeNode because the arrow makers still have to call SetArrowheads.
KcLineNode* NewDefaultLine() {
  return KcLineNodeFactory::CreateLineNode(nullptr, KcWPoint(-0.5, 0.5), KcWPoint(0.5, -0.5));
}

KcShapeNode* MakeLine() { return NewDefaultLine(); }

KcShapeNode* MakeArrow() {
  KcLineNode* node = NewDefaultLine();
  node->SetArrowheads(false, true);
  return node;
}

KcShapeNode* MakeDoubleArrow() {
  KcLineNode* node = NewDefaultLine();
  node->SetArrowheads(true, true);
  return node;
}

template <class Node, size_t N>
KcShapeNode* MakeVertexShape(const KcWPoint (&outline)[N], size_t first) {
  auto* node = new Node;
  std::unique_ptr<KcWPointArray> points(NewPointArray(outline, first));
  // The vertices go in before the box, as the raw outline spans 32 by 23 units and it is the box
  // that brings the shape to 1 by 1. The temporary array is freed on return.
  node->SetVertices(*points);
  SetUnitBox(node);
  return node;
}

KcShapeNode* MakePolygon() { return MakeVertexShape<KcPolygonNode>(kPolygonOutline, 0); }
// The polyline is the polygon's outline less its first point.
KcShapeNode* MakePolyline() { return MakeVertexShape<KcPolylineNode>(kPolygonOutline, 1); }

// Unlike the polygon's outline, these rings are already drawn around the origin at nearly the
// final size: x runs from -0.5284 to 0.5284 and y from -0.4949 to 0.4949.
KcShapeNode* MakeMultiPolygon() {
  auto* node = new KcMultiPolygonNode;
  KcWPointArrayDLP rings;
  rings.AddTail(NewPointArray(kMultiPolygonRing1));
  rings.AddTail(NewPointArray(kMultiPolygonRing2));
  rings.AddTail(NewPointArray(kMultiPolygonRing3));
  rings.AddTail(NewPointArray(kMultiPolygonRing4));
  rings.AddTail(NewPointArray(kMultiPolygonRing5));
  node->SetPointSets(rings);
  // The list holds pointers to the arrays allocated above, and this function still owns them after
  // SetPointSets, so they are deleted here.
  rings.DeleteAll();
  node->SetLocation(KcDimension(0.0), KcDimension(0.0));
  node->SetSize(KcDimension(1.0), KcDimension(1.0));
  node->SetBrushColor(kDefaultFill);
  return node;
}

KcShapeNode* MakeMultiPolyline() {
  auto* node = new KcMultiPolylineNode;
  KcWPointArrayDLP parts;
  parts.AddTail(NewPointArray(kMultiPolylinePart1));
  parts.AddTail(NewPointArray(kMultiPolylinePart2));
  node->SetPointSets(parts);
  parts.DeleteAll();
  SetUnitBox(node);
  return node;
}

KcShapeNode* MakeImage() { return new KcImageNode; }

KcShapeNode* MakePanel() { return KcStdPanelNodeFactory::CreatePanelNode(nullptr, 0.0, 0.0); }

}  // namespace shape_palette_factories
}  // namespace

using namespace shape_palette_factories;

// Only the template path uses document and level; a node made by m_maker gets neither. That path
// also returns before the naming below, so none of it is applied to a clone here.
KcDrawingNode* KcBasicShapeNodeFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  KcShapeNode* node = m_maker();
  if (!GetName().IsEmpty()) node->SetName(GetName());
  // An arrow is a line that names its own factory, so that a palette finds
  // that factory again for it.
  node->SetDefaultNameId(GetResourceId(), false);
  // A new text says what it is until the designer types its own.
  if (auto* text = dynamic_cast<KcTextNode*>(node); text != nullptr && !GetName().IsEmpty())
    text->SetTextValue(GetName());
  return node;
}

// Overridden because a default image needs a picture: the name of the stock image is read from the
// string table and handed to CreateImageNode, which also does the template check.
KcDrawingNode* KcImageNodeFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  CString portrait;
  portrait.LoadString(IDS_DEFAULT_IMAGE_NAME);
  return CreateImageNode(document, level, portrait);
}

// The arrows reuse kind 9 through the protected constructor below, so code that asks
// GetGraphicKind cannot tell them from a line; the resource id and the maker are what differ.
KcLineNodeFactory::KcLineNodeFactory() : KcBasicShapeNodeFactory(IDS_LINE_NODE_NAME, 9, MakeLine) {}
KcLineNodeFactory::KcLineNodeFactory(UINT resourceId, NodeMaker maker)
    : KcBasicShapeNodeFactory(resourceId, 9, maker) {}
KcArrowNodeFactory::KcArrowNodeFactory() : KcLineNodeFactory(IDS_ARROW_NODE_NAME, MakeArrow) {}
KcDoubleArrowNodeFactory::KcDoubleArrowNodeFactory() : KcLineNodeFactory(IDS_DOUBLE_ARROW_NODE_NAME, MakeDoubleArrow) {}
KcPolylineNodeFactory::KcPolylineNodeFactory()
    : KcBasicShapeNodeFactory(IDS_POLYLINE_NODE_NAME, 5, MakePolyline) {}
KcMultiPolylineNodeFactory::KcMultiPolylineNodeFactory()
    : KcBasicShapeNodeFactory(IDS_MULTI_POLYLINE_NODE_NAME, 14, MakeMultiPolyline) {}
KcPolygonNodeFactory::KcPolygonNodeFactory()
    : KcBasicShapeNodeFactory(IDS_POLYGON_NODE_NAME, 4, MakePolygon) {}
KcMultiPolygonNodeFactory::KcMultiPolygonNodeFactory()
    : KcBasicShapeNodeFactory(IDS_MULTI_POLYGON_NODE_NAME, 13, MakeMultiPolygon) {}
KcRoundRectNodeFactory::KcRoundRectNodeFactory()
    : KcBasicShapeNodeFactory(IDS_ROUND_RECT_NODE_NAME, 7, MakeRoundRect) {}
KcEllipseNodeFactory::KcEllipseNodeFactory()
    : KcBasicShapeNodeFactory(IDS_ELLIPSE_NODE_NAME, 2, MakeEllipse) {}
KcImageNodeFactory::KcImageNodeFactory()
    : KcBasicShapeNodeFactory(IDS_IMAGE_NODE_NAME, 3, MakeImage) {}
KcDrawingNode* KcImageNodeFactory::CreateImageNode(KcProjectDoc* document, KcDrawingLevel* level,
                                                   const CString& imageName) {
  // With a template set, imageName has no effect.
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  auto* node = new KcImageNode;
  if (!GetName().IsEmpty()) node->SetName(GetName());
  node->SetLocation(KcDimension(0.0), KcDimension(0.0));
  // The picture is stored as a formula, a stock image lookup over a constant name, rather than as
  // image data.
  KcProperty* picture = node->SetStringFormula(node->FindPropertyInfo(KcPictureObj::PathDispId),
                                               new KcSftnStockImage(new KcSftnConstant(imageName)));
  // The default becomes a copy of the value just set, so the initial picture counts as the default
  // one. It is cloned to keep value and default separate objects, and skipped when no property or
  // value came back.
  if (picture != nullptr && picture->GetValue() != nullptr) picture->SetDefaultValue(picture->GetValue()->Clone());
  return node;
}

KcBoundedTextNodeFactory::KcBoundedTextNodeFactory()
    : KcBasicShapeNodeFactory(IDS_TEXT_NODE_NAME, 1, MakeText) {}
KcRectangleNodeFactory::KcRectangleNodeFactory()
    : KcBasicShapeNodeFactory(IDS_RECTANGLE_NODE_NAME, 6, MakeRectangle) {}
KcStdPanelNodeFactory::KcStdPanelNodeFactory() : KcBasicShapeNodeFactory(IDS_PANEL_NODE_NAME, 10, MakePanel) {}

// A plainer node than MakeText gives: no fit flags, font size or border settings are applied. A
// null factory and an empty text are both accepted and leave the name or the text unset.
KcTextNode* KcBoundedTextNodeFactory::CreateTextNode(KcShapeNodeFactory* factory, double x, double y,
                                                     const CString& text) {
  auto* node = new KcTextNode;
  if (factory != nullptr && !factory->GetName().IsEmpty()) node->SetName(factory->GetName());
  node->SetLocation(KcDimension(x), KcDimension(y));
  if (!text.IsEmpty()) node->SetTextValue(text);
  return node;
}

KcLineNode* KcLineNodeFactory::CreateLineNode(KcShapeNodeFactory* factory, const KcWPoint& start,
                                              const KcWPoint& end) {
  auto* node = new KcLineNode;
  if (factory != nullptr && !factory->GetName().IsEmpty()) node->SetName(factory->GetName());
  node->SetStartPoint(start);
  node->SetEndPoint(end);
  return node;
}

KcEllipseNode* KcEllipseNodeFactory::CreateEllipseNode(KcShapeNodeFactory* factory, double x, double y, double width,
                                                       double height, COLORREF color) {
  auto* node = new KcEllipseNode;
  if (factory != nullptr && !factory->GetName().IsEmpty()) node->SetName(factory->GetName());
  node->SetLocation(KcDimension(x), KcDimension(y));
  node->SetWidth(KcDimension(width));
  node->SetHeight(KcDimension(height));
  node->SetBrushColor(color);
  return node;
}

KcPanelNode* KcStdPanelNodeFactory::CreatePanelNode(KcShapeNodeFactory* factory, double x, double y) {
  // The same 10 that the constructor passes as graphic kind, given here to the node as its panel
  // kind.
  auto* node = new KcPanelNode(10);
  if (factory != nullptr && !factory->GetName().IsEmpty()) node->SetName(factory->GetName());
  node->SetLocation(KcDimension(x), KcDimension(y));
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
