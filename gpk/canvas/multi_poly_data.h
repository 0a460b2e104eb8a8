// Device points of several polygons or polylines in one array, with the
// number of points of each: what the drawing context hands to the system's
// poly-polygon and poly-polyline calls. The parts are appended whole, so the
// counts always add up to the points held.
#pragma once

#include <vector>

#include "gpk/canvas/point_arrays.h"
#include "platform/afx/gdi_objects.h"

class KcMultiPolygonData {
 public:
  // ALTERNATE or WINDING; ALTERNATE to begin with.
  explicit KcMultiPolygonData(int polyFillMode = ALTERNATE) : m_polyFillMode(polyFillMode) {}

  void AddPolygon(const KcCPointArray& points);
  // Binds the device points of every part of the list, laid end to end, with
  // one count per part; false, and nothing bound, when the counts do not add
  // up to the points or there are no parts.
  bool SetParts(const KcCPointArray& points, const KcWPointArrayDLP& parts);

  const KcCPointArray& GetPoints() const { return m_points; }
  int GetPolygonCount() const { return static_cast<int>(m_counts.size()); }
  const INT* GetPolygonCounts() const { return m_counts.data(); }
  int GetPolyFillMode() const { return m_polyFillMode; }

  // One polygon gives a polygon region with the winding rule, several a
  // poly-polygon region with the data's fill mode. False for a null region
  // object, no polygons, or a region the system refuses.
  bool CreateRgn(CRgn* region) const;

 private:
  KcCPointArray m_points;
  std::vector<INT> m_counts;
  int m_polyFillMode;
};

class KcMultiPolylineData {
 public:
  void AddPolyline(const KcCPointArray& points);
  // As KcMultiPolygonData::SetParts.
  bool SetParts(const KcCPointArray& points, const KcWPointArrayDLP& parts);

  const KcCPointArray& GetPoints() const { return m_points; }
  int GetPolylineCount() const { return static_cast<int>(m_counts.size()); }
  const DWORD* GetPolylineCounts() const { return m_counts.data(); }

 private:
  KcCPointArray m_points;
  std::vector<DWORD> m_counts;
};
