// ICO and CUR files: a directory of images, each a packed DIB (image above
// AND mask) or a PNG file.
#include <cstdlib>

#include "platform/gdi/image_decoders.h"

namespace korvane::gdi {

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool RefuseIcon(std::string* error, const char* reason) {
  *error = reason;
  return false;
}

struct Entry {
  int width;
  int height;
  int bitCount;
  int hotspotX;
  int hotspotY;
  uint32_t size;
  uint32_t offset;
};

}  // namespace

bool DecodeIco(const uint8_t* data, size_t size, int desiredSize, DecodedIcon* icon,
               std::string* error) {
  if (size < 6) return RefuseIcon(error, "the icon directory is cut short");
  uint16_t type = U16(data + 2);
  uint16_t count = U16(data + 4);
  if (U16(data) != 0 || (type != 1 && type != 2)) return RefuseIcon(error, "not an icon or cursor file");
  if (count == 0) return RefuseIcon(error, "the icon file holds no image");
  if (size < 6 + 16 * static_cast<size_t>(count)) return RefuseIcon(error, "the icon directory is cut short");

  // The entry to decode: nearest in size to the one asked for, else the
  // largest; the deeper colour wins between equal sizes.
  const Entry* best = nullptr;
  std::vector<Entry> entries;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + 16 * i;
    Entry entry{e[0] ? e[0] : 256,
                e[1] ? e[1] : 256,
                type == 1 ? U16(e + 6) : 0,
                type == 2 ? U16(e + 4) : 0,
                type == 2 ? U16(e + 6) : 0,
                U32(e + 8),
                U32(e + 12)};
    if (entry.offset > size || entry.size > size - entry.offset || entry.size == 0) {
      return RefuseIcon(error, "an icon image lies beyond the end of the file");
    }
    entries.push_back(entry);
  }
  for (const Entry& entry : entries) {
    if (!best) {
      best = &entry;
      continue;
    }
    int distance = desiredSize > 0 ? std::abs(entry.width - desiredSize) : -entry.width;
    int bestDistance = desiredSize > 0 ? std::abs(best->width - desiredSize) : -best->width;
    if (distance < bestDistance || (distance == bestDistance && entry.bitCount > best->bitCount)) {
      best = &entry;
    }
  }

  const uint8_t* image = data + best->offset;
  icon->hotspotX = best->hotspotX;
  icon->hotspotY = best->hotspotY;
  icon->cursor = type == 2;
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (best->size >= 8 && std::equal(kPngSignature, kPngSignature + 8, image)) {
    if (!DecodePng(image, best->size, &icon->image, error)) return false;
    icon->mask.resize(icon->image.pixels.size());
    for (size_t i = 0; i < icon->mask.size(); ++i) icon->mask[i] = (icon->image.pixels[i] >> 24) < 128;
    return true;
  }
  return DecodePackedDib(image, best->size, true, icon, error);
}

}  // namespace korvane::gdi
