#include "platform/gdi/image_files.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/image_decoders.h"

namespace korvane {

namespace {

using gdi::DecodedIcon;
using gdi::DecodedImage;

// Image files larger than this are refused before they are read.
constexpr long kMaxImageFileBytes = 256L * 1024 * 1024;

std::shared_ptr<gdi::Bitmap> ToBitmap(const DecodedImage& image) {
  gdi::DibLayout layout = gdi::Layout32(image.width, image.height, true);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = image.width;
  header.biHeight = -image.height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  auto bitmap = gdi::Bitmap::CreateDibSection(layout, header);
  if (!bitmap) return nullptr;
  gdi::PixelView pixels = bitmap->Pixels();
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(pixels.Row(y), image.pixels.data() + static_cast<size_t>(y) * image.width,
                image.width * 4);
  }
  bitmap->MarkDirty();
  bitmap->SetHasAlpha(image.hasAlpha);
  return bitmap;
}

}  // namespace

ImageFormat DetectImageFormat(const void* data, size_t size) {
  const uint8_t* b = static_cast<const uint8_t*>(data);
  if (!b) return ImageFormat::Unknown;
  if (size >= 2 && b[0] == 'B' && b[1] == 'M') return ImageFormat::Bmp;
  if (size >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) return ImageFormat::Png;
  if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFormat::Jpeg;
  if (size >= 6 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0)) {
    return ImageFormat::Gif;
  }
  if (size >= 4 && b[0] == 0 && b[1] == 0 && (b[2] == 1 || b[2] == 2) && b[3] == 0) {
    return ImageFormat::Ico;
  }
  return ImageFormat::Unknown;
}

HBITMAP DecodeImage(const void* data, size_t size, std::string* error) {
  std::string reason;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  DecodedImage image;
  bool ok = false;
  switch (DetectImageFormat(data, size)) {
    case ImageFormat::Bmp:
      ok = gdi::DecodeBmp(bytes, size, &image, &reason);
      break;
    case ImageFormat::Png:
      ok = gdi::DecodePng(bytes, size, &image, &reason);
      break;
    case ImageFormat::Jpeg:
      ok = gdi::DecodeJpeg(bytes, size, &image, &reason);
      break;
    case ImageFormat::Gif:
      ok = gdi::DecodeGif(bytes, size, &image, &reason);
      break;
    case ImageFormat::Ico: {
      DecodedIcon icon;
      ok = gdi::DecodeIco(bytes, size, 0, &icon, &reason);
      image = std::move(icon.image);
      break;
    }
    case ImageFormat::Unknown:
      reason = "not an image file of a known format";
      break;
  }
  std::shared_ptr<gdi::Bitmap> bitmap = ok ? ToBitmap(image) : nullptr;
  if (ok && !bitmap) reason = "the image is too large";
  if (!bitmap) {
    if (error) *error = reason;
    return nullptr;
  }
  return gdi::Register<HBITMAP>(bitmap);
}

HBITMAP LoadImageFile(const char* path, std::string* error) {
  std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) {
    if (error) *error = "the file cannot be opened";
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  bool tooLarge = false;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (static_cast<long>(bytes.size() + n) > kMaxImageFileBytes) {
      tooLarge = true;
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (tooLarge || failed) {
    if (error) *error = tooLarge ? "the file is too large" : "the file cannot be read";
    return nullptr;
  }
  return DecodeImage(bytes.data(), bytes.size(), error);
}

namespace {

// The icon's pixels and mask taken nearest-neighbour to size by size (the
// hot spot scaled with them).
void StretchIcon(DecodedIcon& icon, int size) {
  const int width = icon.image.width;
  const int height = icon.image.height;
  if (size <= 0 || width <= 0 || height <= 0 || (width == size && height == size)) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  std::vector<uint8_t> mask(pixels.size());
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const size_t from = static_cast<size_t>(y * height / size) * width + x * width / size;
      pixels[static_cast<size_t>(y) * size + x] = icon.image.pixels[from];
      mask[static_cast<size_t>(y) * size + x] = icon.mask[from];
    }
  icon.hotspotX = icon.hotspotX * size / width;
  icon.hotspotY = icon.hotspotY * size / height;
  icon.image.width = size;
  icon.image.height = size;
  icon.image.pixels = std::move(pixels);
  icon.mask = std::move(mask);
}

}  // namespace

HICON DecodeIcon(const void* data, size_t size, int desiredSize, std::string* error, int stretchTo) {
  std::string reason;
  DecodedIcon decoded;
  if (DetectImageFormat(data, size) != ImageFormat::Ico ||
      !gdi::DecodeIco(static_cast<const uint8_t*>(data), size, desiredSize, &decoded, &reason)) {
    if (error) *error = reason.empty() ? "not an icon or cursor file" : reason;
    return nullptr;
  }
  StretchIcon(decoded, stretchTo);
  const DecodedImage& image = decoded.image;
  auto color = gdi::Bitmap::Create(image.width, image.height, 32);
  auto mask = gdi::Bitmap::Create(image.width, image.height, 1);
  if (!color || !mask) {
    if (error) *error = "the icon is too large";
    return nullptr;
  }
  gdi::PixelView c = color->Pixels(), m = mask->Pixels();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      size_t i = static_cast<size_t>(y) * image.width + x;
      c.Row(y)[x] = image.pixels[i];
      m.Row(y)[x] = decoded.mask[i] ? gdi::kRgbMask : 0;
    }
  }
  color->MarkDirty();
  mask->MarkDirty();
  color->SetHasAlpha(image.hasAlpha);
  // An icon's hot spot is its centre; a cursor's is the one its file gives,
  // its top-left pixel included.
  const bool isIcon = !decoded.cursor;
  return gdi::Register<HICON>(std::make_shared<gdi::Icon>(
      color, mask, isIcon, isIcon ? image.width / 2 : decoded.hotspotX,
      isIcon ? image.height / 2 : decoded.hotspotY));
}

}  // namespace korvane
