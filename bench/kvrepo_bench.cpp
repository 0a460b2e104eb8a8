// kvrepo put-project and get-project of a 60 MB project, run as the user
// runs them (a process each), beside `cp` of the same file: SQLite, and
// PostgreSQL from a server the benchmark starts. Each run reports its wall
// time and the process's peak resident size (peak_mb, its own high-water
// mark); list_mb is the peak of `kvrepo list-projects`, the process's own
// baseline. The project is random bytes (nothing to compress), or with
// /Compressible a file that compresses about 4:1 as real projects do
// (PostgreSQL then keeps it compressed).
//
// The aims: get within 1.5x of put by time, peaks at most a few MB above
// the baseline. Medians of interleaved runs, e.g.:
//   build/bench/bin/kvrepo_bench --benchmark_repetitions=7
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//
// KVREPO_BEFORE=<another build's kvrepo> adds the same cases of that program
// ("Before..."), interleaved with these.
//
// Figures (release build, medians of 5 interleaved runs, wall seconds, on
// 8 cores shared with other builds at load average 16-31, so only the ratios
// within one run mean much; peak MB beside kvrepo list-projects' peak):
//                         put     get   get/put   peaks (put, get / list)
//   main, SQLite         1.24    0.68    0.55x    21.9, 21.9 / 19.8
//   main, Pg random      6.91   12.62    1.83x    24.6, 24.0 / 21.9
//   main, Pg 4:1         6.05   46.61    7.7x     24.5, 24.0 / 21.8
//   now,  SQLite         2.48    2.35    0.95x    22.7, 22.7 / 19.4
//   now,  Pg random      9.54    8.61    0.90x    25.8, 25.5 / 22.5
//   now,  Pg 4:1         8.17    5.05    0.62x    25.8, 25.3 / 22.6
//   cp of the file       0.24-0.34, peak 2.1
// (main: kvrepo and libraries of main 3b62a5a5, load 16-25; now: this
// build, load 25-31.) A compressed value used to be decompressed from its
// start for each 512 KB slice; the drivers' copies of each slice used to
// take fresh zeroed pages from the system every time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/dblink/tests/run_program.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace {

constexpr size_t kProjectBytes = 60u << 20;

// A program run to its end with its output dropped: its exit status, wall
// seconds and peak resident size in MB (its own high-water mark, read while
// it runs).
struct Run {
  int status = -1;
  double seconds = 0;
  double peakMb = 0;
};

Run RunProgram(const std::vector<std::string>& command) {
  Run run;
  long peak = 0;
  const auto start = std::chrono::steady_clock::now();
  run.status = korvane::test::RunProgramForPeak(command, peak).status;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMb = static_cast<double>(peak) / 1024;
  return run;
}

struct Setup {
  Setup() {
    folder = std::filesystem::temp_directory_path() / ("korvane-kvrepo-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "tmp");
    // kvrepo's temporary files beside its output, as on one disk.
    setenv("TMP", (folder / "tmp").c_str(), 1);
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "user-odbc.ini").c_str(), 1);
    setenv("KORVANE_HOME", (folder / "home").c_str(), 1);
    std::ofstream(folder / "odbcinst.ini")
        << "[SQLite3]\nDriver=" << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so")
        << "\n[PostgreSQL Unicode]\nDriver=" << korvane::test::InstalledOdbcDriverFile("psqlodbcw.so") << "\n";
    std::string ini = "[Lite]\nDriver=SQLite3\nDatabase=" + (folder / "bench.db").string() + "\n";
    havePostgres = postgres.Start();
    if (havePostgres) ini += "\n[Pg]\n" + postgres.SocketDataSource("PostgreSQL Unicode");
    std::ofstream(folder / "user-odbc.ini") << ini;
    // Random bytes; and bytes of which three in four repeat.
    std::mt19937_64 random(90);
    std::string bytes(kProjectBytes, '\0');
    for (size_t i = 0; i < kProjectBytes; i += 8) {
      const uint64_t word = random();
      std::memcpy(&bytes[i], &word, 8);
    }
    std::ofstream(Project(false), std::ios::binary) << bytes;
    for (size_t i = 0; i < kProjectBytes; ++i)
      if (i % 64 >= 16) bytes[i] = static_cast<char>(i % 64);
    std::ofstream(Project(true), std::ios::binary) << bytes;
    for (const char* dsn : {"Lite", "Pg"})
      if (std::strcmp(dsn, "Pg") != 0 || havePostgres) RunProgram({Kvrepo(), "--dsn", dsn, "init"});
  }
  ~Setup() {
    postgres.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  static std::string Kvrepo() { return std::string(KORVANE_BINARY_DIR) + "/bin/kvrepo"; }
  std::string Project(bool compressible) const {
    return (folder / (compressible ? "project-4to1.kpj" : "project.kpj")).string();
  }
  std::string Out() const { return (folder / "out.kpj").string(); }

  std::filesystem::path folder;
  korvane::test::PostgresServer postgres;
  bool havePostgres = false;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void Report(benchmark::State& state, const Run& run) {
  if (run.status != 0) state.SkipWithError("the program failed");
  state.SetIterationTime(run.seconds);
  state.counters["peak_mb"] = run.peakMb;
}

void Put(benchmark::State& state, const std::string& kvrepo, const char* dsn) {
  Setup& setup = TheSetup();
  if (std::strcmp(dsn, "Pg") == 0 && !setup.havePostgres) {
    state.SkipWithError(setup.postgres.Error().c_str());
    return;
  }
  const std::string project = setup.Project(state.range(0) != 0);
  for (auto _ : state) {
    RunProgram({kvrepo, "--dsn", dsn, "delete-project", "Big"});
    Report(state, RunProgram({kvrepo, "--dsn", dsn, "put-project", "Big", project}));
  }
  state.counters["list_mb"] = RunProgram({kvrepo, "--dsn", dsn, "list-projects"}).peakMb;
}

void Get(benchmark::State& state, const std::string& kvrepo, const char* dsn) {
  Setup& setup = TheSetup();
  if (std::strcmp(dsn, "Pg") == 0 && !setup.havePostgres) {
    state.SkipWithError(setup.postgres.Error().c_str());
    return;
  }
  const std::string project = setup.Project(state.range(0) != 0);
  // The project this run reads, stored once before it.
  RunProgram({kvrepo, "--dsn", dsn, "delete-project", "Big"});
  if (RunProgram({kvrepo, "--dsn", dsn, "put-project", "Big", project}).status != 0) {
    state.SkipWithError("the project was not stored");
    return;
  }
  for (auto _ : state) {
    Report(state, RunProgram({kvrepo, "--dsn", dsn, "get-project", "Big", setup.Out()}));
    if (std::filesystem::file_size(setup.Out()) != kProjectBytes) state.SkipWithError("the project came back cut");
  }
}

// The cases of this build's kvrepo and, with KVREPO_BEFORE naming another
// build's kvrepo, the same cases of that one ("Before..."), interleaved with
// them when the run interleaves.
void RegisterCases() {
  std::vector<std::pair<std::string, std::string>> programs = {{"", Setup::Kvrepo()}};
  if (const char* before = std::getenv("KVREPO_BEFORE")) programs.emplace_back("Before", before);
  const auto add = [](const std::string& name, auto run) {
    benchmark::RegisterBenchmark(name.c_str(), run)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Arg(0)
        ->Arg(1);
  };
  add("Copy", [](benchmark::State& state) {
    Setup& setup = TheSetup();
    for (auto _ : state) Report(state, RunProgram({"/bin/cp", setup.Project(state.range(0) != 0), setup.Out()}));
  });
  for (const auto& [prefix, kvrepo] : programs) {
    for (const auto& [database, dsn] : {std::pair<std::string, const char*>{"Sqlite", "Lite"}, {"Postgres", "Pg"}}) {
      const std::string program = kvrepo;
      const char* source = dsn;
      add(prefix + database + "Put", [program, source](benchmark::State& state) { Put(state, program, source); });
      add(prefix + database + "Get", [program, source](benchmark::State& state) { Get(state, program, source); });
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterCases();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
