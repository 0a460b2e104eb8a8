/*
 * Provides what the design view's drawing tools share: attaching to a view, cursors, zooming and
 * scrolling by key, the Home key and cancelling. A tool reaches its view both as a canvas view
 * and, where the view supports it, as a KiDesignToolSite; without a site the steps that need one
 * are skipped or report failure. SetView attaches the tool and starts it, and the tool counts as
 * active only while it is attached and the site names it as current. Handlers that may lead to the
 * tool's replacement hold a reference to it while they run.
 */
#include "client/korbench/design/drawing_tool.h"

#include "client/korbench/design/creation_tools.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ref_lock.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/extension_module.h"
#include "platform/user/input.h"
#include "resources/korbenchres/design_view.h"
#include "resources/sharedres/axl_world.h"
#include "winext/views/canvas_view.h"

namespace {

// The arrow and the I-beam are the system's; the others come from the
// resources (the system's sizing cursors stand in when one is missing).
HCURSOR* ToolCursors() {
  auto load = [](UINT id, LPCTSTR standIn) {
    HCURSOR cursor = KcDrawingTool::LoadToolCursor(id);
    return cursor != nullptr ? cursor : ::LoadCursor(nullptr, standIn);
  };
  // Filled once, on the first call, and shared by the tools. GetToolCursor indexes it with
  // KeCursor values, so the entries must stay in the order of that enumeration.
  static HCURSOR cursors[KcDrawingTool::CursorCount] = {
      ::LoadCursor(nullptr, IDC_ARROW),
      ::LoadCursor(nullptr, IDC_IBEAM),
      load(AFX_IDC_TRACK4WAY, IDC_SIZEALL),
      load(AFX_IDC_TRACKNS, IDC_SIZENS),
      load(AFX_IDC_TRACKWE, IDC_SIZEWE),
      load(AFX_IDC_TRACKNWSE, IDC_SIZENWSE),
      load(AFX_IDC_TRACKNESW, IDC_SIZENESW),
      load(IDC_SELECT_TABLE_COLUMN, IDC_ARROW),
      load(IDC_SELECT_TABLE_ROW, IDC_ARROW)};
  return cursors;
}

}  // namespace

// A null view is accepted and gives a tool without canvas or site. The cast also gives a null site
// for a view that does not implement the interface.
KcDrawingTool::KcDrawingTool(KcCanvasView* view)
    : KcCanvasTool(view != nullptr ? view->GetCanvas() : nullptr),
      m_view(view),
      m_site(dynamic_cast<KiDesignToolSite*>(view)) {
  ToolCursors();
}

HCURSOR KcDrawingTool::GetToolCursor(KeCursor cursor) {
  // A value outside the enumeration gets the arrow instead of reading past the table.
  return cursor >= 0 && cursor < CursorCount ? ToolCursors()[cursor] : ToolCursors()[ArrowCursor];
}

HCURSOR KcDrawingTool::LoadToolCursor(UINT id) {
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_GROUP_CURSOR);
  return module != nullptr ? ::LoadCursor(module, MAKEINTRESOURCE(id)) : nullptr;
}

HCURSOR KcDrawingTool::GetCursor() { return GetToolCursor(ArrowCursor); }

bool KcDrawingTool::SetView(KcCanvasView* view) {
  if (view != nullptr) {
    // A tool can be attached only to the view it was constructed with, and not twice without a
    // detach between. A refused call does not run OnInitTool again.
    if (m_attached || view != m_view) return false;
    // Set before OnInitTool, because IsActiveTool and GetDrawing treat an unattached tool as
    // having no view.
    m_attached = true;
    OnInitTool();
    return true;
  }
  // Only the current tool clears the canvas callbacks, since otherwise they may belong to its
  // successor. The test needs m_attached still set, so the flag is cleared afterwards.
  if (IsActiveTool() && GetCanvas() != nullptr) {
    GetCanvas()->SetAreaSelectedCB(nullptr, nullptr);
    GetCanvas()->SetData(nullptr);
  }
  m_attached = false;
  return true;
}

bool KcDrawingTool::IsActiveTool() const {
  return m_attached && m_site != nullptr && m_site->GetCurrentTool() == this;
}

KcDrawing* KcDrawingTool::GetDrawing() const {
  if (!m_attached || m_site == nullptr || m_site->GetCurrentLevel() == nullptr) return nullptr;
  return m_site->GetCurrentLevel()->GetDrawing();
}

void KcDrawingTool::SetPositionPanesFollow(bool follow) {
  if (m_site != nullptr) m_site->SetPositionPanesFollow(follow);
}

void KcDrawingTool::ShowPointerPosition(const CPoint& point) {
  if (m_site != nullptr) m_site->ShowStatusPosition(m_site->SnapScreenPointToGrid(point));
}

void KcDrawingTool::OnInitTool() {
  KcCanvasTool::OnInitTool();
  SetPositionPanesFollow(true);
}

// ------------------------------------------------------------------ zoom

void KcDrawingTool::ZoomBy(double factor) {
  SetPositionPanesFollow(true);
  if (m_view == nullptr || m_view->GetSafeHwnd() == nullptr) return;
  CRect client;
  m_view->GetClientRect(&client);
  m_view->ZoomAtPoint(CPoint((client.left + client.right) / 2, (client.top + client.bottom) / 2), factor);
}

// Shift or Control selects the fine step. ZoomOut uses the reciprocal factors, so one step in and
// one step out cancel: 2.0 times 0.5 is 1.
void KcDrawingTool::ZoomIn(bool shift, bool control) { ZoomBy(shift || control ? 1.1 : 2.0); }

void KcDrawingTool::ZoomOut(bool shift, bool control) { ZoomBy(shift || control ? 1.0 / 1.1 : 0.5); }

// Page Up moves away from the drawing and Page Down moves closer.
bool KcDrawingTool::OnPageUp(bool shift, bool control) {
  ZoomOut(shift, control);
  return true;
}

bool KcDrawingTool::OnPageDown(bool shift, bool control) {
  ZoomIn(shift, control);
  return true;
}

bool KcDrawingTool::OnPlusKey(bool shift, bool control) {
  ZoomIn(shift, control);
  return true;
}

bool KcDrawingTool::OnMinusKey(bool shift, bool control) {
  ZoomOut(shift, control);
  return true;
}

// ---------------------------------------------------------- home, scroll

bool KcDrawingTool::OnHome(bool, bool control) {
  TRefLock<KcCanvasTool> hold(this);
  SetPositionPanesFollow(true);
  if (m_view == nullptr) return false;
  // The origin in the middle at the same zoom.
  auto centreOrigin = [this] {
    m_view->SetCenter(KcWPoint(0, 0));
    if (m_view->GetSafeHwnd() != nullptr) m_view->Invalidate(TRUE);
  };
  // With Control the zoom and the viewpoints are left alone, so this works without a drawing too.
  if (control) {
    centreOrigin();
    return true;
  }
  KcDrawing* drawing = GetDrawing();
  if (drawing == nullptr) return false;
  CString name;
  if (!name.LoadString(IDS_DEFAULT_VIEWPOINT) || name.IsEmpty()) name = "Default";
  // Stands in when the drawing has no viewpoint of that name. The pointer below may refer to this
  // local object, so it must not outlive the function.
  KcViewpoint builtIn(name, true);
  const KcViewpoint* viewpoint = drawing->GetViewpoint(name);
  if (viewpoint == nullptr) viewpoint = &builtIn;
  const double inchesX = viewpoint->GetX().Inches();
  const double inchesY = viewpoint->GetY().Inches();
  // When the view already has elevation 100 and the viewpoint is the origin at 100 percent, only
  // the centre has to change.
  if (m_view->GetCurrentElevation() == 100.0 && inchesX == 0.0 && inchesY == 0.0 &&
      viewpoint->GetZoomPct() == 100.0) {
    centreOrigin();
    return true;
  }
  if (m_site != nullptr) m_site->GoToViewpoint(KcWPoint(inchesX, inchesY), viewpoint->GetElevation());
  // Going to the viewpoint may have ended this tool, so it is asked again whether it is still
  // active before the view is redrawn.
  if (IsActiveTool() && m_view->GetSafeHwnd() != nullptr) m_view->Invalidate(TRUE);
  return true;
}

bool KcDrawingTool::KeyScrollCanvas(UINT key, bool shift, bool control) {
  TRefLock<KcCanvasTool> hold(this);
  const bool changed = KcCanvasTool::KeyScrollCanvas(key, shift, control);
  // The view hears of the scroll only if the canvas really moved and this tool is still the
  // current one.
  if (changed && IsActiveTool() && m_view != nullptr) m_view->OnCanvasScrolled();
  return changed;
}

bool KcDrawingTool::GetSnapGridSpacing(KcWPoint& spacing) {
  return m_site != nullptr && m_site->GetGridSpacing(spacing);
}

bool KcDrawingTool::OnCancelMode() {
  // CreateDefaultTool below can make the view release this tool, and the reference keeps it alive
  // until the method returns.
  TRefLock<KcCanvasTool> hold(this);
  KcCanvasTool::OnCancelMode();
  // The tool's own window is destroyed while this tool is still in place, before the default tool
  // takes over.
  if (CWnd* window = GetToolWindow()) DestroyToolWindow(window);
  if (m_site != nullptr) m_site->CreateDefaultTool();
  SetStudioStatusText(LoadStudioString(IDS_TOOL_CANCELLED));
  return true;
}
