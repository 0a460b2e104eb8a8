// What the formula parser's sources share: the scanner's character tests
// on UTF-8 text (positions are byte offsets).
#pragma once

#include "platform/afx/afx.h"

namespace korvane::studio::formula {

// Formula text always separates list items with ",".
inline constexpr char kListSeparator = ',';

// The byte length of the white-space character at pos (ASCII white space
// and the Unicode spaces), or 0.
int SpaceLength(const CString& text, int pos);
// The first position at or behind pos that is not white space.
int SkipSpace(const CString& text, int pos);
// Whether the character at pos ends a name (also the end of the text).
bool IsDelimiter(const CString& text, int pos);

// The message loaded by id with its one "%s" replaced by the text (the
// text is never read as a format).
CString FormatWithText(UINT id, const CString& text);

// Counts one level of groups, prefix operators and calls; past the parser's
// kMaxNesting the parse fails with 17546 instead of running out of stack.
class NestingGuard {
 public:
  NestingGuard(int& nesting, int limit) : m_nesting(nesting), m_limit(limit) { ++m_nesting; }
  ~NestingGuard() { --m_nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  bool TooDeep() const { return m_nesting > m_limit; }

 private:
  int& m_nesting;
  int m_limit;
};

}  // namespace korvane::studio::formula
