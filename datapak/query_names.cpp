// KcQueryUtilities: identifiers, their delimiting, and qualified names.
#include <algorithm>
#include <string>
#include <string_view>

#include "datapak/query_utilities.h"
#include "platform/afx/utf8_case.h"
#include "platform/kernel/ascii.h"

namespace {

constexpr char kDoubleQuote = '"';
constexpr char kSingleQuote = '\'';
constexpr char kPeriod = '.';

std::string_view ViewOf(const CString& text) {
  return {text.GetString(), static_cast<std::size_t>(text.GetLength())};
}

bool IsNonAscii(char ch) { return static_cast<unsigned char>(ch) >= 0x80; }

// A regular identifier: what DBMSs read as a name without delimiters. Other
// alphabets count as letters; "$", "#" and "@" are allowed where the DBMSs
// of the system allow them.
bool IsRegularIdentifier(std::string_view name) {
  if (name.empty()) return false;
  const char first = name.front();
  if (!korvane::IsAsciiLetter(first) && !IsNonAscii(first) && first != '_' && first != '#') return false;
  for (char ch : name.substr(1))
    if (!korvane::IsAsciiLetter(ch) && !IsNonAscii(ch) && !korvane::IsAsciiDigit(ch) && ch != '_' && ch != '$' &&
        ch != '#' && ch != '@')
      return false;
  return true;
}

// The position of the double quote that closes the delimited identifier
// opened at `open` (doubled quotes inside skipped), or npos.
std::size_t ClosingDoubleQuote(std::string_view text, std::size_t open) {
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] != kDoubleQuote) continue;
    if (i + 1 < text.size() && text[i + 1] == kDoubleQuote) {
      ++i;
      continue;
    }
    return i;
  }
  return std::string_view::npos;
}

// Whether the DBMS reads the name as it stands: "*", or regular and delimited
// identifiers joined by periods.
bool ReadsAsItStands(std::string_view name) {
  if (name == "*") return true;
  while (true) {
    std::size_t end;
    if (!name.empty() && name.front() == kDoubleQuote) {
      end = ClosingDoubleQuote(name, 0);
      if (end == std::string_view::npos) return false;
      ++end;
    } else {
      end = name.find(kPeriod);
      if (end == std::string_view::npos) end = name.size();
      if (!IsRegularIdentifier(name.substr(0, end))) return false;
    }
    if (end == name.size()) return true;
    if (name[end] != kPeriod || end + 1 == name.size()) return false;
    name.remove_prefix(end + 1);
  }
}

CString EncloseInDoubleQuotes(const CString& text) {
  CString quoted(text);
  quoted.Replace("\"", "\"\"");
  return kDoubleQuote + quoted + kDoubleQuote;
}

// One step of parsing a field name: the first identifier of `rest` is
// accepted (the field ends with it), rejected, or followed by a period and
// the rest of the field, which `rest` then holds.
enum class FieldStep { accept, reject, more };

FieldStep StepIdentifier(std::string_view& rest) {
  const std::size_t period = rest.find(kPeriod);
  if (period == std::string_view::npos || period == 0)
    return rest.empty() ? FieldStep::reject : FieldStep::accept;
  if (period == rest.size() - 1) return FieldStep::reject;
  rest.remove_prefix(period + 1);
  return FieldStep::more;
}

FieldStep StepDelimitedIdentifier(std::string_view& rest) {
  const std::size_t closing = ClosingDoubleQuote(rest, 0);
  if (closing == std::string_view::npos) return FieldStep::reject;
  if (closing == rest.size() - 1) return FieldStep::accept;
  if (rest[closing + 1] != kPeriod || closing + 2 >= rest.size()) return FieldStep::reject;
  rest.remove_prefix(closing + 2);
  return FieldStep::more;
}

// Walks the rest of a field one identifier at a time (no recursion, so a
// name with very many periods cannot exhaust the stack).
bool CanParseFieldFrom(std::string_view rest) {
  while (true) {
    const FieldStep step = !rest.empty() && rest.front() == kDoubleQuote
                               ? StepDelimitedIdentifier(rest)
                               : StepIdentifier(rest);
    if (step != FieldStep::more) return step == FieldStep::accept;
  }
}

bool CanParseAfter(FieldStep step, std::string_view rest) {
  return step == FieldStep::more ? CanParseFieldFrom(rest) : step == FieldStep::accept;
}

}  // namespace

bool KcQueryUtilities::IsValidIdentifier(const CString& text) { return !text.IsEmpty(); }

bool KcQueryUtilities::IsValidNumber(const CString& text) {
  if (text.IsEmpty()) return false;
  for (char ch : ViewOf(text))
    if (!korvane::IsAsciiDigit(ch)) return false;
  return true;
}

void KcQueryUtilities::GetDelimitedIdentifier(CString& text) {
  if (text.IsEmpty() || ReadsAsItStands(ViewOf(text))) return;
  text = EncloseInDoubleQuotes(text);
}

void KcQueryUtilities::GetDelimitedKeyword(CString& text) {
  if (!text.IsEmpty()) text = EncloseInDoubleQuotes(text);
}

void KcQueryUtilities::GetDelimitedDbmsIdentifier(CString& text, bool checkKeywords) {
  if (checkKeywords && LookupSqlKeyword(text))
    GetDelimitedKeyword(text);
  else
    GetDelimitedIdentifier(text);
}

void KcQueryUtilities::GetDelimitedDbmsIdentifier(CString& text, bool checkKeywords, int nameRule) {
  GetDelimitedDbmsIdentifier(text, checkKeywords);
  if (nameRule == RegularNames || text.IsEmpty() || text == "*" || text[0] == kDoubleQuote) return;
  const std::string_view name = ViewOf(text);
  const bool plain = std::all_of(name.begin(), name.end(), [nameRule](char ch) {
    if (korvane::IsAsciiDigit(ch) || ch == '_') return true;
    if (nameRule == LowerCaseNames) return ch >= 'a' && ch <= 'z';
    if (nameRule == UpperCaseNames) return ch >= 'A' && ch <= 'Z';
    return korvane::IsAsciiLetter(ch);
  });
  if (!plain || korvane::IsAsciiDigit(name.front())) text = EncloseInDoubleQuotes(text);
}

int KcQueryUtilities::NameRuleOfIdentifierCase(int identifierCase, int fallback) {
  switch (identifierCase) {
    case 1: return UpperCaseNames;
    case 2: return LowerCaseNames;
    default: return fallback;
  }
}

CString KcQueryUtilities::ConcatenateColumnAndTableAlias(const CString& qualifier,
                                                         const CString& name, bool keepName,
                                                         bool checkKeywords, int nameRule) {
  CString first(qualifier);
  GetDelimitedDbmsIdentifier(first, checkKeywords, nameRule);
  CString second(name);
  if (!keepName) GetDelimitedDbmsIdentifier(second, checkKeywords, nameRule);
  return first + kPeriod + second;
}

CString KcQueryUtilities::ConcatenateTableAliasAndOwner(const CString& first,
                                                        const CString& second,
                                                        bool checkKeywords, int nameRule) {
  CString left(first);
  GetDelimitedDbmsIdentifier(left, checkKeywords, nameRule);
  CString right(second);
  GetDelimitedDbmsIdentifier(right, checkKeywords, nameRule);
  return left + kPeriod + right;
}

bool KcQueryUtilities::ParseText(const CString& text, CString& owner, CString& name) {
  const int nLength = text.GetLength();
  if (nLength <= 1) return false;
  if (text[0] == kDoubleQuote) {
    // A period inside the quotes never qualifies.
    const int p = FindQualifiedDoubleQuotePeriod(text);
    if (p <= 0 || p >= nLength - 2) return false;
    owner = text.Mid(1, p - 1);
    name = text.Mid(p + 2);
    return true;
  }
  const int p = FindQualifiedPeriod(text);
  if (p <= 0 || p >= nLength - 1) return false;
  owner = text.Left(p);
  name = text.Mid(p + 1);
  return true;
}

void KcQueryUtilities::ExtractOwnerAndTable(const CString& text, CString& owner, CString& table) {
  if (ParseText(text, owner, table)) return;
  owner.Empty();
  table = text;
}

bool KcQueryUtilities::GetLastPartOfText(const CString& text, CString& last) {
  if (!CanParseField(text)) return false;
  const int p = FindReverseQualifiedPeriod(text);
  last = p == -1 ? text : text.Mid(p + 1);
  return true;
}

bool KcQueryUtilities::RemoveDelimiters(CString& text) {
  const int nLength = text.GetLength();
  if (nLength < 2 || text[0] != kDoubleQuote || text[nLength - 1] != kDoubleQuote ||
      FindQualifiedDoubleQuotePeriod(text) != -1)
    return false;
  text = text.Mid(1, nLength - 2);
  RemoveQualifierDoubleQuote(text);
  return true;
}

void KcQueryUtilities::RemoveQualifierDoubleQuote(CString& text) { text.Replace("\"\"", "\""); }

bool KcQueryUtilities::CanParseField(const CString& text) { return CanParseFieldFrom(ViewOf(text)); }

bool KcQueryUtilities::CanParseIdentifier(const CString& text) {
  std::string_view rest = ViewOf(text);
  const FieldStep step = StepIdentifier(rest);
  return CanParseAfter(step, rest);
}

bool KcQueryUtilities::CanParseDelimitedIdentifier(const CString& text) {
  std::string_view rest = ViewOf(text);
  const FieldStep step = StepDelimitedIdentifier(rest);
  return CanParseAfter(step, rest);
}

int KcQueryUtilities::FindQualifiedDoubleQuotePeriod(const CString& text) {
  const int nLength = text.GetLength();
  for (int i = 2; i <= nLength - 2; ++i)
    if (text[i] == kDoubleQuote && text[i + 1] == kPeriod && text[i - 1] != kDoubleQuote) return i;
  return -1;
}

int KcQueryUtilities::FindQualifiedPeriod(const CString& text) {
  const int nLength = text.GetLength();
  for (int i = 1; i < nLength;) {
    const char ch = text[i];
    if (ch == kPeriod) return i;
    if (ch == kDoubleQuote || ch == kSingleQuote) {
      const int closing = text.Find(ch, i + 1);
      if (closing < 0) return -1;
      i = closing + 1;
    } else {
      ++i;
    }
  }
  return -1;
}

int KcQueryUtilities::FindReverseQualifiedPeriod(const CString& text) {
  const int nLast = text.GetLength() - 1;
  if (nLast >= 1 && text[nLast] == kPeriod) return -1;
  for (int i = nLast; i >= 1;) {
    const char ch = text[i];
    if (ch == kPeriod) return i;
    if (ch == kDoubleQuote || ch == kSingleQuote) {
      const int opening = text.Left(i).ReverseFind(ch);
      if (opening < 0) return -1;
      i = opening - 1;
    } else {
      --i;
    }
  }
  return -1;
}

void KcQueryUtilities::FormatName(CString& text) {
  text.MakeLower();
  if (text.IsEmpty()) return;
  // The first character, which may take several bytes.
  int nFirst = 1;
  while (nFirst < text.GetLength() && (static_cast<unsigned char>(text[nFirst]) & 0xC0) == 0x80)
    ++nFirst;
  text = CString(korvane::Utf8ToUpper(ViewOf(text).substr(0, nFirst))) + text.Mid(nFirst);
}
