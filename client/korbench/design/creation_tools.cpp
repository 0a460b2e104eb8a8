// The creation tools' gesture.
//
// Release: the capture goes; outside a gesture nothing else happens. The end
// is the release point (squared with Shift); start and end become world
// points in inches through the view's snapping (squared again with Shift,
// in world units) and the end's screen point is recomputed from its world
// point. The feedback is erased. A gesture of at most 4 pixels in both
// directions is a click: a tool that does not create on click then only
// restores the default tool. Otherwise the factory is told the centre (a
// click) or the box (a drag), the project document inserts the factory's
// node as one command, the node is placed at the centre (keeping the size
// its factory gave it) or given the box, and the view shows it. Every
// outcome ends with the view's default tool.
#include "client/korbench/design/creation_tools.h"

#include <algorithm>
#include <cmath>

#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/nodes/shape_node_factory.h"
#include "client/korbench/project/project_doc.h"
#include "gpk/objects/dimension.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "platform/user/window_messages.h"
#include "winext/views/canvas_view.h"

namespace {

// The largest distance from the start, both ways keeping their signs.
template <class T>
void SquareFrom(T x0, T y0, T& x1, T& y1) {
  const T side = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  x1 = x1 - x0 < 0 ? x0 - side : x0 + side;
  y1 = y1 - y0 < 0 ? y0 - side : y0 + side;
}

bool IsClick(const CPoint& start, const CPoint& end) {
  return std::abs(start.x - end.x) <= 4 && std::abs(start.y - end.y) <= 4;
}

// Keeps the tool alive while the view's default tool replaces it.
class ToolHold {
 public:
  explicit ToolHold(KcCanvasTool* tool) : m_tool(tool) { m_tool->AddRef(); }
  ToolHold(const ToolHold&) = delete;
  ToolHold& operator=(const ToolHold&) = delete;
  ~ToolHold() { m_tool->Release(); }

 private:
  KcCanvasTool* m_tool;
};

}  // namespace

KcCreationTool::KcCreationTool(KcCanvasView* view, KcShapeNodeFactory* factory)
    : KcCanvasTool(view != nullptr ? view->GetCanvas() : nullptr),
      m_view(view),
      m_site(dynamic_cast<KiDesignToolSite*>(view)),
      m_factory(factory) {}

KcCreationTool::~KcCreationTool() { ReleaseViewCapture(); }

HCURSOR KcCreationTool::GetCursor() { return ::LoadCursor(nullptr, IDC_ARROW); }

bool KcCreationTool::HasCapture() const {
  return m_view != nullptr && m_view->GetSafeHwnd() != nullptr && ::GetCapture() == m_view->GetSafeHwnd();
}

void KcCreationTool::ReleaseViewCapture() {
  if (HasCapture()) ::ReleaseCapture();
}

void KcCreationTool::DrawRubberBand(CDC* dc) {
  if (GetCanvas() != nullptr) GetCanvas()->XorRubberBox(dc, m_rubber);
}

void KcCreationTool::UpdateRubberBand(bool redraw) {
  const bool drawable = m_view != nullptr && m_view->GetSafeHwnd() != nullptr;
  if (!m_rubber.IsRectEmpty() && drawable) {
    CClientDC dc(m_view);
    DrawRubberBand(&dc);
  }
  m_rubber.SetRectEmpty();
  if (!redraw) return;
  m_rubber.SetRect(m_start, m_end);
  m_rubber.NormalizeRect();
  if (!m_rubber.IsRectEmpty() && drawable) {
    CClientDC dc(m_view);
    DrawRubberBand(&dc);
  }
}

bool KcCreationTool::OnLButtonDown(UINT, CPoint point) {
  if (m_site == nullptr) return false;
  if (m_state != Ready) return true;
  m_start = m_site->SnapScreenPoint(point);
  m_end = m_start;
  m_state = ButtonDown;
  if (m_view->GetSafeHwnd() != nullptr) m_view->SetCapture();
  return true;
}

bool KcCreationTool::OnMouseMove(UINT flags, CPoint point) {
  if (m_state != ButtonDown) return m_site != nullptr;
  m_end = m_site->SnapScreenPoint(point);
  if ((flags & MK_SHIFT) != 0) SquareFrom<LONG>(m_start.x, m_start.y, m_end.x, m_end.y);
  UpdateRubberBand(true);
  return true;
}

bool KcCreationTool::OnLButtonUp(UINT flags, CPoint point) {
  ToolHold hold(this);
  ReleaseViewCapture();
  if (m_state != ButtonDown) return m_site != nullptr;
  m_end = point;
  const bool square = (flags & MK_SHIFT) != 0;
  if (square) SquareFrom<LONG>(m_start.x, m_start.y, m_end.x, m_end.y);
  const KcWPoint startInches = m_site->SnapScreenPointToGrid(m_start);
  KcWPoint endInches = m_site->SnapScreenPointToGrid(m_end);
  if (square) SquareFrom<double>(startInches.x, startInches.y, endInches.x, endInches.y);
  if (GetCanvas() != nullptr) {
    KcSPoint screen;
    GetCanvas()->InchesToSPoint(endInches, screen);
    m_end = screen;
  }
  m_state = Finished;
  UpdateRubberBand(false);

  const bool click = IsClick(m_start, m_end);
  if (!click || CreatesOnClick()) InsertNode(click, startInches, endInches);
  m_site->CreateDefaultTool();
  return true;
}

KcShapeNode* KcCreationTool::InsertNode(bool click, const KcWPoint& startInches, const KcWPoint& endInches) {
  const KcWPoint centre((startInches.x + endInches.x) / 2, (startInches.y + endInches.y) / 2);
  const KcWBox box(&startInches, &endInches);
  if (m_factory == nullptr) return nullptr;
  if (click) {
    m_factory->SetCreationPoint(centre);
  } else {
    m_factory->SetCreationBox(box);
  }
  KcProjectDoc* document = m_site->GetProjectDoc();
  KcDrawingLevel* level = m_site->GetCurrentLevel();
  if (document == nullptr || level == nullptr) return nullptr;
  KcDrawingNode* xAxis = nullptr;
  KcDrawingNode* yAxis = nullptr;
  m_site->GetCurrentAxes(&xAxis, &yAxis);
  KcDrawingNode* node = document->InsertShapeFromFactory(level, m_factory, nullptr, nullptr, xAxis, yAxis);
  if (node == nullptr || !node->IsShape()) return nullptr;
  auto* shape = static_cast<KcShapeNode*>(node);
  if (click) {
    shape->SetLocation(KcDimension(centre.x), KcDimension(centre.y));
    OnCreated(shape);
  } else {
    shape->SetBounds(box);
  }
  m_site->OnShapeCreated(m_factory, shape, this);
  return shape;
}

void KcCreationTool::OnKillFocus(CWnd*) {
  if (!HasCapture()) return;
  CPoint point;
  GetMousePos(point);
  OnLButtonUp(0, point);
}

bool KcCreationTool::OnCancelMode() {
  ToolHold hold(this);
  KcCanvasTool::OnCancelMode();
  UpdateRubberBand(false);
  if (m_site != nullptr) m_site->CreateDefaultTool();
  return true;
}
