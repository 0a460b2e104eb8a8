/*
 * Reads and writes large SQLite values a piece at a time over a second connection to the database
 * file that an open ODBC connection names. For writing, Execute binds a short unique mark in place
 * of each file, records the changed rows through SQLite's update hook, and afterwards swaps each
 * mark it finds for the file's bytes. For reading, Read has SQLite resolve the selected column to
 * its table, turns the select into one for the rowid, and streams that cell into a temporary file.
 * Callers bracket the work with Begin and Commit; a transaction still open at destruction is
 * rolled back. SQLite errors mostly surface as thrown CDBException pointers, while Open and the
 * early steps of Read report an unsuitable source through their results.
 */
#include "common/dblink/sqlite_blob_connection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>

#include "common/dblink/odbc_database.h"
#include "platform/odbc/odbc.h"
#include "platform/odbc/sql_types.h"

namespace {

// SQLite counts the memory it holds under a process-wide mutex that every
// allocation and release takes, and the SQLite ODBC driver (which shares
// this process's SQLite) allocates and frees for every value of every row it
// hands over: the count cost about a quarter of a fetch's time. Nothing here
// reads it (no memory status, no soft heap limit), so it is switched off
// when this library loads, before any connection initialises SQLite (after
// that SQLite refuses the change, and keeps counting).
struct KcSqliteMemoryCountOff {
  KcSqliteMemoryCountOff() { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); }
} s_sqliteMemoryCountOff;

// How long a statement waits for another connection's lock.
constexpr int kBusyMilliseconds = 30000;

// An identifier in double quotes.
std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  // An inner double quote is doubled, so a"b becomes "a""b" and cannot end the identifier early.
  for (const char ch : name) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return quoted + "\"";
}

// The place of the top-level FROM of a select (outside quotes, comments and
// parentheses), or -1.
int TopLevelFrom(const std::string& sql) {
  // For "select (select x from t) from u" the first from is met at depth 1 and passed over, and
  // the second at depth 0 is the answer. The word counts only with white space on both sides;
  // other spellings give -1, which Read turns into Unsupported.
  int depth = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char ch = sql[i];
    if (ch == '\'' || ch == '"' || ch == '`' || ch == '[') {
      const char close = ch == '[' ? ']' : ch;
      // A doubled quote needs no case of its own: 'it''s' is skipped as two quoted runs, 'it' and
      // 's', with nothing between them.
      const size_t end = sql.find(close, i + 1);
      if (end == std::string::npos) return -1;
      i = end;
    } else if (ch == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      i = sql.find('\n', i);
      if (i == std::string::npos) return -1;
    } else if (ch == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const size_t end = sql.find("*/", i + 2);
      if (end == std::string::npos) return -1;
      i = end + 1;
    } else if (ch == '(') {
      ++depth;
    } else if (ch == ')') {
      --depth;
    } else if (depth == 0 && (ch == 'f' || ch == 'F') && i > 0 && std::isspace(static_cast<unsigned char>(sql[i - 1])) &&
               strncasecmp(sql.c_str() + i, "from", 4) == 0 &&
               (i + 4 == sql.size() || std::isspace(static_cast<unsigned char>(sql[i + 4])))) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A statement finalized when it goes.
struct Finalizer {
  sqlite3_stmt* statement;
  // Finalizing a null statement does nothing, so the guard may hold one.
  ~Finalizer() { sqlite3_finalize(statement); }
};

// A blob handle closed when it goes.
struct BlobCloser {
  sqlite3_blob* blob;
  ~BlobCloser() {
    if (blob != nullptr) sqlite3_blob_close(blob);
  }
};

}  // namespace

std::unique_ptr<KcSqliteBlobConnection> KcSqliteBlobConnection::Open(CDatabase* pDatabase, bool bWrite) {
  std::string path;
  if (pDatabase == nullptr || !korvane::odbc::GetInfoText(pDatabase->m_hdbc, SQL_DATABASE_NAME, path, 4096))
    return nullptr;
  // Only a file of its own: an in-memory database lives in the driver's
  // connection alone.
  struct stat status {};
  if (path.empty() || path == ":memory:" || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    return nullptr;
  sqlite3* db = nullptr;
  // Without the create flag a missing file is an error, not a new empty database. NOMUTEX leaves
  // out SQLite's lock on the connection, so two threads must not use one object at the same time.
  const int flags = (bWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it has to be closed as well.
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyMilliseconds);
  return std::unique_ptr<KcSqliteBlobConnection>(new KcSqliteBlobConnection(db, bWrite));
}

KcSqliteBlobConnection::~KcSqliteBlobConnection() {
  if (m_bInTransaction) sqlite3_exec(m_pDb, "rollback", nullptr, nullptr, nullptr);
  sqlite3_close_v2(m_pDb);
}

void KcSqliteBlobConnection::Fail(int nCode) const {
  auto* exception = new CDBException(SQL_ERROR);
  // The message belongs to the latest call on this connection, so it is copied before anything
  // else runs there. The exception is thrown as a pointer, in the MFC manner.
  exception->m_strError = CString(sqlite3_errmsg(m_pDb)) + "\n";
  if (nCode == SQLITE_BUSY) exception->m_strError = "The database is locked\n";
  throw exception;
}

void KcSqliteBlobConnection::Check(int nCode) const {
  if (nCode != SQLITE_OK && nCode != SQLITE_DONE && nCode != SQLITE_ROW) Fail(nCode);
}

void KcSqliteBlobConnection::Begin() {
  // The flag is set after the check, so a failed begin leaves nothing to roll back. A reading
  // connection's plain begin takes no lock until its first statement reads.
  Check(sqlite3_exec(m_pDb, m_bWrite ? "begin immediate" : "begin", nullptr, nullptr, nullptr));
  m_bInTransaction = true;
}

void KcSqliteBlobConnection::Commit() {
  // If the commit fails, for instance because the database is busy, the exception leaves the flag
  // set, and Rollback or the destructor can still end the transaction.
  Check(sqlite3_exec(m_pDb, "commit", nullptr, nullptr, nullptr));
  m_bInTransaction = false;
}

void KcSqliteBlobConnection::Rollback() {
  // The result is ignored because SQLite may already have rolled back by itself after an error,
  // and a second rollback then merely reports that no transaction is active.
  if (m_bInTransaction) sqlite3_exec(m_pDb, "rollback", nullptr, nullptr, nullptr);
  m_bInTransaction = false;
}

sqlite3_stmt* KcSqliteBlobConnection::Prepare(const CString& strSQL, int& nOffset) const {
  const char* start = strSQL.GetString() + nOffset;
  const char* tail = nullptr;
  sqlite3_stmt* statement = nullptr;
  Check(sqlite3_prepare_v2(m_pDb, start, strSQL.GetLength() - nOffset, &statement, &tail));
  // The tail points just past the statement: with "delete from a; delete from b" and offset 0, the
  // offset becomes 14. Execute's loop relies on this to move forward, also when the text was
  // blank.
  nOffset = tail != nullptr ? static_cast<int>(tail - strSQL.GetString()) : strSQL.GetLength();
  return statement;
}

void KcSqliteBlobConnection::Bind(sqlite3_stmt* pStatement, const KcSqlParams& params,
                                  const std::vector<std::string>& marks) const {
  // Marks pair with the file values in order, not by parameter index: for Text, File, Integer,
  // File, SQLite's parameters 2 and 4 take marks[0] and marks[1].
  size_t nMark = 0;
  for (int n = 0; n < params.GetCount(); ++n) {
    const KcSqlParams::Value& value = params.GetAt(n);
    int code = SQLITE_OK;
    switch (value.kind) {
      case KcSqlParams::Kind::Text:
        // SQLITE_STATIC means SQLite keeps the pointer without copying, so the parameters, and
        // likewise the marks below, must outlive the statement's run.
        code = sqlite3_bind_text(pStatement, n + 1, value.text.GetString(), value.text.GetLength(), SQLITE_STATIC);
        break;
      case KcSqlParams::Kind::Null: code = sqlite3_bind_null(pStatement, n + 1); break;
      case KcSqlParams::Kind::Integer: code = sqlite3_bind_int(pStatement, n + 1, value.number); break;
      case KcSqlParams::Kind::Real: code = sqlite3_bind_double(pStatement, n + 1, value.real); break;
      case KcSqlParams::Kind::File: {
        // Read passes no marks, so a file value in its conditions binds as null.
        if (nMark >= marks.size()) {
          code = sqlite3_bind_null(pStatement, n + 1);
          break;
        }
        const std::string& mark = marks[nMark++];
        code = sqlite3_bind_blob(pStatement, n + 1, mark.data(), static_cast<int>(mark.size()), SQLITE_STATIC);
        break;
      }
    }
    Check(code);
  }
}

void KcSqliteBlobConnection::StepToEnd(sqlite3_stmt* pStatement) const {
  int code;
  while ((code = sqlite3_step(pStatement)) == SQLITE_ROW) {
  }
  if (code != SQLITE_DONE) Fail(code);
}

void KcSqliteBlobConnection::OnChange(void* pChanges, int nOperation, const char* pszDatabase, const char* pszTable,
                                      long long nRowid) {
  // A deleted row can hold no mark, so just inserts and updates are recorded.
  if (nOperation == SQLITE_DELETE) return;
  static_cast<std::vector<Change>*>(pChanges)->push_back({pszDatabase, pszTable, nRowid});
}

void KcSqliteBlobConnection::Execute(const CString& strSQL, const KcSqlParams* pParams) {
  // A mark of its own for each file value: random bytes and its number.
  std::vector<std::string> marks;
  // Runs parallel to marks: files[n] is the value that marks[n] stands in for.
  std::vector<const KcSqlParams::Value*> files;
  if (pParams != nullptr) {
    std::random_device random;
    for (int n = 0; n < pParams->GetCount(); ++n) {
      if (pParams->GetAt(n).kind != KcSqlParams::Kind::File) continue;
      // The index keeps the marks of one call distinct, and the four random numbers make it very
      // unlikely that stored data equals one.
      std::string mark = "korvane-file-" + std::to_string(n) + "-";
      for (int i = 0; i < 4; ++i) mark += std::to_string(random());
      marks.push_back(mark);
      files.push_back(&pParams->GetAt(n));
    }
  }
  std::vector<Change> changes;
  for (int nOffset = 0; nOffset < strSQL.GetLength();) {
    sqlite3_stmt* statement = Prepare(strSQL, nOffset);
    if (statement == nullptr) continue;
    Finalizer finalizer{statement};
    // Statements without markers are skipped, since binding a value to them would be a range
    // error.
    if (pParams != nullptr && sqlite3_bind_parameter_count(statement) > 0) Bind(statement, *pParams, marks);
    sqlite3_update_hook(m_pDb, files.empty() ? nullptr : &OnChange, &changes);
    try {
      StepToEnd(statement);
    } catch (...) {
      // The hook holds the address of the local changes list, so it must be removed before the
      // exception leaves this function. Removing it after each statement also keeps WriteFile's
      // own updates out of the list.
      sqlite3_update_hook(m_pDb, nullptr, nullptr);
      throw;
    }
    sqlite3_update_hook(m_pDb, nullptr, nullptr);
  }
  // Until its file is written, a row holds the mark. No transaction is opened here, so the caller
  // needs Begin beforehand and Rollback on an exception for the statements and file contents to
  // take effect together.
  for (size_t n = 0; n < files.size(); ++n) {
    Place place;
    if (!FindMark(changes, marks[n], place)) continue;  // the statement changed no row with it
    WriteFile(files[n]->text, place);
  }
}

bool KcSqliteBlobConnection::FindMark(const std::vector<Change>& changes, const std::string& mark,
                                      Place& place) const {
  for (const Change& change : changes) {
    sqlite3_stmt* columns = nullptr;
    Check(sqlite3_prepare_v2(m_pDb, "select name from pragma_table_info(?1, ?2)", -1, &columns, nullptr));
    Finalizer columnsFinalizer{columns};
    sqlite3_bind_text(columns, 1, change.table.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(columns, 2, change.database.c_str(), -1, SQLITE_STATIC);
    int code;
    while ((code = sqlite3_step(columns)) == SQLITE_ROW) {
      const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(columns, 0));
      // The length first, which SQLite answers without reading the value.
      const std::string from = " from " + Quoted(change.database) + "." + Quoted(change.table) + " where rowid = ?1";
      sqlite3_stmt* length = nullptr;
      Check(sqlite3_prepare_v2(m_pDb, ("select length(" + Quoted(column) + ")" + from).c_str(), -1, &length, nullptr));
      Finalizer lengthFinalizer{length};
      sqlite3_bind_int64(length, 1, change.rowid);
      // A null, or a value of another length, cannot be the mark, which spares comparing large
      // contents.
      if (sqlite3_step(length) != SQLITE_ROW || sqlite3_column_type(length, 0) == SQLITE_NULL ||
          sqlite3_column_int64(length, 0) != static_cast<sqlite3_int64>(mark.size()))
        continue;
      sqlite3_stmt* same = nullptr;
      // The mark is bound as a blob, and SQLite never treats a text value as equal to a blob.
      Check(sqlite3_prepare_v2(m_pDb, ("select " + Quoted(column) + " = ?2" + from).c_str(), -1, &same, nullptr));
      Finalizer sameFinalizer{same};
      sqlite3_bind_int64(same, 1, change.rowid);
      sqlite3_bind_blob(same, 2, mark.data(), static_cast<int>(mark.size()), SQLITE_STATIC);
      if (sqlite3_step(same) == SQLITE_ROW && sqlite3_column_int(same, 0) == 1) {
        place = {change.database, change.table, column, change.rowid};
        return true;
      }
    }
    if (code != SQLITE_DONE) Fail(code);
  }
  return false;
}

void KcSqliteBlobConnection::WriteFile(const CString& strFileName, const Place& place) const {
  KcLargeValueSource file(strFileName);
  const int64_t fileSize = file.Size();
  // SQLite's blob calls take sizes and offsets as int.
  if (fileSize > std::numeric_limits<int>::max()) {
    auto* exception = new CDBException(SQL_ERROR);
    exception->m_strError = "The file " + strFileName + " is larger than a SQLite value can be\n";
    throw exception;
  }
  const auto size = static_cast<int>(fileSize);
  // The value takes the file's size (zeros that cost no memory), then its bytes.
  sqlite3_stmt* sized = nullptr;
  // Incremental writes cannot change a value's length, so it is set first. The update must also
  // precede sqlite3_blob_open, because changing the row expires an open handle.
  Check(sqlite3_prepare_v2(m_pDb,
                           ("update " + Quoted(place.database) + "." + Quoted(place.table) + " set " +
                            Quoted(place.column) + " = zeroblob(?1) where rowid = ?2")
                               .c_str(),
                           -1, &sized, nullptr));
  Finalizer sizedFinalizer{sized};
  sqlite3_bind_int(sized, 1, size);
  sqlite3_bind_int64(sized, 2, place.rowid);
  StepToEnd(sized);
  // An empty file is complete here: the update has stored a zero-length blob.
  if (size == 0) return;
  BlobCloser blob{nullptr};
  Check(sqlite3_blob_open(m_pDb, place.database.c_str(), place.table.c_str(), place.column.c_str(), place.rowid, 1,
                          &blob.blob));
  std::vector<char> piece(KcLOTempFile::kPieceBytes);
  for (int offset = 0; offset < size;) {
    const size_t count = file.Read(piece.data(), std::min<size_t>(piece.size(), static_cast<size_t>(size - offset)));
    // The file ended before the size measured at the start; raising an error keeps the remaining
    // zeros from passing as content.
    if (count == 0) AfxThrowFileException(CFileException::endOfFile, 0, strFileName);
    Check(sqlite3_blob_write(blob.blob, piece.data(), static_cast<int>(count), offset));
    // Advances by what was actually read, so short reads are fine. With a size of 10 and pieces of
    // 4, full reads write at offsets 0, 4 and 8, the last one 2 bytes.
    offset += static_cast<int>(count);
  }
}

KeLargeValueRead KcSqliteBlobConnection::Read(const CString& strSelect, const KcSqlParams& params, int nColumn,
                                              KcLOTempFile*& pFile, CString* pError) {
  pFile = nullptr;
  // Where the column comes from, as SQLite prepares the select.
  sqlite3_stmt* select = nullptr;
  // A select that SQLite cannot prepare yields Unsupported, not an exception.
  if (sqlite3_prepare_v2(m_pDb, strSelect.GetString(), strSelect.GetLength(), &select, nullptr) != SQLITE_OK ||
      select == nullptr) {
    sqlite3_finalize(select);
    return KeLargeValueRead::Unsupported;
  }
  Finalizer selectFinalizer{select};
  // The table name is null when the column is an expression instead of a table's column.
  if (nColumn < 0 || nColumn >= sqlite3_column_count(select) || sqlite3_column_table_name(select, nColumn) == nullptr ||
      sqlite3_bind_parameter_count(select) != params.GetCount())
    return KeLargeValueRead::Unsupported;
  const std::string database = sqlite3_column_database_name(select, nColumn);
  const std::string table = sqlite3_column_table_name(select, nColumn);
  const std::string column = sqlite3_column_origin_name(select, nColumn);
  // The same select of the row's id: its columns give way to the table's rowid.
  const std::string text(strSelect.GetString(), static_cast<size_t>(strSelect.GetLength()));
  const int from = TopLevelFrom(text);
  if (from < 0) return KeLargeValueRead::Unsupported;
  // "select doc from files where id = ?" becomes select "files".rowid from files where id = ?,
  // keeping the conditions and order, so the first row is the same. Under an alias the table's own
  // name does not resolve, and preparing fails.
  const std::string rowidText = "select " + Quoted(table) + ".rowid " + text.substr(static_cast<size_t>(from));
  sqlite3_stmt* rowids = nullptr;
  if (sqlite3_prepare_v2(m_pDb, rowidText.c_str(), -1, &rowids, nullptr) != SQLITE_OK || rowids == nullptr) {
    sqlite3_finalize(rowids);
    return KeLargeValueRead::Unsupported;
  }
  // This statement stays open on its row until the function returns, which holds the read
  // transaction, so the later lookups see the same state of the database.
  Finalizer rowidsFinalizer{rowids};
  // The rowid must come from the very table that holds the column. The marker count drops if the
  // replaced column list contained markers, and the values would then bind to the wrong places.
  if (sqlite3_column_count(rowids) != 1 || sqlite3_column_table_name(rowids, 0) == nullptr ||
      table != sqlite3_column_table_name(rowids, 0) || database != sqlite3_column_database_name(rowids, 0) ||
      sqlite3_bind_parameter_count(rowids) != params.GetCount())
    return KeLargeValueRead::Unsupported;
  Bind(rowids, params, {});
  const int found = sqlite3_step(rowids);
  if (found == SQLITE_DONE) return KeLargeValueRead::NoRow;
  if (found != SQLITE_ROW) Fail(found);
  const sqlite3_int64 rowid = sqlite3_column_int64(rowids, 0);
  // The type first, which SQLite answers without reading the value.
  sqlite3_stmt* type = nullptr;
  Check(sqlite3_prepare_v2(
      m_pDb, ("select typeof(" + Quoted(column) + ") from " + Quoted(database) + "." + Quoted(table) + " where rowid = ?1").c_str(),
      -1, &type, nullptr));
  Finalizer typeFinalizer{type};
  sqlite3_bind_int64(type, 1, rowid);
  if (sqlite3_step(type) != SQLITE_ROW) Fail(SQLITE_ERROR);
  // Null has to be told apart here because sqlite3_blob_open fails on a null value.
  if (std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(type, 0))) == "null")
    return KeLargeValueRead::Null;
  BlobCloser blob{nullptr};
  Check(sqlite3_blob_open(m_pDb, database.c_str(), table.c_str(), column.c_str(), rowid, 0, &blob.blob));
  const int size = sqlite3_blob_bytes(blob.blob);
  std::vector<char> piece(KcLOTempFile::kPieceBytes);
  pFile = KcLOTempFile::Collect(
      [&](const KcLOTempFile::PieceWriter& write) {
        for (int offset = 0; offset < size;) {
          const int count = std::min(static_cast<int>(piece.size()), size - offset);
          Check(sqlite3_blob_read(blob.blob, piece.data(), count, offset));
          // A refused piece ends the copy without an exception; the outcome then shows in whether
          // Collect returns a file.
          if (!write(piece.data(), static_cast<size_t>(count))) break;
          offset += count;
        }
        return true;
      },
      pError);
  return pFile != nullptr ? KeLargeValueRead::Found : KeLargeValueRead::Failed;
}
