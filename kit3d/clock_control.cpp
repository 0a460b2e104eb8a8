/*
 * Draws a clock in a 3D view and lets a host drive it through COM properties or by dispatch id. A
 * property call changes the control's model, and DrawClock later reads that model to paint a
 * plate, then either digits or a dial with hands. AnalogClockPart is a second door to the same
 * model, so it holds no settings of its own. A one-second window timer asks for the repaints,
 * while the time itself is read afresh by ClockSeconds at each drawing. What is painted carries
 * hit tags, which EventFor turns into event ids.
 */
#include "kit3d/clock_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "kit3d/chart_painter.h"
#include "kit3d/part_base.h"
#include "kit3d/widget_control.h"
#include "platform/kernel/clock.h"

namespace korvane::kit3d {

namespace {

using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;
using korvane::ole::DualCall;
using korvane::ole::DualOut;
using parts::Part;

// SetTimer, KillTimer and the WM_TIMER test must all use this one id, and no other timer on the
// same window may share it.
constexpr UINT_PTR kSecondTimer = 1;
// The base plate's colour.
constexpr COLORREF kPlate = RGB(150, 160, 170);

// The cast is not checked, so the model must really be a ClockModel. That holds for the finder
// below, which is handed only to parts owned by a ClockControl.
ClockModel& ClockOf(ChartModel& model) { return static_cast<ClockModel&>(model); }

// Its target is the whole ClockModel, because the dial's settings are plain fields there. The
// finder given by get_AnalogClock answers the model itself and never null.
class AnalogClockPart final : public Part<AnalogClockPart, IDualAnalogClock, ClockModel> {
 public:
  using Self = AnalogClockPart;
  using Target = ClockModel;
  using Part::Part;

  KIT3D_FIELD(VARIANT_BOOL, HasMarks, hasMarks)
  HRESULT get_MarksShape(LONG* value) override { return ReadField("MarksShape", &ClockModel::marksShape, value); }
  HRESULT put_MarksShape(LONG value) override {
    // Refused before the write, so a bad number leaves the stored shape alone. DrawClock would
    // otherwise take any value but 1 as cubes.
    if (value != 0 && value != 1) return E_INVALIDARG;
    return WriteField("MarksShape", &ClockModel::marksShape, value);
  }
  // The digital time is drawn with this same TextStyle, so a change made through the analog part
  // shows in both modes.
  HRESULT get_HoursTextEx(IDualTextEx** value) override {
    return Child("HoursTextEx", value, [&] {
      return NewTextPart(m_control, ChildPath("HoursTextEx"),
                         Sub<TextStyle>([](ClockModel& m, bool) { return &m.hours; }));
    });
  }
  KIT3D_TABLE(KIT3D_ROW_PROP(1, HasMarks, VT_BOOL, VTS_BOOL), KIT3D_ROW_PROP(2, MarksShape, VT_I4, VTS_I4),
              KIT3D_ROW_GET(3, HoursTextEx, VT_DISPATCH))
};

class ClockControl final : public WidgetControl<IDualClock, ClockModel> {
 public:
  using Self = ClockControl;

  ClockControl() : WidgetControl(CLSID_NClock, DIID_IClockEvents, 'C') {}

  HRESULT get_HasBase(VARIANT_BOOL* value) override { return GetFlag("HasBase", m_model.hasBase, value); }
  HRESULT put_HasBase(VARIANT_BOOL value) override { return PutFlag("HasBase", m_model.hasBase, value); }
  HRESULT get_BaseShape(LONG* value) override { return Number("BaseShape", m_model.baseShape, value); }
  HRESULT put_BaseShape(LONG value) override { return Choice("BaseShape", m_model.baseShape, value); }
  HRESULT get_ClockMode(LONG* value) override { return Number("ClockMode", m_model.clockMode, value); }
  HRESULT put_ClockMode(LONG value) override { return Choice("ClockMode", m_model.clockMode, value); }
  // Each call makes a new part, but all of them view this control's model, so a value put through
  // one is read back through another.
  HRESULT get_AnalogClock(IDualAnalogClock** value) override {
    return Made("AnalogClock", value,
                static_cast<IDualAnalogClock*>(
                    new AnalogClockPart(this, "AnalogClock", [](ChartModel& m, bool) { return &ClockOf(m); })));
  }
  HRESULT get_BaseDepth(FLOAT* value) override { return Number("BaseDepth", m_model.baseDepth, value); }
  // No range is set here. DrawClock clamps the depth to 0 to 10 as it draws, so a stored 25 is
  // painted as 10.
  HRESULT put_BaseDepth(FLOAT value) override { return Put("BaseDepth", m_model.baseDepth, value); }
  HRESULT get_BaseDistance(FLOAT* value) override { return Number("BaseDistance", m_model.baseDistance, value); }
  HRESULT put_BaseDistance(FLOAT value) override { return Put("BaseDistance", m_model.baseDistance, value); }
  HRESULT get_BaseHeight(FLOAT* value) override { return Number("BaseHeight", m_model.baseHeight, value); }
  HRESULT put_BaseHeight(FLOAT value) override { return Put("BaseHeight", m_model.baseHeight, value); }
  HRESULT get_BaseWidth(FLOAT* value) override { return Number("BaseWidth", m_model.baseWidth, value); }
  HRESULT put_BaseWidth(FLOAT value) override { return Put("BaseWidth", m_model.baseWidth, value); }
  HRESULT get_ShowStaticTime(VARIANT_BOOL* value) override {
    return GetFlag("ShowStaticTime", m_model.showStaticTime, value);
  }
  HRESULT put_ShowStaticTime(VARIANT_BOOL value) override {
    return PutFlag("ShowStaticTime", m_model.showStaticTime, value);
  }
  HRESULT get_StaticTime(DOUBLE* value) override { return Number("StaticTime", m_model.staticTime, value); }
  HRESULT put_StaticTime(DOUBLE value) override {
    // ClockSeconds takes the fraction of this value, and an infinity or NaN has none that could be
    // rounded to a second.
    if (!std::isfinite(value)) return E_INVALIDARG;
    return Put("StaticTime", m_model.staticTime, value);
  }
  HRESULT get_StaticTimeStr(BSTR* value) override {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    // The result is cleared before the hook can fail the call, so a caller never finds a stale
    // pointer there. On success the caller owns the string.
    const HRESULT hr = TestHooks::Enter("StaticTimeStr");
    if (hr != S_OK) return hr;
    *value = korvane::ole::BstrFromUtf8(m_model.staticTimeStr);
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT put_StaticTimeStr(BSTR value) override {
    return Put("StaticTimeStr", m_model.staticTimeStr, korvane::ole::Utf8FromBstr(value));
  }

 protected:
  const DispatchTable& Table() const override {
    // Static, so every clock shares one table. Hosts bind to these ids, so they must stay as they
    // are. Id 13 answers both as a method call and as a property read.
    static const DispatchMember kMembers[] = {
        KIT3D_ROW_PROP(1, Redraw, VT_BOOL, VTS_BOOL),
        KIT3D_ROW_PROP(2, HasBase, VT_BOOL, VTS_BOOL),
        KIT3D_ROW_PROP(3, BaseShape, VT_I4, VTS_I4),
        KIT3D_ROW_PROP(4, ClockMode, VT_I4, VTS_I4),
        KIT3D_ROW_GET(5, AnalogClock, VT_DISPATCH),
        KIT3D_ROW_PROP(6, BaseDepth, VT_R4, VTS_R4),
        KIT3D_ROW_PROP(7, BaseDistance, VT_R4, VTS_R4),
        KIT3D_ROW_PROP(8, BaseHeight, VT_R4, VTS_R4),
        KIT3D_ROW_PROP(9, BaseWidth, VT_R4, VTS_R4),
        KIT3D_ROW_PROP(10, ShowStaticTime, VT_BOOL, VTS_BOOL),
        KIT3D_ROW_PROP(11, StaticTime, VT_R8, VTS_R8),
        KIT3D_ROW_GET(12, Background, VT_DISPATCH),
        {13, "Get3DView", DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE,
         &DualOut<&Self::get_3DView>::Call},
        KIT3D_ROW_GET(14, LightModel, VT_DISPATCH),
        KIT3D_ROW_GET(15, LightSourceCollection, VT_DISPATCH),
        KIT3D_ROW_GET(16, EventManager, VT_DISPATCH),
        KIT3D_ROW_PROP(17, StaticTimeStr, VT_BSTR, VTS_BSTR),
        KIT3D_ROW_GET(kDispChartPicture, Picture, VT_DISPATCH),
    };
    static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
    return table;
  }
  void Draw(HDC dc, const RECT& bounds, ChartDrawing& out) override { DrawClock(m_model, dc, bounds, out); }
  // Only a numeral adds a number, its hour. For the other two events the list is left untouched.
  DISPID EventFor(const ChartHit& hit, std::vector<LONG>* numbers) override {
    switch (hit.kind) {
      case ChartHit::Label: *numbers = {hit.a}; return kWidgetEventLabelMouse;
      case ChartHit::Data: return kWidgetEventOwnMouse;
      default: return kWidgetEventBackgroundMouse;
    }
  }
  // With no callback given, the ticks arrive as WM_TIMER in OnMessage.
  void OnWindowCreated() override { ::SetTimer(Window(), kSecondTimer, 1000, nullptr); }
  void OnWindowClosing() override { ::KillTimer(Window(), kSecondTimer); }
  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kSecondTimer) {
      // The timer keeps running while the time is static or redraw is off, and just the repaint is
      // skipped. Switching back therefore needs no restart, and a late or merged tick causes no
      // drift because ticks are not counted.
      if (!m_model.showStaticTime && m_redraw) Repaint();
      return 0;
    }
    return WidgetControl::OnMessage(window, message, wParam, lParam);
  }

 private:
  // Private, so a clock can't be put on the stack or deleted from outside; its life is governed by
  // its reference count.
  ~ClockControl() override = default;

  // For the two-way settings: anything but 0 or 1 is refused before Put, leaving the field
  // unchanged.
  HRESULT Choice(const char* member, int32_t& field, LONG value) {
    if (value != 0 && value != 1) return E_INVALIDARG;
    return Put(member, field, static_cast<int32_t>(value));
  }
};

}  // namespace

int ClockSeconds(const ClockModel& model) {
  if (model.showStaticTime) {
    // An OLE date's time of day is its fraction's size, on either side of
    // 30 December 1899.
    const double fraction = std::fabs(model.staticTime - std::trunc(model.staticTime));
    // A date of -1.25 has the fraction 0.25, which gives 21600 seconds, or 06:00. The remainder is
    // needed because a fraction just under 1 can round up to 86400, which must become midnight,
    // keeping the result within 0 to 86399.
    return static_cast<int>(std::lround(fraction * 86400.0)) % 86400;
  }
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

void DrawClock(const ClockModel& model, HDC dc, const RECT& bounds, ChartDrawing& out) {
  const bool round = model.baseShape == 1;
  // The lower limit keeps the divisions by width below away from zero. A disc ignores BaseHeight
  // and takes its width for both sides.
  const double width = std::max(0.1f, model.baseWidth);
  const double height = round ? width : std::max(0.1f, model.baseHeight);
  const double plate = std::clamp(static_cast<double>(model.baseDepth), 0.0, 10.0);
  const double gap = std::clamp(static_cast<double>(model.baseDistance), 0.0, 10.0);
  // Plate and gap together, as a share of the width. The minimum keeps the division by depth below
  // valid when both are 0.
  const double depth = std::max(0.05, (plate + gap) / width);
  // Read once, so that all three hands or all the digits show the same second.
  const int seconds = ClockSeconds(model);
  ChartPainter painter(model, dc, bounds, out);
  painter.PaintWidget(height / width, depth, [&](ChartPainter& p) {
    const ChartHit clock{ChartHit::Data};
    const double front = 0.5;
    const double plateBack = -0.5;
    // The box runs from -0.5 to 0.5 on each axis. With width 4, plate 0.2 and gap 0.4 the depth is
    // 0.15, so the plate takes a third of it and ends near -0.17. The rest is the gap up to the
    // front.
    const double plateFront = plateBack + plate / width / depth;
    if (model.hasBase) {
      if (round) {
        std::vector<std::pair<double, double>> disc;
        for (int i = 0; i < 48; ++i) {
          const double a = i * 2 * std::acos(-1.0) / 48;
          disc.push_back({0.5 * std::cos(a), 0.5 * std::sin(a)});
        }
        p.Prism(disc, plateBack, plateFront, kPlate, clock);
      } else {
        p.Box(-0.5, -0.5, plateBack, 0.5, 0.5, plateFront, kPlate, clock);
      }
    }
    const COLORREF text = model.hours.fill.FaceColor();
    if (model.clockMode == 0) {
      char digits[16];
      // For example, 49530 seconds prints as 13:45:30.
      std::snprintf(digits, sizeof digits, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
      p.SetTextHeight(0.18);
      p.DrawText(model.hours, digits, 0, 0, front, 'G', 'C', clock, false);
      return;
    }
    // The dial fills the smaller side; y runs over the box's height share.
    const double aspect = height / width;
    const double radius = 0.42 * std::min(1.0, aspect);
    // Angle 0 points up and grows towards positive x. Dividing y by the aspect keeps the dial
    // round: on a 4 by 3 plate the radius 0.315 becomes 0.42 of the height.
    const auto at = [&](double angle, double r) {
      return Corner{r * std::sin(angle), r * std::cos(angle) / aspect, front};
    };
    const double pi = std::acos(-1.0);
    p.SetTextHeight(0.08 * std::min(1.0, aspect));
    for (int hour = 1; hour <= 12; ++hour) {
      const double angle = hour * pi / 6;
      if (model.hasMarks) {
        const Corner mark = at(angle, radius);
        const double half = 0.025;
        if (model.marksShape == 1)
          p.Ball(mark, half, text, clock);
        else
          p.Box(mark[0] - half, mark[1] - half / aspect, front - 0.1, mark[0] + half, mark[1] + half / aspect, front,
                text, clock);
      }
      const Corner numeral = at(angle, radius * 0.78);
      p.DrawText(model.hours, std::to_string(hour), numeral[0], numeral[1], front, 'G', 'C',
                 ChartHit{ChartHit::Label, hour}, false);
    }
    // A four-cornered hand with its tip at the length and a short tail on the far side of the
    // centre.
    const auto hand = [&](double angle, double length, double half, COLORREF color) {
      const Corner tip = at(angle, length);
      const Corner left = at(angle - pi / 2, half);
      const Corner right = at(angle + pi / 2, half);
      p.Polygon({left, tip, right, at(angle + pi, half * 2)}, color, clock);
    };
    // At 13:45:30 the remainder is 6330 of 43200 seconds, which turns the hour hand 52.75 degrees,
    // so it creeps between numerals.
    hand((seconds % 43200) / 43200.0 * 2 * pi, radius * 0.5, 0.03, 0x202020);
    hand((seconds % 3600) / 3600.0 * 2 * pi, radius * 0.75, 0.02, 0x202020);
    hand((seconds % 60) / 60.0 * 2 * pi, radius * 0.85, 0.006, RGB(200, 0, 0));
  });
}

HRESULT CreateClockControl(REFIID riid, void** ppv) { return CreateWidgetControl<ClockControl>(riid, ppv); }

}  // namespace korvane::kit3d
