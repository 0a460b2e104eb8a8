#include "client/korbench/graphwizard/multivariate_chart.h"

#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/chart_kind_support.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace multivariate_chart {

// The scatter kind's name, which the cells take.
constexpr UINT kScatterChartNameId = 18131;

CString Numbered(const CString& name, int number) {
  CString text;
  text.Format("%s%d", static_cast<LPCSTR>(name), number);
  return text;
}

struct KsCell {
  double x;
  double y;
  double width;
  double height;
};

// The diagonal cell k: a group of a white box and the variable's name.
KcCompositeNode* MakeNameCell(const KsCell& cell, const CString& variable, int k) {
  auto* group = new KcCompositeNode;
  group->SetName(Numbered(group->GetName(), k));
  auto* box = new KcRectangleNode;
  box->SetName(Numbered(box->GetName(), k));
  box->SetWidth(KcDimension(cell.width));
  box->SetHeight(KcDimension(cell.height));
  box->SetLocation(KcDimension(cell.x), KcDimension(cell.y));
  box->SetBrushFlag(true);
  box->SetBrushColor(0xFFFFFF);
  group->AddChild(box);
  box->Release();
  KcTextNode* text =
      KcBoundedTextNodeFactory::CreateTextNode(GetDrawingModel()->GetBoundedTextFactory(), cell.x, cell.y, variable);
  text->SetName(Numbered(text->GetName(), k));
  text->SetAnchor(4);
  text->SetFontSize(10);
  group->AddChild(text);
  text->Release();
  return group;
}

// An axis of the cell named its own name followed by the cell's number,
// scaled to its rows; the labels sit on the far side in the last row or
// column and are hidden between the first and the last.
KcCartesianAxisNode* MakeCellAxis(KcProjectDoc* document, KcGraphNode* cell, int orientation, int i, int index,
                                  int n) {
  KcAxisNodeFactory* factory = GetDrawingModel()->FindAxisFactory(orientation, 0);
  KcDrawingNode* made = factory != nullptr ? factory->BuildAxis(document, cell) : nullptr;
  auto* axis = dynamic_cast<KcCartesianAxisNode*>(made);
  if (made != nullptr) made->Release();
  if (axis == nullptr) return nullptr;
  axis->SetName(Numbered(axis->GetName(), i));
  axis->SetAutoLowerLimit(true);
  axis->SetAutoUpperLimit(true);
  if (index == n - 1)
    axis->SetOppositeSide(true);
  else if (index > 0)
    axis->SetShowLabels(false);
  return axis;
}

}  // namespace multivariate_chart
}  // namespace

KcMultiVariateOption1::~KcMultiVariateOption1() {
  while (!m_variables.IsEmpty()) delete m_variables.RemoveHead();
  while (!m_columnNames.IsEmpty()) delete m_columnNames.RemoveHead();
}

void KcMultiVariateOption1::SetColumns(const KcStringDLP& names) {
  CopyColumnNames(names, m_columnNames);
  for (POSITION position = m_variables.GetHeadPosition(); position != nullptr;) {
    const CString* variable = m_variables.GetNext(position);
    if (variable == nullptr || !IsChosenColumnAmong(*variable, names, false)) {
      while (!m_variables.IsEmpty()) delete m_variables.RemoveHead();
      return;
    }
  }
}

void KcMultiVariateOption1::SetVariables(const KcStringDLP& names) { CopyColumnNames(names, m_variables); }

KcMultiVariateOption2::~KcMultiVariateOption2() {
  while (!m_columnNames.IsEmpty()) delete m_columnNames.RemoveHead();
}

void KcMultiVariateOption2::SetColumns(const KcStringDLP& names) { CopyColumnNames(names, m_columnNames); }

KcMultiVariateChartFactory::KcMultiVariateChartFactory() : KcGraphFactory(IDS_MULTIVARIATE_CHART_FACTORY) {}

bool KcMultiVariateChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  if (m_wizardOptions.IsEmpty()) {
    KcGrWizOption* variables = new KcMultiVariateOption1;
    KcGrWizOption* size = new KcMultiVariateOption2;
    m_wizardOptions.AddHeld(variables);
    m_wizardOptions.AddHeld(size);
    variables->Release();
    size->Release();
  }
  if (list != nullptr) list->AppendHeld(m_wizardOptions);
  return true;
}

KcDrawingNode* KcMultiVariateChartFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link,
                                                      KcDrawingLevel*) {
  using namespace multivariate_chart;
  const bool imported = m_graphBuildMode == kLayoutBuildMode;
  m_graphBuildMode = 0;
  if (m_wizardOptions.IsEmpty() && !CreateOptions(nullptr)) return nullptr;
  if (imported && dynamic_cast<KcChartDimensionOption*>(GrWizOptionAt(m_wizardOptions, 0)) == nullptr)
    return nullptr;
  auto* variables = dynamic_cast<KcMultiVariateOption1*>(GrWizOptionAt(m_wizardOptions, imported ? 1 : 0));
  auto* size = dynamic_cast<KcMultiVariateOption2*>(GrWizOptionAt(m_wizardOptions, -1));
  if (variables == nullptr || size == nullptr || variables->m_variables.IsEmpty()) return nullptr;
  std::vector<CString> names;
  for (POSITION position = variables->m_variables.GetHeadPosition(); position != nullptr;)
    if (const CString* name = variables->m_variables.GetNext(position)) names.push_back(*name);
  const int n = static_cast<int>(names.size());
  const double W = size->m_width;
  const double H = size->m_height;
  const double gx = size->m_horzGap;
  const double gy = size->m_vertGap;
  const double w = (W - (n - 1) * gx) / n;
  const double h = (H - (n - 1) * gy) / n;
  if (!(w > 0) || !(h > 0)) return nullptr;

  KcFactoryParser parser(document, link);
  auto* root = new KcPanelNode(10);
  root->SetDefaultNameId(GetResourceId(), false);
  root->SetName(GetName());
  const CString scatterName = LoadResourceText(kScatterChartNameId);
  const CString frameName = LoadResourceText(IDS_GRAPH_BACKGROUND_NAME);
  const CString panelName = LoadResourceText(IDS_PANEL_NODE_NAME);
  const CString markerName = LoadResourceText(IDS_MARKER_NODE_NAME);
  int k = 0;
  int i = 0;
  bool built = true;
  for (int r = 0; r < n && built; ++r) {
    for (int c = 0; c < n && built; ++c) {
      const KsCell cell{c * (w + gx) + w / 2 - W / 2, r * (h + gy) + h / 2 - H / 2, w, h};
      if (c == r && n > 1) {
        KcCompositeNode* group = MakeNameCell(cell, names[r], ++k);
        built = root->AddChildShape(group);
        group->Release();
        continue;
      }
      ++i;
      auto* graph = new KcRectangleGraphNode;
      graph->SetDefaultNameId(kScatterChartNameId, false);
      graph->SetName(Numbered(scatterName, i));
      auto* frame = new KcRectangleNode(IDS_GRAPH_BACKGROUND_NAME);
      frame->SetName(Numbered(frameName, i));
      frame->SetBrushFlag(true);
      frame->SetBrushColor(0xFFFFFF);
      graph->SetBoundary(frame);
      frame->Release();
      graph->SetWidth(KcDimension(w));
      graph->SetHeight(KcDimension(h));
      graph->SetLocation(KcDimension(cell.x), KcDimension(cell.y));
      KcCartesianAxisNode* xAxis = MakeCellAxis(document, graph, 0, i, r, n);
      KcCartesianAxisNode* yAxis = MakeCellAxis(document, graph, 1, i, c, n);
      // The first cell reads the wizard's link, every other a copy of it.
      KcQueryLinkNode* cellLink = i == 1 ? link : dynamic_cast<KcQueryLinkNode*>(link->Clone());
      KcDrawingLevel* level = nullptr;
      KcDataSetNode* dataSet = xAxis != nullptr && yAxis != nullptr && cellLink != nullptr
                                   ? CreateDataSet(graph, cellLink, &level)
                                   : nullptr;
      if (cellLink != nullptr && cellLink != link) cellLink->Release();
      if (dataSet != nullptr) dataSet->SetName(Numbered(dataSet->GetName(), i));
      built = dataSet != nullptr && level != nullptr;
      if (built) {
        auto* panel = new KcPanelNode(10);
        panel->SetName(Numbered(panelName, i));
        panel->SetPointProperty(1, KcWPoint(0, 0));
        parser.SetPropertyFormulaById(panel, 1, "pt(" + names[c] + ", " + names[r] + ")");
        auto* marker = new KcDataSymbolNode(40);
        marker->SetName(Numbered(markerName, i));
        marker->SetNumberProperty(1, 0);
        marker->SetPointProperty(2, KcWPoint(0, 0));
        marker->SetNumberProperty(3, 4.0);
        if (imported) parser.SetPropertyFormulaById(marker, 8, names[r]);
        panel->AddChildShape(marker);
        marker->Release();
        built = level->AddNode(panel, xAxis, yAxis, false);
        panel->Release();
      }
      if (built) built = root->AddChildShape(graph);
      graph->Release();
    }
  }
  if (!built) {
    root->Release();
    return nullptr;
  }
  root->SetDocument(document);
  return root;
}

bool FillMultiVariateRecord(KcGrWizOption* record, const std::vector<CString>& values) {
  auto* variables = dynamic_cast<KcMultiVariateOption1*>(record);
  if (variables == nullptr) return false;
  KcStringDLP names;
  for (const CString& value : values) names.AddTail(new CString(value));
  variables->SetVariables(names);
  while (!names.IsEmpty()) delete names.RemoveHead();
  return true;
}
