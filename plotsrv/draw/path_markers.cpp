// The path's point markers: outline and solid circles, squares, diamonds,
// triangles and stars, crosses and pluses, the shaded ball and the raised
// square, diamond and triangle. Sizes and centres are twips.
#include <algorithm>

#include "plotsrv/draw/path.h"
#include "platform/kernel/crt.h"

namespace {
// Expands a marker's half-size about its centre into twip coordinates and draws the shape through
// the path's own buffer, pen and brush, dropping any points still buffered. Flat shapes are a
// single polygon, an ellipse or a few strokes; the ball and the raised shapes are stacked fills,
// so their order matters. Line type and fill type set for a marker stay on the path afterwards,
// while the stacked shapes put back the fill colour.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kSilver = RGB(0xC0, 0xC0, 0xC0);
}  // namespace

int KcPath::DrawMarker(int type, COLORREF color, int size, int x, int y) {
  SetEffect(EffectNone);
  SetPenColor(color);
  SetFillColor(color);
  return DrawMarker(type, size, x, y);
}

void KcPath::DrawMarkerPolygon(const POINT* points, int count, bool solid) {
  ResetPath();
  MoveTo(points[0].x, points[0].y, true);
  for (int index = 1; index < count; ++index) LineTo(points[index].x, points[index].y, true);
  ClosePolygon();
  if (solid) {
    SetFillType(0);
    // Filling uses up the buffer, so the point counts are saved around it; otherwise the stroke
    // below would have no outline to draw.
    SavePathState();
    FillPath();
    RestorePathState();
  }
  StrokePath();
}

void KcPath::DrawStar(int x, int y, int h, bool solid) {
  // Percentages of h, outer tips alternating with inner corners. The outline never crosses itself,
  // so alternate filling leaves no hole in the middle.
  static constexpr int kOffsets[10][2] = {{95, 31},  {22, 31},   {0, 100}, {-22, 31}, {-95, 31},
                                          {-36, -12}, {-59, -81}, {0, -38}, {59, -81}, {36, -12}};
  POINT points[10];
  for (int index = 0; index < 10; ++index)
    points[index] = {x + h * kOffsets[index][0] / 100, y + h * kOffsets[index][1] / 100};
  DrawMarkerPolygon(points, 10, solid);
}

void KcPath::DrawBall(int x, int y, int h) {
  SetFillType(0);
  SetLineType(kNullLine);
  const int n = std::clamp(h / 20, 1, 16);
  // For h = 100, n is 5, giving 11 discs with step 100 / 11 / 3 = 3 and shrink 8, so the last
  // radius is 20. Shrinking by about 2.5 steps outpaces the diagonal shift of about 1.4, which
  // keeps each disc inside the one before.
  const int step = (h / (2 * n + 1)) / 3;
  const int shrink = MulDiv(5, step, 2);
  const COLORREF base = m_fillColor;
  int radius = h;
  for (int ring = 0; ring <= 2 * n; ++ring) {
    COLORREF color = base;
    // Discs run from black through the base colour at ring n to white. With n = 1 BlendColor
    // returns its first colour, so the last disc is base, not white.
    if (ring < n)
      color = BlendColor(kBlack, base, ring, n);
    else if (ring > n)
      color = BlendColor(base, kWhite, ring - n - 1, n);
    SetFillColor(color);
    Ellipse(x - radius, y + radius, x + radius, y - radius);
    radius -= shrink;
    x -= step;
    y += step;
  }
  SetFillColor(base);
}

void KcPath::DrawRaised(int type, int x, int y, int h, int t) {
  SetFillType(0);
  SetLineType(kNullLine);
  const COLORREF base = m_fillColor;
  const COLORREF light = MeanColor(kWhite, base);
  const COLORREF dark = MeanColor(kBlack, base);
  const auto fill = [this](std::initializer_list<POINT> points, COLORREF color) {
    SetFillColor(color);
    ResetPath();
    const POINT* point = points.begin();
    MoveTo(point->x, point->y, true);
    for (++point; point != points.end(); ++point) LineTo(point->x, point->y, true);
    ClosePolygon();
    FillPath();
  };
  if (type == 20) {
    fill({{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}}, light);
    // Covers half of the light square, leaving light only along the left and y + h sides; the base
    // square then hides all but a band h - t wide.
    fill({{x - h, y - h}, {x + h, y - h}, {x + h, y + h}}, dark);
    fill({{x - t, y - t}, {x + t, y - t}, {x + t, y + t}, {x - t, y + t}}, base);
  } else if (type == 21) {
    fill({{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}}, light);
    // Passing through the centre leaves out the quarter between the left and y + h corners, which
    // stays light.
    fill({{x, y + h}, {x + h, y}, {x, y - h}, {x - h, y}, {x, y}}, MeanColor(kSilver, base));
    fill({{x, y - h}, {x + h, y}, {x, y}}, dark);
    fill({{x, y - t}, {x + t, y}, {x, y + t}, {x - t, y}}, base);
  } else {
    // Insets the triangle evenly by h - t: 1.618 and 2.236 times that move its base corners and
    // apex, and 0.618 h is the inscribed circle's radius, locating the point where the faces meet.
    // With h = 60 and t = 40, a = 32, b = 45 and r = 37.
    const int a = MulDiv(h - t, 1618, 1000);
    const int b = MulDiv(h - t, 2236, 1000);
    const int r = MulDiv(h, 618, 1000);
    fill({{x, y + h}, {x + h, y - h}, {x - h, y - h}}, light);
    fill({{x, y + h}, {x + h, y - h}, {x - h, y - h}, {x, y - h + r}}, dark);
    fill({{x, y + h - b}, {x + h - a, y - t}, {x - h + a, y - t}}, base);
  }
  SetFillColor(base);
}

int KcPath::DrawMarker(int type, int size, int x, int y) {
  ResetPath();
  const int h = size / 2;
  const int t = size / 3;
  if (type >= 1 && type <= 18) {
    // Needed after a ball or raised marker, which leaves the null line type set and would make
    // these outlines vanish.
    SetLineType(0);
    SetPenWidth(0);
  }
  const POINT square[4] = {{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}};
  const POINT diamond[4] = {{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}};
  const POINT triangleDown[3] = {{x, y + h}, {x + h, y - h}, {x - h, y - h}};
  const POINT triangleUp[3] = {{x, y - h}, {x + h, y + h}, {x - h, y + h}};
  const auto cross = [&] {
    ResetPath();
    MoveTo(x - h, y - h, true);
    LineTo(x + h + 1, y + h + 1, true);
    MoveTo(x - h, y + h + 1, true);
    LineTo(x + h + 1, y - h, true);
    StrokePath();
  };
  const auto plus = [&] {
    ResetPath();
    MoveTo(x - h, y, true);
    LineTo(x + h + 1, y, true);
    MoveTo(x, y - h, true);
    LineTo(x, y + h + 1, true);
    StrokePath();
  };
  switch (type) {
    case 1:
    case 7:
      SetFillType(type == 1 ? kOutlineOnly : 0);
      return Ellipse(x - h, y + h, x + h, y - h);
    case 2:
    case 8:
      DrawMarkerPolygon(square, 4, type == 8);
      break;
    case 3:
    case 9:
      DrawMarkerPolygon(diamond, 4, type == 9);
      break;
    case 4:
    case 10:
      DrawMarkerPolygon(triangleDown, 3, type == 10);
      break;
    case 5:
    case 11:
      DrawMarkerPolygon(triangleUp, 3, type == 11);
      break;
    case 6:
    case 12:
      DrawStar(x, y, h, type == 12);
      break;
    case 13: {
      const POINT pointer[3] = {{x + h, y}, {x - h, y - h}, {x - h, y + h}};
      DrawMarkerPolygon(pointer, 3, true);
      break;
    }
    case 14: {
      const int k = h / 3;
      const POINT arrow[7] = {{x + h, y}, {x, y - h}, {x, y - k}, {x - h, y - k},
                              {x - h, y + k}, {x, y + k}, {x, y + h}};
      DrawMarkerPolygon(arrow, 7, true);
      break;
    }
    case 15:
      cross();
      break;
    case 16:
      plus();
      break;
    case 17:
      DrawMarkerPolygon(square, 4, false);
      cross();
      break;
    case 18:
      DrawMarkerPolygon(square, 4, false);
      plus();
      break;
    case 19:
      DrawBall(x, y, h);
      break;
    case 20:
    case 21:
    case 22:
      DrawRaised(type, x, y, h, t);
      break;
    default:
      return 0;
  }
  return 1;
}
