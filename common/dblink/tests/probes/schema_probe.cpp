// Runs beside a copy of the Dblink library in a folder of the test's own,
// where it finds the schema files: how often a process reads the SQLite
// schema. Arguments: two schema files, A and B, whose statements for
// reading a project differ. Prints, a line each:
//   missing <the load error>    before any file is there
//   first <statement>           the statement of 8 managers made at once on
//                               threads, after A was copied in ("differ"
//                               when they do not agree)
//   again <statement>           of a manager made after B took A's place
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/dblink/odbc_database.h"
#include "common/dblink/schema_mgr.h"

namespace {

// The statement that reading a project runs, in SQL-text mode; empty when
// the schema could not be loaded.
std::string ProjectStatement() {
  CString strSql;
  KcSqlParams params;
  KcSchemaMgr schema(&strSql, SQLITE, &params);
  CString strError;
  if (!schema.GetProject("P", nullptr, &strError)) return std::string();
  return std::string(strSql.GetString(), static_cast<size_t>(strSql.GetLength()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string installed(KcSchemaMgr::midirpath("SQLite.INI").GetString());
  std::filesystem::remove(installed);
  std::string statement = ProjectStatement();
  CString strError;
  KcSchemaMgr::GetLoadSchemaErrorMsg(strError);
  std::printf("missing %s%s\n", statement.c_str(), strError.GetString());

  std::filesystem::copy_file(argv[1], installed);
  std::vector<std::string> statements(8);
  std::vector<std::thread> threads;
  for (std::string& one : statements) threads.emplace_back([&one] { one = ProjectStatement(); });
  for (std::thread& thread : threads) thread.join();
  const std::set<std::string> distinct(statements.begin(), statements.end());
  std::printf("first %s\n", distinct.size() == 1 ? statements[0].c_str() : "differ");

  std::filesystem::copy_file(argv[2], installed, std::filesystem::copy_options::overwrite_existing);
  std::printf("again %s\n", ProjectStatement().c_str());
  return 0;
}
