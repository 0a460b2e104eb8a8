// KcNavigationToolBar: the tool bar of a view that shows a running world
// (reload, cancel, print, selection, pan, zoom, wormholes, run-time
// settings). Its cancel button works while the user-interface thread is
// busy: a polling thread of the bar's own watches the mouse over the enabled
// cancel button and, for every press of the left button there, calls the
// registered cancel callbacks on that thread.
//
// The callbacks run outside the bar's lock, on a snapshot of the list, and
// a callback that was removed before its turn is skipped. Removing a
// callback or destroying the bar on another thread waits until the running
// callbacks have returned, and handles messages sent to the waiting thread
// meanwhile, so a callback may send to the user-interface thread (or
// register and remove callbacks itself) without deadlock.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "platform/afx/bars/bars.h"
#include "platform/afx/sync_objects.h"

class KcNavigationToolBar : public CToolBar {
 public:
  typedef void (*CancelFunction)(KcNavigationToolBar* bar, void* userData);

  struct KcCancelCallback {
    CancelFunction function;
    void* userData;
    unsigned long id;
  };

  // The cancel button, and the drop-down request offered to the main
  // window's command routing (the popup menu as the extra data).
  static constexpr UINT kCancelCommand = 30108;
  static constexpr int kDropDownRequest = 30255;

  KcNavigationToolBar();
  ~KcNavigationToolBar() override;

  // Appends every bar of the process, in construction order; the number of
  // bars.
  static int GetInstanceList(TPtrList<KcNavigationToolBar>* list);

  // Registers a callback; its id (process-wide, from 0, one more each time).
  unsigned long RegisterCancelCB(CancelFunction function, void* userData);
  // Removes the callback (an unknown id changes nothing); when callbacks run
  // on the polling thread meanwhile, returns once they have.
  void UnRegisterCancelCB(unsigned long id);

  // Gives every listed button the combined states (TBSTATE_ bits or'ed);
  // true at once for a bar without a window, false when a button is not on
  // the bar.
  bool SetBtnStyles(const CDWordArray& commandIds, const CDWordArray& states);

  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  // The bar's own notifications (the drop-down's) come back to its map.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The polling thread's procedure; its argument is the bar.
  static UINT ThreadProc(LPVOID bar);

  // What the polling thread saw last, for a caller that must know it has
  // looked: the number of turns that sampled the mouse over the enabled
  // cancel button, and whether the mouse was over it then.
  unsigned long GetCancelSamples() const { return m_cancelSamples.load(); }
  bool IsMouseOverCancel() const { return m_overCancel.load(); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnDropDown(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void Lock() { m_lock.Lock(); }
  void Unlock() { m_lock.Unlock(); }
  // One turn of the polling loop; false when the thread is to end.
  bool Poll(DWORD& wait, bool& inside, bool& last);
  // Calls the callbacks of the snapshot that are still registered.
  void CallCallbacks();
  bool IsRegistered(unsigned long id);
  // Waits for the event while handling messages sent to this thread.
  static void WaitHandlingSentMessages(HANDLE event);
  void FreeCallbacks();

  CCriticalSection m_lock;
  // Set by the polling thread as it ends.
  CEvent m_stopEvent{FALSE, TRUE};
  // Set when the thread is to end: it wakes the thread from its wait between
  // looks, which runs on the process's clock (so a test can move it by hand).
  CEvent m_stopRequested{FALSE, TRUE};
  TPtrList<KcCancelCallback> m_cancelCallbacks;
  bool m_stop = false;
  bool m_cancelEnabled = false;
  RECT m_cancelRect{};
  // Set while the polling thread calls callbacks; the event is signalled
  // when they have returned.
  bool m_calling = false;
  CEvent m_callsDone{TRUE, TRUE};
  std::atomic<DWORD> m_pollingThreadId{0};
  bool m_threadStarted = false;
  std::atomic<unsigned long> m_cancelSamples{0};
  std::atomic<bool> m_overCancel{false};

  static TPtrList<KcNavigationToolBar> m_instanceList;
  static unsigned long m_nextCallbackId;
};
