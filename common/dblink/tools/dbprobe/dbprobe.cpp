// dbprobe: runs one statement on an ODBC data source and prints its result
// text: the kind of the first value (0 integer, 1 number, 2 date and time,
// 3 text), "[*#*]" and that value, at most 49 characters; nothing for a
// statement without result columns.
//
//   dbprobe --dsn <data source> "<statement>"
//
// The login is the data source's own (its UID and PWD, or the database's
// trusted login). Exit status 0 on success, 1 when the connect or the
// statement failed (the driver's text on standard error), 2 for a bad
// command line.
#include <cstdio>
#include <string>

#include "common/dblink/connect_string.h"
#include "common/dblink/odbc_database.h"

namespace {

int Usage() {
  std::fputs("usage: dbprobe --dsn <data source> \"<statement>\"\n", stderr);
  return 2;
}

void PrintError(CDBException* e) {
  std::fprintf(stderr, "%s%s", static_cast<LPCTSTR>(e->m_strError), static_cast<LPCTSTR>(e->m_strStateNativeOrigin));
  e->Delete();
}

}  // namespace

int main(int argc, char** argv) {
  std::string dsn;
  std::string statement;
  for (int index = 1; index < argc; ++index) {
    const std::string word = argv[index];
    if (word == "--dsn" && index + 1 < argc) {
      dsn = argv[++index];
    } else if (word.rfind("--", 0) == 0 || !statement.empty()) {
      return Usage();
    } else {
      statement = word;
    }
  }
  if (dsn.empty() || statement.empty()) return Usage();

  KcOdbcDatabase database;
  try {
    const CString connect = "DSN=" + QuoteConnectStringValue(dsn.c_str()) + ";";
    if (database.CustomOpenEx(connect, CDatabase::noOdbcDialog) != SQL_SUCCESS &&
        !database.IsOpen()) {
      std::fputs("the connect was cancelled\n", stderr);
      return 1;
    }
    CString result;
    database.ExecuteSQL(statement.c_str(), result);
    std::printf("%s\n", static_cast<LPCTSTR>(result));
  } catch (CDBException* e) {
    PrintError(e);
    return 1;
  } catch (CException* e) {
    std::fputs("the statement failed\n", stderr);
    e->Delete();
    return 1;
  }
  return 0;
}
