// Whether a call raised a class-library exception of the given class; the
// exception, thrown as a pointer, is deleted.
#pragma once

#include <functional>

#include "platform/afx/afx.h"

namespace korvane::test {

template <class E>
bool Thrown(const std::function<void()>& call) {
  try {
    call();
  } catch (E* e) {
    e->Delete();
    return true;
  } catch (CException* e) {
    e->Delete();
  }
  return false;
}

}  // namespace korvane::test
