// KcQueryUtilities: finding characters, keywords and operators outside quoted
// and bracketed parts of a statement, and the splits built on that.
#include <cctype>
#include <string>
#include <vector>

#include "datapak/query_utilities.h"

namespace {

constexpr char kQuote = '"';
constexpr char kApostrophe = '\'';
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kTab = '\t';
constexpr char kSpace = ' ';

bool IsClosingBracket(char ch) { return ch == ')' || ch == ']' || ch == '}'; }

char ClosingBracketOf(char ch) {
  switch (ch) {
    case '(':
      return ')';
    case '[':
      return ']';
    case '{':
      return '}';
    default:
      return '\0';
  }
}

// The next quote of the kind at pos that is not doubled, or -1.
int MatchingQuote(const CString& text, int pos) {
  const char quote = text[pos];
  const int nLength = text.GetLength();
  for (int i = pos + 1; i < nLength; ++i) {
    if (text[i] != quote) continue;
    if (i + 1 < nLength && text[i + 1] == quote) {
      ++i;
      continue;
    }
    return i;
  }
  return -1;
}

char UpperInLocale(char ch) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

// Scans from pos, skipping quoted and bracketed parts whole, and gives the
// first position outside them that `matches`; -1 when there is none or an
// unclosed part ends the scan.
template <class Matches>
int FindOutsideQuotesAndBrackets(const CString& text, int pos, Matches matches) {
  for (int i = pos < 0 ? 0 : pos; i < text.GetLength();) {
    const int partner = KcQueryUtilities::FindCharactersPair(text, i);
    if (partner == -1) return -1;
    if (partner > 0) {
      i = partner + 1;
      continue;
    }
    if (matches(i)) return i;
    ++i;
  }
  return -1;
}

}  // namespace

int KcQueryUtilities::FindCharactersPair(const CString& text, int pos) {
  if (pos < 0 || pos >= text.GetLength()) return 0;
  const char ch = text[pos];
  if (ch == kQuote) return FindMatchingDoubleQuote(text, pos);
  if (ch == kApostrophe) return FindMatchingSingleQuote(text, pos);
  if (const char closing = ClosingBracketOf(ch)) return FindMatchingCharacter(text, pos + 1, closing);
  if (IsClosingBracket(ch)) return pos;
  return 0;
}

int KcQueryUtilities::FindMatchingDoubleQuote(const CString& text, int pos) {
  return MatchingQuote(text, pos);
}

int KcQueryUtilities::FindMatchingSingleQuote(const CString& text, int pos) {
  return MatchingQuote(text, pos);
}

int KcQueryUtilities::FindMatchingCharacter(const CString& text, int pos, char closing) {
  // The closing brackets awaited, innermost last; kept here rather than on
  // the call stack, so that deep nesting cannot exhaust the stack.
  std::vector<char> awaited{closing};
  for (int i = pos < 0 ? 0 : pos; i < text.GetLength();) {
    const char ch = text[i];
    if (IsClosingBracket(ch)) {
      if (ch == awaited.back()) {
        awaited.pop_back();
        if (awaited.empty()) return i;
      }
      ++i;
    } else if (ch == kQuote || ch == kApostrophe) {
      const int partner = MatchingQuote(text, i);
      if (partner < 0) return -1;
      i = partner + 1;
    } else {
      if (const char nested = ClosingBracketOf(ch)) awaited.push_back(nested);
      ++i;
    }
  }
  return -1;
}

int KcQueryUtilities::FindCharacterPosition(const CString& text, char ch, int pos) {
  return FindOutsideQuotesAndBrackets(text, pos, [&](int i) { return text[i] == ch; });
}

int KcQueryUtilities::FindWhiteCharPosition(const CString& text) {
  for (char white : {kLineFeed, kCarriageReturn, kTab, kSpace}) {
    const int position = FindCharacterPosition(text, white, 0);
    if (position >= 0) return position;
  }
  return -1;
}

int KcQueryUtilities::FindKeywordPosition(const CString& text, const CString& keyword, int pos) {
  if (keyword.IsEmpty()) return -1;
  const char first = UpperInLocale(keyword[0]);
  return FindOutsideQuotesAndBrackets(text, pos, [&](int i) {
    return UpperInLocale(text[i]) == first && IsKeyword(text, keyword, i);
  });
}

int KcQueryUtilities::FindOperatorPosition(const CString& text, const CString& op, int pos) {
  if (op.IsEmpty()) return -1;
  return FindOutsideQuotesAndBrackets(
      text, pos, [&](int i) { return text[i] == op[0] && IsOperator(text, op, i); });
}

bool KcQueryUtilities::IsKeyword(const CString& text, const CString& keyword, int pos) {
  const int k = keyword.GetLength();
  if (pos < 0 || text.GetLength() < pos + k + 1) return false;
  if (text.Mid(pos, k).CompareNoCase(keyword) != 0) return false;
  if (!IsWhiteChar(text[pos + k])) return false;
  return pos == 0 || IsWhiteChar(text[pos - 1]);
}

bool KcQueryUtilities::IsOperator(const CString& text, const CString& op, int pos) {
  const int k = op.GetLength();
  if (pos < 0 || text.GetLength() < pos + k + 1) return false;
  return k == 1 || text.Mid(pos, k).CompareNoCase(op) == 0;
}

bool KcQueryUtilities::IsWhiteChar(char ch) {
  return ch == kTab || ch == kLineFeed || ch == kCarriageReturn || ch == kSpace;
}

bool KcQueryUtilities::IsMathOperator(char ch) {
  return ch == '*' || ch == '+' || ch == '-' || ch == '/' || ch == '<' || ch == '=' || ch == '>';
}

int KcQueryUtilities::GetCammaSeparatedString(const CString& text, CString& piece, int pos) {
  const int separator = FindCharacterPosition(text, ',', pos);
  piece = separator <= 0 ? text.Mid(pos) : text.Mid(pos, separator - pos);
  return separator;
}

int KcQueryUtilities::GetKeywordSeparatedString(const CString& text, const CString& keyword,
                                                CString& piece, int pos) {
  const int separator = FindKeywordPosition(text, keyword, pos);
  piece = separator <= 0 ? text.Mid(pos) : text.Mid(pos, separator - pos);
  return separator;
}

bool KcQueryUtilities::GetOperatorSeparatedStrings(const CString& text, const CString& op,
                                                   CString& left, CString& right) {
  CString inner(text);
  RemoveDelimitingParentheses(inner);
  const int p = FindOperatorPosition(inner, op, 0);
  if (p <= 0) return false;
  left = inner.Left(p);
  right = inner.Mid(p + op.GetLength());
  return true;
}

bool KcQueryUtilities::GetOperatorSeparatedStringsIntact(const CString& text, const CString& op,
                                                         CString& left, CString& right) {
  CString inner(text);
  RemoveDelimitingParentheses(inner);
  const int p = FindOperatorPosition(inner, op, 0);
  if (p <= 0) return false;
  const int offset = text.Find(inner);
  if (offset < 0) return false;
  left = text.Left(offset + p);
  right = text.Mid(offset + p + op.GetLength());
  return true;
}

bool KcQueryUtilities::RemoveDelimitingParentheses(CString& text) {
  bool bRemoved = false;
  while (true) {
    text.Trim();
    const int nLast = text.GetLength() - 1;
    // Only a pair that encloses the whole text: "(a) + (b)" keeps its own.
    if (nLast < 1 || text[0] != '(' || text[nLast] != ')' || FindCharactersPair(text, 0) != nLast)
      return bRemoved;
    text = text.Mid(1, nLast - 1);
    bRemoved = true;
  }
}

void KcQueryUtilities::RemoveNewLineAndTabCharacters(CString& text) {
  text.Remove(kCarriageReturn);
  text.Replace(kTab, kSpace);
  const int nLength = text.GetLength();
  std::string joined;
  joined.reserve(static_cast<std::size_t>(nLength));
  for (int i = 0; i < nLength; ++i) {
    const char ch = text[i];
    if (ch != kLineFeed) {
      joined += ch;
    } else if (i == nLength - 1) {
      joined += kSpace;
    } else {
      while (!joined.empty() && IsWhiteChar(joined.back())) joined.pop_back();
      while (i + 1 < nLength && IsWhiteChar(text[i + 1])) ++i;
      joined += kSpace;
    }
  }
  text = CString(joined);
}
