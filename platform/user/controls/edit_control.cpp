// The edit control: typing, a selection made with the keys or the mouse, a
// caret, scrolling to the caret, a length limit, read-only and password
// edits, one level of undo, and cut, copy and paste through the clipboard.
// A multi-line edit breaks its text into lines at "\r\n" (or "\n") and,
// without ES_AUTOHSCROLL, wraps words at its width. Positions count bytes of
// the UTF-8 text and always fall between characters.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

// The limit in force until EM_LIMITTEXT sets another, and again when that message passes 0. It
// counts bytes, so "é" uses up two of it.
constexpr size_t kDefaultLimit = 0x7FFFFFFE;
constexpr int kEditMargin = 2;

// One edit's whole state, shared by the functions below, which EditProc calls with it. Text
// changes made by the user go through ReplaceSelection or Undo, and caret moves through MoveCaret;
// each ends in Redraw, which scrolls to the caret and invalidates the window. Line breaks and
// pixel positions are not kept here but worked out again from the text, font, style and window
// size when needed, so there is no layout to refresh after a change.
class EditState : public ControlState {
 public:
  std::string text;
  // May lie after the caret, as when a selection is made leftwards. Code that needs the two ends
  // in order uses SelectionStart and SelectionEnd; equal values mean that nothing is selected.
  size_t anchor = 0;  // where the selection began
  size_t caret = 0;   // where it ends; the caret stands here
  int scroll = 0;     // pixels of text left of the visible part
  int firstLine = 0;  // the top line shown (multi-line)
  size_t limit = kDefaultLimit;
  // 0 shows the text itself. Any other value replaces each character when drawn and measured, and
  // also keeps Copy and Cut from working.
  char passwordChar = 0;
  bool modified = false;
  // Follows WM_SETFOCUS and WM_KILLFOCUS. The system caret exists only between the two, so
  // ShowCaretPosition moves it only while this is set.
  bool focused = false;
  // True while a mouse press is extending the selection; without it WM_MOUSEMOVE changes nothing.
  bool tracking = false;
  std::string pendingBytes;  // the start of a UTF-8 character typed byte by byte
  // One level of undo: the text and selection before the last change. A run
  // of typing is one change; undoing twice puts the change back.
  bool canUndo = false;
  // True while the last change was typing or Backspace and nothing such as MoveCaret has ended the
  // run. While it holds, further typing leaves the undo copy alone, so one undo takes back the
  // whole run.
  bool typingRun = false;
  std::string undoText;
  size_t undoAnchor = 0, undoCaret = 0;

  size_t SelectionStart() const { return std::min(anchor, caret); }
  size_t SelectionEnd() const { return std::max(anchor, caret); }
};

// Steps over one whole character, and stays at the end once there. A length of 0, for bytes that
// form no whole character, still counts as one byte, so loops built on this keep advancing.
size_t NextPosition(const std::string& text, size_t at) {
  if (at >= text.size()) return text.size();
  size_t length = Utf8SequenceLength(text, at);
  return at + std::max<size_t>(length, 1);
}

// Steps back one byte, then on over UTF-8 continuation bytes (binary 10xxxxxx) to the lead byte.
// In "aé", three bytes long, position 3 goes to 2, a continuation byte, and ends at 1.
size_t PreviousPosition(const std::string& text, size_t at) {
  if (at == 0) return 0;
  size_t p = at - 1;
  while (p > 0 && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80) --p;
  return p;
}

// Letters and digits make words, and so does each byte of a multi-byte character, which keeps
// accented letters inside their word. The cast matters: isalnum is undefined for a negative char.
bool IsWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80); }

// For Ctrl+Left: first back over what separates words, then over the word itself. In "foo bar",
// position 7 goes to 4, and 4 goes to 0.
size_t WordStart(const std::string& text, size_t at) {
  while (at > 0 && !IsWordByte(text[at - 1])) at = PreviousPosition(text, at);
  while (at > 0 && IsWordByte(text[at - 1])) at = PreviousPosition(text, at);
  return at;
}

// For Ctrl+Right: past the rest of the word and the separators after it, so it stops where the
// next word begins. In "foo bar", position 0 goes to 4, not 3.
size_t WordEnd(const std::string& text, size_t at) {
  while (at < text.size() && IsWordByte(text[at])) at = NextPosition(text, at);
  while (at < text.size() && !IsWordByte(text[at])) at = NextPosition(text, at);
  return at;
}

// A position at a character boundary, within the text.
size_t Snap(const std::string& text, size_t at) {
  // Positions given in messages can be any number; those beyond the text become its end before a
  // byte is read.
  at = std::min(at, text.size());
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

// What is drawn: the text, or one password character for each character.
std::string Shown(const EditState& state, size_t upTo) {
  std::string part = state.text.substr(0, upTo);
  if (!state.passwordChar) return part;
  // Counts characters, not bytes, so "aé" gives two password characters though it holds three
  // bytes.
  size_t characters = 0;
  for (size_t i = 0; i < part.size(); i = NextPosition(part, i)) ++characters;
  return std::string(characters, state.passwordChar);
}

// Measures text in the control's font. It holds a device context with that font selected for as
// long as it lives, so it should be passed by reference: a copy would release the same context a
// second time.
class Metrics {
 public:
  Metrics(HWND hwnd, const EditState& state) : hwnd_(hwnd), dc_(GetDC(hwnd)) {
    old_ = SelectObject(dc_, ControlFont(state.font));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc_, &tm);
    lineHeight_ = tm.tmHeight;
  }
  ~Metrics() {
    // The old font goes back before the context is released, so that the control's font is not
    // left selected in it.
    SelectObject(dc_, old_);
    ReleaseDC(hwnd_, dc_);
  }
  int Width(const std::string& text) const {
    if (text.empty()) return 0;
    SIZE size{};
    GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  int lineHeight() const { return lineHeight_; }

 private:
  HWND hwnd_;
  HDC dc_;
  HGDIOBJ old_;
  int lineHeight_ = 0;
};

bool IsMultiLine(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }

// The area for text, in client coordinates. A multi-line edit uses the client height less one
// pixel at top and bottom; a single line is centred: with a client height of 20 and a line height
// of 16, it runs from 2 to 18. The max calls keep the rectangle from turning inside out in a tiny
// window.
RECT FormatRect(HWND hwnd, int lineHeight) {
  RECT client;
  GetClientRect(hwnd, &client);
  int right = std::max<int>(kEditMargin, client.right - kEditMargin);
  if (IsMultiLine(hwnd)) return {kEditMargin, 1, right, std::max<int>(1, client.bottom - 1)};
  int top = std::max<int>(0, (client.bottom - lineHeight) / 2);
  return {kEditMargin, top, right, top + lineHeight};
}

// A line of the text: its characters are [start, end); the next line starts
// at `next` (after the line break, if any).
struct Line {
  size_t start;
  size_t end;
  size_t next;
};

// Splits the text into lines, first at line breaks and then, when wrapping, by width. There is
// always at least one line, even for empty text, and callers index the result relying on that.
// "ab\r\ncd" gives {0,2,4} and {4,6,6}; text that ends in a line break gives a last, empty line. A
// single-line edit is one line whatever it contains.
std::vector<Line> LinesOf(HWND hwnd, const EditState& state, const Metrics& metrics) {
  const std::string& text = state.text;
  if (!IsMultiLine(hwnd)) return {{0, text.size(), text.size()}};
  bool wrap = !(StyleOf(hwnd) & ES_AUTOHSCROLL);
  RECT format = FormatRect(hwnd, metrics.lineHeight());
  int room = format.right - format.left;
  std::vector<Line> lines;
  size_t at = 0;
  while (true) {
    size_t breakAt = text.find('\n', at);
    size_t hardEnd = breakAt == std::string::npos ? text.size() : breakAt;
    // A '\r' before the break belongs to the break, not to the line's characters, so it is neither
    // drawn nor measured.
    size_t contentEnd = hardEnd > at && text[hardEnd - 1] == '\r' ? hardEnd - 1 : hardEnd;
    size_t lineStart = at;
    while (wrap && contentEnd > lineStart && metrics.Width(text.substr(lineStart, contentEnd - lineStart)) > room) {
      // The longest run of whole words that fits; a word longer than the
      // line is cut between characters.
      size_t fit = lineStart, lastSpace = std::string::npos;
      for (size_t p = lineStart; p < contentEnd; p = NextPosition(text, p)) {
        if (metrics.Width(text.substr(lineStart, NextPosition(text, p) - lineStart)) > room) break;
        fit = NextPosition(text, p);
        if (text[p] == ' ') lastSpace = p + 1;
      }
      // Cuts after the last space that fits, which leaves the space at the end of the upper line:
      // if five characters fit, "aaa bbb" is cut at 4. Without a space it cuts where the room
      // ends, but takes at least one character, or a very narrow window would keep this loop from
      // ending.
      size_t cut = lastSpace != std::string::npos && lastSpace > lineStart ? lastSpace : std::max(fit, NextPosition(text, lineStart));
      // A wrapped line has no break characters, so its end and the next line's start are the same
      // position.
      lines.push_back({lineStart, cut, cut});
      lineStart = cut;
    }
    if (breakAt == std::string::npos) {
      lines.push_back({lineStart, contentEnd, text.size()});
      return lines;
    }
    lines.push_back({lineStart, contentEnd, breakAt + 1});
    at = breakAt + 1;
  }
}

// The line that holds a position (a position at a wrapped line's end belongs
// to the next line).
size_t LineIndexOf(const std::vector<Line>& lines, size_t at) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (at < lines[i].next || i + 1 == lines.size()) return i;
  return lines.size() - 1;
}

// What is drawn of [from, to): the text, or one password character each.
std::string ShownPart(const EditState& state, size_t from, size_t to) {
  // Cuts the shown form of the text before `from` off the shown form up to `to`. Taking the length
  // from the shown prefix is what makes this right for passwords: in "aéb", bytes 1 to 4 give
  // "***" less "*", so two characters.
  return Shown(state, to).substr(Shown(state, from).size());
}

// The x of a position in client coordinates.
int XOf(HWND hwnd, const EditState& state, size_t at) {
  Metrics metrics(hwnd, state);
  std::vector<Line> lines = LinesOf(hwnd, state, metrics);
  const Line& line = lines[LineIndexOf(lines, at)];
  DWORD style = StyleOf(hwnd);
  RECT format = FormatRect(hwnd, metrics.lineHeight());
  int width = metrics.Width(ShownPart(state, line.start, line.end));
  // Scrolling moves the text left. Centred or right-aligned lines that fit the room ignore it, and
  // lines too wide for the room are laid out from the left like any other.
  int start = format.left - state.scroll;
  int room = format.right - format.left;
  if (width < room && (style & ES_CENTER)) start = format.left + (room - width) / 2;
  if (width < room && (style & ES_RIGHT)) start = format.right - width;
  // A position inside the line break is drawn at the end of the line's characters.
  return start + metrics.Width(ShownPart(state, line.start, std::min(at, line.end)));
}

// The top of a position's line in client coordinates.
int YOf(HWND hwnd, const EditState& state, size_t at) {
  Metrics metrics(hwnd, state);
  std::vector<Line> lines = LinesOf(hwnd, state, metrics);
  int index = static_cast<int>(LineIndexOf(lines, at));
  return FormatRect(hwnd, metrics.lineHeight()).top + (index - state.firstLine) * metrics.lineHeight();
}

// The character boundary nearest to a point in client coordinates. A point outside the text still
// gives a position, on the first or last line if need be, so the mouse may leave the window during
// a drag.
size_t PositionAt(HWND hwnd, const EditState& state, int x, int y) {
  Metrics metrics(hwnd, state);
  std::vector<Line> lines = LinesOf(hwnd, state, metrics);
  RECT format = FormatRect(hwnd, metrics.lineHeight());
  // A point above the text area means the line before the first one shown, which lets an upward
  // drag scroll by a line. It needs its own case because division rounds towards zero: 5 pixels
  // above would give -5 / 16 = 0, the top line.
  int row = y < format.top ? -1 : (y - format.top) / std::max(1, metrics.lineHeight());
  auto index = static_cast<size_t>(std::clamp(state.firstLine + row, 0, static_cast<int>(lines.size()) - 1));
  if (!IsMultiLine(hwnd)) index = 0;
  const Line& line = lines[index];
  size_t best = line.start;
  int bestDistance = INT32_MAX;
  // Tries each boundary of the line including its end, so a point far to the right gives the end
  // and not the last character's start.
  for (size_t at = line.start;; at = NextPosition(state.text, at)) {
    int distance = std::abs(XOf(hwnd, state, at) - x);
    // On equal distances the earlier position stays.
    if (distance < bestDistance) {
      best = at;
      bestDistance = distance;
    }
    if (at >= line.end) break;
  }
  return best;
}

// Scrolls so that the caret is in view, and puts the caret there.
void ShowCaretPosition(HWND hwnd, EditState& state) {
  Metrics metrics(hwnd, state);
  RECT format = FormatRect(hwnd, metrics.lineHeight());
  std::vector<Line> lines = LinesOf(hwnd, state, metrics);
  size_t caretLine = LineIndexOf(lines, state.caret);
  const Line& line = lines[caretLine];
  int room = format.right - format.left;
  int caretX = metrics.Width(ShownPart(state, line.start, std::min(state.caret, line.end)));
  // When the caret leaves on the right, the view jumps a quarter of the room further, so that the
  // next few characters need no scrolling. With a room of 100, scroll 0 and the caret at 120,
  // scroll becomes 120 - 100 + 1 + 25 = 46.
  if (caretX - state.scroll > room - 1) state.scroll = caretX - room + 1 + room / 4;
  // The same on the left: with scroll 60 and the caret at 40, scroll becomes 15.
  if (caretX - state.scroll < 0) state.scroll = std::max(0, caretX - room / 4);
  int widest = 0;
  for (const Line& each : lines) widest = std::max(widest, metrics.Width(ShownPart(state, each.start, each.end)));
  // Keeps the view from running past the widest line. The extra pixel leaves room for the caret
  // after the last character: with text 120 wide in a room of 100, scroll ends at 21 at most and
  // the caret then stands at 99.
  state.scroll = std::clamp(state.scroll, 0, std::max(0, widest - room + 1));
  if (IsMultiLine(hwnd)) {
    int visible = std::max(1, static_cast<int>(format.bottom - format.top) / std::max(1, metrics.lineHeight()));
    int index = static_cast<int>(caretLine);
    if (index < state.firstLine) state.firstLine = index;
    if (index >= state.firstLine + visible) state.firstLine = index - visible + 1;
    state.firstLine = std::clamp(state.firstLine, 0, std::max(0, static_cast<int>(lines.size()) - 1));
  }
  if (state.focused) SetCaretPos(XOf(hwnd, state, state.caret), YOf(hwnd, state, state.caret));
}

// Call after changing text or caret: the scroll position has to be settled before the window is
// painted from it.
void Redraw(HWND hwnd, EditState& state) {
  ShowCaretPosition(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Replaces the selection; false (nothing changed) when the limit forbids it.
// `typing` joins the change to a run of typing for undo.
bool ReplaceSelection(HWND hwnd, EditState& state, const std::string& with, bool checkLimit, bool typing = false) {
  size_t start = state.SelectionStart(), end = state.SelectionEnd();
  // The selection is about to go, so its bytes don't count. With a limit of 10 and 8 bytes of
  // which 3 are selected, 5 new bytes fit and 6 are refused. Deletions pass checkLimit as false
  // and so work even when the text is already over the limit.
  if (checkLimit && state.text.size() - (end - start) + with.size() > state.limit) {
    NotifyParent(hwnd, EN_MAXTEXT);
    return false;
  }
  // The copy is taken before the change, and only at the start of a run of typing. Replacing
  // nothing with nothing also takes none, or it would overwrite a useful undo.
  if (!(typing && state.typingRun) && (start != end || !with.empty())) {
    state.undoText = state.text;
    state.undoAnchor = state.anchor;
    state.undoCaret = state.caret;
    state.canUndo = true;
  }
  state.typingRun = typing;
  state.text.replace(start, end - start, with);
  // The new text ends up before the caret, unselected.
  state.anchor = state.caret = start + with.size();
  state.modified = true;
  // EN_UPDATE goes out before the window is invalidated and EN_CHANGE after it. The state is
  // already complete at both, so a parent that asks for the text gets the new one.
  NotifyParent(hwnd, EN_UPDATE);
  Redraw(hwnd, state);
  NotifyParent(hwnd, EN_CHANGE);
  return true;
}

// With `extend` the anchor stays, so the selection grows or shrinks; without it the selection is
// dropped. `to` has to be a character boundary within the text, as nothing here checks it. Any
// call ends the run of typing, so typing after a move can be undone apart from what came before.
void MoveCaret(HWND hwnd, EditState& state, size_t to, bool extend) {
  state.typingRun = false;
  state.caret = to;
  if (!extend) state.anchor = to;
  Redraw(hwnd, state);
}

// Applies the case styles to a typed ASCII character. Multi-byte characters do not come through
// here and keep their case.
std::string Transformed(DWORD style, char c) {
  if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::string(1, c);
}

// Handles one byte from WM_CHAR. Non-ASCII characters arrive a byte at a time and are gathered in
// pendingBytes, so the text never receives part of one from typing.
void TypeCharacter(HWND hwnd, EditState& state, unsigned char c) {
  DWORD style = StyleOf(hwnd);
  if (c == '\b') {
    state.pendingBytes.clear();
    if (style & ES_READONLY) return;
    // With nothing selected, the character before the caret becomes the selection and is then
    // deleted like any other. At the start of the text anchor and caret remain equal and nothing
    // happens.
    if (state.anchor == state.caret) state.anchor = PreviousPosition(state.text, state.caret);
    // Counts as typing, so correcting a slip stays within the same undo step.
    if (state.anchor != state.caret) ReplaceSelection(hwnd, state, "", false, true);
    return;
  }
  if (c == '\r' && (style & ES_MULTILINE)) {
    if (style & ES_READONLY) return;
    // Stored as two bytes, the form LinesOf treats as one break. It is not part of a typing run,
    // so a new line is an undo step of its own.
    ReplaceSelection(hwnd, state, "\r\n", true);
    return;
  }
  // Drops the other control characters. Ctrl+C, for one, also arrives as character 3 after KeyDown
  // has already done the copying. Return in a single-line edit ends here too.
  if (c < 0x20 || c == 0x7F) return;
  if (style & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  if (c >= 0x80) {
    state.pendingBytes.push_back(static_cast<char>(c));
    // 0 means that the bytes so far make no whole character. For "é" (C3 A9) the first byte gives
    // 0 and waits; the second completes it, and both go in together.
    size_t length = Utf8SequenceLength(state.pendingBytes, 0);
    if (length == 0) {
      // Not yet whole: wait for the rest, unless no character can begin so.
      if (state.pendingBytes.size() >= 4) state.pendingBytes.clear();
      return;
    }
    std::string character = state.pendingBytes.substr(0, length);
    state.pendingBytes.clear();
    // A digits-only edit takes no multi-byte character at all. The bytes have been cleared by now,
    // so the refused character can't mix with the next.
    if (style & ES_NUMBER) {
      MessageBeep(0);
      return;
    }
    ReplaceSelection(hwnd, state, character, true, true);
    return;
  }
  // An ASCII byte can't continue a multi-byte character, so an unfinished one is dropped.
  state.pendingBytes.clear();
  if ((style & ES_NUMBER) && !std::isdigit(c)) {
    MessageBeep(0);
    return;
  }
  if (!ReplaceSelection(hwnd, state, Transformed(style, static_cast<char>(c)), true, true)) MessageBeep(0);
}

void Copy(HWND hwnd, const EditState& state) {
  // OpenClipboard comes last so that the other refusals return without having opened it; from here
  // on CloseClipboard has to be reached.
  if (state.passwordChar || state.anchor == state.caret || !OpenClipboard(hwnd)) return;
  std::string selected = state.text.substr(state.SelectionStart(), state.SelectionEnd() - state.SelectionStart());
  // One byte more for the terminating zero that CF_TEXT needs.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, selected.size() + 1);
  if (memory != nullptr) {
    std::copy(selected.c_str(), selected.c_str() + selected.size() + 1, static_cast<char*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    // Only once the new copy is ready, so a failed allocation leaves the clipboard's contents
    // alone.
    EmptyClipboard();
    // On success the clipboard owns the memory, so it is not freed here.
    SetClipboardData(CF_TEXT, memory);
  }
  CloseClipboard();
}

void Paste(HWND hwnd, EditState& state) {
  if ((StyleOf(hwnd) & ES_READONLY) || !OpenClipboard(hwnd)) return;
  std::string text;
  if (HANDLE memory = GetClipboardData(CF_TEXT)) {
    // Copied while the clipboard is open, because the memory belongs to the clipboard and may go
    // once it is closed.
    text = static_cast<const char*>(GlobalLock(memory));
    GlobalUnlock(memory);
  }
  CloseClipboard();
  // A single-line edit takes the text up to its first line break.
  if (!IsMultiLine(hwnd)) text = text.substr(0, text.find_first_of("\r\n"));
  // With nothing to paste, the selection stays as it was instead of being deleted.
  if (!text.empty() && !ReplaceSelection(hwnd, state, text, true)) MessageBeep(0);
}

void Cut(HWND hwnd, EditState& state) {
  // Tested here as well as in Copy: otherwise ReplaceSelection would delete password text that was
  // never copied, or mark the text modified with nothing selected.
  if ((StyleOf(hwnd) & ES_READONLY) || state.passwordChar || state.anchor == state.caret) return;
  Copy(hwnd, state);
  ReplaceSelection(hwnd, state, "", false);
}

// Swaps the current text and selection with the saved ones, which is why a second undo restores
// the change: after "ab" became "abc", undo shows "ab" and keeps "abc" for the next call. canUndo
// therefore stays true.
bool Undo(HWND hwnd, EditState& state) {
  if (!state.canUndo || (StyleOf(hwnd) & ES_READONLY)) return false;
  std::swap(state.text, state.undoText);
  std::swap(state.anchor, state.undoAnchor);
  std::swap(state.caret, state.undoCaret);
  // The next typed character has to save a new copy, not join the run that was just undone.
  state.typingRun = false;
  state.modified = true;
  NotifyParent(hwnd, EN_UPDATE);
  Redraw(hwnd, state);
  NotifyParent(hwnd, EN_CHANGE);
  return true;
}

// The position on the line above or below with the caret's x.
size_t VerticalMove(HWND hwnd, const EditState& state, int lines) {
  Metrics metrics(hwnd, state);
  // Moves a line in pixels and lets PositionAt find the nearest character. The x comes from the
  // caret as it stands now, so after passing through a short line the caret keeps that line's
  // column.
  int y = YOf(hwnd, state, state.caret) + lines * metrics.lineHeight();
  return PositionAt(hwnd, state, XOf(hwnd, state, state.caret), y);
}

// Caret movement, deletion and the clipboard keys. Keys that produce text are left to
// TypeCharacter.
void KeyDown(HWND hwnd, EditState& state, WPARAM key) {
  bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  bool control = GetKeyState(VK_CONTROL) & 0x8000;
  const std::string& text = state.text;
  switch (key) {
    case VK_LEFT:
      // Without Shift, an arrow key first closes the selection to the edge on its side and moves
      // no further.
      if (!shift && state.anchor != state.caret) {
        MoveCaret(hwnd, state, state.SelectionStart(), false);
      } else {
        MoveCaret(hwnd, state, control ? WordStart(text, state.caret) : PreviousPosition(text, state.caret), shift);
      }
      break;
    case VK_RIGHT:
      if (!shift && state.anchor != state.caret) {
        MoveCaret(hwnd, state, state.SelectionEnd(), false);
      } else {
        MoveCaret(hwnd, state, control ? WordEnd(text, state.caret) : NextPosition(text, state.caret), shift);
      }
      break;
    case VK_HOME:
    case VK_END: {
      bool home = key == VK_HOME;
      // The ends of the whole text, used for a single-line edit and for Ctrl; a multi-line edit
      // otherwise takes the ends of the caret's line.
      size_t to = home ? 0 : text.size();
      if (IsMultiLine(hwnd) && !control) {
        Metrics metrics(hwnd, state);
        std::vector<Line> lines = LinesOf(hwnd, state, metrics);
        const Line& line = lines[LineIndexOf(lines, state.caret)];
        to = home ? line.start : line.end;
      }
      MoveCaret(hwnd, state, to, shift);
      break;
    }
    case VK_UP:
    case VK_DOWN:
      if (IsMultiLine(hwnd)) MoveCaret(hwnd, state, VerticalMove(hwnd, state, key == VK_UP ? -1 : 1), shift);
      break;
    case VK_INSERT:
      if (shift) Paste(hwnd, state);
      if (control) Copy(hwnd, state);
      break;
    case 'C':
      if (control) Copy(hwnd, state);
      break;
    case 'X':
      if (control) Cut(hwnd, state);
      break;
    case 'V':
      if (control) Paste(hwnd, state);
      break;
    case 'Z':
      if (control) Undo(hwnd, state);
      break;
    case 'A':
      // Ctrl+A selects the whole text, so that what is typed next replaces it.
      if (control) {
        state.anchor = 0;
        // Extending keeps the anchor at 0 while the caret goes to the end.
        MoveCaret(hwnd, state, text.size(), true);
      }
      break;
    case VK_DELETE:
      if (shift) {
        Cut(hwnd, state);
        return;
      }
      if (StyleOf(hwnd) & ES_READONLY) return;
      // Selects the character after the caret so that it can be deleted as a selection. At the end
      // of the text there is none and nothing changes. Unlike Backspace, each Delete is its own
      // undo step.
      if (state.anchor == state.caret) state.anchor = NextPosition(text, state.caret);
      if (state.anchor != state.caret) ReplaceSelection(hwnd, state, "", false);
      break;
    default: break;
  }
}

// Draws into a context given by WM_PAINT or WM_PRINTCLIENT. It puts the font back but leaves its
// clipping, colours and background mode changed, so a caller that keeps the context has to save it
// first.
void Paint(HWND hwnd, HDC hdc, EditState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  DWORD style = StyleOf(hwnd);
  bool enabled = IsEnabledControl(hwnd);
  // A disabled or read-only edit asks for its colours as a static control does.
  UINT colorMessage = (!enabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HGDIOBJ oldFont = SelectObject(hdc, ControlFont(state.font));
  HBRUSH background = ControlBrush(hwnd, hdc, colorMessage);
  if (background) FillRect(hdc, &client, background);
  // Set after ControlBrush, so that grey wins over a text colour chosen during that call.
  if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  TEXTMETRICA tm{};
  GetTextMetricsA(hdc, &tm);
  RECT format = FormatRect(hwnd, tm.tmHeight);
  IntersectClipRect(hdc, format.left, client.top, format.right, client.bottom);
  SetBkMode(hdc, TRANSPARENT);
  Metrics metrics(hwnd, state);
  std::vector<Line> lines = LinesOf(hwnd, state, metrics);
  // Kept because drawing a selection changes the colour; each line starts from this one again.
  COLORREF textColor = GetTextColor(hdc);
  // Without the focus the selection is hidden unless ES_NOHIDESEL is set, though it still exists.
  bool showSelection = state.anchor != state.caret && (state.focused || (style & ES_NOHIDESEL));
  size_t start = state.SelectionStart(), end = state.SelectionEnd();
  for (size_t i = static_cast<size_t>(std::max(0, state.firstLine)); i < lines.size(); ++i) {
    const Line& line = lines[i];
    int y = format.top + (static_cast<int>(i) - state.firstLine) * tm.tmHeight;
    if (y >= format.bottom) break;
    int x0 = XOf(hwnd, state, line.start);
    std::string shown = ShownPart(state, line.start, line.end);
    SetTextColor(hdc, textColor);
    TextOutA(hdc, x0, y, shown.c_str(), static_cast<int>(shown.size()));
    // The part of the selection on this line. For a line [4, 10) and a selection [7, 15) it is [7,
    // 10); an empty overlap is skipped below.
    size_t from = std::max(start, line.start), to = std::min(end, line.end);
    if (!showSelection || from >= to) continue;
    int left = XOf(hwnd, state, from), right = XOf(hwnd, state, to);
    RECT band{left, y, right, y + tm.tmHeight};
    // The line has already been drawn whole; the band covers the selected part, which is then
    // drawn again in the highlight colour.
    FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    std::string selected = ShownPart(state, from, to);
    TextOutA(hdc, left, y, selected.c_str(), static_cast<int>(selected.size()));
  }
  SelectObject(hdc, oldFont);
}

// Serves EM_SETSEL. A negative start only drops the selection and leaves the caret in place; a
// negative end means the end of the text, so 0 and -1 select everything. A start greater than the
// end is allowed and puts the caret at the front.
void SetSelection(HWND hwnd, EditState& state, WPARAM from, LPARAM to) {
  // Narrowed to int first, so that -1 reads as negative however wide the sender's value was.
  auto start = static_cast<long long>(static_cast<int>(from));
  auto end = static_cast<long long>(static_cast<int>(to));
  size_t length = state.text.size();
  if (start < 0) {
    state.anchor = state.caret;
  } else {
    size_t s = Snap(state.text, static_cast<size_t>(start));
    size_t e = end < 0 ? length : Snap(state.text, static_cast<size_t>(end));
    state.anchor = s;
    state.caret = e;
  }
  Redraw(hwnd, state);
}

// The messages about lines.
LRESULT LineMessage(HWND hwnd, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  Metrics metrics(hwnd, state);
  std::vector<Line> lines = LinesOf(hwnd, state, metrics);
  // A negative line number stands for the fallback, which is the caret's line.
  auto lineAt = [&](WPARAM given, size_t fallback) -> long long {
    long long index = static_cast<int>(given);
    return index < 0 ? static_cast<long long>(fallback) : index;
  };
  switch (message) {
    case EM_GETLINECOUNT: return static_cast<LRESULT>(lines.size());
    case EM_LINEINDEX: {
      long long index = lineAt(wParam, LineIndexOf(lines, state.caret));
      // A line number past the last one gives -1.
      return index < static_cast<long long>(lines.size()) ? static_cast<LRESULT>(lines[static_cast<size_t>(index)].start) : -1;
    }
    case EM_LINEFROMCHAR: {
      long long at = static_cast<int>(wParam);
      return static_cast<LRESULT>(LineIndexOf(lines, at < 0 ? state.caret : Snap(state.text, static_cast<size_t>(at))));
    }
    case EM_LINELENGTH: {
      // The message passes a character position, not a line number; the answer is the length of
      // the line that holds it, without its break.
      long long at = static_cast<int>(wParam);
      if (at < 0) {
        // The unselected characters of the selection's lines.
        const Line& first = lines[LineIndexOf(lines, state.SelectionStart())];
        const Line& last = lines[LineIndexOf(lines, state.SelectionEnd())];
        // With "hello" on one line and bytes 1 to 3 selected, this is 1 + 2 = 3. The min is needed
        // because the selection can end inside the line break, beyond last.end, where the unsigned
        // subtraction would wrap round.
        return static_cast<LRESULT>((state.SelectionStart() - first.start) + (last.end - std::min(last.end, state.SelectionEnd())));
      }
      const Line& line = lines[LineIndexOf(lines, Snap(state.text, static_cast<size_t>(at)))];
      return static_cast<LRESULT>(line.end - line.start);
    }
    case EM_GETLINE: {
      auto index = static_cast<size_t>(wParam);
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (index >= lines.size() || buffer == nullptr) return 0;
      // The buffer's first WORD holds its size; the line is not zero-terminated.
      WORD room = 0;
      // Read before the text is copied, since the copy overwrites these same bytes.
      std::memcpy(&room, buffer, sizeof room);
      const Line& line = lines[index];
      size_t count = std::min<size_t>(room, line.end - line.start);
      std::memcpy(buffer, state.text.data() + line.start, count);
      return static_cast<LRESULT>(count);
    }
    case EM_GETFIRSTVISIBLELINE: return IsMultiLine(hwnd) ? state.firstLine : 0;
    case EM_LINESCROLL:
      if (!IsMultiLine(hwnd)) return FALSE;
      // Moves only the view, by lParam lines, while the caret keeps its place in the text; wParam
      // moves it sideways in widths of "x".
      state.firstLine = std::clamp(state.firstLine + static_cast<int>(lParam), 0, std::max(0, static_cast<int>(lines.size()) - 1));
      state.scroll = std::max(0, state.scroll + static_cast<int>(wParam) * metrics.Width("x"));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    default: return 0;
  }
}

// The window procedure: finds the window's EditState and passes each message to the functions
// above. Messages for a window without that state get the default handling.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<EditState> control = ControlOf<EditState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  EditState& state = *control.state;
  LRESULT result;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) {
    // Another font changes widths and line height, so the scroll position is worked out again.
    if (message == WM_SETFONT) ShowCaretPosition(hwnd, state);
    return result;
  }
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (create && create->lpszName) state.text = create->lpszName;
      // The style is consulted only here; later EM_SETPASSWORDCHAR sets the character, and 0 then
      // makes the text visible.
      if (StyleOf(hwnd) & ES_PASSWORD) state.passwordChar = '*';
      return 0;
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (IsMultiLine(hwnd) ? DLGC_WANTALLKEYS : 0);
      // In a dialog a multi-line edit leaves Escape to the dialog, and Return
      // too unless it was made to want it (ES_WANTRETURN) or Ctrl is held:
      // Return then presses the default button, as in any dialog.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      // lParam holds a key message only when the dialog asks about one particular key; otherwise
      // the general answer stands.
      if ((code & DLGC_WANTALLKEYS) && key != nullptr && key->message == WM_KEYDOWN) {
        const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        if (key->wParam == VK_ESCAPE ||
            (key->wParam == VK_RETURN && !(StyleOf(hwnd) & ES_WANTRETURN) && !control))
          code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
      }
      return code;
    }
    case WM_SETTEXT:
      state.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      // The old positions may lie outside the new text, so they are reset before anything measures
      // or notifies. The undo copy belongs to the old text and is given up as well.
      state.anchor = state.caret = 0;
      state.scroll = 0;
      state.firstLine = 0;
      state.modified = false;
      state.canUndo = false;
      state.typingRun = false;
      NotifyParent(hwnd, EN_UPDATE);
      Redraw(hwnd, state);
      NotifyParent(hwnd, EN_CHANGE);
      return TRUE;
    case WM_GETTEXT: return CopyText(state.text, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(state.text.size());
    case WM_CHAR: TypeCharacter(hwnd, state, static_cast<unsigned char>(wParam)); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, state, wParam); return 0;
    case WM_LBUTTONDOWN: {
      // The focus comes first: taking it creates the caret, which MoveCaret then places at the
      // click.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      size_t at = PositionAt(hwnd, state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      MoveCaret(hwnd, state, at, (wParam & MK_SHIFT) != 0);
      state.tracking = true;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      // The anchor stays where the press put it, so the selection follows the mouse in either
      // direction.
      if (state.tracking) MoveCaret(hwnd, state, PositionAt(hwnd, state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), true);
      return 0;
    case WM_LBUTTONUP:
      if (state.tracking) {
        // Cleared before the release, which itself brings a WM_CAPTURECHANGED.
        state.tracking = false;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      size_t at = PositionAt(hwnd, state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // Grows both ways from the click over word bytes: in "foo bar", a double click at 5 selects
      // 4 to 7. With no word on either side the selection is empty.
      size_t start = at;
      while (start > 0 && IsWordByte(state.text[start - 1])) start = PreviousPosition(state.text, start);
      size_t end = at;
      while (end < state.text.size() && IsWordByte(state.text[end])) end = NextPosition(state.text, end);
      state.anchor = start;
      MoveCaret(hwnd, state, end, true);
      return 0;
    }
    // When capture goes elsewhere no button release may arrive, so the drag ends here.
    case WM_CAPTURECHANGED: state.tracking = false; return 0;
    case WM_SETFOCUS: {
      // Set before ShowCaretPosition, which would otherwise not place the new caret.
      state.focused = true;
      Metrics metrics(hwnd, state);
      CreateCaret(hwnd, nullptr, 1, metrics.lineHeight());
      ShowCaretPosition(hwnd, state);
      ShowCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS:
      state.focused = false;
      // The caret is a shared system resource, so it is held only while this edit has the focus.
      DestroyCaret();
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_SIZE: ShowCaretPosition(hwnd, state); return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, state);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: {
      // The caller's context keeps its clipping, font and colours.
      const HDC hdc = reinterpret_cast<HDC>(wParam);
      const int saved = SaveDC(hdc);
      Paint(hwnd, hdc, state);
      RestoreDC(hdc, saved);
      return 0;
    }
    case WM_CLEAR:
      // With nothing selected, ReplaceSelection would still set the modified flag and notify the
      // parent.
      if (!(StyleOf(hwnd) & ES_READONLY) && state.anchor != state.caret) ReplaceSelection(hwnd, state, "", false);
      return 0;
    case WM_CUT: Cut(hwnd, state); return 0;
    case WM_COPY: Copy(hwnd, state); return 0;
    case WM_PASTE: Paste(hwnd, state); return 0;
    case WM_UNDO:
    case EM_UNDO: return Undo(hwnd, state);
    case EM_EMPTYUNDOBUFFER:
      state.canUndo = false;
      state.typingRun = false;
      return 0;
    case EM_GETSEL: {
      auto start = static_cast<DWORD>(state.SelectionStart());
      auto end = static_cast<DWORD>(state.SelectionEnd());
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      // The pointers receive the full positions. The packed result has 16 bits for each, so larger
      // ones are held at the maximum: 70000 comes back as 65535.
      return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SETSEL: SetSelection(hwnd, state, wParam, lParam); return 0;
    case EM_REPLACESEL:
      // Read-only is not tested: it stops the user's edits, not the program's. The limit still
      // applies.
      ReplaceSelection(hwnd, state, lParam ? reinterpret_cast<const char*>(lParam) : "", true);
      return 0;
    case EM_SCROLLCARET: ShowCaretPosition(hwnd, state); return TRUE;
    // Affects later insertions only; text already longer is not cut.
    case EM_LIMITTEXT: state.limit = wParam ? static_cast<size_t>(wParam) : kDefaultLimit; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(state.limit);
    case EM_GETMODIFY: return state.modified;
    case EM_SETMODIFY: state.modified = wParam != 0; return 0;
    case EM_SETREADONLY: {
      DWORD style = StyleOf(hwnd);
      // The style bit is the only record of read-only. The editing functions read it afresh each
      // time, so the change takes effect at once.
      SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      state.passwordChar = static_cast<char>(wParam);
      Redraw(hwnd, state);
      return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(state.passwordChar);
    case EM_CANUNDO: return state.canUndo;
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_LINELENGTH:
    case EM_GETLINE:
    case EM_GETFIRSTVISIBLELINE:
    case EM_LINESCROLL:
      return LineMessage(hwnd, state, message, wParam, lParam);
    case EM_POSFROMCHAR: {
      // A position past the end gives the place after the last character.
      size_t at = Snap(state.text, static_cast<size_t>(wParam));
      return MAKELRESULT(XOf(hwnd, state, at), YOf(hwnd, state, at));
    }
    case EM_CHARFROMPOS: {
      size_t at = PositionAt(hwnd, state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      Metrics metrics(hwnd, state);
      std::vector<Line> lines = LinesOf(hwnd, state, metrics);
      // The position goes in the low word and its line number in the high word, each capped at 16
      // bits.
      return MAKELRESULT(std::min<size_t>(at, 0xFFFF), std::min<size_t>(LineIndexOf(lines, at), 0xFFFF));
    }
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// Makes the edit class known to the window system, so it has to run before an edit is created.
void RegisterEditClass() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and double clicks would select no
  // words.
  description.style = CS_DBLCLKS | CS_PARENTDC;
  description.lpfnWndProc = EditProc;
  description.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
  description.lpszClassName = WC_EDITA;
  RegisterSystemClass(description);
}

}  // namespace korvane::user
