/*
 * Reads and writes single registry values and interprets the texts in them. ReadSettingText and
 * ReadSettingNumber both go through ReadValue, which opens and closes the key on each call;
 * nothing is cached, so a changed value shows at the next read. ParseTimeSetting and IsYes touch
 * no registry and work on text the caller has already read.
 */
#include "korserver/server_settings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"

namespace korserver {
namespace {

constexpr DWORD kSettingBufferSize = 256;

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char above 127 can be; hence the cast
  // through unsigned char.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// The value's type and bytes; nothing when the key or value is missing.
std::optional<std::pair<DWORD, std::string>> ReadValue(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  char buffer[kSettingBufferSize] = {};
  DWORD size = sizeof buffer;
  DWORD type = 0;
  // A value of more than 256 bytes, terminator included, fails here with ERROR_MORE_DATA and so
  // counts as missing.
  const LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return std::make_pair(type, std::string(buffer, size));
}

}  // namespace

std::optional<std::string> ReadSettingText(const char* name) {
  const auto value = ReadValue(name);
  if (!value) return std::nullopt;
  const auto& [type, bytes] = *value;
  // Cuts at the first zero byte: the stored "yes" usually comes with its terminator as 4 bytes,
  // and IsYes would not match it with the zero attached.
  if (type == REG_SZ) return std::string(bytes.c_str());
  if (type == REG_DWORD && bytes.size() == 4) {
    // Signed on purpose of the text form: 0xFFFFFFFF becomes "-1" here, while ReadSettingNumber
    // returns 4294967295.
    int32_t number = 0;
    std::memcpy(&number, bytes.data(), 4);
    return std::to_string(number);
  }
  return std::nullopt;
}

std::optional<uint32_t> ReadSettingNumber(const char* name) {
  const auto value = ReadValue(name);
  if (!value || value->first != REG_DWORD || value->second.size() != 4) return std::nullopt;
  uint32_t number = 0;
  std::memcpy(&number, value->second.data(), 4);
  return number;
}

bool WriteSettingText(const char* name, const std::string& text) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  // The size counts the terminating zero, as REG_SZ data should include it.
  const LSTATUS status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                        static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// Leading blanks and letter case do not matter. With kIdleTimeUnits, "20 Minutes after idle" gives
// 20 * 60 = 1200, while "minutes after idle" has its unit at position 0 and gives nothing.
std::optional<int32_t> ParseTimeSetting(const std::string& text, const TimeUnits& units) {
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  const std::string lower = Lower(text.substr(start));
  // A unit counts only with something before it: the number.
  const auto hasUnit = [&lower](const char* unit) {
    const size_t at = lower.find(Lower(unit));
    return at != std::string::npos && at > 0;
  };
  double seconds = 0;
  if (hasUnit(units.seconds)) {
    // Seconds are read as a whole number, so "1.5 seconds" gives 1, whereas "1.5 minutes" gives
    // 90. A number too big for strtoll saturates and fails the range test below.
    seconds = static_cast<double>(std::strtoll(lower.c_str(), nullptr, 10));
  } else if (hasUnit(units.minutes)) {
    seconds = std::trunc(std::strtod(lower.c_str(), nullptr) * 60);
  } else if (hasUnit(units.hours)) {
    seconds = std::trunc(std::strtod(lower.c_str(), nullptr) * 3600);
  } else if (lower.compare(0, std::strlen(units.never), Lower(units.never)) == 0) {
    // Cannot be mistaken for a parsed time, since those are at least 1.
    return -1;
  } else {
    return std::nullopt;
  }
  // Kept as a 64-bit count inside: a text past 2^31 - 1 seconds fails
  // rather than wrap into another time.
  if (!(seconds > 0) || seconds > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(seconds);
}

// A missing text is not "yes"; a caller whose default is on has to test for that itself, as
// ReadLoggingStatus does.
bool IsYes(const std::optional<std::string>& text) { return text && Lower(*text) == "yes"; }

}  // namespace korserver
