// The solid renderer: faces and culling, solids, ordering and shading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/tests/drawing_surface.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/draw/render_object.h"
#include "plotsrv/elements/node_elem.h"

namespace KORVANE_FILE_NAMESPACE {

struct RenderFixture {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  gpk_test::DrawingSurface surface{200, 200};
  KcDrawContext context{canvas, &surface.dc()};
  KcPath path{canvas, &context};
  KcCanvasBrush* red = new KcCanvasBrush(RGB(200, 0, 0));
  KcCanvasPen* pen = new KcCanvasPen(PS_SOLID, 0, RGB(0, 0, 0));
  KcRenderObject renderer;

  explicit RenderFixture(short alpha = -70, short gamma = 50) {
    tagOBJPOS position;
    position.alpha = alpha;
    position.gamma = gamma;
    position.originX = 1500;
    position.originY = 1500;
    position.sizeX = position.sizeY = position.sizeZ = 1440;
    position.flags = 1;
    path.m_transform.Set(position);
  }
  ~RenderFixture() {
    red->Release();
    pen->Release();
    canvas->Release();
  }
};

std::vector<int> VertexPositions(const KcRenderObject& r) {
  std::vector<int> values;
  for (int i = 0; i < r.GetVertexCount(); ++i) {
    values.push_back(r.GetVertex(i).px);
    values.push_back(r.GetVertex(i).py);
  }
  return values;
}

TEST(RenderObject, ABoxShowsThreeFacesWhicheverWayItsCornersAreGiven) {
  RenderFixture f;
  ASSERT_TRUE(f.renderer.AddBox(&f.path, 0.3, -0.2, 0.4, -0.3, 0.2, -0.4, f.red, f.pen, true));
  EXPECT_EQ(f.renderer.GetFaceCount(), 3);
  const std::vector<int> swapped = VertexPositions(f.renderer);
  f.renderer.Reset();
  ASSERT_TRUE(f.renderer.AddBox(&f.path, -0.3, -0.2, -0.4, 0.3, 0.2, 0.4, f.red, f.pen, true));
  EXPECT_EQ(VertexPositions(f.renderer), swapped);
  // Without culling all six are kept.
  f.renderer.Reset();
  f.renderer.AddBox(&f.path, -0.3, -0.2, -0.4, 0.3, 0.2, 0.4, f.red, f.pen, false);
  EXPECT_EQ(f.renderer.GetFaceCount(), 6);
  f.renderer.Reset();
  f.renderer.AddBox(&f.path, -0.3, -0.2, -0.4, 0.3, 0.2, 0.4, f.red, f.pen, true);
  f.renderer.Render(&f.path);
  EXPECT_GT(f.surface.Count(CRect(0, 0, 200, 200), RGB(200, 0, 0)), 0);
}

TEST(RenderObject, FacesOfFewCornersAreNeverCulledOrShaded) {
  RenderFixture f;
  const double xyz[6] = {0, 0, 0, 0.2, 0.1, 0};
  f.renderer.AddVertices(&f.path, xyz, 2);
  const int line[2] = {0, 1};
  EXPECT_TRUE(f.renderer.AddFace(&f.path, line, 2, nullptr, 0, f.red, f.pen, true, true));
  ASSERT_EQ(f.renderer.GetFaceCount(), 1);
  EXPECT_FALSE(f.renderer.GetFace(0).flags & KcRenderObject::FaceHasNormal);
  ASSERT_TRUE(f.renderer.SetLighting(&f.path, KcLightParams()));
  EXPECT_EQ(f.renderer.ShadeFace(f.renderer.GetFace(0)), RGB(200, 0, 0));
  // A face naming a vertex that does not exist is left out.
  const int bad[3] = {0, 1, 9};
  EXPECT_TRUE(f.renderer.AddFace(&f.path, bad, 3, nullptr, 0, f.red, f.pen, true, false));
  EXPECT_EQ(f.renderer.GetFaceCount(), 1);
}

TEST(RenderObject, LightingIsCheckedAndScaled) {
  RenderFixture f;
  struct Case {
    KcLightParams params;
    bool accepted;
  };
  KcLightParams zero;
  zero.x = zero.y = zero.z = 0;
  KcLightParams outside;
  outside.diffuse = 1.5;
  KcLightParams noExponent;
  noExponent.exponent = 0;
  for (const Case& c : {Case{zero, false}, Case{outside, false}, Case{noExponent, false},
                        Case{KcLightParams(), true}}) {
    EXPECT_EQ(f.renderer.SetLighting(&f.path, c.params), c.accepted);
    EXPECT_EQ(f.renderer.IsShadingOn(), c.accepted);
  }
  // Ambient 0.5 alone keeps every face in its brush colour.
  KcLightParams flat;
  flat.ambient = 0.5;
  flat.diffuse = flat.specular = 0;
  ASSERT_TRUE(f.renderer.SetLighting(&f.path, flat));
  f.renderer.AddBox(&f.path, -0.3, -0.3, -0.3, 0.3, 0.3, 0.3, f.red, f.pen, true);
  for (int i = 0; i < f.renderer.GetFaceCount(); ++i)
    EXPECT_EQ(f.renderer.ShadeFace(f.renderer.GetFace(i)), RGB(200, 0, 0));
  // Weights summing above 1 are scaled: 0.6, 0.6, 0.3 shade every face as
  // 0.4, 0.4, 0.2 do.
  KcLightParams heavy;
  heavy.ambient = 0.6;
  heavy.diffuse = 0.6;
  heavy.specular = 0.3;
  KcLightParams scaled = heavy;
  scaled.ambient = 0.4;
  scaled.diffuse = 0.4;
  scaled.specular = 0.2;
  ASSERT_TRUE(f.renderer.SetLighting(&f.path, scaled));
  std::vector<COLORREF> expected;
  for (int i = 0; i < f.renderer.GetFaceCount(); ++i)
    expected.push_back(f.renderer.ShadeFace(f.renderer.GetFace(i)));
  ASSERT_TRUE(f.renderer.SetLighting(&f.path, heavy));
  std::vector<COLORREF> shaded;
  for (int i = 0; i < f.renderer.GetFaceCount(); ++i)
    shaded.push_back(f.renderer.ShadeFace(f.renderer.GetFace(i)));
  EXPECT_EQ(shaded, expected);
  // The faces differ in shade, so unscaled weights would show.
  EXPECT_NE(std::count(expected.begin(), expected.end(), expected.front()),
            static_cast<long>(expected.size()));
}

TEST(RenderObject, ShadingNeverOverflowsTheChannels) {
  RenderFixture f;
  // A face turned from the light: an intensity far below 0 stops at black.
  KcLightParams back;
  back.x = back.y = 0;
  back.z = 1;
  back.ambient = 0;
  back.diffuse = 1;
  back.specular = 0;
  ASSERT_TRUE(f.renderer.SetLighting(&f.path, back));
  KcRenderObject::Face face{};
  face.brush = f.red;
  face.flags = KcRenderObject::FaceHasNormal;
  face.normal[2] = -1;
  EXPECT_EQ(f.renderer.ShadeFace(face), RGB(0, 0, 0));
  face.normal[2] = 1;
  EXPECT_EQ(f.renderer.ShadeFace(face), RGB(255, 255, 255));
}

TEST(RenderObject, FacesWhoseBoxesOnlyTouchKeepTheirOrder) {
  RenderFixture f(0, 0);
  f.path.m_transform.flags = 1;
  // Two squares side by side, the left one deeper; their boxes touch.
  const double xyz[] = {-0.4, 0, -0.2, 0, 0, -0.2, 0, 0.3, -0.2, -0.4, 0.3, -0.2,
                        0,    0, 0.2,  0.4, 0, 0.2, 0.4, 0.3, 0.2, 0, 0.3, 0.2};
  f.renderer.AddVertices(&f.path, xyz, 8);
  const int a[4] = {0, 3, 2, 1};
  const int b[4] = {4, 7, 6, 5};
  f.renderer.AddFace(&f.path, a, 4, nullptr, 0, f.red, f.pen, true, false);
  f.renderer.AddFace(&f.path, b, 4, nullptr, 0, f.red, f.pen, true, false);
  EXPECT_FALSE(f.renderer.MustDrawBefore(f.renderer.GetFace(0), f.renderer.GetFace(1)));
  EXPECT_FALSE(f.renderer.MustDrawBefore(f.renderer.GetFace(1), f.renderer.GetFace(0)));
  // Overlapping and behind: the deeper one must be drawn first.
  const double moved[] = {-0.2, 0, 0.2, 0.4, 0, 0.2, 0.4, 0.3, 0.2, -0.2, 0.3, 0.2};
  f.renderer.AddVertices(&f.path, moved, 4);
  const int c[4] = {8, 11, 10, 9};
  f.renderer.AddFace(&f.path, c, 4, nullptr, 0, f.red, f.pen, true, false);
  EXPECT_TRUE(f.renderer.MustDrawBefore(f.renderer.GetFace(0), f.renderer.GetFace(2)));
}

TEST(RenderObject, SolidsHaveTheFacesTheyAskFor) {
  RenderFixture f;
  // A wedge of height 0 has only its top and bottom, one of which faces
  // away.
  f.renderer.AddWedge(&f.path, 0, 0, 0, 0.4, 0.4, 0, 0, 1, f.red, f.red, f.pen, false, 40);
  EXPECT_EQ(f.renderer.GetFaceCount(), 2);
  // A ring wedge without an inner radius is a plain wedge.
  f.renderer.Reset();
  f.renderer.AddWedge(&f.path, 0, 0, 0, 0.4, 0.4, 0.1, 0.3, 2, f.red, f.red, f.pen, false, 40);
  const int wedgeFaces = f.renderer.GetFaceCount();
  f.renderer.Reset();
  f.renderer.AddRingWedge(&f.path, 0, 0, 0, 0, 0, 0.4, 0.4, 0.1, 0.3, 2, f.red, f.red, f.pen, false,
                          40);
  EXPECT_EQ(f.renderer.GetFaceCount(), wedgeFaces);
  // A wide wedge splits its caps at the middle: 2 radial faces, one band per
  // step, two halves of each cap.
  f.renderer.Reset();
  f.renderer.AddWedge(&f.path, 0, 0, 0, 0.4, 0.4, 0.1, 0, 4, f.red, f.red, f.pen, false, 40);
  const int steps = 27;  // ceil(4 / (2 pi / 40)) + 1
  EXPECT_EQ(f.renderer.GetFaceCount(), 2 + steps + 4);
  // A cylinder of 40 segments: 40 side faces, a top and a bottom.
  f.renderer.Reset();
  f.renderer.AddCylinder(&f.path, 0, 0, 0, 0.4, 0.4, 0.1, f.red, f.red, f.pen, false, 40);
  EXPECT_EQ(f.renderer.GetFaceCount(), 42);
  // A ring wedge that draws nothing at all adds nothing.
  f.renderer.Reset();
  EXPECT_TRUE(f.renderer.AddRingWedge(&f.path, 0, 0, 0, 0.2, 0.2, 0.4, 0.4, 0.1, 0, 1, f.red,
                                      f.red, nullptr, false, 40));
  EXPECT_EQ(f.renderer.GetFaceCount(), 0);
  // Chamfered solids close themselves and draw.
  f.renderer.Reset();
  EXPECT_TRUE(f.renderer.AddBevelledWedge(&f.path, 0, 0, 0, 0.4, 0.4, 0.1, 0, 2, true, f.red,
                                          f.red, f.pen, true, 40));
  EXPECT_TRUE(f.renderer.AddBevelledCylinder(&f.path, 0.5, 0, 0, 0.2, 0.2, 0.1, f.red, f.red,
                                             f.pen, true, 40));
  EXPECT_TRUE(f.renderer.Render(&f.path));
  EXPECT_GT(f.surface.Count(CRect(0, 0, 200, 200), RGB(200, 0, 0)), 100);
}

TEST(RenderObject, SideBandsOutlineOnlyRimsAndSilhouettes) {
  RenderFixture f;
  f.renderer.AddCylinder(&f.path, 0, 0, 0, 0.4, 0.4, 0.1, f.red, f.red, f.pen, false, 40);
  int verticals = 0;
  for (int i = 0; i < 40; ++i) {
    const auto& face = f.renderer.GetFace(i);
    ASSERT_EQ(face.vertexCount, 4);
    EXPECT_GE(face.edgeCount, 2);
    verticals += face.edgeCount - 2;
  }
  // Two silhouette points, each an edge of two neighbouring bands.
  EXPECT_EQ(verticals, 4);
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

// The colour a depth buffer gives each pixel of the faces rendered: the
// brush of the nearest face whose outline holds the pixel's centre (none
// where no face does). The faces are flat, so a face's depth over the
// screen is a plane through three of its corners.
std::vector<COLORREF> DepthBufferColours(const KcRenderObject& r, const KcPath& path, int width, int height) {
  std::vector<COLORREF> colours(static_cast<size_t>(width) * height, CLR_INVALID);
  std::vector<double> nearest(colours.size(), -1e300);
  for (int i = 0; i < r.GetFaceCount(); ++i) {
    const KcRenderObject::Face& face = r.GetFace(i);
    std::vector<double> xs, ys, zs;
    for (int k = 0; k < face.vertexCount; ++k) {
      const KcRenderObject::Vertex& v = r.GetVertex(r.FaceVertices(face)[k]);
      int dx = 0, dy = 0;
      path.TwipsToDevice(v.px, v.py, &dx, &dy);
      xs.push_back(dx);
      ys.push_back(dy);
      zs.push_back(v.depth);
    }
    // The plane z = a x + b y + c through the first corner and the two
    // that make the largest triangle with it.
    double best = 0, a = 0, b = 0, c = 0;
    for (size_t j = 1; j < xs.size(); ++j)
      for (size_t k = j + 1; k < xs.size(); ++k) {
        const double ux = xs[j] - xs[0], uy = ys[j] - ys[0], uz = zs[j] - zs[0];
        const double vx = xs[k] - xs[0], vy = ys[k] - ys[0], vz = zs[k] - zs[0];
        const double det = ux * vy - uy * vx;
        if (std::fabs(det) <= best) continue;
        best = std::fabs(det);
        a = (uz * vy - vz * uy) / det;
        b = (ux * vz - vx * uz) / det;
        c = zs[0] - a * xs[0] - b * ys[0];
      }
    if (best == 0) continue;
    LOGBRUSH brush{};
    face.brush->GetLogBrush(&brush);
    const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
    const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
    for (int y = std::max(0, static_cast<int>(*minY)); y <= std::min(height - 1, static_cast<int>(*maxY)); ++y)
      for (int x = std::max(0, static_cast<int>(*minX)); x <= std::min(width - 1, static_cast<int>(*maxX)); ++x) {
        const double px = x + 0.5, py = y + 0.5;
        bool inside = false;
        for (size_t j = 0, k = xs.size() - 1; j < xs.size(); k = j++)
          if ((ys[j] > py) != (ys[k] > py) && px < (xs[k] - xs[j]) * (py - ys[j]) / (ys[k] - ys[j]) + xs[j])
            inside = !inside;
        const double z = a * px + b * py + c;
        const size_t at = static_cast<size_t>(y) * width + x;
        if (inside && z > nearest[at]) {
          nearest[at] = z;
          colours[at] = brush.lbColor;
        }
      }
  }
  return colours;
}

// Slices set round an axis and ordered by angle show, pixel by pixel, what
// a depth buffer shows: each face where it is the nearest, for plain,
// ring and bevelled wedges, one of them more than half the turn, from
// several sides and heights.
TEST(RenderObject, SlicesRoundAnAxisShowWhatADepthBufferShows) {
  const COLORREF kColours[] = {RGB(200, 40, 40), RGB(40, 170, 60), RGB(50, 70, 210), RGB(220, 200, 30),
                               RGB(150, 40, 170), RGB(20, 170, 180)};
  const double kSweeps[] = {0.5, 1.1, 0.3, 3.4, 0.6};
  const struct {
    short alpha, gamma;
  } kViews[] = {{-50, 30}, {-40, 200}, {-60, 120}, {-30, 300}, {-75, 250}};
  for (const int style : {0, 1, 2})
    for (const auto& view : kViews) {
      SCOPED_TRACE(testing::Message() << "style " << style << " view " << view.alpha << "/" << view.gamma);
      RenderFixture f(view.alpha, view.gamma);
      f.surface.Fill(RGB(255, 255, 255));
      KcCanvasPen* none = new KcCanvasPen(PS_NULL, 0, 0);
      std::vector<KcCanvasBrush*> brushes;
      for (const COLORREF colour : kColours) brushes.push_back(new KcCanvasBrush(colour));
      f.renderer.OrderAboutAxis(0, 0);
      double start = 0.2;
      for (size_t i = 0; i < std::size(kSweeps) + 1; ++i) {
        const double sweep = i < std::size(kSweeps) ? kSweeps[i] : 6.283185307179586 + 0.2 - start;
        KcCanvasBrush* brush = brushes[i];
        if (style == 0)
          f.renderer.AddWedge(&f.path, 0, 0, -0.15, 0.45, 0.45, 0.3, start, sweep, brush, brush, none, true, 72);
        else if (style == 1)
          f.renderer.AddRingWedge(&f.path, 0, 0, -0.15, 0.22, 0.22, 0.45, 0.45, 0.3, start, sweep, brush, brush,
                                  none, true, 72);
        else
          f.renderer.AddBevelledWedge(&f.path, 0, 0, -0.15, 0.45, 0.45, 0.3, start, sweep, true, brush, brush, none,
                                      true, 72);
        start += sweep;
      }
      f.renderer.Render(&f.path);
      const std::vector<COLORREF> expected = DepthBufferColours(f.renderer, f.path, 200, 200);
      int covered = 0, wrong = 0;
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
          const COLORREF want = expected[static_cast<size_t>(y) * 200 + x];
          if (want == CLR_INVALID) continue;
          ++covered;
          // (Pixels on a face's edge may fall either way.)
          const COLORREF got = f.surface.At(x, y);
          if (got == want) continue;
          bool edge = false;
          for (int dy = -1; dy <= 1 && !edge; ++dy)
            for (int dx = -1; dx <= 1 && !edge; ++dx) {
              const int nx = x + dx, ny = y + dy;
              edge = nx < 0 || ny < 0 || nx >= 200 || ny >= 200 ||
                     expected[static_cast<size_t>(ny) * 200 + nx] != want;
            }
          wrong += !edge;
        }
      ASSERT_GT(covered, 2000);
      EXPECT_LT(wrong, covered / 200) << wrong << " of " << covered << " pixels show a face behind another";
      if (style == 2 && view.alpha == -40) f.surface.Save("plotsrv-smooth-slices.png");
      for (KcCanvasBrush* brush : brushes) brush->Release();
      none->Release();
    }
}

}  // namespace KORVANE_FILE_NAMESPACE
