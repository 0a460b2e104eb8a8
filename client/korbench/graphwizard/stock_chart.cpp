#include "client/korbench/graphwizard/stock_chart.h"

#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/graphwizard/chart_kind_support.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/props/disp_id_array.h"
#include "gpk/props/multi_string.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace stock_chart {

KcDispIDArray Path(LONG group, LONG member) {
  KcDispIDArray ids;
  ids.Add(group);
  ids.Add(member);
  return ids;
}

// The record's columns in the order date, open, high, low, close, volume.
CString* Columns(KcStockChartOption1& record, int index) {
  CString* columns[] = {&record.m_dateColumn,  &record.m_openColumn,  &record.m_highColumn,
                        &record.m_lowColumn,   &record.m_closeColumn, &record.m_volumeColumn};
  return columns[index];
}

// The kind's record in the mode: after the dimension record for a chart of
// the host's layout (null without one), else first.
KcStockChartOption1* PickRecord(const KcGrWizOptionDLP& records, bool imported, KcChartDimensionOption** size) {
  *size = nullptr;
  if (imported) {
    *size = dynamic_cast<KcChartDimensionOption*>(GrWizOptionAt(records, 0));
    if (*size == nullptr) return nullptr;
    return dynamic_cast<KcStockChartOption1*>(GrWizOptionAt(records, 1));
  }
  return dynamic_cast<KcStockChartOption1*>(GrWizOptionAt(records, 0));
}

}  // namespace stock_chart
}  // namespace

double KcStockChartOption1::GetPeriodLength(int period) {
  switch (period) {
    case Second:
      return 1.0 / 86400.0;
    case Minute:
      return 1.0 / 1440.0;
    case Hour:
      return 1.0 / 24.0;
    case Day:
      return 1.0;
    case Week:
      return 7.0;
    case Month:
      return 30.0;
    case Year:
      return 365.0;
    default:
      return 1.0;
  }
}

KcStockChartOption1::~KcStockChartOption1() {
  while (!m_columnNames.IsEmpty()) delete m_columnNames.RemoveHead();
}

void KcStockChartOption1::SetColumns(const KcStringDLP& names) {
  CopyColumnNames(names, m_columnNames);
  bool keep = true;
  for (int i = 0; i < 6 && keep; ++i)
    keep = IsChosenColumnAmong(*stock_chart::Columns(*this, i), names, IsOptionalColumn(i));
  if (keep) return;
  for (int i = 0; i < 6; ++i) stock_chart::Columns(*this, i)->Empty();
}

KcStockChartFactory::KcStockChartFactory() : KcGraphFactory(IDS_STOCK_CHART_FACTORY) {}
KcCandleStickChartFactory::KcCandleStickChartFactory() : KcStockChartFactory(IDS_CANDLESTICK_CHART_FACTORY) {}

bool KcStockChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  if (m_wizardOptions.IsEmpty()) {
    KcGrWizOption* record = new KcStockChartOption1;
    m_wizardOptions.AddHeld(record);
    record->Release();
  }
  if (list != nullptr) list->AppendHeld(m_wizardOptions);
  return true;
}

bool KcCandleStickChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  if (m_wizardOptions.IsEmpty()) {
    KcGrWizOption* record = new KcCandlestickChartOption1;
    m_wizardOptions.AddHeld(record);
    record->Release();
  }
  if (list != nullptr) list->AppendHeld(m_wizardOptions);
  return true;
}

KcDrawingNode* KcStockChartFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  // The host layout's mode holds for one build, whatever it gives.
  const bool imported = m_graphBuildMode == kLayoutBuildMode;
  m_graphBuildMode = 0;
  if (m_wizardOptions.IsEmpty() && !CreateOptions(nullptr)) return nullptr;
  KcChartDimensionOption* size = nullptr;
  KcStockChartOption1* record = stock_chart::PickRecord(m_wizardOptions, imported, &size);
  if (record == nullptr) return nullptr;

  KcRectangleGraphNode* graph =
      CreateRectangleGraph(0, 0, size != nullptr ? size->m_width : 3.0, size != nullptr ? size->m_height : 2.0);
  KcCartesianAxisNode* dateAxis = AddNamedAxis(document, graph, 0, 2, IDS_DATE_AXIS_NAME);
  KcCartesianAxisNode* priceAxis = AddNamedAxis(document, graph, 1, 0, IDS_PRICE_AXIS_NAME);
  KcCartesianAxisNode* volumeAxis = nullptr;
  if (record->m_showVolume && priceAxis != nullptr) {
    priceAxis->SetLengthFraction(0.65);
    volumeAxis = AddNamedAxis(document, graph, 1, 0, IDS_VOLUME_AXIS_NAME);
    if (volumeAxis != nullptr) volumeAxis->SetLengthFraction(0.35);
  }
  KcDrawingLevel* level = nullptr;
  if (dateAxis == nullptr || priceAxis == nullptr || (record->m_showVolume && volumeAxis == nullptr) ||
      CreateDataSet(graph, link, &level) == nullptr || level == nullptr) {
    graph->Release();
    return nullptr;
  }

  KcFactoryParser parser(document, link);
  const bool candle = IsCandlestick();
  const double period = record->GetPeriodLength();
  auto* price = new KcDataSymbolNode(candle ? 39 : 38);
  SetNumberOrLookup(parser, price, 1, 0.0, record->m_dateColumn);
  price->SetNumberProperty(2, 0.8 * period);
  // Stock: open and close only with their flags; candlestick: high and low.
  const bool first = record->m_firstFlag;
  const bool second = record->m_secondFlag;
  SetNumberOrLookup(parser, price, 3, -0.5, candle || first ? record->m_openColumn : CString());
  price->SetBooleanProperty(7, first);
  SetNumberOrLookup(parser, price, 4, 1.0, !candle || first ? record->m_highColumn : CString());
  SetNumberOrLookup(parser, price, 5, -1.0, !candle || second ? record->m_lowColumn : CString());
  price->SetBooleanProperty(8, second);
  SetNumberOrLookup(parser, price, 6, 0.5, candle || second ? record->m_closeColumn : CString());
  if (candle) {
    price->SetNumberPropertyByPath(stock_chart::Path(30, 1001), 65280);
    price->SetNumberPropertyByPath(stock_chart::Path(40, 1001), 255);
  }
  const bool added = level->AddNode(price, dateAxis, priceAxis, false);
  price->Release();
  if (!added) {
    graph->Release();
    return nullptr;
  }

  if (record->m_showVolume) {
    auto* volume = new KcDataSymbolNode(32);
    volume->SetName(LoadResourceText(IDS_VOLUME_BAR_NAME));
    SetNumberOrLookup(parser, volume, 1, 0.0, record->m_dateColumn);
    volume->SetNumberProperty(2, 0.5 * period);
    SetNumberOrLookup(parser, volume, 4, 1.0, record->m_volumeColumn);
    if (imported && !record->m_volumeColumn.IsEmpty())
      parser.SetPropertyFormulaById(volume, 14, record->m_volumeColumn);
    volume->SetBooleanPropertyByPath(stock_chart::Path(21, 104), true);
    volume->SetNumberPropertyByPath(stock_chart::Path(21, 1001), 16711680);
    const bool volumeAdded = level->AddNode(volume, dateAxis, volumeAxis, false);
    volume->Release();
    if (!volumeAdded) {
      graph->Release();
      return nullptr;
    }
  }
  graph->SetDocument(document);
  return graph;
}

bool FillPriceChartRecord(KcGrWizOption* record, const std::vector<CString>& values, const CString& period) {
  auto* prices = dynamic_cast<KcStockChartOption1*>(record);
  if (prices == nullptr) return false;
  if (!period.IsEmpty()) {
    KcMultiString periods(IDS_GRWIZ_PERIOD_UNITS);
    const int index = periods.FindNoCase(period);
    if (index < 0) return false;
    prices->m_period = index;
  }
  for (int i = 0; i < 6; ++i) *stock_chart::Columns(*prices, i) = i < static_cast<int>(values.size()) ? values[i] : "";
  const bool candle = dynamic_cast<KcCandlestickChartOption1*>(prices) != nullptr;
  if (!(candle ? prices->m_highColumn : prices->m_openColumn).IsEmpty()) prices->m_firstFlag = true;
  if (!(candle ? prices->m_lowColumn : prices->m_closeColumn).IsEmpty()) prices->m_secondFlag = true;
  if (!prices->m_volumeColumn.IsEmpty()) prices->m_showVolume = true;
  return true;
}
