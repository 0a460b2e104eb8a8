#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/afx/module_state.h"
#include "platform/kernel/errors.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace korvane::afx {

// Copies the text into the caller's buffer, cut to fit and terminated.
BOOL CopyMessage(const std::string& text, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  if (lpszError != nullptr && nMaxError > 0) {
    const size_t n = std::min<size_t>(text.size(), nMaxError - 1);
    std::memcpy(lpszError, text.data(), n);
    lpszError[n] = '\0';
  }
  return !text.empty();
}

}  // namespace korvane::afx

namespace {

using korvane::afx::CopyMessage;

std::string WithName(const char* lpszFormat, const CString& strFileName) {
  const std::string name =
      strFileName.IsEmpty() ? std::string("an unnamed file") : std::string(strFileName.GetString());
  return korvane::FormatInserts(lpszFormat, std::vector<std::string>{name});
}

}  // namespace

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  return CopyMessage(std::string(), lpszError, nMaxError, pnHelpContext);
}

int CException::ReportError(UINT nType, UINT nMessageID) {
  char szMessage[512];
  if (GetErrorMessage(szMessage, sizeof szMessage)) return AfxMessageBox(szMessage, nType);
  if (nMessageID != 0) return AfxMessageBox(nMessageID, nType);
  return AfxMessageBox("No error message is available.", nType);
}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                                       UINT* pnHelpContext) const {
  return CopyMessage(m_lpszMessage != nullptr ? m_lpszMessage : "", lpszError, nMaxError,
                     pnHelpContext);
}

CMemoryException::CMemoryException(BOOL bAutoDelete)
    : CSimpleException(bAutoDelete, "Out of memory.") {}

CNotSupportedException::CNotSupportedException(BOOL bAutoDelete)
    : CSimpleException(bAutoDelete, "The operation is not supported.") {}

CResourceException::CResourceException(BOOL bAutoDelete)
    : CSimpleException(bAutoDelete, "A required resource was not available.") {}

CUserException::CUserException(BOOL bAutoDelete) : CSimpleException(bAutoDelete, nullptr) {}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName != nullptr ? lpszArchiveName : "") {}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                                        UINT* pnHelpContext) const {
  static const char* const kMessages[] = {
      nullptr,
      "An unexpected error occurred while reading or writing %1.",
      "An attempt was made to write to %1 while it was being read.",
      "The end of %1 was reached before the data was complete.",
      "An attempt was made to read from %1 while it was being written.",
      "%1 has an invalid format.",
      "%1 contains an unexpected object.",
      "%1 contains an object of an unsupported version.",
  };
  const bool known = m_cause > none && m_cause <= badSchema;
  const std::string text = known ? WithName(kMessages[m_cause], m_strFileName) : std::string();
  return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause),
      m_lOsError(lOsError),
      m_strFileName(lpszFileName != nullptr ? lpszFileName : "") {}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  static const char* const kMessages[] = {
      nullptr,
      "An unexpected error occurred while accessing %1.",
      "%1 was not found.",
      "%1 contains an invalid path.",
      "%1 could not be opened because there are too many open files.",
      "Access to %1 was denied.",
      "An invalid file handle was used with %1.",
      "%1 could not be removed because it is the current folder.",
      "%1 could not be created because the folder is full.",
      "A seek on %1 failed.",
      "A hardware I/O error occurred while accessing %1.",
      "A sharing violation occurred while accessing %1.",
      "A locking violation occurred while accessing %1.",
      "The disk is full while accessing %1.",
      "An attempt was made to access %1 past its end.",
  };
  std::string text;
  if (m_cause > none && m_cause <= endOfFile) text = WithName(kMessages[m_cause], m_strFileName);
  if (m_lOsError > 0) {
    if (const auto system = korvane::SystemMessageText(static_cast<DWORD>(m_lOsError))) {
      if (text.empty()) text = WithName("Error accessing %1.", m_strFileName);
      text += ' ';
      text += *system;
    }
  }
  return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

int CFileException::OsErrorToException(LONG lOsError) {
  switch (lOsError) {
    case NO_ERROR:
      return none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_MOD_NOT_FOUND:
      return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
      return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_NOT_OWNER:
      return accessDenied;
    case ERROR_INVALID_HANDLE:
    case ERROR_INVALID_ACCESS:
      return invalidFile;
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_BUSY:
      return removeCurrentDir;
    case ERROR_NEGATIVE_SEEK:
      return badSeek;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_NOT_READY:
      return hardIO;
    case ERROR_SHARING_VIOLATION:
      return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_LOCK_FAILED:
    case ERROR_NOT_LOCKED:
      return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return diskFull;
    case ERROR_HANDLE_EOF:
      return endOfFile;
    default:
      return genericException;
  }
}

int CFileException::ErrnoToException(int nErrno) {
  return OsErrorToException(static_cast<LONG>(korvane::ErrorFromErrno(nErrno)));
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
  if (lOsError != NO_ERROR)
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
  if (nErrno != 0)
    AfxThrowFileException(ErrnoToException(nErrno),
                          static_cast<LONG>(korvane::ErrorFromErrno(nErrno)), lpszFileName);
}

void AfxThrowMemoryException() {
  // Thrown without allocating: memory may be exhausted. Delete leaves it alone.
  static CMemoryException s_memoryException(FALSE);
  throw &s_memoryException;
}

void AfxThrowNotSupportedException() { throw new CNotSupportedException; }

void AfxThrowResourceException() { throw new CResourceException; }

void AfxThrowUserException() { throw new CUserException; }

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
  throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}
