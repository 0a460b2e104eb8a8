// A region as GDI holds it: rows (bands) of rectangles, sorted top to bottom.
// Each band covers the rows [top, bottom) and holds sorted, separate spans
// [left, right); two neighbouring bands that touch never hold the same spans
// (they are merged), so equal areas always have equal band lists.
#pragma once

#include <vector>

#include "platform/gdi/gdi_types.h"

namespace korvane::gdi {

struct Span {
  int left;
  int right;
  bool operator==(const Span&) const = default;
};

struct Band {
  int top;
  int bottom;
  std::vector<Span> spans;
};

class RegionData;

// A box with its corners rounded by an ellipse (the whole ellipse when the
// rounding is as large as the box), row by row: the pixels whose centres lie
// inside it. RegionData::FromRoundRect is built from these rows, and a region
// that only answers whether it holds a point reads the one row it needs.
class RoundRectRows {
 public:
  RoundRectRows(int left, int top, int right, int bottom, int width, int height);
  // The pixels of row y; an empty span (right <= left) when the row holds none.
  Span Row(int y) const;
  bool Contains(int x, int y) const {
    const Span span = Row(y);
    return span.left <= x && x < span.right;
  }
  RegionData Build() const;

 private:
  // The rows of a rounded corner, whose width follows the ellipse.
  Span CornerRow(int y) const;

  int m_left, m_top, m_right, m_bottom;
  double m_a, m_b;  // the rounding's half-axes
  // The rows scan-converted, [m_from, m_to); the straight middle rows,
  // [m_middleTop, m_middleBottom), span the whole width.
  long m_from, m_to, m_middleTop, m_middleBottom;
};

class RegionData {
 public:
  RegionData() = default;
  // The rectangle, normalised; empty when it has no width or height.
  static RegionData FromRect(int left, int top, int right, int bottom);
  static RegionData FromRect(const RECT& rect) {
    return FromRect(rect.left, rect.top, rect.right, rect.bottom);
  }
  // The pixels whose centres lie inside the polygons, by ALTERNATE or WINDING.
  static RegionData FromPolygons(const POINT* points, const INT* counts, int polygonCount,
                                 int fillMode);
  // The pixels whose centres lie inside the ellipse that fills the box.
  static RegionData FromEllipse(int left, int top, int right, int bottom);
  // The box with its corners rounded by an ellipse of the given width and height.
  static RegionData FromRoundRect(int left, int top, int right, int bottom, int width, int height);

  // RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF of a and b.
  static RegionData Combine(const RegionData& a, const RegionData& b, int mode);

  void Offset(int dx, int dy);
  bool IsEmpty() const { return m_bands.empty(); }
  // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
  int Complexity() const;
  // The smallest rectangle holding the region; all zero when it is empty.
  RECT Box() const;
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& rect) const;
  bool operator==(const RegionData& other) const;

  const std::vector<Band>& Bands() const { return m_bands; }
  std::vector<RECT> Rects() const;
  // The band that holds row y, or null.
  const Band* BandAt(int y) const;

 private:
  friend class RegionBuilder;
  std::vector<Band> m_bands;
};

// Builds a region band by band, from the top down, merging touching bands
// that hold the same spans.
class RegionBuilder {
 public:
  // Adds the rows [top, bottom) holding the spans, which must be sorted and
  // separate; top must not be above the last band's bottom.
  void AddBand(int top, int bottom, std::vector<Span> spans);
  RegionData Take() { return std::move(m_region); }

 private:
  RegionData m_region;
};

}  // namespace korvane::gdi
