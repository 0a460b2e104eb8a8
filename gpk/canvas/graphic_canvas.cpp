#include "gpk/canvas/graphic_canvas.h"

#include <cmath>
#include <limits>
#include <new>

#include "gpk/objects/brush_obj.h"
#include "gpk/objects/dimension.h"
#include "gpk/objects/font.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/pen_obj.h"
#include "platform/afx/exceptions.h"
#include "platform/gdi/gdi.h"

namespace {

// Pixels per inch of the display along one axis; 72 when it gives none.
int DisplayResolution(int index) {
  const HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (dc == nullptr) return 72;
  const int resolution = GetDeviceCaps(dc, index);
  DeleteDC(dc);
  return resolution;
}

double Divide(double value, double divisor) { return divisor != 0.0 ? value / divisor : 0.0; }

// A device coordinate: cut towards zero and kept inside the 32-bit range;
// a coordinate that is no number is 0.
LONG ToDevice(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLowest = std::numeric_limits<LONG>::min();
  constexpr double kHighest = std::numeric_limits<LONG>::max();
  if (value <= kLowest) return std::numeric_limits<LONG>::min();
  if (value >= kHighest) return std::numeric_limits<LONG>::max();
  return static_cast<LONG>(value);
}

bool IsPositiveFinite(double value) { return value > 0.0 && std::isfinite(value); }

// The widest pen the canvas asks for, in logical units.
constexpr int kMaxPenWidth = 32767;

// Screen points further apart than this cannot be shifted into place.
constexpr double kMaxShift = 32767.0;

}  // namespace

KcGraphicCanvas::KcGraphicCanvas(CWnd* host)
    : m_host(host),
      m_logPixelsX(DisplayResolution(LOGPIXELSX)),
      m_logPixelsY(DisplayResolution(LOGPIXELSY)),
      m_devicePixelsX(m_logPixelsX),
      m_devicePixelsY(m_logPixelsY) {}

ULONG KcGraphicCanvas::AddRef() { return ++m_refCount; }

ULONG KcGraphicCanvas::Release() {
  const ULONG count = --m_refCount;
  if (count == 0 && !m_ending) {
    m_ending = true;
    // The sinks hear of the end while the canvas is still whole.
    m_connectionPoint.CanvasDestroyed();
    delete this;
  }
  return count;
}

// ------------------------------------------------------ view and viewpoint

void KcGraphicCanvas::OnSize(UINT, LONG width, LONG height) {
  m_viewWidth = width;
  m_viewHeight = height;
}

void KcGraphicCanvas::SetKorscopepoint(const KcWPoint* viewpoint) {
  if (viewpoint == nullptr) return;
  const double dx = (viewpoint->x - m_viewpoint.x) * ScaleX();
  const double dy = (viewpoint->y - m_viewpoint.y) * ScaleY();
  m_viewpoint = *viewpoint;
  if (!(std::fabs(dx) <= kMaxShift && std::fabs(dy) <= kMaxShift)) TransformsChanged();
}

void KcGraphicCanvas::GetKorscopeArea(KcWBox& area) const {
  const double right = ScaleX() != 0.0 ? m_viewpoint.x + m_viewWidth / ScaleX() : 0.0;
  const double bottom = ScaleY() != 0.0 ? m_viewpoint.y - m_viewHeight / ScaleY() : 0.0;
  area.Set(m_viewpoint.x, m_viewpoint.y, right, bottom);
}

KcWBox KcGraphicCanvas::GetKorscopeArea() const {
  KcWBox area;
  GetKorscopeArea(area);
  return area;
}

// -------------------------------------------------------------------- zoom

void KcGraphicCanvas::set_x_transform(double transform) {
  if (!IsPositiveFinite(transform) || transform == m_xTransform) return;
  m_xTransform = transform;
  TransformsChanged();
}

void KcGraphicCanvas::set_y_transform(double transform) {
  if (!IsPositiveFinite(transform) || transform == m_yTransform) return;
  m_yTransform = transform;
  TransformsChanged();
}

void KcGraphicCanvas::set_transforms(double x, double y) {
  if (!IsPositiveFinite(x) || !IsPositiveFinite(y)) return;
  if (x == m_xTransform && y == m_yTransform) return;
  m_xTransform = x;
  m_yTransform = y;
  TransformsChanged();
}

void KcGraphicCanvas::TransformsChanged() {
  m_meanTransform = (m_xTransform + m_yTransform) / 2.0;
  // The id only has to differ from what caches hold: it wraps round.
  m_transformId = static_cast<LONG>(static_cast<ULONG>(m_transformId) + 1u);
}

void KcGraphicCanvas::GetInchScaleFactors(double* x, double* y) const {
  if (x != nullptr) *x = m_inchScaleX;
  if (y != nullptr) *y = m_inchScaleY;
}

void KcGraphicCanvas::SetInchScaleFactors(double x, double y) {
  if (x == 0.0 || y == 0.0 || !std::isfinite(x) || !std::isfinite(y)) return;
  m_inchScaleX = x;
  m_inchScaleY = y;
}

bool KcGraphicCanvas::SetVisibleCanvasDimensions(const KcDimension& width,
                                                 const KcDimension& height) {
  if (m_viewWidth <= 0 || m_viewHeight <= 0 || m_viewWidth == 32767 || m_viewHeight == 32767)
    return false;
  if (m_xTransform <= 0.0 || m_yTransform <= 0.0) return false;
  if (width.Inches() == 0.0 && height.Inches() == 0.0) return false;
  const double viewWidth = m_viewWidth / m_xTransform;
  const double viewHeight = m_viewHeight / m_yTransform;
  const double pageWidth = width.Inches() * m_logPixelsX;
  const double pageHeight = height.Inches() * m_logPixelsY;
  double factor = 1.0;
  if (pageWidth != 0.0) {
    factor = pageHeight != 0.0 && pageHeight * viewWidth > pageWidth * viewHeight
                 ? viewHeight / pageHeight
                 : viewWidth / pageWidth;
  } else if (pageHeight != 0.0) {
    factor = viewHeight / pageHeight;
  }
  m_inchScaleX = factor;
  m_inchScaleY = factor;
  return true;
}

void KcGraphicCanvas::GetPixelSize(bool transformed, double* x, double* y) const {
  if (x != nullptr) *x = transformed ? m_xTransform : 1.0;
  if (y != nullptr) *y = transformed ? m_yTransform : 1.0;
}

// ------------------------------------------------------------- conversions

KcSPoint KcGraphicCanvas::ToScreen(double x, double y, const KcWPoint& reference) const {
  return KcSPoint(ToDevice((x - reference.x) * ScaleX()), ToDevice((reference.y - y) * ScaleY()));
}

int KcGraphicCanvas::Convert(const KcWPoint& world, KcSPoint& screen,
                             const KcWPoint* reference) const {
  screen = ToScreen(world.x, world.y, reference != nullptr ? *reference : m_viewpoint);
  return 1;
}

int KcGraphicCanvas::Convert(const KcSPoint& screen, KcWPoint& world,
                             const KcWPoint* reference) const {
  const KcWPoint& origin = reference != nullptr ? *reference : m_viewpoint;
  const double x = ScaleX() != 0.0 ? screen.x / ScaleX() + origin.x : 0.0;
  const double y = ScaleY() != 0.0 ? origin.y - screen.y / ScaleY() : 0.0;
  world.Set(x, y);
  return 1;
}

int KcGraphicCanvas::Convert(const KcWBox& world, KcSBox& screen, const KcWPoint* reference) const {
  const KcWPoint& origin = reference != nullptr ? *reference : m_viewpoint;
  const KcSPoint topLeft = ToScreen(world.left(), world.upper(), origin);
  const KcSPoint bottomRight = ToScreen(world.right(), world.lower(), origin);
  screen.Set(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  return 1;
}

int KcGraphicCanvas::Convert(const KcSBox& screen, KcWBox& world, const KcWPoint* reference) const {
  KcWPoint topLeft;
  KcWPoint bottomRight;
  Convert(KcSPoint(screen.left(), screen.top()), topLeft, reference);
  Convert(KcSPoint(screen.right(), screen.bottom()), bottomRight, reference);
  world.Set(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  return 1;
}

namespace {

// Sizes the array, answering false when memory runs out (the array is then
// as it was).
bool Resize(KcCPointArray& points, INT_PTR count) {
  try {
    points.SetSize(count);
  } catch (CMemoryException* e) {
    e->Delete();
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

int KcGraphicCanvas::Convert(const KcWPointArray& world, KcCPointArray& screen,
                             const KcWPoint* reference) const {
  if (!Resize(screen, world.GetSize())) return 0;
  const KcWPoint& origin = reference != nullptr ? *reference : m_viewpoint;
  for (INT_PTR i = 0; i < world.GetSize(); ++i) {
    const KcWPoint& point = world[i];
    screen[i] = ToScreen(point.x, point.y, origin);
  }
  return 1;
}

int KcGraphicCanvas::Convert(const KcWPointDLP& world, KcCPointArray& screen,
                             const KcWPoint* reference) const {
  if (!Resize(screen, world.GetCount())) return 0;
  const KcWPoint& origin = reference != nullptr ? *reference : m_viewpoint;
  INT_PTR index = 0;
  for (POSITION position = world.GetHeadPosition(); position != nullptr; ++index) {
    const KcWPoint* point = world.GetNext(position);
    screen[index] = point != nullptr ? ToScreen(point->x, point->y, origin) : KcSPoint();
  }
  return 1;
}

int KcGraphicCanvas::Convert(const KcWPointArrayDLP* world, KcCPointArray& screen,
                             const KcWPoint* reference) const {
  if (world == nullptr) return 0;
  const INT_PTR total = world->GetTotalNumberOfPts();
  if (screen.GetSize() < total && !Resize(screen, total)) return 0;
  const KcWPoint& origin = reference != nullptr ? *reference : m_viewpoint;
  INT_PTR index = 0;
  for (POSITION position = world->GetHeadPosition(); position != nullptr && index < total;) {
    const KcWPointArray* array = world->GetNext(position);
    if (array == nullptr) break;
    for (INT_PTR i = 0; i < array->GetSize() && index < total; ++i, ++index) {
      const KcWPoint& point = (*array)[i];
      screen[index] = ToScreen(point.x, point.y, origin);
    }
  }
  return 1;
}

double KcGraphicCanvas::ToWorldX(double inches, bool scaled) const {
  return inches * m_logPixelsX * (scaled ? m_inchScaleX : 1.0);
}

double KcGraphicCanvas::ToWorldY(double inches, bool scaled) const {
  return inches * m_logPixelsY * (scaled ? m_inchScaleY : 1.0);
}

double KcGraphicCanvas::ToInchesX(double world, bool scaled) const {
  return Divide(world, m_logPixelsX * (scaled ? m_inchScaleX : 1.0));
}

double KcGraphicCanvas::ToInchesY(double world, bool scaled) const {
  return Divide(world, m_logPixelsY * (scaled ? m_inchScaleY : 1.0));
}

void KcGraphicCanvas::InchesToWorldDim(double inches, double* world, bool scaled) const {
  if (world != nullptr) *world = ToWorldX(inches, scaled);
}

void KcGraphicCanvas::WorldDimToInches(double world, double* inches, bool scaled) const {
  if (inches != nullptr) *inches = ToInchesX(world, scaled);
}

void KcGraphicCanvas::InchesToWorldPoint(const KcWPoint* inches, KcWPoint* world,
                                         bool scaled) const {
  if (inches == nullptr || world == nullptr) return;
  const KcWPoint result(ToWorldX(inches->x, scaled), ToWorldY(inches->y, scaled));
  *world = result;
}

void KcGraphicCanvas::WorldPointToInches(const KcWPoint* world, KcWPoint* inches,
                                         bool scaled) const {
  if (world == nullptr || inches == nullptr) return;
  const KcWPoint result(ToInchesX(world->x, scaled), ToInchesY(world->y, scaled));
  *inches = result;
}

void KcGraphicCanvas::InchesToWorldBox(const KcWBox* inches, KcWBox* world, bool scaled) const {
  if (inches == nullptr || world == nullptr) return;
  world->Set(ToWorldX(inches->left(), scaled), ToWorldY(inches->lower(), scaled),
             ToWorldX(inches->right(), scaled), ToWorldY(inches->upper(), scaled));
}

void KcGraphicCanvas::WorldBoxToInches(const KcWBox* world, KcWBox* inches, bool scaled) const {
  if (world == nullptr || inches == nullptr) return;
  inches->Set(ToInchesX(world->left(), scaled), ToInchesY(world->lower(), scaled),
              ToInchesX(world->right(), scaled), ToInchesY(world->upper(), scaled));
}

void KcGraphicCanvas::InchesToSPoint(const KcWPoint& inches, KcSPoint& screen) {
  KcWPoint world;
  InchesToWorldPoint(&inches, &world, false);
  Convert(world, screen);
}

void KcGraphicCanvas::SPointToInches(const KcSPoint& screen, KcWPoint& inches) {
  KcWPoint world;
  Convert(screen, world);
  WorldPointToInches(&world, &inches, false);
}

int KcGraphicCanvas::PointsToLP(double points) const {
  // In this order, with 1/72 as a double, so that 12 points at 96 per inch
  // are exactly 16.
  return ToDevice((m_logPixelsY * points) * 0.013888888888888888);
}

double KcGraphicCanvas::LPtoPoints(int logical) const {
  return Divide(logical * 72.0, m_logPixelsY);
}

double KcGraphicCanvas::PointsToDP(double points) const {
  return m_devicePixelsY * points * 0.013888888888888888;
}

double KcGraphicCanvas::DPtoPoints(double device) const {
  return Divide(device * 72.0, m_devicePixelsY);
}

// -------------------------------------------------------- per-object cache

void KcGraphicCanvas::ResetCache(Cache* cache, const KcWPoint& anchor) const {
  cache->m_transformId = m_transformId;
  cache->m_anchor = anchor;
  cache->m_viewpoint = m_viewpoint;
  Convert(anchor, cache->m_anchorScreen);
  cache->m_points.SetSize(1);
  cache->m_points[0] = cache->m_anchorScreen;
}

KcGraphicCanvas::Cache* KcGraphicCanvas::CreateCache(const KcWPoint& anchor) const {
  Cache* cache = new (std::nothrow) Cache;
  if (cache == nullptr) return nullptr;
  try {
    ResetCache(cache, anchor);
  } catch (CMemoryException* e) {
    e->Delete();
    delete cache;
    return nullptr;
  }
  return cache;
}

int KcGraphicCanvas::UpdateCache(Cache* cache, const KcWPoint& anchor) const {
  if (cache == nullptr) return 0;
  if (cache->m_transformId != m_transformId) {
    ResetCache(cache, anchor);
    return 1;
  }
  // Exact comparisons: any move, however small, may shift the pixels.
  bool changed = false;
  CPoint shift(0, 0);
  if (cache->m_viewpoint.x != m_viewpoint.x || cache->m_viewpoint.y != m_viewpoint.y) {
    shift.x = ToDevice((cache->m_viewpoint.x - m_viewpoint.x) * ScaleX());
    shift.y = ToDevice((m_viewpoint.y - cache->m_viewpoint.y) * ScaleY());
    cache->m_viewpoint = m_viewpoint;
    cache->m_anchorScreen.x += shift.x;
    cache->m_anchorScreen.y += shift.y;
    changed = true;
  }
  if (cache->m_anchor.x != anchor.x || cache->m_anchor.y != anchor.y) {
    cache->m_anchor = anchor;
    KcSPoint moved;
    Convert(anchor, moved);
    shift.x += moved.x - cache->m_anchorScreen.x;
    shift.y += moved.y - cache->m_anchorScreen.y;
    cache->m_anchorScreen = moved;
    changed = true;
  }
  if (shift.x == 0 && shift.y == 0) return changed ? 1 : 0;
  cache->m_points.Offset(shift);
  return 1;
}

// --------------------------------------------------------- drawing objects

template <class Dictionary>
void KcGraphicCanvas::TrimBeforeRequest(Dictionary& cache) {
  cache.TrimWhenFull();
}

void KcGraphicCanvas::RearmCacheTrims() {
  m_brushCache.RearmTrim();
  m_penCache.RearmTrim();
  m_fontCache.RearmTrim();
}

KcCanvasBrush* KcGraphicCanvas::GetBrush(const KcBrushObj& brush) {
  return GetBrush(brush.GetFillType(), brush.GetForegroundColor());
}

KcCanvasBrush* KcGraphicCanvas::GetBrush(KeFillPattern pattern, COLORREF color) {
  TrimBeforeRequest(m_brushCache);
  switch (pattern) {
    case FillUnfilled:
      return m_brushCache.GetHollowBrush();
    case FillSolid:
      return m_brushCache.GetSolidBrush(color);
    case FillHorizontal:
    case FillVertical:
    case FillForwardDiagonal:
    case FillBackwardDiagonal:
    case FillCrossHatch:
    case FillDiagonalHatch:
      return m_brushCache.GetHatchBrush(pattern - FillHorizontal, color);
    default:
      return nullptr;
  }
}

KcCanvasBrush* KcGraphicCanvas::GetBrush(CBitmap* bitmap) {
  TrimBeforeRequest(m_brushCache);
  return m_brushCache.GetPatternBrush(bitmap);
}

KcCanvasPen* KcGraphicCanvas::GetPen(const KcPenObj& pen) {
  return GetPen(pen.GetLineType(), pen.GetLineWidth(), pen.GetLineColor());
}

KcCanvasPen* KcGraphicCanvas::GetPen(KeLineType type, double points, COLORREF color) {
  TrimBeforeRequest(m_penCache);
  const int style = type >= LineSolid && type <= LineNull ? type : LineSolid;
  const int width = PointsToLP(points * m_yTransform);
  return m_penCache.GetPen(style, width < kMaxPenWidth ? width : kMaxPenWidth, color);
}

KcCanvasFont* KcGraphicCanvas::GetCreateFont(const KcFont* font, bool bold, bool italic,
                                             bool underline, bool strikeOut, short points,
                                             LONG escapement, LONG orientation) {
  LOGFONT logFont;
  if (font != nullptr) {
    font->GetLogFont(&logFont);
  } else {
    if (!m_defaultLogFont) {
      const KcFont* fallback = KcFont::GetDefaultSansSerifFont();
      if (fallback == nullptr) return nullptr;
      m_defaultLogFont.emplace();
      fallback->GetLogFont(&*m_defaultLogFont);
    }
    logFont = *m_defaultLogFont;
  }
  logFont.lfHeight = -PointsToLP(points);
  logFont.lfWidth = 0;
  logFont.lfEscapement = escapement;
  logFont.lfOrientation = orientation;
  logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  logFont.lfItalic = italic;
  logFont.lfUnderline = underline;
  logFont.lfStrikeOut = strikeOut;
  TrimBeforeRequest(m_fontCache);
  return m_fontCache.GetFont(logFont);
}

KcCanvasFont* KcGraphicCanvas::GetCreateFont(const KcFontObj& font, int points) {
  LOGFONT logFont;
  if (!font.GetLogFont(&logFont)) return nullptr;
  logFont.lfHeight = -PointsToLP(points);
  TrimBeforeRequest(m_fontCache);
  return m_fontCache.GetFont(logFont);
}
