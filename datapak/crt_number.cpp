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
std::string GeneralForm(bool negative, std::string_view digits, int exponent) {
  const int precision = std::max(6, static_cast<int>(digits.size()));
  std::string text = negative ? "-" : "";
  if (exponent < -4 || exponent >= precision) {
    text += digits[0];
    if (digits.size() > 1) {
      text += '.';
      text.append(digits.substr(1));
    }
    text += exponent < 0 ? "e-" : "e+";
    const std::string power = std::to_string(std::abs(exponent));
    text.append(power.size() < 3 ? 3 - power.size() : 0, '0');
    return text + power;
  }
  if (exponent < 0) {
    text += "0.";
    text.append(static_cast<size_t>(-exponent - 1), '0');
    return text.append(digits);
  }
  const auto whole = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole) return text.append(digits).append(whole - digits.size(), '0');
  return text.append(digits.substr(0, whole)).append(".").append(digits.substr(whole));
}

// The shortest text that reads back to the value (std::to_chars), taken
// apart into its digits and exponent and put in the "%g" form.
template <class Real>
std::string ExactText(Real value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const std::string_view shortest(buffer, static_cast<size_t>(end - buffer));
  const bool negative = shortest[0] == '-';
  const size_t mark = shortest.find('e');
  std::string digits;
  for (const char c : shortest.substr(negative ? 1 : 0, mark - (negative ? 1 : 0)))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  std::from_chars(shortest.data() + mark + (shortest[mark + 1] == '+' ? 2 : 1), shortest.data() + shortest.size(),
                  exponent);
  return GeneralForm(negative, digits, exponent);
}

}  // namespace

std::string ExactNumberText(double value) { return ExactText(value); }

std::string ExactNumberText(float value) { return ExactText(value); }

}  // namespace korvane
