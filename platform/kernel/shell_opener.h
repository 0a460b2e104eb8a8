// The desktop's opener: shows a document or a web address in the program that
// the desktop associates with it. The default runs xdg-open with the target as
// its one argument (never through a shell command line); tests install a
// stand-in that records what would have been opened.
#pragma once

#include <string>

namespace korvane {

class ShellOpener {
 public:
  virtual ~ShellOpener() = default;
  // Opens the target (a path or a URL) with the working folder given (empty:
  // the caller's); true when the opener started. Returns at once, without
  // waiting for the program that shows the target.
  virtual bool Open(const std::string& target, const std::string& workingFolder) = 0;
};

// The opener in use: the desktop's, unless another was installed.
ShellOpener& CurrentShellOpener();
// Installs an opener that the caller keeps alive (null: the desktop's again)
// and returns the one installed before.
ShellOpener* SetShellOpener(ShellOpener* pOpener);

}  // namespace korvane
