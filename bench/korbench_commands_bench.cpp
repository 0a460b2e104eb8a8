// The studio's command model and scene walks, each beside a baseline in the
// same run:
// - undo and redo of the newest command through a scene view's manager with
//   65 commands held (viewpoints inserted into its scene), beside walking
//   the 65 entries of the history's list;
// - the same manager finding its command when it is the oldest of the 65
//   and the 64 newer ones belong to another scene;
// - ForEachDrawing with a visitor that counts shape nodes over 300 scenes
//   of 3 levels of 100 nodes, beside plain loops over the same lists.
#include <benchmark/benchmark.h>

#include "bench/studio_texts.h"
#include "client/korbench/design/command.h"
#include "client/korbench/design/undo_mgr.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing_visitor.h"

namespace {

const StudioTexts g_texts;

class BenchNode : public KcShapeNode {
 public:
  bool FillPropertyInfos(KcPropertyInfoDLP*) override { return true; }

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override { return visitor->VisitGraphicNode(this); }
};

class ShapeCounter : public KcDrawingVisitor {
 public:
  ShapeCounter() : KcDrawingVisitor(0) {}
  bool VisitShapeNode(KcShapeNode*) override {
    ++count;
    return true;
  }
  long count = 0;
};

// A new world; its history is emptied first.
KcProjectDoc* NewWorld() {
  GetStudioCommandMgr()->AddCommand(nullptr);
  auto* document = new KcProjectDoc;
  document->SetTitle("Bench");
  document->OnNewDocument();
  return document;
}

void CloseWorld(KcProjectDoc* document) {
  delete document;
  GetStudioCommandMgr()->AddCommand(nullptr);
}

void BM_UndoRedoThroughSceneView(benchmark::State& state) {
  KcProjectDoc* document = NewWorld();
  KcDrawing* scene = document->GetDrawings().GetHead();
  for (int i = 0; i < 65; ++i) document->InsertViewpoint(scene, CString(), false);
  KcSceneUndoMgr view;
  view.SetDrawing(scene);
  KcCommandMgr* history = GetStudioCommandMgr();
  for (auto _ : state) {
    benchmark::DoNotOptimize(history->Undo(history->FindUndoCommand(&view)));
    benchmark::DoNotOptimize(history->Redo(history->FindRedoCommand(&view)));
  }
  state.counters["held"] = static_cast<double>(history->GetUndoList().GetCount());
  view.SetDrawing(nullptr);
  CloseWorld(document);
}
BENCHMARK(BM_UndoRedoThroughSceneView);

void BM_FindOldestPastAnotherScene(benchmark::State& state) {
  KcProjectDoc* document = NewWorld();
  KcDrawing* scene = document->GetDrawings().GetHead();
  document->InsertViewpoint(scene, CString(), false);
  KcDrawing* other = new KcDrawing("Other");
  document->AddDrawing(other);
  other->Release();
  for (int i = 0; i < 64; ++i) document->InsertViewpoint(other, CString(), false);
  KcSceneUndoMgr view;
  view.SetDrawing(scene);
  KcCommandMgr* history = GetStudioCommandMgr();
  for (auto _ : state) benchmark::DoNotOptimize(history->FindUndoCommand(&view));
  view.SetDrawing(nullptr);
  CloseWorld(document);
}
BENCHMARK(BM_FindOldestPastAnotherScene);

void BM_WalkHistoryList(benchmark::State& state) {
  KcProjectDoc* document = NewWorld();
  KcDrawing* scene = document->GetDrawings().GetHead();
  for (int i = 0; i < 65; ++i) document->InsertViewpoint(scene, CString(), false);
  const KcCommandDLP& list = GetStudioCommandMgr()->GetUndoList();
  for (auto _ : state) {
    int undoable = 0;
    for (POSITION position = list.GetTailPosition(); position != nullptr;)
      undoable += list.GetPrev(position)->IsUndoable() ? 1 : 0;
    benchmark::DoNotOptimize(undoable);
  }
  CloseWorld(document);
}
BENCHMARK(BM_WalkHistoryList);

// 300 scenes of 3 levels of 100 nodes.
KcProjectDoc* BigWorld() {
  KcProjectDoc* document = NewWorld();
  for (int i = 2; i <= 300; ++i) {
    CString name;
    name.Format("Scene%d", i);
    auto* scene = new KcDrawing(name);
    document->AddDrawing(scene);
    scene->Release();
  }
  const KcDrawingDLP& scenes = document->GetDrawings();
  for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
    KcDrawing* scene = scenes.GetNext(position);
    while (scene->GetLevelCount() < 3) document->AddLevel(scene, scene->GetLevelCount());
    for (int level = 0; level < 3; ++level) {
      for (int n = 0; n < 100; ++n) {
        auto* node = new BenchNode;
        scene->GetLevelAt(level)->AddNode(node);
        node->Release();
      }
    }
  }
  return document;
}

void BM_ForEachDrawingCountsShapes(benchmark::State& state) {
  KcProjectDoc* document = BigWorld();
  for (auto _ : state) {
    ShapeCounter counter;
    document->ForEachDrawing(&counter);
    benchmark::DoNotOptimize(counter.count);
    state.counters["nodes"] = static_cast<double>(counter.count);
  }
  CloseWorld(document);
}
BENCHMARK(BM_ForEachDrawingCountsShapes)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopCountsShapes(benchmark::State& state) {
  KcProjectDoc* document = BigWorld();
  for (auto _ : state) {
    long count = 0;
    const KcDrawingDLP& scenes = document->GetDrawings();
    for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
      const KcDrawing* scene = scenes.GetNext(position);
      for (int level = 0; level < scene->GetLevelCount(); ++level) {
        const KcDrawingNodeDLP& nodes = scene->GetLevelAt(level)->GetChildren();
        for (POSITION at = nodes.GetHeadPosition(); at != nullptr;) count += nodes.GetNext(at)->IsShape() ? 1 : 0;
      }
    }
    benchmark::DoNotOptimize(count);
  }
  CloseWorld(document);
}
BENCHMARK(BM_PlainLoopCountsShapes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
