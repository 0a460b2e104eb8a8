// The horizontal and vertical sliders: a trackbar on a scene canvas holding
// an integer Value between RangeMin and RangeMax.
//
// KcSliderObj is the control object (its location is the top-left corner;
// KcHorzSliderObj and KcVertSliderObj differ in orientation and the names
// of the tick side), KcSliderHost the host window that makes and updates
// the trackbar, KcSlider the trackbar window. Every move the trackbar
// reports raises Change; a move that ends at a new position raises
// EndChange. Once the user has moved the thumb, statements that keep
// setting the value they set before do not pull it back: the first other
// value set while the user is not dragging is applied.
#pragma once

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "gpk/props/color_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/int_field.h"
#include "platform/afx/controls/range_controls.h"

class KcCanvasBrush;
class KcSlider;

class KcSliderObj : public KcControlObj {
 public:
  enum : LONG {
    ValueDispId = 1,
    RangeMinDispId = 2,
    RangeMaxDispId = 3,
    LineSizeDispId = 4,
    PageSizeDispId = 5,
    DisplayToolTipDispId = 6,
    ShowTicksDispId = 7,
    TickSideDispId = 8,
    TickFrequencyDispId = 9,
    LocationDispId = 10,
    WidthDispId = 11,
    HeightDispId = 12,
    VisibleDispId = 13,
    EnabledDispId = 14,
    BkgdColorDispId = 15,
    ToolTipTextDispId = 16,
  };
  enum : LONG { ChangeDispId = 3, EndChangeDispId = 4 };

  virtual bool IsVertical() const = 0;

  KcControlHostWnd* CreateHostWnd() override;
  void OnPropertiesBegin(KcPropertyContext* context) override { KcControlObj::OnPropertiesBegin(context); }
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // The box from the top-left corner, the numbers repaired (each repair
  // reported), the layout, then the trackbar.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  // Value: the trackbar's position while it lives.
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetEventDispIds(CDWordArray& ids) const override { return ClassObjectGetEventDispIds(ids); }
  bool GetEventName(LONG id, CString& name) const override { return ClassObjectGetEventName(id, name); }
  bool GetEventParams(LONG id, KcVariableDLP* params) const override { return ClassObjectGetEventParams(id, params); }

  static void GetPropertySet(KcPropertyInfoDLP* list, bool vertical);
  // The keys, the mouse, the focus, Change and EndChange.
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  static bool ClassObjectGetEventName(LONG dispId, CString& name);
  static bool ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params);

  int GetValue() const { return m_value.GetValue(); }
  void SetValue(int value) { m_value.SetValue(value); }
  // A statement's value, under the lock the user's move set.
  void SetSliderValue(int value);
  bool LockUpdate(bool lock) { return m_updateLock = lock; }
  int GetRangeMin() const { return m_rangeMin.GetValue(); }
  int GetRangeMax() const { return m_rangeMax.GetValue(); }
  int GetLineSize() const { return m_lineSize.GetValue(); }
  int GetPageSize() const { return m_pageSize.GetValue(); }
  int GetTickSide() const { return m_tickSide.GetValue(); }
  int GetTickFrequency() const { return m_tickFrequency.GetValue(); }
  bool GetShowTicks() const { return m_showTicks.GetValue(); }
  bool GetDisplayToolTip() const { return m_displayToolTip.GetValue(); }
  bool IsEnabled() const { return m_enabled.GetValue(); }
  COLORREF GetBkgdColor() const { return m_bkgdColor.GetValue(); }
  void SetBkgdColor(COLORREF colour) { m_bkgdColor.SetValue(colour); }
  // 0 to 2; any other side is refused.
  bool SetTickSide(int side);
  // The host's trackbar; null without a host, or without a window when
  // one is needed.
  KcSlider* GetSlider(bool needWindow) const;

  // The trackbar's position becomes Value under the lock; Change, and the
  // change of Value told to the owner.
  void FireChange();
  void FireEndChange();

 protected:
  KcSliderObj(const CString& name, KcGraphicCanvas* canvas);

  KcSFInt m_value{0};
  KcSFInt m_rangeMin{0};
  KcSFInt m_rangeMax{10};
  KcSFInt m_lineSize{1};
  KcSFInt m_pageSize{1};
  KcSFBool m_displayToolTip{true};
  KcSFBool m_showTicks{true};
  KcSFEnum m_tickSide{0};
  KcSFInt m_tickFrequency{1};
  KcSFBool m_enabled{true};
  KcSFColor m_bkgdColor{RGB(0xC0, 0xC0, 0xC0)};
  bool m_updateLock = false;
  int m_lastBatchValue = 0;

 private:
  // A number of the property's row, clipped as the row asks; false when
  // refused (and reported).
  bool ReadClippedInt(KcPropertyContext* context, const CString& identifier, LONG dispId, KcFieldVariant& value,
                      UINT flags, int& result);
  // "name.property".
  CString FullName(LONG dispId);
};

class KcHorzSliderObj : public KcSliderObj {
 public:
  KcHorzSliderObj(const CString& name, KcGraphicCanvas* canvas) : KcSliderObj(name, canvas) {}
  bool IsVertical() const override { return false; }
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();
  static void GetPropertySet(KcPropertyInfoDLP* list) { KcSliderObj::GetPropertySet(list, false); }
};

class KcVertSliderObj : public KcSliderObj {
 public:
  KcVertSliderObj(const CString& name, KcGraphicCanvas* canvas) : KcSliderObj(name, canvas) { SetTickSide(1); }
  bool IsVertical() const override { return true; }
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();
  static void GetPropertySet(KcPropertyInfoDLP* list) { KcSliderObj::GetPropertySet(list, true); }
};

class KcSlider : public CSliderCtrl {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT);
  afx_msg void OnReleasedCapture(NMHDR* header, LRESULT* result);
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);
  afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class KcSliderHost : public KcControlHostWnd {
 public:
  static constexpr UINT kSliderId = 100;

  explicit KcSliderHost(KcControlObj* owner) : KcControlHostWnd(owner, 0) {}
  ~KcSliderHost() override;

  CWnd* GetControlWnd() const override { return const_cast<KcSlider*>(&m_slider); }
  KcSliderObj* GetSliderObj() const { return dynamic_cast<KcSliderObj*>(GetSiteObj()); }
  KcSlider* GetSlider() { return &m_slider; }
  DWORD GetSliderStyle() const;
  // The trackbar follows the object: style (made again when it changed),
  // range, ticks, position (only a value other than the one applied last),
  // steps and the enabled state.
  bool UpdateSlider();
  void OnInitialUpdate() override { UpdateSlider(); }
  // The trackbar let the mouse go.
  void OnReleasedCapture();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void OnMoved(UINT code);

  KcSlider m_slider;
  DWORD m_appliedStyle = 0;
  int m_appliedValue = -1;
  int m_lastReported = -1;
  bool m_pendingEnd = false;
  KcCanvasBrush* m_brush = nullptr;
};
