// The 3D clock object (control type 22, "Clock3DObj"): a clock drawn by the
// Korvane 3D kit's clock control (kit3d/clock_control.h) in the host's
// window, analog or digital, showing the current time or a fixed one.
//
// Its look is made at creation and when ClockMode is set on a live clock
// (updateObject): the defaults always (a circular base, spherical marks,
// bold numerals of 1440 / dpi points, the view at elevation 50, the light
// at (-2, -2, 1.5), zoom mouse mode), then, with Overrides, the object's
// view, mouse mode, base, clock mode and static time. A StaticTime that is
// not a date (read by the locale's rules) is reported once through
// OnControlError and the clock shows the current time. updateObject runs
// under the object's lock with a busy flag that refuses a nested call; a
// failed kit call is reported once and leaves the flag clear.
#pragma once

#include "axl/charts3d/widget3d_obj.h"
#include "datapak/ptr_list.h"
#include "platform/afx/ole/dispatch_map.h"

class KcClock3DHost;

class KcClock3DObj : public KcWidget3DObj {
 public:
  enum : LONG {
    BaseDepthDispId = 25,
    BaseDistanceDispId = 26,
    BaseHeightDispId = 27,
    BaseShapeDispId = 28,
    BaseWidthDispId = 29,
    ClockModeDispId = 30,
    HasBaseDispId = 31,
    ShowStaticTimeDispId = 32,
    StaticTimeDispId = 33,
  };
  // The events: Initialization, BackgroundMouse, LabelMouse, ClockMouse and
  // ClockMouseClick.
  enum : LONG { ClockMouse = OwnMouse, ClockMouseClick = OwnMouseClick };

  KcClock3DObj(const CString& name, KcGraphicCanvas* canvas);

  KcSFFloat GetBaseDepth() const { return m_baseDepth; }
  KcSFFloat GetBaseDistance() const { return m_baseDistance; }
  KcSFFloat GetBaseHeight() const { return m_baseHeight; }
  KcSFEnum GetBaseShape() const { return m_baseShape; }
  KcSFFloat GetBaseWidth() const { return m_baseWidth; }
  KcSFEnum GetClockMode() const { return m_clockMode; }
  KcSFBool GetHasBase() const { return m_hasBase; }
  KcSFBool GetShowStaticTime() const { return m_showStaticTime; }
  KcSFString GetStaticTime() const { return m_staticTime; }
  const CString& GetStaticTimeStr() const { return m_staticTimeStr; }
  bool SetBaseDepth(const KcSFFloat& value) { return m_baseDepth = value, true; }
  bool SetBaseDistance(const KcSFFloat& value) { return m_baseDistance = value, true; }
  bool SetBaseHeight(const KcSFFloat& value) { return m_baseHeight = value, true; }
  bool SetBaseShape(const KcSFEnum& value) { return m_baseShape = value, true; }
  bool SetBaseWidth(const KcSFFloat& value) { return m_baseWidth = value, true; }
  // Stores the mode and runs updateObject.
  bool SetClockMode(const KcSFEnum& value);
  bool SetHasBase(const KcSFBool& value) { return m_hasBase = value, true; }
  bool SetShowStaticTime(const KcSFBool& value) { return m_showStaticTime = value, true; }
  bool SetStaticTime(const KcSFString& value) { return m_staticTime = value, true; }
  void SetStaticTimeStr(const CString& value) { m_staticTimeStr = value; }

  // The look into the live control (above).
  void updateObject();

  KcControlHostWnd* CreateHostWnd() override;
  KcClock3DHost* GetClock3DHost() const;

  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();
  static void GetPropertySet(KcPropertyInfoDLP* list);
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;

  // ---------------------------------------------------------------- events
  // The events of the class, as every instance answers them.
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  static bool ClassObjectGetEventName(LONG id, CString& name);
  static bool ClassObjectGetEventParams(LONG id, KcVariableDLP* params);
  void FireClockMouse(const MouseValues& mouse) { FireOwnMouse(mouse, mouse[0] == 0); }
  void FireClockMouseClick(const MouseValues& mouse) { FireOwnMouse(mouse, true); }

 protected:
  ~KcClock3DObj() override = default;
  void applyDefaults(IDualClock* clock, IDual3DView* view);
  void applyOverrides(IDualClock* clock, IDual3DView* view);

 private:
  KcSFFloat m_baseDepth{0.2};
  KcSFFloat m_baseDistance{0.4};
  KcSFFloat m_baseHeight{3.0};
  KcSFEnum m_baseShape{1};
  KcSFFloat m_baseWidth{4.0};
  KcSFEnum m_clockMode{0};
  KcSFBool m_hasBase{true};
  KcSFBool m_showStaticTime{false};
  KcSFString m_staticTime;
  CString m_staticTimeStr;
};

class KcClock3DHost : public KcWidget3DHost {
 public:
  static constexpr UINT kTemplateId = 15390;
  static constexpr UINT kControlId = 2051;

  explicit KcClock3DHost(KcClock3DObj* owner);
  KcClock3DObj* GetClock3DObj() const;
  // The control's IDualClock with a reference for the caller, or null.
  IDualClock* GetDispatch();
  void OnClockMouse(LPDISPATCH state);

 protected:
  void StartUp(IDispatch* control) override;
  void PutRedraw(IDispatch* control, bool redraw) override;
  DECLARE_EVENTSINK_MAP()
};

class KcClock3DObjList : public TPtrList<KcClock3DObj> {
 public:
  KcClock3DObjList() = default;
  KcClock3DObjList(const KcClock3DObjList& other) = default;
};
using KcClock3DObjListIter = TPtrListIterator<KcClock3DObj>;
