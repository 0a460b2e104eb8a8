// Edits: multi-line lines and wrapping, undo, and cut, copy and paste
// through the clipboard.
#include <functional>
#include <string>

#include "platform/kernel/memory.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/clipboard.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

// Gives the tests a focused edit and direct access to the clipboard's text.
class EditTest : public UserTest {
 protected:
  // Each call makes a new parent and moves the focus to the new edit, so synthetic keys reach the
  // edit made last. Pending messages are dispatched before returning, which keeps the set-up from
  // mixing with the keys a test sends.
  HWND Edit(DWORD style, const char* text, int width = 200, int height = 80) {
    HWND parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 350});
    HWND edit = CreateWindowExA(0, "EDIT", text, WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, width, height,
                                parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    SetForegroundWindow(parent);
    SetFocus(edit);
    DispatchPendingMessages();
    return edit;
  }

  static std::string TextOf(HWND edit) {
    // Holds 255 characters and the terminator; a longer text would be cut.
    char buffer[256];
    GetWindowTextA(edit, buffer, sizeof buffer);
    return buffer;
  }

  // Returns void because ASSERT_TRUE needs that; a failure leaves this helper but not the test
  // that called it. An empty string still stores a terminator, replacing what was there before.
  static void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    // From here the memory belongs to the clipboard, so it is not freed.
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
  }

  static std::string FromClipboard() {
    // "<busy>" makes a clipboard that could not be opened differ from one without text, which
    // gives an empty string.
    if (!OpenClipboard(nullptr)) return "<busy>";
    std::string text;
    if (HANDLE memory = GetClipboardData(CF_TEXT)) {
      // The text is copied before unlocking, since the memory remains the clipboard's and may not
      // be used after closing.
      text = static_cast<const char*>(GlobalLock(memory));
      GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
  }

  korvane::test::ScopedTestFolder folder;  // a clipboard of the test's own
};

TEST_F(EditTest, MultiLineEditsBreakAndWrapTheirLines) {
  HWND edit = Edit(ES_MULTILINE, "one\r\ntwo\r\n\r\nfour");
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 4);
  // Each "\r\n" counts as two characters: "one" takes 0 to 2 and its break 3 and 4, so "two"
  // starts at 5, the empty line at 10 and "four" at 12. Lengths leave the break out.
  const struct {
    int line;
    LRESULT index;
    LRESULT length;
  } lines[] = {{0, 0, 3}, {1, 5, 3}, {2, 10, 0}, {3, 12, 4}};
  for (const auto& l : lines) {
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(l.line), 0), l.index) << l.line;
    // EM_LINELENGTH takes a character index, not a line number, so the line's start is passed.
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, static_cast<WPARAM>(l.index), 0), l.length) << l.line;
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(l.index), 0), l.line) << l.line;
  }
  // EM_GETLINE reads the buffer's size from its first WORD and adds no terminator, hence the
  // explicit length 4 when the result is compared.
  char buffer[16] = {};
  *reinterpret_cast<WORD*>(buffer) = sizeof buffer;
  EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 3, reinterpret_cast<LPARAM>(buffer)), 4);
  EXPECT_EQ(std::string(buffer, 4), "four");

  // Enter breaks the line; down and end move by lines.
  SendMessageA(edit, EM_SETSEL, 3, 3);
  // The caret is after "one", so Enter and "x" put a new line before "two". Down then goes to
  // "two" and End behind it, where the "!" lands.
  synthetic::TapKey(VK_RETURN);
  synthetic::TypeText("x");
  synthetic::TapKey(VK_DOWN);
  synthetic::TapKey(VK_END);
  synthetic::TypeText("!");
  DispatchPendingMessages();
  EXPECT_EQ(TextOf(edit), "one\r\nx\r\ntwo!\r\n\r\nfour");

  // Without ES_AUTOHSCROLL, long lines wrap between words at the width.
  HWND narrow = Edit(ES_MULTILINE, "alpha beta gamma delta epsilon zeta", 80, 120);
  LRESULT count = SendMessageA(narrow, EM_GETLINECOUNT, 0, 0);
  EXPECT_GT(count, 2);
  EXPECT_EQ(SendMessageA(narrow, EM_LINEINDEX, 1, 0) > 0, true);
  // Each wrapped line begins at a word.
  for (LRESULT line = 1; line < count; ++line) {
    auto index = SendMessageA(narrow, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    EXPECT_EQ(std::string("alpha beta gamma delta epsilon zeta")[static_cast<size_t>(index) - 1], ' ') << line;
  }
  HWND scrolling = Edit(ES_MULTILINE | ES_AUTOHSCROLL, "alpha beta gamma delta epsilon zeta", 80, 120);
  EXPECT_EQ(SendMessageA(scrolling, EM_GETLINECOUNT, 0, 0), 1);
  SaveWindowAsPng(GetParent(edit), PicturePath("multiline_edit.png").c_str());
}

TEST_F(EditTest, UndoAndPaste) {
  // An undo can itself be undone, so canUndo stays true after one and a second brings the change
  // back. Replacing the whole text or emptying the buffer leaves nothing to undo. A paste that
  // would pass the limit is refused whole: 3 characters and 4 more exceed 5, so "abc" stays and
  // not "abcde".
  const struct {
    const char* what;
    DWORD style;
    const char* start;
    std::string clipboard;
    std::function<void(HWND)> act;
    std::string expected;
    bool canUndo;
  } cases[] = {
      {"typing undoes as one change", 0, "ab",
       "", [](HWND e) { SendMessageA(e, EM_SETSEL, 2, 2); synthetic::TypeText("cde"); DispatchPendingMessages(); SendMessageA(e, EM_UNDO, 0, 0); },
       "ab", true},
      {"undo twice puts it back", 0, "ab",
       "", [](HWND e) { SendMessageA(e, EM_SETSEL, 2, 2); synthetic::TypeText("c"); DispatchPendingMessages(); SendMessageA(e, EM_UNDO, 0, 0); SendMessageA(e, WM_UNDO, 0, 0); },
       "abc", true},
      {"ctrl+z after a deletion", 0, "hello",
       "", [](HWND e) { SendMessageA(e, EM_SETSEL, 1, 4); synthetic::TapKey(VK_DELETE); synthetic::TapKey('Z', {VK_CONTROL}); DispatchPendingMessages(); },
       "hello", true},
      {"a new text cannot be undone", 0, "x",
       "", [](HWND e) { SetWindowTextA(e, "y"); SendMessageA(e, EM_UNDO, 0, 0); },
       "y", false},
      {"emptied undo buffer", 0, "ab",
       "", [](HWND e) { SendMessageA(e, EM_SETSEL, 0, 1); SendMessageA(e, WM_CLEAR, 0, 0); SendMessageA(e, EM_EMPTYUNDOBUFFER, 0, 0); SendMessageA(e, EM_UNDO, 0, 0); },
       "b", false},
      {"paste replaces the selection", 0, "one two",
       "2", [](HWND e) { SendMessageA(e, EM_SETSEL, 4, 7); SendMessageA(e, WM_PASTE, 0, 0); },
       "one 2", true},
      {"single line pastes up to a line break", 0, "",
       "first\r\nsecond", [](HWND e) { SendMessageA(e, WM_PASTE, 0, 0); },
       "first", true},
      {"multi-line pastes every line", ES_MULTILINE, "",
       "first\r\nsecond", [](HWND) { synthetic::TapKey('V', {VK_CONTROL}); DispatchPendingMessages(); },
       "first\r\nsecond", true},
      {"paste then undo", 0, "keep",
       "xx", [](HWND e) { SendMessageA(e, EM_SETSEL, 4, 4); SendMessageA(e, WM_PASTE, 0, 0); SendMessageA(e, EM_UNDO, 0, 0); },
       "keep", true},
      {"read-only takes no paste", ES_READONLY, "fixed",
       "no", [](HWND e) { SendMessageA(e, WM_PASTE, 0, 0); },
       "fixed", false},
      {"paste stops at the limit", 0, "abc",
       "defg", [](HWND e) { SendMessageA(e, EM_LIMITTEXT, 5, 0); SendMessageA(e, EM_SETSEL, 3, 3); SendMessageA(e, WM_PASTE, 0, 0); },
       "abc", false},
  };
  for (const auto& c : cases) {
    // Set for each case, even to an empty text, so that no case sees the clipboard of the one
    // before.
    PutOnClipboard(c.clipboard);
    HWND edit = Edit(c.style, c.start);
    c.act(edit);
    EXPECT_EQ(TextOf(edit), c.expected) << c.what;
    EXPECT_EQ(SendMessageA(edit, EM_CANUNDO, 0, 0) != 0, c.canUndo) << c.what;
  }
}

TEST_F(EditTest, CutAndCopyFillTheClipboard) {
  HWND edit = Edit(0, "cut here");
  SendMessageA(edit, EM_SETSEL, 4, 8);
  synthetic::TapKey('C', {VK_CONTROL});
  DispatchPendingMessages();
  EXPECT_EQ(FromClipboard(), "here");
  // The copy left the text alone, so 0 to 4 is still "cut " with its space, and cutting it leaves
  // "here".
  SendMessageA(edit, EM_SETSEL, 0, 4);
  SendMessageA(edit, WM_CUT, 0, 0);
  EXPECT_EQ(FromClipboard(), "cut ");
  EXPECT_EQ(TextOf(edit), "here");
  // A password is never copied.
  HWND password = Edit(ES_PASSWORD, "secret");
  SendMessageA(password, EM_SETSEL, 0, -1);
  SendMessageA(password, WM_COPY, 0, 0);
  // Still the text of the earlier cut, so the copy neither replaced nor emptied the clipboard.
  EXPECT_EQ(FromClipboard(), "cut ");
}

TEST_F(EditTest, PrintingIntoAContextLeavesItsClippingAsItWas) {
  HWND edit = Edit(0, "printed", 120, 24);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 100);
  ReleaseDC(nullptr, screen);
  // The bitmap goes in before the clip box is read, because a new memory context holds a bitmap of
  // one pixel.
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT before{}, after{};
  GetClipBox(memory, &before);
  SendMessageA(edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  GetClipBox(memory, &after);
  EXPECT_TRUE(EqualRect(&before, &after)) << after.left << "," << after.top << "," << after.right << "," << after.bottom;
  // The edit is 120 by 24 and the bitmap 200 by 100, so this point is outside the one and inside
  // the other. GetPixel gives CLR_INVALID outside the clipping region, which a clip left behind
  // would cause.
  EXPECT_NE(GetPixel(memory, 190, 90), CLR_INVALID) << "a point outside the edit can still be read";
  // A bitmap should not be deleted while selected into a context, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

}  // namespace
}  // namespace korvane::user::test
