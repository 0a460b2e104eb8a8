// Counts read from a record are bounded by the bytes left to read: a count
// that could not fit (each entry takes at least its smallest record) ends
// the read with the user exception before anything is allocated for it.
#pragma once

#include "platform/afx/archive.h"

// The bytes a loading archive can still read: its read-ahead plus what its
// file holds behind the file position; unbounded without a file.
ULONGLONG ArchiveBytesLeft(const CArchive& ar);
// Raises the user exception when count entries of at least smallest bytes
// each cannot be left in the archive.
void CheckCountFits(const CArchive& ar, ULONGLONG count, ULONGLONG smallest);
