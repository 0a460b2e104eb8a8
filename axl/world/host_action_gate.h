// The gate through which hosts run a world's launch and open actions. A
// world that comes from elsewhere is not trusted to start programs: each
// command runs only after the user agrees in a box that names it. A
// document is only ever opened (the verb "open" or none); any other verb is
// refused before anyone is asked. The runners are the host's: they start
// the program through Winext's launcher (never through a shell) and hand a
// document to the desktop's opener.
#pragma once

#include <functional>

#include "platform/afx/afx.h"

class KcHostActionGate {
 public:
  using LaunchRunner = std::function<bool(const CString& commandLine, bool wait)>;
  using OpenRunner = std::function<bool(const CString& document)>;

  // Asks once unless the world is trusted; true when the command ran.
  static bool LaunchApp(const CString& commandLine, bool wait, bool trusted, const LaunchRunner& run);
  // Refuses other verbs with a message in `error`; asks once unless the
  // world is trusted; true when the document was opened.
  static bool ShellExecute(const CString& document, const CString& verb, bool trusted,
                           const OpenRunner& open, CString* error);

 private:
  // A yes/no box with the question; true for yes.
  static bool Confirm(UINT questionId, const CString& subject);
};
