// Drawing pictures, and turning them into bitmaps and enhanced metafiles.
#include <memory>
#include <vector>

#include "gpk/canvas/picture.h"
#include "gpk/canvas/platform_utils.h"
#include "platform/afx/win_thread.h"
#include "platform/afx/window_dcs.h"
#include "platform/afx/wnd.h"

namespace {

// The window whose screen a picture is measured and made for: the active
// window, else the main window; with neither, the screen itself (a null
// window's context).
CWnd* ReferenceWindow() {
  CWnd* window = CWnd::GetActiveWindow();
  if (window == nullptr || window->GetSafeHwnd() == nullptr) window = AfxGetMainWnd();
  return window != nullptr && window->GetSafeHwnd() != nullptr ? window : nullptr;
}

// Selects an object into a context for one scope.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (m_previous != nullptr && m_previous != HGDI_ERROR) SelectObject(m_dc, m_previous);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
};

// Device units as hundredths of a millimetre of the device (its size in
// millimetres against its resolution).
LONG ToHundredthsOfMillimetre(LONG units, CDC& dc, int millimetres, int resolution) {
  const int pixels = dc.GetDeviceCaps(resolution);
  if (pixels <= 0) return 0;
  return static_cast<LONG>(static_cast<long long>(units) * dc.GetDeviceCaps(millimetres) * 100 /
                           pixels);
}

class MemoryDC {
 public:
  explicit MemoryDC(HDC compatible) : m_dc(CreateCompatibleDC(compatible)) {}
  ~MemoryDC() {
    if (m_dc != nullptr) DeleteDC(m_dc);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  operator HDC() const { return m_dc; }

 private:
  HDC m_dc;
};

}  // namespace

void KcPicture::Render(CDC* pDC, const CRect& rect, const CRect& bounds) {
  CPictureHolder::Render(pDC, rect, bounds);
}

void KcPicture::Draw(CDC* pDC, const CRect* rect, const CRect* bounds) {
  if (rect == nullptr || m_pDispatch == nullptr || pDC == nullptr) return;
  if (pDC->IsPrinting()) {
    Print(pDC, rect);
    return;
  }
  Render(pDC, *rect, bounds != nullptr ? *bounds : *rect);
}

void KcPicture::Draw(CDC* pDC, const CPoint* point) {
  CRect rect;
  rect.left = rect.right = point != nullptr ? point->x : 0;
  rect.top = rect.bottom = point != nullptr ? point->y : 0;
  GetDrawRect(pDC, &rect);
  Draw(pDC, &rect, nullptr);
}

void KcPicture::GetDrawRect(CDC* pDC, CRect* rect) {
  if (rect == nullptr) return;
  SIZE size{0, 0};
  if (GetLogicalPicSize(pDC, &size) == nullptr) {
    rect->SetRectEmpty();
    return;
  }
  rect->right = rect->left + size.cx;
  rect->bottom = rect->top + size.cy;
}

void KcPicture::GetPreservedAspectRatioDrawRect(CDC*, const CRect& rect, CRect& result) {
  result = rect;
  const LONG width = GetWidth(), height = GetHeight();
  if (width == 0 || height == 0 || rect.Width() == 0 || rect.Height() == 0) return;
  const long long ratio = static_cast<long long>(width) * 1000 / height;
  if (ratio == 0) return;
  const long long rectWidth = rect.Width(), rectHeight = rect.Height();
  if (rectWidth * 1000 / rectHeight < ratio) {
    const long long newHeight = rectWidth * 1000 / ratio;
    const LONG shrink = static_cast<LONG>((rectHeight - newHeight + 1) / 2);
    result.top += shrink;
    result.bottom -= shrink;
  } else {
    const LONG shrink = static_cast<LONG>((rectWidth - ratio * rectHeight / 1000 + 1) / 2);
    result.left += shrink;
    result.right -= shrink;
  }
}

void KcPicture::Print(CDC* pDC, const CRect* rect) {
  if (pDC == nullptr || rect == nullptr) return;
  switch (GetImageType()) {
    case ImageTypeBitmap:
      if (IsWin95or98()) {
        BmpDraw(pDC, rect);
      } else {
        Render(pDC, *rect, *rect);
      }
      break;
    case ImageTypeIcon:
      DrawIcon(pDC, rect);
      break;
    case ImageTypeMetafile: {
      const METAFILEPICT record{MM_ANISOTROPIC, GetWidth(), GetHeight(),
                                HandleFromOle<HMETAFILE>(GetHandle())};
      HENHMETAFILE converted = MetaFileToEnhMetaFile(&record);
      if (converted == nullptr || !pDC->PlayMetaFile(converted, rect)) Render(pDC, *rect, *rect);
      if (converted != nullptr) DeleteEnhMetaFile(converted);
      break;
    }
    case ImageTypeEnhMetafile:
      if (!pDC->PlayMetaFile(HandleFromOle<HENHMETAFILE>(GetHandle()), rect))
        Render(pDC, *rect, *rect);
      break;
    case ImageTypeUninitialized:
    case ImageTypeNone:
      break;
    default:
      Render(pDC, *rect, *rect);
      break;
  }
}

void KcPicture::BmpDraw(CDC* pDC, const CRect* rect) {
  if (pDC == nullptr || rect == nullptr) return;
  HGLOBAL dib = DibFromBitmap(HandleFromOle<HBITMAP>(GetHandle()), BI_RGB, 0, nullptr);
  if (dib == nullptr) {
    Render(pDC, *rect, *rect);
    return;
  }
  CClientDC window(ReferenceWindow());
  SIZE size{0, 0};
  GetLogicalPicSize(&window, &size);
  if (!StretchDibBlt(pDC, rect->left, rect->top, rect->Width(), rect->Height(), dib, 0, 0, size.cx,
                     size.cy, SRCCOPY))
    Render(pDC, *rect, *rect);
  GlobalFree(dib);
}

void KcPicture::BmpDraw(CDC* pDC, const CRect* rect, COLORREF transparent) {
  if (pDC == nullptr || rect == nullptr) return;
  DrawTransparentBitmap(pDC->GetSafeHdc(), HandleFromOle<HBITMAP>(GetHandle()), rect->left,
                        rect->top, transparent);
}

void KcPicture::DrawTransparentBitmap(HDC hdc, HBITMAP bitmap, int x, int y, COLORREF transparent) {
  BITMAP info{};
  if (hdc == nullptr || bitmap == nullptr || GetObject(bitmap, sizeof info, &info) == 0) return;
  MemoryDC temp(hdc);
  SelectedObject bitmapInTemp(temp, bitmap);
  SetMapMode(temp, GetMapMode(hdc));
  // The bitmap's size in the destination's logical units.
  POINT size{info.bmWidth, info.bmHeight};
  DPtoLP(temp, &size, 1);

  MemoryDC back(hdc), object(hdc), memory(hdc), save(hdc);
  HBITMAP backMask = CreateBitmap(size.x, size.y, 1, 1, nullptr);
  HBITMAP objectMask = CreateBitmap(size.x, size.y, 1, 1, nullptr);
  HBITMAP memoryBits = CreateCompatibleBitmap(hdc, size.x, size.y);
  HBITMAP saveBits = CreateCompatibleBitmap(hdc, size.x, size.y);
  {
    SelectedObject b(back, backMask), o(object, objectMask), m(memory, memoryBits),
        s(save, saveBits);
    SetMapMode(memory, GetMapMode(hdc));
    // Keeps the bitmap's own pixels to put them back at the end.
    BitBlt(save, 0, 0, size.x, size.y, temp, 0, 0, SRCCOPY);
    // The object mask: 1 where the bitmap has the transparent colour.
    const COLORREF oldBack = SetBkColor(temp, transparent);
    BitBlt(object, 0, 0, size.x, size.y, temp, 0, 0, SRCCOPY);
    SetBkColor(temp, oldBack);
    BitBlt(back, 0, 0, size.x, size.y, object, 0, 0, NOTSRCCOPY);
    // The destination with a hole where the bitmap's own pixels go.
    BitBlt(memory, 0, 0, size.x, size.y, hdc, x, y, SRCCOPY);
    BitBlt(memory, 0, 0, size.x, size.y, object, 0, 0, SRCAND);
    // The bitmap with its transparent pixels black, laid into the hole.
    BitBlt(temp, 0, 0, size.x, size.y, back, 0, 0, SRCAND);
    BitBlt(memory, 0, 0, size.x, size.y, temp, 0, 0, SRCPAINT);
    BitBlt(hdc, x, y, size.x, size.y, memory, 0, 0, SRCCOPY);
    BitBlt(temp, 0, 0, size.x, size.y, save, 0, 0, SRCCOPY);
  }
  DeleteObject(backMask);
  DeleteObject(objectMask);
  DeleteObject(memoryBits);
  DeleteObject(saveBits);
}

void KcPicture::DrawIcon(CDC* pDC, const CRect* rect) {
  DrawIcon(pDC, rect, HandleFromOle<HICON>(GetHandle()));
}

void KcPicture::DrawIcon(CDC* pDC, const CRect* rect, HICON icon) {
  if (pDC == nullptr || rect == nullptr || icon == nullptr) return;
  if (pDC->IsPrinting()) {
    DrawIconNoMask(pDC, rect, icon);
    return;
  }
  // The icon is drawn in device units; the rectangle is converted first.
  CRect device = *rect;
  pDC->LPtoDP(&device);
  const int mapMode = pDC->SetMapMode(MM_TEXT);
  const CPoint viewport = pDC->SetViewportOrg(0, 0);
  const CPoint window = pDC->SetWindowOrg(0, 0);
  const BOOL drawn = DrawIconEx(pDC->GetSafeHdc(), device.left, device.top, icon, device.Width(),
                                device.Height(), 0, nullptr, DI_NORMAL);
  pDC->SetWindowOrg(window);
  pDC->SetViewportOrg(viewport);
  pDC->SetMapMode(mapMode);
  if (!drawn) DrawIconNoMask(pDC, rect, icon);
}

void KcPicture::DrawIconNoMask(CDC* pDC, const CRect* rect, HICON icon) {
  ICONINFO info{};
  if (pDC == nullptr || rect == nullptr || !GetIconInfo(icon, &info)) return;
  if (info.hbmColor != nullptr) {
    KcPicture* colour = new KcPicture(info.hbmColor, nullptr, FALSE);
    colour->Draw(pDC, rect, nullptr);
    colour->Release();
    DeleteObject(info.hbmColor);
  }
  DeleteObject(info.hbmMask);
}

CBitmap* KcPicture::PicToBitmap() {
  CClientDC screen(nullptr);
  if (screen.GetSafeHdc() == nullptr) return nullptr;
  SIZE size{0, 0};
  GetLogicalPicSize(&screen, &size);
  auto bitmap = std::make_unique<CBitmap>();
  CDC memory;
  if (size.cx <= 0 || size.cy <= 0 || !memory.CreateCompatibleDC(&screen) ||
      !bitmap->CreateCompatibleBitmap(&screen, size.cx, size.cy))
    return nullptr;
  CBitmap* previous = memory.SelectObject(bitmap.get());
  const CPoint origin(0, 0);
  Draw(&memory, &origin);
  memory.SelectObject(previous);
  return bitmap.release();
}

namespace {

// The bits of an old-style metafile; empty when it has none.
std::vector<uint8_t> OldStyleBits(HMETAFILE metafile) {
  std::vector<uint8_t> bits(GetMetaFileBitsEx(metafile, 0, nullptr));
  if (!bits.empty() &&
      GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data()) == 0)
    bits.clear();
  return bits;
}

}  // namespace

HENHMETAFILE KcPicture::MetaFileToEnhMetaFile(HMETAFILE metafile) {
  const std::vector<uint8_t> bits = OldStyleBits(metafile);
  if (bits.empty()) return nullptr;
  CClientDC screen(nullptr);
  return SetWinMetaFileBits(static_cast<UINT>(bits.size()), bits.data(), screen.GetSafeHdc(),
                            nullptr);
}

HENHMETAFILE KcPicture::MetaFileToEnhMetaFile(const METAFILEPICT* picture) {
  if (picture == nullptr || picture->hMF == nullptr) return nullptr;
  const std::vector<uint8_t> bits = OldStyleBits(picture->hMF);
  if (bits.empty()) return nullptr;
  CClientDC display(nullptr);
  if (display.GetSafeHdc() == nullptr) return nullptr;
  display.SetMapMode(picture->mm);
  return SetWinMetaFileBits(static_cast<UINT>(bits.size()), bits.data(), display.GetSafeHdc(),
                            picture);
}

HENHMETAFILE KcPicture::PicToEnhancedMetafile() {
  if (GetImageType() == ImageTypeEnhMetafile)
    return CopyEnhMetaFile(HandleFromOle<HENHMETAFILE>(GetHandle()), nullptr);
  CClientDC window(ReferenceWindow());
  if (window.GetSafeHdc() == nullptr) return nullptr;
  SIZE size{0, 0};
  GetDevicePicSize(&window, &size);
  // The frame in hundredths of a millimetre.
  const CRect frame(0, 0, ToHundredthsOfMillimetre(size.cx, window, HORZSIZE, HORZRES),
                    ToHundredthsOfMillimetre(size.cy, window, VERTSIZE, VERTRES));
  CMetaFileDC metafile;
  if (!metafile.CreateEnhanced(&window, nullptr, &frame, "Picture")) return nullptr;
  metafile.SetMapMode(MM_TEXT);
  const CPoint origin(0, 0);
  Draw(&metafile, &origin);
  return metafile.CloseEnhanced();
}
