// Reading and writing a whole file through a class-library archive (4096-byte
// buffer), as the world access file and stored query files do: the file is
// opened denying other writers; when it cannot be opened the error receives
// the system's description of the failure (at most 255 characters) or
// string 11057 with the path; any exception while reading or writing empties
// the error and answers false.
#pragma once

#include <functional>

#include "platform/afx/afx.h"

bool ReadArchiveFile(LPCTSTR lpszPath, CString* pError, const std::function<void(CArchive&)>& read);
bool WriteArchiveFile(LPCTSTR lpszPath, CString* pError, const std::function<void(CArchive&)>& write);
