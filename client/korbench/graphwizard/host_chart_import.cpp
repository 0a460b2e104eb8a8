// The import of a chart laid out by the host query product: the chart block
// is read (host_chart_block.h), a new factory of the chart's kind is made
// from the palette's and given the records the wizard would have filled,
// preceded by the size the host asks for, and the kind builds the graph in
// scene Scene1 in graph creation mode 8 over the host's query JOV_QUERY.
#include <vector>

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/cluster_graph.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/graphwizard/host_chart_exchange.h"
#include "client/korbench/graphwizard/host_chart_block.h"
#include "client/korbench/graphwizard/inheritance_tree_graph.h"
#include "client/korbench/graphwizard/linear_map_graph.h"
#include "client/korbench/graphwizard/multivariate_chart.h"
#include "client/korbench/graphwizard/org_tree_graph.h"
#include "client/korbench/graphwizard/pie_chart.h"
#include "client/korbench/graphwizard/scatter_chart.h"
#include "client/korbench/graphwizard/stock_chart.h"
#include "client/korbench/graphwizard/timeline_chart.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/multi_string.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/file.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace host_chart_import {

// The palette resource id of each chart type's kind, by code.
constexpr UINT kKindIds[HostChartTypeCount] = {
    18130,  // Pie Chart: KcPieChartFactory
    IDS_COLUMN_CHART_FACTORY,
    IDS_BAR_CHART_FACTORY,
    IDS_SCATTER_CHART_FACTORY,
    IDS_XY_CHART_FACTORY,
    18135,  // Timeline Chart: KcTimelineChartFactory
    18136,  // Event Band Chart: KcEventBandChartFactory
    18138,  // MultiVariate Chart: KcMultiVariateChartFactory
    18137,  // Cluster Graph: KcClusterGraphFactory
    18145,  // Organization Chart: KcOrgTreeFactory
    18146,  // Tree Chart: KcInheritanceTreeFactory
    18143,  // Spiral: KcSpiralPatternFactory
    18144,  // Horizon: KcHorizonPatternFactory
    18139,  // Linear Map: KcLinearMapFactory
    18133,  // Stock Chart: KcStockChartFactory
    18134,  // Candlestick Chart: KcCandleStickChartFactory
};

void Say(const CString& text) { KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION); }

// Whether the studio runs with its main window (else the chart is built
// without a view).
bool HasStudioFrame() {
  KcKorbenchApp* app = GetStudioApp();
  return app != nullptr && app->GetMainFrame() != nullptr && app->GetMainFrame()->GetSafeHwnd() != nullptr;
}

bool TakesExtras(int type) {
  switch (type) {
    case HostPieChart:
    case HostClusterGraph:
    case HostOrganizationChart:
    case HostTreeChart:
    case HostSpiral:
    case HostHorizon:
    case HostLinearMap:
    case HostStockChart:
    case HostCandlestickChart:
      return true;
    default:
      return false;
  }
}

CString At(const CStringArray& texts, INT_PTR index) { return index < texts.GetSize() ? texts[index] : CString(); }
bool At(const std::vector<bool>& flags, size_t index) { return index < flags.size() && flags[index]; }
template <class Number>
Number At(const std::vector<Number>& numbers, size_t index, Number otherwise) {
  return index < numbers.size() ? numbers[index] : otherwise;
}

void CopyList(const CStringArray& texts, KcStringDLP& into) {
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) into.AddTail(new CString(texts[i]));
}
void FreeList(KcStringDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

// The trading period of its unit's name: its place among the entries of
// string 17972 (compared exactly), -1 for a name not among them.
int TradingPeriodOf(const CString& name) { return KcMultiString(IDS_GRWIZ_PERIOD_UNITS).Find(name); }

// Fills one of the kind's records from the block's body, field by field in
// the order the body holds them (see host_chart_block.cpp); false for a
// record this import does not know.
bool FillRecord(const KcHostChartBlock& block, KcGrWizOption* record) {
  const CStringArray& texts = block.m_strings;
  const std::vector<bool>& flags = block.m_booleans;
  const std::vector<double>& numbers = block.m_doubles;
  if (auto* pie = dynamic_cast<KcPieChartOption1*>(record)) {
    // Include label, value, percentage; value column, label column.
    pie->m_includeLabel = At(flags, 0);
    pie->m_includeValue = At(flags, 1);
    pie->m_includePercentage = At(flags, 2);
    pie->m_valueColumn = At(texts, 0);
    pie->m_labelColumn = At(texts, 1);
  } else if (auto* values = dynamic_cast<KcColumnChartOption1*>(record)) {
    KcStringDLP columns;
    CopyList(block.m_list, columns);
    values->SetValueColumns(columns);
    FreeList(columns);
  } else if (auto* labels = dynamic_cast<KcColumnChartOption2*>(record)) {
    labels->m_categoryColumn = At(texts, 0);
    labels->m_valueLabels = At(flags, 0);
    labels->m_stacked = At(flags, 1);
  } else if (auto* point = dynamic_cast<KcPointChartOption*>(record)) {
    point->m_xColumn = At(texts, 0);
    point->m_yColumn = At(texts, 1);
  } else if (auto* timeline = dynamic_cast<KcTimelineChartOption1*>(record)) {
    timeline->m_dateField = At(texts, 0);
    timeline->m_valueField = At(texts, 1);
  } else if (auto* band = dynamic_cast<KcEventBandChartOption1*>(record)) {
    band->m_startField = At(texts, 0);
    band->m_endField = At(texts, 1);
  } else if (auto* variables = dynamic_cast<KcMultiVariateOption1*>(record)) {
    KcStringDLP names;
    CopyList(block.m_list, names);
    variables->SetVariables(names);
    FreeList(names);
  } else if (auto* size = dynamic_cast<KcMultiVariateOption2*>(record)) {
    // The two integers before the lengths reach no record.
    size->m_width = KcDimension(At(numbers, 0, 6.0));
    size->m_height = KcDimension(At(numbers, 1, 4.0));
    size->m_horzGap = KcDimension(At(numbers, 2, 0.2));
    size->m_vertGap = KcDimension(At(numbers, 3, 0.2));
  } else if (auto* cluster = dynamic_cast<KcClusterGraphOption1*>(record)) {
    cluster->m_parentField = At(texts, 0);
    cluster->m_childField = At(texts, 1);
    cluster->m_maxVisibleDepth = At(numbers, 0, 2.0);
  } else if (auto* org = dynamic_cast<KcOrgTreeOption1*>(record)) {
    // Parent, child; child size; label field; add labels.
    org->m_parentField = At(texts, 0);
    org->m_childField = At(texts, 1);
    org->m_childSize = At(numbers, 0, 0.75);
    org->m_labelField = At(texts, 2);
    org->m_addLabels = At(flags, 0);
  } else if (auto* tree = dynamic_cast<KcInheritanceTreeOption1*>(record)) {
    // Parent, child; initial levels; label field; add labels.
    tree->m_parentField = At(texts, 0);
    tree->m_childField = At(texts, 1);
    tree->m_initialLevels = static_cast<UINT>(At(block.m_integers, 0, 1));
    tree->m_labelField = At(texts, 2);
    tree->m_addLabels = At(flags, 0);
  } else if (auto* format = dynamic_cast<KcLinearMapOption1*>(record)) {
    format->m_openBoundaries = At(flags, 0);
  } else if (auto* boundary = dynamic_cast<KcLinearMapOption2*>(record)) {
    // Boundary field, label wanted (an integer), label text.
    boundary->m_boundaryField = At(texts, 0);
    boundary->m_labelWanted = At(block.m_integers, 0, 0) != 0;
    boundary->m_labelText = At(texts, 1);
  } else if (auto* stock = dynamic_cast<KcStockChartOption1*>(record)) {
    // Trading period; date, high, low, open, close, volume; first flag,
    // second flag, show volume. A candlestick's record is the same.
    stock->m_period = TradingPeriodOf(At(texts, 0));
    stock->m_dateColumn = At(texts, 1);
    stock->m_highColumn = At(texts, 2);
    stock->m_lowColumn = At(texts, 3);
    stock->m_openColumn = At(texts, 4);
    stock->m_closeColumn = At(texts, 5);
    stock->m_volumeColumn = At(texts, 6);
    stock->m_firstFlag = At(flags, 0);
    stock->m_secondFlag = At(flags, 1);
    stock->m_showVolume = At(flags, 2);
  } else {
    return false;
  }
  return true;
}

void FillRecords(const KcHostChartBlock& block, KcGrWizOptionDLP& records) {
  for (POSITION position = records.GetHeadPosition(); position != nullptr;) FillRecord(block, records.GetNext(position));
}

}  // namespace host_chart_import
}  // namespace

bool KcProjectDoc::ReadHostChart(const BYTE* data, DWORD length, KcChartDimensionOption* dimension,
                                 KcGraphFactory** factory) {
  *factory = nullptr;
  KcHostChartBlock block;
  const bool known = block.Read(data, length);
  dimension->m_height = block.m_height;
  dimension->m_width = block.m_width;
  dimension->m_title = block.m_title;
  dimension->m_radius = block.m_radius;
  if (!known) {
    CString text;
    text.LoadString(IDS_HOST_CHART_UNKNOWN_TYPE);
    host_chart_import::Say(text);
    return false;
  }
  *factory = MakeHostChartFactory(block, dimension);
  return true;
}

KcGraphFactory* KcProjectDoc::MakeHostChartFactory(const KcHostChartBlock& block, KcChartDimensionOption* dimension) {
  if (block.m_type < 0 || block.m_type >= HostChartTypeCount) return nullptr;
  auto* palette = dynamic_cast<KcGraphFactory*>(GetDrawingModel()->FindFactory(host_chart_import::kKindIds[block.m_type], GetDrawingModel()->GetGraphFactories()));
  if (palette == nullptr) {
    CString format;
    format.LoadString(IDS_HOST_CHART_KIND_MISSING);
    CString text;
    text.Format(format, static_cast<LPCSTR>(block.m_typeName));
    host_chart_import::Say(text);
    return nullptr;
  }
  auto* factory = static_cast<KcGraphFactory*>(palette->Clone());
  // The new factory's own records (the clone shares the palette's).
  KcGrWizOptionDLP none;
  factory->SetOptions(none);
  KcGrWizOptionDLP records;
  records.AddHeld(dimension);
  // A spiral or horizon carries no record of its own.
  if (block.m_type != HostSpiral && block.m_type != HostHorizon) {
    KcGrWizOptionDLP kind;
    factory->CreateOptions(&kind);
    host_chart_import::FillRecords(block, kind);
    records.AppendHeld(kind);
  }
  if (host_chart_import::TakesExtras(block.m_type)) {
    auto* extras = new KcJovExtrasGraphOption;
    extras->m_labelText = block.m_extrasLabel;
    extras->m_showLabel = block.m_extrasShowLabel;
    for (INT_PTR i = 0; i < block.m_extrasColumns.GetSize(); ++i)
      extras->m_jovColumnNames.AddTail(new CString(block.m_extrasColumns[i]));
    extras->MakeColumns();
    records.AddHeld(extras);
    extras->Release();
  }
  factory->SetOptions(records);
  return factory;
}

KcDrawingNode* KcProjectDoc::InsertHostChart(KcGraphFactory* factory, KcChartDimensionOption* dimension) {
  KcDrawing* scene = FindDrawing("Scene1", false);
  if (scene == nullptr) {
    scene = CreateDrawing("Scene1");
    const bool added = scene != nullptr && AddDrawing(scene);
    if (scene != nullptr) scene->Release();
    if (!added) return nullptr;
  }
  KcDrawingLevel* level = scene->GetLevelAt(0);
  if (level == nullptr) return nullptr;
  // The host's query: a studio query the link names; it joins the world
  // only when the world is returned to the host.
  auto* query = new KcQuery("JOV_QUERY");
  query->SetConnectionName("JOV");
  query->SetSql("JOV_QUERY");
  query->SetSqlMode(true);
  auto* link = new KcQueryLinkNode;
  link->SetDocument(this);
  link->SetQuery(query);
  query->Release();
  GraphCreationMode = KcGraphFactory::kHostChartMode;
  KcDrawingNode* graph = factory->BuildFromWizard(this, link, level);
  GraphCreationMode = 0;
  link->Release();
  const bool inserted = graph != nullptr && level->AddNode(graph);
  if (!inserted) {
    if (graph != nullptr) graph->Release();
    CString text;
    text.LoadString(IDS_MAKING_ELEMENT_FAILED);
    host_chart_import::Say(text);
    return nullptr;
  }
  factory->OnNodeInserted(this, graph);
  // The title above the graph: above the pie's radius, else above half its
  // height.
  const double above = factory->GetName() == "Pie Chart" || factory->GetName() == "PieChart"
                           ? dimension->m_radius + 1.0
                           : dimension->m_height / 2.0 + 1.0;
  if (KcBoundedTextNodeFactory* texts = GetDrawingModel()->GetBoundedTextFactory()) {
    if (KcTextNode* title = KcBoundedTextNodeFactory::CreateTextNode(texts, 0, above, dimension->m_title)) {
      title->SetWidth(KcDimension(10.0));
      title->SetHeight(KcDimension(1.0));
      title->SetBold(true);
      title->SetFontSize(16);
      title->SetFixedSize(false);
      title->SetHorzAlignment(2);
      level->AddNode(title);
      title->Release();
    }
  }
  graph->Release();
  return graph;
}

bool KcProjectDoc::ImportHostChart(const BYTE* data, DWORD length) {
  auto* dimension = new KcChartDimensionOption;
  KcGraphFactory* factory = nullptr;
  bool read = false;
  try {
    read = ReadHostChart(data, length, dimension, &factory);
  } catch (CArchiveException* e) {
    e->ReportError();
    e->Delete();
  }
  bool imported = false;
  if (read && factory != nullptr) {
    // In the studio the graph goes into Scene1's design view; a tool
    // without windows builds it straight into the scene.
    KcDrawing* scene = FindDrawing("Scene1", true);
    KcComponentDoc* sceneDoc = scene != nullptr ? scene->GetComponentDoc() : nullptr;
    if (sceneDoc == nullptr || !sceneDoc->BuildChartScene(factory, dimension)) {
      if (!host_chart_import::HasStudioFrame()) InsertHostChart(factory, dimension);
    }
    imported = true;
  }
  if (factory != nullptr) delete factory;
  dimension->Release();
  return imported;
}

bool ApplyHostChart(KcProjectDoc* document, const BYTE* data, DWORD length) {
  return document != nullptr && document->ImportHostChart(data, length);
}
