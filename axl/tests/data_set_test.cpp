// Data sets fed by the test host: rows from SQLite files, delivered on the
// host's worker threads and placed on the test's user-interface thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/variant_functions.h"
#include "axl/stmts/axl_stmt.h"
#include "axl/stmts/context_stmts.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/tests/test_host.h"
#include "axl/world/axl_context.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/glyph_factory.h"
#include "axl/world/graph_obj.h"
#include "axl/world/query_obj.h"
#include "axl/world/viewer_state.h"
#include "datapak/row.h"
#include "gpk/axes/axis_locator.h"
#include "gpk/axes/axis_scale.h"
#include "gpk/axes/item.h"
#include "gpk/axes/numeric_axis_obj.h"
#include "gpk/axes/org_locator.h"
#include "gpk/axes/tree_locator.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::HostDisplayMgr;
using axl_test::MakeRows;
using axl_test::SqliteFile;
using axl_test::SqliteRequestMgr;

// How often a bar's statement ran again for an update of its row.
int barUpdates = 0;

// Makes one rectangle "Bar" per row, as wide as the row's "v" column.
class BarStmt : public KcAxlStmt {
 public:
  explicit BarStmt(bool readWidth) : m_readWidth(readWidth) {}
  KeAxlStmtType GetType() const override { return CreateRectGraph; }
  KcAxlStmt* Clone() const override { return new BarStmt(*this); }
  void Perform(KcAxlContext* ctx) override {
    auto* bar = new KcRectangleObj(ctx->GetCanvas());
    KcFieldVariant value;
    double width = 1;
    if (m_readWidth && ctx->GetIdentifierValue("v", SFFloat, &value)) value.GetFloat(width);
    const double x = ctx->GetPointNumber() * 12.0;
    bar->SetInnerBoxWorld(KcWBox(x, -100, x + 10, -100 + width));
    ctx->PutGlyph("Bar", bar);
    bar->Release();
  }
  void Layout(KcAxlContext*) override { ++barUpdates; }
  void Serialize(CArchive&) override {}

 private:
  bool m_readWidth;
};

// A Cartesian axis locator that counts the update notifications it hears.
class CountingAxisLocator : public KcCartesianAxisLocator {
 public:
  CountingAxisLocator() : KcCartesianAxisLocator("", "Y") {}
  void OnBeginChildUpdate(KcPropertyContext*, double) override { ++begun; }
  void OnUpdateChild(KcPropertyContext*, KcItem*) override { ++updated; }
  void OnCompleteChildUpdate(KcPropertyContext*, double) override { ++completed; }
  int begun = 0;
  int updated = 0;
  int completed = 0;
};

// Makes a bar per row, its top at the row's "n" up the locator's Y scale
// (which records the value for autoscaling), and places it again when the
// row is updated.
class ScaledBarStmt : public KcAxlStmt {
 public:
  explicit ScaledBarStmt(KcAxisLocator* locator) : m_locator(locator) {}
  KeAxlStmtType GetType() const override { return CreateRectGraph; }
  KcAxlStmt* Clone() const override { return new ScaledBarStmt(*this); }
  void Perform(KcAxlContext* ctx) override {
    auto* bar = new KcRectangleObj(ctx->GetCanvas());
    Place(ctx, bar);
    ctx->PutGlyph("Bar", bar);
    bar->Release();
  }
  void Layout(KcAxlContext* ctx) override {
    ++barUpdates;
    if (auto* bar = dynamic_cast<KcRectangleObj*>(ctx->GetGlyph("Bar"))) Place(ctx, bar);
  }
  void Serialize(CArchive&) override {}

 private:
  void Place(KcAxlContext* ctx, KcRectangleObj* bar) {
    KcFieldVariant value;
    double n = 0;
    if (ctx->GetIdentifierValue("n", SFFloat, &value)) value.GetFloat(n);
    const KcWPoint data(0, n);
    KcWPoint top;
    m_locator->ProjectPoint(ctx, &data, &top, true);
    const double x = ctx->GetPointNumber() * 0.01;
    bar->SetInnerBoxWorld(KcWBox(x, top.y - 1, x + 0.01, top.y));
  }
  KcAxisLocator* m_locator;
};

// Puts a connection point "Point" with the row's object, so that
// consecutive rows are linked.
class PointStmt : public KcAxlStmt {
 public:
  KeAxlStmtType GetType() const override { return CreateRectGraph; }
  KcAxlStmt* Clone() const override { return new PointStmt(*this); }
  void Perform(KcAxlContext* ctx) override {
    auto* point = new KcStraightCPObj(ctx->GetCanvas());
    ctx->PutGlyph("Point", point);
    point->Release();
  }
  void Layout(KcAxlContext* ctx) override {
    if (KcGlyph* point = ctx->GetGlyph("Point")) ctx->PutGlyph("Point", point);
  }
  void Serialize(CArchive&) override {}
};

// For each row whose statements asked for the series: its length, and how
// many rows did not stand at their point number in it.
std::vector<int> seriesLengths;
int seriesMisplaced = 0;

// Asks for the series, as an aggregate over it does.
class SeriesProbeStmt : public KcAxlStmt {
 public:
  KeAxlStmtType GetType() const override { return CreateRectGraph; }
  KcAxlStmt* Clone() const override { return new SeriesProbeStmt(*this); }
  void Perform(KcAxlContext* ctx) override {
    const KcRowContextDLP* series = ctx->GetSeriesRowList();
    seriesLengths.push_back(series != nullptr ? static_cast<int>(series->GetCount()) : -1);
    KcRowContext* current = ctx->GetRowContextStack()->GetTail();
    POSITION position = series != nullptr ? series->FindIndex(ctx->GetPointNumber()) : nullptr;
    if (position == nullptr || series->GetAt(position) != current) ++seriesMisplaced;
  }
  void Layout(KcAxlContext*) override {}
  void Serialize(CArchive&) override {}
};

KcCGMethod* BarMethod(bool readWidth, bool probeSeries = false, KcAxisLocator* scaled = nullptr,
                      bool linked = false) {
  auto* statements = new KcAxlStmtDLP;
  if (scaled != nullptr)
    statements->AddTail(new ScaledBarStmt(scaled));
  else
    statements->AddTail(new BarStmt(readWidth));
  if (linked) statements->AddTail(new PointStmt);
  if (probeSeries) statements->AddTail(new SeriesProbeStmt);
  return new KcSimpleCGM("bars", statements, "Bar");
}

// How often a property of a counting rectangle was set.
int rectangleSettings = 0;

class CountingRectangle : public KcRectangleObj {
 public:
  using KcRectangleObj::KcRectangleObj;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override {
    ++rectangleSettings;
    return KcRectangleObj::SetPropertyEx(context, identifier, dispId, value);
  }
};

class CountingRectangleFactory : public KcGraphicFactory {
 public:
  KcGlyph* CreateGlyph(KcGraphicCanvas* canvas) override { return new CountingRectangle(canvas); }
  KcGlyphFactory* Clone() const override { return new CountingRectangleFactory; }
  void Serialize(CArchive&) override {}
  KeFactoryType GetFactoryType() const override { return ObjectFactory; }
};

// A row's bar as a compiled scene's statements make it, on the graph's
// locator "Y": a counting rectangle "Bar" 0.5 wide and 2 high (in data
// units) whose centre climbs the Y scale with the row's n, in a composite
// "Row". With `readsPointCount` the height reads the point count too
// (0 times it), which the row alone does not give.
KcCGMethod* StatementBarMethod(bool readsPointCount) {
  auto* statements = new KcAxlStmtDLP;
  auto* axes = new KcStringDLP;
  axes->AddTail(new CString("Y"));
  statements->AddTail(new KcStmtSetActiveLocator(axes));
  auto* factory = new CountingRectangleFactory;
  statements->AddTail(new KcStmtCreateGraphic("Bar", factory));
  factory->Release();
  statements->AddTail(new KcStmtBeginProperties("Bar"));
  auto* n = new KcNftnVariantToNum(new KcXftnLookup("n"));
  statements->AddTail(new KcStmtSetPointProperty("Bar", new KcPropertyPath(KcBoxShapeObj::LocationDispId),
                                                 kAnyFieldType, new KcPftnPoint(new KcNftnConstant(0.5), n)));
  statements->AddTail(new KcStmtSetNumericProperty("Bar", new KcPropertyPath(KcBoxShapeObj::WidthDispId),
                                                   kAnyFieldType, new KcNftnConstant(0.5)));
  KcNftn* height = new KcNftnConstant(2);
  if (readsPointCount)
    height = new KcNftnBinaryOp(
        KcNftnBinaryOp::Add, height,
        new KcNftnBinaryOp(KcNftnBinaryOp::Multiply, new KcNftnConstant(0),
                           new KcNftnSequenceOp(KcNftnSequenceOp::PointCount)));
  statements->AddTail(new KcStmtSetNumericProperty("Bar", new KcPropertyPath(KcBoxShapeObj::HeightDispId),
                                                   kAnyFieldType, height));
  statements->AddTail(new KcStmtEndProperties("Bar"));
  statements->AddTail(new KcStmtEndActiveLocator);
  auto* parts = new KcStringDLP;
  parts->AddTail(new CString("Bar"));
  statements->AddTail(new KcStmtCreateComposite("Row", parts, CompositeObj));
  return new KcSimpleCGM("bars", statements, "Row");
}

std::vector<std::string> Numbers(const char* table, int count) {
  std::vector<std::string> statements = {"begin", std::string("create table ") + table + "(id text, parent text, v real)"};
  for (int i = 1; i <= count; ++i)
    statements.push_back(std::string("insert into ") + table + " values('" + std::to_string(i) + "', '" +
                         std::to_string(i / 2) + "', " + std::to_string(i % 50) + ")");
  statements.push_back("commit");
  return statements;
}

// A headless canvas, the test host over a SQLite file, and an application
// object that makes this thread the user-interface thread.
class DataSets : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = new KcStdCanvas(window.wnd(), 0);
    window.Show(canvas);
    canvas->Release();
    const KcWRange horizontal(0, 400), vertical(-300, 0);
    canvas->reset(&horizontal, &vertical);
    file = std::make_unique<SqliteFile>(folder.Path() + "/rows.db", Numbers("numbers", 1000));
    requests = std::make_unique<SqliteRequestMgr>(file->GetPath());
    host = std::make_unique<HostDisplayMgr>(requests.get());
    viewerState = std::make_unique<KcViewerState>();
    host->viewerState = viewerState.get();
  }
  void TearDown() override {
    requests->WaitForFetches();
    for (KcDataSetObj* dataSet : dataSets) {
      dataSet->DetachFromGraph();
      dataSet->Release();
    }
    for (KcGraphObj* graph : graphs) graph->Release();
    viewerState.reset();
    host.reset();
    requests.reset();
  }

  // A data set of the query under a graph, initialised and completed.
  KcDataSetObj* Make(const char* select, KcGraphObj* graph, bool withHost = true, const char* spatial = "") {
    auto* query = new KcQueryObj("Numbers", "conn", nullptr, select, nullptr, nullptr, nullptr, spatial, "");
    KcCGMethod* method = rowMethod != nullptr ? rowMethod : BarMethod(readWidth, probeSeries, scaledBy, linkRows);
    rowMethod = nullptr;
    auto* dataSet = new KcDataSetObj("Bars", canvas, query, nullptr, method, nullptr);
    method->Release();
    query->Release();
    host->offline = !withHost;
    std::unique_ptr<axl_test::TestContext> ctx(host->NewContext(canvas));
    EXPECT_TRUE(dataSet->InitContext(ctx.get()));
    host->offline = false;
    KcDataObjDLP list;
    list.AddTail(dataSet);
    graph->SetDataSets(&list);
    graph->CompleteGraph();
    dataSets.push_back(dataSet);
    graphs.push_back(graph);
    return dataSet;
  }
  KcGraphObj* RectGraph() { return new KcRectGraphObj(canvas, new KcGraphicObjDLP, nullptr, nullptr, nullptr); }
  // A graph with one Cartesian axis locator "XY": both scales 0 .. 10 over
  // a plot area 4 wide and 2 high around the origin.
  KcGraphObj* AxisGraph() {
    auto* locator = new KcCartesianAxisLocator("X", "Y");
    auto* x = new KcLinearScale(0, 10);
    auto* y = new KcLinearScale(0, 10);
    locator->SetXScale(x, 0.0, 1.0);
    locator->SetYScale(y, 0.0, 1.0);
    x->Release();
    y->Release();
    locator->SetXScaleLength(4);
    locator->SetYScaleLength(2);
    KcLocatorDLP locators;
    locators.AddTail(locator);
    locator->Release();
    return new KcRectGraphObj(canvas, new KcGraphicObjDLP, nullptr, nullptr, &locators);
  }
  // A graph with a numeric Y axis, autoscaled, and a counting locator over
  // its scale (for ScaledBarStmt); the axis is `yAxis`.
  KcGraphObj* ScaledGraph() {
    auto* axes = new TRefPtrList<KcAxisObj>;
    auto* axis = new KcNumericAxisObj(canvas, Y_AXIS);
    auto* scale = new KcLinearScale(0, 1);
    axis->SetScale(scale);
    axis->SetName("Y");
    axes->AddTail(axis);
    axis->Release();
    yAxis = axis;
    auto* locator = new CountingAxisLocator;
    locator->SetYScale(scale, 0.0, 1.0);
    locator->SetYScaleLength(2);
    scale->Release();
    KcLocatorDLP locators;
    locators.AddTail(locator);
    locator->Release();
    scaledBy = locator;
    return new KcRectGraphObj(canvas, new KcGraphicObjDLP, nullptr, axes, &locators);
  }
  // How many placed rows' bars stand where the locator's scales now put
  // them (all of them once the rows follow the final scales).
  int BarsOnTheScale(KcDataSetObj* dataSet) {
    int placed = 0;
    for (POSITION position = dataSet->GetCompletedRows().GetHeadPosition(); position != nullptr;) {
      KcRowContext* row = dataSet->GetCompletedRows().GetNext(position);
      CString text;
      row->GetRow()->GetColumnValue(2, text);
      const KcWPoint data(0, atof(text));
      KcWPoint top;
      scaledBy->ProjectPoint(nullptr, &data, &top, false);
      KcBoundedObj* bounded = row->GetItem() != nullptr ? row->GetItem()->GetBoundedObj() : nullptr;
      if (bounded != nullptr && bounded->GetObject() != nullptr && bounded->GetObject()->get_bbox().upper() == top.y)
        ++placed;
    }
    return placed;
  }
  KcGraphObj* TreeGraph(const char* parent, const char* child) {
    auto* tree = new KcOrgLocator(canvas);
    tree->SetParentColumn(parent);
    tree->SetChildColumn(child);
    auto* graph = new KcLocatorGraphObj(canvas, tree);
    tree->Release();
    return graph;
  }

  CWinApp app{"DataSets"};
  gpk_test::CanvasHostWindow window{400, 300};
  KcStdCanvas* canvas = nullptr;
  korvane::test::ScopedTestFolder folder;
  std::unique_ptr<SqliteFile> file;
  std::unique_ptr<SqliteRequestMgr> requests;
  std::unique_ptr<HostDisplayMgr> host;
  std::unique_ptr<KcViewerState> viewerState;
  std::vector<KcDataSetObj*> dataSets;
  std::vector<KcGraphObj*> graphs;
  bool readWidth = true;
  bool probeSeries = false;
  CountingAxisLocator* scaledBy = nullptr;
  bool linkRows = false;
  KcAxisObj* yAxis = nullptr;
  // The next data set's row method instead of the bars' (its reference
  // passes to the data set).
  KcCGMethod* rowMethod = nullptr;
};

TEST_F(DataSets, AThousandRowsArePlacedInPassesOf256) {
  KcDataSetObj* dataSet = Make("select id, v from numbers order by rowid", RectGraph());
  requests->WaitForFetches();
  ASSERT_EQ(requests->loads, 1);
  // Ten batches of 100 came on the worker thread, then the whole result once
  // more; the final delivery queued nothing new.
  EXPECT_EQ(dataSet->GetPendingRowCount(), 1000);
  const int queuedByHost = host->queuedRows;
  EXPECT_EQ(queuedByHost, 10);

  std::vector<int> passes;
  for (int pass = 0; pass < 6 && host->DrainOnce() > 0; ++pass)
    passes.push_back(static_cast<int>(dataSet->GetCompletedRows().GetCount()));
  EXPECT_EQ(passes, (std::vector<int>{256, 512, 768, 1000}));
  EXPECT_EQ(host->displayed, (std::vector<int>{256, 512, 768, 1000}));
  // The data set asked the host to come back after each of the first three.
  EXPECT_EQ(host->queuedRows - queuedByHost, 3);
  EXPECT_EQ(host->itemsAdded, 1000);
  EXPECT_EQ(dataSet->GetDisplayList()->get_objects().GetCount(), 1000);
}

// A batch's statements get the data set's series (the rows placed before
// and the batch) without a copy of it: placing a thousand rows and updating
// them copies no series row while no statement asks for the series; one
// that asks gets each batch's series once, every row at its point number.
TEST_F(DataSets, ABatchCopiesItsSeriesOnlyWhenAStatementAsksForIt) {
  KcDataSetObj* dataSet = Make("select id, v from numbers order by rowid", RectGraph());
  requests->WaitForFetches();
  const long long before = KcAxlContext::SeriesRowsCopied();
  host->Drain();
  ASSERT_EQ(dataSet->GetCompletedRows().GetCount(), 1000);
  dataSet->UpdateObjectProperties();
  EXPECT_EQ(KcAxlContext::SeriesRowsCopied(), before);

  probeSeries = true;
  seriesLengths.clear();
  seriesMisplaced = 0;
  KcDataSetObj* probed = Make("select id, v from numbers order by rowid", RectGraph());
  requests->WaitForFetches();
  host->Drain();
  ASSERT_EQ(probed->GetCompletedRows().GetCount(), 1000);
  ASSERT_EQ(seriesLengths.size(), 1000u);
  for (int length : {256, 512, 768})
    EXPECT_EQ(std::count(seriesLengths.begin(), seriesLengths.end(), length), 256) << length;
  EXPECT_EQ(std::count(seriesLengths.begin(), seriesLengths.end(), 1000), 232);
  EXPECT_EQ(seriesMisplaced, 0);
  EXPECT_EQ(KcAxlContext::SeriesRowsCopied() - before, 256 + 512 + 768 + 1000);
}

// A host that slices its passes by time lets a pass place batch after batch
// while its slice lasts: the rows keep their order, and the host is asked
// to come back only while rows remain.
TEST_F(DataSets, ATimeSliceLetsOnePassPlaceSeveralBatchesInTheirOrder) {
  KcDataSetObj* dataSet = Make("select id, v from numbers order by rowid", RectGraph());
  requests->WaitForFetches();
  ASSERT_EQ(dataSet->GetPendingRowCount(), 1000);
  const int queuedByHost = host->queuedRows;

  std::vector<int> passes;
  for (int pass = 0; pass < 4; ++pass) {
    host->batchesLeft = 2;
    if (host->DrainOnce() == 0) break;
    passes.push_back(static_cast<int>(dataSet->GetCompletedRows().GetCount()));
  }
  EXPECT_EQ(passes, (std::vector<int>{768, 1000}));
  EXPECT_EQ(host->displayed, (std::vector<int>{256, 512, 768, 1000}));
  EXPECT_EQ(host->queuedRows - queuedByHost, 1);
  // The n-th placed row is the query's n-th, and its bar the n-th glyph.
  const KcGraphicObjDLP& glyphs = dataSet->GetDisplayList()->get_objects();
  ASSERT_EQ(glyphs.GetCount(), 1000);
  int misplaced = 0;
  int n = 0;
  POSITION glyph = glyphs.GetHeadPosition();
  for (POSITION position = dataSet->GetCompletedRows().GetHeadPosition(); position != nullptr; ++n) {
    KcRowContext* row = dataSet->GetCompletedRows().GetNext(position);
    CString id;
    row->GetRow()->GetColumnValue(0, id);
    KcBoundedObj* bounded = row->GetItem() != nullptr ? row->GetItem()->GetBoundedObj() : nullptr;
    KcGraphicObj* shown = glyphs.GetNext(glyph);
    if (id != std::to_string(n + 1).c_str() || bounded == nullptr || bounded->GetObject() != shown) ++misplaced;
  }
  EXPECT_EQ(misplaced, 0);
  EXPECT_EQ(host->rereads, 1);
}

// On a host that slices its passes, an update of the placed rows re-runs
// their statements in steps of 64 while the slice lasts and queues the data
// set for the rest; each pass goes on where the last stopped, and the graph
// hears of the update once, at its end. Unsliced, an update runs whole.
TEST_F(DataSets, ASlicedHostSpreadsAnUpdateOfThePlacedRowsOverItsPasses) {
  KcDataSetObj* dataSet = Make("select id, v from numbers order by rowid", RectGraph());
  requests->WaitForFetches();
  host->Drain();
  ASSERT_EQ(dataSet->GetCompletedRows().GetCount(), 1000);
  const int queued = host->queuedRows;
  barUpdates = 0;
  host->itemsChanged = 0;
  host->sliced = true;
  host->batchesLeft = 2;
  dataSet->UpdateObjectProperties();
  EXPECT_EQ(barUpdates, 3 * 64);
  EXPECT_EQ(host->itemsChanged, 3 * 64);
  EXPECT_EQ(host->queuedRows - queued, 1);

  std::vector<int> passes;
  while (host->DrainOnce() > 0) passes.push_back(barUpdates);
  std::vector<int> expected;
  for (int done = 4 * 64; done < 1000; done += 64) expected.push_back(done);
  expected.push_back(1000);
  EXPECT_EQ(passes, expected);
  EXPECT_EQ(host->itemsChanged, 1000);
  EXPECT_EQ(host->itemsRemoved, 0);
  EXPECT_EQ(dataSet->GetDisplayList()->get_objects().GetCount(), 1000);

  host->sliced = false;
  barUpdates = 0;
  dataSet->UpdateObjectProperties();
  EXPECT_EQ(barUpdates, 1000);
  EXPECT_EQ(host->DrainOnce(), 0);
}

// An update under way goes on before rows that arrive meanwhile are placed,
// and a reset of the data drops it.
TEST_F(DataSets, RowsThatArriveDuringASlicedUpdateWaitForItsEnd) {
  KcDataSetObj* dataSet = Make("select id, v from numbers order by rowid", RectGraph(), false);
  std::vector<std::vector<const char*>> values(300, {"x", "3"});
  std::unique_ptr<KcRowDLP> batch(MakeRows({"id", "v"}, values));
  std::thread([&] { dataSet->OnDataReceived(batch.get(), true, false); }).join();
  EXPECT_EQ(host->DrainOnce(), 1);
  EXPECT_EQ(host->DrainOnce(), 1);
  ASSERT_EQ(dataSet->GetCompletedRows().GetCount(), 300);
  host->sliced = true;
  barUpdates = 0;
  dataSet->UpdateObjectProperties();
  EXPECT_EQ(barUpdates, 64);
  std::thread([&] { dataSet->OnDataReceived(batch.get(), true, false); }).join();
  std::vector<int> placed;
  std::vector<int> updated;
  while (host->DrainOnce() > 0) {
    placed.push_back(static_cast<int>(dataSet->GetCompletedRows().GetCount()));
    updated.push_back(barUpdates);
  }
  EXPECT_EQ(updated, (std::vector<int>{128, 192, 256, 300, 300}));
  EXPECT_EQ(placed, (std::vector<int>{300, 300, 300, 556, 600}));

  barUpdates = 0;
  dataSet->UpdateObjectProperties();
  EXPECT_EQ(barUpdates, 64);
  dataSet->ClearPendingRows();
  EXPECT_EQ(host->DrainOnce(), 1);
  EXPECT_EQ(barUpdates, 64);
}

// Rows that arrive in order of their value move the Y axis's autoscaled
// limits after every pass. While rows still wait, a move asks for no update
// of the placed rows until their count has doubled: the waiting rows are
// placed on the newest scale, the rows placed before them follow it when
// 512 are placed (twice the first batch) and once more when none waits. So
// a thousand rows whose scale moves four times run their statements again
// 512 + 1000 times (not once per placed row per move), in two rounds of
// update notifications, and every bar ends where the final scale puts it.
TEST_F(DataSets, ScaleMovesWhileRowsWaitAskForOneUpdateOfThePlacedRows) {
  KcDataSetObj* dataSet = Make("select id, v, rowid as n from numbers order by rowid", ScaledGraph());
  requests->WaitForFetches();
  barUpdates = 0;
  std::vector<double> limits;
  while (host->DrainOnce() > 0) limits.push_back(yAxis->GetScale()->GetUpperLimit());
  ASSERT_EQ(dataSet->GetCompletedRows().GetCount(), 1000);
  EXPECT_EQ(limits, (std::vector<double>{300, 600, 800, 1000}));
  EXPECT_EQ(barUpdates, 512 + 1000);
  EXPECT_EQ(scaledBy->updated, 512 + 1000);
  EXPECT_EQ(scaledBy->begun, 2);
  EXPECT_EQ(scaledBy->completed, 2);
  EXPECT_EQ(BarsOnTheScale(dataSet), 1000);
}

// Four thousand rows in order of n, a batch of 256 per pass, the scale
// moving after every pass. Each time the placed rows have doubled since they
// last followed the scale (since the first batch at first), all of them
// follow it in that pass, though rows still wait: at 512, 1,024 and 2,048
// placed rows every bar stands on the newest scale, and at the end all do;
// no other pass updates them. The updates re-run
// 512 + 1,024 + 2,048 rows during the load and 4,000 at its end, below
// twice the rows and the rows again; each update is one round of the
// locators' notifications. A sliced host spreads the updates over passes
// (rows wait for them) and re-runs as many rows.
TEST_F(DataSets, PlacedRowsFollowTheScalesEachTimeTheyDoubleWhileRowsWait) {
  for (const bool sliced : {false, true}) {
    SCOPED_TRACE(sliced ? "sliced" : "whole");
    host->sliced = sliced;
    KcDataSetObj* dataSet = Make(
        "select a.id, a.v, (a.rowid - 1) * 4 + b.rowid as n from numbers a, numbers b where b.rowid <= 4 order by n",
        ScaledGraph());
    requests->WaitForFetches();
    barUpdates = 0;
    // The placed count after each pass that updated the placed rows, and
    // the bars then on the newest scale.
    std::vector<int> updatedAt;
    std::vector<int> onTheScale;
    int passes = 0;
    for (int before = 0; host->DrainOnce() > 0; before = barUpdates) {
      ++passes;
      if (sliced || barUpdates == before) continue;
      updatedAt.push_back(static_cast<int>(dataSet->GetCompletedRows().GetCount()));
      onTheScale.push_back(BarsOnTheScale(dataSet));
    }
    ASSERT_EQ(dataSet->GetCompletedRows().GetCount(), 4000);
    if (!sliced) {
      EXPECT_EQ(updatedAt, (std::vector<int>{512, 1024, 2048, 4000}));
      EXPECT_EQ(onTheScale, updatedAt);
      EXPECT_EQ(passes, 16);
    } else {
      EXPECT_GT(passes, 16);
    }
    EXPECT_EQ(barUpdates, 512 + 1024 + 2048 + 4000);
    EXPECT_LT(barUpdates, 2 * 4000 + 4000);
    EXPECT_EQ(scaledBy->updated, barUpdates);
    EXPECT_EQ(scaledBy->begun, 4);
    EXPECT_EQ(scaledBy->completed, 4);
    EXPECT_EQ(BarsOnTheScale(dataSet), 4000);
  }
}

// A host whose re-read of the scene updates every placed row takes over the
// update that the scale's moves owe: the data set that asked for the re-read
// leaves it to it, so the rows run again once at the end, not twice (the
// update at 512 placed rows, twice the first batch, runs during the load).
TEST_F(DataSets, AHostThatRereadsTheSceneTakesOverTheUpdateARescaleOwes) {
  host->rereadsDataSets = true;
  KcDataSetObj* dataSet = Make("select id, v, rowid as n from numbers order by rowid", ScaledGraph());
  requests->WaitForFetches();
  barUpdates = 0;
  host->Drain();
  ASSERT_EQ(dataSet->GetCompletedRows().GetCount(), 1000);
  EXPECT_EQ(host->rereads, 1);
  EXPECT_EQ(barUpdates, 512);
  EXPECT_LT(BarsOnTheScale(dataSet), 1000);
  // The host's re-read.
  dataSet->UpdateObjectProperties();
  EXPECT_EQ(barUpdates, 512 + 1000);
  EXPECT_EQ(BarsOnTheScale(dataSet), 1000);
  EXPECT_EQ(host->DrainOnce(), 0);
  EXPECT_EQ(barUpdates, 512 + 1000);
}

// An update asked for again while it is under way (a sliced host spreads
// it over passes) goes on from where it stands and comes round to the rows
// it had re-run: each row runs once after the second ask, the locators hear
// two whole rounds, and a move of the scale meanwhile is followed the same
// way.
TEST_F(DataSets, AnUpdateAskedForAgainGoesOnAndComesRoundToTheRowsItReran) {
  KcDataSetObj* dataSet = Make("select id, v, rowid as n from numbers order by rowid", ScaledGraph());
  requests->WaitForFetches();
  host->Drain();
  ASSERT_EQ(BarsOnTheScale(dataSet), 1000);
  barUpdates = 0;
  scaledBy->begun = scaledBy->completed = scaledBy->updated = 0;
  host->sliced = true;
  host->batchesLeft = 2;
  dataSet->UpdateObjectProperties();
  EXPECT_EQ(barUpdates, 3 * 64);
  host->batchesLeft = 0;
  dataSet->UpdateObjectProperties();
  EXPECT_EQ(barUpdates, 4 * 64);
  // The scale moves under the update: the rows it re-ran go again too.
  KcAxisScale* scale = yAxis->GetScale();
  scale->SetAutoscaleLowerLimit(false);
  scale->SetAutoscaleUpperLimit(false);
  scale->SetUpperLimit(2000, true);
  dataSet->OnAxisScaleChange();
  while (host->DrainOnce() > 0) {
  }
  EXPECT_EQ(barUpdates, 4 * 64 + 1000);
  EXPECT_EQ(scaledBy->updated, barUpdates);
  EXPECT_EQ(scaledBy->begun, 2);
  EXPECT_EQ(scaledBy->completed, 2);
  EXPECT_EQ(BarsOnTheScale(dataSet), 1000);
}

// Rows arriving in order of n move the Y axis's autoscaled limits as they
// are placed, and the placed rows follow each move. Rows whose statements
// read nothing but their row follow by their objects' being placed again on
// the new scale, no property set again after a row's first run; a row whose
// height reads the point count runs its statements again. Either way every
// bar and every row's composite ends exactly where the same statements run
// from scratch on the final scale put them.
TEST_F(DataSets, RowsThatReadOnlyTheirRowFollowARescaleWithoutRunningTheirStatements) {
  const char* select = "select id, v, rowid as n from numbers order by rowid";
  for (const bool readsPointCount : {false, true}) {
    SCOPED_TRACE(readsPointCount ? "reads the point count" : "reads its row");
    rectangleSettings = 0;
    rowMethod = StatementBarMethod(readsPointCount);
    KcDataSetObj* loaded = Make(select, ScaledGraph());
    requests->WaitForFetches();
    std::vector<double> limits;
    while (host->DrainOnce() > 0) limits.push_back(yAxis->GetScale()->GetUpperLimit());
    ASSERT_EQ(loaded->GetCompletedRows().GetCount(), 1000);
    EXPECT_GE(std::set<double>(limits.begin(), limits.end()).size(), 3u);
    if (readsPointCount)
      EXPECT_GT(rectangleSettings, 3 * 1000);
    else
      EXPECT_EQ(rectangleSettings, 3 * 1000);

    // The same rows from scratch on a scale that stands at the final limits.
    KcAxisScale* settled = yAxis->GetScale();
    KcGraphObj* fixedGraph = ScaledGraph();
    KcAxisScale* fixed = yAxis->GetScale();
    fixed->SetAutoscaleLowerLimit(false);
    fixed->SetAutoscaleUpperLimit(false);
    fixed->SetLowerLimit(settled->GetLowerLimit(), true);
    fixed->SetUpperLimit(settled->GetUpperLimit(), true);
    rowMethod = StatementBarMethod(readsPointCount);
    KcDataSetObj* scratch = Make(select, fixedGraph);
    requests->WaitForFetches();
    host->Drain();
    ASSERT_EQ(scratch->GetCompletedRows().GetCount(), 1000);
    // Bit for bit, not within the world tolerance.
    const auto exactly = [](const KcWBox& one, const KcWBox& other) {
      return one.left() == other.left() && one.right() == other.right() && one.lower() == other.lower() &&
             one.upper() == other.upper();
    };
    int same = 0;
    for (POSITION a = loaded->GetCompletedRows().GetHeadPosition(), b = scratch->GetCompletedRows().GetHeadPosition();
         a != nullptr && b != nullptr;) {
      KcBoundedObj* left = loaded->GetCompletedRows().GetNext(a)->GetItem()->GetBoundedObj();
      KcBoundedObj* right = scratch->GetCompletedRows().GetNext(b)->GetItem()->GetBoundedObj();
      KcGlyph* leftBar = nullptr;
      KcGlyph* rightBar = nullptr;
      left->GetLookupTable()->Lookup("BAR", leftBar);
      right->GetLookupTable()->Lookup("BAR", rightBar);
      ASSERT_NE(leftBar, nullptr);
      ASSERT_NE(rightBar, nullptr);
      if (exactly(left->GetObject()->get_bbox(), right->GetObject()->get_bbox()) &&
          exactly(leftBar->get_bbox(), rightBar->get_bbox()) && !leftBar->get_bbox().empty())
        ++same;
    }
    EXPECT_EQ(same, 1000);
  }
}

// Rows with connection points are linked each to the next. A batch adds the
// links that reach its own rows, from the last row placed before it, and
// keeps the links it found: the first batch's first link is still there
// after the last batch, and there is one link per pair of rows.
TEST_F(DataSets, ABatchLinksItsOwnRowsAndKeepsTheLinksBeforeIt) {
  linkRows = true;
  KcDataSetObj* dataSet = Make("select id, v from numbers order by rowid", RectGraph());
  requests->WaitForFetches();
  ASSERT_EQ(host->DrainOnce(), 1);
  ASSERT_EQ(dataSet->GetLinks()->GetCount(), 255);
  KcLinkObj* first = dataSet->GetLinks()->GetHead();
  std::vector<int> links;
  while (host->DrainOnce() > 0) links.push_back(static_cast<int>(dataSet->GetLinks()->GetCount()));
  EXPECT_EQ(links, (std::vector<int>{511, 767, 999}));
  EXPECT_EQ(dataSet->GetLinks()->GetHead(), first);
  // An update of the rows links them all again, as many.
  dataSet->UpdateObjectProperties();
  EXPECT_EQ(dataSet->GetLinks()->GetCount(), 999);
}

// Puts a given glyph under the name "Top", as a scene's creation statements
// put its top object.
class PutTopStmt : public KcAxlStmt {
 public:
  explicit PutTopStmt(KcGlyph* glyph) : m_glyph(glyph) {}
  KeAxlStmtType GetType() const override { return CreateRectGraph; }
  KcAxlStmt* Clone() const override { return new PutTopStmt(*this); }
  void Perform(KcAxlContext* ctx) override { ctx->PutGlyph("Top", m_glyph); }
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  void Serialize(CArchive&) override {}

 private:
  KcGlyph* m_glyph;
};

// A method fixes its returned object in place with the graphic objects under
// it, but not the rows of a data object among them: each row's own method
// fixed it when it was made, so the update of a scene walks none of its rows.
TEST_F(DataSets, AMethodFixesItsObjectInPlaceWithoutWalkingTheRowsOfItsDataObjects) {
  KcGraphObj* graph = RectGraph();
  KcDataSetObj* dataSet = Make("select id, v from numbers order by rowid", graph);
  requests->WaitForFetches();
  host->Drain();
  ASSERT_EQ(dataSet->GetCompletedRows().GetCount(), 1000);
  KcGraphicObj* bar = dataSet->GetCompletedRows().GetHead()->GetItem()->GetBoundedObj()->GetObject();
  EXPECT_FALSE(bar->Movable());
  // Marks: the walk must reach the graph and the data set, not the bar.
  bar->SetMovable(true, false);
  graph->SetMovable(true, false);
  dataSet->SetMovable(true, false);

  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(new PutTopStmt(graph));
  auto* method = new KcSimpleCGM("top", statements, "Top");
  std::unique_ptr<axl_test::TestContext> ctx(host->NewContext(canvas));
  KcBoundedObj* made = method->Execute(ctx.get());
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(graph->Movable());
  EXPECT_FALSE(dataSet->Movable());
  EXPECT_TRUE(bar->Movable());
  made->Release();
  method->Release();
}

// The scene re-reads its properties once its query's last row is placed,
// not after every pass: the pass that places it asks, or the final delivery
// when the batches brought every row and a pass placed them before it.
TEST_F(DataSets, TheSceneRereadsItsPropertiesOnceTheLastRowIsPlaced) {
  Make("select id, v from numbers order by rowid", RectGraph());
  requests->WaitForFetches();
  std::vector<int> rereads;
  while (host->DrainOnce() > 0) rereads.push_back(host->rereads);
  EXPECT_EQ(rereads, (std::vector<int>{0, 0, 0, 1}));

  KcDataSetObj* early = Make("select id, v from numbers", RectGraph(), false);
  std::vector<std::vector<const char*>> values(100, {"x", "3"});
  std::unique_ptr<KcRowDLP> batch(MakeRows({"id", "v"}, values));
  std::thread([&] { early->OnDataReceived(batch.get(), true, false); }).join();
  EXPECT_EQ(host->DrainOnce(), 1);
  EXPECT_EQ(early->GetCompletedRows().GetCount(), 100);
  EXPECT_EQ(host->rereads, 1);
  // The final delivery repeats the batch only: it asks, and nothing more.
  std::thread([&] { early->OnDataReceived(batch.get(), true, true); }).join();
  EXPECT_EQ(host->rereads, 2);
  EXPECT_EQ(host->DrainOnce(), 0);
  EXPECT_EQ(host->rereads, 2);
  EXPECT_EQ(early->GetCompletedRows().GetCount(), 100);
}

TEST_F(DataSets, ATreeLocatorPlacesEveryRowInOnePass) {
  KcDataSetObj* dataSet = Make("select id, parent, v from numbers order by rowid", TreeGraph("parent", "id"));
  requests->WaitForFetches();
  EXPECT_EQ(host->queuedRows, 1);  // no incremental batches for a tree
  EXPECT_EQ(host->DrainOnce(), 1);
  EXPECT_EQ(dataSet->GetCompletedRows().GetCount(), 1000);
  EXPECT_EQ(host->DrainOnce(), 0);
  EXPECT_EQ(host->queuedRows, 1);
  // The parent value 0 names no row: the warning comes once for the two rows.
  EXPECT_EQ(host->warnings, std::vector<std::string>{"Warning: Unknown parent node value '0'"});
}

// A locator graph has no children: it reaches the rows through its data
// set, which shows the locator. A traversal visits the data set and each
// row's object once; a move takes the rows along once and the data set's
// origin with them.
TEST_F(DataSets, ALocatorGraphReachesItsRowsThroughItsDataSet) {
  KcGraphObj* graph = TreeGraph("parent", "id");
  KcDataSetObj* dataSet = Make("select id, parent, v from numbers order by rowid", graph);
  requests->WaitForFetches();
  host->Drain();
  ASSERT_EQ(dataSet->GetCompletedRows().GetCount(), 1000);
  EXPECT_TRUE(graph->GetObjects()->IsEmpty());
  KcRowContext* first = dataSet->GetCompletedRows().GetHead();
  KcGraphicObj* row = first->GetItem()->GetItemObj();
  ASSERT_NE(row, nullptr);

  struct KsVisits {
    KcGlyph* dataSet;
    KcGlyph* row;
    int dataSetVisits = 0;
    int rowVisits = 0;
  } visits{dataSet, row};
  graph->Traverse(
      [](KcGlyph* glyph, void* data) {
        auto* seen = static_cast<KsVisits*>(data);
        seen->dataSetVisits += glyph == seen->dataSet ? 1 : 0;
        seen->rowVisits += glyph == seen->row ? 1 : 0;
        return true;
      },
      &visits);
  EXPECT_EQ(visits.dataSetVisits, 1);
  EXPECT_EQ(visits.rowVisits, 1);

  const KcWBox before = row->get_bbox();
  const KcWPoint offset(0.5, -0.25);
  graph->Move(&offset);
  EXPECT_DOUBLE_EQ(row->get_bbox().left(), before.left() + 0.5);
  EXPECT_DOUBLE_EQ(row->get_bbox().top(), before.top() - 0.25);
  EXPECT_DOUBLE_EQ(dataSet->GetOriginOffset().x, 0.5);
  EXPECT_DOUBLE_EQ(dataSet->GetOriginOffset().y, -0.25);
}

TEST_F(DataSets, AFinalDeliverySkipsTheRowsOfItsBatches) {
  KcDataSetObj* dataSet = Make("select id, v from numbers", RectGraph(), false);
  std::vector<std::vector<const char*>> values;
  for (int i = 0; i < 250; ++i) values.push_back({"x", "3"});
  std::unique_ptr<KcRowDLP> all(MakeRows({"id", "v"}, values));
  std::unique_ptr<KcRowDLP> first(MakeRows({"id", "v"}, std::vector<std::vector<const char*>>(values.begin(), values.begin() + 100)));
  std::thread worker([&] {
    dataSet->OnDataReceived(first.get(), true, false);
    dataSet->OnDataReceived(all.get(), true, true);
  });
  worker.join();
  EXPECT_EQ(dataSet->GetPendingRowCount(), 250);
  // On the user-interface thread a delivery is placed at once.
  std::unique_ptr<KcRowDLP> more(MakeRows({"id", "v"}, {{"y", "1"}}));
  dataSet->OnDataReceived(more.get(), true, false);
  EXPECT_EQ(dataSet->GetPendingRowCount(), 0);
  EXPECT_EQ(dataSet->GetCompletedRows().GetCount(), 251);
}

TEST_F(DataSets, StatusPropertiesFollowTheQuery) {
  KcDataSetObj* dataSet = Make("select id, v from numbers where id <= '2'", RectGraph());
  requests->WaitForFetches();
  host->Drain();
  std::unique_ptr<axl_test::TestContext> ctx(host->NewContext(canvas));
  ctx->PutGlyph("Bars", dataSet);
  auto read = [&](const char* name) {
    KcFieldVariant value;
    EXPECT_TRUE(ctx->GetIdentifierValue(name, kAnyFieldType, &value)) << name;
    CString text;
    value.GetString(text);
    return std::string(text);
  };
  const int rows = dataSet->GetRowCount();
  EXPECT_GT(rows, 0);
  EXPECT_EQ(read("Bars.RowCount"), std::to_string(rows));
  EXPECT_EQ(read("Bars.StatusCode"), "0");
  EXPECT_EQ(read("Bars.StatusText"), "Execution Successful");
  EXPECT_TRUE(dataSet->IsQueryComplete());

  dataSet->OnQueryError("Error: the table went away", true);
  EXPECT_EQ(read("Bars.RowCount"), "0");
  EXPECT_EQ(read("Bars.StatusCode"), "-1");
  EXPECT_EQ(read("Bars.StatusText"), "Error: the table went away");
  EXPECT_TRUE(dataSet->IsQueryComplete());
  EXPECT_EQ(host->queryErrors, std::vector<std::string>{"Error: the table went away"});
}

// The published table: the counts travel as machine-sized integers
// (VT_INT, 0x16), the flags as booleans and the texts as strings.
TEST(DataSetTable, PublishesEachPropertyWithItsAutomationType) {
  KcPropertyInfoDLP list;
  KcDataSetObj::GetPropertySet(&list);
  std::vector<std::pair<LONG, VARTYPE>> types;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    const KcPropertyInfo* info = list.GetNext(position);
    types.emplace_back(info->GetDispId(), info->GetVarType());
  }
  EXPECT_EQ(types, (std::vector<std::pair<LONG, VARTYPE>>{{1, VT_BOOL},
                                                           {2, VT_LPSTR},
                                                           {3, 0x16},
                                                           {4, 0x16},
                                                           {5, VT_LPSTR},
                                                           {6, VT_BOOL}}));
}

TEST_F(DataSets, TreesReportWhatTheyCannotPlace) {
  struct Case {
    const char* what;
    const char* parent;
    const char* child;
    std::vector<std::vector<const char*>> rows;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    int placed;
  };
  const Case cases[] = {
      {"a duplicate child",
       "p",
       "c",
       {{"a", ""}, {"b", "a"}, {"b", "a"}},
       {},
       {"Warning: Ignoring duplicate values found in column 'c'"},
       2},
      {"missing children",
       "p",
       "c",
       {{"a", ""}, {nullptr, "a"}, {nullptr, "a"}},
       {},
       {"Warning: Ignoring 2 rows returned with missing child node values"},
       1},
      {"an unknown parent named by three rows",
       "p",
       "c",
       {{"a", "zz"}, {"b", "zz"}, {"c", "zz"}},
       {},
       {"Warning: Unknown parent node value 'zz'"},
       3},
      {"a cycle",
       "p",
       "c",
       {{"a", "b"}, {"b", "a"}, {"c", "a"}},
       {},
       {"Warning: Circular parent-child relationships found and will be eliminated"},
       3},
      {"names differing in case", "C", "c", {{"a", ""}}, {"Error: Parent node column 'C' is the same as child node column"}, {}, 0},
  };
  readWidth = false;
  for (const Case& c : cases) {
    host->errors.clear();
    host->warnings.clear();
    KcDataSetObj* dataSet = Make("select 1", TreeGraph(c.parent, c.child), false);
    std::unique_ptr<KcRowDLP> rows(MakeRows({"c", "p"}, c.rows));
    std::thread worker([&] { dataSet->OnDataReceived(rows.get(), true, true); });
    worker.join();
    host->Drain();
    EXPECT_EQ(host->errors, c.errors) << c.what;
    EXPECT_EQ(host->warnings, c.warnings) << c.what;
    EXPECT_EQ(dataSet->GetCompletedRows().GetCount(), c.placed) << c.what;
  }
}

TEST_F(DataSets, ASpatialDataSetAsksForWhatTheViewShows) {
  // Far beyond both scales' upper limits: both corners clip to (10, 10), so
  // the view holds one data point and nothing is asked for.
  viewerState->UpdateLocation(KcWBox(50, 50, 80, 90), 100, false);
  KcDataSetObj* dataSet = Make("select id, v from numbers", AxisGraph(), true, "geom");
  ASSERT_TRUE(dataSet->IsSpatial());
  EXPECT_FALSE(dataSet->RequestData());
  EXPECT_EQ(requests->loads, 0);
  EXPECT_TRUE(requests->boxes.empty());

  // A camera moved across the middle of the plot area asks for its box in
  // data coordinates, and so does every later request (no requested flag).
  viewerState->UpdateLocation(KcWBox(-1, -0.5, 1, 0.5), 100, true);
  EXPECT_EQ(requests->boxes.size(), 1u);
  EXPECT_TRUE(dataSet->RequestData());
  ASSERT_EQ(requests->boxes.size(), 2u);
  EXPECT_EQ(requests->loads, 2);
  const KcWBox& box = requests->boxes[0];
  EXPECT_DOUBLE_EQ(box.left(), 2.5);
  EXPECT_DOUBLE_EQ(box.right(), 7.5);
  EXPECT_DOUBLE_EQ(box.lower(), 2.5);
  EXPECT_DOUBLE_EQ(box.upper(), 7.5);

  // Without the spatial column the same graph loads once, without a box.
  KcDataSetObj* plain = Make("select id, v from numbers", AxisGraph());
  EXPECT_FALSE(plain->IsSpatial());
  plain->RequestData();
  EXPECT_EQ(requests->boxes.size(), 2u);
  EXPECT_EQ(requests->loads, 3);
}

}  // namespace
