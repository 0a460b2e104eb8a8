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

// A listener for as long as it lives: it takes the lines from its
// construction on, and the listener before takes them again after it.
class KcScopedOutputListener : public KiOutputListener {
 public:
  KcScopedOutputListener() : m_before(SetOutputListener(this)) {}
  ~KcScopedOutputListener() override { SetOutputListener(m_before); }
  KcScopedOutputListener(const KcScopedOutputListener&) = delete;
  KcScopedOutputListener& operator=(const KcScopedOutputListener&) = delete;

 protected:
  // Hands the line to the listener before (standard error without one).
  void PassOn(const CString& text, int kind) {
    SetOutputListener(m_before);
    AddOutputMessage(text, kind);
    SetOutputListener(this);
  }

 private:
  KiOutputListener* m_before;
};

}  // namespace korvane::studio
