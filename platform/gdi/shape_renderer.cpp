/*
 * Turns the selected pen and brush into Cairo calls or single pixel writes. The pen is first
 * resolved to device units; the renderer's constructor then picks a target, the context's own
 * Cairo handle or a scratch image, and a null m_cr from then on means that nothing is drawn.
 * Callers fill before they outline, and the destructor ends the work by merging the scratch or
 * restoring the Cairo state. Since fill and outline meet on one scratch, a pixel that both cover
 * is mixed with the destination once, in the outline's colour.
 */
#include "platform/gdi/shape_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/device_reach.h"

namespace korvane::gdi {

namespace {

// The on and off lengths of the styles of cosmetic pens, in pixels.
std::vector<double> CosmeticDashes(int style) {
  switch (style) {
    case PS_DASH:
      return {18, 6};
    case PS_DOT:
      return {3, 3};
    case PS_DASHDOT:
      return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
      return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE:
      return {1, 1};
    default:
      return {};
  }
}

// The styles of geometric pens, in multiples of the pen's width.
std::vector<double> GeometricDashes(int style, double width) {
  // A pen 4 pixels wide with PS_DASHDOT gives 12 on, 4 off, 4 on, 4 off. A style without a case
  // gives an empty list, which means a solid line.
  switch (style) {
    case PS_DASH:
      return {3 * width, width};
    case PS_DOT:
      return {width, width};
    case PS_DASHDOT:
      return {3 * width, width, width, width};
    case PS_DASHDOTDOT:
      return {3 * width, width, width, width, width, width};
    default:
      return {};
  }
}

cairo_line_cap_t CapOf(DWORD style) {
  switch (style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
      return CAIRO_LINE_CAP_SQUARE;
    case PS_ENDCAP_FLAT:
      return CAIRO_LINE_CAP_BUTT;
    default:
      return CAIRO_LINE_CAP_ROUND;
  }
}

cairo_line_join_t JoinOf(DWORD style) {
  switch (style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
      return CAIRO_LINE_JOIN_BEVEL;
    case PS_JOIN_MITER:
      return CAIRO_LINE_JOIN_MITER;
    default:
      return CAIRO_LINE_JOIN_ROUND;
  }
}

void SetCairoColor(cairo_t* cr, uint32_t color) {
  cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                       (color & 0xFF) / 255.0);
}

// Walks the pixels of a styled cosmetic line.
class LineStyle {
 public:
  explicit LineStyle(const std::vector<double>& dashes) {
    // Each length is at least one pixel (0.4 becomes 1), so the period in Skip is never zero and
    // the countdown in Next always meets zero.
    for (double d : dashes) m_lengths.push_back(std::max(1, static_cast<int>(std::lround(d))));
    if (!m_lengths.empty()) m_left = m_lengths[0];
  }
  // Steps over n pixels without drawing them.
  void Skip(long long n) {
    if (m_lengths.empty() || n <= 0) return;
    long long period = 0;
    for (int length : m_lengths) period += length;
    // Whole periods leave the style where it was, so only the remainder is walked. With PS_DASH
    // (18 on, 6 off) the period is 24: Skip(100) from the start moves 4 pixels into the dash and
    // leaves 14 of it.
    n %= period;
    while (n > 0) {
      long long step = std::min<long long>(n, m_left);
      n -= step;
      m_left -= static_cast<int>(step);
      if (m_left == 0) {
        m_index = (m_index + 1) % m_lengths.size();
        m_left = m_lengths[m_index];
      }
    }
  }
  // Whether the next pixel is drawn (in a gap: false), and steps on.
  bool Next() {
    if (m_lengths.empty()) return true;
    // Even entries are dashes, odd ones gaps. This is read before the countdown, because m_left
    // still counts the pixel being asked about.
    bool on = (m_index % 2) == 0;
    if (--m_left == 0) {
      m_index = (m_index + 1) % m_lengths.size();
      m_left = m_lengths[m_index];
    }
    return on;
  }

 private:
  std::vector<int> m_lengths;
  size_t m_index = 0;
  int m_left = 0;
};

}  // namespace

PenGeometry PenGeometry::Of(const DeviceContext& dc) {
  PenGeometry g;
  const Pen& pen = *dc.State().pen;
  if (pen.IsNull()) return g;
  g.visible = true;
  g.color = PixelFromColor(pen.Color());
  int style = pen.LineStyle();
  double scale = dc.State().mapping.DeviceLengthX(1.0);
  // A cosmetic extended pen keeps the default width of one pixel, and its dash lengths are pixels
  // that the mapping does not scale.
  if (pen.IsExtended() && !pen.IsGeometric()) {
    g.cosmetic = true;
    g.dashes = style == PS_USERSTYLE
                   ? std::vector<double>(pen.UserStyle().begin(), pen.UserStyle().end())
                   : CosmeticDashes(style);
    return g;
  }
  // A plain pen of width 0 is one pixel wide under any mapping. Other widths follow the mapping's
  // horizontal scale: width 3 at scale 2.5 gives 7.5.
  double width = pen.Width() == 0 && !pen.IsExtended() ? 1.0 : pen.Width() * scale;
  g.width = std::clamp(width, 1.0, kMaxPenWidth);
  // Decided on the width before clamping: 1.4 rounds to 1 and is drawn as a cosmetic line, 1.5
  // rounds to 2 and is stroked with its real width.
  g.cosmetic = std::lround(width) <= 1;
  g.insideFrame = style == PS_INSIDEFRAME;
  if (pen.IsExtended()) {
    g.cap = CapOf(pen.Style());
    g.join = JoinOf(pen.Style());
    if (style == PS_USERSTYLE) {
      for (DWORD entry : pen.UserStyle()) g.dashes.push_back(std::max(1.0, entry * scale));
    } else {
      // A geometric pen that the mapping shrinks to one pixel takes the pixel dashes, as multiples
      // of so small a width would hardly show as a pattern.
      g.dashes = g.cosmetic ? CosmeticDashes(style) : GeometricDashes(style, g.width);
    }
  } else if (g.cosmetic) {
    g.dashes = CosmeticDashes(style);
  }
  // A plain pen wider than one pixel draws solid whatever its style.
  return g;
}

RECT PointBounds(const POINT* points, size_t count, int margin) {
  if (count == 0) return {0, 0, 0, 0};
  RECT r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (size_t i = 1; i < count; ++i) {
    r.left = std::min(r.left, points[i].x);
    r.top = std::min(r.top, points[i].y);
    r.right = std::max(r.right, points[i].x);
    r.bottom = std::max(r.bottom, points[i].y);
  }
  r = GrowRect(r, margin);
  // Turns the largest coordinates, which are still part of the shape, into excluded edges: the
  // single point (5, 5) with margin 0 gives {5, 5, 6, 6}. The tests keep the increment from
  // overflowing.
  if (r.right < INT32_MAX) ++r.right;
  if (r.bottom < INT32_MAX) ++r.bottom;
  return r;
}

// Each early return leaves m_cr null. Active reports this, and the drawing methods and the
// destructor test for it.
ShapeRenderer::ShapeRenderer(DeviceContext& dc, const RECT& bounds) : m_dc(dc) {
  int rop = dc.State().rop2;
  if (rop == R2_NOP) return;
  cairo_t* cr = dc.Cairo();
  if (!cr) return;
  m_area = Intersect(bounds, dc.DeviceBounds());
  // Keeps the area within the image, since PutPixel checks coordinates against m_area alone before
  // it indexes a row.
  if (dc.HasPixels()) {
    m_area = Intersect(m_area, RECT{0, 0, cairo_image_surface_get_width(dc.Surface()),
                                    cairo_image_surface_get_height(dc.Surface())});
  }
  // Nothing outside the clip can change: a shape beyond it draws nothing, and
  // its lines are walked only where the clip lets them through.
  if (dc.State().clip) m_area = Intersect(m_area, dc.State().clip->Box());
  if (m_area.right <= m_area.left || m_area.bottom <= m_area.top) return;
  if (rop != R2_COPYPEN && dc.HasPixels()) {
    // The scratch is only as large as the area, and the translation lets callers go on using
    // device coordinates: with an area starting at (100, 50), device pixel (103, 52) lands on
    // scratch pixel (3, 2). A new image is fully transparent, which is how MergeScratch tells
    // drawn pixels from the rest.
    m_scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_area.right - m_area.left,
                                           m_area.bottom - m_area.top);
    m_cr = cairo_create(m_scratch);
    cairo_translate(m_cr, -m_area.left, -m_area.top);
  } else {
    m_cr = cr;
    // Paired with the restore in the destructor, so the antialiasing, operator, source and line
    // settings made for this shape do not stay on the context.
    cairo_save(m_cr);
  }
  cairo_set_antialias(m_cr, dc.State().antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
}

// The order matters: direct writes are announced to Cairo, the drawing context is released, the
// surface is flushed so that its bytes are current, and only then does MergeScratch read them. The
// surface is freed last.
ShapeRenderer::~ShapeRenderer() {
  if (!m_cr) return;
  if (m_pixelsOpen && !m_scratch) m_dc.PixelsChanged();
  if (m_scratch) {
    if (m_pixelsOpen) cairo_surface_mark_dirty(m_scratch);
    cairo_destroy(m_cr);
    cairo_surface_flush(m_scratch);
    MergeScratch();
    cairo_surface_destroy(m_scratch);
  } else {
    cairo_restore(m_cr);
  }
}

// Builds the clip within m_area on first use and keeps it for the renderer's lifetime, so the
// context's clip has to stay the same while a renderer exists.
const RegionData& ShapeRenderer::Clip() {
  if (!m_clipKnown) {
    // The area lies within the device and the clip's box, so without a clip
    // or with a one-box clip (a part of a window drawn again) it is the clip.
    const std::optional<RegionData>& own = m_dc.State().clip;
    m_clip = !own || own->Complexity() == SIMPLEREGION
                 ? RegionData::FromRect(m_area)
                 : RegionData::Combine(m_dc.EffectiveClip(), RegionData::FromRect(m_area), RGN_AND);
    const std::vector<Band>& bands = m_clip.Bands();
    m_clipIsBox = bands.size() == 1 && bands[0].spans.size() == 1;
    if (m_clipIsBox) {
      m_clipBox = {bands[0].spans[0].left, bands[0].top, bands[0].spans[0].right, bands[0].bottom};
    }
    m_clipKnown = true;
  }
  return m_clip;
}

inline bool ShapeRenderer::ClipContains(int x, int y) {
  // This call has to come first: it fills in m_clipIsBox and m_clipBox, which are read next.
  const RegionData& clip = Clip();
  if (m_clipIsBox) {
    return x >= m_clipBox.left && x < m_clipBox.right && y >= m_clipBox.top && y < m_clipBox.bottom;
  }
  return clip.Contains(x, y);
}

void ShapeRenderer::SetColor(uint32_t color) {
  SetCairoColor(m_cr, color);
  ApplyVectorMix();
}

void ShapeRenderer::SetSource(const Brush& brush) {
  if (brush.SolidSource()) {
    cairo_set_source(m_cr, brush.SolidSource());
    ApplyVectorMix();
    return;
  }
  const DcState& s = m_dc.State();
  cairo_pattern_t* pattern =
      brush.CreateSource(s.textColor, s.bkColor, s.bkMode == OPAQUE, s.brushOrg);
  if (pattern) {
    // The source holds its own reference to the pattern, so ours can be released at once.
    cairo_set_source(m_cr, pattern);
    cairo_pattern_destroy(pattern);
  }
  ApplyVectorMix();
}

// Surfaces without pixels (PDF, recordings) take the mix modes as near as
// Cairo's operators come.
void ShapeRenderer::ApplyVectorMix() {
  // On a scratch the plain colours are wanted, because MergeScratch applies the mix mode later.
  // Elsewhere this has to run after the source is set, since R2_BLACK, R2_WHITE and R2_NOT replace
  // it.
  if (m_scratch) return;
  switch (m_dc.State().rop2) {
    case R2_BLACK:
      SetCairoColor(m_cr, 0);
      break;
    case R2_WHITE:
      SetCairoColor(m_cr, kRgbMask);
      break;
    case R2_NOT:
      SetCairoColor(m_cr, kRgbMask);
      // The difference from white inverts: a channel of 0.2 becomes 0.8, and drawing again brings
      // back 0.2.
      cairo_set_operator(m_cr, CAIRO_OPERATOR_DIFFERENCE);
      break;
    case R2_XORPEN:
    case R2_NOTXORPEN:
      cairo_set_operator(m_cr, CAIRO_OPERATOR_DIFFERENCE);
      break;
    case R2_MASKPEN:
      // Multiplying gives the same result as a bitwise AND, and screening below the same as an OR,
      // where the channels are zero or full; values between only come close.
      cairo_set_operator(m_cr, CAIRO_OPERATOR_MULTIPLY);
      break;
    case R2_MERGEPEN:
      cairo_set_operator(m_cr, CAIRO_OPERATOR_SCREEN);
      break;
    default:
      break;
  }
}

bool ShapeRenderer::Fill(const PathBuilder& path, const Brush& brush, cairo_fill_rule_t rule,
                         bool keepPath) {
  if (!m_cr || brush.IsNull()) return false;
  cairo_new_path(m_cr);
  path(m_cr);
  cairo_set_fill_rule(m_cr, rule);
  SetSource(brush);
  if (keepPath) {
    cairo_fill_preserve(m_cr);
  } else {
    cairo_fill(m_cr);
  }
  return true;
}

void ShapeRenderer::Stroke(const PathBuilder& path, const PenGeometry& pen) {
  if (!m_cr || !pen.visible) return;
  if (path) {
    cairo_new_path(m_cr);
    path(m_cr);
  }
  cairo_set_line_width(m_cr, pen.cosmetic ? 1.0 : pen.width);
  cairo_set_line_cap(m_cr, pen.cosmetic ? CAIRO_LINE_CAP_BUTT : pen.cap);
  cairo_set_line_join(m_cr, pen.cosmetic ? CAIRO_LINE_JOIN_MITER : pen.join);
  cairo_set_miter_limit(m_cr, 10.0);
  if (!pen.dashes.empty()) {
    // In opaque mode the gaps show the background colour: the whole line is stroked solid in it
    // first, keeping the path, and the dashes then go on top.
    if (m_dc.State().bkMode == OPAQUE) {
      cairo_set_dash(m_cr, nullptr, 0, 0);
      SetColor(PixelFromColor(m_dc.State().bkColor));
      cairo_stroke_preserve(m_cr);
    }
    cairo_set_dash(m_cr, pen.dashes.data(), static_cast<int>(pen.dashes.size()), 0);
  } else {
    cairo_set_dash(m_cr, nullptr, 0, 0);
  }
  SetColor(pen.color);
  cairo_stroke(m_cr);
  cairo_set_dash(m_cr, nullptr, 0, 0);
}

inline void ShapeRenderer::PutPixel(int x, int y, uint32_t color) {
  if (x < m_area.left || y < m_area.top || x >= m_area.right || y >= m_area.bottom) return;
  if (m_scratch) {
    // Full alpha marks the pixel as drawn for MergeScratch, which also applies the clip; a direct
    // write has to test the clip itself.
    m_pixels.Row(y - m_area.top)[x - m_area.left] = 0xFF000000u | color;
  } else if (ClipContains(x, y)) {
    uint32_t& p = m_pixels.Row(y)[x];
    p = (p & ~kRgbMask) | color;
  }
}

void ShapeRenderer::CosmeticLines(const POINT* points, size_t count, bool closed,
                                  const PenGeometry& pen) {
  if (!m_cr || !pen.visible || count == 0) return;
  // Pixel-exact lines unless the surface has no pixels or smooth edges were asked for.
  if (!m_dc.HasPixels() || m_dc.State().antialias) {
    Stroke([&](cairo_t* cr) { AddPointsWithinReach(cr, points, count, 0.5, closed, false); }, pen);
    return;
  }
  if (!m_pixelsOpen) {
    if (m_scratch) {
      // Brings earlier Cairo drawing, such as the shape's fill, into the image's bytes before
      // lines are written over it. The stride comes in bytes and is divided by 4 to count pixels.
      cairo_surface_flush(m_scratch);
      m_pixels.data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_scratch));
      m_pixels.width = cairo_image_surface_get_width(m_scratch);
      m_pixels.height = cairo_image_surface_get_height(m_scratch);
      m_pixels.stride = cairo_image_surface_get_stride(m_scratch) / 4;
    } else {
      m_pixels = m_dc.Pixels();
    }
    m_pixelsOpen = true;
  }
  bool opaque = m_dc.State().bkMode == OPAQUE;
  uint32_t gapColor = PixelFromColor(m_dc.State().bkColor);
  LineStyle style(pen.dashes);
  size_t segments = closed ? count : count - 1;
  for (size_t i = 0; i < segments; ++i) {
    POINT a = points[i];
    POINT b = points[(i + 1) % count];
    // Bresenham's line in closed form: step k along the major axis moves the
    // minor one by k * minor / major, rounded half up. Only the steps that
    // can reach the drawn area are walked, so a line may run far outside it.
    long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
    long long steps = std::max(std::llabs(dx), std::llabs(dy));
    // A repeated point covers no pixel and leaves the style alone; skipping it also avoids
    // dividing by zero below.
    if (steps == 0) continue;
    // From (0, 0) to (5, 2) there are 5 steps, and k = 0 to 4 gives (0, 0), (1, 0), (2, 1), (3,
    // 1), (4, 2). The offset is worked out on absolute values and negated afterwards, so lines in
    // opposite directions mirror each other.
    auto at = [&](long long k, long long* x, long long* y) {
      bool xMajor = std::llabs(dx) >= std::llabs(dy);
      long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
      long long along = (major < 0 ? -k : k);
      // Level and upright lines (every box outline) never move across.
      long long across = minor == 0 ? 0 : (2 * k * std::llabs(minor) + steps) / (2 * steps);
      if (minor < 0) across = -across;
      *x = a.x + (xMajor ? along : across);
      *y = a.y + (xMajor ? across : along);
    };
    long long first = 0, last = steps;
    VisibleSteps(a, b, steps, &first, &last);
    // Steps that are not walked still use up the style, here and after the loop, so the dashes do
    // not shift when part of the line is outside the area.
    style.Skip(first);
    for (long long k = first; k < last; ++k) {
      long long x, y;
      at(k, &x, &y);
      if (style.Next()) {
        PutPixel(static_cast<int>(x), static_cast<int>(y), pen.color);
      } else if (opaque) {
        PutPixel(static_cast<int>(x), static_cast<int>(y), gapColor);
      }
    }
    style.Skip(steps - last);
  }
}

// The steps [first, last) of a line of `steps` pixels from a to b that can
// fall inside the drawn area (grown by a pixel): the line clipped against
// the area's slab on each axis.
void ShapeRenderer::VisibleSteps(POINT a, POINT b, long long steps, long long* first,
                                 long long* last) const {
  // t0 and t1 are fractions of the line, narrowed by each axis in turn. For a level line from x =
  // 0 to 1000 and an area from 100 to 200 they become 0.099 and 0.201, so roughly steps 98 to 202
  // remain; the extra step at either end absorbs rounding.
  double t0 = 0, t1 = 1;
  auto clip = [&](double p0, double p1, double low, double high) {
    double d = p1 - p0;
    if (d == 0) {
      // A line parallel to the slab would divide by zero. Outside the slab, t1 = -1 makes the
      // range empty, as t0 is never below 0.
      if (p0 < low || p0 > high) t1 = -1;
      return;
    }
    double ta = (low - p0) / d, tb = (high - p0) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  };
  clip(a.x, b.x, m_area.left - 1.0, m_area.right + 1.0);
  clip(a.y, b.y, m_area.top - 1.0, m_area.bottom + 1.0);
  if (t1 < t0) {
    *first = *last = steps;
    return;
  }
  *first = std::max(0LL, static_cast<long long>(std::floor(t0 * steps)) - 1);
  *last = std::min(steps, static_cast<long long>(std::ceil(t1 * steps)) + 1);
}

void ShapeRenderer::MergeScratch() {
  PixelView dest = m_dc.Pixels();
  if (!dest.data) return;
  const uint32_t* scratch = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(m_scratch));
  int stride = cairo_image_surface_get_stride(m_scratch) / 4;
  int rop = m_dc.State().rop2;
  for (const Band& band : Clip().Bands()) {
    for (int y = band.top; y < band.bottom; ++y) {
      const uint32_t* from = scratch + static_cast<ptrdiff_t>(y - m_area.top) * stride;
      uint32_t* to = dest.Row(y);
      for (const Span& span : band.spans) {
        for (int x = span.left; x < span.right; ++x) {
          uint32_t s = from[x - m_area.left];
          // Pixels that nothing was drawn on have alpha 0 and must be passed over, or R2_NOT would
          // invert the entire area instead of the shape.
          if ((s >> 24) < 0x80) continue;
          // Only the colour bits are mixed; the destination's top byte stays as it was.
          to[x] = (to[x] & ~kRgbMask) | ApplyRop2(rop, s & kRgbMask, to[x] & kRgbMask);
        }
      }
    }
  }
  m_dc.PixelsChanged();
}

}  // namespace korvane::gdi
