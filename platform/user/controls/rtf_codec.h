// Rich text as the rich edit control keeps it (runs of UTF-16 text, each
// with one character format) and its reading from and writing to RTF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/win_types.h"

namespace korvane::user {

// The deepest paragraph indent either way, in twips (22 inches).
inline constexpr long kMaxIndentTwips = 31680;

struct CharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  bool link = false;
  bool autoColor = true;
  COLORREF color = 0;
  int heightTwips = 200;  // 10 points
  int offsetTwips = 0;
  std::string face = "Arial";
  BYTE charSet = 0;
  BYTE pitchAndFamily = 0;
  // The paragraph's format, the same on every character of a paragraph and
  // on its closing '\r' (twips; alignment PFA_LEFT, PFA_RIGHT, PFA_CENTER).
  int alignment = 1;
  int startIndentTwips = 0;  // the first line's left edge
  int lineOffsetTwips = 0;      // the other lines' left edge, from the first's
  int rightIndentTwips = 0;
  bool operator==(const CharFormat&) const = default;
};

struct TextRun {
  CharFormat format;
  std::u16string text;  // paragraphs end with '\r'
  bool operator==(const TextRun&) const = default;
};

// Merges neighbouring runs of one format and drops empty ones.
std::vector<TextRun> NormalizeRuns(std::vector<TextRun> runs);

// RTF of the runs: a font and a colour table, then the text with the
// formatting words where the format changes. Characters past ASCII are
// written as \u with a '?' for readers that do not know it.
std::string WriteRtf(const std::vector<TextRun>& runs);

// Reads RTF into runs, the formats starting from `base`. Fails (false, with
// the reason in `error`) on text that does not start "{\rtf", on groups that
// do not balance, on nesting deeper than a reader should follow, or on more
// than `maxChars` characters of text.
bool ReadRtf(std::string_view rtf, const CharFormat& base, size_t maxChars, std::vector<TextRun>* runs,
             std::string* error);

}  // namespace korvane::user
