#include "kit3d/chart_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "kit3d/chart_painter.h"
#include "kit3d/label_format.h"
#include "platform/gdi/gdi.h"
#include "platform/user/painting.h"
#include "platform/user/window_geometry.h"
#include "plotsrv/draw/label.h"
#include "plotsrv/elements/node_elem.h"

namespace korvane::kit3d {

namespace {

constexpr COLORREF kOutline = ChartPainter::kOutline;
constexpr COLORREF kGrid = ChartPainter::kGrid;
// The cube's proportions: the plot is wider than it is tall; the depth
// follows the rows, between these shares of the width.
constexpr double kHeightShare = 0.7;
constexpr double kMinDepthShare = 0.25;
constexpr double kMaxDepthShare = 1.0;
// Perspective: the eye stands this many cube widths away.
constexpr double kEyeDistance = 4.0;
// Room around the plot at first, a share of the rectangle; FitLabels then
// makes room for the labels as they are.
constexpr double kLabelMargin = 0.04;
// A widget's room around it: its labels are not fitted.
constexpr double kWidgetMargin = 0.12;
// Rounds of FitLabels at most.
constexpr int kFitRounds = 4;
// The zoom up to which the chart and its labels are fitted to the plot's
// room (the charts' default look asks for 120); a larger zoom enlarges the
// chart past the room.
constexpr double kFittedZoom = 1.2;
constexpr int kLegendSwatch = 10;
// The least room between two labels, in pixels.
constexpr int kLabelGap = 3;
// A label in a plane whose height shows less than this share of its width
// (u and v are equally long in the plane) is drawn flat.
constexpr double kLeastLabelAspect = 0.45;
// A label in a plane whose letters would show less than this many pixels
// across their narrower way is drawn flat.
constexpr double kLeastOutlineLetter = 10;
constexpr int kLegendGap = 4;

double Finite(double value, double otherwise) { return std::isfinite(value) ? value : otherwise; }

COLORREF Dimmed(COLORREF color, double factor) {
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

bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Within(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

}  // namespace

bool LabelLine::Covers(POINT anchor) const {
  for (const RECT& r : m_drawn) {
    const LONG halfWidth = (r.right - r.left) / 2 + kLabelGap;
    const LONG halfHeight = (r.bottom - r.top) / 2 + kLabelGap;
    if (anchor.x > r.left - halfWidth && anchor.x < r.right + halfWidth && anchor.y > r.top - halfHeight &&
        anchor.y < r.bottom + halfHeight)
      return true;
  }
  return false;
}

bool LabelLine::Overlaps(const RECT& box) const {
  RECT widened = box;
  InflateRect(&widened, kLabelGap, kLabelGap);
  return std::any_of(m_drawn.begin(), m_drawn.end(), [&](const RECT& r) { return Meets(r, widened); }) ||
         (m_shared != nullptr && m_shared->Overlaps(box));
}

void LabelLine::Take(const RECT& box) {
  m_drawn.push_back(box);
  if (m_shared != nullptr) m_shared->Take(box);
}

ChartPainter::ChartPainter(const ChartModel& model, HDC hdc, const RECT& bounds, ChartDrawing& out)
    : m_model(model), m_bounds(bounds), m_out(out) {
  m_dc.Attach(hdc);
  m_canvas = new KcGraphicCanvas(nullptr);
  m_context = std::make_unique<KcDrawContext>(m_canvas, &m_dc);
  m_path = std::make_unique<KcPath>(m_canvas, m_context.get());
  m_scale = new KcZValueAxisElem;
  m_scale->Init("values", m_canvas, nullptr);
}

ChartPainter::~ChartPainter() {
  m_path.reset();
  m_context.reset();
  m_scale->Release();
  m_canvas->Release();
  m_dc.Detach();
}

void ChartPainter::Paint() {
  m_out.m_bounds = m_bounds;
  m_out.m_regions.clear();
  const int saved = m_dc.SaveDC();
  m_dc.IntersectClipRect(&m_bounds);
  m_dc.FillSolidRect(&m_bounds, m_model.background.FaceColor());
  RECT plot = m_bounds;
  CountLabels();
  // Labels stay inside the frame, a few pixels clear of it.
  const Frame& frame = m_model.frame;
  const auto bevel = [&](int style) { return style == 1 || style == 2 ? std::clamp(frame.bevelWidth, 0, 20) : 0; };
  const int inset = (frame.hasBorder ? 1 : 0) + bevel(frame.outerStyle) + std::clamp(frame.bevelDistance, 0, 20) +
                    bevel(frame.innerStyle) + kLabelGap;
  InflateRect(&plot, -inset, -inset);
  LayOutLegend(plot);
  m_room = plot;
  m_wholeLabels = true;
  SetUpView(plot);
  ScaleValues();
  FitLabels(plot);
  if (!m_round && !m_pie) DrawWalls();
  DrawSeries();
  DrawDataLabels();
  if (!m_round && !m_pie) DrawAxisLabels();
  DrawLegend();
  DrawFrame();
  m_dc.RestoreDC(saved);
}

void ChartPainter::PaintWidget(double height, double depth, const std::function<void(ChartPainter&)>& draw) {
  m_out.m_bounds = m_bounds;
  m_out.m_regions.clear();
  m_widgetHeight = std::max(0.01, height);
  m_widgetDepth = std::max(0.01, depth);
  const int saved = m_dc.SaveDC();
  m_dc.IntersectClipRect(&m_bounds);
  m_dc.FillSolidRect(&m_bounds, m_model.background.FaceColor());
  SetUpView(m_bounds);
  draw(*this);
  DrawFrame();
  m_dc.RestoreDC(saved);
}

// ------------------------------------------------------------------ layout

std::vector<ChartPainter::LegendEntry> ChartPainter::LegendEntries() const {
  std::vector<LegendEntry> entries;
  if (m_model.legend.mode == 2) {
    for (const LegendItem& item : m_model.legend.items) entries.push_back({item.text, item.fill.FaceColor()});
  } else if (m_model.legend.mode == 1 && !m_model.series.empty()) {
    // What the first series' legend type names: 0 its categories, 1 its
    // rows, 5 its colour levels, else the series labels; empty texts are
    // left out.
    const Series& series = m_model.series.front();
    const auto named = [&](LabelKind kind, int step) {
      const std::vector<std::string>& labels = m_model.labels[kind];
      for (size_t i = 0; i < labels.size(); ++i) {
        const int index = static_cast<int>(i);
        // A category's point of its own fill (a floating bar's, a pie
        // slice's) shows in that fill, as it is drawn.
        const DataPoint& point = m_model.PointAt(KeyOf(index, 0));
        const bool ownFill = kind == CategoryLabels && point.hasFill;
        entries.push_back({labels[i], ownFill ? point.fill.FaceColor() : AppearanceColor(series, index * step)});
      }
    };
    // Round series and stacked lines colour a row by every second
    // appearance.
    const bool round = series.type == RadarSeries || series.type == PolarSeries;
    const int step = round || series.type == StackedLineSeries ? 2 : 1;
    // (A bar series of rows has its rows: the column chart's look.)
    if (series.legendType == 0 && (series.type != BarSeries || m_rowKind == ValueLabels)) {
      named(CategoryLabels, 1);
    } else if (series.legendType == 1) {
      named(m_rowKind, step);
    } else if (series.legendType == 5) {
      for (const ColorLevel& level : series.colorLevels) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", level.value);
        entries.push_back({text, level.color});
      }
    } else {
      named(SeriesLabels, series.type == StackedLineSeries ? 2 : 1);
    }
    std::erase_if(entries, [](const LegendEntry& entry) { return entry.text.empty(); });
  }
  return entries;
}

// Takes the legend's room from the plot's rectangle.
void ChartPainter::LayOutLegend(RECT& plot) {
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

// The categories and rows, and what the first enabled series makes of the
// plot.
void ChartPainter::CountLabels() {
  const Series* first = nullptr;
  for (const Series& series : m_model.series)
    if (series.enabled) {
      first = &series;
      break;
    }
  m_first = first;
  const int type = first != nullptr ? first->type : BarSeries;
  m_stacked = type == StackedBarSeries || type == StackedLineSeries || type == StackedAreaSeries;
  m_pie = type == PieSeries;
  const bool bars = type == BarSeries || type == StackedBarSeries;
  const bool singleSeries = m_model.labels[SeriesLabels].size() == 1 && !m_model.labels[ValueLabels].empty();
  m_rowKind = m_stacked || (bars && !singleSeries) ? SeriesLabels : ValueLabels;
  m_categories = static_cast<int>(m_model.labels[CategoryLabels].size());
  m_rows = static_cast<int>(m_model.labels[m_rowKind].size());
  m_horizontal = (bars || type == FloatBarSeries) &&
                 (m_model.view.predefined == 7 || m_model.view.predefined == 13);
  m_round = first != nullptr && (first->type == RadarSeries || first->type == PolarSeries);
}

void ChartPainter::SetUpView(const RECT& plot) {
  const int categories = std::max(1, m_categories);
  const int rows = std::max(1, m_rows);
  // The depth follows the rows, or the ratio when one is set; a round
  // chart's floor is square.
  double depth = std::clamp(static_cast<double>(rows) / categories, kMinDepthShare, kMaxDepthShare);
  if (m_model.ratio > 0) depth = std::clamp(static_cast<double>(m_model.ratio), kMinDepthShare, kMaxDepthShare);
  if (m_model.proportion > 0)
    depth = std::clamp(1.0 / static_cast<double>(m_model.proportion), kMinDepthShare, kMaxDepthShare);
  if (m_round || m_pie) depth = 1.0;
  if (m_stacked) depth = std::clamp(1.0 / categories, kMinDepthShare, kMaxDepthShare);
  if (m_widgetDepth > 0) depth = m_widgetDepth;
  const View& view = m_model.view;
  tagOBJPOS position;
  const double rotation = std::remainder(Finite(view.rotation, 270) - 270, 360.0);
  const double elevation = std::remainder(Finite(view.elevation, 0), 360.0);
  position.alpha = static_cast<short>(std::lround(elevation));
  position.beta = static_cast<short>(std::lround(rotation));
  position.flags = KcViewTransform::ThreeDimensional;
  // The cube at a trial size, measured on the page, then scaled to fit.
  const double trial = 10000;
  const double height = m_widgetHeight > 0 ? m_widgetHeight : m_round ? 0.15 : m_pie ? 1.0 : kHeightShare;
  position.sizeX = static_cast<int>(trial);
  position.sizeY = static_cast<int>(trial * height);
  position.sizeZ = static_cast<int>(trial * depth);
  position.perspective = view.projection == 0 ? static_cast<int>(trial * kEyeDistance) : 0;
  KcViewTransform measure;
  measure.Set(position);
  if (m_pie) StandUp(measure);
  // A pie is measured by its disc and height (in its own coordinates).
  const double pieHalf = m_pie ? PieHeight(m_model.series.front()) / 2 : 0.5;
  const double pieReach = m_pie ? PieRadius(m_model.series.front()) : 0.5;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  for (const double x : {-pieReach, pieReach})
    for (const double y : {-pieReach, pieReach})
      for (const double z : {-pieHalf, pieHalf}) {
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
  const double margin = m_widgetHeight > 0 ? kWidgetMargin : kLabelMargin;
  const double roomX = (right - left) * (1 - 2 * margin);
  const double roomY = (bottom - top) * (1 - 2 * margin);
  const double zoom = std::max(0.0, Finite(view.zoom, 100)) / 100.0;
  double fit = std::min(roomX / std::max(1, maxX - minX), roomY / std::max(1, maxY - minY)) * zoom * m_fitScale;
  fit = std::clamp(fit, 0.0, 1000.0);
  position.sizeX = static_cast<int>(trial * fit);
  position.sizeY = static_cast<int>(trial * height * fit);
  position.sizeZ = static_cast<int>(trial * depth * fit);
  position.perspective = view.projection == 0 ? static_cast<int>(trial * kEyeDistance * fit) : 0;
  // The centre of the measured cube goes to the centre of the room.
  const double centreX = (minX + maxX) / 2.0 * fit;
  const double centreY = (minY + maxY) / 2.0 * fit;
  // (FitLabels's shift is in device units.)
  int shiftX = 0, shiftY = 0, zeroX = 0, zeroY = 0;
  m_path->DeviceToTwips(static_cast<int>(std::lround(m_shiftX)), static_cast<int>(std::lround(m_shiftY)), &shiftX,
                        &shiftY);
  m_path->DeviceToTwips(0, 0, &zeroX, &zeroY);
  position.originX = static_cast<int>((left + right) / 2.0 - centreX + Finite(view.offsetX, 0) * (right - left)) +
                     (shiftX - zeroX);
  position.originY = static_cast<int>((top + bottom) / 2.0 - centreY + Finite(view.offsetY, 0) * (bottom - top)) +
                     (shiftY - zeroY);
  m_path->m_transform.Set(position);
  if (m_pie) StandUp(m_path->m_transform);
}

// Each round draws the series' and axes' labels in the measuring mode (the
// primitives drawing nothing) with the plot's outline, then shrinks the
// view by what overflows the room and moves the measured box's centre to
// the room's centre (or where the view's offset puts it). The cube's
// labels in their planes grow with it and the flat ones do not, so a few
// rounds settle it.
void ChartPainter::FitLabels(const RECT& plot) {
  const View& view = m_model.view;
  const double zoom = std::max(1.0, Finite(view.zoom, 100) / 100.0 / kFittedZoom);
  for (int round = 0; round < kFitRounds; ++round) {
    m_measuring = true;
    m_measuredAny = false;
    // The plot's own outline: the cube's corners, or the pie's rims.
    std::vector<Corner> outline;
    if (m_pie) {
      const Series& pie = m_model.series.front();
      const double r = PieRadius(pie);
      const double half = PieHeight(pie) / 2;
      for (int step = 0; step < 32; ++step) {
        const double a = step * std::acos(-1.0) / 16;
        for (const double z : {-half, half}) outline.push_back({r * std::sin(a), r * std::cos(a), z});
      }
    } else {
      const double floor = m_round ? -0.5 : -0.5 - std::clamp(static_cast<double>(m_model.walls[4].width), 0.0, 0.5);
      for (const double x : {-0.5, 0.5})
        for (const double y : {floor, 0.5})
          for (const double z : {-0.5, 0.5}) outline.push_back({x, y, z});
    }
    for (const Corner& c : outline) {
      const POINT p = Device(c);
      const RECT dot{p.x, p.y, p.x + 1, p.y + 1};
      if (!m_measuredAny) m_measured = dot;
      else UnionRect(&m_measured, &m_measured, &dot);
      m_measuredAny = true;
    }
    DrawSeries();
    DrawDataLabels();
    if (!m_round && !m_pie) DrawAxisLabels();
    m_measuring = false;
    const double roomW = (m_room.right - m_room.left) * zoom;
    const double roomH = (m_room.bottom - m_room.top) * zoom;
    const double boxW = std::max<LONG>(1, m_measured.right - m_measured.left);
    const double boxH = std::max<LONG>(1, m_measured.bottom - m_measured.top);
    double f = std::min({1.0, roomW / boxW, roomH / boxH});
    if (f < 1) f *= 0.98;
    const double targetX = (m_room.left + m_room.right) / 2.0 + Finite(view.offsetX, 0) * (m_room.right - m_room.left);
    const double targetY = (m_room.top + m_room.bottom) / 2.0 + Finite(view.offsetY, 0) * (m_room.bottom - m_room.top);
    const double boxX = (m_measured.left + m_measured.right) / 2.0;
    const double boxY = (m_measured.top + m_measured.bottom) / 2.0;
    if (f >= 1 && std::fabs(boxX - targetX) < 1.5 && std::fabs(boxY - targetY) < 1.5) return;
    // The view scales about the target: the box's centre moves to it.
    m_shiftX = f * (m_shiftX + targetX - boxX);
    m_shiftY = f * (m_shiftY + targetY - boxY);
    m_fitScale *= f;
    SetUpView(plot);
  }
}

void ChartPainter::StandUp(KcViewTransform& t) {
  // (x, y, z) of the render object is (x, z, -y) of the kit: a turn about
  // X, so that faces keep their winding.
  const int m10 = t.m10, m11 = t.m11, m12 = t.m12;
  t.m10 = -t.m20;
  t.m11 = -t.m21;
  t.m12 = -t.m22;
  t.m20 = m10;
  t.m21 = m11;
  t.m22 = m12;
}

// The value axis: automatic limits over the values of the points drawn,
// from 0.
void ChartPainter::ScaleValues() {
  double lo = 0;
  double hi = 0;
  if (m_first != nullptr && RowSeriesExtent(m_model, *m_first, m_categories, &lo, &hi)) {
    m_scale->SetValueExtent(lo, hi);
    m_scale->SetLinearLimits();
    return;
  }
  // Stacked: from the lowest sum of negative values to the highest sum of
  // positive ones in a category.
  std::vector<double> below(m_stacked ? static_cast<size_t>(m_categories) : 0, 0.0);
  std::vector<double> above(below.size(), 0.0);
  for (const auto& [key, point] : m_model.points) {
    const int row = m_rowKind == SeriesLabels ? key[2] : key[1];
    if (key[0] >= m_categories || row >= m_rows) continue;
    const double v = Finite(point.values[0], 0);
    if (m_stacked) {
      double& sum = v < 0 ? below[static_cast<size_t>(key[0])] : above[static_cast<size_t>(key[0])];
      sum += v;
      lo = std::min(lo, Finite(sum, lo));
      hi = std::max(hi, Finite(sum, hi));
      continue;
    }
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  m_scale->SetValueExtent(lo, hi);
  m_scale->SetLinearLimits();
}

double ChartPainter::MapValue(double value) const {
  return std::clamp(m_scale->dMap(Finite(value, 0)), -0.5, 0.5);
}

POINT ChartPainter::Device(double x, double y, double z) const {
  int tx = 0, ty = 0;
  m_path->m_transform.Project(x, y, z, &tx, &ty, nullptr);
  int dx = 0, dy = 0;
  m_path->TwipsToDevice(tx, ty, &dx, &dy);
  return POINT{dx, dy};
}

void ChartPainter::AnchorsAwayFrom(POINT centre, POINT at, int* hAnchor, int* vAnchor) {
  const double dx = at.x - centre.x, dy = at.y - centre.y;
  const double length = std::hypot(dx, dy);
  // Off a convex outline a label in the quadrant the point lies in clears
  // it; only a point nearly straight up, down or to a side centres the
  // label across or up and down.
  constexpr double kSideways = 0.2;
  const double nx = length > 0 ? dx / length : 0, ny = length > 0 ? dy / length : 0;
  *hAnchor = nx < -kSideways ? 'F' : nx > kSideways ? 'E' : 'G';
  *vAnchor = ny > kSideways ? 'A' : ny < -kSideways ? 'B' : 'C';
}

// ------------------------------------------------------------------ faces

COLORREF ChartPainter::AppearanceColor(const Series& series, int index) {
  const std::vector<Appearance>& appearances = series.appearances;
  if (index >= 0 && static_cast<size_t>(index) < appearances.size())
    return appearances[static_cast<size_t>(index)].fill.FaceColor();
  return appearances.empty() ? FillEffect{}.FaceColor() : appearances.front().fill.FaceColor();
}

COLORREF ChartPainter::Shade(COLORREF color, double nx, double ny, double nz) const {
  if (!m_model.lighting || m_model.lights.empty()) return color;
  const KcViewTransform& t = m_path->m_transform;
  const LightSource& light = m_model.lights.front();
  double l[3] = {-light.x, -light.y, -light.z};
  const double length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
  if (length == 0) return color;
  for (double& c : l) c /= length;
  // The view-space normal: the model axes' rows of the transform (screen x
  // right, screen y up, depth toward the viewer), made to face the viewer,
  // since that is the side that shows.
  double n[3] = {nx * t.m00 + ny * t.m10 + nz * t.m20, nx * t.m01 + ny * t.m11 + nz * t.m21,
                 nx * t.m02 + ny * t.m12 + nz * t.m22};
  const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (nl == 0 || !std::isfinite(nl)) return color;
  for (double& c : n) c /= nl;
  if (n[2] < 0)
    for (double& c : n) c = -c;
  const double d = std::max(0.0, -(n[0] * l[0] + n[1] * l[1] + n[2] * l[2]));
  return Dimmed(color, 0.55 + 0.55 * d);
}

// The colours of a box's faces (z, y, x pairs).
void ChartPainter::BoxColors(COLORREF color, COLORREF* z, COLORREF* y, COLORREF* x) const {
  *x = Shade(color, 1, 0, 0);
  *y = Shade(color, 0, 1, 0);
  *z = Shade(color, 0, 0, 1);
}

void ChartPainter::Box(double x1, double y1, double z1, double x2, double y2, double z2, COLORREF color,
                       const ChartHit& hit) {
  if (m_measuring) return;
  COLORREF cz = 0, cy = 0, cx = 0;
  BoxColors(color, &cz, &cy, &cx);
  UsePen(kOutline, 1, true);
  m_path->Box3d(&x1, &y1, &z1, &x2, &y2, &z2, cz, cy, cx);
  std::vector<POINT> corners;
  for (const double x : {x1, x2})
    for (const double y : {y1, y2})
      for (const double z : {z1, z2}) corners.push_back(Device(x, y, z));
  m_out.m_regions.push_back({Hull(std::move(corners)), hit});
}

void ChartPainter::Polygon(const std::vector<Corner>& corners, COLORREF color, const ChartHit& hit, bool fill,
                           bool outline, COLORREF outlineColor, int outlineWidth) {
  if (m_measuring || corners.size() < 3 || (!fill && !outline)) return;
  // The normal of the face (Newell's method), for its shade.
  double n[3] = {0, 0, 0};
  for (size_t i = 0; i < corners.size(); ++i) {
    const Corner& a = corners[i];
    const Corner& b = corners[(i + 1) % corners.size()];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  UsePen(outlineColor, outlineWidth, outline);
  m_path->SetFillColor(Shade(color, n[0], n[1], n[2]));
  m_path->ResetPath();
  m_path->MoveTo3d(&corners[0][0], &corners[0][1], &corners[0][2], 1);
  for (size_t i = 1; i < corners.size(); ++i) m_path->LineTo3d(&corners[i][0], &corners[i][1], &corners[i][2], 1);
  m_path->ClosePolygon();
  if (fill) {
    m_path->FillAndStroke();
  } else {
    m_path->StrokePath();
  }
  std::vector<POINT> outlinePoints;
  for (const Corner& c : corners) outlinePoints.push_back(Device(c));
  if (fill) m_out.m_regions.push_back({Hull(std::move(outlinePoints)), hit});
}

void ChartPainter::Polyline(const std::vector<Corner>& points, COLORREF color, int width, bool closed) {
  if (m_measuring || points.size() < 2) return;
  UsePen(color, width, true);
  m_path->ResetPath();
  m_path->MoveTo3d(&points[0][0], &points[0][1], &points[0][2], 1);
  for (size_t i = 1; i < points.size(); ++i) m_path->LineTo3d(&points[i][0], &points[i][1], &points[i][2], 1);
  if (closed) m_path->LineTo3d(&points[0][0], &points[0][1], &points[0][2], 1);
  m_path->StrokePath();
}

void ChartPainter::AddRegion(std::vector<POINT> points, const ChartHit& hit) {
  if (m_measuring) return;
  m_out.m_regions.push_back({Hull(std::move(points)), hit});
}

void ChartPainter::Prism(const std::vector<std::pair<double, double>>& outline, double z1, double z2,
                         COLORREF color, const ChartHit& hit) {
  if (m_measuring) return;
  const bool firstIsNear = Nearness(0, 0, z1) > Nearness(0, 0, z2);
  const double nearZ = firstIsNear ? z1 : z2;
  const double farZ = firstIsNear ? z2 : z1;
  const auto face = [&](double depth) {
    std::vector<Corner> corners;
    for (const auto& [c, v] : outline) corners.push_back(Place(c, v, depth));
    return corners;
  };
  Polygon(face(farZ), color, hit);
  std::vector<std::pair<int, std::vector<Corner>>> sides;
  for (size_t i = 0; i < outline.size(); ++i) {
    const auto& [c1, v1] = outline[i];
    const auto& [c2, v2] = outline[(i + 1) % outline.size()];
    std::vector<Corner> quad = {Place(c1, v1, farZ), Place(c2, v2, farZ), Place(c2, v2, nearZ), Place(c1, v1, nearZ)};
    const Corner middle = Place((c1 + c2) / 2, (v1 + v2) / 2, (farZ + nearZ) / 2);
    sides.push_back({Nearness(middle[0], middle[1], middle[2]), std::move(quad)});
  }
  std::stable_sort(sides.begin(), sides.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& side : sides) Polygon(side.second, color, hit);
  Polygon(face(nearZ), color, hit);
}

void ChartPainter::Ball(const Corner& centre, double radius, COLORREF color, const ChartHit& hit) {
  if (m_measuring) return;
  const POINT at = Device(centre);
  const POINT edge = Device(centre[0] + radius, centre[1], centre[2]);
  const int r = std::max(2, static_cast<int>(std::lround(std::hypot(edge.x - at.x, edge.y - at.y))));
  const RECT box{at.x - r, at.y - r, at.x + r + 1, at.y + r + 1};
  CBrush brush(Shade(color, 0, 0.5, 1));
  CPen pen(PS_SOLID, 1, kOutline);
  CBrush* oldBrush = m_dc.SelectObject(&brush);
  CPen* oldPen = m_dc.SelectObject(&pen);
  m_dc.Ellipse(&box);
  m_dc.SelectObject(oldPen);
  m_dc.SelectObject(oldBrush);
  m_out.m_regions.push_back({RectOutline(box), hit});
}

void ChartPainter::Marker(const Corner& centre, int style, double size, COLORREF color, const ChartHit& hit) {
  if (m_measuring) return;
  int tx = 0, ty = 0;
  m_path->m_transform.Project(centre[0], centre[1], centre[2], &tx, &ty, nullptr);
  int ex = 0, ey = 0;
  m_path->m_transform.Project(centre[0] + size, centre[1], centre[2], &ex, &ey, nullptr);
  const int twips = std::max(60, static_cast<int>(std::lround(std::hypot(ex - tx, ey - ty))));
  UsePen(kOutline, 1, true);
  m_path->DrawMarker(std::clamp(style, 1, 22), color, twips, tx, ty);
  const POINT at = Device(centre);
  const int r = std::max(2, twips / 15);
  m_out.m_regions.push_back({RectOutline({at.x - r, at.y - r, at.x + r, at.y + r}), hit});
}

void ChartPainter::UsePen(COLORREF color, int widthPixels, bool drawn) {
  m_path->SetLineType(drawn ? 0 : KcPath::kNullLine);
  // The width in points; a pixel's line is the thinnest pen.
  const double points = widthPixels <= 1 ? 0.0 : std::min(widthPixels, 20) * 72.0 / 96.0;
  const KcPenObj pen(color, points, LineSolid);
  m_path->SetPenObj(&pen, nullptr);
}

// ------------------------------------------------------------------ walls

void ChartPainter::DrawWalls() {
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
  DrawGrid();
}

// Grid lines at the value axis's major ticks: across the two walls behind
// the plot, or, on a horizontal chart, up the back wall and across the
// floor.
void ChartPainter::DrawGrid() {
  struct Grid {
    ChartPainter* painter;
    double x;
    double z;
  };
  const KcViewTransform& t = m_path->m_transform;
  Grid grid{this, t.backX, t.backZ};
  UsePen(kGrid, 1, true);
  const auto line = m_horizontal ? +[](const tagTICKINFO* tick, intptr_t value) {
    auto* g = reinterpret_cast<Grid*>(value);
    const double x = g->painter->m_scale->dMap(tick->dValue);
    if (x < -0.5 || x > 0.5) return 1;
    KcPath* path = g->painter->m_path.get();
    const double front = -g->z, top = 0.5, bottom = -0.5;
    path->ResetPath();
    path->MoveTo3d(&x, &top, &g->z, 0);
    path->LineTo3d(&x, &bottom, &g->z, 0);
    path->LineTo3d(&x, &bottom, &front, 0);
    path->StrokePath();
    return 1;
  } : +[](const tagTICKINFO* tick, intptr_t value) {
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
  };
  m_scale->EnumMajorTicks(line, reinterpret_cast<intptr_t>(&grid));
}

// ----------------------------------------------------------------- series

void ChartPainter::DrawSeries() {
  for (const Series& series : m_model.series) {
    if (!series.enabled) continue;
    m_currentSeries = &series;
    switch (series.type) {
      case BarSeries: DrawBarSeries(*this, series); break;
      case RibbonSeries:
      case AreaSeries: DrawAreaSeries(*this, series); break;
      case SurfaceSeries: DrawSurfaceSeries(*this, series); break;
      case PointSeries: DrawPointSeries(*this, series); break;
      case RadarSeries:
      case PolarSeries: DrawRoundSeries(*this, series); break;
      case BubbleSeries: DrawBubbleSeries(*this, series); break;
      case StockSeries: DrawStockSeries(*this, series); break;
      case FloatBarSeries: DrawFloatBarSeries(*this, series); break;
      case ShmooSeries: DrawShmooSeries(*this, series); break;
      case StackedBarSeries:
      case StackedLineSeries:
      case StackedAreaSeries: DrawStackedSeries(*this, series); break;
      case PieSeries: DrawPieSeries(*this, series); break;
      default: break;  // a type the kit does not draw
    }
  }
  m_currentSeries = nullptr;
}

void ChartPainter::DataText(const TextStyle& style, const std::string& text, double x, double y, double z,
                            int hAnchor, int vAnchor, const ChartHit& hit) {
  if (text.empty()) return;
  m_dataTexts.push_back({&style, text, {x, y, z}, hAnchor, vAnchor, hit, m_currentSeries});
}

void ChartPainter::DrawDataLabels() {
  LabelLine line;
  const Series* series = nullptr;
  for (const DeferredText& label : m_dataTexts) {
    if (label.series != series) {
      line = LabelLine();
      series = label.series;
    }
    DrawText(*label.style, label.text, label.at[0], label.at[1], label.at[2], label.hAnchor, label.vAnchor, label.hit,
             true, &line);
  }
  m_dataTexts.clear();
}

std::string ChartPainter::DataLabel(const Series& series, const DataPoint& point, int x, int row) const {
  std::string text;
  const auto add = [&text](const std::string& part) {
    if (part.empty()) return;
    if (!text.empty()) text += ' ';
    text += part;
  };
  const auto label = [&](LabelKind kind, int index) {
    const std::vector<std::string>& labels = m_model.labels[kind];
    return index >= 0 && static_cast<size_t>(index) < labels.size() ? labels[static_cast<size_t>(index)] : std::string();
  };
  if (series.textParts & 2) add(label(CategoryLabels, x));
  if (series.textParts & 4) add(label(m_rowKind, row));
  if (series.textParts & 1) add(FormatPointLabel(series.dataLabelFormat, point, 1));
  return text;
}

// ------------------------------------------------------------------- text

KcFontObj ChartPainter::FontOf(const TextStyle& style) const {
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

bool ChartPainter::DrawText(const TextStyle& style, const std::string& text, double x, double y, double z,
                            int hAnchor, int vAnchor, const ChartHit& hit, bool flat, LabelLine* line) {
  if (text.empty()) return false;
  if (line != nullptr && line->Covers(Device(x, y, z))) return false;
  if (hAnchor == 0) hAnchor = style.horzAlign == 0 ? 'E' : style.horzAlign == 2 ? 'F' : 'G';
  KcLabel label(m_scale);
  const KcFontObj font = FontOf(style);
  tagPARALAYOUT layout;
  if (!label.SetText(font, layout, text.c_str())) return false;
  const int distance = static_cast<int>(std::lround(Finite(style.originDistance, 0) * 10));
  // Baseline along X, up along Y; turned about X (90 lays the text on the
  // floor, its top away from the viewer), then about its own normal by
  // the Z rotation. One label height is 7 % of the cube, or the widget's
  // text height.
  const double pi = std::acos(-1.0);
  const double ax = Finite(style.rotateX, 0) * pi / 180;
  const double az = Finite(style.rotateZ, 0) * pi / 180;
  const double h = m_textHeight;
  const double u0[3] = {1, 0, 0};
  const double v0[3] = {0, std::cos(ax), -std::sin(ax)};
  double u[3], v[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = (std::cos(az) * u0[i] + std::sin(az) * v0[i]) * h;
    v[i] = (-std::sin(az) * u0[i] + std::cos(az) * v0[i]) * h;
  }
  // A chart's label whose plane is seen from behind (the text mirrored),
  // so nearly edge on that its letters run into one another (squeezed to
  // less than 0.45 either way) or so small that outlines lose the letters'
  // shapes reads flat instead.
  if (!flat && !style.use2DText && m_wholeLabels) {
    const POINT o = Device(x, y, z);
    const POINT pu = Device(x + u[0], y + u[1], z + u[2]);
    const POINT pv = Device(x + v[0], y + v[1], z + v[2]);
    const double ux = pu.x - o.x, uy = pu.y - o.y, vx = pv.x - o.x, vy = pv.y - o.y;
    // (Device y grows downward: a text that reads turns u to v this way.)
    const double turn = ux * vy - uy * vx;
    const double longer = std::max(ux * ux + uy * uy, vx * vx + vy * vy);
    if (turn >= 0 || -turn < kLeastLabelAspect * longer || -turn < kLeastOutlineLetter * std::sqrt(longer))
      flat = true;
  }
  if (flat || style.use2DText) {
    const POINT at = Device(x, y, z);
    label.SetPosition(at.x, at.y);
    label.SetRotation(static_cast<int>(std::lround(Finite(style.rotateZ, 0) * 10)));
  } else {
    const double plane[9] = {x, y, z, u[0], u[1], u[2], v[0], v[1], v[2]};
    label.PlaceInPlane(m_path.get(), plane, false);
  }
  label.SetAnchor(hAnchor, vAnchor, distance);
  label.Draw(m_path.get(), true);
  const RECT box = label.GetRect();
  if (line != nullptr && line->Overlaps(box)) return false;
  if (m_measuring) {
    if (!m_measuredAny) m_measured = box;
    else UnionRect(&m_measured, &m_measured, &box);
    m_measuredAny = true;
    if (line != nullptr) line->Take(box);
    return false;
  }
  // Whole labels only: none cut at the edge or run into the legend.
  if (m_wholeLabels && (!Within(box, m_room) || (!m_legend.empty() && Meets(box, m_legendBox)))) return false;
  if (line != nullptr) line->Take(box);
  label.Draw(m_path.get(), false);
  if (label.GetFlags() & KcLabel::InPlane) {
    const POINT* c = label.GetCorners();
    m_out.m_regions.push_back({Hull({c[0], c[1], c[2], c[3]}), hit});
  } else {
    m_out.m_regions.push_back({RectOutline(label.GetRect()), hit});
  }
  return true;
}

// The axes' labels overlap none of one another: the values first.
void ChartPainter::DrawAxisLabels() {
  LabelLine all;
  LabelLine values(&all), categories(&all), rows(&all);
  DrawValueLabels(values);
  DrawCategoryLabels(categories);
  if (!m_stacked) DrawRowLabels(rows);
}

// The value axis's numbers once, beside the outer vertical edge of one wall
// behind the plot, away from the plot, so that no number lies over a bar:
// the side wall's (left or right; its front end) when its axis shows
// labels, else the depth wall's (back or front; its far end from the side
// wall) when its axis does, else the side wall's in the look of the first
// value axis that shows them (a wall in front of the plot lends its
// numbers to the side wall). On a horizontal chart, along the front edge
// of the floor, by the first axis that shows them.
void ChartPainter::DrawValueLabels(LabelLine& line) {
  const KcViewTransform& t = m_path->m_transform;
  const auto shows = [this](int side) {
    const Axis& axis = m_model.axes[side];
    return axis.showLabels && axis.autoLabels != 0;
  };
  const int sideWall = t.backX < 0 ? 0 : 2;
  const int depthWall = t.backZ < 0 ? 1 : 3;
  int side = -1;
  double edgeX = 0, edgeZ = 0;
  if (m_horizontal) {
    for (int n = 0; n < 4 && side < 0; ++n)
      if (shows(n)) side = n;
  } else if (shows(sideWall)) {
    side = sideWall;
    edgeX = t.backX;
    edgeZ = -t.backZ;
  } else if (shows(depthWall)) {
    side = depthWall;
    edgeX = -t.backX;
    edgeZ = t.backZ;
  } else {
    // A wall in front of the plot shows its numbers at the side wall's
    // edge.
    for (int n = 0; n < 4 && side < 0; ++n)
      if (shows(n)) side = n;
    edgeX = t.backX;
    edgeZ = -t.backZ;
  }
  if (side < 0) return;
  const double floor = -0.5 - std::clamp(static_cast<double>(m_model.walls[4].width), 0.0, 0.5);
  struct Edge {
    ChartPainter* painter;
    const Axis* axis;
    int side;
    double floor;
    double x;
    double z;
    LabelLine* line;
  };
  Edge edge{this, &m_model.axes[side], side, floor, edgeX, edgeZ, &line};
  m_scale->EnumMajorTicks(
      [](const tagTICKINFO* tick, intptr_t value) {
        auto* e = reinterpret_cast<Edge*>(value);
        const double at = e->painter->m_scale->dMap(tick->dValue);
        if (at < -0.5 || at > 0.5) return 1;
        const std::string text = FormatAxisValue(e->axis->labelFormat, tick->dValue);
        if (e->painter->m_horizontal) {
          e->painter->DrawText(e->axis->labelText, text, at, e->floor, 0.5, 'G', 'A', {ChartHit::Axis, e->side},
                               true, e->line);
          return 1;
        }
        // Left of the edge on the left of the picture, else right of it.
        const POINT point = e->painter->Device(e->x, at, e->z);
        const POINT centre = e->painter->Device(0, at, 0);
        e->painter->DrawText(e->axis->labelText, text, e->x, at, e->z, point.x < centre.x ? 'F' : 'E', 'C',
                             {ChartHit::Axis, e->side}, true, e->line);
        return 1;
      },
      reinterpret_cast<intptr_t>(&edge));
}

// The categories along the front of the floor, or up the left edge of a
// horizontal chart.
void ChartPainter::DrawCategoryLabels(LabelLine& line) {
  const Axis& axis = m_model.axes[4];
  if (!axis.showLabels || axis.autoLabels == 0) return;
  if (m_first != nullptr && HasNumericCategories(*m_first)) return;
  const double floor = -0.5 - std::clamp(static_cast<double>(m_model.walls[4].width), 0.0, 0.5);
  const std::vector<std::string>& labels = m_model.labels[CategoryLabels];
  // A horizontal chart's categories stand at the bars' base, beside the
  // edge of it that lies further left on screen, so that they stay clear
  // of the bars' ends.
  const double baseZ = Device(-0.5, 0, -0.5).x < Device(-0.5, 0, 0.5).x ? -0.5 : 0.5;
  for (int x = 0; x < m_categories; ++x) {
    const std::string& text = labels[static_cast<size_t>(x)];
    if (m_horizontal)
      DrawText(axis.labelText, text, -0.5, CategoryX(x), baseZ, 'F', 'C', {ChartHit::Label, x}, true, &line);
    else
      DrawText(axis.labelText, text, CategoryX(x), floor, 0.5, 0, 'A', {ChartHit::Label, x}, false, &line);
  }
}

// The rows along the side of the floor.
void ChartPainter::DrawRowLabels(LabelLine& line) {
  const Axis& axis = m_model.axes[5];
  if (!axis.showLabels || axis.autoLabels == 0) return;
  const double floor = -0.5 - std::clamp(static_cast<double>(m_model.walls[4].width), 0.0, 0.5);
  const std::vector<std::string>& labels = m_model.labels[m_rowKind];
  const double side = -m_path->m_transform.backX;
  for (int z = 0; z < m_rows; ++z) {
    const POINT at = Device(side, floor, RowZ(z));
    const POINT centre = Device(0, floor, RowZ(z));
    DrawText(axis.labelText, labels[static_cast<size_t>(z)], side, floor, RowZ(z), at.x < centre.x ? 'F' : 'E', 'C',
             {ChartHit::Label, z}, true, &line);
  }
}

// ----------------------------------------------------------------- legend

void ChartPainter::DrawLegend() {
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

void ChartPainter::DrawFrame() {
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
  InflateRect(&r, -std::clamp(frame.bevelDistance, 0, 20), -std::clamp(frame.bevelDistance, 0, 20));
  bevel(frame.innerStyle);
}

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

// ---------------------------------------------------------------- pictures

HRESULT DrawnPicture(HWND window, const std::function<void(HDC dc, const RECT& area)>& draw, IPictureDisp** value) {
  // Without a window the picture has this size.
  RECT area{0, 0, 400, 300};
  if (window != nullptr) {
    RECT client{};
    ::GetClientRect(window, &client);
    if (client.right > 0 && client.bottom > 0) area = client;
  }
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, area.right, area.bottom);
  HDC memory = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  if (bitmap == nullptr || memory == nullptr) {
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    if (memory != nullptr) ::DeleteDC(memory);
    return E_OUTOFMEMORY;
  }
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  draw(memory, area);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  // The caller owns the bitmap: the picture does not delete it.
  PICTDESC description{};
  description.cbSizeofstruct = sizeof description;
  description.picType = PICTYPE_BITMAP;
  description.bmp.hbitmap = bitmap;
  const HRESULT hr = OleCreatePictureIndirect(&description, IID_IPictureDisp, FALSE, reinterpret_cast<void**>(value));
  if (FAILED(hr)) ::DeleteObject(bitmap);
  return hr;
}

}  // namespace korvane::kit3d
