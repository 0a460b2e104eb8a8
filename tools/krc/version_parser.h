// VERSIONINFO statements of resource scripts.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/krc/token_stream.h"

namespace krc {

// Reads the rest of `id VERSIONINFO` and returns the version resource in the
// form platform/kernel/version_info.h describes:
//
//   FILEVERSION a, b, c, d        PRODUCTVERSION a, b, c, d
//   FILEFLAGSMASK n  FILEFLAGS n  FILEOS n  FILETYPE n  FILESUBTYPE n
//   BEGIN
//     BLOCK "StringFileInfo" BEGIN BLOCK "040904b0" BEGIN
//       VALUE "FileVersion", "1, 0, 0, 1\0"
//     END END
//     BLOCK "VarFileInfo" BEGIN VALUE "Translation", 0x409, 1200 END
//   END
//
// A text value ends at its first zero byte and is written with one zero
// unit; number values are WORDs, or DWORDs when written with an L suffix.
std::vector<uint8_t> ParseVersionInfo(TokenStream& tokens);

}  // namespace krc
