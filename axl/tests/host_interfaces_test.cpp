/*
 * Checks how a data cache refines request boxes, hands out its data object and query, and reports
 * its last release, then how Axl depends on its shared resource library. The cache tests build a
 * bare cache and count final releases in an int that the test owns and the cache only points to.
 * The last test needs a process of its own, because it runs a probe program against a library
 * folder that lacks the resources and judges it by exit status and captured output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "axl/world/axl_module.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/data_request_mgr.h"
#include "axl/world/query_obj.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "resources/sharedres/axl.h"

namespace KORVANE_FILE_NAMESPACE {

// The smallest cache that can be created: the fetch hooks do nothing and no fetch is ever pending.
// The final release only bumps a counter outside the cache, so a test can still read it after
// giving up its last reference.
class TestCache : public KcDataCache {
 public:
  TestCache(KcQueryObj* query, KcDataObj* dataObject, int* finalReleases)
      : KcDataCache(query, dataObject), m_finalReleases(finalReleases) {}
  void SetIncrementalUpdates(bool, int) override {}
  void CancelFetches() override {}
  bool IsFetchPending() override { return false; }
  void OnFinalRelease() override { ++*m_finalReleases; }

 private:
  int* m_finalReleases;
};

KcQueryObj* NewQuery() {
  return new KcQueryObj("Q", "conn", nullptr, "select 1", nullptr, nullptr, nullptr, "", "");
}

// A recorded box shortens the wanted one only when what is left is still a box. Covering the full
// width from y = 6 up leaves (0, 0, 10, 6), while covering just the corner from (8, 8) leaves an L
// shape, so the whole wanted box comes back.
TEST(DataCache, RefiningARequestCutsWhatRecordedBoxesCover) {
  struct Case {
    const char* what;
    std::vector<KcWBox> recorded;
    KcWBox expected;
    bool left;
  };
  const KcWBox wanted(0, 0, 10, 10);
  const Case cases[] = {
      {"empty tree", {}, wanted, true},
      {"inside one box", {KcWBox(-5, -5, 15, 15)}, KcWBox(), false},
      {"over a corner", {KcWBox(8, 8, 20, 20)}, wanted, true},
      {"the whole width, the top band", {KcWBox(-1, 6, 11, 20)}, KcWBox(0, 0, 10, 6), true},
      {"the whole height, the left band", {KcWBox(-3, -1, 4, 11)}, KcWBox(4, 0, 10, 10), true},
  };
  for (const Case& c : cases) {
    int finalReleases = 0;
    auto* cache = new TestCache(nullptr, nullptr, &finalReleases);
    cache->LockRequestTree();
    for (const KcWBox& box : c.recorded) cache->InsertRequestBox(box);
    // Starts as a box that no case expects, so a call that leaves its output untouched fails the
    // checks below.
    KcWBox refined(1, 1, 2, 2);
    EXPECT_EQ(cache->RefineRequestBox(wanted, refined), c.left) << c.what;
    if (c.left) {
      EXPECT_TRUE(refined == c.expected) << c.what;
    } else {
      EXPECT_TRUE(refined.empty()) << c.what;
    }
    cache->UnlockRequestTree();
    cache->Release();
    EXPECT_EQ(finalReleases, 1);
  }
}

TEST(DataCache, DetachingHandsOutNothingAndDropsTheQuery) {
  KcQueryObj* query = NewQuery();
  auto* dataObject = new KcDataBindObj("D", nullptr, query);
  int finalReleases = 0;
  auto* cache = new TestCache(query, dataObject, &finalReleases);

  KcDataObj* got = nullptr;
  ASSERT_TRUE(cache->GetDataSet(&got));
  EXPECT_EQ(got, dataObject);
  got->Release();
  KcQueryObj* gotQuery = nullptr;
  ASSERT_TRUE(cache->GetQueryObj(&gotQuery));
  gotQuery->Release();

  cache->DetachDataSet();
  // Preset to a live pointer, so the null check proves that the refused call clears its output.
  got = dataObject;
  EXPECT_FALSE(cache->GetDataSet(&got));
  EXPECT_EQ(got, nullptr);
  gotQuery = query;
  EXPECT_FALSE(cache->GetQueryObj(&gotQuery));
  EXPECT_EQ(gotQuery, nullptr);
  // The cache released its query: the data object's and ours remain.
  EXPECT_EQ(query->AddRef(), 3u);
  // Takes back the reference that the count check just added: two holders plus that one made 3.
  query->Release();

  cache->Release();
  dataObject->Release();
  query->Release();
}

TEST(DataCache, ALastReleaseOnAnotherThreadRunsTheFinalReleaseOnce) {
  int finalReleases = 0;
  auto* cache = new TestCache(nullptr, nullptr, &finalReleases);
  KcDataCacheDLP list;
  list.AddTail(cache);
  cache->Release();  // the list's reference is the last
  {
    KcDataCacheDLPiter iter(list);
    ASSERT_EQ(iter.Current(), cache);
    iter.Next();
    EXPECT_TRUE(iter.Done());
    iter.Seek(cache);
    EXPECT_EQ(iter.Current(), cache);
  }
  std::thread releaser([&] {
    // These pairs never reach zero, as the list still holds its reference; only RemoveAll drops
    // the last one, on this thread.
    for (int i = 0; i < 1000; ++i) {
      cache->AddRef();
      cache->Release();
    }
    list.RemoveAll();
  });
  // The counter is a plain int, so it may be read only after the join.
  releaser.join();
  EXPECT_EQ(finalReleases, 1);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(AxlModule, TextsComeFromTheSharedResourceLibrary) {
  EXPECT_EQ(LoadAxlString(IDS_ERR_DIVIDE_BY_ZERO), "Error: Divide by zero");
  DllLinkAxlResources();
  // Two links and two unlinks cancel out, and texts must still load afterwards.
  DllUnlinkAxlResources();
  DllUnlinkAxlResources();
  DllLinkAxlResources();
  EXPECT_EQ(LoadAxlString(IDS_ERR_INVALID_ARGUMENT), "Error: Invalid argument");
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadFile(const std::string& path) {
  std::string text;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

// Axl taken from a folder of its own without the shared resource library;
// everything else (Gpk with its resources) comes from the build's folder.
TEST(AxlModule, WithoutTheSharedResourceLibraryAxlDoesNotLoad) {
  korvane::test::ScopedTestFolder folder;
  namespace fs = std::filesystem;
  fs::create_hard_link(fs::path(KORVANE_OUTPUT_DIR) / "libaxl.so", folder.File("libaxl.so"));
  const std::string out = folder.File("out.txt"), err = folder.File("err.txt");
  const pid_t pid = fork();
  if (pid == 0) {
    // Set in the child only. The lone libaxl.so comes first in the search path, ahead of the one
    // in the build's folder.
    setenv("LD_LIBRARY_PATH", (folder.Path() + ":" + KORVANE_OUTPUT_DIR).c_str(), 1);
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(125);
    const std::string program = std::string(AXL_PROBE_DIR) + "/axl_module_probe";
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. Statuses 125 and 126 mark the child's own failures, which
    // keeps them apart from the 127 expected below.
    _exit(126);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 127);
  EXPECT_EQ(ReadFile(out), "");
  const std::string errors = ReadFile(err);
  EXPECT_NE(errors.find("Failed to load resource dll: sharedres.dll"), std::string::npos) << errors;
  EXPECT_NE(errors.find("libaxl.so: the library refused"), std::string::npos) << errors;
}

}  // namespace
