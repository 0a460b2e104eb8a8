// Blocks of raw data, as DLGINIT statements hold them:
//
//   id DLGINIT
//   BEGIN
//     1000, 0x0403, 6, 0, "one\0",
//     0
//   END
//
// Each item is a number, written as a 16-bit word (a 32-bit one when its
// spelling ends in L), or a quoted string, whose bytes are written as they
// stand (no terminating zero is added; "\0" writes one). Items may be
// separated by commas. The bytes are little-endian.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/krc/token_stream.h"

namespace krc {

// Reads the block after the statement's keyword (memory flags, BEGIN ... END).
std::vector<uint8_t> ParseRawData(TokenStream& tokens, const char* statement);

}  // namespace krc
