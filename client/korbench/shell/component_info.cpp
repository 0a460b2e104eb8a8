/*
 * Saves and loads one component entry of a project archive, and takes paths apart by their text.
 * The functions that split a path first pass it through NormalizeSeparators, so they search for
 * "/" alone; StripCopyNumber gets the same by starting from GetPathFileName. GetFileWriteTime
 * alone asks for a file's state on disk.
 */
#include "client/korbench/shell/component_info.h"

#include "gpk/props/file_format_exception.h"
#include "platform/afx/file.h"
#include "platform/kernel/files.h"

void KcComponentInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_name << m_path << static_cast<BYTE>(m_namedAfterComponent ? 1 : 0);
    return;
  }
  WORD version = 0;
  ar >> version;
  // Checked before the name and path are read, so a refused record leaves the members as they
  // were.
  if (version != kRecordVersion) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  BYTE named = 0;
  ar >> m_name >> m_path >> named;
  m_namedAfterComponent = named != 0;
}

CString NormalizeSeparators(const CString& path) {
  CString normal = path;
  normal.Replace('\\', '/');
  return normal;
}

CString GetFolderOfPath(const CString& path) {
  const CString normal = NormalizeSeparators(path);
  return normal.Left(normal.ReverseFind('/') + 1);
}

CString GetFullPath(const CString& path) {
  const CString normal = NormalizeSeparators(path);
  if (normal.IsEmpty()) return normal;
  char buffer[4096];
  const DWORD length = ::GetFullPathNameA(normal, sizeof buffer, buffer, nullptr);
  // A length of the buffer's size or more means the result did not fit; the normalized input is
  // returned then.
  return length > 0 && length < sizeof buffer ? CString(buffer, static_cast<int>(length)) : normal;
}

CString GetPathDirectory(const CString& path) {
  const CString normal = NormalizeSeparators(path);
  const int slash = normal.ReverseFind('/');
  return slash > 0 ? normal.Left(slash) : CString();
}

CString GetPathFileName(const CString& path, bool withoutExtension) {
  const CString normal = NormalizeSeparators(path);
  CString name = normal.Mid(normal.ReverseFind('/') + 1);
  if (withoutExtension) {
    const int dot = name.ReverseFind('.');
    if (dot >= 0) name = name.Left(dot);
  }
  return name;
}

CString StripCopyNumber(const CString& path, int* number) {
  CString title = GetPathFileName(path, true);
  if (number != nullptr) *number = -1;
  const int open = title.ReverseFind('(');
  if (open <= 0 || title.Right(1) != ")" || open + 2 >= title.GetLength()) return title;
  // For "Report(12)" the length is 10 and open is 6, so Mid(7, 2) gives "12" and "Report" is
  // returned.
  const CString digits = title.Mid(open + 1, title.GetLength() - open - 2);
  if (digits.SpanIncluding("0123456789").GetLength() != digits.GetLength()) return title;
  if (number != nullptr) *number = atoi(digits);
  return title.Left(open);
}

CString MakeSafeFileName(const CString& name) {
  CString safe = name;
  for (int index = 0; index < safe.GetLength(); ++index) {
    // Unsigned, because a byte from 0x80 up could be negative as a plain char and pass for a
    // control character.
    const auto ch = static_cast<unsigned char>(safe[index]);
    if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7F || (index == 0 && ch == '.')) safe.SetAt(index, '_');
  }
  return safe;
}

bool GetFileWriteTime(const CString& path, CTime& time) {
  CFileStatus status;
  if (path.IsEmpty() || !CFile::GetStatus(path, status)) return false;
  time = status.m_mtime;
  return true;
}
