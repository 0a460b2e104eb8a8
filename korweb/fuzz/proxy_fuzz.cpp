// Fuzz entry point of what a load balancer tells the server: the input as a
// PROXY protocol v2 header (every prefix of it, as the bytes come), and as
// the values of X-Forwarded-For headers read for a trusted peer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "korweb/proxy_header.h"
#include "korweb/trusted_proxies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  korweb::KcProxyHeader header;
  for (size_t cut = 0; cut <= size && cut <= korweb::kMaxProxyHeaderBytes; ++cut)
    if (korweb::ParseProxyHeader(data, cut, header) != korweb::KeProxyParse::NeedMore) break;
  static const korweb::KcTrustedProxies proxies = [] {
    korweb::KcTrustedProxies made;
    std::string reason;
    made.Add("10.0.0.0/8", reason);
    made.Add("fd00::/8", reason);
    return made;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)proxies.ClientOf("10.1.1.1", text);
  (void)korweb::CanonicalAddress(text);
  korweb::KcTrustedProxies parsed;
  std::string reason;
  (void)parsed.Add(text, reason);
  return 0;
}
