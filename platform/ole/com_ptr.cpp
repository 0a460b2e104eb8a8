/*
 * Writes a ComError's text into the error's own buffer, valid while that error lives.
 */
#include "platform/ole/com_ptr.h"

#include <cstdio>

namespace korvane::ole {

const char* ComError::what() const noexcept {
  std::snprintf(m_text, sizeof m_text, "Component error 0x%08X", static_cast<unsigned>(m_hr));
  return m_text;
}

}  // namespace korvane::ole
