// The texts of result records in the archive's string form: a length prefix
// (one byte below 0xFF; 0xFF and a 16-bit length below 0xFFFE; else 0xFF,
// 0xFFFF and a 32-bit length), then the bytes. Reading also takes the marked
// Unicode form (0xFF, 0xFFFE, a prefix counting UTF-16 units, UTF-16LE).
//
// UTF-8 texts (column names, string values) read straight into their string,
// decoded as KcUtils::UTFEIGHT2T decodes (up to the first zero byte, with
// U+FFFD for bytes that are not UTF-8); writing stores the text up to its
// first zero byte as KcUtils::T2UTFEIGHT converts it. Plain text, as nearly
// all of it is, is kept as it is without further work.
//
// A length is checked against the bytes left before room is made for it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "datapak/record_reader.h"
#include "datapak/record_writer.h"
#include "platform/afx/afx.h"

namespace korvane {

// The word before a string's length that says its characters are UTF-16.
inline constexpr WORD kUnicodeMarker = 0xFFFE;

void ReadUtf8Text(RecordReader& in, CString& text);
void WriteUtf8Text(RecordWriter& out, const CString& text);
void WriteUtf8Text(RecordWriter& out, std::string_view text);

// ReadUtf8Text in two steps, for a reader that puts the bytes where it wants:
// the prefix (its length in UTF-16 units for the marked Unicode form), then
// the body, or the bytes of an unmarked body read by the caller and kept
// when IsUtf8KeptAsRead (else decoded as ReadUtf8Text decodes them).
struct Utf8TextPrefix {
  DWORD length;
  bool unicode;
};
// The prefix after its first byte.
Utf8TextPrefix ReadUtf8TextPrefix(RecordReader& in, BYTE first);
void ReadUtf8Body(RecordReader& in, const Utf8TextPrefix& prefix, CString& text);
bool IsUtf8KeptAsRead(std::string_view text);

// The bytes of an 8-byte word that are zero or above 0x7F: their high bits.
// The lowest marked byte is exact; a byte above a zero byte may be marked
// too.
inline uint64_t NotPlainAsciiBytes(uint64_t word) {
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  constexpr uint64_t kLowBits = 0x0101010101010101ull;
  return (word | ((word - kLowBits) & ~word)) & kHighBits;
}

// Copies `length` bytes and answers how many at the start are plain ASCII:
// neither zero nor above 0x7F.
[[gnu::always_inline]] inline size_t CopyCountingPlainAscii(char* to, const char* from, size_t length) {
  size_t at = 0;
  for (; at + sizeof(uint64_t) <= length; at += sizeof(uint64_t)) {
    uint64_t word = 0;
    std::memcpy(&word, from + at, sizeof word);
    std::memcpy(to + at, &word, sizeof word);
    const uint64_t marks = NotPlainAsciiBytes(word);
    if (marks != 0) {
      const size_t next = at + sizeof word;
      std::memcpy(to + next, from + next, length - next);
      return at + static_cast<size_t>(__builtin_ctzll(marks)) / 8;
    }
  }
  if (at < length && at > 0) {
    // The last bytes as the word that ends with them, over bytes found plain
    // already, so that the first marked byte is one of the last.
    const size_t last = length - sizeof(uint64_t);
    uint64_t word = 0;
    std::memcpy(&word, from + last, sizeof word);
    std::memcpy(to + last, &word, sizeof word);
    const uint64_t marks = NotPlainAsciiBytes(word);
    return marks != 0 ? last + static_cast<size_t>(__builtin_ctzll(marks)) / 8 : length;
  }
  for (; at < length; ++at) {
    const char c = from[at];
    to[at] = c;
    if (c == '\0' || (static_cast<unsigned char>(c) & 0x80) != 0) {
      std::memcpy(to + at + 1, from + at + 1, length - at - 1);
      return at;
    }
  }
  return length;
}

#if defined(__SSE2__)
// One bit for each of the 16 bytes at `bytes`, set where the byte is zero or
// above 0x7F.
inline unsigned NotPlainAsciiMask16(const char* bytes) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(chunk, _mm_cmpeq_epi8(chunk, _mm_setzero_si128()))));
}
#endif

// Copies `length` bytes (at least 16) and answers whether all of them are
// plain ASCII: neither zero nor above 0x7F.
inline bool CopyPlainAscii(char* to, const char* from, size_t length) {
#if defined(__SSE2__)
  unsigned marks = 0;
  size_t at = 0;
  for (; at + 16 <= length; at += 16) {
    std::memcpy(to + at, from + at, 16);
    marks |= NotPlainAsciiMask16(from + at);
  }
  if (at < length) {
    // The 16 bytes that end with the text, over bytes copied already.
    std::memcpy(to + length - 16, from + length - 16, 16);
    marks |= NotPlainAsciiMask16(from + length - 16);
  }
  return marks == 0;
#else
  return CopyCountingPlainAscii(to, from, length) == length;
#endif
}

// Whether the first `length` bytes (at most 15) of 16 readable bytes are
// plain ASCII: none of them zero or above 0x7F.
inline bool IsShortPlainAscii(const char* sixteen, size_t length) {
#if defined(__SSE2__)
  return (NotPlainAsciiMask16(sixteen) & ((1u << length) - 1)) == 0;
#endif
  uint64_t low = 0;
  uint64_t high = 0;
  std::memcpy(&low, sixteen, sizeof low);
  std::memcpy(&high, sixteen + sizeof low, sizeof high);
  const uint64_t lowMask = length >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1;
  const uint64_t highMask = length <= 8 ? 0 : (uint64_t{1} << (8 * (length - 8))) - 1;
  return ((NotPlainAsciiBytes(low) & lowMask) | (NotPlainAsciiBytes(high) & highMask)) == 0;
}

// Any bytes, as the archive's string operators read and write them.
void ReadArchiveString(RecordReader& in, CString& text);
void WriteArchiveString(RecordWriter& out, const char* bytes, size_t length);

// WriteUtf8Text of a text of at most 15 bytes followed by readable bytes up
// to 16, in its common case: plain ASCII up to its end or its first zero
// byte. False, with nothing written, in any other case.
inline bool WriteShortPlainText(RecordWriter& out, const char* sixteen, size_t length) {
  BYTE* to = out.Room(1 + 16);
  if (to == nullptr) return false;
  uint64_t low = 0;
  uint64_t high = 0;
  std::memcpy(&low, sixteen, sizeof low);
  std::memcpy(&high, sixteen + sizeof low, sizeof high);
  const uint64_t lowMarks = NotPlainAsciiBytes(low) & (length >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1);
  const uint64_t highMarks = NotPlainAsciiBytes(high) & (length <= 8 ? 0 : (uint64_t{1} << (8 * (length - 8))) - 1);
  size_t plain = length;
  if (lowMarks != 0)
    plain = static_cast<size_t>(__builtin_ctzll(lowMarks)) / 8;
  else if (highMarks != 0)
    plain = 8 + static_cast<size_t>(__builtin_ctzll(highMarks)) / 8;
  if (plain != length && sixteen[plain] != '\0') return false;
  to[0] = static_cast<BYTE>(plain);
  std::memcpy(to + 1, &low, sizeof low);
  std::memcpy(to + 1 + sizeof low, &high, sizeof high);
  out.Advance(1 + plain);
  return true;
}

}  // namespace korvane
