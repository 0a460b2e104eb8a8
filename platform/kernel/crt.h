// Parts of the Windows C run time that the system's code calls: its 15-bit
// random sequence, ASCII case-folding comparisons and number-to-text
// conversions.
#pragma once

#include "platform/kernel/win_types.h"

namespace korvane {

// The C run time's random sequence: state = state * 214013 + 2531011, and
// each number is bits 16 to 30 of the new state (0 to 32767). Seed 1 gives
// 41, 18467, 6334, 26500, 19169 ...
class CrtRandom {
 public:
  static constexpr int kMax = 0x7FFF;

  explicit CrtRandom(unsigned int seed = 1) : m_state(seed) {}
  void Seed(unsigned int seed) { m_state = seed; }
  int Next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
  }

 private:
  uint32_t m_state;
};

// rand() and srand() of the C run time: one sequence per thread, seeded 1
// until the thread calls CrtSrand. Never the C library's own rand.
int CrtRand();
void CrtSrand(unsigned int seed);

}  // namespace korvane

// Comparisons that fold ASCII letters to lower case (other bytes compare as
// unsigned values). Return <0, 0 or >0.
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
// Fold ASCII letters in place and return the text.
char* _strlwr(char* text);
char* _strupr(char* text);

// Write the number in the radix (2 to 36, lower-case digits) and return the
// buffer. _itoa and _ltoa write a minus sign only in radix 10; in any other
// radix a negative number is written as its 32-bit two's complement.
char* _itoa(int value, char* buffer, int radix);
char* _ltoa(LONG value, char* buffer, int radix);
char* _ultoa(ULONG value, char* buffer, int radix);
char* _i64toa(LONGLONG value, char* buffer, int radix);
char* _ui64toa(ULONGLONG value, char* buffer, int radix);

// Read a 64-bit integer: leading blanks, a sign, digits; the result is
// clamped to the 64-bit range. _strtoi64 takes a radix from 2 to 36, or 0 for
// the C forms (0x... hexadecimal, 0... octal), and stores where reading
// stopped (the text itself when nothing was read).
LONGLONG _atoi64(const char* text);

// number * numerator / denominator computed in 64 bits and rounded half away
// from zero, as the system's arithmetic on twips and pixels expects; -1 when
// the denominator is 0 or the result does not fit 32 bits.
int MulDiv(int number, int numerator, int denominator);
LONGLONG _strtoi64(const char* text, char** end, int radix);
