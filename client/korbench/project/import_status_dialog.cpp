#include "client/korbench/project/import_status_dialog.h"

#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "platform/kernel/sync.h"
#include "platform/user/common_controls.h"
#include "platform/user/message_queue.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_import.h"

namespace {

// The querying text (code 2) and the importing text (code 4) of each kind.
struct KsStepTexts {
  UINT querying;
  UINT importing;
};
constexpr KsStepTexts kStepTexts[] = {
    {IDS_QUERYING_TABLES, IDS_IMPORTING_TABLES},
    {IDS_QUERYING_PRIMARY_KEYS, IDS_IMPORTING_PRIMARY_KEYS},
    {IDS_QUERYING_FOREIGN_KEYS, IDS_IMPORTING_FOREIGN_KEYS},
    {IDS_QUERYING_OWNERS, IDS_IMPORTING_OWNERS},
    {IDS_QUERYING_DATA_TYPES, IDS_IMPORTING_DATA_TYPES},
    {IDS_QUERYING_TABLE_NAMES, IDS_IMPORTING_TABLE_NAMES},
    {IDS_QUERYING_SYNONYM_NAMES, IDS_IMPORTING_SYNONYM_NAMES},
    {IDS_QUERYING_COLUMN_NAMES, IDS_IMPORTING_COLUMN_NAMES},
    {IDS_QUERYING_OPERATORS, IDS_IMPORTING_OPERATORS},
    {IDS_QUERYING_BOOLEAN_FUNCTIONS, IDS_IMPORTING_BOOLEAN_FUNCTIONS},
    {IDS_QUERYING_FUNCTIONS, IDS_IMPORTING_FUNCTIONS},
    {IDS_QUERYING_AGGREGATES, IDS_IMPORTING_AGGREGATES},
    {IDS_QUERYING_SYNONYMS, IDS_IMPORTING_SYNONYMS},
    {IDS_QUERYING_PROCEDURES, IDS_IMPORTING_PROCEDURES},
    {IDS_QUERYING_REMOTE_SYNONYMS, IDS_IMPORTING_REMOTE_SYNONYMS},
};

const KsStepTexts* TextsOf(int kind) {
  return kind >= 1 && kind <= 15 ? &kStepTexts[kind - 1] : nullptr;
}

}  // namespace

KcImportStatusDialog::KcImportStatusDialog(CWnd* parent) : m_parent(parent) {}

KcImportStatusDialog::~KcImportStatusDialog() {
  m_stopped = true;
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL KcImportStatusDialog::Create() { return CDialog::Create(IDD_IMPORT_STATUS, m_parent); }

BOOL KcImportStatusDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  // The import learns by this event that its status is up.
  if (HANDLE running = ::CreateEventA(nullptr, FALSE, FALSE, "TK_IMPORTDLG_RUNNING")) {
    ::SetEvent(running);
    ::CloseHandle(running);
  }
  CenterWindow(CWnd::GetDesktopWindow());
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (CWnd* stop = GetDlgItem(IDC_IMPORT_STOP)) stop->SetFocus();
  return FALSE;
}

void KcImportStatusDialog::SetImporter(KcWorkbookImport* importer) {
  m_importer = importer;
  if (importer == nullptr || m_hWnd == nullptr) return;
  ::SetDlgItemText(m_hWnd, IDC_IMPORT_STOP, "Cancel");
  ::SetDlgItemText(m_hWnd, IDC_IMPORT_SKIP, "Stop");
}

BOOL KcImportStatusDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (KcWorkbookImport* importer = m_importer.load()) {
    if (LOWORD(wParam) == IDC_IMPORT_STOP) {
      importer->CancelImport();
      return TRUE;
    }
    if (LOWORD(wParam) == IDC_IMPORT_SKIP) {
      importer->StopImport();
      return TRUE;
    }
  }
  switch (LOWORD(wParam)) {
    case IDC_IMPORT_STOP:
      if (m_control != nullptr) m_control->goOn = 0;
      m_stopped = true;
      return TRUE;
    case IDC_IMPORT_SKIP:
      if (m_control != nullptr) m_control->skip = 1;
      m_stopped = true;
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT KcImportStatusDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kEndMessage) {
    EndDialog(IDOK);
    ::PostQuitMessage(0);
    return 0;
  }
  if (message != kProgressMessage) return CDialog::WindowProc(message, wParam, lParam);
  const int code = static_cast<int>(wParam);
  if (m_stopped && (code == 0 || code == 4)) {
    m_stopped = false;
    m_range = m_done = 0;
    ::SendDlgItemMessage(m_hWnd, IDC_IMPORT_PROGRESS, PBM_SETPOS, 0, 0);
  }
  if (m_stopped || !PumpWaiting()) return 0;
  OnProgress(code, lParam);
  PumpWaiting();
  return 0;
}

bool KcImportStatusDialog::PumpWaiting() {
  MSG message;
  while (!m_stopped && ::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (!::IsDialogMessage(m_hWnd, &message)) {
      ::TranslateMessage(&message);
      ::DispatchMessage(&message);
    }
  }
  return !m_stopped;
}

void KcImportStatusDialog::SetItem(int id, CString& shown, const char* text) {
  const CString value = text != nullptr ? CString(text) : CString();
  if (value == shown) return;
  shown = value;
  ::SetDlgItemText(m_hWnd, id, shown);
}

void KcImportStatusDialog::Step() {
  ++m_done;
  ::SendDlgItemMessage(m_hWnd, IDC_IMPORT_PROGRESS, PBM_STEPIT, 0, 0);
}

void KcImportStatusDialog::OnProgress(int code, LPARAM data) {
  const auto clearFields = [&] {
    SetItem(IDC_IMPORT_OWNER, m_owner, "");
    SetItem(IDC_IMPORT_TABLE, m_table, "");
    SetItem(IDC_IMPORT_COLUMN, m_column, "");
  };
  const auto setStep = [&](const CString& text) { ::SetDlgItemText(m_hWnd, IDC_IMPORT_STEP, text); };
  switch (code) {
    case 0:
      clearFields();
      setStep(CString());
      m_range = m_done = m_kind = 0;
      break;
    case 1:
      clearFields();
      setStep(LoadStudioString(IDS_IMPORT_COMPLETE));
      break;
    case 2: {
      const auto* step = reinterpret_cast<const KsImportStep*>(data);
      m_kind = step != nullptr ? step->kind : 0;
      const KsStepTexts* texts = step != nullptr ? TextsOf(m_kind) : nullptr;
      setStep(LoadStudioString(texts != nullptr ? texts->querying : IDS_QUERYING_CATALOGUES));
      break;
    }
    case 3:
      setStep(CString());
      break;
    case 4: {
      const auto* step = reinterpret_cast<const KsImportStep*>(data);
      clearFields();
      setStep(CString());
      if (step == nullptr) break;
      m_kind = step->kind;
      m_range = step->count;
      m_done = 0;
      ::SendDlgItemMessage(m_hWnd, IDC_IMPORT_PROGRESS, PBM_SETRANGE32, 0, m_range);
      ::SendDlgItemMessage(m_hWnd, IDC_IMPORT_PROGRESS, PBM_SETPOS, 0, 0);
      ::SendDlgItemMessage(m_hWnd, IDC_IMPORT_PROGRESS, PBM_SETSTEP, 1, 0);
      if (const KsStepTexts* texts = TextsOf(m_kind)) setStep(LoadStudioString(texts->importing));
      if (m_kind == 10 || m_kind == 11) {
        ::SetDlgItemText(m_hWnd, IDC_IMPORT_TABLE_LABEL, LoadStudioString(IDS_IMPORT_FUNCTION_LABEL));
        ::SetDlgItemText(m_hWnd, IDC_IMPORT_COLUMN_LABEL, LoadStudioString(IDS_IMPORT_ATTRIBUTES_LABEL));
      } else if (m_kind == 14) {
        ::SetDlgItemText(m_hWnd, IDC_IMPORT_TABLE_LABEL, LoadStudioString(IDS_IMPORT_PROCEDURE_LABEL));
        ::SetDlgItemText(m_hWnd, IDC_IMPORT_COLUMN_LABEL, LoadStudioString(IDS_IMPORT_PROCEDURE_ATTRIBUTES));
      }
      break;
    }
    case 5:
      ::SetDlgItemText(m_hWnd, IDC_IMPORT_OWNER_LABEL, LoadStudioString(IDS_IMPORT_OWNER_LABEL));
      ::SetDlgItemText(m_hWnd, IDC_IMPORT_TABLE_LABEL, LoadStudioString(IDS_IMPORT_TABLE_LABEL));
      ::SetDlgItemText(m_hWnd, IDC_IMPORT_COLUMN_LABEL, LoadStudioString(IDS_IMPORT_COLUMN_LABEL));
      clearFields();
      setStep(CString());
      ::SendDlgItemMessage(m_hWnd, IDC_IMPORT_PROGRESS, PBM_SETPOS, 0, 0);
      break;
    case 6:
    case 8:
    case 9:
    case 10: {
      const auto* item = reinterpret_cast<const KsImportItem*>(data);
      if (item == nullptr) break;
      SetItem(IDC_IMPORT_OWNER, m_owner, item->owner);
      SetItem(IDC_IMPORT_TABLE, m_table, item->table);
      SetItem(IDC_IMPORT_COLUMN, m_column, item->column);
      if (item->counts != 0 && m_range != 0) Step();
      break;
    }
    case 7:
      setStep(data != 0 ? CString(reinterpret_cast<const char*>(data)) : CString());
      break;
    case 11:
      Step();
      break;
    default:
      break;
  }
}
