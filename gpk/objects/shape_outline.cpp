/*
 * Holds what is common to outlines of whatever kind: lifetime, creation by kind number,
 * stretching, lists and archive pointers. Reading a pointer takes the kind, makes an empty outline
 * with CreateOutline and lets it read its own record. The list stores its entries through the same
 * pointer operators, so a composite, which contains a list, is written and read by recursion
 * through them.
 */
#include "gpk/objects/shape_outline.h"

#include <new>

#include "gpk/objects/outline_rect.h"
#include "gpk/objects/shape_outline_composite.h"
#include "gpk/objects/shape_outline_line.h"
#include "gpk/objects/shape_outline_polyline.h"
#include "gpk/objects/shape_outline_shapes.h"
#include "platform/afx/exceptions.h"

ULONG KcShapeOutline::Release() {
  // Kept in a local because m_refCount is gone once the object has deleted itself.
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

// The numbers come straight from archives, so a kind that must be read back needs its case here,
// and renumbering one would make stored data read as something else.
KcShapeOutline* KcShapeOutline::CreateOutline(int type) {
  switch (type) {
    case LineOutline:
      return new KcOutlineLine;
    case RectOutline:
      return new KcOutlineRect;
    case EllipseOutline:
      return new KcOutlineEllipse;
    case RoundRectOutline:
      return new KcOutlineRoundRect;
    case PolylineOutline:
      return new KcOutlinePolyline;
    case PolygonOutline:
      return new KcOutlinePolygon;
    case MultiPolylineOutline:
      return new KcOutlineMultiPolyline;
    case MultiPolygonOutline:
      return new KcOutlineMultiPolygon;
    case CompositeOutline:
      return new KcOutlineComposite;
    default:
      return nullptr;
  }
}

void KcShapeOutline::ReadVersion(CArchive& ar) {
  WORD version = 0;
  ar >> version;
  if (version != kVersion) AfxThrowUserException();
}

// ------------------------------------------------------------- stretching

double KcOutlineStretch::MapX(double x) const {
  const double extent = m_oldSecond.x - m_oldFirst.x;
  // Avoids dividing by zero: a vertical line stretched by its own box keeps its x.
  if (extent == 0.0) return x;
  // Linear, so an old span of 2 to 4 mapped onto 10 to 16 takes x = 3 to 10 + 1 * 6 / 2 = 13.
  // Points outside the old box are extrapolated, and new corners in the opposite order mirror the
  // outline.
  return m_newFirst.x + (x - m_oldFirst.x) * (m_newSecond.x - m_newFirst.x) / extent;
}

double KcOutlineStretch::MapY(double y) const {
  const double extent = m_oldSecond.y - m_oldFirst.y;
  if (extent == 0.0) return y;
  return m_newFirst.y + (y - m_oldFirst.y) * (m_newSecond.y - m_newFirst.y) / extent;
}

KcWPoint KcOutlineStretch::Map(const KcWPoint& point) const {
  return KcWPoint(MapX(point.x), MapY(point.y));
}

KcWBox KcOutlineStretch::Map(const KcWBox& box) const {
  return KcWBox(MapX(box.left()), MapY(box.lower()), MapX(box.right()), MapY(box.upper()));
}

// ------------------------------------------------------------------- list

void KcShapeOutlineDLP::Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcShapeOutline* outline = GetNext(position);
    if (outline == nullptr) break;
    outline->Draw(canvas, dc, offset);
  }
}

void KcShapeOutlineDLP::DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                                    const KcWPoint& oldSecond, const KcWPoint& newFirst,
                                    const KcWPoint& newSecond) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcShapeOutline* outline = GetNext(position);
    if (outline == nullptr) break;
    outline->DrawStretch(canvas, dc, oldFirst, oldSecond, newFirst, newSecond);
  }
}

int KcShapeOutlineDLP::GetBoundingBox(KcWBox& box) const {
  int count = 0;
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcShapeOutline* outline = GetNext(position);
    if (outline == nullptr) continue;
    KcWBox part;
    outline->GetBoundingBox(part);
    // The first box replaces the caller's value instead of joining it, so whatever the box held
    // before does not widen the union.
    if (count == 0)
      box = part;
    else
      box.include(&part);
    ++count;
  }
  return count;
}

void KcShapeOutlineDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const int count = int(GetCount());
    // The count goes out before the entries are looked at. A null entry stops the loop early, and
    // the comparison after it raises the exception, by which time part of the record is already in
    // the archive.
    ar << KcShapeOutline::kVersion << count;
    int written = 0;
    for (POSITION position = GetHeadPosition(); position != nullptr; ++written) {
      KcShapeOutline* outline = GetNext(position);
      if (outline == nullptr) break;
      ar << outline;
    }
    if (written < count) AfxThrowArchiveException(CArchiveException::genericException);
    return;
  }
  WORD version = 0;
  ar >> version;
  if (version != KcShapeOutline::kVersion) AfxThrowUserException();
  int count = 0;
  ar >> count;
  for (int index = 0; index < count; ++index) {
    KcShapeOutline* outline = nullptr;
    ar >> outline;
    if (outline == nullptr) continue;
    AddTail(outline);
    // Gives up the creator's reference from operator>>, leaving the list's own as the only one;
    // without this the outline would outlive the list.
    outline->Release();
  }
}

// ------------------------------------------------------ outline pointers

CArchive& operator<<(CArchive& ar, KcShapeOutline* outline) {
  if (outline == nullptr) return ar << short(-1);
  ar << short(outline->GetType());
  outline->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcShapeOutline*& outline) {
  outline = nullptr;
  short type = 0;
  ar >> type;
  if (type == -1) return ar;
  KcShapeOutline* read = KcShapeOutline::CreateOutline(type);
  if (read == nullptr) AfxThrowUserException();
  // A record can fail halfway, so the new outline is released before the exception goes on. The
  // caller's pointer is assigned only after a complete read and is still null in that case.
  try {
    read->Serialize(ar);
  } catch (...) {
    read->Release();
    throw;
  }
  outline = read;
  return ar;
}
