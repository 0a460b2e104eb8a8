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
//   kvrepo --dsn <data source> publish <world> <world file> [<kind>:<name>=<file>] ...
//     stores a published world with its parts (kind scene, query or image)
//     and the libraries it uses (kind library; a library stored before is
//     only referenced again); a world stored before is replaced.
//   kvrepo --dsn <data source> get-scene <world> <scene> <out file>
//   kvrepo --dsn <data source> delete-world <world>
//     deletes the world, its parts and library references, and the
//     libraries no world uses any more.
//   kvrepo --dsn <data source> list-worlds
//   kvrepo --text-mode --dbms <SQLite|PostgreSQL> get-scene <world> <scene>
//     prints the statement an operation would run, with its "?" markers,
//     then one line per value it binds, in order.
//
// The login is the data source's own; one direct connection carries every
// operation. Input files are checked before anything is stored, and items
// need names. Exit status 0 on success, 1 when an operation failed (its text,
// or the file and the system's reason, on standard error), 2 for a bad
// command line (with the usage).
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/dblink/connect_string.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/blob.h"

namespace {

int Usage() {
  std::fputs(
      "usage: kvrepo --dsn <data source> <command> [arguments]\n"
      "       kvrepo --text-mode --dbms <SQLite|PostgreSQL> <command> [arguments]\n"
      "commands:\n"
      "  init\n"
      "  put-<kind> <name> <file>          update-<kind> <name> <file>\n"
      "  get-<kind> <name> <out file>      rename-<kind> <name> <new name>\n"
      "  delete-<kind> <name>              list-<kind>s\n"
      "      (kind: project or workbook)\n"
      "  publish <world> <world file> [<kind>:<name>=<file>] ...\n"
      "      (kind: scene, query, image or library)\n"
      "  get-scene <world> <scene> <out file>\n"
      "  delete-world <world>\n"
      "  list-worlds\n"
      "--text-mode prints the statement a command would run, with its \"?\" markers, and the\n"
      "values it binds, without a data source (and without the out file of a get).\n",
      stderr);
  return 2;
}

int Fail(const CString& strError, const char* what) {
  std::fprintf(stderr, "%s\n", strError.IsEmpty() ? what : static_cast<LPCTSTR>(strError));
  return 1;
}

int WriteBlob(KcBlob* pBlob, const std::string& path);

// A file that cannot be read or written, with the system's reason.
int FailFile(const std::string& path) {
  std::fprintf(stderr, "kvrepo: %s: %s\n", path.c_str(), std::strerror(errno));
  return 1;
}

bool IsBlank(const std::string& name) { return name.find_first_not_of(" \t") == std::string::npos; }

int FailName() {
  std::fputs("kvrepo: a world and each of its parts need a name\n", stderr);
  return 1;
}

// Whether an input file can be read; else its name and the reason, with
// nothing stored.
bool CanRead(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    FailFile(path);
    return false;
  }
  struct stat status {};
  const bool file = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  close(descriptor);
  if (!file) std::fprintf(stderr, "kvrepo: %s: not a file\n", path.c_str());
  return file;
}

bool WriteAll(int descriptor, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

const KeKorTable kTables[] = {KORPROJECTS2, KORWORKBOOKS2, RIRIRAVIS2,    KORSCENES2,
                              KORQUERIES2,  KORCONTENT2,   KORLIBRARIES2, KORLIBREFS2};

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
    if (!bTextMode && !CanRead(args[1])) return 1;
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
    return bDone || (bTextMode && strError.IsEmpty()) ? 0 : Fail(strError, "the item could not be stored");
  }
  if (verb == "get") {
    if (!need(bTextMode ? 1 : 2)) return Usage();
    KcBlob* pBlob = nullptr;
    const CString strName = args[0].c_str();
    const bool bRead = bWorkbook ? schema.GetWorkbook(strName, &pBlob, &strError)
                                 : schema.GetProject(strName, &pBlob, &strError);
    if (bTextMode) return bRead ? 0 : Fail(strError, "the schema has no such statement");
    if (!bRead || pBlob == nullptr) return Fail(strError, "no such item");
    return WriteBlob(pBlob, args[1]);
  }
  if (verb == "rename") {
    if (!need(2)) return Usage();
    const bool bDone = bWorkbook ? schema.RenameWorkbook(args[0].c_str(), args[1].c_str(), &strError)
                                 : schema.RenameProject(args[0].c_str(), args[1].c_str(), &strError);
    return bDone || (bTextMode && strError.IsEmpty()) ? 0 : Fail(strError, "the item could not be renamed");
  }
  if (verb == "delete") {
    if (!need(1)) return Usage();
    const bool bDone = bWorkbook ? schema.DeleteWorkbook(args[0].c_str(), &strError)
                                 : schema.DeleteProject(args[0].c_str(), &strError);
    return bDone ? 0 : Fail(strError, "the item could not be deleted");
  }
  return Usage();
}

// The permission bits a new output gets (as open with 0644 would give it), or
// an existing one keeps.
unsigned OutputPermissions(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0644 & ~mask;
}

int WriteBlob(KcBlob* pBlob, const std::string& path) {
  // The value's temporary file becomes the output by a rename where it can
  // (one file system); else it is copied a piece at a time, so that a large
  // item is never held in memory whole. The blob's file goes with the blob
  // either way, also when the output cannot be written.
  if (pBlob->MoveFileTo(path.c_str(), OutputPermissions(path))) {
    pBlob->Release();
    return 0;
  }
  const std::string source(pBlob->GetFileName().GetString(), pBlob->GetFileName().GetLength());
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  pBlob->Release();
  if (in < 0) return FailFile(source);
  const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    const int status = FailFile(path);
    close(in);
    return status;
  }
  std::vector<char> piece(1 << 20);
  bool copied = true;
  for (;;) {
    const ssize_t count = read(in, piece.data(), piece.size());
    if (count == 0) break;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 || !WriteAll(out, piece.data(), static_cast<size_t>(count))) {
      copied = false;
      break;
    }
  }
  const int error = errno;
  close(in);
  if (close(out) != 0 && copied) copied = false;
  if (copied) return 0;
  errno = error;
  return FailFile(path);
}

int Publish(KcSchemaMgr& schema, const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  // The world and every part are named and readable before anything is
  // stored.
  if (IsBlank(args[0])) return FailName();
  if (!CanRead(args[1])) return 1;
  for (size_t i = 2; i < args.size(); ++i) {
    const size_t colon = args[i].find(':');
    const size_t equals = args[i].find('=', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || equals == std::string::npos) return Usage();
    const std::string kind = args[i].substr(0, colon);
    if (kind != "scene" && kind != "query" && kind != "image" && kind != "library") return Usage();
    if (IsBlank(args[i].substr(colon + 1, equals - colon - 1))) return FailName();
    if (!CanRead(args[i].substr(equals + 1))) return 1;
  }
  const CString strWorld = args[0].c_str();
  CString strError;
  const bool bExists = schema.PublishedWorldExists(strWorld);
  if (bExists && !schema.DeleteWorldReferences(strWorld, &strError)) return Fail(strError, "the world cannot be replaced");
  for (size_t i = 2; i < args.size(); ++i) {
    const size_t colon = args[i].find(':');
    const size_t equals = args[i].find('=', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || equals == std::string::npos) return Usage();
    const std::string kind = args[i].substr(0, colon);
    const CString strName = args[i].substr(colon + 1, equals - colon - 1).c_str();
    auto* pBlob = new KcBlob(args[i].substr(equals + 1).c_str(), false);
    bool bDone = false;
    if (kind == "scene") {
      bDone = schema.InsertScene(strWorld, strName, pBlob, &strError);
    } else if (kind == "query") {
      bDone = schema.InsertQuery(strWorld, strName, pBlob, &strError);
    } else if (kind == "image") {
      bDone = schema.InsertImage(strWorld, strName, pBlob, &strError);
    } else if (kind == "library") {
      const CString strVersion = "1";
      bDone = (schema.LibraryExists(strName) || schema.InsertLibrary(strName, pBlob, &strVersion, &strError)) &&
              schema.InsertLibraryReference(strName, strWorld, &strError);
    }
    pBlob->Release();
    if (kind != "scene" && kind != "query" && kind != "image" && kind != "library") return Usage();
    if (!bDone) return Fail(strError, "a part of the world could not be stored");
  }
  auto* pWorld = new KcBlob(args[1].c_str(), false);
  const bool bStored = bExists ? schema.UpdatePublishedWorld(strWorld, nullptr, nullptr, nullptr, pWorld, pWorld, &strError)
                               : schema.InsertPublishedWorld(strWorld, nullptr, nullptr, nullptr, pWorld, pWorld, &strError);
  pWorld->Release();
  return bStored ? 0 : Fail(strError, "the world could not be stored");
}

// The commands on published worlds; -1 for another command.
int RunWorldCommand(KcSchemaMgr& schema, const std::string& command, const std::vector<std::string>& args,
                    bool bTextMode) {
  CString strError;
  if (command == "get-scene") {
    if (args.size() != (bTextMode ? 2u : 3u)) return Usage();
    KcBlob* pBlob = nullptr;
    if (!schema.GetScene(args[0].c_str(), args[1].c_str(), &pBlob, &strError)) return Fail(strError, "no such scene");
    return bTextMode ? 0 : WriteBlob(pBlob, args[2]);
  }
  if (bTextMode) return -1;
  if (command == "publish") return Publish(schema, args);
  if (command == "delete-world") {
    if (args.size() != 1) return Usage();
    return schema.DeletePublishedWorld(args[0].c_str(), &strError) ? 0 : Fail(strError, "the world could not be deleted");
  }
  if (command == "list-worlds") {
    if (!args.empty()) return Usage();
    KcDBProjectDLP list;
    if (!schema.GetPublishedWorldList(&list, &strError)) return Fail(strError, "the list could not be read");
    while (!list.IsEmpty()) {
      KcDBProject* pEntry = list.RemoveHead();
      std::printf("%s\t%s\t%s\n", static_cast<LPCTSTR>(pEntry->GetName()), static_cast<LPCTSTR>(pEntry->GetOwner()),
                  static_cast<LPCTSTR>(pEntry->GetDate()));
      delete pEntry;
    }
    return 0;
  }
  return -1;
}

bool IsWorldCommand(const std::string& command) {
  return command == "get-scene" || command == "publish" || command == "delete-world" || command == "list-worlds";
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
  if (!bTextMode && command.rfind("get-", 0) == 0) {
    // A value read back goes through the drivers in slices of a few MB,
    // each copied several times into buffers that are freed after it. The
    // allocator keeps those buffers' memory for the next slice instead of
    // handing it back to the system and taking it again, zeroed page by
    // page, which cost more than the copies themselves. The peak stays that
    // of one slice. A value stored gains no time from the setting, and its
    // peak rose by about 1 MB with it.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
  }

  if (bTextMode) {
    const KeDBMSType eType = DeterineDBMSTypeByName(dbms.c_str());
    CString strSql;
    KcSqlParams params;
    KcSchemaMgr schema(&strSql, eType, &params);
    std::string verb;
    bool bWorkbook = false;
    int nStatus = RunWorldCommand(schema, command, args, true);
    if (nStatus < 0) {
      if (!SplitCommand(command, verb, bWorkbook)) return Usage();
      nStatus = RunCommand(schema, verb, bWorkbook, args, true);
    }
    if (nStatus == 0) PrintStatement(strSql, params);
    return nStatus;
  }

  std::string verb;
  bool bWorkbook = false;
  if (command != "init" && !IsWorldCommand(command) && !SplitCommand(command, verb, bWorkbook)) return Usage();
  // One direct connection: every operation runs on this thread.
  KcOdbcDatabase database;
  CString strError;
  try {
    const CString strConnect = "DSN=" + QuoteConnectStringValue(dsn.c_str()) + ";";
    if (database.CustomOpenEx(strConnect, CDatabase::noOdbcDialog) != SQL_SUCCESS && !database.IsOpen())
      return Fail(CString(), "the data source cannot be opened");
  } catch (CDBException* e) {
    strError = e->m_strError;
    e->Delete();
    return Fail(strError, "the data source cannot be opened");
  }
  KcSchemaMgr schema(static_cast<CDatabase*>(&database));
  KeDBMSType eType = GENERIC;
  if (!schema.GetDbmsType(eType) || !schema.WasSchemaLoaded(eType)) {
    KcSchemaMgr::GetLoadSchemaErrorMsg(strError);
    return Fail(strError, "this database has no repository schema");
  }
  if (command == "init") return args.empty() ? Init(schema) : Usage();
  if (IsWorldCommand(command)) return RunWorldCommand(schema, command, args, false);
  return RunCommand(schema, verb, bWorkbook, args, false);
}
