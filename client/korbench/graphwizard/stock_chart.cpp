/*
 * Builds stock and candlestick charts from a query for the graph wizard. A record holds the column
 * names, flags and period; its page shows them when the query is new and stores them again in
 * CanNextStep, or ApplyBuildOptions fills the record from build options. BuildGraph then turns the
 * record into axes, a data set, a price symbol and an optional volume symbol. Both kinds share
 * this code, and the meaning of the two price flags has to agree in GetFlagIds, IsOptionalColumn,
 * ApplyBuildOptions and BuildGraph.
 */
#include "client/korbench/graphwizard/stock_chart.h"

#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/graphwizard/chart_kind_support.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/props/disp_id_array.h"
#include "gpk/props/multi_string.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace stock_chart {

// The order of the two ids matters: the group comes first, so Path(30, 1001) names member 1001 of
// group 30.
KcDispIDArray Path(LONG group, LONG member) {
  KcDispIDArray ids;
  ids.Add(group);
  ids.Add(member);
  return ids;
}

// The record's columns in the order date, open, high, low, close, volume.
CString* Columns(KcStockChartOption1& record, int index) {
  // The result points into the record, so callers read and assign the column through it while the
  // record lives. The index is not checked and must be 0 to 5; index 3, for example, is the low
  // column.
  CString* columns[] = {&record.m_dateColumn, &record.m_openColumn,  &record.m_highColumn,
                        &record.m_lowColumn,  &record.m_closeColumn, &record.m_volumeColumn};
  return columns[index];
}

// The pages' column boxes in the same order.
constexpr UINT kColumnBoxes[6] = {IDC_PRICE_DATE_FIELD, IDC_PRICE_OPEN_FIELD,  IDC_PRICE_HIGH_FIELD,
                                  IDC_PRICE_LOW_FIELD,  IDC_PRICE_CLOSE_FIELD, IDC_PRICE_VOLUME_FIELD};

}  // namespace stock_chart
}  // namespace

// -------------------------------------------------------------- records

double KcStockChartOption1::GetPeriodLength(int period) {
  // BuildGraph scales this by 0.8 for the price symbol and 0.5 for the volume symbol, so an hour
  // gives about 0.0417 here and about 0.0333 for the price. The literals are doubles because 1 /
  // 24 in integers would be 0.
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

void KcStockChartOption1::SetColumns(const KcStringDLP& names) {
  KcGrWizOption::SetColumns(names);
  // The columns stand or fall together: the loop stops at the first one that fails and then all
  // six are emptied. If only a recorded volume column is gone from the new query, the date and
  // price columns are cleared too; had the volume been empty, it would have passed.
  bool keep = true;
  for (int i = 0; i < 6 && keep; ++i)
    keep = IsChosenColumnAmong(*stock_chart::Columns(*this, i), names, IsOptionalColumn(i));
  if (keep) return;
  for (int i = 0; i < 6; ++i) stock_chart::Columns(*this, i)->Empty();
}

void KcStockChartOption1::ApplyBuildOptions(const KsGrWizBuildOptions& options) {
  if (options.Has("period")) {
    KcMultiString periods(IDS_GRWIZ_PERIOD_UNITS);
    // An unknown period name gives a negative index and leaves the period as it was.
    const int index = periods.FindNoCase(options.Named("period"));
    if (index >= 0) m_period = index;
  }
  // The columns are stored before the flags because the flags below are derived from them.
  for (int i = 0; i < 6; ++i) *stock_chart::Columns(*this, i) = options.Value(static_cast<size_t>(i));
  // The same flag belongs to different columns in the two kinds, so the record tests its own type.
  // A given high column sets the first flag of a candlestick but has no effect on the flags of a
  // stock chart.
  const bool candle = dynamic_cast<KcCandlestickChartOption1*>(this) != nullptr;
  // Flags are only raised here, so one that is already set stays set when its column is empty.
  if (!(candle ? m_highColumn : m_openColumn).IsEmpty()) m_firstFlag = true;
  if (!(candle ? m_lowColumn : m_closeColumn).IsEmpty()) m_secondFlag = true;
  if (!m_volumeColumn.IsEmpty()) m_showVolume = true;
}

// The page works directly on this record through the pointer, so the record has to outlive it.
KcGraphWizardPpg* KcStockChartOption1::CreatePage() { return new KcStockChartPpg1(this); }
KcGraphWizardPpg* KcCandlestickChartOption1::CreatePage() { return new KcCandlestickChartPpg1(this); }

// ---------------------------------------------------------------- pages

KcStockChartPpg1::KcStockChartPpg1(KcStockChartOption1* record)
    : KcStockChartPpg1(IDD_STOCK_CHART_PAGE, record) {}

// Both kinds are constructed through here with their own dialog template. Each template needs the
// period box and the six column boxes, since DoDataExchange attaches them by the same ids for
// both.
KcStockChartPpg1::KcStockChartPpg1(UINT nIDTemplate, KcStockChartOption1* record)
    : KcGraphWizardKindPpg(nIDTemplate, 0, record) {}

KcCandlestickChartPpg1::KcCandlestickChartPpg1(KcCandlestickChartOption1* record)
    : KcStockChartPpg1(IDD_CANDLESTICK_CHART_PAGE, record) {}

// The order is first flag, second flag, volume. OnSetActive and CanNextStep pair these ids with
// the record's flags by position.
void KcStockChartPpg1::GetFlagIds(UINT ids[3]) const {
  ids[0] = IDC_SHOW_OPEN;
  ids[1] = IDC_SHOW_CLOSE;
  ids[2] = IDC_SHOW_VOLUME;
}

void KcCandlestickChartPpg1::GetFlagIds(UINT ids[3]) const {
  ids[0] = IDC_SHOW_HIGH;
  ids[1] = IDC_SHOW_LOW;
  ids[2] = IDC_SHOW_VOLUME;
}

UINT KcStockChartPpg1::FlagOfColumnBox(UINT id) const {
  UINT flags[3];
  GetFlagIds(flags);
  // The first check box tells the kind, so this method needs no override; a derived page that
  // changes GetFlagIds must keep that distinction.
  const bool candle = flags[0] == IDC_SHOW_HIGH;
  if (id == IDC_PRICE_VOLUME_FIELD) return flags[2];
  if (id == (candle ? IDC_PRICE_HIGH_FIELD : IDC_PRICE_OPEN_FIELD)) return flags[0];
  if (id == (candle ? IDC_PRICE_LOW_FIELD : IDC_PRICE_CLOSE_FIELD)) return flags[1];
  // The date and the two prices the kind always shows have no check box. For a stock chart the
  // high box ends here, for a candlestick the open box.
  return 0;
}

void KcStockChartPpg1::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  // Controls are attached on the first exchange and left alone on later ones. Their contents are
  // not exchanged here but in OnSetActive and CanNextStep.
  if (m_period.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_TRADING_PERIOD, m_period);
  for (int i = 0; i < 6; ++i)
    if (m_columns[i].GetSafeHwnd() == nullptr) DDX_Control(pDX, static_cast<int>(stock_chart::kColumnBoxes[i]), m_columns[i]);
}

BOOL KcStockChartPpg1::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT code = HIWORD(wParam);
  // While OnSetActive fills the boxes, m_filling keeps their notifications from checking flags
  // that the record has off. The period box also sends these codes, but FlagOfColumnBox returns 0
  // for it.
  if (!m_filling && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE))
    if (const UINT flag = FlagOfColumnBox(LOWORD(wParam))) ::CheckDlgButton(GetSafeHwnd(), static_cast<int>(flag), BST_CHECKED);
  return KcGraphWizardPpg::OnCommand(wParam, lParam);
}

BOOL KcStockChartPpg1::OnSetActive() {
  SetUIFont(IDC_TRADING_PERIOD);
  for (UINT id : stock_chart::kColumnBoxes) SetUIFont(static_cast<int>(id));
  const KeQuerySync sync = SyncQueryColumns(m_record);
  if (sync == NoQuery) return FALSE;
  // The controls are filled only for a new query, so coming back to the page with the same query
  // keeps what the user entered.
  if (sync == NewQuery) {
    m_filling = true;
    m_period.ResetContent();
    KcMultiString periods(IDS_GRWIZ_PERIOD_UNITS);
    for (int i = 0; i < periods.GetSize(); ++i) m_period.AddString(periods.GetAt(i));
    // The period is an index into the list, so the entries of the string must follow the order of
    // KePeriod.
    m_period.SetCurSel(m_record->m_period);
    for (int i = 0; i < 6; ++i) {
      FillColumnCombo(m_columns[i]);
      m_columns[i].SetWindowText(*stock_chart::Columns(*m_record, i));
    }
    UINT flags[3];
    GetFlagIds(flags);
    const bool values[3] = {m_record->m_firstFlag, m_record->m_secondFlag, m_record->m_showVolume};
    for (int i = 0; i < 3; ++i)
      ::CheckDlgButton(GetSafeHwnd(), static_cast<int>(flags[i]), values[i] ? BST_CHECKED : BST_UNCHECKED);
    m_filling = false;
  }
  return KcGraphWizardPpg::OnSetActive();
}

bool KcStockChartPpg1::CanNextStep() {
  // Without attached controls there is nothing to read, and the record keeps its values.
  if (m_period.GetSafeHwnd() == nullptr) return true;
  CString period;
  m_period.GetWindowText(period);
  // The check comes before the first write, so a refused period leaves the whole record unchanged.
  const int index = KcMultiString(IDS_GRWIZ_PERIOD_UNITS).Find(period);
  if (index < 0) {
    ::MessageBeep(static_cast<UINT>(-1));
    m_period.SetFocus();
    return false;
  }
  m_record->m_period = index;
  for (int i = 0; i < 6; ++i) m_columns[i].GetWindowText(*stock_chart::Columns(*m_record, i));
  UINT flags[3];
  GetFlagIds(flags);
  m_record->m_firstFlag = ::IsDlgButtonChecked(GetSafeHwnd(), static_cast<int>(flags[0])) == BST_CHECKED;
  m_record->m_secondFlag = ::IsDlgButtonChecked(GetSafeHwnd(), static_cast<int>(flags[1])) == BST_CHECKED;
  m_record->m_showVolume = ::IsDlgButtonChecked(GetSafeHwnd(), static_cast<int>(flags[2])) == BST_CHECKED;
  return true;
}

// Each entry brings its own closing quote and column, and the code around it adds the opening
// quote. With only a close column c the result is ='{' + 'close=' + c +'}'.
CString PriceToolTipFormula(const CString& open, const CString& close, const CString& high, const CString& low) {
  const std::pair<UINT, const CString*> prices[] = {
      {IDS_PRICE_TIP_OPEN, &open}, {IDS_PRICE_TIP_CLOSE, &close}, {IDS_PRICE_TIP_HIGH, &high}, {IDS_PRICE_TIP_LOW, &low}};
  CString entries;
  for (const auto& [label, column] : prices) {
    if (column->IsEmpty()) continue;
    CString entry;
    // The loaded texts are temporaries that live until the end of this statement, long enough for
    // Format to read their pointers.
    entry.Format(LoadResourceText(IDS_PRICE_TIP_ENTRY), static_cast<LPCSTR>(LoadResourceText(label)),
                 static_cast<LPCSTR>(*column));
    if (!entries.IsEmpty()) entries += " + ', ";
    entries += entry;
  }
  if (entries.IsEmpty()) return CString();
  // The leading CString is needed because two string literals cannot be added with +.
  return CString("=") + "'{'" + " + '" + entries + " +" + "'}'";
}

// ------------------------------------------------------------ factories

KcStockChartFactory::KcStockChartFactory() : KcGraphFactory(IDS_STOCK_CHART_FACTORY) {}
KcCandleStickChartFactory::KcCandleStickChartFactory() : KcStockChartFactory(IDS_CANDLESTICK_CHART_FACTORY) {}

bool KcStockChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) { made.AddNew(new KcStockChartOption1); });
}

// The candlestick record derives from the stock record, so BuildGraph can fetch either one as
// KcStockChartOption1.
bool KcCandleStickChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) { made.AddNew(new KcCandlestickChartOption1); });
}

KcDrawingNode* KcStockChartFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* target) {
  KcGraphBuild build(this, document);
  auto* record = build.Record<KcStockChartOption1>(0);
  if (record == nullptr) return nullptr;
  // An imported chart's tool tip names the host's columns.
  KcJovExtrasGraphOption* extras = build.IsHostChart() ? HostChartExtras(*this) : nullptr;
  // Without the extras there are no host column names for the tool tip, so an imported chart is
  // given up before anything is built.
  if (build.IsHostChart() && extras == nullptr) return nullptr;
  TNodeRef<KcRectangleGraphNode> graph(CreateRectangleGraph(0, 0, build.Width(3.0), build.Height(2.0)));
  KcCartesianAxisNode* dateAxis = AddNamedAxis(document, graph.Get(), 0, 2, IDS_DATE_AXIS_NAME);
  KcCartesianAxisNode* priceAxis = AddNamedAxis(document, graph.Get(), 1, 0, IDS_PRICE_AXIS_NAME);
  if (dateAxis == nullptr || priceAxis == nullptr) return nullptr;
  KcCartesianAxisNode* volumeAxis = nullptr;
  if (record->m_showVolume) {
    // With volume shown, the price axis moves to 0.65 and the volume axis is set to 0.35; without
    // it the price axis keeps its initial value.
    priceAxis->SetAxisValue(0.65);
    volumeAxis = AddNamedAxis(document, graph.Get(), 1, 0, IDS_VOLUME_AXIS_NAME);
    if (volumeAxis == nullptr) return nullptr;
    volumeAxis->SetAxisValue(0.35);
  }
  KcDrawingLevel* level = nullptr;
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &level));
  // The symbols are added to the level that comes with the data set, so neither may be missing.
  if (!dataSet || level == nullptr) return nullptr;

  KcFactoryParser parser(document, link);
  const bool candle = IsCandlestick();
  const double period = record->GetPeriodLength();
  TNodeRef<KcDataSymbolNode> price(new KcDataSymbolNode(candle ? 39 : 38));
  SetNumberOrLookup(parser, price.Get(), 1, 0.0, record->m_dateColumn);
  price->SetNumberProperty(2, 0.8 * period);
  // Stock: open and close only with their flags; candlestick: high and low.
  const bool first = record->m_firstFlag;
  const bool second = record->m_secondFlag;
  // An empty name means the price is not read. A stock chart with only the first flag set passes
  // open, high and low and leaves close empty; a candlestick with the same flags passes open, high
  // and close and leaves low empty.
  const CString open = candle || first ? record->m_openColumn : CString();
  const CString high = !candle || first ? record->m_highColumn : CString();
  const CString low = !candle || second ? record->m_lowColumn : CString();
  const CString close = candle || second ? record->m_closeColumn : CString();
  // Properties 3 to 6 take open, high, low and close, each with a constant beside the column; 7
  // and 8 carry the two flags.
  SetNumberOrLookup(parser, price.Get(), 3, -0.5, open);
  price->SetBooleanProperty(7, first);
  SetNumberOrLookup(parser, price.Get(), 4, 1.0, high);
  SetNumberOrLookup(parser, price.Get(), 5, -1.0, low);
  price->SetBooleanProperty(8, second);
  SetNumberOrLookup(parser, price.Get(), 6, 0.5, close);
  if (candle) {
    price->SetNumberPropertyByPath(stock_chart::Path(30, 1001), 65280);
    price->SetNumberPropertyByPath(stock_chart::Path(40, 1001), 255);
  }
  if (extras != nullptr) {
    // The tool tip has a different property id in each of the two price symbols.
    const LONG tip = candle ? 21 : 14;
    const CString formula = PriceToolTipFormula(open, close, high, low);
    if (formula.IsEmpty()) {
      price->SetTextProperty(tip, CString());
    } else {
      SetStringFormulaOverColumns(price.Get(), tip, formula, target, extras->m_jovColumnNames);
    }
  }
  // The symbol is tied to both axes here, after its properties are set; a refusal ends the build
  // with null.
  if (!level->AddNode(price.Get(), dateAxis, priceAxis, false)) return nullptr;

  if (record->m_showVolume) {
    TNodeRef<KcDataSymbolNode> volume(new KcDataSymbolNode(32));
    volume->SetName(LoadResourceText(IDS_VOLUME_BAR_NAME));
    // Volume uses the same date column and date axis as the price, so both symbols of a row share
    // one date. Only the value axis differs.
    SetNumberOrLookup(parser, volume.Get(), 1, 0.0, record->m_dateColumn);
    volume->SetNumberProperty(2, 0.5 * period);
    SetNumberOrLookup(parser, volume.Get(), 4, 1.0, record->m_volumeColumn);
    if (build.IsHostChart() && !record->m_volumeColumn.IsEmpty())
      parser.SetPropertyFormulaById(volume.Get(), 14, record->m_volumeColumn);
    volume->SetBooleanPropertyByPath(stock_chart::Path(21, 104), true);
    volume->SetNumberPropertyByPath(stock_chart::Path(21, 1001), 16711680);
    if (!level->AddNode(volume.Get(), dateAxis, volumeAxis, false)) return nullptr;
  }
  return build.Finish(graph);
}
