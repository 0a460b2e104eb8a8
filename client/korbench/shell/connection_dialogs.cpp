/*
 * Runs the dialogs with which a user picks, edits and attaches database connections and ties a
 * query to a workbook. Each fills a list or combo box in OnInitDialog and hangs the object, or an
 * index to it, on the entry as item data; later handlers get from the selection back to the object
 * that way, not by the visible text. KcEditConnections writes changes to the selected descriptor
 * as they are made, while the selection, workbook and attach dialogs hand over their result in
 * OnOK. ReplaceWorldConnections puts a whole new connection list into a project document and has
 * the world tree and publish profiles follow.
 */
#include "client/korbench/shell/connection_dialogs.h"

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/worldtree/world_tree.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/query.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_query_info.h"
#include "workbook/workbook.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/studio_dialogs.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/ds_info.h"
#include "common/dblink/log_writer.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "client/korbench/shell/host_data_sources.h"
#include "platform/kernel/debug_output.h"
#include "resources/korbenchres/resource.h"

// -------------------------------------------------- KcDataSourcesPropertySheet

KcDataSourcesPropertySheet::KcDataSourcesPropertySheet(UINT captionId, const CString& proposed, CWnd* parent)
    : CPropertySheet(captionId, parent), m_dataSource(proposed) {
  // Takes the Apply button off the sheet.
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  // Both pages get the addresses of the sheet's own m_dataSource and m_kind, so they share one
  // result, and the sheet has to outlive their use of it.
  m_odbcPage.SetDataSourceName(&m_dataSource);
  m_odbcPage.SetConnectionKind(&m_kind);
  m_odbcPage.SetPropertySheet(this);
  AddPage(&m_odbcPage);
  // The host page only when the host's server answers.
  CStringArray names;
  if (!GetHostDataSourceNames(names)) return;
  // A server that answers with no names still gets its page, with an empty list; just the failed
  // call above leaves the page out.
  if (names.GetSize() == 0) ::OutputDebugString("No Jov dataSources configured.");
  m_jovPage.SetDataSourceNames(names);
  m_jovPage.SetDataSourceName(&m_dataSource);
  m_jovPage.SetConnectionKind(&m_kind);
  m_jovPage.SetPropertySheet(this);
  AddPage(&m_jovPage);
  m_hasHostPage = true;
}

// -------------------------------------------------- KcConnectionSelectionDlg

KcConnectionSelectionDlg::KcConnectionSelectionDlg(CWnd* parent, const TPtrList<KcDbms>& databases,
                                                   TPtrList<KcDbms>* chosen, bool single, int purpose,
                                                   bool includeLoading)
    : CDialog(IDD_CONNECTION_SELECTION, parent),
      m_databases(databases),
      m_chosen(chosen),
      m_single(single),
      m_purpose(purpose),
      m_includeLoading(includeLoading) {}

// The template holds two list boxes, one for a single choice and one for several. The methods here
// reach the active one through this function, and OnInitDialog hides the other.
HWND KcConnectionSelectionDlg::List() const {
  return ::GetDlgItem(GetSafeHwnd(), m_single ? IDC_CONNECTION_ONE : IDC_CONNECTION_SEVERAL);
}

BOOL KcConnectionSelectionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow(CWnd::GetDesktopWindow());
  if (HWND other = ::GetDlgItem(GetSafeHwnd(), m_single ? IDC_CONNECTION_SEVERAL : IDC_CONNECTION_ONE))
    ::ShowWindow(other, SW_HIDE);
  const HWND list = List();
  for (POSITION position = m_databases.GetHeadPosition(); position != nullptr;) {
    KcDbms* database = m_databases.GetNext(position);
    // Three filters: closed databases are left out, those still loading their catalog unless the
    // caller asked for them, and for Configure those without SupportsDBList.
    if (!database->IsOpen()) continue;
    if (!m_includeLoading && database->IsLoadingCatalog()) continue;
    if (m_purpose == Configure && !database->SupportsDBList()) continue;
    const CString name = database->GetExtName();
    const LRESULT index = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(name)));
    // The pointer goes to the index that LB_ADDSTRING returned, since a sorting list may insert
    // anywhere. A negative index means that the entry was not added.
    if (index >= 0)
      ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(database));
  }
  // The first entry is preselected, so OK can be used at once. A multiple-selection list needs
  // LB_SETSEL for this, as LB_SETCURSEL works on single-selection lists.
  if (::SendMessageA(list, LB_GETCOUNT, 0, 0) > 0) {
    if (m_single)
      ::SendMessageA(list, LB_SETCURSEL, 0, 0);
    else
      ::SendMessageA(list, LB_SETSEL, TRUE, 0);
  }
  static const UINT kPrompts[] = {IDS_SELECT_TO_DISCONNECT, IDS_SELECT_TO_USE, IDS_SELECT_TO_CONFIGURE};
  CString prompt;
  // The purpose is the index into kPrompts, so the order of the prompts must follow the purpose
  // values. A purpose outside the range gets the Disconnect prompt.
  prompt.LoadString(kPrompts[m_purpose >= Disconnect && m_purpose <= Configure ? m_purpose : Disconnect]);
  ::SetDlgItemTextA(GetSafeHwnd(), IDC_CONNECTION_PROMPT, prompt);
  // Setting a selection by message sends no LBN_SELCHANGE, so the OK button has to be brought up
  // to date by hand.
  UpdateOk();
  return TRUE;
}

void KcConnectionSelectionDlg::UpdateOk() {
  const HWND list = List();
  // For a multiple-selection list LB_GETCURSEL tells the focused item, selected or not, hence the
  // count of selected items there.
  const bool any = m_single ? ::SendMessageA(list, LB_GETCURSEL, 0, 0) >= 0 : ::SendMessageA(list, LB_GETSELCOUNT, 0, 0) > 0;
  if (HWND ok = ::GetDlgItem(GetSafeHwnd(), IDOK)) ::EnableWindow(ok, any);
}

BOOL KcConnectionSelectionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == (m_single ? IDC_CONNECTION_ONE : IDC_CONNECTION_SEVERAL)) {
    if (HIWORD(wParam) == LBN_SELCHANGE) UpdateOk();
    // A double click counts as OK just when the button is enabled, that is, when UpdateOk last
    // found a selection.
    if (HIWORD(wParam) == LBN_DBLCLK && ::IsWindowEnabled(::GetDlgItem(GetSafeHwnd(), IDOK))) OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Appends the chosen databases to the caller's list in the order shown. Entries that the caller's
// list already holds stay in it.
void KcConnectionSelectionDlg::OnOK() {
  const HWND list = List();
  const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
  const int single = static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0));
  bool any = false;
  for (int i = 0; i < count; ++i) {
    // The current index decides in the single list, the selection state of the item in the other:
    // with index 2 current, the single list yields item 2 alone.
    const bool chosen = m_single ? i == single : ::SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
    if (!chosen) continue;
    any = true;
    if (m_chosen != nullptr)
      m_chosen->AddTail(
          reinterpret_cast<KcDbms*>(::SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
  }
  // With nothing chosen the dialog stays open. A null m_chosen does not prevent closing; the
  // choice is then not passed on.
  if (any) EndDialog(IDOK);
}

// ----------------------------------------------------------- KcEditConnections

namespace {

LRESULT SendItem(const CWnd* dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendDlgItemMessage(dialog->GetSafeHwnd(), id, message, wParam, lParam);
}

// Guards the static_casts to KcDbConnInfoDataSource in the handlers below: they cast only after
// this has returned true. A null descriptor gives false.
bool IsDataSourceConnection(const KcDbConnInfo* info) {
  return info != nullptr && (info->GetType() == DBCONNINFO_ODBC || info->GetType() == DBCONNINFO_JOV);
}

}  // namespace

// Combo notifications come from the user's choice, not from CB_SETCURSEL, so code that sets the
// connection must call OnConnectionChanged itself. EN_CHANGE also comes when code sets the text,
// which m_initialised is there to tell apart.
BEGIN_MESSAGE_MAP(KcEditConnections, CDialog)
ON_CBN_SELCHANGE(IDC_EC_CONNECTIONS, OnConnectionChanged)
ON_CBN_SELCHANGE(IDC_EC_DATA_SOURCE, OnDataSourceChanged)
ON_EN_CHANGE(IDC_EC_USER, OnUserChanged)
ON_BN_CLICKED(IDC_EC_RENAME, OnRename)
END_MESSAGE_MAP()

KcEditConnections::KcEditConnections(CWnd* parent, KcDbConnInfoDLP* connections, KcProjectDoc* document,
                                     const CString& select)
    : CDialog(IDD_EDIT_CONNECTIONS, parent), m_connections(connections), m_document(document), m_select(select) {}

BOOL KcEditConnections::OnInitDialog() {
  CDialog::OnInitDialog();
  PrepareStudioDialog(this, {IDC_EC_CONNECTIONS, IDC_EC_QUERIES, IDC_EC_USER, IDC_EC_DATA_SOURCE});
  for (POSITION position = m_connections->GetHeadPosition(); position != nullptr;) {
    KcDbConnInfo* info = m_connections->GetNext(position);
    // Connections that the document does not report as used are not listed; without a document the
    // list stays empty.
    if (info == nullptr || m_document == nullptr || !m_document->IsConnectionUsed(info->GetName())) continue;
    const auto index = static_cast<int>(
        SendItem(this, IDC_EC_CONNECTIONS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(info->GetName()))));
    SendItem(this, IDC_EC_CONNECTIONS, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(info));
  }
  // Without a name to select the first entry is taken. A name that is not found gives -1, and
  // CB_SETCURSEL with -1 leaves the combo without a selection.
  int selected = 0;
  if (!m_select.IsEmpty())
    selected = static_cast<int>(SendItem(this, IDC_EC_CONNECTIONS, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(LPCTSTR(m_select))));
  SendItem(this, IDC_EC_CONNECTIONS, CB_SETCURSEL, static_cast<WPARAM>(selected));
  for (int id : {IDC_EC_SERVER, IDC_EC_DATABASE, IDC_EC_APPLICATION, IDC_EC_SERVER_LABEL, IDC_EC_DATABASE_LABEL,
                 IDC_EC_APPLICATION_LABEL})
    ::ShowWindow(::GetDlgItem(GetSafeHwnd(), id), SW_HIDE);
  OnConnectionChanged();
  // Set last, so that text put into the user field during the setup is not written back by
  // OnUserChanged.
  m_initialised = true;
  return TRUE;
}

// Null when nothing is selected, which includes an empty list; the callers test for it.
KcDbConnInfo* KcEditConnections::Selected() const {
  const auto index = static_cast<int>(SendItem(this, IDC_EC_CONNECTIONS, CB_GETCURSEL));
  return index < 0 ? nullptr
                   : reinterpret_cast<KcDbConnInfo*>(SendItem(this, IDC_EC_CONNECTIONS, CB_GETITEMDATA,
                                                              static_cast<WPARAM>(index)));
}

// Rebuilds the data-source combo for the selected connection and selects the current name. A name
// that is not among those offered gets an entry of its own, so the connection's present setting
// stays visible and can be chosen again.
void KcEditConnections::FillDataSources(const CString& current) {
  SendItem(this, IDC_EC_DATA_SOURCE, CB_RESETCONTENT);
  // Cleared together with the combo, so that the name kept for an earlier connection is not taken
  // for this one's.
  m_missing.Empty();
  const KcDbConnInfo* info = Selected();
  if (info == nullptr) return;
  // The list is a member filled anew on each call; the entries of the last call go first.
  m_dataSources.DeleteAll();
  // An ODBC connection is offered the ODBC data sources; a host connection
  // the host server's, none when no host server answers.
  CStringArray names;
  if (info->GetType() == DBCONNINFO_ODBC) {
    GetDataSourceNames(&m_dataSources, true, false, true, true, false, false);
    for (POSITION position = m_dataSources.GetHeadPosition(); position != nullptr;)
      names.Add(m_dataSources.GetNext(position)->GetName());
  } else {
    GetHostDataSourceNames(names);
  }
  bool found = false;
  for (INT_PTR n = 0; n < names.GetSize(); ++n) {
    const CString& name = names[n];
    found = found || name == current;
    SendItem(this, IDC_EC_DATA_SOURCE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(name)));
  }
  if (!current.IsEmpty() && !found) {
    CString missing;
    missing.FormatMessage(LoadStudioString(IDS_MISSING_DATA_SOURCE_ENTRY), LPCTSTR(current));
    const auto index = static_cast<int>(
        SendItem(this, IDC_EC_DATA_SOURCE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(missing))));
    // The entry's text is a formatted message, not a usable name. Item data -1 marks it, and the
    // true name is kept in m_missing for OnDataSourceChanged. Ordinary entries are given no item
    // data here.
    SendItem(this, IDC_EC_DATA_SOURCE, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(-1));
    m_missing = current;
  }
  auto selected = static_cast<int>(SendItem(this, IDC_EC_DATA_SOURCE, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(LPCTSTR(current))));
  // A search for the bare name does not find the formatted entry, so that one is looked up by its
  // -1 mark.
  if (selected < 0 && !m_missing.IsEmpty()) {
    const auto count = static_cast<int>(SendItem(this, IDC_EC_DATA_SOURCE, CB_GETCOUNT));
    for (int i = 0; i < count; ++i)
      if (SendItem(this, IDC_EC_DATA_SOURCE, CB_GETITEMDATA, static_cast<WPARAM>(i)) == -1) selected = i;
  }
  // With no match, as for an empty current name, the first entry is shown. This alone does not
  // change the descriptor, since CB_SETCURSEL sends no CBN_SELCHANGE.
  SendItem(this, IDC_EC_DATA_SOURCE, CB_SETCURSEL, static_cast<WPARAM>(selected < 0 ? 0 : selected));
}

void KcEditConnections::OnConnectionChanged() {
  KcDbConnInfo* info = Selected();
  if (!IsDataSourceConnection(info)) return;
  auto* source = static_cast<KcDbConnInfoDataSource*>(info);
  // The old value is put back rather than true: on the call from OnInitDialog the flag is still
  // false and has to stay so until the setup ends.
  const bool wasInitialised = m_initialised;
  m_initialised = false;  // the user name set here is the descriptor's own
  ::SetDlgItemTextA(GetSafeHwnd(), IDC_EC_USER, source->GetUserNameW());
  m_initialised = wasInitialised;
  // Refilled for every connection, so that each one's missing data source
  // shows.
  FillDataSources(source->GetDSN());
  SendItem(this, IDC_EC_QUERIES, LB_RESETCONTENT);
  if (m_document != nullptr)
    for (POSITION position = m_document->GetQueries()->GetHeadPosition(); position != nullptr;) {
      const KcQuery* query = m_document->GetQueries()->GetNext(position);
      // Queries refer to their connection by name, not by pointer, and letter case does not count
      // in the match.
      if (query != nullptr && query->GetConnectionName().CompareNoCase(info->GetName()) == 0)
        SendItem(this, IDC_EC_QUERIES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(query->GetName())));
    }
}

// Writes the choice to the descriptor at once, without waiting for OK.
void KcEditConnections::OnDataSourceChanged() {
  KcDbConnInfo* info = Selected();
  if (!IsDataSourceConnection(info)) return;
  auto* source = static_cast<KcDbConnInfoDataSource*>(info);
  const auto index = static_cast<int>(SendItem(this, IDC_EC_DATA_SOURCE, CB_GETCURSEL));
  if (index < 0) return;
  // For the marked entry the name comes from m_missing, as its visible text would be stored as a
  // wrong data-source name.
  if (SendItem(this, IDC_EC_DATA_SOURCE, CB_GETITEMDATA, static_cast<WPARAM>(index)) == -1) {
    source->SetDSN(m_missing);
    return;
  }
  CString name;
  // The length excludes the terminating zero, so the buffer takes one character more: 5 for a name
  // of 4.
  const auto length = static_cast<int>(SendItem(this, IDC_EC_DATA_SOURCE, CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
  SendItem(this, IDC_EC_DATA_SOURCE, CB_GETLBTEXT, static_cast<WPARAM>(index),
           reinterpret_cast<LPARAM>(name.GetBuffer(length + 1)));
  name.ReleaseBuffer();
  // A name that differs in letter case alone leaves the descriptor's spelling as it is.
  if (name.CompareNoCase(source->GetDSN()) != 0) source->SetDSN(name);
}

void KcEditConnections::OnUserChanged() {
  KcDbConnInfo* info = Selected();
  // Text set by OnConnectionChanged also arrives here; the flag keeps it from being taken for the
  // user's typing.
  if (!m_initialised || !IsDataSourceConnection(info)) return;
  static_cast<KcDbConnInfoDataSource*>(info)->SetUserName(DialogItemText(this, IDC_EC_USER));
}

void KcEditConnections::OnRename() {
  KcDbConnInfo* info = Selected();
  if (info == nullptr) return;
  KcRenameConnection dialog(this, m_connections, info);
  if (dialog.DoModal() != IDOK) return;
  // A combo entry's text cannot be changed in place, so the entry is deleted and added again under
  // the new name. That loses its item data and the selection, and in a sorted combo its position,
  // so all are set again from the new index.
  const auto index = static_cast<int>(SendItem(this, IDC_EC_CONNECTIONS, CB_GETCURSEL));
  SendItem(this, IDC_EC_CONNECTIONS, CB_DELETESTRING, static_cast<WPARAM>(index));
  const auto added = static_cast<int>(
      SendItem(this, IDC_EC_CONNECTIONS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(info->GetName()))));
  SendItem(this, IDC_EC_CONNECTIONS, CB_SETITEMDATA, static_cast<WPARAM>(added), reinterpret_cast<LPARAM>(info));
  SendItem(this, IDC_EC_CONNECTIONS, CB_SETCURSEL, static_cast<WPARAM>(added));
}

// ------------------------------------------------------------- KcSaveConnInfo

KcSaveConnInfo::KcSaveConnInfo(KcDbConnInfo* info) : connection(info), name(info->GetName()) {}

// Notes for each connection the name it has at this moment beside its pointer; null connections
// are skipped. The list owns the entries made here, and its destructor deletes them.
KcSaveConnInfoList::KcSaveConnInfoList(const KcDbConnInfoDLP& connections) {
  for (POSITION position = connections.GetHeadPosition(); position != nullptr;)
    if (KcDbConnInfo* info = connections.GetNext(position)) AddTail(new KcSaveConnInfo(info));
}

KcSaveConnInfoList::~KcSaveConnInfoList() {
  while (!IsEmpty()) delete RemoveHead();
}

// ---------------------------------------------------- KcAssociateWorkbookDlg

KcAssociateWorkbookDlg::KcAssociateWorkbookDlg(CWnd* parent, KcQuery* query, KcWorkbookManager* manager,
                                               KcWorkbookBase** workbook, bool* allQueries)
    : CDialog(IDD_ASSOCIATE_WORKBOOK, parent),
      m_query(query),
      m_manager(manager),
      m_workbook(workbook),
      m_allQueries(allQueries) {}

// Words the query's present workbook for display. A loaded workbook comes first; without one the
// text is built from the workbook information stored with the query.
CString KcAssociateWorkbookDlg::CurrentWorkbookText(const KcQuery* query, const KcWorkbookManager* manager) {
  CString text;
  if (const KcWorkbookBase* loaded = query->GetWorkbook()) {
    const KcWorkbookInfo* entry = manager != nullptr ? manager->FindWorkbookInfo(loaded) : nullptr;
    // The bare display name is the same text that OnInitDialog gives the list entry, so it can be
    // found there. Only a workbook whose manager entry is transient gets a formatted text.
    if (entry == nullptr || !entry->transient) return loaded->GetDisplayName();
    if (loaded->GetType() == WORKBOOK_JOV) {
      // The host product's word follows the interface the studio talks to.
      CString pattern = LoadStudioString(IDS_ASSOCIATE_HOST_DYNAMIC);
      CString host;
      GetApiInterfaceName(host);
      // Replaced in the pattern before the workbook's name is filled in, so a name that contains
      // the word is not altered.
      if (host == "Transvo") pattern.Replace("Jov", "Transvo");
      text.FormatMessage(pattern, LPCTSTR(loaded->GetDisplayName()));
    } else {
      text.FormatMessage(LoadStudioString(IDS_ASSOCIATE_DEFAULT), LPCTSTR(loaded->GetDisplayName()));
    }
    return text;
  }
  const KcWorkbookQueryInfo& info = query->GetWorkbookInfo();
  // The order decides: storage in a database wins over the saved state, then a bare name is
  // enough, and with no name the data source is shown instead.
  if (info.IsStoredInDatabase())
    text.FormatMessage(LoadStudioString(IDS_ASSOCIATE_IN_SOURCE), LPCTSTR(info.GetWorkbookName()),
                       LPCTSTR(info.GetStorageDataSource()));
  else if (!info.GetWorkbookName().IsEmpty() && info.GetState() == KcWorkbookQueryInfo::kSaved)
    text.FormatMessage(LoadStudioString(IDS_ASSOCIATE_NOT_LOADED), LPCTSTR(info.GetWorkbookName()));
  else if (!info.GetWorkbookName().IsEmpty())
    text.FormatMessage(LoadStudioString(IDS_ASSOCIATE_DEFAULT), LPCTSTR(info.GetWorkbookName()));
  else
    text.FormatMessage(LoadStudioString(IDS_ASSOCIATE_DEFAULT_SOURCE), LPCTSTR(info.GetDataSource()));
  return text;
}

BOOL KcAssociateWorkbookDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PrepareStudioDialog(this, {IDC_ASSOCIATE_QUERY_NAME, IDC_ASSOCIATE_CURRENT, IDC_ASSOCIATE_WORKBOOKS});
  ::SetDlgItemText(GetSafeHwnd(), IDC_ASSOCIATE_QUERY_NAME, m_query->GetName());
  ::SetDlgItemText(GetSafeHwnd(), IDC_ASSOCIATE_CURRENT, CurrentWorkbookText(m_query, m_manager));
  // The workbook pointer is tied to the entry's returned index, so the result does not depend on
  // how the list orders its labels.
  const auto add = [this](const CString& label, KcWorkbookBase* workbook) {
    const auto index = static_cast<int>(
        SendItem(this, IDC_ASSOCIATE_WORKBOOKS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(label))));
    SendItem(this, IDC_ASSOCIATE_WORKBOOKS, LB_SETITEMDATA, static_cast<WPARAM>(index),
             reinterpret_cast<LPARAM>(workbook));
  };
  // The entry for no workbook carries a null pointer, which OnOK passes on as the user's answer.
  add(LoadStudioString(IDS_ASSOCIATE_NONE), nullptr);
  if (m_manager != nullptr)
    for (POSITION position = m_manager->GetEntries().GetHeadPosition(); position != nullptr;)
      if (KcWorkbookBase* workbook = m_manager->GetEntries().GetNext(position)->workbook)
        add(workbook->GetDisplayName(), workbook);
  // The entry that begins with the current workbook's text (letter case
  // aside), else the first.
  const CString current = CurrentWorkbookText(m_query, m_manager);
  auto selected = current.IsEmpty() ? -1
                                    : static_cast<int>(SendItem(this, IDC_ASSOCIATE_WORKBOOKS, LB_FINDSTRING,
                                                                static_cast<WPARAM>(-1),
                                                                reinterpret_cast<LPARAM>(LPCTSTR(current))));
  // A text that begins no entry, as a formatted one may, leaves selected at -1 and so the first
  // entry current.
  SendItem(this, IDC_ASSOCIATE_WORKBOOKS, LB_SETCURSEL, static_cast<WPARAM>(selected < 0 ? 0 : selected));
  return TRUE;
}

// A null workbook together with IDOK is a real choice, the entry for none. The result is IDOK
// without a selection too, so callers should set both outputs before opening the dialog.
void KcAssociateWorkbookDlg::OnOK() {
  // Without a selection the caller's values stay as they were.
  const auto index = static_cast<int>(SendItem(this, IDC_ASSOCIATE_WORKBOOKS, LB_GETCURSEL));
  if (index >= 0) {
    *m_workbook = reinterpret_cast<KcWorkbookBase*>(
        SendItem(this, IDC_ASSOCIATE_WORKBOOKS, LB_GETITEMDATA, static_cast<WPARAM>(index)));
    *m_allQueries = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_ASSOCIATE_ALL_QUERIES) == BST_CHECKED;
  }
  EndDialog(IDOK);
}

BOOL KcAssociateWorkbookDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_ASSOCIATE_WORKBOOKS && HIWORD(wParam) == LBN_DBLCLK) {
    // A double click can also fall on the list with no entry selected; it is then swallowed and
    // the dialog stays open.
    if (SendItem(this, IDC_ASSOCIATE_WORKBOOKS, LB_GETCURSEL) >= 0) OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ------------------------------------------------------ attach connection

namespace {
namespace edit_connection {

// The data-source name of an ODBC or host descriptor; empty for others.
CString DataSourceOf(const KcDbConnInfo* connection) {
  // The cast yields null for a null pointer as well as for another descriptor type, so both give
  // the empty name.
  const auto* source = dynamic_cast<const KcDbConnInfoDataSource*>(connection);
  return source != nullptr ? source->GetDSN() : CString();
}

}  // namespace edit_connection
}  // namespace

KcEditConnection::KcEditConnection(CWnd* parent, KcQuery* query, KcDbConnInfoDLP* connections,
                                   KcProjectDoc* document)
    : CDialog(IDD_EDIT_CONNECTION, parent), m_query(query), m_connections(connections), m_document(document) {}

BOOL KcEditConnection::OnInitDialog() {
  CDialog::OnInitDialog();
  PrepareStudioDialog(this, {IDC_EDIT_CONNECTION_QUERY, IDC_EDIT_CONNECTION_LIST, IDC_EDIT_CONNECTION_SOURCE});
  ::SetDlgItemText(GetSafeHwnd(), IDC_EDIT_CONNECTION_QUERY, m_query->GetName());
  // The item data is the entry's index in m_entries, taken before push_back: 0 for the first, 1
  // for the second. A pointer would not do, as the vector may move its elements when it grows.
  const auto add = [this](const CString& label, KcEditConnectionInfo entry) {
    const auto index = static_cast<int>(
        SendItem(this, IDC_EDIT_CONNECTION_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(label))));
    SendItem(this, IDC_EDIT_CONNECTION_LIST, CB_SETITEMDATA, static_cast<WPARAM>(index),
             static_cast<LPARAM>(m_entries.size()));
    m_entries.push_back(entry);
  };
  // 1. The world's ODBC and host connections, then the open databases
  // that no connection of the same kind names by their data source.
  if (m_connections != nullptr)
    for (POSITION position = m_connections->GetHeadPosition(); position != nullptr;) {
      KcDbConnInfo* connection = m_connections->GetNext(position);
      if (connection->GetType() == DBCONNINFO_ODBC || connection->GetType() == DBCONNINFO_JOV)
        add(connection->GetName(), {connection, nullptr});
    }
  KcKorbenchApp* app = GetStudioApp();
  if (KcDbmsManager* manager = app != nullptr ? app->GetDbmsManager() : nullptr)
    for (POSITION position = manager->GetDatabases().GetHeadPosition(); position != nullptr;) {
      KcDbms* database = manager->GetDatabases().GetNext(position);
      // Databases without a descriptor are dropped here; ShowDataSource and OnOK rely on that when
      // they use an entry's database.
      if (!database->IsOpen() || database->GetConnInfo() == nullptr) continue;
      const KeDbConnInfoType kind =
          database->GetConnInfo()->GetType() == DBCONNINFO_ODBC ? DBCONNINFO_ODBC : DBCONNINFO_JOV;
      const CString source = edit_connection::DataSourceOf(database->GetConnInfo());
      bool named = false;
      if (m_connections != nullptr)
        for (POSITION at = m_connections->GetHeadPosition(); at != nullptr && !named;) {
          const KcDbConnInfo* connection = m_connections->GetNext(at);
          // Kind and source must both match. An open ODBC database on "Sales" is left out if an
          // ODBC connection names "Sales", but stays if just a host connection does.
          named = connection->GetType() == kind && edit_connection::DataSourceOf(connection) == source;
        }
      if (!named) add(database->GetExtName(), {nullptr, database});
    }
  // 2. The query's connection, when listed.
  SendItem(this, IDC_EDIT_CONNECTION_LIST, CB_SELECTSTRING, static_cast<WPARAM>(-1),
           reinterpret_cast<LPARAM>(LPCTSTR(m_query->GetConnectionName())));
  const auto selected = static_cast<int>(SendItem(this, IDC_EDIT_CONNECTION_LIST, CB_GETCURSEL));
  // CB_SELECTSTRING accepts an entry that merely begins with the text: for "Sales" it could select
  // "SalesEast". The full label is read back to tell the two apart.
  if (selected >= 0) {
    CString label;
    const auto length = static_cast<int>(
        SendItem(this, IDC_EDIT_CONNECTION_LIST, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected)));
    SendItem(this, IDC_EDIT_CONNECTION_LIST, CB_GETLBTEXT, static_cast<WPARAM>(selected),
             reinterpret_cast<LPARAM>(label.GetBuffer(length + 1)));
    label.ReleaseBuffer();
    // A prefix match is not the query's connection.
    if (label.CompareNoCase(m_query->GetConnectionName()) != 0)
      SendItem(this, IDC_EDIT_CONNECTION_LIST, CB_SETCURSEL, static_cast<WPARAM>(-1));
  }
  // Called directly, since the selection made by message above sends no CBN_SELCHANGE.
  ShowDataSource();
  return TRUE;
}

// The pointer leads into m_entries and holds until the next entry is added. An index outside the
// vector, which includes an error value of -1 turned into a huge size_t, gives null.
const KcEditConnectionInfo* KcEditConnection::GetSelectedEntry() {
  const auto index = static_cast<int>(SendItem(this, IDC_EDIT_CONNECTION_LIST, CB_GETCURSEL));
  if (index < 0) return nullptr;
  const auto entry = static_cast<size_t>(
      SendItem(this, IDC_EDIT_CONNECTION_LIST, CB_GETITEMDATA, static_cast<WPARAM>(index)));
  return entry < m_entries.size() ? &m_entries[entry] : nullptr;
}

// An entry carries either a connection or an open database, and the connection is used when there
// is one. Without a selection the field is emptied.
void KcEditConnection::ShowDataSource() {
  const KcEditConnectionInfo* entry = GetSelectedEntry();
  CString source;
  if (entry != nullptr)
    source = edit_connection::DataSourceOf(entry->connection != nullptr ? entry->connection
                                                                         : entry->database->GetConnInfo());
  ::SetDlgItemText(GetSafeHwnd(), IDC_EDIT_CONNECTION_SOURCE, source);
}

BOOL KcEditConnection::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_EDIT_CONNECTION_LIST && HIWORD(wParam) == CBN_SELCHANGE) {
    ShowDataSource();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Ends with IDOK just when the query got another connection name. No selection, no connection to
// be had, or the name it already has ends with IDCANCEL.
void KcEditConnection::OnOK() {
  const KcEditConnectionInfo* entry = GetSelectedEntry();
  if (entry == nullptr) {
    EndDialog(IDCANCEL);
    return;
  }
  KcDbConnInfo* connection = entry->connection;
  if (connection == nullptr && m_document != nullptr) {
    // An open database becomes a connection of the world first.
    const int kind = entry->database->GetConnInfo()->GetType() == DBCONNINFO_ODBC ? DBCONNINFO_ODBC : DBCONNINFO_JOV;
    connection = m_document->AddConnInfoForDbms(entry->database, kind);
    if (connection != nullptr)
      if (KcWorldTree* tree = GetStudioWorldTree()) {
        // The hint lives on the stack for the length of the OnUpdate call, so the tree must not
        // keep its address.
        KcHintAddConnection hint(m_document, connection, entry->database);
        tree->OnUpdate(nullptr, HintConnectionAdded, &hint);
      }
  }
  // Still null when an open database was chosen without a document, or when the document could not
  // add a connection for it.
  if (connection == nullptr || connection->GetName() == m_query->GetConnectionName()) {
    EndDialog(IDCANCEL);
    return;
  }
  m_query->SetConnectionName(connection->GetName());
  EndDialog(IDOK);
}

// Makes the copy the document's connection list. The tree is told first, because its hint carries
// the old list beside the new one and GetConnections gives the old one only until SetConnInfoList
// is called.
void ReplaceWorldConnections(KcProjectDoc* document, KcDbConnInfoDLP* copy) {
  if (KcWorldTree* tree = GetStudioWorldTree()) {
    KcHintUpdateConnections hint(document, document->GetConnections(), copy);
    tree->OnUpdate(nullptr, HintConnectionsReplaced, &hint);
  }
  document->SetConnInfoList(copy);
  // The profiles are prepared after the exchange, when the document already holds the new
  // connections. A document without a profile list skips this.
  if (KcPublishProfileDLP* profiles = document->GetPublishProfiles())
    for (POSITION position = profiles->GetHeadPosition(); position != nullptr;)
      document->PreparePublishProfile(profiles->GetNext(position));
}
