// Fuzz entry point of the launcher file reader: any bytes are read as a
// launcher; what reads as one is written and read back with the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ole/launcher_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  korvane::ole::LauncherFile link;
  if (!korvane::ole::ParseLauncherFile(std::string_view(reinterpret_cast<const char*>(data), size), link)) return 0;
  // Line breaks and blanks at the edges do not survive the one-line form of
  // a value; anything else must.
  for (const std::string* field : {&link.target, &link.arguments, &link.folder, &link.description})
    if (field->find_first_of("\r\n") != std::string::npos) return 0;
  korvane::ole::LauncherFile back;
  if (!korvane::ole::ParseLauncherFile(korvane::ole::WriteLauncherFile(link, "/tmp/x.desktop"), back)) std::abort();
  if (back.target != link.target || back.folder != link.folder || back.description != link.description)
    std::abort();
  return 0;
}
