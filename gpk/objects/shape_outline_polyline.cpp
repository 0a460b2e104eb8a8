/*
 * Draws, copies and stores an outline made of a list of points. Draw and DrawStretch both go
 * through DrawPoints, which maps the points if a stretch is given, converts them to device
 * coordinates and hands the array to the virtual XorPoints. A derived outline can therefore change
 * the figure drawn without repeating the conversion.
 */
#include "gpk/objects/shape_outline_polyline.h"

#include <new>
#include <vector>

#include "gpk/canvas/graphic_canvas.h"
#include "platform/afx/exceptions.h"

KcShapeOutline* KcOutlinePolyline::Clone() const {
  try {
    // Plain new, because copying the points can run out of memory too and std::nothrow would cover
    // only the outline object.
    return new KcOutlinePolyline(&m_points);
  } catch (CMemoryException* error) {
    // A class library exception caught by pointer must be deleted by whoever ends it.
    error->Delete();
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void KcOutlinePolyline::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kVersion << int(m_points.GetCount());
    for (POSITION position = m_points.GetHeadPosition(); position != nullptr;)
      m_points.GetNext(position)->Serialize(ar);
    return;
  }
  ReadVersion(ar);
  int count = 0;
  ar >> count;
  // Points are added as they are read, so a damaged count ends at the end
  // of the data rather than in one huge allocation.
  for (int index = 0; index < count; ++index) {
    auto* point = new KcWPoint;
    // The point joins the list before it is read, so if its record raises an exception the
    // outline's destructor still deletes it.
    m_points.AddTail(point);
    point->Serialize(ar);
  }
}

void KcOutlinePolyline::DrawPoints(KcGraphicCanvas* canvas, CDC* dc,
                                   const KcOutlineStretch* stretch, CPoint offset) const {
  if (canvas == nullptr || m_points.IsEmpty()) return;
  std::vector<POINT> screen;
  screen.reserve(size_t(m_points.GetCount()));
  for (POSITION position = m_points.GetHeadPosition(); position != nullptr;) {
    const KcWPoint* point = m_points.GetNext(position);
    KcSPoint device;
    // Mapping works in inches, so it comes before the conversion; the offset is in device units
    // and comes after.
    canvas->InchesToSPoint(stretch != nullptr ? stretch->Map(*point) : *point, device);
    screen.push_back(POINT{device.x + offset.x, device.y + offset.y});
  }
  XorPoints(canvas, dc, screen.data(), int(screen.size()));
}

void KcOutlinePolyline::XorPoints(KcGraphicCanvas* canvas, CDC* dc, const POINT* points,
                                  int count) const {
  canvas->XorRubberPolyline(dc, points, count);
}

void KcOutlinePolyline::Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const {
  DrawPoints(canvas, dc, nullptr, offset);
}

void KcOutlinePolyline::DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                                    const KcWPoint& oldSecond, const KcWPoint& newFirst,
                                    const KcWPoint& newSecond) const {
  const KcOutlineStretch stretch(oldFirst, oldSecond, newFirst, newSecond);
  DrawPoints(canvas, dc, &stretch, CPoint(0, 0));
}
