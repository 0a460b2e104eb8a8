#include "platform/gdi/coordinate_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/device_reach.h"

namespace korvane::gdi {

namespace {
// The nearest LONG: coordinates mapped beyond what one holds stop at its end.
LONG Round(double value) {
  return static_cast<LONG>(std::lround(std::clamp<double>(value, INT32_MIN, INT32_MAX)));
}
}  // namespace

void CoordinateMapping::SetMapMode(int mode, int dpiX, int dpiY) {
  // Logical units per inch of the fixed modes.
  int perInch = 0;
  switch (mode) {
    case MM_TEXT:
      m_windowExt = {1, 1};
      m_viewportExt = {1, 1};
      break;
    case MM_LOMETRIC:
      perInch = 254;
      break;
    case MM_HIMETRIC:
      perInch = 2540;
      break;
    case MM_LOENGLISH:
      perInch = 100;
      break;
    case MM_HIENGLISH:
      perInch = 1000;
      break;
    case MM_TWIPS:
      perInch = 1440;
      break;
    case MM_ISOTROPIC:
      m_mode = mode;
      FixIsotropic();
      return;
    case MM_ANISOTROPIC:
      break;
    default:
      return;
  }
  m_mode = mode;
  if (perInch != 0) {
    m_windowExt = {perInch, perInch};
    m_viewportExt = {dpiX, -dpiY};
  }
}

bool CoordinateMapping::SetWindowExt(int cx, int cy) {
  if (m_mode != MM_ISOTROPIC && m_mode != MM_ANISOTROPIC) return true;
  if (cx == 0 || cy == 0) return false;
  m_windowExt = {cx, cy};
  FixIsotropic();
  return true;
}

bool CoordinateMapping::SetViewportExt(int cx, int cy) {
  if (m_mode != MM_ISOTROPIC && m_mode != MM_ANISOTROPIC) return true;
  if (cx == 0 || cy == 0) return false;
  m_viewportExt = {cx, cy};
  FixIsotropic();
  return true;
}

void CoordinateMapping::FixIsotropic() {
  if (m_mode != MM_ISOTROPIC) return;
  double sx = std::fabs(ScaleX());
  double sy = std::fabs(ScaleY());
  if (sx < sy) {
    int sign = m_viewportExt.cy < 0 ? -1 : 1;
    m_viewportExt.cy = sign * Round(std::abs(m_windowExt.cy) * sx);
  } else if (sy < sx) {
    int sign = m_viewportExt.cx < 0 ? -1 : 1;
    m_viewportExt.cx = sign * Round(std::abs(m_windowExt.cx) * sy);
  }
  if (m_viewportExt.cx == 0) m_viewportExt.cx = 1;
  if (m_viewportExt.cy == 0) m_viewportExt.cy = 1;
}

bool CoordinateMapping::IsIdentity() const {
  return m_windowOrg.x == 0 && m_windowOrg.y == 0 && m_viewportOrg.x == 0 &&
         m_viewportOrg.y == 0 && m_windowExt.cx == m_viewportExt.cx &&
         m_windowExt.cy == m_viewportExt.cy;
}

POINT CoordinateMapping::ToDevice(POINT p) const {
  // Equal extents scale by exactly 1, and the sum of the origins in integers
  // is what rounding the sum in doubles gives.
  const LONG x = m_windowExt.cx == m_viewportExt.cx
                     ? HeldInLong(int64_t{p.x} - m_windowOrg.x + m_viewportOrg.x)
                     : Round(DeviceX(p.x));
  const LONG y = m_windowExt.cy == m_viewportExt.cy
                     ? HeldInLong(int64_t{p.y} - m_windowOrg.y + m_viewportOrg.y)
                     : Round(DeviceY(p.y));
  return {x, y};
}

POINT CoordinateMapping::ToLogical(POINT p) const {
  double x = (static_cast<double>(p.x) - m_viewportOrg.x) / ScaleX() + m_windowOrg.x;
  double y = (static_cast<double>(p.y) - m_viewportOrg.y) / ScaleY() + m_windowOrg.y;
  return {Round(x), Round(y)};
}

double CoordinateMapping::DeviceLengthX(double length) const {
  return std::fabs(length * ScaleX());
}

double CoordinateMapping::DeviceLengthY(double length) const {
  return std::fabs(length * ScaleY());
}

}  // namespace korvane::gdi
