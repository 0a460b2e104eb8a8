/*
 * Implements a control that shows lines of text as extruded letters, and the drawing behind it.
 * The control keeps its state in a TextModel; its property methods read and write that model, and
 * its font, fill and material objects reach the model through small finder functions. When a
 * picture is needed, Draw hands the model to DrawText3D, which lays out the lines and paints them
 * through a ChartPainter. The hit kinds given while painting are what EventFor later uses to
 * choose the mouse event.
 */
#include "kit3d/text_control.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "kit3d/chart_painter.h"
#include "kit3d/part_base.h"
#include "kit3d/widget_control.h"

namespace korvane::kit3d {

namespace {

using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;
using korvane::ole::DualCall;
using korvane::ole::DualOut;

// The cast is unchecked. It holds because the finders below belong to a TextControl, whose model
// is a TextModel; using one with another control's model would be undefined behaviour.
TextModel& TextOf(ChartModel& model) { return static_cast<TextModel&>(model); }

class TextControl final : public WidgetControl<IDual3dText, TextModel> {
 public:
  using Self = TextControl;

  TextControl() : WidgetControl(CLSID_N3dText, DIID__DNGLTextEvents, 'T') {}

  // The string handed back is a new BSTR that the caller frees. Whatever the test hook returns
  // other than S_OK ends the call before *value is written.
  HRESULT get_Text(BSTR* value) override {
    if (value == nullptr) return E_POINTER;
    const HRESULT hr = TestHooks::Enter("Text");
    if (hr != S_OK) return hr;
    *value = korvane::ole::BstrFromUtf8(m_model.text);
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT put_Text(BSTR value) override { return Put("Text", m_model.text, korvane::ole::Utf8FromBstr(value)); }
  HRESULT get_TextFont(IFontDisp** value) override {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    const HRESULT hr = TestHooks::Enter("TextFont");
    if (hr != S_OK) return hr;
    // The finder works out the address from the model it is given at each call, so no pointer into
    // a model is kept. The style is a direct member of TextModel, so this finder never gives null.
    return FontOf("TextFont", [](ChartModel& m, bool) { return &TextOf(m).style; }, value);
  }
  HRESULT get_TextExtrusion(FLOAT* value) override { return Number("TextExtrusion", m_model.style.extrusion, value); }
  HRESULT put_TextExtrusion(FLOAT value) override { return Put("TextExtrusion", m_model.style.extrusion, value); }
  HRESULT get_LineSpacing(FLOAT* value) override { return Number("LineSpacing", m_model.lineSpacing, value); }
  HRESULT put_LineSpacing(FLOAT value) override { return Put("LineSpacing", m_model.lineSpacing, value); }
  HRESULT get_FillEffect(IDualFillEffect** value) override {
    return Made("FillEffect", value,
                NewFillPart(this, "FillEffect", [](ChartModel& m, bool) { return &TextOf(m).style.fill; }));
  }
  HRESULT get_Material(IDualMaterial** value) override {
    return Made("Material", value,
                NewMaterialPart(this, "Material", [](ChartModel& m, bool) { return &TextOf(m).style.material; }));
  }

 protected:
  // The rows and the table are static: they are built on the first call and shared by all text
  // controls. Row 8 answers under the name Get3DView both as a method call and as a property read.
  const DispatchTable& Table() const override {
    static const DispatchMember kMembers[] = {
        KIT3D_ROW_PROP(1, Text, VT_BSTR, VTS_BSTR),
        KIT3D_ROW_GET(2, TextFont, VT_DISPATCH),
        KIT3D_ROW_PROP(3, TextExtrusion, VT_R4, VTS_R4),
        KIT3D_ROW_PROP(4, LineSpacing, VT_R4, VTS_R4),
        KIT3D_ROW_PROP(5, Redraw, VT_BOOL, VTS_BOOL),
        KIT3D_ROW_GET(6, FillEffect, VT_DISPATCH),
        KIT3D_ROW_GET(7, Material, VT_DISPATCH),
        {8, "Get3DView", DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE,
         &DualOut<&Self::get_3DView>::Call},
        KIT3D_ROW_GET(9, LightSourceCollection, VT_DISPATCH),
        KIT3D_ROW_GET(10, Background, VT_DISPATCH),
        KIT3D_ROW_GET(11, LightModel, VT_DISPATCH),
        KIT3D_ROW_GET(12, EventManager, VT_DISPATCH),
        KIT3D_ROW_GET(kDispChartPicture, Picture, VT_DISPATCH),
    };
    static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
    return table;
  }
  void Draw(HDC dc, const RECT& bounds, ChartDrawing& out) override { DrawText3D(m_model, dc, bounds, out); }
  // Only the front layer of the letters is drawn with a Label hit. The darkened back layer carries
  // a Background hit, so the mouse over the visible extrusion counts as background.
  DISPID EventFor(const ChartHit& hit, std::vector<LONG>*) override {
    return hit.kind == ChartHit::Label ? kWidgetEventOwnMouse : kWidgetEventBackgroundMouse;
  }

 private:
  ~TextControl() override = default;
};

// Each channel is halved on its own, rounding down, so the grey 0x808080 becomes 0x404040.
COLORREF Darker(COLORREF color) { return RGB(GetRValue(color) / 2, GetGValue(color) / 2, GetBValue(color) / 2); }

}  // namespace

void DrawText3D(const TextModel& model, HDC dc, const RECT& bounds, ChartDrawing& out) {
  std::vector<std::string> lines;
  // Splitting at '\n' keeps empty lines in the middle as blank rows, while a newline at the very
  // end adds no row. An empty text gives no lines at all.
  std::stringstream text(model.text);
  for (std::string line; std::getline(text, line, '\n');) lines.push_back(line);
  // The box is square (so that the letters keep their shape); a line is a
  // fifth of its width high, less when the lines would not fit, and the
  // lines stand centred one under the other.
  const double spacing = std::clamp(static_cast<double>(model.lineSpacing), 0.0, 10.0);
  // At least one line is assumed, so that an empty text can't make the divisor below zero or
  // negative.
  const int count = std::max<int>(1, static_cast<int>(lines.size()));
  // The 0.9 leaves a margin when many lines share the box. With spacing 0.1, two lines would get
  // 0.9 / 2.1 = 0.43 and are held to 0.2; ten lines get 0.9 / 10.9 = 0.083.
  const double line = std::min(0.2, 0.9 / (count + (count - 1) * spacing));
  const double depth = std::clamp(static_cast<double>(model.style.extrusion), 0.0, 1.0) * line;
  ChartPainter painter(model, dc, bounds, out);
  // The box keeps a depth of at least 0.02 even for flat text; whether a back layer appears is
  // decided by depth itself, further down.
  painter.PaintWidget(1.0, std::max(depth, 0.02), [&](ChartPainter& p) {
    p.SetTextHeight(line);
    // The letters are as high as a line at 10 points (the font's size
    // scales them from there): a pixel is three quarters of a point.
    const POINT low = p.Device(0, -line / 2, 0.5);
    // Both ends of the line height are projected on the front plane, so the font size follows the
    // current view and picture size.
    const POINT high = p.Device(0, line / 2, 0.5);
    const double pixels = std::hypot(static_cast<double>(high.x - low.x), static_cast<double>(high.y - low.y));
    TextStyle front = model.style;
    front.font.size = static_cast<int64_t>(std::clamp(pixels * 7500.0 * model.style.font.size / 100000.0, 10000.0,
                                                      100000000.0));
    TextStyle back = front;
    back.fill = FillEffect{FillEffect::Solid, Darker(model.style.fill.FaceColor())};
    // Half the height of the whole block puts its middle at y = 0. Two lines of 0.2 with spacing
    // 0.1 make 0.42, so top is 0.21 and the line centres lie at 0.11 and -0.11.
    const double top = (count * line + (count - 1) * spacing * line) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
      const double y = top - line / 2 - static_cast<double>(i) * line * (1 + spacing);
      if (depth > 0) p.DrawText(back, lines[i], 0, y, -0.5, 'G', 'C', ChartHit{ChartHit::Background}, false);
      p.DrawText(front, lines[i], 0, y, 0.5, 'G', 'C', ChartHit{ChartHit::Label, static_cast<int>(i)}, false);
    }
  });
}

HRESULT CreateTextControl(REFIID riid, void** ppv) { return CreateWidgetControl<TextControl>(riid, ppv); }

}  // namespace korvane::kit3d
