// The clipboard's formats as X selections carry them: text as UTF8_STRING
// (and STRING), pictures as image/png. What another program gives is outside
// input: text that is not UTF-8 has its faults replaced (U+FFFD), and a
// picture is read by the drawing layer's bounded PNG reader, so damaged or
// oversized data becomes nothing rather than harm.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/clipboard.h"

namespace korvane::user {

// The most bytes read from another program's selection (64 MiB).
constexpr size_t kMostSelectionBytes = size_t{64} << 20;

// The contents another program's selection gives: the text as
// CF_UNICODETEXT, the picture as CF_DIB (the clipboard gives CF_TEXT and
// CF_BITMAP for them).
ClipboardContents ContentsFromSelection(const std::optional<std::string>& utf8,
                                        const std::optional<std::vector<uint8_t>>& png);

// The clipboard's text as UTF-8 (CF_UNICODETEXT, else CF_TEXT), without its
// terminating zero.
std::optional<std::string> SelectionText(const ClipboardContents& contents);
// The clipboard's picture (CF_DIB) as a PNG file's bytes.
std::optional<std::vector<uint8_t>> SelectionPng(const ClipboardContents& contents);

}  // namespace korvane::user
