// The text of a result value: its bytes, always followed by a zero byte, and
// their count (zero bytes inside are kept). A short text lies inside the
// object, a longer one in an allocation of its own; a text read with its value
// from a packet lies in the storage that the value was carved from
// (value_storage.h), right after the value, and lives as long as it does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/afx/afx.h"

namespace korvane {

class ValueText {
 public:
  ValueText() : m_inline{} {}
  ~ValueText() { FreeOwn(); }
  ValueText(const ValueText&) = delete;
  ValueText& operator=(const ValueText&) = delete;

  const char* GetString() const { return m_where == Where::Inside ? m_inline : m_bytes; }
  int GetLength() const { return static_cast<int>(m_length); }
  bool IsEmpty() const { return m_length == 0; }
  std::string_view View() const { return {GetString(), m_length}; }
  operator CString() const { return CString(GetString(), GetLength()); }

  void Empty();
  // A copy of the bytes. The class library's memory exception when there is
  // no room; the text is then empty.
  void Assign(std::string_view bytes);
  // Room for `length` bytes (and the zero after them), to be written by the
  // caller; as Assign.
  char* AssignNew(size_t length);
  // Bytes (followed by a zero byte) held by storage that outlives the text.
  void Lend(const char* bytes, size_t length) {
    FreeOwn();
    m_bytes = bytes;
    m_length = static_cast<uint32_t>(length);
    m_where = Where::Lent;
  }
  // The room inside, all kInsideCapacity + 1 bytes of it, for a text of
  // `length` bytes (at most kInsideCapacity) written by the caller with its
  // zero byte, in place of an empty text.
  char* InsideRoom(size_t length) {
    m_length = static_cast<uint32_t>(length);
    return m_inline;
  }
  // The text's bytes when they lie inside it, where kInsideCapacity + 1 bytes
  // can be read; else null.
  const char* InsideBytes() const { return m_where == Where::Inside ? m_inline : nullptr; }
  // Whether the bytes are an allocation of the text's own, which goes with it.
  bool OwnsAllocation() const { return m_where == Where::Own; }

  static constexpr size_t kInsideCapacity = 15;

 private:
  enum class Where : uint8_t { Inside, Own, Lent };

  void FreeOwn() {
    if (m_where == Where::Own) FreeAllocation();
  }
  void FreeAllocation();

  union {
    char m_inline[kInsideCapacity + 1];
    const char* m_bytes;
  };
  uint32_t m_length = 0;
  Where m_where = Where::Inside;
};

}  // namespace korvane
