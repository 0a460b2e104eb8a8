// The rich edit control. Its text is UTF-16 (positions count UTF-16 units,
// paragraphs end with '\r'), each character with one of a table of formats.
// Typing takes the format at the caret; formats change by selection, word,
// default or all. Text streams in and out as plain text or RTF, goes through
// the clipboard in both forms, is searched (EM_FINDTEXT), and is drawn on
// the window or onto any device context (EM_FORMATRANGE). Lines are the
// paragraphs; the view scrolls.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/crt.h"
#include "platform/kernel/letter_case.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls/character_widths.h"
#include "platform/user/edit_format_rect.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/rtf_codec.h"
#include "platform/user/controls/unit_scan.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/rich_edit.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system_metrics.h"
#include "platform/user/user.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

constexpr LONG kDefaultLimit = 32767;
constexpr size_t kMostUndo = 100;
constexpr int kRichEditMargin = 1;
constexpr LONG kStreamChunk = 4096;

struct Snapshot {
  std::u16string text;
  std::vector<uint16_t> formats;
  LONG anchor = 0, caret = 0;
};

class RichEditState : public ControlState {
 public:
  std::u16string text;
  std::vector<uint16_t> formats;        // one per character: an index into table
  std::vector<CharFormat> table{CharFormat{}};
  std::vector<HFONT> fonts;             // made on demand, one per table entry
  CharFormat defaultFormat;
  CharFormat typing;                    // the format of what is typed next
  bool typingSet = false;
  LONG anchor = 0, caret = 0;
  LONG limit = kDefaultLimit;
  int textMode = TM_RICHTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE;
  DWORD langOptions = IMF_AUTOFONT | IMF_DUALFONT;
  DWORD options = 0;
  DWORD eventMask = 0;
  bool autoUrl = false;
  COLORREF background = CLR_DEFAULT;
  bool modified = false;
  bool hideSelection = false;
  char passwordChar = 0;
  std::vector<Snapshot> undo, redo;
  int topLine = 0;
  // What the vertical scroll bar was last given: its range's end, page and
  // position.
  int barMax = -1, barPage = -1, barPos = -1;
  bool dragging = false;
  // EM_SETTARGETDEVICE's line width: -1 as the style says (multi-line
  // controls without ES_AUTOHSCROLL wrap at the window's width), 0 at the
  // window's width, 1 never, else that many twips.
  LONG lineWidth = -1;
  // EM_SETRECT's formatting rectangle (client coordinates); without one
  // the client area less the margin.
  RECT formatRect{};
  bool formatRectSet = false;
  // The last EM_FORMATRANGE, drawn again by EM_DISPLAYBAND.
  FORMATRANGE lastRange{};
  bool haveRange = false;
  // The characters' widths as the window shows them, and the password
  // character they were measured with.
  CharacterWidths windowWidths;
  char widthsPassword = 0;
  // The width of a unit in a format as the window shows it, by format
  // index << 16 | unit: a character is measured alone, so its width is
  // that of every other like it in its format (typing mostly repeats
  // the letters already measured).
  std::unordered_map<uint32_t, int> unitWidths;
  // Counts the changes to the text and its formats; the kept widths are
  // current while `widthsEdits` equals it.
  uint64_t edits = 0;
  uint64_t widthsEdits = ~uint64_t{0};
  // Where the text's '\r's are, found again once the text changed: typing
  // asks for the line count, a line's length, the paragraphs of two caret
  // positions and of a resize request at every character.
  mutable std::vector<size_t> breaks;
  mutable uint64_t breaksEdits = ~uint64_t{0};
  // The last height and ascent measured for a line of characters [from,
  // to), as of edit `edits`: a resize request and the caret positions
  // after a character ask for the same line's.
  struct LineHeight {
    uint64_t edits = ~uint64_t{0};
    LONG from = 0, to = 0;
    int height = 0, ascent = 0;
  } lastLineHeight;
  // The metrics of each format's font as the window shows it.
  std::vector<std::optional<TEXTMETRICA>> windowMetrics;
  // The context the window's text is measured on, made when first needed
  // and kept: typing measures a character or a font at nearly every
  // message, and a window context is dear to get.
  HDC measuring = nullptr;

  ~RichEditState() override {
    if (measuring) DeleteDC(measuring);
  }
};

LONG Length(const RichEditState& s) { return static_cast<LONG>(s.text.size()); }
LONG SelMin(const RichEditState& s) { return std::min(s.anchor, s.caret); }
LONG SelMax(const RichEditState& s) { return std::max(s.anchor, s.caret); }
bool IsReadOnly(HWND hwnd, const RichEditState& s) {
  return (StyleOf(hwnd) & ES_READONLY) || (s.options & ECO_READONLY);
}
bool IsRich(const RichEditState& s) { return (s.textMode & TM_RICHTEXT) != 0; }

uint16_t FormatIndex(RichEditState& s, const CharFormat& f) {
  for (size_t i = 0; i < s.table.size(); ++i) {
    if (s.table[i] == f) return static_cast<uint16_t>(i);
  }
  if (s.table.size() >= 0xFFFF) return 0;
  s.table.push_back(f);
  return static_cast<uint16_t>(s.table.size() - 1);
}

// The format typed text takes: the one chosen for typing, or that of the
// character before the caret, or the default.
CharFormat InsertionFormat(const RichEditState& s) {
  if (s.typingSet) return s.typing;
  const LONG at = SelMin(s);
  if (!IsRich(s) || s.text.empty()) return s.defaultFormat;
  if (at > 0) return s.table[s.formats[static_cast<size_t>(at - 1)]];
  return s.table[s.formats[0]];
}

std::vector<TextRun> RunsOf(const RichEditState& s, LONG from, LONG to) {
  std::vector<TextRun> runs;
  for (LONG i = from; i < to; ++i) {
    const CharFormat& f = s.table[s.formats[static_cast<size_t>(i)]];
    if (runs.empty() || !(runs.back().format == f)) runs.push_back({f, {}});
    runs.back().text += s.text[static_cast<size_t>(i)];
  }
  return runs;
}

void Remember(RichEditState& s) {
  s.undo.push_back({s.text, s.formats, s.anchor, s.caret});
  const size_t most = (s.textMode & TM_SINGLELEVELUNDO) ? 1 : kMostUndo;
  while (s.undo.size() > most) s.undo.erase(s.undo.begin());
  s.redo.clear();
}

void Restore(RichEditState& s, const Snapshot& snap) {
  s.text = snap.text;
  s.formats = snap.formats;
  ++s.edits;
  s.anchor = snap.anchor;
  s.caret = snap.caret;
}

void NotifySelection(HWND hwnd, RichEditState& s) {
  if (!(s.eventMask & ENM_SELCHANGE)) return;
  SELCHANGE notice{};
  notice.chrg = {SelMin(s), SelMax(s)};
  notice.seltyp = SelMin(s) == SelMax(s) ? SEL_EMPTY : SEL_TEXT;
  SendNotify(hwnd, &notice.nmhdr, EN_SELCHANGE);
}

void RequestResize(HWND hwnd, RichEditState& s);

void Changed(HWND hwnd, RichEditState& s) {
  s.modified = true;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (s.eventMask & ENM_UPDATE) NotifyParent(hwnd, EN_UPDATE);
  if (s.eventMask & ENM_CHANGE) NotifyParent(hwnd, EN_CHANGE);
  if (s.eventMask & ENM_REQUESTRESIZE) RequestResize(hwnd, s);
}

void Select(HWND hwnd, RichEditState& s, LONG anchor, LONG caret) {
  const LONG length = Length(s);
  if (anchor < 0) {  // (-1, x): no selection at the end
    anchor = caret = length;
  }
  if (caret < 0 || caret > length) caret = length;
  anchor = std::clamp<LONG>(anchor, 0, length);
  // Never inside a surrogate pair.
  auto settle = [&](LONG at) {
    if (at > 0 && at < length && (s.text[static_cast<size_t>(at)] & 0xFC00) == 0xDC00) ++at;
    return at;
  };
  anchor = settle(anchor);
  caret = settle(caret);
  if (anchor == s.anchor && caret == s.caret) return;
  s.anchor = anchor;
  s.caret = caret;
  s.typingSet = false;
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifySelection(hwnd, s);
}

// Replaces the selection by runs (the text's own formats, or for plain text
// the insertion format); false when the limit would be passed.
bool ReplaceSelection(HWND hwnd, RichEditState& s, const std::vector<TextRun>& runs, bool undoable) {
  size_t added = 0;
  for (const TextRun& run : runs) added += run.text.size();
  const LONG from = SelMin(s), to = SelMax(s);
  if (Length(s) - (to - from) + static_cast<LONG>(added) > s.limit) return false;
  if (undoable) Remember(s);
  std::u16string inserted;
  std::vector<uint16_t> formats;
  for (const TextRun& run : runs) {
    inserted += run.text;
    formats.insert(formats.end(), run.text.size(), FormatIndex(s, IsRich(s) ? run.format : s.defaultFormat));
  }
  s.text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), inserted);
  s.formats.erase(s.formats.begin() + from, s.formats.begin() + to);
  s.formats.insert(s.formats.begin() + from, formats.begin(), formats.end());
  ++s.edits;
  s.anchor = s.caret = from + static_cast<LONG>(inserted.size());
  s.typingSet = false;
  Changed(hwnd, s);
  NotifySelection(hwnd, s);
  return true;
}

// Plain text as the control keeps it: line ends become '\r'.
std::u16string Paragraphs(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    out += text[i] == u'\n' ? u'\r' : text[i];
  }
  return out;
}

bool ReplaceWithPlain(HWND hwnd, RichEditState& s, std::u16string_view text, bool undoable) {
  return ReplaceSelection(hwnd, s, {{InsertionFormat(s), Paragraphs(text)}}, undoable);
}

std::string Utf8Of(const RichEditState& s, LONG from, LONG to, bool crlf) {
  const std::u16string_view part =
      std::u16string_view(s.text).substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  std::string out = Utf16ToUtf8(part);
  if (!crlf) return out;
  const size_t breaks = CountBreaks(part);
  if (breaks == 0) return out;
  std::string lines;
  lines.reserve(out.size() + breaks);
  for (size_t at = 0, next; at < out.size(); at = next + 1) {
    next = out.find('\r', at);
    if (next == std::string::npos) {
      lines.append(out, at, std::string::npos);
      break;
    }
    lines.append(out, at, next + 1 - at);
    lines += '\n';
  }
  return lines;
}

// The length of Utf8Of(s, 0, Length(s), crlf), counted without making it.
size_t Utf8LengthOf(const RichEditState& s, bool crlf) {
  const std::u16string& text = s.text;
  // Mostly ASCII: one byte a character, two for a '\r' taken as CR LF.
  if (AllAscii(text)) return text.size() + (crlf ? CountBreaks(text) : 0);
  size_t length = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      length += c == u'\r' && crlf ? 2 : 1;
    } else if (c < 0x800) {
      length += 2;
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      length += 4;
      ++i;
    } else {
      length += 3;  // a lone surrogate becomes the three-byte replacement character
    }
  }
  return length;
}

// ------------------------------------------------------------ formats

CharFormat FromRecord(const CharFormat& old, DWORD mask, DWORD effects, LONG height, LONG offset, COLORREF colour,
                      BYTE charSet, BYTE pitch, const std::string& face) {
  CharFormat f = old;
  if (mask & CFM_BOLD) f.bold = (effects & CFE_BOLD) != 0;
  if (mask & CFM_ITALIC) f.italic = (effects & CFE_ITALIC) != 0;
  if (mask & CFM_UNDERLINE) f.underline = (effects & CFE_UNDERLINE) != 0;
  if (mask & CFM_STRIKEOUT) f.strikeout = (effects & CFE_STRIKEOUT) != 0;
  if (mask & CFM_LINK) f.link = (effects & CFE_LINK) != 0;
  if (mask & CFM_COLOR) {
    f.autoColor = (effects & CFE_AUTOCOLOR) != 0;
    f.color = f.autoColor ? 0 : colour;
  }
  if (mask & CFM_SIZE) f.heightTwips = std::clamp<LONG>(height, 20, 32760);
  if (mask & CFM_OFFSET) f.offsetTwips = std::clamp<LONG>(offset, -32760, 32760);
  if (mask & CFM_CHARSET) f.charSet = charSet;
  if (mask & CFM_FACE) {
    f.face = face;
    f.pitchAndFamily = pitch;
  }
  return f;
}

// Reads either record form (by its size); false for a size that is neither.
bool ReadRecord(LPARAM lParam, DWORD* mask, CharFormat* merged, const CharFormat& old) {
  const auto* narrow = reinterpret_cast<const CHARFORMATA*>(lParam);
  if (!narrow) return false;
  std::string face;
  if (narrow->cbSize == sizeof(CHARFORMATW)) {
    const auto* wide = reinterpret_cast<const CHARFORMATW*>(lParam);
    face = Utf16ToUtf8(std::u16string(wide->szFaceName, std::char_traits<char16_t>::length(wide->szFaceName) < LF_FACESIZE_RICH
                                                            ? std::char_traits<char16_t>::length(wide->szFaceName)
                                                            : LF_FACESIZE_RICH));
    *mask = wide->dwMask;
    *merged = FromRecord(old, wide->dwMask, wide->dwEffects, wide->yHeight, wide->yOffset, wide->crTextColor,
                         wide->bCharSet, wide->bPitchAndFamily, face);
    return true;
  }
  if (narrow->cbSize != sizeof(CHARFORMATA)) return false;
  face.assign(narrow->szFaceName, strnlen(narrow->szFaceName, LF_FACESIZE_RICH));
  *mask = narrow->dwMask;
  *merged = FromRecord(old, narrow->dwMask, narrow->dwEffects, narrow->yHeight, narrow->yOffset, narrow->crTextColor,
                       narrow->bCharSet, narrow->bPitchAndFamily, face);
  return true;
}

bool WriteRecord(LPARAM lParam, const CharFormat& f, DWORD mask) {
  auto* narrow = reinterpret_cast<CHARFORMATA*>(lParam);
  if (!narrow) return false;
  DWORD effects = (f.bold ? CFE_BOLD : 0u) | (f.italic ? CFE_ITALIC : 0u) | (f.underline ? CFE_UNDERLINE : 0u) |
                  (f.strikeout ? CFE_STRIKEOUT : 0u) | (f.link ? CFE_LINK : 0u) | (f.autoColor ? CFE_AUTOCOLOR : 0u);
  if (narrow->cbSize == sizeof(CHARFORMATW)) {
    auto* wide = reinterpret_cast<CHARFORMATW*>(lParam);
    wide->dwMask = mask;
    wide->dwEffects = effects;
    wide->yHeight = f.heightTwips;
    wide->yOffset = f.offsetTwips;
    wide->crTextColor = f.color;
    wide->bCharSet = f.charSet;
    wide->bPitchAndFamily = f.pitchAndFamily;
    std::u16string face = Utf8ToUtf16(f.face).substr(0, LF_FACESIZE_RICH - 1);
    std::fill(std::begin(wide->szFaceName), std::end(wide->szFaceName), u'\0');
    std::copy(face.begin(), face.end(), wide->szFaceName);
    return true;
  }
  if (narrow->cbSize != sizeof(CHARFORMATA)) return false;
  narrow->dwMask = mask;
  narrow->dwEffects = effects;
  narrow->yHeight = f.heightTwips;
  narrow->yOffset = f.offsetTwips;
  narrow->crTextColor = f.color;
  narrow->bCharSet = f.charSet;
  narrow->bPitchAndFamily = f.pitchAndFamily;
  std::memset(narrow->szFaceName, 0, sizeof narrow->szFaceName);
  std::memcpy(narrow->szFaceName, f.face.data(), std::min<size_t>(f.face.size(), LF_FACESIZE_RICH - 1));
  return true;
}

bool IsWordChar(char16_t c) { return c != u' ' && c != u'\t' && c != u'\r' && c != u'.' && c != u',' && c != u';'; }

std::pair<LONG, LONG> WordAt(const RichEditState& s, LONG at) {
  LONG from = at, to = at;
  while (from > 0 && IsWordChar(s.text[static_cast<size_t>(from - 1)])) --from;
  while (to < Length(s) && IsWordChar(s.text[static_cast<size_t>(to)])) ++to;
  return {from, to};
}

// ------------------------------------------------------------- search

// What makes a whole word for a search: letters, digits and "_"; beyond
// ASCII every character but the Latin-1 signs and the blocks of
// punctuation, symbols and spaces.
bool IsSearchWordChar(char16_t c) {
  if (c < 0x80) return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
  if (c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;
  if (c >= 0x3000 && c <= 0x303F) return false;
  return true;
}

char16_t FoldCase(char16_t c) { return static_cast<char16_t>(ToLowerCodePoint(c)); }

// EM_FINDTEXT(EX): where the text occurs in the range, or -1; `found` gets
// the occurrence's range.
LONG FindText(const RichEditState& s, WPARAM flags, CHARRANGE range, LPCSTR what, CHARRANGE* found) {
  *found = {-1, -1};
  if (!what) return -1;
  const std::u16string needle = Paragraphs(Utf8ToUtf16(what));
  const LONG size = static_cast<LONG>(needle.size());
  const LONG length = Length(s);
  if (size == 0) return -1;
  const bool down = (flags & FR_DOWN) != 0;
  const bool matchCase = (flags & FR_MATCHCASE) != 0;
  const bool wholeWord = (flags & FR_WHOLEWORD) != 0;
  const LONG from = std::clamp<LONG>(range.cpMin, 0, length);
  const LONG limit = range.cpMax < 0 ? (down ? length : 0) : std::clamp<LONG>(range.cpMax, 0, length);
  auto joined = [](char16_t a, char16_t b) { return IsSearchWordChar(a) && IsSearchWordChar(b); };
  auto occursAt = [&](LONG at) {
    for (LONG i = 0; i < size; ++i) {
      const char16_t c = s.text[static_cast<size_t>(at + i)];
      const char16_t w = needle[static_cast<size_t>(i)];
      if (c != w && (matchCase || FoldCase(c) != FoldCase(w))) return false;
    }
    if (!wholeWord) return true;
    if (at > 0 && joined(s.text[static_cast<size_t>(at - 1)], needle.front())) return false;
    return at + size >= length || !joined(needle.back(), s.text[static_cast<size_t>(at + size)]);
  };
  LONG at = -1;
  if (down) {
    for (LONG i = from; i + size <= limit && at < 0; ++i)
      if (occursAt(i)) at = i;
  } else {
    for (LONG i = from - size; i >= limit && at < 0; --i)
      if (occursAt(i)) at = i;
  }
  if (at >= 0) *found = {at, at + size};
  return at;
}

LRESULT SetCharFormat(HWND hwnd, RichEditState& s, WPARAM which, LPARAM lParam) {
  DWORD mask = 0;
  CharFormat probe;
  if (!ReadRecord(lParam, &mask, &probe, s.defaultFormat)) return FALSE;
  auto applyRange = [&](LONG from, LONG to) {
    if (from == to) return;
    Remember(s);
    for (LONG i = from; i < to; ++i) {
      CharFormat merged;
      ReadRecord(lParam, &mask, &merged, s.table[s.formats[static_cast<size_t>(i)]]);
      s.formats[static_cast<size_t>(i)] = FormatIndex(s, merged);
    }
    ++s.edits;
    Changed(hwnd, s);
  };
  if (which & SCF_ALL) {
    if (!IsRich(s)) ReadRecord(lParam, &mask, &s.defaultFormat, s.defaultFormat);
    applyRange(0, Length(s));
    return TRUE;
  }
  if (which & SCF_SELECTION) {
    if (!IsRich(s)) return FALSE;  // plain text has one format: the default
    LONG from = SelMin(s), to = SelMax(s);
    if (from == to && (which & SCF_WORD)) std::tie(from, to) = WordAt(s, from);
    if (from == to) {
      // An empty selection: the format of what is typed next.
      ReadRecord(lParam, &mask, &s.typing, InsertionFormat(s));
      s.typingSet = true;
      return TRUE;
    }
    applyRange(from, to);
    return TRUE;
  }
  ReadRecord(lParam, &mask, &s.defaultFormat, s.defaultFormat);
  if (!IsRich(s)) {
    for (auto& index : s.formats) index = FormatIndex(s, s.defaultFormat);
    ++s.edits;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT GetCharFormat(RichEditState& s, WPARAM which, LPARAM lParam) {
  if (which == SCF_DEFAULT) return WriteRecord(lParam, s.defaultFormat, CFM_ALL) ? CFM_ALL : 0;
  const LONG from = SelMin(s), to = SelMax(s);
  if (from == to) return WriteRecord(lParam, InsertionFormat(s), CFM_ALL) ? CFM_ALL : 0;
  // The fields the whole selection shares.
  const CharFormat first = s.table[s.formats[static_cast<size_t>(from)]];
  DWORD mask = CFM_ALL;
  for (LONG i = from + 1; i < to; ++i) {
    const CharFormat& f = s.table[s.formats[static_cast<size_t>(i)]];
    if (f.bold != first.bold) mask &= ~CFM_BOLD;
    if (f.italic != first.italic) mask &= ~CFM_ITALIC;
    if (f.underline != first.underline) mask &= ~CFM_UNDERLINE;
    if (f.strikeout != first.strikeout) mask &= ~CFM_STRIKEOUT;
    if (f.link != first.link) mask &= ~CFM_LINK;
    if (f.autoColor != first.autoColor || f.color != first.color) mask &= ~CFM_COLOR;
    if (f.heightTwips != first.heightTwips) mask &= ~CFM_SIZE;
    if (f.offsetTwips != first.offsetTwips) mask &= ~CFM_OFFSET;
    if (f.face != first.face) mask &= ~CFM_FACE;
    if (f.charSet != first.charSet) mask &= ~CFM_CHARSET;
  }
  return WriteRecord(lParam, first, mask) ? mask : 0;
}

// ------------------------------------------------------------ streams

LRESULT StreamIn(HWND hwnd, RichEditState& s, WPARAM kind, EDITSTREAM* stream) {
  if (!stream || !stream->pfnCallback) return 0;
  std::string bytes;
  std::vector<BYTE> buffer(static_cast<size_t>(kStreamChunk));
  stream->dwError = 0;
  for (;;) {
    LONG got = 0;
    const DWORD error = stream->pfnCallback(stream->dwCookie, buffer.data(), kStreamChunk, &got);
    if (error != 0) {
      stream->dwError = error;
      return 0;
    }
    if (got <= 0) break;
    bytes.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(std::min(got, kStreamChunk)));
    if (bytes.size() > static_cast<size_t>(s.limit) * 16 + 65536) {  // far beyond what could fit
      stream->dwError = static_cast<DWORD>(-16);
      return 0;
    }
  }
  std::vector<TextRun> runs;
  const UINT format = static_cast<UINT>(kind) & 0xFF & ~SF_UNICODE;
  if (format == SF_RTF || format == SF_RTFNOOBJS) {
    std::string error;
    const size_t room = static_cast<size_t>(s.limit);
    if (!ReadRtf(bytes, (kind & SFF_SELECTION) ? InsertionFormat(s) : s.defaultFormat, room, &runs, &error)) {
      stream->dwError = static_cast<DWORD>(-16);  // not valid RTF: the contents stay as they were
      return 0;
    }
  } else {
    std::u16string text;
    if (kind & SF_UNICODE) {
      text.assign(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    } else {
      text = Utf8ToUtf16(bytes);
    }
    runs.push_back({(kind & SFF_SELECTION) ? InsertionFormat(s) : s.defaultFormat, Paragraphs(text)});
  }
  if (!(kind & SFF_SELECTION)) {
    s.anchor = 0;
    s.caret = Length(s);
  }
  if (!ReplaceSelection(hwnd, s, runs, (kind & SFF_SELECTION) != 0)) {
    stream->dwError = static_cast<DWORD>(-16);
    return 0;
  }
  if (!(kind & SFF_SELECTION)) {
    s.undo.clear();
    s.modified = false;
    Select(hwnd, s, 0, 0);
  }
  LONG count = 0;
  for (const TextRun& run : runs) count += static_cast<LONG>(run.text.size());
  return count;
}

LRESULT StreamOut(RichEditState& s, WPARAM kind, EDITSTREAM* stream) {
  if (!stream || !stream->pfnCallback) return 0;
  const LONG from = (kind & SFF_SELECTION) ? SelMin(s) : 0;
  const LONG to = (kind & SFF_SELECTION) ? SelMax(s) : Length(s);
  const UINT format = static_cast<UINT>(kind) & 0xFF & ~SF_UNICODE;
  std::string bytes;
  if (format == SF_RTF || format == SF_RTFNOOBJS) {
    bytes = WriteRtf(RunsOf(s, from, to));
  } else if (kind & SF_UNICODE) {
    std::u16string text;
    for (LONG i = from; i < to; ++i) {
      text += s.text[static_cast<size_t>(i)];
      if (s.text[static_cast<size_t>(i)] == u'\r') text += u'\n';
    }
    bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  } else {
    bytes = Utf8Of(s, from, to, true);
  }
  stream->dwError = 0;
  LONG written = 0;
  while (written < static_cast<LONG>(bytes.size())) {
    const LONG chunk = std::min<LONG>(kStreamChunk, static_cast<LONG>(bytes.size()) - written);
    std::vector<BYTE> piece(bytes.begin() + written, bytes.begin() + written + chunk);
    LONG taken = 0;
    const DWORD error = stream->pfnCallback(stream->dwCookie, piece.data(), chunk, &taken);
    if (error != 0) {
      stream->dwError = error;
      break;
    }
    if (taken <= 0) break;
    written += std::min(taken, chunk);
  }
  return written;
}

// ------------------------------------------------------------ clipboard

void Copy(HWND hwnd, RichEditState& s) {
  if (SelMin(s) == SelMax(s) || s.passwordChar || !OpenClipboard(hwnd)) return;
  EmptyClipboard();
  auto put = [](UINT format, const std::string& bytes) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    if (!memory) return;
    std::memcpy(GlobalLock(memory), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(format, memory);
  };
  if (IsRich(s)) put(RegisterClipboardFormatA(CF_RTF), WriteRtf(RunsOf(s, SelMin(s), SelMax(s))));
  put(CF_TEXT, Utf8Of(s, SelMin(s), SelMax(s), true));
  CloseClipboard();
}

void Paste(HWND hwnd, RichEditState& s) {
  if (IsReadOnly(hwnd, s) || !OpenClipboard(hwnd)) return;
  std::vector<TextRun> runs;
  bool have = false;
  const UINT rtf = RegisterClipboardFormatA(CF_RTF);
  if (IsRich(s)) {
    if (HANDLE memory = GetClipboardData(rtf)) {
      std::string bytes(static_cast<const char*>(GlobalLock(memory)), GlobalSize(memory));
      GlobalUnlock(memory);
      bytes.resize(strnlen(bytes.c_str(), bytes.size()));
      have = ReadRtf(bytes, InsertionFormat(s), static_cast<size_t>(s.limit), &runs, nullptr);
    }
  }
  if (!have) {
    if (HANDLE memory = GetClipboardData(CF_TEXT)) {
      std::string bytes(static_cast<const char*>(GlobalLock(memory)), GlobalSize(memory));
      GlobalUnlock(memory);
      bytes.resize(strnlen(bytes.c_str(), bytes.size()));
      runs = {{InsertionFormat(s), Paragraphs(Utf8ToUtf16(bytes))}};
      have = true;
    }
  }
  CloseClipboard();
  if (have) ReplaceSelection(hwnd, s, runs, true);
}

// ------------------------------------------------------------ layout and drawing

struct Line {
  LONG start = 0, end = 0;  // the characters, the '\r' not counted
  int height = 0;           // in device pixels
  int ascent = 0;
};

HFONT FontFor(RichEditState& s, uint16_t index, int dpi, HFONT* made) {
  const CharFormat& f = s.table[index];
  LOGFONTA font{};
  font.lfHeight = -MulDiv(f.heightTwips, dpi, 1440);
  font.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = f.italic;
  font.lfUnderline = f.underline || f.link;
  font.lfStrikeOut = f.strikeout;
  font.lfCharSet = f.charSet;
  font.lfPitchAndFamily = f.pitchAndFamily;
  std::strncpy(font.lfFaceName, f.face.c_str(), LF_FACESIZE - 1);
  if (dpi == 96) {
    if (s.fonts.size() < s.table.size()) s.fonts.resize(s.table.size(), nullptr);
    if (!s.fonts[index]) s.fonts[index] = CreateFontIndirectA(&font);
    return s.fonts[index];
  }
  *made = CreateFontIndirectA(&font);
  return *made;
}

// The paragraphs, each up to its '\r'. Nearly every message asks for them, so
// the text is searched for its breaks rather than walked a character at a
// time (a log of some 50,000 characters took over a millisecond a walk).
std::vector<Line> Lines(const RichEditState& s) {
  std::vector<Line> lines;
  size_t start = 0;
  for (size_t at; (at = FindBreak(s.text, start)) != std::u16string::npos; start = at + 1)
    lines.push_back({static_cast<LONG>(start), static_cast<LONG>(at), 0, 0});
  lines.push_back({static_cast<LONG>(start), Length(s), 0, 0});
  return lines;
}

thread_local uint64_t t_textWalks = 0;
thread_local uint64_t t_measuredCharacters = 0;

// The positions of the text's '\r's, searched for only when the text
// changed since the last call.
const std::vector<size_t>& Breaks(const RichEditState& s) {
  if (s.breaksEdits != s.edits) {
    ++t_textWalks;
    s.breaks.clear();
    for (size_t at = 0; (at = FindBreak(s.text, at)) != std::u16string::npos; ++at) s.breaks.push_back(at);
    s.breaksEdits = s.edits;
  }
  return s.breaks;
}

// The first character of paragraph `n`, or -1 past the last one.
LONG LineStart(const RichEditState& s, size_t n) {
  if (n == 0) return 0;
  const std::vector<size_t>& breaks = Breaks(s);
  return n <= breaks.size() ? static_cast<LONG>(breaks[n - 1] + 1) : -1;
}

// The length of the paragraph that holds character `at` (up to its '\r'):
// the first one's before the text, 0 past it.
LONG LineLengthAt(const RichEditState& s, LONG at) {
  if (at > Length(s)) return 0;
  at = std::max<LONG>(at, 0);
  const std::vector<size_t>& breaks = Breaks(s);
  // The first break at or after `at` ends its paragraph; the one before it
  // ends the paragraph before.
  const auto next = std::lower_bound(breaks.begin(), breaks.end(), static_cast<size_t>(at));
  const size_t end = next == breaks.end() ? s.text.size() : *next;
  const size_t start = next == breaks.begin() ? 0 : *(next - 1) + 1;
  return static_cast<LONG>(end - start);
}

// The pieces of a line of one format, measured on `hdc`.
struct Piece {
  LONG start, end;
  uint16_t format;
  int width;
};

// The pieces of a line of one format and the line's height; each piece's
// width only when `measureWidths` (shaping a long line is the dearest part of
// a layout, and finding a position or a height needs none).
// What the window's text is measured on: the control's own measuring
// context (made when first needed: a resize request whose fonts are all
// measured needs none), or one the caller lends.
class WindowDC {
 public:
  explicit WindowDC(RichEditState& s) : m_state(&s) {}
  explicit WindowDC(HDC lent) : m_hdc(lent) {}
  HDC Get() {
    if (!m_hdc) {
      if (!m_state->measuring) m_state->measuring = CreateCompatibleDC(nullptr);
      m_hdc = m_state->measuring;
    }
    return m_hdc;
  }
  // Whether it measures text as the window does: the control's own fonts
  // at 96 pixels per inch, one pixel a unit.
  bool ShowsAsWindow(int dpi) const { return dpi == 96 && (m_state || GetMapMode(m_hdc) == MM_TEXT); }

 private:
  RichEditState* m_state = nullptr;
  HDC m_hdc = nullptr;
};

// The metrics of format `index`'s font as the window shows it, measured
// once per format (the table only grows, so an index keeps its format).
const TEXTMETRICA& WindowFontMetrics(RichEditState& s, WindowDC& dc, uint16_t index) {
  if (s.windowMetrics.size() < s.table.size()) s.windowMetrics.resize(s.table.size());
  std::optional<TEXTMETRICA>& known = s.windowMetrics[index];
  if (!known) {
    HDC hdc = dc.Get();
    HFONT made = nullptr;
    HGDIOBJ old = SelectObject(hdc, FontFor(s, index, 96, &made));
    TEXTMETRICA metrics{};
    GetTextMetricsA(hdc, &metrics);
    SelectObject(hdc, old);
    if (made) DeleteObject(made);
    known = metrics;
  }
  return *known;
}

// The height and ascent of the window's line [from, to): those of its
// tallest font, or of the insertion format's for an empty line.
void WindowLineHeight(RichEditState& s, WindowDC& dc, LONG from, LONG to, int* height, int* ascent) {
  *height = *ascent = 0;
  RichEditState::LineHeight& last = s.lastLineHeight;
  if (from < to && last.edits == s.edits && last.from == from && last.to == to) {
    *height = last.height;
    *ascent = last.ascent;
    return;
  }
  if (from == to) {
    const TEXTMETRICA& metrics = WindowFontMetrics(s, dc, FormatIndex(s, InsertionFormat(s)));
    *height = metrics.tmHeight;
    *ascent = metrics.tmAscent;
    return;
  }
  for (LONG i = from; i < to;) {
    const uint16_t format = s.formats[static_cast<size_t>(i)];
    const TEXTMETRICA& metrics = WindowFontMetrics(s, dc, format);
    *height = std::max<int>(*height, metrics.tmHeight);
    *ascent = std::max<int>(*ascent, metrics.tmAscent);
    i = static_cast<LONG>(RunEnd(s.formats.data(), static_cast<size_t>(i), static_cast<size_t>(to)));
  }
  ++t_textWalks;
  last = {s.edits, from, to, *height, *ascent};
}

std::vector<Piece> Pieces(RichEditState& s, HDC hdc, const Line& line, int dpi, Line* measured,
                          bool measureWidths = true) {
  std::vector<Piece> pieces;
  int height = 0, ascent = 0;
  for (LONG i = line.start; i < line.end;) {
    const uint16_t format = s.formats[static_cast<size_t>(i)];
    const LONG j = static_cast<LONG>(RunEnd(s.formats.data(), static_cast<size_t>(i), static_cast<size_t>(line.end)));
    pieces.push_back({i, j, format, 0});
    i = j;
  }
  WindowDC lent(hdc);
  if (!measureWidths && lent.ShowsAsWindow(dpi)) {
    *measured = line;
    WindowLineHeight(s, lent, line.start, line.end, &measured->height, &measured->ascent);
    return pieces;
  }
  for (Piece& piece : pieces) {
    HFONT made = nullptr;
    HGDIOBJ old = SelectObject(hdc, FontFor(s, piece.format, dpi, &made));
    if (measureWidths) {
      std::string text = s.passwordChar ? std::string(static_cast<size_t>(piece.end - piece.start), s.passwordChar)
                                        : Utf8Of(s, piece.start, piece.end, false);
      for (char& c : text) c = c == '\t' ? ' ' : c;
      SIZE size{};
      GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
      piece.width = size.cx;
    }
    TEXTMETRICA metrics{};
    GetTextMetricsA(hdc, &metrics);
    height = std::max<int>(height, metrics.tmHeight);
    ascent = std::max<int>(ascent, metrics.tmAscent);
    SelectObject(hdc, old);
    if (made) DeleteObject(made);
  }
  if (pieces.empty()) {
    HFONT made = nullptr;
    HGDIOBJ old = SelectObject(hdc, FontFor(s, FormatIndex(s, InsertionFormat(s)), dpi, &made));
    TEXTMETRICA metrics{};
    GetTextMetricsA(hdc, &metrics);
    height = metrics.tmHeight;
    ascent = metrics.tmAscent;
    SelectObject(hdc, old);
    if (made) DeleteObject(made);
  }
  *measured = line;
  measured->height = height;
  measured->ascent = ascent;
  return pieces;
}

// The format of a paragraph: that of its first character, of its closing
// '\r' when it is empty, or the insertion format for an empty last one.
CharFormat ParagraphFormat(const RichEditState& s, const Line& paragraph) {
  if (paragraph.start < Length(s)) return s.table[s.formats[static_cast<size_t>(paragraph.start)]];
  return InsertionFormat(s);
}

// The width of one character in the font selected into `hdc`.
int MeasureCharacter(const RichEditState& s, HDC hdc, LONG i) {
  std::string c = s.passwordChar ? std::string(1, s.passwordChar) : Utf8Of(s, i, i + 1, false);
  if (c == "\t") c = " ";
  SIZE size{};
  GetTextExtentPoint32A(hdc, c.c_str(), static_cast<int>(c.size()), &size);
  return size.cx;
}

// The width of every character as the window shows it, measured on `dc`
// (which ShowsAsWindow) only where the text or its formats changed since
// the last call.
const std::vector<int>& WindowWidths(RichEditState& s, WindowDC& dc) {
  if (s.widthsPassword != s.passwordChar) {
    s.windowWidths.Forget();
    s.unitWidths.clear();
    s.widthsPassword = s.passwordChar;
    s.widthsEdits = ~uint64_t{0};
  }
  // Unchanged since the last call: no comparison with the kept text.
  if (s.widthsEdits == s.edits) return s.windowWidths.Widths();
  s.widthsEdits = s.edits;
  return s.windowWidths.Get(s.text, s.formats, [&](size_t i) {
    const uint32_t key = uint32_t{s.formats[i]} << 16 | s.text[i];
    if (const auto known = s.unitWidths.find(key); known != s.unitWidths.end()) return known->second;
    ++t_measuredCharacters;
    HDC hdc = dc.Get();
    HFONT made = nullptr;
    HGDIOBJ old = SelectObject(hdc, FontFor(s, s.formats[i], 96, &made));
    const int width = MeasureCharacter(s, hdc, static_cast<LONG>(i));
    SelectObject(hdc, old);
    if (made) DeleteObject(made);
    s.unitWidths.emplace(key, width);
    return width;
  });
}

// One line on the screen or the page: part of a paragraph, placed `x`
// pixels from the area's left edge.
struct VisualLine {
  LONG start = 0, end = 0;
  int x = 0;
  bool paragraphEnd = false;  // the paragraph's last line
};

// Breaks the paragraphs from `firstParagraph` on into lines `width` pixels
// wide (after the indents) at the blanks between words, a word longer than
// a line at the character that does not fit; places each line by its
// paragraph's indents and alignment. Without `wrap` a paragraph is one line.
thread_local uint64_t t_layouts = 0;

std::vector<VisualLine> Layout(RichEditState& s, WindowDC& dc, int dpi, int width, bool wrap,
                               size_t firstParagraph = 0) {
  ++t_layouts;
  std::vector<VisualLine> lines;
  const std::vector<Line> paragraphs = Lines(s);
  std::vector<int> widths;
  const bool window = dc.ShowsAsWindow(dpi);
  const std::vector<int>* known = nullptr;
  for (size_t n = firstParagraph; n < paragraphs.size(); ++n) {
    const Line& paragraph = paragraphs[n];
    const CharFormat format = ParagraphFormat(s, paragraph);
    const int firstLeft = MulDiv(format.startIndentTwips, dpi, 1440);
    const int otherLeft = firstLeft + MulDiv(format.lineOffsetTwips, dpi, 1440);
    const int right = MulDiv(format.rightIndentTwips, dpi, 1440);
    // A left-aligned paragraph that does not wrap is one line at its
    // indent: its characters need no measuring.
    const bool measure = wrap || format.alignment == PFA_RIGHT || format.alignment == PFA_CENTER;
    if (measure && window) {
      if (!known) known = &WindowWidths(s, dc);
      widths.assign(known->begin() + paragraph.start, known->begin() + paragraph.end);
    } else if (measure) {
      widths.assign(static_cast<size_t>(paragraph.end - paragraph.start), 0);
      HDC hdc = dc.Get();
      for (LONG i = paragraph.start; i < paragraph.end;) {
        const uint16_t index = s.formats[static_cast<size_t>(i)];
        HFONT made = nullptr;
        HGDIOBJ old = SelectObject(hdc, FontFor(s, index, dpi, &made));
        for (; i < paragraph.end && s.formats[static_cast<size_t>(i)] == index; ++i)
          widths[static_cast<size_t>(i - paragraph.start)] = MeasureCharacter(s, hdc, i);
        SelectObject(hdc, old);
        if (made) DeleteObject(made);
      }
    }
    const auto widthOf = [&](LONG from, LONG to) {
      int sum = 0;
      for (LONG i = from; i < to; ++i) sum += widths[static_cast<size_t>(i - paragraph.start)];
      return sum;
    };
    const auto isBlank = [&](LONG i) { return s.text[static_cast<size_t>(i)] == u' ' || s.text[static_cast<size_t>(i)] == u'\t'; };
    const auto place = [&](LONG from, LONG to, bool firstLine, bool last) {
      const int left = firstLine ? firstLeft : otherLeft;
      const int room = std::max(1, width - left - right);
      int x = left;
      if (format.alignment == PFA_RIGHT || format.alignment == PFA_CENTER) {
        LONG shown = to;
        while (shown > from && isBlank(shown - 1)) --shown;  // trailing blanks take no room
        const int used = widthOf(from, shown);
        x += format.alignment == PFA_RIGHT ? std::max(0, room - used) : std::max(0, room - used) / 2;
      }
      lines.push_back({from, to, x, last});
    };
    LONG lineStart = paragraph.start;
    bool firstLine = true;
    int x = 0;
    LONG afterBlank = -1;  // where a line may break: after the last blank
    for (LONG i = paragraph.start; wrap && i < paragraph.end; ++i) {
      const int room = std::max(1, width - (firstLine ? firstLeft : otherLeft) - right);
      const int w = widths[static_cast<size_t>(i - paragraph.start)];
      if (i > lineStart && !isBlank(i) && x + w > room) {
        const LONG breakAt = afterBlank > lineStart ? afterBlank : i;
        place(lineStart, breakAt, firstLine, false);
        lineStart = breakAt;
        firstLine = false;
        afterBlank = -1;
        x = widthOf(lineStart, i);
      }
      x += w;
      if (isBlank(i)) afterBlank = i + 1;
    }
    place(lineStart, paragraph.end, firstLine, true);
  }
  return lines;
}

// Whether the window's lines wrap, and at what width in pixels.
bool WrapsInWindow(HWND hwnd, const RichEditState& s) {
  if (s.lineWidth >= 0) return s.lineWidth != 1;
  const DWORD style = StyleOf(hwnd);
  return (style & ES_MULTILINE) && !(style & ES_AUTOHSCROLL);
}

// Where the lines are laid out: the formatting rectangle.
RECT FormatRect(HWND hwnd, const RichEditState& s) {
  if (s.formatRectSet) return s.formatRect;
  RECT client;
  GetClientRect(hwnd, &client);
  return RECT{kRichEditMargin, kRichEditMargin, client.right - kRichEditMargin, client.bottom - kRichEditMargin};
}

// The width the window's lines have: the target device's, else that of the
// formatting rectangle `area`.
int WindowLineWidth(const RichEditState& s, const RECT& area) {
  if (s.lineWidth > 1) return MulDiv(s.lineWidth, 96, 1440);
  return std::max(1, static_cast<int>(area.right - area.left));
}

int WindowLineWidth(HWND hwnd, const RichEditState& s) { return WindowLineWidth(s, FormatRect(hwnd, s)); }

// The paragraph the window shows first.
size_t TopParagraph(const RichEditState& s) {
  if (s.topLine <= 0) return 0;
  return static_cast<size_t>(std::clamp<int>(s.topLine, 0, static_cast<int>(Breaks(s).size())));
}

// Draws lines from `first` into `area` (device pixels) of `hdc`; the first
// character that did not fit (or the text's length).
LONG DrawLines(HWND hwnd, RichEditState& s, HDC hdc, RECT area, LONG first, bool render, int dpi, bool showSelection,
               bool wrap) {
  WindowDC lent(hdc);
  const std::vector<VisualLine> lines = Layout(s, lent, dpi, area.right - area.left, wrap);
  int y = area.top;
  SetBkMode(hdc, TRANSPARENT);
  for (const VisualLine& raw : lines) {
    if (raw.end < first || (raw.end == first && !raw.paragraphEnd && raw.end > raw.start)) continue;
    Line line{std::max(raw.start, first), raw.end, 0, 0};
    Line measured;
    std::vector<Piece> pieces = Pieces(s, hdc, line, dpi, &measured, !render);
    if (y + measured.height > area.bottom && y > area.top) return line.start;
    int x = area.left + raw.x;
    for (const Piece& piece : pieces) {
      HFONT made = nullptr;
      HGDIOBJ old = SelectObject(hdc, FontFor(s, piece.format, dpi, &made));
      const CharFormat& f = s.table[piece.format];
      TEXTMETRICA metrics{};
      GetTextMetricsA(hdc, &metrics);
      const int baseline = y + measured.ascent - MulDiv(f.offsetTwips, dpi, 1440);
      if (render) {
        // Character by character where the selection starts or ends inside.
        for (LONG i = piece.start; i < piece.end;) {
          const bool selected = showSelection && i >= SelMin(s) && i < SelMax(s);
          LONG j = i;
          while (j < piece.end && (showSelection && j >= SelMin(s) && j < SelMax(s)) == selected) ++j;
          std::string text = s.passwordChar ? std::string(static_cast<size_t>(j - i), s.passwordChar) : Utf8Of(s, i, j, false);
          for (char& c : text) c = c == '\t' ? ' ' : c;
          SIZE size{};
          GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
          if (selected) {
            RECT fill{x, y, x + size.cx, y + measured.height};
            FillRect(hdc, &fill, GetSysColorBrush(COLOR_HIGHLIGHT));
          }
          SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                     : f.link ? RGB(0, 0, 255) : f.autoColor ? GetSysColor(COLOR_WINDOWTEXT) : f.color);
          TextOutA(hdc, x, baseline - metrics.tmAscent, text.c_str(), static_cast<int>(text.size()));
          x += size.cx;
          i = j;
        }
      } else {
        x += piece.width;
      }
      SelectObject(hdc, old);
      if (made) DeleteObject(made);
    }
    y += measured.height;
  }
  (void)hwnd;
  return Length(s);
}

// The client rectangle as tall as every line of the text, told to the
// parent.
void RequestResize(HWND hwnd, RichEditState& s) {
  int height = 0;
  WindowDC dc(s);
  // Without wrapping each paragraph is one line: no layout is needed.
  const bool wrap = WrapsInWindow(hwnd, s);
  const std::vector<VisualLine> lines = wrap ? Layout(s, dc, 96, WindowLineWidth(hwnd, s), true) : std::vector<VisualLine>{};
  auto add = [&](LONG from, LONG to) {
    int lineHeight = 0, ascent = 0;
    WindowLineHeight(s, dc, from, to, &lineHeight, &ascent);
    height += lineHeight;
  };
  if (wrap) {
    for (const VisualLine& line : lines) add(line.start, line.end);
  } else {
    size_t start = 0;
    for (size_t at : Breaks(s)) {
      add(static_cast<LONG>(start), static_cast<LONG>(at));
      start = at + 1;
    }
    add(static_cast<LONG>(start), Length(s));
  }
  REQRESIZE notice{};
  GetClientRect(hwnd, &notice.rc);
  const RECT area = FormatRect(hwnd, s);
  notice.rc.bottom = notice.rc.top + height + (area.top - notice.rc.top) + (notice.rc.bottom - area.bottom);
  SendNotify(hwnd, &notice.nmhdr, EN_REQUESTRESIZE);
}

// The character nearest a point of the client area, and where a character's
// caret goes.
LONG CharFromPoint(HWND hwnd, RichEditState& s, POINT point) {
  WindowDC dc(s);
  const RECT area = FormatRect(hwnd, s);
  const std::vector<VisualLine> lines =
      Layout(s, dc, 96, WindowLineWidth(s, area), WrapsInWindow(hwnd, s), TopParagraph(s));
  const std::vector<int>& widths = WindowWidths(s, dc);
  int y = area.top;
  LONG found = Length(s);
  for (size_t n = 0; n < lines.size(); ++n) {
    Line measured;
    WindowLineHeight(s, dc, lines[n].start, lines[n].end, &measured.height, &measured.ascent);
    if (point.y < y + measured.height || n + 1 == lines.size()) {
      // A wrapped line ends before its last blank's successor.
      found = lines[n].paragraphEnd || lines[n].end == lines[n].start ? lines[n].end : lines[n].end - 1;
      int x = area.left + lines[n].x;
      for (LONG i = lines[n].start; i < lines[n].end; ++i) {
        const int w = widths[static_cast<size_t>(i)];
        if (point.x < x + w / 2) {
          found = i;
          break;
        }
        x += w;
      }
      break;
    }
    y += measured.height;
  }
  return found;
}

// Where character `at` of an unwrapped text goes when its paragraph is left
// aligned: each paragraph is one line at its indent, so the kept widths
// answer without a layout. False when the paragraph is aligned otherwise.
bool PointOfCharUnwrapped(RichEditState& s, WindowDC& dc, const RECT& area, LONG at, POINT* point, int* height) {
  const std::vector<size_t>& breaks = Breaks(s);
  size_t paragraph = std::min(TopParagraph(s), breaks.size());
  size_t start = paragraph == 0 ? 0 : breaks[paragraph - 1] + 1;
  int y = area.top;
  for (;; ++paragraph) {
    const size_t found = paragraph < breaks.size() ? breaks[paragraph] : std::u16string::npos;
    const LONG from = static_cast<LONG>(start);
    const LONG to = found == std::u16string::npos ? Length(s) : static_cast<LONG>(found);
    int lineHeight = 0, ascent = 0;
    WindowLineHeight(s, dc, from, to, &lineHeight, &ascent);
    if (at >= from && at <= to) {
      const CharFormat format = ParagraphFormat(s, Line{from, to, 0, 0});
      if (format.alignment == PFA_RIGHT || format.alignment == PFA_CENTER) return false;
      WindowWidths(s, dc);
      *point = {area.left + MulDiv(format.startIndentTwips, 96, 1440) +
                    s.windowWidths.Span(static_cast<size_t>(from), static_cast<size_t>(at)),
                y};
      *height = lineHeight;
      return true;
    }
    if (found == std::u16string::npos) break;
    y += lineHeight;
    start = found + 1;
  }
  *point = {area.left, area.top};
  *height = LineHeight(nullptr);
  return true;
}

POINT PointOfChar(HWND hwnd, RichEditState& s, LONG at, int* height) {
  WindowDC dc(s);
  const RECT area = FormatRect(hwnd, s);
  if (POINT point; !WrapsInWindow(hwnd, s) && PointOfCharUnwrapped(s, dc, area, at, &point, height)) return point;
  const std::vector<VisualLine> lines =
      Layout(s, dc, 96, WindowLineWidth(s, area), WrapsInWindow(hwnd, s), TopParagraph(s));
  int y = area.top;
  POINT point{area.left, area.top};
  *height = 0;
  for (const VisualLine& line : lines) {
    Line measured;
    WindowLineHeight(s, dc, line.start, line.end, &measured.height, &measured.ascent);
    // At a break the caret starts the next line.
    if (at >= line.start && (at < line.end || (at == line.end && line.paragraphEnd))) {
      int x = area.left + line.x;
      WindowWidths(s, dc);
      x += s.windowWidths.Span(static_cast<size_t>(line.start), static_cast<size_t>(at));
      point = {x, y};
      *height = measured.height;
      break;
    }
    y += measured.height;
  }
  if (*height == 0) *height = LineHeight(nullptr);
  return point;
}

// EM_SCROLLCARET: when the caret is off the page, its paragraph comes to the
// middle of the page, or to the top where the lines above leave no room.
void ScrollCaretIntoView(HWND hwnd, RichEditState& s) {
  const std::vector<Line> lines = Lines(s);
  int caretLine = 0;
  while (static_cast<size_t>(caretLine) + 1 < lines.size() && s.caret > lines[static_cast<size_t>(caretLine)].end)
    ++caretLine;
  RECT client;
  GetClientRect(hwnd, &client);
  int height = 0;
  auto shown = [&] {
    const POINT at = PointOfChar(hwnd, s, s.caret, &height);
    return at.y + height <= client.bottom;
  };
  // Measures the caret's line height too (a default one above the page).
  const bool onPage = shown();
  if (caretLine >= s.topLine && onPage) return;
  s.topLine = std::max(0, caretLine - static_cast<int>(client.bottom) / std::max(1, 2 * height));
  if (!shown()) s.topLine = caretLine;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The paragraphs the window shows from the top one, at least one.
int ShownParagraphs(HWND hwnd, RichEditState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  // The height of the top paragraph's first line stands for every line's.
  const std::vector<Line> lines = Lines(s);
  int height = 0;
  PointOfChar(hwnd, s, lines[std::min(TopParagraph(s), lines.size() - 1)].start, &height);
  return std::max(1, static_cast<int>(client.bottom) / std::max(1, height));
}

// A window made with WS_VSCROLL shows on its bar the paragraphs shown out
// of all, at the top paragraph.
void SyncVerticalBar(HWND hwnd, RichEditState& s) {
  if (!(StyleOf(hwnd) & WS_VSCROLL)) return;
  const int count = static_cast<int>(Lines(s).size());
  const int page = ShownParagraphs(hwnd, s);
  if (s.barMax == count - 1 && s.barPage == page && s.barPos == s.topLine) return;
  s.barMax = count - 1;
  s.barPage = page;
  s.barPos = s.topLine;
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  // The bar stays, disabled while everything shows.
  bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  bar.nMin = 0;
  bar.nMax = count - 1;
  bar.nPage = static_cast<UINT>(page);
  bar.nPos = s.topLine;
  SetScrollInfo(hwnd, SB_VERT, &bar, TRUE);
}

// The top paragraph moved to `top` (kept inside the text).
void ScrollTo(HWND hwnd, RichEditState& s, int top) {
  const int count = static_cast<int>(Lines(s).size());
  top = std::clamp(top, 0, std::max(0, count - 1));
  if (top == s.topLine) return;
  s.topLine = top;
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Paint(HWND hwnd, RichEditState& s, HDC hdc) {
  SyncVerticalBar(hwnd, s);
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH background = CreateSolidBrush(s.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s.background);
  FillRect(hdc, &client, background);
  DeleteObject(background);
  const std::vector<Line> lines = Lines(s);
  const LONG first = lines.empty() ? 0 : lines[TopParagraph(s)].start;
  const bool focused = GetFocus() == hwnd;
  const bool showSelection = !s.hideSelection && (focused || (StyleOf(hwnd) & ES_NOHIDESEL) || (s.options & ECO_NOHIDESEL));
  const RECT format = FormatRect(hwnd, s);
  RECT area{format.left, format.top, format.left + WindowLineWidth(hwnd, s), client.bottom};
  area.bottom += 1 << 12;  // lines below the window are clipped, not left out
  DrawLines(hwnd, s, hdc, area, first, true, 96, showSelection, WrapsInWindow(hwnd, s));
  if (focused && SelMin(s) == SelMax(s)) {
    int height = 0;
    POINT at = PointOfChar(hwnd, s, s.caret, &height);
    RECT caret{at.x, at.y, at.x + 1, at.y + height};
    FillRect(hdc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
}

// Sets the masked parts of the paragraph format of every paragraph the
// selection touches (an empty last paragraph: of what is typed there).
LRESULT SetParaFormat(HWND hwnd, RichEditState& s, const PARAFORMAT* in) {
  if (!in || in->cbSize < sizeof(PARAFORMAT)) return FALSE;
  if ((in->dwMask & PFM_ALIGNMENT) && (in->wAlignment < PFA_LEFT || in->wAlignment > PFA_CENTER)) return FALSE;
  const auto clamp = [](LONG twips) { return static_cast<int>(std::clamp<LONG>(twips, -LONG{kMaxIndentTwips}, LONG{kMaxIndentTwips})); };
  const auto apply = [&](CharFormat f) {
    if (in->dwMask & PFM_ALIGNMENT) f.alignment = in->wAlignment;
    if (in->dwMask & PFM_STARTINDENT) f.startIndentTwips = clamp(in->dxStartIndent);
    if (in->dwMask & PFM_RIGHTINDENT) f.rightIndentTwips = clamp(in->dxRightIndent);
    if (in->dwMask & PFM_OFFSET) f.lineOffsetTwips = clamp(in->dxOffset);
    return f;
  };
  Remember(s);
  for (const Line& paragraph : Lines(s)) {
    if (paragraph.end < SelMin(s) || paragraph.start > SelMax(s)) continue;
    const LONG last = std::min<LONG>(paragraph.end + 1, Length(s));  // with its '\r'
    for (LONG i = paragraph.start; i < last; ++i)
      s.formats[static_cast<size_t>(i)] = FormatIndex(s, apply(s.table[s.formats[static_cast<size_t>(i)]]));
    ++s.edits;
    if (paragraph.start == Length(s)) {
      s.typing = apply(InsertionFormat(s));
      s.typingSet = true;
    }
  }
  Changed(hwnd, s);
  return TRUE;
}

LRESULT GetParaFormat(const RichEditState& s, PARAFORMAT* out) {
  if (!out || out->cbSize < sizeof(PARAFORMAT)) return 0;
  const std::vector<Line> paragraphs = Lines(s);
  const Line* found = &paragraphs.back();
  for (const Line& paragraph : paragraphs) {
    if (SelMin(s) <= paragraph.end) {
      found = &paragraph;
      break;
    }
  }
  const CharFormat f = ParagraphFormat(s, *found);
  out->dwMask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET;
  out->wAlignment = static_cast<WORD>(f.alignment);
  out->dxStartIndent = f.startIndentTwips;
  out->dxRightIndent = f.rightIndentTwips;
  out->dxOffset = f.lineOffsetTwips;
  return static_cast<LRESULT>(out->dwMask);
}

int DpiOf(HDC hdc, int which) {
  const int dpi = GetDeviceCaps(hdc, which);
  return dpi > 0 ? dpi : 96;
}

LRESULT FormatRange(HWND hwnd, RichEditState& s, bool render, const FORMATRANGE* range) {
  if (!range) {
    s.haveRange = false;
    return 0;
  }
  const int dpiX = DpiOf(range->hdc, LOGPIXELSX), dpiY = DpiOf(range->hdc, LOGPIXELSY);
  RECT area{MulDiv(range->rc.left, dpiX, 1440), MulDiv(range->rc.top, dpiY, 1440), MulDiv(range->rc.right, dpiX, 1440),
            MulDiv(range->rc.bottom, dpiY, 1440)};
  const LONG first = std::clamp<LONG>(range->chrg.cpMin, 0, Length(s));
  s.lastRange = *range;
  s.haveRange = true;
  // A page's lines wrap at its width.
  return DrawLines(hwnd, s, range->hdc, area, first, render, dpiY, false, true);
}

void Key(HWND hwnd, RichEditState& s, WPARAM key) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const LONG length = Length(s);
  LONG caret = s.caret;
  const std::vector<Line> lines = Lines(s);
  size_t line = 0;
  while (line + 1 < lines.size() && caret > lines[line].end) ++line;
  switch (key) {
    case VK_LEFT: caret = (!shift && SelMin(s) != SelMax(s)) ? SelMin(s) : std::max<LONG>(0, caret - 1); break;
    case VK_RIGHT: caret = (!shift && SelMin(s) != SelMax(s)) ? SelMax(s) : std::min(length, caret + 1); break;
    case VK_HOME: caret = control ? 0 : lines[line].start; break;
    case VK_END: caret = control ? length : lines[line].end; break;
    case VK_UP:
      if (line > 0) caret = std::min(lines[line - 1].end, lines[line - 1].start + (caret - lines[line].start));
      break;
    case VK_DOWN:
      if (line + 1 < lines.size()) caret = std::min(lines[line + 1].end, lines[line + 1].start + (caret - lines[line].start));
      break;
    case VK_DELETE:
      if (IsReadOnly(hwnd, s)) return;
      if (SelMin(s) == SelMax(s)) {
        if (s.caret >= length) return;
        s.anchor = s.caret + (((s.text[static_cast<size_t>(s.caret)] & 0xFC00) == 0xD800) ? 2 : 1);
      }
      ReplaceSelection(hwnd, s, {}, true);
      return;
    default:
      if (!control) return;
      if (key == 'A') Select(hwnd, s, 0, length);
      if (key == 'C') Copy(hwnd, s);
      if (key == 'X' && !IsReadOnly(hwnd, s)) {
        Copy(hwnd, s);
        ReplaceSelection(hwnd, s, {}, true);
      }
      if (key == 'V') Paste(hwnd, s);
      if (key == 'Z') SendMessageA(hwnd, EM_UNDO, 0, 0);
      if (key == 'Y') SendMessageA(hwnd, EM_REDO, 0, 0);
      return;
  }
  Select(hwnd, s, shift ? s.anchor : caret, caret);
}

void Character(HWND hwnd, RichEditState& s, WPARAM code) {
  if (IsReadOnly(hwnd, s)) return;
  if (code == '\b') {
    if (SelMin(s) == SelMax(s)) {
      if (s.caret == 0) return;
      s.anchor = s.caret - (s.caret >= 2 && (s.text[static_cast<size_t>(s.caret - 1)] & 0xFC00) == 0xDC00 ? 2 : 1);
    }
    ReplaceSelection(hwnd, s, {}, true);
    return;
  }
  if (code == '\r' || code == '\n') {
    if (!(StyleOf(hwnd) & ES_MULTILINE)) return;
    ReplaceWithPlain(hwnd, s, u"\r", true);
    return;
  }
  if (code < 0x20 && code != '\t') return;
  std::u16string typed;
  if (code > 0x10FFFF) return;
  if (code > 0xFFFF) {
    // A character beyond 16 bits: its surrogate pair.
    const WPARAM beyond = code - 0x10000;
    typed = {static_cast<char16_t>(0xD800 + (beyond >> 10)), static_cast<char16_t>(0xDC00 + (beyond & 0x3FF))};
  } else {
    typed.assign(1, static_cast<char16_t>(code));
  }
  ReplaceWithPlain(hwnd, s, typed, true);
}

// After a text is set, not typed: the undo lists emptied (unless
// `keepUndo`), not modified, the caret at the start.
void SettleSetText(HWND hwnd, RichEditState& s, bool keepUndo) {
  if (!keepUndo) {
    s.undo.clear();
    s.redo.clear();
  }
  s.modified = false;
  Select(hwnd, s, 0, 0);
}

// Replaces the whole text by `runs` as one that is set, not typed (with
// `keepUndo` one undo step).
bool ReplaceAll(HWND hwnd, RichEditState& s, const std::vector<TextRun>& runs, bool keepUndo) {
  s.anchor = 0;
  s.caret = Length(s);
  const bool done = ReplaceSelection(hwnd, s, runs, keepUndo);
  SettleSetText(hwnd, s, keepUndo);
  return done;
}

// WM_SETTEXT: RTF when the text opens with "{\rtf" (and the control is
// rich), else plain text in the default format.
LRESULT SetText(HWND hwnd, RichEditState& s, const char* text, bool keepUndo = false) {
  const std::string_view view = text ? text : "";
  std::vector<TextRun> runs;
  if (IsRich(s) && view.substr(0, 5) == "{\\rtf") {
    if (ReadRtf(view, s.defaultFormat, static_cast<size_t>(s.limit), &runs, nullptr))
      return ReplaceAll(hwnd, s, runs, keepUndo);
    // Damaged RTF leaves the text as it was.
    s.anchor = 0;
    s.caret = Length(s);
    SettleSetText(hwnd, s, keepUndo);
    return FALSE;
  }
  s.typingSet = false;
  return ReplaceAll(hwnd, s, {{s.defaultFormat, Paragraphs(Utf8ToUtf16(view))}}, keepUndo);
}

// EM_GETTEXTEX: the text or the selection, in UTF-16 units as the control
// keeps them (one copy, no conversion) or in UTF-8; cut to the buffer
// without splitting a character.
LRESULT GetTextEx(const RichEditState& s, const GETTEXTEX* how, LPARAM buffer) {
  if (!how || !buffer || how->cb == 0) return 0;
  const bool selection = (how->flags & GT_SELECTION) != 0;
  const bool crlf = (how->flags & GT_USECRLF) != 0;
  const LONG from = selection ? SelMin(s) : 0;
  const LONG to = selection ? SelMax(s) : Length(s);
  if (how->codepage != CP_RICHEDIT_UTF16) return CopyText(Utf8Of(s, from, to, crlf), how->cb, buffer);
  auto* out = reinterpret_cast<char16_t*>(buffer);
  const size_t room = how->cb / sizeof(char16_t);
  if (room == 0) return 0;
  const std::u16string_view part =
      std::u16string_view(s.text).substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  size_t count = 0;
  if (!crlf) {
    size_t take = std::min(part.size(), room - 1);
    if (take > 0 && take < part.size() && (part[take - 1] & 0xFC00) == 0xD800) --take;
    std::memcpy(out, part.data(), take * sizeof(char16_t));
    count = take;
  } else {
    for (size_t i = 0; i < part.size(); ++i) {
      const char16_t c = part[i];
      const size_t need = c == u'\r' ? 2 : (c & 0xFC00) == 0xD800 && i + 1 < part.size() ? 2 : 1;
      if (count + need > room - 1) break;
      out[count++] = c;
      if (c == u'\r') out[count++] = u'\n';
      else if (need == 2) out[count++] = part[++i];
    }
  }
  out[count] = u'\0';
  return static_cast<LRESULT>(count);
}

// EM_SETTEXTEX: the whole text or the selection replaced; UTF-16 text is
// plain, UTF-8 text as WM_SETTEXT or EM_REPLACESEL take it.
LRESULT SetTextEx(HWND hwnd, RichEditState& s, const SETTEXTEX* how, LPARAM text) {
  if (!how) return FALSE;
  const bool keepUndo = (how->flags & ST_KEEPUNDO) != 0;
  if (how->codepage != CP_RICHEDIT_UTF16) {
    const char* bytes = reinterpret_cast<const char*>(text);
    if (how->flags & ST_SELECTION) return ReplaceWithPlain(hwnd, s, Utf8ToUtf16(bytes ? bytes : ""), keepUndo);
    return SetText(hwnd, s, bytes, keepUndo);
  }
  const auto* units = reinterpret_cast<const char16_t*>(text);
  const std::u16string_view view = units ? std::u16string_view(units) : std::u16string_view();
  if (how->flags & ST_SELECTION) return ReplaceWithPlain(hwnd, s, view, keepUndo);
  s.typingSet = false;
  return ReplaceAll(hwnd, s, {{s.defaultFormat, Paragraphs(view)}}, keepUndo);
}

// EN_MSGFILTER for the key and mouse messages the event mask asks for; true
// when the parent drops the message.
bool Filtered(HWND hwnd, const RichEditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool key = message >= WM_KEYFIRST && message <= WM_KEYLAST;
  const bool mouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
  if (!((key && (s.eventMask & ENM_KEYEVENTS)) || (mouse && (s.eventMask & ENM_MOUSEEVENTS)))) return false;
  MSGFILTER filter{};
  filter.msg = message;
  filter.wParam = wParam;
  filter.lParam = lParam;
  return SendNotify(hwnd, &filter.nmhdr, EN_MSGFILTER) != 0;
}

LRESULT CALLBACK RichEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<RichEditState> control = ControlOf<RichEditState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  RichEditState& s = *control.state;
  if (Filtered(hwnd, s, message, wParam, lParam)) return 0;
  LRESULT painted = 0;
  const auto paint = [&](HDC hdc, const RECT&) { Paint(hwnd, s, hdc); };
  if (HandlePaintMessages(hwnd, message, wParam, paint, &painted)) return painted;
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      if (create && create->lpszName && *create->lpszName) {
        ReplaceWithPlain(hwnd, s, Utf8ToUtf16(create->lpszName), false);
        s.modified = false;
      }
      return 0;
    }
    case WM_DESTROY:
      for (HFONT font : s.fonts) {
        if (font) DeleteObject(font);
      }
      s.fonts.clear();
      break;
    case WM_SETFONT: {
      LOGFONTA font{};
      if (wParam && GetObjectA(reinterpret_cast<HFONT>(wParam), sizeof font, &font)) {
        s.defaultFormat.face = font.lfFaceName;
        s.defaultFormat.heightTwips = MulDiv(std::abs(font.lfHeight), 1440, 96);
        s.defaultFormat.bold = font.lfWeight >= FW_BOLD;
        s.defaultFormat.italic = font.lfItalic != 0;
      }
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | ((StyleOf(hwnd) & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      const LONG at = CharFromPoint(hwnd, s, point);
      Select(hwnd, s, (wParam & MK_SHIFT) ? s.anchor : at, at);
      s.dragging = true;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.dragging) Select(hwnd, s, s.anchor, CharFromPoint(hwnd, s, point));
      return 0;
    case WM_LBUTTONUP:
      if (s.dragging) {
        s.dragging = false;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      auto [from, to] = WordAt(s, CharFromPoint(hwnd, s, point));
      Select(hwnd, s, from, to);
      return 0;
    }
    case WM_KEYDOWN: Key(hwnd, s, wParam); return 0;
    case WM_CHAR: Character(hwnd, s, wParam); return 0;
    case WM_VSCROLL: {
      const int count = static_cast<int>(Lines(s).size());
      const int page = ShownParagraphs(hwnd, s);
      switch (LOWORD(wParam)) {
        case SB_LINEDOWN: ScrollTo(hwnd, s, s.topLine + 1); break;
        case SB_LINEUP: ScrollTo(hwnd, s, s.topLine - 1); break;
        case SB_PAGEDOWN: ScrollTo(hwnd, s, s.topLine + page); break;
        case SB_PAGEUP: ScrollTo(hwnd, s, s.topLine - page); break;
        case SB_TOP: ScrollTo(hwnd, s, 0); break;
        case SB_BOTTOM: ScrollTo(hwnd, s, count - page); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollTo(hwnd, s, static_cast<short>(HIWORD(wParam))); break;
        default: break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
      // Three paragraphs a notch, in a window of several lines.
      if (!(StyleOf(hwnd) & ES_MULTILINE)) break;
      ScrollTo(hwnd, s, s.topLine - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
      return 0;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Utf8LengthOf(s, true));
    case WM_GETTEXT: return CopyText(Utf8Of(s, 0, Length(s), true), wParam, lParam);
    case WM_SETTEXT: return SetText(hwnd, s, reinterpret_cast<const char*>(lParam));
    case EM_GETTEXTEX: return GetTextEx(s, reinterpret_cast<const GETTEXTEX*>(wParam), lParam);
    case EM_SETTEXTEX: return SetTextEx(hwnd, s, reinterpret_cast<const SETTEXTEX*>(wParam), lParam);
    case WM_COPY: Copy(hwnd, s); return 0;
    case WM_CUT:
      if (!IsReadOnly(hwnd, s)) {
        Copy(hwnd, s);
        ReplaceSelection(hwnd, s, {}, true);
      }
      return 0;
    case WM_PASTE: Paste(hwnd, s); return 0;
    case WM_CLEAR:
      if (!IsReadOnly(hwnd, s)) ReplaceSelection(hwnd, s, {}, true);
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (s.undo.empty()) return FALSE;
      s.redo.push_back({s.text, s.formats, s.anchor, s.caret});
      Restore(s, s.undo.back());
      s.undo.pop_back();
      Changed(hwnd, s);
      return TRUE;
    case EM_REDO:
      if (s.redo.empty()) return FALSE;
      s.undo.push_back({s.text, s.formats, s.anchor, s.caret});
      Restore(s, s.redo.back());
      s.redo.pop_back();
      Changed(hwnd, s);
      return TRUE;
    case EM_CANUNDO: return !s.undo.empty();
    case EM_CANREDO: return !s.redo.empty();
    case EM_EMPTYUNDOBUFFER: s.undo.clear(); s.redo.clear(); return 0;
    case EM_GETSEL: {
      if (auto* start = reinterpret_cast<DWORD*>(wParam)) *start = static_cast<DWORD>(SelMin(s));
      if (auto* end = reinterpret_cast<DWORD*>(lParam)) *end = static_cast<DWORD>(SelMax(s));
      return MAKELRESULT(std::min<LONG>(SelMin(s), 0xFFFF), std::min<LONG>(SelMax(s), 0xFFFF));
    }
    case EM_SETSEL: {
      const auto from = static_cast<LONG>(static_cast<int>(wParam)), to = static_cast<LONG>(lParam);
      if (from == 0 && to == -1) Select(hwnd, s, 0, Length(s));
      else Select(hwnd, s, from, to);
      return 0;
    }
    case EM_EXGETSEL:
      if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) *range = {SelMin(s), SelMax(s)};
      return 0;
    case EM_EXSETSEL: {
      auto* range = reinterpret_cast<CHARRANGE*>(lParam);
      if (!range) return SelMax(s);
      if (range->cpMin == 0 && range->cpMax == -1) Select(hwnd, s, 0, Length(s));
      else Select(hwnd, s, range->cpMin, range->cpMax);
      return SelMax(s);
    }
    case EM_REPLACESEL:
      ReplaceWithPlain(hwnd, s, Utf8ToUtf16(lParam ? reinterpret_cast<const char*>(lParam) : ""), wParam != 0);
      return 0;
    case EM_GETSELTEXT: {
      if (!lParam) return 0;
      const std::string text = Utf8Of(s, SelMin(s), SelMax(s), false);
      std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
      return static_cast<LRESULT>(text.size());
    }
    case EM_GETTEXTRANGE: {
      auto* range = reinterpret_cast<TEXTRANGEA*>(lParam);
      if (!range || !range->lpstrText) return 0;
      const LONG from = std::clamp<LONG>(range->chrg.cpMin, 0, Length(s));
      const LONG to = range->chrg.cpMax < 0 ? Length(s) : std::clamp<LONG>(range->chrg.cpMax, from, Length(s));
      const std::string text = Utf8Of(s, from, to, false);
      std::memcpy(range->lpstrText, text.c_str(), text.size() + 1);
      return static_cast<LRESULT>(text.size());
    }
    case EM_FINDTEXT: {
      const auto* find = reinterpret_cast<const FINDTEXTA*>(lParam);
      CHARRANGE found{};
      return find ? FindText(s, wParam, find->chrg, find->lpstrText, &found) : -1;
    }
    case EM_FINDTEXTEX: {
      auto* find = reinterpret_cast<FINDTEXTEXA*>(lParam);
      return find ? FindText(s, wParam, find->chrg, find->lpstrText, &find->chrgText) : -1;
    }
    case EM_GETTEXTLENGTHEX: {
      auto* how = reinterpret_cast<GETTEXTLENGTHEX*>(wParam);
      const bool crlf = how && (how->flags & GTL_USECRLF);
      if (how && (how->flags & GTL_NUMCHARS)) {
        LONG count = Length(s);
        if (crlf) count += static_cast<LONG>(CountBreaks(s.text));
        return count;
      }
      return static_cast<LRESULT>(Utf8LengthOf(s, crlf));
    }
    case EM_SETCHARFORMAT: return SetCharFormat(hwnd, s, wParam, lParam);
    case EM_POSFROMCHAR: {
      // The character's top-left corner in client coordinates.
      auto* out = reinterpret_cast<POINTL*>(wParam);
      if (!out || lParam < 0 || lParam > Length(s)) return 0;
      int height = 0;
      *out = PointOfChar(hwnd, s, static_cast<LONG>(lParam), &height);
      return 0;
    }
    case EM_CHARFROMPOS: {
      const auto* in = reinterpret_cast<const POINTL*>(lParam);
      return in ? CharFromPoint(hwnd, s, *in) : 0;
    }
    case EM_SETPARAFORMAT: return SetParaFormat(hwnd, s, reinterpret_cast<const PARAFORMAT*>(lParam));
    case EM_GETPARAFORMAT: return GetParaFormat(s, reinterpret_cast<PARAFORMAT*>(lParam));
    case EM_SETTARGETDEVICE:
      s.lineWidth = std::max<LONG>(0, static_cast<LONG>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_GETCHARFORMAT: return GetCharFormat(s, wParam, lParam);
    case EM_STREAMIN: return StreamIn(hwnd, s, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_STREAMOUT: return StreamOut(s, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_EXLIMITTEXT:
      s.limit = lParam > 0 ? static_cast<LONG>(lParam) : 65536;
      return 0;
    case EM_LIMITTEXT:
      s.limit = wParam > 0 ? static_cast<LONG>(wParam) : 65536;
      return 0;
    case EM_GETLIMITTEXT: return s.limit;
    case EM_SETTEXTMODE:
      // The mode changes only while the control is empty.
      if (!s.text.empty()) return 1;
      if (wParam & (TM_PLAINTEXT | TM_RICHTEXT)) s.textMode = (s.textMode & ~(TM_PLAINTEXT | TM_RICHTEXT)) | (wParam & (TM_PLAINTEXT | TM_RICHTEXT));
      if (wParam & (TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO)) s.textMode = (s.textMode & ~(TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO)) | (wParam & (TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO));
      if (wParam & (TM_SINGLECODEPAGE | TM_MULTICODEPAGE)) s.textMode = (s.textMode & ~(TM_SINGLECODEPAGE | TM_MULTICODEPAGE)) | (wParam & (TM_SINGLECODEPAGE | TM_MULTICODEPAGE));
      return 0;
    case EM_GETTEXTMODE: return s.textMode;
    case EM_SETLANGOPTIONS: s.langOptions = static_cast<DWORD>(lParam); return TRUE;
    case EM_GETLANGOPTIONS: return s.langOptions;
    case EM_SETOPTIONS: {
      const auto given = static_cast<DWORD>(lParam);
      switch (wParam) {
        case ECOOP_SET: s.options = given; break;
        case ECOOP_OR: s.options |= given; break;
        case ECOOP_AND: s.options &= given; break;
        case ECOOP_XOR: s.options ^= given; break;
        default: break;
      }
      return s.options;
    }
    case EM_GETOPTIONS: return s.options;
    case EM_SETEVENTMASK: {
      const DWORD old = s.eventMask;
      s.eventMask = static_cast<DWORD>(lParam);
      return old;
    }
    case EM_GETEVENTMASK: return s.eventMask;
    case EM_REQUESTRESIZE: RequestResize(hwnd, s); return 0;
    case EM_AUTOURLDETECT: s.autoUrl = wParam != 0; return 0;
    case EM_GETAUTOURLDETECT: return s.autoUrl;
    case EM_SETBKGNDCOLOR: {
      const COLORREF old = s.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s.background;
      s.background = wParam ? CLR_DEFAULT : static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    case EM_HIDESELECTION: s.hideSelection = wParam != 0; InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case EM_SELECTIONTYPE: return SelMin(s) == SelMax(s) ? SEL_EMPTY : SEL_TEXT;
    case EM_CANPASTE: return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(RegisterClipboardFormatA(CF_RTF));
    case EM_SETREADONLY:
      SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wParam ? (StyleOf(hwnd) | ES_READONLY) : (StyleOf(hwnd) & ~ES_READONLY)));
      if (wParam) s.options |= ECO_READONLY;
      else s.options &= ~ECO_READONLY;
      return TRUE;
    case EM_GETMODIFY: return s.modified;
    case EM_SETMODIFY: s.modified = wParam != 0; return 0;
    case EM_SETPASSWORDCHAR: s.passwordChar = static_cast<char>(wParam); InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case EM_GETPASSWORDCHAR: return s.passwordChar;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(Breaks(s).size() + 1);
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
      const LONG at = (message == EM_LINEFROMCHAR && static_cast<LONG>(wParam) == -1) ? SelMin(s)
                                                                                    : static_cast<LONG>(message == EM_LINEFROMCHAR ? wParam : lParam);
      const std::vector<Line> lines = Lines(s);
      for (size_t n = 0; n < lines.size(); ++n) {
        if (at <= lines[n].end) return static_cast<LRESULT>(n);
      }
      return static_cast<LRESULT>(lines.size() - 1);
    }
    case EM_LINEINDEX: {
      size_t n = static_cast<int>(wParam) == -1 ? static_cast<size_t>(SendMessageA(hwnd, EM_EXLINEFROMCHAR, 0, s.caret)) : wParam;
      return LineStart(s, n);
    }
    case EM_LINELENGTH: return LineLengthAt(s, static_cast<LONG>(wParam));
    case EM_GETFIRSTVISIBLELINE: return s.topLine;
    case EM_GETRECT:
      if (lParam != 0) *reinterpret_cast<RECT*>(lParam) = FormatRect(hwnd, s);
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      s.formatRectSet = lParam != 0;
      if (lParam != 0) s.formatRect = *reinterpret_cast<const RECT*>(lParam);
      if (message == EM_SETRECT) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_SCROLLCARET: ScrollCaretIntoView(hwnd, s); return 0;
    case EM_LINESCROLL:
      s.topLine = std::clamp<int>(s.topLine + static_cast<int>(lParam), 0, std::max(0, static_cast<int>(Lines(s).size()) - 1));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_FORMATRANGE: return FormatRange(hwnd, s, wParam != 0, reinterpret_cast<const FORMATRANGE*>(lParam));
    case EM_DISPLAYBAND:
      if (!s.haveRange) return FALSE;
      FormatRange(hwnd, s, true, &s.lastRange);
      return TRUE;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

uint64_t RichEditLayouts() { return t_layouts; }
uint64_t RichEditTextWalks() { return t_textWalks; }
uint64_t RichEditMeasuredCharacters() { return t_measuredCharacters; }

void RegisterRichEditClasses() {
  for (const char* name : {RICHEDIT_CLASSA, RICHEDIT_CLASSW}) {
    RegisterControlClass(name, RichEditProc, CS_DBLCLKS, IDC_IBEAM);
  }
}

}  // namespace korvane::user
