// Shape outlines: the bare geometry of a graphic object in inches, without
// attributes. The studio keeps the outlines of objects being dragged, draws
// them as inverting rubber-band feedback (shifted by the mouse offset, or
// mapped from an old box to a new one while stretching) and stores them in
// archives.
//
// Outlines are reference counted (plain counts, one thread): a new outline
// holds 1 for its creator and the last Release deletes it. They never change
// after construction except by reading an archive into an empty one.
//
// Archive form of an outline pointer: int16 kind (-1 for none), then the
// kind's record, which begins with the version word 0x0100. Unknown kinds
// and versions raise the class library's user exception.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/canvas/world_geometry.h"
#include "platform/afx/archive.h"
#include "platform/afx/geometry.h"

class CDC;
class KcGraphicCanvas;

class KcShapeOutline {
 public:
  enum KeType : int {
    LineOutline = 0,
    RectOutline = 1,
    EllipseOutline = 2,
    RoundRectOutline = 3,
    PolylineOutline = 4,
    PolygonOutline = 5,
    CompositeOutline = 10,
    MultiPolylineOutline = 11,
    MultiPolygonOutline = 12,
  };
  // The first word of every outline record.
  static constexpr WORD kVersion = 0x0100;

  KcShapeOutline(const KcShapeOutline&) = delete;
  KcShapeOutline& operator=(const KcShapeOutline&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();

  virtual KeType GetType() const = 0;
  // A new outline of the same kind and geometry, count 1; null without memory.
  virtual KcShapeOutline* Clone() const = 0;
  virtual void Serialize(CArchive& ar) = 0;
  // Inverting feedback on the canvas, shifted by the device offset.
  virtual void Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const = 0;
  // Inverting feedback of the outline mapped from the old box (corners
  // oldFirst, oldSecond) to the new one, all in inches.
  virtual void DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                           const KcWPoint& oldSecond, const KcWPoint& newFirst,
                           const KcWPoint& newSecond) const = 0;
  // The extent in inches; an outline without points leaves the box as it was.
  virtual void GetBoundingBox(KcWBox& box) const = 0;

  // An empty outline of the kind, for reading; null for a kind not built.
  static KcShapeOutline* CreateOutline(int type);

 protected:
  KcShapeOutline() = default;
  virtual ~KcShapeOutline() = default;

  // Reads the version word; raises the user exception for another one.
  static void ReadVersion(CArchive& ar);

 private:
  ULONG m_refCount = 1;
};

// Maps points and boxes from an old box onto a new one; along an axis on
// which the old box has no extent, coordinates are kept.
class KcOutlineStretch {
 public:
  KcOutlineStretch(const KcWPoint& oldFirst, const KcWPoint& oldSecond, const KcWPoint& newFirst,
                   const KcWPoint& newSecond)
      : m_oldFirst(oldFirst), m_oldSecond(oldSecond), m_newFirst(newFirst),
        m_newSecond(newSecond) {}

  KcWPoint Map(const KcWPoint& point) const;
  // Both x and both y values mapped, then normalised.
  KcWBox Map(const KcWBox& box) const;

 private:
  double MapX(double x) const;
  double MapY(double y) const;

  KcWPoint m_oldFirst, m_oldSecond, m_newFirst, m_newSecond;
};

// Outlines, one reference each.
class KcShapeOutlineDLP : public TRefPtrList<KcShapeOutline> {
 public:
  KcShapeOutlineDLP() : TRefPtrList<KcShapeOutline>(10) {}
  KcShapeOutlineDLP(const KcShapeOutlineDLP&) = default;
  KcShapeOutlineDLP& operator=(const KcShapeOutlineDLP&) = default;

  // Each outline in order, up to the first null entry.
  void Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const;
  void DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                   const KcWPoint& oldSecond, const KcWPoint& newFirst,
                   const KcWPoint& newSecond) const;
  // The union of the outlines' boxes; the number of outlines, with the box
  // untouched when there are none.
  int GetBoundingBox(KcWBox& box) const;
  // Version 0x0100, int32 count, the outline pointers. Writing a list with
  // a null entry raises the archive exception; reading skips null entries.
  void Serialize(CArchive& ar);
};

typedef TRefPtrListIterator<KcShapeOutline> KcShapeOutlineDLPiter;

CArchive& operator<<(CArchive& ar, KcShapeOutline* outline);
// Raises the user exception for a kind it does not read.
CArchive& operator>>(CArchive& ar, KcShapeOutline*& outline);
