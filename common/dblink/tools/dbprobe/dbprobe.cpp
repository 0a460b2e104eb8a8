// dbprobe: runs statements on an ODBC data source.
//
//   dbprobe --dsn <data source> "<statement>"
//     prints the statement's result text: the kind of the first value (0
//     integer, 1 number, 2 date and time, 3 text), "[*#*]" and that value,
//     at most 49 characters; nothing for a statement without result columns.
//
//   dbprobe --dsn <data source> --pool <N> [--group <G>] "<statement>" ...
//     opens a connection manager with N connections and runs the statements
//     on its pool, all queued at once: selects (in query group G when given,
//     else on the shared threads) print each row as "[T<k>] value<TAB>value",
//     where T<k> names the pool thread that ran it (numbered as first seen);
//     other statements print "[T<k>] " and their result text.
//
// The login is the data source's own (its UID and PWD, or the database's
// trusted login). Exit status 0 on success, 1 when the connect or a
// statement failed (the driver's text on standard error), 2 for a bad
// command line.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/dblink/connect_string.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/odbc_database.h"

namespace {

int Usage() {
  std::fputs("usage: dbprobe --dsn <data source> [--pool <N> [--group <G>]] \"<statement>\" ...\n", stderr);
  return 2;
}

void PrintError(CDBException* e) {
  std::fprintf(stderr, "%s%s", static_cast<LPCTSTR>(e->m_strError), static_cast<LPCTSTR>(e->m_strStateNativeOrigin));
  e->Delete();
}

int RunOne(const std::string& dsn, const std::string& statement) {
  KcOdbcDatabase database;
  try {
    const CString connect = "DSN=" + QuoteConnectStringValue(dsn.c_str()) + ";";
    if (database.CustomOpenEx(connect, CDatabase::noOdbcDialog) != SQL_SUCCESS && !database.IsOpen()) {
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

// Names the pool's threads in the order they first print, and prints whole
// lines so that threads never mix them.
class Printer : public KcDbQueryResultsClient {
 public:
  ULONG AddRef() override { return ++m_count; }
  ULONG Release() override { return --m_count; }
  void OnReturnRow(KcDbQuery*, KcRow* row) override {
    std::string line;
    for (int column = 0; column < row->GetColumnCount(); ++column) {
      CString value;
      row->GetColumnValue(column, value);
      if (column > 0) line += '\t';
      line += static_cast<LPCTSTR>(value);
    }
    Print(line);
  }
  void Print(const std::string& text) {
    CSingleLock lock(&m_lock, TRUE);
    const DWORD thread = ::GetCurrentThreadId();
    auto found = m_names.find(thread);
    if (found == m_names.end()) found = m_names.emplace(thread, static_cast<int>(m_names.size()) + 1).first;
    std::printf("[T%d] %s\n", found->second, text.c_str());
    std::fflush(stdout);
  }

 private:
  std::atomic<ULONG> m_count{1};
  CCriticalSection m_lock;
  std::map<DWORD, int> m_names;
};

struct StatementRun {
  Printer* printer;
  CString statement;
};

bool RunStatement(KcDbConn* conn, CString& error, void* data) {
  auto* run = static_cast<StatementRun*>(data);
  CString result;
  if (!conn->ExecStatement(run->statement, &result)) {
    error = result;
    return false;
  }
  run->printer->Print(static_cast<LPCTSTR>(result));
  return true;
}

bool IsSelect(const std::string& statement) {
  const size_t start = statement.find_first_not_of(" \t\r\n(");
  if (start == std::string::npos) return false;
  const CString word = CString(statement.substr(start, 6).c_str());
  return word.CompareNoCase("select") == 0;
}

int RunPooled(const std::string& dsn, int connections, const std::string& group,
              const std::vector<std::string>& statements) {
  KcDbConnInfoODBC info("dbprobe", dsn.c_str(), "", "", "");
  KcDbConnOpenOptionsODBC options(&info);
  options.selectDataSource = false;
  options.promptForLogin = false;
  options.workerThreadOpen = true;
  CString error;
  options.errorText = &error;
  KcDbMgr manager;
  if (!manager.OpenDB(&options, connections)) {
    std::fprintf(stderr, "%s\n", static_cast<LPCTSTR>(error));
    return 1;
  }
  Printer printer;
  std::vector<KcDbRequest*> requests;
  std::vector<StatementRun> runs(statements.size());
  int status = 0;
  for (size_t index = 0; index < statements.size(); ++index) {
    const std::string& statement = statements[index];
    if (IsSelect(statement)) {
      KcDbQueryODBC* query =
          manager.CreateDbQueryODBC(nullptr, statement.c_str(), nullptr, true, &printer, group.c_str());
      if (query != nullptr) requests.push_back(query);
      continue;
    }
    runs[index] = StatementRun{&printer, statement.c_str()};
    auto* callback = new KcDbCallback(&RunStatement, &runs[index]);
    if (manager.GetConnPoolMgr()->AddRequest(callback, &error))
      requests.push_back(callback);
    else
      callback->Release();
  }
  if (requests.size() != statements.size()) status = 1;
  for (KcDbRequest* request : requests) {
    if (!request->WaitForCompletion()) {
      std::fprintf(stderr, "%s\n", static_cast<LPCTSTR>(request->GetErrorMsg()));
      status = 1;
    }
    request->Release();
  }
  manager.CloseDB();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dsn;
  std::string group;
  int connections = 0;
  std::vector<std::string> statements;
  for (int index = 1; index < argc; ++index) {
    const std::string word = argv[index];
    if (word == "--dsn" && index + 1 < argc) {
      dsn = argv[++index];
    } else if (word == "--pool" && index + 1 < argc) {
      connections = std::atoi(argv[++index]);
      if (connections < 1) return Usage();
    } else if (word == "--group" && index + 1 < argc) {
      group = argv[++index];
    } else if (word.rfind("--", 0) == 0) {
      return Usage();
    } else {
      statements.push_back(word);
    }
  }
  if (dsn.empty() || statements.empty()) return Usage();
  if (connections == 0) {
    if (statements.size() != 1 || !group.empty()) return Usage();
    return RunOne(dsn, statements.front());
  }
  return RunPooled(dsn, connections, group, statements);
}
