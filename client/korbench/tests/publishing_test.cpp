// Compiling and publishing a world, through korproj as a program: the
// compile's output and world, the two-tier world file's streams, the
// three-tier world folder and its XML exports, the scene XML export, and the
// failures that publish nothing. The fixtures: Shop (Main, a red rectangle
// of 100 inches with a second level from 50; Other, a blue one; the image
// logo) and Bad (Shop and Loose, a crosstab row alone, which does not
// compile).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/project/publish_services.h"
#include "winext/app/internet_session.h"
#include "client/korbench/project/web_page.h"
#include "client/korbench/tests/project_test_support.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kImage =
    std::filesystem::path(__FILE__).parent_path().string() + "/data/kvscene/form.png";

korvane::test::ProgramOutput Tool(const std::string& tool, const std::string& arguments) {
  return korvane::test::RunProgram("LSAN_OPTIONS=print_suppressions=0 " + std::string(KORVANE_OUTPUT_DIR) + "/" +
                                   tool + " " + arguments);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of the text that begin with the prefix.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// The stream names of a world file, in order (each name is stored before
// its bytes; the names end in the part extensions).
std::vector<std::string> Streams(const std::string& path) {
  const std::string bytes = ReadFile(path);
  std::vector<std::string> names;
  const std::regex name("[A-Za-z_]+\\.(gbl|kwa|scn|img|qry|xfl)");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), name); it != std::sregex_iterator(); ++it)
    names.push_back(it->str());
  return names;
}

// The fixtures' worlds are made once for the suite, in a folder of their
// own; each test publishes into a folder of its own.
class Publishing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = std::string(std::getenv("TMP")) + "/publishing_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    s_worlds = pattern;
    const std::string scenes = s_worlds + "/shop.txt";
    std::ofstream(scenes) << "scene Main\nlevel 100\nnode 37 Box\nset Box 1 =pt(0, 0)\nset Box 2 100\n"
                             "set Box 3 100\nset Box 21.1001 255\nlevel 50\nnode 37 Small\n"
                             "scene Other\nlevel\nnode 37 Blue\nset Blue 2 100\nset Blue 3 100\n"
                             "set Blue 21.1001 16711680\n";
    std::ofstream(s_worlds + "/bad.txt") << "scene Loose\nlevel\nnode 8 R1\nnode 7 R1C in R1\n";
    if (Tool("kvscene", "build " + scenes + " " + s_worlds + "/shop.ksl").status != 0 ||
        Tool("kvscene", "build " + s_worlds + "/bad.txt " + s_worlds + "/bad.ksl").status != 0)
      return;
    s_shop = MakeWorld("Shop", "");
    s_bad = MakeWorld("Bad", "import-scenes " + s_worlds + "/bad.ksl\n");
    s_evil = MakeWorld("Evil", "rename-scene Other ../evil\n");
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    if (!s_worlds.empty()) std::filesystem::remove_all(s_worlds, ignored);
  }
  void SetUp() override {
    ASSERT_FALSE(s_shop.empty());
    ASSERT_FALSE(s_bad.empty());
    ASSERT_FALSE(s_evil.empty());
  }

  // A saved world of the Shop scenes, the image and the extra lines; empty
  // when it could not be made.
  static std::string MakeWorld(const std::string& name, const std::string& extra) {
    const std::string script = s_worlds + "/" + name + ".kps";
    std::ofstream(script) << "import-scenes " << s_worlds << "/shop.ksl\ninsert-image logo " << kImage
                          << "\nstart-scene Main\ndelete-scene Scene1\n"
                          << extra;
    const std::string world = s_worlds + "/" + name + "/" + name + ".kpx";
    return Tool("korproj", "script " + script + " --save " + world).status == 0 ? world : std::string();
  }

  static inline std::string s_worlds, s_shop, s_bad, s_evil;
  korvane::test::ScopedTestFolder m_folder;
  const std::string& m_shop = s_shop;
  const std::string& m_bad = s_bad;
};

TEST_F(Publishing, TheCompileReportsLeftOutScenesAndRegistersImagesFirst) {
  const auto shop = Tool("korproj", "compile " + m_shop);
  EXPECT_EQ(shop.status, 0) << shop.text;
  EXPECT_EQ(Lines(shop.text, "output "),
            (std::vector<std::string>{"output 0 Compiling world Shop...", "output 0 World Shop compiled."}));
  EXPECT_EQ(Lines(shop.text, "world "), std::vector<std::string>{"world Shop initial Main"});

  // A scene that does not compile is left out, and the compile says so
  // instead of claiming success.
  const auto bad = Tool("korproj", "compile " + m_bad);
  EXPECT_EQ(Lines(bad.text, "output "),
            (std::vector<std::string>{"output 0 Compiling world Bad...",
                                      "output 1 Error: no table holds the row 'R1': it cannot be shown in the scene.",
                                      "output 1 The scene Loose could not be compiled.",
                                      "output 2 World Bad compiled; 1 scene(s) left out."}));
  EXPECT_EQ(Lines(bad.text, "scene "),
            (std::vector<std::string>{"scene Main hidden 0 adhoc 1", "scene Other hidden 0 adhoc 1"}));
  EXPECT_EQ(Lines(bad.text, "identifier "),
            (std::vector<std::string>{"identifier 2 logo", "identifier 0 Main", "identifier 0 Other",
                                      "identifier 0 Loose"}));
}

TEST_F(Publishing, ATwoTierWorldFileHoldsEveryPartInOrder) {
  const std::string world = m_folder.Path() + "/o/Shop.kor";
  const auto run = Tool("korproj", "publish " + m_shop + " " + world);
  ASSERT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(Streams(world), (std::vector<std::string>{"Shop.gbl", "Shop.kwa", "Main.scn", "Other.scn", "logo.img"}));
  EXPECT_EQ(ReadFile(world).substr(0, 6), "REZUVU");
  EXPECT_EQ(Lines(run.text, "output 0 World Shop published"),
            std::vector<std::string>{"output 0 World Shop published as Shop."});
  // Nothing but the world file is left: the parts went with their scratch folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path() + "/o"),
                          std::filesystem::directory_iterator()),
            1);
  for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
    EXPECT_EQ(entry.path().filename().string().rfind("~kpub", 0), std::string::npos) << entry.path();
}

TEST_F(Publishing, AThreeTierWorldFolderHoldsThePartsAndTheirXml) {
  const std::string world = m_folder.Path() + "/t/Shop.kor";
  const auto run = Tool("korproj", "publish " + m_shop + " " + world + " --three-tier");
  ASSERT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(Streams(world), std::vector<std::string>{"Shop.gbl"});
  std::vector<std::string> parts;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path() + "/t/Shop"))
    parts.push_back(entry.path().filename().string());
  std::sort(parts.begin(), parts.end());
  EXPECT_EQ(parts, (std::vector<std::string>{"Main.scene.xml", "Main.scn", "Other.scene.xml", "Other.scn",
                                             "Shop.gbl.xml", "Shop.kwa", "Shop.kwa.xml", "logo.img"}));
  for (const std::string& part : parts) {
    if (part.size() < 4 || part.substr(part.size() - 4) != ".xml") continue;
    EXPECT_EQ(std::system(("xmllint --noout '" + m_folder.Path() + "/t/Shop/" + part + "'").c_str()), 0) << part;
  }
  // Publishing again replaces every part whole.
  ASSERT_EQ(Tool("korproj", "publish " + m_shop + " " + world + " --three-tier").status, 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path() + "/t/Shop"),
                          std::filesystem::directory_iterator()),
            8);
}

TEST_F(Publishing, TheSceneExportHoldsLevelsWithTheirZoomAndEveryNode) {
  const std::string xml = m_folder.Path() + "/m.xml";
  ASSERT_EQ(Tool("korproj", "export-scene " + m_shop + " Main " + xml).status, 0);
  const std::string text = ReadFile(xml);
  EXPECT_NE(text.find("<TSKS:KorvaneScene xmlns:TSKS="), std::string::npos);
  EXPECT_NE(text.find("<TSKS:name>Main</TSKS:name><TSKS:parameters>"), std::string::npos);
  EXPECT_NE(text.find("<TSKS:objects><TSKS:scene><TSKS:name>Main</TSKS:name>"), std::string::npos);
  EXPECT_NE(text.find("<TSKS:level><TSKS:name>Level1</TSKS:name><TSKS:zoom>0.0</TSKS:zoom>"), std::string::npos);
  EXPECT_NE(text.find("<TSKS:level><TSKS:name>Level2</TSKS:name><TSKS:zoom>2</TSKS:zoom>"), std::string::npos);
  for (const char* node : {"Box", "Small"}) {
    const size_t at = text.find(std::string("<TSKS:rectangle><TSKS:name>") + node + "</TSKS:name>");
    ASSERT_NE(at, std::string::npos) << node;
    const size_t end = text.find("</TSKS:rectangle>", at);
    EXPECT_NE(text.substr(at, end - at).find("<TSKS:XAxisAssigned>"), std::string::npos) << node;
    EXPECT_NE(text.substr(at, end - at).find("<TSKS:YAxisAssigned>"), std::string::npos) << node;
  }
  EXPECT_EQ(std::system(("xmllint --noout '" + xml + "'").c_str()), 0);
}

TEST_F(Publishing, FailuresPublishNothing) {
  // A world that misses a scene is not published.
  const std::string badWorld = m_folder.Path() + "/b/Bad.kor";
  const auto bad = Tool("korproj", "publish " + m_bad + " " + badWorld);
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(Lines(bad.text, "output 1 Publishing"), std::vector<std::string>{"output 1 Publishing world Bad failed."});
  EXPECT_FALSE(std::filesystem::exists(badWorld));

  // A world file that cannot be written.
  const auto unwritable = Tool("korproj", "publish " + m_shop + " /proc/none/x.kor");
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(Lines(unwritable.text, "output 1 The file"),
            std::vector<std::string>{"output 1 The file /proc/none/x.kor cannot be opened for writing."});
  EXPECT_FALSE(std::filesystem::exists("/proc/none/x.kor"));

  // A scene whose name would leave the world folder stops publishing
  // before anything is written, named.
  const auto escaped = Tool("korproj", "publish " + s_evil + " " + m_folder.Path() + "/e/Evil.kor --three-tier");
  EXPECT_EQ(escaped.status, 1);
  EXPECT_EQ(Lines(escaped.text, "output 1 The name"),
            std::vector<std::string>{"output 1 The name '../evil' cannot be published: a file of that name would "
                                     "not stay in the world's folder. Rename it first."});
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/e/Evil.kor"));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/e/Evil"));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/evil.scn"));
}

extern "C" char** environ;

// korweb over https on a free loopback port, serving (and taking published
// worlds into) a folder; the publisher "pub" with the password "letmein".
class HttpsKorweb {
 public:
  HttpsKorweb(const std::string& folder, const std::string& options) {
    const std::string cert = folder + "/cert.pem", key = folder + "/key.pem";
    const std::string publishers = folder + "/publishers";
    m_worlds = folder + "/worlds";
    std::filesystem::create_directories(m_worlds);
    if (std::system(("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj "
                     "/CN=localhost -keyout " + key + " -out " + cert + " >/dev/null 2>&1").c_str()) != 0 ||
        std::system(("printf letmein | " + std::string(KORVANE_OUTPUT_DIR) + "/korweb --add-publisher " +
                     publishers + " pub >/dev/null 2>&1").c_str()) != 0)
      return;
    m_log = folder + "/korweb.log";
    const std::string command = "exec " + std::string(KORVANE_OUTPUT_DIR) + "/korweb --worlds " + m_worlds +
                                " --listen 127.0.0.1:0 --tls-cert " + cert + " --tls-key " + key +
                                " --publishers " + publishers + " " + options + " 2>" + m_log;
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&m_pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) m_pid = 0;
    for (int i = 0; i < 300 && m_pid != 0 && m_origin.empty(); ++i) {
      const std::string log = ReadFile(m_log);
      const size_t at = log.find(" on https://127.0.0.1:");
      const size_t end = at == std::string::npos ? at : log.find('/', at + 21);
      if (end != std::string::npos) m_origin = log.substr(at + 4, end - at - 4);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~HttpsKorweb() {
    if (m_pid == 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
  // "https://127.0.0.1:PORT", empty when korweb did not start.
  const std::string& Origin() const { return m_origin; }
  const std::string& Worlds() const { return m_worlds; }
  std::string Log() const { return ReadFile(m_log); }

 private:
  std::string m_worlds, m_log, m_origin;
  pid_t m_pid = 0;
};

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The studio uploads a three-tier world to korweb over https: the
// certificate accepted and the login typed once (for the wizard's first
// request), the parts, the access file and the world file sent by the
// upload thread behind its status dialog, then the web page.
TEST_F(Publishing, AWorldIsUploadedToTheWorldWebServerWithItsPage) {
  HttpsKorweb korweb(m_folder.Path(), "");
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();
  korbench_test::ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  KcProjectDoc document;
  ASSERT_TRUE(document.OnOpenDocument(m_shop.c_str()));

  KcPublishProfile profile;
  document.PreparePublishProfile(&profile);
  profile.threeTier = true;
  profile.uploadToServer = true;
  profile.serverURL = (korweb.Origin() + "/").c_str();
  profile.SetOutputPath(profile.serverURL + "Shop.kor");
  profile.createPages = true;
  profile.activeXPage = true;
  profile.activeXPageName = "ShopAx.htm";
  profile.testAction = 0;
  // The wizard's first request: the certificate question (Yes) and the login.
  answers.boxButtons = {IDYES};
  answers.dialogAnswers.push_back(korvane::DialogAnswer{
      {korvane::DialogControlValue::Text(2040, "pub"), korvane::DialogControlValue::Text(2041, "letmein")}, IDOK});
  KcInternetSession* session = GetStudioInternetSession();
  ASSERT_NE(session, nullptr);
  CString error;
  ASSERT_TRUE(session->CanPublishToRemoteFolder(profile.serverURL, true, nullptr, &error)) << error.GetString();

  ASSERT_TRUE(document.PublishWithProfile(&profile, nullptr)) << korweb.Log();
  EXPECT_EQ(Streams(korweb.Worlds() + "/Shop.kor"), std::vector<std::string>{"Shop.gbl"});
  EXPECT_EQ(FolderNames(korweb.Worlds() + "/Shop"),
            (std::vector<std::string>{"Main.scene.xml", "Main.scn", "Other.scene.xml", "Other.scn", "Shop.gbl.xml",
                                      "Shop.kwa", "Shop.kwa.xml", "logo.img"}));
  const std::string page = ReadFile(korweb.Worlds() + "/ShopAx.htm");
  EXPECT_EQ(page.substr(0, 15), "<!DOCTYPE html>");
  EXPECT_NE(page.find("<meta name=\"korvane-world\" content=\"Shop.kor\">"), std::string::npos) << page;
  for (const std::string& name : FolderNames(korweb.Worlds()))
    EXPECT_EQ(name.find(".korweb-upload-"), std::string::npos) << name;

  // An upload the server refuses (a 200 KB image over its limit) fails the
  // publish with the server's text, and the new world leaves neither its
  // world file nor its access file there.
  HttpsKorweb small(m_folder.Path() + "/small", "--max-upload-bytes 8192");
  ASSERT_FALSE(small.Origin().empty()) << small.Log();
  const std::string bitmap = m_folder.Path() + "/big.bmp";
  {
    const int side = 256;
    const uint32_t pixels = side * side * 3, size = 54 + pixels;
    std::string bytes = "BM";
    const auto put = [&](uint32_t value, int count) {
      for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(size, 4), put(0, 4), put(54, 4), put(40, 4), put(side, 4), put(side, 4), put(1, 2), put(24, 2);
    put(0, 4), put(pixels, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    uint32_t seed = 12345;
    for (uint32_t i = 0; i < pixels; ++i) bytes += static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    std::ofstream(bitmap, std::ios::binary) << bytes;
  }
  auto* picture = new KcPicture;
  ASSERT_TRUE(picture->CreateFromFile(bitmap.c_str()));
  auto* image = new KcStockImage("big", picture);
  picture->Release();
  ASSERT_TRUE(document.InsertStockImage(image));
  image->Release();
  profile.serverURL = (small.Origin() + "/").c_str();
  profile.SetOutputPath(profile.serverURL + "Big.kor");
  profile.createPages = false;
  answers.boxButtons = {IDYES};
  answers.dialogAnswers.push_back(korvane::DialogAnswer{
      {korvane::DialogControlValue::Text(2040, "pub"), korvane::DialogControlValue::Text(2041, "letmein")}, IDOK});
  ASSERT_TRUE(session->CanPublishToRemoteFolder(profile.serverURL, true, nullptr, &error)) << error.GetString();
  answers.boxes.clear();
  EXPECT_FALSE(document.PublishWithProfile(&profile, nullptr));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(small.Worlds() + "/Big.kor"));
  EXPECT_FALSE(std::filesystem::exists(small.Worlds() + "/Big/Big.kwa"));
  for (const std::string& name : FolderNames(small.Worlds() + "/Big"))
    EXPECT_EQ(name.find(".korweb-upload-"), std::string::npos) << name;
}

// The placeholders of a page template: any letter case, values not scanned
// again, an unknown "%%" kept, the title and name escaped and the world
// file's path fit for an attribute.
TEST(WebPages, PlaceholdersAreReplacedOnceAndEscaped) {
  KcPublishProfile profile;
  profile.SetOutputPath("/w/My World & <Co>'\".kor");
  profile.pageTitle = "Sales <2024> & \"more\"";
  profile.serverURL = "https://host/worlds";
  const CString page = ReplacePagePlaceholders(
      "<a href=\"%%WORLDFILE%%\">%%worldtitle%%</a> %%ROOTURL%% %%IEDOWNLOAD%% %%UNKNOWN%% %%% %%WorldName%%",
      profile);
  EXPECT_STREQ(page.GetString(),
               "<a href=\"/w/My%20World%20%26%20%3CCo%3E%27%22.kor\">Sales &lt;2024&gt; &amp; &quot;more&quot;</a> "
               "https://host/worlds Downloads/kor2ie.cab %%UNKNOWN%% %%% My World &amp; &lt;Co&gt;&#39;&quot;");
  profile.pageTitle = "%%WORLDNAME%%";
  EXPECT_STREQ(ReplacePagePlaceholders("%%WORLDTITLE%%", profile).GetString(), "%%WORLDNAME%%");
  EXPECT_STREQ(ReplacePagePlaceholders("plain text", profile).GetString(), "plain text");
  // Backslashes of a world file named in the page are doubled.
  profile.SetOutputPath("C:\\Worlds\\a b.kor");
  EXPECT_STREQ(ReplacePagePlaceholders("%%WORLDFILE%%", profile).GetString(), "C:\\\\Worlds\\\\a%20b.kor");
}

}  // namespace KORVANE_FILE_NAMESPACE
