// The chart control's model: everything the control keeps and draws, as
// plain values. The control's sub-objects (kit3d_parts.h) are views of one
// place in this model each, found again at every call; the state format
// (state_format.h) writes and reads it whole; the drawing
// (chart_drawing.h) reads it.
//
// Colours are red + 256 x green + 65536 x blue. Booleans are bool here and
// -1/0 on the interfaces.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/kernel/win_types.h"

namespace korvane::kit3d {

struct FillEffect {
  enum : int32_t { Solid = 0, Gradient = 1 };
  int32_t type = Solid;
  COLORREF color = 0xC0C0C0;
  COLORREF gradientColor = 0xFFFFFF;
  int32_t gradientStyle = 0;

  // The one colour that stands for the fill on a flat face: the colour, or
  // a gradient's mean.
  COLORREF FaceColor() const;
  bool operator==(const FillEffect&) const = default;
};

struct Material {
  COLORREF ambient = 0x404040;
  COLORREF diffuse = 0xC0C0C0;
  COLORREF specular = 0;
  COLORREF emissive = 0;
  float shininess = 0;
  bool operator==(const Material&) const = default;
};

// The standard font object's state: the size in ten-thousandths of a point.
struct FontState {
  std::string name = "Arial";
  int64_t size = 80000;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  int16_t charset = 0;
  bool operator==(const FontState&) const = default;
};

struct TextStyle {
  bool use2DText = false;
  float extrusion = 0;
  FillEffect fill{FillEffect::Solid, 0};
  Material material;
  FontState font;
  bool hasBackPlane = false;
  float rotateX = 0;
  float rotateY = 0;
  float rotateZ = 0;
  float originDistance = 0;
  // 0 left, 1 centre, 2 right.
  int32_t horzAlign = 1;
  bool operator==(const TextStyle&) const = default;
};

struct Axis {
  bool showLabels = true;
  int32_t mode = 0;
  int32_t style = 0;
  std::string labelFormat = "%V";
  TextStyle labelText;
  int32_t autoLabels = 1;
  int32_t scaleMode = 0;
  bool scaleFlag = false;
  bool showGrid = false;
  int32_t labelPosition = 0;
  bool reverse = false;
  bool labelSwitch = false;
  bool axisSwitch = false;
  std::string title;
  TextStyle titleText;
  bool operator==(const Axis&) const = default;
};

struct Wall {
  float width = 0.02f;
  bool visible = true;
  FillEffect fill{FillEffect::Solid, 0xE0E0E0};
  bool operator==(const Wall&) const = default;
};

// A line: of a series (its lines) or of an appearance (a round series'
// line of one value label); the width in pixels.
struct LineStyle {
  bool enableLines = true;
  COLORREF lineColor = 0x404040;
  float lineWidth = 1;
  bool operator==(const LineStyle&) const = default;
};

struct Appearance {
  std::string name;
  FillEffect fill;
  Material material;
  LineStyle line;
  bool operator==(const Appearance&) const = default;
};

// A surface's colour level: cells whose mean height is at or above the
// value (and below the next level) take the colour.
struct ColorLevel {
  double value = 0;
  COLORREF color = 0;
  bool operator==(const ColorLevel&) const = default;
};

// The series types the kit draws.
enum SeriesType : int32_t {
  BarSeries = 0,
  StackedBarSeries = 1,
  RibbonSeries = 2,
  StackedLineSeries = 3,
  AreaSeries = 4,
  StackedAreaSeries = 5,
  SurfaceSeries = 6,
  PointSeries = 7,
  BubbleSeries = 8,
  StockSeries = 9,
  FloatBarSeries = 10,
  PieSeries = 11,
  RadarSeries = 12,
  PolarSeries = 13,
  ShmooSeries = 14,
};

struct Series {
  int32_t type = 0;
  bool enabled = true;
  bool switch1 = false;
  bool switch2 = false;
  bool switch3 = false;
  std::vector<Appearance> appearances{Appearance{"Appearance1", {}, {}, {}}};
  std::string dataLabelFormat = "%1";
  TextStyle dataLabelText;
  bool showDataLabels = false;
  LineStyle lines;
  float barSize = 70;
  int32_t legendType = 0;
  // The data labels' parts shown: bit 0 the value, 1 the category, 2 the
  // series.
  int32_t textParts = 1;
  // Bars: depth and shift in depth, per cent of a row's depth.
  float barDepth = 70;
  float barOffset = 0;
  // Points: size as a share of a category's width, and style.
  float pointSize = 0.1f;
  int32_t pointStyle = 0;
  // Radar and polar.
  bool showPoints = false;
  TextStyle axisLabelText;
  // Ribbon, and the stacked line's strips.
  int32_t ribbonStyle = 0;
  float ribbonWidth = 0.5f;
  // Surface: levels sorted by value, and settings A to F.
  std::vector<ColorLevel> colorLevels;
  bool fillCells = true;       // A
  bool gridLines = false;      // B
  int32_t settingC = 0;
  int32_t settingD = 0;
  int32_t gridWidth = 1;       // E
  bool colorByLevel = false;   // F
  // The row series' item texts.
  std::string itemTextFormat = "%1";
  bool showItemText = false;
  // How far data labels stand off their item (a share of a pie's radius).
  float labelSpacing = 0.1f;
  // Stock.
  bool useOpen = true;
  bool useClose = true;
  bool useVolume = false;
  int32_t volumeAxis = 0;
  bool defaultLook = false;
  // Shmoo.
  bool hideAllFail = false;
  bool highlightFirstFail = false;
  int32_t firstFailType = 0;
  // Pie: 0 pie, 1 torus, 2 smooth pie; A the height to the radius, B the
  // radius to the size that fits, C the first slice's angle in degrees.
  int32_t pieStyle = 0;
  float pieA = 0.3f;
  float pieB = 1.0f;
  float pieC = 90;
  bool operator==(const Series&) const = default;
};

// Value to FifthValue.
inline constexpr int kPointValues = 5;

struct DataPoint {
  std::array<double, kPointValues> values{};
  std::string label;
  bool hasFill = false;
  FillEffect fill;
  double dateValue = 0;
  // The point's own material, once set.
  bool hasMaterial = false;
  Material material;
  bool operator==(const DataPoint&) const = default;
};

// (category label, value label, series label).
using PointKey = std::array<int32_t, 3>;

struct LegendItem {
  std::string text;
  FillEffect fill;
  bool operator==(const LegendItem&) const = default;
};

struct Legend {
  int32_t mode = 1;
  int32_t style = 0;
  int32_t placement = 0;
  std::vector<LegendItem> items;
  bool operator==(const Legend&) const = default;
};

struct View {
  float rotation = 270;
  float elevation = 20;
  float zoom = 100;
  int32_t projection = 0;
  float offsetX = 0;
  float offsetY = 0;
  // The last predefined projection asked for (0 none).
  int32_t predefined = 0;
  bool operator==(const View&) const = default;
};

struct Frame {
  int32_t outerStyle = 1;
  int32_t innerStyle = 0;
  int32_t bevelWidth = 2;
  bool hasBorder = true;
  int32_t bevelDistance = 0;
  bool operator==(const Frame&) const = default;
};

struct LightSource {
  float x = -2;
  float y = -2;
  float z = -0.5f;
  bool operator==(const LightSource&) const = default;
};

struct EventManager {
  int32_t mouseMode = 0;
  // Left click, left double click, right click, right double click, move.
  std::array<int32_t, 5> responses{1, 1, 1, 1, 1};
  bool operator==(const EventManager&) const = default;
};

enum LabelKind : int { CategoryLabels = 0, ValueLabels = 1, SeriesLabels = 2 };

// Walls and axes by their numbers.
inline constexpr int kWallCount = 5;
inline constexpr int kAxisCount = 6;
// No label collection, series, appearance list or legend holds more; no
// point index reaches it.
inline constexpr int kMaxItems = 1 << 20;

struct ChartModel {
  View view;
  Frame frame;
  FillEffect background{FillEffect::Solid, 0xFFFFFF};
  bool lighting = true;
  int32_t lightScheme = 0;
  std::vector<LightSource> lights{LightSource{}};
  EventManager events;
  Legend legend;
  std::array<Wall, kWallCount> walls;
  std::array<Axis, kAxisCount> axes;
  std::array<std::vector<std::string>, 3> labels;
  std::vector<Series> series;
  std::map<PointKey, DataPoint> points;
  int32_t optionFlags = 0;
  // The plot's depth to its width; 0 lets the rows decide.
  float ratio = 0;
  // The plot's width to its depth; 0 leaves it to the ratio or the rows.
  float proportion = 0;

  ChartModel();
  bool operator==(const ChartModel&) const = default;

  // The point's model, or the defaults for a point never set.
  const DataPoint& PointAt(const PointKey& key) const;
};

}  // namespace korvane::kit3d
