// The check box: an owner-drawn box with a caption on a scene canvas, with
// the values unchecked, checked and indeterminate.
//
// KcCheckBoxObj is the control object (its location is the top-left
// corner), KcCheckBoxHost its host window and KcCheckBox the box window.
// The object's stored value and the state the window shows are apart: a
// click toggles the shown state (an indeterminate box becomes unchecked)
// and, when the box has the focus, fires Click and reports the change of
// Value; a value set through the properties reaches the window only when it
// differs from the value pushed last. The glyph comes from the strip of
// bitmap 15326, scaled with the canvas unless the font is fixed size.
#pragma once

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "axl/controls/form_control.h"
#include "gpk/props/color_field.h"
#include "gpk/props/string_field.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/gdi_objects.h"

class KcCanvasBrush;

class KcCheckBoxObj : public KcControlObj {
 public:
  enum KeCheckValue : int { Unchecked = 0, Checked = 1, Indeterminate = 2 };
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

  KcCheckBoxObj(const CString& name, KcGraphicCanvas* canvas);

  KcControlHostWnd* CreateHostWnd() override;

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();
  // Click, DblClick, the keys, the mouse and the focus.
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
  // Value: the state the window shows while it lives, else the stored one.
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;

  KeCheckValue GetValue() const { return m_value; }
  void SetValue(KeCheckValue value) { m_value = value; }
  // False, and no change, outside 0 to 2.
  bool SetCheckValue(int value);
  bool IsEnabled() const { return m_enabled.GetValue(); }
  COLORREF GetBkgdColor() const { return m_bkgdColor.GetValue(); }
  void SetBkgdColor(COLORREF colour) { m_bkgdColor.SetValue(colour); }
  bool SetCaption(const CString& caption) { return m_caption.SetValue(caption); }
  void GetCaption(CString& caption) const { caption = m_caption.GetValue(); }
  KcFontObj* GetFontObj() { return &m_boxFont; }
  const KcFontObj* GetFontObj() const { return &m_boxFont; }

 private:
  KcSFString m_caption;
  KcFontObj m_boxFont;
  KeCheckValue m_value = Unchecked;
  KcSFBool m_enabled{true};
  KcSFColor m_bkgdColor{RGB(255, 255, 255)};
};

class KcCheckBox : public KcGlyphButton {
 public:
  // The glyph's pixels at zoom 1.
  static constexpr int kGlyphSize = 12;

  int GetShownValue() const { return m_shown; }
  void SetShownValue(int value) { m_shown = value; }
  // Background, glyph and caption into the rectangle; the kind is the
  // button drawing state (1 pressed, 3 disabled, else normal).
  void Draw(CDC* dc, CRect rect, int kind) override;
  // The shared strip of bitmap 15326, loaded once; null when missing.
  static CBitmap* GetGlyphStrip();

 protected:
  COLORREF GetBackground() const override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg void OnClicked();
  DECLARE_MESSAGE_MAP()

 private:
  int m_shown = 0;
};

class KcCheckBoxHost : public KcControlHostWnd {
 public:
  static constexpr UINT kCheckBoxId = 100;
  static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | BS_OWNERDRAW;

  explicit KcCheckBoxHost(KcCheckBoxObj* owner) : KcControlHostWnd(owner, 0) {}
  ~KcCheckBoxHost() override;

  CWnd* GetControlWnd() const override { return const_cast<KcCheckBox*>(&m_checkBox); }
  KcCheckBoxObj* GetCheckBoxObj() const { return dynamic_cast<KcCheckBoxObj*>(GetSiteObj()); }
  KcCheckBox* GetCheckBox() { return &m_checkBox; }
  CFont* GetFont() { return &m_font; }
  // Background, value (when it differs from the one pushed last), caption,
  // font and enabled state follow the object.
  bool UpdateCheckBox();
  void OnInitialUpdate() override { UpdateCheckBox(); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  KcCheckBox m_checkBox;
  DWORD m_checkBoxStyle = 0;
  CFont m_font;
  LOGFONTA m_logFont{};
  CString m_caption;
  int m_pushedValue = 0;
  KcCanvasBrush* m_brush = nullptr;
};
