// The layout package in which world files travel between the studio and
// the host query product, and the exchange folder they are unpacked into
// (TMP's "KorTempDir"). The package, in the class library's archive form:
// an int32 file count, then per file its name (the archive's string form),
// an int32 length and that many bytes.
#pragma once

#include "platform/afx/afx.h"

// The exchange folder: the temporary folder followed by "KorTempDir".
CString GetExchangeFolder();

// Writes the package's files into the exchange folder, which is made when
// missing and emptied of its "*.k*" files first. Only plain names matching
// "*.k*" are taken (no folder part, no ".."); the count and every length
// must fit in the bytes left. A damaged package writes nothing and answers
// false; nothing is thrown.
bool UnpackHostLayout(const BYTE* package, DWORD length);
// The package of the named files of the folder, as a new buffer (freed with
// delete[]) and its length; null when a file cannot be read.
BYTE* PackHostLayout(const CString& folder, const CStringList& names, DWORD& length);
// Deletes the plain files of the folder whose names match "*.k*"; other
// files and folders stay.
void DeleteExchangeFiles(const CString& folder);
