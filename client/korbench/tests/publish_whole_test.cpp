// Publishing and exporting are all or nothing, over korproj's sample world:
// a scene export onto a full disk keeps the export there; a three-tier
// re-publish onto a full disk (files of 1,500, 3,000 and 10,000 bytes at
// most) ends non-zero naming the file and the system's reason, leaves every
// file of the published world byte for byte and no staging or temporary
// file, while korweb serves the old scene whole; a name that can be no file
// name stops a publish without touching the world folder; an upload onto a
// korweb whose disk is full fails with the server's reason and leaves the
// served world as it was.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/project/publish_services.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/output_sink.h"
#include "client/korbench/tests/korweb_process.h"
#include "client/korbench/tests/project_test_support.h"
#include "datapak/temp_file.h"
#include "platform/kernel/tests/file_text.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "winext/app/internet_session.h"

extern "C" char** environ;

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::Korweb;
using korvane::test::ReadText;

const std::string kBin = KORVANE_OUTPUT_DIR;

korvane::test::ProgramOutput Tool(const std::string& arguments) {
  return korvane::test::RunProgram("LSAN_OPTIONS=print_suppressions=0 " + kBin + "/" + arguments);
}

// FNV-1a (64 bits) of the bytes and their count.
std::string Checksum(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  char text[40];
  std::snprintf(text, sizeof text, "%016llx/%zu", static_cast<unsigned long long>(hash), bytes.size());
  return text;
}

// Every file and folder below the folder, by its path in the folder, with
// the file's checksum.
std::map<std::string, std::string> TreeContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    contents[std::filesystem::relative(entry.path(), folder).string()] =
        entry.is_regular_file() ? Checksum(ReadText(entry.path().string())) : std::string("(folder)");
  return contents;
}

// Prints every line of the output bar.
class KsOutputLines : public KiOutputListener {
 public:
  KsOutputLines() : m_before(korvane::studio::SetOutputListener(this)) {}
  ~KsOutputLines() override { korvane::studio::SetOutputListener(m_before); }
  KsOutputLines(const KsOutputLines&) = delete;
  KsOutputLines& operator=(const KsOutputLines&) = delete;
  void OnOutputMessage(const CString& text, int) override { lines += std::string(text.GetString()) + "\n"; }
  std::string lines;

 private:
  KiOutputListener* m_before;
};

class PublishingWhole : public ::testing::Test {
 protected:
  // korworld's orders world (its SQLite data source) and the studio's project of
  // it.
  void SetUp() override {
    ASSERT_EQ(Tool("korworld orders " + m_folder.File("s") + " >/dev/null").status, 0);
    ASSERT_EQ(Tool("korproj orders " + m_folder.File("s")).status, 0);
    std::ofstream(m_folder.File("change.txt")) << "insert-query Extra Demo\ninsert-viewpoint Scene1 Near\nsave\n";
  }
  std::string World() const { return m_folder.File("s/project/demo.kpx"); }

  korvane::test::ScopedTestFolder m_folder;
};

TEST_F(PublishingWhole, AThreeTierRepublishOnAFullDiskLeavesTheServedWorldAsItWas) {
  const std::string worlds = m_folder.File("worlds");
  ASSERT_EQ(Tool("korproj publish " + World() + " " + worlds + "/demo.kor --three-tier").status, 0);
  ASSERT_EQ(Tool("korproj script " + m_folder.File("change.txt") + " " + World()).status, 0);
  const auto before = TreeContents(worlds);
  const std::string oldScene = ReadText(worlds + "/demo/Scene1.scn");
  ASSERT_EQ(Tool("korreg register " + kBin + "/libkorserver.so").status, 0);
  Korweb server(m_folder.Path(), "", worlds,
                "ODBCSYSINI=" + m_folder.File("s/odbc") + " ODBCINI=" + m_folder.File("s/odbc/odbc.ini"));
  ASSERT_FALSE(server.Origin().empty()) << server.Log();
  const auto login = korvane::test::RunShellCommand("curl -s -D - -o /dev/null -d 'UserName=demo&Password=demo' '" +
                                                     server.Origin() + "/kserver?ReqType=Login&WorldName=demo'");
  const size_t at = login.text.find("Korvane-SessionId: ");
  ASSERT_NE(at, std::string::npos) << login.text << server.Log();
  const std::string token = login.text.substr(at + 19, login.text.find('\r', at) - at - 19);
  const std::string fetch = "curl -s -H 'Encode: binary/WIN32' -o " + m_folder.File("fetched.scn") + " '" +
                            server.Origin() + "/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" +
                            token + "'";
  const auto fetched = [&] {
    std::filesystem::remove(m_folder.File("fetched.scn"));
    return std::system(fetch.c_str()) == 0 ? ReadText(m_folder.File("fetched.scn")) : std::string("(no reply)");
  };
  ASSERT_EQ(fetched(), oldScene);

  // The publish runs while the scene is fetched again and again; the scenes
  // fetched, and the publish's exit status and output.
  const auto publishWhileFetching = [&](size_t limit, std::set<std::string>& scenes, std::string& output) {
    const std::string log = m_folder.File("publish.log");
    const std::string command = (limit == 0 ? std::string("exec ") : "trap '' XFSZ; exec prlimit --fsize=" +
                                                                         std::to_string(limit) + " ") +
                                "env LSAN_OPTIONS=print_suppressions=0 " + kBin + "/korproj publish " + World() + " " +
                                worlds + "/demo.kor --three-tier >" + log + " 2>&1";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) scenes.insert(fetched());
    output = ReadText(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // At 10,000 bytes the globals, the access file and the queries are
  // written before a scene's export is cut.
  for (const size_t limit : {1500, 3000, 10000}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    std::set<std::string> scenes;
    std::string output;
    EXPECT_EQ(publishWhileFetching(limit, scenes, output), 1);
    EXPECT_NE(output.find("output 1 The disk is full while accessing " + worlds + "/demo/"), std::string::npos) << output;
    EXPECT_NE(output.find("The file size exceeds the limit allowed and cannot be saved.\n"), std::string::npos);
    EXPECT_EQ(TreeContents(worlds), before);
    EXPECT_EQ(scenes, std::set<std::string>{oldScene});
  }

  // Published whole: the new world takes the old one's place in one step.
  std::set<std::string> scenes;
  std::string output;
  EXPECT_EQ(publishWhileFetching(0, scenes, output), 0) << output;
  const std::string newScene = ReadText(worlds + "/demo/Scene1.scn");
  ASSERT_NE(newScene, oldScene);
  scenes.erase(oldScene);
  scenes.erase(newScene);
  EXPECT_TRUE(scenes.empty()) << "a cut scene was served";
  EXPECT_TRUE(std::filesystem::exists(worlds + "/demo/Extra.qry"));
  for (const auto& [path, bytes] : TreeContents(worlds)) EXPECT_EQ(path.find(".~k"), std::string::npos) << path;
}

// A scene's XML export onto a full disk ends non-zero naming the file and
// the system's reason, and the good export there stays byte for byte.
TEST_F(PublishingWhole, ASceneExportOnAFullDiskKeepsTheExportThere) {
  const std::string exported = m_folder.File("out/Scene1.xml");
  std::filesystem::create_directories(m_folder.File("out"));
  ASSERT_EQ(Tool("korproj export-scene " + World() + " Scene1 " + exported).status, 0);
  const std::string good = ReadText(exported);
  ASSERT_GT(good.size(), 40000u);
  const auto run = korvane::test::RunShellCommand("prlimit --fsize=1000 sh -c \"trap '' XFSZ; exec env "
                                                  "LSAN_OPTIONS=print_suppressions=0 " + kBin + "/korproj export-scene " +
                                                  World() + " Scene1 " + exported + "\" 2>&1");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.text.find("korproj: The disk is full while accessing " + exported +
                          ". The file size exceeds the limit allowed and cannot be saved.\n"),
            std::string::npos)
      << run.text;
  EXPECT_EQ(ReadText(exported), good);
  EXPECT_EQ(TreeContents(m_folder.File("out")).size(), 1u);
}

TEST_F(PublishingWhole, ANameThatCanBeNoFileNameLeavesTheWorldFolderAsItWas) {
  const std::string worlds = m_folder.File("worlds");
  ASSERT_EQ(Tool("korproj publish " + World() + " " + worlds + "/demo.kor --three-tier").status, 0);
  const auto before = TreeContents(worlds);
  korbench_test::ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  KsOutputLines output;
  auto* document = new KcProjectDoc;
  ASSERT_TRUE(document->OnOpenDocument(World().c_str()));
  const CString name(std::string(250, 'x').c_str());
  ASSERT_TRUE(document->RenameNode(document->FindDrawing("Customers", false), name));
  KcPublishProfile profile;
  korbench_test::PrepareThreeTierProfile(*document, profile, false);
  profile.SetOutputPath((worlds + "/demo.kor").c_str());
  profile.serverURL = (worlds + "/").c_str();
  EXPECT_FALSE(document->CompileAndPublish(&profile));
  EXPECT_NE(output.lines.find(worlds + "/demo/" + std::string(250, 'x') + ".scene.xml"), std::string::npos)
      << output.lines;
  EXPECT_NE(output.lines.find("The filename or extension is too long."), std::string::npos) << output.lines;
  EXPECT_EQ(TreeContents(worlds), before);
  delete document;
}

TEST_F(PublishingWhole, AnUploadOntoAFullDiskLeavesTheServedWorldAsItWas) {
  korbench_test::ScopedTempFilePath scratch(m_folder.Path());
  ASSERT_TRUE(scratch.Taken());
  korbench_test::ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  auto* document = new KcProjectDoc;
  ASSERT_TRUE(document->OnOpenDocument(World().c_str()));
  KcPublishProfile profile;
  korbench_test::PrepareThreeTierProfile(*document, profile, true);
  KcInternetSession* session = GetStudioInternetSession();
  ASSERT_NE(session, nullptr);
  // Each server's certificate is accepted and the login typed once.
  const auto upload = [&](const Korweb& server) {
    profile.serverURL = (server.Origin() + "/").c_str();
    profile.SetOutputPath(profile.serverURL + "demo.kor");
    answers.boxButtons = {IDYES};
    answers.dialogAnswers.push_back(korvane::DialogAnswer{
        {korvane::DialogControlValue::Text(2040, "pub"), korvane::DialogControlValue::Text(2041, "letmein")}, IDOK});
    CString error;
    EXPECT_TRUE(session->CanPublishToRemoteFolder(profile.serverURL, true, nullptr, &error)) << error.GetString();
    answers.boxes.clear();
    return document->PublishWithProfile(&profile, nullptr);
  };
  // The world the server serves, published there before.
  const std::string worlds = m_folder.File("worlds");
  ASSERT_EQ(Tool("korproj publish " + World() + " " + worlds + "/demo.kor --three-tier").status, 0);
  const auto before = TreeContents(worlds);
  ASSERT_NE(document->InsertNewDrawing("Extra", false), nullptr);
  Korweb full(m_folder.Path(), "", "", "", 1000);
  ASSERT_FALSE(full.Origin().empty()) << full.Log();
  EXPECT_FALSE(upload(full));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_NE(answers.boxes[0].find("cannot be written: File too large"), std::string::npos) << answers.boxes[0];
  EXPECT_NE(answers.boxes[0].find("The file demo\\"), std::string::npos) << answers.boxes[0];
  EXPECT_EQ(TreeContents(worlds), before);
  delete document;
}

}  // namespace KORVANE_FILE_NAMESPACE
