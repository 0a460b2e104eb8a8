#include "gpk/canvas/url_download.h"

#include <unistd.h>

#include "datapak/temp_file.h"
#include "platform/inet/wininet.h"

namespace {

// Downloads are copied in chunks of this many bytes.
constexpr DWORD kChunkBytes = 10000;

using korvane::inet::InternetHandle;

bool SucceededStatus(HINTERNET request) {
  DWORD status = 0, size = sizeof status;
  return HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                       nullptr) &&
         status >= 200 && status < 300;
}

bool WriteAll(int descriptor, const char* data, DWORD size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<DWORD>(written);
  }
  return true;
}

// Copies the body into the file until a read returns less than a chunk.
bool CopyBody(HINTERNET request, int descriptor) {
  char buffer[kChunkBytes];
  DWORD read = 0;
  do {
    if (!InternetReadFile(request, buffer, kChunkBytes, &read)) return false;
    if (!WriteAll(descriptor, buffer, read)) return false;
  } while (read == kChunkBytes);
  return true;
}

}  // namespace

CString DownloadToTempFile(const CString& url, const char* prefix) {
  InternetHandle session(InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (session == nullptr) return CString();
  InternetHandle request(
      InternetOpenUrl(session, url, nullptr, 0, INTERNET_FLAG_TRANSFER_BINARY, 1));
  if (request == nullptr || !SucceededStatus(request)) return CString();
  CString path;
  const int descriptor = KcTempFile::GetInstance()->CreateTempFile(prefix, path);
  if (descriptor < 0) return CString();
  const bool copied = CopyBody(request, descriptor);
  const bool closed = close(descriptor) == 0;
  if (copied && closed) return path;
  unlink(path);
  return CString();
}
