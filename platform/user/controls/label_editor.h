// The in-place editor of an item's label in a list or tree view: an edit
// control over the label that ends with Enter (keep), Escape (cancel) or
// losing the focus (keep), then tells its owner.
#pragma once

#include <functional>
#include <string>

#include "platform/user/user.h"

namespace korvane::user {

class LabelEditor {
 public:
  // Called once when editing ends: the text, or nullptr when cancelled.
  using Finished = std::function<void(const char* text)>;

  // Opens an edit control on `owner` over `label` holding `text`; the edit's
  // window (null when it could not be made).
  HWND Begin(HWND owner, RECT label, const std::string& text, HFONT font, Finished finished);
  // Ends an open edit, keeping its text or cancelling.
  void End(bool keep);
  HWND Edit() const { return edit_; }
  bool Active() const { return edit_ != nullptr; }

 private:
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND edit_ = nullptr;
  WNDPROC original_ = nullptr;
  Finished finished_;
  bool ending_ = false;
};

}  // namespace korvane::user
