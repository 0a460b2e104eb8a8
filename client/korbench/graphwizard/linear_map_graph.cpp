/*
 * Builds a map graph from one query column and runs the two wizard steps that set it up. Each page
 * writes its choice into an option record; the factory owns both records and reads them back by
 * position, so the format record must stay first and the boundary record second. ApplyBuildOptions
 * fills the same records without a page. BuildGraph then works from the outside in: graph, axes,
 * data set, and last a single shape in the data set's level whose formula is the chosen column.
 */
#include "client/korbench/graphwizard/linear_map_graph.h"

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/graphwizard/graph_wizard_dlg.h"
#include "client/korbench/graphwizard/host_item_label.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

// ----------------------------------------------------------------- records

KcGraphWizardPpg* KcLinearMapOption1::CreatePage() { return new KcLinearMapPpg1(this); }

void KcLinearMapOption1::ApplyBuildOptions(const KsGrWizBuildOptions& options) {
  m_openBoundaries = options.Flag("open");
}

KcGraphWizardPpg* KcLinearMapOption2::CreatePage() { return new KcLinearMapPpg2(this); }

// A field chosen for an earlier query would name a column that no longer exists, so it is dropped
// here; the empty field then makes the boundary page refuse to go on until another is picked.
void KcLinearMapOption2::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  if (!IsColumnOf(columns, m_boundaryField)) m_boundaryField.Empty();
}

// The name is stored as given; comparing it with the query's columns is left to SetColumns.
void KcLinearMapOption2::ApplyBuildOptions(const KsGrWizBuildOptions& options) {
  m_boundaryField = options.Value(0);
}

// ------------------------------------------------------------------- pages

KcLinearMapPpg1::KcLinearMapPpg1(KcLinearMapOption1* option)
    : KcGraphWizardKindPpg<KcLinearMapOption1>(IDD_GW_LINEAR_MAP_FORMAT, 0, option) {}

BOOL KcLinearMapPpg1::OnSetActive() {
  ::CheckRadioButton(GetSafeHwnd(), IDC_GW_MAP_OPEN, IDC_GW_MAP_CLOSED,
                   m_record->m_openBoundaries ? IDC_GW_MAP_OPEN : IDC_GW_MAP_CLOSED);
  return KcGraphWizardKindPpg<KcLinearMapOption1>::OnSetActive();
}

bool KcLinearMapPpg1::CanNextStep() {
  m_record->m_openBoundaries = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_GW_MAP_OPEN) == BST_CHECKED;
  // The record has to hold the new choice before this call, since the wizard rebuilds its steps
  // from the records.
  if (KcGraphWizard* wizard = GetGraphWizard()) wizard->RefreshOptionPages();
  return true;
}

KcLinearMapPpg2::KcLinearMapPpg2(KcLinearMapOption2* option)
    : KcGraphWizardKindPpg<KcLinearMapOption2>(IDD_GW_LINEAR_MAP_BOUNDARY, 0, option),
      m_boundaryField(option->m_boundaryField) {}

void KcLinearMapPpg2::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardKindPpg<KcLinearMapOption2>::DoDataExchange(pDX);
  DDX_CBString(pDX, IDC_GW_MAP_BOUNDARY, m_boundaryField);
}

BOOL KcLinearMapPpg2::OnInitDialog() {
  KcGraphWizardKindPpg<KcLinearMapOption2>::OnInitDialog();
  SetUIFont(IDC_GW_MAP_BOUNDARY);
  if (CWnd* field = GetDlgItem(IDC_GW_MAP_BOUNDARY)) field->SetFocus();
  // FALSE tells the dialog manager that the focus was set here; TRUE would move it to the first
  // control.
  return FALSE;
}

// Without a query the page refuses to become active. The combo is refilled just for a new query,
// so that going back and forth over the same one keeps the list and the text as they are.
BOOL KcLinearMapPpg2::OnSetActive() {
  const KeQuerySync sync = SyncQueryColumns(m_record);
  if (sync == NoQuery) return FALSE;
  if (sync == NewQuery) {
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_GW_MAP_BOUNDARY))) {
      list->SetRedraw(FALSE);
      FillColumnCombo(*list);
      list->SetRedraw(TRUE);
      list->Invalidate();
    }
    // The record is the source here, not the page's copy: SetColumns may have emptied the field
    // since the page was made.
    m_boundaryField = m_record->m_boundaryField;
    ::SetDlgItemText(GetSafeHwnd(), IDC_GW_MAP_BOUNDARY, m_boundaryField);
  }
  return KcGraphWizardKindPpg<KcLinearMapOption2>::OnSetActive();
}

// The record changes only after both tests pass, so a refused step leaves the earlier boundary
// field in place.
bool KcLinearMapPpg2::CanNextStep() {
  if (!UpdateData(TRUE)) return false;
  if (m_boundaryField.IsEmpty()) {
    if (CWnd* field = GetDlgItem(IDC_GW_MAP_BOUNDARY)) field->SetFocus();
    MessageBeep(static_cast<UINT>(-1));
    return false;
  }
  m_record->m_boundaryField = m_boundaryField;
  return true;
}

// ----------------------------------------------------------------- factory

KcLinearMapFactory::KcLinearMapFactory() : KcGraphFactory(IDS_LINEAR_MAP_FACTORY) {}

bool KcLinearMapFactory::CreateOptions(KcGrWizOptionDLP* list) {
  // A caller may pass the factory's own list. Appending that list to itself below would double the
  // records, so this case just makes sure they exist.
  if (list == &m_options) list = nullptr;
  if (m_options.IsEmpty()) {
    auto* first = new KcLinearMapOption1;
    m_options.AddHeld(first);
    // The list has its own hold on the record, so the one from new is given up and the list is
    // left as the owner.
    first->Release();
    auto* second = new KcLinearMapOption2;
    m_options.AddHeld(second);
    second->Release();
  } else if (m_options.GetCount() == 2) {
    if (dynamic_cast<KcLinearMapOption2*>(m_options.GetTail()) == nullptr) {
      // The removed pointer still carries the list's hold, hence the release. The first record
      // stays, and with it the open or closed choice.
      m_options.RemoveTail()->Release();
      auto* second = new KcLinearMapOption2;
      m_options.AddHeld(second);
      second->Release();
    }
  } else {
    return false;
  }
  if (list != nullptr) list->AppendHeld(m_options);
  return true;
}

// Returns null as soon as a part can't be made; the node references then let go of what was built
// so far.
KcDrawingNode* KcLinearMapFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  KcGraphBuild build(this, document);
  if (!build.IsValid()) return nullptr;
  auto* format = build.Record<KcLinearMapOption1>(0);
  auto* boundary = build.Record<KcLinearMapOption2>(1);
  // Outside the host's layout the factory holds exactly its two records.
  if (!build.IsHostChart() && m_options.GetCount() != 2) return nullptr;
  if (format == nullptr || boundary == nullptr) return nullptr;
  TNodeRef<KcRectangleGraphNode> graph(CreateRectangleGraph(0, 0, build.Width(3.0), build.Height(2.0)));
  if (!graph) return nullptr;
  KcDrawingNode* axes[2] = {nullptr, nullptr};
  if (!AddXYAxes(document, graph.Get(), axes)) return nullptr;
  KcDrawingLevel* items = nullptr;
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &items));
  if (!dataSet || items == nullptr) return nullptr;

  const bool open = format->m_openBoundaries;
  KcShapeNodeFactory* shapes = GetDrawingModel()->FindGraphicFactory(open ? 14 : 13);
  TNodeRef<KcDrawingNode> shape(shapes != nullptr ? shapes->CreateNode(document, items) : nullptr);
  if (!shape) return nullptr;
  // With no field the shape is still placed, but without a boundary formula or a tool tip.
  if (!boundary->m_boundaryField.IsEmpty()) {
    KcFactoryParser parser(document, link);
    parser.SetPropertyFormulaById(shape.Get(), 1, boundary->m_boundaryField);
    // Property 2 is the tool tip. An empty label text gives the standard resource string as plain
    // text; otherwise the text is a formula, read against the host's columns if the host's extras
    // are there and against the query link if not.
    if (!open && build.IsHostChart() && boundary->m_labelWanted) {
      if (boundary->m_labelText.IsEmpty()) {
        CString label;
        label.LoadString(IDS_LABEL_BAR_SLOT_LABEL);
        shape->SetTextProperty(2, label);
      } else if (KcJovExtrasGraphOption* extras = GetHostExtras(*this)) {
        // The imported chart's label names the host's columns.
        SetHostFormula(document, shape.Get(), 2, *extras, boundary->m_labelText);
      } else {
        parser.SetPropertyFormulaById(shape.Get(), 2, boundary->m_labelText);
      }
    }
  }
  // Passing both axes makes the shape's points count in axis coordinates rather than in drawing
  // units.
  items->AddNode(shape.Get(), axes[0], axes[1]);
  return build.Finish(graph);
}
