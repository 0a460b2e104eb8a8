// The mouse state that the 3D kit's controls pass with their mouse events,
// read from the control's mouse-state object and handed to the world's
// event methods as thirteen built-in parameters. The 3D chart, text, clock,
// legend and pie hosts share these.
#pragma once

#include <array>

#include "platform/ole/com_base.h"

class KcVariableDLP;
struct IDispatch;

namespace korvane::charts3d {

// The thirteen values in their order: MouseAction (0 left click, 1 left
// double click, 2 right click, 3 right double click, 4 move), MouseX,
// MouseY, Hwnd, then LeftAlt, RightAlt, LeftShift, RightShift, LeftControl,
// RightControl, Alt, Shift and Control as -1 or 0.
inline constexpr int kMouseValueCount = 13;
using MouseEventValues = std::array<LONG, kMouseValueCount>;

// The parameters' names in that order; the first four are integers, the
// rest booleans.
extern const char* const kMouseParamNames[kMouseValueCount];

// Reads the mouse-state object's properties 0 to 12 through IDispatch
// (VT_I4 for the first four, VT_BOOL for the rest) into the values. The
// caller keeps its reference. A failed read answers its result, the values
// read so far kept and the rest 0; a null object E_POINTER.
HRESULT ReadMouseEventArgs(IDispatch* mouseState, MouseEventValues* values);

// Appends the thirteen parameters with their values: built-in variables,
// integers (field type 6) and booleans (1).
void CreateMouseEventParams(KcVariableDLP* list, const MouseEventValues& values);

// Appends the same thirteen parameters without values: the form that
// describes an event's parameters.
void GetMouseEventParams(KcVariableDLP* list);

}  // namespace korvane::charts3d
