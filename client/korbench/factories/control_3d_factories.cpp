#include "client/korbench/factories/control_3d_factories.h"

#include "axl/charts3d/chart_prop_ids.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "resources/korbenchres/resource.h"

namespace {

// The data formula over the query: field(q, column).
CString DataFormula(const CString& query, const CString& column) {
  CString text;
  text.Format("field(\"%s\", \"%s\")", static_cast<LPCSTR>(query), static_cast<LPCSTR>(column));
  return text;
}

// The column that stands for the whole result of the bound query.
constexpr const char* kWholeResult = "KORODBC";

}  // namespace

#define KORVANE_CONTROL_3D_FACTORY_BODY(Class, id, type, build) \
  Class::Class() : KcControl3DNodeFactory(id, type, build) {}
KORVANE_CONTROL_3D_FACTORY_BODY(KcPie3DNodeFactory, 300, Pie3DObj, BuildPie)
KORVANE_CONTROL_3D_FACTORY_BODY(KcPie3DSmoothNodeFactory, 301, Pie3DSmoothObj, BuildPie)
KORVANE_CONTROL_3D_FACTORY_BODY(KcTorus3DNodeFactory, 302, Torus3DObj, BuildPie)
KORVANE_CONTROL_3D_FACTORY_BODY(KcBar3DNodeFactory, 303, Bar3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcColumn3DNodeFactory, 304, Column3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcOblique3DNodeFactory, 305, Oblique3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcArea3DNodeFactory, 306, Area3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcRibbon3DNodeFactory, 307, Ribbon3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcSurface3DNodeFactory, 308, Surface3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcPoint3DNodeFactory, 309, Point3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcBubble3DNodeFactory, 310, Bubble3DObj, BuildBubble)
KORVANE_CONTROL_3D_FACTORY_BODY(KcStackBar3DNodeFactory, 311, StackBar3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcStackColumn3DNodeFactory, 312, StackColumn3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcStackLine3DNodeFactory, 313, StackLine3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcStackArea3DNodeFactory, 314, StackArea3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcStock3DNodeFactory, 315, Stock3DObj, BuildStock)
KORVANE_CONTROL_3D_FACTORY_BODY(KcFloatBar3DNodeFactory, 316, FloatBar3DObj, BuildFloatBar)
KORVANE_CONTROL_3D_FACTORY_BODY(KcRadar3DNodeFactory, 317, Radar3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcPolar3DNodeFactory, 318, Polar3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcShmoo3DNodeFactory, 319, Shmoo3DObj, BuildChart)
KORVANE_CONTROL_3D_FACTORY_BODY(KcText3DNodeFactory, 320, Text3DObj, BuildNone)
KORVANE_CONTROL_3D_FACTORY_BODY(KcClock3DNodeFactory, 321, Clock3DObj, BuildNone)
KORVANE_CONTROL_3D_FACTORY_BODY(KcLegend3DNodeFactory, 322, Legend3DObj, BuildLegend)
#undef KORVANE_CONTROL_3D_FACTORY_BODY

KcDrawingNode* KcControl3DNodeFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  if (m_build != BuildNone) return CreateChartNode(document, level);
  KcControlNode* node = CreatePlainNode(document, 3.0, 2.0);
  if (node == nullptr) return nullptr;
  node->SetNumberProperty(5, 1);
  if (GetControlFactory()->GetControlType() == Text3DObj) {
    CString greeting;
    greeting.LoadString(IDS_TEXT3D_GREETING);
    node->SetTextProperty(7, greeting);
  }
  return node;
}

bool KcControl3DNodeFactory::CreateOptions(KcGrWizOptionDLP* list) {
  switch (m_build) {
    case BuildNone: return true;
    case BuildPie: return GetOptionsOf<KcPie3DOption1>(list);
    case BuildChart: return GetOptionsOf<KcChart3DOption1>(list);
    case BuildBubble: return GetOptionsOf<KcBubble3DOption1>(list);
    case BuildStock: return GetOptionsOf<KcStock3DOption1>(list);
    case BuildFloatBar: return GetOptionsOf<KcFloatBar3DOption1>(list);
    case BuildLegend: return GetOptionsOf<KcLegend3DOption1>(list);
  }
  return false;
}

KcDrawingNode* KcControl3DNodeFactory::BuildPieNode(KcProjectDoc* document, KcQueryLinkNode* link) {
  auto* options = GetChartOptions<KcPie3DOption1>();
  if (options == nullptr) return nullptr;
  KcControlNode* node = CreateControlNode(document, 3.0, 2.0);
  if (node == nullptr || link == nullptr || options->m_valuesColumn.IsEmpty()) return node;
  KcFactoryParser parser(document, link);
  node->SetDataLink(link);
  link->SetDocument(document);
  const CString query = link->GetQueryName();
  parser.SetPropertyTextById(node, 12, query);
  parser.SetPropertyFormulaById(node, 7, DataFormula(query, options->m_valuesColumn));
  parser.SetPropertyTextById(node, 13, options->m_valuesColumn);
  parser.SetPropertyTextById(node, 14, options->m_labelColumn);
  return node;
}

KcDrawingNode* KcControl3DNodeFactory::BuildChartNode(KcProjectDoc* document, KcQueryLinkNode* link) {
  auto* options = GetChartOptions<KcChart3DOption1>();
  if (options == nullptr) return nullptr;
  KcControlNode* node = CreateControlNode(document, 3.0, 2.0);
  if (node == nullptr || link == nullptr) return node;
  const UINT chart = GetResourceId();
  KcFactoryParser parser(document, link);
  node->SetDataLink(link);
  link->SetDocument(document);
  const CString query = link->GetQueryName();
  parser.SetPropertyTextById(node, GetChartPropId(chart, ChartQuery), query);
  parser.SetPropertyFormulaById(node, GetChartPropId(chart, ChartValue), DataFormula(query, kWholeResult));
  parser.SetPropertyTextById(node, GetChartPropId(chart, ChartRowField), options->m_rowsColumn);
  parser.SetPropertyTextById(node, GetChartPropId(chart, ChartColumnField), options->m_columnsColumn);
  parser.SetPropertyTextById(node, GetChartPropId(chart, ChartValueField), options->m_valuesColumn);
  return node;
}

KcDrawingNode* KcControl3DNodeFactory::BuildFromWizard(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  switch (m_build) {
    case BuildNone: return nullptr;
    case BuildPie: return BuildPieNode(document, link);
    case BuildChart: return BuildChartNode(document, link);
    default: break;
  }
  if (!CreateOptions(nullptr)) return nullptr;
  KcControlNode* node = CreateControlNode(document, 3.0, 2.0);
  if (node == nullptr || link == nullptr) return node;
  // Each variant: whether it binds, the column of its data formula, and
  // its column texts from property 19 on (the legend's one at 28).
  bool binds = false;
  CString dataColumn;
  CStringArray columns;
  LONG firstColumnId = 19;
  if (auto* bubble = dynamic_cast<KcBubble3DOption1*>(m_wizardOptions.GetHead())) {
    binds = !bubble->m_xColumn.IsEmpty() && !bubble->m_yColumn.IsEmpty() && !bubble->m_sizeColumn.IsEmpty();
    dataColumn = bubble->m_xColumn;
    columns.Add(bubble->m_xColumn), columns.Add(bubble->m_yColumn), columns.Add(bubble->m_sizeColumn);
  } else if (auto* stock = dynamic_cast<KcStock3DOption1*>(m_wizardOptions.GetHead())) {
    binds = !stock->m_dateColumn.IsEmpty() && !stock->m_openColumn.IsEmpty() && !stock->m_closeColumn.IsEmpty();
    dataColumn = stock->m_openColumn;
    columns.Add(stock->m_openColumn), columns.Add(stock->m_highColumn), columns.Add(stock->m_lowColumn);
    columns.Add(stock->m_closeColumn), columns.Add(stock->m_volumeColumn), columns.Add(stock->m_dateColumn);
  } else if (auto* floatBar = dynamic_cast<KcFloatBar3DOption1*>(m_wizardOptions.GetHead())) {
    binds = !floatBar->m_startColumn.IsEmpty() && !floatBar->m_endColumn.IsEmpty();
    dataColumn = floatBar->m_startColumn;
    columns.Add(floatBar->m_startColumn), columns.Add(floatBar->m_endColumn), columns.Add(floatBar->m_labelColumn);
  } else if (auto* legend = dynamic_cast<KcLegend3DOption1*>(m_wizardOptions.GetHead())) {
    binds = true;
    dataColumn = kWholeResult;
    columns.Add(legend->m_valuesColumn);
    firstColumnId = 28;
  }
  if (!binds) return node;
  KcFactoryParser parser(document, link);
  node->SetDataLink(link);
  link->SetDocument(document);
  const CString query = link->GetQueryName();
  parser.SetPropertyTextById(node, 12, query);
  parser.SetPropertyFormulaById(node, 7, DataFormula(query, dataColumn));
  for (INT_PTR i = 0; i < columns.GetSize(); ++i)
    parser.SetPropertyTextById(node, firstColumnId + static_cast<LONG>(i), columns[i]);
  return node;
}
