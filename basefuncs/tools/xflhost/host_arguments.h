// Argument records that a host builds and owns, and the text forms that
// xflhost reads and prints: numbers, integers, booleans (true, false, 1, 0),
// colours (a number, 0x00BBGGRR), texts, points "x,y" and point lists
// "x,y;x,y" (empty for no point).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "common/xfl/kor_extension.h"

namespace xflhost {

// A list of argument records; the texts and points they point to live as long
// as the list.
class KcArgumentList {
 public:
  KcArgumentList() = default;
  // A copy has texts and points of its own.
  KcArgumentList(const KcArgumentList& other) { Append(other); }
  KcArgumentList& operator=(const KcArgumentList& other);
  KcArgumentList(KcArgumentList&&) = default;
  KcArgumentList& operator=(KcArgumentList&&) = default;

  KcArgumentList& Number(double value);
  KcArgumentList& Integer(int32_t value);
  KcArgumentList& Boolean(bool value);
  KcArgumentList& Color(uint32_t value);
  KcArgumentList& Text(std::u16string_view text);
  KcArgumentList& Point(double x, double y);
  KcArgumentList& Points(std::vector<KOR_FNC_POINT> points);
  // A record with any type code and a zero value.
  KcArgumentList& Typed(uint16_t type);

  // Reads the text as a value of the type; false when it is none.
  bool Parse(uint8_t type, std::string_view text);

  const std::vector<KOR_FNC_VARIANT>& Records() const { return m_records; }

 private:
  void Append(const KcArgumentList& other);

  std::vector<KOR_FNC_VARIANT> m_records;
  std::deque<std::u16string> m_texts;
  std::deque<std::vector<KOR_FNC_POINT>> m_points;
};

// The name of a type code ("number", "integer" ...).
const char* TypeName(uint8_t type);
// The value as xflhost prints it.
std::string FormatValue(const KOR_FNC_VARIANT& value);

}  // namespace xflhost
