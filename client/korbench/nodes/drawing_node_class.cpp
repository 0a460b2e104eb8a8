/*
 * Turns class numbers into node objects, and writes and reads nodes behind a small class record
 * that tells the reader what to build. One table, shared by the functions here, maps each number
 * to a name and a creator; registration swaps a creator in place, and later lookups see the
 * change. Writing asks the node for its number, then lets it serialize itself. Reading goes the
 * same way back: record, lookup, construction, the node's own record, and last the exchange of an
 * obsolete node for its replacement.
 */
#include "client/korbench/nodes/drawing_node_class.h"

#include <map>

#include "axl/functions/owned_list.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/shapes/font_node_old.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/layout_nodes.h"
#include "client/korbench/nodes/link_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/shapes/multi_poly_nodes.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/chart_node.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "client/korbench/nodes/groups/crosstab_nodes.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/scene/scene_format_error.h"
#include "client/korbench/nodes/shapes/text_node.h"

namespace {

// The name is a bare pointer that is not copied or freed here, so it has to outlive the table;
// string literals do. A null creator marks a number that has a name but cannot be built.
struct NodeClassEntry {
  const char* name;
  KcNodeClassCreator create;
};

// Gives each class a plain function whose address fits the table. The class needs a default
// constructor, as its fields are filled later by Serialize.
template <class Node>
KcDrawingNode* CreateNodeOf() {
  return new Node;
}

// Every number with a class: its name, and how to build it once the class
// exists. Number 42 (an older connection point) reads as a crosstab cell;
// 48 (wormhole settings) stands only inside its wormhole's record and
// builds nothing after a class record.
std::map<DWORD, NodeClassEntry>& NodeClassTable() {
  // Built on the first call, so a registration made during static initialization elsewhere still
  // finds it filled. Two entries under one number would leave just one of them, without an error.
  static std::map<DWORD, NodeClassEntry> table = {
      {0, {"composite", &CreateNodeOf<KcCompositeNode>}},
      {1, {"oldBoundedText", &CreateNodeOf<KcBoundedTextNodeOld>}},
      {2, {"panel", &CreateNodeOf<KcPanelNode>}},
      {3, {"optionGroup", &CreateNodeOf<KcOptionGroupNode>}},
      {4, {"tableCell", &CreateNodeOf<KcTableCellNode>}},
      {5, {"tableRow", &CreateNodeOf<KcTableRowNode>}},
      {6, {"table", &CreateNodeOf<KcTableNode>}},
      {7, {"crosstabCell", &CreateNodeOf<KcCrosstabCellNode>}},
      {8, {"crosstabRow", &CreateNodeOf<KcCrosstabRowNode>}},
      {9, {"crosstab", &CreateNodeOf<KcCrosstabNode>}},
      {16, {"shapeLink", &CreateNodeOf<KcShapeLink>}},
      {17, {"connectionPointLink", &CreateNodeOf<KcConnPtLink>}},
      {30, {"multiPolygon", &CreateNodeOf<KcMultiPolygonNode>}},
      {31, {"multiPolyline", &CreateNodeOf<KcMultiPolylineNode>}},
      {32, {"ellipse", &CreateNodeOf<KcEllipseNode>}},
      {33, {"image", &CreateNodeOf<KcImageNode>}},
      {34, {"line", &CreateNodeOf<KcLineNode>}},
      {35, {"polygon", &CreateNodeOf<KcPolygonNode>}},
      {36, {"polyline", &CreateNodeOf<KcPolylineNode>}},
      {37, {"rectangle", &CreateNodeOf<KcRectangleNode>}},
      {38, {"roundRectangle", &CreateNodeOf<KcRoundRectNode>}},
      {39, {"oldFont", &CreateNodeOf<KcFontNodeOld>}},
      {40, {"text", &CreateNodeOf<KcTextNode>}},
      {41, {"dataSymbol", &CreateNodeOf<KcDataSymbolNode>}},
      {42, {"oldConnectionPoint", &CreateNodeOf<KcCrosstabCellNode>}},
      {43, {"connectionPoint", &CreateNodeOf<KcConnectionPointNode>}},
      {44, {"chartSeries", &CreateNodeOf<KcChartSeriesNode>}},
      {45, {"chartPoint", &CreateNodeOf<KcChartPointNode>}},
      {48, {"wormholeSettings", nullptr}},
      {49, {"queryLink", &CreateNodeOf<KcQueryLinkNode>}},
      {50, {"locator", &CreateNodeOf<KcLocatorNode>}},
      {51, {"info", &CreateNodeOf<KcInfoNode>}},
      {52, {"alignmentPanel", &CreateNodeOf<KcAlignNode>}},
      {64, {"wormhole", &CreateNodeOf<KcWormholeNode>}},
      {65, {"control", &CreateNodeOf<KcControlNode>}},
      {1000, {"rectangularGraph", &CreateNodeOf<KcRectangleGraphNode>}},
      {1001, {"!!! Unknown locator type!!!", &CreateNodeOf<KcLocatorGraphNode>}},
      {1002, {"chart", &CreateNodeOf<KcChartNode>}},
      {1100, {"cartesianAxis", &CreateNodeOf<KcCartesianAxisNode>}},
      {1101, {"chartAxis", &CreateNodeOf<KcChartAxisNode>}},
      {1200, {"dataSet", &CreateNodeOf<KcDataSetNode>}},
      {1201, {"dataForm", &CreateNodeOf<KcDataFormNode>}},
  };
  return table;
}

constexpr WORD kClassRecordVersion = 0x0100;
constexpr DWORD kWormholeSettingsClass = 48;

}  // namespace

// Replaces the creator of a listed number and cannot add one: 37 is accepted, while 47, which has
// no entry, returns false. Passing null makes the number unbuildable.
bool RegisterNodeClass(DWORD number, KcNodeClassCreator create) {
  auto entry = NodeClassTable().find(number);
  if (entry == NodeClassTable().end() || number == kWormholeSettingsClass) return false;
  entry->second.create = create;
  return true;
}

// Null covers three cases: an unlisted number, an entry without a creator, and 48. The caller has
// to test for it.
KcDrawingNode* KcDrawingNodeClass::CreateNode() const {
  const auto entry = NodeClassTable().find(m_number);
  if (entry == NodeClassTable().end() || entry->second.create == nullptr || m_number == kWormholeSettingsClass)
    return nullptr;
  return entry->second.create();
}

// Answers for numbers that cannot be built too: 48 gives its name, and an unlisted number such as
// 47 gives the placeholder text.
CString KcDrawingNodeClass::GetClassName() const {
  const auto entry = NodeClassTable().find(m_number);
  return entry != NodeClassTable().end() ? CString(entry->second.name) : CString("!!!UNKNOWN!!!");
}

// Six bytes: a 16-bit version, then the number at a fixed 32 bits. ReadNodeClass has to keep the
// same order and widths.
void WriteNodeClass(CArchive& ar, const KcDrawingNodeClass& nodeClass) {
  ar << kClassRecordVersion << static_cast<uint32_t>(nodeClass.m_number);
}

void ReadNodeClass(CArchive& ar, KcDrawingNodeClass& nodeClass) {
  // Checked first, so that a number is not taken from a record of another layout.
  if (korvane::ReadArchiveWord(ar) != kClassRecordVersion) ThrowSceneFormatError();
  uint32_t number = 0;
  ar >> number;
  // Stored without a lookup; an unlisted number is noticed when CreateNode returns null.
  nodeClass.m_number = number;
}

void WriteNodeWithClass(CArchive& ar, KcDrawingNode* node) {
  KcDrawingNodeClass nodeClass;
  node->GetClass(nodeClass);
  WriteNodeClass(ar, nodeClass);
  node->Serialize(ar);
}

// The caller receives a non-null node and its reference, to be released when done.
KcDrawingNode* ReadNodeWithClass(CArchive& ar) {
  KcDrawingNodeClass nodeClass;
  ReadNodeClass(ar, nodeClass);
  KcDrawingNode* node = nodeClass.CreateNode();
  // The class record holds no length, so a node that cannot be built cannot be skipped either, and
  // reading stops.
  if (node == nullptr) ThrowSceneFormatError();
  try {
    node->Serialize(ar);
  } catch (...) {
    // A failed read drops the half-filled node, then passes on the same exception.
    node->Release();
    throw;
  }
  if (node->IsObsolete()) {
    // An obsolete node may answer itself and stay as it was read.
    KcDrawingNode* replacement = node->CreateReplacement();
    // A node that answers itself has to keep its reference, hence the comparison. With a null
    // answer the old node is released before the throw, so it does not leak.
    if (replacement != node) node->Release();
    if (replacement == nullptr) ThrowSceneFormatError();
    node = replacement;
  }
  return node;
}
