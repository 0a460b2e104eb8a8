// The world server's logs and settings. IDynamicLog::Info writes a dated
// line per call (the log reopens its file for each line, as it is meant
// to), from 1 and from 8 threads, beside the same lines appended to a file
// kept open. The per-request setting readers (the packet row limit and the
// request time-out, cached after the first read) beside a plain field read.
// Lines and reads per second are the items. The registry and the log files
// live in a folder of the benchmark's own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "korserver/server_settings.h"
#include "korserver/world_server.h"

namespace {

struct Setup {
  Setup() {
    folder = std::filesystem::temp_directory_path() / ("korvane-korserver-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "home");
    setenv("KORVANE_HOME", (folder / "home").c_str(), 1);
    korserver::WriteSettingText("Dynamic Log File", (folder / "dynamic.log").string());
    korserver::WriteSettingText("Dynamic Request Logging", "yes");
    IWorldServer* created = nullptr;
    KcWorldServer::CreateInstance(nullptr, IID_IWorldServer, reinterpret_cast<void**>(&created));
    server = static_cast<KcWorldServer*>(created);
    server->GetDynamicLog(&log);
  }
  ~Setup() {
    log->Release();
    server->Release();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  KcWorldServer* server = nullptr;
  IDynamicLog* log = nullptr;
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void DynamicLogInfo(benchmark::State& state) {
  IDynamicLog* log = Shared().log;
  for (auto _ : state) log->Info(DL_REQUEST, u"Request 1234 of session 56 closed after 120 ms");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DynamicLogInfo)->Threads(1)->Threads(8)->UseRealTime();

// The baseline: one file open for the whole run, a line appended per call.
void AppendToOpenFile(benchmark::State& state) {
  static FILE* file = nullptr;
  if (state.thread_index() == 0) file = std::fopen((Shared().folder / "baseline.log").c_str(), "ab");
  for (auto _ : state) {
    std::fputs("2025-01-02 03:04:05,006: Request 1234 of session 56 closed after 120 ms\n", file);
    std::fflush(file);
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) std::fclose(file);
}
BENCHMARK(AppendToOpenFile)->Threads(1)->Threads(8)->UseRealTime();

void PerRequestSettingReads(benchmark::State& state) {
  KcWorldServer* server = Shared().server;
  for (auto _ : state) {
    benchmark::DoNotOptimize(server->GetPacketRowLimit(false));
    benchmark::DoNotOptimize(server->GetRequestTimeout(true, false));
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(PerRequestSettingReads);

// The baseline: two plain field reads.
void FieldReads(benchmark::State& state) {
  struct {
    int rowLimit = 100;
    int timeout = 120;
  } fields;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fields.rowLimit);
    benchmark::DoNotOptimize(fields.timeout);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(FieldReads);

}  // namespace

BENCHMARK_MAIN();
