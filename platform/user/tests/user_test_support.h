// Helpers of the window system's tests: a window class that records the
// messages its windows receive, a fixture with a manual clock that cleans up
// the windows a test made, and places for pictures.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/user.h"

namespace korvane::user::test {

struct LoggedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A handler for a test window: answers a message (or nothing, for the default
// handling).
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A window of the recording class ("KorvaneTestWindow": CS_DBLCLKS, the
  // arrow cursor, a white background).
  HWND Make(DWORD style, RECT rect, HWND parent = nullptr, DWORD exStyle = 0, const char* text = "",
            int id = 0);
  // The handler of a window, or of the next window made (before its first
  // message).
  void Handle(HWND window, Handler handler);
  void HandleNext(Handler handler);

  // The messages logged so far, in order (all windows, or one window, or
  // only the messages of a set).
  std::vector<LoggedMessage> Logged() const;
  std::vector<UINT> MessagesOf(HWND window) const;
  std::vector<UINT> MessagesOf(HWND window, const std::vector<UINT>& only) const;
  void ClearLog();

  // Handles what is ready; returns the count dispatched.
  int Pump() { return DispatchPendingMessages(); }

  std::shared_ptr<ManualClock> clock;
};

// A picture file in the build folder (KORVANE_BINARY_DIR/user-pictures).
std::string PicturePath(const std::string& name);

// The colour of a pixel of a window's picture as PrintWindow composes it.
COLORREF PixelOfWindow(HWND window, int x, int y);

// Dialog templates in memory, as resources hold them.
class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, const char* title, short cx, short cy, bool extended = false);
  TemplateBuilder& Font(WORD points, const char* face);
  TemplateBuilder& Item(WORD classOrdinal, const char* text, DWORD style, int id, short x, short y, short cx,
                        short cy);
  // The bytes, with the item count filled in.
  std::vector<BYTE> Bytes() const;
  const DLGTEMPLATE* Get() {
    bytes_ = Bytes();
    return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data());
  }

 private:
  void Word(WORD w);
  void Dword(DWORD d);
  void Text(const char* text);
  void Align();

  bool extended_;
  std::vector<BYTE> header_;
  std::vector<BYTE> items_;
  std::vector<BYTE> bytes_;
  std::vector<BYTE>* out_;
  WORD count_ = 0;
};

// A pointer as a message parameter.
inline LPARAM Addr(const void* p) { return reinterpret_cast<LPARAM>(p); }

}  // namespace korvane::user::test
