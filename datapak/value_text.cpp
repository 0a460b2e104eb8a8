#include "datapak/value_text.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace korvane {

void ValueText::FreeAllocation() { std::free(const_cast<char*>(m_bytes)); }

void ValueText::Empty() {
  FreeOwn();
  m_where = Where::Inside;
  m_inline[0] = '\0';
  m_length = 0;
}

char* ValueText::AssignNew(size_t length) {
  if (length > INT_MAX) AfxThrowMemoryException();
  char* bytes = nullptr;
  if (length <= kInsideCapacity) {
    Empty();
    bytes = m_inline;
  } else {
    bytes = static_cast<char*>(std::malloc(length + 1));
    if (bytes == nullptr) {
      Empty();
      AfxThrowMemoryException();
    }
    FreeOwn();
    m_bytes = bytes;
    m_where = Where::Own;
  }
  bytes[length] = '\0';
  m_length = static_cast<uint32_t>(length);
  return bytes;
}

void ValueText::Assign(std::string_view bytes) {
  const char* held = GetString();
  const std::less<const char*> before;
  if (!before(bytes.data(), held) && before(bytes.data(), held + m_length)) {
    // A part of this text, which is replaced below.
    ValueText copy;
    copy.Assign(bytes);
    Assign(copy.View());
    return;
  }
  char* to = AssignNew(bytes.size());
  if (!bytes.empty()) std::memcpy(to, bytes.data(), bytes.size());
}


}  // namespace korvane
