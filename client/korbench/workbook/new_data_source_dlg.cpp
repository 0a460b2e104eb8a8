#include "client/korbench/workbook/new_data_source_dlg.h"

#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_options.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/extension_module.h"
#include "platform/gdi/gdi.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/controls.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"
#include "workbook/workbook.h"
#include "workbook/workbook_jov.h"

int KcNewDataSourceDlg::s_lastMethod = 1;

BEGIN_MESSAGE_MAP(KcNewDataSourceDlg, KcDialog)
ON_MESSAGE(WM_POSTACTION, OnSettledChange)
END_MESSAGE_MAP()

namespace {

struct MethodRow {
  int method;
  UINT text;
  UINT picture;
};

// The rows in list order; the host query only for a host workbook with
// queries.
constexpr MethodRow kMethods[] = {
    {1, IDS_NQ_SIMPLE_WIZARD, IDB_QW_SIMPLE}, {2, IDS_NQ_ADVANCED_WIZARD, IDB_QW_ADVANCED},
    {4, IDS_NQ_DIAGRAM, IDB_NQ_DIAGRAM},       {3, IDS_NQ_SQL, IDB_NQ_SQL},
    {6, IDS_NQ_JOV_QUERY, 0},
};

const MethodRow* FindMethod(int method) {
  for (const MethodRow& row : kMethods)
    if (row.method == method) return &row;
  return nullptr;
}

}  // namespace

CString KcNewDataSourceDlg::GetMethodText(UINT id, int part) {
  const CString text = LoadStudioString(id);
  const int bar = text.Find('|');
  if (bar < 0) return part == 0 ? text : CString();
  return part == 0 ? text.Left(bar) : text.Mid(bar + 1);
}

KcNewDataSourceDlg::KcNewDataSourceDlg(KcProjectDoc* document, CWnd* parent, bool wizardsOnly)
    : KcDialog(IDD_NEW_QUERY, parent),
      m_document(document),
      m_method(s_lastMethod),
      m_wizardsOnly(wizardsOnly),
      m_catalogIsLoading(this) {}

KcNewDataSourceDlg::~KcNewDataSourceDlg() {
  SetRegistered(false);
  if (m_picture != nullptr) ::DeleteObject(m_picture);
}

void KcNewDataSourceDlg::SetRegistered(bool registered) {
  if (registered == m_registered) return;
  m_registered = registered;
  if (KcMainFrame* frame = GetStudioMainFrame()) frame->SetWaitingDataSourceDialog(registered ? this : nullptr);
}

BOOL KcNewDataSourceDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  m_workbookCombo.SubclassDlgItem(IDC_NQ_WORKBOOK, this);
  m_methodList.SubclassDlgItem(IDC_NQ_METHOD, this);
  m_workbookCombo.SetFont(KcUtils::GetDefaultUIFont());
  m_methodList.SetFont(KcUtils::GetDefaultUIFont());
  FillWorkbooks();
  if (m_workbookCombo.GetCount() == 0 && m_wizardsOnly) {
    ReportNoWorkbook();
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (!FillMethods()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  SetRegistered(true);
  return TRUE;
}

void KcNewDataSourceDlg::FillWorkbooks() {
  m_workbookCombo.ResetContent();
  if (KcMainFrame* frame = GetStudioMainFrame())
    frame->SendMessage(WM_FILL_WORKBOOK_COMBO, 0, reinterpret_cast<LPARAM>(&m_workbookCombo));
}

bool KcNewDataSourceDlg::FillMethods() {
  int rows = 4;
  const int selected = m_workbookCombo.GetCurSel();
  if (selected >= 0) {
    m_workbook = reinterpret_cast<KcWorkbookBase*>(m_workbookCombo.GetItemData(selected));
    if (m_wizardsOnly) rows = 2;
    auto* host = dynamic_cast<KcWorkbookJov*>(m_workbook);
    if (host != nullptr && !host->GetQueriesList()->IsEmpty()) rows = 5;
  }
  m_methodList.ResetContent();
  for (int i = 0; i < rows; ++i) {
    const int index = m_methodList.AddString(KcNewDataSourceDlg::GetMethodText(kMethods[i].text, 0));
    if (index < 0) {
      CString text;
      text.LoadString(IDS_INSUFFICIENT_MEMORY_CLOSE);
      KcUtils::KorMessageBox(this, text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    m_methodList.SetItemData(index, static_cast<DWORD_PTR>(kMethods[i].method));
  }
  int row = 0;
  for (int i = 0; i < m_methodList.GetCount(); ++i)
    if (static_cast<int>(m_methodList.GetItemData(i)) == m_method) row = i;
  m_methodList.SetCurSel(row);
  ShowMethod();
  return true;
}

void KcNewDataSourceDlg::ShowMethod() {
  const int row = m_methodList.GetCurSel();
  const MethodRow* method = row >= 0 ? FindMethod(static_cast<int>(m_methodList.GetItemData(row))) : nullptr;
  if (method != nullptr) m_method = method->method;
  ::SetDlgItemText(m_hWnd, IDC_NQ_DESCRIPTION, method != nullptr ? KcNewDataSourceDlg::GetMethodText(method->text, 1) : CString());
  if (method == nullptr || method->picture == 0) return;
  HBITMAP picture = ::LoadBitmap(AfxFindResourceHandle(MAKEINTRESOURCE(method->picture), RT_BITMAP),
                                 MAKEINTRESOURCE(method->picture));
  if (picture == nullptr) return;
  if (HWND control = ::GetDlgItem(m_hWnd, IDC_QW_SIDE_BITMAP))
    ::SendMessage(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  if (m_picture != nullptr) ::DeleteObject(m_picture);
  m_picture = picture;
}

void KcNewDataSourceDlg::RefreshWorkbooks() {
  FillWorkbooks();
  FillMethods();
  if (m_catalogIsLoading.GetSafeHwnd() != nullptr) m_catalogIsLoading.EndDialog(IDOK);
}

void KcNewDataSourceDlg::ReportNoWorkbook() const {
  const KcWorkbooksOptions options;
  CString text;
  text.LoadString(options.m_bCreateAndLoadCatalog ? IDS_NQ_NO_WORKBOOK : IDS_NQ_NO_WORKBOOK_NO_OPTION);
  KcUtils::KorMessageBox(const_cast<KcNewDataSourceDlg*>(this), text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

void KcNewDataSourceDlg::OnOK() {
  // The row selected, even when its posted change has not come yet.
  if (const int row = m_methodList.GetCurSel(); row >= 0) m_method = static_cast<int>(m_methodList.GetItemData(row));
  s_lastMethod = m_method;
  if (!FillMethods()) return;
  if (m_workbook == nullptr) {
    KcKorbenchApp* app = GetStudioApp();
    KcDbms* loading = app != nullptr && app->GetDbmsManager() != nullptr ? app->GetDbmsManager()->GetFirstOpenDbms()
                                                                           : nullptr;
    if (loading == nullptr || !loading->IsLoadingCatalog()) {
      ReportNoWorkbook();
      return;
    }
    // The catalogue is on its way: the main frame ends the waiting dialog
    // when it has come (RefreshWorkbooks), which takes it as the workbook.
    // Cancelled, the dialog still ends with OK, and without a workbook the
    // caller gives up.
    m_catalogIsLoading.DoModal();
  }
  SetRegistered(false);
  EndDialog(IDOK);
}

void KcNewDataSourceDlg::OnCancel() {
  SetRegistered(false);
  EndDialog(IDCANCEL);
}

BOOL KcNewDataSourceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // A selection is acted on once its control has settled (posted).
  if ((id == IDC_NQ_METHOD && code == LBN_SELCHANGE) || (id == IDC_NQ_WORKBOOK && code == CBN_SELCHANGE)) {
    PostMessage(WM_POSTACTION, static_cast<WPARAM>(id), 0);
    return TRUE;
  }
  if (id == IDC_NQ_METHOD && code == LBN_DBLCLK) {
    OnOK();
    return TRUE;
  }
  return KcDialog::OnCommand(wParam, lParam);
}

LRESULT KcNewDataSourceDlg::OnSettledChange(WPARAM wParam, LPARAM) {
  if (wParam == IDC_NQ_METHOD) ShowMethod();
  if (wParam == IDC_NQ_WORKBOOK && !FillMethods()) EndDialog(IDCANCEL);
  return 0;
}
