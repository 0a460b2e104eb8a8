// The scene model, each case beside a baseline in the same run:
// - the run-mode compile of a scene of 3 levels of N rectangles (three
//   constant properties each, in groups nested three deep), N = 2,000 and
//   4,000, beside a loop that makes the same statements directly;
// - writing and reading the scene list of that scene (N = 2,000), beside
//   copying its bytes;
// - 1,000 inserts of nodes all named "Box" (each numbered past the taken
//   names) beside 1,000 inserts of distinct names;
// - 1,000 AddChild into one group (each checking its name against the
//   group's subtree) beside 1,000 AddNode into a level.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "axl/stmts/create_method.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "gpk/props/property_path.h"
#include "client/korbench/nodes/graphic_node.h"
#include "client/korbench/nodes/group_node.h"
#include "client/korbench/scene/drawing.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/module.h"

namespace {

// The studio's texts, as in the studio.
class StudioTexts {
 public:
  StudioTexts() : m_library(LoadLibraryA("korbenchres.dll")) {
    if (m_library != nullptr) AfxSetResourceHandle(m_library);
  }

 private:
  HINSTANCE m_library;
};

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

void BM_SceneListWrite(benchmark::State& state) {
  KcDrawingDLP scenes;
  KcDrawing* scene = MakeScene(2000);
  scenes.AddTail(scene);
  scene->Release();
  for (auto _ : state) benchmark::DoNotOptimize(SceneListBytes(scenes));
  state.counters["bytes"] = static_cast<double>(SceneListBytes(scenes).size());
}
BENCHMARK(BM_SceneListWrite)->Unit(benchmark::kMillisecond);

void BM_SceneListRead(benchmark::State& state) {
  KcDrawingDLP scenes;
  KcDrawing* scene = MakeScene(2000);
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
BENCHMARK(BM_SceneListRead)->Unit(benchmark::kMillisecond);

void BM_SceneListCopyBaseline(benchmark::State& state) {
  KcDrawingDLP scenes;
  KcDrawing* scene = MakeScene(2000);
  scenes.AddTail(scene);
  scene->Release();
  const std::vector<BYTE> bytes = SceneListBytes(scenes);
  std::vector<BYTE> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
  }
}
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

}  // namespace

BENCHMARK_MAIN();
