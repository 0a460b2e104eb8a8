// VariantChangeType(Ex): conversions between the automation types, and the
// dates' calendar parts.
#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/kernel/nls.h"
#include "platform/ole/dispatch.h"

namespace {

using korvane::ole::BstrFromUtf8;
using korvane::ole::Utf8FromBstr;

constexpr double kSecondsPerDay = 86400.0;
// 1 January 100 and the end of 31 December 9999 as DATEs.
constexpr double kFirstDate = -657434.0;
// The range tests add 1e-5 to this, which moves the bound to about 2958466, the start of the
// following day.
constexpr double kLastDate = 2958465.99999;
// Days from 1970-01-01 to 1899-12-30.
constexpr long long kDay0 = -25569;

// Takes a bare type only: any by-reference or array bit makes the switch miss. VT_VARIANT is left
// out, so callers that accept arrays of variants test for it themselves.
bool IsScalarType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY:
    case VT_DATE: case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_UNKNOWN:
    case VT_UI1: case VT_I1: case VT_UI2: case VT_UI4: case VT_I8: case VT_DECIMAL:
      return true;
    default:
      return false;
  }
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last in its year.
  y -= m <= 2;
  // An era is 400 years, after which the calendar repeats. Subtracting 399 from a negative year
  // makes the division round down, so the year within the era stays in 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 gives the days before a month: 0 for March, 31
  // for April, 61 for May.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 days lie between 1 March of year 0 and 1970-01-01. For
  // 1970-01-01 the era is 4 and the day within it 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  // Undoes DaysFromCivil: the count is moved to 1 March of year 0, then split into era, year of
  // the era, and day of the March-based year.
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The leap days passed so far are taken out before dividing by 365: one per 1460 days, with the
  // century exception put back and the last day of the era handled by the final term.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula of DaysFromCivil: day 306 gives 1532 / 153 = 10, which is January.
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the following calendar year.
  y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

std::string LocaleTextForChange(LCID lcid, LCTYPE type, USHORT flags) {
  char buffer[64];
  const DWORD localeFlags = (flags & VARIANT_NOUSEROVERRIDE) != 0 ? LOCALE_NOUSEROVERRIDE : 0;
  const int length = GetLocaleInfoA(lcid, type | localeFlags, buffer, sizeof buffer);
  // The returned length includes the terminating zero. A failed lookup, or a text too long for the
  // buffer, gives an empty string.
  return length > 0 ? std::string(buffer, static_cast<size_t>(length - 1)) : std::string();
}

std::string Trim(const std::string& text) {
  // Only blanks and tabs are trimmed; a text made of nothing else becomes empty.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The word must be given in lower case, since only the text's letters are folded. The folding
// covers A to Z and does not depend on the locale.
bool EqualsIgnoringCase(const std::string& text, const char* word) {
  const size_t length = std::strlen(word);
  if (text.size() != length) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// Reads a number written with the locale's decimal and thousands symbols:
// blanks, a sign, digits with thousands symbols among them, the decimal
// symbol and digits, an exponent. Nothing else may follow. The number is
// given back in the C form ("-1234.5e3").
HRESULT PlainNumber(const std::string& source, LCID lcid, USHORT flags, std::string& plain) {
  const std::string text = Trim(source);
  const std::string decimal = LocaleTextForChange(lcid, LOCALE_SDECIMAL, flags);
  const std::string thousands = LocaleTextForChange(lcid, LOCALE_STHOUSAND, flags);
  // Emptied first because the loops below append to it. After a failure it may hold part of a
  // number and should not be used.
  plain.clear();
  size_t pos = 0;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) plain += text[pos++];
  bool digits = false;
  bool fraction = false;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c >= '0' && c <= '9') {
      plain += c;
      digits = true;
      ++pos;
    } else if (!fraction && !decimal.empty() && text.compare(pos, decimal.size(), decimal) == 0) {
      // The decimal symbol is tried before the thousands symbol, and once only. With "," as
      // decimal and "." as thousands symbol, "1.234,5" becomes "1234.5".
      plain += '.';
      fraction = true;
      pos += decimal.size();
    } else if (!fraction && digits && !thousands.empty() &&
               text.compare(pos, thousands.size(), thousands) == 0) {
      // Thousands symbols are skipped without checking group sizes, but only after a digit and
      // before the decimal symbol.
      pos += thousands.size();
    } else {
      break;
    }
  }
  // An empty text, a lone sign or a lone decimal symbol is refused here, not read as zero.
  if (!digits) return DISP_E_TYPEMISMATCH;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    plain += 'e';
    ++pos;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) plain += text[pos++];
    const size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') plain += text[pos++];
    // An exponent mark needs at least one digit after it, so "5e" and "5e+" are refused.
    if (pos == start) return DISP_E_TYPEMISMATCH;
  }
  // Whatever stopped the digit loop must be the end of the text: "12abc" fails here.
  if (pos != text.size()) return DISP_E_TYPEMISMATCH;
  return S_OK;
}

HRESULT ParseNumber(const std::string& source, LCID lcid, USHORT flags, double& value) {
  std::string plain;
  const HRESULT hr = PlainNumber(source, lcid, flags, plain);
  if (FAILED(hr)) return hr;
  value = std::strtod(plain.c_str(), nullptr);  // the C locale, always "."
  // A number too large for a double, such as "1e999", comes back from strtod as infinity.
  if (!std::isfinite(value)) return DISP_E_OVERFLOW;
  return S_OK;
}

// Declared ahead of their definitions because DecimalText and ExactOf use them first.
std::string WithDecimal(std::string text, LCID lcid, USHORT flags);
HRESULT ToNumber(const VARIANT& src, VARTYPE target, LCID lcid, USHORT flags, double& value);

// --- Exact numbers: decimals and 64-bit integers ---------------------------
//
// Conversions into and out of DECIMAL and I8 go through a decimal value of
// their own, so that no digit is lost on the way through a double: the
// value is magnitude / 10^scale.

typedef unsigned __int128 Magnitude;

// 12.50 is magnitude 1250 with scale 2. The sign is kept apart, so the magnitude can hold 2^63,
// the size of the lowest 64-bit integer.
struct ExactNumber {
  bool negative = false;
  Magnitude magnitude = 0;
  int scale = 0;
};

constexpr int kMaxDecimalScale = 28;
// Magnitudes are kept below 10^38, so that one more digit still fits.
const Magnitude kMagnitudeLimit = [] {
  Magnitude limit = 1;
  for (int i = 0; i < 38; ++i) limit *= 10;
  return limit;
}();
// A DECIMAL holds 96 bits of magnitude, so values must stay below 2^96.
const Magnitude kDecimalLimit = static_cast<Magnitude>(1) << 96;

// Drops the last digit, rounding half to even.
void DropDigit(ExactNumber& n) {
  // A tie goes to the even neighbour: 125 becomes 12, 135 becomes 14. The scale falls with the
  // digit, so the caller must have a scale above zero.
  const unsigned digit = static_cast<unsigned>(n.magnitude % 10);
  n.magnitude /= 10;
  --n.scale;
  if (digit > 5 || (digit == 5 && (n.magnitude & 1) != 0)) ++n.magnitude;
}

// Rounds half to even to at most `scale` digits after the point.
void RoundToScale(ExactNumber& n, int scale) {
  // A number that already has few enough digits is left as it is; it is not padded with zeros.
  if (n.scale <= scale) return;
  // Half to even needs to know whether anything below the last dropped
  // digit was nonzero.
  bool below = false;
  // Stops one digit early, leaving the digit that decides the rounding. For 2.51 to scale 0, the 1
  // is dropped and remembered, then the 5 is no longer a tie and the result is 3. Rounding digit
  // by digit would give 2.5 and then 2.
  while (n.scale > scale + 1) {
    below = below || n.magnitude % 10 != 0;
    n.magnitude /= 10;
    --n.scale;
  }
  const unsigned digit = static_cast<unsigned>(n.magnitude % 10);
  n.magnitude /= 10;
  --n.scale;
  if (digit > 5 || (digit == 5 && (below || (n.magnitude & 1) != 0))) ++n.magnitude;
}

void StripTrailingZeros(ExactNumber& n) {
  // Only zeros after the point go: 12.00 becomes 12, while 1200 with scale 0 stays. A zero ends
  // with scale 0.
  while (n.scale > 0 && n.magnitude % 10 == 0) {
    n.magnitude /= 10;
    --n.scale;
  }
}

// Reads a number in the C form; DISP_E_OVERFLOW when its whole part has
// more than 38 digits.
HRESULT ExactFromPlain(const std::string& plain, ExactNumber& n) {
  n = ExactNumber();
  size_t pos = 0;
  if (pos < plain.size() && (plain[pos] == '-' || plain[pos] == '+')) n.negative = plain[pos++] == '-';
  std::string digits;
  int fractionDigits = 0;
  bool fraction = false;
  // Digits on both sides of the point are gathered into one run, and those after it are counted,
  // which later fixes where the point stands.
  for (; pos < plain.size() && plain[pos] != 'e' && plain[pos] != 'E'; ++pos) {
    if (plain[pos] == '.') {
      fraction = true;
    } else {
      digits += plain[pos];
      if (fraction) ++fractionDigits;
    }
  }
  long exponent = 0;
  if (pos < plain.size()) {
    exponent = std::strtol(plain.c_str() + pos + 1, nullptr, 10);
    // The exponent is bounded so that the scale arithmetic below works with small numbers, even
    // when strtol has returned its extreme value.
    if (exponent > 400 || exponent < -400) exponent = exponent > 0 ? 400 : -400;
  }
  // Leading zeros must not use up the 38 digits. 0.00012 leaves "12" with five fraction digits, so
  // magnitude 12 and scale 5.
  const size_t first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? std::string() : digits.substr(first);
  // The exponent moves the point. For "-1234.5e3" the digits are 12345 and the scale is 1 - 3 =
  // -2; the loop below turns that into 1234500 with scale 0.
  long scale = fractionDigits - exponent;
  // Digits past the 38th only round the last one kept.
  const size_t kept = std::min<size_t>(digits.size(), 38);
  for (size_t i = 0; i < kept; ++i) n.magnitude = n.magnitude * 10 + static_cast<unsigned>(digits[i] - '0');
  if (digits.size() > kept) {
    const unsigned roundDigit = static_cast<unsigned>(digits[kept] - '0');
    const bool below = digits.find_first_not_of('0', kept + 1) != std::string::npos;
    // Each digit cut off raises the weight of those kept. A whole number of 40 digits gets scale
    // -2 here and is then refused as an overflow.
    scale -= static_cast<long>(digits.size() - kept);
    if (roundDigit > 5 || (roundDigit == 5 && (below || (n.magnitude & 1) != 0))) ++n.magnitude;
  }
  // Zero loses its sign and scale, so "-0.00" becomes a plain 0.
  if (n.magnitude == 0) {
    n.negative = false;
    return S_OK;
  }
  while (scale < 0) {
    // Tested before multiplying: below 10^37 the product stays below 10^38.
    if (n.magnitude >= kMagnitudeLimit / 10) return DISP_E_OVERFLOW;
    n.magnitude *= 10;
    ++scale;
  }
  // Far below the smallest decimal (38 digits after 10^-100): nothing is left.
  if (scale > 100) {
    n = ExactNumber();
    return S_OK;
  }
  n.scale = static_cast<int>(scale);
  return S_OK;
}

ExactNumber ExactFromInteger(LONGLONG value) {
  ExactNumber n;
  n.negative = value < 0;
  // Negated as an unsigned number because the lowest LONGLONG has no positive counterpart in its
  // own type; this gives 2^63 for it.
  n.magnitude = n.negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  return n;
}

// A double's 15 significant digits (7 for a single), as the decimal
// conversions of the automation types keep them.
HRESULT ExactFromReal(double value, int digits, ExactNumber& n) {
  if (!std::isfinite(value)) return DISP_E_OVERFLOW;
  char buffer[64];
  // The exponent form has one digit before the point, so digits - 1 follow it. With 15 digits, 0.1
  // prints as 1.00000000000000e-01, which ends as magnitude 1 with scale 1, without the tail of
  // its binary form.
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
  const HRESULT hr = ExactFromPlain(buffer, n);
  StripTrailingZeros(n);
  return hr;
}

ExactNumber ExactFromDecimal(const DECIMAL& d) {
  ExactNumber n;
  n.negative = (d.sign & DECIMAL_NEG) != 0;
  // Hi32 supplies the top 32 bits of the 96-bit magnitude and Lo64 the rest; DecimalFromExact
  // splits it the same way.
  n.magnitude = (static_cast<Magnitude>(d.Hi32) << 64) | d.Lo64;
  n.scale = d.scale;
  return n;
}

// The exact value of a scalar, where one is kept; false for the types that
// go through a double.
bool ExactOf(const VARIANT& src, int target, LCID lcid, USHORT flags, ExactNumber& n, HRESULT& hr) {
  hr = S_OK;
  switch (src.vt) {
    case VT_I8: n = ExactFromInteger(src.llVal); return true;
    case VT_DECIMAL: n = ExactFromDecimal(src.decVal); return true;
    case VT_CY:
      n = ExactFromInteger(src.cyVal.int64);
      // Currency is an integer count of ten-thousandths: 12345 stands for 1.2345.
      n.scale = 4;
      return true;
    case VT_UI4: n = ExactFromInteger(src.ulVal); return true;
    case VT_R4: hr = ExactFromReal(src.fltVal, 7, n); return true;
    case VT_R8: case VT_DATE: hr = ExactFromReal(src.vt == VT_R8 ? src.dblVal : src.date, 15, n); return true;
    case VT_BSTR: {
      std::string plain;
      // Reads the text's digits directly, not through ParseNumber, so long numbers keep digits a
      // double would lose.
      hr = PlainNumber(Utf8FromBstr(src.bstrVal), lcid, flags, plain);
      if (SUCCEEDED(hr)) hr = ExactFromPlain(plain, n);
      return true;
    }
    default: {
      // The small types and booleans are whole numbers a double holds exactly.
      double value = 0;
      hr = ToNumber(src, static_cast<VARTYPE>(target), lcid, flags, value);
      if (SUCCEEDED(hr)) n = ExactFromInteger(static_cast<LONGLONG>(value));
      return true;
    }
  }
}

HRESULT DecimalFromExact(ExactNumber n, DECIMAL& d) {
  // Works on its own copy of the number, so rounding does not reach the caller's value.
  RoundToScale(n, kMaxDecimalScale);
  while (n.magnitude >= kDecimalLimit && n.scale > 0) DropDigit(n);
  // No fraction digits are left to give up, so the whole part is too large for 96 bits.
  if (n.magnitude >= kDecimalLimit) return DISP_E_OVERFLOW;
  d = DECIMAL();
  d.scale = static_cast<BYTE>(n.scale);
  // A small negative value can round to zero, and the sign is then dropped: -1e-30 becomes 0.
  d.sign = n.negative && n.magnitude != 0 ? DECIMAL_NEG : 0;
  d.Hi32 = static_cast<ULONG>(n.magnitude >> 64);
  d.Lo64 = static_cast<ULONGLONG>(n.magnitude);
  return S_OK;
}

HRESULT Int64FromExact(ExactNumber n, LONGLONG& value) {
  // Rounded before the range check, with ties going to even: 2.5 gives 2 and 3.5 gives 4.
  RoundToScale(n, 0);
  const Magnitude limit = static_cast<Magnitude>(1) << 63;
  // The negative side reaches one further: -9223372036854775808 fits, while the same magnitude
  // without the sign overflows.
  if (n.magnitude > (n.negative ? limit : limit - 1)) return DISP_E_OVERFLOW;
  value = n.negative ? static_cast<LONGLONG>(0ull - static_cast<unsigned long long>(n.magnitude))
                     : static_cast<LONGLONG>(n.magnitude);
  return S_OK;
}

double DoubleFromExact(const ExactNumber& n) {
  // A double keeps fewer digits than the magnitude can hold, so this serves the targets handled by
  // FromNumber, while conversions to I8, DECIMAL and currency keep the exact value.
  double value = static_cast<double>(n.magnitude);
  value /= std::pow(10.0, n.scale);
  return n.negative ? -value : value;
}

std::string DecimalText(const DECIMAL& d, LCID lcid, USHORT flags) {
  ExactNumber n = ExactFromDecimal(d);
  StripTrailingZeros(n);
  std::string digits;
  // Digits come out lowest first, so each is put in front. Zero yields none, and the padding below
  // supplies its "0".
  for (Magnitude m = n.magnitude; m != 0; m /= 10) digits.insert(digits.begin(), static_cast<char>('0' + m % 10));
  // Pads until a digit stands before the point. 0.05 has magnitude 5 and scale 2: two zeros make
  // "005", and the point then goes in after the first, giving "0.05".
  if (digits.size() <= static_cast<size_t>(n.scale)) digits.insert(0, static_cast<size_t>(n.scale) + 1 - digits.size(), '0');
  if (n.scale > 0) digits.insert(digits.size() - static_cast<size_t>(n.scale), ".");
  return WithDecimal(n.negative && n.magnitude != 0 ? "-" + digits : digits, lcid, flags);
}

std::string WithDecimal(std::string text, LCID lcid, USHORT flags) {
  const size_t point = text.find('.');
  // The number texts have at most one point, so replacing the first is enough. No thousands
  // symbols are added.
  if (point != std::string::npos) text.replace(point, 1, LocaleTextForChange(lcid, LOCALE_SDECIMAL, flags));
  return text;
}

std::string RealText(double value, int digits, LCID lcid, USHORT flags) {
  char buffer[64];
  // The G form drops trailing zeros and turns to an exponent for very large or small values: 1e20
  // gives "1E+20". With 15 digits, 0.1 + 0.2 prints as 0.3.
  std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
  return WithDecimal(buffer, lcid, flags);
}

std::string CurrencyText(LONGLONG amount, LCID lcid, USHORT flags) {
  // The sign is set apart because the whole part may be zero: -5000 is "-0.5", and a whole part of
  // 0 could not carry the minus.
  const bool negative = amount < 0;
  const unsigned long long magnitude =
      negative ? 0ull - static_cast<unsigned long long>(amount) : static_cast<unsigned long long>(amount);
  std::string text = std::to_string(magnitude / 10000);
  unsigned long long fraction = magnitude % 10000;
  if (fraction != 0) {
    char digits[8];
    // Four digits with leading zeros keep the place value: a fraction of 500 gives "0500", cut to
    // "05". The fraction is nonzero, so removing trailing zeros stops before the text is empty.
    std::snprintf(digits, sizeof digits, "%04llu", fraction);
    std::string part = digits;
    while (part.back() == '0') part.pop_back();
    text += "." + part;
  }
  return WithDecimal(negative ? "-" + text : text, lcid, flags);
}

HRESULT DateText(DATE date, LCID lcid, USHORT flags, std::string& text) {
  SYSTEMTIME st;
  if (!VariantTimeToSystemTime(date, &st)) return DISP_E_OVERFLOW;
  const DWORD localeFlags = (flags & VARIANT_NOUSEROVERRIDE) != 0 ? LOCALE_NOUSEROVERRIDE : 0;
  // Day 0, 1899-12-30, stands for a time without a date. 0.5 shows only the time, 2.0 only the
  // date, 2.5 both.
  const bool onDayZero = st.wYear == 1899 && st.wMonth == 12 && st.wDay == 30;
  const bool atMidnight = st.wHour == 0 && st.wMinute == 0 && st.wSecond == 0;
  char buffer[128];
  text.clear();
  if (!onDayZero) {
    if (GetDateFormatA(lcid, localeFlags, &st, nullptr, buffer, sizeof buffer) == 0) return E_FAIL;
    text = buffer;
  }
  // Midnight on day 0 still shows its time; otherwise 0.0 would give an empty text.
  if (!atMidnight || onDayZero) {
    if (GetTimeFormatA(lcid, localeFlags, &st, nullptr, buffer, sizeof buffer) == 0) return E_FAIL;
    if (!text.empty()) text += ' ';
    text += buffer;
  }
  return S_OK;
}

// The text of a scalar value.
HRESULT ToText(const VARIANT& src, LCID lcid, USHORT flags, std::string& text) {
  switch (src.vt) {
    case VT_EMPTY: text.clear(); return S_OK;
    case VT_I2: text = std::to_string(src.iVal); return S_OK;
    case VT_I4: text = std::to_string(src.lVal); return S_OK;
    case VT_UI1: text = std::to_string(src.bVal); return S_OK;
    // CHAR may be unsigned on some platforms, so the value is made signed first; a stored -1 then
    // prints as "-1".
    case VT_I1: text = std::to_string(static_cast<int>(static_cast<signed char>(src.cVal))); return S_OK;
    case VT_UI2: text = std::to_string(src.uiVal); return S_OK;
    case VT_UI4: text = std::to_string(src.ulVal); return S_OK;
    case VT_I8: text = std::to_string(src.llVal); return S_OK;
    case VT_DECIMAL: text = DecimalText(src.decVal, lcid, flags); return S_OK;
    case VT_R4: text = RealText(src.fltVal, 7, lcid, flags); return S_OK;
    case VT_R8: text = RealText(src.dblVal, 15, lcid, flags); return S_OK;
    case VT_CY: text = CurrencyText(src.cyVal.int64, lcid, flags); return S_OK;
    case VT_DATE: return DateText(src.date, lcid, flags, text);
    case VT_BOOL:
      // Either flag gives the English words; without them the text is the number, -1 or 0.
      if ((flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) != 0)
        text = src.boolVal != 0 ? "True" : "False";
      else
        text = src.boolVal != 0 ? "-1" : "0";
      return S_OK;
    // Nulls, errors and objects have no text here. Convert refuses errors and nulls, and handles
    // objects, before it calls this.
    default: return DISP_E_TYPEMISMATCH;
  }
}

// The number a scalar value stands for.
HRESULT ToNumber(const VARIANT& src, VARTYPE target, LCID lcid, USHORT flags, double& value) {
  switch (src.vt) {
    case VT_EMPTY: value = 0; return S_OK;
    case VT_I2: value = src.iVal; return S_OK;
    case VT_I4: value = src.lVal; return S_OK;
    case VT_UI1: value = src.bVal; return S_OK;
    case VT_I1: value = static_cast<signed char>(src.cVal); return S_OK;
    case VT_UI2: value = src.uiVal; return S_OK;
    case VT_UI4: value = src.ulVal; return S_OK;
    case VT_I8: value = static_cast<double>(src.llVal); return S_OK;
    case VT_DECIMAL: value = DoubleFromExact(ExactFromDecimal(src.decVal)); return S_OK;
    case VT_R4: value = src.fltVal; return S_OK;
    case VT_R8: value = src.dblVal; return S_OK;
    case VT_DATE: value = src.date; return S_OK;
    case VT_CY: value = static_cast<double>(src.cyVal.int64) / 10000.0; return S_OK;
    case VT_BOOL: value = src.boolVal; return S_OK;
    case VT_ERROR:
      // An error code is given out as a number only when the target is VT_I4.
      if (target != VT_I4) return DISP_E_TYPEMISMATCH;
      value = src.scode;
      return S_OK;
    case VT_BSTR: {
      const std::string text = Utf8FromBstr(src.bstrVal);
      // The words count only when a boolean is wanted. Other text falls through to the number
      // reading, so "2" becomes true through FromNumber and "abc" is a type mismatch.
      if (target == VT_BOOL) {
        const std::string word = Trim(text);
        if (EqualsIgnoringCase(word, "true")) {
          value = -1;
          return S_OK;
        }
        if (EqualsIgnoringCase(word, "false")) {
          value = 0;
          return S_OK;
        }
      }
      if (target == VT_DATE) {
        // A date text, or else a number of days.
        const DWORD dateFlags = (flags & VARIANT_NOUSEROVERRIDE) != 0 ? LOCALE_NOUSEROVERRIDE : 0;
        // Reading a date comes first; when it fails, the text is read as a day number, whose range
        // FromNumber checks.
        if (korvane::ole::ParseDateText(text, lcid, dateFlags, value)) return S_OK;
      }
      return ParseNumber(text, lcid, flags, value);
    }
    default: return DISP_E_TYPEMISMATCH;
  }
}

// A whole number in [low, high], rounded half to even.
HRESULT Whole(double value, double low, double high, double& whole) {
  // NaN compares false with both limits and would pass the range test, so it is refused first.
  // Infinities fail that test.
  if (std::isnan(value)) return DISP_E_OVERFLOW;
  whole = std::nearbyint(value);  // the default rounding: half to even
  // The limits apply to the rounded value: for a SHORT, 32767.4 fits as 32767, while 32767.5
  // rounds to 32768 and overflows.
  if (whole < low || whole > high) return DISP_E_OVERFLOW;
  return S_OK;
}

HRESULT FromNumber(double value, VARTYPE vt, VARIANT& out) {
  double whole = 0;
  HRESULT hr = S_OK;
  switch (vt) {
    case VT_I2:
      if (FAILED(hr = Whole(value, -32768.0, 32767.0, whole))) return hr;
      out.iVal = static_cast<SHORT>(whole);
      break;
    case VT_I4:
      if (FAILED(hr = Whole(value, -2147483648.0, 2147483647.0, whole))) return hr;
      out.lVal = static_cast<LONG>(whole);
      break;
    case VT_ERROR:
      if (FAILED(hr = Whole(value, -2147483648.0, 2147483647.0, whole))) return hr;
      out.scode = static_cast<SCODE>(whole);
      break;
    case VT_UI1:
      if (FAILED(hr = Whole(value, 0.0, 255.0, whole))) return hr;
      out.bVal = static_cast<BYTE>(whole);
      break;
    case VT_I1:
      if (FAILED(hr = Whole(value, -128.0, 127.0, whole))) return hr;
      out.cVal = static_cast<CHAR>(static_cast<signed char>(whole));
      break;
    case VT_UI2:
      if (FAILED(hr = Whole(value, 0.0, 65535.0, whole))) return hr;
      out.uiVal = static_cast<USHORT>(whole);
      break;
    case VT_UI4:
      if (FAILED(hr = Whole(value, 0.0, 4294967295.0, whole))) return hr;
      out.ulVal = static_cast<ULONG>(whole);
      break;
    case VT_R4:
      // Only finite values are refused for size; an infinity is passed on as a FLOAT infinity.
      if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return DISP_E_OVERFLOW;
      out.fltVal = static_cast<FLOAT>(value);
      break;
    case VT_R8:
      out.dblVal = value;
      break;
    case VT_CY:
      // Below 2^63 ten-thousandths.
      if (FAILED(hr = Whole(value * 10000.0, -9223372036854774784.0, 9223372036854774784.0, whole)))
        return hr;
      // The limits lie 1024 inside 2^63, at the nearest doubles below it in size. The largest
      // LONGLONG would itself round up to 2^63 as a double, which this cast could not hold.
      out.cyVal.int64 = static_cast<LONGLONG>(whole);
      break;
    case VT_DATE:
      // Written as a negated range so that NaN, for which both comparisons are false, is refused
      // as well.
      if (!(value >= kFirstDate && value < kLastDate + 1e-5)) return DISP_E_OVERFLOW;
      out.date = value;
      break;
    case VT_BOOL:
      out.boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    default:
      return DISP_E_TYPEMISMATCH;
  }
  // The type is set only after the value is stored, so on failure the caller's empty variant keeps
  // its type and can still be cleared.
  out.vt = vt;
  return S_OK;
}

HRESULT Convert(const VARIANT& src, VARTYPE vt, LCID lcid, USHORT flags, VARIANT& out, int depth);

// An object's value: its value property read and converted.
HRESULT ValueOfObject(const VARIANT& src, VARTYPE vt, LCID lcid, USHORT flags, VARIANT& out, int depth) {
  // The depth stops the recursion after one step: if the value property is itself an object that
  // needs its value read, the conversion fails.
  if ((flags & VARIANT_NOVALUEPROP) != 0 || src.punkVal == nullptr || depth > 0) return DISP_E_TYPEMISMATCH;
  IDispatch* dispatch = nullptr;
  if (FAILED(src.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
    return DISP_E_TYPEMISMATCH;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  VARIANT value;
  // Must be empty before the call, since Invoke writes its result into it.
  VariantInit(&value);
  HRESULT hr = dispatch->Invoke(DISPID_VALUE, IID_NULL, lcid, DISPATCH_PROPERTYGET, &none, &value,
                                nullptr, nullptr);
  // The reference from QueryInterface is given back before the result is examined, so success and
  // failure both release it.
  dispatch->Release();
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  hr = Convert(value, vt, lcid, flags, out, depth + 1);
  // Convert gives the output its own copy or reference, so the property's value can be cleared
  // whether or not the conversion worked.
  VariantClear(&value);
  return hr;
}

HRESULT Convert(const VARIANT& src, VARTYPE vt, LCID lcid, USHORT flags, VARIANT& out, int depth) {
  // Equal types need no conversion, only an owned copy. This is also the one way an array or
  // VT_NULL gets through.
  if (src.vt == vt) return VariantCopy(&out, &src);
  // The output must arrive initialised: for an empty target it is left just as the caller set it
  // up.
  if (vt == VT_EMPTY) return S_OK;
  if (((src.vt | vt) & VT_ARRAY) != 0) return DISP_E_TYPEMISMATCH;
  if (!IsScalarType(src.vt)) return DISP_E_BADVARTYPE;
  if (src.vt == VT_NULL || vt == VT_NULL) return DISP_E_TYPEMISMATCH;

  if (src.vt == VT_DISPATCH || src.vt == VT_UNKNOWN) {
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
      // A null object pointer can change between the two interface types and stays null.
      if (src.punkVal == nullptr) {
        out.vt = vt;
        out.punkVal = nullptr;
        return S_OK;
      }
      void* object = nullptr;
      if (FAILED(src.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &object)))
        return DISP_E_TYPEMISMATCH;
      out.vt = vt;
      // QueryInterface has already added a reference, which the output now owns and VariantClear
      // will release.
      out.punkVal = static_cast<IUnknown*>(object);
      return S_OK;
    }
    return ValueOfObject(src, vt, lcid, flags, out, depth);
  }
  if (vt == VT_DISPATCH || vt == VT_UNKNOWN) return DISP_E_TYPEMISMATCH;

  if (vt == VT_BSTR) {
    if (src.vt == VT_ERROR) return DISP_E_TYPEMISMATCH;
    std::string text;
    const HRESULT hr = ToText(src, lcid, flags, text);
    if (FAILED(hr)) return hr;
    out.bstrVal = BstrFromUtf8(text);
    // A null BSTR for an empty text is let through because the string functions read null as
    // length 0.
    if (out.bstrVal == nullptr && !text.empty()) return E_OUTOFMEMORY;
    out.vt = VT_BSTR;
    return S_OK;
  }
  // Only these three integer types may become an error code; the number then goes through the
  // common path below.
  if (vt == VT_ERROR && src.vt != VT_I4 && src.vt != VT_I2 && src.vt != VT_UI1) return DISP_E_TYPEMISMATCH;
  if (vt == VT_DECIMAL || vt == VT_I8) {
    if (src.vt == VT_ERROR) return DISP_E_TYPEMISMATCH;
    ExactNumber exact;
    HRESULT hr = S_OK;
    ExactOf(src, vt, lcid, flags, exact, hr);
    if (FAILED(hr)) return hr;
    if (vt == VT_I8) {
      if (FAILED(hr = Int64FromExact(exact, out.llVal))) return hr;
      out.vt = VT_I8;
      return S_OK;
    }
    DECIMAL decimal;
    if (FAILED(hr = DecimalFromExact(exact, decimal))) return hr;
    // The decimal is stored first and the type after it, because assigning the DECIMAL also
    // overwrites the type field it overlays.
    out.decVal = decimal;
    out.vt = VT_DECIMAL;
    return S_OK;
  }
  if (vt == VT_CY && (src.vt == VT_DECIMAL || src.vt == VT_I8)) {
    // Through the exact value: a double would lose the last of 19 digits.
    ExactNumber exact;
    HRESULT hr = S_OK;
    ExactOf(src, vt, lcid, flags, exact, hr);
    // Currency keeps four digits after the point: 1.23455 is a tie and goes to the even 1.2346.
    RoundToScale(exact, 4);
    // Brings the number to ten-thousandths: 12.5 is 125 with scale 1 and becomes 125000 with scale
    // 4.
    while (exact.scale < 4) {
      exact.magnitude *= 10;
      ++exact.scale;
      if (exact.magnitude >= kMagnitudeLimit) return DISP_E_OVERFLOW;
    }
    // The magnitude is now the stored count itself. Without scale 0, Int64FromExact would round
    // the four digits away.
    exact.scale = 0;
    if (FAILED(hr = Int64FromExact(exact, out.cyVal.int64))) return hr;
    out.vt = VT_CY;
    return S_OK;
  }
  double value = 0;
  const HRESULT hr = ToNumber(src, vt, lcid, flags, value);
  if (FAILED(hr)) return hr;
  return FromNumber(value, vt, out);
}

}  // namespace

HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid, USHORT wFlags,
                            VARTYPE vt) {
  if (pvargDest == nullptr || pvarSrc == nullptr) return E_INVALIDARG;
  // The target may be a scalar type or an array, not a reference. VT_VARIANT passes this test
  // alone or as an array's element type, and the next test refuses it alone.
  if ((vt & VT_BYREF) != 0 || (!IsScalarType(vt & ~VT_ARRAY) && (vt & ~VT_ARRAY) != VT_VARIANT))
    return DISP_E_BADVARTYPE;
  if (vt == VT_VARIANT) return DISP_E_BADVARTYPE;
  VARIANT view;
  // The view borrows from the source, so it is only read here and not cleared.
  if (!korvane::ole::ReadThroughReference(*pvarSrc, view)) return DISP_E_TYPEMISMATCH;
  // The conversion is built apart from the destination, which keeps its old value on failure and
  // may be the source itself.
  VARIANT result;
  VariantInit(&result);
  const HRESULT hr = Convert(view, vt, lcid, wFlags, result, 0);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  VariantClear(pvargDest);  // the source too when it is the destination
  *pvargDest = result;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt) {
  // The calling thread's locale decides the decimal symbol and the date and time forms.
  return VariantChangeTypeEx(pvargDest, pvarSrc, GetThreadLocale(), wFlags, vt);
}

INT SystemTimeToVariantTime(const SYSTEMTIME* st, DATE* pvtime) {
  if (st == nullptr || pvtime == nullptr) return FALSE;
  // Milliseconds and the day of the week are neither checked nor used.
  if (st->wYear < 100 || st->wYear > 9999 || st->wMonth < 1 || st->wMonth > 12 || st->wHour > 23 ||
      st->wMinute > 59 || st->wSecond > 59)
    return FALSE;
  static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A century year is leap only when divisible by 400, so 29 February is accepted in 2000 and
  // refused in 1900.
  const bool leap = (st->wYear % 4 == 0 && st->wYear % 100 != 0) || st->wYear % 400 == 0;
  const int monthDays = kMonthDays[st->wMonth - 1] + (st->wMonth == 2 && leap ? 1 : 0);
  if (st->wDay < 1 || st->wDay > monthDays) return FALSE;
  // Counts whole days from 1899-12-30, so 1 January 1900 is -25567 + 25569 = 2.
  const double days = static_cast<double>(DaysFromCivil(st->wYear, st->wMonth, st->wDay) - kDay0);
  // The time is a fraction of a day: 18:00 is 0.75. On 29 December 1899, day -1, it is subtracted
  // and gives -1.75.
  const double time = (st->wHour * 3600.0 + st->wMinute * 60.0 + st->wSecond) / kSecondsPerDay;
  // Before day 0 the fraction still counts forward from the start of the day.
  *pvtime = days < 0 ? days - time : days + time;
  return TRUE;
}

INT VariantTimeToSystemTime(DATE vtime, SYSTEMTIME* st) {
  // The negated range refuses NaN as well as dates out of bounds.
  if (st == nullptr || !(vtime >= kFirstDate && vtime < kLastDate + 1e-5)) return FALSE;
  // Cuts toward zero, and the fraction is taken without its sign. -1.75 gives day -1 and 64800
  // seconds, which is 18:00 on 29 December 1899.
  const double days = std::trunc(vtime);
  long long seconds = std::llround(std::fabs(vtime - days) * kSecondsPerDay);
  long long day = static_cast<long long>(days) + kDay0;
  // Rounding to whole seconds can reach a full day: 0.999999 gives 86400 seconds, which becomes
  // midnight of the next day.
  if (seconds >= static_cast<long long>(kSecondsPerDay)) {
    seconds -= static_cast<long long>(kSecondsPerDay);
    ++day;
  }
  int y, m, d;
  CivilFromDays(day, y, m, d);
  // That carry can take the last moments of 9999 into year 10000, so the year is checked again
  // after the conversion.
  if (y < 100 || y > 9999) return FALSE;
  st->wYear = static_cast<WORD>(y);
  st->wMonth = static_cast<WORD>(m);
  st->wDay = static_cast<WORD>(d);
  // The remainder is negative for days before 1970, so 7 is added first. Sunday is 0: day 0 gives
  // 4, Thursday, and day -1 gives 3, Wednesday.
  st->wDayOfWeek = static_cast<WORD>(((day % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  st->wHour = static_cast<WORD>(seconds / 3600);
  st->wMinute = static_cast<WORD>(seconds / 60 % 60);
  st->wSecond = static_cast<WORD>(seconds % 60);
  st->wMilliseconds = 0;
  return TRUE;
}
