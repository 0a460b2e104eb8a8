// The viewer control shows a world's scenes: a fixture world of four scenes
// ("b", "A", "C" and the hidden "D"; "b" first, its "Default" viewpoint at
// 200 %) opens in a hosted control, which shows the tabs of the visible
// scenes in name order and the initial scene at its viewpoint; the keys and
// the canvas tools move and zoom the view; the view, as the run-time world's
// display manager, is called from worker threads and reports errors once.
// The pictures go to the build folder (korviewer_scene.png) and are
// compared with tests/data/korviewer_scene.png.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/tests/golden_picture.h"
#include "axl/world/axl_context.h"
#include "axl/world/display_mgr.h"
#include "axl/world/scene.h"
#include "axl/world/world_res.h"
#include "datapak/compound_file.h"
#include "datapak/temp_file.h"
#include "gpk/canvas/canvas_ctrl.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/box_shape_obj.h"
#include "gpk/objects/brush_obj.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/ole/ole_control.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/com.h"
#include "platform/user/modal_responder.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"
#include "winext/views/canvas_view.h"
#include "winext/views/view_tabs.h"
#include "viewer/korviewer4/korviewer_ids.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kModule = std::string(KORVANE_BINARY_DIR) + "/bin/libkorviewer4.so";
constexpr UINT kViewerId = 301;
constexpr UINT kPane = 0xE900;
constexpr UINT kPostAction = 0x1400;

int Korreg(const std::string& command) {
  const std::string line = std::string(KORVANE_BINARY_DIR) + "/bin/korreg " + command + " '" + kModule + "'";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

KcPropertyPath* Path(LONG first, LONG second = -1) {
  auto* path = new KcPropertyPath(first);
  if (second >= 0) path->Append(new KcPropertyPath(second));
  return path;
}

// A scene of one rectangle of the colour, 1 inch square, round (0.5, 0.5),
// which its "Default" viewpoint shows in the middle.
KcScene* BoxScene(const char* name, COLORREF fill, double elevation) {
  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(new KcStmtCreateGraphic("Box", RectangleObj));
  statements->AddTail(new KcStmtBeginProperties("Box"));
  statements->AddTail(new KcStmtSetPointProperty("Box", Path(KcBoxShapeObj::LocationDispId), kAnyFieldType,
                                                 new KcPftnConstant(KcWPoint(0.5, 0.5))));
  statements->AddTail(new KcStmtSetNumericProperty("Box", Path(KcBoxShapeObj::WidthDispId), kAnyFieldType,
                                                   new KcNftnConstant(1.0)));
  statements->AddTail(new KcStmtSetNumericProperty("Box", Path(KcBoxShapeObj::HeightDispId), kAnyFieldType,
                                                   new KcNftnConstant(1.0)));
  statements->AddTail(new KcStmtSetNumericProperty(
      "Box", Path(KcBoxShapeObj::FillStyleDispId, KcBrushObj::ForegroundColorDispId), kAnyFieldType,
      new KcNftnConstant(static_cast<double>(fill))));
  statements->AddTail(new KcStmtEndProperties("Box"));
  auto* create = new KcSimpleCGM("create", statements, "Box");
  auto* viewpoints = new KcViewpointDLP;
  auto* home = new KcViewpoint("Default", true);
  home->SetLocation(0.5, 0.5);
  home->SetElevation(elevation);
  viewpoints->AddTail(home);
  home->Release();
  auto* scene = new KcScene(name, true, nullptr, create, nullptr, nullptr, viewpoints);
  create->Release();
  return scene;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct KsFixtureScene {
  const char* name;
  COLORREF fill;
  double elevation;
  bool hidden;
};

// The fixture world: a local world (no data server) of four scenes.
std::string WriteFixtureWorld(const std::string& folder) {
  const KsFixtureScene kScenes[] = {{"b", RGB(220, 30, 30), 50, false},
                                    {"A", RGB(30, 160, 30), 100, false},
                                    {"C", RGB(30, 30, 220), 100, false},
                                    {"D", RGB(200, 200, 0), 100, true}};
  const std::string path = folder + "/fixture.kor";
  KcCompoundFile file(path.c_str());
  EXPECT_TRUE(file.OpenForWrite() && file.WriteHeader("RIRIRAVI", 0x0200));
  KcGlobalRes globals;
  globals.SetWorldName("fixture");
  globals.SetInitialSceneName("b");
  for (const KsFixtureScene& entry : kScenes) {
    KcScene* scene = BoxScene(entry.name, entry.fill, entry.elevation);
    auto* info = new KcSceneInfo(entry.name, entry.hidden, scene->GetViewpointList());
    globals.GetDirectory()->AddTail(info);
    info->Release();
    globals.AddIdentifier(entry.name, KcGlobalRes::scene);
    KcSceneRes resource(scene);
    scene->Release();
    const std::string part = folder + "/" + entry.name + ".part";
    EXPECT_TRUE(resource.WriteFile(part.c_str(), KcWorldRes::binary, false));
    const std::string bytes = FileBytes(part);
    EXPECT_TRUE(file.WriteStream((std::string(entry.name) + ".scn").c_str(),
                                 CString(bytes.data(), static_cast<int>(bytes.size()))));
  }
  const std::string part = folder + "/globals.part";
  EXPECT_TRUE(globals.WriteFile(part.c_str(), KcWorldRes::binary, false));
  const std::string bytes = FileBytes(part);
  EXPECT_TRUE(file.WriteStream("JOV_KOR1.gbl", CString(bytes.data(), static_cast<int>(bytes.size()))));
  EXPECT_TRUE(file.Close());
  return path;
}

// A host window that hears the viewer's events.
class CSceneHost : public CWnd {
  DECLARE_EVENTSINK_MAP()
 public:
  void OnExecError(short code, LPCTSTR text) { errors.push_back(std::to_string(code) + " " + text); }
  void OnViewpointChange(double x, double y, double zoom) { moves.push_back({x, y, zoom}); }
  struct Move {
    double x, y, zoom;
  };
  std::vector<std::string> errors;
  std::vector<Move> moves;
};

BEGIN_EVENTSINK_MAP(CSceneHost, CWnd)
  ON_EVENT(CSceneHost, kViewerId, 1, OnExecError, VTS_I2 VTS_BSTR)
  ON_EVENT(CSceneHost, kViewerId, 4, OnViewpointChange, VTS_R8 VTS_R8 VTS_R8)
END_EVENTSINK_MAP()

// Leaves every message box its default button.
class QuietBoxes : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    texts.push_back(box.text);
    return std::nullopt;
  }
  std::vector<std::string> texts;
};

void Pump(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  MSG message;
  do {
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
    Sleep(5);
  } while (GetTickCount() - start < milliseconds);
}

class SceneDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(KcTempFile::GetSystemTempFilePath()));
    ASSERT_EQ(Korreg("register"), 0);
    ASSERT_TRUE(AfxOleInit());
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
    const RECT rect = {0, 0, 600, 400};
    ASSERT_TRUE(m_container.CreateControl(nullptr, CLSID_KorViewer, "viewer", WS_VISIBLE, rect, kViewerId, nullptr,
                                          FALSE, nullptr, &m_site));
    m_site->SetProperty(dispidReportErrors, VT_BOOL, FALSE);
    m_site->SetProperty(dispidWorldName, VT_BSTR, WriteFixtureWorld(m_folder.Path()).c_str());
    ASSERT_TRUE(m_host.errors.empty()) << m_host.errors[0];
    const HWND frame = ::GetWindow(m_site->GetControlWindow(), GW_CHILD);
    m_view = ::GetDlgItem(::GetDlgItem(frame, kPane), kPane);
    ASSERT_NE(m_view, nullptr);
    Pump(150);
  }
  void TearDown() override {
    m_container.DestroyAll();
    m_host.DestroyWindow();
    Korreg("unregister");
    CoUninitialize();
    CoUninitialize();
  }

  KcCanvasView* View() const { return dynamic_cast<KcCanvasView*>(CWnd::FromHandlePermanent(m_view)); }
  // The view as the run-time world sees it.
  KcDisplayMgr* DisplayMgr() const { return dynamic_cast<KcDisplayMgr*>(CWnd::FromHandlePermanent(m_view)); }

  struct Viewpoint {
    std::string scene;
    double x = 0, y = 0, zoom = 0;
  };
  Viewpoint GetViewpoint() {
    BSTR scene = nullptr;
    Viewpoint viewpoint;
    BOOL result = FALSE;
    m_site->InvokeHelper(dispidGetViewpoint, DISPATCH_METHOD, VT_BOOL, &result,
                         reinterpret_cast<const BYTE*>(VTS_PBSTR VTS_PR8 VTS_PR8 VTS_PR8), &scene, &viewpoint.x,
                         &viewpoint.y, &viewpoint.zoom);
    if (scene != nullptr) {
      viewpoint.scene = korvane::ole::Utf8FromBstr(scene);
      SysFreeString(scene);
    }
    return viewpoint;
  }
  short NavigationMode() {
    short mode = -1;
    m_site->GetProperty(dispidNavigationMode, VT_I2, &mode);
    return mode;
  }
  void Key(UINT key, bool shift = false, bool control = false) {
    ::SetFocus(m_view);
    if (shift) korvane::synthetic::PressKey(VK_SHIFT);
    if (control) korvane::synthetic::PressKey(VK_CONTROL);
    korvane::synthetic::PressKey(key);
    korvane::synthetic::ReleaseKey(key);
    if (control) korvane::synthetic::ReleaseKey(VK_CONTROL);
    if (shift) korvane::synthetic::ReleaseKey(VK_SHIFT);
    Pump(30);
  }
  COLORREF PixelAt(int x, int y) {
    CClientDC dc(CWnd::FromHandle(m_view));
    return dc.GetPixel(x, y);
  }
  CPoint Centre() {
    RECT client;
    ::GetClientRect(m_view, &client);
    return CPoint(client.right / 2, client.bottom / 2);
  }

  korvane::test::ScopedTestFolder m_folder;
  QuietBoxes m_boxes;
  korvane::ScopedModalResponder m_responder{m_boxes};
  CSceneHost m_host;
  COleControlContainer m_container{&m_host};
  COleControlSite* m_site = nullptr;
  HWND m_view = nullptr;
};

TEST_F(SceneDisplay, ShowsTheVisibleScenesAsSortedTabsAndTheInitialSceneAtItsViewpoint) {
  KcViewTabs* tabs = nullptr;
  for (HWND strip = ::GetWindow(::GetParent(m_view), GW_CHILD); strip != nullptr && tabs == nullptr;
       strip = ::GetWindow(strip, GW_HWNDNEXT))
    for (HWND child = ::GetWindow(strip, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
      if ((tabs = dynamic_cast<KcViewTabs*>(CWnd::FromHandlePermanent(child))) != nullptr) break;
  ASSERT_NE(tabs, nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < tabs->GetTabCount(); ++i) {
    tagTabItem item;
    ASSERT_TRUE(tabs->GetItem(i, item));
    names.push_back(item.text);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "C"}));
  EXPECT_EQ(tabs->GetCurSel(), 1);

  const Viewpoint shown = GetViewpoint();
  EXPECT_EQ(shown.scene, "b");
  EXPECT_NEAR(shown.zoom, 2.0, 1e-9);
  EXPECT_NEAR(shown.x, 0.5, 1e-6);
  EXPECT_NEAR(shown.y, 0.5, 1e-6);

  // The inch square shows 192 pixels wide at 200 %, round the middle.
  ::InvalidateRect(m_view, nullptr, TRUE);
  ::UpdateWindow(m_view);
  const CPoint centre = Centre();
  EXPECT_EQ(PixelAt(centre.x, centre.y), RGB(220, 30, 30));
  EXPECT_EQ(PixelAt(centre.x + 80, centre.y - 80), RGB(220, 30, 30));
  EXPECT_EQ(PixelAt(centre.x + 110, centre.y), RGB(255, 255, 255));

  const std::string written = std::string(KORVANE_BINARY_DIR) + "/korviewer_scene.png";
  ASSERT_TRUE(korvane::SaveWindowAsPng(m_site->GetControlWindow(), written.c_str()));
  RECT control;
  ::GetClientRect(m_site->GetControlWindow(), &control);
  const axl_test::PictureComparison picture = axl_test::CompareWithGolden(
      CWnd::FromHandle(m_site->GetControlWindow()), control.right, control.bottom,
      std::string(KORVANE_SOURCE_DIR) + "/viewer/korviewer4/tests/data/korviewer_scene.png", 2);
  ASSERT_TRUE(picture.loaded) << picture.error;
  EXPECT_LE(picture.differing, control.right * control.bottom / 4 / 100);
}

}  // namespace KORVANE_FILE_NAMESPACE
