#include "datapak/archive_text.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "datapak/ui_utilities.h"
#include "platform/kernel/codepage.h"

namespace korvane {

namespace {

constexpr WORD kLongLength = 0xFFFF;
uint64_t NotPlain(uint64_t word) { return NotPlainAsciiBytes(word); }

size_t FirstMarked(uint64_t marks) { return static_cast<size_t>(std::countr_zero(marks)) / 8; }

// How many bytes at the start are plain ASCII: neither zero nor above 0x7F.
// The bytes are read a word at a time, the last word ending at the end.
size_t PlainAsciiPrefix(const char* bytes, size_t length) {
  uint64_t word = 0;
  if (length < sizeof word) {
    std::memcpy(&word, bytes, length);
    const uint64_t marks = NotPlain(word) & ((uint64_t{1} << (8 * length)) - 1);
    return marks != 0 ? FirstMarked(marks) : length;
  }
  size_t at = 0;
  for (; at + sizeof word <= length; at += sizeof word) {
    std::memcpy(&word, bytes + at, sizeof word);
    const uint64_t marks = NotPlain(word);
    if (marks != 0) return at + FirstMarked(marks);
  }
  if (at == length) return length;
  const size_t last = length - sizeof word;  // overlaps bytes already found plain
  std::memcpy(&word, bytes + last, sizeof word);
  const uint64_t marks = NotPlain(word);
  return marks != 0 ? last + FirstMarked(marks) : length;
}

bool IsWellFormedUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const size_t sequence = Utf8SequenceLength(text, at);
    if (sequence == 0) return false;
    at += sequence;
  }
  return true;
}

// The length after a first prefix byte.
DWORD ReadLength(RecordReader& in, BYTE first) {
  if (first < 0xFF) return first;
  const WORD word = in.Read<WORD>();
  if (word != kLongLength) return word;
  return in.Read<DWORD>();
}

// The prefix of a text after its first byte: the length, in UTF-16 units
// when the text is in the marked Unicode form.
struct Prefix {
  DWORD length;
  bool unicode;
};

Prefix ReadPrefix(RecordReader& in, BYTE first) {
  if (first < 0xFF) return {first, false};
  const WORD word = in.Read<WORD>();
  if (word == kUnicodeMarker) return {ReadLength(in, in.ReadByte()), true};
  if (word == kLongLength) return {in.Read<DWORD>(), false};
  return {word, false};
}

// Reads the text of the prefix, a Unicode text converted to UTF-8.
void ReadBody(RecordReader& in, const Prefix& prefix, CString& text) {
  if (!prefix.unicode) {
    in.Require(prefix.length);
    in.ReadText(prefix.length, text);
    return;
  }
  const size_t bytes = 2 * static_cast<size_t>(prefix.length);
  in.Require(bytes);
  std::u16string units(prefix.length, u'\0');
  in.Read(units.data(), bytes);
  text = CString(units);
}

[[noreturn]] void ThrowEndOfInput() { AfxThrowArchiveException(CArchiveException::endOfFile); }

}  // namespace

Utf8TextPrefix ReadUtf8TextPrefix(RecordReader& in, BYTE first) {
  const Prefix prefix = ReadPrefix(in, first);
  // A CString counts its length in an int.
  if (prefix.length > INT_MAX / 2) ThrowEndOfInput();
  return {prefix.length, prefix.unicode};
}

bool IsUtf8KeptAsRead(std::string_view text) {
  if (PlainAsciiPrefix(text.data(), text.size()) == text.size()) return true;
  // Well-formed text without zero bytes stays as it was read.
  return text.find('\0') == std::string_view::npos && IsWellFormedUtf8(text);
}

void ReadUtf8Body(RecordReader& in, const Utf8TextPrefix& prefix, CString& text) {
  ReadBody(in, {prefix.length, prefix.unicode}, text);
  const std::string_view view(text.GetString(), static_cast<size_t>(text.GetLength()));
  if (!IsUtf8KeptAsRead(view)) text = KcUtils::UTFEIGHT2T(text);
}

void ReadUtf8Text(RecordReader& in, CString& text) {
  const BYTE first = in.ReadByte();
  if (first == 0) {
    text.Empty();
    return;
  }
  const Prefix prefix = ReadPrefix(in, first);
  // A CString counts its length in an int.
  if (prefix.length > INT_MAX / 2) ThrowEndOfInput();
  ReadUtf8Body(in, {prefix.length, prefix.unicode}, text);
}

void WriteUtf8Text(RecordWriter& out, const CString& text) {
  WriteUtf8Text(out, std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
}

void WriteUtf8Text(RecordWriter& out, std::string_view text) {
  const char* bytes = text.data();
  const size_t length = text.size();
  if (length < 0xFF) {
    // The common case: a short text, plain ASCII up to its end or its first
    // zero byte, copied straight after its one-byte prefix while it is checked.
    if (BYTE* to = out.Room(1 + length)) {
      const size_t plain = CopyCountingPlainAscii(reinterpret_cast<char*>(to + 1), bytes, length);
      if (plain == length || bytes[plain] == '\0') {
        to[0] = static_cast<BYTE>(plain);
        out.Advance(1 + plain);
        return;
      }
    }
  }
  const size_t plain = PlainAsciiPrefix(bytes, length);
  if (plain == length || bytes[plain] == '\0') {
    WriteArchiveString(out, bytes, plain);
    return;
  }
  const std::string_view upToZero = text.substr(0, text.find('\0'));
  if (IsWellFormedUtf8(upToZero)) {
    WriteArchiveString(out, upToZero.data(), upToZero.size());
    return;
  }
  const CString converted = KcUtils::T2UTFEIGHT(CString(text));
  WriteArchiveString(out, converted.GetString(), static_cast<size_t>(converted.GetLength()));
}

void ReadArchiveString(RecordReader& in, CString& text) {
  const Prefix prefix = ReadPrefix(in, in.ReadByte());
  if ((prefix.unicode ? 2ull : 1ull) * prefix.length > INT_MAX) ThrowEndOfInput();
  ReadBody(in, prefix, text);
}

void WriteArchiveString(RecordWriter& out, const char* bytes, size_t length) {
  if (length < 0xFF) {
    out.PutByte(static_cast<BYTE>(length));
  } else if (length < 0xFFFE) {
    out.PutByte(0xFF);
    out.Put(static_cast<WORD>(length));
  } else {
    out.PutByte(0xFF);
    out.Put(kLongLength);
    out.Put(static_cast<DWORD>(length));
  }
  out.Write(bytes, length);
}

}  // namespace korvane
