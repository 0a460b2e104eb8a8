/*
 * Supplies the steps in which these outlines differ from their bases. The ellipse and the rounded
 * rectangle replace the drawing of the box, the polygon the drawing of its device points. The
 * point sets share DrawParts, which maps a copy of the parts when stretching, converts the result
 * to device points and leaves the figure to XorParts.
 */
#include "gpk/objects/shape_outline_shapes.h"

#include <new>

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/multi_poly_data.h"
#include "platform/afx/exceptions.h"

namespace {

// A new outline made by `make`, or null when memory runs out.
template <class Make>
KcShapeOutline* NewOrNull(Make make) {
  // Copying a point list can fail with the class library's exception or the standard one, and
  // Clone promises null for both.
  try {
    return make();
  } catch (CMemoryException* error) {
    error->Delete();
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

// ------------------------------------------------------------------ ellipse

KcShapeOutline* KcOutlineEllipse::Clone() const {
  return new (std::nothrow) KcOutlineEllipse(GetBox());
}

void KcOutlineEllipse::XorBox(KcGraphicCanvas* canvas, CDC* dc, const CRect& rect) const {
  canvas->XorRubberEllipse(dc, rect);
}

// ---------------------------------------------------------- rounded rectangle

KcShapeOutline* KcOutlineRoundRect::Clone() const {
  return new (std::nothrow) KcOutlineRoundRect(GetBox(), m_radius);
}

void KcOutlineRoundRect::XorBox(KcGraphicCanvas* canvas, CDC* dc, const CRect& rect) const {
  double world = 0.0;
  canvas->InchesToWorldDim(m_radius, &world, true);
  // The fraction is cut off: a world radius of 9.6 at an x transform of 1.5 gives 14.4, drawn as
  // 14. The size of rect plays no part, so the corner stays the same whatever box is passed in.
  canvas->XorRubberRoundRect(dc, rect, static_cast<int>(world * canvas->get_x_transform()));
}

// ------------------------------------------------------------------ polygon

KcShapeOutline* KcOutlinePolygon::Clone() const {
  return NewOrNull([this] { return new KcOutlinePolygon(&GetPoints()); });
}

void KcOutlinePolygon::XorPoints(KcGraphicCanvas* canvas, CDC* dc, const POINT* points,
                                 int count) const {
  canvas->XorRubberPolygon(dc, points, count);
}

// --------------------------------------------------------------- point sets

void KcOutlineMultiPoly::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kVersion;
  } else {
    ReadVersion(ar);
  }
  // The list reads or writes according to the archive's direction, so it must follow the version
  // word in both cases.
  m_parts.Serialize(ar);
}

void KcOutlineMultiPoly::GetBoundingBox(KcWBox& box) const {
  // Measured into a local, so that a failed measurement cannot disturb the caller's box.
  KcWBox parts(0, 0, 0, 0);
  if (m_parts.GetBoundingBox(parts)) box = parts;
}

void KcOutlineMultiPoly::DrawParts(KcGraphicCanvas* canvas, CDC* dc,
                                   const KcOutlineStretch* stretch, CPoint offset) const {
  if (canvas == nullptr || m_parts.IsEmpty()) return;
  KcWPointArrayDLP stretched;
  if (stretch != nullptr) {
    // The mapping overwrites points in place, so it works on a copy and the stored parts stay as
    // they were for the next call. If the copy fails, nothing is drawn.
    if (!stretched.Copy(&m_parts)) return;
    for (POSITION position = stretched.GetHeadPosition(); position != nullptr;) {
      KcWPointArray* part = stretched.GetNext(position);
      for (INT_PTR index = 0; index < part->GetSize(); ++index)
        part->ElementAt(index) = stretch->Map(part->GetAt(index));
    }
  }
  const KcWPointArrayDLP& parts = stretch != nullptr ? stretched : m_parts;
  KcCPointArray screen;
  InchesToDevicePoints(canvas, &parts, &screen, offset.x, offset.y);
  // The parts go along with the device points because they tell where each part ends: parts of 3
  // and 4 points give 7 device points with the counts 3 and 4.
  XorParts(canvas, dc, parts, screen);
  // Frees the copied arrays, which belong to this call. Without a stretch the list is empty, and
  // m_parts is not touched.
  stretched.DeleteAll();
}

void KcOutlineMultiPoly::Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const {
  DrawParts(canvas, dc, nullptr, offset);
}

void KcOutlineMultiPoly::DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                                     const KcWPoint& oldSecond, const KcWPoint& newFirst,
                                     const KcWPoint& newSecond) const {
  const KcOutlineStretch stretch(oldFirst, oldSecond, newFirst, newSecond);
  DrawParts(canvas, dc, &stretch, CPoint(0, 0));
}

KcShapeOutline* KcOutlineMultiPolyline::Clone() const {
  return NewOrNull([this] { return new KcOutlineMultiPolyline(&GetParts()); });
}

void KcOutlineMultiPolyline::XorParts(KcGraphicCanvas* canvas, CDC* dc,
                                      const KcWPointArrayDLP& parts,
                                      const KcCPointArray& points) const {
  KcMultiPolylineData data;
  // Points that cannot be bound to their parts draw nothing.
  if (!data.InitFromParts(&parts, &points)) return;
  canvas->XorRubberMultiPolyline(dc, data.GetPoints(), data.GetPolylineCounts(),
                                 data.GetPartCount());
}

KcShapeOutline* KcOutlineMultiPolygon::Clone() const {
  return NewOrNull([this] { return new KcOutlineMultiPolygon(&GetParts()); });
}

void KcOutlineMultiPolygon::XorParts(KcGraphicCanvas* canvas, CDC* dc,
                                     const KcWPointArrayDLP& parts,
                                     const KcCPointArray& points) const {
  KcMultiPolygonData data;
  if (!data.InitFromParts(&parts, &points)) return;
  // Polygons need a fill mode besides the counts; it comes from the data object, as the outline
  // stores none.
  canvas->XorRubberMultiPolygon(dc, data.GetPoints(), data.GetPartCounts(), data.GetPartCount(),
                                data.GetPolyFillMode());
}
