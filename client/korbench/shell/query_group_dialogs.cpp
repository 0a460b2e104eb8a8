/*
 * Runs two modal dialogs over one list of query groups. The rows that show groups and queries
 * carry raw pointers as item data, and the code reads the selection and the chosen queries back
 * from the controls rather than from a copy. The first dialog opens the second to fill a new group
 * or change an existing one. The second writes to the group only on OK; the first then takes the
 * chosen queries out of the unassigned group and refreshes its controls. A new group joins the
 * list only after that OK, and is deleted otherwise.
 */
#include "client/korbench/shell/query_group_dialogs.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/enable_item.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/studio_dialogs.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "resources/korbenchres/resource.h"

namespace {

LRESULT Send(const CWnd* dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendDlgItemMessage(dialog->GetSafeHwnd(), id, message, wParam, lParam);
}


// The data goes to the index the control returns, because a sorting control may put the new row
// anywhere. A negative index means the add failed; no data is set and the caller gets that index.
int AddItem(const CWnd* dialog, int id, bool combo, const CString& text, void* data) {
  const auto index = static_cast<int>(
      Send(dialog, id, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(text))));
  if (index >= 0)
    Send(dialog, id, combo ? CB_SETITEMDATA : LB_SETITEMDATA, static_cast<WPARAM>(index),
         reinterpret_cast<LPARAM>(data));
  return index;
}

// T must be the type AddItem stored for that control, as nothing checks it. The index must name an
// existing row: for others the control answers -1, not null.
template <class T>
T* ItemData(const CWnd* dialog, int id, bool combo, int index) {
  return reinterpret_cast<T*>(Send(dialog, id, combo ? CB_GETITEMDATA : LB_GETITEMDATA, static_cast<WPARAM>(index)));
}

int Count(const CWnd* dialog, int id) { return static_cast<int>(Send(dialog, id, LB_GETCOUNT)); }
int Selection(const CWnd* dialog, int id) { return static_cast<int>(Send(dialog, id, LB_GETCURSEL)); }

bool Holds(KcQueryDLP& queries, KcQuery* query) { return queries.Find(query) != nullptr; }

}  // namespace

// ----------------------------------------------------------- KcEditQueryGroups

BEGIN_MESSAGE_MAP(KcEditQueryGroups, CDialog)
ON_BN_CLICKED(IDC_QG_ADD, OnAdd)
ON_BN_CLICKED(IDC_QG_EDIT, OnEdit)
ON_BN_CLICKED(IDC_QG_REMOVE, OnRemove)
ON_CBN_SELCHANGE(IDC_QG_GROUPS, OnGroupChanged)
END_MESSAGE_MAP()

KcEditQueryGroups::KcEditQueryGroups(CWnd* parent, KcProjectDoc* document, KcQueryGroupList* groups)
    : CDialog(IDD_QUERY_GROUPS, parent), m_document(document), m_groups(groups) {}

BOOL KcEditQueryGroups::OnInitDialog() {
  CDialog::OnInitDialog();
  PrepareStudioDialog(this, {IDC_QG_GROUPS, IDC_QG_QUERIES});
  FillGroups(nullptr);
  return TRUE;
}

void KcEditQueryGroups::FillGroups(const KcQueryGroup* select) {
  Send(this, IDC_QG_GROUPS, CB_RESETCONTENT);
  int selected = 0;
  for (POSITION position = m_groups->GetHeadPosition(); position != nullptr;) {
    KcQueryGroup* group = m_groups->GetNext(position);
    if (group == nullptr) continue;
    if (group->IsUnassigned()) {
      // The unassigned group gets no row, so it cannot be edited or removed here. This is where
      // the member gets its value, which ClaimFromUnassigned and OnRemove rely on.
      m_unassigned = group;
      continue;
    }
    AddItem(this, IDC_QG_GROUPS, true, group->GetName(), group);
  }
  const int count = static_cast<int>(Send(this, IDC_QG_GROUPS, CB_GETCOUNT));
  // The row is searched for after all are added, since a sorting combo box can shift earlier rows.
  // With no group asked for, or none found, row 0 is selected.
  for (int i = 0; i < count && select != nullptr; ++i)
    if (ItemData<KcQueryGroup>(this, IDC_QG_GROUPS, true, i) == select) selected = i;
  // CB_SETCURSEL sends no selection-change notice, so the query list and buttons are refreshed by
  // hand below; both read the selection and must follow it.
  Send(this, IDC_QG_GROUPS, CB_SETCURSEL, count > 0 ? static_cast<WPARAM>(selected) : static_cast<WPARAM>(-1));
  FillQueries();
  UpdateButtons();
}

KcQueryGroup* KcEditQueryGroups::SelectedGroup() const {
  const auto index = static_cast<int>(Send(this, IDC_QG_GROUPS, CB_GETCURSEL));
  return index < 0 ? nullptr : ItemData<KcQueryGroup>(this, IDC_QG_GROUPS, true, index);
}

void KcEditQueryGroups::FillQueries() {
  Send(this, IDC_QG_QUERIES, LB_RESETCONTENT);
  KcQueryGroup* group = SelectedGroup();
  if (group == nullptr) return;
  for (POSITION position = group->GetQueries().GetHeadPosition(); position != nullptr;)
    if (KcQuery* query = group->GetQueries().GetNext(position))
      AddItem(this, IDC_QG_QUERIES, false, query->GetName(), query);
}

void KcEditQueryGroups::UpdateButtons() {
  const bool selected = SelectedGroup() != nullptr;
  EnableItem(this, IDC_QG_REMOVE, selected);
  EnableItem(this, IDC_QG_EDIT, selected);
}

INT_PTR KcEditQueryGroups::RunAddGroup(bool edit, KcQueryGroup* group) {
  static constexpr int kControls[] = {IDC_QG_GROUPS, IDC_QG_ADD, IDC_QG_REMOVE, IDC_QG_EDIT,
                                      IDC_QG_QUERIES, IDOK, IDCANCEL};
  const HWND focus = ::GetFocus();
  for (int id : kControls) EnableItem(this, id, false);
  KcAddQueryGroup dialog(this, edit, m_groups, group);
  const INT_PTR result = dialog.DoModal();
  // This enables Remove and Edit even with no group selected, so the callers finish with
  // UpdateButtons, directly or through FillGroups.
  for (int id : kControls) EnableItem(this, id, true);
  // The focus the controls lost while they were disabled comes back.
  if (::IsWindow(focus) && ::IsChild(m_hWnd, focus) && ::IsWindowEnabled(focus))
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
  return result;
}

void KcEditQueryGroups::ClaimFromUnassigned(KcQueryGroup* group) {
  if (m_unassigned == nullptr) return;
  for (POSITION position = group->GetQueries().GetHeadPosition(); position != nullptr;) {
    KcQuery* query = group->GetQueries().GetNext(position);
    if (Holds(m_unassigned->GetQueries(), query)) m_unassigned->GetQueries().Remove(query);
  }
}

void KcEditQueryGroups::OnAdd() {
  // The new group is outside the list while its dialog runs, so the name check there cannot find
  // it. OK hands it to the list; any other result deletes it.
  auto* group = new KcQueryGroup(CString());
  if (RunAddGroup(false, group) == IDOK) {
    m_groups->AddTail(group);
    const int index = AddItem(this, IDC_QG_GROUPS, true, group->GetName(), group);
    Send(this, IDC_QG_GROUPS, CB_SETCURSEL, static_cast<WPARAM>(index));
    FillQueries();
    ClaimFromUnassigned(group);
  } else {
    delete group;
  }
  UpdateButtons();
}

void KcEditQueryGroups::OnEdit() {
  KcQueryGroup* group = SelectedGroup();
  if (group == nullptr) return;
  if (RunAddGroup(true, group) == IDOK) {
    ClaimFromUnassigned(group);
    // The name may have changed, so the combo box is rebuilt with the same group selected.
    // FillGroups also refreshes the queries and buttons, hence the early return.
    FillGroups(group);
    return;
  }
  UpdateButtons();
}

void KcEditQueryGroups::OnRemove() {
  KcQueryGroup* group = SelectedGroup();
  if (group == nullptr) return;
  const auto index = static_cast<int>(Send(this, IDC_QG_GROUPS, CB_GETCURSEL));
  if (m_unassigned != nullptr)
    for (POSITION position = group->GetQueries().GetHeadPosition(); position != nullptr;)
      m_unassigned->AddQuery(group->GetQueries().GetNext(position));
  m_groups->Remove(group);
  delete group;
  // The row's item data now points to a deleted group, so the row goes before anything reads the
  // selection again.
  Send(this, IDC_QG_GROUPS, CB_DELETESTRING, static_cast<WPARAM>(index));
  const auto count = static_cast<int>(Send(this, IDC_QG_GROUPS, CB_GETCOUNT));
  // The row before the removed one is selected: of three rows, removing 2 selects 1, and removing
  // 0 selects the new row 0. With none left, -1 clears the selection.
  Send(this, IDC_QG_GROUPS, CB_SETCURSEL, count > 0 ? static_cast<WPARAM>(index > 0 ? index - 1 : 0)
                                                    : static_cast<WPARAM>(-1));
  FillQueries();
  UpdateButtons();
}

void KcEditQueryGroups::OnGroupChanged() {
  FillQueries();
  UpdateButtons();
}

// ------------------------------------------------------------ KcAddQueryGroup

BEGIN_MESSAGE_MAP(KcAddQueryGroup, CDialog)
ON_BN_CLICKED(IDC_QG_ADD, OnAddOne)
ON_BN_CLICKED(IDC_QG_ADD_ALL, OnAddAll)
ON_BN_CLICKED(IDC_QG_REMOVE_ONE, OnRemoveOne)
ON_BN_CLICKED(IDC_QG_REMOVE_ALL, OnRemoveAll)
ON_LBN_DBLCLK(IDC_QG_AVAILABLE, OnAddOne)
ON_LBN_DBLCLK(IDC_QG_CHOSEN, OnRemoveOne)
ON_LBN_SELCHANGE(IDC_QG_AVAILABLE, OnListChanged)
ON_LBN_SELCHANGE(IDC_QG_CHOSEN, OnListChanged)
ON_CBN_SELCHANGE(IDC_QG_CONNECTION, OnConnectionChanged)
ON_EN_CHANGE(IDC_QG_NAME, OnNameChanged)
END_MESSAGE_MAP()

KcAddQueryGroup::KcAddQueryGroup(CWnd* parent, bool edit, KcQueryGroupList* groups, KcQueryGroup* group)
    : CDialog(IDD_ADD_QUERY_GROUP, parent), m_edit(edit), m_groups(groups), m_group(group) {}

KcQueryGroup* KcAddQueryGroup::Unassigned() const {
  for (POSITION position = m_groups->GetHeadPosition(); position != nullptr;) {
    KcQueryGroup* group = m_groups->GetNext(position);
    if (group != nullptr && group->IsUnassigned()) return group;
  }
  return nullptr;
}

BOOL KcAddQueryGroup::OnInitDialog() {
  CDialog::OnInitDialog();
  PrepareStudioDialog(this, {IDC_QG_NAME, IDC_QG_CONNECTION, IDC_QG_AVAILABLE, IDC_QG_CHOSEN});
  // 1. The connections: every query of no group, and the first of each group.
  for (POSITION position = m_groups->GetHeadPosition(); position != nullptr;) {
    KcQueryGroup* group = m_groups->GetNext(position);
    if (group == nullptr) continue;
    for (POSITION at = group->GetQueries().GetHeadPosition(); at != nullptr;) {
      const KcQuery* query = group->GetQueries().GetNext(at);
      const CString& connection = query->GetConnectionName();
      // CB_FINDSTRINGEXACT searches the whole list from -1 and ignores case, so a connection name
      // gets one row however many queries use it.
      if (Send(this, IDC_QG_CONNECTION, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(LPCTSTR(connection))) < 0)
        Send(this, IDC_QG_CONNECTION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(connection)));
      // The queries of a made group share one connection, so its first query is enough; the
      // unassigned group can mix connections and is walked to its end.
      if (!group->IsUnassigned()) break;
    }
  }
  CString name;
  if (m_edit) {
    // 2.
    SetWindowText(LoadStudioString(IDS_EDIT_QUERY_GROUP));
    // An empty group has no query to take a connection from; -1 then clears the selection and
    // FillAvailable lists nothing.
    int selected = -1;
    if (!m_group->GetQueries().IsEmpty())
      selected = static_cast<int>(Send(this, IDC_QG_CONNECTION, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(LPCTSTR(m_group->GetQueries().GetHead()->GetConnectionName()))));
    Send(this, IDC_QG_CONNECTION, CB_SETCURSEL, static_cast<WPARAM>(selected));
    ::SetDlgItemTextA(GetSafeHwnd(), IDC_QG_NAME, m_group->GetName());
    for (POSITION position = m_group->GetQueries().GetHeadPosition(); position != nullptr;) {
      KcQuery* query = m_group->GetQueries().GetNext(position);
      AddItem(this, IDC_QG_CHOSEN, false, query->GetName(), query);
    }
    Send(this, IDC_QG_CHOSEN, LB_SETCURSEL, 0);
    FillAvailable(false);
  } else {
    // 3. The first free "Query Group N".
    SetWindowText(LoadStudioString(IDS_ADD_QUERY_GROUP));
    Send(this, IDC_QG_CONNECTION, CB_SETCURSEL, 0);
    const CString stem = LoadStudioString(IDS_QUERY_GROUP_NAME);
    // Counting up takes the first gap: with numbers 1 and 3 taken, 2 is offered.
    for (int number = 1;; ++number) {
      name.Format("%s%d", LPCTSTR(stem), number);
      if (FindQueryGroup(*m_groups, name) == nullptr) break;
    }
    ::SetDlgItemTextA(GetSafeHwnd(), IDC_QG_NAME, name);
    Send(this, IDC_QG_NAME, EM_SETSEL, 0, -1);
    Send(this, IDC_QG_NAME, EM_SCROLLCARET);
    FillAvailable(false);
  }
  // Setting the name raises EN_CHANGE, and OnNameChanged turns OK off while the chosen list is
  // still empty. This call comes last so that the buttons follow the filled lists.
  UpdateButtons();
  return TRUE;
}

void KcAddQueryGroup::FillAvailable(bool withOwn) {
  Send(this, IDC_QG_AVAILABLE, LB_RESETCONTENT);
  const auto selected = static_cast<int>(Send(this, IDC_QG_CONNECTION, CB_GETCURSEL));
  if (selected >= 0) {
    CString connection;
    // CB_GETLBTEXTLEN leaves out the terminator, so the buffer needs one character more;
    // ReleaseBuffer then sets the string's length from the terminator.
    const auto length = static_cast<int>(Send(this, IDC_QG_CONNECTION, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected)));
    Send(this, IDC_QG_CONNECTION, CB_GETLBTEXT, static_cast<WPARAM>(selected),
         reinterpret_cast<LPARAM>(connection.GetBuffer(length + 1)));
    connection.ReleaseBuffer();
    if (KcQueryGroup* unassigned = Unassigned())
      for (POSITION position = unassigned->GetQueries().GetHeadPosition(); position != nullptr;) {
        KcQuery* query = unassigned->GetQueries().GetNext(position);
        if (query->GetConnectionName() == connection) AddItem(this, IDC_QG_AVAILABLE, false, query->GetName(), query);
      }
    if (withOwn && m_edit)
      for (POSITION position = m_group->GetQueries().GetHeadPosition(); position != nullptr;) {
        KcQuery* query = m_group->GetQueries().GetNext(position);
        if (query->GetConnectionName() != connection) continue;
        // A query of the group may already be listed from the unassigned group; comparing pointers
        // keeps it from showing twice.
        bool shown = false;
        for (int i = 0; i < Count(this, IDC_QG_AVAILABLE) && !shown; ++i)
          shown = ItemData<KcQuery>(this, IDC_QG_AVAILABLE, false, i) == query;
        if (!shown) AddItem(this, IDC_QG_AVAILABLE, false, query->GetName(), query);
      }
  }
  Send(this, IDC_QG_AVAILABLE, LB_SETCURSEL, 0);
}

void KcAddQueryGroup::UpdateButtons() {
  EnableItem(this, IDOK, m_edit || Count(this, IDC_QG_CHOSEN) > 0);
  EnableItem(this, IDC_QG_ADD, Selection(this, IDC_QG_AVAILABLE) >= 0);
  EnableItem(this, IDC_QG_REMOVE_ONE, Selection(this, IDC_QG_CHOSEN) >= 0);
  EnableItem(this, IDC_QG_ADD_ALL, Count(this, IDC_QG_AVAILABLE) > 0);
  EnableItem(this, IDC_QG_REMOVE_ALL, Count(this, IDC_QG_CHOSEN) > 0);
}

void KcAddQueryGroup::MoveOne(int from, int to) {
  const int index = Selection(this, from);
  if (index < 0) return;
  const auto length = static_cast<int>(Send(this, from, LB_GETTEXTLEN, static_cast<WPARAM>(index)));
  CString text;
  Send(this, from, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
  text.ReleaseBuffer();
  KcQuery* query = ItemData<KcQuery>(this, from, false, index);
  // The copy is made before the row is deleted, since deleting shifts the rows below and the index
  // would name another query.
  const int moved = AddItem(this, to, false, text, query);
  Send(this, from, LB_DELETESTRING, static_cast<WPARAM>(index));
  const int left = Count(this, from);
  // The selection stays at the same place, so repeated clicks move one query after another. Of
  // three rows, moving row 1 selects the new row 1; moving row 2 leaves two rows and selects row
  // 1.
  Send(this, from, LB_SETCURSEL, left == 0 ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(index < left ? index : left - 1));
  Send(this, to, LB_SETCURSEL, static_cast<WPARAM>(moved));
  UpdateButtons();
}

void KcAddQueryGroup::MoveAll(int from, int to) {
  const int count = Count(this, from);
  // The source is cleared only after the loop, so the indices hold while the rows are copied.
  for (int i = 0; i < count; ++i) {
    const auto length = static_cast<int>(Send(this, from, LB_GETTEXTLEN, static_cast<WPARAM>(i)));
    CString text;
    Send(this, from, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
    text.ReleaseBuffer();
    AddItem(this, to, false, text, ItemData<KcQuery>(this, from, false, i));
  }
  Send(this, from, LB_RESETCONTENT);
  UpdateButtons();
}

void KcAddQueryGroup::OnAddOne() { MoveOne(IDC_QG_AVAILABLE, IDC_QG_CHOSEN); }
void KcAddQueryGroup::OnRemoveOne() { MoveOne(IDC_QG_CHOSEN, IDC_QG_AVAILABLE); }
void KcAddQueryGroup::OnAddAll() { MoveAll(IDC_QG_AVAILABLE, IDC_QG_CHOSEN); }
void KcAddQueryGroup::OnRemoveAll() { MoveAll(IDC_QG_CHOSEN, IDC_QG_AVAILABLE); }
void KcAddQueryGroup::OnListChanged() { UpdateButtons(); }

void KcAddQueryGroup::OnConnectionChanged() {
  // The chosen list is emptied because its queries may use the previous connection; this keeps a
  // group to one connection. The group itself is untouched until OK.
  Send(this, IDC_QG_CHOSEN, LB_RESETCONTENT);
  FillAvailable(true);
  UpdateButtons();
}

void KcAddQueryGroup::OnNameChanged() {
  if (Count(this, IDC_QG_CHOSEN) == 0) {
    EnableItem(this, IDOK, false);
    return;
  }
  CString name = DialogItemText(this, IDC_QG_NAME);
  name.Trim();
  const KcQueryGroup* found = FindQueryGroup(*m_groups, name);
  // In edit mode the group is itself in the list, so finding it under its own name is no clash.
  EnableItem(this, IDOK, !name.IsEmpty() && (found == nullptr || (m_edit && found == m_group)));
}

void KcAddQueryGroup::OnOK() {
  CString name = DialogItemText(this, IDC_QG_NAME);
  name.Trim();
  m_group->SetName(name);
  m_group->GetQueries().RemoveAll();
  for (int i = 0; i < Count(this, IDC_QG_CHOSEN); ++i) m_group->AddQuery(ItemData<KcQuery>(this, IDC_QG_CHOSEN, false, i));
  if (KcQueryGroup* unassigned = Unassigned())
    for (int i = 0; i < Count(this, IDC_QG_AVAILABLE); ++i) {
      KcQuery* query = ItemData<KcQuery>(this, IDC_QG_AVAILABLE, false, i);
      // Rows that came from the unassigned group are still in it; the test adds only the ones
      // moved back from this group. The chosen queries are taken out later, by ClaimFromUnassigned
      // in the calling dialog.
      if (!Holds(unassigned->GetQueries(), query)) unassigned->AddQuery(query);
    }
  EndDialog(IDOK);
}
