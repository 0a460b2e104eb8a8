// Three charts built and drawn the way the action language builds them:
// through the registry, element creation and property settings. The render
// program draws them for people to look at, the tests against golden
// pictures.
//
// - a 2-D pie matrix of four series, labels kept apart with leader lines;
// - a nested 3-D doughnut of three rings, outlined and lit;
// - a 3-D column chart of three series with its X, Y and Z axes;
// and three edge cases: a column chart whose values are all zero (flat
// columns over a "0" axis), a one-series column chart on category axes of
// their default kind, and a 3-D pie whose values sum past the largest
// double.
#pragma once

#include <string>
#include <vector>

class CDC;
class KcGraphicCanvas;

namespace plotsrv_scenes {

enum class Scene { PieMatrix, Doughnut, Columns, ZeroColumns, OneSeriesColumns, HugePie };

// The scenes' picture size at 96 dpi (6.667 by 5 inches).
inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// Builds the chart of the scene on the canvas and draws it into the device
// context, which shows the whole picture.
void DrawScene(Scene scene, KcGraphicCanvas* canvas, CDC& dc);
std::string SceneName(Scene scene);
// Builds and draws a 3-D column chart of one series per row of values, as
// the Columns scene is built (the benchmarks' column chart of any size).
void DrawColumnChart(const std::vector<std::vector<double>>& values, KcGraphicCanvas* canvas, CDC& dc);
// Builds and draws a lit 3-D pie of one slice per value, as the HugePie
// scene is built (the benchmarks' pie of any size).
void DrawPieChart(const std::vector<double>& values, KcGraphicCanvas* canvas, CDC& dc);

}  // namespace plotsrv_scenes
