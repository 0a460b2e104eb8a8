// A query's rows and text, each beside a baseline in the same run:
// - the data sheet (korbench --script, headless, the row limit off) over an
//   SQLite table big(n, label, x) of 1,000,000 rows and of 10,000 rows:
//   from Data Sheet to the first rows shown, to the last row loaded, and the
//   scroll to the last row (Ctrl+End), all from the selection of the query
//   in the world tree before it opens, beside kbquery's fetch path (the
//   studio's data-request manager, batches of 100, no row limit) fetching
//   the same select, from its request to its final batch. Counters: the
//   times in ms, "x_fetch" (load to the end / fetch), the process's peak
//   resident memory and, over 1,000,000 rows, its excess over the run of
//   10,000 rows ("rss_above_10k_MB"), beside kbquery's peak. Each size runs
//   over a data source that leaves the driver's step mode unset (kbquery's
//   fetch then gets the whole result built in the driver's memory first;
//   the sheet reads on a stepping connection of its own) and over one with
//   StepAPI=1 (both read rows as SQLite makes them);
//   "first_rows_ms" is the first script line after the first batch, which
//   a busy load can hold back (lines wait for an empty queue);
// - one keystroke in the SQL page over a query text of 50 KB in a world of
//   200 scenes (a letter, which extends the typing step, and a blank, which
//   ends it and has the query read its parameters again) beside the
//   query's AnalyseParameters alone. Counter "x_analyse".
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/studio_world.h"
#include "bench/timed_run.h"
#include "client/korbench/design/command.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_edit.h"
#include "client/korbench/query/sql_view.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "platform/user/message_queue.h"

namespace {

const std::string kBin = KORVANE_OUTPUT_DIR;
constexpr const char* kSelect = "SELECT n, label, x FROM big ORDER BY n";

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

using korvane::bench::RunTimed;
using korvane::bench::TimedRun;

std::string Shell(const std::string& command) {
  std::string text;
  if (FILE* out = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (size_t read; (read = fread(chunk, 1, sizeof chunk, out)) > 0;) text.append(chunk, read);
    pclose(out);
  }
  return text;
}

// A folder with the SQLite table of `rows` rows, the data source KvLite over
// it and a world whose query Q selects them with the row limit off.
struct SheetWorld {
  // With `step`, the driver hands rows over as SQLite makes them (StepAPI=1)
  // rather than once it has built the whole result in its own memory.
  SheetWorld(long rows, bool step) {
    folder = std::filesystem::temp_directory_path() /
             ("korvane-datasheet-bench-" + std::to_string(getpid()) + "-" + std::to_string(rows) + "-" +
              std::to_string(step));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "home");
    std::ofstream(folder / "make.sql") << "CREATE TABLE big(n integer primary key, label text, x real);\n"
                                          "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < "
                                       << rows << ")\nINSERT INTO big SELECT i, 'row ' || i, i + 0.5 FROM k;\n";
    Shell("sqlite3 " + (folder / "lite.db").string() + " < " + (folder / "make.sql").string() + " 2>&1");
    const std::string driver = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
    std::ofstream(folder / "odbcinst.ini") << "[SQLite3]\nDriver=" << driver << "\n";
    std::ofstream(folder / "odbc.ini") << "[ODBC Data Sources]\nKvLite=SQLite3\n\n[KvLite]\nDriver=" << driver
                                       << "\nDatabase=" << (folder / "lite.db").string() << "\n"
                                       << (step ? "StepAPI=1\n" : "");
    std::ofstream(folder / "world.txt") << "insert-query Q KvLite KvLite \"" << kSelect << "\"\nrowlimit off\nsave "
                                        << (folder / "w" / "w.kpx").string() << "\n";
    Shell(Environment() + kBin + "/korproj script " + (folder / "world.txt").string() + " 2>&1");
  }
  ~SheetWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string Environment() const {
    return "env ODBCSYSINI=" + folder.string() + " ODBCINI=" + (folder / "odbc.ini").string() +
           " KORVANE_HOME=" + (folder / "home").string() + " ";
  }
  std::filesystem::path folder;
};

// The peak of the run over 10,000 rows, by the driver's mode.
double g_peakOf10k[2] = {0, 0};

// Lines of the script: 0 wait-idle, 1 select, 2 Return, 3 Data Sheet,
// 4 the first 100 rows, 5 every row, 6 Ctrl+End, 7 the last row's dump.
void BM_DatasheetRows(benchmark::State& state) {
  const long rows = state.range(0);
  const bool step = state.range(1) != 0;
  SheetWorld world(rows, step);
  const std::string tree = "bar:World/#17133";
  const std::filesystem::path script = world.folder / "rows.txt";
  std::ofstream(script) << "wait-idle\nselect " << tree << " w.kpx>Queries>Q\nkey " << tree
                        << " Return\ncommand 47033\nwait-rows view 600 100\nwait-rows view 3600 " << rows
                        << "\nkey view Ctrl+End\ndump grid view " << rows << " " << rows << "\n";
  double first = 0, end = 0, scroll = 0, fetch = 0, peak = 0, fetchPeak = 0;
  bool lastRowShown = false;
  for (auto _ : state) {
    const TimedRun sheet = RunTimed(world.Environment() + kBin + "/korbench --headless --size 900x700 --script " +
                                    script.string() + " " + (world.folder / "w" / "w.kpx").string() +
                                    " 2>/dev/null");
    // Each script line ends with "ok"; the dump prints its lines first.
    std::vector<Clock::time_point> oks;
    for (const auto& [line, at] : sheet.lines) {
      if (line == "ok\n") oks.push_back(at);
      if (line == "row " + std::to_string(rows) + ": " + std::to_string(rows) + "|row " + std::to_string(rows) +
                     "|" + std::to_string(rows) + ".5\n")
        lastRowShown = true;
    }
    if (oks.size() < 7) {
      state.SkipWithError("the data sheet script did not run to its end");
      return;
    }
    // From the line before the Return that opens the frame (on its data
    // sheet, whose load starts at once): a load keeps the queue busy, so
    // the lines after the Return may only finish once it has ended.
    first = Ms(oks[4] - oks[1]);
    end = Ms(oks[5] - oks[1]);
    scroll = Ms(oks[6] - oks[5]);
    peak = sheet.peakMegabytes;
    const TimedRun query = RunTimed(world.Environment() + kBin + "/kbquery fetch --dsn KvLite --batch 100 --limit 0 \"" +
                                    kSelect + "\" 2>/dev/null");
    fetch = Ms(query.Last(" final ") - query.First(" issue "));
    fetchPeak = query.peakMegabytes;
    state.SetIterationTime((end + fetch) / 1000.0);
  }
  state.counters["first_rows_ms"] = first;
  state.counters["load_to_end_ms"] = end;
  state.counters["ctrl_end_ms"] = scroll;
  state.counters["fetch_ms"] = fetch;
  state.counters["x_fetch"] = fetch > 0 ? end / fetch : 0;
  state.counters["peak_MB"] = peak;
  state.counters["fetch_peak_MB"] = fetchPeak;
  state.counters["last_row_shown"] = lastRowShown ? 1 : 0;
  if (rows <= 10000) g_peakOf10k[step] = peak;
  if (rows > 10000 && g_peakOf10k[step] > 0) state.counters["rss_above_10k_MB"] = peak - g_peakOf10k[step];
}
// Arguments: rows, and the driver's step mode.
BENCHMARK(BM_DatasheetRows)
    ->Args({10000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Args({1000000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------- keystrokes

const bench_studio::Studio g_studio;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A world of 200 scenes with one query whose text is some 50 KB: 50 columns
// with parameters in a long WHERE clause, shown on an SQL page in a frame.
struct SqlPage {
  SqlPage() {
    GetStudioCommandMgr()->AddCommand(nullptr);
    document = new KcProjectDoc;
    document->SetTitle("World1");
    document->OnNewDocument();
    bench_studio::FillWorld(document, {200, 1, 1, 0, 0, 0}, {});
    query = document->GetQueries()->GetHead();
    CString text = "SELECT id, name, amount\nFROM sales\nWHERE 1 = 1\n";
    for (int line = 0; text.GetLength() < 50 * 1024; ++line) {
      CString more;
      more.Format("  AND (amount > :low%d OR region = 'north %d' OR name LIKE 'a%%%d') -- line %d\n", line % 20, line,
                  line, line);
      text += more;
    }
    query->SetSqlMode(true);
    query->SetSql(text);
    query->AnalyseParameters();
    bytes = text.GetLength();
    frame = new CFrameWnd;
    frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700));
    view = new KcSqlView;
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 660), frame, 1, nullptr);
    view->SetQuery(query);
    view->GetUndoMgr().SetQuery(query);
    view->OnActivateView(TRUE, view, nullptr);
    korvane::DispatchPendingMessages();
  }
  ~SqlPage() {
    frame->DestroyWindow();
    delete document;
    GetStudioCommandMgr()->AddCommand(nullptr);
  }
  void Key(char character) {
    ::SendMessage(view->GetSafeHwnd(), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(character)), 0);
  }
  KcProjectDoc* document = nullptr;
  KcQuery* query = nullptr;
  CFrameWnd* frame = nullptr;
  KcSqlView* view = nullptr;
  int bytes = 0;
};

SqlPage& ThePage() {
  static SqlPage page;
  return page;
}

double AnalyseSeconds(SqlPage& page) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const double start = ThreadSeconds();
    page.query->AnalyseParameters();
    best = std::min(best, ThreadSeconds() - start);
  }
  return best;
}

void BM_AnalyseParameters(benchmark::State& state) {
  SqlPage& page = ThePage();
  for (auto _ : state) page.query->AnalyseParameters();
  state.counters["text_KB"] = page.bytes / 1024.0;
}
BENCHMARK(BM_AnalyseParameters)->Unit(benchmark::kMicrosecond);

// One keystroke of the character given by the argument (a letter or a blank).
void BM_SqlKeystroke(benchmark::State& state) {
  SqlPage& page = ThePage();
  const char character = static_cast<char>(state.range(0));
  const double analyse = AnalyseSeconds(page);
  double spent = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    page.Key(character);
    spent += ThreadSeconds() - start;
    state.SetIterationTime(ThreadSeconds() - start);
  }
  if (state.iterations() > 0 && analyse > 0)
    state.counters["x_analyse"] = spent / static_cast<double>(state.iterations()) / analyse;
  state.counters["text_KB"] = page.bytes / 1024.0;
}
BENCHMARK(BM_SqlKeystroke)->Arg('x')->Arg(' ')->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
