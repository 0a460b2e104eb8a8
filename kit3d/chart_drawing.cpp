#include "kit3d/chart_drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/font_obj.h"
#include "kit3d/label_format.h"
#include "plotsrv/axes/axis_kinds.h"
#include "plotsrv/draw/label.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/node_elem.h"

namespace korvane::kit3d {

namespace {

constexpr COLORREF kOutline = RGB(64, 64, 64);
constexpr COLORREF kGrid = RGB(128, 128, 128);
// The cube's proportions: the plot is wider than it is tall; the depth
// follows the rows, between these shares of the width.
constexpr double kHeightShare = 0.7;
constexpr double kMinDepthShare = 0.25;
constexpr double kMaxDepthShare = 1.0;
// Perspective: the eye stands this many cube widths away.
constexpr double kEyeDistance = 4.0;
// Room around the plot for its labels, a share of the rectangle.
constexpr double kLabelMargin = 0.12;
constexpr int kLegendSwatch = 10;
constexpr int kLegendGap = 4;

double Finite(double value, double otherwise) { return std::isfinite(value) ? value : otherwise; }

COLORREF Scale(COLORREF color, double factor) {
  const auto channel = [factor](int value) { return std::clamp(static_cast<int>(value * factor + 0.5), 0, 255); };
  return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
}

// The convex hull of the points (monotone chain), counter-clockwise.
std::vector<POINT> Hull(std::vector<POINT> points) {
  std::sort(points.begin(), points.end(),
            [](const POINT& a, const POINT& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const auto cross = [](const POINT& o, const POINT& a, const POINT& b) {
    return static_cast<long long>(a.x - o.x) * (b.y - o.y) - static_cast<long long>(a.y - o.y) * (b.x - o.x);
  };
  if (points.size() < 3) return points;
  std::vector<POINT> hull(2 * points.size());
  size_t k = 0;
  for (const POINT& p : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

bool InsideConvex(const std::vector<POINT>& outline, POINT p) {
  if (outline.size() < 3) return false;
  int sign = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const POINT& a = outline[i];
    const POINT& b = outline[(i + 1) % outline.size()];
    const long long cross =
        static_cast<long long>(b.x - a.x) * (p.y - a.y) - static_cast<long long>(b.y - a.y) * (p.x - a.x);
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

std::vector<POINT> RectOutline(const RECT& r) {
  return {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
}

}  // namespace

// One drawing pass.
class ChartPainter {
 public:
  ChartPainter(const ChartModel& model, HDC hdc, const RECT& bounds, ChartDrawing& out)
      : m_model(model), m_bounds(bounds), m_out(out) {
    m_dc.Attach(hdc);
    m_canvas = new KcGraphicCanvas(nullptr);
    m_context = std::make_unique<KcDrawContext>(m_canvas, &m_dc);
    m_path = std::make_unique<KcPath>(m_canvas, m_context.get());
    m_scale = new KcZValueAxisElem;
    m_scale->Init("values", m_canvas, nullptr);
  }
  ChartPainter(const ChartPainter&) = delete;
  ChartPainter& operator=(const ChartPainter&) = delete;
  ~ChartPainter() {
    m_path.reset();
    m_context.reset();
    m_scale->Release();
    m_canvas->Release();
    m_dc.Detach();
  }

  void Paint() {
    m_out.m_bounds = m_bounds;
    m_out.m_regions.clear();
    m_out.m_columns = 0;
    const int saved = m_dc.SaveDC();
    m_dc.IntersectClipRect(&m_bounds);
    m_dc.FillSolidRect(&m_bounds, m_model.background.FaceColor());
    RECT plot = m_bounds;
    LayOutLegend(plot);
    SetUpView(plot);
    ScaleValues();
    DrawWalls();
    DrawColumns();
    DrawValueLabels();
    DrawCategoryLabels();
    DrawSeriesLabels();
    DrawLegend();
    DrawFrame();
    m_dc.RestoreDC(saved);
  }

 private:
  struct LegendEntry {
    std::string text;
    COLORREF color;
  };

  // -------------------------------------------------------------- layout

  std::vector<LegendEntry> LegendEntries() const {
    std::vector<LegendEntry> entries;
    if (m_model.legend.mode == 2) {
      for (const LegendItem& item : m_model.legend.items) entries.push_back({item.text, item.fill.FaceColor()});
    } else if (m_model.legend.mode == 1) {
      const std::vector<std::string>& rows = m_model.labels[SeriesLabels];
      for (size_t z = 0; z < rows.size(); ++z) entries.push_back({rows[z], AppearanceColor(static_cast<int>(z))});
    }
    return entries;
  }

  // Takes the legend's room from the plot's rectangle.
  void LayOutLegend(RECT& plot) {
    m_legend = LegendEntries();
    if (m_legend.empty()) return;
    CFont font;
    font.CreatePointFont(80, "Arial", &m_dc);
    CFont* old = m_dc.SelectObject(&font);
    m_lineHeight = std::max(kLegendSwatch, static_cast<int>(m_dc.GetTextExtent(CString("Xg")).cy)) + 2;
    int widest = 0;
    for (const LegendEntry& entry : m_legend)
      widest = std::max(widest, static_cast<int>(m_dc.GetTextExtent(CString(entry.text.c_str())).cx));
    m_dc.SelectObject(old);
    const int width = std::min<int>(kLegendSwatch + kLegendGap * 3 + widest, (plot.right - plot.left) / 2);
    const int height =
        std::min<int>(m_lineHeight * static_cast<int>(m_legend.size()) + kLegendGap * 2, (plot.bottom - plot.top) / 2);
    const int w = plot.right - plot.left;
    const int h = plot.bottom - plot.top;
    switch (m_model.legend.placement) {
      case 1:  // corner: top right, over the plot's corner
        m_legendBox = {plot.right - width - kLegendGap, plot.top + kLegendGap, plot.right - kLegendGap,
                       plot.top + kLegendGap + height};
        plot.right -= width / 2;
        break;
      case 2:  // top
        m_legendBox = {plot.left + (w - width) / 2, plot.top + kLegendGap, plot.left + (w + width) / 2,
                       plot.top + kLegendGap + height};
        plot.top += height + kLegendGap;
        break;
      case 3:  // right
        m_legendBox = {plot.right - width - kLegendGap, plot.top + (h - height) / 2, plot.right - kLegendGap,
                       plot.top + (h + height) / 2};
        plot.right -= width + kLegendGap;
        break;
      case 4:  // left
        m_legendBox = {plot.left + kLegendGap, plot.top + (h - height) / 2, plot.left + kLegendGap + width,
                       plot.top + (h + height) / 2};
        plot.left += width + kLegendGap;
        break;
      default:  // bottom; a manual place falls back to it
        m_legendBox = {plot.left + (w - width) / 2, plot.bottom - height - kLegendGap, plot.left + (w + width) / 2,
                       plot.bottom - kLegendGap};
        plot.bottom -= height + kLegendGap;
        break;
    }
  }

  void SetUpView(const RECT& plot) {
    const int categories = std::max<int>(1, static_cast<int>(m_model.labels[CategoryLabels].size()));
    const int rows = std::max<int>(1, static_cast<int>(m_model.labels[SeriesLabels].size()));
    m_categories = static_cast<int>(m_model.labels[CategoryLabels].size());
    m_rows = static_cast<int>(m_model.labels[SeriesLabels].size());
    const double depth = std::clamp(static_cast<double>(rows) / categories, kMinDepthShare, kMaxDepthShare);
    const View& view = m_model.view;
    tagOBJPOS position;
    const double rotation = std::remainder(Finite(view.rotation, 270) - 270, 360.0);
    const double elevation = std::remainder(Finite(view.elevation, 0), 360.0);
    position.alpha = static_cast<short>(std::lround(elevation));
    position.beta = static_cast<short>(std::lround(rotation));
    position.flags = KcViewTransform::ThreeDimensional;
    // The cube at a trial size, measured on the page, then scaled to fit.
    const double trial = 10000;
    position.sizeX = static_cast<int>(trial);
    position.sizeY = static_cast<int>(trial * kHeightShare);
    position.sizeZ = static_cast<int>(trial * depth);
    position.perspective = view.projection == 0 ? static_cast<int>(trial * kEyeDistance) : 0;
    KcViewTransform measure;
    measure.Set(position);
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const double x : {-0.5, 0.5})
      for (const double y : {-0.5, 0.5})
        for (const double z : {-0.5, 0.5}) {
          int tx = 0, ty = 0;
          measure.Project(x, y, z, &tx, &ty, nullptr);
          minX = first ? tx : std::min(minX, tx);
          maxX = first ? tx : std::max(maxX, tx);
          minY = first ? ty : std::min(minY, ty);
          maxY = first ? ty : std::max(maxY, ty);
          first = false;
        }
    int left = 0, top = 0, right = 0, bottom = 0;
    m_path->DeviceToTwips(plot.left, plot.top, &left, &top);
    m_path->DeviceToTwips(plot.right, plot.bottom, &right, &bottom);
    const double roomX = (right - left) * (1 - 2 * kLabelMargin);
    const double roomY = (bottom - top) * (1 - 2 * kLabelMargin);
    const double zoom = std::max(0.0, Finite(view.zoom, 100)) / 100.0;
    double fit = std::min(roomX / std::max(1, maxX - minX), roomY / std::max(1, maxY - minY)) * zoom;
    fit = std::clamp(fit, 0.0, 1000.0);
    position.sizeX = static_cast<int>(trial * fit);
    position.sizeY = static_cast<int>(trial * kHeightShare * fit);
    position.sizeZ = static_cast<int>(trial * depth * fit);
    position.perspective = view.projection == 0 ? static_cast<int>(trial * kEyeDistance * fit) : 0;
    // The centre of the measured cube goes to the centre of the room.
    const double centreX = (minX + maxX) / 2.0 * fit;
    const double centreY = (minY + maxY) / 2.0 * fit;
    position.originX = static_cast<int>((left + right) / 2.0 - centreX +
                                        Finite(view.offsetX, 0) * (right - left));
    position.originY = static_cast<int>((top + bottom) / 2.0 - centreY +
                                        Finite(view.offsetY, 0) * (bottom - top));
    m_path->m_transform.Set(position);
  }

  // The value axis: automatic limits over the values drawn, from 0.
  void ScaleValues() {
    double lo = 0;
    double hi = 0;
    for (int z = 0; z < m_rows; ++z)
      for (int x = 0; x < m_categories; ++x) {
        const double v = Finite(m_model.PointAt({x, 0, z}).values[0], 0);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    m_scale->SetValueExtent(lo, hi);
    m_scale->SetLinearLimits();
  }

  double MapValue(double value) const { return std::clamp(m_scale->dMap(Finite(value, 0)), -0.5, 0.5); }

  // ---------------------------------------------------------------- faces

  // The colours of a box's faces (z, y, x pairs) in the fill colour, shaded
  // by the light when lighting is on.
  void BoxColors(COLORREF color, COLORREF* z, COLORREF* y, COLORREF* x) const {
    if (!m_model.lighting || m_model.lights.empty()) {
      *z = *y = *x = color;
      return;
    }
    const KcViewTransform& t = m_path->m_transform;
    const LightSource& light = m_model.lights.front();
    double l[3] = {-light.x, -light.y, -light.z};
    const double length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    if (length == 0) {
      *z = *y = *x = color;
      return;
    }
    for (double& c : l) c /= length;
    // The view-space direction of a model axis: its row of the transform
    // (screen x right, screen y up, depth toward the viewer), made to face
    // the viewer, since that is the face of the pair that shows.
    const auto shade = [&](int rx, int ry, int rz) {
      double n[3] = {static_cast<double>(rx), static_cast<double>(ry), static_cast<double>(rz)};
      const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (nl == 0) return color;
      for (double& c : n) c /= nl;
      if (n[2] < 0)
        for (double& c : n) c = -c;
      const double d = std::max(0.0, -(n[0] * l[0] + n[1] * l[1] + n[2] * l[2]));
      return Scale(color, 0.55 + 0.55 * d);
    };
    *x = shade(t.m00, t.m01, t.m02);
    *y = shade(t.m10, t.m11, t.m12);
    *z = shade(t.m20, t.m21, t.m22);
  }

  // Draws the box and keeps its outline for hit tests.
  void Box(double x1, double y1, double z1, double x2, double y2, double z2, COLORREF color, const ChartHit& hit) {
    COLORREF cz = 0, cy = 0, cx = 0;
    BoxColors(color, &cz, &cy, &cx);
    m_path->SetPenColor(kOutline);
    m_path->SetLineType(0);
    m_path->Box3d(&x1, &y1, &z1, &x2, &y2, &z2, cz, cy, cx);
    std::vector<POINT> corners;
    for (const double x : {x1, x2})
      for (const double y : {y1, y2})
        for (const double z : {z1, z2}) corners.push_back(Device(x, y, z));
    m_out.m_regions.push_back({Hull(std::move(corners)), hit});
  }

  POINT Device(double x, double y, double z) const {
    int tx = 0, ty = 0;
    m_path->m_transform.Project(x, y, z, &tx, &ty, nullptr);
    int dx = 0, dy = 0;
    m_path->TwipsToDevice(tx, ty, &dx, &dy);
    return POINT{dx, dy};
  }

  // ---------------------------------------------------------------- walls

  void DrawWalls() {
    const KcViewTransform& t = m_path->m_transform;
    const Wall& floor = m_model.walls[4];
    if (floor.visible) {
      const double w = std::clamp(static_cast<double>(floor.width), 0.0, 0.5);
      Box(-0.5, -0.5 - w, -0.5, 0.5, -0.5, 0.5, floor.fill.FaceColor(), {ChartHit::Wall, 4});
    }
    // The side walls that stand behind the plot.
    const int side = t.backX < 0 ? 0 : 2;
    const int depth = t.backZ < 0 ? 1 : 3;
    const Wall& sideWall = m_model.walls[side];
    if (sideWall.visible) {
      const double w = std::clamp(static_cast<double>(sideWall.width), 0.0, 0.5);
      const double x = t.backX;
      Box(x < 0 ? x - w : x, -0.5, -0.5, x < 0 ? x : x + w, 0.5, 0.5, sideWall.fill.FaceColor(),
          {ChartHit::Wall, side});
    }
    const Wall& depthWall = m_model.walls[depth];
    if (depthWall.visible) {
      const double w = std::clamp(static_cast<double>(depthWall.width), 0.0, 0.5);
      const double z = t.backZ;
      Box(-0.5, -0.5, z < 0 ? z - w : z, 0.5, 0.5, z < 0 ? z : z + w, depthWall.fill.FaceColor(),
          {ChartHit::Wall, depth});
    }
    // Grid lines at the major ticks across the two side walls.
    struct Grid {
      ChartPainter* painter;
      double x;
      double z;
    };
    Grid grid{this, t.backX, t.backZ};
    m_path->SetPenColor(kGrid);
    m_path->SetLineType(0);
    m_scale->EnumMajorTicks(
        [](const tagTICKINFO* tick, intptr_t value) {
          auto* g = reinterpret_cast<Grid*>(value);
          const double y = g->painter->m_scale->dMap(tick->dValue);
          if (y < -0.5 || y > 0.5) return 1;
          KcPath* path = g->painter->m_path.get();
          const double front = -g->z;
          const double other = -g->x;
          path->ResetPath();
          path->MoveTo3d(&other, &y, &g->z, 0);
          path->LineTo3d(&g->x, &y, &g->z, 0);
          path->LineTo3d(&g->x, &y, &front, 0);
          path->StrokePath();
          return 1;
        },
        reinterpret_cast<intptr_t>(&grid));
  }

  // -------------------------------------------------------------- columns

  COLORREF AppearanceColor(int z) const {
    if (m_model.series.empty()) return FillEffect{}.FaceColor();
    const std::vector<Appearance>& appearances = m_model.series.front().appearances;
    if (z >= 0 && static_cast<size_t>(z) < appearances.size()) return appearances[static_cast<size_t>(z)].fill.FaceColor();
    return appearances.empty() ? FillEffect{}.FaceColor() : appearances.front().fill.FaceColor();
  }

  double CategoryX(int x) const { return -0.5 + (x + 0.5) / std::max(1, m_categories); }
  double RowZ(int z) const { return 0.5 - (z + 0.5) / std::max(1, m_rows); }

  void DrawColumns() {
    const Series* bars = nullptr;
    for (const Series& series : m_model.series)
      if (series.type == 0) {
        bars = &series;
        break;
      }
    if (bars == nullptr || m_categories == 0 || m_rows == 0) return;
    const double share = std::clamp(static_cast<double>(Finite(bars->barSize, 70)), 1.0, 100.0) / 100.0;
    const double halfWidth = share / m_categories / 2;
    const double halfDepth = share / m_rows / 2;
    // Farther rows and columns first, judged where the view puts them.
    const KcViewTransform& t = m_path->m_transform;
    const int d0 = t.ProjectDepth(CategoryX(0), 0, RowZ(0));
    const bool reverseX = m_categories > 1 && t.ProjectDepth(CategoryX(1), 0, RowZ(0)) < d0;
    const bool reverseZ = m_rows > 1 && t.ProjectDepth(CategoryX(0), 0, RowZ(1)) < d0;
    const double base = MapValue(0);
    for (int k = 0; k < m_rows; ++k) {
      const int z = reverseZ ? k : m_rows - 1 - k;
      for (int i = 0; i < m_categories; ++i) {
        const int x = reverseX ? i : m_categories - 1 - i;
        const DataPoint& point = m_model.PointAt({x, 0, z});
        const COLORREF color = point.hasFill ? point.fill.FaceColor() : AppearanceColor(z);
        const double top = MapValue(point.values[0]);
        const double cx = CategoryX(x);
        const double cz = RowZ(z);
        Box(cx - halfWidth, std::min(base, top), cz - halfDepth, cx + halfWidth, std::max(base, top), cz + halfDepth,
            color, {ChartHit::Data, x, 0, z});
        ++m_out.m_columns;
        if (bars->showDataLabels && !bars->dataLabelFormat.empty())
          DrawText(bars->dataLabelText, FormatPointLabel(bars->dataLabelFormat, point, 1), cx, std::max(base, top), cz,
                   'G', 'B', {ChartHit::Data, x, 0, z}, true);
      }
    }
  }

  // ----------------------------------------------------------------- text

  KcFontObj FontOf(const TextStyle& style) const {
    KcFontObj font;
    font.SetFaceName(style.font.name.c_str());
    font.SetSize(std::max(1.0, static_cast<double>(style.font.size) / 10000.0));
    font.SetBold(style.font.bold);
    font.SetItalic(style.font.italic);
    font.SetUnderline(style.font.underline);
    font.SetStrikeOut(style.font.strikethrough);
    font.SetColor(style.fill.FaceColor());
    return font;
  }

  // A label at a point of the cube: flat (screen-aligned, anchored there)
  // for flat texts and when `flat`, else in the plane its rotations give.
  void DrawText(const TextStyle& style, const std::string& text, double x, double y, double z, int hAnchor,
                int vAnchor, const ChartHit& hit, bool flat) {
    if (text.empty()) return;
    KcLabel label(m_scale);
    const KcFontObj font = FontOf(style);
    tagPARALAYOUT layout;
    if (!label.SetText(font, layout, text.c_str())) return;
    const int distance = static_cast<int>(std::lround(Finite(style.originDistance, 0) * 10));
    if (flat || style.use2DText) {
      const POINT at = Device(x, y, z);
      label.SetPosition(at.x, at.y);
      label.SetRotation(static_cast<int>(std::lround(Finite(style.rotateZ, 0) * 10)));
    } else {
      // Baseline along X, up along Y; turned about X (90 lays the text on
      // the floor, its top away from the viewer), then about its own
      // normal by the Z rotation. One label height is 7 % of the cube.
      const double pi = std::acos(-1.0);
      const double ax = Finite(style.rotateX, 0) * pi / 180;
      const double az = Finite(style.rotateZ, 0) * pi / 180;
      const double h = 0.07;
      const double u0[3] = {1, 0, 0};
      const double v0[3] = {0, std::cos(ax), -std::sin(ax)};
      double u[3], v[3];
      for (int i = 0; i < 3; ++i) {
        u[i] = (std::cos(az) * u0[i] + std::sin(az) * v0[i]) * h;
        v[i] = (-std::sin(az) * u0[i] + std::cos(az) * v0[i]) * h;
      }
      const double plane[9] = {x, y, z, u[0], u[1], u[2], v[0], v[1], v[2]};
      label.PlaceInPlane(m_path.get(), plane, false);
    }
    label.SetAnchor(hAnchor, vAnchor, distance);
    label.Draw(m_path.get(), false);
    if (label.GetFlags() & KcLabel::InPlane) {
      const POINT* c = label.GetCorners();
      m_out.m_regions.push_back({Hull({c[0], c[1], c[2], c[3]}), hit});
    } else {
      m_out.m_regions.push_back({RectOutline(label.GetRect()), hit});
    }
  }

  void DrawValueLabels() {
    // The vertical edge of each value axis's side.
    static constexpr double kEdges[4][2] = {{-0.5, 0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, -0.5}};
    for (int side = 0; side < 4; ++side) {
      const Axis& axis = m_model.axes[side];
      if (!axis.showLabels) continue;
      struct Edge {
        ChartPainter* painter;
        const Axis* axis;
        int side;
      };
      Edge edge{this, &axis, side};
      m_scale->EnumMajorTicks(
          [](const tagTICKINFO* tick, intptr_t value) {
            auto* e = reinterpret_cast<Edge*>(value);
            const double y = e->painter->m_scale->dMap(tick->dValue);
            if (y < -0.5 || y > 0.5) return 1;
            const double x = kEdges[e->side][0];
            const double z = kEdges[e->side][1];
            // Left of the edge on the left of the picture, else right of it.
            const POINT at = e->painter->Device(x, y, z);
            const POINT centre = e->painter->Device(0, y, 0);
            e->painter->DrawText(e->axis->labelText, FormatAxisValue(e->axis->labelFormat, tick->dValue), x, y, z,
                                 at.x < centre.x ? 'F' : 'E', 'C', {ChartHit::Axis, e->side}, true);
            return 1;
          },
          reinterpret_cast<intptr_t>(&edge));
    }
  }

  void DrawCategoryLabels() {
    const Axis& axis = m_model.axes[4];
    if (!axis.showLabels) return;
    const double floor = -0.5 - std::clamp(static_cast<double>(m_model.walls[4].width), 0.0, 0.5);
    const std::vector<std::string>& labels = m_model.labels[CategoryLabels];
    for (int x = 0; x < m_categories; ++x)
      DrawText(axis.labelText, labels[static_cast<size_t>(x)], CategoryX(x), floor, 0.5, 'G', 'A',
               {ChartHit::Label, x}, false);
  }

  void DrawSeriesLabels() {
    const Axis& axis = m_model.axes[5];
    if (!axis.showLabels) return;
    const double floor = -0.5 - std::clamp(static_cast<double>(m_model.walls[4].width), 0.0, 0.5);
    const std::vector<std::string>& labels = m_model.labels[SeriesLabels];
    const double side = -m_path->m_transform.backX;
    for (int z = 0; z < m_rows; ++z) {
      const POINT at = Device(side, floor, RowZ(z));
      const POINT centre = Device(0, floor, RowZ(z));
      DrawText(axis.labelText, labels[static_cast<size_t>(z)], side, floor, RowZ(z), at.x < centre.x ? 'F' : 'E',
               'C', {ChartHit::Label, z}, true);
    }
  }

  // --------------------------------------------------------------- legend

  void DrawLegend() {
    if (m_legend.empty()) return;
    m_out.m_regions.push_back({RectOutline(m_legendBox), {ChartHit::Legend}});
    m_dc.FillSolidRect(&m_legendBox, RGB(255, 255, 255));
    m_dc.Draw3dRect(&m_legendBox, kOutline, kOutline);
    CFont font;
    font.CreatePointFont(80, "Arial", &m_dc);
    CFont* old = m_dc.SelectObject(&font);
    const int oldMode = m_dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = m_dc.SetTextColor(RGB(0, 0, 0));
    int y = m_legendBox.top + kLegendGap;
    for (size_t row = 0; row < m_legend.size() && y + m_lineHeight <= m_legendBox.bottom; ++row) {
      const RECT swatch{m_legendBox.left + kLegendGap, y + (m_lineHeight - kLegendSwatch) / 2,
                        m_legendBox.left + kLegendGap + kLegendSwatch, y + (m_lineHeight + kLegendSwatch) / 2};
      m_dc.FillSolidRect(&swatch, m_legend[row].color);
      m_dc.Draw3dRect(&swatch, kOutline, kOutline);
      const CString text(m_legend[row].text.c_str());
      m_dc.TextOut(swatch.right + kLegendGap, y + 1, text);
      const RECT line{m_legendBox.left, y, m_legendBox.right, y + m_lineHeight};
      m_out.m_regions.push_back({RectOutline(line), {ChartHit::LegendData, static_cast<int>(row), 0}});
      y += m_lineHeight;
    }
    m_dc.SetTextColor(oldColor);
    m_dc.SetBkMode(oldMode);
    m_dc.SelectObject(old);
  }

  void DrawFrame() {
    const Frame& frame = m_model.frame;
    RECT r = m_bounds;
    const auto bevel = [&](int style) {
      if (style != 1 && style != 2) return;
      const COLORREF light = RGB(255, 255, 255);
      const COLORREF dark = RGB(128, 128, 128);
      for (int i = 0; i < std::clamp(frame.bevelWidth, 0, 20); ++i) {
        m_dc.Draw3dRect(&r, style == 1 ? light : dark, style == 1 ? dark : light);
        InflateRect(&r, -1, -1);
      }
    };
    if (frame.hasBorder) {
      m_dc.Draw3dRect(&r, RGB(0, 0, 0), RGB(0, 0, 0));
      InflateRect(&r, -1, -1);
    }
    bevel(frame.outerStyle);
    bevel(frame.innerStyle);
  }

  const ChartModel& m_model;
  RECT m_bounds;
  ChartDrawing& m_out;
  CDC m_dc;
  KcGraphicCanvas* m_canvas;
  std::unique_ptr<KcDrawContext> m_context;
  std::unique_ptr<KcPath> m_path;
  KcZValueAxisElem* m_scale;
  int m_categories = 0;
  int m_rows = 0;
  std::vector<LegendEntry> m_legend;
  RECT m_legendBox{0, 0, 0, 0};
  int m_lineHeight = 12;
};

void ChartDrawing::Draw(const ChartModel& model, HDC dc, const RECT& bounds) {
  ChartPainter painter(model, dc, bounds, *this);
  painter.Paint();
}

ChartHit ChartDrawing::HitTest(POINT point) const {
  if (point.x < m_bounds.left || point.x >= m_bounds.right || point.y < m_bounds.top || point.y >= m_bounds.bottom)
    return {};
  for (auto region = m_regions.rbegin(); region != m_regions.rend(); ++region)
    if (InsideConvex(region->outline, point)) return region->hit;
  return {ChartHit::Background};
}

}  // namespace korvane::kit3d
