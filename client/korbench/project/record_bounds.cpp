/*
 * Checks a count read from a record against the bytes still unread.
 */
#include "client/korbench/project/record_bounds.h"

#include <limits>

#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

ULONGLONG ArchiveBytesLeft(const CArchive& ar) {
  CFile* file = ar.GetFile();
  if (file == nullptr) return std::numeric_limits<ULONGLONG>::max();
  const ULONGLONG length = file->GetLength();
  const ULONGLONG position = file->GetPosition();
  return ar.GetReadAheadCount() + (length > position ? length - position : 0);
}

void CheckCountFits(const CArchive& ar, ULONGLONG count, ULONGLONG smallest) {
  if (smallest == 0) smallest = 1;
  // Dividing avoids the overflow that count times smallest could cause: 10 bytes left at 4 each
  // allow 2, so 3 throws.
  if (count > ArchiveBytesLeft(ar) / smallest) AfxThrowUserException();
}
