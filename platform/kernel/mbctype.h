// The multibyte character tests of the C run time, over UTF-8 text (the
// build's "ANSI code page").
#pragma once

#include <cstddef>

// The length in bytes (1 to 4) of the character at the start of the text of
// `length` bytes; 1 for a byte that starts no whole sequence.
int _mbclen_utf8(const char* text, size_t length);
// Whether the character at the start of the text is white space: tab to
// carriage return, space, or a Unicode space or line separator (no-break and
// ideographic spaces included). False for a damaged sequence.
bool _ismbcspace_utf8(const char* text, size_t length);
