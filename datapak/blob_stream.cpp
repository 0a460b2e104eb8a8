#include "datapak/blob_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "datapak/blob.h"
#include "datapak/temp_blob_file.h"

namespace korvane {

namespace {

constexpr UINT kBlockSize = 64 * 1024;
// The size field's value for "no blob".
constexpr ULONGLONG kLargestBlob = 0xFFFFFFFEu;

// A descriptor closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
  ~Descriptor() {
    if (m_descriptor >= 0) close(m_descriptor);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return m_descriptor; }

 private:
  int m_descriptor;
};

// Reads exactly `count` bytes; a file that ends sooner or an error raises the
// user exception.
void ReadExactly(int descriptor, BYTE* bytes, size_t count) {
  while (count > 0) {
    const ssize_t got = read(descriptor, bytes, count);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) AfxThrowUserException();
    bytes += got;
    count -= static_cast<size_t>(got);
  }
}

void WritePrivateFileBytes(RecordWriter& out, const CString& fileName) {
  const Descriptor file(open(fileName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  struct stat status {};
  if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
    AfxThrowUserException();
  ULONGLONG left = static_cast<ULONGLONG>(status.st_size);
  if (left > kLargestBlob) AfxThrowUserException();
  out.Put(static_cast<DWORD>(left));
  std::vector<BYTE> block;
  while (left > 0) {
    const size_t want = static_cast<size_t>(std::min<ULONGLONG>(left, kBlockSize));
    BYTE* room = out.Room(want);
    if (room == nullptr) {
      out.Flush();
      room = out.Room(want);
    }
    if (room != nullptr) {
      ReadExactly(file.Get(), room, want);
      out.Advance(want);
    } else {
      // A buffer smaller than a block.
      block.resize(want);
      ReadExactly(file.Get(), block.data(), want);
      out.Write(block.data(), want);
    }
    left -= want;
  }
}

}  // namespace

void WriteBlobFileBytes(RecordWriter& out, const CString& fileName) {
  CFile file;
  if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyWrite)) AfxThrowUserException();
  ULONGLONG left = 0;
  std::vector<BYTE> block;
  try {
    left = file.GetLength();
    if (left > kLargestBlob) AfxThrowUserException();
    out.Put(static_cast<DWORD>(left));
    block.resize(static_cast<size_t>(std::min<ULONGLONG>(left, kBlockSize)));
    while (left > 0) {
      const UINT want = static_cast<UINT>(std::min<ULONGLONG>(left, kBlockSize));
      // A file that shrank meanwhile would leave the record short of its size.
      if (file.Read(block.data(), want) != want) AfxThrowUserException();
      out.Write(block.data(), want);
      left -= want;
    }
  } catch (CFileException* e) {
    e->Delete();
    AfxThrowUserException();
  }
}

void WriteBlobFileBytes(RecordWriter& out, const KcBlob& blob) {
  if (blob.HasPrivateFile())
    WritePrivateFileBytes(out, blob.GetFileName());
  else
    WriteBlobFileBytes(out, blob.GetFileName());
}

void WriteBlobFileBytes(CArchive& ar, const CString& fileName) {
  BYTE buffer[4096];
  RecordWriter out(ar, buffer, sizeof buffer);
  WriteBlobFileBytes(out, fileName);
  out.Flush();
}

CString ReadBlobFileBytes(RecordReader& in, DWORD count) {
  in.Require(count);
  TempBlobFile file;
  if (!file.IsOpen()) AfxThrowUserException();
  if (count > 0 && count <= in.Capacity()) {
    // The bytes made whole in the buffer, and the file written in one go.
    if (!file.Write(in.Take(count), count)) AfxThrowUserException();
    if (!file.Keep()) AfxThrowUserException();
    return file.GetName();
  }
  for (DWORD left = count; left > 0;) {
    size_t taken = 0;
    const BYTE* bytes = in.TakeSome(left, taken);
    if (!file.Write(bytes, taken)) AfxThrowUserException();
    left -= static_cast<DWORD>(taken);
  }
  if (!file.Keep()) AfxThrowUserException();
  return file.GetName();
}

CString ReadBlobFileBytes(CArchive& ar, DWORD count) {
  ArchiveRecordReader in(ar);
  return ReadBlobFileBytes(in, count);
}

}  // namespace korvane
