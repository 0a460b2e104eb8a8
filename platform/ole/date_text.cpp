// Dates and times in text, read as a user of the locale types them (the
// forms COleDateTime::ParseDateTime and VariantChangeType share).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/nls.h"
#include "platform/ole/oleauto.h"

namespace {

// Turns typed text into a DATE in three passes. Tokenize cuts the text into numbers, lower-cased
// words and separators; ReadTokens sorts these into date items and at most one time; ResolveDate
// assigns the items to year, month and day. ParseForms is built first from the locale and supplies
// the separators, names and day-month-year order the passes consult. ParseDateText runs them in
// that order, fills in defaults for a missing date or time and leaves the final calendar check to
// SystemTimeToVariantTime. VarDateFromStr wraps it for UTF-16 callers.
std::string LocaleText(LCID lcid, LCTYPE type, DWORD flags) {
  char buffer[128];
  // The flags also carry VAR_ bits meant for the parser, so only LOCALE_NOUSEROVERRIDE is let
  // through to the locale call.
  const int length = GetLocaleInfoA(lcid, type | (flags & LOCALE_NOUSEROVERRIDE), buffer, sizeof buffer);
  // The length counts the terminating null: "/" comes back as 2 and gives one character. A failed
  // call returns 0 and gives an empty string.
  return length > 0 ? std::string(buffer, static_cast<size_t>(length - 1)) : std::string();
}

// Lower case of the letters the locales' month and designator names use:
// ASCII and the Latin-1 letters (U+00C0 to U+00DE).
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (size_t i = 0; i < lower.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(lower[i]);
    if (c >= 'A' && c <= 'Z') {
      lower[i] = static_cast<char>(c - 'A' + 'a');
    } else if (c == 0xC3 && i + 1 < lower.size()) {
      const unsigned char next = static_cast<unsigned char>(lower[i + 1]);
      // In UTF-8 these letters are C3 80 to C3 9E, and their small forms lie 0x20 higher: C3 89
      // becomes C3 A9. C3 97 is the multiplication sign, which has no small form.
      if (next >= 0x80 && next <= 0x9E && next != 0x97) lower[i + 1] = static_cast<char>(next + 0x20);
      // Steps over the second byte, so it is not looked at as a character of its own.
      ++i;
    }
  }
  return lower;
}

// What the parser needs of the locale.
class ParseForms {
 public:
  ParseForms(LCID lcid, DWORD flags)
      : m_dateSeparator(LocaleText(lcid, LOCALE_SDATE, flags)),
        m_timeSeparator(LocaleText(lcid, LOCALE_STIME, flags)),
        m_am(Lower(LocaleText(lcid, LOCALE_S1159, flags))),
        m_pm(Lower(LocaleText(lcid, LOCALE_S2359, flags))),
        m_order(DateOrder(LocaleText(lcid, LOCALE_SSHORTDATE, flags))) {
    static const char* const kEnglishMonths[] = {"january", "february", "march",     "april",
                                                 "may",     "june",     "july",      "august",
                                                 "september", "october", "november", "december"};
    for (int month = 0; month < 12; ++month) {
      // Four spellings per month: the locale's full and short names, then the English full name
      // and its first three letters. English months are thus read in every locale.
      m_monthNames[month] = {Lower(LocaleText(lcid, LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(month), flags)),
                             Lower(LocaleText(lcid, LOCALE_SABBREVMONTHNAME1 + static_cast<LCTYPE>(month), flags)),
                             kEnglishMonths[month], std::string(kEnglishMonths[month], 3)};
    }
  }

  bool IsTimeSeparator(std::string_view text) const { return text == ":" || text == m_timeSeparator; }
  bool IsDateSeparator(std::string_view text) const {
    // The four fixed marks are accepted whatever the locale. The parser passes one byte at a time,
    // so a locale separator longer than that never matches here.
    return text == "/" || text == "-" || text == "." || text == "," || text == m_dateSeparator;
  }
  // 1 to 12 for a month name, else 0.
  int Month(const std::string& word) const {
    for (int month = 0; month < 12; ++month) {
      for (const std::string& name : m_monthNames[month]) {
        if (!name.empty() && name == word) return month + 1;
      }
    }
    return 0;
  }
  // 0 AM, 1 PM, -1 neither.
  int Designator(const std::string& word) const {
    // The English forms work in every locale. An empty designator, as in locales with a 24-hour
    // clock, is not compared.
    if (word == "am" || (!m_am.empty() && word == m_am)) return 0;
    if (word == "pm" || (!m_pm.empty() && word == m_pm)) return 1;
    return -1;
  }
  // The order of day, month and year in the short date picture: "MDY",
  // "DMY" or "YMD".
  const std::string& Order() const { return m_order; }

 private:
  static std::string DateOrder(const std::string& picture) {
    std::string order;
    bool quoted = false;
    for (char c : picture) {
      // Quoted text in a picture is literal: in "d 'de' MMMM" the d of 'de' is not a day.
      if (c == '\'') quoted = !quoted;
      if (quoted) continue;
      const char part = c == 'd' ? 'D' : c == 'M' ? 'M' : c == 'y' ? 'Y' : 0;
      // Only the first of each letter counts, so "dd/MM/yyyy" gives "DMY".
      if (part != 0 && order.find(part) == std::string::npos) order += part;
    }
    // ResolveDate indexes three letters and expects each once, so a picture lacking one falls back
    // to month first.
    return order.size() == 3 ? order : "MDY";
  }

  std::string m_dateSeparator, m_timeSeparator, m_am, m_pm, m_order;
  std::array<std::array<std::string, 4>, 12> m_monthNames;
};

struct Token {
  enum Kind { Number, Word, TimeSeparator, DateSeparator } kind;
  std::string text;
  int value = 0;  // of a number
};

// Bytes from 0x80 up count as letters, which keeps a UTF-8 name such as "février" in one word.
bool IsWordByte(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits the text into numbers, words and separators; false for a character
// that is none of them.
bool Tokenize(std::string_view text, const ParseForms& forms, std::vector<Token>& tokens) {
  for (size_t pos = 0; pos < text.size();) {
    const char c = text[pos];
    if (c == ' ' || c == '\t') {
      ++pos;
    } else if (IsDigit(c)) {
      size_t end = pos;
      while (end < text.size() && IsDigit(text[end])) ++end;
      // Four digits are enough for a year, and the limit keeps std::stoi within range. A run such
      // as "19981230" is refused, not split.
      if (end - pos > 4) return false;
      Token token{Token::Number, std::string(text.substr(pos, end - pos))};
      token.value = std::stoi(token.text);
      tokens.push_back(token);
      pos = end;
    } else if (IsWordByte(static_cast<unsigned char>(c))) {
      size_t end = pos;
      while (end < text.size() && IsWordByte(static_cast<unsigned char>(text[end]))) ++end;
      tokens.push_back(Token{Token::Word, Lower(text.substr(pos, end - pos))});
      pos = end;
    } else {
      const std::string_view separator = text.substr(pos, 1);
      // Asked before the date separators, so a mark that serves as both in a locale is taken as a
      // time separator.
      if (forms.IsTimeSeparator(separator)) {
        tokens.push_back(Token{Token::TimeSeparator, std::string(separator)});
      } else if (forms.IsDateSeparator(separator)) {
        tokens.push_back(Token{Token::DateSeparator, std::string(separator)});
      } else {
        return false;
      }
      ++pos;
    }
  }
  return true;
}

// One number or month name of the date. The digits are those typed, leading zeros included, and 0
// for a name, so "0098" and "98" can be told apart.
struct DateItem {
  bool isMonthName;
  int value;
  size_t digits;
};

struct ParsedTime {
  int hour = 0, minute = 0, second = 0;
};

int ExpandYear(const DateItem& item) {
  // More than two digits are taken as typed. Shorter years fall between 1930 and 2029: "29" gives
  // 2029 and "30" gives 1930.
  if (item.digits > 2) return item.value;
  return item.value < 30 ? 2000 + item.value : 1900 + item.value;
}

// A number that cannot be a day: 98 is a year by its value, 0012 by its digits. A month name never
// qualifies, having no digits and a value of at most 12.
bool IsYearLike(const DateItem& item) { return item.digits > 2 || item.value > 31; }

// Year, month and day from the date items in the locale's order.
bool ResolveDate(const std::vector<DateItem>& items, const std::string& order, int currentYear, int& year,
                 int& month, int& day) {
  size_t monthNames = 0;
  for (const DateItem& item : items) monthNames += item.isMonthName ? 1 : 0;
  if (monthNames > 1 || items.size() < 2 || items.size() > 3) return false;
  if (monthNames == 1) {
    const bool monthFirst = items[0].isMonthName;
    // The name has to be the first or second item; "30 1998 December" is refused.
    if (!monthFirst && !items[1].isMonthName) return false;
    const DateItem& named = monthFirst ? items[0] : items[1];
    const DateItem& other = monthFirst ? items[1] : items[0];
    month = named.value;
    if (items.size() == 3) {
      if (IsYearLike(other)) {  // 1998 December 30
        year = ExpandYear(other);
        day = items[2].value;
      } else {  // December 30, 1998 / 30 December 1998
        day = other.value;
        year = ExpandYear(items[2]);
      }
    } else if (IsYearLike(other)) {  // December 1998
      year = ExpandYear(other);
      day = 1;
    } else {  // December 30 / 30 December
      year = currentYear;
      day = other.value;
    }
    return true;
  }
  if (items.size() == 3) {
    // A first number of three or more digits settles the order whatever the locale: "1998/12/30"
    // is year, month, day. "98/12/30" keeps the locale's order, so under "MDY" its month is 98 and
    // ParseDateText refuses it.
    const std::string used = items[0].digits > 2 ? std::string("YMD") : order;
    for (size_t i = 0; i < 3; ++i) {
      if (used[i] == 'Y') year = ExpandYear(items[i]);
      if (used[i] == 'M') month = items[i].value;
      if (used[i] == 'D') day = items[i].value;
    }
    return true;
  }
  if (items[0].digits > 2) {  // 1998/12
    year = ExpandYear(items[0]);
    month = items[1].value;
    day = 1;
  } else if (IsYearLike(items[1])) {  // 12/1998
    month = items[0].value;
    year = ExpandYear(items[1]);
    day = 1;
  } else {  // the order without the year
    year = currentYear;
    // "5/4" is 5 April when the day comes before the month in the order, and May 4 under "MDY" or
    // "YMD".
    const bool dayFirst = order.find('D') < order.find('M');
    day = dayFirst ? items[0].value : items[1].value;
    month = dayFirst ? items[1].value : items[0].value;
  }
  return true;
}

// Reads the tokens into date items and at most one time.
bool ReadTokens(const std::vector<Token>& tokens, const ParseForms& forms, std::vector<DateItem>& items,
                std::optional<ParsedTime>& time) {
  auto designatorAt = [&](size_t i) {
    return i < tokens.size() && tokens[i].kind == Token::Word ? forms.Designator(tokens[i].text) : -1;
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.kind == Token::Number) {
      // A number begins a time when a time separator and another number follow, or when AM or PM
      // comes right after it, as in "3 pm". Otherwise it belongs to the date.
      const bool timeFollows = i + 2 < tokens.size() && tokens[i + 1].kind == Token::TimeSeparator &&
                               tokens[i + 2].kind == Token::Number;
      if (!timeFollows && designatorAt(i + 1) < 0) {
        items.push_back(DateItem{false, token.value, token.text.size()});
        continue;
      }
      // A second time in the text makes the whole text invalid.
      if (time) return false;
      ParsedTime parsed;
      parsed.hour = token.value;
      if (timeFollows) {
        parsed.minute = tokens[i + 2].value;
        i += 2;
        // The index now stands on the minutes, so the same look-ahead finds the seconds. Without
        // them they stay 0.
        if (i + 2 < tokens.size() && tokens[i + 1].kind == Token::TimeSeparator &&
            tokens[i + 2].kind == Token::Number) {
          parsed.second = tokens[i + 2].value;
          i += 2;
        }
      }
      const int designator = designatorAt(i + 1);
      if (designator >= 0) {
        // With a designator the hour must be on the 12-hour clock, so "13 PM" and "0 AM" fail.
        if (parsed.hour < 1 || parsed.hour > 12) return false;
        // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and
        // 10 PM is 22.
        parsed.hour = parsed.hour % 12 + (designator == 1 ? 12 : 0);
        ++i;
      }
      time = parsed;
    } else if (token.kind == Token::Word) {
      const int month = forms.Month(token.text);
      // A designator reaches this point only when no number claimed it, and it fails here like any
      // unknown word.
      if (month == 0) return false;
      items.push_back(DateItem{true, month, 0});
    } else if (token.kind == Token::TimeSeparator) {
      // Separators inside a time were stepped over above, so one met here is stray, as in
      // "10:30:". Date separators are passed over without a check, which makes "12/30/1998" and
      // "12 30 1998" equal.
      return false;
    }
  }
  return true;
}

}  // namespace

namespace korvane::ole {

bool ParseDateText(std::string_view text, LCID lcid, DWORD flags, DATE& date) {
  const ParseForms forms(lcid, flags);
  std::vector<Token> tokens;
  std::vector<DateItem> items;
  std::optional<ParsedTime> time;
  if (!Tokenize(text, forms, tokens) || !ReadTokens(tokens, forms, items, time)) return false;
  if (items.empty() && !time) return false;

  // 30 December 1899 is day zero of a DATE, so a time alone gives just the fraction: "6:00 PM"
  // becomes 0.75.
  int year = 1899, month = 12, day = 30;
  if (!items.empty()) {
    SYSTEMTIME today;
    GetLocalTime(&today);
    if (!ResolveDate(items, forms.Order(), today.wYear, year, month, day)) return false;
  }
  // The date is dropped only after it was resolved, so text with an unusable date still fails when
  // just the time is wanted.
  if ((flags & VAR_TIMEVALUEONLY) != 0) {
    year = 1899;
    month = 12;
    day = 30;
  }
  if ((flags & VAR_DATEVALUEONLY) != 0 || !time) time = ParsedTime{};
  // A coarse check before the values are narrowed to WORD. A day such as 31 February gets past it
  // and is left to SystemTimeToVariantTime.
  if (year < 0 || month < 0 || day < 0 || time->hour < 0 || time->minute < 0 || time->second < 0 ||
      year > 9999 || month > 12 || day > 31)
    return false;
  SYSTEMTIME parts{};
  parts.wYear = static_cast<WORD>(year);
  parts.wMonth = static_cast<WORD>(month);
  parts.wDay = static_cast<WORD>(day);
  parts.wHour = static_cast<WORD>(time->hour);
  parts.wMinute = static_cast<WORD>(time->minute);
  parts.wSecond = static_cast<WORD>(time->second);
  return SystemTimeToVariantTime(&parts, &date) != FALSE;
}

}  // namespace korvane::ole

// Parses into a local value, so the caller's date is written only on success. Text that cannot be
// read gives DISP_E_TYPEMISMATCH.
HRESULT VarDateFromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, DATE* pdateOut) {
  if (strIn == nullptr || pdateOut == nullptr) return E_INVALIDARG;
  DATE date = 0;
  if (!korvane::ole::ParseDateText(korvane::Utf16ToUtf8(std::u16string_view(strIn)), lcid, dwFlags, date))
    return DISP_E_TYPEMISMATCH;
  *pdateOut = date;
  return S_OK;
}
