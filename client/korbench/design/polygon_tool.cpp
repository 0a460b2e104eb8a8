#include "client/korbench/design/polygon_tool.h"

#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/multi_poly_nodes.h"
#include "datapak/ref_lock.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/window_dcs.h"
#include "winext/views/canvas_view.h"

KcCreatePolygonTool::KcCreatePolygonTool(KcCanvasView* view, KcShapeNodeFactory* factory, bool closed,
                                         bool multiPart)
    : KcCreationTool(view, factory), m_closed(closed), m_multiPart(multiPart) {}

void KcCreatePolygonTool::DrawRubberBand(CDC* dc) {
  if (GetCanvas() == nullptr || m_current.empty()) return;
  std::vector<POINT> points(m_current.begin(), m_current.end());
  if (points.size() >= 2) GetCanvas()->XorRubberPolyline(dc, points.data(), static_cast<int>(points.size()));
}

void KcCreatePolygonTool::MoveEdge(const CPoint* to) {
  if (GetView() == nullptr || GetView()->GetSafeHwnd() == nullptr || GetCanvas() == nullptr || m_current.empty())
    return;
  CClientDC dc(GetView());
  if (m_edgeShown) GetCanvas()->XorRubberLine(&dc, m_current.back(), m_edgeEnd);
  m_edgeShown = to != nullptr;
  if (to == nullptr) return;
  m_edgeEnd = *to;
  GetCanvas()->XorRubberLine(&dc, m_current.back(), m_edgeEnd);
}

bool KcCreatePolygonTool::OnLButtonDown(UINT, CPoint point) {
  if (GetSite() == nullptr) return false;
  const CPoint snapped = GetSite()->SnapScreenPoint(point);
  if (GetState() == Ready) {
    BeginGesture(point);
    m_current.push_back(snapped);
    return true;
  }
  // A second press at the last vertex (the double click's first half
  // already put it there) adds nothing.
  if (!m_current.empty() && m_current.back() == snapped) return true;
  MoveEdge(nullptr);
  {
    // The polyline grows by the new edge.
    if (GetView() != nullptr && GetView()->GetSafeHwnd() != nullptr && GetCanvas() != nullptr && !m_current.empty()) {
      CClientDC dc(GetView());
      GetCanvas()->XorRubberLine(&dc, m_current.back(), snapped);
    }
  }
  m_current.push_back(snapped);
  return true;
}

bool KcCreatePolygonTool::OnLButtonUp(UINT, CPoint) { return GetSite() != nullptr; }

bool KcCreatePolygonTool::OnLButtonDblClk(UINT flags, CPoint point) {
  TRefLock<KcCanvasTool> hold(this);
  if (GetState() != ButtonDown) return GetSite() != nullptr;
  OnLButtonDown(flags, point);
  ClosePart();
  return true;
}

bool KcCreatePolygonTool::OnMouseMove(UINT, CPoint point) {
  if (GetState() != ButtonDown || GetSite() == nullptr) return GetSite() != nullptr;
  const CPoint snapped = GetSite()->SnapScreenPoint(point);
  MoveEdge(&snapped);
  return true;
}

bool KcCreatePolygonTool::OnCancelMode() {
  TRefLock<KcCanvasTool> hold(this);
  if (GetState() != ButtonDown) return KcCreationTool::OnCancelMode();
  ClosePart();
  return true;
}

void KcCreatePolygonTool::OnKillFocus(CWnd*) {
  TRefLock<KcCanvasTool> hold(this);
  if (GetState() == ButtonDown) Finish();
}

void KcCreatePolygonTool::ClosePart() {
  MoveEdge(nullptr);
  const bool empty = m_current.size() < 2;
  if (!empty) m_parts.push_back(m_current);
  // Erase the part's edges; the node draws itself.
  if (GetView() != nullptr && GetView()->GetSafeHwnd() != nullptr && m_current.size() >= 2) {
    CClientDC dc(GetView());
    DrawRubberBand(&dc);
  }
  m_current.clear();
  if (!m_multiPart || empty) Finish();
}

void KcCreatePolygonTool::Finish() {
  TRefLock<KcCanvasTool> hold(this);
  MoveEdge(nullptr);
  if (m_current.size() >= 2) m_parts.push_back(m_current);
  m_current.clear();
  SetState(Finished);
  ReleaseViewCapture();
  KiDesignToolSite* site = GetSite();
  if (!m_parts.empty() && GetCanvas() != nullptr) {
    KcShapeNode* node = InsertFactoryNode();
    if (node != nullptr) {
      KcWPointArrayDLP sets;
      for (const std::vector<CPoint>& part : m_parts) {
        auto* points = new KcWPointArray;
        for (const CPoint& vertex : part) {
          KcWPoint inches;
          GetCanvas()->SPointToInches(KcSPoint(vertex), inches);
          points->Add(inches);
        }
        sets.AddTail(points);
      }
      if (auto* vertexNode = dynamic_cast<KcVertexShapeNode*>(node))
        vertexNode->SetVertices(*sets.GetHead());
      else if (auto* multiNode = dynamic_cast<KcMultiPolyShapeNode*>(node))
        multiNode->SetPointSets(sets);
      site->OnShapeCreated(GetFactory(), node, this);
    }
  }
  site->CreateDefaultTool();
}
