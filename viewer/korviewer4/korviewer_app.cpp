#include "viewer/korviewer4/korviewer_app.h"

#include <algorithm>
#include <vector>

#include "axl/world/axl_module.h"
#include "common/dblink/dblink.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/gpk_module.h"
#include "gpk/objects/stock_data_store.h"
#include "platform/afx/dialog.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/module_entry.h"
#include "resources/sharedres/viewer.h"
#include "viewer/korviewer4/korviewer_ctrl.h"
#include "viewer/korviewer4/nav_view.h"
#include "viewer/korviewer4/web_request_mgr.h"
#include "winext/app/internet_session.h"
#include "winext/app/winext_module.h"

namespace {

KcKorViewerApp theApp;

// The text of the control's message box on screen, shared by every control
// of the process.
CString g_strMessageOnScreen;

std::vector<KsControlInstance>& Instances() {
  static std::vector<KsControlInstance> instances;
  return instances;
}

BOOL WINAPI KorViewerEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  return AfxLibraryAppMain(theApp, hInstance, dwReason);
}

// The control found from the module's main window up through its parents.
KcKorViewerCtrl* ControlOfMainWindow() {
  CWnd* pMain = theApp.m_pMainWnd;
  for (HWND hWnd = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    if (auto* control = dynamic_cast<KcKorViewerCtrl*>(CWnd::FromHandlePermanent(hWnd))) return control;
  }
  return nullptr;
}

}  // namespace

KORVANE_MODULE_ENTRY(KorViewerEntry);

KcKorViewerApp::KcKorViewerApp() : COleControlModule("KorViewer4") {}

KcKorViewerApp::~KcKorViewerApp() = default;

KcKorViewerApp* KcKorViewerApp::GetViewerApp() { return &theApp; }

BOOL KcKorViewerApp::InitInstance() {
  if (!COleControlModule::InitInstance()) return FALSE;
  DllLinkGpkResources();
  DllLinkAxlResources();
  DllLinkWinextResources();
  m_hSharedResources = LoadResourceDLL(m_hInstance, "sharedres.dll");
  if (m_hSharedResources == nullptr) return FALSE;
  m_strResourceUnavailable = kResourceUnavailable;
  return TRUE;
}

int KcKorViewerApp::ExitInstance() {
  delete m_pSession;
  m_pSession = nullptr;
  ReleaseFunctionLibraries();
  if (m_hSharedResources != nullptr) AfxFreeLibrary(m_hSharedResources);
  m_hSharedResources = nullptr;
  return COleControlModule::ExitInstance();
}

int KcKorViewerApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
  CString prompt;
  if (lpszPrompt != nullptr)
    prompt = lpszPrompt;
  else
    prompt.LoadString(nIDPrompt);
  const int answer = ControlMessageBox(nullptr, prompt, nType);
  // Only the report of a missing resource itself is followed by the memory
  // message; an empty prompt, or one that is merely the start of that text,
  // is an ordinary box. A control never ends its host's process.
  if (answer == IDOK && !prompt.IsEmpty() && prompt == m_strResourceUnavailable)
    ControlMessageBox(nullptr, kNotEnoughMemory, MB_OK);
  return answer;
}

void KcKorViewerApp::WinHelp(DWORD_PTR, UINT) {}

KcInternetSession* KcKorViewerApp::GetInternetSession() {
  if (!m_bSessionTried) {
    m_bSessionTried = true;
    m_pSession = KcWebRequestMgr::CreateInternetSession();
  }
  return m_pSession;
}

void KcKorViewerApp::LoadFunctionLibraries() {
  CSingleLock lock(&m_lock, TRUE);
  if (m_bLibrariesLoaded) return;
  if (m_pLibraries == nullptr) m_pLibraries = new KcFunctionLibraryDLP;
  m_pLibraries->LoadLibraries();
  // Add-in calls of the run-time world find the libraries through the bridge.
  if (KcFunctionLibraryBridge::m_pfunctionLibraries == nullptr)
    KcFunctionLibraryBridge::m_pfunctionLibraries = m_pLibraries;
  m_bLibrariesLoaded = true;
}

void KcKorViewerApp::ReleaseFunctionLibraries() {
  CSingleLock lock(&m_lock, TRUE);
  if (KcFunctionLibraryBridge::m_pfunctionLibraries == m_pLibraries)
    KcFunctionLibraryBridge::m_pfunctionLibraries = nullptr;
  delete m_pLibraries;
  m_pLibraries = nullptr;
  m_bLibrariesLoaded = false;
}

KcFunctionLibrary* KcKorViewerApp::GetFunctionLibrary(const CString& name, bool bReport) {
  CSingleLock lock(&m_lock, TRUE);
  return FindFunctionLibrary(name, bReport);
}

KcFunctionLibrary* KcKorViewerApp::FindFunctionLibrary(const CString& name, bool bReport) {
  if (m_pLibraries == nullptr) return nullptr;
  for (POSITION pos = m_pLibraries->GetHeadPosition(); pos != nullptr;) {
    KcFunctionLibrary* library = m_pLibraries->GetNext(pos);
    if (library->GetLibName().CompareNoCase(name) == 0) return library;
  }
  return m_pLibraries->GetLibrary(name, bReport);
}

bool KcKorViewerApp::AddFunctionLibrary(KcFunctionLibrary* library) {
  if (library == nullptr) return false;
  CSingleLock lock(&m_lock, TRUE);
  if (m_pLibraries == nullptr) m_pLibraries = new KcFunctionLibraryDLP;
  for (POSITION pos = m_pLibraries->GetHeadPosition(); pos != nullptr;) {
    if (m_pLibraries->GetNext(pos)->GetLibName().CompareNoCase(library->GetLibName()) == 0) return false;
  }
  m_pLibraries->AddTail(library);
  return true;
}

void KcKorViewerApp::RemoveFunctionLibrary(KcFunctionLibrary* library) {
  CSingleLock lock(&m_lock, TRUE);
  if (m_pLibraries == nullptr) return;
  m_pLibraries->Remove(library);  // releases the list's reference
}

bool KcKorViewerApp::GetFunctionLibraryVersion(const CString& name, WORD& version) {
  CSingleLock lock(&m_lock, TRUE);
  KcFunctionLibrary* library = FindFunctionLibrary(name);
  if (library == nullptr) return false;
  version = static_cast<WORD>(library->GetVersionInfo().dwLibraryVersion);
  return true;
}

void KcKorViewerApp::ReplaceFunctionLibrary(KcFunctionLibrary* library) {
  CSingleLock lock(&m_lock, TRUE);
  if (m_pLibraries == nullptr) m_pLibraries = new KcFunctionLibraryDLP;
  if (KcFunctionLibrary* loaded = FindFunctionLibrary(library->GetLibName())) {
    if (POSITION pos = m_pLibraries->Find(loaded)) {
      m_pLibraries->RemoveAt(pos);
      loaded->Release();
    }
  }
  m_pLibraries->AddTail(library);
}

CString KcKorViewerApp::GetFunctionLibraryPath() const { return KcFunctionLibraryDLP::GetLibraryPath(); }

// ------------------------------------------------------------------ strings

CString LoadViewerString(UINT nID) {
  CString text;
  KcDblink::LoadStringW(nID, text);
  return text;
}

CString FormatViewerString(UINT nID, const CString& text) {
  return korvane::CrtFormat(LoadViewerString(nID).GetString(), text).c_str();
}

CString FormatViewerString2(UINT nID, const CString& first, const CString& second) {
  CString text = LoadViewerString(nID);
  text.Replace("%1", first);
  text.Replace("%2", second);
  return text;
}

KcViewerResourceScope::KcViewerResourceScope() : m_hPrevious(AfxGetResourceHandle()) {
  if (theApp.GetSharedResources() != nullptr) AfxSetResourceHandle(theApp.GetSharedResources());
}

KcViewerResourceScope::~KcViewerResourceScope() { AfxSetResourceHandle(m_hPrevious); }

// -------------------------------------------------------------- message box

int ControlMessageBox(CWnd* pWnd, const CString& text, UINT nType) {
  const CString caption = LoadViewerString(IDS_KORVIEWER);
  HWND hOwner = pWnd != nullptr ? pWnd->GetSafeHwnd() : ::GetFocus();
  KcKorViewerCtrl* control = ControlOfMainWindow();
  if (control == nullptr || control->GetModalDepth() >= 2) return 0;
  if (!g_strMessageOnScreen.IsEmpty() && g_strMessageOnScreen == text) return 1;
  g_strMessageOnScreen = text;
  control->EnterModalState();
  if (hOwner != nullptr && !::IsWindowVisible(hOwner)) hOwner = nullptr;
  const int answer = KcUtils::KorMessageBox(CWnd::FromHandle(hOwner), text, caption, static_cast<int>(nType));
  control->LeaveModalState();
  g_strMessageOnScreen.Empty();
  return answer;
}

int ControlMessageBoxId(CWnd* pWnd, UINT nIDPrompt, UINT nType) {
  const CString text = LoadViewerString(nIDPrompt);
  if (text.IsEmpty()) return 0;
  return ControlMessageBox(pWnd, text, nType);
}

KcModalControlDialog::KcModalControlDialog(KcActiveXDocControl* pControl, CDialog* pDialog, bool bOwnsDialog)
    : m_pControl(pControl), m_pDialog(pDialog), m_bOwnsDialog(bOwnsDialog) {
  if (m_pControl != nullptr) m_pControl->PreModalDialog();
}

KcModalControlDialog::~KcModalControlDialog() {
  if (m_pControl != nullptr) m_pControl->PostModalDialog();
  if (m_bOwnsDialog) delete m_pDialog;
}

INT_PTR KcModalControlDialog::DoModal() {
  const KcViewerResourceScope resources;
  return m_pDialog != nullptr ? m_pDialog->DoModal() : IDCANCEL;
}

// --------------------------------------------------------- control records

void KcControlInstanceList::Add(const KsControlInstance& instance) { Instances().push_back(instance); }

void KcControlInstanceList::Remove(const KcKorViewerCtrl* control) {
  auto& instances = Instances();
  instances.erase(std::remove_if(instances.begin(), instances.end(),
                                 [control](const KsControlInstance& record) { return record.control == control; }),
                  instances.end());
}

const KsControlInstance* KcControlInstanceList::Find(HWND controlWindow) {
  const auto& instances = Instances();
  for (const KsControlInstance& record : instances)
    if (record.controlWindow == controlWindow) return &record;
  return instances.empty() ? nullptr : &instances.front();
}

size_t KcControlInstanceList::Count() { return Instances().size(); }

KcStockItemDLP& KcViewerAppStockItems::Get() {
  static auto& items = *new KcStockItemDLP;
  return items;
}
