// The proxies in front of the server whose word on a client's address is
// taken (`--trusted-proxy ADDR[/BITS]`). Behind a load balancer every
// connection comes from the balancer's address, so the limits per client
// address, the log and the sessions' address binding would treat all users
// as one: for a request from a trusted proxy the client is the last address
// of its X-Forwarded-For chain that is no trusted proxy (each proxy appends
// the address it saw, so the entries right of the client's were written by
// proxies we trust, and whatever lies left of it may be forged by the
// client). A forwarded header from any other peer is ignored.
#pragma once

#include <string>
#include <vector>

namespace korweb {

// The canonical text of an IPv4 or IPv6 address (an IPv4 address mapped
// into IPv6 as plain IPv4; an entry of a forwarded header may add a port,
// "1.2.3.4:80" or "[::1]:80"); "" when the text is no address.
std::string CanonicalAddress(const std::string& text);

class KcTrustedProxies {
 public:
  // "ADDR" or "ADDR/BITS" (IPv4 or IPv6); false with the reason when
  // damaged.
  bool Add(const std::string& text, std::string& reason);
  bool Empty() const { return m_ranges.empty(); }
  // Whether the address (its canonical text) lies in a trusted range.
  bool Trusts(const std::string& address) const;
  // The client of a request that came from the trusted peer, from the
  // values of its X-Forwarded-For headers joined in order with commas: the
  // last entry that is no trusted proxy, or the first when all are; the
  // peer itself when there is none. An entry that is no address stops the
  // walk at the trusted address right of it (the peer for a damaged last
  // entry): what lies beyond damage is not believed.
  std::string ClientOf(const std::string& peer, const std::string& forwardedFor) const;

 private:
  struct Range {
    unsigned char bytes[16];
    bool v6;
    int bits;
  };
  bool Contains(const Range& range, const unsigned char* bytes, bool v6) const;
  std::vector<Range> m_ranges;
};

}  // namespace korweb
