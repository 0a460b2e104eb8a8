// The world server's settings: values under HKEY_LOCAL_MACHINE
// "SOFTWARE\Tessaro\Korvane\4.0\World Server\Settings", and the time texts
// that some of them hold ("20 minutes after idle", "Never").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korserver {

inline constexpr char kSettingsKey[] = "SOFTWARE\\Tessaro\\Korvane\\4.0\\World Server\\Settings";

// A text setting: a REG_SZ value as it stands, a 4-byte REG_DWORD as its
// decimal text; nothing for a missing key or value, another type, or a text
// longer than the 255 bytes a setting holds.
std::optional<std::string> ReadSettingText(const char* name);
// A number setting: only a REG_DWORD counts.
std::optional<uint32_t> ReadSettingNumber(const char* name);
// Writes a REG_SZ value, creating the key; false when it cannot.
bool WriteSettingText(const char* name, const std::string& text);

// The units of a time text: seconds, minutes, hours, and the word for no
// limit.
struct TimeUnits {
  const char* seconds;
  const char* minutes;
  const char* hours;
  const char* never;
};
inline constexpr TimeUnits kIdleTimeUnits{"seconds after idle", "minutes after idle", "hours after idle", "Never"};
inline constexpr TimeUnits kIntervalUnits{"seconds", "minutes", "hours", "Never"};

// Seconds, or -1 for Never; nothing when the text does not read: no number
// before its unit, a result of 0 or less, or one past 2^31 - 1 seconds.
std::optional<int32_t> ParseTimeSetting(const std::string& text, const TimeUnits& units);

// "yes" in any letter case.
bool IsYes(const std::optional<std::string>& text);

}  // namespace korserver
