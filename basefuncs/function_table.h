// The function table of the standard library: its seven categories, its 104
// functions in table order and the special functions that only an id reaches.
#pragma once

#include <cstdint>
#include <span>

#include "common/xfl/kor_extension.h"

namespace basefuncs {

// A function's calling shape and description. Unused argument types hold -1.
struct KcFunctionRow {
  uint32_t id;
  const char* name;  // null for the special functions
  uint8_t category;
  bool aggregate;
  uint8_t resultType;
  uint8_t argCount;
  int8_t argTypes[6];
  uint32_t helpId;
};

struct KcCategoryRow {
  uint8_t id;
  uint32_t stringId;
};

// The seven categories; index and id are the same number.
std::span<const KcCategoryRow> Categories();
// The 104 functions in table order.
std::span<const KcFunctionRow> Functions();
// The row of a function of the table or of a special function, by id; null
// for any other id.
const KcFunctionRow* FindShape(uint32_t id);
// The row of a function of the table by id (a special id is not in it).
const KcFunctionRow* FindTableRow(uint32_t id);

}  // namespace basefuncs
