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

#include "datapak/record_reader.h"
#include "datapak/record_writer.h"
#include "platform/afx/afx.h"

namespace korvane {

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

// Whether the first `length` bytes (at most 15) of 16 readable bytes are
// plain ASCII: none of them zero or above 0x7F.
inline bool IsShortPlainAscii(const char* sixteen, size_t length) {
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

}  // namespace korvane
