// Device contexts and their attributes, stock and drawing objects: the
// functions of gdi.h that create, select, describe and delete them.
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/device_reach.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_context.h"
#include "platform/kernel/errors.h"

using namespace korvane::gdi;

namespace {

// Takes the object's own pointer type, so that no converted copy (and no
// reference-count change) is made.
template <class H, class T>
H HandleOf(const std::shared_ptr<T>& object) {
  return object ? reinterpret_cast<H>(object->Handle()) : nullptr;
}

std::shared_ptr<DeviceContext> FindDC(HDC hdc) {
  std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

// Copies a description into the caller's buffer, GetObject's way: the size
// needed without a buffer, otherwise the bytes copied.
template <class T>
int CopyOut(const T& value, int size, LPVOID buffer) {
  if (!buffer) return static_cast<int>(sizeof(T));
  int n = std::min(size, static_cast<int>(sizeof(T)));
  if (n <= 0) return 0;
  std::memcpy(buffer, &value, n);
  return n;
}

std::shared_ptr<DeviceContext> CreateMemoryContext(const DeviceInfo& info) {
  auto dc = std::make_shared<DeviceContext>(DcKind::Memory, info);
  if (!HandleTable::Instance().Add(dc)) return nullptr;
  dc->SelectBitmap(StockBitmap());
  return dc;
}

std::shared_ptr<DeviceContext> CreateDisplayContext(DcKind kind) {
  auto dc = std::make_shared<DeviceContext>(kind, DeviceInfo::Display());
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  dc->BindSurface(scratch, 1, 1);
  cairo_surface_destroy(scratch);
  if (!HandleTable::Instance().Add(dc)) return nullptr;
  return dc;
}

bool IsDisplay(LPCSTR driver, LPCSTR device) {
  return (driver && strcasecmp(driver, "DISPLAY") == 0) ||
         (device && strcasecmp(device, "DISPLAY") == 0) || (!driver && !device);
}

HDC CreateContext(LPCSTR driver, LPCSTR device, const DEVMODEA* devMode, bool information) {
  std::shared_ptr<DeviceContext> dc;
  if (IsDisplay(driver, device)) {
    dc = CreateDisplayContext(information ? DcKind::Information : DcKind::Display);
  } else {
    dc = CreatePrinterContext(device ? device : driver, devMode, information);
  }
  return HandleOf<HDC>(dc);
}

}  // namespace

HDC CreateCompatibleDC(HDC hdc) {
  DeviceInfo info = DeviceInfo::Display();
  if (hdc) {
    std::shared_ptr<DeviceContext> reference = FindDC(hdc);
    if (!reference) return nullptr;
    info = reference->Info();
    if (info.technology != DT_RASDISPLAY && info.technology != DT_RASPRINTER) {
      info = DeviceInfo::Display();
    }
  }
  return HandleOf<HDC>(CreateMemoryContext(info));
}

HDC CreateDCA(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR, const DEVMODEA* lpInitData) {
  return CreateContext(lpszDriver, lpszDevice, lpInitData, false);
}

HDC CreateICA(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR, const DEVMODEA* lpInitData) {
  return CreateContext(lpszDriver, lpszDevice, lpInitData, true);
}

BOOL DeleteDC(HDC hdc) {
  if (!LookupDC(hdc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  HandleTable::Instance().Remove(HandleValue(hdc));
  return TRUE;
}

int SaveDC(HDC hdc) {
  auto dc = FindDC(hdc);
  return dc ? dc->Save() : 0;
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
  auto dc = FindDC(hdc);
  return dc && dc->Restore(nSavedDC) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC hdc, int index) {
  auto dc = FindDC(hdc);
  if (!dc) return 0;
  const DeviceInfo& info = dc->Info();
  bool raster = info.technology != DT_METAFILE;
  switch (index) {
    case DRIVERVERSION:
      return 0x4000;
    case TECHNOLOGY:
      return info.technology;
    case HORZSIZE:
      return static_cast<int>(info.width * 25.4 / info.dpiX + 0.5);
    case VERTSIZE:
      return static_cast<int>(info.height * 25.4 / info.dpiY + 0.5);
    case HORZRES:
    case DESKTOPHORZRES:
      return info.width;
    case VERTRES:
    case DESKTOPVERTRES:
      return info.height;
    case BITSPIXEL:
      return info.bitsPixel;
    case PLANES:
      return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
      return -1;
    case NUMFONTS:
    case NUMMARKERS:
    case PDEVICESIZE:
    case SIZEPALETTE:
    case NUMRESERVED:
    case SCALINGFACTORX:
    case SCALINGFACTORY:
    case COLORMGMTCAPS:
      return 0;
    case CURVECAPS:
      return 0xFF;
    case LINECAPS:
      return 0xFE;
    case POLYGONALCAPS:
      return 0xFF;
    case TEXTCAPS:
      return 0x7E07;
    case CLIPCAPS:
      return 1;
    case RASTERCAPS:
      return raster ? RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV |
                          RC_STRETCHBLT | RC_STRETCHDIB
                    : 0;
    case ASPECTX:
    case ASPECTY:
      return 36;
    case ASPECTXY:
      return 51;
    case LOGPIXELSX:
      return info.dpiX;
    case LOGPIXELSY:
      return info.dpiY;
    case COLORRES:
      return 24;
    case PHYSICALWIDTH:
      return info.physicalWidth;
    case PHYSICALHEIGHT:
      return info.physicalHeight;
    case PHYSICALOFFSETX:
      return info.offsetX;
    case PHYSICALOFFSETY:
      return info.offsetY;
    case VREFRESH:
      return info.technology == DT_RASDISPLAY ? 60 : 0;
    case BLTALIGNMENT:
      return 0;
    case SHADEBLENDCAPS:
      return 0;
    default:
      return 0;
  }
}

BOOL GdiFlush() { return TRUE; }

int Escape(HDC hdc, int nEscape, int, LPCSTR, LPVOID) {
  // No escape is supported, QUERYESCSUPPORT included: it answers 0 for every
  // escape asked about, so callers take their region-based paths.
  if (!FindDC(hdc)) return -1;
  (void)nEscape;
  return 0;
}

int SetMapMode(HDC hdc, int mode) {
  auto dc = FindDC(hdc);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->State().mapping.MapMode();
  dc->State().mapping.SetMapMode(mode, dc->Info().dpiX, dc->Info().dpiY);
  return old;
}

int GetMapMode(HDC hdc) {
  auto dc = FindDC(hdc);
  return dc ? dc->State().mapping.MapMode() : 0;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  auto dc = FindDC(hdc);
  if (!dc) return FALSE;
  if (lppt) *lppt = dc->State().mapping.WindowOrg();
  dc->State().mapping.SetWindowOrg(x, y);
  return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppt) {
  auto dc = FindDC(hdc);
  if (!dc || !lppt) return FALSE;
  *lppt = dc->State().mapping.WindowOrg();
  return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  auto dc = FindDC(hdc);
  if (!dc) return FALSE;
  if (lpsz) *lpsz = dc->State().mapping.WindowExt();
  return dc->State().mapping.SetWindowExt(x, y) ? TRUE : FALSE;
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE lpsz) {
  auto dc = FindDC(hdc);
  if (!dc || !lpsz) return FALSE;
  *lpsz = dc->State().mapping.WindowExt();
  return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  auto dc = FindDC(hdc);
  if (!dc) return FALSE;
  if (lppt) *lppt = dc->State().mapping.ViewportOrg();
  dc->State().mapping.SetViewportOrg(x, y);
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppt) {
  auto dc = FindDC(hdc);
  if (!dc || !lppt) return FALSE;
  *lppt = dc->State().mapping.ViewportOrg();
  return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  auto dc = FindDC(hdc);
  if (!dc) return FALSE;
  if (lpsz) *lpsz = dc->State().mapping.ViewportExt();
  return dc->State().mapping.SetViewportExt(x, y) ? TRUE : FALSE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE lpsz) {
  auto dc = FindDC(hdc);
  if (!dc || !lpsz) return FALSE;
  *lpsz = dc->State().mapping.ViewportExt();
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  auto dc = FindDC(hdc);
  if (!dc) return FALSE;
  POINT org = dc->State().mapping.ViewportOrg();
  if (lppt) *lppt = org;
  dc->State().mapping.SetViewportOrg(AddCoordinates(org.x, x), AddCoordinates(org.y, y));
  return TRUE;
}

BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  auto dc = FindDC(hdc);
  if (!dc) return FALSE;
  POINT org = dc->State().mapping.WindowOrg();
  if (lppt) *lppt = org;
  dc->State().mapping.SetWindowOrg(AddCoordinates(org.x, x), AddCoordinates(org.y, y));
  return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c) {
  auto dc = FindDC(hdc);
  if (!dc || (c > 0 && !lppt)) return FALSE;
  for (int i = 0; i < c; ++i) lppt[i] = dc->ToDevice(lppt[i]);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c) {
  auto dc = FindDC(hdc);
  if (!dc || (c > 0 && !lppt)) return FALSE;
  for (int i = 0; i < c; ++i) lppt[i] = dc->ToLogical(lppt[i]);
  return TRUE;
}

DWORD SetLayout(HDC hdc, DWORD layout) {
  auto dc = FindDC(hdc);
  if (!dc) return GDI_ERROR;
  DWORD old = dc->State().layout;
  dc->State().layout = layout;
  return old;
}

DWORD GetLayout(HDC hdc) {
  auto dc = FindDC(hdc);
  return dc ? dc->State().layout : GDI_ERROR;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  auto dc = FindDC(hdc);
  std::shared_ptr<GdiObject> object = HandleTable::Instance().Find(HandleValue(h));
  if (!dc || !object) return nullptr;
  DcState& state = dc->State();
  // Each kind belongs to one class: pens (plain and extended), brushes,
  // fonts, bitmaps and regions. The found reference moves into the state.
  switch (object->Kind()) {
    case ObjectKind::Pen:
    case ObjectKind::ExtPen: {
      auto old = HandleOf<HGDIOBJ>(state.pen);
      state.pen = std::static_pointer_cast<Pen>(std::move(object));
      return old;
    }
    case ObjectKind::Brush: {
      auto old = HandleOf<HGDIOBJ>(state.brush);
      state.brush = std::static_pointer_cast<Brush>(std::move(object));
      return old;
    }
    case ObjectKind::Font: {
      auto old = HandleOf<HGDIOBJ>(state.font);
      state.font = std::static_pointer_cast<Font>(std::move(object));
      return old;
    }
    case ObjectKind::Bitmap: {
      auto old = HandleOf<HGDIOBJ>(state.bitmap);
      return dc->SelectBitmap(std::static_pointer_cast<Bitmap>(std::move(object))) ? old : nullptr;
    }
    case ObjectKind::Region: {
      int result = SelectClipRgn(hdc, static_cast<HRGN>(h));
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(result));
    }
    default:
      return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  auto dc = FindDC(hdc);
  if (!dc) return nullptr;
  const DcState& state = dc->State();
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return HandleOf<HGDIOBJ>(state.pen);
    case OBJ_BRUSH:
      return HandleOf<HGDIOBJ>(state.brush);
    case OBJ_FONT:
      return HandleOf<HGDIOBJ>(state.font);
    case OBJ_BITMAP:
      return HandleOf<HGDIOBJ>(state.bitmap);
    case OBJ_PAL:
      return HandleOf<HGDIOBJ>(state.palette);
    default:
      return nullptr;
  }
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  auto dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->State().bkColor;
  dc->State().bkColor = color & kRgbMask;
  return old;
}

COLORREF GetBkColor(HDC hdc) {
  auto dc = FindDC(hdc);
  return dc ? dc->State().bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
  auto dc = FindDC(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = dc->State().bkMode;
  dc->State().bkMode = mode;
  return old;
}

int GetBkMode(HDC hdc) {
  auto dc = FindDC(hdc);
  return dc ? dc->State().bkMode : 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  auto dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->State().textColor;
  dc->State().textColor = color & kRgbMask;
  return old;
}

COLORREF GetTextColor(HDC hdc) {
  auto dc = FindDC(hdc);
  return dc ? dc->State().textColor : CLR_INVALID;
}

int SetROP2(HDC hdc, int rop2) {
  auto dc = FindDC(hdc);
  if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  int old = dc->State().rop2;
  dc->State().rop2 = rop2;
  return old;
}

int GetROP2(HDC hdc) {
  auto dc = FindDC(hdc);
  return dc ? dc->State().rop2 : 0;
}

int SetPolyFillMode(HDC hdc, int mode) {
  auto dc = FindDC(hdc);
  if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
  int old = dc->State().polyFillMode;
  dc->State().polyFillMode = mode;
  return old;
}

int GetPolyFillMode(HDC hdc) {
  auto dc = FindDC(hdc);
  return dc ? dc->State().polyFillMode : 0;
}

int SetStretchBltMode(HDC hdc, int mode) {
  auto dc = FindDC(hdc);
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int old = dc->State().stretchMode;
  dc->State().stretchMode = mode;
  return old;
}

int GetStretchBltMode(HDC hdc) {
  auto dc = FindDC(hdc);
  return dc ? dc->State().stretchMode : 0;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  auto dc = FindDC(hdc);
  if (!dc) return FALSE;
  if (lppt) *lppt = dc->State().brushOrg;
  dc->State().brushOrg = {x, y};
  return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt) {
  auto dc = FindDC(hdc);
  if (!dc || !lppt) return FALSE;
  *lppt = dc->State().brushOrg;
  return TRUE;
}

UINT SetTextAlign(HDC hdc, UINT align) {
  auto dc = FindDC(hdc);
  if (!dc) return GDI_ERROR;
  UINT old = dc->State().textAlign;
  dc->State().textAlign = align;
  return old;
}

UINT GetTextAlign(HDC hdc) {
  auto dc = FindDC(hdc);
  return dc ? dc->State().textAlign : GDI_ERROR;
}

int SetTextCharacterExtra(HDC hdc, int extra) {
  auto dc = FindDC(hdc);
  if (!dc) return static_cast<int>(0x80000000);
  int old = dc->State().charExtra;
  dc->State().charExtra = extra;
  return old;
}

int GetTextCharacterExtra(HDC hdc) {
  auto dc = FindDC(hdc);
  return dc ? dc->State().charExtra : static_cast<int>(0x80000000);
}

BOOL SetTextJustification(HDC hdc, int extra, int count) {
  auto dc = FindDC(hdc);
  if (!dc) return FALSE;
  dc->State().justifyExtra = count > 0 ? extra : 0;
  dc->State().justifyCount = count > 0 ? count : 0;
  return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  auto dc = FindDC(hdc);
  if (!dc) return FALSE;
  if (lppt) *lppt = dc->State().position;
  dc->State().position = {x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
  auto dc = FindDC(hdc);
  if (!dc || !lppt) return FALSE;
  *lppt = dc->State().position;
  return TRUE;
}

int GetObjectA(HANDLE h, int c, LPVOID pv) {
  std::shared_ptr<GdiObject> object = HandleTable::Instance().Find(HandleValue(h));
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (auto pen = std::dynamic_pointer_cast<Pen>(object)) {
    if (pen->IsExtended()) return CopyOut(pen->DescribeExtended(), c, pv);
    return CopyOut(pen->Describe(), c, pv);
  }
  if (auto brush = std::dynamic_pointer_cast<Brush>(object)) return CopyOut(brush->Describe(), c, pv);
  if (auto font = std::dynamic_pointer_cast<Font>(object)) return CopyOut(font->LogFont(), c, pv);
  if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(object)) {
    if (bitmap->IsDibSection() && (!pv || c >= static_cast<int>(sizeof(DIBSECTION)))) {
      return CopyOut(bitmap->DescribeSection(), c, pv);
    }
    return CopyOut(bitmap->Describe(), c, pv);
  }
  if (auto palette = std::dynamic_pointer_cast<Palette>(object)) {
    return CopyOut(static_cast<WORD>(palette->Entries().size()), c, pv);
  }
  return 0;
}

DWORD GetObjectType(HGDIOBJ h) {
  std::shared_ptr<GdiObject> object = HandleTable::Instance().Find(HandleValue(h));
  if (!object || static_cast<DWORD>(object->Kind()) > OBJ_ENHMETAFILE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(object->Kind());
}

BOOL DeleteObject(HGDIOBJ ho) {
  std::shared_ptr<GdiObject> object = HandleTable::Instance().Find(HandleValue(ho));
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (object->IsStock()) return TRUE;
  switch (object->Kind()) {
    case ObjectKind::Pen:
    case ObjectKind::ExtPen:
    case ObjectKind::Brush:
    case ObjectKind::Font:
    case ObjectKind::Bitmap:
    case ObjectKind::Region:
    case ObjectKind::Palette:
      // A context that still has the object selected keeps drawing with it.
      HandleTable::Instance().Remove(HandleValue(ho));
      return TRUE;
    default:
      return FALSE;
  }
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  return Register<HPEN>(std::make_shared<Pen>(style, std::abs(width), color & kRgbMask));
}

HPEN CreatePenIndirect(const LOGPEN* plpen) {
  if (!plpen) return nullptr;
  return CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* plbrush, DWORD cStyle,
                  const DWORD* pstyle) {
  if (!plbrush) return nullptr;
  DWORD lineStyle = style & PS_STYLE_MASK;
  bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (lineStyle > PS_ALTERNATE) return nullptr;
  if (!geometric && (width != 1 || plbrush->lbStyle != BS_SOLID)) return nullptr;
  if (lineStyle == PS_ALTERNATE && geometric) return nullptr;
  std::vector<DWORD> userStyle;
  if (lineStyle == PS_USERSTYLE) {
    if (cStyle == 0 || cStyle > 16 || !pstyle) return nullptr;
    userStyle.assign(pstyle, pstyle + cStyle);
  } else if (cStyle != 0) {
    return nullptr;
  }
  LOGBRUSH brush = *plbrush;
  brush.lbColor &= kRgbMask;
  return Register<HPEN>(std::make_shared<Pen>(style, width, brush, std::move(userStyle)));
}

HBRUSH CreateSolidBrush(COLORREF color) { return Register<HBRUSH>(Brush::Solid(color)); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  auto brush = Brush::Hatched(hatch, color);
  return brush ? Register<HBRUSH>(brush) : nullptr;
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
  auto bitmap = Lookup<Bitmap>(hbm);
  if (!bitmap) return nullptr;
  bitmap->PullDibBits();
  auto brush = Brush::Pattern(*bitmap);
  return brush ? Register<HBRUSH>(brush) : nullptr;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) {
  if (!plbrush) return nullptr;
  switch (plbrush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(plbrush->lbColor);
    case BS_NULL:
      return Register<HBRUSH>(Brush::Hollow());
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(plbrush->lbHatch), plbrush->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8:
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    default:
      return nullptr;
  }
}

HPALETTE CreatePalette(const LOGPALETTE* plpal) {
  if (!plpal || plpal->palNumEntries == 0) return nullptr;
  std::vector<PALETTEENTRY> entries(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
  return Register<HPALETTE>(std::make_shared<Palette>(std::move(entries)));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
  auto dc = FindDC(hdc);
  auto palette = Lookup<Palette>(hPal);
  if (!dc || !palette) return nullptr;
  HPALETTE old = HandleOf<HPALETTE>(dc->State().palette);
  dc->State().palette = palette;
  return old;
}

UINT RealizePalette(HDC hdc) {
  // True-colour devices map no palette entries.
  return FindDC(hdc) ? 0 : GDI_ERROR;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
  auto palette = Lookup<Palette>(hpal);
  if (!palette) return 0;
  const auto& entries = palette->Entries();
  if (!pPalEntries) return static_cast<UINT>(entries.size());
  if (iStart >= entries.size()) return 0;
  UINT n = std::min<UINT>(cEntries, static_cast<UINT>(entries.size()) - iStart);
  std::copy(entries.begin() + iStart, entries.begin() + iStart + n, pPalEntries);
  return n;
}
