// Pens, brushes, palettes and regions as objects of the handle table.
#pragma once

#include <cairo.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/region_data.h"

namespace korvane::gdi {

class Pen : public GdiObject {
 public:
  // CreatePen's cosmetic or width-scaled pen.
  Pen(DWORD style, int width, COLORREF color);
  // ExtCreatePen's pen: geometric pens take their colour from a solid brush.
  Pen(DWORD style, DWORD width, const LOGBRUSH& brush, std::vector<DWORD> userStyle);

  DWORD Style() const { return m_style; }
  int LineStyle() const { return static_cast<int>(m_style & PS_STYLE_MASK); }
  bool IsNull() const { return LineStyle() == PS_NULL; }
  bool IsGeometric() const { return (m_style & PS_TYPE_MASK) == PS_GEOMETRIC; }
  bool IsExtended() const { return m_extended; }
  int Width() const { return m_width; }
  COLORREF Color() const { return m_color; }
  const std::vector<DWORD>& UserStyle() const { return m_userStyle; }

  LOGPEN Describe() const;
  EXTLOGPEN DescribeExtended() const;

 private:
  DWORD m_style;
  int m_width;
  COLORREF m_color;
  bool m_extended;
  UINT m_brushStyle = BS_SOLID;
  std::vector<DWORD> m_userStyle;
};

class Brush : public GdiObject {
 public:
  static std::shared_ptr<Brush> Solid(COLORREF color);
  static std::shared_ptr<Brush> Hatched(int hatch, COLORREF color);
  static std::shared_ptr<Brush> Hollow();
  // A pattern brush keeps its own copy of the bitmap's pixels (at most 8 x 8
  // are used, as GDI does for monochrome patterns; colour patterns tile whole).
  static std::shared_ptr<Brush> Pattern(const Bitmap& bitmap);
  ~Brush() override;

  UINT Style() const { return m_style; }
  bool IsNull() const { return m_style == BS_NULL; }
  COLORREF Color() const { return m_color; }
  int Hatch() const { return m_hatch; }
  LOGBRUSH Describe() const;
  // A solid brush's colour as a Cairo source, made once with the brush; null
  // for other styles. Fills set it instead of making a source per call.
  cairo_pattern_t* SolidSource() const { return m_solidSource; }

  // Whether a hatch line or pattern bit is set at (x, y) of the 8 x 8 cell.
  static bool HatchBit(int hatch, int x, int y);

  // The Cairo source that paints the brush in device space, its pattern
  // anchored at the brush origin. Monochrome patterns paint their set bits in
  // the background colour and clear ones in the text colour; hatch gaps take
  // the background colour when opaque and stay unpainted otherwise. The
  // caller destroys the pattern.
  cairo_pattern_t* CreateSource(COLORREF textColor, COLORREF bkColor, bool opaque,
                                POINT origin) const;
  // The brush's colour at device pixel (x, y), for the raster operations;
  // false where a transparent hatch gap leaves the pixel alone.
  bool PixelAt(int x, int y, COLORREF textColor, COLORREF bkColor, bool opaque, POINT origin,
               uint32_t* pixel) const;

 private:
  explicit Brush(UINT style) : GdiObject(ObjectKind::Brush), m_style(style) {}

  UINT m_style;
  cairo_pattern_t* m_solidSource = nullptr;
  COLORREF m_color = 0;
  int m_hatch = 0;
  std::shared_ptr<Bitmap> m_pattern;
};

class Palette : public GdiObject {
 public:
  explicit Palette(std::vector<PALETTEENTRY> entries)
      : GdiObject(ObjectKind::Palette), m_entries(std::move(entries)) {}
  const std::vector<PALETTEENTRY>& Entries() const { return m_entries; }

 private:
  std::vector<PALETTEENTRY> m_entries;
};

class Region : public GdiObject {
 public:
  explicit Region(RegionData data) : GdiObject(ObjectKind::Region), m_data(std::move(data)) {}
  // An elliptic or round-rectangle region: its bands are made when anything
  // but a point test first needs them, so that a region made to test one
  // point (a hit test) costs one row.
  explicit Region(const RoundRectRows& shape) : GdiObject(ObjectKind::Region), m_shape(shape) {}

  RegionData& Data() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_shape) {
      m_data = m_shape->Build();
      m_shape.reset();
    }
    return m_data;
  }
  bool Contains(int x, int y) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shape ? m_shape->Contains(x, y) : m_data.Contains(x, y);
  }

 private:
  std::mutex m_mutex;
  std::optional<RoundRectRows> m_shape;
  RegionData m_data;
};

// Brushes, regions and palettes are the only objects of their kinds.
template <>
struct KindCheck<Brush> {
  static Brush* Cast(GdiObject* object) {
    return object->Kind() == ObjectKind::Brush ? static_cast<Brush*>(object) : nullptr;
  }
};

template <>
struct KindCheck<Region> {
  static Region* Cast(GdiObject* object) {
    return object->Kind() == ObjectKind::Region ? static_cast<Region*>(object) : nullptr;
  }
};

template <>
struct KindCheck<Palette> {
  static Palette* Cast(GdiObject* object) {
    return object->Kind() == ObjectKind::Palette ? static_cast<Palette*>(object) : nullptr;
  }
};

}  // namespace korvane::gdi
