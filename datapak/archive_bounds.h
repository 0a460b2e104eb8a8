// Bounds for readers of archives: a count or size read from a file is checked
// against the bytes the file still holds before anything is allocated for it,
// so that damaged or hostile input can never claim more memory than its own
// size.
#pragma once

#include "platform/afx/archive.h"
#include "platform/kernel/win_types.h"

namespace korvane {

// Raises CArchiveException::endOfFile unless the loading archive still holds
// at least nBytes unread bytes.
void RequireArchiveBytes(CArchive& ar, ULONGLONG nBytes);

// Reads a text in the archive's string form, unmarked or marked Unicode (see
// platform/afx/archive.h), as operator>> does, but with its length checked
// against the bytes that remain before the text is allocated.
void ReadArchiveString(CArchive& ar, CString& text);

// True when a number read from a record lies among the values, from
// `first` to `last`, of an enumeration. A reader refuses any other number as
// a damaged record before it casts, so that no value outside the
// enumeration is ever held.
template <typename E>
bool InEnumRange(long long value, E first, E last) {
  return value >= static_cast<long long>(first) && value <= static_cast<long long>(last);
}

}  // namespace korvane
