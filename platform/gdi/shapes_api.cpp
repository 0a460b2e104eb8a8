// Shapes and lines: Rectangle, Ellipse, RoundRect, polygons and polylines,
// LineTo, pixels and gradients.
//
// GDI's pixel rules: a box shape covers the pixels [left, right) x [top,
// bottom) of its box (right and bottom edges excluded); its interior is filled
// on [left, right - 1) x [top, bottom - 1), so a shape without a pen is one
// pixel smaller; the outline runs through the centres of the box's outermost
// pixels. Polygons fill the pixels whose centres lie inside, and their
// outlines include every vertex.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/device_reach.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/shape_renderer.h"

using namespace korvane::gdi;

namespace {

// Chooses the figure that DrawBox fills and outlines; the corner radii count for RoundRect alone.
enum class BoxShape { Rectangle, Ellipse, RoundRect };

// An ellipse path out of four Bézier arcs, which stays valid when the ellipse
// is flat.
void AddEllipse(cairo_t* cr, double x0, double y0, double x1, double y1) {
  // The share of the radius at which the control points lie, so that one Bézier curve comes very
  // close to a quarter of an ellipse. With a radius of 100 they stand about 55.2 from the axis.
  const double k = 0.5522847498;
  double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  double rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
  // Runs from the rightmost point through the bottom, left and top, which is clockwise on a screen
  // whose y grows downwards.
  cairo_move_to(cr, cx + rx, cy);
  cairo_curve_to(cr, cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
  cairo_curve_to(cr, cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
  cairo_curve_to(cr, cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
  cairo_curve_to(cr, cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
  cairo_close_path(cr);
}

void AddRoundRect(cairo_t* cr, double x0, double y0, double x1, double y1, double rx,
                  double ry) {
  // Radii stop at half the side, where opposite corners meet: a box 20 wide asked for rx = 15 gets
  // 10, and its level edges shrink to nothing. If either radius is zero or less, the figure is a
  // plain rectangle.
  rx = std::min(rx, (x1 - x0) / 2);
  ry = std::min(ry, (y1 - y0) / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    return;
  }
  const double k = 0.5522847498;
  cairo_move_to(cr, x0 + rx, y0);
  cairo_line_to(cr, x1 - rx, y0);
  cairo_curve_to(cr, x1 - rx + k * rx, y0, x1, y0 + ry - k * ry, x1, y0 + ry);
  cairo_line_to(cr, x1, y1 - ry);
  cairo_curve_to(cr, x1, y1 - ry + k * ry, x1 - rx + k * rx, y1, x1 - rx, y1);
  cairo_line_to(cr, x0 + rx, y1);
  cairo_curve_to(cr, x0 + rx - k * rx, y1, x0, y1 - ry + k * ry, x0, y1 - ry);
  cairo_line_to(cr, x0, y0 + ry);
  cairo_curve_to(cr, x0, y0 + ry - k * ry, x0 + rx - k * rx, y0, x0 + rx, y0);
  cairo_close_path(cr);
}

// Adds the shape's figure, to fill or to stroke its outline; a shape
// reaching beyond what Cairo holds is cut at the reach.
void AddShape(cairo_t* cr, BoxShape shape, double x0, double y0, double x1, double y1,
              double rx, double ry, bool fill) {
  // Coordinates too large for Cairo go through a Figure that is cut first; a Rectangle takes the
  // rounded figure with rx = 0. The `fill` flag matters only on this path, as the figures below
  // serve for filling and stroking alike.
  if (!WithinReach(x0, y0, x1, y1)) {
    const Figure figure = shape == BoxShape::Ellipse
                              ? EllipseFigure(x0, y0, x1, y1)
                              : RoundRectFigure(x0, y0, x1, y1, shape == BoxShape::RoundRect ? rx : 0, ry);
    AddFigureWithinReach(cr, figure, true, fill);
    return;
  }
  switch (shape) {
    case BoxShape::Rectangle:
      cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
      break;
    case BoxShape::Ellipse:
      AddEllipse(cr, x0, y0, x1, y1);
      break;
    case BoxShape::RoundRect:
      AddRoundRect(cr, x0, y0, x1, y1, rx, ry);
      break;
  }
}

cairo_fill_rule_t FillRule(const DeviceContext& dc) {
  return dc.State().polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
}

// The common body of Rectangle, Ellipse and RoundRect: it maps the box to device units, sizes the
// renderer to box and pen, fills with the brush and then draws the outline over the fill. Only an
// unknown context gives FALSE; a shape that cannot show still counts as drawn.
BOOL DrawBox(HDC hdc, const RECT& logical, BoxShape shape, int cornerWidth, int cornerHeight) {
  auto dc = LookupDC(hdc);
  if (!dc) return FALSE;
  DrawScope scope(*dc);
  RECT d = dc->ToDeviceRect(logical);
  if (d.right <= d.left || d.bottom <= d.top) return TRUE;
  // The corner size is the full width and height of the corner's ellipse, so it is halved into
  // radii: a width of 20 at a scale of 2 gives rx = 20.
  double rx = dc->State().mapping.DeviceLengthX(cornerWidth) / 2;
  double ry = dc->State().mapping.DeviceLengthY(cornerHeight) / 2;
  PenGeometry pen = PenGeometry::Of(*dc);
  // Room for the part of a wide outline that falls outside the box. Half the width would reach
  // past the centre line, so the whole width is ample.
  int margin = pen.visible ? static_cast<int>(std::ceil(pen.width)) : 0;
  ShapeRenderer renderer(*dc, GrowRect(d, margin));
  if (!renderer.Active()) return TRUE;

  const Brush& brush = *dc->State().brush;
  // The outline's figure through the centres of the outermost pixels; an
  // inside-frame pen keeps its whole width inside the box.
  double inset = pen.insideFrame && !pen.cosmetic ? pen.width / 2 : 0.5;
  double fx0 = d.left + inset, fy0 = d.top + inset, fx1 = d.right - inset, fy1 = d.bottom - inset;
  // A box narrower than the two insets would turn inside out, so the figure collapses to its
  // middle: from 10 to 13 with an inset of 2, both sides become 11.5.
  if (fx1 < fx0) fx0 = fx1 = (d.left + d.right) / 2.0;
  if (fy1 < fy0) fy0 = fy1 = (d.top + d.bottom) / 2.0;
  // Rounded shapes with a pen fill and stroke one figure: it is built once,
  // unless it is cut at the reach (its outline is cut apart).
  bool figureKept = false;
  if (shape == BoxShape::Rectangle || !pen.visible) {
    renderer.Fill(
        [&](cairo_t* cr) {
          AddShape(cr, shape, d.left, d.top, d.right - 1, d.bottom - 1, rx, ry, true);
        },
        brush, CAIRO_FILL_RULE_WINDING);
  } else {
    figureKept =
        renderer.Fill([&](cairo_t* cr) { AddShape(cr, shape, fx0, fy0, fx1, fy1, rx, ry, true); },
                      brush, CAIRO_FILL_RULE_WINDING, WithinReach(fx0, fy0, fx1, fy1));
  }
  if (!pen.visible) return TRUE;
  if (shape == BoxShape::Rectangle && pen.cosmetic) {
    // The corners are the outermost pixels themselves: a box from 0 to 10 has them at 0 and 9. As
    // each segment leaves out its last point, a corner is set by one segment only and the dashes
    // run on around the box.
    POINT corners[4] = {{d.left, d.top}, {d.right - 1, d.top}, {d.right - 1, d.bottom - 1},
                        {d.left, d.bottom - 1}};
    renderer.CosmeticLines(corners, 4, true, pen);
  } else if (figureKept) {
    renderer.Stroke({}, pen);
  } else {
    renderer.Stroke([&](cairo_t* cr) { AddShape(cr, shape, fx0, fy0, fx1, fy1, rx, ry, false); },
                    pen);
  }
  return TRUE;
}

std::vector<POINT> ToDevicePoints(const DeviceContext& dc, const POINT* points, size_t count) {
  std::vector<POINT> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = dc.ToDevice(points[i]);
  return out;
}

// The outline of one polygon or polyline with the pen.
void Outline(ShapeRenderer& renderer, const PenGeometry& pen, const POINT* points, size_t count,
             bool closed) {
  // An invisible pen draws nothing, and a single point makes no line.
  if (!pen.visible || count < 2) return;
  if (pen.cosmetic) {
    renderer.CosmeticLines(points, count, closed, pen);
    return;
  }
  renderer.Stroke(
      [&](cairo_t* cr) { AddPointsWithinReach(cr, points, count, 0.5, closed, false); }, pen);
}

// The points of all polygons lie one after another in `apt`, and `counts` tells how many belong to
// each. A running start index splits them again, once for the fill and once for the outlines.
BOOL DrawPolygons(HDC hdc, const POINT* apt, const INT* counts, int polygons) {
  auto dc = LookupDC(hdc);
  if (!dc || !apt || !counts || polygons <= 0) return FALSE;
  size_t total = 0;
  for (int i = 0; i < polygons; ++i) {
    // Every count is checked before anything is drawn, so a bad one leaves the surface untouched.
    // This also keeps negative counts out of the unsigned total.
    if (counts[i] < 2) return FALSE;
    total += counts[i];
  }
  DrawScope scope(*dc);
  std::vector<POINT> points = ToDevicePoints(*dc, apt, total);
  PenGeometry pen = PenGeometry::Of(*dc);
  int margin = pen.visible ? static_cast<int>(std::ceil(pen.width)) + 1 : 0;
  ShapeRenderer renderer(*dc, PointBounds(points.data(), points.size(), margin));
  if (!renderer.Active()) return TRUE;
  // All polygons go into one path, so the fill rule sees them together: with the even-odd rule, a
  // small polygon inside a larger one leaves a hole. Separate fills would paint over it.
  renderer.Fill(
      [&](cairo_t* cr) {
        size_t start = 0;
        for (int i = 0; i < polygons; ++i) {
          AddPointsWithinReach(cr, points.data() + start, counts[i], 0, true, true);
          start += counts[i];
        }
      },
      *dc->State().brush, FillRule(*dc));
  size_t start = 0;
  for (int i = 0; i < polygons; ++i) {
    // Outlines follow the fill so that the pen lies on top. Each polygon is outlined by its own
    // call, which starts the dash style afresh.
    Outline(renderer, pen, points.data() + start, counts[i], true);
    start += counts[i];
  }
  return TRUE;
}

// Takes the counts as they are: Polyline and PolyPolyline refuse fewer than 2 points before
// calling, and LineTo passes exactly 2. A new caller has to make the same check.
BOOL DrawPolylines(DeviceContext& dc, const POINT* apt, const DWORD* counts, DWORD lines) {
  size_t total = 0;
  for (DWORD i = 0; i < lines; ++i) total += counts[i];
  DrawScope scope(dc);
  std::vector<POINT> points = ToDevicePoints(dc, apt, total);
  PenGeometry pen = PenGeometry::Of(dc);
  int margin = static_cast<int>(std::ceil(pen.width)) + 1;
  ShapeRenderer renderer(dc, PointBounds(points.data(), points.size(), margin));
  if (!renderer.Active()) return TRUE;
  size_t start = 0;
  for (DWORD i = 0; i < lines; ++i) {
    Outline(renderer, pen, points.data() + start, counts[i], false);
    start += counts[i];
  }
  return TRUE;
}

}  // namespace

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return DrawBox(hdc, {left, top, right, bottom}, BoxShape::Rectangle, 0, 0);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return DrawBox(hdc, {left, top, right, bottom}, BoxShape::Ellipse, 0, 0);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  return DrawBox(hdc, {left, top, right, bottom}, BoxShape::RoundRect, width, height);
}

// Builds the pie as a polygon in logical coordinates and hands it to DrawPolygons, which maps it
// to the device, fills it and outlines it like any other polygon.
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
  const double cx = (left + right) / 2.0;
  const double cy = (top + bottom) / 2.0;
  const double rx = (right - left) / 2.0;
  const double ry = (bottom - top) / 2.0;
  // Angles grow counter-clockwise on the screen (y grows downwards).
  const double start = std::atan2(cy - yr1, xr1 - cx);
  double end = std::atan2(cy - yr2, xr2 - cx);
  // Makes the sweep run counter-clockwise from the first radial to the second: a start at 90
  // degrees and an end at 0 become 90 to 360, three quarters of the ellipse. Equal angles give a
  // full turn.
  if (end <= start) end += 2 * M_PI;
  if (rx <= 0 || ry <= 0) return FALSE;
  // The arc as a polygon fine enough that its chords stay within a pixel.
  const int steps = std::max(8, static_cast<int>(std::ceil((end - start) * std::max(rx, ry) / 2)));
  std::vector<POINT> points;
  points.reserve(static_cast<size_t>(steps) + 2);
  // The centre comes first. As DrawPolygons closes the figure, the polygon's first and last edges
  // become the two straight sides of the pie.
  points.push_back({static_cast<LONG>(std::lround(cx)), static_cast<LONG>(std::lround(cy))});
  for (int i = 0; i <= steps; ++i) {
    const double a = start + (end - start) * i / steps;
    points.push_back({static_cast<LONG>(std::lround(cx + rx * std::cos(a))),
                      static_cast<LONG>(std::lround(cy - ry * std::sin(a)))});
  }
  const int count = static_cast<int>(points.size());
  return DrawPolygons(hdc, points.data(), &count, 1);
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt) { return DrawPolygons(hdc, apt, &cpt, 1); }

BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz) {
  return DrawPolygons(hdc, apt, asz, csz);
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt) {
  auto dc = LookupDC(hdc);
  if (!dc || !apt || cpt < 2) return FALSE;
  DWORD count = static_cast<DWORD>(cpt);
  return DrawPolylines(*dc, apt, &count, 1);
}

BOOL PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz) {
  auto dc = LookupDC(hdc);
  if (!dc || !apt || !asz || csz == 0) return FALSE;
  for (DWORD i = 0; i < csz; ++i) {
    // All counts are checked up front, so a line with too few points fails the call before any
    // other line is drawn.
    if (asz[i] < 2) return FALSE;
  }
  return DrawPolylines(*dc, apt, asz, csz);
}

// Draws from the current position, which is held in logical units, and then moves it to the end.
// The position moves even if the line is clipped away or the mix mode draws nothing, so a chain of
// calls stays connected.
BOOL LineTo(HDC hdc, int x, int y) {
  auto dc = LookupDC(hdc);
  if (!dc) return FALSE;
  POINT line[2] = {dc->State().position, {x, y}};
  DWORD count = 2;
  DrawPolylines(*dc, line, &count, 1);
  dc->State().position = {x, y};
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto dc = LookupDC(hdc);
  if (!dc) return CLR_INVALID;
  DrawScope scope(*dc);
  POINT p = dc->ToDevice(x, y);
  // A pixel is named by its left edge, which mirroring turns into its right edge. Where logical 0
  // maps to device edge 100, the pixel meant is 99. GetPixel makes the same shift, so both reach
  // the same pixel.
  if (dc->IsMirrored()) p.x -= 1;
  if (!dc->ClipContains(p.x, p.y)) return CLR_INVALID;
  // Drops the top byte, so the colour returned on success can never equal CLR_INVALID.
  color &= kRgbMask;
  PixelView pixels = dc->Pixels();
  if (pixels.data) {
    if (!pixels.Contains(p.x, p.y)) return CLR_INVALID;
    uint32_t& pixel = pixels.Row(p.y)[p.x];
    // Written straight to the image without the pen or the mix mode; the top byte of the pixel is
    // kept.
    pixel = (pixel & ~kRgbMask) | PixelFromColor(color);
    dc->PixelsChanged();
    return color;
  }
  cairo_t* cr = dc->Cairo();
  if (!cr || !WithinReach(p.x, p.y, p.x, p.y)) return CLR_INVALID;
  cairo_save(cr);
  // Without pixels to write, a filled square of one device unit stands for the pixel. The saved
  // state gives the context its former source back.
  cairo_rectangle(cr, p.x, p.y, 1, 1);
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                       GetBValue(color) / 255.0);
  cairo_fill(cr);
  cairo_restore(cr);
  return color;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  auto dc = LookupDC(hdc);
  if (!dc) return CLR_INVALID;
  DrawScope scope(*dc);
  POINT p = dc->ToDevice(x, y);
  if (dc->IsMirrored()) p.x -= 1;
  PixelView pixels = dc->Pixels();
  // The order counts: the buffer is tested before its bounds, and both before the row is read. A
  // context without pixels cannot be read back and answers CLR_INVALID.
  if (!pixels.data || !pixels.Contains(p.x, p.y) || !dc->ClipContains(p.x, p.y)) {
    return CLR_INVALID;
  }
  return ColorFromPixel(pixels.Row(p.y)[p.x]);
}

namespace {

// A corner of a shaded triangle: its device point and colour.
struct ShadedCorner {
  FigurePoint at;
  double rgb[3];
};

// A mesh pattern shading the part `within` (the triangle cut at the reach)
// as the triangle of `corners` shades it: colour runs linearly across a
// triangle, so a point's colour is its corners' colours weighed by its
// barycentric coordinates, and the part is a fan of triangles from its
// first point.
cairo_pattern_t* ShadedTriangles(const ShadedCorner (&corners)[3], const Figure& within) {
  cairo_pattern_t* pattern = cairo_pattern_create_mesh();
  const FigurePoint& a = corners[0].at;
  const FigurePoint& b = corners[1].at;
  const FigurePoint& c = corners[2].at;
  // Twice the triangle's signed area. The weights below carry the same sign in their numerators,
  // so either winding gives the same colours. A flat triangle would divide by zero; it gets a mesh
  // without patches, which paints nothing and which the caller can still destroy.
  const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (area == 0 || within.size() < 3) return pattern;
  auto colorAt = [&](const FigurePoint& p, int channel) {
    // wb is 1 at corner b and 0 along the side from a to c, and wc does the same for corner c; the
    // first corner takes the rest. Halfway between a and b the weights are 0.5, 0.5 and 0.
    const double wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
    const double wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
    const double mixed = (1 - wb - wc) * corners[0].rgb[channel] + wb * corners[1].rgb[channel] +
                         wc * corners[2].rgb[channel];
    // Rounding can push a weight slightly past the triangle's edge, so the channel is held between
    // 0 and 1.
    return std::clamp(mixed, 0.0, 1.0);
  };
  // A part with 5 points gives 3 triangles: 0-1-2, 0-2-3 and 0-3-4. The fan relies on the part
  // being convex.
  for (size_t i = 1; i + 1 < within.size(); ++i) {
    const FigurePoint fan[3] = {within[0], within[i], within[i + 1]};
    cairo_mesh_pattern_begin_patch(pattern);
    cairo_mesh_pattern_move_to(pattern, fan[0].x, fan[0].y);
    cairo_mesh_pattern_line_to(pattern, fan[1].x, fan[1].y);
    cairo_mesh_pattern_line_to(pattern, fan[2].x, fan[2].y);
    // The fourth corner of the patch is its first again.
    for (unsigned corner = 0; corner < 4; ++corner) {
      const FigurePoint& p = fan[corner % 3];
      cairo_mesh_pattern_set_corner_color_rgb(pattern, corner, colorAt(p, 0), colorAt(p, 1),
                                              colorAt(p, 2));
    }
    cairo_mesh_pattern_end_patch(pattern);
  }
  return pattern;
}

}  // namespace

BOOL GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nMesh,
                  ULONG ulMode) {
  auto dc = LookupDC(hdc);
  if (!dc || !pVertex || !pMesh || ulMode > GRADIENT_FILL_TRIANGLE) return FALSE;
  DrawScope scope(*dc);
  cairo_t* cr = dc->Cairo();
  if (!cr) return FALSE;
  // Vertex channels have 16 bits, of which the upper 8 are used: 0xFF00 gives 255 / 255.0, full
  // intensity.
  auto color = [](cairo_pattern_t* pattern, double offset, const TRIVERTEX& v) {
    cairo_pattern_add_color_stop_rgb(pattern, offset, (v.Red >> 8) / 255.0,
                                     (v.Green >> 8) / 255.0, (v.Blue >> 8) / 255.0);
  };
  cairo_save(cr);
  cairo_set_antialias(cr, dc->State().antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  bool ok = true;
  for (ULONG m = 0; m < nMesh && ok; ++m) {
    cairo_pattern_t* pattern = nullptr;
    cairo_new_path(cr);
    if (ulMode == GRADIENT_FILL_TRIANGLE) {
      const GRADIENT_TRIANGLE& t = static_cast<const GRADIENT_TRIANGLE*>(pMesh)[m];
      if (t.Vertex1 >= nVertex || t.Vertex2 >= nVertex || t.Vertex3 >= nVertex) {
        // Indices are checked before a pattern exists, so leaving the loop here leaks nothing, and
        // the restore below still runs. Entries drawn before the bad one stay on the surface.
        ok = false;
        break;
      }
      ShadedCorner corners[3];
      const ULONG index[3] = {t.Vertex1, t.Vertex2, t.Vertex3};
      for (int i = 0; i < 3; ++i) {
        const TRIVERTEX& v = pVertex[index[i]];
        const POINT p = dc->ToDevice(v.x, v.y);
        corners[i] = {{static_cast<double>(p.x), static_cast<double>(p.y)},
                      {(v.Red >> 8) / 255.0, (v.Green >> 8) / 255.0, (v.Blue >> 8) / 255.0}};
      }
      const Figure within = FillWithinReach({corners[0].at, corners[1].at, corners[2].at});
      // The colours come from the uncut corners and only the outline from the cut part, so cutting
      // does not shift the shading.
      pattern = ShadedTriangles(corners, within);
      AddFigure(cr, within, true);
    } else {
      const GRADIENT_RECT& r = static_cast<const GRADIENT_RECT*>(pMesh)[m];
      if (r.UpperLeft >= nVertex || r.LowerRight >= nVertex) {
        ok = false;
        break;
      }
      const TRIVERTEX& a = pVertex[r.UpperLeft];
      const TRIVERTEX& b = pVertex[r.LowerRight];
      POINT pa = dc->ToDevice(a.x, a.y);
      POINT pb = dc->ToDevice(b.x, b.y);
      // The gradient runs from the first vertex to the second in their own order, while the box
      // below is sorted. If mirroring puts the first vertex on the right, its colour stays with
      // it. The end points are not cut either, so a box cut at the reach keeps its colours in
      // place.
      if (ulMode == GRADIENT_FILL_RECT_H) {
        pattern = cairo_pattern_create_linear(pa.x, 0, pb.x, 0);
      } else {
        pattern = cairo_pattern_create_linear(0, pa.y, 0, pb.y);
      }
      color(pattern, 0, a);
      color(pattern, 1, b);
      const RECT box = RectWithinReach(
          {std::min(pa.x, pb.x), std::min(pa.y, pb.y), std::max(pa.x, pb.x), std::max(pa.y, pb.y)});
      cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    }
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
  }
  cairo_restore(cr);
  return ok ? TRUE : FALSE;
}
