// CPoint, CSize and CRect: POINT, SIZE and RECT with the class library's
// constructors, members and operators. Each is the structure itself (no added
// data), so a CRect passes wherever an LPRECT is asked for and a CPoint where
// an LPPOINT is. Default-constructed values are all zero.
//
// Rectangles follow the drawing rules: a rectangle holds the points with
// left <= x < right and top <= y < bottom, and it is empty when it is no wider
// or no higher than zero. TopLeft and BottomRight hand out the corners as
// points inside the rectangle, so a corner can be written to or passed on as
// an LPPOINT; that reads RECT's fields as POINTs, which is why everything that
// links the class library is built without strict aliasing.
#pragma once

#include <algorithm>

#include "platform/kernel/win_types.h"

class CSize;
class CRect;

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int initX, int initY) : POINT{initX, initY} {}
  CPoint(POINT initPt) : POINT(initPt) {}
  CPoint(SIZE initSize) : POINT{initSize.cx, initSize.cy} {}
  // The signed low word is x, the signed high word y (as mouse messages pack
  // a point).
  explicit CPoint(DWORD dwPoint)
      : POINT{static_cast<SHORT>(LOWORD(dwPoint)), static_cast<SHORT>(HIWORD(dwPoint))} {}

  void Offset(int xOffset, int yOffset) {
    x += xOffset;
    y += yOffset;
  }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }
  void SetPoint(int X, int Y) {
    x = X;
    y = Y;
  }

  bool operator==(POINT point) const { return x == point.x && y == point.y; }
  bool operator!=(POINT point) const { return !(*this == point); }
  void operator+=(SIZE size) { Offset(size); }
  void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
  void operator+=(POINT point) { Offset(point); }
  void operator-=(POINT point) { Offset(-point.x, -point.y); }

  CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
  // The distance between two points.
  CSize operator-(POINT point) const;
  // The rectangle moved by this point.
  CRect operator+(const RECT* lpRect) const;
  CRect operator-(const RECT* lpRect) const;
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
  CSize(SIZE initSize) : SIZE(initSize) {}
  CSize(POINT initPt) : SIZE{initPt.x, initPt.y} {}
  // The signed low word is cx, the signed high word cy.
  explicit CSize(DWORD dwSize)
      : SIZE{static_cast<SHORT>(LOWORD(dwSize)), static_cast<SHORT>(HIWORD(dwSize))} {}

  void SetSize(int CX, int CY) {
    cx = CX;
    cy = CY;
  }

  bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
  bool operator!=(SIZE size) const { return !(*this == size); }
  void operator+=(SIZE size) {
    cx += size.cx;
    cy += size.cy;
  }
  void operator-=(SIZE size) {
    cx -= size.cx;
    cy -= size.cy;
  }

  CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
  CSize operator-() const { return CSize(-cx, -cy); }
  CPoint operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
  CPoint operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
  CRect operator+(const RECT* lpRect) const;
  CRect operator-(const RECT* lpRect) const;
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& srcRect) : RECT(srcRect) {}
  CRect(const RECT* lpSrcRect) : RECT(*lpSrcRect) {}
  CRect(POINT point, SIZE size) : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight)
      : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  void SwapLeftRight() { std::swap(left, right); }

  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // No wider or no higher than zero.
  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  // All four coordinates are zero.
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  BOOL PtInRect(POINT point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }
  BOOL EqualRect(const RECT* lpRect) const {
    return left == lpRect->left && top == lpRect->top && right == lpRect->right &&
           bottom == lpRect->bottom;
  }

  void SetRect(int x1, int y1, int x2, int y2) {
    left = x1;
    top = y1;
    right = x2;
    bottom = y2;
  }
  void SetRect(POINT topLeft, POINT bottomRight) {
    SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(const RECT* lpSrcRect) { *static_cast<RECT*>(this) = *lpSrcRect; }

  // Moves the left and right sides out by x and the top and bottom by y
  // (in for negative values).
  void InflateRect(int x, int y) { InflateRect(x, y, x, y); }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  // Moves each side out by the matching field of the rectangle.
  void InflateRect(const RECT* lpRect) {
    InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  void InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  void DeflateRect(int x, int y) { InflateRect(-x, -y); }
  void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
  void DeflateRect(const RECT* lpRect) {
    InflateRect(-lpRect->left, -lpRect->top, -lpRect->right, -lpRect->bottom);
  }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

  void OffsetRect(int x, int y) {
    left += x;
    right += x;
    top += y;
    bottom += y;
  }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
  void MoveToX(int x) {
    right += x - left;
    left = x;
  }
  void MoveToY(int y) {
    bottom += y - top;
    top = y;
  }
  void MoveToXY(int x, int y) {
    MoveToX(x);
    MoveToY(y);
  }
  void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }
  // Swaps the sides so that left <= right and top <= bottom.
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }

  // The common part of both rectangles; when they share no point the result
  // is (0, 0, 0, 0) and FALSE.
  BOOL IntersectRect(const RECT* lpRect1, const RECT* lpRect2);
  // The smallest rectangle holding both; an empty one takes no part. FALSE
  // (and (0, 0, 0, 0)) when both are empty.
  BOOL UnionRect(const RECT* lpRect1, const RECT* lpRect2);
  // The first rectangle less the second where what is left is still a
  // rectangle: the second must span the first along one axis and cover one of
  // its ends along the other; otherwise the first stays whole. FALSE when
  // nothing is left.
  BOOL SubtractRect(const RECT* lpRectSrc1, const RECT* lpRectSrc2);

  bool operator==(const RECT& rect) const { return EqualRect(&rect) != FALSE; }
  bool operator!=(const RECT& rect) const { return !(*this == rect); }
  // Two CRects compare directly, so that C++20's reversed comparison is not
  // also a candidate.
  bool operator==(const CRect& rect) const { return EqualRect(&rect) != FALSE; }
  bool operator!=(const CRect& rect) const { return !(*this == rect); }
  void operator+=(POINT point) { OffsetRect(point); }
  void operator+=(SIZE size) { OffsetRect(size); }
  void operator+=(const RECT* lpRect) { InflateRect(lpRect); }
  void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
  void operator-=(const RECT* lpRect) { DeflateRect(lpRect); }
  void operator&=(const RECT& rect) { IntersectRect(this, &rect); }
  void operator|=(const RECT& rect) { UnionRect(this, &rect); }

  CRect operator+(POINT point) const { return Moved(point.x, point.y); }
  CRect operator-(POINT point) const { return Moved(-point.x, -point.y); }
  CRect operator+(SIZE size) const { return Moved(size.cx, size.cy); }
  CRect operator-(SIZE size) const { return Moved(-size.cx, -size.cy); }
  CRect operator+(const RECT* lpRect) const {
    CRect rect(*this);
    rect.InflateRect(lpRect);
    return rect;
  }
  CRect operator-(const RECT* lpRect) const {
    CRect rect(*this);
    rect.DeflateRect(lpRect);
    return rect;
  }
  CRect operator&(const RECT& rect2) const {
    CRect rect;
    rect.IntersectRect(this, &rect2);
    return rect;
  }
  CRect operator|(const RECT& rect2) const {
    CRect rect;
    rect.UnionRect(this, &rect2);
    return rect;
  }

 private:
  CRect Moved(int x, int y) const {
    CRect rect(*this);
    rect.OffsetRect(x, y);
    return rect;
  }
};

inline CSize CPoint::operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
inline CRect CPoint::operator+(const RECT* lpRect) const { return CRect(lpRect) + *this; }
inline CRect CPoint::operator-(const RECT* lpRect) const { return CRect(lpRect) - *this; }
inline CRect CSize::operator+(const RECT* lpRect) const { return CRect(lpRect) + *this; }
inline CRect CSize::operator-(const RECT* lpRect) const { return CRect(lpRect) - *this; }

inline BOOL CRect::IntersectRect(const RECT* lpRect1, const RECT* lpRect2) {
  const CRect common(std::max(lpRect1->left, lpRect2->left), std::max(lpRect1->top, lpRect2->top),
                     std::min(lpRect1->right, lpRect2->right),
                     std::min(lpRect1->bottom, lpRect2->bottom));
  if (common.IsRectEmpty()) {
    SetRectEmpty();
    return FALSE;
  }
  *this = common;
  return TRUE;
}

inline BOOL CRect::UnionRect(const RECT* lpRect1, const RECT* lpRect2) {
  const CRect first(lpRect1);
  const CRect second(lpRect2);
  if (first.IsRectEmpty()) {
    *this = second;
  } else if (second.IsRectEmpty()) {
    *this = first;
  } else {
    SetRect(std::min(first.left, second.left), std::min(first.top, second.top),
            std::max(first.right, second.right), std::max(first.bottom, second.bottom));
  }
  if (IsRectEmpty()) {
    SetRectEmpty();
    return FALSE;
  }
  return TRUE;
}

inline BOOL CRect::SubtractRect(const RECT* lpRectSrc1, const RECT* lpRectSrc2) {
  const CRect source(lpRectSrc1);
  if (source.IsRectEmpty()) {
    SetRectEmpty();
    return FALSE;
  }
  CRect covered;
  if (!covered.IntersectRect(&source, lpRectSrc2)) {
    *this = source;
    return TRUE;
  }
  if (covered == source) {
    SetRectEmpty();
    return FALSE;
  }
  CRect rest(source);
  if (covered.top == source.top && covered.bottom == source.bottom) {
    if (covered.left == source.left)
      rest.left = covered.right;
    else if (covered.right == source.right)
      rest.right = covered.left;
  } else if (covered.left == source.left && covered.right == source.right) {
    if (covered.top == source.top)
      rest.top = covered.bottom;
    else if (covered.bottom == source.bottom)
      rest.bottom = covered.top;
  }
  *this = rest;
  return TRUE;
}
