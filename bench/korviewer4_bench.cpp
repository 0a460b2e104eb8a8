// The viewer control's view, hosted in process as a container hosts it (the
// control registered in a KORVANE_HOME of the run's own) on a world of one
// scene of 10,000 boxes, at 1920 x 1080:
// - four threads each handing the view 100,000 glyphs as a data object
//   does (OnDataItemAdded), then the idle pass that fits them in, beside
//   four threads pushing as many pointers into one locked vector;
// - 1,000 moves of the grab tool (mouse events through the window system,
//   each moving the view by 8 pixels), beside ScrollWindowEx of the view by
//   the same offsets;
// - 100,000 query rows handed to a data set from a worker thread (one final
//   delivery) and placed as bars through the view's idle passes (at most
//   256 rows a pass, each pass redrawing the scene), beside the data set's
//   ProcessPendingRows called over the same rows in a loop;
// - on a second world, whose 10,000 boxes spread over 35 by 95 inches, the
//   scene printed (PrintScene 3, laid out at zoom 1) into a PDF file of 50
//   pages, beside the scene's canvas drawn into a bitmap of the window's
//   size 50 times, the view moved by a page each time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/tests/data_methods.h"
#include "axl/world/axl_context.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/display_mgr.h"
#include "axl/world/query_obj.h"
#include "axl/world/scene.h"
#include "axl/world/world_res.h"
#include "datapak/compound_file.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/box_shape_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/win_app.h"
#include "platform/afx/window_dcs.h"
#include "platform/afx/wnd.h"
#include "platform/gdi/printer_output.h"
#include "platform/user/modal_responder.h"
#include "platform/ole/com.h"
#include "platform/user/synthetic_input.h"
#include "viewer/korviewer4/korviewer_ids.h"
#include "winext/views/canvas_view.h"

namespace {

// Times work done through a hosted control beside plain baselines of similar size. WriteWorld
// builds a world file; Hosted registers the control, gives it that file and finds the view's
// window; Shared and PrintedWorld each keep one Hosted until the program ends, so benchmarks on
// one world inherit what earlier ones left in the view. The idle pass is started by a message sent
// straight to the view, not awaited from a timer. When setup fails, site or view stays null, and
// the benchmarks that need them report an error.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kBoxes = 10000;
constexpr int kThreads = 4;
constexpr int kGlyphsPerThread = 100000;
// Kept even: the grab and scroll loops go 8 pixels out and 8 back by turns, so an odd count would
// end each iteration 8 pixels off its start.
constexpr int kMoves = 1000;
constexpr int kRows = 100000;

KcPropertyPath* Path(LONG id) { return new KcPropertyPath(id); }

// Reads every byte as it stands, without newline translation or skipped blanks. A file that cannot
// be opened gives an empty string, not an error.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A world of one scene of boxes in 100 columns `dx` inches apart and rows
// `dy` inches apart (0.2 and 0.11: 20 by 11 inches).
std::string WriteWorld(const std::string& folder, double dx, double dy) {
  auto* statements = new KcAxlStmtDLP;
  auto* parts = new KcStringDLP;
  for (int i = 0; i < kBoxes; ++i) {
    const CString id = CString("B") + std::to_string(i).c_str();
    statements->AddTail(new KcStmtCreateGraphic(id, RectangleObj));
    statements->AddTail(new KcStmtBeginProperties(id));
    // The remainder gives the column and the quotient the row: box 1234 is in column 34 of row 12,
    // at (6.8, 1.32) with the steps 0.2 and 0.11. The boxes measure 0.15 by 0.08, so at those
    // steps neighbours stay 0.05 and 0.03 apart.
    statements->AddTail(new KcStmtSetPointProperty(
        id, Path(KcBoxShapeObj::LocationDispId), kAnyFieldType,
        new KcPftnConstant(KcWPoint((i % 100) * dx, (i / 100) * dy))));
    statements->AddTail(new KcStmtSetNumericProperty(id, Path(KcBoxShapeObj::WidthDispId), kAnyFieldType,
                                                     new KcNftnConstant(0.15)));
    statements->AddTail(new KcStmtSetNumericProperty(id, Path(KcBoxShapeObj::HeightDispId), kAnyFieldType,
                                                     new KcNftnConstant(0.08)));
    statements->AddTail(new KcStmtEndProperties(id));
    // The composite names its parts by these identifiers, so they must match the ones the
    // statements above create, and its own statement comes after all of theirs.
    parts->AddTail(new CString(id));
  }
  statements->AddTail(new KcStmtCreateComposite("All", parts, CompositeObj));
  auto* create = new KcSimpleCGM("create", statements, "All");
  auto* viewpoints = new KcViewpointDLP;
  auto* home = new KcViewpoint("Default", true);
  // Half of the 100 steps each way, about the middle of the boxes: (10, 5.5) for the default world
  // and (17.5, 47.5) for the printed one.
  home->SetLocation(50 * dx, 50 * dy);
  viewpoints->AddTail(home);
  home->Release();
  auto* scene = new KcScene("Boxes", true, nullptr, create, nullptr, nullptr, viewpoints);
  create->Release();

  KcGlobalRes globals;
  globals.SetWorldName("bench");
  globals.SetInitialSceneName("Boxes");
  // The directory entry is built from the scene's viewpoint list, so it has to come before the
  // local reference to the scene is given up below.
  auto* info = new KcSceneInfo("Boxes", false, scene->GetViewpointList());
  globals.GetDirectory()->AddTail(info);
  info->Release();
  globals.AddIdentifier("Boxes", KcGlobalRes::scene);
  KcSceneRes resource(scene);
  scene->Release();
  resource.WriteFile((folder + "/scene.part").c_str(), KcWorldRes::binary, false);
  globals.WriteFile((folder + "/globals.part").c_str(), KcWorldRes::binary, false);

  const std::string path = folder + "/bench.kor";
  KcCompoundFile file(path.c_str());
  file.OpenForWrite();
  file.WriteHeader("RIRIRAVI", 0x0200);
  // Both parts were first written as files of their own; each is read back whole and stored in the
  // compound file as a stream under its entry name.
  for (const auto& [entry, part] : {std::pair<const char*, const char*>{"Boxes.scn", "/scene.part"},
                                    std::pair<const char*, const char*>{"JOV_KOR1.gbl", "/globals.part"}}) {
    const std::string bytes = FileBytes(folder + part);
    // The length is passed because the bytes are binary: built from the pointer alone, the string
    // would end at the first zero byte.
    file.WriteStream(entry, CString(bytes.data(), static_cast<int>(bytes.size())));
  }
  file.Close();
  return path;
}

// Handles what is waiting in this thread's queue and returns as soon as it is empty. PeekMessage
// does not block, so a call with nothing queued costs one look.
void Pump() {
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

// The hosted control showing a world of boxes (see WriteWorld).
struct Hosted {
  std::string folder;
  std::string module;
  // Declared before container, whose initialiser takes its address.
  CWnd host;
  COleControlContainer container{&host};
  COleControlSite* site = nullptr;
  HWND view = nullptr;

  explicit Hosted(const char* name = "boxes", double dx = 0.2, double dy = 0.11) {
    // The process id separates runs going on at once, and the name separates the two hosted worlds
    // of one run.
    folder = (std::filesystem::temp_directory_path() /
              ("korviewer4_bench." + std::to_string(getpid()) + "." + name)).string();
    std::filesystem::create_directories(folder);
    // Set before korreg is started, since the child process inherits the environment, and before
    // the control is created, so that both work with the same home folder.
    setenv("KORVANE_HOME", folder.c_str(), 1);
    module = std::string(KORVANE_BINARY_DIR) + "/bin/libkorviewer4.so";
    std::system((std::string(KORVANE_BINARY_DIR) + "/bin/korreg register '" + module + "'").c_str());
    CoInitialize(nullptr);
    AfxOleInit();
    host.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight + 60, nullptr, nullptr);
    const RECT rect = {0, 0, kWidth, kHeight + 60};
    container.CreateControl(nullptr, CLSID_KorViewer, "viewer", WS_VISIBLE, rect, 1, nullptr, FALSE, nullptr, &site);
    if (site == nullptr) return;
    // Comes before the world name, so that the setting already holds while the world is loaded.
    site->SetProperty(dispidReportErrors, VT_BOOL, FALSE);
    // Setting the name opens the world. The temporary path string lives to the end of this
    // statement, long enough for the call.
    site->SetProperty(dispidWorldName, VT_BSTR, WriteWorld(folder, dx, dy).c_str());
    // The view is reached from the control's window by its first child and then two nested
    // children with the same id. If a step finds nothing, the next gets a null window and view
    // ends up null.
    const HWND frame = ::GetWindow(site->GetControlWindow(), GW_CHILD);
    view = ::GetDlgItem(::GetDlgItem(frame, 0xE900), 0xE900);
    Pump();
  }
  // Goes back through the setup: the control before the window that holds it, then the
  // registration, and the folder last, because it is the home the registration was made in.
  ~Hosted() {
    container.DestroyAll();
    host.DestroyWindow();
    std::system((std::string(KORVANE_BINARY_DIR) + "/bin/korreg unregister '" + module + "'").c_str());
    std::filesystem::remove_all(folder);
  }
  // Looks only in the permanent handle map, which is kept per thread, so call this on the thread
  // that created the window. A null view, or a window object of another class, gives null. Display
  // casts the same object to its other interface.
  KcCanvasView* View() const { return dynamic_cast<KcCanvasView*>(CWnd::FromHandlePermanent(view)); }
  KcDisplayMgr* Display() const { return dynamic_cast<KcDisplayMgr*>(CWnd::FromHandlePermanent(view)); }
};

// Built on the first call, which the benchmarks make ahead of their timed loops, so hosting the
// control and loading the world are not measured.
Hosted& Shared() {
  static Hosted hosted;
  return hosted;
}

void BM_GlyphsFromFourThreadsAndTheDrain(benchmark::State& state) {
  Hosted& hosted = Shared();
  KcDisplayMgr* display = hosted.Display();
  if (display == nullptr) {
    state.SkipWithError("no view");
    return;
  }
  // One glyph serves all 400,000 calls of an iteration. The reference from new is held until the
  // loops are over, so the object outlives every thread that passes it.
  auto* glyph = new KcRectangleObj(hosted.View()->GetCanvas());
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < kGlyphsPerThread; ++i) display->OnDataItemAdded(nullptr, glyph);
      });
    // All threads are joined before the pass is sent, so it starts with the full 400,000 handed
    // over. SendMessage returns only when the pass is done, which puts its cost inside the
    // iteration.
    for (std::thread& thread : threads) thread.join();
    // The control's 100 ms tick runs the idle pass.
    ::SendMessage(hosted.view, 0x0363, 0, 0);
  }
  glyph->Release();
  state.SetItemsProcessed(state.iterations() * kThreads * kGlyphsPerThread);
}
// Wall time is used because the worker threads' processor time is not part of the main thread's.
BENCHMARK(BM_GlyphsFromFourThreadsAndTheDrain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Baseline_FourThreadsIntoOneLockedVector(benchmark::State& state) {
  int item = 0;
  for (auto _ : state) {
    std::mutex lock;
    // Starts empty in each iteration with nothing reserved, so the cost of growing to 400,000
    // pointers, paid under the lock, is part of the figure.
    std::vector<int*> items;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < kGlyphsPerThread; ++i) {
          std::lock_guard<std::mutex> guard(lock);
          items.push_back(&item);
        }
      });
    for (std::thread& thread : threads) thread.join();
    benchmark::DoNotOptimize(items.data());
  }
  state.SetItemsProcessed(state.iterations() * kThreads * kGlyphsPerThread);
}
BENCHMARK(BM_Baseline_FourThreadsIntoOneLockedVector)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrabMoves(benchmark::State& state) {
  Hosted& hosted = Shared();
  if (hosted.view == nullptr) {
    state.SkipWithError("no view");
    return;
  }
  hosted.site->SetProperty(dispidNavigationMode, VT_I2, 5);
  namespace synthetic = korvane::synthetic;
  const POINT start = synthetic::ScreenPoint(hosted.view, kWidth / 2, kHeight / 2);
  for (auto _ : state) {
    // Puts the pointer on the start with the button up, so the drag begins there and the first
    // move is a full 8 pixels.
    synthetic::MoveMouse(start);
    synthetic::PressButton(synthetic::MouseButton::Left);
    Pump();
    for (int i = 1; i <= kMoves; ++i) {
      // Odd moves go to start.x + 8 and even ones back to start.x; move 1000 is even, so the
      // button is released where it was pressed. Pumping after each move has it handled alone,
      // before the next is made.
      synthetic::MoveMouse(POINT{start.x + (i % 2 == 0 ? 0 : 8), start.y});
      Pump();
    }
    synthetic::ReleaseButton(synthetic::MouseButton::Left);
    Pump();
  }
  state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_GrabMoves)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Baseline_ScrollWindowEx(benchmark::State& state) {
  Hosted& hosted = Shared();
  if (hosted.view == nullptr) {
    state.SkipWithError("no view");
    return;
  }
  for (auto _ : state) {
    // Move 1 scrolls by 8, move 2 by -8, and so on, 500 each way. The uncovered strip is
    // invalidated and painted at once by UpdateWindow, so paints do not merge across moves.
    for (int i = 1; i <= kMoves; ++i) {
      ::ScrollWindowEx(hosted.view, i % 2 == 0 ? -8 : 8, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
      ::UpdateWindow(hosted.view);
    }
  }
  state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_Baseline_ScrollWindowEx)->Unit(benchmark::kMillisecond)->UseRealTime();

// Rows of (slot, v, color, name), as the data benchmarks read them.
KcRowDLP& Rows() {
  // Filled on the first call and shared from then on. The row benchmarks call this ahead of their
  // loops, so that building 100,000 rows is not timed.
  static KcRowDLP rows;
  if (!rows.IsEmpty()) return rows;
  auto* layout = new KcRowInfo;
  layout->SetColumnCount(4);
  const char* names[] = {"slot", "v", "color", "name"};
  for (int i = 0; i < 4; ++i) layout->GetColumnInfo(i)->SetColumnName(names[i]);
  for (int n = 0; n < kRows; ++n) {
    auto* row = new KcRow;
    row->SetRowInfo(layout);
    // Slots run from 1 to 50 and start again: row 49 is in slot 50, row 50 in slot 1. Values run
    // from 0 to 96, and colors are the decimal text of the RGB number, 13137920 for row 0.
    row->GetColumnValue(0)->SetStringValue(std::to_string(n % 50 + 1).c_str());
    row->GetColumnValue(1)->SetStringValue(std::to_string(n % 97).c_str());
    row->GetColumnValue(2)->SetStringValue(std::to_string(RGB(n % 256, 120, 200)).c_str());
    row->GetColumnValue(3)->SetStringValue(("Item " + std::to_string(n)).c_str());
    rows.AddTail(row);
    row->Release();
  }
  layout->Release();
  return rows;
}

// A data set of bars on the view's canvas, under an axis graph, told of
// the view as its display manager.
struct BarSet {
  KcGraphObj* graph = nullptr;
  KcDataSetObj* dataSet = nullptr;
  explicit BarSet(Hosted& hosted) {
    KcGraphicCanvas* canvas = hosted.View()->GetCanvas();
    graph = axl_test::AxisGraph(canvas, 51, 100, 6, 4);
    auto* query = new KcQueryObj("Rows", "conn", nullptr, "select 1", nullptr, nullptr, nullptr, "", "");
    KcCGMethod* method = axl_test::BarMethod(true);
    dataSet = new KcDataSetObj("Bars", canvas, query, nullptr, method, nullptr);
    method->Release();
    query->Release();
    // The context belongs to the caller. The pointer holds it to the end of the constructor, so it
    // is still there when the graph is completed.
    std::unique_ptr<KcAxlContext> ctx(hosted.Display()->CreateAxlContext(canvas));
    if (ctx != nullptr) dataSet->InitContext(ctx.get());
    KcDataObjDLP list;
    list.AddTail(dataSet);
    graph->SetDataSets(&list);
    list.RemoveAll();
    graph->CompleteGraph();
  }
  // Detaches the data set while the graph still exists, then drops the references this struct got
  // when it made the two.
  ~BarSet() {
    dataSet->DetachFromGraph();
    dataSet->Release();
    graph->Release();
  }
  int Placed() const { return static_cast<int>(dataSet->GetCompletedRows().GetCount()); }
  // One final delivery from a worker thread: the rows wait for the user-
  // interface thread.
  void Deliver() {
    // Joined before returning, so the delivery is over when the user-interface thread goes on to
    // place the rows.
    std::thread worker([&] { dataSet->OnDataReceived(&Rows(), true, true); });
    worker.join();
  }
};

void BM_RowsThroughTheIdlePass(benchmark::State& state) {
  Hosted& hosted = Shared();
  if (hosted.Display() == nullptr) {
    state.SkipWithError("no view");
    return;
  }
  Rows();
  int passes = 0;
  for (auto _ : state) {
    BarSet bars(hosted);
    bars.Deliver();
    passes = 0;
    // At 256 rows a pass, 100,000 rows take at least 391 passes. The bound on passes only ends the
    // loop when rows stop arriving; the check after it then reports the failure.
    while (bars.Placed() < kRows && passes < kRows) {
      ::SendMessage(hosted.view, 0x0363, 0, 0);
      Pump();
      ++passes;
    }
    if (bars.Placed() != kRows) state.SkipWithError("rows were not placed");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["passes"] = passes;
}
BENCHMARK(BM_RowsThroughTheIdlePass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Baseline_ProcessPendingRowsInALoop(benchmark::State& state) {
  Hosted& hosted = Shared();
  if (hosted.Display() == nullptr) {
    state.SkipWithError("no view");
    return;
  }
  Rows();
  for (auto _ : state) {
    // Lives to the end of the loop body, past the closing message, so the data set still exists
    // when the view works off its queue entry.
    BarSet bars(hosted);
    bars.Deliver();
    // Calls the data set directly, with no message and no pumping between calls. The bound on
    // calls keeps a data set that places nothing from looping forever.
    for (int calls = 0; bars.Placed() < kRows && calls < kRows; ++calls) bars.dataSet->ProcessPendingRows();
    if (bars.Placed() != kRows) state.SkipWithError("rows were not placed");
    // The view's queue still names the data set once.
    ::SendMessage(hosted.view, 0x0363, 0, 0);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Baseline_ProcessPendingRowsInALoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The world printed over 50 pages.
Hosted& PrintedWorld() {
  // Boxes 0.35 and 0.95 inches apart in 100 columns and rows give the 35 by 95 inches. Built only
  // when a benchmark asks for it, so a filtered run can skip it.
  static Hosted hosted("pages", 0.35, 0.95);
  return hosted;
}

// The print dialog (and any other) answered with OK.
class PrintAnswers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    return korvane::DialogAnswer{{}, IDOK};
  }
};

// The pages pdfinfo reads in the file, -1 when it cannot.
int PdfPages(const std::string& pdf) {
  const std::string info = pdf + ".info";
  // The status is not zero when pdfinfo is not installed as well as when it cannot read the file;
  // both give -1.
  if (std::system(("pdfinfo '" + pdf + "' > '" + info + "' 2>/dev/null").c_str()) != 0) return -1;
  std::ifstream in(info);
  // Tests for the label at the start of the line only, then reads the number after its six
  // characters; atoi skips the blanks, so "Pages:   50" gives 50.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Pages:", 0) == 0) return std::atoi(line.c_str() + 6);
  return -1;
}

void BM_SceneToPdf(benchmark::State& state) {
  Hosted& hosted = PrintedWorld();
  if (hosted.site == nullptr) {
    state.SkipWithError("no control");
    return;
  }
  CWinApp app("korviewer4 print bench");
  PrintAnswers answers;
  // Declared after the answers it refers to, so it is destroyed before them.
  korvane::ScopedModalResponder responder(answers);
  const std::string out = hosted.folder + "/printed";
  int pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Emptied with the clock stopped, so a file found afterwards can only come from this
    // iteration's print.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    korvane::SetPrinterOutputFolder(out);
    state.ResumeTiming();
    BOOL printed = FALSE;
    // Starts as FALSE and is set by the call. The last argument is the single value that the
    // VTS_I4 list describes.
    hosted.site->InvokeHelper(dispidPrintScene, DISPATCH_METHOD, VT_BOOL, &printed,
                              reinterpret_cast<const BYTE*>(VTS_I4), 3);
    state.PauseTiming();
    korvane::SetPrinterOutputFolder("");
    pages = 0;
    // PdfPages leaves its .info file in this same folder; the extension test passes over it.
    for (const auto& entry : std::filesystem::directory_iterator(out))
      if (entry.path().extension() == ".pdf") pages = PdfPages(entry.path().string());
    if (printed == FALSE || pages <= 0) state.SkipWithError("nothing was printed");
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_SceneToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Baseline_PagesDrawnIntoImages(benchmark::State& state) {
  constexpr int kPages = 50;
  Hosted& hosted = PrintedWorld();
  KcCanvasView* view = hosted.View();
  if (view == nullptr) {
    state.SkipWithError("no view");
    return;
  }
  KcGraphicCanvas* canvas = view->GetCanvas();
  CClientDC screen(CWnd::FromHandle(hosted.view));
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CRect client;
  ::GetClientRect(hosted.view, &client);
  CBitmap picture;
  // Made from the window's context, not the memory one: a new memory context holds a monochrome
  // bitmap, and a bitmap compatible with it would have no colors.
  picture.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
  CGdiObject* old = memory.SelectObject(&picture);
  const KcWPoint start = canvas->GetKorscopepoint();
  const KcWBox visible = canvas->GetKorscopeArea();
  // A page here is the area the window shows, measured once before the view is moved, so the steps
  // stay equal.
  const double pageWidth = visible.right() - visible.left(), pageHeight = visible.upper() - visible.lower();
  for (auto _ : state) {
    for (int page = 0; page < kPages; ++page) {
      // Pages lie in 10 rows of 5, going right and then down, with y growing upwards: page 7 is 2
      // widths right of the start and 1 height below it, page 49 is 4 right and 9 below.
      const KcWPoint at(start.x + (page % 5) * pageWidth, start.y - (page / 5) * pageHeight);
      canvas->SetKorscopepoint(&at);
      memory.FillSolidRect(0, 0, client.Width(), client.Height(), RGB(255, 255, 255));
      canvas->Draw(&memory);
    }
  }
  // The hosted world outlives this function, so the view goes back to where it was found.
  canvas->SetKorscopepoint(&start);
  // The bitmap must be out of the context before it is destroyed, since GDI does not delete an
  // object that is still selected.
  memory.SelectObject(old);
  state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_Baseline_PagesDrawnIntoImages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
