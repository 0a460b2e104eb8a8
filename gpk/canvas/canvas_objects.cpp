#include "gpk/canvas/canvas_objects.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "gpk/canvas/platform_utils.h"
#include "platform/afx/exceptions.h"

namespace {

// Reads the next comma-separated part of a hash name, from `position` on;
// 0 when it does not read as a number of the base.
template <class Number>
Number ReadPart(const CString& text, int& position, int base) {
  const char* begin = text.GetString() + position;
  const char* end = text.GetString() + text.GetLength();
  const char* comma = static_cast<const char*>(std::memchr(begin, ',', end - begin));
  const char* partEnd = comma != nullptr ? comma : end;
  Number value = 0;
  if (std::from_chars(begin, partEnd, value, base).ptr != partEnd) value = 0;
  position = static_cast<int>((comma != nullptr ? comma + 1 : end) - text.GetString());
  return value;
}

}  // namespace

// ---------------------------------------------------------------- brushes

KcCanvasBrush::KcCanvasBrush() : TCanvasObject(MakeHashName()) { CreateStockObject(HOLLOW_BRUSH); }

KcCanvasBrush::KcCanvasBrush(COLORREF color) : TCanvasObject(MakeHashName(color)) {
  if (!CreateSolidBrush(color)) AfxThrowResourceException();
}

KcCanvasBrush::KcCanvasBrush(int hatchStyle, COLORREF color)
    : TCanvasObject(MakeHashName(hatchStyle, color)) {
  if (!CreateHatchBrush(hatchStyle, color)) AfxThrowResourceException();
}

KcCanvasBrush::KcCanvasBrush(CBitmap* bitmap) : TCanvasObject(MakeHashName(bitmap)) {
  if (bitmap == nullptr || !CreatePatternBrush(bitmap)) AfxThrowResourceException();
}

CString KcCanvasBrush::MakeHashName() { return CString(); }

CString KcCanvasBrush::MakeHashName(COLORREF color) {
  CString name;
  name.Format("%lx", color);
  return name;
}

CString KcCanvasBrush::MakeHashName(int hatchStyle, COLORREF color) {
  CString name;
  name.Format("%d,%lx", hatchStyle, color);
  return name;
}

CString KcCanvasBrush::MakeHashName(const CBitmap* bitmap) {
  const auto handle = bitmap != nullptr ? reinterpret_cast<std::uintptr_t>(bitmap->m_hObject) : 0;
  CString name;
  name.Format("P%lx", static_cast<DWORD>(handle));
  return name;
}

// ------------------------------------------------------------------- pens

KcCanvasPen::KcCanvasPen() : TCanvasObject(MakeHashName()) { CreateStockObject(NULL_PEN); }

KcCanvasPen::KcCanvasPen(int style, int width, COLORREF color)
    : TCanvasObject(MakeHashName(style, width, color)) {
  BOOL made;
  if (width == 0) {
    made = CreatePen(style, 0, color);
  } else {
    const LOGBRUSH brush{BS_SOLID, color, 0};
    made = CreatePen(style | PS_GEOMETRIC | PS_ENDCAP_FLAT, GetSafePenWidth(width), &brush);
  }
  if (!made) AfxThrowResourceException();
}

CString KcCanvasPen::MakeHashName() { return CString(); }

CString KcCanvasPen::MakeHashName(int style, int width, COLORREF color) {
  CString name;
  name.Format("%lx,%ld,%d", color, width, style);
  return name;
}

COLORREF KcCanvasPen::GetColorRef() const {
  int position = 0;
  return ReadPart<COLORREF>(GetHashName(), position, 16);
}

int KcCanvasPen::GetPenWidth() const {
  int position = 0;
  ReadPart<COLORREF>(GetHashName(), position, 16);
  return ReadPart<int>(GetHashName(), position, 10);
}

int KcCanvasPen::GetPenStyle() const {
  int position = 0;
  ReadPart<COLORREF>(GetHashName(), position, 16);
  ReadPart<int>(GetHashName(), position, 10);
  return ReadPart<int>(GetHashName(), position, 10);
}

int KcCanvasPen::GetMaxPenWidth() { return IsWin95or98() ? 8192 : 32767; }

int KcCanvasPen::GetSafePenWidth(int width) {
  const long long magnitude = std::llabs(static_cast<long long>(width));
  return static_cast<int>(magnitude < GetMaxPenWidth() ? magnitude : GetMaxPenWidth());
}

// ------------------------------------------------------------------ fonts

KcCanvasFont::KcCanvasFont(const LOGFONT& logFont)
    : TCanvasObject(MakeHashName(logFont)), m_valid(CreateFontIndirect(&logFont)) {}

CString KcCanvasFont::MakeHashName(const LOGFONT& logFont) {
  // "face,height,weight,italic,underline,strike-out,pitch and family,
  // escapement,orientation", the numbers in decimal. Written out directly:
  // every text object asks for its font by this name whenever it lays out.
  const size_t faceLength = strnlen(logFont.lfFaceName, LF_FACESIZE);
  const long numbers[] = {logFont.lfHeight,    logFont.lfWeight,         logFont.lfItalic,
                          logFont.lfUnderline, logFont.lfStrikeOut,      logFont.lfPitchAndFamily,
                          logFont.lfEscapement, logFont.lfOrientation};
  // The face, then a comma and at most 20 characters per number.
  char text[LF_FACESIZE + std::size(numbers) * 21];
  std::memcpy(text, logFont.lfFaceName, faceLength);
  char* end = text + faceLength;
  for (const long number : numbers) {
    *end++ = ',';
    end = std::to_chars(end, text + sizeof text, number).ptr;
  }
  return CString(text, static_cast<int>(end - text));
}
