// The combo box: a simple, drop-down or drop-down-list combo box on a scene
// canvas over the option-and-value model (option_list_obj.h).
//
// KcComboBoxObj is the control object (its location is the top-left
// corner), KcComboBoxHost the host that makes and updates the real control,
// KcComboBoxCtrl the combo box window, KcComboBoxEditCtrl its edit child and
// KcComboBoxListCtrl its drop-down list (a pop-up here, found through the
// box's information rather than among its children). Every message of the
// three windows passes the canvas's child filter and the host's Tab and
// Escape first. While the list is open the keys that work it are the
// list's, not the box's: Up, Down, Page Up, Page Down, Enter, Escape and F4
// from the edit, every key without one; Enter then picks in the list
// rather than clicking the scene's default button, and raises no key
// events, until that key comes up.
// Value selects by its entry in ValueList first and by the option text
// (case ignored) second; reading a value while the window lives gives the
// entry of that value list for the chosen option, or the option text where
// the list is too short. The control raises Click, DblClick, the key
// events, the focus events and Change (only for the user's changes).
#pragma once

#include "axl/controls/option_list_obj.h"
#include "platform/afx/controls/standard_controls.h"

class KcComboBoxObj : public KcOptionListObj {
 public:
  enum : LONG {
    StyleDispId = 0,
    LocationDispId = 1,
    WidthDispId = 2,
    HeightDispId = 3,
    VisibleDispId = 4,
    EnabledDispId = 5,
    OptionListDispId = 6,
    ValueListDispId = 7,
    ValueDispId = 8,
    SortDispId = 9,
    FontDispId = 10,
    ToolTipTextDispId = 11,
    ValueList1DispId = 12,
    Value1DispId = 13,
  };
  enum : LONG { ChangeDispId = 3 };
  enum KeStyle : int { Simple = 1, DropDown = 2, DropDownList = 3 };

  KcComboBoxObj(const CString& name, KcGraphicCanvas* canvas);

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
  // Places the box at its corner and updates the control.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  // The host window at the client rectangle, as high as the combo box for
  // the drop-down styles; ends with UpdateBoundingBox.
  void DoControlPosUpdate(HDWP* deferral) override;
  // The client rectangle, its bottom at the combo height for the drop-down
  // styles, is the box, its centre and the hit-test area.
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override;
  // A hidden combo box resets its hit-test area. A visible one takes its
  // box; without a window the box is filled with the button face; the
  // window prints while the canvas prints or onto a metafile or printer.
  void PerformDraw(KcDrawContext* dc) override;

  // 1 to 3; anything else is refused.
  bool SetStyle(int style);
  KeStyle GetStyle() const { return static_cast<KeStyle>(m_style); }
  // The height a drop-down style shows in pixels: the selection field's
  // item height and 6 while the window lives, 23 times the vertical zoom
  // before; the client height for a simple combo box.
  int GetComboHeight() const;

 private:
  static const ListRows kListRows;
  bool ReadLiveValue(int k, CString& text) const override;
  // The client rectangle with the bottom at the combo height for the
  // drop-down styles.
  CRect GetComboRect() const;

  int m_style = DropDownList;
};

class KcComboBoxEditCtrl : public CEdit {
 public:
  // Delete at once; Ctrl+C, V, X and Z as the clipboard and undo commands.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class KcComboBoxCtrl;

class KcComboBoxListCtrl : public CListBox {
 public:
  explicit KcComboBoxListCtrl(KcComboBoxCtrl* combo) : m_combo(combo) {}

 protected:
  // The canvas's filter and the host's navigation (the host of its combo
  // box, whose pop-up it is), then the list's own handling.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  KcComboBoxCtrl* m_combo;
};

class KcComboBoxCtrl : public CComboBox {
 public:
  // Subclasses the edit child ("Edit") and the drop-down list ("ComboLBox",
  // a child or, as here, the pop-up the box's information names); a failed
  // subclassing answers false.
  bool SubclassChildren();
  void DetachChildren();
  KcComboBoxEditCtrl* GetEditCtrl() { return &m_edit; }
  KcComboBoxListCtrl* GetListCtrl() { return &m_list; }
  // A key message of the open list (see the header) goes to the list: true
  // with its answer.
  bool PassKeyToList(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Value k for the chosen item, or for the edited text when none is
  // chosen (see the header).
  void GetSelectedValue(int k, CString& text) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSetFocusNotify();
  afx_msg void OnKillFocusNotify();
  afx_msg void OnChangeNotify();
  afx_msg void OnDblClkNotify();
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  // Onto a printer: the sunken frame, the drop-down button of style 2 and
  // the edit's text inside, at the control's place on the page; a drop-down
  // list, and any other context, as the window paints itself.
  afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The frame and button a printed combo box with an edit draws itself.
  void PrintFrame(CDC* dc);

  KcComboBoxEditCtrl m_edit;
  KcComboBoxListCtrl m_list{this};
  bool m_pressed = false;
  // A key went down in the open list and has not come up.
  bool m_keyInList = false;
};

class KcComboBoxHost : public KcOptionListHost {
 public:
  explicit KcComboBoxHost(KcComboBoxObj* owner) : KcOptionListHost(owner) {}

  CWnd* GetControlWnd() const override { return const_cast<KcComboBoxCtrl*>(&m_combo); }
  KcComboBoxObj* GetComboBoxObj() const { return dynamic_cast<KcComboBoxObj*>(GetSiteObj()); }
  KcComboBoxCtrl* GetCombo() { return &m_combo; }
  DWORD GetComboStyle() const;
  // The texts, font, style, items, selection and enabled state follow the
  // object; false without a window or a font record.
  bool UpdateComboBox();
  void OnInitialUpdate() override { UpdateComboBox(); }
  // Enter clicks the canvas's first default button and goes no further,
  // unless the list is open.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  DWORD ComputeStyle() const override { return GetComboStyle(); }
  bool MakeControl(DWORD style) override;
  void OnControlDestroying() override { m_combo.DetachChildren(); }
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) { return CreateHostAndControl(lpcs); }
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  // A drop-down combo box follows the host's width at its own height;
  // the other styles size as every control does.
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The item of the Value's entry in ValueList, else the first item of its
  // text with case ignored; nothing selected when neither matches.
  void SelectByValue();

  KcComboBoxCtrl m_combo;
};
