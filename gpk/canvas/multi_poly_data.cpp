#include "gpk/canvas/multi_poly_data.h"

namespace {

void Append(KcCPointArray& to, const KcCPointArray& points) {
  for (INT_PTR i = 0; i < points.GetSize(); ++i) to.Add(points[i]);
}

// The number of points of each part, or nothing when they do not add up to
// the total or there are no parts.
template <class Count>
std::vector<Count> PartCounts(const KcWPointArrayDLP& parts, INT_PTR total) {
  std::vector<Count> counts;
  INT_PTR sum = 0;
  for (POSITION position = parts.GetHeadPosition(); position != nullptr;) {
    const KcWPointArray* part = parts.GetNext(position);
    if (part == nullptr) break;
    counts.push_back(static_cast<Count>(part->GetSize()));
    sum += part->GetSize();
  }
  if (sum != total) counts.clear();
  return counts;
}

}  // namespace

bool KcMultiPolygonData::SetParts(const KcCPointArray& points, const KcWPointArrayDLP& parts) {
  std::vector<INT> counts = PartCounts<INT>(parts, points.GetSize());
  if (counts.empty()) return false;
  m_points = points;
  m_counts = std::move(counts);
  return true;
}

bool KcMultiPolylineData::SetParts(const KcCPointArray& points, const KcWPointArrayDLP& parts) {
  std::vector<DWORD> counts = PartCounts<DWORD>(parts, points.GetSize());
  if (counts.empty()) return false;
  m_points = points;
  m_counts = std::move(counts);
  return true;
}

void KcMultiPolygonData::AddPolygon(const KcCPointArray& points) {
  Append(m_points, points);
  m_counts.push_back(static_cast<INT>(points.GetSize()));
}

bool KcMultiPolygonData::CreateRgn(CRgn* region) const {
  if (region == nullptr || m_counts.empty()) return false;
  if (m_counts.size() == 1)
    return region->CreatePolygonRgn(m_points.GetData(), m_counts[0], WINDING) != FALSE;
  return region->CreatePolyPolygonRgn(m_points.GetData(), m_counts.data(), GetPolygonCount(),
                                      m_polyFillMode) != FALSE;
}

void KcMultiPolylineData::AddPolyline(const KcCPointArray& points) {
  Append(m_points, points);
  m_counts.push_back(static_cast<DWORD>(points.GetSize()));
}
