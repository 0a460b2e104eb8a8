// The design-view placeholder picture of nodes without a glyph of their
// own (locator graphs, and the connectors, data sets and data forms).
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "gpk/canvas/world_geometry.h"

namespace {

constexpr DWORD kTextNodeClass = 40;
constexpr LONG kTextId = 3;

// The caption: the text centred in its box, without border or fill, in a
// 12-point font (the text node's own numbering).
void SetCaption(KcShapeNode* text, const CString& caption, const KcWPoint& point, double width, double height) {
  text->SetTextProperty(kTextId, caption);
  text->SetLocation(KcDimension(point.x), KcDimension(point.y));
  text->SetWidth(KcDimension(width));
  text->SetHeight(KcDimension(height));
  text->SetNumberProperty(5, 4);
  text->SetNumberProperty(10, 0);
  text->SetNumberProperty(11, 0);
  KcDispIDArray fill;
  fill.Add(2);
  fill.Add(20);
  fill.Add(102);
  text->SetNumberPropertyByPath(fill, 4);
  KcDispIDArray border;
  border.Add(2);
  border.Add(21);
  border.Add(104);
  text->SetBooleanPropertyByPath(border, false);
  text->SetSubPropertyNumber(0, 5, 12);
}

}  // namespace

// Works on temporary nodes that are compiled into the caller's statement list and then released,
// so this node and its scene stay unchanged.
bool KcShapeNode::CompilePlaceholder(KcAxlStmtDLP* statements, const CString& image, const KcWPoint& point,
                                     bool caption, double width, double height) {
  const CString name = GetObjectName();
  KcDrawingNode* made = caption ? KcDrawingNodeClass(kTextNodeClass).CreateNode() : nullptr;
  auto* text = dynamic_cast<KcShapeNode*>(made);
  // A created node that is no shape is released here, as nothing below refers to it again; the
  // picture then stands alone.
  if (made != nullptr && text == nullptr) made->Release();
  auto* picture = new KcImageNode;
  // For the object name "Locator1" a lone picture is called "Locator1". With a text it is
  // "Locator1_Image" beside "Locator1_Text", and the composite takes "Locator1", so the outermost
  // object has the node's name either way.
  picture->SetName(text != nullptr ? name + "_Image" : name);
  picture->SetLocation(KcDimension(point.x), KcDimension(point.y));
  picture->SetImageSource(image);
  KcCompileSceneContext context(0, 0, statements);
  if (text == nullptr) {
    const bool compiled = picture->Compile(&context);
    picture->Release();
    return compiled;
  }
  text->SetName(name + "_Text");
  // The caption shows GetName, while the object names are built from GetObjectName.
  SetCaption(text, GetName(), point, width, height);
  auto* composite = new KcCompositeNode;
  composite->SetName(name);
  // If either child is refused, grouped is false and nothing is compiled, yet the releases below
  // still run, so the references taken by creation are given back on every path.
  const bool grouped = composite->AddChild(picture) && composite->AddChild(text);
  picture->Release();
  text->Release();
  composite->SetBooleanProperty(2, true);
  composite->SetBooleanProperty(4, true);
  composite->SetBooleanProperty(3, false);
  const bool compiled = grouped && composite->Compile(&context);
  composite->Release();
  return compiled;
}
