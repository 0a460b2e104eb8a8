#include "platform/afx/utf8_case.h"

#include <algorithm>
#include <cstdint>

#include "platform/kernel/letter_case.h"

namespace korvane {
namespace {

// Every letter that changes case is ASCII or a two-byte UTF-8 character, and so
// is every letter it changes into. The bytes of one character of the text:
// its case-mapped form for those, the bytes as they stand for anything else.
class CaseMappedCharacter {
 public:
  CaseMappedCharacter() = default;
  // Reads the character at `pos` and moves `pos` past it.
  CaseMappedCharacter(std::string_view text, std::size_t& pos, char32_t (*map)(char32_t)) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
      Encode(map(lead));
      pos += 1;
    } else if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < text.size() &&
               (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
      Encode(map((char32_t(lead & 0x1F) << 6) | (static_cast<unsigned char>(text[pos + 1]) & 0x3F)));
      pos += 2;
    } else {
      m_bytes[0] = text[pos];
      m_length = 1;
      pos += 1;
    }
  }

  std::string_view Bytes() const { return std::string_view(m_bytes, m_length); }

 private:
  void Encode(char32_t c) {
    if (c < 0x80) {
      m_bytes[0] = static_cast<char>(c);
      m_length = 1;
    } else {
      m_bytes[0] = static_cast<char>(0xC0 | (c >> 6));
      m_bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
      m_length = 2;
    }
  }

  char m_bytes[2] = {};
  std::size_t m_length = 0;
};

std::string MapCase(std::string_view text, char32_t (*map)(char32_t)) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    // An ASCII character that maps into ASCII (every one does) is one byte
    // in and one out: no decoding (names are mostly ASCII).
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      if (const char32_t mapped = map(byte); mapped < 0x80) {
        out.push_back(static_cast<char>(mapped));
        ++pos;
        continue;
      }
    }
    out += CaseMappedCharacter(text, pos, map).Bytes();
  }
  return out;
}

// The bytes of a text's lower-case form, one at a time.
class LowerCaseBytes {
 public:
  explicit LowerCaseBytes(std::string_view text) : m_text(text) {}

  bool AtEnd() const { return m_pending.empty() && m_pos >= m_text.size(); }

  unsigned char Next() {
    if (m_pending.empty()) {
      m_current = CaseMappedCharacter(m_text, m_pos, ToLowerCodePoint);
      m_pending = m_current.Bytes();
    }
    const auto byte = static_cast<unsigned char>(m_pending[0]);
    m_pending.remove_prefix(1);
    return byte;
  }

 private:
  std::string_view m_text;
  std::size_t m_pos = 0;
  CaseMappedCharacter m_current;
  std::string_view m_pending;
};

}  // namespace

std::string Utf8ToUpper(std::string_view text) { return MapCase(text, ToUpperCodePoint); }

std::string Utf8ToLower(std::string_view text) { return MapCase(text, ToLowerCodePoint); }

int Utf8CompareNoCase(std::string_view left, std::string_view right) {
  // Names and keywords are mostly ASCII: while both texts are, compare
  // their lower-case bytes straight away. An ASCII character is one byte
  // of its own lower-case form, so at the first other byte the equal
  // prefixes have given equal lower-case bytes and the rest compares alone.
  std::size_t same = 0;
  for (const std::size_t shorter = std::min(left.size(), right.size()); same < shorter; ++same) {
    const auto a = static_cast<unsigned char>(left[same]);
    const auto b = static_cast<unsigned char>(right[same]);
    if ((a | b) >= 0x80) break;
    const unsigned char lowerA = a >= 'A' && a <= 'Z' ? a + ('a' - 'A') : a;
    const unsigned char lowerB = b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b;
    if (lowerA != lowerB) return lowerA < lowerB ? -1 : 1;
  }
  LowerCaseBytes leftBytes(left.substr(same));
  LowerCaseBytes rightBytes(right.substr(same));
  while (!leftBytes.AtEnd() && !rightBytes.AtEnd()) {
    const unsigned char a = leftBytes.Next();
    const unsigned char b = rightBytes.Next();
    if (a != b) return a < b ? -1 : 1;
  }
  if (leftBytes.AtEnd()) return rightBytes.AtEnd() ? 0 : -1;
  return 1;
}

std::size_t Utf8HashNoCase(std::string_view text) {
  // FNV-1a over the bytes of the lower-case form: ASCII bytes are lowered in
  // place, other characters through the same mapping as the comparison.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      mix(byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte);
      ++pos;
      continue;
    }
    const CaseMappedCharacter lower(text, pos, ToLowerCodePoint);
    for (const char byte : lower.Bytes()) mix(static_cast<unsigned char>(byte));
  }
  return static_cast<std::size_t>(hash);
}

}  // namespace korvane
