#include "platform/gdi/metafile_bits.h"

#include <cstdint>
#include <cstring>

#include "platform/kernel/codepage.h"

namespace korvane::gdi {

namespace {

constexpr uint32_t kHeaderType = 1;
constexpr uint32_t kEofType = 14;
constexpr uint32_t kStretchDibitsType = 81;
constexpr uint32_t kHeaderSize = 108;
constexpr uint32_t kEofSize = 20;
constexpr uint32_t kImageRecordFixedSize = 80;
constexpr uint32_t kBitmapHeaderSize = 40;
constexpr uint32_t kVersion = 0x10000;
constexpr uint32_t kSrcCopy = 0x00CC0020u;

uint32_t PaddedTo4(uint32_t size) { return (size + 3) & ~3u; }

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>* bytes) : m_bytes(bytes) {}
  void U16(uint32_t value) {
    m_bytes->push_back(static_cast<uint8_t>(value));
    m_bytes->push_back(static_cast<uint8_t>(value >> 8));
  }
  void U32(uint32_t value) {
    U16(value & 0xFFFF);
    U16(value >> 16);
  }
  void I32(LONG value) { U32(static_cast<uint32_t>(value)); }
  void Rect(const RECT& r) {
    I32(r.left);
    I32(r.top);
    I32(r.right);
    I32(r.bottom);
  }
  void Size(const SIZE& s) {
    I32(s.cx);
    I32(s.cy);
  }

 private:
  std::vector<uint8_t>* m_bytes;
};

// Reads little-endian numbers at offsets of one record.
class RecordReader {
 public:
  RecordReader(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}
  uint32_t Size() const { return m_size; }
  uint32_t U16(uint32_t at) const { return m_data[at] | (m_data[at + 1] << 8); }
  uint32_t U32(uint32_t at) const { return U16(at) | (U16(at + 2) << 16); }
  LONG I32(uint32_t at) const { return static_cast<LONG>(U32(at)); }
  RECT Rect(uint32_t at) const { return {I32(at), I32(at + 4), I32(at + 8), I32(at + 12)}; }
  SIZE Size(uint32_t at) const { return {I32(at), I32(at + 4)}; }
  const uint8_t* Bytes(uint32_t at) const { return m_data + at; }

 private:
  const uint8_t* m_data;
  uint32_t m_size;
};

std::u16string DescriptionUnits(const std::string& description) {
  return korvane::Utf8ToUtf16(description);
}

void WriteHeader(const MetafileContent& content, uint32_t totalBytes, uint32_t records,
                 const std::u16string& description, std::vector<uint8_t>* bytes) {
  const ENHMETAHEADER& h = content.header;
  const uint32_t descriptionBytes = PaddedTo4(static_cast<uint32_t>(description.size() * 2));
  ByteWriter out(bytes);
  out.U32(kHeaderType);
  out.U32(kHeaderSize + descriptionBytes);
  out.Rect(h.rclBounds);
  out.Rect(h.rclFrame);
  out.U32(ENHMETA_SIGNATURE);
  out.U32(kVersion);
  out.U32(totalBytes);
  out.U32(records);
  out.U16(1);
  out.U16(0);
  out.U32(static_cast<uint32_t>(description.size()));
  out.U32(description.empty() ? 0 : kHeaderSize);
  out.U32(0);
  out.Size(h.szlDevice);
  out.Size(h.szlMillimeters);
  out.U32(0);
  out.U32(0);
  out.U32(0);
  out.Size(h.szlMicrometers);
  for (char16_t unit : description) out.U16(unit);
  bytes->resize(bytes->size() + descriptionBytes - description.size() * 2, 0);
}

void WriteImage(const MetafileImage& image, std::vector<uint8_t>* bytes) {
  const uint32_t bitsSize = static_cast<uint32_t>(image.width) * image.height * 4;
  const RECT& d = image.destination;
  ByteWriter out(bytes);
  out.U32(kStretchDibitsType);
  out.U32(kImageRecordFixedSize + kBitmapHeaderSize + bitsSize);
  out.Rect({d.left, d.top, d.right - 1, d.bottom - 1});
  out.I32(d.left);
  out.I32(d.top);
  out.I32(0);
  out.I32(0);
  out.I32(image.width);
  out.I32(image.height);
  out.U32(kImageRecordFixedSize);
  out.U32(kBitmapHeaderSize);
  out.U32(kImageRecordFixedSize + kBitmapHeaderSize);
  out.U32(bitsSize);
  out.U32(DIB_RGB_COLORS);
  out.U32(kSrcCopy);
  out.I32(d.right - d.left);
  out.I32(d.bottom - d.top);
  // BITMAPINFOHEADER: bottom-up rows.
  out.U32(kBitmapHeaderSize);
  out.I32(image.width);
  out.I32(image.height);
  out.U16(1);
  out.U16(32);
  out.U32(BI_RGB);
  out.U32(bitsSize);
  out.U32(0);
  out.U32(0);
  out.U32(0);
  out.U32(0);
  for (int y = image.height - 1; y >= 0; --y) {
    const uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = row[x];
      bytes->push_back(static_cast<uint8_t>(p));
      bytes->push_back(static_cast<uint8_t>(p >> 8));
      bytes->push_back(static_cast<uint8_t>(p >> 16));
      bytes->push_back(static_cast<uint8_t>(p >> 24));
    }
  }
}

void WriteEof(std::vector<uint8_t>* bytes) {
  ByteWriter out(bytes);
  out.U32(kEofType);
  out.U32(kEofSize);
  out.U32(0);
  out.U32(16);
  out.U32(kEofSize);
}

bool RefuseMetafileBits(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

// Whether the rectangle's width and height are 32-bit numbers, which every
// reader of the header computes them as.
bool HasIntExtents(const RECTL& rect) {
  const int64_t width = int64_t{rect.right} - rect.left, height = int64_t{rect.bottom} - rect.top;
  return width >= INT32_MIN && width <= INT32_MAX && height >= INT32_MIN && height <= INT32_MAX;
}

bool ReadHeader(const RecordReader& r, uint32_t totalSize, MetafileContent* content,
                uint32_t* records, std::string* error) {
  if (r.Size() < kHeaderSize) return RefuseMetafileBits(error, "the metafile header is cut short");
  if (r.U32(40) != ENHMETA_SIGNATURE) return RefuseMetafileBits(error, "the metafile signature is missing");
  if (r.U32(48) != totalSize) return RefuseMetafileBits(error, "the metafile's size does not match its bytes");
  ENHMETAHEADER& h = content->header;
  h.iType = EMR_HEADER;
  h.nSize = sizeof(ENHMETAHEADER);
  h.rclBounds = r.Rect(8);
  h.rclFrame = r.Rect(24);
  if (!HasIntExtents(h.rclBounds) || !HasIntExtents(h.rclFrame))
    return RefuseMetafileBits(error, "the metafile's bounds or frame are out of range");
  h.dSignature = ENHMETA_SIGNATURE;
  h.nVersion = r.U32(44);
  h.nHandles = 1;
  h.szlDevice = r.Size(72);
  h.szlMillimeters = r.Size(80);
  h.szlMicrometers = r.Size(100);
  if (h.szlDevice.cx <= 0 || h.szlDevice.cy <= 0 || h.szlMillimeters.cx <= 0 ||
      h.szlMillimeters.cy <= 0)
    return RefuseMetafileBits(error, "the metafile's device size is not positive");
  *records = r.U32(52);
  const uint32_t units = r.U32(60), offset = r.U32(64);
  if (units == 0) return true;
  if (offset < kHeaderSize || offset > r.Size() || units > (r.Size() - offset) / 2)
    return RefuseMetafileBits(error, "the metafile description lies outside its header");
  std::u16string description(units, u'\0');
  for (uint32_t i = 0; i < units; ++i)
    description[i] = static_cast<char16_t>(r.U16(offset + 2 * i));
  content->description = korvane::Utf16ToUtf8(description);
  return true;
}

bool ReadImage(const RecordReader& r, MetafileImage* image, std::string* error) {
  if (r.Size() < kImageRecordFixedSize) return RefuseMetafileBits(error, "a picture record is cut short");
  const uint32_t infoOffset = r.U32(48), infoSize = r.U32(52);
  const uint32_t bitsOffset = r.U32(56), bitsSize = r.U32(60);
  if (infoSize < kBitmapHeaderSize || infoOffset < kImageRecordFixedSize || infoOffset > r.Size() ||
      infoSize > r.Size() - infoOffset)
    return RefuseMetafileBits(error, "a picture's bitmap header lies outside its record");
  const uint32_t info = infoOffset;
  const LONG width = r.I32(info + 4), height = r.I32(info + 8);
  if (r.U32(info) != kBitmapHeaderSize || r.U16(info + 12) != 1 || r.U16(info + 14) != 32 ||
      r.U32(info + 16) != BI_RGB)
    return RefuseMetafileBits(error, "a picture is not a 32-bit uncompressed bitmap");
  const long long rows = height < 0 ? -static_cast<long long>(height) : height;
  if (width <= 0 || rows == 0 || width * rows > kMaxMetafileRasterPixels)
    return RefuseMetafileBits(error, "a picture's size is not acceptable");
  if (r.I32(32) != 0 || r.I32(36) != 0 || r.I32(40) != width || r.I32(44) != rows)
    return RefuseMetafileBits(error, "a picture record shows part of its bitmap");
  const uint64_t needed = static_cast<uint64_t>(width) * rows * 4;
  if (bitsSize < needed || bitsOffset > r.Size() || needed > r.Size() - bitsOffset)
    return RefuseMetafileBits(error, "a picture's pixels lie outside its record");
  const LONG x = r.I32(24), y = r.I32(28), cx = r.I32(72), cy = r.I32(76);
  if (cx <= 0 || cy <= 0 || static_cast<long long>(x) + cx > INT32_MAX ||
      static_cast<long long>(y) + cy > INT32_MAX)
    return RefuseMetafileBits(error, "a picture's destination is not acceptable");
  image->destination = {x, y, x + cx, y + cy};
  image->width = width;
  image->height = static_cast<int>(rows);
  image->pixels.resize(static_cast<size_t>(width) * rows);
  const uint8_t* bits = r.Bytes(bitsOffset);
  for (long long row = 0; row < rows; ++row) {
    const long long target = height > 0 ? rows - 1 - row : row;
    uint32_t* out = image->pixels.data() + target * width;
    for (LONG col = 0; col < width; ++col, bits += 4)
      out[col] =
          bits[0] | (bits[1] << 8) | (bits[2] << 16) | (static_cast<uint32_t>(bits[3]) << 24);
  }
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeMetafileBits(const MetafileContent& content) {
  const std::u16string description = DescriptionUnits(content.description);
  uint32_t total =
      kHeaderSize + PaddedTo4(static_cast<uint32_t>(description.size() * 2)) + kEofSize;
  for (const MetafileImage& image : content.images)
    total += kImageRecordFixedSize + kBitmapHeaderSize +
             static_cast<uint32_t>(image.width) * image.height * 4;
  std::vector<uint8_t> bytes;
  bytes.reserve(total);
  WriteHeader(content, total, static_cast<uint32_t>(content.images.size() + 2), description,
              &bytes);
  for (const MetafileImage& image : content.images) WriteImage(image, &bytes);
  WriteEof(&bytes);
  return bytes;
}

bool DecodeMetafileBits(const uint8_t* data, size_t size, MetafileContent* content,
                        std::string* error) {
  *content = MetafileContent{};
  if (data == nullptr || size < kHeaderSize + kEofSize || size > UINT32_MAX)
    return RefuseMetafileBits(error, "not a metafile: too short or too long");
  const uint32_t total = static_cast<uint32_t>(size);
  uint32_t at = 0, count = 0, announced = 0;
  bool ended = false;
  while (at < total) {
    if (ended) return RefuseMetafileBits(error, "records follow the end of the metafile");
    if (total - at < 8) return RefuseMetafileBits(error, "a metafile record is cut short");
    const RecordReader head(data + at, 8);
    const uint32_t type = head.U32(0), length = head.U32(4);
    if (length < 8 || length % 4 != 0 || length > total - at)
      return RefuseMetafileBits(error, "a metafile record has a bad size");
    const RecordReader record(data + at, length);
    if (count == 0 && type != kHeaderType) return RefuseMetafileBits(error, "the metafile header is missing");
    switch (type) {
      case kHeaderType:
        if (count != 0) return RefuseMetafileBits(error, "the metafile has a second header");
        if (!ReadHeader(record, total, content, &announced, error)) return false;
        break;
      case kStretchDibitsType: {
        MetafileImage image;
        if (!ReadImage(record, &image, error)) return false;
        content->images.push_back(std::move(image));
        break;
      }
      case kEofType:
        ended = true;
        break;
      default:
        return RefuseMetafileBits(error, "the metafile holds a record of type " + std::to_string(type) +
                               ", which is not read");
    }
    at += length;
    ++count;
  }
  if (!ended) return RefuseMetafileBits(error, "the metafile has no end record");
  if (announced != count) return RefuseMetafileBits(error, "the metafile's record count does not match");
  return true;
}

}  // namespace korvane::gdi
