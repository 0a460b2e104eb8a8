// A scene run with its data in the studio's run-time view: 100,000 rows of
// an SQLite table shown by 10 data objects (each a data set whose query
// selects a tenth of the rows, every row a bar on its graph's axes, placed
// up the Y axis by n, its width following x), through the view's 100 ms
// completion pass, beside kbquery's fetch of the same 100,000 rows through
// the studio's data-request manager (batches of 100, no row limit) in the
// same run. Each benchmark runs at 1,000, 10,000 and 100,000 rows (its
// argument); the figures below are of 100,000 unless they say otherwise.
//
// Each iteration reloads the scene (Reload, which drops the query caches,
// so every row is fetched again) and handles the view's messages until the
// scene's LoadComplete has fired. Counters:
// - "load_complete_ms": from the Reload to LoadComplete; "rows_per_s" the
//   rows over that time; "x_fetch" that time over kbquery's fetch
//   ("fetch_ms", from its request to its final batch);
// - "longest_tick_ms": the longest completion pass (timer 1) of the
//   iteration, the longest the user-interface thread stalls on a tick;
//   "first_load_tick_ms" that of the untimed first load, when the view's
//   redraws have no measured costs to go by;
//   "longest_message_ms" the longest of any message or busy test (which
//   may re-read the scene before LoadComplete), and "reload_ms" the Reload
//   command itself (the scene compiled and its queries issued);
// The studio's output lines ("N rows returned by query 'Qk'", "N items
// displayed for 'DataQk'") go to standard error.
// Aims: at most 1.5x the fetch; no stall above 50 ms.
//
// Figures (bench preset, 8 shared cores at load 39-45, where wall times
// stretch several-fold; both runs back to back):
// - before the changes below: LoadComplete 66 s (mean) after the Reload
//   beside a fetch of 461 ms, 161x, the user-interface thread using 13.1 s
//   of processor time per load, the longest tick 21.6 s, the Reload 5.5 s
//   (an earlier stop measured 9.9-10.9 s beside 200-210 ms, 47x-52x, and a
//   2.7-2.8 s tick at load 14-18);
// - now: 21.1 s (mean) beside 949 ms, 21x (19x-80x over the day's runs, the
//   fetch itself varying from 313 to 949 ms), 4.1 s of processor time per
//   load, the longest tick 9.3 s, the Reload 1.6 s.
// - then, with the re-read sliced (below), the old and the new program in
//   turn: at load 25-27 the longest tick 3.8 / 3.5 s before, 0.77 / 0.91 s
//   after, LoadComplete 7.5 / 7.8 s before, 5.2 / 7.7 s after (x_fetch
//   28x / 30x before, 12x / 14x after, the fetch itself 258-567 ms), the
//   user-interface thread's processor time per load 5.0 / 5.2 s before,
//   4.3 / 4.6 s after; at load 29-34 the longest tick 4.5-14.8 s before,
//   0.95-4.1 s after. A pass that starts the re-read took 53-96 ms at load
//   ~30 (200-270 ms before the fix-in-place walk left the rows out, the
//   whole re-read 1.7-2.4 s at load ~8); the longest ticks left are redraws
//   of the whole scene.
// Neither aim is held. What changed: a pass places rows for a 25 ms slice
// and the timer comes back at once while rows wait, so the load follows the
// fetch rather than 100 ms ticks; the scene re-reads its properties once
// the data is in rather than after every pass; the canvas is redrawn once
// per period, over the new glyphs' area when nothing else changed; a placed
// row's look-up table has 17 buckets rather than 2039 (allocating and
// walking those was a fifth of the time). Then: the re-read after the last
// row shares the pass's slice and the data sets re-run their rows in steps
// of 64 over the following passes; the scene's fix-in-place walk no longer
// enters data objects' rows; the selection update walks nothing without a
// selection. What is left (perf): the longest tick is now a redraw of the
// whole scene (100,000 overlapping bars; once the first data set's last row
// is placed, and during the re-read's passes), and a pass's redraw of the
// new bars' box, which the graphs spread across the canvas; every row's
// statements still run again after the last row (now over passes): only
// the rows of data sets whose statements read more than their own columns,
// or whose graph's scales moved, need it; placing the rows copies each data
// set's series into every batch's context.
//
// Then (old program and new in turn, load 19-30, three loads each):
// - The partial redraw: a new row's composite had no box when a pass took
//   it into the redrawn area (its data set's box is the graph's frame, so
//   the scene's box update never reaches the rows), so the area was an 8 x 8
//   square round the scene's origin whatever the rows; each composite's box
//   is now computed first. It changes nothing here: each row's rectangle
//   itself has an empty box at the origin (no bar shows in the picture), so
//   every redraw meets all the placed rows, and the longest tick stays a
//   redraw of all of them: 504-612 ms before, 556-592 ms after.
// - The series: every batch's context (and every 64-row step of the
//   re-read) copied the data set's placed rows into its series and released
//   them again (with malloc and free, over a tenth of the samples); now the
//   context keeps the lists and copies them only for a statement that asks.
//   Processor time per load 4.06-4.39 s before, 3.69-3.88 s after (about
//   10 % less; at load 40, 3.52 s before, 2.83 s after); LoadComplete
//   3.3-5.9 s either way, x_fetch 9x-20x (the fetch 263-453 ms).
// - BM_Floor_CanvasPlacesAndDrawsTheSameRows, the floor: the same 100,000
//   rows as composites of one rectangle placed on a plain canvas view and
//   drawn once take 112 ms to place and 246 ms to draw beside a 282 ms fetch
//   at load 13 (86 and 322 ms beside 424 ms at load 40): 0.96x-1.27x the
//   fetch before any statement runs, and a single redraw of the rows five
//   to six times the 50 ms stall. In instructions: 832 M
//   for the floor, 1,257 M for the whole kbquery process (start-up
//   included). So the stall aim cannot be held while one tick draws every
//   row (a redraw of the whole scene, or of any area all the rows meet), and
//   1.5x leaves the statements, data sets and passes a quarter of the
//   fetch's time.
//
// Then the fixture was mended: its rows' rectangles had no place (a box
// shape without a location is not placed, and a designer's rectangle always
// has one), so every bar had an empty box at (0,0), none was drawn and the
// figures above are of unplaced rows. Each bar now has a location formula,
// pt((x / 100000 + 0.01) / 2, n / 100000), so that it starts at the Y axis
// and climbs it with n; the bench stops with an error unless every row's
// bar has a box. Old fixture and new in turn, load 3-5:
// - LoadComplete 2.11 / 2.17 s before, 5.95 / 5.95 s after, beside fetches
//   of 279 / 229 and 199 / 220 ms (x_fetch 7.6x / 9.5x before, 30x / 27x
//   after); the longest tick 421 / 354 ms before, 573 / 623 ms after.
// - The floor: drawing the rows once 121 ms before (nothing to draw), 431 ms
//   after; placing them 36 / 37 ms; 0.39x the fetch before, 1.41x after.
// - Where the time goes now (perf, the new fixture): placing rows 56 % of
//   the samples, of which 43 points re-run the placed rows' statements:
//   the rows arrive in order of n, so the Y axis's autoscale moves its
//   limits during the load, and each move re-runs every placed row of the
//   graph's data sets and redraws the whole canvas (the axis is visible);
//   drawing 32 %. So the floor's redraw of every row is 8.6x the 50 ms
//   stall, and its place and draw alone 1.4x the fetch.
//
// Then the redraws were made progressive (old program and new in turn,
// three runs each, load 2.4-4.1): a change marks the cells
// (32 x 16 pixels) of the view it meets and a pass draws only the runs of
// marked cells that fit a 20 ms drawing slice; the drawing layer draws a
// shape only inside the clip's box (a 16-pixel strip across the view had
// cost 120-210 ms, nearly a whole redraw, its bars' outlines walked in full
// and a clip region combined per bar); a pass starts another data object's
// rows only while its slice has room for the dearest one so far.
// - longest_tick_ms 817 / 739 / 1068 before, 68 / 67 / 93 after (a probe
//   at load 8-10: the longest passes are now one data object's first batch
//   of rows, 50-73 ms, a single cell of 25-42 ms where a graph's bars
//   crowd, and runs of cells whose last cost was measured before their bars
//   came, 48-85 ms);
// - load_complete_ms 8.79 / 7.27 / 7.15 s before, 8.01 / 6.23 / 7.50 s
//   after; x_fetch 34x / 20x / 24x before, 22x / 18x / 22x after (the fetch
//   256-363 ms).
// - Then a cell that new glyphs met since its cost was measured only
//   starts a run (it no longer joins one on its old cost); in turn at load
//   11-12: longest_tick_ms 1004 / 940 / 1013 before, 86 / 77 / 71 after;
//   load_complete_ms 11.3 / 10.2 / 9.3 s before, 11.3 / 8.8 / 4.9 s after;
//   x_fetch 37x / 26x / 34x before, 40x / 37x / 14x after (the fetch
//   242-389 ms).
// The stall aim is not held: one batch of one data object (in the data
// set, not the view) and one cell of this scene (up to about 1,700
// overlapping bars: 16,667 met one 16-pixel strip across the ten graphs)
// each cost about the 50 ms alone on this machine; smaller cells would walk
// a graph's rows more often for every whole redraw.
// Then a rescale while a data set's rows wait only marked an update owed,
// run once none waited (about 103,000 re-runs of rows per load rather than
// 500,000), which left the early bars on the scales of their own pass for
// most of a load; now the placed rows also follow the scales each time
// their count has doubled since they last did. Old program and new in
// turn, twice three runs of three loads each, load 8-13:
// - mean time to LoadComplete 3.96 / 3.62 / 3.99, 3.97 / 3.66 / 4.51 s
//   before, 4.44 / 4.31 / 4.69, 5.22 / 4.23 / 4.66 s after (medians 3.97
//   and 4.44 s, 12 % more); processor time 3.85 / 3.51 / 3.87, 3.86 /
//   3.54 / 4.43 s before, 4.33 / 4.19 / 4.58, 5.11 / 4.12 / 4.58 s after;
// - the last load of each run: LoadComplete 3.61 / 3.79 / 4.86, 3.57 /
//   3.90 / 4.92 s before (x_fetch 8.0x / 11.5x / 18.6x, 8.7x / 10.7x /
//   13.8x), 4.54 / 4.49 / 4.17, 5.07 / 3.89 / 4.41 s after (11.8x / 18.7x /
//   10.2x, 14.0x / 11.2x / 12.5x), the fetch 240-451 ms; the longest tick
//   1.09 / 1.14 / 1.21, 1.14 / 0.89 / 1.27 s before, 0.71 / 0.68 / 1.11,
//   1.11 / 1.00 / 1.13 s after (redraws of the whole scene either way);
// - re-runs of placed rows per load (counted in a build that counts them):
//   101,536 / 101,408 / 103,136 before, 217,312 / 181,216 / 195,936 after,
//   below the bound of twice the rows during the load and the rows again
//   at its end.
// Then a cell's drawing cost measured while the view held fewer glyphs is
// scaled up by how many it holds now (a probe found the longest passes were
// single runs of up to 28 cells, a whole strip, drawn in 87-108 ms on costs
// timed before their bars came, after a rescale marked every cell). Old
// program and new in turn, three runs each, load 2.3-4.9 (a debug build
// running beside them): longest_tick_ms 58.7 / 99.8 / 99.8 before, 48.2 /
// 58.4 / 62.3 after; load_complete_ms 3.02 / 4.70 / 6.03 s before, 2.70 /
// 3.98 / 2.01 s after (the fetch 257-370 ms). The longest passes left: a
// pass's row slice (25 ms) followed by its one forced run of one dear cell
// (25-40 ms), and runs of two to four cells whose bars a rescale moved
// into them (40-72 ms).
// Then (probed: runs of 4-28 cells on costs of 4-9 ms drew in 40-109 ms,
// mostly in the untimed first load, where a rescale had moved bars into
// cells timed empty; the view's glyph count, which the costs scale by,
// had also gone on growing from load to load) a run is drawn with a
// deadline at the pass's drawing end and given back when cut, its cells
// drawn one by one next; a pass that placed rows or re-read no longer
// forces its first run, the next pass drawing first instead; the glyph
// count restarts with each run of the scene. Old program and new in turn
// (the first load's longest tick now counted as "first_load_tick_ms"):
// - load 1.1-1.2, four runs each: longest_tick_ms 56.6 / 47.6 / 54.5 /
//   54.6 before, 41.6 / 40.3 / 45.7 / 45.7 after; first_load_tick_ms
//   78.5 / 88.0 / 74.9 / 79.1 before, 44.7 / 44.8 / 46.0 / 45.0 after;
// - load 11-14 (the test suite building and running beside them), three
//   runs each: longest_tick_ms 49.8 / 53.5 / 57.8 before, 46.2 / 42.6 /
//   46.6 after; first_load_tick_ms 79.6 / 55.8 / 96.1 before, 45.6 / 45.6 /
//   45.0 after;
// - x_fetch unchanged: 8.4x / 8.4x / 16.6x / 12.8x before, 7.3x / 7.2x /
//   7.2x / 4.7x after at load 1 (LoadComplete 1.7-4.0 s either way, the
//   fetch 210-380 ms).
// The stall aim is held. The 1.5x aim is not, nor can it be by this
// design: BM_Floor_DataSetsRunEveryRowOnce, every row's statements run
// once and nothing else, is alone 1.6x-2.5x the fetch, and a load runs them
// twice (to place the rows, and once the graphs' axes have their final
// scales), beside the Reload itself (reload_ms, 230-380 ms, about the
// fetch's own time: a probe found 200-280 ms of it letting go of the last
// load's rows, their contexts, bars, brushes and look-up tables, each a
// cold object freed alone, and 4-5 ms making the scene and starting its
// queries).
// Then the placed rows follow a rescale or a re-read without running their
// statements: these rows' formulas read nothing but constants and their own
// columns, and only the graphs' axis locators place them, so an update
// places each row's bar and composite again on the new scales from the
// values they hold. Main and the new program in turn, each run's mean of
// three loads beside its own fetch, one pinned core, the machine at load
// 14-32 (other builds and tests on all 15 cores; the fetch itself 210-450
// ms):
// - 100,000 rows: 2.44-3.79 s before (seven runs, median 2.75 s; the mean
//   over the fetch 7.3x-17x, median 12.2x), 1.44-2.74 s after (nine runs,
//   median 2.31 s; 3.7x-11x, median 7.1x); at load 14, 2.88 s (11.6x)
//   before, 1.64-1.70 s (7.3x-8.1x) after. The longest tick 45-49 ms either
//   way (once 56.7 ms after, at load 25-32), the Reload 0.21-0.42 s either way.
// - 10,000 rows: 396-492 ms before (median 21x the fetch), 314-490 ms after
//   (median 15x); 1,000 rows: 52-178 ms before, 68-82 ms after (a fetch of
//   1,000 rows takes 0.2-3 ms, so the ratio there only shows the passes'
//   period).
// - BM_Floor_DataSetsRunEveryRowOnce, now an update that follows the scales:
//   391-711 ms before, 139-162 ms after at 100,000 rows (0.6x-0.7x the
//   fetch); 57-75 ms before, 14-24 ms after at 10,000.
// The 3x aim is not held. Where a load's time goes now (perf, 100,000 rows,
// per load): running each row's statements once to place it about 0.5 s
// (5 us a row: creating the bar and the composite, their names entered and
// looked up, three formulas, the display list and event sinks); the
// follow-ups during the load and after it about 0.24 s (about two updates'
// worth of rows, 1.2 us a row); drawing about 0.27 s; letting go of the last
// load's rows in the Reload about 0.23 s (each row's look-up table, bar and
// composite, cold memory); the fetch on its own thread about 0.23 s, on the
// same core. So even without a statement the Reload, the fetch and the
// drawing together are near 3x.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/instruction_count.h"
#include "bench/studio_world.h"
#include "bench/timed_run.h"
#include "axl/world/data_set_obj.h"
#include "client/korbench/design/runtime_view.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/korbench_app.h"
#include "gpk/canvas/display_list.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "winext/views/canvas_view.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_conn_open_options.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "platform/user/message_queue.h"
#include "resources/sharedres/navigation_bar.h"

namespace {

const std::string kBin = KORVANE_OUTPUT_DIR;
// The row counts the benchmarks run at; the figures above are of the last.
constexpr int kRowCounts[] = {1000, 10000, 100000};
constexpr int kObjects = 10;
constexpr const char* kSelectAll = "SELECT n, label, x FROM big";

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

std::string Shell(const std::string& command) {
  std::string text;
  if (FILE* out = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (size_t read; (read = fread(chunk, 1, sizeof chunk, out)) > 0;) text.append(chunk, read);
    pclose(out);
  }
  return text;
}

// A folder with the SQLite table big(n, label, x) and the data source KvLite
// over it; the process's ODBC configuration and settings home point there
// before the studio starts. One folder serves every row count: the process
// keeps what it read of the data source's configuration.
struct LiteSource {
  LiteSource() {
    folder = std::filesystem::temp_directory_path() / ("korvane-completion-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "home");
    const std::string driver = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
    std::ofstream(folder / "odbcinst.ini") << "[SQLite3]\nDriver=" << driver << "\n";
    std::ofstream(folder / "odbc.ini") << "[ODBC Data Sources]\nKvLite=SQLite3\n\n[KvLite]\nDriver=" << driver
                                       << "\nDatabase=" << (folder / "lite.db").string() << "\n";
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
    setenv("KORVANE_HOME", (folder / "home").c_str(), 1);
  }
  ~LiteSource() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // The table holds that many rows from now on.
  void Fill(int count) {
    if (count == rows) return;
    std::ofstream(folder / "make.sql", std::ios::trunc)
        << "DROP TABLE IF EXISTS big;\nCREATE TABLE big(n integer primary key, label text, x real);\n"
           "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < "
        << count << ")\nINSERT INTO big SELECT i, 'row ' || i, i + 0.5 FROM k;\n";
    Shell("sqlite3 " + (folder / "lite.db").string() + " < " + (folder / "make.sql").string() + " 2>&1");
    rows = count;
  }
  int rows = 0;
  std::filesystem::path folder;
};

// The process's source, its table filled with that many rows.
const LiteSource& UseSource(int rows) {
  static LiteSource source;
  source.Fill(rows);
  return source;
}

// The studio with the connection Lite (row limit off) to KvLite, a scene of
// kObjects data sets over queries Q0.. (each a tenth of the table's rowCount
// rows), and a run-time view of 900 x 700 running it.
class CompletionWorld {
 public:
  explicit CompletionWorld(int rowCount) : m_app("korbench_bench") {
    if (!m_app.CreateMainFrame() || !OpenConnection()) return;
    m_document.SetTitle("Completion");
    m_document.OnNewDocument();
    auto* info = new KcDbConnInfoODBC("Lite", "KvLite", "", "", "");
    info->SetLimitRows(false);
    m_document.AddConnInfo(info);
    m_scene = m_document.GetDrawings().GetHead();
    KcDrawingLevel* level = m_scene->GetLevelAt(0);
    for (int object = 0; object < kObjects; ++object) {
      CString name;
      name.Format("Q%d", object);
      CString select;
      select.Format("SELECT n, label, x FROM big WHERE n %% %d = %d", kObjects, object);
      auto* query = new KcQuery(name);
      query->SetConnectionName("Lite");
      query->SetSql(select);
      query->SetSqlMode(true);
      query->GetDiagram()->SetValid(false);
      m_document.AddQuery(query);

      // A graph of the level holding the data set, as the graph factories
      // build one; a data set asks for rows only inside a graph.
      auto* graph = new KcRectangleGraphNode;
      graph->SetName("Graph" + name);
      graph->SetLocation(KcDimension(object * 0.5 - 2.5), KcDimension(0.0));
      graph->SetWidth(KcDimension(0.4));
      graph->SetHeight(KcDimension(2.0));
      KcDrawingNode* axes[2] = {nullptr, nullptr};
      for (int kind = 0; kind < 2; ++kind) {
        KcAxisNodeFactory* factory = GetDrawingModel()->FindAxisFactory(kind, 0);
        axes[kind] = factory != nullptr ? factory->BuildAxis(&m_document, graph) : nullptr;
        if (axes[kind] != nullptr) axes[kind]->Release();
      }
      auto* link = new KcQueryLinkNode;
      link->SetQuery(query);
      query->Release();
      auto* data = new KcDataSetNode(0, link);
      link->Release();
      data->SetName("Data" + name);
      KcDrawing* rowScene = data->GetTemplate();
      if (rowScene->GetLevelCount() == 0) {
        auto* first = new KcDrawingLevel(rowScene);
        rowScene->AppendLevel(first, false);
        first->Release();
      }
      graph->AddDataSet(data, nullptr);
      KcDrawingLevel* rows = rowScene->GetLevelAt(0);
      // The row's bar as a designer draws one on the graph's axes (0 to 1
      // each way): placed (a rectangle without a place is not drawn), its
      // width following x from the Y axis and its height up the Y axis by n.
      auto* box = new KcRectangleNode;
      box->SetName("Box" + name);
      box->SetLocation(KcDimension(0.5), KcDimension(0.5));
      box->SetNumberProperty(3, 0.05);
      {
        KcFactoryParser parser(&m_document, link);
        KcStringDLP columns;
        for (const char* column : {"n", "label", "x"}) columns.Append(new CString(column));
        parser.AddColumns(columns);
        CString width;
        width.Format("x / %d + 0.01", rowCount);
        CString location;
        location.Format("pt((x / %d + 0.01) / 2, n / %d)", rowCount, rowCount);
        m_formulas += parser.SetPropertyFormulaById(box, 2, width) ? 1 : 0;
        m_formulas += parser.SetPropertyFormulaById(box, 1, location) ? 1 : 0;
        while (!columns.IsEmpty()) delete columns.RemoveHead();
      }
      rows->AddNode(box, axes[0], axes[1]);
      box->Release();
      data->Release();
      level->InsertNode(graph, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true);
      graph->Release();
      m_graphs += axes[0] != nullptr && axes[1] != nullptr ? 1 : 0;
    }
    m_host.CreateEx(0, AfxRegisterWndClass(0), "Run", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0);
    m_view = new KcRuntimeView;
    if (!m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 700), &m_host, 1, nullptr)) {
      m_view = nullptr;
      return;
    }
    korvane::DispatchPendingMessages();
    m_view->SetDrawing(m_scene);
    m_ready = m_view->OpenScene(nullptr, nullptr, nullptr);
    m_ready = m_ready && m_graphs == kObjects && m_view->IsDataPending();
  }
  ~CompletionWorld() {
    if (m_host.GetSafeHwnd() != nullptr) m_host.DestroyWindow();
  }
  CompletionWorld(const CompletionWorld&) = delete;
  CompletionWorld& operator=(const CompletionWorld&) = delete;

  bool IsReady() const { return m_ready; }
  int FormulasSet() const { return m_formulas; }
  KcRuntimeView* View() const { return m_view; }

 private:
  bool OpenConnection() {
    KcDbConnInfoODBC info("Lite", "KvLite", "", "", "");
    KcDbConnOpenOptionsODBC open(&info);
    open.selectDataSource = false;
    open.promptForLogin = false;
    open.useOwnLoginDialog = false;
    open.callerFlag2 = true;
    open.callerFlag3 = false;
    open.canCancelConnect = false;
    CString error;
    open.errorText = &error;
    return m_app.OpenDbms(&open) != nullptr;
  }

  KcKorbenchApp m_app;
  KcProjectDoc m_document;
  KcDrawing* m_scene = nullptr;
  CWnd m_host;
  KcRuntimeView* m_view = nullptr;
  bool m_ready = false;
  int m_formulas = 0;
  int m_graphs = 0;
};

// The boxes of the rows' rectangles on a loaded canvas, each once (a row
// is a composite holding its rectangle, and the walk meets it twice).
class RowBoxCollector : public KcGlyphVisitor {
 public:
  RowBoxCollector() : KcGlyphVisitor(true) {}
  bool VisitGraphicObj(KcGraphicObj* object) override {
    auto* row = dynamic_cast<KcCompositeObj*>(object);
    if (row == nullptr || typeid(*row) != typeid(KcCompositeObj) || row->GetObjects() == nullptr) return true;
    for (POSITION position = row->GetObjects()->GetHeadPosition(); position != nullptr;)
      if (auto* box = dynamic_cast<KcRectangleObj*>(row->GetObjects()->GetNext(position)))
        if (seen.insert(box).second) boxes.push_back(box->get_bbox());
    return true;
  }
  std::vector<KcWBox> boxes;

 private:
  std::unordered_set<const KcRectangleObj*> seen;
};

// What one load took on the user-interface thread.
struct LoadTimes {
  double toLoadComplete = 0;
  double reload = 0;
  double longestTick = 0;
  double longestMessage = 0;
  bool complete = false;
};

// Reloads the scene and handles the thread's messages until LoadComplete
// fired (at most a minute), timing each message.
LoadTimes Reload(KcRuntimeView* view) {
  LoadTimes times;
  const Clock::time_point start = Clock::now();
  view->SendMessage(WM_COMMAND, ID_NAV_RELOAD);
  times.reload = Ms(Clock::now() - start);
  const HWND window = view->GetSafeHwnd();
  while (Clock::now() - start < std::chrono::minutes(1)) {
    MSG message;
    bool handled = false;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      handled = true;
      const Clock::time_point before = Clock::now();
      ::TranslateMessage(&message);
      ::DispatchMessageA(&message);
      const double spent = Ms(Clock::now() - before);
      times.longestMessage = std::max(times.longestMessage, spent);
      if (message.message == WM_TIMER && message.hwnd == window &&
          message.wParam == KcRuntimeView::kCompletionTimer)
        times.longestTick = std::max(times.longestTick, spent);
    }
    // The busy test fires LoadComplete once the data is in (the command
    // states ask it on the same thread, so it counts as a message).
    const Clock::time_point asked = Clock::now();
    const bool idle = !view->IsBusy();
    times.longestMessage = std::max(times.longestMessage, Ms(Clock::now() - asked));
    if (idle && view->HasLoadCompleteFired()) {
      times.toLoadComplete = Ms(Clock::now() - start);
      times.complete = true;
      return times;
    }
    if (!handled) ::Sleep(1);
  }
  return times;
}

void RowCounts(benchmark::internal::Benchmark* benchmark) {
  for (const int rows : kRowCounts) benchmark->Arg(rows);
}

// kbquery's fetch of the same rows, from its request to its final batch.
double FetchMs(const LiteSource& source) {
  const korvane::bench::TimedRun fetch = korvane::bench::RunTimed(
      "env ODBCSYSINI=" + source.folder.string() + " ODBCINI=" + (source.folder / "odbc.ini").string() +
      " KORVANE_HOME=" + (source.folder / "home").string() + " " + kBin +
      "/kbquery fetch --dsn KvLite --batch 100 --limit 0 \"" + kSelectAll + "\" 2>/dev/null");
  return Ms(fetch.Last(" final ") - fetch.First(" issue "));
}

void BM_CompletionOfTenDataObjects(benchmark::State& state) {
  const int rowCount = static_cast<int>(state.range(0));
  const LiteSource& source = UseSource(rowCount);
  const bench_studio::Studio studio;
  CompletionWorld world(rowCount);
  if (!world.IsReady()) {
    state.SkipWithError("the scene did not run");
    return;
  }
  // The first load (the world compiled, the driver's files read) is not
  // timed; its longest tick is kept (the cells' costs are not known yet).
  const LoadTimes first = Reload(world.View());
  if (!first.complete) {
    state.SkipWithError("the first load did not complete");
    return;
  }
  // Every row's bar is placed (a bar without a box would leave the
  // redraws nothing to draw).
  RowBoxCollector placed;
  world.View()->GetCanvas()->GetDisplayList()->get_objects().Traverse(&placed);
  const auto unplaced = std::count_if(placed.boxes.begin(), placed.boxes.end(),
                                      [](const KcWBox& box) { return box.width() <= 0 || box.height() <= 0; });
  if (static_cast<int>(placed.boxes.size()) != rowCount || unplaced != 0) {
    state.SkipWithError((std::to_string(placed.boxes.size()) + " rows shown, " + std::to_string(unplaced) +
                         " of them without a box").c_str());
    return;
  }
  LoadTimes last;
  double longestTick = 0;
  double longestMessage = 0;
  for (auto _ : state) {
    last = Reload(world.View());
    if (!last.complete) {
      state.SkipWithError("the data did not come within a minute");
      return;
    }
    longestTick = std::max(longestTick, last.longestTick);
    longestMessage = std::max(longestMessage, last.longestMessage);
    state.SetIterationTime(last.toLoadComplete / 1000.0);
  }
  const double fetchMs = FetchMs(source);
  state.counters["fetch_ms"] = fetchMs;
  state.counters["x_fetch"] = fetchMs > 0 ? last.toLoadComplete / fetchMs : 0;
  state.counters["load_complete_ms"] = last.toLoadComplete;
  state.counters["rows_per_s"] = last.toLoadComplete > 0 ? rowCount / (last.toLoadComplete / 1000.0) : 0;
  state.counters["reload_ms"] = last.reload;
  state.counters["longest_tick_ms"] = longestTick;
  state.counters["first_load_tick_ms"] = first.longestTick;
  state.counters["longest_message_ms"] = longestMessage;
  state.counters["width_formulas"] = world.FormulasSet();
}
BENCHMARK(BM_CompletionOfTenDataObjects)->Apply(RowCounts)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

class FloorView : public KcCanvasView {
  DECLARE_DYNCREATE(FloorView)
};
IMPLEMENT_DYNCREATE(FloorView, KcCanvasView)

// The floor under the completion: what the run-time canvas, as the viewer
// uses it, spends on the same rows without the scene's statements, the data
// sets or the passes: a composite holding a rectangle of the row's box per
// row, added to the canvas of a 900 x 700 view and given room
// (AccommodateObj), then the view redrawn once, beside kbquery's fetch of
// the same rows. Counters: "place_ms", "draw_ms" (one redraw of every row,
// the least a tick that redraws the whole scene stalls), "floor_ms" their
// sum, "x_fetch" the floor over the fetch.
void BM_Floor_CanvasPlacesAndDrawsTheSameRows(benchmark::State& state) {
  const int rowCount = static_cast<int>(state.range(0));
  const LiteSource& source = UseSource(rowCount);
  const bench_studio::Studio studio;
  std::vector<KcWBox> boxes;
  {
    CompletionWorld world(rowCount);
    if (!world.IsReady() || !Reload(world.View()).complete) {
      state.SkipWithError("the scene did not run");
      return;
    }
    RowBoxCollector collector;
    world.View()->GetCanvas()->GetDisplayList()->get_objects().Traverse(&collector);
    boxes = std::move(collector.boxes);
  }
  if (static_cast<int>(boxes.size()) != rowCount) {
    state.SkipWithError(("the loaded scene showed " + std::to_string(boxes.size()) + " rows").c_str());
    return;
  }
  CWnd host;
  host.CreateEx(0, AfxRegisterWndClass(0), "Floor", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0);
  auto* view = static_cast<FloorView*>(RUNTIME_CLASS(FloorView)->CreateObject());
  view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 700), &host, 1, nullptr);
  korvane::DispatchPendingMessages();
  KcStdCanvas* canvas = view->GetCanvas();
  double place = 0;
  double draw = 0;
  InstructionCount instructions("CanvasFloor");
  for (auto _ : state) {
    std::optional<InstructionCount::Region> region(instructions);
    const Clock::time_point start = Clock::now();
    for (const KcWBox& box : boxes) {
      auto* rectangle = new KcRectangleObj(canvas);
      rectangle->SetInnerBoxWorld(box);
      auto* children = new KcGraphicObjDLP;
      children->AddTail(rectangle);
      rectangle->Release();
      auto* row = new KcCompositeObj(canvas, children);
      row->UpdateCompositeBox();
      canvas->AddObj(row);
      canvas->AccommodateObj(row);
      row->Release();
    }
    const Clock::time_point placed = Clock::now();
    view->RefreshCanvas();
    const Clock::time_point drawn = Clock::now();
    region.reset();
    place = Ms(placed - start);
    draw = Ms(drawn - placed);
    state.SetIterationTime((place + draw) / 1000.0);
    state.PauseTiming();
    canvas->RemoveAll();
    state.ResumeTiming();
  }
  host.DestroyWindow();
  const double fetchMs = FetchMs(source);
  state.counters["fetch_ms"] = fetchMs;
  state.counters["place_ms"] = place;
  state.counters["draw_ms"] = draw;
  state.counters["floor_ms"] = place + draw;
  state.counters["x_fetch"] = fetchMs > 0 ? (place + draw) / fetchMs : 0;
}
BENCHMARK(BM_Floor_CanvasPlacesAndDrawsTheSameRows)->Apply(RowCounts)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The data sets of a loaded canvas.
class DataSetCollector : public KcGlyphVisitor {
 public:
  DataSetCollector() : KcGlyphVisitor(true) {}
  bool VisitGraphicObj(KcGraphicObj* object) override {
    if (auto* dataSet = dynamic_cast<KcDataSetObj*>(object))
      if (std::find(dataSets.begin(), dataSets.end(), dataSet) == dataSets.end()) dataSets.push_back(dataSet);
    return true;
  }
  std::vector<KcDataSetObj*> dataSets;
};

// A tighter floor: what the data sets spend to update every placed row once,
// without a scale move, a pass or a redraw: the loaded scene's data sets
// each update their placed rows (outside a completion pass an update runs
// whole, and nothing is drawn until the next pass), beside kbquery's fetch
// of the same rows. These rows' statements read only their row, so the
// update places their objects again rather than running the statements.
// Counters: "run_ms" (all ten data sets), "x_fetch" that over the fetch.
void BM_Floor_DataSetsRunEveryRowOnce(benchmark::State& state) {
  const int rowCount = static_cast<int>(state.range(0));
  const LiteSource& source = UseSource(rowCount);
  const bench_studio::Studio studio;
  CompletionWorld world(rowCount);
  if (!world.IsReady() || !Reload(world.View()).complete) {
    state.SkipWithError("the scene did not run");
    return;
  }
  DataSetCollector collector;
  world.View()->GetCanvas()->GetDisplayList()->get_objects().Traverse(&collector);
  size_t rows = 0;
  for (KcDataSetObj* dataSet : collector.dataSets) rows += dataSet->GetCompletedRows().GetCount();
  if (collector.dataSets.size() != static_cast<size_t>(kObjects) || rows != static_cast<size_t>(rowCount)) {
    state.SkipWithError((std::to_string(collector.dataSets.size()) + " data sets of " + std::to_string(rows) +
                         " rows").c_str());
    return;
  }
  // The boxes the load left, to be compared with those the updates give:
  // the same unless a row stood on a scale older than the final one.
  RowBoxCollector loaded;
  world.View()->GetCanvas()->GetDisplayList()->get_objects().Traverse(&loaded);
  double run = 0;
  InstructionCount instructions("DataSetsFloor");
  for (auto _ : state) {
    std::optional<InstructionCount::Region> region(instructions);
    const Clock::time_point start = Clock::now();
    for (KcDataSetObj* dataSet : collector.dataSets) dataSet->UpdateObjectProperties();
    run = Ms(Clock::now() - start);
    region.reset();
    state.SetIterationTime(run / 1000.0);
  }
  RowBoxCollector updated;
  world.View()->GetCanvas()->GetDisplayList()->get_objects().Traverse(&updated);
  const auto same = [](const KcWBox& a, const KcWBox& b) {
    return a.left() == b.left() && a.right() == b.right() && a.lower() == b.lower() && a.upper() == b.upper();
  };
  if (!std::equal(loaded.boxes.begin(), loaded.boxes.end(), updated.boxes.begin(), updated.boxes.end(), same)) {
    state.SkipWithError("the load left rows that an update moves: not on the final scales");
    return;
  }
  const double fetchMs = FetchMs(source);
  state.counters["fetch_ms"] = fetchMs;
  state.counters["run_ms"] = run;
  state.counters["x_fetch"] = fetchMs > 0 ? run / fetchMs : 0;
}
BENCHMARK(BM_Floor_DataSetsRunEveryRowOnce)->Apply(RowCounts)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
