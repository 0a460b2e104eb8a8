// BMP files and packed DIBs: the core (12-byte) and info (40-byte and
// larger) headers, 1, 4, 8, 16, 24 and 32 bits per pixel, bit fields and the
// RLE8 and RLE4 compressions.
#include <bit>
#include <cstring>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/image_decoders.h"

namespace korvane::gdi {

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Header {
  size_t size = 0;  // bytes of the header itself
  int width = 0;
  int height = 0;   // signed: negative for top-down rows
  int bitCount = 0;
  uint32_t compression = BI_RGB;
  uint32_t colorsUsed = 0;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  bool core = false;
};

bool RefuseBitmap(std::string* error, const char* reason) {
  *error = reason;
  return false;
}

bool ReadHeader(const uint8_t* data, size_t size, Header* h, std::string* error) {
  if (size < 4) return RefuseBitmap(error, "the bitmap header is cut short");
  h->size = U32(data);
  if (h->size == 12) {
    if (size < 12) return RefuseBitmap(error, "the bitmap header is cut short");
    h->core = true;
    h->width = U16(data + 4);
    h->height = U16(data + 6);
    h->bitCount = U16(data + 10);
    return true;
  }
  if (h->size < 40 || h->size > 1024) return RefuseBitmap(error, "the bitmap header has an unknown size");
  if (size < h->size) return RefuseBitmap(error, "the bitmap header is cut short");
  h->width = static_cast<int32_t>(U32(data + 4));
  h->height = static_cast<int32_t>(U32(data + 8));
  h->bitCount = U16(data + 14);
  h->compression = U32(data + 16);
  h->colorsUsed = U32(data + 32);
  // Headers from 52 bytes on carry the bit masks themselves; from 56 the alpha mask.
  for (int i = 0; i < 4; ++i) {
    if (h->size >= 40 + 4 * static_cast<size_t>(i + 1)) h->masks[i] = U32(data + 40 + 4 * i);
  }
  return true;
}

// Reads RLE8 or RLE4 bits into palette indexes, bottom row first in the
// stream, top row first in the result.
bool DecodeRle(const uint8_t* bits, size_t available, int width, int height, bool rle4,
               std::vector<uint8_t>* indexes, std::string* error) {
  indexes->assign(static_cast<size_t>(width) * height, 0);
  long x = 0, y = 0;  // y counts rows from the bottom
  auto put = [&](long px, uint8_t index) {
    if (px >= 0 && px < width && y >= 0 && y < height) {
      (*indexes)[static_cast<size_t>(height - 1 - y) * width + px] = index;
    }
  };
  size_t pos = 0;
  while (pos + 2 <= available) {
    uint8_t count = bits[pos], value = bits[pos + 1];
    pos += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) {
        put(x + i, rle4 ? ((i & 1) ? value & 0x0F : value >> 4) : value);
      }
      x += count;
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        ++y;
        break;
      case 1:  // end of bitmap
        return true;
      case 2:  // delta
        if (pos + 2 > available) return RefuseBitmap(error, "the RLE data is cut short");
        x += bits[pos];
        y += bits[pos + 1];
        pos += 2;
        break;
      default: {  // a run of literal pixels, padded to a 16-bit word
        size_t bytes = rle4 ? (value + 1) / 2 : value;
        if (pos + bytes > available) return RefuseBitmap(error, "the RLE data is cut short");
        for (int i = 0; i < value; ++i) {
          uint8_t b = bits[pos + (rle4 ? i / 2 : i)];
          put(x + i, rle4 ? ((i & 1) ? b & 0x0F : b >> 4) : b);
        }
        x += value;
        pos += (bytes + 1) & ~static_cast<size_t>(1);
      }
    }
  }
  return RefuseBitmap(error, "the RLE data is cut short");
}

uint32_t Premultiply(uint32_t pixel, uint32_t alpha) {
  uint32_t out = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t c = (pixel >> shift) & 0xFF;
    out |= ((c * alpha + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

bool ImageSizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         width * height <= kMaxImagePixels;
}

bool DecodePackedDib(const uint8_t* data, size_t size, bool iconImage, DecodedIcon* icon,
                     std::string* error) {
  Header h;
  if (!ReadHeader(data, size, &h, error)) return false;
  long long fullHeight = h.height < 0 ? -static_cast<long long>(h.height) : h.height;
  long long height = iconImage ? fullHeight / 2 : fullHeight;
  if (!ImageSizeAllowed(h.width, height)) return RefuseBitmap(error, "the bitmap's size is not allowed");
  bool topDown = h.height < 0;
  bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
  switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
      if (h.compression != BI_RGB && !(h.compression == BI_RLE8 && h.bitCount == 8) &&
          !(h.compression == BI_RLE4 && h.bitCount == 4)) {
        return RefuseBitmap(error, "the bitmap's compression is not supported");
      }
      break;
    case 16:
    case 32:
      if (h.compression != BI_RGB && h.compression != BI_BITFIELDS) {
        return RefuseBitmap(error, "the bitmap's compression is not supported");
      }
      break;
    default:
      return RefuseBitmap(error, "the bitmap's bits per pixel are not supported");
  }
  if (rle && (topDown || iconImage)) return RefuseBitmap(error, "an RLE bitmap must be stored bottom-up");

  size_t offset = h.size;
  DibLayout layout;
  layout.width = h.width;
  layout.height = static_cast<int>(height);
  layout.topDown = topDown;
  layout.bitCount = h.bitCount;
  layout.stride = DibStride(h.width, h.bitCount);
  if (h.compression == BI_BITFIELDS) {
    if (h.size == 40) {
      if (size < offset + 12) return RefuseBitmap(error, "the bit masks are cut short");
      for (int i = 0; i < 3; ++i) h.masks[i] = U32(data + offset + 4 * i);
      offset += 12;
    }
    layout.redMask = h.masks[0];
    layout.greenMask = h.masks[1];
    layout.blueMask = h.masks[2];
  } else if (h.bitCount == 16) {
    layout.redMask = 0x7C00, layout.greenMask = 0x03E0, layout.blueMask = 0x001F;
  } else if (h.bitCount == 32) {
    layout.redMask = 0xFF0000, layout.greenMask = 0xFF00, layout.blueMask = 0xFF;
  }
  if (h.bitCount <= 8) {
    size_t entries = 1u << h.bitCount;
    if (!h.core && h.colorsUsed != 0 && h.colorsUsed < entries) entries = h.colorsUsed;
    size_t entrySize = h.core ? 3 : 4;
    if (size < offset + entries * entrySize) return RefuseBitmap(error, "the colour table is cut short");
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* q = data + offset + i * entrySize;
      layout.colors.push_back((q[2] << 16) | (q[1] << 8) | q[0]);
    }
    offset += entries * entrySize;
  }
  if (!icon->image.pixels.empty()) return RefuseBitmap(error, "the image was decoded already");
  DecodedImage& image = icon->image;
  image.width = h.width;
  image.height = static_cast<int>(height);
  image.pixels.assign(static_cast<size_t>(h.width) * height, 0);
  PixelView view{image.pixels.data(), image.width, image.height, image.width};

  const uint8_t* bits = data + offset;
  size_t available = size - offset;
  if (rle) {
    std::vector<uint8_t> indexes;
    if (!DecodeRle(bits, available, h.width, static_cast<int>(height), h.compression == BI_RLE4,
                   &indexes, error)) {
      return false;
    }
    for (size_t i = 0; i < indexes.size(); ++i) {
      image.pixels[i] = indexes[i] < layout.colors.size() ? layout.colors[indexes[i]] : 0;
    }
  } else {
    if (layout.ImageSize() > available) return RefuseBitmap(error, "the bitmap's bits are cut short");
    ReadDibRows(layout, bits, view, 0, image.height);
  }

  // Transparency: an alpha mask in the header, or the alpha of an icon's
  // 32-bit image, or an icon's AND mask.
  uint32_t alphaMask = h.bitCount == 32 && (iconImage || h.compression == BI_BITFIELDS || h.size >= 56)
                           ? (iconImage ? 0xFF000000u : h.masks[3])
                           : 0;
  if (h.bitCount == 32 && alphaMask != 0 && !rle) {
    bool anyAlpha = false;
    for (int y = 0; y < image.height; ++y) {
      const uint8_t* row = bits + static_cast<size_t>(layout.StoredRow(y)) * layout.stride;
      for (int x = 0; x < image.width; ++x) anyAlpha |= (U32(row + 4 * x) & alphaMask) != 0;
    }
    if (anyAlpha) {
      int shift = std::countr_zero(alphaMask);
      for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = bits + static_cast<size_t>(layout.StoredRow(y)) * layout.stride;
        for (int x = 0; x < image.width; ++x) {
          uint32_t alpha = (U32(row + 4 * x) & alphaMask) >> shift;
          uint32_t& p = image.pixels[static_cast<size_t>(y) * image.width + x];
          p = Premultiply(p & 0xFFFFFFu, alpha & 0xFF);
          image.hasAlpha |= alpha != 0xFF;
        }
      }
    }
  }
  if (!image.hasAlpha) {
    for (uint32_t& p : image.pixels) p |= 0xFF000000u;
  }

  if (iconImage) {
    icon->mask.assign(image.pixels.size(), 0);
    size_t maskStride = DibStride(h.width, 1);
    size_t maskOffset = layout.ImageSize();
    if (maskOffset + maskStride * height > available) {
      if (!image.hasAlpha) return RefuseBitmap(error, "the icon's mask is cut short");
      for (size_t i = 0; i < image.pixels.size(); ++i) icon->mask[i] = (image.pixels[i] >> 24) < 128;
    } else {
      for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = bits + maskOffset + static_cast<size_t>(image.height - 1 - y) * maskStride;
        for (int x = 0; x < image.width; ++x) {
          bool transparent = (row[x >> 3] >> (7 - (x & 7))) & 1;
          icon->mask[static_cast<size_t>(y) * image.width + x] = transparent;
          if (transparent && !image.hasAlpha) {
            image.pixels[static_cast<size_t>(y) * image.width + x] &= 0x00FFFFFFu;
          }
        }
      }
      if (!image.hasAlpha) {
        for (uint8_t m : icon->mask) image.hasAlpha |= m != 0;
        if (image.hasAlpha) {
          // Transparent pixels of a masked icon are black with no alpha.
          for (size_t i = 0; i < image.pixels.size(); ++i) {
            if (icon->mask[i]) image.pixels[i] = 0;
          }
        }
      }
    }
  }
  return true;
}

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* image, std::string* error) {
  if (size < 14 || data[0] != 'B' || data[1] != 'M') return RefuseBitmap(error, "not a BMP file");
  uint32_t bitsOffset = U32(data + 10);
  Header h;
  if (!ReadHeader(data + 14, size - 14, &h, error)) return false;
  DecodedIcon decoded;
  // The bits may sit further on than the header and colour table end; take
  // them from where the file header says, keeping the header in front.
  std::vector<uint8_t> packed;
  const uint8_t* dib = data + 14;
  size_t dibSize = size - 14;
  if (bitsOffset > 14 + h.size) {
    if (bitsOffset >= size) return RefuseBitmap(error, "the bitmap's bits are cut short");
    size_t tableBytes = 0;
    if (h.bitCount <= 8) {
      size_t entries = 1u << h.bitCount;
      if (!h.core && h.colorsUsed != 0 && h.colorsUsed < entries) entries = h.colorsUsed;
      tableBytes = entries * (h.core ? 3 : 4);
    } else if (h.compression == BI_BITFIELDS && h.size == 40) {
      tableBytes = 12;
    }
    size_t headerEnd = 14 + h.size + tableBytes;
    if (headerEnd > bitsOffset || headerEnd > size) {
      return RefuseBitmap(error, "the colour table is cut short");
    }
    packed.assign(data + 14, data + headerEnd);
    packed.insert(packed.end(), data + bitsOffset, data + size);
    dib = packed.data();
    dibSize = packed.size();
  }
  if (!DecodePackedDib(dib, dibSize, false, &decoded, error)) return false;
  *image = std::move(decoded.image);
  return true;
}

}  // namespace korvane::gdi
