/*
 * Wraps Windows GDI device contexts in objects, forwarding each request to the handle or handles
 * it concerns. Handles enter through Attach, which also records the wrapper in a process-wide map,
 * and leave through Detach, which takes it out again; FromHandle uses that map to turn a raw
 * handle back into an object. State changes pass through ToBoth so that the output and attribute
 * handles stay in step, while drawing goes straight to the output handle. The metafile context
 * reuses the same ownership path but ends by closing a recording instead of deleting a context.
 */
#include "platform/afx/dc.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afx/handle_map.h"
#include "platform/kernel/crt.h"

// CDC can be created through its run-time class; CMetaFileDC below gets run-time type
// identification without dynamic creation.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

namespace {

// Sets the two members directly instead of calling Attach, because Attach would enter the wrapper
// in the map as the permanent owner of a handle it merely stands for.
CObject* MakeTemporaryDC(void* handle) {
  CDC* pDC = new CDC;
  pDC->m_hDC = pDC->m_hAttribDC = static_cast<HDC>(handle);
  return pDC;
}

// Clears both handles so that deleting the wrapper afterwards does not reach ::DeleteDC in ~CDC: a
// temporary wrapper does not own its handle.
void ForgetDCHandles(CObject* wrapper) {
  CDC* pDC = static_cast<CDC*>(wrapper);
  pDC->m_hDC = pDC->m_hAttribDC = nullptr;
}

korvane::afx::HandleMap& DCMap() {
  // Never destroyed: windows and objects may still go away while the
  // process exits.
  static korvane::afx::HandleMap& map =
      *new korvane::afx::HandleMap({MakeTemporaryDC, ForgetDCHandles});
  return map;
}

// Lets a null wrapper reach GDI as a null handle instead of being dereferenced; RegionHandle does
// the same for regions.
HBRUSH BrushHandle(const CBrush* pBrush) {
  return pBrush != nullptr ? static_cast<HBRUSH>(*pBrush) : nullptr;
}

HRGN RegionHandle(const CRgn* pRgn) { return pRgn != nullptr ? static_cast<HRGN>(*pRgn) : nullptr; }

// Converts a size as the vector from the origin: its sign stays as given.
void ConvertSize(HDC hDC, LPSIZE lpSize, BOOL (*convert)(HDC, LPPOINT, int)) {
  // The origin is converted along with the size, so that subtracting it cancels any window or
  // viewport origin and leaves just the scaling.
  POINT points[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  convert(hDC, points, 2);
  // The absolute value removes the sign flip of mapping modes whose y axis points up, and the sign
  // the caller gave is then put back. If (0, 0) maps to (5, 5) and (-100, 50) maps to (-45, -20),
  // the differences are -50 and -25, and the result is (-50, 25).
  const LONG cx = std::abs(points[1].x - points[0].x);
  const LONG cy = std::abs(points[1].y - points[0].y);
  lpSize->cx = lpSize->cx < 0 ? -cx : cx;
  lpSize->cy = lpSize->cy < 0 ? -cy : cy;
}

}  // namespace

// When both members hold the same handle the change must run once. A second run would double a
// relative change (an offset of 10 would move the origin by 20), push a second SaveDC level, or
// make SelectObject return the new object as the previous one. The attribute handle comes last
// because its answer is the one returned. With neither handle set, the change still runs once, on
// a null handle.
template <class Change>
auto CDC::ToBoth(Change change) -> decltype(change(HDC{})) {
  if (m_hDC != nullptr && m_hDC != m_hAttribDC) {
    auto output = change(m_hDC);
    if (m_hAttribDC == nullptr) return output;
  }
  return change(m_hAttribDC);
}

// ---------------------------------------------------------------- handles

CDC::~CDC() {
  // The output handle alone decides whether anything is deleted. A different handle set through
  // SetAttribDC is dropped by Detach without being deleted, so it stays the business of whoever
  // supplied it.
  if (m_hDC != nullptr) ::DeleteDC(Detach());
}

// The cast holds because the map receives nothing but CDC objects, from Attach and
// MakeTemporaryDC. The result may be a temporary wrapper, so it should not be stored for later
// use.
CDC* CDC::FromHandle(HDC hDC) { return static_cast<CDC*>(DCMap().FromHandle(hDC)); }

BOOL CDC::Attach(HDC hDC) {
  ASSERT(m_hDC == nullptr);
  // A failed GDI creation call arrives here as a null handle, which is how the Create functions
  // below report FALSE without a test of their own.
  if (hDC == nullptr) return FALSE;
  m_hDC = m_hAttribDC = hDC;
  DCMap().SetPermanent(hDC, this);
  return TRUE;
}

HDC CDC::Detach() {
  HDC hDC = m_hDC;
  // The map entry is removed while the handle is still known and still valid, so the map does not
  // go on naming this object for a handle that the caller may delete and Windows may reuse.
  if (hDC != nullptr) DCMap().RemovePermanent(hDC, this);
  m_hDC = m_hAttribDC = nullptr;
  return hDC;
}

// These four setters change the members alone: they neither register the new handle in the map nor
// delete the one replaced. After SetAttribDC with a different handle, queries and drawing go to
// separate contexts.
void CDC::SetAttribDC(HDC hDC) { m_hAttribDC = hDC; }
void CDC::SetOutputDC(HDC hDC) { m_hDC = hDC; }
void CDC::ReleaseAttribDC() { m_hAttribDC = nullptr; }
void CDC::ReleaseOutputDC() { m_hDC = nullptr; }

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput,
                   const void* lpInitData) {
  return Attach(::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput,
                            static_cast<const DEVMODEA*>(lpInitData)));
}

BOOL CDC::CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput,
                   const void* lpInitData) {
  return Attach(::CreateICA(lpszDriverName, lpszDeviceName, lpszOutput,
                            static_cast<const DEVMODEA*>(lpInitData)));
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  return Attach(::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  // Detach runs before the handle is destroyed and leaves the members null, so the destructor will
  // not delete it a second time.
  return ::DeleteDC(Detach());
}

int CDC::SaveDC() {
  // Each handle keeps its own stack of saved states. With two handles the level returned is the
  // attribute handle's.
  return ToBoth([](HDC hDC) { return ::SaveDC(hDC); });
}

BOOL CDC::RestoreDC(int nSavedDC) {
  // The same number goes to both handles, so a positive level fits both just as long as they have
  // been saved in step; -1 names the latest save on each.
  return ToBoth([nSavedDC](HDC hDC) { return ::RestoreDC(hDC, nSavedDC); });
}

int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

// ---------------------------------------------------------- drawing objects

CPen* CDC::SelectObject(CPen* pPen) {
  // The wrapper is dereferenced unchecked, so pPen must not be null; the same holds for the brush,
  // font and bitmap forms. Passing the raw handle picks the HGDIOBJ overload, which does the
  // selecting on both handles. Keep the returned object and select it back before deleting the new
  // one, since GDI objects should not be deleted while selected.
  return CPen::FromHandle(static_cast<HPEN>(SelectObject(pPen->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(pBrush->m_hObject)));
}

CFont* CDC::SelectObject(CFont* pFont) {
  return CFont::FromHandle(static_cast<HFONT>(SelectObject(pFont->m_hObject)));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(SelectObject(pBitmap->m_hObject)));
}

int CDC::SelectObject(CRgn* pRgn) { return SelectClipRgn(pRgn); }

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  // Regions are set apart because GDI answers a region selection with a complexity code, not with
  // a previous object. There is no handle to wrap, so the result is null even when the selection
  // worked.
  if (pObject->GetObjectType() == OBJ_REGION) {
    SelectClipRgn(static_cast<CRgn*>(pObject));
    return nullptr;
  }
  return CGdiObject::FromHandle(SelectObject(pObject->m_hObject));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
  return ToBoth([hObject](HDC hDC) { return ::SelectObject(hDC, hObject); });
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
  return CGdiObject::FromHandle(SelectObject(::GetStockObject(nIndex)));
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
  // The handle is taken once before ToBoth, so pPalette must not be null.
  const HPALETTE hPalette = *pPalette;
  return CPalette::FromHandle(
      ToBoth([=](HDC hDC) { return ::SelectPalette(hDC, hPalette, bForceBackground); }));
}

// Realizing maps the logical palette to the output device's colours, so it concerns the output
// handle alone, although SelectPalette sets the palette on both.
UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }

// The current drawing objects are read from the output handle, unlike the attribute getters
// further down, which ask the attribute handle. If the two were given different objects outside
// this class, these functions report what drawing will use.
CPen* CDC::GetCurrentPen() const {
  return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPalette* CDC::GetCurrentPalette() const {
  return CPalette::FromHandle(static_cast<HPALETTE>(::GetCurrentObject(m_hDC, OBJ_PAL)));
}

// ---------------------------------------------------------------- attributes

COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
COLORREF CDC::SetBkColor(COLORREF crColor) {
  // The former colour returned is the attribute handle's, the same one GetBkColor reads, so
  // handing it back later restores what the getter reported. The other attribute setters below
  // work alike.
  return ToBoth([crColor](HDC hDC) { return ::SetBkColor(hDC, crColor); });
}
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
int CDC::SetBkMode(int nBkMode) {
  return ToBoth([nBkMode](HDC hDC) { return ::SetBkMode(hDC, nBkMode); });
}
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
COLORREF CDC::SetTextColor(COLORREF crColor) {
  return ToBoth([crColor](HDC hDC) { return ::SetTextColor(hDC, crColor); });
}
int CDC::GetROP2() const { return ::GetROP2(m_hAttribDC); }
int CDC::SetROP2(int nDrawMode) {
  return ToBoth([nDrawMode](HDC hDC) { return ::SetROP2(hDC, nDrawMode); });
}
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
int CDC::SetPolyFillMode(int nPolyFillMode) {
  return ToBoth([nPolyFillMode](HDC hDC) { return ::SetPolyFillMode(hDC, nPolyFillMode); });
}
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
int CDC::SetStretchBltMode(int nStretchMode) {
  return ToBoth([nStretchMode](HDC hDC) { return ::SetStretchBltMode(hDC, nStretchMode); });
}
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
UINT CDC::SetTextAlign(UINT nFlags) {
  return ToBoth([nFlags](HDC hDC) { return ::SetTextAlign(hDC, nFlags); });
}
int CDC::GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hAttribDC); }
int CDC::SetTextCharacterExtra(int nCharExtra) {
  return ToBoth([nCharExtra](HDC hDC) { return ::SetTextCharacterExtra(hDC, nCharExtra); });
}
int CDC::SetTextJustification(int nBreakExtra, int nBreakCount) {
  return ToBoth([=](HDC hDC) { return ::SetTextJustification(hDC, nBreakExtra, nBreakCount); });
}

// The brush origin aligns patterns while painting and does not affect measuring, so it is read and
// set on the output handle alone.
CPoint CDC::GetBrushOrg() const {
  CPoint point;
  ::GetBrushOrgEx(m_hDC, &point);
  return point;
}

CPoint CDC::SetBrushOrg(int x, int y) {
  CPoint old;
  ::SetBrushOrgEx(m_hDC, x, y, &old);
  return old;
}

// Reads the output handle, though SetLayout changes both and returns the attribute handle's former
// layout.
DWORD CDC::GetLayout() const { return ::GetLayout(m_hDC); }
DWORD CDC::SetLayout(DWORD dwLayout) {
  return ToBoth([dwLayout](HDC hDC) { return ::SetLayout(hDC, dwLayout); });
}

// --------------------------------------------------------------- coordinates

int CDC::GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
int CDC::SetMapMode(int nMapMode) {
  return ToBoth([nMapMode](HDC hDC) { return ::SetMapMode(hDC, nMapMode); });
}

CPoint CDC::GetViewportOrg() const {
  CPoint point;
  ::GetViewportOrgEx(m_hAttribDC, &point);
  return point;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  // Each run has its own old point, so the answer of the output handle is discarded and the former
  // origin of the attribute handle is what ToBoth returns. The other origin and extent setters
  // follow the same pattern.
  return ToBoth([=](HDC hDC) {
    CPoint old;
    ::SetViewportOrgEx(hDC, x, y, &old);
    return old;
  });
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  // The offset adds to the present origin, so this relies on ToBoth running it once when the two
  // handles are the same.
  return ToBoth([=](HDC hDC) {
    CPoint old;
    ::OffsetViewportOrgEx(hDC, nWidth, nHeight, &old);
    return old;
  });
}

CSize CDC::GetViewportExt() const {
  CSize size;
  ::GetViewportExtEx(m_hAttribDC, &size);
  return size;
}

CSize CDC::SetViewportExt(int cx, int cy) {
  // GDI honours new extents just in MM_ISOTROPIC and MM_ANISOTROPIC, so set the mapping mode
  // first. In MM_ISOTROPIC the window extent should be set before this one, because GDI adjusts
  // the viewport to keep the units square.
  return ToBoth([=](HDC hDC) {
    CSize old;
    ::SetViewportExtEx(hDC, cx, cy, &old);
    return old;
  });
}

CPoint CDC::GetWindowOrg() const {
  CPoint point;
  ::GetWindowOrgEx(m_hAttribDC, &point);
  return point;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  return ToBoth([=](HDC hDC) {
    CPoint old;
    ::SetWindowOrgEx(hDC, x, y, &old);
    return old;
  });
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) {
  return ToBoth([=](HDC hDC) {
    CPoint old;
    ::OffsetWindowOrgEx(hDC, nWidth, nHeight, &old);
    return old;
  });
}

CSize CDC::GetWindowExt() const {
  CSize size;
  ::GetWindowExtEx(m_hAttribDC, &size);
  return size;
}

CSize CDC::SetWindowExt(int cx, int cy) {
  return ToBoth([=](HDC hDC) {
    CSize old;
    ::SetWindowExtEx(hDC, cx, cy, &old);
    return old;
  });
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
// A RECT is laid out as two points, top left then bottom right, so it is converted in place as an
// array of two. The result is not normalized: in a mapping mode whose y axis points up, top can
// come out greater than bottom.
void CDC::DPtoLP(LPRECT lpRect) const {
  ::DPtoLP(m_hAttribDC, &static_cast<CRect*>(lpRect)->TopLeft(), 2);
}
void CDC::DPtoLP(LPSIZE lpSize) const { ConvertSize(m_hAttribDC, lpSize, ::DPtoLP); }
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
void CDC::LPtoDP(LPRECT lpRect) const {
  ::LPtoDP(m_hAttribDC, &static_cast<CRect*>(lpRect)->TopLeft(), 2);
}
void CDC::LPtoDP(LPSIZE lpSize) const { ConvertSize(m_hAttribDC, lpSize, ::LPtoDP); }

void CDC::DPtoHIMETRIC(LPSIZE lpSize) const {
  constexpr int kHimetricPerInch = 2540;
  const int mode = ::GetMapMode(m_hAttribDC);
  // This picks the fixed metric, English and twips modes. The isotropic and anisotropic modes are
  // kept out because a switch to MM_HIMETRIC replaces their extents, and setting the old mode
  // again would not bring those back.
  if (mode != MM_TEXT && mode < MM_ISOTROPIC) {
    ::SetMapMode(m_hAttribDC, MM_HIMETRIC);
    // While MM_HIMETRIC is in force one logical unit is a hundredth of a millimetre, so an
    // ordinary device-to-logical conversion gives the answer. The mode is switched on the
    // attribute handle directly, so no override of SetMapMode runs, and it is put back before
    // returning.
    ConvertSize(m_hAttribDC, lpSize, ::DPtoLP);
    ::SetMapMode(m_hAttribDC, mode);
    return;
  }
  // One inch is 2540 units. At 96 pixels to the logical inch, 48 pixels give 48 * 2540 / 96 =
  // 1270. MulDiv rounds to the nearest unit and keeps the product in 64 bits, so large sizes do
  // not overflow midway.
  lpSize->cx = MulDiv(lpSize->cx, kHimetricPerInch, ::GetDeviceCaps(m_hAttribDC, LOGPIXELSX));
  lpSize->cy = MulDiv(lpSize->cy, kHimetricPerInch, ::GetDeviceCaps(m_hAttribDC, LOGPIXELSY));
}

// ---------------------------------------------------------- lines and shapes

CPoint CDC::GetCurrentPosition() const {
  CPoint point;
  ::GetCurrentPositionEx(m_hAttribDC, &point);
  return point;
}

CPoint CDC::MoveTo(int x, int y) {
  return ToBoth([=](HDC hDC) {
    CPoint old;
    ::MoveToEx(hDC, x, y, &old);
    return old;
  });
}

// GetCurrentPosition reads the attribute handle, so without the extra move it would still answer
// the start of the line. The move is skipped for a shared handle because it would bring the start
// to (x, y) before drawing and leave a line of no length.
BOOL CDC::LineTo(int x, int y) {
  // The attribute handle keeps the current position too.
  if (m_hAttribDC != nullptr && m_hAttribDC != m_hDC) ::MoveToEx(m_hAttribDC, x, y, nullptr);
  return ::LineTo(m_hDC, x, y);
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount) {
  return ::Polyline(m_hDC, lpPoints, nCount);
}

// The points of all the lines lie end to end in lpPoints, and nCount is the number of lines, not
// of points: counts of 3 and 2 with nCount 2 use five points.
BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount) {
  return ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, static_cast<DWORD>(nCount));
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT lpRect) {
  return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Ellipse(LPCRECT lpRect) {
  return ::Ellipse(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Pie(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
  return ::Pie(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
               ptEnd.y);
}
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}
BOOL CDC::RoundRect(LPCRECT lpRect, POINT point) {
  return ::RoundRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x,
                     point.y);
}
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
  return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
  ::FillRect(m_hDC, lpRect, BrushHandle(pBrush));
}
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
  ::FrameRect(m_hDC, lpRect, BrushHandle(pBrush));
}
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }

// No characters are passed, so ETO_OPAQUE paints just the rectangle, and the selected brush plays
// no part. The calls go to GDI directly, so overrides of SetBkColor and ExtTextOut do not run, and
// a separate attribute handle keeps its former background colour.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // The right and bottom edges are exclusive: x = 10 with cx = 5 gives right = 15 and fills
  // columns 10 to 14.
  const CRect rect(x, y, x + cx, y + cy);
  FillSolidRect(&rect, clr);
}

CBrush* CDC::GetHalftoneBrush() {
  // The initializer runs once, on the first call, and every later call returns the same object.
  // The bitmap can go away at the end of the lambda because the pattern brush keeps its own copy
  // of the pixels. If the bitmap cannot be made, the wrapper is still returned, without a brush in
  // it.
  static CBrush* const pBrush = [] {
    // Rows of 0x55 and 0xAA, each padded to a 16-bit word.
    static const WORD kPattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    CBitmap bitmap;
    auto* pMade = new CBrush;
    if (bitmap.CreateBitmap(8, 8, 1, 1, kPattern)) pMade->CreatePatternBrush(&bitmap);
    return pMade;
  }();
  return pBrush;
}

namespace {

// Inverts the frame of rect, size thick, with the brush selected.
void InvertFrame(HDC hDC, const RECT& rect, SIZE size, HBRUSH hBrush) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // An empty or reversed rectangle has no frame, so nothing is selected or drawn.
  if (width <= 0 || height <= 0) return;
  const int cx = std::min<int>(size.cx, width / 2 + 1), cy = std::min<int>(size.cy, height / 2 + 1);
  HGDIOBJ hOld = ::SelectObject(hDC, hBrush);
  ::PatBlt(hDC, rect.left, rect.top, width, cy, PATINVERT);
  if (height > cy) ::PatBlt(hDC, rect.left, rect.bottom - cy, width, cy, PATINVERT);
  // The sides fill just the rows between the two strips, because a corner inverted twice would
  // return to its old colour. For a frame 20 wide, 10 high and 2 thick, the strips take rows 0, 1,
  // 8 and 9 and the sides take the six rows 2 to 7.
  if (height > 2 * cy) {
    ::PatBlt(hDC, rect.left, rect.top + cy, cx, height - 2 * cy, PATINVERT);
    if (width > cx) ::PatBlt(hDC, rect.right - cx, rect.top + cy, cx, height - 2 * cy, PATINVERT);
  }
  ::SelectObject(hDC, hOld);
}

HBRUSH BrushOrHalftone(CBrush* pBrush) {
  return static_cast<HBRUSH>((pBrush != nullptr ? pBrush : CDC::GetHalftoneBrush())->GetSafeHandle());
}

}  // namespace

void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast) {
  // Inverting twice restores a pixel, so erasing the last frame and drawing
  // the new one give the same pixels as inverting where only one of them lies.
  // A two-colour pattern takes the context's colours: black and white make
  // its set pixels invert and its clear ones keep.
  const COLORREF oldText = ::SetTextColor(m_hDC, RGB(0, 0, 0));
  const COLORREF oldBack = ::SetBkColor(m_hDC, RGB(255, 255, 255));
  // A null pBrushLast falls back to pBrush, and then to the half-tone brush. The last frame is
  // erased only if its rectangle, thickness and brush match those it was drawn with. A pattern is
  // aligned to the brush origin, so that origin must not change between the two calls either.
  if (lpRectLast != nullptr) InvertFrame(m_hDC, *lpRectLast, sizeLast, BrushOrHalftone(pBrushLast ? pBrushLast : pBrush));
  if (lpRect != nullptr) InvertFrame(m_hDC, *lpRect, size, BrushOrHalftone(pBrush));
  ::SetTextColor(m_hDC, oldText);
  ::SetBkColor(m_hDC, oldBack);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
             clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // The top and left runs stop one pixel short, so the corners they share with the other sides
  // take the second colour. For cx = 10 and cy = 6 at the origin, the top covers columns 0 to 8,
  // the left rows 0 to 4, the right column 9 in full and the bottom row 5 in full. The output
  // handle's background colour ends as clrBottomRight.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }

COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
BOOL CDC::SetPixelV(int x, int y, COLORREF crColor) {
  // SetPixel answers the colour really set, or CLR_INVALID when it fails, for example for a point
  // outside the clip region; this turns that into success or failure.
  return ::SetPixel(m_hDC, x, y, crColor) != CLR_INVALID;
}

BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements,
                       DWORD dwMode) {
  return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

// ------------------------------------------------------------ block transfers

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
  // The pixels come from the source's output handle. A null source is meant for raster operations
  // that read no source, such as PATCOPY.
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc,
                  ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr,
                      xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

// ------------------------------------------------------- regions and clipping

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
  return ::FillRgn(m_hDC, RegionHandle(pRgn), BrushHandle(pBrush));
}
BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
  return ::FrameRgn(m_hDC, RegionHandle(pRgn), BrushHandle(pBrush), nWidth, nHeight);
}
BOOL CDC::InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, RegionHandle(pRgn)); }
BOOL CDC::PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, RegionHandle(pRgn)); }

int CDC::SelectClipRgn(CRgn* pRgn) {
  // A null region becomes a null handle, which removes the clip region from both handles. GDI
  // selects a copy, so the caller still owns the region and may delete it afterwards.
  const HRGN hRgn = RegionHandle(pRgn);
  return ToBoth([hRgn](HDC hDC) { return ::SelectClipRgn(hDC, hRgn); });
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
  const HRGN hRgn = RegionHandle(pRgn);
  // With a null region, ExtSelectClipRgn accepts just RGN_COPY, which restores the default
  // clipping; the other modes need a region to combine.
  return ToBoth([=](HDC hDC) { return ::ExtSelectClipRgn(hDC, hRgn, nMode); });
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
  return ToBoth([=](HDC hDC) { return ::ExcludeClipRect(hDC, x1, y1, x2, y2); });
}
int CDC::ExcludeClipRect(LPCRECT lpRect) {
  return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  return ToBoth([=](HDC hDC) { return ::IntersectClipRect(hDC, x1, y1, x2, y2); });
}
int CDC::IntersectClipRect(LPCRECT lpRect) {
  return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
int CDC::OffsetClipRgn(int x, int y) {
  return ToBoth([=](HDC hDC) { return ::OffsetClipRgn(hDC, x, y); });
}
// The clip box and the two visibility tests ask the output handle, because they tell what drawing
// will actually touch.
int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

// ---------------------------------------------------------------------- text

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
  return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
  // The string overload goes through the virtual one, so a derived context that overrides the
  // pointer form also catches CString text. ExtTextOut, TabbedTextOut and DrawText are arranged
  // the same way.
  return TextOut(x, y, str.GetString(), str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths) {
  return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str,
                     LPINT lpDxWidths) {
  return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), static_cast<UINT>(str.GetLength()),
                    lpDxWidths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCTSTR lpszString, int nCount, int nTabPositions,
                         LPINT lpnTabStopPositions, int nTabOrigin) {
  // GDI packs the extent into one value, height in the high word and width in the low word:
  // 0x00100040 means 16 high and 64 wide. The cast to DWORD selects the constructor that takes
  // such a packed value.
  return CSize(static_cast<DWORD>(::TabbedTextOutA(m_hDC, x, y, lpszString, nCount, nTabPositions,
                                                   lpnTabStopPositions, nTabOrigin)));
}

CSize CDC::TabbedTextOut(int x, int y, const CString& str, int nTabPositions,
                         LPINT lpnTabStopPositions, int nTabOrigin) {
  return TabbedTextOut(x, y, str.GetString(), str.GetLength(), nTabPositions, lpnTabStopPositions,
                       nTabOrigin);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  // With DT_CALCRECT nothing is drawn and lpRect is changed to fit the text, so pass a copy if the
  // original rectangle is still needed.
  return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
  return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}

BOOL CDC::GrayString(CBrush* pBrush, BOOL(CALLBACK* lpfnOutput)(HDC, LPARAM, int), LPARAM lpData,
                     int nCount, int x, int y, int nWidth, int nHeight) {
  return ::GrayStringA(m_hDC, BrushHandle(pBrush), lpfnOutput, lpData, nCount, x, y, nWidth,
                       nHeight);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
  CSize size;
  ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
  return size;
}

CSize CDC::GetTextExtent(const CString& str) const {
  return GetTextExtent(str.GetString(), str.GetLength());
}

CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const {
  CSize size;
  ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
  return size;
}

CSize CDC::GetOutputTextExtent(const CString& str) const {
  return GetOutputTextExtent(str.GetString(), str.GetLength());
}

CSize CDC::GetTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions,
                               LPINT lpnTabStopPositions) const {
  return CSize(
      ::GetTabbedTextExtentA(m_hAttribDC, lpszString, nCount, nTabPositions, lpnTabStopPositions));
}

CSize CDC::GetTabbedTextExtent(const CString& str, int nTabPositions,
                               LPINT lpnTabStopPositions) const {
  return GetTabbedTextExtent(str.GetString(), str.GetLength(), nTabPositions, lpnTabStopPositions);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const {
  return ::GetTextMetricsA(m_hAttribDC, lpMetrics);
}

BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const {
  return ::GetTextMetricsA(m_hDC, lpMetrics);
}

int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const {
  return ::GetTextFaceA(m_hAttribDC, nCount, lpszFacename);
}

int CDC::GetTextFace(CString& rString) const {
  // The buffer starts zeroed, so if the call fails rString becomes empty instead of receiving
  // stray characters. Names are cut to LF_FACESIZE - 1 characters plus the terminator.
  char face[LF_FACESIZE] = {};
  const int nResult = ::GetTextFaceA(m_hAttribDC, LF_FACESIZE, face);
  rString = face;
  return nResult;
}

BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
  return ::GetCharWidth32A(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
}

BOOL CDC::GetCharABCWidths(UINT nFirstChar, UINT nLastChar, LPABC lpabc) const {
  return ::GetCharABCWidthsA(m_hAttribDC, nFirstChar, nLastChar, lpabc);
}

DWORD CDC::GetGlyphOutline(UINT nChar, UINT nFormat, GLYPHMETRICS* lpgm, DWORD cbBuffer,
                           LPVOID lpBuffer, const MAT2* lpmat2) const {
  return ::GetGlyphOutlineA(m_hAttribDC, nChar, nFormat, lpgm, cbBuffer, lpBuffer, lpmat2);
}

// ------------------------------------------------------------------ printing

int CDC::Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData) {
  return ::Escape(m_hDC, nEscape, nCount, lpszInData, lpOutData);
}

int CDC::StartDoc(DOCINFO* lpDocInfo) { return ::StartDocA(m_hDC, lpDocInfo); }

int CDC::StartDoc(LPCTSTR lpszDocName) {
  // Zeroing leaves the output name null, so the job goes to the device the context was created
  // for; cbSize must be filled in before the call.
  DOCINFO docInfo{};
  docInfo.cbSize = sizeof(docInfo);
  docInfo.lpszDocName = lpszDocName;
  return StartDoc(&docInfo);
}

// Pages must lie between StartDoc and EndDoc, each opened by StartPage and closed by EndPage.
// AbortDoc takes the place of EndDoc when the job is to be dropped.
int CDC::StartPage() { return ::StartPage(m_hDC); }
int CDC::EndPage() { return ::EndPage(m_hDC); }
int CDC::EndDoc() { return ::EndDoc(m_hDC); }
int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }

BOOL CDC::PlayMetaFile(HENHMETAFILE hEnhMetaFile, LPCRECT lpBounds) {
  return ::PlayEnhMetaFile(m_hDC, hEnhMetaFile, lpBounds);
}

// --------------------------------------------------------------- CMetaFileDC

CMetaFileDC::~CMetaFileDC() {
  // The recording must be closed here, before the base destructor runs: CloseEnhanced detaches the
  // handle, so ~CDC finds none and does not call ::DeleteDC on it. Deleting the metafile frees its
  // handle; a recording made to a named file leaves that file on disk.
  if (m_hDC != nullptr) ::DeleteEnhMetaFile(CloseEnhanced());
}

BOOL CMetaFileDC::CreateEnhanced(CDC* pDCRef, LPCTSTR lpszFileName, LPCRECT lpBounds,
                                 LPCTSTR lpszDescription) {
  // The reference is taken from the attribute handle, the one that measures, whereas
  // CreateCompatibleDC uses the output handle. Attach requires that no earlier recording is still
  // open.
  return Attach(::CreateEnhMetaFileA(pDCRef != nullptr ? pDCRef->m_hAttribDC : nullptr,
                                     lpszFileName, lpBounds, lpszDescription));
}

// Detach comes first because closing the recording also ends the life of the context handle. The
// object is then empty and can start another recording, and the caller must release the returned
// metafile with DeleteEnhMetaFile.
HENHMETAFILE CMetaFileDC::CloseEnhanced() { return ::CloseEnhMetaFile(Detach()); }
