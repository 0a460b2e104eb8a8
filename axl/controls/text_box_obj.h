// The text box: an edit control on a scene canvas, single- or multi-line,
// whose text actions and formulas read.
//
// KcTextBoxObj is the control object (its location is the top-left corner),
// KcTextBoxHost its host window and KcTextBox the edit window. The user's
// text lives in the edit: Text reads it from there while the edit lives,
// and a Text set by a statement reaches the edit only when it differs from
// the text the host wrote last (then TextSet fires). The edit makes its own
// clicks (a release after a press in it) and double clicks, fires Change
// for its text changes while it has the focus, takes the clipboard keys,
// and in its host Tab inserts a tab when AllowTabs is on and Enter clicks
// the canvas's first default button unless the box is multi-line.
#pragma once

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "axl/controls/form_control.h"
#include "gpk/props/string_field.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/gdi_objects.h"

class KcTextBoxObj : public KcControlObj {
 public:
  enum : LONG {
    TextDispId = 0,
    LocationDispId = 1,
    WidthDispId = 2,
    HeightDispId = 3,
    BorderTypeDispId = 4,
    VisibleDispId = 5,
    AlignmentDispId = 6,
    MultiLineDispId = 7,
    ShowScrollbarsDispId = 8,
    AllowTabsDispId = 9,
    EnabledDispId = 10,
    PasswordDispId = 11,
    FontDispId = 12,
    ToolTipTextDispId = 13,
  };
  enum : LONG { ChangeDispId = 3, TextSetDispId = 4 };

  KcTextBoxObj(const CString& name, KcGraphicCanvas* canvas);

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
  // Text: the edit's text while it lives.
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  // Warns of tabs without lines (12067), places the box, updates the edit.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;

  // Stores the text in the text field.
  bool SetWindowText(const CString& text) { return m_text.SetValue(text); }
  const CString& GetText() const { return m_text.GetValue(); }
  // Only 0 to 3: a text box takes no tab through its property.
  bool SetBorderType(int type);
  // 0 left, 1 right, 2 centre.
  bool SetAlignment(int alignment);
  // 0 none, 1 horizontal, 2 vertical, 3 both.
  bool SetShowScrollbars(int scrollbars);
  int GetAlignment() const { return m_alignment; }
  int GetShowScrollbars() const { return m_scrollbars; }
  bool IsMultiLine() const { return m_multiLine.GetValue(); }
  bool AllowsTabs() const { return m_allowTabs.GetValue(); }
  bool IsEnabled() const { return m_enabled.GetValue(); }
  bool IsPassword() const { return m_password.GetValue(); }
  KcFontObj* GetFontObj() { return &m_boxFont; }
  const KcFontObj* GetFontObj() const { return &m_boxFont; }

 private:
  KcSFString m_text;
  KcFontObj m_boxFont;
  KcSFBool m_multiLine{false};
  KcSFBool m_allowTabs{false};
  KcSFBool m_enabled{true};
  int m_scrollbars = 0;
  KcSFBool m_password{false};
  int m_alignment = 0;
};

class KcTextBox : public CEdit {
 public:
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSetFocusNotify();
  afx_msg void OnKillFocusNotify();
  afx_msg void OnChangeNotify();
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  KcEditClicks m_clicks;
};

class KcTextBoxHost : public KcControlHostWnd {
 public:
  static constexpr UINT kEditId = 2000;

  explicit KcTextBoxHost(KcTextBoxObj* owner) : KcControlHostWnd(owner, 0) {}

  CWnd* GetControlWnd() const override { return const_cast<KcTextBox*>(&m_edit); }
  KcTextBoxObj* GetTextBoxObj() const { return dynamic_cast<KcTextBoxObj*>(GetSiteObj()); }
  KcTextBox* GetEdit() { return &m_edit; }
  DWORD GetEditStyle() const;
  DWORD GetCreatedStyle() const { return m_editStyle; }
  // Text (only one that differs from the text written last; TextSet when
  // this is not the initial update), font, style, password and the enabled
  // state follow the object.
  bool UpdateTextBox(bool initial);
  void OnInitialUpdate() override { UpdateTextBox(true); }
  // Tab inserts a tab when allowed; Enter makes a new line in a multi-line
  // box and otherwise clicks the canvas's first default button.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  KcTextBox m_edit;
  DWORD m_editStyle = 0;
  CFont m_font;
  LOGFONTA m_logFont{};
  CString m_text;
};
