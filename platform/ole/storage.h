// Structured storage: a document of named streams and storages (folders of
// elements) kept in one run of bytes, the lock bytes (ILockBytes) under it, and
// the objects that save their state into a storage (IPersistStorage).
//
// Lock bytes are a byte array read and written at offsets: on a block of
// global memory (CreateILockBytesOnHGlobal) or on a file (the Stg...Docfile
// functions open one). A storage opened on lock bytes reads the whole
// document into memory; its elements are changed there and the document is
// written back, whole, when the root storage is committed or when its last
// reference goes while it was opened for writing. Nothing is written for a
// storage opened only to read.
//
// The document's bytes are a format of our own (little-endian):
//
//   "KORDOCF" and a zero byte      8 bytes
//   format version                 2 bytes, 1 (the only one read)
//   root storage
//
//   storage:  class id (16 bytes), element count (4 bytes), the elements
//             in the order of their names (bytes, compared as they stand)
//   element:  kind (1 byte: 1 storage, 2 stream), name length (1 byte),
//             the name (UTF-8), then for a stream its byte count (4 bytes)
//             and bytes, for a storage the storage
//
// Names are 1 to 31 UTF-16 units long, without "/", "\", ":" or "!", and
// unique within their storage without regard to ASCII case. The reader
// refuses a document that is cut, nested more than 32 storages deep, holds a
// name that breaks these rules, or has bytes after its root storage
// (STG_E_DOCFILECORRUPT); every count is checked against the bytes left.
//
// Every element is opened exclusively (STGM_SHARE_EXCLUSIVE, the only share
// mode taken for elements), once at a time (STG_E_ACCESSDENIED while it is
// open); a stream or storage opened from a read-only storage is read-only.
#pragma once

#include "platform/ole/oleauto.h"
#include "platform/ole/stream.h"

inline constexpr IID IID_ILockBytes = {0x0000000A, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IStorage = {0x0000000B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersist = {0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersistStorage = {
    0x0000010A, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Access and sharing modes.
#define STGM_READ 0x00000000u
#define STGM_WRITE 0x00000001u
#define STGM_READWRITE 0x00000002u
#define STGM_SHARE_DENY_NONE 0x00000040u
#define STGM_SHARE_DENY_READ 0x00000030u
#define STGM_SHARE_DENY_WRITE 0x00000020u
#define STGM_SHARE_EXCLUSIVE 0x00000010u
#define STGM_DIRECT 0x00000000u
#define STGM_TRANSACTED 0x00010000u
#define STGM_FAILIFTHERE 0x00000000u
#define STGM_CREATE 0x00001000u

// Kinds of elements.
#define STGTY_STORAGE 1
#define STGTY_STREAM 2
#define STGTY_LOCKBYTES 3

// What Stat leaves out.
#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1

#define STG_E_ACCESSDENIED (static_cast<HRESULT>(0x80030005u))
#define STG_E_SHAREVIOLATION (static_cast<HRESULT>(0x80030020u))
#define STG_E_WRITEFAULT (static_cast<HRESULT>(0x8003001Du))
#define STG_E_FILEALREADYEXISTS (static_cast<HRESULT>(0x80030050u))
#define STG_E_INVALIDHEADER (static_cast<HRESULT>(0x800300FBu))
#define STG_E_INVALIDNAME (static_cast<HRESULT>(0x800300FCu))
#define STG_E_INVALIDFLAG (static_cast<HRESULT>(0x800300FFu))
#define STG_E_DOCFILECORRUPT (static_cast<HRESULT>(0x80030109u))

// What Stat tells of an element or of lock bytes. The name, when given, is
// task memory the caller frees (CoTaskMemFree).
struct STATSTG {
  LPOLESTR pwcsName;
  DWORD type;
  ULARGE_INTEGER cbSize;
  DWORD grfMode;
  CLSID clsid;
};

typedef LPOLESTR* SNB;

// A byte array read and written at offsets. Reading past the end gives the
// bytes there are (S_OK); writing past the end grows the array.
struct ILockBytes : IUnknown {
  virtual HRESULT ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead) = 0;
  virtual HRESULT WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb, ULONG* pcbWritten) = 0;
  virtual HRESULT Flush() = 0;
  virtual HRESULT SetSize(ULARGE_INTEGER cb) = 0;
  virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;

 protected:
  ~ILockBytes() = default;
};
typedef ILockBytes* LPLOCKBYTES;

struct IStorage : IUnknown {
  // A new empty stream; with STGM_CREATE an element of the name is replaced,
  // without it the name being taken gives STG_E_FILEALREADYEXISTS.
  virtual HRESULT CreateStream(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2,
                               IStream** ppstm) = 0;
  // STG_E_FILENOTFOUND when the storage holds no stream of the name.
  virtual HRESULT OpenStream(LPCOLESTR pwcsName, void* reserved1, DWORD grfMode, DWORD reserved2,
                             IStream** ppstm) = 0;
  virtual HRESULT CreateStorage(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2,
                                IStorage** ppstg) = 0;
  virtual HRESULT OpenStorage(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude,
                              DWORD reserved, IStorage** ppstg) = 0;
  // STG_E_ACCESSDENIED while the element is open.
  virtual HRESULT DestroyElement(LPCOLESTR pwcsName) = 0;
  // Writes the whole document to its lock bytes.
  virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT SetClass(REFCLSID clsid) = 0;
  virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;

 protected:
  ~IStorage() = default;
};
typedef IStorage* LPSTORAGE;

struct IPersist : IUnknown {
  virtual HRESULT GetClassID(CLSID* pClassID) = 0;

 protected:
  ~IPersist() = default;
};

// An object that keeps its state in a storage it is given.
struct IPersistStorage : IPersist {
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT InitNew(IStorage* pStg) = 0;
  virtual HRESULT Load(IStorage* pStg) = 0;
  // fSameAsLoad: the storage is the one the object was loaded from.
  virtual HRESULT Save(IStorage* pStgSave, BOOL fSameAsLoad) = 0;
  // The save is complete; the object may write again (to the storage
  // given, or to its own when null).
  virtual HRESULT SaveCompleted(IStorage* pStgNew) = 0;
  virtual HRESULT HandsOffStorage() = 0;

 protected:
  ~IPersistStorage() = default;
};
typedef IPersistStorage* LPPERSISTSTORAGE;

// Lock bytes on a global memory block (a new moveable one for null), which
// grows with the writes; freed with the last release when fDeleteOnRelease.
HRESULT CreateILockBytesOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, ILockBytes** pplkbyt);
// The block under lock bytes made by CreateILockBytesOnHGlobal; its size
// may exceed the bytes written (Stat gives their number).
HRESULT GetHGlobalFromILockBytes(ILockBytes* plkbyt, HGLOBAL* phglobal);

// A new empty document on the lock bytes (their old bytes are dropped), with
// the root storage open in the mode given.
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* plkbyt, DWORD grfMode, DWORD reserved, IStorage** ppstgOpen);
// The root storage of the document the lock bytes hold; STG_E_INVALIDHEADER
// for bytes that are not a document, STG_E_DOCFILECORRUPT for a damaged one.
HRESULT StgOpenStorageOnILockBytes(ILockBytes* plkbyt, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude,
                                   DWORD reserved, IStorage** ppstgOpen);
// The same on a file: created (STGM_CREATE replaces one that exists, else
// STG_E_FILEALREADYEXISTS) or opened, shared with other handles as the mode
// says (exclusive, deny write, deny none).
HRESULT StgCreateDocfile(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved, IStorage** ppstgOpen);
HRESULT StgOpenStorage(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude, DWORD reserved,
                       IStorage** ppstgOpen);
