/*
 * Carries notices from a control to its parent, finds the brush a control paints with, measures
 * fonts, and handles the text copying, rounding and comparing that controls share. Notices look up
 * the target and the id under the window system's lock and are sent after it is released. Font
 * measurements pass through a cache kept per thread, keyed by the font's description. A control's
 * procedure offers its messages to the font handler and goes on itself when that answers false.
 */
#include "platform/user/controls/control_support.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/font_metrics_cache.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/window.h"

namespace korvane::user {

namespace {

// The window a control's notice goes to (`target`, else its parent as
// GetParent answers) and the control's id, read under one hold of the
// window system's lock: a control sends several notices per keystroke.
HWND NoticeTarget(HWND control, HWND target, UINT_PTR* id) {
  // Held only until this function returns: the send that follows runs the parent's procedure,
  // which may do anything, and must not run under the lock.
  UserGuard guard(UserLock());
  const Window* window = LookupWindow(control);
  if (!window) {
    *id = 0;
    return target;
  }
  *id = window->id;
  return target ? target : ParentHandleOf(*window);
}

}  // namespace

void NotifyParent(HWND control, WORD code, HWND target) {
  UINT_PTR id = 0;
  HWND parent = NoticeTarget(control, target, &id);
  if (!parent) return;
  // The id fills the low word and the code the high word: id 1001 with code 1 gives 0x000103E9.
  // Ids are cut to 16 bits.
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(control));
}

LRESULT SendNotify(HWND control, NMHDR* header, UINT code, HWND target) {
  UINT_PTR id = 0;
  HWND parent = NoticeTarget(control, target, &id);
  // The header is filled in even when there is no parent to send it to.
  header->hwndFrom = control;
  header->idFrom = id;
  header->code = code;
  if (!parent) return 0;
  return SendMessageA(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

HBRUSH ControlBrush(HWND control, HDC hdc, UINT ctlColorMessage) {
  HWND parent = GetParent(control);
  LRESULT brush = 0;
  if (parent) {
    brush = SendMessageA(parent, ctlColorMessage, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control));
  }
  // No parent, or a parent that answers 0, leaves the choice to the default handling.
  if (!brush) {
    brush = DefWindowProcA(control, ctlColorMessage, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control));
  }
  return ResolveBrush(reinterpret_cast<HBRUSH>(brush));
}

void RegisterControlClass(LPCSTR name, WNDPROC procedure, UINT style, LPCSTR cursor) {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  description.style = style | CS_GLOBALCLASS;
  description.lpfnWndProc = procedure;
  description.hCursor = LoadCursorA(nullptr, cursor);
  description.lpszClassName = name;
  RegisterSystemClass(description);
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

bool IsEnabledControl(HWND hwnd) { return IsWindowEnabled(hwnd) != FALSE; }

namespace {

TEXTMETRICA MeasureOnScreen(HFONT font) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  // The old font goes back before the context is released, so `font` is not left selected in it.
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return metrics;
}

// Each thread keeps its own measurements (windows and their fonts are used
// by the thread that made them).
TEXTMETRICA ScreenMetrics(HFONT font) {
  HFONT used = ControlFont(font);
  LOGFONTA description{};
  // A font that can't be fully described has no key for the cache, so it is measured afresh each
  // time.
  if (GetObjectA(used, sizeof description, &description) != static_cast<int>(sizeof description))
    return MeasureOnScreen(used);
  thread_local FontMetricsCache measured;
  return measured.Get(description, [used] { return MeasureOnScreen(used); });
}

}  // namespace

// At least 1, even when the metrics stay zero because measuring failed.
int LineHeight(HFONT font) { return std::max<int>(ScreenMetrics(font).tmHeight, 1); }

int AverageCharWidth(HFONT font) { return std::max<int>(ScreenMetrics(font).tmAveCharWidth, 1); }

bool HandleFontMessage(HWND hwnd, ControlState& state, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT* result) {
  if (message == WM_GETFONT) {
    *result = reinterpret_cast<LRESULT>(state.font);
    return true;
  }
  if (message != WM_SETFONT) return false;
  // Only the handle is kept; the font is neither copied nor deleted here.
  state.font = reinterpret_cast<HFONT>(wParam);
  if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
  *result = 0;
  return true;
}

LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
  // A size of 0 leaves no room even for the terminator, so nothing is written.
  if (!buffer || size == 0) return 0;
  // One byte is kept for the terminator, and a cut inside a UTF-8 character moves back to its
  // start. A three-byte text of "a" and a two-byte letter, with a size of 3, starts at a count of
  // 2, finds a continuation byte there and copies just "a".
  size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
  while (count > 0 && count < text.size() && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
  std::memcpy(reinterpret_cast<char*>(buffer), text.data(), count);
  reinterpret_cast<char*>(buffer)[count] = '\0';
  return static_cast<LRESULT>(count);
}

int ScaleRounded(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(value) * numerator;
  // Rounding works on magnitudes and the sign is put back last: -7 * 1 / 2 gives (7 + 1) / 2 = 4,
  // so -4. The product is 64 bits wide, so two large ints don't overflow it.
  long long half = std::abs(static_cast<long long>(denominator)) / 2;
  bool negative = (product < 0) != (denominator < 0);
  long long magnitude = (std::llabs(product) + half) / std::abs(static_cast<long long>(denominator));
  return static_cast<int>(negative ? -magnitude : magnitude);
}

namespace {

// The process locale is always "C": only ASCII letters fold.
int Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

int CompareNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned bytes, so bytes above 127 sort after ASCII.
    int d = Fold(static_cast<unsigned char>(a[i])) - Fold(static_cast<unsigned char>(b[i]));
    if (d != 0) return d;
  }
  // When one text starts the other, the shorter comes first: "Ab" is before "abc".
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  // An empty prefix matches every text.
  return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace korvane::user
