// The class library's long binary value: a moveable global memory block and
// the count of its bytes that hold data. The value owns its block.
#pragma once

#include "platform/kernel/memory.h"

class CLongBinary {
 public:
  CLongBinary() = default;
  ~CLongBinary() {
    if (m_hData != nullptr) GlobalFree(m_hData);
  }
  CLongBinary(const CLongBinary&) = delete;
  CLongBinary& operator=(const CLongBinary&) = delete;

  HGLOBAL m_hData = nullptr;
  SIZE_T m_dwDataLength = 0;
};
