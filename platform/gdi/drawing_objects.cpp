#include "platform/gdi/drawing_objects.h"

namespace korvane::gdi {

namespace {

// The hatch cells: bit (7 - x) of row y is set where the hatch draws.
constexpr uint8_t kHatchRows[6][8] = {
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                              // HS_HORIZONTAL
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},         // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},         // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},         // HS_BDIAGONAL
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},         // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},         // HS_DIAGCROSS
};

uint32_t Opaque(uint32_t pixel) { return 0xFF000000u | (pixel & kRgbMask); }

// The cell a hatch or monochrome pattern paints with, as an ARGB32 surface.
cairo_surface_t* CellSurface(int width, int height) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

int Modulo(int value, int divisor) {
  int m = value % divisor;
  return m < 0 ? m + divisor : m;
}

}  // namespace

Pen::Pen(DWORD style, int width, COLORREF color)
    : GdiObject(ObjectKind::Pen), m_style(style), m_width(width), m_color(color),
      m_extended(false) {}

Pen::Pen(DWORD style, DWORD width, const LOGBRUSH& brush, std::vector<DWORD> userStyle)
    : GdiObject(ObjectKind::ExtPen), m_style(style), m_width(static_cast<int>(width)),
      m_color(brush.lbColor), m_extended(true), m_brushStyle(brush.lbStyle),
      m_userStyle(std::move(userStyle)) {}

LOGPEN Pen::Describe() const {
  LOGPEN lp{};
  lp.lopnStyle = m_style;
  lp.lopnWidth = {m_width, 0};
  lp.lopnColor = m_color;
  return lp;
}

EXTLOGPEN Pen::DescribeExtended() const {
  EXTLOGPEN lp{};
  lp.elpPenStyle = m_style;
  lp.elpWidth = static_cast<DWORD>(m_width);
  lp.elpBrushStyle = m_brushStyle;
  lp.elpColor = m_color;
  lp.elpNumEntries = static_cast<DWORD>(m_userStyle.size());
  return lp;
}

std::shared_ptr<Brush> Brush::Solid(COLORREF color) {
  std::shared_ptr<Brush> brush(new Brush(BS_SOLID));
  brush->m_color = color & kRgbMask;
  brush->m_solidSource =
      cairo_pattern_create_rgb(GetRValue(brush->m_color) / 255.0, GetGValue(brush->m_color) / 255.0,
                               GetBValue(brush->m_color) / 255.0);
  return brush;
}

Brush::~Brush() {
  if (m_solidSource) cairo_pattern_destroy(m_solidSource);
}

std::shared_ptr<Brush> Brush::Hatched(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  std::shared_ptr<Brush> brush(new Brush(BS_HATCHED));
  brush->m_color = color & kRgbMask;
  brush->m_hatch = hatch;
  return brush;
}

std::shared_ptr<Brush> Brush::Hollow() { return std::shared_ptr<Brush>(new Brush(BS_NULL)); }

std::shared_ptr<Brush> Brush::Pattern(const Bitmap& bitmap) {
  std::shared_ptr<Bitmap> copy = bitmap.CopyPixels();
  if (!copy) return nullptr;
  std::shared_ptr<Brush> brush(new Brush(BS_PATTERN));
  brush->m_pattern = std::move(copy);
  return brush;
}

LOGBRUSH Brush::Describe() const {
  LOGBRUSH lb{};
  lb.lbStyle = m_style;
  lb.lbColor = m_color;
  lb.lbHatch = m_style == BS_HATCHED ? static_cast<ULONG_PTR>(m_hatch)
               : m_pattern          ? m_pattern->Handle()
                                    : 0;
  return lb;
}

bool Brush::HatchBit(int hatch, int x, int y) {
  return (kHatchRows[hatch][y & 7] >> (7 - (x & 7))) & 1;
}

cairo_pattern_t* Brush::CreateSource(COLORREF textColor, COLORREF bkColor, bool opaque,
                                     POINT origin) const {
  if (m_style == BS_SOLID) {
    return cairo_pattern_create_rgb(GetRValue(m_color) / 255.0, GetGValue(m_color) / 255.0,
                                    GetBValue(m_color) / 255.0);
  }
  cairo_surface_t* cell = nullptr;
  if (m_style == BS_HATCHED) {
    cell = CellSurface(8, 8);
    cairo_surface_flush(cell);
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(cell));
    int stride = cairo_image_surface_get_stride(cell) / 4;
    uint32_t line = Opaque(PixelFromColor(m_color));
    uint32_t gap = opaque ? Opaque(PixelFromColor(bkColor)) : 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) data[y * stride + x] = HatchBit(m_hatch, x, y) ? line : gap;
    }
    cairo_surface_mark_dirty(cell);
  } else if (m_style == BS_PATTERN && m_pattern) {
    PixelView from = m_pattern->Pixels();
    cell = CellSurface(from.width, from.height);
    cairo_surface_flush(cell);
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(cell));
    int stride = cairo_image_surface_get_stride(cell) / 4;
    uint32_t set = Opaque(PixelFromColor(bkColor));
    uint32_t clear = Opaque(PixelFromColor(textColor));
    for (int y = 0; y < from.height; ++y) {
      for (int x = 0; x < from.width; ++x) {
        uint32_t p = from.Row(y)[x];
        data[y * stride + x] =
            m_pattern->IsMonochrome() ? ((p & kRgbMask) ? set : clear) : Opaque(p);
      }
    }
    cairo_surface_mark_dirty(cell);
  } else {
    return nullptr;
  }
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
  cairo_surface_destroy(cell);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, -origin.x, -origin.y);
  cairo_pattern_set_matrix(pattern, &matrix);
  return pattern;
}

bool Brush::PixelAt(int x, int y, COLORREF textColor, COLORREF bkColor, bool opaque,
                    POINT origin, uint32_t* pixel) const {
  switch (m_style) {
    case BS_SOLID:
      *pixel = PixelFromColor(m_color);
      return true;
    case BS_HATCHED:
      if (HatchBit(m_hatch, Modulo(x - origin.x, 8), Modulo(y - origin.y, 8))) {
        *pixel = PixelFromColor(m_color);
        return true;
      }
      if (!opaque) return false;
      *pixel = PixelFromColor(bkColor);
      return true;
    case BS_PATTERN: {
      PixelView cell = m_pattern->Pixels();
      uint32_t p = cell.Row(Modulo(y - origin.y, cell.height))[Modulo(x - origin.x, cell.width)];
      if (m_pattern->IsMonochrome()) {
        *pixel = PixelFromColor((p & kRgbMask) ? bkColor : textColor);
      } else {
        *pixel = p & kRgbMask;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace korvane::gdi
