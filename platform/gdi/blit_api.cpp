// Block transfers and rectangle fills: PatBlt, BitBlt, StretchBlt,
// StretchDIBits, SetDIBitsToDevice, FillRect, FrameRect and InvertRect.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/block_transfer.h"
#include "platform/gdi/device_reach.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/system_color_brush.h"

using namespace korvane::gdi;

namespace {

bool IsMonochromeSource(const DeviceContext& dc) {
  return dc.Type() == DcKind::Memory && dc.State().bitmap && dc.State().bitmap->IsMonochrome();
}

// The destination corners in device units, unmirrored when the operation or
// the layout asks to keep the bitmap's orientation.
void DestinationCorners(const DeviceContext& dc, int x, int y, int w, int h, DWORD rop, POINT* d0,
                        POINT* d1) {
  *d0 = dc.ToDevice(x, y);
  *d1 = dc.ToDevice(AddCoordinates(x, w), AddCoordinates(y, h));
  bool keep = (rop & NOMIRRORBITMAP) || (dc.State().layout & LAYOUT_BITMAPORIENTATIONPRESERVED);
  if (dc.IsMirrored() && keep) std::swap(d0->x, d1->x);
}

BOOL Stretch(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
             int ySrc, int wSrc, int hSrc, DWORD rop) {
  auto dest = LookupDC(hdcDest);
  if (!dest) return FALSE;
  uint8_t table = Rop3Table(rop);
  DrawScope destScope(*dest);
  POINT d0, d1;
  DestinationCorners(*dest, xDest, yDest, wDest, hDest, rop, &d0, &d1);
  if (!Rop3UsesSource(table)) {
    RECT box{std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x),
             std::max(d0.y, d1.y)};
    PatternFill(*dest, box, dest->State().brush.get(), rop);
    return TRUE;
  }
  auto source = LookupDC(hdcSrc);
  if (!source) return FALSE;
  std::optional<DrawScope> sourceScope;
  if (source != dest) sourceScope.emplace(*source);
  PixelView pixels = source->Pixels();
  if (!pixels.data) return FALSE;
  POINT s0 = source->ToDevice(xSrc, ySrc);
  POINT s1 = source->ToDevice(AddCoordinates(xSrc, wSrc), AddCoordinates(ySrc, hSrc));
  // A transfer within one surface reads from a copy, so that overlapping
  // areas move whole; a plain copy that only shifts pixels (a scroll) orders
  // its reads itself and needs none.
  const bool shiftOnly = (rop & 0x00FFFFFFu) == SRCCOPY && int64_t{d1.x} - d0.x == int64_t{s1.x} - s0.x &&
                         int64_t{d1.y} - d0.y == int64_t{s1.y} - s0.y && d1.x > d0.x && d1.y > d0.y;
  std::vector<uint32_t> copy;
  if (source->Surface() == dest->Surface() && !shiftOnly) {
    copy.resize(static_cast<size_t>(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y) {
      std::memcpy(&copy[static_cast<size_t>(y) * pixels.width], pixels.Row(y), pixels.width * 4);
    }
    pixels = PixelView{copy.data(), pixels.width, pixels.height, pixels.width};
  }
  SourceImage image;
  image.pixels = pixels;
  image.monochrome = IsMonochromeSource(*source);
  image.bkColor = source->State().bkColor;
  TransferPixels(*dest, d0, d1, image, s0, s1, rop & 0x00FFFFFFu);
  return TRUE;
}

// Whether a logical rectangle covers nothing: its right edge is not right
// of its left one and its bottom not below its top, in the directions the
// mapping gives them (in the metric modes y grows upwards, so a rectangle
// there runs from a top above to a lower bottom).
bool IsEmptyOnDevice(const DeviceContext& dc, const RECT& rect) {
  const CoordinateMapping& m = dc.State().mapping;
  const bool flipX = (m.WindowExt().cx < 0) != (m.ViewportExt().cx < 0);
  const bool flipY = (m.WindowExt().cy < 0) != (m.ViewportExt().cy < 0);
  const int64_t width = flipX ? int64_t{rect.left} - rect.right : int64_t{rect.right} - rect.left;
  const int64_t height = flipY ? int64_t{rect.top} - rect.bottom : int64_t{rect.bottom} - rect.top;
  return width <= 0 || height <= 0;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  auto dc = LookupDC(hdc);
  if (!dc) return FALSE;
  if (Rop3UsesSource(Rop3Table(rop))) return FALSE;
  DrawScope scope(*dc);
  RECT box = dc->ToDeviceRect({x, y, AddCoordinates(x, w), AddCoordinates(y, h)});
  PatternFill(*dc, box, dc->State().brush.get(), rop);
  return TRUE;
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  return Stretch(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                int ySrc, int wSrc, int hSrc, DWORD rop) {
  return Stretch(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                  int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi,
                  UINT iUsage, DWORD rop) {
  auto dc = LookupDC(hdc);
  if (!dc) return 0;
  std::vector<uint32_t> pixels;
  int width, height;
  bool topDown;
  if (!DecodeDibToPixels(lpbmi, iUsage, lpBits, &dc->State().palette->Entries(), &pixels, &width,
                         &height, &topDown)) {
    return 0;
  }
  DrawScope scope(*dc);
  POINT d0, d1;
  DestinationCorners(*dc, xDest, yDest, DestWidth, DestHeight, rop, &d0, &d1);
  // The source origin of a bottom-up DIB is its lower-left corner.
  const LONG top = topDown ? ySrc : HeldInLong(int64_t{height} - ySrc - SrcHeight);
  SourceImage image;
  image.pixels = PixelView{pixels.data(), width, height, width};
  TransferPixels(*dc, d0, d1, image, {xSrc, top},
                 {AddCoordinates(xSrc, SrcWidth), AddCoordinates(top, SrcHeight)}, rop & 0x00FFFFFFu);
  return HeldInLong(std::llabs(int64_t{SrcHeight}));
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                      UINT StartScan, UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi,
                      UINT ColorUse) {
  auto dc = LookupDC(hdc);
  if (!dc || !lpbmi || !lpvBits || cLines == 0) return 0;
  const BITMAPINFOHEADER& header = lpbmi->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biHeight == 0 ||
      header.biHeight == INT32_MIN)
    return 0;
  int fullHeight = std::abs(header.biHeight);
  if (StartScan >= static_cast<UINT>(fullHeight)) return 0;
  cLines = std::min<UINT>(cLines, fullHeight - StartScan);
  // Decode the band of scan lines that the bits hold, as a DIB of its own.
  size_t headerBytes = DibInfoSize(header, ColorUse);
  std::vector<uint8_t> info(reinterpret_cast<const uint8_t*>(lpbmi),
                            reinterpret_cast<const uint8_t*>(lpbmi) + headerBytes);
  BITMAPINFOHEADER* band = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  band->biHeight = header.biHeight < 0 ? -static_cast<LONG>(cLines) : static_cast<LONG>(cLines);
  std::vector<uint32_t> pixels;
  int width, height;
  bool topDown;
  if (!DecodeDibToPixels(reinterpret_cast<const BITMAPINFO*>(info.data()), ColorUse, lpvBits,
                         &dc->State().palette->Entries(), &pixels, &width, &height, &topDown)) {
    return 0;
  }
  DrawScope scope(*dc);
  // Rows of the whole picture, counted from its top, that the band holds.
  const LONG bandTop =
      topDown ? HeldInLong(StartScan) : HeldInLong(int64_t{fullHeight} - StartScan - cLines);
  const LONG sourceTop = topDown ? ySrc : HeldInLong(int64_t{fullHeight} - ySrc - h);
  POINT d0 = dc->ToDevice(xDest, yDest);
  POINT d1 = dc->ToDevice(AddCoordinates(xDest, w), AddCoordinates(yDest, h));
  SourceImage image;
  image.pixels = PixelView{pixels.data(), width, height, width};
  POINT s0{xSrc, HeldInLong(int64_t{sourceTop} - bandTop)};
  TransferPixels(*dc, d0, d1, image, s0, {AddCoordinates(s0.x, w), AddCoordinates(s0.y, h)},
                 SRCCOPY);
  return static_cast<int>(cLines);
}

int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
  auto [dc, brush] = LookupPair<DeviceContext, Brush>(hdc, ResolveFillBrush(hbr));
  if (!dc || !lprc || !brush) return 0;
  if (IsEmptyOnDevice(*dc, *lprc)) return 1;
  DrawScope scope(*dc);
  PatternFill(*dc, dc->ToDeviceRect(*lprc), brush.get(), PATCOPY);
  return 1;
}

int FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
  auto dc = LookupDC(hdc);
  auto brush = LookupFillBrush(hbr);
  if (!dc || !lprc || !brush) return 0;
  if (IsEmptyOnDevice(*dc, *lprc)) return 1;
  DrawScope scope(*dc);
  RECT outer = dc->ToDeviceRect(*lprc);
  // The border is one logical unit wide, and at least one pixel.
  RECT inner = dc->ToDeviceRect(
      {lprc->left + 1, lprc->top + 1, lprc->right - 1, lprc->bottom - 1});
  inner.left = std::max(inner.left, outer.left + 1);
  inner.top = std::max(inner.top, outer.top + 1);
  inner.right = std::min(inner.right, outer.right - 1);
  inner.bottom = std::min(inner.bottom, outer.bottom - 1);
  RegionData frame = RegionData::FromRect(outer);
  if (inner.right > inner.left && inner.bottom > inner.top) {
    frame = RegionData::Combine(frame, RegionData::FromRect(inner), RGN_DIFF);
  }
  PatternFill(*dc, frame, brush.get(), PATCOPY);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* lprc) {
  auto dc = LookupDC(hdc);
  if (!dc || !lprc) return FALSE;
  DrawScope scope(*dc);
  PatternFill(*dc, RegionData::FromRect(dc->ToDeviceRect(*lprc)), nullptr, DSTINVERT);
  return TRUE;
}
