// CArchive: the class library's binary archive over a CFile.
//
// Records are byte-exact and little-endian. Integers are written at their fixed
// widths (int and unsigned as 32 bits); there is deliberately no operator for
// long or unsigned long, whose width differs between platforms, nor for other
// pointers than texts and CObject, so `ar << someLong` does not compile.
//
// Texts use the string form: a length prefix and the bytes, no terminator. The
// prefix is one byte for 0 to 254; 0xFF and a 16-bit length for 255 to 65533;
// 0xFF, 0xFFFF and a 32-bit length from 65534 on. Texts are written in that
// unmarked form as UTF-8; reading also takes the marked Unicode form (0xFF and
// 0xFFFE, then a prefix counting UTF-16 units, then UTF-16LE) and converts it to
// UTF-8. Counts of the class library's arrays and lists use the count form: a
// 16-bit word below 0xFFFF, else 0xFFFF and a 32-bit count.
//
// Objects written with WriteObject (or << of a CObject pointer) carry the class
// library's tags: 0 for null, 0xFFFF and the class record the first time a
// class appears, 0x8000 | index for a class seen before, the index alone for an
// object seen before (0x7FFF and a 32-bit tag when the index does not fit).
//
// Reading past the end of the data raises CArchiveException::endOfFile, writing
// to a loading archive readOnly and reading from a storing one writeOnly.
#pragma once

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/afx/cstring.h"
#include "platform/afx/object.h"
#include "platform/kernel/win_types.h"

class CFile;

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

  // nBufSize bytes of buffer (at least 128); lpBuf, when given, is used as the
  // buffer and stays the caller's.
  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
  // Closes the archive (flushing a storing one) unless bNoFlushOnDelete was given
  // or it is already closed. A failure while flushing here is dropped: call
  // Close to see it.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  // TRUE when a loading archive has no read-ahead bytes left in its buffer.
  BOOL IsBufferEmpty() const { return m_nBufCur == m_nBufMax; }
  // Loading: how many read-ahead bytes the buffer still holds.
  UINT GetReadAheadCount() const { return m_nBufMax - m_nBufCur; }
  CFile* GetFile() const { return m_pFile; }

  // Storing: writes the buffer to the file. Loading: sets the file back to just
  // after the bytes read so far.
  void Flush();
  // Flushes and detaches from the file (the file stays open).
  void Close();
  // Detaches without writing what is buffered.
  void Abort();

  // Raw bytes. Read returns how many bytes it read (fewer at the end of the
  // data); EnsureRead raises endOfFile unless all nCount bytes are there.
  UINT Read(void* lpBuf, UINT nMax);
  void EnsureRead(void* lpBuf, UINT nCount);
  // A world's records are mostly writes of a few bytes, so bytes that fit in
  // the buffer are copied there inline; the rest go through WriteThrough.
  void Write(const void* lpBuf, UINT nMax) {
    if (nMax <= m_nBufSize - m_nBufCur && IsStoring()) {
      if (nMax > 0) std::memcpy(m_lpBuf + m_nBufCur, lpBuf, nMax);
      m_nBufCur += nMax;
      return;
    }
    WriteThrough(lpBuf, nMax);
  }

  // Lines of text. WriteString writes the text as it stands (no line end is
  // added). ReadString reads up to a line feed, drops the line end ("\n" or
  // "\r\n") and gives FALSE at the end of the data.
  void WriteString(LPCTSTR lpsz);
  BOOL ReadString(CString& rString);

  void WriteCount(DWORD_PTR dwCount);
  DWORD_PTR ReadCount();

  // Objects with class tags; ReadObject raises badClass when the object read is
  // not of pClassRefRequested (when given) and badIndex for a tag that refers
  // to nothing read before.
  void WriteObject(const CObject* pOb);
  CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
  void WriteClass(const CRuntimeClass* pClassRef);
  CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                           UINT* pSchema = nullptr, DWORD* pObTag = nullptr);
  // Writes or reads a class record by the archive's direction; loading keeps the
  // schema read for GetObjectSchema.
  void SerializeClass(const CRuntimeClass* pClassRef);
  // The schema of the object being read, once; (UINT)-1 after that.
  UINT GetObjectSchema();
  void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

  // A text in the string form (see above). A short text that fits in the
  // buffer, the common case in a world's records, takes one check and goes
  // inline: its one-byte prefix, then its bytes.
  void WriteText(const char* lpText, UINT nLength) {
    const UINT nCur = m_nBufCur;
    if (nLength < 0xFF && nCur + nLength < m_nStoreEnd) {
      m_nBufCur = nCur + nLength + 1;
      BYTE* at = m_lpBuf + nCur;
      at[0] = static_cast<BYTE>(nLength);
      CopyShortText(at + 1, lpText, nLength);
      return;
    }
    WriteTextThrough(lpText, nLength);
  }

  // Fixed-width values, inline like Write's buffered path.
  CArchive& operator<<(BYTE by) { return WriteValue(by); }
  CArchive& operator<<(WORD w) { return WriteValue(w); }
  CArchive& operator<<(DWORD dw) { return WriteValue(dw); }  // also UINT and unsigned
  CArchive& operator<<(int i) { return WriteValue(static_cast<int32_t>(i)); }  // also LONG: 32 bits
  CArchive& operator<<(short w) { return WriteValue(w); }
  CArchive& operator<<(char ch) { return WriteValue(ch); }
  CArchive& operator<<(bool b) { return WriteValue(static_cast<BYTE>(b ? 1 : 0)); }  // one byte, 0 or 1
  CArchive& operator<<(float f) { return WriteValue(f); }
  CArchive& operator<<(double d) { return WriteValue(d); }
  CArchive& operator<<(long long ll) { return WriteValue(static_cast<int64_t>(ll)); }
  CArchive& operator<<(unsigned long long ull) { return WriteValue(static_cast<uint64_t>(ull)); }
  CArchive& operator<<(LPCTSTR lpsz);  // the string form
  CArchive& operator<<(long) = delete;
  CArchive& operator<<(unsigned long) = delete;
  CArchive& operator<<(const void*) = delete;

  CArchive& operator>>(BYTE& by);
  CArchive& operator>>(WORD& w);
  CArchive& operator>>(DWORD& dw);
  CArchive& operator>>(int& i);
  CArchive& operator>>(short& w);
  CArchive& operator>>(char& ch);
  CArchive& operator>>(bool& b);
  CArchive& operator>>(float& f);
  CArchive& operator>>(double& d);
  CArchive& operator>>(long long& ll);
  CArchive& operator>>(unsigned long long& ull);
  CArchive& operator>>(long&) = delete;
  CArchive& operator>>(unsigned long&) = delete;

  // Placeholder for the document being loaded or stored.
  void* m_pDocument = nullptr;

 private:
  // A value that fits in the buffer is copied there as one store.
  template <class T>
  CArchive& WriteValue(T value) {
    if (m_nBufCur + sizeof value <= m_nStoreEnd) {
      std::memcpy(m_lpBuf + m_nBufCur, &value, sizeof value);
      m_nBufCur += sizeof value;
      return *this;
    }
    WriteThrough(&value, sizeof value);
    return *this;
  }
  // Write's path for bytes that do not fit in the buffer, or for a loading
  // archive (which it refuses).
  void WriteThrough(const void* lpBuf, UINT nMax);
  // WriteText's path for the other texts: the prefix as the length needs it,
  // then the bytes through Write.
  void WriteTextThrough(const char* lpText, UINT nLength);
  // Copies fewer than 255 bytes; up to 32 by a few overlapping loads and
  // stores, without a call.
  static void CopyShortText(BYTE* to, const char* from, UINT n) {
    if (n > 32) {
      std::memcpy(to, from, n);
    } else if (n >= 16) {
      CopyOverlapping<16>(to, from, n);
    } else if (n >= 8) {
      CopyOverlapping<8>(to, from, n);
    } else if (n >= 4) {
      CopyOverlapping<4>(to, from, n);
    } else if (n > 0) {
      to[0] = static_cast<BYTE>(from[0]);
      to[n / 2] = static_cast<BYTE>(from[n / 2]);
      to[n - 1] = static_cast<BYTE>(from[n - 1]);
    }
  }
  // n bytes, W <= n <= 2W: the first W and the last W.
  template <UINT W>
  static void CopyOverlapping(BYTE* to, const char* from, UINT n) {
    BYTE head[W], tail[W];
    std::memcpy(head, from, W);
    std::memcpy(tail, from + n - W, W);
    std::memcpy(to, head, W);
    std::memcpy(to + n - W, tail, W);
  }
  template <class T>
  CArchive& ReadValue(T& value);
  void CheckStoring();
  void CheckLoading();
  [[noreturn]] void ThrowArchive(int cause) const;
  void FlushStoreBuffer();
  UINT FillLoadBuffer();
  void WriteObjectTag(DWORD nIndex, DWORD dwFlag);

  CFile* m_pFile;
  UINT m_nMode;
  std::unique_ptr<BYTE[]> m_ownBuffer;
  BYTE* m_lpBuf;
  UINT m_nBufSize;
  UINT m_nBufCur = 0;  // next byte to read or write
  // Storing: the buffer's size; loading: 0, so that no inline write fits and
  // each goes to WriteThrough, which refuses it.
  UINT m_nStoreEnd;
  UINT m_nBufMax = 0;  // loading: end of the bytes read ahead
  UINT m_nObjectSchema = static_cast<UINT>(-1);
  // Storing: index of each object and class written. Loading: the classes and
  // objects read, by index (index 0 is null).
  struct LoadEntry {
    CObject* pObject = nullptr;
    CRuntimeClass* pClass = nullptr;
    UINT nSchema = 0;
  };
  std::unordered_map<const void*, DWORD> m_storeMap;
  std::vector<LoadEntry> m_loadArray;
};

// Texts in the string form (see above).
inline CArchive& operator<<(CArchive& ar, const CString& string) {
  ar.WriteText(string.GetString(), static_cast<UINT>(string.GetLength()));
  return ar;
}
CArchive& operator>>(CArchive& ar, CString& string);

// Objects with their class records.
CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);
