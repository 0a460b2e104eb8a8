// Structured storage over lock bytes (storage.h).
#include "platform/ole/storage.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"

namespace {

// Keeps a tree of named storages and streams in memory and stores it as one run of bytes in an
// ILockBytes, over a memory block or a file. Opening reads and checks the whole document into Node
// and Element objects, which Storage and Stream then change in place. Those changes reach the lock
// bytes at a Commit, or when a changed, writable root storage is released. The objects opened in
// one document share its Document, so the tree and the lock bytes last until the final one goes.
// The open flag lets an element be open only once at a time.
constexpr char kMagic[8] = {'K', 'O', 'R', 'D', 'O', 'C', 'F', '\0'};
constexpr WORD kFormatVersion = 1;
constexpr BYTE kStorageKind = 1;
constexpr BYTE kStreamKind = 2;
// Bounds the recursion of ReadStorage. The root is depth 0, so storages nested 32 deep below it
// are read and a 33rd level is refused.
constexpr int kMaxDepth = 32;
// Counted in UTF-16 units. A unit takes at most three bytes in UTF-8, so a name has at most 93
// bytes and its length fits the single byte WriteStorage gives it.
constexpr size_t kMaxNameUnits = 31;
// The largest document read or written.
constexpr ULONGLONG kMaxDocumentBytes = 64ull * 1024 * 1024;

// Folds only A to Z: "Data" and "DATA" are one name, but accented letters that differ in case are
// not. Folding keeps the byte count, so unequal sizes can be refused at once.
bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A zero unit cannot come from a caller's name, which ends at its first zero, but it can come from
// a name read out of a document.
bool IsValidName(const std::u16string& units) {
  if (units.empty() || units.size() > kMaxNameUnits) return false;
  return std::none_of(units.begin(), units.end(),
                      [](char16_t c) { return c == u'/' || c == u'\\' || c == u':' || c == u'!' || c == 0; });
}

// The name as UTF-8, or empty when it breaks the rules.
std::string NameOf(LPCOLESTR name) {
  // Callers take the empty string as a refusal, which is unambiguous because an empty name is
  // itself invalid.
  if (name == nullptr) return std::string();
  const std::u16string units(name);
  if (!IsValidName(units)) return std::string();
  return korvane::Utf16ToUtf8(units);
}

// ------------------------------------------------------------ the tree

struct Node;

// The kind decides which pointer is set: data for a stream, storage for a storage; the other stays
// null. The open flag belongs to the running program and is not written to the document.
struct Element {
  std::string name;
  BYTE kind = kStreamKind;
  std::shared_ptr<Node> storage;
  std::shared_ptr<std::string> data;
  bool open = false;
};

struct Node {
  CLSID clsid{};
  std::vector<std::shared_ptr<Element>> elements;

  // Names within a node are unique apart from case, which MakeElement and ReadStorage see to, so
  // at most one element matches. The shared pointer returned keeps the element alive when the
  // caller then removes it from the list.
  std::shared_ptr<Element> Find(const std::string& name) const {
    for (const auto& element : elements)
      if (EqualsNoCase(element->name, name)) return element;
    return nullptr;
  }
  void Remove(const std::shared_ptr<Element>& element) { std::erase(elements, element); }
};

// ------------------------------------------------------- the byte form

void PutWord(std::string& out, WORD value) {
  // Low byte first: 0x0102 is stored as 02 01. Shifting, rather than copying memory, gives the
  // same bytes on any processor.
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void PutDword(std::string& out, DWORD value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutClsid(std::string& out, const CLSID& clsid) {
  PutDword(out, clsid.Data1);
  PutWord(out, clsid.Data2);
  PutWord(out, clsid.Data3);
  out.append(reinterpret_cast<const char*>(clsid.Data4), 8);
}

// Writes the class id and the element count, then for each element its kind, name length, name,
// and either a size with the data or a nested storage in this same layout. A stream "a" holding
// "xyz" takes 1 + 1 + 1 + 4 + 3 = 10 bytes. ReadStorage must change in step with it.
void WriteStorage(std::string& out, const Node& node) {
  PutClsid(out, node.clsid);
  // Sorting pointers leaves the tree's own order alone and makes the bytes independent of the
  // order in which elements were created.
  std::vector<const Element*> sorted;
  for (const auto& element : node.elements) sorted.push_back(element.get());
  std::sort(sorted.begin(), sorted.end(), [](const Element* a, const Element* b) { return a->name < b->name; });
  PutDword(out, static_cast<DWORD>(sorted.size()));
  for (const Element* element : sorted) {
    out.push_back(static_cast<char>(element->kind));
    out.push_back(static_cast<char>(element->name.size()));
    out += element->name;
    if (element->kind == kStreamKind) {
      PutDword(out, static_cast<DWORD>(element->data->size()));
      out += *element->data;
    } else {
      WriteStorage(out, *element->storage);
    }
  }
}

std::string WriteDocument(const Node& root) {
  std::string out(kMagic, sizeof kMagic);
  PutWord(out, kFormatVersion);
  WriteStorage(out, root);
  return out;
}

// A cursor that checks the bytes left before it takes a value. It keeps a reference to the string,
// which must therefore outlive it.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : m_bytes(bytes) {}

  bool Byte(BYTE& value) {
    if (Left() < 1) return false;
    value = static_cast<BYTE>(m_bytes[m_at++]);
    return true;
  }
  bool Word(WORD& value) {
    if (Left() < 2) return false;
    value = static_cast<WORD>(At(0) | (At(1) << 8));
    m_at += 2;
    return true;
  }
  bool Dword(DWORD& value) {
    if (Left() < 4) return false;
    value = static_cast<DWORD>(At(0) | (At(1) << 8) | (At(2) << 16)) | (static_cast<DWORD>(At(3)) << 24);
    m_at += 4;
    return true;
  }
  bool Bytes(size_t count, std::string& out) {
    if (Left() < count) return false;
    out.assign(m_bytes, m_at, count);
    m_at += count;
    return true;
  }
  bool Clsid(CLSID& clsid) {
    std::string raw;
    if (!Dword(clsid.Data1) || !Word(clsid.Data2) || !Word(clsid.Data3) || !Bytes(8, raw)) return false;
    std::memcpy(clsid.Data4, raw.data(), 8);
    return true;
  }
  // m_at never passes the end, so the difference cannot wrap. Comparing a count with it also
  // avoids the sum m_at + count, which could.
  size_t Left() const { return m_bytes.size() - m_at; }

 private:
  // Where char is signed, a byte of 0xFF would widen to 0xFFFFFFFF and spoil the values Word and
  // Dword put together; the cast to BYTE prevents that.
  DWORD At(size_t offset) const { return static_cast<BYTE>(m_bytes[m_at + offset]); }

  const std::string& m_bytes;
  size_t m_at = 0;
};

// Rebuilds one storage and, by recursion, those inside it. False means malformed input and may
// leave the node half filled; OpenRoot then drops the whole document.
bool ReadStorage(Reader& in, Node& node, int depth) {
  if (depth > kMaxDepth) return false;
  DWORD count = 0;
  if (!in.Clsid(node.clsid) || !in.Dword(count)) return false;
  // Every element takes at least three bytes.
  if (count > in.Left() / 3) return false;
  for (DWORD i = 0; i < count; ++i) {
    auto element = std::make_shared<Element>();
    BYTE nameBytes = 0;
    if (!in.Byte(element->kind) || !in.Byte(nameBytes) || !in.Bytes(nameBytes, element->name)) return false;
    // A name must survive the trip to UTF-16 and back unchanged. NameOf makes its lookup keys by
    // the same conversion, so a name that came back different could not be found again.
    const std::u16string units = korvane::Utf8ToUtf16(element->name);
    if (!IsValidName(units) || korvane::Utf16ToUtf8(units) != element->name) return false;
    // Find stops at the first match, so a second element of the same name would be out of reach.
    if (node.Find(element->name) != nullptr) return false;
    if (element->kind == kStreamKind) {
      DWORD size = 0;
      element->data = std::make_shared<std::string>();
      if (!in.Dword(size) || !in.Bytes(size, *element->data)) return false;
    } else if (element->kind == kStorageKind) {
      element->storage = std::make_shared<Node>();
      if (!ReadStorage(in, *element->storage, depth + 1)) return false;
    } else {
      // The size of an unknown kind is not known, so there is no way to tell where the next
      // element would start.
      return false;
    }
    node.elements.push_back(std::move(element));
  }
  return true;
}

// --------------------------------------------------------- lock bytes

HRESULT ReadAll(ILockBytes* bytes, std::string& out) {
  STATSTG stat{};
  HRESULT hr = bytes->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) return hr;
  // Tested before the resize, so a wrong size cannot ask for a huge allocation. It also keeps the
  // size within the ULONG that ReadAt takes.
  if (stat.cbSize.QuadPart > kMaxDocumentBytes) return STG_E_DOCFILECORRUPT;
  out.resize(static_cast<size_t>(stat.cbSize.QuadPart));
  ULONG read = 0;
  ULARGE_INTEGER start{};
  hr = bytes->ReadAt(start, out.data(), static_cast<ULONG>(out.size()), &read);
  if (FAILED(hr)) return hr;
  // After a short read this drops the zeros that the first resize put in, which would otherwise be
  // parsed as content.
  out.resize(read);
  return S_OK;
}

// Writes from offset 0 and sets the size afterwards. If a document shrinks from 500 bytes to 300,
// the old last 200 would otherwise remain, and OpenRoot refuses a document with bytes left over.
HRESULT WriteAll(ILockBytes* bytes, const std::string& document) {
  if (document.size() > kMaxDocumentBytes) return STG_E_MEDIUMFULL;
  ULONG written = 0;
  ULARGE_INTEGER start{};
  HRESULT hr = bytes->WriteAt(start, document.data(), static_cast<ULONG>(document.size()), &written);
  if (FAILED(hr)) return hr;
  if (written != document.size()) return STG_E_WRITEFAULT;
  ULARGE_INTEGER size;
  size.QuadPart = document.size();
  hr = bytes->SetSize(size);
  if (FAILED(hr)) return hr;
  return bytes->Flush();
}

// Reference counting and the query for a single interface, shared by the four COM classes below.
// The count starts at 1, so whoever calls new owns the first reference. The destructor is virtual
// so that the delete in Release runs the derived one, which closes files, frees memory or clears
// an open flag.
template <class Interface>
class RefCounted : public Interface {
 public:
  ULONG AddRef() override { return ++m_refCount; }
  ULONG Release() override {
    const ULONG count = --m_refCount;
    if (count == 0) delete this;
    return count;
  }

 protected:
  virtual ~RefCounted() = default;
  HRESULT Answer(REFIID riid, REFIID own, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, own)) {
      *ppv = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }

 private:
  std::atomic<ULONG> m_refCount{1};
};

class MemoryLockBytes final : public RefCounted<ILockBytes> {
 public:
  MemoryLockBytes(HGLOBAL memory, bool freeOnRelease)
      : m_memory(memory), m_freeOnRelease(freeOnRelease), m_size(GlobalSize(memory)) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return Answer(riid, IID_ILockBytes, ppv); }

  HRESULT ReadAt(ULARGE_INTEGER offset, void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pcbRead != nullptr) *pcbRead = 0;
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    // Offsets at or past the end give 0 instead of a wrapped difference: with a size of 10, offset
    // 8 leaves two bytes to read and offset 12 none. Reading nothing is still a success.
    const ULONGLONG available = offset.QuadPart < m_size ? m_size - offset.QuadPart : 0;
    const ULONG count = static_cast<ULONG>(std::min<ULONGLONG>(cb, available));
    if (count > 0) {
      const auto* data = static_cast<const BYTE*>(GlobalLock(m_memory));
      if (data == nullptr) return STG_E_READFAULT;
      std::memcpy(pv, data + offset.QuadPart, count);
      GlobalUnlock(m_memory);
    }
    if (pcbRead != nullptr) *pcbRead = count;
    return S_OK;
  }

  HRESULT WriteAt(ULARGE_INTEGER offset, const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten != nullptr) *pcbWritten = 0;
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    if (cb == 0) return S_OK;
    // An overflowing unsigned sum wraps to less than the offset. The next test catches that before
    // the size test could take the small value for a write inside the block.
    const ULONGLONG end = offset.QuadPart + cb;
    if (end < offset.QuadPart) return STG_E_MEDIUMFULL;
    if (end > m_size && !Resize(end)) return STG_E_MEDIUMFULL;
    // Locked only after Resize, since growing may move the memory and leave an earlier address
    // stale.
    auto* data = static_cast<BYTE*>(GlobalLock(m_memory));
    if (data == nullptr) return STG_E_WRITEFAULT;
    std::memcpy(data + offset.QuadPart, pv, cb);
    GlobalUnlock(m_memory);
    if (pcbWritten != nullptr) *pcbWritten = cb;
    return S_OK;
  }

  HRESULT Flush() override { return S_OK; }
  HRESULT SetSize(ULARGE_INTEGER cb) override {
    if (cb.QuadPart == m_size) return S_OK;
    return Resize(cb.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
  }
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (stat == nullptr) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_LOCKBYTES;
    stat->cbSize.QuadPart = m_size;
    return S_OK;
  }

  HGLOBAL Memory() const { return m_memory; }

 private:
  ~MemoryLockBytes() override {
    if (m_freeOnRelease) GlobalFree(m_memory);
  }

  bool Resize(ULONGLONG size) {
    if (size > kMaxDocumentBytes) return false;
    // A block of size 0 cannot be reallocated to keep its handle on every
    // platform; keep at least one byte and count the size apart.
    const SIZE_T bytes = static_cast<SIZE_T>(std::max<ULONGLONG>(size, 1));
    // The handle must stay the same, because GetHGlobalFromILockBytes may already have given it to
    // a caller. A block that is large enough is left alone, so shrinking only changes m_size.
    if (GlobalSize(m_memory) < bytes && GlobalReAlloc(m_memory, bytes, GMEM_ZEROINIT) != m_memory) return false;
    m_size = size;
    return true;
  }

  HGLOBAL m_memory;
  bool m_freeOnRelease;
  ULONGLONG m_size;
};

// Owns the file handle and closes it at the last Release. The file has one position, so each read
// or write seeks first, and calls from several threads on one object have to be serialised by the
// caller.
class FileLockBytes final : public RefCounted<ILockBytes> {
 public:
  explicit FileLockBytes(HANDLE file) : m_file(file) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return Answer(riid, IID_ILockBytes, ppv); }

  HRESULT ReadAt(ULARGE_INTEGER offset, void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pcbRead != nullptr) *pcbRead = 0;
    if (!Seek(offset)) return STG_E_READFAULT;
    DWORD read = 0;
    if (!ReadFile(m_file, pv, cb, &read, nullptr)) return STG_E_READFAULT;
    if (pcbRead != nullptr) *pcbRead = read;
    return S_OK;
  }
  HRESULT WriteAt(ULARGE_INTEGER offset, const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten != nullptr) *pcbWritten = 0;
    if (!Seek(offset)) return STG_E_WRITEFAULT;
    DWORD written = 0;
    if (!WriteFile(m_file, pv, cb, &written, nullptr)) return STG_E_WRITEFAULT;
    if (pcbWritten != nullptr) *pcbWritten = written;
    return S_OK;
  }
  HRESULT Flush() override { return FlushFileBuffers(m_file) ? S_OK : STG_E_WRITEFAULT; }
  HRESULT SetSize(ULARGE_INTEGER cb) override {
    // SetEndOfFile cuts or extends the file at its current position, hence the seek before it.
    return Seek(cb) && SetEndOfFile(m_file) ? S_OK : STG_E_MEDIUMFULL;
  }
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (stat == nullptr) return STG_E_INVALIDPOINTER;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(m_file, &size)) return STG_E_READFAULT;
    *stat = STATSTG{};
    stat->type = STGTY_LOCKBYTES;
    stat->cbSize.QuadPart = static_cast<ULONGLONG>(size.QuadPart);
    return S_OK;
  }

 private:
  ~FileLockBytes() override { CloseHandle(m_file); }

  bool Seek(ULARGE_INTEGER offset) {
    // The distance is signed, so a larger offset would turn negative in the cast.
    if (offset.QuadPart > static_cast<ULONGLONG>(LLONG_MAX)) return false;
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(offset.QuadPart);
    return SetFilePointerEx(m_file, distance, nullptr, FILE_BEGIN) != FALSE;
  }

  HANDLE m_file;
};

// ------------------------------------------------------ the document

// One opened document: its lock bytes and its tree, shared by every storage
// and stream opened in it.
struct Document {
  // One reference, taken by OpenRoot and given back by the destructor.
  ILockBytes* bytes = nullptr;
  bool writable = false;
  bool dirty = false;
  std::shared_ptr<Node> root = std::make_shared<Node>();

  ~Document() {
    if (bytes != nullptr) bytes->Release();
  }
  // Writes the whole tree each time, whatever changed. After a failure dirty stays set, so the
  // release of the root storage tries again.
  HRESULT Commit() {
    if (!writable) return S_OK;
    const HRESULT hr = WriteAll(bytes, WriteDocument(*root));
    if (SUCCEEDED(hr)) dirty = false;
    return hr;
  }
};

// The two low bits hold a number and not separate flags: 0 reads, 1 writes, 2 does both. That is
// why they are compared whole; CheckMode refuses 3.
bool IsWriteMode(DWORD mode) { return (mode & 3) == STGM_WRITE || (mode & 3) == STGM_READWRITE; }

// The access part is valid; an element also asks for exclusive sharing.
HRESULT CheckMode(DWORD mode, bool element) {
  if ((mode & 3) == 3) return STG_E_INVALIDFLAG;
  if (element && (mode & 0x70) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
  return S_OK;
}

// A position over the element's string. Holding the document too keeps the tree and the lock bytes
// alive as long as the stream, even after the storage it came from is released.
class Stream final : public RefCounted<IStream> {
 public:
  Stream(std::shared_ptr<Document> document, std::shared_ptr<Element> element, bool writable)
      : m_document(std::move(document)), m_element(std::move(element)), m_writable(writable) {
    m_element->open = true;
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv != nullptr && IsEqualIID(riid, IID_ISequentialStream)) {
      *ppv = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    return Answer(riid, IID_IStream, ppv);
  }

  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pcbRead != nullptr) *pcbRead = 0;
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    const std::string& data = *m_element->data;
    // A seek or a SetSize may leave the position past the end; the read then gives 0 bytes and
    // S_OK.
    const ULONGLONG available = m_position < data.size() ? data.size() - m_position : 0;
    const ULONG count = static_cast<ULONG>(std::min<ULONGLONG>(cb, available));
    if (count > 0) std::memcpy(pv, data.data() + m_position, count);
    m_position += count;
    if (pcbRead != nullptr) *pcbRead = count;
    return S_OK;
  }
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten != nullptr) *pcbWritten = 0;
    if (!m_writable) return STG_E_ACCESSDENIED;
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    if (cb == 0) return S_OK;
    std::string& data = *m_element->data;
    // Seek keeps the position within LLONG_MAX, so adding a 32-bit count cannot wrap the unsigned
    // sum.
    const ULONGLONG end = m_position + cb;
    if (end > kMaxDocumentBytes) return STG_E_MEDIUMFULL;
    try {
      // The resize fills any gap with zeros: five bytes written at position 100 of a 10-byte
      // stream make it 105 long, with zeros from 10 to 99.
      if (end > data.size()) data.resize(static_cast<size_t>(end));
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
    std::memcpy(data.data() + m_position, pv, cb);
    m_position = end;
    m_document->dirty = true;
    if (pcbWritten != nullptr) *pcbWritten = cb;
    return S_OK;
  }
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    LONGLONG base = 0;
    if (origin == STREAM_SEEK_CUR)
      base = static_cast<LONGLONG>(m_position);
    else if (origin == STREAM_SEEK_END)
      base = static_cast<LONGLONG>(m_element->data->size());
    else if (origin != STREAM_SEEK_SET)
      return STG_E_INVALIDFUNCTION;
    // The base is never negative, so adding a negative move cannot overflow and the sum can be
    // tested directly; a positive move is tested before the addition. From the end of a 10-byte
    // stream, a move of -12 gives -2 and is refused, while a move past the end is allowed.
    if ((move.QuadPart < 0 && base + move.QuadPart < 0) || (move.QuadPart > 0 && base > LLONG_MAX - move.QuadPart))
      return STG_E_INVALIDFUNCTION;
    m_position = static_cast<ULONGLONG>(base + move.QuadPart);
    if (newPosition != nullptr) newPosition->QuadPart = m_position;
    return S_OK;
  }
  HRESULT SetSize(ULARGE_INTEGER size) override {
    if (!m_writable) return STG_E_ACCESSDENIED;
    if (size.QuadPart > kMaxDocumentBytes) return STG_E_MEDIUMFULL;
    m_element->data->resize(static_cast<size_t>(size.QuadPart));
    m_document->dirty = true;
    return S_OK;
  }

 private:
  // Until this runs, opening, replacing or destroying the element is refused with
  // STG_E_ACCESSDENIED.
  ~Stream() override { m_element->open = false; }

  std::shared_ptr<Document> m_document;
  std::shared_ptr<Element> m_element;
  bool m_writable;
  ULONGLONG m_position = 0;
};

class Storage final : public RefCounted<IStorage> {
 public:
  Storage(std::shared_ptr<Document> document, std::shared_ptr<Element> element, bool writable, bool root)
      : m_document(std::move(document)), m_element(std::move(element)), m_writable(writable), m_root(root) {
    m_element->open = true;
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return Answer(riid, IID_IStorage, ppv); }

  HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStream** ppstm) override {
    if (ppstm == nullptr) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    std::shared_ptr<Element> element;
    const HRESULT hr = MakeElement(name, mode, kStreamKind, element);
    if (FAILED(hr)) return hr;
    *ppstm = new Stream(m_document, element, IsWriteMode(mode));
    return S_OK;
  }

  HRESULT OpenStream(LPCOLESTR name, void*, DWORD mode, DWORD, IStream** ppstm) override {
    if (ppstm == nullptr) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    std::shared_ptr<Element> element;
    const HRESULT hr = FindElement(name, mode, kStreamKind, element);
    if (FAILED(hr)) return hr;
    *ppstm = new Stream(m_document, element, IsWriteMode(mode));
    return S_OK;
  }

  HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStorage** ppstg) override {
    if (ppstg == nullptr) return STG_E_INVALIDPOINTER;
    *ppstg = nullptr;
    std::shared_ptr<Element> element;
    const HRESULT hr = MakeElement(name, mode, kStorageKind, element);
    if (FAILED(hr)) return hr;
    *ppstg = new Storage(m_document, element, IsWriteMode(mode), false);
    return S_OK;
  }

  HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD,
                      IStorage** ppstg) override {
    if (ppstg == nullptr) return STG_E_INVALIDPOINTER;
    *ppstg = nullptr;
    if (priority != nullptr || exclude != nullptr) return STG_E_INVALIDFUNCTION;
    std::shared_ptr<Element> element;
    const HRESULT hr = FindElement(name, mode, kStorageKind, element);
    if (FAILED(hr)) return hr;
    *ppstg = new Storage(m_document, element, IsWriteMode(mode), false);
    return S_OK;
  }

  HRESULT DestroyElement(LPCOLESTR name) override {
    if (!m_writable) return STG_E_ACCESSDENIED;
    const std::string key = NameOf(name);
    if (key.empty()) return STG_E_INVALIDNAME;
    const std::shared_ptr<Element> element = Tree().Find(key);
    if (element == nullptr) return STG_E_FILENOTFOUND;
    if (element->open) return STG_E_ACCESSDENIED;
    Tree().Remove(element);
    m_document->dirty = true;
    return S_OK;
  }

  // The document is written as a whole, so a commit on a nested storage also stores changes made
  // elsewhere in the tree.
  HRESULT Commit(DWORD) override { return m_writable ? m_document->Commit() : S_OK; }
  HRESULT Revert() override { return S_OK; }

  HRESULT SetClass(REFCLSID clsid) override {
    if (!m_writable) return STG_E_ACCESSDENIED;
    Tree().clsid = clsid;
    m_document->dirty = true;
    return S_OK;
  }

  HRESULT Stat(STATSTG* stat, DWORD flag) override {
    if (stat == nullptr) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STORAGE;
    stat->grfMode = m_writable ? STGM_READWRITE | STGM_SHARE_EXCLUSIVE : STGM_READ | STGM_SHARE_EXCLUSIVE;
    stat->clsid = Tree().clsid;
    if (flag != STATFLAG_NONAME) {
      const std::u16string name = korvane::Utf8ToUtf16(m_element->name);
      auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
      if (copy == nullptr) return STG_E_INSUFFICIENTMEMORY;
      std::copy(name.begin(), name.end(), copy);
      copy[name.size()] = 0;
      stat->pwcsName = copy;
    }
    return S_OK;
  }

 private:
  // A destructor cannot report a failed commit, so a caller that needs the result calls Commit
  // first. Streams should be released or finished before the root, as later writes are not covered
  // by this commit.
  ~Storage() override {
    m_element->open = false;
    // A root opened for writing keeps what was written.
    if (m_root && m_writable && m_document->dirty) m_document->Commit();
  }

  Node& Tree() { return *m_element->storage; }

  // Both this storage and the requested mode must allow writing, even if the caller only wants an
  // empty element. With STGM_CREATE an existing element of either kind is replaced, a storage
  // together with all it holds.
  HRESULT MakeElement(LPCOLESTR name, DWORD mode, BYTE kind, std::shared_ptr<Element>& out) {
    HRESULT hr = CheckMode(mode, true);
    if (FAILED(hr)) return hr;
    if (!m_writable || !IsWriteMode(mode)) return STG_E_ACCESSDENIED;
    const std::string key = NameOf(name);
    if (key.empty()) return STG_E_INVALIDNAME;
    if (const std::shared_ptr<Element> old = Tree().Find(key)) {
      if ((mode & STGM_CREATE) == 0) return STG_E_FILEALREADYEXISTS;
      if (old->open) return STG_E_ACCESSDENIED;
      Tree().Remove(old);
    }
    try {
      auto element = std::make_shared<Element>();
      element->name = key;
      element->kind = kind;
      if (kind == kStreamKind)
        element->data = std::make_shared<std::string>();
      else
        element->storage = std::make_shared<Node>();
      Tree().elements.push_back(element);
      out = std::move(element);
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
    m_document->dirty = true;
    return S_OK;
  }

  // An element of the other kind counts as not found, and a read-only storage never gives out a
  // writable child. On failure out may still point to an element, so callers go by the result.
  HRESULT FindElement(LPCOLESTR name, DWORD mode, BYTE kind, std::shared_ptr<Element>& out) {
    HRESULT hr = CheckMode(mode, true);
    if (FAILED(hr)) return hr;
    if (IsWriteMode(mode) && !m_writable) return STG_E_ACCESSDENIED;
    const std::string key = NameOf(name);
    if (key.empty()) return STG_E_INVALIDNAME;
    out = Tree().Find(key);
    if (out == nullptr || out->kind != kind) return STG_E_FILENOTFOUND;
    if (out->open) return STG_E_ACCESSDENIED;
    return S_OK;
  }

  std::shared_ptr<Document> m_document;
  std::shared_ptr<Element> m_element;
  bool m_writable;
  bool m_root;
};

HRESULT OpenRoot(ILockBytes* bytes, DWORD mode, bool create, IStorage** ppstg) {
  if (ppstg == nullptr) return STG_E_INVALIDPOINTER;
  *ppstg = nullptr;
  if (bytes == nullptr) return STG_E_INVALIDPOINTER;
  HRESULT hr = CheckMode(mode, false);
  if (FAILED(hr)) return hr;
  auto document = std::make_shared<Document>();
  // The document owns this reference from here on: each early return below drops the document,
  // whose destructor releases the lock bytes.
  bytes->AddRef();
  document->bytes = bytes;
  document->writable = IsWriteMode(mode);
  if (create) {
    if (!document->writable) return STG_E_INVALIDFLAG;
    // Writes an empty document at once, 8 + 2 + 16 + 4 = 30 bytes for mark, version, class id and
    // a count of 0, so the lock bytes can be opened again even if nothing is ever stored.
    hr = document->Commit();
    if (FAILED(hr)) return hr;
  } else {
    std::string raw;
    hr = ReadAll(bytes, raw);
    if (FAILED(hr)) return hr;
    // Requiring ten bytes here means that the Bytes and Word calls below cannot fail, which is why
    // their results are not tested.
    if (raw.size() < sizeof kMagic + 2 || std::memcmp(raw.data(), kMagic, sizeof kMagic) != 0)
      return STG_E_INVALIDHEADER;
    Reader in(raw);
    std::string magic;
    WORD version = 0;
    in.Bytes(sizeof kMagic, magic);
    in.Word(version);
    if (version != kFormatVersion) return STG_E_INVALIDHEADER;
    if (!ReadStorage(in, *document->root, 0) || in.Left() != 0) return STG_E_DOCFILECORRUPT;
  }
  // The root is listed in no node. This element lets Storage treat it like any other; its name
  // appears in Stat but is not written to the document.
  auto rootElement = std::make_shared<Element>();
  rootElement->kind = kStorageKind;
  rootElement->name = "Root Entry";
  rootElement->storage = document->root;
  *ppstg = new Storage(document, rootElement, document->writable, true);
  return S_OK;
}

// Storage modes name what others are denied and file flags what they are allowed, so the sense
// turns round: denying write leaves FILE_SHARE_READ. A mode without sharing bits falls to the
// default and shares both.
DWORD ShareOf(DWORD mode) {
  switch (mode & 0x70) {
    case STGM_SHARE_EXCLUSIVE: return 0;
    case STGM_SHARE_DENY_WRITE: return FILE_SHARE_READ;
    case STGM_SHARE_DENY_READ: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
}

HRESULT OpenFile(LPCOLESTR name, DWORD mode, DWORD disposition, ILockBytes** bytes) {
  *bytes = nullptr;
  if (name == nullptr || *name == 0) return STG_E_INVALIDNAME;
  const std::string path = korvane::Utf16ToUtf8(name);
  // Reading is needed even for STGM_WRITE, because opening a document loads the whole tree before
  // it can be changed.
  const DWORD access = GENERIC_READ | (IsWriteMode(mode) ? GENERIC_WRITE : 0);
  HANDLE file = CreateFileA(path.c_str(), access, ShareOf(mode), nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    switch (GetLastError()) {
      case ERROR_FILE_EXISTS: return STG_E_FILEALREADYEXISTS;
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND: return STG_E_FILENOTFOUND;
      case ERROR_SHARING_VIOLATION: return STG_E_SHAREVIOLATION;
      default: return STG_E_ACCESSDENIED;
    }
  }
  *bytes = new FileLockBytes(file);
  return S_OK;
}

}  // namespace

HRESULT CreateILockBytesOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, ILockBytes** pplkbyt) {
  if (pplkbyt == nullptr) return E_INVALIDARG;
  *pplkbyt = nullptr;
  bool freeOnRelease = fDeleteOnRelease != FALSE;
  if (hGlobal == nullptr) {
    hGlobal = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0);
    if (hGlobal == nullptr) return E_OUTOFMEMORY;
    freeOnRelease = true;
  }
  *pplkbyt = new (std::nothrow) MemoryLockBytes(hGlobal, freeOnRelease);
  if (*pplkbyt != nullptr) return S_OK;
  if (freeOnRelease) GlobalFree(hGlobal);
  return E_OUTOFMEMORY;
}

HRESULT GetHGlobalFromILockBytes(ILockBytes* plkbyt, HGLOBAL* phglobal) {
  if (phglobal == nullptr) return E_INVALIDARG;
  *phglobal = nullptr;
  // Null, lock bytes over a file and other implementations all fail this cast, as they have no
  // handle to give. The handle returned is not a copy and still belongs to the lock bytes if they
  // free it on release.
  auto* memory = dynamic_cast<MemoryLockBytes*>(plkbyt);
  if (memory == nullptr) return E_INVALIDARG;
  *phglobal = memory->Memory();
  return S_OK;
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* plkbyt, DWORD grfMode, DWORD, IStorage** ppstgOpen) {
  return OpenRoot(plkbyt, grfMode, true, ppstgOpen);
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* plkbyt, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude,
                                   DWORD, IStorage** ppstgOpen) {
  if (pstgPriority != nullptr || snbExclude != nullptr) return STG_E_INVALIDFUNCTION;
  return OpenRoot(plkbyt, grfMode, false, ppstgOpen);
}

HRESULT StgCreateDocfile(LPCOLESTR pwcsName, DWORD grfMode, DWORD, IStorage** ppstgOpen) {
  if (ppstgOpen == nullptr) return STG_E_INVALIDPOINTER;
  *ppstgOpen = nullptr;
  // OpenRoot refuses such a mode as well, but by then CREATE_ALWAYS would have emptied an existing
  // file.
  if (!IsWriteMode(grfMode)) return STG_E_INVALIDFLAG;
  ILockBytes* bytes = nullptr;
  HRESULT hr = OpenFile(pwcsName, grfMode, (grfMode & STGM_CREATE) != 0 ? CREATE_ALWAYS : CREATE_NEW, &bytes);
  if (FAILED(hr)) return hr;
  hr = OpenRoot(bytes, grfMode, true, ppstgOpen);
  // Gives back the reference from OpenFile. On success the document holds its own and the file
  // stays open; on failure this is the last one and closes the file.
  bytes->Release();
  return hr;
}

HRESULT StgOpenStorage(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude, DWORD,
                       IStorage** ppstgOpen) {
  if (ppstgOpen == nullptr) return STG_E_INVALIDPOINTER;
  *ppstgOpen = nullptr;
  if (pstgPriority != nullptr || snbExclude != nullptr) return STG_E_INVALIDFUNCTION;
  ILockBytes* bytes = nullptr;
  HRESULT hr = OpenFile(pwcsName, grfMode, OPEN_EXISTING, &bytes);
  if (FAILED(hr)) return hr;
  hr = OpenRoot(bytes, grfMode, false, ppstgOpen);
  bytes->Release();
  return hr;
}
