#include "platform/kernel/ascii.h"
#include "platform/kernel/crt_real_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace korvane {
namespace {

// Significant digits the run time takes of a double before it rounds.
constexpr int kSignificantDigits = 17;


// A double as the run time's conversion sees it: its first 17 significant
// digits, or the text of a special value ("1#INF"), and the number of digits
// before the decimal point.
struct DecimalDigits {
  bool negative = false;
  bool zero = false;
  bool special = false;
  std::string mantissa;
  int decimalPoint = 0;
};

DecimalDigits ToDecimalDigits(double value) {
  DecimalDigits digits;
  const auto bits = std::bit_cast<uint64_t>(value);
  digits.negative = (bits >> 63) != 0;
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  constexpr uint64_t kQuietBit = uint64_t{1} << 51;
  if (std::isinf(value)) {
    digits.special = true;
    digits.mantissa = "1#INF";
  } else if (std::isnan(value)) {
    digits.special = true;
    if (digits.negative && fraction == kQuietBit) {
      digits.mantissa = "1#IND";  // the indefinite NaN that invalid operations give
    } else {
      digits.mantissa = (fraction & kQuietBit) != 0 ? "1#QNAN" : "1#SNAN";
    }
  } else if (value == 0) {
    digits.zero = true;
    digits.mantissa = "0";
    return digits;
  } else {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, std::fabs(value),
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view scientific(text, result.ptr - text);
    const std::size_t e = scientific.find('e');
    digits.mantissa += scientific[0];
    digits.mantissa += scientific.substr(2, e - 2);
    int exponent = 0;
    const char* exponentText = scientific.data() + e + 1;
    if (*exponentText == '+') ++exponentText;
    std::from_chars(exponentText, result.ptr, exponent);
    digits.decimalPoint = exponent + 1;
    return digits;
  }
  digits.decimalPoint = 1;
  return digits;
}

// The first `count` characters of the mantissa (zeros after its end),
// rounded up when the next character is '5' or more: half away from zero on
// the digits, the way the run time rounds. Special values round the same way,
// which is how infinity to two places becomes "1.#J". A carry out of the
// first digit puts a '1' in front and moves the decimal point one place on.
// A negative count gives nothing and rounds nothing.
std::string RoundedDigits(const std::string& mantissa, int count, int& decimalPoint) {
  if (count < 0) return {};
  std::string digits = mantissa.substr(0, static_cast<std::size_t>(count));
  digits.resize(static_cast<std::size_t>(count), '0');
  const std::size_t next = static_cast<std::size_t>(count);
  if (next < mantissa.size() && mantissa[next] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0) {
      ++digits[i - 1];
    } else {
      digits.insert(0, "1");
      ++decimalPoint;
    }
  }
  return digits;
}

// "d.ddde+xxx": the first digit, the point, `precision` digits and an
// exponent of at least three digits.
std::string ExponentBody(const std::string& digits, int precision, bool alternate, int exponent,
                         bool upper) {
  std::string body(1, digits[0]);
  if (precision > 0 || alternate) body += '.';
  body.append(digits, 1, static_cast<std::size_t>(precision));
  body += upper ? 'E' : 'e';
  body += exponent < 0 ? '-' : '+';
  const std::string number = std::to_string(exponent < 0 ? -exponent : exponent);
  if (number.size() < 3) body.append(3 - number.size(), '0');
  body += number;
  return body;
}

// "ddd.ddd" from digits that hold decimalPoint + precision characters.
std::string FixedBody(const std::string& digits, int decimalPoint, int precision, bool alternate) {
  std::string body = decimalPoint <= 0 ? std::string("0") : digits.substr(0, decimalPoint);
  if (precision > 0 || alternate) body += '.';
  if (precision > 0) {
    if (decimalPoint < 0) {
      body.append(static_cast<std::size_t>(std::min(precision, -decimalPoint)), '0');
      body += digits;
    } else {
      body.append(digits, static_cast<std::size_t>(decimalPoint));
    }
  }
  return body;
}

// Drops the zeros at the end of the fraction, and the point when nothing
// follows it.
void CropZeros(std::string& body) {
  const std::size_t point = body.find('.');
  if (point == std::string::npos) return;
  std::size_t end = body.find_first_of("eE", point);
  if (end == std::string::npos) end = body.size();
  std::size_t keep = end;
  while (keep > point + 1 && body[keep - 1] == '0') --keep;
  if (keep == point + 1) keep = point;
  body.erase(keep, end - keep);
}

std::string ExponentForm(const DecimalDigits& value, int precision, bool alternate, bool upper) {
  int decimalPoint = value.decimalPoint;
  std::string digits = RoundedDigits(value.mantissa, precision + 1, decimalPoint);
  digits.resize(static_cast<std::size_t>(precision) + 1);
  return ExponentBody(digits, precision, alternate, value.zero ? 0 : decimalPoint - 1, upper);
}

std::string FixedForm(const DecimalDigits& value, int precision, bool alternate) {
  int decimalPoint = value.decimalPoint;
  const std::string digits = RoundedDigits(value.mantissa, precision + decimalPoint, decimalPoint);
  return FixedBody(digits, decimalPoint, precision, alternate);
}

// %g: the precision counts significant digits; the exponent form when the
// exponent is below -4 or not below the precision; trailing zeros go unless
// the alternate form is asked for.
std::string GeneralForm(const DecimalDigits& value, int precision, bool alternate, bool upper) {
  if (precision == 0) precision = 1;
  int decimalPoint = value.decimalPoint;
  std::string digits = RoundedDigits(value.mantissa, precision, decimalPoint);
  digits.resize(static_cast<std::size_t>(precision));
  const int exponent = decimalPoint - 1;
  std::string body =
      exponent < -4 || exponent >= precision
          ? ExponentBody(digits, precision - 1, alternate, exponent, upper)
          : FixedBody(digits, decimalPoint, precision - decimalPoint, alternate);
  if (!alternate) CropZeros(body);
  return body;
}

// %a without its "0x": "1.hhhhp+d", the fraction rounded half up to
// `precision` hexadecimal digits. Special values take the exponent form with
// "p+0" as their exponent.
std::string HexForm(double value, const DecimalDigits& decimal, int precision, bool alternate,
                    bool upper) {
  if (decimal.special) {
    std::string body = ExponentForm(decimal, precision, alternate, false);
    body.replace(body.find('e'), std::string::npos, upper ? "P+0" : "p+0");
    return body;
  }
  const auto bits = std::bit_cast<uint64_t>(value);
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  unsigned lead = biasedExponent == 0 ? 0 : 1;
  const int exponent = biasedExponent == 0 ? (fraction == 0 ? 0 : -1022) : biasedExponent - 1023;

  constexpr int kFractionDigits = 13;
  const int kept = std::min(precision, kFractionDigits);
  if (kept < kFractionDigits) {
    const int shift = (kFractionDigits - kept) * 4;
    fraction += uint64_t{1} << (shift - 1);
    if (fraction >> 52) {
      ++lead;
      fraction &= (uint64_t{1} << 52) - 1;
    }
    fraction >>= shift;
  }
  std::string body(1, static_cast<char>('0' + lead));
  if (precision > 0 || alternate) body += '.';
  if (kept > 0) {
    char hex[16];
    const auto result = std::to_chars(hex, hex + sizeof hex, fraction, 16);
    const auto length = static_cast<std::size_t>(result.ptr - hex);
    body.append(static_cast<std::size_t>(kept) - length, '0');
    body.append(hex, length);
  }
  body.append(static_cast<std::size_t>(precision - kept), '0');
  if (upper) std::transform(body.begin(), body.end(), body.begin(), UpperAscii);
  body += upper ? 'P' : 'p';
  body += exponent < 0 ? '-' : '+';
  body += std::to_string(exponent < 0 ? -exponent : exponent);
  return body;
}

}  // namespace

RealConversion ConvertReal(double value, char conversion, int precision, bool alternate) {
  const DecimalDigits decimal = ToDecimalDigits(value);
  const bool upper = conversion == 'E' || conversion == 'G' || conversion == 'A';
  const bool hex = conversion == 'a' || conversion == 'A';
  precision = precision < 0 ? (hex ? 13 : 6) : std::min(precision, kCrtMaxPrecision);

  RealConversion result{{}, decimal.negative, decimal.special};
  if (hex) {
    result.body = HexForm(value, decimal, precision, alternate, upper);
  } else if (conversion == 'e' || conversion == 'E') {
    result.body = ExponentForm(decimal, precision, alternate, upper);
  } else if (conversion == 'f') {
    result.body = FixedForm(decimal, precision, alternate);
  } else {
    result.body = GeneralForm(decimal, precision, alternate, upper);
  }
  return result;
}

}  // namespace korvane
