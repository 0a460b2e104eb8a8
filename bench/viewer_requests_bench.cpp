// The viewer's web request manager against korweb over loopback with
// KorServer in this process (korworld's orders world with a 100,000-row query over
// its million-row table): one query's rows through the manager's data
// thread, in packets of 100 and of 1,000 rows, to the data object's final
// delivery (the time of the first packet's rows and of the last, rows/s,
// the process's peak RSS), beside libcurl fetching the same Query and
// NextPacket requests on one kept-alive handle and keeping the bodies; and
// 100 fetches of the sample's first scene through the manager's scene
// thread, beside libcurl's plain GETs of the same Scene URL.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/http_client.h"
#include "bench/sample_world.h"
#include "datapak/temp_file.h"
#include "viewer/korviewer4/tests/web_request_fixtures.h"
#include "viewer/korviewer4/web_request_mgr.h"

namespace {

using korvane::bench::Client;
using korvane::bench::SampleWorld;

constexpr int kRows = 100000;

SampleWorld& World() {
  static SampleWorld world("viewer_requests_bench");
  static const bool queried =
      world.Error().empty() &&
      world.WriteQuery("Hundred", "Demo", std::string(SampleWorld::kMillionSelect) + " WHERE OrderId <= 100000");
  (void)queried;
  return world;
}

double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A data object that notes when its first packet and its final rows came.
class TimedSink : public korviewer4_test::RowSink {
 public:
  explicit TimedSink(KcQueryObj* query) : RowSink(query, true) {}
  void OnDataReceived(KcRowDLP* rows, bool report, bool final) override {
    if (!final && !m_first) m_firstAt = std::chrono::steady_clock::now(), m_first = true;
    RowSink::OnDataReceived(rows, report, final);
  }
  std::chrono::steady_clock::time_point FirstAt() const { return m_firstAt; }

 private:
  bool m_first = false;
  std::chrono::steady_clock::time_point m_firstAt;
};

// One run is the whole query through the manager, to the final delivery.
void BM_ViewerQuery(benchmark::State& state) {
  SampleWorld& world = World();
  if (!world.Error().empty() || !world.Start(static_cast<uint32_t>(state.range(0)))) {
    state.SkipWithError("the sample world did not start");
    return;
  }
  KcTempFile::GetInstance()->SetTempFilePath(KcTempFile::GetSystemTempFilePath());
  double firstMs = 0, lastMs = 0;
  for (auto _ : state) {
    auto owned = std::make_unique<korviewer4_test::TestHost>();
    korviewer4_test::TestHost* host = owned.get();
    host->location = CString((world.Origin() + "/w/demo.kor").c_str());
    KcWebRequestMgr mgr(std::move(owned));
    KcQueryObj* query = korviewer4_test::MakeQuery("Hundred");
    auto* sink = new TimedSink(query);
    KcDataCache* cache = mgr.CreateDataCache(nullptr, sink, query);
    const auto started = std::chrono::steady_clock::now();
    mgr.LoadDataCache(cache, nullptr);
    korviewer4_test::WaitFor([&] { return !host->completions.empty(); }, 600000);
    const auto ended = std::chrono::steady_clock::now();
    host->RunCompletions();
    if (sink->FinalRows() != kRows) state.SkipWithError("not every row came");
    firstMs += std::chrono::duration<double, std::milli>(sink->FirstAt() - started).count();
    lastMs += std::chrono::duration<double, std::milli>(ended - started).count();
    mgr.ReleaseDataCache(cache);
    cache->Release();
    sink->Release();
    query->Release();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["first_row_ms"] = firstMs / static_cast<double>(state.iterations());
  state.counters["last_row_ms"] = lastMs / static_cast<double>(state.iterations());
  state.counters["peak_rss_mb"] = PeakRssMegabytes();
}
BENCHMARK(BM_ViewerQuery)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The same requests with libcurl: Query, then NextPacket until "EOF",
// every body kept in memory.
void BM_CurlQuery_Baseline(benchmark::State& state) {
  SampleWorld& world = World();
  if (!world.Error().empty() || !world.Start(static_cast<uint32_t>(state.range(0)))) {
    state.SkipWithError("the sample world did not start");
    return;
  }
  Client client;
  double firstMs = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    const std::string w = world.Origin() + "/w/kserver?ReqType=";
    if (client.Get(w + "Query&WorldName=demo&QueryName=Hundred&SessionId=-1&Encoding=utf8u") != 200) {
      state.SkipWithError("the query was refused");
      break;
    }
    const std::string token = client.SessionId();
    const std::string next =
        w + "NextPacket&WorldName=demo&RequestId=" + client.Header("Korvane-RequestId") + "&SessionId=" + token;
    std::string kept;
    bool first = true;
    while (true) {
      const long status = client.Get(next);
      if (status == 202) continue;
      if (status != 200 || client.Header("Korvane-RequestId") == "EOF") break;
      if (first) firstMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      first = false;
      kept += client.Body();
    }
    benchmark::DoNotOptimize(kept);
    client.Get(w + "Logoff&SessionId=" + token);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["first_row_ms"] = firstMs / static_cast<double>(state.iterations());
  state.counters["peak_rss_mb"] = PeakRssMegabytes();
}
BENCHMARK(BM_CurlQuery_Baseline)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

constexpr int kSceneFetches = 100;

// One run is 100 fetches of Scene1, each a new scene thread (the kept
// download is let go after each).
void BM_ViewerScene(benchmark::State& state) {
  SampleWorld& world = World();
  if (!world.Error().empty() || !world.Start(1000)) {
    state.SkipWithError("the sample world did not start");
    return;
  }
  KcTempFile::GetInstance()->SetTempFilePath(KcTempFile::GetSystemTempFilePath());
  auto owned = std::make_unique<korviewer4_test::TestHost>();
  korviewer4_test::TestHost* host = owned.get();
  host->location = CString((world.Origin() + "/w/demo.kor").c_str());
  KcWebRequestMgr mgr(std::move(owned));
  for (auto _ : state) {
    for (int i = 0; i < kSceneFetches; ++i) {
      if (!mgr.RequestScene("Scene1")) {
        state.SkipWithError("the scene request did not start");
        return;
      }
      korviewer4_test::WaitFor([&] { return !host->completions.empty(); }, 60000);
      host->RunCompletions();
      mgr.ClearCompletedRequests();
    }
  }
  state.SetItemsProcessed(state.iterations() * kSceneFetches);
}
BENCHMARK(BM_ViewerScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The same Scene URL with libcurl, the body kept in memory.
void BM_CurlScene_Baseline(benchmark::State& state) {
  SampleWorld& world = World();
  if (!world.Error().empty() || !world.Start(1000)) {
    state.SkipWithError("the sample world did not start");
    return;
  }
  auto owned = std::make_unique<korviewer4_test::TestHost>();
  owned->location = CString((world.Origin() + "/w/demo.kor").c_str());
  KcWebRequestMgr mgr(std::move(owned));
  CString url;
  mgr.BuildSceneUrl("Scene1", url);
  Client client;
  // The first answer opens a session, which the later requests name.
  if (client.Get(url.GetString()) == 200 && !client.SessionId().empty()) {
    mgr.SetSessionId(client.SessionId().c_str());
    mgr.BuildSceneUrl("Scene1", url);
  }
  size_t bytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSceneFetches; ++i) {
      const long status = client.Get(url.GetString());
      if (status != 200) {
        state.SkipWithError(("the scene was refused: " + std::to_string(status) + " " + client.Body()).c_str());
        return;
      }
      bytes = client.Body().size();
    }
  }
  state.SetItemsProcessed(state.iterations() * kSceneFetches);
  state.counters["scene_kb"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_CurlScene_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
