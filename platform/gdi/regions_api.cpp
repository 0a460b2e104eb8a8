// Regions, their painting and the clipping of device contexts. Regions
// handed to the painting functions are in logical units; clip regions in
// device units.
#include <algorithm>
#include <cmath>

#include "platform/gdi/block_transfer.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/system_color_brush.h"
#include "platform/kernel/errors.h"

using namespace korvane::gdi;

namespace {

HRGN NewRegion(RegionData data) { return Register<HRGN>(std::make_shared<Region>(std::move(data))); }

// Sets the last error for a handle that is no region. The shared pointer keeps the region alive
// for the caller even if its handle is deleted meanwhile.
std::shared_ptr<Region> FindRegion(HRGN hrgn) {
  auto region = Lookup<Region>(hrgn);
  if (!region) SetLastError(ERROR_INVALID_HANDLE);
  return region;
}

// A region of logical units in the context's device units.
RegionData ToDevice(const DeviceContext& dc, const RegionData& logical) {
  const CoordinateMapping& mapping = dc.State().mapping;
  // Equal extents mean a scale of one, so without mirroring the mapping is a pure shift: window
  // origin 10 and viewport origin 30 move the region by 20. The bands are kept as they are.
  if (!dc.IsMirrored() && mapping.WindowExt().cx == mapping.ViewportExt().cx &&
      mapping.WindowExt().cy == mapping.ViewportExt().cy) {
    RegionData moved = logical;
    moved.Offset(mapping.ViewportOrg().x - mapping.WindowOrg().x,
                 mapping.ViewportOrg().y - mapping.WindowOrg().y);
    return moved;
  }
  // Scaled or flipped rectangles may overlap or come in another order, which RegionBuilder does
  // not accept; joining them one by one with RGN_OR takes them in any order.
  RegionData device;
  for (const RECT& r : logical.Rects()) {
    device = RegionData::Combine(device, RegionData::FromRect(dc.ToDeviceRect(r)), RGN_OR);
  }
  return device;
}

// No clip and an empty clip differ: without one the whole device is open and the answer is
// SIMPLEREGION, while an empty region gives NULLREGION. ClipChanged must come after the new clip
// is stored.
int SetClip(DeviceContext& dc, std::optional<RegionData> clip) {
  dc.State().clip = std::move(clip);
  dc.ClipChanged();
  return dc.State().clip ? dc.State().clip->Complexity() : SIMPLEREGION;
}

// The clip to combine with: the context's, or its whole device.
RegionData CurrentClip(const DeviceContext& dc) {
  return dc.State().clip ? *dc.State().clip : RegionData::FromRect(dc.DeviceBounds());
}

}  // namespace

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  return NewRegion(RegionData::FromRect(x1, y1, x2, y2));
}

HRGN CreateRectRgnIndirect(const RECT* lprect) {
  return lprect ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  // A rounding as large as the box makes the whole ellipse. The sizes may be negative for swapped
  // corners; RoundRectRows takes their absolute value.
  return Register<HRGN>(std::make_shared<Region>(RoundRectRows(x1, y1, x2, y2, x2 - x1, y2 - y1)));
}

HRGN CreateEllipticRgnIndirect(const RECT* lprect) {
  return lprect ? CreateEllipticRgn(lprect->left, lprect->top, lprect->right, lprect->bottom)
                : nullptr;
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h) {
  return Register<HRGN>(std::make_shared<Region>(RoundRectRows(x1, y1, x2, y2, w, h)));
}

HRGN CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode) {
  // The count serves as a list of one polygon; the arguments are checked in the call.
  return CreatePolyPolygonRgn(pptl, &cPoint, 1, iMode);
}

HRGN CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode) {
  if (!pptl || !pc || cPoly <= 0 || (iMode != ALTERNATE && iMode != WINDING)) return nullptr;
  for (int i = 0; i < cPoly; ++i) {
    // Two points are accepted: their edges lie on each other, so the result is a valid but empty
    // region rather than a null handle.
    if (pc[i] < 2) return nullptr;
  }
  return NewRegion(RegionData::FromPolygons(pptl, pc, cPoly, iMode));
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  auto region = FindRegion(hrgn);
  if (!region) return FALSE;
  region->Data() = RegionData::FromRect(left, top, right, bottom);
  return TRUE;
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  auto dest = FindRegion(hrgnDst);
  auto a = FindRegion(hrgnSrc1);
  // The modes run from RGN_AND to RGN_COPY without a gap, so a range test covers them.
  if (!dest || !a || iMode < RGN_AND || iMode > RGN_COPY) return ERROR;
  if (iMode == RGN_COPY) {
    dest->Data() = a->Data();
  } else {
    // Looked up only here, so RGN_COPY works with a null second source.
    auto b = FindRegion(hrgnSrc2);
    if (!b) return ERROR;
    // Combine builds a new region before the assignment, so the destination may also be one of the
    // sources.
    dest->Data() = RegionData::Combine(a->Data(), b->Data(), iMode);
  }
  return dest->Data().Complexity();
}

int OffsetRgn(HRGN hrgn, int x, int y) {
  auto region = FindRegion(hrgn);
  if (!region) return ERROR;
  region->Data().Offset(x, y);
  return region->Data().Complexity();
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  auto a = FindRegion(hrgn1);
  auto b = FindRegion(hrgn2);
  if (!a || !b) return ERROR;
  return a->Data() == b->Data() ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  auto region = FindRegion(hrgn);
  return region && region->Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect) {
  auto region = FindRegion(hrgn);
  if (!region || !lprect) return FALSE;
  return region->Data().Intersects(*lprect) ? TRUE : FALSE;
}

int GetRgnBox(HRGN hrgn, LPRECT lprc) {
  auto region = FindRegion(hrgn);
  if (!region || !lprc) return ERROR;
  *lprc = region->Data().Box();
  return region->Data().Complexity();
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  auto dc = LookupDC(hdc);
  auto region = FindRegion(hrgn);
  auto brush = LookupFillBrush(hbr);
  if (!dc || !region || !brush) return FALSE;
  DrawScope scope(*dc);
  PatternFill(*dc, ToDevice(*dc, region->Data()), brush.get(), PATCOPY);
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
  auto dc = LookupDC(hdc);
  auto region = FindRegion(hrgn);
  if (!dc || !region) return FALSE;
  DrawScope scope(*dc);
  PatternFill(*dc, ToDevice(*dc, region->Data()), dc->State().brush.get(), PATCOPY);
  return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN hrgn) {
  auto dc = LookupDC(hdc);
  auto region = FindRegion(hrgn);
  if (!dc || !region) return FALSE;
  DrawScope scope(*dc);
  // DSTINVERT only flips what is already there and needs no brush.
  PatternFill(*dc, ToDevice(*dc, region->Data()), nullptr, DSTINVERT);
  return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h) {
  auto dc = LookupDC(hdc);
  auto region = FindRegion(hrgn);
  auto brush = LookupFillBrush(hbr);
  if (!dc || !region || !brush || w <= 0 || h <= 0) return FALSE;
  // The frame is what the region loses when it shrinks by w and h.
  const RegionData& r = region->Data();
  // A pixel stays in the inner part only if the pixels w to its left and right and h above and
  // below it are in the region too. For the box [0,10) by [0,10) with w = 2 and h = 1 that leaves
  // [2,8) by [1,9), so the sides are 2 wide and the top and bottom 1 high.
  RegionData inner = r;
  const int shifts[4][2] = {{w, 0}, {-w, 0}, {0, h}, {0, -h}};
  for (const auto& shift : shifts) {
    RegionData moved = r;
    moved.Offset(shift[0], shift[1]);
    inner = RegionData::Combine(inner, moved, RGN_AND);
  }
  RegionData frame = RegionData::Combine(r, inner, RGN_DIFF);
  DrawScope scope(*dc);
  // The frame is worked out in logical units and mapped last, so w and h scale with the context.
  PatternFill(*dc, ToDevice(*dc, frame), brush.get(), PATCOPY);
  return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  auto dc = LookupDC(hdc);
  if (!dc || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // A null region with RGN_COPY removes the clip; the other modes have nothing to combine with.
  if (!hrgn) {
    if (mode != RGN_COPY) return ERROR;
    return SetClip(*dc, std::nullopt);
  }
  auto region = FindRegion(hrgn);
  if (!region) return ERROR;
  if (mode == RGN_COPY) return SetClip(*dc, region->Data());
  // Taken as it is, since the region is already in device units; the rectangles of
  // IntersectClipRect and ExcludeClipRect are logical and get converted first.
  return SetClip(*dc, RegionData::Combine(CurrentClip(*dc), region->Data(), mode));
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = LookupDC(hdc);
  if (!dc) return ERROR;
  RegionData rect = RegionData::FromRect(dc->ToDeviceRect({left, top, right, bottom}));
  return SetClip(*dc, RegionData::Combine(CurrentClip(*dc), rect, RGN_AND));
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = LookupDC(hdc);
  if (!dc) return ERROR;
  RegionData rect = RegionData::FromRect(dc->ToDeviceRect({left, top, right, bottom}));
  // Without a clip this cuts the hole out of the whole device, so the context has a clip from then
  // on.
  return SetClip(*dc, RegionData::Combine(CurrentClip(*dc), rect, RGN_DIFF));
}

int OffsetClipRgn(HDC hdc, int x, int y) {
  auto dc = LookupDC(hdc);
  if (!dc) return ERROR;
  if (!dc->State().clip) return SIMPLEREGION;
  const CoordinateMapping& mapping = dc->State().mapping;
  // Works on a copy and stores it through SetClip, so that the context learns of the change.
  RegionData moved = *dc->State().clip;
  // A distance is scaled without the origins: at a scale of 2, x = 3 moves the clip by 6 pixels.
  moved.Offset(static_cast<int>(std::lround(x * mapping.ScaleX())),
               static_cast<int>(std::lround(y * mapping.ScaleY())));
  return SetClip(*dc, std::move(moved));
}

int GetClipBox(HDC hdc, LPRECT lprect) {
  auto dc = LookupDC(hdc);
  if (!dc || !lprect) return ERROR;
  // The empty case is answered apart, because mapping a zero box to logical units could give other
  // numbers when an origin is set.
  RegionData clip = dc->EffectiveClip();
  *lprect = clip.IsEmpty() ? RECT{0, 0, 0, 0} : dc->ToLogicalRect(clip.Box());
  return clip.Complexity();
}

int GetClipRgn(HDC hdc, HRGN hrgn) {
  auto dc = LookupDC(hdc);
  auto region = FindRegion(hrgn);
  // Three answers: -1 for a bad handle, 0 when no clip is set, with the caller's region left
  // untouched, and 1 when it was filled.
  if (!dc || !region) return -1;
  if (!dc->State().clip) return 0;
  // A copy in device units; later changes to either region do not reach the other.
  region->Data() = *dc->State().clip;
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  auto dc = LookupDC(hdc);
  if (!dc) return -1;
  POINT p = dc->ToDevice(x, y);
  return dc->ClipContains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* lprect) {
  auto dc = LookupDC(hdc);
  if (!dc || !lprect) return FALSE;
  // One shared pixel is enough; the rectangle need not be wholly visible.
  return dc->EffectiveClip().Intersects(dc->ToDeviceRect(*lprect)) ? TRUE : FALSE;
}
