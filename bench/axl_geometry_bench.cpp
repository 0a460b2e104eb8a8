// The geometry, list and crosstab formulas, each beside a baseline in the
// same run:
// - TranslateXY, ScaleXY, Rotate and MoveCenter over 1,000,000 points,
//   beside plain loops that copy and transform the same points;
// - StringToPointsSet of a 100,000-vertex multipolygon text, beside the
//   well-known-text converter alone;
// - a field list of 100,000 rows, beside a loop over the column;
// - a unique axis list of 100,000 distinct captions, beside std::set;
// - LayoutTable of 2,000 rows of 10 cells with row spans, beside summing
//   the same sizes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/point_set_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/string_list_functions.h"
#include "axl/functions/vertex_functions.h"
#include "axl/world/axl_context.h"
#include "axl/world/crosstab_obj.h"
#include "axl/world/data_bind_obj.h"
#include "datapak/cellset.h"
#include "datapak/column_value.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/objects/multi_poly_converter.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/test_glyphs.h"

namespace {

// Supplies the lookups the base class leaves open, each answering that nothing was found. The
// benchmarks using it register their data binding through PutGlyph, which is all their formulas
// refer to.
class BenchContext : public KcAxlContext {
 public:
  BenchContext() : KcAxlContext(nullptr, 100) {}
  KcViewerClass* GetViewerClass(const CString&) override { return nullptr; }
  KcExecRes* GetResource(const CString&) override { return nullptr; }
  bool GetStockImageCookie(const CString&, DWORD&) override { return false; }
  KcDbMgr* GetDbMgr(const CString&) override { return nullptr; }
  KcDbConnInfo* GetConnInfo(const CString&) override { return nullptr; }
};

constexpr int kPoints = 1000000;

void FillPoints(KcWPointArray& points) {
  points.SetSize(kPoints);
  // Lays the points out as a 1000 by 1000 grid: index 234567 becomes (567, 234). Both coordinates
  // run from 0 to 999, so the centre of the bounds is (499.5, 499.5).
  for (int i = 0; i < kPoints; ++i) points[i].Set(i % 1000, i / 1000);
}

// The kind numbers are shared with the switch in BM_VertexTransformLoop, and both benchmarks run
// kinds 0 to 3 through DenseRange; a change to one switch needs the same change in the other. The
// caller keeps just the returned node, leaving the nested argument nodes to it.
KcVftn* Transform(int kind, KcVftn* vertices) {
  switch (kind) {
    case 0: return new KcVftnTranslateXY(vertices, new KcNftnConstant(2), new KcNftnConstant(3));
    case 1: return new KcVftnScaleXY(vertices, new KcNftnConstant(2), new KcNftnConstant(3));
    case 2: return new KcVftnRotate(vertices, new KcNftnConstant(30));
    default: return new KcVftnMoveCenter(vertices, new KcPftnConstant(KcWPoint(5, 5)));
  }
}

void BM_VertexTransform(benchmark::State& state) {
  KcWPointArray points;
  FillPoints(points);
  // The formula tree, with its million-point constant, is built once before timing. Its leaves are
  // constants, so ComputeValue can run with a null context.
  std::unique_ptr<KcVftn> node(Transform(static_cast<int>(state.range(0)), new KcVftnConstant(points)));
  KcWPointArray out;
  for (auto _ : state) {
    node->ComputeValue(nullptr, &out);
    benchmark::DoNotOptimize(out.GetData());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_VertexTransform)->ArgName("kind")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_VertexTransformLoop(benchmark::State& state) {
  KcWPointArray source;
  FillPoints(source);
  std::vector<double> xs(kPoints);
  std::vector<double> ys(kPoints);
  const int kind = static_cast<int>(state.range(0));
  // The rotation takes the same multiplications and additions per point whatever the angle, so
  // sine and cosine are worked out once, outside the loop.
  const double c = std::cos(0.5), s = std::sin(0.5);
  for (auto _ : state) {
    // The bounds start inverted so that the first point replaces all four. Kinds 0 and 2 skip the
    // scan, which leaves the centre at 0, and their cases don't read it.
    double left = 1e300, right = -1e300, low = 1e300, high = -1e300;
    for (int i = 0; i < kPoints; ++i) {
      xs[i] = source[i].x;
      ys[i] = source[i].y;
      if (kind == 1 || kind == 3) {
        left = std::min(left, xs[i]);
        right = std::max(right, xs[i]);
        low = std::min(low, ys[i]);
        high = std::max(high, ys[i]);
      }
    }
    const double cx = (left + right) / 2, cy = (low + high) / 2;
    // A second pass is needed because scaling and centring depend on the bounds of all points.
    // With the centre at 499.5, x = 0 becomes -499.5 when scaled by 2, and -494.5 when the centre
    // is moved to 5.
    for (int i = 0; i < kPoints; ++i) {
      // Copies of both coordinates are taken first, since the rotation still needs the old x for
      // the new y after xs[i] has been overwritten.
      const double x = xs[i], y = ys[i];
      switch (kind) {
        case 0: xs[i] = x + 2; ys[i] = y + 3; break;
        case 1: xs[i] = cx + (x - cx) * 2; ys[i] = cy + (y - cy) * 3; break;
        case 2: xs[i] = x * c - y * s; ys[i] = x * s + y * c; break;
        default: xs[i] = x + 5 - cx; ys[i] = y + 5 - cy; break;
      }
    }
    benchmark::DoNotOptimize(xs.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_VertexTransformLoop)->ArgName("kind")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Writes 100 polygons of one ring with 1,000 vertices each, the 100,000 that the two benchmarks
// report as items. Vertex 9 of part 3 is "32 9". Each part's x stays within part * 10 to part * 10
// + 6, so parts don't overlap.
CString MultiPolygonText() {
  std::string text = "MULTIPOLYGON(";
  for (int part = 0; part < 100; ++part) {
    text += part == 0 ? "((" : ",((";
    for (int i = 0; i < 1000; ++i) {
      if (i > 0) text += ",";
      text += std::to_string(part * 10 + i % 7) + " " + std::to_string(i);
    }
    text += "))";
  }
  text += ")";
  return CString(text.c_str());
}

void BM_StringToPointsSet(benchmark::State& state) {
  KcMftnSPolySet node(new KcSftnConstant(MultiPolygonText()));
  for (auto _ : state) {
    KcWPointArrayDLP out;
    node.ComputeValue(nullptr, &out);
    // The list holds pointers to arrays, which have to be freed in every iteration. The converter
    // baseline frees its arrays inside the timed loop too, which keeps the two comparable.
    out.DeleteAll();
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_StringToPointsSet)->Unit(benchmark::kMillisecond);

void BM_MultiPolyConverter(benchmark::State& state) {
  const CString text = MultiPolygonText();
  for (auto _ : state) {
    // The converter hands its list back through this pointer, so the list object itself must be
    // deleted after its arrays, unlike the local list in BM_StringToPointsSet.
    KcWPointArrayDLP* out = nullptr;
    KcMultiPolyConverter::StringToMultiPoly(text, out, nullptr);
    out->DeleteAll();
    delete out;
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_MultiPolyConverter)->Unit(benchmark::kMillisecond);

constexpr int kRows = 100000;

// Builds a binding named "Q" with one column "v" holding the texts "0" to "99999". All rows share
// one layout. Row and layout references are dropped once handed on, and the caller must release
// the returned binding.
KcDataBindObj* FilledBinding() {
  auto* binding = new KcDataBindObj("Q");
  auto* layout = new KcRowInfo;
  layout->SetColumnCount(1);
  layout->GetColumnInfo(0)->SetColumnName("v");
  KcRowDLP rows;
  for (int i = 0; i < kRows; ++i) {
    auto* row = new KcRow;
    row->SetRowInfo(layout);
    row->GetColumnValue(0)->SetStringValue(std::to_string(i).c_str());
    rows.AddTail(row);
    row->Release();
  }
  layout->Release();
  binding->OnDataReceived(&rows, false, true);
  return binding;
}

void BM_FieldList(benchmark::State& state) {
  BenchContext ctx;
  KcDataBindObj* binding = FilledBinding();
  // The name given here and the column name set in FilledBinding must match the two constants of
  // the formula below, as the node finds its data by these texts.
  ctx.PutGlyph("Q", binding);
  KcLftnField node(new KcSftnConstant(CString("Q")), new KcSftnConstant(CString("v")));
  for (auto _ : state) {
    KcStringDLP out;
    node.ComputeValue(&ctx, &out);
    korvane::DeleteStrings(out);
  }
  binding->Release();
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FieldList)->Unit(benchmark::kMillisecond);

void BM_FieldListLoop(benchmark::State& state) {
  KcDataBindObj* binding = FilledBinding();
  for (auto _ : state) {
    KcStringDLP out;
    // The rows stay locked for the whole walk, since the position points into the binding's own
    // list. The strings put into out are copies, so they can be freed after the unlock.
    binding->LockRows();
    for (POSITION position = binding->GetRows()->GetHeadPosition(); position != nullptr;) {
      CString text;
      // A row whose column can't be read as text adds nothing to the list.
      if (binding->GetRows()->GetNext(position)->GetColumnValue(0, text)) out.AddTail(new CString(text));
    }
    binding->UnlockRows();
    korvane::DeleteStrings(out);
  }
  binding->Release();
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FieldListLoop)->Unit(benchmark::kMillisecond);

std::vector<std::string> Captions() {
  std::vector<std::string> captions;
  // 7919 shares no factor with 100,000, so the remainders visit each number from 0 to 99,999 once,
  // in scattered order: 0, 7919, 15838, and 2947 at i = 13. The captions are thus distinct but
  // unsorted. The product fits an int up to about 271,000 rows.
  for (int i = 0; i < kRows; ++i) captions.push_back("member " + std::to_string((i * 7919) % kRows));
  return captions;
}

void BM_UniqueAxisList(benchmark::State& state) {
  BenchContext ctx;
  auto* binding = new KcDataBindObj("Q");
  auto* cellset = new KcCellset;
  for (int a = 0; a < 2; ++a) {
    auto* axis = new KcAxis;
    for (const std::string& caption : Captions()) {
      // Positions, members and axes are handed to their lists without a Release, unlike the rows
      // in FilledBinding, so the lists take them over.
      auto* position = new KcPosition;
      auto* member = new KcMember;
      member->SetCaption(caption.c_str());
      position->GetMembers()->AddTail(member);
      axis->GetPositions()->AddTail(position);
      // The second axis stops after one position, so the cellset has two axes while the volume
      // lies in the first, the one with 100,000 positions.
      if (a == 1) break;
    }
    cellset->GetAxes()->AddTail(axis);
  }
  binding->OnDataReceived(cellset, false, true);
  cellset->Release();
  ctx.PutGlyph("Q", binding);
  KcLftnCellsetAxisDataList node(new KcSftnConstant(CString("Q")), new KcNftnConstant(0), new KcNftnConstant(0),
                                 new KcSftnConstant(CString("/")), new KcBftnConstant(true));
  for (auto _ : state) {
    KcStringDLP out;
    node.ComputeValue(&ctx, &out);
    korvane::DeleteStrings(out);
  }
  binding->Release();
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_UniqueAxisList)->Unit(benchmark::kMillisecond);

void BM_UniqueStdSet(benchmark::State& state) {
  const std::vector<std::string> captions = Captions();
  for (auto _ : state) {
    // The set sorts as it removes duplicates. All captions are distinct, so 100,000 strings are
    // copied out and then freed, as in the formula's benchmark.
    std::set<std::string> distinct(captions.begin(), captions.end());
    KcStringDLP out;
    for (const std::string& text : distinct) out.AddTail(new CString(text.c_str()));
    korvane::DeleteStrings(out);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_UniqueStdSet)->Unit(benchmark::kMillisecond);

constexpr int kTableRows = 2000;
constexpr int kTableCells = 10;

// A crosstab of rows of ten cells whose first cell spans two rows on every
// other row.
gpk_test::Ref<KcCrosstabObj> BigCrosstab(KcGraphicCanvas* canvas) {
  gpk_test::Ref<KcCrosstabObj> crosstab(new KcCrosstabObj(canvas));
  KcGraphicObjDLP rows;
  gpk_test::CollectingContext context;
  for (int r = 0; r < kTableRows; ++r) {
    auto* row = new KcCrosstabRowObj(canvas);
    KcGraphicObjDLP cells;
    // An odd row has nine cells because the spanning cell above fills its first column, so every
    // row covers ten columns. kTableRows must be even, or the last spanning cell would have no row
    // beneath it.
    const int count = r % 2 == 0 ? kTableCells : kTableCells - 1;
    for (int c = 0; c < count; ++c) {
      auto* cell = new KcCrosstabCellObj(canvas);
      KcGraphicObjDLP content;
      // Content is 10 to 19 wide and 5 to 7 high. In an odd row, cell c sits in column c + 1 and
      // is one unit narrower than the even row's cell there, so the even rows decide the column
      // widths.
      auto* box = new gpk_test::TestBox(canvas, KcWBox(0, 0, 10 + c, 5 + r % 3));
      content.AddTail(box);
      // The list keeps its own reference, so the creating one is dropped here; cells and rows are
      // treated the same way.
      box->Release();
      cell->SetChildObjects(&content);
      cell->OnPropertiesBegin(&context);
      if (r % 2 == 0 && c == 0) {
        KcFieldVariant value;
        value.SetInt(2);
        cell->SetPropertyEx(&context, "Cell", KcTableCellObj::RowSpanDispId, value);
      }
      cell->OnPropertiesComplete(&context);
      cells.AddTail(cell);
      cell->Release();
    }
    row->SetChildObjects(&cells);
    row->OnPropertiesBegin(&context);
    row->OnPropertiesComplete(&context);
    rows.AddTail(row);
    row->Release();
  }
  crosstab->SetChildObjects(&rows);
  return crosstab;
}

void BM_LayoutTable(benchmark::State& state) {
  gpk_test::Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(800, 600);
  gpk_test::Ref<KcCrosstabObj> crosstab = BigCrosstab(canvas);
  // The same crosstab is laid out again in every iteration; building it is not timed.
  for (auto _ : state) benchmark::DoNotOptimize(crosstab->LayoutTable(true, nullptr, nullptr));
  // Counts grid places, 20,000 per layout; the actual cells number 19,000, as 1,000 rows have
  // nine.
  state.SetItemsProcessed(state.iterations() * kTableRows * kTableCells);
}
BENCHMARK(BM_LayoutTable)->Unit(benchmark::kMillisecond);

void BM_SumSizes(benchmark::State& state) {
  // Kept across iterations: after the first one the maxima no longer change, but the 20,000 pairs
  // of comparisons still run.
  std::vector<double> widths(kTableCells);
  std::vector<double> heights(kTableRows);
  for (auto _ : state) {
    for (int r = 0; r < kTableRows; ++r) {
      for (int c = 0; c < kTableCells; ++c) {
        widths[c] = std::max(widths[c], 10.0 + c + 2);
        heights[r] = std::max(heights[r], 5.0 + r % 3 + 2);
      }
    }
    // Row heights repeat 7, 8, 9, so the total over 2,000 rows is 666 * 24 + 7 + 8 = 15999. It is
    // rebuilt from zero in each iteration.
    double total = 0;
    for (double h : heights) total += h;
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kTableRows * kTableCells);
}
BENCHMARK(BM_SumSizes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
