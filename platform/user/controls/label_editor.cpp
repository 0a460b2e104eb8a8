#include "platform/user/controls/label_editor.h"

#include <vector>

#include "platform/user/controls/control_support.h"
#include "platform/user/user.h"

namespace korvane::user {

namespace {
constexpr char kEditorProperty[] = "KorvaneLabelEditor";
}

HWND LabelEditor::Begin(HWND owner, RECT label, const std::string& text, HFONT font, Finished finished) {
  End(true);
  HWND edit = CreateWindowExA(0, "Edit", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                              label.left - 2, label.top - 1, std::max<int>(label.right - label.left + 16, 40),
                              label.bottom - label.top + 2, owner, nullptr, nullptr, nullptr);
  if (!edit) return nullptr;
  edit_ = edit;
  finished_ = std::move(finished);
  SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetPropA(edit, kEditorProperty, this);
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditor::EditProc)));
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
  return edit;
}

void LabelEditor::End(bool keep) {
  if (!edit_ || ending_) return;
  ending_ = true;
  HWND edit = edit_;
  std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1);
  GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
  Finished finished = std::move(finished_);
  HWND owner = GetParent(edit);
  edit_ = nullptr;
  RemovePropA(edit, kEditorProperty);
  SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  DestroyWindow(edit);
  if (GetFocus() == nullptr && owner) SetFocus(owner);
  ending_ = false;
  if (finished) finished(keep ? text.data() : nullptr);
}

LRESULT CALLBACK LabelEditor::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* editor = static_cast<LabelEditor*>(GetPropA(hwnd, kEditorProperty));
  if (!editor) return DefWindowProcA(hwnd, message, wParam, lParam);
  WNDPROC original = editor->original_;
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        editor->End(wParam == VK_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == 0x1B) return 0;
      break;
    case WM_KILLFOCUS: {
      LRESULT result = CallWindowProcA(original, hwnd, message, wParam, lParam);
      editor->End(true);
      return result;
    }
    default: break;
  }
  return CallWindowProcA(original, hwnd, message, wParam, lParam);
}

}  // namespace korvane::user
