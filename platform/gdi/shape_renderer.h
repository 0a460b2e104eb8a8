// Draws one shape of a drawing call with the context's pen, brush and mix
// mode. Fills and wide lines go through Cairo without antialiasing (unless the
// context asks for it); lines of cosmetic pens on image surfaces are set pixel
// by pixel, as GDI sets them. With a mix mode other than R2_COPYPEN on an
// image surface, the shape is drawn on a scratch surface first and then
// combined with the destination pixel by pixel, so that R2_NOT and R2_XORPEN
// drawn twice restore every pixel.
#pragma once

#include <cairo.h>

#include <functional>
#include <vector>

#include "platform/gdi/device_context.h"

namespace korvane::gdi {

// The selected pen in device units.
struct PenGeometry {
  bool visible = false;
  bool cosmetic = true;  // one device pixel wide
  bool insideFrame = false;
  double width = 1;
  uint32_t color = 0;
  cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
  cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
  std::vector<double> dashes;  // on and off lengths; empty for a solid line

  static PenGeometry Of(const DeviceContext& dc);
};

using PathBuilder = std::function<void(cairo_t*)>;

class ShapeRenderer {
 public:
  // `bounds`: the device rectangle that everything drawn stays inside.
  ShapeRenderer(DeviceContext& dc, const RECT& bounds);
  ~ShapeRenderer();
  ShapeRenderer(const ShapeRenderer&) = delete;
  ShapeRenderer& operator=(const ShapeRenderer&) = delete;

  // False when nothing can show (R2_NOP, or the bounds lie outside the surface).
  bool Active() const { return m_cr != nullptr; }

  // Fills the path with a brush (device units), by the given rule. With
  // `keepPath` the path stays for the Stroke that follows, when the brush
  // fills (true is answered then).
  bool Fill(const PathBuilder& path, const Brush& brush, cairo_fill_rule_t rule,
            bool keepPath = false);
  // Strokes the path with the pen, which is not cosmetic, or any pen on a
  // surface without pixels (there a cosmetic pen is one device unit wide).
  // An empty builder strokes the path that the last Fill kept.
  void Stroke(const PathBuilder& path, const PenGeometry& pen);
  // A polyline of a cosmetic pen: each segment leaves out its last point, a
  // closed figure joins the last point to the first. Styled pens keep their
  // style running from segment to segment.
  void CosmeticLines(const POINT* points, size_t count, bool closed, const PenGeometry& pen);

 private:
  void SetSource(const Brush& brush);
  void SetColor(uint32_t color);
  void ApplyVectorMix();
  void PutPixel(int x, int y, uint32_t color);
  void VisibleSteps(POINT a, POINT b, long long steps, long long* first, long long* last) const;
  void MergeScratch();
  const RegionData& Clip();
  // Whether the clip holds device pixel (x, y); a clip of one box is tested
  // without searching its bands.
  bool ClipContains(int x, int y);

  DeviceContext& m_dc;
  cairo_t* m_cr = nullptr;
  RECT m_area{};  // the part of the device drawn on
  cairo_surface_t* m_scratch = nullptr;
  PixelView m_pixels;  // the scratch's or the surface's pixels, for cosmetic lines
  bool m_pixelsOpen = false;
  bool m_clipKnown = false;
  RegionData m_clip;
  bool m_clipIsBox = false;
  RECT m_clipBox{};
};

// Bounds of a set of device points, grown by a margin.
RECT PointBounds(const POINT* points, size_t count, int margin);

}  // namespace korvane::gdi
