// The drawing data of one point set in device coordinates: what the drawing
// context hands to the system's poly-polygon and poly-polyline calls. The
// device points of all parts lie one after another in one array, which the
// data binds and does not own (or, for data built part by part, keeps a
// copy of); the data owns the number of points of each part. The counts
// never reach past the points bound.
#pragma once

#include <vector>

#include "gpk/canvas/point_arrays.h"
#include "platform/afx/gdi_objects.h"

class KcGraphicCanvas;

class KcMultiPolyPolyData {
 public:
  KcMultiPolyPolyData() = default;
  KcMultiPolyPolyData(const KcMultiPolyPolyData&) = delete;
  KcMultiPolyPolyData& operator=(const KcMultiPolyPolyData&) = delete;
  virtual ~KcMultiPolyPolyData() = default;

  // Replaces the counts with `parts` zeros; false for no parts or when memory
  // runs out.
  virtual bool AllocateCounts(int parts);

  // Binds the device points and counts the points of each part of the set,
  // stopping at the first missing part. False, with nothing bound, when
  // either is null, the counts cannot be allocated or they would reach past
  // the device points.
  bool InitFromParts(const KcWPointArrayDLP* parts, const KcCPointArray* points);
  // Appends a copy of the points as one more part; the data then holds its
  // own points.
  void AddPart(const KcCPointArray& points);

  // The device points' buffer, or null.
  const POINT* GetPoints() const;
  int GetPartCount() const { return static_cast<int>(m_counts.size()); }
  const INT* GetPartCounts() const { return m_counts.data(); }

 private:
  const KcCPointArray* m_points = nullptr;
  std::vector<INT> m_counts;
  KcCPointArray m_ownPoints;
};

class KcMultiPolylineData : public KcMultiPolyPolyData {
 public:
  // The counts in the form the poly-polyline call takes.
  const DWORD* GetPolylineCounts() const { return reinterpret_cast<const DWORD*>(GetPartCounts()); }
};

class KcMultiPolygonData : public KcMultiPolyPolyData {
 public:
  // ALTERNATE or WINDING.
  explicit KcMultiPolygonData(int polyFillMode = WINDING) : m_polyFillMode(polyFillMode) {}

  int GetPolyFillMode() const { return m_polyFillMode; }

  // One part gives a polygon region with the winding rule, several a
  // poly-polygon region with the data's fill mode, attached to the region
  // object. False for a null region object, no parts, or a region the system
  // refuses.
  bool CreateRegion(CRgn* region) const;

 private:
  int m_polyFillMode;
};

// Every point of a set in inches converted to device units by the canvas
// and moved by the offset, part after part, into the array, which is sized
// to the set's total. Nothing when the canvas or the set is missing; when
// memory runs out the array is left as it was.
void InchesToDevicePoints(KcGraphicCanvas* canvas, const KcWPointArrayDLP* inches,
                          KcCPointArray* points, int offsetX, int offsetY);
