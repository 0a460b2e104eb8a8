// The simple (one-to-one) letter case of a code point, the same on every
// machine and in every locale: the letters of ASCII, Latin-1 and Latin
// Extended-A, Greek and Cyrillic change case; "ß" stays as it is, "ÿ" and "Ÿ"
// pair across blocks, final sigma upper-cases to "Σ". Every other code point
// maps to itself.
#pragma once

namespace korvane {

char32_t ToLowerCodePoint(char32_t c);
char32_t ToUpperCodePoint(char32_t c);

}  // namespace korvane
