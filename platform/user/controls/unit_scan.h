// Scans over 16-bit units (a rich edit's UTF-16 text and its per-character
// format indices) that read four units a 64-bit word, or hand the bytes to
// memchr. The rich edit runs them over its whole text after every typed
// character (its length in UTF-8, its paragraphs, the runs of one format),
// so a unit at a time would make typing slow down with the text's length.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace korvane::user {

// Where the next '\r' at or after `from` is, or npos. A '\r' unit is the
// byte 0x0D at an even offset followed by a zero byte (little-endian).
inline size_t FindBreak(std::u16string_view text, size_t from) {
  if constexpr (std::endian::native != std::endian::little) return text.find(u'\r', from);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size() * 2;
  for (size_t at = from * 2; at < size;) {
    const void* found = std::memchr(bytes + at, 0x0D, size - at);
    if (!found) return std::u16string_view::npos;
    const size_t offset = static_cast<size_t>(static_cast<const unsigned char*>(found) - bytes);
    if (offset % 2 == 0 && bytes[offset + 1] == 0) return offset / 2;
    at = offset + 1;
  }
  return std::u16string_view::npos;
}

inline size_t CountBreaks(std::u16string_view text) {
  size_t count = 0;
  for (size_t at = 0; (at = FindBreak(text, at)) != std::u16string_view::npos; ++at) ++count;
  return count;
}

// Whether every unit is below 0x80.
inline bool AllAscii(std::u16string_view text) {
  uint64_t any = 0;
  size_t i = 0;
  for (; i + 4 <= text.size(); i += 4) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    any |= word;
  }
  for (; i < text.size(); ++i) any |= text[i];
  return (any & 0xFF80FF80FF80FF80ull) == 0;
}

// The end of the run of units equal to units[from] in [from, to).
inline size_t RunEnd(const uint16_t* units, size_t from, size_t to) {
  if (from + 1 >= to) return to > from ? to : from;
  // One run to the end (a paragraph in one format) when each unit equals
  // the next: one memcmp of the units against themselves a unit on.
  if (std::memcmp(units + from, units + from + 1, (to - from - 1) * sizeof *units) == 0) return to;
  const uint16_t value = units[from];
  const uint64_t pattern = value * 0x0001000100010001ull;
  size_t at = from;
  for (; at + 4 <= to; at += 4) {
    uint64_t word;
    std::memcpy(&word, units + at, sizeof word);
    if (word != pattern) break;
  }
  while (at < to && units[at] == value) ++at;
  return at;
}

// How many units a and b share at their start, of the first `size`.
template <class Unit>
size_t CommonStart(const Unit* a, const Unit* b, size_t size) {
  static_assert(sizeof(Unit) == 2);
  // The whole through memcmp (typing at the end shares all of it), else
  // blocks of 32 units, then the block that differs unit by unit.
  if (size == 0 || std::memcmp(a, b, size * sizeof(Unit)) == 0) return size;
  size_t at = 0;
  for (; at + 32 <= size; at += 32)
    if (std::memcmp(a + at, b + at, 64) != 0) break;
  while (at < size && a[at] == b[at]) ++at;
  return at;
}

// How many units a and b share at their end, of the last `size` (a and b
// point one past their ends).
template <class Unit>
size_t CommonEnd(const Unit* aEnd, const Unit* bEnd, size_t size) {
  static_assert(sizeof(Unit) == 2);
  if (size == 0 || std::memcmp(aEnd - size, bEnd - size, size * sizeof(Unit)) == 0) return size;
  size_t back = 0;
  for (; back + 32 <= size; back += 32)
    if (std::memcmp(aEnd - back - 32, bEnd - back - 32, 64) != 0) break;
  while (back < size && aEnd[-1 - static_cast<std::ptrdiff_t>(back)] == bEnd[-1 - static_cast<std::ptrdiff_t>(back)])
    ++back;
  return back;
}

}  // namespace korvane::user
