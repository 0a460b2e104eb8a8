// The world web server over loopback, in process, with the test's stand-in
// for the world data server (KorServer's sessions are not there yet): log-in
// and log-off pairs, KeepAlive, 20 KB Scene fetches beside plain GETs of the
// same 20 KB and of 2 bytes (the HTTP layer alone), and the latency of
// KeepAlive and Scene with 100 concurrent sessions (p50 and p99 in
// microseconds). Each client is one libcurl handle on a kept-alive
// connection.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "korweb/dispatcher.h"
#include "korweb/server.h"
#include "korweb/tests/fake_world_server.h"

namespace {

size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

class Client {
 public:
  Client() : m_curl(curl_easy_init()) {
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &m_body);
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &Collect);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &m_headers);
  }
  ~Client() { curl_easy_cleanup(m_curl); }

  long Get(const std::string& url, const std::string* post = nullptr) {
    m_body.clear();
    m_headers.clear();
    curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
    if (post) {
      curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, post->c_str());
    } else {
      curl_easy_setopt(m_curl, CURLOPT_HTTPGET, 1L);
    }
    long status = 0;
    if (curl_easy_perform(m_curl) == CURLE_OK) curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
  }
  std::string SessionId() const {
    const std::string name = "Korvane-SessionId: ";
    const size_t at = m_headers.find(name);
    return at == std::string::npos ? std::string() : m_headers.substr(at + name.size(), 32);
  }
  size_t BodySize() const { return m_body.size(); }

 private:
  CURL* m_curl;
  std::string m_body, m_headers;
};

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
    limits.connections = 512;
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
  client.Get(server.origin + "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1");
  const std::string url = server.origin + "/w/kserver?ReqType=KeepAlive&SessionId=" + client.SessionId();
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
  first.Get(server.origin + "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1");
  Fetch(state, server.origin + "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" +
                   first.SessionId());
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
        client.Get(server.origin + "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1");
        const std::string token = client.SessionId();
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

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  curl_global_cleanup();
  return 0;
}
