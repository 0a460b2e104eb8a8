// Window subclassing by hooks. A KcSubclassWnd hooks one window and sees
// each of its messages before the window's own procedure does; derived hooks
// override WindowProc and end with the base call for whatever they do not
// consume. Several hooks may hook one window: the newest sees a message
// first, the base WindowProc passes it to the next, and the last one hands it
// to the procedure the window had before it was first hooked. When the window
// is destroyed (WM_NCDESTROY) every hook lets go of it and that procedure is
// put back.
//
// KcSubclassWndMap is the process-wide map from a window to its newest hook.
// Hooks are set and used on the thread that owns their windows.
#pragma once

#include "platform/afx/maps.h"
#include "platform/afx/object.h"
#include "platform/user/window.h"

class CWnd;

class KcSubclassWnd : public CObject {
  DECLARE_DYNAMIC(KcSubclassWnd)
 public:
  KcSubclassWnd() = default;
  KcSubclassWnd(const KcSubclassWnd&) = delete;
  KcSubclassWnd& operator=(const KcSubclassWnd&) = delete;
  // Lets go of a window still hooked, so that its messages never reach a
  // hook that is gone.
  ~KcSubclassWnd() override;

  // Hooks the window (letting go of the one hooked before), or with null
  // lets go of the hooked window. TRUE.
  BOOL HookWindow(CWnd* pWnd);
  // A window is set and has a handle.
  BOOL IsHooked() const;

  // The next hook of the window, or the procedure it had before its first
  // hook, handles the message.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Passes the message being handled on as the base WindowProc does: to the
  // next hook, or to the window's own procedure.
  LRESULT Default();

 protected:
  CWnd* m_pWndHooked = nullptr;
  // The procedure the window had before its first hook.
  WNDPROC m_pOldWndProc = nullptr;
  // The next (older) hook of the same window.
  KcSubclassWnd* m_pNext = nullptr;

 private:
  friend class KcSubclassWndMap;
  void Unhook();

  // The hooked window's handle, kept for letting go even when the window
  // object no longer holds it.
  HWND m_hWndHooked = nullptr;
};

class KcSubclassWndMap : public CMapPtrToPtr {
 public:
  // The one map of the process, made on first use.
  static KcSubclassWndMap& GetHookMap();

  // The newest hook of the window, or null.
  KcSubclassWnd* Lookup(HWND hWnd) const;
  // Puts the hook in front of the window's hooks; the first hook of a window
  // makes the hook procedure the window's procedure.
  void Add(HWND hWnd, KcSubclassWnd* pHook);
  // Takes the hook out of its window's chain; when it was the last, the
  // window gets its own procedure back.
  void Remove(KcSubclassWnd* pHook);
  // Takes every hook off the window and returns the procedure the window
  // had before them.
  WNDPROC RemoveAll(HWND hWnd);

 private:
  KcSubclassWndMap() : CMapPtrToPtr(10) {}
  static LRESULT CALLBACK HookWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The window's procedure goes back to `original` unless a later subclasser
  // has put its own over the hook procedure; then the hook procedure stays
  // below it and passes the window's messages to `original`.
  void RestoreProcedure(HWND hWnd, WNDPROC original);

  // Windows whose hooks are gone while the hook procedure still sits under
  // another subclasser's: the procedure their messages go to.
  CMapPtrToPtr m_passThrough;
};
