// Device contexts. Every context draws on one Cairo surface: a memory context
// on the image surface of its selected bitmap, a window context on the
// window's image surface, a printer context on a PDF surface, a metafile
// context on a recording surface. Display and information contexts have a
// scratch surface: the headless display shows nothing.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/coordinate_mapping.h"
#include "platform/gdi/drawing_objects.h"
#include "platform/gdi/font.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/region_data.h"

namespace korvane::gdi {

enum class DcKind { Memory, Display, Information, Surface, Printer, Metafile };

// What GetDeviceCaps reports about the device behind a context.
struct DeviceInfo {
  int technology = DT_RASDISPLAY;
  int dpiX = 96;
  int dpiY = 96;
  int width = 0;   // HORZRES: the drawable width in device units
  int height = 0;  // VERTRES
  int physicalWidth = 0;
  int physicalHeight = 0;
  int offsetX = 0;
  int offsetY = 0;
  int bitsPixel = 32;

  // The screen: its size and resolution as the display source gives them.
  static DeviceInfo Display();
};

// The screen's size in pixels and its resolution. The window system installs
// the source from its display back end; without one the screen is
// 1280 by 1024 at 96 pixels per inch.
struct DisplayDevice {
  int width = 1280;
  int height = 1024;
  int dpi = 96;
};
using DisplayDeviceSource = DisplayDevice (*)();
void SetDisplayDeviceSource(DisplayDeviceSource source);

// The attributes of a context that SaveDC keeps.
struct DcState {
  std::shared_ptr<Pen> pen;
  std::shared_ptr<Brush> brush;
  std::shared_ptr<Font> font;
  std::shared_ptr<Bitmap> bitmap;
  std::shared_ptr<Palette> palette;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  POINT brushOrg{0, 0};
  POINT position{0, 0};
  DWORD layout = 0;
  int charExtra = 0;
  int justifyExtra = 0;
  int justifyCount = 0;
  bool antialias = false;
  CoordinateMapping mapping;
  std::optional<RegionData> clip;  // device units; none means unclipped
};

class DeviceContext : public GdiObject {
 public:
  DeviceContext(DcKind kind, const DeviceInfo& info);
  ~DeviceContext() override;

  DcKind Type() const { return m_type; }
  const DeviceInfo& Info() const { return m_info; }
  DcState& State() { return m_state; }
  const DcState& State() const { return m_state; }

  int Save();
  // Restores a saved state: a positive level, or counted back when negative.
  bool Restore(int level);

  // The surface drawn on and the size that bounds drawing on it.
  cairo_surface_t* Surface() const { return m_surface; }
  bool HasPixels() const;
  int SurfaceWidth() const { return m_surfaceWidth; }
  int SurfaceHeight() const { return m_surfaceHeight; }
  // The device area that drawing can reach: the surface, or for vector
  // surfaces the device's size.
  RECT DeviceBounds() const;
  // Binds the context to a surface (taking a reference). `baseMatrix` maps
  // device units to the surface's units.
  void BindSurface(cairo_surface_t* surface, int width, int height,
                   const cairo_matrix_t* baseMatrix = nullptr);
  // Selects a bitmap into a memory context; false when it is selected elsewhere.
  bool SelectBitmap(std::shared_ptr<Bitmap> bitmap);

  // The Cairo context of the surface, with the device matrix and the clip set.
  cairo_t* Cairo();
  void ClipChanged() { m_clipApplied = false; }
  // The clip in device units, bounded by the device: never none.
  RegionData EffectiveClip() const;
  // Whether the device point lies inside EffectiveClip, without building it:
  // a pixel's test costs no region work.
  bool ClipContains(int x, int y) const;

  // Logical to device units, with the mirroring of a right-to-left layout.
  POINT ToDevice(POINT p) const;
  POINT ToDevice(int x, int y) const { return ToDevice(POINT{x, y}); }
  POINT ToLogical(POINT p) const;
  // A rectangle in device units, normalised.
  RECT ToDeviceRect(const RECT& logical) const;
  RECT ToLogicalRect(const RECT& device) const;
  bool IsMirrored() const { return (m_state.layout & LAYOUT_RTL) != 0; }

  // Brings the selected DIB section's surface up to date before drawing,
  // and writes drawing back afterwards (see DrawScope).
  void BeginDrawing();
  void EndDrawing();

  // The pixels of an image surface (after flushing Cairo); null data otherwise.
  PixelView Pixels();
  void PixelsChanged();

 protected:
  // Printer and metafile contexts report their kind of object.
  void SetObjectKind(ObjectKind kind) { SetKind(kind); }
  // A printer context reset to other device settings describes its new page.
  void SetInfo(const DeviceInfo& info) { m_info = info; }

 private:
  void ApplyClip();

  DcKind m_type;
  DeviceInfo m_info;
  DcState m_state;
  std::vector<DcState> m_saved;
  cairo_surface_t* m_surface = nullptr;
  cairo_t* m_cr = nullptr;
  cairo_matrix_t m_baseMatrix;
  int m_surfaceWidth = 0;
  int m_surfaceHeight = 0;
  bool m_clipApplied = false;
};

// Holds a context's selected DIB section in step with its surface for the
// length of one drawing call.
class DrawScope {
 public:
  explicit DrawScope(DeviceContext& dc) : m_dc(dc) { m_dc.BeginDrawing(); }
  ~DrawScope() { m_dc.EndDrawing(); }
  DrawScope(const DrawScope&) = delete;
  DrawScope& operator=(const DrawScope&) = delete;

 private:
  DeviceContext& m_dc;
};

// Every context kind (display, memory, printer, metafile) is a DeviceContext.
template <>
struct KindCheck<DeviceContext> {
  static DeviceContext* Cast(GdiObject* object) {
    switch (object->Kind()) {
      case ObjectKind::DeviceContext:
      case ObjectKind::MemoryDC:
      case ObjectKind::MetafileDC:
        return static_cast<DeviceContext*>(object);
      default:
        return nullptr;
    }
  }
};

std::shared_ptr<DeviceContext> LookupDC(HDC hdc);
// How many times this process has built a context's effective clip region.
unsigned long ClipRegionsBuilt();

// The 1 x 1 monochrome bitmap that a new memory context holds.
std::shared_ptr<Bitmap> StockBitmap();
// The stock objects that a new context selects.
std::shared_ptr<Pen> StockPen(int index);
std::shared_ptr<Brush> StockBrush(int index);
std::shared_ptr<Font> StockFont(int index);
std::shared_ptr<Palette> StockPalette();

}  // namespace korvane::gdi
