// The base of the 3D text, clock and legend objects (text3d_obj.h,
// clock3d_obj.h, legend3d_obj.h): a control object with the properties the
// 3D widgets share (the hidden ScriptMode 15, DefaultFormatting 16,
// AboutData 99 and DispatchData 100; Title, Font, Overrides, the view's
// Rotation, Elevation, Zoom and ProjectionType, and MouseMode, under the
// text's and clock's dispatch ids 17 to 24 or a class's own), the widget's
// lock and busy flag, the event table and mouse firers, and the drawing
// that prints the control's picture off the screen.
#pragma once

#include <atomic>
#include <initializer_list>
#include <span>

#include "axl/charts3d/widgets3d.h"
#include "axl/controls/control_obj.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/string_field.h"

class KcWidget3DObj : public KcControlObj {
 public:
  // The widgets' event ids.
  enum KeEventDispIds : LONG {
    Initialization = -1,
    BackgroundMouse = 50,
    LabelMouse = 51,
    OwnMouse = 52,
    OwnMouseClick = 105,
  };
  enum : LONG {
    LocationDispId = 1,
    WidthDispId = 2,
    HeightDispId = 3,
    BorderTypeDispId = 5,
    VisibilityDispId = 6,
    ScriptModeDispId = 15,
    DefaultFormattingDispId = 16,
    TitleDispId = 17,
    FontDispId = 18,
    OverridesDispId = 19,
    RotationDispId = 20,
    ElevationDispId = 21,
    ZoomDispId = 22,
    ProjectionTypeDispId = 23,
    MouseModeDispId = 24,
    AboutDataDispId = 99,
    DispatchDataDispId = 100,
  };

  KcSFBool GetScriptMode() const { return m_scriptMode; }
  KcSFBool GetDefaultFormatting() const { return m_defaultFormatting; }
  KcSFBool GetOverrides() const { return m_overrides; }
  KcSFFloat GetRotation() const { return m_rotation; }
  KcSFFloat GetElevation() const { return m_elevation; }
  KcSFFloat GetZoom() const { return m_zoom; }
  KcSFEnum GetProjectionType() const { return m_projectionType; }
  KcSFEnum GetMouseMode() const { return m_mouseMode; }
  KcSFString GetAboutData() const { return m_aboutData; }
  KcSFString GetDispatchData() const { return m_dispatchData; }
  bool SetScriptMode(const KcSFBool& value) { return m_scriptMode = value, true; }
  bool SetDefaultFormatting(const KcSFBool& value) { return m_defaultFormatting = value, true; }
  bool SetOverrides(const KcSFBool& value) { return m_overrides = value, true; }
  bool SetRotation(const KcSFFloat& value) { return m_rotation = value, true; }
  bool SetElevation(const KcSFFloat& value) { return m_elevation = value, true; }
  bool SetZoom(const KcSFFloat& value) { return m_zoom = value, true; }
  bool SetProjectionType(const KcSFEnum& value) { return m_projectionType = value, true; }
  bool SetMouseMode(const KcSFEnum& value) { return m_mouseMode = value, true; }
  bool SetAboutData(const KcSFString& value) { return m_aboutData = value, true; }
  bool SetDispatchData(const KcSFString& value) { return m_dispatchData = value, true; }
  bool IsBusy() const { return m_busy; }
  // Default formatting applies: DefaultFormatting on and ScriptMode off.
  bool IsDefaultFormattingOn() const { return m_defaultFormatting.GetValue() && !m_scriptMode.GetValue(); }

  // A class's own dispatch ids of the shared rows that move.
  struct MovedIds {
    LONG title = TitleDispId;
    LONG font = FontDispId;
    LONG overrides = OverridesDispId;
    LONG rotation = RotationDispId;
    LONG elevation = ElevationDispId;
    LONG zoom = ZoomDispId;
    LONG projectionType = ProjectionTypeDispId;
    LONG mouseMode = MouseModeDispId;
  };

  // The control's dual interface while the host and its control window
  // live, with a reference for the caller; null otherwise.
  IDispatch* GetWidgetControl() const;

  // Initialization at once to the host's execution object.
  void FireEvent(KeEventDispIds id, IDispatch* control);
  void FireInitialization(IDispatch* control) { FireEvent(Initialization, control); }
  using MouseValues = korvane::charts3d::MouseEventValues;
  void FireBackgroundMouse(const MouseValues& mouse);
  void FireLabelMouse(LONG itemIndex, const MouseValues& mouse);

  bool GetEventDispIds(CDWordArray& ids) const override;
  bool GetEventName(LONG id, CString& name) const override;
  bool GetEventParams(LONG id, KcVariableDLP* params) const override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  void OnPropertiesBegin(KcPropertyContext* context) override;

  // Off the screen the control prints its picture; on it the windows paint.
  void PerformDraw(KcDrawContext* dc) override { DrawOnScreenElsePrint(dc); }
  DWORD GetExWindowStyle() const override {
    return KcControlObj::GetExWindowStyle() & ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  }

 protected:
  KcWidget3DObj(const CString& name, KcGraphicCanvas* canvas, const IID& iid,
                std::span<const korvane::charts3d::WidgetEvent> events, double elevation,
                const MovedIds& ids);
  ~KcWidget3DObj() override = default;

  // A mouse event of the table: its own integers, the mouse state, the
  // data value when the event has one.
  void PostMouse(LONG id, std::initializer_list<LONG> own, const MouseValues& mouse,
                 const CString& dataValue = CString());
  // The base's id of a class's id (-1 for a base id the class moved).
  LONG SharedId(LONG dispId) const;
  // The widget's own mouse event: a left click (action 0) is the click
  // event (105), any other action the mouse event (52).
  void FireOwnMouse(const MouseValues& mouse, bool click);
  // The shared rows of SetPropertyEx; false in *handled for another id.
  bool SetSharedProperty(KcPropertyContext* context, const CString& identifier, LONG dispId, KcFieldVariant& value,
                         bool* handled);
  // A number of a row clipped as the widgets' numbers are (a negative value
  // 0 with a warning, at most 32767 with an error); false for a value that
  // is no number (reported as a bad type of `expected`).
  bool ClippedNumber(KcPropertyContext* context, const CString& identifier, LONG dispId, KcFieldVariant& value,
                     KeFieldType expected, double* number);
  // The view and the mouse mode of the overrides into the control.
  void OverrideViewAndMouse(IDual3DView* view, IDualEventManager* events);

  const IID& m_iid;
  MovedIds m_ids;
  std::span<const korvane::charts3d::WidgetEvent> m_events;
  std::atomic<bool> m_busy{false};
  CCriticalSection m_widgetLock;
  KcSFBool m_scriptMode{false};
  KcSFBool m_defaultFormatting{true};
  KcSFBool m_overrides{false};
  KcSFFloat m_rotation{270.0};
  KcSFFloat m_elevation{0.0};
  KcSFFloat m_zoom{120.0};
  KcSFEnum m_projectionType{0};
  KcSFEnum m_mouseMode{0};
  KcSFString m_aboutData;
  KcSFString m_dispatchData;
};

// A widget's host window: the kit's control of the template, its window
// subclassed, its mouse events turned into the widget's. The creation runs
// the widget's start-up step (StartUp) between the stored state and
// Initialization.
class KcWidget3DHost : public KcControlHostWnd {
 public:
  CWnd* GetControlWnd() const override {
    return m_controlWnd.m_hWnd != nullptr ? const_cast<CWnd*>(&m_controlWnd) : nullptr;
  }
  // Drops one reference of the control (the argument is not looked at).
  void ReleaseDispatch(IDispatch* control);
  void OnInitialUpdate() override {}
  // The load-failure string through the owner's error report.
  void OnFailToLoadControls() override;
  // Into a printing context: the control's picture at the host's size.
  void PaintChildWindows(HWND window, CDC* dc, CPoint point) override;

  void OnBackgroundMouse(LPDISPATCH state);
  void OnLabelMouse(long itemIndex, LPDISPATCH state);

 protected:
  KcWidget3DHost(KcWidget3DObj* owner, UINT templateId, UINT controlId, const IID& iid, UINT failureId);
  // The widget's start-up step on its control (redraw is off), and its
  // Redraw put.
  virtual void StartUp(IDispatch* control) = 0;
  virtual void PutRedraw(IDispatch* control, bool redraw) = 0;
  // The control's interface with a reference for the caller, or null.
  IDispatch* WidgetDispatch();
  KcWidget3DObj* EventWidget(LPDISPATCH state, KcWidget3DObj::MouseValues& mouse);
  // A kit event for the site widget of the class: fire(widget, mouse) with
  // the mouse state read; a failed control call while the event is built
  // drops the event.
  template <class Widget, class Fire>
  void FireFrom(LPDISPATCH state, Fire fire) {
    KcWidget3DObj::MouseValues mouse{};
    auto* widget = dynamic_cast<Widget*>(EventWidget(state, mouse));
    if (widget == nullptr) return;
    try {
      fire(*widget, mouse);
    } catch (const korvane::ole::ComError&) {
      // Dropped.
    }
  }

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CWnd m_controlWnd;

 private:
  UINT m_controlId;
  const IID& m_iid;
  UINT m_failureId;
};
