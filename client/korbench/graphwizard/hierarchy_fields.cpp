/*
 * Moves a hierarchy's column choices between record, page and graph build. The record takes them
 * from build options and drops them when the query's columns no longer contain them. The page
 * copies them into its own members, exchanges those with the dialog and writes them back only when
 * CanNextStep accepts them, so a refused page leaves the record as it was. The two free functions
 * at the end work on the graph's nodes and use no page state.
 */
#include "client/korbench/graphwizard/hierarchy_fields.h"

#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace hierarchy_fields {

// A string that cannot be loaded comes back empty, because the result of LoadString is not passed
// on.
CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace hierarchy_fields
}  // namespace

// ------------------------------------------------------------------ record

void KcHierarchyOption::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  // The three fields stand or fall together: with parent BOSS and child EMP still present but
  // label NAME gone, all three are emptied, so no half-valid choice remains.
  const bool labelFound = !m_hasLabel || m_labelField.IsEmpty() || IsColumnOf(columns, m_labelField);
  if (IsColumnOf(columns, m_parentField) && IsColumnOf(columns, m_childField) && labelFound) return;
  m_parentField.Empty();
  m_childField.Empty();
  m_labelField.Empty();
  m_addLabels = false;
}

void KcHierarchyOption::ApplyBuildOptions(const KsGrWizBuildOptions& options) {
  m_parentField = options.Value(0);
  m_childField = options.Value(1);
  // A record without a label leaves here, so a third value has no effect on it.
  if (!m_hasLabel) return;
  m_labelField = options.Value(2);
  m_addLabels = !m_labelField.IsEmpty();
}

// -------------------------------------------------------------------- page

KcHierarchyPpg::KcHierarchyPpg(UINT dialogId, KcHierarchyOption* option, bool hasLabel)
    : KcGraphWizardKindPpg<KcHierarchyOption>(dialogId, 0, option),
      m_parentField(option->m_parentField),
      m_childField(option->m_childField),
      m_labelField(option->m_labelField),
      m_addLabels(option->m_addLabels ? 1 : 0),
      m_hasLabel(hasLabel) {}

void KcHierarchyPpg::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  ExchangeNumber(pDX);
  DDX_CBString(pDX, IDC_GW_HIER_PARENT, m_parentField);
  DDX_CBString(pDX, IDC_GW_HIER_CHILD, m_childField);
  // The label controls belong only to dialogs with a label, and a DDX call on a control the dialog
  // lacks raises an exception.
  if (!m_hasLabel) return;
  DDX_CBString(pDX, IDC_GW_HIER_LABEL, m_labelField);
  DDX_Check(pDX, IDC_GW_HIER_ADD_LABELS, m_addLabels);
}

BOOL KcHierarchyPpg::OnInitDialog() {
  KcGraphWizardPpg::OnInitDialog();
  for (int id : {IDC_GW_HIER_DEPTH, IDC_GW_HIER_PARENT, IDC_GW_HIER_CHILD, IDC_GW_HIER_LABEL}) SetUIFont(id);
  return TRUE;
}

void KcHierarchyPpg::FillFieldList(int id) {
  auto* list = static_cast<CComboBox*>(GetDlgItem(id));
  if (list == nullptr) return;
  // Drawing is off while the columns go in, to avoid flicker. Turning it on again does not repaint
  // what changed meanwhile, hence the Invalidate.
  list->SetRedraw(FALSE);
  FillColumnCombo(*list);
  list->SetRedraw(TRUE);
  list->Invalidate();
}

BOOL KcHierarchyPpg::OnSetActive() {
  const KeQuerySync sync = SyncQueryColumns(m_record);
  if (sync == NoQuery) return FALSE;
  // Only a new query reloads the controls; otherwise the page keeps what the user has entered. The
  // members are copied after the synchronisation because it may have emptied the record's fields.
  if (sync == NewQuery) {
    FillFieldList(IDC_GW_HIER_PARENT);
    FillFieldList(IDC_GW_HIER_CHILD);
    if (m_hasLabel) FillFieldList(IDC_GW_HIER_LABEL);
    m_parentField = m_record->m_parentField;
    m_childField = m_record->m_childField;
    m_labelField = m_record->m_labelField;
    m_addLabels = m_record->m_addLabels ? 1 : 0;
    ::SetDlgItemText(GetSafeHwnd(), IDC_GW_HIER_PARENT, m_parentField);
    ::SetDlgItemText(GetSafeHwnd(), IDC_GW_HIER_CHILD, m_childField);
    if (m_hasLabel) {
      ::SetDlgItemText(GetSafeHwnd(), IDC_GW_HIER_LABEL, m_labelField);
      ::CheckDlgButton(GetSafeHwnd(), IDC_GW_HIER_ADD_LABELS, m_addLabels);
    }
  }
  return KcGraphWizardPpg::OnSetActive();
}

bool KcHierarchyPpg::CanNextStep() {
  // Brings the controls' contents into the members through DoDataExchange; a failed exchange keeps
  // the user on the page.
  if (!UpdateData(TRUE)) return false;
  const CString title = AfxGetAppName();
  m_parentField.Trim();
  if (m_parentField.IsEmpty()) {
    KcUtils::KorMessageBox(this, hierarchy_fields::LoadText(IDS_SUPPLY_A_VALUE), title, MB_OK);
    if (CWnd* control = GetDlgItem(IDC_GW_HIER_PARENT)) control->SetFocus();
    return false;
  }
  m_childField.Trim();
  if (m_childField.IsEmpty()) {
    KcUtils::KorMessageBox(this, hierarchy_fields::LoadText(IDS_SUPPLY_A_VALUE), title, MB_OK);
    if (CWnd* control = GetDlgItem(IDC_GW_HIER_CHILD)) control->SetFocus();
    return false;
  }
  // Both names are trimmed by now, so " Boss" and "boss " count as the same column and are
  // refused.
  if (m_childField.CompareNoCase(m_parentField) == 0) {
    KcUtils::KorMessageBox(this, hierarchy_fields::LoadText(IDS_CHILD_SAME_AS_PARENT), title,
                           MB_OK | MB_ICONEXCLAMATION);
    if (auto* child = static_cast<CComboBox*>(GetDlgItem(IDC_GW_HIER_CHILD))) {
      child->SetFocus();
      child->SetEditSel(0, -1);
    }
    return false;
  }
  m_record->m_parentField = m_parentField;
  m_record->m_childField = m_childField;
  // The flag is stored as checked even if the label field is empty; SetNodeLabel has a constant
  // text for that case.
  if (m_hasLabel) {
    m_labelField.Trim();
    m_record->m_labelField = m_labelField;
    m_record->m_addLabels = m_addLabels != 0;
  }
  StoreNumber();
  return true;
}

BOOL KcHierarchyPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (m_hasLabel && id == IDC_GW_HIER_ADD_LABELS && code == BN_CLICKED) {
    OnAddLabelsClicked();
    return TRUE;
  }
  // Choosing from the list and typing send different notifications, so both are needed to catch
  // every edit by the user.
  if (m_hasLabel && id == IDC_GW_HIER_LABEL && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
    OnLabelEdited();
    return TRUE;
  }
  return KcGraphWizardPpg::OnCommand(wParam, lParam);
}

void KcHierarchyPpg::OnAddLabelsClicked() {
  CWnd* box = GetDlgItem(IDC_GW_HIER_ADD_LABELS);
  if (box == nullptr || ::IsDlgButtonChecked(GetSafeHwnd(), IDC_GW_HIER_ADD_LABELS) != BST_CHECKED) return;
  // Focus moves on only if the box itself holds it, so a notification arriving while the user is
  // elsewhere does not pull the focus away.
  if (CWnd::GetFocus() != box) return;
  if (CWnd* label = GetDlgItem(IDC_GW_HIER_LABEL)) label->SetFocus();
}

void KcHierarchyPpg::OnLabelEdited() {
  if (::IsDlgButtonChecked(GetSafeHwnd(), IDC_GW_HIER_ADD_LABELS) == BST_CHECKED) return;
  CWnd* label = GetDlgItem(IDC_GW_HIER_LABEL);
  CWnd* focus = CWnd::GetFocus();
  if (label == nullptr || focus == nullptr) return;
  // In an editable combo box the focus sits on the inner edit control, so the children are tested
  // too. CheckDlgButton sends no click notification, so this does not set off OnAddLabelsClicked.
  if (focus == label || label->IsChild(focus)) ::CheckDlgButton(GetSafeHwnd(), IDC_GW_HIER_ADD_LABELS, BST_CHECKED);
}

// ------------------------------------------------------------------ labels

bool SetNodeLabel(KcFactoryParser& parser, KcTextNode* text, const CString& labelField) {
  // The constant text gets no formula, so the result here is that of setting the text; with a
  // column it is that of setting the formula.
  if (labelField.IsEmpty()) return text->SetTextValue(hierarchy_fields::LoadText(IDS_LABEL_BAR_SLOT_LABEL));
  text->SetTextValue(labelField);
  return parser.SetPropertyFormulaById(text, 3, labelField);
}

KcConnectionPointNode* AddLinkPoint(KcDrawingLevel* items, UINT kind, UINT nameId, double x, double y) {
  TNodeRef<KcConnectionPointNode> point(new KcConnectionPointNode(kind));
  point->SetName(hierarchy_fields::LoadText(nameId));
  point->SetLocation(KcDimension(x), KcDimension(y));
  // Null if the level refuses the point, so callers must test the result before using it.
  return items->AddNode(point.Get()) ? point.Get() : nullptr;
}
