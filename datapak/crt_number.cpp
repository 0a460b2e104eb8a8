#include "datapak/crt_number.h"
#include "platform/kernel/ascii.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace korvane {

size_t ReadCrtNumber(std::string_view text, char decimal, double* value) {
  std::string normal;  // the number in the C form, which the C locale reads
  size_t pos = 0;
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])) != 0) ++pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) normal += text[pos++];
  size_t digits = 0;
  for (; pos < text.size() && IsAsciiDigit(text[pos]); ++pos, ++digits) normal += text[pos];
  if (pos < text.size() && text[pos] == decimal) {
    normal += '.';
    for (++pos; pos < text.size() && IsAsciiDigit(text[pos]); ++pos, ++digits) normal += text[pos];
  }
  if (digits == 0) return 0;
  if (pos < text.size() && std::strchr("eEdD", text[pos]) != nullptr) {
    size_t exponent = pos + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (exponent < text.size() && IsAsciiDigit(text[exponent])) {
      normal += 'e';
      normal.append(text.substr(pos + 1, exponent - pos - 1));
      for (pos = exponent; pos < text.size() && IsAsciiDigit(text[pos]); ++pos) normal += text[pos];
    }
  }
  if (value != nullptr) *value = std::strtod(normal.c_str(), nullptr);
  return pos;
}

namespace {

// The powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The "%g" form at a precision of max(6, digits) of a number given by its
// shortest significant digits (no trailing zeros) and decimal exponent:
// fixed for exponents from -4 to below the precision, else d.ddde+XXX.
// Written into `out` (at most 26 characters); the length.
size_t GeneralForm(bool negative, std::string_view digits, int exponent, char* out) {
  const int precision = std::max(6, static_cast<int>(digits.size()));
  char* at = out;
  if (negative) *at++ = '-';
  const auto append = [&at](std::string_view text) { at = std::copy(text.begin(), text.end(), at); };
  if (exponent < -4 || exponent >= precision) {
    *at++ = digits[0];
    if (digits.size() > 1) {
      *at++ = '.';
      append(digits.substr(1));
    }
    *at++ = 'e';
    *at++ = exponent < 0 ? '-' : '+';
    const int power = std::abs(exponent);
    *at++ = static_cast<char>('0' + power / 100);
    *at++ = static_cast<char>('0' + power / 10 % 10);
    *at++ = static_cast<char>('0' + power % 10);
  } else if (exponent < 0) {
    *at++ = '0';
    *at++ = '.';
    at = std::fill_n(at, -exponent - 1, '0');
    append(digits);
  } else {
    const auto whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      append(digits);
      at = std::fill_n(at, whole - digits.size(), '0');
    } else {
      append(digits.substr(0, whole));
      *at++ = '.';
      append(digits.substr(whole));
    }
  }
  return static_cast<size_t>(at - out);
}

// The digits and decimal exponent of a double whose shortest text has at
// most 15 significant digits (amounts, coordinates, counts), found without
// printing the double: the value scaled to 15 digits before the point,
// rounded to a whole number m, must read back as m / 10^k. No two decimals of
// 15 digits read back to the same double, so m is the only such number, and
// the shortest text is m without its trailing zeros: the digits std::to_chars
// finds. False for other values (those need 16 or 17 digits, or lie outside
// 1e-4 to 1e15), which take the general road.
bool FifteenDigits(double value, char (&digits)[24], size_t& count, int& exponent) {
  // 10^-4 to 10^14: the leading digit's position is the last one not above the value.
  static constexpr double kLeads[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                               1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14};
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4 && magnitude < 1e15)) return false;
  const int lead = static_cast<int>(std::upper_bound(std::begin(kLeads), std::end(kLeads), magnitude) -
                                    std::begin(kLeads)) - 5;
  const int decimals = 14 - lead;
  const double whole = std::nearbyint(magnitude * kExactPowers[decimals]);
  // Sixteen digits would not be the only decimal of their length.
  if (whole >= 1e15 || whole / kExactPowers[decimals] != magnitude) return false;
  auto number = static_cast<uint64_t>(whole);
  // Fewer than 16 trailing zeros: off by 8, 4, 2 and 1.
  int zeros = 0;
  for (const auto& [ten, places] : {std::pair<uint64_t, int>{100000000, 8}, {10000, 4}, {100, 2}, {10, 1}}) {
    if (number % ten == 0) {
      number /= ten;
      zeros += places;
    }
  }
  char reversed[24];
  size_t length = 0;
  for (; number > 0; number /= 10) reversed[length++] = static_cast<char>('0' + number % 10);
  count = length;
  for (size_t n = 0; n < length; ++n) digits[n] = reversed[length - 1 - n];
  exponent = static_cast<int>(length) + zeros - 1 - decimals;
  return true;
}

// The shortest text that reads back to the value (std::to_chars), taken
// apart into its digits and exponent and put in the "%g" form.
template <class Real>
size_t WriteExact(Real value, char* out) {
  const auto copy = [out](std::string_view text) { return static_cast<size_t>(std::copy(text.begin(), text.end(), out) - out); };
  if (std::isnan(value)) return copy("NaN");
  if (std::isinf(value)) return copy(value < 0 ? "-Infinity" : "Infinity");
  if (value == 0) return copy(std::signbit(value) ? "-0" : "0");
  if constexpr (std::is_same_v<Real, double>) {
    char digits[24];
    size_t count = 0;
    int exponent = 0;
    if (FifteenDigits(value, digits, count, exponent))
      return GeneralForm(value < 0, std::string_view(digits, count), exponent, out);
  }
  char buffer[kExactNumberChars];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const std::string_view shortest(buffer, static_cast<size_t>(end - buffer));
  const bool negative = shortest[0] == '-';
  const size_t mark = shortest.find('e');
  char digits[24];
  size_t count = 0;
  for (const char c : shortest.substr(negative ? 1 : 0, mark - (negative ? 1 : 0)))
    if (c != '.') digits[count++] = c;
  while (count > 1 && digits[count - 1] == '0') --count;
  int exponent = 0;
  std::from_chars(shortest.data() + mark + (shortest[mark + 1] == '+' ? 2 : 1), shortest.data() + shortest.size(),
                  exponent);
  return GeneralForm(negative, std::string_view(digits, count), exponent, out);
}

}  // namespace

bool ReadExactNumber(std::string_view text, double& value, char* out, size_t& length) {
  const auto shown = [&](double number, std::string_view text) {
    value = number;
    length = static_cast<size_t>(std::copy(text.begin(), text.end(), out) - out);
    return true;
  };
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
  if (at == text.size() || (!IsAsciiDigit(text[at]) && text[at] != '.')) {
    if (text == "Inf" || text == "Infinity" || text == "+Inf" || text == "+Infinity")
      return shown(std::numeric_limits<double>::infinity(), "Infinity");
    if (text == "-Inf" || text == "-Infinity") return shown(-std::numeric_limits<double>::infinity(), "-Infinity");
    if (text == "NaN" || text == "nan" || text == "-nan") return shown(std::numeric_limits<double>::quiet_NaN(), "NaN");
    return false;
  }
  // Digits with one point and an optional exponent. The significant digits
  // (no leading zeros) are kept as they come, at most 19, with their whole
  // number and the power of ten of the last of them.
  char digits[24];
  size_t count = 0;
  uint64_t whole = 0;
  bool more = false;  // significant digits past the 19 kept
  int scale = 0;
  size_t seen = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (IsAsciiDigit(c)) {
      ++seen;
      if (count == 0 && c == '0') {
        scale -= point ? 1 : 0;
      } else if (count < 19) {
        digits[count++] = c;
        whole = whole * 10 + static_cast<uint64_t>(c - '0');
        scale -= point ? 1 : 0;
      } else {
        more = true;
        scale += point ? 0 : 1;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (seen == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    const bool down = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    int power = 0;
    size_t exponentDigits = 0;
    for (; at < text.size() && IsAsciiDigit(text[at]); ++at, ++exponentDigits)
      if (power < 100000) power = power * 10 + (text[at] - '0');
    if (exponentDigits == 0) return false;
    scale += down ? -power : power;
  }
  if (at != text.size()) return false;
  if (count == 0) return shown(negative ? -0.0 : 0.0, negative ? "-0" : "0");
  if (!more) {
    for (; count > 1 && digits[count - 1] == '0'; --count, ++scale) whole /= 10;
  }
  if (!more && count <= 15 && scale >= -22 && scale <= 22) {
    // The whole number is exact in a double (below 2^53), as is the power
    // of ten: one multiplication or division rounds once.
    const double magnitude = scale >= 0 ? static_cast<double>(whole) * kExactPowers[scale]
                                        : static_cast<double>(whole) / kExactPowers[-scale];
    value = negative ? -magnitude : magnitude;
    length = GeneralForm(negative, std::string_view(digits, count), scale + static_cast<int>(count) - 1, out);
    return true;
  }
  const std::string copy(text);
  value = std::strtod(copy.c_str(), nullptr);
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<double>::max(), value);
  length = WriteExact(value, out);
  return true;
}

size_t WriteExactNumber(double value, char* out) { return WriteExact(value, out); }

size_t WriteExactNumber(float value, char* out) { return WriteExact(value, out); }

std::string ExactNumberText(double value) {
  char text[kExactNumberChars];
  return std::string(text, WriteExact(value, text));
}

std::string ExactNumberText(float value) {
  char text[kExactNumberChars];
  return std::string(text, WriteExact(value, text));
}

}  // namespace korvane
