// Copying, cutting and pasting a rich-edit control's selection as rich and
// plain text, and loading texts into it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/afx/controls/range_controls.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "resources/sharedres/winext_services.h"
#include "winext/app/rtf_clipboard.h"
#include "winext/app/winext_module.h"

namespace KORVANE_FILE_NAMESPACE {

// Puts the formats given on the clipboard, each as its text with a zero byte.
void PutOnClipboard(const char* rtf, const char* text) {
  // A failed assertion returns from this helper only; the calling test goes on with whatever the
  // clipboard holds.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Emptying first drops the formats of the case before, so a format passed as null is really
  // absent afterwards and not a leftover.
  EmptyClipboard();
  for (auto [format, data] : {std::pair{KcRtfClipboard::GetRtfClipboardFormat(), rtf},
                              std::pair{static_cast<UINT>(CF_TEXT), text}}) {
    // A null text leaves its format off the clipboard, which is how a case offers rich text alone
    // or plain text alone.
    if (data == nullptr) continue;
    // SetClipboardData needs a movable block, and the extra byte holds the terminating zero that
    // CF_TEXT readers look for.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(data) + 1);
    std::memcpy(GlobalLock(block), data, std::strlen(data) + 1);
    GlobalUnlock(block);
    // Once this succeeds the block belongs to the system, so it is unlocked before the call and
    // not freed here.
    SetClipboardData(format, block);
  }
  CloseClipboard();
}

// The clipboard's data in the format, as bytes (without a block's zero byte
// at the end); nullopt when there is none.
std::optional<std::string> ClipboardBytes(UINT format) {
  // A clipboard that can't be opened gives nullopt too, the same answer as a missing format.
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::string> bytes;
  // The handle stays the clipboard's property: it is locked, copied and unlocked but not freed,
  // and the copy is made before the clipboard is closed.
  if (HGLOBAL block = GetClipboardData(format)) {
    const char* data = static_cast<const char*>(GlobalLock(block));
    // GlobalSize may be larger than the size asked for, so more than one zero byte can follow the
    // text; the loop below strips them all. A block holding only zeros thus gives an empty string,
    // not nullopt.
    std::string all(data, GlobalSize(block));
    GlobalUnlock(block);
    while (!all.empty() && all.back() == '\0') all.pop_back();
    bytes = all;
  }
  CloseClipboard();
  return bytes;
}

class RtfClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pFrame = new CFrameWnd;  // a frame deletes itself when destroyed
    ASSERT_TRUE(m_pFrame->Create(nullptr, "Editor"));
    ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200),
                              m_pFrame, 100));
  }
  // Destroying the frame destroys the edit's window with it, while the m_edit object is still
  // alive; no delete may follow.
  void TearDown() override { m_pFrame->DestroyWindow(); }
  std::string Text() {
    CString text;
    m_edit.GetWindowText(text);
    return std::string(text);
  }

  korvane::test::ScopedTestFolder m_folder;
  CFrameWnd* m_pFrame = nullptr;
  CRichEditCtrl m_edit;
};

// The mask's bit 1 asks for rich text and bit 2 for plain text, so 3 asks for both. With the caret
// after the last character of "abc" there is nothing to take and the copy fails; with the caret at
// 1 it takes "b". A line break of the control arrives in the plain text as a bare "\n".
TEST_F(RtfClipboardTest, CopyTakesTheSelectionOrTheCharacterAfterTheCaret) {
  struct Case {
    const char* text;
    // A start of 0 with an end of -1 selects the whole text.
    long start, end;
    int mask;
    bool copied;
    std::optional<std::string> plain;
    bool rich;
  } cases[] = {
      {"abc", 3, 3, 3, false, "untouched", false},
      {"abc", 1, 1, 2, true, "b", false},
      {"one\r\ntwo", 0, -1, 3, true, "one\ntwo", true},
      {"h\xC3\xA9llo w\xC3\xB6rld", 0, -1, 2, true, "h\xC3\xA9llo w\xC3\xB6rld", false},
      {"abc", 0, 2, 1, true, std::nullopt, true},
  };
  for (const Case& c : cases) {
    // The known text tells two outcomes apart: a refused copy must leave it in place, while a
    // rich-only copy must have removed it, so that no CF_TEXT is found.
    PutOnClipboard(nullptr, "untouched");
    m_edit.SetWindowText(c.text);
    m_edit.SetSel(c.start, c.end);
    EXPECT_EQ(KcRtfClipboard::CopySelection(&m_edit, c.mask), c.copied) << c.text;
    EXPECT_EQ(ClipboardBytes(CF_TEXT), c.plain) << c.text;
    const auto rich = ClipboardBytes(KcRtfClipboard::GetRtfClipboardFormat());
    EXPECT_EQ(rich.has_value(), c.rich) << c.text;
    if (rich) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      EXPECT_EQ(rich->rfind("{\\rtf", 0), 0u) << *rich;
    }
    // Only the start is compared below, since an end given as -1 comes back as a real position.
    long start = 0, end = 0;
    m_edit.GetSel(start, end);
    EXPECT_EQ(start, c.start) << c.text;  // the selection is as it was
  }
}

// The selection 1 to 3 of "abcd" takes "bc" and leaves "ad". The second cut has only a caret at 1,
// so it takes the character after it, "d", and leaves "a".
TEST_F(RtfClipboardTest, CutRemovesWhatWasCopied) {
  m_edit.SetWindowText("abcd");
  m_edit.SetSel(1, 3);
  ASSERT_TRUE(KcRtfClipboard::CutSelection(&m_edit, KcRtfClipboard::FORMAT_TEXT));
  EXPECT_EQ(Text(), "ad");
  EXPECT_EQ(ClipboardBytes(CF_TEXT), "bc");
  m_edit.SetSel(1, 1);
  ASSERT_TRUE(KcRtfClipboard::CutSelection(&m_edit, KcRtfClipboard::FORMAT_TEXT));
  EXPECT_EQ(Text(), "a");
}

TEST_F(RtfClipboardTest, PasteTakesRichTextFirstAsTheMaskAllows) {
  struct Case {
    const char* rtf;
    const char* text;
    int mask;
    bool pasted;
    const char* result;
  } cases[] = {
      {"{\\rtf1 {\\b rich}}", "plain", 3, true, "x[rich]"},
      {"{\\rtf1 {\\b rich}}", "plain", 2, true, "x[plain]"},
      {"{\\rtf1 {\\b rich}}", nullptr, 2, false, "x[]"},
      {nullptr, "plain", 1, false, "x[]"},
      {nullptr, "two\nlines", 3, true, "x[two\r\nlines]"},
  };
  for (const Case& c : cases) {
    PutOnClipboard(c.rtf, c.text);
    // Positions 2 to 5 cover just "sel", so the brackets and the "x" show that the paste replaced
    // the selection and nothing around it.
    m_edit.SetWindowText("x[sel]");
    m_edit.SetSel(2, 5);
    // The query must foretell, for the same mask, whether the paste that follows succeeds.
    EXPECT_EQ(KcRtfClipboard(&m_edit).IsValidFormatAvailable(c.mask), c.pasted);
    EXPECT_EQ(KcRtfClipboard::PasteClipboard(&m_edit, c.mask), c.pasted) << c.mask;
    // A refused paste leaves "sel" selected. Deleting it by hand gives "x[]" only if the selection
    // is still exactly as it was set.
    if (!c.pasted) m_edit.ReplaceSel("");
    EXPECT_EQ(Text(), c.result) << c.mask;
  }
}

TEST_F(RtfClipboardTest, LoadContentsFallsBackToPlainText) {
  // The expected message is read from the string resource, so rewording the resource doesn't break
  // the test.
  const std::string rtf12400 = std::string(LoadWinextString(IDS_RTF_NOT_RECOGNIZED));
  struct Case {
    // A std::string with its length is needed because one text has a zero byte in its middle,
    // where a plain pointer would end it after "bin".
    std::string text;
    int format;
    bool loaded;
    std::string result;
    std::string error;
  } cases[] = {
      {"{\\rtf1 Hello {\\i world}}", SF_RTF, true, "Hello world", ""},
      {"just words", SF_RTF, true, "just words", ""},
      {std::string("bin\0ary", 7), SF_RTF, false, "before", rtf12400},
      {"{\\rtf1 unbalanced", SF_RTF, false, "before", rtf12400},
      {"plain", SF_TEXT, true, "plain", ""},
  };
  for (const Case& c : cases) {
    m_edit.SetWindowText("before");
    CString error;
    // Text without an RTF header, loaded as SF_RTF, goes in as plain text with no error. A zero
    // byte or an unclosed group makes the load fail, and then the control must still read
    // "before".
    EXPECT_EQ(KcRtfClipboard::LoadContents(&m_edit, CString(c.text), c.format, &error),
              c.loaded)
        << c.text;
    EXPECT_EQ(Text(), c.result) << c.text;
    EXPECT_EQ(std::string(error), c.error) << c.text;
  }
  // Loading into the selection keeps the rest, however much the control holds.
  const std::string large(5000, 'a');
  // The limit of 10 is far below the 5000 characters loaded next, so the load must not be cut by
  // it.
  m_edit.LimitText(10);
  m_edit.SetWindowText("");
  ASSERT_TRUE(KcRtfClipboard::LoadContents(&m_edit, CString(large), SF_TEXT, nullptr));
  m_edit.SetSel(0, 0);
  // With SFF_SELECTION the text replaces only the selection, here a caret at 0, so the result is
  // 5001 characters long.
  ASSERT_TRUE(KcRtfClipboard::LoadContents(&m_edit, "b", SF_TEXT | SFF_SELECTION, nullptr));
  EXPECT_EQ(Text(), "b" + large);
}

}  // namespace
