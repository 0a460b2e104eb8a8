// Image lists: images of one size side by side in a strip bitmap, with a
// monochrome strip of masks (1 = transparent) for masked lists. Masked pixels
// of the images are kept black, so that drawing through the mask is an AND
// of the mask followed by an OR of the image.
#include <algorithm>
#include <cstring>

#include "platform/gdi/block_transfer.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"

using namespace korvane::gdi;

namespace {

// The colour that ILD_BLEND25 and ILD_BLEND50 mix in by default (the
// selection highlight).
constexpr COLORREF kHighlight = RGB(0, 120, 215);

class ImageList : public GdiObject {
 public:
  ImageList(int cx, int cy, UINT flags, int grow)
      : GdiObject(ObjectKind::ImageList), m_cx(cx), m_cy(cy), m_flags(flags),
        m_grow(std::max(1, grow)) {}
  ~ImageList() override {
    Unregister(m_images);
    Unregister(m_masks);
  }

  int Cx() const { return m_cx; }
  int Cy() const { return m_cy; }
  int Count() const { return m_count; }
  bool Masked() const { return (m_flags & ILC_MASK) != 0; }
  COLORREF& BkColor() { return m_bkColor; }
  const std::shared_ptr<Bitmap>& Images() const { return m_images; }
  const std::shared_ptr<Bitmap>& Masks() const { return m_masks; }

  // Makes room for n images.
  bool Reserve(int n) {
    if (m_images && m_images->Width() >= n * m_cx) return true;
    int capacity = std::max(n, m_count + m_grow);
    if (static_cast<long long>(capacity) * m_cx > kMaxBitmapSide) capacity = n;
    auto images = Bitmap::Create(capacity * m_cx, m_cy, 32);
    auto masks = Masked() ? Bitmap::Create(capacity * m_cx, m_cy, 1) : nullptr;
    if (!images || (Masked() && !masks)) return false;
    CopyCells(m_images, images, m_count);
    CopyCells(m_masks, masks, m_count);
    Unregister(m_images);
    Unregister(m_masks);
    m_images = images;
    m_masks = masks;
    HandleTable::Instance().Add(m_images);
    if (m_masks) HandleTable::Instance().Add(m_masks);
    return true;
  }

  // Stores an image (and its mask, 1 = transparent; null: opaque) at index i.
  void Store(int i, const PixelView& image, int x0, int y0, const PixelView* mask, int mx0,
             int my0) {
    PixelView to = m_images->Pixels();
    PixelView toMask = m_masks ? m_masks->Pixels() : PixelView{};
    // Row by row: outside the image a pixel is black, outside the mask opaque.
    for (int y = 0; y < m_cy; ++y) {
      const uint32_t* from = y0 + y >= 0 && y0 + y < image.height ? image.Row(y0 + y) : nullptr;
      const uint32_t* fromMask = mask != nullptr && my0 + y >= 0 && my0 + y < mask->height ? mask->Row(my0 + y) : nullptr;
      uint32_t* target = to.Row(y) + i * m_cx;
      uint32_t* targetMask = m_masks ? toMask.Row(y) + i * m_cx : nullptr;
      for (int x = 0; x < m_cx; ++x) {
        const int ix = x0 + x;
        const int mx = mx0 + x;
        uint32_t p = from != nullptr && ix >= 0 && ix < image.width ? from[ix] & kRgbMask : 0;
        const bool clear = fromMask != nullptr && mx >= 0 && mx < mask->width && (fromMask[mx] & kRgbMask) != 0;
        if (targetMask != nullptr) {
          targetMask[x] = clear ? kRgbMask : 0;
          if (clear) p = 0;
        }
        target[x] = p;
      }
    }
    m_images->MarkDirty();
    if (m_masks) m_masks->MarkDirty();
  }

  int Append(int n) {
    if (!Reserve(m_count + n)) return -1;
    int first = m_count;
    m_count += n;
    return first;
  }

  void Remove(int i) {
    if (i < 0) {
      m_count = 0;
      return;
    }
    for (const auto& strip : {m_images, m_masks}) {
      if (!strip) continue;
      PixelView p = strip->Pixels();
      for (int y = 0; y < m_cy; ++y) {
        uint32_t* row = p.Row(y);
        std::memmove(row + i * m_cx, row + (i + 1) * m_cx, (m_count - i - 1) * m_cx * 4);
      }
      strip->MarkDirty();
    }
    --m_count;
  }

 private:
  void CopyCells(const std::shared_ptr<Bitmap>& from, const std::shared_ptr<Bitmap>& to, int n) {
    if (!from || !to) return;
    PixelView a = from->Pixels(), b = to->Pixels();
    for (int y = 0; y < m_cy; ++y) std::memcpy(b.Row(y), a.Row(y), n * m_cx * 4);
    to->MarkDirty();
  }
  static void Unregister(const std::shared_ptr<Bitmap>& strip) {
    if (strip) HandleTable::Instance().Remove(strip->Handle());
  }

  int m_cx;
  int m_cy;
  UINT m_flags;
  int m_grow;
  int m_count = 0;
  COLORREF m_bkColor = CLR_NONE;
  std::shared_ptr<Bitmap> m_images;
  std::shared_ptr<Bitmap> m_masks;
};

std::shared_ptr<ImageList> FindList(HIMAGELIST himl) { return Lookup<ImageList>(himl); }

// Adds the images of a strip (and a mask strip, or masks made from a colour).
int AddStrip(ImageList& list, Bitmap& image, Bitmap* mask, const COLORREF* maskColor) {
  int n = image.Width() / list.Cx();
  if (n <= 0) return -1;
  image.PullDibBits();
  std::vector<uint32_t> madeMask;
  PixelView imagePixels = image.Pixels();
  PixelView maskPixels;
  const PixelView* maskView = nullptr;
  if (mask) {
    mask->PullDibBits();
    maskPixels = mask->Pixels();
    maskView = &maskPixels;
  } else if (maskColor) {
    // Pixels of the mask colour are transparent and turn black in the bitmap.
    uint32_t key = PixelFromColor(*maskColor);
    madeMask.assign(static_cast<size_t>(imagePixels.width) * imagePixels.height, 0);
    for (int y = 0; y < imagePixels.height; ++y) {
      uint32_t* row = imagePixels.Row(y);
      for (int x = 0; x < imagePixels.width; ++x) {
        if ((row[x] & kRgbMask) == key) {
          madeMask[static_cast<size_t>(y) * imagePixels.width + x] = kRgbMask;
          if (list.Masked()) row[x] &= ~kRgbMask;
        }
      }
    }
    image.MarkDirty();
    image.PushDrawing();
    maskPixels = PixelView{madeMask.data(), imagePixels.width, imagePixels.height, imagePixels.width};
    maskView = &maskPixels;
  }
  int first = list.Append(n);
  if (first < 0) return -1;
  for (int i = 0; i < n; ++i) {
    list.Store(first + i, imagePixels, i * list.Cx(), 0, maskView, i * list.Cx(), 0);
  }
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow) {
  if (cx <= 0 || cy <= 0 || cx > kMaxBitmapSide || cy > kMaxBitmapSide) return nullptr;
  auto list = std::make_shared<ImageList>(cx, cy, flags, cGrow);
  if (!list->Reserve(std::max(1, cInitial))) return nullptr;
  return Register<HIMAGELIST>(list);
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
  if (!FindList(himl)) return FALSE;
  HandleTable::Instance().Remove(HandleValue(himl));
  return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
  auto list = FindList(himl);
  auto image = Lookup<Bitmap>(hbmImage);
  if (!list || !image) return -1;
  auto mask = Lookup<Bitmap>(hbmMask);
  return AddStrip(*list, *image, mask.get(), nullptr);
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
  auto list = FindList(himl);
  auto image = Lookup<Bitmap>(hbmImage);
  if (!list || !image) return -1;
  crMask &= kRgbMask;
  return AddStrip(*list, *image, nullptr, &crMask);
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
  auto list = FindList(himl);
  auto icon = Lookup<Icon>(hicon);
  if (!list || !icon || i < -1 || i >= list->Count()) return -1;
  // Draw the icon at the list's size on white and on black: pixels that stay
  // white on white and black on black are transparent.
  HDC dc = CreateCompatibleDC(nullptr);
  auto context = LookupDC(dc);
  std::vector<uint32_t> image(static_cast<size_t>(list->Cx()) * list->Cy());
  std::vector<uint32_t> mask(image.size());
  uint32_t backgrounds[2] = {0, kRgbMask};
  std::vector<uint32_t> drawn[2];
  for (int pass = 0; pass < 2; ++pass) {
    auto canvas = Bitmap::Create(list->Cx(), list->Cy(), 32);
    context->SelectBitmap(canvas);
    PixelView p = canvas->Pixels();
    for (int y = 0; y < p.height; ++y) std::fill(p.Row(y), p.Row(y) + p.width, backgrounds[pass]);
    canvas->MarkDirty();
    DrawIconInto(*context, *icon, {0, 0}, {list->Cx(), list->Cy()}, DI_NORMAL);
    p = canvas->Pixels();
    for (int y = 0; y < p.height; ++y) drawn[pass].insert(drawn[pass].end(), p.Row(y), p.Row(y) + p.width);
  }
  DeleteDC(dc);
  for (size_t k = 0; k < image.size(); ++k) {
    bool transparent = (drawn[0][k] & kRgbMask) == 0 && (drawn[1][k] & kRgbMask) == kRgbMask;
    mask[k] = transparent ? kRgbMask : 0;
    image[k] = transparent ? 0 : drawn[0][k] & kRgbMask;
  }
  int index = i;
  if (index < 0) {
    index = list->Append(1);
    if (index < 0) return -1;
  }
  PixelView imageView{image.data(), list->Cx(), list->Cy(), list->Cx()};
  PixelView maskView{mask.data(), list->Cx(), list->Cy(), list->Cx()};
  list->Store(index, imageView, 0, 0, &maskView, 0, 0);
  return index;
}

BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask) {
  auto list = FindList(himl);
  auto image = Lookup<Bitmap>(hbmImage);
  if (!list || !image || i < 0 || i >= list->Count()) return FALSE;
  auto mask = Lookup<Bitmap>(hbmMask);
  image->PullDibBits();
  PixelView imagePixels = image->Pixels();
  PixelView maskPixels;
  if (mask) {
    mask->PullDibBits();
    maskPixels = mask->Pixels();
  }
  list->Store(i, imagePixels, 0, 0, mask ? &maskPixels : nullptr, 0, 0);
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i) {
  auto list = FindList(himl);
  if (!list || i < -1 || i >= list->Count()) return FALSE;
  list->Remove(i);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
  auto list = FindList(himl);
  return list ? list->Count() : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  auto list = FindList(himl);
  if (!list || !cx || !cy) return FALSE;
  *cx = list->Cx();
  *cy = list->Cy();
  return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo) {
  auto list = FindList(himl);
  if (!list || !pImageInfo || i < 0 || i >= list->Count()) return FALSE;
  pImageInfo->hbmImage = reinterpret_cast<HBITMAP>(list->Images()->Handle());
  pImageInfo->hbmMask = list->Masks() ? reinterpret_cast<HBITMAP>(list->Masks()->Handle()) : nullptr;
  pImageInfo->Unused1 = pImageInfo->Unused2 = 0;
  pImageInfo->rcImage = {i * list->Cx(), 0, (i + 1) * list->Cx(), list->Cy()};
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT) {
  auto list = FindList(himl);
  if (!list || i < 0 || i >= list->Count()) return nullptr;
  auto color = Bitmap::Create(list->Cx(), list->Cy(), 32);
  auto mask = Bitmap::Create(list->Cx(), list->Cy(), 1);
  if (!color || !mask) return nullptr;
  PixelView from = list->Images()->Pixels();
  PixelView fromMask = list->Masks() ? list->Masks()->Pixels() : PixelView{};
  PixelView to = color->Pixels(), toMask = mask->Pixels();
  for (int y = 0; y < list->Cy(); ++y) {
    std::memcpy(to.Row(y), from.Row(y) + i * list->Cx(), list->Cx() * 4);
    if (fromMask.data) std::memcpy(toMask.Row(y), fromMask.Row(y) + i * list->Cx(), list->Cx() * 4);
  }
  color->MarkDirty();
  mask->MarkDirty();
  return Register<HICON>(std::make_shared<Icon>(color, mask, true, list->Cx() / 2, list->Cy() / 2));
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
  auto list = FindList(himl);
  if (!list) return CLR_NONE;
  COLORREF old = list->BkColor();
  list->BkColor() = clrBk;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
  auto list = FindList(himl);
  return list ? list->BkColor() : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
  return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy,
                      COLORREF rgbBk, COLORREF rgbFg, UINT fStyle) {
  auto list = FindList(himl);
  auto dc = LookupDC(hdcDst);
  if (!list || !dc || i < 0 || i >= list->Count()) return FALSE;
  int w = dx > 0 ? std::min(dx, list->Cx()) : list->Cx();
  int h = dy > 0 ? std::min(dy, list->Cy()) : list->Cy();
  COLORREF bk = rgbBk == CLR_DEFAULT ? list->BkColor() : rgbBk;
  DrawScope scope(*dc);
  DcState& state = dc->State();
  COLORREF savedText = state.textColor, savedBk = state.bkColor;
  state.textColor = RGB(0, 0, 0);
  state.bkColor = RGB(255, 255, 255);

  POINT d0 = dc->ToDevice(x, y), d1 = dc->ToDevice(x + w, y + h);
  POINT s0{i * list->Cx(), 0}, s1{i * list->Cx() + w, h};
  SourceImage image = SourceOf(*list->Images());
  std::vector<uint32_t> blended;
  if (fStyle & (ILD_BLEND25 | ILD_BLEND50)) {
    // Mix the highlight into the image's own pixels.
    COLORREF fg = rgbFg == CLR_DEFAULT || rgbFg == CLR_NONE ? kHighlight : rgbFg;
    uint32_t mix = PixelFromColor(fg);
    int share = (fStyle & ILD_BLEND50) ? 128 : 64;
    blended.resize(static_cast<size_t>(w) * h);
    PixelView masks = list->Masks() ? list->Masks()->Pixels() : PixelView{};
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) {
        uint32_t p = image.pixels.Row(row)[s0.x + col] & kRgbMask;
        bool clear = masks.data && (masks.Row(row)[s0.x + col] & kRgbMask);
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          uint32_t a = (p >> shift) & 0xFF, b = (mix >> shift) & 0xFF;
          out |= ((a * (256 - share) + b * share) >> 8) << shift;
        }
        blended[static_cast<size_t>(row) * w + col] = clear ? 0 : out;
      }
    }
    image.pixels = PixelView{blended.data(), w, h, w};
    s0 = {0, 0};
    s1 = {w, h};
  }

  bool masked = list->Masks() != nullptr;
  POINT m0{i * list->Cx(), 0}, m1{i * list->Cx() + w, h};
  if (fStyle & ILD_MASK) {
    if (masked) TransferPixels(*dc, d0, d1, SourceOf(*list->Masks()), m0, m1, SRCCOPY);
  } else if (!masked || (fStyle & ILD_IMAGE)) {
    TransferPixels(*dc, d0, d1, image, s0, s1, SRCCOPY);
  } else {
    if (bk != CLR_NONE && !(fStyle & ILD_TRANSPARENT)) {
      auto brush = Brush::Solid(bk);
      RECT box{std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x),
               std::max(d0.y, d1.y)};
      PatternFill(*dc, RegionData::FromRect(box), brush.get(), PATCOPY);
    }
    TransferPixels(*dc, d0, d1, SourceOf(*list->Masks()), m0, m1, SRCAND);
    TransferPixels(*dc, d0, d1, image, s0, s1, SRCPAINT);
  }
  state.textColor = savedText;
  state.bkColor = savedBk;
  return TRUE;
}
