// What the 3D widgets (the 3D text, clock and legend objects) share: their
// event tables (names and parameters), the firing of their events, the
// plain frame (the overriding view and mouse mode are the charts',
// chart_format.h), the guard around their
// calls into the kit, and their hosts' way of making and printing the
// kit's control.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>

#include "axl/charts3d/chart_events.h"
#include "axl/charts3d/chart_format.h"
#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "kit3d/kit3d_interfaces.h"
#include "platform/afx/cstring.h"

class KcVariableDLP;

namespace korvane::charts3d {

// One event of a widget: its dispatch id, its name's string id, its own
// integer parameters (up to two) and whether the thirteen mouse parameters
// and then DataValue (a string) follow.
struct WidgetEvent {
  LONG id;
  UINT nameId;
  const char* params[2];
  bool mouse;
  bool dataValue;
};

bool WidgetEventDispIds(std::span<const WidgetEvent> events, CDWordArray& ids);
// A name that cannot be loaded is reported (1016) and answers false.
bool WidgetEventName(std::span<const WidgetEvent> events, LONG id, CString& name);
// The parameters without values, in the order the event carries them: its
// own, the thirteen mouse parameters, DataValue; false for an id outside
// the table.
bool WidgetEventParams(std::span<const WidgetEvent> events, LONG id, KcVariableDLP* params);

// Initialization and AfterQuery: at once, to the host's execution object,
// with the control and no parameters; nothing without a display manager, a
// host or an owner.
void FireWidgetEvent(KcControlObj* object, LONG id, IDispatch* control);
// A mouse event, posted through the host to the scene's event methods: its
// own integers (named as the table names them), the mouse state, then the
// data value when the event has one; nothing without a host or control.
void PostWidgetMouseEvent(KcControlObj* object, std::span<const WidgetEvent> events, LONG id, IDispatch* control,
                          std::initializer_list<LONG> own, const MouseEventValues& mouse,
                          const CString& dataValue = CString());

// The background's frame without style, bevel or border: four puts, each
// through a fresh background and frame.
template <class Widget>
void PlainWidgetFrame(Widget* widget) {
  widget->GetBackground()->GetFrame()->PutOuterStyle(0);
  widget->GetBackground()->GetFrame()->PutInnerStyle(0);
  widget->GetBackground()->GetFrame()->PutBevelWidth(0);
  widget->GetBackground()->GetFrame()->PutHasBorder(VARIANT_FALSE);
}

// Runs a widget's apply operation: a failed kit call (ComError) ends it,
// is reported once through the object's OnControlError (30377 with the
// object's name and the error) and `recover` runs (redraw back on); the
// answer is whether the operation ran through.
bool GuardWidgetCall(KcControlObj* object, const std::function<void()>& apply, const std::function<void()>& recover);

// The host's template control `id` subclassed into `window` and its
// interface `iid` asked for, with a reference for the caller; null (the
// "Query interace failed" box shown) when the control does not answer it.
// *attached tells whether the subclassing worked.
IDispatch* AttachWidgetControl(KcControlHostWnd* host, UINT id, CWnd& window, const IID& iid, bool* attached);
// The control's interface `iid`, with a reference for the caller, or null.
IDispatch* WidgetDispatchOf(CWnd& window, const IID& iid);
// Into a printing context of the owner's: the picture at the host's size
// (the picture's bitmap deleted afterwards); false (nothing drawn) for a
// context of another kind.
bool PrintWidgetPicture(KcControlHostWnd* host, KcControlObj* owner, IPictureDisp* picture, CDC* dc);

}  // namespace korvane::charts3d
