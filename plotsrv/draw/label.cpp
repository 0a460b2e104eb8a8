/*
 * Lays out text blocks and draws them, either as flat text turned on the page or as glyph outlines
 * mapped onto a projected plane. A caller adds text, then places the label by a device point or by
 * a plane, may shift it with MoveAlong, and calls Draw. PlaceInPlane settles the InPlane flag, and
 * MoveAlong and Draw branch on it: flat labels shift their paragraphs and m_rect, labels in a
 * plane get four device corners. The rectangle, the corners and MapTextPoint have a meaning only
 * after Draw has laid the text out. The path supplies the projection, the unit conversion and the
 * outline drawing.
 */
#include "plotsrv/draw/label.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/font_obj.h"
#include "platform/kernel/crt.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/node_elem.h"

namespace {

// Degrees to radians as the stored charts convert label angles.
constexpr double kRadiansPerDegree = 0.0175;
// An eighth of an inch at 1440 twips to the inch: 12 pixels at 96 dpi, 75 at 600 dpi.
constexpr int kShadowTwips = 180;

// Cuts towards zero, 2.9 to 2 and -2.9 to -2, so offsets of opposite sign stay mirror images.
int Trunc(double value) { return static_cast<int>(value); }

// A copy of the font's record turned or made an outline font; null when the
// copy cannot be made.
KcCanvasFont* CopyFont(CFont* font, int rotation, bool turn) {
  LOGFONT logFont;
  if (font == nullptr || font->GetLogFont(&logFont) == 0) return nullptr;
  // A rotation counts clockwise on the page because device y grows downward, while a font's
  // escapement counts counter-clockwise, so the sign is turned: rotation 300 gives escapement
  // -300, text falling by 30 degrees.
  if (turn) logFont.lfEscapement = logFont.lfOrientation = -rotation;
  else logFont.lfHeight = std::abs(logFont.lfHeight);
  logFont.lfOutPrecision = 7;
  logFont.lfClipPrecision = 48;
  auto* copy = new KcCanvasFont(logFont);
  if (!copy->ValidFont()) {
    copy->Release();
    return nullptr;
  }
  return copy;
}

// Replaces the font with its turned copy; the old one stays when no copy
// can be made.
void TurnFont(KcCanvasFont*& font, int rotation) {
  // The copy reads the old font's record, so it is made before the old font is released. A null
  // font yields no copy and stays null.
  KcCanvasFont* turned = CopyFont(font, rotation, true);
  if (turned == nullptr) return;
  if (font != nullptr) font->Release();
  font = turned;
}

// The rectangle spanned by the points.
RECT BoundsOf(const POINT* points, int count) {
  // The box starts at the first point, so count must be at least 1. The right and bottom edges are
  // the largest coordinates themselves, not one past them.
  RECT rect = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 1; i < count; ++i) {
    rect.left = std::min(rect.left, points[i].x);
    rect.top = std::min(rect.top, points[i].y);
    rect.right = std::max(rect.right, points[i].x);
    rect.bottom = std::max(rect.bottom, points[i].y);
  }
  return rect;
}

}  // namespace

KcLabel::KcLabel(KcNodeElem* element) : KcText(element) {}

KcLabel::~KcLabel() {
  // DrawInPlane makes the pen and brush on demand and the label owns them; either may still be
  // null.
  delete m_outlinePen;
  delete m_outlineBrush;
  DeleteParagraphs();
}

void KcLabel::Clear() {
  DeleteParagraphs();
  // Drops the four flags of the enum, so a label used again needs SetHollow once more. m_rect and
  // m_corners keep old values, but without the flags IncludeInBounds and MapTextPoint ignore them.
  m_flags &= static_cast<unsigned short>(~0x1F);
  m_backgroundMode = TRANSPARENT;
  m_rotation = 0;
  m_hAnchor = 'E';
  m_vAnchor = 'A';
  m_distance = 0;
  std::fill(std::begin(m_plane), std::end(m_plane), 0.0);
  // New paragraphs come with unturned fonts and run offsets, so the next Draw has to turn them.
  m_runsTurned = false;
}

void KcLabel::SetHollow(bool hollow) {
  if (hollow) m_flags |= HollowOutline;
  else m_flags &= static_cast<unsigned short>(~HollowOutline);
}

bool KcLabel::SetText(const KcFontObj& font, const tagPARALAYOUT& format, const char* text) {
  KcGraphicCanvas* canvas = m_element != nullptr ? m_element->GetCanvas() : nullptr;
  KcCanvasFontRef canvasFont(canvas != nullptr ? canvas->GetCreateFont(font, font.GetSizeDP(canvas))
                                               : nullptr);
  m_backgroundMode = TRANSPARENT;
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  size_t at = 0;
  // The test comes last, so a null or empty text still makes one empty paragraph. A CR LF pair
  // counts as one break and a break at the very end adds nothing: "a\r\nb\n" gives "a" and "b",
  // while "a\n\nb" gives an empty paragraph in between.
  do {
    size_t end = at;
    while (end < length && text[end] != '\r' && text[end] != '\n') ++end;
    KcParagraph* paragraph = AddParagraph(nullptr, format, canvasFont.get());
    if (paragraph == nullptr) return false;
    paragraph->SetColor(font.GetColor());
    // Paragraphs added before a failure stay in the label.
    if (!paragraph->InsertText(0, text + at, static_cast<int>(end - at))) return false;
    at = end;
    if (at < length && text[at] == '\r') ++at;
    if (at < length && text[at] == '\n') ++at;
  } while (at < length);
  return true;
}

void KcLabel::ProjectDevice(KcPath* path, double x, double y, double z, int* dx, int* dy,
                            int* depth) const {
  int tx = 0;
  int ty = 0;
  int d = 0;
  path->m_transform.Project(x, y, z, &tx, &ty, &d);
  path->TwipsToDevice(tx, ty, dx, dy);
  // Depth has no resolution of its own; the horizontal one puts it in the same unit as x and y, so
  // that ProjectedLength can combine the three.
  if (depth != nullptr) *depth = MulDiv(d, path->GetPixelsPerInchX(), 1440);
}

int KcLabel::ProjectedLength(KcPath* path, const double* from, const double* to) const {
  int x0 = 0, y0 = 0, d0 = 0, x1 = 0, y1 = 0, d1 = 0;
  ProjectDevice(path, from[0], from[1], from[2], &x0, &y0, &d0);
  ProjectDevice(path, to[0], to[1], to[2], &x1, &y1, &d1);
  const double dx = x1 - x0, dy = y1 - y0, dd = d1 - d0;
  // Depth counts as a third side, so an axis pointing away from the viewer keeps its length:
  // differences of 3, 4 and 12 give 13. Lengths below one device unit become 0, which the callers
  // test before they divide.
  return static_cast<int>(std::sqrt(dx * dx + dy * dy + dd * dd));
}

void KcLabel::PlaceInPlane(KcPath* path, const double plane[9], bool flat) {
  int ox = 0, oy = 0, od = 0, ux = 0, uy = 0, ud = 0, vd = 0;
  const KcViewTransform& transform = path->m_transform;
  transform.Project(plane[0], plane[1], plane[2], &ox, &oy, &od);
  transform.Project(plane[0] + plane[3], plane[1] + plane[4], plane[2] + plane[5], &ux, &uy, &ud);
  transform.Project(plane[0] + plane[6], plane[1] + plane[7], plane[2] + plane[8], nullptr, nullptr,
                    &vd);
  // Equal depth at the origin and at both axis ends means that the plane faces the viewer, where
  // plainly turned text looks the same and needs no outlines.
  if (flat || (od == ud && od == vd)) {
    const int dx = ux - ox;
    const int dy = uy - oy;
    // 450 over atan2(1, 1), a quarter of pi, is the number of tenths of a degree in a radian. With
    // dx and dy both 100 the result is 450.5, cut to 450, or 45 degrees.
    m_rotation = dx == 0 && dy == 0
                     ? 0
                     : Trunc(std::atan2(dy, dx) * 450.0 / std::atan2(1.0, 1.0) + 0.5);
    m_flags &= static_cast<unsigned short>(~InPlane);
  } else {
    std::copy(plane, plane + 9, m_plane);
    m_flags |= InPlane;
    m_rotation = 0;
  }
  int x = 0;
  int y = 0;
  path->TwipsToDevice(ox, oy, &x, &y);
  // Both kinds of label take the projected origin as their position; a label in a plane needs it
  // because MapTextPoint measures text points from there.
  SetPosition(x, y);
}

bool KcLabel::MoveAlong(KcPath* path, int du, int dv) {
  if (!(m_flags & InPlane)) {
    // For flat text du runs along the reading direction and dv down across it: at rotation 0, du
    // 10 and dv 5 add 10 to x and 5 to y.
    const double t = m_rotation * 0.1 * kRadiansPerDegree;
    if (du != 0) {
      m_x += Trunc(du * std::cos(t));
      m_y += Trunc(du * std::sin(t));
    }
    if (dv != 0) {
      m_x -= Trunc(dv * std::sin(t));
      m_y += Trunc(dv * std::cos(t));
    }
    return true;
  }
  const double origin[3] = {m_plane[0], m_plane[1], m_plane[2]};
  const auto move = [&](int amount, int axis) {
    const double end[3] = {m_plane[0] + m_plane[axis], m_plane[1] + m_plane[axis + 1],
                           m_plane[2] + m_plane[axis + 2]};
    const int e = ProjectedLength(path, origin, end);
    if (e == 0) return false;
    // The amount becomes a fraction of the axis vector: 50 device units along an axis that
    // projects to 200 move the origin by a quarter of that vector.
    for (int c = 0; c < 3; ++c) m_plane[c] += static_cast<double>(amount) / e * m_plane[axis + c];
    return true;
  };
  if (du != 0 && !move(du, 3)) return false;
  // When this step fails, a shift already made along U stays in place.
  if (dv != 0 && !move(dv, 6)) return false;
  return true;
}

void KcLabel::ComputeCorners(KcPath* path, int w, int h, int r) {
  double o[3] = {m_plane[0], m_plane[1], m_plane[2]};
  double u[3] = {m_plane[3], m_plane[4], m_plane[5]};
  double v[3] = {m_plane[6], m_plane[7], m_plane[8]};
  const double ou[3] = {o[0] + u[0], o[1] + u[1], o[2] + u[2]};
  const double ov[3] = {o[0] + v[0], o[1] + v[1], o[2] + v[2]};
  const int lu = ProjectedLength(path, o, ou);
  const int lv = ProjectedLength(path, o, ov);
  // An axis without length gives no scale, so the corners and the CornersComputed flag stay as
  // they were.
  if (lu == 0 || lv == 0) return;
  const double d = m_distance;
  double offU[3], offV[3], lead[3];
  for (int c = 0; c < 3; ++c) {
    offU[c] = d / lu * u[c];
    offV[c] = d / lv * v[c];
    // h - r is the internal leading, the empty strip above the visible text. The loop turns device
    // sizes into vectors in the plane: text 50 wide on an axis 100 long leaves u at half its
    // length.
    lead[c] = static_cast<double>(h - r) / lv * v[c];
    u[c] *= static_cast<double>(w) / lu;
    v[c] *= static_cast<double>(h) / lv;
  }
  // Afterwards o is the top-left corner of the block. V points up, so lowering the text subtracts:
  // code 'A' takes off the distance and adds the leading back, which puts the visible top, not the
  // block top, at that distance.
  for (int c = 0; c < 3; ++c) {
    switch (m_hAnchor) {
      case 'E': o[c] += offU[c]; break;
      case 'F': o[c] -= offU[c] + u[c]; break;
      case 'G': o[c] -= u[c] / 2; break;
      case 'K': o[c] -= u[c]; break;
      default: break;
    }
    switch (m_vAnchor) {
      case 'A': o[c] += lead[c] - offV[c]; break;
      case 'B': o[c] += offV[c] + v[c]; break;
      case 'C': o[c] += (lead[c] + v[c]) / 2; break;
      case 'H': o[c] += lead[c]; break;
      case 'I': o[c] += v[c]; break;
      default: break;
    }
  }
  const auto corner = [&](double su, double sv, POINT* out) {
    int x = 0;
    int y = 0;
    ProjectDevice(path, o[0] + su * u[0] + sv * v[0], o[1] + su * u[1] + sv * v[1],
                  o[2] + su * u[2] + sv * v[2], &x, &y, nullptr);
    *out = POINT{x, y};
  };
  corner(0, -1, &m_corners[0]);
  corner(1, -1, &m_corners[1]);
  corner(0, 0, &m_corners[2]);
  corner(1, 0, &m_corners[3]);
  m_widthForMap = w;
  m_visualHeightForMap = r;
  m_flags |= CornersComputed;
}

void KcLabel::MapTextPoint(POINT* point) const {
  if (!(m_flags & CornersComputed) || m_widthForMap == 0 || m_visualHeightForMap == 0) return;
  const int u = point->x - m_x;
  const int v = point->y - m_y;
  const POINT& bl = m_corners[0];
  const POINT& br = m_corners[1];
  const POINT& tl = m_corners[2];
  const POINT& tr = m_corners[3];
  // Goes u along the top and bottom edges first, then v between the two points found, so the text
  // follows a slanted quadrilateral. With width 100, a top edge from x 0 to 200 and u 25, the top
  // point lies at x 50.
  const POINT top = {tl.x + MulDiv(tr.x - tl.x, u, m_widthForMap),
                     tl.y + MulDiv(tr.y - tl.y, u, m_widthForMap)};
  const POINT bottom = {bl.x + MulDiv(br.x - bl.x, u, m_widthForMap),
                        bl.y + MulDiv(br.y - bl.y, u, m_widthForMap)};
  point->x = top.x + MulDiv(bottom.x - top.x, v, m_visualHeightForMap);
  point->y = top.y + MulDiv(bottom.y - top.y, v, m_visualHeightForMap);
}

void KcLabel::TurnFlatText(int w, int h) {
  const double a = m_rotation * 3.14159265358979323846 / 1800.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  // With y growing downward this turns clockwise: at rotation 900 the point (10, 0) goes to (0,
  // 10).
  const auto turn = [c, s](int x, int y) {
    return POINT{Trunc(x * c - y * s), Trunc(x * s + y * c)};
  };
  for (auto& paragraph : m_paragraphs) {
    // Run offsets and fonts are changed in place, so a second Draw of the same text must not turn
    // them again. Paragraph origins are turned on each call.
    if (!m_runsTurned) {
      for (auto& run : paragraph->m_runs) {
        const POINT turned = turn(run->x, run->y);
        run->x = turned.x;
        run->y = turned.y;
        TurnFont(run->font, m_rotation);
      }
      TurnFont(paragraph->m_font, m_rotation);
    }
    const POINT origin = turn(paragraph->x - m_x, paragraph->y - m_y);
    paragraph->x = m_x + origin.x;
    paragraph->y = m_y + origin.y;
  }
  m_runsTurned = true;
  // The box is still relative to the label's origin: a block 100 by 20 at rotation 900 gives left
  // -20, top 0, right 0, bottom 100.
  const POINT corners[4] = {turn(0, 0), turn(w, 0), turn(0, h), turn(w, h)};
  m_rect = BoundsOf(corners, 4);
}

void KcLabel::ApplyAnchorOffset(int w, int h, int r) {
  const double t = m_rotation * 0.1 * kRadiansPerDegree;
  // The offsets turn counter-clockwise with the angle on a y-up page; device
  // y grows downward, so the sine's sign is turned.
  const double c = std::cos(t);
  const double s = -std::sin(t);
  const int g = h - r;
  const int d = m_distance;
  // Each pair holds the two components of one length along the turned text: A and B the distance,
  // C and D the width, Rc and Rs the visual height, Tc and Ts the internal leading. Unturned, with
  // w 100, h 20, r 16 and distance 5, codes 'F' and 'A' give dx -105 and dy 5 - 4 = 1.
  const int A = Trunc(c * d), B = Trunc(s * d), C = Trunc(c * w), D = Trunc(s * w);
  const int Rs = Trunc(r * s), Rc = Trunc(r * c), Ts = Trunc(g * s), Tc = Trunc(g * c);
  int dx = 0;
  int dy = 0;
  switch (m_hAnchor) {
    case 'E': dx = A; dy = -B; break;
    case 'F': dx = -A - C; dy = B + D; break;
    case 'G': dx = -C / 2; dy = D / 2; break;
    case 'K': dx = -C; dy = D; break;
    default: break;
  }
  switch (m_vAnchor) {
    case 'A': dx += B - Ts; dy += A - Tc; break;
    case 'B': dx += -Rs - B; dy += -Rc - A; break;
    case 'C': dx += -Rs / 2 - Ts / 2; dy += -Rc / 2 - Tc / 2; break;
    case 'H': dx += -Ts; dy += -Tc; break;
    case 'I': dx += -Rs; dy += -Rc; break;
    default: break;
  }
  if (dx == 0 && dy == 0) return;
  for (auto& paragraph : m_paragraphs) {
    paragraph->x += dx;
    paragraph->y += dy;
  }
  OffsetRect(&m_rect, dx, dy);
}

int KcLabel::Draw(KcPath* path, bool layoutOnly) {
  CDC* dc = path->GetDC();
  const SIZE size = Layout(dc);
  const int w = size.cx;
  const int h = size.cy;
  const int r = m_visualHeight;
  if (m_flags & InPlane) {
    ComputeCorners(path, w, h, r);
    m_rect = BoundsOf(m_corners, 4);
  } else {
    m_rect = RECT{0, 0, w, h};
    // Turning comes before the anchor offset because it rebuilds m_rect and would lose a shift
    // made earlier.
    if (m_rotation != 0) TurnFlatText(w, h);
    ApplyAnchorOffset(w, h, r);
    // The paragraphs already count from m_x and m_y; the rectangle was built around 0, 0 and joins
    // them here.
    OffsetRect(&m_rect, m_x, m_y);
  }
  m_flags |= LaidOut;
  if (dc != nullptr) dc->SetBkMode(m_backgroundMode);
  if (layoutOnly) return 1;
  if (m_flags & InPlane) return DrawInPlane(path);
  return KcText::Draw(path) ? 1 : 0;
}

int KcLabel::DrawInPlane(KcPath* path) {
  CDC* dc = path->GetDC();
  if (dc == nullptr) return 1;
  int shadowX = 0;
  int shadowY = 0;
  path->TwipsToDevice(kShadowTwips, kShadowTwips, &shadowX, &shadowY);
  // Pen and brush are remade only when the colour changes, so neighbouring runs of one colour
  // share them.
  const auto outlineObjects = [this](COLORREF color) {
    if (m_outlineBrush == nullptr || m_outlineBrushColor != color) {
      delete m_outlineBrush;
      m_outlineBrush = new CBrush(color);
      m_outlineBrushColor = color;
    }
    if (m_outlinePen == nullptr || m_outlinePenColor != color) {
      delete m_outlinePen;
      m_outlinePen = new CPen(PS_SOLID, 0, color);
      m_outlinePenColor = color;
    }
  };
  const bool hollow = (m_flags & HollowOutline) != 0;
  for (const auto& paragraph : m_paragraphs) {
    const CRunArray& runs = paragraph->GetRuns();
    for (size_t index = 0; index < runs.size(); ++index) {
      const KcTextRun& run = *runs[index];
      if (run.start >= paragraph->GetLength() || run.font == nullptr) continue;
      const std::string text = paragraph->RunDrawText(index);
      if (text.empty()) continue;
      CFont* font = run.font;
      CFont* old = dc->SelectObject(font);
      TEXTMETRIC metrics{};
      dc->GetTextMetrics(&metrics);
      KcCanvasFont* copy = nullptr;
      // The text is drawn from glyph outlines, so a font that is not TrueType gives way to an
      // outline copy for this run.
      if (!(metrics.tmPitchAndFamily & TMPF_TRUETYPE)) {
        copy = CopyFont(font, 0, false);
        if (copy == nullptr) {
          dc->SelectObject(old);
          continue;
        }
        font = copy;
        dc->SelectObject(font);
      }
      // Zeros first clear the rounding error that GDI carries over from earlier justified text.
      dc->SetTextJustification(0, 0);
      if (run.breakCount != 0) dc->SetTextJustification(run.breakExtra, run.breakCount);
      const int x = paragraph->x + run.x;
      const int y = paragraph->y + run.y;
      const int length = static_cast<int>(text.size());
      // The shadow lies to the right and above, and is drawn first so that the text covers it.
      if (m_shadow) {
        outlineObjects(m_shadowColor);
        path->OutlineText(this, font, x + shadowX, y - shadowY, text.c_str(), length, hollow,
                          m_outlineBrush, m_outlinePen);
      }
      outlineObjects(run.color);
      path->OutlineText(this, font, x, y, text.c_str(), length, hollow, m_outlineBrush,
                        m_outlinePen);
      // The copy must leave the device context before its release, since GDI does not delete a
      // selected font.
      dc->SelectObject(old);
      if (copy != nullptr) copy->Release();
    }
  }
  return 1;
}

void KcLabel::IncludeInBounds(KcPath* path) const {
  if (!(m_flags & LaidOut) || !path->m_growBoundsByText) return;
  // Two opposite corners are enough to make the bounds enclose the whole rectangle.
  path->IncludeInBounds(m_rect.right, m_rect.top);
  path->IncludeInBounds(m_rect.left, m_rect.bottom);
}
