#include "platform/kernel/ascii.h"
#include "platform/kernel/crt_format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/kernel/codepage.h"
#include "platform/kernel/crt_real_format.h"

namespace korvane {

uint64_t FormatArg::ReadInteger() const {
  switch (m_kind) {
    case Kind::Signed:
    case Kind::Unsigned:
    case Kind::Pointer:
      return m_bits;
    case Kind::Real:
      if (std::isnan(m_real)) return 0;
      if (m_real <= -0x1p63) return static_cast<uint64_t>(std::numeric_limits<int64_t>::min());
      if (m_real >= 0x1p63) return static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
      return static_cast<uint64_t>(static_cast<int64_t>(m_real));
    default:
      return 0;
  }
}

double FormatArg::ReadReal() const {
  switch (m_kind) {
    case Kind::Real:
      return m_real;
    case Kind::Signed:
      return static_cast<double>(static_cast<int64_t>(m_bits));
    case Kind::Unsigned:
    case Kind::Pointer:
      return static_cast<double>(m_bits);
    default:
      return 0;
  }
}

uint64_t FormatArg::ReadAddress() const {
  switch (m_kind) {
    case Kind::Text:
      return reinterpret_cast<uintptr_t>(m_text.data());
    case Kind::Utf16Text:
      return reinterpret_cast<uintptr_t>(m_utf16.data());
    default:
      return ReadInteger();
  }
}

FormatArg::FormatArg(const char* text) : m_kind(Kind::Text), m_nullText(text == nullptr) {
  if (text != nullptr) m_text = text;
}

FormatArg::FormatArg(const char16_t* text)
    : m_kind(Kind::Utf16Text), m_nullText(text == nullptr) {
  if (text != nullptr) m_utf16 = text;
}

namespace {



// ---------------------------------------------------------------------------
// Cutting texts to a precision.

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Where a text of at most `limit` bytes ends: before a UTF-8 character that
// the limit would cut in two. Bytes that are not UTF-8 are cut where they are.
std::size_t Utf8CutPoint(std::string_view text, std::size_t limit) {
  if (limit >= text.size()) return text.size();
  for (std::size_t back = 1; back <= 3 && back <= limit; ++back) {
    const std::size_t start = limit - back;
    if (Utf8SequenceLength(text, start) > back) return start;
  }
  return limit;
}

// Where a UTF-16 text of at most `limit` units ends without parting a
// surrogate pair.
std::size_t Utf16CutPoint(std::u16string_view text, std::size_t limit) {
  if (limit >= text.size()) return text.size();
  if (limit > 0 && IsHighSurrogate(text[limit - 1]) && IsLowSurrogate(text[limit])) return limit - 1;
  return limit;
}

// ---------------------------------------------------------------------------
// Conversion specifications.

enum class LengthPrefix { None, Char, Short, Long, LongLong, Int32, PointerWidth, LongDouble, Wide };

struct ConversionSpec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zeroPad = false;
  int64_t width = 0;
  int precision = -1;  // -1: none given
  LengthPrefix length = LengthPrefix::None;
  char conversion = 0;
};

int IntegerBits(LengthPrefix length) {
  switch (length) {
    case LengthPrefix::Char:
      return 8;
    case LengthPrefix::Short:
      return 16;
    case LengthPrefix::LongLong:
    case LengthPrefix::PointerWidth:
      return 64;
    default:
      return 32;
  }
}

std::string_view SignPrefix(const ConversionSpec& spec, bool negative) {
  if (negative) return "-";
  if (spec.plus) return "+";
  if (spec.space) return " ";
  return "";
}

// Writes one converted field: blanks before, the prefix (sign or "0x"), zeros
// when the zero flag asks for them, the body, then blanks after a
// left-aligned field.
void AppendField(std::string& out, const ConversionSpec& spec, std::string_view prefix,
                 std::string_view body) {
  const int64_t padding =
      spec.width - static_cast<int64_t>(prefix.size()) - static_cast<int64_t>(body.size());
  const auto pad = static_cast<std::size_t>(std::max<int64_t>(padding, 0));
  if (!spec.left && !spec.zeroPad) out.append(pad, ' ');
  out += prefix;
  if (!spec.left && spec.zeroPad) out.append(pad, '0');
  out += body;
  if (spec.left) out.append(pad, ' ');
}

// ---------------------------------------------------------------------------
// Integers: d i u o x X p.

void AppendInteger(std::string& out, ConversionSpec spec, const FormatArg& arg) {
  const char conversion = spec.conversion;
  const bool isPointer = conversion == 'p';
  const int bits = isPointer ? 64 : IntegerBits(spec.length);
  uint64_t value = isPointer ? arg.ReadAddress() : arg.ReadInteger();
  if (bits < 64) value &= (uint64_t{1} << bits) - 1;

  const bool isSigned = conversion == 'd' || conversion == 'i';
  const bool negative = isSigned && ((value >> (bits - 1)) & 1) != 0;
  uint64_t magnitude = value;
  if (negative) magnitude = bits < 64 ? (uint64_t{1} << bits) - value : ~value + 1;

  const int base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X' || isPointer) ? 16 : 10;
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, magnitude, base);
  std::string body(digits, result.ptr);
  if (conversion == 'X' || isPointer) std::transform(body.begin(), body.end(), body.begin(), UpperAscii);

  int precision = isPointer ? 16 : spec.precision;
  if (precision < 0) {
    precision = 1;
  } else {
    spec.zeroPad = false;
    precision = std::min(precision, kCrtMaxPrecision);
  }
  if (magnitude == 0 && precision == 0) body.clear();
  if (static_cast<int>(body.size()) < precision) body.insert(0, precision - body.size(), '0');
  if (conversion == 'o' && spec.alternate && (body.empty() || body[0] != '0')) body.insert(0, "0");

  std::string_view prefix;
  if (isSigned) prefix = SignPrefix(spec, negative);
  const bool upperHex = conversion == 'X' || isPointer;
  if (base == 16 && spec.alternate && value != 0) prefix = upperHex ? "0X" : "0x";
  AppendField(out, spec, prefix, body);
}

// ---------------------------------------------------------------------------
// Reals: e E f g G a A.

void AppendReal(std::string& out, const ConversionSpec& spec, const FormatArg& arg) {
  const RealConversion real =
      ConvertReal(arg.ReadReal(), spec.conversion, spec.precision, spec.alternate);
  std::string prefix(SignPrefix(spec, real.negative));
  if (spec.conversion == 'a' && !real.special) prefix += "0x";
  if (spec.conversion == 'A' && !real.special) prefix += "0X";
  AppendField(out, spec, prefix, real.body);
}

// ---------------------------------------------------------------------------
// Characters and texts: c C s S.

bool IsWideCharacter(const ConversionSpec& spec) {
  if (spec.length == LengthPrefix::Short || spec.length == LengthPrefix::Char) return false;
  return spec.conversion == 'C' || spec.length == LengthPrefix::Long ||
         spec.length == LengthPrefix::Wide;
}

void AppendCharacter(std::string& out, const ConversionSpec& spec, const FormatArg& arg) {
  std::string body;
  if (arg.IsNumber()) {
    const uint64_t value = arg.ReadInteger();
    if (!IsWideCharacter(spec)) {
      body += static_cast<char>(value & 0xFF);
    } else if (const auto unit = static_cast<char16_t>(value & 0xFFFF);
               !IsHighSurrogate(unit) && !IsLowSurrogate(unit)) {
      body = Utf16ToUtf8(std::u16string_view(&unit, 1));
    }
  }
  AppendField(out, spec, "", body);
}

// The text of the argument, whichever width its characters have; the
// precision limits the characters taken.
void AppendText(std::string& out, const ConversionSpec& spec, const FormatArg& arg) {
  const auto limit = spec.precision < 0 ? std::string::npos : static_cast<std::size_t>(spec.precision);
  if (arg.IsNullText()) {
    const std::string_view null = "(null)";
    AppendField(out, spec, "", null.substr(0, std::min(limit, null.size())));
  } else if (arg.GetKind() == FormatArg::Kind::Text) {
    const std::string_view text = arg.GetText();
    AppendField(out, spec, "", text.substr(0, Utf8CutPoint(text, limit)));
  } else if (arg.GetKind() == FormatArg::Kind::Utf16Text) {
    const std::u16string_view text = arg.GetUtf16Text();
    AppendField(out, spec, "", Utf16ToUtf8(text.substr(0, Utf16CutPoint(text, limit))));
  } else {
    AppendField(out, spec, "", "");
  }
}

// ---------------------------------------------------------------------------
// The format walk.

class CrtFormatter {
 public:
  CrtFormatter(std::string_view format, std::span<const FormatArg> args)
      : m_format(format), m_args(args) {}

  std::string Run() {
    while (m_pos < m_format.size()) {
      const std::size_t percent = m_format.find('%', m_pos);
      if (percent == std::string_view::npos) {
        m_out.append(m_format.substr(m_pos));
        break;
      }
      m_out.append(m_format.substr(m_pos, percent - m_pos));
      m_pos = percent + 1;
      ConvertOne();
    }
    return std::move(m_out);
  }

 private:
  bool AtEnd() const { return m_pos >= m_format.size(); }
  char Peek(std::size_t ahead = 0) const {
    return m_pos + ahead < m_format.size() ? m_format[m_pos + ahead] : '\0';
  }

  const FormatArg& NextArg() {
    static const FormatArg kMissing;
    return m_next < m_args.size() ? m_args[m_next++] : kMissing;
  }
  int NextIntArg() { return static_cast<int32_t>(static_cast<uint32_t>(NextArg().ReadInteger())); }

  int ReadNumber() {
    int64_t number = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      number = std::min<int64_t>(number * 10 + (Peek() - '0'), INT_MAX);
      ++m_pos;
    }
    return static_cast<int>(number);
  }

  void ReadFlags(ConversionSpec& spec) {
    for (;; ++m_pos) {
      switch (Peek()) {
        case '-': spec.left = true; break;
        case '+': spec.plus = true; break;
        case ' ': spec.space = true; break;
        case '#': spec.alternate = true; break;
        case '0': spec.zeroPad = true; break;
        default: return;
      }
    }
  }

  void ReadWidthAndPrecision(ConversionSpec& spec) {
    if (Peek() == '*') {
      ++m_pos;
      int64_t width = NextIntArg();
      if (width < 0) {
        spec.left = true;
        width = -width;
      }
      spec.width = width;
    } else {
      spec.width = ReadNumber();
    }
    if (Peek() != '.') return;
    ++m_pos;
    if (Peek() == '*') {
      ++m_pos;
      spec.precision = std::max(NextIntArg(), -1);
    } else {
      spec.precision = ReadNumber();
    }
  }

  // Reads the length prefixes; false when an "I" is followed by nothing it
  // can size, in which case the "I" is written as it stands.
  bool ReadLength(ConversionSpec& spec) {
    for (;;) {
      switch (Peek()) {
        case 'h':
          ++m_pos;
          spec.length = LengthPrefix::Short;
          if (Peek() == 'h') {
            ++m_pos;
            spec.length = LengthPrefix::Char;
          }
          break;
        case 'l':
          ++m_pos;
          spec.length = LengthPrefix::Long;
          if (Peek() == 'l') {
            ++m_pos;
            spec.length = LengthPrefix::LongLong;
          }
          break;
        case 'L':
          ++m_pos;
          spec.length = LengthPrefix::LongDouble;
          break;
        case 'w':
          ++m_pos;
          spec.length = LengthPrefix::Wide;
          break;
        case 'I':
          ++m_pos;
          if (Peek() == '6' && Peek(1) == '4') {
            m_pos += 2;
            spec.length = LengthPrefix::LongLong;
          } else if (Peek() == '3' && Peek(1) == '2') {
            m_pos += 2;
            spec.length = LengthPrefix::Int32;
          } else if (std::string_view("diouxX").find(Peek()) != std::string_view::npos) {
            spec.length = LengthPrefix::PointerWidth;
          } else {
            m_out += 'I';
            return false;
          }
          break;
        default:
          return true;
      }
    }
  }

  void ConvertOne() {
    ConversionSpec spec;
    ReadFlags(spec);
    ReadWidthAndPrecision(spec);
    if (!ReadLength(spec) || AtEnd()) return;
    spec.conversion = m_format[m_pos++];
    switch (spec.conversion) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'p':
        AppendInteger(m_out, spec, NextArg());
        break;
      case 'e': case 'E': case 'f': case 'g': case 'G': case 'a': case 'A':
        AppendReal(m_out, spec, NextArg());
        break;
      case 'c': case 'C':
        AppendCharacter(m_out, spec, NextArg());
        break;
      case 's': case 'S':
        AppendText(m_out, spec, NextArg());
        break;
      case 'n':
        NextArg();  // nothing is ever written through an argument
        break;
      default:
        m_out += spec.conversion;  // "%%", and any character that names no conversion
        break;
    }
  }

  std::string_view m_format;
  std::span<const FormatArg> m_args;
  std::size_t m_pos = 0;
  std::size_t m_next = 0;
  std::string m_out;
};

}  // namespace

std::string CrtFormatV(std::string_view format, std::span<const FormatArg> args) {
  return CrtFormatter(format, args).Run();
}

}  // namespace korvane
