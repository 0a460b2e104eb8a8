// An extension function library for the function catalogue's tests.
// Categories: 1 "Statistics", 2 "LOGICAL" (the built-in category's name in
// another case), a third whose call fails. Functions, in order:
//   "min"      100, Statistics, number of numbers (repeated): the smallest
//   "mean"     4 (a built-in's id), LOGICAL, number of two numbers
//   "upper"    101, category 9 (not listed), string of a string
//   "nine"     nine number arguments (refused)
//   "lonely"   only the repeat code (refused)
//   "first"    the repeat code before a string (refused)
//   a seventh whose call fails
#include <algorithm>
#include <cstring>
#include <string>

#include "common/xfl/kor_extension.h"

namespace {

void CopyName(char16_t* field, size_t size, const std::u16string& name) {
  std::memset(field, 0, size * sizeof(char16_t));
  std::memcpy(field, name.data(), std::min(name.size(), size - 1) * sizeof(char16_t));
}

struct Signature {
  const char16_t* name;
  uint32_t id;
  uint8_t category;
  uint8_t result;
  std::initializer_list<uint8_t> args;
};

const Signature kSignatures[] = {
    {u"min", 100, 1, KOR_TYPE_NUMBER, {KOR_TYPE_NUMBER, 16}},
    {u"mean", 4, 2, KOR_TYPE_NUMBER, {KOR_TYPE_NUMBER, KOR_TYPE_NUMBER}},
    {u"upper", 101, 9, KOR_TYPE_STRING, {KOR_TYPE_STRING}},
    {u"nine", 102, 1, KOR_TYPE_NUMBER, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {u"lonely", 103, 1, KOR_TYPE_NUMBER, {16}},
    {u"first", 104, 1, KOR_TYPE_NUMBER, {16, KOR_TYPE_STRING}},
};

}  // namespace

extern "C" {

KOR_BOOL KorGetExtensionVersion(KOR_EXT_VERSION_INFO* version) {
  if (version->dwSize != KOR_EXT_VERSION_INFO_SIZE || version->dwInterfaceVersion != 200) return 0;
  version->dwLibraryVersion = 0x0100;
  CopyName(version->szName, KOR_EXT_NAME_LENGTH, u"Lib");
  return 1;
}

uint32_t KorGetFunctionCategoryCount(void) { return 3; }

KOR_BOOL KorGetFunctionCategoryInfo(uint32_t index, KOR_FNC_CATEGORY_INFO* info) {
  if (info->dwSize != KOR_FNC_CATEGORY_INFO_SIZE || index >= 2) return 0;
  info->bCategoryId = static_cast<uint8_t>(index + 1);
  CopyName(info->szName, KOR_FNC_CATEGORY_NAME_LENGTH, index == 0 ? u"Statistics" : u"LOGICAL");
  return 1;
}

uint32_t KorGetFunctionCount(void) { return 7; }

KOR_BOOL KorGetFunctionSignature(uint32_t index, KOR_FNC_SIGNATURE_INFO* info) {
  if (info->dwSize != KOR_FNC_SIGNATURE_INFO_SIZE || index >= sizeof kSignatures / sizeof kSignatures[0]) return 0;
  const Signature& signature = kSignatures[index];
  info->dwFunctionId = signature.id;
  CopyName(info->szName, KOR_FNC_NAME_LENGTH, signature.name);
  info->bCategoryId = signature.category;
  info->bResultType = signature.result;
  info->bAggregate = 0;
  info->bArgCount = static_cast<uint8_t>(signature.args.size());
  uint8_t k = 0;
  for (uint8_t type : signature.args) info->abArgTypes[k++] = type;
  return 1;
}

uint32_t KorGetFunctionHelp(uint32_t, char16_t*, uint32_t) { return 0; }

KOR_BOOL KorEvaluateFunction(uint32_t function, const KOR_FNC_VARIANT* args, uint32_t count,
                             KOR_FNC_VARIANT* result, uint32_t* error) {
  if (function != 100 || count == 0) {
    *error = static_cast<uint32_t>(KOR_ERROR_UNKNOWN_FUNCTION);
    return 0;
  }
  double smallest = args[0].value.dblValue;
  for (uint32_t i = 1; i < count; ++i) smallest = std::min(smallest, args[i].value.dblValue);
  result->wType = KOR_TYPE_NUMBER;
  result->value.dblValue = smallest;
  return 1;
}

uint32_t KorGetCustomErrorMessage(uint32_t, char16_t*, uint32_t) { return 0; }

}  // extern "C"
