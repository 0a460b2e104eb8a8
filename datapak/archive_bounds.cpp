#include "datapak/archive_bounds.h"

#include <climits>
#include <string>

#include "datapak/archive_text.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/kernel/codepage.h"

namespace korvane {

namespace {

constexpr BYTE kLongByteLength = 0xFF;
constexpr WORD kLength32 = 0xFFFF;

ULONGLONG BytesAfterFilePosition(const CFile& file) {
  const ULONGLONG length = file.GetLength();
  const ULONGLONG position = file.GetPosition();
  return length > position ? length - position : 0;
}

// The length after the first prefix byte 0xFF: a 16-bit word, or after the
// word 0xFFFF a 32-bit one.
ULONGLONG ReadLongLength(CArchive& ar, WORD wFirst) {
  if (wFirst != kLength32) return wFirst;
  DWORD dwLength;
  ar >> dwLength;
  return dwLength;
}

ULONGLONG ReadLength(CArchive& ar) {
  BYTE bLength;
  ar >> bLength;
  if (bLength != kLongByteLength) return bLength;
  WORD wLength;
  ar >> wLength;
  return ReadLongLength(ar, wLength);
}

}  // namespace

void RequireArchiveBytes(CArchive& ar, ULONGLONG nBytes) {
  // Most checks are for short texts already read ahead: they need no call to
  // the file system.
  if (nBytes <= ar.GetReadAheadCount()) return;
  CFile* file = ar.GetFile();
  // The archive's read-ahead lies before the file position, so what follows
  // the position is a lower bound of what the archive still holds; only when
  // that bound is too small is the read-ahead given back to count exactly.
  if (nBytes <= BytesAfterFilePosition(*file)) return;
  ar.Flush();
  if (nBytes <= BytesAfterFilePosition(*file)) return;
  AfxThrowArchiveException(CArchiveException::endOfFile, file->GetFilePath());
}

void ReadArchiveString(CArchive& ar, CString& text) {
  BYTE bLength;
  ar >> bLength;
  ULONGLONG nLength = bLength;
  bool bUnicode = false;
  if (bLength == kLongByteLength) {
    WORD wLength;
    ar >> wLength;
    bUnicode = wLength == kUnicodeMarker;
    nLength = bUnicode ? ReadLength(ar) : ReadLongLength(ar, wLength);
  }
  const ULONGLONG nBytes = bUnicode ? 2 * nLength : nLength;
  if (nBytes > INT_MAX)
    AfxThrowArchiveException(CArchiveException::endOfFile, ar.GetFile()->GetFilePath());
  RequireArchiveBytes(ar, nBytes);
  const int nCount = static_cast<int>(nBytes);
  CString bytes;
  ar.EnsureRead(bytes.GetBufferSetLength(nCount), static_cast<UINT>(nCount));
  bytes.ReleaseBuffer(nCount);
  if (!bUnicode) {
    text = bytes;
    return;
  }
  std::u16string units(static_cast<std::size_t>(nLength), u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<BYTE>(bytes[2 * i]) |
                                     static_cast<BYTE>(bytes[2 * i + 1]) << 8);
  text = CString(Utf16ToUtf8(units));
}

}  // namespace korvane
