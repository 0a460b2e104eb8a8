/*
 * Stores a list's length as a 16-bit word, raising an archive exception for anything outside 0 to
 * 65535.
 */
#include "client/korbench/props/owning_list.h"

#include "axl/functions/function.h"

namespace korvane::studio {

void WriteShortCount(CArchive& ar, INT_PTR count) {
  if (count < 0 || count > 0xFFFF) AfxThrowArchiveException(CArchiveException::genericException);
  korvane::WriteArchiveWord(ar, static_cast<WORD>(count));
}

}  // namespace korvane::studio
