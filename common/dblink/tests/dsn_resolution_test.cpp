#include "common/dblink/dsn_resolution.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/dblink/tests/data_source_fixture.h"
#include "platform/afx/win_app.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::DataSourceTest;
using korvane::test::ScopedOdbcConfig;

// An application whose profile holds the resolution options.
class ProfileApp : public CWinApp {
 public:
  ProfileApp() : CWinApp("kortest") { SetRegistryKey("Korvane Tests"); }
};

struct Resolution {
  bool ok = false;
  CString dsn;
  bool system = false;
  bool created = false;
  bool deleteLater = false;
};

class DsnResolutionTest : public DataSourceTest {
 protected:
  void TearDown() override {
    GetCreatedDSNInfoList().DeleteAll();
    GetWaitingToBeDeletedDSNInfoList().DeleteAll();
  }
  // A descriptor as a world from another machine carries it.
  std::unique_ptr<KcDbConnInfoODBC> Saved(const CString& dsn, bool system, const CString& driverPath,
                                          const CString& server, const CString& database) {
    auto info = std::make_unique<KcDbConnInfoODBC>("Conn", dsn, "", "", "");
    info->SetSystem(system ? 1 : 0);
    auto* image = new KcRegistryInfoList();
    image->SetDriverInfo(KC_ODBC_DATA_SOURCES_KEY, dsn, "PostgreSQL Unicode");
    image->AddTail(new KcRegistryValue(DataSourceKey(dsn), "Driver", new KcRegVal(driverPath)));
    image->AddTail(new KcRegistryValue(DataSourceKey(dsn), "Server", new KcRegVal(server)));
    image->AddTail(new KcRegistryValue(DataSourceKey(dsn), "Database", new KcRegVal(database)));
    info->SetDsInfo(new KcDsInfo(dsn, "", system, image, POSTGRESQL));
    return info;
  }
  Resolution Resolve(KcDbConnInfoODBC& info, bool serverSide) {
    Resolution r;
    r.ok = AutoMapDataSource(info, serverSide, r.dsn, r.system, r.created, r.deleteLater);
    return r;
  }
  void SetOptions(bool locate, bool create, bool asSystem, bool deleteCreated) {
    KcDSNResolutionOptions options;
    options.SetLocateAlternateDS(locate);
    options.SetCreateOnTheFly(create);
    options.SetCreateNewAsSystem(asSystem);
    options.SetDeleteCreatedDS(deleteCreated);
    options.WriteToRegistry();
  }

  ProfileApp app;
  const CString postgres = "C:\\Drivers\\psqlodbcw.so";
};

TEST_F(DsnResolutionTest, OptionsAndTheirDefaults) {
  KcDSNResolutionOptions studio;
  EXPECT_FALSE(studio.GetLocateAlternateDS());
  EXPECT_FALSE(studio.GetCreateOnTheFly());
  EXPECT_TRUE(studio.GetCreateNewAsSystem());
  EXPECT_FALSE(studio.GetDeleteCreatedDS());
  KcDSNResolutionOptionsWS server;
  EXPECT_TRUE(server.GetLocateAlternateDS());
  EXPECT_TRUE(server.GetCreateOnTheFly());
  app.WriteProfileInt("DSNResolutionOptions", "CreateDSNOnTheFly", 1);
  KcDSNResolutionOptions only;
  EXPECT_FALSE(only.GetLocateAlternateDS());
  EXPECT_TRUE(only.GetCreateOnTheFly());
  EXPECT_TRUE(only.GetCreateNewAsSystem());
  EXPECT_FALSE(only.GetDeleteCreatedDS());
}

TEST_F(DsnResolutionTest, TheSameNameInTheOtherHive) {
  AddPostgres("Sales", true, "db1", "sales");
  auto info = Saved("Sales", false, postgres, "db1", "sales");
  const Resolution r = Resolve(*info, false);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ("Sales", r.dsn);
  EXPECT_TRUE(r.system);
  EXPECT_FALSE(r.created);
}

TEST_F(DsnResolutionTest, TheServerFindsAnAlternateOfTheSameServerAndDatabase) {
  AddPostgres("Other", true, "db1", "elsewhere");
  AddPostgres("Sales2", true, "DB1", "SALES");
  auto info = Saved("Sales", true, postgres, "db1", "sales");
  const Resolution r = Resolve(*info, true);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ("Sales2", r.dsn);
  EXPECT_TRUE(r.system);
  EXPECT_FALSE(r.created);
}

TEST_F(DsnResolutionTest, ANewDataSourceGetsTheNextFreeNameAndIsReusedWhileItExists) {
  SetOptions(false, true, true, false);
  AddPostgres("Sales", true, "other", "other");  // takes the name in the new data source's hive
  auto info = Saved("Sales", true, postgres, "db1", "sales");
  KcRegistry machine(HKEY_LOCAL_MACHINE);
  const Resolution first = Resolve(*info, false);
  ASSERT_TRUE(first.ok);
  EXPECT_TRUE(first.created);
  EXPECT_EQ("Sales1", first.dsn);
  EXPECT_TRUE(first.system);
  const std::string ini = ScopedOdbcConfig::ReadFile(odbc.SystemFile());
  EXPECT_NE(std::string::npos, ini.find("[Sales1]")) << ini;
  EXPECT_NE(std::string::npos, ini.find("Database=sales")) << ini;
  CString server;
  EXPECT_TRUE(machine.GetStringValue(DataSourceKey("Sales"), "Server", server));
  EXPECT_EQ("other", server) << "the existing Sales is left alone";
  CString driver;
  EXPECT_TRUE(machine.GetStringValue(DataSourceKey("Sales1"), "Driver", driver));
  EXPECT_EQ(korvane::test::InstalledOdbcDriverFile("psqlodbcw.so").c_str(), driver);

  const Resolution second = Resolve(*info, false);
  EXPECT_TRUE(second.ok);
  EXPECT_FALSE(second.created);
  EXPECT_EQ("Sales1", second.dsn);

  ASSERT_TRUE(DeleteDataSource("Sales1", true));
  const Resolution third = Resolve(*info, false);
  EXPECT_TRUE(third.created) << "the record of a data source that is gone is dropped";
  EXPECT_EQ("Sales1", third.dsn);
}

TEST_F(DsnResolutionTest, DataSourcesToDeleteWaitAndAreNeverAlternates) {
  SetOptions(true, true, false, true);
  auto info = Saved("Sales", false, postgres, "db1", "sales");
  const Resolution first = Resolve(*info, false);
  ASSERT_TRUE(first.ok);
  EXPECT_TRUE(first.created);
  EXPECT_TRUE(first.deleteLater);
  EXPECT_EQ(1, GetWaitingToBeDeletedDSNInfoList().GetCount());
  auto again = Saved("Missing", false, postgres, "db1", "sales");
  again->GetDsInfo()->GetInfoList()->ChangeDSN("Missing", "Sales");
  again->GetDsInfo()->SetName("Sales");
  const Resolution second = Resolve(*again, false);
  ASSERT_TRUE(second.ok);
  EXPECT_TRUE(second.created) << "the waiting Sales was not offered";
  EXPECT_EQ("Sales1", second.dsn);
  EXPECT_TRUE(DeleteDataSource(first.dsn, first.system));
  EXPECT_EQ(1, GetWaitingToBeDeletedDSNInfoList().GetCount());
}

TEST_F(DsnResolutionTest, NothingIsWrittenForAMissingDriverOrAnUnknownType) {
  SetOptions(false, true, false, false);
  auto noDriver = Saved("Sales", false, "C:\\Drivers\\odbcjt32.dll", "db1", "sales");
  EXPECT_FALSE(Resolve(*noDriver, false).ok);
  std::ofstream(ScopedOdbcConfig::SystemFolder() + "/odbcinst.ini", std::ios::app)
      << "\n[Other]\nDriver=" << folder.File("libother.so") << "\n";
  auto unknown = Saved("Sales", false, "/x/libother.so", "db1", "sales");
  EXPECT_FALSE(Resolve(*unknown, false).ok);
  EXPECT_EQ("", ScopedOdbcConfig::ReadFile(odbc.UserFile()));
  EXPECT_TRUE(GetCreatedDSNInfoList().IsEmpty());
}

TEST_F(DsnResolutionTest, AnExistingCalveraServerEntryIsNeverOverwritten) {
  SetOptions(false, true, false, false);
  std::ofstream(ScopedOdbcConfig::SystemFolder() + "/odbcinst.ini", std::ios::app)
      << "\n[Calvera]\nDriver=" << folder.File("cvlit09b.dll") << "\n";
  KcRegistry machine(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.SetStringValue("Software\\Calvera\\SqlHosts\\cv1", "HOST", "local-host"));
  auto info = Saved("Sales", false, "C:\\Calvera\\cvlit09b.dll", "cv1", "sales");
  info->GetDsInfo()->SetHost("their-host");
  info->GetDsInfo()->SetService("9088");
  const Resolution r = Resolve(*info, false);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.created);
  CString text;
  EXPECT_TRUE(machine.GetStringValue("Software\\Calvera\\SqlHosts\\cv1", "HOST", text));
  EXPECT_EQ("local-host", text);
  EXPECT_FALSE(machine.GetStringValue("Software\\Calvera\\SqlHosts\\cv1", "SERVICE", text));

  // A server the machine does not know gets the saved entry.
  auto other = Saved("Orders", false, "C:\\Calvera\\cvlit09b.dll", "cv2", "orders");
  other->GetDsInfo()->SetHost("their-host");
  ASSERT_TRUE(Resolve(*other, false).ok);
  EXPECT_TRUE(machine.GetStringValue("Software\\Calvera\\SqlHosts\\cv2", "HOST", text));
  EXPECT_EQ("their-host", text);
}

}  // namespace
