#include "client/korbench/graphwizard/pie_chart.h"

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/graphwizard/chart_kind_support.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/layout_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/axes/locator_factory.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/disp_id_array.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace pie_chart {

KcDispIDArray Path(LONG group, LONG member) {
  KcDispIDArray ids;
  ids.Add(group);
  ids.Add(member);
  return ids;
}

// Whether the catalogue offers the sum aggregate of a function library
// taking one argument (a repeated last one not counted).
bool IsSumAvailable() {
  const KcFunctionInfo* info = KcFunctionLibraryMgr::GetInstance()->FindFunction("sum", -1);
  return info != nullptr && !info->IsBuiltIn() && info->GetFixedArgumentCount() == 1;
}

// A pie-slice locator graph named after the factory (a reference for the
// caller), or null.
KcLocatorGraphNode* CreatePieGraph(const KcShapeNodeFactory& factory) {
  auto* graph = new KcLocatorGraphNode;
  graph->SetDefaultNameId(factory.GetResourceId(), false);
  graph->SetName(factory.GetName());
  auto* locatorFactory = new KcBuiltInDLFactory(PIE_SLICE_LOCATOR);
  auto* locator = new KcLocatorNode(locatorFactory);
  locatorFactory->Release();
  const bool set = graph->SetLocator(locator);
  locator->Release();
  if (!set) {
    graph->Release();
    return nullptr;
  }
  graph->SetLocation(KcDimension(0.0), KcDimension(0.0));
  return graph;
}

}  // namespace pie_chart
}  // namespace

KcPieChartOption1::~KcPieChartOption1() {
  while (!m_columnNames.IsEmpty()) delete m_columnNames.RemoveHead();
}

void KcPieChartOption1::SetColumns(const KcStringDLP& names) {
  CopyColumnNames(names, m_columnNames);
  if (IsChosenColumnAmong(m_valueColumn, names, false) && IsChosenColumnAmong(m_labelColumn, names, true)) return;
  m_valueColumn.Empty();
  m_labelColumn.Empty();
}

CString PieSliceTextFormula(const KcPieChartOption1& record, bool sumAvailable) {
  CString text;
  if (record.m_includeLabel) {
    if (!record.m_labelColumn.IsEmpty())
      text = record.m_labelColumn;
    else
      text = "\"" + LoadResourceText(IDS_LABEL_BAR_SLOT_LABEL) + "\"";
  }
  const CString& value = record.m_valueColumn;
  if (record.m_includeValue) text = text.IsEmpty() ? value : text + " + \"\\n\" + " + value;
  if (record.m_includePercentage && sumAvailable) {
    const CString percentage = "formatnum(\"0%\", " + value + " / sum(" + value + "))";
    if (text.IsEmpty())
      text = percentage;
    else if (record.m_includeValue)
      text += " + \" (\" + " + percentage + " + \")\"";
    else
      text += " + \"\\n\" + " + percentage;
  }
  return text;
}

KcPieChartFactory::KcPieChartFactory() : KcGraphFactory(IDS_PIE_CHART_FACTORY) {}

bool KcPieChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  if (m_wizardOptions.IsEmpty()) {
    KcGrWizOption* record = new KcPieChartOption1;
    m_wizardOptions.AddHeld(record);
    record->Release();
  }
  if (list != nullptr) list->AppendHeld(m_wizardOptions);
  return true;
}

KcDrawingNode* KcPieChartFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  const bool imported = m_graphBuildMode == kLayoutBuildMode;
  m_graphBuildMode = 0;
  if (m_wizardOptions.IsEmpty() && !CreateOptions(nullptr)) return nullptr;
  KcPieChartOption1* record = nullptr;
  if (imported) {
    if (dynamic_cast<KcChartDimensionOption*>(GrWizOptionAt(m_wizardOptions, 0)) == nullptr) return nullptr;
    record = dynamic_cast<KcPieChartOption1*>(GrWizOptionAt(m_wizardOptions, 1));
  } else {
    record = dynamic_cast<KcPieChartOption1*>(GrWizOptionAt(m_wizardOptions, 0));
  }
  if (record == nullptr || record->m_valueColumn.IsEmpty()) return nullptr;

  KcLocatorGraphNode* graph = pie_chart::CreatePieGraph(*this);
  if (graph == nullptr) return nullptr;
  graph->SetRadius(KcDimension(1.0));
  KcDrawingLevel* level = nullptr;
  KcDataSetNode* dataSet = CreateDataSet(graph, link, &level);
  if (dataSet == nullptr || level == nullptr) {
    graph->Release();
    return nullptr;
  }
  KcFactoryParser parser(document, link);
  const CString& value = record->m_valueColumn;

  // The slice information, a node of the template scene itself.
  auto* info = new KcInfoNode(0);
  CString infoName;
  level->MakeNumberedName(infoName, info->GetName(), nullptr);
  info->SetName(infoName);
  parser.SetPropertyFormulaById(info, 1, value);
  const bool infoAdded = dataSet->GetTemplate()->AddSceneNode(info);
  info->Release();

  auto* slice = new KcDataSymbolNode(41);
  slice->SetName(LoadResourceText(IDS_SLICE_NODE_NAME));
  slice->SetBooleanPropertyByPath(pie_chart::Path(11, 104), true);
  slice->SetNumberPropertyByPath(pie_chart::Path(11, 1001), 255);
  const CString sequence = FindOrCreateColorSequence(document);
  if (!sequence.IsEmpty())
    parser.SetPropertyFormula(slice, slice->GetOrCreatePropertyByPath(pie_chart::Path(11, 1001)),
                              sequence + "(pointnumber())");
  parser.SetPropertyFormulaById(slice, 12, value);
  const bool sliceAdded = level->AddNode(slice);
  slice->Release();

  bool textAdded = true;
  const CString formula = PieSliceTextFormula(*record, record->m_includePercentage && pie_chart::IsSumAvailable());
  if (record->m_includeLabel || record->m_includeValue || record->m_includePercentage) {
    auto* panel = new KcPanelNode(10);
    KcTextNode* text =
        KcBoundedTextNodeFactory::CreateTextNode(GetDrawingModel()->GetBoundedTextFactory(), 1.5, 0,
                                                 LoadResourceText(IDS_SLICE_LABEL_NAME));
    text->SetFixedSize(true);
    if (!formula.IsEmpty()) parser.SetPropertyFormulaById(text, 3, formula);
    panel->AddChildShape(text);
    text->Release();
    textAdded = level->AddNode(panel);
    panel->Release();
  }
  if (!infoAdded || !sliceAdded || !textAdded) {
    graph->Release();
    return nullptr;
  }
  graph->SetDocument(document);
  return graph;
}

bool FillPieChartRecord(KcGrWizOption* record, const std::vector<CString>& values, const CString& category) {
  auto* pie = dynamic_cast<KcPieChartOption1*>(record);
  if (pie == nullptr) return false;
  pie->m_valueColumn = !values.empty() ? values[0] : CString();
  pie->m_labelColumn = category;
  if (!category.IsEmpty()) pie->m_includeLabel = true;
  return true;
}
