// The class library's exceptions.
//
// Exceptions are thrown as pointers to heap objects and caught by pointer:
//
//   try { ... } catch (CFileException* e) { ...; e->Delete(); }
//
// Delete frees a heap exception and leaves the shared memory exception (which
// must exist without allocating) alone. The TRY / CATCH macros give the same in
// the older form, and delete the caught exception at END_CATCH unless the
// handler passes it on with THROW_LAST.
#pragma once

#include <string>

#include "platform/afx/cstring.h"
#include "platform/afx/object.h"
#include "platform/kernel/win_types.h"
#include "platform/user/message_box.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}

  // Frees the exception when it lives on the heap.
  void Delete();

  // Copies the message (cut to nMaxError - 1 characters, always terminated) and
  // gives the help context (0). FALSE, with an empty text, when the exception
  // has no message.
  virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                               UINT* pnHelpContext = nullptr) const;
  // Shows the message in a message box; without one, string nMessageID of the
  // resource library, or a general text when that is 0. Returns the box's answer.
  virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

  BOOL m_bAutoDelete;
};

// An exception whose message is one fixed text.
class CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
 public:
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                       UINT* pnHelpContext = nullptr) const override;

 protected:
  CSimpleException(BOOL bAutoDelete, LPCSTR lpszMessage)
      : CException(bAutoDelete), m_lpszMessage(lpszMessage) {}

 private:
  LPCSTR m_lpszMessage;  // null: no message
};

class CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  explicit CMemoryException(BOOL bAutoDelete = TRUE);
};

class CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  explicit CNotSupportedException(BOOL bAutoDelete = TRUE);
};

class CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)
 public:
  explicit CResourceException(BOOL bAutoDelete = TRUE);
};

// Raised after the user has been told what went wrong: it has no message of
// its own, and handlers end the operation silently.
class CUserException : public CSimpleException {
  DECLARE_DYNAMIC(CUserException)
 public:
  explicit CUserException(BOOL bAutoDelete = TRUE);
};

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum {
    none,
    genericException,
    readOnly,   // writing to a loading archive
    endOfFile,  // reading past the end of the data
    writeOnly,  // reading from a storing archive
    badIndex,
    badClass,
    badSchema
  };

  explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);

  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                       UINT* pnHelpContext = nullptr) const override;

  int m_cause;
  CString m_strFileName;
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

  // The message names the file (or "an unnamed file") and adds the system's text
  // for the operating-system error when there is one. FALSE when there is
  // neither a cause nor an operating-system error.
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                       UINT* pnHelpContext = nullptr) const override;

  // The cause for a system error code (GetLastError) or a C library errno.
  static int OsErrorToException(LONG lOsError);
  static int ErrnoToException(int nErrno);
  // Throw a file exception with the cause that the error maps to; an error of
  // 0 throws nothing.
  static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);
  static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);

  int m_cause;
  LONG m_lOsError;  // -1 when unknown
  CString m_strFileName;
};

namespace korvane::afx {

// GetErrorMessage's copy: the text into the caller's buffer, cut to fit and
// terminated, the help context 0; TRUE when there is a text.
BOOL CopyMessage(const std::string& text, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext);

}  // namespace korvane::afx

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1,
                                        LPCTSTR lpszFileName = nullptr);

// Deletes the exception caught by a CATCH block when the block ends, unless the
// block passes it on with THROW_LAST.
class AfxCaughtException {
 public:
  explicit AfxCaughtException(CException* pException) : m_pException(pException) {}
  ~AfxCaughtException() {
    if (m_pException != nullptr) m_pException->Delete();
  }
  AfxCaughtException(const AfxCaughtException&) = delete;
  AfxCaughtException& operator=(const AfxCaughtException&) = delete;

  void Keep() { m_pException = nullptr; }

 private:
  CException* m_pException;
};

#define TRY try {
#define CATCH(class_name, e) \
  }                          \
  catch (class_name * e) {   \
    AfxCaughtException afxCaught_(e);
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL }
#define THROW(e) throw e
#define THROW_LAST()   \
  do {                 \
    afxCaught_.Keep(); \
    throw;             \
  } while (false)
