// CMemFile: a file in memory.
//
// It grows in steps of nGrowBytes (1024 by default). Over an attached buffer
// with nGrowBytes 0 it is fixed: its length is the buffer's size, and writing
// past the buffer raises CMemoryException. A growable attached buffer must come
// from malloc, since growing reallocates it; the buffer stays the caller's
// (Detach gives it back). Bytes between the old end and a write past it read
// as zeros.
#pragma once

#include "platform/afx/file.h"
#include "platform/kernel/memory.h"

class CMemFile : public CFile {
  DECLARE_DYNAMIC(CMemFile)
 public:
  explicit CMemFile(UINT nGrowBytes = 1024);
  CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  ~CMemFile() override;

  // With nGrowBytes 0 the file holds the nBufferSize bytes of the buffer;
  // otherwise it starts empty.
  void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  // Gives the buffer back to the caller and empties the file.
  BYTE* Detach();

  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetPosition() const override;
  ULONGLONG GetLength() const override;
  void SetLength(ULONGLONG dwNewLen) override;
  void Flush() override;
  void Close() override;
  void Abort() override;
  // Memory files cannot be locked: CNotSupportedException.
  void LockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;
  void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;

 protected:
  // Memory management, for files over other kinds of memory.
  virtual BYTE* Alloc(SIZE_T nBytes);
  virtual BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes);
  virtual void Free(BYTE* lpMem);
  // Makes the buffer at least dwNewLen bytes, in steps of the grow size.
  virtual void GrowFile(SIZE_T dwNewLen);

  UINT m_nGrowBytes;
  SIZE_T m_nPosition = 0;
  SIZE_T m_nBufferSize = 0;
  SIZE_T m_nFileSize = 0;
  BYTE* m_lpBuffer = nullptr;
  BOOL m_bAutoDelete = TRUE;  // the buffer is ours to free
};

// CSharedFile: a memory file over a block of global memory (GlobalAlloc), as
// the clipboard and drag and drop hand blocks over. It grows geometrically
// (at least by the grow size, else by half of what it holds), so writing n
// bytes costs O(n). Detach gives the block, cut to the file's length, to
// the caller; SetHandle reads (and, with bAllowGrow, extends) a block.
class CSharedFile : public CMemFile {
  DECLARE_DYNAMIC(CSharedFile)
 public:
  explicit CSharedFile(UINT nAllocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT nGrowBytes = 4096);
  ~CSharedFile() override;

  // The block, unlocked and cut to the file's length; the file is empty
  // afterwards. Null when the file holds no block.
  HGLOBAL Detach();
  // The file over the block (its whole size); the block becomes the
  // file's and is freed with it unless detached.
  void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);

 protected:
  BYTE* Alloc(SIZE_T nBytes) override;
  BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes) override;
  void Free(BYTE* lpMem) override;
  void GrowFile(SIZE_T dwNewLen) override;

  UINT m_nAllocFlags;
  HGLOBAL m_hGlobalMemory = nullptr;
  BOOL m_bAllowGrow = TRUE;
};
