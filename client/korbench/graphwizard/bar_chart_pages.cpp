#include "client/korbench/graphwizard/bar_chart_pages.h"

#include "client/korbench/graphwizard/graph_wizard_dlg.h"
#include "datapak/ui_utilities.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

KcGraphWizardPpg* KcColumnChartOption1::CreatePage() { return new KcColumnChartPpg1(this); }
KcGraphWizardPpg* KcBarChartOption1::CreatePage() { return new KcBarChartPpg1(this); }
KcGraphWizardPpg* KcColumnChartOption2::CreatePage() { return new KcColumnChartPpg2(this); }
KcGraphWizardPpg* KcBarChartOption2::CreatePage() { return new KcBarChartPpg2(this); }

// ------------------------------------------------------------ values page

BEGIN_MESSAGE_MAP(KcColumnChartPpg1, KcGraphWizardPpg)
ON_BN_CLICKED(IDC_GRWIZ_ADD, OnAdd)
ON_BN_CLICKED(IDC_GRWIZ_ADD_ALL, OnAddAll)
ON_BN_CLICKED(IDC_GRWIZ_REMOVE, OnRemove)
ON_BN_CLICKED(IDC_GRWIZ_REMOVE_ALL, OnRemoveAll)
ON_BN_CLICKED(IDC_GRWIZ_MOVE_UP, OnMoveUp)
ON_BN_CLICKED(IDC_GRWIZ_MOVE_DOWN, OnMoveDown)
ON_LBN_DBLCLK(IDC_GRWIZ_AVAILABLE_FIELDS, OnAdd)
ON_LBN_DBLCLK(IDC_GRWIZ_CHOSEN_FIELDS, OnRemove)
END_MESSAGE_MAP()

KcColumnChartPpg1::KcColumnChartPpg1(KcColumnChartOption1* record)
    : KcGraphWizardKindPpg(IDD_GRWIZ_BAR_VALUES, 0, record) {}

void KcColumnChartPpg1::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  if (m_available.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_GRWIZ_AVAILABLE_FIELDS, m_available);
  if (m_chosen.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_GRWIZ_CHOSEN_FIELDS, m_chosen);
}

BOOL KcColumnChartPpg1::OnInitDialog() {
  KcGraphWizardPpg::OnInitDialog();
  SetUIFont(IDC_GRWIZ_AVAILABLE_FIELDS);
  SetUIFont(IDC_GRWIZ_CHOSEN_FIELDS);
  return TRUE;
}

bool KcColumnChartPpg1::IsQueryColumn(const CString& name) const {
  for (POSITION position = m_columnNames.GetHeadPosition(); position != nullptr;) {
    const CString* column = m_columnNames.GetNext(position);
    if (column != nullptr && column->CompareNoCase(name) == 0) return true;
  }
  return false;
}

BOOL KcColumnChartPpg1::OnSetActive() {
  const KeQuerySync sync = SyncQueryColumns(m_record);
  if (sync == NoQuery) return FALSE;
  if (sync == NewQuery) {
    m_chosen.SetRedraw(FALSE);
    m_available.SetRedraw(FALSE);
    m_chosen.ResetContent();
    m_available.ResetContent();
    const KcStringDLP& values = m_record->m_valueColumns;
    for (POSITION position = values.GetHeadPosition(); position != nullptr;) {
      const CString* value = values.GetNext(position);
      if (value != nullptr && IsQueryColumn(*value)) m_chosen.AddString(*value);
    }
    for (POSITION position = m_columnNames.GetHeadPosition(); position != nullptr;) {
      const CString* column = m_columnNames.GetNext(position);
      if (column == nullptr) continue;
      bool chosen = false;
      for (POSITION at = values.GetHeadPosition(); at != nullptr && !chosen;) {
        const CString* value = values.GetNext(at);
        chosen = value != nullptr && value->CompareNoCase(*column) == 0;
      }
      if (!chosen) m_available.AddString(*column);
    }
    m_chosen.SetRedraw(TRUE);
    m_available.SetRedraw(TRUE);
    if (IsWindowVisible()) {
      m_chosen.Invalidate();
      m_available.Invalidate();
    }
  }
  PostStepButtons();
  return KcGraphWizardPpg::OnSetActive();
}

void KcColumnChartPpg1::PostStepButtons() {
  if (CWnd* sheet = GetParent())
    sheet->PostMessage(PSM_SETWIZBUTTONS, 0, m_chosen.GetCount() > 0 ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
}

bool KcColumnChartPpg1::CanNextStep() {
  if (m_chosen.GetSafeHwnd() == nullptr) return !m_record->m_valueColumns.IsEmpty();
  if (m_chosen.GetCount() == 0) {
    m_chosen.SetFocus();
    ::MessageBeep(static_cast<UINT>(-1));
    return false;
  }
  KcStringDLP texts;
  for (int i = 0; i < m_chosen.GetCount(); ++i) {
    auto* text = new CString;
    m_chosen.GetText(i, *text);
    texts.AddTail(text);
  }
  m_record->SetValueColumns(texts);
  while (!texts.IsEmpty()) delete texts.RemoveHead();
  return true;
}

void KcColumnChartPpg1::SelectAfterMove(CListBox& list, int index) {
  const int count = list.GetCount();
  if (count == 0) return;
  list.SetCurSel(index < count ? index : count - 1);
}

void KcColumnChartPpg1::OnAdd() {
  const int selected = m_available.GetCurSel();
  if (selected < 0) return;
  CString text;
  m_available.GetText(selected, text);
  m_available.DeleteString(static_cast<UINT>(selected));
  m_chosen.AddString(text);
  SelectAfterMove(m_available, selected);
  PostStepButtons();
}

void KcColumnChartPpg1::OnAddAll() {
  for (int i = 0; i < m_available.GetCount(); ++i) {
    CString text;
    m_available.GetText(i, text);
    m_chosen.AddString(text);
  }
  m_available.ResetContent();
  PostStepButtons();
}

void KcColumnChartPpg1::OnRemove() {
  const int selected = m_chosen.GetCurSel();
  if (selected < 0) return;
  CString text;
  m_chosen.GetText(selected, text);
  m_chosen.DeleteString(static_cast<UINT>(selected));
  if (IsQueryColumn(text)) m_available.AddString(text);
  SelectAfterMove(m_chosen, selected);
  PostStepButtons();
}

void KcColumnChartPpg1::OnRemoveAll() {
  m_chosen.ResetContent();
  m_available.ResetContent();
  for (POSITION position = m_columnNames.GetHeadPosition(); position != nullptr;)
    if (const CString* column = m_columnNames.GetNext(position)) m_available.AddString(*column);
  PostStepButtons();
}

void KcColumnChartPpg1::Swap(int first, int second) {
  CString a;
  CString b;
  m_chosen.GetText(first, a);
  m_chosen.GetText(second, b);
  m_chosen.DeleteString(static_cast<UINT>(second));
  m_chosen.InsertString(second, a);
  m_chosen.DeleteString(static_cast<UINT>(first));
  m_chosen.InsertString(first, b);
}

void KcColumnChartPpg1::OnMoveUp() {
  const int selected = m_chosen.GetCurSel();
  if (selected <= 0) return;
  Swap(selected - 1, selected);
  m_chosen.SetCurSel(selected - 1);
}

void KcColumnChartPpg1::OnMoveDown() {
  const int selected = m_chosen.GetCurSel();
  if (selected < 0 || selected + 1 >= m_chosen.GetCount()) return;
  Swap(selected, selected + 1);
  m_chosen.SetCurSel(selected + 1);
}

// ------------------------------------------------------------ labels page

KcColumnChartPpg2::KcColumnChartPpg2(KcColumnChartOption2* record)
    : KcGraphWizardKindPpg(IDD_GRWIZ_BAR_LABELS, 0, record) {}

void KcColumnChartPpg2::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  if (m_labels.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_GRWIZ_LABEL_COLUMN, m_labels);
}

BOOL KcColumnChartPpg2::OnInitDialog() {
  KcGraphWizardPpg::OnInitDialog();
  SetUIFont(IDC_GRWIZ_LABEL_COLUMN);
  return TRUE;
}

BOOL KcColumnChartPpg2::OnSetActive() {
  const KeQuerySync sync = SyncQueryColumns(m_record);
  if (sync == NoQuery) return FALSE;
  if (sync == NewQuery) FillColumnCombo(m_labels);
  m_labels.SetWindowText(m_record->m_categoryColumn);
  ::CheckDlgButton(GetSafeHwnd(), IDC_GRWIZ_SHOW_VALUES, m_record->m_valueLabels ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(GetSafeHwnd(), IDC_GRWIZ_STACK_SERIES, m_record->m_stacked ? BST_CHECKED : BST_UNCHECKED);
  return KcGraphWizardPpg::OnSetActive();
}

bool KcColumnChartPpg2::CanNextStep() {
  if (m_labels.GetSafeHwnd() == nullptr) return true;
  m_labels.GetWindowText(m_record->m_categoryColumn);
  m_record->m_valueLabels = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_GRWIZ_SHOW_VALUES) == BST_CHECKED;
  m_record->m_stacked = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_GRWIZ_STACK_SERIES) == BST_CHECKED;
  return true;
}
