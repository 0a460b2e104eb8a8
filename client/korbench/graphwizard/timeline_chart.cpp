/*
 * Builds two kinds of wizard graph that share one record shape, a pair of column names, and one
 * page class. The page writes its two texts into the record through references, and BuildGraph
 * later reads the same strings by the concrete record's field names. BuildGraph goes from the
 * outside in: graph, axes, the data set that carries the query link, then a shape in the data
 * set's level whose properties follow the chosen columns. Any step that fails ends the build with
 * null.
 */
#include "client/korbench/graphwizard/timeline_chart.h"

#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/graphwizard/chart_kind_support.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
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

// Gives the two-step path the by-path setters take: the group's id first, the member's id second,
// as in Path(21, 104). The order matters.
KcDispIDArray Path(LONG group, LONG member) {
  KcDispIDArray ids;
  ids.Add(group);
  ids.Add(member);
  return ids;
}

// The kind's record: the last after the dimension record for a chart of
// the host's layout, else the first.
template <class Record>
Record* PickRecord(const KcGraphBuild& build, const KcGraphFactory& factory) {
  // Null here makes both BuildGraph methods return null before they create a node.
  if (!build.IsValid()) return nullptr;
  if (!build.IsHostChart()) return build.Record<Record>(0);
  // A host chart's list with a single record gives null, as that one is the dimension record. The
  // cast also gives null when the last record belongs to another kind.
  return factory.GetOptions().GetCount() > 1 ? dynamic_cast<Record*>(factory.GetOptions().GetTail()) : nullptr;
}

}  // namespace timeline_chart
}  // namespace

// -------------------------------------------------------------- records

void KcTimeChartOption::SetColumns(const KcStringDLP& names) {
  KcGrWizOption::SetColumns(names);
  if (IsChosenColumnAmong(m_first, names, false) && IsChosenColumnAmong(m_second, names, false)) return;
  // The references lead into the concrete record, so this clears for example m_dateField and
  // m_valueField, which BuildGraph reads.
  m_first.Empty();
  m_second.Empty();
}

void KcTimeChartOption::ApplyBuildOptions(const KsGrWizBuildOptions& options) {
  m_first = options.Value(0);
  m_second = options.Value(1);
}

KcGraphWizardPpg* KcTimelineChartOption1::CreatePage() { return new KcTimelineChartPpg1(this); }
KcGraphWizardPpg* KcEventBandChartOption1::CreatePage() { return new KcEventBandChartPpg1(this); }

// ---------------------------------------------------------------- pages

KcTimeChartPpg::KcTimeChartPpg(UINT nIDTemplate, KcTimeChartOption* record)
    : KcGraphWizardKindPpg(nIDTemplate, 0, record) {}

KcTimelineChartPpg1::KcTimelineChartPpg1(KcTimelineChartOption1* record)
    : KcTimeChartPpg(IDD_TIMELINE_CHART_PAGE, record) {}

KcEventBandChartPpg1::KcEventBandChartPpg1(KcEventBandChartOption1* record)
    : KcTimeChartPpg(IDD_EVENT_BAND_CHART_PAGE, record) {}

void KcTimeChartPpg::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  // Each combo box is attached once; later exchanges find its window handle set and skip it.
  if (m_first.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_TIME_FIRST_FIELD, m_first);
  if (m_second.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_TIME_SECOND_FIELD, m_second);
}

BOOL KcTimeChartPpg::OnSetActive() {
  SetUIFont(IDC_TIME_FIRST_FIELD);
  SetUIFont(IDC_TIME_SECOND_FIELD);
  const KeQuerySync sync = SyncQueryColumns(m_record);
  // FALSE tells the property sheet not to activate this page.
  if (sync == NoQuery) return FALSE;
  // The boxes are refilled for a new query only, so coming back to the page over the same query
  // keeps what was typed in them.
  if (sync == NewQuery) {
    FillColumnCombo(m_first);
    FillColumnCombo(m_second);
    m_first.SetWindowText(m_record->First());
    m_second.SetWindowText(m_record->Second());
  }
  return KcGraphWizardPpg::OnSetActive();
}

bool KcTimeChartPpg::CanNextStep() {
  // Without the page's window there is nothing to read, and the record keeps the names it already
  // has, such as those from the build options.
  if (m_first.GetSafeHwnd() == nullptr) return true;
  m_first.GetWindowText(m_record->First());
  m_second.GetWindowText(m_record->Second());
  return true;
}

// ------------------------------------------------------------ factories

KcTimelineChartFactory::KcTimelineChartFactory() : KcGraphFactory(IDS_TIMELINE_CHART_FACTORY) {}
KcEventBandChartFactory::KcEventBandChartFactory() : KcGraphFactory(IDS_EVENT_BAND_CHART_FACTORY) {}

bool KcTimelineChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  // The kind adds a single record, which is why PickRecord can look for it at either end of the
  // list.
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) { made.AddNew(new KcTimelineChartOption1); });
}

bool KcEventBandChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) { made.AddNew(new KcEventBandChartOption1); });
}

// The level passed in is not used: the panel goes into the level that AddDataSet hands back.
KcDrawingNode* KcTimelineChartFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  KcGraphBuild build(this, document);
  auto* record = timeline_chart::PickRecord<KcTimelineChartOption1>(build, *this);
  if (record == nullptr) return nullptr;
  TNodeRef<KcRectangleGraphNode> graph(CreateRectangleGraph(0, 0, build.Width(3.0), build.Height(2.0)));
  KcDrawingModel* model = GetDrawingModel();
  KcAxisNodeFactory* xFactory = model->FindAxisFactory(0, 2);
  KcAxisNodeFactory* yFactory = model->FindAxisFactory(1, 0);
  // The graph holds the axes it took.
  TNodeRef<KcDrawingNode> xAxis(xFactory != nullptr ? xFactory->BuildAxis(document, graph.Get()) : nullptr);
  TNodeRef<KcDrawingNode> yAxis(yFactory != nullptr ? yFactory->BuildAxis(document, graph.Get()) : nullptr);
  // A missing axis factory ends here too, since its reference was left null. Both axes are needed
  // to place the panel.
  if (!xAxis || !yAxis) return nullptr;
  KcDrawingLevel* level = nullptr;
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &level));
  if (!dataSet || level == nullptr) return nullptr;
  KcFactoryParser parser(document, link);
  TNodeRef<KcPanelNode> panel(new KcPanelNode(10));
  panel->SetName(LoadResourceText(IDS_PANEL_NODE_NAME) + "1");
  panel->SetPointProperty(1, KcWPoint(0, 0));
  // With both fields empty the panel keeps the fixed point (0, 0). With one chosen, the other
  // coordinate is the constant 0: a date column Day and no value column give "pt(Day, 0)".
  if (!record->m_dateField.IsEmpty() || !record->m_valueField.IsEmpty()) {
    const CString x = record->m_dateField.IsEmpty() ? CString("0") : record->m_dateField;
    const CString y = record->m_valueField.IsEmpty() ? CString("0") : record->m_valueField;
    parser.SetPropertyFormulaById(panel.Get(), 1, "pt(" + x + ", " + y + ")");
  }
  TNodeRef<KcConnectionPointNode> connector(new KcConnectionPointNode(24));
  // Only in the host's layout does the connector depend on the value column as well.
  if (build.IsHostChart()) SetNumberOrLookup(parser, connector.Get(), 10, 0.0, record->m_valueField);
  connector->SetLocation(KcDimension(0.0), KcDimension(0.0));
  // The connector joins the panel first, so the level receives the finished group.
  if (!panel->AddChildShape(connector.Get())) return nullptr;
  if (!level->AddNode(panel.Get(), xAxis.Get(), yAxis.Get(), false)) return nullptr;
  return build.Finish(graph);
}

// Follows the timeline's order, but with axes named from resources and a single symbol in place of
// the panel.
KcDrawingNode* KcEventBandChartFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  KcGraphBuild build(this, document);
  auto* record = timeline_chart::PickRecord<KcEventBandChartOption1>(build, *this);
  if (record == nullptr) return nullptr;
  TNodeRef<KcRectangleGraphNode> graph(CreateRectangleGraph(0, 0, build.Width(3.0), build.Height(2.0)));
  KcCartesianAxisNode* xAxis = AddNamedAxis(document, graph.Get(), 0, 2, IDS_DATE_AXIS_NAME);
  KcCartesianAxisNode* yAxis = AddNamedAxis(document, graph.Get(), 1, 0, IDS_Y_AXIS_NODE_NAME);
  if (xAxis == nullptr || yAxis == nullptr) return nullptr;
  KcDrawingLevel* level = nullptr;
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &level));
  if (!dataSet || level == nullptr) return nullptr;
  KcFactoryParser parser(document, link);
  TNodeRef<KcDataSymbolNode> band(new KcDataSymbolNode(36));
  // The start column goes to property 1 and the end column to property 2. The plain numbers given
  // with them, -0.5 and 0.5, span one unit centred on 0.
  SetNumberOrLookup(parser, band.Get(), 1, -0.5, record->m_startField);
  SetNumberOrLookup(parser, band.Get(), 2, 0.5, record->m_endField);
  band->SetBooleanPropertyByPath(timeline_chart::Path(21, 104), true);
  // The three colour bytes are equal, so the grey is the same whichever end red is stored at.
  band->SetNumberPropertyByPath(timeline_chart::Path(21, 1001), 0xC0C0C0);
  band->SetNumberPropertyByPath(timeline_chart::Path(20, 102), 5);
  // Neither end of the band is a Y value, so no Y axis is passed, though the graph still has to
  // have one.
  if (!level->AddNode(band.Get(), xAxis, nullptr, false)) return nullptr;
  return build.Finish(graph);
}
