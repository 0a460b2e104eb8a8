// What the built-in controls share: their per-window state, notifications
// to the parent and the colours the parent chooses.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_object.h"

namespace korvane::user {

class ControlState : public WindowData {
 public:
  HFONT font = nullptr;  // WM_SETFONT's font; null for the default
};

// A control's window and its state, made on first use; the window stays
// alive while this is held.
template <class State>
struct ControlRef {
  std::shared_ptr<Window> window;
  State* state = nullptr;
  explicit operator bool() const { return state != nullptr; }
  State* operator->() const { return state; }
};

// A window that another control's procedure made state for (a procedure
// swapped in by hand) gets none: the caller falls back to the default
// handling.
//
// Every message a control gets starts here, so it takes the window
// system's lock once, and tells the control's own state by its exact type
// before it asks for a cast.
template <class State>
ControlRef<State> ControlOf(HWND hwnd) {
  UserGuard guard(UserLock());
  std::shared_ptr<Window> window = HeldWindowObject(hwnd);
  if (!window) return {};
  if (!window->control) window->control = std::make_unique<State>();
  WindowData* control = window->control.get();
  auto* state = typeid(*control) == typeid(State) ? static_cast<State*>(control) : dynamic_cast<State*>(control);
  return state ? ControlRef<State>{std::move(window), state} : ControlRef<State>{};
}

// WM_COMMAND with the control's id and the notification to its parent (or
// to `target` when given).
void NotifyParent(HWND control, WORD code, HWND target = nullptr);
// WM_NOTIFY with `code` to the parent (or to `target`), the header's
// window and id filled in; the parent's answer.
LRESULT SendNotify(HWND control, NMHDR* header, UINT code, HWND target = nullptr);
// The brush the parent answers to WM_CTLCOLOR... (its text colour set on the
// context), or the default one.
HBRUSH ControlBrush(HWND control, HDC hdc, UINT ctlColorMessage);
DWORD StyleOf(HWND hwnd);
bool IsEnabledControl(HWND hwnd);
// The fonts' line height on a context of the screen.
int LineHeight(HFONT font);
// The font's average character width there: the step of a sideways scroll.
int AverageCharWidth(HFONT font);
// Registers one of the window system's control classes (CS_GLOBALCLASS
// added to `style`).
void RegisterControlClass(LPCSTR name, WNDPROC procedure, UINT style, LPCSTR cursor = IDC_ARROW);

// Answers the painting messages for a control that draws all of itself:
// WM_ERASEBKGND (nothing to erase), WM_PAINT (paint(hdc, the dirty part))
// and WM_PRINTCLIENT (paint(the given context, the client area)).
template <class Paint>
bool HandlePaintMessages(HWND hwnd, UINT message, WPARAM wParam, Paint paint, LRESULT* result) {
  if (message == WM_ERASEBKGND) {
    *result = 1;
    return true;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hdc, ps.rcPaint);
    EndPaint(hwnd, &ps);
    *result = 0;
    return true;
  }
  if (message == WM_PRINTCLIENT) {
    RECT client;
    GetClientRect(hwnd, &client);
    paint(reinterpret_cast<HDC>(wParam), client);
    *result = 0;
    return true;
  }
  return false;
}

// Handles WM_SETFONT (redraws when asked) and WM_GETFONT for a control state.
bool HandleFontMessage(HWND hwnd, ControlState& state, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT* result);
// Copies text into a WM_GETTEXT buffer of `size` bytes; the bytes copied.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer);
// value * numerator / denominator, rounded half away from zero.
int ScaleRounded(int value, int numerator, int denominator);
// Case-blind comparison of ASCII letters, as list boxes sort and search.
int CompareNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

}  // namespace korvane::user
