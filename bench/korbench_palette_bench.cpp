// The palette pages' profile record: a Custom page of 200 groups of 50
// rectangles saved to the studio profile and loaded back (the record
// written, stored as the page's binary value, read and parsed), beside the
// same node list written to memory and read back through an archive. And
// typing into a text on the canvas, beside typing into a bare rich edit.
//
// Figures (instructions per run, bench/count_instructions.sh
// --benchmark_filter=Typing): typing 69.08 M beside the bare rich edit's
// 20.43 M (3.38x); then, with the rich edit keeping its paragraph breaks,
// its last line height and each unit's width per format, the editor's full
// undo list reusing its oldest step's storage, and a control's notices and
// procedure taking the window system's lock once each, 57.20 M beside
// 20.31 M (2.82x). Some 2.2 M of the typing's figure is the process's first
// realization of the editor's font (the bare edit measures nothing). CPU
// medians at load 29: 12.9 ms beside 3.86 ms. The profile round trip:
// 2.56 ms beside 2.51 ms (1.02x, CPU medians).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/instruction_count.h"
#include "client/korbench/design/in_place_text_edit.h"
#include "client/korbench/factories/palette_record.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "platform/afx/archive.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/win_app.h"

namespace {

// An application whose profile lives in a settings folder of the run's own.
class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("KorvanePaletteBench"), m_home("/tmp/korbench_palette_bench_" + std::to_string(getpid())) {
    setenv("KORVANE_HOME", m_home.c_str(), 1);
    SetRegistryKey("KorvaneBench");
  }
  ~BenchApp() override { std::filesystem::remove_all(m_home); }

 private:
  std::string m_home;
};

BenchApp g_app;

// 200 groups of 50 rectangles.
void MakeGroups(KcDrawingNodeDLP& nodes) {
  for (int group = 0; group < 200; ++group) {
    auto* composite = new KcCompositeNode;
    for (int i = 0; i < 50; ++i) {
      KcRectangleNode* box = KcRectangleNodeFactory::CreateRectangleNode(nullptr, i, group, 1, 1, 0xC0C0C0);
      composite->AddChild(box);
      box->Release();
    }
    nodes.AddTail(composite);
    composite->Release();
  }
}

void BM_PaletteProfileRoundTrip(benchmark::State& state) {
  KcDrawingNodeDLP nodes;
  MakeGroups(nodes);
  for (auto _ : state) {
    StorePaletteValue("Custom", WritePaletteRecord(nodes));
    std::vector<BYTE> bytes;
    LoadPaletteValue("Custom", bytes);
    KcDrawingNodeDLP read;
    benchmark::DoNotOptimize(ReadPaletteRecord(bytes.data(), bytes.size(), read));
  }
}
BENCHMARK(BM_PaletteProfileRoundTrip)->Unit(benchmark::kMillisecond);

// Baseline: the node list through an archive in memory and back.
void BM_NodeListArchiveBaseline(benchmark::State& state) {
  KcDrawingNodeDLP nodes;
  MakeGroups(nodes);
  for (auto _ : state) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      nodes.Serialize(ar);
    }
    file.SeekToBegin();
    KcDrawingNodeDLP read;
    CArchive ar(&file, CArchive::load);
    read.Serialize(ar);
    benchmark::DoNotOptimize(read.GetCount());
  }
}
BENCHMARK(BM_NodeListArchiveBaseline)->Unit(benchmark::kMillisecond);

// Typing on the canvas: 2,000 characters typed into the in-place editor of
// a text of automatic width (each character takes a snapshot for the
// editor's own undo, and the editor sizes itself to the text where it
// does so), beside the same characters typed into a bare rich edit.
constexpr int kTypedCharacters = 2000;

// The editor's own sizing after a character, when it has one to call. Its
// parent here is no scene view, which would take the new width, so the
// width the text needs is measured as AutoSize measures it for the view.
template <class Edit>
void AutoSizeAfterCharacter(Edit& edit) {
  if constexpr (requires { edit.AutoSize(); }) edit.AutoSize();
  if constexpr (requires { edit.GetNeededWidth(); }) benchmark::DoNotOptimize(edit.GetNeededWidth());
}

template <class Edit>
void TypeCharacters(Edit& edit) {
  for (int i = 0; i < kTypedCharacters; ++i) {
    // A space now and then, so that the text has words.
    const UINT character = i % 7 == 6 ? ' ' : static_cast<UINT>('a' + i % 26);
    edit.SendMessage(WM_CHAR, character, 1);
    AutoSizeAfterCharacter(edit);
  }
}

// A parent window of the editor's, the size of a scene view.
CWnd* MakeParent() {
  auto* parent = new CWnd;
  parent->CreateEx(0, "STATIC", "typing", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 800, nullptr,
                   nullptr);
  return parent;
}

constexpr DWORD kEditorStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ES_MULTILINE | ES_NOHIDESEL | ES_AUTOHSCROLL;

void BM_InPlaceEditorTyping(benchmark::State& state) {
  auto* node = new KcTextNode;
  node->SetFitWidth(true);
  CWnd* parent = MakeParent();
  // Counted under callgrind (bench/count_instructions.sh) beside the bare
  // rich edit's "TypingWalk".
  InstructionCount instructions("Typing/" + std::to_string(kTypedCharacters));
  for (auto _ : state) {
    InstructionCount::Region region(instructions);
    KcInPlaceTextEdit edit;
    edit.SetNode(node);
    edit.Create(kEditorStyle, CRect(100, 100, 140, 124), parent, KcInPlaceTextEdit::kControlId);
    edit.SetEventMask(edit.GetEventMask() | ENM_CHANGE | ENM_UPDATE | ENM_SCROLL | ENM_REQUESTRESIZE | ENM_SELCHANGE);
    edit.StartEditing(CString());
    TypeCharacters(edit);
    benchmark::DoNotOptimize(edit.GetUndoCount());
    edit.SetNode(nullptr);
    edit.DestroyWindow();
  }
  parent->DestroyWindow();
  delete parent;
  node->Release();
}
BENCHMARK(BM_InPlaceEditorTyping)->Unit(benchmark::kMillisecond);

// Baseline: the same characters into a bare rich edit of the same size.
void BM_BareRichEditTyping(benchmark::State& state) {
  CWnd* parent = MakeParent();
  InstructionCount instructions("TypingWalk/" + std::to_string(kTypedCharacters));
  for (auto _ : state) {
    InstructionCount::Region region(instructions);
    CRichEditCtrl edit;
    edit.Create(kEditorStyle, CRect(100, 100, 140, 124), parent, KcInPlaceTextEdit::kControlId);
    TypeCharacters(edit);
    benchmark::DoNotOptimize(edit.GetTextLength());
    edit.DestroyWindow();
  }
  parent->DestroyWindow();
  delete parent;
}
BENCHMARK(BM_BareRichEditTyping)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
