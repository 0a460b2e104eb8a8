// The header of the PROXY protocol, version 2, that a load balancer may put
// in front of a connection's bytes to name the client it accepted (HAProxy's
// "send-proxy-v2"): a 12-byte signature, a version and command byte, an
// address family and transport byte, the big-endian length of what follows,
// then the addresses (IPv4: source, destination, source port, destination
// port in 12 bytes; IPv6 in 36; Unix paths in 216) and optional TLVs, which
// are skipped. A LOCAL command (the balancer's own health check) or an
// address family other than IPv4 and IPv6 names no client: the connection's
// own peer stands.
#pragma once

#include <sys/socket.h>

#include <cstddef>

namespace korweb {

// Headers longer than this (addresses and TLVs) are refused.
inline constexpr size_t kMaxProxyHeaderBytes = 16 + 1024;

struct KcProxyHeader {
  size_t length = 0;     // the header's bytes, to be consumed before the request
  bool hasSource = false;  // false: LOCAL, or no IP address given
  sockaddr_storage source{};
  socklen_t sourceLength = 0;
};

enum class KeProxyParse { NeedMore, Done, Damaged };

// Reads the header at the start of the `size` bytes received so far.
// NeedMore while they are a true beginning of one; Damaged for anything
// else (no signature, another version or command, a length past the limit
// or too short for its addresses).
KeProxyParse ParseProxyHeader(const unsigned char* bytes, size_t size, KcProxyHeader& header);

}  // namespace korweb
