/*
 * Converts between clipboard format bytes and the UTF-8 text and PNG bytes that selections carry.
 * Inward, ContentsFromSelection treats text and picture separately, so one can fail and the other
 * still arrive. Outward, SelectionText and SelectionPng look for the format they prefer, then for
 * a second one, and return nothing when neither is held or the conversion fails. The functions
 * share no state, and their results are copies.
 */
#include "platform/user/display/selection_formats.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/image_decoders.h"
#include "platform/kernel/codepage.h"
#include "platform/user/clipboard.h"

namespace korvane::user {
namespace {

// The pointer leads into `contents` and holds only while that is unchanged; the first of duplicate
// formats wins.
const std::vector<BYTE>* HeldFormat(const ClipboardContents& contents, UINT format) {
  for (const auto& [held, bytes] : contents.formats) {
    if (held == format) return &bytes;
  }
  return nullptr;
}

// A packed DIB of the pixels (premultiplied 0xAARRGGBB, top row first): a
// 32-bit bottom-up header and its rows.
std::vector<BYTE> PackedDibOfPixels(const gdi::DecodedImage& image) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = image.width;
  header.biHeight = image.height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  // Rows of 32-bit pixels are whole DWORDs already, so they need no padding: a width of 3 gives 12
  // bytes.
  size_t row = static_cast<size_t>(image.width) * 4;
  header.biSizeImage = static_cast<DWORD>(row * static_cast<size_t>(image.height));
  std::vector<BYTE> out(sizeof header + header.biSizeImage);
  std::memcpy(out.data(), &header, sizeof header);
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* source = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
    // Turns the rows over: with a height of 3, source row 0 lands in slot 2, the last one.
    std::memcpy(out.data() + sizeof header + static_cast<size_t>(image.height - 1 - y) * row, source, row);
  }
  return out;
}

// Cairo hands the PNG over in several calls, so each one appends to the vector behind `closure`.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

ClipboardContents ContentsFromSelection(const std::optional<std::string>& utf8,
                                        const std::optional<std::vector<uint8_t>>& png) {
  ClipboardContents contents;
  // Text over the limit is dropped whole, not cut short.
  if (utf8 && utf8->size() <= kMostSelectionBytes) {
    std::u16string text = Utf8ToUtf16(*utf8);
    // One unit more than the text leaves a terminating zero: "Hi" takes 6 bytes, 48 00 69 00 00
    // 00.
    std::vector<BYTE> bytes((text.size() + 1) * 2, 0);
    for (size_t i = 0; i < text.size(); ++i) {
      bytes[i * 2] = static_cast<BYTE>(text[i] & 0xFF);
      bytes[i * 2 + 1] = static_cast<BYTE>(text[i] >> 8);
    }
    contents.formats.emplace_back(CF_UNICODETEXT, std::move(bytes));
  }
  if (png && png->size() <= kMostSelectionBytes) {
    gdi::DecodedImage image;
    std::string error;
    if (gdi::DecodePng(png->data(), png->size(), &image, &error) && image.width > 0 && image.height > 0) {
      contents.formats.emplace_back(CF_DIB, PackedDibOfPixels(image));
    }
  }
  return contents;
}

std::optional<std::string> SelectionText(const ClipboardContents& contents) {
  if (const std::vector<BYTE>* wide = HeldFormat(contents, CF_UNICODETEXT)) {
    std::u16string text;
    // Testing i + 1 leaves out an odd last byte. The loop ends at the first zero unit, as the held
    // block may be longer than its text.
    for (size_t i = 0; i + 1 < wide->size(); i += 2) {
      char16_t unit = static_cast<char16_t>((*wide)[i] | (*wide)[i + 1] << 8);
      if (unit == 0) break;
      text.push_back(unit);
    }
    return Utf16ToUtf8(text);
  }
  if (const std::vector<BYTE>* narrow = HeldFormat(contents, CF_TEXT)) {
    auto end = std::find(narrow->begin(), narrow->end(), BYTE{0});
    return std::string(narrow->begin(), end);
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> SelectionPng(const ClipboardContents& contents) {
  const std::vector<BYTE>* dib = HeldFormat(contents, CF_DIB);
  if (!dib) dib = HeldFormat(contents, CF_BITMAP);
  if (!dib) return std::nullopt;
  gdi::DecodedIcon decoded;
  std::string error;
  if (!gdi::DecodePackedDib(dib->data(), dib->size(), false, &decoded, &error)) return std::nullopt;
  const gdi::DecodedImage& image = decoded.image;
  // RGB24 ignores the top byte of each pixel, so a picture without alpha comes out opaque whatever
  // that byte holds.
  cairo_format_t format = image.hasAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
  cairo_surface_t* surface = cairo_image_surface_create(format, image.width, image.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  cairo_surface_flush(surface);
  // Cairo picks the stride, which may be more than width * 4, so the rows are copied one by one.
  int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(data + static_cast<size_t>(y) * static_cast<size_t>(stride),
                image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width),
                static_cast<size_t>(image.width) * 4);
  }
  // Cairo must be told that its pixels were written directly, before it reads them for the PNG.
  cairo_surface_mark_dirty(surface);
  std::vector<uint8_t> png;
  cairo_status_t status = cairo_surface_write_to_png_stream(surface, AppendBytes, &png);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return png;
}

}  // namespace korvane::user
