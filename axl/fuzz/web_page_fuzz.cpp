// Fuzz entry point of the browser component's page reader: the bytes are a
// page from http://h/dir/page.html; every link it keeps must be absolute.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "axl/components/web_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const korvane::browser::WebPage page = korvane::browser::ReadWebPage(bytes, "http://h/dir/page.html");
  if (page.text.size() > korvane::browser::kMaxPageText || page.links.size() > korvane::browser::kMaxPageLinks)
    std::abort();
  for (const korvane::browser::WebLink& link : page.links)
    if (link.address.rfind("http://", 0) != 0 && link.address.rfind("https://", 0) != 0 &&
        link.address.rfind("file://", 0) != 0)
      std::abort();
  return 0;
}
