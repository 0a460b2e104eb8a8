#include "datapak/temp_blob_file.h"

#include <unistd.h>

#include <cerrno>

#include "datapak/temp_file.h"

namespace korvane {

TempBlobFile::TempBlobFile(const char* prefix)
    : m_descriptor(KcTempFile::GetInstance()->CreateTempFile(prefix, m_name)) {}

TempBlobFile::~TempBlobFile() {
  if (m_kept || m_name.IsEmpty()) return;
  if (m_descriptor >= 0) close(m_descriptor);
  unlink(m_name);
}

bool TempBlobFile::Write(const void* bytes, size_t count) {
  if (m_descriptor < 0) return false;
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t written = write(m_descriptor, next, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    next += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

bool TempBlobFile::Keep() {
  if (m_descriptor < 0) return false;
  const int descriptor = m_descriptor;
  m_descriptor = -1;
  if (close(descriptor) != 0) return false;
  m_kept = true;
  return true;
}

}  // namespace korvane
