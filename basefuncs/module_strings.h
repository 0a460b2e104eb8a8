// The module's own strings (its name, the category names and the help
// texts), read from the resource table compiled into basefuncsu.xfl.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace basefuncs {

// String `id` of the module as UTF-16, cut to `maxLength` characters;
// nullopt when the module has no such string.
std::optional<std::u16string> LoadModuleString(uint32_t id, size_t maxLength);

// Copies the text into a buffer of `capacity` characters (its terminating
// null included), cut to fit.
void CopyText(const std::u16string& text, char16_t* buffer, size_t capacity);

}  // namespace basefuncs
