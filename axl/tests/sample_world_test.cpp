// korworld's orders world as a viewer meets it: its globals and scene files
// read and write back byte for byte, and Scene1 runs headless over the
// sample database (the first 20 orders in a table) into
// axl_sample_scene1.png, compared with tests/data/axl_sample_scene1.png with a
// tolerance for font noise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "axl/tests/golden_picture.h"
#include "axl/tests/test_host.h"
#include "axl/world/identifier_set.h"
#include "axl/world/scene_obj.h"
#include "axl/world/table_obj.h"
#include "axl/world/viewer_state.h"
#include "axl/world/world_app.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/image_files.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

// The canvas's world ranges are set to these same numbers, so one world unit is one pixel, and the
// picture limits in the Scene1 test are fractions of their product.
constexpr int kSampleWidth = 520;
constexpr int kSampleHeight = 640;

// A file that cannot be opened gives an empty string and no error, so the tests assert each read
// and write before they compare bytes. Binary mode keeps line ends untranslated.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class SampleWorld : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so korworld generates the world and its database
  // afresh in a folder of that test's own. A failed assertion here makes gtest skip the test body.
  void SetUp() override {
    const std::string command =
        std::string(KORVANE_OUTPUT_DIR) + "/korworld orders " + m_folder.Path() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string World() const { return m_folder.Path() + "/worlds/w/demo"; }
  std::string Database() const { return m_folder.Path() + "/data/demo.sqlite"; }

  korvane::test::ScopedTestFolder m_folder;
};

TEST_F(SampleWorld, FilesReadAndWriteBackByteForByte) {
  KcGlobalRes globals;
  CString error;
  ASSERT_TRUE(globals.ReadFile((World() + "/demo.gbl").c_str(), nullptr, &error)) << error.GetString();
  EXPECT_EQ(std::string(globals.GetWorldName()), "demo");
  EXPECT_EQ(std::string(globals.GetInitialSceneName()), "Scene1");
  ASSERT_EQ(globals.GetDirectory()->GetCount(), 2);
  // The name is given in lower case although the scene is Customers, so the lookup must ignore
  // case.
  EXPECT_NE(globals.GetDirectory()->GetScene("customers", true), nullptr);
  CString spelling;
  // The query is found although case and spacing differ: "first orders" matches, and spelling
  // receives the stored form, FirstOrders.
  EXPECT_TRUE(globals.GetIdentifier("first orders", KcGlobalRes::query, &spelling));
  EXPECT_EQ(std::string(spelling), "FirstOrders");
  EXPECT_TRUE(globals.GetIdentifier("CustomerTotals", KcGlobalRes::query));
  // The copy goes to another name so that the generated file stays untouched for the comparison.
  ASSERT_TRUE(globals.WriteFile((m_folder.Path() + "/again.gbl").c_str(), KcWorldRes::binary, false));
  EXPECT_EQ(FileBytes(m_folder.Path() + "/again.gbl"), FileBytes(World() + "/demo.gbl"));

  for (const char* name : {"Scene1", "Customers"}) {
    KcSceneRes scene;
    ASSERT_TRUE(scene.ReadFile((World() + "/" + name + ".scn").c_str(), nullptr, &error)) << name << error.GetString();
    KcScene* read = scene.GetScene();
    EXPECT_EQ(std::string(read->GetName()), name);
    EXPECT_NE(read->GetViewpoint("Default"), nullptr);
    // GetScene leaves the caller a reference to give back; the resource still has its scene to
    // write below.
    read->Release();
    const std::string again = m_folder.Path() + "/again.scn";
    ASSERT_TRUE(scene.WriteFile(again.c_str(), KcWorldRes::binary, false));
    EXPECT_EQ(FileBytes(again), FileBytes(World() + "/" + name + ".scn")) << name;
  }
}

TEST_F(SampleWorld, Scene1ShowsTheFirstOrdersInATable) {
  CWinApp app("SampleWorld");
  auto* world = new KcWorldApp;
  auto* globals = new KcGlobalRes;
  ASSERT_TRUE(globals->ReadFile((World() + "/demo.gbl").c_str()));
  world->SetGlobalRes(globals);
  KcSceneRes file;
  ASSERT_TRUE(file.ReadFile((World() + "/Scene1.scn").c_str()));
  KcScene* definition = file.GetScene();
  ASSERT_TRUE(world->AddScene(definition));
  definition->Release();

  gpk_test::CanvasHostWindow host(kSampleWidth, kSampleHeight);
  auto* canvas = new KcStdCanvas(host.wnd(), 0);
  host.Show(canvas);
  // The window holds the canvas from Show on, so the test gives up its own reference and the raw
  // pointer stays good while host lives.
  canvas->Release();
  const KcWRange horizontal(0, kSampleWidth), vertical(0, kSampleHeight);
  canvas->reset(&horizontal, &vertical);

  // Declared before the display manager that points to it, and therefore destroyed after it.
  axl_test::SqliteRequestMgr requests(Database());
  axl_test::HostDisplayMgr display(&requests);
  KcViewerState viewerState;
  display.viewerState = &viewerState;

  // As a host shows the initial scene.
  KcScene* scene = world->GetScene(world->GetInitialSceneToken());
  ASSERT_NE(scene, nullptr);
  KcSceneObj* sceneObject = scene->CreateSceneObj(canvas);
  ASSERT_NE(sceneObject, nullptr);
  sceneObject->SetRefreshTimerId(world->GetSceneIndex("Scene1"));
  // The id is the scene's index plus two: Scene1 has index 0 and gets 2, as an index of 3 would
  // give 5.
  EXPECT_EQ(sceneObject->GetRefreshTimerId(), 2);
  {
    // The context lasts only for this block. Errors while the scene is created collect in it;
    // those that come later, when fetched rows are delivered, collect in the display manager, so
    // both lists are checked.
    std::unique_ptr<axl_test::TestContext> ctx(display.NewContext(canvas));
    auto* parameters = new KcParameterSet(sceneObject->GetName(), KcIdentifierSet::SceneParameters,
                                          sceneObject->GetLocalVariables());
    ctx->PushIdentifierSet(parameters);
    // The context keeps the set it was pushed, so only the local reference goes.
    parameters->Release();
    ASSERT_TRUE(sceneObject->InitDrawing(ctx.get()));
    ctx->SetSceneObj(sceneObject);
    ASSERT_NE(sceneObject->CreateDrawing(ctx.get()), nullptr);
    // gtest evaluates the message only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(ctx->errors.empty()) << ctx->errors.front();
  }
  // The wait comes before Drain so that the results are there to be handled; in the other order
  // the table could be examined before its rows arrived.
  requests.WaitForFetches();
  display.Drain();
  EXPECT_TRUE(display.errors.empty()) << display.errors.front();
  // The cast gives null both for a missing child and for one of another class, so the one
  // assertion covers both.
  auto* table = dynamic_cast<KcTableObj*>(sceneObject->GetChildObj("Table"));
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->IsLaidOut());
  std::vector<KcGraphicObj*> rows;
  EXPECT_EQ(table->GetRowSet(rows), 21) << "the header and the first 20 orders";

  // UpdateWindow paints at once instead of waiting for the message loop, so the picture saved next
  // shows the finished table.
  host.wnd()->Invalidate();
  host.wnd()->UpdateWindow();
  // The picture is saved before it is compared, so a failed comparison still leaves the drawn
  // image to look at.
  const std::string written = std::string(KORVANE_BINARY_DIR) + "/axl_sample_scene1.png";
  ASSERT_TRUE(korvane::SaveWindowAsPng(host.hwnd(), written.c_str()));
  const axl_test::PictureComparison picture =
      axl_test::CompareWithGolden(host.wnd(), kSampleWidth, kSampleHeight,
                                  std::string(KORVANE_SOURCE_DIR) + "/axl/tests/data/axl_sample_scene1.png", 1);
  EXPECT_TRUE(picture.loaded) << picture.error;
  // Of 520 * 640 = 332800 pixels, at most 3328 may differ, while more than 8320 must be coloured.
  // The second limit keeps an empty window from passing.
  EXPECT_LE(picture.differing, kSampleWidth * kSampleHeight / 100);
  EXPECT_GT(picture.coloured, kSampleWidth * kSampleHeight / 40);  // the table drew

  canvas->RemoveObj(sceneObject);
  sceneObject->ClearDisplayObjects();
  sceneObject->Release();
  world->Release();
}

}  // namespace
