// kvrepo: the repository database from the command line.
//
//   kvrepo --dsn <data source> init
//     creates the repository tables that are missing and prints each table's
//     name with "installed" or the reason it is not.
//   kvrepo --dsn <data source> put-project <name> <file>
//   kvrepo --dsn <data source> update-project <name> <file>
//   kvrepo --dsn <data source> get-project <name> <out file>
//   kvrepo --dsn <data source> rename-project <name> <new name>
//   kvrepo --dsn <data source> delete-project <name>
//   kvrepo --dsn <data source> list-projects
//     lists "name<TAB>owner<TAB>date" per project ("(read-only)" after the
//     projects of the old table).
//   The same commands with "workbook" in place of "project".
//   kvrepo --text-mode --dbms <SQLite|PostgreSQL> get-project <name> ...
//     prints the statement an operation would run, with its "?" markers,
//     then one line per value it binds, in order.
//
// The login is the data source's own. Exit status 0 on success, 1 when an
// operation failed (its text on standard error), 2 for a bad command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/blob.h"

namespace {

int Usage() {
  std::fputs(
      "usage: kvrepo --dsn <data source> <command> [arguments]\n"
      "       kvrepo --text-mode --dbms <SQLite|PostgreSQL> <command> [arguments]\n"
      "commands: init, put-<kind> <name> <file>, update-<kind> <name> <file>, get-<kind> <name> <file>,\n"
      "          rename-<kind> <name> <new name>, delete-<kind> <name>, list-<kind>s\n"
      "          (kind: project or workbook)\n",
      stderr);
  return 2;
}

int Fail(const CString& strError, const char* what) {
  std::fprintf(stderr, "%s\n", strError.IsEmpty() ? what : static_cast<LPCTSTR>(strError));
  return 1;
}

const KeKorTable kTables[] = {KORPROJECTS2, KORWORKBOOKS2};

int Init(KcSchemaMgr& schema) {
  int nStatus = 0;
  for (KeKorTable eTable : kTables) {
    CString strOwner, strName;
    if (!schema.GetTableName(eTable, strOwner, strName)) continue;
    CString strError;
    if (schema.IsTableInstalled(eTable) || schema.CreateTable(eTable, &strError)) {
      std::printf("%s\tinstalled\n", static_cast<LPCTSTR>(strName));
    } else {
      std::printf("%s\t%s\n", static_cast<LPCTSTR>(strName), static_cast<LPCTSTR>(strError));
      nStatus = 1;
    }
  }
  return nStatus;
}

// One command on projects (bWorkbook false) or workbooks.
int RunCommand(KcSchemaMgr& schema, const std::string& verb, bool bWorkbook, const std::vector<std::string>& args,
               bool bTextMode) {
  CString strError;
  const auto need = [&](size_t count) { return args.size() == count; };
  if (verb == "list") {
    if (!need(0)) return Usage();
    KcDBProjectDLP list;
    const bool bListed = bWorkbook ? schema.GetWorkbookList(&list, &strError) : schema.GetProjectList(&list, &strError);
    if (!bListed) return Fail(strError, "the list could not be read");
    while (!list.IsEmpty()) {
      KcDBProject* pEntry = list.RemoveHead();
      std::printf("%s\t%s\t%s%s\n", static_cast<LPCTSTR>(pEntry->GetName()), static_cast<LPCTSTR>(pEntry->GetOwner()),
                  static_cast<LPCTSTR>(pEntry->GetDate()), pEntry->IsReadOnly() ? "\t(read-only)" : "");
      delete pEntry;
    }
    return 0;
  }
  if (verb == "put" || verb == "update") {
    if (!need(2)) return Usage();
    auto* pBlob = new KcBlob(args[1].c_str(), false);
    const CString strName = args[0].c_str();
    bool bDone = false;
    if (verb == "put")
      bDone = bWorkbook ? schema.InsertWorkbook(strName, nullptr, pBlob, &strError)
                        : schema.InsertProject(strName, nullptr, pBlob, &strError);
    else
      bDone = bWorkbook ? schema.UpdateWorkbook(strName, nullptr, pBlob, &strError)
                        : schema.UpdateProject(strName, nullptr, pBlob, &strError);
    pBlob->Release();
    return bDone || bTextMode ? 0 : Fail(strError, "the item could not be stored");
  }
  if (verb == "get") {
    if (!need(bTextMode ? 1 : 2)) return Usage();
    KcBlob* pBlob = nullptr;
    const CString strName = args[0].c_str();
    const bool bRead = bWorkbook ? schema.GetWorkbook(strName, &pBlob, &strError)
                                 : schema.GetProject(strName, &pBlob, &strError);
    if (bTextMode) return bRead ? 0 : Fail(strError, "the schema has no such statement");
    if (!bRead || pBlob == nullptr) return Fail(strError, "no such item");
    CString strBytes;
    const bool bCopied = pBlob->GetFileContents(strBytes, &strError);
    pBlob->Release();
    if (!bCopied) return Fail(strError, "the item could not be read");
    FILE* out = std::fopen(args[1].c_str(), "wb");
    if (out == nullptr) return Fail(CString(), "the output file cannot be written");
    const size_t nWritten = std::fwrite(strBytes.GetString(), 1, static_cast<size_t>(strBytes.GetLength()), out);
    const bool bClosed = std::fclose(out) == 0;
    return nWritten == static_cast<size_t>(strBytes.GetLength()) && bClosed
               ? 0
               : Fail(CString(), "the output file cannot be written");
  }
  if (verb == "rename") {
    if (!need(2)) return Usage();
    const bool bDone = bWorkbook ? schema.RenameWorkbook(args[0].c_str(), args[1].c_str(), &strError)
                                 : schema.RenameProject(args[0].c_str(), args[1].c_str(), &strError);
    return bDone ? 0 : Fail(strError, "the item could not be renamed");
  }
  if (verb == "delete") {
    if (!need(1)) return Usage();
    const bool bDone = bWorkbook ? schema.DeleteWorkbook(args[0].c_str(), &strError)
                                 : schema.DeleteProject(args[0].c_str(), &strError);
    return bDone ? 0 : Fail(strError, "the item could not be deleted");
  }
  return Usage();
}

// "put-project" -> verb "put", workbook false; "list-workbooks" -> "list", true.
bool SplitCommand(const std::string& command, std::string& verb, bool& bWorkbook) {
  for (const char* kind : {"project", "workbook"}) {
    const std::string suffix = std::string("-") + kind;
    for (const std::string& ending : {suffix, suffix + "s"}) {
      if (command.size() > ending.size() && command.compare(command.size() - ending.size(), ending.size(), ending) == 0) {
        verb = command.substr(0, command.size() - ending.size());
        bWorkbook = std::strcmp(kind, "workbook") == 0;
        return (ending.back() == 's') == (verb == "list");
      }
    }
  }
  return false;
}

void PrintStatement(const CString& strSql, const KcSqlParams& params) {
  std::printf("%s\n", static_cast<LPCTSTR>(strSql));
  for (int i = 0; i < params.GetCount(); ++i)
    std::printf("%d: %s\n", i + 1, static_cast<LPCTSTR>(params.Describe(i)));
}

}  // namespace

int main(int argc, char** argv) {
  std::string dsn, dbms;
  bool bTextMode = false;
  int n = 1;
  for (; n < argc; ++n) {
    const std::string option = argv[n];
    if (option == "--dsn" && n + 1 < argc) {
      dsn = argv[++n];
    } else if (option == "--dbms" && n + 1 < argc) {
      dbms = argv[++n];
    } else if (option == "--text-mode") {
      bTextMode = true;
    } else {
      break;
    }
  }
  if (n >= argc || (bTextMode ? dbms.empty() : dsn.empty())) return Usage();
  const std::string command = argv[n];
  const std::vector<std::string> args(argv + n + 1, argv + argc);

  if (bTextMode) {
    const KeDBMSType eType = MapDBMSTypeNameToCode(CString(dbms.c_str()).MakeUpper());
    CString strSql;
    KcSqlParams params;
    KcSchemaMgr schema(&strSql, eType, &params);
    std::string verb;
    bool bWorkbook = false;
    if (!SplitCommand(command, verb, bWorkbook)) return Usage();
    const int nStatus = RunCommand(schema, verb, bWorkbook, args, true);
    if (nStatus == 0) PrintStatement(strSql, params);
    return nStatus;
  }

  std::string verb;
  bool bWorkbook = false;
  if (command != "init" && !SplitCommand(command, verb, bWorkbook)) return Usage();
  KcDbConnInfoODBC info;
  info.SetDSN(dsn.c_str());
  KcDbConnOpenOptionsODBC options(&info);
  options.selectDataSource = false;
  options.promptForLogin = false;
  options.workerThreadOpen = true;
  CString strError;
  options.errorText = &strError;
  KcDbMgr manager;
  if (!manager.OpenDB(&options, 1)) return Fail(strError, "the data source cannot be opened");
  KcSchemaMgr schema(&manager);
  if (!schema.WasSchemaLoaded(manager.GetDBMSType())) {
    KcSchemaMgr::GetLoadSchemaErrorMsg(strError);
    return Fail(strError, "this database has no repository schema");
  }
  if (command == "init") return args.empty() ? Init(schema) : Usage();
  return RunCommand(schema, verb, bWorkbook, args, false);
}
