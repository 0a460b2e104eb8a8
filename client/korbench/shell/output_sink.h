// The studio's output: the lines its output bar shows, each of one kind
// (0 information, 1 error, 2 warning, 3 green, 4 blue). Compiles and
// design-time evaluations write here from the user-interface thread; the
// main frame becomes the listener when it opens. Without a listener a line
// goes to standard error, so a headless run loses none.
#pragma once

#include "platform/afx/cstring.h"

enum KeOutputMessageKind : int {
  OutputInformation = 0,
  OutputError = 1,
  OutputWarning = 2,
  OutputGreen = 3,
  OutputBlue = 4,
};

class KiOutputListener {
 public:
  virtual ~KiOutputListener() = default;
  virtual void OnOutputMessage(const CString& text, int kind) = 0;
};

namespace korvane::studio {

// Hands the line to the listener, or writes it to standard error.
void AddOutputMessage(const CString& text, int kind);
// Makes the listener (none for null) the one that takes the lines and
// answers the one before.
KiOutputListener* SetOutputListener(KiOutputListener* listener);

}  // namespace korvane::studio
