#include "platform/gdi/foreign_metafile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/device_reach.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/packed_dib.h"
#include "platform/kernel/codepage.h"

namespace korvane::gdi {

namespace {

// Reads little-endian numbers inside one block; a read past its end gives 0
// and marks the reader as failed, so a record is judged once after all its
// reads.
class BoundedReader {
 public:
  BoundedReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool Ok() const { return m_ok; }
  size_t Size() const { return m_size; }
  bool Has(size_t at, size_t count) {
    if (at <= m_size && count <= m_size - at) return true;
    m_ok = false;
    return false;
  }
  uint8_t U8(size_t at) { return Has(at, 1) ? m_data[at] : 0; }
  uint16_t U16(size_t at) {
    return Has(at, 2) ? static_cast<uint16_t>(m_data[at] | (m_data[at + 1] << 8)) : 0;
  }
  int16_t I16(size_t at) { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(size_t at) {
    if (!Has(at, 4)) return 0;
    return static_cast<uint32_t>(m_data[at]) | (static_cast<uint32_t>(m_data[at + 1]) << 8) |
           (static_cast<uint32_t>(m_data[at + 2]) << 16) |
           (static_cast<uint32_t>(m_data[at + 3]) << 24);
  }
  int32_t I32(size_t at) { return static_cast<int32_t>(U32(at)); }
  RECT Rect32(size_t at) { return {I32(at), I32(at + 4), I32(at + 8), I32(at + 12)}; }
  // `count` bytes at `at`, or null when they do not fit.
  const uint8_t* Span(size_t at, size_t count) { return Has(at, count) ? m_data + at : nullptr; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  bool m_ok = true;
};

bool RefuseForeignMetafile(std::string* reason, const std::string& text) {
  if (reason != nullptr) *reason = text;
  return false;
}

// What both players share: the context (null while checking), the object
// table and the drawing of records the two kinds have in common.
class PlayerBase {
 public:
  explicit PlayerBase(HDC hdc) : m_dc(hdc) {
    if (m_dc != nullptr) m_savedState = SaveDC(m_dc);
  }
  PlayerBase(const PlayerBase&) = delete;
  PlayerBase& operator=(const PlayerBase&) = delete;
  ~PlayerBase() {
    if (m_dc == nullptr) return;
    RestoreDC(m_dc, m_savedState);
    for (const Slot& slot : m_slots)
      if (slot.object != nullptr) DeleteObject(slot.object);
  }

 protected:
  struct Slot {
    bool used = false;
    HGDIOBJ object = nullptr;  // null for objects this layer cannot make
  };

  bool Drawing() const { return m_dc != nullptr; }

  // Puts an object into slot `index`, deleting what was there.
  void Place(size_t index, HGDIOBJ object) {
    if (index >= m_slots.size()) m_slots.resize(index + 1);
    Slot& slot = m_slots[index];
    if (slot.object != nullptr) DeleteObject(slot.object);
    slot = {true, object};
  }
  void Select(size_t index) {
    if (index < m_slots.size() && m_slots[index].object != nullptr && Drawing())
      SelectObject(m_dc, m_slots[index].object);
  }
  void Remove(size_t index) {
    if (index >= m_slots.size() || !m_slots[index].used) return;
    // A selected object stays drawn with: the context keeps its own
    // reference, so deleting it here only drops the table's.
    if (m_slots[index].object != nullptr) DeleteObject(m_slots[index].object);
    m_slots[index] = {};
  }
  // The lowest free slot, as old-style metafiles fill their table.
  size_t FreeSlot() const {
    size_t index = 0;
    while (index < m_slots.size() && m_slots[index].used) ++index;
    return index;
  }

  HGDIOBJ MakePen(UINT style, int width, COLORREF color) const {
    return Drawing() ? CreatePen(static_cast<int>(style & 0x0F), width, color) : nullptr;
  }
  HGDIOBJ MakeBrush(UINT style, COLORREF color, ULONG_PTR hatch) const {
    if (!Drawing()) return nullptr;
    const LOGBRUSH brush{style, color, hatch};
    return CreateBrushIndirect(&brush);
  }
  HGDIOBJ MakeFont(LOGFONTA font) const {
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return Drawing() ? CreateFontIndirectA(&font) : nullptr;
  }

  // A device-independent bitmap of the record, header and bits apart, drawn
  // stretched from its source rectangle (y counted from the bitmap's bottom
  // row) with the raster operation. Bytes that make no sound bitmap are
  // skipped as the record would be.
  void DrawDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize,
               RECT destination, RECT source, DWORD rop) const {
    if (!Drawing()) return;
    std::vector<uint8_t> packed(info, info + infoSize);
    packed.insert(packed.end(), bits, bits + bitsSize);
    HBITMAP bitmap = korvane::DecodePackedDibBitmap(packed.data(), packed.size(), nullptr);
    if (bitmap == nullptr) return;
    BITMAP size{};
    GetObjectA(bitmap, sizeof size, &size);
    HDC memory = CreateCompatibleDC(m_dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const LONG sourceTop = HeldInLong(int64_t{size.bmHeight} - source.top - source.bottom);
    StretchBlt(m_dc, destination.left, destination.top, destination.right, destination.bottom,
               memory, source.left, sourceTop, source.right, source.bottom, rop);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
  }

  void Text(int x, int y, UINT options, const RECT* clip, const std::string& text) const {
    if (Drawing())
      ExtTextOutA(m_dc, x, y, options, clip, text.data(), static_cast<UINT>(text.size()), nullptr);
  }

  HDC m_dc;

 private:
  int m_savedState = 0;
  std::vector<Slot> m_slots;
};

// Texts of old-style metafiles and of EMR_EXTTEXTOUTA are in the Western
// ANSI code page.
std::string AnsiToUtf8(const uint8_t* text, size_t count) {
  std::u16string wide;
  wide.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    char16_t unit = 0;
    const char byte = static_cast<char>(text[i]);
    if (MultiByteToWideChar(1252, 0, &byte, 1, reinterpret_cast<LPWSTR>(&unit), 1) != 1)
      unit = u'?';
    wide.push_back(unit);
  }
  return korvane::Utf16ToUtf8(wide);
}

// --------------------------------------------------------------- old style

// Old-style record functions.
enum : uint16_t {
  kMetaEof = 0x0000,
  kMetaSaveDc = 0x001E,
  kMetaRealizePalette = 0x0035,
  kMetaSetPalEntries = 0x0037,
  kMetaCreatePalette = 0x00F7,
  kMetaSetBkMode = 0x0102,
  kMetaSetMapMode = 0x0103,
  kMetaSetRop2 = 0x0104,
  kMetaSetPolyFillMode = 0x0106,
  kMetaSetStretchBltMode = 0x0107,
  kMetaRestoreDc = 0x0127,
  kMetaSelectObject = 0x012D,
  kMetaSetTextAlign = 0x012E,
  kMetaDibCreatePatternBrush = 0x0142,
  kMetaDeleteObject = 0x01F0,
  kMetaCreatePatternBrush = 0x01F9,
  kMetaSetBkColor = 0x0201,
  kMetaSetTextColor = 0x0209,
  kMetaSetWindowOrg = 0x020B,
  kMetaSetWindowExt = 0x020C,
  kMetaSetViewportOrg = 0x020D,
  kMetaSetViewportExt = 0x020E,
  kMetaOffsetWindowOrg = 0x020F,
  kMetaLineTo = 0x0213,
  kMetaMoveTo = 0x0214,
  kMetaSelectPalette = 0x0234,
  kMetaCreatePenIndirect = 0x02FA,
  kMetaCreateFontIndirect = 0x02FB,
  kMetaCreateBrushIndirect = 0x02FC,
  kMetaPolygon = 0x0324,
  kMetaPolyline = 0x0325,
  kMetaEllipse = 0x0418,
  kMetaIntersectClipRect = 0x0416,
  kMetaRectangle = 0x041B,
  kMetaTextOut = 0x0521,
  kMetaPolyPolygon = 0x0538,
  kMetaRoundRect = 0x061C,
  kMetaCreateRegion = 0x06FF,
  kMetaDibBitBlt = 0x0940,
  kMetaExtTextOut = 0x0A32,
  kMetaDibStretchBlt = 0x0B41,
  kMetaStretchDib = 0x0F43,
};

// Records that put an object into the table although this layer cannot make
// it: their slot is taken so that later slot numbers stay right.
bool CreatesUnmadeObject(uint16_t function) {
  return function == kMetaCreatePalette || function == kMetaCreatePatternBrush ||
         function == kMetaDibCreatePatternBrush || function == kMetaCreateRegion;
}

class OldStylePlayer : public PlayerBase {
 public:
  using PlayerBase::PlayerBase;

  bool Play(const uint8_t* bits, size_t size, std::string* reason) {
    BoundedReader file(bits, size);
    const uint16_t type = file.U16(0);
    const uint16_t headerWords = file.U16(2);
    if (!file.Ok() || size < kOldStyleHeaderSize)
      return RefuseForeignMetafile(reason, "the metafile is shorter than its header");
    if ((type != 1 && type != 2) || headerWords != 9)
      return RefuseForeignMetafile(reason, "the bytes are not an old-style metafile");
    if (uint64_t{file.U32(6)} * 2 > size) return RefuseForeignMetafile(reason, "the metafile is cut short");
    size_t at = kOldStyleHeaderSize;
    while (at < size) {
      BoundedReader head(bits + at, size - at);
      const uint64_t bytes = static_cast<uint64_t>(head.U32(0)) * 2;
      const uint16_t function = head.U16(4);
      if (!head.Ok() || bytes < 6 || bytes > size - at)
        return RefuseForeignMetafile(reason, "a record of the metafile runs past its end");
      if (function == kMetaEof) return true;
      BoundedReader params(bits + at + 6, static_cast<size_t>(bytes) - 6);
      if (!Record(function, params)) return RefuseForeignMetafile(reason, "a record of the metafile is damaged");
      at += static_cast<size_t>(bytes);
    }
    // The end of the bytes ends a metafile without its closing record.
    return true;
  }

 private:
  // Plays one record; false when its parameters do not fit it.
  bool Record(uint16_t function, BoundedReader& p) {
    switch (function) {
      case kMetaSaveDc:
        if (Drawing()) SaveDC(m_dc);
        return true;
      case kMetaRestoreDc: {
        const int which = p.I16(0);
        if (p.Ok() && Drawing()) RestoreDC(m_dc, which);
        return p.Ok();
      }
      case kMetaSetBkMode:
      case kMetaSetMapMode:
      case kMetaSetRop2:
      case kMetaSetPolyFillMode:
      case kMetaSetStretchBltMode:
      case kMetaSetTextAlign:
        return Mode(function, p.U16(0), p.Ok());
      case kMetaSetBkColor:
      case kMetaSetTextColor: {
        const COLORREF color = p.U32(0) & 0x00FFFFFF;
        if (p.Ok() && Drawing()) {
          if (function == kMetaSetBkColor)
            SetBkColor(m_dc, color);
          else
            SetTextColor(m_dc, color);
        }
        return p.Ok();
      }
      case kMetaSetWindowOrg:
      case kMetaSetWindowExt:
      case kMetaSetViewportOrg:
      case kMetaSetViewportExt:
      case kMetaOffsetWindowOrg:
      case kMetaLineTo:
      case kMetaMoveTo:
        return Point(function, p.I16(2), p.I16(0), p.Ok());
      case kMetaRectangle:
      case kMetaEllipse:
      case kMetaIntersectClipRect: {
        const RECT r{p.I16(6), p.I16(4), p.I16(2), p.I16(0)};
        if (!p.Ok()) return false;
        if (!Drawing()) return true;
        if (function == kMetaRectangle) Rectangle(m_dc, r.left, r.top, r.right, r.bottom);
        if (function == kMetaEllipse) Ellipse(m_dc, r.left, r.top, r.right, r.bottom);
        if (function == kMetaIntersectClipRect)
          IntersectClipRect(m_dc, r.left, r.top, r.right, r.bottom);
        return true;
      }
      case kMetaRoundRect: {
        const int height = p.I16(0), width = p.I16(2);
        const RECT r{p.I16(10), p.I16(8), p.I16(6), p.I16(4)};
        if (p.Ok() && Drawing()) RoundRect(m_dc, r.left, r.top, r.right, r.bottom, width, height);
        return p.Ok();
      }
      case kMetaPolygon:
      case kMetaPolyline:
        return Poly(function, p);
      case kMetaPolyPolygon:
        return PolyPolygonRecord(p);
      case kMetaTextOut:
        return TextOutRecord(p);
      case kMetaExtTextOut:
        return ExtTextOutRecord(p);
      case kMetaSelectObject: {
        const uint16_t index = p.U16(0);
        if (p.Ok()) Select(index);
        return p.Ok();
      }
      case kMetaDeleteObject: {
        const uint16_t index = p.U16(0);
        if (p.Ok()) Remove(index);
        return p.Ok();
      }
      case kMetaCreatePenIndirect: {
        const UINT style = p.U16(0);
        const int width = p.I16(2);
        const COLORREF color = p.U32(6) & 0x00FFFFFF;
        if (!p.Ok()) return false;
        Place(FreeSlot(), MakePen(style, width, color));
        return true;
      }
      case kMetaCreateBrushIndirect: {
        const UINT style = p.U16(0);
        const COLORREF color = p.U32(2) & 0x00FFFFFF;
        const UINT hatch = p.U16(6);
        if (!p.Ok()) return false;
        Place(FreeSlot(), style <= BS_HATCHED ? MakeBrush(style, color, hatch) : nullptr);
        return true;
      }
      case kMetaCreateFontIndirect:
        return FontRecord(p);
      case kMetaStretchDib:
      case kMetaDibStretchBlt:
      case kMetaDibBitBlt:
        return BitmapRecord(function, p);
      default:
        if (CreatesUnmadeObject(function)) Place(FreeSlot(), nullptr);
        return true;
    }
  }

  bool Mode(uint16_t function, int value, bool ok) {
    if (!ok) return false;
    if (!Drawing()) return true;
    switch (function) {
      case kMetaSetBkMode: SetBkMode(m_dc, value); break;
      case kMetaSetMapMode: SetMapMode(m_dc, value); break;
      case kMetaSetRop2: SetROP2(m_dc, value); break;
      case kMetaSetPolyFillMode: SetPolyFillMode(m_dc, value); break;
      case kMetaSetStretchBltMode: SetStretchBltMode(m_dc, value); break;
      default: SetTextAlign(m_dc, static_cast<UINT>(value)); break;
    }
    return true;
  }

  bool Point(uint16_t function, int x, int y, bool ok) {
    if (!ok) return false;
    if (!Drawing()) return true;
    switch (function) {
      case kMetaSetWindowOrg: SetWindowOrgEx(m_dc, x, y, nullptr); break;
      case kMetaSetWindowExt: SetWindowExtEx(m_dc, x, y, nullptr); break;
      case kMetaSetViewportOrg: SetViewportOrgEx(m_dc, x, y, nullptr); break;
      case kMetaSetViewportExt: SetViewportExtEx(m_dc, x, y, nullptr); break;
      case kMetaOffsetWindowOrg: OffsetWindowOrgEx(m_dc, x, y, nullptr); break;
      case kMetaLineTo: LineTo(m_dc, x, y); break;
      default: MoveToEx(m_dc, x, y, nullptr); break;
    }
    return true;
  }

  static bool ReadPoints(BoundedReader& p, size_t at, size_t count, std::vector<POINT>* points) {
    if (!p.Has(at, count * 4)) return false;
    points->resize(count);
    for (size_t i = 0; i < count; ++i)
      (*points)[i] = {p.I16(at + i * 4), p.I16(at + i * 4 + 2)};
    return true;
  }

  bool Poly(uint16_t function, BoundedReader& p) {
    const int16_t count = p.I16(0);
    std::vector<POINT> points;
    if (!p.Ok() || count < 0 || !ReadPoints(p, 2, static_cast<size_t>(count), &points)) return false;
    if (!Drawing() || count == 0) return true;
    if (function == kMetaPolygon)
      Polygon(m_dc, points.data(), count);
    else
      Polyline(m_dc, points.data(), count);
    return true;
  }

  bool PolyPolygonRecord(BoundedReader& p) {
    const uint16_t polygons = p.U16(0);
    if (!p.Has(2, polygons * size_t{2})) return false;
    std::vector<INT> counts(polygons);
    size_t total = 0;
    for (size_t i = 0; i < polygons; ++i) total += counts[i] = p.U16(2 + i * 2);
    std::vector<POINT> points;
    if (!ReadPoints(p, 2 + polygons * size_t{2}, total, &points)) return false;
    if (Drawing() && polygons > 0) PolyPolygon(m_dc, points.data(), counts.data(), polygons);
    return true;
  }

  bool TextOutRecord(BoundedReader& p) {
    const uint16_t count = p.U16(0);
    const size_t padded = (count + size_t{1}) & ~size_t{1};
    const uint8_t* text = p.Span(2, count);
    const int y = p.I16(2 + padded), x = p.I16(4 + padded);
    if (!p.Ok()) return false;
    Text(x, y, 0, nullptr, AnsiToUtf8(text, count));
    return true;
  }

  bool ExtTextOutRecord(BoundedReader& p) {
    const int y = p.I16(0), x = p.I16(2);
    const uint16_t count = p.U16(4);
    const UINT options = p.U16(6);
    size_t at = 8;
    RECT clip{};
    const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    if (hasRect) {
      clip = {p.I16(8), p.I16(10), p.I16(12), p.I16(14)};
      at += 8;
    }
    const uint8_t* text = p.Span(at, count);
    if (!p.Ok()) return false;
    Text(x, y, options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &clip : nullptr,
         AnsiToUtf8(text, count));
    return true;
  }

  bool FontRecord(BoundedReader& p) {
    LOGFONTA font{};
    font.lfHeight = p.I16(0);
    font.lfWidth = p.I16(2);
    font.lfEscapement = p.I16(4);
    font.lfOrientation = p.I16(6);
    font.lfWeight = p.I16(8);
    font.lfItalic = p.U8(10);
    font.lfUnderline = p.U8(11);
    font.lfStrikeOut = p.U8(12);
    font.lfCharSet = p.U8(13);
    font.lfOutPrecision = p.U8(14);
    font.lfClipPrecision = p.U8(15);
    font.lfQuality = p.U8(16);
    font.lfPitchAndFamily = p.U8(17);
    if (!p.Ok()) return false;
    // The face name may be shorter than its 32 bytes; it ends at a zero.
    const size_t faceBytes = std::min<size_t>(LF_FACESIZE - 1, p.Size() - 18);
    const uint8_t* face = p.Span(18, faceBytes);
    const std::string name = AnsiToUtf8(face, strnlen(reinterpret_cast<const char*>(face), faceBytes));
    std::strncpy(font.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    Place(FreeSlot(), MakeFont(font));
    return true;
  }

  // The three bitmap records: parameters (in reverse order) and then a packed
  // device-independent bitmap up to the record's end.
  bool BitmapRecord(uint16_t function, BoundedReader& p) {
    const DWORD rop = p.U32(0);
    RECT destination{}, source{};  // left, top, width, height
    size_t dibAt = 0;
    if (function == kMetaStretchDib) {
      source = {p.I16(12), p.I16(10), p.I16(8), p.I16(6)};
      destination = {p.I16(20), p.I16(18), p.I16(16), p.I16(14)};
      dibAt = 22;
    } else if (function == kMetaDibStretchBlt) {
      source = {p.I16(10), p.I16(8), p.I16(6), p.I16(4)};
      destination = {p.I16(18), p.I16(16), p.I16(14), p.I16(12)};
      dibAt = 20;
    } else {
      destination = {p.I16(14), p.I16(12), p.I16(10), p.I16(8)};
      source = {p.I16(6), p.I16(4), destination.right, destination.bottom};
      dibAt = 16;
    }
    if (!p.Ok()) return false;
    // Without a bitmap the record only paints with the brush.
    if (p.Size() <= dibAt) {
      if (Drawing())
        PatBlt(m_dc, destination.left, destination.top, destination.right, destination.bottom, rop);
      return true;
    }
    const size_t dibSize = p.Size() - dibAt;
    DrawDib(p.Span(dibAt, dibSize), dibSize, nullptr, 0, destination, source, rop);
    return true;
  }
};

// ---------------------------------------------------------------- enhanced

enum : uint32_t {
  kEmrHeader = 1,
  kEmrPolygon = 3,
  kEmrPolyline = 4,
  kEmrPolylineTo = 6,
  kEmrPolyPolyline = 7,
  kEmrPolyPolygon = 8,
  kEmrSetWindowExtEx = 9,
  kEmrSetWindowOrgEx = 10,
  kEmrSetViewportExtEx = 11,
  kEmrSetViewportOrgEx = 12,
  kEmrEof = 14,
  kEmrSetMapMode = 17,
  kEmrSetBkMode = 18,
  kEmrSetPolyFillMode = 19,
  kEmrSetRop2 = 20,
  kEmrSetStretchBltMode = 21,
  kEmrSetTextAlign = 22,
  kEmrSetTextColor = 24,
  kEmrSetBkColor = 25,
  kEmrMoveToEx = 27,
  kEmrIntersectClipRect = 30,
  kEmrSaveDc = 33,
  kEmrRestoreDc = 34,
  kEmrSelectObject = 37,
  kEmrCreatePen = 38,
  kEmrCreateBrushIndirect = 39,
  kEmrDeleteObject = 40,
  kEmrEllipse = 42,
  kEmrRectangle = 43,
  kEmrRoundRect = 44,
  kEmrLineTo = 54,
  kEmrBitBlt = 76,
  kEmrStretchBlt = 77,
  kEmrStretchDibits = 81,
  kEmrExtCreateFontIndirectW = 82,
  kEmrExtTextOutA = 83,
  kEmrExtTextOutW = 84,
  kEmrPolygon16 = 86,
  kEmrPolyline16 = 87,
  kEmrPolylineTo16 = 89,
  kEmrPolyPolyline16 = 90,
  kEmrPolyPolygon16 = 91,
  kEmrExtCreatePen = 95,
};

constexpr size_t kEnhancedHeaderMinimum = 88;
constexpr uint32_t kStockObjectFlag = 0x80000000u;

class EnhancedPlayer : public PlayerBase {
 public:
  EnhancedPlayer(HDC hdc, size_t handles) : PlayerBase(hdc), m_handles(handles) {}

  bool Play(const uint8_t* bytes, size_t size, std::string* reason) {
    size_t at = 0;
    bool first = true;
    while (at < size) {
      BoundedReader head(bytes + at, size - at);
      const uint32_t type = head.U32(0);
      const uint32_t recordSize = head.U32(4);
      if (!head.Ok() || recordSize < 8 || recordSize % 4 != 0 || recordSize > size - at)
        return RefuseForeignMetafile(reason, "a record of the metafile runs past its end");
      if (first != (type == kEmrHeader))
        return RefuseForeignMetafile(reason, "the metafile's header record is not its first");
      first = false;
      if (type == kEmrEof) return true;
      BoundedReader record(bytes + at, recordSize);
      if (!Record(type, record)) return RefuseForeignMetafile(reason, "a record of the metafile is damaged");
      at += recordSize;
    }
    return RefuseForeignMetafile(reason, "the metafile ends without its closing record");
  }

 private:
  bool Record(uint32_t type, BoundedReader& r) {
    switch (type) {
      case kEmrHeader:
        return true;
      case kEmrSetMapMode:
      case kEmrSetBkMode:
      case kEmrSetPolyFillMode:
      case kEmrSetRop2:
      case kEmrSetStretchBltMode:
      case kEmrSetTextAlign:
      case kEmrSetTextColor:
      case kEmrSetBkColor:
        return Value(type, r.U32(8), r.Ok());
      case kEmrSetWindowExtEx:
      case kEmrSetWindowOrgEx:
      case kEmrSetViewportExtEx:
      case kEmrSetViewportOrgEx:
      case kEmrMoveToEx:
      case kEmrLineTo:
        return Point(type, r.I32(8), r.I32(12), r.Ok());
      case kEmrSaveDc:
        if (Drawing()) SaveDC(m_dc);
        return true;
      case kEmrRestoreDc: {
        const int which = r.I32(8);
        if (r.Ok() && Drawing()) RestoreDC(m_dc, which);
        return r.Ok();
      }
      case kEmrIntersectClipRect:
      case kEmrEllipse:
      case kEmrRectangle:
      case kEmrRoundRect:
        return Box(type, r);
      case kEmrPolygon:
      case kEmrPolyline:
      case kEmrPolylineTo:
      case kEmrPolygon16:
      case kEmrPolyline16:
      case kEmrPolylineTo16:
        return Poly(type, r);
      case kEmrPolyPolyline:
      case kEmrPolyPolygon:
      case kEmrPolyPolyline16:
      case kEmrPolyPolygon16:
        return PolyPoly(type, r);
      case kEmrSelectObject: {
        const uint32_t index = r.U32(8);
        if (!r.Ok()) return false;
        if ((index & kStockObjectFlag) != 0) {
          HGDIOBJ stock = GetStockObject(static_cast<int>(index & ~kStockObjectFlag));
          if (stock != nullptr && Drawing()) SelectObject(m_dc, stock);
        } else {
          Select(index);
        }
        return true;
      }
      case kEmrDeleteObject: {
        const uint32_t index = r.U32(8);
        if (r.Ok() && (index & kStockObjectFlag) == 0) Remove(index);
        return r.Ok();
      }
      case kEmrCreatePen: {
        const uint32_t index = r.U32(8);
        const UINT style = r.U32(12);
        const int width = r.I32(16);
        const COLORREF color = r.U32(24) & 0x00FFFFFF;
        return Create(index, r.Ok(), [&] { return MakePen(style, width, color); });
      }
      case kEmrExtCreatePen: {
        const uint32_t index = r.U32(8);
        const UINT style = r.U32(28);
        const int width = static_cast<int>(std::min<uint32_t>(r.U32(32), 0x7FFFFFFF));
        const COLORREF color = r.U32(40) & 0x00FFFFFF;
        return Create(index, r.Ok(), [&] { return MakePen(style, width, color); });
      }
      case kEmrCreateBrushIndirect: {
        const uint32_t index = r.U32(8);
        const UINT style = r.U32(12);
        const COLORREF color = r.U32(16) & 0x00FFFFFF;
        const uint32_t hatch = r.U32(20);
        return Create(index, r.Ok(), [&] {
          return style <= BS_HATCHED ? MakeBrush(style, color, hatch) : nullptr;
        });
      }
      case kEmrExtCreateFontIndirectW:
        return FontRecord(r);
      case kEmrExtTextOutA:
      case kEmrExtTextOutW:
        return TextRecord(type, r);
      case kEmrStretchDibits:
        return StretchDibitsRecord(r);
      case kEmrBitBlt:
      case kEmrStretchBlt:
        return BltRecord(type, r);
      default:
        return true;
    }
  }

  template <class Make>
  bool Create(uint32_t index, bool ok, Make make) {
    if (!ok) return false;
    // Slot 0 stands for the metafile itself; a slot beyond the header's
    // count is damage.
    if (index == 0 || index >= m_handles) return false;
    Place(index, make());
    return true;
  }

  bool Value(uint32_t type, uint32_t value, bool ok) {
    if (!ok) return false;
    if (!Drawing()) return true;
    const int mode = static_cast<int>(value);
    switch (type) {
      case kEmrSetMapMode: SetMapMode(m_dc, mode); break;
      case kEmrSetBkMode: SetBkMode(m_dc, mode); break;
      case kEmrSetPolyFillMode: SetPolyFillMode(m_dc, mode); break;
      case kEmrSetRop2: SetROP2(m_dc, mode); break;
      case kEmrSetStretchBltMode: SetStretchBltMode(m_dc, mode); break;
      case kEmrSetTextAlign: SetTextAlign(m_dc, value); break;
      case kEmrSetTextColor: SetTextColor(m_dc, value & 0x00FFFFFF); break;
      default: SetBkColor(m_dc, value & 0x00FFFFFF); break;
    }
    return true;
  }

  bool Point(uint32_t type, int x, int y, bool ok) {
    if (!ok) return false;
    if (!Drawing()) return true;
    switch (type) {
      case kEmrSetWindowExtEx: SetWindowExtEx(m_dc, x, y, nullptr); break;
      case kEmrSetWindowOrgEx: SetWindowOrgEx(m_dc, x, y, nullptr); break;
      case kEmrSetViewportExtEx: SetViewportExtEx(m_dc, x, y, nullptr); break;
      case kEmrSetViewportOrgEx: SetViewportOrgEx(m_dc, x, y, nullptr); break;
      case kEmrMoveToEx: MoveToEx(m_dc, x, y, nullptr); break;
      default: LineTo(m_dc, x, y); break;
    }
    return true;
  }

  bool Box(uint32_t type, BoundedReader& r) {
    const RECT b = r.Rect32(8);
    const int width = type == kEmrRoundRect ? r.I32(24) : 0;
    const int height = type == kEmrRoundRect ? r.I32(28) : 0;
    if (!r.Ok()) return false;
    if (!Drawing()) return true;
    switch (type) {
      case kEmrIntersectClipRect: IntersectClipRect(m_dc, b.left, b.top, b.right, b.bottom); break;
      case kEmrEllipse: Ellipse(m_dc, b.left, b.top, b.right, b.bottom); break;
      case kEmrRectangle: Rectangle(m_dc, b.left, b.top, b.right, b.bottom); break;
      default: RoundRect(m_dc, b.left, b.top, b.right, b.bottom, width, height); break;
    }
    return true;
  }

  static bool IsShort(uint32_t type) { return type >= kEmrPolygon16; }

  // Points of 16-bit (x, y) pairs for the "16" records, else 32-bit ones.
  static bool ReadPoints(BoundedReader& r, size_t at, uint64_t count, bool shortPoints,
                         std::vector<POINT>* points) {
    const size_t each = shortPoints ? 4 : 8;
    if (count > r.Size() / each || !r.Has(at, static_cast<size_t>(count) * each)) return false;
    points->resize(static_cast<size_t>(count));
    for (size_t i = 0; i < count; ++i) {
      const size_t p = at + i * each;
      (*points)[i] = shortPoints ? POINT{r.I16(p), r.I16(p + 2)} : POINT{r.I32(p), r.I32(p + 4)};
    }
    return true;
  }

  bool Poly(uint32_t type, BoundedReader& r) {
    const uint32_t count = r.U32(24);
    std::vector<POINT> points;
    if (!r.Ok() || !ReadPoints(r, 28, count, IsShort(type), &points)) return false;
    if (!Drawing() || count == 0) return true;
    const int n = static_cast<int>(count);
    if (type == kEmrPolygon || type == kEmrPolygon16) {
      Polygon(m_dc, points.data(), n);
    } else if (type == kEmrPolyline || type == kEmrPolyline16) {
      Polyline(m_dc, points.data(), n);
    } else {
      for (const POINT& point : points) LineTo(m_dc, point.x, point.y);
    }
    return true;
  }

  bool PolyPoly(uint32_t type, BoundedReader& r) {
    const uint32_t parts = r.U32(24);
    const uint32_t total = r.U32(28);
    if (!r.Ok() || parts > r.Size() / 4 || !r.Has(32, parts * size_t{4})) return false;
    std::vector<DWORD> counts(parts);
    uint64_t sum = 0;
    for (size_t i = 0; i < parts; ++i) sum += counts[i] = r.U32(32 + i * 4);
    std::vector<POINT> points;
    if (sum != total || !ReadPoints(r, 32 + parts * size_t{4}, total, IsShort(type), &points))
      return false;
    if (!Drawing() || parts == 0) return true;
    if (type == kEmrPolyPolygon || type == kEmrPolyPolygon16) {
      std::vector<INT> asInts(counts.begin(), counts.end());
      PolyPolygon(m_dc, points.data(), asInts.data(), static_cast<int>(parts));
    } else {
      PolyPolyline(m_dc, points.data(), counts.data(), parts);
    }
    return true;
  }

  bool FontRecord(BoundedReader& r) {
    const uint32_t index = r.U32(8);
    LOGFONTA font{};
    font.lfHeight = r.I32(12);
    font.lfWidth = r.I32(16);
    font.lfEscapement = r.I32(20);
    font.lfOrientation = r.I32(24);
    font.lfWeight = r.I32(28);
    font.lfItalic = r.U8(32);
    font.lfUnderline = r.U8(33);
    font.lfStrikeOut = r.U8(34);
    font.lfCharSet = r.U8(35);
    font.lfOutPrecision = r.U8(36);
    font.lfClipPrecision = r.U8(37);
    font.lfQuality = r.U8(38);
    font.lfPitchAndFamily = r.U8(39);
    std::u16string face;
    for (size_t i = 0; i < LF_FACESIZE; ++i) {
      const char16_t unit = r.U16(40 + i * 2);
      if (unit == 0) break;
      face.push_back(unit);
    }
    const std::string name = korvane::Utf16ToUtf8(face);
    std::strncpy(font.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    return Create(index, r.Ok(), [&] { return MakeFont(font); });
  }

  bool TextRecord(uint32_t type, BoundedReader& r) {
    const int x = r.I32(36), y = r.I32(40);
    const uint32_t count = r.U32(44);
    const uint32_t offset = r.U32(48);
    const UINT options = r.U32(52) & (ETO_OPAQUE | ETO_CLIPPED);
    const RECT clip = r.Rect32(56);
    const size_t unit = type == kEmrExtTextOutW ? 2 : 1;
    if (!r.Ok() || count > r.Size() / unit) return false;
    const uint8_t* text = r.Span(offset, count * unit);
    if (text == nullptr) return false;
    std::string utf8;
    if (unit == 2) {
      std::u16string wide(count, u'\0');
      for (size_t i = 0; i < count; ++i)
        wide[i] = static_cast<char16_t>(text[i * 2] | (text[i * 2 + 1] << 8));
      utf8 = korvane::Utf16ToUtf8(wide);
    } else {
      utf8 = AnsiToUtf8(text, count);
    }
    Text(x, y, options, options != 0 ? &clip : nullptr, utf8);
    return true;
  }

  // The bitmap of a record: its header and its bits, each at an offset from
  // the record's start.
  bool Dib(BoundedReader& r, size_t offsets, const uint8_t** info, size_t* infoSize,
           const uint8_t** bits, size_t* bitsSize) {
    const uint32_t offInfo = r.U32(offsets), cbInfo = r.U32(offsets + 4);
    const uint32_t offBits = r.U32(offsets + 8), cbBits = r.U32(offsets + 12);
    if (!r.Ok()) return false;
    *info = r.Span(offInfo, cbInfo);
    *bits = r.Span(offBits, cbBits);
    *infoSize = cbInfo;
    *bitsSize = cbBits;
    return r.Ok();
  }

  bool StretchDibitsRecord(BoundedReader& r) {
    const RECT source{r.I32(32), r.I32(36), r.I32(40), r.I32(44)};
    const DWORD rop = r.U32(68);
    const RECT destination{r.I32(24), r.I32(28), r.I32(72), r.I32(76)};
    const uint8_t *info = nullptr, *bits = nullptr;
    size_t infoSize = 0, bitsSize = 0;
    if (!r.Ok() || !Dib(r, 48, &info, &infoSize, &bits, &bitsSize)) return false;
    if (infoSize > 0) DrawDib(info, infoSize, bits, bitsSize, destination, source, rop);
    return true;
  }

  bool BltRecord(uint32_t type, BoundedReader& r) {
    const RECT destination{r.I32(24), r.I32(28), r.I32(32), r.I32(36)};
    const DWORD rop = r.U32(40);
    RECT source{r.I32(44), r.I32(48), destination.right, destination.bottom};
    if (type == kEmrStretchBlt) source = {source.left, source.top, r.I32(100), r.I32(104)};
    const uint8_t *info = nullptr, *bits = nullptr;
    size_t infoSize = 0, bitsSize = 0;
    if (!r.Ok() || !Dib(r, 84, &info, &infoSize, &bits, &bitsSize)) return false;
    if (infoSize > 0)
      DrawDib(info, infoSize, bits, bitsSize, destination, source, rop);
    else if (Drawing())
      PatBlt(m_dc, destination.left, destination.top, destination.right, destination.bottom, rop);
    return true;
  }

  size_t m_handles;
};

}  // namespace

bool HasPlaceableHeader(const uint8_t* bytes, size_t size) {
  BoundedReader r(bytes, size);
  return r.U32(0) == kPlaceableMetafileKey && r.Ok();
}

bool ReadPlaceableHeader(const uint8_t* bytes, size_t size, PlaceableHeader* header,
                         std::string* reason) {
  BoundedReader r(bytes, size);
  if (r.U32(0) != kPlaceableMetafileKey || !r.Ok())
    return RefuseForeignMetafile(reason, "the bytes have no placeable header");
  header->bounds = {r.I16(6), r.I16(8), r.I16(10), r.I16(12)};
  header->unitsPerInch = r.U16(14);
  if (!r.Has(0, kPlaceableHeaderSize)) return RefuseForeignMetafile(reason, "the placeable header is cut short");
  if (header->bounds.right == header->bounds.left || header->bounds.bottom == header->bounds.top)
    return RefuseForeignMetafile(reason, "the placeable header gives an empty picture");
  if (header->unitsPerInch == 0) return RefuseForeignMetafile(reason, "the placeable header gives no unit size");
  return true;
}

bool PlayOldStyleMetafile(HDC hdc, const uint8_t* bits, size_t size, std::string* reason) {
  // A context is drawn into only after the whole metafile checked out.
  if (hdc != nullptr && !PlayOldStyleMetafile(nullptr, bits, size, reason)) return false;
  OldStylePlayer player(hdc);
  return player.Play(bits, size, reason);
}

bool LooksLikeEnhancedMetafile(const uint8_t* bytes, size_t size) {
  BoundedReader r(bytes, size);
  return r.U32(0) == kEmrHeader && r.U32(40) == ENHMETA_SIGNATURE && r.Ok();
}

bool ReadEnhancedMetafileHeader(const uint8_t* bytes, size_t size, ENHMETAHEADER* header,
                                std::string* description, std::string* reason) {
  if (!LooksLikeEnhancedMetafile(bytes, size))
    return RefuseForeignMetafile(reason, "the bytes are not an enhanced metafile");
  BoundedReader r(bytes, size);
  const uint32_t headerSize = r.U32(4);
  if (headerSize < kEnhancedHeaderMinimum || headerSize > size || headerSize % 4 != 0 ||
      r.U32(48) > size)
    return RefuseForeignMetafile(reason, "the metafile's header does not fit its bytes");
  BoundedReader h(bytes, headerSize);
  ENHMETAHEADER out{};
  out.iType = h.U32(0);
  out.nSize = headerSize;
  out.rclBounds = h.Rect32(8);
  out.rclFrame = h.Rect32(24);
  out.dSignature = h.U32(40);
  out.nVersion = h.U32(44);
  out.nBytes = h.U32(48);
  out.nRecords = h.U32(52);
  out.nHandles = h.U16(56);
  out.nDescription = h.U32(60);
  out.offDescription = h.U32(64);
  out.nPalEntries = h.U32(68);
  out.szlDevice = {h.I32(72), h.I32(76)};
  out.szlMillimeters = {h.I32(80), h.I32(84)};
  if (headerSize >= 100) {
    out.cbPixelFormat = h.U32(88);
    out.offPixelFormat = h.U32(92);
    out.bOpenGL = h.U32(96);
  }
  if (headerSize >= 108) out.szlMicrometers = {h.I32(100), h.I32(104)};
  if (out.szlDevice.cx <= 0 || out.szlDevice.cy <= 0 || out.szlMillimeters.cx <= 0 ||
      out.szlMillimeters.cy <= 0)
    return RefuseForeignMetafile(reason, "the metafile's header gives no device size");
  const int64_t frameWidth = int64_t{out.rclFrame.right} - out.rclFrame.left;
  const int64_t frameHeight = int64_t{out.rclFrame.bottom} - out.rclFrame.top;
  if (frameWidth <= 0 || frameHeight <= 0)
    return RefuseForeignMetafile(reason, "the metafile's header gives an empty frame");
  if (frameWidth > INT32_MAX || frameHeight > INT32_MAX)
    return RefuseForeignMetafile(reason, "the metafile's frame is wider than 32 bits");
  std::u16string units;
  if (out.nDescription > 0) {
    const uint8_t* text = out.nDescription <= headerSize / 2
                              ? h.Span(out.offDescription, size_t{out.nDescription} * 2)
                              : nullptr;
    if (text == nullptr) return RefuseForeignMetafile(reason, "the metafile's description does not fit its header");
    for (size_t i = 0; i < out.nDescription; ++i)
      units.push_back(static_cast<char16_t>(text[i * 2] | (text[i * 2 + 1] << 8)));
  }
  *header = out;
  if (description != nullptr) *description = korvane::Utf16ToUtf8(units);
  return true;
}

bool PlayEnhancedMetafile(HDC hdc, const uint8_t* bytes, size_t size, std::string* reason) {
  ENHMETAHEADER header{};
  if (!ReadEnhancedMetafileHeader(bytes, size, &header, nullptr, reason)) return false;
  if (hdc != nullptr && !PlayEnhancedMetafile(nullptr, bytes, size, reason)) return false;
  EnhancedPlayer player(hdc, header.nHandles);
  return player.Play(bytes, size, reason);
}

}  // namespace korvane::gdi
