// Letter case of UTF-8 text, the same on every machine and in every locale.
//
// The letters that change case are those of ASCII, Latin-1 and Latin
// Extended-A, Greek and Cyrillic, with their one-to-one (simple) mappings: "ß"
// stays as it is, "ÿ" and "Ÿ" pair across blocks, final sigma upper-cases to
// "Σ". Bytes that are not valid UTF-8 are left as they are, so raw bytes pass
// through unchanged.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

std::string Utf8ToUpper(std::string_view text);
std::string Utf8ToLower(std::string_view text);

// Compares the lower-case forms byte by byte (which orders by code point, as
// the C run time's stricmp orders ASCII): negative, zero or positive.
int Utf8CompareNoCase(std::string_view left, std::string_view right);

// A hash of the lower-case form, made as the bytes are read (no copy): texts
// that Utf8CompareNoCase finds equal hash alike.
std::size_t Utf8HashNoCase(std::string_view text);

}  // namespace korvane
