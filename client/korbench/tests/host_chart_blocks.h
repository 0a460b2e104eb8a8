// Chart data blocks as the host query product writes them, built byte by
// byte for the tests: 32-bit little-endian integers and booleans, IEEE
// floats and doubles, strings in the archive's one-byte length form.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace korvane::test {

class HostChartBlockWriter {
 public:
  using Bytes = std::vector<uint8_t>;

  // The header: reserved 0, type, height, width, title, radius.
  HostChartBlockWriter(const std::string& type, float height, float width, const std::string& title, float radius) {
    Int(0).Str(type).Float(height).Float(width).Str(title).Float(radius);
  }
  HostChartBlockWriter& Int(int32_t value) { return Raw(&value, 4); }
  HostChartBlockWriter& Bool(bool value) { return Int(value ? 1 : 0); }
  HostChartBlockWriter& Float(float value) { return Raw(&value, 4); }
  HostChartBlockWriter& Double(double value) { return Raw(&value, 8); }
  HostChartBlockWriter& Str(const std::string& text) {
    m_bytes.push_back(static_cast<uint8_t>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
  }
  HostChartBlockWriter& List(const std::vector<std::string>& texts) {
    Int(static_cast<int32_t>(texts.size()));
    for (const std::string& text : texts) Str(text);
    return *this;
  }
  const Bytes& Get() const { return m_bytes; }

 private:
  HostChartBlockWriter& Raw(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    return *this;
  }
  Bytes m_bytes;
};

}  // namespace korvane::test
