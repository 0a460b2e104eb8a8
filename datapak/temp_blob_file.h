// A new temporary blob file ("~kblob", or another prefix, and a running
// number in the temporary folder), made exclusively with mode 0600 by the temporary-file service and
// written through the descriptor that made it, so that making a blob file
// costs no more than creating, writing and closing it. Unless Keep succeeds,
// the file is removed again when the object goes.
#pragma once

#include <cstddef>

#include "platform/afx/afx.h"

namespace korvane {

constexpr char kBlobFilePrefix[] = "~kblob";

class TempBlobFile {
 public:
  explicit TempBlobFile(const char* prefix = kBlobFilePrefix);
  ~TempBlobFile();
  TempBlobFile(const TempBlobFile&) = delete;
  TempBlobFile& operator=(const TempBlobFile&) = delete;

  // False when no file could be made.
  bool IsOpen() const { return m_descriptor >= 0; }
  const CString& GetName() const { return m_name; }

  // Writes all bytes; false on a write error.
  bool Write(const void* bytes, size_t count);
  // Closes the file and keeps it; false when it cannot be closed cleanly.
  bool Keep();

 private:
  CString m_name;
  int m_descriptor;
  bool m_kept = false;
};

}  // namespace korvane
