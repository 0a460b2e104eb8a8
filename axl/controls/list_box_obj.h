// The list box: a list box on a scene canvas over the option-and-value
// model (option_list_obj.h), with one or several items chosen.
//
// KcListBoxObj is the control object (its location is the top-left corner),
// KcListBoxHost the host that makes and updates the list box, KcListBoxCtrl
// the list box window. Every value is a list of lines: setting Value
// selects the items of its lines (by their entries in ValueList when there
// is one, else by option text, case ignored); one line replaces the
// selection of a multiple-selection list, several add to it, and a line
// that matches nothing leaves it. Reading a value while the window lives
// gives, in option order, the entries of that value list for the chosen
// options (the option texts when the list is empty). The control raises
// the mouse, key, focus, Change (only for the user's changes) and Scroll
// events.
#pragma once

#include "axl/controls/option_list_obj.h"
#include "platform/afx/arrays.h"
#include "platform/afx/controls/standard_controls.h"

class KcListBoxObj : public KcOptionListObj {
 public:
  enum : LONG {
    LocationDispId = 0,
    WidthDispId = 1,
    HeightDispId = 2,
    VisibleDispId = 3,
    EnabledDispId = 4,
    OptionListDispId = 5,
    ValueListDispId = 6,
    ValueDispId = 7,
    SortDispId = 8,
    MultipleSelDispId = 9,
    FontDispId = 10,
    ToolTipTextDispId = 11,
    ValueList1DispId = 12,
    Value1DispId = 13,
  };
  enum : LONG { ChangeDispId = 3, ScrollDispId = 4 };

  KcListBoxObj(const CString& name, KcGraphicCanvas* canvas);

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
  // Places the list at its corner and updates the list box.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  // The hit-test area becomes the client rectangle rather than nothing, so
  // a list box not drawn is still hit.
  void ResetHitTestArea() override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  // A sunken edge of one-pixel lines on a metafile or a printer only.
  bool DrawControlBorder(CDC* dc) override;

  bool GetMultipleSel() const { return m_multipleSel.GetValue(); }

 private:
  static const ListRows kListRows;
  bool ReadLiveValue(int k, CString& text) const override;

  KcSFBool m_multipleSel{false};
};

class KcListBoxCtrl : public CListBox {
 public:
  // The lines of value list k (of the options when it is empty) that
  // belong to the chosen items, in option order.
  void GetSelectedValues(int k, CStringArray& values) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSetFocusNotify();
  afx_msg void OnKillFocusNotify();
  afx_msg void OnSelChangeNotify();
  afx_msg void OnDblClkNotify();
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_pressed = false;
  int m_lastReleased = 0;
};

class KcListBoxHost : public KcOptionListHost {
 public:
  explicit KcListBoxHost(KcListBoxObj* owner) : KcOptionListHost(owner) {}

  CWnd* GetControlWnd() const override { return const_cast<KcListBoxCtrl*>(&m_list); }
  KcListBoxObj* GetListBoxObj() const { return dynamic_cast<KcListBoxObj*>(GetSiteObj()); }
  KcListBoxCtrl* GetList() { return &m_list; }
  DWORD GetListStyle() const;
  // The texts, font, style, items, selection and enabled state follow the
  // object; false without a window or a font record.
  bool UpdateListBox();
  // Selects the items of Value's lines; true.
  bool UpdateSelection();
  void OnInitialUpdate() override { UpdateListBox(); }
  // Enter clicks the canvas's first default button and goes no further.
  BOOL PreTranslateMessage(MSG* msg) override;

  // The text cut at every CR and every LF, each piece trimmed, empty ones
  // kept; an empty remainder adds nothing.
  static void SplitLines(CStringArray& lines, const CString& text);
  // The index of the first line equal to the text (case counts); -1.
  static short FindLine(const CString& text, const CStringArray& lines);

 protected:
  DWORD ComputeStyle() const override { return GetListStyle(); }
  bool MakeControl(DWORD style) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) { return CreateHostAndControl(lpcs); }
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  KcListBoxCtrl m_list;
};
