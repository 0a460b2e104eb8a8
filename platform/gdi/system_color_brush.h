// Brush arguments that name a system colour. The fill calls (FillRect,
// FrameRect, FillRgn, FrameRgn) accept a system colour index plus one in place
// of a brush, as window classes and controls pass it. The window system owns
// the system colours and tells the drawing layer how to find their brushes.
#pragma once

#include <memory>

#include "platform/gdi/gdi_types.h"

namespace korvane {

using SystemColorBrushSource = HBRUSH (*)(int colorIndex);

// Installs the function that gives the brush of a system colour.
void SetSystemColorBrushSource(SystemColorBrushSource source);

namespace gdi {

class Brush;

// The brush behind a brush argument: a real brush handle, or a system colour
// index plus one (values 1 to 31) when a source is installed; null otherwise.
std::shared_ptr<Brush> LookupFillBrush(HBRUSH brush);
// The brush handle that a brush argument stands for (the system colour's brush
// for an index plus one), for callers that look it up with other handles.
HBRUSH ResolveFillBrush(HBRUSH brush);

}  // namespace gdi
}  // namespace korvane
