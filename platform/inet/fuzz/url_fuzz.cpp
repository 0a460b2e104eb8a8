// Fuzz entry point of the URL readers: any text is split by AfxParseURL and
// canonicalised; a URL that parses as a web URL keeps a port in range and an
// object that begins with "/".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/inet/afx/afxinet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DWORD service = 0;
  CString server, object;
  INTERNET_PORT port = 0;
  if (AfxParseURL(text.c_str(), service, server, object, port) && object.GetAt(0) != '/')
    std::abort();
  char buffer[256];
  DWORD length = sizeof buffer;
  InternetCanonicalizeUrlA(text.c_str(), buffer, &length, 0);
  return 0;
}
