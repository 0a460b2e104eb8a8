// Right-angle links: the router over the sixteen pairs of sides, the attach
// sides they accept, and the pipes: their template, colours, least width,
// sharing, and the width beyond which a pipe is drawn as a plain line.
#include "gpk/links/right_angle_link_obj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/afx/extension_module.h"
#include "platform/user/bitmap_resources.h"
#include "resources/sharedres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::MakeTestCanvas;
using gpk_test::Ref;
using gpk_test::TestBox;

// One routing question with its answer. The route leaves side `from` at f and enters side `to` at
// t, and s is the length of the stub it runs straight out of a side before turning. For Top to Top
// with f (0,0), t (40,-20) and s 10, the route climbs to 10 above the higher end, -20 - 10 = -30,
// and crosses there.
struct RouteCase {
  int from, to;
  KcSPoint f, t;
  LONG s;
  // Holds just the bends, without the two ends, so a straight route is an empty list.
  std::vector<KcSPoint> elbows;
};

// Writes a route as one string, such as "(0,-30)(40,-30)", so that a failed comparison shows both
// routes in full. An empty route gives an empty string.
std::string Text(const std::vector<KcSPoint>& points) {
  std::string text;
  for (const KcSPoint& p : points) text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return text;
}

using P = KcSPoint;
// These numbers are also the attach locations of the side centres, the ones that the attach
// setters accept.
constexpr int Top = 1, Left = 3, Right = 5, Bottom = 7;

// One row per condition of every pair of sides, tried in order; y grows
// downwards.
const RouteCase kRoutes[] = {
    {Top, Top, P(0, 0), P(40, -20), 10, {P(0, -30), P(40, -30)}},
    {Top, Top, P(0, 0), P(40, 20), 10, {P(0, -10), P(40, -10)}},
    {Top, Left, P(0, 0), P(5, 50), 10, {P(0, -10), P(-5, -10), P(-5, 50)}},
    {Top, Left, P(0, 0), P(40, 50), 10, {P(0, -10), P(15, -10), P(15, 50)}},
    {Top, Left, P(0, 0), P(40, 50), 0, {P(0, 50)}},
    {Top, Left, P(0, 0), P(-40, -50), 0, {P(0, -25), P(-40, -25), P(-40, -50)}},
    {Top, Left, P(0, 0), P(-40, 50), 0, {P(0, 50), P(-40, 50), P(-40, 50)}},
    {Top, Right, P(0, 0), P(-5, 50), 10, {P(0, -10), P(5, -10), P(5, 50)}},
    {Top, Right, P(0, 0), P(-40, 50), 10, {P(0, -10), P(-15, -10), P(-15, 50)}},
    {Top, Right, P(0, 0), P(-40, 50), 0, {P(0, 50)}},
    {Top, Right, P(0, 0), P(40, -50), 0, {P(0, -25), P(40, -25), P(40, -50)}},
    {Top, Right, P(0, 0), P(40, 50), 0, {P(0, 50), P(40, 50), P(40, 50)}},
    {Top, Bottom, P(0, 0), P(0, -50), 10, {}},
    {Top, Bottom, P(0, 0), P(40, -50), 10, {P(0, -25), P(40, -25)}},
    {Top, Bottom, P(0, 0), P(40, 50), 10, {P(0, -10), P(20, -10), P(20, 60), P(40, 60)}},
    {Left, Top, P(0, 0), P(-40, 50), 10, {P(-40, 0)}},
    {Left, Top, P(0, 0), P(-40, -50), 10, {P(-20, 0), P(-20, -60), P(-40, -60)}},
    {Left, Top, P(0, 0), P(-15, -50), 10, {P(-25, 0), P(-25, -60), P(-15, -60)}},
    {Left, Top, P(0, 0), P(40, -50), 10, {P(-10, 0), P(-10, -60), P(40, -60)}},
    {Left, Top, P(0, 0), P(40, 50), 10, {P(-10, 0), P(-10, 20), P(40, 20)}},
    {Left, Left, P(0, 0), P(40, 50), 10, {P(-10, 0), P(-10, 50)}},
    {Left, Left, P(0, 0), P(-50, 30), 10, {P(-60, 0), P(-60, 30)}},
    {Left, Right, P(0, 0), P(-100, 0), 10, {}},
    {Left, Right, P(0, 0), P(-100, 50), 10, {P(-50, 0), P(-50, 50)}},
    {Left, Right, P(0, 0), P(40, 50), 10, {P(-10, 0), P(-10, 25), P(50, 25), P(50, 50)}},
    {Left, Bottom, P(0, 0), P(-40, -50), 10, {P(-40, 0)}},
    {Left, Bottom, P(0, 0), P(-40, 50), 10, {P(-20, 0), P(-20, 60), P(-40, 60)}},
    {Left, Bottom, P(0, 0), P(-15, 50), 10, {P(-25, 0), P(-25, 60), P(-15, 60)}},
    {Left, Bottom, P(0, 0), P(40, 50), 10, {P(-10, 0), P(-10, 60), P(40, 60)}},
    {Left, Bottom, P(0, 0), P(40, -50), 10, {P(-10, 0), P(-10, -20), P(40, -20)}},
    {Right, Top, P(0, 0), P(40, 50), 10, {P(40, 0)}},
    {Right, Top, P(0, 0), P(40, -50), 10, {P(20, 0), P(20, -60), P(40, -60)}},
    {Right, Top, P(0, 0), P(15, -50), 10, {P(25, 0), P(25, -60), P(15, -60)}},
    {Right, Top, P(0, 0), P(-40, -50), 10, {P(10, 0), P(10, -60), P(-40, -60)}},
    {Right, Top, P(0, 0), P(-40, 50), 10, {P(10, 0), P(10, 20), P(-40, 20)}},
    {Right, Left, P(0, 0), P(100, 0), 10, {}},
    {Right, Left, P(0, 0), P(100, 50), 10, {P(50, 0), P(50, 50)}},
    {Right, Left, P(0, 0), P(-40, 50), 10, {P(10, 0), P(10, 25), P(-50, 25), P(-50, 50)}},
    {Right, Right, P(0, 0), P(40, 50), 10, {P(50, 0), P(50, 50)}},
    {Right, Right, P(0, 0), P(-40, 50), 10, {P(10, 0), P(10, 50)}},
    {Right, Bottom, P(0, 0), P(40, -50), 10, {P(40, 0)}},
    {Right, Bottom, P(0, 0), P(40, 50), 10, {P(20, 0), P(20, 60), P(40, 60)}},
    {Right, Bottom, P(0, 0), P(15, 50), 10, {P(25, 0), P(25, 60), P(15, 60)}},
    {Right, Bottom, P(0, 0), P(-40, 50), 10, {P(10, 0), P(10, 60), P(-40, 60)}},
    {Right, Bottom, P(0, 0), P(-40, -50), 10, {P(10, 0), P(10, -20), P(-40, -20)}},
    {Bottom, Top, P(100, 100), P(100, 200), 10, {}},
    {Bottom, Top, P(0, 0), P(40, 100), 10, {P(0, 50), P(40, 50)}},
    {Bottom, Top, P(0, 0), P(40, 5), 10, {P(0, 10), P(20, 10), P(20, -5), P(40, -5)}},
    {Bottom, Left, P(0, 0), P(5, -50), 10, {P(0, 10), P(-5, 10), P(-5, -50)}},
    {Bottom, Left, P(0, 0), P(40, -50), 10, {P(0, 10), P(20, 10), P(20, -50)}},
    {Bottom, Left, P(0, 0), P(40, 50), 10, {P(0, 50)}},
    {Bottom, Left, P(0, 0), P(5, 50), 10, {P(0, 25), P(-5, 25), P(-5, 50)}},
    {Bottom, Left, P(0, 0), P(-5, 15), 10, {P(0, 25), P(-15, 25), P(-15, 15)}},
    {Bottom, Left, P(0, 0), P(5, 15), 10, {P(0, 25), P(-10, 25), P(-10, 15)}},
    {Bottom, Right, P(0, 0), P(-40, -50), 10, {P(0, 10), P(-20, 10), P(-20, -50)}},
    {Bottom, Right, P(0, 0), P(-5, -50), 10, {P(0, 10), P(5, 10), P(5, -50)}},
    {Bottom, Right, P(0, 0), P(-40, 50), 10, {P(0, 50)}},
    {Bottom, Right, P(0, 0), P(-5, 50), 10, {P(0, 25), P(5, 25), P(5, 50)}},
    {Bottom, Right, P(0, 0), P(5, 15), 10, {P(0, 25), P(15, 25), P(15, 15)}},
    {Bottom, Right, P(0, 0), P(-5, 15), 10, {P(0, 25), P(10, 25), P(10, 15)}},
    {Bottom, Bottom, P(0, 0), P(40, 50), 10, {P(0, 60), P(40, 60)}},
    {Bottom, Bottom, P(0, 0), P(40, -50), 10, {P(0, 10), P(40, 10)}},
};

// The router is called without boxes or a canvas, so each row tests its geometry alone. Right to
// Left from (0,0) to (-40,50) with s 10 has its target behind it: out to x 10, down to the middle
// at y 25, back to x -50, which is 10 before the target, and down to y 50. Mirrored sides do not
// share one formula: Top to Left over 40 units turns at (40 - 10) / 2 = 15, but Bottom to Left at
// 40 / 2 = 20. Repeated points stay in the result, as some rows with s 0 show.
TEST(RightAngleLinkObj, RoutesEveryConditionOfTheSixteenSidePairs) {
  for (const RouteCase& c : kRoutes) {
    const std::vector<KcSPoint> elbows =
        KcRightAngleLinkObj::GetElbows(c.from, c.to, c.f, c.t, c.s);
    EXPECT_EQ(Text(elbows), Text(c.elbows))
        << c.from << " to " << c.to << ", F " << Text({c.f}) << ", T " << Text({c.t})
        << ", s " << c.s;
  }
}

// Two boxes side by side (world y up, device y = 200 - world y).
struct Boxes {
  // The canvas has to be declared first: members are initialised in this order, and both boxes are
  // constructed with it.
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(300, 200);
  Ref<TestBox> left{new TestBox(canvas, KcWBox(20, 80, 60, 120))};
  Ref<TestBox> right{new TestBox(canvas, KcWBox(220, 80, 260, 120))};
};

// Links the facing sides, whose centres are at device (60,100) and (220,100). With equal heights
// the route has no elbows, so tests can look for the pipe along row 100. Without these two calls
// the link would go from the bottom of one box to the top of the other. The tests here end their
// links with break_link before the boxes go out of scope.
Ref<KcRightAngleLinkObj> Join(Boxes& boxes) {
  Ref<KcRightAngleLinkObj> link(new KcRightAngleLinkObj(boxes.left, boxes.right));
  EXPECT_TRUE(link->SetFromAttachPoint(AttachRightCenter));
  EXPECT_TRUE(link->SetToAttachPoint(AttachLeftCenter));
  return link;
}

TEST(RightAngleLinkObj, TakesOnlyTheSideCentres) {
  Boxes boxes;
  Ref<KcRightAngleLinkObj> link(new KcRightAngleLinkObj(boxes.left, boxes.right));
  EXPECT_EQ(link->GetFromAttachPoint(), AttachBottomCenter);
  EXPECT_EQ(link->GetToAttachPoint(), AttachTopCenter);
  // Everything tried here lies outside the four side centres 1, 3, 5 and 7, including values
  // beyond both ends of the range.
  for (int location : {0, 2, 4, 6, 8, 9, -1}) {
    EXPECT_FALSE(link->SetFromAttachPoint(location)) << location;
    EXPECT_FALSE(link->SetToAttachPoint(location)) << location;
  }
  // A refused location leaves the earlier side in place.
  EXPECT_EQ(link->GetFromAttachPoint(), AttachBottomCenter);
  EXPECT_TRUE(link->SetFromAttachPoint(AttachLeftCenter));
  EXPECT_EQ(link->GetLineColor(), RGB(192, 192, 192));
  KcLinkObj::break_link(link);
}

// The pipe template: rows from the top, tiles of six columns.
TEST(RightAngleLinkObj, PipeTemplateHoldsTheTiles) {
  const char* rows[] = {
      "LLLLLL LWLLDK LWLLDL LWLLDK MMMLLL LLLLMM", "WWWWWW LWLLDK LWLLLW WLLLDK MMLWWW WWWWLM",
      "LLLLLL LWLLDK LWLLLL LLLLDK MLWLLL LLLWWL", "LLLLLL LWLLDK LWLLLL LLLDDK LWLLLL LLLLWK",
      "DDDDDD LWLLDK MLDDDD DDDDKM LWLLLD DLLLDK", "KKKKKK LWLLDK MMKKKK KKKKMM LWLLDK KDLLDK"};
  // Maps the letters of the rows to pixel colours: light grey, white, dark grey and black. M has
  // no case of its own and gets magenta from the default, as would a mistyped letter.
  auto colour = [](char c) {
    switch (c) {
      case 'L': return RGB(192, 192, 192);
      case 'W': return RGB(255, 255, 255);
      case 'D': return RGB(128, 128, 128);
      case 'K': return RGB(0, 0, 0);
      default: return RGB(255, 0, 255);
    }
  };
  LPCTSTR name = MAKEINTRESOURCE(IDB_PIPE_TEMPLATE);
  CBitmap bitmap;
  // Attach hands the loaded bitmap to the CBitmap, which deletes it at the end of the test.
  ASSERT_TRUE(bitmap.Attach(LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name)));
  BITMAP info{};
  bitmap.GetBitmap(&info);
  // Six tiles of six columns make 36.
  ASSERT_EQ(info.bmWidth, 36);
  ASSERT_EQ(info.bmHeight, 6);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  for (int y = 0; y < 6; ++y) {
    const std::string row = std::string(rows[y]);
    int x = 0;
    for (char c : row) {
      // The blanks just separate the tiles for the reader, so x must not advance: a row of 41
      // characters covers 36 pixels.
      if (c == ' ') continue;
      EXPECT_EQ(dc.GetPixel(x, y), colour(c)) << x << "," << y;
      ++x;
    }
  }
  // The bitmap has to be out of the device context before it is deleted.
  dc.SelectObject(old);
}

// Black leaves the template's own greys in place. Another colour replaces the light grey and, at
// half strength, the dark grey: (200,40,0) gives a shade of (100,20,0). The white and black rows
// of the template stay the same in both cases.
TEST(RightAngleLinkObj, PipesTakeTheirColourAndAtLeastSixUnits) {
  const struct {
    COLORREF line;
    COLORREF body;   // template row 2 (light grey)
    COLORREF shade;  // template row 4 (dark grey)
  } cases[] = {{RGB(0, 0, 0), RGB(192, 192, 192), RGB(128, 128, 128)},
               {RGB(200, 40, 0), RGB(200, 40, 0), RGB(100, 20, 0)}};
  for (const auto& c : cases) {
    Boxes boxes;
    Ref<KcRightAngleLinkObj> link = Join(boxes);
    link->SetLineColor(c.line);
    // The pipe still comes out six rows thick, one for each template row, from 100 - 3 = 97 to
    // 102. Going down, the rows are body, white, body, body, shade and black.
    link->SetLineWidth(1.0);  // below six device units
    gpk_test::DrawingSurface surface(300, 200);
    {
      KcDrawContext draw(boxes.canvas, &surface.dc());
      link->Draw(&draw);
    }
    // A straight pipe along device row 100: rows 97 to 102.
    EXPECT_EQ(surface.At(140, 97), c.body) << c.line;
    EXPECT_EQ(surface.At(140, 98), RGB(255, 255, 255)) << c.line;
    EXPECT_EQ(surface.At(140, 99), c.body) << c.line;
    EXPECT_EQ(surface.At(140, 101), c.shade) << c.line;
    EXPECT_EQ(surface.At(140, 102), RGB(0, 0, 0)) << c.line;
    // The first row below the pipe must still be background, which shows that the pipe is no
    // thicker than six.
    EXPECT_EQ(surface.At(140, 103), RGB(255, 255, 255)) << c.line;
    KcLinkObj::break_link(link);
  }
}

TEST(RightAngleLinkObj, LinksOfOneColourAndWidthShareAPiping) {
  {
    // The inner block lets the boxes and the references to the links go before the final count.
    Boxes boxes;
    Ref<KcRightAngleLinkObj> first = Join(boxes);
    Ref<KcRightAngleLinkObj> second = Join(boxes);
    Ref<KcRightAngleLinkObj> other = Join(boxes);
    other->SetLineColor(RGB(0, 0, 255));
    gpk_test::DrawingSurface surface(300, 200);
    KcDrawContext draw(boxes.canvas, &surface.dc());
    first->Draw(&draw);
    second->Draw(&draw);
    // Pipings are looked up by colour and width when a link draws. The first two links have the
    // same defaults, so the second draw adds nothing, while the blue link needs a piping of its
    // own.
    EXPECT_EQ(KcRightAngleLinkObj::GetPipingCount(), 1);
    other->Draw(&draw);
    EXPECT_EQ(KcRightAngleLinkObj::GetPipingCount(), 2);
    for (KcLinkObj* link : {first.get(), second.get(), other.get()}) KcLinkObj::break_link(link);
  }
  // The last right-angle link took the pipings with it.
  EXPECT_EQ(KcRightAngleLinkObj::GetPipingCount(), 0);
}

// Reaches the shared pipings.
struct PipingProbe : KcRightAngleLinkObj {
  using KcRightAngleLinkObj::GetPiping;
};

// A piping that cannot be built is not kept as a failure: the next draw
// builds it again.
TEST(RightAngleLinkObj, AFailedPipingIsNotKept) {
  Boxes boxes;
  // This link is not drawn. It keeps a right-angle link in existence while GetPiping is called
  // directly, since the pipings go away with the last such link.
  Ref<KcRightAngleLinkObj> link = Join(boxes);
  // No image can be built with a width of -1. The count must stay 0 afterwards, or the failure
  // would occupy a place among the shared pipings.
  EXPECT_EQ(PipingProbe::GetPiping(RGB(1, 2, 3), -1), nullptr);
  EXPECT_EQ(KcRightAngleLinkObj::GetPipingCount(), 0);
  KcRightAngleLinkObj::KcPiping* piping = PipingProbe::GetPiping(RGB(1, 2, 3), 8);
  ASSERT_NE(piping, nullptr);
  // The same pointer and a count of 1 show that the second request found the stored piping and did
  // not build another.
  EXPECT_EQ(PipingProbe::GetPiping(RGB(1, 2, 3), 8), piping);
  EXPECT_EQ(KcRightAngleLinkObj::GetPipingCount(), 1);
  KcLinkObj::break_link(link);
}

// A world's line width (up to 8192 points) must not make pipe images of
// hundreds of megabytes: past the limit the pipe is a plain line.
TEST(RightAngleLinkObj, APipeWiderThanTheLimitIsDrawnAsALine) {
  Boxes boxes;
  Ref<KcRightAngleLinkObj> link = Join(boxes);
  link->SetLineColor(RGB(0, 0, 255));
  link->SetLineWidth(8192);
  gpk_test::DrawingSurface surface(300, 200);
  {
    KcDrawContext draw(boxes.canvas, &surface.dc());
    link->Draw(&draw);
  }
  // A count of 0 shows that no pipe image was built at all, and the pixel on the route shows that
  // the link was still drawn, in its plain line colour.
  EXPECT_EQ(KcRightAngleLinkObj::GetPipingCount(), 0);
  EXPECT_EQ(surface.At(140, 100), RGB(0, 0, 255));
  KcLinkObj::break_link(link);
}

// A printer context draws the straight sections from a device-independent
// copy of the piping: the pipe and its elbows look as they do on screen.
TEST(RightAngleLinkObj, PrintedPipesMatchTheScreen) {
  Boxes boxes;
  // The sides keep their defaults, bottom to top, so this route has elbows as well as straight
  // sections. A link made by Join would have no elbow to compare.
  Ref<KcRightAngleLinkObj> link(new KcRightAngleLinkObj(boxes.left, boxes.right));
  link->SetLineColor(RGB(0, 120, 200));
  link->SetLineWidth(6.0);
  gpk_test::DrawingSurface screen(300, 200);
  {
    KcDrawContext draw(boxes.canvas, &screen.dc());
    link->Draw(&draw);
  }
  gpk_test::DrawingSurface printed(300, 200);
  // A memory surface stands in for the printer. OnBeginPrinting puts the canvas into its printing
  // state, and the draw that follows depends on that state.
  boxes.canvas->OnBeginPrinting(&printed.dc(), nullptr);
  // If the canvas were not printing, both pictures would come from the screen path and their match
  // would prove nothing.
  ASSERT_TRUE(boxes.canvas->IsPrinting());
  {
    KcDrawContext draw(boxes.canvas, &printed.dc());
    link->Draw(&draw);
  }
  boxes.canvas->OnEndPrinting(&printed.dc(), nullptr);

  // Two blank surfaces would match as well, so the pixels in the body colour are counted to make
  // sure that a pipe was drawn.
  int pipePixels = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      // Stops at the first pixel that differs, which keeps one fault from reporting up to 60,000
      // failures.
      ASSERT_EQ(printed.At(x, y), screen.At(x, y)) << x << ", " << y;
      if (screen.At(x, y) == RGB(0, 120, 200)) ++pipePixels;
    }
  }
  EXPECT_GT(pipePixels, 100);
  KcLinkObj::break_link(link);
}

TEST(RightAngleLinkObj, PlainLinksFollowTheRoute) {
  Boxes boxes;
  Ref<KcRightAngleLinkObj> link(new KcRightAngleLinkObj(boxes.left, boxes.right));
  // Pipes are the default style, so a plain line has to be asked for.
  link->SetPipeStyle(false);
  link->SetLineColor(RGB(255, 0, 0));
  gpk_test::DrawingSurface surface(300, 200);
  {
    KcDrawContext draw(boxes.canvas, &surface.dc());
    link->Draw(&draw);
  }
  // Bottom of the left box (40, 120) to the top of the right one (240, 80)
  // in device units, with 1/6-inch stubs.
  KcCPointArray points;
  ASSERT_TRUE(link->GetClientPoints(points));
  // The two ends and four elbows. The target lies above the start, so the route goes down by the
  // stub, across to the middle at x = (40 + 240) / 2 = 140, up to a stub's length above the right
  // box, across to x 240 and down into it.
  ASSERT_EQ(points.GetSize(), 6);
  EXPECT_EQ(points[0], CPoint(40, 120));
  EXPECT_EQ(points[5], CPoint(240, 80));
  // Five rows below the left box, on the first stub, where the box itself does not cover the line.
  EXPECT_EQ(surface.At(40, 125), RGB(255, 0, 0));
  EXPECT_EQ(KcRightAngleLinkObj::GetPipingCount(), 0);
  KcLinkObj::break_link(link);
}

}  // namespace
