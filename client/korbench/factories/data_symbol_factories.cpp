/*
 * Creates data symbol nodes and fills them with starting values chosen by an integer kind. The
 * constructors of the palette classes do no more than fix a string id and a kind; CreateNode,
 * InitNode and AcceptsGraph are shared and branch on that kind. CreateNode clones a template when
 * there is one and otherwise builds a node and passes it through InitNode, which can refuse it.
 */
#include "client/korbench/factories/data_symbol_factories.h"

#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/graphs/graph_axis.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "gpk/props/disp_id_array.h"
#include "resources/korbenchres/resource.h"

namespace {

// Property b of group a (20 line style, 21 fill, 30 gain fill, 40 loss
// fill; 102 line type, 104 filled flag, 1001 foreground colour).
KcDispIDArray GroupPath(LONG group, LONG member) {
  KcDispIDArray ids;
  // The order matters: the group's id leads and the member's id follows, so (21, 104) reaches the
  // filled flag inside the fill.
  ids.Add(group);
  ids.Add(member);
  return ids;
}

// Shared by kinds 32 to 35. Property 1 is left to InitNode, because value bars take a number there
// and label bars a text.
void SetBarValues(KcDataSymbolNode* node, double slotWidth) {
  node->SetNumberProperty(2, slotWidth);
  node->SetNumberProperty(4, 1.0);
  node->SetBooleanPropertyByPath(GroupPath(21, 104), true);
  node->SetNumberPropertyByPath(GroupPath(21, 1001), 0xFF0000);
}

void SetStockValues(KcDataSymbolNode* node) {
  node->SetNumberProperty(1, 0.0);
  node->SetNumberProperty(2, 0.8);
  node->SetNumberProperty(3, -0.5);
  node->SetNumberProperty(4, 1.0);
  node->SetNumberProperty(5, -1.0);
  node->SetNumberProperty(6, 0.5);
}

}  // namespace

// The kind given here must have a case in InitNode; without one, CreateNode returns null.
KcMarkerNodeFactory::KcMarkerNodeFactory() : KcDiscreteSymbolFactory(IDS_MARKER_NODE_NAME, 40) {}
KcVertValueBarFactory::KcVertValueBarFactory() : KcDiscreteSymbolFactory(IDS_VERT_VALUE_BAR_NODE_NAME, 32) {}
KcVertLabelBarFactory::KcVertLabelBarFactory() : KcDiscreteSymbolFactory(IDS_VERT_LABEL_BAR_NODE_NAME, 34) {}
KcHorzValueBarFactory::KcHorzValueBarFactory() : KcDiscreteSymbolFactory(IDS_HORZ_VALUE_BAR_NODE_NAME, 33) {}
KcHorzLabelBarFactory::KcHorzLabelBarFactory() : KcDiscreteSymbolFactory(IDS_HORZ_LABEL_BAR_NODE_NAME, 35) {}
KcStockSymbolFactory::KcStockSymbolFactory() : KcDiscreteSymbolFactory(IDS_STOCK_BAR_NODE_NAME, 38) {}
KcCandleStickFactory::KcCandleStickFactory() : KcDiscreteSymbolFactory(IDS_CANDLE_BAR_NODE_NAME, 39) {}
KcEventBandFactory::KcEventBandFactory() : KcDiscreteSymbolFactory(IDS_VERT_EVENT_BAND_NODE_NAME, 36) {}
KcThresholdBandFactory::KcThresholdBandFactory() : KcDiscreteSymbolFactory(IDS_HORZ_EVENT_BAND_NODE_NAME, 37) {}

KcDrawingNode* KcDiscreteSymbolFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  auto* node = new KcDataSymbolNode(static_cast<UINT>(m_symbolKind));
  if (!GetName().IsEmpty()) node->SetName(GetName());
  node->SetDocument(document);
  // InitNode is virtual and runs last, so an override finds the name and document already set. On
  // false the new node is released here.
  if (!InitNode(node)) {
    node->Release();
    return nullptr;
  }
  return node;
}

bool KcDiscreteSymbolFactory::InitNode(KcDataSymbolNode* node) {
  switch (m_symbolKind) {
    case 40:
      node->SetNumberProperty(1, 0);
      node->SetPointProperty(2, KcWPoint(0, 0));
      node->SetNumberProperty(3, 4);
      return true;
    case 32:
    case 33:
      node->SetNumberProperty(1, 0);
      SetBarValues(node, 0.25);
      return true;
    case 34:
    case 35: {
      CString label;
      label.LoadString(IDS_LABEL_BAR_SLOT_LABEL);
      node->SetTextProperty(1, label);
      SetBarValues(node, 0.75);
      return true;
    }
    case 38:
      SetStockValues(node);
      return true;
    // A candlestick starts as a stock symbol and adds the colours of its gain and loss fills.
    case 39:
      SetStockValues(node);
      node->SetNumberPropertyByPath(GroupPath(30, 1001), 0xFFFFFF);
      node->SetNumberPropertyByPath(GroupPath(40, 1001), 0xFF);
      return true;
    case 36:
    case 37:
      node->SetNumberProperty(1, -0.5);
      node->SetNumberProperty(2, 0.5);
      node->SetBooleanPropertyByPath(GroupPath(21, 104), true);
      node->SetNumberPropertyByPath(GroupPath(21, 1001), 0xC0C0C0);
      node->SetNumberPropertyByPath(GroupPath(20, 102), 5);
      return true;
    default:
      return false;
  }
}

bool KcDiscreteSymbolFactory::AcceptsGraph(KcGraphNode* graph) {
  // The marker is accepted before the null test, so it passes even without a graph.
  if (m_symbolKind == 40) return true;
  if (graph == nullptr) return false;
  KcDrawingNodeDLP axes;
  // Two axes are needed but not sufficient: two X axes pass this count and still fail below, since
  // y stays false.
  if (graph->GetAxisNodes(&axes) < 2) return false;
  bool x = false;
  bool y = false;
  for (POSITION position = axes.GetHeadPosition(); position != nullptr;) {
    auto* axis = dynamic_cast<KcGraphAxis*>(axes.GetNext(position));
    if (axis == nullptr || axis->IsChartAxis() != 0) continue;
    (axis->IsYAxis() == 0 ? x : y) = true;
    if (x && y) return true;
  }
  return false;
}
