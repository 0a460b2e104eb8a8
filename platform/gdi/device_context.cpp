#include "platform/gdi/device_context.h"

#include <algorithm>
#include <atomic>

#include "platform/gdi/device_reach.h"

namespace korvane::gdi {

namespace {
// Metafiles record whatever is drawn: their contexts are bounded only by this.
constexpr int kUnbounded = 1 << 26;
}  // namespace

namespace {
std::atomic<DisplayDeviceSource> g_displaySource{nullptr};
std::atomic<unsigned long> g_clipRegionsBuilt{0};
}  // namespace

unsigned long ClipRegionsBuilt() { return g_clipRegionsBuilt.load(); }

void SetDisplayDeviceSource(DisplayDeviceSource source) { g_displaySource = source; }

DeviceInfo DeviceInfo::Display() {
  DisplayDeviceSource source = g_displaySource.load();
  DisplayDevice device = source ? source() : DisplayDevice{};
  DeviceInfo info;
  info.technology = DT_RASDISPLAY;
  info.width = device.width;
  info.height = device.height;
  info.dpiX = device.dpi;
  info.dpiY = device.dpi;
  return info;
}

DeviceContext::DeviceContext(DcKind kind, const DeviceInfo& info)
    : GdiObject(kind == DcKind::Memory ? ObjectKind::MemoryDC : ObjectKind::DeviceContext),
      m_type(kind),
      m_info(info) {
  cairo_matrix_init_identity(&m_baseMatrix);
  m_state.pen = StockPen(BLACK_PEN);
  m_state.brush = StockBrush(WHITE_BRUSH);
  m_state.font = StockFont(SYSTEM_FONT);
  m_state.palette = StockPalette();
}

DeviceContext::~DeviceContext() {
  if (m_state.bitmap && m_state.bitmap->SelectedInto() == Handle()) {
    m_state.bitmap->SetSelectedInto(0);
  }
  if (m_cr) cairo_destroy(m_cr);
  if (m_surface) cairo_surface_destroy(m_surface);
}

int DeviceContext::Save() {
  m_saved.push_back(m_state);
  return static_cast<int>(m_saved.size());
}

bool DeviceContext::Restore(int level) {
  long index = level > 0 ? level - 1 : static_cast<long>(m_saved.size()) + level;
  if (level == 0 || index < 0 || index >= static_cast<long>(m_saved.size())) return false;
  std::shared_ptr<Bitmap> oldBitmap = m_state.bitmap;
  m_state = m_saved[index];
  m_saved.resize(index);
  if (m_state.bitmap != oldBitmap && m_state.bitmap) {
    if (oldBitmap) oldBitmap->SetSelectedInto(0);
    m_state.bitmap->SetSelectedInto(Handle());
    BindSurface(m_state.bitmap->Surface(), m_state.bitmap->Width(), m_state.bitmap->Height());
  }
  m_clipApplied = false;
  return true;
}

bool DeviceContext::HasPixels() const {
  return m_surface && cairo_surface_get_type(m_surface) == CAIRO_SURFACE_TYPE_IMAGE;
}

RECT DeviceContext::DeviceBounds() const {
  switch (m_type) {
    case DcKind::Display:
    case DcKind::Information:
      return {0, 0, m_info.width, m_info.height};
    case DcKind::Metafile:
      return {-kUnbounded, -kUnbounded, kUnbounded, kUnbounded};
    default:
      return {0, 0, m_surfaceWidth, m_surfaceHeight};
  }
}

void DeviceContext::BindSurface(cairo_surface_t* surface, int width, int height,
                                const cairo_matrix_t* baseMatrix) {
  cairo_surface_reference(surface);
  if (m_cr) cairo_destroy(m_cr);
  if (m_surface) cairo_surface_destroy(m_surface);
  m_surface = surface;
  m_cr = cairo_create(surface);
  m_surfaceWidth = width;
  m_surfaceHeight = height;
  if (baseMatrix) {
    m_baseMatrix = *baseMatrix;
  } else {
    cairo_matrix_init_identity(&m_baseMatrix);
  }
  m_clipApplied = false;
}

bool DeviceContext::SelectBitmap(std::shared_ptr<Bitmap> bitmap) {
  if (m_type != DcKind::Memory || !bitmap) return false;
  if (bitmap->SelectedInto() != 0 && bitmap->SelectedInto() != Handle() &&
      bitmap != StockBitmap()) {
    return false;
  }
  if (m_state.bitmap && m_state.bitmap->SelectedInto() == Handle()) {
    m_state.bitmap->SetSelectedInto(0);
  }
  if (bitmap != StockBitmap()) bitmap->SetSelectedInto(Handle());
  m_state.bitmap = bitmap;
  BindSurface(bitmap->Surface(), bitmap->Width(), bitmap->Height());
  return true;
}

cairo_t* DeviceContext::Cairo() {
  if (!m_cr) return nullptr;
  if (!m_clipApplied) ApplyClip();
  cairo_set_matrix(m_cr, &m_baseMatrix);
  return m_cr;
}

void DeviceContext::ApplyClip() {
  cairo_reset_clip(m_cr);
  cairo_set_matrix(m_cr, &m_baseMatrix);
  if (m_state.clip) {
    cairo_new_path(m_cr);
    for (const RECT& rect : m_state.clip->Rects()) {
      const RECT r = RectWithinReach(rect);
      cairo_rectangle(m_cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (m_state.clip->IsEmpty()) cairo_rectangle(m_cr, 0, 0, 0, 0);
    cairo_clip(m_cr);
  }
  m_clipApplied = true;
}

RegionData DeviceContext::EffectiveClip() const {
  ++g_clipRegionsBuilt;
  RegionData bounds = RegionData::FromRect(DeviceBounds());
  if (!m_state.clip) return bounds;
  return RegionData::Combine(*m_state.clip, bounds, RGN_AND);
}

bool DeviceContext::ClipContains(int x, int y) const {
  const RECT bounds = DeviceBounds();
  if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom) return false;
  return !m_state.clip || m_state.clip->Contains(x, y);
}

POINT DeviceContext::ToDevice(POINT p) const {
  POINT d = m_state.mapping.ToDevice(p);
  if (IsMirrored()) d.x = DeviceBounds().right - d.x;
  return d;
}

POINT DeviceContext::ToLogical(POINT p) const {
  if (IsMirrored()) p.x = DeviceBounds().right - p.x;
  return m_state.mapping.ToLogical(p);
}

RECT DeviceContext::ToDeviceRect(const RECT& logical) const {
  const CoordinateMapping& m = m_state.mapping;
  if (!IsMirrored() && m.WindowExt().cx == m.ViewportExt().cx &&
      m.WindowExt().cy == m.ViewportExt().cy) {
    // Scale 1 (nearly every call): the origins' shift alone, in integers, as
    // ToDevice sums it, without a call per corner.
    const int64_t dx = int64_t{m.ViewportOrg().x} - m.WindowOrg().x;
    const int64_t dy = int64_t{m.ViewportOrg().y} - m.WindowOrg().y;
    const LONG x0 = AddCoordinates(logical.left, dx), x1 = AddCoordinates(logical.right, dx);
    const LONG y0 = AddCoordinates(logical.top, dy), y1 = AddCoordinates(logical.bottom, dy);
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  }
  POINT a = ToDevice(logical.left, logical.top);
  POINT b = ToDevice(logical.right, logical.bottom);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RECT DeviceContext::ToLogicalRect(const RECT& device) const {
  POINT a = ToLogical({device.left, device.top});
  POINT b = ToLogical({device.right, device.bottom});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void DeviceContext::BeginDrawing() {
  if (m_type == DcKind::Memory && m_state.bitmap) m_state.bitmap->PullDibBits();
}

void DeviceContext::EndDrawing() {
  if (HasPixels()) cairo_surface_flush(m_surface);
  if (m_type == DcKind::Memory && m_state.bitmap) m_state.bitmap->PushDrawing();
}

PixelView DeviceContext::Pixels() {
  PixelView view;
  if (!HasPixels()) return view;
  cairo_surface_flush(m_surface);
  view.data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
  view.width = cairo_image_surface_get_width(m_surface);
  view.height = cairo_image_surface_get_height(m_surface);
  view.stride = cairo_image_surface_get_stride(m_surface) / 4;
  return view;
}

void DeviceContext::PixelsChanged() {
  if (m_surface) cairo_surface_mark_dirty(m_surface);
}

std::shared_ptr<DeviceContext> LookupDC(HDC hdc) { return Lookup<DeviceContext>(hdc); }

}  // namespace korvane::gdi
