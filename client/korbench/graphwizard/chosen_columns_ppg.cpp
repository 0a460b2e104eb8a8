/*
 * Lets the user pick and order query columns by moving names between an available and a chosen
 * list box. The boxes hold the working state: OnSetActive fills them from the derived page's
 * record when the query is new, the button handlers change only the boxes, and CanNextStep hands
 * the chosen names back. Handlers that add or remove names end with OnChosenListChanged so that
 * the derived page can react; moving a name up or down leaves the count alone and skips it.
 */
#include "client/korbench/graphwizard/chosen_columns_ppg.h"

#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

// A double click shares the button's handler, since its first click has already selected the entry
// the handler looks up.
BEGIN_MESSAGE_MAP(KcChosenColumnsPpg, KcGraphWizardPpg)
ON_BN_CLICKED(IDC_GRWIZ_ADD, OnAdd)
ON_BN_CLICKED(IDC_GRWIZ_ADD_ALL, OnAddAll)
ON_BN_CLICKED(IDC_GRWIZ_REMOVE, OnRemove)
ON_BN_CLICKED(IDC_GRWIZ_REMOVE_ALL, OnRemoveAll)
ON_BN_CLICKED(IDC_GRWIZ_MOVE_UP, OnMoveUp)
ON_BN_CLICKED(IDC_GRWIZ_MOVE_DOWN, OnMoveDown)
ON_LBN_DBLCLK(IDC_GRWIZ_AVAILABLE_FIELDS, OnAdd)
ON_LBN_DBLCLK(IDC_GRWIZ_CHOSEN_FIELDS, OnRemove)
END_MESSAGE_MAP()

KcChosenColumnsPpg::KcChosenColumnsPpg(UINT nIDTemplate, UINT nIDCaption)
    : KcGraphWizardPpg(nIDTemplate, nIDCaption) {}

void KcChosenColumnsPpg::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  if (m_available.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_GRWIZ_AVAILABLE_FIELDS, m_available);
  if (m_chosen.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_GRWIZ_CHOSEN_FIELDS, m_chosen);
}

BOOL KcChosenColumnsPpg::OnInitDialog() {
  KcGraphWizardPpg::OnInitDialog();
  SetUIFont(IDC_GRWIZ_AVAILABLE_FIELDS);
  SetUIFont(IDC_GRWIZ_CHOSEN_FIELDS);
  return TRUE;
}

// Case is ignored here, so a recorded "price" matches a query column "Price".
bool KcChosenColumnsPpg::IsQueryColumn(const CString& name) const {
  for (POSITION position = m_columnNames.GetHeadPosition(); position != nullptr;) {
    const CString* column = m_columnNames.GetNext(position);
    if (column != nullptr && column->CompareNoCase(name) == 0) return true;
  }
  return false;
}

BOOL KcChosenColumnsPpg::OnSetActive() {
  const KeQuerySync sync = SyncQueryColumns(GetBoundRecord());
  if (sync == NoQuery) return FALSE;
  // For any other result the boxes stay as they are, so moves not yet recorded survive leaving the
  // page and coming back.
  if (sync == NewQuery) {
    m_chosen.SetRedraw(FALSE);
    m_available.SetRedraw(FALSE);
    m_chosen.ResetContent();
    m_available.ResetContent();
    const KcStringDLP& recorded = GetRecordedColumns();
    // With recorded "price" and "Old" and a query of ID, Name and Price, the chosen box gets
    // "price" and the available one ID and Name. "Old" is shown in neither, but stays in the
    // record until CanNextStep replaces the list.
    for (POSITION position = recorded.GetHeadPosition(); position != nullptr;) {
      const CString* name = recorded.GetNext(position);
      if (name != nullptr && IsQueryColumn(*name)) m_chosen.AddString(*name);
    }
    for (POSITION position = m_columnNames.GetHeadPosition(); position != nullptr;) {
      const CString* column = m_columnNames.GetNext(position);
      if (column == nullptr) continue;
      bool chosen = false;
      for (POSITION at = recorded.GetHeadPosition(); at != nullptr && !chosen;) {
        const CString* name = recorded.GetNext(at);
        chosen = name != nullptr && name->CompareNoCase(*column) == 0;
      }
      if (!chosen) m_available.AddString(*column);
    }
    m_chosen.SetRedraw(TRUE);
    m_available.SetRedraw(TRUE);
    // Turning redraw on again does not repaint what changed meanwhile, so a visible page has to be
    // invalidated.
    if (IsWindowVisible()) {
      m_chosen.Invalidate();
      m_available.Invalidate();
    }
  }
  // Runs on every activation, refilled or not, because the derived page may set the sheet's
  // buttons here.
  OnChosenListChanged();
  return KcGraphWizardPpg::OnSetActive();
}

bool KcChosenColumnsPpg::CanNextStep() {
  // A page that was never shown has no boxes to read, so the recorded columns decide.
  if (m_chosen.GetSafeHwnd() == nullptr) return !GetRecordedColumns().IsEmpty();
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
  // The strings are deleted right after this call, so an override must copy the names and not keep
  // the pointers.
  RecordChosenColumns(texts);
  while (!texts.IsEmpty()) delete texts.RemoveHead();
  return true;
}

// The index is that of the entry just removed, so the selection falls on its successor and
// repeated clicks walk down the list. Removing index 2 of three entries leaves two and selects
// index 1; an emptied list gets no selection.
void KcChosenColumnsPpg::SelectAfterMove(CListBox& list, int index) {
  const int count = list.GetCount();
  if (count > 0) list.SetCurSel(index < count ? index : count - 1);
}

void KcChosenColumnsPpg::OnAdd() {
  const int selected = m_available.GetCurSel();
  if (selected < 0) return;
  CString text;
  m_available.GetText(selected, text);
  m_available.DeleteString(static_cast<UINT>(selected));
  m_chosen.AddString(text);
  SelectAfterMove(m_available, selected);
  OnChosenListChanged();
}

void KcChosenColumnsPpg::OnAddAll() {
  for (int i = 0; i < m_available.GetCount(); ++i) {
    CString text;
    m_available.GetText(i, text);
    m_chosen.AddString(text);
  }
  m_available.ResetContent();
  OnChosenListChanged();
}

void KcChosenColumnsPpg::OnRemove() {
  const int selected = m_chosen.GetCurSel();
  if (selected < 0) return;
  CString text;
  m_chosen.GetText(selected, text);
  m_chosen.DeleteString(static_cast<UINT>(selected));
  // A name the query does not have is dropped instead of being offered again.
  if (IsQueryColumn(text)) m_available.AddString(text);
  SelectAfterMove(m_chosen, selected);
  OnChosenListChanged();
}

// The available box is rebuilt from the query's columns and not from the chosen entries, so names
// foreign to the query disappear here too.
void KcChosenColumnsPpg::OnRemoveAll() {
  m_chosen.ResetContent();
  m_available.ResetContent();
  for (POSITION position = m_columnNames.GetHeadPosition(); position != nullptr;)
    if (const CString* column = m_columnNames.GetNext(position)) m_available.AddString(*column);
  OnChosenListChanged();
}

// Each delete is followed by an insert at the same index, so the other index stays valid. For A,
// B, C, Swap(0, 1) gives A, A, C and then B, A, C. Deleting entries can lose the selection, which
// is why the callers set it again.
void KcChosenColumnsPpg::Swap(int first, int second) {
  CString a;
  CString b;
  m_chosen.GetText(first, a);
  m_chosen.GetText(second, b);
  m_chosen.DeleteString(static_cast<UINT>(second));
  m_chosen.InsertString(second, a);
  m_chosen.DeleteString(static_cast<UINT>(first));
  m_chosen.InsertString(first, b);
}

void KcChosenColumnsPpg::OnMoveUp() {
  const int selected = m_chosen.GetCurSel();
  if (selected <= 0) return;
  Swap(selected - 1, selected);
  m_chosen.SetCurSel(selected - 1);
}

void KcChosenColumnsPpg::OnMoveDown() {
  const int selected = m_chosen.GetCurSel();
  // No selection is -1 and needs its own test, as -1 + 1 would pass the count check.
  if (selected < 0 || selected + 1 >= m_chosen.GetCount()) return;
  Swap(selected, selected + 1);
  m_chosen.SetCurSel(selected + 1);
}
