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
Utf8TextPrefix ReadUtf8TextPrefix(RecordReader& in);
void ReadUtf8Body(RecordReader& in, const Utf8TextPrefix& prefix, CString& text);
bool IsUtf8KeptAsRead(std::string_view text);

// Any bytes, as the archive's string operators read and write them.
void ReadArchiveString(RecordReader& in, CString& text);
void WriteArchiveString(RecordWriter& out, const char* bytes, size_t length);

}  // namespace korvane
