/*
 * Runs the functions of a loaded library on behalf of a caller. Load opens the module, checks the
 * interface version and copies the category and signature tables into the host; later calls go
 * through the bound export table. Evaluate and Aggregate pass a signature's id and the argument
 * records to the library, which writes its answer into a record that the caller's holder frees.
 * When a call fails, its error code becomes text in ErrorMessage, which tries the shared texts
 * before it asks the library.
 */
#include "basefuncs/tools/xflhost/extension_host.h"

#include "platform/kernel/codepage.h"

namespace xflhost {
namespace {

std::string Narrow(const char16_t* text) { return korvane::Utf16ToUtf8(text); }

}  // namespace

// The code picks the text by position: -1 gives index 0, -3 gives index 2, "divide by zero", and
// -11 gives index 10. The order of the texts must therefore stay as it is, and another text needs
// the lower bound moved with it. For 0 or -12 the result is null, and ErrorMessage then turns to
// the library.
const char* SharedErrorText(int32_t error) {
  static const char* const kTexts[] = {
      "floating point overflow",
      "floating point underflow",
      "divide by zero",
      "domain error - argument out of range",
      "loss of significance",
      "illegal argument",
      "missing argument",
      "unexpected argument",
      "unknown function",
      "out of memory",
      "not enough data points for aggregate calculation",
  };
  if (error >= -11 && error <= -1) return kTexts[-error - 1];
  return nullptr;
}

std::unique_ptr<KcExtensionHost> KcExtensionHost::Load(const std::string& fileName, std::string& message) {
  HMODULE module = LoadLibraryA(fileName.c_str());
  if (module == nullptr) {
    message = "Cannot load the function library \"" + fileName + "\"";
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it. From here on the host owns
  // the module, and a failed Bind unloads it through the destructor.
  std::unique_ptr<KcExtensionHost> host(new KcExtensionHost(module));
  if (!host->Bind(message)) {
    message = "\"" + fileName + "\" is no function library: " + message;
    return nullptr;
  }
  return host;
}

KcExtensionHost::~KcExtensionHost() { FreeLibrary(m_module); }

bool KcExtensionHost::Bind(std::string& message) {
  KcExtensionExports& e = m_exports;
  if (!korvane::xfl::BindExtensionVersion(m_module, e, m_version)) {
    // A null getExtensionVersion tells a library without the export from one that has it but turns
    // the version down.
    message = e.getExtensionVersion == nullptr ? "it has no version" : "it refuses interface version 200";
    return false;
  }
  if (!korvane::xfl::BindRequiredExports(m_module, e)) {
    message = "an export is missing";
    return false;
  }
  // The result is not checked, because aggregates are optional: SupportsAggregates looks at
  // aggregateInit later.
  korvane::xfl::BindAggregateExports(m_module, e);

  const uint32_t categoryCount = e.getFunctionCategoryCount();
  for (uint32_t i = 0; i < categoryCount; ++i) {
    KOR_FNC_CATEGORY_INFO info{};
    info.dwSize = KOR_FNC_CATEGORY_INFO_SIZE;
    // An entry the library declines is left out, so a place in the vector need not equal the
    // library's index.
    if (e.getFunctionCategoryInfo(i, &info)) m_categories.push_back(info);
  }
  const uint32_t functionCount = e.getFunctionCount();
  for (uint32_t i = 0; i < functionCount; ++i) {
    KOR_FNC_SIGNATURE_INFO info{};
    info.dwSize = KOR_FNC_SIGNATURE_INFO_SIZE;
    if (e.getFunctionSignature(i, &info)) m_signatures.push_back(info);
  }
  return true;
}

// Compares the whole name in UTF-8, case included, and the first match wins. The pointer leads
// into m_signatures, so it lasts no longer than the host.
const KOR_FNC_SIGNATURE_INFO* KcExtensionHost::FindFunction(std::string_view name) const {
  for (const KOR_FNC_SIGNATURE_INFO& signature : m_signatures)
    if (Narrow(signature.szName) == name) return &signature;
  return nullptr;
}

std::u16string KcExtensionHost::Help(uint32_t functionId) const {
  const uint32_t length = m_exports.getFunctionHelp(functionId, nullptr, 0);
  if (length == 0) return {};
  // The first call only asks for the length. The buffer has one unit more than the size passed on,
  // so a terminator written after that many characters still lands inside it.
  std::u16string help(length + 1, u'\0');
  const uint32_t copied = m_exports.getFunctionHelp(functionId, help.data(), length);
  help.resize(copied);
  return help;
}

bool KcExtensionHost::Evaluate(const KOR_FNC_SIGNATURE_INFO& function, const std::vector<KOR_FNC_VARIANT>& args,
                               KcHostValue& result, std::string& message) const {
  // Frees what an earlier call left before the library writes over the record, which would lose
  // the old pointer.
  result.Free();
  uint32_t error = 0;
  if (!m_exports.evaluateFunction(function.dwFunctionId, args.empty() ? nullptr : args.data(),
                                  static_cast<uint32_t>(args.size()), result.Record(), &error)) {
    result.Free();
    message = ErrorMessage(function, error);
    return false;
  }
  return true;
}

bool KcExtensionHost::Aggregate(const KOR_FNC_SIGNATURE_INFO& function, const std::vector<KcSeriesItem>& items,
                                KcHostValue& result, std::string& message) const {
  result.Free();
  if (!SupportsAggregates()) {
    message = "Error: the function library does not support aggregate calculations";
    return false;
  }
  KOR_NEXT_ITEM_FUNCTION next = nullptr;
  KOR_AGGREGATE accumulator = nullptr;
  uint32_t error = 0;
  const auto count = static_cast<uint32_t>(items.size());
  if (!m_exports.aggregateInit(function.dwFunctionId, count, &next, &accumulator, &error)) {
    message = ErrorMessage(function, error);
    return false;
  }
  uint32_t position = 0;
  // With a next function the library chooses the order, and UINT32_MAX stands for "before the
  // first item". Without one the positions run 0, 1, 2 up to count.
  bool more = next != nullptr ? next(accumulator, UINT32_MAX, &position) != 0 : count > 0;
  // The check against count also ends the loop when the library names a position outside the
  // series.
  while (more && position < count) {
    const KcSeriesItem& item = items[position];
    const bool goOn = item ? m_exports.aggregateItem(accumulator, position, item->empty() ? nullptr : item->data(),
                                                     static_cast<uint32_t>(item->size()))
                           : m_exports.aggregateBadItem(accumulator, position);
    if (!goOn) break;
    if (next != nullptr) {
      more = next(accumulator, position, &position) != 0;
    } else {
      ++position;
    }
  }
  // The result is asked for even when an item call ended the loop early.
  const bool done = m_exports.aggregateGetResult(accumulator, result.Record(), &error) != 0;
  if (!done) {
    result.Free();
    // The message is built before the cleanup, since the library may need the accumulator to word
    // it.
    message = ErrorMessage(function, error, accumulator);
  }
  m_exports.aggregateCleanup(accumulator);
  return done;
}

std::string KcExtensionHost::ErrorMessage(const KOR_FNC_SIGNATURE_INFO& function, uint32_t error,
                                          KOR_AGGREGATE accumulator) const {
  std::string text;
  // The code arrives unsigned: 0xFFFFFFFC becomes -4, the domain error.
  if (const char* shared = SharedErrorText(static_cast<int32_t>(error))) {
    text = shared;
  } else {
    auto custom = [&](char16_t* buffer, uint32_t size) {
      return accumulator != nullptr && m_exports.aggregateGetCustomErrorMessage != nullptr
                 ? m_exports.aggregateGetCustomErrorMessage(accumulator, error, buffer, size)
                 : m_exports.getCustomErrorMessage(error, buffer, size);
    };
    const uint32_t length = custom(nullptr, 0);
    if (length > 0) {
      std::u16string buffer(length + 1, u'\0');
      buffer.resize(custom(buffer.data(), length));
      text = korvane::Utf16ToUtf8(buffer);
    } else {
      text = "error " + std::to_string(static_cast<int32_t>(error));
    }
  }
  return "Error: \"" + Narrow(function.szName) + "\" - " + text;
}

}  // namespace xflhost
