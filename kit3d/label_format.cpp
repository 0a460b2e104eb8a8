/*
 * Expands percent placeholders in a format string into the text of an axis value or a data point
 * label. Both public functions feed one walker, Expand, and differ only in the callbacks that tell
 * it which number stands behind a placeholder. The walker copies plain text through, picks up an
 * optional parenthesised argument list after a number or date placeholder, and passes the number
 * on to Number, Date or General. General is also the fallback for values that the other two cannot
 * format. No state is kept between calls.
 */
#include "kit3d/label_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/ole/oleauto.h"

namespace korvane::kit3d {

namespace {

// Numbers from here on are written with an exponent.
constexpr double kLargestPlain = 1e15;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // The early return guarantees a non-blank character, so the backward search here always finds
  // one.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  // Both strings must end together, otherwise "TRU" would match "TRUE".
  return i == a.size() && b[i] == 0;
}

// The text in parentheses right at `at`, and `at` moved past it; nothing
// (and `at` kept) when no closed parenthesis follows.
bool TakeArguments(const std::string& format, size_t& at, std::string& arguments) {
  if (at >= format.size() || format[at] != '(') return false;
  const size_t close = format.find(')', at);
  if (close == std::string::npos) return false;
  // The list ends at the first closing parenthesis, so arguments cannot contain one themselves.
  // For "%1(2)" with `at` at 2, this yields "2" and leaves `at` at 5.
  arguments = format.substr(at + 1, close - at - 1);
  at = close + 1;
  return true;
}

std::string General(double value) {
  // NaN is the one value unequal to itself. Fixed spellings keep the result independent of how the
  // C library prints non-finite numbers.
  if (!std::isfinite(value)) return value != value ? "NaN" : (value < 0 ? "-Inf" : "Inf");
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

// "d, g, s" applied to the value.
std::string Number(double value, const std::string& arguments) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = arguments.find(',', start);
    // Without a further comma the count wraps to a huge number, which substr cuts to the rest of
    // the text. A trailing comma gives an empty last part.
    parts.push_back(Trim(arguments.substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Missing or unreadable text counts as 0 decimals; "20" is held to 15 and "-2" to 0.
  const int decimals = std::clamp(parts.empty() ? 0 : std::atoi(parts[0].c_str()), 0, 15);
  bool grouping = false;
  if (parts.size() > 1)
    grouping = SameNoCase(parts[1], "TRUE") || (!SameNoCase(parts[1], "FALSE") && std::atof(parts[1].c_str()) != 0);
  double divisor = parts.size() > 2 ? std::atof(parts[2].c_str()) : 1;
  // An empty or non-numeric divisor also parses as 0 and so leaves the value unscaled.
  if (divisor == 0 || !std::isfinite(divisor)) divisor = 1;
  value /= divisor;
  // Dividing by a tiny divisor can overflow even a finite value, so the check comes after the
  // division.
  if (!std::isfinite(value)) return General(value);
  char buffer[400];
  // Past 15 digits the number takes an exponent: its decimals in the
  // mantissa, no grouping (1e308 is "1.00e+308", not 309 digits).
  if (std::fabs(value) >= kLargestPlain) {
    std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  if (!grouping) return text;
  const size_t sign = text[0] == '-' ? 1 : 0;
  size_t integerEnd = text.find('.');
  if (integerEnd == std::string::npos) integerEnd = text.size();
  // Commas go in from right to left, so positions still to be visited do not shift. "-1234567.50"
  // starts at 8, gets commas at 5 and then 2, and becomes "-1,234,567.50". The bound counts the
  // sign, so "-123" does not turn into "-,123".
  for (size_t at = integerEnd; at > sign + 3;) {
    at -= 3;
    text.insert(at, ",");
  }
  return text;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

std::string Date(double value, const std::string& format) {
  SYSTEMTIME time{};
  // A number that is not a representable date is shown as a plain number instead.
  if (!std::isfinite(value) || VariantTimeToSystemTime(value, &time) == 0) return General(value);
  std::string text;
  char buffer[32];
  for (size_t i = 0; i < format.size(); ++i) {
    // A percent sign at the very end has no code after it and is copied as text.
    if (format[i] != '%' || i + 1 == format.size()) {
      text += format[i];
      continue;
    }
    switch (format[++i]) {
      case 'd': std::snprintf(buffer, sizeof buffer, "%02d", time.wDay); break;
      case 'm': std::snprintf(buffer, sizeof buffer, "%02d", time.wMonth); break;
      case 'Y': std::snprintf(buffer, sizeof buffer, "%d", time.wYear); break;
      case 'y': std::snprintf(buffer, sizeof buffer, "%02d", time.wYear % 100); break;
      case 'H': std::snprintf(buffer, sizeof buffer, "%02d", time.wHour); break;
      case 'M': std::snprintf(buffer, sizeof buffer, "%02d", time.wMinute); break;
      case 'S': std::snprintf(buffer, sizeof buffer, "%02d", time.wSecond); break;
      // Adding 11 modulo 12 maps months 1 to 12 onto indexes 0 to 11 and keeps any other month
      // inside the table.
      case 'b': std::snprintf(buffer, sizeof buffer, "%.3s", kMonths[(time.wMonth + 11) % 12]); break;
      case 'B': std::snprintf(buffer, sizeof buffer, "%s", kMonths[(time.wMonth + 11) % 12]); break;
      case 'x': std::snprintf(buffer, sizeof buffer, "%d/%d/%d", time.wMonth, time.wDay, time.wYear); break;
      case 'X':
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", time.wHour, time.wMinute, time.wSecond);
        break;
      case '%': std::snprintf(buffer, sizeof buffer, "%%"); break;
      // Unknown codes stay visible in the output, percent sign included.
      default: std::snprintf(buffer, sizeof buffer, "%%%c", format[i]); break;
    }
    text += buffer;
  }
  return text;
}

// One walk over the format; `value(n)` gives %n's number (0 for %V),
// `date(n)` the number of a date placeholder (0 %D, 1 %D1, 2 %D2).
template <class ValueOf, class DateOf>
std::string Expand(const std::string& format, ValueOf value, DateOf date, const std::string& label) {
  std::string text;
  size_t at = 0;
  while (at < format.size()) {
    const char c = format[at];
    if (c != '%' || at + 1 == format.size()) {
      text += c;
      ++at;
      continue;
    }
    const char code = format[at + 1];
    size_t next = at + 2;
    std::string arguments;
    if (code == '%') {
      text += '%';
    } else if (code == 'V' || (code >= '1' && code <= '5')) {
      const double number = value(code == 'V' ? 0 : code - '0');
      text += TakeArguments(format, next, arguments) ? Number(number, arguments) : General(number);
    } else if (code == 'L') {
      text += label;
    } else if (code == 'D') {
      int which = 0;
      // The digit must be consumed before arguments are looked for, since the parenthesis in
      // "%D2(%Y)" follows it.
      if (next < format.size() && (format[next] == '1' || format[next] == '2')) which = format[next++] - '0';
      text += Date(date(which), TakeArguments(format, next, arguments) ? arguments : "%x");
    } else {
      text += c;
      // Only the percent sign is consumed here; the next pass copies the character after it as
      // ordinary text.
      next = at + 1;
    }
    at = next;
  }
  return text;
}

}  // namespace

// An axis has a single number, so every value and date placeholder resolves to it.
std::string FormatAxisValue(const std::string& format, double value) {
  return Expand(format, [&](int) { return value; }, [&](int) { return value; }, std::string());
}

std::string FormatPointLabel(const std::string& format, const DataPoint& point, int valueCount) {
  const auto valueOf = [&](int n) {
    // Numbers beyond the smaller of valueCount and kPointValues fall back to the first value, as
    // does 0 for %V. With valueCount 1, "%3" prints the same number as "%1".
    return n >= 1 && n <= std::min(valueCount, kPointValues) ? point.values[static_cast<size_t>(n - 1)]
                                                             : point.values[0];
  };
  // %D and %D1 both read the first value; %D2 reads the second, or the first again when the point
  // has just one.
  return Expand(format, valueOf, [&](int which) { return valueOf(which == 2 ? 2 : 1); }, point.label);
}

}  // namespace korvane::kit3d
