/*
 * Runs the two wizard steps that fill the table records: choosing and ordering the columns, then
 * setting rows, wrapping, alignment and width. The first page treats its two list boxes as the
 * working state, and the handlers move texts between them. The second keeps its check boxes in
 * members and reads its other controls directly. Both write to their record only in CanNextStep,
 * once the input has passed, so a refused step leaves the record as it was.
 */
#include "client/korbench/graphwizard/table_chart_pages.h"

#include "gpk/props/multi_string.h"
#include "platform/user/controls.h"
#include "platform/user/input.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/resource.h"

namespace {
namespace table_chart_pages {

// Null entries, which stand for columns without text, are skipped and never match.
bool ContainsNoCase(const KcStringDLP& names, const CString& name) {
  for (POSITION position = names.GetHeadPosition(); position != nullptr;)
    if (const CString* entry = names.GetNext(position); entry != nullptr && entry->CompareNoCase(name) == 0)
      return true;
  return false;
}

CString ItemText(const CListBox& list, int index) {
  CString text;
  list.GetText(index, text);
  return text;
}

int Checked(bool on) { return on ? BST_CHECKED : BST_UNCHECKED; }

}  // namespace table_chart_pages
}  // namespace

using namespace table_chart_pages;

KcGraphWizardPpg* KcTableOption1::CreatePage() { return new KcTableChartPpg1(this); }
KcGraphWizardPpg* KcTableOption2::CreatePage() { return new KcTableChartPpg2(this); }

// ---------------------------------------------------------------- columns

BEGIN_MESSAGE_MAP(KcTableChartPpg1, KcGraphWizardPpg)
ON_BN_CLICKED(IDC_TABLE_ADD_ONE, OnAddOne)
ON_BN_CLICKED(IDC_TABLE_ADD_ALL, OnAddAll)
ON_BN_CLICKED(IDC_TABLE_REMOVE_ONE, OnRemoveOne)
ON_BN_CLICKED(IDC_TABLE_REMOVE_ALL, OnRemoveAll)
ON_BN_CLICKED(IDC_TABLE_MOVE_UP, OnMoveUp)
ON_BN_CLICKED(IDC_TABLE_MOVE_DOWN, OnMoveDown)
ON_LBN_DBLCLK(IDC_TABLE_AVAILABLE_FIELDS, OnAvailableDoubleClick)
ON_LBN_DBLCLK(IDC_TABLE_CHOSEN_COLUMNS, OnChosenDoubleClick)
END_MESSAGE_MAP()

KcTableChartPpg1::KcTableChartPpg1(KcTableOption1* record)
    : KcGraphWizardKindPpg<KcTableOption1>(IDD_TABLE_CHART_COLUMNS, 0, record) {
  // Loaded in the constructor because FillLists and the handlers recognise the empty column by
  // comparing with this text.
  m_placeholder.LoadString(IDS_TABLE_EMPTY_COLUMN);
}

BOOL KcTableChartPpg1::OnInitDialog() {
  KcGraphWizardPpg::OnInitDialog();
  // The list members can be used only after they are attached to the dialog's controls, which
  // exist once the base call has run.
  m_available.SubclassDlgItem(IDC_TABLE_AVAILABLE_FIELDS, this);
  m_chosen.SubclassDlgItem(IDC_TABLE_CHOSEN_COLUMNS, this);
  SetUIFont(IDC_TABLE_AVAILABLE_FIELDS);
  SetUIFont(IDC_TABLE_CHOSEN_COLUMNS);
  return TRUE;
}

BOOL KcTableChartPpg1::OnSetActive() {
  const KeQuerySync sync = SyncQueryColumns(m_record);
  if (sync == NoQuery) return FALSE;
  // With an unchanged query the lists are left alone, so moves made earlier on the page survive
  // going to another step and back.
  if (sync == NewQuery) FillLists();
  return KcGraphWizardPpg::OnSetActive();
}

// Divides the query's columns between the two lists. With columns A, B and C and a record holding
// B and an empty entry, the chosen list shows B and the placeholder, the available list the
// placeholder, A and C. Recorded names the query no longer has are left out.
void KcTableChartPpg1::FillLists() {
  m_available.ResetContent();
  m_chosen.ResetContent();
  const KcStringDLP& columns = GetColumnNames();
  const KcStringDLP& chosen = m_record->m_valueColumns;
  for (POSITION position = chosen.GetHeadPosition(); position != nullptr;) {
    const CString* entry = chosen.GetNext(position);
    if (entry == nullptr)
      m_chosen.AddString(m_placeholder);
    else if (ContainsNoCase(columns, *entry))
      m_chosen.AddString(*entry);
  }
  m_available.AddString(m_placeholder);
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const CString* column = columns.GetNext(position);
    if (column != nullptr && !ContainsNoCase(chosen, *column)) m_available.AddString(*column);
  }
}

void KcTableChartPpg1::OnAddOne() {
  const int item = m_available.GetCurSel();
  if (item < 0) return;
  const CString text = ItemText(m_available, item);
  m_chosen.SetCurSel(m_chosen.AddString(text));
  // A real column leaves the available list, so it cannot be added twice. The selection stays at
  // the same position, or goes to the new last item when the last one was taken, so repeated
  // clicks walk through the list.
  if (text != m_placeholder) {
    m_available.DeleteString(static_cast<UINT>(item));
    m_available.SetCurSel(item < m_available.GetCount() ? item : m_available.GetCount() - 1);
  }
  UpdateStepButtons(false);
}

void KcTableChartPpg1::OnAddAll() {
  for (int item = 0; item < m_available.GetCount();) {
    // Deleting an item moves the next one to the same index, so the index advances only past the
    // placeholder.
    const CString text = ItemText(m_available, item);
    if (text == m_placeholder) {
      ++item;
      continue;
    }
    m_chosen.AddString(text);
    m_available.DeleteString(static_cast<UINT>(item));
  }
  UpdateStepButtons(false);
}

void KcTableChartPpg1::OnRemoveOne() {
  const int item = m_chosen.GetCurSel();
  if (item < 0) return;
  const CString text = ItemText(m_chosen, item);
  m_chosen.DeleteString(static_cast<UINT>(item));
  // The available list still holds its own placeholder, so a removed one is simply dropped;
  // putting it back would list it twice.
  if (text != m_placeholder) m_available.SetCurSel(m_available.AddString(text));
  // When the last entry is gone this passes -1, which clears the selection.
  m_chosen.SetCurSel(item < m_chosen.GetCount() ? item : m_chosen.GetCount() - 1);
  UpdateStepButtons(false);
}

void KcTableChartPpg1::OnRemoveAll() {
  for (int item = 0; item < m_chosen.GetCount(); ++item) {
    const CString text = ItemText(m_chosen, item);
    // The search keeps a column that is already available from being listed a second time.
    if (text != m_placeholder && m_available.FindStringExact(-1, text) < 0) m_available.AddString(text);
  }
  m_chosen.ResetContent();
  // The placeholder is listed first.
  const int placeholder = m_available.FindStringExact(-1, m_placeholder);
  // Adding the columns may have moved the placeholder. Found at 3, it is deleted and inserted
  // again at 0; not found, it is only inserted; at 0 it stays. InsertString is used because it
  // does not sort, unlike AddString on a sorted list.
  if (placeholder > 0) m_available.DeleteString(static_cast<UINT>(placeholder));
  if (placeholder != 0) m_available.InsertString(0, m_placeholder);
  UpdateStepButtons(false);
}

// Takes the entry out and puts it back one place away, keeping it selected. The target index also
// holds after the deletion: in a list of three, moving item 1 down deletes it and inserts at 2,
// the new end. The number of entries does not change, so the step buttons need no update.
void KcTableChartPpg1::Move(int step) {
  const int item = m_chosen.GetCurSel();
  const int target = item + step;
  if (item < 0 || target < 0 || target >= m_chosen.GetCount()) return;
  const CString text = ItemText(m_chosen, item);
  m_chosen.DeleteString(static_cast<UINT>(item));
  m_chosen.SetCurSel(m_chosen.InsertString(target, text));
}

void KcTableChartPpg1::OnMoveUp() { Move(-1); }
void KcTableChartPpg1::OnMoveDown() { Move(1); }
void KcTableChartPpg1::OnAvailableDoubleClick() { OnAddOne(); }
void KcTableChartPpg1::OnChosenDoubleClick() { OnRemoveOne(); }

bool KcTableChartPpg1::CanNextStep() {
  if (m_chosen.GetSafeHwnd() == nullptr) return false;
  if (m_chosen.GetCount() == 0) {
    m_chosen.SetFocus();
    ::MessageBeep(static_cast<UINT>(-1));
    return false;
  }
  // The list order becomes the column order. The strings belong to this local list and are freed
  // after the record has been given the list.
  KcStringDLP columns;
  for (int item = 0; item < m_chosen.GetCount(); ++item) {
    const CString text = ItemText(m_chosen, item);
    columns.AddTail(text == m_placeholder ? nullptr : new CString(text));
  }
  m_record->SetValueColumns(columns);
  while (!columns.IsEmpty()) delete columns.RemoveHead();
  return true;
}

// ---------------------------------------------------------------- options

KcTableChartPpg2::KcTableChartPpg2(KcTableOption2* record)
    : KcGraphWizardKindPpg<KcTableOption2>(IDD_TABLE_CHART_OPTIONS, 0, record),
      m_titleRow(Checked(record->m_titleRow)),
      m_headerRow(Checked(record->m_headerRow)),
      m_footerRow(Checked(record->m_footerRow)),
      m_wordWrap(Checked(record->m_wordWrap)) {}

BOOL KcTableChartPpg2::OnInitDialog() {
  KcGraphWizardPpg::OnInitDialog();
  m_alignment.SubclassDlgItem(IDC_TABLE_CELL_ALIGNMENT, this);
  SetUIFont(IDC_TABLE_CELL_ALIGNMENT);
  SetUIFont(IDC_TABLE_CHART_WIDTH);
  // The shown text is kept so that CanNextStep can tell whether the user edited the width.
  m_shownWidth = m_record->m_width.Format(KcDimension::GetDefaultUnits());
  if (CWnd* width = GetDlgItem(IDC_TABLE_CHART_WIDTH)) width->SetWindowText(m_shownWidth);
  const KcMultiString names(IDS_HORZ_ALIGNMENT_NAMES);
  for (int index = 0; index < static_cast<int>(names.GetSize()); ++index) {
    const int item = m_alignment.AddString(names.GetAt(index));
    // The item data holds the alignment's index in the string, so selecting and storing do not
    // depend on the order in which the combo box lists its items.
    if (item >= 0) m_alignment.SetItemData(item, static_cast<DWORD_PTR>(index));
  }
  for (int item = 0; item < m_alignment.GetCount(); ++item)
    if (static_cast<int>(m_alignment.GetItemData(item)) == m_record->m_alignment) m_alignment.SetCurSel(item);
  return TRUE;
}

// The four members were set from the record in the constructor, so the first exchange shows the
// record's flags and later ones bring back the user's.
void KcTableChartPpg2::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_TABLE_TITLE_ROW, m_titleRow);
  DDX_Check(pDX, IDC_TABLE_HEADER_ROW, m_headerRow);
  DDX_Check(pDX, IDC_TABLE_FOOTER_ROW, m_footerRow);
  DDX_Check(pDX, IDC_TABLE_WORD_WRAP, m_wordWrap);
}

bool KcTableChartPpg2::CanNextStep() {
  // Reads the check boxes into the members before the record takes them further down.
  if (GetSafeHwnd() == nullptr || !UpdateData(TRUE)) return false;
  CWnd* edit = GetDlgItem(IDC_TABLE_CHART_WIDTH);
  CString text;
  if (edit != nullptr) edit->GetWindowText(text);
  // Parsing works on a copy, so a text that fails does not touch the record's width.
  KcDimension width = m_record->m_width;
  // The formatted text may have fewer digits than the stored width. Parsing it again would then
  // change the width on a visit where nothing was edited, so an unchanged text skips the parser.
  const bool unchanged = !m_shownWidth.IsEmpty() && text == m_shownWidth;
  const bool parsed =
      unchanged || (edit != nullptr &&
                    width.ParseDimension(text, KcDimension::GetDefaultUnits(), nullptr, nullptr) != 0 &&
                    width.Inches() >= 0);
  if (!parsed) {
    if (edit != nullptr) {
      edit->SetFocus();
      edit->SendMessage(EM_SETSEL, 0, -1);
      edit->SendMessage(EM_SCROLLCARET, 0, 0);
    }
    ::MessageBeep(static_cast<UINT>(-1));
    return false;
  }
  const int item = m_alignment.GetCurSel();
  if (item < 0) return false;
  m_record->m_alignment = static_cast<int>(m_alignment.GetItemData(item));
  m_record->m_width = width;
  // Clears the height that dragging a box may have stored; this page sets only a minimum width.
  m_record->m_height = KcDimension(0.0);
  m_record->m_titleRow = m_titleRow == BST_CHECKED;
  m_record->m_headerRow = m_headerRow == BST_CHECKED;
  m_record->m_footerRow = m_footerRow == BST_CHECKED;
  m_record->m_wordWrap = m_wordWrap == BST_CHECKED;
  return true;
}
