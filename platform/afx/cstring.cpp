#include "platform/afx/cstring.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/afx/extension_module.h"
#include "platform/afx/module_state.h"
#include "platform/afx/utf8_case.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/resources.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// One unit of the text at pos: a UTF-8 character, or a single byte that
// starts none.
std::string_view UnitAt(std::string_view text, std::size_t pos) {
  return text.substr(pos, std::max<std::size_t>(korvane::Utf8SequenceLength(text, pos), 1));
}

bool SetHoldsUnit(std::string_view set, std::string_view unit) {
  for (std::size_t pos = 0; pos < set.size();) {
    const std::string_view member = UnitAt(set, pos);
    if (member == unit) return true;
    pos += member.size();
  }
  return false;
}

// How many bytes at the start of the text are units that are (or are not)
// in the set.
std::size_t SpanLength(std::string_view text, std::string_view set, bool inSet) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::string_view unit = UnitAt(text, pos);
    if (SetHoldsUnit(set, unit) != inSet) break;
    pos += unit.size();
  }
  return pos;
}

// Where the units at the end of the text that are in the set begin.
std::size_t TrailingSpanStart(std::string_view text, std::string_view set) {
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::string_view unit = UnitAt(text, pos);
    pos += unit.size();
    if (!SetHoldsUnit(set, unit)) end = pos;
  }
  return end;
}

std::size_t ClampedIndex(int index, std::size_t length) {
  if (index < 0) return 0;
  return std::min(static_cast<std::size_t>(index), length);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and assignment.

CString::CString(LPCSTR psz) {
  if (psz != nullptr) m_text = psz;
}

CString::CString(LPCSTR pch, int nLength) {
  if (pch != nullptr && nLength > 0) m_text.assign(pch, static_cast<std::size_t>(nLength));
}

CString::CString(char ch, int nRepeat) : m_text(static_cast<std::size_t>(std::max(nRepeat, 0)), ch) {}

CString::CString(std::string_view text) : m_text(text) {}

CString::CString(const std::string& text) : m_text(text) {}

CString::CString(LPCWSTR pwsz) {
  if (pwsz != nullptr) m_text = korvane::Utf16ToUtf8(pwsz);
}

CString::CString(std::u16string_view text) : m_text(korvane::Utf16ToUtf8(text)) {}

CString::CString(const std::u16string& text) : m_text(korvane::Utf16ToUtf8(text)) {}

CString& CString::operator=(char ch) {
  m_text.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& string) {
  m_text += string.m_text;
  return *this;
}

CString& CString::operator+=(char ch) {
  m_text += ch;
  return *this;
}

CString operator+(const CString& left, const CString& right) {
  CString result(left);
  result += right;
  return result;
}

CString operator+(const CString& left, char right) {
  CString result(left);
  result += right;
  return result;
}

CString operator+(char left, const CString& right) {
  CString result(left);
  result += right;
  return result;
}

// ---------------------------------------------------------------------------
// Characters and the buffer.

char CString::GetAt(int nIndex) const { return (*this)[nIndex]; }

void CString::SetAt(int nIndex, char ch) {
  if (nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_text.size())
    m_text[static_cast<std::size_t>(nIndex)] = ch;
}

LPTSTR CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength > GetLength()) m_text.resize(static_cast<std::size_t>(nMinBufLength));
  return m_text.data();
}

LPTSTR CString::GetBufferSetLength(int nNewLength) {
  m_text.resize(static_cast<std::size_t>(std::max(nNewLength, 0)));
  return m_text.data();
}

void CString::ReleaseBuffer(int nNewLength) {
  const std::size_t length = nNewLength < 0 ? strnlen(m_text.data(), m_text.size())
                                            : std::min(static_cast<std::size_t>(nNewLength), m_text.size());
  m_text.resize(length);
}

// ---------------------------------------------------------------------------
// Searching and extracting.

int CString::Find(char ch, int nStart) const {
  if (nStart < 0 || nStart >= GetLength()) return -1;
  const std::size_t pos = m_text.find(ch, static_cast<std::size_t>(nStart));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const CString& sub, int nStart) const {
  if (nStart < 0 || nStart >= GetLength()) return -1;
  const std::size_t pos = m_text.find(sub.m_text, static_cast<std::size_t>(nStart));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
  const std::size_t pos = m_text.rfind(ch);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const CString& charSet) const {
  const std::size_t pos = SpanLength(m_text, charSet.m_text, false);
  return pos == m_text.size() ? -1 : static_cast<int>(pos);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
  const std::size_t first = ClampedIndex(nFirst, m_text.size());
  const std::size_t count = ClampedIndex(nCount, m_text.size() - first);
  return CString(std::string_view(m_text).substr(first, count));
}

CString CString::Left(int nCount) const {
  return CString(std::string_view(m_text).substr(0, ClampedIndex(nCount, m_text.size())));
}

CString CString::Right(int nCount) const {
  const std::size_t count = ClampedIndex(nCount, m_text.size());
  return CString(std::string_view(m_text).substr(m_text.size() - count));
}

CString CString::SpanIncluding(const CString& charSet) const {
  return CString(std::string_view(m_text).substr(0, SpanLength(m_text, charSet.m_text, true)));
}

CString CString::SpanExcluding(const CString& charSet) const {
  return CString(std::string_view(m_text).substr(0, SpanLength(m_text, charSet.m_text, false)));
}

// ---------------------------------------------------------------------------
// Changing the text.

namespace {
namespace cstring_case {

// Maps an all-ASCII text in place (each ASCII letter is one byte of its
// other case, as the UTF-8 mapping gives it); false, with the text
// untouched, when a byte is not ASCII.
bool MapAsciiInPlace(std::string& text, char first, char last) {
  for (const char byte : text)
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  for (char& byte : text)
    if (byte >= first && byte <= last) byte = static_cast<char>(byte ^ 0x20);
  return true;
}

}  // namespace cstring_case
}  // namespace

CString& CString::MakeUpper() {
  // Names and keys are mostly ASCII: no new text for them.
  if (!cstring_case::MapAsciiInPlace(m_text, 'a', 'z')) m_text = korvane::Utf8ToUpper(m_text);
  return *this;
}

CString& CString::MakeLower() {
  if (!cstring_case::MapAsciiInPlace(m_text, 'A', 'Z')) m_text = korvane::Utf8ToLower(m_text);
  return *this;
}

CString& CString::MakeReverse() {
  std::string reversed(m_text.size(), '\0');
  std::size_t end = reversed.size();
  for (std::size_t pos = 0; pos < m_text.size();) {
    const std::string_view unit = UnitAt(m_text, pos);
    end -= unit.size();
    reversed.replace(end, unit.size(), unit);
    pos += unit.size();
  }
  m_text = std::move(reversed);
  return *this;
}

int CString::Replace(char chOld, char chNew) {
  int count = 0;
  for (char& ch : m_text) {
    if (ch == chOld) {
      ch = chNew;
      ++count;
    }
  }
  return count;
}

int CString::Replace(const CString& old, const CString& replacement) {
  if (old.IsEmpty()) return 0;
  int count = 0;
  std::string result;
  std::size_t from = 0;
  for (std::size_t pos; (pos = m_text.find(old.m_text, from)) != std::string::npos; ++count) {
    result.append(m_text, from, pos - from);
    result += replacement.m_text;
    from = pos + old.m_text.size();
  }
  if (count == 0) return 0;
  result.append(m_text, from);
  m_text = std::move(result);
  return count;
}

int CString::Remove(char ch) {
  const auto removed = std::erase(m_text, ch);
  return static_cast<int>(removed);
}

int CString::Insert(int nIndex, char ch) {
  m_text.insert(ClampedIndex(nIndex, m_text.size()), 1, ch);
  return GetLength();
}

int CString::Insert(int nIndex, const CString& string) {
  m_text.insert(ClampedIndex(nIndex, m_text.size()), string.m_text);
  return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
  const std::size_t first = ClampedIndex(nIndex, m_text.size());
  m_text.erase(first, ClampedIndex(nCount, m_text.size() - first));
  return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char chTarget) { return TrimRight(chTarget).TrimLeft(chTarget); }
CString& CString::Trim(const CString& targets) { return TrimRight(targets).TrimLeft(targets); }

CString& CString::TrimLeft() { return TrimLeft(CString(kWhiteSpace)); }

CString& CString::TrimLeft(char chTarget) {
  m_text.erase(0, std::min(m_text.find_first_not_of(chTarget), m_text.size()));
  return *this;
}

CString& CString::TrimLeft(const CString& targets) {
  m_text.erase(0, SpanLength(m_text, targets.m_text, true));
  return *this;
}

CString& CString::TrimRight() { return TrimRight(CString(kWhiteSpace)); }

CString& CString::TrimRight(char chTarget) {
  const std::size_t last = m_text.find_last_not_of(chTarget);
  m_text.resize(last == std::string::npos ? 0 : last + 1);
  return *this;
}

CString& CString::TrimRight(const CString& targets) {
  m_text.resize(TrailingSpanStart(m_text, targets.m_text));
  return *this;
}

// ---------------------------------------------------------------------------
// Comparing.

int CString::CompareBytes(std::string_view left, std::string_view right) {
  const int result = left.compare(right);
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int CString::Compare(const CString& string) const { return CompareBytes(m_text, string.m_text); }

int CString::CompareNoCase(const CString& string) const {
  return korvane::Utf8CompareNoCase(m_text, string.m_text);
}

// ---------------------------------------------------------------------------
// Formatting and resources.

void CString::FormatV(LPCTSTR pszFormat, std::span<const korvane::FormatArg> args) {
  m_text = korvane::CrtFormatV(pszFormat != nullptr ? pszFormat : "", args);
}

void CString::AppendFormatV(LPCTSTR pszFormat, std::span<const korvane::FormatArg> args) {
  m_text += korvane::CrtFormatV(pszFormat != nullptr ? pszFormat : "", args);
}

void CString::FormatMessageV(LPCTSTR pszFormat, std::span<const korvane::FormatArg> args) {
  m_text = korvane::FormatInserts(pszFormat != nullptr ? pszFormat : "", args);
}

BOOL CString::LoadString(UINT nID) {
  // The current resource module first, then the rest of the resource chain.
  const HINSTANCE module = AfxFindStringResourceHandle(nID);
  std::optional<std::string> text =
      module != nullptr ? korvane::LoadResourceString(module, nID) : std::nullopt;
  m_text = text ? std::move(*text) : std::string();
  return text ? TRUE : FALSE;
}

std::u16string CString::ToUtf16() const { return korvane::Utf8ToUtf16(m_text); }

void AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString) {
  const std::string_view format = lpszFormat != nullptr ? lpszFormat : "";
  std::string result;
  for (std::size_t pos = 0; pos < format.size(); ++pos) {
    if (format[pos] == '%' && pos + 1 < format.size() && format[pos + 1] >= '1' && format[pos + 1] <= '9') {
      const int index = format[++pos] - '1';
      if (index >= nString) {
        result += '?';
      } else if (rglpsz[index] != nullptr) {
        result += rglpsz[index];
      }
    } else {
      result += format[pos];
    }
  }
  rString = CString(result);
}

void AfxFormatStrings(CString& rString, UINT nIDS, LPCTSTR const* rglpsz, int nString) {
  CString format;
  if (!format.LoadString(nIDS)) {
    rString.Empty();
    return;
  }
  AfxFormatStrings(rString, format, rglpsz, nString);
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1) {
  AfxFormatStrings(rString, nIDS, &lpsz1, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2) {
  const LPCTSTR inserts[] = {lpsz1, lpsz2};
  AfxFormatStrings(rString, nIDS, inserts, 2);
}
