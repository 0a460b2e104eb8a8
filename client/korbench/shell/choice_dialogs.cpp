/*
 * Runs the modal dialogs in which one thing is picked, from filling the list to handing the choice
 * back. OnInitDialog fills the control and ties rows to values through item data or, for data
 * sources, through the row's own text. OnOK settles the choice and ends the dialog with IDOK; the
 * axis, data-element and query dialogs stay open instead when nothing usable is chosen. Callers
 * run DoModal first and then take the result from the dialog object, or from the string whose
 * address they passed in. The query dialog tracks its choice while it is open and holds a
 * reference to it.
 */
#include "client/korbench/shell/choice_dialogs.h"

#include <new>

#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/shell/host_data_sources.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/ds_info.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/multi_string.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/module_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/list_controls.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {

// Meant for OnInitDialog, once the controls exist. Without a default UI font the fields keep the
// font of the dialog template, and an id with no control is passed over.
void UseStudioLayout(CWnd* dialog, std::initializer_list<int> fields) {
  if (KcUtils::IsAppBiDiEnabled()) dialog->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  CFont* font = KcUtils::GetDefaultUIFont();
  if (font == nullptr) return;
  for (int id : fields)
    if (CWnd* field = dialog->GetDlgItem(id)) field->SetFont(font);
}

// The items of the multi-string resource, each with its position as item
// data, in a combo box; the first item selected.
void FillChoiceBox(HWND dialog, int boxId, UINT textId, int count) {
  KcMultiString items(textId);
  for (int i = 0; i < count && i < items.GetSize(); ++i) {
    // The box answers with the row where the text landed after sorting, or a negative error. The
    // position in the resource is therefore stored on that row, not assumed to equal it. If
    // linear, logarithmic, date and time sort to date and time, linear, logarithmic, the rows
    // carry 2, 0, 1 and row 1 is preselected.
    const LRESULT index =
        ::SendDlgItemMessage(dialog, boxId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(items[i])));
    if (index >= 0) ::SendDlgItemMessage(dialog, boxId, CB_SETITEMDATA, static_cast<WPARAM>(index), i);
  }
  // The list is sorted: the first item of the text is found by its data.
  const int shown = static_cast<int>(::SendDlgItemMessage(dialog, boxId, CB_GETCOUNT, 0, 0));
  for (int index = 0; index < shown; ++index)
    if (::SendDlgItemMessage(dialog, boxId, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) == 0)
      ::SendDlgItemMessage(dialog, boxId, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The item data of the box's selection, or -1.
int ChosenValue(HWND dialog, int boxId) {
  const LRESULT index = ::SendDlgItemMessage(dialog, boxId, CB_GETCURSEL, 0, 0);
  // A negative index means no selection; asking for item data with it would only give an error
  // value.
  if (index < 0) return -1;
  return static_cast<int>(::SendDlgItemMessage(dialog, boxId, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

}  // namespace

// ------------------------------------------------------------ KcSelectAxisDlg

KcSelectAxisDlg::KcSelectAxisDlg(KcDrawingNode* target, CWnd* parent)
    : KcDialog(IDD_SELECT_AXIS, parent), m_target(target) {}

BOOL KcSelectAxisDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  UseStudioLayout(this, {IDC_AXIS_ALIGNMENT, IDC_AXIS_SCALE});
  // The item data stored here, 0 to 1 for the alignment and 0 to 2 for the scale, is what OnOK
  // passes to FindAxisFactory. The order of the resource texts must therefore match the numbering
  // of the factories.
  FillChoiceBox(GetSafeHwnd(), IDC_AXIS_ALIGNMENT, IDS_AXIS_ALIGNMENTS, 2);
  FillChoiceBox(GetSafeHwnd(), IDC_AXIS_SCALE, IDS_AXIS_SCALES, 3);
  if (CWnd* alignment = GetDlgItem(IDC_AXIS_ALIGNMENT)) alignment->SetFocus();
  // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the first
  // control in tab order.
  return FALSE;
}

void KcSelectAxisDlg::OnOK() {
  const int alignment = ChosenValue(GetSafeHwnd(), IDC_AXIS_ALIGNMENT);
  const int scale = ChosenValue(GetSafeHwnd(), IDC_AXIS_SCALE);
  KcDrawingModel* model = GetDrawingModel();
  // Returning without EndDialog keeps the dialog open, and m_factory is set only when a factory
  // was found, so IDOK implies a non-null factory.
  if (alignment < 0 || scale < 0 || model == nullptr) return;
  KcAxisNodeFactory* factory = model->FindAxisFactory(alignment, scale);
  if (factory == nullptr) return;
  m_factory = factory;
  EndDialog(IDOK);
}

// ---------------------------------------------------- KcSelectDataElementsDlg

BEGIN_MESSAGE_MAP(KcSelectDataElementsDlg, KcDialog)
ON_LBN_DBLCLK(IDC_DATA_ELEMENTS, OnDoubleClick)
END_MESSAGE_MAP()

KcSelectDataElementsDlg::KcSelectDataElementsDlg(const KcDrawingNodeDLP& candidates, CWnd* parent)
    : KcDialog(IDD_SELECT_DATA_ELEMENTS, parent), m_candidates(candidates) {}

// Each row stores a bare node pointer as item data. The nodes come from m_candidates, a member
// that lasts as long as the dialog, so the pointers can be read back in OnOK.
BOOL KcSelectDataElementsDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  UseStudioLayout(this, {IDC_DATA_ELEMENTS});
  const HWND dialog = GetSafeHwnd();
  for (POSITION position = m_candidates.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_candidates.GetNext(position);
    const CString name = node->GetName();
    const LRESULT index =
        ::SendDlgItemMessage(dialog, IDC_DATA_ELEMENTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(name)));
    // A row that cannot be added cancels the whole dialog, so the user is not offered an
    // incomplete list.
    if (index < 0) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
    ::SendDlgItemMessage(dialog, IDC_DATA_ELEMENTS, LB_SETITEMDATA, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(node));
  }
  return TRUE;
}

void KcSelectDataElementsDlg::OnDoubleClick() { OnOK(); }

// Collects the selected rows in a local list first; m_chosen changes only when at least one node
// was found. The nodes come out in the order of the rows, which need not be that of the candidates
// if the list box sorts.
void KcSelectDataElementsDlg::OnOK() {
  const HWND dialog = GetSafeHwnd();
  const int count = static_cast<int>(::SendDlgItemMessage(dialog, IDC_DATA_ELEMENTS, LB_GETCOUNT, 0, 0));
  KcDrawingNodeDLP chosen;
  for (int i = 0; i < count; ++i)
    if (::SendDlgItemMessage(dialog, IDC_DATA_ELEMENTS, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
      chosen.AddTail(reinterpret_cast<KcDrawingNode*>(
          ::SendDlgItemMessage(dialog, IDC_DATA_ELEMENTS, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
  if (chosen.IsEmpty()) {
    ::MessageBeep(MB_OK);
    return;
  }
  m_chosen = chosen;
  EndDialog(IDOK);
}

// Adds behind whatever the caller's list already holds, and adds nothing before a successful OK.
void KcSelectDataElementsDlg::GetSelectedNodes(KcDrawingNodeDLP& nodes) const {
  for (POSITION position = m_chosen.GetHeadPosition(); position != nullptr;) nodes.AddTail(m_chosen.GetNext(position));
}

// -------------------------------------------------------- KcSelectDataLinkDlg

BEGIN_MESSAGE_MAP(KcSelectDataLinkDlg, KcDialog)
ON_BN_CLICKED(IDC_DATA_LINK_ICON_VIEW, OnIconView)
ON_BN_CLICKED(IDC_DATA_LINK_LIST_VIEW, OnListView)
ON_BN_CLICKED(IDC_DATA_LINK_NEW, OnNewQuery)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_DATA_LINK_QUERIES, OnItemChanged)
ON_NOTIFY(NM_DBLCLK, IDC_DATA_LINK_QUERIES, OnDoubleClick)
END_MESSAGE_MAP()

KcSelectDataLinkDlg::KcSelectDataLinkDlg(KcProjectDoc* document, CWnd* parent)
    : KcDialog(IDD_SELECT_DATA_LINK, parent), m_document(document) {}

// Gives back the reference that SetQuery took, whether the dialog was confirmed or cancelled.
KcSelectDataLinkDlg::~KcSelectDataLinkDlg() { SetQuery(nullptr); }

// Keeps one reference on the held query. The new query is referenced before the old one is
// released, and setting the same query again leaves the count alone. Null clears the choice.
void KcSelectDataLinkDlg::SetQuery(KcQuery* query) {
  if (query == m_query) return;
  if (query != nullptr) query->AddRef();
  if (m_query != nullptr) m_query->Release();
  m_query = query;
}

BOOL KcSelectDataLinkDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  UseStudioLayout(this, {IDC_DATA_LINK_QUERIES});
  // The list object has no window until it is attached here, so this comes before the other calls
  // on m_list.
  m_list.SubclassDlgItem(IDC_DATA_LINK_QUERIES, this);
  m_list.UseQueryIcons();
  m_list.ShowIcons(true);
  if (m_document != nullptr) {
    KcQueryDLP* queries = m_document->GetQueries();
    for (POSITION position = queries->GetHeadPosition(); position != nullptr;) {
      KcQuery* query = queries->GetNext(position);
      // Only the first query of the project can become the default, and only if the caller set
      // none before DoModal.
      if (m_query == nullptr) SetQuery(query);
      m_list.InsertQueryItem(m_list.GetItemCount(), query);
    }
  }
  // Rows are matched by their item data, not by insertion order, so the search does not depend on
  // where the control placed each row. Selecting the row notifies OnItemChanged, which finds the
  // same query and changes nothing.
  for (int i = 0; i < m_list.GetItemCount(); ++i)
    if (reinterpret_cast<KcQuery*>(m_list.GetItemData(i)) == m_query) {
      m_list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      m_list.EnsureVisible(i, FALSE);
    }
  return TRUE;
}

void KcSelectDataLinkDlg::OnIconView() { m_list.ShowIcons(true); }

void KcSelectDataLinkDlg::OnListView() { m_list.ShowIcons(false); }

void KcSelectDataLinkDlg::OnItemChanged(NMHDR*, LRESULT* pResult) {
  // Reads the selection afresh instead of using the notification, because the control reports the
  // row that loses the selection and the row that gains it separately. In between, the choice may
  // briefly be null.
  const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
  SetQuery(selected >= 0 ? reinterpret_cast<KcQuery*>(m_list.GetItemData(selected)) : nullptr);
  *pResult = 0;
}

void KcSelectDataLinkDlg::OnDoubleClick(NMHDR*, LRESULT* pResult) {
  // Posted, not called directly, so the list control finishes handling the double click before the
  // dialog closes. A double click on empty space selects nothing and ends in the message of OnOK.
  PostMessage(WM_COMMAND, IDOK, 0);
  *pResult = 0;
}

void KcSelectDataLinkDlg::OnNewQuery() {
  if (m_document == nullptr) return;
  KcQuery* query = m_document->InsertQuery(CString(), nullptr, KcInsertQueryCmd::AskMethod, false);
  if (query == nullptr) return;
  // Held before the row is inserted, so the new query is the choice even if the list cannot show
  // it.
  SetQuery(query);
  const int index = m_list.InsertQueryItem(m_list.GetItemCount(), query);
  if (index >= 0) {
    m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(index, FALSE);
  }
}

void KcSelectDataLinkDlg::OnOK() {
  if (m_query == nullptr) {
    CString text;
    text.LoadString(IDS_NO_QUERY_SELECTED);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK);
    return;
  }
  EndDialog(IDOK);
}

// Uses only the held query and the document, not the list control, so it works after DoModal has
// returned and the window is gone.
KcQueryLinkNode* KcSelectDataLinkDlg::CreateQueryLinkNode() {
  if (m_query == nullptr) return nullptr;
  // The non-throwing form returns null when memory runs out, which the check below turns into a
  // message and a null result.
  auto* link = new (std::nothrow) KcQueryLinkNode;
  if (link == nullptr) {
    ShowOutOfMemoryMessage();
    return nullptr;
  }
  link->SetQuery(m_query);
  link->SetDocument(m_document);
  return link;
}

KcDrawingNode* KcDataLinkChooser::ChooseQueryLink(KcProjectDoc* document, KcQueryLinkNode* current, CWnd* parent) {
  KcSelectDataLinkDlg dialog(document, parent);
  // Must come before DoModal, since OnInitDialog falls back to the first query when none is set.
  // Null from this function can mean cancel or failure; the current link itself is not changed
  // here.
  if (current != nullptr) dialog.SetQuery(current->GetQuery());
  if (dialog.DoModal() != IDOK) return nullptr;
  return dialog.CreateQueryLinkNode();
}

// ------------------------------------------------------ KcSelectDataSourceDlg

BEGIN_MESSAGE_MAP(KcSelectDataSourceDlg, CDialog)
ON_LBN_DBLCLK(IDC_DATA_SOURCE_LIST, OnDoubleClick)
END_MESSAGE_MAP()

KcSelectDataSourceDlg::KcSelectDataSourceDlg(CWnd* parent, CString* result, const CString* preset)
    : CDialog(IDD_SELECT_DATA_SOURCE, parent), m_result(result), m_preset(preset) {}

BOOL KcSelectDataSourceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  UseStudioLayout(this, {IDC_DATA_SOURCE_LIST});
  CenterWindow(CWnd::GetDesktopWindow());
  const HWND dialog = GetSafeHwnd();
  // The derived class supplies the names, so this base dialog serves each kind of source
  // unchanged.
  const CStringArray& names = FetchNames();
  for (int i = 0; i < names.GetSize(); ++i)
    ::SendDlgItemMessage(dialog, IDC_DATA_SOURCE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(names[i])));
  const int count = static_cast<int>(::SendDlgItemMessage(dialog, IDC_DATA_SOURCE_LIST, LB_GETCOUNT, 0, 0));
  if (count <= 0) {
    for (int id : {IDC_DATA_SOURCE_LABEL, IDC_DATA_SOURCE_LIST, IDOK}) ::EnableWindow(::GetDlgItem(dialog, id), FALSE);
    return TRUE;
  }
  int chosen = 0;
  if (m_preset != nullptr && !m_preset->IsEmpty()) {
    // Looks the preset up in the list box, since its row numbers may differ from those of the
    // array. A text of 512 characters or more is skipped because the buffer holds 511 and the
    // terminator. If several rows match apart from case, the last one wins; with no match row 0
    // stays chosen.
    for (int i = 0; i < count; ++i) {
      char text[512] = {};
      if (::SendDlgItemMessage(dialog, IDC_DATA_SOURCE_LIST, LB_GETTEXTLEN, i, 0) >= LRESULT(sizeof text)) continue;
      ::SendDlgItemMessage(dialog, IDC_DATA_SOURCE_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      if (m_preset->CompareNoCase(text) == 0) chosen = i;
    }
  }
  ::SendDlgItemMessage(dialog, IDC_DATA_SOURCE_LIST, LB_SETCURSEL, chosen, 0);
  ::SendDlgItemMessage(dialog, IDC_DATA_SOURCE_LIST, LB_SETTOPINDEX, chosen, 0);
  return TRUE;
}

void KcSelectDataSourceDlg::OnDoubleClick() { OnOK(); }

void KcSelectDataSourceDlg::OnOK() {
  const HWND dialog = GetSafeHwnd();
  const LRESULT selected = ::SendDlgItemMessage(dialog, IDC_DATA_SOURCE_LIST, LB_GETCURSEL, 0, 0);
  // Without a selection or a result string the dialog still ends with IDOK, and the caller's
  // string keeps its value.
  if (selected >= 0 && m_result != nullptr) {
    // The length leaves out the terminator, hence the extra character in the buffer; ReleaseBuffer
    // then sets the string's length from that terminator.
    const LRESULT length = ::SendDlgItemMessage(dialog, IDC_DATA_SOURCE_LIST, LB_GETTEXTLEN, selected, 0);
    CString text;
    ::SendDlgItemMessage(dialog, IDC_DATA_SOURCE_LIST, LB_GETTEXT, selected,
                         reinterpret_cast<LPARAM>(text.GetBuffer(static_cast<int>(length) + 1)));
    text.ReleaseBuffer();
    *m_result = text;
  }
  EndDialog(IDOK);
}

CStringArray& KcSelectODBCDataSourceDlg::FetchNames() {
  // The array is a member because a reference to it is returned; clearing it first keeps a second
  // call from doubling the names.
  m_names.RemoveAll();
  KcDsInfoList sources;
  GetDataSourceNames(&sources, false, false, true, true, false, false);
  for (POSITION position = sources.GetHeadPosition(); position != nullptr;)
    m_names.Add(sources.GetNext(position)->GetName());
  // Comes last, as the names must be copied out while the entries still exist.
  sources.DeleteAll();
  return m_names;
}

CStringArray& KcSelectJovDataSourceDlg::FetchNames() {
  m_names.RemoveAll();
  GetHostDataSourceNames(m_names);
  return m_names;
}
