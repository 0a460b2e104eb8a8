// Scenes built by create methods, beside the same glyphs made in C++.
//
// A create method that makes a rectangle and sets ten of its properties
// (width, height, shadow colour, visibility, three through the fill group
// and three through the line group) runs 10,000 and 100,000 times, each
// run registering its rectangle under the same name in the context; the
// baseline makes the same rectangles in a plain loop through SetPropertyEx
// with the same values and groups.
//
// A set-property statement resolves its target twice (once to record the
// property's name for error texts, once to set it). BM_ResolveTargets times
// one resolution of each of the ten statements' targets per rectangle: the
// cost that one resolution instead of two would save.
#include <benchmark/benchmark.h>

#include <vector>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/stmts/block_stmts.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/axl_context.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/field_variant.h"

namespace {

class BenchContext : public KcAxlContext {
 public:
  BenchContext() : KcAxlContext(nullptr, 100) {}
  KcViewerClass* GetViewerClass(const CString&) override { return nullptr; }
  KcExecRes* GetResource(const CString&) override { return nullptr; }
  bool GetStockImageCookie(const CString&, DWORD&) override { return false; }
  KcDbMgr* GetDbMgr(const CString&) override { return nullptr; }
  KcDbConnInfo* GetConnInfo(const CString&) override { return nullptr; }
};

struct Setting {
  LONG group;  // 0: the object itself
  LONG dispId;
  double value;
};

const Setting kSettings[] = {
    {0, KcBoxShapeObj::WidthDispId, 1.5},
    {0, KcBoxShapeObj::HeightDispId, 0.75},
    {0, KcBoxShapeObj::ShadowColorDispId, double(RGB(90, 90, 90))},
    {KcBoxShapeObj::FillStyleDispId, KcBrushObj::FillTypeDispId, 1},
    {KcBoxShapeObj::FillStyleDispId, KcBrushObj::ForegroundColorDispId, double(RGB(70, 140, 220))},
    {KcBoxShapeObj::FillStyleDispId, KcBrushObj::BackgroundColorDispId, double(RGB(255, 255, 255))},
    {KcBoxShapeObj::LineStyleDispId, KcPenObj::LineColorDispId, double(RGB(0, 0, 0))},
    {KcBoxShapeObj::LineStyleDispId, KcPenObj::LineWidthDispId, 2},
    {KcBoxShapeObj::LineStyleDispId, KcPenObj::LineTypeDispId, 0},
};

KcPropertyPath* Path(const Setting& setting) {
  if (setting.group == 0) return new KcPropertyPath(setting.dispId);
  auto* head = new KcPropertyPath(setting.group);
  head->Append(new KcPropertyPath(setting.dispId));
  return head;
}

KcStmtBlock* CreateMethod() {
  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(new KcStmtCreateGraphic("Box", RectangleObj));
  statements->AddTail(new KcStmtBeginProperties("Box"));
  for (const Setting& setting : kSettings)
    statements->AddTail(new KcStmtSetNumericProperty("Box", Path(setting), kAnyFieldType,
                                                     new KcNftnConstant(setting.value)));
  statements->AddTail(new KcStmtSetBooleanProperty("Box", new KcPropertyPath(KcBoxShapeObj::VisibleDispId),
                                                   kAnyFieldType, new KcBftnConstant(true)));
  statements->AddTail(new KcStmtEndProperties("Box"));
  return new KcStmtBlock(statements);
}

void BM_CreateMethodRectangles(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  KcStmtBlock* method = CreateMethod();
  for (auto _ : state) {
    BenchContext ctx;
    for (int i = 0; i < count; ++i) method->Perform(&ctx);
  }
  delete method;
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_SetPropertyExRectangles(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    BenchContext ctx;
    for (int i = 0; i < count; ++i) {
      auto* box = new KcRectangleObj(nullptr);
      box->OnPropertiesBegin(&ctx);
      KcFieldVariant value;
      for (const Setting& setting : kSettings) {
        value.SetFloat(setting.value);
        KcPropertyTarget* target = setting.group == 0 ? box : box->GetPropertyInterface(setting.group);
        target->SetPropertyEx(&ctx, "Box", setting.dispId, value);
      }
      value.SetBoolean(true);
      box->SetPropertyEx(&ctx, "Box", KcBoxShapeObj::VisibleDispId, value);
      box->OnPropertiesComplete(&ctx);
      ctx.PutGlyph("Box", box);
      box->Release();
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_ResolveTargets(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<KcPropertyPath*> paths;
  for (const Setting& setting : kSettings) paths.push_back(Path(setting));
  paths.push_back(new KcPropertyPath(KcBoxShapeObj::VisibleDispId));
  BenchContext ctx;
  auto* box = new KcRectangleObj(nullptr);
  ctx.PutGlyph("Box", box);
  box->Release();
  const CString id("Box");
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      for (const KcPropertyPath* path : paths) {
        CString name;
        LONG dispId = 0;
        benchmark::DoNotOptimize(ctx.GetPropertyTarget(id, path, name, &dispId, nullptr));
      }
    }
  }
  for (KcPropertyPath* path : paths) delete path;
  state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_CreateMethodRectangles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetPropertyExRectangles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveTargets)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
