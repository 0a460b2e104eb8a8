/*
 * Turns address texts into bytes, tests them against the ranges in m_ranges and picks the client
 * out of a forwarded chain. Add fills the ranges; ClientOf brings each entry to canonical text and
 * asks Trusts, which runs Contains over the ranges. Ranges and addresses both pass through
 * ParseAddress, so a mapped IPv4 address meets IPv4 ranges. ClientOf does not test the peer
 * itself: the caller has to ask Trusts about it first.
 */
#include "korweb/trusted_proxies.h"

#include <arpa/inet.h>

#include <cstring>

namespace korweb {
namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  // Blank text must leave here, as substr throws for a start of npos.
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The address of the text (no port) as 16 bytes (IPv4 in the first four),
// whether it is IPv6; false when it is none. An IPv4 address mapped into
// IPv6 reads as IPv4.
bool ParseAddress(const std::string& text, unsigned char* bytes, bool& v6) {
  in_addr four;
  if (inet_pton(AF_INET, text.c_str(), &four) == 1) {
    memset(bytes, 0, 16);
    memcpy(bytes, &four, 4);
    v6 = false;
    return true;
  }
  in6_addr six;
  if (inet_pton(AF_INET6, text.c_str(), &six) != 1) return false;
  static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (memcmp(six.s6_addr, kMapped, 12) == 0) {
    memset(bytes, 0, 16);
    memcpy(bytes, six.s6_addr + 12, 4);
    v6 = false;
    return true;
  }
  memcpy(bytes, six.s6_addr, 16);
  v6 = true;
  return true;
}

// The address part of a forwarded entry: "[v6]:port" and "v4:port" lose
// their port.
std::string WithoutPort(const std::string& entry) {
  // For "[::1]:80" the bracket closes at 4, and the three characters from 1 on give "::1". A
  // missing bracket, or anything but a colon after it, gives "".
  if (!entry.empty() && entry.front() == '[') {
    const size_t close = entry.find(']');
    if (close == std::string::npos) return std::string();
    const std::string rest = entry.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return std::string();
    return entry.substr(1, close - 1);
  }
  // Exactly one colon marks a port; two or more belong to a bare IPv6 address, which is kept
  // whole.
  const size_t colon = entry.find(':');
  if (colon != std::string::npos && entry.find(':', colon + 1) == std::string::npos) return entry.substr(0, colon);
  return entry;
}

std::string AddressText(const unsigned char* bytes, bool v6) {
  char text[INET6_ADDRSTRLEN] = "";
  inet_ntop(v6 ? AF_INET6 : AF_INET, bytes, text, sizeof text);
  return text;
}

}  // namespace

// Parsing and printing again gives each address one spelling, so results can be compared as text.
std::string CanonicalAddress(const std::string& text) {
  const std::string address = WithoutPort(Trimmed(text));
  unsigned char bytes[16];
  bool v6 = false;
  if (address.empty() || !ParseAddress(address, bytes, v6)) return std::string();
  return AddressText(bytes, v6);
}

bool KcTrustedProxies::Add(const std::string& text, std::string& reason) {
  const size_t slash = text.find('/');
  const std::string address = text.substr(0, slash);
  Range range{};
  if (!ParseAddress(address, range.bytes, range.v6)) {
    reason = "not an address: " + text;
    return false;
  }
  const int widest = range.v6 ? 128 : 32;
  range.bits = widest;
  if (slash != std::string::npos) {
    const std::string digits = text.substr(slash + 1);
    // The limit of three digits comes before std::stoi, which therefore cannot overflow. "/0" is
    // accepted and covers every address of its family.
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(digits) > widest) {
      reason = "not a prefix length: " + text;
      return false;
    }
    range.bits = std::stoi(digits);
  }
  m_ranges.push_back(range);
  return true;
}

// Compares whole bytes, then the remaining bits under a mask. For 12 bits, whole is 1, rest is 4
// and the mask 0xF0, so a second byte of 0x1F matches 0x10 but 0x20 does not. The return for a
// rest of 0 also keeps a 128-bit range from reading byte 16, past the end.
bool KcTrustedProxies::Contains(const Range& range, const unsigned char* bytes, bool v6) const {
  if (range.v6 != v6) return false;
  const int whole = range.bits / 8;
  if (memcmp(range.bytes, bytes, static_cast<size_t>(whole)) != 0) return false;
  const int rest = range.bits % 8;
  if (rest == 0) return true;
  const unsigned char mask = static_cast<unsigned char>(0xFF << (8 - rest));
  return (range.bytes[whole] & mask) == (bytes[whole] & mask);
}

bool KcTrustedProxies::Trusts(const std::string& address) const {
  unsigned char bytes[16];
  bool v6 = false;
  if (m_ranges.empty() || !ParseAddress(address, bytes, v6)) return false;
  for (const Range& range : m_ranges)
    if (Contains(range, bytes, v6)) return true;
  return false;
}

std::string KcTrustedProxies::ClientOf(const std::string& peer, const std::string& forwardedFor) const {
  std::vector<std::string> entries;
  // An empty header makes one round that stores nothing, so the peer is returned. Empty entries
  // between commas are skipped and do not stop the walk.
  for (size_t start = 0; start <= forwardedFor.size();) {
    const size_t comma = forwardedFor.find(',', start);
    const size_t end = comma == std::string::npos ? forwardedFor.size() : comma;
    const std::string entry = Trimmed(forwardedFor.substr(start, end - start));
    if (!entry.empty()) entries.push_back(entry);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // From the right: each entry was written by the proxy to its right, the
  // last one by the peer; the walk goes on while the writer's word counts.
  std::string client = peer;
  // With "A, B, C" and only C trusted, client becomes C, then B, and the walk stops before A.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const std::string address = CanonicalAddress(*it);
    if (address.empty()) break;
    client = address;
    if (!Trusts(address)) break;
  }
  return client;
}

}  // namespace korweb
