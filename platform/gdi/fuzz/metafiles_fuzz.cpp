// Fuzz entry point of the readers of other programs' metafiles: the bytes as
// an enhanced metafile and as an old-style one (after a placeable header when
// they have one), each played into a small bitmap when it is accepted.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/foreign_metafile.h"
#include "platform/gdi/gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 32, 32);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT target{0, 0, 32, 32};
  if (HENHMETAFILE enhanced = SetEnhMetaFileBits(static_cast<UINT>(size), data)) {
    PlayEnhMetaFile(dc, enhanced, &target);
    DeleteEnhMetaFile(enhanced);
  }
  const uint8_t* bits = data;
  size_t count = size;
  korvane::gdi::PlaceableHeader placeable;
  if (korvane::gdi::ReadPlaceableHeader(data, size, &placeable, nullptr)) {
    bits += korvane::gdi::kPlaceableHeaderSize;
    count -= korvane::gdi::kPlaceableHeaderSize;
  }
  if (HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(count), bits)) {
    PlayMetaFile(dc, metafile);
    DeleteMetaFile(metafile);
  }
  const METAFILEPICT picture{MM_ANISOTROPIC, 1000, 1000, nullptr};
  if (HENHMETAFILE converted = SetWinMetaFileBits(static_cast<UINT>(count), bits, nullptr, &picture)) {
    PlayEnhMetaFile(dc, converted, &target);
    DeleteEnhMetaFile(converted);
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return 0;
}
