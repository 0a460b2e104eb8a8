// The Korvane 3D kit's clock control (class NClock): a clock drawn through
// the chart's view transform (chart_painter.h) and driven through
// IDualClock; its shared plumbing is widget_control.h.
//
// Analog (ClockMode 1): a dial of twelve marks (cubes or spheres) and the
// hour numerals in the analog clock's HoursTextEx look, with hour, minute
// and second hands; digital (0): the time as "HH:MM:SS" in the same look;
// both in front of the base plate when HasBase. It shows the current time
// (repainting every second while its window lives) or, with
// ShowStaticTime, the time of day of StaticTime. The mouse over a numeral
// fires 51 LabelMouseEvent (its hour), over the clock 52 ClockMouseEvent,
// elsewhere 50 BackgroundMouseEvent.
#pragma once

#include <string>

#include "kit3d/chart_drawing.h"
#include "kit3d/chart_model.h"

// The clock control's class (NClock).
inline constexpr CLSID CLSID_NClock = {0x730EA36A, 0x856A, 0x11D3, {0xBA, 0x35, 0x52, 0x54, 0x00, 0xE6, 0x1E, 0xDC}};

namespace korvane::kit3d {

struct ClockModel : ChartModel {
  bool hasBase = true;
  // 0 a rectangle, 1 a disc.
  int32_t baseShape = 1;
  // 0 digital, 1 analog.
  int32_t clockMode = 1;
  bool hasMarks = true;
  // 0 cubes, 1 spheres.
  int32_t marksShape = 0;
  TextStyle hours{false, 0.1f, FillEffect{FillEffect::Solid, 0}, Material{}, FontState{"Arial", 100000, true}};
  float baseDepth = 0.2f;
  float baseDistance = 0.4f;
  float baseHeight = 3;
  float baseWidth = 4;
  bool showStaticTime = false;
  double staticTime = 0;
  // Kept for the host; not drawn.
  std::string staticTimeStr;
};

// The time shown: seconds since midnight.
int ClockSeconds(const ClockModel& model);
void DrawClock(const ClockModel& model, HDC dc, const RECT& bounds, ChartDrawing& out);

// A new clock control asked for the interface.
HRESULT CreateClockControl(REFIID riid, void** ppv);

}  // namespace korvane::kit3d
