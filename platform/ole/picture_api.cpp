// Making picture objects: from a description of handles, and by the picture
// loader from the bytes of a stream.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/foreign_metafile.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/image_files.h"
#include "platform/ole/picture_object.h"

using korvane::ole::PictureObject;

namespace {

// The most bytes the loader reads from a stream: the drawing layer refuses
// image files beyond this size anyway.
constexpr size_t kMaxPictureBytes = 256u * 1024 * 1024;

// A new picture starts with one reference. Release gives that one up, so after a successful
// QueryInterface the caller's reference is the only one left; after a failed one the picture is
// destroyed here, along with its handle if it owns it.
HRESULT Hand(PictureObject* picture, REFIID riid, LPVOID* result) {
  if (picture == nullptr) return E_OUTOFMEMORY;
  const HRESULT hr = picture->QueryInterface(riid, result);
  picture->Release();
  return hr;
}

// GetIconInfo doubles as the test, since it fails for a handle that is no icon or cursor. It hands
// out fresh copies of the bitmaps, which must be deleted here; hbmColor is null for a monochrome
// icon.
bool IsIcon(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return false;
  DeleteObject(info.hbmMask);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  return true;
}

// Reads lSize bytes, or the whole rest of the stream for 0.
HRESULT ReadStream(LPSTREAM stream, LONG size, std::vector<uint8_t>* bytes) {
  if (size < 0) return E_INVALIDARG;
  // Without a size the target is one byte past the limit, so a longer stream is refused when it
  // crosses the limit instead of being cut off unnoticed.
  const size_t wanted = size > 0 ? static_cast<size_t>(size) : kMaxPictureBytes + 1;
  constexpr size_t kChunk = 64 * 1024;
  while (bytes->size() < wanted) {
    const size_t at = bytes->size();
    const size_t count = std::min(kChunk, wanted - at);
    // The buffer grows before the read and shrinks to what arrived after it, so a short read only
    // leads to another round. 150000 wanted bytes come at best as 65536, 65536 and 18928.
    bytes->resize(at + count);
    ULONG read = 0;
    const HRESULT hr = stream->Read(bytes->data() + at, static_cast<ULONG>(count), &read);
    bytes->resize(at + (SUCCEEDED(hr) ? read : 0));
    if (FAILED(hr)) return E_FAIL;
    if (read == 0) break;
    if (bytes->size() > kMaxPictureBytes) return E_OUTOFMEMORY;
  }
  // An early end of the stream is an error only when the caller stated a size.
  if (size > 0 && bytes->size() != wanted) return E_FAIL;
  return S_OK;
}

// Whether a decoded bitmap (a 32-bit DIB section) has a pixel that is not
// opaque.
bool HasTransparentPixels(HBITMAP bitmap) {
  DIBSECTION section{};
  // GetObjectA fills a whole DIBSECTION only for a DIB section. An ordinary bitmap returns a
  // smaller count and is taken as opaque.
  if (GetObjectA(bitmap, sizeof section, &section) != sizeof section ||
      section.dsBm.bmBits == nullptr || section.dsBm.bmBitsPixel != 32)
    return false;
  const auto* row = static_cast<const uint8_t*>(section.dsBm.bmBits);
  const LONG height = section.dsBm.bmHeight < 0 ? -section.dsBm.bmHeight : section.dsBm.bmHeight;
  for (LONG y = 0; y < height; ++y, row += section.dsBm.bmWidthBytes) {
    const auto* pixels = reinterpret_cast<const uint32_t*>(row);
    // Alpha is the top byte: 0x80FFFFFF ends the scan with true, 0xFF000000 is opaque black.
    for (LONG x = 0; x < section.dsBm.bmWidth; ++x)
      if ((pixels[x] >> 24) != 0xFF) return true;
  }
  return false;
}

// A placeable old-style metafile: its box and units give the picture's size.
PictureObject* DecodePlaceable(std::vector<uint8_t> bytes) {
  korvane::gdi::PlaceableHeader header;
  if (!korvane::gdi::ReadPlaceableHeader(bytes.data(), bytes.size(), &header, nullptr))
    return nullptr;
  const uint8_t* records = bytes.data() + korvane::gdi::kPlaceableHeaderSize;
  const size_t size = bytes.size() - korvane::gdi::kPlaceableHeaderSize;
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(size), records);
  if (metafile == nullptr) return nullptr;
  // A box from 100 to 820 at 1440 units per inch is half an inch, so 1270. The absolute value
  // accepts swapped corners, and the double keeps the subtraction from overflowing.
  const auto himetric = [&](LONG from, LONG to) {
    return static_cast<LONG>(std::lround(std::abs(static_cast<double>(to) - from) * 2540.0 /
                                         header.unitsPerInch));
  };
  PictureObject* picture = PictureObject::FromMetafile(
      metafile, himetric(header.bounds.left, header.bounds.right),
      himetric(header.bounds.top, header.bounds.bottom), true, std::move(bytes));
  // FromMetafile takes the handle over only when it succeeds.
  if (picture == nullptr) DeleteMetaFile(metafile);
  return picture;
}

PictureObject* DecodePicture(std::vector<uint8_t> bytes) {
  const auto format = korvane::DetectImageFormat(bytes.data(), bytes.size());
  if (format == korvane::ImageFormat::Ico) {
    HICON icon = korvane::DecodeIcon(bytes.data(), bytes.size(), 0, nullptr);
    return icon != nullptr ? PictureObject::FromIcon(icon, true, std::move(bytes)) : nullptr;
  }
  if (format != korvane::ImageFormat::Unknown) {
    HBITMAP bitmap = korvane::DecodeImage(bytes.data(), bytes.size(), nullptr);
    if (bitmap == nullptr) return nullptr;
    // The pixel scan decides how Render draws the bitmap later: whole through an icon, or as an
    // opaque blit of the source part.
    return PictureObject::FromBitmap(bitmap, nullptr, true, HasTransparentPixels(bitmap),
                                     std::move(bytes));
  }
  if (korvane::gdi::HasPlaceableHeader(bytes.data(), bytes.size())) return DecodePlaceable(std::move(bytes));
  // Bytes that nothing above has claimed end up here; SetEnhMetaFileBits returns null for data
  // that is no enhanced metafile.
  HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  return metafile != nullptr ? PictureObject::FromEnhMetafile(metafile, true, std::move(bytes))
                             : nullptr;
}

}  // namespace

// Handles are checked before a picture is made, so E_INVALIDARG leaves the handle with the caller
// even when fOwn is set.
HRESULT OleCreatePictureIndirect(LPPICTDESC lpPictDesc, REFIID riid, BOOL fOwn, LPVOID* lplpvObj) {
  if (lplpvObj == nullptr) return E_POINTER;
  *lplpvObj = nullptr;
  if (lpPictDesc == nullptr) return Hand(PictureObject::Uninitialised(), riid, lplpvObj);
  if (lpPictDesc->cbSizeofstruct != sizeof(PICTDESC)) return E_INVALIDARG;
  const bool owned = fOwn != FALSE;
  // picType is unsigned; the cast lets 0xFFFFFFFF match PICTYPE_UNINITIALIZED, which is -1.
  switch (static_cast<int>(lpPictDesc->picType)) {
    case PICTYPE_UNINITIALIZED:
      return Hand(PictureObject::Uninitialised(), riid, lplpvObj);
    case PICTYPE_NONE:
      return Hand(PictureObject::Empty(), riid, lplpvObj);
    case PICTYPE_BITMAP:
      if (GetObjectType(lpPictDesc->bmp.hbitmap) != OBJ_BITMAP) return E_INVALIDARG;
      return Hand(
          PictureObject::FromBitmap(lpPictDesc->bmp.hbitmap, lpPictDesc->bmp.hpal, owned, false),
          riid, lplpvObj);
    case PICTYPE_ICON:
      if (!IsIcon(lpPictDesc->icon.hicon)) return E_INVALIDARG;
      return Hand(PictureObject::FromIcon(lpPictDesc->icon.hicon, owned), riid, lplpvObj);
    case PICTYPE_ENHMETAFILE:
      if (GetObjectType(lpPictDesc->emf.hemf) != OBJ_ENHMETAFILE) return E_INVALIDARG;
      return Hand(PictureObject::FromEnhMetafile(lpPictDesc->emf.hemf, owned), riid, lplpvObj);
    case PICTYPE_METAFILE:
      if (GetObjectType(lpPictDesc->wmf.hmeta) != OBJ_METAFILE || lpPictDesc->wmf.xExt <= 0 ||
          lpPictDesc->wmf.yExt <= 0)
        return E_INVALIDARG;
      return Hand(PictureObject::FromMetafile(lpPictDesc->wmf.hmeta, lpPictDesc->wmf.xExt,
                                              lpPictDesc->wmf.yExt, owned),
                  riid, lplpvObj);
    default:
      return E_INVALIDARG;
  }
}

HRESULT OleLoadPicture(LPSTREAM lpstream, LONG lSize, BOOL, REFIID riid, LPVOID* lplpvObj) {
  if (lplpvObj == nullptr) return E_POINTER;
  *lplpvObj = nullptr;
  if (lpstream == nullptr) return E_POINTER;
  std::vector<uint8_t> bytes;
  const HRESULT hr = ReadStream(lpstream, lSize, &bytes);
  if (FAILED(hr)) return hr;
  PictureObject* picture = DecodePicture(std::move(bytes));
  if (picture == nullptr) return CTL_E_INVALIDPICTURE;
  return Hand(picture, riid, lplpvObj);
}
