#include "client/korbench/scene/scene_render.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <mutex>

#include "axl/world/identifier_set.h"
#include "axl/world/null_display_mgr.h"
#include "axl/world/scene_obj.h"
#include "axl/world/viewer_state.h"
#include "client/korbench/design/design_axl_context.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/db_request_mgr.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_conn_open_options.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/user/painting.h"

namespace {

class KcRenderDisplayMgr;

// The run's context: an error the run reports (a connection that is not
// open, a query that fails, a formula that cannot be computed) means the
// picture does not show the scene as it should, so the render fails with it.
class KcRenderAxlContext : public KcDesignAxlContext {
 public:
  KcRenderAxlContext(KcProjectDoc* document, KcGraphicCanvas* canvas, double elevation, KcRenderDisplayMgr* display)
      : KcDesignAxlContext(document, canvas, elevation), m_display(display) {}
  using KcDesignAxlContext::ReportError;
  void ReportError(const CString& text) override;

 private:
  KcRenderDisplayMgr* m_display;
};

// Hands the data objects the studio's request manager and runs the rows
// they receive on this (the user-interface) thread when drained.
class KcRenderDisplayMgr : public KcNullDisplayMgr {
 public:
  KcRenderDisplayMgr(KcProjectDoc* document, KcDataRequestMgr* requests, double elevation)
      : m_document(document), m_requests(requests), m_elevation(elevation) {}

  KcDataRequestMgr* GetDataRequestMgr() override { return m_requests; }
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override {
    auto* context = new KcRenderAxlContext(m_document, canvas, m_elevation, this);
    context->SetDisplayMgr(this);
    context->SetViewerState(&m_viewerState);
    return context;
  }
  void QueuePendingRows(KcDataObj* dataObject) override {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_rows.Find(dataObject) == nullptr) m_rows.AddTail(dataObject);
  }
  void QueuePendingCellsets(KcDataObj* dataObject) override {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_cellsets.Find(dataObject) == nullptr) m_cellsets.AddTail(dataObject);
  }
  void OnQueryError(KcDataObj*, const CString& text) override {
    std::lock_guard<std::mutex> guard(m_lock);
    std::string line(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (std::find(m_errors.begin(), m_errors.end(), line) == m_errors.end()) m_errors.push_back(std::move(line));
  }

  // One pass over the objects queued so far; how many there were.
  int Drain() {
    TRefPtrList<KcDataObj> rows;
    TRefPtrList<KcDataObj> cellsets;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      rows = m_rows;
      cellsets = m_cellsets;
      m_rows.RemoveAll();
      m_cellsets.RemoveAll();
    }
    int passes = 0;
    for (POSITION position = rows.GetHeadPosition(); position != nullptr; ++passes)
      rows.GetNext(position)->ProcessPendingRows();
    for (POSITION position = cellsets.GetHeadPosition(); position != nullptr; ++passes)
      cellsets.GetNext(position)->ProcessPendingCellsets();
    return passes;
  }
  std::vector<std::string> TakeErrors() {
    std::lock_guard<std::mutex> guard(m_lock);
    return std::move(m_errors);
  }
  KcViewerState* GetViewerState() { return &m_viewerState; }

 private:
  KcProjectDoc* m_document;
  KcDataRequestMgr* m_requests;
  double m_elevation;
  KcViewerState m_viewerState;
  std::mutex m_lock;
  TRefPtrList<KcDataObj> m_rows;
  TRefPtrList<KcDataObj> m_cellsets;
  std::vector<std::string> m_errors;
};

void KcRenderAxlContext::ReportError(const CString& text) { m_display->OnQueryError(nullptr, text); }

// A headless popup window that paints the canvas on white.
class KcRenderWindow {
 public:
  KcRenderWindow(int width, int height) {
    static const ATOM registered = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = &KcRenderWindow::Proc;
      windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
      windowClass.lpszClassName = "KorvaneSceneRender";
      return ::RegisterClassA(&windowClass);
    }();
    (void)registered;
    const HWND window = ::CreateWindowExA(0, "KorvaneSceneRender", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                          nullptr, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_window.Attach(window);
  }
  KcRenderWindow(const KcRenderWindow&) = delete;
  KcRenderWindow& operator=(const KcRenderWindow&) = delete;
  ~KcRenderWindow() {
    ::SetWindowLongPtrA(m_window.m_hWnd, GWLP_USERDATA, 0);
    ::DestroyWindow(m_window.Detach());
    if (m_canvas != nullptr) {
      m_canvas->DetachWindow();
      m_canvas->Release();
    }
  }

  HWND hwnd() const { return m_window.m_hWnd; }
  CWnd* wnd() { return &m_window; }
  // The window paints the canvas (a reference held) from now on.
  void Show(KcStdCanvas* canvas, int width, int height) {
    canvas->AddRef();
    m_canvas = canvas;
    canvas->OnSize(SIZE_RESTORED, width, height);
  }
  void Repaint() {
    m_window.Invalidate();
    m_window.UpdateWindow();
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<KcRenderWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message != WM_PAINT || self == nullptr || self->m_canvas == nullptr)
      return ::DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    CDC* dc = CDC::FromHandle(::BeginPaint(window, &paint));
    dc->FillSolidRect(&paint.rcPaint, RGB(255, 255, 255));
    self->m_canvas->Draw(dc);
    ::EndPaint(window, &paint);
    return 0;
  }

  CWnd m_window;
  KcStdCanvas* m_canvas = nullptr;
};

bool OpenConnection(KcKorbenchApp& app, KcProjectDoc& document, const std::string& name, const std::string& dsn) {
  KcDbConnInfoODBC info(name.c_str(), dsn.c_str(), "", "", "");
  KcDbConnOpenOptionsODBC open(&info);
  open.selectDataSource = false;
  open.promptForLogin = false;
  open.useOwnLoginDialog = false;
  open.callerFlag2 = true;
  open.callerFlag3 = false;
  open.canCancelConnect = false;
  CString error;
  open.errorText = &error;
  if (app.OpenDbms(&open) == nullptr) {
    std::cerr << "error: the data source " << dsn << " cannot be opened: " << error.GetString() << "\n";
    return false;
  }
  // A project that names the connection with this data source already (a
  // project run again) keeps it.
  if (const auto* held = dynamic_cast<const KcDbConnInfoDataSource*>(document.GetConnInfo(name.c_str())))
    if (held->GetDataSource() == dsn.c_str()) return true;
  if (document.AddConnInfo(new KcDbConnInfoODBC(name.c_str(), dsn.c_str(), "", "", ""))) return true;
  std::cerr << "error: the connection " << name << " cannot join the project\n";
  return false;
}

}  // namespace

bool RenderScene(KcProjectDoc& document, KcDrawing* scene, const RenderOptions& options, const std::string& png) {
  KcKorbenchApp app("kvscene");
  if (!app.CreateMainFrame()) {
    std::cerr << "error: the studio cannot start\n";
    return false;
  }
  for (const auto& [name, dsn] : options.connections)
    if (!OpenConnection(app, document, name, dsn)) return false;

  KcRenderWindow window(options.width, options.height);
  auto* canvas = new KcStdCanvas(window.wnd(), 0);
  window.Show(canvas, options.width, options.height);
  canvas->Release();
  // The view is given in inches; the canvas works in its world units.
  const KcWPoint lowInches(options.view[0], options.view[1]), highInches(options.view[2], options.view[3]);
  KcWPoint low;
  KcWPoint high;
  canvas->InchesToWorldPoint(&lowInches, &low, true);
  canvas->InchesToWorldPoint(&highInches, &high, true);
  const KcWRange horizontal(low.x, high.x), vertical(low.y, high.y);
  canvas->reset(&horizontal, &vertical);

  KcRenderDisplayMgr display(&document, app.GetDbRequestMgr(), 100.0);
  KcSceneObj* sceneObject = scene->CreateRuntimeSceneObj(canvas);
  if (sceneObject == nullptr) {
    std::cerr << "error: " << scene->GetName().GetString() << " does not compile\n";
    return false;
  }
  {
    std::unique_ptr<KcAxlContext> context(display.CreateAxlContext(canvas));
    auto* parameters = new KcParameterSet(sceneObject->GetName(), KcIdentifierSet::SceneParameters,
                                          sceneObject->GetLocalVariables());
    context->PushIdentifierSet(parameters);
    parameters->Release();
    sceneObject->InitDrawing(context.get());
    context->SetSceneObj(sceneObject);
    sceneObject->CreateDrawing(context.get());
  }
  // The rows come on the fetch threads; they are shown here.
  KcDbRequestMgr* requests = app.GetDbRequestMgr();
  const bool arrived = PumpStudioMessages(
      [&] { return display.Drain() == 0 && requests->GetFetchThreadCount() == 0 && display.Drain() == 0; },
      options.timeout);
  bool shown = arrived;
  if (!arrived) std::cerr << "error: the data did not come within " << options.timeout / 1000 << " s\n";
  for (const std::string& error : display.TakeErrors()) {
    std::cerr << "error: " << error << "\n";
    shown = false;
  }
  // As the studio's and the viewer's views do before they redraw: the boxes
  // follow the rows placed since the last paint, or a scene whose last
  // paint found only an empty graph would be passed over as out of view.
  sceneObject->UpdateCompositeBox();
  window.Repaint();
  if (!korvane::SaveWindowAsPng(window.hwnd(), png.c_str())) {
    std::cerr << "error: " << png << " cannot be written\n";
    shown = false;
  }
  canvas->RemoveObj(sceneObject);
  sceneObject->ClearDisplayObjects();
  sceneObject->Release();
  return shown;
}
