// A host of the extension-function interface: loads a library by file name,
// binds its exports in the order hosts look them up, reads its version,
// categories and signatures, evaluates functions and aggregates, frees every
// result by its type code and words errors as "Error: "name" - text".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/xfl/extension_exports.h"
#include "common/xfl/kor_extension.h"
#include "platform/kernel/module.h"

namespace xflhost {

// The exports of a library, bound by the rules every host shares.
using KcExtensionExports = ::KcExtensionExports;

// A result record that the host owns: freed by its type code when it goes.
class KcHostValue {
 public:
  KcHostValue() : m_value{} {}
  KcHostValue(const KcHostValue&) = delete;
  KcHostValue& operator=(const KcHostValue&) = delete;
  ~KcHostValue() { KorFreeValue(&m_value); }

  KOR_FNC_VARIANT* Record() { return &m_value; }
  const KOR_FNC_VARIANT& operator*() const { return m_value; }
  const KOR_FNC_VARIANT* operator->() const { return &m_value; }
  void Free() { KorFreeValue(&m_value); }

 private:
  KOR_FNC_VARIANT m_value;
};

// One item of a series: its evaluated arguments, or nothing for a row whose
// arguments could not be evaluated.
using KcSeriesItem = std::optional<std::vector<KOR_FNC_VARIANT>>;

class KcExtensionHost {
 public:
  // Loads the library; null with a message when it cannot be loaded or is
  // no function library.
  static std::unique_ptr<KcExtensionHost> Load(const std::string& fileName, std::string& message);
  ~KcExtensionHost();
  KcExtensionHost(const KcExtensionHost&) = delete;
  KcExtensionHost& operator=(const KcExtensionHost&) = delete;

  const KcExtensionExports& Exports() const { return m_exports; }
  const KOR_EXT_VERSION_INFO& Version() const { return m_version; }
  const std::vector<KOR_FNC_CATEGORY_INFO>& Categories() const { return m_categories; }
  const std::vector<KOR_FNC_SIGNATURE_INFO>& Signatures() const { return m_signatures; }
  bool SupportsAggregates() const { return m_exports.aggregateInit != nullptr; }

  const KOR_FNC_SIGNATURE_INFO* FindFunction(std::string_view name) const;
  // The function's name followed by its help text; empty when it has none.
  std::u16string Help(uint32_t functionId) const;

  // Evaluates a function that is no aggregate. On failure the message holds
  // the host's error text and the result is empty.
  bool Evaluate(const KOR_FNC_SIGNATURE_INFO& function, const std::vector<KOR_FNC_VARIANT>& args, KcHostValue& result,
                std::string& message) const;
  // Evaluates an aggregate over a series, item by item in the library's
  // order, and cleans the accumulator up.
  bool Aggregate(const KOR_FNC_SIGNATURE_INFO& function, const std::vector<KcSeriesItem>& items, KcHostValue& result,
                 std::string& message) const;

  // "Error: "name" - text", the text of a shared code or the library's own.
  std::string ErrorMessage(const KOR_FNC_SIGNATURE_INFO& function, uint32_t error,
                           KOR_AGGREGATE accumulator = nullptr) const;

 private:
  explicit KcExtensionHost(HMODULE module) : m_module(module) {}
  bool Bind(std::string& message);

  HMODULE m_module;
  KcExtensionExports m_exports;
  KOR_EXT_VERSION_INFO m_version{};
  std::vector<KOR_FNC_CATEGORY_INFO> m_categories;
  std::vector<KOR_FNC_SIGNATURE_INFO> m_signatures;
};

// The host's texts of the shared error codes -1 to -11; null for others.
const char* SharedErrorText(int32_t error);

}  // namespace xflhost
