#include "platform/user/window_surface.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/drawing_objects.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/thread_queue.h"

namespace korvane::user {
namespace {

// A context's surface keeps the window surface it looks into alive.
cairo_user_data_key_t kOwnerKey;

void DestroySurface(void* surface) { cairo_surface_destroy(static_cast<cairo_surface_t*>(surface)); }

std::atomic<unsigned long> g_surfacesMade{0};

// Whitens what of a width x height area lies outside its top-left
// kept.cx x kept.cy part.
void WhitenBeyond(cairo_t* cr, SIZE kept, int width, int height) {
  kept.cx = std::min<int>(kept.cx, width);
  kept.cy = std::min<int>(kept.cy, height);
  if (kept.cx >= width && kept.cy >= height) return;
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  if (kept.cx < width) cairo_rectangle(cr, kept.cx, 0, width - kept.cx, height);
  if (kept.cy < height) cairo_rectangle(cr, 0, kept.cy, kept.cx, height - kept.cy);
  cairo_fill(cr);
}

std::atomic<unsigned long> g_clearedSurfaces{0};

cairo_user_data_key_t kPixelsKey;

// An image surface over pixels of its own that nothing has cleared (cairo
// clears the pixels it allocates itself, which the caller then writes over
// anyway); one cairo made when that memory cannot be had.
cairo_surface_t* UnclearedSurface(int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  void* pixels = stride > 0 ? std::malloc(static_cast<size_t>(stride) * static_cast<size_t>(height)) : nullptr;
  if (pixels != nullptr) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels),
                                                                   CAIRO_FORMAT_RGB24, width, height, stride);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_set_user_data(surface, &kPixelsKey, pixels, std::free) == CAIRO_STATUS_SUCCESS)
      return surface;
    cairo_surface_destroy(surface);
    std::free(pixels);
  }
  ++g_clearedSurfaces;
  return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}

// A new surface whose pixels are white, except the top-left `kept` part
// of `keep` (when given), which takes keep's pixels: each pixel is
// written once.
cairo_surface_t* NewSurface(int width, int height, cairo_surface_t* keep = nullptr, SIZE kept = {}) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  cairo_surface_t* surface = UnclearedSurface(width, height);
  cairo_t* cr = cairo_create(surface);
  if (!keep) kept = {};
  kept.cx = std::min<int>(kept.cx, width);
  kept.cy = std::min<int>(kept.cy, height);
  if (keep && kept.cx > 0 && kept.cy > 0) {
    cairo_surface_mark_dirty(keep);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, 0, 0, kept.cx, kept.cy);
    cairo_set_source_surface(cr, keep, 0, 0);
    cairo_fill(cr);
  }
  WhitenBeyond(cr, kept, width, height);
  cairo_destroy(cr);
  return surface;
}

int SurfaceWidth(cairo_surface_t* s) { return cairo_image_surface_get_width(s); }
int SurfaceHeight(cairo_surface_t* s) { return cairo_image_surface_get_height(s); }

bool OwnsPixels(const Window& window) {
  return !(window.IsChild() && (window.exStyle & WS_EX_TRANSPARENT));
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return {0, 0, 0, 0};
  return r;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The client rectangle relative to the window's top-left corner.
RECT ClientInWindow(const Window& window) {
  return {window.clientRect.left - window.windowRect.left, window.clientRect.top - window.windowRect.top,
          window.clientRect.right - window.windowRect.left,
          window.clientRect.bottom - window.windowRect.top};
}

}  // namespace

// A surface kept through a shrink may hold at most this many times the
// pixels its window needs; beyond that its memory goes back.
constexpr long long kKeptAreaFactor = 4;

void FitSurface(Window& window) {
  if (!OwnsPixels(window)) return;
  const int width = std::max(window.Width(), 1);
  const int height = std::max(window.Height(), 1);
  SIZE& inUse = window.surfaceInUse;
  if (window.surface && inUse.cx == width && inUse.cy == height) return;
  if (window.surface) {
    const int surfaceWidth = SurfaceWidth(window.surface);
    const int surfaceHeight = SurfaceHeight(window.surface);
    if (surfaceWidth >= width && surfaceHeight >= height &&
        static_cast<long long>(surfaceWidth) * surfaceHeight <=
            kKeptAreaFactor * static_cast<long long>(width) * height) {
      // Room enough: what the window gains beyond the part in use turns
      // white, the rest stays as it was.
      cairo_surface_flush(window.surface);
      cairo_t* cr = cairo_create(window.surface);
      WhitenBeyond(cr, inUse, width, height);
      cairo_destroy(cr);
      inUse = {width, height};
      return;
    }
  }
  cairo_surface_t* fresh = NewSurface(width, height, window.surface, inUse);
  ++g_surfacesMade;
  if (window.surface) cairo_surface_destroy(window.surface);
  window.surface = fresh;
  inUse = {width, height};
}

unsigned long WindowSurfacesMade() { return g_surfacesMade.load(); }
unsigned long WindowSurfacesCleared() { return g_clearedSurfaces.load(); }

PixelArea PixelAreaOf(Window& window) {
  Window* owner = &window;
  while (!OwnsPixels(*owner) && owner->parent) owner = owner->parent;
  if (!OwnsPixels(*owner)) return {};
  FitSurface(*owner);
  POINT windowOrigin = WindowOrigin(window);
  POINT ownerOrigin = WindowOrigin(*owner);
  return {owner->surface, {windowOrigin.x - ownerOrigin.x, windowOrigin.y - ownerOrigin.y}, owner->surfaceInUse};
}

HDC CreateWindowContext(Window& window, bool whole, const gdi::RegionData* clip) {
  PixelArea pixels = PixelAreaOf(window);
  RECT area = whole ? RECT{0, 0, window.Width(), window.Height()} : ClientInWindow(window);
  RECT inSurface{area.left + pixels.windowOffset.x, area.top + pixels.windowOffset.y,
                 area.right + pixels.windowOffset.x, area.bottom + pixels.windowOffset.y};
  RECT visible = pixels.surface ? Intersect(inSurface, {0, 0, pixels.inUse.cx, pixels.inUse.cy}) : RECT{};
  cairo_surface_t* view;
  if (Empty(visible)) {
    view = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  } else {
    cairo_surface_flush(pixels.surface);
    int stride = cairo_image_surface_get_stride(pixels.surface);
    unsigned char* data = cairo_image_surface_get_data(pixels.surface) + visible.top * stride +
                          visible.left * 4;
    view = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, visible.right - visible.left,
                                               visible.bottom - visible.top, stride);
    cairo_surface_set_user_data(view, &kOwnerKey, cairo_surface_reference(pixels.surface), DestroySurface);
  }
  HDC hdc = CreateDCForSurface(view);
  cairo_surface_destroy(view);
  if (!hdc) return nullptr;
  // Where the area begins left of or above the pixels, its origin moves with it.
  int shiftX = Empty(visible) ? 0 : inSurface.left - visible.left;
  int shiftY = Empty(visible) ? 0 : inSurface.top - visible.top;
  if (shiftX != 0 || shiftY != 0) SetViewportOrgEx(hdc, shiftX, shiftY, nullptr);
  if (Empty(visible) || clip) {
    gdi::RegionData region = Empty(visible) ? gdi::RegionData{} : *clip;
    region.Offset(shiftX, shiftY);
    HRGN hrgn = CreateRectRgn(0, 0, 0, 0);
    if (auto object = gdi::Lookup<gdi::Region>(hrgn)) object->Data() = region;
    SelectClipRgn(hdc, hrgn);
    DeleteObject(hrgn);
  }
  return hdc;
}

void MoveClientPixels(Window& window, const RECT& area, int dx, int dy) {
  PixelArea pixels = PixelAreaOf(window);
  if (!pixels.surface) return;
  RECT client = ClientInWindow(window);
  auto toSurface = [&](RECT r) {
    return RECT{r.left + client.left + pixels.windowOffset.x, r.top + client.top + pixels.windowOffset.y,
                r.right + client.left + pixels.windowOffset.x, r.bottom + client.top + pixels.windowOffset.y};
  };
  RECT bounds{0, 0, pixels.inUse.cx, pixels.inUse.cy};
  RECT source = Intersect(toSurface(area), bounds);
  RECT target = Intersect({source.left + dx, source.top + dy, source.right + dx, source.bottom + dy},
                          Intersect(toSurface(area), bounds));
  if (Empty(target)) return;
  cairo_surface_flush(pixels.surface);
  int stride = cairo_image_surface_get_stride(pixels.surface);
  unsigned char* data = cairo_image_surface_get_data(pixels.surface);
  int width = (target.right - target.left) * 4;
  std::vector<unsigned char> copy(static_cast<size_t>(width) * (target.bottom - target.top));
  for (int y = target.top; y < target.bottom; ++y) {
    std::memcpy(copy.data() + static_cast<size_t>(y - target.top) * width,
                data + (y - dy) * stride + (target.left - dx) * 4, width);
  }
  for (int y = target.top; y < target.bottom; ++y) {
    std::memcpy(data + y * stride + target.left * 4, copy.data() + static_cast<size_t>(y - target.top) * width,
                width);
  }
  cairo_surface_mark_dirty(pixels.surface);
}

namespace {

void PaintCaret(cairo_t* cr, Window& window, POINT clientOffset) {
  if (!window.queue) return;
  const CaretState& caret = window.queue->caret;
  if (caret.window != window.handle || caret.hideCount > 0) return;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, clientOffset.x + caret.position.x, clientOffset.y + caret.position.y,
                  std::max(caret.width, 1), std::max(caret.height, 1));
  cairo_fill(cr);
  cairo_restore(cr);
}

// Draws the window (its top-left corner at `origin`) and its visible
// children into the context.
void DrawWindowInto(cairo_t* cr, Window& window, POINT origin) {
  if (OwnsPixels(window)) {
    FitSurface(window);
    cairo_surface_mark_dirty(window.surface);
    cairo_save(cr);
    cairo_rectangle(cr, origin.x, origin.y, window.Width(), window.Height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, window.surface, origin.x, origin.y);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  RECT client = ClientInWindow(window);
  POINT clientOrigin{origin.x + client.left, origin.y + client.top};
  for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
    Window& child = **it;
    if (!(child.style & WS_VISIBLE)) continue;
    cairo_save(cr);
    cairo_rectangle(cr, clientOrigin.x, clientOrigin.y, window.ClientWidth(), window.ClientHeight());
    cairo_clip(cr);
    DrawWindowInto(cr, child, {clientOrigin.x + child.windowRect.left, clientOrigin.y + child.windowRect.top});
    cairo_restore(cr);
  }
  PaintCaret(cr, window, clientOrigin);
}

}  // namespace

cairo_surface_t* ComposeWindow(Window& window, bool clientOnly) {
  RECT area = clientOnly ? ClientInWindow(window) : RECT{0, 0, window.Width(), window.Height()};
  cairo_surface_t* result = NewSurface(area.right - area.left, area.bottom - area.top);
  cairo_t* cr = cairo_create(result);
  if (!OwnsPixels(window)) {
    PixelArea pixels = PixelAreaOf(window);
    if (pixels.surface) {
      cairo_surface_mark_dirty(pixels.surface);
      const double x = -pixels.windowOffset.x - area.left;
      const double y = -pixels.windowOffset.y - area.top;
      cairo_rectangle(cr, x, y, pixels.inUse.cx, pixels.inUse.cy);
      cairo_set_source_surface(cr, pixels.surface, x, y);
      cairo_fill(cr);
    }
  }
  DrawWindowInto(cr, window, {-area.left, -area.top});
  cairo_destroy(cr);
  cairo_surface_flush(result);
  return result;
}

void ComposeWindowInto(Window& window, cairo_surface_t* target, const RECT& area) {
  cairo_t* cr = cairo_create(target);
  cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  DrawWindowInto(cr, window, {0, 0});
  cairo_destroy(cr);
  cairo_surface_flush(target);
}

cairo_surface_t* ComposeScreenOver(Window& window) {
  cairo_surface_t* result = ComposeWindow(window, false);
  Window* desktop = Desktop();
  if (window.parent != desktop) return result;
  const auto& tops = desktop->children;  // the first is the topmost
  const auto place = std::find(tops.begin(), tops.end(), &window);
  cairo_t* cr = cairo_create(result);
  for (auto it = std::make_reverse_iterator(place); it != tops.rend(); ++it) {
    Window& above = **it;
    if (!(above.style & WS_VISIBLE)) continue;
    cairo_surface_t* picture = ComposeWindow(above, false);
    cairo_set_source_surface(cr, picture, above.windowRect.left - window.windowRect.left,
                             above.windowRect.top - window.windowRect.top);
    cairo_paint(cr);
    cairo_surface_destroy(picture);
  }
  cairo_destroy(cr);
  cairo_surface_flush(result);
  return result;
}

}  // namespace korvane::user
