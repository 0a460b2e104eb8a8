// Storing into and loading from byte vectors through CMemFile, for the
// class library's own tests.
#pragma once

#include "platform/afx/tests/archive_bytes.h"

namespace afx_test {

using korvane::test::Bytes;
using korvane::test::Load;
using korvane::test::Store;

inline Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace afx_test
