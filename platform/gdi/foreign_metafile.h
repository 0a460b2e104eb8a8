// Metafiles written by other programs: old-style metafiles (.wmf files, with
// or without the 22-byte placeable header in front) and enhanced metafiles
// (.emf files) made of the standard records.
//
// Both readers walk the records within the bytes they are given and check
// every size, offset and count against them before anything is drawn: a
// check pass over the whole metafile runs first, so damaged bytes draw
// nothing. Playing then replays the records the drawing layer can draw
// (mapping and state records, lines, rectangles, ellipses, rounded
// rectangles, polygons and polylines, pens, brushes and fonts, text and
// device-independent bitmaps) into a device context through its ordinary
// calls; every other record is skipped. The context's state is saved around
// a play and every object the records made is deleted after it.
//
// All numbers are little-endian. Old-style records are a 32-bit size in
// 16-bit words, a 16-bit function number and 16-bit parameters, most of them
// in reverse order (y before x, bottom before top); an old-style metafile
// puts each object it creates into the lowest free slot of its object table.
// Enhanced records are a 32-bit type and a 32-bit byte size, each object
// naming its slot, with stock objects as 0x80000000 plus their number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi/gdi_types.h"

namespace korvane::gdi {

constexpr uint32_t kPlaceableMetafileKey = 0x9AC6CDD7u;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kOldStyleHeaderSize = 18;

// The placeable header of an old-style metafile file: the picture's box in
// the metafile's logical units and how many of them make an inch.
struct PlaceableHeader {
  RECT bounds{};
  int unitsPerInch = 0;
};

// Whether the bytes start with the placeable header's key.
bool HasPlaceableHeader(const uint8_t* bytes, size_t size);
// Reads the placeable header; false, with the reason, when it is short, has
// an empty box or no units per inch. The old-style metafile itself follows
// at kPlaceableHeaderSize.
bool ReadPlaceableHeader(const uint8_t* bytes, size_t size, PlaceableHeader* header,
                         std::string* reason);

// Checks an old-style metafile (its 18-byte header and records, without a
// placeable header) and, with a context, plays it into the context.
bool PlayOldStyleMetafile(HDC hdc, const uint8_t* bits, size_t size, std::string* reason);

// Whether the bytes start like an enhanced metafile: a header record with the
// " EMF" signature.
bool LooksLikeEnhancedMetafile(const uint8_t* bytes, size_t size);
// Reads the header record (88 bytes at least; later fields stay zero when the
// record is shorter) and the description (UTF-8, its inner and final zero
// characters kept); false, with the reason, for a header that does not fit
// the bytes or gives no device or frame size.
bool ReadEnhancedMetafileHeader(const uint8_t* bytes, size_t size, ENHMETAHEADER* header,
                                std::string* description, std::string* reason);
// Checks an enhanced metafile's records and, with a context, plays them into
// the context in its current mapping (the records' logical units).
bool PlayEnhancedMetafile(HDC hdc, const uint8_t* bytes, size_t size, std::string* reason);

}  // namespace korvane::gdi
