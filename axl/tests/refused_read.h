// Reading damaged records: whether a reader refuses the bytes with the class
// library's user exception or the archive's end of file.
#pragma once

#include <functional>

#include "gpk/tests/archive_bytes.h"

namespace axl_test {

inline bool IsRefused(gpk_test::Bytes bytes, const std::function<void(CArchive&)>& read) {
  try {
    gpk_test::Load(std::move(bytes), read);
  } catch (CUserException* e) {
    e->Delete();
    return true;
  } catch (CArchiveException* e) {
    e->Delete();
    return true;
  }
  return false;
}

}  // namespace axl_test
