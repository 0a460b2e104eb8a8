// Helpers of the KorServer tests: the world server's settings written into
// a test's own registry, and UTF-16 texts for the interfaces.
#pragma once

#include <cstdint>
#include <string>

#include "korserver/server_settings.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/ole/oleauto.h"

namespace korserver_test {

inline void SetSetting(const char* name, const std::string& text) {
  ASSERT_TRUE(korserver::WriteSettingText(name, text));
}

inline void SetSettingNumber(const char* name, uint32_t number) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, korserver::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegCloseKey(key);
}

inline std::u16string W(const std::string& text) { return korvane::Utf8ToUtf16(text); }

// The BSTR's text, freeing it.
inline std::string Take(BSTR text) {
  if (text == nullptr) return "<null>";
  std::string out = korvane::Utf16ToUtf8(std::u16string_view(text, SysStringLen(text)));
  SysFreeString(text);
  return out;
}

inline std::string ModulePath() { return std::string(KORVANE_BINARY_DIR) + "/bin/libkorserver.so"; }

}  // namespace korserver_test
