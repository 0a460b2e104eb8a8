/*
 * Turns a function id and an array of argument records into a result record. A map built at the
 * first call joins each implementation to its row of the function table; EvaluateFunction looks
 * the id up there, compares the arguments with the row, runs the implementation and has Store move
 * the one member named by the row's result type into the C record. Texts and point lists leave as
 * malloc blocks, because the C++ result object dies with the call. A failure after the checks
 * empties the record again.
 */
#include "basefuncs/evaluator.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "basefuncs/function_table.h"
#include "basefuncs/function_values.h"

namespace basefuncs {
namespace {

// The shape points into the static arrays of the function table, so it stays valid as long as the
// module is loaded.
struct KcEvaluable {
  const KcFunctionRow* shape;
  KcFunctionImpl function;
};

// Every evaluable id with its shape: the functions of the table that are not
// aggregates and the special functions.
const std::unordered_map<uint32_t, KcEvaluable>& Evaluables() {
  // Built once, on first use; later calls only read it.
  static const std::unordered_map<uint32_t, KcEvaluable> evaluables = [] {
    std::unordered_map<uint32_t, KcEvaluable> map;
    for (auto family : {MathImplementations(), StatisticsImplementations(), TextImplementations(),
                        SpatialImplementations(), ColorImplementations(), DateTimeImplementations(),
                        FormattingImplementations()}) {
      for (const KcImplementation& implementation : family) {
        const KcFunctionRow* shape = FindShape(implementation.id);
        // An implementation without a row is left out, and for a repeated id emplace keeps the
        // first entry.
        if (shape != nullptr && !shape->aggregate) map.emplace(implementation.id, KcEvaluable{shape, implementation.function});
      }
    }
    return map;
  }();
  return evaluables;
}

// A copy of the text in the C heap, or null.
char16_t* HeapText(const std::u16string& text) {
  // One unit more than size() for the closing null: "abc" takes 4 units, 8 bytes.
  auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
  copy[text.size()] = u'\0';
  return copy;
}

// Stores the value of the shape's result type; false when memory runs out.
bool Store(uint8_t type, KcFunctionResult& value, KOR_FNC_VARIANT& result) {
  switch (type) {
    case KOR_TYPE_NUMBER:
    case KOR_TYPE_DATETIME:
      result.value.dblValue = value.number;
      return true;
    case KOR_TYPE_INTEGER:
    case KOR_TYPE_BOOLEAN:
      result.value.lValue = value.integer;
      return true;
    case KOR_TYPE_COLOR:
      result.value.dwColor = value.color;
      return true;
    case KOR_TYPE_POINT:
      result.value.pt = value.point;
      return true;
    case KOR_TYPE_STRING: {
      char16_t* text = HeapText(value.text);
      if (text == nullptr) return false;
      result.value.pszValue = text;
      result.wType = KOR_TYPE_STRING;
      return true;
    }
    case KOR_TYPE_POINT_LIST: {
      // No block for an empty list: the record was cleared before, so it already holds a null
      // pointer and count 0. malloc(0) may return null, which would look like running out of
      // memory.
      if (value.points.empty()) return true;
      const size_t bytes = value.points.size() * sizeof(KOR_FNC_POINT);
      auto* points = static_cast<KOR_FNC_POINT*>(std::malloc(bytes));
      if (points == nullptr) return false;
      std::memcpy(points, value.points.data(), bytes);
      result.value.ptList.pPoints = points;
      result.value.ptList.dwCount = static_cast<uint32_t>(value.points.size());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

int32_t EvaluateFunction(uint32_t functionId, const KOR_FNC_VARIANT* args, uint32_t argCount,
                         KOR_FNC_VARIANT* result) {
  const auto& evaluables = Evaluables();
  const auto found = evaluables.find(functionId);
  if (found == evaluables.end()) return KOR_ERROR_UNKNOWN_FUNCTION;
  const KcFunctionRow& shape = *found->second.shape;
  if (argCount < shape.argCount) return KOR_ERROR_MISSING_ARGUMENT;
  if (argCount > shape.argCount) return KOR_ERROR_UNEXPECTED_ARGUMENT;
  // A null args is accepted when the function takes none, as pi does.
  if (result == nullptr || (argCount > 0 && args == nullptr)) return KOR_ERROR_ILLEGAL_ARGUMENT;
  // The loop ends at argCount, so the -1 fillers of unused slots are never compared.
  for (uint32_t i = 0; i < argCount; ++i)
    if (args[i].wType != static_cast<uint8_t>(shape.argTypes[i])) return KOR_ERROR_ILLEGAL_ARGUMENT;

  *result = KOR_FNC_VARIANT{};
  // A string result gets its type code only once its text is stored.
  if (shape.resultType != KOR_TYPE_STRING) result->wType = shape.resultType;
  // Strings and vectors in the implementations may throw; bad_alloc is turned into an error code
  // here, before it can reach the C interface.
  try {
    KcFunctionResult value;
    if (int32_t error = found->second.function(KcArguments(args), value)) {
      *result = KOR_FNC_VARIANT{};
      return error;
    }
    if (!Store(shape.resultType, value, *result)) {
      *result = KOR_FNC_VARIANT{};
      return KOR_ERROR_OUT_OF_MEMORY;
    }
  } catch (const std::bad_alloc&) {
    *result = KOR_FNC_VARIANT{};
    return KOR_ERROR_OUT_OF_MEMORY;
  }
  return KOR_ERROR_NONE;
}

}  // namespace basefuncs
