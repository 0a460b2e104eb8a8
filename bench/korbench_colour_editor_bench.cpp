// The colour map editor's Distribute: a blended map given 255 break points
// over its range in rainbow colours, its strip laid out again and painted
// into a bitmap of the strip's size, beside a baseline of 255 rainbow
// colours filled into an array and one fill per segment of the same strip.
#include <benchmark/benchmark.h>

#include <vector>

#include "axl/functions/value_map_res.h"
#include "client/korbench/graphwizard/colour_map_editor.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"
#include "platform/kernel/crt.h"

namespace {

constexpr int kBreakPoints = 255;
// The editor's strip less its margins.
const CRect kInner(5, 5, 429, 48);

struct StripSurface {
  StripSurface() {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(kInner.right + 5, kInner.bottom + 5, 1, 32, nullptr);
    old = dc.SelectObject(&bitmap);
  }
  ~StripSurface() { dc.SelectObject(old); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

void BM_DistributeBlendedMap(benchmark::State& state) {
  StripSurface surface;
  std::vector<KcColorMapCtrl::KcHitRect> rects;
  std::vector<int> edges;
  for (auto _ : state) {
    auto* map = new KcResColorValueMap("Map");
    map->InsertBreakPoint(0, 0);
    map->InsertBreakPoint(254, 0xFFFFFF);
    map->SetContinuous(true);
    KcColorMapDlg::DistributeMap(*map, kBreakPoints, 0, 254, KcColorMapAutoSetDlg::SchemeRainbow);
    KcColorMapCtrl::LayoutHitRects(*map, kInner, rects, edges);
    KcColorMapCtrl::PaintMap(surface.dc, *map, rects, edges);
    benchmark::DoNotOptimize(rects.data());
    map->Release();
  }
}
BENCHMARK(BM_DistributeBlendedMap)->Unit(benchmark::kMicrosecond);

void BM_BaselineColoursAndOneFillPerSegment(benchmark::State& state) {
  StripSurface surface;
  std::vector<COLORREF> colors(kBreakPoints);
  for (auto _ : state) {
    for (int k = 0; k < kBreakPoints; ++k) colors[k] = HsvToRgb(k * 300.0 / (kBreakPoints - 1), 1, 1);
    const int segments = kBreakPoints + 1;
    for (int d = 0; d < segments; ++d) {
      const int x0 = kInner.left + ::MulDiv(d, kInner.Width(), segments);
      const int x1 = kInner.left + ::MulDiv(d + 1, kInner.Width(), segments);
      surface.dc.FillSolidRect(x0, kInner.top, x1 - x0, kInner.Height(), colors[d < kBreakPoints ? d : d - 1]);
    }
    benchmark::DoNotOptimize(colors.data());
  }
}
BENCHMARK(BM_BaselineColoursAndOneFillPerSegment)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
