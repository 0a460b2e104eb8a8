/*
 * Draws a pie from a value column and an optional label column, one slice per row. The record is
 * filled by the page or from the build options, and SetColumns empties its columns when a new
 * query no longer has them. PieSliceTextFormula joins the three include flags into a single
 * formula. BuildGraph sets up the pie-slice locator graph and its data set, then adds the slice
 * information, the slice and, when a flag is set, a panel with the text that shows the formula.
 */
#include "client/korbench/graphwizard/pie_chart.h"

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/graphwizard/chart_kind_support.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/layout_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/axes/locator.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/disp_id_array.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace pie_chart {

// A property path of two steps, outer id first: Path(11, 104) addresses property 104 inside
// property 11.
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
  // A sum that is missing, built in or takes another number of arguments gives false, and the
  // percentage is then left out of the slice text.
  return info != nullptr && !info->IsBuiltIn() && info->GetFixedArgumentCount() == 1;
}

}  // namespace pie_chart
}  // namespace

// -------------------------------------------------------------- records

void KcPieChartOption1::SetColumns(const KcStringDLP& names) {
  KcGrWizOption::SetColumns(names);
  // The two columns are kept or dropped together, and only the label may be empty. With value
  // Sales, label Area and the new names Region and Sales, both are emptied although Sales is still
  // there.
  if (IsChosenColumnAmong(m_valueColumn, names, false) && IsChosenColumnAmong(m_labelColumn, names, true)) return;
  m_valueColumn.Empty();
  m_labelColumn.Empty();
}

void KcPieChartOption1::ApplyBuildOptions(const KsGrWizBuildOptions& options) {
  m_valueColumn = options.Value(0);
  m_labelColumn = options.Named("category");
  // A label column switches the label on; without one the flag keeps the value it had.
  if (!m_labelColumn.IsEmpty()) m_includeLabel = true;
}

KcGraphWizardPpg* KcPieChartOption1::CreatePage() { return new KcPieChartPpg1(this); }

// Builds the text from left to right, and each part looks at whether something stands before it.
// With label Region, value Sales and all flags set, the result is Region, a quoted line break,
// Sales and then the share in brackets, all joined by plus signs. The result is empty when no flag
// is set, or when only the percentage is wanted and sumAvailable is false.
CString PieSliceTextFormula(const KcPieChartOption1& record, bool sumAvailable, bool hostLabel) {
  CString text;
  if (record.m_includeLabel) {
    if (!record.m_labelColumn.IsEmpty())
      text = hostLabel ? HostFormulaOperand(record.m_labelColumn) : record.m_labelColumn;
    else
      text = "\"" + LoadResourceText(IDS_LABEL_BAR_SLOT_LABEL) + "\"";
  }
  // The value is inserted as it stands for a host chart too; only the label is converted with
  // HostFormulaOperand.
  const CString& value = record.m_valueColumn;
  if (record.m_includeValue) text = text.IsEmpty() ? value : text + " + \"\n\" + " + value;
  if (record.m_includePercentage && sumAvailable) {
    const CString percentage = "formatnum(\"0%\", " + value + " / sum(" + value + "))";
    // After a value the share follows on the same line, so 25 out of a total of 250 reads 25
    // (10%). After a label alone it gets a line of its own.
    if (text.IsEmpty())
      text = percentage;
    else if (record.m_includeValue)
      text += " + \" (\" + " + percentage + " + \")\"";
    else
      text += " + \"\n\" + " + percentage;
  }
  return text;
}

// ----------------------------------------------------------------- page

KcPieChartPpg1::KcPieChartPpg1(KcPieChartOption1* record) : KcGraphWizardKindPpg(IDD_PIE_CHART_PAGE, 0, record) {}

void KcPieChartPpg1::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  // Data exchange can run repeatedly, so each combo box is attached only while it has no window.
  // Texts and check boxes are not exchanged here; OnSetActive loads them and CanNextStep stores
  // them.
  if (m_value.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_PIE_VALUE_FIELD, m_value);
  if (m_label.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_PIE_LABEL_FIELD, m_label);
}

BOOL KcPieChartPpg1::OnInitDialog() {
  KcGraphWizardPpg::OnInitDialog();
  SetUIFont(IDC_PIE_VALUE_FIELD);
  SetUIFont(IDC_PIE_LABEL_FIELD);
  m_value.SetFocus();
  return FALSE;
}

BOOL KcPieChartPpg1::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT code = HIWORD(wParam);
  // m_filling keeps out notifications raised while OnSetActive loads the boxes, so that only the
  // user's own change of the label checks the box.
  if (!m_filling && LOWORD(wParam) == IDC_PIE_LABEL_FIELD && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE))
    ::CheckDlgButton(GetSafeHwnd(), IDC_PIE_INCLUDE_LABEL, BST_CHECKED);
  return KcGraphWizardPpg::OnCommand(wParam, lParam);
}

BOOL KcPieChartPpg1::OnSetActive() {
  // Without a query the page refuses to become active. The boxes are reloaded from the record only
  // for a new query; otherwise what the user has typed stays when the page is shown again.
  const KeQuerySync sync = SyncQueryColumns(m_record);
  if (sync == NoQuery) return FALSE;
  if (sync == NewQuery) {
    m_filling = true;
    FillColumnCombo(m_value);
    FillColumnCombo(m_label);
    m_value.SetWindowText(m_record->m_valueColumn);
    m_label.SetWindowText(m_record->m_labelColumn);
    const HWND page = GetSafeHwnd();
    ::CheckDlgButton(page, IDC_PIE_INCLUDE_LABEL, m_record->m_includeLabel ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(page, IDC_PIE_INCLUDE_VALUE, m_record->m_includeValue ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(page, IDC_PIE_INCLUDE_PERCENT, m_record->m_includePercentage ? BST_CHECKED : BST_UNCHECKED);
    m_filling = false;
  }
  return KcGraphWizardPpg::OnSetActive();
}

bool KcPieChartPpg1::CanNextStep() {
  // A page that has no window yet has nothing to read, so the record alone decides, for example
  // after ApplyBuildOptions has filled it.
  if (m_value.GetSafeHwnd() == nullptr) return !m_record->m_valueColumn.IsEmpty();
  CString value;
  m_value.GetWindowText(value);
  // The test comes before anything is stored, so a refusal leaves the record unchanged.
  if (value.IsEmpty()) {
    m_value.SetFocus();
    ::MessageBeep(static_cast<UINT>(-1));
    return false;
  }
  m_record->m_valueColumn = value;
  m_label.GetWindowText(m_record->m_labelColumn);
  const HWND page = GetSafeHwnd();
  m_record->m_includeLabel = ::IsDlgButtonChecked(page, IDC_PIE_INCLUDE_LABEL) == BST_CHECKED;
  m_record->m_includeValue = ::IsDlgButtonChecked(page, IDC_PIE_INCLUDE_VALUE) == BST_CHECKED;
  m_record->m_includePercentage = ::IsDlgButtonChecked(page, IDC_PIE_INCLUDE_PERCENT) == BST_CHECKED;
  return true;
}

// -------------------------------------------------------------- factory

KcPieChartFactory::KcPieChartFactory() : KcGraphFactory(IDS_PIE_CHART_FACTORY) {}

bool KcPieChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) { made.AddNew(new KcPieChartOption1); });
}

KcDrawingNode* KcPieChartFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* target) {
  KcGraphBuild build(this, document);
  auto* record = build.Record<KcPieChartOption1>(0);
  if (record == nullptr || record->m_valueColumn.IsEmpty()) return nullptr;
  // An imported chart's formulas name the host's columns.
  KcJovExtrasGraphOption* extras = build.IsHostChart() ? HostChartExtras(*this) : nullptr;
  // A host chart without its extras record cannot have its column names resolved, so the build
  // stops before any node is made.
  if (build.IsHostChart() && extras == nullptr) return nullptr;
  TNodeRef<KcLocatorGraphNode> graph(CreateLocatorGraph(PIE_SLICE_LOCATOR, nullptr));
  if (!graph) return nullptr;
  graph->SetRadius(KcDimension(build.GetDimension() != nullptr ? build.GetDimension()->m_radius : 1.0));
  KcDrawingLevel* level = nullptr;
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &level));
  if (!dataSet || level == nullptr) return nullptr;
  KcFactoryParser parser(document, link);
  const CString& value = record->m_valueColumn;

  // The slice information, a node of the template scene itself.
  TNodeRef<KcInfoNode> info(new KcInfoNode(0));
  CString infoName;
  // The name is made against the names already used in the level.
  level->MakeNumberedName(infoName, info->GetName(), nullptr);
  info->SetName(infoName);
  parser.SetPropertyFormulaById(info.Get(), 1, value);
  if (!dataSet->GetTemplate()->AddSceneNode(info.Get())) return nullptr;

  TNodeRef<KcDataSymbolNode> slice(new KcDataSymbolNode(41));
  slice->SetName(LoadResourceText(IDS_SLICE_NODE_NAME));
  slice->SetBooleanPropertyByPath(pie_chart::Path(11, 104), true);
  slice->SetNumberPropertyByPath(pie_chart::Path(11, 1001), 255);
  // The number 255 set above remains when there is no colour sequence. Otherwise a formula on the
  // same property calls the sequence with pointnumber(), so the colour follows the row.
  const CString sequence = FindOrCreateColorSequence(document);
  if (!sequence.IsEmpty())
    parser.SetPropertyFormula(slice.Get(), slice->GetOrCreatePropertyByPath(pie_chart::Path(11, 1001)),
                              sequence + "(pointnumber())");
  // The slice takes the same value column as the information node; changing only one of the two
  // formulas would make them disagree.
  parser.SetPropertyFormulaById(slice.Get(), 12, value);
  if (!level->AddNode(slice.Get())) return nullptr;

  if (record->m_includeLabel || record->m_includeValue || record->m_includePercentage) {
    // If only the percentage is wanted and the sum is unavailable, the formula is empty; the panel
    // and its text are still added, just without a formula.
    const CString formula = PieSliceTextFormula(
        *record, record->m_includePercentage && pie_chart::IsSumAvailable(), extras != nullptr);
    TNodeRef<KcPanelNode> panel(new KcPanelNode(10));
    TNodeRef<KcTextNode> text(KcBoundedTextNodeFactory::CreateTextNode(
        GetDrawingModel()->GetBoundedTextFactory(), 1.5, 0, LoadResourceText(IDS_SLICE_LABEL_NAME)));
    text->SetFixedSize(true);
    if (!formula.IsEmpty()) {
      if (extras != nullptr) {
        // The host's formula uses the host's column names, so it is set over the names in the
        // extras record and not through the parser of the query link.
        SetStringFormulaOverColumns(text.Get(), 3, formula, target, extras->m_jovColumnNames);
      } else {
        parser.SetPropertyFormulaById(text.Get(), 3, formula);
      }
    }
    if (!panel->AddChildShape(text.Get())) return nullptr;
    if (!level->AddNode(panel.Get())) return nullptr;
  }
  return build.Finish(graph);
}
