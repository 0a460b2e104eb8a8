#include "platform/gdi/avi_clip.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace korvane {
namespace {

constexpr int kMostSide = 4096;
constexpr long long kMostFramePixels = 4ll << 20;
constexpr size_t kMostFrames = 4096;
constexpr long long kMostPixels = 64ll << 20;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
// Lists nest no deeper than this.
constexpr int kMostDepth = 8;

uint32_t U32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}
uint16_t U16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
bool Is(const uint8_t* at, const char* code) { return std::memcmp(at, code, 4) == 0; }

class ClipReader {
 public:
  ClipReader(const uint8_t* data, size_t size, AviClip* clip) : data_(data), size_(size), clip_(clip) {}

  bool Read(std::string& error) {
    if (size_ < 12 || !Is(data_, "RIFF") || !Is(data_ + 8, "AVI ")) return Fail(error, "not an AVI file");
    const size_t end = std::min<size_t>(size_, 8 + static_cast<size_t>(U32(data_ + 4)));
    if (!Walk(12, end, 0, error)) return false;
    if (!haveFormat_) return Fail(error, "no video stream");
    if (clip_->frames.empty()) return Fail(error, "no frames");
    return true;
  }

 private:
  bool Fail(std::string& error, const char* reason) {
    error = reason;
    return false;
  }

  // The chunks from `at` to `end`.
  bool Walk(size_t at, size_t end, int depth, std::string& error) {
    if (depth > kMostDepth) return Fail(error, "lists nest too deep");
    while (at + 8 <= end) {
      const uint8_t* head = data_ + at;
      const size_t length = U32(head + 4);
      if (length > end - at - 8) return Fail(error, "a chunk runs past its list");
      const size_t body = at + 8;
      if (Is(head, "LIST") || Is(head, "RIFF")) {
        if (length < 4) return Fail(error, "a list without a type");
        const uint8_t* type = data_ + body;
        if (Is(type, "strl")) ++streams_;
        if (!Walk(body + 4, body + length, depth + 1, error)) return false;
      } else if (!Chunk(head, data_ + body, length, error)) {
        return false;
      }
      at = body + length + (length & 1);
    }
    return true;
  }

  bool Chunk(const uint8_t* head, const uint8_t* body, size_t length, std::string& error) {
    if (Is(head, "avih")) {
      if (length < 4) return Fail(error, "the main header is cut short");
      clip_->frameMicroseconds = U32(body);
      return true;
    }
    if (Is(head, "strh")) {
      // The first video stream is the clip; its frames carry its number.
      if (length >= 4 && Is(body, "vids") && videoStream_ < 0 && streams_ > 0) videoStream_ = streams_ - 1;
      return true;
    }
    if (Is(head, "strf")) return streams_ - 1 == videoStream_ && !haveFormat_ ? Format(body, length, error) : true;
    if (videoStream_ >= 0 && videoStream_ < 100 && head[0] == '0' + videoStream_ / 10 &&
        head[1] == '0' + videoStream_ % 10 &&
        (std::memcmp(head + 2, "db", 2) == 0 || std::memcmp(head + 2, "dc", 2) == 0))
      return Frame(body, length, error);
    return true;
  }

  bool Format(const uint8_t* body, size_t length, std::string& error) {
    if (length < 40) return Fail(error, "the video format is cut short");
    const uint32_t headerSize = U32(body);
    const int32_t width = static_cast<int32_t>(U32(body + 4));
    const int32_t height = static_cast<int32_t>(U32(body + 8));
    bitCount_ = U16(body + 14);
    compression_ = U32(body + 16);
    uint32_t colours = U32(body + 32);
    if (headerSize < 40 || headerSize > length) return Fail(error, "the video format is cut short");
    if (width <= 0 || height == 0 || height == INT32_MIN || width > kMostSide || std::abs(height) > kMostSide)
      return Fail(error, "the frame size is out of range");
    if (static_cast<long long>(width) * std::abs(height) > kMostFramePixels) return Fail(error, "the frames are too large");
    if (!(compression_ == kBiRgb && (bitCount_ == 8 || bitCount_ == 24 || bitCount_ == 32)) &&
        !(compression_ == kBiRle8 && bitCount_ == 8))
      return Fail(error, "the frames are in a form that is not read");
    if (bitCount_ == 8) {
      if (colours == 0 || colours > 256) colours = 256;
      const size_t table = static_cast<size_t>(colours) * 4;
      if (table > length - headerSize) return Fail(error, "the palette is cut short");
      for (uint32_t i = 0; i < colours; ++i) {
        const uint8_t* entry = body + headerSize + 4 * i;
        palette_[i] = static_cast<uint32_t>(entry[2]) << 16 | static_cast<uint32_t>(entry[1]) << 8 | entry[0];
      }
    }
    clip_->width = width;
    clip_->height = std::abs(height);
    bottomUp_ = height > 0;
    haveFormat_ = true;
    return true;
  }

  bool Frame(const uint8_t* body, size_t length, std::string& error) {
    if (!haveFormat_) return Fail(error, "a frame comes before the video format");
    if (clip_->frames.size() >= kMostFrames) return Fail(error, "too many frames");
    const long long framePixels = static_cast<long long>(clip_->width) * clip_->height;
    if (static_cast<long long>(clip_->frames.size() + 1) * framePixels > kMostPixels)
      return Fail(error, "the clip is too large");
    std::vector<uint32_t> pixels =
        clip_->frames.empty() ? std::vector<uint32_t>(static_cast<size_t>(framePixels), palette_[0])
                              : clip_->frames.back();
    if (length > 0) {
      const bool decoded = compression_ == kBiRle8 ? Rle8(body, length, pixels) : Plain(body, length, pixels);
      if (!decoded) return Fail(error, "a frame is damaged");
    }
    clip_->frames.push_back(std::move(pixels));
    return true;
  }

  size_t Row(int y) const { return static_cast<size_t>(bottomUp_ ? clip_->height - 1 - y : y) * clip_->width; }

  bool Plain(const uint8_t* body, size_t length, std::vector<uint32_t>& pixels) const {
    const size_t bytesPerPixel = bitCount_ / 8;
    const size_t stride = (static_cast<size_t>(clip_->width) * bytesPerPixel + 3) & ~size_t{3};
    if (stride * clip_->height > length) return false;
    for (int y = 0; y < clip_->height; ++y) {
      const uint8_t* source = body + stride * y;
      uint32_t* target = pixels.data() + Row(y);
      for (int x = 0; x < clip_->width; ++x) {
        const uint8_t* pixel = source + bytesPerPixel * x;
        target[x] = bitCount_ == 8 ? palette_[pixel[0]]
                                   : static_cast<uint32_t>(pixel[2]) << 16 | static_cast<uint32_t>(pixel[1]) << 8 |
                                         pixel[0];
      }
    }
    return true;
  }

  // Run-length 8 bits: (count, index) runs; 0 0 ends a line, 0 1 the frame,
  // 0 2 dx dy moves, 0 n (n >= 3) takes n indices as they stand (padded to a
  // word). Pixels outside the frame are refused.
  bool Rle8(const uint8_t* body, size_t length, std::vector<uint32_t>& pixels) const {
    int x = 0, y = 0;
    size_t at = 0;
    const auto put = [&](uint8_t index) {
      if (x >= clip_->width || y >= clip_->height) return false;
      pixels[Row(y) + static_cast<size_t>(x)] = palette_[index];
      ++x;
      return true;
    };
    while (at + 2 <= length) {
      const uint8_t count = body[at], value = body[at + 1];
      at += 2;
      if (count > 0) {
        for (int i = 0; i < count; ++i)
          if (!put(value)) return false;
        continue;
      }
      if (value == 0) {
        x = 0;
        ++y;
      } else if (value == 1) {
        return true;
      } else if (value == 2) {
        if (at + 2 > length) return false;
        x += body[at];
        y += body[at + 1];
        at += 2;
      } else {
        if (at + value > length) return false;
        for (int i = 0; i < value; ++i)
          if (!put(body[at + static_cast<size_t>(i)])) return false;
        at += value + (value & 1);
      }
    }
    return true;
  }

  const uint8_t* data_;
  size_t size_;
  AviClip* clip_;
  int streams_ = 0;
  int videoStream_ = -1;
  bool haveFormat_ = false;
  bool bottomUp_ = true;
  uint16_t bitCount_ = 0;
  uint32_t compression_ = 0;
  uint32_t palette_[256] = {};
};

}  // namespace

bool DecodeAviClip(const void* data, size_t size, AviClip* clip, std::string* error) {
  AviClip result;
  std::string reason;
  ClipReader reader(static_cast<const uint8_t*>(data), size, &result);
  if (data == nullptr || !reader.Read(reason)) {
    if (error != nullptr) *error = reason.empty() ? "not an AVI file" : reason;
    return false;
  }
  *clip = std::move(result);
  return true;
}

}  // namespace korvane
