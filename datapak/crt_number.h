// Numbers read as the Windows C run time's text-to-double conversion reads
// them: blanks, a sign, digits with one decimal symbol, and an exponent after
// "e" or "d". Infinities, NaNs and hexadecimal forms are not numbers here.
// And the text of a number that keeps its value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// Reads a number at the start of the text with the given decimal symbol. The
// number of characters read (0 when there is no number); `value` receives the
// number when one was read.
size_t ReadCrtNumber(std::string_view text, char decimal, double* value);

// The text of a number read from a database or a file, which reads back to
// the same number: the fewest significant digits that do (up to 17 for a
// double, 9 for a float) in the C run time's "%g" form, fixed or with a
// three-digit exponent as "%g" at a precision of six (or of the digits, when
// there are more) would write them, "." as the decimal symbol: 0.25,
// 1234567, 1e+006, 5e-324. NaN and the infinities are "NaN", "Infinity" and
// "-Infinity".
std::string ExactNumberText(double value);
// The same for a single-precision value, read back as a float.
std::string ExactNumberText(float value);
// The same texts written into `out`, which has room for kExactNumberChars;
// their length.
constexpr size_t kExactNumberChars = 32;
size_t WriteExactNumber(double value, char* out);
size_t WriteExactNumber(float value, char* out);

// A driver's text of a double ("-12.5", "1e+300", ".5", "0", "Inf",
// "Infinity", "NaN"): the double it reads as, and ExactNumberText's text
// of it written into `out` (room for kExactNumberChars), with its length.
// A text of at most 15 significant digits and a small exponent is read
// without strtod and its digits are the text's own (no other decimal of 15
// digits reads as the same double). Digits past the largest double stand
// for a finite value that the text rounded up: the largest finite double
// of their sign. False for any other text.
bool ReadExactNumber(std::string_view text, double& value, char* out, size_t& length);

}  // namespace korvane
