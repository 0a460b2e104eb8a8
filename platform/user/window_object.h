// The window system's own records: window classes, windows and the tree they
// form. One process-wide lock guards every window's fields and the tree
// (UserLock); no window procedure is ever called while it is held. The
// per-window state of the built-in controls and of dialogs belongs to the
// window's thread and is used without the lock.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/region_data.h"
#include "platform/user/window.h"

typedef struct _cairo_surface cairo_surface_t;

namespace korvane::user {

class MessageQueue;

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtraBytes = 0;
  int windowExtraBytes = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  WORD menuId = 0;  // the menu given by number, or 0
  std::vector<BYTE> extraBytes;
  bool system = false;  // a class of the window system itself
  int windowCount = 0;  // windows of the class alive
};

// The state of one scroll bar: a standard bar of a window, or a control's.
struct ScrollBarState {
  int minimum = 0;
  int maximum = 100;
  UINT page = 0;
  int position = 0;
  int trackPosition = 0;
  bool tracking = false;
  UINT disabledArrows = 0;  // ESB_DISABLE_LTUP, ESB_DISABLE_RTDN
  int pressedPart = 0;      // the ScrollBarPart held down, 0 for none
};

struct WindowProperty {
  std::string name;  // empty for an atom
  ATOM atom = 0;
  HANDLE data = nullptr;
};

// Per-window data of a built-in class (a control's state, a dialog's state).
class WindowData {
 public:
  virtual ~WindowData() = default;
  // Called when the window is made, before its first message.
  virtual void Attach(class Window&) {}
};

enum class WindowLife { Creating, Alive, Destroying, Dead };

class Window {
 public:
  ~Window();

  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  std::shared_ptr<MessageQueue> queue;  // null for the desktop
  DWORD threadId = 0;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  Window* parent = nullptr;  // the desktop (or the message-only root) for top-level windows
  Window* owner = nullptr;
  std::vector<Window*> children;  // Z order, the topmost first
  UINT_PTR id = 0;                // a child's id
  HMENU menu = nullptr;           // a top-level window's menu
  HINSTANCE instance = nullptr;
  RECT windowRect{};  // parent client coordinates (screen for top-level windows)
  RECT clientRect{};  // parent client coordinates as well
  RECT normalRect{};  // where a minimised or maximised window goes back to
  std::string text;
  std::vector<BYTE> extraBytes;
  LONG_PTR userData = 0;
  DWORD contextHelpId = 0;  // SetWindowContextHelpId
  std::vector<WindowProperty> properties;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  WindowLife life = WindowLife::Creating;

  // Painting: the update region in client coordinates, and what else waits.
  gdi::RegionData updateRegion;
  bool eraseNeeded = false;
  bool frameNeeded = false;
  bool internalPaint = false;
  bool captionActive = false;

  ScrollBarState horizontalBar;
  ScrollBarState verticalBar;
  ScrollBarState controlBar;  // the state of a scroll bar control (SB_CTL)

  // The pixels (null until first needed; never for WS_EX_TRANSPARENT children).
  // A surface outlives a shrink, so it can be larger than the window:
  // surfaceInUse is the part of it that holds the window's pixels (the
  // window's size when they were last wanted).
  cairo_surface_t* surface = nullptr;
  SIZE surfaceInUse{};

  std::unique_ptr<WindowData> control;  // the built-in class's state
  std::unique_ptr<WindowData> dialog;   // the dialog manager's state

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool IsAlive() const { return life == WindowLife::Creating || life == WindowLife::Alive; }
  int Width() const { return windowRect.right - windowRect.left; }
  int Height() const { return windowRect.bottom - windowRect.top; }
  int ClientWidth() const { return clientRect.right - clientRect.left; }
  int ClientHeight() const { return clientRect.bottom - clientRect.top; }
};

// ------------------------------------------------------------------ the lock

std::recursive_mutex& UserLock();
using UserGuard = std::lock_guard<std::recursive_mutex>;

// --------------------------------------------------------- the window table

// Enters a window and gives it its handle; null when the table is full.
HWND AddWindow(std::shared_ptr<Window> window);
// The window behind a handle (the caller holds the lock), or null.
Window* LookupWindow(HWND handle);
// The same, holding the window alive (takes the lock).
std::shared_ptr<Window> FindWindowObject(HWND handle);
// The same for a caller that holds the lock.
std::shared_ptr<Window> HeldWindowObject(HWND handle);
void RemoveWindow(HWND handle);
// Every window of the table (the caller holds the lock).
std::vector<Window*> AllWindows();

// What GetParent answers for a window: a child's parent, a pop-up's owner
// (the caller holds the lock).
HWND ParentHandleOf(const Window& window);

// The desktop window (the root of the tree) and the root of message-only
// windows.
Window* Desktop();
Window* MessageRoot();

// ----------------------------------------------------------------- classes

std::shared_ptr<WindowClass> FindClass(LPCSTR name, HINSTANCE instance);
// Registers one of the window system's own classes (once per process).
void RegisterSystemClass(const WNDCLASSEXA& windowClass, ATOM fixedAtom = 0);
bool EqualNoCase(const std::string& a, const std::string& b);
HINSTANCE ModuleOrMain(HINSTANCE instance);

// The atom of a name (from 0xC000), shared by classes and registered messages.
ATOM AddAtom(const std::string& name);

// ------------------------------------------------------------- the tree

// Screen position of a window's client origin and window origin.
POINT ClientOrigin(const Window& window);
POINT WindowOrigin(const Window& window);
// Whether the window and all its ancestors are visible.
bool IsVisibleOnScreen(const Window& window);
// Whether `ancestor` is the window's parent, grandparent ... (children only).
bool IsDescendant(const Window& window, const Window& ancestor);
// The top-level ancestor (the window itself for a top-level window).
Window* TopLevelOf(Window* window);
// Tells the child's parent, its parent's parent ... of the event
// (WM_PARENTNOTIFY, the event and the child's id in wParam) until a window
// with WS_EX_NOPARENTNOTIFY or a top-level window. With a screen point each
// parent gets that point in its client coordinates as lParam.
void SendParentNotify(HWND child, UINT event, LPARAM lParam, const POINT* screenPoint = nullptr);
// Takes the window out of its parent's list / puts it in at a Z position
// (nullptr: the top; the desktop list keeps topmost windows first).
void Unlink(Window& window);
void LinkAtTop(Window& window, Window& parent);
void LinkAtBottom(Window& window, Window& parent);
void LinkBelow(Window& window, Window& sibling);

}  // namespace korvane::user
