#include "gpk/canvas/multi_poly_data.h"

#include <new>

#include "gpk/canvas/graphic_canvas.h"

bool KcMultiPolyPolyData::AllocateCounts(int parts) {
  if (parts <= 0) return false;
  try {
    m_counts.assign(static_cast<size_t>(parts), 0);
  } catch (const std::bad_alloc&) {
    m_counts.clear();
    return false;
  }
  return true;
}

bool KcMultiPolyPolyData::InitFromParts(const KcWPointArrayDLP* parts, const KcCPointArray* points) {
  if (parts == nullptr || points == nullptr) return false;
  if (!AllocateCounts(static_cast<int>(parts->GetCount()))) return false;
  size_t filled = 0;
  INT_PTR total = 0;
  for (POSITION position = parts->GetHeadPosition(); position != nullptr; ++filled) {
    const KcWPointArray* part = parts->GetNext(position);
    if (part == nullptr) break;
    m_counts[filled] = static_cast<INT>(part->GetSize());
    total += part->GetSize();
  }
  m_counts.resize(filled);
  if (m_counts.empty() || total > points->GetSize()) {
    m_counts.clear();
    m_points = nullptr;
    return false;
  }
  m_points = points;
  return true;
}

void KcMultiPolyPolyData::AddPart(const KcCPointArray& points) {
  if (m_points != &m_ownPoints) {
    m_counts.clear();
    m_ownPoints.SetSize(0);
    m_points = &m_ownPoints;
  }
  for (INT_PTR i = 0; i < points.GetSize(); ++i) m_ownPoints.Add(points[i]);
  m_counts.push_back(static_cast<INT>(points.GetSize()));
}

const POINT* KcMultiPolyPolyData::GetPoints() const {
  return m_points != nullptr && m_points->GetSize() > 0 ? m_points->GetData() : nullptr;
}

bool KcMultiPolygonData::CreateRegion(CRgn* region) const {
  if (region == nullptr || GetPartCount() == 0 || GetPoints() == nullptr) return false;
  if (GetPartCount() == 1)
    return region->CreatePolygonRgn(GetPoints(), GetPartCounts()[0], WINDING) != FALSE;
  return region->CreatePolyPolygonRgn(GetPoints(), GetPartCounts(), GetPartCount(),
                                      m_polyFillMode) != FALSE;
}

void InchesToDevicePoints(KcGraphicCanvas* canvas, const KcWPointArrayDLP* inches,
                          KcCPointArray* points, int offsetX, int offsetY) {
  if (canvas == nullptr || inches == nullptr || points == nullptr) return;
  try {
    points->SetSize(inches->GetTotalNumberOfPts());
  } catch (CMemoryException* e) {
    e->Delete();
    return;
  } catch (const std::bad_alloc&) {
    return;
  }
  INT_PTR index = 0;
  for (POSITION position = inches->GetHeadPosition(); position != nullptr;) {
    const KcWPointArray* part = inches->GetNext(position);
    if (part == nullptr) break;
    for (INT_PTR i = 0; i < part->GetSize() && index < points->GetSize(); ++i, ++index) {
      KcSPoint device;
      canvas->InchesToSPoint(part->GetAt(i), device);
      (*points)[index] = CPoint(device.x + offsetX, device.y + offsetY);
    }
  }
}
