// The standard cursors (IDC_) and icons (IDI_): small pictures drawn once with
// the drawing layer and shared for the life of the process.
#include <map>
#include <mutex>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/user/icon_resources.h"
#include "platform/user/input.h"

namespace {

constexpr int kSize = 32;
constexpr COLORREF kKey = RGB(255, 0, 255);  // the colour that stays transparent

struct Canvas {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

Canvas NewCanvas() {
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  Canvas canvas{CreateCompatibleDC(screen), CreateCompatibleBitmap(screen, kSize, kSize), nullptr};
  DeleteDC(screen);
  canvas.old = SelectObject(canvas.dc, canvas.bitmap);
  HBRUSH key = CreateSolidBrush(kKey);
  RECT all{0, 0, kSize, kSize};
  FillRect(canvas.dc, &all, key);
  DeleteObject(key);
  return canvas;
}

void Shape(HDC dc, const std::vector<POINT>& points, COLORREF fill, COLORREF outline) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, outline);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Polygon(dc, points.data(), static_cast<int>(points.size()));
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void Disc(HDC dc, int left, int top, int right, int bottom, COLORREF fill, COLORREF outline) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, outline);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Ellipse(dc, left, top, right, bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void Bar(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void Glyph(HDC dc, const char* text, COLORREF color, int height) {
  HFONT font = CreateFontA(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  RECT r{0, 0, kSize, kSize};
  DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old);
  DeleteObject(font);
}

void DoubleArrow(HDC dc, int dx, int dy) {
  // An arrow through the centre along (dx, dy), with heads at both ends.
  int c = kSize / 2;
  int length = 11;
  POINT a{c - dx * length, c - dy * length}, b{c + dx * length, c + dy * length};
  std::vector<POINT> shaft;
  int nx = -dy, ny = dx;
  shaft = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
  Shape(dc, shaft, RGB(0, 0, 0), RGB(255, 255, 255));
  for (int s : {-1, 1}) {
    POINT tip{c + s * dx * length, c + s * dy * length};
    POINT back{tip.x - s * dx * 5, tip.y - s * dy * 5};
    Shape(dc, {tip, {back.x + nx * 4, back.y + ny * 4}, {back.x - nx * 4, back.y - ny * 4}}, RGB(0, 0, 0),
          RGB(255, 255, 255));
  }
}

void DrawCursor(HDC dc, int id) {
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  switch (id) {
    case 32513:  // I-beam
      Bar(dc, 15, 6, 17, 26, black);
      Bar(dc, 12, 5, 20, 7, black);
      Bar(dc, 12, 25, 20, 27, black);
      break;
    case 32514:  // wait
      Shape(dc, {{8, 4}, {24, 4}, {16, 16}, {24, 28}, {8, 28}, {16, 16}}, white, black);
      break;
    case 32515:  // cross
      Bar(dc, 15, 4, 17, 28, black);
      Bar(dc, 4, 15, 28, 17, black);
      break;
    case 32516:  // up arrow
      Shape(dc, {{16, 2}, {26, 14}, {19, 14}, {19, 30}, {13, 30}, {13, 14}, {6, 14}}, white, black);
      break;
    case 32642: DoubleArrow(dc, 1, 1); break;
    case 32643: DoubleArrow(dc, 1, -1); break;
    case 32644: DoubleArrow(dc, 1, 0); break;
    case 32645: DoubleArrow(dc, 0, 1); break;
    case 32646:
      DoubleArrow(dc, 1, 0);
      DoubleArrow(dc, 0, 1);
      break;
    case 32648:  // no
      Disc(dc, 4, 4, 28, 28, white, black);
      Disc(dc, 8, 8, 24, 24, kKey, black);
      Shape(dc, {{9, 11}, {11, 9}, {23, 21}, {21, 23}}, black, black);
      break;
    case 32649:  // hand
      Shape(dc, {{12, 2}, {16, 2}, {16, 12}, {26, 14}, {26, 26}, {20, 30}, {12, 30}, {6, 20}, {12, 18}}, white, black);
      break;
    case 32651:  // help
      Shape(dc, {{0, 0}, {0, 18}, {4, 14}, {8, 22}, {11, 21}, {7, 13}, {12, 13}}, white, black);
      Glyph(dc, "?", black, 14);
      break;
    default:  // arrow
      Shape(dc, {{0, 0}, {0, 21}, {5, 16}, {9, 25}, {12, 24}, {8, 15}, {15, 15}}, white, black);
      break;
  }
}

void DrawIconImage(HDC dc, int id) {
  const COLORREF white = RGB(255, 255, 255);
  switch (id) {
    case 32513:  // hand: a red disc with a white cross
      Disc(dc, 1, 1, 31, 31, RGB(220, 30, 30), RGB(128, 0, 0));
      Glyph(dc, "X", white, 20);
      break;
    case 32514:  // question
      Disc(dc, 1, 1, 31, 31, RGB(40, 90, 200), RGB(0, 0, 128));
      Glyph(dc, "?", white, 22);
      break;
    case 32515:  // exclamation: a yellow triangle
      Shape(dc, {{16, 1}, {31, 30}, {1, 30}}, RGB(250, 210, 40), RGB(120, 90, 0));
      Glyph(dc, "!", RGB(0, 0, 0), 20);
      break;
    case 32516:  // asterisk (information)
      Disc(dc, 1, 1, 31, 31, RGB(40, 90, 200), RGB(0, 0, 128));
      Glyph(dc, "i", white, 22);
      break;
    default:  // application
      Bar(dc, 2, 4, 30, 28, RGB(0, 0, 0));
      Bar(dc, 3, 5, 29, 27, white);
      Bar(dc, 3, 5, 29, 9, RGB(10, 36, 106));
      break;
  }
}

// An icon or cursor of what was drawn; the key colour becomes transparent.
HICON MakeImage(const Canvas& canvas, bool isIcon, DWORD hotX, DWORD hotY) {
  std::vector<WORD> maskBits(kSize * 2, 0);  // 32 pixels a row: two words
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (GetPixel(canvas.dc, x, y) == kKey) {
        BYTE* row = reinterpret_cast<BYTE*>(&maskBits[y * 2]);
        row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        SetPixel(canvas.dc, x, y, RGB(0, 0, 0));
      }
    }
  }
  HBITMAP mask = CreateBitmap(kSize, kSize, 1, 1, maskBits.data());
  SelectObject(canvas.dc, canvas.old);
  ICONINFO info{isIcon, hotX, hotY, mask, canvas.bitmap};
  HICON image = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(canvas.bitmap);
  DeleteDC(canvas.dc);
  return image;
}

POINT HotSpot(int id) {
  switch (id) {
    case 32512: case 32651: return {0, 0};
    case 32649: return {13, 2};
    case 32516: return {16, 2};
    default: return {16, 16};
  }
}

bool IsStandardCursor(int id) {
  return (id >= 32512 && id <= 32516) || (id >= 32642 && id <= 32646) || (id >= 32648 && id <= 32651);
}

bool IsStandardIcon(int id) { return id >= 32512 && id <= 32517; }

struct SharedImages {
  std::mutex mutex;
  std::map<std::pair<bool, int>, HICON> images;
};

SharedImages& Images() {
  static auto* images = new SharedImages;  // shared for the life of the process
  return *images;
}

HICON Shared(bool cursor, int id) {
  std::lock_guard lock(Images().mutex);
  auto& image = Images().images[{cursor, id}];
  if (!image) {
    Canvas canvas = NewCanvas();
    if (cursor) {
      DrawCursor(canvas.dc, id);
      POINT hot = HotSpot(id);
      image = MakeImage(canvas, false, static_cast<DWORD>(hot.x), static_cast<DWORD>(hot.y));
    } else {
      DrawIconImage(canvas.dc, id);
      image = MakeImage(canvas, true, kSize / 2, kSize / 2);
    }
  }
  return image;
}

bool IsShared(HICON image) {
  std::lock_guard lock(Images().mutex);
  for (const auto& [key, shared] : Images().images) {
    if (shared == image) return true;
  }
  return false;
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  int id = static_cast<int>(reinterpret_cast<uintptr_t>(lpCursorName));
  if (hInstance == nullptr && IS_INTRESOURCE(lpCursorName) && IsStandardCursor(id)) return Shared(true, id);
  return korvane::user::LoadIconResource(hInstance, lpCursorName, true);
}

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  int id = static_cast<int>(reinterpret_cast<uintptr_t>(lpIconName));
  if (hInstance == nullptr && IS_INTRESOURCE(lpIconName) && IsStandardIcon(id)) return Shared(false, id);
  return korvane::user::LoadIconResource(hInstance, lpIconName, false);
}

BOOL DestroyCursor(HCURSOR hCursor) {
  if (IsShared(hCursor)) return TRUE;
  return DestroyIcon(hCursor);
}
