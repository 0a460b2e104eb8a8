// What the implementations of the functions see: their arguments, already
// checked against the function's shape, and the result they fill in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/xfl/kor_extension.h"

namespace basefuncs {

// Read access to argument records whose types the evaluator has checked. A
// null text reads as the empty text and a null point array as no points.
class KcArguments {
 public:
  explicit KcArguments(const KOR_FNC_VARIANT* args) : m_args(args) {}

  double Number(int at) const { return m_args[at].value.dblValue; }
  int32_t Integer(int at) const { return m_args[at].value.lValue; }
  bool Boolean(int at) const { return m_args[at].value.lValue != 0; }
  uint32_t Color(int at) const { return m_args[at].value.dwColor; }
  std::u16string_view Text(int at) const {
    const char16_t* text = m_args[at].value.pszValue;
    return text == nullptr ? std::u16string_view() : std::u16string_view(text);
  }
  KOR_FNC_POINT Point(int at) const { return m_args[at].value.pt; }
  std::span<const KOR_FNC_POINT> Points(int at) const {
    const auto& list = m_args[at].value.ptList;
    if (list.pPoints == nullptr) return {};
    return {list.pPoints, list.dwCount};
  }

 private:
  const KOR_FNC_VARIANT* m_args;
};

// The value a function computes; the evaluator stores the member that the
// function's result type names.
struct KcFunctionResult {
  double number = 0;
  int32_t integer = 0;
  uint32_t color = 0;
  KOR_FNC_POINT point{0, 0};
  std::u16string text;
  std::vector<KOR_FNC_POINT> points;
};

// An implementation: computes the result and returns 0 or an error code.
using KcFunctionImpl = int32_t (*)(const KcArguments& args, KcFunctionResult& result);

struct KcImplementation {
  uint32_t id;
  KcFunctionImpl function;
};

// The implementations of each family, by function id.
std::span<const KcImplementation> MathImplementations();
std::span<const KcImplementation> StatisticsImplementations();
std::span<const KcImplementation> TextImplementations();
std::span<const KcImplementation> SpatialImplementations();
std::span<const KcImplementation> ColorImplementations();
std::span<const KcImplementation> DateTimeImplementations();
std::span<const KcImplementation> FormattingImplementations();

}  // namespace basefuncs
