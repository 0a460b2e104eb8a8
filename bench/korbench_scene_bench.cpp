// The scene model, each case beside a baseline in the same run:
// - the run-mode compile of a scene of 3 levels of N rectangles (three
//   constant properties each, in groups nested three deep), N = 2,000 and
//   4,000, beside a loop that makes the same statements directly;
// - writing and reading the scene list of that scene (N = 2,000), beside
//   copying its bytes;
// - 1,000 inserts of nodes all named "Box" (each numbered past the taken
//   names) beside 1,000 inserts of distinct names;
// - 1,000 AddChild into one group (each checking its name against the
//   group's subtree) beside 1,000 AddNode into a level;
// - the shape-node scene: about 5,000 nodes (rectangles of ten set
//   properties in groups three deep, and a static table of 50 rows of 10
//   cells): writing and reading its scene list beside copying its bytes,
//   and its design and run compiles beside a loop that makes as many
//   statements of the same kinds directly.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/studio_texts.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "gpk/props/property_path.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing.h"

namespace {

const StudioTexts g_texts;

KcRectangleNode* NewRectangle(int number) {
  auto* node = new KcRectangleNode;
  CString name;
  name.Format("R%d", number);
  node->SetName(name);
  node->SetNumberProperty(2, 10 + number % 7);
  node->SetNumberProperty(3, 5);
  node->SetBooleanProperty(4, true);
  return node;
}

// 3 levels of n rectangles, each in a group of 10 inside a group inside a
// group.
KcDrawing* MakeScene(int n) {
  auto* scene = new KcDrawing("Bench");
  scene->AddNewLevel(false);
  scene->AddNewLevel(false);
  int number = 0;
  for (int l = 0; l < 3; ++l) {
    KcDrawingLevel* level = scene->GetLevelAt(l);
    KcAxisLocatorMap* entry = level->GetAxisMap().Find(nullptr, nullptr);
    for (int i = 0; i < n; i += 10) {
      auto* outer = new KcCompositeNode;
      auto* middle = new KcCompositeNode;
      auto* inner = new KcCompositeNode;
      CString name;
      name.Format("G%d", number);
      outer->SetName(name + "a");
      middle->SetName(name + "b");
      inner->SetName(name + "c");
      for (int k = 0; k < 10 && i + k < n; ++k) {
        KcRectangleNode* node = NewRectangle(++number);
        inner->AddChild(node);
        node->Release();
      }
      middle->AddChild(inner);
      outer->AddChild(middle);
      level->InsertNode(outer, nullptr, entry, true);
      inner->Release();
      middle->Release();
      outer->Release();
    }
  }
  return scene;
}

void BM_RunCompile(benchmark::State& state) {
  KcDrawing* scene = MakeScene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    KcCGMethod* method = scene->Compile(1, nullptr, nullptr);
    benchmark::DoNotOptimize(method);
    method->Release();
  }
  scene->Release();
}
BENCHMARK(BM_RunCompile)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The statements of the same scene made directly: per rectangle its
// creation, three settings and the bracket; per group its composite.
void BM_RunCompileBaseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    KcAxlStmtDLP statements;
    for (int l = 0; l < 3; ++l) {
      for (int i = 0; i < n; ++i) {
        CString name;
        name.Format("R%d", i);
        statements.AddTail(new KcStmtCreateGraphic(name, static_cast<KeGlyphType>(6)));
        statements.AddTail(new KcStmtBeginProperties(name));
        for (LONG id = 2; id <= 4; ++id)
          statements.AddTail(
              new KcStmtSetNumericProperty(name, new KcPropertyPath(id), SFFloat, new KcNftnConstant(10.0)));
        statements.AddTail(new KcStmtEndProperties(name));
        if (i % 10 == 9)
          for (int g = 0; g < 3; ++g)
            statements.AddTail(new KcStmtCreateComposite(name, new KcStringDLP, static_cast<KeGlyphType>(11)));
      }
    }
    benchmark::DoNotOptimize(statements.GetCount());
    statements.DeleteAll();
  }
}
BENCHMARK(BM_RunCompileBaseline)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

std::vector<BYTE> SceneListBytes(KcDrawingDLP& scenes) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    scenes.Serialize(ar);
  }
  std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Writing, reading and copying the bytes of a list of the one scene given
// (which the list takes).
void WriteSceneList(benchmark::State& state, KcDrawing* scene) {
  KcDrawingDLP scenes;
  scenes.AddTail(scene);
  scene->Release();
  for (auto _ : state) benchmark::DoNotOptimize(SceneListBytes(scenes));
  state.counters["bytes"] = static_cast<double>(SceneListBytes(scenes).size());
}

void ReadSceneList(benchmark::State& state, KcDrawing* scene) {
  KcDrawingDLP scenes;
  scenes.AddTail(scene);
  scene->Release();
  std::vector<BYTE> bytes = SceneListBytes(scenes);
  for (auto _ : state) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    KcDrawingDLP read;
    read.Serialize(ar);
    benchmark::DoNotOptimize(read.GetCount());
  }
}

void CopySceneListBytes(benchmark::State& state, KcDrawing* scene) {
  KcDrawingDLP scenes;
  scenes.AddTail(scene);
  scene->Release();
  const std::vector<BYTE> bytes = SceneListBytes(scenes);
  std::vector<BYTE> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
  }
}

void BM_SceneListWrite(benchmark::State& state) { WriteSceneList(state, MakeScene(2000)); }
BENCHMARK(BM_SceneListWrite)->Unit(benchmark::kMillisecond);

void BM_SceneListRead(benchmark::State& state) { ReadSceneList(state, MakeScene(2000)); }
BENCHMARK(BM_SceneListRead)->Unit(benchmark::kMillisecond);

void BM_SceneListCopyBaseline(benchmark::State& state) { CopySceneListBytes(state, MakeScene(2000)); }
BENCHMARK(BM_SceneListCopyBaseline)->Unit(benchmark::kMicrosecond);

// 1,000 inserts into one level; with `same` every node is named "Box".
void Inserts(benchmark::State& state, bool same) {
  for (auto _ : state) {
    auto* scene = new KcDrawing("Bench");
    KcDrawingLevel* level = scene->GetLevelAt(0);
    KcAxisLocatorMap* entry = level->GetAxisMap().Find(nullptr, nullptr);
    for (int i = 0; i < 1000; ++i) {
      auto* node = new KcRectangleNode;
      CString name;
      name.Format("Box%d", i + 1);
      node->SetName(same ? CString("Box") : name);
      level->InsertNode(node, nullptr, entry, true);
      node->Release();
    }
    scene->Release();
  }
}

void BM_InsertSameName(benchmark::State& state) { Inserts(state, true); }
BENCHMARK(BM_InsertSameName)->Unit(benchmark::kMillisecond);

void BM_InsertDistinctNames(benchmark::State& state) { Inserts(state, false); }
BENCHMARK(BM_InsertDistinctNames)->Unit(benchmark::kMillisecond);

// 1,000 distinct rectangles into one group.
void BM_AddChildIntoGroup(benchmark::State& state) {
  for (auto _ : state) {
    auto* group = new KcCompositeNode;
    for (int i = 0; i < 1000; ++i) {
      KcRectangleNode* node = NewRectangle(i);
      group->AddChild(node);
      node->Release();
    }
    group->Release();
  }
}
BENCHMARK(BM_AddChildIntoGroup)->Unit(benchmark::kMillisecond);

// The baseline: the same rectangles added to a level.
void BM_AddNodeIntoLevel(benchmark::State& state) {
  for (auto _ : state) {
    auto* scene = new KcDrawing("Bench");
    KcDrawingLevel* level = scene->GetLevelAt(0);
    for (int i = 0; i < 1000; ++i) {
      KcRectangleNode* node = NewRectangle(i);
      level->AddNode(node);
      node->Release();
    }
    scene->Release();
  }
}
BENCHMARK(BM_AddNodeIntoLevel)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------ shape-node scene

constexpr int kShapeSceneGroups = 342;
constexpr int kTableRows = 50;
constexpr int kTableCells = 10;

// A rectangle with ten properties set.
KcRectangleNode* NewStyledRectangle(int number) {
  KcRectangleNode* node = NewRectangle(number);
  node->SetPointProperty(1, KcWPoint(number % 100, number / 100));
  node->SetBooleanProperty(12, false);
  node->SetBooleanProperty(14, true);
  node->SetTextProperty(15, "tip");
  node->SetSubPropertyNumber(20, 100, 0);
  node->SetSubPropertyNumber(20, 101, 0.02);
  node->SetSubPropertyNumber(21, 1001, 255);
  node->SetSubPropertyBoolean(21, 104, true);
  return node;
}

// kShapeSceneGroups groups of 10 styled rectangles, three deep, and the
// table; the node count goes to *count.
KcDrawing* MakeShapeScene(int* count) {
  auto* scene = new KcDrawing("Shapes");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  KcAxisLocatorMap* entry = level->GetAxisMap().Find(nullptr, nullptr);
  int nodes = 0;
  int number = 0;
  for (int g = 0; g < kShapeSceneGroups; ++g) {
    KcCompositeNode* groups[3];
    for (int depth = 0; depth < 3; ++depth) {
      groups[depth] = new KcCompositeNode;
      CString name;
      name.Format("G%d_%d", g, depth);
      groups[depth]->SetName(name);
    }
    for (int k = 0; k < 10; ++k) {
      KcRectangleNode* node = NewStyledRectangle(++number);
      groups[2]->AddChild(node);
      node->Release();
    }
    groups[1]->AddChild(groups[2]);
    groups[0]->AddChild(groups[1]);
    level->InsertNode(groups[0], nullptr, entry, true);
    for (KcCompositeNode* group : groups) group->Release();
    nodes += 13;
  }
  auto* table = new KcTableNode;
  table->SetName("T");
  for (int r = 0; r < kTableRows; ++r) {
    auto* row = new KcTableRowNode;
    CString name;
    name.Format("Row%d", r);
    row->SetName(name);
    for (int c = 0; c < kTableCells; ++c) {
      auto* cell = new KcTableCellNode;
      name.Format("C%d_%d", r, c);
      cell->SetName(name);
      row->InsertChild(cell, nullptr);
      cell->Release();
    }
    table->InsertChild(row, nullptr);
    row->Release();
  }
  level->InsertNode(table, nullptr, entry, true);
  table->Release();
  nodes += 1 + kTableRows * (1 + kTableCells);
  if (count != nullptr) *count = nodes;
  return scene;
}

void BM_ShapeSceneWrite(benchmark::State& state) {
  int nodes = 0;
  WriteSceneList(state, MakeShapeScene(&nodes));
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_ShapeSceneWrite)->Unit(benchmark::kMillisecond);

void BM_ShapeSceneRead(benchmark::State& state) { ReadSceneList(state, MakeShapeScene(nullptr)); }
BENCHMARK(BM_ShapeSceneRead)->Unit(benchmark::kMillisecond);

void BM_ShapeSceneCopyBaseline(benchmark::State& state) { CopySceneListBytes(state, MakeShapeScene(nullptr)); }
BENCHMARK(BM_ShapeSceneCopyBaseline)->Unit(benchmark::kMicrosecond);

// Argument 0 the design compile, 1 the run compile.
void BM_ShapeSceneCompile(benchmark::State& state) {
  KcDrawing* scene = MakeShapeScene(nullptr);
  KcDrawingLevel* level = scene->GetLevelAt(0);
  int statements = 0;
  for (auto _ : state) {
    KcCompileSceneContext context(static_cast<int>(state.range(0)), 0);
    level->Compile(&context, nullptr, nullptr);
    statements = static_cast<int>(context.GetStatements()->GetCount());
  }
  state.counters["statements"] = statements;
  scene->Release();
}
BENCHMARK(BM_ShapeSceneCompile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The statements of that scene made directly: per rectangle its creation,
// ten settings and the bracket; per group, row, cell and table a composite
// and a bracket.
void BM_ShapeSceneCompileBaseline(benchmark::State& state) {
  const int composites = kShapeSceneGroups * 3 + 1 + kTableRows * (1 + kTableCells);
  for (auto _ : state) {
    KcAxlStmtDLP statements;
    for (int i = 0; i < kShapeSceneGroups * 10; ++i) {
      CString name;
      name.Format("R%d", i);
      statements.AddTail(new KcStmtCreateGraphic(name, static_cast<KeGlyphType>(6)));
      statements.AddTail(new KcStmtBeginProperties(name));
      for (LONG id = 1; id <= 10; ++id)
        statements.AddTail(
            new KcStmtSetNumericProperty(name, new KcPropertyPath(id), SFFloat, new KcNftnConstant(10.0)));
      statements.AddTail(new KcStmtEndProperties(name));
    }
    for (int i = 0; i < composites; ++i) {
      CString name;
      name.Format("C%d", i);
      statements.AddTail(new KcStmtCreateComposite(name, new KcStringDLP, static_cast<KeGlyphType>(11)));
      statements.AddTail(new KcStmtBeginProperties(name));
      statements.AddTail(new KcStmtEndProperties(name));
    }
    benchmark::DoNotOptimize(statements.GetCount());
    statements.DeleteAll();
  }
}
BENCHMARK(BM_ShapeSceneCompileBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
