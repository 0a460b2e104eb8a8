// An extension function library for Axl's tests. Its functions:
//   1 "args"     the argument count as a number; the call is recorded
//   2 "echo"     a copy of its first argument
//   3 "divide"   fails with the shared divide-by-zero code
//   4 "custom"   fails with the library's own code 77
//   10+tag       a fixed value of the tag ("tag7" has no points)
//   20 "walk"    aggregate without a step function
//   21 "stepped" aggregate whose step function walks 4, 2, 0 and stops
//   22 "count"   aggregate counting its items, without a step function
//   23 "ordered" the same, with a step function that walks every item
// An aggregate's result is a text naming the positions it received in
// order, "n" for a number item and "b" for a bad one: "n0 n1 b2".
// Built a second time without KorAggregateBadItem.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/xfl/kor_extension.h"

namespace {

// Before the first call TestLastCall reads pointer 1, count 99 and zero tags, which differs from a
// recorded call without arguments, whose count is 0.
const KOR_FNC_VARIANT* g_lastArgs = reinterpret_cast<const KOR_FNC_VARIANT*>(1);
uint32_t g_lastCount = 99;
uint16_t g_lastTags[8] = {};

// Blocks come from malloc, so whoever owns one must give it back with free. A count of zero or a
// null source yields null instead of an empty block. The bytes are copied raw, which would break a
// type with its own copy constructor.
template <class T>
T* Copy(const T* source, size_t count) {
  if (count == 0 || source == nullptr) return nullptr;
  T* copy = static_cast<T*>(std::malloc(count * sizeof(T)));
  std::memcpy(copy, source, count * sizeof(T));
  return copy;
}

// The added one takes the terminator along, so even an empty text gets a block of one character
// rather than null.
char16_t* Text(const std::u16string& text) { return Copy(text.c_str(), text.size() + 1); }

// The strings lie back to back, each with its own terminator, and the result counts characters,
// not bytes: "one", "two", "three" give 4 + 4 + 6 = 14.
size_t BlockLength(const char16_t* block, uint32_t count) {
  size_t length = 0;
  for (uint32_t i = 0; i < count; ++i) length += std::char_traits<char16_t>::length(block + length) + 1;
  return length;
}

// The assignment brings over the type, the plain values and the counts. Each case then replaces
// the pointers that still refer to the argument with copies. A type that holds a pointer and has
// no case here would come back sharing the argument's block.
void Echo(const KOR_FNC_VARIANT& in, KOR_FNC_VARIANT& out) {
  out = in;
  switch (in.wType) {
    case KOR_TYPE_STRING:
      out.value.pszValue = Copy(in.value.pszValue, std::char_traits<char16_t>::length(in.value.pszValue) + 1);
      break;
    case KOR_TYPE_POINT_LIST:
      out.value.ptList.pPoints = Copy(in.value.ptList.pPoints, in.value.ptList.dwCount);
      break;
    case KOR_TYPE_MULTI_POLYGON: {
      // All polygons share one flat point array, so its length is the sum of the counts: {3, 1}
      // means four points.
      size_t total = 0;
      for (uint32_t i = 0; i < in.value.multiPolygon.dwPolygonCount; ++i)
        total += in.value.multiPolygon.pdwPointCounts[i];
      out.value.multiPolygon.pPoints = Copy(in.value.multiPolygon.pPoints, total);
      out.value.multiPolygon.pdwPointCounts =
          Copy(in.value.multiPolygon.pdwPointCounts, in.value.multiPolygon.dwPolygonCount);
      break;
    }
    case KOR_TYPE_STRING_LIST:
      out.value.strList.pBlock =
          Copy(in.value.strList.pBlock, BlockLength(in.value.strList.pBlock, in.value.strList.dwCount));
      break;
    case KOR_TYPE_BINARY:
      out.value.binary.pBytes = Copy(in.value.binary.pBytes, in.value.binary.dwCount);
      break;
    default:
      break;
  }
}

// The type is written for every tag, also for one without a case. Such a tag, like the point list,
// leaves the value as the caller passed it in, so the empty list depends on a result that arrives
// zeroed.
void Fixed(uint32_t tag, KOR_FNC_VARIANT& out) {
  out.wType = static_cast<uint16_t>(tag);
  switch (tag) {
    case KOR_TYPE_NUMBER: out.value.dblValue = 2.5; break;
    case KOR_TYPE_INTEGER: out.value.lValue = -7; break;
    case KOR_TYPE_BOOLEAN: out.value.lValue = 1; break;
    case KOR_TYPE_COLOR: out.value.dwColor = 0x00332211; break;
    case KOR_TYPE_STRING: out.value.pszValue = Text(u"h\u00e9"); break;
    case KOR_TYPE_DATETIME: out.value.dblValue = 2.25; break;
    case KOR_TYPE_POINT: out.value.pt = {1.5, -2}; break;
    case KOR_TYPE_POINT_LIST: break;  // no points
    case KOR_TYPE_MULTI_POLYGON: {
      const KOR_FNC_POINT points[] = {{0, 0}, {1, 0}, {1, 1}, {5, 5}};
      const uint32_t counts[] = {3, 1};
      out.value.multiPolygon.pPoints = Copy(points, 4);
      out.value.multiPolygon.pdwPointCounts = Copy(counts, 2);
      out.value.multiPolygon.dwPolygonCount = 2;
      break;
    }
    case KOR_TYPE_STRING_LIST: {
      const char16_t block[] = u"one\0two\0three";
      out.value.strList.dwCount = 3;
      out.value.strList.pBlock = Copy(block, sizeof block / sizeof block[0]);
      break;
    }
    case KOR_TYPE_BINARY: {
      const uint8_t bytes[] = {0, 1, 2, 0xFF};
      out.value.binary.dwCount = 4;
      out.value.binary.pBytes = Copy(bytes, 4);
      break;
    }
    default: break;
  }
}

// Made by KorAggregateInit and deleted by KorAggregateCleanup; the calls between them share it
// through the accumulator handle. items grows for every function, walk only for those below 22.
struct Accumulator {
  uint32_t function;
  uint32_t count;
  std::u16string walk;
  uint32_t items = 0;
};

// The walk starts from UINT32_MAX, and adding one wraps that to position 0. The return is 1 every
// time, so the end has to come from the caller.
KOR_BOOL StepAll(KOR_AGGREGATE, uint32_t current, uint32_t* next) {
  *next = current + 1;
  return 1;
}

// UINT32_MAX stands for the start and gives 4; then 4 gives 2, 2 gives 0, and 0 is below 2, so the
// walk ends.
KOR_BOOL Step(KOR_AGGREGATE accumulator, uint32_t current, uint32_t* next) {
  (void)accumulator;
  if (current == UINT32_MAX) {
    *next = 4;
    return 1;
  }
  if (current < 2) return 0;
  *next = current - 2;
  return 1;
}

void Note(Accumulator& a, char16_t kind, uint32_t position) {
  ++a.items;
  if (a.function >= 22) return;
  if (!a.walk.empty()) a.walk += u' ';
  a.walk += kind;
  for (char c : std::to_string(position)) a.walk += static_cast<char16_t>(c);
}

}  // namespace

extern "C" {

// The last plain call's argument pointer, count and the tags of up to eight
// arguments.
KOR_XFL_EXPORT void TestLastCall(const KOR_FNC_VARIANT** args, uint32_t* count, uint16_t* tags) {
  *args = g_lastArgs;
  *count = g_lastCount;
  std::memcpy(tags, g_lastTags, sizeof g_lastTags);
}

KOR_BOOL KorGetExtensionVersion(KOR_EXT_VERSION_INFO* version) {
  if (version->dwSize != KOR_EXT_VERSION_INFO_SIZE || version->dwInterfaceVersion != 200) return 0;
  version->dwLibraryVersion = 0x0305;
  version->bFlag = 1;
  return 1;
}

uint32_t KorGetFunctionCategoryCount(void) { return 0; }
KOR_BOOL KorGetFunctionCategoryInfo(uint32_t, KOR_FNC_CATEGORY_INFO*) { return 0; }
uint32_t KorGetFunctionCount(void) { return 0; }
KOR_BOOL KorGetFunctionSignature(uint32_t, KOR_FNC_SIGNATURE_INFO*) { return 0; }
uint32_t KorGetFunctionHelp(uint32_t, char16_t*, uint32_t) { return 0; }

KOR_BOOL KorEvaluateFunction(uint32_t function, const KOR_FNC_VARIANT* args, uint32_t count,
                             KOR_FNC_VARIANT* result, uint32_t* error) {
  g_lastArgs = args;
  g_lastCount = count;
  // Slots past the count get 0xFFFF, so tags of an earlier, longer call do not linger; with two
  // arguments slots 2 to 7 are filled that way.
  for (uint32_t i = 0; i < 8; ++i) g_lastTags[i] = i < count ? args[i].wType : 0xFFFF;
  if (function == 1) {
    result->wType = KOR_TYPE_NUMBER;
    result->value.dblValue = count;
    return 1;
  }
  if (function == 2 && count > 0) {
    Echo(args[0], *result);
    return 1;
  }
  if (function == 3) {
    *error = static_cast<uint32_t>(KOR_ERROR_DIVIDE_BY_ZERO);
    return 0;
  }
  if (function == 4) {
    *error = 77;
    return 0;
  }
  // Function 17 gives tag 7. 20 is a plain function here (tag 10) and also an aggregate in
  // KorAggregateInit; the two entry points number their functions separately.
  if (function >= 10 && function <= 20) {
    Fixed(function - 10, *result);
    return 1;
  }
  *error = static_cast<uint32_t>(KOR_ERROR_UNKNOWN_FUNCTION);
  return 0;
}

uint32_t KorGetCustomErrorMessage(uint32_t error, char16_t* buffer, uint32_t size) {
  const std::u16string text = error == 77 ? u"custom trouble" : u"";
  // Asked without a buffer, the function answers the length, 14 for error 77 and 0 for any other;
  // with a buffer it answers 1 for success instead.
  if (buffer == nullptr || size == 0) return static_cast<uint32_t>(text.size());
  if (size < text.size()) return 0;
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return 1;
}

KOR_BOOL KorAggregateInit(uint32_t function, uint32_t count, KOR_NEXT_ITEM_FUNCTION* step,
                          KOR_AGGREGATE* accumulator, uint32_t* error) {
  if (function < 20 || function > 23) {
    *error = static_cast<uint32_t>(KOR_ERROR_UNKNOWN_FUNCTION);
    return 0;
  }
  *accumulator = new Accumulator{function, count, {}};
  // For 20 and 22 the step pointer stays as the caller set it, which is how those two count as
  // having no step function.
  if (function == 21) *step = Step;
  if (function == 23) *step = StepAll;
  return 1;
}

KOR_BOOL KorAggregateItem(KOR_AGGREGATE accumulator, uint32_t position, const KOR_FNC_VARIANT*,
                          uint32_t) {
  Note(*static_cast<Accumulator*>(accumulator), u'n', position);
  return 1;
}

#ifndef TEST_XFL_PARTIAL_AGGREGATES
// Bad items go through the same counter and text as good ones, so two good and one bad give a
// count of 3, or "n0 n1 b2".
KOR_BOOL KorAggregateBadItem(KOR_AGGREGATE accumulator, uint32_t position) {
  Note(*static_cast<Accumulator*>(accumulator), u'b', position);
  return 1;
}
#endif

KOR_BOOL KorAggregateGetResult(KOR_AGGREGATE accumulator, KOR_FNC_VARIANT* result, uint32_t*) {
  const Accumulator& a = *static_cast<Accumulator*>(accumulator);
  if (a.function >= 22) {
    result->wType = KOR_TYPE_NUMBER;
    result->value.dblValue = a.items;
    return 1;
  }
  result->wType = KOR_TYPE_STRING;
  // The text is a copy, so it outlives the accumulator, which the cleanup call deletes.
  result->value.pszValue = Text(static_cast<Accumulator*>(accumulator)->walk);
  return 1;
}

uint32_t KorAggregateGetCustomErrorMessage(KOR_AGGREGATE, uint32_t, char16_t*, uint32_t) { return 0; }

// Deleting through the real type runs the destructor, which frees the walk text.
void KorAggregateCleanup(KOR_AGGREGATE accumulator) { delete static_cast<Accumulator*>(accumulator); }

}  // extern "C"
