// Input state: virtual keys and the key state, the keyboard focus, mouse
// capture, activation, cursors and icons, carets and the double-click time.
//
// Focus, capture, the active window and the caret belong to a thread: each
// thread's calls see and change its own. The key state that GetKeyState
// reports is the state as of the last input message the thread retrieved;
// GetAsyncKeyState reports the state now.
#pragma once

#include "platform/kernel/resources.h"
#include "platform/kernel/win_types.h"

// ----------------------------------------------------------- virtual keys

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
// A character typed without a key of its own: TranslateMessage turns it into
// WM_CHAR messages of its UTF-8 bytes.
#define VK_PACKET 0xE7

// The high bit (0x8000) is set while the key is down; for GetKeyState the low
// bit toggles with each press (the lock state of caps lock and num lock).
SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);
// Whether the key is down, as the thread's messages have seen it.
inline bool IsKeyDown(int nVirtKey) { return (GetKeyState(nVirtKey) & 0x8000) != 0; }
// The 256 key states of GetKeyState (0x80 down, 0x01 toggled).
BOOL GetKeyboardState(LPBYTE lpKeyState);
BOOL SetKeyboardState(LPBYTE lpKeyState);

#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
// Key code, scan code and character conversions of the keyboard layout (US).
UINT MapVirtualKeyA(UINT uCode, UINT uMapType);
// The key that types the character (low byte) and the shift state it needs
// (high byte: 1 shift, 2 control, 4 alt); -1 when no key types it.
SHORT VkKeyScanA(CHAR ch);

// ------------------------------------------------------- focus and capture

// Gives the keyboard focus to a window of the calling thread, activating its
// top-level window first: WM_KILLFOCUS to the window that loses it, then
// WM_SETFOCUS. Null takes the focus away. Returns the window that had it.
HWND SetFocus(HWND hWnd);
HWND GetFocus();

// While a window has the capture, every mouse message goes to it in client
// coordinates, wherever the mouse is. The window losing the capture receives
// WM_CAPTURECHANGED (lParam: the new capture window, or null).
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

// ------------------------------------------------------------- activation

// Makes a top-level window of the calling thread the active one: WM_NCACTIVATE
// and WM_ACTIVATE (WA_INACTIVE) to the window that was active, then
// WM_NCACTIVATE and WM_ACTIVATE to the new one, whose default handling gives it
// the focus. Returns the window that was active.
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
// The window that receives the keyboard: SetForegroundWindow activates the
// window on its thread and sends it the keys.
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();

// ------------------------------------------------------ cursors and icons

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// A standard cursor or icon (null module and an IDC_ or IDI_ id): one shared
// handle per id for the life of the process. Otherwise a new cursor or icon
// of the module's ICON or CURSOR resource (platform/user/icon_resources.h),
// which DestroyIcon frees.
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
// The shared standard cursors are never destroyed; other cursors go to
// DestroyIcon.
BOOL DestroyCursor(HCURSOR hCursor);

// The cursor shown; returns the one shown before.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// Counts shows and hides; the cursor shows while the count is 0 or more.
int ShowCursor(BOOL bShow);
// The cursor's position in screen coordinates. SetCursorPos moves it as the
// mouse would, so the window under it receives WM_MOUSEMOVE.
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int X, int Y);

// ----------------------------------------------------------------- carets

// The caret of the calling thread: a block of the given size (or the bitmap's)
// in a window's client area, hidden until ShowCaret. Shows and hides count.
// Headless, the caret does not blink; a picture of the window shows it
// inverted where it stands while it is shown.
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT uMSeconds);

// ------------------------------------------------------------ double clicks

// Two presses of a button within this time (ms) and within the
// SM_CXDOUBLECLK by SM_CYDOUBLECLK rectangle make a double click in windows
// whose class has CS_DBLCLKS. 500 ms unless set.
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT uInterval);

// --------------------------------------------------------- mouse tracking

#define TME_HOVER 0x00000001u
#define TME_LEAVE 0x00000002u
#define TME_NONCLIENT 0x00000010u
#define TME_QUERY 0x40000000u
#define TME_CANCEL 0x80000000u
#define HOVER_DEFAULT 0xFFFFFFFFu

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
typedef TRACKMOUSEEVENT* LPTRACKMOUSEEVENT;

// Asks for WM_MOUSELEAVE when the mouse leaves the window's client area (with
// TME_NONCLIENT: WM_NCMOUSELEAVE when it leaves the window), and for
// WM_MOUSEHOVER when it rests within SM_CXMOUSEHOVER by SM_CYMOUSEHOVER
// pixels for the hover time (HOVER_DEFAULT: SPI_GETMOUSEHOVERTIME, 400 ms)
// of the clock. Each request is answered once. One window per thread is
// watched; TME_CANCEL stops it, TME_QUERY fills in what is asked now.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);

inline HCURSOR LoadCursor(HINSTANCE i, LPCSTR n) { return LoadCursorA(i, n); }
inline HICON LoadIcon(HINSTANCE i, LPCSTR n) { return LoadIconA(i, n); }
inline UINT MapVirtualKey(UINT c, UINT t) { return MapVirtualKeyA(c, t); }
inline SHORT VkKeyScan(CHAR c) { return VkKeyScanA(c); }
