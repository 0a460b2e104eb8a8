/*
 * Wraps one bitmap, icon or metafile handle in a reference-counted COM object that measures, draws
 * and saves it. The static factories set the type and the HIMETRIC size once, and Render and
 * SaveAsFile then branch on that type. Two helper handles stand in for the wrapped one when
 * drawing: an enhanced copy of an old-style metafile, made by its factory, and an icon of a
 * transparent bitmap, made at the first draw and kept. Automation calls pass through a static
 * dispatch table back to the plain getters. Separate mutexes guard the icon's creation and the
 * blit of opaque bitmaps.
 */
#include "platform/ole/picture_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/gdi/gdi.h"
#include "platform/ole/dispatch_table.h"

namespace korvane::ole {

namespace {

constexpr double kHimetricPerInch = 2540.0;

// The display's pixels per inch, in which bitmaps and icons are measured.
int DisplayPixelsPerInch() {
  // Asked once and kept for the life of the process; the initialisation of a local static is
  // thread-safe. Without a display context, or with a useless answer from it, 96 is assumed. The
  // vertical resolution serves both directions.
  static const int perInch = [] {
    HDC display = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    const int value = display != nullptr ? GetDeviceCaps(display, LOGPIXELSY) : 96;
    if (display != nullptr) DeleteDC(display);
    return value > 0 ? value : 96;
  }();
  return perInch;
}

// At 96 pixels per inch, 48 pixels give 1270 and 32 give 847 (846.67 rounded).
LONG PixelsToHimetric(int pixels) {
  return static_cast<LONG>(std::lround(pixels * kHimetricPerInch / DisplayPixelsPerInch()));
}

// Writes the lowest `count` bytes, lowest first: 40 with a count of 4 becomes 28 00 00 00. With a
// count of 2 the upper half is dropped, so the value must fit 16 bits.
void PutLittleEndian(std::vector<uint8_t>* bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

HRESULT WriteAll(LPSTREAM stream, const std::vector<uint8_t>& bytes, LONG* written) {
  // The count is reported as a LONG, so a larger size could not be expressed.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return E_FAIL;
  ULONG count = 0;
  const HRESULT hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &count);
  if (FAILED(hr)) return hr;
  // A stream may succeed and still take fewer bytes; that counts as a full medium, and `written`
  // stays untouched.
  if (count != bytes.size()) return STG_E_MEDIUMFULL;
  if (written != nullptr) *written = static_cast<LONG>(count);
  return S_OK;
}

}  // namespace

PictureObject::PictureObject(SHORT type, void* handle, bool owned, std::vector<uint8_t> original)
    : m_type(type), m_handle(handle), m_owned(owned), m_original(std::move(original)) {}

PictureObject::~PictureObject() {
  // The two helper handles were created by this object, so they go whether or not it owns
  // m_handle. The palette shares the ownership of its bitmap.
  if (m_alphaIcon != nullptr) DestroyIcon(m_alphaIcon);
  if (m_playable != nullptr) DeleteEnhMetaFile(m_playable);
  if (!m_owned || m_handle == nullptr) return;
  switch (m_type) {
    case PICTYPE_BITMAP:
      DeleteObject(m_handle);
      if (m_palette != nullptr) DeleteObject(m_palette);
      break;
    case PICTYPE_ICON:
      DestroyIcon(static_cast<HICON>(m_handle));
      break;
    case PICTYPE_ENHMETAFILE:
      DeleteEnhMetaFile(static_cast<HENHMETAFILE>(m_handle));
      break;
    case PICTYPE_METAFILE:
      DeleteMetaFile(static_cast<HMETAFILE>(m_handle));
      break;
    default:
      break;
  }
}

PictureObject* PictureObject::Uninitialised() {
  return new (std::nothrow) PictureObject(PICTYPE_UNINITIALIZED, nullptr, false, {});
}

PictureObject* PictureObject::Empty() {
  return new (std::nothrow) PictureObject(PICTYPE_NONE, nullptr, false, {});
}

PictureObject* PictureObject::FromBitmap(HBITMAP bitmap, HPALETTE palette, bool owned,
                                         bool transparent, std::vector<uint8_t> original) {
  auto* picture =
      new (std::nothrow) PictureObject(PICTYPE_BITMAP, bitmap, owned, std::move(original));
  if (picture == nullptr) return nullptr;
  picture->m_palette = palette;
  picture->m_transparent = transparent;
  picture->MeasureBitmap();
  return picture;
}

PictureObject* PictureObject::FromIcon(HICON icon, bool owned, std::vector<uint8_t> original) {
  auto* picture = new (std::nothrow) PictureObject(PICTYPE_ICON, icon, owned, std::move(original));
  if (picture == nullptr) return nullptr;
  picture->m_transparent = true;
  picture->MeasureIcon();
  return picture;
}

PictureObject* PictureObject::FromEnhMetafile(HENHMETAFILE metafile, bool owned,
                                              std::vector<uint8_t> original) {
  auto* picture =
      new (std::nothrow) PictureObject(PICTYPE_ENHMETAFILE, metafile, owned, std::move(original));
  if (picture == nullptr) return nullptr;
  picture->m_transparent = true;
  picture->MeasureEnhMetafile();
  return picture;
}

// Keeps two forms of the picture: the given handle, for get_Handle and saving, and an enhanced
// copy for drawing. The size comes from the caller instead of being measured. When null is
// returned the metafile still belongs to the caller.
PictureObject* PictureObject::FromMetafile(HMETAFILE metafile, LONG width, LONG height, bool owned,
                                           std::vector<uint8_t> original) {
  std::vector<uint8_t> bits(GetMetaFileBitsEx(metafile, 0, nullptr));
  if (bits.empty() || GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data()) == 0)
    return nullptr;
  // With MM_ANISOTROPIC the extents are HIMETRIC sizes, from which SetWinMetaFileBits sets the
  // frame of the enhanced copy.
  const METAFILEPICT size{MM_ANISOTROPIC, width, height, metafile};
  HENHMETAFILE playable =
      SetWinMetaFileBits(static_cast<UINT>(bits.size()), bits.data(), nullptr, &size);
  if (playable == nullptr) return nullptr;
  auto* picture =
      new (std::nothrow) PictureObject(PICTYPE_METAFILE, metafile, owned, std::move(original));
  if (picture == nullptr) {
    DeleteEnhMetaFile(playable);
    return nullptr;
  }
  picture->m_playable = playable;
  picture->m_transparent = true;
  picture->m_width = width;
  picture->m_height = height;
  return picture;
}

void PictureObject::MeasureBitmap() {
  BITMAP info{};
  if (GetObjectA(m_handle, sizeof info, &info) == 0) return;
  m_pixelWidth = info.bmWidth;
  m_pixelHeight = info.bmHeight;
  m_width = PixelsToHimetric(m_pixelWidth);
  m_height = PixelsToHimetric(m_pixelHeight);
}

void PictureObject::MeasureIcon() {
  ICONINFO info{};
  if (!GetIconInfo(static_cast<HICON>(m_handle), &info)) return;
  BITMAP mask{};
  // The mask is measured because a monochrome icon has no colour bitmap. Its mask is double
  // height: 32 by 64 stands for a 32 by 32 icon.
  GetObjectA(info.hbmMask, sizeof mask, &mask);
  m_pixelWidth = mask.bmWidth;
  // A monochrome icon's mask holds the AND mask above the image.
  m_pixelHeight = info.hbmColor != nullptr ? mask.bmHeight : mask.bmHeight / 2;
  DeleteObject(info.hbmMask);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  m_width = PixelsToHimetric(m_pixelWidth);
  m_height = PixelsToHimetric(m_pixelHeight);
}

void PictureObject::MeasureEnhMetafile() {
  ENHMETAHEADER header{};
  if (GetEnhMetaFileHeader(static_cast<HENHMETAFILE>(m_handle), sizeof header, &header) == 0)
    return;
  // The frame is in hundredths of a millimetre, which HIMETRIC units are.
  m_width = header.rclFrame.right - header.rclFrame.left;
  m_height = header.rclFrame.bottom - header.rclFrame.top;
}

// IPicture and IPictureDisp are separate bases, each with its own IUnknown part. IUnknown must
// always be answered with the same one, since COM clients compare these pointers to tell whether
// two interfaces belong to one object.
HRESULT PictureObject::QueryInterface(REFIID riid, void** ppvObject) {
  if (ppvObject == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPicture)) {
    *ppvObject = static_cast<IPicture*>(this);
  } else if (IsEqualIID(riid, IID_IPictureDisp) || IsEqualIID(riid, IID_IDispatch)) {
    *ppvObject = static_cast<IPictureDisp*>(this);
  } else {
    *ppvObject = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// The dispatch table of IPictureDisp: the IPicture getters by their ids.
class PictureObject::Properties {
 public:
  // DualOut adapts a getter with an out parameter to the table's call form. The declared type has
  // to match what the getter writes: Type is VT_I2 because get_Type fills a SHORT, the others are
  // 32-bit. The rows are static too, so they last as long as the table.
  static const DispatchTable& Table() {
    static const DispatchMember kMembers[] = {
        {DISPID_PICT_HANDLE, "Handle", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE,
         &DualOut<&PictureObject::get_Handle>::Call},
        {DISPID_PICT_TYPE, "Type", DISPATCH_PROPERTYGET, VT_I2, VTS_NONE, &DualOut<&PictureObject::get_Type>::Call},
        {DISPID_PICT_WIDTH, "Width", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE,
         &DualOut<&PictureObject::get_Width>::Call},
        {DISPID_PICT_HEIGHT, "Height", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE,
         &DualOut<&PictureObject::get_Height>::Call},
    };
    static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
    return table;
  }
};

HRESULT PictureObject::GetTypeInfoCount(UINT* pctinfo) {
  if (pctinfo == nullptr) return E_POINTER;
  *pctinfo = 0;
  return S_OK;
}

HRESULT PictureObject::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
  if (ppTInfo != nullptr) *ppTInfo = nullptr;
  // GetTypeInfoCount reports 0, so no index can be in range.
  return DISP_E_BADINDEX;
}

HRESULT PictureObject::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
  return Properties::Table().GetIDsOfNames(rgszNames, cNames, rgDispId);
}

HRESULT PictureObject::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                              VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  return Properties::Table().Invoke(this, dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo,
                                    puArgErr);
}

ULONG PictureObject::AddRef() { return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1; }

ULONG PictureObject::Release() {
  // The acquire-release order makes the writes of other threads visible before the last one
  // deletes the object. The count is held in a local because no member may be read after the
  // delete.
  const ULONG count = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count == 0) delete this;
  return count;
}

// The handle is lent: the picture goes on using it, and destroys it at its end if it owns it.
HRESULT PictureObject::get_Handle(OLE_HANDLE* pHandle) {
  if (pHandle == nullptr) return E_POINTER;
  *pHandle = OleHandleOf(m_handle);
  return S_OK;
}

HRESULT PictureObject::get_Type(SHORT* pType) {
  if (pType == nullptr) return E_POINTER;
  *pType = m_type;
  return S_OK;
}

HRESULT PictureObject::get_Width(OLE_XSIZE_HIMETRIC* pWidth) {
  if (pWidth == nullptr) return E_POINTER;
  *pWidth = m_width;
  return S_OK;
}

HRESULT PictureObject::get_Height(OLE_YSIZE_HIMETRIC* pHeight) {
  if (pHeight == nullptr) return E_POINTER;
  *pHeight = m_height;
  return S_OK;
}

HRESULT PictureObject::Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                              OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
                              OLE_YSIZE_HIMETRIC cySrc, LPCRECT) {
  if (hDC == nullptr) return E_INVALIDARG;
  switch (m_type) {
    case PICTYPE_BITMAP:
      return RenderBitmap(hDC, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc);
    case PICTYPE_ICON:
      return DrawIconEx(hDC, x, y, static_cast<HICON>(m_handle), cx, cy, 0, nullptr, DI_NORMAL)
                 ? S_OK
                 : E_FAIL;
    case PICTYPE_ENHMETAFILE:
    case PICTYPE_METAFILE:
      return RenderMetafile(hDC, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc);
    // An empty picture succeeds without drawing, while an uninitialised one falls to the default
    // and fails.
    case PICTYPE_NONE:
      return S_OK;
    default:
      return E_UNEXPECTED;
  }
}

// A metafile shows its source window in the destination: the whole picture
// is played into the rectangle that puts the window there, clipped to the
// destination. An upside-down or empty window shows the whole picture.
HRESULT PictureObject::RenderMetafile(HDC hDC, LONG x, LONG y, LONG cx, LONG cy,
                                      OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                                      OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc) {
  const auto metafile =
      m_type == PICTYPE_METAFILE ? m_playable : static_cast<HENHMETAFILE>(m_handle);
  // The window path needs an upright part (negative cySrc) of a picture with a known size. The
  // last condition leaves out the full picture, which needs no scaling or clipping.
  const bool window = cxSrc > 0 && cySrc < 0 && m_width > 0 && m_height > 0 &&
                      !(xSrc == 0 && cxSrc == m_width && ySrc == m_height && cySrc == -m_height);
  if (!window) {
    const RECT target{x, y, x + cx, y + cy};
    return PlayEnhMetaFile(hDC, metafile, &target) ? S_OK : E_FAIL;
  }
  // Example: a picture of 2000 by 1000, with source x 1000, y 1000, width 1000, height -500, drawn
  // to 100 by 50 at the origin. Both scales are 0.1, left is -100 and top 0, so the whole picture
  // is played into (-100, 0, 100, 100) and the clip leaves its upper right quarter.
  const double scaleX = static_cast<double>(cx) / cxSrc;
  const double scaleY = static_cast<double>(cy) / -cySrc;
  const double left = x - xSrc * scaleX;
  const double top = y - (static_cast<double>(m_height) - ySrc) * scaleY;
  const RECT whole{static_cast<LONG>(std::lround(left)), static_cast<LONG>(std::lround(top)),
                   static_cast<LONG>(std::lround(left + m_width * scaleX)),
                   static_cast<LONG>(std::lround(top + m_height * scaleY))};
  const int saved = SaveDC(hDC);
  // Minimum and maximum put the corners in order when a negative cx or cy mirrors the destination.
  // RestoreDC takes the clip away again, so the caller's context keeps its own.
  IntersectClipRect(hDC, std::min(x, x + cx), std::min(y, y + cy), std::max(x, x + cx),
                    std::max(y, y + cy));
  const BOOL played = PlayEnhMetaFile(hDC, metafile, &whole);
  RestoreDC(hDC, saved);
  return played ? S_OK : E_FAIL;
}

HRESULT PictureObject::RenderBitmap(HDC hDC, LONG x, LONG y, LONG cx, LONG cy,
                                    OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                                    OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc) {
  // Also keeps the divisions below from dividing by zero.
  if (m_width <= 0 || m_height <= 0) return E_UNEXPECTED;
  // SRCCOPY would paint transparent pixels as solid ones, so these bitmaps are drawn as an icon,
  // which ignores the source part.
  if (m_transparent) {
    HICON icon = AlphaIcon();
    return icon != nullptr && DrawIconEx(hDC, x, y, icon, cx, cy, 0, nullptr, DI_NORMAL) ? S_OK
                                                                                         : E_FAIL;
  }
  // HIMETRIC y grows upwards from the bottom edge; pixel rows grow downwards.
  const double perX = static_cast<double>(m_pixelWidth) / m_width;
  const double perY = static_cast<double>(m_pixelHeight) / m_height;
  const int sx = static_cast<int>(std::lround(xSrc * perX));
  const int sw = static_cast<int>(std::lround(cxSrc * perX));
  // For 96 rows measuring 2540, ySrc 1270 with cySrc -1270 gives sy 48 and sh 48, the lower half.
  // A positive cySrc makes sh negative, and StretchBlt then flips the image.
  const int sy = static_cast<int>(std::lround((m_height - ySrc) * perY));
  const int sh = static_cast<int>(std::lround(-cySrc * perY));
  // A bitmap can be selected into only one device context at a time, so the lock is held until the
  // memory context is gone.
  std::lock_guard<std::mutex> lock(m_blitMutex);
  HDC memory = CreateCompatibleDC(hDC);
  if (memory == nullptr) return E_FAIL;
  HGDIOBJ previous = SelectObject(memory, m_handle);
  BOOL drawn = FALSE;
  if (previous != nullptr && previous != HGDI_ERROR) {
    drawn = StretchBlt(hDC, x, y, cx, cy, memory, sx, sy, sw, sh, SRCCOPY);
    // The bitmap must be out of the context before DeleteDC, or it could not be selected for the
    // next draw.
    SelectObject(memory, previous);
  }
  DeleteDC(memory);
  return drawn ? S_OK : E_FAIL;
}

// Returns an icon the picture keeps and destroys itself; callers must not destroy it. A failed
// creation leaves m_alphaIcon null, so the next draw tries again.
HICON PictureObject::AlphaIcon() {
  std::lock_guard<std::mutex> lock(m_iconMutex);
  if (m_alphaIcon == nullptr) {
    HBITMAP mask = CreateBitmap(m_pixelWidth, m_pixelHeight, 1, 1, nullptr);
    if (mask == nullptr) return nullptr;
    ICONINFO info{TRUE, 0, 0, mask, static_cast<HBITMAP>(m_handle)};
    m_alphaIcon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the mask can go at once and m_handle stays
    // independent of the icon.
    DeleteObject(mask);
  }
  return m_alphaIcon;
}

HRESULT PictureObject::get_KeepOriginalFormat(BOOL* pKeep) {
  if (pKeep == nullptr) return E_POINTER;
  *pKeep = m_keepOriginalFormat ? TRUE : FALSE;
  return S_OK;
}

HRESULT PictureObject::put_KeepOriginalFormat(BOOL keep) {
  m_keepOriginalFormat = keep != FALSE;
  return S_OK;
}

HRESULT PictureObject::PictureChanged() { return S_OK; }

HRESULT PictureObject::SaveAsFile(LPSTREAM pStream, BOOL, LONG* pCbSize) {
  if (pCbSize != nullptr) *pCbSize = 0;
  if (pStream == nullptr) return E_POINTER;
  // Icons use their loaded bytes even when the flag is off, because no branch below can encode
  // one.
  if (!m_original.empty() && (m_keepOriginalFormat || m_type == PICTYPE_ICON))
    return WriteAll(pStream, m_original, pCbSize);
  switch (m_type) {
    case PICTYPE_BITMAP: {
      const std::vector<uint8_t> file = BitmapFile();
      return file.empty() ? E_FAIL : WriteAll(pStream, file, pCbSize);
    }
    case PICTYPE_ENHMETAFILE: {
      auto metafile = static_cast<HENHMETAFILE>(m_handle);
      std::vector<uint8_t> bits(GetEnhMetaFileBits(metafile, 0, nullptr));
      if (bits.empty() ||
          GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size()), bits.data()) == 0)
        return E_FAIL;
      return WriteAll(pStream, bits, pCbSize);
    }
    case PICTYPE_METAFILE: {
      const std::vector<uint8_t> file = PlaceableMetafileFile();
      return file.empty() ? E_FAIL : WriteAll(pStream, file, pCbSize);
    }
    default:
      return E_FAIL;
  }
}

// A BMP file of the bitmap: 32 bits per pixel, rows bottom-up.
std::vector<uint8_t> PictureObject::BitmapFile() const {
  if (m_pixelWidth <= 0 || m_pixelHeight <= 0) return {};
  // Rows of 4-byte pixels are always aligned to 4 bytes, so no padding is counted.
  const uint32_t imageSize = static_cast<uint32_t>(m_pixelWidth) * m_pixelHeight * 4;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = m_pixelWidth;
  // A positive height makes GetDIBits deliver the rows bottom-up.
  info.bmiHeader.biHeight = m_pixelHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = imageSize;
  std::vector<uint8_t> bits(imageSize);
  HDC display = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  const int rows = display != nullptr ? GetDIBits(display, static_cast<HBITMAP>(m_handle), 0,
                                                  m_pixelHeight, bits.data(), &info, DIB_RGB_COLORS)
                                      : 0;
  if (display != nullptr) DeleteDC(display);
  if (rows != m_pixelHeight) return {};
  // File header (14 bytes) plus info header (40). A 2 by 2 bitmap has 16 bytes of pixels, and its
  // file 70.
  constexpr uint32_t kOffset = 14 + 40;
  std::vector<uint8_t> file;
  file.reserve(kOffset + imageSize);
  file.push_back('B');
  file.push_back('M');
  PutLittleEndian(&file, kOffset + imageSize, 4);
  PutLittleEndian(&file, 0, 4);
  PutLittleEndian(&file, kOffset, 4);
  PutLittleEndian(&file, 40, 4);
  PutLittleEndian(&file, static_cast<uint32_t>(m_pixelWidth), 4);
  PutLittleEndian(&file, static_cast<uint32_t>(m_pixelHeight), 4);
  PutLittleEndian(&file, 1, 2);
  PutLittleEndian(&file, 32, 2);
  PutLittleEndian(&file, BI_RGB, 4);
  PutLittleEndian(&file, imageSize, 4);
  for (int i = 0; i < 4; ++i) PutLittleEndian(&file, 0, 4);  // resolution and colours
  file.insert(file.end(), bits.begin(), bits.end());
  return file;
}

// A placeable metafile file of the metafile: its box is the picture's size
// in HIMETRIC units, 2540 of them to the inch, which the loader reads back
// as the same size.
std::vector<uint8_t> PictureObject::PlaceableMetafileFile() const {
  auto metafile = static_cast<HMETAFILE>(m_handle);
  std::vector<uint8_t> bits(GetMetaFileBitsEx(metafile, 0, nullptr));
  if (bits.empty() || GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data()) == 0)
    return {};
  // The box is stored in signed 16-bit words, so a side over 32767 (about 328 mm) cannot be
  // written.
  if (m_width <= 0 || m_height <= 0 || m_width > 0x7FFF || m_height > 0x7FFF) return {};
  std::vector<uint8_t> file;
  PutLittleEndian(&file, 0x9AC6CDD7u, 4);
  PutLittleEndian(&file, 0, 2);
  // The casts give the braced list a single element type, which it needs where LONG is not long.
  for (LONG value : {0L, 0L, static_cast<long>(m_width), static_cast<long>(m_height)})
    PutLittleEndian(&file, static_cast<uint32_t>(value), 2);
  PutLittleEndian(&file, 2540, 2);
  PutLittleEndian(&file, 0, 4);
  // The check word is the exclusive or of the ten words before it.
  uint32_t check = 0;
  // Exactly 20 bytes must be in the file at this point: 4 + 2 + 8 + 2 + 4. A field added later
  // would escape the sum. The check word completes the 22-byte header, and the records follow it.
  for (size_t i = 0; i < file.size(); i += 2) check ^= file[i] | (file[i + 1] << 8);
  PutLittleEndian(&file, check, 2);
  file.insert(file.end(), bits.begin(), bits.end());
  return file;
}

HRESULT PictureObject::get_Attributes(DWORD* pDwAttr) {
  if (pDwAttr == nullptr) return E_POINTER;
  DWORD attributes = 0;
  // Metafiles report both flags (3), icons and bitmaps with alpha only transparency (2), opaque
  // bitmaps 0.
  if (m_type == PICTYPE_ENHMETAFILE || m_type == PICTYPE_METAFILE) attributes |= PICTURE_SCALABLE;
  if (m_transparent) attributes |= PICTURE_TRANSPARENT;
  *pDwAttr = attributes;
  return S_OK;
}

}  // namespace korvane::ole
