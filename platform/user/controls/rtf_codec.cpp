/*
 * Converts between runs of formatted text and RTF, in both directions. The writer makes one pass
 * to gather the faces and colours in use, emits them as tables, then writes each run as the
 * control words that differ from the run before, followed by its escaped text. The reader walks
 * the bytes once, keeping an explicit stack of group states; control words change the current
 * state, and text lands in a run that carries that state's format. Both sides hold a paragraph end
 * as a single carriage return in the text, and both count sizes in half-points, so one RTF unit is
 * ten twips.
 */
#include "platform/user/controls/rtf_codec.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "platform/kernel/codepage.h"

namespace korvane::user {

namespace {

// Limits the reader's explicit stack, so input made of nothing but opening braces fails instead of
// growing it without end.
constexpr int kDeepestGroup = 256;
// Cap applied after each digit of a control word's number. Ten times this value plus nine is
// 167772169, which still fits a 32-bit long, so the multiplication cannot overflow.
constexpr long kLargestParameter = 1L << 24;

// Windows-1252's characters 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Maps one byte to one UTF-16 unit: 0x80 takes table slot 0 and gives 0x20AC, while 0xE9 lies
// outside the table and passes through as 0x00E9. Bytes the page leaves undefined give 0xFFFD.
char16_t FromCp1252(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kCp1252High[c - 0x80];
  return c;
}

}  // namespace

// Drops empty runs and joins neighbours of equal format, so in the result no run is empty and no
// two adjacent runs share a format. An empty run between two equal ones does not keep them apart,
// because the comparison is with the last run kept.
std::vector<TextRun> NormalizeRuns(std::vector<TextRun> runs) {
  std::vector<TextRun> merged;
  for (TextRun& run : runs) {
    if (run.text.empty()) continue;
    if (!merged.empty() && merged.back().format == run.format) {
      merged.back().text += run.text;
    } else {
      merged.push_back(std::move(run));
    }
  }
  return merged;
}

// ------------------------------------------------------------------ writing

std::string WriteRtf(const std::vector<TextRun>& runs) {
  // Position in these lists is the number used later by \f and \cf, so the tables must be written
  // in this same order.
  std::vector<std::string> faces;
  std::vector<COLORREF> colours;
  for (const TextRun& run : runs) {
    if (std::find(faces.begin(), faces.end(), run.format.face) == faces.end()) faces.push_back(run.format.face);
    if (!run.format.autoColor && std::find(colours.begin(), colours.end(), run.format.color) == colours.end()) {
      colours.push_back(run.format.color);
    }
  }
  // With no runs there is no face, yet the header's \deff0 still refers to entry 0, so the default
  // face fills it.
  if (faces.empty()) faces.push_back(CharFormat{}.face);
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
  char buffer[96];
  for (size_t i = 0; i < faces.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "{\\f%zu\\fnil\\fcharset0 ", i);
    out += buffer;
    for (char c : faces[i]) {
      // A bare brace or backslash in a face name would open a group or start a control word, so it
      // is escaped just as in the text.
      if (c == '\\' || c == '{' || c == '}') out += '\\';
      out += c;
    }
    out += ";}";
  }
  out += "}\r\n";
  if (!colours.empty()) {
    // The lone semicolon is entry 0, the automatic colour. Real colours therefore start at 1,
    // which is why the \cf index below adds one.
    out += "{\\colortbl ;";
    for (COLORREF c : colours) {
      std::snprintf(buffer, sizeof buffer, "\\red%u\\green%u\\blue%u;", GetRValue(c), GetGValue(c), GetBValue(c));
      out += buffer;
    }
    out += "}\r\n";
  }
  out += "\\viewkind4\\uc1\\pard";
  CharFormat current;
  // The first run writes its character formats in full, since a reader may start from a base
  // format other than the defaults in current.
  bool first = true;
  for (const TextRun& run : runs) {
    const CharFormat& f = run.format;
    std::string words;
    auto flag = [&](bool now, bool before, const char* on, const char* off) {
      if (first || now != before) words += now ? on : off;
    };
    flag(f.bold, current.bold, "\\b", "\\b0");
    flag(f.italic, current.italic, "\\i", "\\i0");
    flag(f.underline, current.underline, "\\ul", "\\ulnone");
    flag(f.strikeout, current.strikeout, "\\strike", "\\strike0");
    if (first || f.face != current.face) {
      std::snprintf(buffer, sizeof buffer, "\\f%td", std::find(faces.begin(), faces.end(), f.face) - faces.begin());
      words += buffer;
    }
    if (first || f.heightTwips != current.heightTwips) {
      // Rounds twips to the nearest half-point and never writes zero: 240 gives \fs24, and 165
      // gives (165 + 5) / 10 = \fs17, which reads back as 170.
      std::snprintf(buffer, sizeof buffer, "\\fs%d", std::max(1, (f.heightTwips + 5) / 10));
      words += buffer;
    }
    if (first || f.autoColor != current.autoColor || f.color != current.color) {
      const long index = f.autoColor ? 0 : std::find(colours.begin(), colours.end(), f.color) - colours.begin() + 1;
      std::snprintf(buffer, sizeof buffer, "\\cf%ld", index);
      words += buffer;
    }
    if (first || f.offsetTwips != current.offsetTwips) {
      std::snprintf(buffer, sizeof buffer, f.offsetTwips >= 0 ? "\\up%d" : "\\dn%d", std::abs(f.offsetTwips) / 10);
      words += buffer;
    }
    // Paragraph formats, written again where they change (at a paragraph's start).
    if ((first && (f.alignment != CharFormat{}.alignment || f.startIndentTwips || f.lineOffsetTwips ||
                   f.rightIndentTwips)) ||
        (!first && (f.alignment != current.alignment || f.startIndentTwips != current.startIndentTwips ||
                    f.lineOffsetTwips != current.lineOffsetTwips || f.rightIndentTwips != current.rightIndentTwips))) {
      // After the first run \pard clears the old paragraph format, so all four values are written
      // again even if only one changed. The header already ends in \pard, so the first run needs
      // none.
      const char* align = f.alignment == 2 ? "\\qr" : f.alignment == 3 ? "\\qc" : "\\ql";
      // RTF measures the first line relative to the left indent, whereas the format stores the
      // first line's own indent and the offset of later lines from it. A start of 360 with an
      // offset of 360 becomes \li720\fi-360; the reader turns it back the same way.
      std::snprintf(buffer, sizeof buffer, "%s%s\\li%d\\ri%d\\fi%d", first ? "" : "\\pard", align,
                    f.startIndentTwips + f.lineOffsetTwips, f.rightIndentTwips, -f.lineOffsetTwips);
      words += buffer;
    }
    // The space ends the last control word and is swallowed by the reader. Without it, text such
    // as "old" after \b would read as the word \bold.
    if (!words.empty()) out += words + " ";
    current = f;
    first = false;
    for (size_t i = 0; i < run.text.size(); ++i) {
      const char16_t c = run.text[i];
      if (c == u'\r') {
        out += "\\par\r\n";
      } else if (c == u'\t') {
        out += "\\tab ";
      } else if (c == u'\\' || c == u'{' || c == u'}') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c >= 0x20 && c < 0x80) {
        out += static_cast<char>(c);
      } else {
        // \u takes a signed 16-bit number; surrogate pairs go as two.
        std::snprintf(buffer, sizeof buffer, "\\u%d?", static_cast<int>(static_cast<int16_t>(c)));
        out += buffer;
      }
    }
  }
  out += "}\r\n";
  return out;
}

// ------------------------------------------------------------------ reading

namespace {

enum class Destination { Text, FontTable, ColourTable, Skip };

struct GroupState {
  CharFormat format;
  Destination destination = Destination::Text;
  int unicodeSkip = 1;
  int fontNumber = -1;  // in the font table: the entry being read
};

// Reads one text once: the position, tables and runs are never reset, and Read moves the runs out.
// Helpers that return nothing report trouble by setting failure_, which their callers test
// afterwards.
class RtfReader {
 public:
  RtfReader(std::string_view rtf, const CharFormat& base, size_t maxChars)
      : rtf_(rtf), base_(base), maxChars_(maxChars) {}

  // Fills runs only on success; on failure it leaves them untouched and sets error if that is not
  // null.
  bool Read(std::vector<TextRun>* runs, std::string* error) {
    if (rtf_.size() < 5 || rtf_.substr(0, 5) != "{\\rtf") return Fail(error, "the text does not start as RTF");
    GroupState state;
    state.format = base_;
    std::vector<GroupState> stack;
    bool started = false;
    while (at_ < rtf_.size()) {
      const char c = rtf_[at_++];
      if (c == '{') {
        if (static_cast<int>(stack.size()) >= kDeepestGroup) return Fail(error, "groups nest too deeply");
        stack.push_back(state);
        started = true;
        // "{\*\word" is a destination a reader may skip.
        if (rtf_.substr(at_, 2) == "\\*") {
          // Set after the parent was pushed, so only this group is skipped. Groups nested in it
          // copy the state and are skipped too, and the closing brace brings the parent's
          // destination back.
          state.destination = Destination::Skip;
          at_ += 2;
        }
      } else if (c == '}') {
        if (stack.empty()) return Fail(error, "a group closes that was not opened");
        state = stack.back();
        stack.pop_back();
        if (stack.empty()) {
          ended_ = true;
          break;
        }
      } else if (c == '\\') {
        if (!ControlWord(state)) return Fail(error, failure_);
      } else if (c == '\r' || c == '\n') {
        // Raw line breaks in RTF are layout, not text; paragraphs come from \par or from a
        // backslash before the break.
        continue;
      } else {
        if (state.destination == Destination::Text && static_cast<unsigned char>(c) >= 0x80 && codePage_ == 65001) {
          // Raw UTF-8 bytes under \ansicpg65001.
          const size_t length = Utf8SequenceLength(rtf_, at_ - 1);
          if (length > 0) {
            AddText(state, Utf8ToUtf16(rtf_.substr(at_ - 1, length)));
            at_ += length - 1;
            if (!failure_.empty()) return Fail(error, failure_);
            continue;
          }
        }
        Character(state, static_cast<unsigned char>(c));
        if (!failure_.empty()) return Fail(error, failure_);
      }
    }
    if (!started || !ended_) return Fail(error, "the RTF ends before its last group closes");
    // Padding after the last brace is accepted, including the terminating zero that clipboard text
    // can carry; other bytes make the read fail.
    for (; at_ < rtf_.size(); ++at_) {
      const char c = rtf_[at_];
      if (c != ' ' && c != '\r' && c != '\n' && c != '\t' && c != '\0') return Fail(error, "text follows the RTF's last group");
    }
    *runs = NormalizeRuns(std::move(runs_));
    return true;
  }

 private:
  bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
  }

  // The single way into runs_, so the length limit and the destination check hold for every source
  // of text. The limit counts UTF-16 units, so a surrogate pair costs two. Text of unchanged
  // format extends the last run, which also brings the two halves of a pair together.
  void AddText(const GroupState& state, std::u16string_view text) {
    if (state.destination != Destination::Text) return;
    chars_ += text.size();
    if (chars_ > maxChars_) {
      failure_ = "the text is longer than the control holds";
      return;
    }
    if (runs_.empty() || !(runs_.back().format == state.format)) runs_.push_back({state.format, {}});
    runs_.back().text += text;
  }

  // Routes one byte by destination. In the font table bytes build a name until a semicolon files
  // it under the group's \f number; in the colour table only the semicolon matters, as it closes
  // an entry; elsewhere the byte becomes text.
  void Character(GroupState& state, unsigned char c) {
    if (state.destination == Destination::FontTable) {
      if (c == ';') {
        fonts_[state.fontNumber] = fontName_;
        fontName_.clear();
      } else {
        fontName_ += static_cast<char>(c);
      }
      return;
    }
    if (state.destination == Destination::ColourTable) {
      if (c == ';') {
        // An entry without colour words is stored as all ones. Real entries fill only the low 24
        // bits, so the marker cannot clash with a colour.
        colours_.push_back(colourSet_ ? colour_ : COLORREF(-1));
        colour_ = 0;
        colourSet_ = false;
      }
      return;
    }
    const char16_t text[1] = {FromCp1252(c)};
    AddText(state, std::u16string_view(text, 1));
  }

  // After a backslash: a control symbol or a control word with its number.
  bool ControlWord(GroupState& state) {
    if (at_ >= rtf_.size()) {
      failure_ = "the RTF ends in a control word";
      return false;
    }
    const char first = rtf_[at_];
    // The cast matters: passing a negative char to the ctype functions is undefined, and bytes
    // from 0x80 up are negative where char is signed.
    if (!std::isalpha(static_cast<unsigned char>(first))) {
      ++at_;
      switch (first) {
        case '\\':
        case '{':
        case '}':
          if (state.destination == Destination::FontTable) fontName_ += first;
          else Character(state, static_cast<unsigned char>(first));
          break;
        case '\'': {
          // Both digits are checked first, so stoi below cannot throw. For example, \'96 yields
          // byte 0x96, which Windows-1252 maps to an en dash.
          if (at_ + 2 > rtf_.size() || !std::isxdigit(static_cast<unsigned char>(rtf_[at_])) ||
              !std::isxdigit(static_cast<unsigned char>(rtf_[at_ + 1]))) {
            failure_ = "a \\' escape without two hex digits";
            return false;
          }
          const auto value = static_cast<unsigned char>(std::stoi(std::string(rtf_.substr(at_, 2)), nullptr, 16));
          at_ += 2;
          Character(state, value);
          break;
        }
        case '~': AddText(state, u"\u00A0"); break;
        case '_': AddText(state, u"\u2011"); break;
        case '\r':
        case '\n': AddText(state, u"\r"); break;
        default: break;  // \- and other symbols add nothing
      }
      return failure_.empty();
    }
    size_t end = at_;
    while (end < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[end])) && end - at_ < 32) ++end;
    const std::string word(rtf_.substr(at_, end - at_));
    at_ = end;
    bool hasNumber = false;
    long number = 0;
    bool negative = false;
    if (at_ < rtf_.size() && rtf_[at_] == '-') {
      negative = true;
      ++at_;
    }
    while (at_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[at_]))) {
      hasNumber = true;
      number = std::min(kLargestParameter, number * 10 + (rtf_[at_] - '0'));
      ++at_;
    }
    if (negative) number = -number;
    // Exactly one space belongs to the control word as its delimiter; a second one is text.
    if (at_ < rtf_.size() && rtf_[at_] == ' ') ++at_;
    Apply(state, word, hasNumber, number);
    return failure_.empty();
  }

  void Apply(GroupState& state, const std::string& word, bool hasNumber, long number) {
    CharFormat& f = state.format;
    // A toggle without a number means on, and zero means off: \b and \b1 set bold, \b0 clears it.
    const bool on = !hasNumber || number != 0;
    // Comes first so that no word inside a skipped group can switch the destination back or change
    // the format.
    if (state.destination == Destination::Skip) return;
    if (word == "fonttbl") { state.destination = Destination::FontTable; return; }
    if (word == "colortbl") { state.destination = Destination::ColourTable; return; }
    static const char* const kSkipped[] = {"stylesheet", "info", "pict", "object", "header", "footer", "headerl",
                                           "headerr", "footerl", "footerr", "footnote", "listtable",
                                           "listoverridetable", "rsidtbl", "generator", "themedata",
                                           "colorschememapping", "latentstyles", "datastore", "xmlnstbl",
                                           "mmathPr", "fldinst", "bkmkstart", "bkmkend"};
    for (const char* skipped : kSkipped) {
      if (word == skipped) {
        state.destination = Destination::Skip;
        return;
      }
    }
    if (state.destination == Destination::FontTable) {
      if (word == "f") state.fontNumber = static_cast<int>(number);
      return;
    }
    if (state.destination == Destination::ColourTable) {
      const BYTE value = static_cast<BYTE>(std::clamp<long>(number, 0, 255));
      // COLORREF keeps red in the low byte, then green, then blue. \red255\green128\blue0 builds
      // 0x000080FF, whatever the order of the three words.
      if (word == "red") colour_ = (colour_ & 0xFFFF00u) | value;
      if (word == "green") colour_ = (colour_ & 0xFF00FFu) | (static_cast<COLORREF>(value) << 8);
      if (word == "blue") colour_ = (colour_ & 0x00FFFFu) | (static_cast<COLORREF>(value) << 16);
      if (word == "red" || word == "green" || word == "blue") colourSet_ = true;
      return;
    }
    if (word == "ansicpg") codePage_ = number;
    else if (word == "b") f.bold = on;
    else if (word == "i") f.italic = on;
    else if (word == "ul") f.underline = on;
    else if (word == "ulnone") f.underline = false;
    else if (word == "strike") f.strikeout = on;
    else if (word == "fs") f.heightTwips = static_cast<int>(std::clamp<long>(hasNumber ? number : 24, 1, 3276)) * 10;
    else if (word == "up") f.offsetTwips = static_cast<int>(std::clamp<long>(hasNumber ? number : 6, 0, 3276)) * 10;
    else if (word == "dn") f.offsetTwips = -static_cast<int>(std::clamp<long>(hasNumber ? number : 6, 0, 3276)) * 10;
    else if (word == "f") {
      auto found = fonts_.find(static_cast<int>(number));
      if (found != fonts_.end()) f.face = found->second;
    } else if (word == "cf") {
      // \cfN names the table's entry N; an entry without colour words is "auto".
      if (number < 0 || static_cast<size_t>(number) >= colours_.size() ||
          colours_[static_cast<size_t>(number)] == COLORREF(-1)) {
        f.autoColor = true;
        // Clearing the colour keeps a leftover value from making two automatic formats look
        // different, as the writer compares this field as well.
        f.color = 0;
      } else {
        f.autoColor = false;
        f.color = colours_[static_cast<size_t>(number)];
      }
    } else if (word == "plain") {
      const std::string face = f.face;
      f = base_;
      f.face = face;
    } else if (word == "pard") {
      // Only the paragraph fields go back to CharFormat's defaults; bold, face and the other
      // character formats stay as they are.
      const CharFormat plain;
      f.alignment = plain.alignment;
      f.startIndentTwips = plain.startIndentTwips;
      f.lineOffsetTwips = plain.lineOffsetTwips;
      f.rightIndentTwips = plain.rightIndentTwips;
    } else if (word == "ql" || word == "qj" || word == "qr" || word == "qc") {
      f.alignment = word == "qr" ? 2 : word == "qc" ? 3 : 1;
    } else if (word == "li" || word == "fi" || word == "ri") {
      const int twips = static_cast<int>(std::clamp<long>(number, -kMaxIndentTwips, kMaxIndentTwips));
      // Recovers RTF's own pair of values from the stored one, so \li and \fi may come in either
      // order. From zero, \li720 gives start 720; \fi-360 then sets the offset to 360 and the
      // start to 720 - 360 = 360. Taking \fi first passes through start -360 and ends at the same
      // result.
      const int left = f.startIndentTwips + f.lineOffsetTwips, firstOffset = -f.lineOffsetTwips;
      if (word == "li") f.startIndentTwips = twips + firstOffset;
      if (word == "fi") {
        f.lineOffsetTwips = -twips;
        f.startIndentTwips = left + twips;
      }
      if (word == "ri") f.rightIndentTwips = twips;
    } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
      AddText(state, u"\r");
    } else if (word == "tab") {
      AddText(state, u"\t");
    } else if (word == "uc") {
      state.unicodeSkip = static_cast<int>(std::clamp<long>(number, 0, 8));
    } else if (word == "u") {
      // The number is signed 16-bit, so -4064 stands for 0xF020. Going through int16_t and
      // uint16_t keeps the low 16 bits.
      const char16_t c = static_cast<char16_t>(static_cast<uint16_t>(static_cast<int16_t>(number)));
      AddText(state, std::u16string_view(&c, 1));
      SkipFallback(state.unicodeSkip);
    } else if (word == "emdash") {
      AddText(state, u"\u2014");
    } else if (word == "endash") {
      AddText(state, u"\u2013");
    } else if (word == "bullet") {
      AddText(state, u"\u2022");
    } else if (word == "lquote" || word == "rquote") {
      AddText(state, word == "lquote" ? u"\u2018" : u"\u2019");
    } else if (word == "ldblquote" || word == "rdblquote") {
      AddText(state, word == "ldblquote" ? u"\u201C" : u"\u201D");
    }
  }

  // Skips the fallback characters that follow \u: plain characters or \'hh
  // escapes count one each.
  void SkipFallback(int count) {
    while (count > 0 && at_ < rtf_.size()) {
      const char c = rtf_[at_];
      // Braces are left for the main loop, since swallowing one would unbalance the group stack.
      if (c == '{' || c == '}') return;
      if (c == '\\') {
        if (at_ + 1 < rtf_.size() && rtf_[at_ + 1] == '\'') {
          // Steps over the backslash, the quote and two digits, held to the end of the text if the
          // escape is cut short.
          at_ = std::min(rtf_.size(), at_ + 4);
        } else {
          return;  // a control word ends the fallback
        }
      } else {
        ++at_;
      }
      --count;
    }
  }

  std::string_view rtf_;
  CharFormat base_;
  size_t maxChars_;
  size_t at_ = 0;
  // UTF-16 units added so far across all runs, compared with maxChars_.
  size_t chars_ = 0;
  bool ended_ = false;
  long codePage_ = 1252;
  std::vector<TextRun> runs_;
  std::map<int, std::string> fonts_;
  std::string fontName_;
  std::vector<COLORREF> colours_;
  // The colour entry being built; colourSet_ tells an explicit black from an entry with no colour
  // words.
  COLORREF colour_ = 0;
  bool colourSet_ = false;
  // Empty as long as reading goes well; it doubles as the failure flag.
  std::string failure_;
};

}  // namespace

bool ReadRtf(std::string_view rtf, const CharFormat& base, size_t maxChars, std::vector<TextRun>* runs,
             std::string* error) {
  RtfReader reader(rtf, base, maxChars);
  return reader.Read(runs, error);
}

}  // namespace korvane::user
