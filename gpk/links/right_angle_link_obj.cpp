/*
 * Routes a link along horizontal and vertical runs between two side centres and draws it as a
 * plain line or a shaded pipe. PlotLine lets the base class plot the link, then puts the elbows
 * from GetElbows between its two ends; m_routed keeps that result until UpdateCenters reports a
 * change. Draw picks the style, and DrawPipeLink assembles the pipe from small images kept in a
 * KcPiping. The pipings are shared by all links through a static table keyed by colour and width,
 * and the last link to be destroyed frees them.
 */
#include "gpk/links/right_angle_link_obj.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/picture.h"
#include "gpk/links/attach_point_field.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/float_field.h"
#include "gpk/props/property_context.h"
#include "platform/afx/dc.h"
#include "platform/afx/extension_module.h"
#include "platform/user/bitmap_resources.h"
#include "resources/sharedres/resource.h"

namespace {

// The rows are matched by position with the fields that GetPropertySet passes to SetFields. The
// line style has no row, as it is added there as a pen group.
constexpr tagPROPINITDATA kRightAngleLinkObjPropInitData[] = {
    {IDS_PROP_FROM_ATTACH_POINT, KcRightAngleLinkObj::FromAttachDispId, SFEnum, VT_I4},
    {IDS_PROP_TO_ATTACH_POINT, KcRightAngleLinkObj::ToAttachDispId, SFEnum, VT_I4},
    {IDS_PROP_PIPE_STYLE, KcRightAngleLinkObj::PipeStyleDispId, SFBool, VT_BOOL},
    {IDS_PROP_MIN_STUB_LENGTH, KcRightAngleLinkObj::MinStubLengthDispId, SFFloat, VT_R8},
    {IDS_PROP_TOOLTIP_TEXT, KcRightAngleLinkObj::ToolTipDispId, SFString, VT_LPSTR},
};

// Template pixels of this magenta survive the recolouring and become the transparent part of the
// elbow images.
constexpr COLORREF kMaskColor = RGB(255, 0, 255);

namespace right_angle_link {
// GetElbows has cases for these four locations alone, and the two attach-point setters use this
// test to refuse the rest.
bool IsSide(int location) {
  return location == AttachTopCenter || location == AttachLeftCenter ||
         location == AttachRightCenter || location == AttachBottomCenter;
}
}  // namespace right_angle_link

// Rounds towards zero, like the midpoints in GetElbows: 7 gives 3 and -7 gives -3.
LONG Half(LONG value) { return value / 2; }

}  // namespace

// Counts the live links, so that the destructor knows when the shared pipings have no user left.
int KcRightAngleLinkObj::m_classRefCount = 0;
TStringHashDictionary<KcRightAngleLinkObj::KcPiping> KcRightAngleLinkObj::m_piping;

KcRightAngleLinkObj::KcRightAngleLinkObj(KcGraphicObj* from, KcGraphicObj* to, int, int)
    : KcLinkObj(from, to) {
  ++m_classRefCount;
  GetPenObj()->SetLineColor(kDefaultPipeColor);
  // The pen width is in points, so the minimum pipe width in device units is converted through the
  // canvas; without one the same number is used as points.
  GetPenObj()->SetLineWidth(m_canvas != nullptr ? m_canvas->DPtoPoints(kMinPipeWidth)
                                                : double(kMinPipeWidth));
  // The defaults leave the bottom of one object and enter the top of the other. GetPropertySet
  // repeats them, so the two places must change together.
  KcLinkObj::SetFromAttachPoint(AttachBottomCenter);
  KcLinkObj::SetToAttachPoint(AttachTopCenter);
}

KcRightAngleLinkObj::~KcRightAngleLinkObj() {
  // While other links live, the table stays, since they may draw from it. After the last one it is
  // emptied, and a later link builds its pipings anew.
  if (--m_classRefCount > 0) return;
  POSITION position = m_piping.GetStartPosition();
  while (position != nullptr) {
    CString key;
    KcPiping* piping = nullptr;
    m_piping.GetNextAssoc(position, key, piping);
    delete piping;
  }
  m_piping.RemoveAll();
}

// A refused location never reaches the base class, so the previous attach point stays.
bool KcRightAngleLinkObj::SetFromAttachPoint(int location) {
  return right_angle_link::IsSide(location) && KcLinkObj::SetFromAttachPoint(location);
}

bool KcRightAngleLinkObj::SetToAttachPoint(int location) {
  return right_angle_link::IsSide(location) && KcLinkObj::SetToAttachPoint(location);
}

void KcRightAngleLinkObj::SetMinStubLength(KcPropertyContext* context, const KcDimension& length) {
  m_stub.Set(context, m_canvas, length);
}

// ------------------------------------------------------------------ routing

int KcRightAngleLinkObj::UpdateCenters(KcGraphicCanvas* canvas) {
  const int changed = KcLinkObj::UpdateCenters(canvas);
  // A result of 1 makes the next PlotLine work out the elbows again; any other result leaves the
  // existing route marked as good.
  if (changed == 1) m_routed = false;
  return changed;
}

void KcRightAngleLinkObj::PlotLine(KcGraphicCanvas* canvas) {
  if (canvas == nullptr) canvas = m_canvas;
  // The base class goes first because the first and last points of the list are read below as the
  // link's ends.
  KcLinkObj::PlotLine(canvas);
  KcSPointDLP* route = get_elbows_and_endpoints();
  // Without two ends there is nothing to route, and a route already built is kept as it is.
  if (route->GetCount() < 2 || m_routed) return;
  const LONG s = m_stub.GetDeviceLength(canvas);
  // The ends are copied by value because the loop below deletes the points they come from.
  const KcSPoint from = *route->GetHead();
  const KcSPoint to = *route->GetTail();
  while (!route->IsEmpty()) delete route->RemoveHead();
  // The list holds points allocated with new, which the clearing loop above deletes, so each entry
  // needs an allocation of its own.
  route->AddTail(new KcSPoint(from));
  for (const KcSPoint& elbow : GetElbows(GetFromAttachPoint(), GetToAttachPoint(), from, to, s))
    route->AddTail(new KcSPoint(elbow));
  route->AddTail(new KcSPoint(to));
  m_routed = true;
}

// Returns just the turning points between the ends; an empty result means a straight line. Device
// y grows downwards, so a top side is left by subtracting s and a bottom side by adding it. The
// order of the tests matters, as each return relies on the earlier ones having failed. PlotLine
// passes an s of 0 or more.
std::vector<KcSPoint> KcRightAngleLinkObj::GetElbows(int fromSide, int toSide,
                                                     const KcSPoint& from, const KcSPoint& to,
                                                     LONG s) {
  const LONG x1 = from.x;
  const LONG y1 = from.y;
  const LONG x2 = to.x;
  const LONG y2 = to.y;
  const LONG mx = (x1 + x2) / 2;
  const LONG my = (y1 + y2) / 2;
  using P = KcSPoint;
  switch (fromSide) {
    case AttachTopCenter:
      switch (toSide) {
        case AttachTopCenter:
          // The bar runs one stub above the higher end: from (0, 100) to (50, 40) with s = 10 it
          // lies at y = 30.
          if (y1 >= y2) return {P(x1, y2 - s), P(x2, y2 - s)};
          return {P(x1, y1 - s), P(x2, y1 - s)};
        case AttachLeftCenter:
          // The target's stub begins at or left of the start, so the route goes up, across to that
          // stub's outer end, and then to the target's height.
          if (s > 0 && x2 - s <= x1) return {P(x1, y1 - s), P(x2 - s, y1 - s), P(x2 - s, y2)};
          if (s > 0) {
            // Halfway between the start and the outer end of the target's stub: x1 = 0, x2 = 100
            // and s = 10 give 45.
            const LONG h = Half(x1 + x2 - s);
            return {P(x1, y1 - s), P(h, y1 - s), P(h, y2)};
          }
          // Reached with no stub length to respect, so a single corner will do when the target is
          // not to the left.
          if (x2 - s >= x1) return {P(x1, y2)};
          if (y1 - 2 * s >= y2) return {P(x1, my), P(x2 - s, my), P(x2 - s, y2)};
          return {P(x1, y2 - s), P(x2 - s, y2 - s), P(x2 - s, y2)};
        case AttachRightCenter:
          // The right side mirrors the left one, with x2 + s in place of x2 - s and the
          // comparisons reversed.
          if (s > 0 && x2 + s >= x1) return {P(x1, y1 - s), P(x2 + s, y1 - s), P(x2 + s, y2)};
          if (s > 0) {
            const LONG h = Half(x1 + x2 + s);
            return {P(x1, y1 - s), P(h, y1 - s), P(h, y2)};
          }
          if (x2 + s <= x1) return {P(x1, y2)};
          if (y1 - 2 * s >= y2) return {P(x1, my), P(x2 + s, my), P(x2 + s, y2)};
          return {P(x1, y2 - s), P(x2 + s, y2 - s), P(x2 + s, y2)};
        case AttachBottomCenter:
          if (x1 == x2 && y1 >= y2) return {};
          // With room for both stubs one bar midway is enough: (0, 100) to (50, 40) with s = 10
          // turns at y = 70. With the target at y = 90 there is no room, and the route below steps
          // through (0, 90), (25, 90), (25, 100) and (50, 100).
          if (y1 - 2 * s >= y2) return {P(x1, my), P(x2, my)};
          return {P(x1, y1 - s), P(mx, y1 - s), P(mx, y2 + s), P(x2, y2 + s)};
      }
      break;
    case AttachLeftCenter:
      switch (toSide) {
        case AttachTopCenter:
          // The target lies far enough left and below, so running level and dropping onto its top
          // takes one corner.
          if (x1 - s >= x2 && y2 - s >= y1) return {P(x2, y1)};
          // The target is left but not far enough below: from (100, 100) to (50, 60) with s = 10
          // the route climbs at x = 75 to y = 50, then drops onto the top.
          if (x1 - s >= x2 && x1 - 2 * s >= x2) return {P(mx, y1), P(mx, y2 - s), P(x2, y2 - s)};
          // Too narrow to climb between the ends, so the route passes the target and climbs one
          // stub beyond it. With x2 = 85 in the example above it climbs at x = 75 and comes back.
          if (x1 - s >= x2) return {P(x2 - s, y1), P(x2 - s, y2 - s), P(x2, y2 - s)};
          if (y2 - s <= y1) return {P(x1 - s, y1), P(x1 - s, y2 - s), P(x2, y2 - s)};
          {
            // Halfway between the start and the top of the target's stub, so the link crosses over
            // in the gap between them.
            const LONG h = Half(y1 + y2 - s);
            return {P(x1 - s, y1), P(x1 - s, h), P(x2, h)};
          }
        case AttachLeftCenter:
          // The upright runs one stub left of the leftmost end: x1 = 40, x2 = 90 and s = 10 put it
          // at x = 30.
          if (x1 < x2) return {P(x1 - s, y1), P(x1 - s, y2)};
          return {P(x2 - s, y1), P(x2 - s, y2)};
        case AttachRightCenter:
          if (x1 >= x2 && y1 == y2) return {};
          if (x1 - 2 * s >= x2) return {P(mx, y1), P(mx, y2)};
          // The ends face away from each other or are too close, so each gets its full stub and
          // the crossing runs midway between their heights.
          return {P(x1 - s, y1), P(x1 - s, my), P(x2 + s, my), P(x2 + s, y2)};
        case AttachBottomCenter:
          if (x1 - s >= x2 && y2 + s <= y1) return {P(x2, y1)};
          if (x1 - s >= x2 && x1 - 2 * s >= x2) return {P(mx, y1), P(mx, y2 + s), P(x2, y2 + s)};
          if (x1 - s >= x2) return {P(x2 - s, y1), P(x2 - s, y2 + s), P(x2, y2 + s)};
          if (y2 + s >= y1) return {P(x1 - s, y1), P(x1 - s, y2 + s), P(x2, y2 + s)};
          {
            const LONG h = Half(y1 + y2 + s);
            return {P(x1 - s, y1), P(x1 - s, h), P(x2, h)};
          }
      }
      break;
    case AttachRightCenter:
      switch (toSide) {
        // The right-side cases mirror the left-side ones, adding s where those subtract it; a
        // change to one group usually needs its twin in the other.
        case AttachTopCenter:
          if (x1 + s <= x2 && y2 - s >= y1) return {P(x2, y1)};
          if (x1 + s <= x2 && x1 + 2 * s <= x2) return {P(mx, y1), P(mx, y2 - s), P(x2, y2 - s)};
          if (x1 + s <= x2) return {P(x2 + s, y1), P(x2 + s, y2 - s), P(x2, y2 - s)};
          if (y2 - s <= y1) return {P(x1 + s, y1), P(x1 + s, y2 - s), P(x2, y2 - s)};
          {
            const LONG h = Half(y1 + y2 - s);
            return {P(x1 + s, y1), P(x1 + s, h), P(x2, h)};
          }
        case AttachLeftCenter:
          if (x1 <= x2 && y1 == y2) return {};
          // From (0, 0) to (100, 40) with s = 10 the upright is at x = 50. With x2 = 15 two stubs
          // do not fit, and the route goes through (10, 0), (10, 20), (5, 20) and (5, 40).
          if (x1 + 2 * s <= x2) return {P(mx, y1), P(mx, y2)};
          return {P(x1 + s, y1), P(x1 + s, my), P(x2 - s, my), P(x2 - s, y2)};
        case AttachRightCenter:
          if (x1 <= x2) return {P(x2 + s, y1), P(x2 + s, y2)};
          return {P(x1 + s, y1), P(x1 + s, y2)};
        case AttachBottomCenter:
          if (x1 + s <= x2 && y2 + s <= y1) return {P(x2, y1)};
          if (x1 + s <= x2 && x1 + 2 * s <= x2) return {P(mx, y1), P(mx, y2 + s), P(x2, y2 + s)};
          if (x1 + s <= x2) return {P(x2 + s, y1), P(x2 + s, y2 + s), P(x2, y2 + s)};
          if (y2 + s >= y1) return {P(x1 + s, y1), P(x1 + s, y2 + s), P(x2, y2 + s)};
          {
            const LONG h = Half(y1 + y2 + s);
            return {P(x1 + s, y1), P(x1 + s, h), P(x2, h)};
          }
      }
      break;
    case AttachBottomCenter:
      switch (toSide) {
        case AttachTopCenter:
          if (x1 == x2 && y1 <= y2) return {};
          // This test asks for one stub length, where the top-to-bottom case asks for two, so the
          // bottom cases cannot be edited as plain mirrors of the top ones.
          if (y1 + s < y2) return {P(x1, my), P(x2, my)};
          return {P(x1, y1 + s), P(mx, y1 + s), P(mx, y2 - s), P(x2, y2 - s)};
        case AttachLeftCenter:
          // The target is above the end of the first stub. From (0, 0) with s = 10, a target at
          // (-40, -20) is reached round its left at x = -50, while one at (100, -20) is reached by
          // climbing at x = 50.
          if (y1 + s > y2 && mx > x2 - s) return {P(x1, y1 + s), P(x2 - s, y1 + s), P(x2 - s, y2)};
          if (y1 + s > y2) return {P(x1, y1 + s), P(mx, y1 + s), P(mx, y2)};
          if (x1 + s <= x2) return {P(x1, y2)};
          // The target is below but too near sideways for one corner: (0, 0) to (5, 40) with s =
          // 10 crosses at y = 20 to x = -5, then enters from the left.
          if (y1 + 2 * s <= y2) return {P(x1, my), P(x2 - s, my), P(x2 - s, y2)};
          // Without height for a crossing between the ends, the route dips one stub below the
          // target and comes back up on its left.
          if (x2 <= x1) return {P(x1, y2 + s), P(x2 - s, y2 + s), P(x2 - s, y2)};
          return {P(x1, y2 + s), P(x1 - s, y2 + s), P(x1 - s, y2)};
        case AttachRightCenter:
          // The mirror of the left-side cases above, again with x2 + s for x2 - s.
          if (y1 + s > y2 && mx >= x2 + s) return {P(x1, y1 + s), P(mx, y1 + s), P(mx, y2)};
          if (y1 + s > y2) return {P(x1, y1 + s), P(x2 + s, y1 + s), P(x2 + s, y2)};
          if (x1 - s >= x2) return {P(x1, y2)};
          if (y1 + 2 * s <= y2) return {P(x1, my), P(x2 + s, my), P(x2 + s, y2)};
          if (x2 >= x1) return {P(x1, y2 + s), P(x2 + s, y2 + s), P(x2 + s, y2)};
          return {P(x1, y2 + s), P(x1 + s, y2 + s), P(x1 + s, y2)};
        case AttachBottomCenter:
          // The bar runs one stub below the lower end, whichever of the two that is.
          if (y1 <= y2) return {P(x1, y2 + s), P(x2, y2 + s)};
          return {P(x1, y1 + s), P(x2, y1 + s)};
      }
      break;
  }
  // Reached for a location other than the four sides, which then gives a straight line.
  return {};
}

// ------------------------------------------------------------------ drawing

void KcRightAngleLinkObj::Draw(KcDrawContext* context) {
  DrawAround(context, [&] {
    if (m_pipeStyle)
      DrawPipeLink(m_canvas, context);
    else
      DrawStdLink(m_canvas, context);
  });
}

void KcRightAngleLinkObj::DrawStdLink(KcGraphicCanvas* canvas, KcDrawContext* context) {
  DrawRoute(canvas, context);
}

void KcRightAngleLinkObj::DrawPipeLink(KcGraphicCanvas* canvas, KcDrawContext* context) {
  if (context == nullptr || canvas == nullptr) return;
  // Black is replaced by the default pipe colour, so a black pen still gives a shaded pipe.
  const COLORREF color = GetLineColor() == RGB(0, 0, 0) ? kDefaultPipeColor : GetLineColor();
  const int width = std::max(canvas->PointsToLP(GetLineWidth()), kMinPipeWidth);
  // A pipe this wide would need images of a size no drawing warrants.
  if (width > kMaxPipeWidth) {
    DrawStdLink(canvas, context);
    return;
  }
  KcPiping* piping = GetPiping(color, short(width));
  // A failed build draws nothing this time, and GetPiping tries again on the next draw.
  if (piping == nullptr) return;
  KcCPointArray points;
  if (!GetClientPoints(points) || points.GetSize() < 2) return;
  const LONG w = width;
  // Half the width centres the pipe on the route: a width of 6 around x = 100 starts at 97.
  const LONG k = w / 2;
  // Changed after the last early return, so the restoring call at the end is always reached from
  // here.
  const COLORREF oldBackground = context->SetBkColor(kMaskColor);

  // The straight sections, stretched from the piping's two squares.
  CDC sections;
  HGLOBAL dib = nullptr;
  CBitmap* oldBitmap = nullptr;
  bool ready = false;
  // Printing copies from a device-independent bitmap, other drawing from a memory device context.
  // If neither can be had, ready stays false and just the clean-up runs.
  if (canvas->IsPrinting()) {
    dib = KcPicture::DibFromBitmap(piping->m_bitmap, BI_RGB, 0, nullptr);
    ready = dib != nullptr;
  } else if (sections.CreateCompatibleDC(context)) {
    oldBitmap = sections.SelectObject(&piping->m_bitmap);
    ready = true;
  }
  if (ready) {
    // Square 0 of the piping is the horizontal section and square 1 the vertical; one w by w
    // square is stretched along the whole run.
    auto section = [&](int x, int y, int cx, int cy, int square) {
      if (dib != nullptr)
        KcPicture::StretchDibBlt(context, x, y, cx, cy, dib, square * w, 0, w, w, SRCCOPY);
      else
        context->StretchBlt(x, y, cx, cy, &sections, square * w, 0, w, w, SRCCOPY);
    };
    for (INT_PTR i = 0; i + 1 < points.GetSize(); ++i) {
      const CPoint p = points[i];
      const CPoint q = points[i + 1];
      // Two equal points match neither branch and draw nothing. The horizontal branch takes its
      // height from p, counting on the route to be level there.
      if (p.x == q.x && p.y != q.y)
        section(p.x - k, std::min(p.y, q.y), w, std::labs(long(q.y) - long(p.y)), 1);
      else if (p.x != q.x)
        section(std::min(p.x, q.x), p.y - k, std::labs(long(q.x) - long(p.x)), w, 0);
    }
    // The elbows over the turns.
    for (INT_PTR i = 1; i + 1 < points.GetSize(); ++i) {
      const CPoint p = points[i - 1];
      const CPoint c = points[i];
      const CPoint n = points[i + 1];
      // a and d are the vertical and horizontal steps into the corner, e and b the vertical and
      // horizontal steps out of it.
      const LONG a = c.y - p.y;
      const LONG b = n.x - c.x;
      const LONG d = c.x - p.x;
      const LONG e = n.y - c.y;
      // One image serves both directions of travel: down then right and left then up both join the
      // top and right edges, image 0. A corner without a turn, as when two points coincide, keeps
      // -1 and gets no elbow.
      int image = -1;
      if ((a > 0 && b > 0) || (d < 0 && e < 0))
        image = 0;
      else if ((d > 0 && e < 0) || (a > 0 && b < 0))
        image = 1;
      else if ((a < 0 && b > 0) || (d < 0 && e > 0))
        image = 2;
      else if ((d > 0 && e > 0) || (a < 0 && b < 0))
        image = 3;
      if (image >= 0)
        piping->m_elbows.Draw(context, image, CPoint(c.x - k, c.y - k), ILD_TRANSPARENT);
    }
  }
  if (dib != nullptr) GlobalFree(dib);
  // The shared bitmap must be deselected before this draw ends, because GDI lets a bitmap be
  // selected into one device context at a time.
  if (oldBitmap != nullptr) sections.SelectObject(oldBitmap);
  context->SetBkColor(oldBackground);
}

// ------------------------------------------------------------------ pipings

KcRightAngleLinkObj::KcPiping* KcRightAngleLinkObj::GetPiping(unsigned long color, short width) {
  CString key;
  // RGB(255, 0, 0) is stored as 255, so a red pipe 6 units wide has the key "255,6".
  key.Format("%ld,%d", long(color), int(width));
  KcPiping* piping = nullptr;
  if (m_piping.Lookup(key, piping)) return piping;
  // Only a piping that was built is kept: a build that failed (no template,
  // no device context) is tried again at the next draw.
  auto built = std::make_unique<KcPiping>(COLORREF(color), width);
  if (built->m_valid == 0) return nullptr;
  // The holder lets go after SetAt has returned, so an exception there still frees the piping.
  m_piping.SetAt(key, built.get());
  return built.release();
}

// Builds the images from a template strip of six square tiles: two straight sections, then four
// elbows in the order DrawPipeLink numbers them. m_valid is set at the very end, and GetPiping
// discards a piping whose m_valid is 0.
KcRightAngleLinkObj::KcPiping::KcPiping(COLORREF color, short width)
    : m_color(color), m_width(width) {
  LPCTSTR name = MAKEINTRESOURCE(IDB_PIPE_TEMPLATE);
  HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
  CBitmap pattern;
  if (module == nullptr || !pattern.Attach(LoadBitmap(module, name))) return;
  CDC source;
  CDC target;
  if (!source.CreateCompatibleDC(nullptr) || !target.CreateCompatibleDC(nullptr)) return;
  CBitmap* oldSource = source.SelectObject(&pattern);
  const int h = kTemplateTile;
  // Recolour: the base colour (the top-left pixel's) becomes the pipe's,
  // black, magenta and white stay, every other shade becomes the pipe's
  // colour at half strength.
  if (color != kDefaultPipeColor) {
    // Read before the loop, which overwrites this pixel first.
    const COLORREF base = source.GetPixel(0, 0);
    // Each channel is halved with rounding down: RGB(200, 100, 51) gives RGB(100, 50, 25).
    const COLORREF shade =
        RGB(GetRValue(color) / 2, GetGValue(color) / 2, GetBValue(color) / 2);
    for (int x = 0; x < 6 * h; ++x)
      for (int y = 0; y < h; ++y) {
        const COLORREF pixel = source.GetPixel(x, y);
        if ((x == 0 && y == 0) || pixel == base)
          source.SetPixel(x, y, color);
        else if (pixel != RGB(0, 0, 0) && pixel != kMaskColor && pixel != RGB(255, 255, 255))
          source.SetPixel(x, y, shade);
      }
  }
  // Copies a run of tiles into a new 32-bit bitmap, scaled from the template's tile size to the
  // pipe's width, or copied directly when the two are equal.
  auto copy = [&](CBitmap& bitmap, int tiles, int firstTile) {
    if (!bitmap.CreateBitmap(tiles * width, width, 1, 32, nullptr)) return false;
    CBitmap* old = target.SelectObject(&bitmap);
    if (width == h)
      target.BitBlt(0, 0, tiles * h, h, &source, firstTile * h, 0, SRCCOPY);
    else
      target.StretchBlt(0, 0, tiles * width, width, &source, firstTile * h, 0, tiles * h, h,
                        SRCCOPY);
    // Deselected at once, since an image list cannot take in a bitmap that is still selected into
    // a device context.
    target.SelectObject(old);
    return true;
  };
  CBitmap elbows;
  // The chain stops at the first failure. Tiles 0 and 1 become m_bitmap, and tiles 2 to 5 become
  // elbow images 0 to 3, masked by the magenta.
  const bool built = copy(m_bitmap, 2, 0) && copy(elbows, 4, 2) &&
                     m_elbows.Create(width, width, ILC_COLOR24 | ILC_MASK, 4, 0) &&
                     m_elbows.Add(&elbows, kMaskColor) >= 0;
  // Runs whether or not the build worked, so the template bitmap is free to be deleted when
  // pattern goes out of scope.
  source.SelectObject(oldSource);
  m_valid = built ? 1 : 0;
}

KcRightAngleLinkObj::KcPiping::~KcPiping() {
  m_elbows.DeleteImageList();
  m_bitmap.DeleteObject();
}

// --------------------------------------------------------------- properties

namespace {
constexpr KcLinkObj::KcRoutedIds kRightAngleRoutedIds = {
    KcRightAngleLinkObj::FromAttachDispId, KcRightAngleLinkObj::ToAttachDispId,
    KcRightAngleLinkObj::MinStubLengthDispId, KcRightAngleLinkObj::ToolTipDispId,
    KcRightAngleLinkObj::LineStyleDispId};
}  // namespace

bool KcRightAngleLinkObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                        LONG dispId, KcFieldVariant& value) {
  // An engaged result means the property is one of the routed ones and has been dealt with,
  // successfully or not; an empty one passes the id on to the tests below.
  if (const std::optional<bool> set =
          SetRoutedProperty(kRightAngleRoutedIds, m_stub, context, identifier, dispId, value))
    return *set;
  if (dispId != PipeStyleDispId) {
    if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
    return false;
  }
  bool pipe = false;
  if (!value.GetBoolean(pipe)) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFBool);
    return false;
  }
  SetPipeStyle(pipe);
  return true;
}

bool KcRightAngleLinkObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  if (dispId == PipeStyleDispId) {
    value.SetBoolean(m_pipeStyle);
    return true;
  }
  return GetRoutedProperty(kRightAngleRoutedIds, m_stub, dispId, value);
}

KcPropertyTarget* KcRightAngleLinkObj::GetPropertyInterface(LONG dispId) {
  // The pen is the one property group; other ids give null.
  return dispId == LineStyleDispId ? GetPenObj() : nullptr;
}

bool KcRightAngleLinkObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcRightAngleLinkObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcRightAngleLinkObj::GetPropertySet(KcPropertyInfoDLP* list) {
  // These fields stand in for a new link's values, so no link has to be built. They are locals,
  // and the vector points to them, so the loading must finish in this method.
  KcSFEnum from(AttachBottomCenter);
  PopulateAttachPointNames(from, true);
  KcSFEnum to(AttachTopCenter);
  PopulateAttachPointNames(to, true);
  KcSFBool pipe(true);
  KcSFFloat stub(1.0 / 6.0);
  KcSFString toolTip;
  KcFieldVector defaults;
  defaults.SetFields(5, &from, &to, &pipe, &stub, &toolTip);
  LoadPropertyData(kRightAngleLinkObjPropInitData, defaults, list);
  // The pen of a new link without a canvas: light grey, 6 points wide (on a
  // canvas a new link's pen is 6 of its device units).
  KcPenObj pen;
  // The general link defaults go in first, and the pipe's own colour and width then replace
  // theirs.
  SetLinkPenDefaults(pen);
  pen.SetLineColor(kDefaultPipeColor);
  pen.SetLineWidth(kMinPipeWidth);
  KcGraphicObj::GetPenPropertySet(list, &pen, LineStyleDispId, "LineStyle");
}

KiClassInfo* KcRightAngleLinkObj::GetClassInfoStatic() {
  return TClassInfoCache<KcRightAngleLinkObj>::Instance();
}
