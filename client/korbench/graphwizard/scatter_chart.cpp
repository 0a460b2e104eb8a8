/*
 * Places one symbol per query row at the point given by two columns, on a rectangle graph with an
 * X and a Y axis. Record handling, page logic and graph building are shared in the base classes;
 * each kind adds its record type, its dialog and its row symbol. The factory's record creates the
 * page, the page writes the column names back to that record, and BuildGraph turns them into a
 * point formula. The formula belongs to a panel, and the symbol moves with it as its child.
 */
#include "client/korbench/graphwizard/scatter_chart.h"

#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"

// ------------------------------------------------------------- records

void KcPointChartOption::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  // A column that survives is not kept alone: with X Age, Y Pay and the new names Age and Wage,
  // both are emptied.
  if (IsColumnOf(columns, m_xColumn) && IsColumnOf(columns, m_yColumn)) return;
  m_xColumn.Empty();
  m_yColumn.Empty();
}

void KcPointChartOption::ApplyBuildOptions(const KsGrWizBuildOptions& options) {
  m_xColumn = options.Value(0);
  m_yColumn = options.Value(1);
}

KcGraphWizardPpg* KcScatterChartOption1::CreatePage() { return new KcScatterChartPpg1(this); }
KcGraphWizardPpg* KcXYChartOption1::CreatePage() { return new KcXYChartPpg1(this); }

// --------------------------------------------------------------- pages

KcPointChartPpg::KcPointChartPpg(UINT nIDTemplate, KcPointChartOption* record)
    : KcGraphWizardKindPpg(nIDTemplate, 0, record) {}

KcScatterChartPpg1::KcScatterChartPpg1(KcScatterChartOption1* record)
    : KcPointChartPpg(IDD_GRWIZ_SCATTER_CHART, record) {}

KcXYChartPpg1::KcXYChartPpg1(KcXYChartOption1* record) : KcPointChartPpg(IDD_GRWIZ_XY_CHART, record) {}

void KcPointChartPpg::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  // Later exchanges skip a combo box that is already attached to its window.
  if (m_xCombo.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_GRWIZ_X_VALUE, m_xCombo);
  if (m_yCombo.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_GRWIZ_Y_VALUE, m_yCombo);
}

BOOL KcPointChartPpg::OnSetActive() {
  SetUIFont(IDC_GRWIZ_X_VALUE);
  SetUIFont(IDC_GRWIZ_Y_VALUE);
  const KeQuerySync sync = SyncQueryColumns(m_record);
  // Only a new query refills the lists; for any other query state the boxes keep their present
  // texts.
  if (sync == NoQuery) return FALSE;
  if (sync == NewQuery) {
    FillColumnCombo(m_xCombo);
    FillColumnCombo(m_yCombo);
    // The recorded names go in after the lists are filled, so that filling cannot replace them.
    m_xCombo.SetWindowText(m_record->m_xColumn);
    m_yCombo.SetWindowText(m_record->m_yColumn);
  }
  return KcGraphWizardPpg::OnSetActive();
}

bool KcPointChartPpg::CanNextStep() {
  // Without a window the record keeps what it has, for example the columns from the build options.
  // Empty columns are no reason to refuse, because BuildGraph can do without them.
  if (m_xCombo.GetSafeHwnd() == nullptr) return true;
  m_xCombo.GetWindowText(m_record->m_xColumn);
  m_yCombo.GetWindowText(m_record->m_yColumn);
  return true;
}

// ----------------------------------------------------------- factories

KcScatterChartFactory::KcScatterChartFactory() : KcPointChartFactory(IDS_SCATTER_CHART_FACTORY) {}
KcXYChartFactory::KcXYChartFactory() : KcPointChartFactory(IDS_XY_CHART_FACTORY) {}

bool KcScatterChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  // The type made here decides which dialog opens, through CreatePage. BuildGraph asks only for
  // the shared base type, so it serves both kinds.
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) { made.AddNew(new KcScatterChartOption1); });
}

bool KcXYChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) { made.AddNew(new KcXYChartOption1); });
}

// The location (0, 0) is relative to the panel that will hold the marker. The row's position comes
// from the panel's formula, so an offset here would shift every marker away from its point.
KcDrawingNode* KcScatterChartFactory::CreateRowSymbol() {
  auto* marker = new KcDataSymbolNode(40);
  marker->SetName(NumberedName(marker->GetName(), 1));
  marker->SetNumberProperty(1, 0);
  marker->SetPointProperty(2, KcWPoint(0, 0));
  marker->SetNumberProperty(3, 4.0);
  return marker;
}

// Like the marker, the connector stays at the panel's origin and is moved by the panel.
KcDrawingNode* KcXYChartFactory::CreateRowSymbol() {
  auto* connector = new KcConnectionPointNode(24);
  connector->SetPointProperty(1, KcWPoint(0, 0));
  return connector;
}

KcDrawingNode* KcPointChartFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  KcGraphBuild build(this, document);
  auto* record = build.Record<KcPointChartOption>(0);
  if (record == nullptr) return nullptr;
  TNodeRef<KcRectangleGraphNode> graph(CreateRectangleGraph(0, 0, build.Width(3.0), build.Height(2.0)));
  KcDrawingNode* axes[2] = {nullptr, nullptr};
  // The axes must exist before the panel is added, since AddNode at the end takes both of them, X
  // first.
  if (!AddXYAxes(document, graph.Get(), axes)) return nullptr;
  KcDrawingLevel* level = nullptr;
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &level));
  if (!dataSet || level == nullptr) return nullptr;

  KcFactoryParser parser(document, link);
  // An empty column stands for the constant 0: with X Age and no Y the formula is pt(Age, 0),
  // which puts all rows at the same height.
  auto Lookup = [](const CString& column) { return column.IsEmpty() ? CString("0") : column; };
  TNodeRef<KcPanelNode> panel(new KcPanelNode(10));
  panel->SetName(NumberedName(panel->GetName(), 1));
  // This fixed point stays in force when both columns are empty, because no formula is set then
  // and each row's panel remains at (0, 0).
  panel->SetPointProperty(1, KcWPoint(0, 0));
  if (!record->m_xColumn.IsEmpty() || !record->m_yColumn.IsEmpty())
    parser.SetPropertyFormulaById(panel.Get(), 1,
                                  "pt(" + Lookup(record->m_xColumn) + ", " + Lookup(record->m_yColumn) + ")");
  TNodeRef<KcDrawingNode> symbol(CreateRowSymbol());
  // The property id comes from the kind, as the two symbols keep their text value under different
  // ids. With no Y column the value is the constant 0.
  if (build.IsHostChart()) parser.SetPropertyFormulaById(symbol.Get(), GetTextValueId(), Lookup(record->m_yColumn));
  if (!panel->AddChildShape(symbol.Get())) return nullptr;
  // Only the panel is added with the axes; the symbol is already inside it.
  if (!level->AddNode(panel.Get(), axes[0], axes[1], false)) return nullptr;
  return build.Finish(graph);
}
