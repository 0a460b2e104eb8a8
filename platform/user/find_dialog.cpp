// FindTextA: the modeless find dialog, which tells its owner what to look
// for through the registered message FINDMSGSTRING.
#include "platform/user/find_dialog.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/common_dialog_layouts.h"
#include "platform/user/common_dialog_session.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_queue.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace korvane::user {
namespace {

// Both masks are cleared from the caller's flags before each message, so a choice since unticked
// or an earlier request does not linger in the next one.
constexpr DWORD kChoiceFlags = FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE;
constexpr DWORD kRequestFlags = FR_FINDNEXT | FR_DIALOGTERM;

// UTF-8 text cut to at most `room` bytes without splitting a character.
std::string CutToFit(std::string text, size_t room) {
  if (text.size() <= room) return text;
  // text[end] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut would
  // fall inside a character, so the end moves back to that character's first byte. With room 2,
  // the bytes 61 C3 A9 are cut to 61 alone.
  size_t end = room;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

class FindDialogSession : public CommonDialogSession {
 public:
  explicit FindDialogSession(FINDREPLACEA& fr)
      : CommonDialogSession((fr.Flags & FR_ENABLEHOOK) ? fr.lpfnHook : nullptr, reinterpret_cast<LPARAM>(&fr)),
        fr_(fr) {}

 private:
  void Fill(HWND dialog) override {
    // One byte of the buffer is kept for the terminator. FindTextA has refused a length of zero,
    // so the subtraction cannot wrap.
    const size_t room = static_cast<size_t>(fr_.wFindWhatLen) - 1;
    SendDlgItemMessageA(dialog, IDC_FIND_WHAT, EM_LIMITTEXT, room, 0);
    SetDlgItemTextA(dialog, IDC_FIND_WHAT, CutToFit(fr_.lpstrFindWhat, room).c_str());
    CheckDlgButton(dialog, IDC_FIND_WHOLE_WORD, (fr_.Flags & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_FIND_MATCH_CASE, (fr_.Flags & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(dialog, IDC_FIND_UP, IDC_FIND_DOWN, (fr_.Flags & FR_DOWN) ? IDC_FIND_DOWN : IDC_FIND_UP);
    Hide(dialog, FR_HIDEWHOLEWORD, {IDC_FIND_WHOLE_WORD});
    Hide(dialog, FR_HIDEMATCHCASE, {IDC_FIND_MATCH_CASE});
    Hide(dialog, FR_HIDEUPDOWN, {IDC_FIND_DIRECTION, IDC_FIND_UP, IDC_FIND_DOWN});
    EnableFindNext(dialog);
  }

  // A hidden control still exists and keeps its check state, so Tell goes on reporting a choice
  // that the caller set and hid. Controls that a caller's template leaves out are skipped.
  void Hide(HWND dialog, DWORD flag, std::initializer_list<int> ids) {
    if (!(fr_.Flags & flag)) return;
    for (int id : ids)
      if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, SW_HIDE);
  }

  // Find Next asks for something only while there is a text to find.
  static void EnableFindNext(HWND dialog) {
    if (HWND button = GetDlgItem(dialog, IDOK))
      EnableWindow(button, GetWindowTextLengthA(GetDlgItem(dialog, IDC_FIND_WHAT)) > 0);
  }

  static bool Checked(HWND dialog, int id) {
    return GetDlgItem(dialog, id) != nullptr && IsDlgButtonChecked(dialog, id) == BST_CHECKED;
  }

  // The owner hears the request with the choices as they stand.
  void Tell(HWND dialog, DWORD request) {
    DWORD choices = 0;
    if (Checked(dialog, IDC_FIND_WHOLE_WORD)) choices |= FR_WHOLEWORD;
    if (Checked(dialog, IDC_FIND_MATCH_CASE)) choices |= FR_MATCHCASE;
    // Without the direction buttons the search goes down.
    if (GetDlgItem(dialog, IDC_FIND_UP) == nullptr || !Checked(dialog, IDC_FIND_UP)) choices |= FR_DOWN;
    // Bits outside the two masks, such as the hook and hide flags, pass through unchanged. Flags
    // of 0x10001 with match case ticked and Up chosen become 0x1000C for a Find Next.
    fr_.Flags = (fr_.Flags & ~(kChoiceFlags | kRequestFlags)) | choices | request;
    static const UINT message = RegisterWindowMessageA(FINDMSGSTRINGA);
    // SendMessageA returns after the owner has handled the message, so the structure stays as it
    // is while the owner reads it.
    SendMessageA(fr_.hwndOwner, message, 0, reinterpret_cast<LPARAM>(&fr_));
  }

  bool Command(HWND dialog, int id, int code) override {
    switch (id) {
      case IDOK: {
        HWND edit = GetDlgItem(dialog, IDC_FIND_WHAT);
        std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1);
        GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
        // An empty text sends nothing and leaves the caller's buffer as it was, but the command
        // still counts as handled.
        if (text[0] == '\0') return true;
        // The text is cut again here, so the copy does not rely on the edit's limit: a buffer of 8
        // bytes gets at most 7 and the terminator. It must be filled before Tell, because the
        // owner reads it during the message.
        const std::string fitted = CutToFit(text.data(), static_cast<size_t>(fr_.wFindWhatLen) - 1);
        std::memcpy(fr_.lpstrFindWhat, fitted.c_str(), fitted.size() + 1);
        Tell(dialog, FR_FINDNEXT);
        return true;
      }
      case IDCANCEL:
        // The owner hears of the end before the window goes.
        Tell(dialog, FR_DIALOGTERM);
        DestroyWindow(dialog);
        return true;
      case IDC_FIND_WHAT:
        if (code == EN_CHANGE) EnableFindNext(dialog);
        return true;
      default: return false;
    }
  }

  // A reference to the caller's own structure, not a copy: the results are written back through
  // it.
  FINDREPLACEA& fr_;
};

}  // namespace
}  // namespace korvane::user

HWND FindTextA(LPFINDREPLACEA lpfr) {
  using namespace korvane::user;
  SetCommonDialogError(0);
  if (!lpfr || lpfr->lStructSize != sizeof(FINDREPLACEA)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return nullptr;
  }
  // Fill and Command both subtract one from the length and use the buffer without checking again.
  if (!lpfr->lpstrFindWhat || lpfr->wFindWhatLen == 0) {
    SetCommonDialogError(FRERR_BUFFERLENGTHZERO);
    return nullptr;
  }
  if ((lpfr->Flags & FR_ENABLEHOOK) && !lpfr->lpfnHook) {
    SetCommonDialogError(CDERR_NOHOOK);
    return nullptr;
  }
  if (!lpfr->hwndOwner || !IsWindow(lpfr->hwndOwner)) {
    SetCommonDialogError(CDERR_DIALOGFAILURE);
    return nullptr;
  }
  std::optional<CommonDialogLayout> layout = ChooseCommonDialogLayout(
      (lpfr->Flags & FR_ENABLETEMPLATE) != 0, lpfr->hInstance, lpfr->lpTemplateName, FindDialogLayout());
  if (!layout) return nullptr;
  return CommonDialogSession::Open(std::make_unique<FindDialogSession>(*lpfr), *layout, lpfr->hwndOwner);
}
