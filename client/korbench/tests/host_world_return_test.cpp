// The world return to the host query product through korproj: the packed
// world and the published world as design data of kind 2, the open world
// left as it was (its files, its modified flag, its undo history, no host
// query), the private folder gone, and a failure that sends nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

#include "datapak/kor_data.h"
#include "platform/kernel/tests/program_output.h"

namespace KORVANE_FILE_NAMESPACE {

namespace fs = std::filesystem;

// korproj with the arguments and TMP set to the folder.
korvane::test::ProgramOutput KorprojWithTmp(const std::string& tmp, const std::string& arguments) {
  return korvane::test::RunProgramStandardOutput("TMP='" + tmp + "' " + std::string(KORVANE_OUTPUT_DIR) +
                                                 "/korproj " + arguments);
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = Bytes(entry.path());
  return files;
}

// The files of a layout package: an int32 count, then per file its name
// (one-byte length form), an int32 length and the bytes.
std::map<std::string, std::string> PackageFiles(const std::string& package) {
  std::map<std::string, std::string> files;
  size_t at = 0;
  const auto integer = [&] {
    int32_t value = 0;
    if (at + 4 <= package.size()) std::memcpy(&value, package.data() + at, 4);
    at += 4;
    return value;
  };
  const int32_t count = integer();
  for (int32_t i = 0; i < count && at < package.size(); ++i) {
    const size_t nameLength = static_cast<unsigned char>(package[at++]);
    const std::string name = package.substr(at, nameLength);
    at += nameLength;
    const int32_t length = integer();
    files[name] = package.substr(at, static_cast<size_t>(length));
    at += static_cast<size_t>(length);
  }
  return files;
}

class HostWorldReturn : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(std::getenv("TMP")) / ("host_world_return_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "tmp");
    tmp = (root / "tmp").string() + "/";
    world = root / "world" / "w.kpx";
    ASSERT_EQ(KorprojWithTmp(tmp, "new " + world.string()).status, 0);
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
  std::string tmp;
  fs::path world;
};

TEST_F(HostWorldReturn, TheWorldGoesBackPackedAndPublishedAndTheOpenWorldStaysAsItWas) {
  const auto before = FolderFiles(world.parent_path());
  const fs::path reply = root / "reply.bin";
  const korvane::test::ProgramOutput run = KorprojWithTmp(tmp, "host-reply " + world.string() + " " + reply.string());
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_NE(run.text.find("\nok\n"), std::string::npos) << run.text;

  // The world's own files are untouched and the private folder is gone.
  EXPECT_EQ(FolderFiles(world.parent_path()), before);
  EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();

  const std::string payload = Bytes(reply);
  ASSERT_GE(payload.size(), 4u);
  EXPECT_EQ(payload.substr(0, 4), std::string("\x02\x00\x00\x00", 4));
  CKorData data;
  ASSERT_TRUE(data.SetData(payload.data(), static_cast<LONG>(payload.size())));
  int kind = 0;
  void* design = nullptr;
  LONG designLength = 0;
  ASSERT_TRUE(data.GetDesignData(kind, design, designLength));
  EXPECT_EQ(kind, 2);
  const auto packed = PackageFiles(std::string(static_cast<const char*>(design), designLength));
  ASSERT_TRUE(packed.count("temp.kpx")) << packed.size();
  EXPECT_TRUE(packed.count("Scene1.kcx"));
  // The packed world opens on its own, with Scene1 and without the host's
  // query.
  const fs::path unpacked = root / "unpacked";
  fs::create_directories(unpacked);
  for (const auto& [name, bytes] : packed) std::ofstream(unpacked / name, std::ios::binary) << bytes;
  const std::string dump = KorprojWithTmp(tmp, "open " + (unpacked / "temp.kpx").string() + " --dump").text;
  EXPECT_NE(dump.find("scene Scene1 "), std::string::npos) << dump;
  EXPECT_EQ(dump.find("JOV_QUERY"), std::string::npos) << dump;
  // The published world holds the scene and the host's query.
  void* published = nullptr;
  LONG publishedLength = 0;
  ASSERT_TRUE(data.GetPublishedData(published, publishedLength));
  const std::string worldFile(static_cast<const char*>(published), publishedLength);
  EXPECT_NE(worldFile.find("Scene1"), std::string::npos);
  EXPECT_NE(worldFile.find("JOV_QUERY"), std::string::npos);
}

TEST_F(HostWorldReturn, TheOpenWorldKeepsItsFlagAndUndoHistory) {
  const fs::path script = root / "script.txt";
  const fs::path reply = root / "reply.bin";
  std::ofstream(script) << "host-reply " << reply.string() << "\ndump\ninsert-scene Extra\nhost-reply "
                         << reply.string() << "\ndump\nundo\ndump\n";
  const std::string output = KorprojWithTmp(tmp, "script " + script.string() + " " + world.string()).text;
  EXPECT_TRUE(fs::exists(reply));
  // An unchanged world stays unmodified. After a change: the new scene,
  // still modified, no host query, the same component paths; undo still
  // takes the scene away.
  const size_t first = output.find("\nworld w\n");
  const size_t second = output.find("\nworld w\n", first + 1);
  const size_t third = output.find("\nworld w\n", second + 1);
  ASSERT_NE(third, std::string::npos) << output;
  const std::string unchanged = output.substr(first, second - first);
  const std::string afterReply = output.substr(second, third - second);
  const std::string afterUndo = output.substr(third);
  EXPECT_NE(unchanged.find("modified 0"), std::string::npos) << output;
  EXPECT_NE(afterReply.find("scene Extra "), std::string::npos) << output;
  EXPECT_NE(afterReply.find("modified 1"), std::string::npos) << output;
  EXPECT_EQ(afterReply.find("JOV_QUERY"), std::string::npos) << output;
  EXPECT_NE(afterReply.find("component Scene1 Scene1.kcx"), std::string::npos) << output;
  EXPECT_EQ(afterUndo.find("scene Extra "), std::string::npos) << output;
}

TEST_F(HostWorldReturn, AWorldThatCannotBeSavedSendsNothingAndSaysSo) {
  // A scene whose file name is too long for the file system: the copy of
  // the world cannot be written.
  const fs::path script = root / "script.txt";
  const fs::path reply = root / "reply.bin";
  std::ofstream(script) << "insert-scene " << std::string(300, 'S') << "\nhost-reply " << reply.string() << "\n";
  const std::string output = KorprojWithTmp(tmp, "script " + script.string() + " " + world.string()).text;
  EXPECT_NE(output.find("message The world was not sent to the host: it could not be saved or published.\nfailed\n"),
            std::string::npos)
      << output;
  EXPECT_FALSE(fs::exists(reply));
  EXPECT_TRUE(fs::is_empty(tmp));
}

}  // namespace KORVANE_FILE_NAMESPACE
