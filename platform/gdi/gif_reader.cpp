// GIF files through giflib: the first frame on the logical screen, with its
// transparent colour. The records are read one by one so that every size is
// checked before anything is allocated for it.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/image_decoders.h"

namespace korvane::gdi {

namespace {

// Decodes a GIF held in memory into 32-bit pixels the size of the logical screen. DecodeGif hands
// giflib a Source, and ReadBytes advances its position on each request. Records are walked until
// the first image: extensions before it may supply a transparent index, and the frame is then read
// into an index raster and painted through its colour table. Failures after opening go through
// RefuseGif, which closes the decoder, and the output image is written only once the whole raster
// has been read.
struct Source {
  const uint8_t* data;
  size_t size;
  size_t position;
};

// Near the end of the data it returns fewer bytes than asked, which giflib takes as a read error.
// A negative length counts as 0.
int ReadBytes(GifFileType* gif, GifByteType* buffer, int length) {
  Source* source = static_cast<Source*>(gif->UserData);
  size_t n = std::min(static_cast<size_t>(std::max(length, 0)), source->size - source->position);
  std::memcpy(buffer, source->data + source->position, n);
  source->position += n;
  return static_cast<int>(n);
}

// Always returns false so callers can return it directly. A reason built by Reason is complete
// before the decoder it reads from is closed.
bool RefuseGif(GifFileType* gif, std::string* error, const std::string& reason) {
  int code;
  if (gif) DGifCloseFile(gif, &code);
  *error = reason;
  return false;
}

std::string Reason(GifFileType* gif) {
  const char* text = GifErrorString(gif->Error);
  return std::string("the GIF data is damaged: ") + (text ? text : "unknown error");
}

}  // namespace

bool DecodeGif(const uint8_t* data, size_t size, DecodedImage* image, std::string* error) {
  Source source{data, size, 0};
  int code = 0;
  GifFileType* gif = DGifOpen(&source, ReadBytes, &code);
  if (!gif) {
    const char* text = GifErrorString(code);
    *error = std::string("not a readable GIF file: ") + (text ? text : "unknown error");
    return false;
  }
  // Raster indexes are never negative, so -1 matches no pixel.
  int transparent = -1;
  while (true) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return RefuseGif(gif, error, Reason(gif));
    if (type == TERMINATE_RECORD_TYPE) return RefuseGif(gif, error, "the GIF file holds no image");
    if (type == EXTENSION_RECORD_TYPE) {
      int extensionCode;
      GifByteType* extension;
      if (DGifGetExtension(gif, &extensionCode, &extension) == GIF_ERROR) {
        return RefuseGif(gif, error, Reason(gif));
      }
      // Byte 0 is the block's length and the data starts at byte 1, so a length of at least 4
      // makes extension[4] readable.
      if (extensionCode == GRAPHICS_EXT_FUNC_CODE && extension && extension[0] >= 4 &&
          (extension[1] & 1)) {
        transparent = extension[4];
      }
      // The remaining sub-blocks must be consumed, or the next record type would be read from the
      // middle of this extension.
      while (extension) {
        if (DGifGetExtensionNext(gif, &extension) == GIF_ERROR) return RefuseGif(gif, error, Reason(gif));
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return RefuseGif(gif, error, Reason(gif));
    const GifImageDesc& desc = gif->Image;
    int screenWidth = gif->SWidth > 0 ? gif->SWidth : desc.Width;
    int screenHeight = gif->SHeight > 0 ? gif->SHeight : desc.Height;
    if (!ImageSizeAllowed(screenWidth, screenHeight) || !ImageSizeAllowed(desc.Width, desc.Height)) {
      return RefuseGif(gif, error, "the GIF image's size is not allowed");
    }
    const ColorMapObject* colors = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!colors) return RefuseGif(gif, error, "the GIF image has no colour table");
    std::vector<GifPixelType> raster(static_cast<size_t>(desc.Width) * desc.Height);
    // Interlaced images arrive in four passes of rows.
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      // For 10 rows the passes fill 0 and 8, then 4, then 2 and 6, then the odd rows.
      int start = desc.Interlace ? kStart[pass] : 0, step = desc.Interlace ? kStep[pass] : 1;
      for (int y = start; y < desc.Height; y += step) {
        if (DGifGetLine(gif, raster.data() + static_cast<size_t>(y) * desc.Width, desc.Width) ==
            GIF_ERROR) {
          return RefuseGif(gif, error, Reason(gif));
        }
      }
    }
    image->width = screenWidth;
    image->height = screenHeight;
    image->pixels.assign(static_cast<size_t>(screenWidth) * screenHeight, 0);
    image->hasAlpha = true;  // the screen outside the frame is transparent
    bool covers = desc.Left == 0 && desc.Top == 0 && desc.Width >= screenWidth &&
                  desc.Height >= screenHeight;
    for (int y = 0; y < desc.Height; ++y) {
      int sy = desc.Top + y;
      if (sy < 0 || sy >= screenHeight) continue;
      for (int x = 0; x < desc.Width; ++x) {
        int sx = desc.Left + x;
        if (sx < 0 || sx >= screenWidth) continue;
        int index = raster[static_cast<size_t>(y) * desc.Width + x];
        // Skipped pixels keep the 0 assigned above, which is fully transparent.
        if (index == transparent) continue;
        // An index beyond the colour table becomes opaque black instead of reading past it.
        GifColorType c = index < colors->ColorCount ? colors->Colors[index] : GifColorType{0, 0, 0};
        image->pixels[static_cast<size_t>(sy) * screenWidth + sx] =
            0xFF000000u | (c.Red << 16) | (c.Green << 8) | c.Blue;
      }
    }
    // Alpha is dropped only if the frame covers the screen and no transparent index was declared,
    // even if no pixel uses that index.
    if (covers && transparent < 0) image->hasAlpha = false;
    DGifCloseFile(gif, &code);
    return true;
  }
}

}  // namespace korvane::gdi
