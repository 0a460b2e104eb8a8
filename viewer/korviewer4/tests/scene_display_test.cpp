// The viewer control shows a world's scenes: a fixture world of four scenes
// ("b", "A", "C" and the hidden "D"; "b" first, its "Default" viewpoint at
// 200 %) opens in a hosted control, which shows the tabs of the visible
// scenes in name order and the initial scene at its viewpoint; the keys and
// the canvas tools move and zoom the view; the view, as the run-time world's
// display manager, is called from worker threads and reports errors once.
// The pictures go to the build folder (korviewer_scene.png) and are
// compared with tests/data/korviewer_scene.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "axl/controls/button_obj.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/data_stmts.h"
#include "axl/stmts/event_method.h"
#include "axl/stmts/navigation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/axl_context.h"
#include "axl/world/data_obj.h"
#include "axl/world/display_mgr.h"
#include "axl/world/scene.h"
#include "axl/world/scene_obj.h"
#include "axl/world/world_res.h"
#include "datapak/compound_file.h"
#include "datapak/temp_file.h"
#include "gpk/canvas/canvas_ctrl.h"
#include "gpk/canvas/display_list.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/box_shape_obj.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/string_field.h"
#include "gpk/props/variable.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/ole/ole_control.h"
#include "platform/afx/win_app.h"
#include "platform/afx/window_dcs.h"
#include "platform/gdi/printer_output.h"
#include "platform/gdi/tests/cups_server.h"
#include "platform/user/common_dialog_ids.h"
#include "platform/afx/wnd.h"
#include "platform/gdi/image_files.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/com.h"
#include "platform/user/modal_responder.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/clipboard.h"
#include "platform/user/common_controls.h"
#include "platform/user/tool_tips.h"
#include "platform/afx/scroll_bar.h"
#include "winext/views/canvas_view.h"
#include "winext/views/view_tabs.h"
#include "viewer/korviewer4/korviewer_ids.h"
#include "platform/afx/frames/menu.h"
#include "resources/sharedres/axl_runtime_dialogs.h"
#include "winext/bars/navigation_tool_bar.h"
#include "winext/controls/grid_ctrl.h"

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
// which its "Default" viewpoint shows in the middle; it reloads every
// `refresh` seconds (0: never).
KcScene* BoxScene(const char* name, COLORREF fill, double elevation, double clickZoom, int refresh) {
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
  // The scene's own properties: its click-zoom factor.
  auto* initStatements = new KcAxlStmtDLP;
  initStatements->AddTail(new KcStmtBeginProperties(name));
  initStatements->AddTail(new KcStmtSetNumericProperty(name, Path(KcSceneObj::ClickZoomFactorDispId), kAnyFieldType,
                                                       new KcNftnConstant(clickZoom)));
  if (refresh > 0)
    initStatements->AddTail(new KcStmtSetNumericProperty(name, Path(KcSceneObj::DataRefreshIntervalDispId),
                                                         kAnyFieldType, new KcNftnConstant(refresh)));
  initStatements->AddTail(new KcStmtEndProperties(name));
  auto* init = new KcSimpleCGM("init", initStatements, name);
  auto* scene = new KcScene(name, true, init, create, nullptr, nullptr, viewpoints);
  init->Release();
  create->Release();
  return scene;
}

// A scene of three push buttons in a row, 1 inch wide: "Ok" and "Yes" are
// default buttons, "No" is not. A click on one jumps to the scene named in
// the table ("A", "C", "b"), so the container hears it as BeginNavigate.
KcScene* ButtonScene(const char* name) {
  const struct {
    const char* button;
    bool isDefault;
    const char* target;
  } kButtons[] = {{"Ok", true, "A"}, {"Yes", true, "C"}, {"No", false, "b"}};
  auto* statements = new KcAxlStmtDLP;
  auto* methods = new KcEventMethodDLP;
  auto* names = new KcStringDLP;
  double left = 0;
  for (const auto& entry : kButtons) {
    statements->AddTail(new KcStmtCreateControl(entry.button, ButtonObj));
    statements->AddTail(new KcStmtBeginProperties(entry.button));
    statements->AddTail(new KcStmtSetPointProperty(entry.button, Path(KcButtonObj::LocationDispId), kAnyFieldType,
                                                   new KcPftnConstant(KcWPoint(left, 1.0))));
    statements->AddTail(new KcStmtSetNumericProperty(entry.button, Path(KcButtonObj::WidthDispId), kAnyFieldType,
                                                     new KcNftnConstant(1.0)));
    statements->AddTail(new KcStmtSetNumericProperty(entry.button, Path(KcButtonObj::HeightDispId), kAnyFieldType,
                                                     new KcNftnConstant(0.4)));
    statements->AddTail(new KcStmtSetStringProperty(entry.button, Path(KcButtonObj::CaptionDispId), kAnyFieldType,
                                                    new KcSftnConstant(entry.button)));
    statements->AddTail(new KcStmtSetBooleanProperty(entry.button, Path(KcButtonObj::DefaultButtonDispId),
                                                     kAnyFieldType, new KcBftnConstant(entry.isDefault)));
    statements->AddTail(new KcStmtEndProperties(entry.button));
    statements->AddTail(new KcStmtInitContext(entry.button));
    names->AddTail(new CString(entry.button));
    auto* jump = new KcAxlStmtDLP;
    jump->AddTail(new KcStmtJump(new KcSftnConstant(entry.target), new KcSftnConstant("Default"), nullptr));
    auto* click = new KcEventMethod(CString(entry.button) + "_Click", jump);
    methods->AddTail(click);
    click->Release();
    left += 1.2;
  }
  statements->AddTail(new KcStmtCreateComposite("Buttons", names, CompositeObj));
  auto* create = new KcSimpleCGM("create", statements, "Buttons");
  auto* viewpoints = new KcViewpointDLP;
  auto* home = new KcViewpoint("Default", true);
  home->SetLocation(1.7, 0.8);
  home->SetElevation(100);
  viewpoints->AddTail(home);
  home->Release();
  auto* scene = new KcScene(name, true, nullptr, create, methods, nullptr, viewpoints);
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
  double clickZoom;
  int refresh;
};

// The fixture world: a local world (no data server) of four scenes.
std::string WriteFixtureWorld(const std::string& folder) {
  // "C" does not zoom on a click (a factor below 0 is taken as 0); "b" and
  // "A" reload every hour.
  const KsFixtureScene kScenes[] = {{"b", RGB(220, 30, 30), 50, false, 2, 3600},
                                    {"A", RGB(30, 160, 30), 100, false, 2, 3600},
                                    {"C", RGB(30, 30, 220), 100, false, -1, 0},
                                    {"D", RGB(200, 200, 0), 100, true, 2, 0}};
  const std::string path = folder + "/fixture.kor";
  KcCompoundFile file(path.c_str());
  EXPECT_TRUE(file.OpenForWrite() && file.WriteHeader("RIRIRAVI", 0x0200));
  KcGlobalRes globals;
  globals.SetWorldName("fixture");
  globals.SetInitialSceneName("b");
  const auto writeScene = [&](const char* name, bool hidden, KcScene* scene) {
    auto* info = new KcSceneInfo(name, hidden, scene->GetViewpointList());
    globals.GetDirectory()->AddTail(info);
    info->Release();
    globals.AddIdentifier(name, KcGlobalRes::scene);
    KcSceneRes resource(scene);
    scene->Release();
    const std::string part = folder + "/" + name + ".part";
    EXPECT_TRUE(resource.WriteFile(part.c_str(), KcWorldRes::binary, false));
    const std::string bytes = FileBytes(part);
    EXPECT_TRUE(file.WriteStream((std::string(name) + ".scn").c_str(),
                                 CString(bytes.data(), static_cast<int>(bytes.size()))));
  };
  for (const KsFixtureScene& entry : kScenes)
    writeScene(entry.name, entry.hidden,
               BoxScene(entry.name, entry.fill, entry.elevation, entry.clickZoom, entry.refresh));
  // The hidden "Form": push buttons.
  writeScene("Form", true, ButtonScene("Form"));
  // One public parameter for the run-time settings.
  auto* region = new KcVariable("Region", false, SFString);
  region->SetDefaultValue(new KcSFString("North"));
  globals.GetParameters()->AddTail(region);
  region->Release();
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
  void OnBeginNavigate(LPCTSTR scene, double, double, double, VARIANT_BOOL* cancel) {
    begun.push_back(scene);
    *cancel = cancelNavigation ? VARIANT_TRUE : VARIANT_FALSE;
  }
  void OnNavigateComplete(LPCTSTR scene, double, double, double) { completed.push_back(scene); }
  void OnParameterChange(LPCTSTR name, VARIANT* value) {
    parameters.push_back(std::string(name) + "=" +
                         (value != nullptr && value->vt == VT_BSTR ? korvane::ole::Utf8FromBstr(value->bstrVal) : "?"));
  }
  std::vector<std::string> parameters;
  std::vector<std::string> begun, completed;
  bool cancelNavigation = false;
  struct Move {
    double x, y, zoom;
  };
  std::vector<std::string> errors;
  std::vector<Move> moves;
};

BEGIN_EVENTSINK_MAP(CSceneHost, CWnd)
  ON_EVENT(CSceneHost, kViewerId, 1, OnExecError, VTS_I2 VTS_BSTR)
  ON_EVENT(CSceneHost, kViewerId, 4, OnViewpointChange, VTS_R8 VTS_R8 VTS_R8)
  ON_EVENT(CSceneHost, kViewerId, 2, OnBeginNavigate, VTS_BSTR VTS_R8 VTS_R8 VTS_R8 VTS_PBOOL)
  ON_EVENT(CSceneHost, kViewerId, 3, OnNavigateComplete, VTS_BSTR VTS_R8 VTS_R8 VTS_R8)
  ON_EVENT(CSceneHost, kViewerId, 5, OnParameterChange, VTS_BSTR VTS_VARIANT)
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

// The pixels of two pictures of one size whose channels differ by more
// than 48 (font noise), every second pixel both ways; -1 when a picture
// cannot be read or the sizes differ.
int DifferingPixels(const std::string& shown, const std::string& golden) {
  CBitmap pictures[2];
  pictures[0].Attach(korvane::LoadImageFile(shown.c_str(), nullptr));
  pictures[1].Attach(korvane::LoadImageFile(golden.c_str(), nullptr));
  BITMAP sizes[2] = {};
  for (int i = 0; i < 2; ++i)
    if (pictures[i].m_hObject == nullptr || pictures[i].GetBitmap(&sizes[i]) == 0) return -1;
  if (sizes[0].bmWidth != sizes[1].bmWidth || sizes[0].bmHeight != sizes[1].bmHeight) return -1;
  CDC dcs[2];
  CGdiObject* old[2];
  for (int i = 0; i < 2; ++i) {
    dcs[i].CreateCompatibleDC(nullptr);
    old[i] = dcs[i].SelectObject(&pictures[i]);
  }
  int differing = 0;
  for (int y = 0; y < sizes[0].bmHeight; y += 2)
    for (int x = 0; x < sizes[0].bmWidth; x += 2) {
      const COLORREF a = dcs[0].GetPixel(x, y), b = dcs[1].GetPixel(x, y);
      if (std::abs(GetRValue(a) - GetRValue(b)) > 48 || std::abs(GetGValue(a) - GetGValue(b)) > 48 ||
          std::abs(GetBValue(a) - GetBValue(b)) > 48)
        ++differing;
    }
  for (int i = 0; i < 2; ++i) dcs[i].SelectObject(old[i]);
  return differing;
}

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
  const int differing = DifferingPixels(
      written, std::string(KORVANE_SOURCE_DIR) + "/viewer/korviewer4/tests/data/korviewer_scene.png");
  EXPECT_GE(differing, 0) << "a picture cannot be read";
  EXPECT_LE(differing, 600 * 400 / 100);
}

namespace synthetic = korvane::synthetic;

TEST_F(SceneDisplay, KeysZoomAndScrollTheView) {
  // No event for the first viewpoint of a scene.
  Pump(250);
  EXPECT_TRUE(m_host.moves.empty());
  const struct {
    UINT key;
    bool shift, control;
    double zoom;
  } kZooms[] = {{VK_NEXT, false, false, 2.0},    {VK_NEXT, true, false, 1.1},  {VK_ADD, false, false, 2.0},
                {VK_PRIOR, false, false, 0.5},   {VK_SUBTRACT, false, true, 1 / 1.1}};
  for (const auto& entry : kZooms) {
    Key(VK_HOME);
    ASSERT_NEAR(GetViewpoint().zoom, 1.0, 1e-9);
    Key(entry.key, entry.shift, entry.control);
    EXPECT_NEAR(GetViewpoint().zoom, entry.zoom, 1e-9) << entry.key << " " << entry.shift << entry.control;
  }
  // Home restores the zoom and the interaction tool; Control+Home only
  // scrolls.
  Key(VK_HOME);
  m_site->SetProperty(dispidNavigationMode, VT_I2, 2);
  ASSERT_EQ(NavigationMode(), 2);
  Key(VK_NEXT);
  Key(VK_HOME, false, true);
  EXPECT_NEAR(GetViewpoint().zoom, 2.0, 1e-9);
  EXPECT_EQ(NavigationMode(), 2);
  Key(VK_HOME);
  EXPECT_NEAR(GetViewpoint().zoom, 1.0, 1e-9);
  EXPECT_EQ(NavigationMode(), 0);

  // The arrows step 50 device units: twice with Shift, five times with
  // Control, ten times with both.
  const struct {
    UINT key;
    bool shift, control;
    double dx, dy;
  } kSteps[] = {{VK_RIGHT, false, false, 50, 0}, {VK_LEFT, true, false, -100, 0},
                {VK_UP, false, true, 0, 250},    {VK_DOWN, true, true, 0, -500}};
  for (const auto& entry : kSteps) {
    const Viewpoint before = GetViewpoint();
    Key(entry.key, entry.shift, entry.control);
    const Viewpoint after = GetViewpoint();
    EXPECT_NEAR((after.x - before.x) * 96, entry.dx, 0.5) << entry.key;
    EXPECT_NEAR((after.y - before.y) * 96, entry.dy, 0.5) << entry.key;
  }
  // The move is told in inches at the next idle pass.
  m_host.moves.clear();
  Key(VK_RIGHT);
  Pump(250);
  ASSERT_FALSE(m_host.moves.empty());
  EXPECT_NEAR(m_host.moves.back().x, GetViewpoint().x, 1e-9);
  EXPECT_NEAR(m_host.moves.back().zoom, 1.0, 1e-9);
}

TEST_F(SceneDisplay, ToolsFollowTheNavigationModeAndTheMouse) {
  for (short mode = 0; mode <= 6; ++mode) {
    m_site->SetProperty(dispidNavigationMode, VT_I2, mode);
    EXPECT_EQ(NavigationMode(), mode);
    m_site->SetProperty(dispidNavigationMode, VT_I2, 0);
  }
  IDispatch* control = nullptr;
  ASSERT_EQ(m_site->GetControlUnknown()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&control)), S_OK);
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_I2;
  argument.iVal = 7;
  DISPPARAMS params{&argument, nullptr, 1, 0};
  EXCEPINFO error{};
  EXPECT_EQ(control->Invoke(dispidSetNavigationMode, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &error, nullptr),
            DISP_E_EXCEPTION);
  EXPECT_EQ(error.scode, E_INVALIDARG);
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrHelpFile);
  control->Release();

  const CPoint centre = Centre();
  const POINT middle = synthetic::ScreenPoint(m_view, centre.x, centre.y);
  // Zoom in: a drag under 5 units is a click, by the click-zoom factor.
  m_site->SetProperty(dispidNavigationMode, VT_I2, 2);
  synthetic::Drag(middle, POINT{middle.x + 2, middle.y + 1});
  Pump(30);
  EXPECT_NEAR(GetViewpoint().zoom, 4.0, 1e-9);
  // Set centre gives way after one click.
  m_site->SetProperty(dispidNavigationMode, VT_I2, 1);
  const double zoomedX = GetViewpoint().x;
  synthetic::Click(POINT{middle.x + 40, middle.y});
  Pump(30);
  EXPECT_EQ(NavigationMode(), 0);
  EXPECT_NEAR(GetViewpoint().x, zoomedX + 40 / 96.0 / 4, 1e-3);

  // Grab: moves of 4 units or less wait until the pointer has gone
  // further, so that small moves add up: ten moves of 2 units carry the
  // scene 20 units (6, 12 and 18 on the way, the rest at the release).
  // Escape puts it back and ends the tool.
  m_site->SetProperty(dispidNavigationMode, VT_I2, 5);
  ASSERT_EQ(NavigationMode(), 5);
  const Viewpoint before = GetViewpoint();
  const KcWPoint start = View()->GetCanvas()->GetKorscopepoint();
  // The canvas's move since the press, in device units.
  const auto movedBy = [&]() {
    const KcWPoint now = View()->GetCanvas()->GetKorscopepoint();
    const KcWPoint origin(0, 0);
    KcSPoint pixels;
    View()->GetCanvas()->Convert(KcWPoint(now.x - start.x, now.y - start.y), pixels, &origin);
    return pixels.x;
  };
  // (Each move is handled before the next, so none is merged.)
  synthetic::MoveMouse(middle);
  synthetic::PressButton(synthetic::MouseButton::Left);
  for (int step = 1; step <= 10; ++step) {
    synthetic::MoveMouse(POINT{middle.x + 2 * step, middle.y});
    Pump(20);
    if (step == 2) {
      EXPECT_EQ(movedBy(), 0) << "4 units wait";
    }
  }
  EXPECT_NEAR(movedBy(), -18, 1);
  synthetic::ReleaseButton(synthetic::MouseButton::Left);
  Pump(30);
  EXPECT_NEAR(GetViewpoint().x, before.x - 20 / 96.0 / 4, 1e-3);
  // (Pressed away from the last release, so not a double click.)
  synthetic::Drag(POINT{middle.x - 50, middle.y}, POINT{middle.x + 46, middle.y}, synthetic::MouseButton::Left, 1);
  Pump(30);
  EXPECT_NEAR(GetViewpoint().x, before.x - (20 + 96) / 96.0 / 4, 1e-3);
  const Viewpoint dragged = GetViewpoint();
  const KcWPoint corner = View()->GetCanvas()->GetKorscopepoint();
  synthetic::MoveMouse(middle);
  synthetic::PressButton(synthetic::MouseButton::Left);
  synthetic::MoveMouse(POINT{middle.x + 48, middle.y + 48});
  Pump(30);
  const KcWPoint moved = View()->GetCanvas()->GetKorscopepoint();
  EXPECT_FALSE(moved.Equals(&corner)) << "the scene follows the mouse";
  Key(VK_ESCAPE);
  synthetic::ReleaseButton(synthetic::MouseButton::Left);
  Pump(30);
  EXPECT_EQ(NavigationMode(), 0);
  EXPECT_NEAR(GetViewpoint().x, dragged.x, 0.02);
  EXPECT_NEAR(GetViewpoint().y, dragged.y, 0.02);
}

TEST_F(SceneDisplay, AClickZoomFactorOfNothingKeepsTheZoom) {
  BOOL result = FALSE;
  m_site->InvokeHelper(dispidNavigate, DISPATCH_METHOD, VT_BOOL, &result,
                       reinterpret_cast<const BYTE*>(VTS_BSTR VTS_R8 VTS_R8 VTS_R8), "C", 0.5, 0.5, 1.0);
  ASSERT_EQ(result, TRUE);
  Pump(30);
  ASSERT_EQ(GetViewpoint().scene, "C");
  m_site->SetProperty(dispidNavigationMode, VT_I2, 2);
  const CPoint centre = Centre();
  synthetic::Click(synthetic::ScreenPoint(m_view, centre.x, centre.y));
  Pump(30);
  EXPECT_NEAR(GetViewpoint().zoom, 1.0, 1e-9);
}

// Runs the waiting messages, round after round, without reading the clock
// (Pump waits on it, and a manual clock stands still).
void DrainMessages(int rounds) {
  MSG message;
  for (int round = 0; round < rounds; ++round) {
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
    Sleep(2);
  }
}

TEST_F(SceneDisplay, AScenesRefreshIntervalReloadsItAndAnIntervalOfNothingNever) {
  // The manual clock goes on from the system's, so that the control's
  // timers set before it stay due.
  SYSTEMTIME now{};
  GetSystemTime(&now);
  auto clock = std::make_shared<korvane::ManualClock>(now, GetTickCount64());
  korvane::SetClock(clock);
  struct ClockBack {
    ~ClockBack() { korvane::SetClock(nullptr); }
  } back;
  const KcDisplayList* shown = View()->GetCanvas()->GetDisplayList();
  // A reload empties the canvas and fills it again. No data object redraws
  // a canvas: the first drawing of a scene starts its timer. "b" is the
  // world's first scene and the one it opens with.
  struct Case {
    const char* scene;
    bool navigate;
    bool reloads;
  };
  for (const Case& entry : {Case{"b", false, true}, Case{"C", true, false}, Case{"A", true, true}}) {
    if (entry.navigate) {
      BOOL result = FALSE;
      m_site->InvokeHelper(dispidNavigate, DISPATCH_METHOD, VT_BOOL, &result,
                           reinterpret_cast<const BYTE*>(VTS_BSTR VTS_R8 VTS_R8 VTS_R8), entry.scene, 0.5, 0.5, 1.0);
      ASSERT_EQ(result, TRUE);
    }
    clock->Advance(200);
    DrainMessages(20);
    ASSERT_EQ(GetViewpoint().scene, entry.scene);
    const uint64_t before = shown->GetChangeCount();
    // An hour and a minute, a minute at a time.
    for (int minute = 0; minute <= 60; ++minute) {
      clock->Advance(60 * 1000);
      DrainMessages(2);
    }
    EXPECT_EQ(shown->GetChangeCount() != before, entry.reloads) << entry.scene;
  }
}

TEST_F(SceneDisplay, EnterClicksEveryDefaultButtonAndTabEntersTheControlsOnlyUnderTheInteractionTool) {
  BOOL result = FALSE;
  m_site->InvokeHelper(dispidNavigate, DISPATCH_METHOD, VT_BOOL, &result,
                       reinterpret_cast<const BYTE*>(VTS_BSTR VTS_R8 VTS_R8 VTS_R8), "Form", 1.7, 0.8, 1.0);
  ASSERT_EQ(result, TRUE);
  Pump(150);
  ASSERT_EQ(GetViewpoint().scene, "Form");
  // The buttons' windows by their captions.
  std::map<std::string, HWND> buttons;
  for (HWND child = ::GetWindow(m_view, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char caption[16] = {};
    ::GetWindowTextA(::GetWindow(child, GW_CHILD), caption, sizeof caption);
    buttons[caption] = child;
  }
  ASSERT_EQ(buttons.size(), 3u);
  // Enter, as the container's message loop hands it on: "Ok" and "Yes"
  // jump, "No" does not. The container refuses the jumps, so the scene stays.
  m_host.cancelNavigation = true;
  m_host.begun.clear();
  ::SetFocus(m_view);
  MSG enter{m_view, WM_KEYDOWN, VK_RETURN, 1, static_cast<DWORD>(GetTickCount()), {}};
  CWnd::WalkPreTranslateTree(m_host.GetSafeHwnd(), &enter);
  Pump(100);
  std::sort(m_host.begun.begin(), m_host.begun.end());
  EXPECT_EQ(m_host.begun, (std::vector<std::string>{"A", "C"}));
  m_host.cancelNavigation = false;
  // Tab: under the interaction tool the focus goes to the first control
  // (Shift: the last); under another tool it stays on the view. The view
  // makes the newest window first, and a window made later goes below:
  // "No" comes first.
  struct Case {
    short mode;
    bool shift;
    const char* focused;  // the button's caption, null: the view
  };
  for (const Case& entry : {Case{0, false, "No"}, Case{0, true, "Ok"}, Case{1, false, nullptr}}) {
    m_site->SetProperty(dispidNavigationMode, VT_I2, entry.mode);
    ::SetFocus(m_view);
    Key(VK_TAB, entry.shift);
    const HWND focus = ::GetFocus();
    const HWND expected = entry.focused == nullptr ? m_view : buttons[entry.focused];
    EXPECT_TRUE(focus == expected || ::IsChild(expected, focus)) << entry.mode << " " << entry.shift;
  }
}

// The hot spot of the cursor shown: each tool's cursor is told by it.
POINT ShownHotSpot() {
  ICONINFO info{};
  if (!GetIconInfo(::GetCursor(), &info)) return POINT{-1, -1};
  DeleteObject(info.hbmMask);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  return POINT{static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
}

TEST_F(SceneDisplay, ShowsEachToolsCursorAndTheHandOverClickableObjects) {
  KcDisplayMgr* display = DisplayMgr();
  ASSERT_NE(display, nullptr);
  const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  const auto setCursor = [&] {
    ::SendMessage(m_view, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_view), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  };
  // The interaction tool: the arrow, the pointing hand (hot spot at the
  // finger's tip) while the pointer is over a clickable object.
  setCursor();
  EXPECT_EQ(::GetCursor(), arrow);
  display->SetClickableCursor(nullptr, true);
  EXPECT_EQ(ShownHotSpot().x, 10);
  EXPECT_EQ(ShownHotSpot().y, 0);
  display->SetClickableCursor(nullptr, false);
  EXPECT_EQ(::GetCursor(), arrow);
  // Another tool keeps its own cursor: the flag is only stored.
  const struct {
    short mode;
    LONG x, y;
  } kTools[] = {{1, 15, 15}, {2, 12, 12}, {3, 12, 12}, {5, 15, 16}, {6, 15, 15}};
  for (const auto& entry : kTools) {
    m_site->SetProperty(dispidNavigationMode, VT_I2, entry.mode);
    setCursor();
    EXPECT_NE(::GetCursor(), arrow) << entry.mode;
    EXPECT_EQ(ShownHotSpot().x, entry.x) << entry.mode;
    EXPECT_EQ(ShownHotSpot().y, entry.y) << entry.mode;
  }
  const HCURSOR pan = ::GetCursor();
  display->SetClickableCursor(nullptr, true);
  EXPECT_EQ(::GetCursor(), pan);
  display->SetClickableCursor(nullptr, false);

  // The viewer's own stock pictures: the default image by its name, any
  // other name the stand-in, each name its own cookie.
  KcAxlContext* context = display->CreateAxlContext(View()->GetCanvas());
  ASSERT_NE(context, nullptr);
  DWORD cookies[3] = {};
  EXPECT_TRUE(context->GetStockImageCookie("portrait", cookies[0]));
  EXPECT_TRUE(context->GetStockImageCookie("x1", cookies[1]));
  EXPECT_TRUE(context->GetStockImageCookie("x2", cookies[2]));
  EXPECT_NE(cookies[0], cookies[1]);
  EXPECT_NE(cookies[1], cookies[2]);
  DWORD again = 0;
  EXPECT_TRUE(context->GetStockImageCookie("x1", again));
  EXPECT_EQ(again, cookies[1]);
  delete context;
}

// A window on a canvas that records what the view asks of it.
class RecordingHost : public KcCanvasCtrl {
 public:
  RecordingHost(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
  ULONG AddRef() override { return ++m_count; }
  ULONG Release() override { return --m_count; }
  void GetWindowCanvasRect(KcWBox* box) const override { box->Set(0, 0, 1, 1); }
  bool CreateCanvasControl() override {
    m_log.push_back(m_name + " made");
    return true;
  }
  void RemoveCanvasControl() override { m_log.push_back(m_name + " removed"); }
  void CreationDenied() override { m_log.push_back(m_name + " denied"); }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
  std::atomic<ULONG> m_count{1};
};

// A reference count, read by taking and giving back one.
template <class T>
ULONG References(T* object) {
  const ULONG count = object->AddRef() - 1;
  object->Release();
  return count;
}

class DisplayManager : public SceneDisplay {
 protected:
  // Runs the actions posted to the view so far; how many there were.
  int RunPosted() {
    int count = 0;
    MSG message;
    while (PeekMessage(&message, m_view, kPostAction, kPostAction, PM_REMOVE)) {
      ++count;
      DispatchMessage(&message);
    }
    return count;
  }
  template <class Work>
  void OnOtherThread(Work work) {
    std::thread thread(work);
    thread.join();
  }
};

TEST_F(DisplayManager, TakesWorkFromOtherThreadsThroughPostedActions) {
  KcDisplayMgr* display = DisplayMgr();
  ASSERT_NE(display, nullptr);
  Pump(50);
  RunPosted();

  // Two hosts asked for before the view drains: one action, newest first.
  std::vector<std::string> log;
  RecordingHost first(log, "first"), second(log, "second");
  EXPECT_TRUE(display->RequestCreateWindow(&first));
  EXPECT_TRUE(display->RequestCreateWindow(&second));
  EXPECT_EQ(RunPosted(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"second made", "first made"}));

  // Destroying: at once on this thread, queued once from another.
  log.clear();
  EXPECT_TRUE(display->DestroyCanvasCtrl(&first));
  EXPECT_EQ(log, std::vector<std::string>{"first removed"});
  EXPECT_EQ(RunPosted(), 0);
  log.clear();
  OnOtherThread([&] {
    EXPECT_TRUE(display->DestroyCanvasCtrl(&second));
    EXPECT_TRUE(display->DestroyCanvasCtrl(&second));
  });
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(RunPosted(), 1);
  EXPECT_EQ(log, std::vector<std::string>{"second removed"});

  // A glyph added twice is held twice, its canvas once, until the idle
  // pass.
  KcStdCanvas* canvas = View()->GetCanvas();
  auto* glyph = new KcRectangleObj(canvas);
  const ULONG glyphs = References(glyph), canvases = References(canvas);
  OnOtherThread([&] {
    display->OnGlyphAdded(nullptr, glyph);
    display->OnGlyphAdded(nullptr, glyph);
  });
  EXPECT_EQ(References(glyph), glyphs + 2);
  EXPECT_EQ(References(canvas), canvases + 1);
  Pump(250);
  EXPECT_EQ(References(glyph), glyphs);
  EXPECT_EQ(References(canvas), canvases);
  glyph->Release();

  // Rows returned are told only with the final delivery; out of memory is
  // told once until a context is made.
  OnOtherThread([&] {
    display->OnRowsReturned(nullptr, "Q", 10, false);
    display->OnRowsReturned(nullptr, "Q", 10, true);
    display->ReportOutOfMemory();
    display->ReportOutOfMemory();
  });
  EXPECT_EQ(RunPosted(), 2);
  ASSERT_EQ(m_host.errors.size(), 1u);
  EXPECT_EQ(m_host.errors[0], "1 Insufficient memory. Close some windows or applications and try again.");

  // Contexts: for the view's canvas and registered wormhole canvases only.
  auto* wormhole = new KcStdCanvas(nullptr, 0);
  EXPECT_EQ(display->CreateAxlContext(wormhole), nullptr);
  display->OnWormholeWndCreated(wormhole);
  KcAxlContext* context = display->CreateAxlContext(wormhole);
  EXPECT_NE(context, nullptr);
  delete context;
  display->OnWormholeWndDestroyed(wormhole);
  EXPECT_EQ(display->CreateAxlContext(wormhole), nullptr);
  wormhole->Release();
}

TEST_F(DisplayManager, ReportsEachErrorOnceAndAtMostAHundredOfAContext) {
  KcDisplayMgr* display = DisplayMgr();
  ASSERT_NE(display, nullptr);
  Pump(50);
  KcAxlContext* context = display->CreateAxlContext(View()->GetCanvas());
  ASSERT_NE(context, nullptr);
  OnOtherThread([&] {
    display->OnQueryError(nullptr, "no table");
    display->OnQueryError(nullptr, "no table");
  });
  context->ReportError(CString("no table"));
  context->ReportError(CString("no table"));
  Pump(50);
  EXPECT_EQ(m_host.errors, (std::vector<std::string>{"5 no table", "9 no table"}));

  // A context's 101st distinct error (the one above counts) is the limit
  // notice; then silence.
  m_host.errors.clear();
  for (int i = 0; i < 102; ++i) context->ReportError("error " + CString(std::to_string(i).c_str()));
  delete context;
  Pump(100);
  ASSERT_EQ(m_host.errors.size(), 100u);
  EXPECT_EQ(m_host.errors[98], "9 error 98");
  EXPECT_EQ(m_host.errors[99], "4 Error count exceeds 100 - no more errors will be reported");

  // A new scene reports the same error again.
  m_host.errors.clear();
  BOOL result = FALSE;
  m_site->InvokeHelper(dispidNavigate, DISPATCH_METHOD, VT_BOOL, &result,
                       reinterpret_cast<const BYTE*>(VTS_BSTR VTS_R8 VTS_R8 VTS_R8), "A", 0.5, 0.5, 1.0);
  Pump(30);
  display->OnQueryError(nullptr, "no table");
  Pump(50);
  EXPECT_EQ(m_host.errors, std::vector<std::string>{"5 no table"});

  // Posted before the view goes, run never.
  m_host.errors.clear();
  display->OnQueryError(nullptr, "late");
  m_container.DestroyAll();
  m_site = nullptr;
  Pump(50);
  EXPECT_TRUE(m_host.errors.empty());
}

// The control's navigation: Navigate, GoBack and the history's entries.
class Navigation : public SceneDisplay {
 protected:
  BOOL Navigate(const char* scene, double x, double y, double zoom) {
    BOOL result = FALSE;
    m_site->InvokeHelper(dispidNavigate, DISPATCH_METHOD, VT_BOOL, &result,
                         reinterpret_cast<const BYTE*>(VTS_BSTR VTS_R8 VTS_R8 VTS_R8), scene, x, y, zoom);
    Pump(30);
    return result;
  }
  BOOL GoBack(short steps) {
    BOOL result = FALSE;
    m_site->InvokeHelper(dispidGoBack, DISPATCH_METHOD, VT_BOOL, &result, reinterpret_cast<const BYTE*>(VTS_I2),
                         steps);
    Pump(30);
    return result;
  }
  short Entries() {
    short entries = -1;
    BOOL result = FALSE;
    m_site->InvokeHelper(dispidCanGoBack, DISPATCH_METHOD, VT_BOOL, &result, reinterpret_cast<const BYTE*>(VTS_PI2),
                         &entries);
    return entries;
  }
  std::string Entry(short index) {
    BSTR name = nullptr;
    BOOL result = FALSE;
    m_site->InvokeHelper(dispidGetWormholeStackEntry, DISPATCH_METHOD, VT_BOOL, &result,
                         reinterpret_cast<const BYTE*>(VTS_I2 VTS_PBSTR), index, &name);
    std::string text = result ? "" : "<none>";
    if (name != nullptr) {
      text = korvane::ole::Utf8FromBstr(name);
      SysFreeString(name);
    }
    return text;
  }
};

TEST_F(Navigation, KeepsTheSixteenNewestScenesAndGoesBackThroughThem) {
  m_host.completed.clear();
  // The shown scene, in any case: the view only moves.
  EXPECT_EQ(Navigate("B", 1.0, 0.25, 2.0), TRUE);
  EXPECT_TRUE(m_host.begun.empty());
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(GetViewpoint().scene, "b");
  EXPECT_NEAR(GetViewpoint().zoom, 2.0, 1e-6);

  // Seventeen changes of scene: b, A, C, A ... the first entry is gone.
  for (int i = 0; i < 17; ++i) ASSERT_EQ(Navigate(i % 2 == 0 ? "A" : "C", 0.5, 0.5, 1.0), TRUE);
  EXPECT_EQ(m_host.begun.size(), 17u);
  EXPECT_EQ(m_host.completed.size(), 17u);
  EXPECT_EQ(GetViewpoint().scene, "A");
  EXPECT_EQ(Entries(), 16);
  EXPECT_EQ(Entry(0), "C");
  EXPECT_EQ(Entry(15), "A") << "b, the oldest, was dropped";
  EXPECT_EQ(Entry(16), "<none>");

  // Back one step; more steps than entries do nothing.
  EXPECT_EQ(GoBack(1), TRUE);
  EXPECT_EQ(GetViewpoint().scene, "C");
  EXPECT_EQ(Entries(), 15);
  EXPECT_EQ(GoBack(16), FALSE);
  EXPECT_EQ(Entries(), 15);
  // Back three: two entries dropped, the third left to.
  EXPECT_EQ(GoBack(3), TRUE);
  EXPECT_EQ(GetViewpoint().scene, "A");
  EXPECT_EQ(Entries(), 12);

  // A container that refuses leaving still loses the entry.
  m_host.cancelNavigation = true;
  EXPECT_EQ(GoBack(1), TRUE);
  EXPECT_EQ(GetViewpoint().scene, "A");
  EXPECT_EQ(Entries(), 11);
  EXPECT_EQ(Navigate("C", 0.5, 0.5, 1.0), FALSE);
  EXPECT_EQ(GetViewpoint().scene, "A");
  m_host.cancelNavigation = false;

  // Jumps: an unknown scene is refused, an unknown viewpoint is reported
  // and the scene's "Default" shown.
  m_host.errors.clear();
  EXPECT_FALSE(DisplayMgr()->Jump("Nowhere", "Default", nullptr, nullptr));
  EXPECT_TRUE(DisplayMgr()->Jump("b", "Nowhere", nullptr, nullptr));
  Pump(50);
  EXPECT_EQ(m_host.errors, (std::vector<std::string>{
                               "6 Unknown scene 'Nowhere'",
                               "9 Error: Cannot jump to viewpoint 'Nowhere' in scene 'b': unknown viewpoint"}));
  EXPECT_EQ(GetViewpoint().scene, "b");
  EXPECT_NEAR(GetViewpoint().zoom, 2.0, 1e-6) << "b's Default viewpoint is at 50";
  EXPECT_EQ(Entries(), 12);

  // Back to the first entry, then nothing is left.
  EXPECT_EQ(GoBack(12), TRUE);
  EXPECT_EQ(Entries(), 0);
  m_host.errors.clear();
  EXPECT_FALSE(DisplayMgr()->ExitWormhole(nullptr));
  Pump(50);
  EXPECT_EQ(m_host.errors, std::vector<std::string>{"8 No wormhole to exit"});
}

// The navigation bar's drop-down of a command, as "id text" items.
std::vector<std::string> DropDown(HWND view, UINT command) {
  CMenu menu;
  menu.CreatePopupMenu();
  std::vector<std::string> items;
  if (!CWnd::FromHandlePermanent(view)->OnCmdMsg(command, KcNavigationToolBar::kDropDownRequest, &menu, nullptr))
    items.push_back("<refused>");
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
    CString text;
    menu.GetMenuString(i, text, MF_BYPOSITION);
    items.push_back(std::to_string(menu.GetMenuItemID(static_cast<int>(i))) + " " + std::string(text));
  }
  menu.DestroyMenu();
  return items;
}

TEST_F(Navigation, TheDropDownsListTheViewpointsAndTheNewestEightEntriesAndTheirItemsMove) {
  EXPECT_EQ(DropDown(m_view, 30221), (std::vector<std::string>{"30200 &1 Jump To Default", "30220 &Viewpoints..."}));
  EXPECT_EQ(DropDown(m_view, 30105), std::vector<std::string>{}) << "no history yet";
  // A viewpoint item moves within the scene: no event, no entry.
  ASSERT_EQ(Navigate("b", 3.0, 3.0, 4.0), TRUE);
  ::SendMessage(m_view, WM_COMMAND, 30200, 0);
  EXPECT_NEAR(GetViewpoint().zoom, 2.0, 1e-6);
  EXPECT_TRUE(m_host.begun.empty());
  EXPECT_EQ(Entries(), 0);

  // Ten scene changes: eight items, the newest first.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(Navigate(i % 2 == 0 ? "A" : "C", 0.5, 0.5, 1.0), TRUE);
  const std::vector<std::string> history = DropDown(m_view, 30105);
  EXPECT_EQ(history, (std::vector<std::string>{"30230 &1 A", "30231 &2 C", "30232 &3 A", "30233 &4 C",
                                               "30234 &5 A", "30235 &6 C", "30236 &7 A", "30237 &8 C"}));
  // Item 3 goes back three steps.
  ::SendMessage(m_view, WM_COMMAND, 30232, 0);
  Pump(30);
  EXPECT_EQ(GetViewpoint().scene, "A");
  EXPECT_EQ(Entries(), 7);
  EXPECT_EQ(DropDown(m_view, 30105).front(), "30230 &1 C");
}

// Answers the run-time dialogs with a script of the test's.
class DialogScript : public QuietBoxes {
 public:
  std::function<korvane::DialogAnswer(const korvane::DialogQuery&)> answer;
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    if (query.round == 0) ++opened;
    return answer(query);
  }
  int opened = 0;
};

std::string DlgText(HWND dialog, int id) {
  char text[256] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

TEST_F(Navigation, JumpToNavigatesToTheChosenSceneAndTheSettingsReportTheChangedParameters) {
  DialogScript script;
  korvane::ScopedModalResponder scope(script);
  // Jump To opens on the shown scene at its zoom; another scene's first
  // viewpoint fills the edits and OK goes there.
  std::string scene, zoom;
  script.answer = [&](const korvane::DialogQuery& query) {
    if (query.round > 0) return korvane::DialogAnswer{{}, IDOK};
    scene = DlgText(query.window, IDC_JUMP_SCENE_COMBO);
    zoom = DlgText(query.window, IDC_JUMP_EDIT_ZOOM);
    return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_JUMP_SCENE_COMBO, "C")}, 0};
  };
  m_site->InvokeHelper(dispidViewpointsBox, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  Pump(50);
  EXPECT_EQ(script.opened, 1);
  EXPECT_EQ(scene, "b");
  EXPECT_EQ(zoom, "200%");
  EXPECT_EQ(GetViewpoint().scene, "C");
  EXPECT_NEAR(GetViewpoint().zoom, 1.0, 1e-6);
  EXPECT_EQ(m_host.begun, std::vector<std::string>{"C"});
  EXPECT_EQ(Entries(), 1);

  // The settings: Cancel and an unchanged value report nothing; a changed
  // value raises ParameterChange once and the control reads it back.
  struct Case {
    const char* text;
    int button;
    std::vector<std::string> events;
  };
  const Case cases[] = {{"South", IDCANCEL, {}}, {"North", IDOK, {}}, {"South", IDOK, {"Region=South"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.button == IDOK ? " OK" : " Cancel"));
    m_host.parameters.clear();
    script.answer = [&](const korvane::DialogQuery& query) {
      auto* grid = dynamic_cast<KcGridCtrl*>(
          CWnd::FromHandlePermanent(::GetDlgItem(query.window, IDC_RUNTIME_SETTINGS_GRID)));
      EXPECT_TRUE(grid != nullptr && grid->ActivateCell(0, 1, false));
      if (grid != nullptr && grid->GetCurrentCellCtrl() != nullptr) grid->GetCurrentCellCtrl()->SetText(c.text);
      return korvane::DialogAnswer{{}, c.button};
    };
    m_site->InvokeHelper(dispidRuntimeSettingsBox, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    Pump(30);
    EXPECT_EQ(m_host.parameters, c.events);
  }
  VARIANT value;
  VariantInit(&value);
  BOOL found = FALSE;
  m_site->InvokeHelper(dispidGetParameter, DISPATCH_METHOD, VT_BOOL, &found,
                       reinterpret_cast<const BYTE*>(VTS_BSTR VTS_PVARIANT), "Region", &value);
  EXPECT_EQ(found, TRUE);
  EXPECT_EQ(value.vt == VT_BSTR ? korvane::ole::Utf8FromBstr(value.bstrVal) : "?", "South");
  VariantClear(&value);
}

// Whether a tool tip shows anywhere.
bool ToolTipShows() {
  bool shown = false;
  EnumWindows(
      [](HWND window, LPARAM found) -> BOOL {
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == TOOLTIPS_CLASS && IsWindowVisible(window)) *reinterpret_cast<bool*>(found) = true;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&shown));
  return shown;
}

TEST_F(SceneDisplay, TheFrameHoldsTheBarAndTheViewAndLendsTheContainersScrollBars) {
  const HWND frame = ::GetWindow(m_site->GetControlWindow(), GW_CHILD);
  const HWND bar = ::GetDlgItem(frame, 0xE800);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(::GetDlgCtrlID(::GetParent(m_view)), static_cast<int>(kPane));
  EXPECT_EQ(::GetDlgCtrlID(m_view), static_cast<int>(kPane));

  // A tip shows over a tool-bar button although no frame of the container
  // knows the control's windows; a key takes it away.
  RECT button;
  ::SendMessageA(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button));
  synthetic::MoveMouse(synthetic::ScreenPoint(bar, (button.left + button.right) / 2, (button.top + button.bottom) / 2));
  Pump(50);
  synthetic::MoveMouse(synthetic::ScreenPoint(bar, (button.left + button.right) / 2 + 1, (button.top + button.bottom) / 2));
  for (int i = 0; i < 100 && !ToolTipShows(); ++i) Pump(20);
  EXPECT_TRUE(ToolTipShows());
  Key(VK_SHIFT);
  EXPECT_FALSE(ToolTipShows());

  m_site->SetProperty(dispidShowToolBar, VT_BOOL, FALSE);
  EXPECT_FALSE(::IsWindowVisible(bar));
  m_site->SetProperty(dispidShowToolBar, VT_BOOL, TRUE);
  EXPECT_TRUE(::IsWindowVisible(bar));

  // Lent scroll bars: the view scrolls with them, its own bars hidden.
  CScrollBar horizontal, vertical;
  ASSERT_TRUE(horizontal.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 440, 600, 456), &m_host, 1));
  ASSERT_TRUE(vertical.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(610, 0, 626, 400), &m_host, 2));
  const HWND ownVertical = ::GetDlgItem(::GetParent(m_view), 0xEA10);
  ASSERT_NE(ownVertical, nullptr);
  EXPECT_TRUE(::IsWindowVisible(ownVertical));
  BOOL result = FALSE;
  m_site->InvokeHelper(dispidAttachScrollBars, DISPATCH_METHOD, VT_BOOL, &result,
                       reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4),
                       static_cast<LONG>(reinterpret_cast<intptr_t>(horizontal.GetSafeHwnd())),
                       static_cast<LONG>(reinterpret_cast<intptr_t>(vertical.GetSafeHwnd())));
  ASSERT_EQ(result, TRUE);
  EXPECT_FALSE(::IsWindowVisible(ownVertical));
  const int before = horizontal.GetScrollPos();
  Key(VK_RIGHT, false, true);
  EXPECT_NE(horizontal.GetScrollPos(), before);
  m_site->InvokeHelper(dispidDetachScrollBars, DISPATCH_METHOD, VT_EMPTY, nullptr,
                       reinterpret_cast<const BYTE*>(VTS_NONE));
  EXPECT_TRUE(::IsWindowVisible(ownVertical));
  EXPECT_TRUE(::IsWindow(horizontal.GetSafeHwnd()));
}

// Every dialog answered with OK (the print dialog, as it is preset).
class PrintAnswers : public QuietBoxes {
 public:
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    dialogs.push_back(query.templateId);
    return korvane::DialogAnswer{{}, IDOK};
  }
  std::vector<int> dialogs;
};

// The number of pages pdfinfo reads in the file.
int PdfPageCount(const std::string& pdf) {
  const std::string line = "pdfinfo '" + pdf + "' > '" + pdf + ".info'";
  if (std::system(line.c_str()) != 0) return -1;
  std::ifstream info(pdf + ".info");
  for (std::string text; std::getline(info, text);)
    if (text.rfind("Pages:", 0) == 0) return std::atoi(text.c_str() + 6);
  return -1;
}

// The pixels of the PDF's first page at the resolution that are near the
// colour.
int PixelsOfColour(const std::string& pdf, int dpi, COLORREF colour) {
  const std::string prefix = pdf + "-page";
  const std::string line =
      "pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile '" + pdf + "' '" + prefix + "'";
  if (std::system(line.c_str()) != 0) return -1;
  std::ifstream file(prefix + ".ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  file >> magic >> width >> height >> maxValue;
  file.get();
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  int count = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    if (std::abs(rgb[i] - GetRValue(colour)) < 40 && std::abs(rgb[i + 1] - GetGValue(colour)) < 40 &&
        std::abs(rgb[i + 2] - GetBValue(colour)) < 40)
      ++count;
  return count;
}

std::vector<std::string> PdfFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".pdf") files.push_back(entry.path().string());
  return files;
}

TEST_F(SceneDisplay, PrintsTheSceneAtZoomOneAndReturnsToItsZoom) {
  CWinApp app("Scene print test");
  PrintAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  const std::string folder = m_folder.Path() + "/printed";
  std::filesystem::create_directories(folder);
  korvane::SetPrinterOutputFolder(folder);

  // Without a selection, printing the selection does nothing.
  BOOL result = TRUE;
  m_site->InvokeHelper(dispidPrintScene, DISPATCH_METHOD, VT_BOOL, &result, reinterpret_cast<const BYTE*>(VTS_I4), 1);
  EXPECT_EQ(result, FALSE);
  EXPECT_TRUE(PdfFiles(folder).empty());

  ASSERT_NEAR(GetViewpoint().zoom, 2.0, 1e-9);
  m_site->InvokeHelper(dispidPrintScene, DISPATCH_METHOD, VT_BOOL, &result, reinterpret_cast<const BYTE*>(VTS_I4), 3);
  EXPECT_EQ(result, TRUE);
  EXPECT_EQ(answers.dialogs.size(), 1u) << "the print dialog";
  const std::vector<std::string> printed = PdfFiles(folder);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(PdfPageCount(printed[0]), 1);
  // The square, laid out at zoom 1, is an inch wide on paper.
  EXPECT_NEAR(PixelsOfColour(printed[0], 50, RGB(220, 30, 30)), 50 * 50, 50 * 50 / 5);

  const Viewpoint after = GetViewpoint();
  EXPECT_NEAR(after.zoom, 2.0, 1e-9);
  EXPECT_NEAR(after.x, 0.5, 1e-6);
  EXPECT_NEAR(after.y, 0.5, 1e-6);
  korvane::SetPrinterOutputFolder("");
}

// Answers the print dialog: notes the printers it offers, chooses the
// printer when one is named (the dialog stays open), then OK.
class PrinterChoice : public QuietBoxes {
 public:
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    if (query.round == 0) {
      offered.clear();
      const HWND combo = ::GetDlgItem(query.window, IDC_PRINT_PRINTER_NAME);
      const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char text[256] = {};
        ::SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        offered.push_back(text);
      }
      if (!printer.empty())
        return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_PRINT_PRINTER_NAME, printer)}, 0};
    }
    return korvane::DialogAnswer{{}, IDOK};
  }
  std::string printer;
  std::vector<std::string> offered;
};

TEST_F(SceneDisplay, PrintsToTheCupsQueueChosenBesideThePdfPrinter) {
  using korvane::test::CupsServer;
  CWinApp app("Scene queue test");
  PrinterChoice answers;
  korvane::ScopedModalResponder responder(answers);
  const std::string folder = m_folder.Path() + "/printed";
  std::filesystem::create_directories(folder);
  korvane::SetPrinterOutputFolder(folder);
  const auto print = [this] {
    BOOL result = FALSE;
    m_site->InvokeHelper(dispidPrintScene, DISPATCH_METHOD, VT_BOOL, &result, reinterpret_cast<const BYTE*>(VTS_I4),
                         3);
    return result;
  };
  // No server answers: the PDF printer alone.
  setenv("CUPS_SERVER", (folder + "/no-server.sock").c_str(), 1);
  EXPECT_EQ(print(), TRUE);
  unsetenv("CUPS_SERVER");
  EXPECT_EQ(answers.offered, std::vector<std::string>{korvane::kDefaultPrinterName});
  ASSERT_EQ(PdfFiles(folder).size(), 1u);

  if (std::string reason = CupsServer::Unavailable(); !reason.empty()) {
    korvane::SetPrinterOutputFolder("");
    GTEST_SKIP() << reason;
  }
  CupsServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  answers.printer = CupsServer::kQueue;
  EXPECT_EQ(print(), TRUE);
  EXPECT_EQ(answers.offered, (std::vector<std::string>{korvane::kDefaultPrinterName, CupsServer::kQueue}));
  const std::string captured = server.WaitForCapture();
  ASSERT_EQ(captured.substr(0, 5), "%PDF-");
  const std::string received = m_folder.Path() + "/received.pdf";
  std::ofstream(received, std::ios::binary) << captured;
  EXPECT_EQ(PdfPageCount(received), 1);
  EXPECT_EQ(PdfFiles(folder).size(), 1u) << "the queue's document is not left in the output folder";
  korvane::SetPrinterOutputFolder("");
}

TEST_F(SceneDisplay, CopiesEveryObjectWhenNothingIsSelected) {
  ASSERT_TRUE(OpenClipboard(m_host.GetSafeHwnd()));
  EmptyClipboard();
  CloseClipboard();
  const auto copy = [this](LONG what) {
    BOOL result = FALSE;
    m_site->InvokeHelper(dispidCopyScene, DISPATCH_METHOD, VT_BOOL, &result, reinterpret_cast<const BYTE*>(VTS_I4),
                         what);
    return result;
  };
  EXPECT_EQ(copy(1), FALSE) << "nothing is selected";
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(copy(0), TRUE);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP)) << "the picture of the objects";
  BOOL selected = TRUE;
  m_site->InvokeHelper(dispidActiveSelection, DISPATCH_METHOD, VT_BOOL, &selected,
                       reinterpret_cast<const BYTE*>(VTS_NONE));
  EXPECT_EQ(selected, FALSE) << "the objects copied are not left selected";
}

// Notes the entries of each popup menu shown and chooses the command.
class MenuChoice : public QuietBoxes {
 public:
  std::optional<UINT> AnswerPopupMenu(const korvane::PopupMenuQuery& query) override {
    entries.clear();
    for (int i = 0; i < ::GetMenuItemCount(query.menu); ++i) {
      char text[64] = {};
      ::GetMenuStringA(query.menu, i, text, sizeof text, MF_BYPOSITION);
      entries.push_back(text);
    }
    ++shown;
    return choice;
  }
  UINT choice = 0;
  int shown = 0;
  std::vector<std::string> entries;
};

TEST_F(SceneDisplay, TheContextMenuOffersItsCommandsUnlessADataProviderTurnsItOff) {
  MenuChoice menus;
  korvane::ScopedModalResponder responder(menus);
  ASSERT_TRUE(OpenClipboard(m_host.GetSafeHwnd()));
  EmptyClipboard();
  CloseClipboard();
  // From the keyboard (no point): the menu, and its Copy copies the scene.
  menus.choice = 57634;
  ::SendMessage(m_view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_view), MAKELPARAM(-1, -1));
  Pump(50);
  ASSERT_EQ(menus.shown, 1);
  EXPECT_EQ(menus.entries, (std::vector<std::string>{"&Copy", "&Print...", "&Jump To...", "&Settings..."}));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  // A provider of type 21 turns the menu off.
  VARIANT none;
  VariantInit(&none);
  BOOL result = FALSE;
  m_site->InvokeHelper(dispidAttachDataProvider, DISPATCH_METHOD, VT_BOOL, &result,
                       reinterpret_cast<const BYTE*>(VTS_VARIANT VTS_I4 VTS_BSTR), &none, 21, "");
  ASSERT_EQ(result, TRUE);
  const POINT inside = synthetic::ScreenPoint(m_view, 20, 20);
  ::SendMessage(m_view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_view), MAKELPARAM(inside.x, inside.y));
  EXPECT_EQ(menus.shown, 1);
}

TEST_F(DisplayManager, AWorldStartsNoProgramUnlessTheUserSaysSo) {
  KcDisplayMgr* display = DisplayMgr();
  ASSERT_NE(display, nullptr);
  const std::string marker = m_folder.Path() + "/launched";
  // Nobody answers the question: the program does not start.
  EXPECT_FALSE(display->LaunchApp(("touch '" + marker + "'").c_str(), true));
  EXPECT_FALSE(display->ShellExecute(marker.c_str(), "print"));
  Pump(50);
  EXPECT_FALSE(std::filesystem::exists(marker));
  ASSERT_EQ(m_host.errors.size(), 2u);
  EXPECT_EQ(m_host.errors[0], "3 Failed to launch touch '" + marker + "'");
  EXPECT_EQ(m_host.errors[1].rfind("3 ", 0), 0u) << m_host.errors[1];
  ASSERT_FALSE(m_boxes.texts.empty());
  EXPECT_EQ(m_boxes.texts.size(), 1u) << "asked once";
}

// A data object whose rows never run out: each pass queues it again, so
// the view stays busy.
class EndlessRows : public KcDataObj {
 public:
  EndlessRows(KcGraphicCanvas* canvas, KcDisplayMgr* display)
      : KcDataObj("Endless", canvas, nullptr, nullptr, nullptr), m_display(display) {}
  bool IsVisible() override { return true; }
  bool DataOverlapsViewArea() override { return true; }
  bool WantIncrementalDataUpdates(int*) override { return false; }
  void OnDataReceived(KcCellset*, bool, bool) override {}
  void OnDataReceived(KcRowDLP*, bool, bool) override {}
  void ClearPendingRows() override {}
  bool ProcessPendingRows() override {
    m_display->QueuePendingRows(this);
    return true;
  }
  void ClearCompletedRows() override {}
  void ClearChildItems() override {}
  bool RequestData() override { return false; }
  bool BringToFront(KcBoundedObj*, KcGlyph*) override { return false; }
  void ExecuteMethod(const CString&, KcEventMethod*, KcAxlContext*) override {}
  void UpdateObjectProperties() override {}
  void PerformDraw(KcDrawContext*) override {}
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }

 private:
  KcDisplayMgr* m_display;
};

TEST_F(SceneDisplay, APrintJobGivesUpWhenTheDataDoesNotComeWithinTwoMinutes) {
  CWinApp app("Scene print wait test");
  PrintAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  const std::string folder = m_folder.Path() + "/printed";
  std::filesystem::create_directories(folder);
  korvane::SetPrinterOutputFolder(folder);
  KcDisplayMgr* display = DisplayMgr();
  ASSERT_NE(display, nullptr);
  auto* rows = new EndlessRows(View()->GetCanvas(), display);
  display->QueuePendingRows(rows);

  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  std::atomic<bool> printing{true};
  std::thread time([&] {
    // Two minutes pass while the job waits.
    while (printing.load()) {
      clock->Advance(5000);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  BOOL result = FALSE;
  m_site->InvokeHelper(dispidPrintScene, DISPATCH_METHOD, VT_BOOL, &result, reinterpret_cast<const BYTE*>(VTS_I4), 3);
  printing = false;
  time.join();
  korvane::SetClock(nullptr);
  Pump(50);
  EXPECT_TRUE(PdfFiles(folder).empty()) << "nothing printed";
  ASSERT_EQ(m_host.errors.size(), 1u);
  EXPECT_EQ(m_host.errors[0], "5 The scene's data did not arrive in time: nothing was printed");
  korvane::SetPrinterOutputFolder("");
  rows->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
