// The world web server over loopback, in process. With the test's stand-in
// for the world data server (the HTTP and dispatch layers alone): log-in and
// log-off pairs, KeepAlive, 20 KB Scene fetches beside plain GETs of the
// same 20 KB and of 2 bytes, and the latency of KeepAlive and Scene with 100
// concurrent sessions (p50 and p99 in microseconds). With KorServer itself
// (registered in a KORVANE_HOME of the run's own, on korworld's orders world and
// its SQLite data source): a 1,000,000-row query fetched packet by packet
// in packets of 100, 1,000 and 10,000 rows (rows/s and bytes/s), beside a
// plain GET of the same bytes as one file, and the 10,000-row and the
// 1,000,000-row query in packets of 1,000 beside the same packets read from
// KorServer in this process (its gateway, no HTTP). Each client is one
// libcurl handle on a kept-alive connection. Where wrk is installed, it also
// drives KeepAlive, the Scene fetches, the plain GETs and the one-file
// baseline from 10 kept-alive connections for 5 seconds, and the version
// probe and a 20 KB world file from 64, 127, 128, 129, 256 and 1,000
// connections for 3 seconds (requests/s and bytes/s as wrk counts them).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "bench/http_client.h"
#include "bench/sample_world.h"
#include "korweb/dispatcher.h"
#include "korweb/korserver_gateway.h"
#include "korweb/server.h"
#include "korweb/tests/fake_world_server.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/ole/com.h"

namespace {

using korvane::bench::Client;

struct Server {
  Server() {
    folder = std::filesystem::temp_directory_path() / ("korweb_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "worlds/w");
    std::ofstream(folder / "worlds/w/demo.kor") << "KORWORLD";
    std::ofstream(folder / "worlds/w/Scene1.scn") << std::string(20 * 1024, 'S');
    std::ofstream(folder / "worlds/w/same20k.kor") << std::string(20 * 1024, 'S');
    std::ofstream(folder / "worlds/w/two.kor") << "KO";
    worlds.Open((folder / "worlds").string());
    fake = std::make_unique<korweb_test::FakeWorldServer>(folder.string());
    fake->AllowAnonymous("/demo.kor");
    fake->AddUser("ann", "pw");
    korweb::KcKorwebOptions options;
    options.sessionsPerAddress = 100000;
    dispatcher = std::make_unique<korweb::KcKorwebDispatcher>(*fake, worlds, nullptr, options);
    korweb::KcServerLimits limits;
    limits.connections = 1100;
    limits.connectionsPerAddress = 1100;
    http = std::make_unique<korweb::KcKorwebServer>(*dispatcher, limits);
    http->SetLog([](const std::string&) {});
    std::string reason;
    http->Start(korweb::KcServerEndpoint(), reason);
    origin = "http://127.0.0.1:" + std::to_string(http->Port());
  }
  ~Server() {
    http->Stop();
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  korweb::KcWorldsFolder worlds;
  std::unique_ptr<korweb_test::FakeWorldServer> fake;
  std::unique_ptr<korweb::KcKorwebDispatcher> dispatcher;
  std::unique_ptr<korweb::KcKorwebServer> http;
  std::string origin;
};

Server& TheServer() {
  static Server server;
  return server;
}

void BM_LoginLogoffPairs(benchmark::State& state) {
  Server& server = TheServer();
  Client client;
  const std::string form = "UserName=ann&Password=pw";
  for (auto _ : state) {
    if (client.Get(server.origin + "/w/kserver?ReqType=Login&WorldName=demo", &form) != 200) {
      state.SkipWithError("log-in failed");
      break;
    }
    client.Get(server.origin + "/w/kserver?ReqType=Logoff&SessionId=" + client.SessionId());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoginLogoffPairs)->UseRealTime();

void BM_KeepAlive(benchmark::State& state) {
  Server& server = TheServer();
  Client client;
  const std::string token = client.LogIn(server.origin + "/w/", "demo", "UserName=ann&Password=pw");
  const std::string url = server.origin + "/w/kserver?ReqType=KeepAlive&SessionId=" + token;
  for (auto _ : state)
    if (client.Get(url) != 200) {
      state.SkipWithError("KeepAlive failed");
      break;
    }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeepAlive)->UseRealTime();

void Fetch(benchmark::State& state, const std::string& url) {
  Client client;
  size_t bytes = 0;
  for (auto _ : state) {
    if (client.Get(url) != 200) {
      state.SkipWithError("fetch failed");
      break;
    }
    bytes += client.BodySize();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_Scene20KB(benchmark::State& state) {
  Server& server = TheServer();
  Client first;
  Fetch(state, server.origin + "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" +
                   first.LogIn(server.origin + "/w/", "demo", "UserName=ann&Password=pw"));
}
BENCHMARK(BM_Scene20KB)->UseRealTime();

void BM_PlainGet20KB_Baseline(benchmark::State& state) { Fetch(state, TheServer().origin + "/w/same20k.kor"); }
BENCHMARK(BM_PlainGet20KB_Baseline)->UseRealTime();

void BM_PlainGet2B_Baseline(benchmark::State& state) { Fetch(state, TheServer().origin + "/w/two.kor"); }
BENCHMARK(BM_PlainGet2B_Baseline)->UseRealTime();

// 100 sessions, each on its own thread and connection, alternating KeepAlive
// and Scene; the latencies of all requests give p50 and p99.
void BM_ConcurrentSessions100(benchmark::State& state) {
  Server& server = TheServer();
  constexpr int kSessions = 100, kRequests = 50;
  for (auto _ : state) {
    std::vector<std::vector<double>> latencies(kSessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < kSessions; ++s)
      threads.emplace_back([&server, &latencies, s] {
        Client client;
        const std::string token = client.LogIn(server.origin + "/w/", "demo", "UserName=ann&Password=pw");
        for (int r = 0; r < kRequests; ++r) {
          const auto start = std::chrono::steady_clock::now();
          client.Get(r % 2 ? server.origin + "/w/kserver?ReqType=KeepAlive&SessionId=" + token
                           : server.origin + "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" +
                                 token);
          latencies[s].push_back(
              std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        client.Get(server.origin + "/w/kserver?ReqType=Logoff&SessionId=" + token);
      });
    for (std::thread& thread : threads) thread.join();
    std::vector<double> all;
    for (const auto& each : latencies) all.insert(all.end(), each.begin(), each.end());
    std::sort(all.begin(), all.end());
    state.counters["p50_us"] = all[all.size() / 2];
    state.counters["p99_us"] = all[all.size() * 99 / 100];
    state.counters["requests_per_s"] =
        benchmark::Counter(static_cast<double>(all.size()), benchmark::Counter::kIsIterationInvariantRate);
  }
}
BENCHMARK(BM_ConcurrentSessions100)->UseRealTime()->Iterations(3);

// KorServer behind the web server, on korworld's orders world whose
// database also holds a table of 1,000,000 orders and a stored query over it.
using korvane::bench::SampleWorld;
constexpr int kMillion = SampleWorld::kMillion;

SampleWorld& TheKorServerWorld() {
  static SampleWorld world("korweb_bench_korserver");
  return world;
}

// The bytes of the last query run at each packet size, for the baseline.
std::string& QueryBytes(int64_t rows) {
  static std::map<int64_t, std::string> bytes;
  return bytes[rows];
}

// One whole query through the web server: a session, Query, NextPacket
// until "EOF", Logoff. False when the query was refused; the bytes and
// packets received are added up (and the packets' bytes kept, when asked).
bool QueryOverHttp(Client& client, const std::string& origin, const std::string& query, size_t& bytes,
                   size_t& packets, std::string* kept = nullptr) {
  const std::string token = client.LogIn(origin + "/w/", "demo", "UserName=demo&Password=demo");
  if (client.Get(origin + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=" + query + "&SessionId=" + token) !=
      200)
    return false;
  const std::string next = origin + "/w/kserver?ReqType=NextPacket&RequestId=" + client.Header("Korvane-RequestId") +
                           "&SessionId=" + token;
  while (true) {
    const long status = client.Get(next);
    if (status == 202) continue;
    if (status != 200 || client.Header("Korvane-RequestId") == "EOF") break;
    bytes += client.BodySize();
    if (kept) *kept += client.Body();
    ++packets;
  }
  client.Get(origin + "/w/kserver?ReqType=Logoff&SessionId=" + token);
  return true;
}

// One run is the whole query: Query, then NextPacket until "EOF".
void BM_MillionRowQuery(benchmark::State& state) {
  SampleWorld& world = TheKorServerWorld();
  if (!world.Error().empty() || !world.Start(static_cast<uint32_t>(state.range(0)))) {
    state.SkipWithError(world.Error().empty() ? "KorServer did not start" : world.Error().c_str());
    return;
  }
  Client client;
  size_t bytes = 0, packets = 0;
  std::string& kept = QueryBytes(state.range(0));
  for (auto _ : state) {
    kept.clear();
    if (!QueryOverHttp(client, world.Origin(), "Million", bytes, packets, &kept)) {
      state.SkipWithError("the query was refused");
      break;
    }
  }
  const double expected = static_cast<double>(kMillion) / static_cast<double>(state.range(0));
  if (static_cast<double>(packets) != expected * static_cast<double>(state.iterations()))
    state.SkipWithError("not every packet came");
  state.SetItemsProcessed(state.iterations() * kMillion);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["packets"] = static_cast<double>(packets) / static_cast<double>(state.iterations());
  world.Stop();
}
BENCHMARK(BM_MillionRowQuery)
    ->Arg(100)->Arg(1000)->Arg(10000)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The same bytes as one file, by a plain GET of the same web server.
void BM_MillionRowBytesAsOneFile_Baseline(benchmark::State& state) {
  SampleWorld& world = TheKorServerWorld();
  const std::string& bytes = QueryBytes(state.range(0));
  if (bytes.empty() || !world.Start(static_cast<uint32_t>(state.range(0)))) {
    state.SkipWithError("no query bytes to serve");
    return;
  }
  std::ofstream(world.WorldsFolder() + "/million.kor", std::ios::binary) << bytes;
  Client client;
  size_t served = 0;
  for (auto _ : state) {
    if (client.Get(world.Origin() + "/w/million.kor") != 200) {
      state.SkipWithError("fetch failed");
      break;
    }
    served += client.BodySize();
  }
  state.SetItemsProcessed(state.iterations() * kMillion);
  state.SetBytesProcessed(static_cast<int64_t>(served));
  world.Stop();
}
BENCHMARK(BM_MillionRowBytesAsOneFile_Baseline)
    ->Arg(100)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// wrk against one URL: requests/s and bytes/s as it reports them, or false
// when wrk is not there or gave no figures.
bool RunWrk(const std::string& url, double& requestsPerSecond, double& bytesPerSecond, int connections = 10,
            int seconds = 5) {
  const std::string command = "wrk -t2 -c" + std::to_string(connections) + " -d" + std::to_string(seconds) + "s '" +
                              url + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  if (pclose(pipe) != 0) return false;
  const size_t requests = output.find("Requests/sec:");
  const size_t transfer = output.find("Transfer/sec:");
  if (requests == std::string::npos || transfer == std::string::npos) return false;
  requestsPerSecond = std::strtod(output.c_str() + requests + 13, nullptr);
  char* unit = nullptr;
  bytesPerSecond = std::strtod(output.c_str() + transfer + 13, &unit);
  const double kib = 1024.0;
  bytesPerSecond *= unit[0] == 'G' ? kib * kib * kib : unit[0] == 'M' ? kib * kib : unit[0] == 'K' ? kib : 1.0;
  return true;
}

void WrkCase(benchmark::State& state, const std::string& url, int connections = 10, int seconds = 5) {
  for (auto _ : state) {
    double requests = 0, bytes = 0;
    if (!RunWrk(url, requests, bytes, connections, seconds)) {
      state.SkipWithError("wrk is not installed or failed");
      return;
    }
    state.counters["requests_per_s"] = requests;
    state.counters["bytes_per_s"] = bytes;
  }
}

std::string FakeSessionToken() {
  Client client;
  return client.LogIn(TheServer().origin + "/w/", "demo", "UserName=ann&Password=pw");
}

void BM_Wrk_KeepAlive(benchmark::State& state) {
  WrkCase(state, TheServer().origin + "/w/kserver?ReqType=KeepAlive&SessionId=" + FakeSessionToken());
}
BENCHMARK(BM_Wrk_KeepAlive)->Iterations(1)->UseRealTime();

void BM_Wrk_Scene20KB(benchmark::State& state) {
  WrkCase(state, TheServer().origin + "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" +
                     FakeSessionToken());
}
BENCHMARK(BM_Wrk_Scene20KB)->Iterations(1)->UseRealTime();

void BM_Wrk_PlainGet20KB_Baseline(benchmark::State& state) { WrkCase(state, TheServer().origin + "/w/same20k.kor"); }
BENCHMARK(BM_Wrk_PlainGet20KB_Baseline)->Iterations(1)->UseRealTime();

void BM_Wrk_PlainGet2B_Baseline(benchmark::State& state) { WrkCase(state, TheServer().origin + "/w/two.kor"); }
BENCHMARK(BM_Wrk_PlainGet2B_Baseline)->Iterations(1)->UseRealTime();

// The bytes of the 1,000-row packets' run as one file.
void BM_Wrk_MillionRowBytesAsOneFile_Baseline(benchmark::State& state) {
  SampleWorld& world = TheKorServerWorld();
  const std::string& bytes = QueryBytes(1000);
  if (bytes.empty() || !world.Start(1000)) {
    state.SkipWithError("no query bytes to serve");
    return;
  }
  std::ofstream(world.WorldsFolder() + "/million.kor", std::ios::binary) << bytes;
  WrkCase(state, world.Origin() + "/w/million.kor");
  world.Stop();
}
BENCHMARK(BM_Wrk_MillionRowBytesAsOneFile_Baseline)->Iterations(1)->UseRealTime();

// Busy connections: libmicrohttpd's own epoll thread stalled at exactly 128
// (and at every multiple), answering under a hundred requests a second.
void BM_Wrk_VersionProbeConnections(benchmark::State& state) {
  WrkCase(state, TheServer().origin + "/w/kserver.dll?", static_cast<int>(state.range(0)), 3);
}
BENCHMARK(BM_Wrk_VersionProbeConnections)
    ->Arg(64)->Arg(127)->Arg(128)->Arg(129)->Arg(256)->Arg(1000)->Iterations(1)->UseRealTime();

void BM_Wrk_WorldFile20KBConnections(benchmark::State& state) {
  WrkCase(state, TheServer().origin + "/w/same20k.kor", static_cast<int>(state.range(0)), 3);
}
BENCHMARK(BM_Wrk_WorldFile20KBConnections)
    ->Arg(64)->Arg(127)->Arg(128)->Arg(129)->Arg(256)->Arg(1000)->Iterations(1)->UseRealTime();

// A stored query through the web server (Query, then NextPacket to "EOF"),
// and the same packets read from KorServer in this process.
void RunQueryOverHttp(benchmark::State& state, const char* query, int64_t rows) {
  SampleWorld& world = TheKorServerWorld();
  if (!world.Error().empty() || !world.Start(1000)) {
    state.SkipWithError(world.Error().empty() ? "KorServer did not start" : world.Error().c_str());
    return;
  }
  Client client;
  size_t bytes = 0, packets = 0;
  for (auto _ : state) {
    if (!QueryOverHttp(client, world.Origin(), query, bytes, packets)) {
      state.SkipWithError("the query was refused");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  world.Stop();
}

void RunQueryInProcess(benchmark::State& state, const char* query, int64_t rows) {
  SampleWorld& world = TheKorServerWorld();
  if (!world.Error().empty() || !world.Start(1000)) {
    state.SkipWithError(world.Error().empty() ? "KorServer did not start" : world.Error().c_str());
    return;
  }
  const std::string worldFile = world.WorldsFolder() + "/demo/demo.kwa";
  size_t bytes = 0;
  for (auto _ : state) {
    std::shared_ptr<korweb::KcGatewaySession> session;
    std::string error;
    if (FAILED(world.Gateway().CreateAnonymousSession(worldFile, "127.0.0.1", session, error)) || !session) {
      state.SkipWithError("no session");
      break;
    }
    unsigned id = 0;
    if (FAILED(session->OpenQuery(worldFile, query, "", nullptr, id, error))) {
      state.SkipWithError("the query was refused");
      break;
    }
    char buffer[65536];
    while (true) {
      korweb::KcServedFile packet;
      const HRESULT result = session->GetNextDataPacket(worldFile, id, 20000, packet, error);
      if (result == korweb::KORWEB_S_WAIT_TIMEOUT) continue;
      if (result != S_OK || packet.fd < 0) break;
      ssize_t n;
      while ((n = read(packet.fd, buffer, sizeof buffer)) > 0) bytes += static_cast<size_t>(n);
      close(packet.fd);
    }
    session->End();
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  world.Stop();
}

void BM_Query10kRowsOverHttp(benchmark::State& state) { RunQueryOverHttp(state, "Orders", 10000); }
BENCHMARK(BM_Query10kRowsOverHttp)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_Query10kRowsInProcess_Baseline(benchmark::State& state) { RunQueryInProcess(state, "Orders", 10000); }
BENCHMARK(BM_Query10kRowsInProcess_Baseline)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_Query1MRowsOverHttp(benchmark::State& state) { RunQueryOverHttp(state, "Million", kMillion); }
BENCHMARK(BM_Query1MRowsOverHttp)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_Query1MRowsInProcess_Baseline(benchmark::State& state) { RunQueryInProcess(state, "Million", kMillion); }
BENCHMARK(BM_Query1MRowsInProcess_Baseline)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  curl_global_cleanup();
  return 0;
}
