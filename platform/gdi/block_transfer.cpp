#include "platform/gdi/block_transfer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/device_reach.h"

namespace korvane::gdi {

namespace {

bool IsMonochromeTarget(const DeviceContext& dc) {
  return dc.Type() == DcKind::Memory && dc.State().bitmap && dc.State().bitmap->IsMonochrome();
}

RegionData ClippedArea(DeviceContext& dc, const RegionData& area) {
  RegionData region = RegionData::Combine(area, dc.EffectiveClip(), RGN_AND);
  PixelView pixels = dc.Pixels();
  if (pixels.data) {
    region = RegionData::Combine(region, RegionData::FromRect(0, 0, pixels.width, pixels.height),
                                 RGN_AND);
  }
  return region;
}

void SetColor(cairo_t* cr, uint32_t pixel) {
  cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0,
                       (pixel & 0xFF) / 255.0);
}

void AddRectangle(cairo_t* cr, const RECT& rect) {
  const RECT r = RectWithinReach(rect);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void AddRegionPath(cairo_t* cr, const RegionData& region) {
  for (const Band& band : region.Bands()) {
    for (const Span& span : band.spans) AddRectangle(cr, {span.left, band.top, span.right, band.bottom});
  }
}

// The source pixels [from, to) that one destination pixel stands for along
// one axis; a single pixel unless the image shrinks and the mode combines.
struct SourceRange {
  int from;
  int to;
};

std::vector<SourceRange> AxisRanges(int destFrom, int destTo, int d0, int d1, int s0, int s1,
                                    bool combine) {
  std::vector<SourceRange> ranges;
  double scale = (static_cast<double>(s1) - s0) / (static_cast<double>(d1) - d0);
  bool shrinking = std::fabs(scale) > 1.0;
  for (int x = destFrom; x < destTo; ++x) {
    double a = s0 + (static_cast<double>(x) - d0) * scale;
    double b = a + scale;
    if (combine && shrinking) {
      double lo = std::min(a, b), hi = std::max(a, b);
      int from = static_cast<int>(std::floor(lo + 1e-9));
      int to = std::max(from + 1, static_cast<int>(std::ceil(hi - 1e-9)));
      ranges.push_back({from, to});
    } else {
      int centre = static_cast<int>(std::floor((a + b) / 2));
      ranges.push_back({centre, centre + 1});
    }
  }
  return ranges;
}

// Combines the source pixels of a block into one, by the stretching mode.
uint32_t CombineBlock(const PixelView& src, const SourceRange& xs, const SourceRange& ys, int mode,
                      bool* any) {
  uint32_t andValue = kRgbMask, orValue = 0;
  uint32_t r = 0, g = 0, b = 0, n = 0;
  for (int y = std::max(ys.from, 0); y < std::min(ys.to, src.height); ++y) {
    const uint32_t* row = src.Row(y);
    for (int x = std::max(xs.from, 0); x < std::min(xs.to, src.width); ++x) {
      uint32_t p = row[x] & kRgbMask;
      andValue &= p;
      orValue |= p;
      r += (p >> 16) & 0xFF;
      g += (p >> 8) & 0xFF;
      b += p & 0xFF;
      ++n;
    }
  }
  *any = n > 0;
  if (n == 0) return 0;
  switch (mode) {
    case BLACKONWHITE:
      return andValue;
    case WHITEONBLACK:
      return orValue;
    default:
      return ((r / n) << 16) | ((g / n) << 8) | (b / n);
  }
}

cairo_operator_t VectorOperator(uint8_t table) {
  switch (table) {
    case 0x88:  // SRCAND
      return CAIRO_OPERATOR_MULTIPLY;
    case 0xEE:  // SRCPAINT
      return CAIRO_OPERATOR_SCREEN;
    case 0x66:  // SRCINVERT
      return CAIRO_OPERATOR_DIFFERENCE;
    default:
      return CAIRO_OPERATOR_OVER;
  }
}

// The source pixels of `area` (which lies within the source) as a surface
// in the destination's colours; null when Cairo cannot make it.
cairo_surface_t* SourceSurface(const DeviceContext& dc, const SourceImage& source, const RECT& area,
                               bool invert) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  cairo_surface_t* surface = cairo_image_surface_create(
      source.alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  int stride = cairo_image_surface_get_stride(surface) / 4;
  uint32_t text = PixelFromColor(dc.State().textColor), bk = PixelFromColor(dc.State().bkColor);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = source.pixels.Row(area.top + y) + area.left;
    for (int x = 0; x < width; ++x) {
      uint32_t p = row[x];
      if (source.monochrome) p = (p & kRgbMask) ? bk : text;
      if (invert) p ^= kRgbMask;
      data[y * stride + x] = source.alpha ? p : (0xFF000000u | p);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

void VectorTransfer(DeviceContext& dc, POINT d0, POINT d1, const SourceImage& source, POINT s0,
                    POINT s1, uint8_t table, bool alpha) {
  cairo_t* cr = dc.Cairo();
  if (!cr) return;
  if (s0.x == s1.x || s0.y == s1.y || d0.x == d1.x || d0.y == d1.y) return;
  // Only the source's own pixels are drawn: a destination pixel that stands
  // for none stays as it is, as on image surfaces.
  const RECT area = Intersect(RECT{std::min(s0.x, s1.x), std::min(s0.y, s1.y), std::max(s0.x, s1.x),
                                   std::max(s0.y, s1.y)},
                              RECT{0, 0, source.pixels.width, source.pixels.height});
  if (area.right <= area.left || area.bottom <= area.top) return;
  cairo_surface_t* image = SourceSurface(dc, source, area, table == 0x33);
  if (!image) return;
  cairo_save(cr);
  AddRectangle(cr, {std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x),
                    std::max(d0.y, d1.y)});
  cairo_clip(cr);
  cairo_translate(cr, d0.x, d0.y);
  cairo_scale(cr, (static_cast<double>(d1.x) - d0.x) / (static_cast<double>(s1.x) - s0.x),
              (static_cast<double>(d1.y) - d0.y) / (static_cast<double>(s1.y) - s0.y));
  cairo_translate(cr, -s0.x, -s0.y);
  cairo_set_source_surface(cr, image, area.left, area.top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, alpha ? CAIRO_OPERATOR_OVER : VectorOperator(table));
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

}  // namespace

namespace {

// The operations that Cairo paints itself, and every operation on a
// context without pixels of its own.
bool FillsWithCairo(DeviceContext& dc, uint8_t table) {
  return table == 0xF0 || table == 0x00 || table == 0xFF || !dc.HasPixels();
}

// Fills the path that `addPath` adds with Cairo, as the operation asks.
template <class AddPath>
void CairoPatternFill(DeviceContext& dc, uint8_t table, const Brush* brush, AddPath addPath) {
  // Cairo clips to the context's clip and the surface itself. Every user of
  // the context's Cairo state sets what it needs, so none is saved here.
  cairo_t* cr = dc.Cairo();
  if (!cr) return;
  const DcState& s = dc.State();
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_new_path(cr);
  addPath(cr);
  cairo_operator_t op = CAIRO_OPERATOR_OVER;
  switch (table) {
    case 0x00:
      SetColor(cr, 0);
      break;
    case 0xFF:
      SetColor(cr, kRgbMask);
      break;
    case 0x55:  // DSTINVERT
      SetColor(cr, kRgbMask);
      op = CAIRO_OPERATOR_DIFFERENCE;
      break;
    default:
      if (!brush || brush->IsNull()) return;
      if (brush->SolidSource()) {
        cairo_set_source(cr, brush->SolidSource());
      } else {
        cairo_pattern_t* pattern =
            brush->CreateSource(s.textColor, s.bkColor, s.bkMode == OPAQUE, s.brushOrg);
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
      }
      if (table == 0x5A) op = CAIRO_OPERATOR_DIFFERENCE;
  }
  cairo_set_operator(cr, op);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

}  // namespace

void PatternFill(DeviceContext& dc, const RECT& area, const Brush* brush, DWORD rop) {
  const uint8_t table = Rop3Table(rop);
  if (!FillsWithCairo(dc, table)) {
    PatternFill(dc, RegionData::FromRect(area), brush, rop);
    return;
  }
  if (Rop3UsesPattern(table) && (!brush || brush->IsNull())) return;
  // The one rectangle of the region that FromRect would make, without making it.
  const int left = std::min(area.left, area.right), right = std::max(area.left, area.right);
  const int top = std::min(area.top, area.bottom), bottom = std::max(area.top, area.bottom);
  if (right <= left || bottom <= top) return;
  CairoPatternFill(dc, table, brush, [&](cairo_t* cr) { AddRectangle(cr, {left, top, right, bottom}); });
}

void PatternFill(DeviceContext& dc, const RegionData& area, const Brush* brush, DWORD rop) {
  uint8_t table = Rop3Table(rop);
  bool usesPattern = Rop3UsesPattern(table);
  if (usesPattern && (!brush || brush->IsNull())) return;
  if (area.IsEmpty()) return;
  const DcState& s = dc.State();
  if (FillsWithCairo(dc, table)) {
    CairoPatternFill(dc, table, brush, [&](cairo_t* cr) { AddRegionPath(cr, area); });
    return;
  }
  RegionData region = ClippedArea(dc, area);
  if (region.IsEmpty()) return;
  PixelView pixels = dc.Pixels();
  for (const Band& band : region.Bands()) {
    for (int y = band.top; y < band.bottom; ++y) {
      uint32_t* row = pixels.Row(y);
      for (const Span& span : band.spans) {
        for (int x = span.left; x < span.right; ++x) {
          uint32_t pattern = 0;
          if (usesPattern &&
              !brush->PixelAt(x, y, s.textColor, s.bkColor, true, s.brushOrg, &pattern)) {
            continue;
          }
          row[x] = (row[x] & ~kRgbMask) | ApplyRop3(table, pattern, 0, row[x] & kRgbMask);
        }
      }
    }
  }
  dc.PixelsChanged();
}

namespace {

// A copy that only shifts pixels: every destination pixel takes the source
// pixel at a fixed offset. Rows and pixels are walked in the order that reads
// each source pixel before it is overwritten, so the source may be the
// destination's own pixels (a scroll).
void CopyShiftedPixels(const PixelView& dest, const PixelView& src, const RegionData& region, int dx,
                       int dy) {
  const std::vector<Band>& bands = region.Bands();
  const bool upwards = dy < 0;
  const bool leftwards = dy == 0 && dx < 0;
  auto copyRow = [&](int y) {
    const int sy = y + dy;
    if (sy < 0 || sy >= src.height) return;
    uint32_t* to = dest.Row(y);
    const uint32_t* from = src.Row(sy);
    const Band* band = nullptr;
    for (const Band& b : bands) {
      if (y >= b.top && y < b.bottom) {
        band = &b;
        break;
      }
    }
    if (band == nullptr) return;
    // A run of pixels: the source pixels are read into a buffer of their own
    // before any of the run is written, so that the combining loop never
    // reads what it wrote and can run on whole vectors.
    auto copyRun = [&](int x, int count) {
      constexpr int kRun = 64;
      uint32_t source[kRun];
      std::memcpy(source, from + x + dx, static_cast<size_t>(count) * sizeof(uint32_t));
      uint32_t* target = to + x;
      auto combine = [&](int i) { target[i] = (target[i] & ~kRgbMask) | (source[i] & kRgbMask); };
      if (count == kRun) {
        for (int i = 0; i < kRun; ++i) combine(i);  // a fixed count: whole vectors
      } else {
        for (int i = 0; i < count; ++i) combine(i);
      }
    };
    auto copySpan = [&](const Span& span) {
      constexpr int kRun = 64;
      const int left = std::max(span.left, -dx);
      const int right = std::min(span.right, src.width - dx);
      if (left >= right) return;
      // Runs from the end that the shift reads away from: each run reads only
      // pixels that no earlier run wrote.
      if (leftwards) {
        for (int end = right; end > left; end -= kRun) {
          const int start = std::max(left, end - kRun);
          copyRun(start, end - start);
        }
      } else {
        for (int start = left; start < right; start += kRun)
          copyRun(start, std::min(kRun, right - start));
      }
    };
    if (leftwards) {
      for (auto span = band->spans.rbegin(); span != band->spans.rend(); ++span) copySpan(*span);
    } else {
      for (const Span& span : band->spans) copySpan(span);
    }
  };
  const RECT box = region.Box();
  if (upwards) {
    for (int y = box.bottom - 1; y >= box.top; --y) copyRow(y);
  } else {
    for (int y = box.top; y < box.bottom; ++y) copyRow(y);
  }
}

// An unscaled transfer without a pattern: each destination pixel combines
// with the source pixel at a fixed offset, in the order the general loop
// takes (rows down, pixels right). `convert` maps a source pixel to the
// destination's kind (a one-bit source to the text or background colour and
// back); the common operations get loops of their own, which the compiler
// can run on whole vectors.
template <class Convert>
void CombineUnscaledPixels(const PixelView& dest, const PixelView& src, const RegionData& region, int dx, int dy,
                           uint8_t table, Convert convert) {
  auto walk = [&](auto op) {
    for (const Band& band : region.Bands()) {
      for (int y = band.top; y < band.bottom; ++y) {
        const int sy = y + dy;
        if (sy < 0 || sy >= src.height) continue;
        uint32_t* to = dest.Row(y);
        const uint32_t* from = src.Row(sy);
        for (const Span& span : band.spans) {
          const int left = std::max(span.left, -dx);
          const int right = std::min(span.right, src.width - dx);
          for (int x = left; x < right; ++x) {
            const uint32_t p = convert(from[x + dx] & kRgbMask);
            to[x] = (to[x] & ~kRgbMask) | (op(p, to[x] & kRgbMask) & kRgbMask);
          }
        }
      }
    }
  };
  switch (table) {
    case 0xCC: walk([](uint32_t p, uint32_t) { return p; }); break;
    case 0x88: walk([](uint32_t p, uint32_t d) { return p & d; }); break;
    case 0xEE: walk([](uint32_t p, uint32_t d) { return p | d; }); break;
    case 0x66: walk([](uint32_t p, uint32_t d) { return p ^ d; }); break;
    case 0x33: walk([](uint32_t p, uint32_t) { return ~p; }); break;
    default: walk([table](uint32_t p, uint32_t d) { return ApplyRop3(table, 0, p, d); }); break;
  }
}

}  // namespace

void TransferPixels(DeviceContext& dc, POINT d0, POINT d1, const SourceImage& source, POINT s0,
                    POINT s1, DWORD rop) {
  uint8_t table = Rop3Table(rop);
  if (d0.x == d1.x || d0.y == d1.y || s0.x == s1.x || s0.y == s1.y) return;
  if (!Rop3UsesSource(table)) {
    RECT box{std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x),
             std::max(d0.y, d1.y)};
    PatternFill(dc, RegionData::FromRect(box), dc.State().brush.get(), rop);
    return;
  }
  if (!dc.HasPixels()) {
    VectorTransfer(dc, d0, d1, source, s0, s1, table, false);
    return;
  }
  RECT box{std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x),
           std::max(d0.y, d1.y)};
  RegionData region = ClippedArea(dc, RegionData::FromRect(box));
  if (region.IsEmpty()) return;
  box = region.Box();  // only the pixels that can change
  const DcState& s = dc.State();
  int mode = s.stretchMode;
  bool combine = mode != COLORONCOLOR;
  std::vector<SourceRange> columns = AxisRanges(box.left, box.right, d0.x, d1.x, s0.x, s1.x, combine);
  std::vector<SourceRange> rows = AxisRanges(box.top, box.bottom, d0.y, d1.y, s0.y, s1.y, combine);
  bool destMono = IsMonochromeTarget(dc);
  uint32_t text = PixelFromColor(s.textColor), bk = PixelFromColor(s.bkColor);
  uint32_t sourceBk = PixelFromColor(source.bkColor);
  bool usesPattern = Rop3UsesPattern(table);
  const Brush* brush = s.brush.get();
  if (usesPattern && (!brush || brush->IsNull())) return;

  PixelView dest = dc.Pixels();
  const PixelView& src = source.pixels;
  const bool unscaled = int64_t{d1.x} - d0.x == int64_t{s1.x} - s0.x &&
                        int64_t{d1.y} - d0.y == int64_t{s1.y} - s0.y && d1.x > d0.x && d1.y > d0.y;
  if (table == 0xCC && unscaled && source.monochrome == destMono) {
    // A shift past every pixel of both surfaces copies nothing.
    const int64_t shiftX = int64_t{s0.x} - d0.x, shiftY = int64_t{s0.y} - d0.y;
    if (std::llabs(shiftX) <= 2 * kMaxBitmapSide && std::llabs(shiftY) <= 2 * kMaxBitmapSide)
      CopyShiftedPixels(dest, src, region, static_cast<int>(shiftX), static_cast<int>(shiftY));
    dc.PixelsChanged();
    return;
  }
  const int64_t shiftX = int64_t{s0.x} - d0.x, shiftY = int64_t{s0.y} - d0.y;
  if (unscaled && !usesPattern && std::llabs(shiftX) <= 2 * kMaxBitmapSide && std::llabs(shiftY) <= 2 * kMaxBitmapSide) {
    const int dx = static_cast<int>(shiftX), dy = static_cast<int>(shiftY);
    if (source.monochrome && !destMono) {
      CombineUnscaledPixels(dest, src, region, dx, dy, table, [&](uint32_t p) { return p ? bk : text; });
    } else if (!source.monochrome && destMono) {
      CombineUnscaledPixels(dest, src, region, dx, dy, table,
                            [&](uint32_t p) { return p == sourceBk ? kRgbMask : 0u; });
    } else {
      CombineUnscaledPixels(dest, src, region, dx, dy, table, [](uint32_t p) { return p; });
    }
    dc.PixelsChanged();
    return;
  }
  for (const Band& band : region.Bands()) {
    for (int y = band.top; y < band.bottom; ++y) {
      const SourceRange& ys = rows[y - box.top];
      uint32_t* row = dest.Row(y);
      for (const Span& span : band.spans) {
        for (int x = span.left; x < span.right; ++x) {
          const SourceRange& xs = columns[x - box.left];
          uint32_t p;
          if (xs.to - xs.from == 1 && ys.to - ys.from == 1) {
            if (!src.Contains(xs.from, ys.from)) continue;
            p = src.Row(ys.from)[xs.from] & kRgbMask;
          } else {
            bool any;
            p = CombineBlock(src, xs, ys, mode, &any);
            if (!any) continue;
          }
          if (source.monochrome && !destMono) {
            p = p ? bk : text;
          } else if (!source.monochrome && destMono) {
            p = p == sourceBk ? kRgbMask : 0;
          }
          uint32_t d = row[x] & kRgbMask;
          uint32_t result;
          if (table == 0xCC) {
            result = p;
          } else {
            uint32_t pattern = 0;
            if (usesPattern) brush->PixelAt(x, y, s.textColor, s.bkColor, true, s.brushOrg, &pattern);
            result = ApplyRop3(table, pattern, p, d);
          }
          row[x] = (row[x] & ~kRgbMask) | result;
        }
      }
    }
  }
  dc.PixelsChanged();
}

void BlendPixels(DeviceContext& dc, const RECT& dest, const SourceImage& source,
                 const RECT& from) {
  POINT d0{dest.left, dest.top}, d1{dest.right, dest.bottom};
  POINT s0{from.left, from.top}, s1{from.right, from.bottom};
  if (dest.right <= dest.left || dest.bottom <= dest.top) return;
  if (!dc.HasPixels()) {
    VectorTransfer(dc, d0, d1, source, s0, s1, 0xCC, true);
    return;
  }
  RegionData region = ClippedArea(dc, RegionData::FromRect(dest));
  if (region.IsEmpty()) return;
  RECT box = region.Box();
  std::vector<SourceRange> columns = AxisRanges(box.left, box.right, d0.x, d1.x, s0.x, s1.x, false);
  std::vector<SourceRange> rows = AxisRanges(box.top, box.bottom, d0.y, d1.y, s0.y, s1.y, false);
  PixelView pixels = dc.Pixels();
  for (const Band& band : region.Bands()) {
    for (int y = band.top; y < band.bottom; ++y) {
      uint32_t* row = pixels.Row(y);
      int sy = rows[y - box.top].from;
      for (const Span& span : band.spans) {
        for (int x = span.left; x < span.right; ++x) {
          int sx = columns[x - box.left].from;
          if (!source.pixels.Contains(sx, sy)) continue;
          uint32_t p = source.pixels.Row(sy)[sx];
          uint32_t a = p >> 24;
          uint32_t d = row[x];
          uint32_t out = 0;
          for (int shift = 0; shift < 24; shift += 8) {
            uint32_t sc = (p >> shift) & 0xFF, dc8 = (d >> shift) & 0xFF;
            uint32_t c = std::min<uint32_t>(255, sc + dc8 * (255 - a) / 255);
            out |= c << shift;
          }
          row[x] = (d & ~kRgbMask) | out;
        }
      }
    }
  }
  dc.PixelsChanged();
}

SourceImage SourceOf(Bitmap& bitmap) {
  SourceImage source;
  source.pixels = bitmap.Pixels();
  source.monochrome = bitmap.IsMonochrome();
  source.alpha = bitmap.HasAlpha();
  return source;
}

bool DecodeDibToPixels(const BITMAPINFO* info, UINT usage, const void* bits,
                       const std::vector<PALETTEENTRY>* palette, std::vector<uint32_t>* pixels,
                       int* width, int* height, bool* topDown) {
  DibLayout layout;
  std::string error;
  if (!bits || !DescribeDib(info, usage, palette, &layout, &error)) return false;
  if (static_cast<long long>(layout.width) * layout.height > kMaxBitmapPixels) return false;
  pixels->assign(static_cast<size_t>(layout.width) * layout.height, 0);
  PixelView view{pixels->data(), layout.width, layout.height, layout.width};
  ReadDibRows(layout, static_cast<const uint8_t*>(bits), view, 0, layout.height);
  *width = layout.width;
  *height = layout.height;
  *topDown = layout.topDown;
  return true;
}

}  // namespace korvane::gdi
