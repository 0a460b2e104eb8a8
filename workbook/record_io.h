// Small pieces of the workbook's item records: flags as one byte (written 0
// or 1, any non-zero byte reads true), texts and string lists read with their
// lengths checked against the bytes left, and the version check that raises
// the class library's user exception.
#pragma once

#include "datapak/archive_bounds.h"
#include "platform/afx/afx.h"

namespace korvane::workbook {

inline void WriteFlag(CArchive& ar, bool bFlag) { ar << static_cast<BYTE>(bFlag ? 1 : 0); }

inline bool ReadFlag(CArchive& ar) {
  BYTE by = 0;
  ar >> by;
  return by != 0;
}

inline CString ReadText(CArchive& ar) {
  CString text;
  korvane::ReadArchiveString(ar, text);
  return text;
}

// Reads the version word and refuses any other than the one accepted.
inline WORD ReadVersion(CArchive& ar, WORD wLowest, WORD wHighest) {
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion < wLowest || wVersion > wHighest) AfxThrowUserException();
  return wVersion;
}

// The class library's string-list record (a count, then the texts), read with
// its count and every text checked against the bytes left.
inline void ReadStringList(CArchive& ar, CStringList& list) {
  const DWORD_PTR nCount = ar.ReadCount();
  korvane::RequireArchiveBytes(ar, nCount);
  for (DWORD_PTR nIndex = 0; nIndex < nCount; ++nIndex) list.AddTail(ReadText(ar));
}

// Case-blind equality of two texts, either of which may be null.
inline bool SameTextNoCase(LPCTSTR lpszA, LPCTSTR lpszB) {
  return CString(lpszA != nullptr ? lpszA : "").CompareNoCase(CString(lpszB != nullptr ? lpszB : "")) == 0;
}

// Deletes every item of a list of pointers and empties it.
template <class TList>
void DeleteAllItems(TList& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

}  // namespace korvane::workbook
