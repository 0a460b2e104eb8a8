// The little-endian bytes of binary resources, as the compiler writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace krc {

class ResourceBytes {
 public:
  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value) {
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
  }
  void U32(uint32_t value) {
    U16(static_cast<uint16_t>(value));
    U16(static_cast<uint16_t>(value >> 16));
  }
  void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
  // UTF-16 text and its terminating zero unit.
  void Text(const std::u16string& text) {
    for (char16_t unit : text) U16(unit);
    U16(0);
  }
  void Append(const std::vector<uint8_t>& bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void AlignToDword() {
    while (bytes_.size() % 4 != 0) U8(0);
  }
  // Overwrites a 16-bit value written before (a length known only later).
  void PatchU16(size_t offset, uint16_t value) {
    bytes_[offset] = static_cast<uint8_t>(value);
    bytes_[offset + 1] = static_cast<uint8_t>(value >> 8);
  }
  size_t size() const { return bytes_.size(); }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace krc
