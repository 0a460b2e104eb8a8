#include "winext/app/interprocess_clipboard.h"

#include "helpers/reg_key.h"
#include "platform/afx/win_thread.h"
#include "platform/afx/wnd.h"
#include "platform/user/clipboard.h"

namespace {

constexpr LPCTSTR kClipboardSettingsKey = "Software\\Tessaro\\Korvane\\Clipboard";
constexpr LPCTSTR kLockTimeoutValue = "LockTimeout";

CProcessLocal<KcInterProcessClipboard> s_clipboard;

}  // namespace

KcInterProcessClipboard::KcInterProcessClipboard()
    : m_pSecurityAttributes(new SECURITY_ATTRIBUTES{}) {
  m_pSecurityAttributes->nLength = sizeof(SECURITY_ATTRIBUTES);
  m_pSecurityAttributes->lpSecurityDescriptor = nullptr;
  m_pSecurityAttributes->bInheritHandle = TRUE;
  m_pMutex = std::make_unique<CMutex>(FALSE, MUTEX_NAME, m_pSecurityAttributes.get());
  m_pLock = std::make_unique<CSingleLock>(m_pMutex.get(), FALSE);
  if (CWnd* pMainWnd = AfxGetMainWnd()) m_hWndOwner = pMainWnd->GetSafeHwnd();
  KcRegKey(HKEY_CURRENT_USER, kClipboardSettingsKey).QueryValue(kLockTimeoutValue, m_dwLockTimeout);
}

KcInterProcessClipboard::~KcInterProcessClipboard() {
  if (m_pLock->IsLocked()) m_pLock->Unlock();
}

int KcInterProcessClipboard::Open() { return ThreadOpen(); }

int KcInterProcessClipboard::Close() { return ThreadClose(); }

int KcInterProcessClipboard::ThreadOpen() {
  std::lock_guard<std::mutex> guard(m_state);
  if (m_pLock->IsLocked()) return 0;
  if (!m_pLock->Lock(m_dwLockTimeout)) return 0;
  const int opened = ::OpenClipboard(m_hWndOwner);
  if (!opened) m_pLock->Unlock();
  return opened;
}

int KcInterProcessClipboard::ThreadClose() {
  std::lock_guard<std::mutex> guard(m_state);
  const int closed = ::CloseClipboard();
  if (m_pLock->IsLocked()) m_pLock->Unlock();
  return closed;
}

KcInterProcessClipboard* GetInterprocessClipboard() { return s_clipboard.GetData(); }
