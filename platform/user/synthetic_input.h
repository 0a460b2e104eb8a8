// Synthetic input for tests and scripts: mouse and keyboard events that enter
// the window system where a mouse and a keyboard would. Each event changes the
// cursor position and the key state at once (GetCursorPos,
// GetAsyncKeyState) and goes to the input queue of the thread whose window
// will receive it: the capture window's, else the window under the mouse's
// (mouse), or the foreground window's (keys). When that thread retrieves it,
// the window system works out the window as for real input: hit testing
// (WM_NCHITTEST), WM_SETCURSOR, activation by a click (WM_MOUSEACTIVATE),
// client or non-client messages with the MK_ key-state flags, double clicks
// by the clock and the distance, key messages with their repeat count, scan
// code and flags. Nothing is delivered until the receiving thread asks for
// messages (GetMessage, PeekMessage, korvane::DispatchPendingMessages); mouse
// moves that wait in the queue one after another merge into the last, as a
// mouse's do, so a script that wants each step seen lets the thread take
// them between steps.
//
// Points are screen coordinates; ClientToScreen or korvane::synthetic::
// ScreenPoint give them from a window's client coordinates.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace korvane::synthetic {

enum class MouseButton { Left, Right, Middle };

// A point of the window's client area in screen coordinates.
POINT ScreenPoint(HWND window, int x, int y);

// Moves the mouse to the point (one WM_MOUSEMOVE, as a mouse would when
// moved there).
void MoveMouse(POINT screen);
// Presses or releases a button where the mouse is.
void PressButton(MouseButton button);
void ReleaseButton(MouseButton button);
// Moves to the point when the mouse is elsewhere, then presses and releases.
void Click(POINT screen, MouseButton button = MouseButton::Left);
// Two clicks at the point, with no time passing between them.
void DoubleClick(POINT screen, MouseButton button = MouseButton::Left);
// Presses at `from`, moves to `to` in `steps` equal steps and releases there.
void Drag(POINT from, POINT to, MouseButton button = MouseButton::Left, int steps = 4);
// Turns the wheel where the mouse is: WHEEL_DELTA (120) per notch, positive
// away from the user.
void TurnWheel(int delta);

// Presses or releases a key (a virtual-key code).
void PressKey(UINT virtualKey);
void ReleaseKey(UINT virtualKey);
// Presses and releases a key while the modifier keys (VK_SHIFT, VK_CONTROL,
// VK_MENU) are held.
void TapKey(UINT virtualKey, std::initializer_list<UINT> modifiers = {});
// Types UTF-8 text key by key, with shift where the US layout needs it; a
// character that no key types arrives as VK_PACKET.
void TypeText(std::string_view text);

// The virtual key of an X key name (a keysym name as xdotool takes it:
// "Return", "Escape", "BackSpace", "Page_Down", "Home", "Left", "F5", "a",
// "Z", "space", "comma"); the name's letter case counts only where the
// names differ by it alone. Punctuation gives the key of the US layout that
// types it, shift left out. 0 for a name no key stands for.
UINT VirtualKeyOfName(std::string_view name);

}  // namespace korvane::synthetic
