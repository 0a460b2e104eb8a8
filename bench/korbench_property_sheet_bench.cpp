// The property sheet on a level of 1,000 selected rectangles. The refresh
// of "(Selection)" (its common descriptions, the sheet's rows and every
// row's text) beside reading the same rows through the property bag alone
// (BuildPropertyInfos, ResolvePath, GetPropertyValue, FormatPropertyText
// per node); and a colour stored into the selection through the value
// editor (1,000 undoable commands and the selection's own) beside 1,000
// direct KcProjectDoc::EditProperty calls. Processor time of the benchmark
// thread; the ratios are reported as "x_bag" and "x_direct".
#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>

#include "bench/studio_world.h"
#include "client/korbench/design/command.h"
#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/nodes/selection_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/propsheet/property_sheet.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/props/property_value_text.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/object_inspector_bar.h"
#include "gpk/props/property_info.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/user/message_queue.h"

namespace {

const bench_studio::Studio g_studio;

constexpr int kNodes = 1000;

double Now() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Reads every public row of the descriptions the way the sheet shows them.
size_t ReadRows(KcPropertyBag* node, const KcPropertyInfoDLP& infos) {
  // The summed text lengths give the caller a result to keep, so that the reads are not optimised
  // away.
  size_t read = 0;
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos.GetNext(position);
    // A row that is not public is passed over together with its children, because the recursion
    // comes further down.
    if (!info->IsPublic()) continue;
    KcPropertyInfo* leaf = nullptr;
    // When ResolvePath sets leaf, leaf describes the value in the holder and replaces info. It is
    // a reference to give back, holder or not, and only after the last use of described, which may
    // be the same object.
    if (KcPropertyBag* holder = node->ResolvePath(info, &leaf)) {
      KcPropertyInfo* described = leaf != nullptr ? leaf : info;
      read += static_cast<size_t>(FormatPropertyText(holder->GetPropertyValue(described), described).GetLength());
    }
    if (leaf != nullptr) leaf->Release();
    // Children are resolved from the same node, not from the holder found above.
    if (info->GetChildren() != nullptr) read += ReadRows(node, *info->GetChildren());
  }
  return read;
}

// The benchmarks below share one document, frame and inspector bar, so the colours one of them
// leaves in the rectangles are where the next begins.
struct Sheet {
  Sheet() {
    GetStudioCommandMgr()->AddCommand(nullptr);
    document = new KcProjectDoc;
    document->SetTitle("Bench");
    document->OnNewDocument();
    level = document->GetDrawings().GetHead()->GetLevelAt(0);
    for (int index = 0; index < kNodes; ++index) {
      auto* node = new KcRectangleNode;
      CString name;
      name.Format("R%d", index);
      node->SetName(name);
      level->AddNode(node);
      nodes.AddTail(node);
      node->Release();
    }
    frame = new CFrameWnd;
    frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600));
    bar = new KcObjectInspectorBar;
    bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 36885);
    bar->MoveWindow(0, 0, 300, 600);
    // Messages from creating and sizing the windows are handled here, so that they do not fall
    // into a measured loop later.
    korvane::DispatchPendingMessages();
    bar->SetLevel(document, level);
    selection = new KcSelectionNode;
    selection->SetDocument(document);
    selection->SetDefaultName("(Selection)");
    selection->SetSelection(&nodes);
  }
  ~Sheet() {
    // The bar lets go of the level before the windows and the document are destroyed. The frame
    // has no delete here because a CFrameWnd deletes itself with its window; the bar needs its
    // own.
    bar->SetLevel(nullptr, nullptr);
    frame->DestroyWindow();
    delete bar;
    selection->Release();
    nodes.RemoveAll();
    delete document;
    GetStudioCommandMgr()->AddCommand(nullptr);
  }
  // The selection is set again although the list is unchanged, so that its own work counts as part
  // of the refresh.
  void RefreshSelection() {
    selection->SetSelection(&nodes);
    bar->ShowObject(selection, 0);
  }
  size_t ReadThroughBag() {
    size_t read = 0;
    for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* node = nodes.GetNext(position);
      // Descriptions are built anew for each node, so one pass makes 1,000 sets of them.
      KcPropertyInfoDLP infos;
      node->BuildPropertyInfos(&infos);
      read += ReadRows(node, infos);
    }
    return read;
  }
  // Taking the best of three passes drops those slowed by a disturbance; 1e9 merely exceeds any
  // real reading.
  double BagSeconds() {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
      const double start = Now();
      benchmark::DoNotOptimize(ReadThroughBag());
      best = std::min(best, Now() - start);
    }
    return best;
  }
  // The selection's colour row opened in the editor.
  bool OpenColour() {
    KcPropertySheet* sheet = bar->GetPropertySheet();
    // The refresh comes first so that the sheet shows the selection's rows when SelectPath looks
    // for the colour. The row it makes current is the one handed to the editor; false means it was
    // missing or the editor refused it.
    RefreshSelection();
    if (!sheet->SelectPath("FillStyle.ForegroundColor")) return false;
    KcPropertyInfo* info = sheet->GetRowInfo(sheet->GetCurrentRow());
    return info != nullptr && sheet->GetEditor()->Edit(selection, info);
  }
  // 1,000 direct stores of the colour.
  void StoreDirect(const char* text) {
    KcFunctionParser parser;
    parser.AddColorConstants();
    for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* node = nodes.GetNext(position);
      KcPropertyInfoDLP infos;
      node->BuildPropertyInfos(&infos);
      KcPropertyInfo* fill = nullptr;
      // Looks two levels down, along the path OpenColour selects in the sheet. The description
      // found belongs to infos, which therefore has to outlive the EditProperty call.
      for (POSITION at = infos.GetHeadPosition(); at != nullptr && fill == nullptr;) {
        KcPropertyInfo* info = infos.GetNext(at);
        if (info->GetName() == "FillStyle" && info->GetChildren() != nullptr)
          for (POSITION child = info->GetChildren()->GetHeadPosition(); child != nullptr;)
            if (KcPropertyInfo* member = info->GetChildren()->GetNext(child); member->GetName() == "ForegroundColor")
              fill = member;
      }
      if (fill == nullptr) continue;
      KcPropertyInfo* leaf = nullptr;
      KcPropertyBag* holder = node->ResolvePath(fill, &leaf);
      std::unique_ptr<KcPropertyValue> value(parser.ParsePropertyValue(fill->GetName(), text, SFColor, true, false));
      document->EditProperty(level, holder, leaf != nullptr ? leaf : fill, value.get(), 0);
      if (leaf != nullptr) leaf->Release();
    }
  }

  KcProjectDoc* document = nullptr;
  KcDrawingLevel* level = nullptr;
  KcDrawingNodeDLP nodes;
  KcSelectionNode* selection = nullptr;
  CFrameWnd* frame = nullptr;
  KcObjectInspectorBar* bar = nullptr;
};

// Built on first use, after g_studio, and so destroyed before it at exit: the windows and the
// document go while the studio still exists.
Sheet& TheSheet() {
  static Sheet sheet;
  return sheet;
}

void BM_ReadRowsThroughTheBag(benchmark::State& state) {
  Sheet& sheet = TheSheet();
  for (auto _ : state) benchmark::DoNotOptimize(sheet.ReadThroughBag());
}
BENCHMARK(BM_ReadRowsThroughTheBag)->Unit(benchmark::kMillisecond);

void BM_RefreshSelection(benchmark::State& state) {
  Sheet& sheet = TheSheet();
  const double bag = sheet.BagSeconds();
  double spent = 0;
  for (auto _ : state) {
    const double start = Now();
    sheet.RefreshSelection();
    spent += Now() - start;
  }
  // If 10 refreshes took 0.5 s and one pass through the bag 0.02 s, this gives 0.5 / 10 / 0.02 =
  // 2.5. The test keeps both divisors above zero.
  if (state.iterations() > 0 && bag > 0) state.counters["x_bag"] = spent / static_cast<double>(state.iterations()) / bag;
  state.counters["rows"] = sheet.bar->GetPropertySheet()->GetRowCount();
}
BENCHMARK(BM_RefreshSelection)->Unit(benchmark::kMillisecond);

void BM_StoreDirect(benchmark::State& state) {
  Sheet& sheet = TheSheet();
  bool red = false;
  for (auto _ : state) {
    // Alternating makes each pass store a colour unlike the last: Red, Blue, Red over the three
    // fixed iterations.
    red = !red;
    sheet.StoreDirect(red ? "Red" : "Blue");
  }
}
BENCHMARK(BM_StoreDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StoreIntoSelection(benchmark::State& state) {
  Sheet& sheet = TheSheet();
  // The baseline uses Green and Yellow, so its stores change what an earlier Red or Blue left, and
  // the loop's first Red in turn differs from Yellow.
  double direct = 1e9;
  for (int i = 0; i < 2; ++i) {
    const double start = Now();
    sheet.StoreDirect(i % 2 == 0 ? "Green" : "Yellow");
    direct = std::min(direct, Now() - start);
  }
  double spent = 0;
  bool red = false;
  for (auto _ : state) {
    // OpenColour refreshes the whole selection, a cost BM_RefreshSelection measures, so it stays
    // out of both the library's time and spent.
    state.PauseTiming();
    const bool opened = sheet.OpenColour();
    state.ResumeTiming();
    if (!opened) {
      state.SkipWithError("no colour row");
      // SkipWithError does not leave the loop by itself.
      break;
    }
    red = !red;
    const double start = Now();
    KcPropertyValueEditor* editor = sheet.bar->GetPropertySheet()->GetEditor();
    editor->SetWindowText(red ? "Red" : "Blue");
    editor->Apply();
    spent += Now() - start;
  }
  if (state.iterations() > 0 && direct > 0)
    state.counters["x_direct"] = spent / static_cast<double>(state.iterations()) / direct;
}
BENCHMARK(BM_StoreIntoSelection)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
