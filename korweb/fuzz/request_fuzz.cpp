// Fuzz entry point of the request reader: the input's first line is a
// request target ("/path?query"), the rest a POST form body; the target's
// parts, the form and an Authorization header made of the same bytes are
// read as the server reads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "korweb/dispatcher.h"
#include "korweb/request_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t lineEnd = input.find('\n');
  const std::string_view line = input.substr(0, lineEnd);
  const std::string_view body = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
  const size_t question = line.find('?');
  korweb::KcRequestTarget target;
  std::string reason;
  if (korweb::ParseRequestTarget(line.substr(0, question),
                                 question == std::string_view::npos ? std::string_view() : line.substr(question + 1),
                                 target, reason)) {
    (void)target.Get("ReqType");
    (void)target.Find("SessionId");
  }
  std::vector<std::pair<std::string, std::string>> form;
  (void)korweb::ParseParameters(body, form);
  std::string user, password;
  (void)korweb::ParseBasicAuthorization(std::string(line), user, password);
  return 0;
}
