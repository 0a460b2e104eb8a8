// A group of korweb servers behind HAProxy sharing one PostgreSQL
// (scripts/scale_out.sh): the repository's world is served by every
// server, a world published to one of them is served by the others within
// a second of its publish (and leaves them when the store loses it), and so
// is a change of the repository's world.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "korweb/tests/http_fetch.h"
#include "korweb/tests/korweb_test_support.h"
#include "korweb/tests/scale_out_group.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace korweb_test {
namespace KORVANE_FILE_NAMESPACE {

// A request through the balancer to the server named (its cookie).
Fetched Through(const std::string& url, const std::string& server, FetchOptions options = FetchOptions()) {
  options.headers.push_back("Cookie: KorvaneServer=" + server);
  options.timeoutMs = 10000;
  return Fetch(url, options);
}

std::string Scene(const std::string& world, const std::string& scene) {
  return "/w/kserver?ReqType=Scene&WorldName=" + world + "&SceneName=" + scene + "&SessionId=-1&Version=4.0";
}

// Milliseconds until every server but the first answers the URL with the
// bytes (at most `limit`; `limit` when they did not).
long ServedByTheOthers(korweb_test::ScaleOutGroup& group, const std::vector<std::pair<std::string, std::string>>& wants,
                       std::chrono::steady_clock::time_point since, long limit) {
  for (;;) {
    bool all = true;
    for (size_t server = 1; server < group.Servers() && all; ++server)
      for (const auto& [path, bytes] : wants) {
        const Fetched answer = Through(group.Balancer() + path, "k" + std::to_string(server + 1));
        if (answer.status != 200 || answer.body != bytes) all = false;
      }
    const long waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
    if (all) return waited;
    if (waited >= limit) return limit;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST(KorwebGroup, AWorldPublishedToOneServerIsServedByEveryOtherWithinASecond) {
  korvane::test::ScopedTestFolder folder;
  korweb_test::ScaleOutGroup group(folder.File("scale_out.log"));
  ASSERT_TRUE(group.Ready()) << group.Output();
  ASSERT_EQ(group.Servers(), 3u);
  // The repository's world, on every server.
  for (const char* server : {"k1", "k2", "k3"}) {
    const Fetched world = Through(group.Balancer() + "/w/demo.kor", server);
    EXPECT_EQ(world.status, 200) << server;
    EXPECT_EQ(world.Header("Korvane-Server"), server);
    FetchOptions binary;
    binary.headers = {"Encode: binary/WIN32"};
    EXPECT_EQ(Through(group.Balancer() + Scene("demo", "Scene1"), server, binary).status, 200) << server;
  }

  // A world of files published to k1 through the balancer's https, as the
  // studio uploads one: its parts, its access file, its world file last.
  const std::string sample = folder.File("sample");
  ASSERT_EQ(std::system((std::string(KORVANE_BINARY_DIR) + "/bin/korworld orders '" + sample + "' >/dev/null").c_str()), 0);
  const std::string parts = sample + "/worlds/w/demo/";
  const std::vector<std::pair<std::string, std::string>> uploads = {
      {"shared\\Scene1.scn", ReadFile(parts + "Scene1.scn")},
      {"shared\\Customers.scn", ReadFile(parts + "Customers.scn")},
      {"shared\\shared.gbl", ReadFile(parts + "demo.gbl")},
      {"shared\\shared.kwa", ReadFile(parts + "demo.kwa")},
      {"shared.kor", ReadFile(sample + "/worlds/w/demo.kor")},
  };
  std::chrono::steady_clock::time_point published;
  for (const auto& [name, bytes] : uploads) {
    FetchOptions upload;
    upload.hasPost = true;
    upload.post = name + std::string(1, '\0') + bytes;
    upload.headers = {"Content-Type: application/octet-stream"};
    upload.credentials = "publisher:" + group.PublisherPassword();
    const Fetched stored = Through(group.SecureBalancer() + "/w/kserver?ReqType=CreateReplaceFile", "k1", upload);
    ASSERT_EQ(stored.status, 200) << name << ": " << stored.body;
    EXPECT_EQ(stored.Header("Korvane-Server"), "k1");
    published = std::chrono::steady_clock::now();
  }
  FetchOptions binary;
  binary.headers = {"Encode: binary/WIN32"};
  const long waited = ServedByTheOthers(
      group, {{"/w/shared.kor", uploads[4].second}, {Scene("shared", "Customers"), uploads[1].second}}, published, 5000);
  EXPECT_LE(waited, 1000) << "k2 and k3 served the world " << waited << " ms after its publish";

  // A file the group's store lost leaves every server.
  ASSERT_EQ(group.Psql("delete from korweb_files where path = 'w/shared/Customers.scn'"), 0);
  const auto gone = std::chrono::steady_clock::now();
  bool removed = false;
  while (!removed && std::chrono::steady_clock::now() - gone < std::chrono::seconds(5)) {
    removed = true;
    for (const char* server : {"k1", "k2", "k3"})
      removed = removed && Through(group.Balancer() + Scene("shared", "Customers"), server, binary).status == 404;
    if (!removed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(removed) << "the scene left every server";

  // A change of the repository's world reaches every server too.
  std::string before;
  ASSERT_EQ(group.Psql("select length(world_file2) from ririravis2 where name_key = 'demo'", &before), 0);
  const Fetched old = Through(group.Balancer() + "/w/demo.kor", "k2");
  ASSERT_EQ(group.Psql("update ririravis2 set world_file2 = world_file2 || '\\x00'::bytea, date_modified = "
                       "clock_timestamp() where name_key = 'demo'"),
            0);
  const long changed =
      ServedByTheOthers(group, {{"/w/demo.kor", old.body + std::string(1, '\0')}}, std::chrono::steady_clock::now(), 5000);
  EXPECT_LE(changed, 1000) << "the changed world came " << changed << " ms after the change";
  std::printf("group: a publish to k1 served by k2 and k3 after %ld ms; a repository change after %ld ms\n", waited,
              changed);
}

}  // namespace
}  // namespace korweb_test
