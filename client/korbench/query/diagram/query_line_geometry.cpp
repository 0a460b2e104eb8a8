// Where a join line runs between its two boxes, how it is drawn and hit,
// and the extent and painting of the tables view's canvas.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"
#include "resources/korbenchres/resource.h"

namespace {

// Join lines leave a box horizontally for this many units.
constexpr int kLineStub = 20;
// The bounding rectangle's margin, and how near a point hits.
constexpr int kLineMargin = 3;
constexpr int kHitSlack = 4;
// The gap is measured along one axis, not at right angles to the line, and must stay below this.
constexpr double kSlopeSlack = 5.0;

void WarnOfDrawing(UINT nString) {
  KcUtils::KorMessageBox(LoadStudioString(nString), AfxGetAppName(), MB_TASKMODAL | MB_ICONWARNING);
}

// Whether (x, y) hits the segment from a to b.
bool HitsSegment(const CPoint& a, const CPoint& b, int x, int y) {
  // A vertical segment is tested apart because the slope below would divide by zero. For x = 50
  // and y from 10 to 40, x may be 47 to 53 and y may be 6 to 43.
  if (a.x == b.x)
    return std::min(a.y, b.y) - kHitSlack <= y && y < std::max(a.y, b.y) + kHitSlack && std::abs(x - a.x) < kHitSlack;
  // The spanned rectangle, grown above and below; left and top edges in.
  if (x < std::min(a.x, b.x) || x >= std::max(a.x, b.x) || y < std::min(a.y, b.y) - kHitSlack ||
      y >= std::max(a.y, b.y) + kHitSlack)
    return false;
  const double slope = static_cast<double>(a.y - b.y) / static_cast<double>(a.x - b.x);
  // A steep segment is measured horizontally and a flat one vertically, so the division by the
  // slope only happens when it is at least 1 in size. From (0, 0) to (100, 50) the slope is 0.5;
  // at x = 40 the line is at y = 20, so y from 16 to 24 hits.
  if (std::fabs(slope) >= 1.0) return std::fabs((x - a.x) - (y - a.y) / slope) < kSlopeSlack;
  return std::fabs((y - a.y) - slope * (x - a.x)) < kSlopeSlack;
}

}  // namespace

// Orders the ends by their horizontal middles, so m_points runs from the left box's right edge to
// the right box's left edge; with equal middles the second end counts as left. Ends (10, 10, 110,
// 90) and (200, 30, 300, 130) give (110, 50), (130, 50), (180, 80), (200, 80) and, with the
// margin, the bounds (107, 47, 203, 83).
void KcQueryLine::RecalcPosition(const CRect& firstEnd, const CRect& secondEnd) {
  const int nFirstMiddle = (firstEnd.left + firstEnd.right) / 2;
  const int nSecondMiddle = (secondEnd.left + secondEnd.right) / 2;
  const bool bFirstLeft = nFirstMiddle < nSecondMiddle;
  const CRect& left = bFirstLeft ? firstEnd : secondEnd;
  const CRect& right = bFirstLeft ? secondEnd : firstEnd;
  m_points[0] = CPoint(left.right, (left.top + left.bottom) / 2);
  m_points[1] = CPoint(m_points[0].x + kLineStub, m_points[0].y);
  m_points[3] = CPoint(right.left, (right.top + right.bottom) / 2);
  m_points[2] = CPoint(m_points[3].x - kLineStub, m_points[3].y);
  CRect bounds(m_points[0], m_points[0]);
  // All four points are needed: when the boxes are less than two stubs apart or overlap, point 2
  // lies left of point 1 and the stubs stick out past the ends.
  for (const CPoint& point : m_points) {
    bounds.left = std::min(bounds.left, point.x);
    bounds.top = std::min(bounds.top, point.y);
    bounds.right = std::max(bounds.right, point.x);
    bounds.bottom = std::max(bounds.bottom, point.y);
  }
  // The margin also covers the end dots, which reach 2 units above and below the line, and the
  // wider pen of a selected line.
  bounds.InflateRect(kLineMargin, kLineMargin);
  m_boundingRect = bounds;
}

void KcQueryLine::Draw(CDC* pDC, const KcQueryLine* pSelectedLine) const {
  CPen pen;
  if (!pen.CreatePen(PS_SOLID, pSelectedLine == this ? 2 : 1, RGB(0, 0, 0))) {
    WarnOfDrawing(IDS_QUERY_DIAGRAM_NO_PEN);
    return;
  }
  CPen* pOldPen = pDC->SelectObject(&pen);
  CGdiObject* pOldBrush = pDC->SelectStockObject(BLACK_BRUSH);
  pDC->Polyline(m_points, 4);
  pDC->Ellipse(m_points[0].x, m_points[0].y - 2, m_points[0].x + 4, m_points[0].y + 2);
  pDC->Ellipse(m_points[3].x - 4, m_points[3].y - 2, m_points[3].x, m_points[3].y + 2);
  // The old objects go back before the pen leaves scope, since GDI must not delete a pen that is
  // still selected.
  pDC->SelectObject(pOldBrush);
  pDC->SelectObject(pOldPen);
}

bool KcQueryLine::HitTest(const CPoint& point) const {
  for (int nSegment = 0; nSegment < 3; ++nSegment)
    if (HitsSegment(m_points[nSegment], m_points[nSegment + 1], point.x, point.y)) return true;
  return false;
}

// Where lines cross, the one earlier in the list wins.
KcQueryLine* KcQueryDiagramObj::FindLineAt(const CPoint& point) const {
  for (POSITION position = m_lines.GetHeadPosition(); position != nullptr;) {
    KcQueryLine* pLine = m_lines.GetNext(position);
    if (pLine->HitTest(point)) return pLine;
  }
  return nullptr;
}

CRect KcQueryDiagramObj::GetBoxesBounds() const {
  CRect bounds(0, 0, 0, 0);
  bool bFirst = true;
  for (POSITION position = m_boxes.GetHeadPosition(); position != nullptr;) {
    const CRect& rect = m_boxes.GetNext(position)->GetRect();
    // The first box seeds the union; starting from the zero rectangle would pull the origin into
    // it. With no boxes the zero rectangle is returned, which RecalcExtent takes as empty.
    if (bFirst) {
      bounds = rect;
      bFirst = false;
      continue;
    }
    bounds.left = std::min(bounds.left, rect.left);
    bounds.top = std::min(bounds.top, rect.top);
    bounds.right = std::max(bounds.right, rect.right);
    bounds.bottom = std::max(bounds.bottom, rect.bottom);
  }
  return bounds;
}

void KcQueryDiagramObj::RecalcExtent() {
  const CRect bounds = GetBoxesBounds();
  if (bounds.left == 0 && bounds.top == 0 && bounds.right == 0 && bounds.bottom == 0) {
    m_extent = CSize(kMinExtent, kMinExtent);
    return;
  }
  // The extent runs from the origin, so only the right and bottom edges count: a box from 900 to
  // 1000 needs a width of 1000, not 100.
  m_extent = CSize(std::max<int>(bounds.right, kMinExtent), std::max<int>(bounds.bottom, kMinExtent));
}

void KcQueryDiagramObj::DrawTables(CDC* pDC, const CRect& area, const KcQueryLine* pSelectedLine) const {
  CRect grown;
  if (!FillBackground(pDC, area, grown)) return;
  for (POSITION position = m_lines.GetHeadPosition(); position != nullptr;) {
    const KcQueryLine* pLine = m_lines.GetNext(position);
    CRect bounds = pLine->GetBoundingRect();
    // Both rectangles are grown by one unit because IntersectRect finds nothing when two
    // rectangles only touch.
    bounds.InflateRect(1, 1);
    CRect meet;
    if (meet.IntersectRect(&bounds, &grown)) pLine->Draw(pDC, pSelectedLine);
  }
}

void KcQueryDiagramObj::DrawGridBackground(CDC* pDC, const CRect& area) const {
  CRect grown;
  FillBackground(pDC, area, grown);
}

// Sets grown only on success, so a caller must not use it after false; DrawTables then draws no
// lines either.
bool KcQueryDiagramObj::FillBackground(CDC* pDC, const CRect& area, CRect& grown) {
  CBrush brush;
  if (!brush.CreateSolidBrush(GetSysColor(COLOR_BTNFACE))) {
    WarnOfDrawing(IDS_QUERY_DIAGRAM_NO_BRUSH);
    return false;
  }
  grown = area;
  grown.InflateRect(1, 1);
  pDC->FillRect(&grown, &brush);
  return true;
}
