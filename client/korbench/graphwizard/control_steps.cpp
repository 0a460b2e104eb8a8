/*
 * Holds the column choices of the wizard's chart and list controls and the pages that edit them. A
 * record checks its chosen columns whenever it is given the columns of a query and drops choices
 * that no longer fit. Its page asks for the query's columns on activation, refills its combos only
 * for a new query and shows what the record holds; moving on reads the combos back into the
 * record. Most chart pages share one template driven by a table of control, record field and
 * required flag, whereas the combo box and extras pages do this by hand.
 */
#include "client/korbench/graphwizard/control_steps.h"

#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace control_steps {

// Whether the column is among the names; an empty optional column counts
// as found, an empty required one does not.
bool Found(const KcStringDLP& columns, const CString& column, bool required) {
  return (!required && column.IsEmpty()) || KcGrWizOption::IsColumnOf(columns, column);
}

}  // namespace control_steps
}  // namespace

// ------------------------------------------------------------- the records

KcGraphWizardPpg* KcChart3DOption1::CreatePage() { return new KcChart3DPpg1(this); }
KcGraphWizardPpg* KcBubble3DOption1::CreatePage() { return new KcBubble3DPpg1(this); }
KcGraphWizardPpg* KcFloatBar3DOption1::CreatePage() { return new KcFloatBar3DPpg1(this); }
KcGraphWizardPpg* KcPie3DOption1::CreatePage() { return new KcPie3DPpg1(this); }
KcGraphWizardPpg* KcStock3DOption1::CreatePage() { return new KcStock3DPpg1(this); }
KcGraphWizardPpg* KcLegend3DOption1::CreatePage() { return new KcLegend3DPpg1(this); }
KcGraphWizardPpg* KcComboBoxOption1::CreatePage() { return new KcComboBoxPpg1(this); }
KcGraphWizardPpg* KcListBoxOption1::CreatePage() { return new KcListBoxPpg1(this); }
KcGraphWizardPpg* KcJovExtrasGraphOption::CreatePage() { return new KcJovExtrasGraphPpg1(this); }

// The three columns stand or fall together: if the new query lacks just the rows column, the other
// two are cleared as well, so no mixture of old and new choices survives.
void KcChart3DOption1::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  if (IsColumnOf(columns, m_rowsColumn) && IsColumnOf(columns, m_columnsColumn) && IsColumnOf(columns, m_valuesColumn))
    return;
  m_rowsColumn.Empty();
  m_columnsColumn.Empty();
  m_valuesColumn.Empty();
}

void KcBubble3DOption1::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  if (IsColumnOf(columns, m_xColumn) && IsColumnOf(columns, m_yColumn) && IsColumnOf(columns, m_sizeColumn)) return;
  m_xColumn.Empty();
  m_yColumn.Empty();
  m_sizeColumn.Empty();
}

void KcFloatBar3DOption1::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  // The label may be empty, but a label that is set and missing from the query clears the start
  // and end columns too.
  if (IsColumnOf(columns, m_startColumn) && IsColumnOf(columns, m_endColumn) &&
      control_steps::Found(columns, m_labelColumn, false))
    return;
  m_startColumn.Empty();
  m_endColumn.Empty();
  m_labelColumn.Empty();
}

void KcPie3DOption1::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  if (IsColumnOf(columns, m_valuesColumn) && control_steps::Found(columns, m_labelColumn, false)) return;
  m_valuesColumn.Empty();
  m_labelColumn.Empty();
}

void KcStock3DOption1::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  // High, low and volume may be left empty; if one of them is set and not found, all six choices
  // go.
  if (IsColumnOf(columns, m_dateColumn) && IsColumnOf(columns, m_openColumn) && IsColumnOf(columns, m_closeColumn) &&
      control_steps::Found(columns, m_highColumn, false) && control_steps::Found(columns, m_lowColumn, false) &&
      control_steps::Found(columns, m_volumeColumn, false))
    return;
  for (CString* column : {&m_dateColumn, &m_openColumn, &m_highColumn, &m_lowColumn, &m_closeColumn, &m_volumeColumn})
    column->Empty();
}

void KcLegend3DOption1::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  if (!IsColumnOf(columns, m_valuesColumn)) m_valuesColumn.Empty();
}

void KcComboBoxOption1::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  // Unlike in the chart records, an empty column is not a lost one, so a record with only one of
  // the two set keeps it. Losing either clears both.
  const bool displayLost = !m_displayColumn.IsEmpty() && !IsColumnOf(columns, m_displayColumn);
  const bool valueLost = !m_valueColumns[0].IsEmpty() && !IsColumnOf(columns, m_valueColumns[0]);
  if (!displayLost && !valueLost) return;
  m_displayColumn.Empty();
  m_valueColumns[0].Empty();
}

// The list holds pointers to names that the record owns, so each is taken out and deleted.
KcJovExtrasGraphOption::~KcJovExtrasGraphOption() {
  while (!m_jovColumnNames.IsEmpty()) delete m_jovColumnNames.RemoveHead();
}

void KcJovExtrasGraphOption::MakeColumns() {
  // GetNext moves the position on before the entry is used, so skipping a null entry cannot stall
  // the loop. Columns are appended without emptying m_columns, so a second call would add the
  // names again.
  for (POSITION position = m_jovColumnNames.GetHeadPosition(); position != nullptr;) {
    const CString* name = m_jovColumnNames.GetNext(position);
    if (name == nullptr) continue;
    auto* column = new KcColumn(*name, *name);
    m_columns.AddTail(column);
    // Gives up the reference held since creation, leaving the column to the list.
    column->Release();
  }
}

// ------------------------------------------------------- the column steps

template <class Record>
KcColumnChoicePpg<Record>::KcColumnChoicePpg(UINT templateId, Record* record, std::vector<Choice> choices,
                                             int focusId)
    : KcGraphWizardKindPpg<Record>(templateId, 0, record), m_choices(std::move(choices)), m_focusId(focusId) {
  // Combo i belongs to choice i, and the loops below rely on this shared index. The combos are
  // held by pointer because window objects cannot be copied or moved when the vector grows.
  for (size_t i = 0; i < m_choices.size(); ++i) m_combos.push_back(std::make_unique<CComboBox>());
}

template <class Record>
CComboBox* KcColumnChoicePpg<Record>::FindCombo(int controlId) const {
  for (size_t i = 0; i < m_choices.size(); ++i)
    if (m_choices[i].controlId == controlId) return m_combos[i].get();
  return nullptr;
}

template <class Record>
void KcColumnChoicePpg<Record>::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  // Only binds the controls, and only once, since the exchange can run again after they have their
  // windows. The texts do not pass through here: OnSetActive shows them and CanNextStep stores
  // them.
  for (size_t i = 0; i < m_choices.size(); ++i)
    if (m_combos[i]->GetSafeHwnd() == nullptr) DDX_Control(pDX, m_choices[i].controlId, *m_combos[i]);
}

template <class Record>
BOOL KcColumnChoicePpg<Record>::OnInitDialog() {
  KcGraphWizardPpg::OnInitDialog();
  // Without a focus control the dialog places the focus itself, which TRUE asks for; below, FALSE
  // keeps the focus that was just set.
  if (m_focusId == 0) return TRUE;
  for (const Choice& choice : m_choices) this->SetUIFont(choice.controlId);
  if (CWnd* first = this->GetDlgItem(m_focusId)) first->SetFocus();
  return FALSE;
}

template <class Record>
BOOL KcColumnChoicePpg<Record>::OnSetActive() {
  const KcGraphWizardPpg::KeQuerySync sync = this->SyncQueryColumns(this->m_record);
  // Refuses the activation, as without a query there are no columns to choose from.
  if (sync == KcGraphWizardPpg::NoQuery) return FALSE;
  for (size_t i = 0; i < m_choices.size(); ++i) {
    if (m_combos[i]->GetSafeHwnd() == nullptr) continue;
    // For an unchanged query the lists are still right, and only the record's values are shown
    // again.
    if (sync == KcGraphWizardPpg::NewQuery) this->FillColumnCombo(*m_combos[i]);
    const CString& value = this->m_record->*(m_choices[i].field);
    const int index = value.IsEmpty() ? CB_ERR : m_combos[i]->FindStringExact(-1, value);
    // Selecting CB_ERR also clears the edit text, so a value that is not in the list has to be
    // written after it, not before.
    m_combos[i]->SetCurSel(index);
    if (index == CB_ERR) m_combos[i]->SetWindowText(value);
  }
  ShowExtras();
  return KcGraphWizardPpg::OnSetActive();
}

// Works in three passes, reading, checking and storing, so that a refusal leaves the record
// untouched. For example, with the rows and values filled in and the columns blank, the focus goes
// to the columns combo, a beep sounds and none of the three is stored.
template <class Record>
bool KcColumnChoicePpg<Record>::CanNextStep() {
  std::vector<CString> texts(m_choices.size());
  for (size_t i = 0; i < m_choices.size(); ++i) {
    // A page whose controls were never created is judged by what the record already holds.
    if (m_combos[i]->GetSafeHwnd() != nullptr)
      m_combos[i]->GetWindowText(texts[i]);
    else
      texts[i] = this->m_record->*(m_choices[i].field);
    // Makes an entry of blanks count as empty in the check below.
    texts[i].Trim();
  }
  for (size_t i = 0; i < m_choices.size(); ++i) {
    if (!m_choices[i].required || !texts[i].IsEmpty()) continue;
    if (m_combos[i]->GetSafeHwnd() != nullptr) m_combos[i]->SetFocus();
    ::MessageBeep(static_cast<UINT>(-1));
    return false;
  }
  for (size_t i = 0; i < m_choices.size(); ++i) this->m_record->*(m_choices[i].field) = texts[i];
  StoreExtras();
  return true;
}

// Each row ties a combo to the record field it edits and says whether the step may be left without
// it. The last argument is the control that gets the focus first.
KcChart3DPpg1::KcChart3DPpg1(KcChart3DOption1* record)
    : KcColumnChoicePpg(IDD_GRWIZ_CHART3D, record,
                        {{IDC_W3D_ROWS, &KcChart3DOption1::m_rowsColumn, true},
                         {IDC_W3D_COLUMNS, &KcChart3DOption1::m_columnsColumn, true},
                         {IDC_W3D_VALUES, &KcChart3DOption1::m_valuesColumn, true}},
                        IDC_W3D_ROWS) {}

KcBubble3DPpg1::KcBubble3DPpg1(KcBubble3DOption1* record)
    : KcColumnChoicePpg(IDD_GRWIZ_BUBBLE3D, record,
                        {{IDC_W3D_X_VALUES, &KcBubble3DOption1::m_xColumn, true},
                         {IDC_W3D_Y_VALUES, &KcBubble3DOption1::m_yColumn, true},
                         {IDC_W3D_SIZE_VALUES, &KcBubble3DOption1::m_sizeColumn, true}},
                        IDC_W3D_X_VALUES) {}

// The optional label matches the record's SetColumns, which also accepts an empty one; the 0
// leaves the first focus to the dialog.
KcFloatBar3DPpg1::KcFloatBar3DPpg1(KcFloatBar3DOption1* record)
    : KcColumnChoicePpg(IDD_GRWIZ_FLOATBAR3D, record,
                        {{IDC_W3D_START_DATE, &KcFloatBar3DOption1::m_startColumn, true},
                         {IDC_W3D_END_DATE, &KcFloatBar3DOption1::m_endColumn, true},
                         {IDC_W3D_BAR_LABEL, &KcFloatBar3DOption1::m_labelColumn, false}},
                        0) {}

// The required flags must agree with KcStock3DOption1::SetColumns: a column that is optional here
// but demanded there would cost the user the other choices at the next change of columns.
KcStock3DPpg1::KcStock3DPpg1(KcStock3DOption1* record)
    : KcColumnChoicePpg(IDD_GRWIZ_STOCK3D, record,
                        {{IDC_W3D_DATE, &KcStock3DOption1::m_dateColumn, true},
                         {IDC_W3D_OPEN, &KcStock3DOption1::m_openColumn, true},
                         {IDC_W3D_HIGH, &KcStock3DOption1::m_highColumn, false},
                         {IDC_W3D_LOW, &KcStock3DOption1::m_lowColumn, false},
                         {IDC_W3D_CLOSE, &KcStock3DOption1::m_closeColumn, true},
                         {IDC_W3D_VOLUME, &KcStock3DOption1::m_volumeColumn, false}},
                        0) {}

KcLegend3DPpg1::KcLegend3DPpg1(KcLegend3DOption1* record)
    : KcColumnChoicePpg(IDD_GRWIZ_LEGEND3D, record, {{IDC_W3D_VALUES, &KcLegend3DOption1::m_valuesColumn, true}},
                        IDC_W3D_VALUES) {}

KcPie3DPpg1::KcPie3DPpg1(KcPie3DOption1* record)
    : KcColumnChoicePpg(IDD_GRWIZ_PIE3D, record,
                        {{IDC_W3D_SLICE_VALUES, &KcPie3DOption1::m_valuesColumn, true},
                         {IDC_W3D_SLICE_LABEL, &KcPie3DOption1::m_labelColumn, false}},
                        IDC_W3D_SLICE_VALUES) {}

void KcPie3DPpg1::ShowExtras() {
  ::CheckDlgButton(GetSafeHwnd(), IDC_W3D_INCLUDE_LABEL, m_record->m_label ? BST_CHECKED : BST_UNCHECKED);
}

void KcPie3DPpg1::StoreExtras() {
  // Without a window there is no check box to read, so the record keeps its flag.
  if (GetSafeHwnd() != nullptr)
    m_record->m_label = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_W3D_INCLUDE_LABEL) == BST_CHECKED;
}

BOOL KcPie3DPpg1::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int code = HIWORD(wParam);
  CComboBox* label = FindCombo(IDC_W3D_SLICE_LABEL);
  // Choosing or typing a label ticks the include box. The focus has to be in the combo or in its
  // inner edit box, so text the page sets while the focus is elsewhere does not override the flag
  // from the record.
  if (LOWORD(wParam) == IDC_W3D_SLICE_LABEL && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) &&
      label != nullptr && label->GetSafeHwnd() != nullptr && ::GetFocus() != nullptr &&
      (::GetFocus() == label->GetSafeHwnd() || ::IsChild(label->GetSafeHwnd(), ::GetFocus())))
    ::CheckDlgButton(GetSafeHwnd(), IDC_W3D_INCLUDE_LABEL, BST_CHECKED);
  return KcColumnChoicePpg::OnCommand(wParam, lParam);
}

// ---------------------------------------------------- combo and list boxes

KcComboBoxPpg1::KcComboBoxPpg1(KcComboBoxOption1* record)
    : KcGraphWizardKindPpg(IDD_GRWIZ_LIST_CONTROL, 0, record) {}

void KcComboBoxPpg1::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  if (m_display.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_WLIST_DISPLAY, m_display);
  // The six value combos need consecutive control numbers, here and in the range test of
  // OnCommand.
  for (int k = 0; k < 6; ++k)
    if (m_values[k].GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_WLIST_VALUE + k, m_values[k]);
}

BOOL KcComboBoxPpg1::OnSetActive() {
  const KeQuerySync sync = SyncQueryColumns(m_record);
  if (sync == NoQuery) return FALSE;
  if (sync == NewQuery) {
    SetUIFont(IDC_WLIST_DISPLAY);
    FillColumnCombo(m_display);
    for (int k = 0; k < 6; ++k) {
      SetUIFont(IDC_WLIST_VALUE + k);
      FillColumnCombo(m_values[k]);
    }
  }
  // The texts go in before the check box is set, because a change notice from a value combo ticks
  // the box in OnCommand; this way the record's flag has the last word.
  m_display.SetWindowText(m_record->m_displayColumn);
  for (int k = 0; k < 6; ++k) m_values[k].SetWindowText(m_record->m_valueColumns[k]);
  ::CheckDlgButton(GetSafeHwnd(), IDC_WLIST_USE_VALUES, m_record->m_severalValues ? BST_CHECKED : BST_UNCHECKED);
  return KcGraphWizardPpg::OnSetActive();
}

bool KcComboBoxPpg1::CanNextStep() {
  // A page that was never created lets the wizard move on with the record unchanged. No column is
  // demanded here, so the step cannot be refused.
  if (m_display.GetSafeHwnd() == nullptr) return true;
  m_display.GetWindowText(m_record->m_displayColumn);
  for (int k = 0; k < 6; ++k) m_values[k].GetWindowText(m_record->m_valueColumns[k]);
  m_record->m_severalValues = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_WLIST_USE_VALUES) == BST_CHECKED;
  return true;
}

BOOL KcComboBoxPpg1::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // A change in any of the six ticks the box, with no test of the focus as on the pie page.
  if (id >= IDC_WLIST_VALUE && id <= IDC_WLIST_VALUE6 && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE))
    ::CheckDlgButton(GetSafeHwnd(), IDC_WLIST_USE_VALUES, BST_CHECKED);
  return KcGraphWizardPpg::OnCommand(wParam, lParam);
}

// ------------------------------------------------------------ extras step

KcJovExtrasGraphPpg1::KcJovExtrasGraphPpg1(KcJovExtrasGraphOption* record)
    : KcGraphWizardKindPpg(IDD_GRWIZ_JOV_EXTRAS, 0, record) {}

BOOL KcJovExtrasGraphPpg1::OnSetActive() {
  if (SyncQueryColumns(m_record) == NoQuery) return FALSE;
  return KcGraphWizardPpg::OnSetActive();
}

// A failed data exchange keeps the wizard on this step.
bool KcJovExtrasGraphPpg1::CanNextStep() { return UpdateData(TRUE) != FALSE; }
