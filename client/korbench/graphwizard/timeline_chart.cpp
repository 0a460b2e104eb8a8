#include "client/korbench/graphwizard/timeline_chart.h"

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/graphwizard/chart_kind_support.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/props/disp_id_array.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace timeline_chart {

KcDispIDArray Path(LONG group, LONG member) {
  KcDispIDArray ids;
  ids.Add(group);
  ids.Add(member);
  return ids;
}

// The kind's record and the graph's size: for a chart of the host's layout
// the dimension record first and the kind's last, else the kind's first.
template <class Record>
Record* PickRecord(const KcGrWizOptionDLP& records, bool imported, double& width, double& height) {
  width = 3.0;
  height = 2.0;
  if (!imported) return dynamic_cast<Record*>(GrWizOptionAt(records, 0));
  auto* size = dynamic_cast<KcChartDimensionOption*>(GrWizOptionAt(records, 0));
  if (size == nullptr) return nullptr;
  width = size->m_width;
  height = size->m_height;
  return dynamic_cast<Record*>(GrWizOptionAt(records, -1));
}

template <class Record>
bool MakeRecord(KcGrWizOptionDLP& own, KcGrWizOptionDLP* list) {
  if (own.IsEmpty()) {
    KcGrWizOption* record = new Record;
    own.AddHeld(record);
    record->Release();
  }
  if (list != nullptr) list->AppendHeld(own);
  return true;
}

}  // namespace timeline_chart
}  // namespace

KcTimeChartOption::~KcTimeChartOption() {
  while (!m_columnNames.IsEmpty()) delete m_columnNames.RemoveHead();
}

void KcTimeChartOption::SetColumns(const KcStringDLP& names) {
  CopyColumnNames(names, m_columnNames);
  if (IsChosenColumnAmong(m_first, names, false) && IsChosenColumnAmong(m_second, names, false)) return;
  m_first.Empty();
  m_second.Empty();
}

KcTimelineChartFactory::KcTimelineChartFactory() : KcGraphFactory(IDS_TIMELINE_CHART_FACTORY) {}
KcEventBandChartFactory::KcEventBandChartFactory() : KcGraphFactory(IDS_EVENT_BAND_CHART_FACTORY) {}

bool KcTimelineChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  return timeline_chart::MakeRecord<KcTimelineChartOption1>(m_wizardOptions, list);
}

bool KcEventBandChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  return timeline_chart::MakeRecord<KcEventBandChartOption1>(m_wizardOptions, list);
}

KcDrawingNode* KcTimelineChartFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  const bool imported = m_graphBuildMode == kLayoutBuildMode;
  m_graphBuildMode = 0;
  if (m_wizardOptions.IsEmpty() && !CreateOptions(nullptr)) return nullptr;
  double width = 0;
  double height = 0;
  auto* record = timeline_chart::PickRecord<KcTimelineChartOption1>(m_wizardOptions, imported, width, height);
  if (record == nullptr) return nullptr;
  KcRectangleGraphNode* graph = CreateRectangleGraph(0, 0, width, height);
  KcDrawingModel* model = GetDrawingModel();
  KcAxisNodeFactory* xFactory = model->FindAxisFactory(0, 2);
  KcAxisNodeFactory* yFactory = model->FindAxisFactory(1, 0);
  KcDrawingNode* xAxis = xFactory != nullptr ? xFactory->BuildAxis(document, graph) : nullptr;
  KcDrawingNode* yAxis = yFactory != nullptr ? yFactory->BuildAxis(document, graph) : nullptr;
  // The graph holds the axes it took.
  if (xAxis != nullptr) xAxis->Release();
  if (yAxis != nullptr) yAxis->Release();
  KcDrawingLevel* level = nullptr;
  if (xAxis == nullptr || yAxis == nullptr || CreateDataSet(graph, link, &level) == nullptr || level == nullptr) {
    graph->Release();
    return nullptr;
  }
  KcFactoryParser parser(document, link);
  auto* panel = new KcPanelNode(10);
  panel->SetName(LoadResourceText(IDS_PANEL_NODE_NAME) + "1");
  panel->SetPointProperty(1, KcWPoint(0, 0));
  if (!record->m_dateField.IsEmpty() || !record->m_valueField.IsEmpty()) {
    const CString x = record->m_dateField.IsEmpty() ? CString("0") : record->m_dateField;
    const CString y = record->m_valueField.IsEmpty() ? CString("0") : record->m_valueField;
    parser.SetPropertyFormulaById(panel, 1, "pt(" + x + ", " + y + ")");
  }
  auto* connector = new KcConnectionPointNode(24);
  if (imported) SetNumberOrLookup(parser, connector, 10, 0.0, record->m_valueField);
  connector->SetLocation(KcDimension(0.0), KcDimension(0.0));
  panel->AddChildShape(connector);
  connector->Release();
  const bool added = level->AddNode(panel, xAxis, yAxis, false);
  panel->Release();
  if (!added) {
    graph->Release();
    return nullptr;
  }
  graph->SetDocument(document);
  return graph;
}

KcDrawingNode* KcEventBandChartFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  const bool imported = m_graphBuildMode == kLayoutBuildMode;
  m_graphBuildMode = 0;
  if (m_wizardOptions.IsEmpty() && !CreateOptions(nullptr)) return nullptr;
  double width = 0;
  double height = 0;
  auto* record = timeline_chart::PickRecord<KcEventBandChartOption1>(m_wizardOptions, imported, width, height);
  if (record == nullptr) return nullptr;
  KcRectangleGraphNode* graph = CreateRectangleGraph(0, 0, width, height);
  KcCartesianAxisNode* xAxis = AddNamedAxis(document, graph, 0, 2, IDS_DATE_AXIS_NAME);
  KcCartesianAxisNode* yAxis = AddNamedAxis(document, graph, 1, 0, IDS_Y_AXIS_NODE_NAME);
  KcDrawingLevel* level = nullptr;
  if (xAxis == nullptr || yAxis == nullptr || CreateDataSet(graph, link, &level) == nullptr || level == nullptr) {
    graph->Release();
    return nullptr;
  }
  KcFactoryParser parser(document, link);
  auto* band = new KcDataSymbolNode(36);
  SetNumberOrLookup(parser, band, 1, -0.5, record->m_startField);
  SetNumberOrLookup(parser, band, 2, 0.5, record->m_endField);
  band->SetBooleanPropertyByPath(timeline_chart::Path(21, 104), true);
  band->SetNumberPropertyByPath(timeline_chart::Path(21, 1001), 0xC0C0C0);
  band->SetNumberPropertyByPath(timeline_chart::Path(20, 102), 5);
  const bool added = level->AddNode(band, xAxis, nullptr, false);
  band->Release();
  if (!added) {
    graph->Release();
    return nullptr;
  }
  graph->SetDocument(document);
  return graph;
}

bool FillTimeChartRecord(KcGrWizOption* record, const std::vector<CString>& values) {
  const CString first = !values.empty() ? values[0] : CString();
  const CString second = values.size() > 1 ? values[1] : CString();
  if (auto* timeline = dynamic_cast<KcTimelineChartOption1*>(record)) {
    timeline->m_dateField = first;
    timeline->m_valueField = second;
    return true;
  }
  if (auto* band = dynamic_cast<KcEventBandChartOption1*>(record)) {
    band->m_startField = first;
    band->m_endField = second;
    return true;
  }
  return false;
}
