#include "datapak/crt_number.h"
#include "platform/kernel/ascii.h"

#include <cctype>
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

}  // namespace korvane
