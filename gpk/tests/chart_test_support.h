// A headless canvas with a window to measure on, a visitor that records an
// axis's increments, and the placing of a Cartesian axis locator over a plot
// area, for the tests of axes, bars and charts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/axes/axis_incr_visitor.h"
#include "gpk/axes/axis_locator.h"
#include "gpk/axes/axis_obj.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/std_canvas_test_host.h"

namespace gpk_test {

class ChartCanvas {
 public:
  ChartCanvas(int width, int height)
      : m_host(width, height), m_canvas(new KcGraphicCanvas(m_host.wnd())) {
    m_canvas->SetViewWidth(width);
    m_canvas->SetViewHeight(height);
    const KcWPoint topLeft(0, height);
    m_canvas->SetKorscopepoint(&topLeft);
  }
  ChartCanvas(const ChartCanvas&) = delete;
  ChartCanvas& operator=(const ChartCanvas&) = delete;
  ~ChartCanvas() {
    m_canvas->DetachWindow();
    m_canvas->Release();
  }
  KcGraphicCanvas* get() const { return m_canvas; }
  operator KcGraphicCanvas*() const { return m_canvas; }
  // World units per inch.
  double WorldPerInch() const {
    double world = 0;
    m_canvas->InchesToWorldDim(1.0, &world, false);
    return world;
  }

 private:
  CanvasHostWindow m_host;
  KcGraphicCanvas* m_canvas;
};

// Places an axis on the plot area given in inches (centre, width, height).
inline void PlaceAxis(KcAxisObj* axis, KcWPoint centre, double width, double height) {
  KcPropertyContext context;
  axis->SetPlotAreaCenter(&context, &centre);
  axis->SetPlotAreaDimensions(&context, width, height);
}

struct Increment {
  char kind;  // 'I' OnIncrement, 'M' major, 'm' minor
  double position;
  std::string first;
  std::string second;
};

class RecordingVisitor : public KcAxisIncrVisitor {
 public:
  bool OnIncrement(double position, const CString& first, const CString& second) override {
    seen.push_back({'I', position, std::string(first), std::string(second)});
    return true;
  }
  bool OnMajorIncrement(double position, const CString& label) override {
    seen.push_back({'M', position, std::string(label), ""});
    return true;
  }
  bool OnMinorIncrement(double position, const CString& label) override {
    seen.push_back({'m', position, std::string(label), ""});
    return true;
  }
  std::vector<Increment> Of(char kind) const {
    std::vector<Increment> result;
    for (const Increment& increment : seen)
      if (increment.kind == kind) result.push_back(increment);
    return result;
  }
  std::vector<Increment> seen;
};

// A context that places data through the locator on the plot area whose
// centre is given in inches: a translation to the centre, then the locator.
class PlotContext : public CollectingContext {
 public:
  PlotContext(KcCartesianAxisLocator* locator, KcWPoint centre) {
    auto* translation = new KcTranslation(centre.x, centre.y);
    PushTransform(translation);
    translation->Release();
    PushTransform(locator);
  }
};

}  // namespace gpk_test
