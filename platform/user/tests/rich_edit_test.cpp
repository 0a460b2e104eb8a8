// The rich edit control: formats, RTF and plain streams, editing, the
// clipboard and drawing onto a device.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/codepage.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/edit_format_rect.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {


// The bytes a stream reads from, or collects.
struct Buffer {
  std::string bytes;
  size_t at = 0;
  DWORD failWith = 0;
};

DWORD CALLBACK ReadFrom(DWORD_PTR cookie, LPBYTE out, LONG cb, LONG* pcb) {
  auto* buffer = reinterpret_cast<Buffer*>(cookie);
  if (buffer->failWith) return buffer->failWith;
  const size_t n = std::min(static_cast<size_t>(cb), buffer->bytes.size() - buffer->at);
  std::memcpy(out, buffer->bytes.data() + buffer->at, n);
  buffer->at += n;
  *pcb = static_cast<LONG>(n);
  return 0;
}

DWORD CALLBACK WriteTo(DWORD_PTR cookie, LPBYTE in, LONG cb, LONG* pcb) {
  auto* buffer = reinterpret_cast<Buffer*>(cookie);
  buffer->bytes.append(reinterpret_cast<const char*>(in), static_cast<size_t>(cb));
  *pcb = cb;
  return 0;
}

class RichEditTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 560, 440});
    Handle(parent, [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (message == WM_COMMAND) commands.push_back(HIWORD(wParam));
      if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        codes.push_back(header->code);
        if (header->code == EN_MSGFILTER && dropKeys) {
          return reinterpret_cast<MSGFILTER*>(lParam)->msg == WM_CHAR ? 1 : 0;
        }
        return 0;
      }
      return std::nullopt;
    });
  }
  HWND Rich(DWORD style = ES_MULTILINE, RECT r = {10, 10, 410, 210}) {
    HWND hwnd = CreateWindowExA(0, RICHEDIT_CLASSW, "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, parent, reinterpret_cast<HMENU>(2000), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  LRESULT StreamIn(HWND rich, UINT kind, const std::string& bytes, DWORD* error = nullptr) {
    Buffer buffer{bytes};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&buffer), 0, ReadFrom};
    const LRESULT count = SendMessageA(rich, EM_STREAMIN, kind, Addr(&stream));
    if (error) *error = stream.dwError;
    return count;
  }
  std::string StreamOut(HWND rich, UINT kind) {
    Buffer buffer;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&buffer), 0, WriteTo};
    SendMessageA(rich, EM_STREAMOUT, kind, Addr(&stream));
    return buffer.bytes;
  }
  std::string Text(HWND rich) {
    std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(rich)) + 1);
    GetWindowTextA(rich, text.data(), static_cast<int>(text.size()));
    return text.data();
  }
  void Select(HWND rich, LONG from, LONG to) {
    CHARRANGE range{from, to};
    SendMessageA(rich, EM_EXSETSEL, 0, Addr(&range));
  }
  CHARFORMATA Format(DWORD mask, DWORD effects = 0) {
    CHARFORMATA f{};
    f.cbSize = sizeof f;
    f.dwMask = mask;
    f.dwEffects = effects;
    return f;
  }
  // The selection's shared format: mask and effects.
  std::pair<DWORD, DWORD> Selected(HWND rich) {
    CHARFORMATA f = Format(0);
    const auto mask = static_cast<DWORD>(SendMessageA(rich, EM_GETCHARFORMAT, SCF_SELECTION, Addr(&f)));
    return {mask, f.dwEffects};
  }

  HWND parent = nullptr;
  std::vector<WORD> commands;
  std::vector<UINT> codes;
  bool dropKeys = false;
};

TEST_F(RichEditTest, RichTextRoundTripsAsRtf) {
  // Each case: text, then formats applied to ranges; streamed out as RTF and
  // back in, the text and each character's format come back.
  struct Span {
    LONG from, to;
    DWORD mask, effects;
    LONG height;
    COLORREF colour;
    const char* face;
  };
  const struct {
    const char* name;
    const char* text;
    std::vector<Span> spans;
  } cases[] = {
      {"plain", "Sales by region", {}},
      {"bold and italic", "one two three", {{0, 3, CFM_BOLD, CFE_BOLD, 0, 0, ""}, {4, 13, CFM_ITALIC | CFM_UNDERLINE, CFE_ITALIC | CFE_UNDERLINE, 0, 0, ""}}},
      {"sizes and colours", "big red small", {{0, 3, CFM_SIZE, 0, 480, 0, ""}, {4, 7, CFM_COLOR, 0, 0, RGB(200, 0, 0), ""}, {8, 13, CFM_SIZE | CFM_STRIKEOUT, CFE_STRIKEOUT, 160, 0, ""}}},
      {"faces", "serif mono", {{0, 5, CFM_FACE, 0, 0, 0, "Times New Roman"}, {6, 10, CFM_FACE, 0, 0, 0, "Courier New"}}},
      {"paragraphs and tabs", "Title\r\n\tindented\r\nlast", {{0, 5, CFM_BOLD, CFE_BOLD, 0, 0, ""}}},
      {"escapes", "a {brace} and back\\slash", {}},
      {"beyond ASCII", "caf\xC3\xA9 \xE2\x82\xAC 10 \xE4\xB8\xAD \xF0\x9F\x98\x80", {{5, 6, CFM_BOLD, CFE_BOLD, 0, 0, ""}}},
  };
  for (const auto& c : cases) {
    HWND rich = Rich();
    SetWindowTextA(rich, c.text);
    for (const Span& span : c.spans) {
      Select(rich, span.from, span.to);
      CHARFORMATA f = Format(span.mask, span.effects);
      f.yHeight = span.height;
      f.crTextColor = span.colour;
      std::strncpy(f.szFaceName, span.face, sizeof f.szFaceName - 1);
      ASSERT_TRUE(SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, Addr(&f))) << c.name;
    }
    const std::string rtf = StreamOut(rich, SF_RTF);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << c.name;
    HWND copy = Rich(ES_MULTILINE, {10, 220, 410, 400});
    const LRESULT count = StreamIn(copy, SF_RTF, rtf);
    EXPECT_EQ(Text(copy), c.text) << c.name;
    EXPECT_EQ(count, static_cast<LRESULT>(Utf8ToUtf16(Text(rich)).size() - std::count(c.text, c.text + std::strlen(c.text), '\n')))
        << c.name;
    // The formats, character by character.
    const LONG length = static_cast<LONG>(count);
    for (LONG i = 0; i < length; ++i) {
      CHARFORMATA a = Format(0), b = Format(0);
      Select(rich, i, i + 1);
      Select(copy, i, i + 1);
      SendMessageA(rich, EM_GETCHARFORMAT, SCF_SELECTION, Addr(&a));
      SendMessageA(copy, EM_GETCHARFORMAT, SCF_SELECTION, Addr(&b));
      EXPECT_EQ(a.dwEffects, b.dwEffects) << c.name << " at " << i;
      EXPECT_EQ(a.yHeight, b.yHeight) << c.name << " at " << i;
      EXPECT_EQ(a.crTextColor, b.crTextColor) << c.name << " at " << i;
      EXPECT_STREQ(a.szFaceName, b.szFaceName) << c.name << " at " << i;
    }
    // And again: what was read writes the same RTF.
    EXPECT_EQ(StreamOut(copy, SF_RTF), rtf) << c.name;
    DestroyWindow(copy);
    DestroyWindow(rich);
  }
}

TEST_F(RichEditTest, ReadsRtfFromOtherWritersAndRefusesDamagedRtf) {
  HWND rich = Rich();
  const struct {
    const char* rtf;
    const char* text;
    DWORD boldAt0;
  } good[] = {
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 Hello\\par World}", "Hello\r\nWorld", 0},
      {"{\\rtf1{\\*\\generator Writer 5.0;}{\\info{\\author me}}\\b caf\\'e9\\b0  \\u8364?}", "caf\xC3\xA9 \xE2\x82\xAC", CFE_BOLD},
      {"{\\rtf1\\uc2 a\\u20013\\'3f\\'3fb}", "a\xE4\xB8\xAD" "b", 0},  // \uc2: two fallback characters
      {"{\\rtf1 {\\b inner} outer\\line next\\tab x}", "inner outer\r\nnext\tx", CFE_BOLD},
      {"{\\rtf1\\ansicpg65001 \xC3\xA9t\xC3\xA9}", "\xC3\xA9t\xC3\xA9", 0},
  };
  for (const auto& g : good) {
    DWORD error = 1;
    EXPECT_GT(StreamIn(rich, SF_RTF, g.rtf, &error), 0) << g.rtf;
    EXPECT_EQ(error, 0u) << g.rtf;
    EXPECT_EQ(Text(rich), g.text) << g.rtf;
    Select(rich, 0, 1);
    EXPECT_EQ(Selected(rich).second & CFE_BOLD, g.boldAt0) << g.rtf;
  }

  SetWindowTextA(rich, "kept");
  const std::string deep = "{\\rtf1 " + std::string(300, '{') + "x" + std::string(300, '}') + "}";
  const char* damaged[] = {
      "",                       // nothing
      "plain text",             // not RTF
      "{\\rtf1 abc",            // cut before its group closes
      "{\\rtf1 abc}}",          // a group closed twice
      "{\\rtf1 abc} more",      // text after the document
      "{\\rtf1 \\'zz}",         // a hex escape without hex
      "{\\rtf1 ab\\",           // cut in a control word
      deep.c_str(),             // nesting deeper than followed
  };
  for (const char* bad : damaged) {
    DWORD error = 0;
    EXPECT_EQ(StreamIn(rich, SF_RTF, bad, &error), 0) << bad;
    EXPECT_NE(error, 0u) << bad;
    EXPECT_EQ(Text(rich), "kept") << "the contents stay: " << bad;
  }
  // Longer than the limit: refused, not cut.
  SendMessageA(rich, EM_EXLIMITTEXT, 0, 10);
  DWORD error = 0;
  EXPECT_EQ(StreamIn(rich, SF_RTF, "{\\rtf1 eleven chars}", &error), 0);
  EXPECT_NE(error, 0u);
  EXPECT_EQ(Text(rich), "kept");
  // A callback's error stops the stream and is passed on.
  Buffer failing{"{\\rtf1 x}", 0, 77};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&failing), 0, ReadFrom};
  EXPECT_EQ(SendMessageA(rich, EM_STREAMIN, SF_RTF, Addr(&stream)), 0);
  EXPECT_EQ(stream.dwError, 77u);
}

TEST_F(RichEditTest, PlainStreamsSelectionsAndTheWideFormatRecord) {
  HWND rich = Rich();
  EXPECT_EQ(StreamIn(rich, SF_TEXT, "first line\nsecond line"), 22);
  EXPECT_EQ(Text(rich), "first line\r\nsecond line");
  EXPECT_EQ(SendMessageA(rich, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(rich, EM_LINEINDEX, 1, 0), 11);
  Select(rich, 6, 10);
  EXPECT_EQ(StreamOut(rich, SF_TEXT | SFF_SELECTION), "line");
  StreamIn(rich, SF_TEXT | SFF_SELECTION, "row");
  EXPECT_EQ(Text(rich), "first row\r\nsecond line");
  const std::string wide = StreamOut(rich, SF_TEXT | SF_UNICODE);
  EXPECT_EQ(wide.size(), 2 * std::string("first row\r\nsecond line").size());

  // The wide record (92 bytes) and the narrow one both work; others are refused.
  EXPECT_EQ(sizeof(CHARFORMATW), 92u);
  CHARFORMATW w{};
  w.cbSize = sizeof w;
  w.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD;
  w.dwEffects = CFE_BOLD;
  w.yHeight = 240;
  std::u16string face = u"Courier New";
  std::copy(face.begin(), face.end(), w.szFaceName);
  Select(rich, 0, 5);
  ASSERT_TRUE(SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, Addr(&w)));
  CHARFORMATA n = Format(0);
  Select(rich, 1, 3);
  EXPECT_EQ(SendMessageA(rich, EM_GETCHARFORMAT, SCF_SELECTION, Addr(&n)), static_cast<LRESULT>(CFM_ALL));
  EXPECT_STREQ(n.szFaceName, "Courier New");
  EXPECT_EQ(n.yHeight, 240);
  // A selection of mixed formats leaves those fields out of the mask.
  Select(rich, 3, 8);
  auto [mask, effects] = Selected(rich);
  EXPECT_EQ(mask & (CFM_BOLD | CFM_FACE | CFM_SIZE), 0u);
  EXPECT_NE(mask & CFM_ITALIC, 0u);
  CHARFORMATA bad = Format(CFM_BOLD, CFE_BOLD);
  bad.cbSize = 12;
  EXPECT_FALSE(SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, Addr(&bad)));
  // The word at the caret, and the default format.
  Select(rich, 13, 13);  // inside "second"
  CHARFORMATA italic = Format(CFM_ITALIC, CFE_ITALIC);
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, Addr(&italic));
  Select(rich, 11, 17);
  EXPECT_EQ(Selected(rich).second & CFE_ITALIC, CFE_ITALIC);
  Select(rich, 18, 22);
  EXPECT_EQ(Selected(rich).second & CFE_ITALIC, 0u);
  CHARFORMATA sized = Format(CFM_SIZE);
  sized.yHeight = 300;
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_DEFAULT, Addr(&sized));
  CHARFORMATA got = Format(0);
  SendMessageA(rich, EM_GETCHARFORMAT, SCF_DEFAULT, Addr(&got));
  EXPECT_EQ(got.yHeight, 300);

  // The text mode changes only while the control is empty.
  EXPECT_NE(SendMessageA(rich, EM_SETTEXTMODE, TM_PLAINTEXT, 0), 0);
  SetWindowTextA(rich, "");
  EXPECT_EQ(SendMessageA(rich, EM_SETTEXTMODE, TM_RICHTEXT | TM_MULTICODEPAGE, 0), 0);
  EXPECT_EQ(SendMessageA(rich, EM_GETTEXTMODE, 0, 0) & (TM_RICHTEXT | TM_MULTICODEPAGE), TM_RICHTEXT | TM_MULTICODEPAGE);
  const LRESULT lang = SendMessageA(rich, EM_GETLANGOPTIONS, 0, 0);
  SendMessageA(rich, EM_SETLANGOPTIONS, 0, lang ^ IMF_AUTOFONT);
  EXPECT_EQ(SendMessageA(rich, EM_GETLANGOPTIONS, 0, 0) & IMF_AUTOFONT, 0);
  EXPECT_EQ(SendMessageA(rich, EM_SETOPTIONS, ECOOP_OR, ECO_AUTOWORDSELECTION) & ECO_AUTOWORDSELECTION, ECO_AUTOWORDSELECTION);
}

TEST_F(RichEditTest, TypingUndoNotificationsAndTheClipboard) {
  HWND rich = Rich();
  SendMessageA(rich, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE | ENM_KEYEVENTS);
  SetFocus(rich);
  for (char c : std::string("abc")) SendMessageA(rich, WM_CHAR, static_cast<WPARAM>(c), 0);
  EXPECT_EQ(Text(rich), "abc");
  EXPECT_EQ(std::count(commands.begin(), commands.end(), EN_CHANGE), 3);
  // Bold chosen for what is typed next at an empty selection.
  CHARFORMATA bold = Format(CFM_BOLD, CFE_BOLD);
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, Addr(&bold));
  SendMessageA(rich, WM_CHAR, 'D', 0);
  Select(rich, 3, 4);
  EXPECT_EQ(Selected(rich).second & CFE_BOLD, CFE_BOLD);
  Select(rich, 0, 3);
  EXPECT_EQ(Selected(rich).second & CFE_BOLD, 0u);
  EXPECT_NE(std::count(codes.begin(), codes.end(), static_cast<UINT>(EN_SELCHANGE)), 0);
  // Undo takes back one change at a time; redo puts it again.
  Select(rich, 4, 4);
  SendMessageA(rich, WM_CHAR, '\b', 0);
  EXPECT_EQ(Text(rich), "abc");
  ASSERT_TRUE(SendMessageA(rich, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(rich), "abcD");
  ASSERT_TRUE(SendMessageA(rich, EM_REDO, 0, 0));
  EXPECT_EQ(Text(rich), "abc");
  // The parent drops characters through EN_MSGFILTER.
  dropKeys = true;
  SendMessageA(rich, WM_CHAR, 'x', 0);
  EXPECT_EQ(Text(rich), "abc");
  dropKeys = false;

  // Copied as rich text: pasted into another control, the bold survives.
  SetWindowTextA(rich, "plain BOLD");
  Select(rich, 6, 10);
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, Addr(&bold));
  Select(rich, 0, 10);
  SendMessageA(rich, WM_COPY, 0, 0);
  HWND other = Rich(ES_MULTILINE, {10, 220, 410, 400});
  SendMessageA(other, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(other), "plain BOLD");
  Select(other, 7, 9);
  EXPECT_EQ(Selected(other).second & CFE_BOLD, CFE_BOLD);
  Select(other, 0, 5);
  EXPECT_EQ(Selected(other).second & CFE_BOLD, 0u);
  // A plain-text control takes the text only.
  HWND plain = CreateWindowExA(0, RICHEDIT_CLASSA, "", WS_CHILD | ES_MULTILINE, 0, 0, 100, 40, parent, nullptr, nullptr, nullptr);
  SendMessageA(plain, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
  SendMessageA(plain, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(plain), "plain BOLD");
  CHARFORMATA f = Format(0);
  Select(plain, 7, 9);
  SendMessageA(plain, EM_GETCHARFORMAT, SCF_SELECTION, Addr(&f));
  EXPECT_EQ(f.dwEffects & CFE_BOLD, 0u);
}

// Paragraph formats: set on the paragraphs a selection touches, read back,
// kept through RTF; a bad alignment is refused.
// Searching: forward within the range, back from its start, letter case
// folded beyond ASCII or kept, whole words bounded by letters, digits and
// "_", line ends in the text to find; positions count UTF-16 units.
TEST_F(RichEditTest, FindsTextForwardAndBackByCaseAndWholeWord) {
  HWND rich = Rich();
  StreamIn(rich, SF_TEXT, "Main scene\nmain.Level1\nDomain MAIN_2 Größe größe");
  GETTEXTLENGTHEX characters{GTL_NUMCHARS, 1200};
  ASSERT_EQ(SendMessageA(rich, EM_GETTEXTLENGTHEX, Addr(&characters), 0), 48);
  struct Case {
    const char* what;
    WPARAM flags;
    CHARRANGE range;
    LONG found;
  };
  const Case cases[] = {
      {"main", FR_DOWN, {0, -1}, 0},
      {"main", FR_DOWN | FR_MATCHCASE, {0, -1}, 11},
      {"main", FR_DOWN, {1, -1}, 11},
      {"main", FR_DOWN, {12, -1}, 25},                 // inside "Domain"
      {"main", FR_DOWN | FR_WHOLEWORD, {12, -1}, -1},  // "Domain" and "MAIN_2" are joined
      {"Level1", FR_DOWN | FR_WHOLEWORD, {0, -1}, 16},
      {"main", FR_DOWN, {0, 3}, -1},                   // the occurrence must lie in the range
      {"main", 0, {48, -1}, 30},                       // back from the end
      {"main", 0, {15, -1}, 11},                       // ends where the search starts
      {"main", 0, {14, -1}, 0},
      {"main", 0, {29, 26}, -1},                       // not before cpMax
      {"main", FR_WHOLEWORD, {48, -1}, 11},
      {"GRÖßE", FR_DOWN, {0, -1}, 37},
      {"GRÖßE", FR_DOWN | FR_MATCHCASE, {0, -1}, -1},
      {"größe", FR_DOWN | FR_MATCHCASE, {0, -1}, 43},
      {"größe", FR_WHOLEWORD, {48, -1}, 43},
      {"scene\r\nmain", FR_DOWN, {0, -1}, 5},
      {"", FR_DOWN, {0, -1}, -1},
  };
  for (const Case& c : cases) {
    FINDTEXTA find{c.range, c.what};
    EXPECT_EQ(SendMessageA(rich, EM_FINDTEXT, c.flags, Addr(&find)), c.found)
        << c.what << " flags " << c.flags << " from " << c.range.cpMin;
  }
  FINDTEXTEXA find{{0, -1}, "größe", {}};
  EXPECT_EQ(SendMessageA(rich, EM_FINDTEXTEX, FR_DOWN | FR_MATCHCASE, Addr(&find)), 43);
  EXPECT_EQ(find.chrgText.cpMin, 43);
  EXPECT_EQ(find.chrgText.cpMax, 48);
  find.lpstrText = "absent";
  EXPECT_EQ(SendMessageA(rich, EM_FINDTEXTEX, FR_DOWN, Addr(&find)), -1);
  EXPECT_EQ(find.chrgText.cpMin, -1);
}

TEST_F(RichEditTest, ParagraphFormatsApplyToWholeParagraphsAndRoundTrip) {
  HWND rich = Rich();
  SetWindowTextA(rich, "Title\rBody text\rClosing words");
  const auto format = [&](LONG at) {
    Select(rich, at, at);
    PARAFORMAT pf{};
    pf.cbSize = sizeof pf;
    SendMessageA(rich, EM_GETPARAFORMAT, 0, Addr(&pf));
    return pf;
  };
  PARAFORMAT pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT;
  pf.wAlignment = PFA_CENTER;
  pf.dxStartIndent = 720;
  pf.dxOffset = -360;
  pf.dxRightIndent = 144;
  Select(rich, 8, 9);  // inside "Body text"
  ASSERT_TRUE(SendMessageA(rich, EM_SETPARAFORMAT, 0, Addr(&pf)));
  pf.wAlignment = 7;
  EXPECT_FALSE(SendMessageA(rich, EM_SETPARAFORMAT, 0, Addr(&pf))) << "no such alignment";
  const struct {
    LONG at;
    WORD alignment;
    LONG start, offset, right;
  } cases[] = {{0, PFA_LEFT, 0, 0, 0}, {6, PFA_CENTER, 720, -360, 144}, {15, PFA_CENTER, 720, -360, 144},
               {17, PFA_LEFT, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    const PARAFORMAT got = format(c.at);
    EXPECT_EQ(got.wAlignment, c.alignment);
    EXPECT_EQ(got.dxStartIndent, c.start);
    EXPECT_EQ(got.dxOffset, c.offset);
    EXPECT_EQ(got.dxRightIndent, c.right);
  }
  const std::string rtf = StreamOut(rich, SF_RTF);
  EXPECT_NE(rtf.find("\\pard\\qc\\li360\\ri144\\fi360 Body"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\pard\\ql\\li0\\ri0\\fi0 Closing"), std::string::npos) << rtf;
  HWND copy = Rich(ES_MULTILINE, {10, 220, 410, 300});
  StreamIn(copy, SF_RTF, rtf);
  EXPECT_EQ(StreamOut(copy, SF_RTF), rtf);
  Select(copy, 7, 7);
  PARAFORMAT read{};
  read.cbSize = sizeof read;
  SendMessageA(copy, EM_GETPARAFORMAT, 0, Addr(&read));
  EXPECT_EQ(read.wAlignment, PFA_CENTER);
  EXPECT_EQ(read.dxStartIndent, 720);
  EXPECT_EQ(read.dxOffset, -360);
}

// A multi-line control wraps its paragraphs at its width between words and
// places each line by its paragraph's indents and alignment.
TEST_F(RichEditTest, LinesWrapAtTheWidthAndFollowTheParagraphFormat) {
  HWND rich = Rich(ES_MULTILINE, {10, 10, 130, 210});
  const std::string words = "alpha beta gamma delta epsilon zeta eta theta";
  SetWindowTextA(rich, words.c_str());
  const auto pos = [&](LONG at) {
    POINTL point{};
    SendMessageA(rich, EM_POSFROMCHAR, Addr(&point), at);
    return point;
  };
  const LONG beta = 6, theta = static_cast<LONG>(words.find("theta"));
  EXPECT_EQ(pos(0).y, pos(beta).y) << "two short words share the first line";
  EXPECT_GT(pos(theta).y, pos(0).y) << "the last word wrapped";
  RECT client;
  GetClientRect(rich, &client);
  for (LONG at = 0; at < static_cast<LONG>(words.size()); ++at) EXPECT_LT(pos(at).x, client.right) << at;
  // Every line starts with a word, at the left edge.
  int lines = 0;
  for (LONG at = 0; at < static_cast<LONG>(words.size()); ++at) {
    if (at > 0 && pos(at).y == pos(at - 1).y) continue;
    ++lines;
    EXPECT_EQ(pos(at).x, pos(0).x) << at;
    EXPECT_NE(words[static_cast<size_t>(at)], ' ') << at;
  }
  EXPECT_GE(lines, 3);
  POINTL last = pos(theta);
  EXPECT_EQ(SendMessageA(rich, EM_CHARFROMPOS, 0, Addr(&last)), theta);

  // Right-aligned with a first-line indent; no wrapping when asked not to.
  PARAFORMAT pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = PFA_RIGHT;
  Select(rich, 0, 0);
  SendMessageA(rich, EM_SETPARAFORMAT, 0, Addr(&pf));
  EXPECT_GT(pos(0).x, 10) << "the first line moved right";
  // The first line 20 pixels in, the others back at the edge.
  pf.dwMask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_OFFSET;
  pf.wAlignment = PFA_LEFT;
  pf.dxStartIndent = 300;
  pf.dxOffset = -300;
  SendMessageA(rich, EM_SETPARAFORMAT, 0, Addr(&pf));
  LONG second = 1;
  while (pos(second).y == pos(0).y) ++second;
  EXPECT_EQ(pos(0).x - pos(second).x, 20);
  SendMessageA(rich, EM_SETTARGETDEVICE, 0, 1);
  EXPECT_EQ(pos(theta).y, pos(0).y) << "one line";
  HWND single = Rich(0, {10, 220, 130, 250});
  SetWindowTextA(single, words.c_str());
  POINTL first{}, end{};
  SendMessageA(single, EM_POSFROMCHAR, Addr(&first), 0);
  SendMessageA(single, EM_POSFROMCHAR, Addr(&end), theta);
  EXPECT_EQ(first.y, end.y) << "a single-line control never wraps";
}

// The formatting rectangle moves where the lines start and narrows where
// they wrap; set to none, the lines go back to the client area.
TEST_F(RichEditTest, TheFormattingRectanglePlacesAndWrapsTheLines) {
  HWND rich = Rich(ES_MULTILINE, {10, 10, 130, 210});
  const std::string words = "alpha beta gamma delta epsilon zeta eta theta";
  SetWindowTextA(rich, words.c_str());
  const auto pos = [&](LONG at) {
    POINTL point{};
    SendMessageA(rich, EM_POSFROMCHAR, Addr(&point), at);
    return point;
  };
  const auto lines = [&] {
    int count = 1;
    for (LONG at = 1; at < static_cast<LONG>(words.size()); ++at) count += pos(at).y != pos(at - 1).y ? 1 : 0;
    return count;
  };
  RECT area{};
  SendMessageA(rich, EM_GETRECT, 0, Addr(&area));
  EXPECT_EQ(area.left, 1);
  EXPECT_EQ(area.top, 1);
  EXPECT_EQ(area.right, 119);
  const POINTL before = pos(0);
  const int linesBefore = lines();
  const RECT inset{12, 7, 70, 150};
  SendMessageA(rich, EM_SETRECT, 0, Addr(&inset));
  SendMessageA(rich, EM_GETRECT, 0, Addr(&area));
  EXPECT_EQ(area.left, 12);
  EXPECT_EQ(area.right, 70);
  EXPECT_EQ(pos(0).x, 12);
  EXPECT_EQ(pos(0).y, 7);
  EXPECT_GT(lines(), linesBefore) << "narrower lines wrap more often";
  for (LONG at = 0; at < static_cast<LONG>(words.size()); ++at) EXPECT_LE(pos(at).x, 70) << at;
  SendMessageA(rich, EM_SETRECT, 0, 0);
  EXPECT_EQ(pos(0).x, before.x);
  EXPECT_EQ(pos(0).y, before.y);
  EXPECT_EQ(lines(), linesBefore);
}

TEST_F(RichEditTest, FormatsRangesOntoADevice) {
  HWND rich = Rich();
  std::string text;
  for (int i = 0; i < 30; ++i) text += "Line " + std::to_string(i) + "\n";
  StreamIn(rich, SF_TEXT, text);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 600);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const int dpi = GetDeviceCaps(memory, LOGPIXELSY);
  auto format = [&](int heightPixels, LONG from, bool render) {
    FORMATRANGE range{};
    range.hdc = range.hdcTarget = memory;
    range.rc = {0, 0, 300 * 1440 / dpi, heightPixels * 1440 / dpi};
    range.rcPage = range.rc;
    range.chrg = {from, -1};
    return SendMessageA(rich, EM_FORMATRANGE, render, Addr(&range));
  };
  const LONG length = static_cast<LONG>(SendMessageA(rich, EM_GETTEXTLENGTHEX, Addr(&(const GETTEXTLENGTHEX&)GETTEXTLENGTHEX{GTL_NUMCHARS, 1200}), 0));
  EXPECT_EQ(format(600, 0, true), length) << "all of it fits";
  const LRESULT page = format(100, 0, false);
  EXPECT_GT(page, 0);
  EXPECT_LT(page, length) << "a short page stops early";
  EXPECT_GT(format(100, static_cast<LONG>(page), false), page) << "the next page goes on";
  EXPECT_TRUE(SendMessageA(rich, EM_DISPLAYBAND, 0, 0));
  EXPECT_EQ(format(0, 0, false), 7) << "the first line goes on every page, so that paging ends";
  SendMessageA(rich, EM_FORMATRANGE, FALSE, 0);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  SetWindowTextA(rich, "Rich text: bold, italic, red");
  Select(rich, 11, 15);
  CHARFORMATA bold = Format(CFM_BOLD | CFM_SIZE, CFE_BOLD);
  bold.yHeight = 320;
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, Addr(&bold));
  Select(rich, 17, 23);
  CHARFORMATA italic = Format(CFM_ITALIC, CFE_ITALIC);
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, Addr(&italic));
  Select(rich, 25, 28);
  CHARFORMATA red = Format(CFM_COLOR);
  red.crTextColor = RGB(220, 0, 0);
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, Addr(&red));
  Select(rich, 0, 0);
  UpdateWindow(parent);
  SaveWindowAsPng(parent, PicturePath("rich_edit.png").c_str());
}

// The control keeps its characters' widths between layouts; after typing,
// deleting, formatting, undoing and a password character, every caret
// position is that of a control given the same text afresh.
TEST_F(RichEditTest, PositionsAfterEditsAreThoseOfTheSameTextAfresh) {
  HWND edited = Rich(ES_MULTILINE | ES_AUTOHSCROLL);
  SendMessageA(edited, EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
  auto positions = [](HWND rich) {
    std::vector<std::pair<LONG, LONG>> out;
    const auto length = static_cast<LONG>(SendMessageA(rich, WM_GETTEXTLENGTH, 0, 0));
    for (LONG at = 0; at <= length; ++at) {
      POINTL point{};
      SendMessageA(rich, EM_POSFROMCHAR, Addr(&point), at);
      out.emplace_back(point.x, point.y);
    }
    return out;
  };
  auto afresh = [&](HWND rich, LONG boldFrom = 0, LONG boldTo = 0) {
    HWND fresh = Rich(ES_MULTILINE | ES_AUTOHSCROLL);
    SetWindowTextA(fresh, Text(rich).c_str());
    if (boldTo > boldFrom) {
      Select(fresh, boldFrom, boldTo);
      CHARFORMATA bold = Format(CFM_BOLD, CFE_BOLD);
      SendMessageA(fresh, EM_SETCHARFORMAT, SCF_SELECTION, Addr(&bold));
    }
    auto out = positions(fresh);
    DestroyWindow(fresh);
    return out;
  };
  SetFocus(edited);
  for (char c : std::string("Wide words on one line")) SendMessageA(edited, WM_CHAR, static_cast<WPARAM>(c), 0);
  EXPECT_EQ(positions(edited), afresh(edited));
  Select(edited, 5, 5);
  SendMessageA(edited, WM_CHAR, 'W', 0);  // "Wide Wwords ..."
  Select(edited, 0, 1);
  SendMessageA(edited, WM_CHAR, '\b', 0);
  EXPECT_EQ(Text(edited), "ide Wwords on one line");
  EXPECT_EQ(positions(edited), afresh(edited));
  Select(edited, 4, 10);
  CHARFORMATA bold = Format(CFM_BOLD, CFE_BOLD);
  SendMessageA(edited, EM_SETCHARFORMAT, SCF_SELECTION, Addr(&bold));
  EXPECT_EQ(positions(edited), afresh(edited, 4, 10));
  ASSERT_TRUE(SendMessageA(edited, EM_UNDO, 0, 0));
  EXPECT_EQ(positions(edited), afresh(edited));
  // A second paragraph.
  Select(edited, -1, -1);
  SendMessageA(edited, WM_CHAR, '\r', 0);
  SendMessageA(edited, WM_CHAR, 'M', 0);
  EXPECT_EQ(positions(edited), afresh(edited));
  // Every character shown as the password character.
  const auto shown = positions(edited);
  SendMessageA(edited, EM_SETPASSWORDCHAR, '*', 0);
  const auto hidden = positions(edited);
  EXPECT_NE(hidden, shown);
  SendMessageA(edited, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(positions(edited), shown);
}

// An unwrapped control answers a caret position in a left-aligned paragraph
// from its kept widths without laying its lines out (typing asks for two
// per line at every character); the positions are those of a wrapping
// control whose short paragraphs lay out as one line each.
TEST_F(RichEditTest, UnwrappedLeftAlignedPositionsNeedNoLayout) {
  const struct {
    WORD alignment;
    LONG indent;
  } paragraphs[] = {{PFA_LEFT, 0}, {PFA_LEFT, 300}, {PFA_CENTER, 0}, {PFA_RIGHT, 150}, {PFA_LEFT, 0}};
  const std::string text = "first words\rindented\rcentred\rright\rlast";
  auto make = [&](DWORD style) {
    HWND rich = Rich(style);
    SetWindowTextA(rich, text.c_str());
    LONG start = 0;
    for (const auto& p : paragraphs) {
      Select(rich, start, start);
      PARAFORMAT pf{};
      pf.cbSize = sizeof pf;
      pf.dwMask = PFM_ALIGNMENT | PFM_STARTINDENT;
      pf.wAlignment = p.alignment;
      pf.dxStartIndent = p.indent;
      SendMessageA(rich, EM_SETPARAFORMAT, 0, Addr(&pf));
      start = static_cast<LONG>(text.find('\r', static_cast<size_t>(start)) + 1);
    }
    return rich;
  };
  HWND unwrapped = make(ES_MULTILINE | ES_AUTOHSCROLL);
  HWND wrapping = make(ES_MULTILINE);
  const auto length = static_cast<LONG>(text.size());
  int fromWidths = 0;
  uint64_t unwrappedLayouts = 0, wrappingLayouts = 0;
  for (LONG at = 0; at <= length; ++at) {
    SCOPED_TRACE(at);
    POINTL fast{}, laid{};
    uint64_t before = RichEditLayouts();
    SendMessageA(unwrapped, EM_POSFROMCHAR, Addr(&fast), at);
    unwrappedLayouts += RichEditLayouts() - before;
    before = RichEditLayouts();
    SendMessageA(wrapping, EM_POSFROMCHAR, Addr(&laid), at);
    wrappingLayouts += RichEditLayouts() - before;
    EXPECT_EQ(fast.x, laid.x);
    EXPECT_EQ(fast.y, laid.y);
    const size_t paragraph = static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\r'));
    if (paragraphs[paragraph].alignment == PFA_LEFT) ++fromWidths;
  }
  EXPECT_EQ(wrappingLayouts, static_cast<uint64_t>(length + 1)) << "one layout per position";
  EXPECT_EQ(unwrappedLayouts, static_cast<uint64_t>(length + 1 - fromWidths)) << "none in a left-aligned paragraph";
  EXPECT_GT(fromWidths, 20);
}

// Typing into an unwrapped line, the in-place editor asks after every
// character for the line count, the line's length and the line's two end
// positions, besides the resize request: the paragraph breaks and the
// line's height are found once per character, and each letter is measured
// once in each format. Every position is still the sum of the widths its
// letters have when measured alone in a control of their own.
TEST_F(RichEditTest, TypingFindsBreaksAndHeightOncePerCharacterAndMeasuresEachLetterOnce) {
  const std::string plain = "the quick brown fox jumps over the lazy dog and back";
  const std::string bold = "quick bold words";
  auto aloneWidth = [&](char c, bool isBold) {
    HWND one = Rich(ES_MULTILINE | ES_AUTOHSCROLL);
    if (isBold) {
      CHARFORMATA f = Format(CFM_BOLD, CFE_BOLD);
      SendMessageA(one, EM_SETCHARFORMAT, SCF_SELECTION, Addr(&f));
    }
    SendMessageA(one, WM_CHAR, static_cast<WPARAM>(c), 0);
    POINTL from{}, to{};
    SendMessageA(one, EM_POSFROMCHAR, Addr(&from), 0);
    SendMessageA(one, EM_POSFROMCHAR, Addr(&to), 1);
    DestroyWindow(one);
    return static_cast<int>(to.x - from.x);
  };
  std::vector<std::pair<char, bool>> typed;
  for (char c : plain) typed.emplace_back(c, false);
  for (char c : bold) typed.emplace_back(c, true);
  std::map<std::pair<char, bool>, int> widths;
  for (const auto& letter : typed)
    if (!widths.count(letter)) widths[letter] = aloneWidth(letter.first, letter.second);
  ASSERT_NE(widths[std::make_pair('i', false)], widths[std::make_pair('w', false)]);

  HWND rich = Rich(ES_MULTILINE | ES_AUTOHSCROLL);
  SendMessageA(rich, EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE | ENM_CHANGE);
  const uint64_t walks = RichEditTextWalks();
  const uint64_t measured = RichEditMeasuredCharacters();
  int expected = 0;
  for (size_t i = 0; i < typed.size(); ++i) {
    SCOPED_TRACE(i);
    if (i == plain.size()) {
      CHARFORMATA f = Format(CFM_BOLD, CFE_BOLD);
      SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, Addr(&f));
    }
    SendMessageA(rich, WM_CHAR, static_cast<WPARAM>(typed[i].first), 0);
    expected += widths[typed[i]];
    ASSERT_EQ(SendMessageA(rich, EM_GETLINECOUNT, 0, 0), 1);
    const auto length = static_cast<LONG>(SendMessageA(rich, EM_LINELENGTH, 0, 0));
    ASSERT_EQ(length, static_cast<LONG>(i + 1));
    POINTL first{}, last{};
    SendMessageA(rich, EM_POSFROMCHAR, Addr(&first), 0);
    SendMessageA(rich, EM_POSFROMCHAR, Addr(&last), length);
    EXPECT_EQ(last.x - first.x, expected);
    EXPECT_EQ(last.y, first.y);
  }
  EXPECT_EQ(RichEditTextWalks() - walks, 2 * typed.size()) << "the breaks and the line height once per character";
  EXPECT_EQ(RichEditMeasuredCharacters() - measured, widths.size()) << "each letter once in each format";
}

// A plain-text control has one format, the default: a new default size
// moves every position (the kept widths are measured again).
TEST_F(RichEditTest, APlainTextControlsNewDefaultSizeMovesItsPositions) {
  HWND rich = Rich(ES_MULTILINE | ES_AUTOHSCROLL);
  SendMessageA(rich, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
  SetWindowTextA(rich, "WWWW");
  auto end = [&] {
    POINTL point{};
    SendMessageA(rich, EM_POSFROMCHAR, Addr(&point), 4);
    return point.x;
  };
  const LONG before = end();
  CHARFORMATA larger = Format(CFM_SIZE);
  larger.yHeight = 480;
  ASSERT_TRUE(SendMessageA(rich, EM_SETCHARFORMAT, SCF_DEFAULT, Addr(&larger)));
  EXPECT_GT(end(), before);
}

// The text's length in UTF-8, counted without making the text, is the
// length of the text got, line ends as CR LF.
TEST_F(RichEditTest, TheTextLengthCountsTheBytesOfTheText) {
  HWND rich = Rich();
  const char* texts[] = {"", "plain", "two\r\nlines\r\n", "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\r\nend"};
  for (const char* text : texts) {
    SetWindowTextA(rich, text);
    EXPECT_EQ(Text(rich), text);
    EXPECT_EQ(static_cast<size_t>(GetWindowTextLengthA(rich)), std::strlen(text)) << text;
    GETTEXTLENGTHEX bytes{GTL_USECRLF, CP_UTF8};
    EXPECT_EQ(static_cast<size_t>(SendMessageA(rich, EM_GETTEXTLENGTHEX, Addr(&bytes), 0)), std::strlen(text)) << text;
  }
}

// EM_GETTEXTEX hands out the text in the control's own UTF-16 units (or in
// UTF-8), whole or the selection, line ends as kept or as CR LF, cut to the
// buffer between characters; EM_SETTEXTEX puts such text back unchanged.
TEST_F(RichEditTest, TheTextGoesOutAndComesBackInTheControlsOwnUnits) {
  HWND rich = Rich();
  const std::u16string text = u"ab\rc\U0001F600d";
  SETTEXTEX all{ST_DEFAULT, CP_RICHEDIT_UTF16};
  ASSERT_TRUE(SendMessageA(rich, EM_SETTEXTEX, Addr(&all), Addr(text.c_str())));
  Select(rich, 1, 6);
  struct Case {
    DWORD flags;
    UINT codepage;
    DWORD room;  // units (bytes for UTF-8), the terminating zero among them
    std::u16string wide;
    std::string narrow;
  };
  const Case cases[] = {
      {GT_DEFAULT, CP_RICHEDIT_UTF16, 64, text, ""},
      {GT_USECRLF, CP_RICHEDIT_UTF16, 64, u"ab\r\nc\U0001F600d", ""},
      {GT_SELECTION, CP_RICHEDIT_UTF16, 64, u"b\rc\U0001F600", ""},
      // Cut before the pair that would not fit whole, and before a CR LF.
      {GT_DEFAULT, CP_RICHEDIT_UTF16, 6, u"ab\rc", ""},
      {GT_USECRLF, CP_RICHEDIT_UTF16, 4, u"ab", ""},
      {GT_DEFAULT, CP_UTF8, 64, u"", "ab\rc\xF0\x9F\x98\x80" "d"},
      {GT_USECRLF, CP_UTF8, 64, u"", "ab\r\nc\xF0\x9F\x98\x80" "d"},
  };
  for (const Case& row : cases) {
    GETTEXTEX how{row.codepage == CP_UTF8 ? row.room : row.room * 2, row.flags, row.codepage, nullptr, nullptr};
    if (row.codepage == CP_RICHEDIT_UTF16) {
      std::u16string got(64, u'#');
      const LRESULT count = SendMessageA(rich, EM_GETTEXTEX, Addr(&how), Addr(got.data()));
      EXPECT_EQ(got.substr(0, static_cast<size_t>(count)), row.wide) << row.flags << " " << row.room;
      EXPECT_EQ(got[static_cast<size_t>(count)], u'\0');
    } else {
      std::string got(64, '#');
      const LRESULT count = SendMessageA(rich, EM_GETTEXTEX, Addr(&how), Addr(got.data()));
      EXPECT_EQ(got.substr(0, static_cast<size_t>(count)), row.narrow) << row.flags;
    }
  }
  // UTF-16 text is plain, even when it reads like RTF; setting the whole
  // text is no undo step and leaves the control unmodified.
  SendMessageA(rich, WM_CHAR, 'x', 0);
  const std::u16string rtfLike = u"{\\rtf1 not rich}";
  ASSERT_TRUE(SendMessageA(rich, EM_SETTEXTEX, Addr(&all), Addr(rtfLike.c_str())));
  EXPECT_EQ(Text(rich), "{\\rtf1 not rich}");
  EXPECT_FALSE(SendMessageA(rich, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessageA(rich, EM_GETMODIFY, 0, 0));
  // The selection replaced, as one undo step with ST_KEEPUNDO.
  Select(rich, 1, 6);
  SETTEXTEX selection{ST_SELECTION | ST_KEEPUNDO, CP_RICHEDIT_UTF16};
  ASSERT_TRUE(SendMessageA(rich, EM_SETTEXTEX, Addr(&selection), Addr(u"\u00E9")));
  EXPECT_EQ(Text(rich), "{\xC3\xA9 not rich}");
  EXPECT_TRUE(SendMessageA(rich, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(rich), "{\\rtf1 not rich}");
  // UTF-8 text as WM_SETTEXT takes it: RTF is read.
  SETTEXTEX narrow{ST_DEFAULT, CP_UTF8};
  ASSERT_TRUE(SendMessageA(rich, EM_SETTEXTEX, Addr(&narrow), Addr("{\\rtf1 rich}")));
  EXPECT_EQ(Text(rich), "rich");
  // A typed character beyond 16 bits goes in as its surrogate pair.
  SetWindowTextA(rich, "");
  SendMessageA(rich, WM_CHAR, 0x1F600, 0);
  EXPECT_EQ(Text(rich), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace korvane::user::test
