/*
 * Cuts SQL text into tokens and lets a caller step through them. KcSqlIterator keeps the text and
 * the bounds of the current token, and each step asks the parser for the token that begins at or
 * after the previous end. A caller starts with First or SetScanPos, reads with CurrentToken and
 * stops when IsDone is true.
 */
#include "sqlmodel/sql_parser.h"

#include <cctype>
#include <cstring>

#include "datapak/data_locale.h"

namespace {

bool IsBlank(TCHAR c) { return c != '\0' && std::isspace(static_cast<unsigned char>(c)) != 0; }

CString TrimmedPart(LPCTSTR lpszText) {
  CString strText(lpszText != nullptr ? lpszText : "");
  strText.TrimLeft();
  strText.TrimRight();
  return strText;
}

}  // namespace

// nStart must lie within the text or on its terminator, since characters are read from there
// without a length check. A token has at least one character, so a caller that continues at nEnd
// makes progress.
bool KcSqlParser::GetNextToken(LPCTSTR s, int& nStart, int& nEnd) const {
  while (IsBlank(s[nStart])) ++nStart;
  if (s[nStart] == '\0') {
    nEnd = nStart;
    return false;
  }
  const TCHAR c = s[nStart];
  const TCHAR next = s[nStart + 1];
  nEnd = nStart + 1;
  switch (c) {
    case '!':
      if (next == '=') {
        nEnd = nStart + 2;
        return true;
      }
      break;
    case '"':
    case '\'':
      for (int nPos = nStart + 1;; ++nPos) {
        // An unclosed quote takes the rest of the text as one token.
        if (s[nPos] == '\0') {
          nEnd = nPos;
          return true;
        }
        if (s[nPos] == c) {
          if (s[nPos + 1] != c) {
            nEnd = nPos + 1;
            return true;
          }
          ++nPos;  // a doubled quote belongs to the token
        }
      }
    case '(': case ')': case '*': case '+': case ',': case '-': case '/':
    case ';': case '=': case '@': case '[': case ']': case '{': case '}':
      return true;
    case ':':
      if (next == ':') nEnd = nStart + 2;
      return true;
    case '<':
      if (next == '=' || next == '>') nEnd = nStart + 2;
      return true;
    case '>':
      if (next == '=') nEnd = nStart + 2;
      return true;
    case '|':
      if (next == '|') {
        nEnd = nStart + 2;
        return true;
      }
      break;
    default:
      break;
  }
  // Reached only when a token begins with a digit or dot; the digit of p1 is taken by the word
  // loop below.
  if (c == '.' || (c >= '0' && c <= '9')) {
    const char* end = nullptr;
    double value = 0.0;
    KcDataLocale::GetEnglishDataLocale()->ParseDouble(s + nStart, &end, &value);
    const int nNumberEnd = end != nullptr ? static_cast<int>(end - s) : static_cast<int>(std::strlen(s));
    if (nNumberEnd > nStart) {
      nEnd = nNumberEnd;
      return true;
    }
  }
  nEnd = nStart + 1;
  while (!IsPartitionChar(s[nEnd])) ++nEnd;
  return true;
}

// The terminator counts as a partition character, which is what stops the word loop in
// GetNextToken at the end of the text.
bool KcSqlParser::IsPartitionChar(TCHAR c) const {
  if (c == '\0' || std::isspace(static_cast<unsigned char>(c)) != 0) return true;
  return std::strchr("\"'()*+,-./:;<=>@[]{|}", c) != nullptr;
}

bool KcSqlParser::IsNumber(LPCTSTR lpszText, double* pValue) const {
  const CString strText = TrimmedPart(lpszText);
  if (strText.IsEmpty()) return false;
  double value = 0.0;
  const char* end = nullptr;
  if (!KcDataLocale::GetEnglishDataLocale()->ParseDouble(strText, &end, &value)) return false;
  if (pValue != nullptr) *pValue = value;
  return true;
}

// Doubled quotes inside are not reduced: 'it''s' gives it''s. The length test keeps a lone quote
// from serving as both ends.
bool KcSqlParser::IsLiteral(LPCTSTR lpszText, CString* pInside) const {
  const CString strText = TrimmedPart(lpszText);
  const int nLength = strText.GetLength();
  if (nLength < 2) return false;
  const TCHAR quote = strText[0];
  if ((quote != '\'' && quote != '"') || strText[nLength - 1] != quote) return false;
  if (pInside != nullptr) *pInside = strText.Mid(1, nLength - 2);
  return true;
}

bool KcSqlParser::GetNextToken(const CString& strText, int& nStart, int& nEnd, CString& strToken) const {
  if (!GetNextToken(static_cast<LPCTSTR>(strText), nStart, nEnd)) return false;
  strToken = strText.Mid(nStart, nEnd - nStart);
  return true;
}

// No token is read yet, so call First before CurrentToken.
KcSqlIterator::KcSqlIterator(KcSqlParser& parser, const CString& strExpr)
    : m_pParser(&parser), m_strExpr(strExpr), m_nLength(strExpr.GetLength()) {}

KcSqlIterator& KcSqlIterator::operator=(const KcSqlIterator& other) {
  m_pParser = other.m_pParser;
  m_strExpr = other.m_strExpr;
  m_strToken = other.m_strToken;
  m_nStart = other.m_nStart;
  m_nEnd = other.m_nEnd;
  m_nLength = other.m_nLength;
  return *this;
}

void KcSqlIterator::First() { SetScanPos(0); }

void KcSqlIterator::SetScanPos(int nPos) {
  if (nPos < 0) return;
  m_nEnd = nPos;
  Next();
}

// Trailing blanks hold no token; moving the start to the length then makes IsDone true. At the
// end, further calls change nothing.
void KcSqlIterator::Next() {
  m_nStart = m_nEnd;
  if (m_nStart >= m_nLength) return;
  if (!m_pParser->GetNextToken(m_strExpr, m_nStart, m_nEnd, m_strToken)) {
    m_strToken.Empty();
    m_nStart = m_nLength;
  }
}

bool KcSqlIterator::IsDone() const { return m_nStart >= m_nLength; }

// When done, the output arguments are left untouched.
bool KcSqlIterator::CurrentToken(CString* pToken, int* pStart, int* pEnd) const {
  if (IsDone()) return false;
  if (pToken != nullptr) {
    *pToken = m_strToken;
    pToken->TrimLeft();
    pToken->TrimRight();
  }
  if (pStart != nullptr) *pStart = m_nStart;
  if (pEnd != nullptr) *pEnd = m_nEnd;
  return true;
}

// The old positions and token stay, and belong to the former text until SetScanPos is called.
void KcSqlIterator::SetExpr(const CString& strExpr) {
  m_strExpr = strExpr;
  m_nLength = strExpr.GetLength();
}
