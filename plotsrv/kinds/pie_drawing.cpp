// The drawing of pies: one series at a time through its two phases, slice
// polygons and solids, labels with overlap avoidance and leader lines, and
// the back-to-front order of solid pies.
#include "plotsrv/kinds/pie_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/afx/dc.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/kinds/pie_elements.h"

namespace {

// The overlap search moves a label outward in steps of unit space.
constexpr double kSearchStep = 0.005;

}  // namespace

// Both rectangles are put in order first, since a RECT may hold left greater than right or top
// greater than bottom. The strict comparisons let neighbours touch: {0,0,10,10} and {10,0,20,10}
// fail at 10 < 10 and count as free. An empty array gives false.
bool CRectArray::Intersects(const RECT& rect) const {
  const auto normal = [](const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
  };
  const RECT a = normal(rect);
  for (const RECT& stored : *this) {
    const RECT b = normal(stored);
    if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) return true;
  }
  return false;
}

// Without a chart the pie runs clockwise and is not nested. Series that are not KcPieElem are
// dropped here, so code that walks m_series needs no further cast.
KcPieDrawing::KcPieDrawing(KcPieData* data) : m_data(data), m_label(data) {
  KcPieChartElem* chart = data->GetPieChart();
  m_clockwise = chart == nullptr || chart->IsClockwise();
  m_nested = chart != nullptr && chart->IsNested();
  TRefPtrList<KcSeriesElem> visible;
  data->GetVisibleSeriesList(&visible);
  for (POSITION position = visible.GetHeadPosition(); position != nullptr;)
    if (auto* pie = dynamic_cast<KcPieElem*>(visible.GetNext(position))) m_series.AddTail(pie);
}

KcPieDrawing::~KcPieDrawing() = default;

KcPie3dDrawing::KcPie3dDrawing(KcPieData* data) : KcPieDrawing(data) {
  // With no 3-D chart the options keep their false defaults.
  if (auto* chart = dynamic_cast<KcPieChart3dElem*>(data->GetPieChart())) {
    m_edges = chart->HasEdges();
    m_sliceEdges = chart->HasSliceEdges();
    m_stepSlices = chart->StepsSliceDepth();
  }
}

// Reads each depth once from the path's transform, sorts ascending with gaps n/2, n/4 down to 1,
// and rebuilds the list. The layout must have set the centres before this runs.
void KcPie3dDrawing::SortSeriesByDepth(KcPath* path) {
  const int n = static_cast<int>(m_series.GetCount());
  if (n < 2) return;
  struct Entry {
    KcPieElem* series;
    int depth;
  };
  std::vector<Entry> entries;
  for (POSITION position = m_series.GetHeadPosition(); position != nullptr;) {
    KcPieElem* series = m_series.GetNext(position);
    entries.push_back(
        {series, path->m_transform.ProjectDepth(series->m_centerX, series->m_centerY,
                                                series->m_centerZ)});
  }
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < n; ++i) {
      for (int j = i; j >= gap && entries[j - gap].depth > entries[j].depth; j -= gap)
        std::swap(entries[j], entries[j - gap]);
    }
  }
  // RemoveAll may drop the last reference to a series, so each is held once more until the list
  // has it again.
  for (const Entry& entry : entries) entry.series->AddRef();
  m_series.RemoveAll();
  for (const Entry& entry : entries) {
    m_series.AddTail(entry.series);
    entry.series->Release();
  }
}

bool PieArcPolygon(KcPath* path, double cx, double cy, double cz, double rx, double ry,
                   double start, double sweep) {
  // atan2(1, 1) is a quarter of pi, so a fifteenth of it is three degrees. The extra step keeps n
  // at 1 for a sweep of 0, which would otherwise divide by zero. A sweep of 10 degrees gives
  // ceil(3.33) + 1 = 5 steps of 2 degrees and 6 points on the arc.
  const double threeDegrees = std::atan2(1.0, 1.0) / 15;
  const int n = static_cast<int>(std::ceil(sweep / threeDegrees)) + 1;
  const double step = sweep / n;
  path->ResetPath();
  path->MoveTo3d(&cx, &cy, &cz, 1);
  for (int i = 0; i <= n; ++i) {
    const double t = start + i * step;
    const double x = cx + rx * std::sin(t);
    const double y = cy + ry * std::cos(t);
    path->LineTo3d(&x, &y, &cz, 1);
  }
  path->ClosePolygon();
  path->FillPath();
  return true;
}

// ------------------------------------------------------------------ series

bool KcPieElem::Draw(KcPath* path, KcPieDrawing* drawing) {
  KcPieChartElem* chart = drawing->GetData()->GetPieChart();
  // The order matters: sorting changes the list along which the angles are dealt out, and
  // ComputeSliceAngles reads the m_total that ComputeTotal stores.
  if (chart != nullptr && chart->IsSorted()) SortSlicesByValue();
  ComputeTotal();
  ComputeSliceAngles(drawing);
  // A result of 0 has two meanings. After a failed slice the abort bit is set and Draw returns
  // false; in the nested pass of a solid pie the faces have merely been collected, and Draw
  // returns true without labels or title.
  if (DrawSlices(path, drawing) == 0) return !(drawing->m_phase & KcPieDrawing::PhaseAbort);
  if (DrawSliceLabels(path, drawing) == 0) return false;
  if ((drawing->m_phase & KcPieDrawing::PhaseLabels) && !m_title.GetValue().IsEmpty()) {
    int x = 0, y = 0, h = 0, v = 0;
    GetTitleAnchor(path, &x, &y, &h, &v);
    KcLabel& label = drawing->GetLabel();
    // The title shares the drawing's one label with the slices, so what the last slice left in it
    // has to go first.
    label.Clear();
    label.SetText(m_titleFont, m_titleFormat, m_title.GetValue());
    label.SetPosition(x, y);
    label.SetAnchor(h, v, GetTitleGapDP());
    label.Draw(path, false);
    label.IncludeInBounds(path);
  }
  return true;
}

namespace {

int RunPhase(KcPieElem* series, KcPath* path, KcPieDrawing* drawing, unsigned phase) {
  // The abort bit is carried over into the new phase, so an earlier failure stays on record.
  drawing->m_phase = (drawing->m_phase & KcPieDrawing::PhaseAbort) | phase;
  TRefPtrList<KcSliceElem> slices;
  series->GetVisibleSlices(&slices);
  const int count = static_cast<int>(slices.GetCount());
  for (POSITION position = slices.GetHeadPosition(); position != nullptr;) {
    // The first slice that fails ends the phase. A series without visible slices counts as a
    // success.
    if (!slices.GetNext(position)->Draw(path, drawing, series->m_total, count)) {
      drawing->m_phase |= KcPieDrawing::PhaseAbort;
      return 0;
    }
  }
  return 1;
}

}  // namespace

int KcPieElem::DrawSlices(KcPath* path, KcPieDrawing* drawing) {
  return RunPhase(this, path, drawing, KcPieDrawing::PhaseShapes);
}

int KcPieElem::DrawSliceLabels(KcPath* path, KcPieDrawing* drawing) {
  // The rectangles start afresh for each series, so a label avoids only those of its own pie.
  if (auto* flat = dynamic_cast<KcPie2dDrawing*>(drawing)) flat->m_labelRects.clear();
  return RunPhase(this, path, drawing, KcPieDrawing::PhaseLabels);
}

// The result steers KcPieElem::Draw: 1 lets it go on to the labels, 0 stops it. The second pass
// draws no shapes and goes straight to the labels. The nested pass adds its faces without a Reset,
// which would lose the rings collected before. Otherwise the renderer holds just this pie, and a
// failed slice leaves it unrendered.
int KcPie3dElem::DrawSlices(KcPath* path, KcPieDrawing* drawing) {
  auto* solid = static_cast<KcPie3dDrawing*>(drawing);
  if (solid->m_secondPass) return 1;
  if (solid->m_nestedPass) {
    KcPieElem::DrawSlices(path, drawing);
    return 0;
  }
  solid->m_renderer.Reset();
  if (KcPieElem::DrawSlices(path, drawing) == 0) return 0;
  solid->m_renderer.Render(path);
  return 1;
}

// ------------------------------------------------------------------ slices

void KcSliceElem::PrepareLabel(KcPath* path, KcPieDrawing* drawing) {
  int x = 0, y = 0, v = 0, h = 0;
  // The codes come back vertical first, while SetAnchor takes the horizontal one first.
  GetLabelAnchor(path, drawing, &x, &y, &v, &h);
  KcLabel& label = drawing->GetLabel();
  label.Clear();
  label.SetText(m_font, m_labelFormat, m_label.GetValue());
  label.SetPosition(x, y);
  label.SetAnchor(h, v, GetLabelGapDP());
}

bool KcSlice2dElem::Draw(KcPath* path, KcPieDrawing* drawing, double, int) {
  if (drawing->m_phase & KcPieDrawing::PhaseShapes) {
    path->SetBrushObj(&m_fill, nullptr);
    path->SetPenObj(&m_line, nullptr);
    PieArcPolygon(path, m_centerX, m_centerY, m_centerZ, m_radiusX, m_radiusY, m_start, m_sweep);
  }
  if (!(drawing->m_phase & KcPieDrawing::PhaseLabels) || m_label.GetValue().IsEmpty()) return true;
  auto* flat = static_cast<KcPie2dDrawing*>(drawing);
  PrepareLabel(path, drawing);
  KcLabel& label = drawing->GetLabel();
  const double m = MiddleAngle();
  // A leader is drawn when it is asked for, or when the search below has moved the label off its
  // anchor.
  bool leader = GetLabelPosition() == LabelExternalLeader;
  KcPieChartElem* chart = drawing->GetData()->GetPieChart();
  // Internal labels take no part in the search: they are neither moved nor recorded.
  if (chart != nullptr && chart->AvoidsLabelOverlap() && GetLabelPosition() != LabelInternal) {
    const int firstX = label.GetX();
    const int firstY = label.GetY();
    // t is added to both radii along the middle angle. The first trial, t = 0, tests the anchor
    // itself; then the label moves out by 0.005 at a time, so there are about 200 trials at most.
    // Only the position is set again; the codes and gap from PrepareLabel stay. The trial draw
    // precedes the test because the rectangle must belong to the present position.
    for (double t = 0;;) {
      label.Draw(path, true);
      if (!flat->m_labelRects.Intersects(label.GetRect())) {
        leader = leader || t != 0;
        break;
      }
      t += kSearchStep;
      if (t >= 1) {
        // No free place: the label stays at its anchor, and that is the
        // rectangle later labels avoid.
        label.SetPosition(firstX, firstY);
        label.Draw(path, true);
        break;
      }
      int tx = 0, ty = 0;
      path->m_transform.Project(m_centerX + std::sin(m) * (m_radiusX + t),
                                m_centerY + std::cos(m) * (m_radiusY + t), m_centerZ, &tx, &ty,
                                nullptr);
      int dx = 0, dy = 0;
      path->TwipsToDevice(tx, ty, &dx, &dy);
      label.SetPosition(dx, dy);
    }
    flat->m_labelRects.push_back(label.GetRect());
  }
  label.Draw(path, false);
  label.IncludeInBounds(path);
  if (leader) {
    path->SetPenObj(&m_line, nullptr);
    path->ResetPath();
    int tx = 0, ty = 0;
    path->m_transform.Project(m_centerX + m_radiusX * std::sin(m),
                              m_centerY + m_radiusY * std::cos(m), m_centerZ, &tx, &ty, nullptr);
    path->MoveTo(tx, ty, true);
    int sx = 0, sy = 0;
    path->TwipsToDevice(tx, ty, &sx, &sy);
    const RECT& rect = label.GetRect();
    const int mx = (rect.left + rect.right) / 2;
    const int my = (rect.top + rect.bottom) / 2;
    // The line ends on the side of the rectangle that faces the slice, or at its middle when both
    // are level. From sx = 100 to a rectangle from 140 to 200, mx is 170 and ex is 140.
    const int ex = sx < mx ? rect.left : sx > mx ? rect.right : mx;
    const int ey = sy < my ? rect.top : sy > my ? rect.bottom : my;
    int lx = 0, ly = 0;
    // The label's rectangle is in device units, the path takes twips.
    path->DeviceToTwips(ex, ey, &lx, &ly);
    path->LineTo(lx, ly, true);
    path->StrokePath();
  }
  return true;
}

bool KcSlice3dElem::Draw(KcPath* path, KcPieDrawing* drawing, double, int visibleCount) {
  auto* solid = static_cast<KcPie3dDrawing*>(drawing);
  CDC* dc = path->GetDC();
  // Paper and metafiles may be shown at a higher resolution than the screen, so their curves get
  // three times the segments.
  const int segments = (dc != nullptr && dc->IsPrinting()) || path->IsMetafile() ? 120 : 40;
  if (drawing->m_phase & KcPieDrawing::PhaseShapes) {
    KcCanvasPen* pen = path->GetCanvasPen(m_line);
    KcCanvasBrush* brush = path->GetCanvasBrush(m_fill);
    const bool filled = m_fill.Filled();
    KcRenderObject& r = solid->m_renderer;
    bool added = false;
    // The order of the tests picks the solid. Nested pies use ring wedges whatever the edge
    // options say. A single visible slice fills the whole turn and becomes a closed cylinder,
    // without start or sweep and so without cut faces. m_sliceEdges matters only for the bevelled
    // wedge.
    if (drawing->IsNested())
      added = r.AddRingWedge(path, m_centerX, m_centerY, m_centerZ, m_innerRadiusX, m_innerRadiusY,
                             m_radiusX, m_radiusY, m_height, m_start, m_sweep, brush, brush, pen,
                             filled, segments);
    else if (!solid->m_edges && visibleCount == 1)
      added = r.AddCylinder(path, m_centerX, m_centerY, m_centerZ, m_radiusX, m_radiusY, m_height,
                            brush, brush, pen, filled, segments);
    else if (!solid->m_edges)
      added = r.AddWedge(path, m_centerX, m_centerY, m_centerZ, m_radiusX, m_radiusY, m_height,
                         m_start, m_sweep, brush, brush, pen, filled, segments);
    else if (visibleCount == 1)
      added = r.AddBevelledCylinder(path, m_centerX, m_centerY, m_centerZ, m_radiusX, m_radiusY,
                                    m_height, brush, brush, pen, filled, segments);
    else
      added = r.AddBevelledWedge(path, m_centerX, m_centerY, m_centerZ, m_radiusX, m_radiusY,
                                 m_height, m_start, m_sweep, solid->m_sliceEdges, brush, brush,
                                 pen, filled, segments);
    // RunPhase turns this false into the abort bit and skips the remaining slices.
    if (!added) return false;
  }
  // Solid pies have no overlap search: the label is drawn at its anchor.
  if ((drawing->m_phase & KcPieDrawing::PhaseLabels) && !m_label.GetValue().IsEmpty()) {
    PrepareLabel(path, drawing);
    drawing->GetLabel().Draw(path, false);
    drawing->GetLabel().IncludeInBounds(path);
  }
  return true;
}
