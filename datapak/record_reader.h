// The byte source of the readers of result data (values, rows, row layouts,
// column descriptions and packets). Records are read from a buffer with
// inline steps; only when the buffer runs short does the source fetch more:
//
// - FileRecordReader reads a file a large block at a time, so that reading a
//   packet costs no call per field;
// - ArchiveRecordReader reads from a class library archive exactly the bytes
//   that the record asks for, never more, so that the archive stands right
//   after the record when the reader is done (the Serialize functions use it).
//
// Every count and size read from the input is checked with Require against
// the bytes that remain before anything is made for it. Reading past the end
// raises the end-of-file archive exception.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/afx/afx.h"

namespace korvane {

class RecordReader {
 public:
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // Raises the end-of-file archive exception unless at least `count` more
  // bytes remain.
  void Require(ULONGLONG count) {
    if (count > Buffered()) RequireMore(count);
  }

  // The next `count` bytes (at most Capacity()), which stay valid until the
  // next read. Fixed-width fields take at most kLargestTake bytes; ReadText
  // takes longer texts.
  const BYTE* Take(size_t count) {
    if (count > Buffered()) Fill(count);
    const BYTE* at = m_next;
    m_next += count;
    return at;
  }
  // The next bytes as they lie in the buffer: at least one, at most `most`.
  const BYTE* TakeSome(size_t most, size_t& taken);

  template <class T>
  T Read() {
    T value;
    std::memcpy(&value, Take(sizeof value), sizeof value);
    return value;
  }
  BYTE ReadByte() { return *Take(1); }
  void Read(void* bytes, size_t count);

  // A text of `length` bytes that remain (the caller has required them).
  void ReadText(size_t length, CString& text);

  static constexpr size_t kLargestTake = 64;

  // The most bytes that one Take can give.
  size_t Capacity() const { return m_capacity; }
  // How many bytes can be taken without fetching more.
  size_t Buffered() const { return static_cast<size_t>(m_end - m_next); }
  // The buffered bytes from the next one on (Buffered() of them), for a
  // reader that looks at several fields at once, and the step past the
  // bytes it took of them.
  const BYTE* Next() const { return m_next; }
  void Skip(size_t count) { m_next += count; }

 protected:
  // The buffer needs room for kLargestTake bytes at least.
  RecordReader(BYTE* buffer, size_t capacity)
      : m_buffer(buffer), m_capacity(capacity), m_next(buffer), m_end(buffer) {}
  ~RecordReader() = default;

  // Moves the unread bytes to the start of the buffer.
  void Compact();

  // Raises end of file unless `count` bytes remain, counting the buffer.
  virtual void RequireMore(ULONGLONG count) = 0;
  // Makes at least `count` bytes (no more than the capacity) buffered, or
  // raises end of file.
  virtual void Fill(size_t count) = 0;
  // Reads `count` bytes past the buffer, which is empty, straight into
  // `bytes`, or raises end of file.
  virtual void ReadPastBuffer(BYTE* bytes, size_t count) = 0;

  BYTE* const m_buffer;
  const size_t m_capacity;
  BYTE* m_next;
  BYTE* m_end;
};

// Reads a file from its current position to its end, a buffer at a time.
class FileRecordReader final : public RecordReader {
 public:
  FileRecordReader(CFile& file, BYTE* buffer, size_t capacity);

 private:
  void RequireMore(ULONGLONG count) override;
  void Fill(size_t count) override;
  void ReadPastBuffer(BYTE* bytes, size_t count) override;
  [[noreturn]] void ThrowEndOfFile() const;

  CFile& m_file;
  ULONGLONG m_left;  // bytes of the file not read yet
};

// Reads from an archive exactly the bytes asked for.
class ArchiveRecordReader final : public RecordReader {
 public:
  explicit ArchiveRecordReader(CArchive& ar) : RecordReader(m_own, sizeof m_own), m_ar(ar) {}

 private:
  void RequireMore(ULONGLONG count) override;
  void Fill(size_t count) override;
  void ReadPastBuffer(BYTE* bytes, size_t count) override;

  CArchive& m_ar;
  BYTE m_own[1024];
};

}  // namespace korvane
