// Fuzz entry point of the argument string of a query request: the bytes are
// decoded as the canonical form of NAME=VALUE entries, and each entry's name
// and value are read back.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "korserver/query.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
  std::map<std::string, CString> values;
  if (DecodeQueryArguments(text, values)) {
    size_t total = 0;
    for (const auto& [name, value] : values) total += name.size() + static_cast<size_t>(value.GetLength());
    (void)total;
  }
  return 0;
}
