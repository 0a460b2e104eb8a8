// The option button: an owner-drawn round button with a caption on a scene
// canvas. Option buttons under the same parent glyph exclude each other on
// a click; under an option group the group's value follows the selection
// and the buttons follow the group's value.
//
// KcOptionButtonObj is the control object (its location is the top-left
// corner), KcOptionButtonHost its host window and KcOptionButton the button
// window, which keeps its own selected state (answering BM_GETCHECK and
// BM_SETCHECK) and its own copy of the glyph strip 15327 with the magenta
// pixels tinted to the background colour.
#pragma once

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "axl/controls/form_control.h"
#include "gpk/props/color_field.h"
#include "gpk/props/string_field.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/gdi_objects.h"

class KcOptionGroupObj;

class KcOptionButtonObj : public KcControlObj {
 public:
  enum : LONG {
    ValueDispId = 0,
    CaptionDispId = 1,
    LocationDispId = 2,
    WidthDispId = 3,
    HeightDispId = 4,
    VisibleDispId = 5,
    EnabledDispId = 6,
    BkgdColorDispId = 7,
    FontDispId = 8,
    ToolTipTextDispId = 9,
  };

  KcOptionButtonObj(const CString& name, KcGraphicCanvas* canvas);

  KcControlHostWnd* CreateHostWnd() override;
  // The value from the group first.
  bool CreateControl() override;

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  static bool ClassObjectGetEventName(LONG dispId, CString& name);
  static bool ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params);
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  bool GetEventDispIds(CDWordArray& ids) const override { return ClassObjectGetEventDispIds(ids); }
  bool GetEventName(LONG id, CString& name) const override { return ClassObjectGetEventName(id, name); }
  bool GetEventParams(LONG id, KcVariableDLP* params) const override { return ClassObjectGetEventParams(id, params); }

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // Value: the state the window shows while it lives.
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;

  // Inside an option group: selected when the group's value is this
  // button's position among the group's children.
  void UpdateValue();
  // The parent glyph when it is an option group.
  KcOptionGroupObj* GetGroup() const;
  bool GetValue() const { return m_value.GetValue(); }
  bool IsEnabled() const { return m_enabled.GetValue(); }
  COLORREF GetBkgdColor() const { return m_bkgdColor.GetValue(); }
  void GetCaption(CString& caption) const { caption = m_caption.GetValue(); }
  KcFontObj* GetFontObj() { return &m_buttonFont; }
  const KcFontObj* GetFontObj() const { return &m_buttonFont; }

 private:
  KcSFString m_caption;
  KcFontObj m_buttonFont;
  KcSFBool m_value{false};
  KcSFBool m_enabled{true};
  KcSFColor m_bkgdColor{RGB(255, 255, 255)};
};

class KcOptionButton : public KcGlyphButton {
 public:
  static constexpr int kGlyphSize = 12;

  bool IsSelected() const { return m_selected; }
  void SetSelected(bool selected) { m_selected = selected; }
  void Draw(CDC* dc, CRect rect, int kind) override;
  // The shared strip of bitmap 15327, loaded once; null when missing.
  static CBitmap* GetGlyphStrip();

 protected:
  COLORREF GetBackground() const override;
  // BM_GETCHECK and BM_SETCHECK answer the selected state.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The arrow keys, always taken: inside an option group Left and Up select
  // the button whose host window was made just before this one among the
  // canvas window's children, Right and Down the one made just after it;
  // no Click, and only the group reports its changed value.
  bool OnRoutedKeyDown(WPARAM key) override;
  afx_msg void OnClicked();
  DECLARE_MESSAGE_MAP()

 private:
  // The window's copy of the strip tinted to the colour; false without one.
  bool PrepareBitmap(COLORREF background);

  CBitmap m_bitmap;
  COLORREF m_preparedFor = 0xFFFFFFFF;
  bool m_selected = false;
};

class KcOptionButtonHost : public KcControlHostWnd {
 public:
  static constexpr UINT kButtonId = 100;
  static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | BS_OWNERDRAW;

  explicit KcOptionButtonHost(KcOptionButtonObj* owner) : KcControlHostWnd(owner, 0) {}

  CWnd* GetControlWnd() const override { return const_cast<KcOptionButton*>(&m_button); }
  KcOptionButtonObj* GetOptionButtonObj() const { return dynamic_cast<KcOptionButtonObj*>(GetSiteObj()); }
  KcOptionButton* GetButton() { return &m_button; }
  CFont* GetFont() { return &m_font; }
  // Not a stop for a button of a group that is not the selected one.
  bool IsTabStop() const override;
  bool UpdateOptionButton();
  void OnInitialUpdate() override { UpdateOptionButton(); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()

 private:
  KcOptionButton m_button;
  CFont m_font;
  LOGFONTA m_logFont{};
  CString m_caption;
  bool m_pushedValue = false;
  COLORREF m_background = 0xFFFFFFFF;
};
