// The viewer control as a container drives it, hosted in process (the
// control registered in a KORVANE_HOME of the run's own):
// - opening a world file of about 20 MB holding 200 scenes (WorldName set,
//   the first scene shown), beside KcCompoundFile::ReadFile of the same file;
// - 100,000 SetParameter and GetParameter calls through IDispatch::Invoke on
//   a world parameter, beside the same through the scene's execution context
//   (SetIdentifierValue) and its viewer state (GetVariable).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/axl_context.h"
#include "axl/world/display_mgr.h"
#include "axl/world/scene.h"
#include "axl/world/viewer_state.h"
#include "axl/world/world_app.h"
#include "axl/world/world_res.h"
#include "datapak/compound_file.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/box_shape_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/field_variant.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/wnd.h"
#include "platform/ole/com.h"
#include "platform/ole/oleauto.h"
#include "viewer/korviewer4/korviewer_ids.h"
#include "winext/views/canvas_view.h"

namespace {

// Writes its own world files, hosts the control once for the run and drives it through its
// property and dispatch interfaces. Hosted makes a large world, a copy of it and a one-scene world
// before it creates the control, and Open switches between them. The open benchmark alternates the
// two large files, while the call benchmarks first open the small one, so that their parameter
// exists and little else is loaded. Shared keeps the single Hosted, so the world one benchmark
// opened last is still shown when the next begins.
constexpr int kScenes = 200;
// With 200 scenes this makes 134,000 boxes in the large world.
constexpr int kBoxesPerScene = 670;
constexpr int kCalls = 100000;
// WriteWorld declares the parameter under this name and both call benchmarks look it up by it.
constexpr const char* kParameter = "Level";

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A scene of boxes in rows.
KcScene* BoxScene(const CString& name) {
  auto* statements = new KcAxlStmtDLP;
  auto* parts = new KcStringDLP;
  for (int i = 0; i < kBoxesPerScene; ++i) {
    const CString id = CString("Box") + std::to_string(i).c_str();
    statements->AddTail(new KcStmtCreateGraphic(id, RectangleObj));
    statements->AddTail(new KcStmtBeginProperties(id));
    // Twenty boxes to a row: box 45 is in column 5 of row 2, at (1.5, 0.4). The 670 boxes fill 33
    // rows and half of another. Only place and width are set; the height is left as the object has
    // it.
    statements->AddTail(new KcStmtSetPointProperty(id, new KcPropertyPath(KcBoxShapeObj::LocationDispId),
                                                   kAnyFieldType,
                                                   new KcPftnConstant(KcWPoint((i % 20) * 0.3, (i / 20) * 0.2))));
    statements->AddTail(new KcStmtSetNumericProperty(id, new KcPropertyPath(KcBoxShapeObj::WidthDispId),
                                                     kAnyFieldType, new KcNftnConstant(0.25)));
    statements->AddTail(new KcStmtEndProperties(id));
    parts->AddTail(new CString(id));
  }
  statements->AddTail(new KcStmtCreateComposite("All", parts, CompositeObj));
  auto* create = new KcSimpleCGM("create", statements, "All");
  auto* viewpoints = new KcViewpointDLP;
  auto* home = new KcViewpoint("Default", true);
  home->SetLocation(3, 4);
  viewpoints->AddTail(home);
  home->Release();
  auto* scene = new KcScene(name, false, nullptr, create, nullptr, nullptr, viewpoints);
  create->Release();
  return scene;
}

// A local world (no data server) of the scenes; its path.
std::string WriteWorld(const std::string& folder, const std::string& name, int scenes) {
  KcGlobalRes globals;
  globals.SetWorldName(name.c_str());
  // Must be a name the loop below gives out, so at least one scene has to be asked for.
  globals.SetInitialSceneName("S0");
  // The world's one parameter, a number.
  auto* level = new KcVariable(kParameter, false, SFFloat);
  globals.GetParameters()->AddTail(level);
  level->Release();
  const std::string path = folder + "/" + name + ".kor";
  KcCompoundFile file(path.c_str());
  file.OpenForWrite();
  file.WriteHeader("RIRIRAVI", 0x0200);
  for (int i = 0; i < scenes; ++i) {
    const CString sceneName = CString("S") + std::to_string(i).c_str();
    KcScene* scene = BoxScene(sceneName);
    // Taken from the scene while the local reference still holds it. Each scene needs its
    // directory entry, its identifier and its stream, all under the same name.
    auto* info = new KcSceneInfo(sceneName, false, scene->GetViewpointList());
    globals.GetDirectory()->AddTail(info);
    info->Release();
    globals.AddIdentifier(sceneName, KcGlobalRes::scene);
    KcSceneRes resource(scene);
    scene->Release();
    // The same part file is used for every scene, so its bytes are read back before the next round
    // writes over them.
    const std::string part = folder + "/scene.part";
    resource.WriteFile(part.c_str(), KcWorldRes::binary, false);
    const std::string bytes = FileBytes(part);
    // The explicit length keeps zero bytes within the binary data; without it the string would
    // stop at the first one.
    file.WriteStream(sceneName + ".scn", CString(bytes.data(), static_cast<int>(bytes.size())));
  }
  const std::string part = folder + "/globals.part";
  // Written after the loop, because the directory and the identifiers are complete only once every
  // scene has been added.
  globals.WriteFile(part.c_str(), KcWorldRes::binary, false);
  const std::string bytes = FileBytes(part);
  file.WriteStream("JOV_KOR1.gbl", CString(bytes.data(), static_cast<int>(bytes.size())));
  file.Close();
  return path;
}

void Pump() {
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

// The hosted control, and two copies of the large world (a name the control
// shows already opens nothing).
struct Hosted {
  std::string folder;
  std::string module;
  std::string worlds[2];
  std::string small;
  CWnd host;
  COleControlContainer container{&host};
  COleControlSite* site = nullptr;
  // Holds a reference of its own from QueryInterface, which the destructor releases. Null when the
  // control could not be created.
  IDispatch* control = nullptr;
  HWND view = nullptr;

  Hosted() {
    folder = (std::filesystem::temp_directory_path() / ("korviewer_control_bench." + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    setenv("KORVANE_HOME", folder.c_str(), 1);
    module = std::string(KORVANE_BINARY_DIR) + "/bin/libkorviewer4.so";
    std::system((std::string(KORVANE_BINARY_DIR) + "/bin/korreg register '" + module + "'").c_str());
    // The files are made before the control, so the baseline that only reads a file does not
    // depend on the control being there.
    worlds[0] = WriteWorld(folder, "large", kScenes);
    std::filesystem::copy_file(worlds[0], folder + "/large copy.kor");
    worlds[1] = folder + "/large copy.kor";
    small = WriteWorld(folder, "small", 1);
    CoInitialize(nullptr);
    AfxOleInit();
    host.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr);
    const RECT rect = {0, 0, 1024, 768};
    container.CreateControl(nullptr, CLSID_KorViewer, "viewer", WS_VISIBLE, rect, 1, nullptr, FALSE, nullptr, &site);
    if (site == nullptr) return;
    site->SetProperty(dispidReportErrors, VT_BOOL, FALSE);
    site->GetControlUnknown()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&control));
    // Found once, before any world is opened, and used for the rest of the run.
    const HWND frame = ::GetWindow(site->GetControlWindow(), GW_CHILD);
    view = ::GetDlgItem(::GetDlgItem(frame, 0xE900), 0xE900);
    Pump();
  }
  // The dispatch reference goes first, then the control, then its host window. The folder is
  // removed last, since the registration undone just before it was made with that folder as home.
  ~Hosted() {
    if (control != nullptr) control->Release();
    container.DestroyAll();
    host.DestroyWindow();
    std::system((std::string(KORVANE_BINARY_DIR) + "/bin/korreg unregister '" + module + "'").c_str());
    std::filesystem::remove_all(folder);
  }
  // Setting the property starts the load, and the pumping lets messages it left in the queue be
  // handled within the caller's timing.
  void Open(const std::string& path) {
    site->SetProperty(dispidWorldName, VT_BSTR, path.c_str());
    Pump();
  }
  // Both look up the one window object in the permanent map of the calling thread and cast it to
  // the interface wanted; null when there is no view or it is of another class.
  KcCanvasView* View() const { return dynamic_cast<KcCanvasView*>(CWnd::FromHandlePermanent(view)); }
  KcDisplayMgr* Display() const { return dynamic_cast<KcDisplayMgr*>(CWnd::FromHandlePermanent(view)); }
};

Hosted& Shared() {
  static Hosted hosted;
  return hosted;
}

void BM_OpenATwentyMegabyteWorld(benchmark::State& state) {
  Hosted& hosted = Shared();
  if (hosted.site == nullptr) {
    state.SkipWithError("no control");
    return;
  }
  int turn = 0;
  // The index goes 0, 1, 0, 1, so within a run two opens in a row never give the same name.
  for (auto _ : state) hosted.Open(hosted.worlds[turn++ % 2]);
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(hosted.worlds[0]));
  // Counted in millions of bytes, not in units of 1024 * 1024.
  state.counters["MB"] = std::filesystem::file_size(hosted.worlds[0]) / 1e6;
}
BENCHMARK(BM_OpenATwentyMegabyteWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Baseline_CompoundFileReadFile(benchmark::State& state) {
  Hosted& hosted = Shared();
  for (auto _ : state) {
    KcCompoundFile file(hosted.worlds[0].c_str());
    benchmark::DoNotOptimize(file.ReadFile());
  }
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(hosted.worlds[0]));
}
BENCHMARK(BM_Baseline_CompoundFileReadFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// One call of the control's dispatch interface with the arguments (in
// reverse order, as DISPPARAMS holds them).
HRESULT Call(IDispatch* control, DISPID id, VARIANT* reversed, UINT count, VARIANT* result) {
  DISPPARAMS params{reversed, nullptr, count, 0};
  return control->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr);
}

void BM_SetAndGetParameterThroughInvoke(benchmark::State& state) {
  Hosted& hosted = Shared();
  if (hosted.control == nullptr) {
    state.SkipWithError("no control");
    return;
  }
  hosted.Open(hosted.small);
  // Allocated once and lent to every call. The arguments are therefore never passed to
  // VariantClear, which would free this string while later calls still need it.
  BSTR name = korvane::ole::BstrFromUtf8(kParameter);
  bool ok = true;
  for (auto _ : state) {
    // The first failure ends this loop and leaves later iterations empty; the error is reported
    // after the timing.
    for (int i = 0; i < kCalls && ok; ++i) {
      VARIANT arguments[2];
      VariantInit(&arguments[0]);
      arguments[0].vt = VT_R8;
      arguments[0].dblVal = i;
      VariantInit(&arguments[1]);
      arguments[1].vt = VT_BSTR;
      arguments[1].bstrVal = name;
      VARIANT result;
      VariantInit(&result);
      // Two things must hold: the call itself went through, and the method answered true.
      ok = SUCCEEDED(Call(hosted.control, dispidSetParameter, arguments, 2, &result)) && result.boolVal;
      VARIANT value;
      VariantInit(&value);
      // The slot that carried the number now carries a pointer to value, which is how the control
      // hands its result back. The name in the other slot is used again.
      arguments[0].vt = VT_BYREF | VT_VARIANT;
      arguments[0].pvarVal = &value;
      // Comparing doubles for equality is exact here, as each i below 100,000 has an exact double.
      ok = ok && SUCCEEDED(Call(hosted.control, dispidGetParameter, arguments, 2, &result)) && result.boolVal &&
           value.vt == VT_R8 && value.dblVal == i;
      VariantClear(&value);
    }
  }
  SysFreeString(name);
  if (!ok) state.SkipWithError("a call failed");
  // One item is a set and a get together, so an iteration makes 200,000 calls of Invoke.
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_SetAndGetParameterThroughInvoke)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Baseline_SetIdentifierValueAndGetVariable(benchmark::State& state) {
  Hosted& hosted = Shared();
  if (hosted.Display() == nullptr) {
    state.SkipWithError("no view");
    return;
  }
  hosted.Open(hosted.small);
  // Created after the small world is opened, so it is made with the world that declares the
  // parameter already set. The caller owns it, and each way out from here deletes it.
  KcAxlContext* context = hosted.Display()->CreateAxlContext(hosted.View()->GetCanvas());
  KcViewerState* viewerState = context != nullptr ? context->GetViewerState() : nullptr;
  if (viewerState == nullptr) {
    // May be null here, when no context was made; deleting null does nothing.
    delete context;
    state.SkipWithError("no context");
    return;
  }
  bool ok = true;
  for (auto _ : state) {
    for (int i = 0; i < kCalls && ok; ++i) {
      KcFieldVariant field;
      field.SetFloat(i);
      ok = context->SetIdentifierValue(kParameter, &field);
      // Looked up by name again in each round, as the control is asked by name each time. The
      // value is only tested for being there, not compared with i.
      KcVariable* variable = viewerState->GetVariable(kParameter);
      ok = ok && variable != nullptr && variable->GetValue() != nullptr;
    }
  }
  delete context;
  if (!ok) state.SkipWithError("a call failed");
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_Baseline_SetIdentifierValueAndGetVariable)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
