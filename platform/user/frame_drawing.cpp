// The window system's drawing of three-dimensional edges, focus frames and
// frame parts, in the system colours.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/system_metrics.h"

namespace {

// The colour is a system colour index, not a COLORREF. The right and bottom bounds lie just
// outside the filled area, and the system's brush is not to be deleted.
void Fill(HDC hdc, int left, int top, int right, int bottom, int color) {
  RECT r{left, top, right, bottom};
  FillRect(hdc, &r, GetSysColorBrush(color));
}

// One ring of an edge: top and left in one colour, bottom and right in another.
void Ring(HDC hdc, const RECT& r, UINT sides, int topLeft, int bottomRight) {
  // The order settles the shared corners: bottom and right are drawn last, so when all sides are
  // asked for, the top-right and bottom-left pixels take the second colour.
  if (sides & BF_TOP) Fill(hdc, r.left, r.top, r.right, r.top + 1, topLeft);
  if (sides & BF_LEFT) Fill(hdc, r.left, r.top, r.left + 1, r.bottom, topLeft);
  if (sides & BF_BOTTOM) Fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
  if (sides & BF_RIGHT) Fill(hdc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

// Moves in by one pixel on just the sides that were drawn, so the next ring nests inside the last
// and an open side keeps its full extent.
void Shrink(RECT* r, UINT sides) {
  if (sides & BF_LEFT) ++r->left;
  if (sides & BF_TOP) ++r->top;
  if (sides & BF_RIGHT) --r->right;
  if (sides & BF_BOTTOM) --r->bottom;
}

// The pen has the brush's colour, so the outline merges with the filling. The old objects go back
// into the device context before the new ones are deleted, since a GDI object must not be deleted
// while it is selected.
void Triangle(HDC hdc, const POINT (&points)[3], COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ oldBrush = SelectObject(hdc, brush);
  HGDIOBJ oldPen = SelectObject(hdc, pen);
  Polygon(hdc, points, 3);
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// LineTo leaves out the end point itself, so with a one-pixel pen callers give an end one step
// past the last pixel they want.
void Line(HDC hdc, int x0, int y0, int x1, int y1, COLORREF color, int width = 1) {
  HPEN pen = CreatePen(PS_SOLID, width, color);
  HGDIOBJ old = SelectObject(hdc, pen);
  MoveToEx(hdc, x0, y0, nullptr);
  LineTo(hdc, x1, y1);
  SelectObject(hdc, old);
  DeleteObject(pen);
}

// An arrow pointing in the direction, centred in the rectangle.
void Arrow(HDC hdc, const RECT& r, UINT direction, COLORREF color) {
  int cx = (r.left + r.right) / 2;
  int cy = (r.top + r.bottom) / 2;
  // The arrow takes about a quarter of the shorter side to each side of the centre, and at least
  // 2. A 16 by 16 rectangle at the origin gives size 4, so an up arrow has its base from (4,10) to
  // (12,10) and its tip at (8,5).
  int size = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
  POINT points[3];
  switch (direction) {
    case DFCS_SCROLLUP:
      points[0] = {cx - size, cy + size / 2};
      points[1] = {cx + size, cy + size / 2};
      points[2] = {cx, cy - size / 2 - 1};
      break;
    case DFCS_SCROLLLEFT:
      points[0] = {cx + size / 2, cy - size};
      points[1] = {cx + size / 2, cy + size};
      points[2] = {cx - size / 2 - 1, cy};
      break;
    case DFCS_SCROLLRIGHT:
      points[0] = {cx - size / 2, cy - size};
      points[1] = {cx - size / 2, cy + size};
      points[2] = {cx + size / 2 + 1, cy};
      break;
    default:
      points[0] = {cx - size, cy - size / 2};
      points[1] = {cx + size, cy - size / 2};
      points[2] = {cx, cy + size / 2 + 1};
      break;
  }
  Triangle(hdc, points, color);
}

// The rectangle is a copy, so the caller can still place a glyph by its own. Flat wins over
// pushed: a flat button looks the same in both states.
void PushButtonFace(HDC hdc, RECT r, UINT state) {
  if (state & DFCS_FLAT) {
    DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE | BF_FLAT);
  } else {
    DrawEdge(hdc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

void CheckBox(HDC hdc, RECT r, UINT state) {
  // The box is a square of at most 13 pixels, at the left and centred in height. In a rectangle
  // 100 by 20 at the origin it runs from 3 to 16 vertically.
  int size = std::min({r.right - r.left, r.bottom - r.top, 13});
  RECT box{r.left, (r.top + r.bottom - size) / 2, r.left + size, (r.top + r.bottom - size) / 2 + size};
  RECT inside = box;
  // BF_ADJUST hands back what the two rings leave, so a box of 13 has an inside of 9 by 9 to fill.
  DrawEdge(hdc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  bool gray = (state & (DFCS_INACTIVE | DFCS_PUSHED)) || (state & DFCS_BUTTON3STATE);
  FillRect(hdc, &inside, GetSysColorBrush(gray ? COLOR_BTNFACE : COLOR_WINDOW));
  if (state & DFCS_CHECKED) {
    COLORREF color = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    // The tick is a short stroke down and a longer one up, drawn three times, each a pixel lower,
    // for thickness. In a full-size box at the origin the inside is 2 to 11, x is 3 and y is 6;
    // the strokes then cover 3 to 9 across and 4 to 10 down, which leaves a pixel free all round.
    int x = inside.left + 1, y = inside.top + (inside.bottom - inside.top) / 2 - 1;
    for (int i = 0; i < 3; ++i) {
      Line(hdc, x, y + i, x + 2, y + 2 + i, color);
      Line(hdc, x + 2, y + 2 + i, x + 7, y - 3 + i, color);
    }
  }
}

void RadioButton(HDC hdc, RECT r, UINT state) {
  int size = std::min({r.right - r.left, r.bottom - r.top, 12});
  int top = (r.top + r.bottom - size) / 2;
  bool gray = state & (DFCS_INACTIVE | DFCS_PUSHED);
  HBRUSH fill = GetSysColorBrush(gray ? COLOR_BTNFACE : COLOR_WINDOW);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(hdc, pen);
  HGDIOBJ oldBrush = SelectObject(hdc, fill);
  Ellipse(hdc, r.left, top, r.left + size, top + size);
  if (state & DFCS_CHECKED) {
    HBRUSH dot = GetSysColorBrush((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    SelectObject(hdc, dot);
    // Without this the dot would get an outline from the shadow-coloured pen that drew the circle.
    SelectObject(hdc, GetStockObject(NULL_PEN));
    int inset = size / 3;
    Ellipse(hdc, r.left + inset, top + inset, r.left + size - inset + 1, top + size - inset + 1);
  }
  // The saved pen and brush are those from before the circle, so this undoes the dot's selections
  // too. The pen alone was created here; the brushes belong to the system and are not deleted.
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
  DeleteObject(pen);
}

void CaptionGlyph(HDC hdc, const RECT& r, UINT kind, COLORREF color) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  int s = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
  switch (kind) {
    case DFCS_CAPTIONCLOSE:
      Line(hdc, cx - s, cy - s, cx + s + 1, cy + s + 1, color, 2);
      Line(hdc, cx + s, cy - s, cx - s - 1, cy + s + 1, color, 2);
      break;
    case DFCS_CAPTIONMIN:
      Fill(hdc, cx - s, cy + s - 1, cx + s, cy + s + 1, COLOR_BTNTEXT);
      break;
    case DFCS_CAPTIONRESTORE: {
      // Two windows, the front one lower left.
      HBRUSH brush = CreateSolidBrush(color);
      // The offset between the two windows. With s = 4 it is 2: the back one spans cx-2 to cx+6
      // and cy-5 to cy+3, the front one cx-5 to cx+3 and cy-1 to cy+6.
      const int d = std::max(1, s / 2);
      RECT back{cx - s + d, cy - s - 1, cx + s + 2, cy + s - d + 1};
      RECT front{cx - s - 1, cy - s + d + 1, cx + s - d + 1, cy + s + 2};
      FrameRect(hdc, &back, brush);
      RECT backTop{back.left, back.top, back.right, back.top + 2};
      FillRect(hdc, &backTop, brush);
      // Filling the front window with the button face wipes out the part of the back one that it
      // covers, so this must come after the back frame and before the front one.
      FillRect(hdc, &front, GetSysColorBrush(COLOR_BTNFACE));
      FrameRect(hdc, &front, brush);
      RECT frontTop{front.left, front.top, front.right, front.top + 2};
      FillRect(hdc, &frontTop, brush);
      DeleteObject(brush);
      break;
    }
    default: {
      RECT box{cx - s - 1, cy - s - 1, cx + s + 1, cy + s + 1};
      HBRUSH brush = CreateSolidBrush(color);
      FrameRect(hdc, &box, brush);
      RECT top{box.left, box.top, box.right, box.top + 2};
      FillRect(hdc, &top, brush);
      DeleteObject(brush);
      break;
    }
  }
}

}  // namespace

// Works on a copy; the caller's rectangle changes under BF_ADJUST alone. Mono is tested before
// flat, and both draw a single ring however many the edge names. A 20 by 20 rectangle at the
// origin with EDGE_RAISED, all sides and BF_ADJUST comes back as 2 to 18, but with BF_FLAT added
// as 1 to 19.
BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
  if (!qrc) return FALSE;
  RECT r = *qrc;
  UINT sides = grfFlags & BF_RECT;
  UINT outer = edge & BDR_OUTER;
  UINT inner = edge & BDR_INNER;
  if (grfFlags & BF_MONO) {
    if (outer || inner) {
      Ring(hdc, r, sides, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
      Shrink(&r, sides);
    }
  } else if (grfFlags & BF_FLAT) {
    if (outer || inner) {
      Ring(hdc, r, sides, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
      Shrink(&r, sides);
    }
  } else {
    if (outer) {
      bool raised = outer == BDR_RAISEDOUTER;
      Ring(hdc, r, sides, raised ? COLOR_3DLIGHT : COLOR_BTNSHADOW,
           raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
      Shrink(&r, sides);
    }
    if (inner) {
      bool raised = inner == BDR_RAISEDINNER;
      Ring(hdc, r, sides, raised ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW,
           raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT);
      Shrink(&r, sides);
    }
  }
  // The filling comes after the rings have shrunk the rectangle, so it does not paint over them.
  if (grfFlags & BF_MIDDLE) FillRect(hdc, &r, GetSysColorBrush((grfFlags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
  if (grfFlags & BF_ADJUST) *qrc = r;
  return TRUE;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
  if (!lprc) return FALSE;
  static const WORD kChecker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kChecker);
  HBRUSH brush = CreatePatternBrush(pattern);
  HGDIOBJ old = SelectObject(hDC, brush);
  // A monochrome pattern brush takes its two colours from the text and background colours. Under
  // PATINVERT black leaves a pixel alone and white inverts it, so the frame shows as dots, and
  // drawing it a second time removes it.
  COLORREF oldText = SetTextColor(hDC, RGB(0, 0, 0));
  COLORREF oldBack = SetBkColor(hDC, RGB(255, 255, 255));
  const RECT& r = *lprc;
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w > 0 && h > 0) {
    // The strips must not overlap, since a pixel inverted twice would vanish. A 10 by 5 rectangle
    // gets two rows of 10 and two sides of 3. The height and width tests keep a one-pixel
    // rectangle from drawing the same strip twice.
    PatBlt(hDC, r.left, r.top, w, 1, PATINVERT);
    if (h > 1) PatBlt(hDC, r.left, r.bottom - 1, w, 1, PATINVERT);
    if (h > 2) {
      PatBlt(hDC, r.left, r.top + 1, 1, h - 2, PATINVERT);
      if (w > 1) PatBlt(hDC, r.right - 1, r.top + 1, 1, h - 2, PATINVERT);
    }
  }
  SetTextColor(hDC, oldText);
  SetBkColor(hDC, oldBack);
  SelectObject(hDC, old);
  DeleteObject(brush);
  DeleteObject(pattern);
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState) {
  if (!lprc) return FALSE;
  RECT r = *lprc;
  COLORREF glyph = GetSysColor((uState & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  switch (uType) {
    case DFC_BUTTON:
      if (uState & DFCS_BUTTONPUSH) {
        PushButtonFace(hdc, r, uState);
      } else if (uState & DFCS_BUTTONRADIO) {
        RadioButton(hdc, r, uState);
      } else {
        CheckBox(hdc, r, uState);
      }
      return TRUE;
    case DFC_SCROLL:
      // The low byte names the kind of control, while the state flags such as pushed and inactive
      // lie above it and are masked off.
      if ((uState & 0xFF) == DFCS_SCROLLSIZEGRIP) {
        FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
        // Each step draws a shadow diagonal and a highlight one beside it across the bottom-right
        // corner. A 16 by 16 grip gets four pairs, at 3, 7, 11 and 15.
        for (int i = 3; i < std::min(r.right - r.left, r.bottom - r.top); i += 4) {
          Line(hdc, r.right - i, r.bottom - 1, r.right - 1, r.bottom - i, GetSysColor(COLOR_BTNSHADOW));
          Line(hdc, r.right - i - 1, r.bottom - 1, r.right - 1, r.bottom - i - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        return TRUE;
      }
      PushButtonFace(hdc, r, uState);
      // The face is already drawn, so just the glyph moves down and right with the press.
      if (uState & DFCS_PUSHED) OffsetRect(&r, 1, 1);
      Arrow(hdc, r, (uState & 0xFF) == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : (uState & 0xFF), glyph);
      return TRUE;
    case DFC_CAPTION:
      PushButtonFace(hdc, r, uState);
      if (uState & DFCS_PUSHED) OffsetRect(&r, 1, 1);
      CaptionGlyph(hdc, r, uState & 0xFF, glyph);
      return TRUE;
    default:
      return FALSE;
  }
}
