// Builds old-style metafiles byte by byte for tests: records of 16-bit
// parameters, the 18-byte header with the right size, and optionally the
// 22-byte placeable header in front.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace korvane::gdi::test {

class OldStyleMetafileBuilder {
 public:
  // One record: the function and its parameters as the file holds them
  // (most in reverse order: y before x, bottom before top).
  OldStyleMetafileBuilder& Record(int function, std::initializer_list<int> params) {
    Word(static_cast<int>(3 + params.size()), m_records);
    Word(0, m_records);
    Word(function, m_records);
    for (int p : params) Word(p, m_records);
    return *this;
  }

  // The metafile from its 18-byte header on, closed by its end record.
  std::vector<uint8_t> Records() const {
    std::vector<uint8_t> body = m_records;
    Word(3, body), Word(0, body), Word(0, body);
    std::vector<uint8_t> bits;
    const size_t words = (18 + body.size()) / 2;
    for (int value : {1, 9, 0x300, static_cast<int>(words & 0xFFFF), static_cast<int>(words >> 16),
                      4, 16, 0, 0})
      Word(value, bits);
    bits.insert(bits.end(), body.begin(), body.end());
    return bits;
  }

  // A placeable file: the box (left, top, right, bottom) in the metafile's
  // units, unitsPerInch of them to the inch, then the records.
  std::vector<uint8_t> PlaceableFile(int left, int top, int right, int bottom,
                                     int unitsPerInch) const {
    std::vector<uint8_t> file;
    for (int value : {0xCDD7, 0x9AC6, 0, left, top, right, bottom, unitsPerInch, 0, 0, 0})
      Word(value, file);
    const std::vector<uint8_t> records = Records();
    file.insert(file.end(), records.begin(), records.end());
    return file;
  }

 private:
  static void Word(int value, std::vector<uint8_t>& out) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
  }

  std::vector<uint8_t> m_records;
};

// A window of width x height units: the left half red, the right half blue
// (rectangles without a pen leave their right and bottom edges out, so each
// reaches one unit further).
inline OldStyleMetafileBuilder TwoColourMetafile(int width, int height) {
  OldStyleMetafileBuilder b;
  b.Record(0x020B, {0, 0})              // window origin: y, x
      .Record(0x020C, {height, width})  // window extent
      .Record(0x02FA, {5, 0, 0, 0, 0})  // null pen in slot 0
      .Record(0x012D, {0})
      .Record(0x02FC, {0, 0x00FF, 0, 0})  // red brush in slot 1
      .Record(0x012D, {1})
      .Record(0x041B, {height + 1, width / 2 + 1, 0, 0})
      .Record(0x02FC, {0, 0, 0x00FF, 0})  // blue brush in slot 2
      .Record(0x012D, {2})
      .Record(0x041B, {height + 1, width + 1, 0, width / 2});
  return b;
}

}  // namespace korvane::gdi::test
