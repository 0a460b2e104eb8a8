// The push button: an owner-drawn button on a scene canvas with a caption,
// up to four pictures (normal, focused, pressed, disabled) and a default
// button that the view's Enter key clicks.
//
// KcButtonObj is the control object (its location is the top-left corner),
// KcButtonHost its host window, which makes the button window over its
// whole client area and brings it up to date after each batch of
// properties (re-creating it when the style changes), and KcButton the
// button window, which turns input into the scene's events and draws the
// bevel, the picture and the caption, on the screen and through WM_PRINT.
//
// Pictures pass the world path gate: stock images, http(s) addresses, and
// local files only for a world on this machine (regular files of at most
// 16 MiB).
#pragma once

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "gpk/props/path_field.h"
#include "gpk/props/string_field.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/gdi_objects.h"

class KcButtonHost;
class KcPicture;

class KcButtonObj : public KcControlObj {
 public:
  enum : LONG {
    CaptionDispId = 1,
    LocationDispId = 2,
    WidthDispId = 3,
    HeightDispId = 4,
    VisibleDispId = 5,
    DefaultButtonDispId = 6,
    EnabledDispId = 7,
    ImageDispId = 8,
    ImageFocusDispId = 9,
    ImageDownDispId = 10,
    ImageDisabledDispId = 11,
    FontDispId = 12,
    ToolTipTextDispId = 13,
  };

  KcButtonObj(const CString& name, KcGraphicCanvas* canvas);

  KcControlHostWnd* CreateHostWnd() override;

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
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  // The box from the top-left corner, the layout, then the button window.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  // The font object for 12, else null.
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  bool DrawControlBorder(CDC* dc) override { return KcControlObj::DrawControlBorder(dc); }

  void GetCaption(CString& caption) const { caption = m_caption.GetValue(); }
  bool SetCaption(const CString& caption) { return m_caption.SetValue(caption); }
  KcFontObj* GetFontObj() { return &m_buttonFont; }
  const KcFontObj* GetFontObj() const { return &m_buttonFont; }
  KcPicture* GetImage() const { return m_images[0]; }
  KcPicture* GetImageFocus() const { return m_images[1]; }
  KcPicture* GetImageDown() const { return m_images[2]; }
  KcPicture* GetImageDisabled() const { return m_images[3]; }
  bool IsDefaultButton() const { return m_defaultButton.GetValue(); }
  bool IsEnabled() const { return m_enabled.GetValue(); }

 protected:
  ~KcButtonObj() override;

  // One of the four image properties (8 to 11).
  bool SetImageProperty(KcPropertyContext* context, LONG dispId, const CString& path);
  // The path again loads nothing; otherwise the held picture goes, the
  // path is stored and the picture is taken from the world's stock images
  // or, through the world path gate, loaded. Whether a picture is held.
  static bool SetImage(KcPropertyContext* context, KcSFPath& pathField, KcPicture*& picture, const CString& path);

 private:
  KcSFString m_caption;
  KcFontObj m_buttonFont;
  KcSFBool m_defaultButton{false};
  KcSFBool m_enabled{true};
  KcSFPath m_imagePaths[4];
  KcPicture* m_images[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The button window.
class KcButton : public CButton {
 public:
  enum KeDrawState : int { StateNormal = 0, StatePressed = 1, StateFocused = 2, StateDisabled = 3 };

  int GetLastReleasedButton() const { return m_lastReleased; }
  // The state the window shows: focus, else pushed, else disabled.
  int GetWindowDrawState() const;
  // Bevel, picture, caption and focus rectangle into the rectangle.
  void Draw(CDC* dc, const CRect& rect, int state);
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnClicked();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  int m_lastReleased = 0;
};

class KcButtonHost : public KcControlHostWnd {
 public:
  static constexpr UINT kButtonId = 100;

  explicit KcButtonHost(KcButtonObj* owner) : KcControlHostWnd(owner, 0) {}

  CWnd* GetControlWnd() const override { return const_cast<KcButton*>(&m_button); }
  KcButtonObj* GetButtonObj() const { return dynamic_cast<KcButtonObj*>(GetSiteObj()); }
  KcButton* GetButton() { return &m_button; }
  DWORD GetButtonStyle() const;
  // The style the button window was made with (0 before).
  DWORD GetCreatedStyle() const { return m_buttonStyle; }
  CFont* GetFont() { return &m_font; }
  // Caption, font, style (the window made again when it changed) and the
  // enabled state follow the object; false without a window or when a
  // step fails.
  bool UpdateButton();
  void OnInitialUpdate() override { UpdateButton(); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  KcButton m_button;
  DWORD m_buttonStyle = 0;
  CFont m_font;
  LOGFONTA m_logFont{};
  CString m_caption;
};

// Windows of the form controls made with the application mirrored get the
// right-aligned, right-to-left reading extended style.
void ApplyMirroredExStyle(CWnd* window);
