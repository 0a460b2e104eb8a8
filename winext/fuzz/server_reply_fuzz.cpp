// Fuzz entry point of the reduction of a server's reply to plain text: any
// bytes, as an HTML page, lose every tag and never grow but by the line
// breaks that replace "br" and "p" tags.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "winext/app/internet_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CString page(reinterpret_cast<const char*>(data), static_cast<int>(size));
  const CString text = KcInternetSession::ExtractHtmlBody(page);
  if (text.GetLength() > 2 * page.GetLength()) std::abort();
  const CString stripped = KcInternetSession::StripTags(page);
  if (stripped.GetLength() > page.GetLength()) std::abort();
  KcInternetSession::FindTag(page, "body", nullptr);
  return 0;
}
