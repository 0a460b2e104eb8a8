// The import of a chart laid out by the host query product: the chart block
// is read (host_chart_block.h), a new factory of the chart's kind is made
// from the palette's and given the records the wizard would have filled,
// preceded by the size the host asks for, and the kind builds the graph in
// scene Scene1 in graph creation mode 8 over the host's query JOV_QUERY.
#include <vector>

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/graphwizard/host_chart_block.h"
#include "client/korbench/graphwizard/scatter_chart.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ui_utilities.h"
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

// The block's body as a headless build's options, for the kinds that read
// them (ApplyBuildOptions): the column fields in the block's order, the
// label column as "category", the trading period as "period", the open
// boundaries of a linear map as "open".
KsGrWizBuildOptions BuildOptions(const KcHostChartBlock& block) {
  KsGrWizBuildOptions options;
  const auto values = [&](INT_PTR from, INT_PTR count) {
    for (INT_PTR i = from; i < from + count; ++i) options.values.push_back(At(block.m_strings, i));
  };
  switch (block.m_type) {
    case HostPieChart:
      values(0, 1);
      options.named["category"] = At(block.m_strings, 1);
      break;
    case HostMultiVariateChart:
      for (INT_PTR i = 0; i < block.m_list.GetSize(); ++i) options.values.push_back(block.m_list[i]);
      break;
    case HostOrganizationChart:
    case HostTreeChart:
      values(0, 3);
      if (At(block.m_booleans, 0)) options.flags.push_back("labels");
      break;
    case HostLinearMap:
      values(0, 1);
      if (At(block.m_booleans, 0)) options.flags.push_back("open");
      break;
    case HostStockChart:
    case HostCandlestickChart:
      options.named["period"] = At(block.m_strings, 0);
      values(1, 6);
      break;
    default:
      values(0, block.m_strings.GetSize());
      break;
  }
  return options;
}

// Fills the kind's records from the block: exactly for the kinds whose
// records this file knows, through their headless options for the rest.
void FillRecords(const KcHostChartBlock& block, KcGrWizOptionDLP& records) {
  const KsGrWizBuildOptions options = BuildOptions(block);
  for (POSITION position = records.GetHeadPosition(); position != nullptr;) {
    KcGrWizOption* record = records.GetNext(position);
    if (auto* values = dynamic_cast<KcColumnChartOption1*>(record)) {
      KcStringDLP columns;
      for (INT_PTR i = 0; i < block.m_list.GetSize(); ++i) columns.AddTail(new CString(block.m_list[i]));
      values->SetValueColumns(columns);
      while (!columns.IsEmpty()) delete columns.RemoveHead();
    } else if (auto* labels = dynamic_cast<KcColumnChartOption2*>(record)) {
      labels->m_categoryColumn = At(block.m_strings, 0);
      labels->m_valueLabels = At(block.m_booleans, 0);
      labels->m_stacked = At(block.m_booleans, 1);
    } else if (auto* point = dynamic_cast<KcPointChartOption*>(record)) {
      point->m_xColumn = At(block.m_strings, 0);
      point->m_yColumn = At(block.m_strings, 1);
    } else {
      record->ApplyBuildOptions(options);
    }
  }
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
  SetGraphCreationMode(KcGraphFactory::kHostChartMode);
  KcDrawingNode* graph = factory->BuildFromWizard(this, link, level);
  SetGraphCreationMode(0);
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
    InsertHostChart(factory, dimension);
    imported = true;
  }
  if (factory != nullptr) delete factory;
  dimension->Release();
  return imported;
}
