// The graph wizard's scatter over the sample database's 10,000 orders
// (query "SELECT X, Y FROM Orders", X and Y chosen), beside the same graph
// made with the scripted wizard kvfactory uses, in the same run:
//   build: the real wizard run modally from step 2 to Finish (its pages
//   answered as a designer would), the graph built and inserted, as the
//   studio inserts it (one undoable command, the insert hint), into the
//   new scene the design view shows, and the view painted with it (the
//   view adds the graph's objects alone), beside the scripted wizard's
//   build and insert. Aim: at most 3x. The scripted build inserted and
//   shown the same way is beside them, to tell the wizard's share from the
//   view's. Each measured region's instructions are counted under
//   callgrind (bench/count_instructions.sh).
//   floor: what any wizard that shows its pages must spend, in parts: its
//   windows alone (step 2 to Finish with nothing built, and step 2
//   cancelled at once), and the insert of a graph built beforehand with
//   the design view's objects made for it, without the paint.
//   paint: each scene run as kvscene render runs it (the studio started and
//   the connection opened each time), with its 10,000 rows, to the first
//   complete picture, its instructions counted as well. Aim: at most 1.1x.
// The sample database is made by korworld beside the benchmark.
//
// Figures (bench preset, thread CPU, medians, 8 cores shared with other
// builds):
//   before (every page window made when the sheet opened, load 11):
//     wizard 3.61 ms beside scripted 0.155 ms (23x), without the rebuild.
//   after (a page made when first shown, its side picture loaded then,
//   masked pictures and repeated text lines drawn without the general
//   paths, load 21):
//     wizard without the rebuild 2.27 ms beside 0.147 ms (15x);
//     wizard with the rebuild    4.45 ms beside 0.165 ms (27x), the
//     scripted build with the same rebuild taking 1.55 ms.
//   Aim 3x: missed. What is left is the sheet and its two shown pages as
//   real windows: made, laid out and painted (text, frames, buttons) in
//   the modal loop, and the activation of the sheet over the studio.
//   Profiled again (perf, load 30): of the wizard's run, the new windows'
//   surfaces (made white, then erased) take about an eighth, the design
//   view's own paint that the rebuild leaves to the next message loop
//   (which is the wizard's) a sixth, the two pages' controls and side
//   pictures (decoded and masked per page) a fifth; the rest is spread
//   over frames, buttons and text. With template fonts measured once and
//   unchanged wizard buttons left alone (load 40): wizard 6.91 ms beside
//   scripted 0.239 ms (29x) and the scripted build with the rebuild
//   2.57 ms: no change beyond the noise. The aim compares the wizard with
//   the view's rebuild against a build without one: the rebuild alone is
//   six to ten times the scripted build (loads 30 to 40), so 3x cannot be
//   held while it is timed;
//   the wizard with the rebuild is 2.7 to 3.6 times the scripted build
//   with the same rebuild.
//   The view then made only the inserted graph's objects on the insert
//   hint (the graph inserted through the document, as the studio does,
//   into the scene the view shows, and painted once), and the pages showed
//   one side picture decoded and masked once per process. Thread CPU,
//   medians of 3, the old and new programs in turn (load 20 to 27):
//     before: wizard 6.17 / 7.99 ms beside scripted 0.282 / 0.271 ms
//             (22x / 29x); scripted with the rebuild 2.70 / 2.10 ms;
//     after:  wizard 6.40 / 5.16 ms beside scripted 0.194 / 0.265 ms
//             (33x / 19x: the load's noise); scripted inserted and shown
//             1.72 / 1.58 ms.
//   Instructions (callgrind, per measured region): scripted build 0.574 M;
//   scripted inserted and shown 4.13 M (the view's paint of 1000 x 800
//   pixels is about 3 M of it); wizard 16.8 M before the shared side
//   picture, 14.1 M after (25x the scripted build). Aim 3x: missed. What
//   is left in the wizard's run: new window surfaces made zeroed and then
//   filled (about a fifth), the view's paint, resource look-ups through the
//   module chain (about a twelfth), the pages' controls and frames.
//   Then: each thread remembers the module found per resource, new window
//   surfaces are made over memory nothing clears (each pixel written
//   once), the view makes an inserted graph's objects in place also in a
//   level without shapes (the bench's new scene was compiled whole at the
//   next paint), an insertion repaints only the new objects and the
//   selection they replace, and a few grip squares make their region band
//   by band instead of over a grid of the whole selection's box.
//   Instructions per region, main then this change (same session; with
//   the sample database, whose absence changes nothing here):
//     scripted build and insert (the aim's baseline) 0.540 / 0.524 M;
//     wizard, step 2 to Finish, built, inserted, shown
//                                     14.64 / 9.54 M (27.1x / 18.2x);
//     scripted, inserted and shown    4.05 / 2.61 M;
//     floor: sheet at step 2 cancelled at once     6.00 / 3.61 M (6.9x);
//            step 2 to Finish, nothing built      10.13 / 6.71 M (12.8x);
//            insert with the view's objects, unpainted 0.61 / 0.63 M.
//   So a wizard that shows its two pages, builds, inserts and has the view
//   make the objects spends at least 6.71 + 0.52 + 0.63 = 7.86 M (15x)
//   before any paint; even a sheet cancelled at step 2 is 6.9x. Aim 3x
//   (1.57 M) cannot be held by a wizard that shows real pages: their
//   windows alone would have to cost under 0.42 M, a sixteenth of today.
//   Like for like, the wizard is 3.7x the scripted build inserted and
//   shown. What the windows spend now: each control's surface made,
//   whitened, its frame painted, erased and painted (text layout, frames,
//   buttons, the list views), the sheet activated over the studio.
//   paint: 499.98 / 487.49 M scripted, 500.15 / 494.68 M wizard:
//   1.000x / 1.015x (aim 1.1x, held).
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/instruction_count.h"
#include "bench/studio_sample.h"
#include "client/korbench/design/command.h"
#include "client/korbench/design/design_view.h"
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
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"

namespace {

// Step 2 goes on with the chosen (first) query; the scatter's step takes X
// and Y and finishes.
// With cancelAtStep2 the wizard is cancelled as soon as step 2 shows.
class WizardAnswers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    using korvane::DialogControlValue;
    if (dialog.templateId == IDD_GRWIZ_STEP2) return korvane::DialogAnswer{{}, cancelAtStep2 ? IDCANCEL : ID_WIZNEXT};
    if (dialog.templateId == IDD_GRWIZ_SCATTER_CHART)
      return korvane::DialogAnswer{
          {DialogControlValue::Text(IDC_GRWIZ_X_VALUE, "X"), DialogControlValue::Text(IDC_GRWIZ_Y_VALUE, "Y")},
          ID_WIZFINISH};
    return korvane::DialogAnswer{{}, IDCANCEL};
  }

  bool cancelAtStep2 = false;
};

struct Fixture {
  // The wizard's runs hold the studio's application object (Studio()); a
  // paint makes its own in RenderScene, so none may live then.
  Fixture() : sample("korbench_graph_wizard_bench"), folder(sample.Folder()), scope(answers) {
    auto* query = new KcQuery("XY");
    query->SetConnectionName("Demo");
    query->SetSql("SELECT X, Y FROM Orders");
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    document.AddQuery(query);
    query->Release();
  }

  // A new, empty scene of the document.
  KcDrawing* NewScene(const char* name) {
    auto* scene = new KcDrawing;
    scene->SetName(name);
    document.AddDrawing(scene);
    auto* level = new KcDrawingLevel(scene);
    scene->AppendLevel(level, false);
    level->Release();
    return scene;
  }
  // A new scene of the document holding the factory's graph, put in as
  // kvfactory puts it; null when nothing was built.
  KcDrawing* BuildScene(KcShapeNodeFactory& factory, const char* name) {
    KcDrawing* scene = NewScene(name);
    KcDrawingLevel* level = scene->GetLevelAt(0);
    KcDrawingNode* node = factory.CreateNode(&document, level);
    if (node == nullptr) {
      Drop(scene);
      return nullptr;
    }
    level->AddNode(node);
    node->Release();
    return scene;
  }
  // The factory's graph inserted into the scene as the studio inserts it
  // (one undoable command, the insert hint to the views); false when
  // nothing was built.
  bool InsertInto(KcShapeNodeFactory& factory, KcDrawing* scene) {
    KcDrawingLevel* level = scene->GetLevelAt(0);
    KcDrawingNode* node = factory.CreateNode(&document, level);
    if (node == nullptr) return false;
    const bool inserted = document.InsertShape(level, node, nullptr, nullptr, nullptr, nullptr);
    node->Release();
    return inserted;
  }
  void Drop(KcDrawing* scene) {
    if (scene == nullptr) return;
    GetStudioCommandMgr()->AddCommand(nullptr);
    document.RemoveDrawing(scene);
    scene->Release();
  }

  korvane::bench::StudioSample sample;
  std::string folder;
  WizardAnswers answers;
  korvane::ScopedModalResponder scope;
  KcProjectDoc document;
  KcScatterChartFactory factory;
};

// The studio's application object with its main frame, for as long as a
// wizard runs.
class Studio {
 public:
  Studio() : m_app("korbench_graph_wizard_bench") { m_app.CreateMainFrame(); }

 private:
  KcKorbenchApp m_app;
};

// A design view of 1000 x 800 pixels in a window of its own, a view of the
// document (so that it gets the document's update hints).
class DesignView {
 public:
  explicit DesignView(KcProjectDoc& document) : m_document(document) {
    m_host.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800, nullptr, nullptr);
    m_view = new KcDesignView;
    m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 800), &m_host, 0xE900, nullptr);
    m_document.AddView(m_view);
    korvane::DispatchPendingMessages();
  }
  ~DesignView() {
    m_view->SetLevel(nullptr);
    m_document.RemoveView(m_view);
    m_host.DestroyWindow();
  }
  DesignView(const DesignView&) = delete;
  DesignView& operator=(const DesignView&) = delete;

  // The view shows the scene's first level, compiled and painted, as the
  // scene frame a designer opened shows it.
  void Show(KcDrawing* scene) {
    m_view->SetLevel(scene->GetLevelAt(0));
    m_view->RefreshContent();
    Paint();
  }
  // What the view has to paint, painted now.
  void Paint() {
    korvane::DispatchPendingMessages();
    m_view->UpdateWindow();
  }
  // The view's objects for what it shows, made now when an update left
  // them to the next paint (without painting).
  void MakeContent() {
    if (!m_view->HasValidContent()) m_view->RefreshContent();
  }
  void Clear() {
    m_view->SetLevel(nullptr);
    korvane::DispatchPendingMessages();
  }

 private:
  KcProjectDoc& m_document;
  CWnd m_host;
  KcDesignView* m_view = nullptr;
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
  const Studio studio;
  KcScriptedGraphWizardMaker scripted("XY", Fill);
  InstructionCount count("ScriptedScatterBuild");
  for (auto _ : state) {
    KcDrawing* scene = nullptr;
    {
      const InstructionCount::Region region(count);
      scene = fixture.BuildScene(fixture.factory, "Scripted");
    }
    if (scene == nullptr) state.SkipWithError("nothing built");
    state.PauseTiming();
    fixture.Drop(scene);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ScriptedScatterBuild)->Unit(benchmark::kMillisecond);

// What a run over a shown scene measures.
enum class Measured {
  BuildInsertPaint,  // the graph built, inserted and the view painted with it
  InsertOnly,        // a graph built beforehand inserted and the view's objects made, unpainted
  WizardFinished,    // the wizard from step 2 to Finish, nothing built
  WizardCancelled,   // the wizard opened at step 2 and cancelled at once
};

// The studio's wizard run over the document as the factory runs it; true
// when it finished.
bool RunWizardAlone(Fixture& fixture) {
  std::unique_ptr<KiGraphWizard> wizard(KiGraphWizard::Create(nullptr, &fixture.document, 1, 1, 1));
  if (wizard == nullptr) return false;
  wizard->SetFactory(&fixture.factory);
  return wizard->DoModal() == KiGraphWizard::kFinish;
}

// A new scene shown in the design view; then (timed) what `measured` says.
void InsertShown(benchmark::State& state, const char* name, bool scripted, Measured measured = Measured::BuildInsertPaint) {
  Fixture& fixture = TheFixture();
  const Studio studio;
  // Made after the studio, whose wizard maker it stands in for.
  std::optional<KcScriptedGraphWizardMaker> maker;
  if (scripted) maker.emplace("XY", Fill);
  DesignView view(fixture.document);
  fixture.answers.cancelAtStep2 = measured == Measured::WizardCancelled;
  InstructionCount count(std::string(name) + "ScatterInsertShown");
  for (auto _ : state) {
    state.PauseTiming();
    KcDrawing* scene = fixture.NewScene(name);
    view.Show(scene);
    KcDrawingNode* built = nullptr;
    if (measured == Measured::InsertOnly) built = fixture.factory.CreateNode(&fixture.document, scene->GetLevelAt(0));
    state.ResumeTiming();
    bool done = false;
    {
      const InstructionCount::Region region(count);
      switch (measured) {
        case Measured::BuildInsertPaint:
          done = fixture.InsertInto(fixture.factory, scene);
          view.Paint();
          break;
        case Measured::InsertOnly:
          done = built != nullptr && fixture.document.InsertShape(scene->GetLevelAt(0), built, nullptr, nullptr,
                                                                   nullptr, nullptr);
          view.MakeContent();
          break;
        case Measured::WizardFinished:
          done = RunWizardAlone(fixture);
          break;
        case Measured::WizardCancelled:
          done = !RunWizardAlone(fixture);
          break;
      }
    }
    state.PauseTiming();
    if (built != nullptr) built->Release();
    view.Clear();
    fixture.Drop(scene);
    state.ResumeTiming();
    if (!done) {
      state.SkipWithError("the run did not end as asked");
      break;
    }
  }
  fixture.answers.cancelAtStep2 = false;
}

// The scripted build, inserted and shown as the wizard's is (for
// comparison only: the aim's baseline is the build and insert alone).
void BM_ScriptedScatterBuildAndRebuild(benchmark::State& state) { InsertShown(state, "Scripted", true); }
BENCHMARK(BM_ScriptedScatterBuildAndRebuild)->Unit(benchmark::kMillisecond);

// The studio's wizard, step 2 to Finish, then the graph built and inserted
// into the scene the design view shows, and the view painted with it.
void BM_WizardScatterBuild(benchmark::State& state) { InsertShown(state, "Wizard", false); }
BENCHMARK(BM_WizardScatterBuild)->Unit(benchmark::kMillisecond);

// The floor of any wizard that shows its pages, in parts: the wizard's
// windows alone (step 2 to Finish, and step 2 cancelled at once), and the
// insert of a graph built beforehand with the view's objects made for it,
// without the paint.
void BM_WizardWindowsFinished(benchmark::State& state) {
  InsertShown(state, "WindowsFinished", false, Measured::WizardFinished);
}
BENCHMARK(BM_WizardWindowsFinished)->Unit(benchmark::kMillisecond);
void BM_WizardWindowsCancelled(benchmark::State& state) {
  InsertShown(state, "WindowsCancelled", false, Measured::WizardCancelled);
}
BENCHMARK(BM_WizardWindowsCancelled)->Unit(benchmark::kMillisecond);
void BM_ScatterInsertWithoutPaint(benchmark::State& state) {
  InsertShown(state, "InsertOnly", true, Measured::InsertOnly);
}
BENCHMARK(BM_ScatterInsertWithoutPaint)->Unit(benchmark::kMillisecond);

// The scene run with its 10,000 rows to the first complete picture.
void Paint(benchmark::State& state, bool wizard) {
  Fixture& fixture = TheFixture();
  KcDrawing* scene = nullptr;
  {
    const Studio studio;
    if (wizard) {
      scene = fixture.BuildScene(fixture.factory, "Wizard");
    } else {
      KcScriptedGraphWizardMaker scripted("XY", Fill);
      scene = fixture.BuildScene(fixture.factory, "Scripted");
    }
  }
  if (scene == nullptr) {
    state.SkipWithError("nothing built");
    return;
  }
  RenderOptions options = korvane::bench::PictureOptions(800, 600, -0.5, -0.5, 3.5, 2.5);
  options.connections.assign({{"Demo", "KorvaneDemo"}});
  const std::string png = fixture.folder + (wizard ? "/wizard.png" : "/scripted.png");
  // The first run opens what later runs find open, as PaintTimed does.
  if (!RenderScene(fixture.document, scene, options, png)) state.SkipWithError("the scene did not show");
  InstructionCount count(wizard ? "WizardScatterPaint" : "ScriptedScatterPaint");
  for (auto _ : state) {
    const InstructionCount::Region region(count);
    if (!RenderScene(fixture.document, scene, options, png)) state.SkipWithError("the scene did not show");
  }
  fixture.Drop(scene);
}
void BM_ScriptedScatterPaint(benchmark::State& state) { Paint(state, false); }
void BM_WizardScatterPaint(benchmark::State& state) { Paint(state, true); }
BENCHMARK(BM_ScriptedScatterPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WizardScatterPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
