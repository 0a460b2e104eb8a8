/*
 * Reads the header in stages and judges each part as soon as it has arrived, so a wrong signature
 * or version is refused without waiting for the rest. No state is kept between calls: after
 * NeedMore the caller passes all bytes from the start again, and on Done header.length says how
 * many to consume.
 */
#include "korweb/proxy_header.h"

#include <netinet/in.h>

#include <algorithm>
#include <cstring>

namespace korweb {
namespace {

constexpr unsigned char kSignature[12] = {0x0D, 0x0A, 0x0D, 0x0A, 0x00, 0x0D, 0x0A, 0x51, 0x55, 0x49, 0x54, 0x0A};
constexpr size_t kFixedBytes = 16;

}  // namespace

KeProxyParse ParseProxyHeader(const unsigned char* bytes, size_t size, KcProxyHeader& header) {
  header = KcProxyHeader();
  // Compares only what has arrived: 5 bytes that match the signature's start pass here and give
  // NeedMore below.
  if (memcmp(bytes, kSignature, std::min(size, sizeof kSignature)) != 0) return KeProxyParse::Damaged;
  if (size < 13) return KeProxyParse::NeedMore;
  const unsigned version = bytes[12] >> 4, command = bytes[12] & 0x0F;
  if (version != 2 || command > 1) return KeProxyParse::Damaged;
  if (size < kFixedBytes) return KeProxyParse::NeedMore;
  const unsigned family = bytes[13] >> 4, transport = bytes[13] & 0x0F;
  const size_t length = (static_cast<size_t>(bytes[14]) << 8) | bytes[15];
  if (kFixedBytes + length > kMaxProxyHeaderBytes || family > 3 || transport > 2) return KeProxyParse::Damaged;
  // Indexed by family, which the test above has kept within 0 to 3.
  static constexpr size_t kAddressBytes[] = {0, 12, 36, 216};
  if (length < kAddressBytes[family]) return KeProxyParse::Damaged;
  if (size < kFixedBytes + length) return KeProxyParse::NeedMore;
  header.length = kFixedBytes + length;
  // A LOCAL connection, or one that names no IP client, keeps its peer.
  if (command == 0 || transport != 1 || (family != 1 && family != 2)) return KeProxyParse::Done;
  const unsigned char* addresses = bytes + kFixedBytes;
  header.hasSource = true;
  if (family == 1) {
    sockaddr_in source{};
    source.sin_family = AF_INET;
    // Copied without swapping, since the header and the sockaddr both use network byte order.
    memcpy(&source.sin_addr, addresses, 4);
    memcpy(&source.sin_port, addresses + 8, 2);
    memcpy(&header.source, &source, sizeof source);
    header.sourceLength = sizeof source;
  } else {
    sockaddr_in6 source{};
    source.sin6_family = AF_INET6;
    memcpy(&source.sin6_addr, addresses, 16);
    memcpy(&source.sin6_port, addresses + 32, 2);
    memcpy(&header.source, &source, sizeof source);
    header.sourceLength = sizeof source;
  }
  return KeProxyParse::Done;
}

}  // namespace korweb
