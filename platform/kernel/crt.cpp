#include "platform/kernel/crt.h"
#include "platform/kernel/ascii.h"

#include <cerrno>
#include <cstring>

namespace korvane {
namespace {

thread_local CrtRandom t_random;


int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// Writes the digits of `value`, after a '-' when `negative`.
char* WriteNumber(ULONGLONG value, bool negative, char* buffer, int radix) {
  if (buffer == nullptr) return nullptr;
  if (radix < 2 || radix > 36) {
    buffer[0] = '\0';
    return buffer;
  }
  char digits[65];
  int count = 0;
  do {
    const int digit = static_cast<int>(value % static_cast<ULONGLONG>(radix));
    digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    value /= static_cast<ULONGLONG>(radix);
  } while (value != 0);
  char* out = buffer;
  if (negative) *out++ = '-';
  while (count > 0) *out++ = digits[--count];
  *out = '\0';
  return buffer;
}

char* WriteSigned32(int32_t value, char* buffer, int radix) {
  if (radix == 10 && value < 0) {
    return WriteNumber(0ull - static_cast<ULONGLONG>(static_cast<int64_t>(value)), true, buffer, radix);
  }
  return WriteNumber(static_cast<uint32_t>(value), false, buffer, radix);
}

}  // namespace

int CrtRand() { return t_random.Next(); }

void CrtSrand(unsigned int seed) { t_random.Seed(seed); }

}  // namespace korvane

int _stricmp(const char* a, const char* b) { return _strnicmp(a, b, static_cast<size_t>(-1)); }

int _strnicmp(const char* a, const char* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const auto x = static_cast<unsigned char>(korvane::LowerAscii(a[i]));
    const auto y = static_cast<unsigned char>(korvane::LowerAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

char* _strlwr(char* text) {
  for (char* p = text; p != nullptr && *p != '\0'; ++p) *p = korvane::LowerAscii(*p);
  return text;
}

char* _strupr(char* text) {
  for (char* p = text; p != nullptr && *p != '\0'; ++p) *p = korvane::UpperAscii(*p);
  return text;
}

char* _itoa(int value, char* buffer, int radix) { return korvane::WriteSigned32(value, buffer, radix); }

char* _ltoa(LONG value, char* buffer, int radix) { return korvane::WriteSigned32(value, buffer, radix); }

char* _ultoa(ULONG value, char* buffer, int radix) {
  return korvane::WriteNumber(value, false, buffer, radix);
}

char* _i64toa(LONGLONG value, char* buffer, int radix) {
  if (radix == 10 && value < 0) {
    return korvane::WriteNumber(0ull - static_cast<ULONGLONG>(value), true, buffer, radix);
  }
  return korvane::WriteNumber(static_cast<ULONGLONG>(value), false, buffer, radix);
}

char* _ui64toa(ULONGLONG value, char* buffer, int radix) {
  return korvane::WriteNumber(value, false, buffer, radix);
}

LONGLONG _atoi64(const char* text) { return _strtoi64(text, nullptr, 10); }

LONGLONG _strtoi64(const char* text, char** end, int radix) {
  if (end != nullptr) *end = const_cast<char*>(text);
  if (text == nullptr || radix == 1 || radix < 0 || radix > 36) {
    errno = EINVAL;
    return 0;
  }
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if ((radix == 0 || radix == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
      korvane::DigitValue(p[2]) < 16) {
    p += 2;
    radix = 16;
  } else if (radix == 0) {
    radix = p[0] == '0' ? 8 : 10;
  }
  const ULONGLONG limit = negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull;
  ULONGLONG value = 0;
  bool overflow = false;
  const char* first = p;
  for (int digit; (digit = korvane::DigitValue(*p)) < radix; ++p) {
    if (value > (limit - static_cast<ULONGLONG>(digit)) / static_cast<ULONGLONG>(radix)) {
      overflow = true;
    } else {
      value = value * static_cast<ULONGLONG>(radix) + static_cast<ULONGLONG>(digit);
    }
  }
  if (p == first) return 0;
  if (end != nullptr) *end = const_cast<char*>(p);
  if (overflow) {
    errno = ERANGE;
    return negative ? static_cast<LONGLONG>(0x8000000000000000ull) : 0x7FFFFFFFFFFFFFFFll;
  }
  return negative ? static_cast<LONGLONG>(0ull - value) : static_cast<LONGLONG>(value);
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const __int128 product = static_cast<__int128>(number) * numerator;
  __int128 magnitude = product < 0 ? -product : product;
  const __int128 divisor = denominator < 0 ? -static_cast<__int128>(denominator) : denominator;
  magnitude = (magnitude + divisor / 2) / divisor;
  const bool negative = (product < 0) != (denominator < 0);
  const __int128 result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int>(result);
}
