/*
 * Lays out one item per query row in a grid, with a wizard page for the cell size, gaps, column
 * count and borders. The page checks its boxes and moves them into the option record, which the
 * factory reads when it builds. The column count reaches the graph only through its width:
 * GraphWidth makes room for exactly that many cells, while the locator gets just the cell and gap
 * sizes. All lengths are compared and passed on in inches, whatever units the page shows.
 */
#include "client/korbench/graphwizard/matrix_pattern.h"

#include <cstdlib>

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ui_utilities.h"
#include "gpk/axes/locator.h"
#include "gpk/props/property_info.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/input.h"
#include "platform/user/range_controls.h"
#include "resources/korbenchres/resource.h"

// Tries each pair even after one has failed, so a false result can mean that some values were set.
// A null locator gives false; an empty list on a real locator gives true.
bool SetLocatorNumbers(KcLocatorNode* locator, std::initializer_list<std::pair<LONG, double>> values) {
  if (locator == nullptr) return false;
  bool all = true;
  for (const auto& [id, value] : values) {
    KcPropertyInfo* info = locator->FindPropertyInfo(id);
    if (info == nullptr) {
      all = false;
      continue;
    }
    // The property's own type picks the setter, so callers can pass a flag as a number: 1.0
    // becomes true and 0 false.
    const bool set = info->GetFieldType() == SFBool ? locator->SetBooleanPropertyByInfo(info, value != 0) != nullptr
                                                    : locator->SetNumberPropertyByInfo(info, value) != nullptr;
    all = all && set;
  }
  return all;
}

// ---------------------------------------------------------------- record

KcGraphWizardPpg* KcMatrixOption1::CreatePage() { return new KcMatrixPpg1(this); }

// ---------------------------------------------------------------- page

BEGIN_MESSAGE_MAP(KcMatrixPpg1, KcGraphWizardPpg)
ON_NOTIFY(UDN_DELTAPOS, IDC_MATRIX_COLUMNS_SPIN, OnColumnsDeltaPos)
END_MESSAGE_MAP()

KcMatrixPpg1::KcMatrixPpg1(KcMatrixOption1* record)
    : KcGraphWizardKindPpg<KcMatrixOption1>(IDD_MATRIX_PATTERN_PAGE, 0, record),
      m_columnCount(record->m_columnCount),
      m_showCellBorders(record->m_showCellBorders ? TRUE : FALSE) {}

// Each length's text is kept in m_shown as well as put in its box, so that ReadLength can tell an
// untouched box from an edited one. The order of this table must match kIds there, because both
// index m_shown.
BOOL KcMatrixPpg1::OnInitDialog() {
  KcGraphWizardPpg::OnInitDialog();
  const KcDimension::Units units = KcDimension::GetDefaultUnits();
  const std::pair<int, const KcDimension*> lengths[] = {{IDC_MATRIX_CELL_WIDTH, &m_record->m_cellWidth},
                                                         {IDC_MATRIX_CELL_HEIGHT, &m_record->m_cellHeight},
                                                         {IDC_MATRIX_SPACE_WIDTH, &m_record->m_spaceWidth},
                                                         {IDC_MATRIX_SPACE_HEIGHT, &m_record->m_spaceHeight}};
  for (int index = 0; index < 4; ++index) {
    const auto& [id, length] = lengths[index];
    SetUIFont(id);
    m_shown[index] = length->Format(units);
    if (CWnd* edit = GetDlgItem(id)) edit->SetWindowText(m_shown[index]);
  }
  SetUIFont(IDC_MATRIX_COLUMNS);
  return TRUE;
}

void KcMatrixPpg1::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  // The flag passes through a local in both directions: on loading it carries the member to the
  // box, on saving DDX_Check overwrites it and the next line stores the answer.
  int check = m_showCellBorders ? BST_CHECKED : BST_UNCHECKED;
  DDX_Check(pDX, IDC_MATRIX_CELL_BORDERS, check);
  m_showCellBorders = check == BST_CHECKED ? TRUE : FALSE;
  DDX_Text(pDX, IDC_MATRIX_COLUMNS, m_columnCount);
  // Must directly follow the exchange of its own box, as a failed range check puts the focus on
  // the control exchanged last.
  DDV_MinMaxUInt(pDX, m_columnCount, 1, KcMatrixOption1::kMaxColumns);
}

// Parses into a local, so the caller's length changes only when the text is accepted. Text equal
// to the one shown at the start returns early and leaves the length alone: with the default four
// columns the width is 4 * 1 + 3 * 0.125 = 4.375 in, but a gap read back from "0.13 in" would make
// it 4.39 in.
bool KcMatrixPpg1::ReadLength(int id, bool positive, KcDimension& length) {
  CWnd* edit = GetDlgItem(id);
  CString text;
  if (edit != nullptr) edit->GetWindowText(text);
  static constexpr int kIds[] = {IDC_MATRIX_CELL_WIDTH, IDC_MATRIX_CELL_HEIGHT, IDC_MATRIX_SPACE_WIDTH,
                                 IDC_MATRIX_SPACE_HEIGHT};
  for (int index = 0; index < 4; ++index)
    if (kIds[index] == id && !m_shown[index].IsEmpty() && text == m_shown[index] &&
        (!positive || length.Inches() > 0))
      return true;
  KcDimension parsed;
  if (edit != nullptr && parsed.ParseDimension(text, KcDimension::GetDefaultUnits(), nullptr, nullptr) != 0 &&
      (!positive || parsed.Inches() > 0)) {
    length = parsed;
    return true;
  }
  if (edit != nullptr) {
    edit->SetFocus();
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
  }
  ::MessageBeep(static_cast<UINT>(-1));
  return false;
}

// Each length goes into the record as it passes, so a refusal at the third leaves the first two
// stored. The borders and the column count follow once all four are accepted.
bool KcMatrixPpg1::CanNextStep() {
  if (!UpdateData(TRUE)) return false;
  if (!ReadLength(IDC_MATRIX_CELL_WIDTH, true, m_record->m_cellWidth)) return false;
  if (!ReadLength(IDC_MATRIX_CELL_HEIGHT, true, m_record->m_cellHeight)) return false;
  if (!ReadLength(IDC_MATRIX_SPACE_WIDTH, false, m_record->m_spaceWidth)) return false;
  if (!ReadLength(IDC_MATRIX_SPACE_HEIGHT, false, m_record->m_spaceHeight)) return false;
  m_record->m_showCellBorders = m_showCellBorders != FALSE;
  m_record->m_columnCount = m_columnCount;
  return true;
}

// Works on plain numbers without a window. From 4 a positive delta gives 3; from 1 it gives 0 and
// from 4096 a negative one gives 4097, both refused.
bool KcMatrixPpg1::StepColumns(long count, int delta, long& stepped) {
  stepped = delta > 0 ? count - 1 : count + 1;
  return stepped >= 1 && stepped <= static_cast<long>(KcMatrixOption1::kMaxColumns);
}

void KcMatrixPpg1::OnColumnsDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  CString text;
  if (CWnd* edit = GetDlgItem(IDC_MATRIX_COLUMNS)) edit->GetWindowText(text);
  long stepped = 0;
  // The box is read as text, so an entry not yet validated can be stepped too: text without a
  // leading number counts as 0, from which a step up gives 1 and a step down is refused.
  if (StepColumns(std::strtol(text, nullptr, 10), reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta, stepped)) {
    CString number;
    number.Format("%d", static_cast<int>(stepped));
    if (CWnd* edit = GetDlgItem(IDC_MATRIX_COLUMNS)) edit->SetWindowText(number);
  }
  if (::IsDlgButtonChecked(GetSafeHwnd(), IDC_MATRIX_CELL_BORDERS) != BST_CHECKED)
    ::CheckDlgButton(GetSafeHwnd(), IDC_MATRIX_CELL_BORDERS, BST_CHECKED);
}

// ---------------------------------------------------------------- factory

KcMatrixPatternFactory::KcMatrixPatternFactory() : KcGraphFactory(IDS_MATRIX_PATTERN_FACTORY) {}

bool KcMatrixPatternFactory::CreateOptions(KcGrWizOptionDLP* list) {
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) { made.AddNew(new KcMatrixOption1); });
}

double KcMatrixPatternFactory::GraphWidth(const KcMatrixOption1& record) {
  // The count is unsigned, so at 0 the number of gaps, columns - 1, would wrap round to a huge
  // value.
  const UINT columns = record.m_columnCount == 0 ? 1 : record.m_columnCount;
  return columns * record.m_cellWidth.Inches() + (columns - 1) * record.m_spaceWidth.Inches();
}

KcDrawingNode* KcMatrixPatternFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  KcGraphBuild build(this, document);
  if (!build.IsValid()) return nullptr;
  auto* record = build.Record<KcMatrixOption1>(0);
  if (record == nullptr) return nullptr;
  const double width = GraphWidth(*record);
  KcLocatorNode* locator = nullptr;
  TNodeRef<KcLocatorGraphNode> graph(CreateLocatorGraph(MATRIX_LOCATOR, &locator));
  if (!graph) return nullptr;
  graph->SetWidth(KcDimension(width));
  // Half the width to the left centres the graph: a width of 4.375 gives x = -2.1875.
  graph->SetLocation(KcDimension(-width / 2), KcDimension(0.0));
  SetLocatorNumbers(locator, {{1, 1.0},
                              {2, record->m_cellWidth.Inches()},
                              {3, record->m_cellHeight.Inches()},
                              {4, record->m_spaceWidth.Inches()},
                              {5, record->m_spaceHeight.Inches()}});
  KcDrawingLevel* items = nullptr;
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &items));
  if (!dataSet || items == nullptr) return nullptr;
  // The rectangle is a single node in the data set's level and stands for the item of each row.
  // With borders off nothing is added, and the data set is left without an item for the user to
  // fill.
  if (record->m_showCellBorders) {
    KcDrawingModel* model = GetDrawingModel();
    TNodeRef<KcRectangleNode> border(KcRectangleNodeFactory::CreateRectangleNode(
        model != nullptr ? model->FindGraphicFactory(6) : nullptr, 0.0, 0.0, record->m_cellWidth.Inches(),
        record->m_cellHeight.Inches(), 0xFFFFFF));
    if (!border || !items->AddNode(border.Get())) return nullptr;
  }
  return build.Finish(graph);
}
