// Message boxes: a small modal window with the text, the icon and the buttons
// of the type, which runs its modal loop until a button is pressed. In a
// headless run no box waits for a person: the installed scripted responder
// (platform/user/modal_responder.h) answers it, and when there is none or it
// declines, the box presses its default button and writes its text to
// standard error in one line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/win_types.h"

// The buttons.
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u

// The icon.
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK

// Which button is the default: the first, second or third of the set.
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u

// What the box keeps from input while it shows.
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u

// Right-aligned text and right-to-left reading, for right-to-left user interfaces.
#define MB_RIGHT 0x00080000u
#define MB_RTLREADING 0x00100000u

#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u
#define MB_MODEMASK 0x00003000u

// The buttons a box returns.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// The button chosen, or 0 for a type with an unknown button set (last error
// ERROR_INVALID_PARAMETER). A null caption is "Error", as the system's
// boxes have it. The box is centred on its owner (the top-level window of
// hWnd), which is disabled while it shows; a task-modal box without an owner
// disables the thread's top-level windows.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
inline int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  return MessageBoxA(hWnd, lpText, lpCaption, uType);
}

// Records the beep (see korvane::MessageBoxRecorder); no sound is made. TRUE.
BOOL MessageBeep(UINT uType);

namespace korvane {

struct MessageBoxRecord {
  std::string text;
  std::string caption;
  UINT type;
  int result;
};

// Records every message box shown and every beep, from any thread, while it
// lives; for tests that check what a user would have been shown.
class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  // The boxes shown so far, the first first.
  std::vector<MessageBoxRecord> Boxes() const;
  // The types of the beeps sounded so far.
  std::vector<UINT> Beeps() const;

 private:
  friend class MessageBoxRecorders;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<UINT> beeps_;
};

// Told of each message box as it appears, on the box's thread, before its
// modal loop runs (the box's window in query.window): a program that drives
// itself reports what a user would see. One observer per process; installing
// one answers the one before (an empty function removes it).
struct MessageBoxQuery;
using MessageBoxObserver = std::function<void(const MessageBoxQuery&)>;
MessageBoxObserver SetMessageBoxObserver(MessageBoxObserver observer);

}  // namespace korvane
