// ACCELERATORS statements of resource scripts.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/krc/token_stream.h"

namespace krc {

// Reads the rest of `id ACCELERATORS` and returns the table's bytes:
//
//   BEGIN
//     event, command [, type] [, option ...]
//   END
//
// The event is a quoted character ("a"; "^C" for control-C) or a number (a
// character code, or with VIRTKEY a virtual key such as VK_F1). Types:
// ASCII, VIRTKEY. Options: NOINVERT, SHIFT, CONTROL, ALT. Each entry is 8
// bytes: WORD flags (FVIRTKEY ... FALT, 0x80 on the last), WORD key, WORD
// command, WORD 0. A quoted letter with VIRTKEY is its upper-case key.
std::vector<uint8_t> ParseAccelerators(TokenStream& tokens);

}  // namespace krc
