// The studio's design commands, each beside a baseline in the same run:
// - 1,000 property edits (a rectangle's width) done, undone and redone by
//   command on a scene of 5,000 nodes, with the p50 and p99 of one step,
//   beside setting the same values directly on the properties;
// - 1,000 shapes deleted and restored by one delete command and its undo,
//   beside taking them out of the level and adding them again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/studio_texts.h"
#include "axl/functions/number_functions.h"
#include "client/korbench/design/command.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "gpk/props/property_info.h"

namespace {

const StudioTexts g_texts;

// The edit benchmarks use kNodes / kEdits as a stride, here 5, so edit 0 takes node 0, edit 1 node
// 5 and edit 999 node 4995. With fewer nodes than edits the stride would be 0 and each edit would
// land on node 0.
constexpr int kNodes = 5000;
constexpr int kEdits = 1000;
constexpr LONG kWidth = 2;

// A new world whose first scene's first level holds the rectangles.
struct World {
  explicit World(int nodes) {
    GetStudioCommandMgr()->AddCommand(nullptr);
    document = new KcProjectDoc;
    document->SetTitle("Bench");
    document->OnNewDocument();
    level = document->GetDrawings().GetHead()->GetLevelAt(0);
    for (int i = 0; i < nodes; ++i) {
      auto* node = new KcRectangleNode;
      CString name;
      name.Format("R%d", i);
      node->SetName(name);
      level->AddNode(node);
      // Gives up the reference held since new; the node is reached through the level from here on.
      node->Release();
    }
  }
  ~World() {
    delete document;
    GetStudioCommandMgr()->AddCommand(nullptr);
  }
  // Walks the list from its head, so the cost grows with i. The edit benchmarks call it before
  // they read the clock, which keeps the walk out of the percentiles, though not out of the
  // iteration's time.
  KcDrawingNode* Node(int i) const { return level->GetChildren().GetAt(level->GetChildren().FindIndex(i)); }

  KcProjectDoc* document;
  KcDrawingLevel* level;
};

// Takes its own copy, so the sort leaves the caller's order alone. The index is cut down to a
// whole number, with no interpolation: of 9,000 values, 0.5 gives index 4499 and 0.99 gives 8909.
// The fraction must lie in 0 to 1.
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void BM_PropertyEditsByCommand(benchmark::State& state) {
  // Built once, outside the timed loop. Each edit ends redone, so later iterations start from the
  // widths the first one left.
  World world(kNodes);
  KcCommandMgr* history = GetStudioCommandMgr();
  std::vector<double> steps;
  int failed = 0;
  for (auto _ : state) {
    for (int i = 0; i < kEdits; ++i) {
      KcDrawingNode* node = world.Node(i * (kNodes / kEdits));
      const KcPropertyInfo* width = node->FindPropertyInfo(kWidth);
      KcNumericPropValue value(new KcNftnConstant(static_cast<double>(i + 1)));
      // Each reading ends one step and starts the next, so the search for the undo or redo command
      // counts towards its step, while storing the samples does not.
      auto start = std::chrono::steady_clock::now();
      failed += world.document->EditProperty(world.level, node, width, &value, 0) ? 0 : 1;
      auto done = std::chrono::steady_clock::now();
      failed += history->Undo(history->FindUndoCommand(world.document->GetUndoMgr())) ? 0 : 1;
      auto undone = std::chrono::steady_clock::now();
      failed += history->Redo(history->FindRedoCommand(world.document->GetUndoMgr())) ? 0 : 1;
      auto redone = std::chrono::steady_clock::now();
      // Edit, undo and redo go into one list, so the percentiles are taken over all three kinds
      // together.
      steps.push_back(std::chrono::duration<double, std::micro>(done - start).count());
      steps.push_back(std::chrono::duration<double, std::micro>(undone - done).count());
      steps.push_back(std::chrono::duration<double, std::micro>(redone - undone).count());
    }
  }
  state.counters["p50_us"] = Percentile(steps, 0.5);
  state.counters["p99_us"] = Percentile(steps, 0.99);
  state.counters["failed"] = failed;
  state.SetItemsProcessed(state.iterations() * kEdits * 3);
}
BENCHMARK(BM_PropertyEditsByCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PropertyEditsDirect(benchmark::State& state) {
  World world(kNodes);
  std::vector<double> steps;
  for (auto _ : state) {
    for (int i = 0; i < kEdits; ++i) {
      KcDrawingNode* node = world.Node(i * (kNodes / kEdits));
      KcDispIDArray path;
      path.Add(kWidth);
      auto start = std::chrono::steady_clock::now();
      // The lookup is timed as part of the first step; the other two steps only set a value on the
      // property found here.
      KcProperty* property = node->GetOrCreatePropertyByPath(path);
      // Copied before the new value replaces it, and handed back below as the undo. A property
      // without a value gives null, which is then set again.
      KcPropertyValue* old = property->GetValue() != nullptr ? property->GetValue()->Clone() : nullptr;
      property->SetValue(new KcNumericPropValue(new KcNftnConstant(static_cast<double>(i + 1))));
      auto done = std::chrono::steady_clock::now();
      property->SetValue(old);
      auto undone = std::chrono::steady_clock::now();
      property->SetValue(new KcNumericPropValue(new KcNftnConstant(static_cast<double>(i + 1))));
      auto redone = std::chrono::steady_clock::now();
      steps.push_back(std::chrono::duration<double, std::micro>(done - start).count());
      steps.push_back(std::chrono::duration<double, std::micro>(undone - done).count());
      steps.push_back(std::chrono::duration<double, std::micro>(redone - undone).count());
    }
  }
  state.counters["p50_us"] = Percentile(steps, 0.5);
  state.counters["p99_us"] = Percentile(steps, 0.99);
  state.SetItemsProcessed(state.iterations() * kEdits * 3);
}
BENCHMARK(BM_PropertyEditsDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteRestoreByCommand(benchmark::State& state) {
  World world(kEdits);
  KcCommandMgr* history = GetStudioCommandMgr();
  // A list of its own, taken once before the loop, so it still names the shapes while the level is
  // empty. Each later round deletes by these same pointers, so the undo has to bring back the same
  // nodes.
  KcDrawingNodeDLP nodes = world.level->GetChildren();
  for (auto _ : state) {
    world.document->DeleteShapes(world.level, nodes);
    history->Undo(history->FindUndoCommand(world.document->GetUndoMgr()));
    // Runs inside the timed loop, so its cost is part of each round.
    history->AddCommand(nullptr);
  }
  // Reads 1000 when the last undo restored every shape.
  state.counters["nodes"] = static_cast<double>(world.level->GetChildren().GetCount());
}
BENCHMARK(BM_DeleteRestoreByCommand)->Unit(benchmark::kMillisecond);

void BM_DeleteRestoreThroughLevel(benchmark::State& state) {
  World world(kEdits);
  KcDrawingNodeDLP nodes = world.level->GetChildren();
  for (auto _ : state) {
    // Steps through the separate list, so removals from the level do not disturb the walk. The
    // nodes must outlive their removal, since the next loop adds the same pointers again.
    for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) world.level->DeleteNode(nodes.GetNext(position));
    for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) world.level->AddNode(nodes.GetNext(position));
  }
  state.counters["nodes"] = static_cast<double>(world.level->GetChildren().GetCount());
}
BENCHMARK(BM_DeleteRestoreThroughLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
