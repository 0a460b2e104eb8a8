#include "common/dblink/postgres_large_values.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/dblink/odbc_database.h"
#include "platform/odbc/odbc_calls.h"
#include "platform/odbc/sql_types.h"

namespace odbc = korvane::odbc;

namespace {

// A slice of a value read at a time. psqlODBC and libpq hold about nine
// bytes for each byte of a bytea result (its text in libpq's buffer, which
// keeps its largest size, libpq's result and psqlODBC's copy), so slices
// are half a file piece.
constexpr size_t kSliceBytes = KcLOTempFile::kPieceBytes / 2;

// A statement of the connection, dropped when it goes.
class Statement {
 public:
  explicit Statement(KcOdbcDatabase* pDatabase) : m_pDatabase(pDatabase) {
    const RETCODE code = odbc::AllocStatement(pDatabase->m_hdbc, &m_hstmt);
    if (!pDatabase->Check(code) || m_hstmt == nullptr) pDatabase->ThrowDBException(SQL_ERROR, nullptr);
  }
  ~Statement() { odbc::FreeStatement(m_hstmt, SQL_DROP); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  HSTMT Handle() const { return m_hstmt; }
  void Check(RETCODE code) const {
    if (!m_pDatabase->Check(code)) m_pDatabase->ThrowDBException(code, m_hstmt);
  }
  // Binds the values as the database binds its own.
  void Bind(KcSqlParams& params) {
    m_pDatabase->SetParams(&params);
    try {
      m_pDatabase->BindParameters(m_hstmt);
    } catch (...) {
      m_pDatabase->SetParams(nullptr);
      throw;
    }
    m_pDatabase->SetParams(nullptr);
  }
  void Run(const std::string& sql) {
    Check(odbc::ExecDirect(m_hstmt, sql, odbc::ConnectionTextForm(m_pDatabase->m_hdbc)));
  }
  // The first row; false when there is none.
  bool Fetch() const {
    const RETCODE code = odbc::FetchNext(m_hstmt);
    if (code == SQL_NO_DATA) return false;
    Check(code);
    return true;
  }
  // A column (the first unless named) of the fetched row as a 64-bit
  // integer; false for null.
  bool Number(int64_t& value, unsigned short nColumn = 1) const {
    SQLLEN indicator = 0;
    Check(odbc::GetData(m_hstmt, nColumn, SQL_C_SBIGINT, &value, sizeof value, &indicator));
    return indicator != SQL_NULL_DATA;
  }

 private:
  KcOdbcDatabase* m_pDatabase;
  HSTMT m_hstmt = nullptr;
};

// A large object made from the file's bytes, a piece at a time; its id.
int64_t StageFile(KcOdbcDatabase* pDatabase, const CString& strFileName, std::vector<int64_t>& objects) {
  KcLargeValueSource file(strFileName);
  int64_t object = 0;
  {
    Statement create(pDatabase);
    create.Run("select cast(lo_create(0) as bigint)");
    if (!create.Fetch() || !create.Number(object)) pDatabase->ThrowDBException(SQL_ERROR, create.Handle());
  }
  objects.push_back(object);
  Statement put(pDatabase);
  // A VALUES statement, which psqlODBC sends with its values bound rather
  // than through a cursor with the values written into its text.
  put.Check(odbc::Prepare(put.Handle(), "values (lo_put(cast(? as oid), ?, ?))",
                          odbc::ConnectionTextForm(pDatabase->m_hdbc)));
  std::vector<char> piece(KcLOTempFile::kPieceBytes);
  int64_t offset = 0;
  SQLLEN numberIndicator = 0;
  SQLLEN pieceIndicator = 0;
  put.Check(odbc::BindParameter(put.Handle(), 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &object, 0,
                                &numberIndicator));
  put.Check(odbc::BindParameter(put.Handle(), 2, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &offset, 0,
                                &numberIndicator));
  put.Check(odbc::BindParameter(put.Handle(), 3, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, piece.size(), 0,
                                piece.data(), static_cast<int64_t>(piece.size()), &pieceIndicator));
  for (;;) {
    const size_t count = file.Read(piece.data(), piece.size());
    if (count == 0) break;
    pieceIndicator = static_cast<SQLLEN>(count);
    put.Check(odbc::Execute(put.Handle()));
    odbc::FreeStatement(put.Handle(), SQL_CLOSE);
    offset += static_cast<int64_t>(count);
  }
  return object;
}

// The select as a named row source whose columns are v0 ... vN.
std::string AsSource(const CString& strSelect, int nColumn) {
  std::string names;
  for (int n = 0; n <= nColumn; ++n) names += (n > 0 ? ", v" : "v") + std::to_string(n);
  return " from (" + std::string(strSelect.GetString(), static_cast<size_t>(strSelect.GetLength())) + ") as k(" +
         names + ")";
}

}  // namespace

void KcPostgresLargeValues::Execute(KcOdbcDatabase* pDatabase, const CString& strSQL, const KcSqlParams& params) {
  const std::vector<int> markers = MarkerPositions(strSQL);
  std::vector<int64_t> objects;
  try {
    // Each file's marker reads its large object, whose id is bound instead.
    KcSqlParams staged;
    CString strStaged;
    int nCopied = 0;
    for (int n = 0; n < params.GetCount(); ++n) {
      const KcSqlParams::Value& value = params.GetAt(n);
      switch (value.kind) {
        case KcSqlParams::Kind::Text: staged.AddText(value.text); break;
        case KcSqlParams::Kind::Null: staged.AddNull(); break;
        case KcSqlParams::Kind::Integer: staged.AddInteger(value.number); break;
        case KcSqlParams::Kind::Real: staged.AddReal(value.real); break;
        case KcSqlParams::Kind::File: {
          staged.AddText(std::to_string(StageFile(pDatabase, value.text, objects)).c_str());
          if (static_cast<size_t>(n) >= markers.size()) break;
          const int nMarker = markers[static_cast<size_t>(n)];
          strStaged += strSQL.Mid(nCopied, nMarker - nCopied) + "lo_get(cast(? as oid))";
          nCopied = nMarker + 1;
          break;
        }
      }
    }
    strStaged += strSQL.Mid(nCopied);
    pDatabase->SetParams(&staged);
    CString strResult;
    try {
      pDatabase->ExecuteSQL(strStaged, strResult);
    } catch (...) {
      pDatabase->SetParams(nullptr);
      throw;
    }
    pDatabase->SetParams(nullptr);
  } catch (...) {
    // In a failed transaction the objects go with its rollback; the ones
    // made outside one are removed here.
    for (const int64_t object : objects) {
      try {
        Statement(pDatabase).Run("select lo_unlink(cast(" + std::to_string(object) + " as oid))");
      } catch (CException* pException) {
        pException->Delete();
      }
    }
    throw;
  }
  for (const int64_t object : objects)
    Statement(pDatabase).Run("select lo_unlink(cast(" + std::to_string(object) + " as oid))");
}

KeLargeValueRead KcPostgresLargeValues::Read(KcOdbcDatabase* pDatabase, const CString& strSelect,
                                             const KcSqlParams& params, int nColumn, KcLOTempFile*& pFile,
                                             CString* pError) {
  pFile = nullptr;
  if (nColumn < 0) return KeLargeValueRead::Unsupported;
  const std::string source = AsSource(strSelect, nColumn);
  const std::string value = "k.v" + std::to_string(nColumn);
  // Every slice of the same state of the database: one repeatable-read
  // transaction, unless the connection is in a transaction already.
  uint32_t autocommit = SQL_AUTOCOMMIT_ON;
  const bool bOwnTransaction =
      pDatabase->Check(odbc::GetConnectionAttribute(pDatabase->m_hdbc, SQL_ATTR_AUTOCOMMIT, autocommit)) &&
      autocommit == SQL_AUTOCOMMIT_ON && pDatabase->BeginTrans();
  try {
    if (bOwnTransaction) Statement(pDatabase).Run("set transaction isolation level repeatable read");
    KcSqlParams bound = params;
    int64_t length = 0;
    int64_t compressed = 0;
    {
      // Its length, and whether the server keeps it compressed (stored in
      // fewer bytes than it has).
      Statement measure(pDatabase);
      measure.Bind(bound);
      measure.Run("select octet_length(" + value + "), cast(pg_column_size(" + value + ") < octet_length(" + value +
                  ") as integer)" + source);
      if (!measure.Fetch()) {
        if (bOwnTransaction) pDatabase->CommitTrans();
        return KeLargeValueRead::NoRow;
      }
      if (!measure.Number(length)) {
        if (bOwnTransaction) pDatabase->CommitTrans();
        return KeLargeValueRead::Null;
      }
      measure.Number(compressed, 2);
    }
    // A slice of a compressed value is decompressed from the value's start,
    // so slicing it would decompress the value about once for every two
    // slices. It is decompressed once instead, into a large object of the
    // transaction, which is read in slices and goes after it.
    int64_t object = 0;
    if (compressed != 0) {
      Statement stage(pDatabase);
      stage.Bind(bound);
      stage.Run("select cast(lo_from_bytea(0, " + value + ") as bigint)" + source + " limit 1");
      if (!stage.Fetch() || !stage.Number(object)) pDatabase->ThrowDBException(SQL_ERROR, stage.Handle());
    }
    const std::string staged = "lo_get(cast(" + std::to_string(object) + " as oid), ";
    std::vector<char> piece(kSliceBytes);
    pFile = KcLOTempFile::Collect(
        [&](const KcLOTempFile::PieceWriter& write) {
          for (int64_t offset = 0; offset < length;) {
            const int64_t count = std::min<int64_t>(static_cast<int64_t>(piece.size()), length - offset);
            Statement slice(pDatabase);
            if (object != 0) {
              slice.Run("values (" + staged + std::to_string(offset) + ", " + std::to_string(count) + "))");
            } else {
              slice.Bind(bound);
              slice.Run("values ((select substring(" + value + " from " + std::to_string(offset + 1) + " for " +
                        std::to_string(count) + ")" + source + " limit 1))");
            }
            if (!slice.Fetch()) pDatabase->ThrowDBException(SQL_ERROR, slice.Handle());
            const int64_t start = offset;
            for (;;) {
              SQLLEN indicator = 0;
              const RETCODE code = odbc::GetData(slice.Handle(), 1, SQL_C_BINARY, piece.data(),
                                                 static_cast<int64_t>(piece.size()), &indicator);
              if (code == SQL_NO_DATA) break;
              slice.Check(code);
              const size_t got = code == SQL_SUCCESS_WITH_INFO || indicator == SQL_NO_TOTAL
                                     ? piece.size()
                                     : std::min(static_cast<size_t>(std::max<SQLLEN>(indicator, 0)), piece.size());
              if (!write(piece.data(), got)) return true;
              offset += static_cast<int64_t>(got);
              if (code == SQL_SUCCESS) break;
            }
            // A slice that brings nothing ends the value.
            if (offset == start) break;
          }
          return true;
        },
        pError);
    // The staged object goes with the read's own transaction, which changed
    // nothing else; in the caller's transaction it is removed.
    if (object != 0 && !bOwnTransaction)
      Statement(pDatabase).Run("select lo_unlink(cast(" + std::to_string(object) + " as oid))");
    if (bOwnTransaction && object != 0) {
      pDatabase->Rollback();
    } else if (bOwnTransaction) {
      pDatabase->CommitTrans();
    }
  } catch (...) {
    if (bOwnTransaction) pDatabase->Rollback();
    throw;
  }
  return pFile != nullptr ? KeLargeValueRead::Found : KeLargeValueRead::Failed;
}
