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
// outcome ends with the view's default tool. The line tool has no click
// test and gives the node its start and end.
#include "client/korbench/design/creation_tools.h"

#include <algorithm>
#include <cmath>

#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "datapak/ref_lock.h"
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

}  // namespace

KcCreationTool::KcCreationTool(KcCanvasView* view, KcShapeNodeFactory* factory)
    : KcDrawingTool(view), m_factory(factory) {}

KcCreationTool::~KcCreationTool() { ReleaseViewCapture(); }

bool KcCreationTool::HasCapture() const {
  return GetView() != nullptr && GetView()->GetSafeHwnd() != nullptr && ::GetCapture() == GetView()->GetSafeHwnd();
}

void KcCreationTool::ReleaseViewCapture() {
  if (HasCapture()) ::ReleaseCapture();
}

void KcCreationTool::DrawRubberBand(CDC* dc) {
  CRect box = m_rubber;
  box.NormalizeRect();
  if (GetCanvas() != nullptr) GetCanvas()->XorRubberBox(dc, box);
}

void KcCreateEllipseTool::DrawRubberBand(CDC* dc) {
  CRect box = GetRubberRect();
  box.NormalizeRect();
  if (GetCanvas() != nullptr) GetCanvas()->XorRubberEllipse(dc, box);
}

void KcCreateRoundRectTool::DrawRubberBand(CDC* dc) {
  CRect box = GetRubberRect();
  box.NormalizeRect();
  if (GetCanvas() != nullptr) GetCanvas()->XorRubberRoundRect(dc, box, kCorner);
}

HCURSOR KcCreateBoundedTextTool::GetCursor() {
  return GetToolCursor(GetState() == Ready ? IBeamCursor : ArrowCursor);
}

bool KcCreateBoundedTextTool::OnLButtonDown(UINT flags, CPoint point) {
  const bool handled = KcCreationTool::OnLButtonDown(flags, point);
  ::SetCursor(GetCursor());
  return handled;
}

void KcCreationTool::UpdateRubberBand(bool redraw) {
  const bool drawable = GetView() != nullptr && GetView()->GetSafeHwnd() != nullptr;
  if (m_rubberShown && drawable) {
    CClientDC dc(GetView());
    DrawRubberBand(&dc);
  }
  m_rubberShown = false;
  m_rubber.SetRectEmpty();
  if (!redraw) return;
  m_rubber.SetRect(m_start, m_end);
  m_rubberShown = true;
  if (drawable) {
    CClientDC dc(GetView());
    DrawRubberBand(&dc);
  }
}

void KcCreationTool::KeepRubberBand() {
  m_rubberShown = false;
  m_rubber.SetRectEmpty();
}

void KcCreationTool::BeginGesture(const CPoint& point) {
  m_start = GetSite()->SnapScreenPoint(point);
  m_end = m_start;
  m_state = ButtonDown;
  if (GetView()->GetSafeHwnd() != nullptr) GetView()->SetCapture();
}

bool KcCreationTool::OnLButtonDown(UINT, CPoint point) {
  if (GetSite() == nullptr) return false;
  if (m_state == Ready) BeginGesture(point);
  return true;
}

bool KcCreationTool::OnMouseMove(UINT flags, CPoint point) {
  if (m_state != ButtonDown) return GetSite() != nullptr;
  m_end = GetSite()->SnapScreenPoint(point);
  if ((flags & MK_SHIFT) != 0) SquareFrom<LONG>(m_start.x, m_start.y, m_end.x, m_end.y);
  UpdateRubberBand(true);
  return true;
}

void KcCreationTool::SnapEnds(KcWPoint* startInches, KcWPoint* endInches) {
  *startInches = GetSite()->SnapScreenPointToGrid(m_start);
  *endInches = GetSite()->SnapScreenPointToGrid(m_end);
}

void KcCreationTool::PlaceEndAt(const KcWPoint& endInches) {
  if (GetCanvas() == nullptr) return;
  KcSPoint screen;
  GetCanvas()->InchesToSPoint(endInches, screen);
  m_end = screen;
}

bool KcCreationTool::OnLButtonUp(UINT flags, CPoint point) {
  TRefLock<KcCanvasTool> hold(this);  // while the default tool replaces it
  ReleaseViewCapture();
  if (m_state != ButtonDown) return GetSite() != nullptr;
  m_end = point;
  const bool square = (flags & MK_SHIFT) != 0;
  if (square) SquareFrom<LONG>(m_start.x, m_start.y, m_end.x, m_end.y);
  KcWPoint startInches;
  KcWPoint endInches;
  SnapEnds(&startInches, &endInches);
  if (square) SquareFrom<double>(startInches.x, startInches.y, endInches.x, endInches.y);
  PlaceEndAt(endInches);
  m_state = Finished;
  UpdateRubberBand(false);

  const bool click = IsClick(m_start, m_end);
  if (!click || CreatesOnClick()) InsertNode(click, startInches, endInches);
  GetSite()->CreateDefaultTool();
  return true;
}

KcShapeNode* KcCreationTool::InsertFactoryNode() {
  KcProjectDoc* document = GetSite()->GetProjectDoc();
  KcDrawingLevel* level = GetSite()->GetCurrentLevel();
  if (m_factory == nullptr || document == nullptr || level == nullptr) return nullptr;
  KcDrawingNode* xAxis = nullptr;
  KcDrawingNode* yAxis = nullptr;
  GetSite()->GetCurrentAxes(&xAxis, &yAxis);
  KcDrawingNode* node = document->InsertShapeFromFactory(level, m_factory, nullptr, nullptr, xAxis, yAxis);
  return node != nullptr && node->IsShape() ? static_cast<KcShapeNode*>(node) : nullptr;
}

KcShapeNode* KcCreationTool::InsertNode(bool click, const KcWPoint& startInches, const KcWPoint& endInches) {
  const KcWPoint centre((startInches.x + endInches.x) / 2, (startInches.y + endInches.y) / 2);
  const KcWBox box(&startInches, &endInches);
  if (m_factory == nullptr) return nullptr;
  if (click) {
    m_factory->OnCreateAtPoint(centre.x, centre.y);
  } else {
    m_factory->OnCreateInBox(box);
  }
  KcShapeNode* shape = InsertFactoryNode();
  if (shape == nullptr) return nullptr;
  if (click) {
    shape->SetLocation(KcDimension(centre.x), KcDimension(centre.y));
    OnCreated(shape);
  } else {
    shape->SetBounds(box);
  }
  GetSite()->OnShapeCreated(m_factory, shape, this);
  return shape;
}

void KcCreationTool::OnKillFocus(CWnd*) {
  if (!HasCapture()) return;
  CPoint point;
  GetMousePos(point);
  OnLButtonUp(0, point);
}

bool KcCreationTool::OnCancelMode() {
  TRefLock<KcCanvasTool> hold(this);  // while the default tool replaces it
  UpdateRubberBand(false);
  return KcDrawingTool::OnCancelMode();
}

// ------------------------------------------------------------ line tool

void KcCreateLineTool::DrawRubberBand(CDC* dc) {
  const CRect& line = GetRubberRect();
  if (GetCanvas() != nullptr) GetCanvas()->XorRubberLine(dc, CPoint(line.left, line.top), CPoint(line.right, line.bottom));
}

bool KcCreateLineTool::OnMouseMove(UINT, CPoint point) {
  if (GetState() != ButtonDown) return GetSite() != nullptr;
  SetEndPoint(GetSite()->SnapScreenPoint(point));
  UpdateRubberBand(true);
  return true;
}

KcShapeNode* KcCreateLineTool::InsertLine(const CPoint& end) {
  SetEndPoint(end);
  KcWPoint startInches;
  KcWPoint endInches;
  SnapEnds(&startInches, &endInches);
  PlaceEndAt(endInches);
  UpdateRubberBand(false);
  KcShapeNode* node = InsertFactoryNode();
  if (node == nullptr) return nullptr;
  node->SetStartPoint(startInches);
  node->SetEndPoint(endInches);
  FinishNode(node);
  return node;
}

bool KcCreateLineTool::OnLButtonUp(UINT, CPoint point) {
  TRefLock<KcCanvasTool> hold(this);  // while the default tool replaces it
  ReleaseViewCapture();
  if (GetState() != ButtonDown) return GetSite() != nullptr;
  SetState(Finished);
  const bool made = InsertLine(point) != nullptr;
  GetSite()->CreateDefaultTool();
  return made;
}

void KcCreateLineTool::FinishNode(KcShapeNode* node) { GetSite()->OnShapeCreated(GetFactory(), node, this); }
