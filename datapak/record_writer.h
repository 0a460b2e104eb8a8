// The byte sink of the writers of result data: records are put into a buffer
// with inline steps and handed to the class library's archive a block at a
// time, so that writing a packet costs no archive call per field. The bytes
// reach the archive with Flush (and whenever the buffer is full); a writer
// left without Flush, as when a record fails half way, hands over nothing
// more.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/afx/afx.h"

namespace korvane {

class RecordWriter {
 public:
  RecordWriter(CArchive& ar, BYTE* buffer, size_t capacity)
      : m_ar(ar), m_buffer(buffer), m_next(buffer), m_end(buffer + capacity) {}
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  void Write(const void* bytes, size_t count) {
    if (count > static_cast<size_t>(m_end - m_next)) {
      WritePastBuffer(bytes, count);
      return;
    }
    std::memcpy(m_next, bytes, count);
    m_next += count;
  }
  // A fixed-width number in its bytes (little-endian, as the machine holds it).
  template <class T>
  void Put(T value) {
    Write(&value, sizeof value);
  }
  void PutByte(BYTE value) {
    if (m_next == m_end) Flush();
    *m_next++ = value;
  }

  // Room for `count` bytes in the buffer, written by the caller and then
  // handed on with Advance; null when the buffer has no such room left.
  BYTE* Room(size_t count) { return count <= static_cast<size_t>(m_end - m_next) ? m_next : nullptr; }
  void Advance(size_t count) { m_next += count; }

  // Hands the buffered bytes to the archive.
  void Flush();

 private:
  void WritePastBuffer(const void* bytes, size_t count);

  CArchive& m_ar;
  BYTE* const m_buffer;
  BYTE* m_next;
  BYTE* const m_end;
};

}  // namespace korvane
