// KcComponentInfo: the project file's entry for one component file: the
// component's name, its path (relative to the project's folder when the
// file lies inside it, else the full path) and whether the file is named
// after its component.
//
// Record: WORD 0x100, the name and the path in the archive's string form,
// a byte flag (written 0 or 1, read as true when not 0). Another version
// raises the format exception (cause 1).
#pragma once

#include "platform/afx/archive.h"
#include "platform/afx/cstring.h"
#include "platform/afx/datetime.h"

class KcComponentInfo {
 public:
  static constexpr WORD kRecordVersion = 0x100;

  KcComponentInfo() = default;
  KcComponentInfo(const CString& name, const CString& path, bool namedAfterComponent)
      : m_name(name), m_path(path), m_namedAfterComponent(namedAfterComponent) {}
  virtual ~KcComponentInfo() = default;

  void Serialize(CArchive& ar);

  CString m_name;
  CString m_path;
  bool m_namedAfterComponent = true;
};

// ------------------------------------------------------------ path helpers
// Paths are POSIX paths: a "\" read from a file written elsewhere counts as
// "/", and a drive ("D:...") or UNC ("\\server\...") path counts as
// absolute.

// The path with every "\" turned into "/".
CString NormalizeSeparators(const CString& path);
// The folder of a path, up to and including its last "/" (empty without
// one).
CString GetFolderOfPath(const CString& path);
// The absolute form of a path (by its text, "\\" read as "/"; links are not
// followed); the path as it is when it has none.
CString GetFullPath(const CString& path);
// The folder of a path without its trailing "/": everything before the
// last "/" (so blanks after it go with the name); empty when there is none
// or the only one is the first character.
CString GetPathDirectory(const CString& path);
// The file name of a path without its folder; without its extension when
// asked.
CString GetPathFileName(const CString& path, bool withoutExtension);
// The file title of the path; a trailing copy number "(n)" is cut off and
// returned in the number (else -1). The "(" must not be the title's first
// character, at least one character stands between the parentheses, all
// decimal digits, and nothing follows the ")".
CString StripCopyNumber(const CString& path, int* number);
// A name made safe as a file name in a folder: "/", "\", control
// characters and a leading "." become "_".
CString MakeSafeFileName(const CString& name);
// The last-write time of a file; false, the time unchanged, when it cannot
// be read.
bool GetFileWriteTime(const CString& path, CTime& time);
