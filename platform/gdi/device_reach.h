// How far drawing reaches from the device origin. Cairo keeps device
// coordinates in 24.8 fixed point, so a point beyond 2^23 units wraps
// around and a path through it is drawn in the wrong place; and Cairo's
// scan conversion of a recording played into a surface takes time and
// memory that grow with the height of what it draws, however little of it
// shows (a damaged metafile's sliver of an ellipse ten million units tall
// took gigabytes). Geometry is therefore cut at kDeviceReach, 2^16 units,
// before Cairo sees it. Shapes keep their exact course within the reach
// (polygons are clipped, an ellipse follows its true curve); nothing beyond
// it is drawn. No surface shows it: image surfaces are at most 32767
// pixels, a 600 dpi page is some 7000, and 2^16 units of a recording's
// reference device are 68 cm at 96 dpi.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace korvane::gdi {

constexpr double kDeviceReach = 1 << 16;
// How far a metafile's recording reaches from its device origin. Cairo
// plays a recording of two or more shapes whose parts within its bounds
// span more than about 47,000 units (slivers and nearly level edges across
// the whole reach) at a cost without bound: millions of small blocks and
// gigabytes for a 32 by 32 picture, whatever the scale it is played at.
// A recording is therefore bounded by 2^14 units on every side of its
// origin, 2^15 across: the most of its shapes Cairo plays is well below
// that, and a 600 dpi A3 page (7016 by 9921 units) still fits.
constexpr double kMetafileReach = 1 << 14;
// Pens are at most this wide, so that a stroke along a cut path, its joins
// and caps stay within Cairo's range.
constexpr double kMaxPenWidth = kDeviceReach / 16;

struct FigurePoint {
  double x, y;
};
using Figure = std::vector<FigurePoint>;

// Whether the box lies within the reach.
bool WithinReach(double left, double top, double right, double bottom);
inline bool WithinReach(const RECT& box) {
  return WithinReach(box.left, box.top, box.right, box.bottom);
}
// The part of the rectangle within the reach (empty when none is).
RECT RectWithinReach(const RECT& rect);

// The part of a closed figure within the reach, as one closed figure to
// fill: every point within the reach keeps its winding number.
Figure FillWithinReach(const Figure& figure);
// The runs of a figure's outline (closed: back to its first point) that lie
// within the reach.
std::vector<Figure> OutlineWithinReach(const Figure& figure, bool closed);

// The true ellipse inscribed in the box, as a figure whose chords leave the
// curve by at most a tenth of a unit within the reach; beyond the reach its
// points are sparse, and its chords never enter the reach there.
Figure EllipseFigure(double left, double top, double right, double bottom);
// A rectangle whose corners are quarter ellipses of radii rx and ry, the
// same way.
Figure RoundRectFigure(double left, double top, double right, double bottom, double rx,
                       double ry);

// Adds the figure to Cairo's path, closed or open.
void AddFigure(cairo_t* cr, const Figure& figure, bool closed);
// Adds a figure cut at the reach: to be filled, or its outline (closed or
// open) to be stroked.
void AddFigureWithinReach(cairo_t* cr, const Figure& figure, bool closed, bool fill);
// Adds device points, each moved by `offset` on both axes, as a polygon to
// fill or an outline (closed or open) to stroke: as they are when they lie
// within the reach, else cut at it.
void AddPointsWithinReach(cairo_t* cr, const POINT* points, size_t count, double offset,
                          bool closed, bool fill);

// A coordinate summed in 64 bits, held within what a LONG holds: callers'
// and records' coordinates reach the whole range, and their sums must not
// overflow.
LONG HeldInLong(int64_t value);
inline LONG AddCoordinates(LONG a, int64_t b) { return HeldInLong(a + b); }

// The rectangle grown by `margin` on every side, held within what a LONG
// holds.
RECT GrowRect(const RECT& rect, int margin);
// The common part of two rectangles (empty, at the first's corner, when
// they do not meet).
RECT Intersect(const RECT& a, const RECT& b);

}  // namespace korvane::gdi
