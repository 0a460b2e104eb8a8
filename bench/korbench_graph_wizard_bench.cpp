// The graph wizard's scatter over the sample database's 10,000 orders
// (query "SELECT X, Y FROM Orders", X and Y chosen), beside the same graph
// made with the scripted wizard kvfactory uses, in the same run:
//   build: the real wizard run modally from step 2 to Finish (its pages
//   answered as a designer would), the graph built and inserted into a new
//   scene, beside the scripted wizard's build and insert. Aim: at most 3x.
//   paint: each scene run as the run-time view runs it, with its 10,000
//   rows, to the first complete picture. Aim: at most 1.1x.
// The sample database is made by korworld beside the benchmark.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/graphwizard/scatter_chart.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/scene/scene_render.h"
#include "client/korbench/shell/korbench_app.h"
#include "platform/afx/dialogs/property_sheet.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"

namespace {

// Step 2 goes on with the chosen (first) query; the scatter's step takes X
// and Y and finishes.
class WizardAnswers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    using korvane::DialogControlValue;
    if (dialog.templateId == IDD_GRWIZ_STEP2) return korvane::DialogAnswer{{}, ID_WIZNEXT};
    if (dialog.templateId == IDD_GRWIZ_SCATTER_CHART)
      return korvane::DialogAnswer{
          {DialogControlValue::Text(IDC_GRWIZ_X_VALUE, "X"), DialogControlValue::Text(IDC_GRWIZ_Y_VALUE, "Y")},
          ID_WIZFINISH};
    return korvane::DialogAnswer{{}, IDCANCEL};
  }
};

std::string ProgramFolder() {
  char path[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return length > 0 ? std::filesystem::path(std::string(path, static_cast<size_t>(length))).parent_path().string()
                    : std::string(".");
}

// The sample database and its data source, made once in a folder of the
// benchmark's own.
std::string MakeSample() {
  const std::string folder = std::filesystem::temp_directory_path().string() + "/korbench_graph_wizard_bench_" +
                             std::to_string(getpid());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/home");
  setenv("KORVANE_HOME", (folder + "/home").c_str(), 1);
  const std::string command = ProgramFolder() + "/korworld sample " + folder + "/demo > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::string();
  setenv("ODBCSYSINI", (folder + "/demo/odbc").c_str(), 1);
  setenv("ODBCINI", (folder + "/demo/odbc/odbc.ini").c_str(), 1);
  return folder;
}

struct Fixture {
  Fixture() : folder(MakeSample()), scope(answers), app("korbench_graph_wizard_bench") {
    app.CreateMainFrame();
    auto* query = new KcQuery("XY");
    query->SetConnectionName("Demo");
    query->SetSql("SELECT X, Y FROM Orders");
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    document.AddQuery(query);
    query->Release();
  }
  ~Fixture() { std::filesystem::remove_all(folder); }

  // A new scene of the document holding the factory's graph; null when
  // nothing was built.
  KcDrawing* BuildScene(KcShapeNodeFactory& factory, const char* name) {
    auto* scene = new KcDrawing;
    scene->SetName(name);
    document.AddDrawing(scene);
    auto* level = new KcDrawingLevel(scene);
    scene->AppendLevel(level, false);
    level->Release();
    KcDrawingNode* node = factory.CreateNode(&document, level);
    if (node == nullptr) {
      document.RemoveDrawing(scene);
      scene->Release();
      return nullptr;
    }
    level->AddNode(node);
    node->Release();
    return scene;
  }
  void Drop(KcDrawing* scene) {
    if (scene == nullptr) return;
    document.RemoveDrawing(scene);
    scene->Release();
  }

  std::string folder;
  WizardAnswers answers;
  korvane::ScopedModalResponder scope;
  KcKorbenchApp app;
  KcProjectDoc document;
  KcScatterChartFactory factory;
  // The first paint opens the data source and adds the connection Demo.
  bool connected = false;
};

Fixture& TheFixture() {
  static Fixture* fixture = new Fixture;
  return *fixture;
}

void Fill(KcShapeNodeFactory*, KcGrWizOptionDLP& records) {
  if (auto* record = records.Find<KcPointChartOption>()) {
    record->m_xColumn = "X";
    record->m_yColumn = "Y";
  }
}

// Baseline: the scripted wizard's build and insert.
void BM_ScriptedScatterBuild(benchmark::State& state) {
  Fixture& fixture = TheFixture();
  KcScriptedGraphWizardMaker scripted("XY", Fill);
  for (auto _ : state) {
    KcDrawing* scene = fixture.BuildScene(fixture.factory, "Scripted");
    if (scene == nullptr) state.SkipWithError("nothing built");
    state.PauseTiming();
    fixture.Drop(scene);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ScriptedScatterBuild)->Unit(benchmark::kMillisecond);

// The studio's wizard, step 2 to Finish, then the same build and insert.
void BM_WizardScatterBuild(benchmark::State& state) {
  Fixture& fixture = TheFixture();
  for (auto _ : state) {
    KcDrawing* scene = fixture.BuildScene(fixture.factory, "Wizard");
    if (scene == nullptr) state.SkipWithError("nothing built");
    state.PauseTiming();
    fixture.Drop(scene);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WizardScatterBuild)->Unit(benchmark::kMillisecond);

// The scene run with its 10,000 rows to the first complete picture.
void Paint(benchmark::State& state, bool wizard) {
  Fixture& fixture = TheFixture();
  KcDrawing* scene = nullptr;
  if (wizard) {
    scene = fixture.BuildScene(fixture.factory, "Wizard");
  } else {
    KcScriptedGraphWizardMaker scripted("XY", Fill);
    scene = fixture.BuildScene(fixture.factory, "Scripted");
  }
  if (scene == nullptr) {
    state.SkipWithError("nothing built");
    return;
  }
  RenderOptions options;
  options.width = 800;
  options.height = 600;
  options.view[0] = -0.5;
  options.view[1] = -0.5;
  options.view[2] = 3.5;
  options.view[3] = 2.5;
  const std::string png = fixture.folder + (wizard ? "/wizard.png" : "/scripted.png");
  // One picture first, untimed: the data source opens and the caches fill.
  if (!fixture.connected) options.connections.emplace_back("Demo", "KorvaneDemo");
  fixture.connected = RenderScene(fixture.document, scene, options, png);
  options.connections.clear();
  for (auto _ : state) {
    if (!fixture.connected) options.connections.emplace_back("Demo", "KorvaneDemo");
    if (!RenderScene(fixture.document, scene, options, png)) state.SkipWithError("the scene did not show");
    fixture.connected = true;
    options.connections.clear();
  }
  fixture.Drop(scene);
}
void BM_ScriptedScatterPaint(benchmark::State& state) { Paint(state, false); }
void BM_WizardScatterPaint(benchmark::State& state) { Paint(state, true); }
BENCHMARK(BM_ScriptedScatterPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WizardScatterPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
