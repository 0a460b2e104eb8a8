#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gpk/objects/stock_data_store.h"
#include "gpk/objects/world_image_access.h"
#include "gpk/props/path_field.h"
#include "gpk/tests/collecting_context.h"

namespace KORVANE_FILE_NAMESPACE {

namespace fs = std::filesystem;

// A world folder with an image, an image in a sub-folder, a link that leads
// out of the world and a file beside the world.
class WorldFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMP");
    m_root = fs::path(tmp != nullptr ? tmp : "/tmp") /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(m_root);
    fs::create_directories(m_root / "world" / "images");
    std::ofstream(m_root / "world" / "logo.png") << "png";
    std::ofstream(m_root / "world" / "images" / "logo.png") << "png";
    std::ofstream(m_root / "secret.png") << "png";
    fs::create_directory_symlink(m_root, m_root / "world" / "escape");
  }
  void TearDown() override { fs::remove_all(m_root); }

  std::string World() const { return (m_root / "world").string(); }
  // Where the file lies, with links resolved.
  std::string Inside(const char* name) const {
    return fs::weakly_canonical(m_root / "world" / name).string();
  }

  fs::path m_root;
};

CString Cookie(DWORD cookie) {
  KcSFPath path;
  KcStockDataStore::CookieToPath(cookie, path);
  return path.GetValue();
}

TEST_F(WorldFolder, AdmitsWebUrlsStockImagesAndFilesInsideTheWorld) {
  const KcWorldImageAccess access(World().c_str());
  const struct {
    CString path;
    bool admitted;
    std::string source;  // empty: the path itself
  } cases[] = {
      {"logo.png", true, Inside("logo.png")},
      {"./logo.png", true, Inside("logo.png")},
      {"images/logo.png", true, Inside("images/logo.png")},
      {"images\\logo.png", true, Inside("images/logo.png")},
      {"images/../logo.png", true, Inside("logo.png")},
      {"new/not-yet.png", true, Inside("new/not-yet.png")},
      {Inside("logo.png").c_str(), true, Inside("logo.png")},
      {"http://example.com/logo.png", true, ""},
      {"HTTPS://Example.com/a/b.gif", true, ""},
      {"  http://example.com/", true, "http://example.com/"},
      {Cookie(5), true, ""},
      {"../secret.png", false, ""},
      {"images/../../secret.png", false, ""},
      {"..\\secret.png", false, ""},
      {"escape/secret.png", false, ""},
      {(m_root / "secret.png").string().c_str(), false, ""},
      {"/etc/passwd", false, ""},
      {".", false, ""},
      {World().c_str(), false, ""},
      {"C:\\images\\logo.png", false, ""},
      {"//server/share/logo.png", false, ""},
      {"\\\\server\\share\\logo.png", false, ""},
      {"file:///etc/passwd", false, ""},
      {"ftp://example.com/logo.png", false, ""},
      {"gopher://example.com/logo.png", false, ""},
      {"http://", false, ""},
      {"http://example.com/a.png\r\nHost: other", false, ""},
      {CString("\0\1\0\0\0\0", 6), false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    CString source("unchanged");
    EXPECT_EQ(access.Admits(c.path, &source), c.admitted) << c.path;
    if (!c.admitted) {
      EXPECT_EQ(std::string(source), "unchanged") << c.path;
    } else if (c.source.empty()) {
      EXPECT_TRUE(source == c.path) << c.path;
    } else {
      EXPECT_EQ(std::string(source), c.source) << c.path;
    }
  }
}

TEST_F(WorldFolder, WithoutAWorldFolderNoFileIsReachable) {
  const KcWorldImageAccess access;
  EXPECT_FALSE(access.Admits("logo.png"));
  EXPECT_FALSE(access.Admits(Inside("logo.png").c_str()));
  EXPECT_TRUE(access.Admits("https://example.com/logo.png"));
  EXPECT_TRUE(access.Admits(Cookie(0)));
}

TEST_F(WorldFolder, TheContextTellsTheWorldsFolder) {
  gpk_test::CollectingContext context;
  EXPECT_TRUE(KcWorldImageAccess::ForContext(&context).GetWorldFolder().IsEmpty());
  EXPECT_TRUE(KcWorldImageAccess::SetWorldFolder(&context, World().c_str()));
  EXPECT_FALSE(KcWorldImageAccess::SetWorldFolder(&context, "/"));
  EXPECT_EQ(std::string(KcWorldImageAccess::ForContext(&context).GetWorldFolder()), World());
  EXPECT_TRUE(KcWorldImageAccess::ForContext(&context).Admits("images/logo.png"));
  EXPECT_TRUE(KcWorldImageAccess::ForContext(nullptr).GetWorldFolder().IsEmpty());
  EXPECT_FALSE(KcWorldImageAccess::SetWorldFolder(nullptr, World().c_str()));
}

}  // namespace
