// Image files into bitmaps and icons: BMP and ICO by readers of our own, PNG,
// JPEG and GIF (its first frame) through libpng, libjpeg and giflib. The
// readers take files from outside: every size and offset is checked against
// the bytes present, and damaged input is refused with a reason.
#pragma once

#include <cstddef>
#include <string>

#include "platform/gdi/gdi_types.h"

namespace korvane {

enum class ImageFormat { Unknown, Bmp, Png, Jpeg, Gif, Ico };

// The format by the file's first bytes.
ImageFormat DetectImageFormat(const void* data, size_t size);

// Decodes an image file held in memory into a new 32-bit top-down DIB
// section. An image with transparency keeps it as premultiplied alpha in the
// top byte of each pixel (drawn through icons and image lists; block
// transfers ignore it); an icon file gives its largest image. Null, with the
// reason in *error, for bytes that are not a sound image or an image of more
// than 32 megapixels.
HBITMAP DecodeImage(const void* data, size_t size, std::string* error);
HBITMAP LoadImageFile(const char* path, std::string* error);

// An icon or cursor file (ICO or CUR) as an icon: the image whose size is
// nearest to `size` (0: the largest), stretched to `stretchTo` pixels square
// when that is not 0 and the image has another size. Null, with the reason
// in *error, for a damaged file.
HICON DecodeIcon(const void* data, size_t size, int desiredSize, std::string* error, int stretchTo = 0);

}  // namespace korvane
