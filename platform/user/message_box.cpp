// Message boxes: a small modal dialog with the text, the icon and the
// buttons of the type, run in the modal loop. In a headless run the scripted
// responder answers it; without an answer it takes its default button and
// its text goes to standard error in one line.
#include "platform/user/message_box.h"
#include "platform/user/display/display_backend.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <span>

#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"
#include "platform/user/controls.h"
#include "platform/user/dialog_state.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"
#include "platform/user/painting.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_lifecycle.h"

namespace korvane {
namespace {

// Shows a message box and settles which button ended it. MessageBoxA turns the type into a
// ButtonSet, has MakeBox build the dialog from LayOut's rectangles, tells the observer and runs
// the modal loop. A scripted or default answer is sent as a button click, so it ends the box
// through MessageBoxProc just as a person's click does. The outcome is then copied to the live
// recorders; recorders and observer each have a lock of their own.
struct ButtonSet {
  int buttons[3];
  size_t count;

  std::span<const int> All() const { return {buttons, count}; }
  bool Has(int button) const { return std::ranges::find(All(), button) != All().end(); }
  // The MB_DEFBUTTON choice; one beyond the set falls back to the first button.
  int Default(UINT type) const {
    // MB_DEFBUTTON2 is 0x100 and gives index 1: IDNO for MB_YESNO. MB_DEFBUTTON3 gives 2, which
    // that set lacks, so IDYES is used.
    size_t index = (type & MB_DEFMASK) >> 8;
    return buttons[index < count ? index : 0];
  }
};

// Types outside these six, such as MB_CANCELTRYCONTINUE, give no set, and MessageBoxA then fails
// before any window is made.
std::optional<ButtonSet> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK: return ButtonSet{{IDOK}, 1};
    case MB_OKCANCEL: return ButtonSet{{IDOK, IDCANCEL}, 2};
    case MB_ABORTRETRYIGNORE: return ButtonSet{{IDABORT, IDRETRY, IDIGNORE}, 3};
    case MB_YESNOCANCEL: return ButtonSet{{IDYES, IDNO, IDCANCEL}, 3};
    case MB_YESNO: return ButtonSet{{IDYES, IDNO}, 2};
    case MB_RETRYCANCEL: return ButtonSet{{IDRETRY, IDCANCEL}, 2};
    default: return std::nullopt;
  }
}

const char* ButtonName(int button) {
  switch (button) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "?";
  }
}

// The text on one line: line breaks and tabs written as escapes.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// A typical line: message box "Save": Keep changes? -> Yes (default button)
void LogToStandardError(const MessageBoxQuery& box, int result, const char* why) {
  std::string line = "message box \"" + OneLine(box.caption) + "\": " + OneLine(box.text) + " -> " +
                     ButtonName(result) + " (" + why + ")\n";
  std::fputs(line.c_str(), stderr);
}

// LayOut and MakeBox both ask here, so space is reserved exactly when an icon control is made.
LPCSTR IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// What the box's procedure needs.
struct BoxInfo {
  UINT type;
  ButtonSet buttons;
};

INT_PTR CALLBACK MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored it; commands that arrive before then are refused below.
  auto* info = reinterpret_cast<BoxInfo*>(GetWindowLongPtrA(box, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      // The pointer leads to a local of MessageBoxA, so it is valid only while that call runs.
      SetWindowLongPtrA(box, DWLP_USER, lParam);
      return TRUE;
    case WM_COMMAND: {
      // BN_CLICKED is 0, so commands with an empty high word, such as the cancel sent for escape,
      // pass as well.
      if (!info || HIWORD(wParam) != BN_CLICKED) return FALSE;
      int id = LOWORD(wParam);
      // Escape arrives as IDCANCEL: it ends an MB_OKCANCEL box as its Cancel button, and leaves an
      // MB_YESNO box open, since neither branch takes it.
      if (info->buttons.Has(id)) {
        EndDialog(box, id);
      } else if (id == IDCANCEL && (info->type & MB_TYPEMASK) == MB_OK) {
        EndDialog(box, IDOK);  // escape closes a box that has only OK
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// The box's layout in pixels: the icon, the text and a row of buttons.
struct Layout {
  RECT icon{};
  RECT text{};
  std::vector<RECT> buttons;
  SIZE client{};
};

// For a text measured as 20 by 13 with one button and no icon: the text is at 11, 11; the row is
// 75 wide, so the box is 75 + 22 = 97; the row starts at 11 + 13 + 11 + 4 = 39 and the client
// height is 39 + 23 + 11 = 73.
Layout LayOut(const std::string& text, UINT type, size_t buttonCount) {
  constexpr int kMargin = 11, kButtonWidth = 75, kButtonHeight = 23, kGap = 6, kIcon = 32, kMaxText = 460;
  Layout layout;
  HDC screen = GetDC(nullptr);
  // Measured in the font that Control gives the text, or the wrapping would differ; the old font
  // goes back before the context is released.
  HGDIOBJ old = SelectObject(screen, user::MessageFont());
  RECT measured{0, 0, kMaxText, 0};
  // DT_CALCRECT draws nothing but sets right and bottom to the size needed, wrapping at 460. A
  // single space stands in for an empty text so that it still gets the height of a line.
  DrawTextA(screen, text.empty() ? " " : text.c_str(), -1, &measured,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  int textLeft = kMargin;
  int top = kMargin;
  int contentHeight = measured.bottom;
  if (IconOf(type)) {
    layout.icon = {kMargin, kMargin, kMargin + kIcon, kMargin + kIcon};
    textLeft += kIcon + 10;
    contentHeight = std::max(contentHeight, kIcon);
    // A text shorter than the icon is centred beside it: with height 13, top becomes 11 + 9 = 20.
    if (measured.bottom < kIcon) top += (kIcon - measured.bottom) / 2;
  }
  layout.text = {textLeft, top, textLeft + measured.right, top + measured.bottom};
  // Three buttons take 3 * 75 + 2 * 6 = 237. The count must be at least 1, as it is unsigned and 0
  // - 1 would wrap; ButtonsOf gives no empty set.
  int rowWidth = static_cast<int>(buttonCount) * kButtonWidth + static_cast<int>(buttonCount - 1) * kGap;
  int width = std::max<int>(layout.text.right + kMargin, rowWidth + 2 * kMargin);
  int rowTop = kMargin + contentHeight + kMargin + 4;
  int x = (width - rowWidth) / 2;
  for (size_t i = 0; i < buttonCount; ++i) {
    layout.buttons.push_back({x, rowTop, x + kButtonWidth, rowTop + kButtonHeight});
    x += kButtonWidth + kGap;
  }
  layout.client = {width, rowTop + kButtonHeight + kMargin};
  return layout;
}

HWND Control(HWND box, const char* cls, const char* text, DWORD style, const RECT& r, int id) {
  HWND control = CreateWindowExA(WS_EX_NOPARENTNOTIFY, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, box,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(user::MessageFont()), FALSE);
  return control;
}

HWND MakeBox(HWND owner, const MessageBoxQuery& query, const ButtonSet& buttons, BoxInfo* info) {
  Layout layout = LayOut(query.text, query.type, buttons.count);
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD exStyle = WS_EX_DLGMODALFRAME | ((query.type & MB_SYSTEMMODAL) ? WS_EX_TOPMOST : 0);
  RECT frame{0, 0, layout.client.cx, layout.client.cy};
  // Grows the client size by frame and caption; left and top turn negative, so the size is taken
  // as differences.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  SIZE size{frame.right - frame.left, frame.bottom - frame.top};
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // The box is centred on the owner, or on the screen without one: 300 wide on 1920 starts at 810.
  if (owner) GetWindowRect(owner, &area);
  int x = area.left + (area.right - area.left - size.cx) / 2;
  int y = area.top + (area.bottom - area.top - size.cy) / 2;
  auto state = std::make_unique<user::DialogState>();
  state->initialProc = MessageBoxProc;
  state->font = user::MessageFont();
  state->modal = true;
  // Must stand directly before the creation it is meant for; the state's ownership passes here.
  user::AttachDialogToNextWindow(std::move(state));
  HWND box = CreateWindowExA(exStyle, WC_DIALOG, query.caption.c_str(), style, x, y, size.cx, size.cy, owner,
                             nullptr, nullptr, nullptr);
  if (!box) return nullptr;
  if (LPCSTR icon = IconOf(query.type)) {
    HWND picture = Control(box, WC_STATICA, "", SS_ICON, layout.icon, 20);
    SendMessageA(picture, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
  }
  DWORD alignment = (query.type & MB_RIGHT) ? SS_RIGHT : SS_LEFT;
  Control(box, WC_STATICA, query.text.c_str(), alignment | SS_NOPREFIX, layout.text, 0xFFFF);
  int defaultButton = buttons.Default(query.type);
  for (size_t i = 0; i < buttons.count; ++i) {
    int id = buttons.buttons[i];
    DWORD buttonStyle = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (id == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    Control(box, WC_BUTTONA, ButtonName(id), buttonStyle, layout.buttons[i], id);
  }
  SendMessageA(box, DM_SETDEFID, static_cast<WPARAM>(defaultButton), 0);
  // Sent by hand once the controls exist; it hands the info to MessageBoxProc, which ignores
  // clicks until then.
  SendMessageA(box, WM_INITDIALOG, reinterpret_cast<WPARAM>(GetDlgItem(box, defaultButton)),
               reinterpret_cast<LPARAM>(info));
  SetFocus(GetDlgItem(box, defaultButton));
  return box;
}

// The top-level windows of the thread that a task-modal box without an owner
// disables while it shows.
std::vector<HWND> EnabledTopLevelWindows() {
  std::vector<HWND> windows;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM list) {
        // Windows that are already disabled are left out, so MessageBoxA does not enable them
        // afterwards.
        if (IsWindowEnabled(window) && IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace

// The recorders alive now; one lock guards the list and what they record.
class MessageBoxRecorders {
 public:
  static MessageBoxRecorders& Instance() {
    static auto* instance = new MessageBoxRecorders;  // never destroyed: boxes may show while the process ends
    return *instance;
  }

  void Add(MessageBoxRecorder* recorder) {
    std::lock_guard lock(mutex_);
    recorders_.push_back(recorder);
  }
  void Remove(MessageBoxRecorder* recorder) {
    std::lock_guard lock(mutex_);
    // Recording holds the same lock throughout, so once this returns nothing more is recorded into
    // the recorder.
    std::erase(recorders_, recorder);
  }
  void RecordBox(const MessageBoxRecord& record) {
    std::lock_guard lock(mutex_);
    for (MessageBoxRecorder* recorder : recorders_) recorder->boxes_.push_back(record);
  }
  void RecordBeep(UINT type) {
    std::lock_guard lock(mutex_);
    for (MessageBoxRecorder* recorder : recorders_) recorder->beeps_.push_back(type);
  }
  // Returns a copy made under the lock, so the caller can read it while other threads go on
  // recording.
  std::vector<MessageBoxRecord> BoxesOf(const MessageBoxRecorder& recorder) {
    std::lock_guard lock(mutex_);
    return recorder.boxes_;
  }
  std::vector<UINT> BeepsOf(const MessageBoxRecorder& recorder) {
    std::lock_guard lock(mutex_);
    return recorder.beeps_;
  }

 private:
  std::mutex mutex_;
  std::vector<MessageBoxRecorder*> recorders_;
};

MessageBoxRecorder::MessageBoxRecorder() { MessageBoxRecorders::Instance().Add(this); }
MessageBoxRecorder::~MessageBoxRecorder() { MessageBoxRecorders::Instance().Remove(this); }
std::vector<MessageBoxRecord> MessageBoxRecorder::Boxes() const { return MessageBoxRecorders::Instance().BoxesOf(*this); }
std::vector<UINT> MessageBoxRecorder::Beeps() const { return MessageBoxRecorders::Instance().BeepsOf(*this); }

namespace {

std::mutex g_observerLock;
MessageBoxObserver g_observer;

void TellObserver(const MessageBoxQuery& query) {
  MessageBoxObserver observer;
  {
    std::lock_guard<std::mutex> lock(g_observerLock);
    observer = g_observer;
  }
  // Called on a copy after the lock is released, so an observer may itself call
  // SetMessageBoxObserver; the mutex is not recursive.
  if (observer) observer(query);
}

}  // namespace

MessageBoxObserver SetMessageBoxObserver(MessageBoxObserver observer) {
  std::lock_guard<std::mutex> lock(g_observerLock);
  MessageBoxObserver previous = std::move(g_observer);
  g_observer = std::move(observer);
  return previous;
}

}  // namespace korvane

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  using namespace korvane;
  std::optional<ButtonSet> buttons = ButtonsOf(uType);
  if (!buttons) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  MessageBoxQuery query{lpText != nullptr ? lpText : "", lpCaption != nullptr ? lpCaption : "Error", uType};
  HWND owner = hWnd ? GetAncestor(hWnd, GA_ROOT) : nullptr;
  std::vector<HWND> disabled;
  if (!owner && (uType & MB_TASKMODAL)) {
    // Listed before the box is made, so that the box itself is not disabled.
    disabled = EnabledTopLevelWindows();
    for (HWND window : disabled) EnableWindow(window, FALSE);
  }
  BoxInfo info{uType, *buttons};
  HWND box = MakeBox(owner, query, *buttons, &info);
  query.window = box;
  // Stands if the box cannot be made or ends with something that is not one of its buttons.
  int result = buttons->Default(uType);
  if (box) {
    TellObserver(query);
    auto answer = [&](int round) {
      // Answers in round 0 only, so the responder is not asked again while the box runs.
      if (round > 0) return false;
      std::optional<int> chosen;
      if (ModalResponder* responder = CurrentModalResponder()) chosen = responder->AnswerMessageBox(query);
      if (!chosen && !IsHeadless()) return false;  // on a screen the person answers
      int button = buttons->Default(uType);
      // An answer that is no button of the box falls back to the default, on a screen too.
      if (chosen && buttons->Has(*chosen)) {
        button = *chosen;
      } else {
        LogToStandardError(query, button,
                           chosen ? "default button; the responder's answer is not a button of the box" : "default button");
      }
      SendMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
      return true;
    };
    INT_PTR ended = user::RunModalDialog(box, owner, answer);
    if (buttons->Has(static_cast<int>(ended))) result = static_cast<int>(ended);
  }
  for (HWND window : disabled) EnableWindow(window, TRUE);
  // Reached also when no box could be made; the record then holds the default button.
  MessageBoxRecorders::Instance().RecordBox({query.text, query.caption, uType, result});
  return result;
}

BOOL MessageBeep(UINT uType) {
  korvane::MessageBoxRecorders::Instance().RecordBeep(uType);
  return TRUE;
}
