/*
 * Builds the two steps of the column and bar charts and carries their choices between the controls
 * and the option records. A record's CreatePage hands the record itself to its page, which writes
 * back into it. The first step only supplies the hooks that KcChosenColumnsPpg calls for its two
 * lists; the second loads its controls from the record in OnSetActive and stores them again in
 * CanNextStep.
 */
#include "client/korbench/graphwizard/bar_chart_pages.h"

#include "client/korbench/graphwizard/graph_wizard_dlg.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"

KcGraphWizardPpg* KcColumnChartOption1::CreatePage() { return new KcColumnChartPpg1(this); }
KcGraphWizardPpg* KcBarChartOption1::CreatePage() { return new KcBarChartPpg1(this); }
KcGraphWizardPpg* KcColumnChartOption2::CreatePage() { return new KcColumnChartPpg2(this); }
KcGraphWizardPpg* KcBarChartOption2::CreatePage() { return new KcBarChartPpg2(this); }

// ------------------------------------------------------------ values page

KcColumnChartPpg1::KcColumnChartPpg1(KcColumnChartOption1* record)
    : KcGraphWizardKindPpg(IDD_GRWIZ_BAR_VALUES, 0, record) {}

const KcStringDLP& KcColumnChartPpg1::GetRecordedColumns() const { return m_record->m_valueColumns; }

void KcColumnChartPpg1::RecordChosenColumns(const KcStringDLP& columns) { m_record->SetValueColumns(columns); }

// The message is posted, not sent, so the sheet handles it from its queue, after the OnSetActive
// that also leads here.
void KcColumnChartPpg1::OnChosenListChanged() {
  if (CWnd* sheet = GetParent())
    sheet->PostMessage(PSM_SETWIZBUTTONS, 0, GetChosenCount() > 0 ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
}

// ------------------------------------------------------------ labels page

KcColumnChartPpg2::KcColumnChartPpg2(KcColumnChartOption2* record)
    : KcGraphWizardKindPpg(IDD_GRWIZ_BAR_LABELS, 0, record) {}

void KcColumnChartPpg2::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  // The exchange can run more than once, but a control may be attached to its window only once.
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
  // The combo is refilled only for a new query, while the text and flags come from the record on
  // every activation.
  if (sync == NewQuery) FillColumnCombo(m_labels);
  m_labels.SetWindowText(m_record->m_categoryColumn);
  ::CheckDlgButton(GetSafeHwnd(), IDC_GRWIZ_SHOW_VALUES, m_record->m_valueLabels ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(GetSafeHwnd(), IDC_GRWIZ_STACK_SERIES, m_record->m_stacked ? BST_CHECKED : BST_UNCHECKED);
  return KcGraphWizardPpg::OnSetActive();
}

bool KcColumnChartPpg2::CanNextStep() {
  // Without a window there is nothing to read, so the record keeps its values and the step passes.
  if (m_labels.GetSafeHwnd() == nullptr) return true;
  m_labels.GetWindowText(m_record->m_categoryColumn);
  m_record->m_valueLabels = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_GRWIZ_SHOW_VALUES) == BST_CHECKED;
  m_record->m_stacked = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_GRWIZ_STACK_SERIES) == BST_CHECKED;
  return true;
}
