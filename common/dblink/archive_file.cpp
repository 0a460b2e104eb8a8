#include "common/dblink/archive_file.h"

#include "common/dblink/datasources_strings.h"

namespace {

bool RunArchive(LPCTSTR lpszPath, CString* pError, UINT nOpenFlags, UINT nArchiveMode,
                const std::function<void(CArchive&)>& body) {
  CFile file;
  CFileException openError;
  if (!file.Open(lpszPath, nOpenFlags, &openError)) {
    if (pError != nullptr) {
      TCHAR szMessage[256] = {};
      if (openError.GetErrorMessage(szMessage, 256) && szMessage[0] != '\0') {
        *pError = szMessage;
      } else {
        FormatDataSourceMessage(*pError, IDS_ERR_OPEN_FILE, {CString(lpszPath)});
      }
    }
    return false;
  }
  bool bResult = true;
  try {
    CArchive ar(&file, nArchiveMode);
    try {
      body(ar);
      ar.Close();
    } catch (CException* e) {
      ar.Abort();
      e->Delete();
      bResult = false;
    }
    file.Close();
  } catch (CException* e) {
    e->Delete();
    bResult = false;
  }
  if (!bResult) {
    file.Abort();
    if (pError != nullptr) pError->Empty();
  }
  return bResult;
}

}  // namespace

bool ReadArchiveFile(LPCTSTR lpszPath, CString* pError, const std::function<void(CArchive&)>& read) {
  return RunArchive(lpszPath, pError, CFile::modeRead | CFile::shareDenyWrite, CArchive::load, read);
}

bool WriteArchiveFile(LPCTSTR lpszPath, CString* pError, const std::function<void(CArchive&)>& write) {
  return RunArchive(lpszPath, pError, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, CArchive::store,
                    write);
}
