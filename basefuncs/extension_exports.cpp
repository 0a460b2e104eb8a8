// The fourteen exports of the extension-function interface. Describing
// exports refuse (FALSE, writing nothing) a missing record, a wrong record
// size, a wrong interface version and an index out of range.
#include <algorithm>
#include <cstring>

#include "basefuncs/aggregates.h"
#include "basefuncs/evaluator.h"
#include "basefuncs/function_table.h"
#include "basefuncs/module_strings.h"
#include "common/xfl/kor_extension.h"
#include "platform/kernel/win_types.h"

namespace {

constexpr uint32_t kLibraryVersion = 2058;
constexpr uint8_t kLibraryFlag = 1;
constexpr uint32_t kLibraryNameString = 100;
constexpr char16_t kLibraryText[] = u"basefuncsu.xfl";
// Help strings are read through a buffer of 256 characters.
constexpr size_t kHelpStringLength = 255;

// The text under the buffer rules of help and messages: the length alone for
// a null buffer or size 0; else at most `size` characters and a null.
uint32_t AnswerText(const std::u16string& text, char16_t* buffer, uint32_t size) {
  const auto length = static_cast<uint32_t>(text.size());
  // A caller can ask for the length first and size its buffer from it; the closing null is not
  // counted.
  if (buffer == nullptr || size == 0) return length;
  const uint32_t count = std::min(length, size);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = u'\0';
  return count;
}

// Copies byte by byte, which is right for ASCII alone. The text must not be null: both callers
// take names from rows of the main table, which all have one, and never from the special
// functions.
std::u16string Widen(const char* ascii) { return std::u16string(ascii, ascii + std::strlen(ascii)); }

// Undoes the conversion to the opaque handle type made in KorAggregateInit. Nothing is checked, so
// the handle must come from there and must not have been cleaned up yet.
basefuncs::KcAggregate* AsAggregate(KOR_AGGREGATE handle) { return static_cast<basefuncs::KcAggregate*>(handle); }

}  // namespace

extern "C" {

// The caller fills in dwSize and dwInterfaceVersion beforehand; they are compared here and not
// written.
KOR_BOOL KorGetExtensionVersion(KOR_EXT_VERSION_INFO* pVersion) {
  if (pVersion == nullptr || pVersion->dwSize != KOR_EXT_VERSION_INFO_SIZE ||
      pVersion->dwInterfaceVersion != KOR_EXT_INTERFACE_VERSION)
    return FALSE;
  pVersion->dwLibraryVersion = kLibraryVersion;
  pVersion->bFlag = kLibraryFlag;
  pVersion->bPadding = 0;
  // A string that cannot be loaded gives an empty name and the call still succeeds.
  basefuncs::CopyText(basefuncs::LoadModuleString(kLibraryNameString, 255).value_or(u""), pVersion->szName,
                      KOR_EXT_NAME_LENGTH);
  basefuncs::CopyText(kLibraryText, pVersion->szText, KOR_EXT_TEXT_LENGTH);
  return TRUE;
}

// Upper bound for the index of KorGetFunctionCategoryInfo, which runs from 0 to this count less
// one.
uint32_t KorGetFunctionCategoryCount(void) { return static_cast<uint32_t>(basefuncs::Categories().size()); }

KOR_BOOL KorGetFunctionCategoryInfo(uint32_t dwIndex, KOR_FNC_CATEGORY_INFO* pInfo) {
  const auto categories = basefuncs::Categories();
  if (pInfo == nullptr || pInfo->dwSize != KOR_FNC_CATEGORY_INFO_SIZE || dwIndex >= categories.size()) return FALSE;
  const basefuncs::KcCategoryRow& row = categories[dwIndex];
  pInfo->bCategoryId = row.id;
  // Asks for one character fewer than the field holds, which leaves room for the null.
  basefuncs::CopyText(basefuncs::LoadModuleString(row.stringId, KOR_FNC_CATEGORY_NAME_LENGTH - 1).value_or(u""),
                      pInfo->szName, KOR_FNC_CATEGORY_NAME_LENGTH);
  return TRUE;
}

uint32_t KorGetFunctionCount(void) { return static_cast<uint32_t>(basefuncs::Functions().size()); }

// Takes a position in the table, not a function id: index 0 describes id 1000. The special
// functions are not in this list, so a host cannot discover them by counting through it.
KOR_BOOL KorGetFunctionSignature(uint32_t dwIndex, KOR_FNC_SIGNATURE_INFO* pInfo) {
  const auto functions = basefuncs::Functions();
  if (dwIndex >= functions.size() || pInfo == nullptr || pInfo->dwSize != KOR_FNC_SIGNATURE_INFO_SIZE) return FALSE;
  const basefuncs::KcFunctionRow& row = functions[dwIndex];
  pInfo->dwFunctionId = row.id;
  basefuncs::CopyText(Widen(row.name), pInfo->szName, KOR_FNC_NAME_LENGTH);
  pInfo->bCategoryId = row.category;
  pInfo->bResultType = row.resultType;
  pInfo->bAggregate = row.aggregate ? 1 : 0;
  pInfo->bReserved = 0;
  pInfo->bArgCount = row.argCount;
  // The host sees 0 in unused slots, not the table's own -1. For mod, the first two entries get
  // the number type and the others stay 0.
  std::memset(pInfo->abArgTypes, 0, sizeof pInfo->abArgTypes);
  for (uint8_t i = 0; i < row.argCount; ++i) pInfo->abArgTypes[i] = static_cast<uint8_t>(row.argTypes[i]);
  return TRUE;
}

// Takes a function id, unlike KorGetFunctionSignature. A special function has no row in the main
// table and so answers 0 although it can be evaluated.
uint32_t KorGetFunctionHelp(uint32_t dwFunctionId, char16_t* pszBuffer, uint32_t dwSize) {
  const basefuncs::KcFunctionRow* row = basefuncs::FindTableRow(dwFunctionId);
  if (row == nullptr) return 0;
  std::optional<std::u16string> help = basefuncs::LoadModuleString(row->helpId, kHelpStringLength);
  if (!help) return 0;
  // The answer is the function's name followed directly by its help string, so the reported length
  // covers both. The limit of kHelpStringLength applies to the loaded part alone.
  return AnswerText(Widen(row->name) + *help, pszBuffer, dwSize);
}

// pdwError may be null. Otherwise it is written on success too, with KOR_ERROR_NONE.
KOR_BOOL KorEvaluateFunction(uint32_t dwFunctionId, const KOR_FNC_VARIANT* pArgs, uint32_t dwArgCount,
                             KOR_FNC_VARIANT* pResult, uint32_t* pdwError) {
  const int32_t error = basefuncs::EvaluateFunction(dwFunctionId, pArgs, dwArgCount, pResult);
  if (pdwError != nullptr) *pdwError = static_cast<uint32_t>(error);
  return error == KOR_ERROR_NONE ? TRUE : FALSE;
}

// The library has no messages of its own for plain functions: 0 for any code, with the buffer left
// untouched.
uint32_t KorGetCustomErrorMessage(uint32_t, char16_t*, uint32_t) { return 0; }

KOR_BOOL KorAggregateInit(uint32_t dwFunctionId, uint32_t dwItemCount, KOR_NEXT_ITEM_FUNCTION* pfnNextItem,
                          KOR_AGGREGATE* phAccumulator, uint32_t* pdwError) {
  int32_t error = KOR_ERROR_NONE;
  // Create runs only if there is a place for the handle; an object made without one could never be
  // deleted.
  basefuncs::KcAggregate* aggregate =
      phAccumulator == nullptr ? nullptr : basefuncs::KcAggregate::Create(dwFunctionId, dwItemCount, error);
  if (phAccumulator == nullptr) error = KOR_ERROR_ILLEGAL_ARGUMENT;
  if (pdwError != nullptr) *pdwError = static_cast<uint32_t>(error);
  if (aggregate == nullptr) return FALSE;
  // The host may pass null here if it does not want the next-item function. Both outputs are
  // written on success only.
  if (pfnNextItem != nullptr) *pfnNextItem = aggregate->GetNextItemFunction();
  *phAccumulator = aggregate;
  return TRUE;
}

KOR_BOOL KorAggregateItem(KOR_AGGREGATE hAccumulator, uint32_t dwPosition, const KOR_FNC_VARIANT* pArgs,
                          uint32_t dwArgCount) {
  if (hAccumulator == nullptr) return FALSE;
  return AsAggregate(hAccumulator)->Item(dwPosition, pArgs, dwArgCount);
}

KOR_BOOL KorAggregateBadItem(KOR_AGGREGATE hAccumulator, uint32_t dwPosition) {
  if (hAccumulator == nullptr) return FALSE;
  return AsAggregate(hAccumulator)->BadItem(dwPosition);
}

// Unlike the other calls on a handle, this one has an error parameter, so a null handle is also
// reported as an illegal argument.
KOR_BOOL KorAggregateGetResult(KOR_AGGREGATE hAccumulator, KOR_FNC_VARIANT* pResult, uint32_t* pdwError) {
  if (hAccumulator == nullptr) {
    if (pdwError != nullptr) *pdwError = static_cast<uint32_t>(KOR_ERROR_ILLEGAL_ARGUMENT);
    return FALSE;
  }
  return AsAggregate(hAccumulator)->GetResult(pResult, pdwError);
}

uint32_t KorAggregateGetCustomErrorMessage(KOR_AGGREGATE hAccumulator, uint32_t dwError, char16_t* pszBuffer,
                                           uint32_t dwSize) {
  if (hAccumulator == nullptr) return 0;
  return AsAggregate(hAccumulator)->GetCustomErrorMessage(dwError, pszBuffer, dwSize);
}

// Ends the ownership that the host received from KorAggregateInit; the handle is invalid
// afterwards. Deleting a null handle does nothing.
void KorAggregateCleanup(KOR_AGGREGATE hAccumulator) { delete AsAggregate(hAccumulator); }

}  // extern "C"
