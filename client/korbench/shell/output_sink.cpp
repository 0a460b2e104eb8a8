/*
 * Hands each output line to the single registered listener, or writes it to standard error when
 * none is set.
 */
#include "client/korbench/shell/output_sink.h"

#include <cstdio>

namespace korvane::studio {

namespace {
KiOutputListener* g_outputListener = nullptr;
}  // namespace

void AddOutputMessage(const CString& text, int kind) {
  if (g_outputListener != nullptr) {
    g_outputListener->OnOutputMessage(text, kind);
    return;
  }
  // Kind 1 prints as "korbench: error: text"; kinds 0, 3, 4 and those out of range get no prefix.
  static constexpr const char* kKinds[] = {"", "error: ", "warning: ", "", ""};
  const char* prefix = kind >= 0 && kind < 5 ? kKinds[kind] : "";
  std::fprintf(stderr, "korbench: %s%s\n", prefix, static_cast<LPCTSTR>(text));
}

KiOutputListener* SetOutputListener(KiOutputListener* listener) {
  KiOutputListener* previous = g_outputListener;
  g_outputListener = listener;
  return previous;
}

}  // namespace korvane::studio
