#include "odbcscan/tools/kwbtool/catalogue_import.h"

#include <iostream>
#include <sstream>
#include <string>

#include "odbcscan/odbc_workbook_import.h"
#include "workbook/tools/kwbtext/workbook_text.h"

namespace korvane::workbook {

namespace {

struct ImportOptions {
  std::string dsn;
  std::string user;
  std::string password;
  std::string items = "tables,views,keys,types";
  std::string owner;
  bool systemObjects = false;
  std::string output;
};

int ImportUsage() {
  std::cerr << "usage: kwbtool import --dsn <name> [--user <u>] [--password <p>] [--items <kinds>]\n"
               "                      [--owner <pattern>] [--system] <out.kwb>\n"
               "       kinds: tables,views,keys,types,procs,owners,operators,aggregates\n";
  return 2;
}

bool ParseItems(const std::string& text, long& lItems, bool& bKeys, std::string& unknown) {
  lItems = 0;
  bKeys = false;
  std::stringstream in(text);
  std::string kind;
  while (std::getline(in, kind, ',')) {
    if (kind == "tables") lItems |= IMP_TABLES;
    else if (kind == "views") lItems |= IMP_VIEWS;
    else if (kind == "keys") bKeys = true;
    else if (kind == "types") lItems |= IMP_DATATYPES;
    else if (kind == "procs") lItems |= IMP_PROCEDURES;
    else if (kind == "owners") lItems |= IMP_OWNER_NAMES;
    else if (kind == "operators") lItems |= IMP_OPERATORS;
    else if (kind == "aggregates") lItems |= IMP_AGGREGATES;
    else {
      unknown = kind;
      return false;
    }
  }
  return true;
}

// A connect-string value, brace-quoted when it holds a separator.
std::string Value(const std::string& text) {
  if (text.find_first_of(";{}") == std::string::npos) return text;
  std::string quoted = "{";
  for (char c : text) {
    quoted += c;
    if (c == '}') quoted += '}';
  }
  return quoted + "}";
}

}  // namespace

int RunCatalogueImport(int argc, char** argv) {
  ImportOptions options;
  for (int index = 2; index < argc; ++index) {
    const std::string argument = argv[index];
    auto next = [&](std::string& target) {
      if (index + 1 >= argc) return false;
      target = argv[++index];
      return true;
    };
    if (argument == "--dsn") {
      if (!next(options.dsn)) return ImportUsage();
    } else if (argument == "--user") {
      if (!next(options.user)) return ImportUsage();
    } else if (argument == "--password") {
      if (!next(options.password)) return ImportUsage();
    } else if (argument == "--items") {
      if (!next(options.items)) return ImportUsage();
    } else if (argument == "--owner") {
      if (!next(options.owner)) return ImportUsage();
    } else if (argument == "--system") {
      options.systemObjects = true;
    } else if (options.output.empty() && argument.rfind("--", 0) != 0) {
      options.output = argument;
    } else {
      return ImportUsage();
    }
  }
  if (options.dsn.empty() || options.output.empty()) return ImportUsage();
  long lItems = 0;
  bool bKeys = false;
  std::string unknown;
  if (!ParseItems(options.items, lItems, bKeys, unknown)) {
    std::cerr << "kwbtool: unknown kind of item \"" << unknown << "\"\n";
    return ImportUsage();
  }

  KcWorkbook workbook;
  workbook.SetDataSource(options.dsn.c_str());
  workbook.SetUser(options.user.c_str());
  KcWorkbookDatabase* pDatabase = workbook.GetDatabase();
  std::string connect = "DSN=" + Value(options.dsn);
  if (!options.user.empty()) connect += ";UID=" + Value(options.user);
  if (!options.password.empty()) connect += ";PWD=" + Value(options.password);
  pDatabase->SetConnectInfo(connect.c_str());
  CString strError;
  if (!pDatabase->Logon(&strError)) {
    std::cerr << "kwbtool: cannot connect to " << options.dsn << ": " << strError.GetString() << "\n";
    return 1;
  }
  pDatabase->SetLoggedOn(true);

  KcODBCWorkbookImport importer(nullptr, &workbook);
  importer.Reset();
  importer.SetImportItems(lItems);
  importer.IncludeSystemObjects(options.systemObjects);
  importer.IncludePrimaryKeys(bKeys);
  importer.IncludeForeignKeys(bKeys);
  importer.SetOwnerForImport(options.owner.c_str());
  KcOwnerInfoList owners;
  importer.SetOwnerNamesList(&owners);
  importer.SetTablesList(workbook.GetTableList());
  importer.SetDataTypesList(workbook.GetDatatypeList());
  importer.SetOperatorsList(workbook.GetOperatorList());
  importer.SetAggregatesList(workbook.GetAggregateList());
  importer.SetProceduresList(workbook.GetProcedureList());
  importer.SetBooleanFunctionsList(workbook.GetBooleanFunctionList());
  importer.SetGeneralFunctionsList(workbook.GetGeneralFunctionList());
  importer.SyncLogin(pDatabase);
  unsigned short result = 0;
  const bool bImported = importer.ImportItems(result);
  importer.UnSyncLogin();
  workbook.SetDBMSType(importer.GetDBMSTypeInUse());
  workbook.SetDBMSName(importer.GetDBMSName());
  for (POSITION position = workbook.GetTableList()->GetHeadPosition(); position != nullptr;)
    workbook.GetTableList()->GetNext(position)->SetDatatypeList(workbook.GetDatatypeList());
  for (POSITION position = owners.GetHeadPosition(); position != nullptr;) {
    KcOwnerInfo* pOwner = owners.GetNext(position);
    std::cout << "owner " << pOwner->GetName().GetString() << "\n";
    delete pOwner;
  }
  owners.RemoveAll();
  pDatabase->Logoff();
  if (!bImported) {
    std::cerr << "kwbtool: the import of " << options.dsn << " answered false\n";
    return 1;
  }
  try {
    CFile file(options.output.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    workbook.SetFileName(options.output.c_str());
    workbook.Serialize(ar);
    ar.Close();
    file.Close();
  } catch (CException* e) {
    e->Delete();
    std::cerr << "kwbtool: cannot write " << options.output << "\n";
    return 1;
  }
  DumpWorkbook(workbook, std::cout);
  return 0;
}

}  // namespace korvane::workbook
