// A stored scene on a headless canvas: two rectangles aligned "LR", a
// composite of them, and a numeric axis in a rectangle graph whose plot
// rectangle takes its colour through the fill group. The statements go
// through their records first, run in a context on the canvas, and what they
// made is shown by a scene object; the window is written to
// axl_scene.png and compared with tests/data/axl_scene.png with a tolerance
// for font noise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/tests/golden_picture.h"
#include "axl/tests/test_context.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/graph_obj.h"
#include "axl/world/scene_obj.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/box_shape_obj.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/gdi/image_files.h"
#include "platform/user/painting.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::TestContext;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

KcPropertyPath* Path(LONG first, LONG second = -1) {
  auto* path = new KcPropertyPath(first);
  if (second >= 0) path->Append(new KcPropertyPath(second));
  return path;
}

// Statements that place a rectangle and colour it through its fill group.
void AddBox(KcAxlStmtDLP& list, const char* id, KcWPoint location, double width, double height, COLORREF fill) {
  list.AddTail(new KcStmtCreateGraphic(id, RectangleObj));
  list.AddTail(new KcStmtBeginProperties(id));
  list.AddTail(new KcStmtSetPointProperty(id, Path(KcBoxShapeObj::LocationDispId), kAnyFieldType,
                                          new KcPftnConstant(location)));
  list.AddTail(new KcStmtSetNumericProperty(id, Path(KcBoxShapeObj::WidthDispId), kAnyFieldType,
                                            new KcNftnConstant(width)));
  list.AddTail(new KcStmtSetNumericProperty(id, Path(KcBoxShapeObj::HeightDispId), kAnyFieldType,
                                            new KcNftnConstant(height)));
  list.AddTail(new KcStmtSetNumericProperty(id, Path(KcBoxShapeObj::FillStyleDispId, KcBrushObj::ForegroundColorDispId),
                                            kAnyFieldType, new KcNftnConstant(static_cast<double>(fill))));
  list.AddTail(new KcStmtEndProperties(id));
}

KcAxlStmtDLP* StoredScene() {
  KcAxlStmtDLP scene;
  AddBox(scene, "Left", KcWPoint(1.0, 2.3), 1.2, 0.8, RGB(220, 40, 40));
  AddBox(scene, "Right", KcWPoint(3.0, 2.1), 1.0, 0.5, RGB(40, 80, 220));
  scene.AddTail(new KcStmtAlign("LR", "Left", "Right"));
  auto* parts = new KcStringDLP;
  parts->AddTail(new CString("Left"));
  parts->AddTail(new CString("Right"));
  scene.AddTail(new KcStmtCreateComposite("Pair", parts, CompositeObj));
  AddBox(scene, "Plot", KcWPoint(2.1, 0.8), 3.0, 0.9, RGB(120, 200, 120));
  KcNumericAxisFactory numeric;
  scene.AddTail(new KcStmtCreateAxis("X", &numeric));
  auto* axes = new KcStringDLP;
  axes->AddTail(new CString("X"));
  scene.AddTail(new KcStmtCreateRectGraph("Graph", "Plot", axes, nullptr));
  scene.AddTail(new KcStmtInitGraph("Graph"));
  scene.AddTail(new KcStmtCompleteGraph);
  // The stored form is what runs.
  const gpk_test::Bytes bytes = gpk_test::Store([&](CArchive& ar) { scene.Serialize(ar); });
  scene.DeleteAll();
  auto* read = new KcAxlStmtDLP;
  gpk_test::Load(bytes, [&](CArchive& ar) { read->Serialize(ar); });
  return read;
}

// The window shows a canvas (which it holds) whose world is its pixels.
KcStdCanvas* ShowPixelCanvas(gpk_test::CanvasHostWindow& host) {
  auto* canvas = new KcStdCanvas(host.wnd(), 0);
  host.Show(canvas);
  canvas->Release();
  const KcWRange horizontal(0, kWidth), vertical(0, kHeight);
  canvas->reset(&horizontal, &vertical);
  return canvas;
}

TEST(ScenePicture, AStoredSceneDrawsAsItsGolden) {
  gpk_test::CanvasHostWindow host(kWidth, kHeight);
  KcStdCanvas* canvas = ShowPixelCanvas(host);

  std::unique_ptr<KcAxlStmtDLP> statements(StoredScene());
  ASSERT_EQ(statements->GetCount(), 27);
  TestContext ctx(canvas);
  for (POSITION position = statements->GetHeadPosition(); position != nullptr;)
    statements->GetNext(position)->Perform(&ctx);
  statements->DeleteAll();
  EXPECT_TRUE(ctx.errors.empty()) << (ctx.errors.empty() ? "" : ctx.errors[0]);

  auto* scene = new KcSceneObj("Scene", canvas);
  for (const char* id : {"Pair", "Graph"}) {
    auto* object = dynamic_cast<KcGraphicObj*>(ctx.GetGlyph(id));
    ASSERT_NE(object, nullptr) << id;
    scene->AddDisplayObject(object);
  }
  canvas->AddObj(scene);
  host.wnd()->Invalidate();
  host.wnd()->UpdateWindow();
  const std::string written = std::string(KORVANE_BINARY_DIR) + "/axl_scene.png";
  ASSERT_TRUE(korvane::SaveWindowAsPng(host.hwnd(), written.c_str()));

  const axl_test::PictureComparison picture = axl_test::CompareWithGolden(
      host.wnd(), kWidth, kHeight, std::string(KORVANE_SOURCE_DIR) + "/axl/tests/data/axl_scene.png", 2);
  ASSERT_TRUE(picture.loaded) << picture.error;
  EXPECT_LE(picture.differing, kWidth * kHeight / 4 / 100);
  EXPECT_GT(picture.coloured, kWidth * kHeight / 4 / 20);  // the scene drew something

  canvas->RemoveObj(scene);
  scene->ClearDisplayObjects();
  scene->Release();
}

// The studio's run path: a rectangle graph placed by its own location and
// size, whose boundary has no place of its own, stands in the level's
// composite beside a rectangle; the scene shows the level. The graph draws
// its boundary where it stands, and its data set's row over it, clipped to
// the boundary.
TEST(ScenePicture, AGraphInTheLevelsCompositeDrawsItsDataSetsClippedToItsBoundary) {
  gpk_test::CanvasHostWindow host(kWidth, kHeight);
  KcStdCanvas* canvas = ShowPixelCanvas(host);

  KcAxlStmtDLP statements;
  AddBox(statements, "Frame", KcWPoint(3.0, 2.0), 1.0, 1.0, RGB(220, 40, 40));
  // A row of the data set, half over the plot area and half beside it.
  AddBox(statements, "Row", KcWPoint(1.5, 1.0), 1.0, 0.4, RGB(40, 40, 220));
  statements.AddTail(new KcStmtCreateGraphic("Plot", RectangleObj));
  statements.AddTail(new KcStmtBeginProperties("Plot"));
  statements.AddTail(new KcStmtSetNumericProperty(
      "Plot", Path(KcBoxShapeObj::FillStyleDispId, KcBrushObj::ForegroundColorDispId), kAnyFieldType,
      new KcNftnConstant(static_cast<double>(RGB(40, 200, 40)))));
  statements.AddTail(new KcStmtEndProperties("Plot"));
  statements.AddTail(new KcStmtCreateRectGraph("Graph", "Plot", new KcStringDLP, nullptr));
  statements.AddTail(new KcStmtBeginProperties("Graph"));
  statements.AddTail(new KcStmtSetPointProperty("Graph", Path(KcRectGraphObj::LocationDispId), kAnyFieldType,
                                                new KcPftnConstant(KcWPoint(1.0, 1.0))));
  statements.AddTail(new KcStmtSetNumericProperty("Graph", Path(KcRectGraphObj::PlotAreaWidthDispId),
                                                  kAnyFieldType, new KcNftnConstant(1.0)));
  statements.AddTail(new KcStmtSetNumericProperty("Graph", Path(KcRectGraphObj::PlotAreaHeightDispId),
                                                  kAnyFieldType, new KcNftnConstant(1.0)));
  statements.AddTail(new KcStmtEndProperties("Graph"));
  statements.AddTail(new KcStmtInitGraph("Graph"));
  TestContext ctx(canvas);
  for (POSITION position = statements.GetHeadPosition(); position != nullptr;)
    statements.GetNext(position)->Perform(&ctx);
  statements.DeleteAll();
  // The data set made between the graph's init and complete shows the row.
  auto* dataSet = new KcDataSetObj("Data1", canvas, nullptr, nullptr, nullptr, nullptr);
  dataSet->AddDisplayObject(dynamic_cast<KcGraphicObj*>(ctx.GetGlyph("Row")));
  ctx.AddDataSet(dataSet);
  dataSet->Release();
  statements.AddTail(new KcStmtCompleteGraph);
  auto* parts = new KcStringDLP;
  parts->AddTail(new CString("Frame"));
  parts->AddTail(new CString("Graph"));
  statements.AddTail(new KcStmtCreateComposite("Level", parts, CompositeObj));
  for (POSITION position = statements.GetHeadPosition(); position != nullptr;)
    statements.GetNext(position)->Perform(&ctx);
  statements.DeleteAll();
  EXPECT_TRUE(ctx.errors.empty()) << (ctx.errors.empty() ? "" : ctx.errors[0]);

  auto* scene = new KcSceneObj("Scene", canvas);
  auto* level = dynamic_cast<KcGraphicObj*>(ctx.GetGlyph("Level"));
  ASSERT_NE(level, nullptr);
  scene->AddDisplayObject(level);
  canvas->AddObj(scene);
  host.wnd()->Invalidate();
  host.wnd()->UpdateWindow();
  // The canvas's world is the window's pixels, an inch 100 of them, y up:
  // the graph's plot area spans 50..150 pixels across and 150..250 down;
  // the row 100..200 across and 180..220 down.
  CClientDC shown(host.wnd());
  const struct {
    int x, y;
    COLORREF colour;
    const char* what;
  } kPixels[] = {
      {300, 100, RGB(220, 40, 40), "the rectangle beside the graph"},
      {75, 170, RGB(40, 200, 40), "the boundary"},
      {125, 200, RGB(40, 40, 220), "the row over the plot area"},
      {175, 200, RGB(255, 255, 255), "the row beside the plot area, clipped"},
  };
  for (const auto& pixel : kPixels) {
    const COLORREF shownColour = shown.GetPixel(pixel.x, pixel.y);
    EXPECT_LE(std::abs(GetRValue(shownColour) - GetRValue(pixel.colour)) +
                  std::abs(GetGValue(shownColour) - GetGValue(pixel.colour)) +
                  std::abs(GetBValue(shownColour) - GetBValue(pixel.colour)),
              48)
        << pixel.what;
  }
  const std::string written = std::string(KORVANE_BINARY_DIR) + "/axl_level_graph.png";
  korvane::SaveWindowAsPng(host.hwnd(), written.c_str());

  canvas->RemoveObj(scene);
  scene->ClearDisplayObjects();
  scene->Release();
}

}  // namespace
