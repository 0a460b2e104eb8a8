#include "common/dblink/large_values.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/dblink/odbc_database.h"
#include "common/dblink/postgres_large_values.h"
#include "common/dblink/sqlite_blob_connection.h"

KeLargeValueRead ReadLargeValue(KcOdbcDatabase* pDatabase, KeDBMSType eType, const CString& strSelect,
                                const KcSqlParams& params, int nColumn, KcLOTempFile*& pFile, CString* pError) {
  pFile = nullptr;
  if (BindsFiles(params)) return KeLargeValueRead::Unsupported;
  if (eType == POSTGRESQL) return KcPostgresLargeValues::Read(pDatabase, strSelect, params, nColumn, pFile, pError);
  if (eType != SQLITE) return KeLargeValueRead::Unsupported;
  std::unique_ptr<KcSqliteBlobConnection> connection = KcSqliteBlobConnection::Open(pDatabase, false);
  if (connection == nullptr) return KeLargeValueRead::Unsupported;
  connection->Begin();
  const KeLargeValueRead read = connection->Read(strSelect, params, nColumn, pFile, pError);
  connection->Commit();
  return read;
}

KcLargeValueSource::KcLargeValueSource(const CString& strFileName)
    : m_strFileName(strFileName), m_file(open(strFileName, O_RDONLY | O_CLOEXEC)) {
  if (m_file < 0) AfxThrowFileException(CFileException::OsErrorToException(errno), errno, m_strFileName);
}

KcLargeValueSource::~KcLargeValueSource() { close(m_file); }

int64_t KcLargeValueSource::Size() const {
  struct stat status {};
  if (fstat(m_file, &status) != 0)
    AfxThrowFileException(CFileException::OsErrorToException(errno), errno, m_strFileName);
  return status.st_size;
}

size_t KcLargeValueSource::Read(void* pBuffer, size_t nBytes) {
  for (;;) {
    const ssize_t count = read(m_file, pBuffer, nBytes);
    if (count >= 0) return static_cast<size_t>(count);
    if (errno != EINTR) AfxThrowFileException(CFileException::OsErrorToException(errno), errno, m_strFileName);
  }
}

bool BindsFiles(const KcSqlParams& params) {
  for (int n = 0; n < params.GetCount(); ++n)
    if (params.GetAt(n).kind == KcSqlParams::Kind::File) return true;
  return false;
}

std::vector<int> MarkerPositions(const CString& strStatement) {
  std::vector<int> positions;
  char chQuote = 0;
  const int nLength = strStatement.GetLength();
  for (int i = 0; i < nLength; ++i) {
    const char ch = strStatement[i];
    if (chQuote != 0) {
      if (ch == chQuote) chQuote = 0;
    } else if (ch == '\'' || ch == '"') {
      chQuote = ch;
    } else if (ch == '-' && i + 1 < nLength && strStatement[i + 1] == '-') {
      while (i < nLength && strStatement[i] != '\n') ++i;
    } else if (ch == '/' && i + 1 < nLength && strStatement[i + 1] == '*') {
      const int nEnd = strStatement.Find(CString("*/"), i + 2);
      i = nEnd < 0 ? nLength : nEnd + 1;
    } else if (ch == '?') {
      positions.push_back(i);
    }
  }
  return positions;
}
