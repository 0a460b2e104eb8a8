// One drawing pass of the chart model (chart_drawing.h): the layout, the
// view, the value scale, the walls, labels, legend and frame, and the
// primitives the series drawing uses. Each series family draws in a source
// of its own (series_bars.cpp, series_areas.cpp, series_points.cpp,
// series_stacked.cpp, series_pie.cpp) through
// the functions declared at the end, with the primitives below.
//
// The plot is the chart server's cube, -0.5 to +0.5 on each axis: the
// categories along X (CategoryX), the values up Y (MapValue, the value
// axis's automatic scale) and the rows along Z (RowZ, the first at the
// front, +0.5). The rows are the series labels of a bar series, except that
// a bar series of a single series label and some value labels (the oblique
// chart's data rows) has the value labels as rows, as the other types do. A horizontal chart (predefined
// projection 7 or 13) puts the values along X and the categories up Y.
// A stacked series stands its layers (the series labels) on one another in
// a single row of depth. A pie has no cube: its view turns the kit's
// vertical Y into the render object's Z, so that its coordinates are those
// of KcRenderObject's wedges (a disc in X and Y, the height up Z).
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/pen_obj.h"
#include "kit3d/chart_drawing.h"
#include "platform/afx/dc.h"
#include "plotsrv/axes/axis_kinds.h"
#include "plotsrv/draw/path.h"

namespace korvane::kit3d {

using Corner = std::array<double, 3>;

// The labels of one kind in a picture (an axis's categories, a series' data
// labels): each is drawn only where it comes within a few pixels of none
// drawn before it, so that thousands of labels cost what the few that show
// do. A label whose anchor falls within one of its kind already drawn,
// widened by half that one's size (the labels of a kind are about the same
// size), is dropped unmeasured. A line made over a shared one also stays
// clear of the labels of the shared line's other kinds.
class LabelLine {
 public:
  LabelLine() = default;
  explicit LabelLine(LabelLine* shared) : m_shared(shared) {}
  bool Covers(POINT anchor) const;
  bool Overlaps(const RECT& box) const;
  void Take(const RECT& box);

 private:
  std::vector<RECT> m_drawn;
  LabelLine* m_shared = nullptr;
};

class ChartPainter {
 public:
  static constexpr COLORREF kOutline = RGB(64, 64, 64);
  static constexpr COLORREF kGrid = RGB(128, 128, 128);

  ChartPainter(const ChartModel& model, HDC hdc, const RECT& bounds, ChartDrawing& out);
  ChartPainter(const ChartPainter&) = delete;
  ChartPainter& operator=(const ChartPainter&) = delete;
  ~ChartPainter();

  void Paint();
  // A widget's picture (widget_controls.h): the background, the view over
  // the whole bounds for a box as wide as 1 and `height` and `depth` of
  // that, then draw(painter) with the primitives below, then the frame.
  void PaintWidget(double height, double depth, const std::function<void(ChartPainter&)>& draw);

  // ------------------------------------------------ for the series drawing
  const ChartModel& Model() const { return m_model; }
  KcZValueAxisElem* Scale() const { return m_scale; }
  int Categories() const { return m_categories; }
  int Rows() const { return m_rows; }
  // The label collection whose items are the rows.
  LabelKind RowKind() const { return m_rowKind; }
  bool Horizontal() const { return m_horizontal; }
  // The first series stacks its layers: rows are layers, one row deep.
  bool Stacked() const { return m_stacked; }
  KcPath* Path() const { return m_path.get(); }
  // The key of category x in row `row`.
  PointKey KeyOf(int x, int row) const {
    return m_rowKind == SeriesLabels ? PointKey{x, 0, row} : PointKey{x, row, 0};
  }
  double CategoryX(int x) const { return -0.5 + (x + 0.5) / std::max(1, m_categories); }
  double RowZ(int z) const { return 0.5 - (z + 0.5) / std::max(1, m_rows); }
  // A value on the value axis, clamped to the cube; a number that is not
  // finite reads 0.
  double MapValue(double value) const;
  // A cube point from a category coordinate, a value coordinate and a depth:
  // (c, v, z), or (v, c, z) on a horizontal chart.
  Corner Place(double c, double v, double z) const { return m_horizontal ? Corner{v, c, z} : Corner{c, v, z}; }
  POINT Device(double x, double y, double z) const;
  // How near the viewer a cube point lies: the larger the nearer.
  int Nearness(double x, double y, double z) const { return m_path->m_transform.ProjectDepth(x, y, z); }
  POINT Device(const Corner& c) const { return Device(c[0], c[1], c[2]); }
  // The anchor codes (DrawText's) that set a label beside the device point
  // `at` on its side away from `centre`: to its right, left, below or above
  // as the point lies from the centre, so that it stands clear of what
  // lies round the centre (a pie, a radar's disc).
  static void AnchorsAwayFrom(POINT centre, POINT at, int* hAnchor, int* vAnchor);

  // The fill colour of appearance `index` of the series (appearance 0 for
  // one it does not have).
  static COLORREF AppearanceColor(const Series& series, int index);
  // The colour shaded by the first light for a face of the normal (cube
  // coordinates); the colour itself without lighting.
  COLORREF Shade(COLORREF color, double nx, double ny, double nz) const;

  // A box between two corners, its visible faces in the colour (shaded),
  // kept for hit tests.
  void Box(double x1, double y1, double z1, double x2, double y2, double z2, COLORREF color, const ChartHit& hit);
  // A flat polygon: filled in the colour (shaded by its normal) when `fill`,
  // outlined in the outline colour and width when `outline`.
  void Polygon(const std::vector<Corner>& corners, COLORREF color, const ChartHit& hit, bool fill = true,
               bool outline = true, COLORREF outlineColor = kOutline, int outlineWidth = 1);
  // A line through the points, of the width in pixels.
  void Polyline(const std::vector<Corner>& points, COLORREF color, int width, bool closed);
  // A solid of an outline in the (category, value) plane between two
  // depths: its far face, its sides from far to near, then its near face.
  void Prism(const std::vector<std::pair<double, double>>& outline, double z1, double z2, COLORREF color,
             const ChartHit& hit);
  // A round solid (a ball) about a point, `radius` a share of the cube's
  // width.
  void Ball(const Corner& centre, double radius, COLORREF color, const ChartHit& hit);
  // One of the chart server's markers about a point.
  void Marker(const Corner& centre, int style, double size, COLORREF color, const ChartHit& hit);
  // A label at a point of the cube: flat (anchored there) for flat texts
  // and when `flat`, and for a chart's label whose plane would show it
  // mirrored or squeezed edge on, else in the plane its rotations give;
  // hAnchor 0 centred is replaced by the text's horizontal alignment. A
  // chart's label is drawn whole or not at all: not where it would leave
  // the plot's room or run into the legend, nor, given a line, where it
  // overlaps a label of that line. While the layout is measured
  // (Measuring) nothing is drawn and the label's box joins the measure.
  // True when drawn.
  bool DrawText(const TextStyle& style, const std::string& text, double x, double y, double z, int hAnchor,
                int vAnchor, const ChartHit& hit, bool flat, LabelLine* line = nullptr);
  // A data label: drawn after every series' solids, so that none paints
  // over it, each series' labels thinned as one line.
  void DataText(const TextStyle& style, const std::string& text, double x, double y, double z, int hAnchor,
                int vAnchor, const ChartHit& hit);
  // Whether this pass only measures where the labels go: the primitives
  // draw nothing.
  bool Measuring() const { return m_measuring; }
  // The height of the 3D labels that follow, a share of the cube's width
  // (0.07 unless set).
  void SetTextHeight(double height) { m_textHeight = height; }
  // A hit region: the convex hull of the screen points.
  void AddRegion(std::vector<POINT> points, const ChartHit& hit);
  // The data label of a point: the parts the series shows (its value by the
  // label format, the category, the row), one space between.
  std::string DataLabel(const Series& series, const DataPoint& point, int x, int row) const;

 private:
  struct LegendEntry {
    std::string text;
    COLORREF color;
  };
  struct DeferredText {
    const TextStyle* style;
    std::string text;
    Corner at;
    int hAnchor;
    int vAnchor;
    ChartHit hit;
    const Series* series;
  };

  std::vector<LegendEntry> LegendEntries() const;
  void LayOutLegend(RECT& plot);
  void CountLabels();
  void SetUpView(const RECT& plot);
  // Moves and shrinks the view until the labels fit the plot's room,
  // centred in it.
  void FitLabels(const RECT& plot);
  // The axis labels: values, categories and rows.
  void DrawAxisLabels();
  void DrawDataLabels();
  // The view's rows turned so that the render object's Z is the kit's Y.
  static void StandUp(KcViewTransform& t);
  void ScaleValues();
  // The pen of the lines and outlines that follow: the colour, the width in
  // pixels, or none.
  void UsePen(COLORREF color, int widthPixels, bool drawn);
  void BoxColors(COLORREF color, COLORREF* z, COLORREF* y, COLORREF* x) const;
  void DrawWalls();
  void DrawGrid();
  void DrawSeries();
  void DrawValueLabels(LabelLine& line);
  void DrawCategoryLabels(LabelLine& line);
  void DrawRowLabels(LabelLine& line);
  void DrawLegend();
  void DrawFrame();
  KcFontObj FontOf(const TextStyle& style) const;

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
  LabelKind m_rowKind = SeriesLabels;
  bool m_horizontal = false;
  // The first series is a radar or polar one: no cube walls or axis labels,
  // the series draws its disc.
  bool m_round = false;
  // The first enabled series, if any.
  const Series* m_first = nullptr;
  bool m_stacked = false;
  // The first series is a pie: no cube, walls or axis labels.
  bool m_pie = false;
  std::vector<LegendEntry> m_legend;
  RECT m_legendBox{0, 0, 0, 0};
  int m_lineHeight = 12;
  // A widget's box (PaintWidget): its height and depth; 0 for a chart.
  double m_widgetHeight = 0;
  double m_widgetDepth = 0;
  double m_textHeight = 0.07;
  // Where labels may go: the plot's rectangle (the bounds less the
  // legend's room).
  RECT m_room{0, 0, 0, 0};
  // A chart's labels are drawn whole inside the room or not at all; a
  // widget's are drawn as they fall.
  bool m_wholeLabels = false;
  // The layout's measuring pass and the box of what it measured.
  bool m_measuring = false;
  bool m_measuredAny = false;
  RECT m_measured{0, 0, 0, 0};
  // What FitLabels makes of the view: a scale of the fitted size and a
  // shift in twips.
  double m_fitScale = 1.0;
  double m_shiftX = 0;
  double m_shiftY = 0;
  // The data labels of the series drawn so far, waiting for DrawDataLabels.
  std::vector<DeferredText> m_dataTexts;
  const Series* m_currentSeries = nullptr;
};

// The series families, each in its own source.
// Bars (type 0): a box per point, BarSize per cent of its category's width,
// BarDepth per cent of its row's depth shifted by BarOffset per cent.
void DrawBarSeries(ChartPainter& painter, const Series& series);
// Areas (4) and ribbons (2): a band per row; a surface (6): a height field.
void DrawAreaSeries(ChartPainter& painter, const Series& series);
void DrawSurfaceSeries(ChartPainter& painter, const Series& series);
// Points (7): a solid per point; radar (12) and polar (13): a line per row
// round the floor disc.
void DrawPointSeries(ChartPainter& painter, const Series& series);
void DrawRoundSeries(ChartPainter& painter, const Series& series);
// The row series, a mark per category (series_rows.cpp): bubbles (8) on a
// numeric category axis, stock points (9), floating bars (10).
void DrawBubbleSeries(ChartPainter& painter, const Series& series);
void DrawStockSeries(ChartPainter& painter, const Series& series);
void DrawFloatBarSeries(ChartPainter& painter, const Series& series);
// The extent of the values a row series puts on the value axis; false for
// the other types, whose values run from 0 to their Values.
bool RowSeriesExtent(const ChartModel& model, const Series& series, int categories, double* lo, double* hi);
// Whether the series draws its own category axis (numbers, not labels).
bool HasNumericCategories(const Series& series);
// Shmoo (14): a cube per point in its pass or fail look (series_shmoo.cpp).
void DrawShmooSeries(ChartPainter& painter, const Series& series);
// Stacked bars (1), lines (3) and areas (5): each layer on the running sums
// of the layers below it.
void DrawStackedSeries(ChartPainter& painter, const Series& series);
// A pie (11): a slice per category's point.
void DrawPieSeries(ChartPainter& painter, const Series& series);
// The height of a pie series as a share of the view's cube, and its radius.
double PieRadius(const Series& series);
double PieHeight(const Series& series);

}  // namespace korvane::kit3d
