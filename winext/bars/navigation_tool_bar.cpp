/*
 * Runs a tool bar whose cancel button is watched by a thread of its own, so cancel callbacks run
 * without the window's message loop. The window's thread stores the button's rectangle and enabled
 * state under the lock; the polling thread compares them with the cursor and calls the registered
 * callbacks. Two events handle shutdown: one wakes the thread, the other reports that it has
 * finished. OnDestroy waits for that report before the window goes.
 */
#include "winext/bars/navigation_tool_bar.h"

#include <vector>

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/win_app.h"
#include "platform/afx/win_thread.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/sync.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "resources/sharedres/navigation_bar.h"

BEGIN_MESSAGE_MAP(KcNavigationToolBar, CToolBar)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_NOTIFY_REFLECT_EX(TBN_DROPDOWN, OnDropDown)
END_MESSAGE_MAP()

TPtrList<KcNavigationToolBar> KcNavigationToolBar::m_instanceList;
// One counter serves all bars. The first id is 0, so 0 is a valid id and not a sign of failure.
unsigned long KcNavigationToolBar::m_nextCallbackId = 0;

namespace {

// The tool bar control's button states, as the set-state request takes them.
constexpr DWORD kStateChecked = 0x01;
constexpr DWORD kStatePressed = 0x02;
constexpr DWORD kStateEnabled = 0x04;
constexpr DWORD kStateHidden = 0x08;
constexpr DWORD kStateIndeterminate = 0x10;

// The thread samples slowly while cancelling is disabled and faster while it is enabled, to catch
// short clicks.
constexpr DWORD kIdlePollMs = 200;
constexpr DWORD kWatchPollMs = 50;

}  // namespace

KcNavigationToolBar::KcNavigationToolBar() { m_instanceList.AddTail(this); }

KcNavigationToolBar::~KcNavigationToolBar() {
  // A bar whose window was never made (or is still there) leaves the list
  // here, so that nobody finds a bar that is gone.
  m_instanceList.Remove(this);
  // Destroying the window first ends the polling thread through OnDestroy, so no round is running
  // when the callbacks are freed.
  if (m_hWnd != nullptr) DestroyWindow();
  FreeCallbacks();
}

void KcNavigationToolBar::FreeCallbacks() {
  Lock();
  while (!m_cancelCallbacks.IsEmpty()) delete m_cancelCallbacks.RemoveHead();
  Unlock();
}

// Appends to the list without clearing it; with a null list only the count is returned.
int KcNavigationToolBar::GetInstanceList(TPtrList<KcNavigationToolBar>* list) {
  for (POSITION pos = m_instanceList.GetHeadPosition(); pos != nullptr && list != nullptr;)
    list->AddTail(m_instanceList.GetNext(pos));
  return static_cast<int>(m_instanceList.GetCount());
}

unsigned long KcNavigationToolBar::RegisterCancelCB(CancelFunction function, void* userData) {
  Lock();
  auto* callback = new KcCancelCallback{function, userData, m_nextCallbackId++};
  m_cancelCallbacks.AddTail(callback);
  Unlock();
  return callback->id;
}

void KcNavigationToolBar::UnRegisterCancelCB(unsigned long id) {
  Lock();
  KcCancelCallback* found = nullptr;
  for (POSITION pos = m_cancelCallbacks.GetHeadPosition(); pos != nullptr;) {
    const POSITION at = pos;
    KcCancelCallback* each = m_cancelCallbacks.GetNext(pos);
    if (each->id == id) {
      found = each;
      m_cancelCallbacks.RemoveAt(at);
      break;
    }
  }
  // A callback that unregisters from inside its round runs on the polling thread, and waiting
  // there would block the round on itself. Other threads wait, so that the caller can release the
  // user data afterwards.
  const bool wait = m_calling && ::GetCurrentThreadId() != m_pollingThreadId.load();
  Unlock();
  delete found;
  // A callback of the running round may still be using its data.
  if (wait) WaitHandlingSentMessages(m_callsDone.m_hObject);
}

bool KcNavigationToolBar::IsRegistered(unsigned long id) {
  Lock();
  bool registered = false;
  for (POSITION pos = m_cancelCallbacks.GetHeadPosition(); pos != nullptr && !registered;)
    registered = m_cancelCallbacks.GetNext(pos)->id == id;
  Unlock();
  return registered;
}

// A callback on the polling thread may send a message to the waiting thread, and a plain wait
// would then lock both. PeekMessage lets sent messages through and leaves posted ones in the
// queue.
void KcNavigationToolBar::WaitHandlingSentMessages(HANDLE event) {
  while (::WaitForSingleObject(event, 0) != WAIT_OBJECT_0) {
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    ::Sleep(1);
  }
}

// The states are merged and each command gets the whole union: 0x01 and 0x04 make every listed
// button checked and enabled. An unknown command returns false, with the buttons before it already
// changed.
bool KcNavigationToolBar::SetBtnStyles(const CDWordArray& commandIds, const CDWordArray& states) {
  if (m_hWnd == nullptr) return true;
  DWORD combined = 0;
  for (INT_PTR i = 0; i < states.GetSize(); ++i) combined |= states[i] & 0xFFFF;
  for (INT_PTR i = 0; i < commandIds.GetSize(); ++i) {
    const int index = CommandToIndex(commandIds[i]);
    if (index < 0) return false;
    UINT style = GetButtonStyle(index) &
                 ~static_cast<UINT>(TBBS_CHECKED | TBBS_PRESSED | TBBS_DISABLED | TBBS_HIDDEN | TBBS_INDETERMINATE);
    if ((combined & kStateChecked) != 0) style |= TBBS_CHECKED;
    if ((combined & kStatePressed) != 0) style |= TBBS_PRESSED;
    // The control has an enabled bit but the bar style a disabled one, so this test is reversed.
    if ((combined & kStateEnabled) == 0) style |= TBBS_DISABLED;
    if ((combined & kStateHidden) != 0) style |= TBBS_HIDDEN;
    if ((combined & kStateIndeterminate) != 0) style |= TBBS_INDETERMINATE;
    SetButtonStyle(index, style);
  }
  return true;
}

int KcNavigationToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CToolBar::OnCreate(lpCreateStruct) == -1) return -1;
  if (!LoadToolBar(IDR_NAVIGATION_BAR)) return -1;
  for (const UINT id : {static_cast<UINT>(ID_NAV_RESTORE_ZOOM), static_cast<UINT>(ID_NAV_EXIT_WORMHOLE)}) {
    const int index = CommandToIndex(id);
    if (index >= 0) SetButtonStyle(index, GetButtonStyle(index) | TBBS_DROPDOWN);
  }
  m_stopEvent.ResetEvent();
  m_stopRequested.ResetEvent();
  // A failed start makes the window creation fail. The flag below is set only after success, so
  // OnDestroy never waits for a thread that was not started.
  if (AfxBeginThread(ThreadProc, this, THREAD_PRIORITY_NORMAL) == nullptr) return -1;
  m_threadStarted = true;
  return 0;
}

void KcNavigationToolBar::OnDestroy() {
  m_instanceList.Remove(this);
  Lock();
  // Set before the event, so that the woken thread finds it in Poll. The base call comes last
  // because the thread uses the window handle until it ends.
  m_stop = true;
  Unlock();
  m_stopRequested.SetEvent();
  if (m_threadStarted) {
    WaitHandlingSentMessages(m_stopEvent.m_hObject);
    m_threadStarted = false;
  }
  CToolBar::OnDestroy();
}

void KcNavigationToolBar::OnSize(UINT nType, int cx, int cy) {
  CToolBar::OnSize(nType, cx, cy);
  const int index = CommandToIndex(kCancelCommand);
  if (index < 0) return;
  CRect rect;
  // The rectangle is stored here so that the polling thread need not ask the control, which would
  // mean sending a message to the window's thread.
  GetItemRect(index, &rect);
  Lock();
  m_cancelRect = rect;
  Unlock();
}

void KcNavigationToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  // The base call updates the buttons first; the state read afterwards is the fresh one.
  CToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
  const int index = CommandToIndex(kCancelCommand);
  const bool enabled = index >= 0 && (GetButtonStyle(index) & TBBS_DISABLED) == 0;
  Lock();
  m_cancelEnabled = enabled;
  Unlock();
}

BOOL KcNavigationToolBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

BOOL KcNavigationToolBar::OnDropDown(NMHDR* pNotify, LRESULT* pResult) {
  const auto* dropDown = reinterpret_cast<const NMTOOLBAR*>(pNotify);
  CWnd* mainWnd = AfxGetMainWnd();
  if (mainWnd == nullptr) return FALSE;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return FALSE;
  const UINT id = static_cast<UINT>(dropDown->iItem);
  // The main window's command routing fills the menu. If nobody does, FALSE lets the notification
  // go on to other handlers.
  if (!mainWnd->OnCmdMsg(id, kDropDownRequest, &menu, nullptr)) {
    menu.DestroyMenu();
    return FALSE;
  }
  CRect button(dropDown->rcButton);
  ClientToScreen(&button);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, button.left, button.bottom, mainWnd, &button);
  menu.DestroyMenu();
  *pResult = 0;
  return TRUE;
}

void KcNavigationToolBar::CallCallbacks() {
  // The snapshot is taken under the lock; each callback runs outside it,
  // unless it was removed since.
  std::vector<KcCancelCallback> snapshot;
  Lock();
  for (POSITION pos = m_cancelCallbacks.GetHeadPosition(); pos != nullptr;) {
    const KcCancelCallback* each = m_cancelCallbacks.GetNext(pos);
    if (each == nullptr) break;
    snapshot.push_back(*each);
  }
  // Flag and event change together under the lock, so UnRegisterCancelCB sees either a running
  // round or a finished one.
  m_calling = true;
  m_callsDone.ResetEvent();
  Unlock();
  for (const KcCancelCallback& callback : snapshot) {
    // An earlier callback may have removed this one. A removal from another thread after the check
    // waits for m_callsDone.
    if (callback.function != nullptr && IsRegistered(callback.id)) callback.function(this, callback.userData);
  }
  Lock();
  m_calling = false;
  m_callsDone.SetEvent();
  Unlock();
}

// Takes one sample and returns false once a stop is requested. The caller keeps inside and last
// between calls, since a press is recognised only by comparing two samples.
bool KcNavigationToolBar::Poll(DWORD& wait, bool& inside, bool& last) {
  Lock();
  if (m_stop) {
    Unlock();
    return false;
  }
  POINT cursor{};
  if (!m_cancelEnabled || !::GetCursorPos(&cursor)) {
    wait = kIdlePollMs;
    Unlock();
    return true;
  }
  wait = kWatchPollMs;
  ::ScreenToClient(m_hWnd, &cursor);
  if (!::PtInRect(&m_cancelRect, cursor)) {
    inside = false;
    m_overCancel = false;
    Unlock();
    return true;
  }
  const bool down = (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
  bool pressed = false;
  if (!inside) {
    // The first sample on entering the button never cancels.
    inside = true;
    last = down;
  } else {
    // Only a change from up to down counts: up, down, down, up, down fires at the second and the
    // fifth sample. A button already held on entering must be released first.
    pressed = down != last && down;
    last = down;
  }
  Unlock();
  // Called outside the lock, so that other threads are not held up while callbacks run.
  if (pressed) CallCallbacks();
  m_overCancel = true;
  ++m_cancelSamples;
  return true;
}

UINT KcNavigationToolBar::ThreadProc(LPVOID bar) {
  auto* self = static_cast<KcNavigationToolBar*>(bar);
  self->m_pollingThreadId = ::GetCurrentThreadId();
  DWORD wait = kIdlePollMs;
  bool inside = false;
  bool last = false;
  // Waiting on the stop event instead of sleeping ends the thread promptly.
  do {
    ::WaitForSingleObject(self->m_stopRequested.m_hObject, wait);
  } while (self->Poll(wait, inside, last));
  self->m_pollingThreadId = 0;
  // Must be the thread's last use of the bar, because OnDestroy continues from here and the object
  // may then go away.
  self->m_stopEvent.SetEvent();
  return 0;
}
