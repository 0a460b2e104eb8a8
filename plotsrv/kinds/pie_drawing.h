// The drawing of one pie data set, alive for one DoDraw: the phase of the
// work (shapes, then labels), one label reused for every text, and for flat
// pies the rectangles of the labels already placed (overlap avoidance), for
// solid pies the render object that collects, sorts and draws the faces.
#pragma once

#include <vector>

#include "datapak/ptr_list.h"
#include "plotsrv/draw/label.h"
#include "plotsrv/draw/render_object.h"

class KcPath;
class KcPieData;
class KcPieElem;

// Device rectangles of the labels placed so far.
class CRectArray : public std::vector<RECT> {
 public:
  // True when a stored rectangle overlaps the open inside of this one in
  // both directions; rectangles that only touch do not intersect.
  bool Intersects(const RECT& rect) const;
};

class KcPieDrawing {
 public:
  enum : unsigned { PhaseShapes = 1, PhaseLabels = 2, PhaseAbort = 4 };

  explicit KcPieDrawing(KcPieData* data);
  KcPieDrawing(const KcPieDrawing&) = delete;
  KcPieDrawing& operator=(const KcPieDrawing&) = delete;
  virtual ~KcPieDrawing();

  KcPieData* GetData() const { return m_data; }
  bool IsClockwise() const { return m_clockwise; }
  bool IsNested() const { return m_nested; }
  unsigned m_phase = 0;
  KcLabel& GetLabel() { return m_label; }
  TRefPtrList<KcPieElem>& GetSeries() { return m_series; }

 protected:
  KcPieData* m_data;
  bool m_clockwise;
  bool m_nested;
  KcLabel m_label;
  TRefPtrList<KcPieElem> m_series;
};

class KcPie2dDrawing : public KcPieDrawing {
 public:
  using KcPieDrawing::KcPieDrawing;
  CRectArray m_labelRects;
};

class KcPie3dDrawing : public KcPieDrawing {
 public:
  explicit KcPie3dDrawing(KcPieData* data);

  // Farthest series first, by the projected depth of their centres.
  void SortSeriesByDepth(KcPath* path);

  bool m_edges = false;
  bool m_sliceEdges = false;
  bool m_nestedPass = false;
  bool m_secondPass = false;
  bool m_stepSlices = false;
  KcRenderObject m_renderer;
};

// The slice polygon: the centre and the arc with a corner at least every
// three degrees, filled with the path's brush and pen. True.
bool PieArcPolygon(KcPath* path, double cx, double cy, double cz, double rx, double ry,
                   double start, double sweep);
