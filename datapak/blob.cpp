#include "datapak/blob.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <new>

#include "datapak/shared_strings.h"
#include "datapak/temp_blob_file.h"
#include "datapak/temp_file.h"
#include "platform/kernel/files.h"
#include "resources/sharedres/resource.h"

namespace {

CCriticalSection& BlobLock() {
  static CCriticalSection lock;
  return lock;
}

// Writes the bytes into the file, made when missing; what a longer file held
// beyond them is cut off afterwards rather than emptied first, because file
// systems write an emptied file back to disk at once when it is closed. On
// failure no file is left.
bool WriteNewFile(const CString& fileName, const CString& bytes) {
  CFile file;
  if (!file.Open(fileName,
                 CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareExclusive))
    return false;
  try {
    const UINT length = static_cast<UINT>(bytes.GetLength());
    file.Write(bytes.GetString(), length);
    if (file.GetLength() > length) file.SetLength(length);
    file.Close();
    return true;
  } catch (CException* e) {
    e->Delete();
  }
  file.Abort();
  DeleteFileA(fileName);
  return false;
}

CString FileErrorText(const CString& fileName) {
  CString text;
  text.Format(LoadSharedString(IDS_ERR_FILE_READ), fileName);
  return text;
}

}  // namespace

KcBlob::KcBlob(const CString& fileName, bool ownsFile) : m_fileName(fileName), m_ownsFile(ownsFile) {}

KcBlob::KcBlob(bool ownsFile) : m_ownsFile(ownsFile) {}

KcBlob::~KcBlob() {
  if (!m_ownsFile || m_fileName.IsEmpty()) return;
  // Nobody holds an owned file open once the last reference to its blob is
  // gone, so it is removed at once; a name that only the platform's path
  // rules find (backslashes) goes the long way.
  if (unlink(m_fileName) != 0) DeleteFileA(m_fileName);
}

bool KcBlob::GetDisplayName(CString& name) const {
  name = m_fileName;
  return true;
}

bool KcBlob::GetFileName(CString& name) const {
  name = m_fileName;
  return true;
}

bool KcBlob::GetFileContents(CString& bytes, CString* error) const {
  return FileToBinaryString(m_fileName, bytes, error);
}

bool KcBlob::MoveFileTo(const CString& path, unsigned permissions) {
  if (!m_ownsFile || !m_privateFile || m_fileName.IsEmpty() || path.IsEmpty()) {
    errno = EPERM;
    return false;
  }
  // A rename puts a new file in the path's place: a link, a special file, a
  // file of another user or with other names would lose what writing into
  // it keeps, so those are written the ordinary way.
  struct stat target {};
  if (lstat(path, &target) == 0 &&
      (!S_ISREG(target.st_mode) || target.st_uid != geteuid() || target.st_nlink != 1)) {
    errno = EPERM;
    return false;
  }
  if (chmod(m_fileName, permissions & 07777) != 0) return false;
  if (rename(m_fileName, path) != 0) {
    const int error = errno;
    chmod(m_fileName, 0600);
    errno = error;
    return false;
  }
  m_fileName = path;
  m_ownsFile = false;
  m_privateFile = false;
  return true;
}

KcBlob* KcBlob::CreateBlob(const CString& fileName, const CString& bytes, bool /*flag*/,
                           bool ownsFile) {
  if (fileName.IsEmpty() || !WriteNewFile(fileName, bytes)) return nullptr;
  KcBlob* blob = new (std::nothrow) KcBlob(fileName, ownsFile);
  if (blob == nullptr) DeleteFileA(fileName);
  return blob;
}

KcBlob* KcBlob::CreateTempBlob(const CString& bytes, bool /*flag*/) {
  CSingleLock lock(&BlobLock(), TRUE);
  korvane::TempBlobFile file;
  if (!file.Write(bytes.GetString(), static_cast<size_t>(bytes.GetLength())) || !file.Keep())
    return nullptr;
  KcBlob* blob = new (std::nothrow) KcBlob(file.GetName(), true);
  if (blob == nullptr) {
    DeleteFileA(file.GetName());
    return nullptr;
  }
  blob->m_privateFile = true;
  return blob;
}

KcBlob* KcBlob::AdoptTempFile(const CString& fileName) {
  auto* blob = new KcBlob(fileName, true);
  blob->m_privateFile = true;
  return blob;
}

bool KcBlob::CreateTempFileName(CString& name) {
  name = KcTempFile::GetInstance()->CreateTempFileName(korvane::kBlobFilePrefix);
  return !name.IsEmpty();
}

bool KcBlob::FileToBinaryString(const CString& fileName, CString& bytes, CString* error) {
  CFile file;
  if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyWrite)) {
    if (error != nullptr) *error = FileErrorText(fileName);
    return false;
  }
  try {
    const ULONGLONG length = file.GetLength();
    if (length > static_cast<ULONGLONG>(INT_MAX)) {
      if (error != nullptr) *error = LoadSharedString(IDS_ERR_OUT_OF_MEMORY);
      return false;
    }
    CString contents;
    if (length > 0) {
      char* buffer = contents.GetBufferSetLength(static_cast<int>(length));
      if (file.Read(buffer, static_cast<UINT>(length)) != length) {
        if (error != nullptr) *error = FileErrorText(fileName);
        return false;
      }
    }
    file.Close();
    bytes = contents;
    return true;
  } catch (CMemoryException* e) {
    e->Delete();
    if (error != nullptr) *error = LoadSharedString(IDS_ERR_OUT_OF_MEMORY);
  } catch (const std::bad_alloc&) {
    if (error != nullptr) *error = LoadSharedString(IDS_ERR_OUT_OF_MEMORY);
  } catch (CException* e) {
    e->Delete();
    if (error != nullptr) *error = FileErrorText(fileName);
  }
  return false;
}

bool KcBlob::BinaryStrToFile(const CString& bytes, CString& fileName) {
  CSingleLock lock(&BlobLock(), TRUE);
  korvane::TempBlobFile file;
  if (!file.Write(bytes.GetString(), static_cast<size_t>(bytes.GetLength())) || !file.Keep())
    return false;
  fileName = file.GetName();
  return true;
}
