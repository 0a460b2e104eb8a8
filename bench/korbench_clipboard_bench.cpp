// The scene editor's clipboard and printing on a scene of 10,000 rectangles
// in a 1000 x 800 design view, each beside a baseline measured in the same
// run:
// - copy and paste of 1,000 selected rectangles (the copy to the clipboard
//   and the paste at the view's centre, one undoable insertion) beside
//   copying the payload's bytes (memcpy of the clipboard block) and beside
//   one compile of the whole level for the canvas (RefreshContent), which
//   is what every refresh of an insertion cost before it made only the
//   inserted nodes' objects;
// - deleting 5,000 selected rectangles (one undoable delete) beside one
//   redraw of the scene (KcCanvasView::RefreshCanvas);
// - printing the scene over 12 pages to the PDF printer (KORVANE_PRINT_DIR)
//   beside one redraw.
// The paste and the delete are undone outside the timing. Every figure is
// the benchmark thread's processor time. "compiles" counts the whole-level
// compiles one paste or delete made; "pages" the pages of the printed PDF.
//
// Figures (bench preset, load 33 on 8 shared cores; processor time):
// one redraw 26 ms, one whole-level compile 103 ms, memcpy of the
// 433,684-byte payload 14 us; copy and paste of 1,000 950 ms (10x the
// compile; the copy alone 4.6 ms), deleting 5,000 966 ms (30x the redraw),
// neither compiling the level; printing the 12 pages 1.1 s (42x the
// redraw). With only the partial refresh (the level's per-node walks still
// in), the paste took 10.7 s and the delete 3.1 s; before either (ci
// preset) 25 s and 8.4 s, against 6.9 s for the paste now in that build.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/studio_world.h"
#include "client/korbench/design/app_clipboard.h"
#include "client/korbench/design/command.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/user/clipboard.h"
#include "platform/user/message_queue.h"

namespace {

// The print goes to the application's default printer.
CWinApp g_app("korbench clipboard bench");
const bench_studio::Studio g_studio;

constexpr int kColumns = 125;
constexpr int kRows = 80;
constexpr int kWidth = 1000;
constexpr int kHeight = 800;
// Inches between rectangles: 37.5 x 21.6 in, which the default printer's
// landscape letter pages (10 x 7.5 in inside the margins) cover 4 by 3.
constexpr double kPitch = 0.3;
constexpr double kRowPitch = 0.27;
constexpr double kSize = 0.2;

double Now() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Editor {
  Editor() {
    // The clipboard and the printer's files in a folder of the run's own.
    folder = std::filesystem::temp_directory_path() / ("korbench_clipboard_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "run");
    std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(folder / "printed");
    setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
    setenv("KORVANE_PRINT_DIR", (folder / "printed").c_str(), 1);
    GetStudioCommandMgr()->AddCommand(nullptr);
    document = new KcProjectDoc;
    document->SetTitle("Bench");
    document->OnNewDocument();
    level = document->GetDrawings().GetHead()->GetLevelAt(0);
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        auto* node = new KcRectangleNode;
        CString name;
        name.Format("R%d", row * kColumns + column);
        node->SetName(name);
        node->SetLocation(KcDimension((column - kColumns / 2) * kPitch), KcDimension((row - kRows / 2) * kRowPitch));
        node->SetWidth(KcDimension(kSize));
        node->SetHeight(KcDimension(kSize));
        node->SetBrushFlag(true);
        level->AddNode(node);
        node->Release();
      }
    host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr,
                  0);
    view = new KcDesignView;
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host, 1, nullptr);
    document->AddView(view);
    korvane::DispatchPendingMessages();
    view->SetLevel(level);
    view->SetZoom(kHeight / 96.0 / (kRows * kRowPitch + 0.5));
    view->SetCenter(KcWPoint(0, 0));
    view->RefreshContent();
    view->CreateDefaultTool();
  }
  ~Editor() {
    host.DestroyWindow();
    delete document;
    GetStudioCommandMgr()->AddCommand(nullptr);
    std::filesystem::remove_all(folder);
  }
  double RedrawSeconds() const {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
      const double start = Now();
      view->RefreshCanvas();
      best = std::min(best, Now() - start);
    }
    return best;
  }
  // One compile of the whole level for the canvas, the best of three.
  double CompileSeconds() const {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
      const double start = Now();
      view->RefreshContent();
      best = std::min(best, Now() - start);
    }
    return best;
  }
  // The first `count` nodes of the level.
  KcDrawingNodeDLP FirstNodes(int count) const {
    KcDrawingNodeDLP nodes;
    const KcDrawingNodeDLP& children = level->GetChildren();
    POSITION position = children.GetHeadPosition();
    for (int i = 0; i < count && position != nullptr; ++i) nodes.AddTail(children.GetNext(position));
    return nodes;
  }
  void UndoLast() const {
    KcCommandMgr* history = GetStudioCommandMgr();
    if (!history->GetUndoList().IsEmpty()) history->Undo(history->GetUndoList().GetTail());
    history->AddCommand(nullptr);
    view->RefreshContent();
  }

  std::filesystem::path folder;
  CWnd host;
  KcProjectDoc* document = nullptr;
  KcDrawingLevel* level = nullptr;
  KcDesignView* view = nullptr;
};

Editor& TheEditor() {
  static Editor editor;
  return editor;
}

void Report(benchmark::State& state, double seconds, double baseline, const char* name) {
  const double iterations = static_cast<double>(state.iterations());
  if (iterations > 0 && baseline > 0) state.counters[name] = seconds / iterations / baseline;
}

// The bytes of the clipboard block of 1,000 copied rectangles.
std::vector<BYTE> CopiedPayload() {
  Editor& editor = TheEditor();
  const KcDrawingNodeDLP copied = editor.FirstNodes(1000);
  editor.view->SetSelection(&copied, false);
  editor.view->CopySelection(nullptr);
  std::vector<BYTE> bytes;
  if (::OpenClipboard(nullptr)) {
    HGLOBAL block = ::GetClipboardData(GetDrawingClipboardFormat());
    const SIZE_T size = block != nullptr ? ::GlobalSize(block) : 0;
    if (const auto* data = static_cast<const BYTE*>(::GlobalLock(block))) {
      bytes.assign(data, data + size);
      ::GlobalUnlock(block);
    }
    ::CloseClipboard();
  }
  return bytes;
}

double MemcpySeconds(const std::vector<BYTE>& bytes) {
  std::vector<BYTE> target(bytes.size());
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const double start = Now();
    std::memcpy(target.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(target.data());
    best = std::min(best, Now() - start);
  }
  return best;
}

void BM_Redraw(benchmark::State& state) {
  Editor& editor = TheEditor();
  for (auto _ : state) editor.view->RefreshCanvas();
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

void BM_WholeLevelCompile(benchmark::State& state) {
  Editor& editor = TheEditor();
  for (auto _ : state) editor.view->RefreshContent();
}
BENCHMARK(BM_WholeLevelCompile)->Unit(benchmark::kMillisecond);

void BM_PayloadMemcpy(benchmark::State& state) {
  const std::vector<BYTE> bytes = CopiedPayload();
  std::vector<BYTE> target(bytes.size());
  for (auto _ : state) {
    std::memcpy(target.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(target.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PayloadMemcpy)->Unit(benchmark::kMicrosecond);

void BM_CopyPasteThousand(benchmark::State& state) {
  Editor& editor = TheEditor();
  const double memcpy = MemcpySeconds(CopiedPayload());
  const double compile = editor.CompileSeconds();
  const KcDrawingNodeDLP copied = editor.FirstNodes(1000);
  double seconds = 0;
  double copy = 0;
  int pasted = 0;
  int compiles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor.view->SetSelection(&copied, false);
    state.ResumeTiming();
    const int compiledBefore = editor.view->GetPopulateCount();
    const double start = Now();
    editor.view->CopySelection(nullptr);
    const double copiedAt = Now();
    KcDrawingClipboard clipboard;
    HGLOBAL data = nullptr;
    const UINT kind = clipboard.GetClipboardContents(&data);
    KcDrawingNodeDLP made;
    editor.view->PasteAtCentre(data, kind, nullptr, &made);
    FreeClipboardCopy(kind, data);
    const double end = Now();
    seconds += end - start;
    copy += copiedAt - start;
    state.PauseTiming();
    compiles = editor.view->GetPopulateCount() - compiledBefore;
    pasted = static_cast<int>(made.GetCount());
    editor.UndoLast();
    state.ResumeTiming();
  }
  Report(state, seconds, memcpy, "x_memcpy");
  Report(state, copy, memcpy, "copy_x_memcpy");
  Report(state, seconds, compile, "x_compile");
  state.counters["pasted"] = pasted;
  state.counters["compiles"] = compiles;
}
BENCHMARK(BM_CopyPasteThousand)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteFiveThousand(benchmark::State& state) {
  Editor& editor = TheEditor();
  const double redraw = editor.RedrawSeconds();
  double seconds = 0;
  int deleted = 0;
  int compiles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const KcDrawingNodeDLP selected = editor.FirstNodes(5000);
    editor.view->SetSelection(&selected, false);
    state.ResumeTiming();
    const int compiledBefore = editor.view->GetPopulateCount();
    const double start = Now();
    deleted = editor.view->DeleteSelection();
    seconds += Now() - start;
    compiles = editor.view->GetPopulateCount() - compiledBefore;
    state.PauseTiming();
    editor.UndoLast();
    state.ResumeTiming();
  }
  Report(state, seconds, redraw, "x_redraw");
  state.counters["deleted"] = deleted;
  state.counters["compiles"] = compiles;
}
BENCHMARK(BM_DeleteFiveThousand)->Unit(benchmark::kMillisecond)->Iterations(3);

// The pages of a PDF: its page objects ("/Type /Page", not "/Pages").
int PdfPages(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int pages = 0;
  for (size_t at = bytes.find("/Type"); at != std::string::npos; at = bytes.find("/Type", at + 5)) {
    size_t name = at + 5;
    while (name < bytes.size() && bytes[name] == ' ') ++name;
    if (bytes.compare(name, 5, "/Page") == 0 && (name + 5 >= bytes.size() || bytes[name + 5] != 's')) ++pages;
  }
  return pages;
}

void BM_PrintToPdf(benchmark::State& state) {
  Editor& editor = TheEditor();
  const double redraw = editor.RedrawSeconds();
  editor.view->SetSelection(nullptr, false);
  const std::filesystem::path printed = editor.folder / "printed";
  double seconds = 0;
  int pages = 0;
  int files = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(printed);
    std::filesystem::create_directories(printed);
    state.ResumeTiming();
    const double start = Now();
    editor.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    seconds += Now() - start;
    state.PauseTiming();
    files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(printed)) {
      ++files;
      pages = PdfPages(entry.path());
    }
    state.ResumeTiming();
  }
  Report(state, seconds, redraw, "x_redraw");
  state.counters["pdf_files"] = files;
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
