// The exports of an extension function library as a host binds them: by
// their plain names, in the order hosts look them up. Every host (xflhost,
// Axl) binds through these, so the rules are the same everywhere: the seven
// required exports all or the library is refused, and the six aggregate
// exports all or none.
#pragma once

#include "common/xfl/kor_extension.h"
#include "platform/kernel/module.h"

struct KcExtensionExports {
  PFN_KorGetExtensionVersion getExtensionVersion = nullptr;
  PFN_KorGetFunctionCategoryCount getFunctionCategoryCount = nullptr;
  PFN_KorGetFunctionCategoryInfo getFunctionCategoryInfo = nullptr;
  PFN_KorGetFunctionCount getFunctionCount = nullptr;
  PFN_KorGetFunctionSignature getFunctionSignature = nullptr;
  PFN_KorGetFunctionHelp getFunctionHelp = nullptr;
  PFN_KorEvaluateFunction evaluateFunction = nullptr;
  PFN_KorGetCustomErrorMessage getCustomErrorMessage = nullptr;
  PFN_KorAggregateInit aggregateInit = nullptr;
  PFN_KorAggregateItem aggregateItem = nullptr;
  PFN_KorAggregateBadItem aggregateBadItem = nullptr;
  PFN_KorAggregateGetResult aggregateGetResult = nullptr;
  PFN_KorAggregateGetCustomErrorMessage aggregateGetCustomErrorMessage = nullptr;
  PFN_KorAggregateCleanup aggregateCleanup = nullptr;
};

namespace korvane::xfl {

template <typename F>
void BindExport(HMODULE module, const char* name, F& function) {
  function = reinterpret_cast<F>(GetProcAddress(module, name));
}

// Binds KorGetExtensionVersion and asks it for the interface version 200
// with a record that holds only its size and that version; false when the
// export is missing or the library refuses.
inline bool BindExtensionVersion(HMODULE module, KcExtensionExports& exports,
                                 KOR_EXT_VERSION_INFO& version) {
  BindExport(module, "KorGetExtensionVersion", exports.getExtensionVersion);
  if (exports.getExtensionVersion == nullptr) return false;
  version = KOR_EXT_VERSION_INFO{};
  version.dwSize = KOR_EXT_VERSION_INFO_SIZE;
  version.dwInterfaceVersion = KOR_EXT_INTERFACE_VERSION;
  return exports.getExtensionVersion(&version) != 0;
}

// The seven required exports; false when one is missing.
inline bool BindRequiredExports(HMODULE module, KcExtensionExports& e) {
  BindExport(module, "KorGetFunctionCategoryCount", e.getFunctionCategoryCount);
  BindExport(module, "KorGetFunctionCategoryInfo", e.getFunctionCategoryInfo);
  BindExport(module, "KorGetFunctionCount", e.getFunctionCount);
  BindExport(module, "KorGetFunctionSignature", e.getFunctionSignature);
  BindExport(module, "KorGetFunctionHelp", e.getFunctionHelp);
  BindExport(module, "KorEvaluateFunction", e.evaluateFunction);
  BindExport(module, "KorGetCustomErrorMessage", e.getCustomErrorMessage);
  return e.getFunctionCategoryCount && e.getFunctionCategoryInfo && e.getFunctionCount &&
         e.getFunctionSignature && e.getFunctionHelp && e.evaluateFunction && e.getCustomErrorMessage;
}

// The six aggregate exports, looked up in order up to the first missing one;
// unless all six are there, none is kept. True when the library offers
// aggregates.
inline bool BindAggregateExports(HMODULE module, KcExtensionExports& e) {
  BindExport(module, "KorAggregateInit", e.aggregateInit);
  if (e.aggregateInit) BindExport(module, "KorAggregateItem", e.aggregateItem);
  if (e.aggregateItem) BindExport(module, "KorAggregateBadItem", e.aggregateBadItem);
  if (e.aggregateBadItem) BindExport(module, "KorAggregateGetResult", e.aggregateGetResult);
  if (e.aggregateGetResult)
    BindExport(module, "KorAggregateGetCustomErrorMessage", e.aggregateGetCustomErrorMessage);
  if (e.aggregateGetCustomErrorMessage) BindExport(module, "KorAggregateCleanup", e.aggregateCleanup);
  if (e.aggregateCleanup) return true;
  e.aggregateInit = nullptr;
  e.aggregateItem = nullptr;
  e.aggregateBadItem = nullptr;
  e.aggregateGetResult = nullptr;
  e.aggregateGetCustomErrorMessage = nullptr;
  return false;
}

}  // namespace korvane::xfl
