#include "datapak/crt_number.h"
#include "platform/kernel/ascii.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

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

// The shortest text that reads back to the value (std::to_chars), taken
// apart into its digits and exponent and put in the "%g" form.
template <class Real>
size_t WriteExact(Real value, char* out) {
  const auto copy = [out](std::string_view text) { return static_cast<size_t>(std::copy(text.begin(), text.end(), out) - out); };
  if (std::isnan(value)) return copy("NaN");
  if (std::isinf(value)) return copy(value < 0 ? "-Infinity" : "Infinity");
  if (value == 0) return copy(std::signbit(value) ? "-0" : "0");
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
