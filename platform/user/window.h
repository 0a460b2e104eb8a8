// Windows: classes and procedures, creation and destruction, styles, window
// data and properties, text, the parent, owner and child relations, showing,
// enabling and the creation hook.
//
// A window handle is a 32-bit number from the window system's own table,
// never an address. Windows belong to the thread that created them; their
// messages are handled on that thread (platform/user/message_queue.h).
#pragma once

#include "platform/kernel/win_types.h"
#include "platform/user/window_messages.h"

KOR_DECLARE_HANDLE(HHOOK);

// ------------------------------------------------------------------ styles

#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_VSCROLL 0x00200000u
#define WS_HSCROLL 0x00100000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_CHILDWINDOW WS_CHILD
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

#define WS_EX_DLGMODALFRAME 0x00000001u
#define WS_EX_NOPARENTNOTIFY 0x00000004u
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_ACCEPTFILES 0x00000010u
#define WS_EX_TRANSPARENT 0x00000020u
#define WS_EX_MDICHILD 0x00000040u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_WINDOWEDGE 0x00000100u
#define WS_EX_CLIENTEDGE 0x00000200u
#define WS_EX_CONTEXTHELP 0x00000400u
#define WS_EX_RIGHT 0x00001000u
#define WS_EX_LEFT 0x00000000u
#define WS_EX_RTLREADING 0x00002000u
#define WS_EX_LTRREADING 0x00000000u
#define WS_EX_LEFTSCROLLBAR 0x00004000u
#define WS_EX_RIGHTSCROLLBAR 0x00000000u
#define WS_EX_CONTROLPARENT 0x00010000u
#define WS_EX_STATICEDGE 0x00020000u
#define WS_EX_APPWINDOW 0x00040000u
#define WS_EX_LAYERED 0x00080000u
#define WS_EX_NOINHERITLAYOUT 0x00100000u
#define WS_EX_LAYOUTRTL 0x00400000u
#define WS_EX_NOACTIVATE 0x08000000u
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)
#define WS_EX_PALETTEWINDOW (WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST)

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

#define CW_USEDEFAULT (static_cast<int>(0x80000000))

// Special parents: the desktop, and the parent of message-only windows.
#define HWND_DESKTOP (static_cast<HWND>(nullptr))
#define HWND_MESSAGE (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-3)))

// An atom as a class or property name.
#define MAKEINTATOM(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))

// ------------------------------------------------------------------ classes

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;  // a brush, or a system colour index + 1 (COLOR_WINDOW + 1)
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
typedef WNDCLASSA WNDCLASS;
typedef WNDCLASSA* LPWNDCLASSA;
typedef WNDCLASSA* LPWNDCLASS;

struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};
typedef WNDCLASSEXA WNDCLASSEX;
typedef WNDCLASSEXA* LPWNDCLASSEXA;
typedef WNDCLASSEXA* LPWNDCLASSEX;

// Classes are found by name without regard to case. A class registered with
// CS_GLOBALCLASS serves every module; others serve windows created with the
// module (hInstance) that registered them. A null module is the main program.
// RegisterClass fails with ERROR_CLASS_ALREADY_EXISTS for a name the module
// already has.
ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
ATOM RegisterClassExA(const WNDCLASSEXA* lpWndClass);
// Fails with ERROR_CLASS_HAS_WINDOWS while windows of the class exist.
BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass);
BOOL GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx);
int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);

#define GCL_MENUNAME (-8)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCLP_HICON (-14)
#define GCLP_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCLP_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)
#define GCLP_HICONSM (-34)

// A class value by its GCL_ index, or the class's extra bytes at an offset.
ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex);
ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

// ------------------------------------------------- creation and destruction

// Creates a window: the class's procedure receives WM_GETMINMAXINFO (for
// framed top-level windows), WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE, then
// WM_SIZE and WM_MOVE; a child then tells its parent (WM_PARENTNOTIFY) unless
// it has WS_EX_NOPARENTNOTIFY, and a window with WS_VISIBLE is shown. A
// child (WS_CHILD) needs a parent and lies at the bottom of its siblings'
// Z order, so that the first child made is first in it; any other window is
// top-level, owned by the top-level ancestor of hWndParent, and comes on top.
// For a child, hMenu is its id. Null with the last error set when the class
// is unknown, the parent is not a window, or WM_NCCREATE (FALSE) or
// WM_CREATE (-1) refuses.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                     int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam);
inline HWND CreateWindowA(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
                          int w, int h, HWND parent, HMENU menu, HINSTANCE instance,
                          LPVOID param) {
  return CreateWindowExA(0, lpClassName, lpWindowName, dwStyle, x, y, w, h, parent, menu,
                         instance, param);
}

// Destroys a window of the calling thread: its owned windows first, then the
// window is hidden and receives WM_DESTROY, then its children are destroyed
// (each WM_DESTROY, its own children, WM_NCDESTROY), then the window gets
// WM_NCDESTROY and its handle dies. Focus, capture and activation leave the
// destroyed windows; their timers stop and their posted messages are dropped.
// FALSE with ERROR_ACCESS_DENIED for a window of another thread.
BOOL DestroyWindow(HWND hWnd);

// The default handling of messages: the window text (WM_NCCREATE,
// WM_SETTEXT, WM_GETTEXT), the frame (WM_NCCALCSIZE, WM_NCHITTEST,
// WM_NCPAINT, WM_NCACTIVATE, presses on the scroll bars and caption buttons),
// painting (WM_PAINT validates, WM_ERASEBKGND fills with the class brush,
// WM_PRINT), WM_WINDOWPOSCHANGING within WM_GETMINMAXINFO's limits,
// WM_WINDOWPOSCHANGED into WM_MOVE and WM_SIZE, WM_SETCURSOR (the parent
// first, then the class cursor or the sizing cursors; a press refused by a
// disabled window beeps), WM_MOUSEACTIVATE (the parent first), WM_ACTIVATE
// takes the focus, WM_SETREDRAW, WM_CTLCOLOR..., WM_MOUSEWHEEL and
// WM_CONTEXTMENU go up to the parent, WM_RBUTTONUP asks for WM_CONTEXTMENU,
// WM_SYSCOMMAND, WM_CLOSE destroys the window, WM_CANCELMODE gives up the
// capture, WM_SETICON and WM_GETICON. Every other message answers 0.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Calls a window procedure, such as one saved when subclassing.
LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                        LPARAM lParam);

// ------------------------------------------------------- state and window data

BOOL IsWindow(HWND hWnd);
// True when the window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
// Disabling first sends WM_CANCELMODE, and takes the focus away from the
// window; then WM_ENABLE. Returns whether the window was disabled before.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// Shows, hides, minimises, maximises or restores a window (WM_SHOWWINDOW when
// its visibility changes, then the SetWindowPos messages). Returns whether it
// was visible before.
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);

#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define GWL_ID GWLP_ID
#define GWL_USERDATA GWLP_USERDATA

// Window values by their GWL index, or the window's extra bytes (the class's
// cbWndExtra) at a non-negative offset. Setting GWL_STYLE or GWL_EXSTYLE
// sends WM_STYLECHANGING and WM_STYLECHANGED; setting GWLP_WNDPROC subclasses
// the window, and the old procedure is returned for CallWindowProc. 0 with
// ERROR_INVALID_INDEX for an index out of range.
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
// The 32-bit forms; a procedure does not fit in them.
LONG GetWindowLongA(HWND hWnd, int nIndex);
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);

// The text through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH. A captioned
// window redraws its caption.
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLengthA(HWND hWnd);

// Properties: data kept with a window under a name (without regard to case)
// or an atom; RemoveProp returns the data. The caller frees what the data
// leads to before the window dies.
BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData);
HANDLE GetPropA(HWND hWnd, LPCSTR lpString);
HANDLE RemovePropA(HWND hWnd, LPCSTR lpString);

// The context help id kept with a window (0 until set): the help topic of
// the window, which the help commands use in place of an id of their own.
BOOL SetWindowContextHelpId(HWND hWnd, DWORD dwContextHelpId);
DWORD GetWindowContextHelpId(HWND hWnd);

// -------------------------------------------------------------- relations

// A child's parent; for a top-level window with WS_POPUP its owner; else null.
HWND GetParent(HWND hWnd);
// Moves a window under a new parent (null: the desktop), keeping its
// coordinates relative to the parent. Returns the old parent.
HWND SetParent(HWND hWndChild, HWND hWndNewParent);

#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3
HWND GetAncestor(HWND hwnd, UINT gaFlags);

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6
// Siblings in Z order (top first), the owner, or the topmost child.
HWND GetWindow(HWND hWnd, UINT uCmd);
inline HWND GetNextWindow(HWND hWnd, UINT wCmd) { return GetWindow(hWnd, wCmd); }
// The topmost child of the window (null: the topmost top-level window).
HWND GetTopWindow(HWND hWnd);
// The desktop: the parent of every top-level window, as large as the screen.
HWND GetDesktopWindow();
// Whether hWnd is a child or descendant of hWndParent.
BOOL IsChild(HWND hWndParent, HWND hWnd);
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);

typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);
// Top-level windows, top first, until the callback answers FALSE.
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
// Every descendant of the window, depth first in Z order; windows made during
// the walk are not visited and windows destroyed during it are skipped.
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
// The top-level windows of a thread.
BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam);

// ------------------------------------------------------------------ hooks

// The creation hook (WH_CBT) of a thread, as the class library uses it to
// attach its window objects before WM_NCCREATE: HCBT_CREATEWND (wParam the new
// window, lParam a CBT_CREATEWNDA; non-zero refuses the creation) and
// HCBT_DESTROYWND (wParam the window; non-zero keeps it). dwThreadId 0 hooks
// every thread.
#define WH_CBT 5
#define HCBT_CREATEWND 3
#define HCBT_DESTROYWND 4

struct CBT_CREATEWNDA {
  CREATESTRUCTA* lpcs;
  HWND hwndInsertAfter;
};
typedef CBT_CREATEWNDA* LPCBT_CREATEWNDA;

typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
BOOL UnhookWindowsHookEx(HHOOK hhk);
// Passes the event on to the hook installed before hhk.
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);

// ------------------------------------------------------------ plain names

inline ATOM RegisterClass(const WNDCLASSA* c) { return RegisterClassA(c); }
inline ATOM RegisterClassEx(const WNDCLASSEXA* c) { return RegisterClassExA(c); }
inline BOOL UnregisterClass(LPCSTR n, HINSTANCE i) { return UnregisterClassA(n, i); }
inline BOOL GetClassInfo(HINSTANCE i, LPCSTR n, LPWNDCLASSA c) { return GetClassInfoA(i, n, c); }
inline BOOL GetClassInfoEx(HINSTANCE i, LPCSTR n, LPWNDCLASSEXA c) {
  return GetClassInfoExA(i, n, c);
}
inline int GetClassName(HWND w, LPSTR s, int n) { return GetClassNameA(w, s, n); }
inline ULONG_PTR GetClassLongPtr(HWND w, int i) { return GetClassLongPtrA(w, i); }
inline ULONG_PTR SetClassLongPtr(HWND w, int i, LONG_PTR v) { return SetClassLongPtrA(w, i, v); }
inline HWND CreateWindowEx(DWORD ex, LPCSTR c, LPCSTR t, DWORD s, int x, int y, int w, int h,
                           HWND p, HMENU m, HINSTANCE i, LPVOID l) {
  return CreateWindowExA(ex, c, t, s, x, y, w, h, p, m, i, l);
}
inline HWND CreateWindow(LPCSTR c, LPCSTR t, DWORD s, int x, int y, int w, int h, HWND p, HMENU m,
                         HINSTANCE i, LPVOID l) {
  return CreateWindowExA(0, c, t, s, x, y, w, h, p, m, i, l);
}
inline LRESULT DefWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, m, wp, lp);
}
inline LRESULT CallWindowProc(WNDPROC p, HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return CallWindowProcA(p, w, m, wp, lp);
}
inline LONG_PTR GetWindowLongPtr(HWND w, int i) { return GetWindowLongPtrA(w, i); }
inline LONG_PTR SetWindowLongPtr(HWND w, int i, LONG_PTR v) { return SetWindowLongPtrA(w, i, v); }
inline LONG GetWindowLong(HWND w, int i) { return GetWindowLongA(w, i); }
inline LONG SetWindowLong(HWND w, int i, LONG v) { return SetWindowLongA(w, i, v); }
inline BOOL SetWindowText(HWND w, LPCSTR s) { return SetWindowTextA(w, s); }
inline int GetWindowText(HWND w, LPSTR s, int n) { return GetWindowTextA(w, s, n); }
inline int GetWindowTextLength(HWND w) { return GetWindowTextLengthA(w); }
inline BOOL SetProp(HWND w, LPCSTR n, HANDLE d) { return SetPropA(w, n, d); }
inline HANDLE GetProp(HWND w, LPCSTR n) { return GetPropA(w, n); }
inline HANDLE RemoveProp(HWND w, LPCSTR n) { return RemovePropA(w, n); }
inline HHOOK SetWindowsHookEx(int id, HOOKPROC p, HINSTANCE m, DWORD t) {
  return SetWindowsHookExA(id, p, m, t);
}
