// The module as clients see it: korreg registers and unregisters its
// classes, COM creates the world server through the registered path, and
// the module does not load without the shared resource library beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "korserver/korserver_interfaces.h"
#include "korserver/module_state.h"
#include "korserver/object_map.h"
#include "korserver/tests/korserver_test_support.h"
#include "korserver/type_library_tables.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/marshal.h"
#include "platform/ole/registration.h"
#include "platform/ole/type_library.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::ole::ClassesRootText;

// The module is tested from outside, by running korreg as a child process and reading the registry
// or calling COM, and from inside, through its object map and type library tables. Registration
// has to come before any CoCreateInstance, which is why the COM tests share a fixture that
// registers first. The aggregation checks are written once against a creation function and run
// twice, with the map's own functions and with one that goes through COM. The names below are the
// middle part of each ProgID: "World" gives KorvaneServer.World.3 and KorvaneServer.World.
const char* const kClasses[] = {"WorldManager", "World", "SessionManager", "Session", "WorldServer", "Account",
                                "RequestContext", "SceneDirectory", "ConnectionPool", "RequestFile",
                                "SelectRequest", "ExecuteRequest", "KorDbConnection", "Rowset", "StockData", "Scene",
                                "Library", "Query", "DataSourceModel"};

// The single quotes keep a path with spaces as one argument for the shell. The result is korreg's
// own exit code, or -1 when it did not end by exiting, for example when a signal killed it, so a
// crash cannot pass for success.
int Korreg(const std::string& command, const std::string& path) {
  const std::string line = std::string(KORVANE_BINARY_DIR) + "/bin/korreg " + command + " '" + path + "'";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A missing key and a missing value give different texts, so a failed comparison shows which of
// the two was absent. The buffer starts zeroed, and a value longer than its 256 bytes makes the
// query fail and reads as "<no value>".
std::string NamedText(const std::string& key, const char* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return "<no key>";
  char buffer[256] = {};
  DWORD size = sizeof buffer;
  const LSTATUS status = RegQueryValueExA(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(opened);
  return status == ERROR_SUCCESS ? buffer : "<no value>";
}

TEST(KorServerModule, KorregWritesAndRemovesTheNineteenClasses) {
  korvane::test::ScopedTestFolder folder;
  // korreg is given the path as configured, but the registry is expected to hold the resolved one,
  // so the comparison needs the canonical form.
  const std::string module = std::filesystem::canonical(korserver_test::ModulePath()).string();
  ASSERT_EQ(Korreg("register", korserver_test::ModulePath()), 0);
  for (const char* name : kClasses) {
    const std::string progId = std::string("KorvaneServer.") + name + ".3";
    const std::string independent = std::string("KorvaneServer.") + name;
    const std::string description = std::string(name) + " Class";
    EXPECT_EQ(ClassesRootText(progId), description);
    const auto clsid = ClassesRootText(progId + "\\CLSID");
    // This must be an assertion that stops the test, since the text is dereferenced below to build
    // the CLSID key.
    ASSERT_TRUE(clsid) << name;
    EXPECT_EQ(ClassesRootText(independent), description);
    // Both the versioned and the independent ProgID must lead to the same CLSID; CurVer then leads
    // from the independent name back to the versioned one.
    EXPECT_EQ(ClassesRootText(independent + "\\CLSID"), clsid);
    EXPECT_EQ(ClassesRootText(independent + "\\CurVer"), progId);
    const std::string key = "CLSID\\" + *clsid;
    EXPECT_EQ(ClassesRootText(key), description);
    EXPECT_EQ(ClassesRootText(key + "\\ProgID"), progId);
    EXPECT_EQ(ClassesRootText(key + "\\VersionIndependentProgID"), independent);
    EXPECT_EQ(ClassesRootText(key + "\\InprocServer32"), module);
    // The connection and the rowset are the two apartment classes; the other seventeen are
    // registered as free-threaded.
    const bool apartment = std::strcmp(name, "KorDbConnection") == 0 || std::strcmp(name, "Rowset") == 0;
    EXPECT_EQ(NamedText(key + "\\InprocServer32", "ThreadingModel"), apartment ? "Apartment" : "Free") << name;
    EXPECT_EQ(ClassesRootText(key + "\\TypeLib"), "{4B53544C-0003-4B56-9000-000000000001}");
  }
  EXPECT_EQ(ClassesRootText("KorvaneServer.WorldServer.3\\CLSID"), "{7CC53A66-4D5B-11D4-8261-00C04F6BCBA2}");
  // DynamicLog has an interface in the type library but is not a registered class, so neither form
  // of its ProgID may exist.
  EXPECT_FALSE(ClassesRootText("KorvaneServer.DynamicLog.2"));
  EXPECT_FALSE(ClassesRootText("KorvaneServer.DynamicLog"));
  // The type library, registered from the module's own resource.
  ITypeLib* library = nullptr;
  ASSERT_EQ(LoadRegTypeLib(LIBID_KORSERVERLib, 3, 0, 1033, &library), S_OK);
  // The first four numbers are the interface, event interface, record and enumeration counts that
  // the table test below checks one by one; with the last 20 the library holds 58 entries.
  EXPECT_EQ(library->GetTypeInfoCount(), 24u + 3u + 2u + 9u + 20u);
  ITypeInfo* info = nullptr;
  ASSERT_EQ(library->GetTypeInfoOfGuid(IID_IWorldServer, &info), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
  EXPECT_EQ(attr->cFuncs, 13);
  // The attributes belong to the type info that handed them out and must go back to it before it
  // is released.
  info->ReleaseTypeAttr(attr);
  BSTR name = nullptr;
  ASSERT_EQ(info->GetDocumentation(8, &name, nullptr, nullptr, nullptr), S_OK);  // slot 8: the flag written
  EXPECT_EQ(korserver_test::Take(name), "OperateAsService");
  info->Release();
  TLIBATTR* libraryAttr = nullptr;
  ASSERT_EQ(library->GetLibAttr(&libraryAttr), S_OK);
  EXPECT_EQ(libraryAttr->lcid, 1033u);
  library->ReleaseTLibAttr(libraryAttr);
  library->Release();

  ASSERT_EQ(Korreg("unregister", korserver_test::ModulePath()), 0);
  EXPECT_FALSE(ClassesRootText("KorvaneServer.WorldServer.3"));
  EXPECT_FALSE(ClassesRootText("KorvaneServer.WorldServer"));
  EXPECT_FALSE(ClassesRootText("CLSID\\{7CC53A66-4D5B-11D4-8261-00C04F6BCBA2}"));
  EXPECT_TRUE(korvane::ole::ClassesRootSubkeys("").size() > 0 || ClassesRootText("CLSID").has_value());
  // An unknown command and a library that cannot be found both end with exit code 2.
  EXPECT_EQ(Korreg("frobnicate", korserver_test::ModulePath()), 2);
  EXPECT_EQ(Korreg("register", folder.Path() + "/missing.so"), 2);
}

// Programs registering the module at the same time (test suites sharing a
// settings folder) all succeed: one's ForceRemove of a class no longer takes
// the keys another has just made from under it.
TEST(KorServerModule, KorregsRegisteringAtOnceAllSucceed) {
  korvane::test::ScopedTestFolder folder;
  const std::string command = std::string(KORVANE_BINARY_DIR) + "/bin/korreg register '" + korserver_test::ModulePath() + "'";
  // Each of five rounds starts four registrations in the background, twenty in all. Their process
  // ids are collected and waited for one at a time, because a plain wait without arguments returns
  // 0 and would hide a failed child. One failure sets failed=1 for the rest of the run, and that
  // becomes the exit code.
  const std::string rounds = "failed=0; for round in 1 2 3 4 5; do pids=; for one in 1 2 3 4; do " + command +
                             " >/dev/null 2>&1 & pids=\"$pids $!\"; done; for pid in $pids; do wait $pid || failed=1; "
                             "done; done; exit $failed";
  const int status = std::system(rounds.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ClassesRootText("KorvaneServer.WorldServer.3\\CLSID"), "{7CC53A66-4D5B-11D4-8261-00C04F6BCBA2}");
}

class RegisteredServer : public ::testing::Test {
 protected:
  // The folder is a member, so it exists before this registration and outlasts TearDown. The keys
  // written here are what CoCreateInstance later uses to find the module.
  void SetUp() override {
    ASSERT_EQ(Korreg("register", korserver_test::ModulePath()), 0);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  }
  void TearDown() override { CoUninitialize(); }
  korvane::test::ScopedTestFolder m_folder;
};

TEST_F(RegisteredServer, CreatesTheWorldServerAlone) {
  IWorldServer* server = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_WorldServer, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER |
                                                             CLSCTX_LOCAL_SERVER,
                             IID_IWorldServer, reinterpret_cast<void**>(&server)),
            S_OK);
  IUnknown* marshal = nullptr;
  EXPECT_EQ(server->QueryInterface(IID_IMarshal, reinterpret_cast<void**>(&marshal)), S_OK);
  if (marshal != nullptr) marshal->Release();
  IConnectionPointContainer* container = nullptr;
  // The world server offers no connection points, unlike the pool, which is checked further below.
  EXPECT_EQ(server->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)),
            E_NOINTERFACE);
  long service = -1;
  // A value other than 0 or 1 shows that the flag is normalised: 7 goes in and 1 comes back.
  EXPECT_EQ(server->put_OperateAsService(7), S_OK);
  EXPECT_EQ(server->get_OperateAsService(&service), S_OK);
  EXPECT_EQ(service, 1);
  server->put_OperateAsService(0);
  server->Release();

  // The counts are fixed because this object only has to be a non-null outer for a creation that
  // is refused.
  struct Outer : IUnknown {
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
  } outer;
  IUnknown* inner = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_WorldServer, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&inner)),
            CLASS_E_NOAGGREGATION);
  // World is registered like the others, but its object map entry has no creation function, so COM
  // finds the module and the class is still not available.
  EXPECT_EQ(CoCreateInstance(CLSID_World, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&inner)),
            CLASS_E_CLASSNOTAVAILABLE);
}

// An outer object that counts its own references, answers IUnknown itself
// and passes every other interface on to the object inside it.
struct CountingOuter : IUnknown {
  // IUnknown has to be answered here and not passed on, since the inner object would answer with
  // its own unknown and the identity would be lost. While inner is null, as during creation, every
  // other interface is refused.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown)) {
      *ppv = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    if (inner == nullptr) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    return inner->QueryInterface(riid, ppv);
  }
  ULONG AddRef() override { return ++refs; }
  // Reaching zero deletes nothing, because the object lives on the test's stack; the count is
  // there only to be compared.
  ULONG Release() override { return --refs; }
  IUnknown* inner = nullptr;
  // The first reference stands for the test itself, so a count of 1 means that no interface is
  // still handed out.
  ULONG refs = 1;
};

// The classes that may live inside an outer object: their own interface,
// a further one and whether they answer IMarshal (the database connection
// is an apartment object).
struct AggregatedClass {
  const char* name;
  const CLSID* clsid;
  const IID* main;
  // RequestFile repeats its main interface here, so for that class the second query asks for the
  // same interface again.
  const IID* further;
  bool marshals;
};

const AggregatedClass kAggregated[] = {
    {"ConnectionPool", &CLSID_ConnectionPool, &IID_IConnectionPool, &IID_IConnectionPointContainer, true},
    {"RequestFile", &CLSID_RequestFile, &IID_IRequestFile, &IID_IRequestFile, true},
    {"SelectRequest", &CLSID_SelectRequest, &IID_ISelectRequest, &IID_IRequest, true},
    {"ExecuteRequest", &CLSID_ExecuteRequest, &IID_IExecuteRequest, &IID_IRequest, true},
    {"KorDbConnection", &CLSID_KorDbConnection, &IID_IKorDbConnection, &IID_IConnection, false},
};

// Made inside an outer object, each class answers every interface through
// it: the outer object is the identity and counts the references handed
// out, while the inner unknown alone counts the object's own and ends it.
void ExpectAggregates(const AggregatedClass& type, korserver::CreateFunction create) {
  // The function runs in a loop over the classes, so a failure inside it needs the class name to
  // be traceable.
  SCOPED_TRACE(type.name);
  CountingOuter outer;
  void* refused = nullptr;
  // Creation with an outer object may ask only for IUnknown, as that is the one way to get the
  // inner unknown that controls the object's life. Any other interface is refused and the output
  // is cleared.
  EXPECT_EQ(create(&outer, *type.main, &refused), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(refused, nullptr);
  ASSERT_EQ(create(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
  EXPECT_NE(outer.inner, static_cast<IUnknown*>(&outer));
  // The inner object keeps its outer pointer without counting it; a counted one would form a cycle
  // in which neither object could end.
  EXPECT_EQ(outer.refs, 1u);

  IUnknown* main = nullptr;
  ASSERT_EQ(outer.QueryInterface(*type.main, reinterpret_cast<void**>(&main)), S_OK);
  EXPECT_EQ(outer.refs, 2u);
  IUnknown* identity = nullptr;
  ASSERT_EQ(main->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
  // The count is now 3: the test's own reference, main and identity. Releasing identity takes it
  // to 2, and further brings it back to 3.
  EXPECT_EQ(outer.refs, 3u);
  identity->Release();
  IUnknown* further = nullptr;
  ASSERT_EQ(main->QueryInterface(*type.further, reinterpret_cast<void**>(&further)), S_OK);
  EXPECT_EQ(outer.refs, 3u);
  // AddRef and Release called on an inner interface must move the outer count, here from 3 to 4
  // and back.
  EXPECT_EQ(further->AddRef(), 4u);
  EXPECT_EQ(further->Release(), 3u);
  IUnknown* marshal = nullptr;
  EXPECT_EQ(main->QueryInterface(IID_IMarshal, reinterpret_cast<void**>(&marshal)),
            type.marshals ? S_OK : E_NOINTERFACE);
  if (marshal != nullptr) {
    // A marshaler handed out by the object counts on the outer object too, which makes it the
    // fourth reference.
    EXPECT_EQ(outer.refs, 4u);
    marshal->Release();
  }
  further->Release();
  main->Release();
  EXPECT_EQ(outer.refs, 1u);

  // The inner unknown answers itself for IUnknown and counts on its own.
  IUnknown* innerAgain = nullptr;
  ASSERT_EQ(outer.inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&innerAgain)), S_OK);
  EXPECT_EQ(innerAgain, outer.inner);
  // The second query raised the inner count to 2, so this release leaves 1, the reference from
  // creation, while the outer count stays untouched.
  EXPECT_EQ(innerAgain->Release(), 1u);
  EXPECT_EQ(outer.refs, 1u);
  // Zero shows that the creation reference was the last one and the object has ended; outer.inner
  // must not be used after this.
  EXPECT_EQ(outer.inner->Release(), 0u);
}

TEST(KorServerModule, TheDataPathClassesAggregate) {
  for (const AggregatedClass& type : kAggregated) {
    // The lock count is taken before creation and compared after the object has ended, so an
    // object left alive, or a lock taken by the refused creation and not returned, would show as a
    // difference.
    const long before = korserver::ModuleLockCount().load();
    korserver::CreateFunction create = nullptr;
    for (const korserver::ObjectMapEntry& entry : korserver::ObjectMap())
      if (IsEqualGUID(*entry.clsid, *type.clsid)) create = entry.create;
    // Null means either that the CLSID is not in the map or that its entry cannot be created.
    ASSERT_NE(create, nullptr) << type.name;
    ExpectAggregates(type, create);
    EXPECT_EQ(korserver::ModuleLockCount().load(), before) << type.name;
  }
}

// The same through COM and the registered module's class factories; the
// classes also stand alone as their own identity.
TEST_F(RegisteredServer, TheDataPathClassesAggregateThroughTheirFactories) {
  // The lambda captures nothing, so the class to create reaches it through this static pointer,
  // which must be set before each call of ExpectAggregates.
  static const AggregatedClass* current = nullptr;
  const korserver::CreateFunction create = [](IUnknown* outer, REFIID riid, void** ppv) {
    return CoCreateInstance(*current->clsid, outer, CLSCTX_INPROC_SERVER, riid, ppv);
  };
  for (const AggregatedClass& type : kAggregated) {
    current = &type;
    ExpectAggregates(type, create);
    IUnknown* alone = nullptr;
    ASSERT_EQ(CoCreateInstance(*type.clsid, nullptr, CLSCTX_INPROC_SERVER, *type.main,
                               reinterpret_cast<void**>(&alone)),
              S_OK)
        << type.name;
    IUnknown* identity = nullptr;
    ASSERT_EQ(alone->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    // Without an outer object the class is its own identity, and its main interface has the same
    // address as its IUnknown.
    EXPECT_EQ(identity, alone) << type.name;
    identity->Release();
    // The identity reference has already been returned, so this is the last one and the count must
    // reach 0.
    EXPECT_EQ(alone->Release(), 0u) << type.name;
  }
  // The pool's points are searched through the outer object.
  CountingOuter outer;
  ASSERT_EQ(CoCreateInstance(CLSID_ConnectionPool, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&outer.inner)),
            S_OK);
  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(outer.QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
  IConnectionPoint* point = nullptr;
  // The pool is a container of connection points, but its own interface is not an event interface,
  // so no point is found for it.
  EXPECT_EQ(container->FindConnectionPoint(IID_IConnectionPool, &point), CONNECT_E_NOCONNECTION);
  container->Release();
  // The container was counted on the outer object, so its release must bring the count back to 1
  // before the inner unknown is let go.
  EXPECT_EQ(outer.refs, 1u);
  outer.inner->Release();
}

// Without libsharedres.so beside it the module does not load, so nothing
// of it can be created.
TEST_F(RegisteredServer, NothingIsCreatedWithoutTheSharedResources) {
  const std::filesystem::path bin = std::filesystem::path(KORVANE_BINARY_DIR) / "bin";
  const std::filesystem::path copy = std::filesystem::path(m_folder.Path()) / "lonely";
  std::filesystem::create_directories(copy);
  // The other libraries are all placed beside the copy, so the shared resource library is the only
  // one missing and the only cause left for the failed load.
  for (const auto& entry : std::filesystem::directory_iterator(bin)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".so" || name == "libsharedres.so") continue;
    // A real copy of the module: a loaded library of the same file would be
    // answered again.
    if (name == "libkorserver.so")
      std::filesystem::copy_file(entry.path(), copy / name);
    else
      std::filesystem::create_hard_link(entry.path(), copy / name);
  }
  const std::string lonely = (copy / "libkorserver.so").string();
  // The fixture registered the normal module; only the world server's path is turned to the lonely
  // copy, so COM loads that one.
  ASSERT_TRUE(korvane::ole::SetClassesRootText("CLSID\\{7CC53A66-4D5B-11D4-8261-00C04F6BCBA2}\\InprocServer32",
                                               nullptr, lonely));
  IWorldServer* server = nullptr;
  EXPECT_NE(CoCreateInstance(CLSID_WorldServer, nullptr, CLSCTX_INPROC_SERVER, IID_IWorldServer,
                             reinterpret_cast<void**>(&server)),
            S_OK);
  EXPECT_EQ(server, nullptr);
}

// Registration runs the scripts in the order of the object map.
TEST(KorServerModule, TheObjectMapKeepsTheRegistrationOrder) {
  // The list is compared by position, not just by membership: 118 comes before 117, and 109 is not
  // used, so the numbers must not be sorted or filled in.
  const WORD expected[] = {102, 103, 104, 105, 106, 107, 108, 110, 111, 112,
                           113, 114, 115, 116, 118, 117, 119, 120, 121};
  // Equal sizes are required first, because the loop uses the same index for both lists.
  ASSERT_EQ(korserver::ObjectMap().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const korserver::ObjectMapEntry& entry = korserver::ObjectMap()[i];
    EXPECT_EQ(entry.registrationResource, expected[i]) << i;
    // The world server and the classes of the data path are creatable.
    const bool creatable = expected[i] == 106 || (expected[i] >= 111 && expected[i] <= 115);
    EXPECT_EQ(entry.create != nullptr, creatable) << entry.className;
    // Nine characters are the opening brace and the first eight digits, the first group of the
    // GUID.
    EXPECT_EQ(korvane::ole::StringFromGuid(*entry.clsid).substr(0, 9),
              expected[i] == 106 ? "{7CC53A66" : "{4B535643")
        << entry.className;
  }
}

TEST(KorServerTypeLibrary, RecordsAndEnumerationsMatchTheirTables) {
  tagRESULT_STORAGE storage{16, CONTENT_SET, FORMAT_BINARY, PLATFORM_WIN32, 0, 100};
  // The sixteen bytes fix the layout as well as the values: the size 16 comes first as 0x10, and
  // the packet size 100 fills the last four bytes as 0x64, low byte first. A field that changed
  // its width or place would break the comparison.
  const unsigned char storageBytes[] = {0x10, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0x64, 0, 0, 0};
  EXPECT_EQ(std::memcmp(&storage, storageBytes, sizeof storageBytes), 0);
  tagFILEFORMAT format{};
  format.m_size = 76;
  // Only the first byte is given, 0x4C for the size 76, and the rest are zero, so the remaining
  // fields must stay zero in an initialised record.
  unsigned char formatBytes[76] = {0x4C};
  EXPECT_EQ(std::memcmp(&format, formatBytes, sizeof formatBytes), 0);

  ASSERT_EQ(korserver::TypeLibraryInterfaces().size(), 24u);
  EXPECT_EQ(korserver::TypeLibraryEventInterfaces().size(), 3u);
  EXPECT_EQ(korserver::TypeLibraryEnums().size(), 9u);
  // The size is asserted before the two records are indexed below.
  ASSERT_EQ(korserver::TypeLibraryRecords().size(), 2u);
  EXPECT_EQ(korserver::TypeLibraryRecords()[0].size, sizeof(tagFILEFORMAT));
  EXPECT_EQ(korserver::TypeLibraryRecords()[1].size, sizeof(tagRESULT_STORAGE));
  // The table's offset has to agree with the real structure, in which the packet size starts at
  // byte 12 of 16.
  EXPECT_EQ(korserver::TypeLibraryRecords()[1].fields[5].offset, offsetof(tagRESULT_STORAGE, m_packetSize));
  // The slot order of the interfaces built here.
  const auto methods = [](const char* name) {
    // A name that is not in the table gives 0 methods, which fails the expectations below instead
    // of passing unseen.
    for (const auto& entry : korserver::TypeLibraryInterfaces())
      if (std::strcmp(entry.name, name) == 0) return entry.methods.size();
    return size_t{0};
  };
  // The same 13 is reported as cFuncs by the registered library, so the table and the resource
  // must change together.
  EXPECT_EQ(methods("IWorldServer"), 13u);
  EXPECT_EQ(methods("IDataSourceModel"), 4u);
  EXPECT_EQ(methods("IDynamicLog"), 4u);
  for (const auto& enumeration : korserver::TypeLibraryEnums()) {
    if (std::strcmp(enumeration.name, "WATCHDOGENUM") != 0) continue;
    // Members are taken by position, so inserting one before index 4 would shift both timeouts and
    // fail here.
    EXPECT_EQ(enumeration.members[4].value, WATCHDOG_WORLD_TIMEOUT);
    EXPECT_EQ(enumeration.members[5].value, WATCHDOG_ALL_TIMEOUT);
  }
}

}  // namespace
