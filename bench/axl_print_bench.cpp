// Printing a scene: 2,000 boxes in a composite under a scene and a table of
// 10,000 rows paginated onto A4 (breaks both ways, tables split), beside
// one pass over the same objects' boxes. Each iteration builds the scene
// afresh (untimed), since pagination moves the objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "axl/world/print_area.h"
#include "axl/world/scene_obj.h"
#include "axl/world/table_obj.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/afx/print_dialogs.h"
#include "platform/kernel/memory.h"

namespace {

constexpr int kBoxes = 2000;
constexpr int kRows = 10000;

// The scene: boxes of 1.5 by 0.8 inches in rows of 40 (so that page edges
// cut some), and the table below them.
struct Scene {
  Scene() : canvas(gpk_test::MakeTestCanvas(800, 600)) {
    canvas->InchesToWorldDim(1, &inch, false);
    scene = new KcSceneObj("Scene", canvas);
    canvas->AddObj(scene);
    auto* composite = new KcCompositeObj(canvas, nullptr);
    scene->AddDisplayObject(composite);
    composite->Release();
    KcGraphicObjDLP children;
    for (int i = 0; i < kBoxes; ++i) {
      const double x = (i % 40) * 1.7 * inch, y = -(i / 40) * 1.1 * inch;
      auto* box = new gpk_test::TestBox(canvas, KcWBox(x, y - 0.8 * inch, x + 1.5 * inch, y));
      children.AddTail(box);
      all.push_back(box);
      box->Release();
    }
    table = new KcTableObj(canvas);
    KcGraphicObjDLP rows;
    for (int i = 0; i < kRows; ++i) {
      auto* row = new gpk_test::TestBox(canvas, KcWBox(0, 0, 3 * inch, 0.3 * inch));
      rows.AddTail(row);
      all.push_back(row);
      row->Release();
    }
    table->SetChildObjects(&rows);
    gpk_test::CollectingContext context;
    table->OnPropertiesBegin(&context);
    KcFieldVariant value;
    value.SetPoint(KcWPoint(0, -(kBoxes / 40 + 1) * 1.1));
    table->SetPropertyEx(&context, "Table", KcTableObj::LocationDispId, value);
    table->OnPropertiesComplete(&context);
    children.AddTail(table);
    composite->SetChildObjects(&children);
    composite->UpdateCompositeBox();
    scene->UpdateCompositeBox();
  }
  ~Scene() {
    KcPrintArea::ClearCanvasMaps(canvas);
    table->Release();
    scene->ClearDisplayObjects();
    canvas->RemoveObj(scene);
    scene->Release();
  }

  gpk_test::Ref<KcGraphicCanvas> canvas;
  KcSceneObj* scene = nullptr;
  KcTableObj* table = nullptr;
  std::vector<KcGraphicObj*> all;
  double inch = 0;
};

void Paginate(benchmark::State& state) {
  CPrintDialog dialog(FALSE);
  if (!dialog.GetDefaults()) {
    state.SkipWithError("no printer");
    return;
  }
  KcPageSetup* pageSetup = new KcPageSetup;
  pageSetup->SetPaperSize(DMPAPER_A4);
  for (auto _ : state) {
    state.PauseTiming();
    auto* scene = new Scene;
    state.ResumeTiming();
    KcPrintArea area(scene->canvas, pageSetup);
    area.SetInsertObjectBreaks(KcPrintArea::AxisBoth, true);
    if (!area.Initialize(&dialog, false) || !area.Paginate()) state.SkipWithError("pagination failed");
    benchmark::DoNotOptimize(area.GetNumPages());
    state.PauseTiming();
    delete scene;
    state.ResumeTiming();
  }
  pageSetup->Release();
  if (dialog.m_pd.hDC != nullptr) ::DeleteDC(dialog.m_pd.hDC);
  ::GlobalFree(dialog.m_pd.hDevMode);
  ::GlobalFree(dialog.m_pd.hDevNames);
}
BENCHMARK(Paginate)->Unit(benchmark::kMillisecond);

// The baseline: one pass over the boxes of the same objects.
void OnePassOverTheBoxes(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    KcWBox area = scene.all.front()->get_bbox();
    for (KcGraphicObj* graphic : scene.all) {
      const KcWBox box = graphic->get_bbox();
      area.include(&box);
    }
    benchmark::DoNotOptimize(area);
  }
}
BENCHMARK(OnePassOverTheBoxes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
