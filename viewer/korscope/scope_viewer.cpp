/*
 * Opens a world from a path or a web address, shows its initial scene in a window and feeds query
 * rows into it as they arrive. Control runs Open, then Show, then WaitUntilShown or Run; the later
 * calls rely on the request manager, display manager and world that Open makes. Rows wait in the
 * display manager until ProcessArrivals drains them on the window's thread, called either by the
 * row timer or by the waiting loop. World and scene streams pass through scratch files because
 * their readers take a path. Failures collect as text until TakeErrors hands them out.
 */
#include "viewer/korscope/scope_viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "axl/world/identifier_set.h"
#include "axl/world/scene.h"
#include "axl/world/scene_obj.h"
#include "axl/world/viewer_state.h"
#include "axl/world/viewpoint.h"
#include "axl/world/world_app.h"
#include "axl/world/world_res.h"
#include "datapak/compound_file.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "viewer/korscope/scope_data.h"
#include "viewer/korscope/world_address.h"
#include "viewer/korscope/world_web_client.h"
#include "viewer/korviewer4/web_request_mgr.h"

namespace {

// The timer that processes arriving rows, as the viewer's idle work does.
constexpr UINT_PTR kRowTimer = 1;
// In milliseconds: while messages are dispatched, arrivals are processed about ten times a second.
constexpr UINT kRowTimerPeriod = 100;

constexpr const char* kWindowClass = "KorscopeWorldWindow";

// Replaces whatever the path held. If the file cannot be opened, the stream stays failed, the
// write does nothing and the result is false.
bool WriteScratch(const std::string& path, const char* bytes, size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes, static_cast<std::streamsize>(size));
  return static_cast<bool>(file);
}

// Ignores case and demands at least one character before the extension: for ".gbl", "Demo.GBL"
// matches, while a stream named just ".gbl" does not.
bool HasExtension(const CString& name, const char* extension) {
  const int length = static_cast<int>(std::char_traits<char>::length(extension));
  return name.GetLength() > length && name.Right(length).CompareNoCase(extension) == 0;
}

}  // namespace

KcScopeViewer::KcScopeViewer(std::string scratchFolder)
    : m_scratchFolder(std::move(scratchFolder)), m_viewerState(std::make_unique<KcViewerState>()) {}

// Requests are cancelled before the client logs off, and the scene object goes before the world
// whose scene made it. The smart pointers follow in reverse order of declaration, so the display
// manager goes before the request manager it points to.
KcScopeViewer::~KcScopeViewer() {
  CloseScene();
  if (m_client) m_client->Logoff();
  if (m_world != nullptr) m_world->Release();
}

void KcScopeViewer::CloseScene() {
  if (m_requests) {
    // Completions already queued run now, while the display manager, scene object and canvas still
    // exist to receive them.
    m_requests->CancelAllRequests();
    m_requestHost->RunCompletions();
  }
  // Clearing the user data first makes WindowProc treat WM_DESTROY as a stranger's message, so
  // closing from here posts no quit message to the thread. A window the user closed has already
  // set m_window to null and skips this block.
  if (m_window != nullptr) {
    ::KillTimer(m_window, kRowTimer);
    ::SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
    ::DestroyWindow(m_window);
    m_window = nullptr;
  }
  if (m_sceneObject != nullptr) {
    // The canvas lets go of the object before its display objects are cleared and this class's
    // reference is released.
    if (m_canvas != nullptr) m_canvas->RemoveObj(m_sceneObject);
    m_sceneObject->ClearDisplayObjects();
    m_sceneObject->Release();
    m_sceneObject = nullptr;
  }
  // The viewer state holds the scene object as its observer, and the scene
  // object its canvas: the state goes first.
  if (m_display) m_display->SetViewerState(nullptr);
  m_viewerState.reset();
  if (m_canvas != nullptr) {
    // The window is already destroyed or was closed by the user, so the canvas is detached from it
    // before being released.
    m_canvas->DetachWindow();
    m_canvas->Release();
    m_canvas = nullptr;
  }
}

// Hands each error out once: the swap leaves the viewer's own list empty. The display manager's
// errors follow the viewer's, whatever the order in which they occurred between the two.
std::vector<std::string> KcScopeViewer::TakeErrors() {
  std::vector<std::string> errors;
  errors.swap(m_errors);
  if (m_display)
    for (std::string& error : m_display->TakeErrors()) errors.push_back(std::move(error));
  return errors;
}

bool KcScopeViewer::Open(const std::string& target) {
  std::string shown = target;
  std::string localPath = target;
  if (korscope::IsWebAddress(target)) {
    std::string folder;
    if (!korscope::SplitWorldAddress(target, folder, m_worldName)) {
      Fail("Error: Failed to load '" + target + "'");
      Fail("the address names no world file");
      return false;
    }
    // The name is appended directly, so folder has to end with its slash. From here on, errors
    // name this address, not the scratch copy.
    shown = folder + m_worldName + ".kor";
    m_client = std::make_unique<KcWorldWebClient>(folder, m_worldName);
    std::string bytes, error;
    localPath = m_scratchFolder + "/" + m_worldName + ".kor";
    if (!m_client->FetchWorldFile(bytes, error) || !WriteScratch(localPath, bytes.data(), bytes.size())) {
      Fail("Error: Failed to load '" + shown + "'");
      // An empty error here covers the case where the fetch succeeded but the scratch file could
      // not be written.
      Fail(error.empty() ? "the world file cannot be kept" : error);
      return false;
    }
  } else {
    // Takes the last path part without its last extension: "/data/a.b.kor" gives "a.b". With no
    // slash the whole target is used, and a name without a dot stays as it is.
    const size_t slash = target.rfind('/');
    m_worldName = target.substr(slash == std::string::npos ? 0 : slash + 1);
    if (m_worldName.rfind('.') != std::string::npos) m_worldName.erase(m_worldName.rfind('.'));
  }
  auto host = std::make_unique<KcScopeRequestHost>(shown, m_client ? m_client->GetSessionId() : "-1");
  // The manager takes ownership on the next line, so this plain pointer is good only as long as
  // m_requests lives.
  m_requestHost = host.get();
  m_requests = std::make_unique<KcWebRequestMgr>(std::move(host));
  m_display = std::make_unique<KcScopeDisplayMgr>(m_requests.get());
  // Host and display manager need each other: the display manager is built on the request manager,
  // which already owns the host, so the host learns of the display last.
  m_requestHost->SetDisplay(m_display.get());
  m_display->SetViewerState(m_viewerState.get());
  return ReadWorldFile(localPath, shown);
}

// Walks the streams in file order, loading the first .gbl and every .scn it reaches and skipping
// other kinds. One unreadable scene fails the whole world, even when it is not the initial one.
bool KcScopeViewer::ReadWorldFile(const std::string& path, const std::string& shownPath) {
  KcCompoundFile file(path.c_str());
  if (!file.ReadFile()) {
    Fail("Error: Failed to load '" + shownPath + "'");
    if (!file.GetLastError().IsEmpty()) Fail(std::string(file.GetLastError()));
    return false;
  }
  m_world = new KcWorldApp;
  bool hasGlobals = false;
  const TPtrList<KcCompoundFile::KsStream>& streams = file.GetStreamList();
  for (POSITION position = streams.GetHeadPosition(); position != nullptr;) {
    const KcCompoundFile::KsStream* stream = streams.GetNext(position);
    const bool globals = HasExtension(stream->m_name, ".gbl");
    if (!globals && !HasExtension(stream->m_name, ".scn")) continue;
    // Streams of a kind share one scratch name, so each must be read before the next overwrites
    // it.
    const std::string scratch = m_scratchFolder + "/entry" + (globals ? ".gbl" : ".scn");
    if (!WriteScratch(scratch, stream->m_data.GetString(), static_cast<size_t>(stream->m_data.GetLength()))) break;
    if (globals && !hasGlobals) {
      auto* read = new KcGlobalRes;
      CString error;
      if (!read->ReadFile(scratch.c_str(), nullptr, &error)) {
        // The resource belongs to this method until SetGlobalRes, so a failed read has to delete
        // it here.
        delete read;
        Fail("Error: Failed to load '" + shownPath + "'");
        Fail(std::string(error));
        return false;
      }
      m_world->SetGlobalRes(read);
      hasGlobals = true;
    } else if (!globals && !AddSceneFile(scratch)) {
      Fail("Error: Failed to load '" + shownPath + "'");
      return false;
    }
  }
  if (!hasGlobals) {
    Fail("Error: Failed to load '" + shownPath + "'");
    Fail("the world holds no globals");
    return false;
  }
  const CString initial = m_world->GetInitialSceneToken();
  // Only a web world can fetch a missing initial scene. A local world without it still opens, and
  // Show then reports that there is no scene.
  if (m_world->GetScene(initial) == nullptr && m_client) {
    const std::string sceneName(m_world->GetGlobalRes()->GetInitialSceneName());
    std::string bytes, error;
    const std::string scratch = m_scratchFolder + "/" + "initial.scn";
    if (!m_client->FetchScene(sceneName, bytes, error) || !WriteScratch(scratch, bytes.data(), bytes.size()) ||
        !AddSceneFile(scratch)) {
      Fail("Error: Failed to load scene '" + sceneName + "'");
      if (!error.empty()) Fail(error);
      return false;
    }
  }
  return true;
}

// Adds its own reason before returning false, so that reason precedes the caller's "Failed to
// load" line. A scene that is absent or refused by the world gives false with no reason.
bool KcScopeViewer::AddSceneFile(const std::string& path) {
  KcSceneRes file;
  CString error;
  if (!file.ReadFile(path.c_str(), nullptr, &error)) {
    if (!error.IsEmpty()) Fail(std::string(error));
    return false;
  }
  KcScene* scene = file.GetScene();
  const bool added = scene != nullptr && m_world->AddScene(scene);
  // The reference is given back whether or not the world accepted the scene.
  if (scene != nullptr) scene->Release();
  return added;
}

// A failure after the window is made leaves window and canvas in place for CloseScene to clean up.
bool KcScopeViewer::Show(int width, int height) {
  // A static initialiser runs once per process, so several viewers share one class registration.
  static const ATOM registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &KcScopeViewer::WindowProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kWindowClass;
    return ::RegisterClassA(&windowClass);
  }();
  (void)registered;
  KcScene* scene = m_world != nullptr ? m_world->GetScene(m_world->GetInitialSceneToken()) : nullptr;
  if (scene == nullptr) {
    Fail("The world has no scene to show");
    return false;
  }
  const std::string title = m_worldName + " - Korscope";
  m_window = ::CreateWindowExA(0, kWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
  if (m_window == nullptr) {
    Fail("The window cannot be made");
    return false;
  }
  ::SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  RECT client;
  ::GetClientRect(m_window, &client);
  m_canvas = new KcStdCanvas(CWnd::FromHandle(m_window), 0);
  // The WM_SIZE sent during creation came before the canvas existed and was not passed on, so the
  // first size is given by hand. ShowViewpoint measures the visible area and therefore comes
  // later.
  m_canvas->OnSize(SIZE_RESTORED, client.right, client.bottom);
  const KcWRange horizontal(0, client.right), vertical(0, client.bottom);
  m_canvas->reset(&horizontal, &vertical);
  ShowViewpoint(scene->GetViewpoint("Default"));

  m_sceneObject = scene->CreateSceneObj(m_canvas);
  if (m_sceneObject == nullptr) {
    Fail("The scene cannot be made");
    return false;
  }
  m_sceneObject->SetRefreshTimerId(m_world->GetSceneIndex(scene->GetName()));
  std::unique_ptr<KcAxlContext> ctx(m_display->CreateAxlContext(m_canvas));
  auto* parameters = new KcParameterSet(m_sceneObject->GetName(), KcIdentifierSet::SceneParameters,
                                        m_sceneObject->GetLocalVariables());
  ctx->PushIdentifierSet(parameters);
  parameters->Release();
  // The comma expression sets the scene object on the context only after InitDrawing succeeds and
  // before CreateDrawing runs.
  const bool drawn = m_sceneObject->InitDrawing(ctx.get()) &&
                     (ctx->SetSceneObj(m_sceneObject), m_sceneObject->CreateDrawing(ctx.get()) != nullptr);
  // No early return: the window still gets its timer and first paint, and the caller learns of the
  // failure from the result.
  if (!drawn) Fail("Scene '" + std::string(scene->GetName()) + "' cannot be drawn");
  ::SetTimer(m_window, kRowTimer, kRowTimerPeriod, nullptr);
  ::InvalidateRect(m_window, nullptr, TRUE);
  ::UpdateWindow(m_window);
  return drawn;
}

void KcScopeViewer::ShowViewpoint(const KcViewpoint* viewpoint) {
  if (viewpoint == nullptr) return;
  // The viewpoint is the centre of the view, in inches; the canvas keeps
  // the world point at the view's top left (world y grows upwards).
  const KcWPoint inches(viewpoint->GetX().Inches(), viewpoint->GetY().Inches());
  KcWPoint center;
  m_canvas->InchesToWorldPoint(&inches, &center, true);
  const KcWBox area = m_canvas->GetKorscopeArea();
  const double halfWidth = std::fabs(area.right() - area.left()) / 2.0;
  const double halfHeight = std::fabs(area.top() - area.bottom()) / 2.0;
  // Example: centre (5, 3) with a visible area 8 wide and 6 high gives half sizes 4 and 3, so the
  // top left corner is (1, 6).
  const KcWPoint corner(center.x - halfWidth, center.y + halfHeight);
  KcWRange horizontal, vertical;
  m_canvas->GetHScrollRange(horizontal);
  m_canvas->GetVScrollRange(vertical);
  // Ranges only ever widen here, so that the wanted view lies inside them before the canvas is
  // moved. In the example they must cover 1 to 9 across and 0 to 6 vertically.
  m_canvas->SetHScrollRange(KcWRange(std::min(horizontal.get_lower_bound(), corner.x),
                                     std::max(horizontal.get_upper_bound(), corner.x + 2 * halfWidth)));
  m_canvas->SetVScrollRange(KcWRange(std::min(vertical.get_lower_bound(), corner.y - 2 * halfHeight),
                                     std::max(vertical.get_upper_bound(), corner.y)));
  m_canvas->SetKorscopepoint(&corner);
}

// Needs a prior Open. Completion is tested before the deadline, so even a zero timeout makes one
// full pass and can succeed.
bool KcScopeViewer::WaitUntilShown(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    korvane::DispatchPendingMessages();
    if (ProcessArrivals()) ::InvalidateRect(m_window, nullptr, TRUE);
    // Both tests are needed: a request may have ended while its rows are still queued.
    if (!m_requests->HasRunningRequests() && !m_display->HasQueued()) break;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::InvalidateRect(m_window, nullptr, TRUE);
  ::UpdateWindow(m_window);
  korvane::DispatchPendingMessages();
  return true;
}

bool KcScopeViewer::ProcessArrivals() {
  // A request's rows reach its data object before its end is queued: the
  // rows drained after the ends include every finished request's.
  m_requestHost->RunCompletions();
  // Counts drained rows only: a pass that merely ends requests gives false and causes no repaint.
  return m_display->Drain() > 0;
}

bool KcScopeViewer::SaveAsPng(const std::string& path) {
  return m_window != nullptr && korvane::SaveWindowAsPng(m_window, path.c_str());
}

int KcScopeViewer::Run() {
  MSG message;
  // WM_DESTROY sets m_window to null during dispatch, which ends the loop; without a window it
  // does not start. The comparison with 0 also stops on GetMessage's error value, -1.
  while (m_window != nullptr && ::GetMessageA(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  return 0;
}

LRESULT CALLBACK KcScopeViewer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<KcScopeViewer*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  KcStdCanvas* canvas = self != nullptr ? self->m_canvas : nullptr;
  // Covers messages sent during creation, before the user data is set, and those arriving before
  // Show has made the canvas.
  if (canvas == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
  // Meaningful for the mouse messages alone; the other cases ignore it. The signed macros keep
  // coordinates left of or above the client area negative.
  const KcSPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  const UINT keys = static_cast<UINT>(wParam);
  switch (message) {
    case WM_LBUTTONDOWN: canvas->OnMouseDown(LeftButton, keys, point); return 0;
    case WM_LBUTTONUP: canvas->OnMouseUp(LeftButton, keys, point); return 0;
    case WM_MOUSEMOVE: canvas->OnMouseMove(keys, point); return 0;
    case WM_KEYDOWN: canvas->OnKeyDown(keys, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_KEYUP: canvas->OnKeyUp(keys, LOWORD(lParam), HIWORD(lParam)); return 0;
    // For WM_SIZE, wParam holds the kind of resize, not key flags.
    case WM_SIZE: canvas->OnSize(keys, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_TIMER:
      if (wParam == kRowTimer) {
        if (self->ProcessArrivals()) ::InvalidateRect(window, nullptr, TRUE);
      } else {
        canvas->OnTimer(wParam);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      CDC* dc = CDC::FromHandle(::BeginPaint(window, &paint));
      dc->FillSolidRect(&paint.rcPaint, RGB(255, 255, 255));
      canvas->Draw(dc);
      ::EndPaint(window, &paint);
      return 0;
    }
    case KcStdCanvas::kRefreshImmediateMessage:
      ::InvalidateRect(window, nullptr, TRUE);
      ::UpdateWindow(window);
      return 1;
    case WM_DESTROY:
      // Tells Run and CloseScene that the handle is no longer valid.
      self->m_window = nullptr;
      ::PostQuitMessage(0);
      return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
  }
}
