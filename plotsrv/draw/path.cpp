/*
 * Buffers lines and polygons as device points and strokes or fills them on a device context, with
 * clipping, bevel and shadow effects, and a bounding box. Coordinates come in twips or in chart
 * space; the latter go through m_transform to twips, and TwipsToDevice makes both into device
 * units. m_points holds the points and m_subpathStart the index at which each subpath begins.
 * Stroking and filling empty the buffer once they have drawn, so code that needs the points twice
 * saves the path state first. Attribute setters just mark the pen or brush to be built from
 * attributes, and RealizeObjects fetches it from the canvas before drawing.
 */
#include "plotsrv/draw/path.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "platform/kernel/crt.h"

namespace {

// The fill effects' widths, in twips.
constexpr int kEffectTwips = 45;
// Rectangles thinner than this (twips) keep an outline.
constexpr int kThinTwips = 45;

}  // namespace

// Selects a pen and a brush for one drawing call and restores the previous
// ones; a null pen is the stock null pen, a null brush the hollow brush.
class KcPath::SelectedObjects {
 public:
  // The device context is used at once and again in the destructor, so it must not be null and
  // must outlive this object.
  SelectedObjects(CDC* dc, CPen* pen, CBrush* brush) : m_dc(dc) {
    m_oldPen = pen != nullptr ? m_dc->SelectObject(pen) : m_dc->SelectStockObject(NULL_PEN);
    m_oldBrush =
        brush != nullptr ? m_dc->SelectObject(brush) : m_dc->SelectStockObject(HOLLOW_BRUSH);
  }
  SelectedObjects(const SelectedObjects&) = delete;
  SelectedObjects& operator=(const SelectedObjects&) = delete;
  ~SelectedObjects() {
    if (m_oldPen != nullptr) m_dc->SelectObject(m_oldPen);
    if (m_oldBrush != nullptr) m_dc->SelectObject(m_oldBrush);
  }

 private:
  CDC* m_dc;
  CGdiObject* m_oldPen;
  CGdiObject* m_oldBrush;
};

KcPath::KcPath(KcGraphicCanvas* canvas, KcDrawContext* drawContext)
    : m_canvas(canvas), m_dc(drawContext), m_drawContext(drawContext) {
  m_pointArray.SetSize(kMaxPoints);
  // The pointer is taken once, so resizing the array must leave its storage in place. The fill
  // methods only shrink it and grow it back to kMaxPoints.
  m_points = m_pointArray.GetData();
  if (m_dc != nullptr && m_dc->GetSafeHdc() != nullptr) {
    const int ppiX = m_dc->GetDeviceCaps(LOGPIXELSX);
    const int ppiY = m_dc->GetDeviceCaps(LOGPIXELSY);
    // A device that reports no resolution leaves the default, because DeviceToTwips divides by
    // these values.
    if (ppiX > 0) m_pixelsPerInchX = ppiX;
    if (ppiY > 0) m_pixelsPerInchY = ppiY;
    m_dc->SetROP2(R2_COPYPEN);
    m_dc->SetPolyFillMode(ALTERNATE);
  }
}

KcPath::~KcPath() {
  // A current object and a recorded one each carry their own reference, so an object that is both
  // is released twice, once for each.
  if (m_canvasBrush != nullptr) m_canvasBrush->Release();
  if (m_canvasPen != nullptr) m_canvasPen->Release();
  for (auto& [brush, attributes] : m_brushObjectOf) brush->Release();
  for (auto& [pen, attributes] : m_penObjectOf) pen->Release();
}

// ------------------------------------------------------------- attributes

int KcPath::RealizeObjects() {
  if (m_canvas == nullptr) return 1;
  // The path owns the reference it gets from the canvas and drops the previous one first. The flag
  // stays set, so the object is fetched again for each drawing call until SelectCanvasBrush or
  // SelectCanvasPen installs one by hand.
  if (m_brushFromObject) {
    if (m_canvasBrush != nullptr) m_canvasBrush->Release();
    m_canvasBrush = m_canvas->GetBrush(m_brush);
  }
  if (m_penFromObject) {
    if (m_canvasPen != nullptr) m_canvasPen->Release();
    m_canvasPen = m_canvas->GetPen(m_pen);
  }
  return 1;
}

void KcPath::SetPenObj(const KcPenObj* newPen, KcPenObj* oldPen) {
  if (oldPen != nullptr) *oldPen = m_pen;
  if (newPen != nullptr) m_pen = *newPen;
  // Set even for a null newPen: the attributes then stay, but the pen is built from them again in
  // place of a selected canvas pen.
  m_penFromObject = true;
}

void KcPath::SetBrushObj(const KcBrushObj* newBrush, KcBrushObj* oldBrush) {
  if (oldBrush != nullptr) *oldBrush = m_brush;
  if (newBrush != nullptr) m_brush = *newBrush;
  m_brushFromObject = true;
}

namespace {

// Makes the canvas object current: the old one goes to the caller (with a
// reference) when asked, the new one is held, and the attribute object it
// was made from (when the path recorded one) becomes the current attributes.
// Attribute-driven realisation resumes when the new object is null.
template <class CanvasObject, class Attributes>
void SelectCanvasObject(CanvasObject* object, CanvasObject** old, CanvasObject*& current,
                        Attributes& attributes,
                        const std::map<CanvasObject*, std::unique_ptr<Attributes>>& recorded,
                        bool& fromObject) {
  // Selecting the current object again returns before *old is written, so callers should give that
  // pointer a value beforehand.
  if (object == current) return;
  if (old != nullptr) {
    if (current != nullptr) current->AddRef();
    *old = current;
  }
  if (object != nullptr) {
    // The path takes its own reference here; the caller keeps the one it has.
    object->AddRef();
    const auto found = recorded.find(object);
    if (found != recorded.end()) attributes = *found->second;
  }
  if (current != nullptr) current->Release();
  current = object;
  fromObject = object == nullptr;
}

// Keeps the canvas's object (with its one reference) and a copy of its
// attributes the first time it is seen; the path then holds it until it is
// destroyed.
template <class CanvasObject, class Attributes>
CanvasObject* KeepCanvasObject(CanvasObject* object, const Attributes& attributes,
                               std::map<CanvasObject*, std::unique_ptr<Attributes>>& kept) {
  if (object == nullptr) return nullptr;
  if (kept.contains(object))
    object->Release();  // the path holds one already
  else
    kept.emplace(object, std::make_unique<Attributes>(attributes));
  // The result is borrowed: the path holds the reference, and the caller must not release it.
  return object;
}

}  // namespace

void KcPath::SelectCanvasPen(KcCanvasPen* pen, KcCanvasPen** oldPen) {
  SelectCanvasObject(pen, oldPen, m_canvasPen, m_pen, m_penObjectOf, m_penFromObject);
}

void KcPath::SelectCanvasBrush(KcCanvasBrush* brush, KcCanvasBrush** oldBrush) {
  SelectCanvasObject(brush, oldBrush, m_canvasBrush, m_brush, m_brushObjectOf, m_brushFromObject);
}

KcCanvasBrush* KcPath::GetCanvasBrush(const KcBrushObj& brush) {
  if (m_canvas == nullptr) return nullptr;
  // Recording the attributes beside the brush lets SelectCanvasBrush bring m_brush in line with
  // the object later.
  return KeepCanvasObject(m_canvas->GetBrush(brush), brush, m_brushObjectOf);
}

KcCanvasPen* KcPath::GetCanvasPen(const KcPenObj& pen) {
  if (m_canvas == nullptr) return nullptr;
  return KeepCanvasObject(m_canvas->GetPen(pen), pen, m_penObjectOf);
}

void KcPath::SetPenColor(COLORREF color) {
  if (color == m_penColor) return;
  m_penColor = color;
  m_penFromObject = true;
}

int KcPath::SetLineType(int lineType) {
  // The old value is returned so that callers can switch lines off for one fill and put them back,
  // as FillAndStroke does for the shadow.
  const int old = m_lineType;
  if (lineType != m_lineType) {
    m_lineType = lineType;
    m_penFromObject = true;
  }
  return old;
}

void KcPath::SetPenWidth(int width) {
  if (width == m_penWidth) return;
  m_penWidth = width;
  m_penFromObject = true;
}

void KcPath::SetFillType(int fillType) {
  if (fillType == m_fillType) return;
  m_fillType = fillType;
  m_brushFromObject = true;
}

COLORREF KcPath::SetFillColor(COLORREF color) {
  const COLORREF old = m_fillColor;
  if (color != m_fillColor) {
    // RealizeObjects builds the brush from m_brush, so the colour has to go there as well as into
    // m_fillColor, which serves the comparison.
    m_brush.SetForegroundColor(color);
    m_fillColor = color;
    m_brushFromObject = true;
  }
  return old;
}

int KcPath::SetEffect(int effect) { return std::exchange(m_effect, effect); }

int KcPath::SetBevelOutside(int outside) { return std::exchange(m_bevelOutside, outside); }

bool KcPath::SetTransparentBackground(bool transparent) {
  const bool old = m_transparentBackground;
  m_transparentBackground = transparent;
  // Turning transparency off leaves the device context's mode alone; FillPath passes the flag on
  // to Polygon.
  if (transparent && m_dc != nullptr) m_dc->SetBkMode(TRANSPARENT);
  return old;
}

// ------------------------------------------------------------ conversions

void KcPath::TwipsToDevice(int x, int y, int* dx, int* dy) const {
  *dx = MulDiv(x, m_pixelsPerInchX, 1440);
  *dy = MulDiv(y, m_pixelsPerInchY, 1440);
}

// MulDiv rounds, so going to device units and back need not return the same number: at 96 dpi 20
// twips become 1 pixel, and that pixel becomes 15 twips.
void KcPath::DeviceToTwips(int x, int y, int* tx, int* ty) const {
  *tx = MulDiv(x, 1440, m_pixelsPerInchX);
  *ty = MulDiv(y, 1440, m_pixelsPerInchY);
}

double KcPath::DeviceToUnitHeight(int length) const {
  if (m_transform.sizeY == 0) return 0.0;
  // Expresses a device length as a share of the chart's height: 96 pixels at 96 dpi are 1440
  // twips, which is 0.5 when sizeY is 2880.
  return static_cast<double>(MulDiv(length, 1440, m_pixelsPerInchY)) / m_transform.sizeY;
}

bool KcPath::IsMetafile() const {
  return m_drawContext != nullptr && m_drawContext->GetDCType() == KcDrawContext::MetafileDC;
}

void KcPath::ProjectToDevice(double x, double y, double z, POINT* point) const {
  POINT twips;
  m_transform.ProjectToPoint(&twips, x, y, z);
  int dx = 0;
  int dy = 0;
  TwipsToDevice(twips.x, twips.y, &dx, &dy);
  point->x = dx;
  point->y = dy;
}

bool KcPath::IsClockwise(double x1, double y1, double z1, double x2, double y2, double z2,
                         double x3, double y3, double z3) const {
  POINT p1;
  POINT p2;
  POINT p3;
  m_transform.ProjectToPoint(&p1, x1, y1, z1);
  m_transform.ProjectToPoint(&p2, x2, y2, z2);
  m_transform.ProjectToPoint(&p3, x3, y3, z3);
  // Cross product of the edges from p1, in 64 bits because the product of two coordinate
  // differences can exceed an int. With y growing downward a positive value is a clockwise turn:
  // (0, 0), (10, 0), (0, 10) gives 100. Points on one line give 0 and so false.
  const long long cross = static_cast<long long>(p3.y - p1.y) * (p2.x - p1.x) -
                          static_cast<long long>(p3.x - p1.x) * (p2.y - p1.y);
  return cross > 0;
}

// ------------------------------------------------------------ the buffer

void KcPath::ResetPath() {
  // Only the counts go; the points stay in the array, and RestorePathState relies on that.
  m_pointCount = 0;
  m_subpathCount = 0;
}

void KcPath::StartSubpath(POINT point) {
  // The start index is recorded before the point is added. Nothing is checked here, so callers
  // must leave room for one more subpath and one more point.
  m_subpathStart[m_subpathCount++] = m_pointCount;
  AppendPoint(point);
}

void KcPath::MoveTo(int x, int y, bool includeInBounds) {
  POINT point;
  int dx = 0;
  int dy = 0;
  TwipsToDevice(x, y, &dx, &dy);
  point.x = dx;
  point.y = dy;
  // A last subpath of a single point has no line yet, so the new start replaces it instead of
  // leaving a stray point behind.
  if (m_subpathCount > 0 && m_pointCount - m_subpathStart[m_subpathCount - 1] == 1) {
    --m_pointCount;
    --m_subpathCount;
  }
  // A full buffer is stroked to make room, which also empties it.
  if (m_subpathCount == kMaxSubpaths || m_pointCount == kMaxPoints) StrokePath();
  StartSubpath(point);
  if (includeInBounds) IncludeInBounds(point.x, point.y);
}

namespace {
bool InBoundsMode(int boundsMode, double x, double y, double z) {
  // The low 16 bits choose the rule: 0 leaves the point out, 1 takes it in, and other values take
  // it in only inside the unit cube around the origin, faces included. In that last case x 0.5
  // counts and 0.6 does not.
  const int mode = boundsMode & 0xFFFF;
  if (mode == 0) return false;
  if (mode == 1) return true;
  return x >= -0.5 && x <= 0.5 && y >= -0.5 && y <= 0.5 && z >= -0.5 && z <= 0.5;
}
}  // namespace

void KcPath::MoveTo3d(const KcVec3d& point, int boundsMode) {
  MoveTo3d(&point.x, &point.y, &point.z, boundsMode);
}

void KcPath::MoveTo3d(const double* x, const double* y, const double* z, int boundsMode) {
  POINT twips;
  m_transform.ProjectToPoint(&twips, *x, *y, *z);
  MoveTo(twips.x, twips.y, InBoundsMode(boundsMode, *x, *y, *z));
}

int KcPath::LineTo(int x, int y, bool includeInBounds) {
  // Without a MoveTo there is no subpath to extend, and the point is dropped.
  if (m_subpathCount == 0) return 0;
  POINT point;
  int dx = 0;
  int dy = 0;
  TwipsToDevice(x, y, &dx, &dy);
  point.x = dx;
  point.y = dy;
  AppendPoint(point);
  if (includeInBounds) IncludeInBounds(point.x, point.y);
  // The full buffer is stroked at once, and the last point starts the next subpath so that the
  // line goes on without a gap. There is thus room for another point on return.
  if (m_pointCount == kMaxPoints) {
    StrokePath();
    StartSubpath(point);
  }
  return 1;
}

int KcPath::LineTo3d(const KcVec3d& point, int boundsMode) {
  return LineTo3d(&point.x, &point.y, &point.z, boundsMode);
}

int KcPath::LineTo3d(const double* x, const double* y, const double* z, int boundsMode) {
  POINT twips;
  m_transform.ProjectToPoint(&twips, *x, *y, *z);
  return LineTo(twips.x, twips.y, InBoundsMode(boundsMode, *x, *y, *z));
}

void KcPath::ClosePolygon() {
  if (m_subpathCount == 0) return;
  const int start = m_subpathStart[m_subpathCount - 1];
  if (m_pointCount - start < 2) return;
  const CPoint first = m_points[start];
  if (m_points[m_pointCount - 1] == first) return;
  // With no room for a closing point the last one is overwritten: the polygon still closes but
  // loses that corner.
  if (m_pointCount == kMaxPoints)
    m_points[m_pointCount - 1] = first;
  else
    AppendPoint(first);
}

void KcPath::SavePathState() {
  // One slot, counts only: a nested save replaces the first, and new points written into the
  // buffer before the restore would show up in the restored path.
  m_savedPointCount = m_pointCount;
  m_savedSubpathCount = m_subpathCount;
}

void KcPath::RestorePathState() {
  m_pointCount = m_savedPointCount;
  m_subpathCount = m_savedSubpathCount;
}

int KcPath::SaveDC() { return m_dc != nullptr ? m_dc->SaveDC() : 0; }

BOOL KcPath::RestoreDC(int saved) { return m_dc != nullptr && m_dc->RestoreDC(saved); }

// --------------------------------------------------- stroking and filling

int KcPath::StrokePath() {
  RealizeObjects();
  // The buffer is emptied even when nothing is drawn, so that these points do not run into the
  // next figure.
  if (m_lineType == kNullLine || m_dc == nullptr) {
    ResetPath();
    return 0;
  }
  m_dc->SetBkMode(TRANSPARENT);
  CPen* oldPen = m_canvasPen != nullptr ? m_dc->SelectObject(m_canvasPen) : nullptr;
  for (int subpath = 0; subpath < m_subpathCount; ++subpath) {
    const int start = m_subpathStart[subpath];
    // A subpath ends where the next one starts, the last at m_pointCount: starts 0 and 4 with 9
    // points give points 0 to 3 and 4 to 8.
    const int end = subpath + 1 < m_subpathCount ? m_subpathStart[subpath + 1] : m_pointCount;
    if (end - start >= 2) m_dc->Polyline(&m_points[start], end - start);
  }
  if (oldPen != nullptr) m_dc->SelectObject(oldPen);
  ResetPath();
  return 1;
}

int KcPath::FillPath() {
  if (m_drawContext == nullptr) return 0;
  RealizeObjects();
  // The fill outlines only when the line type draws.
  CPen* pen = m_lineType == kNullLine ? nullptr : m_canvasPen;
  BOOL drawn = TRUE;
  if (m_subpathCount == 1 && m_pointCount >= 2) {
    // The array is passed as a whole, so its size is cut to the points in use and set back
    // afterwards.
    m_pointArray.SetSize(m_pointCount);
    if (pen == nullptr) {
      // Polygon gets no pen here, so the stock null pen is selected to keep whatever pen the
      // device context holds from drawing an outline.
      SelectedObjects nullPen(m_dc, nullptr, m_canvasBrush);
      drawn = m_drawContext->Polygon(&m_pointArray, m_canvasBrush, nullptr,
                                     m_transparentBackground, m_backgroundColor);
    } else {
      drawn = m_drawContext->Polygon(&m_pointArray, m_canvasBrush, m_canvasPen,
                                     m_transparentBackground, m_backgroundColor);
    }
    m_pointArray.SetSize(kMaxPoints);
  } else if (m_subpathCount > 1) {
    // PolyPolygon takes a point count for each polygon. With the ALTERNATE fill mode set in the
    // constructor, a subpath lying inside another leaves a hole.
    INT counts[kMaxSubpaths];
    for (int subpath = 0; subpath < m_subpathCount; ++subpath) {
      const int end = subpath + 1 < m_subpathCount ? m_subpathStart[subpath + 1] : m_pointCount;
      counts[subpath] = end - m_subpathStart[subpath];
    }
    SelectedObjects objects(m_dc, pen, m_canvasBrush);
    drawn = m_dc->PolyPolygon(m_points, counts, m_subpathCount);
  }
  ResetPath();
  return drawn ? 1 : 0;
}

int KcPath::FillPolygonStrokeEdges(std::span<const int> edges, bool fill) {
  // Works on exactly one subpath; in other cases it returns with the buffer untouched.
  if (m_subpathCount != 1 || m_pointCount < 2) return 0;
  RealizeObjects();
  const int count = m_pointCount;
  if (fill && m_drawContext != nullptr) {
    m_pointArray.SetSize(count);
    SelectedObjects nullPen(m_dc, nullptr, m_canvasBrush);
    m_drawContext->Polygon(&m_pointArray, m_canvasBrush, nullptr, m_transparentBackground,
                           m_backgroundColor);
    m_pointArray.SetSize(kMaxPoints);
  }
  if (m_lineType != kNullLine && m_dc != nullptr && m_canvasPen != nullptr) {
    CPen* oldPen = m_dc->SelectObject(m_canvasPen);
    for (const int edge : edges) {
      // Edge n joins points n and n + 1, so a closed square of 5 points has edges 0 to 3. Numbers
      // outside the polygon are skipped.
      if (edge < 0 || edge + 1 >= count) continue;
      m_dc->MoveTo(m_points[edge]);
      m_dc->LineTo(m_points[edge + 1]);
    }
    m_dc->SelectObject(oldPen);
  }
  ResetPath();
  return 1;
}

void KcPath::MoveBuffer(int dx, int dy) {
  for (int index = 0; index < m_pointCount; ++index) m_points[index].Offset(dx, dy);
}

void KcPath::LoadDevicePolygon(const POINT* points, int count) {
  ResetPath();
  if (count <= 0) return;
  StartSubpath(points[0]);
  // The points are device units already, so they are neither converted nor added to the bounds.
  // Points beyond kMaxPoints are dropped.
  for (int index = 1; index < count && m_pointCount < kMaxPoints; ++index) AppendPoint(points[index]);
}

int KcPath::FillPolygonWith(const POINT* points, int count, COLORREF color) {
  // The colour stays current after the fill; FillAndStrokeBevel puts its own back.
  SetFillColor(color);
  LoadDevicePolygon(points, count);
  return FillPath();
}

int KcPath::FillAndStroke() {
  if (m_effect == EffectBevel) {
    RECT bounds;
    // The bevel is built for upright rectangles only; other shapes go on to the plain fill and
    // stroke.
    if (BufferedRectangle(&bounds)) return FillAndStrokeBevel();
  }
  if (m_effect == EffectShadow) {
    int dx = 0;
    int dy = 0;
    TwipsToDevice(kEffectTwips, kEffectTwips, &dx, &dy);
    // Drawing empties the buffer, so the state is saved before the shadow and restored after it.
    // The shift is then undone, or the figure itself would land on its shadow.
    SavePathState();
    // To the right and up, as y grows downward: 45 twips are 3 pixels at 96 dpi.
    MoveBuffer(dx, -dy);
    if (m_fillType != kOutlineOnly) {
      const COLORREF oldFill = SetFillColor(m_shadowColor);
      const int oldLine = SetLineType(kNullLine);
      FillPath();
      SetLineType(oldLine);
      SetFillColor(oldFill);
    } else {
      StrokePath();
    }
    RestorePathState();
    MoveBuffer(-dx, dy);
  }
  if (m_fillType != kOutlineOnly) {
    // The fill comes first so that the stroke lies on top, and both need the same points.
    SavePathState();
    FillPath();
    RestorePathState();
  }
  StrokePath();
  return 1;
}

bool KcPath::BufferedRectangle(RECT* bounds) const {
  // A rectangle takes four points, five when closed; one more is allowed for a repeated corner.
  if (m_subpathCount != 1 || m_pointCount < 4 || m_pointCount > 6) return false;
  RECT box = {m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y};
  for (int index = 1; index < m_pointCount; ++index) {
    box.left = std::min(box.left, m_points[index].x);
    box.right = std::max(box.right, m_points[index].x);
    box.top = std::min(box.top, m_points[index].y);
    box.bottom = std::max(box.bottom, m_points[index].y);
  }
  // Every point a corner, every edge upright, and all four corners met.
  int cornersMet = 0;
  for (int index = 0; index < m_pointCount; ++index) {
    const CPoint& point = m_points[index];
    const bool left = point.x == box.left;
    const bool top = point.y == box.top;
    if ((!left && point.x != box.right) || (!top && point.y != box.bottom)) return false;
    if (index > 0 && point.x != m_points[index - 1].x && point.y != m_points[index - 1].y)
      return false;
    // One bit per corner: top left 1, top right 2, bottom left 4, bottom right 8, together 15. A
    // box without width or height cannot collect all four, so success also means that opposite
    // sides differ, which the bevel needs to tell them apart.
    cornersMet |= 1 << ((left ? 0 : 1) + (top ? 0 : 2));
  }
  if (cornersMet != 0xF) return false;
  *bounds = box;
  return true;
}

int KcPath::BevelWidth(int extent, int width, bool outside) {
  if (outside || extent > 2 * width) return width;
  // Keeps two inner bevels from meeting in a small rectangle. With width 3, an extent of 20 gives
  // 3, an extent of 6 gives 2, and an extent of 1 gives 0.
  return std::max(extent / 2 - 1, 0);
}

COLORREF KcPath::MeanColor(COLORREF a, COLORREF b) {
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
             (GetBValue(a) + GetBValue(b)) / 2);
}

COLORREF KcPath::BlendColor(COLORREF a, COLORREF b, int c, int d) {
  // Step c of d steps from a to b: c 0 gives a and c = d - 1 gives b, so a channel going from 0 to
  // 200 with c 1 and d 5 is 50. Fewer than two steps would divide by zero or less.
  if (d < 2) return a;
  const auto channel = [c, d](int from, int to) { return (from * (d - 1 - c) + to * c) / (d - 1); };
  return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
             channel(GetBValue(a), GetBValue(b)));
}

int KcPath::FillAndStrokeBevel() {
  RECT box;
  // The result is not looked at, so this method may be called only once BufferedRectangle has
  // succeeded, as FillAndStroke makes sure; otherwise box has no values.
  BufferedRectangle(&box);
  int widthX = 0;
  int widthY = 0;
  TwipsToDevice(kEffectTwips, kEffectTwips, &widthX, &widthY);
  const bool outside = m_bevelOutside != 0;
  const int bx = BevelWidth(box.right - box.left, widthX, outside);
  const int by = BevelWidth(box.bottom - box.top, widthY, outside);
  if (!outside) {
    // An inner bevel takes its room from the rectangle. Each point is a corner, so one on the left
    // edge moves right and the others move left: with bx 3, x 10 and 50 become 13 and 47.
    for (int index = 0; index < m_pointCount; ++index) {
      CPoint& point = m_points[index];
      point.x += point.x == box.left ? bx : -bx;
      point.y += point.y == box.top ? by : -by;
    }
    // From here on box is the inner rectangle in both modes, and the bevel lies bx and by outside
    // it.
    box.left += bx;
    box.right -= bx;
    box.top += by;
    box.bottom -= by;
  }
  const int count = m_pointCount;
  POINT rectangle[6];
  // The bevel faces are loaded into the same buffer, so the rectangle is set aside. Six places
  // suffice because BufferedRectangle accepts no more points.
  std::memcpy(rectangle, m_points, sizeof(POINT) * count);

  const int oldLine = SetLineType(kNullLine);
  const COLORREF base = m_fillColor;
  // The light face covers the bottom and left strips and the dark face the top and right ones,
  // meeting on the diagonals. A channel of 100 becomes 177 on the light face and 50 on the dark
  // one.
  const POINT light[6] = {{box.left - bx, box.bottom + by}, {box.right + bx, box.bottom + by},
                          {box.right, box.bottom},           {box.left, box.bottom},
                          {box.left, box.top},               {box.left - bx, box.top - by}};
  const POINT dark[6] = {{box.right + bx, box.top - by}, {box.left - bx, box.top - by},
                         {box.left, box.top},            {box.right, box.top},
                         {box.right, box.bottom},        {box.right + bx, box.bottom + by}};
  FillPolygonWith(light, 6, MeanColor(RGB(255, 255, 255), base));
  FillPolygonWith(dark, 6, MeanColor(RGB(0, 0, 0), base));
  SetFillColor(base);
  LoadDevicePolygon(rectangle, count);
  if (m_fillType == kOutlineOnly) {
    SetLineType(oldLine);
    StrokePath();
  } else {
    // The line type is still off here, so a filled bevel gets no outline; it comes back only
    // afterwards.
    FillPath();
    SetLineType(oldLine);
  }
  IncludeInBounds(box.left - bx, box.top - by);
  IncludeInBounds(box.right + bx, box.bottom + by);
  return 1;
}

// -------------------------------------------------------------- shapes

int KcPath::Rectangle3d(double x1, double y1, double x2, double y2) {
  // A turned or slanted view no longer shows an upright rectangle, so the corners are projected
  // one by one. Otherwise two opposite corners are enough.
  if (m_transform.IsThreeDimensional() || m_transform.m01 != 0) {
    const double p1[3] = {x1, y1, 0};
    const double p2[3] = {x1, y2, 0};
    const double p3[3] = {x2, y2, 0};
    const double p4[3] = {x2, y1, 0};
    return Quad3d(p1, p2, p3, p4);
  }
  POINT low;
  POINT high;
  m_transform.ProjectToPoint(&low, std::min(x1, x2), std::min(y1, y2), 0);
  m_transform.ProjectToPoint(&high, std::max(x1, x2), std::max(y1, y2), 0);
  return Rectangle(low.x, low.y, high.x, high.y);
}

int KcPath::Rectangle(int x1, int y1, int x2, int y2) {
  // Below 45 twips, a thirty-second of an inch, in either direction the rectangle gets a line even
  // if lines were off, while a larger one without an effect loses its line. The line type is not
  // put back, so callers must set it again if they need another.
  if (std::abs(x2 - x1) < kThinTwips || std::abs(y2 - y1) < kThinTwips) {
    if (m_lineType == kNullLine) SetLineType(0);
  } else if (m_effect == EffectNone) {
    SetLineType(kNullLine);
  }
  ResetPath();
  MoveTo(x2, y1, true);
  LineTo(x2, y2, true);
  LineTo(x1, y2, true);
  LineTo(x1, y1, true);
  ClosePolygon();
  return FillAndStroke();
}

int KcPath::Quad3d(const double* p1, const double* p2, const double* p3, const double* p4) {
  // As in Rectangle, the line type stays off after the call.
  if (m_effect == EffectNone) SetLineType(kNullLine);
  ResetPath();
  // The four corners must follow one another around the outline, or the quadrilateral crosses
  // itself.
  MoveTo3d(&p2[0], &p2[1], &p2[2], 1);
  LineTo3d(&p3[0], &p3[1], &p3[2], 1);
  LineTo3d(&p4[0], &p4[1], &p4[2], 1);
  LineTo3d(&p1[0], &p1[1], &p1[2], 1);
  ClosePolygon();
  return FillAndStroke();
}

int KcPath::Ellipse(int left, int bottom, int right, int top) {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  TwipsToDevice(left, bottom, &x1, &y1);
  TwipsToDevice(right, top, &x2, &y2);
  // Opposite corners may come in either order, so they are sorted before GDI gets them.
  const CRect box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  RealizeObjects();
  if (m_dc == nullptr) return 0;
  BOOL drawn = FALSE;
  {
    // Draws straight to the device context: the buffered path is left alone and the bevel and
    // shadow effects do not apply. The inner block puts the old pen and brush back before the
    // bounds grow.
    SelectedObjects objects(m_dc, m_lineType == kNullLine ? nullptr : m_canvasPen,
                            m_fillType == kOutlineOnly ? nullptr : m_canvasBrush);
    drawn = m_dc->Ellipse(box);
  }
  IncludeInBounds(box.left, box.top);
  IncludeInBounds(box.right, box.bottom);
  return drawn ? 1 : 0;
}

int KcPath::Box3d(const double* x1, const double* y1, const double* z1, const double* x2,
                  const double* y2, const double* z2, COLORREF zFaces, COLORREF yFaces,
                  COLORREF xFaces) {
  const double X1 = *x1, Y1 = *y1, Z1 = *z1, X2 = *x2, Y2 = *y2, Z2 = *z2;
  // A face is drawn when its corners, in the order below, turn
  // counter-clockwise on the page (y grows downward there): then its outside
  // faces the viewer.
  struct Face {
    bool drawn;
    COLORREF color;
    double corners[4][3];
  };
  // The faces come in opposite pairs, y, x and then z, with opposite tests, and are painted in
  // this order. A face seen edge-on has a cross product of 0, so it passes the tests written with
  // a negation and fails the others.
  const Face faces[6] = {
      {!IsClockwise(X1, Y2, Z2, X2, Y2, Z2, X1, Y2, Z1),
       yFaces,
       {{X1, Y2, Z2}, {X1, Y2, Z1}, {X2, Y2, Z1}, {X2, Y2, Z2}}},
      {IsClockwise(X1, Y1, Z2, X2, Y1, Z2, X1, Y1, Z1),
       yFaces,
       {{X1, Y1, Z2}, {X1, Y1, Z1}, {X2, Y1, Z1}, {X2, Y1, Z2}}},
      {!IsClockwise(X2, Y1, Z2, X2, Y1, Z1, X2, Y2, Z2),
       xFaces,
       {{X2, Y1, Z2}, {X2, Y1, Z1}, {X2, Y2, Z1}, {X2, Y2, Z2}}},
      {IsClockwise(X1, Y1, Z2, X1, Y1, Z1, X1, Y2, Z2),
       xFaces,
       {{X1, Y1, Z2}, {X1, Y1, Z1}, {X1, Y2, Z1}, {X1, Y2, Z2}}},
      {!IsClockwise(X1, Y1, Z2, X2, Y1, Z2, X1, Y2, Z2),
       zFaces,
       {{X1, Y1, Z2}, {X1, Y2, Z2}, {X2, Y2, Z2}, {X2, Y1, Z2}}},
      {IsClockwise(X1, Y1, Z1, X2, Y1, Z1, X1, Y2, Z1),
       zFaces,
       {{X1, Y1, Z1}, {X1, Y2, Z1}, {X2, Y2, Z1}, {X2, Y1, Z1}}},
  };
  int result = 1;
  for (const Face& face : faces) {
    if (face.drawn)
      result = BoxFace(face.corners, face.color);
    else
      result = 1;
  }
  return result;
}

int KcPath::BoxFace(const double (*corners)[3], COLORREF color) {
  // The colour stays current, so after Box3d the fill colour is that of the last face drawn.
  SetFillColor(color);
  ResetPath();
  MoveTo3d(&corners[0][0], &corners[0][1], &corners[0][2], 1);
  for (int corner = 1; corner < 4; ++corner)
    LineTo3d(&corners[corner][0], &corners[corner][1], &corners[corner][2], 1);
  ClosePolygon();
  return FillAndStroke();
}

// -------------------------------------------------------------- clipping

int KcPath::SaveClip() { return SaveDC() != 0 ? 1 : 0; }

// -1 returns to the most recent saved state, so each SaveClip needs its RestoreClip. GDI saves the
// whole device context, so pens, brushes and modes selected in between go back too.
int KcPath::RestoreClip() { return RestoreDC(-1) ? 1 : 0; }

int KcPath::ClipRect(int left, int top, int right, int bottom) {
  if (m_dc == nullptr) return 1;
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  TwipsToDevice(left, top, &x1, &y1);
  TwipsToDevice(right, bottom, &x2, &y2);
  // The new rectangle is cut with the clip in force, so it can narrow the area but not widen it.
  m_dc->IntersectClipRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  return 1;
}

int KcPath::ClipRect3d(double x1, double y1, double x2, double y2, bool widenLowX) {
  POINT corners[4];
  ProjectToDevice(x1, y1, 0, &corners[0]);
  ProjectToDevice(x1, y2, 0, &corners[1]);
  ProjectToDevice(x2, y2, 0, &corners[2]);
  ProjectToDevice(x2, y1, 0, &corners[3]);
  const bool upright = corners[0].x == corners[1].x && corners[2].x == corners[3].x &&
                       corners[1].y == corners[2].y && corners[3].y == corners[0].y;
  // A slanted rectangle is clipped as a polygon, where widenLowX has no effect.
  if (!upright || m_dc == nullptr) return ClipPolygon(corners, 4);
  POINT low = {std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y)};
  POINT high = {std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y)};
  // The widening is one device pixel whatever mapping mode is set, so it is done in device
  // coordinates and converted back.
  m_dc->LPtoDP(&low, 1);
  m_dc->LPtoDP(&high, 1);
  // Widens by a pixel on two sides: left and bottom, or else right and top. A box from (10, 20) to
  // (50, 60) becomes (9, 20) to (50, 61), or (10, 19) to (51, 60).
  if (widenLowX) {
    --low.x;
    ++high.y;
  } else {
    ++high.x;
    --low.y;
  }
  m_dc->DPtoLP(&low, 1);
  m_dc->DPtoLP(&high, 1);
  m_dc->IntersectClipRect(low.x, low.y, high.x, high.y);
  return 1;
}

int KcPath::ClipPolygon(const POINT* points, int count) {
  // A metafile is left unclipped, and that counts as success.
  if (m_dc == nullptr || IsMetafile()) return 1;
  std::vector<POINT> device(points, points + count);
  // Clip regions are measured in device coordinates, unlike the points used for drawing.
  m_dc->LPtoDP(device.data(), count);
  CRgn region;
  if (!region.CreatePolygonRgn(device.data(), count, ALTERNATE)) return 0;
  // GDI works with a copy of the region, so the local one may go at the end of the call.
  m_dc->SelectClipRgn(&region, RGN_AND);
  return 1;
}

int KcPath::ClipEllipse(int left, int top, int right, int bottom) {
  if (m_dc == nullptr || IsMetafile()) return 1;
  POINT corners[2];
  int x = 0;
  int y = 0;
  TwipsToDevice(left, top, &x, &y);
  corners[0] = {x, y};
  TwipsToDevice(right, bottom, &x, &y);
  corners[1] = {x, y};
  m_dc->LPtoDP(corners, 2);
  CRgn region;
  // Sorted after the conversion, because a mapping mode can turn an axis round.
  if (!region.CreateEllipticRgn(std::min(corners[0].x, corners[1].x),
                                std::min(corners[0].y, corners[1].y),
                                std::max(corners[0].x, corners[1].x),
                                std::max(corners[0].y, corners[1].y)))
    return 0;
  m_dc->SelectClipRgn(&region, RGN_AND);
  return 1;
}

// ---------------------------------------------------------------- bounds

void KcPath::IncludeInBounds(int x, int y) {
  const KcWPoint point(x, y);
  // -1 stands for an empty box waiting for its first point and 1 for a growing box; in other
  // states points are ignored.
  if (m_boundsState == -1) {
    m_boundsBox.Set(x, y, x, y);
    m_boundsState = 1;
  } else if (m_boundsState == 1) {
    m_boundsBox.include(&point);
  }
}

void KcPath::IncludeRect3d(const double* x1, const double* y1, const double* x2,
                           const double* y2) {
  // All four corners count, since a turned view can make a different one outermost.
  const double corners[4][2] = {{*x1, *y1}, {*x1, *y2}, {*x2, *y2}, {*x2, *y1}};
  for (const auto& corner : corners) {
    POINT point;
    ProjectToDevice(corner[0], corner[1], 0, &point);
    IncludeInBounds(point.x, point.y);
  }
}

void KcPath::IncludeBox3d(const double* x1, const double* y1, const double* z1, const double* x2,
                          const double* y2, const double* z2) {
  // The eight corners of the box, for the same reason as in IncludeRect3d.
  for (const double x : {*x1, *x2})
    for (const double y : {*y1, *y2})
      for (const double z : {*z1, *z2}) {
        POINT point;
        ProjectToDevice(x, y, z, &point);
        IncludeInBounds(point.x, point.y);
      }
}

bool KcPath::AddLegendEntry(KcBrushObj* brush, KcPenObj* pen, int kind, LPCTSTR text) {
  return m_legend.AddEntry(brush, pen, kind, text);
}
