// The world tree over a world of 1,000 scenes of 100 nodes each (two levels,
// every tenth node a group of two), each beside a plain tree control filled
// in the same run with the same texts under the same parents:
// - building the world's branch (AddDocument);
// - one node renamed through its command: the hint that relabels its item;
// - one node inserted and taken out again through the commands: the hints
//   that insert and delete its item.
// The update figures are per change; the aims are a fill at most twice the
// plain fill and an update at most 1/100 of it.
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "client/korbench/design/command.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/worldtree/world_tree.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/user/modal_responder.h"

namespace {

// KORBENCH_WORLD_TREE_SCENES sets a smaller world for a quick look.
int SceneCount() {
  const char* scenes = std::getenv("KORBENCH_WORLD_TREE_SCENES");
  return scenes != nullptr && std::atoi(scenes) > 0 ? std::atoi(scenes) : 1000;
}
constexpr int kNodesPerLevel = 50;

class Answers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    return korvane::DialogAnswer{};
  }
};

// The studio with its main frame and a world of the size above, loaded
// into the tree once.
struct World {
  World() : scope(answers), app("korbench_world_tree_bench") {
    app.CreateMainFrame();
    tree = GetStudioWorldTree();
    document = new KcProjectDoc;
    document->SetTitle("Bench");
    document->OnNewDocument();
    // The scenes join the world once they are full: a node added to a
    // level of the world marks the scenes it affects by walking the whole
    // world, which made building the world itself quadratic.
    std::vector<KcDrawing*> drawings;
    for (int s = 0, scenes = SceneCount(); s < scenes; ++s) {
      KcDrawing* drawing = document->CreateDrawing("Scene" + std::to_string(s + 1));
      drawings.push_back(drawing);
      drawing->AddNewLevel(false);
      for (int l = 0; l < drawing->GetLevelCount(); ++l) {
        KcDrawingLevel* level = drawing->GetLevelAt(l);
        for (int n = 0; n < kNodesPerLevel; n += 1) {
          const std::string name = "N" + std::to_string(l) + "_" + std::to_string(n);
          if (n % 10 == 0) {
            auto* group = new KcCompositeNode;
            group->SetName(name.c_str());
            level->AddNode(group);
            auto* inner = new KcRectangleNode;
            inner->SetName((name + "a").c_str());
            group->InsertChild(inner, nullptr);
            inner->Release();
            group->Release();
            ++n;
            continue;
          }
          auto* node = new KcRectangleNode;
          node->SetName(name.c_str());
          level->AddNode(node);
          node->Release();
        }
      }
    }
    for (KcDrawing* drawing : drawings) {
      document->AddDrawing(drawing);
      drawing->Release();
    }
    GetStudioCommandMgr()->AddCommand(nullptr);
  }
  ~World() {
    tree->RemoveDocument(nullptr);
    GetStudioCommandMgr()->AddCommand(nullptr);
    delete document;
  }

  Answers answers;
  korvane::ScopedModalResponder scope;
  KcKorbenchApp app;
  KcWorldTree* tree = nullptr;
  KcProjectDoc* document = nullptr;
};

// Made by the first benchmark that runs, taken down after the last (main).
World* g_world = nullptr;

World& TheWorld() {
  if (g_world == nullptr) g_world = new World;
  return *g_world;
}

// The same texts under the same parents in a plain tree control.
void PlainFill(CTreeCtrl& plain, KcWorldTree& tree, HTREEITEM from, HTREEITEM to) {
  for (HTREEITEM item = tree.GetChildItem(from); item != nullptr; item = tree.GetNextSiblingItem(item)) {
    HTREEITEM made = plain.InsertItem(tree.GetItemText(item), to, TVI_LAST);
    PlainFill(plain, tree, item, made);
  }
}

void BM_AddDocument(benchmark::State& state) {
  World& world = TheWorld();
  for (auto _ : state) {
    state.PauseTiming();
    world.tree->RemoveDocument(world.document);
    state.ResumeTiming();
    world.tree->AddDocument(world.document, false);
  }
  state.counters["items"] = static_cast<double>(world.tree->GetCount());
}
BENCHMARK(BM_AddDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainFill(benchmark::State& state) {
  World& world = TheWorld();
  world.tree->AddDocument(world.document, false);
  CTreeCtrl plain;
  plain.Create(WS_CHILD | TVS_HASLINES, CRect(0, 0, 100, 100), GetStudioMainFrame(), 4711);
  for (auto _ : state) {
    state.PauseTiming();
    plain.DeleteAllItems();
    state.ResumeTiming();
    PlainFill(plain, *world.tree, nullptr, TVI_ROOT);
  }
  state.counters["items"] = static_cast<double>(plain.GetCount());
  plain.DestroyWindow();
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond)->Iterations(3);

KcDrawingLevel* MiddleLevel(World& world) {
  return world.document->FindDrawing(("Scene" + std::to_string(SceneCount() / 2)).c_str(), false)->GetLevelAt(0);
}

void BM_RenameUpdate(benchmark::State& state) {
  World& world = TheWorld();
  world.tree->AddDocument(world.document, false);
  KcDrawingLevel* level = MiddleLevel(world);
  KcDrawingNode* node = level->GetChildren().FindByProperty("N0_5", false);
  int round = 0;
  for (auto _ : state) world.document->RenameShape(level, node, ("Renamed" + std::to_string(++round)).c_str());
  GetStudioCommandMgr()->AddCommand(nullptr);
}
BENCHMARK(BM_RenameUpdate)->Unit(benchmark::kMicrosecond);

void BM_InsertUpdate(benchmark::State& state) {
  World& world = TheWorld();
  world.tree->AddDocument(world.document, false);
  KcDrawingLevel* level = MiddleLevel(world);
  KcDrawingNode* before = level->GetChildren().FindByProperty("N0_25", false);
  KcCommandMgr* history = GetStudioCommandMgr();
  for (auto _ : state) {
    auto* node = new KcRectangleNode;
    node->SetName("Inserted");
    world.document->InsertShape(level, node, nullptr, before, nullptr, nullptr);
    node->Release();
    history->Undo(history->FindUndoCommand(world.document->GetUndoMgr()));
  }
  history->AddCommand(nullptr);
  state.SetLabel("insert and undo");
}
BENCHMARK(BM_InsertUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

// The world goes before the process ends: its tree gives back every item.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete g_world;
  return 0;
}
