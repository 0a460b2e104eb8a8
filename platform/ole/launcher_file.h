// Shortcuts on this desktop: launcher files ("[Desktop Entry]" with Exec,
// Path, Comment, Icon) and symbolic links, read into and written from the
// fields of a shell link.
//
// Exec holds the target and its arguments: the target is the first word
// (in double quotes when it holds blanks or quoting characters, with \" \`
// \$ \\ inside), the arguments are the rest of the line as it stands. Values
// use the launcher format's escapes (\s \n \t \r \\).
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace korvane::ole {

struct LauncherFile {
  std::string target;
  std::string arguments;
  std::string folder;
  std::string description;
  std::string icon;
};

// Reads the launcher text; false when it is no launcher (no "[Desktop Entry]"
// group, or no Exec or URL entry in it).
bool ParseLauncherFile(std::string_view text, LauncherFile& link);
// The launcher text; its Name is the file's name without folder and extension.
std::string WriteLauncherFile(const LauncherFile& link, const std::string& path);
// Reads a launcher file or a symbolic link (the target it points at, made
// absolute). STG_E_FILENOTFOUND for a missing file, STG_E_INVALIDHEADER for
// one that is neither (or a launcher file past 1 MB).
HRESULT ReadShortcut(const std::string& path, LauncherFile& link);

}  // namespace korvane::ole
