/*
 * Builds a square matrix of scatter charts that plots each chosen variable against the others,
 * with the variables' names on the diagonal. The first wizard page records the variables, the
 * second the overall size and the gaps, and the factory owns both records. The size page needs the
 * number of variables to judge a gap, so it asks the factory for the records instead of the other
 * page. BuildGraph derives the cell size from both records and fills the matrix row by row, giving
 * each chart its own axes, query link, data set and marker. A part that can't be made ends the
 * whole build with null.
 */
#include "client/korbench/graphwizard/multivariate_chart.h"

#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/chart_kind_support.h"
#include "client/korbench/graphwizard/graph_wizard_dlg.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace multivariate_chart {

// Gives the parts of each cell distinct names: "Panel" and 3 make "Panel3". The cast is needed
// because Format takes variable arguments, which must not receive a CString object.
CString Numbered(const CString& name, int number) {
  CString text;
  text.Format("%s%d", static_cast<LPCSTR>(name), number);
  return text;
}

// A cell's place in the matrix, in inches; x and y are its centre, not a corner.
struct KsCell {
  double x;
  double y;
  double width;
  double height;
};

// The diagonal cell k: a group of a white box and the variable's name.
KcCompositeNode* MakeNameCell(const KsCell& cell, const CString& variable, int k) {
  // The new group comes back with its first reference, which the caller must release. Box and text
  // are released here once the group holds them.
  auto* group = new KcCompositeNode;
  group->SetName(Numbered(group->GetName(), k));
  auto* box = new KcRectangleNode;
  box->SetName(Numbered(box->GetName(), k));
  box->SetWidth(KcDimension(cell.width));
  box->SetHeight(KcDimension(cell.height));
  box->SetLocation(KcDimension(cell.x), KcDimension(cell.y));
  box->SetBrushFlag(true);
  box->SetBrushColor(0xFFFFFF);
  group->AddChild(box);
  box->Release();
  KcTextNode* text =
      KcBoundedTextNodeFactory::CreateTextNode(GetDrawingModel()->GetBoundedTextFactory(), cell.x, cell.y, variable);
  text->SetName(Numbered(text->GetName(), k));
  text->SetAnchor(4);
  text->SetFontSize(10);
  group->AddChild(text);
  text->Release();
  return group;
}

// An axis of the cell named its own name followed by the cell's number,
// scaled to its rows; the labels sit on the far side in the last row or
// column and are hidden between the first and the last.
KcCartesianAxisNode* MakeCellAxis(KcProjectDoc* document, KcGraphNode* cell, int orientation, int i, int index,
                                  int n) {
  // The index is the cell's row for an X axis and its column for a Y axis. With three variables,
  // index 0 keeps its labels on the normal side, 1 hides them and 2 moves them to the far side;
  // inner cells thus leave the gaps free of labels.
  KcAxisNodeFactory* factory = GetDrawingModel()->FindAxisFactory(orientation, 0);
  KcDrawingNode* made = factory != nullptr ? factory->BuildAxis(document, cell) : nullptr;
  auto* axis = dynamic_cast<KcCartesianAxisNode*>(made);
  // Gives up the builder's reference on success and on a wrong type alike. The axis is used and
  // returned afterwards, so it relies on the cell's graph holding it, and callers must not release
  // it.
  if (made != nullptr) made->Release();
  if (axis == nullptr) return nullptr;
  axis->SetName(Numbered(axis->GetName(), i));
  axis->SetAutoLowerLimit(true);
  axis->SetAutoUpperLimit(true);
  // Tested before the index > 0 case, since the last index would match both. With one variable,
  // index 0 is also the last and takes the far side.
  if (index == n - 1)
    axis->SetOppositeSide(true);
  else if (index > 0)
    axis->SetShowLabels(false);
  return axis;
}

}  // namespace multivariate_chart
}  // namespace

// -------------------------------------------------------------- records

KcMultiVariateOption1::~KcMultiVariateOption1() {
  while (!m_variables.IsEmpty()) delete m_variables.RemoveHead();
}

// All or nothing: one variable missing from the new columns clears the whole choice, because a
// matrix of the remaining ones would not be the one asked for.
void KcMultiVariateOption1::SetColumns(const KcStringDLP& names) {
  KcGrWizOption::SetColumns(names);
  for (POSITION position = m_variables.GetHeadPosition(); position != nullptr;) {
    const CString* variable = m_variables.GetNext(position);
    if (variable == nullptr || !IsChosenColumnAmong(*variable, names, false)) {
      while (!m_variables.IsEmpty()) delete m_variables.RemoveHead();
      // The position walked so far points into the list just emptied, so the loop can't go on.
      return;
    }
  }
}

void KcMultiVariateOption1::ApplyBuildOptions(const KsGrWizBuildOptions& options) {
  KcStringDLP names;
  for (const CString& value : options.values) names.AddTail(new CString(value));
  // The record must take copies, as the strings of this temporary list are deleted right after.
  SetVariables(names);
  while (!names.IsEmpty()) delete names.RemoveHead();
}

void KcMultiVariateOption1::SetVariables(const KcStringDLP& names) { CopyColumnNames(names, m_variables); }

KcGraphWizardPpg* KcMultiVariateOption1::CreatePage() { return new KcMultiVariatePpg1(this); }
KcGraphWizardPpg* KcMultiVariateOption2::CreatePage() { return new KcMultiVariatePpg2(this); }

// ------------------------------------------------------ page of variables

KcMultiVariatePpg1::KcMultiVariatePpg1(KcMultiVariateOption1* record)
    : KcGraphWizardKindPpg(IDD_MULTIVARIATE_VARIABLES, 0, record) {}

// Hands out the record's own list, so a later SetVariables shows through the same reference.
const KcStringDLP& KcMultiVariatePpg1::GetRecordedColumns() const { return m_record->m_variables; }

void KcMultiVariatePpg1::RecordChosenColumns(const KcStringDLP& columns) { m_record->SetVariables(columns); }

// ----------------------------------------------------------- page of size

KcMultiVariatePpg2::KcMultiVariatePpg2(KcMultiVariateOption2* record)
    : KcGraphWizardKindPpg(IDD_MULTIVARIATE_SIZE, 0, record) {}

BOOL KcMultiVariatePpg2::OnInitDialog() {
  KcGraphWizardPpg::OnInitDialog();
  const KcDimension::Units units = KcDimension::GetDefaultUnits();
  const std::pair<int, const KcDimension*> boxes[] = {{IDC_MATRIX_WIDTH, &m_record->m_width},
                                                       {IDC_MATRIX_HEIGHT, &m_record->m_height},
                                                       {IDC_MATRIX_HORZ_GAP, &m_record->m_horzGap},
                                                       {IDC_MATRIX_VERT_GAP, &m_record->m_vertGap}};
  for (const auto& [id, length] : boxes) {
    SetUIFont(id);
    ::SetDlgItemText(GetSafeHwnd(), id, length->Format(units));
  }
  return TRUE;
}

// Looks the variables up by record type, not by position. Without a wizard, factory or chosen
// variable the answer is 1, which means no gaps, so that the gap tests in CanNextStep come down to
// the width and height alone.
int KcMultiVariatePpg2::CountVariables() const {
  KcGraphWizard* wizard = GetGraphWizard();
  KcShapeNodeFactory* factory = wizard != nullptr ? wizard->GetFactory() : nullptr;
  KcGrWizOptionDLP records;
  if (factory == nullptr || !factory->CreateOptions(&records)) return 1;
  for (POSITION position = records.GetHeadPosition(); position != nullptr;)
    if (auto* variables = dynamic_cast<KcMultiVariateOption1*>(records.GetNext(position)))
      if (!variables->m_variables.IsEmpty()) return static_cast<int>(variables->m_variables.GetCount());
  return 1;
}

// False for a missing box as well as for text that isn't a length. Callers pass a copy, so a
// failed read can't reach the record.
bool KcMultiVariatePpg2::ReadLength(int id, KcDimension& length) {
  CWnd* box = GetDlgItem(id);
  if (box == nullptr) return false;
  CString text;
  box->GetWindowText(text);
  return length.ParseDimension(text, KcDimension::GetDefaultUnits(), nullptr, nullptr) != 0;
}

// Checks in a fixed order, because each gap is judged against a width or height already accepted.
// Values that pass are stored at once and stay stored if a later one fails. A page without a
// window has nothing to read and lets the step pass with the record as it is.
bool KcMultiVariatePpg2::CanNextStep() {
  if (GetSafeHwnd() == nullptr) return true;
  KcDimension width = m_record->m_width;
  KcDimension height = m_record->m_height;
  KcDimension horzGap = m_record->m_horzGap;
  KcDimension vertGap = m_record->m_vertGap;
  int failed = 0;
  if (!ReadLength(IDC_MATRIX_WIDTH, width) || !(width.Inches() > 0)) {
    failed = IDC_MATRIX_WIDTH;
  } else {
    m_record->m_width = width;
    if (!ReadLength(IDC_MATRIX_HEIGHT, height) || !(height.Inches() > 0)) {
      failed = IDC_MATRIX_HEIGHT;
    } else {
      m_record->m_height = height;
      const int n = CountVariables();
      // The gaps alone must not use up the width. With four variables and a width of 6, a gap of 2
      // takes 3 * 2 = 6 and is refused, while 1.5 leaves 1.5 for the cells.
      if (!ReadLength(IDC_MATRIX_HORZ_GAP, horzGap) || !(width.Inches() - (n - 1) * horzGap.Inches() > 0)) {
        failed = IDC_MATRIX_HORZ_GAP;
      } else {
        m_record->m_horzGap = horzGap;
        if (!ReadLength(IDC_MATRIX_VERT_GAP, vertGap) || !(height.Inches() - (n - 1) * vertGap.Inches() > 0))
          failed = IDC_MATRIX_VERT_GAP;
        else
          m_record->m_vertGap = vertGap;
      }
    }
  }
  if (failed == 0) return true;
  // The first box that failed gets the focus with its text selected, ready to be typed over.
  if (CWnd* box = GetDlgItem(failed)) {
    box->SendMessage(EM_SETSEL, 0, -1);
    box->SetFocus();
  }
  ::MessageBeep(static_cast<UINT>(-1));
  return false;
}

// -------------------------------------------------------------- factory

KcMultiVariateChartFactory::KcMultiVariateChartFactory() : KcGraphFactory(IDS_MULTIVARIATE_CHART_FACTORY) {}

// The order matters to BuildGraph, which takes the variables from position 0 and the size from the
// tail.
bool KcMultiVariateChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) {
    made.AddNew(new KcMultiVariateOption1);
    made.AddNew(new KcMultiVariateOption2);
  });
}

KcDrawingNode* KcMultiVariateChartFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link,
                                                      KcDrawingLevel*) {
  using namespace multivariate_chart;
  KcGraphBuild build(this, document);
  auto* variables = build.Record<KcMultiVariateOption1>(0);
  auto* size = GetOptions().IsEmpty() ? nullptr : dynamic_cast<KcMultiVariateOption2*>(GetOptions().GetTail());
  if (variables == nullptr || size == nullptr || variables->m_variables.IsEmpty() || link == nullptr) return nullptr;
  std::vector<CString> names;
  for (POSITION position = variables->m_variables.GetHeadPosition(); position != nullptr;)
    if (const CString* name = variables->m_variables.GetNext(position)) names.push_back(*name);
  const int n = static_cast<int>(names.size());
  const double W = size->m_width.Inches();
  const double H = size->m_height.Inches();
  const double gx = size->m_horzGap.Inches();
  const double gy = size->m_vertGap.Inches();
  // The gaps come off first and the rest is shared equally. For three variables, a width of 6.2
  // and a gap of 0.1, each cell is (6.2 - 0.2) / 3 = 2 wide.
  const double w = (W - (n - 1) * gx) / n;
  const double h = (H - (n - 1) * gy) / n;
  // Repeats the size page's test, as build options can set the variables without that page being
  // shown.
  if (!(w > 0) || !(h > 0)) return nullptr;

  // One parser over the wizard's link serves all cells, since the links of the other cells are
  // clones of it.
  KcFactoryParser parser(document, link);
  TNodeRef<KcPanelNode> root(new KcPanelNode(10));
  root->SetDefaultNameId(GetResourceId(), false);
  root->SetName(GetName());
  const CString scatterName = LoadResourceText(IDS_SCATTER_CHART_FACTORY);
  const CString frameName = LoadResourceText(IDS_GRAPH_BACKGROUND_NAME);
  const CString panelName = LoadResourceText(IDS_PANEL_NODE_NAME);
  const CString markerName = LoadResourceText(IDS_MARKER_NODE_NAME);
  // Name cells and charts are numbered apart: three variables give k from 1 to 3 and i from 1 to
  // 6.
  int k = 0;
  int i = 0;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      // Subtracting half the total centres the matrix on the origin: in the example with cells 2
      // wide, the columns' centres are at -2.1, 0 and 2.1.
      const KsCell cell{c * (w + gx) + w / 2 - W / 2, r * (h + gy) + h / 2 - H / 2, w, h};
      // A single variable has no name cell; its only cell is a chart of the variable against
      // itself.
      if (c == r && n > 1) {
        TNodeRef<KcCompositeNode> group(MakeNameCell(cell, names[r], ++k));
        if (!root->AddChildShape(group.Get())) return nullptr;
        continue;
      }
      ++i;
      TNodeRef<KcRectangleGraphNode> graph(new KcRectangleGraphNode);
      graph->SetDefaultNameId(IDS_SCATTER_CHART_FACTORY, false);
      graph->SetName(Numbered(scatterName, i));
      TNodeRef<KcRectangleNode> frame(new KcRectangleNode(IDS_GRAPH_BACKGROUND_NAME));
      frame->SetName(Numbered(frameName, i));
      frame->SetBrushFlag(true);
      frame->SetBrushColor(0xFFFFFF);
      graph->SetBoundary(frame.Get());
      graph->SetWidth(KcDimension(w));
      graph->SetHeight(KcDimension(h));
      graph->SetLocation(KcDimension(cell.x), KcDimension(cell.y));
      // The X axis gets the row and the Y axis the column, so X labels appear in the first and
      // last rows and Y labels in the first and last columns.
      KcCartesianAxisNode* xAxis = MakeCellAxis(document, graph.Get(), 0, i, r, n);
      KcCartesianAxisNode* yAxis = MakeCellAxis(document, graph.Get(), 1, i, c, n);
      if (xAxis == nullptr || yAxis == nullptr) return nullptr;
      // The first cell reads the wizard's link, every other a copy of it.
      TNodeRef<KcQueryLinkNode> copy(i == 1 ? nullptr : dynamic_cast<KcQueryLinkNode*>(link->Clone()));
      if (i > 1 && !copy) return nullptr;
      // Numbered like the cell, so that the names stay apart wherever the
      // matrix is inserted.
      KcQueryLinkNode* cellLink = i == 1 ? link : copy.Get();
      // The first chart renames the wizard's link itself, so later charts read a name that already
      // ends in a digit. Stripping it turns "Query1" back into "Query" and gives "Query2" next,
      // not "Query12".
      cellLink->SetName(Numbered(KcPropertyBag::StripTrailingDigits(link->GetName()), i));
      KcDrawingLevel* level = nullptr;
      TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), cellLink, &level));
      if (!dataSet || level == nullptr) return nullptr;
      dataSet->SetName(Numbered(dataSet->GetName(), i));
      TNodeRef<KcPanelNode> panel(new KcPanelNode(10));
      panel->SetName(Numbered(panelName, i));
      panel->SetPointProperty(1, KcWPoint(0, 0));
      // The column's variable gives x and the row's gives y: for variables A, B and C, row 2 and
      // column 0 make "pt(A, C)".
      parser.SetPropertyFormulaById(panel.Get(), 1, "pt(" + names[c] + ", " + names[r] + ")");
      TNodeRef<KcDataSymbolNode> marker(new KcDataSymbolNode(40));
      marker->SetName(Numbered(markerName, i));
      // The marker stays at the panel's origin; the panel carries the position, so moving it by
      // the formula takes the marker along.
      marker->SetNumberProperty(1, 0);
      marker->SetPointProperty(2, KcWPoint(0, 0));
      marker->SetNumberProperty(3, 4.0);
      if (build.IsHostChart()) parser.SetPropertyFormulaById(marker.Get(), 8, names[r]);
      if (!panel->AddChildShape(marker.Get())) return nullptr;
      // The two axes scale the panel's point, so they must be those of this same cell.
      if (!level->AddNode(panel.Get(), xAxis, yAxis, false)) return nullptr;
      // The chart joins the matrix only once it is complete.
      if (!root->AddChildShape(graph.Get())) return nullptr;
    }
  }
  return build.Finish(root);
}
