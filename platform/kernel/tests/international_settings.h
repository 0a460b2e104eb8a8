// Writes values of the user's regional settings ("Control Panel\International")
// as texts, for tests that read numbers and dates the user's way.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"

namespace korvane::test {

using InternationalValues = std::vector<std::pair<const char*, const char*>>;

inline void WriteInternationalValues(const InternationalValues& values) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, value] : values)
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(std::string(value).size() + 1));
  RegCloseKey(key);
}

}  // namespace korvane::test
