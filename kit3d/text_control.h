// The Korvane 3D kit's text control (class N3dText): a text in extruded 3D
// letters drawn through the chart's view transform (chart_painter.h) and
// driven through IDual3dText; its shared plumbing is widget_control.h.
//
// The text stands centred in the picture, its lines from the top, each in
// TextFont with its faces in FillEffect's colour; TextExtrusion deep it
// shows a back layer of the letters in the colour darkened. The mouse over
// a letter fires 52 TextMouseEvent, elsewhere 50 BackgroundMouseEvent.
#pragma once

#include <string>

#include "kit3d/chart_drawing.h"
#include "kit3d/chart_model.h"

// The text control's class (N3dText).
inline constexpr CLSID CLSID_N3dText = {0xAC983F78, 0x0792, 0x11D3, {0xBA, 0x65, 0x9F, 0x5D, 0x8B, 0x92, 0xF1, 0x09}};

namespace korvane::kit3d {

struct TextModel : ChartModel {
  std::string text;
  // The letters' font, fill, material and extrusion (TextExtrusion).
  TextStyle style{false, 0.1f, FillEffect{FillEffect::Solid, 0x808080}, Material{}, FontState{"Arial", 100000}};
  float lineSpacing = 0.1f;
};

void DrawText3D(const TextModel& model, HDC dc, const RECT& bounds, ChartDrawing& out);

// A new text control asked for the interface.
HRESULT CreateTextControl(REFIID riid, void** ppv);

}  // namespace korvane::kit3d
