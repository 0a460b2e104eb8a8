// kvds: the machine's ODBC data sources and world access files from the
// command line.
//
//   kvds list [--system] [--capture]         data sources with their DBMS types
//   kvds clone <dsn> <new dsn> [--db <name>] [--system]
//   kvds delete <dsn> [--system]
//   kvds unique <name> [--system]             the next name not in use
//   kvds kwa write <file> <dsn>... [--system] [--user <name>] [--password <text>]
//   kvds kwa read <file>
//   kvds kwa xml <file> <xml file>
//   kvds resolve <file> [--studio]            finds or recreates the file's data sources
//
// Exit status 0 on success, 1 when the operation failed, 2 for a bad command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/dblink/conn_info.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/dsn_resolution.h"
#include "common/dblink/world_access_file.h"

namespace {

struct Arguments {
  // words[0] is the command itself, so operands start at words[1], or at words[2] for the kwa
  // subcommands.
  std::vector<std::string> words;  // without the options
  bool system = false;
  bool capture = false;
  bool studio = false;
  std::string database;
  std::string user;
  std::string password;
};

// Options may stand anywhere between the words: clone A B --db X gives the words clone, A, B and
// the database X. A repeated option keeps its last value. False means a bad command line: an
// unknown option, a missing value or no word at all.
bool Parse(int argc, char** argv, Arguments& args) {
  for (int index = 1; index < argc; ++index) {
    const std::string word = argv[index];
    // Takes the next argument as the option's value whatever it looks like, so --db --system names
    // a database --system. It advances the loop's own index, which keeps the value out of words.
    auto value = [&](std::string& target) {
      if (index + 1 >= argc) return false;
      target = argv[++index];
      return true;
    };
    if (word == "--system") {
      args.system = true;
    } else if (word == "--capture") {
      args.capture = true;
    } else if (word == "--studio") {
      args.studio = true;
    } else if (word == "--db") {
      if (!value(args.database)) return false;
    } else if (word == "--user") {
      if (!value(args.user)) return false;
    } else if (word == "--password") {
      if (!value(args.password)) return false;
    } else if (word.rfind("--", 0) == 0) {
      return false;
    } else {
      args.words.push_back(word);
    }
  }
  return !args.words.empty();
}

int Usage() {
  std::fputs(
      "usage: kvds list [--system] [--capture]\n"
      "       kvds clone <dsn> <new dsn> [--db <name>] [--system]\n"
      "       kvds delete <dsn> [--system]\n"
      "       kvds unique <name> [--system]\n"
      "       kvds kwa write <file> <dsn>... [--system] [--user <name>] [--password <text>]\n"
      "       kvds kwa read <file>\n"
      "       kvds kwa xml <file> <xml file>\n"
      "       kvds resolve <file> [--studio]\n",
      stderr);
  return 2;
}

const char* Hive(bool system) { return system ? "system" : "user"; }

// Prints the values of a captured data source image. Null prints nothing, so callers can pass on
// whatever GetInfoList returned.
void PrintImage(const KcRegistryInfoList* image) {
  if (image == nullptr) return;
  CString key, name, driver;
  image->GetDriverInfo(key, name, driver);
  if (!name.IsEmpty()) std::printf("  [driver] %s\n", driver.GetString());
  for (POSITION pos = image->GetHeadPosition(); pos != nullptr;) {
    const KcRegistryInfo* item = image->GetNext(pos);
    // The list can hold other kinds of item; the downcast below is valid only for REGINFO_VALUE.
    if (item->GetType() != REGINFO_VALUE) continue;
    const auto* value = static_cast<const KcRegistryValue*>(item);
    CString text;
    // Data that GetString cannot turn into text is shown by its type number instead, with 0 when
    // the value has no data object.
    if (value->GetValue() != nullptr && value->GetValue()->GetString(text)) {
      std::printf("  %s=%s\n", value->GetValueName().GetString(), text.GetString());
    } else {
      std::printf("  %s (type %u)\n", value->GetValueName().GetString(),
                  value->GetValue() != nullptr ? value->GetValue()->GetType() : 0u);
    }
  }
}

int List(const Arguments& args) {
  KcDsInfoList list;
  const bool ok = GetDataSourceNames(&list, false, args.capture, !args.system, true, false, false);
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    const KcDsInfo* info = list.GetNext(pos);
    // With --system, user entries are dropped here. Without it whatever came back is printed, and
    // the hive column tells the two apart.
    if (args.system && !info->GetSystem()) continue;
    std::printf("%s\t%s\t%s\t%s\n", info->GetName().GetString(), szGetDBMSType(info->GetDBMSType()),
                Hive(info->GetSystem()), info->GetDescription().GetString());
    if (args.capture) PrintImage(info->GetInfoList());
  }
  list.DeleteAll();
  // Entries gathered before a failure have been printed by now; the failure shows on standard
  // error and in the exit status.
  if (!ok) std::fputs("kvds: the data sources could not be listed\n", stderr);
  return ok ? 0 : 1;
}

int Clone(const Arguments& args) {
  if (args.words.size() != 3) return Usage();
  // The source is given by name and hive only; no existing description is loaded here. Without
  // --db, CloneDataSource gets an empty database name.
  KcDsInfo source(args.words[1].c_str(), CString(), args.system);
  if (!CloneDataSource(&source, args.words[2].c_str(), args.database.c_str())) {
    std::fprintf(stderr, "kvds: %s could not be copied to %s\n", args.words[1].c_str(), args.words[2].c_str());
    return 1;
  }
  return 0;
}

int Delete(const Arguments& args) {
  if (args.words.size() != 2) return Usage();
  if (!DeleteDataSource(args.words[1].c_str(), args.system)) {
    std::fprintf(stderr, "kvds: there is no %s data source %s\n", Hive(args.system), args.words[1].c_str());
    return 1;
  }
  return 0;
}

int Unique(const Arguments& args) {
  if (args.words.size() != 2) return Usage();
  CString name;
  GenerateUniqueDatasourceName(args.words[1].c_str(), args.system, name);
  std::printf("%s\n", name.GetString());
  return 0;
}

// Builds the file in memory and writes it only after every data source was found, so one unknown
// name ends the command with nothing written. The --user and --password values go into every entry
// alike.
int KwaWrite(const Arguments& args) {
  if (args.words.size() < 4) return Usage();
  KcWorldAccessFile file;
  for (size_t index = 3; index < args.words.size(); ++index) {
    const CString dsn = args.words[index].c_str();
    KcDsInfo* description = DescribeRegisteredDataSource(dsn, args.system);
    if (description == nullptr) {
      std::fprintf(stderr, "kvds: there is no %s data source %s\n", Hive(args.system), dsn.GetString());
      return 1;
    }
    auto* settings = new KcDataSourceInfo();
    settings->SetConnName(dsn);
    settings->SetName(dsn);
    settings->SetSystem(args.system);
    settings->SetAnonymousUserName(args.user.c_str());
    settings->SetAnonymousPassword(args.password.c_str());
    settings->SetDsInfo(description);
    // The file object owns settings from here on, so when a later name is not found, the early
    // return still frees the entries already added.
    file.AddDataSourceInfo(settings);
  }
  // The first data source on the command line also serves as the resource connection: for kwa
  // write f A B it is A.
  file.SetResourceConnName(args.words[3].c_str());
  CString error;
  if (!file.WriteFile(args.words[2].c_str(), &error)) {
    std::fprintf(stderr, "kvds: %s could not be written %s\n", args.words[2].c_str(), error.GetString());
    return 1;
  }
  return 0;
}

// Shared by the commands that load a file. The error text is printed here, so callers only have to
// return 1.
bool ReadKwa(const std::string& path, KcWorldAccessFile& file) {
  CString error;
  if (file.ReadFile(path.c_str(), &error)) return true;
  std::fprintf(stderr, "kvds: %s is no world access file %s\n", path.c_str(), error.GetString());
  return false;
}

int KwaRead(const Arguments& args) {
  if (args.words.size() != 3) return Usage();
  KcWorldAccessFile file;
  if (!ReadKwa(args.words[2], file)) return 1;
  std::printf("storage %s, anonymous %d, named %d, resources %s\n", file.szGetStorageType(),
              file.GetMaxAnonymousConnections(), file.GetMaxNamedUserConnections(), file.GetResourceConnName());
  KcDataSourceInfoDLP* list = file.GetDataSourceInfoList();
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    const KcDataSourceInfo* settings = list->GetNext(pos);
    const KcDsInfo* description = settings->GetDsInfo();
    std::printf("%s\t%s\t%s\t%s\tuser %s\n", settings->GetConnName(), settings->GetName(),
                description != nullptr ? szGetDBMSType(description->GetDBMSType()) : "-", Hive(settings->GetSystem()),
                settings->GetAnonymousUserName());
    if (description != nullptr) PrintImage(description->GetInfoList());
  }
  return 0;
}

int KwaXml(const Arguments& args) {
  if (args.words.size() != 4) return Usage();
  KcWorldAccessFile file;
  // Read before the XML archive is constructed, so an unreadable input file leaves the output path
  // untouched.
  if (!ReadKwa(args.words[2], file)) return 1;
  try {
    KcXMLArchive xml(args.words[3].c_str(), "korvane-access", "AccessInfo", "TSKA");
    file.StoreXML(xml);
    // Closed inside the try, so that an exception raised while finishing the output is also
    // reported and gives status 1.
    xml.Close();
  } catch (CException* e) {
    char reason[512] = {};
    if (!e->GetErrorMessage(reason, sizeof reason)) std::snprintf(reason, sizeof reason, "%s could not be written", args.words[3].c_str());
    e->Delete();
    std::fprintf(stderr, "kvds: %s\n", reason);
    return 1;
  }
  return 0;
}

// Goes on past an entry that cannot be resolved, so that each one gets its line, and returns 1 if
// at least one failed. A data source that already exists is only reported, without any mapping.
int Resolve(const Arguments& args) {
  if (args.words.size() != 2) return Usage();
  KcWorldAccessFile file;
  if (!ReadKwa(args.words[1], file)) return 1;
  int status = 0;
  KcDataSourceInfoDLP* list = file.GetDataSourceInfoList();
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    const KcDataSourceInfo* settings = list->GetNext(pos);
    KcDbConnInfoODBC info;
    info.CopyFrom(settings);
    // The value is compared with 1, so any other value counts as a user data source.
    if (DoesDataSourceExist(info.GetDSN(), info.GetSystem() == 1)) {
      std::printf("%s: %s exists (%s)\n", settings->GetConnName(), info.GetDSN().GetString(), Hive(info.GetSystem() == 1));
      continue;
    }
    CString dsn;
    bool system = false, created = false, deleteLater = false;
    // The hive and name printed after this call are those it filled in, which may differ from the
    // ones the file asked for; created only chooses the wording.
    if (!AutoMapDataSource(info, !args.studio, dsn, system, created, deleteLater)) {
      std::printf("%s: %s could not be resolved\n", settings->GetConnName(), info.GetDSN().GetString());
      status = 1;
      continue;
    }
    std::printf("%s: %s %s %s (%s)\n", settings->GetConnName(), info.GetDSN().GetString(),
                created ? "created as" : "resolved to", dsn.GetString(), Hive(system));
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, args)) return Usage();
  // Parse has already refused an empty word list, so index 0 exists.
  const std::string& command = args.words[0];
  if (command == "list") return args.words.size() == 1 ? List(args) : Usage();
  if (command == "clone") return Clone(args);
  if (command == "delete") return Delete(args);
  if (command == "unique") return Unique(args);
  if (command == "resolve") return Resolve(args);
  // The size test guards words[1]. A bare kwa, or one with an unknown subcommand, falls through to
  // the usage text and status 2.
  if (command == "kwa" && args.words.size() >= 2) {
    if (args.words[1] == "write") return KwaWrite(args);
    if (args.words[1] == "read") return KwaRead(args);
    if (args.words[1] == "xml") return KwaXml(args);
  }
  return Usage();
}
